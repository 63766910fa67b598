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
#include "win32/ui/picture_view.h"
#include "win32/ui/win32_internal.h"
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

std::u16string MenuText(HMENU menu, UINT position) {
  wchar_t text[128] = {};
  GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
  return std::u16string(reinterpret_cast<char16_t*>(text));
}

// A caption or a tick changes the item in its menu: a new menu bar would close the
// menu the user has open (the main window's version item changes every few seconds).
TEST_F(Peers, ACaptionOrTickChangesTheItemInTheMenuItIsIn) {
  const HWND window = reinterpret_cast<HWND>(form.Handle());
  const HMENU bar = GetMenu(window);
  ASSERT_NE(bar, nullptr);
  form.mnuFile.SetCaption(u"Fi&le");
  form.mniFlag.SetChecked(true);
  form.mniExit.SetCaption(u"Quit");
  ASSERT_EQ(GetMenu(window), bar);
  EXPECT_EQ(MenuText(bar, 0), u"Fi&le");
  EXPECT_TRUE(GetMenuState(GetSubMenu(bar, 1), 0, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_EQ(MenuText(GetSubMenu(bar, 0), 2), u"Quit");
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetMenuItemID(GetSubMenu(bar, 1), 0), 0), 0);
  EXPECT_FALSE(form.mniFlag.Checked()) << "the item's command still reaches its model";
}

// An item that turns into a separator changes the menu's shape: the menu is made anew.
TEST_F(Peers, AnItemThatBecomesASeparatorGivesANewMenu) {
  const HWND window = reinterpret_cast<HWND>(form.Handle());
  form.mniSave.SetCaption(u"-");
  const HMENU file = GetSubMenu(GetMenu(window), 0);
  EXPECT_TRUE(GetMenuState(file, 0, MF_BYPOSITION) & MF_SEPARATOR);
  form.mniSave.SetCaption(u"Save State");
  EXPECT_EQ(MenuText(GetSubMenu(GetMenu(window), 0), 0), u"Save State");
}

// Counts the frame recalculations (WM_NCCALCSIZE) of one window of this thread: each
// drawing of a menu bar frames its window anew.
class FrameCounter {
 public:
  explicit FrameCounter(HWND window) : window_(window) {
    counter_ = this;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &FrameCounter::Hook, nullptr, GetCurrentThreadId());
  }
  ~FrameCounter() {
    if (hook_) UnhookWindowsHookEx(hook_);
    counter_ = nullptr;
  }
  FrameCounter(const FrameCounter&) = delete;
  FrameCounter& operator=(const FrameCounter&) = delete;
  int frames = 0;

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && counter_ && message->hwnd == counter_->window_ && message->message == WM_NCCALCSIZE) {
      ++counter_->frames;
    }
    return CallNextHookEx(nullptr, code, wp, lp);
  }
  static inline FrameCounter* counter_ = nullptr;
  HWND window_;
  HHOOK hook_ = nullptr;
};

