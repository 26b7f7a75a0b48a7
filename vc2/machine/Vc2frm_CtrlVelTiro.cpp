/*
 * Shows and edits tension control: a flag bit, the traction reference and the scaling of the
 * radius measured on ADC0. The constructor lays out empty host panels, CreateEditors fills them
 * with editors bound to dictionary fields, and TextsPage and AfterTexts write the captions. The
 * unit's watch list names the five settings and the live radius to poll.
 */
#include "vc2/machine/Vc2frm_CtrlVelTiro.h"

#include "core/forms/ParamDisplay.h"

#include "pages/TreeCaptionTexts.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTxtTitle = treetext::kProfileVelocity;
const LangText4 kTxtEnable = {{L"Abilita controllo tiro", L"Enable traction control",
                               L"Activer contrôle de traction", L"使能张力控制"}};
const LangText4 kTxtRadius = {{L"Raggio", L"Radius", L"Rayon", L"半径"}};
const LangText4 kTxtMaxAdcRadius = {{L"Raggio max-adc", L"Max-adc radius", L"Rayon max-adc", L"最大 ADC 半径"}};
const LangText4 kTxtOffset = {{L"Offset", L"Offset", L"Offset", L"偏移"}};
const LangText4 kTxtRadiusFilter = {{L"Filtro raggio", L"Radius filter", L"Filtre rayon", L"半径滤波"}};

// A bit number, not a mask: bit 1 has the value 0x0002 in the word.
constexpr unsigned kTensionBit = 1;

// The radius filter (1596) is polled too, so that a filter changed in the
// drive is shown like the other settings.
Vc2WatchList g_watch{PageImg(kDriveFlag2),           PageImg(kTractionReference), PageImg(kMaximumPressure_5390),
                     PageImg(kPressureOffset),        PageLive(kTractionRayMeasured), PageImg(kLPFilter)};
PageUnit g_unit{"Vc2frm_CtrlVelTiro", MakePageFrame<TVC2Frame_CtrlVelTiro>, {&g_watch}};

constexpr int kRow = 30;

}  // namespace

TVC2Frame_CtrlVelTiro::TVC2Frame_CtrlVelTiro(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 480, 300, kVc2PageLine) {
  GroupBox_CtrlVelTiro = NewTitleGroup(Panel_frm, 16);
  FlowPanel_rif_tiro = NewFieldPanel(GroupBox_CtrlVelTiro, kRow);
  Panel_enable_ctrl_tiro = NewCheckRow(GroupBox_CtrlVelTiro, 2, 460, kRow, 60, CheckBox_enable_ctrl_tiro,
                                       Panel_enable_ctrl_tiro_on_off, Panel_flg_enable_ctrl_tiro);
  // Controls aligned to the top are stacked by their Top, so each gets a place below the one
  // before: 24 + 30 = 54 for this row, 24 + 2 * 30 = 84 for the radius group.
  Panel_enable_ctrl_tiro->SetTop(24 + kRow);
  Panel_enable_ctrl_tiro->Align = alTop;
  GroupBox_raggio = NewTitleGroup(GroupBox_CtrlVelTiro, 13, alTop, 3 * kRow + 24);
  GroupBox_raggio->SetTop(24 + 2 * kRow);
  FlowPanel_raggio_FS = NewFieldPanel(GroupBox_raggio, kRow);
  FlowPanel_raggio_Offset = NewFieldPanel(GroupBox_raggio, kRow);
  FlowPanel_filtro_PB_raggio = NewFieldPanel(GroupBox_raggio, kRow);
  // PageTexts moves the measured radius into the full-scale row.
  Panel_raggio_mis = NewValuePanel(this, GroupBox_raggio, 70);
  AddLiveDisplay(Panel_raggio_mis, PageLive(kTractionRayMeasured), PageShow::Unsigned);
}

void TVC2Frame_CtrlVelTiro::CreateEditors() {
  AddEditor<uint32_t>(FlowPanel_rif_tiro, kTractionReference, 100);
  AddEditor<uint16_t>(FlowPanel_raggio_FS, kMaximumPressure_5390, 70);
  // The offset is the one signed field of the four, so it can hold a negative value.
  AddEditor<int16_t>(FlowPanel_raggio_Offset, kPressureOffset, 70);
  AddEditor<uint16_t>(FlowPanel_filtro_PB_raggio, kLPFilter, 70);
  EnableTension =
      AddControl(std::make_unique<PageBitCheck>(this, CheckBox_enable_ctrl_tiro, kDriveFlag2.offset, kTensionBit,
                                                Panel_flg_enable_ctrl_tiro, nullptr, Panel_enable_ctrl_tiro_on_off));
}

void TVC2Frame_CtrlVelTiro::TextsPage() {
  GroupBox_CtrlVelTiro->Caption = Tx(kTxtTitle);
  GroupBox_raggio->Caption = UnicodeString(Tx(kTxtRadius)) + L" (ADC0)";
  ShowParamCaption(Field<uint16_t>(kDriveFlag2), CheckBox_enable_ctrl_tiro, Tx(kTxtEnable), nullptr, ViewIndex);
  // Moves the panel once: when the texts are written again its parent is already the flow panel
  // and the block is skipped. Alignment goes off first so that the panel can keep its own 22
  // pixels of height in the 30-pixel row.
  if (Panel_raggio_mis->Parent() != FlowPanel_raggio_FS) {
    Panel_raggio_mis->Align = alNone;
    Panel_raggio_mis->Height = 22;
    Panel_raggio_mis->Parent = FlowPanel_raggio_FS;
  }
}

void TVC2Frame_CtrlVelTiro::AfterTexts() {
  // The radius rows name the shared fields by their role on this page.
  const uint8_t v = ViewIndex;
  // The editors still work on the shared fields: a value entered as the max-adc radius goes into
  // kMaximumPressure_5390.
  ShowParamCaption(Field<uint16_t>(kMaximumPressure_5390), FlowPanel_raggio_FS, Tx(kTxtMaxAdcRadius), L"mm", v);
  ShowParamCaption(Field<int16_t>(kPressureOffset), FlowPanel_raggio_Offset, Tx(kTxtOffset), L"mm", v);
  ShowParamCaption(Field<uint16_t>(kLPFilter), FlowPanel_filtro_PB_raggio, Tx(kTxtRadiusFilter), L"s", v);
}

PAGE_UNIT_CALLBACKS(Vc2frm_CtrlVelTiro, g_unit)
