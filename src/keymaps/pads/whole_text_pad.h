#pragma once
// WholeTextPad, the Veri Redovozevidizo: converts a whole text of Tamil written in
// Latin letters into Tamil in one go, with spans between backquotes left as
// they are. Its hidden twin DualScreenPadConverter converts for the Devi Vevodu Rovezedozudiri.
#include <optional>
#include <string>
#include <vector>

#include "keymaps/pads/pad_services.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/form.h"
#include "ui/menu.h"

namespace kovira::pads {

class WholeTextPad : public ui::Form {
 public:
  WholeTextPad();

  ui::RichTextBox teng{*this, u"teng"};
  ui::RichTextBox ttam{*this, u"ttam"};
  ui::CommandButton bAT{*this, u"bAT", u"Auto Transliterate"};
  ui::TextBox txtPerc{*this, u"txtPerc"};
  ui::TextBox tChars{*this, u"tChars"};
  ui::CheckBox chkBQ{*this, u"chkBQ", u"Use `(backquote) character to mark out texts which need not be processed"};
  ui::MenuItem mnuTools{*this, u"mnuTools", u"Tools"};
  ui::MenuItem mnuToolsSample{*this, u"mnuToolsSample", u"Show Sample", &mnuTools};
  ui::MenuItem mnuRemoveBqs{*this, u"mnuRemoveBqs", u"Remove backquotes from output", &mnuTools};
  ui::MenuItem mnuToolsAlternate{*this, u"mnuToolsAlternate", u"Consider 'Use alternate mappings' when ticked",
                                 &mnuTools};
  ui::MenuItem mnuHelp{*this, u"mnuHelp", u"Help"};

  // The pieces of the last run and their conversions, from index 1 (index 0 stays empty).
  std::vector<std::u16string> Pieces;
  std::vector<std::u16string> ConvertedPieces;
  std::u16string SampleFolder;
  // The twin's modifier character for the current run; 0 for none.
  int PadModifierCode = 0;

  // Puts the text into the input box and converts it; the result is in ttam.
  void AutoIT(std::u16string text);
  // The same, returning the result and leaving ttam empty.
  std::u16string AutoIT2(std::u16string text);
  // The click of "Auto Transliterate".
  void TransliterateAll();
  bool Running() const { return running_; }

  void mnuToolsSample_Click();
  void mnuRemoveBqs_Click();
  void mnuToolsAlternate_Click();
  void mnuHelp_Click();

 protected:
  WholeTextPad(std::u16string name, bool twin);
  void OnLoad() override;
  void OnResize() override;
  void OnUnload(bool& cancel, ui::UnloadReason reason) override;

 private:
  void BuildControls();
  void FitStatusBoxes();
  void ConnectHandlers();
  void SwitchOptionsOff();
  void SwitchOptionsBack();
  void StartRun();
  void Convert();
  void EndRunFailed();
  void Present(const std::u16string& result);

  bool twin_;
  bool running_ = false;
  bool abort_ = false;
  std::vector<PadOption> switchedOff_;
  // The hourglass of a run of the shown window, from its start until the result has
  // the focus or the run fails.
  std::optional<ui::WaitPointer> waitPointer_;
};

// The hidden twin, loaded at start-up and never shown.
class DualScreenPadConverter : public WholeTextPad {
 public:
  DualScreenPadConverter();
};

}  // namespace kovira::pads
