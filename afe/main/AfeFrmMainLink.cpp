// The AFE main frame's link side: the USB device list, connect and
// disconnect, Timer_com and its steps (online state, first-read work,
// monitor polls, the re-read after a drive-side ControlSource change, the
// modification flag), and the edit rights.
//
// User-interface thread only. The link thread writes the link flags, the
// images and the status record; every comparison and copy of an image or
// of the status takes _AFE.ImageLock for as long as it lasts.
#include <cstring>
#include <memory>
#include <mutex>

#include "afe/main/AfeFormDatTxRx.h"
#include "afe/main/AfeFormxAllarmi.h"
#include "afe/main/AfeFrmMain.h"
#include "afe/tree/AfePageTree.h"
#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/forms/FormxMain.h"
#include "core/forms/PageSwitch.h"
#include "links/Debugx.h"
#include "links/FrameLinkSteps.h"
#include "links/forms/ComboUsbAdapter.h"
#include "links/forms/LinkStateTexts.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/Comxline.h"
#include "links/msg/ImageHandoff.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/usbcom.h"
#include "platform/sys/Tick.h"
#include "platform/ui/Vcl.h"

namespace {

constexpr TColor kGrey = 0x808080;
constexpr TColor kQrvGreen = 0x008000;
constexpr uint32_t kOffControlSource = 94;

const LangText4 kTxtQrvOk = {{L"QRV OK", L"QRV OK", L"QRV OK", L"QRV OK"}};
const LangText4 kTxtOpenFailed = {{L"Impossibile aprire il dispositivo USB.", L"The USB device cannot be opened.",
                                   L"Impossible d'ouvrir le périphérique USB.", L"无法打开USB设备。"}};

uint16_t& ViewCs(int i) { return _VxCm._DrvAfeCm.ControlSource[i]; }

AfeStatusRecord StatusCopy() {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  return _AFE._AfeApp.Status;
}

// Image 0 against its read-back copy (image 4); with _AFE.ImageLock held.
bool DiffersRB(uint32_t offset, std::size_t n) {
  return std::memcmp(_AFE.DriveImage[0] + offset, _AFE.DriveImage[4] + offset, n) != 0;
}
void CopyRB(uint32_t offset, std::size_t n) {
  std::memcpy(_AFE.DriveImage[0] + offset, _AFE.DriveImage[4] + offset, n);
}

// ---------------------------------------------------------------- monitor lists
// The one-variable list (ControlSource) and the three nine-item lists of the
// same fields, each resolved in the dictionary column of its control
// sources: A for 0 and 1, B for 2 and 3, C for 4. Items name image 0 and
// the read-back copy; they are bound again before each resolution, so that
// they follow the records of the running program.
struct MonitorLists {
  WatchItem one[1];
  WatchItem a[9], b[9], c[9];
};
MonitorLists& Lists() {
  static MonitorLists lists;
  return lists;
}

void Bind(WatchItem* items, const uint32_t* offsets, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    items[i] = WatchItem{};
    items[i].field = _AFE.DriveImage[0] + offsets[i];
    items[i].readBack = _AFE.DriveImage[4] + offsets[i];
  }
}

constexpr uint32_t kMonitorOffsets[9] = {224, 228, 274, 276, 278, 280, 282, 284, 286};

void ResolveOneVariableList() {
  Bind(Lists().one, &kOffControlSource, 1);
  DevResolveWatchList(Lists().one, 1);
}

// The nine-item list of a control source; null for 5, 6 and others.
WatchItem* MonitorListOf(uint16_t cs) {
  MonitorLists& l = Lists();
  switch (cs) {
    case 0:
    case 1: return l.a;
    case 2:
    case 3: return l.b;
    case 4: return l.c;
    default: return nullptr;
  }
}

// The "COM-Er" text's new phase on the status bars and the alarm panel.
void ShowComErPhase(TAfeFrameMain& f) {
  f.RepaintStatusCell(0);
  f.RedrawOtherStatusBars();
  f.ShowAlarmPanel(LinkFlagTest(0, kAfeLf0ComErPhase) ? UnicodeString(Tx(kLinkTxtComEr)) : UnicodeString(), clRed);
}

