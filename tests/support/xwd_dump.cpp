/*
 * Turns the raw bytes of an xwd dump into rows of 0xRRGGBB pixels. ReadXwd reads the header as
 * big-endian words, checks the format and that the data covers the whole picture, then puts each
 * pixel together in the dump's own byte order and cuts the channels out with the header's three
 * masks. A dump that fails a check gives nothing rather than a partial picture.
 */
#include "tests/support/xwd_dump.h"

#include <array>
#include <cstddef>

namespace testsupport {

namespace {

std::uint32_t BigEndian(const std::string& data, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 3]));
}

int Shift(std::uint32_t mask) {
  // The test for 0 ends the loop on an empty mask, which has no set bit to find; 0x00FF00 gives 8.
  int s = 0;
  while (mask != 0 && (mask & 1u) == 0) mask >>= 1, ++s;
  return s;
}

}  // namespace

std::optional<Dump> ReadXwd(const std::string& data) {
  constexpr std::size_t kHeaderWords = 25;
  if (data.size() < kHeaderWords * 4) return std::nullopt;
  std::array<std::uint32_t, kHeaderWords> h{};
  for (std::size_t i = 0; i < kHeaderWords; ++i) h[i] = BigEndian(data, i * 4);
  const std::uint32_t header_size = h[0], format = h[2], width = h[4], height = h[5];
  const std::uint32_t byte_order = h[7], bits_per_pixel = h[11], bytes_per_line = h[12];
  const std::uint32_t red = h[14], green = h[15], blue = h[16], ncolors = h[19];
  constexpr std::uint32_t kZPixmap = 2, kMaxSide = 16384;
  // The side limit also keeps width * 4 within 32 bits.
  if (format != kZPixmap || bits_per_pixel != 32 || width == 0 || height == 0 || width > kMaxSide ||
      height > kMaxSide || bytes_per_line < width * 4)
    return std::nullopt;
  // Widened before the sum, so that large header values cannot wrap round and pass the length
  // check.
  const std::size_t pixels_at = std::size_t{header_size} + std::size_t{ncolors} * 12;
  if (data.size() < pixels_at + std::size_t{bytes_per_line} * height) return std::nullopt;
  Dump dump{static_cast<int>(width), static_cast<int>(height), {}};
  dump.rgb.reserve(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t at = pixels_at + std::size_t{y} * bytes_per_line + std::size_t{x} * 4;
      std::uint32_t v = 0;
      for (std::size_t b = 0; b < 4; ++b) {
        const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + b]));
        // Order 0 is least significant byte first: 33 22 11 00 gives 0x00112233.
        v |= byte_order == 0 ? byte << (8 * b) : byte << (8 * (3 - b));
      }
      dump.rgb.push_back(((v & red) >> Shift(red)) << 16 | ((v & green) >> Shift(green)) << 8 |
                         (v & blue) >> Shift(blue));
    }
  return dump;
}

}  // namespace testsupport
