// The VC2 main frame's link side: device lists, connect and disconnect over
// USB and Ethernet, the in-place switch between them, Timer_com (link
// state, first set-up, round robin of frame reads), Timer_ctrl (link
// checks), edit rights, the control-type panel and the monitor panels.
#include <cmath>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <vector>

#include "core/CountsUnit.h"
#include "core/DevCaption.h"
#include "core/DevDict.h"
#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/Utx.h"
#include "core/forms/FormxMain.h"
#include "core/forms/IoImagePaint.h"
#include "core/forms/MainFrameParts.h"
#include "core/forms/PageSwitch.h"
#include "core/forms/StbarCells.h"
#include "core/forms/Utxgraph.h"
#include "flash/DevFlashState.h"
#include "flash/forms/DevFlashDraw.h"
#include "flash/forms/DevFormxFlashRX63T.h"
#include "links/Debugx.h"
#include "links/FrameLinkSteps.h"
#include "links/eth/Netcom.h"
#include "links/eth/Scknetclx.h"
#include "links/eth/netifx.h"
#include "links/forms/LinkStateTexts.h"
#include "links/msg/ImageHandoff.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/usbcom.h"
#include "platform/sys/Tick.h"
#include "platform/ui/TimerWait.h"
#include "platform/ui/Vcl.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2ShownPage.h"
#include "vc2/main/Vc2formdattxrx.h"
#include "vc2/main/Vc2stbarcmx.h"
#include "vc2/main/logic/Vc2BusControl.h"
#include "vc2/main/logic/Vc2BusModes.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2IoNames.h"
#include "vc2/main/logic/Vc2RemoteRules.h"
#include "vc2/main/logic/Vc2WordBits.h"
#include "vc2/tree/line/Vc2PageTreeLine.h"

#include "core/texts/DriveControlTexts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

// ---------------------------------------------------------------- texts
const LangText4& kTxtAccessDenied = kLinkTxtAccessDenied;
const LangText4& kTxtDriveOk = stbartext::kDriveOk;
const LangText4& kTxtAlarm = kLinkTxtAlarm;
const LangText4& kTxtComEr = kLinkTxtComEr;
const LangText4& kTxtComOff = kLinkTxtComOff;
const LangText4 kTxtInUse = {{L"Dispositivo già connesso con un altro utente",
                              L"Device already connected with another user",
                              L"Appareil déjà connecté à un autre utilisateur", L"设备已被其他用户连接"}};
const LangText4 kTxtSizeUnknown = {{L"Taglia drive sconosciuta. Aggiornare il software!",
                                    L"Drive size unknown. Update the software!",
                                    L"Calibre du variateur inconnu. Mettez le logiciel à jour !",
                                    L"驱动器规格未知。请更新软件！"}};
const LangText4 kTxtFirmwareMismatch = {{L"Firmware dispositivo incompatibile!", L"Incompatible firmware device!",
                                         L"Firmware de l'appareil incompatible !", L"设备固件不兼容!"}};
const LangText4 kTxtDevice = {{L"Dispositivo", L"Device", L"Appareil", L"设备"}};
const LangText4 kTxtAddress = drivetext::kAddress;
const LangText4 kTxtPosition = drivetext::kPosition;
const LangText4 kTxtPositionTurns = {
    {L"Posizione (Giri/Offset)", L"Position (Rev/Offset)", L"Position (Tours/Offset)", L"位置 (圈/偏移)"}};
const LangText4 kTxtExternal = {{L"[Est.]", L"[Ext.]", L"[Ext.]", L"[外部]"}};

// Control-type captions: the mode's number in brackets, then its name in
// Italian, English, French, Chinese; the machine modes and the positioner
// are named alike in the lists that have them.
struct ModeText {
  int Number;
  LangText4 Name;
};
constexpr LangText4 kModeServoPress = {{L"ServoPressa", L"ServoPress", L"Servo-presse", L"伺服压机"}};
constexpr LangText4 kModeServoCylinder = {{L"ServoCylinder", L"ServoCylinder", L"Servo-vérin", L"伺服油缸"}};
constexpr LangText4 kModeWinder = {{L"Avv/Svol/Guida", L"Win/Unw/W.guid", L"Enr/Dér/Guide", L"收卷/放卷/导丝"}};
constexpr LangText4 kModeYarnWinding = {{L"Zettatura", L"Yarn winding", L"Ourdissage", L"整经"}};
constexpr LangText4 kModePositioner = treetext::kPositioner;
const ModeText kModesCia402[] = {
    {1, {{L"Position", L"Position", L"Position", L"位置"}}},
    {2, {{L"Velocity", L"Velocity", L"Vitesse", L"速度"}}},
    {3, {{L"Prof. Vel.", L"Prof. Vel.", L"Prof. vit.", L"速度曲线"}}},
    {4, {{L"Torque", L"Torque", L"Couple", L"转矩"}}},
    {6, {{L"Homing", L"Homing", L"Prise d'origine", L"回原点"}}},
    {7, {{L"Interpolated", L"Interpolated", L"Interpolé", L"插补"}}},
    {8, {{L"Cyc. Sync Pos.", L"Cyc. Sync Pos.", L"Pos. sync. cyc.", L"周期同步位置"}}},
    {9, {{L"Cyc. Sync Vel.", L"Cyc. Sync Vel.", L"Vit. sync. cyc.", L"周期同步速度"}}},
    {10, {{L"Cyc. Sync Tor.", L"Cyc. Sync Tor.", L"Couple sync. cyc.", L"周期同步转矩"}}},
    {-1, {{L"GearBox", L"GearBox", L"Arbre électrique", L"电子齿轮"}}},
    {-2, kModeServoPress},
    {-3, kModeServoCylinder},
    {-4, kModeWinder},
    {-5, kModeYarnWinding},
};
const ModeText kModesProfinet[] = {
    {1, {{L"Velocità modo 1", L"Velocity mode 1", L"Mode vitesse 1", L"速度模式 1"}}},
    {2, kModePositioner},
    {3, {{L"Velocità modo 3", L"Velocity mode 3", L"Mode vitesse 3", L"速度模式 3"}}},
    {-4, kModeServoPress},
    {-5, kModeServoCylinder},
    {-6, {{L"Asse Elettrico", L"GearBox Mode", L"Arbre électrique", L"电子齿轮"}}},
    {-7, kModeWinder},
    {-8, kModeYarnWinding},
};
// The short texts of the Profibus mode list, by the list's index
// (PrfBusModeToIndex: a mode outside the list is item 0).
const ModeText kModesProfibus[kPrfBusModeCount] = {
    {1, {{L"Velocità dig.", L"Digital speed", L"Vitesse num.", L"数字速度"}}},
    {2, kModePositioner},
    {-1, {{L"Velocità an.", L"Analog speed", L"Vitesse ana.", L"模拟速度"}}},
    {-2, {{L"Coppia dig.", L"Digital torque", L"Couple num.", L"数字转矩"}}},
    {-3, {{L"Coppia an.", L"Analog torque", L"Couple ana.", L"模拟转矩"}}},
    {-4, {{L"ServoServoPressa", L"ServoPress", L"Servo-presse", L"伺服压机"}}},
};

const ModeText* ProfibusMode(int mode) {
  const uint16_t i = PrfBusModeToIndex(static_cast<int16_t>(mode));
  return i < kPrfBusModeCount ? &kModesProfibus[i] : nullptr;
}

// "[n]name"; the Profibus list writes the number in two places ("[ 1]").
UnicodeString ModeCaption(const ModeText& m, bool padded) {
  std::wstring number = std::to_wstring(m.Number);
  if (padded && number.size() < 2) number.insert(0, 2 - number.size(), L' ');
  return L"[" + number + L"]" + m.Name.Text[UiLang() < 4 ? UiLang() : 1];
}

template <std::size_t N>
const ModeText* FindMode(const ModeText (&table)[N], int mode) {
  for (const ModeText& m : table)
    if (m.Number == mode) return &m;
  return nullptr;
}

constexpr TColor kGrey = 0x808080;

// ---------------------------------------------------------------- frame lists
WatchItem Item(uint32_t offset) {
  WatchItem w;
  w.field = &_VC2.DriveImage[0][offset];
  w.readBack = &_VC2.DriveImage[4][offset];
  return w;
}

struct Lists {
  WatchItem one[1];
  WatchItem io01[20];
  WatchItem io23[25];
  WatchItem can01[13];
  WatchItem can23[18];
  WatchItem pn01[14];
  WatchItem pn23[19];
  WatchItem eip[22];
  Lists() {
    one[0] = Item(90);
    // I/O and Modbus: flags, feedback, position management and types,
    // output settings, input settings.
    const Offsets ioHead = {1360, 1782, 242, 1788, 1592, 1510, 3098, 3096, 1392, 1394, 1396, 1398};
    const Offsets ioInputs = EverySecond(6414, 6428);
    const Offsets bigInputs = {1476, 1478, 1480};
    Fill(io01, {ioHead, ioInputs});
    Offsets ioHead23 = ioHead;
    std::erase(ioHead23, 242u);
    Fill(io23, {ioHead23, ioInputs, bigInputs, {6432, 6434, 6436}});
    // CANopen and EtherCAT.
    const Offsets canHead = {1360, 7154, 242, 1510, 3098, 3096, 7204, 7205, 7206, 1392, 1394, 1396, 1398};
    Fill(can01, {canHead});
    Fill(can23, {canHead, {7207, 7208}, bigInputs});
    // Profinet.
    const Offsets pnHead = {1360, 7872, 242, 1510, 7334, 3098, 3096, 7381, 7382, 7383, 1392, 1394, 1396, 1398};
    Fill(pn01, {pnHead});
    Fill(pn23, {pnHead, {7878, 7879}, bigInputs});
    // EtherNet/IP.
    Fill(eip, {{1360, 1782, 242, 1592, 1510, 3098, 3096, 1392, 1394, 1396, 1398}, bigInputs, EverySecond(5864, 5878)});
  }

