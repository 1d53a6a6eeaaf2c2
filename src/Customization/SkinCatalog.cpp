/*
 * Builds the one list of snake skins and copies a chosen entry onto a snake. The first call to
 * `Skins()` runs `BuildSkins`, which joins the flag and striped skins written out there with one
 * skin per entry of the two colour tables; small builder functions turn colour texts into bands on
 * the way. Every later lookup reads that finished list, with ids passed through `ClampIndex`
 * first, so an out-of-range id still lands on a real skin. `ApplyTo` is the only function here
 * that changes a snake, and it takes its images from the arena.
 */
#include "Customization/SkinCatalog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>

#include "Gameplay/Arena.h"
#include "Gameplay/SnakeActor.h"

namespace Customization {
namespace {

// Base colours of the textured skins; the skin at position p shows body pattern image p + 1.
constexpr auto TexturedColors = std::to_array<std::string_view>({
    "#37A8F3", "#85E0D9", "#CB2B1B", "#85D411", "#C67B55", "#D98036", "#D08D72", "#D48335",
    "#8639AC", "#83BE40", "#B28B33", "#7F48C5", "#8153C6", "#FC7C38", "#C97135", "#ACA539",
    "#E38174", "#F4B527", "#0BDA72", "#1A8ACF", "#CC9867", "#A039AC", "#85AC39", "#F2A90F",
    "#963AD9", "#A3B33C", "#5EDD09", "#E63636", "#AC8939", "#A2BB3F", "#3A77AF", "#AC6139",
    "#C6BD28", "#B18C3B", "#634CC3", "#FC913C", "#5A54D4", "#3A8EC8", "#4C90C3", "#D2A119",
    "#3960AC", "#D69985", "#AC39AC", "#AC8B39", "#F46A32", "#45B4EB", "#AC8C39", "#D9C38C",
    "#D47DC0", "#92CF17", "#B18A34", "#F57A1D", "#D43746", "#E3A034", "#00D0E6", "#CA3BD4",
    "#ECBF00", "#AC6739", "#B45F31", "#1F80C6", "#AC5639", "#9AAC39", "#4D80C4", "#AC8E39",
    "#BB952B", "#F6C503", "#E11E04", "#0F86D7", "#C340A1", "#5DBBF1", "#C81D94", "#C25248",
    "#C35F23", "#D08D72", "#E74A8A", "#9739AC", "#D83C41", "#E4740D", "#DC89C4", "#FC913C",
    "#B2B234", "#B134A1", "#EB503C", "#C6509A", "#6286DF", "#D76E0E", "#BC2A68", "#73C5D0",
    "#A5C42F", "#ED4130", "#C59A51", "#B7802F", "#4BCDEB", "#EC322A", "#CFA46E", "#3C7AB3",
    "#AC6439", "#9FC91D", "#B43832", "#FDC03D", "#AC6039", "#DA0B45", "#98C91D", "#D16947",
    "#0CD9A7", "#D46412", "#6A11D5", "#7CC61F", "#C47650", "#C04366", "#C2FE3C", "#D16947",
    "#E9B21C", "#54BDDB", "#EF720B",
});

// Colours of the solid skins; the skin at position p carries antenna tip ornament p + 1.
constexpr auto SolidColors = std::to_array<std::string_view>({
    "#3DDC97", "#FFD23F", "#FF6B6B", "#4DA8FF", "#9B5DE5", "#FF8C42", "#FF70A6", "#2EC4B6", "#A1E44D",
    "#6C7A89", "#FF4D6D", "#00B4D8", "#F9C74F", "#90BE6D", "#577590", "#F3722C", "#B5179E", "#43AA8B",
});

// Reads an HTML colour text "#RRGGBB": each channel is its byte / 255, alpha 1.
Engine::Color ParseHex(std::string_view hex) {
  // Zero is also the fallback: when no hex digit follows the first character, `from_chars` leaves
  // `value` alone and the colour comes out black.
  std::uint32_t value = 0;
  // Starts one character in to step over the "#", since `from_chars` would stop there at once. The
  // text therefore needs at least that one character. The result code is not looked at, because
  // the texts are constants in this file.
  std::from_chars(hex.data() + 1, hex.data() + hex.size(), value, 16);
  // Shifts the wanted byte down to the lowest eight bits and masks off the rest. For "#37A8F3" the
  // value is 0x37A8F3: shift 16 gives 0x37 = 55, or about 0.216; shift 8 gives 0xA8 = 168, or
  // about 0.659; shift 0 gives 0xF3 = 243, or about 0.953.
  const auto channel = [value](int shift) { return static_cast<float>((value >> shift) & 0xFFu) / 255.0f; };
  return {channel(16), channel(8), channel(0), 1.0f};
}

}  // namespace

// The list is a function-local static, so it is built exactly once, at the first call, and does
// not depend on the order in which other globals start up. Being const, it never reallocates,
// which is what keeps references to its entries valid.
const std::vector<SkinCatalog::SkinDefinition>& SkinCatalog::Skins() {
  static const std::vector<SkinDefinition> skins = BuildSkins();
  return skins;
}

// With the present tables this is 215: 70 flag skins, 12 striped, 115 textured and 18 solid ones.
int SkinCatalog::Count() { return static_cast<int>(Skins().size()); }

// Pulls an id to the nearest end of the list: -3 becomes 0 and 500 becomes 214. The list must hold
// at least one skin, because `std::clamp` needs its upper bound not to be below its lower one.
int SkinCatalog::ClampIndex(int index) { return std::clamp(index, 0, Count() - 1); }

// An out-of-range id answers for the skin it is clamped to: -1 reads skin 0, a flag skin, and
// gives true, while 500 reads the last solid skin and gives false.
bool SkinCatalog::HasFlag(int index) { return Skins()[ClampIndex(index)].Flag.has_value(); }

// Each look field is written on every call, with null or 0 where the skin has nothing to offer,
// because the snake may still wear an earlier skin. A field added to `SkinDefinition` needs a line
// here that also resets it for skins without it.
void SkinCatalog::ApplyTo(Gameplay::SnakeActor& snake, int index, const Gameplay::Arena& arena) {
  const int id = ClampIndex(index);
  const SkinDefinition& skin = Skins()[id];
  // Stores the clamped id, not the one passed in, so the snake's id always matches the skin it
  // wears.
  snake.SkinIndex = id;
  // Body numbers start at 1, so 0 can mean no image; the null then removes the image of an earlier
  // textured skin.
  snake.BodySprite = skin.Body > 0 ? arena.FindBodySprite(skin.Body) : nullptr;
  // Cleared rather than replaced: this runs for every spawning bot and every skin card scrolled into
  // view, and the lists keep their storage. The shade list gets the exact colours too, not the
  // darker shade AddPatternColor derives, so every other segment of a catalog skin is not darkened.
  snake.PatternColors.clear();
  snake.PatternShadeColors.clear();
  // Unrolls the bands into one list entry per step of the sequence, in band order. The UK skin's
  // bands of 5, 2, 3 and 2 give 12 entries: five blue, two white, three red, two white.
  for (const ColorBand& band : skin.Bands) {
    // `Amount` must not be negative: it is converted to an unsigned count here, and a negative one
    // would ask for a huge number of entries.
    snake.PatternColors.insert(snake.PatternColors.end(), band.Amount, band.Color);
    // Same count and colour as the line above, which keeps the two lists equally long and matching
    // entry by entry.
    snake.PatternShadeColors.insert(snake.PatternShadeColors.end(), band.Amount, band.Color);
  }
  // `front()` needs at least one band, so every skin must be built with one; a skin with no bands
  // would make this undefined.
  snake.SetBaseColor(skin.Bands.front().Color);
  // Must come before the antenna is chosen below, which depends on whether an image was found. For
  // a skin without a flag the null clears an earlier flag and lets the skin's own ornament
  // through.
  snake.FlagSprite = skin.Flag ? arena.FindFlagSprite(*skin.Flag) : nullptr;
  // A flag skin's own Antenna is 0, so a flag whose image is missing leaves no antenna at all.
  snake.AntennaIndex = snake.FlagSprite ? 0 : skin.Antenna;
}

// The order is flags (ids 0 to 69), striped (70 to 81), textured (82 to 196), solid (197 to 214).
// Only the very end is free for growth: a new last entry in `SolidColors`, or a push after the
// last loop. One more flag, striped or textured skin, even at the end of its own group, would
// shift every id behind it.
std::vector<SkinCatalog::SkinDefinition> SkinCatalog::BuildSkins() {
  // A skin's position is its id, which players' saves keep: new skins go at the end, never between.
  std::vector<SkinDefinition> skins = {
      FlagSkin("Australia", {Stripe("#0052B4", 6), Stripe("#F0F0F0", 2), Stripe("#D80027", 3)}),
      FlagSkin("Brazil", {Stripe("#6DA544", 5), Stripe("#FFDA44", 4), Stripe("#0052B4", 3)}),
      FlagSkin("Canada", {Stripe("#D80027", 5), Stripe("#F0F0F0", 5)}),
      FlagSkin("Chile", {Stripe("#0052B4", 3), Stripe("#F0F0F0", 5), Stripe("#D80027", 5)}),
      FlagSkin("China", {Stripe("#D80027", 8), Stripe("#FFDA44", 3)}),
      FlagSkin("France", {Stripe("#0052B4", 5), Stripe("#F0F0F0", 5), Stripe("#D80027", 5)}),
      FlagSkin("Germany", {Stripe("#2A2A2A", 5), Stripe("#D80027", 5), Stripe("#FFDA44", 5)}),
      FlagSkin("Greece", {Stripe("#338AF3", 5), Stripe("#F0F0F0", 3)}),
      FlagSkin("India", {Stripe("#FF9811", 5), Stripe("#F0F0F0", 4), Stripe("#0052B4", 2),
                         Stripe("#F0F0F0", 1), Stripe("#6DA544", 5)}),
      FlagSkin("Indonesia", {Stripe("#A2001D", 5), Stripe("#F0F0F0", 5)}),
      FlagSkin("Japan", {Stripe("#F0F0F0", 8), Stripe("#D80027", 3)}),
      FlagSkin("Philippines", {Stripe("#0052B4", 4), Stripe("#F0F0F0", 3), Stripe("#D80027", 4),
                               Stripe("#FFDA44", 2)}),
      FlagSkin("Romania", {Stripe("#0052B4", 5), Stripe("#FFDA44", 5), Stripe("#D80027", 5)}),
      FlagSkin("Russia", {Stripe("#F0F0F0", 5), Stripe("#0052B4", 5), Stripe("#D80027", 5)}),
      FlagSkin("Singapore", {Stripe("#D80027", 5), Stripe("#F0F0F0", 5)}),
      FlagSkin("South Korea", {Stripe("#F0F0F0", 6), Stripe("#D80027", 3), Stripe("#0052B4", 3),
                               Stripe("#2A2A2A", 2)}),
      FlagSkin("Spain", {Stripe("#D80027", 3), Stripe("#FFDA44", 6)}),
      FlagSkin("Sweden", {Stripe("#0052B4", 6), Stripe("#FFDA44", 3)}),
      FlagSkin("Turkey", {Stripe("#D80027", 8), Stripe("#F0F0F0", 3)}),
      FlagSkin("UAE", {Stripe("#D80027", 3), Stripe("#6DA544", 5), Stripe("#F0F0F0", 5),
                       Stripe("#2A2A2A", 5)}),
      FlagSkin("UK", {Stripe("#0052B4", 5), Stripe("#F0F0F0", 2), Stripe("#D80027", 3),
                      Stripe("#F0F0F0", 2)}),
      FlagSkin("USA", {Stripe("#D80027", 3), Stripe("#F0F0F0", 3), Stripe("#D80027", 3),
                       Stripe("#F0F0F0", 3), Stripe("#0052B4", 4)}),
      FlagSkin("Vietnam", {Stripe("#D80027", 8), Stripe("#FFDA44", 3)}),
      FlagSkin("Afghanistan", {Stripe("#2A2A2A", 5), Stripe("#D80027", 5), Stripe("#FFDA44", 2),
                               Stripe("#496E2D", 5)}),
      FlagSkin("Algeria", {Stripe("#496E2D", 5), Stripe("#F0F0F0", 5), Stripe("#D80027", 2)}),
      FlagSkin("Argentina", {Stripe("#338AF3", 5), Stripe("#F0F0F0", 5), Stripe("#FFDA44", 2)}),
      FlagSkin("Belarus", {Stripe("#A2001D", 6), Stripe("#F0F0F0", 2), Stripe("#6DA544", 3)}),
      FlagSkin("Belgium", {Stripe("#2A2A2A", 5), Stripe("#FFDA44", 5), Stripe("#D80027", 5)}),
      FlagSkin("Bolivia", {Stripe("#D80027", 5), Stripe("#FFDA44", 5), Stripe("#6DA544", 5)}),
      FlagSkin("Cambodia", {Stripe("#0052B4", 4), Stripe("#D80027", 5), Stripe("#F0F0F0", 2)}),
      FlagSkin("Colombia", {Stripe("#FFDA44", 6), Stripe("#0052B4", 3), Stripe("#D80027", 3)}),
      FlagSkin("Denmark", {Stripe("#D80027", 6), Stripe("#F0F0F0", 2)}),
      FlagSkin("Ecuador", {Stripe("#FFDA44", 6), Stripe("#0052B4", 3), Stripe("#D80027", 3)}),
      FlagSkin("Egypt", {Stripe("#D80027", 5), Stripe("#F0F0F0", 4), Stripe("#FF9811", 2),
                         Stripe("#2A2A2A", 5)}),
      FlagSkin("Finland", {Stripe("#F0F0F0", 5), Stripe("#0052B4", 3)}),
      FlagSkin("Georgia", {Stripe("#F0F0F0", 5), Stripe("#D80027", 3)}),
      FlagSkin("Hong Kong", {Stripe("#D80027", 7), Stripe("#F0F0F0", 3)}),
      FlagSkin("Hungary", {Stripe("#D80027", 5), Stripe("#F0F0F0", 5), Stripe("#6DA544", 5)}),
      FlagSkin("Iran", {Stripe("#6DA544", 5), Stripe("#F0F0F0", 5), Stripe("#D80027", 5)}),
      FlagSkin("Iraq", {Stripe("#A2001D", 5), Stripe("#F0F0F0", 4), Stripe("#496E2D", 2),
                        Stripe("#2A2A2A", 5)}),
      FlagSkin("Israel", {Stripe("#F0F0F0", 5), Stripe("#0052B4", 2)}),
      FlagSkin("Italy", {Stripe("#6DA544", 5), Stripe("#F0F0F0", 5), Stripe("#D80027", 5)}),
      FlagSkin("Jordan", {Stripe("#2A2A2A", 5), Stripe("#F0F0F0", 5), Stripe("#6DA544", 5),
                          Stripe("#D80027", 3)}),
      FlagSkin("Kazakhstan", {Stripe("#338AF3", 8), Stripe("#FFDA44", 3)}),
      FlagSkin("Kuwait", {Stripe("#6DA544", 5), Stripe("#F0F0F0", 5), Stripe("#D80027", 5),
                          Stripe("#2A2A2A", 3)}),
      FlagSkin("Lebanon", {Stripe("#D80027", 4), Stripe("#F0F0F0", 5), Stripe("#6DA544", 2)}),
      FlagSkin("Malaysia", {Stripe("#D80027", 3), Stripe("#F0F0F0", 3), Stripe("#D80027", 3),
                            Stripe("#F0F0F0", 3), Stripe("#0052B4", 3), Stripe("#FFDA44", 2)}),
      FlagSkin("Mexico", {Stripe("#6DA544", 5), Stripe("#F0F0F0", 4), Stripe("#FF9811", 2),
                          Stripe("#D80027", 5)}),
      FlagSkin("Mongolia", {Stripe("#A2001D", 5), Stripe("#FFDA44", 2), Stripe("#0052B4", 5)}),
      FlagSkin("Netherlands", {Stripe("#A2001D", 5), Stripe("#F0F0F0", 5), Stripe("#0052B4", 5)}),
      FlagSkin("New Zealand", {Stripe("#0052B4", 6), Stripe("#D80027", 2), Stripe("#F0F0F0", 2)}),
      FlagSkin("Nigeria", {Stripe("#6DA544", 5), Stripe("#F0F0F0", 5)}),
      FlagSkin("Norway", {Stripe("#D80027", 6), Stripe("#F0F0F0", 2), Stripe("#0052B4", 3),
                          Stripe("#F0F0F0", 2)}),
      FlagSkin("Oman", {Stripe("#F0F0F0", 4), Stripe("#D80027", 6), Stripe("#6DA544", 4)}),
      FlagSkin("Pakistan", {Stripe("#496E2D", 7), Stripe("#F0F0F0", 3)}),
      FlagSkin("Peru", {Stripe("#D80027", 5), Stripe("#F0F0F0", 5)}),
      FlagSkin("Poland", {Stripe("#F0F0F0", 5), Stripe("#D80027", 5)}),
      FlagSkin("Portugal", {Stripe("#6DA544", 4), Stripe("#D80027", 6), Stripe("#FFDA44", 2)}),
      FlagSkin("Qatar", {Stripe("#F0F0F0", 3), Stripe("#751A46", 7)}),
      FlagSkin("Saudi Arabia", {Stripe("#6DA544", 7), Stripe("#F0F0F0", 2)}),
      FlagSkin("Serbia", {Stripe("#D80027", 5), Stripe("#0052B4", 5), Stripe("#F0F0F0", 5)}),
      FlagSkin("South Africa", {Stripe("#D80027", 4), Stripe("#F0F0F0", 2), Stripe("#6DA544", 4),
                                Stripe("#FFDA44", 2), Stripe("#2A2A2A", 3), Stripe("#0052B4", 4)}),
      FlagSkin("Sri Lanka", {Stripe("#FFDA44", 2), Stripe("#6DA544", 3), Stripe("#FF9811", 3),
                             Stripe("#A2001D", 6)}),
      FlagSkin("Switzerland", {Stripe("#D80027", 7), Stripe("#F0F0F0", 3)}),
      FlagSkin("Taiwan", {Stripe("#D80027", 7), Stripe("#0052B4", 4), Stripe("#F0F0F0", 2)}),
      FlagSkin("Thailand", {Stripe("#D80027", 3), Stripe("#F0F0F0", 3), Stripe("#0052B4", 6),
                            Stripe("#F0F0F0", 3)}),
      FlagSkin("Tunisia", {Stripe("#D80027", 7), Stripe("#F0F0F0", 3)}),
      FlagSkin("Ukraine", {Stripe("#338AF3", 5), Stripe("#FFDA44", 5)}),
      FlagSkin("Uruguay", {Stripe("#F0F0F0", 4), Stripe("#338AF3", 4), Stripe("#FFDA44", 2)}),
      FlagSkin("Venezuela", {Stripe("#FFDA44", 5), Stripe("#0052B4", 5), Stripe("#D80027", 5)}),
      StripedSkin({"#FF4D4D", "#FFFFFF"}),
      StripedSkin({"#FFD23F", "#333333"}),
      StripedSkin({"#2E8B57", "#7EE081", "#FF6F91"}),
      StripedSkin({"#FF8C42", "#FF70A6", "#9B5DE5"}),
      StripedSkin({"#1B3A8C", "#2EC4B6", "#9BE7FF"}),
      StripedSkin({"#FF3DCB", "#26E0FF"}),
      StripedSkin({"#1E6B3A", "#A1E44D"}),
      StripedSkin({"#8B0000", "#FF5E1A", "#FFB01F"}),
      StripedSkin({"#FFFFFF", "#7FC8FF"}),
      StripedSkin({"#FF4D4D", "#FF9F1C", "#FFE14D", "#3DDC97", "#4DA8FF", "#9B5DE5"}),
      StripedSkin({"#F2F2F2", "#2B2B2B"}),
      StripedSkin({"#0F9D8E", "#3157D6", "#7A3FD1", "#E8B730"}),
  };
  // The image number follows from the table position, so the order of `TexturedColors` fixes both
  // the id and the picture: entry 0 becomes id 82 with body image 1, entry 114 becomes id 196 with
  // image 115.
  for (std::size_t i = 0; i < TexturedColors.size(); ++i) {
    skins.push_back(TexturedSkin(static_cast<int>(i) + 1, TexturedColors[i]));
  }
  // Ornaments are numbered from 1 in the same way, as 0 means none: id 197 carries ornament 1 and
  // id 214 ornament 18.
  for (std::size_t i = 0; i < SolidColors.size(); ++i) {
    skins.push_back(SolidSkin(SolidColors[i], static_cast<int>(i) + 1));
  }
  return skins;
}

// A single band of one entry is enough for a one-coloured snake, since the sequence then holds
// nothing else.
SkinCatalog::SkinDefinition SkinCatalog::SolidSkin(std::string_view hex, int antenna) {
  SkinDefinition skin;
  skin.Bands.push_back(Stripe(hex, 1));
  skin.Antenna = antenna;
  return skin;
}

// Every stripe has the same length, so the six-colour skin yields 6 x 5 = 30 entries. At least one
// colour must be given, because `ApplyTo` reads the first band.
SkinCatalog::SkinDefinition SkinCatalog::StripedSkin(std::initializer_list<std::string_view> hexes) {
  SkinDefinition skin;
  for (std::string_view hex : hexes) skin.Bands.push_back(Stripe(hex, DefaultBandLength));
  return skin;
}

// Band lengths come from the caller, unlike in `StripedSkin`, so a flag's colours can be weighted.
// The name is copied into a string the skin owns and must match the arena's key for the flag
// image. `Antenna` and `Body` stay 0.
SkinCatalog::SkinDefinition SkinCatalog::FlagSkin(std::string_view flag,
                                                  std::initializer_list<ColorBand> bands) {
  return {.Bands = bands, .Flag = std::string(flag)};
}

// The colour is still needed beside the image: it becomes the base colour and the only pattern
// colour, and is what remains when the arena has no such image.
SkinCatalog::SkinDefinition SkinCatalog::TexturedSkin(int body, std::string_view hex) {
  SkinDefinition skin;
  skin.Bands.push_back(Stripe(hex, 1));
  skin.Body = body;
  return skin;
}

// Colour texts are parsed here, while the list is being built, so `ApplyTo` only copies finished
// colours.
SkinCatalog::ColorBand SkinCatalog::Stripe(std::string_view hex, int amount) {
  return {ParseHex(hex), amount};
}

}  // namespace Customization
