/*
 * Runs the CiA 402 control page: the user picks the mode of operation and two setting bits, and
 * sees the control and status words, the displayed mode, the DC bus and the powers. The mode byte
 * in the drive image is the shared state: ModeIndex turns it into the index that selects the combo
 * item and the bit names. It changes in two ways, by the user's choice in the combo handler or by
 * the mode the drive reports in RefreshPage, and both end with a redraw of the word tables.
 * CreateEditors has to run before either, since it sets up Words.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Ctrl.h"

#include <cstring>
#include <cwchar>
#include <mutex>

#include "core/Globvar.h"
#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/WindowParts.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2BusModes.h"
#include "vc2/pages/Vc2PageUnits.h"

namespace {

const LangText4 kTxtPowerOn = {{L"Modo power on", L"Mode power on", L"Mode à la mise sous tension", L"上电模式"}};
const LangText4 kTxtVoltage = {{L"Bit voltage enabled", L"Bit voltage enabled", L"Bit tension activée", L"电压使能位"}};
const LangText4 kTxtSwitchedOn = {{L"In switched on", L"In switched on", L"En switched on", L"处于已上电"}};
const LangText4 kTxtOperational = {{L"In Operational", L"In Operational", L"En Operational", L"处于运行"}};
const LangText4 kTxtMotorPowered = {{L"Motore alimentato", L"Motor powered", L"Moteur alimenté", L"电机已通电"}};
const LangText4 kTxtDcBus = {{L"Tensione DC-BUS", L"DC-BUS voltage", L"Tension bus DC", L"直流母线电压"}};

// 201Ah, 6061h and the DC bus have CANopen objects; the powers are read
// where the bus in use gives them an address.
Vc2WatchList g_canList{PageImg(Vc2Fields::kCanOpenSettingFlags2), PageLive(Vc2Fields::kModesOfOperationDisplay),
                       PageLive(Vc2Fields::kDCBusVoltage)};
Vc2WatchList g_powerList{PageLive(Vc2Fields::kMeasuredActivePower), PageLive(Vc2Fields::kMeasuredReactivePower)};

constexpr uint32_t kFlags = Vc2Fields::kCanOpenSettingFlags2.offset;

// A setting combo whose rights come from the dictionary only where the bus
// in use gives 201Ah an address.
class SettingCombo : public PageBitsCombo {
 public:
  using PageBitsCombo::PageBitsCombo;
  void ApplyRights(uint16_t rights) override { Vc2CtrlRightsPair(_VC2.DriveImage[0] + kFlags, Combo, nullptr, rights); }
};

TVC2CtrlWordFrame::Layout PageLayout() {
  TVC2CtrlWordFrame::Layout l;
  // Height for the four extra rows built in the constructor: the last starts at 86 and is 28 high,
  // so it ends at 114, within 116.
  l.extras = 116;
  l.dcBus = true;
  return l;
}

}  // namespace

TVC2Frame_CanDS402_Ctrl::TVC2Frame_CanDS402_Ctrl(TComponent* owner, uint8_t view)
    : TVC2CtrlWordFrame(owner, view, PageLayout()) {
  const int w = Panel_extras->GetWidth();
  // NewComboRow hands back a flag panel by reference; the mode row shows no flags, so its panel is
  // hidden.
  TPanel* unused = nullptr;
  Panel_modes_of_operation = NewComboRow(Panel_extras, 0, w, 28, 200, 0, ComboBox_modes_of_operation, unused);
  unused->Visible = false;
  ComboBox_modes_of_operation->OnChange = Bind(this, &TVC2Frame_CanDS402_Ctrl::ComboBox_modes_of_operationChange);
  Panel_modes_of_operation_display_str = NewRowPanel(Panel_extras, 28);
  Panel_modes_of_operation_display_str->Align = alNone;
  Panel_modes_of_operation_display_str->SetBounds(0, 28, w, 28);
  Panel_modes_of_operation_display =
      NewAlignedPanel(this, Panel_modes_of_operation_display_str, alRight, 90, bvLowered);
  Panel_modes_of_operation_display->Color = clWhite;
  Panel_modes_of_operation_display->ParentColor = false;
  Panel_modes_of_operation_display->Alignment = taRightJustify;
  Panel_mode_state_power_on =
      NewComboRow(Panel_extras, 0, w, 28, 160, 50, ComboBox_mode_state_power_on, Panel_flg_mode_state_power_on);
  // The row is created at the top and then moved; 58 and 86 are also the two places between which
  // LoadPage chooses for the voltage row.
  Panel_mode_state_power_on->SetTop(58);
  Panel_mode_voltage_enabled =
      NewComboRow(Panel_extras, 0, w, 28, 160, 50, ComboBox_mode_voltage_enabled, Panel_flg__mode_voltage_enabled);
  Panel_mode_voltage_enabled->SetTop(86);
}

std::size_t TVC2Frame_CanDS402_Ctrl::ModeIndex() const {
  // The byte is read as signed because modes can be negative: 0xFF is looked up as -1, not 255.
  return CiA402ModeToIndex(static_cast<int8_t>(*Field<uint8_t>(Vc2Fields::kModesOfOperation)));
}

void TVC2Frame_CanDS402_Ctrl::CreateEditors() {
  SetLists({&g_canList, &g_powerList});
  // The index is passed as a function rather than a value, so the bit names can follow a mode that
  // changes later.
  AddWords([this] { return ModeIndex(); });
  Words->AddStateWord(Image_control_word, Panel_control_word_dat, Vc2WordTable::CiA402Control, true);
  Words->AddStateWord(Image_status_word, Panel_status_word_dat, Vc2WordTable::CiA402Status, false);
  // Both setting combos edit the same byte, each through its own mask: 0x0010 is bit 4 and 0x0020
  // is bit 5. With both set and the other bits clear the byte is 0x30.
  PowerOn = AddControl(std::make_unique<SettingCombo>(this, ComboBox_mode_state_power_on, kFlags, 0x0010,
                                                      PageComboItems{&kTxtSwitchedOn, &kTxtOperational}, nullptr,
                                                      nullptr, Panel_mode_state_power_on));
  VoltageEnabled = AddControl(std::make_unique<SettingCombo>(this, ComboBox_mode_voltage_enabled, kFlags, 0x0020,
                                                             PageComboItems{&kTxtMotorPowered, &kTxtDcBus}, nullptr,
                                                             nullptr, Panel_mode_voltage_enabled));
  // Either choice alters the shared byte, so both hex panels are redrawn whichever combo was used.
  PowerOn->OnUserChange = [this] { ShowFlags(); };
  VoltageEnabled->OnUserChange = [this] { ShowFlags(); };
  AddValue(Panel_modes_of_operation_display, PageLive(Vc2Fields::kModesOfOperationDisplay), PageShow::Signed, nullptr);
  AddValue(Panel_DC_Bus_dat, PageLive(Vc2Fields::kDCBusVoltage), PageShow::Scaled, kPageNoValue, 1000, 3);
  AddValue(Panel_PwrP_dat, PageLive(Vc2Fields::kMeasuredActivePower), PageShow::Scaled, nullptr, 10, 1);
  AddValue(Panel_PwrQ_dat, PageLive(Vc2Fields::kMeasuredReactivePower), PageShow::Scaled, nullptr, 10, 1);
}

void TVC2Frame_CanDS402_Ctrl::ShowFlags() {
  const UnicodeString b = HexCaption(*Field<uint8_t>(kFlags), 2);
  Panel_flg_mode_state_power_on->Caption = b;
  Panel_flg__mode_voltage_enabled->Caption = b;
}

void TVC2Frame_CanDS402_Ctrl::ShowModeCombo() {
  const std::size_t i = ModeIndex();
  // An index at or past kCiA402ModeCount has no entry in the list, so the combo shows no selection
  // instead of a wrong mode.
  ComboBox_modes_of_operation->ItemIndex = i < kCiA402ModeCount ? static_cast<int>(i) : -1;
}

void TVC2Frame_CanDS402_Ctrl::LoadPage() {
  TVC2CtrlWordFrame::LoadPage();
  // EtherCAT has no power-on setting: the voltage setting moves up.
  const bool ecat = ViewControlSource() == kBusEtherCat;
  Panel_mode_state_power_on->Visible = !ecat;
  Panel_mode_voltage_enabled->SetTop(ecat ? 58 : 86);
  ShowModeCombo();
  ShowFlags();
}

void TVC2Frame_CanDS402_Ctrl::TextsPage() {
  TVC2CtrlWordFrame::TextsPage();
  const uint8_t v = ViewIndex;
  ComboBox_modes_of_operation->Items->Clear();
  for (unsigned i = 0; i < kCiA402ModeCount; ++i) ComboBox_modes_of_operation->Items->Add(CiA402ModeName(i));
  // Clearing and refilling the items drops the selection, so it is restored from the image.
  ShowModeCombo();
  Vc2CtrlLabel(_VC2.DriveImage[0] + Vc2Fields::kModesOfOperation.offset, DictNames(Vc2Fields::kModesOfOperation),
               Panel_modes_of_operation, v);
  Vc2CtrlLabel(_VC2.Live.Bytes + Vc2Fields::kModesOfOperationDisplay.offset,
               DictNames(Vc2Fields::kModesOfOperationDisplay), Panel_modes_of_operation_display_str, v);
  const LangText4 flags = DictNames(Vc2Fields::kCanOpenSettingFlags2);
  Vc2CtrlCaption(_VC2.DriveImage[0] + kFlags, flags, Tx(kTxtPowerOn), Panel_mode_state_power_on, v);
  Vc2CtrlCaption(_VC2.DriveImage[0] + kFlags, flags, Tx(kTxtVoltage), Panel_mode_voltage_enabled, v);
  Vc2CtrlLabel(_VC2.Live.Bytes + Vc2Fields::kControlWord_Live1028.offset, DictNames(Vc2Fields::kControlWord_Live1028),
               Panel_control_word_str, v);
  Vc2CtrlLabel(_VC2.Live.Bytes + Vc2Fields::kStatusWord_Live1032.offset, DictNames(Vc2Fields::kStatusWord_Live1032),
               Panel_status_word_str, v);
}

void TVC2Frame_CanDS402_Ctrl::StatePage(uint16_t rights) {
  TVC2CtrlWordFrame::StatePage(rights);
  Vc2CtrlRightsPair(_VC2.DriveImage[0] + Vc2Fields::kModesOfOperation.offset, ComboBox_modes_of_operation,
                    Panel_modes_of_operation, rights);
}

void TVC2Frame_CanDS402_Ctrl::RefreshPage(const PageRefreshGate& gate) {
  // The drive reports the mode it runs in with every poll reply; it is
  // taken while the drive follows its bus (not while the tool commands it).
  if (!gate.params) return;
  int8_t mode = 0;
  {
    // The lock covers only the copy of the status byte; the image update and the redraws run after
    // it is released.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    mode = static_cast<int8_t>(_VC2.Status.Byte3);
  }
  auto* field = _VC2.DriveImage[0] + Vc2Fields::kModesOfOperation.offset;
  // An unchanged mode ends here, which spares the combo and the word tables a redraw on every
  // refresh.
  if (static_cast<int8_t>(*field) == mode) return;
  *field = static_cast<uint8_t>(mode);
  ShowModeCombo();
  Words->Redraw();
}

void TVC2Frame_CanDS402_Ctrl::PageRefresh(const PageRefreshGate& gate) {
  TVC2CtrlWordFrame::PageRefresh(gate);
  // The caption doubles as the last shown value: if the flag byte has changed by some other way
  // than the combos, for instance from 0x10 to 0x30, the panels are redrawn.
  if (Panel_flg_mode_state_power_on->Caption() != HexCaption(*Field<uint8_t>(kFlags), 2)) ShowFlags();
}

void TVC2Frame_CanDS402_Ctrl::ComboBox_modes_of_operationChange(TObject*) {
  if (!Ready()) return;
  const int item = ComboBox_modes_of_operation->ItemIndex;
  if (item < 0) return;
  *Field<uint8_t>(Vc2Fields::kModesOfOperation) = static_cast<uint8_t>(CiA402IndexToMode(static_cast<uint16_t>(item)));
  // View 0 edits the drive's image and may send the new mode to the drive; other views change only
  // their own image and redraw the idle state.
  if (ViewIndex == 0) {
    vc2frame::SyncCanOpenButtons();
    SendIfLive(Vc2Fields::kModesOfOperation.offset);
  } else {
    Words->DrawIdle();
  }
  Words->Redraw();
}

namespace {
// No watch lists are given here; the page hands over its own through SetLists in CreateEditors.
PageUnit g_unit{"Vc2frm_CanDS402_Ctrl", MakePageFrame<TVC2Frame_CanDS402_Ctrl>};
}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_Ctrl, g_unit)