 private:
  using Offsets = std::vector<uint32_t>;
  static Offsets EverySecond(uint32_t first, uint32_t last) {
    Offsets o;
    for (uint32_t at = first; at <= last; at += 2) o.push_back(at);
    return o;
  }
  // The list's items at the parts' offsets, one part after the other; the
  // parts give exactly the list's length.
  template <std::size_t N>
  static void Fill(WatchItem (&list)[N], std::initializer_list<Offsets> parts) {
    std::size_t k = 0;
    for (const Offsets& part : parts)
      for (uint32_t at : part)
        if (k < N) list[k++] = Item(at);
  }
};

Lists& FrameLists() {
  static Lists lists;
  return lists;
}

// ---------------------------------------------------------------- image access
uint16_t U16(int image, uint32_t off) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return ImgU16(_VC2.DriveImage[image], off);
}

bool DiffersRB(uint32_t off, std::size_t n) {
  return std::memcmp(_VC2.DriveImage[0] + off, _VC2.DriveImage[4] + off, n) != 0;
}
void CopyRB(uint32_t off, std::size_t n) { std::memcpy(_VC2.DriveImage[0] + off, _VC2.DriveImage[4] + off, n); }

DriveStatusRecord StatusCopy() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return _VC2.Status;
}

uint16_t& ViewCs(int i) { return _VxCm._DrvAfeCm.ControlSource[i]; }

// Both with _VC2.ImageLock held.
void ForceWord28() {
  Vc2FrameState.StatusShadow.Bytes24[4] = static_cast<uint8_t>(~_VC2.Status.Bytes24[4]);
  Vc2FrameState.StatusShadow.Bytes24[5] = static_cast<uint8_t>(~_VC2.Status.Bytes24[5]);
}
void ForceByte2() { Vc2FrameState.StatusShadow.Byte2 = static_cast<uint8_t>(~_VC2.Status.Byte2); }
// The position type (u16 1592) and word 1788 that the I/O, Modbus and
// EtherNet/IP input blocks take with them: changed in the drive, or a
// position type other than the one last taken.
bool PositionInputsDiffer() {
  return DiffersRB(1592, 2) || DiffersRB(1788, 2) ||
         ImgU16(_VC2.DriveImage[4], 1592) != Vc2FrameState.RememberedPositionType;
}
// Takes them, remembers the position type and has the toolbar and the
// positioner pages (which grey their table by these inputs) follow.
void TakePositionInputs() {
  CopyRB(1592, 2);
  CopyRB(1788, 2);
  Vc2FrameState.RememberedPositionType = ImgU16(_VC2.DriveImage[0], 1592);
  ForceWord28();
  Vc2FrameState.RoundRobinFlags |= 0x01;
  _VC2.FrameStateFlags |= Vc2InputSettingsChangedFlag;
}

void ReloadShownPage() {
  if (const PageNode* p = _VC2.CurrentPageNode[0])
    if (p->PageLoad) p->PageLoad(0);
}


}  // namespace

// ---------------------------------------------------------------- frame lists

Vc2FrameWatchList Vc2ControlSourceList() { return {FrameLists().one, 1}; }

Vc2FrameWatchList Vc2ToolbarList(uint16_t cs, unsigned model) {
  Lists& l = FrameLists();
  const bool big = model >= 2;
  switch (cs) {
    case 0:
    case 1: return big ? Vc2FrameWatchList{l.io23, 25} : Vc2FrameWatchList{l.io01, 20};
    case 2:
    case 3: return big ? Vc2FrameWatchList{l.can23, 18} : Vc2FrameWatchList{l.can01, 13};
    case 4: return big ? Vc2FrameWatchList{l.pn23, 19} : Vc2FrameWatchList{l.pn01, 14};
    case 6: return {l.eip, 22};
    default: return {nullptr, 0};
  }
}

// ---------------------------------------------------------------- status bars

void Vc2RepaintAllStatusBars() {
  if (_VC2.Stbar) _VC2.Stbar->Redraw();
  if (g_Vc2FrameServices.RepaintOtherStatusBars) g_Vc2FrameServices.RepaintOtherStatusBars();
}

void TVC2FrameMain::RepaintStatusBars() { Vc2RepaintAllStatusBars(); }

// ---------------------------------------------------------------- timers

void TVC2FrameMain::Timer_comTimer(TObject*) {
  if (shutDown_ || MainFrameSwitchPending(LINE_VC2)) return;
  // The steps of this tick share one reading of the clock.
  const FrameTickClock::Tick tick(tickClock_);
  StartTick(Vc2ImageHandoff(), BitBtn_salva_dati_motor, ToolBar_uno);
  frameparts::CallIfFilled(g_Vc2FrameServices.Tools.TerminalTick);
  // Developer mode: follow the firmware file and show its state.
  if (Vc2FrameState.DebugUsb && Panel_file_flash->Visible() && g_Vc2FrameServices.WatchFirmwareFile) {
    g_Vc2FrameServices.WatchFirmwareFile();
    if (g_Vc2FrameServices.DrawFirmwareFileState) g_Vc2FrameServices.DrawFirmwareFileState(Image_file_flash);
  }
  const uint8_t dt = Settings.DeviceType;
  if (dt == 1) {
    UsbRefreshDevices(usbCombo_);
    if (Vc2FrameState.DisconnectRequest) {
      Vc2FrameState.DisconnectRequest = 0;
      DisconnectUsb();
    }
    // The device went away while connected: the link stops and the
    // controls come back, so the user can connect again once it is back.
    if (UsbDeviceLost()) {
      StopUsbLink();
      UsbClearDeviceLost();
      ResetConnectControls();
    }
  } else if (dt == 2) {
    if (Vc2FrameState.DisconnectRequest) {
      Vc2FrameState.DisconnectRequest = 0;
      DisconnectEthernet();
    }
    NetAdapterChanged();
    RediscoverTick();
  }
  if (!(DrvLink().LinkState.load() == kLinkRunning && LinkFlagTest(0, LF0_LINK_UP))) CloseServiceForms();
}

void TVC2FrameMain::Timer_ctrlTimer(TObject*) {
  if (shutDown_ || MainFrameSwitchPending(LINE_VC2)) return;
  // The checks ride on the heartbeat's pass (Timer_com, 20 ms, which runs
  // beside them): a tick due between two heartbeats waits for the next
  // one instead of waking the thread on its own (a running oscilloscope's
  // 20 ms frames then share every wake-up). Cleared by each restart.
  TimerMayWait(Timer_ctrl, true);
  // A firmware file that does not fit the drive (developer mode only).
  if (Vc2FrameState.DebugUsb &&
      frameparts::WarnFirmwareMismatch(kTxtFirmwareMismatch, kTxtDevice, Timer_ctrl, shutDown_))
    return;
  // The drive is held by another PC (its claim said so).
  if (NetDriveHeldByOther()) {
    Timer_ctrl->Enabled = false;
    Vc2FrameState.DisconnectRequest = 1;
    Application->MessageBox(Tx(kTxtInUse), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
    NetClearBusy();
    if (!shutDown_) Timer_ctrl->Enabled = true;
    return;
  }
  // What the checks below read, under one hold of the lock: the status
  // and the drive's size code. The EEPROM error bits are only meaningful
  // from a running drive: from any other they are cleared.
  const bool live =
      DrvLink().LinkState.load() == kLinkRunning && LinkFlagTest(0, LF0_LINK_UP) && DrvLink().LinkMode.load() == 1;
  DriveStatusRecord status;
  uint8_t code;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    if (!live) _VC2.Status.AlarmWord = 0;
    status = _VC2.Status;
    code = _VC2.DriveImage[0][1];
  }
  // A drive size this program does not know. Only once the drive's model
  // has been applied (normal communication): before that the size code is
  // measured against the previous model's table.
  if (LinkFlagTest(0, LF0_LINK_UP) && LinkFlagTest(1, LF1_NORMAL_COM) && !Vc2FrameState.DisconnectRequest &&
      code >= Vc2FrameState.DriveSize.Rows) {
    Timer_ctrl->Enabled = false;
    Vc2FrameState.DisconnectRequest = 1;
    Application->MessageBox(Tx(kTxtSizeUnknown), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
    if (!shutDown_) Timer_ctrl->Enabled = true;
    return;
  }
  if (live) {
    // An offset error takes precedence over a checksum error. The dialog
    // is modal; this timer rests meanwhile.
    const uint32_t alarms = status.AlarmWord;
    void (*dialog)() = (alarms & 0x02)   ? g_Vc2FrameServices.ShowOffsetErrorWindow
                       : (alarms & 0x01) ? g_Vc2FrameServices.ShowChecksumErrorWindow
                                         : nullptr;
    if (dialog) {
      Timer_ctrl->Enabled = false;
      ApplyModelFromProductId();
      dialog();
      if (!shutDown_) Timer_ctrl->Enabled = true;
      return;
    }
  }
  // The drive waits in its boot loader for a firmware download: the
  // firmware window, at most once a second after it last closed.
  const uint8_t status0 = status.Flags;
  if (DrvLink().LinkMode.load() == 1 && LinkFlagTest(0, LF0_LINK_UP) && !LinkFlagTest(0, LF0_IDENTITY_FRESH) &&
      (status0 & 0x01) && !(status0 & 0x04) && GetTickCount() - flashClosedTick_ > 1000 && !FlashRxShowing() &&
      g_MainFormServices.ShowFlashRx) {
    Timer_ctrl->Enabled = false;
    RunFlashRx();
    flashClosedTick_ = GetTickCount();
    if (!shutDown_) Timer_ctrl->Enabled = true;
  }
}

// ---------------------------------------------------------------- device type

void TVC2FrameMain::ComboBox_DevTypeChange(TObject*) {
  const int index = ComboBox_DevType->ItemIndex;
  if (index < 0 || index == Settings.DeviceType) return;
  const bool inPlace =
      (index == 1 || index == 2) && (Settings.DeviceType == kDeviceVc2Usb || Settings.DeviceType == kDeviceVc2Ethernet);
  if (!inPlace) {
    Settings.DeviceType = static_cast<uint8_t>(index);
    if (FormMain) FormMain->Timer_check->Enabled = true;
    return;
  }
  TFormMain* m = FormMain;
  if (m) {
    if (index == 2) {
      m->SelectModelZeb();
      m->Menu_TipoDrive1->Enabled = false;
    } else {
      m->Menu_TipoDrive1->Enabled = true;
    }
  }
  Timer_com->Enabled = false;
  DevLinkStop();
  Settings.DeviceType = static_cast<uint8_t>(index);
  SetupDeviceList();
  OnModelChanged(TreeView_menu);
  SelectTopPage();
  DevLinkStart();
  Vc2RepaintAllStatusBars();
  LinkFlagSet(0, LF0_LINK_STARTED);
  Timer_com->Enabled = true;
}

void TVC2FrameMain::ComboBox_comChange(TObject*) {
  const uint8_t dt = Settings.DeviceType;
  if (dt != 1 && dt != 3) return;
  UsbDeviceRecord r;
  UsbGetDevice(r, ComboBox_com->ItemIndex);
}

void TVC2FrameMain::SetupDeviceList() {
  TFormMain* m = FormMain;
  if (Settings.DeviceType == kDeviceVc2Ethernet) {
    if (m) m->SetFlashWriteEnabled(false);
    NetClearDiscoveredDrives();
    ComboBox_com->Items->Clear();
    NetFillDriveCombo();
    return;
  }
  if (m) m->SetFlashWriteEnabled(true);
  if (!Vc2FrameState.DebugUsb) UsbDevices().BootModeSelected.store(0);
  UsbDevices().LastRefresh.store(GetTickCount());
  UsbListPrepare(usbCombo_);
}

// ---------------------------------------------------------------- connect

void TVC2FrameMain::BitBtn_connectClick(TObject*) {
  if (Settings.DeviceType == kDeviceVc2Usb)
    ConnectUsb(1);
  else if (Settings.DeviceType == kDeviceVc2Ethernet)
    ConnectEthernet();
}

void TVC2FrameMain::SetComboGrey(bool grey) {
  for (TComboBox* c : {ComboBox_com, ComboBox_DevType}) {
    c->Enabled = !grey;
    c->Font->Color = grey ? kGrey : clWindowText;
  }
}

namespace {

// "COM-Er" and nothing in turn, steps more than 500 ms apart, while the
// link runs and the drive does not answer.
void BlinkComEr(TVC2FrameMain& f, uint32_t now) {
  if (!LinkFlagBlinkStep(now, Vc2FrameState.ComErBlinkTick, 0, LF0_COM_ER_PHASE)) return;
  Vc2RepaintAllStatusBars();
  f.ShowAlarmPanel(LinkFlagTest(0, LF0_COM_ER_PHASE) ? Tx(kTxtComEr) : L"", clRed);
}

// A started link (USB or Ethernet) on the frame: the mode change announced,
// connect off, disconnect on, the remote button up, the line menu closed.
void ShowLinkStarted(TVC2FrameMain& f) {
  DrvLink().ModeChanged.store(1);
  LinkFlagSet(0, LF0_LINK_STARTED);
  f.BitBtn_connect->Enabled = false;
  f.BitBtn_disconnect->Enabled = true;
  f.SpeedButton_bus_remote->Down = false;
  if (FormMain) FormMain->Menu_TipoDrive1->Enabled = false;
}

// What a connect resets on the frame's side before the link thread runs.
void ResetFrameLinkState() {
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.DriveImage[0][1] = 0;
    _VC2.StateFlags = static_cast<uint8_t>(_VC2.StateFlags & ~0x40);
  }
  Vc2FrameState.RememberedControlSource = static_cast<uint16_t>(~ViewCs(0));
  _VxCm.VirtualInputWord = 0;
  std::memset(&Vc2FrameState.StatusShadow, 0xFF, sizeof Vc2FrameState.StatusShadow);
  Vc2FrameState.DisconnectRequest = 0;
  LinkFlagClear(0, LF0_DRIVE_OK_SHOWN | LF0_ONLINE_HANDLED | LF0_COM_ER_PHASE);
  LinkFlagClear(1, LF1_ALARM_PHASE | LF1_ALARM_SHOWN | LF1_IMAGE_READ | LF1_NORMAL_COM);
}

}  // namespace

