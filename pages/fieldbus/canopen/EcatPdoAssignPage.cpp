/*
 * Shows which PDOs are assigned to the drive's sync managers: a fixed grid of communication types,
 * and one tab each for RPDO and TPDO with a count and a four-row grid. The grids store no text;
 * their draw handlers compute each cell from the parameter image when it is painted. A change is
 * therefore shown by updating the image and then invalidating the grid. PageRefresh does this for
 * received values, while ResolveLists and BuildCycle take part only when the control source is a
 * bus that addresses these objects.
 */
#include "pages/fieldbus/canopen/EcatPdoAssignPage.h"

#include <cstring>
#include <string>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/WindowParts.h"
#include "pages/FieldBusParts.h"
#include "pages/PageBlocks.h"

namespace {

using Frame = TEcatPdoAssignFrame;

const LangText4 kTitle = {{L"Sync Manager PDO", L"Sync Manager PDO", L"Sync Manager PDO", L"同步管理器 PDO"}};
const LangText4 kCommType = {
    {L"Tipo com. Sync Manager", L"Sync Manager comm. type", L"Type comm. Sync Manager", L"同步管理器通信类型"}};
const LangText4 kAssignation = {{L"Assegnazione PDO", L"PDO assignation", L"Affectation PDO", L"PDO 分配"}};
const LangText4 kRpdoList = {
    {L"Lista RPDO assegnati", L"Assigned RPDO List", L"Liste RPDO assignés", L"已分配 RPDO 列表"}};
const LangText4 kTpdoList = {
    {L"Lista TPDO assegnati", L"Assigned TPDO List", L"Liste TPDO assignés", L"已分配 TPDO 列表"}};

}  // namespace

// Both counts come first, then the four RPDO entries and the four TPDO entries.
PageWatchList EcatSmPdoList(const EcatSmPdoLine& l) {
  return PageWatchList(*l.page, {PageImg(l.rpdoCount), PageImg(l.tpdoCount), PageImg(l.rpdo[0]), PageImg(l.rpdo[1]),
                                 PageImg(l.rpdo[2]), PageImg(l.rpdo[3]), PageImg(l.tpdo[0]), PageImg(l.tpdo[1]),
                                 PageImg(l.tpdo[2]), PageImg(l.tpdo[3])});
}

namespace {

// Five rows make one header and four entries; the columns are a narrow row number and the text.
TStringGrid* NewGrid(Frame* f, TWinControl* parent) {
  TStringGrid* g = NewCiA301Grid(f, parent, 5, {30, 300});
  return g;
}

}  // namespace

TEcatPdoAssignFrame::TEcatPdoAssignFrame(TComponent* owner, uint8_t view,
                                                                         const EcatSmPdoLine& line)
    : TPageFrame(owner, view, line.width, line.height, *line.page), pdo_(line) {
  GroupBox_DS301_Sync_Manager_PDO = NewTitleGroup(Panel_frm, 16);
  Panel_smcomtype_number_str =
      FieldbusValueRow(*this, GroupBox_DS301_Sync_Manager_PDO, 26, Panel_smcomtype_number_dat, 60);
  GroupBox_sync_manager_com_type = NewTitleGroup(GroupBox_DS301_Sync_Manager_PDO, 13, alTop, 130);
  StringGrid_smcomtype = NewGrid(this, GroupBox_sync_manager_com_type);
  // The handler looks the grid up through the frame each time it paints, so it relies on
  // StringGrid_smcomtype staying set.
  StringGrid_smcomtype->OnDrawCell = [this](TObject*, int col, int row, const TRect& rect, TGridDrawState) {
    DrawCiA301Cell(StringGrid_smcomtype->Canvas, rect, CommTypeCell(col, row));
  };
  GroupBox_can_assegnazione_PDO = NewTitleGroup(GroupBox_DS301_Sync_Manager_PDO, 13);
  PageControl_tpdo_map = new TPageControl(this);
  PageControl_tpdo_map->Parent = GroupBox_can_assegnazione_PDO;
  PageControl_tpdo_map->Align = alClient;
  // Both tabs come from one body, with `transmit` choosing the members to fill. Running false
  // first puts RPDO at tab index 0, the one made active below.
  for (bool transmit : {false, true}) {
    TTabSheet* t = NewSheet(this, PageControl_tpdo_map, true, transmit ? L"TPDO" : L"RPDO");
    TPanel* count = NewRowPanel(t, 26);
    TPanel* countDat = NewValuePanel(this, count, 60);
    TGroupBox* box = NewTitleGroup(t, 13);
    TStringGrid* grid = NewGrid(this, box);
    // `grid` and `transmit` are captured by value because both are locals of the loop and the
    // handler runs long after it has ended.
    grid->OnDrawCell = [this, grid, transmit](TObject*, int col, int row, const TRect& rect, TGridDrawState) {
      DrawCiA301Cell(grid->Canvas, rect, AssignCell(transmit, col, row));
    };
    (transmit ? TabSheet_tpdo : TabSheet_rpdo) = t;
    (transmit ? Panel_tpdo_num_pdo_assign : Panel_rpdo_num_pdo_assign) = count;
    (transmit ? Panel_tpdo_num_pdo_assign_dat : Panel_rpdo_num_pdo_assign_dat) = countDat;
    (transmit ? GroupBox_list_tpdo_assign : GroupBox_list_rpdo_assign) = box;
    (transmit ? StringGrid_tpdo_SMPDOassign : StringGrid_rpdo_SMPDOassign) = grid;
  }
  PageControl_tpdo_map->ActivePageIndex = 0;
}

