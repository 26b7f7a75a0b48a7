// Sync-manager PDO page ("Sync Manager PDO", under the CiA 301 node of the
// EtherCAT tree): the communication type of the four sync managers (fixed
// texts; the drive's 1C00h is not read) and the PDOs assigned to sync
// managers 2 and 3 (1C12h, 1C13h). Read-only; the values are image fields,
// so they stay as last read while the link is down.
#pragma once
#include "pages/CiA301Cells.h"
#include "pages/PagePattern.h"
#include "pages/fieldbus/canopen/EcatPageParts.h"

// The fields the page shows on its line: the numbers of assigned PDOs
// (1C12h/1C13h sub 0) and the entries (subs 1..4).
struct EcatSmPdoLine {
  const PageLine* page;
  DictImageField rpdoCount, tpdoCount;
  DictImageField rpdo[4], tpdo[4];
  int width, height;
};
// The page's list on a line: both counts, then the RPDO and TPDO entries.
PageWatchList EcatSmPdoList(const EcatSmPdoLine& line);

class TEcatPdoAssignFrame : public TPageFrame {
 public:
  TEcatPdoAssignFrame(TComponent* owner, uint8_t view, const EcatSmPdoLine& line);
  TGroupBox* GroupBox_DS301_Sync_Manager_PDO;
  TPanel* Panel_smcomtype_number_str;
  TPanel* Panel_smcomtype_number_dat;
  TGroupBox* GroupBox_sync_manager_com_type;
  TStringGrid* StringGrid_smcomtype;
  TGroupBox* GroupBox_can_assegnazione_PDO;
  TPageControl* PageControl_tpdo_map;
  TTabSheet* TabSheet_rpdo;
  TTabSheet* TabSheet_tpdo;
  TPanel* Panel_rpdo_num_pdo_assign;
  TPanel* Panel_rpdo_num_pdo_assign_dat;
  TGroupBox* GroupBox_list_rpdo_assign;
  TStringGrid* StringGrid_rpdo_SMPDOassign;
  TPanel* Panel_tpdo_num_pdo_assign;
  TPanel* Panel_tpdo_num_pdo_assign_dat;
  TGroupBox* GroupBox_list_tpdo_assign;
  TStringGrid* StringGrid_tpdo_SMPDOassign;
  uint32_t RpdoPaints = 0;  // repaints of the assignment grids asked for (tests)
  uint32_t TpdoPaints = 0;

  // The cell each grid draws now, from the image of the frame's view.
  CiA301Cell CommTypeCell(int col, int row) const { return SmCommTypeCell(col, row); }
  CiA301Cell AssignCell(bool transmit, int col, int row) const;

  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }

 private:
  void ShowCounts();
  void RepaintAssign(bool transmit);
  const EcatSmPdoLine& pdo_;
};
