/*
 * Checks the passing of whole values from a publishing side to a reading side through a
 * SnapshotChannel. Publish hands over a new constant copy, and Take gives the reader a pointer to
 * the latest one. The copy from the reader's previous take also stays readable until its next
 * take, so older copies are released later, at a publish. The tests follow that lifetime through
 * KeptCount, then run the two sides on separate threads.
 */
#include "shared/snapshot_channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kovira {
namespace {

struct Pair {
  std::uint64_t a = 0;
  std::uint64_t b = 0;  // always a * 3: a torn read would break it
};

TEST(SnapshotChannel, TheReaderSeesNothingBeforeTheFirstPublishThenTheLatest) {
  SnapshotChannel<Pair> channel;
  EXPECT_EQ(channel.Take(), nullptr);
  EXPECT_FALSE(channel.NewerWaiting());
  channel.Publish(std::make_unique<const Pair>(Pair{1, 3}));
  // The second publish comes before any take, so the reader gets 2 and skips 1.
  channel.Publish(std::make_unique<const Pair>(Pair{2, 6}));
  EXPECT_TRUE(channel.NewerWaiting());
  const Pair* taken = channel.Take();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->a, 2u);
  EXPECT_FALSE(channel.NewerWaiting());
  EXPECT_EQ(channel.LatestPublished(), taken);
}

TEST(SnapshotChannel, WhatTheReaderHoldsStaysUntilItTakesAgain) {
  SnapshotChannel<Pair> channel;
  channel.Publish(std::make_unique<const Pair>(Pair{1, 3}));
  const Pair* held = channel.Take();
  // Publishes 2 to 49 while copy 1 is held, which makes 49 kept copies with none freed.
  for (std::uint64_t i = 2; i < 50; ++i) channel.Publish(std::make_unique<const Pair>(Pair{i, 3 * i}));
  EXPECT_EQ(held->a, 1u) << "the copy the reader holds is never freed under it";
  EXPECT_EQ(channel.KeptCount(), 49u);
  EXPECT_EQ(channel.Take()->a, 49u);
  channel.Publish(std::make_unique<const Pair>(Pair{50, 150}));
  EXPECT_EQ(held->a, 1u) << "the copy held before the last take is readable until the next";
  EXPECT_EQ(channel.Take()->a, 50u);
  channel.Publish(std::make_unique<const Pair>(Pair{51, 153}));
  // The three are 49 from the take before, 50 from the last take, and the new 51.
  EXPECT_EQ(channel.KeptCount(), 3u) << "what the reader moved past is freed at the next publish";
}

TEST(SnapshotChannel, AReaderOnAnotherThreadNeverSeesATornOrOlderValue) {
  SnapshotChannel<Pair> channel;
  constexpr std::uint64_t kCount = 20000;
  std::atomic<bool> failed{false};
  std::thread reader([&] {
    std::uint64_t last = 0;
    // The last value stays the latest once published, so the loop ends even if many values between
    // were skipped.
    while (last < kCount) {
      const Pair* p = channel.Take();
      if (!p) continue;
      // An equal value is allowed, because the reader may take the same copy twice.
      if (p->b != 3 * p->a || p->a < last) failed = true;
      last = p->a;
    }
  });
  for (std::uint64_t i = 1; i <= kCount; ++i) channel.Publish(std::make_unique<const Pair>(Pair{i, 3 * i}));
  reader.join();
  EXPECT_FALSE(failed);
  // The reader thread has been joined, so this thread may now take its place as the one reader.
  channel.Publish(std::make_unique<const Pair>(Pair{kCount + 1, 3 * (kCount + 1)}));
  EXPECT_EQ(channel.Take()->a, kCount + 1);
  channel.Publish(std::make_unique<const Pair>(Pair{kCount + 2, 3 * (kCount + 2)}));
  EXPECT_EQ(channel.KeptCount(), 3u) << "the copies the reader moved past are freed";
}

}  // namespace
}  // namespace kovira
