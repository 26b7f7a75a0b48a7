// Parameter dictionary of the VC2 and AFE lines: table selection, search
// lists and lookups by image address or bus key. No UI: the one warning the
// dictionary shows goes through DevHost().warning, which the main window
// points at a message box.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/DictContext.h"
#include "core/DictLiveBlocks.h"
#include "core/VarDescriptor.h"

// Generated from data/dict/ at build time.
extern const VariableTable Vc2VariableTable;
extern const VariableTable Vc2ExtraTable;
extern const VariableTable AfeVariableTable;
extern const VariableTable AfeExtraTable;

// Largest row counts the drives' lists may reach.
constexpr uint32_t kVc2MainRowsMax = 2930;
constexpr uint32_t kVc2ExtraRowsMax = 141;
constexpr uint32_t kAfeMainRowsMax = 432;
constexpr uint32_t kAfeExtraRowsMax = 114;

// Sizes of the blocks of live values held outside the images.
constexpr uint32_t kVc2LiveBlockSize = sizeof(Vc2LiveValues);
constexpr uint32_t kAfeLiveBlockSize = sizeof(AfeLiveValues);

// Image offsets of the bus-flag and ControlSource words.
constexpr uint32_t kVc2BusFlagOffset = 88;
constexpr uint32_t kVc2ControlSourceOffset = 90;
constexpr uint32_t kAfeBusFlagOffset = 92;
constexpr uint32_t kAfeControlSourceOffset = 94;

constexpr uint32_t kExtraRangeCount = 7;
extern ExtraAddressRange Vc2ExtraRanges[kExtraRangeCount];
extern ExtraAddressRange AfeExtraRanges[kExtraRangeCount];

// What the dictionary reads from the rest of the program. The getters start
// out reading the global records and the settings; tests install their own.
// An unset getter answers 0.
struct DictHost {
  std::function<uint8_t()> uiLanguage;           // 0 It, 1 En, 2 Fr, 3 Zh
  std::function<uint8_t()> deviceType;           // 0 VC1, 1 VC2 USB, 2 VC2 Ethernet, 3 AFE
  std::function<uint16_t()> activeControlSource;
  std::function<uint8_t()> busControlState;
  std::function<uint8_t()> fieldbusBoardCode;
  std::function<uint32_t()> driveDeviceCode;     // device code of the connected drive
  // Shows a warning text (stop icon, caption "Attenzione"/"Attention").
  std::function<void(const std::wstring&)> warning;
};
DictHost& DevHost();

// The dictionary in use (the DictContext of the VC2/AFE communication
// record).
DictContext& DictActive();

// ---- Selection -------------------------------------------------------------

enum class DictLine { Vc2, Afe };
// The images a line's dictionary resolves addresses in: by default those of
// the line's global record; a test may set its own.
void DevSetLineImages(DictLine line, const DictImages& images);
DictImages DevLineImages(DictLine line);
DictImages DevGlobalLineImages(DictLine line);

void DevInitExtraRanges();
void DevSelectVc2Dictionary();
void DevSelectAfeDictionary();

// The search lists of the two lines (static storage, rebuilt by the
// selection).
VarTableIndex& Vc2Index();
VarTableIndex& AfeIndex();
ExtraIndex& Vc2ExtraIndex();
ExtraIndex& AfeExtraIndex();
void Vc2BuildAuxVariableIndexList();
void Vc2BuildVariableIndexLists();
void AfeBuildExtraIndex();
void AfeBuildParamIndex();

// Builders on any table (tests use them on fixtures).
void DevBuildVariableIndexLists(const VariableTable& table, VarTableIndex& index);
void DevBuildExtraIndexList(const VariableTable& table, ExtraIndex& index);

// Fills a context for a line's tables without touching the active one.
struct DictLineTables {
  const VariableTable* main;
  const VariableTable* extra;
  const ExtraAddressRange* ranges;
  uint32_t rangeCount;
  uint32_t busFlagOffset;
  uint32_t controlSourceOffset;
  uint8_t line;
};
void DevSelectDictionary(DictContext& ctx, const DictLineTables& tables, const DictImages& images,
                         VarTableIndex& index, ExtraIndex& extraIndex);

// ---- Small mappings --------------------------------------------------------

int DevBusColumn(const VariableTable* table, uint16_t busType);
uint8_t DevBusKind(uint16_t busType);
// ControlSource word of the image of view 0 or 1; 0xFFFF for another view
// or an empty dictionary.
uint16_t DevBusTypeOfSlot(int viewIndex);

