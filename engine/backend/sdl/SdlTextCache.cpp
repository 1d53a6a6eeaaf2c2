/*
 * Turns strings into textures and keeps them under their text, clamped size, tint without alpha,
 * rich flag and weight. Both `Get` overloads build a view key for `Find`, which rasterises on a
 * miss and stamps the entry with the frame; `Evict` goes by that stamp. A miss cuts the text into
 * runs of one style on one line, renders each to a surface, composes them and uploads the result.
 * `spans`, `runs` and `runText` are scratch space reused between misses, and the runs hold views
 * into the key's text, so they mean nothing after that call.
 */
#include "engine/backend/sdl/SdlTextCache.h"

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"

namespace Engine::Sdl {
namespace {

std::uint32_t PackRgb(Color tint) {
  return static_cast<std::uint32_t>(ToByte(tint.r)) << 16 | static_cast<std::uint32_t>(ToByte(tint.g)) << 8 | ToByte(tint.b);
}

SDL_Color ToSdlColor(Color tint) { return {ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)}; }

}  // namespace

std::size_t TextCache::KeyHash::operator()(const KeyView& key) const {
  // Rich and bold fill the two bits freed by shifting the colour, so different styles stay
  // distinct until the multiplication spreads them over the word.
  const std::size_t style =
      (static_cast<std::size_t>(key.Rgb) << 2 | (key.Rich ? 1u : 0u) | (key.Bold ? 2u : 0u)) * 0x9E3779B97F4A7C15ull;
  return std::hash<std::string_view>{}(key.Text) ^ (style + static_cast<std::size_t>(key.FontSize));
}

TextCache::TextCache(SDL_Renderer* r, std::filesystem::path file) : renderer(r), fonts(std::move(file)) {}

const TextImage& TextCache::Get(const TextMesh& mesh, long frame) {
  return Find({mesh.Text, std::clamp(mesh.FontSize, 1, FontSet::MaximumSize), PackRgb(mesh.Tint), mesh.RichText, false},
              mesh.Tint, frame);
}

const TextImage& TextCache::Get(std::string_view run, int pixelSize, bool bold, Color tint, long frame) {
  // Without tags a run of one line rasterises exactly as a plain world string would, so the two share entries.
  return Find({run, std::clamp(pixelSize, 1, FontSet::MaximumSize), PackRgb(tint), false, bold}, tint, frame);
}

const TextImage& TextCache::Find(const KeyView& key, Color tint, long frame) {
  auto found = entries.find(key);
  if (found == entries.end()) {
    // The stored key copies the text because the view points into the caller's string. A failed
    // rasterisation is stored as well, with a null texture, so it is not tried again each frame.
    found = entries.emplace(Key{std::string(key.Text), key.FontSize, key.Rgb, key.Rich, key.Bold}, Rasterise(key, tint)).first;
  }
  found->second.LastUsed = frame;
  return found->second.Image;
}

void TextCache::Evict(long frame, long unusedFrames) {
  // At frame 100 with `unusedFrames` 60, an entry last used at 39 goes and one used at 40 stays.
  std::erase_if(entries, [&](const auto& entry) { return entry.second.LastUsed < frame - unusedFrames; });
}

TextCache::Entry TextCache::Rasterise(const KeyView& key, Color tint) {
  ++rasterised;
  Entry entry;
  TTF_Font* base = fonts.Get(key.FontSize, key.Bold);
  if (!base) return entry;
  const int lineTexels = TTF_FontLineSkip(base);
  SplitIntoRuns(key, tint);
  int ascent = TTF_FontAscent(base);
  SurfacePtr surface = RenderLines(runs, lineTexels, ascent);
  if (!surface) return entry;
  entry.Owned.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
  if (!entry.Owned) {
    Log::Warning(std::string("[SDL] cannot create a text texture: ") + SDL_GetError());
    return entry;
  }
  SDL_SetTextureBlendMode(entry.Owned.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.Owned.get(), SDL_ScaleModeLinear);
  entry.Image = {entry.Owned.get(), surface->w, surface->h, static_cast<float>(lineTexels), ascent, {}};
  entry.Texels = std::move(surface);
  // The image is not redrawn in place, so its version stays 0 and each new rasterisation takes a
  // fresh id instead.
  entry.Image.Source = {entry.Owned.get(), nextId++, 0, entry.Texels->w, entry.Texels->h, false, false, true, entry.Texels.get()};
  return entry;
}

