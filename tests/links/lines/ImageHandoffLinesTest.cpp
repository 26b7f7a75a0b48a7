// The image handoff of each line (VC1, VC2, AFE): what a link thread hands
// over while the line's frame takes it in reaches the live image views at
// the frame's next take-in only, the bytes together with the marks and
// flags that announce them, and counts as one change of the read-back
// places; with no frame taking, it goes straight in. Only the order shows
// a fault here: an announcement made before its bytes are in, or a change
// counted while the bytes still wait, looks right once everything is in.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "links/msg/ImageHandoff.h"

namespace {

struct HandoffLine {
  const char* Name;
  ImageHandoff& (*Handoff)();
  std::mutex& (*Lock)();
  uint8_t* (*View)(unsigned view);
  uint32_t ViewSize;
  unsigned ViewCount;
  unsigned ReadViews[3];  // the views a finished image read fills
};
void PrintTo(const HandoffLine& l, std::ostream* os) { *os << l.Name; }

const HandoffLine kLines[] = {
    {"Vc1", &Vc1ImageHandoff, []() -> std::mutex& { return _VC1.ImageLock; },
     [](unsigned v) -> uint8_t* { return _VC1.DriveImage[v]; }, kVc1ImageSize, 7, {5, 0, 2}},
    {"Vc2", &Vc2ImageHandoff, []() -> std::mutex& { return _VC2.ImageLock; },
     [](unsigned v) -> uint8_t* { return _VC2.DriveImage[v]; }, kDriveImageSize, 6, {0, 2, 4}},
    {"Afe", &AfeImageHandoff, []() -> std::mutex& { return _AFE.ImageLock; },
     [](unsigned v) -> uint8_t* { return _AFE.DriveImage[v]; }, kDriveImageSize, 6, {0, 2, 4}},
};

constexpr uint32_t kSpan = 16;
constexpr uint8_t kOld = 0x11;
constexpr uint8_t kNew = 0xA5;

// What a link thread announces with its bytes: a link flag byte, a flag
// byte kept under the line's lock, a 16-bit and an 8-bit mark.
struct Announced {
  std::atomic<uint8_t> Flags{0x01};
  uint8_t FlagsUnderLock = 0x10;
  std::atomic<uint16_t> Mark16{0};
  std::atomic<uint8_t> Mark8{0};
};

class ImageHandoffLinesTest : public ::testing::TestWithParam<HandoffLine> {
 protected:
  void SetUp() override {
    GlobvarInit();
    // Straight in, as with no frame: what an earlier case left waiting is in.
    Handoff().Release();
    std::lock_guard<std::mutex> lk(Lock());
    for (unsigned v = 0; v < Line().ViewCount; ++v) std::memset(Line().View(v), kOld, Line().ViewSize);
  }
  void TearDown() override {
    Handoff().Release();
    GlobvarDone();
  }
  const HandoffLine& Line() const { return GetParam(); }
  ImageHandoff& Handoff() const { return Line().Handoff(); }
  std::mutex& Lock() const { return Line().Lock(); }
  // Where the writes go: the last bytes of each view.
  uint32_t At() const { return Line().ViewSize - kSpan; }

