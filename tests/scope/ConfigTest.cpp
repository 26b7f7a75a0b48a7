// Channel and FFT configuration: defaults, the settings file they land in,
// repair of signals that do not fit the catalogue, and the checks of a
// configuration read from stored bytes.
#include <cmath>
#include <limits>

#include "ScopeFixture.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"

using namespace scopetest;

namespace {

class Config : public ScopeTest {
 protected:
  void SetUp() override {
    ScopeTest::SetUp();
    ForceDirectories(GetAppHomeFolder());
    DeleteFileW(GetAppHomeFolder() + L"/set_dat.dat");
  }
  // The result of the read is not passed on, so callers assert the size before they index into the
  // bytes.
  static std::vector<uint8_t> SettingsFile() {
    std::vector<uint8_t> v;
    ReadWholeFile(GetAppHomeFolder() + L"/set_dat.dat", v);
    return v;
  }
};

// Copied with memcpy because the leading check byte puts the records at odd offsets, where a cast
// pointer would be misaligned. The caller must make sure that off + 4 lies within the file.
int32_t I32(const std::vector<uint8_t>& f, std::size_t off) {
  int32_t v;
  std::memcpy(&v, &f[off], 4);
  return v;
}
// Low byte first: 0x34 followed by 0x12 gives 0x1234. The shift binds tighter than the OR.
uint16_t U16(const std::vector<uint8_t>& f, std::size_t off) { return static_cast<uint16_t>(f[off] | f[off + 1] << 8); }
float F32(const std::vector<uint8_t>& f, std::size_t off) {
  float v;
  std::memcpy(&v, &f[off], 4);
  return v;
}

}  // namespace

