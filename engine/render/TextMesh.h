#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace Engine {

// Text drawn in the world, centred on its object. One line is `CharacterSize` x `FontSize` world
// units high (times the object's scale); rich-text colour and size tags count when `RichText` is set.
class TextMesh : public Renderer {
 public:
  void SetText(std::string value) {
    if (value != Text) Text = std::move(value);
  }

  std::string Text;
  Color Tint = Color::White();
  int FontSize = 32;
  float CharacterSize = 0.01f;
  bool RichText = true;
};

}  // namespace Engine
