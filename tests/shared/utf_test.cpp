/*
 * Checks the conversions between UTF-8 and UTF-16 and how they treat malformed input. One table of
 * byte strings runs through both decoders, the one that returns a new string and the one that
 * fills a caller's buffer, and the buffer version's verdict must agree with IsWellFormedUtf8. A
 * second table checks the offset of the first malformed sequence, and the last test goes the other
 * way, from UTF-16 to UTF-8.
 */
#include "shared/utf.h"

#include <gtest/gtest.h>

namespace kovira {
namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u16string text;
};

// GoogleTest finds this overload by argument type and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8Decode : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decode, GivesExpectedUtf16) { EXPECT_EQ(Utf8ToUtf16(GetParam().bytes), GetParam().text); }

// Into a buffer that held a longer text: the same units, and whether the bytes
// were well-formed (none of the cases' bytes is itself U+FFFD).
TEST_P(Utf8Decode, IntoABufferGivesTheSameAndSaysWhetherWellFormed) {
  // Forty units are more than any case decodes to, so units left over from the old content would
  // show in the comparison.
  std::u16string out(40, u'x');
  const bool wellFormed = Utf8ToUtf16(GetParam().bytes, out);
  EXPECT_EQ(out, GetParam().text);
  EXPECT_EQ(wellFormed, GetParam().text.find(u'\uFFFD') == std::u16string::npos);
  EXPECT_EQ(IsWellFormedUtf8(GetParam().bytes), wellFormed);
}

// One U+FFFD stands for a whole malformed sequence, not for each byte: E0 80 80 gives a single
// one. A sequence cut short ends before the byte that does not belong to it, so E0 AE followed by
// "x" gives U+FFFD and keeps the "x".
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decode,
                         ::testing::Values(Utf8Case{"Empty", "", u""}, Utf8Case{"Ascii", "abc", u"abc"},
                                           Utf8Case{"Tamil", "\xE0\xAE\xB5\xE0\xAE\xA3", u"\u0BB5\u0BA3"},
                                           Utf8Case{"Supplementary", "\xF0\x9F\x98\x80", u"\U0001F600"},
                                           Utf8Case{"StrayContinuation", "a\x80z", u"a\uFFFDz"},
                                           Utf8Case{"TruncatedAtEnd", "a\xE0\xAE", u"a\uFFFD"},
                                           Utf8Case{"TruncatedThenAscii", "\xE0\xAEx", u"\uFFFDx"},
                                           Utf8Case{"Overlong", "\xE0\x80\x80", u"\uFFFD"},
                                           Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD"},
                                           Utf8Case{"BeyondMax", "\xF4\x90\x80\x80", u"\uFFFD"},
                                           Utf8Case{"InvalidLead", "\xFF", u"\uFFFD"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Decode, FirstMalformedSequenceIsFoundWhereItBegins) {
  const struct {
    const char* name;
    std::string bytes;
    // Byte offset of the lead byte of the bad sequence, not of the place where decoding broke off:
    // "a" E0 AE gives 1, although the bytes run out at 3.
    std::optional<std::size_t> first;
  } cases[] = {
      {"well-formed", "a\xE0\xAE\xB5z", std::nullopt},
      {"bad lead byte", "ab\xFF", 2},
      {"stray continuation", "\x80", 0},
      {"truncated at the end", "a\xE0\xAE", 1},
      {"truncated before ASCII", "\xE0\xAEx\xFF", 0},
      {"overlong", "ok\xC0\xAF", 2},
      {"overlong of three bytes", "\xE0\x80\x80", 0},
      {"surrogate", "x\xED\xA0\x80", 1},
      {"the first of two", "a\xFE\xFF", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstMalformedUtf8(c.bytes), c.first) << c.name;
}

TEST(Utf16Encode, RoundTripsAndReplacesLoneSurrogates) {
  // The expected bytes are split into two literals because "a" is a hex digit and would be read as
  // part of the \x80 escape before it.
  EXPECT_EQ(Utf16ToUtf8(u"\u0BB5\U0001F600a"),
            "\xE0\xAE\xB5\xF0\x9F\x98\x80"
            "a");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDC00), u'x'}), "\xEF\xBF\xBDx");
}

}  // namespace
}  // namespace kovira
