#pragma once
// Linear-interpolation resampling of interleaved stereo chunks, its phase carried from one
// chunk to the next: used when a capture stream's rate differs from the file's.

#include <vector>

namespace lumvik {

class LinearResampler {
 public:
  // ratio = input rate / output rate.
  explicit LinearResampler(double ratio = 1.0) : ratio_(ratio) {}

  // Appends the output frames for `frames` input frames (interleaved left, right) to out.
  void process(const float* in, std::size_t frames, std::vector<float>& out);

 private:
  double ratio_;
  double phase_ = 1.0;  // position 0 is the previous chunk's last frame
  float previous_[2] = {0.0f, 0.0f};
};

}  // namespace lumvik
