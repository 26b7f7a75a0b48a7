/*
 * Lays out a positioner page with one sheet for a single target and one for the position table,
 * and fills in the parts that the shared I/O positioner frame leaves to its pages. kLine tells
 * that frame which modes exist and what to poll in each; the grid asks GridContext for its
 * columns, marking and active row. Live position is registered with the frame, whereas the
 * pressure is handled here because its decimals depend on a flag bit that may change while the
 * page is open. Both sheets hold their own panels for the same live values and are always written
 * together.
 */
#include "vc2/machine/Vc2frm_pistone_pos_iomdb.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/DictFields.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/LinkMessage.h"
#include "pages/PageBlocks.h"
#include "pages/PageWidgets.h"
#include "vc2/machine/Vc2PressureParts.h"
#include "vc2/main/logic/PosTable.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/Vc2PagePattern.h"

namespace {

using namespace Vc2Fields;

// Indexed by the mode value, so the order is fixed: 0 single, 1 selection by inputs, 2 start by
// inputs. A mode has to be checked before it is used as an index here.
const LangText4 kModes[3] = {
    {{L"Quota singola", L"Single position", L"Position unique", L"单一位置"}},
    {{L"Pos-Tab input-selezione", L"Pos-Tab input-selection", L"Pos-Tab entrée-sélection", L"位置表 输入选择"}},
    {{L"Pos-Tab input-start", L"Pos-Tab input-start", L"Pos-Tab entrée-start", L"位置表 输入启动"}}};
const LangText4 kUniquePosition = {{L"Quota singola", L"Unique position", L"Position unique", L"单一位置"}};
const wchar_t* const kThreeDashes = L"---";

constexpr uint32_t kOffMode = kPosManagement_5732.offset;
constexpr uint32_t kOffCylFlags = kServoCylinderFlags.offset;
constexpr int kSingleFrameWidth = 540;
constexpr int kRow = TVC2IoPosFrame::kRow;
// The servo-cylinder control type of the I/O and Modbus control-type words.
constexpr uint16_t kCylinderControlType = 6;

// The single mode polls the target, speed and ramps, which the table list leaves out.
Vc2WatchList g_single{PageImg(kServoCylinderFlags), PageImg(kPosManagement_5732), PageImg(kPositionFlag1),
                      PageImg(kPositionFlag2),      PageImg(kDriveFlag1),         PageImg(kTargetPosition),
                      PageImg(kVelocity_1732),      PageImg(kAcceleration_1736),  PageImg(kDeceleration_1740),
                      PageLive(kPosActualValue),    Vc2MeasuredPressureWatch()};
// The table mode adds the live selection index and position number instead. The flag words, the
// position and the pressure are in both lists, as both sheets need them.
Vc2WatchList g_table{PageImg(kServoCylinderFlags),   PageImg(kPosManagement_5732), PageImg(kPositionFlag1),
                     PageImg(kPositionFlag2),        PageImg(kDriveFlag1),         PageLive(kPosActualValue),
                     PageLive(kSelectionIndex_Live688), PageLive(kPosNumber),      Vc2MeasuredPressureWatch()};
// The table is read in two blocks of kPosTableHalfBytes each, with its own start for each half.
Vc2ObjectRead g_half1{kPosition_1800, kPosTableHalfBytes};
Vc2ObjectRead g_half2{kPosition_2440, kPosTableHalfBytes};

// The mode sets are bit masks with bit n for mode n. SingleModes = 1 is mode 0 alone, IndexModes =
// 2 | 4 = 6 covers modes 1 and 2, and CycleModes = 0 means no mode. A new mode needs its bit here,
// its text in kModes and a higher ModeCount.
const IoPosLine kLine{.ModeOffset = kOffMode, .Modes = kModes, .ModeCount = 3, .SingleModes = 1,
                      .CycleModes = 0, .IndexModes = (1u << 1) | (1u << 2),
                      .SignedCounters = true, .KeepsSentMode = false,
                      .StartTypeOnlyUnderModbus = true, .GridColumns = 9,
                      .SingleList = &g_single, .TableList = &g_table, .Half1 = &g_half1, .Half2 = &g_half2};

PageUnit g_unit{"Vc2frm_pistone_pos_iomdb",
                   MakePageFrame<TVC2Frame_pistone_pos_iomdb>,
                   {&g_single, &g_table},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

// The width handed on as the last argument, 540 - 10 = 530, is the w used for the panels below;
// the two have to stay equal.
TVC2Frame_pistone_pos_iomdb::TVC2Frame_pistone_pos_iomdb(TComponent* owner, uint8_t view)
    : TVC2IoPosFrame(owner, view, kLine, kSingleFrameWidth, 420, kSingleFrameWidth - 10) {
  const int w = kSingleFrameWidth - 10;
  // Fields start at 4 and are w - 12 = 518 wide, the same width as the combo rows.
  auto field = [this, w](TWinControl* parent, int top) { return NewFieldPanelAt(*this, parent, 4, top, w - 12, kRow); };

  // Single mode.
  Panel_TabSheet_one = NewPlainPanel(this, Panel_frm, 0, 0, w, 12 * kRow + 20);
  // Both sheets fill the same client area, so just one may be visible at a time; the table sheet
  // starts hidden.
  Panel_TabSheet_one->Align = alClient;
  GroupBox_singola_quota = NewTitleGroup(Panel_TabSheet_one, 14);
  // y holds the top of the current row and each call advances it in its argument, so the order of
  // these statements is the order on screen. The first combo row is at 18, the fourth at 18 + 3 *
  // kRow.
  int y = 18;
  AddComboRow(GroupBox_singola_quota, y, w - 12, Panel_tipo_single_inedge_or_cont,
              ComboBox_tipo_single_inedge_or_cont, Panel_flgx_tipo_single_inedge_or_cont,
              Shared(&TVC2IoPosFrame::ComboBox_tipo_single_inedge_or_contChange));
  AddComboRow(GroupBox_singola_quota, y += kRow, w - 12, Panel_set_input_an0, ComboBox_set_input_an0,
              Panel_flgx_set_input_an0, Shared(&TVC2IoPosFrame::ComboBox_set_input_an0Change));
  AddComboRow(GroupBox_singola_quota, y += kRow, w - 12, Panel_set_input_an1, ComboBox_set_input_an1,
              Panel_flgx_set_input_an1, Shared(&TVC2IoPosFrame::ComboBox_set_input_an1Change));
  AddComboRow(GroupBox_singola_quota, y += kRow, w - 12, Panel_pos_single_assol_relativ,
              ComboBox_pos_single_assol_relativ, Panel_flgx_pos_single_assol_relativ,
              Shared(&TVC2IoPosFrame::ComboBox_pos_single_assol_relativChange));
  FlowPanel_pos_rif = field(GroupBox_singola_quota, y += kRow);
  FlowPanel_pos_speed = field(GroupBox_singola_quota, y += kRow);
  FlowPanel_pos_accel = field(GroupBox_singola_quota, y += kRow);
  FlowPanel_pos_decel = field(GroupBox_singola_quota, y += kRow);
  // The extra 6 sets the measured values apart from the fields. It stays in y, so the position row
  // is at 24 + 8 * kRow and the pressure row at 24 + 9 * kRow.
  Panel_pistone_pos_one_mis_str = NewPlainPanel(this, GroupBox_singola_quota, 4, y += kRow + 6, w - 12, kRow);
  Panel_pistone_pos_one_mis_str->Alignment = taLeftJustify;
  Panel_pistone_pos_one_mis_dat = NewValuePanel(this, Panel_pistone_pos_one_mis_str, 130);
  Panel_press_mis_one_str = NewPlainPanel(this, GroupBox_singola_quota, 4, y += kRow, w - 12, kRow);
  Panel_press_mis_one_str->Alignment = taLeftJustify;
  Panel_press_mis_one_dat = NewValuePanel(this, Panel_press_mis_one_str, 130);

  // Table modes.
  Panel_TabSheet_tab = NewPlainPanel(this, Panel_frm, 0, 0, w, 600);
  Panel_TabSheet_tab->Align = alClient;
  Panel_TabSheet_tab->Visible = false;
  Panel_set_select_cicli = NewPlainPanel(this, Panel_TabSheet_tab, 0, 0, w, 4 * kRow + 10);
  Panel_set_select_cicli->Align = alTop;
  Panel_posx_mis = NewPlainPanel(this, Panel_set_select_cicli, 0, 0, w, 4 * kRow + 4);
  Panel_posx_mis->Align = alTop;
  // Makes a caption panel with a value panel inside it; the caption is returned and the value
  // comes back through dat, so one call fills two members.
  auto value = [this, w](int top, TPanel*& dat, int width) {
    TPanel* p = NewPlainPanel(this, Panel_posx_mis, 4, top, w - 12, kRow);
    p->Alignment = taLeftJustify;
    dat = NewValuePanel(this, p, width);
    return p;
  };
  // Four rows from 2 on end at 2 + 4 * kRow, just inside the 4 * kRow + 4 of Panel_posx_mis. A
  // fifth row needs both this panel and its parent made taller.
  Panel_pistone_pos_tab_mis_str = value(2, Panel_pistone_pos_tab_mis_dat, 130);
  Panel_press_mis_tab_str = value(2 + kRow, Panel_press_mis_tab_dat, 130);
  Panel_index_select_str = value(2 + 2 * kRow, Panel_index_select_dat, 80);
  Panel_pos_num_str = value(2 + 3 * kRow, Panel_pos_num_dat, 80);
  GroupBox_tabella_quote = NewTitleGroup(Panel_TabSheet_tab, 14);
  Grid = std::make_unique<Vc2PosTableGrid>(this, GroupBox_tabella_quote, kPosGridModbusDesignWidths,
                                           kLine.GridColumns, 28, true);
  // The grid gets a callback and not a fixed context, so each call sees the current mode, link
  // state and active position. It captures this, and the frame owns the grid.
  Grid->Context = [this] { return GridContext(); };
  // The position is registered for both sheets, so neither shows an old value after a mode change.
  // The pressure is not registered here; RefreshLive updates it.
  for (TPanel* p : {Panel_pistone_pos_one_mis_dat, Panel_pistone_pos_tab_mis_dat})
    AddLiveDisplay(p, PageLive(kPosActualValue), PageShow::Signed, 1, 0, true);
}

// Bit 8 of the cylinder flags set means tenths of bar. RefreshLive compares and merges the same
// bit, so the two places have to agree.
bool TVC2Frame_pistone_pos_iomdb::Tenths() const { return PageBit(ImageU16(kOffCylFlags), 8); }

// Mode 1 gives CylinderSelect with Groups, mode 2 gives CylinderStart with StartGroups. Any other
// value falls to CylinderStart with Groups, so an unknown mode still yields a valid context.
PosGridContext TVC2Frame_pistone_pos_iomdb::GridContext() const {
  PosGridContext c;
  const uint16_t mode = Mode();
  // Mode 1 has no "Output" column; only mode 2 greys by start inputs.
  c.Variant = mode == 1 ? PosGridVariant::CylinderSelect : PosGridVariant::CylinderStart;
  c.State.Marking = mode == 2 ? PosGridMarking::StartGroups : PosGridMarking::Groups;
  // View 1 counts as online whatever the link does, because it shows no drive; view 0 depends on
  // the link flag.
  c.State.Online = ViewIndex == 1 || LinkFlagTest(0, LF0_LINK_UP);
  // The offline copy counts the I/O inputs whatever bus the drive uses.
  if (mode == 2)
    c.State.StartCount = PosTableStartInputCount(Image(), ViewIndex == 0 ? ViewControlSource() : 0, Vc2DriveModel(),
                                                 kCylinderControlType);
  // The live number is converted to a grid row; the offline view has no running position and
  // passes 0.
  c.State.ActiveRow = ViewIndex == 0 ? PosGridRowOfNumber(LiveU16(kPosNumber)) : 0;
  c.Model = Vc2DriveModel();
  c.AddressHint = true;
  return c;
}

// Speed and ramps are unsigned fields but are limited to 1 through 2147483647, so 0 cannot be
// entered and the value also fits a signed 32-bit number. The target alone may be negative. A
// double holds both limits exactly.
void TVC2Frame_pistone_pos_iomdb::CreateEditors() {
  constexpr double kS32Max = 2147483647.0, kS32Min = -2147483648.0;
  AddEditor<int32_t>(FlowPanel_pos_rif, Field<int32_t>(kTargetPosition), kS32Max, kS32Min, 0, 110);
  AddEditor<uint32_t>(FlowPanel_pos_speed, Field<uint32_t>(kVelocity_1732), kS32Max, 1, 0, 110);
  AddEditor<uint32_t>(FlowPanel_pos_accel, Field<uint32_t>(kAcceleration_1736), kS32Max, 1, 0, 110);
  AddEditor<uint32_t>(FlowPanel_pos_decel, Field<uint32_t>(kDeceleration_1740), kS32Max, 1, 0, 110);
  CreateGridEditors();
  SingleWidth = kSingleFrameWidth;
  SingleHeight = Panel_TabSheet_one->Height() + ControlBar_pos->Height() + 40;
}

// Writes both sheets, the hidden one too, so a mode change needs no new formatting.
void TVC2Frame_pistone_pos_iomdb::ShowPressure() {
  const UnicodeString text = Vc2LivePressureText(*this, kMeasuredPressure, Tenths());
  Panel_press_mis_one_dat->Caption = text;
  Panel_press_mis_tab_dat->Caption = text;
}

// TableMode() is tested before mode is used as an index into the three entries of kModes. The test
// looks at the page's own state and not at the argument, so the caller has to pass the current
// mode.
void TVC2Frame_pistone_pos_iomdb::LayTable(uint16_t mode) {
  if (!TableMode()) return;
  // The inputs choose the rows: the grid takes three more rows.
  LayoutCyclePanel();
  GroupBox_tabella_quote->Caption = Tx(kModes[mode]);
}

void TVC2Frame_pistone_pos_iomdb::TextsPage() {
  GroupBox_singola_quota->Caption = Tx(kUniquePosition);
  // A mode the page does not know names no mode: the table's own caption.
  GroupBox_tabella_quote->Caption = Tx(TableMode() ? kModes[Mode()] : kPosTableTitle);
  ShowCommonTexts();
  Grid->Redraw();
}

// The base sets its own labels first, then the caption panels of this page follow. Each live value
// has one caption per sheet, with the same source for both.
void TVC2Frame_pistone_pos_iomdb::AfterTexts() {
  TVC2IoPosFrame::AfterTexts();
  ShowParamLabel(LiveBytes(kPosActualValue), Panel_pistone_pos_one_mis_str, ViewIndex);
  ShowParamLabel(LiveBytes(kPosActualValue), Panel_pistone_pos_tab_mis_str, ViewIndex);
  ShowParamLabel(Vc2MeasuredPressureShown(), Panel_press_mis_one_str, ViewIndex);
  ShowParamLabel(Vc2MeasuredPressureShown(), Panel_press_mis_tab_str, ViewIndex);
}

// Clears only the position and pressure panels that this class adds; the selection index and
// position number are not touched here.
void TVC2Frame_pistone_pos_iomdb::ShowNoLiveValues() {
  Panel_pistone_pos_one_mis_dat->Caption = kPageNoValue;
  Panel_pistone_pos_tab_mis_dat->Caption = kPageNoValue;
  Panel_press_mis_one_dat->Caption = kThreeDashes;
  Panel_press_mis_tab_dat->Caption = kThreeDashes;
}

// Seeding comes first because ShowPressure formats the value held for this view.
void TVC2Frame_pistone_pos_iomdb::SeedLiveValues() {
  Vc2SeedLivePressure(*this, kMeasuredPressure);
  ShowPressure();
}

void TVC2Frame_pistone_pos_iomdb::RefreshLive() {
  // The pressure's precision follows the drive under every control source.
  uint16_t flags = 0;
  // Without a read-back the precision counts as unchanged, and flags is not looked at. If the
  // image has bit 8 clear and the drive reports it set, precision becomes true, and Tenths()
  // returns the new setting once the next line has run.
  const bool precision = ReadBackU16(kOffCylFlags, flags) && PageBit(flags, 8) != Tenths();
  // Only bit 8 is taken over; other bits of the shared word keep their image value even if the
  // drive reports them differently.
  if (precision) SetImageU16(kOffCylFlags, PageWithBit(ImageU16(kOffCylFlags), 8, PageBit(flags, 8)));
  // The sync has to stay on the left of ||, otherwise a precision change would skip it. It gets
  // only the single sheet's panel; ShowPressure then carries the text to both sheets, also when
  // only the precision has changed and the raw pressure has not.
  if (Vc2SyncMeasuredPressure(*this, Panel_press_mis_one_dat, Tenths()) || precision) ShowPressure();
}

namespace Vc2frm_pistone_pos_iomdb {
PageWatchList& SingleList() { return g_single; }
PageWatchList& TableList() { return g_table; }
// 0 selects the first half; any other value selects the second.
PageObjectRead& TableHalf(unsigned half) { return half ? g_half2 : g_half1; }
}  // namespace Vc2frm_pistone_pos_iomdb

PAGE_UNIT_CALLBACKS(Vc2frm_pistone_pos_iomdb, g_unit)
