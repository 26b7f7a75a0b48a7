// The capture engine without a window: the host-side trigger (rolling,
// automatic, one shot, forced, dynamic) fed from the capture ring a few
// samples at a time, the time-base tables, the trigger-page computations
// and the oscilloscope settings block of the VC2 line.
#include <cstring>
#include <string>
#include <vector>

#include "ScopeFixture.h"
#include "core/ByteOrder.h"
#include "scope/core/OscCapture.h"

using namespace scopetest;

namespace {

// Records what the engine does to the chart.
struct FakeView : OscCaptureView {
  // Samples since the last Reset, in the order the engine added them. Tests read channel 1 of an
  // entry to learn which pushed sample it is.
  std::vector<OscSample> shown;
  int resets = 0, redraws = 0, states = 0;
  // What FftOn reports to the engine. It starts false, so a test that counts spectrum samples must
  // set it after Arm, which replaces the whole view.
  bool fft = false;
  // Counts samples, not calls, so the total does not depend on how the engine splits its batches.
  uint32_t fftFed = 0;
  // Clears the samples but keeps the counters, so shown describes the current buffer while the
  // counts run on.
  void Reset() override {
    shown.clear();
    ++resets;
  }
  void Add(const OscSample& s) override { shown.push_back(s); }
  void Redraw() override { ++redraws; }
  bool FftOn() const override { return fft; }
  void FftFeed(const OscSample*, uint32_t n) override { fftFed += n; }
  void StateChanged() override { ++states; }
};

// Plays both sides of the capture on one thread: Push writes the ring as a drive would, and
// OscChartFeed then runs the trigger and fills the view. The configuration, ring indexes and
// trigger state are globals, so Arm must set them up again before another run.
class CaptureEngine : public ScopeTest {
 protected:
  void SetUp() override {
    ScopeTest::SetUp();
    Arm();
  }
  // A fresh automatic rising trigger on level 0, buffer 1000, position 0.5.
  void Arm() {
    // View, sample numbering and engine state go back to their start together. Loops that call Arm
    // per case rely on this, because their expected sample numbers count from 0.
    view = FakeView{};
    next_ = 0;
    g_OscCapture = OscCaptureState{};
    OscChannelConfig& c = _OscxVar.LiveConfig;
    std::memset(&c, 0, sizeof c);
    for (auto& ch : c.Channel) ch.SignalIndex = 0xFFFF;  // raw values pass unscaled
    c.TriggerType = kTrigAutomatic;
    c.TriggerFlags = 0x04;  // rising
    c.DisplayedBuffer = 1000;
    c.TriggerPosition = 0.5f;
    c.TriggerLevel = 0.5f;  // between -1 and 1: level 0
    c.TriggerMax = 1;
    c.TriggerMin = -1;
    // These two derive the trigger value and the pre-trigger count from the fields set above, so
    // they come after them. With a buffer of 1000 at position 0.5, the count is 500.
    OscUpdateTriggerLevelValue(c);
    OscUpdatePreTriggerSamples(c);
    OscPrepareCapture(view);
    // The chart pass takes no samples while this is 0, so it is raised once the engine is
    // prepared.
    _OscxVar.CaptureRunning.store(1);
  }
  void TearDown() override {
    // The flag is global and would otherwise still announce a running capture during the base
    // class's teardown.
    _OscxVar.CaptureRunning.store(0);
    ScopeTest::TearDown();
  }
  // Sample i: channel 0 the signal, channel 1 the sample number.
  void Push(double value) {
    // The ring is written under the capture lock. It is released on return, before Stream runs the
    // chart pass.
    std::lock_guard<std::mutex> g(_OscxVar.CaptureLock);
    CaptureRingPush(OscSample{{value, static_cast<double>(next_++), 0, 0}}, true);
  }
  // Pushes n samples of f(i), running the chart pass after every chunk.
  template <typename F>
  void Stream(int n, F f, int chunk = 7) {
    // f receives the running sample number, not k, so a second Stream call continues the signal
    // where the first one stopped.
    for (int k = 0; k < n; ++k) {
      Push(f(next_));
      if ((k + 1) % chunk == 0) OscChartFeed(_OscxVar.LiveConfig, view);
    }
    // Picks up what the last whole chunk left over: 250 samples in chunks of 7 make 35 passes and
    // leave 5 for this one.
    OscChartFeed(_OscxVar.LiveConfig, view);
  }
  OscChannelConfig& Config() { return _OscxVar.LiveConfig; }
  FakeView view;
  int next_ = 0;
};

// The first sample above the level is number 800, well past the 500 pre-trigger samples, which
// makes it the expected trigger sample.
double Step800(int i) { return i < 800 ? -1.0 : 1.0; }

}  // namespace

