// VC1 dictionaries: resolving every row of the three dictionaries by its
// place under its control type, and resolving a 63-item watch list (goal
// for both: under 1 us per item).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/Globvar.h"
#include "core/UiHooks.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1Image.h"

namespace {

struct Setup {
  Setup() {
    GlobvarInit();
    g_MessageBoxHook = [](const UnicodeString&, const UnicodeString&, unsigned) { return 1; };
    Vc1InstallDictionaries();
  }
};

// The address of every row with the control type that reaches it.
struct Item {
  uint16_t type;
  const void* address;
};
std::vector<Item> EveryRow() {
  static Setup setup;
  std::vector<Item> items;
  const uint16_t types[3] = {0, 1, 2};
  const Vc1DictTable* tables[3] = {&Vc1GenericDictionary, &Vc1ModbusDictionary, &Vc1CanOpenDictionary};
  for (int k = 0; k < 3; ++k)
    for (uint32_t i = 0; i < tables[k]->count; ++i)
      items.push_back({types[k], Vc1AddressOfPlace(tables[k]->rows[i].place, 0)});
  return items;
}

void BM_ResolveEveryRowByPlace(benchmark::State& state) {
  const std::vector<Item> items = EveryRow();
  for (auto _ : state) {
    for (const Item& it : items) benchmark::DoNotOptimize(Vc1FindVarDescriptor(it.type, it.address).row);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * items.size()));
  state.SetLabel("goal: under 1 us per item");
}
BENCHMARK(BM_ResolveEveryRowByPlace);

void BM_ResolveWatchListOf63(benchmark::State& state) {
  const std::vector<Item> rows = EveryRow();
  Vc1PutImageU16(_VC1.DriveImage[0], vc1off::ControlType, 1);
  std::vector<WatchItem> items;
  for (std::size_t i = 0; items.size() < 63; ++i) {
    const Item& r = rows[i % rows.size()];
    if (r.type == 2) continue;  // rows of the Modbus control type
    WatchItem w;
    w.field = const_cast<void*>(r.address);
    items.push_back(w);
  }
  for (auto _ : state) {
    Vc1ResolveWatchList(items.data(), static_cast<uint16_t>(items.size()));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * items.size()));
  state.SetLabel("goal: under 1 us per item");
}
BENCHMARK(BM_ResolveWatchListOf63);

}  // namespace
