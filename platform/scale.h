// Scaling of the low-resolution screen picture to the window: the 640 x 350 picture is
// shown at 4:3, so its rows are stretched by a fraction (1.37 in a 640 x 480 window).
// Nearest-neighbour makes some rows one and others two pixels high; the sharp filter
// enlarges by a whole factor and then filters linearly to the final size, so that
// every row looks equally thick and every edge is at most one blended pixel wide (as a
// large whole factor followed by a linear filter would give).
#pragma once

#include <cstdint>
#include <vector>

namespace platform::scale {

enum class Filter {
  kSharp,   // whole-factor enlargement, then a linear filter
  kPixels,  // plain nearest-neighbour pixels
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The largest 4:3 rectangle centred in an output of this size (at least 1 x 1).
Rect FitFourThree(int output_w, int output_h);

// One output coordinate of an axis: the two source pixels it blends and the weight of the
// second in 1/256 (0: the first alone).
struct Tap {
  int first = 0, second = 0;
  int weight = 0;
};
std::vector<Tap> AxisTaps(int source, int target, Filter filter);

// Scales a picture of 0xAARRGGBB pixels (row after row) to target_w x target_h.
std::vector<std::uint32_t> ScalePicture(const std::vector<std::uint32_t>& source, int source_w,
                                        int source_h, int target_w, int target_h, Filter filter);

}  // namespace platform::scale
