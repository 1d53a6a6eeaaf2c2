#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Core {

// Gives every bot a display name that looks like a real player's; names built from a first name
// also carry that name's country, which the spawner uses to pick a matching flag skin. Names are
// dealt from a shuffled deck of distinct generated identities, so they rarely repeat within a
// match, and a name already in the arena is never dealt. All draws come from one private generator
// seeded once, at first use, from the engine's generator: a normal run gets unpredictable names and
// a run under a fixed seed deals the same names again. Main thread only.
class BotNameRegistry {
 public:
  struct Identity {
    std::string Name;
    // Empty for handles and gamer words: such bots get no flag skin by country.
    std::optional<std::string> Country;

    bool operator==(const Identity&) const = default;
  };

  // One country and the first names used for it. `Country` is the flag name of the skin catalog.
  struct CountryNames {
    std::string_view Country;
    std::span<const std::string_view> FirstNames;
  };

  static constexpr int DeckSize = 400;

  BotNameRegistry() = delete;

  static std::span<const CountryNames> Countries();
  static std::span<const std::string_view> Words();
  static std::span<const std::string_view> Handles();
  static std::span<const std::string_view> Tags();

  // Throws the deck away and deals a fresh one: at start-up and before a match's new bot names.
  static void Reshuffle();
  // The next identity off the deck whose name is not in `inUse` (the names in the arena; null when
  // nothing needs avoiding). Names taken off the deck but in use are dropped, not put back.
  static Identity NextIdentity(const std::unordered_set<std::string>* inUse);
  static std::string Next(const std::unordered_set<std::string>* inUse);
  // One freshly generated identity; the deck is not touched.
  static Identity Generate();

  // Restarts the generator from `seed` and empties the deck, so everything dealt afterwards depends
  // on the seed alone.
  static void Seed(std::uint64_t seed);
  // The identities still to be dealt; the last one is dealt next.
  static std::span<const Identity> Deck();

 private:
  // Uniform integer in [0, n).
  static int Draw(int n);
  // Uniform integer in [min, max).
  static int Draw(int min, int max);
  static std::string_view Pick(std::span<const std::string_view> table);
  static Identity GeneratePerson();
  static std::string GenerateGamerWord();

  static std::vector<Identity> deck;
  static std::unordered_set<std::string> dealtNames;
  static std::uint64_t rngState;
  static bool isSeeded;
};

}  // namespace Core
