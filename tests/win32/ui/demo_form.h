/*
 * Builds two forms with contents fixed in code, so that what the windows show can be compared with
 * known values. Member initialisers create the controls, the constructor places them, and OnLoad
 * fills them and connects handlers that raise public counters. StateText turns the models and
 * those counters into text. The form writes no file itself: saving goes through onSaveState, which
 * its owner sets.
 */
#pragma once
// A form holding one control of every kind, used by the demo program and the
// Windows tests of the peers.
#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/form_setup.h"
#include "ui/grid.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/picture.h"
#include "ui/text_compare.h"
#include "ui/timer.h"

namespace kovira::demo {

using namespace kovira::ui;

// A hidden form that only holds data, loaded before the demo shows.
class HolderForm : public Form {
 public:
  // Closing the window only hides the form, so the list stays loaded and readable until the form
  // is unloaded.
  HolderForm() : Form(u"frmHolder", u"Holder") { SetHidesOnClose(true); }
  ListBox lstData{*this, u"lstData"};

 protected:
  void OnLoad() override {
    for (auto t : {u"Tamil", u"Hindi", u"Sanskrit"}) lstData.AddItem(t);
  }
};

class DemoForm : public Form {
 public:
  // Data rows only; the header row is added to this, so the grid has 100,001 rows.
  static constexpr int kGridRows = 100'000;

  DemoForm() : Form(u"frmDemo", u"Form Demo") {
    // Positions and sizes are left, top, width, height in twips, 15 to a pixel at 96 dpi: this
    // form is 840 x 600 pixels there.
    Move(600, 600, 12600, 9000);
    lblTitle.Move(120, 120, 3000, 285);
    lblLink.Move(3240, 120, 2400, 285);
    lblLink.SetToolTipText(u"A link label");
    cmdSave.Move(120, 480, 1500, 405);
    cmdClose.Move(1740, 480, 1200, 405);
    chkTick.Move(3120, 540, 2000, 285);
    fraMode.Move(120, 1020, 2900, 1000);
    // Inside the frame, positions count from its corner: optTwo ends at 600 + 285 = 885, within
    // the frame's height of 1000.
    optOne.SetContainer(&fraMode);
    optOne.Move(120, 240, 2400, 285);
    optTwo.SetContainer(&fraMode);
    optTwo.Move(120, 600, 2400, 285);
    txtInput.Move(3120, 1020, 2700, 345);
    rtbNotes.Move(3120, 1500, 2700, 1100);
    lstPlain.Move(120, 2160, 2900, 1100);
    lstChecks.Move(120, 3360, 2900, 900);
    cmbChoice.Move(3120, 2760, 2700, 315);
    tabPages.Move(6000, 120, 6300, 400);
    flxGrid.Move(6000, 600, 6300, 5400);
    prbWork.Move(3120, 3300, 2700, 300);
    lblState.Move(3120, 3720, 2700, 285);
    // The animated logo at its own size (104 x 38 pixels at 96 dpi), the help picture
    // stretched to 72 x 72 (the size of its artwork for 144 dpi) and the program's icon.
    picLogo.Move(3120, 4140, 1560, 570);
    picLogo.SetFrames({u"KVLOGOANIM1", u"KVLOGOANIM2", u"KVLOGOANIM3", u"KVLOGOANIM4", u"KVLOGOANIM5", u"KVLOGOANIM6"},
                      100);
    picLogo.SetToolTipText(u"The animated logo");
    picHelp.Move(4800, 4140, 1080, 1080);
    picHelp.SetImage(u"KVHELP");
    picHelp.SetStretch(true);
    picIcon.Move(3120, 4800, 720, 720);
    picIcon.SetImage(u"#1");
  }

