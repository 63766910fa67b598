// The XML matcher per key and the loading of a keymap of about 2,000 lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/xml_keymap.h"
#include "engine/xml_lfk_file.h"
#include "engine/xml_matcher.h"
#include "shared/utf.h"

namespace kovira {
namespace {

// Stands in for the screen: it only adds up sizes, so the measured time is the engine's work and
// not that of real output.
class CountingSink : public OutputSink {
 public:
  // Replacing two characters with one adds 3 units, so an output that only erases still counts.
  void OutputText(int backspaces, std::u16string_view text) override { units += backspaces + text.size(); }
  std::size_t units = 0;
};

// Keys paired with the Devanagari letter they type. Two spellings may share a letter, as v and w
// do with 0x935.
const std::vector<std::pair<std::string, char16_t>> kConsonants = {
    {"k", 0x915},  {"kh", 0x916}, {"g", 0x917},  {"gh", 0x918}, {"G", 0x919},  {"c", 0x91A}, {"ch", 0x91B},
    {"j", 0x91C},  {"jh", 0x91D}, {"Y", 0x91E},  {"T", 0x91F},  {"Th", 0x920}, {"D", 0x921}, {"Dh", 0x922},
    {"N", 0x923},  {"t", 0x924},  {"th", 0x925}, {"d", 0x926},  {"dh", 0x927}, {"n", 0x928}, {"p", 0x92A},
    {"ph", 0x92B}, {"b", 0x92C},  {"bh", 0x92D}, {"m", 0x92E},  {"y", 0x92F},  {"r", 0x930}, {"l", 0x932},
    {"v", 0x935},  {"w", 0x935},  {"S", 0x936},  {"Sh", 0x937}, {"s", 0x938},  {"h", 0x939}, {"L", 0x933},
    {"q", 0x958},  {"z", 0x95B},  {"f", 0x95E},  {".D", 0x95C}, {".Dh", 0x95D}};
// The sign each vowel adds after a consonant. "a" adds nothing because the bare letter already
// carries that vowel.
const std::vector<std::pair<std::string, std::u16string>> kVowels = {
    {"a", u""},       {"A", u"\u093E"},  {"i", u"\u093F"}, {"I", u"\u0940"},  {"u", u"\u0941"},
    {"U", u"\u0942"}, {"e", u"\u0947"},  {"E", u"\u0948"}, {"ai", u"\u0948"}, {"o", u"\u094B"},
    {"O", u"\u094C"}, {"au", u"\u094C"}, {"R", u"\u0943"}};

// About 2,000 mapping lines: every consonant alone (with its virama), with
// every vowel, and followed by every other consonant (conjuncts).
std::string KeymapFile() {
  // With 40 consonants and 13 vowels, each consonant gives 1 + 13 + 39 = 53 lines, so the file has
  // 40 * 53 + 1 = 2,121 mappings. Some keys occur twice: "kh" is a consonant of its own and also k
  // followed by h.
  std::string file = "<?xml version=\"1.0\" encoding=\"utf-8\"?><lfk>\r\n";
  auto line = [&](const std::string& keys, const std::u16string& text) {
    file += "<om>" + keys + " " + Utf16ToUtf8(text) + "</om>\r\n";
  };
  for (const auto& [keys, letter] : kConsonants) {
    // The virama (0x94D) marks a consonant with no vowel yet; the vowel lines below leave it out.
    line(keys, std::u16string{letter, 0x94D});
    for (const auto& [vowel_keys, sign] : kVowels) line(keys + vowel_keys, std::u16string(1, letter) + sign);
    for (const auto& [second, second_letter] : kConsonants) {
      // A consonant is not paired with itself, so "kk" gets no line of its own.
      if (second != keys) line(keys + second, std::u16string{letter, 0x94D, second_letter, 0x94D});
    }
  }
  line("~", u"\u0902");
  file += "</lfk>";
  return file;
}

// Counts opening tags, so repeated keys count each time. Stepping one past a match keeps the
// search from finding the same tag again.
std::size_t MappingCount(const std::string& file) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = file.find("<om>", at)) != std::string::npos; ++at) ++count;
  return count;
}

// Hindi text as typed, words separated by Space.
const std::string kTypedText =
    "bhArat kI rAjadhAnI dillI hai yah deS bahut baDA hai aur yahA.N anek bhAShAe.N bolI jAtI hai.N "
    "hindI kI lipi devanAgarI hai jisameM svar aur vya.njan hote hai.N kShatriy j~nAn prakRti";

void BM_XmlKeyInputPerKey(benchmark::State& state) {
  CountingSink sink;
  Engine engine(&sink);
  // The script is selected first because the keymap is built for engine.Script().
  engine.SelectScript(1);
  engine.Xml().SetKeymap(BuildXmlKeymap(Utf8ToUtf16(KeymapFile()), engine.Script()));
  const std::u16string keys = Utf8ToUtf16(kTypedText);
  std::size_t at = 0;
  for (auto _ : state) {
    const char16_t key = keys[at];
    if (key == u' ') {
      // Space ends the word here instead of being typed, so its reset is part of the average cost
      // per key.
      engine.ResetXmlMatcher();
    } else {
      engine.XmlKeyInput(key);
    }
    at = (at + 1) % keys.size();
  }
  // Using the total keeps the compiler from dropping the sink's additions as unused.
  benchmark::DoNotOptimize(sink.units);
  state.counters["mappings"] = static_cast<double>(engine.Xml().Keymap()->size());
}
BENCHMARK(BM_XmlKeyInputPerKey)->Repetitions(9)->ReportAggregatesOnly(true);

// A long run without Space: the key buffer keeps growing, the cost per key must not.
void BM_XmlKeyInputLongWord(benchmark::State& state) {
  CountingSink sink;
  Engine engine(&sink);
  engine.SelectScript(1);
  engine.Xml().SetKeymap(BuildXmlKeymap(Utf8ToUtf16(KeymapFile()), engine.Script()));
  const std::u16string keys = u"kShatriyaj~nAnaprakRti";
  std::size_t at = 0;
  std::size_t typed = 0;
  for (auto _ : state) {
    engine.XmlKeyInput(keys[at]);
    at = (at + 1) % keys.size();
    // A reset every 100,000 keys bounds the buffer's growth, and its cost is spread too thin to
    // show in the time per key.
    if (++typed == 100000) {
      engine.ResetXmlMatcher();
      typed = 0;
    }
  }
  benchmark::DoNotOptimize(sink.units);
}
BENCHMARK(BM_XmlKeyInputLongWord)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_BuildKeymap(benchmark::State& state) {
  const std::string file = KeymapFile();
  // Decoded outside the loop, so only the building is timed.
  const std::u16string text = Utf8ToUtf16(file);
  const ScriptInfo hindi = ScriptForIndex(1);
  for (auto _ : state) benchmark::DoNotOptimize(BuildXmlKeymap(text, hindi));
  state.counters["lines"] = static_cast<double>(MappingCount(file));
}
BENCHMARK(BM_BuildKeymap)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The whole load: the file read and decoded, the tables built and swapped in.
void BM_LoadLfkXml(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / "KoviraDazi-Hindi-Unicode-Bench.xml";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // first load. Binary mode keeps the \r\n line ends as written.
  std::ofstream(path, std::ios::binary) << KeymapFile();
  CountingSink sink;
  Engine engine(&sink);
  engine.SelectScript(1);
  const std::u16string file = Utf8ToUtf16(path.string());
  for (auto _ : state) {
    if (LoadLfkXml(engine, file) != XmlLoadStatus::kLoaded) state.SkipWithError("load failed");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLfkXml)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace kovira
