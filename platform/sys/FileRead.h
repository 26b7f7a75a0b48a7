// The checked read every reader of a file from outside uses: the whole of
// a regular file, but only when it holds no more bytes than its format
// allows, a bound each reader derives from its format. The size is taken
// from the opened file before a byte is read, so a larger file is refused
// at once, neither read nor given memory (a 40 GiB file named like a
// capture must not freeze the program or exhaust its memory); one that
// grows past the bound while it is read is refused too. The file is opened
// as OpenFileToRead does (Files.h), never waiting in a pipe.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sys/Str.h"

enum class FileRead {
  Done,      // the whole file is in `out`
  TooLarge,  // beyond the bound: refused unread, `out` empty
  Failed,    // no file, a folder, a pipe, a device or a read error: `out` empty
};

FileRead ReadFileUpTo(const UnicodeString& path, std::size_t maxBytes, std::vector<uint8_t>& out);
