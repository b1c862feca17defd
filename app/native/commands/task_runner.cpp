/*
 * Forwards each job to the task pool and ignores post's result.
 */
#include "app/native/commands/task_runner.h"

#include "core/tasks/task_pool.h"

namespace lumvik {

void TaskPoolRunner::spawn(std::function<void()> job) { (void)pool_.post(std::move(job)); }

}  // namespace lumvik
