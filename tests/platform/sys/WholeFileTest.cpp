// The one writer of every file: a file is replaced whole or not at all,
// keeps its mode (owner-only files become 0600), creates its folder, and a
// write that fails part-way (the seam's full disk) leaves the old file and
// no other file behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"

namespace {

class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = GetAppHomeFolder() + L"/whole_file";
    std::filesystem::remove_all(WideToUtf8(dir_));
    ASSERT_TRUE(ForceDirectories(dir_));
  }
  void TearDown() override { SetFileWriteLimitForTests(-1); }

  static std::vector<uint8_t> Read(const UnicodeString& p) {
    std::vector<uint8_t> d;
    EXPECT_TRUE(ReadWholeFile(p, d)) << WideToUtf8(p);
    return d;
  }
  // The names in the folder, to see that nothing was left beside the file.
  std::set<std::string> Names() const {
    std::set<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(WideToUtf8(dir_))) n.insert(e.path().filename());
    return n;
  }
  static unsigned Mode(const UnicodeString& p) {
    struct stat st {};
    EXPECT_EQ(stat(WideToUtf8(p).c_str(), &st), 0);
    return st.st_mode & 07777;
  }

  UnicodeString dir_;
};

TEST_F(WholeFileTest, ReplacesTheFileKeepingItsModeAndCreatesTheFolder) {
  const UnicodeString deep = dir_ + L"/a/b/data.bin";
  const std::vector<uint8_t> first{1, 2, 3, 4, 5};
  ASSERT_TRUE(WriteWholeFile(deep, first.data(), first.size()));
  EXPECT_EQ(Read(deep), first);

  const UnicodeString p = dir_ + L"/kept.bin";
  ASSERT_TRUE(WriteWholeFile(p, first.data(), first.size()));
  ASSERT_EQ(chmod(WideToUtf8(p).c_str(), 0640), 0);
  const std::vector<uint8_t> shorter{9};
  ASSERT_TRUE(WriteWholeFile(p, shorter.data(), shorter.size()));
  EXPECT_EQ(Read(p), shorter);
  EXPECT_EQ(Mode(p), 0640u);
  // An empty file is a whole file too.
  ASSERT_TRUE(WriteWholeFile(p, nullptr, 0));
  EXPECT_TRUE(Read(p).empty());

  // A link is followed: the file it names is replaced, the link stays.
  const UnicodeString link = dir_ + L"/link.bin";
  ASSERT_EQ(symlink("kept.bin", WideToUtf8(link).c_str()), 0);
  ASSERT_TRUE(WriteWholeFile(link, first.data(), first.size()));
  EXPECT_TRUE(std::filesystem::is_symlink(WideToUtf8(link)));
  EXPECT_EQ(Read(p), first);

  // An owner-only file becomes 0600 whatever it was.
  ASSERT_EQ(chmod(WideToUtf8(p).c_str(), 0644), 0);
  ASSERT_TRUE(WriteOwnerOnlyFile(p, shorter.data(), shorter.size()));
  EXPECT_EQ(Mode(p), 0600u);
  EXPECT_EQ(Read(p), shorter);

  EXPECT_EQ(Names(), (std::set<std::string>{"a", "kept.bin", "link.bin"}));
}

TEST_F(WholeFileTest, RefusesAFolderInTheWayAndAParentThatIsAFile) {
  const std::vector<uint8_t> b{1, 2, 3};
  ASSERT_TRUE(ForceDirectories(dir_ + L"/folder"));
  EXPECT_FALSE(WriteWholeFile(dir_ + L"/folder", b.data(), b.size()));
  ASSERT_TRUE(WriteWholeFile(dir_ + L"/plain", b.data(), b.size()));
  EXPECT_FALSE(WriteWholeFile(dir_ + L"/plain/x.bin", b.data(), b.size()));
  EXPECT_FALSE(WriteOwnerOnlyFile(dir_ + L"/plain/x.cfg", b.data(), b.size()));
  EXPECT_EQ(Names(), (std::set<std::string>{"folder", "plain"}));
}

// The disk fills after N bytes of the new file: before the first byte, after
// one, in the middle and one byte short of the end.
TEST_F(WholeFileTest, AWriteCutShortLeavesTheOldFileAndNothingElse) {
  const std::vector<uint8_t> old(3000, 0x11);
  std::vector<uint8_t> fresh(9000);
  for (std::size_t i = 0; i < fresh.size(); ++i) fresh[i] = static_cast<uint8_t>(i);
  const UnicodeString p = dir_ + L"/data.ivt";
  const UnicodeString key = dir_ + L"/keys.cfg";
  for (const int64_t limit : {int64_t{0}, int64_t{1}, int64_t{4500}, int64_t{8999}}) {
    SCOPED_TRACE(limit);
    SetFileWriteLimitForTests(-1);
    ASSERT_TRUE(WriteWholeFile(p, old.data(), old.size()));
    ASSERT_TRUE(WriteOwnerOnlyFile(key, old.data(), old.size()));
    SetFileWriteLimitForTests(limit);
    EXPECT_FALSE(WriteWholeFile(p, fresh.data(), fresh.size()));
    SetFileWriteLimitForTests(limit);
    EXPECT_FALSE(WriteOwnerOnlyFile(key, fresh.data(), fresh.size()));
    SetFileWriteLimitForTests(limit);
    EXPECT_FALSE(WriteWholeFile(dir_ + L"/new.ivt", fresh.data(), fresh.size()));
    SetFileWriteLimitForTests(-1);
    EXPECT_EQ(Read(p), old);
    EXPECT_EQ(Read(key), old);
    EXPECT_EQ(Mode(key), 0600u);
    EXPECT_EQ(Names(), (std::set<std::string>{"data.ivt", "keys.cfg"}));
  }
  // Exactly enough room: the file is written.
  SetFileWriteLimitForTests(static_cast<int64_t>(fresh.size()));
  ASSERT_TRUE(WriteWholeFile(p, fresh.data(), fresh.size()));
  EXPECT_EQ(Read(p), fresh);
}

TEST_F(WholeFileTest, FolderWritableTriesAWriteAndLeavesNothing) {
  EXPECT_TRUE(FolderWritable(dir_));
  EXPECT_FALSE(FolderWritable(dir_ + L"/missing"));
  SetFileWriteLimitForTests(0);
  EXPECT_FALSE(FolderWritable(dir_));
  SetFileWriteLimitForTests(-1);
  EXPECT_TRUE(Names().empty());
}

}  // namespace