TEST_F(CaptureEngine, AutomaticTriggerShowsTheBufferAroundTheCrossing) {
  // The buffer is complete at sample 1300. The 99 samples after it reach an engine that is armed
  // again, and they leave the shown buffer as it was.
  Stream(1400, Step800);
  // Fired at 800: 1001 samples 300..1300, the trigger sample at 500.
  ASSERT_EQ(view.shown.size(), 1001u);
  EXPECT_EQ(view.shown.front().Value[1], 300.0);
  EXPECT_EQ(view.shown.back().Value[1], 1300.0);
  EXPECT_EQ(view.shown[500].Value[1], 800.0);
  EXPECT_EQ(view.shown[499].Value[0], -1.0);
  EXPECT_EQ(view.shown[500].Value[0], 1.0);
  EXPECT_EQ(g_OscCapture.TriggerState, kTrigArmed);  // automatic re-arms
}

TEST_F(CaptureEngine, FirstPreTriggerSamplesAreOnlyCounted) {
  // A crossing inside the first P samples does not fire.
  Stream(1400, [](int i) { return (i >= 100 && i < 200) ? 1.0 : -1.0; });
  // The pulse from 100 to 199 is over before the 500 pre-trigger samples are counted, and the
  // signal stays at -1 afterwards. Without a trigger this mode shows nothing.
  EXPECT_TRUE(view.shown.empty());
  EXPECT_EQ(g_OscCapture.TriggerState, kTrigArmed);
}

TEST_F(CaptureEngine, SlopesAndALevelExactlyReached) {
  struct Case {
    // 0x04 asks for a rising crossing and 0 for a falling one. A signal that just reaches level 0,
    // or already lies on it, counts as a crossing for both.
    uint8_t flags;
    double before, after;
    bool fires;
  } cases[] = {
      {0x04, -1, 1, true},  {0x04, 1, -1, false}, {0x00, 1, -1, true}, {0x00, -1, 1, false},
      {0x04, 0, 0, true},   {0x00, 0, 0, true},   {0x04, -1, 0, true}, {0x00, 1, 0, true},
  };
  for (const Case& k : cases) {
    Arm();
    Config().TriggerFlags = k.flags;
    Config().TriggerType = kTrigOneShot;
    // The change at 600 lies past the 500 counted samples. 700 samples also end before the buffer
    // is full at 1100, so a trigger that fired has not completed yet and still differs from armed.
    Stream(700, [&](int i) { return i < 600 ? k.before : k.after; });
    EXPECT_EQ(g_OscCapture.TriggerState != kTrigArmed, k.fires)
        << int(k.flags) << " " << k.before << "->" << k.after;
  }
}

TEST_F(CaptureEngine, FlatSignalOnTheLevelFiresAtTheFirstCandidate) {
  for (uint8_t flags : {uint8_t(0x04), uint8_t(0x00)}) {
    Arm();
    Config().TriggerFlags = flags;
    Config().TriggerType = kTrigOneShot;
    Config().TriggerFlags |= 0x02;  // dynamic: the pre-trigger part appears at the trigger
    // Just ten samples follow the 500 counted ones, so the trigger has to come at once. The
    // display starting at sample 0 places it at 500, the first sample with a full pre-trigger part
    // before it.
    Stream(510, [](int) { return 0.0; }, 10);
    EXPECT_EQ(g_OscCapture.TriggerState, kTrigTriggered);
    // A fatal check, because the lines below index up to 499.
    ASSERT_GE(view.shown.size(), 500u);
    EXPECT_EQ(view.shown[0].Value[1], 0.0);
    EXPECT_EQ(view.shown[499].Value[1], 499.0);
  }
}

