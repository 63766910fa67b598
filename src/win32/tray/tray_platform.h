#pragma once
// The notification area (Shell_NotifyIconW), the note window's placing without
// activation and the notifier sounds (PlaySoundW).
#include <windows.h>
#include <shellapi.h>

#include <set>
#include <string_view>

#include "shell/tray_notes.h"

namespace kovira::win32 {

// The icon record in its fixed layout: the tip of 128 units, the balloon fields,
// uVersion, without guidItem and hBalloonIcon (936 bytes in the 32-bit program).
inline constexpr UINT kIconRecordSize = NOTIFYICONDATAW_V2_SIZE;
#if !defined(_WIN64)
static_assert(kIconRecordSize == 936, "the icon record must keep its 936-byte layout");
#endif
// The icons' mouse messages arrive as this message, the mouse message in lParam.
inline constexpr UINT kIconCallbackMessage = WM_MOUSEMOVE;

// The small icon of an icon's picture: loaded once and kept for the program's life.
HICON IconOfPicture(const shell::IndicatorPicture& picture);

// Each icon's id, the same whatever its picture: a new picture modifies the icon in place.
inline constexpr UINT kMainIconId = 1;
inline constexpr UINT kIndicatorIconId = 2;

// The record of one icon: owner, id, icon handle, the callback and the tip.
NOTIFYICONDATAW MakeIconRecord(HWND owner, UINT id, HICON icon, std::u16string_view tip);

class Win32TrayPlatform final : public shell::TrayPlatform {
 public:
  Win32TrayPlatform();
  ~Win32TrayPlatform() override;

  void AddIcon(Icon slot, ui::WindowHandle owner, const shell::IndicatorPicture& picture,
               std::u16string_view tip) override;
  void SetIconTip(Icon slot, std::u16string_view tip) override;
  void RemoveIcon(Icon slot) override;
  void ShowWithoutActivating(ui::WindowHandle window, int x, int y, int width, int height) override;
  void HideWindow(ui::WindowHandle window) override;
  bool PlaySoundFile(std::u16string_view path) override;
  void StopSound() override;

  // The owner window's messages that belong to the icons; true when handled.
  bool HandleOwnerMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  // Under Wine, a desktop's X system tray docks an icon that appears as a window of its
  // own, and Wine makes that window the foreground one a moment later, when the tray
  // takes it in (a docked icon's window is a child window of the notification area's
  // process): keys typed then would go to it. Windows never moves the front for an icon.
  // So for a while after an icon appears the front is watched, and a docked icon that
  // takes it gives it back to the window that had it.
  void WatchFrontAfterDocking(HWND owner);
  void CheckFront();

 private:
  struct Slot {
    NOTIFYICONDATAW record{};
    bool added = false;
  };
  Slot& SlotOf(Icon icon) { return slots_[icon == Icon::Main ? 0 : 1]; }
  void Watch(HWND owner);
  void Delete(Slot& slot);

  void StopFrontWatch();

  Slot slots_[2];
  std::set<HWND> watched_;  // the owners whose messages come here first
  UINT taskbarCreated_ = 0;
  HWND frontTimerOwner_ = nullptr;  // the window whose timer watches the front, while it does
  HWND lastFront_ = nullptr;        // the window last seen in front that was not a docked icon
  DWORD frontWatchEnd_ = 0;         // GetTickCount() at which the watch ends
};

// Installs the icons, notes and sounds for the whole run.
void InstallTrayServices();

}  // namespace kovira::win32
