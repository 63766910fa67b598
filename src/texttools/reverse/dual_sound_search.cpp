/*
 * Finds Latin letter groups that have a second sound in a text box, selects them one at a time and
 * swaps them. Forward and Backward look positions up in one ordered table through GroupAt, select
 * the hit and keep its other spelling in altSound_; Replace calls both and writes that spelling
 * over the selection. searchPos_ and lastDirection_ carry over between calls, but a search that
 * starts with nothing selected takes its position from the caret.
 */
#include "texttools/reverse/dual_sound_search.h"

#include <array>
#include <string_view>

#include "shared/text_util.h"
#include "ui/controls.h"

namespace kovira::reverse {
namespace {

struct SoundGroup {
  std::u16string_view group;
  std::u16string_view alternative;
  bool matchCase;  // "s" only: an "S" is another letter (ஸ)
};

// In the order they are tried: at one position the earlier group wins, so
// "th" is taken before "t".
constexpr std::array<SoundGroup, 11> kGroups = {{
    {u"k", u"g", false},
    {u"g", u"k", false},
    {u"ch", u"s", false},
    {u"s", u"ch", true},
    {u"th", u"dh", false},
    {u"dh", u"th", false},
    {u"t", u"d", false},
    {u"d", u"t", false},
    {u"p", u"b", false},
    {u"b", u"p", false},
    {u"f", u"ph", false},
}};

bool MatchesAt(std::u16string_view text, std::size_t at, const SoundGroup& g, bool matchCase) {
  // A group that would run past the end of the text is refused: in "kat" at 2, "th" does not fit,
  // so the later entry "t" is taken.
  if (at + g.group.size() > text.size()) return false;
  const std::u16string_view chunk = text.substr(at, g.group.size());
  return matchCase ? chunk == g.group : EqualsIgnoringAsciiCase(chunk, g.group);
}

// The group that starts at that position (the first in the table order), or null.
const SoundGroup* GroupAt(std::u16string_view text, std::size_t at, bool exactCase) {
  for (const SoundGroup& g : kGroups) {
    // With exactCase false only "s" insists on its case, so "K" matches "k" but "S" matches
    // nothing.
    if (MatchesAt(text, at, g, exactCase || g.matchCase)) return &g;
  }
  return nullptr;
}

void PutCaret(ui::TextControl& box, int position) {
  box.SetSelStart(position);
  box.SetSelLength(0);
}

void Select(ui::TextControl& box, int start, int length) {
  box.SetSelStart(start);
  box.SetSelLength(length);
}

}  // namespace

void DualSoundSearch::Forward(ui::TextControl& box) {
  if (box.SelLength() == 0) {
    searchPos_ = box.SelStart();
  } else {
    // After a backward search searchPos_ is the start of the selected group; one step on keeps the
    // loop from finding that group again. The "h" left over from a "th" starts no group.
    if (lastDirection_ == 'b') ++searchPos_;
    if (searchPos_ == 0) PutCaret(box, 0);
  }
  altSound_.clear();
  const std::u16string& text = box.Text();
  const SoundGroup* found = nullptr;
  std::size_t foundAt = 0;
  for (std::size_t at = static_cast<std::size_t>(std::max(searchPos_, 0)); at < text.size() && !found; ++at) {
    found = GroupAt(text, at, false);
    foundAt = at;
  }
  if (found) {
    altSound_ = found->alternative;
    Select(box, static_cast<int>(foundAt), static_cast<int>(found->group.size()));
    searchPos_ = static_cast<int>(foundAt + found->group.size());
  } else {
    searchPos_ = 0;
    PutCaret(box, 0);
    box.SetFocus();
  }
  lastDirection_ = 'a';
}

void DualSoundSearch::Backward(ui::TextControl& box) {
  const int length = static_cast<int>(box.Text().size());
  if (box.SelLength() == 0) {
    searchPos_ = box.SelStart();
  } else {
    if (lastDirection_ == 'a') --searchPos_;
    if (searchPos_ == 0) {
      PutCaret(box, 0);
      box.SetFocus();
    }
  }
  if (searchPos_ != 0) {
    altSound_.clear();
    const std::u16string_view reach = std::u16string_view(box.Text()).substr(0, std::min(searchPos_, length));
    const SoundGroup* found = nullptr;
    std::size_t foundAt = 0;
    // Positions are tried from the end down. In "kath" the "h" at 3 starts no group, and at 2 "th"
    // wins over "t".
    for (std::size_t at = reach.size(); at > 0 && !found;) {
      found = GroupAt(reach, --at, true);
      foundAt = at;
    }
    if (found) {
      altSound_ = found->alternative;
      Select(box, static_cast<int>(foundAt), static_cast<int>(found->group.size()));
      searchPos_ = static_cast<int>(foundAt);
    } else {
      searchPos_ = length;
      PutCaret(box, length);
      box.SetFocus();
    }
  } else {
    // Already at the start: go on from the end. (A group just found at the
    // start stays selected.)
    searchPos_ = length;
    PutCaret(box, length);
  }
  box.SetFocus();
  lastDirection_ = 'b';
}

void DualSoundSearch::Replace(ui::TextControl& box) {
  const int start = box.SelStart();
  Backward(box);
  // Dropping Backward's selection makes Forward start from the caret and not from searchPos_.
  PutCaret(box, start);
  const int keptStart = box.SelStart();
  const std::u16string keptAlt = keptStart != 0 ? altSound_ : std::u16string();
  Forward(box);
  if (box.SelStart() < keptStart) {  // nothing after the caret: the caret stays
    PutCaret(box, keptStart);
    altSound_ = keptAlt;
  }
  if (box.SelLength() == 0) return;
  box.SetSelText(altSound_);
  // The start is counted back from the caret, which is taken to stand just after the inserted
  // text: a "dh" ending at 4 is selected from 2.
  Select(box, box.SelStart() - static_cast<int>(altSound_.size()), static_cast<int>(altSound_.size()));
}

}  // namespace kovira::reverse
