/*
 * Converts Tamil text in a word processor document between legacy font encodings and Unicode by
 * applying a table of source and target rules in order. The formatted conversions hand rules one
 * by one to the word processor's own find and replace, so formatting survives. The plain-text ones
 * read the text out, run it through compiled scans in memory and write it back as one string. Rule
 * order carries meaning on both roads, since a later rule may read what an earlier one wrote. The
 * entry points choose the road and run it under a guard that turns exceptions into an error report
 * and switches screen updating back on.
 */
#include "converter/conversions.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "converter/conversion_table.h"
#include "shared/msgbox.h"
#include "shared/utf.h"

namespace kovira::converter {
namespace {

using word::Application;
using word::FindSettings;
using word::FindWrap;
using word::Range;
using word::ReplaceMode;

constexpr std::u16string_view kCrLf = u"\r\n";

// The rules in the form the word processor is given them.
struct WordRules {
  // Sources and targets run in parallel: index i in both is rule i, and the indexes in classes
  // refer to the same numbering, so entries must not be added or removed after classification.
  ParsedTable table;
  RuleClasses classes;
};

// Classification comes first because it has to see the characters as the table has them. Doubling
// the carets afterwards makes a caret literal for the word processor, which would otherwise read
// it as the start of a special code.
WordRules PrepareToUnicodeRules(const std::u16string& tableText, bool vowelSigns) {
  WordRules rules{ParseTable(tableText), {}};
  rules.classes = ClassifyToUnicode(rules.table, vowelSigns);
  for (auto& s : rules.table.sources) s = DoubleCarets(s);
  for (auto& t : rules.table.targets) t = DoubleCarets(t);
  return rules;
}

WordRules PrepareFromUnicodeRules(const std::u16string& tableText, bool vowelSigns) {
  WordRules rules{ParseTable(tableText), {}};
  rules.classes = ClassifyFromUnicode(rules.table, vowelSigns);
  // A caret in the Unicode text is itself (a table writes the full-width form
  // of punctuation its font cannot draw, the caret among them).
  for (auto& s : rules.table.sources) s = DoubleCarets(s);
  for (auto& t : rules.table.targets) t = DoubleCarets(t);
  // Applies to a table of a single rule. It must follow the caret doubling, or the caret of the
  // inserted code would itself be doubled: a target of a\b becomes a^92b here, but would end up as
  // a^^92b in the other order.
  if (rules.table.LastIndex() == 0) {  // a backslash would start a group reference in a wildcard replacement
    std::u16string escaped;
    for (char16_t c : rules.table.targets[0]) escaped += (c == u'\\') ? std::u16string(u"^92") : std::u16string(1, c);
    rules.table.targets[0] = escaped;
  }
  return rules;
}

// Counts a step for each call but shows text at every fiftieth rule from 50 on, so rule 50 of a
// table whose last index is 200 shows 25%. The loops stop at lastRule while the percentage is
// taken from the table's last index, so the figures need not get near 100.
void ReportProgress(std::int32_t i, std::int32_t lastIndex, std::u16string_view suffix, ConversionProgress& progress) {
  progress.Step();
  // The check for i below 50 keeps rule 0 out, which would pass the remainder test, and a last
  // index of 0 must not reach the division.
  if (i < 50 || i % 50 != 0 || lastIndex <= 0) return;
  const auto percent = static_cast<std::int64_t>(static_cast<double>(i) / lastIndex * 100.0);
  progress.Show(AsciiToUtf16(std::to_string(percent)) + u"%" + std::u16string(suffix));
  progress.PumpMessages();
}

// Overwrites just these three settings. Font conditions, direction and wrap stay as the caller
// left them, which is why a caller that keeps one Find can set them once before its loop.
void SetUpRule(FindSettings& f, const WordRules& rules, std::int32_t i) {
  f.text = rules.table.sources[i];
  f.replacement.text = rules.table.targets[i];
  f.matchWildcards = rules.classes.wildcard[i];
}

// The selection question; nothing when the user neither said Yes nor No.
enum class Scope { kSelection, kDocument, kNone };
// With nothing selected there is nothing to ask, and the whole document is taken without a prompt.
// Cancel, or closing the box, gives kNone, and callers must then leave the document alone.
Scope AskScope(Application& word) {
  if (word.SelectionRange()->Text().empty()) return Scope::kDocument;
  const int answer = UniMsgBox(SelectionQuestion(), kMsgYesNoCancel, kAppTitle);
  if (answer == kIdYes) return Scope::kSelection;
  if (answer == kIdNo) return Scope::kDocument;
  return Scope::kNone;
}

// Clearing the undo list means a finished conversion cannot be taken back through the word
// processor, in the formatted conversions too. The start value must come from the same progress
// object's NowSeconds.
void FinishConversion(Application& word, ConversionProgress& progress, std::int64_t start) {
  progress.Show(CompletedText(progress.NowSeconds() - start));
  word.ActiveDocument().UndoClear();
  word.SetScreenUpdating(true);
  word.ActiveDocument().UndoClear();
}

// Errors that carry their own report are passed on unchanged. The out_of_range case covers the
// at() lookups in the font lists, so a font index beyond its list reaches the user as error 9;
// whatever is left becomes error 5 with the exception's own text.
ErrorInfo InfoOf(const std::exception& e) {
  if (auto* w = dynamic_cast<const word::WordError*>(&e)) return w->Info();
  if (auto* t = dynamic_cast<const TableError*>(&e)) return t->Info();
  if (dynamic_cast<const std::out_of_range*>(&e)) return ErrorInfo{9, u"Kovira++", u"Subscript out of range"};
  return ErrorInfo{5, u"Kovira++", Utf8ToUtf16(e.what())};
}

// The error handler of a conversion: the word processor shows its screen
// again (and, for the plain-text ones, forgets the undo list) and the report
// names the conversion. A second failure while restoring is swallowed.
void HandleConversionError(Application& word, const std::exception& e, std::u16string_view tag, bool clearUndo) {
  const ErrorInfo info = InfoOf(e);
  // Each step has its own try block, so a document that can no longer clear its undo list does not
  // keep the screen from being switched back on or the report from being shown.
  try {
    if (clearUndo) word.ActiveDocument().UndoClear();
  } catch (...) {
  }
  try {
    word.SetScreenUpdating(true);
  } catch (...) {
  }
  try {
    if (clearUndo) word.ActiveDocument().UndoClear();
  } catch (...) {
  }
  ShowErrorReport(tag, info);
}

// Exceptions derived from std::exception end here and the caller gets no sign of failure besides
// the report; other exception types pass through. Edits made before the failure stay in the
// document.
template <class Body>
void Guarded(Application& word, std::u16string_view tag, bool clearUndo, Body body) {
  try {
    body();
  } catch (const std::exception& e) {
    HandleConversionError(word, e, tag, clearUndo);
  }
}

// The whole document: the screen stays still while the rules run.
void StartWholeDocument(Application& word, ConversionProgress& progress) {
  word.SetScreenUpdating(false);
  progress.Show(kPleaseWait);
  progress.PumpMessages();
}

// One Find for every rule over the whole document, continuing past its end.
void SearchWholeDocument(FindSettings& f) {
  f.ClearFormatting();
  f.replacement.ClearFormatting();
  f.matchCase = true;
  f.forward = true;
  f.wrap = FindWrap::kContinue;
  f.matchWholeWord = f.matchWildcards = f.matchSoundsLike = f.matchAllWordForms = false;
}

// ------------------------------------------------------- legacy to Unicode

struct ToUnicodeFonts {
  std::u16string source;  // empty: no condition
  std::u16string target;  // empty: the replaced text keeps its font
  // When set, source is empty and the caller goes through the fonts of the list one at a time
  // instead.
  bool allFonts = false;
};

// Entries 0 and 1 of the font lists stand for choices, and named fonts begin at index 2. A count
// of 4 or more therefore means at least two named legacy fonts, and the user is asked whether the
// font may be ignored. Yes leaves source empty, so text in whatever font is converted; No asks for
// a run per font; another answer returns nothing and the conversion ends before touching the
// document.
std::optional<ToUnicodeFonts> ChooseToUnicodeFonts(const ConversionChoices& c) {
  ToUnicodeFonts fonts;
  const auto count = static_cast<std::int32_t>(c.nonUniFonts.size());
  if (c.nonUniFontIndex == 0 && count >= 4) {
    const int answer = UniMsgBox(
        u"This document contains NonUnicode Tamil text in the 'selected NonUnicode Tamil font encoding' only AND "
        u"you do not mind if English texts (if at all, any) in this document are not kept intact after conversion. "
        u"YES or NO?\r\n\r\nYou can opt to click 'Cancel' also, to cancel going ahead with any conversion.",
        kMsgYesNoCancel | kMsgDefaultButton2, kAppTitle);
    if (answer == kIdNo) {
      fonts.allFonts = true;
    } else if (answer != kIdYes) {
      UniMsgBox(kNeitherYesNorNo, kMsgOk, kAppTitle);
      return std::nullopt;
    }
  } else if (c.nonUniFontIndex == 0) {
    // Fewer than four entries leaves one named font at index 2. A shorter list makes at() throw,
    // which the guard reports.
    fonts.source = c.nonUniFonts.at(2);
  } else if (c.nonUniFontIndex == 1) {
    fonts.source = c.DefaultFont(c.fromIndex);
  } else {
    fonts.source = c.nonUniFonts.at(static_cast<std::size_t>(c.nonUniFontIndex));
  }
  // Index 0 matches neither branch, so target stays empty and converted text keeps the font it
  // had.
  if (c.uniFontIndex == 1) {
    fonts.target = c.DefaultFont(0);
  } else if (c.uniFontIndex >= 2) {
    fonts.target = c.uniFonts.at(static_cast<std::size_t>(c.uniFontIndex));
  }
  return fonts;
}

std::u16string FontSuffix(const std::u16string& font) { return u" (" + font + u")"; }

// One source font (or none) over the selection: a fresh duplicate, every rule
// replaced all over it.
void RunToUnicodeOnSelection(const Range& selection, const WordRules& rules, const std::u16string& sourceFont,
                             const std::u16string& targetFont, std::u16string_view suffix,
                             ConversionProgress& progress) {
  auto working = selection.Duplicate();
  PrepareWordFind(*working, false);
  for (std::int32_t i = 0; i <= rules.classes.lastRule; ++i) {
    FindSettings& f = working->Find();
    // Set again for each rule, because a placeholder rule in the previous turn may have removed
    // the condition.
    if (!sourceFont.empty()) f.SetFontName(sourceFont);
    if (!targetFont.empty()) f.replacement.fontName = targetFont;
    SetUpRule(f, rules, i);
    // Has to come after the source font is set, since it overrides it. Text written by earlier
    // rules may already carry the target font, and a condition on the source font would pass over
    // it.
    if (rules.classes.placeholderBlock && rules.classes.placeholderBlock->Contains(i)) f.SetFontName(u"");
    working->Execute(ReplaceMode::kAll);
    ReportProgress(i, rules.table.LastIndex(), suffix, progress);
  }
}

// The whole document, with one Find kept for all rules: a search first, the
// replace-all only for rules that match.
void RunToUnicodeOnDocument(Range& working, const WordRules& rules, const std::u16string& sourceFont,
                            bool setFormatAtBlock, std::u16string_view suffix, ConversionProgress& progress) {
  FindSettings& f = working.Find();
  const auto& block = rules.classes.placeholderBlock;
  for (std::int32_t i = 0; i <= rules.classes.lastRule; ++i) {
    SetUpRule(f, rules, i);
    // With a block of rules 10 to 14, the font condition is dropped before rule 10 and put back
    // before rule 15. When the last rule lies inside the block it is not put back here, so a
    // caller running several fonts must set the font before each run.
    if (block && i == block->first) {
      if (setFormatAtBlock) f.format = false;
      f.SetFontName(u"");
    }
    if (block && i == block->last + 1) {
      f.format = true;
      f.SetFontName(sourceFont);
    }
    // A plain search costs less than a replace-all, and many rules may find nothing. The
    // replace-all counts on the wrap mode set by SearchWholeDocument to cover the document from
    // wherever the search stopped.
    if (working.Execute()) working.Execute(ReplaceMode::kAll);
    ReportProgress(i, rules.table.LastIndex(), suffix, progress);
  }
}

void ConvertToUnicodeFormatted(Application& word, const std::u16string& tableText, const ConversionChoices& choices,
                               ConversionProgress& progress) {
  // The table is parsed and the questions are asked before anything is changed, so a faulty table
  // or a cancelled question leaves the document as it was.
  const WordRules rules = PrepareToUnicodeRules(tableText, choices.vowelSigns);
  const auto fonts = ChooseToUnicodeFonts(choices);
  if (!fonts) return;
  const Scope scope = AskScope(word);
  if (scope == Scope::kNone) {
    UniMsgBox(kNeitherYesNorNo, kMsgOk, kAppTitle);
    return;
  }
  std::int64_t start = 0;
  if (scope == Scope::kSelection) {
    progress.Show(kPleaseWait);
    progress.PumpMessages();
    word.SetScreenUpdating(false);
    auto selection = word.SelectionRange();
    // Taken after the user's answers, so that the reported time does not include waiting at a
    // message box.
    start = progress.NowSeconds();
    if (!fonts->allFonts) {
      RunToUnicodeOnSelection(*selection, rules, fonts->source, fonts->target, {}, progress);
    } else {
      for (std::size_t n = 2; n < choices.nonUniFonts.size(); ++n) {
        // The probe has a range of its own, which leaves the selection's range unmoved, and it
        // searches by font alone. A font that does not occur is skipped at the cost of one search
        // instead of a full run of the rules.
        auto probe = selection->Duplicate();
        probe->Find().SetFontName(choices.nonUniFonts[n]);
        if (!probe->Execute()) continue;
        RunToUnicodeOnSelection(*selection, rules, choices.nonUniFonts[n], fonts->target,
                                FontSuffix(choices.nonUniFonts[n]), progress);
      }
    }
  } else {
    auto working = word.ActiveDocument().WholeRange();
    StartWholeDocument(word, progress);
    FindSettings& f = working->Find();
    SearchWholeDocument(f);
    start = progress.NowSeconds();
    if (!fonts->allFonts) {
      if (!fonts->source.empty()) f.SetFontName(fonts->source);
      if (!fonts->target.empty()) f.replacement.fontName = fonts->target;
      RunToUnicodeOnDocument(*working, rules, fonts->source, true, {}, progress);
    } else {
      for (std::size_t n = 2; n < choices.nonUniFonts.size(); ++n) {
        const std::u16string& font = choices.nonUniFonts[n];
        // This probe uses the same Find as the rules, so the font of the previous run is replaced
        // here, whether or not its placeholder block had dropped it.
        f.SetFontName(font);
        if (!working->Execute()) continue;
        if (!fonts->target.empty()) f.replacement.fontName = fonts->target;
        RunToUnicodeOnDocument(*working, rules, font, false, FontSuffix(font), progress);
        // The next font's probe must look for the font alone. With the last rule's source still in
        // place, it would skip a font whose text does not happen to contain that source.
        f.text.clear();
        f.replacement.text.clear();
      }
    }
  }
  FinishConversion(word, progress, start);
}

// ------------------------------------------------------- Unicode to legacy

void ConvertFromUnicodeFormatted(Application& word, const std::u16string& tableText, const ConversionChoices& choices,
                                 ConversionProgress& progress) {
  const WordRules rules = PrepareFromUnicodeRules(tableText, choices.vowelSigns);
  const std::u16string uniFont = FromUnicodeSourceFont(choices);
  const std::u16string nonUniFont = FromUnicodeTargetFont(choices);
  const Scope scope = AskScope(word);
  if (scope == Scope::kNone) {
    UniMsgBox(kNeitherYesNorNo, kMsgOk, kAppTitle);
    return;
  }
  // Rules in this block search without the font condition, because what they look for may already
  // have been given the legacy font by an earlier replacement.
  const auto& block = rules.classes.placeholderBlock;
  std::int64_t start = 0;
  if (scope == Scope::kSelection) {
    auto selection = word.SelectionRange();
    word.SetScreenUpdating(false);
    progress.Show(kPleaseWait);
    progress.PumpMessages();
    start = progress.NowSeconds();
    auto working = selection->Duplicate();
    PrepareWordFind(*working, false);
    for (std::int32_t i = 0; i <= rules.classes.lastRule; ++i) {
      // The conditions are laid down anew for each rule, so the font name cleared for a
      // placeholder rule is followed by a fresh set of conditions in the next turn. The document
      // branch below sets them once and adjusts them at the edges of the block.
      FindSettings& f = working->Find();
      if (!uniFont.empty()) f.SetFontNameBi(uniFont);
      f.replacement.languageId = word::kLanguageEnglishUs;
      if (!nonUniFont.empty()) f.replacement.fontName = nonUniFont;
      SetUpRule(f, rules, i);
      if (block && block->Contains(i)) f.SetFontName(u"");
      working->Execute(ReplaceMode::kAll);
      ReportProgress(i, rules.table.LastIndex(), {}, progress);
    }
  } else {
    auto working = word.ActiveDocument().Content();
    StartWholeDocument(word, progress);
    FindSettings& f = working->Find();
    SearchWholeDocument(f);
    if (!uniFont.empty()) f.SetFontNameBi(uniFont);
    f.replacement.languageId = word::kLanguageEnglishUs;
    if (!nonUniFont.empty()) f.replacement.fontName = nonUniFont;
    start = progress.NowSeconds();
    for (std::int32_t i = 0; i <= rules.classes.lastRule; ++i) {
      SetUpRule(f, rules, i);
      if (!uniFont.empty() && block && i == block->first) f.SetFontName(u"");
      if (!uniFont.empty() && block && i == block->last + 1) f.SetFontName(uniFont);
      if (working->Execute()) working->Execute(ReplaceMode::kAll);
      ReportProgress(i, rules.table.LastIndex(), {}, progress);
    }
  }
  FinishConversion(word, progress, start);
}

// ------------------------------------------------------- plain text

}  // namespace

// Every occurrence, left to right, matches not overlapping, code by code; the
// result is built in one pass so that a rule costs one scan of the text.
void ReplaceEvery(std::u16string& text, std::u16string_view source, std::u16string_view target) {
  std::size_t at = text.find(source);
  // An empty source is found at every position and would not move the scan forward, so without
  // this check the loop would not end.
  if (source.empty() || at == std::u16string::npos) return;
  std::u16string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (; at != std::u16string::npos; at = text.find(source, from)) {
    // Searching resumes behind the match, so replaced text is not read again by the same rule: aaa
    // with aa to b gives ba, the last a having no partner left.
    out.append(text, from, at - from).append(target);
    from = at + source.size();
  }
  out.append(text, from);
  text = std::move(out);
}

// The names are compared exactly, including case and spaces. For these encodings the table is used
// as it stands and straight quotes are left to its own rules.
bool KeepsItsOwnQuotes(std::u16string_view encoding) {
  return encoding == u"GeeTamil" || encoding == u"MylaiPlain" || encoding == u"Pandian" ||
         encoding == u"Tamil Aiswarya" || encoding == u"Tamil Aiswarya Pulli";
}

std::u16string WithQuotePlaceholderRules(std::u16string_view tableText, std::u16string_view toEncoding) {
  // Straight quotes become placeholders first, so that no rule of the table
  // reads them as part of a legacy character; the table's own placeholder
  // rules write the encoding's quotes at the end.
  if (KeepsItsOwnQuotes(toEncoding)) return std::u16string(tableText);
  // Each line is a source, a space and a target, and the two lines become rules 0 and 1, moving
  // the table's own rules up by two. Rule indexes must therefore be worked out from the combined
  // text.
  return u"\" \uFF02\r\n' \uFF07\r\n" + std::u16string(tableText);
}

namespace {

// Sequential Replace All costs a scan of the whole text per rule. Consecutive
// rules share one scan, which at each place takes the first of them (in rule
// order) that matches there, when that gives the same text. It does unless
// a rule finds a character that an earlier one of them writes, a rule comes
// after one that deletes (whose neighbours would meet), or a rule could match
// starting before an earlier one's match and running into it (the earlier
// rule, replacing first, would have taken that text). A rule that matches at
// the same place as an earlier one, or inside it, loses to it either way.
class RulePass {
 public:
  // The table is held by reference and must outlive the pass, unmoved. One flag per 16-bit code
  // unit lets a character index written_ directly without a range check. Rules are added first,
  // then Compile is called once, and Apply may be used after that.
  explicit RulePass(const ParsedTable& table) : table_(table), written_(0x10000, false) {}

