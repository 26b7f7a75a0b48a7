// Block sends of whole data sets into the VC2 drive: preparation and merge
// rules, the two progress windows and the completion actions.
#include "vc2/files/Vc2SendData.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/ByteOrder.h"
#include "core/DevCaption.h"
#include "core/DevDict.h"
#include "core/DriveSizeTable.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/forms/PageSwitch.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/SendWindowParts.h"
#include "core/forms/Stbar.h"
#include "core/forms/Utxgraph.h"
#include "core/forms/WindowParts.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "links/usb/Usbdevlist.h"
#include "platform/sys/Tick.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/files/Vc2FreqPwmChk.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2formdattxrx.h"
#include "vc2/main/Vc2stbarcmx.h"
#include "vc2/tree/line/Vc2PageTreeLine.h"

TVC2Form_send_drive* VC2Form_send_drive = nullptr;
TVC2Form_send_dat* VC2Form_send_dat = nullptr;
// Only the store window passes this bound to Stall.Stalled; TVC2Form_send_drive calls it without a
// time and so takes the default there.
uint32_t Vc2StoreStallMs = 15000;

namespace {

// Whole-image sends start here, and the completion handlers copy back from the same offset, so
// bytes 0..27 of image 0 stay as they were.
constexpr uint32_t kWholeStart = 28;
constexpr uint32_t kWholeLength = kDriveImageSize - kWholeStart;  // 8156
constexpr uint8_t kStatusBusy = 0x08;     // status byte 0 bit 3: writing
constexpr uint8_t kStatusPowerOn = 0x20;  // status byte 0 bit 5
// kFlagGenericChoice steers TVC2Form_send_drive: it shows the overwrite check box and lets
// BitBtn_send_allClick put the live generic data back. The other two are only handed on with the
// range.
constexpr uint8_t kFlagStore = 0x01, kFlagOption = 0x02, kFlagGenericChoice = 0x04;

const LangText4 kTxtOverwriteGeneric = {
    {L"Sovrascrivi dati generici", L"Overwrite generic data", L"Écraser les données génériques", L"覆盖通用数据"}};
const LangText4 kTxtNoResolver = {{L"Sensore feedback: convertitore resolver assente.",
                                   L"Feedback sensor: resolver converter absent.",
                                   L"Capteur de retour : convertisseur de résolveur absent.",
                                   L"反馈传感器：旋变转换器不存在。"}};
constexpr TColor kGreen = static_cast<TColor>(0x008000);

// PWM word for an offline send. Vc2SendOfflineDriveData sets it before the frequency check and
// reads it again afterwards, so a value stored through Vc2PwmScratch in between is the one sent.
uint16_t g_pwmScratch = 0;

TransferDescriptor& Xfer() { return _VC2.Transfer; }

bool Compatible() { return LinkFlagTest(0, LF0_FW_COMPATIBLE); }
bool Answers() { return LinkFlagTest(0, LF0_LINK_UP); }

// Takes ImageLock itself. The mutex is not recursive, so neither this nor
// DriveHasResolverConverter may be called with the lock held.
uint8_t StatusFlags() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return _VC2.Status.Flags;
}

bool DriveHasResolverConverter() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return (DrvLink().Identity.Flags & 0x04) != 0;
}

void Warn(const UnicodeString& text) {
  CoreMessageBox(text, LangText(TXT_ATTENZIONE), kMbOk | kMbIconWarning);
}

void PutU16(uint8_t* img, uint32_t off, uint16_t v) { byteorder::PutLe16(img + off, v); }
uint16_t GetU16(const uint8_t* img, uint32_t off) { return byteorder::Le16(img + off); }

// The end is exclusive: whole sends pass 28 and kDriveImageSize, which covers 8156 bytes.
void SetRange(uint32_t start, uint32_t end, uint8_t flags, void (*callback)()) {
  SetTransferRange(Xfer(), _VC2.ImageLock, start, end, flags, callback);
}

// The descriptor's progress: the link copies the drive's count of written
// bytes into Progress on every block-1 reply.
bool ProgressReplyArrived() { return LinkFlagTest(1, LF1_BLOCK1); }

