/*
 * Checks the bot name tables, the name generator and the deck of ready names through the
 * registry's static calls, using GoogleTest. The helpers run generation backwards: a backtracking
 * parser matches a name against a list of weighted shapes, looks up table entries in a prebuilt
 * lexicon, and reports each shape that fits with the entries and numbers it used. Tests tally
 * those results, or take exactly one fitting shape as proof that a name is valid. The registry's
 * state is shared between tests, so each test that draws or deals seeds it first, which also
 * empties the deck.
 */
#include "Core/BotNameRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using Core::BotNameRegistry;
using Identity = BotNameRegistry::Identity;
using testing::ElementsAreArray;

// Row type for the expected tables in the included .inc, so it has to be declared before that
// include.
struct ExpectedCountry {
  const char* Name;
  // Kept apart from the list so that a row whose length and stated count disagree fails on its own
  // check.
  std::size_t Count;
  std::vector<const char*> FirstNames;
};

#include "BotNameTablesExpected.inc"

std::vector<std::string> ToStrings(std::span<const std::string_view> table) {
  return {table.begin(), table.end()};
}

// Shifts the 26 letters starting at `from` to the alphabet starting at `to` and leaves other
// characters alone. With 'A' and 'a', 'B' becomes 66 - 65 + 97 = 98, which is 'b'. This holds only
// for ASCII letters, which is why a test below checks the tables for plain ASCII.
std::string ChangeCase(std::string text, char from, char to) {
  for (char& c : text) {
    if (c >= from && c <= from + ('Z' - 'A')) c = static_cast<char>(c - from + to);
  }
  return text;
}

std::string Lower(std::string text) { return ChangeCase(std::move(text), 'A', 'a'); }
std::string Upper(std::string text) { return ChangeCase(std::move(text), 'a', 'A'); }

// The kinds of pieces a generated name is made of: fixed text, table entries as written or in
// lower or upper case, and numbers.
enum class Piece {
  Text, First, LowerFirst, UpperFirst, Word, LowerWord, Tag, Handle, TwoDigits, Number, Year
};
// Person is the one category whose names carry a country; Classify relies on that to choose which
// forms to try.
enum class Category { Person, Gamer, Handle, Word };

struct Token {
  Piece Kind;
  std::string_view Text = {};  // for Piece::Text only
};

// One shape a generated name can take, and the share of all generated names expected in it.
struct Form {
  const char* Label;
  Category Kind;
  // A fraction of all names, not of the category: "first_00" is 0.55 * 0.18 = 0.099. The shares of
  // all forms add up to 1.
  double Share;
  std::vector<Token> Tokens;
};

// The list is static because Match keeps pointers to its elements and the share test uses those
// addresses as map keys, so they must stay the same between calls.
const std::vector<Form>& Forms() {
  using enum Piece;
  using Category::Person, Category::Gamer;
  // Shares of the person and gamer categories. The factors within each category add up to 1, so
  // changing one means adjusting another; handles and plain words make up the remaining 0.12 and
  // 0.08.
  constexpr double P = 0.55, G = 0.25;
  static const std::vector<Form> forms = {
      {"first_00", Person, P * 0.18, {{LowerFirst}, {Text, "_"}, {TwoDigits}}},
      {"First123", Person, P * 0.12, {{First}, {Number}}},
      {"first2001", Person, P * 0.10, {{LowerFirst}, {Year}}},
      {"[TAG] First", Person, P * 0.12, {{Text, "["}, {Tag}, {Text, "] "}, {First}}},
      {"FirstWord", Person, P * 0.12, {{First}, {Word}}},
      {"word.first", Person, P * 0.08, {{LowerWord}, {Text, "."}, {LowerFirst}}},
      {"FIRST", Person, P * 0.06, {{UpperFirst}}},
      {"xxfirstxx", Person, P * 0.06, {{Text, "xx"}, {LowerFirst}, {Text, "xx"}}},
      {"First", Person, P * 0.16, {{First}}},
      {"WordWord", Gamer, G * 0.25, {{Word}, {Word}}},
      {"xXWordXx", Gamer, G * 0.15, {{Text, "xX"}, {Word}, {Text, "Xx"}}},
      {"TheWord", Gamer, G * 0.12, {{Text, "The"}, {Word}}},
      {"Word_Word", Gamer, G * 0.12, {{Word}, {Text, "_"}, {Word}}},
      {"Word123", Gamer, G * 0.12, {{Word}, {Number}}},
      {"[TAG] Word", Gamer, G * 0.10, {{Text, "["}, {Tag}, {Text, "] "}, {Word}}},
      {"word00", Gamer, G * 0.14, {{LowerWord}, {TwoDigits}}},
      {"Handle", Category::Handle, 0.12, {{Handle}}},
      {"Word", Category::Word, 0.08, {{Word}}},
  };
  return forms;
}

