#pragma once
// ColouriserWindow: the Sanskrit Tamil colouriser. It colours the Sanskrit letters
// (consonant, optional vowel sign, number marker) of the document open in the word
// processor, after the colouring mode and the user requirement chosen here, and
// shows the run's progress; it also offers the licence text, the about box and the
// help pages.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shared/word/word.h"
#include "texttools/colouriser/colour_rules.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/picture.h"

namespace kovira::texttools {

class ColouriserWindow : public ui::Form {
 public:
  ColouriserWindow();

  ui::Picture imgColorizer{*this, u"imgColorizer"};
  ui::CommandButton cmdColorize{*this, u"cmdColorize", u"Colorize Sanskrit Tamil"};
  ui::CommandButton cmdAbout{*this, u"cmdAboutHelp", u"About", 1};
  ui::Frame fraColorMode{*this, u"fraColorMode", u"Colorizing Mode"};
  ui::OptionGroup cmodeGroup;
  ui::OptionButton cmodeWithout{*this, u"cmode", cmodeGroup, u"Without Super/Subscripts", 0};
  ui::OptionButton cmodeWith{*this, u"cmode", cmodeGroup, u"With Super/Subscripts", 1};
  ui::CommandButton cmdLicense{*this, u"cmdAboutHelp", u"License", 0};
  ui::Label labwRequire{*this, u"labwRequire", u"Colorizing to be done based on"};
  ui::ListBox requirementList{*this, u"lbxRequire"};
  ui::CommandButton cmdHelp{*this, u"cmdAboutHelp", u"Help", 2};
  ui::Label lblwPerc{*this, u"lblwPerc", u"100%"};
  ui::LinkLabel lblLove1{*this, u"lblLove", u"Pond is Light . Humility is Power", 1};
  ui::LinkLabel lblLove2{*this, u"lblLove", u"Humility is Light . Pond is Power", 2};

  // The clock of the run, in whole seconds (tests set their own).
  std::function<std::int64_t()> secondsNow;

  const std::u16string& ColorizerFolder() const { return colorizerFolder_; }

  // The colours of markers 2, 3 and 4 from "Settings.txt", when they may be used.
  std::optional<std::array<std::u16string, 3>> ReadColorSettings();
  // The extended-characters list; a failure is reported ("ec1") and gives no items.
  std::vector<std::u16string> ReadExtendedChars1();

  void cmdAboutHelp_Click(int index);
  void cmdColorize_Click();
  bool Running() const { return running_; }

 protected:
  void OnLoad() override;

 private:
  struct Pass;
  void Layout();
  void ConnectHandlers();
  std::u16string ReadSettingsText();
  ColourTable ColoursForRun();
  void ShowProgress(std::u16string text);
  // Returns false when the run must stop (no document, the user cancelled).
  void RunMainConversion(word::Application& app);
  void RunExtendedConversion1(word::Application& app, bool selectedText, std::int64_t secondsSoFar);
  void RunPasses(word::Application& app, Pass& pass);
  void RestoreWordView(word::Application& app);
  void RestoreAfterError(word::Application& app);

  std::u16string colorizerFolder_;
  bool running_ = false;
};

void OpenColorizer();

}  // namespace kovira::texttools