// Place of an address in the active line (image 1 mapped onto image 0);
// kPlaceNone for an address outside image 0, image 1 and the live block.
uint32_t DevPlaceOf(const DictContext& ctx, const void* address);
bool DevInExtraRange(const DictContext& ctx, uint32_t place, int& rangeIndex);
bool DevInExtraRange(const void* address, int& rangeIndex);

// The bytes of a row's variable: image 0, the live block or the constant
// (min) of a number-of-entries row; null when the place and `bytes` do not
// lie inside that block.
const uint8_t* DevVarData(const DictContext& ctx, const VarDescriptor& d, uint32_t bytes);
// The current value, sign- or zero-extended by the row's attribute word;
// 0 for a size other than 1, 2 or 4 or a place outside its block.
int64_t DevVarValue(const DictContext& ctx, const VarDescriptor& d);

// A row of a table, or null when the row number is out of range.
const VarDescriptor* DevRow(const VariableTable* table, int row);

// ---- Lookups (row -1: not found) ------------------------------------------

int DevFindByPlace(uint32_t place, const VariableTable* table, const VarAddressEntry* list, uint32_t n);
int DevFindByAddress(const void* address, const VariableTable* table, const VarAddressEntry* list, uint32_t n);

struct DictLookupResult {
  const VariableTable* table = nullptr;
  int row = -1;
  uint32_t count = 0;
  uint8_t kind = 0;  // column kind: column + 1, 0 for the extra table
};
// `kind` keeps the caller's value for an unknown bus type.
DictLookupResult DevLookup(const DictContext& ctx, uint16_t busType, const void* address, uint8_t kind = 0);
DictLookupResult DevLookup(uint16_t busType, const void* address, uint8_t kind = 0);
// DevLookup, and for a field the bus's column lacks, the field's row
// found through any other bus it has a key on (its key on this bus is
// then 0, which the link never sends: core/DevWatch.h). Row -1 only for
// a field the line's dictionary does not hold at all.
DictLookupResult DevLookupHeld(const DictContext& ctx, uint16_t busType, const void* address);
// True when the active dictionary holds the field under some bus.
bool DevHoldsField(const void* address);
// Searches with the column of the view's ControlSource (column 0 for an
// unknown one), then, for a field that column lacks, any column that holds
// it; no warning, no count, no column kind.
const VariableTable* DevLookupVar(const void* address, int viewIndex, int& row);
// DevLookup with the view's ControlSource; null on failure, with warning 1
// when the dictionary does not hold the field under any bus.
const VariableTable* DevLookupForSlot(const void* address, int viewIndex, int& row);
// DevLookupHeld with the given bus type: a field without a key on that bus
// answers the row another bus finds; warning 2 and null only for a field
// no bus holds (or an unknown bus type).
const VariableTable* DevLookupEntry(const void* address, uint16_t busType, int& row);
// Element e of the array or record whose bus key is k in one column's key
// list (element 0: the first row of the object, its number-of-entries row
// for a CANopen array).
int DevLookupArrayEntry(uint32_t k, uint32_t e, const VariableTable* table, const VarKeyEntry* list, uint32_t n);
// The same on a whole list, so that the count always matches the list.
int DevLookupArrayEntry(uint32_t k, uint32_t e, const VariableTable* table, const std::vector<VarKeyEntry>& list);
int DevFindByAddress(const void* address, const VariableTable* table, const std::vector<VarAddressEntry>& list);
// The row named by bus key k in one column's key list when that key is a bus
// address (VarKeyIsBusAddress): the first such entry of the key, so element
// 0 of an object. -1 for a key the list lacks or one of our own numbering.
// For numbers that come from outside (files, the drive's maps).
int DevLookupBusAddress(uint32_t k, int column, const VariableTable* table, const std::vector<VarKeyEntry>& list);

// ---- Warnings ----------------------------------------------------------------

// "INDEX NOT EXIST " + code, shown once per code for the whole run.
void DevWarnIndexOnce(int code);
uint32_t DevWarningMask();
void DevResetWarningMaskForTest();

// ---- Map candidate counts ------------------------------------------------------

struct MapEntryCounts {
  uint16_t class1 = 0;
  uint16_t class2 = 0;
};
extern MapEntryCounts Vc2PnMapCounts;   // DevCountMapEntriesA: Profinet set / actual
extern MapEntryCounts Vc2EipMapCounts;  // DevCountMapEntriesB: EtherNet/IP out / in
extern MapEntryCounts AfePnMapCounts;
extern MapEntryCounts AfeEipMapCounts;
void DevCountMapEntriesA();
void DevCountMapEntriesB();
void DevCountMapEntriesAfeA();
void DevCountMapEntriesAfeB();
MapEntryCounts DevCountMapEntries(const VariableTable& table, const VarTableIndex& index, int column);
