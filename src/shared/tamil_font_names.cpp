/*
 * Reads the converter's two name lists and picks one installed face that can show Tamil.
 * ReadTamilFontNames fills the struct that ChooseTamilInterfaceFace then searches; the search
 * reads no file and leaves the glyph questions to the two callbacks. Listed names are matched with
 * ASCII case ignored, and the installed spelling is what comes back.
 */
#include "shared/tamil_font_names.h"

#include <algorithm>
#include <optional>

#include "shared/data_folders.h"
#include "shared/file_system.h"
#include "shared/text_file.h"
#include "shared/text_util.h"

namespace kovira {
namespace {

std::vector<std::u16string> ReadListIfPresent(const std::u16string& path) {
  // Checked first because ReadTextFile shows an error report for a missing file. A file that
  // exists but cannot be read is still reported, and gives no lines.
  if (!Files().Exists(path)) return {};
  const TextFileContent content = ReadTextFile(path);
  if (!content.ok() || content.text.empty()) return {};
  return SplitCrLf(content.text);
}

// The installed family of that name (the system's spelling), if there is one.
std::optional<std::u16string> Installed(const TamilFontNames& fonts, std::u16string_view name) {
  const auto it = std::find_if(fonts.installed.begin(), fonts.installed.end(),
                               [&](const std::u16string& face) { return EqualsIgnoringAsciiCase(face, name); });
  if (it == fonts.installed.end()) return std::nullopt;
  return *it;
}

}  // namespace

std::vector<std::u16string> PatternBeginnings(std::u16string_view line) {
  // Split turns an empty text into one empty piece, so an empty line is answered here.
  return line.empty() ? std::vector<std::u16string>{} : Split(line, u", ");
}

bool BeginsWithOneOf(std::u16string_view name, const std::vector<std::u16string>& beginnings) {
  return std::any_of(beginnings.begin(), beginnings.end(),
                     [&](const std::u16string& beginning) { return StartsWithIgnoringAsciiCase(name, beginning); });
}

std::vector<std::u16string> LegacyFontBeginnings(const std::vector<std::u16string>& patternLines) {
  std::vector<std::u16string> beginnings;
  for (std::size_t i = 1; i < patternLines.size(); ++i) {
    for (std::u16string& beginning : PatternBeginnings(patternLines[i])) {
      // An empty beginning would match every name, and ChooseTamilInterfaceFace would then refuse
      // every face.
      if (!beginning.empty()) beginnings.push_back(std::move(beginning));
    }
  }
  return beginnings;
}

TamilFontNames ReadTamilFontNames(std::vector<std::u16string> installed) {
  const std::u16string folder = GetDataFolder(kFontsConverterFolder);
  return {std::move(installed), ReadListIfPresent(folder + std::u16string(kUnicodeFontsFile)),
          LegacyFontBeginnings(ReadListIfPresent(folder + std::u16string(kPatternsFile)))};
}

std::u16string ChooseTamilInterfaceFace(const TamilFontNames& fonts, bool withLatin, const FaceTest& drawsTamil,
                                        const FaceTest& drawsLatin) {
  const auto takes = [&](const std::u16string& face, bool latin) {
    // The name checks run first, so the callbacks see only faces that pass them. On Windows a
    // leading @ marks a family's vertical-writing variant.
    return !face.empty() && face[0] != u'@' && !BeginsWithOneOf(face, fonts.legacyBeginnings) && drawsTamil(face) &&
           (!latin || drawsLatin(face));
  };
  for (const char16_t* shipped : {u"Nirmala UI", u"Latha", u"Vijaya"}) {
    const auto face = Installed(fonts, shipped);
    // Tested without Latin even when withLatin is set.
    if (face && takes(*face, false)) return *face;
  }
  // With withLatin set, the first round demands Latin letters too and the second drops that
  // demand.
  for (const bool latin : {withLatin, false}) {
    for (const std::u16string& listed : fonts.unicodeFonts) {
      const auto face = Installed(fonts, listed);
      if (face && takes(*face, latin)) return *face;
    }
    for (const std::u16string& face : fonts.installed) {
      if (takes(face, latin)) return face;
    }
  }
  return {};
}

}  // namespace kovira
