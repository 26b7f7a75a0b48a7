// The one checked read of a file from outside: a file within the bound is
// read whole, one byte more is refused, and a 40 GiB file is refused at
// once, unread and without memory taken for it; what is no file fails.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/sys/FileRead.h"
#include "platform/sys/Files.h"
#include "tests/support/HugeFile.h"

namespace {

class ReadFileUpToTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = WideToUtf8(GetAppHomeFolder()) + "/read_up_to";
    // Clears what a run that ended before TearDown may have left.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Makes or overwrites a file in the test folder and returns its path in the wide form
  // ReadFileUpTo takes.
  UnicodeString Write(const char* name, std::size_t size) {
    const std::string p = dir_ + "/" + name;
    std::vector<uint8_t> b(size);
    // The bytes wrap at 256, so byte 37 is 259 - 256 = 3. Since 7 is odd, all 256 values come
    // before the pattern repeats, and shifted data shows.
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(i * 7);
    std::FILE* f = std::fopen(p.c_str(), "wb");
    // A fatal assert cannot be used in a function that returns a value, hence the check below.
    EXPECT_NE(f, nullptr);
    if (f) {
      std::fwrite(b.data(), 1, b.size(), f);
      std::fclose(f);
    }
    return Utf8ToWide(p);
  }
  std::string dir_;
};

TEST_F(ReadFileUpToTest, ReadsUpToTheBoundAndRefusesABeyond) {
  struct Case {
    std::size_t size, bound;
    FileRead want;
  } cases[] = {
      {0, 0, FileRead::Done},          {0, 10, FileRead::Done},
      {1, 0, FileRead::TooLarge},      {208, 208, FileRead::Done},
      {209, 208, FileRead::TooLarge},  {65536, 65536, FileRead::Done},
      {65537, 65536, FileRead::TooLarge}, {200000, 200000, FileRead::Done},
      {200001, 200000, FileRead::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes, bound " << c.bound);
    const UnicodeString p = Write("f.bin", c.size);
    // Starts filled, so that a read which appends, or a refusal which leaves old content, is
    // noticed.
    std::vector<uint8_t> out{1, 2, 3};
    EXPECT_EQ(ReadFileUpTo(p, c.bound, out), c.want);
    if (c.want == FileRead::Done) {
      ASSERT_EQ(out.size(), c.size);
      for (std::size_t i = 0; i < c.size; ++i) ASSERT_EQ(out[i], static_cast<uint8_t>(i * 7)) << i;
    } else {
      EXPECT_TRUE(out.empty());
    }
  }
}

TEST_F(ReadFileUpToTest, AHugeFileIsRefusedAtOnceUnread) {
  const std::string p = dir_ + "/huge.dmg";
  ASSERT_TRUE(hugefile::MakeSparse(p));
  // Measured after the file is made, so only the read's own memory counts.
  const int64_t before = hugefile::ResidentBytes();
  const auto start = std::chrono::steady_clock::now();
  std::vector<uint8_t> out;
  // The bound is 64 MiB, far below the file's size.
  EXPECT_EQ(ReadFileUpTo(Utf8ToWide(p), std::size_t{64} << 20, out), FileRead::TooLarge);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_LT(hugefile::ResidentBytes() - before, hugefile::kMemorySlack);
  EXPECT_TRUE(out.empty());
}

TEST_F(ReadFileUpToTest, WhatIsNoFileFails) {
  std::vector<uint8_t> out;
  // A folder exists but is not a file, so it fails just as a missing path does.
  EXPECT_EQ(ReadFileUpTo(Utf8ToWide(dir_), 1 << 20, out), FileRead::Failed);
  EXPECT_EQ(ReadFileUpTo(Utf8ToWide(dir_ + "/missing"), 1 << 20, out), FileRead::Failed);
}

}  // namespace
