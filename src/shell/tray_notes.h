#pragma once
// The notification-area icons, the tray menu and the notes.
//
// The main icon belongs to the hidden TrayIconWindow (which also carries the tray
// menu and the note's auto-close timer), the language indicator to the hidden
// LanguageIndicatorWindow. The note is one window, TrayNoteWindow, loaded once and
// kept: it is shown without taking the focus and hidden again, so its handle stays
// the same for the whole run.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shared/settings/setting_numbers.h"
#include "shared/service.h"
#include "shell/shell_services.h"
#include "shell/tray_texts.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/timer.h"

namespace kovira::shell {

// What the icons and the notes ask of the system.
class TrayPlatform {
 public:
  enum class Icon { Main, Indicator };
  virtual ~TrayPlatform() = default;
  // Adds the icon of that slot, owned by window, with the picture and tip (an icon
  // already there takes them in place); the main icon's mouse messages go to onMainIconMessage.
  virtual void AddIcon(Icon slot, ui::WindowHandle owner, const IndicatorPicture& picture, std::u16string_view tip) = 0;
  virtual void SetIconTip(Icon slot, std::u16string_view tip) = 0;
  virtual void RemoveIcon(Icon slot) = 0;
  // Shows the window topmost at that place (pixels) without taking the focus.
  virtual void ShowWithoutActivating(ui::WindowHandle window, int x, int y, int width, int height) = 0;
  virtual void HideWindow(ui::WindowHandle window) = 0;
  // Plays a sound file asynchronously, cutting off one that plays; false when it cannot.
  virtual bool PlaySoundFile(std::u16string_view path) = 0;
  virtual void StopSound() = 0;

  // Set by the program: the mouse message of a click on the main icon.
  std::function<void(int message)> onMainIconMessage;
};

// The main icon's picture (the program's own icon).
inline const IndicatorPicture kMainIconPicture{u"Image1", -1};

// The hidden window of the main icon, the tray menu and the note timer.
class TrayIconWindow : public ui::Form {
 public:
  static constexpr int kToolItems = 15;
  TrayIconWindow();

  ui::MenuItem mnuTools{*this, u"mnuTools", u"Tools"};
  // Index 1..15 at [0..14]; made before the items below, so they come first in the menu.
  std::vector<std::unique_ptr<ui::MenuItem>> mniTools = MakeToolItems();
  ui::MenuItem mnuTechnical{*this, u"mnuTechnical", u"Technical", &mnuTools};
  ui::MenuItem mniNew1{*this, u"mniNew1", u"-", &mnuTools};
  ui::MenuItem mniCloseMenu{*this, u"mniCloseMenu", u"Close this menu", &mnuTools};
  ui::MenuItem mniTrayHide{*this, u"mniTrayHide", u"Hide / Show", &mnuTools};
  ui::MenuItem mniNew2{*this, u"mniNew2", u"-", &mnuTools};
  ui::MenuItem mniAbout{*this, u"mniAbout", u"About", &mnuTools};
  ui::MenuItem mniSettings{*this, u"mniSettings", u"Settings", &mnuTools};
  ui::MenuItem mniNew3{*this, u"mniNew3", u"-", &mnuTools};
  ui::MenuItem mniStartStopGlobalTyping{*this, u"mniStartStopGlobalTyping", u"Start/Stop Global Typing", &mnuTools};
  ui::MenuItem mniNew4{*this, u"mniNew4", u"-", &mnuTools};
  ui::MenuItem mniExit{*this, u"mniExit", u"Exit", &mnuTools};
  // Closes the note: one shot, re-armed by every note.
  ui::Timer tmrNote{*this, u"tmrNote", 0, false};

  // The main icon's mouse message (the icon's callback).
  void IconMessage(int message);
  // Set while the tray menu's Exit waits for the menu to close.
  bool ExitChosen() const { return exitChosen_; }

 protected:
  void OnUnload(bool& cancel, ui::UnloadReason reason) override;

 private:
  std::vector<std::unique_ptr<ui::MenuItem>> MakeToolItems();
  void Exit_Click();
  void RunChosenExit();
  bool exitChosen_ = false;
  bool inPopup_ = false;
};

// The hidden window of the language indicator; clicks on it do nothing.
class LanguageIndicatorWindow : public ui::Form {
 public:
  LanguageIndicatorWindow();