// The device list's view of the frame's combo; replaced by each frame's
// set-up (one frame at a time).
std::unique_ptr<ComboUsbAdapter> g_comboAdapter;

}  // namespace

// ---------------------------------------------------------------- edit state

void AfeGetEditState(uint8_t rights, bool& editStopped, bool& editConnected, TColor& colourStopped,
                     TColor& colourConnected) {
  if (_VxCm.CurrentViewIndex != 0) {
    // The offline editor edits a file: everything may change.
    editStopped = editConnected = true;
    colourStopped = colourConnected = clWindowText;
  } else if (rights & 0x01) {
    editConnected = true;
    colourConnected = clWindowText;
    editStopped = (rights & 0x02) == 0;
    colourStopped = editStopped ? clWindowText : kGrey;
  } else {
    editStopped = editConnected = false;
    colourStopped = colourConnected = kGrey;
  }
}

// ---------------------------------------------------------------- device list

void TAfeFrameMain::SetupDeviceList() {
  g_comboAdapter = std::make_unique<ComboUsbAdapter>(ComboBox_com);
  usbCombo_ = g_comboAdapter.get();
  // The I/O case's lists; the drive's own source is resolved after the
  // first read.
  ResolveOneVariableList();
  MonitorList = nullptr;
  MonitorListCount = 0;
  // Boot-loader devices are listed only for a developer who asked for them.
  if (DeveloperMode != 1) UsbDevices().BootModeSelected.store(0);
  UsbDevices().LastRefresh.store(GetTickCount());
  UsbListPrepare(usbCombo_);
}

void TAfeFrameMain::RefreshDeviceCombo() {
  // The list itself keeps to one enumeration per 401 ms.
  DeviceListTick = TickClock.Now();
  UsbRefreshDevices(usbCombo_);
}

void TAfeFrameMain::ComboBox_comChange(TObject*) {
  const uint8_t dt = Settings.DeviceType;
  if (dt != 1 && dt != 3) return;
  UsbDeviceRecord r;
  UsbGetDevice(r, ComboBox_com->ItemIndex);
}

void TAfeFrameMain::BitBtn_SetNetClick(TObject*) {}

// ---------------------------------------------------------------- connect

void TAfeFrameMain::BitBtn_connectClick(TObject*) { AfeConnectUsb(1); }