TEST_F(CaptureEngine, OneShotFreezesUntilRetrigger) {
  Config().TriggerType = kTrigOneShot;
  EXPECT_FALSE(OscRetrigger(Config()));  // armed: nothing to do
  Stream(1400, Step800);
  ASSERT_EQ(g_OscCapture.TriggerState, kTrigComplete);
  const auto frozen = view.shown;
  // A square wave that changes sign every 100 samples offers many crossings in both directions. A
  // completed one-shot must ignore them and keep its buffer.
  Stream(3000, [](int i) { return (i / 100) % 2 ? 1.0 : -1.0; });
  ASSERT_EQ(view.shown.size(), frozen.size());
  EXPECT_EQ(view.shown.front().Value[1], frozen.front().Value[1]);
  EXPECT_EQ(g_OscCapture.TriggerState, kTrigComplete);

  ASSERT_TRUE(OscRetrigger(Config()));
  EXPECT_EQ(g_OscCapture.TriggerState, kTrigArmed);
  // Retriggering moves the chart's read position up to the write position, so samples already in
  // the ring cannot take part in the new capture.
  EXPECT_EQ(_OscxVar.ChartReadIndex.load(), _OscxVar.RingWriteIndex.load());
  EXPECT_FALSE(OscRetrigger(Config()));
  // The sample number is taken by value here because next_ moves on during the stream. It is 4400
  // after the 1400 and 3000 samples above.
  const int from = next_;
  // The step comes 700 samples after the retrigger, past the 500 to be counted again. The buffer
  // ends at from + 1200, inside the 1300 pushed, and its entry 500 is sample 5100.
  Stream(1300, [from](int i) { return i - from < 700 ? -1.0 : 1.0; });
  ASSERT_EQ(g_OscCapture.TriggerState, kTrigComplete);
  EXPECT_EQ(view.shown[500].Value[1], from + 700.0);
}

TEST_F(CaptureEngine, DynamicShowsThePreTriggerPartAtTheTriggerAndGrows) {
  Config().TriggerFlags |= 0x02;
  Config().TriggerType = kTrigOneShot;
  // The trigger fires at 800, and the 500 samples before it appear with it. Samples 300 to 899
  // make 600 with the buffer still open.
  Stream(900, Step800);
  EXPECT_EQ(g_OscCapture.TriggerState, kTrigTriggered);
  ASSERT_EQ(view.shown.size(), 600u);  // 300..899
  EXPECT_EQ(view.shown.front().Value[1], 300.0);
  // Numbering goes on from 900, so the signal stays at 1 and the open buffer fills up to sample
  // 1300.
  Stream(500, Step800);
  EXPECT_EQ(g_OscCapture.TriggerState, kTrigComplete);
  ASSERT_EQ(view.shown.size(), 1001u);
  EXPECT_EQ(view.shown.back().Value[1], 1300.0);
}

TEST_F(CaptureEngine, ForcedTriggerShowsTheNextBufferAndCompletes) {
  Config().TriggerType = kTrigOneShot;
  // A constant -1 never crosses level 0, so whatever is shown later is due to the forced trigger.
  Stream(300, [](int) { return -1.0; });
  OscForceTrigger(view);
  // Forcing restarts the ring at slot 0, which drops the 300 samples pushed before it.
  EXPECT_EQ(_OscxVar.RingWriteIndex.load(), 0u);
  EXPECT_TRUE(g_OscCapture.ForcedDisplay);
  const int from = next_;
  Stream(400, [](int) { return -1.0; });
  EXPECT_EQ(view.shown.size(), 400u);  // shown as they arrive
  // With the 400 above, 1200 samples follow the force. The display takes the first 1001 of them,
  // numbers 300 to 1300, and then completes.
  Stream(800, [](int) { return -1.0; });
  EXPECT_EQ(g_OscCapture.TriggerState, kTrigComplete);
  EXPECT_FALSE(g_OscCapture.ForcedDisplay);
  ASSERT_EQ(view.shown.size(), 1001u);
  EXPECT_EQ(view.shown.front().Value[1], double(from));
}

