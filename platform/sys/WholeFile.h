// The one writer of every file the program writes, WriteWholeFile: a file
// is replaced whole or not at all (new bytes in a file beside it, flushed,
// then renamed over it), and StreamedFile for one written in pieces;
// WriteOwnerOnlyFile of platform/sys/Files.h takes the same steps. What the start-up asks before it writes (FolderWritable,
// FileReplaceable), and the test seam that makes the writes fail as on a
// full disk. Any thread; the seam's limit is one atomic.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sys/NonCopyable.h"
#include "platform/sys/Str.h"

// Replaces the file at path with count bytes, whole or not at all: the
// bytes go to a new file in the same folder, are flushed to the disk, and
// take the old file's place by rename only when every byte was written. On
// any failure (full disk, read-only folder) the old file stays as it was and
// the new one is removed. A file that existed keeps its mode, a new one gets
// 0644 less the umask; a symbolic link is followed to the file it names. A
// file its user may not write (made read-only) is refused, as a write into
// it would be. Creates a missing folder. False on any failure. The new
// files a killed writer of ours left in the folder are removed first: only
// names of the writer's own pattern (a hidden fixed prefix, its process id,
// a random tail), never a user's file however named, and only once no
// running writer can own them.
bool WriteWholeFile(const UnicodeString& path, const void* data, std::size_t count);
// WriteWholeFile for a file written in pieces, so its whole text need not
// stand in memory: each Append goes to the new file beside path, Commit
// renames it over path when every piece went out (false otherwise, or when
// the new file could not be made). Destroyed without a Commit, or after a
// failed piece, the new file is removed and path stays as it was.
class StreamedFile : NonCopyable {
 public:
  explicit StreamedFile(const UnicodeString& path, bool ownerOnly = false);
  ~StreamedFile();
  bool Append(const void* data, std::size_t count);
  bool Commit();

 private:
  std::string target_, temp_;
  int fd_ = -1;
  bool ok_ = false;
};
// For a file another library writes itself (a PDF): the name of a new file
// beside path to write into, then FinishFileBeside, which flushes it and
// renames it over path when `written` is true, and removes it otherwise (or
// when that fails); true when path now holds the new file.
UnicodeString FileBesidePath(const UnicodeString& path);
bool FinishFileBeside(const UnicodeString& beside, const UnicodeString& path, bool written);
// Whether WriteWholeFile may replace the file: it is missing or its user may
// write it (the folder is FolderWritable's question).
bool FileReplaceable(const UnicodeString& path);
// Whether a file can be written into the folder: a one-byte file is written
// there with WriteWholeFile's steps and removed again. False for a missing
// or read-only folder and on a full file system.
bool FolderWritable(const UnicodeString& dir);
// Test seam: the writes of WriteWholeFile and WriteOwnerOnlyFile fail as on a
// full disk once `bytes` more bytes have been written; a negative value
// lifts the limit (the default).
void SetFileWriteLimitForTests(int64_t bytes);