bool TAfeFrameMain::AfeConnectUsb(uint8_t mode) {
  if (!usbCombo_) return false;
  const bool bootMode = UsbDevices().BootModeSelected.load() != 0;
  // Without the USB backend nothing can be opened (the list is empty then).
  if (!bootMode && !UsbWinUsbLoaded()) return false;
  // The frame's part first: the link thread starts inside the connect and
  // every display must compare as changed.
  RememberedControlSource = static_cast<uint16_t>(~ViewCs(0));
  AfeMainFrameFlags() = static_cast<uint8_t>(AfeMainFrameFlags() & ~kAfeMffModified);
  std::memset(StatusShown.Bytes, 0xFF, sizeof StatusShown.Bytes);
  BootLoaderShown = 0xFF;
  switch (DevUsbConnectChecked(usbCombo_, mode)) {
    case UsbConnectResult::Refused:
      Application->MessageBox(Tx(kLinkTxtAccessDenied), LangText(TXT_ATTENZIONE), MB_OK);
      return false;
    case UsbConnectResult::OpenFailed:
      // Nothing runs: the frame stays disconnected and says why.
      ShowDisconnected();
      ShowAlarmPanel(Tx(kLinkTxtComOff), clBlack);
      RepaintStatusBar();
      RedrawOtherStatusBars();
      Application->MessageBox(Tx(kTxtOpenFailed), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
      return false;
    case UsbConnectResult::Started: break;
  }
  DrvLink().ModeChanged.store(1);
  LinkFlagSet(0, kAfeLf0ConnOpen);
  SpeedButton_bus_remote->Down = false;
  EnableLinkControls(false);
  return true;
}

void TAfeFrameMain::BitBtn_disconnectClick(TObject*) {
  if (AskSaveData() == 2) Disconnect();
}

void TAfeFrameMain::Disconnect() { DoDisconnect(); }

void TAfeFrameMain::DoDisconnect() {
  UsbClearInUse();
  AfeStopUsbThread();
  ShowDisconnected();
}

void TAfeFrameMain::AfeStopUsbThread() {
  DevUsbStopLink();
  AfeMainFrameFlags() = static_cast<uint8_t>(AfeMainFrameFlags() & ~kAfeMffModified);
}

void TAfeFrameMain::ShowDisconnected() {
  UpdateRemoteControl(false);
  EnableLinkControls(true);
}

// Connect, device and line choices only while no link runs; disconnect only while one does.
void TAfeFrameMain::EnableLinkControls(bool idle) {
  BitBtn_connect->Enabled = idle;
  BitBtn_disconnect->Enabled = !idle;
  if (TFormMain* m = FormMain) m->Menu_TipoDrive1->Enabled = idle;
  for (TComboBox* c : {ComboBox_com, ComboBox_DevType}) {
    c->Enabled = idle;
    c->Font->Color = idle ? clWindowText : kGrey;
  }
}

// ---------------------------------------------------------------- Timer_com

void TAfeFrameMain::Timer_comTimer(TObject*) {
  if (shutDown_ || MainFrameSwitchPending(LINE_AFE)) return;
  // The steps of this tick share one reading of the clock.
  const FrameTickClock::Tick tick(TickClock);
  StartTick(AfeImageHandoff(), BitBtn_salva_dati_afe, ToolBar_uno);
  frameparts::CallIfFilled(g_AfeFrameServices.Tools.TerminalTick);
  // The device went away while connected: the link stops (the next tick
  // does the link-down work) and the controls come back, so that the user
  // can connect again once it is back.
  if (UsbDeviceLost()) {
    UsbClearInUse();
    AfeStopUsbThread();
    UsbClearDeviceLost();
    ShowDisconnected();
  }
  if (Settings.DeviceType == kDeviceAfe) RefreshDeviceCombo();
  if (!(DrvLink().LinkState.load() == kLinkRunning && LinkFlagTest(0, LF0_LINK_UP))) CloseServiceDialogs();
}

void TAfeFrameMain::RepaintStatusBars() {
  RepaintStatusBar();
  RedrawOtherStatusBars();
}

void TAfeFrameMain::RefreshOnline() {
  LinkRecords& l = DrvLink();
  const uint32_t now = TickClock.Now();
  if (l.LinkState.load() == kLinkRunning) {
    if (LinkFlagTest(0, LF0_LINK_UP)) {
      if (!LinkFlagTest(0, kAfeLf0ReplyShown)) {
        LinkFlagSet(0, kAfeLf0ReplyShown);
        RepaintStatusBar();
        RedrawOtherStatusBars();
        ShowAlarmPanel(Tx(kTxtQrvOk), kQrvGreen);
      }
      const AfeStatusRecord s = StatusCopy();
      if ((s.Bytes[0] & 0x01) != BootLoaderShown) {
        BootLoaderShown = static_cast<uint8_t>(s.Bytes[0] & 0x01);
        RedrawOtherStatusBars();
        RepaintStatusCell(1);
      }
      if (LinkFlagTest(0, LF0_FW_COMPATIBLE)) {
        LinkFlagSet(0, kAfeLf0OnlineShown);
        UpdateRemoteControl(true);
        if (LinkFlagTest(1, LF1_IMAGE_READ)) {
          FirstReadWork();
        } else if (LinkFlagTest(1, LF1_NORMAL_COM)) {
          CheckDataModified();
          RefreshIoImagePanels(2, &s);
          UpdateEditRights(2, &s);
          RefreshMonitorPanels(2);
          PollMonitorLists();
        }
      }
      BlinkAlarmText();
    } else {
      if (LinkFlagTest(0, kAfeLf0OnlineShown) || LinkFlagTest(0, kAfeLf0ReplyShown)) {
        // The drive stopped answering: back to waiting.
        LinkFlagClear(0, kAfeLf0OnlineShown | kAfeLf0ReplyShown);
        CloseServiceDialogs();
        RepaintStatusBar();
        RedrawOtherStatusBars();
        RefreshMonitorPanels(0);
        RefreshIoImagePanels(0);
        UpdateEditRights(0);
        BitBtn_oscx->Enabled = false;
        LinkFlagClear(1, kAfeLf1AlarmShown);
        RepaintStatusBar();
      }
      if (LinkFlagBlinkStep(now, ComErBlinkTick, 0, kAfeLf0ComErPhase)) ShowComErPhase(*this);
    }
  } else if (LinkFlagTest(0, kAfeLf0ConnOpen)) {
    // The link has stopped: the link-down work, once.
    CloseServiceDialogs();
    LinkFlagClear(0, LF0_LINK_UP | kAfeLf0ReplyShown | kAfeLf0ConnOpen | LF0_FW_COMPATIBLE | kAfeLf0OnlineShown);
    LinkFlagClear(1, LF1_NORMAL_COM);
    AfeMainFrameFlags() = static_cast<uint8_t>(AfeMainFrameFlags() & ~kAfeMffModified);
    BitBtn_oscx->Enabled = false;
    RepaintStatusBar();
    RedrawOtherStatusBars();
    RefreshMonitorPanels(0);
    RefreshIoImagePanels(0);
    ShowAlarmPanel(Tx(kLinkTxtComOff), clBlack);
    AfeClearAlarmList(AfeAlarmList);
    std::memset(StatusShown.Bytes, 0xFF, sizeof StatusShown.Bytes);
    UpdateEditRights(0);
    LinkFlagClear(1, LF1_IMAGE_READ);
  }
  UpdateStateLed();
}

void TAfeFrameMain::FirstReadWork() {
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    ViewCs(0) = byteorder::Le16(_AFE.DriveImage[0] + kOffControlSource);
    std::memcpy(_AFE.DriveImage[4], _AFE.DriveImage[0], kAfeImageLength);
    CountReadBackChange();
    DefaultSizeCode = _AFE.DriveImage[0][1];
    DefaultVoltageClass = static_cast<uint8_t>((_AFE.DriveImage[0][56] >> 1) & 0x03);
  }
  SetProgramTitle();
  for (TBitBtn* b : {BitBtn_preview, BitBtn_print, BitBtn_salva_dati_afe, BitBtn_oscx})
    if (!b->Enabled()) b->Enabled = true;
  if (TFormMain* m = FormMain)
    for (TMenuItem* i : {m->Menu_AnteprimadiStampa, m->Menu_Stampa, m->Menu_Salva_Drive, m->Menu_Salva_Motore})
      if (!i->Enabled()) i->Enabled = true;
  RefreshIoImages();
  UpdateTemperatureHint();
  // The monitor list of the drive's source, resolved in its column.
  const uint16_t cs = ViewCs(0);
  MonitorList = MonitorListOf(cs);
  MonitorListCount = MonitorList ? 9 : 0;
  if (MonitorList) {
    Bind(MonitorList, kMonitorOffsets, 9);
    DevResolveWatchList(MonitorList, 9);
  }
  ResolveOneVariableList();
  {
    // The image and tool-bar redraws compare the first 16 bits.
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    StatusShown.Bytes[0] = static_cast<uint8_t>(~_AFE._AfeApp.Status.Bytes[0]);
    StatusShown.Bytes[1] = static_cast<uint8_t>(~_AFE._AfeApp.Status.Bytes[1]);
  }
  if (_AFE.CurrentPageNode[0]) RebuildControlSubtree();
  RefreshMonitorPanels(1);
  UpdateEditRights(1);
  RefreshIoImagePanels(1);
  ResetForcingButtons();
  ShowBusControlType();
  RepaintStatusBar();
  RedrawOtherStatusBars();
  LinkFlagClear(1, LF1_IMAGE_READ);
  LinkFlagSet(1, LF1_NORMAL_COM);
}

