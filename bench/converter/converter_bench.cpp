// Plain-text conversion of a megabyte of Tamil running text to TSCII and back,
// with the shipped tables (the Replace All the program runs on a document's
// text), and the C library's iconv on the same text for scale. Bytes processed
// are counted as UTF-8 for both, so the rates compare directly.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>

#include "convert.h"
#include "converter/conversion_table.h"
#include "converter/conversions.h"
#include "shared/utf.h"

namespace kovira {
namespace {

using converter::PlainDirection;

constexpr int kTsciiIndex = 1;  // its line in the encodings file

// Running text with punctuation, quotes, digits and a few Latin words.
std::u16string MegabyteOfTamil() {
  const std::u16string paragraph =
      u"தமிழ் ஒரு செம்மொழி. வணக்கம், நண்பர்களே! \"கோவிரா\" என்ற 'Kovira' நிரல் 1999 முதல் "
      u"பயன்பாட்டில் உள்ளது; இந்தக் கட்டுரை எழுத்துகளின் வடிவங்களைப் பற்றியது. திருவள்ளுவர் "
      u"எழுதிய குறள்கள் உலகப் புகழ் பெற்றவை: அறம், பொருள், இன்பம் என மூன்று பால்கள் (1330 "
      u"குறள்கள்). பூங்காவில் மாலை நேரத்தில் குழந்தைகள் விளையாடுகின்றனர்; பெரியவர்கள் "
      u"நடக்கின்றனர். ஊர் மக்கள் ஒன்றுகூடிப் பொங்கல் கொண்டாடினர்?\r\n";
  const std::size_t paragraphs = (1u << 20) / Utf16ToUtf8(paragraph).size() + 1;
  std::u16string text;
  for (std::size_t i = 0; i < paragraphs; ++i) text += paragraph;
  return text;
}

const std::u16string& Tamil() {
  static const std::u16string text = MegabyteOfTamil();
  return text;
}

const std::u16string& ToTsciiTable() {
  static const std::u16string table = converter::WithQuotePlaceholderRules(
      convert::ReadTable(KOVIRA_TABLES_DIR, converter::FromUnicodeTableId(kTsciiIndex, true)).value(), u"TSCII");
  return table;
}

const std::u16string& FromTsciiTable() {
  static const std::u16string table =
      convert::ReadTable(KOVIRA_TABLES_DIR, converter::ToUnicodeTableId(kTsciiIndex, true)).value();
  return table;
}

const std::u16string& Tscii() {
  static const std::u16string text =
      converter::ConvertPlainText(Tamil(), ToTsciiTable(), PlainDirection::kFromUnicode, true);
  return text;
}

std::int64_t Utf8Size() {
  static const std::int64_t size = static_cast<std::int64_t>(Utf16ToUtf8(Tamil()).size());
  return size;
}

void BM_UnicodeToTscii(benchmark::State& state) {
  Tamil();
  ToTsciiTable();
  for (auto _ : state) {
    std::u16string out = converter::ConvertPlainText(Tamil(), ToTsciiTable(), PlainDirection::kFromUnicode, true);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * Utf8Size());
}
BENCHMARK(BM_UnicodeToTscii)->Unit(benchmark::kMillisecond);

void BM_TsciiToUnicode(benchmark::State& state) {
  Tscii();
  FromTsciiTable();
  for (auto _ : state) {
    std::u16string out = converter::ConvertPlainText(Tscii(), FromTsciiTable(), PlainDirection::kToUnicode, true);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * Utf8Size());
}
BENCHMARK(BM_TsciiToUnicode)->Unit(benchmark::kMillisecond);

// iconv(3) over the whole buffer, flushing the state a TSCII letter may hold.
std::string Iconv(const char* to, const char* from, const std::string& in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(in.size() * 4 + 16, '\0');
  char* inp = const_cast<char*>(in.data());
  char* outp = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv(cd, nullptr, nullptr, &outp, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

void BM_IconvUtf8ToTscii(benchmark::State& state) {
  const std::string utf8 = Utf16ToUtf8(Tamil());
  if (Iconv("TSCII", "UTF-8", utf8).empty()) state.SkipWithError("no TSCII charset in the C library");
  for (auto _ : state) {
    std::string out = Iconv("TSCII", "UTF-8", utf8);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * Utf8Size());
}
BENCHMARK(BM_IconvUtf8ToTscii)->Unit(benchmark::kMillisecond);

void BM_IconvTsciiToUtf8(benchmark::State& state) {
  const std::string tscii = Iconv("TSCII", "UTF-8", Utf16ToUtf8(Tamil()));
  if (tscii.empty()) state.SkipWithError("no TSCII charset in the C library");
  for (auto _ : state) {
    std::string out = Iconv("UTF-8", "TSCII", tscii);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * Utf8Size());
}
BENCHMARK(BM_IconvTsciiToUtf8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovira
