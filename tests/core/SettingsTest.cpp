/*
 * Checks how LoadSettings creates, verifies and repairs the settings file and the file of AFE
 * names, and how SaveSettings and SaveAfeListNames write them. Both files hold one check byte
 * followed by a fixed-size record, and the check byte is the XOR of the record, so an intact file
 * XORs to zero. A file of another size or with another XOR is replaced by defaults, while a valid
 * settings file keeps its values apart from factor fields that are out of range. LoadSettings has
 * to run before SaveSettings writes anything, since it makes the path known.
 */
#include <cstring>

#include "CoreFixture.h"
#include "core/Factor.h"

namespace {

// The default file built byte by byte from the documented layout, so that
// the record's field order is checked against the offsets, not against
// itself. Oscilloscope slots stay zero (no oscilloscope defaults installed).
std::vector<uint8_t> ExpectedDefaultFile(uint8_t language) {
  std::vector<uint8_t> rec(2244, 0);
  auto u8 = [&](std::size_t off, uint8_t v) { rec[off] = v; };
  // Copying bytes allows any offset without alignment demands and keeps the machine's byte order,
  // as the record itself does in memory.
  auto u16 = [&](std::size_t off, uint16_t v) { std::memcpy(&rec[off], &v, 2); };
  auto u32 = [&](std::size_t off, uint32_t v) { std::memcpy(&rec[off], &v, 4); };
  u8(1040, 0x02);
  u8(1042, 0x02);
  u8(1044, 1);
  const char* port = "ttyUSB0";
  // The name is stored as 16-bit units; the unused end of the field stays zero and terminates it.
  for (std::size_t i = 0; port[i]; ++i) u16(1046 + 2 * i, static_cast<uint16_t>(port[i]));
  // The address is held first octet high: C0 A8 01 0A is 192.168.1.10.
  u32(1096, 0xC0A8010A);
  u32(1108, 57600);
  u8(1112, language);
  u16(1114, 560);
  u16(1116, 800);
  u16(1118, 560);
  u16(1120, 800);
  u16(1860, 100);
  u16(1862, 500);
  u16(1864, 10);
  u32(1868, 65535);
  u32(1872, 0);
  u32(1876, 0x008000);
  u8(1880, 0x01);
  u32(1884, 65535);
  u32(1892, 0xFF0000);
  u8(1896, 0x01);
  u32(1932, 0x0000FF);
  u32(1936, 0x00FFFF);
  u8(1940, 0x01);
  // Two factor records of 80 bytes each: seven 32-bit values at 0, seven 16-bit values at 28,
  // eleven bytes at 42 and the six-byte label with its terminator at 53. The second starts at 1944
  // + 80 = 2024 and ends at 2104, where the next field begins.
  for (std::size_t base : {1944u, 2024u}) {
    for (int i = 0; i < 7; ++i) u32(base + 4 * i, i == 4 ? 2000 : 1000);
    const uint16_t w[7] = {1, 1, 10, 10, 20, 1, 1};
    for (int i = 0; i < 7; ++i) u16(base + 28 + 2 * i, w[i]);
    const uint8_t b[11] = {2, 11, 11, 2, 2, 2, 0, 0, 0, 8, 8};
    for (int i = 0; i < 11; ++i) u8(base + 42 + i, b[i]);
    std::memcpy(&rec[base + 53], "label", 6);
  }
  u16(2104, 1);
  u16(2106, 100);
  u32(2108, 10000);
  u32(2112, 10000);
  u32(2116, 910);
  u16(2120, 200);
  u16(2122, 100);
  u32(2124, 10000);
  // Five entries of 20 bytes, of which the first four words are set and the fifth stays zero. The
  // first word steps by 65536, so entry 4, at offset 2208, holds 262144.
  for (uint32_t i = 0; i < 5; ++i) {
    u32(2128 + 20 * i, i * 65536);
    u32(2132 + 20 * i, 1000);
    u32(2136 + 20 * i, 10000);
    u32(2140 + 20 * i, 10000);
  }
  std::vector<uint8_t> file(1 + rec.size(), 0);
  std::memcpy(file.data() + 1, rec.data(), rec.size());
  // The check byte starts at zero and gathers the record bytes, which makes the XOR over the whole
  // file zero.
  for (std::size_t i = 1; i < file.size(); ++i) file[0] ^= file[i];
  return file;
}

// An empty vector gives 0 too, so the tests check a file's size before relying on this result.
uint8_t XorAll(const std::vector<uint8_t>& v) {
  uint8_t x = 0;
  for (uint8_t b : v) x ^= b;
  return x;
}

class SettingsTest : public CoreTest {
 protected:
  // Both files are removed so that a test starts from a home folder without them, whatever the
  // base set-up or an earlier test left there.
  void SetUp() override {
    CoreTest::SetUp();
    DeleteFileW(SettingsPath());
    DeleteFileW(AfePath());
  }
  UnicodeString SettingsPath() const { return home_ + L"/set_dat.dat"; }
  UnicodeString AfePath() const { return home_ + L"/AfeListStr.dat"; }
};

TEST_F(SettingsTest, EmptyHomeGetsBothFilesWithTheDefaults) {
  ScopedLang lang("en_GB.UTF-8");
  LoadSettings();
  const auto file = ReadFile(SettingsPath());
  ASSERT_EQ(file.size(), 2245u);
  EXPECT_EQ(file, ExpectedDefaultFile(1));
  EXPECT_EQ(XorAll(file), 0);
  EXPECT_EQ(Settings.DeviceType, kDeviceVc2Usb);
  EXPECT_EQ(Utf16FieldToWide(Settings.SerialPortName, 11), L"ttyUSB0");
  EXPECT_TRUE(DirectoryExists(home_ + L"/Inverter"));
  EXPECT_TRUE(DirectoryExists(home_ + L"/Motor"));
  EXPECT_EQ(_VxCm.InverterFolder, home_ + L"/Inverter");
  EXPECT_EQ(GetCurrentDir(), home_);

  const auto afe = ReadFile(AfePath());
  // One check byte and 40 names of 48 bytes: 1 + 1920.
  ASSERT_EQ(afe.size(), 1921u);
  EXPECT_EQ(XorAll(afe), 0);
  AfeListNamesBlock names;
  // The record starts at an odd offset, so it is copied out instead of being read in place through
  // a pointer.
  std::memcpy(&names, afe.data() + 1, sizeof(names));
  EXPECT_EQ(Utf16FieldToWide(names.Param[0], 24), L"Par 1");
  EXPECT_EQ(Utf16FieldToWide(names.Param[19], 24), L"Par 20");
  EXPECT_EQ(Utf16FieldToWide(names.Data[0], 24), L"Dato 1");
  EXPECT_EQ(Utf16FieldToWide(names.Data[19], 24), L"Dato 20");
  EXPECT_EQ(std::memcmp(_VxCm.AfeListNames, &names, sizeof(names)), 0);
}

TEST_F(SettingsTest, DefaultLanguageFollowsTheSystemLanguage) {
  // Only an Italian system gives language 0. French and Chinese systems start in English, although
  // the interface has texts for both.
  struct Case {
    const char* lang;
    uint8_t expected;
  } cases[] = {{"it_IT.UTF-8", 0}, {"en_US.UTF-8", 1}, {"fr_FR.UTF-8", 1}, {"zh_CN.UTF-8", 1}};
  for (const auto& c : cases) {
    ScopedLang lang(c.lang);
    // A valid file would keep the language stored by the previous case, so it has to go before
    // each load.
    DeleteFileW(SettingsPath());
    LoadSettings();
    EXPECT_EQ(Settings.UiLanguage, c.expected) << c.lang;
    EXPECT_EQ(ReadFile(SettingsPath()), ExpectedDefaultFile(c.expected)) << c.lang;
  }
}

TEST_F(SettingsTest, DamagedSettingsFileIsReplacedByDefaults) {
  ScopedLang lang("it_IT.UTF-8");
  LoadSettings();
  auto good = ReadFile(SettingsPath());
  // A valid file with changed values is kept as it is.
  Settings.DeviceType = kDeviceVc2Ethernet;
  Settings.UiLanguage = 3;
  Settings.MainWidth = 1024;
  ASSERT_TRUE(SaveSettings());
  const auto changed = ReadFile(SettingsPath());

  struct Case {
    const char* name;
    std::vector<uint8_t> content;
  };
  auto badCheck = changed;
  badCheck[0] ^= 0x01;
  auto flipped = changed;
  flipped[1500] ^= 0x40;
  auto shorter = changed;
  shorter.resize(shorter.size() - 1);
  // An added zero byte leaves the XOR at zero, and so does dropping the last record byte, which is
  // zero here. Only the size check can refuse these two files.
  auto longer = changed;
  longer.resize(longer.size() + 1, 0);
  const Case cases[] = {{"check byte", badCheck}, {"record byte", flipped}, {"2244 bytes", shorter},
                        {"2246 bytes", longer},   {"empty", {}}};
  for (const auto& c : cases) {
    WriteFile(SettingsPath(), c.content);
    // The fill makes sure that the values checked below come from the load and not from what was
    // in memory before.
    std::memset(&Settings, 0xEE, sizeof(Settings));
    LoadSettings();
    EXPECT_EQ(Settings.DeviceType, kDeviceVc2Usb) << c.name;
    EXPECT_EQ(Settings.UiLanguage, 0) << c.name;
    EXPECT_EQ(Settings.MainWidth, 800) << c.name;
    const auto now = ReadFile(SettingsPath());
    ASSERT_EQ(now.size(), good.size()) << c.name;
    // The comparison goes byte by byte so that a failure names the first offset that differs.
    for (std::size_t i = 0; i < now.size(); ++i) ASSERT_EQ(now[i], good[i]) << c.name << " at " << i;
  }

  WriteFile(SettingsPath(), changed);
  LoadSettings();
  EXPECT_EQ(Settings.DeviceType, kDeviceVc2Ethernet);
  EXPECT_EQ(Settings.UiLanguage, 3);
  EXPECT_EQ(Settings.MainWidth, 1024);
}

TEST_F(SettingsTest, LoadRepairsFactorRecordsOfAValidFile) {
  LoadSettings();
  Settings.FactorApp[0].AppType = 7;
  Settings.FactorApp[0].GearLoad = 0;
  std::memcpy(Settings.FactorApp[1].Label, "xyz\0\0", 6);
  Settings.FactorApp[1].RotaryVelocityUnit = 16;  // one past the 16-entry list
  // Saving computes a matching check byte, so the file itself is valid and only the checks on
  // single fields can catch these values.
  ASSERT_TRUE(SaveSettings());
  LoadSettings();
  EXPECT_EQ(Settings.FactorApp[0].AppType, 0);
  EXPECT_EQ(Settings.FactorApp[0].GearLoad, 1);
  EXPECT_STREQ(Settings.FactorApp[1].Label, "label");
  EXPECT_EQ(Settings.FactorApp[1].RotaryVelocityUnit, 8);
}

TEST_F(SettingsTest, SaveSettingsWritesNothingBeforeThePathIsKnown) {
  DeleteFileW(SettingsPath());
  Settings.DeviceType = kDeviceVc2Ethernet;
  // This test has not called LoadSettings, so there is no path yet; the save reports success and
  // leaves the disk alone.
  EXPECT_TRUE(SaveSettings());
  EXPECT_FALSE(FileExists(SettingsPath()));
}

TEST_F(SettingsTest, SavedFileAlwaysXorsToZero) {
  LoadSettings();
  for (int i = 0; i < 5; ++i) {
    // The step of 977 changes more than one byte of the address, so the check byte has to be
    // worked out anew for each save.
    Settings.EthDriveIp = 0x0A000001u + static_cast<uint32_t>(i) * 977;
    Settings.GenWaveform = static_cast<uint8_t>(i);
    ASSERT_TRUE(SaveSettings());
    const auto f = ReadFile(SettingsPath());
    ASSERT_EQ(f.size(), 2245u);
    EXPECT_EQ(XorAll(f), 0);
  }
}

TEST_F(SettingsTest, AfeListFileDamageGivesDefaultNames) {
  LoadSettings();
  auto afe = ReadFile(AfePath());
  // A good file is taken as it is.
  AfeListNamesBlock names{};
  WideToUtf16Field(L"Tensione", names.Param[0], 24);
  ASSERT_TRUE(SaveAfeListNames(AfePath(), names));
  LoadSettings();
  EXPECT_EQ(std::memcmp(_VxCm.AfeListNames, &names, sizeof(names)), 0);

  auto bad = ReadFile(AfePath());
  bad[10] ^= 1;
  // The two all-zero contents XOR to zero, so they can be refused only for being one byte too
  // short or too long.
  for (const auto& content : {bad, std::vector<uint8_t>(1920, 0), std::vector<uint8_t>(1922, 0)}) {
    WriteFile(AfePath(), content);
    LoadSettings();
    // The default names are written back to disk as well, giving the same bytes as the first load
    // did.
    EXPECT_EQ(ReadFile(AfePath()), afe);
  }
}

TEST_F(SettingsTest, OscilloscopeDefaultsComeFromTheInstalledHooks) {
  OscDefaultsHooks saved = g_OscDefaultsHooks;
  g_OscDefaultsHooks.ChannelConfig = [](OscChannelConfig* c) { c->DisplayedBuffer = 40000; };
  g_OscDefaultsHooks.FftConfig = [](OscFftConfig* f) { f->Trace[0].ScaleMax = 1000; };
  g_OscDefaultsHooks.PresetA = [](OscChannelConfig* c) { c->TriggerType = 1; };
  g_OscDefaultsHooks.PresetB = [](OscChannelConfig* c) { c->TriggerChannel = 2; };
  LoadSettings();
  // The hooks are put back right after the load, since other tests expect the oscilloscope slots
  // to stay zero.
  g_OscDefaultsHooks = saved;
  for (const auto& slot : Settings.OscLineConfig) EXPECT_EQ(slot.DisplayedBuffer, 40000);
  EXPECT_EQ(Settings.OscFft.Trace[0].ScaleMax, 1000);
  EXPECT_EQ(Settings.OscPresetA.TriggerType, 1);
  EXPECT_EQ(Settings.OscPresetB.TriggerChannel, 2);
  const auto f = ReadFile(SettingsPath());
  int32_t buffer;
  // Record offset 1336 lies one byte further in the file, after the check byte. That is an odd
  // address, hence the copy.
  std::memcpy(&buffer, &f[1 + 1236 + 100], 4);
  EXPECT_EQ(buffer, 40000);
}

}  // namespace