void TAfeFrameMain::RebuildControlSubtree() {
  AfeRebuildControlSubtree(0);
  // The shown page may have been a node of the old subtree.
  SwitchPage(TreeView_menu, 0, _AFE.CurrentPageNode[0], ScrollBox_Menu);
  if (const PageNode* p = _AFE.CurrentPageNode[0]) {
    if (p->PageTexts) p->PageTexts(0);
    if (p->PageLoad) p->PageLoad(0);
  }
}

void TAfeFrameMain::RefreshBootMode() {
  LinkRecords& l = DrvLink();
  const uint32_t now = TickClock.Now();
  _UsbFlshDat& f = _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat;
  if (l.LinkState.load() == kLinkRunning) {
    if (!LinkFlagTest(0, LF0_LINK_UP)) {
      LinkFlagClear(0, kAfeLf0ReplyShown);
      if (LinkFlagBlinkStep(now, ComErBlinkTick, 0, kAfeLf0ComErPhase)) ShowComErPhase(*this);
    } else {
      if (!LinkFlagTest(0, kAfeLf0ReplyShown)) {
        ShowAlarmPanel(Tx(kTxtQrvOk), kQrvGreen);
        LinkFlagSet(0, kAfeLf0ReplyShown);
        RepaintStatusCell(0);
        RedrawOtherStatusBars();
      }
      // While programming, the elapsed-time cell steps once a second.
      if (f.FlashPhase.load() == 2 && now - FlashSecondMark > 1000) {
        FlashSecondMark = now - FlashSecondMark > 2000 ? now : FlashSecondMark + 1000;
        RepaintStatusCell(2);
      }
    }
  } else if (LinkFlagTest(0, kAfeLf0ReplyShown)) {
    LinkFlagClear(0, kAfeLf0ReplyShown);
    RedrawOtherStatusBars();
  }
  const uint32_t progress = f.FlashProgress.Position;
  if (progress != FlashProgressSeen) {
    FlashProgressSeen = progress;
    RepaintStatusCell(1);
  }
}