// The flag is cleared before the request goes out; cleared afterwards, it could wipe out the very
// reply that was asked for.
void AskProgress() {
  LinkFlagClear(1, LF1_BLOCK1);
  DrvRequestBlock(1);
}

// The transfer's state after a progress reply: 0 go on asking, 1 finished
// (every chunk acknowledged, every byte reported written, drive not busy).
bool TransferComplete() {
  // The byte count alone is not enough: with 8156 of 8156 bytes reported but the busy bit still
  // set, the result is false and the window asks again.
  const TransferDescriptor& t = Xfer();
  const bool busy = (StatusFlags() & kStatusBusy) != 0;
  return t.Progress.load() >= t.LengthCopy && !busy && t.Done.load() != 0;
}

// The page of a view shown again after new data (the control subtree is
// rebuilt first when the control source changed).
void RefreshMainPageAfterSend(uint16_t controlSourceBefore, bool compareBefore) {
  TVC2FrameMain* f = VC2FrameMain;
  if (!f || !_VC2.CurrentPageNode[0]) return;
  const uint16_t now = DevBusTypeOfSlot(0);
  const uint16_t built = _VxCm._DrvAfeCm.ControlSource[2];
  if ((compareBefore ? controlSourceBefore : now) != built) {
    if (TTreeNode* first = f->TreeView_menu->Items->GetFirstNode()) f->TreeView_menu->Selected = first;
    Vc2RebuildControlSubtree(f->TreeView_menu, 0);
    SwitchPage(f->TreeView_menu, 0, _VC2.CurrentPageNode[0], f->ScrollBox_Menu);
  } else if (compareBefore) {
    SwitchPage(f->TreeView_menu, 0, _VC2.CurrentPageNode[0], f->ScrollBox_Menu);
  }
  // The node is read anew, so the load goes to whatever page is current after the switch above.
  if (const PageNode* p = _VC2.CurrentPageNode[0]; p && p->PageLoad) p->PageLoad(0);
}

// The descriptor must be set up before this call, because FormShow reads its flags. Nothing is
// sent until the user presses the button. The global pointer is valid only while ShowModal runs,
// and the completion callback runs within that time.
void ShowSendDrive(const UnicodeString& title, const UnicodeString& line2) {
  auto* f = new TVC2Form_send_drive(Application);
  VC2Form_send_drive = f;
  f->Panel_dat_send->Caption = title;
  ShowRewriteWarning(f->RichEdit_dialog, line2);
  f->BitBtn_send_all->Visible = true;
  f->ShowModal();
  delete f;
  VC2Form_send_drive = nullptr;
}

}  // namespace

uint16_t& Vc2PwmScratch() { return g_pwmScratch; }

void Vc2SetTransferRange(uint32_t start, uint32_t end, uint8_t flags, void (*callback)()) {
  SetRange(start, end, flags, callback);
}

void Vc2ShowSendDriveWindow(const UnicodeString& title, const UnicodeString& warning) {
  ShowSendDrive(title, warning);
}

void Vc2RefreshMainPageAfterSend(uint16_t controlSourceBefore) { RefreshMainPageAfterSend(controlSourceBefore, true); }
bool Vc2OfflineDataIsDefault() { return Vc2DefaultDataMark(); }

// Reads a little-endian word at a byte offset of the connected model's size row. It gives 0 when
// the model has no table, the size code is past the last row, or the two bytes would reach beyond
// the row.
uint16_t Vc2SizeRowWord(uint8_t sizeCode, uint32_t off) {
  const DriveSizeTableDescriptor& t = Vc2DriveSizeTableOfModel(Vc2DriveModel() & 3);
  if (!t.Table || sizeCode >= t.Rows || off + 2 > sizeof(DriveSizeRow)) return 0;
  return byteorder::Le16(reinterpret_cast<const uint8_t*>(&t.Table[sizeCode]) + off);
}

