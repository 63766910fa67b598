#pragma once
// One value handed whole from one thread to another. The writer publishes a new
// immutable copy; the reader takes the latest one between its own steps and
// keeps reading it until it takes again; the copy it held before stays readable
// until then too, so that the reader can compare the two. Neither side waits for
// the other: a take is two atomic operations and allocates and frees nothing,
// and the copies the reader has moved past are freed by the writer at its next
// publish.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>

namespace kovira {

template <typename T>
class SnapshotChannel {
 public:
  SnapshotChannel() = default;
  SnapshotChannel(const SnapshotChannel&) = delete;
  SnapshotChannel& operator=(const SnapshotChannel&) = delete;

  // ---- the writer's side (one thread)
  // Makes value the latest; returns its number (1 for the first).
  std::uint64_t Publish(std::unique_ptr<const T> value) {
    auto node = std::make_unique<Node>(Node{++published_, std::move(value)});
    latest_.store(node.get(), std::memory_order_release);
    kept_.push_back(std::move(node));
    FreeTakenPast();
    return published_;
  }
  // The latest value published; nullptr before the first.
  const T* LatestPublished() const { return kept_.empty() ? nullptr : kept_.back()->value.get(); }
  std::uint64_t PublishedCount() const { return published_; }
  // Copies still kept for the reader (the latest included).
  std::size_t KeptCount() const { return kept_.size(); }

  // ---- the reader's side (one thread)
  // The latest value published; nullptr before the first. It, and the value
  // the Take before returned, stay valid until the next Take.
  const T* Take() noexcept {
    const Node* latest = latest_.load(std::memory_order_acquire);
    if (latest != current_) {
      const Node* previous = current_ ? current_ : latest;
      current_ = latest;
      taken_.store(previous->number, std::memory_order_release);
    }
    return current_ ? current_->value.get() : nullptr;
  }
  // Whether a value newer than the one last taken waits; allocates nothing.
  bool NewerWaiting() const noexcept { return latest_.load(std::memory_order_acquire) != current_; }

 private:
  struct Node {
    std::uint64_t number = 0;
    std::unique_ptr<const T> value;
  };
  // Every copy older than the one the reader held before its last take is out
  // of its reach.
  void FreeTakenPast() {
    const std::uint64_t taken = taken_.load(std::memory_order_acquire);
    while (kept_.size() > 1 && kept_.front()->number < taken) kept_.pop_front();
  }

  std::atomic<const Node*> latest_{nullptr};
  std::atomic<std::uint64_t> taken_{0};
  std::deque<std::unique_ptr<Node>> kept_;  // the writer's
  std::uint64_t published_ = 0;             // the writer's
  const Node* current_ = nullptr;           // the reader's
};

}  // namespace kovira