void TAfeFrameMain::PollMonitorLists() {
  // The outputs the fieldbus drives and the output functions follow the
  // drive (the output page, when shown, keeps its own as well); not behind
  // a send, whose drive holds half-written data until it has ended.
  bool outputsChanged = false;
  if (!LinkHeldByTransfer()) {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    if (DiffersRB(228, 2)) {
      CopyRB(228, 2);
      StatusShown.Bytes[2] = static_cast<uint8_t>(~_AFE._AfeApp.Status.Bytes[2]);
      outputsChanged = true;
    }
    if (DiffersRB(274, 14)) {
      CopyRB(274, 14);
      StatusShown.Bytes[2] = static_cast<uint8_t>(~_AFE._AfeApp.Status.Bytes[2]);
    }
  }
  if (outputsChanged) RefreshIoImages();
  const uint32_t now = TickClock.Now();
  if (!LinkFlagTest(1, LF1_NORMAL_COM) || now - LastMonitorPollTick <= 25) return;

  bool csChanged;
  {
    // Not behind a send either: its window tells a lost drive, and the read
    // waits for its end.
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    csChanged = SourceRead.ReadNow(DiffersRB(kOffControlSource, 2));
    if (csChanged) CopyRB(kOffControlSource, 2);
  }
  if (csChanged) {
    // Another source means other pages and lists: the whole image again,
    // whose first-read work rebuilds the subtree.
    ShowBusControlType();
    RereadDriveImage();
    return;
  }
  PollPhase ^= 1;
  const uint8_t kind = DevBusKind(ViewCs(0));
  bool accepted;
  if (PollPhase)
    accepted = AfeReadList(Lists().one, 1, kind) != 0;
  else
    accepted = MonitorListCount == 0 || AfeReadList(MonitorList, MonitorListCount, kind) != 0;
  // A refused list (another one outstanding) goes again next tick.
  if (accepted) LastMonitorPollTick = now;
}

