#include "engine/caret/reverse_context.h"

#include <cstddef>
#include <optional>

#include "engine/typing_tables.h"

namespace kovira {
namespace {

constexpr char16_t kVirama = 0x0BCD;
constexpr char16_t kZwnj = 0x200C;
constexpr std::size_t kContextUnits = 6;

bool InTamilRun(char16_t c) { return (c >= 0x0B81 && c <= 0x0BCD) || c == kZwnj; }
// A dependent vowel sign or the virama.
bool IsSign(char16_t c) { return c >= 0x0BBE && c <= 0x0BCD; }

// The text before the caret with positions counted from 1, as the rules read it.
class Units {
 public:
  explicit Units(std::u16string_view text) : text_(text) {}
  std::size_t Length() const { return text_.size(); }
  char16_t At(std::size_t pos) const { return text_[pos - 1]; }
  std::u16string_view Range(std::size_t first, std::size_t last) const {
    return text_.substr(first - 1, last - first + 1);
  }
  bool IsSignAt(std::size_t pos) const { return IsSign(At(pos)); }
  bool Begins(std::u16string_view s) const { return text_.starts_with(s); }
  bool Ends(std::u16string_view s) const { return text_.ends_with(s); }
  // Position of the first virama at or after from; 0 for none.
  std::size_t ViramaFrom(std::size_t from) const {
    const std::size_t at = text_.find(kVirama, from - 1);
    return at == std::u16string_view::npos ? 0 : at + 1;
  }

 private:
  std::u16string_view text_;
};

class ContextReader {
 public:
  ContextReader(std::u16string& word, const ReverseKeysLookup& keys_of) : word_(word), keys_of_(keys_of) {}

  std::u16string Read() {
    if (word_.size() > kContextUnits) word_.erase(0, word_.size() - kContextUnits);
    std::size_t run_start = word_.size();
    while (run_start > 0 && InTamilRun(word_[run_start - 1])) --run_start;
    if (run_start == word_.size()) return {};
    word_.erase(0, run_start);

    const Units w(word_);
    switch (w.Length()) {
      case 1:
        return Keys(word_);
      case 2:
        return w.IsSignAt(2) ? Keys(word_) : Keys(w.Range(1, 1)) + Keys(w.Range(2, 2));
      default:
        if (auto keys = ReadCluster(); keys) return *std::move(keys);
        return ReadPairs();
    }
  }

 private:
  std::u16string Keys(std::u16string_view piece) const {
    std::u16string asked(piece);
    for (char16_t& c : asked) {
      if (c == kZwnj) c = u'-';
    }
    return keys_of_ ? keys_of_(asked) : std::u16string();
  }

  // Keeps units first..last of the word (the text the keys stand for).
  void KeepUnits(std::size_t first, std::size_t last) { word_ = word_.substr(first - 1, last - first + 1); }

  // The kssha cluster with a sign after it, as the table keys it.
  std::u16string KsshaWithSign(const Units& w, std::size_t first) const {
    return Keys(w.Range(first, first + 4));  // Keys writes the non-joiner as "-"
  }

  // The fixed answers and the cuts around the three clusters; nothing when
  // the word holds none of them.
  std::optional<std::u16string> ReadCluster() {
    const Units w(word_);
    const std::size_t n = w.Length();
    if (n == 5 && word_ == kKsshaDeadCluster) return u"csh";
    if (n == 6 && word_ == kNtrCluster) return u"nHTr";
    if (n == 6 && w.Ends(kKsshaDeadCluster)) {
      word_ = kKsshaDeadCluster;
      return u"csh";
    }
    if (n == 6 && w.Begins(kKsshaDeadCluster)) {
      std::u16string keys = Keys(w.Range(6, 6));
      KeepUnits(6, 6);
      return keys;
    }
    if (n == 4 && word_ == kKsshaCluster) return u"csha";
    if (n == 5 && w.Ends(kKsshaCluster)) {
      word_ = kKsshaCluster;
      return u"csha";
    }
    if (n == 5 && w.Begins(kKsshaCluster)) {
      if (w.IsSignAt(5)) return KsshaWithSign(w, 1);
      std::u16string keys = Keys(w.Range(5, 5));
      KeepUnits(5, 5);
      return keys;
    }
    if (n == 6 && w.Ends(kKsshaCluster)) {
      word_ = kKsshaCluster;
      return u"csha";
    }
    if (n == 6 && w.Begins(kKsshaCluster)) {
      std::u16string keys;
      if (w.IsSignAt(5)) {
        keys = Keys(w.Range(6, 6));
        KeepUnits(6, 6);
      } else if (w.IsSignAt(6)) {
        keys = Keys(w.Range(5, 6));
        KeepUnits(5, 6);
      } else {
        keys = Keys(w.Range(5, 5)) + Keys(w.Range(6, 6));
        KeepUnits(5, 6);
      }
      return keys;
    }
    if (n == 6 && w.Range(2, 5) == kKsshaCluster) {
      std::u16string keys = w.IsSignAt(6) ? KsshaWithSign(w, 2) : Keys(w.Range(6, 6));
      if (w.IsSignAt(6)) {
        KeepUnits(2, 6);
      } else {
        KeepUnits(6, 6);
      }
      return keys;
    }
    return std::nullopt;
  }

  // Words of 3 to 6 units outside the clusters: the last letters, cut at the
  // virama.
  std::u16string ReadPairs() {
    {
      const Units w(word_);
      if (w.ViramaFrom(1) == 0)
        return Keys(w.Range(w.Length() - 1, w.Length() - 1)) + Keys(w.Range(w.Length(), w.Length()));
    }
    if (word_.size() > 4) word_.erase(0, word_.size() - 4);
    const Units w(word_);
    const std::size_t p = w.ViramaFrom(1);
    if (w.Length() == 4) {
      if (p == 3) {
        std::u16string keys = Keys(w.Range(2, 3)) + Keys(w.Range(4, 4));
        KeepUnits(2, 4);
        return keys;
      }
      const std::size_t next = p == 0 ? 0 : w.ViramaFrom(p + 1);
      if (p == 4 || (p == 2 && (next == 4 || next == 0))) return Keys(w.Range(1, 2)) + Keys(w.Range(3, 4));
      return {};
    }
    if (p == 3) return Keys(w.Range(1, 1)) + Keys(w.Range(2, 3));
    if (p == 2) return Keys(w.Range(1, 2)) + Keys(w.Range(3, 3));
    return {};
  }

  std::u16string& word_;
  const ReverseKeysLookup& keys_of_;
};

}  // namespace

std::u16string ReverseTransliterateContext(std::u16string& word, const ReverseKeysLookup& keys_of) {
  try {
    return ContextReader(word, keys_of).Read();
  } catch (...) {
    return {};  // the caller then leaves the engine's history as it is
  }
}

}  // namespace kovira
