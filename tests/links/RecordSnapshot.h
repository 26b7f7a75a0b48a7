// A byte copy of the records reply handlers write, to show that a handler
// changed nothing. Regions the handler may touch by design (the refused
// reply counters, the send queue a re-ask goes to) are masked out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class RecordSnapshot {
 public:
  // The records to compare, each as (address, size).
  void Watch(const void* p, std::size_t n) { regions_.push_back({static_cast<const uint8_t*>(p), n, {}}); }
  template <class T>
  void Watch(const T& record) {
    Watch(&record, sizeof record);
  }
  // A part of a watched record that is not compared.
  void Mask(const void* p, std::size_t n) { masks_.push_back({static_cast<const uint8_t*>(p), n}); }
  template <class T>
  void Mask(const T& field) {
    Mask(&field, sizeof field);
  }

  void Take() {
    for (Region& r : regions_) r.copy.assign(r.p, r.p + r.n);
  }
  // Empty when nothing watched changed; otherwise where the first change is.
  std::string Changed() const {
    for (std::size_t i = 0; i < regions_.size(); ++i) {
      const Region& r = regions_[i];
      if (std::memcmp(r.p, r.copy.data(), r.n) == 0) continue;
      for (std::size_t k = 0; k < r.n; ++k) {
        if (r.p[k] == r.copy[k] || Masked(r.p + k)) continue;
        return "record " + std::to_string(i) + " byte " + std::to_string(k);
      }
    }
    return {};
  }

 private:
  struct Region {
    const uint8_t* p;
    std::size_t n;
    std::vector<uint8_t> copy;
  };
  struct Span {
    const uint8_t* p;
    std::size_t n;
  };
  bool Masked(const uint8_t* a) const {
    for (const Span& m : masks_) {
      if (a >= m.p && a < m.p + m.n) return true;
    }
    return false;
  }
  std::vector<Region> regions_;
  std::vector<Span> masks_;
};