// A table entry as it is spelled in a name, and the entry itself.
struct Spelling {
  std::string Text;
  // The table's own spelling, so that "ANNA" and "anna" would both count as a use of the entry
  // "Anna".
  std::string Entry;
};
using Spellings = std::vector<Spelling>;

Spellings Spell(std::span<const std::string_view> table, std::string (*transform)(std::string)) {
  Spellings spellings;
  for (std::string_view entry : table) {
    spellings.push_back({transform(std::string(entry)), std::string(entry)});
  }
  return spellings;
}

// Leaves the text as it is; it exists so that Spell can take the same kind of function pointer for
// all three spellings.
std::string AsWritten(std::string text) { return text; }

// Every spelling of every table entry, made once: the classifier runs over many thousand names.
struct Lexicon {
  std::map<std::string, std::map<Piece, Spellings>, std::less<>> FirstNames;  // by country
  // Holds only the kinds that the forms use. A form with a new table kind needs an entry here too,
  // or the at() lookup in Parse throws.
  std::map<Piece, Spellings> Others;

  Lexicon() {
    for (const auto& row : BotNameRegistry::Countries()) {
      auto& spellings = FirstNames[std::string(row.Country)];
      spellings[Piece::First] = Spell(row.FirstNames, AsWritten);
      spellings[Piece::LowerFirst] = Spell(row.FirstNames, Lower);
      spellings[Piece::UpperFirst] = Spell(row.FirstNames, Upper);
    }
    Others[Piece::Word] = Spell(BotNameRegistry::Words(), AsWritten);
    Others[Piece::LowerWord] = Spell(BotNameRegistry::Words(), Lower);
    Others[Piece::Tag] = Spell(BotNameRegistry::Tags(), AsWritten);
    Others[Piece::Handle] = Spell(BotNameRegistry::Handles(), AsWritten);
  }
};

// Built on the first call and shared from then on, so the row pointers that Classify takes into it
// stay valid.
const Lexicon& TheLexicon() {
  static const Lexicon lexicon;
  return lexicon;
}

// Digits as a number piece allows them: two digits with a leading zero, a year from 1998 to 2013,
// or a plain number from 1 to 998.
bool IsNumberPiece(Piece kind, std::string_view digits) {
  // The caller passes digits only, so the length is the whole test: "07" passes, "7" and "123" do
  // not.
  if (kind == Piece::TwoDigits) return digits.size() == 2;
  // Limiting the length to four digits also keeps stoi within range. A leading zero is refused, so
  // "05" is no plain number and zero itself never gets through.
  if (digits.empty() || digits.size() > 4 || digits.front() == '0') return false;
  const int value = std::stoi(std::string(digits));
  // The two ranges do not overlap, so the same digits can never be read as both: "2001" is only a
  // year and "998" only a plain number.
  return kind == Piece::Year ? value >= 1998 && value <= 2013 : value >= 1 && value <= 998;
}

using Pieces = std::vector<std::pair<Piece, std::string>>;