  Label lblTitle{*this, u"lblTitle", u"Every control of the runtime"};
  LinkLabel lblLink{*this, u"lblLink", u"A link to nowhere"};
  CommandButton cmdSave{*this, u"cmdSave", u"Save State"};
  CommandButton cmdClose{*this, u"cmdClose", u"Close"};
  CheckBox chkTick{*this, u"chkTick", u"Tick me"};
  Frame fraMode{*this, u"fraMode", u"Mode"};
  // Declared before the option buttons, whose constructors take it: members are built in the order
  // of declaration.
  OptionGroup modes;
  // Both buttons share one name and differ by index, so the layout file lists them as optMode1 and
  // optMode2.
  OptionButton optOne{*this, u"optMode", modes, u"One", 1};
  OptionButton optTwo{*this, u"optMode", modes, u"Two", 2};
  TextBox txtInput{*this, u"txtInput"};
  RichTextBox rtbNotes{*this, u"rtbNotes"};
  ListBox lstPlain{*this, u"lstPlain"};
  ListBox lstChecks{*this, u"lstChecks"};
  ComboBox cmbChoice{*this, u"cmbChoice"};
  TabStrip tabPages{*this, u"tabPages"};
  // The six columns, 0 to 5, are settled here; FillGrid changes only the number of rows.
  Grid flxGrid{*this, u"flxGrid", 1, 6};
  ProgressBar prbWork{*this, u"prbWork"};
  Label lblState{*this, u"lblState", u""};
  Picture picLogo{*this, u"picLogo"};
  Picture picHelp{*this, u"picHelp"};
  Picture picIcon{*this, u"picIcon"};
  StatusBar sbrInfo{*this, u"sbrInfo"};
  // The order of declaration is the order in the menu, and tests find items by position: File is
  // 0, Options is 1, and Exit is 2 within File because the separator counts.
  MenuItem mnuFile{*this, u"mnuFile", u"File"};
  MenuItem mniSave{*this, u"mniSave", u"Save State", &mnuFile};
  MenuItem mniSep{*this, u"mniSep", u"-", &mnuFile};
  MenuItem mniExit{*this, u"mniExit", u"Exit", &mnuFile};
  MenuItem mnuOptions{*this, u"mnuOptions", u"Options"};
  MenuItem mniFlag{*this, u"mniFlag", u"Flag", &mnuOptions};
  Timer tmrTick{*this, u"tmrTick", 200};

  // A value set from code counts too: SetValue(1) and then one click by the user give 2.
  int checkClicks = 0;
  int gridCellClicks = 0;
  int gridEdits = 0;
  int gridChecks = 0;
  int listClicks = 0;
  int timerTicks = 0;
  int pictureClicks = 0;

  // The models' state, one "key=value" per line.
  std::u16string StateText() const {
    std::u16string s;
    auto line = [&](std::u16string_view key, const std::u16string& value) {
      s += key;
      s += u'=';
      s += value;
      s += u'\n';
    };
    auto n = [](long long v) { return NumberText(v); };
    line(u"check", n(chkTick.Value()));
    line(u"checkClicks", n(checkClicks));
    line(u"option", n(optTwo.Value() ? 2 : optOne.Value() ? 1 : 0));
    line(u"text", txtInput.Text());
    line(u"list", n(lstPlain.ListIndex()));
    line(u"listClicks", n(listClicks));
    // One digit for each item in list order: with only the second of three ticked, "010".
    std::u16string ticked;
    for (int i = 0; i < lstChecks.ListCount(); ++i) ticked += lstChecks.Checked(i) ? u'1' : u'0';
    line(u"checklist", ticked);
    line(u"combo", cmbChoice.Text());
    line(u"tab", n(tabPages.SelectedIndex()));
    line(u"gridRows", n(flxGrid.Rows()));
    line(u"gridRow", n(flxGrid.Row()));
    line(u"gridTopRow", n(flxGrid.TopRow()));
    line(u"grid(1,1)", flxGrid.TextMatrix(1, 1));
    line(u"grid(2,3)", n(static_cast<int>(flxGrid.CellChecked(2, 3))));
    line(u"gridCellClicks", n(gridCellClicks));
    line(u"gridEdits", n(gridEdits));
    line(u"gridChecks", n(gridChecks));
    line(u"flag", n(mniFlag.Checked() ? 1 : 0));
    // Says only whether the timer has ticked, since the count depends on how long the program has
    // run.
    line(u"timerTicking", n(timerTicks > 0 ? 1 : 0));
    // Looked up by name, which must match the one HolderForm passes to its base.
    line(u"holderLoaded", n(IsFormLoaded(u"frmHolder") ? 1 : 0));
    return s;
  }

  std::function<void()> onSaveState;

