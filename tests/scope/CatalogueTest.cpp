// Signal catalogues after start-up sorting, look-ups, the motor's scales,
// sample scaling and the changes the drives' start replies make.
#include <bit>
#include <set>

#include "ScopeFixture.h"
#include "links/msg/Comxline.h"

using namespace scopetest;

namespace {

class Catalogue : public ScopeTest {};

// Writes the motor type (16 bits) and the pole pitch (32 bits), both little-endian, into the drive
// image. The catalogues do not change until ApplySignalScales or OscRefreshSignalScales runs. In
// these tests type 1 gives the pole pitch scales and type 0 the rpm ones.
void SetVc2Motor(uint16_t motorType, int32_t polePitch) {
  comx::PutLe16(_VC2.DriveImage[0] + 218, motorType);
  comx::PutLe32(_VC2.DriveImage[0] + 200, static_cast<uint32_t>(polePitch));
}

// FindSignalById answers the catalogue's count for an id it does not find, so the bound check is
// also the not-found check. A miss is recorded as a failure without ending the test. The result
// refers to the catalogue entry itself, not to a copy.
const OscSignalDescriptor& ById(int catalogue, uint16_t id) {
  const uint16_t i = FindSignalById(OscCatalogue(catalogue), OscCatalogueCount(catalogue), id);
  EXPECT_LT(i, OscCatalogueCount(catalogue)) << "id " << id;
  return OscCatalogue(catalogue)[i];
}

}  // namespace

TEST_F(Catalogue, SortedCountsAndFirstSignals) {
  const uint16_t stored[4] = {141, 142, 169, 93};
  // Sorting drops 2, 1, 16 and 9 entries from the four stored tables. The literal counts 139, 153
  // and 84 used further down are these sorted ones and must change with them.
  const uint16_t sorted[4] = {139, 141, 153, 84};
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(OscCatalogueStored[n - 1], stored[n - 1]);
    EXPECT_EQ(OscCatalogueCount(n), sorted[n - 1]) << "catalogue " << n;
  }
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(ItalianName(n, 0), L"Velocità rif.");
    EXPECT_EQ(ItalianName(n, 1), L"Velocità mis.");
    EXPECT_EQ(ItalianName(n, 2), L"Corrente Iq rif.");
    EXPECT_EQ(ItalianName(n, 3), L"Corrente Iq mis.");
  }
  EXPECT_EQ(ItalianName(4, 0), L"Tensione rif.");
  EXPECT_EQ(ItalianName(4, 3), L"Tensione mis.");
  EXPECT_EQ(ItalianName(4, 4), L"Tens. mis./lpf ");  // trailing blank kept
  // Start-up leaves catalogue 1 current, for the chart and the viewer.
  EXPECT_EQ(_OscxVar.Catalogue, OscCatalogue(1));
  EXPECT_EQ(_OscxVar.CatalogueCount, 139);
  EXPECT_EQ(_OscxVar.ViewerCatalogue, OscCatalogue(1));
  EXPECT_EQ(_OscxVar.ViewerCatalogueCount, 139);
  // Sorting again changes nothing.
  OscSortCatalogues();
  EXPECT_EQ(OscCatalogueCount(1), 139);
  EXPECT_EQ(ItalianName(1, 3), L"Corrente Iq mis.");
}

TEST_F(Catalogue, EntriesAreGroupedInStoredOrderWithUniqueIdsAndFourNames) {
  for (int n = 1; n <= 4; ++n) {
    const OscSignalDescriptor* c = OscCatalogue(n);
    // A fresh set for each catalogue, since ids are unique only within one: id 1 occurs in
    // catalogues 1, 2 and 3.
    std::set<uint16_t> ids;
    for (uint16_t i = 0; i < OscCatalogueCount(n); ++i) {
      EXPECT_LE(c[i].Group, 3);
      EXPECT_TRUE(ids.insert(c[i].Id).second) << "catalogue " << n << " id " << c[i].Id;
      EXPECT_NE(c[i].Id, 0) << "the null signal is dropped";
      if (i > 0) {
        EXPECT_GE(c[i].Group, c[i - 1].Group);
        // Ids must rise only inside a group. Across a boundary they may fall, as from 140 at
        // position 30 to 14 at position 31 of catalogue 1.
        if (c[i].Group == c[i - 1].Group) {
          EXPECT_GT(c[i].Id, c[i - 1].Id);
        }
      }
      for (int l = 0; l < 4; ++l) EXPECT_TRUE(c[i].Name[l] && *c[i].Name[l]) << n << "/" << c[i].Id;
      EXPECT_TRUE(c[i].Unit && *c[i].Unit);
      EXPECT_GT(c[i].ScaleMax, c[i].ScaleMin);
      EXPECT_NE(c[i].Denominator, 0u);
      EXPECT_EQ(c[i].Kind, 0);
    }
  }
  // Where the groups start in catalogue 1: 31 common signals, then the
  // inputs; "Enc thx" (id 140) is the last common one.
  EXPECT_EQ(OscCatalogue(1)[30].Id, 140);
  EXPECT_EQ(ItalianName(1, 30), L"Enc thx");
  EXPECT_EQ(OscCatalogue(1)[31].Id, 14);
  EXPECT_EQ(ItalianName(1, 31), L"Input: 0");
  // Catalogue 1 drops "Output: 2" (id 22); catalogue 2 keeps it.
  EXPECT_EQ(FindSignalById(OscCatalogue(1), 139, 22), 139);
  EXPECT_EQ(ById(2, 22).Name[0], std::wstring(L"Output: 2"));
  // An answer equal to the count means that the id is absent.
  EXPECT_EQ(FindSignalById(OscCatalogue(3), 153, 154), 153);  // development signals dropped
  EXPECT_EQ(std::wstring(OscGroupNames[1][0]), L"In Out");
}

