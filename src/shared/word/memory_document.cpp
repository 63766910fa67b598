/*
 * Holds documents in memory as a text with one format per UTF-16 unit and lets ranges read, edit,
 * search and replace in them. A document and its ranges share one State; each range has its own
 * Span, which State knows weakly so that text edits can shift the positions of the ranges still in
 * use. An edit through a range stores a snapshot for Undo, then changes the text and formats. A
 * search enters at Execute, which may throw a planned failure, then finds or replaces, and logs
 * the outcome. MemoryWord owns the documents and treats the one opened last as active.
 */
#include "shared/word/memory_document.h"

#include <algorithm>

#include "shared/word/word_find.h"

namespace kovira::word {
namespace {

// Half-open, in UTF-16 units, with 0 <= start <= end <= text length.
struct Span {
  std::int32_t start = 0;
  std::int32_t end = 0;
};

struct Snapshot {
  std::u16string text;
  std::vector<CharFormat> formats;
};

[[noreturn]] void ThrowBadRange() { throw WordError(ErrorInfo{4608, u"Range", u"Value out of range"}); }

// Where a position goes when [a, b) is replaced by n characters. A range that
// held the edited text holds the new text afterwards.
std::int32_t MovedStart(std::int32_t p, std::int32_t a, std::int32_t b, std::int32_t n) {
  // Replacing [2, 5) by one character leaves a start at 2, takes one at 3 back to 2, and moves one
  // at 7 to 7 + 1 - 3 = 5.
  if (p <= a) return p;
  if (p >= b) return p + n - (b - a);
  return a;
}

std::int32_t MovedEnd(std::int32_t p, std::int32_t a, std::int32_t b, std::int32_t n) {
  // For the same edit, an end at 2 stays and one at 4 or 5 becomes 3. In a pure insertion (a == b)
  // an end at the insertion point moves past the new text while a start there stays, so even an
  // empty range grows over it: inserting 3 characters at 4 turns [4, 4) into [4, 7).
  if (p < a || (p == a && a != b)) return p;
  if (p >= b) return p + n - (b - a);
  return a + n;
}

}  // namespace

// formats[i] belongs to text[i], so both must have the same length after every change. Ranges
// share ownership of this object and stay usable after their document is destroyed.
struct MemoryDocument::State {
  std::u16string text;
  std::vector<CharFormat> formats;
  std::vector<std::weak_ptr<Span>> liveSpans;
  std::vector<Snapshot> undo;
  std::vector<ExecuteRecord> log;
  std::int32_t failCountdown = 0;

  std::int32_t Length() const { return static_cast<std::int32_t>(text.size()); }

  std::shared_ptr<Span> NewSpan(std::int32_t start, std::int32_t end) {
    if (start < 0 || end < start || end > Length()) ThrowBadRange();
    auto span = std::make_shared<Span>(Span{start, end});
    // Spans of discarded ranges are swept out here, so the list does not grow with every range
    // ever made.
    std::erase_if(liveSpans, [](const std::weak_ptr<Span>& w) { return w.expired(); });
    liveSpans.push_back(span);
    return span;
  }

  // Copies the whole text and all formats, so it is called once per operation, not once per match,
  // and before anything changes.
  void RememberForUndo() { undo.push_back(Snapshot{text, formats}); }

