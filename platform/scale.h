// Scaling of the low-resolution screen picture to the window: the 640 x 350 picture is
// shown at 4:3, so its rows are stretched by a fraction (1.37 in a 640 x 480 window).
// Nearest-neighbour makes some rows one and others two pixels high; the sharp filter
// enlarges by a whole factor and then filters linearly to the final size, so that
// every row looks equally thick and every edge is at most one blended pixel wide (as a
// large whole factor followed by a linear filter would give).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/graphics.h"

namespace platform::scale {

enum class Filter {
  kSharp,   // whole-factor enlargement, then a linear filter
  kPixels,  // plain nearest-neighbour pixels
};

using graphics::Rect;

// The largest 4:3 rectangle centred in an output of this size (at least 1 x 1).
Rect FitFourThree(int output_w, int output_h);

// One output coordinate of an axis: the two source pixels it blends and the weight of the
// second in 1/256 (0: the first alone).
struct Tap {
  int first = 0, second = 0;
  int weight = 0;
};
std::vector<Tap> AxisTaps(int source, int target, Filter filter);

// Scales a picture of opaque 0xFFRRGGBB pixels (row after row) to target_w x target_h.
std::vector<std::uint32_t> ScalePicture(const std::vector<std::uint32_t>& source, int source_w,
                                        int source_h, int target_w, int target_h, Filter filter);

// The window's side of the picture: its colours, kept for a repaint after a resize or an
// expose, and how it maps onto the output. A present changes a few rectangles of the
// picture; only the output pixels that read them are scaled again, which gives exactly
// the pixels a scaling of the whole picture gives.
struct WindowPicture {
  Filter filter = Filter::kSharp;
  int width = 0, height = 0, colors = 0;  // the picture
  std::vector<std::uint32_t> rgb;         // its 0xAARRGGBB pixels, row after row
  // A bit for each cell of a few pixels of a row in which a colour changed since the
  // picture was last scaled, row after row.
  std::vector<std::uint64_t> changedCells;
  int outputW = 0, outputH = 0;                  // the output of the last repaint
  Rect dest;                                     // where the picture lands in it
  std::vector<Tap> columns, rows;                // the taps of dest's columns and rows
  std::vector<std::pair<int, int>> columnReach;  // the dest columns [first, last) reading each
  // Scratch of a scaling: the columns as runs that copy one source pixel (a column that
  // blends two counts as its first), the columns that blend, two source rows made across and
  // the spans of an output row that are written.
  std::vector<int> columnRuns, blendColumns;
  std::vector<std::uint32_t> madeRows;
  std::vector<std::pair<int, int>> copiedSpans;
};

// Output pixels (0xXXRRGGBB), row after row, `pitch` pixels apart.
struct Output {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;
};

// Takes the rectangles `damage` of a composed picture of palette indexes into the colours;
// the whole picture when its size or colours are new. `changed` gets the parts of the
// picture whose colours changed, the rectangles to scale. True when the picture was new:
// the output then needs a repaint.
bool TakePicture(WindowPicture& picture, const std::vector<std::uint8_t>& pixels, int width,
                 int height, int colors, const std::vector<Rect>& damage,
                 std::vector<Rect>& changed);

// Draws the whole output: the picture in the largest 4:3 rectangle, black around it.
void Repaint(WindowPicture& picture, const Output& out);

// Scales the picture's rectangles `damage` into the output of the last repaint (with the
// neighbouring output pixels that blend them); returns the output rectangles drawn. Of
// those only the pixels that read a pixel that changed since the last scaling are written:
// the others hold their colour from before. The rectangles must hold every changed pixel.
std::vector<Rect> ScaleDamage(WindowPicture& picture, const std::vector<Rect>& damage,
                              const Output& out);

}  // namespace platform::scale
