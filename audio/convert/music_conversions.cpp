/*
 * Runs each conversion on its own thread; finished threads are joined when another starts or the
 * count is asked.
 */
#include "audio/convert/music_conversions.h"

#include "audio/convert/music_conversion.h"

namespace lumvik {

void MusicConversions::start(const std::filesystem::path& recording) {
  std::lock_guard lock(mutex_);
  join_finished();
  Job& job = jobs_.emplace_back();
  job.thread = std::thread([this, recording, done = job.done] {
    (void)convert_music_to_m4a(recording, stop_);
    done->store(true);
  });
}

void MusicConversions::join_finished() {
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if (it->done->load()) {
      it->thread.join();
      it = jobs_.erase(it);
    } else {
      ++it;
    }
  }
}

void MusicConversions::stop_all() {
  std::lock_guard lock(mutex_);
  stop_.store(true);
  // The conversions never take mutex_, so joining under the lock cannot deadlock. The flag is
  // cleared only after every join, or a running job could miss it.
  for (Job& job : jobs_) job.thread.join();
  jobs_.clear();
  stop_.store(false);  // later recordings convert again
}

std::size_t MusicConversions::running() {
  std::lock_guard lock(mutex_);
  join_finished();
  return jobs_.size();
}

}  // namespace lumvik
