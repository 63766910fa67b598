/*
 * Turns a text into pieces, feeds the letter pieces to an engine and joins the results. The
 * splitters keep every character, spaces and backquotes included, so that plain joining restores
 * the layout. The digit rule runs last, on the joined text, because a digit and the x after it are
 * separate pieces and meet again only there. Apart from the engine passed in, no state is kept
 * between calls.
 */
#include "keymaps/pads/pad_text.h"

#include "engine/engine_state.h"
#include "engine/output.h"
#include "ui/text_compare.h"

namespace kovira::pads {
namespace {

constexpr char16_t kBackquote = u'`';
// What x types after a digit: KA, virama, SSA, virama.
constexpr std::u16string_view kKssa = u"\u0B95\u0BCD\u0BB7\u0BCD";
constexpr char16_t kTamilDigitZero = 0x0BE6;

bool IsLatinLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// The runs of one word (no spaces in it).
void AppendRuns(std::u16string_view word, int modifierCode, std::vector<std::u16string>& pieces) {
  std::size_t start = 0;
  for (std::size_t i = 1; i <= word.size(); ++i) {
    // A run ends at the end of the word or where letters and non-letters meet: with modifierCode
    // 0, "ab12c" gives "ab", "12" and "c". An empty word gives nothing.
    if (i == word.size() || IsPadLetter(word[i], modifierCode) != IsPadLetter(word[i - 1], modifierCode)) {
      pieces.emplace_back(word.substr(start, i - start));
      start = i;
    }
  }
}

void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  // The search goes on behind the inserted text, so a replacement is not itself replaced and the
  // loop ends even if it contains the searched text.
  for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

bool IsPadLetter(char16_t c, int modifierCode) { return IsLatinLetter(c) || (modifierCode != 0 && c == modifierCode); }

std::vector<std::u16string> SplitIntoPieces(std::u16string_view text, int modifierCode) {
  std::vector<std::u16string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t space = text.find(u' ', start);
    // Two spaces in a row have an empty word between them, which adds no piece: "a  b" gives "a",
    // two single spaces and "b".
    AppendRuns(text.substr(start, space == std::u16string_view::npos ? std::u16string_view::npos : space - start),
               modifierCode, pieces);
    if (space == std::u16string_view::npos) break;
    pieces.emplace_back(u" ");
    start = space + 1;
  }
  return pieces;
}

bool HasBackquotePair(std::u16string_view text) {
  const std::size_t first = text.find(kBackquote);
  return first != std::u16string_view::npos && text.find(kBackquote, first + 1) != std::u16string_view::npos;
}

std::vector<std::u16string> SplitProtected(std::u16string_view text, int modifierCode) {
  std::vector<std::u16string_view> segments;
  std::size_t start = 0;
  for (std::size_t quote = text.find(kBackquote); quote != std::u16string_view::npos;
       quote = text.find(kBackquote, start)) {
    segments.push_back(text.substr(start, quote - start));
    start = quote + 1;
  }
  // The rest is added even when empty, so there is at least one segment and the index of the last
  // one cannot wrap below zero.
  segments.push_back(text.substr(start));

  const std::size_t last = segments.size() - 1;
  std::vector<std::u16string> pieces;
  for (std::size_t j = 0; j < segments.size(); ++j) {
    // Odd segments follow an opening backquote, and only the last can lack a closing one. With
    // modifierCode 0, "a`b`c`d" gives "a", "`b`", "c", "`" and "d".
    const bool between = j % 2 == 1;
    if (between && j != last) {
      pieces.push_back(u"`" + std::u16string(segments[j]) + u"`");
      continue;
    }
    // After an unpaired backquote the backquote stays as a character of the text.
    const std::u16string unprotected = between ? u"`" + std::u16string(segments[j]) : std::u16string(segments[j]);
    if (unprotected.empty()) continue;
    std::vector<std::u16string> runs = SplitIntoPieces(unprotected, modifierCode);
    pieces.insert(pieces.end(), runs.begin(), runs.end());
  }
  return pieces;
}

std::u16string ProgressText(int i, int count) {
  if (count <= 0) return u"0% processed";
  const long long scaled = static_cast<long long>(i) * 100;
  long long n = scaled / count;
  const long long twice_rest = 2 * (scaled % count);
  // Doubling the remainder compares it with one half in whole numbers: 1 of 8 is 12.5 and stays
  // 12, while 3 of 8 is 37.5 and becomes 38.
  if (twice_rest > count || (twice_rest == count && n % 2 == 1)) ++n;
  return ui::NumberText(n) + u"% processed";
}

std::u16string ApplyTamilDigitRule(std::u16string_view input, std::u16string result) {
  int smallest = -1;
  // Written as i + 1 < size because size - 1 would wrap round for an empty input.
  for (std::size_t i = 0; i + 1 < input.size(); ++i) {
    if (input[i] >= u'0' && input[i] <= u'9' && input[i + 1] == u'x') {
      const int d = input[i] - u'0';
      if (smallest < 0 || d < smallest) smallest = d;
    }
  }
  if (smallest < 0) return result;
  // For the input "3x" the joined result holds 3 followed by the KA-SSA cluster, which becomes
  // U+0BE9, that is U+0BE6 plus 3. Digits below the smallest are left alone, as none of them stood
  // before an x in the input.
  for (int d = smallest; d <= 9; ++d) {
    const std::u16string digit_and_kssa = std::u16string(1, static_cast<char16_t>(u'0' + d)) + std::u16string(kKssa);
    ReplaceAll(result, digit_and_kssa, std::u16string(1, static_cast<char16_t>(kTamilDigitZero + d)));
  }
  return result;
}

std::u16string CharCountsText(std::size_t inputLength, std::size_t outputLength) {
  return u"Input characters  = " + ui::NumberText(static_cast<long long>(inputLength)) + u"  |  " +
         u"Output characters = " + ui::NumberText(static_cast<long long>(outputLength));
}

std::optional<std::vector<std::u16string>> ConvertPieces(Engine& engine, const std::vector<std::u16string>& pieces,
                                                         int modifierCode, Feed feed, const ConvertSteps& steps) {
  std::vector<std::u16string> converted;
  converted.reserve(pieces.size());
  const int count = static_cast<int>(pieces.size());
  for (int i = 0; i < count; ++i) {
    // Stopping returns at once and leaves the engine as it stands, so the caller has to restore
    // the output mode and reset it.
    if (steps.beforePiece && !steps.beforePiece(i + 1, count)) return std::nullopt;
    engine.ResetEngine();
    const std::u16string& piece = pieces[static_cast<std::size_t>(i)];
    // The first character decides for the whole piece, since a run from the splitters is either
    // all letters or all non-letters.
    if (piece.empty() || !IsPadLetter(piece.front(), modifierCode)) {
      converted.push_back(piece);
      continue;
    }
    for (const char16_t c : piece) {
      if (steps.beforeChar && !steps.beforeChar()) return std::nullopt;
      if (feed == Feed::kTypeChar) {
        engine.TypeChar(c);
      } else {
        engine.TypeCharPad(c);
      }
    }
    converted.push_back(engine.GetComposedText());
  }
  return converted;
}

std::u16string TransliterateText(Engine& engine, std::u16string_view text, bool protectBackquotes, int modifierCode,
                                 Feed feed) {
  const std::vector<std::u16string> pieces = protectBackquotes && HasBackquotePair(text)
                                                 ? SplitProtected(text, modifierCode)
                                                 : SplitIntoPieces(text, modifierCode);
  engine.SelectScript(0);
  engine.SetCurrentLfkName(kBuiltInLfkName);
  engine.SetOutputMode(kOutputSuppressed);
  const auto converted = ConvertPieces(engine, pieces, modifierCode, feed);
  engine.SetOutputMode(kOutputNormal);
  engine.ResetEngine();
  std::u16string joined;
  // Without steps nothing can stop ConvertPieces, so the optional holds a value here.
  for (const auto& piece : *converted) joined += piece;
  return ApplyTamilDigitRule(text, std::move(joined));
}

}  // namespace kovira::pads
