#include "core/DevUserDict.h"

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <memory>

#include "core/DevDict.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "core/dictrow/DictRow.h"
#include "platform/sys/Files.h"
#include "platform/sys/Str.h"

namespace {

// One merged table: its rows, the row sources and the texts they point at.
struct MergedTable {
  std::vector<VarDescriptor> rows;
  std::vector<const char*> sources;
  VariableTable table{};
};

struct Merge {
  MergedTable vc2Main, vc2Extra, afeMain, afeExtra;
  std::deque<std::wstring> texts;
  std::deque<std::array<const wchar_t*, 4>> names;
  std::deque<std::string> sourceNames;
};

std::unique_ptr<Merge> g_merge;

void Start(MergedTable& m, const VariableTable& builtIn) {
  m.rows.assign(builtIn.rows, builtIn.rows + builtIn.count);
  m.sources.assign(builtIn.count, nullptr);
  for (uint32_t r = 0; r < builtIn.count && builtIn.sources; ++r) m.sources[r] = builtIn.sources[r];
  m.table = builtIn;
}

void Finish(MergedTable& m) {
  m.table.rows = m.rows.data();
  m.table.count = static_cast<uint32_t>(m.rows.size());
  m.table.sources = m.sources.data();
}

bool InRanges(const ExtraAddressRange* ranges, uint32_t place) {
  for (uint32_t i = 0; i < kExtraRangeCount; ++i)
    if (ranges[i].start <= place && place < ranges[i].end) return true;
  return false;
}

const wchar_t* Keep(Merge& m, const std::u32string& t) {
  m.texts.emplace_back(t.begin(), t.end());  // wchar_t holds a code point here
  return m.texts.back().c_str();
}

// One accepted row into its table; the reason of a refusal otherwise.
bool Place(Merge& m, const dictrow::Row& r, const std::string& where, std::string& why) {
  const bool afe = r.productLine == "afe";
  MergedTable& main = afe ? m.afeMain : m.vc2Main;
  MergedTable& extra = afe ? m.afeExtra : m.vc2Extra;
  const ExtraAddressRange* ranges = afe ? AfeExtraRanges : Vc2ExtraRanges;
  const uint32_t liveSize = afe ? kAfeLiveBlockSize : kVc2LiveBlockSize;
  const uint32_t maxMain = afe ? kAfeMainRowsMax : kVc2MainRowsMax;
  const uint32_t maxExtra = afe ? kAfeExtraRowsMax : kVc2ExtraRowsMax;
  const uint32_t size = VarSize(r.attr);

  VarDescriptor d{};
  for (int c = 0; c < kBusColumns; ++c) {
    d.key[c] = r.key[c];
    d.sub[c] = static_cast<uint8_t>(r.sub[c]);
    d.src[c] = r.key[c] ? kKeyUser : kKeyNone;
  }
  d.max = r.max;
  d.min = r.min;
  d.attr = r.attr;
  d.elements = static_cast<uint8_t>(r.elements);
  d.eipArray = static_cast<uint8_t>(r.eipArray);
  d.type = static_cast<uint8_t>(r.type);

  MergedTable* table = &main;
  long match = -1;
  if (r.at == dictrow::Row::At::Const) {
    if (!r.key[kColCanOpen] || r.sub[kColCanOpen] != 0) {
      why = "a const row names its CANopen object with sub-index 0 (co=index:0)";
      return false;
    }
    for (std::size_t i = 0; i < main.rows.size(); ++i) {
      const VarDescriptor& b = main.rows[i];
      if (PlaceIsConst(b.var) && b.key[kColCanOpen] == r.key[kColCanOpen] && b.sub[kColCanOpen] == 0) match = static_cast<long>(i);
    }
    d.var = match >= 0 ? main.rows[static_cast<std::size_t>(match)].var
                       : kPlaceConst + 0x8000u + static_cast<uint32_t>(main.rows.size());
  } else {
    if (r.at == dictrow::Row::At::Live) {
      if (r.offset + size > liveSize) {
        why = "live+" + std::to_string(r.offset) + " lies outside the block of live values (" + std::to_string(liveSize) +
              " bytes)";
        return false;
      }
      d.var = kPlaceLive + r.offset;
    } else {
      d.var = r.offset;
    }
    if (InRanges(ranges, d.var)) {
      table = &extra;
      for (int c = 1; c < kBusColumns; ++c) {
        if (r.key[c]) {
          why = "an extra-table row has a key in column 0 (mb) only";
          return false;
        }
      }
      if (!r.key[0]) {
        why = "an extra-table row needs a Modbus key (mb)";
        return false;
      }
    } else {
      bool any = false;
      for (int c = 0; c < kBusColumns; ++c) any |= r.key[c] != 0;
      if (!any) {
        why = "the row has no bus key";
        return false;
      }
    }
    for (std::size_t i = 0; i < table->rows.size(); ++i)
      if (table->rows[i].var == d.var) match = static_cast<long>(i);
  }
  if (r.hasNames) {
    std::array<const wchar_t*, 4> n{};
    for (int l = 0; l < 4; ++l) n[static_cast<std::size_t>(l)] = Keep(m, r.names[l]);
    m.names.push_back(n);
    d.names = m.names.back().data();
  }
  d.unit = r.unit ? Keep(m, *r.unit) : nullptr;
  d.unit2 = r.unit2 ? Keep(m, *r.unit2) : nullptr;
  m.sourceNames.push_back(where);
  const char* source = m.sourceNames.back().c_str();
  if (match >= 0) {
    const std::size_t i = static_cast<std::size_t>(match);
    if (table->sources[i] && std::string(table->sources[i]).rfind("dict/", 0) == 0) {
      why = std::string("the place is already given by ") + table->sources[i];
      return false;
    }
    table->rows[i] = d;
    table->sources[i] = source;
    return true;
  }
  if (table->rows.size() >= (table == &extra ? maxExtra : maxMain)) {
    why = "the table is full";
    return false;
  }
  table->rows.push_back(d);
  table->sources.push_back(source);
  return true;
}

}  // namespace

