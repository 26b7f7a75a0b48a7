// The five capture-file readers: layout recognition, checks and refusals,
// what each layout puts into the viewer's records, and the bounds on
// counts, texts and indices.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Brand.h"
#include "core/LineRecordTable.h"
#include "tests/scope/files/CaptureFileFixture.h"

using namespace capturetest;
using namespace scopetest;

namespace {

// Feeds hand-built byte vectors through the capture reader and checks the returned status and the
// records it filled. The builders of the fixture header make a sealed file; a test may damage or
// alter it, reseal it if only the altered field should matter, and pass it to Read. Read decodes
// into cap_, which lives for the whole test, so a second Read starts from what the first one left
// there, and some tests rely on that. The last test skips this path and calls the layout
// recogniser directly on raw bytes.
class CaptureRead : public ScopeTest {
 protected:
  DmgReadStatus Read(const std::vector<uint8_t>& f) { return ReadDmgBytes(f.data(), f.size(), cap_); }
  DmgCapture cap_;
  const uint8_t plain_[4] = {1, 2, 3, 4};
};

TEST_F(CaptureRead, ShortUnknownAndDamagedFilesAreRefused) {
  // Two records make this file 1952 + 2 * 32 = 2016 bytes. It is the accepted case at the end of
  // the table, and four of the five damaged files are derived from it.
  const std::vector<uint8_t> v2 = Version23File(2, Config(), {}, {Sample(1), Sample(2)});
  std::vector<uint8_t> v4 = v2, v2changed = v2, tooShortV3(200, 0), counted = v2;
  v4[2] = 4;
  // Byte 1000 lies in the name area, so the stored check word no longer matches the contents.
  v2changed[1000] ^= 1;
  tooShortV3[2] = 3;  // a version-3 tag on less than a header
  PutLe32(&counted[32], 3);  // one record more than the file holds
  // The new count is sealed in, so the checksum fits and only the size is wrong: three records
  // need 1952 + 96 = 2048 bytes, and the file has 2016.
  SealCrc(counted);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    DmgReadStatus want;
  } cases[] = {
      {"144 bytes", std::vector<uint8_t>(v2.begin(), v2.begin() + 144), DmgReadStatus::Corrupt},
      {"version 4", v4, DmgReadStatus::Corrupt},
      {"v2 byte changed", v2changed, DmgReadStatus::Corrupt},
      {"short v3", tooShortV3, DmgReadStatus::Corrupt},
      {"count beyond the file", counted, DmgReadStatus::Corrupt},
      {"v2", v2, DmgReadStatus::Accepted},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.file), c.want) << c.what;
}

TEST_F(CaptureRead, KvnSumCoversEveryByte) {
  const std::vector<uint8_t> good = KvnFile(plain_, 0, {Sample(1), Sample(2)});
  ASSERT_EQ(Read(good), DmgReadStatus::Accepted);
  // The offsets take in both halves of the check word, an unused header byte, a sample byte and
  // the last byte of the file. Flipping 0x10 moves the sum by 16 or 4096, which end-around carry
  // cannot fold back to 0xFFFF. This layout answers Incompatible where the CRC layouts answer
  // Corrupt.
  for (std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{20}, std::size_t{130}, good.size() - 1}) {
    std::vector<uint8_t> f = good;
    f[at] ^= 0x10;
    EXPECT_EQ(Read(f), DmgReadStatus::Incompatible) << "byte " << at;
  }
}

TEST_F(CaptureRead, OddLengthSumTakesTheLastByteAsLow) {
  std::vector<uint8_t> f = KvnFile(plain_, 0, {Sample(1)});
  // The file grows from 160 to 161 bytes, so the last byte sits at even offset 160 and counts as a
  // word with a zero high half. The record count stays 1, so the extra byte must not become a
  // sample.
  f.push_back(0x01);  // one byte more: balanced by the check word
  SealSum(f);
  EXPECT_EQ(Read(f), DmgReadStatus::Accepted);
  EXPECT_EQ(cap_.Samples.size(), 1u);
}

