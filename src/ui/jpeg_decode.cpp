// JPEG decoding through libjpeg. libjpeg reports errors by longjmp, so the decode lives in
// one function whose locals have no destructors; the pixels are copied out afterwards.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "ui/picture.h"

namespace ui {

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}  // warnings are not the player's business

constexpr long kMaxJpegPixels = 64L * 1024 * 1024;

// Returns a malloc'd RGB buffer (3 bytes a pixel) or null. Only trivially destructible
// locals live here because of the longjmp.
unsigned char* DecodeToRgb(const unsigned char* data, unsigned long size, int* width, int* height) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  unsigned char* volatile rgb = nullptr;
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = OnJpegError;
  err.base.output_message = OnJpegMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::free(rgb);
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 3 || cinfo.output_width == 0 || cinfo.output_height == 0 ||
      static_cast<long>(cinfo.output_width) * static_cast<long>(cinfo.output_height) > kMaxJpegPixels) {
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  const unsigned long stride = cinfo.output_width * 3UL;
  rgb = static_cast<unsigned char*>(std::malloc(stride * cinfo.output_height));
  if (rgb == nullptr) {
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rgb + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  *width = static_cast<int>(cinfo.output_width);
  *height = static_cast<int>(cinfo.output_height);
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return rgb;
}

}  // namespace

std::optional<Picture> DecodeJpeg(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  int w = 0;
  int h = 0;
  unsigned char* rgb = DecodeToRgb(bytes.data(), static_cast<unsigned long>(bytes.size()), &w, &h);
  if (rgb == nullptr) return std::nullopt;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = 0xFF000000U | (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
  }
  std::free(rgb);
  return Picture(w, h, std::move(pixels));
}

}  // namespace ui
