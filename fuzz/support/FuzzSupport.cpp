/*
 * Gives fuzz targets a scratch folder, input files and patched memory images, and aborts on a
 * failed check. The first FuzzHome call, direct or through FuzzWriteFile with a bare name, creates
 * the folder and sets the environment. Later calls reuse the stored path.
 */
#include "fuzz/support/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

void FuzzFail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "broken invariant: %s (%s:%d)\n", what, file, line);
  std::fflush(stderr);
  // abort runs no atexit handlers, so RemoveHome is skipped and the folder stays on disk.
  std::abort();
}

namespace {
std::string g_home;

void RemoveHome() {
  std::error_code ec;
  if (!g_home.empty()) std::filesystem::remove_all(g_home, ec);
}
}  // namespace

const std::string& FuzzHome() {
  if (g_home.empty()) {
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::temp_directory_path(ec) / "fvs-fuzz";
    const std::filesystem::path home = root / ("home-" + std::to_string(getpid()));
    // Process ids recur, so an aborted run's leftovers may sit here.
    std::filesystem::remove_all(home, ec);
    std::filesystem::create_directories(home, ec);
    g_home = home.string();
    setenv("FVS_HOME", g_home.c_str(), 1);
    // Real serial ports and USB devices stay hidden, as in the tests.
    setenv("FVS_TEST", "1", 1);
    std::atexit(RemoveHome);
  }
  return g_home;
}

std::string FuzzWriteFile(const std::string& name, const uint8_t* data, std::size_t size) {
  const std::string path = name.find('/') == std::string::npos ? FuzzHome() + "/" + name : name;
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (size) f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

void FuzzPatchedImage(uint8_t* image, std::size_t imageSize, const uint8_t* data, std::size_t size, std::size_t from) {
  std::memset(image, 0, imageSize);
  for (std::size_t i = from; i + 4 <= size; i += 4) {
    // The modulus keeps off + 1 inside the image, so imageSize must be at least 2. With imageSize
    // 10, offset 11 becomes 2 and patches bytes 2 and 3.
    const std::size_t off = (data[i] | data[i + 1] << 8) % (imageSize - 1);
    image[off] = data[i + 2];
    image[off + 1] = data[i + 3];
  }
}
