// The VC1 main frame's link side: the port combo, connect and disconnect,
// and the two timers (the online state machine on Timer_com, the modal
// windows the drive's state asks for on Timer_ctrl).
#include <cstring>
#include <mutex>

#include "core/Brand.h"
#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/PageNode.h"
#include "core/Settings.h"
#include "core/forms/FormxMain.h"
#include "core/forms/StbarCells.h"
#include "flash/forms/VC1FlashSH7047.h"
#include "links/msg/ImageHandoff.h"
#include "links/serial/sercom.h"
#include "platform/sys/Tick.h"
#include "platform/ui/Buttons.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/main/Vc1AlarmList.h"
#include "vc1/main/Vc1FormComOff.h"
#include "vc1/model/Vc1CanOpen.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/pages/VC1Frm_test_I2t.h"

#include "core/texts/DriveControlTexts.h"

namespace {

Vc1LinkState& L() { return _VC1.Link; }
bool ThreadRuns() { return L().LinkState.load() == kLinkRunning; }
uint8_t Flags0() { return L().LinkFlags[0].load(); }
void Set0(uint8_t m) { L().LinkFlags[0].fetch_or(m); }
void Clear0(uint8_t m) { L().LinkFlags[0].fetch_and(static_cast<uint8_t>(~m)); }
void Set1(uint8_t m) { L().LinkFlags[1].fetch_or(m); }
void Clear1(uint8_t m) { L().LinkFlags[1].fetch_and(static_cast<uint8_t>(~m)); }
void Toggle0(uint8_t m) { L().LinkFlags[0].fetch_xor(m); }

const LangText4 kTxtNoPort = {
    {L"ERRORE: porta seriale assente!", L"ERROR: No serial Port!", L"ERREUR : port série absent !", L"错误：无串口！"}};
const LangText4 kTxtPortSetting = {
    {L"ERRORE Impostazione Seriale", L"ERROR Serial Port Setting", L"ERREUR Réglage du port série", L"错误：串口设置"}};
const LangText4& kTxtDriveOk = stbartext::kDriveOk;
const LangText4 kTxtAlarm = drivetext::kALARM;
const LangText4& kTxtComEr = stbartext::kComEr;
const LangText4& kTxtComOff = stbartext::kComOff;

constexpr uint32_t kBlinkMs = 500;
constexpr uint32_t kBootLoaderDelayMs = 1000;
constexpr TColor kGreen = static_cast<TColor>(0x8000);
// Alarm bits that open the drive-error windows.
constexpr uint32_t kAlarmEeprom = 1u << 0;
constexpr uint32_t kAlarmOffset = (1u << 1) | (1u << 20);


std::wstring SettingsPortText() { return Utf8ToWide(SerialSettingsPortName()); }

void RedrawOtherBars() {
  Vc1RedrawComOffStbar();
  if (g_Vc1FrameServices.RepaintOtherStatusBars) g_Vc1FrameServices.RepaintOtherStatusBars();
}

// The incompatible-firmware dialog goes with the link.
void CloseComOffDialog() {
  if (VC1Form_com_off) VC1Form_com_off->Close();
}

void DisconnectFrame() {
  if (VC1FrameMain) VC1FrameMain->Disconnect();
}

}  // namespace

// ================================================================== ports
void TVC1FrameMain::FillPortCombo(const std::vector<std::string>& ports) {
  // A path the user is typing stays when the list changes under it.
  const UnicodeString typed = ComboBox_porta_com->Text();
  const bool keepTyped = !typed.empty() && ComboBox_porta_com->Items->IndexOf(typed) < 0;
  int selected = 0;
  const auto items = SerialPortComboItems(ports, SettingsPortText(), selected);
  shownPorts_ = ports;
  ComboBox_porta_com->Items->Clear();
  for (const auto& i : items) ComboBox_porta_com->Items->Add(i);
  ComboBox_porta_com->ItemIndex = selected;
  if (keepTyped) ComboBox_porta_com->Text = typed;
  ShowPortHint();
}