void TextCache::SplitIntoRuns(const KeyView& key, Color tint) {
  RichText::Parse(key.Text, key.Rich, spans);
  runs.clear();
  int line = 0;
  for (const RichTextSpan& span : spans) {
    // The base tint is baked in opaque because the key has no alpha: a string first drawn half
    // faded would otherwise stay faded. A span's own tint keeps its alpha.
    const Color spanTint = span.HasTint ? span.Tint : Color{tint.r, tint.g, tint.b, 1.0f};
    const int size = span.Size > 0 ? span.Size : key.FontSize;
    std::string_view rest = key.Text.substr(span.Offset, span.Length);
    for (;;) {
      const std::size_t feed = rest.find('\n');
      // Empty runs are left out, so an empty line has no run.
      if (feed != 0 && !rest.empty()) runs.push_back({rest.substr(0, feed), spanTint, size, key.Bold || span.Bold, line});
      if (feed == std::string_view::npos) break;
      ++line;
      rest.remove_prefix(feed + 1);
    }
  }
}

SurfacePtr TextCache::RenderLines(const std::vector<TextRun>& textRuns, int emptyLineTexels, int& firstAscent) {
  if (textRuns.empty()) return nullptr;
  struct Piece {
    SurfacePtr Surface;
    int Ascent;
    int Line;
  };
  struct LineBox {
    int Width = 0;
    int Ascent = 0;
    int Height = 0;
  };
  std::vector<Piece> pieces;
  // Runs come in line order, so the last one has the highest line. A trailing feed adds none:
  // "ab\n" is one line high.
  std::vector<LineBox> lines(static_cast<std::size_t>(textRuns.back().Line) + 1);
  for (const TextRun& run : textRuns) {
    TTF_Font* font = fonts.Get(run.Size, run.Bold);
    if (!font) continue;
    runText.assign(run.Text);
    SurfacePtr rendered(TTF_RenderUTF8_Blended(font, runText.c_str(), ToSdlColor(run.Tint)));
    if (!rendered) continue;
    LineBox& line = lines[static_cast<std::size_t>(run.Line)];
    line.Width += rendered->w;
    line.Ascent = std::max(line.Ascent, TTF_FontAscent(font));
    line.Height = std::max(line.Height, TTF_FontLineSkip(font));
    pieces.push_back({std::move(rendered), TTF_FontAscent(font), run.Line});
  }
  if (pieces.empty()) return nullptr;
  // Set before the early return below, which needs it too. If nothing was rendered on the first
  // line, the caller's base ascent stands.
  if (lines.front().Height > 0) firstAscent = lines.front().Ascent;
  // One string of one style needs no composing.
  if (pieces.size() == 1 && lines.size() == 1) return std::move(pieces.front().Surface);

  int width = 0;
  int height = 0;
  for (LineBox& line : lines) {
    // A line without rendered text still takes up one line of the base font.
    if (line.Height == 0) line.Height = emptyLineTexels;
    width = std::max(width, line.Width);
    height += line.Height;
  }
  SurfacePtr composed(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!composed) return nullptr;
  // Runs sit side by side on a shared baseline, each line centred like the mesh itself. They are
  // copied, not blended: blending onto the transparent canvas would darken the anti-aliased edges.
  int top = 0;
  int x = 0;
  int currentLine = -1;
  for (Piece& piece : pieces) {
    while (currentLine < piece.Line) {
      if (currentLine >= 0) top += lines[static_cast<std::size_t>(currentLine)].Height;
      ++currentLine;
      x = (width - lines[static_cast<std::size_t>(currentLine)].Width) / 2;
    }
    const LineBox& line = lines[static_cast<std::size_t>(piece.Line)];
    // In a line of ascent 30, a piece of ascent 12 starts 18 texels lower, which puts both
    // baselines level.
    SDL_Rect at{x, top + line.Ascent - piece.Ascent, piece.Surface->w, piece.Surface->h};
    SDL_SetSurfaceBlendMode(piece.Surface.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(piece.Surface.get(), nullptr, composed.get(), &at);
    x += piece.Surface->w;
  }
  return composed;
}

}  // namespace Engine::Sdl
