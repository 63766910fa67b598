// The peers keep model and window in step both ways: model changes reach the window,
// and the user's actions on the window reach the model and its events.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "demo_form.h"
#include "win32/ui/win32_ui.h"

namespace kovira::demo {
namespace {

HWND Hwnd(const Control& c) { return reinterpret_cast<HWND>(c.Handle()); }

class Peers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { win32::InstallWin32Ui(); }
  void SetUp() override { form.Load(); }
  void TearDown() override {
    FormRuntime::Get().SetExiting(true);
    form.Unload();
    FormRuntime::Get().SetExiting(false);
  }
  DemoForm form;
};

TEST_F(Peers, EveryControlHasAWindowAndTheFormIsHiddenUntilShown) {
  ASSERT_NE(form.Handle(), 0u);
  EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(form.Handle())));
  for (Control* c : form.Controls()) {
    if (c->Kind() == ControlKind::MenuItem || c->Kind() == ControlKind::Timer) continue;
    EXPECT_NE(c->Handle(), 0u) << std::string(c->Name().begin(), c->Name().end());
  }
  EXPECT_NE(GetMenu(reinterpret_cast<HWND>(form.Handle())), nullptr);
}

TEST_F(Peers, CaptionCarriesTheVersionSuffix) {
  wchar_t text[256] = {};
  GetWindowTextW(reinterpret_cast<HWND>(form.Handle()), text, 256);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(text)), u"Form Demo" + VersionCaptionSuffix());
}

