// The telegram map model: two lists of 24 bus ids (a set-point list the
// controller sends, an actual-value list the drive sends) with their counts,
// as a 100-byte record of the EipAssemblyMap layout (little-endian ids, then
// the two counts). One model for every map editor of every line: what
// differs between the maps (the line's dictionary and bus column, a pinned
// first slot, default lists, byte limits, how a record with an unknown first
// id opens) is its TelegramMapConfig.
//
// Records from the drive or a file enter only through Load, which clamps and
// recomputes what it cannot trust: counts are the number of used slots (on
// a telegram of a fixed type, the number of leading entries the type
// carries), never what the record says. Window-free; user-interface thread
// only (the dictionary is read, never locked).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/DevDict.h"
#include "core/DictContext.h"
#include "core/VarDescriptor.h"

constexpr int kMapSlots = 24;
constexpr int kMapRecordBytes = 100;
enum MapList : int { kMapSetList = 0, kMapActList = 1 };

// The line's dictionary the ids are looked up in: its main table, its index
// and the bus column whose keys the ids are (Profinet PNUs, EtherNet/IP
// class << 8 | attribute). Read through the getters at each use, so a user
// dictionary that replaces the tables is followed.
struct MapDictionary {
  const VariableTable& (*table)();
  VarTableIndex& (*index)();
  int column;
};
// (Each line's columns and maps are in its own logic folder.)

struct TelegramMapConfig {
  MapDictionary dict;
  // Slot 0 of each list holds the list's first default id and never moves,
  // nor is removed, nor is displaced by an add.
  bool pinnedFirst = false;
  // Default lists (null: none); a list whose first id differs from its
  // default's opens with the default written over its front.
  const uint16_t* defaults[2] = {nullptr, nullptr};
  uint8_t defaultCounts[2] = {0, 0};
  // The default replaces the whole list (what stood behind it is cleared)
  // rather than only its front.
  bool defaultReplacesList = false;
  // A list whose first id the dictionary does not know opens empty.
  bool emptyWhenFirstUnknown = false;
  // A count says how many leading entries the list's byte limit carries
  // (MapFitCount), not how many slots are used: the counts of a telegram
  // of a fixed type, which the drive sends that far.
  bool countsFit = false;
  // Byte limits of the two lists.
  uint16_t maxBytes[2] = {32, 32};
  // The line's candidate counts (class 1 and 2 rows of the column, taken
  // at start-up) and the function that takes them, run again before the
  // candidates are listed; null: the candidate lists are not bounded.
  MapEntryCounts* counts = nullptr;
  void (*countEntries)() = nullptr;
};

// Byte limits of an additional telegram type: 0 (970) 4/4, 1 (971) 4/8,
// 2 (972) 4/12, 3 (973) 16/16, any other 4/4.
struct MapLimits {
  uint16_t set;
  uint16_t act;
};
MapLimits AddTelegramLimits(uint8_t type);

// A map of a line whose first slot is pinned to its default (an
// EtherNet/IP assembly map, a Profinet telegram so pinned): its dictionary, its
// start-up candidate counts and their counting, its default output (set
// point) and input (actual value) lists.
struct EipMapLine {
  MapDictionary dict;
  MapEntryCounts* counts;
  void (*countEntries)();
  const uint16_t* defaults[2];
  uint8_t defaultCounts[2];
};
constexpr uint16_t kEipMaxBytes = 56;
// The assembly map of a line: slot 0 pinned to the first default id (the
// control word, the status word), a list whose first id differs replaced
// whole by its default, 56 bytes each.
TelegramMapConfig EipAssemblyMapConfig(const EipMapLine& line);
// The same rules with lists of maxBytes each.
TelegramMapConfig PinnedMapConfig(const EipMapLine& line, uint16_t maxBytes);
// The additional Profinet telegram of a type on a dictionary: no pinned
// slot, no defaults, the type's limits (AddTelegramLimits), counts of what
// fits.
TelegramMapConfig AddTelegramConfig(const MapDictionary& dict, uint8_t type);
// The length in bytes of a list of an assembly-map record (100 bytes): the
// sizes of its first count ids (a count above 24 taken as 24) looked up in
// the dictionary's EtherNet/IP key index; ids it does not hold add 0.
int16_t EipMapListBytes(const uint8_t* record, int list, const MapDictionary& dict);
// An EtherNet/IP id as its CIP path: class, instance 1, attribute, in
// decimal ("102,1,100" for 0x6664).
std::wstring EipIdText(uint16_t id);