  // A finished image read as a link thread hands it over: the bytes into
  // the read's views, then what announces them, under the line's lock.
  void HandOver(Announced& a, uint8_t value = kNew) {
    const std::vector<uint8_t> bytes(kSpan, value);
    std::lock_guard<std::mutex> lk(Lock());
    for (const unsigned v : Line().ReadViews) Handoff().Write(v, At(), bytes.data(), kSpan);
    Handoff().AnnounceStore(a.Mark16, 255);
    Handoff().AnnounceSet(a.Flags, 0x04);
    Handoff().AnnounceSet(a.FlagsUnderLock, 0x08);
    Handoff().AnnounceStore(a.Mark8, 7);
  }
  // Whether every read view holds `value` over the written span, and the
  // byte before the span still its old value.
  bool ViewsHold(uint8_t value) const {
    std::lock_guard<std::mutex> lk(Lock());
    for (const unsigned v : Line().ReadViews) {
      const uint8_t* p = Line().View(v);
      if (p[At() - 1] != kOld) return false;
      for (uint32_t i = 0; i < kSpan; ++i)
        if (p[At() + i] != value) return false;
    }
    return true;
  }
  bool Unannounced(const Announced& a) const {
    std::lock_guard<std::mutex> lk(Lock());
    return a.Flags.load() == 0x01 && a.FlagsUnderLock == 0x10 && a.Mark16.load() == 0 && a.Mark8.load() == 0;
  }
  bool AllAnnounced(const Announced& a) const {
    std::lock_guard<std::mutex> lk(Lock());
    return a.Flags.load() == 0x05 && a.FlagsUnderLock == 0x18 && a.Mark16.load() == 255 && a.Mark8.load() == 7;
  }
};

TEST_P(ImageHandoffLinesTest, WhatWaitsIsPutInAtTheNextTakeInWithItsAnnouncementsAndCountedOnce) {
  EXPECT_FALSE(Handoff().TakeIn()) << "nothing waits at the frame's first take-in";
  const uint32_t counted = ReadBackChanges();
  Announced a;
  HandOver(a);
  EXPECT_TRUE(ViewsHold(kOld)) << "no byte is in before the take-in";
  EXPECT_TRUE(Unannounced(a)) << "no flag or mark announces bytes that are not in";
  EXPECT_EQ(ReadBackChanges(), counted) << "no change is counted before the bytes land";

  // A later write over part of the same bytes, before the take-in: its
  // bytes are the ones put in.
  {
    const std::vector<uint8_t> later(kSpan / 2, 0x5A);
    std::lock_guard<std::mutex> lk(Lock());
    Handoff().Write(Line().ReadViews[0], At() + kSpan / 2, later.data(), kSpan / 2);
  }
  EXPECT_TRUE(ViewsHold(kOld));
  EXPECT_TRUE(Unannounced(a));

  EXPECT_TRUE(Handoff().TakeIn());
  {
    std::lock_guard<std::mutex> lk(Lock());
    const uint8_t* first = Line().View(Line().ReadViews[0]);
    EXPECT_EQ(first[At()], kNew);
    EXPECT_EQ(first[At() + kSpan / 2 - 1], kNew);
    EXPECT_EQ(first[At() + kSpan / 2], 0x5A);
    EXPECT_EQ(first[At() + kSpan - 1], 0x5A);
    EXPECT_EQ(first[At() - 1], kOld);
    for (unsigned k = 1; k < 3; ++k) {
      const uint8_t* p = Line().View(Line().ReadViews[k]);
      for (uint32_t i = 0; i < kSpan; ++i) ASSERT_EQ(p[At() + i], kNew) << "view " << Line().ReadViews[k];
    }
  }
  EXPECT_TRUE(AllAnnounced(a)) << "the bytes and what announces them together";
  EXPECT_EQ(ReadBackChanges(), counted + 1) << "one change for everything put in at once";

  EXPECT_FALSE(Handoff().TakeIn()) << "nothing waits any more";
  EXPECT_EQ(ReadBackChanges(), counted + 1);
}

TEST_P(ImageHandoffLinesTest, AReadThatStartsOverForgetsWhatWaits) {
  Handoff().TakeIn();
  const uint32_t counted = ReadBackChanges();
  Announced a;
  HandOver(a);
  {
    std::lock_guard<std::mutex> lk(Lock());
    Handoff().Drop();
  }
  EXPECT_FALSE(Handoff().TakeIn());
  EXPECT_TRUE(ViewsHold(kOld));
  EXPECT_TRUE(Unannounced(a));
  EXPECT_EQ(ReadBackChanges(), counted);

  // The read that follows is handed over as before.
  HandOver(a);
  EXPECT_TRUE(Handoff().TakeIn());
  EXPECT_TRUE(ViewsHold(kNew));
  EXPECT_TRUE(AllAnnounced(a));
}

TEST_P(ImageHandoffLinesTest, WithNoFrameTakingEachWriteGoesStraightIn) {
  const uint32_t counted = ReadBackChanges();
  Announced a;
  HandOver(a);
  EXPECT_TRUE(ViewsHold(kNew));
  EXPECT_TRUE(AllAnnounced(a));
  EXPECT_GT(ReadBackChanges(), counted) << "counted where the bytes land";
}

TEST_P(ImageHandoffLinesTest, TheFrameGoingAwayPutsInWhatWaitsAndLetsLaterWritesStraightIn) {
  Handoff().TakeIn();
  Announced a;
  HandOver(a);
  Handoff().Release();
  EXPECT_TRUE(ViewsHold(kNew));
  EXPECT_TRUE(AllAnnounced(a));
  Announced b;
  HandOver(b, 0x3C);
  EXPECT_TRUE(ViewsHold(0x3C));
  EXPECT_TRUE(AllAnnounced(b));
}

// A write that would reach past a view's end, or into a view the line does
// not have, changes nothing, waiting or straight in.
TEST_P(ImageHandoffLinesTest, AWritePastTheViewsChangesNothing) {
  const std::vector<uint8_t> bytes(kSpan + 1, kNew);
  for (const bool taking : {true, false}) {
    SCOPED_TRACE(taking ? "taking" : "straight in");
    if (taking) Handoff().TakeIn();
    {
      std::lock_guard<std::mutex> lk(Lock());
      Handoff().Write(0, At(), bytes.data(), kSpan + 1);
      Handoff().Write(0, Line().ViewSize + 1, bytes.data(), 0);
      Handoff().Write(Line().ViewCount, 0, bytes.data(), kSpan);
    }
    if (taking) {
      EXPECT_FALSE(Handoff().TakeIn());
    }
    Handoff().Release();
    std::lock_guard<std::mutex> lk(Lock());
    for (unsigned v = 0; v < Line().ViewCount; ++v)
      for (uint32_t i = 0; i < Line().ViewSize; ++i) ASSERT_EQ(Line().View(v)[i], kOld) << "view " << v << " at " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLine, ImageHandoffLinesTest, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<HandoffLine>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
