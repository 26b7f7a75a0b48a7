// Capture files of a full capture (40,001 records): saving it as .dmg
// (goal: under 100 ms), loading it back (goal: under 100 ms), both through
// a file on disk, and the .txt export for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"
#include "scope/core/OscCapture.h"
#include "scope/core/OscSignals.h"
#include "scope/files/CaptureFiles.h"

namespace {

// Measures building and writing a full capture as .dmg, reading and parsing it back, and building
// and writing the text export. One shared fixture holds the samples and the scratch folder, and
// sets up the global records and catalogues once. The two save runs take the same 40,001 ring
// records, so their times compare directly. The load run first writes its own file untimed and
// needs nothing from the save run.
struct Capture {
  std::vector<OscSample> ring;
  UnicodeString folder;
  Capture() : ring(40002) {
    static const bool ready = [] {
      GlobvarInit();
      OscSortCatalogues();
      return true;
    }();
    (void)ready;
    // Channel 2 is a sawtooth from 0 to 9.9: record 250 gives 50 * 0.1 = 5.0. Channel 3 holds the
    // record's own index.
    for (std::size_t i = 0; i < ring.size(); ++i)
      ring[i] = OscSample{{std::sin(i * 0.01) * 3000, std::cos(i * 0.02) * 12.5, i % 100 * 0.1, double(i)}};
    folder = Utf8ToWide((std::filesystem::temp_directory_path() / "fvs-capture-bench").string());
    ForceDirectories(folder);
  }
  DmgSaveInput Input() const {
    DmgSaveInput in;
    OscDefaultChannelConfig(&in.Config);
    OscDefaultFftConfig(&in.Fft);
    in.ModelCode = 4;
    in.Catalogue = _OscxVar.Catalogue;
    in.CatalogueCount = _OscxVar.CatalogueCount;
    in.Period = 0.0001;
    in.TimeBase = OscTimeBaseTable(1).Entries;
    // Only a pointer is handed over, so the ring must outlive the input and must not be resized
    // while it is in use.
    in.Ring = ring.data();
    in.Capacity = 40002;
    in.Start = 1;  // a ring that went round: 40,001 records
    in.Count = 40001;
    return in;
  }
};

// Built on first use, before the caller's timed loop starts, so filling the ring is not measured.
Capture& Shared() {
  static Capture c;
  return c;
}

void BM_SaveDmg(benchmark::State& state) {
  Capture& c = Shared();
  const UnicodeString path = c.folder + L"/save.dmg";
  for (auto _ : state) {
    const std::vector<uint8_t> f = BuildDmgFile(c.Input());
    if (!WriteWholeFile(path, f.data(), f.size())) state.SkipWithError("write");
  }
  state.SetLabel("goal < 100 ms");
}
BENCHMARK(BM_SaveDmg)->Unit(benchmark::kMillisecond);

void BM_LoadDmg(benchmark::State& state) {
  Capture& c = Shared();
  const UnicodeString path = c.folder + L"/load.dmg";
  const std::vector<uint8_t> f = BuildDmgFile(c.Input());
  WriteWholeFile(path, f.data(), f.size());
  for (auto _ : state) {
    // Both are new in each pass, so the time includes allocating the file bytes and the samples.
    std::vector<uint8_t> bytes;
    DmgCapture cap;
    // The parser runs only when the file was read, and the count is checked only when the parser
    // accepted the bytes.
    if (!ReadWholeFile(path, bytes) || ReadDmgBytes(bytes.data(), bytes.size(), cap) != DmgReadStatus::Accepted ||
        cap.Samples.size() != 40001)
      state.SkipWithError("read");
    benchmark::DoNotOptimize(cap.Samples.back().Value[3]);
  }
  state.SetLabel("goal < 100 ms");
}
BENCHMARK(BM_LoadDmg)->Unit(benchmark::kMillisecond);

void BM_SaveText(benchmark::State& state) {
  Capture& c = Shared();
  const UnicodeString path = c.folder + L"/save.txt";
  CaptureTextInput in;
  for (int k = 0; k < 4; ++k) in.Name[k] = L"Signal", in.Unit[k] = L"rpm";
  in.Period = 0.0001;
  in.Ring = c.ring.data();
  in.Capacity = 40002;
  // The same range as the .dmg input: 1 + 40,001 - 1 = 40,001, the ring's last index.
  in.Start = 1;
  in.Count = 40001;
  for (auto _ : state) {
    const std::string t = BuildCaptureText(in);
    if (!WriteWholeFile(path, t.data(), t.size())) state.SkipWithError("write");
  }
}
BENCHMARK(BM_SaveText)->Unit(benchmark::kMillisecond);

}  // namespace
