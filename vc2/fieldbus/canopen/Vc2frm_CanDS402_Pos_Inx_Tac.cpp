#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Pos_Inx_Tac.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc2/fieldbus/canopen/Vc2CanFlags2.h"
#include "vc2/pages/Vc2PageWidgets.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTitle = {
    {L"Posizionamento - Input x", L"Positioning - Input x", L"Positionnement - Entrée x", L"定位 - 输入 x"}};
const LangText4 kModes[2] = {{{L"Posizionamento", L"Positioning", L"Positionnement", L"定位"}},
                             {{L"Decelerazione", L"Deceleration", L"Décélération", L"减速"}}};
const LangText4 kTxtMode = {{L"Modo", L"Mode", L"Mode", L"模式"}};
const LangText4 kEnable = {{L"Abilita posizionamento - input x", L"Enable positioning - input x",
                            L"Activer positionnement - entrée x", L"启用定位 - 输入 x"}};

constexpr int kRow = 32;
constexpr uint16_t kModeBit = 0x0080;
constexpr unsigned kEnableBit = 3;

Vc2WatchList g_watch{Vc2Img(kPositionFlag1),        Vc2Img(kPositionInputX),      Vc2Img(kCanOpenSettingFlags2),
                     Vc2Img(kInhibitSpaceInput),    Vc2Img(kDecelerationInputX), Vc2Live(kMeasPosition),
                     Vc2Live(kPositionError)};
Vc2PageUnit g_unit{"Vc2frm_CanDS402_Pos_Inx_Tac",
                   Vc2MakeFrame<TVC2Frame_CanDS402_Pos_Inx_Tac>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/true, /*sizeMode=*/3}};

uint8_t* LiveBytes(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }

}  // namespace

TVC2Frame_CanDS402_Pos_Inx_Tac::TVC2Frame_CanDS402_Pos_Inx_Tac(TComponent* owner, uint8_t view)
    : TVC2PageFrame(owner, view, 470, 330) {
  GroupBox_Inx_posizionamento = NewTitleGroup(Panel_frm, 16);
  Panelsetx = NewRowPanel(GroupBox_Inx_posizionamento, 2 * kRow + 4);
  Panel_pos_inx_tac_set = NewComboRow(Panelsetx, 0, 450, kRow, 150, 56, ComboBox_pos_inx_tac_set,
                                      Panel_flgx_pos_inx_tac_set);
  Panel_pos_inx_tac_set->Top = 0;
  FlowPanel_pos_tac = NewFieldPanel(Panelsetx, kRow);
  FlowPanel_pos_tac->Align = alNone;
  FlowPanel_pos_tac->SetBounds(0, kRow, 450, kRow);
  FlowPanel_InputXRampDec = NewFieldPanel(Panelsetx, kRow);
  FlowPanel_InputXRampDec->Align = alNone;
  FlowPanel_InputXRampDec->SetBounds(0, kRow, 450, kRow);
  Panel_enable_inx_tac_row = NewCheckRow(GroupBox_Inx_posizionamento, 2, 450, kRow, 56, CheckBox_enable_inx_tac,
                                         Panel_enable_inx_tac_on_off, Panel_flgx_enable_inx_tac);
  Panel_enable_inx_tac_row->Top = Panelsetx->Top() + Panelsetx->Height();
  Panel_enable_inx_tac_row->Align = alTop;
  FlowPanel_delta_pos_tac_hide = NewFieldPanel(GroupBox_Inx_posizionamento, kRow);
  Panel_pos_mis_str = NewRowPanel(GroupBox_Inx_posizionamento, kRow);
  Panel_pos_mis_dat = NewValuePanel(this, Panel_pos_mis_str, 110);
  Panel_pos_error_str = NewRowPanel(GroupBox_Inx_posizionamento, kRow);
  Panel_pos_error_dat = NewValuePanel(this, Panel_pos_error_str, 110);
  AddLiveDisplay(Panel_pos_mis_dat, Vc2Live(kMeasPosition), Vc2Show::Signed, 1, 0, true);
  AddLiveDisplay(Panel_pos_error_dat, Vc2Live(kPositionError), Vc2Show::Signed, 1, 0, true);
}

void TVC2Frame_CanDS402_Pos_Inx_Tac::CreateEditors() {
  AddEditor<int32_t>(FlowPanel_pos_tac, kPositionInputX, 0);
  AddEditor<uint32_t>(FlowPanel_InputXRampDec, kDecelerationInputX, 0);
  AddEditor<uint32_t>(FlowPanel_delta_pos_tac_hide, kInhibitSpaceInput, 0);
  Mode = AddControl(std::make_unique<Vc2BitsCombo>(this, ComboBox_pos_inx_tac_set, kPositionFlag1.offset, kModeBit,
                                                   Vc2ComboItems{&kModes[0], &kModes[1]}, nullptr,
                                                   Panel_flgx_pos_inx_tac_set, Panel_pos_inx_tac_set));
  Mode->OnUserChange = [this] { ApplyModeLayout(); };
  Enable = AddControl(std::make_unique<Vc2CanFlags2Bit>(this, kEnableBit, nullptr, CheckBox_enable_inx_tac,
                                                        Panel_enable_inx_tac_on_off, Panel_flgx_enable_inx_tac, 4));
}

void TVC2Frame_CanDS402_Pos_Inx_Tac::ApplyModeLayout() {
  const bool decel = Vc2Bit(ImageU16(kPositionFlag1.offset), 7);
  FlowPanel_pos_tac->Visible = !decel;
  FlowPanel_InputXRampDec->Visible = decel;
  TControl* shown = decel ? static_cast<TControl*>(FlowPanel_InputXRampDec) : FlowPanel_pos_tac;
  Panelsetx->Height = shown->Top() + shown->Height() + 2;
}

void TVC2Frame_CanDS402_Pos_Inx_Tac::LoadPage() { ApplyModeLayout(); }

void TVC2Frame_CanDS402_Pos_Inx_Tac::TextsPage() {
  GroupBox_Inx_posizionamento->Caption = Tx(kTitle);
  ShowParamCaption(Image() + kPositionFlag1.offset, Panel_pos_inx_tac_set, Tx(kTxtMode), nullptr, ViewIndex);
  ShowParamCaption(Image() + kCanOpenSettingFlags2.offset, CheckBox_enable_inx_tac, Tx(kEnable), nullptr, ViewIndex);
  ShowParamLabel(LiveBytes(kMeasPosition), Panel_pos_mis_str, ViewIndex);
  ShowParamLabel(LiveBytes(kPositionError), Panel_pos_error_str, ViewIndex);
}

void TVC2Frame_CanDS402_Pos_Inx_Tac::PageRefresh(const Vc2RefreshGate& gate) {
  TVC2PageFrame::PageRefresh(gate);
  // A mode the drive changed swaps the editors as the user's choice does.
  ApplyModeLayout();
}

VC2_PAGE_CALLBACKS(Vc2frm_CanDS402_Pos_Inx_Tac, g_unit)