TEST_F(CaptureEngine, RollingFeedsEverySampleAndNothingWhileOverflowed) {
  Config().TriggerType = kTrigRolling;
  Stream(250, [](int i) { return double(i); });
  ASSERT_EQ(view.shown.size(), 250u);
  EXPECT_EQ(view.shown.back().Value[1], 249.0);
  // The capture flag is still 1 here, so this marker alone has to hold the chart back.
  _OscxVar.CaptureEndMarker.store(0xFFFF);  // the VC1 drive stopped on overflow
  Stream(10, [](int i) { return double(i); });
  EXPECT_EQ(view.shown.size(), 250u);
  // Now the reverse: the marker is cleared and the capture flag is down. The ten new samples must
  // again not be shown.
  _OscxVar.CaptureRunning.store(0);
  _OscxVar.CaptureEndMarker.store(0);
  Stream(10, [](int i) { return double(i); });
  EXPECT_EQ(view.shown.size(), 250u);
}

// A tick takes whatever the ring holds, in batches: ticks of one sample,
// of a few, and of more than a batch, across the ring's end, lose, repeat
// and reorder nothing.
TEST_F(CaptureEngine, TicksOfAnySizeAcrossTheRingsEndKeepEverySampleInOrder) {
  struct Case {
    // 0x06 is the rising slope with the dynamic display, 0x04 the rising slope alone.
    uint8_t type, flags;
    int chunk;
    // Rolling shows all 1400 samples, from 0 to 1399. The triggered types show the 1001 around the
    // crossing at 800, from 300 to 1300.
    std::size_t shown;
    double front, back;
  } cases[] = {
      {kTrigRolling, 0x04, 1, 1400, 0, 1399},     {kTrigRolling, 0x04, 7, 1400, 0, 1399},
      {kTrigRolling, 0x04, 1400, 1400, 0, 1399},  {kTrigAutomatic, 0x04, 1, 1001, 300, 1300},
      {kTrigAutomatic, 0x04, 7, 1001, 300, 1300}, {kTrigAutomatic, 0x04, 1400, 1001, 300, 1300},
      {kTrigOneShot, 0x06, 7, 1001, 300, 1300},   {kTrigOneShot, 0x06, 1400, 1001, 300, 1300},
  };
  for (const Case& k : cases) {
    Arm();
    Config().TriggerType = k.type;
    Config().TriggerFlags = k.flags;
    view.fft = true;
    {
      std::lock_guard<std::mutex> g(_OscxVar.CaptureLock);
      // 500 slots before the end, so 1400 samples wrap around and the crossing itself falls after
      // the wrap.
      const uint32_t nearEnd = kOscRingSlots - 500;
      // The writer and both readers move to the same slot. A reader left behind would find slots
      // between them that this run did not write.
      _OscxVar.RingWriteIndex.store(nearEnd);
      _OscxVar.ChartReadIndex.store(nearEnd);
      _OscxVar.FftReadIndex.store(nearEnd);
    }
    Stream(1400, Step800, k.chunk);
    const std::string what = "type " + std::to_string(k.type) + ", ticks of " + std::to_string(k.chunk);
    ASSERT_EQ(view.shown.size(), k.shown) << what;
    EXPECT_EQ(view.shown.front().Value[1], k.front) << what;
    EXPECT_EQ(view.shown.back().Value[1], k.back) << what;
    for (std::size_t i = 1; i < view.shown.size(); ++i)
      ASSERT_EQ(view.shown[i].Value[1], view.shown[i - 1].Value[1] + 1) << what << ", at " << i;
    // Channel 1 tells which sample this is, so its signal value can be worked out again. That
    // exposes a slot whose values got mixed up, which the check of the order alone would miss.
    for (const OscSample& s : view.shown) ASSERT_EQ(s.Value[0], Step800(static_cast<int>(s.Value[1]))) << what;
    // The rolling chart takes the spectrum from itself; the trigger scan
    // feeds it every sample.
    EXPECT_EQ(view.fftFed, k.type == kTrigRolling ? 0u : 1400u) << what;
  }
}

TEST_F(CaptureEngine, TriggerTypeChangeResetsOnlyForAnotherType) {
  Stream(300, [](int) { return -1.0; });
  // Kept for comparison: choosing the type already in use must leave the ring position alone,
  // while another type restarts the ring at 0.
  const uint32_t w = _OscxVar.RingWriteIndex.load();
  OscTriggerTypeChange(Config(), kTrigAutomatic, view);
  EXPECT_EQ(_OscxVar.RingWriteIndex.load(), w);
  OscTriggerTypeChange(Config(), kTrigOneShot, view);
  EXPECT_EQ(_OscxVar.RingWriteIndex.load(), 0u);
  EXPECT_EQ(Config().TriggerType, kTrigOneShot);
  EXPECT_EQ(g_OscCapture.TriggerState, kTrigArmed);
}

