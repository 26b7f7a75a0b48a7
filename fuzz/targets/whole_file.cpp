// The ways a file the user names is read (ReadWholeFile, ReadFileUpTo and
// the stream OpenFileStreamToRead gives). Invariants: each gives the file's
// bytes exactly, whatever they hold and however long; ReadFileUpTo with a
// bound one byte short refuses the file and gives nothing; a folder is
// refused by all.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "platform/sys/FileRead.h"
#include "platform/sys/Files.h"
#include "platform/sys/Str.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const UnicodeString path = Utf8ToWide(FuzzWriteFile("named.bin", data, size));
  std::vector<uint8_t> whole;
  FUZZ_CHECK(ReadWholeFile(path, whole));
  FUZZ_CHECK(whole.size() == size && std::equal(whole.begin(), whole.end(), data));
  std::vector<uint8_t> bounded{1};
  FUZZ_CHECK(ReadFileUpTo(path, size, bounded) == FileRead::Done && bounded == whole);
  if (size > 0) FUZZ_CHECK(ReadFileUpTo(path, size - 1, bounded) == FileRead::TooLarge && bounded.empty());

  std::FILE* f = OpenFileStreamToRead(path);
  FUZZ_CHECK(f != nullptr);
  std::vector<uint8_t> streamed(size + 1);
  const std::size_t got = std::fread(streamed.data(), 1, streamed.size(), f);
  std::fclose(f);
  FUZZ_CHECK(got == size && std::equal(data, data + size, streamed.begin()));

  const UnicodeString folder = Utf8ToWide(FuzzHome());
  FUZZ_CHECK(!ReadWholeFile(folder, whole) && whole.empty());
  FUZZ_CHECK(ReadFileUpTo(folder, size, bounded) == FileRead::Failed && bounded.empty());
  FUZZ_CHECK(OpenFileStreamToRead(folder) == nullptr);
  return 0;
}