TEST_F(Catalogue, TellingValuesOfTheTables) {
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(std::wstring(ById(n, 1).Unit), L"rpm");
    EXPECT_EQ(std::wstring(ById(n, 1).Unit2), L"mm/s");
    // The ratio turns a raw 65536 into 600000.
    EXPECT_EQ(ById(n, 2).Numerator, 600000u);
    EXPECT_EQ(ById(n, 2).Denominator, 65536u);
    EXPECT_EQ(ById(n, 1).ScaleMax, 4000);
    EXPECT_EQ(ById(n, 3).Decimals, 2);
    EXPECT_EQ(ById(n, 3).ScaleMax, 1000);
    EXPECT_EQ(std::wstring(ById(n, 7).Unit2), L"mm");
    const OscSignalDescriptor& torque = ById(n, 10);
    EXPECT_EQ(std::wstring(torque.Unit), L"%");
    EXPECT_EQ(torque.Denominator, 10u);
    EXPECT_EQ(torque.ScaleMax, 3500);
    const OscSignalDescriptor& heatsink = ById(n, 11);
    EXPECT_EQ(heatsink.Denominator, 10u);
    EXPECT_EQ(heatsink.ScaleMax, 1500);
    EXPECT_EQ(heatsink.ScaleMin, -200);
    EXPECT_EQ(ById(n, 12).ScaleMax, 150);
    EXPECT_EQ(ById(n, 12).ScaleMin, 0);
    // Iq carries a factor of 1.0 from catalogue 2 on.
    EXPECT_EQ(ById(n, 3).Factor, n == 1 ? 0.0f : 1.0f);
  }
  EXPECT_EQ(ById(1, 127).Factor, 1.0f);  // Id reference
  EXPECT_EQ(ById(3, 141).Factor, 1.0f);  // Id measured
  EXPECT_EQ(ById(4, 14).Factor, 1.0f);   // phase U current
  EXPECT_EQ(ById(4, 5).Factor, 0.0f);
  EXPECT_EQ(ById(1, 23).ScaleMax, 12);   // a control-word bit
  EXPECT_EQ(ById(1, 23).ScaleMin, -2);
  EXPECT_EQ(ById(1, 23).Decimals, 1);
}

TEST(CatalogueSort, StablePartitionDropsOtherGroups) {
  OscSignalDescriptor c[8] = {};
  // Groups 4 and 5, at indices 2 and 6, are dropped. The rest are gathered by rising group, equal
  // groups keeping their order: 1 and 4 (group 0), 3 and 7 (group 1), 0 (group 2), 5 (group 3).
  const uint16_t groups[8] = {2, 0, 4, 1, 0, 3, 5, 1};
  for (uint16_t i = 0; i < 8; ++i) {
    c[i].Id = i;
    c[i].Group = groups[i];
  }
  uint16_t count = 8;
  // The count is passed in as the stored size and comes back as the number of entries kept, here 8
  // and then 6.
  SortSignalCatalogue(c, count);
  ASSERT_EQ(count, 6);
  const uint16_t ids[6] = {1, 4, 3, 7, 0, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c[i].Id, ids[i]);
}

