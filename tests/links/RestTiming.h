// Arrival times of requests at a simulated drive, for the tests of the
// links' rest: stamps are taken where the drive sees the request, and
// intervals and delays are judged by their median (a loaded machine
// delays a few, never most).
#pragma once
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <vector>

inline double RestNowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class ArrivalLog {
 public:
  void Note() {
    std::lock_guard<std::mutex> lk(m_);
    at_.push_back(RestNowMs());
  }
  std::size_t Count() const {
    std::lock_guard<std::mutex> lk(m_);
    return at_.size();
  }
  // Stamp of the i-th arrival (0 when there is none).
  double At(std::size_t i) const {
    std::lock_guard<std::mutex> lk(m_);
    return i < at_.size() ? at_[i] : 0;
  }
  // Gaps between consecutive arrivals from the first-th on, in ms.
  std::vector<double> Intervals(std::size_t first = 0) const {
    std::lock_guard<std::mutex> lk(m_);
    std::vector<double> v;
    for (std::size_t i = first + 1; i < at_.size(); ++i) v.push_back(at_[i] - at_[i - 1]);
    return v;
  }

 private:
  mutable std::mutex m_;
  std::vector<double> at_;
};

inline double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
