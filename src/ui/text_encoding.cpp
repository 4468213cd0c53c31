/*
 * Turns text bytes of unknown encoding into UTF-16 units. DecodeText takes the layout from a
 * leading mark, or else tallies the bytes as UTF-8 and lets the counts decide, then runs one
 * TextDecoder over what follows the mark. The UTF-8 and UTF-16 decoders hold a cut sequence or
 * unit between calls of Feed, so Finish must come last to flush it.
 */
#include "ui/text_encoding.h"

namespace ui {

std::optional<TextLayout> LayoutByMark(std::string_view head) {
  if (head.starts_with("\xEF\xBB\xBF")) return TextLayout{TextEncoding::Utf8, 3};
  if (head.starts_with("\xFF\xFE")) return TextLayout{TextEncoding::Utf16Le, 2};
  if (head.starts_with("\xFE\xFF")) return TextLayout{TextEncoding::Utf16Be, 2};
  return std::nullopt;
}

// The quotient rounds down, which gives the same answer as comparing with the product: 16 good
// against 2 bad is 2 >= 2 and UTF-8, 15 against 2 is 1 and CP932.
TextEncoding UnmarkedEncoding(const Utf8Tally& tally) {
  // Divided rather than multiplied: no count can overflow.
  return tally.IllFormed() == 0 || tally.WellFormed() / kUtf8Majority >= tally.IllFormed() ? TextEncoding::Utf8
                                                                                            : TextEncoding::Cp932;
}

bool Cp932Settled(const Utf8Tally& tally, std::uint64_t bytesLeft) {
  // The bytes left end at most one open sequence well, and add at most bytesLeft / 2.
  const std::uint64_t mostGood = tally.WellFormed() + bytesLeft / 2 + 1;
  // The bad count never falls, so exceeding the best possible quotient is final. With none good
  // and 14 bytes left, mostGood is 8: two bad sequences settle it, one does not.
  return tally.IllFormed() > mostGood / kUtf8Majority;
}

bool Utf16Decoder::Feed(std::string_view piece, std::u16string& out) {
  for (char ch : piece) {
    const auto b = static_cast<unsigned char>(ch);
    if (byte_ < 0) {
      byte_ = b;
      continue;
    }
    const auto unit = static_cast<char16_t>(bigEndian_ ? (byte_ << 8) | b : (b << 8) | byte_);
    // Cleared before Finish can run, which would otherwise take the completed U+0000 for half a
    // unit and add a U+FFFD.
    byte_ = -1;
    if (unit == 0) {
      Finish(out);
      return false;
    }
    Unit(unit, out);
  }
  return true;
}

void Utf16Decoder::Finish(std::u16string& out) {
  if (high_) out.push_back(u'\uFFFD');
  if (byte_ >= 0) out.push_back(u'\uFFFD');  // half a unit at the end
  high_ = 0;
  byte_ = -1;
}

void Utf16Decoder::Unit(char16_t unit, std::u16string& out) {
  const bool isHigh = unit >= 0xD800 && unit <= 0xDBFF;
  const bool isLow = unit >= 0xDC00 && unit <= 0xDFFF;
  if (high_) {
    if (isLow) {
      out.push_back(high_);
      out.push_back(unit);
      high_ = 0;
      return;
    }
    // Only the waiting surrogate is lost. The new unit is still judged below, so D800 D801 DC00
    // gives one U+FFFD and then a whole pair.
    out.push_back(u'\uFFFD');
    high_ = 0;
  }
  if (isHigh) {
    high_ = unit;
  } else {
    out.push_back(isLow ? u'\uFFFD' : unit);
  }
}

bool TextDecoder::Feed(std::string_view piece, std::u16string& out) {
  switch (encoding_) {
    case TextEncoding::Cp932: cp932_.Feed(piece, out); return true;
    case TextEncoding::Utf8: utf8_.Feed(piece, out); return true;
    default: return utf16_.Feed(piece, out);
  }
}

void TextDecoder::Finish(std::u16string& out) {
  switch (encoding_) {
    case TextEncoding::Cp932: cp932_.Finish(out); break;
    case TextEncoding::Utf8: utf8_.Finish(out); break;
    default: utf16_.Finish(out); break;
  }
}

DecodedText DecodeText(std::string_view bytes) {
  DecodedText out;
  TextLayout layout;
  if (auto marked = LayoutByMark(bytes)) {
    layout = *marked;
  } else {
    Utf8Tally tally;
    tally.Feed(bytes.substr(0, bytes.find('\0')));
    tally.Finish();
    layout.encoding = UnmarkedEncoding(tally);
  }
  bytes.remove_prefix(layout.markBytes);
  if (layout.encoding == TextEncoding::Cp932 || layout.encoding == TextEncoding::Utf8) {
    // UTF-16 is not cut here, since its ASCII characters each contain a zero byte.
    bytes = bytes.substr(0, bytes.find('\0'));
  }
  out.Encoding = layout.encoding;
  out.Text.reserve(bytes.size());
  TextDecoder decoder(layout.encoding);
  decoder.Feed(bytes, out.Text);
  decoder.Finish(out.Text);
  return out;
}

}  // namespace ui