// Each line's record, as the program installs it, names its catalogues.
TEST_F(Catalogue, ChoiceByProductLineAndModelBits) {
  struct Case {
    uint8_t line, bits;
    int catalogue;
  } cases[] = {{0, 0x00, 1}, {0, 0x08, 2}, {0, 0x18, 2}, {1, 0x00, 1}, {1, 0x08, 2},
               {2, 0x10, 3}, {1, 0x18, 3}, {3, 0x00, 4}, {3, 0x10, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(OscCatalogueForModel(OscLineOf(c.line), c.bits), c.catalogue) << int(c.line) << "/" << int(c.bits);
}

TEST_F(Catalogue, LookUps) {
  const OscSignalDescriptor* c = OscCatalogue(1);
  EXPECT_EQ(FindSignalById(c, 139, 140), 30);
  EXPECT_EQ(FindSignalIndex(140, c, 139), 30);
  // The two look-ups differ on a miss. FindSignalIndex falls back to 0, which cannot be told from
  // a hit on the first signal, while FindSignalById answers the count.
  EXPECT_EQ(FindSignalIndex(999, c, 139), 0);
  EXPECT_EQ(FindSignalById(c, 139, 999), 139);
}

TEST_F(Catalogue, LinearMotorScalesSpeedAndPositionByThePolePitch) {
  SetVc2Motor(1, 32000);
  ApplySignalScales(OscCatalogue(1), OscCatalogueCount(1));
  const OscSignalDescriptor& ref = ById(1, 1);
  EXPECT_EQ(ref.Numerator, 1u);
  EXPECT_EQ(ref.Denominator, 10u);
  EXPECT_EQ(ref.Decimals, 1);
  const OscSignalDescriptor& speed = ById(1, 2);
  // The speed ratio is pole pitch times 100 over 655360, so a raw 655360 reads 3200000 for a pitch
  // of 32000.
  EXPECT_EQ(speed.Numerator, 32000u * 100u);
  EXPECT_EQ(speed.Denominator, 655360u);
  EXPECT_EQ(speed.Decimals, 1);
  for (uint16_t id : {6, 7, 9}) {
    // For these ids a raw 65536 reads 65536 * 32000 / 65536000 = 32, a thousandth of the pitch.
    EXPECT_EQ(ById(1, id).Numerator, 32000u);
    EXPECT_EQ(ById(1, id).Denominator, 65536000u);
    EXPECT_EQ(ById(1, id).Decimals, 2);
  }
  OscChannelConfig cfg;
  OscDefaultChannelConfig(&cfg);
  EXPECT_DOUBLE_EQ(OscScaleSample(cfg, 655360.0, 1), 3200000.0);

  // The linear scales overwrote the catalogue entries, so going back to type 0 has to write the
  // rpm ratios, the 1/1 position ratios and the decimals again.
  SetVc2Motor(0, 32000);
  ApplySignalScales(OscCatalogue(1), OscCatalogueCount(1));
  EXPECT_EQ(ById(1, 2).Numerator, 600000u);
  EXPECT_EQ(ById(1, 2).Denominator, 65536u);
  EXPECT_EQ(ById(1, 2).Decimals, 0);
  EXPECT_EQ(ById(1, 7).Numerator, 1u);
  EXPECT_EQ(ById(1, 7).Denominator, 1u);
  // The same cfg serves both motors: a channel holds a signal's position, and the ratio is read
  // from the catalogue when a sample is scaled.
  EXPECT_DOUBLE_EQ(OscScaleSample(cfg, 65536.0, 1), 600000.0);
}

TEST_F(Catalogue, RefreshAppliesScalesToCatalogues1To3AndCopiesDecimals) {
  SetVc2Motor(1, 5000);
  OscChannelConfig cfg;
  OscDefaultChannelConfig(&cfg);
  cfg.TriggerChannel = 1;
  // Starts at 0 so that the 1 expected below can only come from the refresh, which takes it from
  // the trigger's channel.
  cfg.TriggerDecimals = 0;
  OscRefreshSignalScales(cfg);
  EXPECT_EQ(cfg.Channel[0].Decimals, 1);
  EXPECT_EQ(cfg.Channel[1].Decimals, 1);
  EXPECT_EQ(cfg.Channel[2].Decimals, 2);
  EXPECT_EQ(cfg.TriggerDecimals, 1);
  // Pole pitch 5000 times 100.
  EXPECT_EQ(ById(2, 2).Numerator, 500000u);
  EXPECT_EQ(ById(3, 6).Denominator, 65536000u);
  EXPECT_EQ(ById(4, 2).Numerator, 1u);  // the AFE catalogue is left alone
}

TEST_F(Catalogue, ScaleSampleUsesNumeratorDenominatorAndFactor) {
  OscChannelConfig cfg;
  OscDefaultChannelConfig(&cfg);
  // SignalIndex is a position in the sorted catalogue, not an id, hence Pos().
  cfg.Channel[2].SignalIndex = Pos(127);  // "Corrente Id rif.", factor 1.0
  EXPECT_DOUBLE_EQ(OscScaleSample(cfg, 1234.0, 2), 1234.0);
  cfg.Channel[3].SignalIndex = Pos(10);  // torque limit, 1/10
  EXPECT_DOUBLE_EQ(OscScaleSample(cfg, 355.0, 3), 35.5);
  // A position past the count gives the sample back unscaled.
  cfg.Channel[3].SignalIndex = 5000;  // outside the catalogue: raw
  EXPECT_DOUBLE_EQ(OscScaleSample(cfg, 355.0, 3), 355.0);
}

TEST_F(Catalogue, Vc1StartReplyScalesCurrentsAndClearsFactors) {
  OscInstallHooks();
  // The reply's scales go to the selected catalogue only, so this choice must come before the hook
  // is called.
  OscSelectCatalogue(2);
  // 9051 is what a current scale of 100 gives in whole numbers: 100 * 46341 / 256 = 18101, plus 1,
  // halved. A raw 65536 then reads 90.51.
  Vc1Hooks().ScopeStartScales(9051, 6553600);
  for (uint16_t id : {3, 4}) {
    EXPECT_EQ(ById(2, id).Numerator, 9051u);
    EXPECT_EQ(ById(2, id).Denominator, 6553600u);
  }
  // Id 3 of this catalogue starts with a factor of 1.0, so the clearing is a visible change.
  for (uint16_t i = 0; i < OscCatalogueCount(2); ++i) EXPECT_EQ(OscCatalogue(2)[i].Factor, 0.0f);
  EXPECT_EQ(ById(1, 3).Numerator, 1u);  // another catalogue is untouched
  EXPECT_EQ(ById(1, 127).Factor, 1.0f);
}

TEST_F(Catalogue, Vc2ChannelRecordsSetFactorAndKindOfTheChosenSignals) {
  OscInstallHooks();
  OscDefaultChannelConfig(&_OscxVar.LiveConfig);
  _OscxVar.LiveConfig.Channel[1].SignalIndex = Pos(10);
  // The factor travels as the bit pattern of a float in an integer; a plain conversion would turn
  // 2.5 into 2. Channel 2 is on signal 3 by default.
  DrvHost().scopeChannelRecord(2, std::bit_cast<int32_t>(2.5f), 0x20);
  DrvHost().scopeChannelRecord(1, std::bit_cast<int32_t>(0.25f), 0x1C0 | 0x10);
  DrvHost().scopeChannelRecord(7, 0, 0);  // no such channel
  const OscSignalDescriptor& iq = ById(1, 3);
  EXPECT_EQ(iq.Factor, 2.5f);
  EXPECT_EQ(iq.Kind, 0x20);
  // With the ratio at 1/1 the factor alone scales the current.
  EXPECT_EQ(iq.Numerator, 1u);
  EXPECT_EQ(iq.Denominator, 1u);
  const OscSignalDescriptor& torque = ById(1, 10);
  EXPECT_EQ(torque.Factor, 0.25f);
  EXPECT_EQ(torque.Kind, 0x1D0);
  EXPECT_EQ(torque.Denominator, 10u);  // only signals 3 and 4 go to 1/1
}

TEST_F(Catalogue, ChannelSignalCodesComeFromTheCurrentCatalogue) {
  OscInstallHooks();
  OscDefaultChannelConfig(&_OscxVar.LiveConfig);
  _OscxVar.LiveConfig.Channel[2].SignalIndex = 30;  // "Enc thx"
  // Position 900 is outside the catalogue, so the code comes from the low byte of the channel's
  // SignalId: 0x1234 gives 0x34.
  _OscxVar.LiveConfig.Channel[3].SignalIndex = 900;
  _OscxVar.LiveConfig.Channel[3].SignalId = 0x1234;
  EXPECT_EQ(Vc1Hooks().ChannelSignalCode(0), 1);
  EXPECT_EQ(DrvHost().scopeSignalCode(1), 2);
  EXPECT_EQ(DrvHost().scopeSignalCode(2), 140);
  EXPECT_EQ(DrvHost().scopeSignalCode(3), 0x34);
  // The channels keep their positions when the catalogue changes, so position 30 now stands for
  // another signal and sends 31 instead of 140.
  OscSelectCatalogue(4);
  EXPECT_EQ(_OscxVar.CatalogueCount, 84);  // the sorted count
  EXPECT_EQ(DrvHost().scopeSignalCode(0), 1);
  EXPECT_EQ(DrvHost().scopeSignalCode(2), 31);  // position 30 of catalogue 4: "I2t drive"
}