// Reads `rest` as tokens[index..]; a person's first names come from `firstNames` only.
bool Parse(const std::vector<Token>& tokens, std::size_t index, std::string_view rest,
           const std::map<Piece, Spellings>* firstNames, Pieces& pieces) {
  // The form fits only if the text runs out together with the tokens; leftover characters mean no
  // match.
  if (index == tokens.size()) return rest.empty();
  const Token& token = tokens[index];
  switch (token.Kind) {
    case Piece::Text:
      return rest.starts_with(token.Text) &&
             Parse(tokens, index + 1, rest.substr(token.Text.size()), firstNames, pieces);
    case Piece::TwoDigits:
    case Piece::Number:
    case Piece::Year: {
      // Numbers only ever end a name, so a number piece takes every remaining digit.
      const std::size_t end = std::min(rest.find_first_not_of("0123456789"), rest.size());
      const std::string_view digits = rest.substr(0, end);
      if (!IsNumberPiece(token.Kind, digits)) return false;
      // Recorded before the rest is parsed and taken back if that fails, so `pieces` always
      // describes just the path being tried.
      pieces.emplace_back(token.Kind, std::string(digits));
      if (Parse(tokens, index + 1, rest.substr(end), firstNames, pieces)) return true;
      pieces.pop_back();
      return false;
    }
    default: break;
  }
  const bool isFirstName = token.Kind == Piece::First || token.Kind == Piece::LowerFirst ||
                           token.Kind == Piece::UpperFirst;
  // Without a country there is no row to look in, so a form that needs a first name cannot fit.
  if (isFirstName && firstNames == nullptr) return false;
  const Spellings& spellings = (isFirstName ? *firstNames : TheLexicon().Others).at(token.Kind);
  // Must come before the loop, which reads the first character of `rest`.
  if (rest.empty()) return false;
  // Tries each entry that begins the remaining text and backtracks when the rest does not fit. If
  // a table held both "Ann" and "Anna", the name "Anna" might first be read as "Ann" with "a" left
  // over; that piece is dropped and the search goes on. The first complete reading wins, so a form
  // is reported once even if its text could be split in several ways.
  for (const Spelling& spelling : spellings) {
    // The first letter alone turns most entries away; this runs for many thousand names.
    if (spelling.Text.front() != rest.front() || !rest.starts_with(spelling.Text)) continue;
    pieces.emplace_back(token.Kind, spelling.Entry);
    const std::string_view after = rest.substr(spelling.Text.size());
    if (Parse(tokens, index + 1, after, firstNames, pieces)) return true;
    pieces.pop_back();
  }
  return false;
}

// `Shape` points into the static list from Forms(), and `Parts` holds the pieces in name order,
// without the fixed text.
struct Match {
  const Form* Shape;
  Pieces Parts;
};

// Every form the identity can be read as. A person's first name must come from its own country's
// row; names without a country are read only as gamer words, handles and plain words.
std::vector<Match> Classify(const Identity& identity) {
  const std::map<Piece, Spellings>* firstNames = nullptr;
  if (identity.Country) {
    const auto row = TheLexicon().FirstNames.find(*identity.Country);
    // A country that is not in the tables gives no match at all, so the callers' check for exactly
    // one match fails.
    if (row == TheLexicon().FirstNames.end()) return {};
    firstNames = &row->second;
  }
  std::vector<Match> matches;
  for (const Form& form : Forms()) {
    // Skips person forms for names without a country and all other forms for names with one.
    if ((form.Kind == Category::Person) != identity.Country.has_value()) continue;
    Pieces pieces;
    if (Parse(form.Tokens, 0, identity.Name, firstNames, pieces)) {
      matches.push_back({&form, std::move(pieces)});
    }
  }
  return matches;
}

std::string Describe(const Identity& identity) {
  return "\"" + identity.Name + "\" from " + identity.Country.value_or("nowhere");
}

// Copies the deck so that a test can compare it with what is dealt afterwards, while the
// registry's own deck shrinks.
std::vector<Identity> DeckCopy() {
  const auto deck = BotNameRegistry::Deck();
  return {deck.begin(), deck.end()};
}

// Equal names collapse into one, so comparing the set's size with the list's shows whether the
// names are distinct.
std::unordered_set<std::string> NamesOf(const std::vector<Identity>& identities) {
  std::unordered_set<std::string> names;
  for (const Identity& identity : identities) names.insert(identity.Name);
  return names;
}

