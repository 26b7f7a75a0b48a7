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
Vc2WatchList g_net{PageImg(kOperatingMode), PageImg(kActiveTelegramNum),        PageImg(kFlag),
                   PageLive(kStatusWord2),  PageImg(kNumberOfLifeSignFailures), PageLive(kSaveDriveData)};
Vc2WatchList g_power{PageLive(kDCBusVoltage), PageLive(kMeasuredActivePower), PageLive(kMeasuredReactivePower)};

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
  PowerOn = AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_mode_state_power_on, kFlag.offset, 0x0001,
                                                       PageComboItems{&kTxtSwitchedOn, &kTxtOperational}, nullptr,
                                                       Panel_flg_mode_state_power_on, Panel_mode_state_power_on));
  AddValue(Panel_telegram_dat, PageImg(kActiveTelegramNum), PageShow::Unsigned, nullptr);
  AddValue(Panel_NumSgnOfLife_dat, PageImg(kNumberOfLifeSignFailures), PageShow::Unsigned, nullptr);
  AddValue(Panel_DC_Bus_dat, PageLive(kDCBusVoltage), PageShow::Scaled, nullptr, 1000, 3);
  AddValue(Panel_FieldBusSave_dat, PageLive(kSaveDriveData), PageShow::Unsigned, nullptr);
  AddValue(Panel_PwrP_dat, PageLive(kMeasuredActivePower), PageShow::Scaled, nullptr, 10, 1);
  AddValue(Panel_PwrQ_dat, PageLive(kMeasuredReactivePower), PageShow::Scaled, nullptr, 10, 1);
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
  for (TPanel* p : {Panel_control_word_dat, Panel_status_word_dat, Panel_status_word_aux_dat}) p->Caption = kPageNoValue;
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

void TVC2Frame_PrfNet_Ctrl::RefreshPage(const PageRefreshGate& gate) {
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
PageUnit g_unit{"Vc2frm_PrfNet_Ctrl", MakePageFrame<TVC2Frame_PrfNet_Ctrl>};
}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_Ctrl, g_unit)
