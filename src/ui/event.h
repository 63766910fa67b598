#pragma once
// One handler per event, as a form's event procedures are: connecting a handler
// replaces the previous one. Firing an event without a handler does nothing.
#include <functional>
#include <utility>

namespace kovira::ui {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void Connect(Handler handler) { handler_ = std::move(handler); }
  void Disconnect() { handler_ = nullptr; }
  explicit operator bool() const { return static_cast<bool>(handler_); }

  // The handler is copied first, so that it may replace itself while it runs.
  void operator()(Args... args) const {
    if (!handler_) return;
    Handler running = handler_;
    running(std::forward<Args>(args)...);
  }

 private:
  Handler handler_;
};

}  // namespace kovira::ui