bool TVC2FrameMain::ConnectUsb(uint8_t mode) {
  if (ComboBox_com->Items->GetCount() == 0 || ComboBox_com->ItemIndex < 0) {
    Application->MessageBox(Tx(kTxtAccessDenied), LangText(TXT_ATTENZIONE), MB_OK);
    return false;
  }
  if (!UsbDevices().BootModeSelected.load() && !UsbWinUsbLoaded()) return false;
  // The frame's part first: the link thread starts inside the connect.
  uint8_t sizeCode;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    sizeCode = _VC2.DriveImage[0][1];
  }
  ResetFrameLinkState();
  if (!DevUsbConnect(usbCombo_, mode)) {
    {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      _VC2.DriveImage[0][1] = sizeCode;
    }
    Application->MessageBox(Tx(kTxtAccessDenied), LangText(TXT_ATTENZIONE), MB_OK);
    return false;
  }
  ShowLinkStarted(*this);
  SetComboGrey(true);
  return true;
}

bool TVC2FrameMain::ConnectEthernet() {
  if (NetAdapterCount() == 0 || NetSelectedAdapter().Address == 0) return false;
  const bool proceeds = NetFixedIpMode() || !NetDiscoveredDrives().empty();
  if (proceeds) ResetFrameLinkState();
  const NetConnectResult r = NetConnect(ComboBox_com->ItemIndex);
  if (r != NetConnectResult::Started) return false;
  ethConnectTick_ = GetTickCount();
  ethAwaitingAnswer_ = 1;
  LinkRateReset();
  ShowLinkStarted(*this);
  SetComboGrey(true);
  return true;
}

void TVC2FrameMain::BitBtn_disconnectClick(TObject*) {
  if (AskStoreModifiedData() == 2) Disconnect();
}

void TVC2FrameMain::Disconnect() {
  if (Settings.DeviceType == kDeviceVc2Usb)
    DisconnectUsb();
  else if (Settings.DeviceType == kDeviceVc2Ethernet)
    DisconnectEthernet();
}

void TVC2FrameMain::DisconnectUsb() {
  DevUsbDisconnect();
  StopUsbLink();
  ResetConnectControls();
}

void TVC2FrameMain::StopUsbLink() {
  DevUsbStopLink();
  Vc2SetUnsavedData(false);
}

void TVC2FrameMain::ResetConnectControls() {
  UpdatePowerControl(false);
  BitBtn_connect->Enabled = true;
  BitBtn_disconnect->Enabled = false;
  if (FormMain) FormMain->Menu_TipoDrive1->Enabled = Settings.DeviceType != kDeviceVc2Ethernet;
  SetComboGrey(false);
}

void TVC2FrameMain::DisconnectEthernet() {
  NetDisconnect();
  LinkRecords& l = DrvLink();
  l.LinkMode.store(1);
  l.RequestedLinkMode.store(1);
  l.LinkState.store(kLinkStopped);
  l.LinkRate.store(0.0f);
  DevRateMeter().SmoothedRate.store(0.0f);
  LinkFlagClear(0, LF0_LINK_UP | LF0_FW_COMPATIBLE);
  LinkFlagClear(1, LF1_NORMAL_COM);
  Vc2SetUnsavedData(false);
  l.ModeChanged.store(1);
  ResetConnectControls();
  Vc2RepaintAllStatusBars();
}

void TVC2FrameMain::RediscoverTick() {
  if (Settings.DeviceType != kDeviceVc2Ethernet || NetFixedIpMode()) return;
  // The adapter in use is looked up when a search is due (twice a
  // second), not at every tick: without an address none is started.
  const uint32_t now = tickClock_.Now();
  if (now - rediscoveryTick_ > 500) {
    if (NetSelectedAdapter().Address == 0) return;
    rediscoveryTick_ = now;
    NetStartDiscovery(0);
  }
  if (NetTakeDiscoveryFinished()) NetRefreshDriveCombo();
}

// ---------------------------------------------------------------- cyclic refresh

void TVC2FrameMain::ShowAlarmPanel(const UnicodeString& text, TColor colour) {
  AlarmPanelText = text;
  AlarmPanelColour = colour;
  if (g_Vc2FrameServices.AlarmPanel) g_Vc2FrameServices.AlarmPanel(text, colour);
}

