#pragma once
// An LFK as loaded for typing: its name, the engine kind and script it is
// typed with, and the tables read from its file, all immutable once made. The
// files are read where the LFK is chosen; an engine takes the result whole,
// between two keys, without touching a file.
#include <memory>
#include <string>

#include "engine/datafile/datafile_tables.h"
#include "engine/engine_state.h"

namespace kovira {

struct XmlKeymap;
class TamilDataFileScheme;

// A Tamil data file as read. A file that is not in order gives no letters
// (the scheme keeps the ones it had) but still its codes, cleared: those of the
// LFK typed with before belong to another encoding.
struct LoadedDataFile {
  DataFileTables tables;
  SpecialCodeTable codes{};
  bool letters_read = true;
};

struct LoadedLfk {
  std::u16string name{kBuiltInLfkName};
  EngineKind kind = EngineKind::kBuiltInTamil;
  int script = 0;
  // The keymap of an XML LFK, once its file was read (null before: the matcher
  // keeps the one it had, as when a load fails).
  std::shared_ptr<const XmlKeymap> keymap;
  // The tables of a Tamil data-file LFK (null: the scheme keeps the ones it had).
  std::shared_ptr<const LoadedDataFile> data_file;
};

// Reads a data file aside; one not in order is reported by the loader and
// gives only its cleared codes.
std::shared_ptr<const LoadedDataFile> ReadLfkDataFile(std::u16string_view path);

// Puts the LFK into the engine and its data-file scheme: kind, script and
// tables; the word starts anew.
void UseLoadedLfk(Engine& engine, TamilDataFileScheme& data_file_scheme, const LoadedLfk& lfk);

}  // namespace kovira
