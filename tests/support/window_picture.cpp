// Whether a real window shows a given picture, for the scripts that work it under Xvfb:
//
//   xwd -id WINDOW -silent | window_picture REFERENCE [X Y W H]
//
// compares the dump pixel for pixel with REFERENCE, a PNG (a golden picture) or another xwd
// dump of the same size, leaving out the rectangle X Y W H (where the pointer is drawn).
// Exit code 0 when they are the same, 1 when they differ (said on stdout: how many pixels and
// the first), 2 when a picture cannot be read.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/support/rgb_png.h"
#include "tests/support/xwd_dump.h"

namespace {

std::optional<testsupport::Dump> ReadReference(const std::string& path) {
  testsupport::Dump picture;
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) {
    if (!testsupport::LoadRgbPng(path, picture.width, picture.height, picture.rgb))
      return std::nullopt;
    for (std::uint32_t& p : picture.rgb) p &= 0xFFFFFFu;
    return picture;
  }
  std::ifstream in(path, std::ios::binary);
  return testsupport::ReadXwd(std::string{std::istreambuf_iterator<char>(in), {}});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: window_picture REFERENCE [X Y W H] < XWD\n");
    return 2;
  }
  std::ios::sync_with_stdio(false);
  const std::optional<testsupport::Dump> seen =
      testsupport::ReadXwd(std::string{std::istreambuf_iterator<char>(std::cin), {}});
  const std::optional<testsupport::Dump> want = ReadReference(argv[1]);
  if (!seen || !want) {
    std::fprintf(stderr, "window_picture: cannot read %s\n", !seen ? "the dump" : argv[1]);
    return 2;
  }
  if (seen->width != want->width || seen->height != want->height) {
    std::printf("the window is %d x %d, the picture %d x %d\n", seen->width, seen->height,
                want->width, want->height);
    return 1;
  }
  int lx = 0, ly = 0, lw = 0, lh = 0;
  if (argc == 6) {
    lx = std::atoi(argv[2]);
    ly = std::atoi(argv[3]);
    lw = std::atoi(argv[4]);
    lh = std::atoi(argv[5]);
  }
  long differing = 0;
  int fx = -1, fy = -1;
  for (int y = 0; y < seen->height; ++y)
    for (int x = 0; x < seen->width; ++x) {
      if (x >= lx && x < lx + lw && y >= ly && y < ly + lh) continue;
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(seen->width) +
                             static_cast<std::size_t>(x);
      if (seen->rgb[at] == want->rgb[at]) continue;
      if (differing++ == 0) fx = x, fy = y;
    }
  if (differing == 0) return 0;
  std::printf("%ld pixels differ, the first at (%d, %d)\n", differing, fx, fy);
  return 1;
}
