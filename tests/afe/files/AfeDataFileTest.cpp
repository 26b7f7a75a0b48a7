// The AFE drive data file: the writer byte for byte against a fixture
// built from the format's description, and the loader's refusals (size,
// check byte, another product's identity), what it accepts unchanged, and
// the data version an image without one takes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "afe/files/AfeDataFiles.h"
#include "afe/model/AfeIdentity.h"
#include "core/FileRecords.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "platform/sys/Files.h"
#include "tests/support/CoreMessageLog.h"
#include "vc2/files/Vc2DataFiles.h"

namespace {

// Checks the AFE drive file in both directions. A patterned image goes through the writer and is
// compared with a file assembled by hand here, then loaded back; after that, altered copies of the
// hand-made file go to the loader one at a time. Both tests also watch two pieces of shared state,
// the remembered drive file path and the message log, because a refusal must leave the path alone
// and an accepted load must stay silent.
std::vector<uint8_t> PatternImage() {
  std::vector<uint8_t> img(kDriveImageSize);
  // Since 7 is odd, any 256 consecutive bytes all differ, so a copy shifted by a few bytes cannot
  // pass. Image bytes 2 and 3 come out as 17 and 24, a non-zero data version.
  for (std::size_t i = 0; i < img.size(); ++i) img[i] = static_cast<uint8_t>(i * 7 + 3);
  return img;
}

// The file the format describes, written out byte by byte.
std::vector<uint8_t> ExpectedFile(const std::vector<uint8_t>& image) {
  // The 28 header bytes leave 8184 for the image; image byte n lands at file byte 28 + n.
  std::vector<uint8_t> f(8212, 0);
  f[1] = 8;
  f[2] = 'A';
  f[3] = 'F';
  f[4] = 'E';
  f[17] = 4;
  f[18] = 39;
  f[19] = 5;
  std::memcpy(f.data() + 28, image.data(), image.size());
  // File bytes 33 to 48 are image bytes 5 to 20, which the format stores as zero. They must be
  // cleared before the XOR is taken.
  for (int i = 33; i <= 48; ++i) f[i] = 0;
  uint8_t x = 0;
  for (std::size_t i = 1; i < f.size(); ++i) x ^= f[i];
  // Byte 0 holds the XOR of the others, so the XOR over the whole file is 0.
  f[0] = x;
  return f;
}

class AfeDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobvarInit();
    InstallCoreMessageLog();
    AfeStampDataVersion();
    Vc2StampDataVersion();
    // The process id keeps test processes running side by side out of each other's folder.
    dir_ = Utf8ToWide(::testing::TempDir()) + L"afe_files_" + std::to_wstring(::getpid());
    ForceDirectories(dir_);
  }
  void TearDown() override {
    g_MessageBoxHook = nullptr;
    GlobvarDone();
  }
  UnicodeString Path(const wchar_t* name) const { return dir_ + L"/" + name; }
  static void Write(const UnicodeString& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(WideToUtf8(path), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<uint8_t> Read(const UnicodeString& path) {
    std::vector<uint8_t> out;
    ReadWholeFile(path, out);
    return out;
  }
  static std::wstring LastMessage() { return CoreMessages().empty() ? L"" : std::wstring(CoreMessages().back().Text); }
  UnicodeString dir_;
};

TEST_F(AfeDataFileTest, TheWriterIsByteExactAndTheFileLoadsBack) {
  const std::vector<uint8_t> img = PatternImage();
  const UnicodeString path = Path(L"sub/saved.ivt");  // the folder is created
  ASSERT_TRUE(WriteAfeDriveFile(path, img.data()));
  const std::vector<uint8_t> file = Read(path);
  EXPECT_EQ(file, ExpectedFile(img));
  EXPECT_EQ(XorBytes(file.data(), file.size()), 0);

  std::vector<uint8_t> back(kDriveImageSize, 0xEE);
  ASSERT_TRUE(AfeLoadDriveDataFile(path, back.data()));
  EXPECT_EQ(_AFE.DriveFilePath, path);
  std::vector<uint8_t> want = img;
  // The end is exclusive: image bytes 5 to 20 come back as zero, not as the pattern.
  std::fill(want.begin() + 5, want.begin() + 21, 0);
  EXPECT_EQ(back, want);
  EXPECT_TRUE(CoreMessages().empty());
}

TEST_F(AfeDataFileTest, TheLoaderRefusesOrAcceptsByTheFileAlone) {
  const std::vector<uint8_t> good = ExpectedFile(PatternImage());
  auto fixXor = [](std::vector<uint8_t> f) {
    // The old check byte must not enter the new sum.
    f[0] = 0;
    f[0] = XorBytes(f.data(), f.size());
    return f;
  };
  std::vector<uint8_t> vc2 = good;
  std::memcpy(vc2.data() + 1, &Vc2IdentityTable[2], 16);
  std::vector<uint8_t> otherVersion = good;
  otherVersion[17] = 2;
  otherVersion[18] = 7;
  otherVersion[19] = 1;
  std::vector<uint8_t> noVersion = good;
  noVersion[28 + 2] = 0;
  noVersion[28 + 3] = 0;
  std::vector<uint8_t> flipped = good;
  // The check byte is deliberately left stale here: the total XOR becomes 0x10 instead of 0.
  flipped[5000] ^= 0x10;
  std::vector<uint8_t> longer = good;
  // An added zero leaves the XOR at 0, so only the size can give this file away.
  longer.push_back(0);
  std::vector<uint8_t> shorter(good.begin(), good.end() - 1);

  const std::wstring corrupt = L"Dati Corrotti oppure File non valido !";
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool ok;
    std::wstring message;
    uint8_t byte2, byte3;  // of an accepted image
  } cases[] = {
      {"good", good, true, L"", good[30], good[31]},
      {"8213 bytes with XOR 0", fixXor(longer), false, corrupt, 0, 0},
      {"8211 bytes with XOR 0", fixXor(shorter), false, corrupt, 0, 0},
      {"one byte changed", flipped, false, corrupt, 0, 0},
      {"a VC2 drive file", fixXor(vc2), false, L"Dati incompatibili!", 0, 0},
      {"another data version and kind", fixXor(otherVersion), true, L"", good[30], good[31]},
      {"image without data version", fixXor(noVersion), true, L"", 4, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, LastMessage could return the text of an earlier refused case.
    CoreMessages().clear();
    _AFE.DriveFilePath = L"before";
    const UnicodeString path = Path(L"case.ivt");
    Write(path, c.file);
    std::vector<uint8_t> dest(kDriveImageSize, 0xC3);
    EXPECT_EQ(AfeLoadDriveDataFile(path, dest.data()), c.ok);
    EXPECT_EQ(LastMessage(), c.message);
    if (c.ok) {
      EXPECT_EQ(_AFE.DriveFilePath, path);
      EXPECT_EQ(dest[2], c.byte2);
      EXPECT_EQ(dest[3], c.byte3);
      // Starts at image byte 4, file byte 32, because bytes 2 and 3 may be replaced by the loader
      // and are checked above.
      EXPECT_EQ(std::memcmp(dest.data() + 4, c.file.data() + 32, kDriveImageSize - 4), 0);
    } else {
      EXPECT_EQ(_AFE.DriveFilePath, L"before");
      EXPECT_EQ(dest, std::vector<uint8_t>(kDriveImageSize, 0xC3)) << "a refused file leaves the destination";
    }
  }
  // No file, no path: false without a message.
  CoreMessages().clear();
  std::vector<uint8_t> dest(kDriveImageSize);
  EXPECT_FALSE(AfeLoadDriveDataFile(Path(L"missing.ivt"), dest.data()));
  EXPECT_FALSE(AfeLoadDriveDataFile(L"", dest.data()));
  EXPECT_TRUE(CoreMessages().empty());
}

}  // namespace
