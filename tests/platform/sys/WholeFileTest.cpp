// The one writer of every file: a file is replaced whole or not at all,
// keeps its mode (owner-only files become 0600), creates its folder, and a
// write that fails part-way (the seam's full disk) leaves the old file and
// no other file behind; what a killed writer left is removed by the next
// write into its folder, and nothing else is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/OrdinaryUser.h"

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

// A file its user made read-only is not replaced (root would write it
// anyway, so this runs as an ordinary user); the start-up's question
// agrees, and a file the user may write is replaced.
TEST_F(WholeFileTest, AFileItsUserMadeReadOnlyIsRefusedAndKept) {
  if (!ordinaryuser::RunAsOrdinaryUser()) return;
  const std::vector<uint8_t> old{1, 2, 3}, fresh{4, 5, 6, 7};
  const UnicodeString p = dir_ + L"/kept.ivt";
  ASSERT_TRUE(WriteWholeFile(p, old.data(), old.size()));
  EXPECT_TRUE(FileReplaceable(p));
  ASSERT_EQ(chmod(WideToUtf8(p).c_str(), 0444), 0);
  EXPECT_FALSE(FileReplaceable(p));
  EXPECT_FALSE(WriteWholeFile(p, fresh.data(), fresh.size()));
  EXPECT_FALSE(WriteOwnerOnlyFile(p, fresh.data(), fresh.size()));
  EXPECT_EQ(Read(p), old);
  EXPECT_EQ(Mode(p), 0444u);
  EXPECT_EQ(Names(), (std::set<std::string>{"kept.ivt"}));
  ASSERT_EQ(chmod(WideToUtf8(p).c_str(), 0644), 0);
  EXPECT_TRUE(WriteWholeFile(p, fresh.data(), fresh.size()));
  EXPECT_EQ(Read(p), fresh);
}

using killedwriter::EndedProcessId;
using killedwriter::Leave;

// What a program killed during a save leaves: its new file under the
// writer's own name. The next write into that folder, whichever file it
// writes, removes those whose writer is gone; a file a running writer may
// still be writing, a user's file however it is named (a temporary file of
// another program, a name with numbers like a process id) and a folder stay.
TEST_F(WholeFileTest, TheNextWriteRemovesWhatAKilledWriterLeft) {
  const pid_t gone = EndedProcessId();
  const pid_t alive = getpid();
  const std::string goneText = std::to_string(gone);
  using killedwriter::NewFileName;
  using std::chrono::hours;
  using std::chrono::minutes;
  using std::chrono::seconds;
  struct Left {
    std::string name;
    std::filesystem::file_time_type::duration age;
    bool removed;
  };
  const std::vector<Left> left = {
      {NewFileName(gone, 0x0123456789abcdefull), minutes(2), true},
      {NewFileName(gone, 0), minutes(2), true},
      // Its process id taken by another program since.
      {NewFileName(alive, 1), hours(48), true},
      // A running writer's, or one just made (another process namespace).
      {NewFileName(alive, 2), minutes(2), false},
      {NewFileName(gone, 3), seconds(0), false},
      // A user's own files, named like temporary files or like what
      // earlier writers of this program made.
      {"notes.tmp", hours(48), false},
      {"x.tmp", hours(48), false},
      {"params.1.tmp", hours(48), false},
      {"params.1-2.tmp", hours(48), false},
      {"x.ivt." + goneText + "-3.tmp", hours(48), false},
      {"list.pdf." + goneText + "-p0.tmp", hours(48), false},
      {".write-check." + goneText + "-1.tmp", hours(48), false},
      // Near the writer's names, but not its.
      {".fvs-new-" + goneText + "-0123456789abcde.tmp", hours(48), false},
      {".fvs-new-" + goneText + "-0123456789ABCDEF.tmp", hours(48), false},
      {".fvs-new-" + goneText + "-0123456789abcdefg.tmp", hours(48), false},
      {".fvs-new--0123456789abcdef.tmp", hours(48), false},
      {".fvs-new-0" + goneText + "-0123456789abcdef.tmp", hours(48), false},
      {"fvs-new-" + goneText + "-0123456789abcdef.tmp", hours(48), false},
      {"x" + NewFileName(gone, 4), hours(48), false},
      {NewFileName(gone, 5) + ".bak", hours(48), false},
  };
  const std::string dir = WideToUtf8(dir_);
  for (const Left& l : left) Leave(dir + "/" + l.name, l.age);
  // A folder under a writer's name is no file of its.
  const std::string folder = NewFileName(gone, 7);
  std::filesystem::create_directories(dir + "/" + folder);
  std::filesystem::last_write_time(dir + "/" + folder, std::filesystem::file_time_type::clock::now() - hours(48));
  // Another folder keeps what was left in it.
  std::filesystem::create_directories(dir + "/other");
  const std::string elsewhere = dir + "/other/" + NewFileName(gone, 8);
  Leave(elsewhere, hours(48));

  const std::vector<uint8_t> some{1, 2, 3};
  ASSERT_TRUE(WriteWholeFile(dir_ + L"/saved.ivt", some.data(), some.size()));

  std::set<std::string> expected{"saved.ivt", "other", folder};
  for (const Left& l : left)
    if (!l.removed) expected.insert(l.name);
  EXPECT_EQ(Names(), expected);
  EXPECT_TRUE(std::filesystem::exists(elsewhere));
}

// The start-up's question whether the folder takes a file is a write too.
TEST_F(WholeFileTest, FolderWritableAlsoRemovesWhatAKilledWriterLeft) {
  Leave(WideToUtf8(dir_) + "/" + killedwriter::NewFileName(EndedProcessId(), 1), std::chrono::hours(1));
  EXPECT_TRUE(FolderWritable(dir_));
  EXPECT_TRUE(Names().empty());
}

}  // namespace
