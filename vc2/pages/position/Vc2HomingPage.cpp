/*
 * Builds one homing frame whose rows, edited fields and polling follow a configuration held by
 * reference. The constructor makes every row and hides those the configuration leaves out,
 * CreateEditors fills the field panels, and LoadPage, TextsPage and StatePage supply values, texts
 * and edit rights. The input/output mode goes both ways through one bit of a flag word: the combo
 * handler writes it to the view's image and sends the word, and PageRefresh takes the drive's bit
 * back into the image and the combo.
 */
#include "vc2/pages/position/Vc2HomingPage.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "pages/PageWidgets.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/Vc2PagePattern.h"

// The values are matched to the struct's members by position, so a member added or moved there
// shifts their meaning here. Members left out keep their defaults: the 32-bit home shift, the
// distance row and speed editors 100 wide.
const Vc2HomingConfig kVc2HomingCia402{Vc2Fields::kHomingMethod_7152, false, true, true, true};
const Vc2HomingConfig kVc2HomingModbus{Vc2Fields::kHomingMethod_1640, true, false, false, false};
const Vc2HomingConfig kVc2HomingTraverse{
    Vc2Fields::kHomingMethod_1640, false, false, false, true, &Vc2Fields::kOffset_6026, false, 0};

namespace {

using namespace Vc2Fields;

const LangText4 kHomePosition = {{L"Ricerca Origine", L"Home Position", L"Prise d'origine", L"回原点"}};
const LangText4 kSpeedAccel = {
    {L"Velocità/Accelerazione", L"Velocity/Acceleration", L"Vitesse/Accélération", L"速度/加速度"}};
const LangText4 kMechStop = {
    {L"Dati battuta meccanica", L"Mechanic stop data", L"Données butée mécanique", L"机械挡块数据"}};
const LangText4 kIoMode = {{L"Modo Input/Output", L"Input/Output mode", L"Mode Entrée/Sortie", L"输入/输出模式"}};
const LangText4 kIoModes[2] = {
    {{L"0-Stato input/Out alto", L"0-Level input/Out high", L"0-Niveau entrée/Sortie haute", L"0-输入电平/输出高"}},
    {{L"1-Input fronte/Out alto", L"1-Edge input/Out high", L"1-Front entrée/Sortie haute", L"1-输入边沿/输出高"}}};
const wchar_t* const kThreeHyphens = L"---";

// Mask 0x40: a flag word of 0x0040 selects item 1 of the combo, 0x0000 item 0.
constexpr unsigned kIoBit = 6;
constexpr int kRow = 32;
constexpr int kWidth = 470;

uint8_t* LiveBytes(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }

TPanel* ValueRow(TComponent* owner, TWinControl* parent, TPanel*& value) {
  TPanel* row = NewPlainPanel(owner, parent, 4, 0, kWidth - 20, kRow);
  row->Alignment = taLeftJustify;
  value = NewValuePanel(owner, row, 110);
  return row;
}

}  // namespace

