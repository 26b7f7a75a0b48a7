/*
 * Edits the cam's engagement type and shows the one sheet of fields that belongs to it. The
 * constructor builds the controls and ties the combo to the type word; CreateEditors then puts one
 * 32-bit editor in each field panel, so the panels must exist first. The sheet has no state of its
 * own: ShowSheet derives it from the type word in the image, on load, after a user's choice and on
 * a refresh that takes parameters.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam_agg.h"

#include "core/forms/ParamDisplay.h"
#include "pages/FieldPanelRows.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTitle = {{L"Aggancio camma", L"Cam engagement", L"Engagement came", L"凸轮啮合"}};
const LangText4 kInPhase = {{L"Aggancio in fase", L"Engagement in phase", L"Engagement en phase", L"相位啮合"}};
const LangText4 kInRamp = {{L"Aggancio in rampa", L"Engagement in ramp", L"Engagement en rampe", L"斜坡啮合"}};
const LangText4 kEngagementType = {{L"Tipo aggancio", L"Engagement type", L"Type d'engagement", L"啮合方式"}};
// An item's position is the value of the type word, 0 to 2. ShowSheet lists its sheets in the same
// order, so both must be reordered together.
const LangText4 kItems[3] = {
    {{L"Immediato", L"Immediate", L"Immédiat", L"立即"}},
    {{L"Fase master", L"Master phase", L"Phase maître", L"主轴相位"}},
    {{L"In rampa", L"On ramp", L"En rampe", L"斜坡"}},
};

Vc2WatchList g_watch{PageImg(kEngagementType_3168), PageImg(kStartEngagePhase), PageImg(kStartRampPhase),
                     PageImg(kMasterSpace), PageImg(kSlaveSpace)};
PageUnit g_unit{"Vc2frm_mdb_cam_agg", MakePageFrame<TVC2Frame_mdb_cam_agg>, {&g_watch}};

}  // namespace

TVC2Frame_mdb_cam_agg::TVC2Frame_mdb_cam_agg(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 470, 280, kVc2PageLine) {
  GroupBox_cam_agg = NewTitleGroup(Panel_frm, 16);
  Panel_modo_aggancio = Vc2MotionComboRow(this, GroupBox_cam_agg, 170, 0, ComboBox_modo_aggancio);
  PageControl_modo_agg = Vc2MotionPageControl(this, GroupBox_cam_agg, 170);
  TabSheet_agg_immediato = Vc2MotionSheet(this, PageControl_modo_agg, false);
  TabSheet_agg_in_fase = Vc2MotionSheet(this, PageControl_modo_agg, false);
  TabSheet_agg_in_rampa = Vc2MotionSheet(this, PageControl_modo_agg, false);
  GroupBox_agg_in_fase = NewTitleGroup(TabSheet_agg_in_fase, 14);
  FlowPanel_fase_start = NewFieldPanel(GroupBox_agg_in_fase, 34);
  GroupBox_agg_in_rampa = NewTitleGroup(TabSheet_agg_in_rampa, 14);
  NewFieldPanels(*this, GroupBox_agg_in_rampa, 34,
                 {&FlowPanel_fase_start_agg, &FlowPanel_spazio_agg_master, &FlowPanel_spazio_agg_slave});
  auto* type = AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_modo_aggancio, kEngagementType_3168.offset,
                                                          0xFFFF, PageComboItems{&kItems[0], &kItems[1], &kItems[2]},
                                                          nullptr, nullptr, Panel_modo_aggancio));
  // Switches the sheet at once instead of at the next refresh. ShowSheet reads the image, so the
  // new type must already be stored there when this runs.
  type->OnUserChange = [this] { ShowSheet(); };
}

void TVC2Frame_mdb_cam_agg::CreateEditors() {
  // The two start phases are separate parameters: a phase entered on the in-phase sheet does not
  // carry over to the ramp sheet.
  AddEditor<uint32_t>(FlowPanel_fase_start, kStartEngagePhase, 0);
  AddEditor<uint32_t>(FlowPanel_fase_start_agg, kStartRampPhase, 0);
  AddEditor<uint32_t>(FlowPanel_spazio_agg_master, kMasterSpace, 0);
  AddEditor<uint32_t>(FlowPanel_spazio_agg_slave, kSlaveSpace, 0);
}

void TVC2Frame_mdb_cam_agg::ShowSheet() {
  TTabSheet* const sheets[3] = {TabSheet_agg_immediato, TabSheet_agg_in_fase, TabSheet_agg_in_rampa};
  const uint16_t type = ImageU16(kEngagementType_3168.offset);
  // The type is unsigned, so one comparison bounds the index: 2 opens the ramp sheet, 7 changes
  // nothing. The active page is compared first so that repeated refreshes do not set the same
  // sheet again.
  if (type < 3 && PageControl_modo_agg->ActivePage() != sheets[type]) PageControl_modo_agg->ActivePage = sheets[type];
}

void TVC2Frame_mdb_cam_agg::LoadPage() { ShowSheet(); }

void TVC2Frame_mdb_cam_agg::TextsPage() {
  GroupBox_cam_agg->Caption = Tx(kTitle);
  GroupBox_agg_in_fase->Caption = Tx(kInPhase);
  GroupBox_agg_in_rampa->Caption = Tx(kInRamp);
  ShowParamCaption(Field<uint16_t>(kEngagementType_3168), Panel_modo_aggancio, Tx(kEngagementType), nullptr,
                   ViewIndex);
}

void TVC2Frame_mdb_cam_agg::PageRefresh(const PageRefreshGate& gate) {
  // The base class goes first, so that ShowSheet sees a type taken over in this same refresh.
  TPageFrame::PageRefresh(gate);
  // A type the drive changed on its own switches the sheet.
  if (gate.params) ShowSheet();
}

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_cam_agg, g_unit)
