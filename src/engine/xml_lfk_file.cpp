/*
 * Finds, reads and builds a keymap and puts it into the engine. The path comes from the caller or
 * from the keymap folder and the LFK name, and the tables are built for the engine's script index.
 * The matcher's keymap is replaced only when the load yields one, and the status tells how the
 * load ended.
 */
#include "engine/xml_lfk_file.h"

#include <exception>

#include "engine/engine_state.h"
#include "engine/xml_keymap.h"
#include "engine/xml_matcher.h"
#include "shared/data_folders.h"
#include "shared/error_report.h"
#include "shared/file_system.h"
#include "shared/text_file.h"

namespace kovira {
namespace {

constexpr std::u16string_view kLoadTag = u"LLX";

void ReportLoadProblem(std::u16string_view path, std::u16string_view description) {
  ErrorInfo info;
  info.number = 1;
  info.source = std::u16string(path);
  info.description = std::u16string(description);
  ShowErrorReport(kLoadTag, info);
}

}  // namespace

bool KeymapFileExists(std::u16string_view path) { return Files().Exists(path); }

std::optional<std::u16string> ReadKeymapText(std::u16string_view path) {
  TextFileContent content = ReadTextFile(path);
  if (!content.ok()) return std::nullopt;  // reported by the reader
  return std::move(content.text);
}

std::u16string XmlLfkPath(std::u16string_view keymap_folder, std::u16string_view lfk_name) {
  return std::u16string(keymap_folder) + XmlLfkFileName(lfk_name);
}

// Without a hyphen find returns npos and the whole name is kept: "Tamil-X" and "Tamil" both give
// "Tamil".
std::u16string_view LfkLanguage(std::u16string_view lfk_name) { return lfk_name.substr(0, lfk_name.find(u'-')); }

int ScriptIndexOfLfkName(std::u16string_view lfk_name) { return ScriptIndexOfLanguage(LfkLanguage(lfk_name)); }

XmlKeymapLoad LoadXmlKeymap(std::u16string_view path, int script_index, const TextFileReader& read) {
  try {
    if (!KeymapFileExists(path)) return {XmlLoadStatus::kMissing, nullptr};
    // A reader passed in replaces ReadKeymapText; when it returns nothing, the load ends as
    // kUnreadable.
    const std::optional<std::u16string> text = read ? read(path) : ReadKeymapText(path);
    if (!text) return {XmlLoadStatus::kUnreadable, nullptr};
    std::shared_ptr<const XmlKeymap> keymap = BuildXmlKeymap(*text, ScriptForIndex(script_index));
    if (keymap->size() == 0) {
      ReportLoadProblem(path,
                        u"The keymap file holds no mappings (lines with <om>keys text</om>); every key types nothing.");
      // The empty keymap is still handed back, so LoadLfkXml puts it in force, as the report says.
      return {XmlLoadStatus::kNoMappings, std::move(keymap)};
    }
    return {XmlLoadStatus::kLoaded, std::move(keymap)};
  } catch (const std::exception&) {
    ReportLoadProblem(path, u"The keymap file could not be loaded; the previous keymap stays in force.");
    // With no keymap in the result, LoadLfkXml leaves the matcher as it is.
    return {XmlLoadStatus::kUnreadable, nullptr};
  }
}

XmlKeymapLoad LoadXmlKeymapByName(std::u16string_view lfk_name, int script_index) {
  return LoadXmlKeymap(XmlLfkPath(KeymapFolder(), lfk_name), script_index);
}

XmlLoadStatus LoadLfkXml(Engine& engine, std::u16string_view path, const TextFileReader& read) {
  // An empty virama text makes the engine select its own script index first; the same index then
  // picks the script the keymap is built for, so the two agree.
  if (engine.ViramaText().empty()) engine.SelectScript(engine.GetScriptIndex());
  XmlKeymapLoad load = LoadXmlKeymap(path, engine.GetScriptIndex(), read);
  if (load.keymap) engine.Xml().SetKeymap(std::move(load.keymap));
  return load.status;
}

XmlLoadStatus LoadLfkXmlByName(Engine& engine, std::u16string_view lfk_name) {
  return LoadLfkXml(engine, XmlLfkPath(KeymapFolder(), lfk_name));
}

}  // namespace kovira
