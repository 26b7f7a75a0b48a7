/*
 * Builds the input-1 positioning page for either bus from one configuration. The constructor lays
 * out the measured-value rows and the position row, CreateEditors fills in the position editor and
 * the enable check, and loading and refreshing keep the measured values current.
 */
#include "vc1/pages/Vc1PosInputFrame.h"

#include <mutex>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"

namespace {

const LangText4 kTitle = {
    {L"Posizionamento - Input 1", L"Positioning - Input 1", L"Positionnement - Entrée 1", L"定位 - 输入 1"}};
const LangText4 kEnable = {{L"Abilita posizionamento - input 1", L"Enable positioning - input 1",
                            L"Activer positionnement - entrée 1", L"启用定位 - 输入 1"}};

}  // namespace

// Config is kept as a reference, so the caller's configuration must outlive the frame.
TVC1PosInputFrame::TVC1PosInputFrame(TComponent* owner, uint8_t view, const Vc1PosInputConfig& config)
    : TVC1PageFrame(owner, view, 430, 180), Config(config) {
  GroupBox_In1_posizionamento = NewTitleGroup(Panel_frm, 16);
  auto* top = new TPanel(this);
  top->Parent = GroupBox_In1_posizionamento;
  top->BevelOuter = bvNone;
  top->SetBounds(6, 22, 414, 56);
  if (Config.modbus) {
    values_.Add(this, top, &_VC1.Bus.MeasuredPosition, 4, Panel_pos_mis_str, Panel_pos_mis_dat);
  } else {
    // These rows point into image 0 whatever the view. The Modbus branch adds no error row, so its
    // two panel pointers stay null.
    values_.Add(this, top, _VC1.DriveImage[0] + Vc1Fields::kPositionActualValue.offset, 4, Panel_pos_mis_str,
                Panel_pos_mis_dat);
    values_.Add(this, top, _VC1.DriveImage[0] + Vc1Fields::kFollowingErrorActualValue.offset, 4, Panel_pos_error_str,
                Panel_pos_error_dat);
  }
  FlowPanel_pos_tac = NewFieldPanel(GroupBox_In1_posizionamento, 30);
  FlowPanel_pos_tac->Align = alNone;  // at its row, not docked at the group's top
  FlowPanel_pos_tac->SetBounds(6, 82, 414, 30);
}

void TVC1PosInputFrame::CreateEditors() {
  // No decimals: a typed 1500 is stored as 1500. The upper limit is 2^31 - 1, half of what the
  // unsigned field could hold.
  AddEditor<uint32_t>(FlowPanel_pos_tac, Config.position, 0, 0, 2147483647.0, 0);
  Enable = Vc1AddFlagCheck(this, GroupBox_In1_posizionamento, 118, Config.enable, Panel27, CheckBox_enable_in1_tac,
                           Panel_enable_in1_tac_on_off, Panel_flgx_pos);
}

// CiA 402 rows are shown in both views, Modbus ones in view 0 only.
void TVC1PosInputFrame::LoadPage() {
  if (!Config.modbus) {
    values_.Show();
  } else if (ViewIndex == 0) {
    {
      // What the page shows is the value it compares the drive's with.
      std::lock_guard<std::mutex> g(_VC1.ImageLock);
      _VC1.Bus.MeasuredPositionReadBack = _VC1.Bus.MeasuredPosition;
    }
    values_.Show();
  }
}

void TVC1PosInputFrame::TextsPage() {
  GroupBox_In1_posizionamento->Caption = Tx(kTitle);
  const Vc1PositionFlagBit flag = Vc1PositionFlagOf(Config.enable);
  // The offset is applied to this view's own image, unlike the measured rows.
  ShowParamCaption(Image() + flag.field->offset, CheckBox_enable_in1_tac, Tx(kEnable), nullptr, ViewIndex);
  values_.Texts(ViewIndex);
}

void TVC1PosInputFrame::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (ViewIndex == 0) values_.Sync(*this);
}
