/*
 * Turns UTF-8 source text into table text: it drops a leading byte order mark, rejects malformed
 * input and writes each CR, LF or CR LF as CR LF.
 */
#include "table_source.h"

#include "shared/utf.h"

namespace kovira {

std::optional<std::u16string> TableTextFromSource(std::string_view utf8) {
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  if (!IsWellFormedUtf8(utf8)) return std::nullopt;
  const std::u16string text = Utf8ToUtf16(utf8);
  std::u16string table;
  table.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      table += u"\r\n";
    } else {
      table.push_back(text[i]);
    }
  }
  // Just one final break goes: "a\n\n" ends as "a\r\n", which keeps the empty last line.
  if (table.size() >= 2 && table.compare(table.size() - 2, 2, u"\r\n") == 0) table.resize(table.size() - 2);
  return table;
}

}  // namespace kovira
