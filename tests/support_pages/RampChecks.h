// What the speed-ramp page tests of the VC1 and VC2 lines share: a ramp
// value the drive changes, and what the shared ramp page shows for it (the
// tab brought to front, the segment marked, the direction drawn).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "pages/SpeedRampsPage.h"

namespace pagetest {

struct RampChange {
  uint32_t field, value;
  int tab;
  RampMark mark;
  uint8_t direction;
};

inline void ExpectRampChangeShown(const TSpeedRampsFrame* p, const RampChange& c) {
  EXPECT_EQ(p->PageControl_rampe->GetTabIndex(), c.tab) << c.field;
  EXPECT_EQ(p->HighlightPart, c.mark) << c.field;
  EXPECT_EQ(p->DrawnDirection, c.direction) << c.field;
}

}  // namespace pagetest
