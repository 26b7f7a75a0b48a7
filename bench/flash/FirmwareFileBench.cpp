// Reading firmware files: a 512 KiB S-record file and a container of 2399
// records, each through the file reader into the global image (goal: each
// under 50 ms).
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/flash/BenchSRecord.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "flash/DevFlashFile.h"
#include "flash/FirmwareKeys.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"
#include "tests/support/HexText.h"

namespace {

// A scratch folder holding the files and a key file of random keys.
struct Folder {
  Folder() {
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/fvs-bench-XXXXXX";
    dir = Utf8ToWide(mkdtemp(tmpl));
    GlobvarInit();
    _VxCm.HomeFolder = dir;
    std::random_device rd;
    for (auto& b : container) b = static_cast<uint8_t>(rd());
    for (auto& b : firmware) b = static_cast<uint8_t>(rd());
    // Two lines of 32 hexadecimal digits: the container key first, then the firmware key.
    const std::string keys = BytesToHex(container, 16) + "\n" + BytesToHex(firmware, 16) + "\n";
    WriteWholeFile(FirmwareKeyFilePath(), keys.data(), keys.size());
    chmod(WideToUtf8(FirmwareKeyFilePath()).c_str(), 0600);
  }
  ~Folder() {
    DeleteFileW(FirmwareKeyFilePath());
    GlobvarDone();
  }
  UnicodeString dir;
  uint8_t container[16];
  uint8_t firmware[16];
};

// Both benchmarks share one folder and one pair of keys. The first call creates them, outside the
// timed loops, and the destructor runs at normal program exit.
Folder& Scratch() {
  static Folder f;
  return f;
}

void ReadSRecord512KiB(benchmark::State& state) {
  const UnicodeString path = Scratch().dir + L"/bench.mot";
  std::string text;
  // 512 KiB in steps of 32 gives 16,384 lines. Each is 80 characters: "S3", 38 bytes as 76 digits,
  // and CR LF.
  for (uint32_t a = 0; a < 512 * 1024; a += 32) {
    uint8_t d[32];
    for (uint32_t i = 0; i < 32; ++i) d[i] = static_cast<uint8_t>(a + i * 13);
    text += benchsrec::S3Line(kFlashImageBase + a, d, 32);
  }
  // The S7 record that ends the file: count 05, start address 0, checksum FA, the complement of
  // 05.
  text += "S70500000000FA\r\n";
  WriteWholeFile(path, text.data(), text.size());
  for (auto _ : state) {
    if (DevReadSRecordFile(path) != 1) state.SkipWithError("S-record file refused");
  }
  state.SetLabel("goal < 50 ms");
  // The rate counts the file's text, 16,384 * 80 + 16 = 1,310,736 bytes, not the 512 KiB of image
  // it decodes to.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  DeleteFileW(path);
}
BENCHMARK(ReadSRecord512KiB)->Unit(benchmark::kMillisecond);

void ReadContainer2399(benchmark::State& state) {
  const UnicodeString path = Scratch().dir + L"/bench.cdx";
  std::vector<FlashRecord> records(kCdxMaxRecords);
  for (uint32_t i = 0; i < kCdxMaxRecords; ++i) {
    // Addresses follow each other without gaps, 256 bytes a record, so 2399 records cover 614,144
    // bytes.
    records[i].Address = kFlashImageBase + 256 * i;
    for (int j = 0; j < 256; ++j) records[i].Data[j] = static_cast<uint8_t>(i + j);
  }
  uint8_t header[128] = {};
  header[FWH_KIND] = 1;
  // The device number goes in low byte first: 787587 is 0x0C0483, stored as 83 04 0C.
  header[FWH_DEVICE] = 787587 & 0xFF;
  header[FWH_DEVICE + 1] = (787587 >> 8) & 0xFF;
  header[FWH_DEVICE + 2] = (787587 >> 16) & 0xFF;
  // Built with the same container key that the fixture wrote to the key file. Another key here
  // would no longer match that file.
  const std::vector<uint8_t> bytes = BuildCdxBytes(records.data(), kCdxMaxRecords, header, Scratch().container);
  WriteWholeFile(path, bytes.data(), bytes.size());
  for (auto _ : state) {
    // Reads from disk in each pass and targets the one global image again, so the time covers file
    // access as well as decoding.
    if (DevReadCdxFile(path, DevFlashImage(), 0) != 1) state.SkipWithError("container refused");
  }
  state.SetLabel("goal < 50 ms");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  DeleteFileW(path);
}
BENCHMARK(ReadContainer2399)->Unit(benchmark::kMillisecond);

}  // namespace
