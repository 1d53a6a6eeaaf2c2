#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// `FillOrigin` values: horizontal 0 = left, 1 = right; vertical 0 = bottom, 1 = top; radial below.
enum class FillOrigin360 { Bottom, Right, Top, Left };

// A sprite (or, without one, a plain rectangle) drawn over the rectangle, tinted by `Tint`:
// stretched (`Simple`), nine-sliced by the sprite's border (`Sliced`; borders keep their size,
// shrunk together only when the rectangle is smaller than they are), or partly drawn (`Filled`):
// a bar growing from one edge, or a radial wipe of `FillAmount` turns about the centre starting at
// `FillOrigin` (a `FillOrigin360`). Radial angles are measured as if the rectangle were square, so
// an eighth of a turn from any edge's middle always ends at a corner, whatever its proportions.
// `PreserveAspect` shrinks a simple or filled image to the sprite's proportions around the pivot.
class Image : public Graphic {
 public:
  // Sets the size to the sprite's size in canvas units.
  void SetNativeSize();
  // Sprite pixels per canvas unit, with the multiplier applied.
  float PixelsPerUnit() const;

  void BuildMesh(VertexHelper& mesh, const Rect& rect) override;
  const Texture* MainTexture() const override;

  const Sprite* SpriteSource = nullptr;
  ImageType Type = ImageType::Simple;
  bool PreserveAspect = false;
  bool FillCenter = true;
  FillMethod Method = FillMethod::Radial360;
  int FillOrigin = 0;
  float FillAmount = 1.0f;
  bool FillClockwise = true;
  float PixelsPerUnitMultiplier = 1.0f;

 private:
  Rect AspectFitted(const Rect& rect) const;
  void AddSliced(VertexHelper& mesh, const Rect& rect) const;
  void AddFilled(VertexHelper& mesh, const Rect& rect, Vector2 uvLow, Vector2 uvHigh) const;
  void AddRadial(VertexHelper& mesh, const Rect& rect, Vector2 uvLow, Vector2 uvHigh) const;
};

}  // namespace Engine