// Rows that are not wanted are hidden rather than left out, so the other methods can use their
// panels without null checks. The configuration must outlive the frame, because only a reference
// to it is kept.
TVC2HomingFrame::TVC2HomingFrame(TComponent* owner, uint8_t view, const Vc2HomingConfig& config)
    : TPageFrame(owner, view, 482, 412, kVc2PageLine), Config(config) {
  GroupBox_pos_hp = NewTitleGroup(Panel_frm, 16);
  TPanel* flagUnused = nullptr;
  Panel_hp_modo = NewComboRow(GroupBox_pos_hp, 4, kWidth - 12, kRow, 230, 1, ComboBox_hp_modo, flagUnused);
  flagUnused->Visible = false;
  // The control is handed over in a unique_ptr, so method_ only points at it and must not be
  // deleted here.
  method_ =
      AddControl(std::make_unique<PageHomingCombo>(this, ComboBox_hp_modo, Panel_hp_modo, Config.method.offset,
                                                   static_cast<uint8_t>(Config.method.size), kCiaHomingAllMethods));
  Panel_hp_in_out_mode = NewComboRow(GroupBox_pos_hp, 4, kWidth - 12, kRow, 200, 56, ComboBox_hp_in_out_mode,
                                     Panel_flg_hp_in_out_mode);
  ComboBox_hp_in_out_mode->OnChange = Bind(this, &TVC2HomingFrame::ComboBox_hp_in_out_modeChange);
  Panel_hp_in_out_mode->Visible = Config.ioModeRow;

  // Three rows of 32 and 24 for the title and edges make 120; the group below has two rows and so
  // 88.
  GroupBox_speed_accel = NewTitleGroup(GroupBox_pos_hp, 13, alNone, 3 * kRow + 24);
  GroupBox_speed_accel->Left = 4;
  GroupBox_speed_accel->Width = kWidth - 12;
  FlowPanel_pos_hp_vel_search = NewFieldPanel(GroupBox_speed_accel, kRow);
  FlowPanel_pos_hp_vel_sensor = NewFieldPanel(GroupBox_speed_accel, kRow);
  FlowPanel_pos_hp_accel_decel = NewFieldPanel(GroupBox_speed_accel, kRow);
  GroupBox_battura_mec = NewTitleGroup(GroupBox_pos_hp, 13, alNone, 2 * kRow + 24);
  GroupBox_battura_mec->Left = 4;
  GroupBox_battura_mec->Width = kWidth - 12;
  FlowPanel_hp_cor_bm = NewFieldPanel(GroupBox_battura_mec, kRow);
  FlowPanel_hp_time_bm = NewFieldPanel(GroupBox_battura_mec, kRow);
  FlowPanel_hp_pos = NewFieldPanel(GroupBox_pos_hp, kRow);
  FlowPanel_hp_pos->Align = alNone;
  FlowPanel_hp_pos->SetBounds(4, 0, kWidth - 12, kRow);
  Panel_pos_mis_str = ValueRow(this, GroupBox_pos_hp, Panel_pos_mis_dat);
  Panel_pos_mis_str->Visible = Config.measuredPosition;
  Panel_home_sensorfb_str = ValueRow(this, GroupBox_pos_hp, Panel_home_sensorfb_dat);
  Panel_home_sensorfb_str->Visible = Config.limitSwitchDistance;

  // Live values only in view 0; the offline page shows the last ones (the
  // position) or hyphens (the distance).
  if (view == 0) {
    if (Config.measuredPosition) AddLiveDisplay(Panel_pos_mis_dat, PageLive(kMeasPosition), PageShow::Signed, 1, 0, true);
    if (Config.limitSwitchDistance)
      AddLiveDisplay(Panel_home_sensorfb_dat, PageLive(kDistanceFromLimitSwitch), PageShow::Unsigned, 1, 0, true);
  }
  ApplyLayout();
}

uint32_t TVC2HomingFrame::FlagsOffset() const { return kPositionFlag1.offset; }

void TVC2HomingFrame::ShowIoMode() {
  const uint16_t flags = ImageU16(FlagsOffset());
  ComboBox_hp_in_out_mode->ItemIndex = PageBit(flags, kIoBit) ? 1 : 0;
  Panel_flg_hp_in_out_mode->Caption = HexCaption(flags, 2);
}

// Stacks the visible rows from the top down, each starting where the last one ended. With a
// 32-high method row at 22, the speed group starts at 54, or at 86 when the input/output row is
// shown. LoadPage runs this again because the bus type is read anew each time.
void TVC2HomingFrame::ApplyLayout() {
  const uint16_t bus = DevBusTypeOfSlot(ViewIndex);
  const bool io = Config.ioModeRow && (bus == kBusIo || bus == kBusModbus);
  Panel_hp_modo->Top = 22;
  Panel_hp_in_out_mode->Visible = io;
  int top = Panel_hp_modo->Top() + Panel_hp_modo->Height();
  if (io) {
    Panel_hp_in_out_mode->Top = top;
    top += Panel_hp_in_out_mode->Height();
  }
  for (TControl* c : {static_cast<TControl*>(GroupBox_speed_accel), static_cast<TControl*>(GroupBox_battura_mec),
                      static_cast<TControl*>(FlowPanel_hp_pos), static_cast<TControl*>(Panel_pos_mis_str),
                      static_cast<TControl*>(Panel_home_sensorfb_str)}) {
    if (!c->Visible()) continue;
    c->Top = top;
    top += c->Height();
  }
}