// One id the user may add to a list.
struct MapCandidate {
  uint16_t id;
  int row;       // dictionary row
  uint8_t size;  // bytes
  bool mapped;   // stands in the list now
};

enum class MapAddResult : uint8_t {
  Added,
  NoSelection,  // no candidate or no slot selected
  Full,         // 24 entries
  Mapped,       // the id stands in the list already
  Overflow,     // the id's bytes would pass the list's limit
};

class TelegramMapModel {
 public:
  explicit TelegramMapModel(const TelegramMapConfig& config);

  // Takes a record (100 bytes): the opening rules of the configuration,
  // then the counts (used slots, or what fits where the configuration
  // says so).
  void Load(const uint8_t* record);
  // Writes the record (100 bytes).
  void Store(uint8_t* record) const;

  const TelegramMapConfig& Config() const { return config_; }
  uint16_t Id(int list, int slot) const { return ids_[list & 1][slot]; }
  uint16_t Count(int list) const { return counts_[list & 1]; }
  // The list's length: the bytes of the ids the dictionary knows.
  uint16_t Bytes(int list) const;
  uint16_t MaxBytes(int list) const { return config_.maxBytes[list & 1]; }
  // True on the list whose refused add over the limit the user is told of.
  static bool TellsOverflow(int list) { return list == kMapSetList; }

  // The candidates of a list in ascending id order: rows of the list's map
  // class whose key on the column goes on the wire (a number of our own
  // names nothing on a drive); no more than the line's start-up count of
  // the class when the configuration names one.
  std::vector<MapCandidate> Candidates(int list) const;
  // The line's count of the list's class as last taken; 0 when the
  // configuration names no counts.
  uint16_t CandidateLength(int list) const;

  // Adds an id after the selected slot (the pinned slot 0 counts as 1): a
  // used slot shifts the rest towards the end, an empty one moves back to
  // right after the last used. slot: in the selected slot, out where the id
  // went (unchanged unless Added).
  MapAddResult Add(int list, uint16_t id, int& slot);
  // Swaps the slot with the one before / after when both are used and none
  // is pinned; returns the slot to select next (-1: leave the selection).
  int MoveUp(int list, int slot);
  int MoveDown(int list, int slot);
  // Removes a used, unpinned slot; the following entries move up.
  bool Remove(int list, int slot);
  // Clears the list and loads its default (no-op without one).
  void LoadDefault(int list);
  bool HasDefaults() const { return config_.defaults[0] != nullptr; }

  // The dictionary's view of an id: row (-1 unknown or 0) and bytes.
  int RowOf(uint16_t id) const;
  uint8_t BytesOf(uint16_t id) const;

 private:
  int FirstMovable() const { return config_.pinnedFirst ? 1 : 0; }
  int UsedSlots(int list) const;
  void Recount(int list);
  TelegramMapConfig config_;
  uint16_t ids_[2][kMapSlots] = {};
  uint16_t counts_[2] = {0, 0};
};

// How many leading entries of a list of 24 ids fit `maxBytes`: the walk
// adds the size of each known id and stops after the first that does not
// fit (empty slots and unknown ids are skipped).
uint16_t MapFitCount(const uint16_t* ids, unsigned maxBytes, const MapDictionary& dict);

// MapFitCount of each list of an additional-telegram record under the
// type's limits. differ: either count differs from the record's.
struct MapFitCounts {
  uint16_t set;
  uint16_t act;
  bool differ;
};
MapFitCounts AddTelegramFitCounts(const uint8_t* record, uint8_t type, const MapDictionary& dict);
