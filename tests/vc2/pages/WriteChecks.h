// What a page test checks of the writes a page sent (the fake link's
// recorded requests, FakeRequest).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support_pages/FakeMessageLayer.h"

namespace pagetest {

// Exactly one write went out: `value` to the field at `place`.
inline void ExpectOneWrite(const std::vector<FakeRequest>& writes, uint32_t place, uint32_t value) {
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].place, place);
  EXPECT_EQ(writes[0].value, value);
}

}  // namespace pagetest