TEST_F(CaptureEngine, FftTakesEveryNewSampleWhileTriggering) {
  view.fft = true;
  Stream(1400, Step800);
  // The spectrum gets the samples before, inside and after the shown buffer alike, so the count is
  // the whole stream and not 1001.
  EXPECT_EQ(view.fftFed, 1400u);
}

TEST(OscTimeBase, TablesAndPeriods) {
  EXPECT_EQ(OscTimeBaseTable(0).Count, 28);
  EXPECT_EQ(OscTimeBaseTable(1).Count, 38);
  EXPECT_EQ(OscTimeBaseTable(3).Count, 38);
  EXPECT_DOUBLE_EQ(OscSamplePeriod(2, 12), 0.008);
  EXPECT_EQ(OscTimeBaseText(2, 12), L"8.0 ms");
  EXPECT_DOUBLE_EQ(OscSamplePeriod(0, 12), 0.08);
  EXPECT_EQ(OscTimeBaseText(0, 12), L"80 ms");
  // 40000 samples of 8 ms last 320 s; the next line has 40000 of 100 us, 4 s.
  EXPECT_EQ(OscDurationText(40000, OscSamplePeriod(1, 12)), L"320.000 s");
  EXPECT_EQ(OscDurationText(40000, OscSamplePeriod(1, 0)), L"4.000 s");
  // Rows 37 and 27 are the last of their tables, which hold 38 and 28 rows, and both end at 1.5 s.
  EXPECT_DOUBLE_EQ(OscSamplePeriod(1, 37), 1.5);
  EXPECT_DOUBLE_EQ(OscSamplePeriod(0, 27), 1.5);
  EXPECT_EQ(OscTimeBaseText(1, 36), L"1.0 s");
  // Every row's text is its period in its unit.
  for (uint8_t dt : {uint8_t(0), uint8_t(1)}) {
    const OscTimeBase t = OscTimeBaseTable(dt);
    for (uint16_t i = 0; i < t.Count; ++i) {
      const std::wstring unit = Utf16FieldToWide(t.Entries[i].Unit, 5);
      // A unit other than us or ms is taken as seconds.
      const double scale = unit == L"us" ? 1e-6 : unit == L"ms" ? 1e-3 : 1.0;
      const double v = std::stod(Utf16FieldToWide(t.Entries[i].Value, 10)) * scale;
      EXPECT_NEAR(v, OscSamplePeriod(dt, i), 1e-12) << int(dt) << " " << i;
      // Row 0 has no row before it. From row 1 on the multipliers must strictly increase, so two
      // equal rows fail too.
      if (i) { EXPECT_GT(t.Entries[i].Multiplier, t.Entries[i - 1].Multiplier); }
    }
  }
}

// The texts the time-base list shows, row by row.
TEST(OscTimeBase, EveryRowsText) {
  const auto texts = [](uint8_t deviceType) {
    std::wstring all;
    // Joins the rows with bars, so one comparison covers their number, order and spelling.
    for (uint16_t i = 0; i < OscTimeBaseTable(deviceType).Count; ++i)
      all += (i ? L"|" : L"") + OscTimeBaseText(deviceType, i);
    return all;
  };
  EXPECT_EQ(texts(0),
            L"1 ms|2 ms|3 ms|4 ms|5 ms|6 ms|7 ms|8 ms|9 ms|10 ms|20 ms|50 ms|80 ms|100 ms|200 ms|300 ms|400 ms|"
            L"500 ms|600 ms|700 ms|800 ms|900 ms|1.0 s|1.1 s|1.2 s|1.3 s|1.4 s|1.5 s");
  EXPECT_EQ(texts(1),
            L"100 us|200 us|300 us|400 us|500 us|600 us|700 us|800 us|900 us|1.0 ms|2.0 ms|5.0 ms|8.0 ms|10 ms|"
            L"20 ms|30 ms|40 ms|50 ms|60 ms|70 ms|80 ms|90 ms|100 ms|110 ms|120 ms|130 ms|140 ms|150 ms|200 ms|"
            L"300 ms|400 ms|500 ms|600 ms|700 ms|800 ms|900 ms|1.0 s|1.5 s");
  EXPECT_EQ(texts(3), texts(1));
}

