// Build-time tool: decodes a JPEG of the window layout with libjpeg and writes it as an
// uncompressed 24-bit bitmap, so the program itself carries no JPEG decoder and does not
// load libjpeg: the bitmap holds exactly the pixels libjpeg decodes.
// Usage: jpeg_to_bmp INPUT.jpg OUTPUT.bmp
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include <jpeglib.h>

namespace {

void Put16(std::vector<unsigned char>& b, std::size_t at, unsigned v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}

void Put32(std::vector<unsigned char>& b, std::size_t at, unsigned long v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: jpeg_to_bmp INPUT.jpg OUTPUT.bmp\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.is_open() || jpeg.empty()) {
    std::cerr << "jpeg_to_bmp: cannot read " << argv[1] << "\n";
    return 1;
  }
  // A build tool may stop at the first error: libjpeg's default handler prints it and exits.
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const unsigned long width = cinfo.output_width;
  const unsigned long height = cinfo.output_height;
  const unsigned long stride = (width * 3 + 3) & ~3UL;  // bitmap rows end on 4 bytes
  const std::size_t pixelsAt = 14 + 40;
  std::vector<unsigned char> bmp(pixelsAt + stride * height, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  Put32(bmp, 2, bmp.size());
  Put32(bmp, 10, pixelsAt);
  Put32(bmp, 14, 40);
  Put32(bmp, 18, width);
  Put32(bmp, 22, height);  // positive: the bottom row is stored first
  Put16(bmp, 26, 1);
  Put16(bmp, 28, 24);
  std::vector<unsigned char> row(width * 3);
  while (cinfo.output_scanline < height) {
    const unsigned long y = cinfo.output_scanline;
    JSAMPROW rows[] = {row.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
    unsigned char* out = &bmp[pixelsAt + stride * (height - 1 - y)];
    for (unsigned long x = 0; x < width; ++x) {  // RGB in, BGR out
      out[3 * x] = row[3 * x + 2];
      out[3 * x + 1] = row[3 * x + 1];
      out[3 * x + 2] = row[3 * x];
    }
  }
  jpeg_finish_decompress(&cinfo);
  // libjpeg only warns of a file cut short, and fills the rest grey; a build must not.
  const long warnings = err.num_warnings;
  jpeg_destroy_decompress(&cinfo);
  if (warnings > 0) {
    std::cerr << "jpeg_to_bmp: " << argv[1] << " is damaged (" << warnings << " warnings from libjpeg)\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  if (!out.flush()) {
    std::cerr << "jpeg_to_bmp: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