// Changes to the menu bar within one handler (an item disabled and enabled again, a
// caption) are on the items at once, and the bar is drawn once, after the handler.
TEST_F(Peers, ChangesToTheMenuBarInOneHandlerDrawTheBarOnceAfterIt) {
  const HWND window = reinterpret_cast<HWND>(form.Handle());
  const HMENU bar = GetMenu(window);
  ASSERT_NE(bar, nullptr);
  win32::PumpMessages();
  FrameCounter counter(window);
  form.mnuOptions.SetEnabled(false);
  EXPECT_TRUE(GetMenuState(bar, 1, MF_BYPOSITION) & MF_GRAYED);
  form.mnuOptions.SetEnabled(true);
  form.mnuFile.SetCaption(u"Fi&le");
  EXPECT_FALSE(GetMenuState(bar, 1, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_EQ(MenuText(bar, 0), u"Fi&le");
  EXPECT_EQ(counter.frames, 0);
  win32::PumpMessages();
  EXPECT_EQ(counter.frames, 1);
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

// A click on an item's box ticks it; the second click of a double click, which
// comes as a double click, unticks it again; a click on the text leaves it.
TEST_F(Peers, CheckListBoxesToggleOnEveryClickOnTheBox) {
  const HWND list = Hwnd(form.lstChecks);
  RECT item{};
  ASSERT_NE(SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)), LB_ERR);
  const LPARAM onTheBox = MAKELPARAM(item.left + 4, (item.top + item.bottom) / 2);
  const LPARAM onTheText = MAKELPARAM(item.right - 4, (item.top + item.bottom) / 2);
  ASSERT_FALSE(form.lstChecks.Checked(1));
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, onTheBox);
  SendMessageW(list, WM_LBUTTONUP, 0, onTheBox);
  EXPECT_TRUE(form.lstChecks.Checked(1));
  SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, onTheBox);
  SendMessageW(list, WM_LBUTTONUP, 0, onTheBox);
  EXPECT_FALSE(form.lstChecks.Checked(1)) << "the second click of a double click";
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, onTheText);
  SendMessageW(list, WM_LBUTTONUP, 0, onTheText);
  EXPECT_FALSE(form.lstChecks.Checked(1));
}

// A tick whose handler shows a box: the button goes up while the box waits, and its
// loop hands the button-up to the list. The list has taken its click by then, so it
// lets go of the mouse, and the next click elsewhere in the window reaches its control.
TEST_F(Peers, ACheckListWhoseTickShowsABoxLetsGoOfTheMouse) {
  const HWND list = Hwnd(form.lstChecks);
  RECT item{};
  ASSERT_NE(SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)), LB_ERR);
  const LPARAM onTheBox = MAKELPARAM(item.left + 4, (item.top + item.bottom) / 2);
  int ticks = 0;
  form.lstChecks.onItemCheck.Connect([&](int) {
    ++ticks;
    SendMessageW(list, WM_LBUTTONUP, 0, onTheBox);  // what the box's loop hands on
  });
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, onTheBox);
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(form.lstChecks.Checked(1));
  EXPECT_NE(GetCapture(), list) << "the list holds the mouse for a button-up that has come and gone";
  ReleaseCapture();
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
    if (holder.Peer()) {
      EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(holder.Handle())));
    }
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