TEST(OscTriggerPage, TextsLevelAndDrags) {
  // The first argument is the trigger type, the second the language. Languages 1 and 2 share the
  // word Rolling for type 0.
  EXPECT_STREQ(OscTriggerTypeName(0, 0), L"Continuo");
  EXPECT_STREQ(OscTriggerTypeName(0, 1), L"Rolling");
  EXPECT_STREQ(OscTriggerTypeName(0, 2), L"Rolling");
  EXPECT_STREQ(OscTriggerTypeName(0, 3), L"翻转");
  EXPECT_STREQ(OscTriggerTypeName(2, 0), L"Singolo");
  EXPECT_STREQ(OscTriggerTypeName(2, 1), L"One Shot");
  EXPECT_STREQ(OscTriggerTypeName(2, 2), L"Un Coup");
  EXPECT_STREQ(OscTriggerTypeName(2, 3), L"一次");

  OscChannelConfig c{};
  c.TriggerDecimals = 2;
  c.TriggerMax = 1000;
  c.TriggerMin = -1000;
  c.TriggerLevel = 0.75f;
  // The level is a fraction of the range: -1000 + 0.75 * 2000 = 500, which two decimals show as
  // 5.00.
  EXPECT_EQ(OscLevelText(c, OscUpdateTriggerLevelValue(c)), L"5.00");
  c.DisplayedBuffer = 1000;
  c.TriggerPosition = 0.25f;
  EXPECT_EQ(OscUpdatePreTriggerSamples(c), 250);

  const int h = 124;  // scale from 12 to 112
  EXPECT_EQ(OscLevelFromMouse(-30, h), 1.0);
  EXPECT_EQ(OscLevelFromMouse(12, h), 1.0);
  // Height counts from the bottom because y grows downwards: (112 - 62) / 100 = 0.5. Positions off
  // the scale are held at 0 or 1.
  EXPECT_EQ(OscLevelFromMouse(62, h), 0.5);
  EXPECT_EQ(OscLevelFromMouse(112, h), 0.0);
  EXPECT_EQ(OscLevelFromMouse(500, h), 0.0);
  const int w = 218;  // ruler from 8 to 208
  EXPECT_EQ(OscTimeFromMouse(-5, w), 0.0);
  // (108 - 8) / 200 = 0.5, again held between 0 and 1 outside the ruler.
  EXPECT_EQ(OscTimeFromMouse(108, w), 0.5);
  EXPECT_EQ(OscTimeFromMouse(900, w), 1.0);

  EXPECT_EQ(OscNegateNumberText(L"25"), L"-25");
  EXPECT_EQ(OscNegateNumberText(L"-25"), L"25");
  // An empty text becomes 0, not a lone minus sign.
  EXPECT_EQ(OscNegateNumberText(L""), L"0");
}

TEST_F(ScopeTest, SettingsBlockOfTheVc2Line) {
  OscChannelConfig& c = _OscxVar.LiveConfig;
  OscDefaultChannelConfig(&c);
  c.TriggerChannel = 2;
  c.Channel[0].SignalIndex = 0;
  c.TriggerLevel = 0.5f;
  c.TriggerPosition = 0.1234f;
  c.DisplayedBuffer = 40000;
  c.Channel[1].ScaleMin = -7;
  c.SampleTimeIndex = 12;
  // Fills the block with a pattern first, so a byte the copy leaves alone can be told from one it
  // sets to 0.
  std::memset(_VC2.Vc2OscSettingsBlock, 0xAA, 108);
  OscCopySettingsToBlock(_VC2.Vc2OscSettingsBlock);
  const uint8_t* b = _VC2.Vc2OscSettingsBlock;
  auto u16 = [b](int at) { return b[at] | b[at + 1] << 8; };
  // Channel and signal numbers are stored counting from 1: trigger channel 2 becomes 3, and signal
  // 0 becomes 1 in the next check.
  EXPECT_EQ(u16(98), 3);
  EXPECT_EQ(u16(14), 1);
  EXPECT_EQ(u16(82), 500);
  // Fractions are stored as whole per mille, so 0.1234 becomes 123 and the rest is lost.
  EXPECT_EQ(u16(80), 123);
  // 40000 is above 32767, so the field has to be read as unsigned.
  EXPECT_EQ(u16(94), 40000);
  EXPECT_EQ(u16(106), 12);
  // The top byte is made unsigned before the shift, since 0xFF shifted by 24 does not fit a signed
  // int. The cast then turns the four bytes back into -7.
  EXPECT_EQ(static_cast<int32_t>(b[24] | b[25] << 8 | b[26] << 16 | uint32_t(b[27]) << 24), -7);
  EXPECT_EQ(b[17], 0xAA);  // not written
}