  // False means the rule needs a new pass, and this one is left as it was, because nothing is
  // stored until the checks are through. An empty pass takes whichever rule comes first. The
  // source must not be empty, as its first character is read unchecked here and in Compile.
  bool TryAdd(std::int32_t rule) {
    if (closed_) return false;
    const std::u16string_view source = table_.sources[rule];
    // After a to b, the rule b to c must also turn the freshly written b into c. A shared scan
    // does not look at its own output and would stop at b.
    for (const char16_t c : source)
      if (written_[c]) return false;
    // Looks for an earlier source that could begin inside this one. With bc earlier and ab now,
    // the text abc must lose bc first, yet a scan from the left would take ab; at d = 1 the tail b
    // agrees with the start of bc, so the rule is refused. Offset 0 is not tested because there
    // the earlier rule wins in the scan as well.
    for (std::size_t d = 1; d < source.size(); ++d) {
      const auto earlier = byFirst_.find(source[d]);
      if (earlier == byFirst_.end()) continue;
      const std::u16string_view tail = source.substr(d);
      for (const std::int32_t other : earlier->second) {
        const std::u16string_view found = table_.sources[other];
        const std::size_t n = std::min(tail.size(), found.size());
        if (tail.substr(0, n) == found.substr(0, n)) return false;
      }
    }
    rules_.push_back(rule);
    byFirst_[source.front()].push_back(rule);
    for (const char16_t c : table_.targets[rule]) written_[c] = true;
    // After x is deleted, axb reads ab, and a later rule for ab must find it. The scan sees the
    // old text with x still between them, so a deleting rule has to be the last of its pass.
    closed_ = table_.targets[rule].empty();
    return true;
  }

