// The version-3 capture writer against a hand-built file, the .txt export
// and the .scf file with its checks.
#include <gtest/gtest.h>

#include <cmath>

#include "scope/core/OscCapture.h"
#include "tests/scope/files/CaptureFileFixture.h"

using namespace capturetest;
using namespace scopetest;

namespace {

// Checks the three writers of the program: the version-3 capture file, the .txt export and the
// .scf settings file. CaptureWrite holds a small catalogue and a five-record ring; Input points a
// save request at them, and the bytes from BuildDmgFile are compared with a file laid out by hand
// and then read back with ReadDmgBytes. The .txt tests split the exported text into lines, and the
// .scf tests build a file, damage or reseal it and look at the answer of CheckScfBytes. Wrapped
// rings and texts longer than their fields run through the capture tests.
const std::wstring k60(60, L'x');
const std::wstring k49(49, L'x');

OscSignalDescriptor Signal(uint16_t id, const wchar_t* name, const wchar_t* unit, const wchar_t* unit2) {
  // The same name goes into all four languages, so a test can expect one text in each language
  // column.
  return OscSignalDescriptor{id, 0, {name, name, name, name}, unit, unit2, 1, 1, 0.0f, 0, 100, -100, 0};
}

class CaptureWrite : public ScopeTest {
 protected:
  // The signals are chosen for the edges: a plain one, one whose 60-character name and six-letter
  // unit must be cut, and one with letters outside ASCII.
  OscSignalDescriptor cat_[3] = {Signal(1, L"Speed", L"rpm", L"mm/s"), Signal(2, k60.c_str(), L"Counts", L""),
                                 Signal(3, L"Velocità", L"°", L"°C")};
  // Values spell out slot and channel, so 32 is slot 3, channel 2. Slot 2 holds -1 and lies
  // outside the span that Input saves; seeing it in a file means the ring was walked wrongly.
  OscSample ring_[5] = {Sample(0, 1, 2, 3), Sample(10, 11, 12, 13), Sample(-1), Sample(30, 31, 32, 33),
                        Sample(40, 41, 42, 43)};
  const OscTimeBaseEntry entry_{5, u"500", u"us"};

