/*
 * Merges rows from the user's dictionary files into copies of the built-in parameter tables and
 * hands out the set in force. DevLoadUserTables reads the files in name order and passes them to
 * DevApplyUserTables, which parses line by line and lets Place or PlaceVc1 replace or add a row.
 * The finished merge is installed only when all rows were accepted, so a refused row leaves the
 * tables in use as they were. The accessors choose between merge and built-in tables on each call.
 * References and text pointers taken from a merge end with it, when another replaces it or
 * DevResetUserTables drops it.
 */
#include "core/DevUserDict.h"

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <memory>

#include "core/DevDict.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "core/Vc1Records.h"
#include "core/dictrow/DictRow.h"
#include "platform/sys/FileRead.h"
#include "platform/sys/Files.h"
#include "platform/sys/Str.h"

namespace {

// One merged table: its rows, the row sources and the texts they point at.
struct MergedTable {
  std::vector<VarDescriptor> rows;
  // Runs parallel to rows, one entry per row, null where no source is known. Whoever adds a row
  // must add here too.
  std::vector<const char*> sources;
  // The view given to readers; it points into the two vectors and is right only after Finish.
  VariableTable table{};
};

// One merged VC1 dictionary, rows in place order.
struct MergedVc1Table {
  std::vector<Vc1VarDescriptor> rows;
  std::vector<const char*> sources;
  Vc1DictTable table{};
};

// Owns all that the merged rows point at. The texts are in deques because adding at the end of a
// deque does not move the elements already there; a vector would move them on growth, and pointers
// to short strings, whose characters lie inside the string object, would dangle.
struct Merge {
  MergedTable vc2Main, vc2Extra, afeMain, afeExtra;
  MergedVc1Table vc1[3];
  std::deque<std::wstring> texts;
  std::deque<std::array<const wchar_t*, 4>> names;
  std::deque<std::string> sourceNames;
};

// Null means that the built-in tables are in use.
std::unique_ptr<Merge> g_merge;

// A merged table (VC2/AFE or VC1) starts as a copy of its built-in rows.
template <class Merged, class BuiltIn>
void Start(Merged& m, const BuiltIn& builtIn) {
  m.rows.assign(builtIn.rows, builtIn.rows + builtIn.count);
  m.sources.assign(builtIn.count, nullptr);
  // A built-in table may come without sources; its entries then stay null.
  for (uint32_t r = 0; r < builtIn.count && builtIn.sources; ++r) m.sources[r] = builtIn.sources[r];
  // Takes over the remaining fields of the table. Rows and count still describe the built-in table
  // until Finish replaces them.
  m.table = builtIn;
}

// Has to run after the last row is added: a growing vector moves its storage and would leave these
// pointers behind.
template <class Merged>
void Finish(Merged& m) {
  m.table.rows = m.rows.data();
  m.table.count = static_cast<uint32_t>(m.rows.size());
  m.table.sources = m.sources.data();
}

// The end of a range is outside it: a range from 10 to 20 holds place 19 but not 20.
bool InRanges(const ExtraAddressRange* ranges, uint32_t place) {
  for (uint32_t i = 0; i < kExtraRangeCount; ++i)
    if (ranges[i].start <= place && place < ranges[i].end) return true;
  return false;
}

const wchar_t* Keep(Merge& m, const std::u32string& t) {
  m.texts.emplace_back(t.begin(), t.end());  // wchar_t holds a code point here
  return m.texts.back().c_str();
}

// The row's names and units, kept in the merge, named by the descriptor
// (a VC2/AFE variable or a VC1 one).
template <class Descriptor>
void KeepTexts(Merge& m, const dictrow::Row& r, Descriptor& d) {
  // Without names in the row the descriptor keeps the null its caller started with.
  if (r.hasNames) {
    std::array<const wchar_t*, 4> n{};
    for (int l = 0; l < 4; ++l) n[static_cast<std::size_t>(l)] = Keep(m, r.names[l]);
    m.names.push_back(n);
    d.names = m.names.back().data();
  }
  d.unit = r.unit ? Keep(m, *r.unit) : nullptr;
  d.unit2 = r.unit2 ? Keep(m, *r.unit2) : nullptr;
}

// One accepted row into its table; the reason of a refusal otherwise.
bool Place(Merge& m, const dictrow::Row& r, const std::string& where, std::string& why) {
  // Builds the descriptor, picks the table, looks for a row with the same place, then replaces
  // that row or appends a new one. On refusal, why holds the reason and the merge may already own
  // texts of the row, so the caller must discard the whole merge.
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
    // Columns without a key are marked as such, so the source never claims a key that is 0.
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
    // A const row has no offset to be recognised by; its CANopen object with sub-index 0 takes
    // that role.
    if (!r.key[kColCanOpen] || r.sub[kColCanOpen] != 0) {
      why = "a const row names its CANopen object with sub-index 0 (co=index:0)";
      return false;
    }
    for (std::size_t i = 0; i < main.rows.size(); ++i) {
      const VarDescriptor& b = main.rows[i];
      if (PlaceIsConst(b.var) && b.key[kColCanOpen] == r.key[kColCanOpen] && b.sub[kColCanOpen] == 0) match = static_cast<long>(i);
    }
    // A replaced row keeps its place. A new one gets a number from the row count, which differs
    // for each one because the table only grows: with 900 rows it is kPlaceConst + 0x8384.
    d.var = match >= 0 ? main.rows[static_cast<std::size_t>(match)].var
                       : kPlaceConst + 0x8000u + static_cast<uint32_t>(main.rows.size());
  } else {
    if (r.at == dictrow::Row::At::Live) {
      // The whole variable must fit: 4 bytes at offset 8 fill a block of 12 exactly and pass, at
      // offset 10 they would end at 14 and are refused.
      if (r.offset + size > liveSize) {
        why = "live+" + std::to_string(r.offset) + " lies outside the block of live values (" + std::to_string(liveSize) +
              " bytes)";
        return false;
      }
      d.var = kPlaceLive + r.offset;
    } else {
      d.var = r.offset;
    }
    // The place alone decides between main and extra table; the row has no say in it. The rules
    // for keys differ: an extra row has just a Modbus key, a main row needs at least one key in
    // some column.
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
  KeepTexts(m, r, d);
  m.sourceNames.push_back(where);
  const char* source = m.sourceNames.back().c_str();
  if (match >= 0) {
    const std::size_t i = static_cast<std::size_t>(match);
    // A source starting with "dict/" marks a row that came from a user's file. A built-in row can
    // thus be replaced once, while a second user row for the same place is refused. Files handed
    // to DevApplyUserTables must carry that prefix in their names.
    if (table->sources[i] && std::string(table->sources[i]).rfind("dict/", 0) == 0) {
      why = std::string("the place is already given by ") + table->sources[i];
      return false;
    }
    // The row is replaced as a whole; names, units or keys the user left out are not taken from
    // the old one.
    table->rows[i] = d;
    table->sources[i] = source;
    return true;
  }
  // The limit concerns added rows only; replacing still works in a full table.
  if (table->rows.size() >= (table == &extra ? maxExtra : maxMain)) {
    why = "the table is full";
    return false;
  }
  table->rows.push_back(d);
  table->sources.push_back(source);
  return true;
}

const Vc1DictTable& Vc1BuiltIn(uint8_t number) {
  return number == 0 ? Vc1GenericDictionary : number == 1 ? Vc1ModbusDictionary : Vc1CanOpenDictionary;
}

// A row of the VC1 form: `line=vc1` among its fields.
bool IsVc1Row(const std::string& line) {
  std::size_t pos = 0;
  // Looks at the tab-separated fields before any parsing, because the two row forms need different
  // parser options.
  while (pos <= line.size()) {
    std::size_t end = line.find('\t', pos);
    if (end == std::string::npos) end = line.size();
    std::string field = line.substr(pos, end - pos);
    // If a field is nothing but spaces, the search finds nothing and the whole field is erased.
    field.erase(0, field.find_first_not_of(' '));
    if (field.rfind("line", 0) == 0) {
      const std::size_t eq = field.find('=');
      if (eq != std::string::npos) {
        std::string name = field.substr(0, eq), value = field.substr(eq + 1);
        // Nothing found plus 1 wraps to 0, so a text of spaces only becomes empty here as well.
        name.erase(name.find_last_not_of(' ') + 1);
        value.erase(0, value.find_first_not_of(' '));
        value.erase(value.find_last_not_of(' ') + 1);
        // The prefix test above also lets longer names through, so the trimmed name is compared in
        // full. The first field named line decides.
        if (name == "line") return value == "vc1";
      }
    }
    pos = end + 1;
  }
  return false;
}

// Counterpart of Place for the three VC1 dictionaries: the row names its dictionary itself, and
// its place must suit that choice. Rows are kept sorted by place, so a new one is inserted and not
// appended.
bool PlaceVc1(Merge& m, const dictrow::Row& r, const std::string& where, std::string& why) {
  const auto dict = r.more.find("dict");
  if (dict == r.more.end()) {
    why = "a VC1 row names its dictionary (dict=generic, modbus or canopen)";
    return false;
  }
  const std::string name = dict->second;
  // 3 stands for an unknown name and is refused just below.
  const uint8_t number = name == "generic" ? 0 : name == "modbus" ? 1 : name == "canopen" ? 2 : 3;
  if (number > 2) {
    why = "field 'dict' must be generic, modbus or canopen";
    return false;
  }
  const uint32_t size = VarSize(r.attr);
  // A length given in the row counts before the size in its attributes.
  const uint32_t bytes = r.length ? r.length : size;
  Vc1VarDescriptor d{};
  d.index = static_cast<uint16_t>(r.key[0]);
  d.sub = static_cast<uint8_t>(r.sub[0]);
  d.src = kKeyUser;
  if (r.at == dictrow::Row::At::Bus) {
    if (r.offset + bytes > sizeof(Vc1BusObjects)) {
      why = "bus+" + std::to_string(r.offset) + " lies outside the drive objects (" +
            std::to_string(sizeof(Vc1BusObjects)) + " bytes)";
      return false;
    }
    d.place = kVc1PlaceBus + r.offset;
  } else {
    d.place = r.offset;
  }
  const bool generic = Vc1PlaceIsImage(d.place) && Vc1InGenericRange(d.place);
  // Checked both ways: a generic row must lie in the generic image bytes, and a row of the other
  // two dictionaries must not.
  if (generic != (number == 0)) {
    why = number == 0 ? "a generic row lies in image bytes 0..53 or 64..119"
                      : "image bytes 0..53 and 64..119 belong to the generic dictionary";
    return false;
  }
  if (VarSpan(r.attr) && number != 1) {
    why = "register pairs are Modbus registers";
    return false;
  }
  d.max = r.max;
  d.min = r.min;
  d.length = static_cast<uint16_t>(r.length);
  // Packs two values into one byte, the size in the upper three bits and the type in the lower
  // five: size 4 and type 7 give 128 + 7 = 135.
  d.type = static_cast<uint8_t>(size << 5 | (r.type & 31));
  d.flags = static_cast<uint8_t>(VarSpan(r.attr) | VarLevel(r.attr) << vc1flag::kClassShift |
                                 (VarSigned(r.attr) ? vc1flag::kSigned : 0));
  KeepTexts(m, r, d);
  MergedVc1Table& t = m.vc1[number];
  // The binary search relies on the place order. With places 4, 8 and 12, a row for 10 gets
  // position 2, in front of 12; a row for 8 finds the existing one and replaces it.
  const auto at = std::lower_bound(t.rows.begin(), t.rows.end(), d.place,
                                   [](const Vc1VarDescriptor& a, uint32_t p) { return a.place < p; });
  const std::size_t i = static_cast<std::size_t>(at - t.rows.begin());
  const bool replace = at != t.rows.end() && at->place == d.place;
  for (std::size_t k = 0; k < t.rows.size(); ++k) {
    if (k != i && t.rows[k].index == d.index && t.rows[k].sub == d.sub) {
      why = "the index is already given to another place" +
            (t.sources[k] ? std::string(" by ") + t.sources[k] : std::string());
      return false;
    }
  }
  m.sourceNames.push_back(where);
  const char* source = m.sourceNames.back().c_str();
  if (replace) {
    if (t.sources[i] && std::string(t.sources[i]).rfind("dict/", 0) == 0) {
      why = std::string("the place is already given by ") + t.sources[i];
      return false;
    }
    t.rows[i] = d;
    t.sources[i] = source;
    return true;
  }
  const uint32_t max = number == 0 ? kVc1GenericRowsMax : number == 1 ? kVc1ModbusRowsMax : kVc1CanOpenRowsMax;
  if (t.rows.size() >= max) {
    why = "the table is full";
    return false;
  }
  // Both inserts use the same position, which keeps the sources parallel to the rows and the
  // places in order.
  t.rows.insert(t.rows.begin() + static_cast<std::ptrdiff_t>(i), d);
  t.sources.insert(t.sources.begin() + static_cast<std::ptrdiff_t>(i), source);
  return true;
}

}  // namespace

