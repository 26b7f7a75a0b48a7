// What a page test checks of the requests a page sent (the fake link's
// recorded requests, FakeRequest).
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tests/support_pages/FakeMessageLayer.h"

namespace pagetest {

// Exactly one write went out: `value` to the field at `place`.
inline void ExpectOneWrite(const std::vector<FakeRequest>& writes, uint32_t place, uint32_t value) {
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].place, place);
  EXPECT_EQ(writes[0].value, value);
}
// The same for a 16-bit field: only the value's low 16 bits are checked.
inline void ExpectOneWrite16(const std::vector<FakeRequest>& writes, uint32_t place, uint32_t value) {
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].place, place);
  EXPECT_EQ(writes[0].value & 0xFFFF, value);
}

// Exactly these writes went out, in this order.
struct ExpectedWrite {
  uint32_t place;
  uint32_t value;
};
inline void ExpectWrites(const std::vector<FakeRequest>& writes, std::initializer_list<ExpectedWrite> expected) {
  ASSERT_EQ(writes.size(), expected.size());
  std::size_t i = 0;
  for (const ExpectedWrite& e : expected) {
    EXPECT_EQ(writes[i].place, e.place) << i;
    EXPECT_EQ(writes[i].value, e.value) << i;
    ++i;
  }
}

// Nothing the page queued reached the link.
inline void ExpectNoRequests(FakeMessageLayer& link) {
  link.Pump();
  EXPECT_TRUE(link.Requests().empty());
}

}  // namespace pagetest