// Starts from a full copy of the offline image and then puts back, field by field, what must stay
// as the connected drive has it. Only the two input images and the values in the struct go in,
// apart from the bus type worked out for offset 90; neither input is changed.
void Vc2BuildDriveSendImage(const Vc2DriveSendInputs& in, uint8_t* out) {
  const uint8_t* i1 = in.Offline;
  const uint8_t* i0 = in.Live;
  std::memcpy(out, i1, kDriveImageSize);
  PutU16(out, 54, in.Pwm);
  PutU16(out, 46, in.I2tTime);
  // Byte 1 is the size code. The connected drive's own code is kept, whatever drive the offline
  // data came from.
  out[1] = i0[1];
  // Bits 1 and 2 come from the live image, the rest from the offline one: offline 0x05 with live
  // 0x02 gives 0x01 | 0x02 = 0x03.
  out[56] = static_cast<uint8_t>((out[56] & ~0x06) | (i0[56] & 0x06));
  if (DriveImageVoltageClass(i0) != DriveImageVoltageClass(i1)) {
    // With different voltage classes the offline values at these places are dropped: four words at
    // 38..45 and the ten bytes at 1292..1301 stay live.
    for (uint32_t off : {38u, 40u, 42u, 44u}) PutU16(out, off, GetU16(i0, off));
    std::memcpy(out + 1292, i0 + 1292, 10);
  }
  // The 256 bytes from 5472 are taken from the file only if both images have the same size code.
  if (i0[1] != i1[1]) std::memcpy(out + 5472, i0 + 5472, 256);
  std::memcpy(out + 60, i0 + 60, 6);
  std::memcpy(out + 116, i0 + 116, 12);
  // Bit 7 stays live and the lower seven bits come from the offline image: offline 0x51 with live
  // 0x80 gives 0xD1.
  out[88] = static_cast<uint8_t>((out[88] & 0x7F) | (i0[88] & 0x80));
  // The control source is worked out again from bits 0x10 and 0x40 of the merged flags, so the
  // word at 90 agrees with byte 88 even if the offline image held something else.
  PutU16(out, 90, DevBusTypeForBoard((out[88] & 0x10) != 0, (out[88] & 0x40) != 0));
  // A 1000 in offline data that is not the default set gives way to the live word. In the default
  // set it is sent as it stands.
  if (!in.OfflineIsDefault && GetU16(out, 58) == 1000) PutU16(out, 58, GetU16(i0, 58));
}

// ---------------------------------------------------------------- store-all

void Vc2PrepareImageTransfer() {
  TransferDescriptor& t = Xfer();
  // SetRange takes a callback, so the present one is saved and handed back.
  // TVC2Form_send_dat::Start relies on it surviving this call.
  void (*cb)() = t.Callback;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memset(t.Staging, 0, sizeof t.Staging);
    // Staging gets its own copy under the lock, so later edits of image 0 do not mix into a send
    // already under way.
    std::memcpy(t.Staging, _VC2.DriveImage[0], kDriveImageSize);
  }
  SetRange(kWholeStart, kDriveImageSize, kFlagStore | kFlagOption, cb);
}

// Image 0 needs no update here because Staging was filled from it; only image 2 is brought level
// before the unsaved mark is cleared.
void Vc2OnAllDataSent() {
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(_VC2.DriveImage[2], _VC2.DriveImage[0], kDriveImageSize);
  }
  Vc2SetUnsavedData(false);
  if (_VC2.Stbar) _VC2.Stbar->Redraw();
}

void Vc2StoreAllButton() {
  if (!Compatible()) return;
  Vc2PrepareImageTransfer();
  // Set after the preparation, which keeps whatever callback it finds. This is early enough, since
  // the first chunk goes out only on the button press.
  Xfer().Callback = &Vc2OnAllDataSent;
  ShowSendDrive(Tx(sendtext::SaveAll), Tx(sendtext::AllRewritten));
}

bool Vc2StoreAllData() {
  // Storing needs a drive that answers and whose firmware speaks our
  // layout; otherwise nothing is stored and the caller must not go on as
  // if it were.
  if (!Answers() || !Compatible()) {
    Warn(Tx(sendtext::StoreFailed));
    return false;
  }
  Vc2PrepareImageTransfer();
  auto* f = new TVC2Form_send_dat(Application);
  VC2Form_send_dat = f;
  f->Panel_dat_send->Caption = UnicodeString(Tx(sendtext::SaveAll)) + L"!";
  f->ShowModal();
  // Read before the form is deleted. A window closed before the transfer ended leaves Finished
  // false, so that counts as a failed store too.
  const bool ok = f->Finished && !f->Failed;
  delete f;
  VC2Form_send_dat = nullptr;
  if (!ok) Warn(Tx(sendtext::StoreFailed));
  return ok;
}

