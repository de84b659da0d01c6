#include "engine/core/frame_stats.h"

#include <algorithm>
#include <cmath>

namespace engine {

int FrameStats::BinOf(double ms) {
  if (!(ms > 0)) return 0;  // negative and NaN times (a clock hiccup) count as instant
  if (ms < kFineEnd) return std::min(kFineBins - 1, static_cast<int>(ms / kFineStep));
  if (ms < kCoarseEnd) return kFineBins + std::min(kCoarseBins - 1, static_cast<int>((ms - kFineEnd) / kCoarseStep));
  return kBins - 1;
}

double FrameStats::BinMiddle(int bin) const {
  double mid = 0;
  if (bin < kFineBins)
    mid = (bin + 0.5) * kFineStep;
  else if (bin < kFineBins + kCoarseBins)
    mid = kFineEnd + (bin - kFineBins + 0.5) * kCoarseStep;
  else
    mid = worst_;
  return std::min(mid, worst_);
}

void FrameStats::Add(double ms) {
  if (std::isnan(ms) || ms < 0) ms = 0;
  const int b = BinOf(ms);
  // A bin cannot overflow in practice (2^32 frames is two years at 60 Hz), but saturate anyway.
  if (bins_[static_cast<size_t>(b)] != UINT32_MAX) ++bins_[static_cast<size_t>(b)];
  ++count_;
  total_ += ms;
  worst_ = std::max(worst_, ms);
  if (ms > 1000.0 / 60.0) ++over16_;
  if (ms > 2000.0 / 60.0) ++over33_;
}

double FrameStats::Quantile(double q) const {
  if (count_ == 0) return 0;
  q = std::clamp(q, 0.0, 1.0);
  // Nearest rank: the smallest value with at least ceil(q * n) frames at or below it.
  const int64_t rank = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(q * static_cast<double>(count_))));
  int64_t seen = 0;
  for (int b = 0; b < kBins; ++b) {
    seen += bins_[static_cast<size_t>(b)];
    if (seen >= rank) return BinMiddle(b);
  }
  return worst_;
}

}  // namespace engine
