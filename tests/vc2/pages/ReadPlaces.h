// How often the recording fake saw a place read: by a read list or within
// a range read. For the page tests that check what a page polls.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "tests/support_pages/FakeMessageLayer.h"

inline std::size_t TimesRead(const FakeMessageLayer& link, uint32_t place) {
  std::size_t n = 0;
  for (const FakeRequest& r : link.ReadLists())
    if (std::find(r.places.begin(), r.places.end(), place) != r.places.end()) ++n;
  for (const FakeRequest& r : link.RangeReads())
    if (place >= r.offset && place < uint32_t{r.offset} + r.length) ++n;
  return n;
}