// ---------------------------------------------------------------- default data

void Vc2SendDefaultData() {
  if (!Answers() || !Compatible()) return;
  TransferDescriptor& t = Xfer();
  std::memset(t.Staging, 0, sizeof t.Staging);
  // The defaults are built for the connected drive's size code and voltage class, straight into
  // Staging; image 0 is not touched until the send has completed.
  Vc2SetDefaultDriveData(t.Staging, Vc2ConnectedSizeCode(), Vc2ConnectedVoltageClass());
  SetRange(kWholeStart, kDriveImageSize, kFlagStore | kFlagOption | kFlagGenericChoice, &Vc2OnDefaultDataSent);
  ShowSendDrive(Tx(sendtext::LoadDefault), Tx(sendtext::AllRewritten));
}

void Vc2OnDefaultDataSent() {
  const uint16_t cs = DevBusTypeOfSlot(0);
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // Copied from Staging, not built again, because BitBtn_send_allClick may have put the live
    // generic data into it. The image then holds what was really sent.
    std::memcpy(_VC2.DriveImage[0] + kWholeStart, Xfer().Staging + kWholeStart, kWholeLength);
    std::memcpy(_VC2.DriveImage[2], _VC2.DriveImage[0], kDriveImageSize);
  }
  Vc2SetUnsavedData(false);
  if (_VC2.Stbar) _VC2.Stbar->Redraw();
  RefreshMainPageAfterSend(cs, true);
  LinkFlagSet(1, LF1_IMAGE_READ);
  DrvReadAlarmLog();
}

// ---------------------------------------------------------------- offline sends

void Vc2SendOfflineDriveData() {
  if (!Compatible()) return;
  // Private copies let the checks and message boxes below run without ImageLock. Holding it would
  // deadlock, as DriveHasResolverConverter takes the same lock.
  std::vector<uint8_t> i0(kDriveImageSize), i1(kDriveImageSize);
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(i0.data(), _VC2.DriveImage[0], kDriveImageSize);
    std::memcpy(i1.data(), _VC2.DriveImage[1], kDriveImageSize);
  }
  if (GetU16(i1.data(), 242) == 5 && !DriveHasResolverConverter()) {
    Warn(Tx(kTxtNoResolver));
    return;
  }
  // Different classes only ask for consent. After OK the send goes on, and Vc2BuildDriveSendImage
  // keeps the live values that depend on the class.
  const bool classesDiffer = DriveImageVoltageClass(i0.data()) != DriveImageVoltageClass(i1.data());
  if (classesDiffer &&
      CoreMessageBox(Tx(sendtext::VoltageClassesDiffer), LangText(TXT_ATTENZIONE), kMbOkCancel | kMbIconWarning) != kIdOk)
    return;
  const uint8_t size = Vc2ConnectedSizeCode();
  const uint16_t nominal = Vc2SizeRowWord(size, 12);
  // The size table's word is compared with the file's PWM value. With 8 in the table and 16 in the
  // file, the scratch starts at 8, the check is called with 16, and a refusal ends the send. A
  // file value at or below the table's is taken unasked.
  if (nominal < GetU16(i1.data(), 54)) {
    g_pwmScratch = nominal;
    if (!Vc2CheckPwmFrequency(GetU16(i1.data(), 54))) return;
  } else {
    g_pwmScratch = GetU16(i1.data(), 54);
  }
  // The control source decides the CANopen bit of the communication flags,
  // in image 1 itself.
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    uint8_t* img1 = _VC2.DriveImage[1];
    const uint16_t cs = GetU16(img1, 90);
    if (cs == 2) img1[88] |= 0x10;
    if (cs == 1) img1[88] &= static_cast<uint8_t>(~0x10);
    // Image 1 is copied again so that the merge below sees the changed flag byte: source 2 turns
    // 0x41 into 0x51, source 1 turns 0x51 into 0x41, and other sources leave it alone.
    std::memcpy(i1.data(), img1, kDriveImageSize);
  }
  Vc2DriveSendInputs in;
  // The struct only points into the two vectors, so they must live until the image is built. After
  // that Staging holds everything the window needs.
  in.Offline = i1.data();
  in.Live = i0.data();
  in.Pwm = g_pwmScratch;
  in.I2tTime = Vc2SizeRowWord(size, 14);
  in.OfflineIsDefault = Vc2OfflineDataIsDefault();
  TransferDescriptor& t = Xfer();
  std::memset(t.Staging, 0, sizeof t.Staging);
  Vc2BuildDriveSendImage(in, t.Staging);
  SetRange(kWholeStart, kDriveImageSize, kFlagStore | kFlagOption | kFlagGenericChoice, &DriveDataSendComplete);
  ShowSendDrive(Tx(sendtext::LoadFromFile), Tx(sendtext::AllRewritten));
}

