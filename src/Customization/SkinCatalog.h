#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace Gameplay {
class Arena;
class SnakeActor;
}  // namespace Gameplay

namespace Customization {

// The fixed list of snake skins. A skin's position in `Skins()` is its skin id: the value a snake
// keeps in `SkinIndex`, the player's saved choice and the rival's remembered skin. The list is built
// on first use and never changes, so callers may hold references into it for the whole run.
class SkinCatalog {
 public:
  // One run of a snake's colour sequence: `Amount` consecutive entries of `Color`.
  struct ColorBand {
    Engine::Color Color;
    int Amount = 0;
  };

  // One skin: its colour sequence (the first band's colour is the base colour) and at most one
  // extra, a country flag on an antenna, an antenna tip ornament or a textured body image.
  struct SkinDefinition {
    std::vector<ColorBand> Bands;
    // Country name: the key of the flag image and of a bot's country.
    std::optional<std::string> Flag;
    // 0 = no ornament; N = antenna tip ornament N.
    int Antenna = 0;
    // 0 = plain coloured segments; N = body pattern image N.
    int Body = 0;
  };

  static constexpr int DefaultBandLength = 5;

  SkinCatalog() = delete;

  static const std::vector<SkinDefinition>& Skins();
  static int Count();
  static int ClampIndex(int index);
  static bool HasFlag(int index);
  // Dresses `snake` in skin `ClampIndex(index)`, replacing everything an earlier skin set; images
  // come from `director`, and a missing one leaves the skin's plain colours.
  static void ApplyTo(Gameplay::SnakeActor& snake, int index, const Gameplay::Arena& arena);

 private:
  static std::vector<SkinDefinition> BuildSkins();
  static SkinDefinition SolidSkin(std::string_view hex, int antenna);
  static SkinDefinition StripedSkin(std::initializer_list<std::string_view> hexes);
  static SkinDefinition FlagSkin(std::string_view flag, std::initializer_list<ColorBand> bands);
  static SkinDefinition TexturedSkin(int body, std::string_view hex);
  static ColorBand Stripe(std::string_view hex, int amount);
};

}  // namespace Customization