TEST(BotNameRegistryTest, TablesMatchTheNameLists) {
  const auto countries = BotNameRegistry::Countries();
  // Stops the test on a mismatch, because the loop below indexes both tables with the same `i`.
  ASSERT_EQ(std::size(ExpectedCountries), countries.size());
  std::size_t firstNames = 0;
  for (std::size_t i = 0; i < countries.size(); ++i) {
    const ExpectedCountry& expected = ExpectedCountries[i];
    EXPECT_EQ(expected.Name, countries[i].Country);
    EXPECT_EQ(expected.Count, countries[i].FirstNames.size()) << expected.Name;
    EXPECT_THAT(ToStrings(countries[i].FirstNames), ElementsAreArray(expected.FirstNames))
        << expected.Name;
    firstNames += countries[i].FirstNames.size();
  }
  EXPECT_EQ(36u, countries.size());
  EXPECT_EQ(287u, firstNames);
  EXPECT_THAT(ToStrings(BotNameRegistry::Words()), ElementsAreArray(ExpectedWords));
  EXPECT_THAT(ToStrings(BotNameRegistry::Handles()), ElementsAreArray(ExpectedHandles));
  EXPECT_THAT(ToStrings(BotNameRegistry::Tags()), ElementsAreArray(ExpectedTags));
  EXPECT_EQ(110u, BotNameRegistry::Words().size());
  EXPECT_EQ(41u, BotNameRegistry::Handles().size());
  EXPECT_EQ(10u, BotNameRegistry::Tags().size());
}

TEST(BotNameRegistryTest, TableTextIsPrintableAsciiSoCaseMappingNeedsNoLocale) {
  std::vector<std::string_view> all;
  for (const auto& row : BotNameRegistry::Countries()) {
    all.push_back(row.Country);
    all.insert(all.end(), row.FirstNames.begin(), row.FirstNames.end());
  }
  for (auto table :
       {BotNameRegistry::Words(), BotNameRegistry::Handles(), BotNameRegistry::Tags()}) {
    all.insert(all.end(), table.begin(), table.end());
  }
  for (std::string_view text : all) {
    // Bytes outside ASCII fail whichever way char is signed: they are either negative or above
    // '~'.
    for (char c : text) EXPECT_TRUE(c >= ' ' && c <= '~') << text;
  }
}

// Draws many names from one seed and sorts each into its form, then compares the tallies with the
// expected shares, the countries, the table entries and the number ranges.
TEST(BotNameRegistryTest, GeneratedNamesTakeEveryFormInItsShare) {
  constexpr int Draws = 20000;
  // Below the smallest form share, 0.25 * 0.10 = 0.025, so a form that never turns up fails its
  // check as well.
  constexpr double Tolerance = 0.01;
  BotNameRegistry::Seed(2024);
  std::map<const Form*, int> formCounts;
  std::map<std::string, int> countryCounts;
  std::set<std::string> reached;
  std::map<Piece, std::set<int>> numbers;
  int persons = 0;
  for (int i = 0; i < Draws; ++i) {
    const Identity identity = BotNameRegistry::Generate();
    const std::vector<Match> matches = Classify(identity);
    // Stops at a name that fits no form or more than one, since the tallies would mean nothing and
    // front() below needs a match.
    ASSERT_EQ(1u, matches.size()) << Describe(identity);
    const Match& match = matches.front();
    ++formCounts[match.Shape];
    if (identity.Country) {
      ++persons;
      ++countryCounts[*identity.Country];
    }
    for (const auto& [piece, value] : match.Parts) {
      switch (piece) {
        case Piece::First:
        case Piece::LowerFirst:
        // Reading the country is valid here because first-name pieces come only from person forms,
        // which are matched only when there is one. It is part of the key so that a name listed
        // under two countries has to be drawn for both.
        case Piece::UpperFirst: reached.insert("first " + *identity.Country + "/" + value); break;
        case Piece::Word:
        case Piece::LowerWord: reached.insert("word " + value); break;
        case Piece::Tag: reached.insert("tag " + value); break;
        case Piece::Handle: reached.insert("handle " + value); break;
        case Piece::TwoDigits:
        case Piece::Number:
        case Piece::Year: numbers[piece].insert(std::stoi(value)); break;
        // Parse never records fixed text; the case only completes the switch.
        case Piece::Text: break;
      }
    }
  }

  std::map<Category, double> categoryShares;
  for (const Form& form : Forms()) {
    // A form that was never drawn gets a count of 0 from the map and so a share of 0.
    const double share = formCounts[&form] / static_cast<double>(Draws);
    EXPECT_NEAR(form.Share, share, Tolerance) << form.Label;
    categoryShares[form.Kind] += share;
  }
  EXPECT_NEAR(0.55, categoryShares[Category::Person], Tolerance);
  EXPECT_NEAR(0.25, categoryShares[Category::Gamer], Tolerance);
  EXPECT_NEAR(0.12, categoryShares[Category::Handle], Tolerance);
  EXPECT_NEAR(0.08, categoryShares[Category::Word], Tolerance);

  // Countries are drawn evenly, whatever the length of their name lists.
  for (const auto& row : BotNameRegistry::Countries()) {
    // Divided by the persons rather than by all draws, because other names have no country. About
    // 11000 persons over 36 countries gives roughly 305 each.
    const double share = countryCounts[std::string(row.Country)] / static_cast<double>(persons);
    EXPECT_NEAR(1.0 / 36.0, share, 0.008) << row.Country;
  }

  // Every entry of every table is drawn, first names under each of their countries.
  for (const auto& row : BotNameRegistry::Countries()) {
    for (std::string_view first : row.FirstNames) {
      EXPECT_TRUE(reached.contains("first " + std::string(row.Country) + "/" + std::string(first)))
          << row.Country << " " << first;
    }
  }
  const std::pair<const char*, std::span<const std::string_view>> tables[] = {
      {"word ", BotNameRegistry::Words()},
      {"tag ", BotNameRegistry::Tags()},
      {"handle ", BotNameRegistry::Handles()}};
  for (const auto& [prefix, table] : tables) {
    for (std::string_view entry : table) {
      EXPECT_TRUE(reached.contains(prefix + std::string(entry))) << prefix << entry;
    }
  }

  // Two-digit suffixes run from "00" to "99", birth years from 1998 to 2013 and other numbers
  // from 1 to 998; the patterns reject anything outside, so only the far ends need showing here.
  EXPECT_EQ(100u, numbers[Piece::TwoDigits].size());
  std::set<int> years;
  for (int year = 1998; year <= 2013; ++year) years.insert(year);
  EXPECT_EQ(years, numbers[Piece::Year]);
  // Plain numbers make up about 0.096 of the draws, some 1900 for 998 possible values, so not
  // every value can be expected. The test asks only for one of the lowest five, 1 to 5, and one of
  // the highest five, 994 to 998.
  EXPECT_LE(*numbers[Piece::Number].begin(), 5);
  EXPECT_GE(*numbers[Piece::Number].rbegin(), 994);
}