 protected:
  void OnLoad() override {
    SetupFormWithVersion(*this);
    chkTick.onClick.Connect([this] { ++checkClicks; });
    optOne.SetValue(true);
    for (auto t : {u"Tamil", u"Hindi", u"Telugu", u"Kannada"}) lstPlain.AddItem(t);
    lstPlain.onClick.Connect([this] { ++listClicks; });
    lstChecks.SetCheckBoxes(true);
    for (auto t : {u"Follow the Typing", u"Always on Top", u"Hide Languages"}) lstChecks.AddItem(t);
    for (auto t : {u"First", u"Second", u"Third"}) cmbChoice.AddItem(t);
    cmbChoice.SetListIndex(0);
    // \fs18 is in half-points, so 9 point. The colour table starts with an empty entry, which
    // makes \cf1 the dark red and \cf0 the default.
    rtbNotes.SetRtf(
        R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\colortbl;\red192\green0\blue0;}\f0\fs18 Rich \b text\b0  \cf1 in colour\cf0\par https://example.org})");
    for (auto t : {u"LFKs", u"Mappings", u"Editor"}) tabPages.AddTab(t);
    prbWork.SetValue(40);
    sbrInfo.AddPanel({u"Ready", 2000, 1});
    sbrInfo.AddPanel({u"Rows: 0", 2000, 2});
    // Needs both panels, as it writes the row count into panel 1. The grid's handlers are
    // connected after it, so filling cannot raise their counters.
    FillGrid();
    flxGrid.onCellClick.Connect([this](int, int, int) { ++gridCellClicks; });
    // An edit that ends with the text unchanged is not counted.
    flxGrid.onAfterEdit.Connect([this](int, int, bool changed) { gridEdits += changed ? 1 : 0; });
    flxGrid.onCellCheck.Connect([this](int, int) { ++gridChecks; });
    // Refuses text editing in the tick column; ticks there are counted by onCellCheck.
    flxGrid.onBeforeEdit.Connect([this](int, int col, bool& cancel) { cancel = col == 3; });
    cmdSave.onClick.Connect([this] { SaveState(); });
    mniSave.onClick.Connect([this] { SaveState(); });
    cmdClose.onClick.Connect([this] { Unload(); });
    mniExit.onClick.Connect([this] { Unload(); });
    mniFlag.onClick.Connect([this] { mniFlag.SetChecked(!mniFlag.Checked()); });
    picLogo.onClick.Connect([this] { ++pictureClicks; });
    tmrTick.onTimer.Connect([this] {
      ++timerTicks;
      // From 40 the bar goes on to 95 and then to 0; it does not reach 100.
      prbWork.SetValue((prbWork.Value() + 5) % 100);
    });
  }

 private:
  void FillGrid() {
    Grid& g = flxGrid;
    // Off while some 400,000 cells are set; each way out of this method must turn it on again.
    g.SetRedraw(false);
    g.SetRows(kGridRows + 1);
    g.SetTextMatrix(0, 0, u"No.");
    g.SetTextMatrix(0, 1, u"Language");
    g.SetTextMatrix(0, 2, u"HotKey");
    g.SetTextMatrix(0, 3, u"Selected");
    g.SetTextMatrix(0, 4, u"HotKey");
    g.SetTextMatrix(0, 5, u"HELP");
    g.SetMergeCells(MergeMode::Free);
    g.SetMergeRow(0, true);
    g.SetColSortArrow(1, 1);
    static const char16_t* const kLanguages[] = {u"Tamil", u"Hindi", u"Telugu", u"Kannada", u"Malayalam"};
    for (int r = 1; r <= kGridRows; ++r) {
      g.SetTextMatrix(r, 0, NumberText(r));
      // Row 1 gets Hindi and row 5 Tamil, as the remainder picks the entry.
      g.SetTextMatrix(r, 1, kLanguages[r % 5]);
      g.SetTextMatrix(r, 4, NumberText(r % 10));
      g.SetTextMatrix(r, 5, r < 12 ? u"Important Note" : u"For more help");
    }
    g.SetMergeCol(5, true);
    g.SetCellChecked(CellRange{1, 3, kGridRows, 3}, CheckState::Unchecked);
    g.SetCellAlignment(CellRange{1, 3, kGridRows, 3}, CellAlign::CenterCenter);
    g.SetCellBackColor(CellRange{2, 1, 2, 4}, Rgb(239, 255, 239));
    // Must follow the line above, which colours columns 1 to 4 of row 2, or this cell would lose
    // its darker green.
    g.SetCellBackColor(CellRange{2, 3, 2, 3}, Rgb(0, 192, 0));
    // Rows 1 to 11 are those given "Important Note" above; change the two together.
    g.SetCellForeColor(CellRange{1, 5, 11, 5}, Rgb(192, 0, 0));
    g.SetCellFontBold(CellRange{0, 0, 0, 5}, true);
    g.SetCellComboCue(CellRange{1, 2, 9, 2}, true);
    g.SetColComboList(2, u"1|2|3|4|5|6|7|8|9");
    g.SetColWidth(0, 900);
    g.SetColWidth(1, 1500);
    g.SetColWidth(5, 1500);
    // Hides rows 3 and 8 only. Code that adds up row heights to find a cell must skip them.
    for (int r = 3; r <= 8; r += 5) g.SetRowHidden(r, true);
    g.SetEditable(true);
    g.SetRedraw(true);
    sbrInfo.SetPanelText(1, u"Rows: " + NumberText(kGridRows));
  }

  // Does nothing while no owner has set the callback, as in the peers' tests.
  void SaveState() {
    if (onSaveState) onSaveState();
  }
};

}  // namespace kovira::demo