// Enter in a box whose model listens for keys reaches the model through the loop's
// dialog keys, which take it from a box that does not (a type-ahead box chooses with it).
TEST_F(Peers, EnterReachesATextBoxThatListensForKeysThroughTheMessageLoop) {
  HWND box = Hwnd(form.txtInput);
  MSG enter{box, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
  EXPECT_FALSE(SendMessageW(box, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTMESSAGE);
  std::vector<int> keys;
  form.txtInput.onKeyDown.Connect([&](int key, int) { keys.push_back(key); });
  std::u16string pressed;
  form.txtInput.onKeyPress.Connect([&](char16_t& key) {
    pressed += key;
    key = 0;
  });
  PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
  win32::PumpMessages();
  EXPECT_EQ(keys, std::vector<int>{VK_RETURN});
  EXPECT_EQ(pressed, u"\r");  // the key's character, translated by the loop
  form.txtInput.onKeyDown.Disconnect();
  form.txtInput.onKeyPress.Disconnect();
}

// A dialog with a "Cancel" button beside its "OK".
class AskingForm : public Form {
 public:
  AskingForm() : Form(u"frmAsk", u"Asking") {
    SetBorderStyle(FormBorder::FixedDialog);
    Move(0, 0, 3200, 1400);
    cmdOk.Move(120, 120, 1200, 405);
    cmdCancel.Move(1440, 120, 1200, 405);
  }
  CommandButton cmdOk{*this, u"cmdOk", u"OK"};
  CommandButton cmdCancel{*this, u"cmdCancel", u"Cancel"};
};

// Escape, wherever the focus is in the window, presses its "Cancel" button through the
// message loop's dialog keys, as in a dialog of the system; in a window without one
// it presses nothing.
TEST_F(Peers, EscapePressesTheWindowsCancelButtonThroughTheMessageLoop) {
  AskingForm asking;
  asking.Show();
  std::vector<std::string> pressed;
  asking.cmdOk.onClick.Connect([&] { pressed.push_back("OK"); });
  asking.cmdCancel.onClick.Connect([&] { pressed.push_back("Cancel"); });
  for (HWND focus : {Hwnd(asking.cmdOk), Hwnd(asking.cmdCancel)}) {
    SetFocus(focus);
    PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 1);
    win32::PumpMessages();
  }
  EXPECT_EQ(pressed, (std::vector<std::string>{"Cancel", "Cancel"}));
  asking.cmdCancel.SetEnabled(false);
  PostMessageW(Hwnd(asking.cmdOk), WM_KEYDOWN, VK_ESCAPE, 1);
  win32::PumpMessages();
  EXPECT_EQ(pressed.size(), 2u) << "a disabled Cancel button was pressed";

  form.Show();
  bool closed = false;
  form.cmdClose.onClick.Connect([&] { closed = true; });
  PostMessageW(Hwnd(form.cmdClose), WM_KEYDOWN, VK_ESCAPE, 1);
  win32::PumpMessages();
  EXPECT_FALSE(closed) << "Escape pressed a button that is no Cancel button";
  form.cmdClose.onClick.Disconnect();
  FormRuntime::Get().SetExiting(true);
  asking.Unload();
  FormRuntime::Get().SetExiting(false);
}

// Minimised by the user or the system, the form knows it, keeps its size for the
// restore, and its normal state set from code restores the window.
TEST_F(Peers, AWindowMinimisedOutsideTheModelIsMinimisedInItAndRestoredFromIt) {
  form.Show();
  const HWND hwnd = reinterpret_cast<HWND>(form.Handle());
  const int width = form.Width(), height = form.Height();
  ShowWindow(hwnd, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(hwnd));
  EXPECT_EQ(form.State(), WindowState::Minimized);
  EXPECT_EQ(form.Width(), width);
  EXPECT_EQ(form.Height(), height);
  form.SetState(WindowState::Normal);
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(form.State(), WindowState::Normal);
  EXPECT_EQ(form.Width(), width);
  EXPECT_EQ(form.Height(), height);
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

// The alignment given to the selection reaches the paragraphs it touches, and the
// formats of characters given after it leave it as it is.
TEST_F(Peers, RichTextCentresTheSelectedParagraphs) {
  HWND box = Hwnd(form.rtbNotes);
  const std::u16string text = u"Present hotkey\r\nCtrl+Alt+K";
  form.rtbNotes.SetText(text);
  form.rtbNotes.SetSelStart(0);
  form.rtbNotes.SetSelLength(static_cast<int>(text.size()));
  form.rtbNotes.SetSelAlignment(TextAlign::Center);
  form.rtbNotes.SetSelStart(16);
  form.rtbNotes.SetSelLength(10);
  CharFormat bold;
  bold.bold = true;
  form.rtbNotes.ApplySelFormat(bold);
  form.rtbNotes.SetSelLength(0);
  auto alignmentAt = [&](LONG position) {
    CHARRANGE at{position, position};
    SendMessageW(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&at));
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof(pf);
    SendMessageW(box, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
    return pf.wAlignment;
  };
  EXPECT_EQ(alignmentAt(2), PFA_CENTER);
  EXPECT_EQ(alignmentAt(20), PFA_CENTER);
  CHARRANGE key{15, 16};  // the "C": the window counts the line break as one
  SendMessageW(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&key));
  CHARFORMAT2W cf{};
  cf.cbSize = sizeof(cf);
  SendMessageW(box, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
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

// A grid not on screen keeps its scroll bars' ranges (it draws them once shown).
TEST_F(Peers, AGridNotOnScreenKeepsItsScrollRangeAndShowsItOnceShown) {
  const HWND grid = Hwnd(form.flxGrid);
  ASSERT_FALSE(IsWindowVisible(grid));
  const auto range = [grid] {
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE};
    GetScrollInfo(grid, SB_VERT, &info);
    return info.nMax - info.nMin + 1;
  };
  const int before = range();
  EXPECT_GT(before, 1);
  form.flxGrid.SetRows(form.flxGrid.Rows() + 500);
  EXPECT_EQ(range(), before + 500);
  form.Show();
  UpdateWindow(grid);
  EXPECT_TRUE(GetWindowLongW(grid, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(range(), before + 500);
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

TEST_F(Peers, ACaptionMixingTamilAndLatinLettersIsShownInAFontThatDrawsBoth) {
  const wchar_t mixed[] = L"ee=\u0B88, oo=\u0B8A, na=\u0BA8, etc.";
  form.lblTitle.SetCaption(reinterpret_cast<const char16_t*>(mixed));
  const ShownFace shown = FaceOf(Hwnd(form.lblTitle), mixed);
  EXPECT_TRUE(shown.draws) << std::string(shown.face.begin(), shown.face.end());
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

// ---------------------------------------------------------------- pictures

win32::PictureView ViewOf(const Control& picture) {
  static const UINT message = RegisterWindowMessageW(win32::kPictureViewMessage);
  win32::PictureView view{};
  EXPECT_EQ(SendMessageW(Hwnd(picture), message, 0, reinterpret_cast<LPARAM>(&view)), 1);
  return view;
}

// Pumps messages until done() or five seconds have passed.
template <typename Done>
bool PumpUntil(Done done) {
  const DWORD start = GetTickCount();
  while (!done() && GetTickCount() - start < 5000) {
    win32::PumpMessages();
    Sleep(10);
  }
  return done();
}

TEST_F(Peers, APictureShowsItsArtworkForTheScreenPixelForPixelCentred) {
  const win32::PictureView logo = ViewOf(form.picLogo);
  const int dpi = win32::SystemDpi();
  EXPECT_EQ(std::wstring(logo.resource), L"KVLOGOANIM1");
  EXPECT_EQ(logo.madeForDpi, dpi == 96 || dpi == 144 || dpi == 192 ? dpi : logo.madeForDpi);
  EXPECT_EQ(logo.source.cx, MulDiv(104, dpi, 96));
  EXPECT_EQ(logo.source.cy, MulDiv(38, dpi, 96));
  EXPECT_FALSE(logo.stretched);
  RECT client{};
  GetClientRect(Hwnd(form.picLogo), &client);
  EXPECT_EQ(logo.image.left, (client.right - logo.source.cx) / 2);
  EXPECT_EQ(logo.image.right - logo.image.left, logo.source.cx);
  wchar_t cls[64] = {};
  GetClassNameW(Hwnd(form.picLogo), cls, 64);
  EXPECT_STREQ(cls, L"KoviraPicture");
}

TEST_F(Peers, AStretchedPictureFillsItsWindowFromTheNearestLargerArtwork) {
  const int dpi = win32::SystemDpi();
  win32::PictureView help = ViewOf(form.picHelp);
  RECT client{};
  GetClientRect(Hwnd(form.picHelp), &client);
  EXPECT_TRUE(help.stretched);
  EXPECT_EQ(help.image.right, client.right);
  EXPECT_EQ(help.image.bottom, client.bottom);
  if (dpi == 96) {
    // 72 x 72 pixels: the artwork drawn for 144 dpi, as it is.
    EXPECT_EQ(help.madeForDpi, 144);
    EXPECT_FALSE(help.resampled);
  }
  form.picHelp.Move(4800, 4140, 1000, 1000);
  help = ViewOf(form.picHelp);
  EXPECT_TRUE(help.resampled);
  EXPECT_EQ(help.source.cx, win32::ToPixels(5800, dpi) - win32::ToPixels(4800, dpi));
}

TEST_F(Peers, AnIconOfTheProgramIsAPictureToo) {
  const win32::PictureView icon = ViewOf(form.picIcon);
  EXPECT_EQ(icon.madeForDpi, win32::SystemDpi());
  EXPECT_EQ(icon.source.cx, MulDiv(32, win32::SystemDpi(), 96));
  form.picIcon.SetImage(u"NOSUCHPICTURE");
  EXPECT_EQ(ViewOf(form.picIcon).madeForDpi, 0) << "a missing picture shows nothing";
}

// The artwork's transparent corners show the form's face; its badge does not.
TEST_F(Peers, ThePictureIsDrawnOverWhatLiesUnderIt) {
  form.Show();
  HWND picture = Hwnd(form.picLogo);
  RedrawWindow(picture, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const win32::PictureView logo = ViewOf(form.picLogo);
  HDC dc = GetDC(picture);
  const COLORREF corner = GetPixel(dc, logo.image.left, logo.image.top);
  const COLORREF badge = GetPixel(dc, logo.image.left + logo.source.cx / 2, logo.image.top + 2 * logo.source.cy / 3);
  ReleaseDC(picture, dc);
  EXPECT_EQ(corner, GetSysColor(COLOR_BTNFACE));
  EXPECT_NE(badge, GetSysColor(COLOR_BTNFACE));
}

TEST_F(Peers, TheAnimationStepsOnlyWhileThePictureIsShown) {
  Sleep(300);
  win32::PumpMessages();
  EXPECT_EQ(ViewOf(form.picLogo).framesStepped, 0) << "the form is hidden";
  form.Show();
  EXPECT_TRUE(PumpUntil([&] { return ViewOf(form.picLogo).framesStepped >= 3; }));
  form.picLogo.SetVisible(false);
  win32::PumpMessages();
  const int stopped = ViewOf(form.picLogo).framesStepped;
  Sleep(400);
  win32::PumpMessages();
  EXPECT_EQ(ViewOf(form.picLogo).framesStepped, stopped);
  form.picLogo.SetVisible(true);
  EXPECT_TRUE(PumpUntil([&] { return ViewOf(form.picLogo).framesStepped > stopped; }));
  form.Hide();
  win32::PumpMessages();
  const int hidden = ViewOf(form.picLogo).framesStepped;
  Sleep(400);
  win32::PumpMessages();
  EXPECT_EQ(ViewOf(form.picLogo).framesStepped, hidden);
}

// A clickable picture is a tab stop; the mouse and Enter click it, and it says where
// the mouse went in twips.
TEST_F(Peers, AClickablePictureTakesTheMouseAndTheKeyboard) {
  form.Show();  // its click handler is connected by its load handler, after its window was made
  HWND logo = Hwnd(form.picLogo);
  EXPECT_TRUE(GetWindowLongW(logo, GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(GetWindowLongW(Hwnd(form.picHelp), GWL_STYLE) & WS_TABSTOP);
  std::vector<int> down;
  form.picLogo.onMouseDown.Connect([&](int button, int, int x, int y) { down = {button, x, y}; });
  SendMessageW(logo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 4));
  SendMessageW(logo, WM_LBUTTONUP, 0, MAKELPARAM(10, 4));
  EXPECT_EQ(form.pictureClicks, 1);
  const int dpi = win32::WindowDpi(GetAncestor(logo, GA_ROOT));
  EXPECT_EQ(down, (std::vector<int>{1, win32::ToTwips(10, dpi), win32::ToTwips(4, dpi)}));
  // Let go outside the picture: no click.
  SendMessageW(logo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 4));
  SendMessageW(logo, WM_LBUTTONUP, 0, MAKELPARAM(-50, 4));
  EXPECT_EQ(form.pictureClicks, 1);
  SendMessageW(logo, WM_KEYDOWN, VK_RETURN, 1);
  SendMessageW(logo, WM_KEYDOWN, VK_RETURN, 1 | (1 << 30));  // held down: no second click
  SendMessageW(logo, WM_KEYDOWN, VK_SPACE, 1);
  EXPECT_EQ(form.pictureClicks, 3);
  MSG enter{logo, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
  EXPECT_EQ(SendMessageW(logo, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)), DLGC_WANTMESSAGE);
}

// The drop-down cells of column 2 (rows 1 to 9, items 1 to 9): a single click on the cue
// opens the list, a pick from it ends the edit at once, and a list closed without a pick
// leaves the cell as it was. F4 and Alt+Down open it from the keyboard.
TEST_F(Peers, AClickOnADropDownCueOpensTheListAndAPickEndsTheEdit) {
  form.Show();
  Grid& g = form.flxGrid;
  const HWND grid = Hwnd(g);
  UpdateWindow(grid);
  const int gridEditsBefore = form.gridEdits;
  const auto editor = [grid] { return FindWindowExW(grid, nullptr, L"ComboBox", nullptr); };
  const auto listOf = [](HWND combo) {
    COMBOBOXINFO info{sizeof(info)};
    return GetComboBoxInfo(combo, &info) ? info.hwndList : nullptr;
  };
  const auto click = [](HWND w, int x, int y) {
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  };
  // The cue sits at the right end of the cell.
  const int cueX = (g.ColWidth(0) + g.ColWidth(1) + g.ColWidth(2)) / 15 - 6;
  const int rowY = (g.RowHeight(0) + g.RowHeight(1) / 2) / 15;
  const int textX = (g.ColWidth(0) + g.ColWidth(1) + 60) / 15;

  click(grid, textX, rowY);  // beside the cue: the cell is chosen, no list
  EXPECT_EQ(editor(), nullptr);
  EXPECT_FALSE(g.Editing());

  click(grid, cueX, rowY);
  HWND combo = editor();
  ASSERT_NE(combo, nullptr) << "a click on the cue opens no list";
  EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_TRUE(g.Editing());
  // Pick the fifth item with the mouse, as a user does.
  HWND list = listOf(combo);
  ASSERT_NE(list, nullptr);
  RECT item{};
  ASSERT_NE(SendMessageW(list, LB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&item)), LB_ERR);
  click(list, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
  EXPECT_TRUE(PumpUntil([&] { return !g.Editing(); })) << "the pick did not end the edit";
  EXPECT_EQ(g.TextMatrix(1, 2), u"5");
  EXPECT_EQ(form.gridEdits, gridEditsBefore + 1);
  EXPECT_FALSE(IsWindow(combo));

  // F4 opens the current cell's list; a click outside the list closes it without a pick,
  // though the pointer passed over another item.
  g.Select(1, 2, 1, 2);
  SendMessageW(grid, WM_KEYDOWN, VK_F4, 1);
  combo = editor();
  ASSERT_NE(combo, nullptr) << "F4 opens no list";
  list = listOf(combo);
  ASSERT_NE(SendMessageW(list, LB_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&item)), LB_ERR);
  SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2));
  RECT listRect{};
  GetClientRect(list, &listRect);
  click(list, listRect.right + 40, listRect.bottom + 40);
  EXPECT_TRUE(PumpUntil([&] { return !g.Editing(); })) << "the list closed without a pick left the edit open";
  EXPECT_EQ(g.TextMatrix(1, 2), u"5");
  EXPECT_EQ(form.gridEdits, gridEditsBefore + 1);

  // Alt+Down opens it too (the key's context bit tells Alt); Escape cancels.
  SendMessageW(grid, WM_SYSKEYDOWN, VK_DOWN, 1 | (1 << 29));
  combo = editor();
  ASSERT_NE(combo, nullptr) << "Alt+Down opens no list";
  SendMessageW(combo, WM_KEYDOWN, VK_DOWN, 1);
  SendMessageW(combo, WM_KEYDOWN, VK_ESCAPE, 1);
  win32::PumpMessages();
  EXPECT_FALSE(g.Editing());
  EXPECT_EQ(g.TextMatrix(1, 2), u"5");
  EXPECT_EQ(form.gridEdits, gridEditsBefore + 1);

  // A cell without the cue opens nothing on F4.
  g.Select(1, 1, 1, 1);
  SendMessageW(grid, WM_KEYDOWN, VK_F4, 1);
  EXPECT_EQ(editor(), nullptr);
  form.Hide();
}

}  // namespace
}  // namespace kovira::demo