void Vc2SendOfflineMotorData() {
  if (!Compatible()) return;
  uint16_t feedback;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    feedback = GetU16(_VC2.DriveImage[1], 242);
  }
  if (feedback == 5 && !DriveHasResolverConverter()) {
    Warn(Tx(kTxtNoResolver));
    return;
  }
  TransferDescriptor& t = Xfer();
  std::memset(t.Staging, 0, sizeof t.Staging);
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // The block sits in Staging at the same offset as in the image, so one pair of offsets serves
    // the range, the send and the copy back. The zeros around it lie outside the range.
    std::memcpy(t.Staging + kVc2MotorBlockOffset, _VC2.DriveImage[1] + kVc2MotorBlockOffset, kVc2MotorBlockSize);
  }
  SetRange(kVc2MotorBlockOffset, kVc2MotorBlockOffset + kVc2MotorBlockSize, kFlagStore | kFlagOption,
           &MotorDataSendComplete);
  ShowSendDrive(Tx(sendtext::LoadFromFile), Tx(sendtext::MotorRewritten));
}

// Completion of a whole offline send. The images are brought level first, since the control
// source, page, monitor units and control type shown afterwards are refreshed for the new data.
// Without a main window nothing is updated.
void DriveDataSendComplete() {
  TVC2FrameMain* f = VC2FrameMain;
  if (!f) return;
  char name[12];
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(_VC2.DriveImage[0] + kWholeStart, Xfer().Staging + kWholeStart, kWholeLength);
    std::memcpy(_VC2.DriveImage[2], _VC2.DriveImage[0], kDriveImageSize);
    // The 12 name bytes are copied out under the lock so that UsbSetDeviceName can be called after
    // it is released.
    std::memcpy(name, _VC2.DriveImage[0] + 1280, sizeof name);
  }
  Vc2SetUnsavedData(false);
  if (_VC2.Stbar) _VC2.Stbar->Redraw();
  _VxCm._DrvAfeCm.ControlSource[0] = DevBusTypeOfSlot(0);
  if (_VC2.CurrentPageNode[0]) {
    RefreshMainPageAfterSend(0, false);
    UsbSetDeviceName(name, nullptr);
    f->UpdateMonitorUnits();
  }
  f->ShowControlType();
  std::memset(&Vc2FrameState.StatusShadow, 0xFF, sizeof Vc2FrameState.StatusShadow);
  LinkFlagSet(1, LF1_IMAGE_READ);
  DrvReadAlarmLog();
}

void MotorDataSendComplete() {
  if (!VC2FrameMain) return;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // Only the motor block enters image 0, since the rest of Staging is zeros. Image 2 then takes
    // the whole of image 0.
    std::memcpy(_VC2.DriveImage[0] + kVc2MotorBlockOffset, Xfer().Staging + kVc2MotorBlockOffset,
                kVc2MotorBlockSize);
    std::memcpy(_VC2.DriveImage[2], _VC2.DriveImage[0], kDriveImageSize);
  }
  Vc2SetUnsavedData(false);
  if (_VC2.Stbar) _VC2.Stbar->Redraw();
  if (const PageNode* p = _VC2.CurrentPageNode[0]; p && p->PageLoad) p->PageLoad(0);
}