  // The result points into the fixture's catalogue, ring and time-base entry, so it must not
  // outlive the test that asked for it.
  DmgSaveInput Input() {
    DmgSaveInput in;
    in.Config = Config(4);
    const uint16_t index[4] = {0, 1, 2, 7};  // 7 lies outside the catalogue
    for (int c = 0; c < 4; ++c) in.Config.Channel[c].SignalIndex = index[c];
    OscDefaultFftConfig(&in.Fft);
    in.ModelCode = 4;
    in.UnitVariant = 1;
    in.Catalogue = cat_;
    in.CatalogueCount = 3;
    in.Period = 0.0005;
    in.TimeBase = &entry_;
    in.Ring = ring_;
    in.Capacity = 5;
    in.Start = 3;  // wrapped: 3, 4, then 0, 1
    in.Count = 4;
    return in;
  }
};

TEST_F(CaptureWrite, WrappedRingMatchesAHandBuiltFile) {
  const DmgSaveInput in = Input();
  std::vector<uint8_t> want(2016, 0);
  want[2] = 3;
  want[4] = 4;
  PutLe32(&want[32], 4);
  std::memcpy(&want[36], &in.Config, 112);
  // Byte 140 is offset 104 of the configuration that starts at 36. The writer does not copy its
  // unit bits as they are but sets them from UnitVariant: bits 3 and 4 are cleared, then bit 3 is
  // set for variant 1.
  want[140] = static_cast<uint8_t>((want[140] & ~0x18) | 0x08);  // alternate units
  want[148] = 4;
  // Only three channels get names. The fourth has signal index 7, beyond the three catalogue
  // entries, and its names and units stay zero.
  for (int l = 0; l < 4; ++l) {
    PutU16Text(want, 150 + 100 * l, u"Speed");
    PutU16Text(want, 150 + 400 + 100 * l, std::u16string(49, u'x'));
    PutU16Text(want, 150 + 800 + 100 * l, u"Velocit\u00e0");
  }
  PutU16Text(want, 1750, u"rpm");
  PutU16Text(want, 1770, u"mm/s");
  // Units take 20 bytes each, two per channel, so channel 1 starts at 1750 + 40 = 1790. "Counts"
  // is cut to five characters although the field could hold more, and its empty second unit leaves
  // 1810 at zero.
  PutU16Text(want, 1790, u"Count");
  PutU16Text(want, 1830, u"\u00b0");
  PutU16Text(want, 1850, u"\u00b0C");
  const double period = 0.0005;
  std::memcpy(&want[1912], &period, 8);
  PutU16Text(want, 1920, u"500");
  PutU16Text(want, 1940, u"us");
  std::memcpy(&want[1952], &in.Fft, 64);
  // Four records from slot 3 in a ring of five are slots 3, 4, 0 and 1, written oldest first.
  PutSamples(want, {ring_[3], ring_[4], ring_[0], ring_[1]});
  SealCrc(want);

  const std::vector<uint8_t> got = BuildDmgFile(in);
  ASSERT_EQ(got.size(), want.size());
  // The check word is compared last, so a difference in the contents is reported at its own offset
  // and not merely as a wrong checksum.
  for (std::size_t i = 2; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << "byte " << i;
  EXPECT_EQ(Le16(got, 0), Le16(want, 0));
}

TEST_F(CaptureWrite, NamesKeep49CharactersAndUnitsFive) {
  const std::vector<uint8_t> f = BuildDmgFile(Input());
  // Character 49 of the name is at 550 + 96 = 646, and the terminator follows at 648.
  EXPECT_EQ(Le16(f, 150 + 400 + 2 * 48), u'x');
  EXPECT_EQ(Le16(f, 150 + 400 + 2 * 49), 0);  // the 50th unit is the end
  EXPECT_EQ(Le16(f, 1790 + 2 * 4), u't');
  EXPECT_EQ(Le16(f, 1790 + 2 * 5), 0);
}

TEST_F(CaptureWrite, EmptyRingWritesAHeaderOnly) {
  DmgSaveInput in = Input();
  // Start still points at slot 3, but with a count of 0 no record may be written. The checksum
  // then covers the 2014 header bytes after the check word.
  in.Count = 0;
  const std::vector<uint8_t> f = BuildDmgFile(in);
  ASSERT_EQ(f.size(), 2016u);
  EXPECT_EQ(Le32(f, 32), 0u);
  EXPECT_EQ(Le16(f, 0), RefCrc(f.data() + 2, 2014));
}

TEST_F(CaptureWrite, WrittenFileReadsBackAsItWasSaved) {
  const DmgSaveInput in = Input();
  const std::vector<uint8_t> f = BuildDmgFile(in);
  DmgCapture cap;
  ASSERT_EQ(ReadDmgBytes(f.data(), f.size(), cap), DmgReadStatus::Accepted);
  EXPECT_EQ(cap.Layout, DmgLayout::Version3);
  EXPECT_EQ(cap.ModelCode, 4);
  ASSERT_EQ(cap.Samples.size(), 4u);
  // The first record comes from slot 3 and the last from slot 1, so these two values prove that
  // the order survives the round trip.
  EXPECT_EQ(cap.Samples[0].Value[2], 32);
  EXPECT_EQ(cap.Samples[3].Value[3], 13);
  EXPECT_EQ(Field(cap.Names.Name[2][1], 50), u"Velocit\u00e0");
  // Exact equality is right here, since the period is stored as its eight bytes and never passes
  // through text.
  EXPECT_EQ(double{cap.TimeBase.Period}, 0.0005);
  EXPECT_EQ(Field(cap.TimeBase.Unit, 6), u"us");
  EXPECT_EQ(cap.Config.TriggerFlags & 0x18, 0x08);
}

// ---------------------------------------------------------------- .txt

CaptureTextInput TextInput(const std::vector<OscSample>& s) {
  CaptureTextInput in;
  const wchar_t* names[4] = {L"Speed ref.", L"Temp", L"I2t motor", L"\u901f\u5ea6"};
  const wchar_t* units[4] = {L"rpm", L"", L"\u00b0", L"A"};
  for (int c = 0; c < 4; ++c) in.Name[c] = names[c], in.Unit[c] = units[c];
  in.Period = 0.0001;
  // Only a pointer to the samples is kept, so the vector must live until the text has been built.
  // A temporary in the same full expression is long enough.
  in.Ring = s.data();
  in.Capacity = static_cast<int32_t>(s.size());
  in.Count = static_cast<int32_t>(s.size());
  return in;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  // Only complete CR LF pairs end a line. Anything left after the last pair keeps the position
  // short of the text's size, and the check below fails.
  for (std::size_t e; (e = text.find("\r\n", at)) != std::string::npos; at = e + 2)
    out.push_back(text.substr(at, e - at));
  EXPECT_EQ(at, text.size()) << "every line ends with CR LF";
  return out;
}

TEST_F(CaptureWrite, TextHeaderNamesEachColumnWithItsUnit) {
  const std::string t = BuildCaptureText(TextInput({Sample(1.5, -2, 0.25, 3)}));
  const std::vector<std::string> l = Lines(t);
  ASSERT_EQ(l.size(), 2u);
  // Code page 1252: the degree sign is one byte, Chinese is not in it.
  EXPECT_EQ(l[0], "\"Time [s]\",\"Speed ref. [rpm]\",\"Temp [-]\",\"I2t motor [\xb0]\",\"?? [A]\"");
  EXPECT_EQ(l[1], "0.0000000000,1.5000000000,-2.0000000000,0.2500000000,3.0000000000");
}

TEST_F(CaptureWrite, TextTimeIsARunningSumOfThePeriod) {
  std::vector<OscSample> s(12, Sample(0));
  const std::vector<std::string> l = Lines(BuildCaptureText(TextInput(s)));
  ASSERT_EQ(l.size(), 13u);
  double sum = 0;
  for (int i = 0; i < 9; ++i) sum += 0.0001;
  char want[64];
  std::snprintf(want, sizeof want, "%0.10f,", sum);
  EXPECT_EQ(l[10].substr(0, l[10].find(',') + 1), want);
  EXPECT_EQ(l[10].substr(0, 13), "0.0009000000,");
}

TEST_F(CaptureWrite, TextWalksAWrappedRingOldestFirst) {
  CaptureTextInput in = TextInput({});
  // The temporary vector behind TextInput is already gone, so the ring pointer has to be replaced
  // before the text is built.
  in.Ring = ring_;
  in.Capacity = 5;
  in.Start = 4;
  in.Count = 2;
  const std::vector<std::string> l = Lines(BuildCaptureText(in));
  ASSERT_EQ(l.size(), 3u);
  // The time takes 12 characters and a comma, so the first channel starts at 13. Slot 4 gives 40,
  // then the walk wraps to slot 0.
  EXPECT_EQ(l[1].substr(13, 13), "40.0000000000");
  EXPECT_EQ(l[2].substr(13, 12), "0.0000000000");
}

TEST(Cp1252, RoundTripsWesternTextAndMarksTheRest) {
  const std::wstring s = L"Entr\u00e9e \u20ac \u2013 \u00b0";
  const std::string b = WideToCp1252(s);
  // The expected text is split after \xe9 because the letter e that follows would be taken as
  // another hexadecimal digit.
  EXPECT_EQ(b,
            "Entr\xe9"
            "e \x80 \x96 \xb0");
  EXPECT_EQ(Cp1252ToWide(reinterpret_cast<const uint8_t*>(b.data()), b.size()), s);
  EXPECT_EQ(WideToCp1252(L"\u4e2d", 300), "?");
  // The second argument caps the number of bytes: 400 letters come out as 300.
  EXPECT_EQ(WideToCp1252(std::wstring(400, L'a'), 300).size(), 300u);
}

// ---------------------------------------------------------------- .scf

class ScfFile : public ScopeTest {
 protected:
  std::vector<uint8_t> File(uint8_t code) {
    OscChannelConfig c = Config(5);
    OscFftConfig f;
    OscDefaultFftConfig(&f);
    const auto a = BuildScfFile(c, f, code);
    // Copied into a vector so that tests can shorten, lengthen or change the file.
    return std::vector<uint8_t>(a.begin(), a.end());
  }
  // Gives the answer alone and drops the decoded records; tests that need those call CheckScfBytes
  // themselves.
  ScfCheck Check(const std::vector<uint8_t>& f, uint8_t current) {
    OscChannelConfig c{};
    OscFftConfig fft{};
    uint8_t code = 0;
    return CheckScfBytes(f.data(), f.size(), current, c, fft, code);
  }
};

TEST_F(ScfFile, LayoutAndCrc) {
  const std::vector<uint8_t> f = File(6);
  ASSERT_EQ(f.size(), 208u);
  EXPECT_EQ(f[2], 1);
  EXPECT_EQ(f[3], 0);
  EXPECT_EQ(f[4], 6);
  // The file is 32 header bytes, 112 of channel configuration and 64 of FFT configuration, 208 in
  // all. The time index is the last word of the configuration, at 32 + 110 = 142.
  EXPECT_EQ(Le16(f, 32 + 110), 5);
  EXPECT_EQ(Le32(f, 144 + 16), 1u);  // FFT trace 0 real part: CH1
  EXPECT_EQ(Le16(f, 0), RefCrc(f.data() + 2, 206));
  OscChannelConfig c{};
  OscFftConfig fft{};
  uint8_t code = 0;
  EXPECT_EQ(CheckScfBytes(f.data(), f.size(), 6, c, fft, code), ScfCheck::Apply);
  EXPECT_EQ(c.SampleTimeIndex, 5);
  EXPECT_EQ(fft.Trace[1].ImagChannel, 4u);
}

TEST_F(ScfFile, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good = File(4);
  std::vector<uint8_t> shortFile(good.begin(), good.end() - 1), longFile = good;
  longFile.push_back(0);
  // The size must be exactly 208 bytes, so one byte less and one byte more are both refused.
  EXPECT_EQ(Check(shortFile, 4), ScfCheck::Corrupt);
  EXPECT_EQ(Check(longFile, 4), ScfCheck::Corrupt);
  // Another version or a byte 3 other than 0, with a checksum that fits.
  for (const auto& [at, value] : {std::pair{2u, 2}, std::pair{3u, 1}}) {
    std::vector<uint8_t> f = good;
    f[at] = static_cast<uint8_t>(value);
    // Resealing makes the checksum fit, which leaves the changed byte as the only ground for
    // refusal.
    SealCrc(f);
    EXPECT_EQ(Check(f, 4), ScfCheck::Corrupt) << "byte " << at;
  }
  // Here nothing is resealed. The offsets touch the version, the model code, both configurations
  // and the last byte. Corrupt for byte 4 shows that the checksum decides before the model code
  // does.
  for (std::size_t at : {2u, 4u, 40u, 150u, 207u}) {
    std::vector<uint8_t> f = good;
    f[at] ^= 0x20;
    EXPECT_EQ(Check(f, 4), ScfCheck::Corrupt) << "byte " << at;
  }
}

TEST_F(ScfFile, ModelCodesDecideTheQuestion) {
  struct Case {
    uint8_t file, current;
    ScfCheck want;
  } cases[] = {{6, 4, ScfCheck::AskOtherModel},
               {6, 6, ScfCheck::Apply},
               {9, 4, ScfCheck::Incompatible},
               {4, 9, ScfCheck::AskOtherModel},
               {1, 4, ScfCheck::Incompatible}};
  // The files are intact, so the codes alone decide. The relation is not symmetric: a file of code
  // 9 is refused on 4, while a file of code 4 on 9 only asks.
  for (const Case& c : cases)
    EXPECT_EQ(Check(File(c.file), c.current), c.want) << int(c.file) << " on " << int(c.current);
  EXPECT_EQ(ScfModelName(6), L"TOR");
  EXPECT_EQ(ScfModelName(4), L"TOR060");
  EXPECT_EQ(ScfModelName(7), L"GAV");
  EXPECT_EQ(ScfModelName(9), L"TOR060");
}

}  // namespace
