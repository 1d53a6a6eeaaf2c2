#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class TextMeasurer;

// Lays a text out in a rectangle: rich-text spans, word wrap (breaking at the last space, or
// inside a word longer than the line), line spacing, vertical truncation, the nine alignments and
// best-fit sizing. A line is as high as the line height of its largest size; lines after the
// first start `LineSpacing` x the previous line's height below it. Trailing spaces do not count
// towards a line's width. Buffers are kept between builds.
class TextLayout {
 public:
  struct Settings {
    Rect Area;  // local rectangle to lay out in
    int FontSize = 14;
    bool Bold = false;
    bool Rich = true;
    TextAnchor Alignment = TextAnchor::UpperLeft;
    float LineSpacing = 1.0f;
    bool Wrap = true;       // break lines at the area's width
    bool Truncate = true;   // drop lines that do not fit the area's height
    bool BestFit = false;   // pick the largest size in MinSize..MaxSize that fits
    int MinSize = 10;
    int MaxSize = 40;
    bool operator==(const Settings& o) const {
      return Area.x == o.Area.x && Area.y == o.Area.y && Area.width == o.Area.width && Area.height == o.Area.height &&
             FontSize == o.FontSize && Bold == o.Bold && Rich == o.Rich && Alignment == o.Alignment &&
             LineSpacing == o.LineSpacing && Wrap == o.Wrap && Truncate == o.Truncate && BestFit == o.BestFit &&
             MinSize == o.MinSize && MaxSize == o.MaxSize;
    }
  };

  // A laid-out stretch of one style on one line; `Baseline` is its left end, in local space.
  struct Run {
    std::size_t Offset = 0;  // into the source text
    std::size_t Length = 0;
    std::uint32_t Span = 0;
    bool HasTint = false;
    Color Tint;
    int Size = 0;
    bool Bold = false;
    Vector2 Baseline;
    float Width = 0.0f;
    int Line = 0;
  };

  void Build(std::string_view text, const Settings& settings, const TextMeasurer& measurer);

  const std::vector<Run>& Runs() const { return runs; }
  int LineCount() const { return static_cast<int>(lines.size()); }
  // The font size used (the best fit's choice, else the setting).
  int FontSize() const { return fontSize; }
  // The widest line, and the height of all lines (before truncation).
  float Width() const { return width; }
  float Height() const { return height; }

 private:
  // One character of the line being built.
  struct Cell {
    std::size_t Offset;
    std::size_t Length;
    std::uint32_t Span;
    float Advance;
    bool Space;
  };
  struct Line {
    std::size_t FirstRun;
    std::size_t RunCount;
    float Width;
    float Height;
    float Ascent;
  };

  // Breaks the text into lines at `size` (no positions yet).
  void BreakLines(std::string_view text, const Settings& settings, const TextMeasurer& measurer, int size);
  // Makes a line of the first `count` cells and drops them.
  void EndLine(std::string_view text, std::size_t count, const TextMeasurer& measurer, int size, bool bold);
  void Place(const Settings& settings);
  float BlockHeight(std::size_t lineCount, float spacing) const;
  int SizeOf(const RichTextSpan& span, int size) const { return span.Size > 0 ? span.Size : size; }

  std::vector<RichTextSpan> spans;
  std::vector<Cell> cells;
  std::vector<Line> lines;
  std::vector<Run> runs;
  int fontSize = 0;
  float width = 0.0f;
  float height = 0.0f;
};

}  // namespace Engine
