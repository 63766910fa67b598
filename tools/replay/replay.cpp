/*
 * Types key strings into the input engine and prints the text each one leaves on a simulated
 * screen. RunReplay parses the arguments, checks the data folder, picks the engine kind from the
 * LFK name and loads that kind's scheme or XML mappings; a kind whose support is not compiled in
 * ends the run with an error. One engine and one screen serve the whole run, so text, events and
 * typing context are reset before each key string.
 */
#include "replay.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/engine_state.h"
#include "engine/testing/screen_simulator.h"
#include "engine/testing/typist.h"
#include "engine/xml_lfk_file.h"
#include "shared/file_system.h"
#include "shared/utf.h"
#ifdef KOVIRA_REPLAY_BUILTIN_TAMIL
#include "engine/tamil/tamil_scheme.h"
#include "shared/options/option_holders.h"
#endif
#ifdef KOVIRA_REPLAY_XMODS
#include "engine/xmods/xmods_scheme.h"
#endif
#ifdef KOVIRA_REPLAY_DATAFILE
#include "engine/datafile/datafile_scheme.h"
#include "shared/options/option_holders.h"
#endif

namespace kovira {
namespace {

using testing::ScreenSimulator;

struct Options {
  std::string data_dir;
  bool events = false;
  std::string lfk;
  std::vector<std::string> keys;
};

// Gives nothing for an unknown option or when no LFK is named; the caller then prints the usage
// line. Options may stand before, between or after the positional arguments until "--" ends them.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, const std::string& default_data_dir) {
  Options options;
  options.data_dir = default_data_dir;
  std::vector<std::string> positional;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (options_ended) {
      positional.push_back(args[i]);
    } else if (args[i] == "--") {
      options_ended = true;  // key strings such as "--x" follow
    } else if (args[i] == "--data" && i + 1 < args.size()) {
      // The increment consumes the value. A "--data" that comes last has none, so it falls to the
      // unknown-option branch below.
      options.data_dir = args[++i];
    } else if (args[i] == "--events") {
      options.events = true;
    } else if (args[i].rfind("--", 0) == 0 && args[i].size() > 2) {
      return std::nullopt;
    } else {
      // A single dash does not make an option: "-a" is taken as the LFK or as keys.
      positional.push_back(args[i]);
    }
  }
  if (positional.empty()) return std::nullopt;
  options.lfk = positional.front();
  // With an LFK alone this list is empty: the run still loads the LFK, then prints nothing and
  // succeeds.
  options.keys.assign(positional.begin() + 1, positional.end());
  return options;
}

// The text as UTF-8 on one line: control characters (a typed line feed) as \xNN.
std::string OneLine(std::u16string_view text, bool escape_quotes) {
  std::string line;
  for (char ch : Utf16ToUtf8(text)) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test below as
    // control characters.
    const auto byte = static_cast<unsigned char>(ch);
    // Inside quotes a typed backslash is doubled, which keeps it apart from the \xNN escapes. The
    // unquoted text line leaves it single.
    if (escape_quotes && (ch == '"' || ch == '\\')) {
      line += '\\';
      line += ch;
    } else if (byte < 0x20) {
      // The longest escape takes four characters and the closing null, so it fits: a line feed
      // becomes \x0A.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      line += escape;
    } else {
      line += ch;
    }
  }
  return line;
}

std::string Quoted(std::u16string_view text) { return "\"" + OneLine(text, true) + "\""; }

void PrintEvents(const ScreenSimulator& screen, std::ostream& out) {
  for (const ScreenSimulator::Event& event : screen.Events()) {
    if (event.ascii_key) {
      out << "  SendAsciiKey(" << Quoted(event.text) << ")\n";
    } else {
      out << "  OutputText(" << event.backspaces << ", " << Quoted(event.text) << ")\n";
    }
  }
}

// The data tree's paths, as the program writes them (backslashes).
std::u16string DataPath(const std::string& data_dir, std::u16string_view relative) {
  std::u16string path = Utf8ToUtf16(data_dir);
  // A data_dir of "Kuvo" and a relative "kuvoyel\" give "Kuvo\kuvoyel\"; one that already ends in
  // either slash gets no second separator.
  if (!path.empty() && path.back() != u'/' && path.back() != u'\\') path.push_back(u'\\');
  return path + std::u16string(relative);
}

}  // namespace

