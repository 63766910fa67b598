#pragma once
// The data folders. All data lives in "Kuvo" beside the program; the folders
// are installed with it and nothing creates them. Every folder path ends with
// a backslash.
#include <cstdint>
#include <string>
#include <string_view>

namespace kovira {

// The folder of the program (the Win32 layer sets it from the executable's
// path at start-up; tests set their own). A trailing backslash is dropped.
void SetProgramFolder(std::u16string_view folder);
const std::u16string& ProgramFolder();

std::u16string BrandFolder();       // program folder \Kuvo\ ...
std::u16string CommonDataFolder();  // BrandFolder kuvoyel\ ...
std::u16string AppDataFolder();     // BrandFolder Verur Erirer Ivori\ ...
std::u16string KeymapFolder();      // AppDataFolder kvLFKs-txts-xmls\ ...

// A tool's data folder: BrandFolder, name and a backslash.
std::u16string GetDataFolder(std::u16string_view name);

// The path up to and including its next-to-last backslash: the parent of a
// folder path that ends with a backslash. Empty when there is no such
// backslash (reported with "GBFG" when the only backslash is the first character).
std::u16string GetParentFolder(std::u16string_view path);

}  // namespace kovira