  // Replaces [a, b) by text, every new character formatted as format.
  void Replace(std::int32_t a, std::int32_t b, std::u16string_view newText, const CharFormat& format) {
    const auto n = static_cast<std::int32_t>(newText.size());
    text.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), newText);
    formats.erase(formats.begin() + a, formats.begin() + b);
    formats.insert(formats.begin() + a, static_cast<std::size_t>(n), format);
    for (const auto& weak : liveSpans) {
      if (auto span = weak.lock()) {
        span->start = MovedStart(span->start, a, b, n);
        span->end = std::max(span->start, MovedEnd(span->end, a, b, n));
      }
    }
  }

  struct Edit {
    std::int32_t start;  // [start, end) of the text before any of the edits
    std::int32_t end;
    std::u16string text;
    CharFormat format;
  };

  // Makes edits in order, as one Replace after the other would, in one pass
  // over the text: a Replace All with many matches stays linear in the length.
  void ReplaceEach(const std::vector<Edit>& edits) {
    std::u16string newText;
    std::vector<CharFormat> newFormats;
    newText.reserve(text.size());
    newFormats.reserve(formats.size());
    // The old text before this position is already copied or replaced. Edits must be in ascending
    // order and must not overlap, or e.start - copied would be negative.
    std::int32_t copied = 0;
    for (const Edit& e : edits) {
      newText.append(text, static_cast<std::size_t>(copied), static_cast<std::size_t>(e.start - copied));
      newFormats.insert(newFormats.end(), formats.begin() + copied, formats.begin() + e.start);
      newText += e.text;
      newFormats.insert(newFormats.end(), e.text.size(), e.format);
      copied = e.end;
    }
    newText.append(text, static_cast<std::size_t>(copied));
    newFormats.insert(newFormats.end(), formats.begin() + copied, formats.end());
    text = std::move(newText);
    formats = std::move(newFormats);
    for (const auto& weak : liveSpans) {
      auto span = weak.lock();
      if (!span) continue;
      // Edits carry positions of the old text, but MovedStart and MovedEnd need those of the text
      // as it stands after the earlier edits. In "aXbXc" with each X replaced by "yy", the first
      // edit adds 1, so the second, [3, 4), is applied as [4, 5); a span on "b" goes from [2, 3)
      // to [3, 4).
      std::int32_t shift = 0;  // what the edits before have added
      for (const Edit& e : edits) {
        const std::int32_t a = e.start + shift;
        const std::int32_t b = e.end + shift;
        const auto n = static_cast<std::int32_t>(e.text.size());
        span->start = MovedStart(span->start, a, b, n);
        span->end = std::max(span->start, MovedEnd(span->end, a, b, n));
        shift += n - (e.end - e.start);
      }
    }
  }

  // A replacement takes the format of the first character it replaces, an insertion that of the
  // character before it. At position 0 nothing precedes, so the first character lends its format,
  // and an empty document gives the default one.
  CharFormat FormatForNewText(std::int32_t a, std::int32_t b) const {
    if (a < b) return formats[static_cast<std::size_t>(a)];
    if (a > 0) return formats[static_cast<std::size_t>(a - 1)];
    return formats.empty() ? CharFormat{} : formats.front();
  }

  void CountExecute() {
    // A countdown of 3 lets two calls pass and throws on the third. It then rests at 0, which
    // means no planned failure, so later calls work again.
    if (failCountdown > 0 && --failCountdown == 0) {
      throw WordError(ErrorInfo{-2147023174, u"Microsoft Word", u"The remote procedure call failed."});
    }
  }
};

namespace {

using State = MemoryDocument::State;

class MemoryRange : public Range {
 public:
  MemoryRange(std::shared_ptr<State> state, std::shared_ptr<Span> span)
      : state_(std::move(state)), span_(std::move(span)) {}

  std::int32_t Start() const override { return span_->start; }
  std::int32_t End() const override { return span_->end; }
  void SetStart(std::int32_t position) override {
    if (position < 0 || position > state_->Length()) ThrowBadRange();
    span_->start = position;
    // A start set beyond the end takes the end along: [2, 5) with start 7 becomes [7, 7). SetEnd
    // does the same the other way round.
    span_->end = std::max(span_->end, position);
  }
  void SetEnd(std::int32_t position) override {
    if (position < 0 || position > state_->Length()) ThrowBadRange();
    span_->end = position;
    span_->start = std::min(span_->start, position);
  }

  std::u16string Text() const override {
    return state_->text.substr(static_cast<std::size_t>(span_->start),
                               static_cast<std::size_t>(span_->end - span_->start));
  }
  void SetText(std::u16string_view text) override {
    const std::int32_t a = span_->start;
    state_->RememberForUndo();
    state_->Replace(a, span_->end, text, state_->FormatForNewText(a, span_->end));
    // Replace has moved this span along with the others; setting it here makes the range cover
    // exactly the new text.
    span_->start = a;
    span_->end = a + static_cast<std::int32_t>(text.size());
  }

  std::unique_ptr<Range> Duplicate() const override {
    // The copy gets a span of its own, so moving one range leaves the other alone. Its find
    // settings start from their defaults.
    return std::make_unique<MemoryRange>(state_, state_->NewSpan(span_->start, span_->end));
  }
  void Collapse(CollapseDirection direction) override {
    if (direction == CollapseDirection::kEnd) {
      span_->start = span_->end;
    } else {
      span_->end = span_->start;
    }
  }

