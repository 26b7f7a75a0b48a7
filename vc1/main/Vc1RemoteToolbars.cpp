// The remote-control toolbars of the VC1 main frame: the remote button, the
// fieldbus power toolbar, the six simulated inputs, the motion toolbar of
// the control type and mode, their click handlers, the choice of what is
// shown and enabled on each tick, the PC-control request, and the other
// buttons of the row (oscilloscope, send, debug panel). The rules without
// window code are in vc1/main/logic/Vc1RemoteRules.h.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/forms/FormxMain.h"
#include "core/forms/MainFrameParts.h"
#include "core/forms/Utxgraph.h"
#include "flash/ShBoot.h"
#include "flash/forms/VC1FlashSH7047.h"
#include "links/serial/sercom.h"
#include "platform/io/SerialPort.h"
#include "platform/sys/Files.h"
#include "platform/ui/Vcl.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/main/Vc1AlarmList.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1Image.h"

uint8_t Vc1IoInputs = 0;

namespace {

const LangText4 kTxtNoRtsPulse = {
    {L"Reset non possibile: la porta non ha la linea RTS.", L"Reset not possible: the port has no RTS line.",
     L"Réinitialisation impossible : le port n'a pas de ligne RTS.", L"无法复位：该端口没有 RTS 线。"}};

// One toggle of the list: its button, its toolbar, its word and bits.
struct ToggleDef {
  TSpeedButton* TVC1FrameMain::*Button;
  TToolBar* TVC1FrameMain::*Bar;
  const wchar_t* Name;
  const wchar_t* Caption;
  Vc1Toggle Rule;
  uint8_t SharedGroup;
};

#define VC1_TOGGLE_DEF(name, bar, caption, word, bit, clear, group) \
  {&TVC1FrameMain::name, &TVC1FrameMain::bar, L## #name, caption, {Vc1ToggleWord::word, bit, clear}, group},
const ToggleDef kToggles[] = {VC1_REMOTE_TOGGLES(VC1_TOGGLE_DEF)};
#undef VC1_TOGGLE_DEF

TToolBar* TVC1FrameMain::*const kMotionBars[kVc1BarCount] = {
#define VC1_BAR_MEMBER(name) &TVC1FrameMain::name,
    VC1_MOTION_TOOLBARS(VC1_BAR_MEMBER)
#undef VC1_BAR_MEMBER
};
const wchar_t* const kMotionBarNames[kVc1BarCount] = {
#define VC1_BAR_NAME(name) L## #name,
    VC1_MOTION_TOOLBARS(VC1_BAR_NAME)
#undef VC1_BAR_NAME
};

const ToggleDef* FindToggle(const TVC1FrameMain* f, const TSpeedButton* b) {
  for (const ToggleDef& d : kToggles)
    if (f->*d.Button == b) return &d;
  return nullptr;
}

void DownIf(TSpeedButton* b, bool down) {
  if (b && b->Down() != down) b->Down = down;
}
void EnableIf(TControl* c, bool on) {
  if (c && c->Enabled() != on) c->Enabled = on;
}
void ShowIf(TControl* c, bool on) {
  if (c && c->Visible() != on) c->Visible = on;
}
int RightOf(const TControl* c) { return c ? c->Left() + c->Width() : 0; }

// The last button of a toolbar (the one furthest right).
int LastRight(TToolBar* bar) {
  int right = 0;
  for (int i = 0; i < bar->ControlCount(); ++i) right = std::max(right, RightOf(bar->GetControls(i)));
  return right;
}

uint16_t ImageControlType() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return Vc1ControlType(_VC1.DriveImage[0]);
}
Vc1StatusRecord Status() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return _VC1.Status;
}
int8_t MonitoredMode(const Vc1StatusRecord& s) { return static_cast<int8_t>(s.Word2 >> 8); }
bool Linked() { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED) != 0; }
bool PcControl() { return (_VC1.Vc1RemoteFlags & kVc1PcControl) != 0; }

void SetRemoteFlag(uint8_t mask, bool on) {
  _VC1.Vc1RemoteFlags = static_cast<uint8_t>(on ? (_VC1.Vc1RemoteFlags | mask) : (_VC1.Vc1RemoteFlags & ~mask));
}

}  // namespace

