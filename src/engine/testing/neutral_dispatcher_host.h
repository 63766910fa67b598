#pragma once
// The program around the key dispatcher with every answer neutral: no floater,
// no word processor, no caret context, no reverse lookup, no settings. Tests,
// fuzz targets and test programs that drive the dispatcher use it and say only
// whether typing is on and what becomes of an error report.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dispatch/key_dispatcher.h"

namespace kovira::testing {

class NeutralDispatcherHost : public DispatcherHost {
 public:
  using TypingOnQuery = std::function<bool()>;
  using ErrorHandler = std::function<void(std::u16string_view tag)>;

  // Typing is on while typingOn says so (off without it); every report's tag
  // is kept in errors and then passed to onError.
  explicit NeutralDispatcherHost(TypingOnQuery typingOn = {}, ErrorHandler onError = {});
  // Typing always on, or always off.
  explicit NeutralDispatcherHost(bool typingOn);

  bool TypingOn() const override;
  bool IsDataFileLfk() const override { return false; }
  // The row is kept in switchedRows; the current row stays 1.
  void SwitchLfk(int row) override;
  int CurrentLfkRow() const override { return 1; }
  bool FloaterRowHidden(int) const override { return false; }
  int PrefNumber(int) const override { return 0; }
  bool SmartEditing() const override { return false; }
  bool WordTargetActive() const override { return false; }
  const CaretContext& Caret() const override { return no_caret_; }
  std::u16string GetRT(std::u16string_view) const override { return {}; }
  std::u16string ReverseTransliterateContext() override { return {}; }
  void PulseKey(int) override {}
  void ReportError(std::u16string_view tag) override;

  std::vector<std::u16string> errors;
  std::vector<int> switchedRows;

 private:
  TypingOnQuery typingOn_;
  ErrorHandler onError_;
  CaretContext no_caret_;
};

}  // namespace kovira::testing