void TVC2FrameMain::RefreshOnline() {
  LinkRecords& l = DrvLink();
  const bool running = l.LinkState.load() == kLinkRunning;
  const bool answers = LinkFlagTest(0, LF0_LINK_UP);
  const uint32_t now = tickClock_.Now();
  // The status taken after the last step that may run the loop: the run
  // state below reads it too.
  DriveStatusRecord late;
  const DriveStatusRecord* lateTaken = nullptr;
  if (running && answers) {
    ethAwaitingAnswer_ = 0;
    if (!LinkFlagTest(0, LF0_DRIVE_OK_SHOWN)) {
      LinkFlagSet(0, LF0_DRIVE_OK_SHOWN);
      Vc2RepaintAllStatusBars();
      ShowAlarmPanel(Tx(kTxtDriveOk), 0x008000);
    }
    const DriveStatusRecord s = StatusCopy();
    if ((s.Flags ^ Vc2FrameState.StatusShadow.Flags) & 0x01) {
      Vc2FrameState.StatusShadow.Flags = static_cast<uint8_t>((Vc2FrameState.StatusShadow.Flags & ~0x01) | (s.Flags & 0x01));
      Vc2RepaintAllStatusBars();
    }
    if (LinkFlagTest(0, LF0_FW_COMPATIBLE)) {
      LinkFlagSet(0, LF0_ONLINE_HANDLED);
      UpdatePowerControl(true, now, &s);
      if (LinkFlagTest(1, LF1_IMAGE_READ)) {
        FirstSetup();
        if (g_Vc2FrameServices.OscDriveDataRead) g_Vc2FrameServices.OscDriveDataRead();
        if (g_Vc2FrameServices.PositioningTestImageRead) g_Vc2FrameServices.PositioningTestImageRead();
      } else if (LinkFlagTest(1, LF1_NORMAL_COM)) {
        // The status taken above serves the steps up to the edit rights,
        // which open no window that would let it grow old meanwhile; a page
        // the edit rights load again, and the round robin's wait for a
        // whole image, may run the loop: what comes after takes its own.
        CheckUnsavedData();
        DrawInOutImages(2, &s);
        UpdateMachineAlarmNames(false, &s);
        ComposeEditRights(2, &s);
        RefreshMonitor(2);
        PollRoundRobin(now);
      }
      late = StatusCopy();
      lateTaken = &late;
      const uint32_t alarms = late.AlarmWord;
      if (alarms != 0) {
        LinkFlagSet(1, LF1_ALARM_SHOWN);
        if (LinkFlagBlinkStep(now, Vc2FrameState.AlarmBlinkTick, 1, LF1_ALARM_PHASE)) {
          Vc2RepaintAllStatusBars();
          ShowAlarmPanel(LinkFlagTest(1, LF1_ALARM_PHASE) ? Tx(kTxtAlarm) : L"", clRed);
        }
      } else if (LinkFlagTest(1, LF1_ALARM_SHOWN)) {
        LinkFlagClear(1, LF1_ALARM_SHOWN);
        Vc2RepaintAllStatusBars();
        ShowAlarmPanel(Tx(kTxtDriveOk), 0x008000);
      }
    }
  } else if (running) {
    if (Settings.DeviceType == kDeviceVc2Ethernet) CheckEthernetAnswer();
    if (LinkFlagTest(0, LF0_ONLINE_HANDLED) || LinkFlagTest(0, LF0_DRIVE_OK_SHOWN)) {
      LinkFlagClear(0, LF0_ONLINE_HANDLED | LF0_DRIVE_OK_SHOWN);
      if (g_Vc2FrameServices.PositioningTestLinkLost) g_Vc2FrameServices.PositioningTestLinkLost();
      CloseServiceForms();
      RefreshMonitor(0);
      DrawInOutImages(0);
      UpdateMachineAlarmNames(true);
      ComposeEditRights(0);
      BitBtn_oscx->Enabled = false;
      LinkFlagClear(1, LF1_ALARM_SHOWN);
      ShowRemoteNotice(0);
      Vc2RepaintAllStatusBars();
    }
    BlinkComEr(*this, now);
  }
  if (!running && LinkFlagTest(0, LF0_LINK_STARTED)) {
    // The link has stopped.
    if (g_Vc2FrameServices.PositioningTestLinkLost) g_Vc2FrameServices.PositioningTestLinkLost();
    CloseServiceForms();
    LinkFlagClear(0, LF0_LINK_UP | LF0_DRIVE_OK_SHOWN | LF0_LINK_STARTED | LF0_FW_COMPATIBLE | LF0_ONLINE_HANDLED);
    LinkFlagClear(1, LF1_NORMAL_COM | LF1_IMAGE_READ);
    Vc2SetUnsavedData(false);
    BitBtn_oscx->Enabled = false;
    ShowRemoteNotice(0);
    Vc2RepaintAllStatusBars();
    RefreshMonitor(0);
    DrawInOutImages(0);
    UpdateMachineAlarmNames(true);
    ShowAlarmPanel(Tx(kTxtComOff), clBlack);
    if (g_Vc2FrameServices.ClearActiveAlarms) g_Vc2FrameServices.ClearActiveAlarms();
    std::memset(&Vc2FrameState.StatusShadow, 0xFF, sizeof Vc2FrameState.StatusShadow);
    ComposeEditRights(0);
  }
  UpdateRunState(lateTaken);
}

void TVC2FrameMain::FirstSetup() {
  // A drive read afresh: a notice of the drive linked before goes.
  ShowRemoteNotice(0);
  ViewCs(0) = DevBusTypeOfSlot(0);
  ApplyModelFromProductId();
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(_VC2.DriveImage[4], _VC2.DriveImage[0], kDriveImageSize);
    CountReadBackChange();
    Vc2FrameState.DriveSizeCode = _VC2.DriveImage[0][1];
    Vc2FrameState.DriveVariant = static_cast<uint8_t>((_VC2.DriveImage[0][56] >> 1) & 3);
  }
  ShowProgramTitle();
  UpdateMonitorUnits();
  const DriveStatusRecord status = StatusCopy();
  Vc2FrameState.StatusShadow.Turns = static_cast<int16_t>(~status.Turns);
  Vc2FrameState.StatusShadow.PositionInTurn = static_cast<uint16_t>(~status.PositionInTurn);
  for (TBitBtn* b : {BitBtn_preview, BitBtn_print, BitBtn_salva_dati_drive, BitBtn_salva_dati_motor, BitBtn_oscx})
    if (!b->Enabled()) b->Enabled = true;
  if (TFormMain* m = FormMain)
    for (TMenuItem* i : {m->Menu_AnteprimadiStampa, m->Menu_Stampa, m->Menu_Salva_Drive, m->Menu_Salva_Motore})
      if (!i->Enabled()) i->Enabled = true;
  ShowTemperatureAddressHint();
  ResolveFrameLists();
  Vc2FrameState.StatusShadow.Flags = static_cast<uint8_t>(~status.Flags);
  Vc2FrameState.StatusShadow.Byte1 = static_cast<uint8_t>(~status.Byte1);
  if (_VC2.CurrentPageNode[0]) {
    Vc2RebuildControlSubtree(TreeView_menu, 0);
    SwitchPage(TreeView_menu, 0, _VC2.CurrentPageNode[0], ScrollBox_Menu);
  }
  if (const PageNode* p = _VC2.CurrentPageNode[0]) {
    if (p->PageTexts) p->PageTexts(0);
    if (p->PageLoad) p->PageLoad(0);
  }
  if (const PageNode* b = Vc2FrameState.BlockDialogPage; b && _VxCm.CurrentViewIndex == 0) {
    if (b->PageTexts) b->PageTexts(0);
    if (b->PageLoad) b->PageLoad(0);
  }
  RefreshMonitor(1);
  ComposeEditRights(1);
  LayoutRemoteToolbars();
  ShowRemoteToolbars(1);
  RefreshRemoteButtons();
  DrawInOutImages(1);
  UpdateMachineAlarmNames(true);
  ShowControlType();
  Vc2RepaintAllStatusBars();
  LinkFlagClear(1, LF1_IMAGE_READ);
  LinkFlagSet(1, LF1_NORMAL_COM);
}

void TVC2FrameMain::ResolveFrameLists() {
  const Vc2FrameWatchList one = Vc2ControlSourceList();
  DevResolveWatchList(one.Items, one.Count);
  const uint16_t cs = ViewCs(0);
  for (unsigned model : {0u, 2u}) {
    const Vc2FrameWatchList l = Vc2ToolbarList(cs, model);
    if (l.Count) DevResolveWatchList(l.Items, l.Count);
  }
}

void TVC2FrameMain::RefreshBootMode() {
  LinkRecords& l = DrvLink();
  const bool running = l.LinkState.load() == kLinkRunning;
  const uint32_t now = tickClock_.Now();
  if (running && LinkFlagTest(0, LF0_LINK_UP)) {
    if (!LinkFlagTest(0, LF0_DRIVE_OK_SHOWN)) {
      LinkFlagSet(0, LF0_DRIVE_OK_SHOWN);
      Vc2RepaintAllStatusBars();
      ShowAlarmPanel(Tx(kTxtDriveOk), 0x008000);
    }
  } else if (running) {
    LinkFlagClear(0, LF0_DRIVE_OK_SHOWN);
    BlinkComEr(*this, now);
  } else if (LinkFlagTest(0, LF0_DRIVE_OK_SHOWN)) {
    LinkFlagClear(0, LF0_DRIVE_OK_SHOWN);
    Vc2RepaintAllStatusBars();
  }
  const uint32_t progress = _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat.FlashProgress.Position;
  if (progress != Vc2FrameState.FlashProgressSeen) {
    Vc2FrameState.FlashProgressSeen = progress;
    if (_VC2.Stbar) _VC2.Stbar->RedrawCell(1);
  }
}

void TVC2FrameMain::UpdateRunState(const DriveStatusRecord* taken) {
  uint8_t state = 0;
  if (LinkFlagTest(0, LF0_LINK_UP) && LinkFlagTest(0, LF0_FW_COMPATIBLE) && LinkFlagTest(1, LF1_NORMAL_COM)) {
    const uint8_t f = taken ? taken->Flags : StatusCopy().Flags;
    state = 2;
    if (f & 0x20) state = (f & 0x40) ? 4 : 3;
  }
  if (state == Vc2FrameState.RunState) return;
  Vc2FrameState.RunState = state;
  Vc2RunState.store(state);
  if (_VC2.Stbar) _VC2.Stbar->RedrawCell(2);
  if (g_Vc2FrameServices.OscRunStateChanged) g_Vc2FrameServices.OscRunStateChanged();
}