  // The rules as a trie: every node knows the first rule (in rule order)
  // whose source ends there.
  void Compile() {
    for (const std::int32_t rule : rules_) {
      const std::u16string& source = table_.sources[rule];
      std::int32_t node = MakeChild(-1, source[0]);
      for (std::size_t k = 1; k < source.size(); ++k) node = MakeChild(node, source[k]);
      // Rules come in ascending order, so of two equal sources the earlier keeps the node and the
      // later has no effect, just as when replacing one by one.
      if (nodes_[node].rule < 0) nodes_[node].rule = rule;
    }
  }

  // Writes text with this scan's replacements into out; false (out as it
  // was) when nothing matched.
  bool Apply(std::u16string_view text, std::u16string& out) const {
    const std::size_t size = text.size();
    const char16_t* chars = text.data();
    bool matched = false;
    std::size_t copied = 0;   // text before this is in out
    std::size_t written = 0;  // of out
    for (std::size_t at = 0; at < size;) {
      std::int32_t node = Root(chars[at]);
      if (node < 0) {
        ++at;
        continue;
      }
      std::int32_t rule = -1;
      std::size_t length = 0;
      // Follows the trie as far as the text allows and keeps the lowest rule number seen, not the
      // longest match. With rule 0 for ab and rule 1 for abc, the text abc takes rule 0 and leaves
      // c; with the numbers exchanged, the walk goes on past ab and takes abc.
      for (std::size_t k = at + 1;; ++k) {
        const std::int32_t ending = nodes_[node].rule;
        if (ending >= 0 && (rule < 0 || ending < rule)) {
          rule = ending;
          length = k - at;
        }
        if (k >= size || (node = Child(node, chars[k])) < 0) break;
      }
      if (rule < 0) {
        // The text began like some source but completed none. Moving on by one character, not by
        // the length walked, keeps a match that starts inside this stretch.
        ++at;
        continue;
      }
      const std::u16string& target = table_.targets[rule];
      // Put off until the first match, so a scan that finds nothing leaves out untouched and
      // copies nothing. The half extra is room for growth; the check below handles text that grows
      // further.
      if (!matched) out.resize(size + size / 2 + target.size());
      matched = true;
      const std::size_t needed = written + (at - copied) + target.size();
      // Must happen before the write pointer is taken, since resizing can move the buffer. At
      // least doubling keeps the number of such moves small.
      if (needed > out.size()) out.resize(std::max(needed, out.size() * 2));
      char16_t* to = out.data() + written;
      to = std::copy(chars + copied, chars + at, to);
      to = std::copy(target.begin(), target.end(), to);
      written = static_cast<std::size_t>(to - out.data());
      at += length;
      copied = at;
    }
    if (!matched) return false;
    // Cuts off the unused room behind the last replacement before the unchanged rest of the text
    // is added.
    out.resize(written);
    out.append(chars + copied, size - copied);
    return true;
  }

