/*
 * Wraps std::filesystem and POSIX calls behind wide-string paths, converted to UTF-8 on the way in
 * and back on the way out. Filesystem errors go into an error_code and come back as false, -1 or
 * an empty result rather than as filesystem exceptions. Both stream and whole-file reading go
 * through OpenFileToRead, so its regular-file check holds for them too.
 */
#include "platform/sys/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

const wchar_t* const kAppFolderName = L"Dizodedi";

namespace {
fs::path P(const UnicodeString& s) { return fs::path(WideToUtf8(s)); }
UnicodeString W(const fs::path& p) { return Utf8ToWide(p.string()); }
}  // namespace

UnicodeString GetAppHomeFolder() {
  // Used as it stands, without the program's folder name that the other two choices get. An empty
  // variable counts as unset.
  if (const char* t = std::getenv("FVS_HOME"); t && *t) return Utf8ToWide(t);
  std::string base;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
    base = x;
  } else {
    const char* h = std::getenv("HOME");
    base = std::string(h && *h ? h : "/tmp") + "/.local/share";
  }
  return Utf8ToWide(base) + L"/" + kAppFolderName;
}

UnicodeString GetCurrentDir() {
  std::error_code ec;
  return W(fs::current_path(ec));
}

bool SetCurrentDir(const UnicodeString& dir) {
  std::error_code ec;
  fs::current_path(P(dir), ec);
  return !ec;
}

bool ForceDirectories(const UnicodeString& dir) {
  std::error_code ec;
  fs::create_directories(P(dir), ec);
  // Asked separately because create_directories returns false when the folder was already there.
  return fs::is_directory(P(dir), ec);
}

bool FileExists(const UnicodeString& path) {
  std::error_code ec;
  return fs::is_regular_file(P(path), ec);
}

bool DirectoryExists(const UnicodeString& path) {
  std::error_code ec;
  return fs::is_directory(P(path), ec);
}

int64_t FileSize(const UnicodeString& path) {
  std::error_code ec;
  auto n = fs::file_size(P(path), ec);
  return ec ? -1 : static_cast<int64_t>(n);
}

bool PathExists(const UnicodeString& path) {
  std::error_code ec;
  // symlink_status does not follow a link, so one whose target is gone still counts as existing.
  return fs::exists(fs::symlink_status(P(path), ec));
}

int OpenFileToRead(const UnicodeString& path) {
  // Opened without waiting (a pipe would wait for a writer), then looked
  // at: only a regular file is read, and then in the usual blocking way.
  const int fd = ::open(WideToUtf8(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st {};
  // The flags are read first so that clearing O_NONBLOCK leaves the others alone.
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::FILE* OpenFileStreamToRead(const UnicodeString& path) {
  const int fd = OpenFileToRead(path);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "rb");
  // On success the stream owns the descriptor and fclose closes it; only on failure is it still
  // ours to close.
  if (!f) ::close(fd);
  return f;
}

bool ReadWholeFile(const UnicodeString& path, std::vector<uint8_t>& out) {
  out.clear();
  const int fd = OpenFileToRead(path);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && st.st_size >= 0;
  // Only a hint that saves reallocations: the loop reads to the end of the file whatever size was
  // reported.
  if (ok) out.reserve(static_cast<std::size_t>(st.st_size));
  uint8_t buf[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  if (!ok) out.clear();
  return ok;
}

bool DeleteFileW(const UnicodeString& path) {
  std::error_code ec;
  // False also when nothing was there to remove; an empty folder is removed like a file.
  return fs::remove(P(path), ec);
}

UnicodeString ExtractFileName(const UnicodeString& path) {
  auto pos = path.find_last_of(L"/\\");
  return pos == UnicodeString::npos ? path : path.substr(pos + 1);
}

UnicodeString ExtractFileDir(const UnicodeString& path) {
  auto pos = path.find_last_of(L"/\\");
  // The separator is dropped, so "/a" gives an empty string, as does a bare name.
  return pos == UnicodeString::npos ? UnicodeString() : path.substr(0, pos);
}

UnicodeString ExtractFileExt(const UnicodeString& path) {
  UnicodeString name = ExtractFileName(path);
  auto pos = name.rfind(L'.');
  // The dot is included: "a.tar.gz" gives ".gz", and ".profile" is all extension.
  return pos == UnicodeString::npos ? UnicodeString() : name.substr(pos);
}

UnicodeString ChangeFileExt(const UnicodeString& path, const UnicodeString& ext) {
  UnicodeString name = ExtractFileName(path);
  auto pos = name.rfind(L'.');
  // The dot is sought in the name alone, so one in a folder is left be. For "dir.x/name.txt" the
  // path has 14 characters, the name 8 and its dot is at 4: 14 - (8 - 4) keeps 10, "dir.x/name".
  UnicodeString base = pos == UnicodeString::npos ? path : path.substr(0, path.size() - (name.size() - pos));
  return base + ext;
}

int64_t FileAgeSeconds(const UnicodeString& path) {
  struct stat st {};
  if (stat(WideToUtf8(path).c_str(), &st) != 0) return 0;
  return static_cast<int64_t>(st.st_mtime);
}