void TVC2FrameMain::CopyToolbarFields(uint16_t cs) {
  const Vc2PageTreeTables& t = Vc2PageTables();
  bool reload = false;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    switch (cs) {
      case 0:
      case 1:
        if (!Vc2PageOpenInView0(t.MdbInputPage) &&
            (DiffersRB(6414, 16) || DiffersRB(6432, 6) || PositionInputsDiffer())) {
          CopyRB(6414, 16);
          CopyRB(6432, 6);
          TakePositionInputs();
          reload = true;
        }
        break;
      case 2:
      case 3:
        if (!Vc2PageOpenInView0(t.CanTouchProbePage) && DiffersRB(7154, 2)) {
          CopyRB(7154, 2);
          ForceWord28();
        }
        if (!Vc2PageOpenInView0(t.CanInputPage) && DiffersRB(7204, 5)) {
          CopyRB(7204, 5);
          ForceByte2();
        }
        break;
      case 4:
        if (!Vc2PageOpenInView0(t.PnTouchProbePage) && DiffersRB(7872, 2)) {
          CopyRB(7872, 2);
          ForceWord28();
        }
        if (!Vc2PageOpenInView0(t.PnInputPage) && (DiffersRB(7381, 3) || DiffersRB(7878, 2))) {
          CopyRB(7381, 3);
          CopyRB(7878, 2);
          ForceByte2();
          _VC2.FrameStateFlags |= Vc2InputSettingsChangedFlag;
          reload = true;
        }
        break;
      case 6:
        if (!Vc2PageOpenInView0(t.EipInputPage) && (DiffersRB(5864, 16) || PositionInputsDiffer())) {
          CopyRB(5864, 16);
          TakePositionInputs();
          reload = !(_VxCm.BusControlState & 0x10);
        }
        break;
      default:
        break;
    }
    if (!Vc2PageOpenInView0(t.PositionLoop)) {
      CopyRB(3098, 2);
      CopyRB(3096, 2);
      CopyRB(1510, 2);
      Vc2FrameState.StatusShadow.Turns = static_cast<int16_t>(~_VC2.Status.Turns);
      Vc2FrameState.StatusShadow.PositionInTurn = static_cast<uint16_t>(~_VC2.Status.PositionInTurn);
    }
  }
  if (reload) ReloadShownPage();
}

void TVC2FrameMain::PollRoundRobin() { PollRoundRobin(tickClock_.Now()); }

void TVC2FrameMain::PollRoundRobin(uint32_t now) {
  const Vc2PageTreeTables& t = Vc2PageTables();
  // Behind a send the drive's data are half written: image 0 takes none of
  // them until it has ended (a failed send leaves image 0 as it was).
  const bool held = LinkHeldByTransfer();
  bool inputsChanged = false;
  if (!held) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    if (!Vc2PageOpenInView0(t.OutputPage) && !Vc2PageOpenInView0(t.MdbPositionerPage) &&
        !Vc2PageOpenInView0(t.MdbInputPage) && DiffersRB(1360, 2)) {
      CopyRB(1360, 2);
      ForceByte2();
      _VC2.FrameStateFlags |= Vc2InputSettingsChangedFlag;
      inputsChanged = true;
    }
    if (!Vc2PageOpenInView0(t.OutputPage) && (DiffersRB(1392, 8) || DiffersRB(1476, 6))) {
      CopyRB(1392, 8);
      CopyRB(1476, 6);
      ForceByte2();
    }
  }
  // The optional inputs decide which buttons the remote bands carry.
  if (inputsChanged) LayoutRemoteToolbars();
  if (!LinkFlagTest(1, LF1_NORMAL_COM) || now - Vc2FrameState.LastReadTick <= 25) return;

  bool csChanged;
  {
    // Not behind a send either: its window tells a lost drive, and the read
    // waits for its end.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    csChanged = sourceRead_.ReadNow(DiffersRB(kVc2OffControlSource, 2));
    if (csChanged) CopyRB(kVc2OffControlSource, 2);
  }
  if (csChanged) {
    ViewCs(0) = DevBusTypeOfSlot(0);
    ShowControlType();
    ReadWholeImage();
    return;
  }

  Vc2FrameState.RoundRobinFlags ^= 0x02;
  const uint16_t cs = ViewCs(0);
  const uint8_t kind = DevBusKind(cs);
  bool accepted;
  if (Vc2FrameState.RoundRobinFlags & 0x02) {
    const Vc2FrameWatchList one = Vc2ControlSourceList();
    accepted = DrvReadList(one.Items, one.Count, kind) != 0;
  } else {
    const Vc2FrameWatchList l = Vc2ToolbarList(cs, Vc2DriveModel());
    accepted = l.Count == 0 || DrvReadList(l.Items, l.Count, kind) != 0;
    if (l.Count && !held) CopyToolbarFields(cs);
  }
  // A refused read (another list outstanding) is tried again next tick.
  if (accepted) Vc2FrameState.LastReadTick = now;
}

void TVC2FrameMain::ReadWholeImage() {
  LinkFlagClear(1, LF1_NORMAL_COM);
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    ForceWord28();
  }
  DrvStartImageRead();
  Vc2WaitSendQueue(1);
}

void TVC2FrameMain::ApplyModelFromProductId() {
  uint32_t code;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    code = DrvLink().Identity.DeviceCode;
  }
  Vc2FrameState.ProductId = code;
  int model = -1;
  switch (code) {
    case 787556: model = 0; break;
    case 787587: model = 1; break;
    case 787600: model = 2; break;
    case 787603: model = 3; break;
    default: break;
  }
  if (model >= 0 && static_cast<unsigned>(model) != Vc2DriveModel()) {
    Settings.DriveOptions = static_cast<uint8_t>((Settings.DriveOptions & ~OPT_MODEL_MASK) | (model << 3));
    if (TFormMain* m = FormMain) {
      TMenuItem* item = model == 0 ? m->Menu_KELVO : model == 1 ? m->Menu_BRASKY : m->Menu_ZEB;
      item->Checked = true;
    }
    OnModelChanged(TreeView_menu);
    if (TTreeView* offline = Vc2PageTreeOfView(1)) OnModelChanged(offline);
  }
  FrameResetAnalogRefBlock();
}

void TVC2FrameMain::CheckUnsavedData() {
  if (!LinkFlagTest(1, LF1_NORMAL_COM) || !LinkFlagTest(0, LF0_LINK_UP)) return;
  if ((Settings.DriveOptions & OPT_AUTOSAVE) || Vc2UnsavedData()) return;
  bool differs;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    differs = BytesDiffer(_VC2.DriveImage[0], _VC2.DriveImage[2], kDriveImageSize) != 0;
  }
  if (!differs) return;
  Vc2SetUnsavedData(true);
  if (_VC2.Stbar) _VC2.Stbar->Redraw();
}

void TVC2FrameMain::ShowControlType() {
  const uint16_t cs = ViewCs(0);
  if (LinkFlagTest(0, LF0_LINK_UP)) {
    Panel_bus_control_type->Font->Color = clBlue;
    Panel_crtl_type_dat->Font->Color = clBlue;
    Panel_crtl_type_dat->Alignment = taLeftJustify;
    const int mode = static_cast<int8_t>(StatusCopy().Byte3);
    const ModeText* m = nullptr;
    UnicodeString type;
    switch (cs) {
      case 0:
      case 1:
      case 6:
        // The control types have their names in every language.
        if (mode >= 0 && mode < static_cast<int>(kDriveControlTypeCount))
          type = DriveControlTypeName(static_cast<unsigned>(mode));
        break;
      case 2:
      case 3: m = FindMode(kModesCia402, mode); break;
      case 4: m = FindMode(kModesProfinet, mode); break;
      case 5: m = ProfibusMode(mode); break;
      default: break;
    }
    Panel_crtl_type_dat->Caption = m ? ModeCaption(*m, cs == 5) : type;
  } else {
    Panel_bus_control_type->Font->Color = kGrey;
    Panel_crtl_type_dat->Font->Color = kGrey;
    Vc2FrameState.RememberedMode = static_cast<uint8_t>(~StatusCopy().Byte3);
    if (Panel_crtl_type_dat->Caption().empty() || Panel_crtl_type_dat->Caption() == L"-----") {
      Panel_crtl_type_dat->Alignment = taCenter;
      Panel_crtl_type_dat->Caption = L"----";
    }
  }
  if (cs < 7)
    Panel_bus_control_type->Caption = BusSourceShortName(cs);
  else
    Panel_bus_control_type->Caption = L"-----";
}

// ---------------------------------------------------------------- edit rights

uint32_t Vc2DriveAlarmMask() {
  const uint16_t mode = U16(0, 1362);
  uint32_t mask = (mode & (1u << 10)) ? 0xFFF33FFFu : 0xFFF23FFFu;
  if (mode & (1u << 12))
    mask &= ~0x80u;
  else
    mask |= 0x80u;
  return mask;
}

uint32_t Vc2PowerAlarmMask() {
  const uint16_t role = U16(0, 5774);
  const uint16_t app = U16(0, 5814);
  if (Vc2WinderModeActive(0) && (role == 1 || (role == 0 && (app == 0 || app == 2)))) return 0xDDF227CFu;
  return 0xFFF227CFu;
}

uint8_t Vc2FirstActiveAlarm() {
  const uint32_t word = StatusCopy().AlarmWord;
  if (word == 0) return 0;
  uint8_t n = 0;
  while (!(word & (1u << n))) ++n;
  return static_cast<uint8_t>(n | ((Vc2DriveAlarmMask() >> n) & 1u ? 0x80 : 0));
}

