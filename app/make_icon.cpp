// glimbio_icon: writes the application's icon, drawn by the art library, as a PNG for installing.
//   glimbio_icon OUTPUT.png

#include <cstdio>

#include "Art/AppIcon.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/render/Texture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: glimbio_icon OUTPUT.png\n");
    return 2;
  }
  return Engine::SavePng(*Art::AppIcon::Draw(), argv[1]) ? 0 : 1;
}
