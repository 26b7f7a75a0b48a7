#include "platform/sys/Files.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

const wchar_t* const kAppFolderName = L"Dizodedi";

namespace {
fs::path P(const UnicodeString& s) { return fs::path(WideToUtf8(s)); }
UnicodeString W(const fs::path& p) { return Utf8ToWide(p.string()); }
}  // namespace

UnicodeString GetAppHomeFolder() {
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

bool ReadWholeFile(const UnicodeString& path, std::vector<uint8_t>& out) {
  out.clear();
  // A folder opens and "seeks" to a huge size on some file systems.
  if (!FileExists(path)) return false;
  std::ifstream f(P(path), std::ios::binary);
  if (!f) return false;
  f.seekg(0, std::ios::end);
  std::streamoff n = f.tellg();
  if (n < 0) return false;
  f.seekg(0);
  out.resize(static_cast<std::size_t>(n));
  if (n > 0) f.read(reinterpret_cast<char*>(out.data()), n);
  return static_cast<bool>(f) || f.eof();
}

bool DeleteFileW(const UnicodeString& path) {
  std::error_code ec;
  return fs::remove(P(path), ec);
}

UnicodeString ExtractFileName(const UnicodeString& path) {
  auto pos = path.find_last_of(L"/\\");
  return pos == UnicodeString::npos ? path : path.substr(pos + 1);
}

UnicodeString ExtractFileDir(const UnicodeString& path) {
  auto pos = path.find_last_of(L"/\\");
  return pos == UnicodeString::npos ? UnicodeString() : path.substr(0, pos);
}

UnicodeString ExtractFileExt(const UnicodeString& path) {
  UnicodeString name = ExtractFileName(path);
  auto pos = name.rfind(L'.');
  return pos == UnicodeString::npos ? UnicodeString() : name.substr(pos);
}

UnicodeString ChangeFileExt(const UnicodeString& path, const UnicodeString& ext) {
  UnicodeString name = ExtractFileName(path);
  auto pos = name.rfind(L'.');
  UnicodeString base = pos == UnicodeString::npos ? path : path.substr(0, path.size() - (name.size() - pos));
  return base + ext;
}

int64_t FileAgeSeconds(const UnicodeString& path) {
  struct stat st {};
  if (stat(WideToUtf8(path).c_str(), &st) != 0) return 0;
  return static_cast<int64_t>(st.st_mtime);
}