// Numbers above 2 are treated as 2, so the array of three is not overrun.
const Vc1DictTable& Vc1DictionaryInUse(uint8_t number) {
  const uint8_t n = number > 2 ? 2 : number;
  return g_merge ? g_merge->vc1[n].table : Vc1BuiltIn(n);
}

// One accepted user row puts the whole merge in use: tables it did not touch are then served as
// copies of the built-in ones.
const VariableTable& Vc2MainTableInUse() { return g_merge ? g_merge->vc2Main.table : Vc2VariableTable; }
const VariableTable& Vc2ExtraTableInUse() { return g_merge ? g_merge->vc2Extra.table : Vc2ExtraTable; }
const VariableTable& AfeMainTableInUse() { return g_merge ? g_merge->afeMain.table : AfeVariableTable; }
const VariableTable& AfeExtraTableInUse() { return g_merge ? g_merge->afeExtra.table : AfeExtraTable; }

// All or nothing: the first refused row ends the run, and the half-built merge is freed with m.
// After a refusal, rows tells how many were accepted before it.
bool DevApplyUserTables(const std::vector<UserDictFile>& files, std::string& error, uint32_t& rows) {
  error.clear();
  rows = 0;
  // Starts from the built-in tables and not from the merge in use, so applying files again does
  // not pile up on earlier rows.
  auto m = std::make_unique<Merge>();
  Start(m->vc2Main, Vc2VariableTable);
  Start(m->vc2Extra, Vc2ExtraTable);
  Start(m->afeMain, AfeVariableTable);
  Start(m->afeExtra, AfeExtraTable);
  for (uint8_t n = 0; n < 3; ++n) Start(m->vc1[n], Vc1BuiltIn(n));
  dictrow::Options options;
  options.defaultSource = dictrow::kSrcGiven;  // every key of the user's counts as given
  options.lineField = true;
  dictrow::Options vc1Options = options;
  vc1Options.form = dictrow::Form::Vc1;
  vc1Options.moreFields = {"dict"};
  for (const UserDictFile& f : files) {
    std::size_t pos = 0;
    int no = 0;
    while (pos <= f.text.size()) {
      std::size_t end = f.text.find('\n', pos);
      if (end == std::string::npos) end = f.text.size();
      std::string line = f.text.substr(pos, end - pos);
      pos = end + 1;
      // Blank and comment lines are counted too, so the number in a message is the line number an
      // editor shows.
      ++no;
      // Files with CR LF line ends are accepted: the CR is taken off before parsing.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (dictrow::IsBlankOrComment(line)) {
        if (end == f.text.size()) break;
        continue;
      }
      const std::string where = f.name + ":" + std::to_string(no);
      std::string why;
      // A malformed row arrives as an exception from ParseRow, a misplaced one as false with a
      // reason; both become the same kind of message, file and line first.
      try {
        const bool vc1 = IsVc1Row(line);
        const dictrow::Row row = dictrow::ParseRow(line, vc1 ? vc1Options : options);
        if (!(vc1 ? PlaceVc1(*m, row, where, why) : Place(*m, row, where, why))) {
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
  for (MergedVc1Table& t : m->vc1) Finish(t);
  if (rows == 0) return true;  // nothing of the user's: the built-in tables as they are
  // Only the pointer moves, the merge stays at its address, so the pointers set by Finish and
  // KeepTexts remain valid. The previous merge is destroyed here.
  g_merge = std::move(m);
  return true;
}

// The largest dictionary file read: every built-in row of the seven tables
// together takes under 1 MiB, so a file that replaces each of them and adds
// as many again stays far below this; a larger one is refused unread.
constexpr std::size_t kUserDictMaxBytes = 16 * 1024 * 1024;

void DevLoadUserTables(const std::wstring& homeFolder) {
  namespace fs = std::filesystem;
  // No home folder, no dict folder or no dictionary in it is the normal case without user tables,
  // and passes without a message.
  if (homeFolder.empty()) return;
  const fs::path dir = fs::path(WideToUtf8(homeFolder)) / "dict";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  std::vector<std::string> names;
  // Every entry named as a dictionary: one that is no regular file (a
  // folder, a pipe) cannot be read, and is told as such, never passed over.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".dict") names.push_back(it->path().filename().string());
  }
  if (names.empty()) return;
  // A directory is listed in no fixed order. Sorting gives added rows the same order on each
  // start, and makes the same file be named when two claim one place.
  std::sort(names.begin(), names.end());
  std::vector<UserDictFile> files;
  std::string error;
  for (const std::string& n : names) {
    std::vector<uint8_t> bytes;
    const FileRead read = ReadFileUpTo(homeFolder + L"/dict/" + Utf8ToWide(n), kUserDictMaxBytes, bytes);
    if (read != FileRead::Done) {
      error = "dict/" + n + (read == FileRead::TooLarge ? ": larger than any dictionary" : ": cannot be read");
      // One unreadable file stops the loading: with error set, the files read so far are not
      // applied either.
      break;
    }
    files.push_back({"dict/" + n, std::string(bytes.begin(), bytes.end())});
  }
  uint32_t rows = 0;
  // Reading and merging share one error text, so a failure of either kind ends in the message box
  // below.
  if (error.empty() && DevApplyUserTables(files, error, rows)) return;
  CoreMessageBox(Utf8ToWide(error), LangText(TXT_ATTENZIONE), kMbOk | kMbIconError);
}

// Frees the merged rows and their texts. Pointers and references to them must not be used after
// this; ask the accessors again to get the built-in tables.
void DevResetUserTables() { g_merge.reset(); }