void TVC1FrameMain::ShowPortHint() {
  // A device path is longer than the box: its hint shows it whole (the
  // open list is as wide as its longest entry).
  ComboBox_porta_com->Hint = ComboBox_porta_com->Text();
  ComboBox_porta_com->ShowHint = true;
}

void TVC1FrameMain::ComboBox_porta_comChange(TObject*) {
  ShowPortHint();
  // A port chosen from the list is remembered at once; a path being typed
  // is taken when the user connects.
  const UnicodeString text = ComboBox_porta_com->Text();
  if (text == kSerialNoPortItem || ComboBox_porta_com->Items->IndexOf(text) < 0) return;
  if (SerialStorePortChoice(text)) SaveSettingsReported();
}

// ================================================================== connect
bool TVC1FrameMain::Connect(uint8_t mode) {
  // The port chosen from the list or typed (a device path); with neither
  // there is no port to open.
  const UnicodeString text = ComboBox_porta_com->Text();
  if (text.empty() || text == kSerialNoPortItem) {
    Application->MessageBox(Tx(kTxtNoPort), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!SerialStorePortChoice(text)) {
    Application->MessageBox(Tx(kTxtPortSetting), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  SaveSettingsReported();
  _VC1.Vc1RemoteFlags = static_cast<uint8_t>(_VC1.Vc1RemoteFlags & ~kVc1ImageChanged);
  L().LineFlags.fetch_and(static_cast<uint8_t>(~VC1_LINE_IDENTITY));
  shownBaud_ = ~L().BaudRate.load();
  shownStatusFlags_ = 0xFFFF;
  fullRedraw_ = true;
  // Flags, queue, status record and modes are reset by the link's connect,
  // which then opens the port at the settings' baud rate.
  if (!SerialConnect(mode)) {
    Application->MessageBox(Tx(kTxtPortSetting), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  Set0(VC1_LF0_PORT_CONNECTED);
  BitBtn_connect->Enabled = false;
  ComboBox_porta_com->Enabled = false;
  if (VC1Form_FlashSH) VC1Form_FlashSH->ComboBox_porta_com->Enabled = false;
  BitBtn_disconnect->Enabled = true;
  FormMain->Menu_TipoDrive1->Enabled = false;
  ComboBox_DevType->Enabled = false;
  ComboBox_DevType->Font->Color = static_cast<TColor>(0x808080);
  return true;
}

void TVC1FrameMain::BitBtn_connectClick(TObject*) { Connect(1); }

void TVC1FrameMain::Disconnect() {
  // The link's stop clears the started bit; the frame keeps it so that the
  // next tick paints the disconnected state once.
  const bool started = (Flags0() & VC1_LF0_PORT_CONNECTED) != 0;
  SerialDisconnect();
  if (started) Set0(VC1_LF0_PORT_CONNECTED);
  L().LinkMode.store(1);
  L().RequestedMode.store(1);
  BitBtn_connect->Enabled = true;
  ComboBox_porta_com->Enabled = true;
  if (VC1Form_FlashSH) VC1Form_FlashSH->ComboBox_porta_com->Enabled = true;
  ComboBox_DevType->Enabled = true;
  ComboBox_DevType->Font->Color = clWindowText;
  FormMain->Menu_TipoDrive1->Enabled = true;
  BitBtn_disconnect->Enabled = false;
  Clear0(VC1_LF0_LINKED | VC1_LF0_COMPATIBLE);
  Clear1(VC1_LF1_READ_LISTS);
  _VC1.Vc1RemoteFlags = static_cast<uint8_t>(_VC1.Vc1RemoteFlags & ~kVc1ImageChanged);
  fullRedraw_ = true;
}

void TVC1FrameMain::BitBtn_disconnectClick(TObject*) {
  if (AskSaveData() == 2) Disconnect();
}

// ================================================================== Timer_com
TVC1FrameMain::Snapshot TVC1FrameMain::TakeSnapshot() const {
  Snapshot s;
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  s.status = _VC1.Status;
  s.flags0 = L().LinkFlags[0].load();
  s.flags1 = L().LinkFlags[1].load();
  s.identityFlags = static_cast<uint8_t>(L().Identity.Flags);
  return s;
}

void TVC1FrameMain::Timer_comTimer(TObject*) {
  if (MainFrameSwitchPending(LINE_VC1)) return;
  // The timer runs on through its own tick: while a window this tick opens
  // is modal, the tick is not fired again (the timers' pass holds a
  // running handler's timer back), so it is not stopped and started again
  // on every tick.
  {
    // The steps of this tick share one reading of the clock.
    const FrameTickClock::Tick tick(tickClock_);
    Tick();
    frameparts::CallIfFilled(g_Vc1FrameServices.Tools.TerminalTick);
  }
  SerialRefreshComPorts();
  if (!ThreadRuns() || !(Flags0() & VC1_LF0_LINKED)) CloseDriveErrorWindows();
  // The firmware check looks for the drive: its waiting window, modal
  // (this timer's ticks wait meanwhile) and once at a time.
  uint32_t waited = 0;
  if (Vc1FlashCheckWaiting(waited) && g_Vc1FrameServices.ShowCommunicationCheck) {
    g_Vc1FrameServices.ShowCommunicationCheck();
    if (VC1FrameMain != this) return;
  }
  if (shutDown_) return;
  // Last: ending the close hold may close the program and free this frame.
  CheckPendingClose();
}

void TVC1FrameMain::Tick() {
  // What the link thread wrote into the images comes in here, before
  // anything of this tick reads them or its news (links/msg/ImageHandoff.h).
  Vc1ImageHandoff().TakeIn();
  const Snapshot s = TakeSnapshot();
  if (L().LinkMode.load() == 1)
    RefreshOnline(s);
  else
    RefreshFlashMode(s);
  RefreshPanels();
  if (fullRedraw_) {
    fullRedraw_ = false;
    RedrawBar();
    RedrawOtherBars();
  }
}

void TVC1FrameMain::RedrawBar() {
  if (_VC1.Stbar) _VC1.Stbar->Redraw();
}

void TVC1FrameMain::RedrawCell(uint16_t cell) {
  if (_VC1.Stbar) _VC1.Stbar->RedrawCell(cell);
}

void TVC1FrameMain::SetAlarmPanel(const UnicodeString& text, TColor colour) {
  AlarmPanelText = text;
  AlarmPanelColour = colour;
  // The alarm window is the frame's own (Vc1AlarmList.h).
  Vc1AlarmListPanel(text, colour);
}

void TVC1FrameMain::CloseDriveErrorWindows() {
  if (g_Vc1FrameServices.CloseOffsetErrorWindow) g_Vc1FrameServices.CloseOffsetErrorWindow();
  if (g_Vc1FrameServices.CloseChecksumErrorWindow) g_Vc1FrameServices.CloseChecksumErrorWindow();
}

void TVC1FrameMain::RefreshOnline(const Snapshot& taken) {
  Snapshot s = taken;
  const uint32_t now = tickClock_.Now();
  if (ThreadRuns()) {
    if (s.flags0 & VC1_LF0_LINKED) {
      // A1: linked.
      if (!(Flags0() & kVc1Lf0LinkUpShown)) {
        Set0(kVc1Lf0LinkUpShown);
        RedrawBar();
        RedrawOtherBars();
        SetAlarmPanel(Tx(kTxtDriveOk), kGreen);
      }
      if ((s.status.Flags & VC1_ST_BOOT_LOADER) != (shownStatusFlags_ & VC1_ST_BOOT_LOADER)) {
        shownStatusFlags_ = s.status.Flags;
        RedrawOtherBars();
        RedrawCell(1);
      }
      if (s.flags0 & VC1_LF0_COMPATIBLE) {
        if (!(Flags0() & kVc1Lf0OnlineShown)) {
          // A new connection starts with the drive's I2t test off.
          Vc1I2tTestEnabled = 0;
          Vc1SetProc(kVc1ProcI2tTest, 0);
        }
        Set0(kVc1Lf0OnlineShown);
        ControlWordUpkeep(s);
        if (s.flags1 & VC1_LF1_IMAGE_READ) {
          ImageReceived(s);
          s.flags1 = static_cast<uint8_t>((s.flags1 & ~VC1_LF1_IMAGE_READ) | VC1_LF1_READ_LISTS);
        } else if (s.flags1 & VC1_LF1_READ_LISTS) {
          MarkImageChanged();
          const uint8_t editState = static_cast<uint8_t>(0x01 | ((s.status.Flags & VC1_ST_TEST_MODE) ? 0x02 : 0));
          if (editState != editState_) {
            editState_ = editState;
            UpdateDataButtons(editState);
          }
        }
        if (s.status.AlarmWord) {
          L().LinkFlags[1].fetch_or(kVc1Lf1AlarmShown);
          if (now - alarmBlinkTick_ > kBlinkMs) {
            alarmBlinkTick_ = now;
            Toggle0(VC1_LF0_ALARM);
            RedrawOtherBars();
            RedrawCell(1);
            if (Flags0() & VC1_LF0_ALARM)
              SetAlarmPanel(Tx(kTxtAlarm), clRed);
            else
              SetAlarmPanel(L"", clRed);
          }
        } else if (L().LinkFlags[1].load() & kVc1Lf1AlarmShown) {
          Clear1(kVc1Lf1AlarmShown);
          RedrawOtherBars();
          RedrawCell(1);
          SetAlarmPanel(Tx(kTxtDriveOk), kGreen);
        }
      }
    } else {
      // A2: searching.
      if (Flags0() & (kVc1Lf0OnlineShown | kVc1Lf0LinkUpShown)) LinkDown();
      if (now - errorBlinkTick_ > kBlinkMs) {
        errorBlinkTick_ = now;
        Toggle0(VC1_LF0_COM_ERROR);
        RedrawCell(0);
        RedrawOtherBars();
        if (Flags0() & VC1_LF0_COM_ERROR)
          SetAlarmPanel(Tx(kTxtComEr), clRed);
        else
          SetAlarmPanel(L"", clRed);
      }
    }
    // A3: the baud rate of the open port.
    if (L().BaudRate.load() != shownBaud_) {
      shownBaud_ = L().BaudRate.load();
      RedrawCell(0);
      RedrawOtherBars();
    }
    Vc1SetEditRights(Vc1ComposeEditRights(s.flags0, s.flags1, s.status.Flags, _VC1.Vc1RemoteFlags));
  } else if (Flags0() & VC1_LF0_PORT_CONNECTED) {
    Disconnected();
  }
  UpdateStateIndicator(s);
}

// The remote control word follows the drive while the PC controls it
// (status word bit 9 clear): the Modbus profile's steps for control type 1,
// the CiA 402 power sequence for control type 2.
void TVC1FrameMain::ControlWordUpkeep(const Snapshot& s) {
  if (s.status.ValueA & 0x0200) return;
  uint16_t type;
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    type = Vc1ControlType(_VC1.DriveImage[0]);
  }
  if (type == 1)
    Vc1UpdateControlWord();
  else if (type == 2)
    Vc1Cia402PowerStep();
}

void TVC1FrameMain::ImageReceived(const Snapshot& s) {
  // The panels redraw everything on this tick.
  panelsMode_ = 0xFF;
  ModelFromProductCode();
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    std::memcpy(_VC1.DriveImage[4], _VC1.DriveImage[0], kVc1ImageSize);
    CountReadBackChange();
    rememberedSize_ = _VC1.DriveImage[0][vc1off::DriveSize];
    rememberedVoltage_ = static_cast<uint8_t>(_VC1.DriveImage[0][vc1off::VoltageClass] & 0x03);
  }
  L().LineFlags.fetch_or(VC1_LINE_IDENTITY);
  SetImageButtons(true);
  shownStatusFlags_ = static_cast<uint16_t>(~shownStatusFlags_);
  if (const PageNode* p = _VC1.CurrentPageNode[0]) {
    RebuildControlSubtree();
    if (p == _VC1.CurrentPageNode[0] && p->PageLoad) {
      if (p->PageTexts) p->PageTexts(0);
      p->PageLoad(0);
    }
  }
  Clear1(VC1_LF1_IMAGE_READ);
  Set1(VC1_LF1_READ_LISTS);
  editState_ = static_cast<uint8_t>(0x01 | ((s.status.Flags & VC1_ST_TEST_MODE) ? 0x02 : 0));
  UpdateDataButtons(editState_);
  // The oscilloscope's speed and position scales follow the drive's data.
  if (g_Vc1FrameServices.OscDriveDataRead) g_Vc1FrameServices.OscDriveDataRead();
  RedrawBar();
  RedrawOtherBars();
}

void TVC1FrameMain::LinkDown() {
  Vc1ClearAlarmList();
  Clear0(kVc1Lf0OnlineShown | kVc1Lf0LinkUpShown);
  CloseComOffDialog();
  CloseDriveErrorWindows();
  editState_ = 0;
  UpdateDataButtons(0);
  BitBtn_oscx->Enabled = false;
  Clear1(kVc1Lf1AlarmShown);
  RedrawBar();
  RedrawOtherBars();
}

void TVC1FrameMain::Disconnected() {
  CloseComOffDialog();
  CloseDriveErrorWindows();
  Clear0(VC1_LF0_LINKED | kVc1Lf0LinkUpShown | VC1_LF0_PORT_CONNECTED | VC1_LF0_COMPATIBLE | kVc1Lf0OnlineShown);
  Clear1(VC1_LF1_READ_LISTS | VC1_LF1_IMAGE_READ);
  _VC1.Vc1RemoteFlags = static_cast<uint8_t>(_VC1.Vc1RemoteFlags & ~kVc1ImageChanged);
  BitBtn_oscx->Enabled = false;
  RedrawBar();
  RedrawOtherBars();
  SetAlarmPanel(Tx(kTxtComOff), clBlack);
  Vc1ClearAlarmList();
  shownStatusFlags_ = 0xFFFF;
  editState_ = 0;
  UpdateDataButtons(0);
  Vc1SetEditRights(0);
}

void TVC1FrameMain::MarkImageChanged() {
  if (!(L().LinkFlags[1].load() & VC1_LF1_READ_LISTS) || !(Flags0() & VC1_LF0_LINKED)) return;
  if ((Settings.Vc1Options & OPT_AUTOSAVE) || (_VC1.Vc1RemoteFlags & kVc1ImageChanged)) return;
  bool differ;
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    differ = std::memcmp(_VC1.DriveImage[0], _VC1.DriveImage[2], kVc1ImageSize) != 0;
  }
  if (!differ) return;
  _VC1.Vc1RemoteFlags = static_cast<uint8_t>(_VC1.Vc1RemoteFlags | kVc1ImageChanged);
  RedrawBar();
}

void TVC1FrameMain::UpdateStateIndicator(const Snapshot& s) {
  uint8_t v = 0;
  if ((s.flags0 & VC1_LF0_LINKED) && (s.flags0 & VC1_LF0_COMPATIBLE) && (s.flags1 & VC1_LF1_READ_LISTS)) {
    v = 2;
    if (s.status.Flags & 0x20) v = (s.status.Flags & 0x40) ? 4 : 3;
  }
  if (v == Vc1DriveStateIndicator) return;
  Vc1DriveStateIndicator = v;
  RedrawCell(2);
}

void TVC1FrameMain::RefreshFlashMode(const Snapshot& s) {
  const uint32_t now = tickClock_.Now();
  if (ThreadRuns()) {
    if (s.flags0 & VC1_LF0_LINKED) {
      if (!(Flags0() & kVc1Lf0LinkUpShown)) {
        Set0(kVc1Lf0LinkUpShown);
        RedrawCell(0);
        RedrawOtherBars();
        SetAlarmPanel(Tx(kTxtDriveOk), kGreen);
      }
    } else {
      Clear0(kVc1Lf0LinkUpShown);
      if (now - errorBlinkTick_ > kBlinkMs) {
        errorBlinkTick_ = now;
        Toggle0(VC1_LF0_COM_ERROR);
        RedrawCell(0);
        RedrawOtherBars();
        SetAlarmPanel((Flags0() & VC1_LF0_COM_ERROR) ? Tx(kTxtComEr) : L"", clRed);
      }
    }
    if (L().BaudRate.load() != shownBaud_) {
      shownBaud_ = L().BaudRate.load();
      RedrawCell(0);
    }
  } else {
    Clear0(kVc1Lf0LinkUpShown);
  }
  // The firmware window draws its own progress; the message cell follows it.
  const uint32_t position = _VC1.Vc1FlashData.RecordIndex.load();
  if (position != shownFlashPosition_) {
    shownFlashPosition_ = position;
    RedrawCell(1);
  }
}

// ================================================================== Timer_ctrl
void TVC1FrameMain::Timer_ctrlTimer(TObject*) {
  if (MainFrameSwitchPending(LINE_VC1)) return;
  CheckDriveErrors();
  if (VC1FrameMain != this || shutDown_) return;
  CheckBootLoader();
}

void TVC1FrameMain::CheckDriveErrors() {
  if (!ThreadRuns() || !(Flags0() & VC1_LF0_LINKED) || L().LinkMode.load() != 1) {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    _VC1.Status.AlarmWord = 0;
    return;
  }
  const Snapshot s = TakeSnapshot();
  const bool dialogOpen = VC1Form_com_off != nullptr;
  if ((s.flags0 & VC1_LF0_COMPATIBLE) || dialogOpen) {
    void (*window)() = nullptr;
    if (s.status.AlarmWord & kAlarmOffset)
      window = g_Vc1FrameServices.ShowOffsetErrorWindow;
    else if (s.status.AlarmWord & kAlarmEeprom)
      window = g_Vc1FrameServices.ShowChecksumErrorWindow;
    else
      return;
    ModelFromProductCode();
    if (!window) return;  // the window is not built yet: nothing to show
    Timer_ctrl->Enabled = false;
    window();
    if (VC1FrameMain == this && !shutDown_) Timer_ctrl->Enabled = true;
    return;
  }
  // Not compatible: a drive in its boot loader is the firmware window's.
  if (s.identityFlags & 0x01) return;
  if (Vc1CloseToolWindows()) return;
  RedrawBar();
  RedrawOtherBars();
  Timer_ctrl->Enabled = false;
  Vc1ShowComOffDialog(static_cast<uint8_t>(L().FirmwareVersion.load() >> 8), BrandText(BRAND_PROGRAM_TITLE),
                      &DisconnectFrame);
  if (VC1FrameMain == this && !shutDown_) Timer_ctrl->Enabled = true;
}

void TVC1FrameMain::CheckBootLoader() {
  // Opens the firmware window (modal) once the drive has answered from its
  // boot loader for a second, and restarts that delay when it closes. The
  // timer is not fired again while the window is open (its handler runs),
  // so it is not stopped and started again around each look.
  if (g_MainFormServices.Vc1FlashAutoOpen) g_MainFormServices.Vc1FlashAutoOpen();
}

void Vc1SetEditRights(uint16_t rights) {
  if (rights == _VC1.EditRightsWord) return;
  _VC1.EditRightsWord = rights;
  if (const PageNode* p = _VC1.CurrentPageNode[0]; p && p->PageState) p->PageState(rights);
}

uint16_t Vc1ComposeEditRights(uint8_t flags0, uint8_t flags1, uint16_t statusFlags, uint8_t remoteFlags) {
  if (!(flags0 & VC1_LF0_LINKED) || !(flags0 & VC1_LF0_COMPATIBLE) || !(flags1 & VC1_LF1_READ_LISTS)) return 0;
  return static_cast<uint16_t>(0x01 | ((statusFlags >> 4) & 0x06) | (remoteFlags & 0x08));
}
