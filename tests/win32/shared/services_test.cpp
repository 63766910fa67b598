// The Win32 message box, shell, resource, font and clipboard services.
#include <windows.h>

#include <gtest/gtest.h>

#include "shared/error_report.h"
#include "shared/fonts.h"
#include "shared/msgbox.h"
#include "shared/resource_text.h"
#include "shared/shell.h"
#include "shared/testing/fake_msgbox.h"
#include "win32/shared/services.h"

namespace kovira::win32 {
namespace {

// The table is a resource of the test program itself, so a build without it skips here, and the
// skip returns before anything is loaded.
TEST(Win32Resources, LoadsTheScrambledTestTable) {
#ifndef KOVIRA_HAVE_TEST_TABLE
  GTEST_SKIP() << "built without the table scrambler (KOVIRA_HOST_BIN)";
#endif
  Win32Resources resources(GetModuleHandleW(nullptr));
  ScopedService<ResourceSource> use(resources);
  kovira::testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> use_boxes(boxes);
  const auto table = LoadScrambledResourceText(105, u"MIRLAN");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->substr(0, 5), u"\u0B85 a\r\n");
  EXPECT_NE(table->find(u"\u0B95\u0BCD\u0BB7 ksha\r\n"), std::u16string::npos);
  // The last eight units are the emoji's surrogate pair, a space and five letters.
  EXPECT_EQ(table->substr(table->size() - 8), u"\U0001F600 smile");
  EXPECT_EQ(LoadScrambledResourceText(104, u"MIRLAN"), std::nullopt);
  // Resource 104 gives no text and one report. The count of one also shows that loading 105
  // reported nothing.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"'GI1'"), std::u16string::npos);
}

TEST(Win32Fonts, UnknownNameIsNotValid) {
  Win32Fonts fonts;
  ScopedService<FontService> use(fonts);
  EXPECT_FALSE(IsValidFontName(u"No Such Font Kovira"));
  // This name has 43 characters, while the face name in a LOGFONTW holds at most 31 and a closing
  // null.
  EXPECT_FALSE(IsValidFontName(u"A name far longer than any face name can be"));
}

// Returning 1 asks for the next font and 0 ends the enumeration. Names that start with @ are the
// variants for vertical text and are passed over. The found parameter must point to a
// std::u16string, which stays empty if no face fits.
int CALLBACK RememberFirstFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM found) {
  auto* name = reinterpret_cast<std::u16string*>(found);
  if (font->lfFaceName[0] == L'@') return 1;
  *name = FromWide(font->lfFaceName);
  return 0;
}

TEST(Win32Fonts, InstalledNameInOtherCaseIsValid) {
  HDC dc = GetDC(nullptr);
  if (!dc) GTEST_SKIP() << "no screen device context";
  LOGFONTW any{};
  any.lfCharSet = DEFAULT_CHARSET;
  std::u16string face;
  EnumFontFamiliesExW(dc, &any, RememberFirstFace, reinterpret_cast<LPARAM>(&face), 0);
  ReleaseDC(nullptr, dc);
  if (face.empty()) GTEST_SKIP() << "no fonts installed";
  Win32Fonts fonts;
  ScopedService<FontService> use(fonts);
  std::u16string upper = face;
  // Only a to z change, by 32 (97 becomes 65). Other letters stay, so a face name without any of
  // these is simply tested twice.
  for (auto& c : upper) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  EXPECT_TRUE(IsValidFontName(face)) << std::string(face.begin(), face.end());
  EXPECT_TRUE(IsValidFontName(upper));
}

TEST(Win32Shell, StartupFolderEndsWithBackslash) {
  Win32Shell shell;
  ScopedService<ShellService> use(shell);
  const std::u16string startup = GetSpecialFolder(kCsidlStartup);
  if (startup.empty()) GTEST_SKIP() << "no Startup folder in this prefix";
  EXPECT_EQ(startup.back(), u'\\');
}

TEST(Win32Services, ExecutableFolderHoldsTheTestProgram) {
  const std::u16string folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  // Unlike the Startup folder above, this path comes without a closing backslash, so callers add
  // one before a file name.
  EXPECT_NE(folder.back(), u'\\');
  EXPECT_NE(GetFileAttributesW(Wide(folder).c_str()), INVALID_FILE_ATTRIBUTES);
}

// Reads the message box that is up, then presses its OK button.
struct SeenBox {
  std::u16string title;
  std::u16string text;
};
// The window callback fills this, and the timer callback and the test read it. All of them run on
// the test's thread, so it needs no lock.
SeenBox g_seen;

BOOL CALLBACK CloseMessageBox(HWND window, LPARAM) {
  wchar_t class_name[16] = {};
  GetClassNameW(window, class_name, 16);
  // #32770 is the window class of system dialogs, message boxes among them. TRUE goes on to the
  // next window, FALSE stops.
  if (std::wstring(class_name) != L"#32770") return TRUE;
  wchar_t buffer[4096] = {};
  GetWindowTextW(window, buffer, 4096);
  g_seen.title = FromWide(buffer);
  GetDlgItemTextW(window, 0xFFFF, buffer, 4096);
  g_seen.text = FromWide(buffer);
  // Posted rather than sent, so the box closes only after this callback has returned.
  PostMessageW(window, WM_COMMAND, IDOK, 0);
  return FALSE;
}

// UniMsgBox holds up the test until the box closes, but the box's own message loop runs timers, so
// this is called on the same thread every 100 ms until a box has been read.
void CALLBACK CloseMessageBoxSoon(HWND, UINT, UINT_PTR timer, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), CloseMessageBox, 0);
  if (!g_seen.title.empty()) KillTimer(nullptr, timer);
}

TEST(Win32Clipboard, TakesUnicodeText) {
  Win32Clipboard clipboard;
  const std::u16string text = u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD A";
  ASSERT_TRUE(clipboard.SetText(text));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(data, nullptr);
  const auto* chars = static_cast<const char16_t*>(GlobalLock(data));
  // Copied while the memory is locked. The handle stays the clipboard's property, so it is
  // unlocked but not freed.
  const std::u16string got(chars);
  GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ(got, text);
}

TEST(Win32MessageBox, ShowsTheErrorReportUnderTheApplicationTitle) {
  Win32MessageBox boxes;
  ScopedService<MessageBoxService> use(boxes);
  // The timer takes a title that is not empty as a sign that the box was found, so old contents
  // have to go first.
  g_seen = {};
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, CloseMessageBoxSoon);
  const int pressed = UniMsgBox(u"Probe \u0B85", kMsgOk | kMsgIconInformation);
  // Ends the timer when no box ever came up. If the callback has already ended it, this call just
  // fails.
  KillTimer(nullptr, timer);
  if (pressed <= 0) GTEST_SKIP() << "no display for message boxes";
  EXPECT_EQ(pressed, kIdOk);
  EXPECT_EQ(g_seen.title, u"Kovira++");
  EXPECT_EQ(g_seen.text, u"Probe \u0B85");
}

}  // namespace
}  // namespace kovira::win32
