/*
 * Drives the fonts converter window, and at the end the Windows-1252 table window, through their
 * lists, check boxes and click handlers, and checks what comes out. The main fixture lays out a
 * temporary program folder and puts fakes in place of the message boxes, the fonts and the
 * resources. A test may add an in-memory word processor before it clicks Convert. Results are read
 * from the lists, the settings file, the boxes shown and the document's text. The answers to
 * questions have to be queued in the box fake before the step that asks them. The form runtime,
 * the platform, the program folder and the services outlive a single test, so the fixtures set
 * them up and put them back.
 */
#include "converter/fonts_converter_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "shared/temp_folder.h"
#include "converter/win1252_table_window.h"
#include "shared/data_folders.h"
#include "shared/resource_text.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/testing/fake_services.h"
#include "shared/text_file.h"
#include "shared/utf.h"
#include "shared/word/memory_document.h"
#include "table_source.h"
#include "ui/desktop.h"
#include "ui/services.h"

namespace kovira::converter {
namespace {

// Counts the wait pointers asked for and not yet given back.
class CountingDesktop final : public ui::Desktop {
 public:
  // A second request before the first is given back makes 2, and one release too many makes -1, so
  // comparing with 1 and 0 catches both mistakes.
  void SetWaitPointer(bool waiting) override { waits += waiting ? 1 : -1; }
  int waits = 0;
};

// The system's fonts; it notes the wait pointers standing while it lists them, and
// fails to list them when told to.
class ListedFonts : public ui::FontEnumerator {
 public:
  std::vector<std::u16string> names;
  const CountingDesktop* desktop = nullptr;
  bool fails = false;
  // Mutable because the listing method is const and still has to note what it saw.
  mutable std::vector<int> waitsWhileListing;
  std::vector<std::u16string> ScreenFontNames() const override {
    // Noted before the throw below, so a listing that fails leaves its entry too.
    if (desktop) waitsWhileListing.push_back(desktop->waits);
    if (fails) throw std::runtime_error("the fonts cannot be listed");
    return names;
  }
};

std::string ReadSource(const std::string& relative) {
  // Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
  // empty string, not an error.
  std::ifstream in(std::string(KOVIRA_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Makes a resource's stored bytes from the readable table in the source tree: the file is turned
// into table text, then scrambled with the counting asked for. The conversion tables and the
// quotes table are stored with different countings.
std::vector<std::uint8_t> StoredTable(const std::string& relative, TableCounting counting) {
  return ScrambleTable(*TableTextFromSource(ReadSource(relative)), counting);
}

class ConverterWindowTest : public ::testing::Test {
 protected:
  // The scoped services are given references to the fakes, which are declared before them and so
  // already exist here.
  ConverterWindowTest() : useBoxes_(boxes_), useFonts_(faces_), useResources_(resources_) {
    // Drops a window left in the runtime by an earlier test before the folder and fonts it would
    // use are changed.
    ui::FormRuntime::Get().Reset();
    // The window writes its settings and its fonts cache below the program folder, so this has to
    // point to the temporary folder before a window is loaded.
    SetProgramFolder(Utf8ToUtf16(folder_.path().string()));
    // The recursive copy makes only the last folder of its target, not the parents, so the whole
    // path has to exist first. Copying a folder onto an existing one then puts its contents there.
    std::filesystem::create_directories(Dir());
    std::filesystem::copy(std::string(KOVIRA_SOURCE_DIR) + "/data/Kuvo/Tamil Fonts Converter", Dir(),
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    // Chosen for the edge cases: a vertical font marked with "@", a TSCII name in lower case, one
    // Unicode font, and TSCII names out of order so that sorting shows.
    screenFonts_.names = {u"Arial", u"TSCu_Times", u"@TSCu_Paranar", u"TSCu_Paranar", u"Latha", u"tscu_Comic"};
    faces_.installed = screenFonts_.names;
    ui::SetPlatform({nullptr, nullptr, nullptr, &screenFonts_, nullptr});
    for (int id : {101, 152, 203, 254})
      resources_.resources[{id, u"CUSTOM"}] =
          StoredTable("resources/converter/table-" + std::to_string(id) + ".txt", TableCounting::kWithMark);
    // The quotes table shares the id 101 with a conversion table; only the resource type tells
    // them apart.
    resources_.resources[{101, u"MIRLAN"}] =
        StoredTable("resources/converter/quotes-101.txt", TableCounting::kAfterMark);
  }
  // The body of a destructor runs before the members are destroyed, so the windows go while the
  // fakes and services still stand. After that the platform lets go of its pointer to
  // screenFonts_, which is about to end.
  ~ConverterWindowTest() override {
    ui::FormRuntime::Get().Reset();
    ui::SetPlatform({});
    SetProgramFolder(u"");
  }

  std::filesystem::path Dir() const { return folder_.path() / "Kuvo" / "Tamil Fonts Converter"; }
  std::u16string SettingsText() const { return ReadTextFile(Utf8ToUtf16((Dir() / "Settings.txt").string())).text; }
  // The unnamed stream closes at the end of the statement, so the text is wholly written before
  // the window is loaded. The old contents are replaced, not added to.
  void WriteSettings(const std::string& text) const { std::ofstream(Dir() / "Settings.txt", std::ios::binary) << text; }
  // Looks for a part of the prompt in the boxes noted since the list was last cleared; a test that
  // repeats its steps has to clear it between them.
  bool Shown(std::u16string_view text) const {
    for (const auto& box : boxes_.shown)
      if (box.prompt.find(text) != std::u16string::npos) return true;
    return false;
  }
  // Gives the same window at each call until the runtime is reset, also after the window was
  // closed, so a test may call it again to reach the one it has.
  FontsConverterWindow& Window() { return ui::FormRuntime::Get().Instance<FontsConverterWindow>(); }

  testing::TempFolder folder_;
  testing::FakeMessageBox boxes_;
  testing::FakeFonts faces_;
  testing::FakeResources resources_;
  ListedFonts screenFonts_;
  // Declared after the fakes on purpose: members are destroyed in reverse order, so each service
  // is released before the fake it refers to.
  ScopedService<MessageBoxService> useBoxes_;
  ScopedService<FontService> useFonts_;
  ScopedService<ResourceSource> useResources_;
};

TEST_F(ConverterWindowTest, LoadFillsTheListsAndWritesTheFontsCache) {
  FontsConverterWindow& w = Window();
  w.Load();
  EXPECT_TRUE(w.LoadFinished());
  ASSERT_EQ(w.fromEncodingList.ListCount(), 30);  // "Unicode" and the 29 legacy encodings
  EXPECT_EQ(w.toEncodingList.List(1), u"TSCII");
  // Two fixed entries come before the installed fonts, so the first font found stands at index 2.
  ASSERT_EQ(w.unicodeFontList.ListCount(), 3);  // "Latha" is the one listed Unicode font installed
  EXPECT_EQ(w.unicodeFontList.List(2), u"Latha");
  EXPECT_EQ(w.InstalledFonts().front(), kFontsCacheHeader);
  // The header takes index 0, so the system's third font is at index 3. A vertical font keeps its
  // place as an empty entry and is not removed, so the fonts after it do not move up.
  EXPECT_EQ(w.InstalledFonts()[3], u"");  // the vertical "@" font
  EXPECT_TRUE(std::filesystem::exists(Dir() / "KoviraDazi-WinFontsList.txt"));
  EXPECT_EQ(w.legacyFontList.ListCount(), 0);
  EXPECT_EQ(w.cmbFromQuote.ListCount(), 0);
  EXPECT_TRUE(boxes_.shown.empty());
  // The box's tip names the syllables whose shapes it chooses.
  EXPECT_NE(w.chbNewForm.ToolTipText().find(u"\u0BB0\u0BBF and \u0BB0\u0BC0"), std::u16string::npos);
}

TEST_F(ConverterWindowTest, ClosingKeepsTheInstanceAndTheNextOpeningRebuildsTheLists) {
  FontsConverterWindow& w = Window();
  w.Load();
  w.toEncodingList.SetListIndex(1);
  // The two fixed entries and the three TSCII fonts; the vertical one is left out.
  ASSERT_EQ(w.legacyFontList.ListCount(), 5);
  const std::vector<std::u16string> installed = w.InstalledFonts();
  w.Unload(ui::UnloadReason::User);
  // Would destroy a window that had really been unloaded. The same address and the kept lists
  // below show that closing this one does not end it.
  ui::FormRuntime::Get().ReleaseUnloaded();
  FontsConverterWindow& again = Window();
  EXPECT_EQ(&again, &w);
  EXPECT_TRUE(again.LoadFinished());
  EXPECT_EQ(again.InstalledFonts(), installed);
  EXPECT_EQ(again.legacyFontList.ListCount(), 5);  // kept while closed
  again.Load();
  EXPECT_EQ(again.fromEncodingList.ListCount(), 30);  // rebuilt, not added to
  EXPECT_EQ(again.unicodeFontList.ListCount(), 3);
  EXPECT_EQ(again.toEncodingList.ListIndex(), 1);  // from the settings file
  EXPECT_EQ(again.legacyFontList.ListCount(), 5);
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(ConverterWindowTest, TheLogoPicturesCarryTheTitleAndOpenTheAboutBox) {
  FontsConverterWindow& w = Window();
  w.Load();
  int aboutShown = 0;
  // Called for each form shown modally. Adding the comparison counts the about box and no other
  // form.
  ui::FormRuntime::Get().modalDriver = [&](ui::Form& form) { aboutShown += form.Name() == u"frmAbout"; };
  for (ui::Picture* picture : {&w.picKovira1Logo, &w.picKovira2Logo, &w.picKovira1}) picture->UserClick();
  // The driver refers to a local variable and the runtime outlives this test, so it has to be
  // taken out before the function ends.
  ui::FormRuntime::Get().modalDriver = nullptr;
  EXPECT_EQ(aboutShown, 3);
  EXPECT_EQ(w.picKovira1Logo.ToolTipText().rfind(u"Kovira - A MultiLingual", 0), 0u);
  EXPECT_EQ(w.picKovira2Logo.ToolTipText(), w.picKovira1Logo.ToolTipText());
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(ConverterWindowTest, ChoosingTsciiListsItsFontsSortedAndSavesTheChoice) {
  FontsConverterWindow& w = Window();
  w.Load();
  w.toEncodingList.SetListIndex(1);
  // After the two fixed entries the order is by code units, not by alphabet: "T" is 0x54 and "t"
  // is 0x74, so "tscu_Comic" comes after both names in capitals, though C is before P.
  const std::vector<std::u16string> expected = {u"Any Font", u"Default Font", u"TSCu_Paranar", u"TSCu_Times",
                                                u"tscu_Comic"};
  ASSERT_EQ(w.legacyFontList.ListCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w.legacyFontList.List(i), expected[i]);
  EXPECT_EQ(w.legacyFontList.ListIndex(), 0);
  EXPECT_NE(SettingsText().find(u"`````To Index\r\n1\r\n"), std::u16string::npos);
  EXPECT_NE(SettingsText().find(u"`````NonUni Index\r\n0\r\n"), std::u16string::npos);
  // Unicode to a legacy encoding: the quote lists are filled from the quotes table
  EXPECT_EQ(w.cmbFromQuote.ListCount(), 6);
  ASSERT_EQ(w.cmbToQuote.ListCount(), 6);
  EXPECT_EQ(w.cmbToQuote.List(2), u"\u2018");
  EXPECT_EQ(w.cmbToQuote.Font().name, u"TSCu_Paranar");

  // The font list belongs to whichever side is the legacy encoding, so it keeps its five entries
  // when the sides change places. The quote lists serve only the way from Unicode and are emptied.
  w.cmdSwap_Click();
  EXPECT_EQ(w.fromEncodingList.ListIndex(), 1);
  EXPECT_EQ(w.toEncodingList.ListIndex(), 0);
  EXPECT_EQ(w.legacyFontList.ListCount(), 5);
  EXPECT_EQ(w.cmbFromQuote.ListCount(), 0);
}

TEST_F(ConverterWindowTest, StoredSettingsAreAppliedWithoutQuestions) {
  // The settings are pairs of lines, a name after five backticks and its value below. Sections may
  // be missing, and the last value needs no line end.
  WriteSettings(
      "t\r\n`````From Index\r\n1\r\n`````To Index\r\n0\r\n`````NonUni Index\r\n3\r\n"
      "`````Plain Text\r\n1\r\n`````Quotes Format\r\n2");
  FontsConverterWindow& w = Window();
  w.Load();
  EXPECT_EQ(w.fromEncodingList.ListIndex(), 1);
  EXPECT_EQ(w.legacyFontList.ListCount(), 5);  // filled by the stored font index's refill
  // The stored index 3 does not remain: the list ends on its first entry, as after a choice by
  // hand.
  EXPECT_EQ(w.legacyFontList.ListIndex(), 0);
  EXPECT_EQ(w.chbConvertAsPlainText.Value(), 1);
  EXPECT_TRUE(w.optDecorQ.Value());
  // Ticking plain text by hand asks a question; taking the same value from the file must not.
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(ConverterWindowTest, ABadStoredValueStopsTheScanWithItsLine) {
  // The encoding lists hold 30 entries, 0 to 29, so 60 cannot be chosen. The vowel signs value
  // comes after it in the file and is therefore never applied.
  WriteSettings("t\r\n`````To Index\r\n60\r\n`````Vowel Signs\r\n1");
  FontsConverterWindow& w = Window();
  w.Load();
  EXPECT_TRUE(Shown(u"TFC - LdS 1"));
  EXPECT_EQ(w.chbVowelSigns.Value(), 0);
  EXPECT_TRUE(w.LoadFinished());
}

TEST_F(ConverterWindowTest, AMissingSettingsFileIsNotReplacedByAnEmptyOne) {
  std::filesystem::remove(Dir() / "Settings.txt");
  FontsConverterWindow& w = Window();
  w.Load();
  w.chbVowelSigns.SetValue(1);
  EXPECT_FALSE(std::filesystem::exists(Dir() / "Settings.txt"));
}

TEST_F(ConverterWindowTest, PlainTextOptionAsksAndSavesTheAnswer) {
  FontsConverterWindow& w = Window();
  w.Load();
  // Assigning replaces the queue, so no answer left from an earlier step is used. After No the box
  // is unticked again and 0 is what the file holds.
  boxes_.answers = {kIdNo};
  w.chbConvertAsPlainText.SetValue(1);
  EXPECT_EQ(w.chbConvertAsPlainText.Value(), 0);
  EXPECT_NE(SettingsText().find(u"`````Plain Text\r\n0"), std::u16string::npos);
  boxes_.answers = {kIdYes};
  w.chbConvertAsPlainText.SetValue(1);
  EXPECT_NE(SettingsText().find(u"`````Plain Text\r\n1"), std::u16string::npos);
}

constexpr std::u16string_view kNotStartedText =
    u"It seems like you have not started MS Word yet OR opened any document in it yet. So, please check and start "
    u"MS Word and/or open any MS Word document, for the conversion process to be effected.";
constexpr std::u16string_view kRestartText =
    u"Kovira++ detects a 'situation' wherein you need to close and restart it, for the conversion process to take "
    u"place.\r\n\r\nThe aforesaid situation usually arises when you 'close MS Word (OR) close and restart MS "
    u"Word', when Kovira++ is running.";

// The list of the word processor's processes as the program keeps it.
struct ProcessList {
  bool known = false;
  bool foundOnLookingAgain = false;
  int looks = 0;
  ProcessList() {
    // Both functions keep a pointer to this object, so it must stay where it is until its
    // destructor clears the watch. A look can only add knowledge: once known is true it stays
    // true.
    SetWordProcessWatch({[this] { return known; },
                         [this] {
                           ++looks;
                           known = known || foundOnLookingAgain;
                         }});
  }
  ~ProcessList() { SetWordProcessWatch({}); }
};

TEST_F(ConverterWindowTest, ConvertWithoutTheWordProcessorTellsWhetherOneRuns) {
  struct Case {
    bool known;
    bool foundOnLookingAgain;
    std::u16string_view text;
    int looks;
  };
  // Three outcomes: nothing known and nothing found on looking asks the user to start the word
  // processor; found only on looking asks for a restart; already known asks for a restart without
  // looking, hence 0 looks.
  for (const Case& c : {Case{false, false, kNotStartedText, 1}, Case{false, true, kRestartText, 1},
                        Case{true, false, kRestartText, 0}}) {
    ProcessList processes;
    processes.known = c.known;
    processes.foundOnLookingAgain = c.foundOnLookingAgain;
    // The passes share one fixture and one window, so the box of the pass before would break the
    // count of one below.
    boxes_.shown.clear();
    FontsConverterWindow& w = Window();
    w.Load();
    w.cmdConvert_Click();
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].prompt, c.text);
    EXPECT_EQ(processes.looks, c.looks);
  }
}

// The word processor's two roads: its application-global object, which may be
// out of reach, and the running instance found by its class name.
class TwoRoads : public word::WordProcessor {
 public:
  explicit TwoRoads(word::MemoryWord& app) : app_(app) {}
  bool globalFails = false;
  word::Application& Running() override { return app_; }
  word::Application& Global() override {
    if (globalFails) throw word::WordError(ErrorInfo{-2147417848, u"Kovira++", u"Automation error"});
    return app_;
  }

 private:
  word::MemoryWord& app_;
};

TEST_F(ConverterWindowTest, AFailedProbeTakesTheLateRoadWithItsTextsAndTags) {
  word::MemoryWord app;
  TwoRoads roads(app);
  ScopedService<word::WordProcessor> useWord(roads);
  FontsConverterWindow& w = Window();
  w.Load();
  // No document is open yet, so the late road has nothing to convert either and the plain message
  // appears in place of an error report.
  roads.globalFails = true;
  w.cmdConvert_Click();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].prompt,
            u"You have not opened any MS Word document yet. Or, you have not started MS Word yet.");

  struct Case {
    bool globalFails;
    bool toUnicode;
    std::u16string_view tag;
  };
  // The failed probe changes the tag only on the way from Unicode; to Unicode both roads report
  // the same one.
  for (const Case& c : {Case{false, true, u"'NonUni2Uni'"}, Case{true, true, u"'NonUni2Uni'"},
                        Case{false, false, u"'Uni2NonUni'"}, Case{true, false, u"'Uni2NonUni-Frmtd-Fresh'"}}) {
    roads.globalFails = c.globalFails;
    // Leaves the document opened below as the only one in each case.
    app.CloseAll();
    word::MemoryDocument& doc = app.Open(c.toUnicode ? u"\u00BE\u00C1" : u"\u0BA4\u0BAE\u0BBF");
    // Makes the first Execute on the document fail, so that the conversion ends in its error
    // handler, whose report carries the tag.
    doc.FailOnExecute(1);
    w.fromEncodingList.SetListIndex(c.toUnicode ? 1 : 0);
    w.toEncodingList.SetListIndex(c.toUnicode ? 0 : 1);
    // Set after the encodings, because choosing a legacy encoding fills this list anew and goes
    // back to its first entry. Index 2 is "TSCu_Paranar".
    w.legacyFontList.SetListIndex(2);
    boxes_.shown.clear();
    boxes_.answers = {kIdYes};  // the backup warning
    w.cmdConvert_Click();
    // First the backup warning, then the error report; the report is therefore at index 1.
    ASSERT_EQ(boxes_.shown.size(), 2u);
    EXPECT_NE(boxes_.shown[1].prompt.find(c.tag), std::u16string::npos) << Utf16ToUtf8(c.tag);
    EXPECT_EQ(app.ScreenUpdatingLog().back(), true);  // the handler shows the screen again
  }
}

TEST_F(ConverterWindowTest, QuotesWithoutTheWordProcessorGiveTheCommonReport) {
  FontsConverterWindow& w = Window();
  w.Load();
  // No word processor service is set in this test, so the object cannot be had and the report
  // shows the tag, the number and the description.
  w.cmdConvertQuotes_Click();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  const std::u16string& report = boxes_.shown[0].prompt;
  EXPECT_NE(report.find(u"'CQ1'"), std::u16string::npos);
  EXPECT_NE(report.find(u"No.: 429"), std::u16string::npos);
  EXPECT_NE(report.find(u"Desc.: ActiveX component can't create object"), std::u16string::npos);
}

TEST_F(ConverterWindowTest, ConvertsATsciiDocumentToUnicodeAndBack) {
  word::MemoryWord word;
  ScopedService<word::WordProcessor> useWord(word);
  // Bold is set so that the check after the conversion can tell whether the formatting was carried
  // over with the new font.
  const word::CharFormat tscii{u"TSCu_Paranar", u"TSCu_Paranar", true, false, 0, 0, false};
  // "Tamil is a classical language." in TSCII as Windows-1252 characters, then English
  word::MemoryDocument& doc =
      word.Open(u"\u00BE\u00C1\u00A2\u00FA \u00B4\u00D5 \u00A6\u00BA\u00F5\u00A6\u00C1\u00A1\u00C6\u00A2", tscii);
  doc.Append(u" ok", {u"Arial", u"Arial"});
  FontsConverterWindow& w = Window();
  w.Load();
  w.fromEncodingList.SetListIndex(1);
  w.legacyFontList.SetListIndex(2);  // "TSCu_Paranar"
  w.unicodeFontList.SetListIndex(2);
  boxes_.answers = {kIdYes};  // the backup warning
  w.cmdConvert_Click();
  EXPECT_EQ(doc.Text(),
            u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD \u0B92\u0BB0\u0BC1 "
            u"\u0B9A\u0BC6\u0BAE\u0BCD\u0BAE\u0BCA\u0BB4\u0BBF ok");
  EXPECT_EQ(doc.FormatAt(0).font, u"Latha");
  EXPECT_TRUE(doc.FormatAt(0).bold);
  // Only the beginning is compared, since the time taken differs from run to run; a result of 0
  // means the caption starts with this text.
  EXPECT_EQ(w.lblPerc.Caption().rfind(u"100% Completed. Time taken = ", 0), 0u);

  // and back: Unicode to TSCII in the default TSCII font
  for (int i = 0; i < static_cast<int>(doc.Text().size()); ++i) doc.MakeRange(i, i + 1)->SetFontNameBi(u"Latha");
  w.cmdSwap_Click();
  // "Default Font" is not a font's name: the window has to turn it into a real one, and the last
  // check expects "TSCu_Paranar".
  w.legacyFontList.SetListIndex(1);
  boxes_.answers = {kIdYes};
  w.cmdConvert_Click();
  EXPECT_EQ(doc.Text(), u"\u00BE\u00C1\u00A2\u00FA \u00B4\u00D5 \u00A6\u00BA\u00F5\u00A6\u00C1\u00A1\u00C6\u00A2 ok");
  EXPECT_EQ(doc.FormatAt(0).font, u"TSCu_Paranar");
}

// The window answers its messages while a conversion runs; a click on Convert or CQ
// meanwhile starts no second conversion of the same document.
TEST_F(ConverterWindowTest, AClickDuringAConversionStartsNoSecondOne) {
  word::MemoryWord word;
  ScopedService<word::WordProcessor> useWord(word);
  const word::CharFormat tscii{u"TSCu_Paranar", u"TSCu_Paranar", true, false, 0, 0, false};
  word::MemoryDocument& doc = word.Open(u"\u00BE\u00C1\u00A2\u00FA \u00B4\u00D5", tscii);
  FontsConverterWindow& w = Window();
  w.Load();
  w.fromEncodingList.SetListIndex(1);
  w.legacyFontList.SetListIndex(2);
  w.unicodeFontList.SetListIndex(2);
  // One answer is enough for a single conversion. The spare ones would let a second conversion go
  // on, and its boxes would then show in the count.
  boxes_.answers = {kIdYes, kIdYes, kIdYes};
  int pumped = 0;
  ui::ScopedMessagePump pump([&] {
    // Clicks only at the first pump. The count is raised before the clicks, so a pump run from
    // inside them returns at once and does not click again.
    if (pumped++ > 0) return;
    w.cmdConvert.Click();
    w.cmdConvertQuotes.Click();
  });
  w.cmdConvert_Click();
  // Without this the test would also pass if messages were never run and nothing had been clicked.
  EXPECT_GT(pumped, 0);
  EXPECT_EQ(boxes_.shown.size(), 1u);  // the one backup warning
  EXPECT_EQ(doc.Text(), u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD \u0B92\u0BB0\u0BC1");
  // Once it has ended, Convert works again.
  boxes_.answers = {kIdNo};
  // Answering No to the backup warning is enough: the second box proves that the button works
  // again, and the document is not converted twice.
  w.cmdConvert_Click();
  EXPECT_EQ(boxes_.shown.size(), 2u);
}

// A stored table that cannot be read, or whose rules do not parse, stops the
// conversion with its reports before the document changes, in both
// directions and with either way of converting.
TEST_F(ConverterWindowTest, ADamagedTableConvertsNothing) {
  struct Damage {
    const char* name;
    std::vector<std::uint8_t> stored;
    bool unreadable;
  };
  // The two damages fail at different steps. The single byte cannot be turned back into a table at
  // all. The other is scrambled properly and reads well, but its second line has no blank between
  // the legacy and the Unicode side.
  const Damage damages[] = {
      {"unreadable", {0x41}, true},
      {"a rule without a blank", ScrambleTable(u"\u00BE \u0BA4\r\n\u00C1", TableCounting::kWithMark), false}};
  for (const Damage& damage : damages) {
    for (const bool plain : {false, true}) {
      for (const bool fromUnicode : {false, true}) {
        SCOPED_TRACE(std::string(damage.name) + (plain ? ", plain text" : ", keeping formats") +
                     (fromUnicode ? ", from Unicode" : ", to Unicode"));
        // Each of the eight passes, two damages by two ways by two directions, starts with a new
        // window. The settings file stays in the folder, so choices saved by the pass before are
        // loaded again, and the steps below set each one they depend on.
        ui::FormRuntime::Get().Reset();
        boxes_.shown.clear();
        for (int id : {101, 152, 203, 254}) resources_.resources[{id, u"CUSTOM"}] = damage.stored;
        word::MemoryWord word;
        ScopedService<word::WordProcessor> useWord(word);
        const std::u16string text = fromUnicode ? u"தமிழ்" : u"\u00BE\u00C1\u00A2\u00FA";
        const std::u16string font = fromUnicode ? u"Latha" : u"TSCu_Paranar";
        word::MemoryDocument& doc = word.Open(text, {font, font});
        FontsConverterWindow& w = Window();
        w.Load();
        boxes_.answers = {kIdYes};  // plain text: the loss of formatting is accepted
        w.chbConvertAsPlainText.SetValue(plain ? 1 : 0);
        w.fromEncodingList.SetListIndex(fromUnicode ? 0 : 1);
        w.toEncodingList.SetListIndex(fromUnicode ? 1 : 0);
        w.legacyFontList.SetListIndex(fromUnicode ? 1 : 2);
        // Setting plain text may have asked its question; only the boxes of the conversion itself
        // are to be searched.
        boxes_.shown.clear();
        boxes_.answers = {kIdYes, kIdYes, kIdYes};  // backup, and whatever else is asked
        w.cmdConvert_Click();
        // Compared as UTF-8 so that a failure prints readable text.
        EXPECT_EQ(Utf16ToUtf8(doc.Text()), Utf16ToUtf8(text));
        EXPECT_EQ(doc.FormatAt(0).font, font);
        // This tag stands for the reading step, so it must appear for the unreadable table and
        // must not for the one that fails later, in its rules.
        EXPECT_EQ(Shown(u"'GBTA1'"), damage.unreadable);
        // For plain text from Unicode this gives 'Uni2NonUni-P'; when formats are kept it gives
        // 'Uni2NonUni'.
        const std::u16string tag =
            std::u16string(fromUnicode ? u"'Uni2NonUni" : u"'NonUni2Uni") + (plain ? u"-P'" : u"'");
        EXPECT_TRUE(Shown(tag)) << Utf16ToUtf8(tag);
      }
    }
  }
}

TEST_F(ConverterWindowTest, RefusesWhatCannotBeConverted) {
  word::MemoryWord word;
  ScopedService<word::WordProcessor> useWord(word);
  FontsConverterWindow& w = Window();
  w.Load();
  w.cmdConvert_Click();  // no document: the probe fails and the late road answers
  EXPECT_TRUE(Shown(u"You have not opened any MS Word document yet. Or, you have not started MS Word yet."));
  word.Open(u"x");
  boxes_.answers = {kIdYes};
  // Nothing has been chosen since loading, and the window starts with the same encoding on both
  // sides.
  w.cmdConvert_Click();
  EXPECT_TRUE(Shown(u"Same encoding chosen for 'From' and 'To' encodings"));
  screenFonts_.names = {u"Arial"};
  faces_.installed = screenFonts_.names;
  // The window works from the list it made on loading, so the changed fonts count only once that
  // list is generated again.
  w.cmdGenFontsList_Click();
  w.toEncodingList.SetListIndex(1);  // no TSCII font is installed now
  boxes_.answers = {kIdYes};
  w.cmdConvert_Click();
  EXPECT_TRUE(Shown(u"No suitable font found in your system"));
  w.cmdConvertQuotes_Click();
  EXPECT_TRUE(Shown(u"The NonUnicode font you have selected does not exist in your system."));
}

// The hourglass stands while the fonts are listed and the window's messages run
// between them, and goes before the end is told, also when the listing fails.
TEST_F(ConverterWindowTest, RegeneratingTheFontsListShowsTheWaitPointer) {
  FontsConverterWindow& w = Window();
  w.Load();
  CountingDesktop desktop;
  ScopedService<ui::Desktop> useDesktop{desktop};
  screenFonts_.desktop = &desktop;
  // The six names already there stay and 244 more are added. With the header that makes the 251
  // entries checked below.
  screenFonts_.names.resize(250, u"Arial");  // messages run at the 1st, 101st and 201st font
  std::vector<int> waitsAtPumps;
  const ui::ScopedMessagePump pump{[&] { waitsAtPumps.push_back(desktop.waits); }};
  w.cmdGenFontsList.Click();
  EXPECT_EQ(screenFonts_.waitsWhileListing, std::vector<int>{1});
  EXPECT_EQ(waitsAtPumps, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(desktop.waits, 0);
  EXPECT_EQ(w.lblPerc.Caption(), u"Fonts list generation process completed.");
  EXPECT_EQ(w.InstalledFonts().size(), 251u);

  // The second listing still notes one standing wait pointer, then throws; the count must return
  // to 0 on this path as well.
  screenFonts_.fails = true;
  w.cmdGenFontsList.Click();
  EXPECT_EQ(screenFonts_.waitsWhileListing, (std::vector<int>{1, 1}));
  EXPECT_EQ(desktop.waits, 0);
  // The listing that succeeded tells its end in the caption, so the only box is the failure's.
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_NE(boxes_.shown.front().prompt.find(u"GFL"), std::u16string::npos);
}

TEST(QuickSortStrings, SortsByCodeUnits) {
  std::vector<std::u16string> items = {u"b", u"B", u"a", u"A", u"b", u"Z"};
  // Both bounds are included, so six items are sorted with 0 and 5.
  QuickSortStrings(items, 0, 5);
  EXPECT_EQ(items, (std::vector<std::u16string>{u"A", u"B", u"Z", u"a", u"b", u"b"}));
}

TEST(MatchFonts, MatchesBeginningsIgnoringCase) {
  // The header and the empty entry must never match, not even an empty beginning, which leaves
  // three names; "xTSC" holds the letters but does not begin with them.
  const std::vector<std::u16string> fonts = {kFontsCacheHeader.data(), u"TSCu_A", u"", u"xTSC", u"tsc2"};
  EXPECT_EQ(MatchFonts(fonts, {u"TSC"}), (std::vector<std::u16string>{u"TSCu_A", u"tsc2"}));
  // Beginnings are not merged: "TSCu_A" fits both and is listed twice. The two stand together
  // before "tsc2", so the result is sorted as a whole and not beginning by beginning.
  EXPECT_EQ(MatchFonts(fonts, {u"TSC", u"TSCu"}), (std::vector<std::u16string>{u"TSCu_A", u"TSCu_A", u"tsc2"}));
  EXPECT_EQ(MatchFonts(fonts, {u""}).size(), 3u);  // an empty beginning matches every named font
  EXPECT_TRUE(MatchFonts(fonts, {}).empty());
}

class Win1252Test : public ::testing::Test {
 protected:
  Win1252Test() { ui::FormRuntime::Get().Reset(); }
  ~Win1252Test() override { ui::FormRuntime::Get().Reset(); }
};

TEST_F(Win1252Test, FillsTheTableFromTheInstalledFile) {
  Win1252TableWindow w;
  w.FillTable(Utf8ToUtf16(ReadSource("data/Kuvo/Techs/inps/win1252.txt")));
  // One heading row and 256 codes, so code n stands in row n + 1: code 128 is in row 129, with 80
  // as its hexadecimal form and 8364, which is 20AC, as its code point.
  EXPECT_EQ(w.win1252Grid.Rows(), 257);
  EXPECT_EQ(w.win1252Grid.TextMatrix(129, 0), u"128");
  EXPECT_EQ(w.win1252Grid.TextMatrix(129, 1), u"80");
  EXPECT_EQ(w.win1252Grid.TextMatrix(129, 2), u"8364");
  EXPECT_EQ(w.win1252Grid.TextMatrix(129, 3), u"20AC");
  EXPECT_EQ(w.win1252Grid.TextMatrix(129, 4), u"EURO SIGN");
  EXPECT_EQ(w.win1252Grid.TextMatrix(130, 2), u"-");
  EXPECT_EQ(w.win1252Grid.TextMatrix(130, 3), u"-");
  // The coloured rows run from 129 to 160, the codes 128 to 159 where Windows-1252 departs from
  // Latin-1; the rows just outside both ends are checked to be plain.
  EXPECT_TRUE(w.win1252Grid.CellBackColor(129, 4).has_value());
  EXPECT_TRUE(w.win1252Grid.CellBackColor(160, 0).has_value());
  EXPECT_FALSE(w.win1252Grid.CellBackColor(128, 0).has_value());
  EXPECT_FALSE(w.win1252Grid.CellBackColor(161, 0).has_value());
  EXPECT_EQ(w.win1252Grid.TextMatrix(0, 2), u"Equivalent Unicode \rCode Point");
  for (int c = 0; c < 5; ++c) EXPECT_GT(w.win1252Grid.ColWidth(c), 120) << c;

  w.win1252Grid_CellClick(0, 2, 2);  // a right click does nothing
  EXPECT_EQ(w.win1252Grid.TextMatrix(1, 0), u"0");
  // A left click on a heading sorts by that column, highest first, and the next click turns the
  // order round. The values compare as numbers: as text, "99" would come before "8482".
  w.win1252Grid_CellClick(0, 2, 1);
  EXPECT_EQ(w.win1252Grid.TextMatrix(1, 2), u"8482");  // the trade mark sign has the highest code point
  w.win1252Grid_CellClick(0, 2, 1);
  EXPECT_EQ(w.win1252Grid.TextMatrix(w.win1252Grid.Rows() - 1, 2), u"8482");
}

TEST_F(Win1252Test, AMissingFileStillShowsTheRows) {
  Win1252TableWindow w;
  w.FillTable(u"");
  EXPECT_EQ(w.win1252Grid.TextMatrix(5, 0), u"-1");
  EXPECT_EQ(w.win1252Grid.TextMatrix(5, 2), u"-");
}

}  // namespace
}  // namespace kovira::converter