// Read back from set_dat.dat by the record's byte offsets (the file has
// its check byte first).
TEST_F(Config, DefaultsLandInTheSettingsFile) {
  OscInstallHooks();
  LoadSettings();
  const auto f = SettingsFile();
  // An assertion that ends the test, since the unchecked indexing below relies on this length.
  ASSERT_EQ(f.size(), 2245u);
  const int32_t maxes[4] = {4000, 4000, 1000, 1000};
  const uint32_t colours[4] = {0x008000, 0xFF0000, 0x000080, 0x0000FF};
  const uint8_t decimals[4] = {0, 0, 2, 2};
  // One slot for each drive line, 112 bytes apart: four channels of 20 bytes, then 32 bytes of
  // trigger, axis and time settings. The third ends at 1348 + 112 = 1460, where the FFT record
  // starts.
  for (std::size_t slot : {1124u, 1236u, 1348u}) {
    const std::size_t b = 1 + slot;
    for (std::size_t c = 0; c < 4; ++c) {
      // For slot 1236 and channel 2 this is 1 + 1236 + 40 = 1277.
      const std::size_t ch = b + 20 * c;
      EXPECT_EQ(I32(f, ch), maxes[c]) << slot << " ch" << c;
      EXPECT_EQ(I32(f, ch + 4), -maxes[c]);
      EXPECT_EQ(static_cast<uint32_t>(I32(f, ch + 8)), colours[c]);
      EXPECT_EQ(f[ch + 12], 0x01);  // shown, automatic scale
      // The signal index counts from 0 and the signal id from 1, so channel 1 defaults to index 1
      // and id 2.
      EXPECT_EQ(U16(f, ch + 14), c);
      EXPECT_EQ(U16(f, ch + 16), c + 1);
      EXPECT_EQ(f[ch + 18], decimals[c]);
    }
    // From here on come the fields shared by the four channels. LoadedSettingsAreChecked writes to
    // some of the same offsets: +100 is the displayed buffer, +106 the trigger channel, +107 the
    // trigger type and +110 the time index.
    EXPECT_EQ(F32(f, b + 80), 0.5f);
    EXPECT_EQ(F32(f, b + 84), 0.5f);
    EXPECT_EQ(I32(f, b + 88), 4000);
    EXPECT_EQ(I32(f, b + 92), -4000);
    EXPECT_EQ(f[b + 96], 0);
    EXPECT_EQ(I32(f, b + 100), 40000);
    EXPECT_EQ(f[b + 104], 0x05);  // marks, rising
    EXPECT_EQ(f[b + 106], 0);
    EXPECT_EQ(f[b + 107], 0);
    EXPECT_EQ(f[b + 108], 0);
    EXPECT_EQ(f[b + 109], 1);
    EXPECT_EQ(U16(f, b + 110), 1);
  }
  // Two traces of 32 bytes, so the record ends at 1460 + 64 = 1524, where preset B begins.
  const std::size_t fft = 1 + 1460;
  for (std::size_t t = 0; t < 2; ++t) {
    const std::size_t r = fft + 32 * t;
    EXPECT_EQ(I32(f, r), 1000);
    EXPECT_EQ(I32(f, r + 4), -1000);
    EXPECT_EQ(static_cast<uint32_t>(I32(f, r + 8)), colours[t]);
    EXPECT_EQ(f[r + 12], 0x01);
    // FFT sources count channels from 1, because 0 stands for no source. The traces therefore
    // default to 1 and 2, and to 3 and 4.
    EXPECT_EQ(I32(f, r + 16), t == 0 ? 1 : 3);
    EXPECT_EQ(I32(f, r + 20), t == 0 ? 2 : 4);
    EXPECT_EQ(U16(f, r + 24), t);
    EXPECT_EQ(U16(f, r + 26), t);
    EXPECT_EQ(f[r + 28], 1);
  }
  // Preset B (current loop) at +1524, preset A (speed loop) at +1636.
  const std::size_t pb = 1 + 1524, pa = 1 + 1636;
  // Bit 0 shows the channel and bit 1 fixes its scale. Preset A shows the first two channels and
  // preset B the last two, with all four scales fixed in both.
  const uint8_t flagsA[4] = {0x03, 0x03, 0x02, 0x02}, flagsB[4] = {0x02, 0x02, 0x03, 0x03};
  for (std::size_t c = 0; c < 4; ++c) {
    EXPECT_EQ(f[pa + 20 * c + 12], flagsA[c]);
    EXPECT_EQ(f[pb + 20 * c + 12], flagsB[c]);
  }
  EXPECT_EQ(f[pa + 107], 1);
  EXPECT_EQ(f[pa + 106], 0);
  EXPECT_EQ(I32(f, pa + 88), 4000);
  EXPECT_EQ(U16(f, pa + 110), 0);
  // Preset B triggers on channel 2, so its trigger range of 1000 and its 2 decimals are that
  // channel's defaults, not the 4000 and 0 used when channel 0 triggers.
  EXPECT_EQ(f[pb + 106], 2);
  EXPECT_EQ(I32(f, pb + 88), 1000);
  EXPECT_EQ(f[pb + 96], 2);
  EXPECT_EQ(f[pb + 108], 2);
  EXPECT_EQ(f[pb + 109], 3);
}

TEST_F(Config, FftTraceNames) {
  OscFftConfig f;
  OscDefaultFftConfig(&f);
  EXPECT_EQ(OscFftTraceName(f.Trace[0]), L"CH1+jCH2");
  EXPECT_EQ(OscFftTraceName(f.Trace[1]), L"CH3+jCH4");
  // A source of 0 is still written out as "0", so the name keeps both its real and its imaginary
  // half.
  f.Trace[0].RealChannel = 0;
  f.Trace[1].ImagChannel = 0;
  EXPECT_EQ(OscFftTraceName(f.Trace[0]), L"0+jCH2");
  EXPECT_EQ(OscFftTraceName(f.Trace[1]), L"CH3+j0");
}