void TVC2FrameMain::ComposeEditRights(uint8_t mode, const DriveStatusRecord* taken) {
  const PageNode* shown = _VC2.CurrentPageNode[0];
  if (mode == 0) {
    _VxCm.EditRightsWord = 0;
    if (shown && shown->PageState) shown->PageState(0);
    if (const PageNode* b = Vc2FrameState.BlockDialogPage; b && b->PageState) b->PageState(0);
    if (g_Vc2FrameServices.ApplyCamEditRights) g_Vc2FrameServices.ApplyCamEditRights(0);
    ApplyEditRightsToButtons(0);
    ShowRemoteToolbars(0);
    ShowControlType();
    return;
  }
  const DriveStatusRecord s = taken ? *taken : StatusCopy();
  const uint16_t cs = ViewCs(0);
  // The telegram (read-back copy) counts on PROFIdrive alone: the other
  // sources' ticks do not take the lock for it.
  const uint16_t telegram = cs == 4 ? U16(4, 7334) : Vc2FrameState.RememberedTelegram;
  const bool bit9 = (s.Byte9 & 0x02) != 0;
  uint8_t& bcs = _VxCm.BusControlState;
  if (mode == 2) {
    const bool same = ((s.Flags ^ Vc2FrameState.StatusShadow.Flags) & 0x60) == 0 && (((bcs & 0x10) != 0) == !bit9) &&
                      s.Byte3 == Vc2FrameState.RememberedMode && cs == Vc2FrameState.RememberedControlSource &&
                      (cs != 4 || telegram == Vc2FrameState.RememberedTelegram);
    if (same) return;
  }
  Vc2FrameState.StatusShadow.Flags = static_cast<uint8_t>((Vc2FrameState.StatusShadow.Flags & ~0x60) | (s.Flags & 0x60));
  if (cs != Vc2FrameState.RememberedControlSource || s.Byte3 != Vc2FrameState.RememberedMode ||
      (cs == 4 && telegram != Vc2FrameState.RememberedTelegram)) {
    Vc2FrameState.RememberedTelegram = telegram;
    if (!(bcs & 0x10) && s.Byte3 != Vc2FrameState.RememberedMode) ReloadShownPage();
    Vc2FrameState.RememberedMode = s.Byte3;
    Vc2FrameState.RememberedControlSource = cs;
    ShowControlType();
    ShowRemoteToolbars(1);
    if (Vc2PageOpenInView0(Vc2PageTables().PositionLoop)) {
      {
        std::lock_guard<std::mutex> lk(_VC2.ImageLock);
        CopyRB(7334, 2);
      }
      ReloadShownPage();
    }
  }
  bcs = static_cast<uint8_t>(Vc2FrameState.RememberedControlSource != kBusIo ? (bcs | 0x20) : (bcs & ~0x20));
  if ((bcs & 0x10) && bit9) {
    bcs = static_cast<uint8_t>(bcs & ~0x10);
    ShowRemoteToolbars(0);
  } else if (!(bcs & 0x10) && !bit9) {
    bcs = static_cast<uint8_t>(bcs | 0x10);
    ShowRemoteToolbars(1);
    // The tool now commands the drive: on PROFIdrive it does so as the PLC
    // (the word is only prepared here, the power logic sends it).
    if (cs == 4 || cs == 5) {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      uint8_t* f = Vc2BusControlWordField(cs);
      byteorder::PutLe16(f, static_cast<uint16_t>(byteorder::Le16(f) | 0x0400));
    }
  }
  uint16_t word = 0;
  if (LinkFlagTest(0, LF0_FW_COMPATIBLE)) word |= 1;
  if (Vc2FrameState.StatusShadow.Flags & 0x20) word |= 2;
  if (Vc2FrameState.StatusShadow.Flags & 0x40) word |= 4;
  if (bcs & 0x10) word |= 8;
  _VxCm.EditRightsWord = word;
  if (shown && shown->PageState) shown->PageState(static_cast<uint16_t>(word & 0xFF));
  if (const PageNode* b = Vc2FrameState.BlockDialogPage; b && b->PageState && _VxCm.CurrentViewIndex == 0)
    b->PageState(word);
  if (g_Vc2FrameServices.ApplyCamEditRights) g_Vc2FrameServices.ApplyCamEditRights(word);
  ApplyEditRightsToButtons(static_cast<uint8_t>(word));
}

void TVC2FrameMain::ApplyEditRightsToButtons(uint8_t rights) {
  uint8_t a, b;
  TColor ca, cb;
  EditRightsToStates2(rights, a, b, ca, cb);
  BitBtn_carica_default->Enabled = a != 0;
  BitBtn_invia->Enabled = a != 0;
  BitBtn_tar_sensor_pos->Enabled = a != 0 && U16(0, 218) != 2;
  if (TFormMain* m = FormMain) {
    m->Menu_CaricaDefault->Enabled = a != 0;
    m->Menu_tar_sensor_pos->Enabled = a != 0;
  }
}

namespace {

void EnableButton(TControl* b) {
  if (b && !b->Enabled()) b->Enabled = true;
}
void ReleaseButton(TSpeedButton* b) {
  if (b && b->Down()) b->Down = false;
}
// Set only when it changes: the frame's tick passes every button of the
// bands while the drive is not under remote control.
void DisableButton(TControl* b) {
  if (b && b->Enabled()) b->Enabled = false;
}
void DisableButton(TSpeedButton* b) {
  if (!b) return;
  if (b->Enabled()) b->Enabled = false;
  if (b->Down()) b->Down = false;
}
bool IsDown(TSpeedButton* b) { return b && b->Down(); }

// The take-over and the give-back of the drive: remote mode, control word
// 0 and the virtual inputs cleared. A PROFIdrive drive takes the word only
// with control by PLC (bit 10): without it, it would keep the word it has.
void SendRemoteMode(uint16_t on) {
  DrvSetProc(3, on);
  const uint16_t cs = Vc2ActiveBusSource();
  Vc2SendBusControlWord(cs == 4 || cs == 5 ? 0x0400 : 0);
  _VxCm.VirtualInputWord = 0;
  Vc2SendVirtualInputs();
}

}  // namespace

void TVC2FrameMain::FindPowerInputs() { Vc2FindPowerInputs(); }

// A notice lasts while the drive it names stays linked: it goes when the
// link drops or stops and when a drive is read afresh; the one of a
// give-back goes as soon as the drive gives control back.
void TVC2FrameMain::ShowRemoteNotice(uint8_t notice) {
  if (Vc2FrameState.RemoteNotice == notice) return;
  Vc2FrameState.RemoteNotice = notice;
  // The notice may take or leave a row of the bar: the bar is laid out again.
  if (_VC2.Stbar) _VC2.Stbar->Redraw();
}

void TVC2FrameMain::UpdatePowerControl(bool linked) { UpdatePowerControl(linked, tickClock_.Now()); }

void TVC2FrameMain::UpdatePowerControl(bool linked, uint32_t now, const DriveStatusRecord* taken) {
  const auto status = [taken] { return taken ? *taken : StatusCopy(); };
  bool remote = false;
  if (linked) {
    if ((_VxCm.ServiceModeFlags & 4) && !SpeedButton_bus_remote->Enabled()) SpeedButton_bus_remote->Enabled = true;
    // Down: the tool takes the drive over (PROC_REMOTE 0) until status-word
    // bit 9 clears; up: it gives the drive back to its own control source
    // (PROC_REMOTE 1) until the bit is set again.
    const bool down = SpeedButton_bus_remote->Down();
    const bool agrees = ((status().Byte9 & 0x02) != 0) != down;
    // A new take-over clears the notice of one the drive refused before;
    // a drive that takes its control back at last ends the notice too.
    if (!agrees && down && remote_.Want != 0) ShowRemoteNotice(0);
    if (agrees && !down && Vc2FrameState.RemoteNotice == kRemoteNoticeRelease) ShowRemoteNotice(0);
    switch (RemoteTakeoverTick(remote_, kVc2RemoteTakeover, down, agrees, [] { return DrvIsQueued(CMD_SET_PROC); },
                               now)) {
      case RemoteTakeoverStep::Send: SendRemoteMode(remote_.Want); break;
      case RemoteTakeoverStep::GiveUp:
        if (down) {
          SpeedButton_bus_remote->Down = false;
          ShowRemoteNotice(kRemoteNoticeTakeOver);
        } else if (remote_.TakeOverAsked) {
          // Only a take-over the user asked for is worth this notice.
          ShowRemoteNotice(kRemoteNoticeRelease);
        }
        break;
      case RemoteTakeoverStep::None: break;
    }
    remote = SpeedButton_bus_remote->Down();
  } else {
    SpeedButton_bus_remote->Enabled = false;
    remote_ = RemoteTakeoverState{};
    // The notice speaks of the drive that was linked.
    ShowRemoteNotice(0);
  }
  uint8_t& flags = _VxCm.BusControlState;
  if (!remote) {
    flags = static_cast<uint8_t>(flags & ~0x0F);
    // Pressed virtual inputs (the wave generator's, the positioning
    // test's) are shown by their buttons: the band is looked at again.
    if (_VxCm.VirtualInputWord != 0) bandOff_ = false;
    if (!_OscxVar.WaveGenEnabled) _VxCm.VirtualInputWord = 0;
    // The band was left disabled and up, and nothing that sets its buttons
    // ran since: a tick that changes nothing does not look at them all.
    if (bandOff_) return;
    for (TSpeedButton* b : {SpeedButton_bus_power, SpeedButton_bus_power_custom, SpeedButton_bus_operative,
                            SpeedButton_bus_halt, SpeedButton_prf_no_coast_stop})
      DisableButton(b);
    DisableButton(BitBtn_bus_reset_alarm);
    for (TSpeedButton* b : InputButtons) DisableButton(b);
    bandOff_ = true;
    return;
  }
  bandOff_ = false;
  const uint16_t cs = ViewCs(0);
  if (cs != 0) {
    for (TControl* b : std::initializer_list<TControl*>{SpeedButton_bus_power, SpeedButton_bus_power_custom,
                                                        SpeedButton_bus_operative, BitBtn_bus_reset_alarm,
                                                        SpeedButton_bus_halt, SpeedButton_prf_no_coast_stop})
      EnableButton(b);
    if (!(flags & 0x01)) {
      if ((flags & 0x02) || IsDown(SpeedButton_bus_operative)) {
        flags = static_cast<uint8_t>(flags & ~0x02);
        ReleaseButton(SpeedButton_bus_operative);
      }
      ReleaseButton(SpeedButton_bus_power);
    }
  } else {
    for (TSpeedButton* b : InputButtons) EnableButton(b);
  }
  // An error that stops the power stage drops the power and operation
  // requests; the user asks again once it is gone.
  if (status().AlarmWord & Vc2PowerAlarmMask()) {
    if (cs != 0) {
      if (cs == 1) FindPowerInputs();
      const bool keepPower = cs == 1 && MdbPowerInputs.PowerKind == 3;
      if (!keepPower && (IsDown(SpeedButton_bus_power) || (flags & 0x01))) {
        ReleaseButton(SpeedButton_bus_power);
        flags = static_cast<uint8_t>(flags & ~0x01);
      }
      if (IsDown(SpeedButton_bus_operative) || (flags & 0x02)) {
        ReleaseButton(SpeedButton_bus_operative);
        flags = static_cast<uint8_t>(flags & ~0x02);
      }
    } else {
      uint8_t image[kDriveImageSize];
      {
        std::lock_guard<std::mutex> lk(_VC2.ImageLock);
        std::memcpy(image, _VC2.DriveImage[0], sizeof image);
      }
      for (uint16_t code : {1, 2, 3}) {
        uint8_t n;
        if (!Vc2FindBusInputOfFunction(image, Vc2DriveModel(), code, n)) continue;
        const uint16_t mask = static_cast<uint16_t>(1u << n);
        if (!(_VxCm.VirtualInputWord & mask)) continue;
        if (n < 11) ReleaseButton(InputButtons[n]);
        _VxCm.VirtualInputWord = static_cast<uint16_t>(_VxCm.VirtualInputWord & ~mask);
        Vc2SendVirtualInputs();
      }
    }
  }
  if (LinkFlagTest(0, LF0_FW_COMPATIBLE)) {
    if (cs == 1) FindPowerInputs();
    Vc2RunPowerSequence(cs);
  }
}

