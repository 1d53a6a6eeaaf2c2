#pragma once

namespace Engine {
class Sprite;
}

namespace Art {

// The round sprites the arena is drawn with: body segment, its soft shadow, eye, pupil and pellet.
// Generated once and registered with the engine's resources under their names.
struct BasicShapes {
  static constexpr const char* SegmentName = "T_Snake_Segment";
  static constexpr const char* ShadowName = "T_FX_SnakeShadow";
  static constexpr const char* EyeName = "T_Snake_Eye";
  static constexpr const char* PupilName = "T_Snake_Pupil";
  static constexpr const char* PelletName = "T_Pellet";

  const Engine::Sprite* Segment = nullptr;
  const Engine::Sprite* Shadow = nullptr;
  const Engine::Sprite* Eye = nullptr;
  const Engine::Sprite* Pupil = nullptr;
  const Engine::Sprite* Pellet = nullptr;

  // Generates the shapes on the first call; later calls return the same sprites.
  static const BasicShapes& Get();
};

}  // namespace Art