  // True when the source of one of its rules holds c.
  bool LooksFor(char16_t c) const {
    for (const std::int32_t rule : rules_)
      if (table_.sources[rule].find(c) != std::u16string::npos) return true;
    return false;
  }

 private:
  struct Node {
    // Stays -1 while no source ends at this node, that is, while it is merely the beginning of
    // longer ones.
    std::int32_t rule = -1;
    std::vector<std::pair<char16_t, std::int32_t>> children;
  };

  // The root's children by the high and low byte of the character: a table
  // of 256 for each high byte some source starts with.
  using RootPage = std::array<std::int32_t, 256>;
  // The character U+0B95, for instance, is looked up in page 0x0B at slot 0x95. A missing page
  // answers at once for characters whose high byte starts no source.
  std::int32_t Root(char16_t c) const {
    const auto& page = root_[c >> 8];
    return page ? (*page)[c & 0xFF] : -1;
  }

  // The child of node (-1: the root) by c, -1 when there is none.
  std::int32_t Child(std::int32_t node, char16_t c) const {
    if (node < 0) return Root(c);
    for (const auto& [k, child] : nodes_[node].children)
      if (k == c) return child;
    return -1;
  }
  std::int32_t MakeChild(std::int32_t node, char16_t c) {
    const std::int32_t found = Child(node, c);
    // Sources with a common beginning share these nodes, which is what lets one walk test them
    // together.
    if (found >= 0) return found;
    nodes_.emplace_back();
    // Nodes refer to each other by index because adding one may move the whole vector; a reference
    // to a node must not be held across emplace_back.
    const auto made = static_cast<std::int32_t>(nodes_.size() - 1);
    if (node < 0) {
      auto& page = root_[c >> 8];
      if (!page) {
        page = std::make_unique<RootPage>();
        // Zero is the index of a real node, so empty slots need -1.
        page->fill(-1);
      }
      (*page)[c & 0xFF] = made;
    } else {
      nodes_[node].children.emplace_back(c, made);
    }
    return made;
  }

