#pragma once
// Test fake of the message box: records every box shown and answers from a
// queue (then with a fixed answer). Install it for a test's scope:
//   FakeMessageBox boxes;
//   ScopedService<MessageBoxService> use(boxes);
#include <deque>
#include <string>
#include <vector>

#include "shared/msgbox.h"

namespace kovira::testing {

class FakeMessageBox final : public MessageBoxService {
 public:
  struct Shown {
    std::u16string prompt;
    std::uint32_t style = 0;
    std::u16string title;
  };

  // The next answers, in order; once used up, every box answers default_answer.
  std::deque<int> answers;
  int default_answer = kIdOk;
  std::vector<Shown> shown;

  int Show(std::u16string_view prompt, std::uint32_t style, std::u16string_view title) override {
    shown.push_back({std::u16string(prompt), style, std::u16string(title)});
    if (answers.empty()) return default_answer;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace kovira::testing