 protected:
  void OnUnload(bool& cancel, ui::UnloadReason reason) override;
};

// The note window.
class TrayNoteWindow : public ui::Form {
 public:
  TrayNoteWindow();
  ui::RichTextBox rtbNote{*this, u"rtbNote"};
  ui::CommandButton cmdOptions{*this, u"cmdOptions", u"OPTIONS"};
  ui::RichTextBox rtb2{*this, u"rtb2"};

  // Puts the text into rtbNote with the note's layout; highlight is in the text's own positions.
  void SetNoteText(const std::u16string& text, const std::optional<NoteHighlight>& highlight);
  bool Shown() const { return shown_; }
  void ShowInCorner();
  void HideNote();

 protected:
  void OnLoad() override;
  void OnUnload(bool& cancel, ui::UnloadReason reason) override;

 private:
  void cmdOptions_Click();
  bool shown_ = false;
};

// What the icons and the notes read of the rest of the program.
class TrayNotesPorts {
 public:
  virtual ~TrayNotesPorts() = default;
  // The numbered settings (GetPrefNumber, and the first character of a choice; 0 for none).
  virtual int PrefNumber(int setting) const = 0;
  virtual char16_t PrefFirstChar(int setting) const = 0;
  // The hotkey digit of an LFK row (column 10 of the LFK list).
  virtual std::u16string HotkeyDigitOfRow(int row) const = 0;
};

// The program's: the Settings window's numbered settings and the LFK list.
class SettingsAndLfkList final : public TrayNotesPorts {
 public:
  int PrefNumber(int setting) const override;
  char16_t PrefFirstChar(int setting) const override;
  std::u16string HotkeyDigitOfRow(int row) const override;
};

// The program's icons and notes.
class ProgramTrayNotes final : public TrayNotes {
 public:
  explicit ProgramTrayNotes(const TrayNotesPorts& ports) : ports_(ports) {}
  ~ProgramTrayNotes() override;
  ProgramTrayNotes(const ProgramTrayNotes&) = delete;
  ProgramTrayNotes& operator=(const ProgramTrayNotes&) = delete;

  int PrefNumber(int setting) const { return ports_.PrefNumber(setting); }
  char16_t PrefFirstChar(int setting) const { return ports_.PrefFirstChar(setting); }

  void LoadNoteWindow() override;
  void AddMainTrayIcon() override;
  void RemoveMainTrayIcon() override;
  void AddIndicatorIcon(const IndicatorPicture& picture) override;
  void RemoveIndicatorIcon() override;
  void UpdateIndicatorTip() override;
  void ShowTypingOnNote(int kind) override;
  void ShowNote(int kind) override;
  void StopNotifierSound() override;
  ui::WindowHandle NoteWindow() const override;

  std::u16string BuildIndicatorTip() const;
  // The main icon's tip for the click setting as it is now, and the icon given it.
  std::u16string CurrentMainIconTip() const;
  void UpdateMainIconTip();
  // The file PlayNotifierSound plays now, or nothing.
  std::optional<std::u16string> NotifierSoundPath() const;
  void PlayNotifierSound();
  // The auto-close timer fired.
  void NoteTimerFired();
  bool MainIconShown() const { return mainIcon_; }
  bool IndicatorShown() const { return indicator_; }

 private:
  void ShowContent(const NoteContent& note);
  void StartNoteTimer(int milliseconds);
  std::u16string CurrentDigit() const;
  const TrayNotesPorts& ports_;
  bool mainIcon_ = false;
  bool indicator_ = false;
};

// The note's text as rich text: an empty first line in 6 points, then the text
// centred in 12 points with its first line bold, the highlight on white.
std::string NoteRtf(std::u16string_view body, const std::optional<NoteHighlight>& highlight);

// The tray menu's "Start/Stop Global Typing" and the clicks that start or stop typing.
void TrayToggleTyping();
// "Hide / Show": the main window hides when shown, else (hidden or minimised) comes back
// to the front, restored.
void TrayHideShow();

}  // namespace kovira::shell

namespace kovira {
template <>
struct ServiceDefault<shell::TrayPlatform> {
  static shell::TrayPlatform& Get();
};
}  // namespace kovira