// ---------------------------------------------------------------- monitor

namespace {

UnicodeString Fixed(double v, int decimals) {
  wchar_t b[48];
  std::swprintf(b, 48, L"%.*f", decimals, v);
  return b;
}

UnicodeString Whole(long long v) { return WholeToWide(v); }

const wchar_t* VoltageText(unsigned model, unsigned cls) {
  if (cls > 1) return L"--- V";
  if (model == 0) return L"60 V";
  return cls == 0 ? L"230 V" : L"460 V";
}

}  // namespace

void TVC2FrameMain::RefreshMonitor(uint8_t mode) {
  DriveStatusRecord& sh = Vc2FrameState.StatusShadow;
  if (mode == 0) {
    const DriveStatusRecord s = StatusCopy();
    UpdateMonitorUnits();
    for (TPanel* p : {Panel_taglia_drive, Panel_speed, Panel_corr, Panel_giri, Panel_offset_giro, Panel_radtemp,
                      Panel_pos_mis, Panel_power_P, Panel_power_Q})
      p->Caption = L"-----";
    sh.Speed = ~s.Speed;
    sh.Current = static_cast<int16_t>(~s.Current);
    sh.Turns = static_cast<int16_t>(~s.Turns);
    sh.PositionInTurn = static_cast<uint16_t>(~s.PositionInTurn);
    sh.Bytes24[0] = static_cast<uint8_t>(~s.Bytes24[0]);
    sh.Bytes24[1] = static_cast<uint8_t>(~s.Bytes24[1]);
    sh.Voltage = static_cast<int16_t>(~s.Voltage);
    sh.Value40 = ~s.Value40;
    sh.Value44 = ~s.Value44;
    sizeShown_ = 0xFF;
    return;
  }
  // The status and the image's fields the panels show, read under one hold
  // of the lock (not a copy of the image a tick).
  DriveStatusRecord s;
  struct Shown {
    uint8_t code, classByte;
    uint16_t pwm, units, feedbackType, feedbackFlags, resolutionBits;
    uint32_t pulses, linearRange, increment;
    int16_t firstCount, lastCount;
  } f;
  {
    const uint8_t* img = _VC2.DriveImage[0];
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    s = _VC2.Status;
    f.code = img[1];
    f.classByte = img[56];
    f.pwm = ImgU16(img, 54);
    f.units = ImgU16(img, 218);
    f.feedbackType = ImgU16(img, 1510);
    f.feedbackFlags = ImgU16(img, 1466);
    f.resolutionBits = ImgU16(img, 3096);
    f.firstCount = ImgI16(img, 1526);
    f.lastCount = ImgI16(img, 1528);
    std::memcpy(&f.pulses, img + 1512, 4);
    std::memcpy(&f.linearRange, img + 1532, 4);
    std::memcpy(&f.increment, img + 3092, 4);
  }
  if (mode == 1) {
    sizeShown_ = static_cast<uint8_t>(~sizeShown_);
    classShown_ = 0xFF;
    sh.Speed = ~s.Speed;
    sh.Current = static_cast<int16_t>(~s.Current);
    sh.Turns = static_cast<int16_t>(~s.Turns);
    sh.PositionInTurn = static_cast<uint16_t>(~s.PositionInTurn);
    sh.Bytes24[0] = static_cast<uint8_t>(~s.Bytes24[0]);
    sh.Voltage = static_cast<int16_t>(~s.Voltage);
    sh.Value40 = ~s.Value40;
    sh.Value44 = ~s.Value44;
    UpdateMonitorUnits();
  }
  const unsigned model = Vc2DriveModel();
  // Drive size, supply voltage, PWM frequency.
  const uint8_t code = f.code;
  const uint8_t cls = static_cast<uint8_t>((f.classByte >> 1) & 3);
  const uint16_t pwm = f.pwm;
  if ((code != sizeShown_ || cls != classShown_ || pwm != pwmShown_) && LinkFlagTest(1, LF1_NORMAL_COM)) {
    sizeShown_ = code;
    classShown_ = cls;
    pwmShown_ = pwm;
    const DriveSizeTableDescriptor& d = Vc2FrameState.DriveSize;
    if (d.Table && code < d.Rows) {
      char name[13] = {};
      std::memcpy(name, d.Table[code].Name, 12);
      Panel_taglia_drive->Caption = Utf8ToWide(name) + L"[" + VoltageText(model, cls) + L"][" + Fixed(pwm / 10.0, 1) +
                                    L"kHz]";
    } else {
      Panel_taglia_drive->Caption = L"-----";
    }
  }
  const bool linear = f.units == 1;
  if (s.Speed != sh.Speed) {
    sh.Speed = s.Speed;
    Panel_speed->Caption = linear ? Fixed(s.Speed / 10.0, 1) : Whole(s.Speed);
  }
  if (s.Current != sh.Current) {
    sh.Current = s.Current;
    const bool tenths = model == 2 && (Vc2FrameState.DriveSizeCode == 10 || Vc2FrameState.DriveSizeCode == 11);
    Panel_corr->Caption = tenths ? Fixed(s.Current / 10.0, 1) : Fixed(s.Current / 100.0, 2);
  }
  if (s.Value40 != sh.Value40) {
    sh.Value40 = s.Value40;
    Panel_power_P->Caption = Fixed(static_cast<int32_t>(s.Value40) / 10.0, 1);
  }
  if (s.Value44 != sh.Value44) {
    sh.Value44 = s.Value44;
    Panel_power_Q->Caption = Fixed(static_cast<int32_t>(s.Value44) / 10.0, 1);
  }
  // The units follow the feedback in use (status bit 1), looked at in the
  // status this refresh took: set again only when its colour says another.
  if (GroupBox_pos_mis->Font->Color != ((s.Flags & 0x02) ? clRed : clNavy)) UpdateMonitorUnits();
  if (s.Turns != sh.Turns || s.PositionInTurn != sh.PositionInTurn) {
    sh.Turns = s.Turns;
    sh.PositionInTurn = s.PositionInTurn;
    const int64_t p = static_cast<int64_t>(s.Turns) * 65536 + s.PositionInTurn;
    if (linear && !(s.Flags & 0x02)) {
      Panel_offset_giro->Caption = Fixed(p / 100.0, 2);
    } else {
      const uint16_t type = f.feedbackType;
      const uint16_t flags2 = f.feedbackFlags;
      if (s.Flags & 0x02) {
        int64_t n;
        if (type == 1 || type == 2) {
          n = static_cast<int64_t>(f.pulses) * ((flags2 & 3) == 0 ? 4 : 1);
          if (n == 0) n = (flags2 & 3) == 0 ? 4096 : 1024;
        } else if (type >= 4 && type <= 16) {
          const uint16_t bits = f.resolutionBits;
          n = bits < 32 ? (int64_t{1} << bits) : 65536;
        } else {
          n = 65536;
        }
        // Turns rounded toward minus infinity, the rest never negative.
        int64_t turns = p / n;
        int64_t rest = p % n;
        if (rest < 0) {
          rest += n;
          --turns;
        }
        Panel_giri->Caption = Whole(turns);
        const bool raw = type == 3 || ((flags2 & (1u << 13)) && type != 1 && type != 2);
        Panel_offset_giro->Caption = raw ? Whole(p) : Whole(rest);
      } else {
        Panel_giri->Caption = Whole(s.Turns);
        Panel_offset_giro->Caption = Whole(s.PositionInTurn);
      }
      if (type == 3) {
        const int16_t first = f.firstCount, last = f.lastCount;
        const uint32_t range = f.linearRange;
        Panel_pos_mis->Caption =
            first == last ? UnicodeString(L"0.00")
                          : Fixed(static_cast<double>(p) * range / ((static_cast<double>(last) - first) * 100.0), 2);
      } else if (type >= 4 && type <= 15 && (flags2 & (1u << 13))) {
        Panel_pos_mis->Caption = Fixed(static_cast<double>(p) * f.increment / 1000000.0, 6);
      } else {
        Panel_pos_mis->Caption = Whole(p);
      }
    }
  }
  const int16_t temp = static_cast<int16_t>(s.Bytes24[0] | (s.Bytes24[1] << 8));
  const int16_t shownTemp = static_cast<int16_t>(sh.Bytes24[0] | (sh.Bytes24[1] << 8));
  if (temp != shownTemp) {
    sh.Bytes24[0] = s.Bytes24[0];
    sh.Bytes24[1] = s.Bytes24[1];
    Panel_radtemp->Caption = Fixed(temp / 10.0, 1);
  }
  if (s.Voltage != sh.Voltage) {
    sh.Voltage = s.Voltage;
    if (_VC2.Stbar) _VC2.Stbar->RedrawCell(3);
  }
}