TEST(BotNameRegistryTest, ReshuffleFillsTheDeckWithDistinctValidIdentities) {
  for (std::uint64_t seed : {1u, 2u, 3u, 1000u}) {
    BotNameRegistry::Seed(seed);
    // Seeding alone does not fill the deck; that waits for a reshuffle or the first deal.
    EXPECT_TRUE(BotNameRegistry::Deck().empty());
    BotNameRegistry::Reshuffle();
    const std::vector<Identity> deck = DeckCopy();
    ASSERT_EQ(static_cast<std::size_t>(BotNameRegistry::DeckSize), deck.size()) << seed;
    EXPECT_EQ(deck.size(), NamesOf(deck).size()) << seed;
    for (const Identity& identity : deck) {
      EXPECT_EQ(1u, Classify(identity).size()) << Describe(identity);
    }

    // Leaves the deck one short, so the size check below would notice a reshuffle that did nothing
    // or that added a full deck to the old one.
    BotNameRegistry::Next(nullptr);
    BotNameRegistry::Reshuffle();
    EXPECT_EQ(deck.size(), BotNameRegistry::Deck().size()) << "a reshuffle starts a whole new deck";
  }
}

TEST(BotNameRegistryTest, DealsFromTheEndOfTheDeckAndRefillsItWhenEmpty) {
  BotNameRegistry::Seed(5);
  BotNameRegistry::Reshuffle();
  const std::vector<Identity> deck = DeckCopy();
  // Walks the copy backwards, since deals come from the back of the deck.
  for (auto it = deck.rbegin(); it != deck.rend(); ++it) {
    ASSERT_EQ(*it, BotNameRegistry::NextIdentity(nullptr));
  }
  EXPECT_TRUE(BotNameRegistry::Deck().empty());

  const Identity refilled = BotNameRegistry::NextIdentity(nullptr);
  EXPECT_EQ(1u, Classify(refilled).size()) << Describe(refilled);
  // The deal on an empty deck refilled it and took one identity, which leaves one less than a full
  // deck.
  EXPECT_EQ(static_cast<std::size_t>(BotNameRegistry::DeckSize) - 1,
            BotNameRegistry::Deck().size());
}

