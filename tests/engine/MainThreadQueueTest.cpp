#include "engine/core/MainThreadQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

}  // namespace
