// Small helpers the EtherCAT register pages of every line share: the
// slave-controller registers the drive mirrors are values of the line's
// live block (PageLine::liveBytes), so one page serves every line; and the
// cells of the sync-manager grids and the label of an object's number of
// entries.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/DictFields.h"
#include "links/msg/PageLine.h"
#include "pages/CiA301Cells.h"
#include "pages/PagePattern.h"

// The shown copy of a live value of a line.
inline uint8_t* EcatLiveBytes(const PageLine& line, const DictLiveField& f) { return line.liveBytes() + f.offset; }
inline uint32_t EcatLiveUnsigned(const PageLine& line, const DictLiveField& f) {
  uint32_t v = 0;
  std::memcpy(&v, EcatLiveBytes(line, f), f.size <= 4 ? f.size : 4);  // little-endian host
  return v;
}

// A read-only page of mirrored registers that keeps its last values while
// the link is down: each refresh of view 0 with normal communication takes
// the received values of its fields, and when any changed the page draws
// every panel again from the shown values (so that a panel computed from
// several registers follows each of them). View 1 shows the page's offline
// texts and reads nothing.
class TEcatRegisterFrame : public TPageFrame {
 public:
  using TPageFrame::TPageFrame;
  uint32_t ValueDraws = 0;  // how often the panels were drawn (tests)

  void LoadPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;

 protected:
  uint8_t* LiveBytes(const DictLiveField& f) const { return EcatLiveBytes(OwnLine(), f); }
  uint32_t LiveUnsigned(const DictLiveField& f) const { return EcatLiveUnsigned(OwnLine(), f); }
  // The live fields the panels show (each in one of the unit's lists).
  virtual std::vector<DictLiveField> Shown() const = 0;
  // Every value panel from the shown fields (view 0).
  virtual void ShowValues() = 0;
  // View 1.
  virtual void ShowOffline() = 0;
};

// What a synchronisation-type page takes from its line besides its
// registers: the line, the drive's "Sync type display" (an object of the
// CANopen/CoE dictionary) and the page's size.
struct EcatSyncPageLine {
  const PageLine* page;
  DictLiveField syncType;
  int width, height;
};
// The synchronisation-type list of a page on a line.
PageWatchList EcatSyncTypeList(const EcatSyncPageLine& line);

// A register page that also shows the drive's synchronisation type (the
// distributed-clocks and watchdog pages): its unit holds the register list
// (read as kind 0) and then the synchronisation-type list, an object of the
// CANopen/CoE dictionary that only CANopen and EtherCAT give an address;
// the two are read in turn, one every 25 ms. The page opens with a group
// holding the synchronisation type's row.
class TEcatSyncTypeFrame : public TEcatRegisterFrame {
 public:
  // `title` names the synchronisation type's group.
  TEcatSyncTypeFrame(TComponent* owner, uint8_t view, const EcatSyncPageLine& line, const LangText4& title);
  TGroupBox* GroupBox_sync;
  TPanel* Panel_sync_mode_set_str;
  TPanel* Panel_sync_mode_set_dat;

  // The groups' and rows' captions in the UI language, then the
  // synchronisation type's label and values (TextsSyncType).
  void TextsPage() override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;
  // A refused list is asked again (the default): passing the turn on a
  // refusal starved the register list while the other read was still out.
  uint8_t PollMode(PageWatchList& list) override;
  uint32_t ReadInterval() const override { return 25; }

 protected:
  PageWatchList& Registers() const { return *Unit()->Lists()[0]; }
  PageWatchList& SyncType() const { return *Unit()->Lists()[1]; }
  // True when the synchronisation type has a bus address under the
  // view's control source.
  bool SyncTypeOnBus() const;
  const DictLiveField& SyncTypeField() const { return sync_.syncType; }
  // A register's row (26 pixels) in a group with its value panel at the
  // right end.
  TPanel* NewRegisterRow(TWinControl* group, TPanel*& value, int valueWidth);
  // A register row of a group: its caption and value panels and what its
  // caption says (address, name, the unit after the name).
  struct RegisterRow {
    TPanel** caption;
    TPanel** value;
    const wchar_t* address;
    const LangText4* name;
    const wchar_t* unit = L"";
  };
  // A titled group of register rows below the groups before it, `height`
  // pixels high (0: the rest of the page), each value panel valueWidth
  // wide. The page's texts caption the group "<title>[Reg]" and each row
  // "<address><name><unit>".
  TGroupBox* NewRegisterGroup(const LangText4& title, int height, int valueWidth,
                              std::initializer_list<RegisterRow> rows);
  // The synchronisation type's value (view 0).
  void ShowSyncType();

 private:
  // The end of the page's texts: the synchronisation type's label when it
  // is on the bus, and on view 0 every value again (the synchronisation
  // type's text follows the language).
  void TextsSyncType();

  // A caption the page's texts set: prefix, name in the UI language, suffix.
  struct RegisterCaption {
    TControl* control;
    const wchar_t* prefix;
    const LangText4* name;
    const wchar_t* suffix;
  };
  const EcatSyncPageLine& sync_;
  const LangText4& title_;
  std::vector<RegisterCaption> captions_;
};

// Declares a synchronisation-type page's unit with its two lists (the
// registers, the synchronisation type) and the accessor of its frame.
#define ECAT_SYNC_TYPE_PAGE_UNIT(unit, accessor, Frame)  \
  namespace unit {                                       \
  PageUnit& Unit();                                   \
  PageWatchList& Registers();                             \
  PageWatchList& SyncType();                              \
  }                                                      \
  inline Frame* accessor(uint8_t view) {                 \
    return PageInstance<Frame>(unit::Unit(), view);   \
  }

// Defines what ECAT_SYNC_TYPE_PAGE_UNIT declares for a page on a line: the
// register list (registerList(line)), the synchronisation-type list
// (line.sync), the unit holding them in that order, its list accessors and
// its callbacks.
#define ECAT_SYNC_TYPE_PAGE_DEFINE(unit, Frame, line, registerList)                    \
  namespace {                                                                         \
  PageWatchList g_registers = registerList(line);                                     \
  PageWatchList g_syncType = EcatSyncTypeList((line).sync);                           \
  PageUnit g_unit{#unit, MakePageFrame<Frame>, {&g_registers, &g_syncType}};          \
  }                                                                                   \
  namespace unit {                                                                    \
  PageWatchList& Registers() { return g_registers; }                                  \
  PageWatchList& SyncType() { return g_syncType; }                                    \
  }                                                                                   \
  PAGE_UNIT_CALLBACKS(unit, g_unit)

// A register's value in decimal, as the register pages show it.
UnicodeString EcatDecimal(int64_t v);

// Sets a panel's caption only when it changes.
void SetCaptionIfChanged(TPanel* panel, const UnicodeString& text);

// The sync-manager grids of the EtherCAT PDO assignment page (2 columns,
// rows 1..4): the fixed communication type of each sync manager, and the
// assigned PDOs of sync manager 2 or 3 ("1600h", "0h" for an empty entry).
CiA301Cell SmCommTypeCell(int col, int row);
CiA301Cell SmAssignCell(int col, int row, const uint16_t* entries, bool transmit);

// The label of the number-of-entries constant of a CANopen object (its
// sub-index 0, a value of the program rather than of the image, so the
// label functions of image fields cannot name it): "[1C00h,0] " and the
// dictionary's name; empty when the dictionary lacks it.
UnicodeString CiA301EntriesLabel(uint32_t object);
