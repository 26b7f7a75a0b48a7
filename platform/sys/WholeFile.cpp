#include "platform/sys/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sys/Files.h"

namespace {

std::atomic<int64_t> g_writeLimit{-1};

// write(2) of the whole buffer, through the test seam's limit.
bool WriteAll(int fd, const uint8_t* src, std::size_t left) {
  while (left > 0) {
    std::size_t chunk = left;
    const int64_t limit = g_writeLimit.load();
    if (limit >= 0) {
      if (limit == 0) {
        errno = ENOSPC;
        return false;
      }
      chunk = std::min<std::size_t>(chunk, static_cast<std::size_t>(limit));
    }
    const ssize_t n = ::write(fd, src, chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (limit >= 0) g_writeLimit.fetch_sub(n);
    src += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// A new file beside `target` under a name no other writer uses; -1 when it
// cannot be made. The kernel applies the umask to `mode`.
int CreateTempBeside(const std::string& target, mode_t mode, std::string& temp) {
  static std::atomic<uint32_t> counter{0};
  for (int tries = 0; tries < 100; ++tries) {
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%ld-%u.tmp", static_cast<long>(getpid()), counter.fetch_add(1));
    temp = target + suffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The folder's entry of a renamed file made durable; a failure here loses
// nothing already written, so it is not reported.
void SyncFolder(const std::string& file) {
  const auto slash = file.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

bool ReplaceWhole(const UnicodeString& path, const void* data, std::size_t count, bool ownerOnly) {
  if (count > 0 && data == nullptr) return false;
  const UnicodeString dir = ExtractFileDir(path);
  if (!dir.empty() && !DirectoryExists(dir) && !ForceDirectories(dir)) return false;
  std::string target = WideToUtf8(path);
  struct stat st {};
  bool existed = false;
  if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // The file the link names is replaced, not the link.
    if (char* real = realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  if (stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode) || access(target.c_str(), W_OK) != 0) return false;
    existed = true;
  }
  std::string temp;
  const int fd = CreateTempBeside(target, ownerOnly ? S_IRUSR | S_IWUSR : 0644, temp);
  if (fd < 0) return false;
  bool ok = true;
  if (ownerOnly)
    ok = fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  else if (existed)
    ok = fchmod(fd, st.st_mode & 07777) == 0;
  ok = ok && WriteAll(fd, static_cast<const uint8_t*>(data), count);
  ok = ok && fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(target);
  return true;
}

}  // namespace

bool WriteWholeFile(const UnicodeString& path, const void* data, std::size_t count) {
  return ReplaceWhole(path, data, count, false);
}

bool WriteOwnerOnlyFile(const UnicodeString& path, const void* data, std::size_t count) {
  return ReplaceWhole(path, data, count, true);
}

UnicodeString FileBesidePath(const UnicodeString& path) {
  static std::atomic<uint32_t> counter{0};
  return path + L"." + std::to_wstring(getpid()) + L"-p" + std::to_wstring(counter.fetch_add(1)) + L".tmp";
}

bool FinishFileBeside(const UnicodeString& beside, const UnicodeString& path, bool written) {
  const std::string temp = WideToUtf8(beside);
  if (written) {
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    written = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
  }
  const std::string target = WideToUtf8(path);
  if (written && std::rename(temp.c_str(), target.c_str()) == 0) {
    SyncFolder(target);
    return true;
  }
  ::unlink(temp.c_str());
  return false;
}

bool FileReplaceable(const UnicodeString& path) {
  return access(WideToUtf8(path).c_str(), W_OK) == 0 || errno == ENOENT;
}

bool FolderWritable(const UnicodeString& dir) {
  if (!DirectoryExists(dir)) return false;
  std::string temp;
  const int fd = CreateTempBeside(WideToUtf8(dir) + "/.write-check", 0600, temp);
  if (fd < 0) return false;
  const uint8_t one = 0;
  bool ok = WriteAll(fd, &one, 1) && fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  ::unlink(temp.c_str());
  return ok;
}

void SetFileWriteLimitForTests(int64_t bytes) { g_writeLimit = bytes < 0 ? -1 : bytes; }
