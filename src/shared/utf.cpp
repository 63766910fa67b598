#include "shared/utf.h"

#include <cstdint>

namespace kovira {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Writes the UTF-8 form of cp at out; returns the end of what it wrote.
char* PutUtf8(char* out, char32_t cp) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// Decodes in, handing every UTF-16 code unit to emit and calling on_malformed
// with the offset of every malformed sequence (which then decodes to U+FFFD).
// A text never has more code units than bytes, so the caller may size its
// buffer so.
template <class Emit, class OnMalformed>
void Decode(std::string_view in, Emit emit, OnMalformed on_malformed) {
  std::size_t i = 0;
  const std::size_t n = in.size();
  while (i < n) {
    const auto b0 = static_cast<std::uint8_t>(in[i]);
    if (b0 < 0x80) {
      emit(b0);
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      len = 2;
      cp = b0 & 0x1F;
      min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      len = 3;
      cp = b0 & 0x0F;
      min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      len = 4;
      cp = b0 & 0x07;
      min = 0x10000;
    } else {
      emit(kReplacement);  // stray continuation or invalid lead byte
      on_malformed(i);
      ++i;
      continue;
    }
    int got = 1;
    while (got < len && i + got < n) {
      const auto b = static_cast<std::uint8_t>(in[i + got]);
      if ((b & 0xC0) != 0x80) break;
      cp = (cp << 6) | (b & 0x3F);
      ++got;
    }
    if (got < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      // The whole maximal prefix counts as one malformed sequence.
      emit(kReplacement);
      on_malformed(i);
      i += got;
      continue;
    }
    if (cp < 0x10000) {
      emit(cp);
    } else {
      cp -= 0x10000;
      emit(0xD800 + (cp >> 10));
      emit(0xDC00 + (cp & 0x3FF));
    }
    i += len;
  }
}

}  // namespace

bool Utf8ToUtf16(std::string_view in, std::u16string& out) {
  out.resize(in.size());
  char16_t* end = out.data();
  bool well_formed = true;
  Decode(
      in, [&](char32_t unit) { *end++ = static_cast<char16_t>(unit); }, [&](std::size_t) { well_formed = false; });
  out.resize(static_cast<std::size_t>(end - out.data()));
  return well_formed;
}

std::u16string Utf8ToUtf16(std::string_view in) {
  std::u16string out;
  Utf8ToUtf16(in, out);
  return out;
}

bool IsWellFormedUtf8(std::string_view in) { return !FirstMalformedUtf8(in); }

std::optional<std::size_t> FirstMalformedUtf8(std::string_view in) {
  std::optional<std::size_t> first;
  Decode(
      in, [](char32_t) {},
      [&](std::size_t at) {
        if (!first) first = at;
      });
  return first;
}

void AppendUtf16AsUtf8(std::u16string_view in, std::string& out) {
  const std::size_t before = out.size();
  out.resize(before + in.size() * 3);  // a unit takes at most 3 bytes, a pair 4
  char* end = out.data() + before;
  for (std::size_t i = 0; i < in.size(); ++i) {
    char32_t c = in[i];
    if (c < 0x80) {
      *end++ = static_cast<char>(c);
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    end = PutUtf8(end, c);
  }
  out.resize(static_cast<std::size_t>(end - out.data()));
}

std::string Utf16ToUtf8(std::u16string_view in) {
  std::string out;
  AppendUtf16AsUtf8(in, out);
  return out;
}

std::u16string AsciiToUtf16(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

}  // namespace kovira
