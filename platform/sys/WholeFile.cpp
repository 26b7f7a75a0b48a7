#include "platform/sys/WholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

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

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& file) {
  const auto slash = file.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

// The writer's new files are named ".fvs-new-<pid>-<16 hex>.tmp", whatever
// the file they replace: a hidden name of a fixed prefix, the writer's
// process and a random tail, which no user names a file of their own by,
// so that only these are ever taken for a killed writer's leftovers.
constexpr std::string_view kNewPrefix = ".fvs-new-";
constexpr std::string_view kNewTail = ".tmp";
constexpr std::size_t kNewRandomDigits = 16;

// A name no other writer uses: this process and 64 random bits.
std::string NewFileName() {
  static std::atomic<uint64_t> mixer{0};
  uint64_t r = 0;
  if (::getrandom(&r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r)) r = 0;
  // Without the kernel's bits (too early at boot) the clock and a count
  // still give each name its own tail; O_EXCL refuses a taken one anyway.
  r ^= static_cast<uint64_t>(std::time(nullptr)) * 0x9E3779B97F4A7C15ull + mixer.fetch_add(0x632BE59BD9B4E019ull);
  char name[64];
  std::snprintf(name, sizeof name, "%.*s%ld-%016llx%.*s", static_cast<int>(kNewPrefix.size()), kNewPrefix.data(),
                static_cast<long>(getpid()), static_cast<unsigned long long>(r), static_cast<int>(kNewTail.size()),
                kNewTail.data());
  return name;
}

// The process id in a name NewFileName gives; 0 for any other name.
pid_t WriterPidOfName(std::string_view name) {
  if (name.substr(0, kNewPrefix.size()) != kNewPrefix) return 0;
  name.remove_prefix(kNewPrefix.size());
  if (name.size() <= kNewTail.size() || name.substr(name.size() - kNewTail.size()) != kNewTail) return 0;
  name.remove_suffix(kNewTail.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || name.size() - dash - 1 != kNewRandomDigits) return 0;
  const std::string_view pid = name.substr(0, dash), random = name.substr(dash + 1);
  if (pid.empty() || pid.size() > 9 || pid[0] == '0') return 0;
  for (char c : pid)
    if (c < '0' || c > '9') return 0;
  for (char c : random)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return 0;
  return static_cast<pid_t>(std::strtol(std::string(pid).c_str(), nullptr, 10));
}

// New files a writer of ours left in `dir` when it was killed before its
// rename: only its own names, only the user's own files, and only when no
// running writer can still own them: its process is gone and the file has
// not changed for a minute (a writer in another process namespace could
// share the folder), or the file has not changed for a day (its process id
// taken by another program since).
void RemoveLeftNewFiles(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  const int dfd = ::dirfd(d);
  const std::time_t now = std::time(nullptr);
  while (const dirent* e = ::readdir(d)) {
    const pid_t pid = WriterPidOfName(e->d_name);
    if (pid == 0) continue;
    struct stat st {};
    if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
      continue;
    const std::time_t age = now - st.st_mtime;
    const bool writerGone = ::kill(pid, 0) != 0 && errno == ESRCH;
    if ((writerGone && age >= 60) || age >= 24 * 3600) ::unlinkat(dfd, e->d_name, 0);
  }
  ::closedir(d);
}

// A new file in the folder of `target` under a name no other writer uses;
// -1 when it cannot be made. The kernel applies the umask to `mode`. What a
// killed writer left in the folder goes first.
int CreateTempBeside(const std::string& target, mode_t mode, std::string& temp) {
  const std::string dir = FolderOf(target);
  RemoveLeftNewFiles(dir);
  for (int tries = 0; tries < 100; ++tries) {
    temp = dir + "/" + NewFileName();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The folder's entry of a renamed file made durable; a failure here loses
// nothing already written, so it is not reported.
void SyncFolder(const std::string& file) {
  const int fd = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

}  // namespace

StreamedFile::StreamedFile(const UnicodeString& path, bool ownerOnly) {
  const UnicodeString dir = ExtractFileDir(path);
  if (!dir.empty() && !DirectoryExists(dir) && !ForceDirectories(dir)) return;
  target_ = WideToUtf8(path);
  struct stat st {};
  bool existed = false;
  if (lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // The file the link names is replaced, not the link.
    if (char* real = realpath(target_.c_str(), nullptr)) {
      target_ = real;
      std::free(real);
    }
  }
  if (stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode) || access(target_.c_str(), W_OK) != 0) return;
    existed = true;
  }
  fd_ = CreateTempBeside(target_, ownerOnly ? S_IRUSR | S_IWUSR : 0644, temp_);
  if (fd_ < 0) return;
  ok_ = true;
  if (ownerOnly)
    ok_ = fchmod(fd_, S_IRUSR | S_IWUSR) == 0;
  else if (existed)
    ok_ = fchmod(fd_, st.st_mode & 07777) == 0;
}

StreamedFile::~StreamedFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temp_.c_str());
}

bool StreamedFile::Append(const void* data, std::size_t count) {
  if (count > 0 && data == nullptr) ok_ = false;
  ok_ = ok_ && WriteAll(fd_, static_cast<const uint8_t*>(data), count);
  return ok_;
}

bool StreamedFile::Commit() {
  if (fd_ < 0) return false;
  bool ok = ok_ && fsync(fd_) == 0;
  if (::close(fd_) != 0) ok = false;
  fd_ = -1;
  ok = ok && std::rename(temp_.c_str(), target_.c_str()) == 0;
  ok_ = false;
  if (!ok) {
    ::unlink(temp_.c_str());
    return false;
  }
  SyncFolder(target_);
  return true;
}

namespace {

bool ReplaceWhole(const UnicodeString& path, const void* data, std::size_t count, bool ownerOnly) {
  if (count > 0 && data == nullptr) return false;
  StreamedFile file(path, ownerOnly);
  return file.Append(data, count) && file.Commit();
}

}  // namespace

bool WriteWholeFile(const UnicodeString& path, const void* data, std::size_t count) {
  return ReplaceWhole(path, data, count, false);
}

bool WriteOwnerOnlyFile(const UnicodeString& path, const void* data, std::size_t count) {
  return ReplaceWhole(path, data, count, true);
}

UnicodeString FileBesidePath(const UnicodeString& path) {
  const std::string dir = FolderOf(WideToUtf8(path));
  RemoveLeftNewFiles(dir);
  return Utf8ToWide(dir + "/" + NewFileName());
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