// ================================================================== building
void TVC1FrameMain::BuildRemoteToolbars() {
  Panel_toolbars = new TPanel(this);
  Panel_toolbars->Name = L"Panel_toolbars";
  Panel_toolbars->Parent = this;
  Panel_toolbars->Align = alTop;
  Panel_toolbars->Top = Panel_top->Top() + Panel_top->Height();
  Panel_toolbars->Height = 32;
  Panel_toolbars->BevelOuter = bvNone;
  Panel_toolbars->Caption = L"";
  auto newBar = [&](const wchar_t* name, bool visible) {
    auto* bar = new TToolBar(this);
    bar->Name = name;
    bar->Parent = Panel_toolbars;
    bar->Align = alNone;
    bar->Wrapable = false;
    bar->ButtonHeight = 28;
    bar->SetBounds(0, 2, 100, 28);
    bar->Visible = visible;
    return bar;
  };
  ToolBar_remoto_ctrl = newBar(L"ToolBar_remoto_ctrl", true);
  ToolBar_bus_power_operational = newBar(L"ToolBar_bus_power_operational", false);
  ToolBar_io_power_operational = newBar(L"ToolBar_io_power_operational", true);
  for (int i = 0; i < kVc1BarCount; ++i) this->*kMotionBars[i] = newBar(kMotionBarNames[i], false);

  SpeedButton_bus_remote = new TSpeedButton(this);
  SpeedButton_bus_remote->Name = L"SpeedButton_bus_remote";
  SpeedButton_bus_remote->Parent = ToolBar_remoto_ctrl;
  SpeedButton_bus_remote->SetBounds(0, 0, 60, 26);
  SpeedButton_bus_remote->Caption = L"Remote";
  SpeedButton_bus_remote->GroupIndex = 90;
  SpeedButton_bus_remote->AllowAllUp = true;
  SpeedButton_bus_remote->ShowHint = true;
  SpeedButton_bus_remote->Enabled = false;
  SpeedButton_bus_remote->OnClick = Bind(this, &TVC1FrameMain::SpeedButton_bus_remoteClick);
  ToolBar_remoto_ctrl->Width = 62;

  // Each toggle has a group of its own, so that it may be down or up
  // alone; the two jog directions share one, so at most one is down.
  int group = 100;
  for (const ToggleDef& d : kToggles) {
    if (d.Button == &TVC1FrameMain::SpeedButton_bus_halt) continue;
    auto* b = new TSpeedButton(this);
    b->Name = d.Name;
    b->Parent = this->*d.Bar;
    b->Caption = d.Caption;
    b->SetBounds(0, 0, 60, 26);
    b->ShowHint = true;
    b->GroupIndex = d.SharedGroup ? 200 + d.SharedGroup : group++;
    b->AllowAllUp = true;
    b->Enabled = false;
    b->OnClick = [this, b](TObject*) { ToggleClick(b); };
    this->*d.Button = b;
    FitSpeedButtonWidth(b);
    if (d.Button == &TVC1FrameMain::SpeedButton_bus_operative) {
      // Reset and Halt follow Oper. on the power toolbar.
      BitBtn_bus_reset_alarm = frameparts::NewResetAlarmButton(
          this, ToolBar_bus_power_operational, Bind(this, &TVC1FrameMain::BitBtn_bus_reset_alarmClick));
      BitBtn_bus_reset_alarm->Enabled = false;
      SpeedButton_bus_halt = new TSpeedButton(this);
      SpeedButton_bus_halt->Name = L"SpeedButton_bus_halt";
      SpeedButton_bus_halt->Parent = ToolBar_bus_power_operational;
      SpeedButton_bus_halt->SetBounds(0, 0, 60, 26);
      SpeedButton_bus_halt->Caption = L"Halt";
      SpeedButton_bus_halt->GroupIndex = group++;
      SpeedButton_bus_halt->AllowAllUp = true;
      SpeedButton_bus_halt->ShowHint = true;
      SpeedButton_bus_halt->Enabled = false;
      SpeedButton_bus_halt->OnClick = Bind(this, &TVC1FrameMain::SpeedButton_bus_haltClick);
    }
  }

  // The debug panel: hidden, as the frame sets itself up.
  Panel_debug = new TPanel(this);
  Panel_debug->Name = L"Panel_debug";
  Panel_debug->Parent = Panel_toolbars;
  Panel_debug->SetBounds(700, 0, 260, 32);
  Panel_debug->Visible = false;
  auto debugButton = [&](const wchar_t* name, const wchar_t* caption, int left,
                         void (TVC1FrameMain::*click)(TObject*)) {
    auto* b = new TBitBtn(this);
    b->Name = name;
    b->Parent = Panel_debug;
    b->SetBounds(left, 3, 50, 26);
    b->Caption = caption;
    b->OnClick = Bind(this, click);
    return b;
  };
  BitBtn_load = debugButton(L"BitBtn_load", L"Load", 2, &TVC1FrameMain::BitBtn_loadClick);
  BitBtn_prog = debugButton(L"BitBtn_prog", L"Prog", 54, &TVC1FrameMain::BitBtn_progClick);
  BitBtn_Reset = debugButton(L"BitBtn_Reset", L"Reset", 106, &TVC1FrameMain::BitBtn_ResetClick);
  BitBtn_pos_test = debugButton(L"BitBtn_pos_test", L"Pos.", 158, &TVC1FrameMain::BitBtn_pos_testClick);
  BitBtn_F6 = debugButton(L"BitBtn_F6", L"F6", 210, &TVC1FrameMain::BitBtn_F6Click);
  LayoutRemoteToolbars();
}

