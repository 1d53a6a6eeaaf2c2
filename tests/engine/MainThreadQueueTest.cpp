#include "engine/core/MainThreadQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Engine::MainThreadQueue;
using testing::ElementsAre;

class MainThreadQueueTest : public testing::Test {
 protected:
  MainThreadQueueTest() { MainThreadQueue::Clear(); }
  ~MainThreadQueueTest() override { MainThreadQueue::Clear(); }
};

TEST_F(MainThreadQueueTest, RunsInPostingOrderAndWorkPostedWhileDrainingWaitsForTheNextDrain) {
  std::vector<int> ran;
  MainThreadQueue::Post([&] { ran.push_back(1); });
  MainThreadQueue::Post([&] {
    ran.push_back(2);
    MainThreadQueue::Post([&] { ran.push_back(3); });
  });
  MainThreadQueue::Drain();
  EXPECT_THAT(ran, ElementsAre(1, 2));
  MainThreadQueue::Drain();
  EXPECT_THAT(ran, ElementsAre(1, 2, 3));
}

TEST_F(MainThreadQueueTest, WorkFromManyThreadsAllRunsOnTheDrainingThread) {
  const std::thread::id main = std::this_thread::get_id();
  int ran = 0;
  bool allOnMain = true;
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&] {
      for (int i = 0; i < 250; ++i) {
        MainThreadQueue::Post([&] {
          ++ran;
          allOnMain = allOnMain && std::this_thread::get_id() == main;
        });
      }
    });
  }
  while (ran < 1000) MainThreadQueue::Drain();  // ends: every post is eventually drained
  for (std::thread& worker : workers) worker.join();
  MainThreadQueue::Drain();
  EXPECT_EQ(1000, ran);
  EXPECT_TRUE(allOnMain);
}

// A worker thread may still be posting when the process exits without unwinding main (Xlib ends
// the process this way when the X server goes away): the queue must outlive every exit handler.
TEST(MainThreadQueueExitTest, PostingWhileTheProcessExitsIsSafe) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the runner may have threads of its own
  EXPECT_EXIT(
      {
        std::atomic<bool> posting = false;
        std::thread([&] {
          for (;;) {
            MainThreadQueue::Post([] {});
            MainThreadQueue::Clear();
            posting = true;
          }
        }).detach();
        while (!posting) std::this_thread::yield();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
