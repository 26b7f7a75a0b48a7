// Fresh global records, English texts, a recorded message box, and helpers
// that write S-record files, containers and a key file of random keys into
// the test's private home folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/Utx.h"
#include "flash/FirmwareKeys.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"
#include "tests/flash/FirmwareTestFiles.h"
#include "tests/support/CoreMessageLog.h"

class FlashTest : public ::testing::Test {
 protected:
  FlashTest() : home_(GetAppHomeFolder()) {}
  void SetUp() override {
    GlobvarInit();
    std::memset(&Settings, 0, sizeof(Settings));
    Settings.UiLanguage = 1;   // English
    InstallCoreMessageLog();
    ForceDirectories(home_);
    // Tests of one process share the folder: start each without files.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(WideToUtf8(home_), ec))
      if (e.is_regular_file()) std::filesystem::remove(e.path(), ec);
    _VxCm.HomeFolder = home_;
    flashtest::RandomKey(container_);
    flashtest::RandomKey(firmware_);
  }
  void TearDown() override {
    g_MessageBoxHook = nullptr;
    DeleteFileW(FirmwareKeyFilePath());
    GlobvarDone();
  }

  static std::string Hex(const uint8_t* p, std::size_t n) { return BytesToHex(p, n); }

  // The key file with this fixture's random keys, readable by its owner only.
  void WriteKeyFile(unsigned mode = 0600) { flashtest::WriteFirmwareKeyFile(container_, firmware_, mode); }

  UnicodeString Path(const wchar_t* name) const { return home_ + L"/" + name; }

  static void WriteText(const UnicodeString& path, const std::string& text) {
    ASSERT_TRUE(WriteWholeFile(path, text.data(), text.size()));
  }
  static void WriteBytes(const UnicodeString& path, const std::vector<uint8_t>& b) {
    ASSERT_TRUE(WriteWholeFile(path, b.data(), b.size()));
  }
  static std::vector<uint8_t> ReadBytes(const UnicodeString& path) {
    std::vector<uint8_t> v;
    ReadWholeFile(path, v);
    return v;
  }

  // One S-record line with its checksum (no line end). type '1', '2' or '3'
  // for data; others take the address field of '1'.
  static std::string SLine(char type, uint32_t address, const std::vector<uint8_t>& data) {
    const unsigned addrBytes = type == '2' ? 3 : type == '3' || type == '7' ? 4 : 2;
    const unsigned count = addrBytes + static_cast<unsigned>(data.size()) + 1;
    std::vector<uint8_t> bytes{static_cast<uint8_t>(count)};
    for (unsigned i = addrBytes; i-- > 0;) bytes.push_back(static_cast<uint8_t>(address >> (8 * i)));
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (uint8_t b : bytes) sum += b;
    bytes.push_back(static_cast<uint8_t>(~sum));
    return std::string("S") + type + Hex(bytes.data(), bytes.size());
  }
  // Lines of 16 bytes covering [from, to) with a byte pattern of the address.
  static std::string SData(uint32_t from, uint32_t to, char type = '3') {
    std::string s;
    for (uint32_t a = from; a < to; a += 16) {
      std::vector<uint8_t> d;
      for (uint32_t i = a; i < a + 16 && i < to; ++i) d.push_back(Pattern(i));
      s += SLine(type, a, d) + "\r\n";
    }
    return s;
  }
  static uint8_t Pattern(uint32_t a) { return static_cast<uint8_t>(a * 7 + (a >> 8)); }
  // An application image for the flash base as S-record text: a firmware
  // header (device 787587, hardware version 7), data up to 0x300, the end.
  static std::string ApplicationImageText() {
    std::vector<uint8_t> h(128, 0);
    h[FWH_KIND] = 1;
    byteorder::PutLe32(h.data() + FWH_DEVICE, 787587);
    byteorder::PutLe16(h.data() + FWH_HW_VERSION, 7);
    std::string text;
    for (unsigned i = 0; i < 128; i += 16)
      text += SLine('3', kFlashImageBase + i, std::vector<uint8_t>(h.begin() + i, h.begin() + i + 16)) + "\r\n";
    return text + SData(kFlashImageBase + 128, kFlashImageBase + 0x300) + "S70500000000FA\r\n";
  }

  static std::vector<std::wstring> MessageTexts() {
    std::vector<std::wstring> v;
    for (const auto& m : CoreMessages()) v.push_back(m.Text);
    return v;
  }

  UnicodeString home_;
  uint8_t container_[16];
  uint8_t firmware_[16];
};