  const ParsedTable& table_;
  std::vector<std::int32_t> rules_;
  // Rule numbers by the first character of their source, so that TryAdd compares a new source with
  // just those earlier rules that could start inside it.
  std::unordered_map<char16_t, std::vector<std::int32_t>> byFirst_;
  std::vector<bool> written_;
  bool closed_ = false;
  std::array<std::unique_ptr<RootPage>, 256> root_;
  std::vector<Node> nodes_;
};

// Consecutive rules in as few shared scans as give rule-by-rule's result.
std::vector<RulePass> CompilePasses(const ParsedTable& table, std::int32_t lastRule) {
  std::vector<RulePass> passes;
  for (std::int32_t i = 0; i <= lastRule; ++i) {
    // Only the newest pass is tried, since putting a rule into an older one would run it ahead of
    // rules that precede it. The rules a to b, b to c and d to e make two passes: the first alone,
    // then the other two. A negative lastRule gives no passes and leaves text unchanged.
    if (passes.empty() || !passes.back().TryAdd(i)) {
      passes.emplace_back(table);
      passes.back().TryAdd(i);
    }
  }
  for (RulePass& pass : passes) pass.Compile();
  return passes;
}

// Every scan over the text, each writing into the other buffer.
void RunPasses(const std::vector<RulePass>& passes, std::u16string& text, std::u16string& scratch) {
  // The buffers are exchanged only after a match, so text holds the latest result throughout. What
  // scratch holds afterwards is leftover, kept for its memory, and the two must be different
  // strings.
  for (const RulePass& pass : passes)
    if (pass.Apply(text, scratch)) text.swap(scratch);
}

}  // namespace

// Compiles the passes afresh on each call. For many texts with the same table, PlainTextConversion
// compiles them once.
void ApplyRules(std::u16string& text, const ParsedTable& table, std::int32_t lastRule) {
  std::u16string scratch;
  RunPasses(CompilePasses(table, lastRule), text, scratch);
}

// The passes refer to the table: both stay where they were made.
struct PlainTextConversion::Rules {
  Rules(std::u16string_view tableText, PlainDirection direction, bool vowelSigns)
      : table(ParseTable(tableText)),
        passes(CompilePasses(table, PlainLastRule(table, direction == PlainDirection::kToUnicode, vowelSigns))) {}
  // Must be declared before passes: members are initialised in the order of declaration, and
  // passes is built from this table and keeps references to it. Holding both behind a pointer lets
  // a PlainTextConversion be moved without changing the table's address.
  const ParsedTable table;
  const std::vector<RulePass> passes;
  std::u16string scratch;
};

PlainTextConversion::PlainTextConversion(std::u16string_view tableText, PlainDirection direction, bool vowelSigns)
    : rules_(std::make_unique<Rules>(tableText, direction, vowelSigns)) {}
// The destructor and moves are defined here because deleting through the unique_ptr needs the
// complete Rules type. A moved-from object has no rules and may only be assigned to or destroyed.
PlainTextConversion::~PlainTextConversion() = default;
PlainTextConversion::PlainTextConversion(PlainTextConversion&&) noexcept = default;
PlainTextConversion& PlainTextConversion::operator=(PlainTextConversion&&) noexcept = default;

// The scratch buffer belongs to the object and is reused from call to call, so one conversion must
// not be applied on two threads at the same time.
void PlainTextConversion::Apply(std::u16string& text) { RunPasses(rules_->passes, text, rules_->scratch); }

// Considers the rules up to the last one in use, and their sources alone: a character that is
// merely written by a rule does not count.
bool PlainTextConversion::LooksFor(char16_t c) const {
  return std::any_of(rules_->passes.begin(), rules_->passes.end(),
                     [c](const RulePass& pass) { return pass.LooksFor(c); });
}

std::u16string ConvertPlainText(std::u16string text, std::u16string_view tableText, PlainDirection direction,
                                bool vowelSigns) {
  PlainTextConversion(tableText, direction, vowelSigns).Apply(text);
  return text;
}

namespace {

// Both questions come before the first change, and declining either returns with the document and
// the screen as they were. The converted text replaces the range as one string, which is why its
// formatting is lost.
void RunPlain(Application& word, const ParsedTable& table, std::int32_t lastRule, const std::u16string& font,
              bool setEmptyFont, bool fromUnicode, ConversionProgress& progress) {
  std::unique_ptr<Range> working;
  bool selected = false;
  if (word.SelectionRange()->Text().empty()) {
    working = word.ActiveDocument().Content();
  } else {
    const int answer = UniMsgBox(SelectionQuestion(), kMsgYesNoCancel, kAppTitle);
    if (answer == kIdYes) {
      working = word.SelectionRange();
      selected = true;
    } else if (answer == kIdNo) {
      working = word.ActiveDocument().Content();
    } else {
      return;
    }
  }
  // The second button, No, is the default, so pressing Enter without reading does not start a
  // conversion that discards formatting.
  if (UniMsgBox(PlainTextConfirmation(selected, fromUnicode), kMsgYesNo | kMsgDefaultButton2) != kIdYes) return;
  const std::int64_t start = progress.NowSeconds();
  word.SetScreenUpdating(false);
  progress.Show(kPleaseWait);
  progress.PumpMessages();
  std::u16string text = working->Text();
  ApplyRules(text, table, lastRule);
  // From Unicode, the font name is set even when it is empty; to Unicode, an empty name leaves the
  // range's font alone.
  if (setEmptyFont || !font.empty()) working->SetFontName(font);
  working->SetText(text);
  word.ActiveDocument().UndoClear();
  word.SetScreenUpdating(true);
  word.ActiveDocument().UndoClear();
  progress.Show(CompletedText(progress.NowSeconds() - start));
}

}  // namespace

// A steady clock is not disturbed when the system time is changed. Its values have no meaning as a
// date, so use them for differences alone; these are in whole seconds, and a short conversion may
// show 0.
std::int64_t ConversionProgress::NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Callers use index 0 for the Unicode font and fromIndex or toIndex for a legacy encoding. A
// negative index becomes a huge one in the cast, so it throws out_of_range like one past the end.
std::u16string ConversionChoices::DefaultFont(std::int32_t index) const {
  return defaultFonts.at(static_cast<std::size_t>(index));
}

std::u16string CompletedText(std::int64_t seconds) {
  return u"100% Completed. Time taken = " + AsciiToUtf16(std::to_string(seconds)) + u" seconds";
}

std::u16string SelectionQuestion() {
  return std::u16string(u"NOTE:") + std::u16string(kCrLf) +
         u"You have selected some text in your document. So, the selected text alone will get converted.\r\n\r\n"
         u"Proceed ahead with the conversion?\r\n\r\n"
         u"In case you click 'No', your document's entire text will be converted. You can opt to click 'Cancel' "
         u"also, to cancel going ahead with any conversion.";
}

std::u16string PlainTextConfirmation(bool selected, bool fromUnicode) {
  std::u16string text =
      u"PLEASE NOTE WELL:\r\n\r\nYou have selected 'Convert As Plain Text' option.\r\n\r\n"
      u"So, all formatting, whatsoever (Bold, Italic, Underline, Colors, Tables, Alignments, etc., etc., etc.) your ";
  if (selected) text += u"selected";
  text += u" text contains will 'NOT' be present after conversion.\r\n\r\n";
  text += u"English texts (if any) also will not be retained in English, after conversion.\r\n\r\n";
  if (fromUnicode)
    text +=
        u"Further, single and double quote characters may not get converted correctly for few font encodings.\r\n\r\n";
  text += u"Is it OKAY for you to proceed further with the conversion?";
  return text;
}

// Searches backwards and stops at the start of the range, unlike the document search, which wraps,
// so that replacing in a selection does not run on into the rest. A WordError is reported here and
// not passed on, so the caller carries on with the settings made so far.
void PrepareWordFind(Range& range, bool format) {
  try {
    FindSettings& f = range.Find();
    f.ClearFormatting();
    f.replacement.ClearFormatting();
    f.forward = false;
    f.wrap = FindWrap::kStop;
    f.matchCase = true;
    f.format = format;
    f.matchWholeWord = f.matchWildcards = f.matchSoundsLike = f.matchAllWordForms = false;
  } catch (const word::WordError& e) {
    ShowErrorReport(u"b-Srff", e.Info());
  }
}

std::u16string FromUnicodeTargetFont(const ConversionChoices& c) {
  const auto count = static_cast<std::int32_t>(c.nonUniFonts.size());
  if (c.nonUniFontIndex >= 2) return c.nonUniFonts.at(static_cast<std::size_t>(c.nonUniFontIndex));
  if (c.nonUniFontIndex == 1) return c.DefaultFont(c.toIndex);
  // With three entries the one named font, at index 2, is taken. With four or more there is no
  // single candidate, so the default font of the target encoding is used.
  if (c.nonUniFontIndex == 0) return count < 4 ? c.nonUniFonts.at(2) : c.DefaultFont(c.toIndex);
  return {};
}

// Index 0 gives an empty name, which the formatted conversion takes as no condition on the font.
std::u16string FromUnicodeSourceFont(const ConversionChoices& c) {
  if (c.uniFontIndex == 1) return c.DefaultFont(0);
  if (c.uniFontIndex >= 2) return c.uniFonts.at(static_cast<std::size_t>(c.uniFontIndex));
  return {};
}

// Index 0 gives the default font here, whereas the formatted conversion to Unicode treats it as
// keeping the font.
std::u16string ToUnicodePlainFont(const ConversionChoices& c) {
  if (c.uniFontIndex >= 2) return c.uniFonts.at(static_cast<std::size_t>(c.uniFontIndex));
  return c.DefaultFont(0);
}

std::u16string_view ConversionErrorTag(bool toUnicode, bool plainText, bool lateBoundWord) {
  if (toUnicode) {
    if (plainText) return lateBoundWord ? u"NonUni2Uni-P-Fresh" : u"NonUni2Uni-P";
    return u"NonUni2Uni";  // both roads of the formatted conversion report alike
  }
  if (plainText) return lateBoundWord ? u"Uni2NonUni-P-Fresh" : u"Uni2NonUni-P";
  return lateBoundWord ? u"Uni2NonUni-Frmtd-Fresh" : u"Uni2NonUni";
}

void ConvertDocToUnicode(Application& word, const std::u16string& tableText, const ConversionChoices& choices,
                         ConversionProgress& progress) {
  // The plain-text function brings its own guard, so it is called outside the one below; a failure
  // is then reported once, under its own tag.
  if (choices.plainText) {
    ConvertDocToUnicodePlain(word, tableText, choices, progress);
    return;
  }
  Guarded(word, ConversionErrorTag(true, false, choices.lateBoundWord), false,
          [&] { ConvertToUnicodeFormatted(word, tableText, choices, progress); });
}

void ConvertDocFromUnicode(Application& word, std::u16string& tableText, const ConversionChoices& choices,
                           ConversionProgress& progress) {
  if (choices.plainText) {
    ConvertDocFromUnicodePlain(word, tableText, choices, progress);
    return;
  }
  Guarded(word, ConversionErrorTag(false, false, choices.lateBoundWord), false,
          [&] { ConvertFromUnicodeFormatted(word, tableText, choices, progress); });
}

void ConvertDocToUnicodePlain(Application& word, const std::u16string& tableText, const ConversionChoices& choices,
                              ConversionProgress& progress) {
  Guarded(word, ConversionErrorTag(true, true, choices.lateBoundWord), true, [&] {
    // Parsing takes place inside the guard, so an error in the table is reported like a failure of
    // the word processor.
    const ParsedTable table = ParseTable(tableText);
    const std::int32_t lastRule = PlainLastRule(table, true, choices.vowelSigns);
    RunPlain(word, table, lastRule, ToUnicodePlainFont(choices), false, false, progress);
  });
}

void ConvertDocFromUnicodePlain(Application& word, std::u16string& tableText, const ConversionChoices& choices,
                                ConversionProgress& progress) {
  Guarded(word, ConversionErrorTag(false, true, choices.lateBoundWord), true, [&] {
    // Writes the lengthened table back into the caller's string. It has to precede parsing and the
    // choice of the last rule, or the rule numbers would not count the two added lines.
    tableText = WithQuotePlaceholderRules(tableText, choices.toName);
    const ParsedTable table = ParseTable(tableText);
    const std::int32_t lastRule = PlainLastRule(table, false, choices.vowelSigns);
    RunPlain(word, table, lastRule, FromUnicodeTargetFont(choices), true, true, progress);
  });
}

}  // namespace kovira::converter