void TVC2HomingFrame::CreateEditors() {
  if (Config.offset16)
    AddEditor<int16_t>(FlowPanel_hp_pos, *Config.offset16, 0);
  else
    AddEditor<int32_t>(FlowPanel_hp_pos, kHomeShift, 0);
  AddEditor<uint32_t>(FlowPanel_pos_hp_vel_search, kSpeedSwitchSearch, Config.speedWidth);
  AddEditor<uint32_t>(FlowPanel_pos_hp_vel_sensor, kSpeedZeroSearch, Config.speedWidth);
  // The limit is 2^32 - 1, the largest uint32_t, which a double holds exactly.
  if (Config.fullRangeAccel)
    AddEditor<uint32_t>(FlowPanel_pos_hp_accel_decel, Field<uint32_t>(kAcceleration_1636), 4294967295.0, 0, 0, 0);
  else
    AddEditor<uint32_t>(FlowPanel_pos_hp_accel_decel, kAcceleration_1636, 0);
  AddEditor<uint16_t>(FlowPanel_hp_cor_bm, kCurrentMax_1642, 70);
  AddEditor<uint16_t>(FlowPanel_hp_time_bm, kTime_1644, 70);
}

void TVC2HomingFrame::LoadPage() {
  ApplyLayout();
  ShowIoMode();
  if (ViewIndex == 1) {
    // The offline page keeps the last position read and has no distance.
    int32_t pos;
    {
      // The lock covers only the copy of the four bytes, so the value cannot change halfway
      // through and the caption is set after the lock is released.
      std::lock_guard<std::mutex> lock(_VC2.ImageLock);
      std::memcpy(&pos, LiveBytes(kMeasPosition), 4);
    }
    Panel_pos_mis_dat->Caption = UnicodeString(std::to_wstring(pos).c_str());
    Panel_home_sensorfb_dat->Caption = kThreeHyphens;
  }
}

void TVC2HomingFrame::TextsPage() {
  GroupBox_pos_hp->Caption = Tx(kHomePosition);
  GroupBox_speed_accel->Caption = Tx(kSpeedAccel);
  GroupBox_battura_mec->Caption = Tx(kMechStop);
  // Refilling replaces the items, so the selection is worked out again from the image and survives
  // a change of language.
  FillCombo2(ComboBox_hp_in_out_mode, kIoModes[0], kIoModes[1], PageBit(ImageU16(FlagsOffset()), kIoBit) ? 1 : 0);
  ShowParamCaption(Image() + FlagsOffset(), Panel_hp_in_out_mode, Tx(kIoMode), nullptr, ViewIndex);
  ShowParamLabel(LiveBytes(kMeasPosition), Panel_pos_mis_str, ViewIndex);
  ShowParamLabel(LiveBytes(kDistanceFromLimitSwitch), Panel_home_sensorfb_str, ViewIndex);
}

void TVC2HomingFrame::StatePage(uint16_t rights) {
  // The test is on the configuration and not on the row's visibility, so the rights are also set
  // while the bus type hides the row.
  if (Config.ioModeRow)
    ApplyEditRightsPair(Image() + FlagsOffset(), ComboBox_hp_in_out_mode, Panel_hp_in_out_mode, rights);
}

void TVC2HomingFrame::ComboBox_hp_in_out_modeChange(TObject*) {
  if (!Ready() || ComboBox_hp_in_out_mode->ItemIndex < 0) return;
  // Only bit 6 changes and the word's other settings are kept: 0x0003 with item 1 chosen becomes
  // 0x0043. The image must be written before the caption is made and the word is sent.
  SetImageU16(FlagsOffset(), PageWithBit(ImageU16(FlagsOffset()), kIoBit, ComboBox_hp_in_out_mode->ItemIndex == 1));
  Panel_flg_hp_in_out_mode->Caption = HexCaption(ImageU16(FlagsOffset()), 2);
  SendIfLive(FlagsOffset());
}

void TVC2HomingFrame::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (!gate.params) return;
  // What the drive reports is shown and kept in image 0; the controls run
  // no handler here, so nothing goes back.
  uint16_t flags;
  // flags starts without a value, so the bit test has to stay to the right of ReadBackU16. Only
  // bit 6 is compared and taken over: image 0x0043 and drive 0x0100 give 0x0003, while a
  // difference in other bits alone changes nothing here.
  if (Config.ioModeRow && ReadBackU16(FlagsOffset(), flags) &&
      PageBit(flags, kIoBit) != PageBit(ImageU16(FlagsOffset()), kIoBit)) {
    SetImageU16(FlagsOffset(), PageWithBit(ImageU16(FlagsOffset()), kIoBit, PageBit(flags, kIoBit)));
    ShowIoMode();
  }
}

uint8_t TVC2HomingFrame::PollMode(PageWatchList& list) {
  return Config.firstItemPollKind ? PageFirstItemBusKind(list) : TPageFrame::PollMode(list);
}
