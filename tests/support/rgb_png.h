// Truecolour PNG pictures for tests whose pictures are no longer palette indexes (the
// scaled window picture): 0xAARRGGBB pixels, row after row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

bool SaveRgbPng(const std::string& path, int width, int height,
                const std::vector<std::uint32_t>& pixels);
bool LoadRgbPng(const std::string& path, int& width, int& height,
                std::vector<std::uint32_t>& pixels);

}  // namespace testsupport
