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

// The small icon of an icon's picture: loaded once and kept for the program's life, so
// that it is also the icon's id each time the icon is added.
HICON IconOfPicture(const shell::IndicatorPicture& picture);

// The record of one icon: owner, icon handle (also the icon's id), the callback and the tip.
NOTIFYICONDATAW MakeIconRecord(HWND owner, HICON icon, std::u16string_view tip);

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

 private:
  struct Slot {
    NOTIFYICONDATAW record{};
    bool added = false;
  };
  Slot& SlotOf(Icon icon) { return slots_[icon == Icon::Main ? 0 : 1]; }
  void Watch(HWND owner);
  void Delete(Slot& slot);

  Slot slots_[2];
  std::set<HWND> watched_;  // the owners whose messages come here first
  UINT taskbarCreated_ = 0;
};

// Installs the icons, notes and sounds for the whole run.
void InstallTrayServices();

}  // namespace kovira::win32