// SendDriveData opens the window that waits for a button press, while SaveAllData opens the one
// that starts by itself and returns whether the store succeeded.
void Vc2InstallSendServices() {
  g_Vc2FrameServices.SendDriveData = &Vc2StoreAllButton;
  g_Vc2FrameServices.SaveAllData = &Vc2StoreAllData;
  g_Vc2FrameServices.SendDefaultData = &Vc2SendDefaultData;
}

// ---------------------------------------------------------------- TVC2Form_send_drive

TVC2Form_send_drive::TVC2Form_send_drive(TComponent* AOwner) : TSendDriveWindow(AOwner) {
  Name = L"VC2Form_send_drive";
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  ClientWidth = 366;
  ClientHeight = 292;

  Panel_dat_send = AddSendTitle(this, Panel_str_speed);

  AddWarning(90);

  Image_cgauge = AlignControl<TProgressBar>(this, this, nullptr, alTop);
  Image_cgauge->Height = 40;

  Panel_overwrite_generic_data = NewAlignedPanel(this, this, alTop, 32);
  CheckBox_overwrite_generic_data = PlacedControl<TCheckBox>(this, Panel_overwrite_generic_data, 8, 6, 250, 20);
  CheckBox_overwrite_generic_data->OnClick = Bind(this, &TVC2Form_send_drive::CheckBox_overwrite_generic_dataClick);
  Panel_overwrite_generic_data_on_off = PlacedControl<TPanel>(this, Panel_overwrite_generic_data, 270, 6, 40, 20);

  AddButtonsAndStatus(&PaintComCell, &PaintAlarmCell, 10);
  OnShow = Bind(this, &TVC2Form_send_drive::FormShow);
}

void TVC2Form_send_drive::FormShow(TObject*) {
  // Sends without a generic-data choice, such as motor data, hide the check box panel and shrink
  // the window by its height.
  if (!(Xfer().Flags.load() & kFlagGenericChoice)) {
    Panel_overwrite_generic_data->Visible = false;
    ClientHeight = ClientHeight() - Panel_overwrite_generic_data->Height();
  }
  ShowSendWindow(100);
  CheckBox_overwrite_generic_data->Caption = Tx(kTxtOverwriteGeneric);
  ShowOnOffState(CheckBox_overwrite_generic_data, Panel_overwrite_generic_data_on_off,
                 (Settings.DriveOptions & OPT_OVERWRITE_GENERIC) != 0);
  // Starting as true makes the first tick without a compatible drive take the link-lost branch
  // once and disable the button.
  LinkSeen = true;
  Running = false;
  Xfer().Progress.store(0);
}

void TVC2Form_send_drive::CheckBox_overwrite_generic_dataClick(TObject*) {
  const bool on = ReadOnOffState(CheckBox_overwrite_generic_data, Panel_overwrite_generic_data_on_off);
  // Stored at once, but read only when the button is pressed, so the choice can change until then.
  // The other option bits are kept.
  Settings.DriveOptions = static_cast<uint8_t>(on ? (Settings.DriveOptions | OPT_OVERWRITE_GENERIC)
                                                : (Settings.DriveOptions & ~OPT_OVERWRITE_GENERIC));
}

void TVC2Form_send_drive::BitBtn_send_allClick(TObject*) {
  TransferDescriptor& t = Xfer();
  // A data transfer in flight owns the descriptor.
  if (Running) return;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // Without the overwrite option, the 32 bytes at 1424..1455 are replaced by the live ones just
    // before sending. The rewind follows under the same lock.
    if ((t.Flags.load() & kFlagGenericChoice) && !(Settings.DriveOptions & OPT_OVERWRITE_GENERIC))
      std::memcpy(t.Staging + 1424, _VC2.DriveImage[0] + 1424, 32);
    RewindTransferLocked(t);
  }
  // No real count has this value, so the first reply updates the gauge even when it reports 0
  // bytes.
  GaugeCount = 0xFFFFFFFF;
  Image_cgauge->Position = 0;
  SetStateLine(Tx(sendtext::Writing), clRed);
  Finished = false;
  // A reply left from earlier traffic must not pass for progress of this transfer, so the flag is
  // cleared before the first chunk and request.
  LinkFlagClear(1, LF1_BLOCK1);
  DrvWriteBlockChunk(t);
  DrvRequestBlock(1);
  Running = true;
  // Each way out must end the hold: the finished branch of the timer with true, StopFailed with
  // false.
  Hold.Take();
  Stall.Start(BlockSendMark(t, _VC2.ImageLock));
  BitBtn_send_all->Enabled = false;
}

