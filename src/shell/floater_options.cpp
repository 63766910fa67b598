// The floater's options list, its layout and its settings file.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "shared/data_folders.h"
#include "shared/file_system.h"
#include "shared/marker_file.h"
#include "shared/msgbox.h"
#include "shell/floater.h"
#include "shell/lfk_switching.h"
#include "shell/main_settings.h"
#include "shell/main_window.h"
#include "ui/grid_utilities.h"
#include "ui/quietly.h"
#include "ui/services.h"
#include "ui/window_utilities.h"

namespace kovira::shell {

namespace {
const char16_t* const kOptionTexts[] = {u"Follow the Typing",      u"Always on Top",           u"Hide the Hotkeys Info",
                                        u"Hide Languages",         u"Hide Font Encodings",     u"Hide Keyboards Info",
                                        u"Hook the Typing Window", u"AutoFocus Typing Window", u"Start with Kovira++"};

constexpr std::u16string_view kHookText = LfkFloater::kHookOptionText;
constexpr std::u16string_view kHookNeedsFocusedMode =
    u"This option is to be used only when you have chosen 'Enable typing in that application alone' in "
    u"Kovira++'s opening screen.";
constexpr std::u16string_view kNoWindowToHook = u"Unable to find any suitable window to hook";
constexpr std::u16string_view kHookedNote =
    u"Window having the following title has been hooked for your further focused typing: ";
constexpr std::u16string_view kUnhookedNote =
    u"The window in which you were doing focused typing earlier has been unhooked, via the window having the "
    u"following title:";

// The note is brought to the front and stays above every window until answered.
constexpr std::uint32_t kMsgSystemModal = 0x1000;
constexpr std::uint32_t kMsgSetForeground = 0x10000;

constexpr int kSettingsValues = 10;
constexpr int kListShownPosition = 9;  // the tenth value
constexpr int kMargin = 120;
constexpr int kMinListWidth = 2100;
constexpr int kMaxDataRows = 7;

class Raised {
 public:
  explicit Raised(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~Raised() { flag_ = was_; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

 private:
  bool& flag_;
  bool was_;
};

TypingHost& Host() { return Service<TypingHost>::Get(); }
LfkChoice& Choice() { return Host().Choice(); }

MainWindow* LoadedMainWindow() { return ui::FormRuntime::Get().IfLoaded<MainWindow>(); }

int MainWindowPrefNumber(int setting) {
  MainWindow* main = LoadedMainWindow();
  return main ? main->PrefNumber(setting) : 0;
}

std::u16string WindowTitle(ui::WindowHandle window) {
  return ui::Platform().windows->Text(window).value_or(std::u16string());
}

void ShowWindowNote(std::u16string_view heading, ui::WindowHandle window) {
  UniMsgBox(std::u16string(heading) + u"\r\n--\r\n" + WindowTitle(window) + u"\r\n--",
            kMsgOk | kMsgIconInformation | kMsgSystemModal | kMsgSetForeground);
}

bool Exiting() {
  const MainWindow* main = LoadedMainWindow();
  return (main && main->Exiting) || ui::FormRuntime::Get().Exiting();
}

}  // namespace

void LfkFloater::ConnectOptionHandlers() {
  optionsList.onItemCheck.Connect([this](int item) {
    try {
      optionsList_ItemCheck(item);
    } catch (...) {
    }
  });
  mnuShowHide.onClick.Connect([this] {
    try {
      mnuShowHide_Click();
    } catch (...) {
    }
  });
}

bool LfkFloater::OptionTicked(int item) const {
  return item >= 0 && item < optionsList.ListCount() && optionsList.Checked(item);
}

void LfkFloater::FillFloaterOptions() {
  if (optionsList.ListCount() != 0) return;
  lfkGrid.Move(kMargin, kMargin, 3000, 2400);
  for (const char16_t* text : kOptionTexts) optionsList.AddItem(text);
  // As tall as its rows, and its edges (two pixels each) with a pixel's rounding to spare.
  optionsList.Move(kMargin, kMargin + 2400 + kMargin, kMinListWidth,
                   optionsList.ListCount() * optionsList.CheckRowHeight() + 5 * 15);
  LoadFloaterSettings();
  // The window is sized around its grid and list before it is first shown.
  ui::Quietly([&] { FitColumnWidths(); });
  ui::Quietly([&] { Layout(); });
}

// ---------------------------------------------------------------- option handler

void LfkFloater::optionsList_ItemCheck(int item) {
  if (OptionCheckSuppressed) return;
  frontBackPending_ = false;  // the user works in the floater
  const bool ticked = OptionTicked(item);
  switch (item) {
    case kAlwaysOnTop:
      ui::Quietly([&] { ticked ? ui::SetWindowTopMost(Handle()) : ui::SetWindowNotTopMost(Handle()); });
      break;
    case kHideHotkeysInfo:
      ui::Quietly([&] {
        lfkGrid.SetColHidden(10, ticked);
        lfkGrid.SetColHidden(9, ticked);
      });
      ui::Quietly([&] { Layout(); });
      break;
    case kHideLanguages:
    case kHideFontEncodings:
    case kHideKeyboardsInfo:
      ui::Quietly([&] { lfkGrid.SetColHidden(item - 2, ticked); });
      ui::Quietly([&] { Layout(); });
      break;
    case kHookTheTypingWindow:
      if (ticked) {
        HookOptionTicked();
      } else {
        HookOptionUnticked();
      }
      return;  // the hook option saves (or not) by itself
    default:
      break;
  }
  SaveFloaterSettings();
}

void LfkFloater::SetHookOptionSilently(bool ticked, std::u16string_view text) {
  Raised suppressed(OptionCheckSuppressed);
  ui::Quietly([&] { optionsList.SetList(kHookTheTypingWindow, std::u16string(text)); });
  ui::Quietly([&] { optionsList.SetChecked(kHookTheTypingWindow, ticked); });
}

void LfkFloater::HookOptionTicked() {
  TypingHost& host = Host();
  const bool typingOn = host.TypingOn();
  const bool focused = host.Mode() == kTypingInOneApplication;
  if (typingOn && focused) {
    ui::Quietly([&] { Choice().MarkHooked(host.HookedWindow()); });
    SaveFloaterSettings();
    ui::Quietly([&] { ui::BringWindowToForeground(host.HookedWindow()); });
    return;
  }
  if (!focused) {
    SetHookOptionSilently(false, kHookText);
    ui::Quietly([] { UniMsgBox(kHookNeedsFocusedMode, kMsgOk); });
    if (!typingOn) SaveFloaterSettings();
    return;
  }
  const ui::WindowHandle remembered = host.LastOtherAppWindow();
  if (remembered == 0) {
    SetHookOptionSilently(false, kHookText);
    ui::Quietly([] { UniMsgBox(kNoWindowToHook, kMsgOk); });
    SaveFloaterSettings();
    return;
  }
  ui::Quietly([] {
    MainWindow* main = LoadedMainWindow();
    if (main && main->Visible() && main->Handle() != ui::GetForegroundHwnd()) {
      main->SetState(ui::WindowState::Minimized);
    }
  });
  ui::WindowHandle application = 0;
  ui::Quietly([&] { application = host.FocusWindowOfApplication(remembered); });
  // Brought to the front only now, its thread may have no focus window yet (the
  // system activates it a moment later): typing is then tied to its own window,
  // not to none, which the main window's timer would take for a closed window and
  // end typing with the option still reading "Typing Window Hooked".
  if (application == 0) application = remembered;
  ui::Quietly([&] { SetHookOptionSilently(true, kHookedOptionText); });
  // The LFK in use chosen for the hooked window: typing goes on.
  ui::Quietly([&] { Choice().Hook(application); });
  ui::Quietly([&] { host.SetLastOtherAppWindow(remembered); });
  ui::Quietly([&] {
    if (ShowsFloaterHookMessage(MainWindowPrefNumber)) ShowHookedNote(remembered);
  });
  SaveFloaterSettings();
}

// The box takes the front from the application just hooked, and on its answer the
// system gives it to the floater: the front goes back to the application, so that
// the first key typed after OK reaches it.
void LfkFloater::ShowHookedNote(ui::WindowHandle remembered) {
  {
    Raised showing(HookNoteShowing);
    ShowWindowNote(kHookedNote, remembered);
  }
  TypingHost& host = Host();
  if (!host.TypingOn()) return;
  ui::BringWindowToForeground(host.HookedWindow());
  frontBackPending_ = true;
}

// Windows gives the box's owner the front as the box closes; a window manager may
// do it later, when the box's window is gone. Either way the floater is then
// activated though the user did not pick it: the front goes back once more.
void LfkFloater::OnWindowActivated(bool byClick) {
  if (!std::exchange(frontBackPending_, false) || byClick) return;
  ui::Quietly([] {
    TypingHost& host = Host();
    if (host.TypingOn()) ui::BringWindowToForeground(host.HookedWindow());
  });
}

void LfkFloater::HookOptionUnticked() {
  TypingHost& host = Host();
  const ui::WindowHandle remembered = host.LastOtherAppWindow();
  // The LFK in use chosen again switches typing off.
  ui::Quietly([&] { Choice().Unhook(); });
  SetHookOptionSilently(false, kHookText);
  ui::Quietly([&] {
    if (ShowsFloaterUnhookMessage(MainWindowPrefNumber)) ShowWindowNote(kUnhookedNote, remembered);
  });
  ui::Quietly([&] { host.SetLastOtherAppWindow(remembered); });
  SaveFloaterSettings();
}

// ---------------------------------------------------------------- settings

std::u16string LfkFloater::FloaterSettingsPath() const {
  return (AppDataFolderCopy.empty() ? AppDataFolder() : AppDataFolderCopy) + std::u16string(kSettingsFileName);
}

// Each stored tick is set like the user's, so that its effect (topmost window,
// hidden columns, layout) is applied; the hook option always starts unticked.
void LfkFloater::LoadFloaterSettings() {
  Raised loading(LoadingFloaterSettings);
  std::vector<std::u16string> values;
  ui::Quietly([&] { values = ReadMarkedValues(FloaterSettingsPath()); });
  for (int i = 0; i < optionsList.ListCount(); ++i) {
    if (i == kHookTheTypingWindow) {
      SetHookOptionSilently(false, kHookText);
      continue;
    }
    if (i >= static_cast<int>(values.size())) continue;
    const auto n = MainSettingNumber(values[i]);
    if (!n) continue;  // not a number: the tick stays as it is
    ui::Quietly([&] { optionsList.SetChecked(i, *n != 0); });
  }
  bool shown = false;
  if (static_cast<int>(values.size()) > kListShownPosition) {
    const auto n = MainSettingNumber(values[kListShownPosition]);
    shown = n ? *n != 0 : optionsList.Visible();
  }
  ui::Quietly([&] { optionsList.SetVisible(shown); });
}

void LfkFloater::SaveFloaterSettings() {
  if (LoadingFloaterSettings) return;
  ui::Quietly([&] {
    const std::u16string path = FloaterSettingsPath();
    // A missing file was reported when it was read; the program creates no settings files.
    if (!Files().Exists(path)) return;
    std::vector<std::u16string> values;
    for (int i = 0; i < optionsList.ListCount() && i < kSettingsValues - 1; ++i) {
      values.push_back(i != kHookTheTypingWindow && OptionTicked(i) ? u"1" : u"0");
    }
    while (static_cast<int>(values.size()) < kSettingsValues - 1) values.push_back(u"0");
    values.push_back(optionsList.Visible() ? u"1" : u"0");
    WriteMarkedValues(path, values);
  });
}

void LfkFloater::mnuShowHide_Click() {
  ui::Quietly([&] { optionsList.SetVisible(!optionsList.Visible()); });
  ui::Quietly([&] { Layout(); });
  ui::Quietly([&] { Layout(); });
  SaveFloaterSettings();
}

// ---------------------------------------------------------------- layout

void LfkFloater::OnResize() {
  try {
    Layout();
  } catch (...) {
  }
}

void LfkFloater::Layout() {
  if (LayoutRunning) return;
  if (State() == ui::WindowState::Minimized) return;  // nothing to fit in a minimised window
  const bool listShown = optionsList.Visible();
  const int borderWidth = FrameWidth();
  // The window first becomes wide enough for the list; then the pass runs on that width.
  if (listShown) {
    const int minWidth = borderWidth + optionsList.Left() + kMinListWidth + kMargin;
    if (Width() < minWidth) {
      Raised running(LayoutRunning);
      SetWidth(minWidth);
    }
  }
  ApplyLayout();
  if (FirstLayoutDone == 0) {
    FirstLayoutDone = 1;
    ui::Quietly([&] { FitColumnWidths(); });
  }
}

void LfkFloater::ApplyLayout() {
  Raised running(LayoutRunning);
  const bool listShown = optionsList.Visible();
  const int listHeight = listShown ? optionsList.Height() : 0;
  const int borderWidth = FrameWidth();
  const int borderHeight = FrameHeight();
  const int lastRow = std::min(kMaxDataRows, lfkGrid.Rows() - 1);
  const int need = ui::GridRowsHeight(lfkGrid, lastRow);
  auto snapHeight = [&] {
    if (listShown) {
      SetHeight(optionsList.Top() + borderHeight + listHeight + kMargin);
    } else {
      SetHeight(lfkGrid.Top() + lfkGrid.Height() + borderHeight + kMargin);
    }
  };

  if (lfkGrid.Height() > need) {
    lfkGrid.SetHeight(need);
    optionsList.SetTop(lfkGrid.Top() + need + kMargin);
    SetHeight(optionsList.Top() + listHeight + borderHeight + kMargin);
  } else {
    const int previous = lfkGrid.Height();
    const int wanted = ClientHeight() - kMargin - kMargin - (listShown ? listHeight + kMargin : 0);
    // Rows 0 and 1 are the fewest the grid shows; rows 0 to lastRow the most.
    const int fewest = ui::GridRowsHeight(lfkGrid, std::min(1, lfkGrid.Rows() - 1));
    if (wanted > need || wanted < fewest) {
      lfkGrid.SetHeight(previous);
    } else {
      lfkGrid.SetHeight(wanted);
      optionsList.SetTop(lfkGrid.Top() + lfkGrid.Height() + kMargin);
    }
    snapHeight();
  }

  const int w = ui::GridColumnsWidth(lfkGrid);
  lfkGrid.SetWidth(w);
  SetWidth(borderWidth + lfkGrid.Left() + w + kMargin);
  if (listShown) {
    optionsList.SetWidth(lfkGrid.Width());
    if (optionsList.Width() < kMinListWidth) {
      optionsList.SetWidth(kMinListWidth);
      SetWidth(borderWidth + optionsList.Left() + kMinListWidth + kMargin);
    }
  }
}

// ---------------------------------------------------------------- close

// Closing the window hides it (typing off, the hook let go), unless the program exits.
void LfkFloater::OnUnload(bool& cancel, ui::UnloadReason) {
  if (Exiting()) {
    cancel = false;
    return;
  }
  cancel = true;
  // Typing off and the hook let go.
  ui::Quietly([] { Choice().Reset(); });
  SetHookOptionSilently(false, kHookText);
  ui::Quietly([&] { Hide(); });
}

}  // namespace kovira::shell
