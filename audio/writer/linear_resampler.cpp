/*
 * Moves a fractional read position through each chunk and blends the two input frames around it,
 * keeping the last frame and the leftover position for the next call.
 */
#include "audio/writer/linear_resampler.h"

#include <cmath>

namespace lumvik {

void LinearResampler::process(const float* in, std::size_t frames, std::vector<float>& out) {
  if (frames == 0) return;
  const double m = static_cast<double>(frames);
  while (phase_ <= m) {
    const auto k = static_cast<std::size_t>(std::floor(phase_));
    const double t = phase_ - static_cast<double>(k);
    for (int c = 0; c < 2; ++c) {
      const float a = k >= 1 ? in[2 * (k - 1) + c] : previous_[c];
      // k equals frames only when phase_ is exactly m; t is then 0, so b carries no weight.
      const float b = k < frames ? in[2 * k + c] : a;
      out.push_back(static_cast<float>(a + (b - a) * t));
    }
    phase_ += ratio_;
  }
  previous_[0] = in[2 * (frames - 1)];
  previous_[1] = in[2 * (frames - 1) + 1];
  phase_ -= m;
}

}  // namespace lumvik