void TVC2Form_send_drive::StopFailed() {
  // Said once, in the window and as a message: the data were not stored
  // and the caller's completion is not called.
  Running = false;
  // Running and the hold are settled before Warn. Its message box is modal and the timer can tick
  // meanwhile; with Running already false the failure is not reported twice.
  Hold.End(false);
  SetStateLine(TransferFailedText(), clRed);
  Warn(TransferFailedText());
}

void TVC2Form_send_drive::Timer_monitor_serialeTimer(TObject*) {
  TransferDescriptor& t = Xfer();
  if (++Ticks >= 50) {
    Ticks = 0;
    if (Stbar) Stbar->Redraw();
  }
  if (Compatible()) {
    // Checked on each tick: the button stays disabled while the power-on bit is set and comes back
    // once it clears, unless a send is running.
    if (StatusFlags() & kStatusPowerOn)
      BitBtn_send_all->Enabled = false;
    else if (!BitBtn_send_all->Enabled() && !Running)
      BitBtn_send_all->Enabled = true;
    // A send that stops moving ends within the transfer bound.
    if (Running && Stall.Stalled(BlockSendMark(t, _VC2.ImageLock))) {
      StopFailed();
      BitBtn_send_all->Enabled = true;
      return;
    }
    if (Running && ProgressReplyArrived()) {
      const uint32_t count = t.Progress.load();
      if (count != GaugeCount) {
        GaugeCount = count;
        // At least 1, so the gauge never gets an empty range. The position is cut to the length: a
        // count of 8160 for 8156 bytes shows as 8156.
        Image_cgauge->Max = static_cast<int>(t.LengthCopy ? t.LengthCopy : 1);
        Image_cgauge->Position = static_cast<int>(std::min<uint32_t>(count, t.LengthCopy));
      }
      // With ten or more requests queued nothing is asked and the reply flag stays set, so the
      // next tick comes here again and retries.
      if (!TransferComplete()) {
        // Not finished yet: ask again once the queue has room.
        if (DrvQueueCount() < 10) AskProgress();
      } else {
        Running = false;
        Finished = true;
        Hold.End(true);
        SetStateLine(Tx(sendtext::WriteFinished), kGreen);
        // Runs with the window still open and without ImageLock, which the completion handlers
        // take themselves. Running is already false, so a tick during the callback cannot complete
        // the send twice.
        if (t.Callback) t.Callback();
        BitBtn_send_all->Enabled = true;
      }
    }
    LinkSeen = true;
  } else if (LinkSeen) {
    // Makes this branch act once per loss. A running send fails here at once, whereas the store
    // window waits for the link and starts over.
    LinkSeen = false;
    BitBtn_send_all->Enabled = false;
    if (Running) StopFailed();
  }
}

// ---------------------------------------------------------------- TVC2Form_send_dat

TVC2Form_send_dat::TVC2Form_send_dat(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC2Form_send_dat";
  BorderStyle = bsDialog;
  Position = poDesktopCenter;
  ClientWidth = 346;
  ClientHeight = 127;
  AddStoreMessage(this);
  Image_cgauge->Align = alClient;
  AddStoreStatus(this, Bind(this, &TVC2Form_send_dat::Timer_monitor_serialeTimer));
  MakeStatusBar(PanelSend_DRVStb, &PaintComCell, &PaintAlarmCell, false);
  OnShow = Bind(this, &TVC2Form_send_dat::FormShow);
}

