#pragma once
// Installed fonts for the font tools' tests: families, their styles and glyph
// ranges, and a desktop that counts its chores.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fonttools/font_coverage.h"
#include "shared/testing/fake_clipboard.h"
#include "shared/testing/fake_msgbox.h"
#include "ui/desktop.h"
#include "ui/form.h"
#include "ui/services.h"

namespace kovira::fonttools::testing {

class FakeFonts final : public forms::FontFamilySource, public FontCoverageSource {
 public:
  std::vector<forms::EnumeratedFont> families;
  std::map<std::u16string, std::vector<forms::EnumeratedFont>> styles;
  std::map<std::u16string, GlyphCoverage> coverage;
  std::vector<std::u16string> rangeRequests;

  std::vector<forms::EnumeratedFont> EnumerateFamilies(ui::WindowHandle) override { return families; }
  std::vector<forms::EnumeratedFont> EnumerateStyles(ui::WindowHandle, std::u16string_view face) override {
    const auto it = styles.find(std::u16string(face));
    return it == styles.end() ? std::vector<forms::EnumeratedFont>{} : it->second;
  }
  std::optional<GlyphCoverage> UnicodeRanges(std::u16string_view face) override {
    rangeRequests.emplace_back(face);
    const auto it = coverage.find(std::u16string(face));
    if (it == coverage.end()) return std::nullopt;
    return it->second;
  }

  // A family with one style of the same name and the given ranges.
  void Add(const std::u16string& name, std::vector<GlyphRange> ranges, std::vector<std::u16string> styleNames = {}) {
    families.push_back({name, name.substr(0, 31)});
    if (styleNames.empty()) styleNames.push_back(name);
    for (const auto& style : styleNames) styles[name.substr(0, 31)].push_back({style, name.substr(0, 31)});
    std::uint32_t total = 0;
    for (const auto& r : ranges) total += r.count;
    coverage[name.substr(0, 31)] = {total, std::move(ranges)};
  }
};

class FakeDesktop final : public ui::Desktop {
 public:
  std::vector<bool> pointer;
  void SetWaitPointer(bool waiting) override { pointer.push_back(waiting); }
};

// The fakes installed for one test, forms reset before and after.
struct FontToolsFixture {
  FakeFonts fonts;
  FakeDesktop desktop;
  kovira::testing::FakeMessageBox boxes;
  kovira::testing::FakeClipboard clipboard;
  // The message pumps of a long operation; onPump runs at each.
  int pumps = 0;
  std::function<void()> onPump;
  ScopedService<forms::FontFamilySource> useFamilies{fonts};
  ScopedService<FontCoverageSource> useCoverage{fonts};
  ScopedService<ui::Desktop> useDesktop{desktop};
  ScopedService<MessageBoxService> useBoxes{boxes};
  ScopedService<ClipboardService> useClipboard{clipboard};
  ui::ScopedMessagePump usePump{[this] {
    ++pumps;
    if (onPump) onPump();
  }};
  FontToolsFixture() { ui::FormRuntime::Get().Reset(); }
  ~FontToolsFixture() { ui::FormRuntime::Get().Reset(); }
};

}  // namespace kovira::fonttools::testing
