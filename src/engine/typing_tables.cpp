/*
 * Holds the characters of the typing keys and uses them for lookup and for a check of the system
 * code page. The check asks ansi_code for the code of each character of the direct-typing keys and
 * prepares a table record under it, stopping at the first code that is not one byte.
 * InitAsciiInputs shows what the check asks for and returns the table whatever the outcome.
 */
#include "engine/typing_tables.h"

#include <string>

#include "shared/error_report.h"
#include "shared/msgbox.h"
#include "shared/site.h"
#include "shared/utf.h"

namespace kovira {
namespace {

struct KeyChars {
  int vk;
  std::u16string_view chars;
};

// BuildAsciiInputs judges the last code it meets, so the row of key 223, ending in U+00AC, must
// stay last.
constexpr KeyChars kKeyChars[] = {
    {32, u"  "},  {48, u"0)"},   {49, u"1!"},  {50, u"2@"},   {51, u"3#"},       {52, u"4$"},
    {53, u"5%"},  {54, u"6^"},   {55, u"7&"},  {56, u"8*"},   {57, u"9("},       {186, u";:"},
    {187, u"=+"}, {188, u",<"},  {189, u"-_"}, {190, u".>"},  {191, u"/?"},      {192, u"`~"},
    {219, u"[{"}, {220, u"\\|"}, {221, u"]}"}, {222, u"'\""}, {223, u"`\u00AC"},
};

bool IsDirectTypingKey(int vk) {
  return (vk >= 48 && vk <= 57) || (vk >= 186 && vk <= 192) || (vk >= 219 && vk <= 223);
}

void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::u16string::npos) {
    text.replace(at, from.size(), to);
    // Stepping past the inserted text keeps the IMPORTANT inside VERY IMPORTANT from being found
    // again, which would never end.
    at += to.size();
  }
}

}  // namespace

std::u16string_view VkCharTable(int vk) {
  for (const KeyChars& key : kKeyChars) {
    if (key.vk == vk) return key.chars;
  }
  return {};
}

// The range test guards the index: 107 gives index 11, the plus sign, while 95 and 112 give 0.
int NumpadCharTable(int vk) { return (vk >= 96 && vk <= 111) ? kNumpadCharTable[vk - 96] : 0; }

AsciiInputsCheck BuildAsciiInputs(const AnsiCodeOf& ansi_code) {
  AsciiInputsCheck check;
  check.table.Prepare(' ');
  int last_code = 0;
  for (const KeyChars& key : kKeyChars) {
    if (!IsDirectTypingKey(key.vk)) continue;
    for (char16_t ch : key.chars) {
      const int code = ansi_code(ch);
      if (code < 0 || code > 255) {
        check.warn = true;
        check.very_important = true;
        check.failed_vk = key.vk;
        check.failed_code = code;
        // The table goes back with only the records prepared before this character.
        return check;
      }
      check.table.Prepare(code);
      last_code = code;
    }
  }
  // last_code now belongs to U+00AC; in Windows-1252 that is 172, which raises no warning.
  if (last_code < 32 || last_code > 223) check.warn = true;
  return check;
}

std::u16string CodePageWarningText(bool very_important) {
  std::u16string text = u"IMPORTANT: \r\n";
  text +=
      u"Kovira+ has detected that possibly one of the settings in your Windows 'Language settings' scheme needs to be "
      u"necessarily UNTICKED, for all the modules of Kovira+ to function smoothly.\r\n";
  text +=
      u"So, if in case you indeed find that one or more modules of Kovira+ are not functioning smoothly, then please "
      u"visit ";
  text += MakerPageUrl(u"windows-language-setting.php");
  text += u", read 'ALL' the information therein 'attentively' and act accordingly.\r\n";
  text += u"\r\n";
  text += u"For any help/support needed in this regard, at any time, please visit ";
  text += MakerPageUrl(u"contacts");
  text += u". Thanks.";
  if (very_important) ReplaceAll(text, u"IMPORTANT", u"VERY IMPORTANT");
  return text;
}

AsciiInputTable InitAsciiInputs(const AnsiCodeOf& ansi_code) {
  const AsciiInputsCheck check = BuildAsciiInputs(ansi_code);
  if (check.very_important) {
    ErrorInfo info;
    info.number = 5;
    info.source = u"InitAsciiInputs";
    info.description = u"A character of the typing keys does not fit one byte of the system's code page.";
    ShowErrorReport(AsciiToUtf16("WMGis " + std::to_string(check.failed_vk) + " " + std::to_string(check.failed_code)),
                    info);
  }
  if (check.warn) UniMsgBox(CodePageWarningText(check.very_important), kMsgOk);
  return check.table;
}

}  // namespace kovira