// An index beyond the catalogue returns to the channel's default signal;
// an index inside it stays, whatever its id ("Enc thx" is id 140 in a
// catalogue of 139).
TEST_F(Config, SignalsThatDoNotFitTheCatalogueReturnToTheirDefault) {
  OscChannelConfig cfg;
  OscDefaultChannelConfig(&cfg);
  cfg.Channel[0].SignalIndex = 30;
  cfg.Channel[0].SignalId = 140;
  cfg.Channel[1].SignalIndex = 150;
  cfg.Channel[1].SignalId = 77;
  cfg.Channel[1].ScaleMax = 5;
  cfg.Channel[1].ScaleMin = 1;
  cfg.Channel[1].Decimals = 3;
  // The trigger follows the channel that is about to be reset, so its own maximum and decimals
  // must return to the signal's defaults together with the channel's.
  cfg.TriggerChannel = 1;
  cfg.TriggerMax = 5;
  cfg.TriggerDecimals = 3;
  OscValidateChannelSignals(cfg);
  EXPECT_EQ(cfg.Channel[0].SignalIndex, 30);
  EXPECT_EQ(cfg.Channel[0].SignalId, 140);
  EXPECT_EQ(cfg.Channel[1].SignalIndex, 1);
  EXPECT_EQ(cfg.Channel[1].SignalId, 2);
  EXPECT_EQ(cfg.Channel[1].ScaleMax, 4000);
  EXPECT_EQ(cfg.Channel[1].ScaleMin, -4000);
  EXPECT_EQ(cfg.Channel[1].Decimals, 0);
  EXPECT_EQ(cfg.TriggerMax, 4000);
  EXPECT_EQ(cfg.TriggerDecimals, 0);
  // The AFE catalogue has 84 entries.
  OscSelectCatalogue(4);
  // Indices count from 0, so 84 is the first one past a catalogue of 84. Channel 0 keeps index 30,
  // which fits both catalogues.
  cfg.Channel[2].SignalIndex = 84;
  OscValidateChannelSignals(cfg);
  EXPECT_EQ(cfg.Channel[2].SignalIndex, 2);
  EXPECT_EQ(cfg.Channel[2].SignalId, 3);
  EXPECT_EQ(cfg.Channel[0].SignalIndex, 30);
}

