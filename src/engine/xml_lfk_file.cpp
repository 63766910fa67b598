#include "engine/xml_lfk_file.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/engine_state.h"
#include "engine/xml_keymap.h"
#include "engine/xml_matcher.h"
#include "shared/error_report.h"
#include "shared/utf.h"

namespace kovira {
namespace {

constexpr std::u16string_view kLoadTag = u"LLX";

std::filesystem::path HostPath(std::u16string_view path) {
  std::u16string host(path);
#ifndef _WIN32
  for (char16_t& c : host) {
    if (c == u'\\') c = u'/';
  }
#endif
  return std::filesystem::path(host);
}

void ReportLoadProblem(std::u16string_view path, std::u16string_view description) {
  ErrorInfo info;
  info.number = 1;
  info.source = std::u16string(path);
  info.description = std::u16string(description);
  ShowErrorReport(kLoadTag, info);
}

std::u16string DecodeUtf16(std::string_view bytes, bool big_endian) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    text.push_back(static_cast<char16_t>(big_endian ? (a << 8) | b : (b << 8) | a));
  }
  return text;
}

std::u16string DecodeText(std::string_view bytes) {
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') return DecodeUtf16(bytes.substr(2), false);
  if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') return DecodeUtf16(bytes.substr(2), true);
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return Utf8ToUtf16(bytes.substr(3));
  return Utf8ToUtf16(bytes);
}

}  // namespace

bool KeymapFileExists(std::u16string_view path) {
  std::error_code error;
  return std::filesystem::is_regular_file(HostPath(path), error);
}

std::optional<std::u16string> ReadKeymapText(std::u16string_view path) {
  std::ifstream in(HostPath(path), std::ios::binary);
  std::string bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    ErrorInfo info;
    info.number = 53;
    info.description = u"The file cannot be read.";
    std::u16string tag = u"RFF\r\n(";
    tag += path;
    tag += u")";
    ShowErrorReport(tag, info);
    return std::nullopt;
  }
  return DecodeText(bytes);
}

std::u16string XmlLfkPath(std::u16string_view keymap_folder, std::u16string_view lfk_name) {
  return std::u16string(keymap_folder) + XmlLfkFileName(lfk_name);
}

std::u16string_view LfkLanguage(std::u16string_view lfk_name) { return lfk_name.substr(0, lfk_name.find(u'-')); }

int ScriptIndexOfLfkName(std::u16string_view lfk_name) { return ScriptIndexOfLanguage(LfkLanguage(lfk_name)); }

XmlLoadStatus LoadLfkXml(Engine& engine, std::u16string_view path, const TextFileReader& read) {
  try {
    if (!KeymapFileExists(path)) return XmlLoadStatus::kMissing;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(HostPath(path), error);
    if (!error && size > kMaxKeymapFileBytes) {
      ReportLoadProblem(path, u"The keymap file is too large to be a keymap; the previous keymap stays in force.");
      return XmlLoadStatus::kUnreadable;
    }
    const std::optional<std::u16string> text = read ? read(path) : ReadKeymapText(path);
    if (!text) return XmlLoadStatus::kUnreadable;
    if (engine.ViramaText().empty()) engine.SelectScript(engine.GetScriptIndex());
    std::shared_ptr<const XmlKeymap> keymap = BuildXmlKeymap(*text, engine.Script());
    const bool empty = keymap->size() == 0;
    engine.Xml().SetKeymap(std::move(keymap));
    if (empty) {
      ReportLoadProblem(path, u"The keymap file holds no mappings (lines with <om>keys text</om>); every key types nothing.");
      return XmlLoadStatus::kNoMappings;
    }
    return XmlLoadStatus::kLoaded;
  } catch (const std::exception&) {
    ReportLoadProblem(path, u"The keymap file could not be loaded; the previous keymap stays in force.");
    return XmlLoadStatus::kUnreadable;
  }
}

}  // namespace kovira
