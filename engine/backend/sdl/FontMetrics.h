#pragma once

#include <filesystem>

namespace Engine {

// Makes UI layout measure with the game's TrueType font (SDL_ttf, no window needed) instead of the
// monospace stand-in. `fontFile` empty: the bundled DejaVu Sans. The SDL backend calls this when it
// is created; a headless run (the app's --headless mode, scenario tests) calls it once before
// building its scene, so that its layout measures the widths a window would show. Installing the
// same font again changes nothing (layouts are not rebuilt). False, with a warning in the log and
// the current measurer kept, when the font cannot be opened.
bool InstallFontMetrics(const std::filesystem::path& fontFile = {});

// Runs of text the installed font metrics have shaped through the font so far (a run measured
// before is not shaped again); 0 while the monospace stand-in measures.
long FontMetricsRunsShaped();

}  // namespace Engine