// Each case starts from fresh defaults and spoils one setting, so a failed check can only come
// from that setting. The line matters because limits differ: time index 28 is refused for VC1,
// while VC2 accepts 37 and refuses 38.
TEST_F(Config, EveryStoredFieldIsCheckedAndABadOneTakesItsDefault) {
  struct Case {
    const char* what;
    uint8_t line;
    void (*spoil)(OscChannelConfig&);
    bool (*repaired)(const OscChannelConfig&);
  } cases[] = {
      {"trigger channel", 1, [](OscChannelConfig& c) { c.TriggerChannel = 4; },
       [](const OscChannelConfig& c) { return c.TriggerChannel == 0; }},
      {"left axis", 1, [](OscChannelConfig& c) { c.LeftAxisChannel = 9; },
       [](const OscChannelConfig& c) { return c.LeftAxisChannel == 0; }},
      {"right axis", 1, [](OscChannelConfig& c) { c.RightAxisChannel = 255; },
       [](const OscChannelConfig& c) { return c.RightAxisChannel == 1; }},
      {"trigger type", 1, [](OscChannelConfig& c) { c.TriggerType = 3; },
       [](const OscChannelConfig& c) { return c.TriggerType == 0; }},
      {"VC1 time index", 0, [](OscChannelConfig& c) { c.SampleTimeIndex = 28; },
       [](const OscChannelConfig& c) { return c.SampleTimeIndex == 1; }},
      {"VC2 time index", 1, [](OscChannelConfig& c) { c.SampleTimeIndex = 38; },
       [](const OscChannelConfig& c) { return c.SampleTimeIndex == 1; }},
      {"AFE time index", 3, [](OscChannelConfig& c) { c.SampleTimeIndex = 0xFFFF; },
       [](const OscChannelConfig& c) { return c.SampleTimeIndex == 1; }},
      {"buffer too small", 1, [](OscChannelConfig& c) { c.DisplayedBuffer = 9; },
       [](const OscChannelConfig& c) { return c.DisplayedBuffer == 40000; }},
      {"buffer too large", 1, [](OscChannelConfig& c) { c.DisplayedBuffer = 40001; },
       [](const OscChannelConfig& c) { return c.DisplayedBuffer == 40000; }},
      {"negative buffer", 1, [](OscChannelConfig& c) { c.DisplayedBuffer = -5; },
       [](const OscChannelConfig& c) { return c.DisplayedBuffer == 40000; }},
      {"fixed range upside down", 1,
       [](OscChannelConfig& c) {
         c.Channel[2].Flags = 0x03;
         c.Channel[2].ScaleMax = -10;
         c.Channel[2].ScaleMin = 10;
       },
       [](const OscChannelConfig& c) { return c.Channel[2].ScaleMax == 1000 && c.Channel[2].ScaleMin == -1000; }},
      {"empty range", 1,
       [](OscChannelConfig& c) {
         // Equal ends count as a bad range too. The flags stay at their default automatic scale
         // here, so the range is checked even when the scale is not fixed.
         c.Channel[0].ScaleMax = 7;
         c.Channel[0].ScaleMin = 7;
       },
       [](const OscChannelConfig& c) { return c.Channel[0].ScaleMax == 4000 && c.Channel[0].ScaleMin == -4000; }},
      {"trigger range", 1, [](OscChannelConfig& c) { c.TriggerMin = c.TriggerMax; },
       [](const OscChannelConfig& c) { return c.TriggerMax == 4000 && c.TriggerMin == -4000; }},
      {"trigger position NaN", 1,
       [](OscChannelConfig& c) { c.TriggerPosition = std::numeric_limits<float>::quiet_NaN(); },
       [](const OscChannelConfig& c) { return c.TriggerPosition == 0.5f; }},
      {"trigger level infinite", 1,
       [](OscChannelConfig& c) { c.TriggerLevel = std::numeric_limits<float>::infinity(); },
       [](const OscChannelConfig& c) { return c.TriggerLevel == 0.5f; }},
      {"VC2 signal index beyond every VC2 catalogue", 1, [](OscChannelConfig& c) { c.Channel[3].SignalIndex = 153; },
       [](const OscChannelConfig& c) { return c.Channel[3].SignalIndex == 3 && c.Channel[3].SignalId == 4; }},
  };
  for (const auto& k : cases) {
    OscChannelConfig cfg;
    OscDefaultChannelConfig(&cfg);
    k.spoil(cfg);
    EXPECT_FALSE(OscValidateChannelConfig(cfg, OscLineOf(k.line))) << k.what;
    EXPECT_TRUE(k.repaired(cfg)) << k.what;
    // The repaired values must themselves pass, otherwise a configuration would be reported as bad
    // on every check.
    EXPECT_TRUE(OscValidateChannelConfig(cfg, OscLineOf(k.line))) << k.what << ": a second check finds nothing";
  }
}

TEST_F(Config, ValidFieldsAtTheirLimitsStay) {
  OscChannelConfig cfg;
  OscDefaultChannelConfig(&cfg);
  // The smallest buffer accepted; the table above shows 9 being replaced by 40000.
  cfg.DisplayedBuffer = 10;
  cfg.SampleTimeIndex = 37;
  cfg.TriggerType = 2;
  cfg.TriggerChannel = 3;
  cfg.LeftAxisChannel = 3;
  cfg.TriggerPosition = 1.0f;
  cfg.TriggerLevel = 0.0f;
  // OscValidateChannelConfig measures the index against all catalogues of the line, so 150 stays
  // here, although OscValidateChannelSignals resets it when the selected catalogue has only 139
  // entries.
  cfg.Channel[1].SignalIndex = 150;  // a ZEB (catalogue 3) signal on the VC2 line
  const OscChannelConfig before = cfg;
  EXPECT_TRUE(OscValidateChannelConfig(cfg, OscLineOf(kDeviceVc2Usb)));
  // Compares the whole structure, so a change to a field not set above is noticed as well.
  EXPECT_EQ(std::memcmp(&before, &cfg, sizeof cfg), 0);
  EXPECT_FALSE(OscValidateChannelConfig(cfg, OscLineOf(kDeviceVc1)));  // too many for the VC1 line
  EXPECT_EQ(cfg.Channel[1].SignalIndex, 1);
  EXPECT_EQ(cfg.SampleTimeIndex, 1);
}

