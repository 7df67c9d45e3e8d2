// A picture rendered by a real browser: headless Chromium (Debian's
// `chromium`) takes a screenshot of an SVG file, read back as RGBA pixels
// (libpng). Tests skip, saying why, where either is missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RenderedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // row after row, four bytes a pixel

  const uint8_t* At(int x, int y) const {
    return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  }
};

// Why the picture cannot be rendered here ("" when it can).
std::string WhyNoBrowserRender();

// Renders `svg_path` at `width` x `height` pixels into `png_path` and reads
// it; false with `error` set when Chromium or the PNG failed.
bool RenderSvg(const std::string& svg_path, int width, int height, const std::string& png_path,
               RenderedImage& image, std::string& error);
