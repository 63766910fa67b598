#pragma once
// The text tools over an in-memory data tree with fake message boxes, shell and
// clipboard and desktop; the forms' default instances are dropped after each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shared/data_folders.h"
#include "shared/testing/fake_clipboard.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/testing/fake_services.h"
#include "shared/text_file.h"
#include "ui/desktop.h"
#include "ui/form.h"

namespace kovira::texttools::testing {

inline const std::u16string kProgram = u"C:\\Kovira";

// A marker-line file from its lines, as the program writes them.
inline std::vector<std::uint8_t> SettingsBytes(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (const auto& line : lines) text += line + u"\r\n";
  return EncodeTextBytes(text, TextEncoding::kUtf16Le);
}

// A desktop that counts the wait pointers shown now and notes the most at once.
class FakeDesktop final : public ui::Desktop {
 public:
  void SetWaitPointer(bool waiting) override {
    waitPointers += waiting ? 1 : -1;
    mostWaitPointers = std::max(mostWaitPointers, waitPointers);
  }
  int waitPointers = 0;
  int mostWaitPointers = 0;
};

class ToolTest : public ::testing::Test {
 protected:
  ToolTest() : useFiles(files), useBoxes(boxes), useShell(shell), useClipboard(clipboard), useDesktop(desktop) {
    SetProgramFolder(kProgram);
  }
  ~ToolTest() override { ui::FormRuntime::Get().Reset(); }

  void PutSettings(const std::u16string& tool, const std::vector<std::u16string>& lines) {
    files.Put(GetDataFolder(tool) + u"Settings.txt", SettingsBytes(lines));
  }
  std::u16string SettingsText(const std::u16string& tool) {
    const auto bytes = files.Get(GetDataFolder(tool) + u"Settings.txt");
    return bytes ? DecodeTextBytes(*bytes).text : std::u16string();
  }

  kovira::testing::MemoryFileSystem files;
  kovira::testing::FakeMessageBox boxes;
  kovira::testing::FakeShell shell;
  kovira::testing::FakeClipboard clipboard;
  FakeDesktop desktop;
  ScopedService<FileSystem> useFiles;
  ScopedService<MessageBoxService> useBoxes;
  ScopedService<ShellService> useShell;
  ScopedService<ClipboardService> useClipboard;
  ScopedService<ui::Desktop> useDesktop;
};

}  // namespace kovira::texttools::testing