TEST_F(CaptureRead, KvnChannelsNamesAndTimeBase) {
  // A KVN file stores signal positions and no names, so the texts checked below must come from the
  // program's own tables. Position 30 stands for a value with no signal behind it and has to end
  // up as signal 0.
  const uint8_t pos[4] = {1, 30, 24, 25};
  ASSERT_EQ(Read(KvnFile(pos, 9, {Sample(1, 2, 3, 4)})), DmgReadStatus::Accepted);
  EXPECT_EQ(cap_.Layout, DmgLayout::Kvn);
  EXPECT_EQ(cap_.ModelCode, 1);
  EXPECT_EQ(cap_.Config.Channel[1].SignalIndex, 0);
  EXPECT_EQ(Field(cap_.Names.Name[1][0], 50), u"Segnale Null");
  EXPECT_EQ(Field(cap_.Names.Unit[1][0], 10), u"---");
  EXPECT_EQ(Field(cap_.Names.Name[0][1], 50), u"Speed ref.");
  EXPECT_EQ(Field(cap_.Names.Name[2][2], 50), u"I2t moteur");
  EXPECT_EQ(Field(cap_.Names.Unit[2][0], 10), u"\u00b0");
  EXPECT_EQ(Field(cap_.Names.Unit[2][1], 10), u"---");
  EXPECT_EQ(cap_.Names.LanguageCount, 4);
  EXPECT_EQ(cap_.Config.Channel[0].Colour, 0x00112233u);
  EXPECT_EQ(cap_.Config.TriggerMax, 500);
  EXPECT_EQ(cap_.Config.DisplayedBuffer, 2000);
  EXPECT_EQ(cap_.Config.RightAxisChannel, 1);
  // Time index 9 selects the 10 ms entry, and the period is held in seconds.
  EXPECT_DOUBLE_EQ(double{cap_.TimeBase.Period}, 0.010);
  EXPECT_EQ(Field(cap_.TimeBase.Value, 10), u"10");
  EXPECT_EQ(Field(cap_.TimeBase.Unit, 6), u"ms");
}

// The period comes from the same table entry as the texts shown.
TEST_F(CaptureRead, OldLayoutTimeBaseFollowsTheTableEntry) {
  struct Case {
    uint8_t index;
    double period;
    const char16_t* value;
  } cases[] = {{0, 0.001, u"1"}, {9, 0.010, u"10"}, {10, 0.020, u"20"}, {27, 1.5, u"1.5"}};
  for (const Case& c : cases) {
    ASSERT_EQ(Read(KvnFile(plain_, c.index, {Sample(1)})), DmgReadStatus::Accepted);
    EXPECT_DOUBLE_EQ(double{cap_.TimeBase.Period}, c.period) << int(c.index);
    EXPECT_EQ(Field(cap_.TimeBase.Value, 10), c.value);
  }
  // An index the table does not have is put back to a valid one.
  ASSERT_EQ(Read(KvnFile(plain_, 40, {Sample(1)})), DmgReadStatus::Accepted);
  // Which valid index is chosen is left open; the test only needs one of the 28 entries this
  // layout can use, with a positive period.
  EXPECT_LT(cap_.Config.SampleTimeIndex, 28);
  EXPECT_GT(double{cap_.TimeBase.Period}, 0);
}

TEST_F(CaptureRead, KvnKeepsConfigurationBytesItDoesNotCarry) {
  // These two marks are set before the read. They survive only if the reader fills the existing
  // configuration field by field instead of clearing it or replacing it as a whole.
  cap_.Config.Channel[2].Unused19 = 0x5A;
  cap_.Config.Unused97[1] = 0x6B;
  ASSERT_EQ(Read(KvnFile(plain_, 0, {Sample(1)})), DmgReadStatus::Accepted);
  EXPECT_EQ(cap_.Config.Channel[2].Unused19, 0x5A);
  EXPECT_EQ(cap_.Config.Unused97[1], 0x6B);
}

// The model-tag layout is the VC1 program's: on every line the newest
// version the viewer opens is the VC1 data version's, the file and not the
// line in use setting the limit.
TEST_F(CaptureRead, ModelTagLimitIsTheVc1DataVersionOnEveryLine) {
  const OscChannelConfig c = Config(9);
  for (uint8_t t = 0; t < kDeviceTypeCount; ++t) {
    SCOPED_TRACE(testing::Message() << "device type " << int(t));
    // The line in use is switched through the global settings on each pass, while the files and
    // the expected answers stay the same.
    Settings.DeviceType = t;
    EXPECT_EQ(Read(ModelTagFile(3, "BRASKY", kVc1DataVersionMajor + 1, c, {Sample(1)})), DmgReadStatus::Newer);
    EXPECT_EQ(Read(ModelTagFile(2, "KELVO", kVc1DataVersionMajor, c, {Sample(1)})), DmgReadStatus::Accepted);
  }
}

