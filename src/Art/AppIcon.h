#pragma once

#include <memory>

namespace Engine {
class Texture;
}

namespace Art {

// The application's icon: a green snake curled over a dark disc, looking out. Drawn with the same
// canvas as the rest of the art; the build turns it into the PNG the desktop menus show.
struct AppIcon {
  static constexpr int Size = 256;
  static std::shared_ptr<Engine::Texture> Draw();
};

}  // namespace Art
