#pragma once

#include <memory>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Art {

// The round sprites the arena is drawn with: body segment, its soft shadow, eye, pupil, pellet and
// the soft glow of the boost effects. Generated once and registered with the engine's resources
// under their names; the sprites live for the whole run.
struct BasicShapes {
  static constexpr const char* SegmentName = "T_Snake_Segment";
  static constexpr const char* ShadowName = "T_FX_SnakeShadow";
  static constexpr const char* EyeName = "T_Snake_Eye";
  static constexpr const char* PupilName = "T_Snake_Pupil";
  static constexpr const char* PelletName = "T_Pellet";
  static constexpr const char* GlowName = "T_FX_BoostGlow";
  static constexpr const char* WhiteName = "T_White";
  // Side in pixels of every round sprite; they show one world unit across.
  static constexpr int Size = 64;
  // Share of the radius over which a body segment fades out; patterned segments use the same edge.
  static constexpr float SegmentSoftness = 0.08f;

  const Engine::Sprite* Segment = nullptr;
  const Engine::Sprite* Shadow = nullptr;
  const Engine::Sprite* Eye = nullptr;
  const Engine::Sprite* Pupil = nullptr;
  const Engine::Sprite* Pellet = nullptr;
  // White, alpha falling smoothly from the centre to nothing at the rim.
  const Engine::Sprite* Glow = nullptr;
  // A plain white square, one world unit across, for bars and panels that are only a colour.
  const Engine::Sprite* White = nullptr;

  // Generates the shapes on the first call; later calls return the same sprites.
  static const BasicShapes& Get();

 private:
  std::vector<std::shared_ptr<Engine::Sprite>> owned;
};

}  // namespace Art