  // Counts UTF-16 units, so a surrogate pair counts as two characters.
  std::int32_t CharacterCount() const override { return span_->end - span_->start; }
  std::unique_ptr<Range> Character(std::int32_t index) const override {
    if (index < 1 || index > CharacterCount()) ThrowBadRange();
    // The index is 1-based: in a range starting at 10, character 1 is [10, 11).
    const std::int32_t at = span_->start + index - 1;
    return std::make_unique<MemoryRange>(state_, state_->NewSpan(at, at + 1));
  }

  std::u16string FontName() const override { return CommonFont(&CharFormat::font); }
  std::u16string FontNameBi() const override { return CommonFont(&CharFormat::fontBi); }
  void SetFontName(std::u16string_view name) override {
    Format([&](CharFormat& f) { f.font = name; });
  }
  void SetFontNameBi(std::u16string_view name) override {
    Format([&](CharFormat& f) { f.fontBi = name; });
  }
  void SetBold(bool bold) override {
    Format([&](CharFormat& f) { f.bold = bold; });
  }
  void SetBoldBi(bool bold) override {
    Format([&](CharFormat& f) { f.boldBi = bold; });
  }
  void SetColor(std::int32_t bgr) override {
    Format([&](CharFormat& f) { f.color = bgr; });
  }

  FindSettings& Find() override { return find_; }
  bool Execute(ReplaceMode replace) override {
    state_->CountExecute();
    const bool found = RunFind(replace);
    state_->log.push_back(ExecuteRecord{find_, replace, found});
    return found;
  }

 private:
  std::u16string CommonFont(std::u16string CharFormat::*member) const {
    // An empty range and one with mixed fonts both give an empty name.
    if (span_->start >= span_->end) return {};
    const std::u16string& first = state_->formats[static_cast<std::size_t>(span_->start)].*member;
    for (std::int32_t i = span_->start; i < span_->end; ++i) {
      if (state_->formats[static_cast<std::size_t>(i)].*member != first) return {};
    }
    return first;
  }

  template <class Change>
  void Format(Change change) {
    // Each formatting call is an undo step of its own, even on an empty range. The text length
    // does not change, so no span has to move.
    state_->RememberForUndo();
    for (std::int32_t i = span_->start; i < span_->end; ++i) change(state_->formats[static_cast<std::size_t>(i)]);
  }

  bool CharMeetsFormat(std::int32_t position) const {
    // An empty font name sets no condition; when both names are given, a character must match
    // both.
    if (!find_.format) return true;
    const CharFormat& f = state_->formats[static_cast<std::size_t>(position)];
    if (!find_.fontName.empty() && f.font != find_.fontName) return false;
    if (!find_.fontNameBi.empty() && f.fontBi != find_.fontNameBi) return false;
    return true;
  }

  bool HasFormatCondition() const { return find_.format && !(find_.fontName.empty() && find_.fontNameBi.empty()); }

  // An empty Find text with a font condition finds a run of text in that font.
  std::optional<Match> FindFormattedRun(std::int32_t from, std::int32_t to) const {
    // Without a font condition every character would qualify, and an empty Find text would match
    // the whole span.
    if (!HasFormatCondition()) return std::nullopt;
    // The run is cut at the search limits: with characters 3 to 6 in the font, a search from 0
    // gives [3, 7), one from 5 gives [5, 7).
    std::int32_t start = from;
    while (start < to && !CharMeetsFormat(start)) ++start;
    if (start >= to) return std::nullopt;
    std::int32_t end = start;
    while (end < to && CharMeetsFormat(end)) ++end;
    return Match{start, end};
  }

  std::optional<Match> FindIn(const FindPattern& pattern, std::int32_t from, std::int32_t to) const {
    if (pattern.Empty()) return FindFormattedRun(from, to);
    return pattern.FindFirst(state_->text, from, to, [this](std::int32_t p) { return CharMeetsFormat(p); });
  }

  std::optional<Match> FindLastIn(const FindPattern& pattern, std::int32_t from, std::int32_t to) const {
    std::optional<Match> last;
    // Goes on from start + 1, not from the end of the match, so that overlapping matches are seen:
    // the last "aa" in "aaa" is [1, 3).
    for (auto m = FindIn(pattern, from, to); m; m = FindIn(pattern, m->start + 1, to)) last = m;
    return last;
  }

