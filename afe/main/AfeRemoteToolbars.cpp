// The AFE main frame's remote control: the take-over of the drive on each
// Timer_com tick, the power, reset and input-forcing buttons of the remote
// row and their layout, and the input and output pictures of the left
// column. The window-free rules are in afe/main/logic/AfeRemoteRules.h,
// the take-over pace (shared with the VC2 frame) in RemoteTakeover.h.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "afe/main/AfeFrmMain.h"
#include "afe/main/logic/AfeRemoteRules.h"
#include "afe/model/AfeInputFunctions.h"
#include "afe/pages/AfePowerCommand.h"
#include "core/ByteOrder.h"
#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/IoImagePaint.h"
#include "core/forms/Utxgraph.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/Comxline.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"
#include "platform/ui/Vcl.h"

namespace {

uint16_t ViewCs0() { return _VxCm._DrvAfeCm.ControlSource[0]; }
unsigned Lang() { return UiLang() > 3 ? 1 : UiLang(); }

struct Snapshot {
  uint8_t Image[kAfeImageLength];
  AfeStatusRecord Status;
};
// Image 0 and the status as one consistent copy (large: kept static, one
// user-interface thread).
const Snapshot& TakeSnapshot() {
  static Snapshot s;
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  std::memcpy(s.Image, _AFE.DriveImage[0], sizeof s.Image);
  s.Status = _AFE._AfeApp.Status;
  return s;
}

uint16_t& Forced() { return _VxCm.VirtualInputWord; }
void SendForced() { AfeSetProc(3, Forced()); }

void SetFlag(uint8_t mask, bool on) {
  uint8_t& f = AfeMainFrameFlags();
  f = static_cast<uint8_t>(on ? (f | mask) : (f & ~mask));
}
void Release(TSpeedButton* b) {
  if (b && b->Down()) b->Down = false;
}
void Enable(TControl* c, bool on) {
  if (c && c->Enabled() != on) c->Enabled = on;
}
void ShowControl(TControl* c, bool on) {
  if (c && c->Visible() != on) c->Visible = on;
}

// The take-over (0) or give-back (1) of the drive: the control request,
// control word 0 and no forced inputs.
void SendRemoteMode(uint8_t want) {
  AfeSetProc(2, want);
  AfeSetControlWord(0);
  Forced() = 0;
  AfeSetProc(3, 0);
}

std::wstring W(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

template <class B>
void ApplyTexts(B* b, const StateIndicatorRecord& row, int n) {
  const AfeButtonTexts t = AfeFunctionTexts(row, Lang(), n);
  b->Caption = W(t.Caption);
  b->Hint = W(t.Hint);
  b->ShowHint = true;
  if (row.Glyph && IndicatorGlyphValid(row)) b->Glyph->LoadFromBytes(row.Glyph, row.GlyphSize);
}

}  // namespace

// ---------------------------------------------------------------- remote control

void TAfeFrameMain::UpdateRemoteControl(bool allowed) {
  bool remote = false;
  if (!allowed) {
    // Without the drive the button goes up too: a new link starts without
    // taking the drive over.
    SpeedButton_bus_remote->Enabled = false;
    SpeedButton_bus_remote->Down = false;
    remote_ = RemoteTakeoverState{};
  } else {
    if ((_VxCm.ServiceModeFlags & 0x04) && !SpeedButton_bus_remote->Enabled()) SpeedButton_bus_remote->Enabled = true;
    const bool down = SpeedButton_bus_remote->Down();
    bool notOurs;
    {
      std::lock_guard<std::mutex> lk(_AFE.ImageLock);
      notOurs = (byteorder::Le16(_AFE._AfeApp.Status.Bytes + kAfeStStateWord) & 0x0200) != 0;
    }
    // One request at a time: again only once the last left the queue and
    // the drive had time to answer, never once the state word agrees.
    if (RemoteTakeoverTick(remote_, kAfeRemoteTakeover, down, down != notOurs, [] { return AfeIsQueued(CMD_SET_PROC); },
                           TickClock.Now()) == RemoteTakeoverStep::Send)
      SendRemoteMode(remote_.Want);
    remote = down;
  }
  if (!remote) {
    SetFlag(0x0F, false);
    // Forced inputs (the wave generator's) are shown by their buttons: the
    // band is looked at again.
    if (Forced() != 0) bandOff_ = false;
    if (!_OscxVar.WaveGenEnabled) Forced() = 0;
    // The band was left disabled and up, and nothing that sets its buttons
    // ran since: a tick that changes nothing does not look at them all.
    if (bandOff_) return;
    SpeedButton_bus_power->Enabled = false;
    Release(SpeedButton_bus_power);
    BitBtn_bus_reset_alarm->Enabled = false;
    for (TSpeedButton* b : SpeedButton_io_I) {
      b->Enabled = false;
      Release(b);
    }
    bandOff_ = true;
    return;
  }
  bandOff_ = false;
  const uint16_t cs = ViewCs0();
  if (cs == 0) {
    for (TSpeedButton* b : SpeedButton_io_I) Enable(b, true);
  } else {
    Enable(SpeedButton_bus_power, true);
    Enable(BitBtn_bus_reset_alarm, true);
    if (!(AfeMainFrameFlags() & kAfeMffPower)) Release(SpeedButton_bus_power);
  }
  const Snapshot& s = TakeSnapshot();
  if (cs == 1) AfeFindModbusPowerInputs(s.Image);
  if (byteorder::Le32(s.Status.Bytes + kAfeStAlarms) & kAfePowerFaultMask) {
    if (cs == 0) {
      // The forced power inputs of the terminals' own functions go.
      const AfeFaultRelease r = AfeFaultReleasedInputs(s.Image, Forced());
      for (uint8_t i = 0; i < r.Count; ++i) {
        const uint8_t n = r.Input[i];
        Release(SpeedButton_io_I[n]);
        Forced() = static_cast<uint16_t>(Forced() & ~(1u << n));
        SendForced();
      }
    } else if ((SpeedButton_bus_power->Down() || (AfeMainFrameFlags() & kAfeMffPower)) &&
               AfeFaultDropsPower(cs, AfePowerInputs.PowerMode)) {
      Release(SpeedButton_bus_power);
      SetFlag(kAfeMffPower, false);
    }
  }
  if (LinkFlagTest(0, LF0_FW_COMPATIBLE) && cs >= 1) AfeRunPowerSequence(cs);
}

void TAfeFrameMain::ResetForcingButtons() {
  bandOff_ = false;
  for (TSpeedButton* b : SpeedButton_io_I) Release(b);
  SpeedButton_bus_power->Down = (AfeMainFrameFlags() & kAfeMffPower) != 0;
  const uint16_t cs = ViewCs0();
  if (cs >= 1 && cs <= 5) {
    uint16_t w;
    {
      std::lock_guard<std::mutex> lk(_AFE.ImageLock);
      w = static_cast<uint16_t>(byteorder::Le16(AfeControlWordField()) & ~0x03);
      if (!SpeedButton_bus_remote->Down()) byteorder::PutLe16(AfeControlWordField(), w);
    }
    if (SpeedButton_bus_remote->Down()) AfeSetControlWord(w);
  }
}

// ---------------------------------------------------------------- buttons

void TAfeFrameMain::SpeedButton_bus_remoteClick(TObject*) {
  SetFlag(kAfeMffPower, false);
  ResetForcingButtons();
}

void TAfeFrameMain::SpeedButton_bus_powerClick(TObject*) {
  const bool remote = SpeedButton_bus_remote->Down();
  if (SpeedButton_bus_power->Down()) {
    SetFlag(kAfeMffPower, true);
    if (remote && AfeLayer().I2tTestEnable.load()) {
      Forced() = static_cast<uint16_t>(Forced() | 0x01);
      SendForced();
    } else {
      // Outside the I2t test the power command goes out through the bus
      // power steps; until those are installed the button must not look
      // as if it switched the drive on.
      const uint16_t cs = ViewCs0();
      const bool stepsThere = cs < 7 && g_AfePowerSequences.BySource[cs] != nullptr;
      if (!stepsThere) {
        ShowFunctionNotAvailable();
      } else if (remote && !AfePowerCommandReaches(cs)) {
        // Nothing would go out (no power input, no key of the control word
        // on this bus): said once per page, and the button comes up.
        ComxShowNoAddressNotice();
        SetFlag(kAfeMffPower, false);
        Release(SpeedButton_bus_power);
      }
    }
  } else {
    SetFlag(kAfeMffPower, false);
    if (remote) {
      Forced() = static_cast<uint16_t>(Forced() & ~0x01);
      SendForced();
    }
  }
}

void TAfeFrameMain::BitBtn_bus_reset_alarmClick(TObject*) { AfeResetAlarm(); }

void TAfeFrameMain::ForcingClick(unsigned n) {
  if (n >= kAfeInputs) return;
  const uint16_t m = static_cast<uint16_t>(1u << n);
  Forced() = static_cast<uint16_t>(SpeedButton_io_I[n]->Down() ? (Forced() | m) : (Forced() & ~m));
  SendForced();
}

// ---------------------------------------------------------------- tool bars

void TAfeFrameMain::RefreshIoImages() {
  // The input picture draws whole on the next refresh.
  StatusShown.Bytes[kAfeStForced] = static_cast<uint8_t>(~StatusShown.Bytes[kAfeStForced]);
  StatusShown.Bytes[kAfeStForced + 1] = static_cast<uint8_t>(~StatusShown.Bytes[kAfeStForced + 1]);
  for (unsigned i = 0; i < 6; ++i)
    StatusShown.Bytes[kAfeStAnalog + i] = static_cast<uint8_t>(~StatusShown.Bytes[kAfeStAnalog + i]);
  const uint16_t cs = ViewCs0();
  if (cs == 0) {
    RefreshIoForcingToolbar();
  } else {
    if (cs == 1)
      RefreshModbusPowerToolbar();
    else
      RefreshBusPowerToolbar();
    LayoutRemoteToolbars();
  }
}

void TAfeFrameMain::PlaceRemoteBar() {
  const int row = ToolBar_uno->Height();
  if (ToolBar_remoto_ctrl->Left() != 0 || ToolBar_remoto_ctrl->Top() != row)
    ToolBar_remoto_ctrl->SetBounds(0, row, ToolBar_remoto_ctrl->Width(), ToolBar_remoto_ctrl->Height());
}

void TAfeFrameMain::ShowIoToolbar() {
  ShowControl(ToolBar_bus_power_operational, false);
  ShowControl(ToolBar_io_power_operational, true);
  // The buttons side by side.
  int x = 0;
  for (TSpeedButton* b : SpeedButton_io_I) {
    if (b->Left() != x) b->Left = x;
    x += b->Width();
  }
  // Right of the remote bar (it holds the drive tools before the remote
  // button), never over them, as wide as its buttons side by side.
  ToolBar_io_power_operational->SetBounds(ToolBar_remoto_ctrl->Left() + ToolBar_remoto_ctrl->Width(),
                                          ToolBar_remoto_ctrl->Top(), x + 2, ToolBar_io_power_operational->Height());
}

void TAfeFrameMain::RefreshIoForcingToolbar() {
  const Snapshot& s = TakeSnapshot();
  const bool fixed = (s.Status.Bytes[kAfeStFlags] & 0x04) != 0;
  for (unsigned n = 0; n < kAfeInputs; ++n) {
    TSpeedButton* b = SpeedButton_io_I[n];
    ApplyTexts(b, AfeIoInputFunctions[AfeForcingButtonCode(s.Image, n, fixed)], static_cast<int>(n));
    FitSpeedButtonWidth(b);
  }
  PlaceRemoteBar();
  if (ViewCs0() == 0) ShowIoToolbar();
}

void TAfeFrameMain::RefreshModbusPowerToolbar() {
  const Snapshot& s = TakeSnapshot();
  const AfeModbusPowerButtons c = AfeChooseModbusPowerButtons(s.Image, (s.Status.Bytes[kAfeStFlags] & 0x04) != 0);
  const auto apply = [](auto* b, uint16_t code, uint8_t input) {
    const StateIndicatorRecord& row = AfeModbusInputFunctions[code];
    ApplyTexts(b, row, input == kAfeNoInput ? -1 : input);
    b->Width = std::max(28, AfeModbusButtonWidth(row, input));
  };
  apply(SpeedButton_bus_power, c.PowerCode, c.PowerInput);
  ShowControl(BitBtn_bus_reset_alarm, c.ResetVisible);
  if (c.ResetVisible) apply(BitBtn_bus_reset_alarm, c.ResetCode, c.ResetInput);
  BitBtn_bus_reset_alarm->Left = SpeedButton_bus_power->Left() + SpeedButton_bus_power->Width();
}

void TAfeFrameMain::RefreshBusPowerToolbar() {
  ShowControl(BitBtn_bus_reset_alarm, true);
  ApplyTexts(SpeedButton_bus_power, AfeModbusInputFunctions[1], -1);
  FitSpeedButtonWidth(SpeedButton_bus_power);
  ApplyTexts(BitBtn_bus_reset_alarm, AfeModbusInputFunctions[2], -1);
  FitBitBtnWidth(BitBtn_bus_reset_alarm);
  BitBtn_bus_reset_alarm->Left = SpeedButton_bus_power->Left() + SpeedButton_bus_power->Width();
}

void TAfeFrameMain::LayoutRemoteToolbars() {
  bandOff_ = false;
  PlaceRemoteBar();
  if (ViewCs0() == 0) {
    ShowIoToolbar();
    return;
  }
  ShowControl(ToolBar_io_power_operational, false);
  ShowControl(ToolBar_bus_power_operational, true);
  TControl* last = BitBtn_bus_reset_alarm->Visible() ? static_cast<TControl*>(BitBtn_bus_reset_alarm)
                                                     : static_cast<TControl*>(SpeedButton_bus_power);
  ToolBar_bus_power_operational->SetBounds(ToolBar_remoto_ctrl->Left() + ToolBar_remoto_ctrl->Width(),
                                           ToolBar_remoto_ctrl->Top(), last->Left() + last->Width() + 5,
                                           ToolBar_bus_power_operational->Height());
}

// ---------------------------------------------------------------- pictures

void TAfeFrameMain::SetupIoImages() {
  InputLayout = SetupIoImagePicture(Image_Input, L"I.10", kAfeInputs, GroupBox_Input);
  OutputLayout = SetupIoImagePicture(Image_Output, L"O.0", kAfeOutputs, GroupBox_Output);
  // The pictures fill their panels: the panels take the pictures' height.
  Panel_Image_Input->Height = InputLayout.RowHeight * kAfeInputs + 1;
  Panel_Image_Output->Height = OutputLayout.RowHeight * kAfeOutputs + 1;
  GroupBox_Output->Top = GroupBox_Input->Top() + GroupBox_Input->Height() + 4;
  // The developer's row below the outputs, not over them.
  Panel_debug1->Top = GroupBox_Output->Top() + GroupBox_Output->Height() + 2;
}

void TAfeFrameMain::RefreshIoImagePanels(uint8_t mode, const AfeStatusRecord* taken) {
  if (mode > 2) return;
  if (mode == 2) {
    // Most ticks find what the pictures show as it was: that is judged on
    // the status alone (the image, copied whole, is read only when an
    // analog value moved, whose showing depends on it, or for a drawing).
    AfeStatusRecord copy;
    if (!taken) {
      std::lock_guard<std::mutex> lk(_AFE.ImageLock);
      copy = _AFE._AfeApp.Status;
    }
    const uint8_t* st = (taken ? *taken : copy).Bytes;
    const uint8_t* sh = StatusShown.Bytes;
    const bool sameBits = ViewCs0() == IoShownSource && st[kAfeStStateByte] == IoShownStateByte &&
                          st[kAfeStOutputs] == sh[kAfeStOutputs] && ((st[kAfeStFlags] ^ sh[kAfeStFlags]) & 0x04) == 0 &&
                          std::memcmp(st + kAfeStInputs, sh + kAfeStInputs, 4) == 0;
    if (sameBits && std::memcmp(st + kAfeStAnalog, sh + kAfeStAnalog, 6) == 0) return;
  }
  const Snapshot& s = TakeSnapshot();
  AfeIoSnapshot snap;
  snap.Image = s.Image;
  snap.Status = s.Status.Bytes;
  snap.ControlSource = ViewCs0();
  snap.Lang = Lang();
  snap.Data = mode != 0;
  if (mode != 0) {
    const uint8_t* st = s.Status.Bytes;
    uint8_t* sh = StatusShown.Bytes;
    bool same = snap.ControlSource == IoShownSource && st[kAfeStStateByte] == IoShownStateByte &&
                st[kAfeStOutputs] == sh[kAfeStOutputs] && ((st[kAfeStFlags] ^ sh[kAfeStFlags]) & 0x04) == 0 &&
                std::memcmp(st + kAfeStInputs, sh + kAfeStInputs, 4) == 0;
    for (unsigned k = 0; k < 3 && same; ++k)
      if (AfeAnalogValueShown(s.Image, snap.ControlSource, k))
        same = std::memcmp(st + kAfeStAnalog + 2 * k, sh + kAfeStAnalog + 2 * k, 2) == 0;
    if (mode == 2 && same) return;
    if ((st[kAfeStFlags] ^ sh[kAfeStFlags]) & 0x04) {
      sh[kAfeStFlags] = static_cast<uint8_t>((sh[kAfeStFlags] & ~0x04) | (st[kAfeStFlags] & 0x04));
      RefreshIoImages();
    }
    IoShownSource = snap.ControlSource;
    IoShownStateByte = st[kAfeStStateByte];
    sh[kAfeStOutputs] = st[kAfeStOutputs];
    std::memcpy(sh + kAfeStInputs, st + kAfeStInputs, 10);
  }
  struct Picture {
    TImage* image;
    const IoImageLayout& layout;
    bool input;
    unsigned rows;
  } pictures[2] = {{Image_Input, InputLayout, true, kAfeInputs}, {Image_Output, OutputLayout, false, kAfeOutputs}};
  const int valueWidth = AfeAnalogBoxWidth(snap.ControlSource);
  for (const Picture& p : pictures)
    DrawIoPicture(p.image, p.layout, p.input, p.rows, p.input ? ioInputKeep_ : ioOutputKeep_,
                  [&](unsigned n) { return p.input ? AfeInputRowView(snap, n) : AfeOutputRowView(snap, n); }, valueWidth);
}
