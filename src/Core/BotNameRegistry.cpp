/*
 * Builds bot identities from weighted random patterns over fixed name tables and deals them from a
 * prepared deck. NextIdentity takes from the back of the deck and calls Reshuffle when it is
 * empty; Reshuffle fills it through Generate, which picks a style and leaves the details to
 * GeneratePerson or GenerateGamerWord. Every random choice ends in the one-argument Draw, which
 * advances the single shared rngState. Adding, removing or reordering draws or table entries
 * therefore changes the names that a given seed produces.
 */
#include "Core/BotNameRegistry.h"

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <utility>

#include "engine/core/Random.h"

namespace Core {
namespace {

// First names by country; each list is reached through its row in `CountryTable` below.
constexpr std::string_view IndiaNames[] = {
    "Rahul", "Arjun", "Priya", "Aditya", "Rohan", "Vikram", "Sneha", "Karan", "Ananya", "Ravi",
    "Amit", "Pooja", "Siddharth", "Neha", "Varun", "Kavya", "Ishaan", "Meera", "Aarav", "Diya",
    "Krish", "Sanjay", "Anjali", "Harsh",
};

// A first name may stand in several lists, as "Ali" and "Hamza" do here and under Iraq and
// Morocco. The country comes from the row that was drawn, not from the name.
constexpr std::string_view PakistanNames[] = {
    "Ali", "Hamza", "Usman", "Ayesha", "Bilal", "Zain", "Fatima", "Ahmed", "Hassan", "Sana",
    "Umar", "Hira",
};

constexpr std::string_view IndonesiaNames[] = {
    "Budi", "Agus", "Dewi", "Rizky", "Putri", "Fajar", "Siti", "Dimas", "Ayu", "Bayu", "Intan",
};

constexpr std::string_view PhilippinesNames[] = {
    "Juan", "Paolo", "Angel", "Mark", "Jasmine", "Carlo", "Bea", "Miguel", "Kian", "Andrea",
};

constexpr std::string_view BrazilNames[] = {
    "Lucas", "Gabriel", "Pedro", "Matheus", "Julia", "Rafael", "Bruna", "Thiago", "Larissa",
    "Gustavo", "Camila",
};

constexpr std::string_view MexicoNames[] = {
    "Diego", "Carlos", "Sofia", "Luis", "Valeria", "Jorge", "Ximena", "Emilio", "Fernanda",
    "Santiago",
};

constexpr std::string_view USANames[] = {
    "Jake", "Tyler", "Emma", "Josh", "Ashley", "Ryan", "Mason", "Chloe", "Kevin", "Brandon",
    "Madison", "Austin",
};

constexpr std::string_view UKNames[] = {
    "Oliver", "Harry", "Jack", "Amelia", "George", "Charlie", "Isla", "Alfie", "Freddie",
    "Poppy",
};

constexpr std::string_view RussiaNames[] = {
    "Dima", "Ivan", "Sasha", "Nikita", "Masha", "Artem", "Kirill", "Olga", "Maxim", "Anya",
};

constexpr std::string_view TurkeyNames[] = {
    "Emre", "Mehmet", "Elif", "Burak", "Can", "Zeynep", "Kerem", "Yusuf", "Ece",
};

constexpr std::string_view EgyptNames[] = {
    "Omar", "Youssef", "Mariam", "Karim", "Nour", "Mostafa", "Salma", "Ziad",
};

constexpr std::string_view SaudiArabiaNames[] = {
    "Faisal", "Abdullah", "Khalid", "Saad", "Reem", "Nawaf", "Turki", "Lama",
};

constexpr std::string_view UAENames[] = {
    "Rashid", "Mansour", "Hamdan", "Maitha", "Saeed", "Shamma",
};

constexpr std::string_view VietnamNames[] = {
    "Minh", "Huy", "Linh", "Tuan", "Nam", "Trang", "Khoa", "Vy",
};

constexpr std::string_view ThailandNames[] = {
    "Somchai", "Nong", "Ploy", "Arthit", "Mint", "Ton", "Fah",
};

constexpr std::string_view JapanNames[] = {
    "Haruto", "Yuki", "Sota", "Ren", "Hina", "Kaito", "Riku", "Aoi",
};

constexpr std::string_view SouthKoreaNames[] = {
    "Minjun", "Jisoo", "Hyun", "Seojun", "Jiwoo", "Dohyun", "Yuna",
};

constexpr std::string_view ChinaNames[] = {
    "Wei", "Jun", "Lei", "Mei", "Hao", "Xin", "Yang", "Bo",
};

constexpr std::string_view GermanyNames[] = {
    "Lukas", "Felix", "Leon", "Mia", "Jonas", "Paul", "Lena", "Finn",
};

constexpr std::string_view FranceNames[] = {
    "Hugo", "Louis", "Lea", "Theo", "Jules", "Manon", "Nathan", "Chloe",
};

constexpr std::string_view SpainNames[] = {
    "Pablo", "Alvaro", "Lucia", "Sergio", "Marta", "Javi", "Nerea",
};

constexpr std::string_view ItalyNames[] = {
    "Marco", "Luca", "Giulia", "Matteo", "Andrea", "Chiara", "Davide",
};

constexpr std::string_view NigeriaNames[] = {
    "Chinedu", "Tunde", "Ada", "Emeka", "Femi", "Ngozi", "Seun",
};

constexpr std::string_view MalaysiaNames[] = {
    "Aiman", "Hafiz", "Nurul", "Danish", "Irfan", "Aina",
};

constexpr std::string_view ArgentinaNames[] = {
    "Mateo", "Thiago", "Valentina", "Joaquin", "Martina", "Bruno",
};

constexpr std::string_view ColombiaNames[] = {
    "Andres", "Camilo", "Daniela", "Sebas", "Mariana", "Felipe",
};

constexpr std::string_view PolandNames[] = {
    "Kuba", "Bartek", "Zosia", "Piotr", "Kasia", "Wojtek",
};

constexpr std::string_view UkraineNames[] = {
    "Taras", "Oksana", "Bohdan", "Sofiia", "Andrii",
};

constexpr std::string_view AustraliaNames[] = {
    "Liam", "Noah", "Charlotte", "Cooper", "Ruby", "Jaxon",
};

constexpr std::string_view CanadaNames[] = {
    "Ethan", "Logan", "Ava", "Owen", "Emily", "Nolan",
};

constexpr std::string_view IranNames[] = {
    "Arash", "Reza", "Sara", "Amir", "Parisa", "Kian",
};

constexpr std::string_view IraqNames[] = {
    "Mustafa", "Haider", "Zahraa", "Ali", "Noor",
};

constexpr std::string_view SriLankaNames[] = {
    "Kasun", "Nuwan", "Dilini", "Chamath", "Sachini",
};

constexpr std::string_view PortugalNames[] = {
    "Joao", "Tiago", "Ines", "Rodrigo", "Beatriz",
};

constexpr std::string_view NetherlandsNames[] = {
    "Daan", "Sem", "Sanne", "Bram", "Fleur",
};

constexpr std::string_view MoroccoNames[] = {
    "Yassine", "Anas", "Imane", "Hamza",
};

// Entries are capitalised so that joined words stay readable, as in "ViperWolf"; patterns that
// want small letters call Lower. The same table serves single-word names, gamer names and some of
// the names built on a first name.
constexpr std::string_view WordTable[] = {
    "Shadow", "Viper", "Ghost", "Blaze", "Storm", "Nova", "Fang", "Venom", "Frost", "Titan",
    "Cobra", "Mamba", "Ninja", "Hunter", "Sniper", "Reaper", "Phantom", "Dragon", "Phoenix",
    "Wolf", "Fox", "Hawk", "Raven", "Shark", "Tiger", "Panther", "King", "Boss", "Legend",
    "Lucky", "Crazy", "Silent", "Dark", "Golden", "Icy", "Toxic", "Turbo", "Rocket", "Pixel",
    "Neon", "Cyber", "Alpha", "Omega", "Zero", "Max", "Ace", "Slayer", "Blitz", "Rogue",
    "Comet", "Glitch", "Nitro", "Bolt", "Spark", "Flash", "Ronin", "Samurai", "Wraith",
    "Kraken", "Hydra", "Python", "Noodle", "Wiggle", "Glimby", "Snek", "Coil", "Hiss", "Taco",
    "Mochi", "Boba", "Waffle", "Pickle", "Muffin", "Inferno", "Lava", "Ember", "Thunder",
    "Chaos", "Havoc", "Fury", "Savage", "Beast", "Lynx", "Jaguar", "Falcon", "Eagle",
    "Scorpion", "Mantis", "Hornet", "Joker", "Bandit", "Pirate", "Outlaw", "Knight", "Baron",
    "Duke", "Queen", "Prince", "Star", "Moon", "Sky", "Ice", "Fire", "Night", "Sun", "Wild",
    "Swift", "Sly", "Zoom", "Vortex",
};

// These are dealt exactly as written, with no number or tag added, so the table yields no more
// distinct names than it has entries. Repeats are thus common while a deck is being filled.
constexpr std::string_view HandleTable[] = {
    "NoobMaster69", "ProGamer", "SnakeKing", "TheLegend27", "SnakeQueen", "LilSnek", "BigBoi",
    "SneakyBoi", "DankNoodle", "NightOwl", "CoolKid", "JustVibing", "GGEZ", "Tryhard",
    "NoScope", "Speedy", "Clutch", "MVP", "Sweaty", "OneShot", "Camper", "Headshot", "Grinder",
    "Farmer", "Kaboom", "Zigzag", "Wiggles", "Noodles", "Sssnake", "Sir Hiss", "Mr Noodle",
    "Lady Viper", "Hungry", "Snacky", "Nomnom", "Chomp", "LagMaster", "Potato", "Banana",
    "Mango", "Kiwi",
};

// Tags are stored bare; the patterns that use them add the brackets and the space, as in "[PRO]
// Rahul".
constexpr std::string_view TagTable[] = {
    "PRO", "GG", "OP", "MVP", "TTK", "WAR", "KING", "XD", "ZZ", "NXT",
};

// Rows are drawn with equal chance whatever the length of their lists, so a name from a short list
// comes up more often: each of Morocco's four is six times as likely as each of India's
// twenty-four. A row's list must not be empty, because Pick always reads an entry.
constexpr BotNameRegistry::CountryNames CountryTable[] = {
    {"India", IndiaNames},
    {"Pakistan", PakistanNames},
    {"Indonesia", IndonesiaNames},
    {"Philippines", PhilippinesNames},
    {"Brazil", BrazilNames},
    {"Mexico", MexicoNames},
    {"USA", USANames},
    {"UK", UKNames},
    {"Russia", RussiaNames},
    {"Turkey", TurkeyNames},
    {"Egypt", EgyptNames},
    {"Saudi Arabia", SaudiArabiaNames},
    {"UAE", UAENames},
    {"Vietnam", VietnamNames},
    {"Thailand", ThailandNames},
    {"Japan", JapanNames},
    {"South Korea", SouthKoreaNames},
    {"China", ChinaNames},
    {"Germany", GermanyNames},
    {"France", FranceNames},
    {"Spain", SpainNames},
    {"Italy", ItalyNames},
    {"Nigeria", NigeriaNames},
    {"Malaysia", MalaysiaNames},
    {"Argentina", ArgentinaNames},
    {"Colombia", ColombiaNames},
    {"Poland", PolandNames},
    {"Ukraine", UkraineNames},
    {"Australia", AustraliaNames},
    {"Canada", CanadaNames},
    {"Iran", IranNames},
    {"Iraq", IraqNames},
    {"Sri Lanka", SriLankaNames},
    {"Portugal", PortugalNames},
    {"Netherlands", NetherlandsNames},
    {"Morocco", MoroccoNames},
};

// Reshuffling gives up after this many generated identities even when repeats kept the deck short.
constexpr int ReshuffleAttempts = 1600;

// Culture-independent case mapping: every name in the tables is plain ASCII, so moving the 26
// letters from `first` on by `shift` is the whole job.
std::string ShiftLetters(std::string_view text, char first, int shift) {
  // Works on a copy, and characters outside the 26-letter range pass through unchanged. For Lower
  // the shift is 32, which turns 'R' (82) into 'r' (114).
  std::string result(text);
  for (char& c : result) {
    if (c >= first && c < first + 26) c = static_cast<char>(c + shift);
  }
  return result;
}

std::string Lower(std::string_view text) { return ShiftLetters(text, 'A', 'a' - 'A'); }
std::string Upper(std::string_view text) { return ShiftLetters(text, 'a', 'A' - 'a'); }

// A number below 100 with a leading zero when needed: "00" to "99".
std::string TwoDigits(int value) {
  // The braces build a string from two characters, so 7 gives "07". With parentheses the pair
  // would mean a count and a character, and the result would be 48 copies of '7'.
  return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// Joins the pieces with a single reservation, measuring first and appending second. Callers may
// pass temporary strings such as the result of Lower: the views into them stay valid until the
// full call expression ends, and the result is a separate string.
std::string Concat(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string result;
  result.reserve(size);
  for (std::string_view piece : pieces) result += piece;
  return result;
}

// 64 bits from two draws of the engine's generator, which the game seeds from the clock or from
// the command line's seed.
std::uint64_t SeedFromEngine() {
  constexpr int Lowest = std::numeric_limits<int>::min();
  constexpr int Highest = std::numeric_limits<int>::max();
  // Two separate statements fix which draw becomes the upper half. Going through 32 unsigned bits
  // matters for negative draws: -1 becomes 0xFFFFFFFF and is widened with zeros, so the low half
  // cannot overwrite the high half when they are combined.
  const auto high = static_cast<std::uint32_t>(Engine::Random::Range(Lowest, Highest));
  const auto low = static_cast<std::uint32_t>(Engine::Random::Range(Lowest, Highest));
  return (std::uint64_t{high} << 32) | low;
}

}  // namespace

std::vector<BotNameRegistry::Identity> BotNameRegistry::deck;
// Used to reject repeats while a deck is being filled. It keeps the names of identities already
// taken off the deck until the next Reshuffle or Seed.
std::unordered_set<std::string> BotNameRegistry::dealtNames;
std::uint64_t BotNameRegistry::rngState = 0;
// A separate flag is needed because zero is a valid generator state and cannot stand for "not
// seeded yet".
bool BotNameRegistry::isSeeded = false;

std::span<const BotNameRegistry::CountryNames> BotNameRegistry::Countries() { return CountryTable; }
std::span<const std::string_view> BotNameRegistry::Words() { return WordTable; }
std::span<const std::string_view> BotNameRegistry::Handles() { return HandleTable; }
std::span<const std::string_view> BotNameRegistry::Tags() { return TagTable; }
// The view points into the live vector, so fetch it again after dealing, reshuffling or seeding.
std::span<const BotNameRegistry::Identity> BotNameRegistry::Deck() { return deck; }

// Setting the flag stops the first Draw from replacing this seed with one from the engine. The
// deck has to go too, or identities made from the earlier state would be dealt first.
void BotNameRegistry::Seed(std::uint64_t seed) {
  rngState = seed;
  isSeeded = true;
  deck.clear();
  dealtNames.clear();
}

// Expects a positive n. The top 32 bits act as a fraction of 2^32 that is scaled to n: 0x80000000
// with n = 100 gives 50, and the largest value, 0xFFFFFFFF, gives 99. The product of a 32-bit
// value and a positive int fits in 64 bits.
int BotNameRegistry::Draw(int n) {
  if (!isSeeded) {
    rngState = SeedFromEngine();
    isSeeded = true;
  }
  // splitmix64: one word of state and the same sequence with every compiler and standard library.
  std::uint64_t z = (rngState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Scaling the top 32 bits keeps the bias below n / 2^32, far too small to show in names.
  return static_cast<int>(((z >> 32) * static_cast<std::uint64_t>(n)) >> 32);
}

// The upper bound is left out, so Draw(1, 999) gives 1 to 998; max must be greater than min.
int BotNameRegistry::Draw(int min, int max) { return min + Draw(max - min); }

// The table must hold at least one entry: for an empty one Draw returns 0 and the index would be
// out of range.
std::string_view BotNameRegistry::Pick(std::span<const std::string_view> table) {
  return table[static_cast<std::size_t>(Draw(static_cast<int>(table.size())))];
}

// One draw chooses the style by cumulative limits: 55% names built on a first name, 25% gamer
// names, 12% ready-made handles and 8% single words. A draw of 60, for example, misses the first
// limit and falls under the second. Only the first style carries a country.
BotNameRegistry::Identity BotNameRegistry::Generate() {
  const int a = Draw(100);
  if (a < 55) return GeneratePerson();
  if (a < 80) return {GenerateGamerWord(), std::nullopt};
  if (a < 92) return {std::string(Pick(HandleTable)), std::nullopt};
  return {std::string(Pick(WordTable)), std::nullopt};
}

// Draws the row first, then a name from it, then the decoration. The limits on b are cumulative,
// so a pattern's share is the gap to the limit before it: the tag pattern runs from 40 to 51,
// which is 12%, and the undecorated name gets the last 16%. Changing one limit also changes the
// share of the pattern after it.
BotNameRegistry::Identity BotNameRegistry::GeneratePerson() {
  const CountryNames& row = CountryTable[Draw(static_cast<int>(std::size(CountryTable)))];
  const std::string_view first = Pick(row.FirstNames);
  const int b = Draw(100);
  std::string name;
  if (b < 18) {
    // For "Rahul" and a draw of 7 this gives "rahul_07".
    name = Concat({Lower(first), "_", TwoDigits(Draw(100))});
  } else if (b < 30) {
    name = Concat({first, std::to_string(Draw(1, 999))});
  } else if (b < 40) {
    // The years run from 1998 to 2013, since the upper bound is not included.
    name = Concat({Lower(first), std::to_string(Draw(1998, 2014))});  // a birth year
  } else if (b < 52) {
    name = Concat({"[", Pick(TagTable), "] ", first});
  } else if (b < 64) {
    name = Concat({first, Pick(WordTable)});
  } else if (b < 72) {
    name = Concat({Lower(Pick(WordTable)), ".", Lower(first)});
  } else if (b < 78) {
    name = Upper(first);
  } else if (b < 84) {
    name = Concat({"xx", Lower(first), "xx"});
  } else {
    name = std::string(first);
  }
  return {std::move(name), std::string(row.Country)};
}

// The first word is drawn before the pattern, and the patterns with two words draw the second
// independently, so the same word can appear twice, as in "WolfWolf". The limits are cumulative as
// in GeneratePerson; the last 14% get small letters and two digits, as in "wolf07".
std::string BotNameRegistry::GenerateGamerWord() {
  const std::string_view word = Pick(WordTable);
  const int b = Draw(100);
  if (b < 25) return Concat({word, Pick(WordTable)});
  if (b < 40) return Concat({"xX", word, "Xx"});
  if (b < 52) return Concat({"The", word});
  if (b < 64) return Concat({word, "_", Pick(WordTable)});
  if (b < 76) return Concat({word, std::to_string(Draw(1, 999))});
  if (b < 86) return Concat({"[", Pick(TagTable), "] ", word});
  return Concat({Lower(word), TwoDigits(Draw(100))});
}

void BotNameRegistry::Reshuffle() {
  deck.clear();
  dealtNames.clear();
  const auto capacity = static_cast<std::size_t>(DeckSize);
  deck.reserve(capacity);
  dealtNames.reserve(capacity);
  // Stops at a full deck or at the attempt limit, whichever comes first, so the deck may end up
  // shorter than DeckSize.
  for (int attempt = 0; attempt < ReshuffleAttempts && deck.size() < capacity; ++attempt) {
    Identity identity = Generate();
    // The insert copies the name and reports whether it was new, which leaves the identity whole
    // for the move into the deck. Only the name is compared: a second "Ali" from another country
    // is dropped, and the first keeps its country.
    if (dealtNames.insert(identity.Name).second) deck.push_back(std::move(identity));
  }
}

BotNameRegistry::Identity BotNameRegistry::NextIdentity(
    const std::unordered_set<std::string>* inUse) {
  // A whole deck's worth of misses means the arena holds nearly every name the deck can deal.
  for (int attempt = 0; attempt < DeckSize; ++attempt) {
    // After a reshuffle the deck holds at least one identity, because the first one generated
    // meets an empty name set. Taking the back element below is therefore valid. The refill can
    // happen in the middle of this loop, and the search then goes on in the new deck.
    if (deck.empty()) Reshuffle();
    Identity identity = std::move(deck.back());
    deck.pop_back();
    if (inUse == nullptr || !inUse->contains(identity.Name)) return identity;
  }
  // The fallback bypasses the deck and appends a number from 10 to 98, turning "Viper" into
  // "Viper42" for instance. The country, if there is one, is kept.
  Identity fresh = Generate();
  fresh.Name += std::to_string(Draw(10, 99));
  return fresh;
}

// Uses up an identity just as NextIdentity does, but the country is lost; call NextIdentity when a
// matching flag skin is wanted.
std::string BotNameRegistry::Next(const std::unordered_set<std::string>* inUse) {
  return NextIdentity(inUse).Name;
}

}  // namespace Core
