// Text files in every encoding: the byte-order marks, UTF-8 with and without
// one, the one-byte fallback, UTF-16 of both byte orders (odd lengths too),
// read through the file system as the program reads them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "shared/text_file.h"

namespace kovira {
namespace {

// What UTF-16 text was decoded from, written back the same way, reads the same.
void CheckUtf16RoundTrip(const DecodedText& decoded) {
  if (decoded.encoding != TextEncoding::kUtf16Le && decoded.encoding != TextEncoding::kUtf16Be) return;
  const DecodedText again = DecodeTextBytes(EncodeTextBytes(decoded.text, *decoded.encoding));
  KV_FUZZ_CHECK(again.status == DecodeStatus::kOk);
  KV_FUZZ_CHECK(again.text == decoded.text);
}

}  // namespace
}  // namespace kovira

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kovira;
  const std::vector<std::uint8_t> bytes(data, data + size);
  for (const bool detect_ansi : {false, true}) {
    const DecodedText decoded = DecodeTextBytes(bytes, detect_ansi);
    if (decoded.status == DecodeStatus::kOk && size > 0) KV_FUZZ_CHECK(decoded.encoding.has_value());
    CheckUtf16RoundTrip(decoded);
    // The one-byte reading keeps every byte as one character.
    if (decoded.encoding == TextEncoding::kOneByte) {
      KV_FUZZ_CHECK(decoded.text.size() == size);
      KV_FUZZ_CHECK(StringToLowBytes(decoded.text) == bytes);
    }
  }
  IsValidUtf8(bytes, static_cast<std::int32_t>(size));
  IsValidUtf8(bytes, static_cast<std::int32_t>(size / 2));

  fuzz::OneFile file(u"C:\\Kuvo\\file.txt", data, size);
  for (const bool detect_ansi : {false, true}) {
    for (const bool fix_line_breaks : {false, true}) {
      const TextFileContent content = ReadTextFile(file.path(), {detect_ansi, fix_line_breaks});
      if (!content.ok()) {
        KV_FUZZ_CHECK(content.text.empty());
        continue;
      }
      if (fix_line_breaks) KV_FUZZ_CHECK(FixLineBreaks(content.text) == content.text);
      // Written whole in the program's encoding and read again: the same text.
      KV_FUZZ_CHECK(WriteTextFile(u"C:\\Kuvo\\copy.txt", content.text));
      const TextFileContent copy = ReadTextFile(u"C:\\Kuvo\\copy.txt");
      KV_FUZZ_CHECK(copy.ok());
      KV_FUZZ_CHECK(copy.text == content.text);
    }
  }
  return 0;
}
