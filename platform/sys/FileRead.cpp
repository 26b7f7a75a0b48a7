/*
 * Reads a file under a byte limit in two checks: the size from fstat first, then the bytes as they
 * arrive.
 */
#include "platform/sys/FileRead.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sys/Files.h"

FileRead ReadFileUpTo(const UnicodeString& path, std::size_t maxBytes, std::vector<uint8_t>& out) {
  out.clear();
  const int fd = OpenFileToRead(path);
  if (fd < 0) return FileRead::Failed;
  struct stat st {};
  FileRead result = FileRead::Done;
  if (::fstat(fd, &st) != 0 || st.st_size < 0)
    result = FileRead::Failed;
  else if (static_cast<uint64_t>(st.st_size) > maxBytes)
    result = FileRead::TooLarge;
  else
    out.reserve(static_cast<std::size_t>(st.st_size));
  uint8_t buf[65536];
  while (result == FileRead::Done) {
    // One byte more than the bound is asked for, so that growth shows.
    const std::size_t room = maxBytes - out.size();
    // With maxBytes 100 and 100 bytes held, room is 0 and one byte is requested: 0 back means the
    // end, 1 means growth.
    const ssize_t n = ::read(fd, buf, room < sizeof buf ? room + 1 : sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) result = FileRead::Failed;
    if (n <= 0) break;
    if (static_cast<std::size_t>(n) > room) {
      result = FileRead::TooLarge;
      break;
    }
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  // The swap also frees the memory, which clear would keep.
  if (result != FileRead::Done) std::vector<uint8_t>().swap(out);
  return result;
}
