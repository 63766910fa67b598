#pragma once
// Recording stand-ins for the tray's system side and the typing host.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/shell_services.h"
#include "shell/tray_notes.h"

namespace kovira::shell::testing {

// The tray notes' ports over a test's own settings.
class FakeTrayNotesPorts final : public TrayNotesPorts {
 public:
  // A replacement is called at each reading, so it can follow settings that change during a test.
  // It must hold a function, as calling an empty one throws.
  std::function<int(int setting)> prefNumber = [](int) { return 0; };
  std::function<char16_t(int setting)> prefFirstChar = [](int) { return char16_t{0}; };
  std::function<std::u16string(int row)> hotkeyDigitOfRow = [](int) { return std::u16string(); };

  int PrefNumber(int setting) const override { return prefNumber(setting); }
  char16_t PrefFirstChar(int setting) const override { return prefFirstChar(setting); }
  std::u16string HotkeyDigitOfRow(int row) const override { return hotkeyDigitOfRow(row); }
};

// The order of events is in calls, except for sounds, which go to played alone.
class FakeTrayPlatform final : public TrayPlatform {
 public:
  std::vector<std::u16string> calls;
  std::map<Icon, std::u16string> tips;
  std::map<Icon, std::u16string> pictures;
  std::vector<std::u16string> played;
  struct Placed {
    ui::WindowHandle window;
    int x, y, width, height;
  };
  std::vector<Placed> shown;

  void AddIcon(Icon slot, ui::WindowHandle, const IndicatorPicture& picture, std::u16string_view tip) override {
    calls.push_back(slot == Icon::Main ? u"add main" : u"add indicator");
    tips[slot] = std::u16string(tip);
    pictures[slot] = picture.image;
  }
  void SetIconTip(Icon slot, std::u16string_view tip) override {
    calls.push_back(u"tip");
    tips[slot] = std::u16string(tip);
  }
  void RemoveIcon(Icon slot) override {
    calls.push_back(slot == Icon::Main ? u"remove main" : u"remove indicator");
    // Only the tip is forgotten; pictures keeps the last image even after the icon is gone.
    tips.erase(slot);
  }
  void ShowWithoutActivating(ui::WindowHandle window, int x, int y, int width, int height) override {
    calls.push_back(u"show note");
    shown.push_back({window, x, y, width, height});
  }
  void HideWindow(ui::WindowHandle) override { calls.push_back(u"hide note"); }
  bool PlaySoundFile(std::u16string_view path) override {
    played.emplace_back(path);
    return true;
  }
  void StopSound() override { calls.push_back(u"stop sound"); }
};

// The choice over ports that drive nothing, with every data row holding lfk;
// typing going on and off is logged.
class RecordingTyping final : public NoTyping {
 public:
  std::vector<std::u16string>* log = nullptr;
  std::u16string lfk = u"Tamil-Unicode-PhoneticTransliteration";

  // The base is constructed before ports_, so at this point it can take the reference but must not
  // call through it.
  RecordingTyping() : NoTyping(ports_) {
    watching_ = Choice().Observe([this](const LfkChoiceState& before, const LfkChoiceState& now) {
      if (before.typingOn != now.typingOn) Log(now.typingOn ? u"typing on" : u"typing off");
    });
  }
  // That LFK in use (row 1), typing as it was.
  void UseLfk(std::u16string name) {
    lfk = std::move(name);
    // The name is set first, because the row's name is read from lfk through the ports.
    Choice().Select(1);
  }
  void Log(const char16_t* what) {
    if (log) log->push_back(what);
  }

 private:
  class Ports final : public NoSwitchingPorts {
   public:
    explicit Ports(RecordingTyping& typing) : typing_(typing) {}
    std::u16string LfkNameOfRow(int row) const override { return row >= 1 ? typing_.lfk : std::u16string(); }

   private:
    RecordingTyping& typing_;
  };
  Ports ports_{*this};
  // Declared last and so destroyed first, which ends the observing while the members its callback
  // uses still exist.
  LfkChoice::Subscription watching_;
};

}  // namespace kovira::shell::testing
