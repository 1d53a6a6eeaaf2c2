#pragma once

#include <optional>
#include <string>

namespace Engine {

// Opens `url` with the desktop's default handler (SDL_OpenURL, which runs xdg-open with the URL as
// its one argument, never through a shell). Waits until the handler has taken the URL, so callers
// run it off the main thread. Returns SDL's error, or none when the handler took it.
std::optional<std::string> SdlOpenUrl(const std::string& url);

}  // namespace Engine
