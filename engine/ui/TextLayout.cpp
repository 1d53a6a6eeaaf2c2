/*
 * Turns a text into positioned runs in stages: parsing into spans, breaking into lines, then
 * placing. Breaking gathers measured cells until a newline, a wrap or the end of the text closes
 * the line, which merges them into runs whose baselines hold only x offsets from the line's start.
 * Placing shifts those offsets into the area, so it must run once, after the final break. Best-fit
 * trials share the same buffers, which each break empties first.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/TextMeasurer.h"
#include "engine/ui/Utf8.h"

namespace Engine {
namespace {

// Slack for comparing laid-out sizes with the area, so exact fits count as fitting.
constexpr float Slack = 0.001f;

}  // namespace

void TextLayout::Build(std::string_view text, const Settings& settings, const TextMeasurer& measurer) {
  RichText::Parse(text, settings.Rich, spans);
  int size = settings.FontSize;
  // Binary search over whole sizes: with 10..40 it tries 25, then 33 if that fits or 17 if not.
  // When nothing fits, the smallest size stays. Spans with their own size do not shrink.
  if (settings.BestFit) {
    int low = std::max(1, std::min(settings.MinSize, settings.MaxSize));
    int high = std::max(low, settings.MaxSize);
    size = low;
    while (low <= high) {
      const int middle = (low + high) / 2;
      BreakLines(text, settings, measurer, middle);
      if (height <= settings.Area.height + Slack && width <= settings.Area.width + Slack) {
        size = middle;
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
  }
  // The last trial may have been a size that failed, so the lines are broken again at the chosen
  // one.
  BreakLines(text, settings, measurer, size);
  fontSize = size;
  Place(settings);
}

void TextLayout::BreakLines(std::string_view text, const Settings& settings, const TextMeasurer& measurer, int size) {
  lines.clear();
  runs.clear();
  cells.clear();
  width = 0.0f;
  float lineWidth = 0.0f;
  bool lineOpen = false;
  for (std::uint32_t s = 0; s < spans.size(); ++s) {
    const RichTextSpan& span = spans[s];
    const float spanSize = static_cast<float>(SizeOf(span, size));
    const bool bold = span.Bold || settings.Bold;
    // Cut at the span's end, not its start, so decoding stops there while offsets still count from
    // the source text.
    const std::string_view spanText = text.substr(0, span.Offset + span.Length);
    for (std::size_t at = span.Offset; at < spanText.size();) {
      const std::size_t start = at;
      const char32_t c = Utf8::Next(spanText, at);
      if (c == '\n') {
        EndLine(text, cells.size(), measurer, size, settings.Bold);
        lineWidth = 0.0f;
        // The line after a newline counts even when empty: "a\n" makes two lines, while an empty
        // text makes none.
        lineOpen = true;
        continue;
      }
      const float advance = measurer.Advance(c, spanSize, bold);
      const bool space = c == ' ';
      // An empty line accepts any character, so an area narrower than one glyph still makes
      // progress.
      if (settings.Wrap && !space && !cells.empty() && lineWidth + advance > settings.Area.width + Slack) {
        // With advances of 10 and a width of 40, the "d" of "ab cd" overflows: the line ends at
        // index 2 and "c" carries over with width 10.
        std::size_t breakAt = cells.size();
        for (std::size_t i = cells.size(); i-- > 0;) {
          if (cells[i].Space) {
            breakAt = i;
            break;
          }
        }
        EndLine(text, breakAt, measurer, size, settings.Bold);
        lineWidth = 0.0f;
        for (const Cell& cell : cells) lineWidth += cell.Advance;
      }
      cells.push_back({start, at - start, s, advance, space});
      lineWidth += advance;
      lineOpen = true;
    }
  }
  if (lineOpen) EndLine(text, cells.size(), measurer, size, settings.Bold);
  height = BlockHeight(lines.size(), settings.LineSpacing);
}

void TextLayout::EndLine(std::string_view text, std::size_t count, const TextMeasurer& measurer, int size, bool bold) {
  const auto line = static_cast<int>(lines.size());
  const std::size_t firstRun = runs.size();
  std::size_t kept = count;
  while (kept > 0 && cells[kept - 1].Space) --kept;
  int largest = 0;
  for (std::size_t i = 0; i < kept; ++i) {
    const Cell& cell = cells[i];
    const RichTextSpan& span = spans[cell.Span];
    largest = std::max(largest, SizeOf(span, size));
    // The check against firstRun keeps a line from extending the previous line's last run.
    if (runs.size() > firstRun && runs.back().Span == cell.Span && runs.back().Offset + runs.back().Length == cell.Offset) {
      runs.back().Length += cell.Length;
      continue;
    }
    runs.push_back({cell.Offset, cell.Length, cell.Span, span.HasTint, span.Tint, SizeOf(span, size),
                    span.Bold || bold, {}, 0.0f, line});
  }
  // Runs are measured whole so that a kerning measurer places them as it will draw them.
  float x = 0.0f;
  for (std::size_t r = firstRun; r < runs.size(); ++r) {
    Run& run = runs[r];
    run.Baseline = {x, 0.0f};
    run.Width = measurer.Width(text.substr(run.Offset, run.Length), static_cast<float>(run.Size), run.Bold);
    x += run.Width;
  }
  // A line without kept cells has no size of its own and takes the base size.
  if (largest == 0) largest = size;
  lines.push_back({firstRun, runs.size() - firstRun, x, measurer.LineHeight(static_cast<float>(largest)),
                   measurer.Ascent(static_cast<float>(largest))});
  width = std::max(width, x);
  // The cells of the line go; a space the line broke at goes with them.
  cells.erase(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(count));
  if (!cells.empty() && cells.front().Space) cells.erase(cells.begin());
}

float TextLayout::BlockHeight(std::size_t lineCount, float spacing) const {
  if (lineCount == 0) return 0.0f;
  // The last line counts without spacing: three lines of 20 at spacing 1.5 take 30 + 30 + 20 = 80.
  float total = lines[lineCount - 1].Height;
  for (std::size_t i = 0; i + 1 < lineCount; ++i) total += lines[i].Height * spacing;
  return total;
}

void TextLayout::Place(const Settings& settings) {
  const Rect& area = settings.Area;
  std::size_t visible = lines.size();
  if (settings.Truncate) {
    while (visible > 0 && BlockHeight(visible, settings.LineSpacing) > area.height + Slack) --visible;
    if (visible < lines.size()) {
      // Runs are stored in line order, so this cuts exactly the dropped lines' runs. It reads the
      // first dropped line and so comes before the lines shrink.
      runs.resize(lines[visible].FirstRun);
      lines.resize(visible);
    }
  }
  const float block = BlockHeight(visible, settings.LineSpacing);
  // With y up, a block of 40 centred in an area from 0 to 100 starts at 100 - 60 * 0.5 = 70.
  float top = area.y + area.height - (area.height - block) * VerticalFractionFromTop(settings.Alignment);
  for (const Line& line : lines) {
    const float left = area.x + (area.width - line.Width) * HorizontalFraction(settings.Alignment);
    const float baseline = top - line.Ascent;
    for (std::size_t r = line.FirstRun; r < line.FirstRun + line.RunCount; ++r) {
      runs[r].Baseline = {left + runs[r].Baseline.x, baseline};
    }
    top -= line.Height * settings.LineSpacing;
  }
}

}  // namespace Engine