// ================================================================== handlers
void TVC1FrameMain::ToggleClick(TSpeedButton* button) {
  bandOff_ = false;
  const ToggleDef* d = FindToggle(this, button);
  if (!d) return;
  const bool down = button->Down();
  switch (d->Rule.Word) {
    case Vc1ToggleWord::RemoteFlags:
      // The control-word upkeep turns the requests into writes.
      _VC1.Vc1RemoteFlags = static_cast<uint8_t>(Vc1ToggledWord(_VC1.Vc1RemoteFlags, d->Rule, down));
      break;
    case Vc1ToggleWord::IoInputs:
      Vc1IoInputs = static_cast<uint8_t>(Vc1ToggledWord(Vc1IoInputs, d->Rule, down));
      Vc1SetProc(4, Vc1IoInputs);
      break;
    case Vc1ToggleWord::Modbus:
      _VC1.Bus.Vc1ModbusControlWord = Vc1ToggledWord(_VC1.Bus.Vc1ModbusControlWord, d->Rule, down);
      Vc1WriteVar(&_VC1.Bus.Vc1ModbusControlWord, false, false);
      break;
    case Vc1ToggleWord::CanOpen:
      _VC1.Bus.Vc1CanControlWord = Vc1ToggledWord(_VC1.Bus.Vc1CanControlWord, d->Rule, down);
      Vc1WriteVar(&_VC1.Bus.Vc1CanControlWord, false, false);
      break;
  }
}

void TVC1FrameMain::SpeedButton_bus_remoteClick(TObject*) {
  // Either way the power and operation requests are dropped, and the new
  // wish is asked of the drive on the next tick.
  SetRemoteFlag(0x07, false);
  pcLatch_.Rearm();
}

void TVC1FrameMain::BitBtn_bus_reset_alarmClick(TObject*) { Vc1ResetAlarm(); }

void TVC1FrameMain::SpeedButton_bus_haltClick(TObject*) { Vc1ControlWordBit(SpeedButton_bus_halt->Down()); }

void TVC1FrameMain::BitBtn_oscxClick(TObject*) {
  if (g_Vc1FrameServices.HidePositioningTest) g_Vc1FrameServices.HidePositioningTest();
  frameparts::CallService(g_Vc1FrameServices.Tools.ShowOscilloscope);
  Vc1ReloadCurrentPage();
}

void TVC1FrameMain::BitBtn_oscx_openClick(TObject*) {
  frameparts::CallService(g_Vc1FrameServices.ShowScopeFile);
  Vc1ReloadCurrentPage();
}

void TVC1FrameMain::BitBtn_loadClick(TObject*) {
  TOpenDialog dialog(this);
  dialog.Filter = L"*.mot;*.cdx|*.mot;*.cdx";
  if (!dialog.Execute() || !FileExists(dialog.FileName)) return;
  std::memset(Settings.Vc1FlashFilePath, 0, sizeof Settings.Vc1FlashFilePath);
  const std::wstring path = dialog.FileName;
  for (std::size_t i = 0; i < path.size() && i + 1 < std::size(Settings.Vc1FlashFilePath); ++i)
    Settings.Vc1FlashFilePath[i] = static_cast<char16_t>(path[i]);
  SaveSettingsReported();
  Vc1LoadFirmwareFile(dialog.FileName, 1);
}

