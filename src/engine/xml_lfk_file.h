#pragma once
// Loading an XML LFK file into the engine's matcher. Paths are Windows paths
// in UTF-16, as everywhere in the program.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kovira {

class Engine;
struct XmlKeymap;

// Reads a text file whole: a byte-order mark is recognised, a file without one
// is UTF-8. Returns nothing when the file cannot be read, after reporting it.
using TextFileReader = std::function<std::optional<std::u16string>(std::u16string_view path)>;

// The reader used when none is given: ReadTextFile.
std::optional<std::u16string> ReadKeymapText(std::u16string_view path);
bool KeymapFileExists(std::u16string_view path);

enum class XmlLoadStatus {
  kLoaded,      // the new tables are in force
  kMissing,     // no such file: the previous tables stay, nothing is reported
  kUnreadable,  // reported; the previous tables stay
  kNoMappings,  // reported; the keymap is empty, every key types nothing
};

// keymap_folder (ending with a separator) & "KoviraDazi-" & name & ".xml".
std::u16string XmlLfkPath(std::u16string_view keymap_folder, std::u16string_view lfk_name);

// The language of an LFK name ("Hindi" of "Hindi-Unicode-Phonetic") and its script index.
std::u16string_view LfkLanguage(std::u16string_view lfk_name);
int ScriptIndexOfLfkName(std::u16string_view lfk_name);

// A keymap file read and built aside, for the script given; the keymap is null
// unless the status is kLoaded or kNoMappings. Problems are reported as by
// LoadLfkXml. Never throws.
struct XmlKeymapLoad {
  XmlLoadStatus status = XmlLoadStatus::kMissing;
  std::shared_ptr<const XmlKeymap> keymap;
};
XmlKeymapLoad LoadXmlKeymap(std::u16string_view path, int script_index, const TextFileReader& read = {});
XmlKeymapLoad LoadXmlKeymapByName(std::u16string_view lfk_name, int script_index);

// Loads the keymap file into the engine's XML matcher, for the script selected
// before. The tables are built aside and swapped in only when the file was
// read, so a failed load never leaves the previous keymap half-replaced.
// Never throws.
XmlLoadStatus LoadLfkXml(Engine& engine, std::u16string_view path, const TextFileReader& read = {});

// The LFK's file in the keymap folder of the data tree.
XmlLoadStatus LoadLfkXmlByName(Engine& engine, std::u16string_view lfk_name);

}  // namespace kovira