TEST_F(Peers, CheckBoxFollowsTheModelAndTheUsersClickReachesIt) {
  form.chkTick.SetValue(1);
  EXPECT_EQ(SendMessageW(Hwnd(form.chkTick), BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessageW(Hwnd(form.chkTick), BM_CLICK, 0, 0);
  EXPECT_EQ(form.chkTick.Value(), 0);
  EXPECT_EQ(SendMessageW(Hwnd(form.chkTick), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(form.checkClicks, 2);
}

TEST_F(Peers, OptionButtonsFollowTheGroup) {
  SendMessageW(Hwnd(form.optTwo), BM_CLICK, 0, 0);
  EXPECT_TRUE(form.optTwo.Value());
  EXPECT_EQ(SendMessageW(Hwnd(form.optOne), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(Peers, ListSelectionBothWays) {
  EXPECT_EQ(SendMessageW(Hwnd(form.lstPlain), LB_GETCOUNT, 0, 0), 4);
  form.lstPlain.SelectSilently(2);
  EXPECT_EQ(SendMessageW(Hwnd(form.lstPlain), LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(form.listClicks, 0);
  SendMessageW(Hwnd(form.lstPlain), LB_SETCURSEL, 1, 0);
  SendMessageW(reinterpret_cast<HWND>(form.Handle()), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(Hwnd(form.lstPlain)), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(Hwnd(form.lstPlain)));
  EXPECT_EQ(form.lstPlain.ListIndex(), 1);
  EXPECT_EQ(form.listClicks, 1);
  form.lstPlain.AddItem(u"Bengali");
  EXPECT_EQ(SendMessageW(Hwnd(form.lstPlain), LB_GETCOUNT, 0, 0), 5);
}

std::vector<std::u16string> WindowItems(HWND hwnd, UINT count, UINT textLength, UINT text) {
  std::vector<std::u16string> items;
  const int n = static_cast<int>(SendMessageW(hwnd, count, 0, 0));
  for (int i = 0; i < n; ++i) {
    std::wstring buffer(static_cast<std::size_t>(SendMessageW(hwnd, textLength, i, 0)) + 1, L'\0');
    const auto length = SendMessageW(hwnd, text, i, reinterpret_cast<LPARAM>(buffer.data()));
    items.emplace_back(reinterpret_cast<const char16_t*>(buffer.data()), static_cast<std::size_t>(length));
  }
  return items;
}

std::vector<std::u16string> ModelItems(const ItemListControl& list) {
  std::vector<std::u16string> items;
  for (const auto& item : list.Items()) items.push_back(item.text);
  return items;
}

TEST_F(Peers, ListAndComboWindowsHoldTheModelsItemsAfterEveryKindOfChange) {
  struct Edit {
    const char* what;
    std::function<void(ItemListControl&)> apply;
  };
  const Edit edits[] = {
      {"added at the end", [](ItemListControl& l) { l.AddItem(u"Bengali"); }},
      {"inserted first", [](ItemListControl& l) { l.AddItem(u"Oriya", 0); }},
      {"a middle item changed", [](ItemListControl& l) { l.SetList(2, u"Marathi"); }},
      {"a middle item removed", [](ItemListControl& l) { l.RemoveItem(1); }},
      {"cleared", [](ItemListControl& l) { l.Clear(); }},
      {"filled again",
       [](ItemListControl& l) {
         for (auto t : {u"Tamil", u"Tamil", u"Hindi"}) l.AddItem(t);
       }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    edit.apply(form.lstPlain);
    edit.apply(form.cmbChoice);
    EXPECT_EQ(WindowItems(Hwnd(form.lstPlain), LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT), ModelItems(form.lstPlain));
    EXPECT_EQ(WindowItems(Hwnd(form.cmbChoice), CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT),
              ModelItems(form.cmbChoice));
  }
}

TEST_F(Peers, AFormLoadedWithWindowsOnDemandGetsItsWindowWhenShown) {
  FormRuntime::Get().SetWindowsOnDemand(true);
  auto& holder = TheForm<HolderForm>();
  FormRuntime::Get().SetWindowsOnDemand(false);
  EXPECT_EQ(holder.Peer(), nullptr);
  holder.lstData.AddItem(u"Telugu");  // while there is no window
  holder.Show();
  ASSERT_NE(holder.Peer(), nullptr);
  EXPECT_TRUE(IsWindowVisible(reinterpret_cast<HWND>(holder.Handle())));
  EXPECT_EQ(WindowItems(Hwnd(holder.lstData), LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT),
            (std::vector<std::u16string>{u"Tamil", u"Hindi", u"Sanskrit", u"Telugu"}));
  FormRuntime::Get().SetExiting(true);
  holder.Unload();
  FormRuntime::Get().SetExiting(false);
}

TEST_F(Peers, AHiddenFormSetToMaximizedStaysHiddenUntilShownMaximized) {
  for (const bool windowOnDemand : {false, true}) {
    SCOPED_TRACE(windowOnDemand ? "window made when shown" : "window made at the load");
    FormRuntime::Get().SetWindowsOnDemand(windowOnDemand);
    auto& holder = TheForm<HolderForm>();
    FormRuntime::Get().SetWindowsOnDemand(false);
    holder.SetState(WindowState::Maximized);
    if (holder.Peer()) EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(holder.Handle())));
    holder.Show();
    const HWND hwnd = reinterpret_cast<HWND>(holder.Handle());
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(IsZoomed(hwnd));
    EXPECT_EQ(holder.State(), WindowState::Maximized);
    FormRuntime::Get().SetExiting(true);
    holder.Unload();
    FormRuntime::Get().SetExiting(false);
  }
}

TEST_F(Peers, TypedTextReachesTheModelAndCodeTextReachesTheWindow) {
  SetWindowTextW(Hwnd(form.txtInput), L"typed");
  EXPECT_EQ(form.txtInput.Text(), u"typed");
  form.txtInput.SetText(u"from code");
  wchar_t text[64] = {};
  GetWindowTextW(Hwnd(form.txtInput), text, 64);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(text)), u"from code");
}

// Delete types no character: its key-down reaches the model before the edit deletes,
// with the window's selection; typed characters go to KeyPress and may be swallowed.
TEST_F(Peers, TextBoxKeysReachTheModelBeforeTheEditActs) {
  HWND box = Hwnd(form.txtInput);
  form.txtInput.SetText(u"Arial");
  SendMessageW(box, EM_SETSEL, 2, 5);  // the completion "ial" selected in the window only
  struct Seen {
    int key, shift, selStart, selLength;
    std::u16string text;
  };
  std::vector<Seen> seen;
  form.txtInput.onKeyDown.Connect([&](int key, int shift) {
    seen.push_back({key, shift, form.txtInput.SelStart(), form.txtInput.SelLength(), form.txtInput.Text()});
  });
  std::u16string pressed;
  form.txtInput.onKeyPress.Connect([&](char16_t& key) {
    pressed += key;
    if (key == u'z') key = 0;
  });
  SendMessageW(box, WM_KEYDOWN, VK_DELETE, 0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].key, VK_DELETE);
  EXPECT_EQ(seen[0].shift, 0);
  EXPECT_EQ(seen[0].selStart, 2);
  EXPECT_EQ(seen[0].selLength, 3);
  EXPECT_EQ(seen[0].text, u"Arial");  // not yet deleted
  EXPECT_EQ(form.txtInput.Text(), u"Ar");
  SendMessageW(box, WM_KEYDOWN, VK_BACK, 0);
  SendMessageW(box, WM_CHAR, L'\b', 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].key, VK_BACK);
  EXPECT_EQ(seen[1].text, u"Ar");
  EXPECT_EQ(form.txtInput.Text(), u"A");
  SendMessageW(box, WM_CHAR, L'x', 0);
  SendMessageW(box, WM_CHAR, L'z', 0);  // swallowed by the handler
  EXPECT_EQ(pressed, u"\bxz");
  EXPECT_EQ(form.txtInput.Text(), u"Ax");
  form.txtInput.onKeyDown.Disconnect();
  form.txtInput.onKeyPress.Disconnect();
}

// A held command button: the press and the release reach the model, then the click.
TEST_F(Peers, CommandButtonReportsPressAndReleaseBeforeTheClick) {
  HWND button = Hwnd(form.cmdSave);
  std::vector<std::string> events;
  form.cmdSave.onMouseDown.Connect([&](int b) { events.push_back("down " + std::to_string(b)); });
  form.cmdSave.onMouseUp.Connect([&](int b) { events.push_back("up " + std::to_string(b)); });
  form.cmdSave.onClick.Connect([&] { events.push_back("click"); });
  SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  EXPECT_EQ(events, (std::vector<std::string>{"down 1"}));
  SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(events, (std::vector<std::string>{"down 1", "up 1", "click"}));
  // Losing the mouse while held is a release too, and only one.
  events.clear();
  SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageW(button, WM_CAPTURECHANGED, 0, 0);
  SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0], "down 1");
  EXPECT_EQ(events[1], "up 1");
  EXPECT_EQ(std::count(events.begin(), events.end(), "up 1"), 1);
  form.cmdSave.onMouseDown.Disconnect();
  form.cmdSave.onMouseUp.Disconnect();
  form.cmdSave.onClick.Disconnect();
  ReleaseCapture();
}

TEST_F(Peers, RichTextShowsItsRtf) {
  EXPECT_NE(form.rtbNotes.Text().find(u"in colour"), std::u16string::npos);
  EXPECT_GT(GetWindowTextLengthW(Hwnd(form.rtbNotes)), 10);
}

// The window counts a line break as one position, the model's text as two.
TEST_F(Peers, RichTextCountsLineBreaksAlikeAndHandsTypedCharactersToKeyPress) {
  HWND box = Hwnd(form.rtbNotes);
  form.rtbNotes.SetText(u"ab\r\ncd");
  form.rtbNotes.SetSelStart(4);  // before the c
  CHARRANGE range{};
  SendMessageW(box, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.cpMin, 3);
  std::u16string seen;
  int seenAt = -1;
  form.rtbNotes.onKeyPress.Connect([&](char16_t& key) {
    seen += key;
    seenAt = form.rtbNotes.SelStart();
    if (key == u'z') key = 0;
  });
  SendMessageW(box, WM_CHAR, L'x', 0);
  EXPECT_EQ(seen, u"x");
  EXPECT_EQ(seenAt, 4);
  EXPECT_EQ(form.rtbNotes.Text(), u"ab\r\nxcd");
  EXPECT_EQ(form.rtbNotes.SelStart(), 5);
  SendMessageW(box, WM_CHAR, L'z', 0);  // swallowed by the handler
  EXPECT_EQ(form.rtbNotes.Text(), u"ab\r\nxcd");
  form.rtbNotes.onKeyPress.Disconnect();
}

TEST_F(Peers, ComboTabsAndProgressFollowTheModel) {
  form.cmbChoice.SetListIndex(2);
  EXPECT_EQ(SendMessageW(Hwnd(form.cmbChoice), CB_GETCURSEL, 0, 0), 2);
  form.tabPages.SetSelectedIndex(1);
  EXPECT_EQ(SendMessageW(Hwnd(form.tabPages), TCM_GETCURSEL, 0, 0), 1);
  form.prbWork.SetValue(70);
  EXPECT_EQ(SendMessageW(Hwnd(form.prbWork), PBM_GETPOS, 0, 0), 70);
}

TEST_F(Peers, GridScrollsAHundredThousandRowsAndClicksReachTheModel) {
  form.Show();
  HWND grid = Hwnd(form.flxGrid);
  UpdateWindow(grid);
  EXPECT_EQ(form.flxGrid.Rows(), DemoForm::kGridRows + 1);
  // How fast this goes is the grid benchmark's business; here only that it scrolls.
  for (int i = 0; i < 200; ++i) {
    SendMessageW(grid, WM_VSCROLL, SB_PAGEDOWN, 0);
    UpdateWindow(grid);
  }
  EXPECT_GT(form.flxGrid.TopRow(), 1000);
  SendMessageW(grid, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(form.flxGrid.TopRow(), 1);
  // A click on the first data row, second column.
  const int x = (form.flxGrid.ColWidth(0) + form.flxGrid.ColWidth(1) / 2) / 15;
  const int y = (form.flxGrid.RowHeight(0) + form.flxGrid.RowHeight(1) / 2) / 15;
  SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  EXPECT_EQ(form.gridCellClicks, 1);
  EXPECT_EQ(form.flxGrid.Row(), 1);
  EXPECT_EQ(form.flxGrid.Col(), 1);
  form.Hide();
}

TEST_F(Peers, ADataHolderHidesOnCloseAndTheTimerTicks) {
  auto& holder = TheForm<HolderForm>();
  holder.Show();
  SendMessageW(reinterpret_cast<HWND>(holder.Handle()), WM_CLOSE, 0, 0);
  EXPECT_TRUE(holder.Loaded());
  EXPECT_FALSE(holder.Visible());
  const DWORD start = GetTickCount();
  while (form.timerTicks == 0 && GetTickCount() - start < 5000) win32::PumpMessages();
  EXPECT_GT(form.timerTicks, 0);
  FormRuntime::Get().SetExiting(true);
  holder.Unload();
}

// The face a control's window draws its text in, and whether it has glyphs for text.
struct ShownFace {
  std::wstring face;
  bool draws = false;
};
ShownFace FaceOf(HWND window, const wchar_t* text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  std::vector<WORD> glyphs(wcslen(text));
  GetGlyphIndicesW(dc, text, static_cast<int>(glyphs.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(dc, old);
  DeleteDC(dc);
  return {face, std::none_of(glyphs.begin(), glyphs.end(), [](WORD g) { return g == 0xFFFF; })};
}

int FontHeight(HWND window) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof(font), &font);
  return std::abs(font.lfHeight);
}

TEST_F(Peers, ATamilCaptionIsShownInAFontThatDrawsTamil) {
  const wchar_t tamil[] = L"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD";
  EXPECT_EQ(FaceOf(Hwnd(form.lblTitle), L"Every").face, L"Tahoma");
  form.lblTitle.SetCaption(reinterpret_cast<const char16_t*>(tamil));
  const ShownFace shown = FaceOf(Hwnd(form.lblTitle), tamil);
  EXPECT_TRUE(shown.draws) << std::string(shown.face.begin(), shown.face.end());
  form.lblTitle.SetCaption(u"Every control of the runtime");
  EXPECT_EQ(FaceOf(Hwnd(form.lblTitle), L"Every").face, L"Tahoma");
}

TEST_F(Peers, AMoveOntoAScreenOfTwiceTheDpiDoublesTheControlsAndTheirFonts) {
  HWND window = reinterpret_cast<HWND>(form.Handle());
  RECT before{}, button{};
  GetWindowRect(window, &before);
  GetClientRect(Hwnd(form.cmdSave), &button);
  const int fontHeight = FontHeight(Hwnd(form.cmdSave));
  const int twipsWide = form.cmdSave.Width();
  RECT suggested{before.left, before.top, before.left + 2 * (before.right - before.left),
                 before.top + 2 * (before.bottom - before.top)};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
  RECT after{};
  GetClientRect(Hwnd(form.cmdSave), &after);
  EXPECT_EQ(after.right, 2 * button.right);
  EXPECT_EQ(after.bottom, 2 * button.bottom);
  EXPECT_NEAR(FontHeight(Hwnd(form.cmdSave)), 2 * fontHeight, 1);
  EXPECT_EQ(form.cmdSave.Width(), twipsWide);
  // The form's twips are its window's pixels at the new DPI (the screen may hold the
  // window smaller than suggested).
  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_EQ(form.Width(), MulDiv(outer.right - outer.left, 1440, 192));
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&before));
  GetClientRect(Hwnd(form.cmdSave), &after);
  EXPECT_EQ(after.right, button.right);
}

// As the system does it: a window bigger than its screen's work area is placed and
// sized inside it, and its scroll bars bring every control into view.
TEST_F(Peers, AFormBiggerThanItsScreenFitsInsideAndScrollsToEveryControl) {
  HWND window = reinterpret_cast<HWND>(form.Handle());
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
  const RECT work = monitor.rcWork;
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  const auto twips = [dpi](long pixels) { return MulDiv(static_cast<int>(pixels), 1440, dpi); };
  const long wide = 2 * (work.right - work.left), high = 2 * (work.bottom - work.top);
  form.cmdClose.Move(twips(wide - 200), twips(high - 200), 1200, 405);
  form.Move(twips(work.left + 40), twips(work.top + 40), twips(wide), twips(high));
  form.Show();
  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_GE(outer.left, work.left);
  EXPECT_GE(outer.top, work.top);
  EXPECT_LE(outer.right, work.right);
  EXPECT_LE(outer.bottom, work.bottom);
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_TRUE(style & WS_HSCROLL);
  const auto inClient = [window](HWND control) {
    RECT client{}, r{};
    GetClientRect(window, &client);
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    return r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom;
  };
  EXPECT_FALSE(inClient(Hwnd(form.cmdClose)));
  SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
  SendMessageW(window, WM_HSCROLL, SB_BOTTOM, 0);
  EXPECT_TRUE(inClient(Hwnd(form.cmdClose))) << "the far corner is reached";
  EXPECT_FALSE(inClient(Hwnd(form.cmdSave)));
  SendMessageW(window, WM_VSCROLL, SB_TOP, 0);
  SendMessageW(window, WM_HSCROLL, SB_TOP, 0);
  EXPECT_TRUE(inClient(Hwnd(form.cmdSave)));
  // Back to a size that fits: the scroll bars go and every control is at its place.
  form.cmdClose.Move(1740, 480, 1200, 405);
  form.Move(600, 600, 12600, 9000);
  win32::PumpMessages();
  EXPECT_FALSE(GetWindowLongW(window, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
  EXPECT_TRUE(inClient(Hwnd(form.cmdClose)));
}

TEST_F(Peers, AFrameWhoseBorderIsClearedBecomesAPlainPanel) {
  form.fraMode.SetBorder(false);
  wchar_t cls[64] = {};
  GetClassNameW(Hwnd(form.fraMode), cls, 64);
  EXPECT_EQ(_wcsicmp(cls, L"static"), 0);
  form.fraMode.SetBorder(true);
  GetClassNameW(Hwnd(form.fraMode), cls, 64);
  EXPECT_EQ(_wcsicmp(cls, L"button"), 0);
}

}  // namespace
}  // namespace kovira::demo
