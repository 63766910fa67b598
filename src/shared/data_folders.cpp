#include "shared/data_folders.h"

#include "shared/error_report.h"

namespace kovira {
namespace {

std::u16string& StoredProgramFolder() {
  static std::u16string folder;
  return folder;
}

}  // namespace

void SetProgramFolder(std::u16string_view folder) {
  if (!folder.empty() && folder.back() == u'\\') folder.remove_suffix(1);
  StoredProgramFolder() = std::u16string(folder);
}

const std::u16string& ProgramFolder() { return StoredProgramFolder(); }

std::u16string BrandFolder() { return ProgramFolder() + u"\\Kuvo\\"; }
std::u16string CommonDataFolder() { return BrandFolder() + u"kuvoyel\\"; }
std::u16string AppDataFolder() { return BrandFolder() + u"Verur Erirer Ivori\\"; }
std::u16string KeymapFolder() { return AppDataFolder() + u"kvLFKs-txts-xmls\\"; }

std::u16string GetDataFolder(std::u16string_view name) { return BrandFolder() + std::u16string(name) + u"\\"; }

std::u16string GetParentFolder(std::u16string_view path) {
  const std::size_t last = path.rfind(u'\\');
  if (last == std::u16string_view::npos) return {};
  if (last == 0) {
    ShowErrorReport(u"GBFG", {5, u"Kovira++", u"The path has no parent folder: " + std::u16string(path)});
    return {};
  }
  const std::size_t before = path.rfind(u'\\', last - 1);
  if (before == std::u16string_view::npos) return {};
  return std::u16string(path.substr(0, before + 1));
}

}  // namespace kovira
