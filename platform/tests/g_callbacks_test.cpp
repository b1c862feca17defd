// C++ callables behind GLib's C callbacks: called with the signal's arguments, freed with
// the connection or after their one call.
#include "platform/g_callbacks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace lumvik {
namespace {

// Counts the copies of a handler still alive.
struct Alive {
  // Needs this->count, as the parameter of the same name has just been moved from.
  explicit Alive(std::shared_ptr<int> count) : count(std::move(count)) { ++*this->count; }
  // Declaring a copy constructor suppresses the move, so moving a handler also counts up here and
  // down in the destructor, and the balance holds.
  Alive(const Alive& other) : count(other.count) { ++*count; }
  ~Alive() { --*count; }
  std::shared_ptr<int> count;
};

void run_pending_main_loop_work() {
  // Does not block: the loop ends once nothing is ready to run.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

TEST(GCallbacks, a_signal_handler_gets_its_instance_and_lives_as_long_as_the_connection) {
  auto alive = std::make_shared<int>(0);
  GCancellable* cancellable = g_cancellable_new();
  GCancellable* seen = nullptr;
  connect_signal<void(GCancellable*)>(cancellable, "cancelled",
                                      [guard = Alive(alive), &seen](GCancellable* instance) { seen = instance; });
  // One copy is left, the connection's own; temporaries made while connecting are gone.
  EXPECT_EQ(*alive, 1);
  g_cancellable_cancel(cancellable);
  EXPECT_EQ(seen, cancellable);
  EXPECT_EQ(*alive, 1);
  // Drops the last reference, which disconnects the handler and frees it.
  g_object_unref(cancellable);
  EXPECT_EQ(*alive, 0);
}

TEST(GCallbacks, an_async_callback_and_a_posted_job_run_once_and_are_freed) {
  auto alive = std::make_shared<int>(0);
  int ready = 0;
  const auto [callback, data] = once_ready([guard = Alive(alive), &ready](GObject*, GAsyncResult* result) {
    EXPECT_TRUE(g_task_propagate_boolean(G_TASK(result), nullptr));
    ++ready;
  });
  GTask* task = g_task_new(nullptr, nullptr, callback, data);
  // The callback is deferred to the main loop, and the pending call keeps the task alive past the
  // unref below.
  g_task_return_boolean(task, TRUE);
  g_object_unref(task);
  run_pending_main_loop_work();
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(*alive, 0);

  std::atomic<int> posted = 0;
  // The thread has ended before the loop runs, so the job outlives its poster.
  std::thread([&] { post_to_main_loop([guard = Alive(alive), &posted] { ++posted; }); }).join();
  run_pending_main_loop_work();
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(*alive, 0);
}

}  // namespace
}  // namespace lumvik