TEST_F(CaptureRead, ModelTagVersionsAndSignalIds) {
  OscChannelConfig c = Config(9);
  const OscSignalDescriptor* cat = OscCatalogue(2);
  // This layout stores signal ids, not positions. The reader has to look the id up in the
  // catalogue and turn it into index 3; the unknown id in the next channel falls back to index 0.
  c.Channel[0].SignalId = cat[3].Id;
  c.Channel[1].SignalId = 0xFFFF;  // no such signal
  ASSERT_EQ(Read(ModelTagFile(3, "BRASKY", 4, c, {Sample(1)})), DmgReadStatus::Newer);
  ASSERT_EQ(Read(ModelTagFile(3, "BRASKY", 3, c, {Sample(1)})), DmgReadStatus::Accepted);
  EXPECT_EQ(cap_.Layout, DmgLayout::ModelTag);
  EXPECT_EQ(cap_.ModelCode, 3);
  EXPECT_EQ(cap_.Config.Channel[0].SignalIndex, 3);
  EXPECT_EQ(cap_.Config.Channel[1].SignalIndex, 0);
  // The field has 50 units and the last one is kept for the terminator, so a catalogue name is
  // compared over its first 49 characters.
  EXPECT_EQ(Field(cap_.Names.Name[0][0], 50), WideToUtf16(cat[3].Name[0]).substr(0, 49));
  EXPECT_EQ(Field(cap_.Names.Name[1][1], 50), WideToUtf16(cat[0].Name[1]).substr(0, 49));
  EXPECT_DOUBLE_EQ(double{cap_.TimeBase.Period}, 0.010);
  // Version 0 is accepted too: only versions above the limit are turned away.
  EXPECT_EQ(Read(ModelTagFile(2, "KELVO", 0, c, {Sample(1)})), DmgReadStatus::Accepted);
  EXPECT_EQ(cap_.ModelCode, 2);
}

TEST_F(CaptureRead, Version1NamesUnitsAndTexts) {
  // The builder copies at most 50 bytes of this text, which fills the stored field with no
  // terminator. The reader must stop at the end of the field and keep 49 characters.
  const std::string sixty(60, 'n');
  ASSERT_EQ(Read(Version1File(2, {"Velocit\xe0", "Speed", "Vitesse", sixty, sixty, sixty}, {Sample(7)})),
            DmgReadStatus::Accepted);
  EXPECT_EQ(cap_.Layout, DmgLayout::Version1);
  // The file says two languages, yet the record gets 0. That number only decides which stored
  // names are used: "Vitesse" sits in the third slot and is replaced by dashes.
  EXPECT_EQ(cap_.Names.LanguageCount, 0);
  EXPECT_EQ(Field(cap_.Names.Name[0][0], 50), u"Velocit\u00e0");
  EXPECT_EQ(Field(cap_.Names.Name[0][1], 50), u"Speed");
  EXPECT_EQ(Field(cap_.Names.Name[0][2], 50), u"-----");
  EXPECT_EQ(Field(cap_.Names.Name[0][3], 50), u"-----");
  EXPECT_EQ(Field(cap_.Names.Name[1][0], 50), std::u16string(49, u'n'));
  EXPECT_EQ(Field(cap_.Names.Unit[0][0], 10), u"rpm");
  EXPECT_EQ(Field(cap_.Names.Unit[0][1], 10), u"mm/s");
  EXPECT_DOUBLE_EQ(double{cap_.TimeBase.Period}, 0.002);
  EXPECT_EQ(Field(cap_.TimeBase.Unit, 6), u"ms");
  EXPECT_EQ(cap_.ModelCode, 6);
  ASSERT_EQ(cap_.Samples.size(), 1u);
  EXPECT_EQ(cap_.Samples[0].Value[0], 7);
}

// Four languages stored would reach into the next channel's names: only
// three exist per channel.
TEST_F(CaptureRead, Version1ChineseNameIsNeverAnotherChannelsName) {
  // With three slots of 50 bytes per channel, a fourth name of channel 0 would start at 149 + 150
  // = 299, which is where "d" of channel 1 is stored.
  ASSERT_EQ(Read(Version1File(4, {"a", "b", "c", "d", "e", "f"}, {})), DmgReadStatus::Accepted);
  EXPECT_EQ(Field(cap_.Names.Name[0][2], 50), u"c");
  EXPECT_EQ(Field(cap_.Names.Name[0][3], 50), u"-----");
}

TEST_F(CaptureRead, AbsurdPeriodIsRefused) {
  // The builder seals each file after writing the period, so the refusal comes from the value and
  // not from the checksum. NaN needs care here because every ordered comparison with it is false.
  for (double p : {0.0, -1.0, std::nan("")}) EXPECT_EQ(Read(Version1File(2, {}, {}, p)), DmgReadStatus::Corrupt) << p;
}

TEST_F(CaptureRead, Version2KeepsTheFftConfigurationAndVersion3ReplacesIt) {
  OscFftConfig previous, filed;
  OscDefaultFftConfig(&previous);
  // Channels 4 and 2 both differ from the default of 1, so a kept value, a value from the file and
  // a reset to defaults can be told apart.
  previous.Trace[0].RealChannel = 4;
  filed = previous;
  filed.Trace[0].RealChannel = 2;
  filed.Trace[1].Colour = 0x123456;
  cap_.Fft = previous;
  // Version 2 has to be read first: once version 3 has overwritten the FFT record, nothing would
  // show whether version 2 left it alone.
  ASSERT_EQ(Read(Version23File(2, Config(), filed, {})), DmgReadStatus::Accepted);
  EXPECT_EQ(cap_.Fft.Trace[0].RealChannel, 4u);
  ASSERT_EQ(Read(Version23File(3, Config(), filed, {})), DmgReadStatus::Accepted);
  EXPECT_EQ(cap_.Fft.Trace[0].RealChannel, 2u);
  EXPECT_EQ(cap_.Fft.Trace[1].Colour, 0x123456u);
}

