// The cam file: what is written, what reads back, and every refused form.
#include <cstring>

#include "cam/CamFile.h"
#include "core/FileRecords.h"
#include "core/Messaggi.h"
#include "tests/cam/CamFixture.h"

namespace {

// Writes cam data to disk, loads it back and checks which files the loader refuses and with what
// message. Sample gives a valid cam set of 95 points. The damage cases start from the bytes of a
// good file, change one thing and call FixXor where the check byte should not be the reason for
// the refusal. The tests rely on the layout: check byte, 18 bytes of identity, the kind at 19,
// zeros up to 25 and the cam data from 26.
CamData Sample() {
  CamData d{};
  const uint16_t counts[8] = {24, 14, 7, 10, 20, 20, 0, 0};
  std::memcpy(d.PointCounts, counts, sizeof counts);
  for (unsigned i = 0; i < kCamPoolPoints; ++i) d.PointPool[i] = static_cast<uint16_t>(i * 61);
  return d;
}

void FixXor(std::vector<uint8_t>& f) {
  f[0] = 0;
  // Byte 0 is zeroed first, or its old value would enter the new check. With the XOR of the other
  // bytes in it, the whole file XORs to 0.
  f[0] = XorBytes(f.data(), f.size());
}

TEST_F(CamTest, AWrittenFileReadsBackToTheSameCamData) {
  const UnicodeString path = Path(L"sub/one.cam");  // the folder is made by the writer
  const CamData d = Sample();
  ASSERT_TRUE(WriteCamFile(path, d));
  const std::vector<uint8_t> f = Read(path);
  ASSERT_EQ(f.size(), 2090u);
  EXPECT_EQ(XorBytes(f.data(), f.size()), 0);
  EXPECT_EQ(f[19], 4);
  EXPECT_EQ(std::memcmp(f.data() + 1, _VC2.CurrentIdentity, 18), 0);
  for (unsigned i = 20; i < 26; ++i) EXPECT_EQ(f[i], 0) << i;

  // The filling is not zero, so bytes the loader fails to write would show in the comparison.
  std::vector<uint8_t> buffer(kCamFileBytes, 0xAA);
  ASSERT_TRUE(LoadCamFile(path, buffer.data()));
  EXPECT_EQ(std::memcmp(buffer.data() + 26, &d, sizeof d), 0);
  EXPECT_TRUE(CoreMessages().empty());
}

TEST_F(CamTest, ADamagedOrForeignFileIsRefusedWithTheCorruptMessageAndAClearedBuffer) {
  const UnicodeString path = Path(L"bad.cam");
  ASSERT_TRUE(WriteCamFile(path, Sample()));
  const std::vector<uint8_t> good = Read(path);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  std::vector<Case> cases;
  {
    // The check byte is left as it was, so this one flipped bit has to be caught by the XOR.
    auto f = good;
    f[1000] ^= 0x10;
    cases.push_back({"one byte changed", f});
  }
  {
    auto f = good;
    f.pop_back();
    FixXor(f);
    cases.push_back({"2089 bytes with a matching check", f});
  }
  {
    auto f = good;
    // A zero byte leaves the XOR at 0, so only the length is wrong here.
    f.push_back(0);
    cases.push_back({"2091 bytes", f});
  }
  {
    auto f = good;
    f[19] = FILE_KIND_VC2_DRIVE;
    FixXor(f);
    cases.push_back({"kind of a drive file", f});
  }
  {
    auto f = good;
    // The count is stored low byte first, 0x044C = 1100, and the eight counts then add up to 1181
    // against a pool of 1024.
    f[26 + 2] = 0x4C;  // cam 2: 1100 points with cam 1's 24
    f[26 + 3] = 0x04;
    FixXor(f);
    cases.push_back({"counts beyond the pool", f});
  }
  for (const Case& c : cases) {
    Write(path, c.file);
    CoreMessages().clear();
    std::vector<uint8_t> buffer(kCamFileBytes, 0xAA);
    EXPECT_FALSE(LoadCamFile(path, buffer.data())) << c.what;
    ASSERT_EQ(CoreMessages().size(), 1u) << c.what;
    EXPECT_EQ(CoreMessages()[0].Text, L"Dati Corrotti oppure File non valido !");
    EXPECT_EQ(CoreMessages()[0].Caption, L"Attenzione");
    // The mask picks the icon bits out of the message box flags; the buttons are not compared.
    EXPECT_EQ(CoreMessages()[0].Flags & 0xF0, kMbIconWarning);
    for (uint8_t b : buffer) ASSERT_EQ(b, 0) << c.what;
  }
}

TEST_F(CamTest, NoPathOrNoFileIsRefusedWithoutAMessage) {
  uint8_t buffer[kCamFileBytes] = {};
  EXPECT_FALSE(LoadCamFile(L"", buffer));
  EXPECT_FALSE(LoadCamFile(Path(L"missing.cam"), buffer));
  EXPECT_TRUE(CoreMessages().empty());
}

TEST_F(CamTest, AFileOfAnotherDriveModelLoadsAfterAWarning) {
  const UnicodeString path = Path(L"other.cam");
  const CamData d = Sample();
  ASSERT_TRUE(WriteCamFile(path, d));
  // The file carries the identity of model 0 set by the fixture, so after this call it no longer
  // matches the current drive.
  Vc2SetModelIdentity(1);
  std::vector<uint8_t> buffer(kCamFileBytes);
  ASSERT_TRUE(LoadCamFile(path, buffer.data()));
  EXPECT_EQ(std::memcmp(buffer.data() + 26, &d, sizeof d), 0);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Caption, L"Attenzione");
  EXPECT_NE(CoreMessages()[0].Text, L"Dati Corrotti oppure File non valido !");
}

TEST_F(CamTest, TheCorruptMessageFollowsTheLanguage) {
  Settings.UiLanguage = 1;
  const UnicodeString path = Path(L"short.cam");
  // Ten bytes are too short for any cam file, which is enough to bring up the corrupt message.
  Write(path, std::vector<uint8_t>(10, 0));
  uint8_t buffer[kCamFileBytes];
  EXPECT_FALSE(LoadCamFile(path, buffer));
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Text, L"Corrupted Data or Invalid File !");
  EXPECT_EQ(CoreMessages()[0].Caption, L"Attention");
}

}  // namespace
