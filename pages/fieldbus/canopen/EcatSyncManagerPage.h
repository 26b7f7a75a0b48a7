// Sync-manager register page ("SyncManager", a child of the "EtherCat"
// folder): the register block of the four sync managers of the drive's
// slave controller (0800h..081Fh), each register in hexadecimal or decimal
// and decoded bit by bit, one tab per sync manager. Read-only; only the
// list of the shown tab is read (kind 0).
#pragma once
#include "pages/PagePattern.h"
#include "pages/fieldbus/canopen/EcatPageParts.h"

// The registers the page shows on its line: per sync manager start address,
// length, control, status, activate and PDI control.
struct EcatSyncManagerLine {
  const PageLine* page;
  DictLiveField regs[4][6];
  int width, height;
};
// The list of sync manager n (0..3) on a line: its six registers.
PageWatchList EcatSyncManagerList(const EcatSyncManagerLine& line, unsigned syncManager);

class TEcatSyncManagerFrame : public TEcatRegisterFrame {
 public:
  static constexpr unsigned kSyncManagers = 4;
  static constexpr unsigned kRows = 15;
  // Rows of a tab, in order.
  enum Row : unsigned {
    kAddress,
    kLength,
    kControl,
    kOperationMode,
    kDirection,
    kBit4,
    kBit5,
    kBit6,
    kStatus,
    kActivate,
    kEnable,
    kRepeatRequest,
    kPdiControl,
    kDeactivate,
    kRepeatAck
  };
  TEcatSyncManagerFrame(TComponent* owner, uint8_t view, const EcatSyncManagerLine& line);
  TGroupBox* GroupBox_SyncManager;
  TPageControl* PageControl_SM;
  TTabSheet* TabSheet_SM[kSyncManagers];  // MB_Write, MB_Read, PD_Write, PD_Read
  TGroupBox* GroupBox_SM[kSyncManagers][4];  // address/length, control, activate, PDI control
  TPanel* Panel_str[kSyncManagers][kRows];
  TPanel* Panel_dat[kSyncManagers][kRows];

  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;
  uint8_t PollMode(PageWatchList&) override { return 0; }
 public:
  void TextsPage() override;

 protected:
  std::vector<DictLiveField> Shown() const override;
  void ShowValues() override;
  void ShowOffline() override;

 private:
  const EcatSyncManagerLine& sm_;
};