int RunReplay(const std::vector<std::string>& args, const std::string& default_data_dir, std::ostream& out,
              std::ostream& err) {
  const std::optional<Options> options = ParseOptions(args, default_data_dir);
  if (!options) {
    err << "usage: kovira-replay [--data DIR] [--events] [--] LFK KEYS...\n";
    return kReplayFailed;
  }
  std::error_code error;
  // With the error argument a failed lookup does not throw but counts as no folder.
  if (!std::filesystem::is_directory(options->data_dir, error)) {
    err << "kovira-replay: no data folder " << options->data_dir << "\n";
    return kReplayFailed;
  }
  const std::u16string lfk = Utf8ToUtf16(options->lfk);
  // Declared before the engine, which is given its address, so that it is destroyed after it.
  ScreenSimulator screen;
  Engine engine(&screen);
  engine.InitEngine();
  // The kind as the program's LFK switch chooses it.
  const EngineKind kind = EngineKindOf(lfk);
  engine.SetCurrentLfk(lfk, kind);
  if (kind == EngineKind::kBuiltInTamil) {
#ifdef KOVIRA_REPLAY_BUILTIN_TAMIL
    SetOptionHoldersSource(DataPath(options->data_dir, u"kuvoyel\\"), ProgramOptionFileServices());
    TamilPhoneticScheme& scheme = RegisterBuiltInTamilScheme(engine);
#ifdef KOVIRA_REPLAY_XMODS
    // The extended modifiers, as the program loads them with both of their boxes unticked.
    const std::u16string xmods = DataPath(options->data_dir, u"Verur Erirer Ivori\\") + std::u16string(kXmodsFileName);
    // This file is optional: without it the run goes on with no extended modifiers and no message.
    if (Files().Exists(xmods)) {
      RegisterXmodsScheme(engine, scheme);
      ProgramXmods().LoadXmodsFile(xmods, XmodsLoadOptions{});
    }
#else
    (void)scheme;
#endif
    engine.SelectScript(0);
#else
    err << "kovira-replay: the built-in Tamil scheme is not part of this build\n";
    return kReplayFailed;
#endif
  } else if (kind == EngineKind::kTamilDataFile) {
#ifdef KOVIRA_REPLAY_DATAFILE
    SetOptionHoldersSource(DataPath(options->data_dir, u"kuvoyel\\"), ProgramOptionFileServices());
    TamilDataFileScheme& scheme = RegisterDataFileScheme(engine);
    engine.SelectDataFileScheme(0);
    // The LFK name becomes part of the file name: for a name N the file is KoviraDazi-N.txt.
    const std::u16string path =
        DataPath(options->data_dir, u"Verur Erirer Ivori\\kvLFKs-txts-xmls\\KoviraDazi-") + lfk + u".txt";
    if (!scheme.LoadDataFile(engine, path)) {
      err << "kovira-replay: the data file " << Utf16ToUtf8(path) << " is missing or not in order\n";
      return kReplayFailed;
    }
#else
    err << "kovira-replay: the Tamil data-file scheme is not part of this build\n";
    return kReplayFailed;
#endif
  } else {
    engine.SelectScript(ScriptIndexOfLfkName(lfk));
    const std::u16string path = XmlLfkPath(DataPath(options->data_dir, u"Verur Erirer Ivori\\kvLFKs-txts-xmls\\"), lfk);
    // Each failure returns before any key is typed, so the output stream stays empty.
    switch (LoadLfkXml(engine, path)) {
      case XmlLoadStatus::kLoaded:
        break;
      case XmlLoadStatus::kMissing:
        err << "kovira-replay: unknown LFK " << options->lfk << " (no " << Utf16ToUtf8(path) << ")\n";
        return kReplayFailed;
      case XmlLoadStatus::kUnreadable:
        err << "kovira-replay: cannot read " << Utf16ToUtf8(path) << "\n";
        return kReplayFailed;
      case XmlLoadStatus::kNoMappings:
        err << "kovira-replay: no mappings in " << Utf16ToUtf8(path) << "\n";
        return kReplayFailed;
    }
  }
  // Each key string is typed as a word of its own into an empty document.
  testing::Typist typist(engine);
  for (const std::string& keys : options->keys) {
    // Without these resets a second key string would continue the text and context of the first,
    // and its event list would repeat earlier events.
    screen.SetText(u"");
    screen.ClearEvents();
    engine.BreakContext();
    // A failure here only adds a note: the text line is still printed, so output lines keep
    // matching the key strings in order.
    if (!typist.Type(Utf8ToUtf16(keys)))
      err << "kovira-replay: no key of the keyboard types a character of " << keys << "\n";
    out << OneLine(screen.Text(), false) << "\n";
    if (options->events) PrintEvents(screen, out);
  }
  return kReplayOk;
}

}  // namespace kovira