void TVC1FrameMain::BitBtn_progClick(TObject*) { Vc1StartProgFlash(); }

void TVC1FrameMain::BitBtn_ResetClick(TObject*) {
  // A port without modem lines (a pseudo-terminal, some adapters) cannot
  // pulse RTS: say so and leave everything as it is rather than pretend
  // the drive was reset. RTS low is the line's rest level.
  TSerialPort* port = SerialPort();
  if (!port || !port->SetRts(false)) {
    Application->MessageBox(Tx(kTxtNoRtsPulse), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
    return;
  }
  DownIf(SpeedButton_bus_remote, false);
  UpdateRemoteButtons(false);
  PulseRtsReset();
}

void TVC1FrameMain::BitBtn_pos_testClick(TObject*) { frameparts::CallService(g_Vc1FrameServices.ShowPositioningTest); }

void TVC1FrameMain::BitBtn_F6Click(TObject*) { frameparts::CallService(g_Vc1FrameServices.ShowEncoderZeroCheck); }

// ================================================================== layout
void TVC1FrameMain::LayoutRemoteToolbars() {
  bandOff_ = false;
  HideMotionToolbars();
  const int left = ToolBar_remoto_ctrl->Left() + SpeedButton_bus_remote->Width() + 2;
  const uint16_t type = ImageControlType();
  if (type == 0) {
    ShowIf(ToolBar_bus_power_operational, false);
    ToolBar_io_power_operational->SetBounds(left, 2, RightOf(SpeedButton_io_I5_reset_alarm) + 2, 28);
    ShowIf(ToolBar_io_power_operational, true);
  } else {
    ToolBar_bus_power_operational->SetBounds(left, 2, RightOf(SpeedButton_bus_halt) + 2, 28);
    ShowIf(ToolBar_bus_power_operational, true);
    ShowIf(ToolBar_io_power_operational, false);
  }
  if (type == 1) ShowModbusToolbar();
  if (type == 2) ShowCanOpenToolbar();
}

void TVC1FrameMain::HideMotionToolbars() {
  for (int i = 0; i < kVc1BarCount; ++i) ShowIf(this->*kMotionBars[i], false);
  if (PcControl()) return;
  for (const ToggleDef& d : kToggles) {
    const Vc1ToggleWord w = d.Rule.Word;
    if (w == Vc1ToggleWord::Modbus || w == Vc1ToggleWord::CanOpen) DownIf(this->*d.Button, false);
  }
}

void TVC1FrameMain::PlaceMotionToolbar(TToolBar* bar) {
  bandOff_ = false;
  if (!bar) return;
  const bool on = PcControl() && Linked();
  for (int i = 0; i < bar->ControlCount(); ++i) EnableIf(bar->GetControls(i), on);
  bar->SetBounds(RightOf(ToolBar_bus_power_operational), 2, LastRight(bar) + 2, 28);
  ShowIf(bar, true);
}

void TVC1FrameMain::ShowCanOpenToolbar() {
  const Vc1MotionBar b = Vc1MotionBarOf(2, MonitoredMode(Status()));
  if (b != kVc1BarNone) PlaceMotionToolbar(this->*kMotionBars[b]);
}

void TVC1FrameMain::ShowModbusToolbar() {
  const Vc1MotionBar b = Vc1MotionBarOf(1, MonitoredMode(Status()));
  if (b != kVc1BarNone) PlaceMotionToolbar(this->*kMotionBars[b]);
}

// ================================================================== remote control
void TVC1FrameMain::UpdateRemoteButtons(bool compatible) {
  const Vc1StatusRecord st = Status();
  bool wanted = false;
  if (compatible) {
    if (_VxCm.ServiceModeFlags & 0x04) EnableIf(SpeedButton_bus_remote, true);
    wanted = SpeedButton_bus_remote->Down();
    // Asked once per wish: a drive that has not yet followed is not asked
    // again on every tick.
    const Vc1PcRequest req = Vc1PcControlStep(pcLatch_, wanted, st.ValueA);
    if (req != Vc1PcRequest::None) {
      Vc1SetProc(3, req == Vc1PcRequest::Take ? 0 : 1);
      if (uint16_t* word = Vc1ControlWordOfType()) Vc1WriteControlWord(word, 0);
      Vc1IoInputs = 0;
      Vc1SetProc(4, 0);
    }
  } else {
    EnableIf(SpeedButton_bus_remote, false);
  }
  TControl* const busButtons[] = {SpeedButton_bus_power, SpeedButton_bus_operative, SpeedButton_bus_halt,
                                  BitBtn_bus_reset_alarm};
  TSpeedButton* const ioButtons[] = {SpeedButton_io_I0_power, SpeedButton_io_I1_operative,
                                     SpeedButton_io_I2_CW,    SpeedButton_io_I3_CCW,
                                     SpeedButton_io_I4_input, SpeedButton_io_I5_reset_alarm};
  if (wanted) {
    bandOff_ = false;
    for (TControl* c : busButtons) EnableIf(c, true);
    for (TSpeedButton* b : ioButtons) EnableIf(b, true);
    const uint8_t flags = _VC1.Vc1RemoteFlags;
    if (!(flags & 0x01) && ((flags & 0x02) || SpeedButton_bus_operative->Down())) {
      SetRemoteFlag(0x02, false);
      DownIf(SpeedButton_bus_operative, false);
    }
    if (Vc1AlarmWordHasFault(st.AlarmWord)) {
      DownIf(SpeedButton_bus_power, false);
      DownIf(SpeedButton_bus_operative, false);
      SetRemoteFlag(0x03, false);
      // The inputs are sent only when they change, not on every tick of a
      // lasting fault.
      for (int n : {0, 1}) {
        DownIf(ioButtons[n], false);
        if (Vc1IoInputs & (1u << n)) {
          Vc1IoInputs = static_cast<uint8_t>(Vc1IoInputs & ~(1u << n));
          Vc1SetProc(4, Vc1IoInputs);
        }
      }
    }
    return;
  }
  SetRemoteFlag(0x03, false);
  // Forced inputs (the wave generator's) are shown by their buttons: the
  // band is looked at again.
  if (Vc1IoInputs != 0) bandOff_ = false;
  if (!_OscxVar.WaveGenEnabled) Vc1IoInputs = 0;
  // The band was left disabled and up, and nothing that sets its buttons
  // ran since: a tick that changes nothing does not look at them all.
  if (bandOff_) return;
  for (TControl* c : busButtons) EnableIf(c, false);
  DownIf(SpeedButton_bus_power, false);
  DownIf(SpeedButton_bus_operative, false);
  DownIf(SpeedButton_bus_halt, false);
  for (TSpeedButton* b : ioButtons) {
    EnableIf(b, false);
    DownIf(b, false);
  }
  bandOff_ = true;
}

// ================================================================== frame operations
bool Vc1CloseToolWindows() {
  Vc1HideAlarmList();
  frameparts::CallIfFilled(g_Vc1FrameServices.Tools.FreeI2tMonitor);
  // The windows' own service ends the modal ones before it frees the
  // oscilloscope a modal one may have been opened from.
  if (g_Vc1FrameServices.CloseWindowsInTheWay) return g_Vc1FrameServices.CloseWindowsInTheWay();
  frameparts::CallIfFilled(g_Vc1FrameServices.Tools.CloseOscilloscope);
  return false;
}

void Vc1PrepareImageSend() {
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    std::memcpy(_VC1.DriveImage[5], _VC1.DriveImage[0], kVc1ImageSize);
    std::memcpy(_VC1.DriveImage[6], _VC1.DriveImage[5], kVc1ImageSize);
    PrepareDriveImageForSend(_VC1.DriveImage[6]);
  }
  // Bytes 28..2407 in drive order; the first 28 and the end marker stay
  // the drive's.
  Vc1TransferDescriptor& d = _VC1.Link.Transfer;
  d.Data = _VC1.DriveImage[6];
  d.DataSize = static_cast<uint32_t>(kVc1ImageSize);
  d.StartOffset.store(Vc1SendRange.First);
  d.CurrentOffset.store(Vc1SendRange.First);
  d.EndOffset.store(static_cast<uint16_t>(Vc1SendRange.Last + 1));
  d.TotalLength.store(Vc1SendRange.Size());
  d.Done.store(0);
  d.Failed.store(0);
}

