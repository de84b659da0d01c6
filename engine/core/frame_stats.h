#pragma once
// A bounded summary of frame times: a fixed histogram, so a window left open for days keeps the
// same few kilobytes it had after one frame. Quantiles are read from the bins (exact to within
// one bin, 0.05 ms below 100 ms, 1 ms from there to 1 s); the worst frame, the total and the
// counts over the two frame budgets are kept exactly.
#include <array>
#include <cstdint>

namespace engine {

class FrameStats {
 public:
  void Add(double ms);

  int64_t count() const { return count_; }
  double worst() const { return worst_; }
  double total() const { return total_; }
  // Frames that took longer than one 60 Hz frame (16.7 ms) / two (33.3 ms).
  int64_t over16() const { return over16_; }
  int64_t over33() const { return over33_; }
  // The value at quantile q (0..1) as the nearest-rank of the recorded frames, reported as the
  // middle of its bin (clamped to the worst frame). 0 when nothing was recorded.
  double Quantile(double q) const;
  double median() const { return Quantile(0.5); }
  double p99() const { return Quantile(0.99); }

  static constexpr double kFineStep = 0.05;  // ms per bin below kFineEnd
  static constexpr double kFineEnd = 100.0;
  static constexpr double kCoarseStep = 1.0;  // ms per bin from kFineEnd to kCoarseEnd
  static constexpr double kCoarseEnd = 1000.0;

 private:
  static constexpr int kFineBins = 2000;
  static constexpr int kCoarseBins = 900;
  static constexpr int kBins = kFineBins + kCoarseBins + 1;  // the last one: everything slower
  static int BinOf(double ms);
  double BinMiddle(int bin) const;

  std::array<uint32_t, kBins> bins_{};
  int64_t count_ = 0;
  double worst_ = 0;
  double total_ = 0;
  int64_t over16_ = 0;
  int64_t over33_ = 0;
};

}  // namespace engine
