// A VC2 or AFE drive that keeps sending the program new images: six times
// it marks its image anew (four bytes at 6000, which no page or frame step
// writes) and switches its control source, which makes the main frame read
// the whole image again; each time the image it sent must reach the live
// view and its saved copy (views 0 and 2 of the line's DriveImage) while
// the pages and the frame go on reading them on their timers. While the
// frame waits for each image in the queue's window, `reload` switches the
// language back and forth (0 and 1 in turn), so that the page shows its
// values again from the live image meanwhile; it ends on 0.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>

#include "core/Globvar.h"
#include "links/msg/LinkMessage.h"
#include "platform/sys/Tick.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/sim/vc2/SimVc2Drive.h"

inline void SimSwitchSourceForNewImages(TSimVc2Drive& sim, uint32_t controlSourceOffset, std::mutex& lock,
                                        uint8_t (&views)[6][kDriveImageSize],
                                        const std::function<bool(const std::function<bool()>&)>& pump,
                                        const std::function<void(unsigned)>& reload) {
  constexpr uint32_t kMarkOffset = 6000;
  const auto viewU32 = [&](int view, uint32_t offset) {
    std::lock_guard<std::mutex> lk(lock);
    uint32_t v;
    std::memcpy(&v, views[view] + offset, 4);
    return v;
  };
  for (uint32_t round = 1; round <= 6; ++round) {
    SCOPED_TRACE(round);
    const uint32_t mark = 0x5A000000u + round;
    const uint16_t source = round % 2 ? 0 : 1;
    UiTest::ModalAnswerer reloads([&](TForm& w) {
      const uint64_t start = MonotonicMs();
      for (unsigned i = 0; w.ModalResult() == mrNone && MonotonicMs() - start < 10000; ++i) {
        reload(i % 2);
        UiTest::ProcessMessagesFor(2);
      }
    });
    sim.SetImageU32(kMarkOffset, mark);
    sim.SetImageU16(controlSourceOffset, source);
    ASSERT_TRUE(pump([&] { return viewU32(0, kMarkOffset) == mark && LinkFlagTest(1, LF1_NORMAL_COM); }))
        << "the image the drive sent reaches the live view";
    EXPECT_EQ(viewU32(0, controlSourceOffset) & 0xFFFF, source);
    EXPECT_EQ(viewU32(2, kMarkOffset), mark) << "the saved copy with it";
    reload(0);
  }
}
