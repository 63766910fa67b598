/*
 * Applies short style codes to text in a rich text box, and works out the address behind a link in
 * it. FormatRichText selects the text, has ParseRichTextStyle turn the code into a RichTextFormat
 * and applies that to the selection. OpenRichTextLink passes what ExtractRichTextLink finds to
 * OpenWebAddress. The box's selection is shared state: these calls move it and do not put it back.
 */
#include "shared/rich_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shared/error_report.h"
#include "shared/shell.h"
#include "shared/text_util.h"

namespace kovira {
namespace {

std::optional<std::int32_t> ParseWhole(std::u16string_view text) {
  const auto number = ParseDecimalFraction(TrimSpaces(text));
  // The size is tested before the cast, because converting a double that does not fit the integer
  // is undefined.
  if (!number || std::fabs(*number) > 2147483647.0) return std::nullopt;
  return static_cast<std::int32_t>(std::nearbyint(*number));  // halves to even
}

std::optional<std::uint32_t> ParseRgb(std::u16string_view style) {
  const auto parts = Split(style, u",");
  if (parts.size() < 3) return std::nullopt;
  std::uint32_t color = 0;
  for (int i = 0; i < 3; ++i) {
    const auto component = ParseWhole(parts[i]);
    // Components from 256 to 32767 are accepted and lowered to 255 below; larger or negative ones
    // refuse the whole colour.
    if (!component || *component < 0 || *component > 32767) return std::nullopt;
    // The first component lands in the lowest byte: "255,128,0" gives 255 + 128 * 256 = 0x0080FF.
    // Parts after the third are ignored.
    color |= static_cast<std::uint32_t>(std::min(*component, 255)) << (8 * i);
  }
  return color;
}

// Mid(text, start, length) with a 1-based start; nothing where Mid fails.
std::optional<std::u16string> Mid(std::u16string_view text, std::int64_t start, std::int64_t length) {
  if (start < 1 || length < 0) return std::nullopt;
  // A start past the end gives empty text, which callers must tell apart from nullopt.
  if (static_cast<std::size_t>(start - 1) >= text.size()) return std::u16string();
  return std::u16string(text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)));
}

}  // namespace

std::optional<RichTextFormat> ParseRichTextStyle(std::u16string_view style, std::u16string_view value) {
  using Kind = RichTextFormat::Kind;
  RichTextFormat format;
  if (style == u"b") {
    format.kind = Kind::kBold;
  } else if (style == u"i") {
    format.kind = Kind::kItalic;
  } else if (style == u"u") {
    format.kind = Kind::kUnderline;
  } else if (style == u"center") {
    format.kind = Kind::kCentre;
  } else if (style == u"fn") {
    format.kind = Kind::kFontName;
    format.font_name = std::u16string(value);
  } else if (style == u"fs") {
    const auto size = ParseWhole(value);
    if (!size) return std::nullopt;
    format.kind = Kind::kFontSize;
    format.font_size = *size;
  } else {
    std::optional<std::uint32_t> color;
    // A style that is no known code must be a colour: with a comma it is read as three components,
    // otherwise as one whole number.
    if (style.find(u',') != std::u16string_view::npos) {
      color = ParseRgb(style);
    } else if (const auto number = ParseWhole(style)) {
      color = static_cast<std::uint32_t>(*number);
    }
    if (!color) return std::nullopt;
    format.kind = Kind::kColor;
    format.color = *color;
  }
  return format;
}

void FormatRichText(RichTextBox& box, std::u16string_view find_text, std::u16string_view style,
                    std::u16string_view value) {
  if (find_text.empty()) {
    // An empty search text only moves the selection; no format is applied, whatever the style.
    if (style == u"all") box.Select(0, static_cast<std::int32_t>(box.Text().size()));
    if (style == u"none") box.Select(0, 0);
    return;
  }
  const std::int32_t found = box.Find(find_text);
  if (found < 0) return;
  // Selected before the style is parsed, so an unusable style still leaves the found text
  // selected.
  box.Select(found, static_cast<std::int32_t>(find_text.size()));
  const auto format = ParseRichTextStyle(style, value);
  if (!format) {
    ShowErrorReport(u"rSxyz", {13, u"Kovira++",
                               u"Type mismatch: the style '" + std::u16string(style) + u"' with the value '" +
                                   std::u16string(value) + u"'"});
    return;
  }
  box.FormatSelection(*format);
}

std::optional<std::u16string> ExtractRichTextLink(std::u16string_view box_text, std::int32_t link_start,
                                                  std::int32_t link_end) {
  // Held in 64 bits so that the difference and the offsets below cannot overflow.
  const std::int64_t start = link_start;
  const std::int64_t length = static_cast<std::int64_t>(link_end) - link_start;
  auto link = Mid(box_text, start + 1, length);
  if (!link) return std::nullopt;
  std::size_t scheme = link->find(u"https://");
  if (scheme == std::u16string::npos) scheme = link->find(u"http://");
  if (scheme == std::u16string::npos) return Mid(box_text, start - 7, length);
  if (scheme > 0) {
    const bool ends_with_plain = link->size() >= 7 && link->compare(link->size() - 7, 7, u"http://") == 0;
    return ends_with_plain ? Mid(box_text, start - 7, length) : Mid(box_text, start + 8, length);
  }
  return link;
}

void OpenRichTextLink(std::u16string_view box_text, std::int32_t link_start, std::int32_t link_end) {
  if (const auto link = ExtractRichTextLink(box_text, link_start, link_end)) OpenWebAddress(*link);
}

std::u16string GetDefaultTamilFontName(RichTextBox& assist) {
  // Puts the Tamil letter A in the box, replacing its text, to see which font the box uses for it.
  assist.SetText(u"\u0B85");
  FormatRichText(assist, {}, u"all");
  // Read before Arial is applied below, which would change the answer.
  std::u16string name = assist.SelectionFontName();
  RichTextFormat arial;
  arial.kind = RichTextFormat::Kind::kFontName;
  arial.font_name = u"Arial";
  assist.FormatSelection(arial);
  return name;
}

}  // namespace kovira
