/*
 * Turns text lines into formatted runs and runs back into lines. One table, kFields, serves both
 * directions: ParseDocumentText cuts lines, ParseRunLine cuts fields, and SetField picks the table
 * entry whose reader fills the run, while FormatDocumentText walks the same table with the
 * writers. A malformed line ends the whole parse through Fail, so no partial list of runs is
 * returned. RunsOf gathers runs from a document in the form the writer takes.
 */
#include "shared/word/document_text.h"

#include <algorithm>
#include <limits>
#include <iterator>

#include "shared/text_util.h"
#include "shared/utf.h"

namespace kovira::word {
namespace {

// Being noreturn, it can end a function such as ParseFlag that has no value left to return.
[[noreturn]] void Fail(std::size_t line, std::string_view what) {
  throw DocumentTextError("document text, line " + std::to_string(line) + ": " + std::string(what));
}

// One pass from left to right: a backslash takes the next character with it. Two backslashes and a
// "t" thus give a backslash and the letter t, not a tab.
std::u16string Unescape(std::u16string_view value, std::size_t line) {
  std::u16string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != u'\\') {
      out += value[i];
      continue;
    }
    // Steps onto the escaped character and must be tested before value[i] is read: in "ab\" the
    // index reaches 3, the size.
    if (++i == value.size()) Fail(line, "a backslash at the end of a value");
    switch (value[i]) {
      case u'\\':
        out += u'\\';
        break;
      case u't':
        out += u'\t';
        break;
      case u'r':
        out += u'\r';
        break;
      case u'n':
        out += u'\n';
        break;
      default:
        Fail(line, "an unknown escape \\" + Utf16ToUtf8(value.substr(i, 1)));
    }
  }
  return out;
}