// Reads all four entries from the image for each cell, so painting shows the current image. Row 2,
// for example, displays entries[1], and an entry of 0x1601 appears in hex.
CiA301Cell TEcatPdoAssignFrame::AssignCell(bool transmit, int col, int row) const {
  uint16_t entries[4];
  for (unsigned i = 0; i < 4; ++i) entries[i] = ImageU16((transmit ? pdo_.tpdo : pdo_.rpdo)[i].offset);
  return SmAssignCell(col, row, entries, transmit);
}

void TEcatPdoAssignFrame::RepaintAssign(bool transmit) {
  // Counts the requests for a repaint, not the paints themselves; Invalidate only marks the grid,
  // and the drawing follows later.
  ++(transmit ? TpdoPaints : RpdoPaints);
  (transmit ? StringGrid_tpdo_SMPDOassign : StringGrid_rpdo_SMPDOassign)->Invalidate();
}

void TEcatPdoAssignFrame::ShowCounts() {
  // The count is a single byte in the image, read directly at its offset.
  Panel_rpdo_num_pdo_assign_dat->Caption = std::to_wstring(Image()[pdo_.rpdoCount.offset]);
  Panel_tpdo_num_pdo_assign_dat->Caption = std::to_wstring(Image()[pdo_.tpdoCount.offset]);
}

void TEcatPdoAssignFrame::LoadPage() {
  // The counts too, so that a file loaded into view 1 shows its own.
  ShowCounts();
  StringGrid_smcomtype->Invalidate();
  RepaintAssign(false);
  RepaintAssign(true);
}

void TEcatPdoAssignFrame::TextsPage() {
  GroupBox_DS301_Sync_Manager_PDO->Caption = Tx(kTitle);
  GroupBox_sync_manager_com_type->Caption = UnicodeString(L"[1C00h,1..4] ") + Tx(kCommType);
  GroupBox_can_assegnazione_PDO->Caption = Tx(kAssignation);
  GroupBox_list_rpdo_assign->Caption = UnicodeString(L"[1C12h,1..4] ") + Tx(kRpdoList);
  GroupBox_list_tpdo_assign->Caption = UnicodeString(L"[1C13h,1..4] ") + Tx(kTpdoList);
  // On other control sources these three row labels are left as they are, since the objects have
  // no address there to name.
  if (CiA301Bus(ViewControlSource())) {
    Panel_smcomtype_number_str->Caption = CiA301EntriesLabel(0x1C00);
    ShowParamLabel(Field<uint8_t>(pdo_.rpdoCount), Panel_rpdo_num_pdo_assign, ViewIndex);
    ShowParamLabel(Field<uint8_t>(pdo_.tpdoCount), Panel_tpdo_num_pdo_assign, ViewIndex);
  }
  // A constant of the program, not a value read from the drive; it matches the four rows of the
  // communication-type grid.
  Panel_smcomtype_number_dat->Caption = L"4";
  ShowCounts();
  // Headers and communication types follow the language.
  StringGrid_smcomtype->Invalidate();
  RepaintAssign(false);
  RepaintAssign(true);
}

void TEcatPdoAssignFrame::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  // Only view 0 takes over received values, and only while communication is normal; otherwise
  // image and grids keep what they last had.
  if (ViewIndex != 0 || !gate.linkNormal) return;
  uint8_t* img = Image();
  for (bool transmit : {false, true}) {
    const uint32_t count = (transmit ? pdo_.tpdoCount : pdo_.rpdoCount).offset;
    // The count is handled apart from the entries because it has a panel of its own and needs no
    // repaint of the grid.
    SyncShowUnsigned(img + count, ReadBack(img + count),
                     transmit ? Panel_tpdo_num_pdo_assign_dat : Panel_rpdo_num_pdo_assign_dat, 1);
    // All four entries at once, then one repaint of the grid.
    const DictImageField* entries = transmit ? pdo_.tpdo : pdo_.rpdo;
    bool changed = false;
    for (unsigned i = 0; i < 4; ++i) {
      uint8_t* shown = img + entries[i].offset;
      const void* rb = ReadBack(shown);
      // Null means nothing was received for this entry. Otherwise two bytes are compared: a shown
      // 0x1600 against a received 0x1601 differs in the low byte, so it is copied and the grid
      // marked as changed.
      if (!rb || std::memcmp(rb, shown, 2) == 0) continue;
      // The image has to be updated before the repaint, because AssignCell reads the entries from
      // there and not from the received data.
      std::memcpy(shown, rb, 2);
      changed = true;
    }
    if (changed) RepaintAssign(transmit);
  }
}

void TEcatPdoAssignFrame::ResolveLists() {
  // The objects have a bus address under CANopen and EtherCAT only.
  if (CiA301Bus(ViewControlSource())) Unit()->Lists()[0]->Resolve();
}

void TEcatPdoAssignFrame::BuildCycle(PageRequestCycle& cycle) {
  // Tests the same condition as ResolveLists, so a list that was not resolved is not requested
  // either; on other buses the page adds nothing to the cycle.
  if (CiA301Bus(ViewControlSource())) cycle.List(*Unit()->Lists()[0]);
}