void TVC2FrameMain::UpdateMonitorUnits() {
  const bool external = (StatusCopy().Flags & 0x02) != 0;
  const uint16_t type = U16(0, 1510);
  const uint16_t flags2 = U16(0, 1466);
  const bool linear = U16(0, 218) == 1;
  UnicodeString caption;
  Panel_giri->Visible = true;
  Panel_pos_mis_var->Visible = true;
  if (external) {
    Panel_vel_unit_mis->Caption = L"rpm";
    if (type == 3) {
      Panel_giri->Visible = false;
      Panel_pos_totale_unit_mis->Caption = L"mm";
    } else if (type >= 4 && type <= 15 && (flags2 & (1u << 13))) {
      Panel_pos_giri_offset_unit_mis->Caption = CountsUnit();
      Panel_pos_totale_unit_mis->Caption = L"mm";
    } else {
      Panel_pos_giri_offset_unit_mis->Caption = CountsUnit();
      Panel_pos_totale_unit_mis->Caption = CountsUnit();
    }
    caption = UnicodeString(Tx(kTxtPositionTurns)) + Tx(kTxtExternal);
    GroupBox_pos_mis->Font->Color = clRed;
  } else {
    if (linear) {
      Panel_giri->Visible = false;
      Panel_pos_mis_var->Visible = false;
      Panel_pos_giri_offset_unit_mis->Caption = L"mm";
      Panel_vel_unit_mis->Caption = L"mm/s";
      caption = Tx(kTxtPosition);
    } else {
      Panel_vel_unit_mis->Caption = L"rpm";
      Panel_pos_giri_offset_unit_mis->Caption = CountsUnit();
      Panel_pos_totale_unit_mis->Caption = CountsUnit();
      caption = Tx(kTxtPositionTurns);
    }
    caption += L"[Mot]";
    GroupBox_pos_mis->Font->Color = clNavy;
  }
  GroupBox_pos_mis->Caption = caption;
  const int bottom = Panel_pos_mis_var->Visible() ? Panel_pos_mis_var->Top() + Panel_pos_mis_var->Height()
                                                  : Panel_pos_giri_offset_mis->Top() + Panel_pos_giri_offset_mis->Height();
  GroupBox_pos_mis->Height = bottom + 3;
  LayoutMonitor();
  DriveStatusRecord& sh = Vc2FrameState.StatusShadow;
  const DriveStatusRecord st = StatusCopy();
  sh.Speed = ~st.Speed;
  sh.Turns = static_cast<int16_t>(~st.Turns);
  sh.PositionInTurn = static_cast<uint16_t>(~st.PositionInTurn);
}

void TVC2FrameMain::ShowTemperatureAddressHint() {
  // Where the live drive keeps the heat-sink temperature, on its bus.
  const uint8_t* field = _VC2.Live.Bytes + kVc2LiveRadiatorTemperature;
  const std::wstring addr = DevGetKnownBusAddressShortText(field, 0);
  Panel_radtemp->ShowHint = !addr.empty();
  if (!addr.empty()) Panel_radtemp->Hint = UnicodeString(Tx(kTxtAddress)) + L": " + addr;
}

void TVC2FrameMain::DrawInOutImages(uint8_t mode, const DriveStatusRecord* taken) {
  if (mode > 2) return;
  static uint8_t image[kDriveImageSize];
  const DriveStatusRecord st = taken ? *taken : StatusCopy();
  const uint16_t source = ViewCs(0);
  if (mode != 0) {
    // Most ticks find what the pictures show as it was: that is judged on
    // the status alone, and the image is read only when an analog value
    // moved (whether it is shown depends on the image) or a row is drawn.
    DriveStatusRecord& sh = Vc2FrameState.StatusShadow;
    const bool sameBits = source == ioShownSource_ && st.Byte3 == sh.Byte3 && st.Byte2 == sh.Byte2 &&
                          ((st.Flags ^ sh.Flags) & 0x10) == 0 && std::memcmp(st.Bytes24 + 2, sh.Bytes24 + 2, 4) == 0;
    if (mode == 2 && sameBits && std::memcmp(st.Bytes24 + 6, sh.Bytes24 + 6, 6) != 0) {
      bool same = true;
      const unsigned model = Vc2DriveModel();
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      for (unsigned k = 0; k < 3 && same; ++k)
        if (std::memcmp(st.Bytes24 + 6 + 2 * k, sh.Bytes24 + 6 + 2 * k, 2) != 0)
          same = !Vc2AnalogValueShown(_VC2.DriveImage[0], model, k);
      if (same) return;
    } else if (mode == 2 && sameBits) {
      return;
    }
    if ((st.Flags ^ sh.Flags) & 0x10) LayoutRemoteToolbars();
    ioShownSource_ = source;
    sh.Byte3 = st.Byte3;
    sh.Byte2 = st.Byte2;
    sh.Flags = static_cast<uint8_t>((sh.Flags & ~0x10) | (st.Flags & 0x10));
    std::memcpy(sh.Bytes24 + 2, st.Bytes24 + 2, 10);
  }
  IoImageSnapshot snap;
  snap.Model = Vc2DriveModel();
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(image, _VC2.DriveImage[0], sizeof image);
    snap.OperatingClass = Vc2OperatingClassUnderLock(_VC2.DriveImage[0]);
  }
  snap.Image = image;
  snap.ControlSource = source;
  snap.Mode = static_cast<int8_t>(st.Byte3);
  snap.Outputs = st.Byte2;
  snap.FixedAssignment = (st.Flags & 0x10) != 0;
  snap.InputState = static_cast<uint16_t>(st.Bytes24[2] | (st.Bytes24[3] << 8));
  snap.InputMark = static_cast<uint16_t>(st.Bytes24[4] | (st.Bytes24[5] << 8));
  for (int k = 0; k < 3; ++k)
    snap.Analog[k] = static_cast<int16_t>(st.Bytes24[6 + 2 * k] | (st.Bytes24[7 + 2 * k] << 8));
  snap.Lang = UiLang();
  snap.Data = mode != 0;

  struct Picture {
    TImage* image;
    const IoImageLayout& layout;
    bool input;
    unsigned rows;
  } pictures[2] = {{Image_Input, InputImageLayout, true, Vc2InputImageRows(snap.Model)},
                   {Image_Output, OutputImageLayout, false, Vc2OutputImageRows(snap.Model)}};
  for (const Picture& p : pictures)
    DrawIoPicture(p.image, p.layout, p.input, p.rows, p.input ? ioInputKeep_ : ioOutputKeep_,
                  [&](unsigned n) { return p.input ? Vc2InputRowView(snap, n) : Vc2OutputRowView(snap, n); });
}

void TVC2FrameMain::UpdateMachineAlarmNames(bool force, const DriveStatusRecord* taken) {
  const uint16_t cs = ViewCs(0);
  const int16_t mode = static_cast<int8_t>((taken ? *taken : StatusCopy()).Byte3);
  if (!force && cs == Vc2FrameState.MachineAlarmSource && mode == Vc2FrameState.MachineAlarmMode) return;
  Vc2FrameState.MachineAlarmSource = cs;
  Vc2FrameState.MachineAlarmMode = mode;
  Vc2SetMachineAlarmNames(IsWinderMode(cs, mode) || IsWinderModeAlt(cs, mode));
}

void TVC2FrameMain::CheckEthernetAnswer() {
  static const LangText4 kNoAnswer = {{L"Nessun drive risponde all'indirizzo ", L"No drive answers at ",
                                       L"Aucun variateur ne répond à l'adresse ", L"无驱动器应答，地址 "}};
  if (!ethAwaitingAnswer_ || tickClock_.Now() - ethConnectTick_ <= NetNoAnswerBoundMs()) return;
  ethAwaitingAnswer_ = 0;
  char ip[20] = "";
  FormatIpAddress(NetSelectedDrive().Address, ip, sizeof ip);
  // The link stops first: the message box must not leave it trying.
  DisconnectEthernet();
  Application->MessageBox(Tx(kNoAnswer) + Utf8ToWide(ip), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
}

// ---------------------------------------------------------------- firmware window
namespace {

// The device codes of the four VC2 models, in model order: what the
// stamping group offers, and a drive's model by its code.
const uint32_t kStampCodes[4] = {787556, 787587, 787600, 787603};

uint8_t CurrentSizeRow() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return _VC2.DriveImage[0][1];
}

// The firmware download of the VC2 line: over USB only, where the window
// shows the drive's size and lists the sizes to stamp; over Ethernet the
// program button does nothing. Each keeps its own stamping choices.
const DevFlashLine kFlashUsb{.UsbDownload = true, .Choice = &Settings.FlashChoiceUsb, .StampCodes = kStampCodes,
                             .StampCount = 4, .IdentityLock = &_VC2.ImageLock, .SizeRow = &CurrentSizeRow};
const DevFlashLine kFlashEthernet{.UsbDownload = false, .Choice = &Settings.FlashChoiceOther,
                                  .StampCodes = kStampCodes, .StampCount = 4, .IdentityLock = &_VC2.ImageLock,
                                  .SizeRow = nullptr};

}  // namespace

void Vc2InstallFlashFrame() {
  g_Vc2FrameServices.DrawFirmwareFileState = &DevDrawFirmwareFileState;
  g_Vc2FrameServices.WatchFirmwareFile = &DevWatchFirmwareFile;
  static DevFlashFrameHost usb, ethernet;
  for (DevFlashFrameHost* h : {&usb, &ethernet}) {
    h->disconnectUsb = [] {
      if (VC2FrameMain) VC2FrameMain->DisconnectUsb();
    };
    h->disconnect = [] {
      if (VC2FrameMain) VC2FrameMain->Disconnect();
    };
    h->deviceCombo = []() -> TComboBox* { return VC2FrameMain ? VC2FrameMain->ComboBox_com : nullptr; };
    h->releaseForcing = [] {
      if (VC2FrameMain) VC2FrameMain->RefreshRemoteButtons();
    };
    h->sizeTableOfModel = [](unsigned model) { return &Vc2DriveSizeTableOfModel(model); };
  }
  // The download opens the device over USB only.
  usb.connectUsb = [](uint8_t mode) {
    if (VC2FrameMain) return VC2FrameMain->ConnectUsb(mode);
    ShowFunctionNotAvailable();
    return false;
  };
  DevFlashLines().Install(kDeviceVc2Usb, kFlashUsb);
  DevFlashLines().Install(kDeviceVc2Ethernet, kFlashEthernet);
  DevFlashLineFrames().Install(kDeviceVc2Usb, usb);
  DevFlashLineFrames().Install(kDeviceVc2Ethernet, ethernet);
}