TEST(BotNameRegistryTest, NamesInUseAreSkippedAndDropped) {
  BotNameRegistry::Seed(6);
  BotNameRegistry::Reshuffle();
  const std::vector<Identity> deck = DeckCopy();
  const std::size_t last = deck.size() - 1;
  // The two names that would be dealt next, so a single call has to skip both.
  const std::unordered_set<std::string> inUse = {deck[last].Name, deck[last - 1].Name};

  EXPECT_EQ(deck[last - 2], BotNameRegistry::NextIdentity(&inUse));
  // Two skipped and one dealt: with 10 names `last` is 9, and 7 remain, which is `last - 2`.
  EXPECT_EQ(last - 2, BotNameRegistry::Deck().size());
  EXPECT_EQ(deck[last - 3].Name, BotNameRegistry::Next(nullptr))
      << "skipped names are not put back";
  // An empty set must act like a null pointer: nothing is skipped and the next name in order is
  // dealt.
  const std::unordered_set<std::string> nothingInUse;
  EXPECT_EQ(deck[last - 4], BotNameRegistry::NextIdentity(&nothingInUse));
}

TEST(BotNameRegistryTest, AWholeDeckInUseGivesAFreshNameWithATwoDigitNumber) {
  // Both counters must end above zero, so that the fallback is seen with and without a country;
  // one seed could show only one of the two.
  int withCountry = 0;
  int withoutCountry = 0;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    BotNameRegistry::Seed(seed);
    BotNameRegistry::Reshuffle();
    ASSERT_EQ(static_cast<std::size_t>(BotNameRegistry::DeckSize), BotNameRegistry::Deck().size());
    const std::unordered_set<std::string> inUse = NamesOf(DeckCopy());

    const Identity fallback = BotNameRegistry::NextIdentity(&inUse);
    EXPECT_TRUE(BotNameRegistry::Deck().empty()) << "every dealt name was in use";
    // Guarantees that the substr calls below stay in range and leave a base name that is not
    // empty.
    ASSERT_GT(fallback.Name.size(), 2u);
    // Exactly two characters come off, because the generated name may end in digits itself:
    // "Anna12345" would split into "Anna123" and "45".
    const std::string base = fallback.Name.substr(0, fallback.Name.size() - 2);
    const std::string suffix = fallback.Name.substr(fallback.Name.size() - 2);
    ASSERT_EQ(std::string::npos, suffix.find_first_not_of("0123456789")) << fallback.Name;
    EXPECT_GE(std::stoi(suffix), 10) << fallback.Name;
    EXPECT_LE(std::stoi(suffix), 98) << fallback.Name;
    // The number goes on a generated name whose country stays as generated.
    EXPECT_EQ(1u, Classify({base, fallback.Country}).size()) << Describe(fallback);
    ++(fallback.Country ? withCountry : withoutCountry);
  }
  EXPECT_GT(withCountry, 0);
  EXPECT_GT(withoutCountry, 0);
}

TEST(BotNameRegistryTest, TheSameSeedDealsTheSameNames) {
  // More deals than a deck holds, so the sequence runs through reshuffles on demand.
  constexpr int Deals = 1000;
  // Seeds inside the helper, so each run starts from an empty deck whatever was dealt before.
  const auto deal = [](std::uint64_t seed) {
    BotNameRegistry::Seed(seed);
    std::vector<std::string> names;
    for (int i = 0; i < Deals; ++i) names.push_back(BotNameRegistry::NextIdentity(nullptr).Name);
    return names;
  };
  const std::vector<std::string> first = deal(77);
  // Seeding again in the middle of a deck throws the rest of that deck away.
  ASSERT_FALSE(BotNameRegistry::Deck().empty());
  std::vector<std::string> again;
  BotNameRegistry::Seed(77);
  // Uses Next where the first run used NextIdentity, so the comparison also shows that both calls
  // deal the same sequence.
  for (int i = 0; i < Deals; ++i) again.push_back(BotNameRegistry::Next(nullptr));
  EXPECT_EQ(first, again);
  // Guards against a generator that ignores its seed, which would pass the equality check above.
  EXPECT_NE(first, deal(78));
}

}  // namespace
