#pragma once
// The pads with a real engine of their own (the built-in Tamil scheme, the
// installed option files, no extended modifiers), the main window's option
// boxes as a fake, and a message pump that counts its calls.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/xmods/xmods_file.h"
#include "keymaps/pads/pad_engine.h"
#include "keymaps/pads/pad_services.h"
#include "shared/options/option_holders.h"
#include "shared/utf.h"
#include "shared/options/option_files_support.h"
#include "shared/clock.h"
#include "shared/service.h"
#include "ui/form.h"
#include "ui/services.h"

namespace kovira::pads::testing {

class FakeOptionBoxes final : public PadOptionBoxes {
 public:
  std::map<PadOption, bool> ticked;
  std::vector<std::pair<PadOption, bool>> changes;
  bool Ticked(PadOption option) const override {
    const auto it = ticked.find(option);
    return it != ticked.end() && it->second;
  }
  void SetTicked(PadOption option, bool value) override {
    ticked[option] = value;
    changes.emplace_back(option, value);
  }
};

// A clock that moves 20 ms at each reading: a pump that lets the messages run once
// in a while (ui::DoEventsEvery) runs at every step here.
class SteppingClock final : public MonotonicClock {
 public:
  std::int64_t now = 0;
  std::int64_t NowMs() override { return now += 20; }
};

class PadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kovira::testing::ReportLog log;
    kovira::testing::LoadProgramHoldersFromInstalledFiles(log);
    ASSERT_TRUE(log.tags.empty());
    PadServices& services = ThePadServices();
    services.engine = &pad_.Get();
    services.options = &boxes_;
  }
  void TearDown() override {
    ui::FormRuntime::Get().Reset();
    ThePadServices() = PadServices{};
    ProgramOptionHolders() = OptionHolders{};
  }

  Engine& engine() { return pad_.Get(); }

  XmodsTables xmods_;
  PadEngine pad_{xmods_};
  FakeOptionBoxes boxes_;
  SteppingClock clock_;
  ScopedService<MonotonicClock> useClock_{clock_};
  int pumps_ = 0;
  std::function<void()> onPump_;
  ui::ScopedMessagePump usePump_{[this] {
    ++pumps_;
    if (onPump_) onPump_();
  }};
};

inline std::string U8(std::u16string_view s) { return Utf16ToUtf8(s); }

}  // namespace kovira::pads::testing
