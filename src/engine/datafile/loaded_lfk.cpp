/*
 * Builds the tables of a Tamil data file apart from the engine, and puts a finished LFK into it in
 * one go.
 */
#include "engine/datafile/loaded_lfk.h"

#include "engine/datafile/datafile_scheme.h"
#include "engine/xml_matcher.h"

namespace kovira {

std::shared_ptr<const LoadedDataFile> ReadLfkDataFile(std::u16string_view path) {
  auto loaded = std::make_shared<LoadedDataFile>();
  // A failed load still returns an object, with letters_read false; UseLoadedLfk then leaves the
  // scheme's letters alone but sets the codes.
  loaded->letters_read = LoadDataFile(path, loaded->tables, loaded->codes).ok();
  return loaded;
}

void UseLoadedLfk(Engine& engine, TamilDataFileScheme& data_file_scheme, const LoadedLfk& lfk) {
  engine.SetCurrentLfk(lfk.name, lfk.kind);
  if (lfk.kind == EngineKind::kTamilDataFile) {
    engine.SelectDataFileScheme(0);
    if (lfk.data_file) {
      if (lfk.data_file->letters_read) data_file_scheme.UseTables(lfk.data_file->tables);
      engine.SetSpecialCodes(lfk.data_file->codes);
    }
  } else {
    engine.SelectScript(lfk.script);
  }
  if (lfk.kind == EngineKind::kXml && lfk.keymap) engine.Xml().SetKeymap(lfk.keymap);
  engine.BreakContext();
}

}  // namespace kovira
