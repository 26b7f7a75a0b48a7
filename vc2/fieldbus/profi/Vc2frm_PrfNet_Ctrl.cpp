#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Ctrl.h"

#include "core/Globvar.h"
#include "vc2/pages/Vc2PageUnits.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTxtPowerOn = {{L"Modo power on", L"Mode power on", L"Mode à la mise sous tension", L"上电模式"}};
const LangText4 kTxtSwitchedOn = {{L"In switched on", L"In switched on", L"En switched on", L"处于已上电"}};
const LangText4 kTxtOperational = {{L"In Operational", L"In Operational", L"En Operational", L"处于运行"}};

// What the bus gives an address: the mode, the telegram, the flag word,
// status word 2, the life-sign failures and the save flag; the DC bus and
// the powers only where the bus in use holds them.
Vc2WatchList g_net{Vc2Img(kOperatingMode), Vc2Img(kActiveTelegramNum),        Vc2Img(kFlag),
                   Vc2Live(kStatusWord2),  Vc2Img(kNumberOfLifeSignFailures), Vc2Live(kSaveDriveData)};
Vc2WatchList g_power{Vc2Live(kDCBusVoltage), Vc2Live(kMeasuredActivePower), Vc2Live(kMeasuredReactivePower)};

TVC2CtrlWordFrame::Layout PageLayout() {
  TVC2CtrlWordFrame::Layout l;
  l.extras = 116;
  l.aux = true;
  l.dcBus = true;
  l.save = true;
  l.hyphens = L"---";
  return l;
}

}  // namespace

TVC2Frame_PrfNet_Ctrl::TVC2Frame_PrfNet_Ctrl(TComponent* owner, uint8_t view)
    : TVC2PrfCtrlFrame(owner, view, true, PageLayout()) {
  const int w = Panel_extras->GetWidth();
  Panel_telegram_str = NewValueRow(28, Panel_telegram_dat);
  Panel_mode_state_power_on =
      NewComboRow(Panel_extras, 0, w, 28, 130, 50, ComboBox_mode_state_power_on, Panel_flg_mode_state_power_on);
  Panel_mode_state_power_on->SetTop(58);
  Panel_NumSgnOfLife_str = NewValueRow(88, Panel_NumSgnOfLife_dat);
}

void TVC2Frame_PrfNet_Ctrl::CreateEditors() {
  SetLists({&g_net, &g_power});
  TVC2PrfCtrlFrame::CreateEditors();
  PowerOn = AddControl(std::make_unique<Vc2BitsCombo>(this, ComboBox_mode_state_power_on, kFlag.offset, 0x0001,
                                                      Vc2ComboItems{&kTxtSwitchedOn, &kTxtOperational}, nullptr,
                                                      Panel_flg_mode_state_power_on, Panel_mode_state_power_on));
  AddValue(Panel_telegram_dat, Vc2Img(kActiveTelegramNum), Vc2Show::Unsigned, nullptr);
  AddValue(Panel_NumSgnOfLife_dat, Vc2Img(kNumberOfLifeSignFailures), Vc2Show::Unsigned, nullptr);
  AddValue(Panel_DC_Bus_dat, Vc2Live(kDCBusVoltage), Vc2Show::Scaled, nullptr, 1000, 3);
  AddValue(Panel_FieldBusSave_dat, Vc2Live(kSaveDriveData), Vc2Show::Unsigned, nullptr);
  AddValue(Panel_PwrP_dat, Vc2Live(kMeasuredActivePower), Vc2Show::Scaled, nullptr, 10, 1);
  AddValue(Panel_PwrQ_dat, Vc2Live(kMeasuredReactivePower), Vc2Show::Scaled, nullptr, 10, 1);
}

void TVC2Frame_PrfNet_Ctrl::LoadPage() {
  TVC2PrfCtrlFrame::LoadPage();
  // The offline copy: the telegram and the save flag read "---".
  if (ViewIndex != 0) {
    Panel_telegram_dat->Caption = L"---";
    Panel_FieldBusSave_dat->Caption = L"---";
  }
}

void TVC2Frame_PrfNet_Ctrl::OfflineWordTexts() {
  // The offline copy shows "-----", a link loss "---".
  for (TPanel* p : {Panel_control_word_dat, Panel_status_word_dat, Panel_status_word_aux_dat}) p->Caption = kVc2NoValue;
}

void TVC2Frame_PrfNet_Ctrl::TextsPage() {
  TVC2PrfCtrlFrame::TextsPage();
  const uint8_t v = ViewIndex;
  auto img = [v](const DictImageField& f, TControl* c) {
    Vc2CtrlLabel(_VC2.DriveImage[0] + f.offset, DictNames(f), c, v);
  };
  img(kActiveTelegramNum, Panel_telegram_str);
  img(kNumberOfLifeSignFailures, Panel_NumSgnOfLife_str);
  Vc2CtrlCaption(_VC2.DriveImage[0] + kFlag.offset, DictNames(kFlag), Tx(kTxtPowerOn), Panel_mode_state_power_on, v);
}

void TVC2Frame_PrfNet_Ctrl::RefreshPage(const Vc2RefreshGate& gate) {
  // The power-on bit follows the drive also while the tool commands it
  // (the combo does so while the drive follows its bus), never while a
  // write of the page waits to be read back.
  uint16_t flag = 0;
  if (!gate.params && !(Unit() && Unit()->RefreshHeld()) && ReadBackU16(kFlag.offset, flag)) {
    const uint16_t word = ImageU16(kFlag.offset);
    const uint16_t next = static_cast<uint16_t>((word & ~1u) | (flag & 1u));
    if (next != word) {
      SetImageU16(kFlag.offset, next);
      if (PowerOn) PowerOn->Load();
    }
  }
  // The mode comes from the page's own poll of 7328, taken while the drive
  // follows its bus.
  if (!gate.params) return;
  uint16_t rb = 0;
  if (ReadBackU16(kOperatingMode.offset, rb)) TakeMode(static_cast<int16_t>(rb));
}

namespace {
Vc2PageUnit g_unit{"Vc2frm_PrfNet_Ctrl", Vc2MakeFrame<TVC2Frame_PrfNet_Ctrl>};
}  // namespace

VC2_PAGE_CALLBACKS(Vc2frm_PrfNet_Ctrl, g_unit)