// A raw tab would end the field and a raw line feed the line when read back, and a raw carriage
// return at a line's end would be dropped as part of CR LF.
std::u16string Escape(std::u16string_view value) {
  std::u16string out;
  for (char16_t c : value) {
    switch (c) {
      case u'\\':
        out += u"\\\\";
        break;
      case u'\t':
        out += u"\\t";
        break;
      case u'\r':
        out += u"\\r";
        break;
      case u'\n':
        out += u"\\n";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::int32_t ParseNumber(std::u16string_view value, std::size_t line) {
  const std::optional<std::int64_t> number = ParseDecimal(value, DecimalSign::kMinusOnly);
  // The 64-bit value is checked before it is narrowed: -2147483648 passes, 2147483648 fails
  // instead of wrapping round.
  if (!number || *number < std::numeric_limits<std::int32_t>::min() ||
      *number > std::numeric_limits<std::int32_t>::max())
    Fail(line, "\"" + Utf16ToUtf8(value) + "\" is not a whole number");
  return static_cast<std::int32_t>(*number);
}

bool ParseFlag(std::u16string_view value, std::size_t line) {
  if (value == u"0") return false;
  if (value == u"1") return true;
  Fail(line, "a flag must be 0 or 1, not \"" + Utf16ToUtf8(value) + "\"");
}

// A field's value as written, and read back into its place, by its type.
std::u16string Encode(const std::u16string& text) { return Escape(text); }
std::u16string Encode(bool flag) { return flag ? u"1" : u"0"; }
std::u16string Encode(std::int32_t number) { return AsciiToUtf16(std::to_string(number)); }
void Decode(std::u16string_view value, std::size_t line, std::u16string& text) { text = Unescape(value, line); }
void Decode(std::u16string_view value, std::size_t line, bool& flag) { flag = ParseFlag(value, line); }
void Decode(std::u16string_view value, std::size_t line, std::int32_t& number) { number = ParseNumber(value, line); }

// What holds a member: the run itself (its text) or the run's format.
template <class Value>
auto& HolderOf(auto& run, Value TextRun::*) {
  return run;
}
// The class in the member pointer's type selects the overload at compile time, and auto& keeps a
// const run const for the writers.
template <class Value>
auto& HolderOf(auto& run, Value CharFormat::*) {
  return run.format;
}

// One key=value field of a run line: its key, how its value is written and
// how it is read back.
struct Field {
  std::u16string_view key;
  std::u16string (*write)(const TextRun& run);
  void (*read)(TextRun& run, std::u16string_view value, std::size_t line);
};

// With member as a template argument the lambdas capture nothing, so they convert to the plain
// function pointers in Field. The member's type then selects the Encode and Decode overloads; a
// field of a new type needs one of each.
template <auto member>
constexpr Field FieldOf(std::u16string_view key) {
  return {key, [](const TextRun& run) { return Encode(HolderOf(run, member).*member); },
          [](TextRun& run, std::u16string_view value, std::size_t line) {
            Decode(value, line, HolderOf(run, member).*member);
          }};
}

// Every field, in the order they are written.
constexpr Field kFields[] = {
    FieldOf<&CharFormat::font>(u"font"),           FieldOf<&CharFormat::fontBi>(u"fontbi"),
    FieldOf<&CharFormat::bold>(u"bold"),           FieldOf<&CharFormat::boldBi>(u"boldbi"),
    FieldOf<&CharFormat::italic>(u"italic"),       FieldOf<&CharFormat::color>(u"color"),
    FieldOf<&CharFormat::languageId>(u"language"), FieldOf<&TextRun::text>(u"text"),
};

void SetField(TextRun& run, std::u16string_view key, std::u16string_view value, std::size_t line) {
  const auto field = std::ranges::find(kFields, key, &Field::key);
  if (field == std::end(kFields)) Fail(line, "unknown field \"" + Utf16ToUtf8(key) + "\"");
  field->read(run, value, line);
}

TextRun ParseRunLine(std::u16string_view rest, std::size_t line) {
  TextRun run;
  while (!rest.empty()) {
    const std::size_t tab = rest.find(u'\t');
    // Without a further tab the count is npos and takes all that is left. A tab at the end of the
    // line adds no field, but two tabs in a row give an empty one, which fails below.
    const std::u16string_view field = rest.substr(0, tab);
    rest = tab == std::u16string_view::npos ? std::u16string_view{} : rest.substr(tab + 1);
    // Only the first "=" separates, so "text=a=b" has the value "a=b".
    const std::size_t equals = field.find(u'=');
    if (equals == std::u16string_view::npos) Fail(line, "a field without \"=\"");
    SetField(run, field.substr(0, equals), field.substr(equals + 1), line);
  }
  if (run.text.empty()) Fail(line, "a run without text");
  return run;
}

}  // namespace

std::vector<TextRun> ParseDocumentText(std::u16string_view source) {
  std::vector<TextRun> runs;
  std::size_t lineNumber = 0;
  while (!source.empty()) {
    ++lineNumber;
    const std::size_t end = source.find(u'\n');
    std::u16string_view line = source.substr(0, end);
    source = end == std::u16string_view::npos ? std::u16string_view{} : source.substr(end + 1);
    // Comes before the empty-line test, so that a blank line ending in CR LF is skipped too.
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);  // files written with CR LF
    if (line.empty() || line.front() == u'#') continue;
    if (!line.starts_with(u"run\t")) Fail(lineNumber, "a line that is no run (it must start with \"run\" and a tab)");
    runs.push_back(ParseRunLine(line.substr(4), lineNumber));
  }
  return runs;
}

std::vector<TextRun> RunsOf(const MemoryDocument& document) {
  const std::u16string text = document.Text();
  std::vector<TextRun> runs;
  for (std::size_t i = 0; i < text.size(); ++i) {
    CharFormat format = document.FormatAt(static_cast<std::int32_t>(i));
    // The format is compared before it is moved from. A new run gets its first character just
    // below, so none stays empty, which ParseRunLine would refuse.
    if (runs.empty() || runs.back().format != format) runs.push_back(TextRun{{}, std::move(format)});
    runs.back().text += text[i];
  }
  return runs;
}

std::u16string FormatDocumentText(const std::vector<TextRun>& runs) {
  std::u16string out;
  for (const TextRun& run : runs) {
    out += u"run";
    for (const Field& field : kFields) out += u'\t' + std::u16string(field.key) + u'=' + field.write(run);
    out += u'\n';
  }
  return out;
}

}  // namespace kovira::word