// What the dictionary window sends back: the block into the live record,
// fractions from per mille and 0-based numbers; a signal the catalogue
// lacks returns to its default.
TEST_F(ScopeTest, SettingsBlockBackIntoTheLiveConfiguration) {
  // Fields of the packed record are compared by value (+): a reference to
  // one would be misaligned.
  OscChannelConfig& c = _OscxVar.LiveConfig;
  OscDefaultChannelConfig(&c);
  c.TriggerChannel = 2;
  c.Channel[3].SignalIndex = 20;
  c.Channel[1].ScaleMin = -7;
  c.TriggerPosition = 0.25f;
  c.DisplayedBuffer = 1234;
  c.SampleTimeIndex = 12;
  c.RightAxisChannel = 3;
  // A copy, because c refers to the live record, which the defaults are about to overwrite.
  const OscChannelConfig sent = c;
  OscCopySettingsToBlock(_VC2.Vc2OscSettingsBlock);
  // Without this the checks below would pass on values still standing from before, even if the
  // block were not read.
  OscDefaultChannelConfig(&c);
  OscTakeSettingsFromBlock(_VC2.Vc2OscSettingsBlock);
  EXPECT_EQ(+c.TriggerChannel, 2);
  EXPECT_EQ(+c.Channel[3].SignalIndex, 20);
  // The test sets just the index, so the id must be filled in from the catalogue's entry 20.
  EXPECT_EQ(+c.Channel[3].SignalId, _OscxVar.Catalogue[20].Id);
  EXPECT_EQ(+c.Channel[1].ScaleMin, -7);
  EXPECT_FLOAT_EQ(c.TriggerPosition, 0.25f);
  EXPECT_FLOAT_EQ(c.TriggerLevel, 0.5f);
  EXPECT_EQ(+c.DisplayedBuffer, 1234);
  EXPECT_EQ(+c.SampleTimeIndex, 12);
  EXPECT_EQ(+c.RightAxisChannel, 3);
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(+c.Channel[n].Colour, sent.Channel[n].Colour);
    EXPECT_EQ(+c.Channel[n].Flags, sent.Channel[n].Flags);
  }
  // Edited in the window: signal 500 (1-based) does not exist, channel 9 neither.
  byteorder::PutLe16(_VC2.Vc2OscSettingsBlock + 14, 500);
  // A trigger channel out of range is ignored and the old one stays, unlike an unknown signal,
  // which is replaced by the default.
  byteorder::PutLe16(_VC2.Vc2OscSettingsBlock + 98, 9);
  OscTakeSettingsFromBlock(_VC2.Vc2OscSettingsBlock);
  EXPECT_EQ(+c.Channel[0].SignalIndex, 0);  // its default position
  EXPECT_EQ(+c.TriggerChannel, 2);          // kept
}

TEST_F(ScopeTest, StopRequestOnTheVc1LineOnlyWhileCapturing) {
  Settings.DeviceType = kDeviceVc1;
  _OscxVar.CaptureRunning.store(0);
  OscxSendStop();
  // With no capture running the request leaves the flag at 0; with the flag at 1, below, it clears
  // it.
  EXPECT_EQ(_OscxVar.CaptureRunning.load(), 0);
  _OscxVar.CaptureRunning.store(1);
  OscxSendStop();
  EXPECT_EQ(_OscxVar.CaptureRunning.load(), 0);
}
