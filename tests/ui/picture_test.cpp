/*
 * Feeds the picture and cursor decoders small bitmaps built byte by byte, the compiled-in layout
 * pictures and a shipped cursor, and checks pixels as 0xAARRGGBB numbers. MakeBmp gives a
 * well-formed bitmap, which tests patch or cut to reach one rule at a time. The tests of deferred
 * pictures and twins pass in decoders that count their own runs, because decoding happens on first
 * use and copies share its result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/layout_pictures.h"
#include "ui/file_io.h"
#include "ui/picture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the low 16 bits, low byte first. A negative number cast to unsigned keeps its two's
// complement form: -5 is stored as FB FF.
void Put16(Bytes& b, std::size_t o, std::uint32_t v) {
  b[o] = v & 0xFF;
  b[o + 1] = (v >> 8) & 0xFF;
}
void Put32(Bytes& b, std::size_t o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[o + i] = (v >> (8 * i)) & 0xFF;
}

// A BITMAPINFOHEADER bitmap; `rows` are the stored rows (padding added here), in file order.
Bytes MakeBmp(int w, int h, int bpp, const std::vector<Bytes>& rows, const std::vector<std::uint32_t>& palette = {}) {
  // Rows are padded to a multiple of 4 bytes: 2 pixels of 24 bits are 48 bits, (48 + 31) / 32 = 2
  // words, so 8 bytes with 2 of padding.
  std::size_t stride = ((w * bpp + 31) / 32) * 4;
  std::size_t offBits = 14 + 40 + palette.size() * 4;
  // The size follows the rows given and not h, so a header can promise pixels that are not there.
  // Fields not set below stay 0, among them the compression at offset 30.
  Bytes b(offBits + stride * rows.size(), 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, static_cast<std::uint32_t>(offBits));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(w));
  Put32(b, 22, static_cast<std::uint32_t>(h));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<std::uint32_t>(bpp));
  Put32(b, 46, static_cast<std::uint32_t>(palette.size()));
  // Palette entries are given as 0xRRGGBB; written low byte first they land as blue, green, red,
  // 0, the order a bitmap stores.
  for (std::size_t i = 0; i < palette.size(); ++i) Put32(b, 54 + 4 * i, palette[i]);
  for (std::size_t r = 0; r < rows.size(); ++r) std::copy(rows[r].begin(), rows[r].end(), b.begin() + offBits + stride * r);
  return b;
}

TEST(BmpDecode, BottomUpRowsComeOutTopFirstInRgb) {
  // Stored bottom row first: blue, green / then top row: red, white (BGR byte order).
  Bytes bmp = MakeBmp(2, 2, 24, {{0xFF, 0, 0, 0, 0xFF, 0}, {0, 0, 0xFF, 0xFF, 0xFF, 0xFF}});
  auto pic = ui::DecodeBmp(bmp);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->Width(), 2);
  EXPECT_EQ(pic->Height(), 2);
  // 24-bit pixels have no alpha of their own and come out opaque: the stored bytes 00 00 FF become
  // FFFF0000.
  EXPECT_EQ(pic->Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(pic->Pixel(1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(pic->Pixel(0, 1), 0xFF0000FFu);
  EXPECT_EQ(pic->Pixel(1, 1), 0xFF00FF00u);
  EXPECT_EQ(pic->TransparentColor(), 0xFF0000FFu) << "the key colour is the bottom-left pixel";
}

TEST(BmpDecode, TopDownAndPalettedBitmaps) {
  Bytes topDown = MakeBmp(1, 2, 24, {{0, 0, 0xFF}, {0xFF, 0, 0}});
  // A negative height says that the top row is stored first, so the red row, first in the data,
  // has to come out as row 0.
  Put32(topDown, 22, static_cast<std::uint32_t>(-2));
  auto pic = ui::DecodeBmp(topDown);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->Pixel(0, 0), 0xFFFF0000u);

  // The row holds palette indices 2, 0, 1: pixel 0 takes entry 2 (yellow) and pixel 2 takes entry
  // 1 (green).
  Bytes paletted = MakeBmp(3, 1, 8, {{2, 0, 1}}, {0x000000, 0x00FF00, 0xFFFF00});
  pic = ui::DecodeBmp(paletted);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->Pixel(0, 0), 0xFFFFFF00u);
  EXPECT_EQ(pic->Pixel(2, 0), 0xFF00FF00u);
}

TEST(BmpDecode, RefusesBrokenInputWithoutReadingPastIt) {
  Bytes good = MakeBmp(4, 4, 24, std::vector<Bytes>(4, Bytes(12, 0x80)));
  // The whole file is 54 + 4 * 12 = 102 bytes. The cuts fall in the signature, the file header and
  // the info header, at 53 one byte short of its end, and at 60 inside the first pixel row.
  for (std::size_t cut : {0u, 1u, 13u, 30u, 53u, 60u}) {
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(cut));
    EXPECT_FALSE(ui::DecodeBmp(truncated)) << "cut at " << cut;
  }
  Bytes truncatedPixels(good.begin(), good.end() - 1);
  EXPECT_FALSE(ui::DecodeBmp(truncatedPixels));
  Bytes huge = good;
  // Rows of 90000 bytes times 30000 are 2.7 billion bytes, more than a signed 32-bit number holds,
  // so a careless size calculation could wrap round and let this through.
  Put32(huge, 18, 30000);
  Put32(huge, 22, 30000);
  EXPECT_FALSE(ui::DecodeBmp(huge)) << "a header far larger than its data";
  Bytes rle = good;
  Put32(rle, 30, 1);
  EXPECT_FALSE(ui::DecodeBmp(rle)) << "compressed bitmaps are not ours";
  EXPECT_FALSE(ui::DecodePicture(Bytes{'G', 'I', 'F', '8'}));
}

TEST(DecodePicture, AJpegIsNoPictureOfTheProgramsOwn) {
  // The banners drawn as JPEGs are compiled in as bitmaps; nothing decodes JPEGs at run time.
  Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 2};
  EXPECT_FALSE(ui::DecodePicture(jpeg));
  EXPECT_FALSE(ui::ReadPictureSize(jpeg));
}

TEST(LayoutPictures, DecodeAtTheirLayoutSizesOnBlackAndTheirTwinsAtTwiceThat) {
  struct Row {
    const char* name;
    std::span<const std::uint8_t> bytes;
    std::span<const std::uint8_t> twice;
    int w, h;
    // Whether the bottom-left pixel must be opaque black, the colour that is keyed out, in the
    // picture and its twin alike.
    bool blackKey;
  };
  const Row rows[] = {
      {"ImgTofu0", app::layout::ImgTofu0Bmp(), app::layout::ImgTofu0Twice(), 50, 45, true},
      {"ImgIta", app::layout::ImgItaBmp(), app::layout::ImgItaTwice(), 371, 52, true},
      {"ImgHisan", app::layout::ImgHisanBmp(), app::layout::ImgHisanTwice(), 198, 178, true},
      {"ImgClear", app::layout::ImgClearBmp(), app::layout::ImgClearTwice(), 566, 98, true},
      {"ImgRogo", app::layout::ImgRogoBmp(), app::layout::ImgRogoTwice(), 250, 30, false},
  };
  for (const Row& r : rows) {
    auto pic = ui::DecodePicture(r.bytes);
    auto twice = ui::DecodePicture(r.twice);
    ASSERT_TRUE(pic && twice) << r.name;
    EXPECT_EQ(pic->Width(), r.w) << r.name;
    EXPECT_EQ(pic->Height(), r.h) << r.name;
    EXPECT_EQ(twice->Width(), 2 * r.w) << r.name;
    EXPECT_EQ(twice->Height(), 2 * r.h) << r.name;
    if (r.blackKey) {
      EXPECT_EQ(pic->TransparentColor(), 0xFF000000u) << r.name;
      EXPECT_EQ(twice->TransparentColor(), 0xFF000000u) << r.name;
    }
  }
}

TEST(Picture, TakesOnlyATwinOfExactlyTwiceItsSizeAndItsCopiesShareIt) {
  ui::Picture small(2, 1, {0xFF000000u, 0xFFFFFFFFu});
  // Twice 2 by 1 is 4 by 2, so a width of 3 is turned down and the picture stays without a twin.
  small.SetTwice(ui::Picture(3, 2, std::vector<std::uint32_t>(6, 0xFFFFFFFFu)));
  EXPECT_EQ(small.Twice(), nullptr);
  small.SetTwice(ui::Picture(4, 2, std::vector<std::uint32_t>(8, 0xFFFFFFFFu)));
  ASSERT_NE(small.Twice(), nullptr);
  const ui::Picture copy = small;
  // Equal pointers show that the copy refers to the same twin and holds no second set of pixels.
  EXPECT_EQ(copy.Twice(), small.Twice());
  EXPECT_EQ(copy.Width(), 2) << "the game sees the picture's own size";
}

TEST(Picture, ATwinGivenByItsDecoderIsDecodedOnlyWhenFirstAskedForOnceForEveryCopy) {
  ui::Picture small(2, 1, {0xFF000000u, 0xFFFFFFFFu});
  int decoded = 0;
  small.SetTwice([&decoded]() -> std::optional<ui::Picture> {
    ++decoded;
    return ui::Picture(4, 2, std::vector<std::uint32_t>(8, 0xFFFFFFFFu));
  });
  // The copy is made before anything is decoded, so the single run counted below proves that
  // copies share the pending work and not just a finished result.
  const ui::Picture copy = small;
  EXPECT_FALSE(copy.TwiceDecoded());
  EXPECT_EQ(decoded, 0);
  ASSERT_NE(copy.Twice(), nullptr);
  EXPECT_EQ(small.Twice(), copy.Twice());
  EXPECT_TRUE(small.TwiceDecoded());
  EXPECT_EQ(decoded, 1);

  ui::Picture wrong(2, 1, {0xFF000000u, 0xFFFFFFFFu});
  // A decoder's size is known only once it has run, so the refusal shows at Twice() and not at
  // SetTwice().
  wrong.SetTwice([]() -> std::optional<ui::Picture> { return ui::Picture(3, 2, std::vector<std::uint32_t>(6, 0u)); });
  EXPECT_EQ(wrong.Twice(), nullptr) << "a twin of the wrong size is none";
  wrong.SetTwice([]() -> std::optional<ui::Picture> { return std::nullopt; });
  EXPECT_EQ(wrong.Twice(), nullptr) << "a twin that does not decode is none";
}

TEST(PictureSize, IsReadFromTheHeaderAloneByTheDecodersOwnRules) {
  Bytes bottomUp = MakeBmp(3, 2, 24, std::vector<Bytes>(2, Bytes(12, 0)));
  Bytes topDown = bottomUp;
  Put32(topDown, 22, static_cast<std::uint32_t>(-2));
  Bytes core(26, 0);  // a 12-byte core header: 16-bit sizes, the height signed
  core[0] = 'B';
  core[1] = 'M';
  // The 12 here marks the short header, whose width, height and bit depth are 2 bytes each. The
  // planes field at offset 22 stays 0, and the size must come out all the same.
  Put32(core, 14, 12);
  Put16(core, 18, 7);
  Put16(core, 20, 5);
  Put16(core, 24, 24);
  Bytes coreTopDown = core;
  // The height comes out as 5: the sign only tells the row order and is not part of the size.
  Put16(coreTopDown, 20, static_cast<std::uint32_t>(-5));
  // Headers alone: no size may come out of these whatever pixels followed.
  const Bytes zeroWide = MakeBmp(0, 2, 24, {});
  const Bytes tooWide = MakeBmp(40000, 2, 24, {});  // more than the decoder takes
  const Bytes noDepth = MakeBmp(3, 2, 0, {});
  const Bytes rogo(app::layout::ImgRogoBmp().begin(), app::layout::ImgRogoBmp().end());
  struct Row {
    const char* what;
    Bytes bytes;
    int w, h;  // 0 when no size may come out
  };
  const Row rows[] = {
      {"bottom-up bitmap", bottomUp, 3, 2},
      {"top-down bitmap", topDown, 3, 2},
      {"core-header bitmap", core, 7, 5},
      {"core-header bitmap stored top row first", coreTopDown, 7, 5},
      {"the banner decoded at build time", rogo, 250, 30},
      {"bitmap cut inside its header", Bytes(bottomUp.begin(), bottomUp.begin() + 20), 0, 0},
      {"bitmap of no width", zeroWide, 0, 0},
      {"bitmap wider than the decoder takes", tooWide, 0, 0},
      {"bitmap of no colour depth", noDepth, 0, 0},
      {"neither", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
  };
  for (const Row& r : rows) {
    auto size = ui::ReadPictureSize(r.bytes);
    // A refused row ends here, before the size is dereferenced below.
    if (r.w == 0) {
      EXPECT_FALSE(size) << r.what;
      continue;
    }
    ASSERT_TRUE(size) << r.what;
    EXPECT_EQ(size->width, r.w) << r.what;
    EXPECT_EQ(size->height, r.h) << r.what;
  }
}

TEST(Picture, ADeferredPictureDecodesWhenItsPixelsAreFirstReadOnceForEveryCopy) {
  int decoded = 0;
  // The size is promised up front and the decoder is held back until a pixel is needed.
  auto picture = ui::Picture::Deferred(2, 1, [&decoded]() -> std::optional<ui::Picture> {
    ++decoded;
    return ui::Picture(2, 1, {0xFF112233u, 0xFF445566u});
  });
  const ui::Picture copy = picture;
  EXPECT_EQ(copy.Width(), 2);
  EXPECT_EQ(copy.Id(), picture.Id());
  EXPECT_FALSE(picture.Decoded());
  EXPECT_EQ(decoded, 0) << "its size and identity need no decoding";
  // Reading through the copy triggers the decoding; the original then finds its pixels ready, and
  // the count stays at 1.
  EXPECT_EQ(copy.Pixel(1, 0), 0xFF445566u);
  EXPECT_EQ(picture.TransparentColor(), 0xFF112233u);
  EXPECT_TRUE(picture.Decoded());
  EXPECT_EQ(decoded, 1);

  // Bytes that do not decode, or decode at another size, never leave the picture short
  // of the pixels its size promises.
  auto broken = ui::Picture::Deferred(3, 2, []() -> std::optional<ui::Picture> { return std::nullopt; });
  // A failed decoding leaves 3 * 2 = 6 pixels of 0, which are fully transparent, so code that
  // indexes by width and height stays in bounds.
  EXPECT_EQ(broken.Pixels(), std::vector<std::uint32_t>(6, 0U));
  auto resized = ui::Picture::Deferred(3, 2, [] { return std::optional(ui::Picture(1, 1, {0xFFFFFFFFu})); });
  EXPECT_EQ(resized.Pixels(), std::vector<std::uint32_t>(6, 0U));
}

TEST(CursorDecode, ShippedPlayPointerIsFullyTransparent) {
  auto bytes = ui::ReadFileBytes(std::string(JUKUGO_SOURCE_DIR) + "/data/tomei.cur");
  ASSERT_TRUE(bytes);
  // The span only views the string's bytes, so the string has to live until decoding is done.
  auto cursor = ui::DecodeCursor(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->image.Width(), 32);
  EXPECT_EQ(cursor->image.Height(), 32);
  // The top byte is the alpha. ASSERT stops at the first wrong pixel, where EXPECT could report up
  // to 32 * 32 = 1024 of them.
  for (std::uint32_t p : cursor->image.Pixels()) ASSERT_EQ(p >> 24, 0u);
}

TEST(CursorDecode, IconKeepsItsOwnAlpha) {
  auto icon = ui::DecodeCursor(app::layout::IconIco());
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->image.Width(), 32);
  EXPECT_EQ(icon->image.Pixel(0, 0) >> 24, 0u) << "corner is see-through";
  EXPECT_EQ(icon->image.Pixel(16, 20) >> 24, 0xFFu) << "the tofu face is solid";
}

}  // namespace
