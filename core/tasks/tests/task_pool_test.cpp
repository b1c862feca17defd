/*
 * Checks the two promises callers build on: a SerialWorker keeps posting order without overlap,
 * and a TaskPool really runs jobs in parallel yet finishes its queue before its destructor
 * returns.
 */
#include "core/tasks/task_pool.h"

#include <atomic>
#include <chrono>
#include <future>
#include <set>

#include <gtest/gtest.h>

namespace lumvik {
namespace {

TEST(SerialWorker, runs_jobs_one_at_a_time_in_posting_order) {
  // A plain vector needs no lock: one thread does the pushes, and the destructor's join comes
  // before the reads.
  std::vector<int> order;
  std::atomic<int> running{0};
  bool overlapped = false;
  {
    SerialWorker worker("lumvik requests");
    for (int i = 0; i < 200; ++i) {
      worker.post([&, i] {
        if (running.fetch_add(1) != 0) overlapped = true;
        order.push_back(i);
        running.fetch_sub(1);
      });
    }
  }  // the destructor runs what is queued
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
  EXPECT_FALSE(overlapped);
}

TEST(TaskPool, runs_jobs_concurrently_and_finishes_the_queue_before_joining) {
  std::atomic<int> done{0};
  {
    TaskPool pool("lumvik tasks", 4);
    // Four jobs that each wait for all four to have started: only concurrent workers pass.
    std::atomic<int> started{0};
    std::promise<void> all_started;
    auto gate = all_started.get_future().share();
    for (int i = 0; i < 4; ++i) {
      pool.post([&, gate] {
        // fetch_add returns the value before the addition, so 3 marks the fourth job to start.
        if (started.fetch_add(1) == 3) all_started.set_value();
        EXPECT_EQ(gate.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        done.fetch_add(1);
      });
    }
    for (int i = 0; i < 100; ++i) pool.post([&] { done.fetch_add(1); });
  }
  // 4 gated jobs plus 100 short ones.
  EXPECT_EQ(done.load(), 104);
}

}  // namespace
}  // namespace lumvik