TEST_F(CaptureRead, IndicesFromTheFileAreChecked) {
  OscChannelConfig c = Config();
  c.LeftAxisChannel = 9;
  c.TriggerChannel = 200;
  c.SampleTimeIndex = 500;
  OscFftConfig f;
  OscDefaultFftConfig(&f);
  f.Trace[1].ImagChannel = 77;
  ASSERT_EQ(Read(Version23File(3, c, f, {})), DmgReadStatus::Accepted);
  // Only the range is required, not a particular replacement. Channel indices run from 0 to 3, the
  // time index stays below 38 in this layout, and an FFT channel may go up to 4.
  EXPECT_LE(cap_.Config.LeftAxisChannel, 3);
  EXPECT_LE(cap_.Config.TriggerChannel, 3);
  EXPECT_LT(cap_.Config.SampleTimeIndex, 38);
  EXPECT_LE(cap_.Fft.Trace[1].ImagChannel, 4u);
}

TEST_F(CaptureRead, TextFieldsAlwaysEndInsideThemselves) {
  std::vector<uint8_t> f = Version23File(3, Config(), {}, {});
  // Fills all names and units with text that has no terminator. The period at 1912 to 1919 is left
  // alone, since letters there would replace the number under test elsewhere; the second loop goes
  // on with the time-base texts.
  for (std::size_t i = 150; i < 1910; i += 2) PutLe16(&f[i], u'z');
  for (std::size_t i = 1920; i < 1952; i += 2) PutLe16(&f[i], u'z');
  SealCrc(f);
  ASSERT_EQ(Read(f), DmgReadStatus::Accepted);
  // Each text is one unit shorter than its field: 49 of 50, 9 of 10 and 5 of 6.
  EXPECT_EQ(Field(cap_.Names.Name[3][3], 50).size(), 49u);
  EXPECT_EQ(Field(cap_.Names.Unit[3][1], 10).size(), 9u);
  EXPECT_EQ(Field(cap_.TimeBase.Unit, 6).size(), 5u);
}

TEST_F(CaptureRead, MoreRecordsThanTheChartHoldsAreCut) {
  std::vector<OscSample> s(kDmgMaxRecords + 5, Sample(1));
  s.back() = Sample(99);
  ASSERT_EQ(Read(Version23File(3, Config(), {}, s)), DmgReadStatus::Accepted);
  EXPECT_EQ(cap_.Samples.size(), kDmgMaxRecords);
  // The count from the file is kept beside the cut list, so the difference still shows that
  // records were dropped.
  EXPECT_EQ(cap_.Announced, kDmgMaxRecords + 5);
}

TEST_F(CaptureRead, NonFiniteSamplesAreKept) {
  // Unlike the period, sample values are not judged: NaN and infinity pass through unchanged.
  ASSERT_EQ(Read(Version23File(3, Config(), {}, {Sample(std::nan(""), HUGE_VAL)})), DmgReadStatus::Accepted);
  EXPECT_TRUE(std::isnan(cap_.Samples[0].Value[0]));
  EXPECT_TRUE(std::isinf(cap_.Samples[0].Value[1]));
}

TEST(DmgLayoutRecognition, TagsBeforeVersions) {
  std::vector<uint8_t> f(200, 0);
  // The tag includes the model byte at offset 2, followed by the letters from offset 3. That byte
  // alone could also be a version number, so the letters have to be looked at first.
  std::memcpy(&f[2], "\x01KVN", 4);
  EXPECT_EQ(DmgRecogniseLayout(f.data(), f.size()), DmgLayout::Kvn);
  f[5] = 'X';  // "KVNX" is no tag, and byte 3 is not 0
  EXPECT_EQ(DmgRecogniseLayout(f.data(), f.size()), DmgLayout::Unknown);
  std::fill(f.begin(), f.end(), 0);
  // The literal is split because B is a hexadecimal digit and would otherwise be read as part of
  // the \x03 escape.
  std::memcpy(&f[2],
              "\x03"
              "BRASKY",
              7);
  EXPECT_EQ(DmgRecogniseLayout(f.data(), f.size()), DmgLayout::ModelTag);
  f[2] = 2;  // "\x02BRASKY" is no tag: a version-2 byte with 'B' at byte 3
  EXPECT_EQ(DmgRecogniseLayout(f.data(), f.size()), DmgLayout::Unknown);
}

}  // namespace
