// Sync-manager synchronisation page ("Sync Man. Sincro.", under the CiA 301
// node of the EtherCAT tree): the synchronisation parameters of the output
// (1C32h) and input (1C33h) sync managers, one tab each. Read-only; only the
// list of the shown tab is read, and the values are image fields that stay
// as last read while the link is down.
#pragma once
#include "pages/PagePattern.h"

// The fields the page shows on its line: per tab (output 1C32h, input 1C33h)
// sub-indices 1, 2, 4, 5, 6 and 9.
struct EcatSmSyncroLine {
  const PageLine* page;
  DictImageField fields[2][6];
  int width, height;
  // Two more rows per tab with fixed captions, "Sync0 cycle time" and
  // "Cycle time small cnt", whose values the drive does not report (the
  // panels stay empty).
  bool sync0Rows = false;
};
// The list of a tab (0 output, 1 input) on a line.
PageWatchList EcatSmSyncroList(const EcatSmSyncroLine& line, unsigned tab);

class TEcatSmSyncFrame : public TPageFrame {
 public:
  // Rows of each tab, in order.
  enum Row : unsigned { kSyncMode, kCycleTime, kSyncModeSupported, kMinCycleTime, kCalcCopyTime, kDelayTime, kRows };
  static constexpr unsigned kOutput = 0, kInput = 1;
  TEcatSmSyncFrame(TComponent* owner, uint8_t view, const EcatSmSyncroLine& line);
  TGroupBox* GroupBox_DS301_synchronization;
  TPageControl* PageControl_smsyncro;
  TTabSheet* TabSheet_output;
  TTabSheet* TabSheet_input;
  // [tab][row]: Panel_syncm_out_sync_mode_str .. Panel_syncm_in_delay_time_dat.
  TPanel* Panel_str[2][kRows];
  TPanel* Panel_dat[2][kRows];
  // The two fixed rows of each tab when the line has them (else null):
  // [tab][0] Sync0 cycle time, [tab][1] Cycle time small cnt.
  TPanel* Panel_fixed_str[2][2] = {};
  TPanel* Panel_fixed_dat[2][2] = {};

  // The text of a row's value as the page shows it, at load and refresh
  // alike: the times signed or unsigned as the line's dictionary types them.
  UnicodeString ValueText(unsigned tab, unsigned row, const uint8_t* field) const;

  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }

 private:
  const EcatSmSyncroLine& sync_;
};
