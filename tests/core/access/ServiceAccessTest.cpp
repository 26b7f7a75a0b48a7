// SHA-256 against the standard vectors (block and padding boundaries
// included) and the service-access file: defaults written when missing,
// hashes compared on the whole text, bad entries keeping their default.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/Globvar.h"
#include "core/ServiceAccess.h"
#include "core/Sha256.h"
#include "platform/sys/Files.h"

namespace {

// Checks SHA-256 digests and hex conversion, then drives the service key file through load, match
// and save. The file tests share a fixture that removes the file before and after each test, so a
// case starts either with no file or with key lines it writes itself. Results are judged by
// password matches, file mode and the text read back. The keys in use are global, so they outlive
// the file and are reset separately.
std::string HexOf(const Sha256::Digest& d) { return ToHex(d.data(), d.size()); }

struct Vector {
  std::string message;
  const char* digest;
};

TEST(Sha256, StandardVectorsAndPaddingBoundaries) {
  // SHA-256 padding adds one marker byte and an eight-byte length. 55 + 1 + 8 = 64 still fits one
  // block, while 56 bytes force a second. At 63 only the marker fits in the first block, and at 64
  // all the padding moves to the next.
  const Vector vectors[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
  };
  for (const Vector& v : vectors) EXPECT_EQ(HexOf(Sha256::Hash(v.message)), v.digest) << v.message.size();
}

TEST(Sha256, PiecewiseUpdatesEqualOneCall) {
  // One million 'a' fed in uneven pieces crosses every block position.
  Sha256 s;
  // 997 leaves 37 over a multiple of 64, so the start position within a block shifts with each
  // piece. 1003 full pieces make 999991 bytes and the last piece has 9.
  const std::string piece(997, 'a');
  std::size_t left = 1000000;
  while (left > 0) {
    const std::size_t n = std::min(left, piece.size());
    s.Update(piece.data(), n);
    left -= n;
  }
  EXPECT_EQ(HexOf(s.Final()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, HexRoundTripRefusesBadText) {
  uint8_t b[2];
  // Two output bytes need exactly four digits, in either case. An odd digit or a non-hex letter
  // makes the whole conversion fail.
  EXPECT_TRUE(FromHex("0aFf", b, 2));
  EXPECT_EQ(b[0], 0x0A);
  EXPECT_EQ(b[1], 0xFF);
  EXPECT_FALSE(FromHex("0aF", b, 2));
  EXPECT_FALSE(FromHex("0aFg", b, 2));
}

class ServiceAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobvarInit();
    path_ = GetAppHomeFolder() + L"/" + kServiceAccessFileName;
    DeleteFileW(path_);
  }
  void TearDown() override {
    DeleteFileW(path_);
    // A password loaded or set by a test stays in memory after the file is gone, so the defaults
    // must be put back for the next test.
    ServiceAccessDefaults();
    GlobvarDone();
  }
  void WriteFile(const std::string& text) {
    std::ofstream f(WideToUtf8(path_), std::ios::binary | std::ios::trunc);
    f << text;
  }
  std::string ReadFile() {
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream f(WideToUtf8(path_), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  UnicodeString path_;
};

// A fixed salt makes the written key lines the same on each run.
const uint8_t kSalt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

TEST_F(ServiceAccessTest, MissingFileIsWrittenWithHashesOnly) {
  // Loading succeeds with no file present and creates it as a side effect.
  ASSERT_TRUE(LoadServiceAccess(path_));
  ASSERT_TRUE(FileExists(path_));
  const std::string text = ReadFile();
  for (const char* key : {"setup=", "flash=", "remote="}) EXPECT_NE(text.find(key), std::string::npos) << key;
  // Reading it back gives the same keys: a password set in memory is
  // forgotten by reloading the defaults file.
  SetServicePassword(SERVICE_KEY_SETUP, L"TEMP");
  ASSERT_TRUE(ServicePasswordMatches(SERVICE_KEY_SETUP, L"TEMP"));
  ASSERT_TRUE(LoadServiceAccess(path_));
  EXPECT_FALSE(ServicePasswordMatches(SERVICE_KEY_SETUP, L"TEMP"));
}

// A file of service keys the program writes over one with a wider mode (a
// site's, or one an older run left 0644) becomes its owner's only, with the
// new keys in it; a site's own mode on a file it only reads stays.
TEST_F(ServiceAccessTest, RewritingTheFileMakesItOwnerOnly) {
  WriteFile("# a site's file\n" + ServiceKeyLine(SERVICE_KEY_SETUP, L"SITE123", kSalt) + "\n");
  const std::string p = WideToUtf8(path_);
  // The mode is set explicitly because the one given at creation depends on the process umask.
  ASSERT_EQ(chmod(p.c_str(), 0644), 0);
  ASSERT_TRUE(LoadServiceAccess(path_));
  struct stat st {};
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u) << "read only: the site's mode stays";
  ASSERT_TRUE(SaveServiceAccess(path_));
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Memory is reset first, so the match below can only come from what the save put in the file.
  ServiceAccessDefaults();
  ASSERT_TRUE(LoadServiceAccess(path_));
  EXPECT_TRUE(ServicePasswordMatches(SERVICE_KEY_SETUP, L"SITE123"));
}

TEST_F(ServiceAccessTest, PasswordsMatchTheirOwnKeyOnTheWholeText) {
  WriteFile("# keys\n" + ServiceKeyLine(SERVICE_KEY_SETUP, L"ABC1234", kSalt) + "\n" +
            ServiceKeyLine(SERVICE_KEY_FLASH, L"ABCDE6789", kSalt) + "\n" +
            ServiceKeyLine(SERVICE_KEY_REMOTE, L"4321", kSalt) + "\n");
  ASSERT_TRUE(LoadServiceAccess(path_));
  struct Case {
    ServiceKey key;
    const wchar_t* text;
    bool match;
  } cases[] = {
      {SERVICE_KEY_SETUP, L"ABC1234", true},    {SERVICE_KEY_SETUP, L"abc1234", false},
      {SERVICE_KEY_SETUP, L"ABC1234 ", false},  {SERVICE_KEY_SETUP, L"ABC123", false},
      {SERVICE_KEY_SETUP, L"ABCDE6789", false}, {SERVICE_KEY_FLASH, L"ABCDE6789", true},
      {SERVICE_KEY_REMOTE, L"4321", true},      {SERVICE_KEY_REMOTE, L"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ServicePasswordMatches(c.key, c.text), c.match) << WideToUtf8(c.text);
  // SERVICE_KEY_COUNT is no key of its own, so even a text valid for the remote key must be
  // refused.
  EXPECT_FALSE(ServicePasswordMatches(SERVICE_KEY_COUNT, L"4321"));
  // The file is left as written.
  EXPECT_EQ(ReadFile().substr(0, 7), "# keys\n");
}

TEST_F(ServiceAccessTest, BadEntriesKeepTheirDefaultAndGoodOnesApply) {
  // The defaults as the program writes them.
  ServiceAccessDefaults();
  ASSERT_TRUE(SaveServiceAccess(path_));
  const std::string defaults = ReadFile();
  // Returns one entry without its newline, or an empty string if absent. The search needs a
  // newline before the key, so an entry on the very first line is not found. With no closing
  // newline, substr cuts at the end of the text.
  auto line = [](const std::string& text, const std::string& key) {
    const std::size_t at = text.find("\n" + key + "=");
    return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
  };

  WriteFile(ServiceKeyLine(SERVICE_KEY_REMOTE, L"4321", kSalt) + "\n" +
            "setup=zz:" + std::string(64, '0') + "\n" +   // bad salt
            "flash=" + std::string(32, '1') + "\n");       // no hash
  ASSERT_TRUE(LoadServiceAccess(path_));
  EXPECT_TRUE(ServicePasswordMatches(SERVICE_KEY_REMOTE, L"4321"));

  // Saving turns the keys in memory back into text, so they can be compared with the defaults
  // without knowing any default password.
  ASSERT_TRUE(SaveServiceAccess(path_));
  const std::string now = ReadFile();
  EXPECT_EQ(line(now, "setup"), line(defaults, "setup"));
  EXPECT_EQ(line(now, "flash"), line(defaults, "flash"));
  EXPECT_NE(line(now, "remote"), line(defaults, "remote"));
  // Guards the comparisons above: two empty results would also be equal.
  EXPECT_FALSE(line(defaults, "setup").empty());
}

TEST(ServiceAccess, DeveloperSwitchIsTheWholeCommandLine) {
  EXPECT_TRUE(IsDeveloperSwitch(L"-W"));
  EXPECT_TRUE(IsDeveloperSwitch(L"-Y"));
  // The match is exact: case, surrounding spaces, further arguments and joined switches all make
  // it fail.
  for (const wchar_t* s : {L"", L"-w", L"-y", L"-W ", L" -W", L"-W x", L"-WY", L"W"})
    EXPECT_FALSE(IsDeveloperSwitch(s)) << WideToUtf8(s);
}

}  // namespace