TVC2Form_send_dat::~TVC2Form_send_dat() {
  // The timer is stopped before the status bar is freed, because its handler redraws that bar.
  Timer_monitor_seriale->Enabled = false;
  FreeStatusBar();
}

void TVC2Form_send_dat::FormShow(TObject*) {
  ShowStoreWindow(static_cast<int>(kWholeLength));
  Start();
  // Enabled only after Start, so the first tick finds the descriptor and the stall mark already
  // set.
  Timer_monitor_seriale->Enabled = true;
}

void TVC2Form_send_dat::Start() {
  // The size code goes first, as one stored variable. Written by its image
  // offset it travels through the same descriptor as the block, so the
  // block is set up again afterwards and its first chunk waits until that
  // write was answered.
  TransferDescriptor& t = Xfer();
  void (*cb)() = t.Callback;
  // The size code's write uses the same descriptor, so the caller's callback is taken out for that
  // call and put back before Vc2PrepareImageTransfer, which carries it into the new range.
  t.Callback = nullptr;  // nothing of ours is in flight yet
  DrvWriteVarFlag(&_VC2.DriveImage[0][1], true);
  t.Callback = cb;
  Vc2PrepareImageTransfer();
  FirstChunkPending = true;
  LastProgress = 0xFFFFFFFF;
  Image_cgauge->Position = 0;
  LinkLost = false;
  Finished = false;
  LastTick = GetTickCount();
  Hold.Take();
  // Start also runs after a lost link has come back, so each new attempt gets the full stall time.
  Stall.Start(BlockSendMark(Xfer(), _VC2.ImageLock));
}

void TVC2Form_send_dat::Timer_monitor_serialeTimer(TObject*) {
  TransferDescriptor& t = Xfer();
  if (++Ticks >= 50) {
    Ticks = 0;
    if (Stbar) Stbar->Redraw();
  }
  const uint32_t now = GetTickCount();
  // Every wait on the drive is bounded: no progress for too long ends the
  // store as failed.
  if (!Finished && Stall.Stalled(BlockSendMark(t, _VC2.ImageLock), Vc2StoreStallMs)) {
    // mrCancel closes the window. Vc2StoreAllData then sees Failed, warns the user and returns
    // false.
    Failed = true;
    Hold.End(false);
    Timer_monitor_seriale->Enabled = false;
    ModalResult = mrCancel;
    return;
  }
  // A silent drive only pauses the store. The stall check above still runs on these ticks, so a
  // link that stays down ends it as failed.
  if (!Answers()) {
    LinkLost = true;
    return;
  }
  // What the drive took before the loss is not relied on: the size code and the whole block are
  // sent again from the beginning.
  if (LinkLost && !Finished) {
    Start();
    return;
  }
  if (FirstChunkPending) {
    // The size code's write may still be queued. The block waits for it, since both share one
    // descriptor.
    if (DrvIsQueued(CMD_WRITE_BLOCK)) return;
    FirstChunkPending = false;
    LinkFlagClear(1, LF1_BLOCK1);
    {
      // A late answer to the size code's write must not move the block on.
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      t.ChunkLength = 0;
    }
    DrvWriteBlockChunk(t);
    DrvRequestBlock(1);
    return;
  }
  if (!ProgressReplyArrived()) return;
  const uint32_t count = t.Progress.load();
  if (count != LastProgress) {
    LastProgress = count;
    Image_cgauge->Position = static_cast<int>(std::min<uint32_t>(count, kWholeLength));
  }
  if (!Finished && !TransferComplete()) {
    if (DrvQueueCount() < 10) {
      AskProgress();
      // Moved on with each progress request, so the closing delay counts from the last one.
      LastTick = now;
    }
    return;
  }
  // Done once. Finished also switches off the stall check and the restart after a lost link, so a
  // completed store is neither failed nor repeated.
  if (!Finished) {
    Finished = true;
    Hold.End(true);
    Panel_dat_send->Caption = Tx(sendtext::WriteFinished);
  }
  // The finished text stays up for more than a second after the last request. Later ticks still
  // get here because nothing in this handler clears the reply flag any more.
  if (now - LastTick > 1000) {
    Timer_monitor_seriale->Enabled = false;
    ModalResult = mrOk;
  }
}