  // The span a search covers.
  Span SearchSpan() const {
    if (find_.wrap == FindWrap::kContinue) return Span{0, state_->Length()};
    // An empty range acts as a starting point and searches on to the end of the document.
    if (span_->start == span_->end) return Span{span_->start, state_->Length()};
    return *span_;
  }

  std::optional<Match> FindOne(const FindPattern& pattern) const {
    if (find_.wrap == FindWrap::kContinue) {
      auto m = find_.forward ? FindIn(pattern, span_->start, state_->Length()) : FindLastIn(pattern, 0, span_->end);
      if (m) return m;
      // The second search covers the whole text, not just the part left out before, so a match
      // lying across the starting point is found as well.
      return find_.forward ? FindIn(pattern, 0, state_->Length()) : FindLastIn(pattern, 0, state_->Length());
    }
    const Span span = SearchSpan();
    return find_.forward ? FindIn(pattern, span.start, span.end) : FindLastIn(pattern, span.start, span.end);
  }

  std::int32_t ReplaceMatch(const Match& m) {
    const State::Edit edit = EditFor(m);
    state_->Replace(edit.start, edit.end, edit.text, edit.format);
    // The expanded text may differ in length from the match, so callers need this count to place
    // the range or the next search.
    return static_cast<std::int32_t>(edit.text.size());
  }

  bool RunFind(ReplaceMode replace) {
    const FindPattern pattern(find_.text, FindOptions{find_.matchWildcards, find_.matchCase, find_.matchWholeWord});
    if (replace == ReplaceMode::kAll) return ReplaceAll(pattern);
    auto m = FindOne(pattern);
    // A failed search leaves the range where it was and adds no undo step.
    if (!m) return false;
    if (replace == ReplaceMode::kOne) {
      state_->RememberForUndo();
      const std::int32_t written = ReplaceMatch(*m);
      // The range ends up on the text just written, as it ends up on the match when nothing is
      // replaced.
      span_->start = m->start;
      span_->end = m->start + written;
      return true;
    }
    span_->start = m->start;
    span_->end = m->end;
    return true;
  }

  // Whether a match can depend on the character before it ("<", ">", whole
  // words), which an earlier replacement in the same Replace All may change.
  bool MatchLooksBehind() const {
    if (find_.matchWildcards) return find_.text.find_first_of(u"<>") != std::u16string::npos;
    return find_.matchWholeWord;
  }

  bool ReplaceAll(const FindPattern& pattern) {
    if (MatchLooksBehind()) return ReplaceAllOneByOne(pattern);
    // Each search goes on after the text the last replacement wrote, so every
    // match lies in text no replacement has touched: find them all first.
    const Span span = SearchSpan();
    std::vector<State::Edit> edits;
    // The text stays unchanged during this loop, so all edits hold positions of the same old text,
    // in the ascending order that ReplaceEach needs.
    for (auto m = FindIn(pattern, span.start, span.end); m; m = FindIn(pattern, m->end, span.end))
      edits.push_back(EditFor(*m));
    if (edits.empty()) return false;
    // One snapshot covers all the replacements, so a single Undo takes them back together.
    state_->RememberForUndo();
    state_->ReplaceEach(edits);
    return true;
  }

  State::Edit EditFor(const Match& m) const {
    const std::u16string found =
        state_->text.substr(static_cast<std::size_t>(m.start), static_cast<std::size_t>(m.end - m.start));
    // The whole replacement gets the format of the first matched character, even where the match
    // was mixed; a font name or a nonzero language id in the replacement settings then overrides
    // that part.
    CharFormat format = state_->FormatForNewText(m.start, m.end);
    if (!find_.replacement.fontName.empty()) format.font = find_.replacement.fontName;
    if (find_.replacement.languageId != 0) format.languageId = find_.replacement.languageId;
    return State::Edit{m.start, m.end, ExpandReplacementText(find_.replacement.text, found), std::move(format)};
  }

  bool ReplaceAllOneByOne(const FindPattern& pattern) {
    Span span = SearchSpan();
    bool any = false;
    std::int32_t from = span.start;
    while (auto m = FindIn(pattern, from, span.end)) {
      if (!any) state_->RememberForUndo();
      any = true;
      const std::int32_t written = ReplaceMatch(*m);
      // The limit moves with the text behind it: in [0, 10), replacing 2 characters by 5 makes the
      // end 13. Otherwise the last 3 characters would not be searched.
      span.end += written - (m->end - m->start);
      // Skips what was just written; replacing "a" by "aa" would otherwise find its own output
      // without end.
      from = m->start + written;
    }
    return any;
  }

