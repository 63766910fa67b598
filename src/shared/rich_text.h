#pragma once
// Rich-text helpers: formatting a found text, opening a clicked link, and the
// font a rich text box picks for Tamil. They work on any rich text box through
// the small RichTextBox interface (the control model implements it).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kovira {

struct RichTextFormat {
  enum class Kind { kBold, kItalic, kUnderline, kCentre, kFontName, kFontSize, kColor };
  Kind kind = Kind::kBold;
  std::u16string font_name;    // kFontName
  std::int32_t font_size = 0;  // kFontSize, points
  std::uint32_t color = 0;     // kColor, 0x00BBGGRR like a Win32 COLORREF
};

class RichTextBox {
 public:
  virtual ~RichTextBox() = default;
  virtual std::u16string Text() const = 0;
  virtual void SetText(std::u16string_view text) = 0;
  // The box's own find from the start to the end, no options: the position of
  // the first occurrence, or -1.
  virtual std::int32_t Find(std::u16string_view what) = 0;
  virtual void Select(std::int32_t start, std::int32_t length) = 0;
  virtual void FormatSelection(const RichTextFormat& format) = 0;
  virtual std::u16string SelectionFontName() const = 0;
};

// The format a style names: "b", "i", "u", "center", "fn" (font value),
// "fs" (size value, rounded), "r,g,b" or a colour number; nothing when the
// style or value does not read.
std::optional<RichTextFormat> ParseRichTextStyle(std::u16string_view style, std::u16string_view value);

// With a find text: selects its first occurrence and applies the style (a
// find text that does not occur changes nothing). Without: style "all" selects
// the whole text, "none" removes the selection. Bad styles report "rSxyz".
void FormatRichText(RichTextBox& box, std::u16string_view find_text, std::u16string_view style,
                    std::u16string_view value = {});

// The address of a link the box reported clicked (start 0-based, end
// exclusive), taken from its text as the box marks links; nothing when the
// positions do not fit the text.
std::optional<std::u16string> ExtractRichTextLink(std::u16string_view box_text, std::int32_t link_start,
                                                  std::int32_t link_end);

// Opens the clicked link, only when it is an http:// or https:// address.
void OpenRichTextLink(std::u16string_view box_text, std::int32_t link_start, std::int32_t link_end);

// The font the box picks for the Tamil letter U+0B85; the box is left holding
// that letter in "Arial". assist is a hidden box kept for such questions.
std::u16string GetDefaultTamilFontName(RichTextBox& assist);

}  // namespace kovira