const VariableTable& Vc2MainTableInUse() { return g_merge ? g_merge->vc2Main.table : Vc2VariableTable; }
const VariableTable& Vc2ExtraTableInUse() { return g_merge ? g_merge->vc2Extra.table : Vc2ExtraTable; }
const VariableTable& AfeMainTableInUse() { return g_merge ? g_merge->afeMain.table : AfeVariableTable; }
const VariableTable& AfeExtraTableInUse() { return g_merge ? g_merge->afeExtra.table : AfeExtraTable; }

bool DevApplyUserTables(const std::vector<UserDictFile>& files, std::string& error, uint32_t& rows) {
  error.clear();
  rows = 0;
  auto m = std::make_unique<Merge>();
  Start(m->vc2Main, Vc2VariableTable);
  Start(m->vc2Extra, Vc2ExtraTable);
  Start(m->afeMain, AfeVariableTable);
  Start(m->afeExtra, AfeExtraTable);
  dictrow::Options options;
  options.defaultSource = dictrow::kSrcGiven;  // every key of the user's counts as given
  options.lineField = true;
  for (const UserDictFile& f : files) {
    std::size_t pos = 0;
    int no = 0;
    while (pos <= f.text.size()) {
      std::size_t end = f.text.find('\n', pos);
      if (end == std::string::npos) end = f.text.size();
      std::string line = f.text.substr(pos, end - pos);
      pos = end + 1;
      ++no;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (dictrow::IsBlankOrComment(line)) {
        if (end == f.text.size()) break;
        continue;
      }
      const std::string where = f.name + ":" + std::to_string(no);
      std::string why;
      try {
        if (!Place(*m, dictrow::ParseRow(line, options), where, why)) {
          error = where + ": " + why;
          return false;
        }
      } catch (const dictrow::RowError& e) {
        error = where + ": " + e.what();
        return false;
      }
      ++rows;
      if (end == f.text.size()) break;
    }
  }
  for (MergedTable* t : {&m->vc2Main, &m->vc2Extra, &m->afeMain, &m->afeExtra}) Finish(*t);
  if (rows == 0) return true;  // nothing of the user's: the built-in tables as they are
  g_merge = std::move(m);
  return true;
}

void DevLoadUserTables(const std::wstring& homeFolder) {
  namespace fs = std::filesystem;
  if (homeFolder.empty()) return;
  const fs::path dir = fs::path(WideToUtf8(homeFolder)) / "dict";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  std::vector<std::string> names;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".dict" && it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  }
  if (names.empty()) return;
  std::sort(names.begin(), names.end());
  std::vector<UserDictFile> files;
  std::string error;
  for (const std::string& n : names) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(homeFolder + L"/dict/" + Utf8ToWide(n), bytes)) {
      error = "dict/" + n + ": cannot be read";
      break;
    }
    files.push_back({"dict/" + n, std::string(bytes.begin(), bytes.end())});
  }
  uint32_t rows = 0;
  if (error.empty() && DevApplyUserTables(files, error, rows)) return;
  CoreMessageBox(Utf8ToWide(error), LangText(TXT_ATTENZIONE), kMbOk | kMbIconError);
}

void DevResetUserTables() { g_merge.reset(); }