void TAfeFrameMain::RereadDriveImage() {
  LinkFlagClear(1, LF1_NORMAL_COM);
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    StatusShown.Bytes[30] = static_cast<uint8_t>(~_AFE._AfeApp.Status.Bytes[30]);
    StatusShown.Bytes[31] = static_cast<uint8_t>(~_AFE._AfeApp.Status.Bytes[31]);
  }
  AfeDropCommand(CMD_READ_BLOCK);
  ComxStartImageRead(AfeLine());
  AfeWaitSendQueue(1);
}

void TAfeFrameMain::CheckDataModified() {
  if (!LinkFlagTest(1, LF1_NORMAL_COM) || !LinkFlagTest(0, LF0_LINK_UP)) return;
  if ((Settings.DriveOptions & OPT_AUTOSAVE) || AfeDataModified()) return;
  bool differs;
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    differs = std::memcmp(_AFE.DriveImage[0], _AFE.DriveImage[2], kAfeImageLength) != 0;
  }
  if (!differs) return;
  AfeMainFrameFlags() = static_cast<uint8_t>(AfeMainFrameFlags() | kAfeMffModified);
  RepaintStatusBar();
}

// ---------------------------------------------------------------- edit rights

void TAfeFrameMain::UpdateEditRights(uint8_t mode, const AfeStatusRecord* taken) {
  const PageNode* shown = _AFE.CurrentPageNode[0];
  if (mode == 0) {
    _VxCm.EditRightsWord = 0;
    if (shown && shown->PageState) shown->PageState(0);
    UpdateDataButtons(0);
    LayoutRemoteToolbars();
    ShowBusControlType();
    return;
  }
  const AfeStatusRecord s = taken ? *taken : StatusCopy();
  const uint8_t power = static_cast<uint8_t>(s.Bytes[0] & 0x18);
  const bool notOurs = (byteorder::Le16(s.Bytes + 8) & 0x0200) != 0;
  uint8_t& mff = AfeMainFrameFlags();
  const uint16_t cs = ViewCs(0);
  if (mode == 2 && power == RememberedPowerBits && ((mff & kAfeMffLocalControl) != 0) == !notOurs &&
      s.Bytes[3] == RememberedStateByte && RememberedControlSource == cs)
    return;
  RememberedPowerBits = power;
  if (cs != RememberedControlSource || s.Bytes[3] != RememberedStateByte) {
    RememberedControlSource = cs;
    RememberedStateByte = s.Bytes[3];
    ShowBusControlType();
    LayoutRemoteToolbars();
  }
  mff = static_cast<uint8_t>(RememberedControlSource != kBusIo ? (mff | kAfeMffFieldbus) : (mff & ~kAfeMffFieldbus));
  if ((mff & kAfeMffLocalControl) && notOurs) {
    mff = static_cast<uint8_t>(mff & ~kAfeMffLocalControl);
    LayoutRemoteToolbars();
  } else if (!(mff & kAfeMffLocalControl) && !notOurs) {
    mff = static_cast<uint8_t>(mff | kAfeMffLocalControl);
    LayoutRemoteToolbars();
  }
  uint16_t word = static_cast<uint16_t>(_VxCm.EditRightsWord & 0xFF00);
  if (LinkFlagTest(0, LF0_FW_COMPATIBLE)) word |= 0x01;
  if (power & 0x08) word |= 0x02;
  if (power & 0x10) word |= 0x04;
  if (mff & kAfeMffLocalControl) word |= 0x08;
  _VxCm.EditRightsWord = word;
  if (shown && shown->PageState) shown->PageState(static_cast<uint16_t>(word & 0xFF));
  UpdateDataButtons(static_cast<uint8_t>(word));
}

void TAfeFrameMain::UpdateDataButtons(uint8_t rights) {
  bool stopped, connected;
  TColor cs, cc;
  AfeGetEditState(rights, stopped, connected, cs, cc);
  BitBtn_carica_default->Enabled = stopped;
  BitBtn_invia->Enabled = stopped;
  BitBtn_tar_fasi->Enabled = stopped;
  if (TFormMain* m = FormMain) {
    m->Menu_CaricaDefault->Enabled = stopped;
    m->Menu_tar_sensor_pos->Enabled = stopped;
  }
}