TEST_F(Config, FftSourcesAndRangesAreChecked) {
  OscFftConfig f;
  OscDefaultFftConfig(&f);
  EXPECT_TRUE(OscValidateFftConfig(f));
  f.Trace[0].RealChannel = 5;
  // Zero is a valid source and must survive while the bad RealChannel beside it is repaired:
  // repair works field by field, not by trace.
  f.Trace[0].ImagChannel = 0;
  f.Trace[1].ImagChannel = 0xFFFFFFFF;
  f.Trace[1].ScaleMin = f.Trace[1].ScaleMax;
  EXPECT_FALSE(OscValidateFftConfig(f));
  EXPECT_EQ(f.Trace[0].RealChannel, 1u);
  EXPECT_EQ(f.Trace[0].ImagChannel, 0u);
  EXPECT_EQ(f.Trace[1].ImagChannel, 4u);
  EXPECT_EQ(f.Trace[1].ScaleMax, 1000);
  EXPECT_EQ(f.Trace[1].ScaleMin, -1000);
}

// A settings file with a correct check byte but bad oscilloscope values:
// the loaded slots are repaired, the good values kept.
TEST_F(Config, LoadedSettingsAreChecked) {
  OscInstallHooks();
  LoadSettings();
  auto f = SettingsFile();
  ASSERT_EQ(f.size(), 2245u);
  f[1 + 1236 + 107] = 9;           // VC2 trigger type
  // The default 40000 is 0x9C40, so its upper two bytes are already zero and replacing the lower
  // two is enough to store 0x1234, or 4660.
  f[1 + 1236 + 100] = 0x34;        // VC2 buffer 0x1234, valid
  f[1 + 1236 + 101] = 0x12;
  f[1 + 1124 + 110] = 30;          // VC1 time index
  f[1 + 1460 + 16] = 8;            // FFT real source
  f[1 + 1636 + 106] = 6;           // preset A trigger channel
  // The check byte is the XOR of all bytes after it. It has to be computed after the last edit and
  // must leave out f[0] itself.
  uint8_t x = 0;
  for (std::size_t i = 1; i < f.size(); ++i) x ^= f[i];
  f[0] = x;
  ASSERT_TRUE(WriteWholeFile(GetAppHomeFolder() + L"/set_dat.dat", f.data(), f.size()));
  // Clears what the first load left in memory, so the values below can only come from the second
  // one.
  std::memset(&Settings, 0, sizeof Settings);
  LoadSettings();
  EXPECT_EQ(Settings.OscLineConfig[1].TriggerType, 0);
  EXPECT_EQ(Settings.OscLineConfig[1].DisplayedBuffer, 0x1234);
  EXPECT_EQ(Settings.OscLineConfig[0].SampleTimeIndex, 1);
  EXPECT_EQ(Settings.OscFft.Trace[0].RealChannel, 1u);
  EXPECT_EQ(Settings.OscPresetA.TriggerChannel, 0);
  // Zero would be below the minimum of 10 in a line's own record, yet in a preset it is kept.
  EXPECT_EQ(Settings.OscPresetA.DisplayedBuffer, 0);  // left to the tuning window
  EXPECT_EQ(Settings.OscPresetB.TriggerChannel, 2);
}