  std::shared_ptr<State> state_;
  std::shared_ptr<Span> span_;
  FindSettings find_;
};

}  // namespace

MemoryDocument::MemoryDocument(std::u16string_view text, const CharFormat& format) : state_(std::make_shared<State>()) {
  Append(text, format);
}

MemoryDocument::~MemoryDocument() = default;

std::u16string MemoryDocument::Text() const { return state_->text; }

CharFormat MemoryDocument::FormatAt(std::int32_t position) const {
  // A position equal to the length is refused here, though a range may end there: no character
  // stands at it.
  if (position < 0 || position >= state_->Length()) ThrowBadRange();
  return state_->formats[static_cast<std::size_t>(position)];
}

void MemoryDocument::Append(std::u16string_view text, const CharFormat& format) {
  // Adds no undo step and moves no spans, so a range that ended at the old end does not grow,
  // unlike with an insertion through SetText.
  state_->text += text;
  state_->formats.insert(state_->formats.end(), text.size(), format);
}

std::unique_ptr<Range> MemoryDocument::MakeRange(std::int32_t start, std::int32_t end) {
  return std::make_unique<MemoryRange>(state_, state_->NewSpan(start, end));
}

std::size_t MemoryDocument::UndoCount() const { return state_->undo.size(); }

bool MemoryDocument::Undo() {
  if (state_->undo.empty()) return false;
  Snapshot last = std::move(state_->undo.back());
  state_->undo.pop_back();
  state_->text = std::move(last.text);
  state_->formats = std::move(last.formats);
  for (const auto& weak : state_->liveSpans) {
    if (auto span = weak.lock()) {
      // Spans are only clipped to the restored text, not moved back to where they were. The end
      // goes first because the start is limited by it: at length 6, [4, 9) becomes [4, 6) and [8,
      // 9) becomes [6, 6).
      span->end = std::min(span->end, state_->Length());
      span->start = std::min(span->start, span->end);
    }
  }
  return true;
}

const std::vector<ExecuteRecord>& MemoryDocument::ExecuteLog() const { return state_->log; }

void MemoryDocument::FailOnExecute(std::int32_t n) { state_->failCountdown = n; }

std::unique_ptr<Range> MemoryDocument::WholeRange() { return MakeRange(0, state_->Length()); }

std::unique_ptr<Range> MemoryDocument::Content() { return MakeRange(0, state_->Length()); }

void MemoryDocument::UndoClear() { state_->undo.clear(); }

MemoryWord::MemoryWord() = default;
MemoryWord::~MemoryWord() = default;

MemoryDocument& MemoryWord::Open(std::u16string_view text, const CharFormat& format) {
  // Held by pointer, so the reference returned stays valid when later calls make the vector grow;
  // CloseAll ends it.
  documents_.push_back(std::make_unique<MemoryDocument>(text, format));
  selection_ = documents_.back()->MakeRange(0, 0);
  return *documents_.back();
}

void MemoryWord::CloseAll() {
  // A selection left behind would keep its document's State alive.
  selection_.reset();
  documents_.clear();
}

void MemoryWord::Select(std::int32_t start, std::int32_t end) {
  if (documents_.empty()) ThrowBadRange();
  // A bad range throws before the assignment, so the old selection stays.
  selection_ = documents_.back()->MakeRange(start, end);
}

std::int32_t MemoryWord::DocumentCount() { return static_cast<std::int32_t>(documents_.size()); }

Document& MemoryWord::ActiveDocument() {
  if (documents_.empty())
    throw WordError(ErrorInfo{4248, u"Microsoft Word", u"This command is not available because no document is open."});
  return *documents_.back();
}

std::unique_ptr<Range> MemoryWord::SelectionRange() {
  // Called for its exception alone: while a document is open, selection_ is set, so the next line
  // may use it.
  ActiveDocument();
  return selection_->Duplicate();
}

void MemoryWord::SetScreenUpdating(bool on) {
  screenUpdating_ = on;
  screenLog_.push_back(on);
}

}  // namespace kovira::word
