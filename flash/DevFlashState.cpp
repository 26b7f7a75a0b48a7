/*
 * Keeps the firmware image in step with the file whose path is in the settings, and decides what a
 * start of the download may do with it. A load picks the reader by extension, sets two bits of
 * FlashImageFlags, for boot mode and for a boot program, and runs a watch step that updates the
 * file state. The timed watch repeats that step and reloads a file whose date has changed. The
 * start decision combines the two bits with the link state and with the identities of drive and
 * file. The line in use supplies the identity lock, stamp codes and user's choice, with a fallback
 * where there is no line.
 */
#include "flash/DevFlashState.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/Utx.h"
#include "flash/DevFlashFile.h"
#include "flash/RxBoot.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/Usbdevlist.h"
#include "platform/sys/Files.h"
#include "platform/sys/Tick.h"

using byteorder::Le16;
using byteorder::Le32;
using byteorder::PutLe16;
using byteorder::PutLe32;

namespace {

constexpr uint32_t kWatchIntervalMs = 301;
// Watch steps in a row that must see a changed date before a reload. At 301 ms apart, the fourth
// comes at least 903 ms after the first, which gives a program still writing the file some time.
constexpr uint16_t kReloadRun = 4;

const LangText4 kTxtIncompatible = {{L"Firmware dispositivo incompatibile!", L"Incompatible firmware device!",
                                     L"Firmware de l'appareil incompatible !", L"设备固件不兼容！"}};
const LangText4 kTxtDevice = {{L"Dispositivo", L"Device", L"Appareil", L"设备"}};
const LangText4 kTxtFirmware = {{L"Firmware", L"Firmware", L"Firmware", L"固件"}};

uint16_t g_watchWait = 0;

_UsbFlshDat& Img() { return DevFlashImage(); }

}  // namespace

UnicodeString FlashLowerExtension(const UnicodeString& path) {
  const std::size_t dot = path.rfind(L'.');
  const std::size_t slash = path.find_last_of(L"/\\");
  // A dot before the last slash belongs to a folder: "C:\\fw.v2\\image" has no extension, while
  // "C:\\fw\\A.MOT" gives ".mot".
  if (dot == UnicodeString::npos || (slash != UnicodeString::npos && dot < slash)) return UnicodeString();
  UnicodeString ext = path.substr(dot);
  for (auto& c : ext) c = static_cast<wchar_t>(std::towlower(c));
  return ext;
}

namespace {

void RedrawFileLine() {
  if (DevFlashViewHooks().fileLine) DevFlashViewHooks().fileLine();
}

// States are 0 for no path, 1 for a missing file, 2 for a file whose date is not the loaded one
// and 3 for the loaded file. Redrawing only on a change matters because the watch runs about three
// times a second.
void SetFileState(uint8_t state) {
  _UsbFlshDat& f = Img();
  if (f.FirmwareFileState == state) return;
  f.FirmwareFileState = state;
  RedrawFileLine();
}

void WatchNow() {
  _UsbFlshDat& f = Img();
  const UnicodeString path = DevFirmwarePath();
  if (path.empty() || !FileExists(path)) {
    f.FileDateNow = 0;
    f.FileDateLoaded = 0;
    SetFileState(path.empty() ? 0 : 1);
    return;
  }
  f.FileDateNow = FlashFileDate(path);
  SetFileState(f.FileDateNow != f.FileDateLoaded ? 2 : 3);
  if (!f.FirstWatch) {
    // Set before the load, because a successful load calls WatchNow again and would otherwise
    // start loads without end.
    f.FirstWatch = 1;
    g_watchWait = 0;
    DevLoadFirmwareFile(path, 0);
    return;
  }
  // Compared with the date last read, not last loaded: the readers also record the date of a file
  // whose contents they refused, so it is not parsed again until it changes.
  if (f.FileDateNow != f.FileDateRead) {
    if (++g_watchWait >= kReloadRun) {
      g_watchWait = 0;
      DevLoadFirmwareFile(path, 0);
    }
  } else {
    g_watchWait = 0;
  }
}

// Limits a stored choice to the list: 7 with a count of 3 gives 2. A count of 0 needs its own
// case, since count - 1 would become 255 as a byte and let v through.
uint8_t ChoiceByte(uint8_t v, uint8_t count) { return count == 0 ? 0 : std::min<uint8_t>(v, count - 1); }

}  // namespace

DevFlashViews& DevFlashViewHooks() {
  static DevFlashViews v;
  return v;
}

UnicodeString SettingsPathText(const char16_t* field, std::size_t n) {
  UnicodeString s;
  // Stops at n as well as at a zero, so a completely filled field without a terminator is not read
  // past its end.
  for (std::size_t i = 0; i < n && field[i]; ++i) s.push_back(static_cast<wchar_t>(field[i]));
  return s;
}

void StoreSettingsPathText(char16_t* field, std::size_t n, const UnicodeString& path) {
  std::memset(field, 0, n * sizeof(char16_t));
  // Leaves room for the closing zero: a field of 260 holds at most 259 characters and a longer
  // path is cut. n must be at least 1, or n - 1 wraps.
  const std::size_t k = std::min<std::size_t>(path.size(), n - 1);
  for (std::size_t i = 0; i < k; ++i) field[i] = static_cast<char16_t>(path[i]);
}

UnicodeString DevFirmwarePath() { return SettingsPathText(Settings.Vc2FlashFilePath, 260); }

void DevStoreFirmwarePath(const UnicodeString& path) { StoreSettingsPathText(Settings.Vc2FlashFilePath, 260, path); }

int DevLoadFirmwareFile(const UnicodeString& path, int showMessages) {
  _UsbFlshDat& f = Img();
  const UnicodeString ext = FlashLowerExtension(path);
  int result = 0;
  if (ext == L".mot" || ext == L".srec") {
    result = DevReadSRecordFile(path, f);
    // Bit 0 marks an image for boot mode. In DeveloperMode an S-record that is no boot program is
    // treated like a container instead, with both bits clear. This must follow the read, which
    // sets bit 1.
    if (!DeveloperMode || (f.FlashImageFlags.load() & 0x02))
      f.FlashImageFlags.fetch_or(0x01);
    else
      f.FlashImageFlags.fetch_and(static_cast<uint8_t>(~0x03));
  } else if (ext == L".cdx") {
    f.FlashImageFlags.fetch_and(static_cast<uint8_t>(~0x03));
    result = DevReadCdxFile(path, f, showMessages);
  } else {
    f.FlashImageFlags.fetch_and(static_cast<uint8_t>(~0x02));
  }
  // The device list shows the microcontroller's boot device while the
  // image is for its boot mode.
  UsbDevices().BootModeSelected.store(result && (f.FlashImageFlags.load() & 0x01) ? 1 : 0);
  if (result) {
    f.ImageLoaded = 1;
    if (DevFlashViewHooks().showData) DevFlashViewHooks().showData(1);
    // A zero loaded date makes the WatchNow below report state 2 in DeveloperMode, and the state
    // reset to 0 makes that count as a change, so the line is redrawn. Otherwise the dates match
    // and state 3 follows.
    if (DeveloperMode) {
      f.FileDateLoaded = 0;
      f.FirmwareFileState = 0;
    } else {
      f.FileDateLoaded = FlashFileDate(path);
    }
    WatchNow();
  } else {
    f.ImageLoaded = 0;
    if (DevFlashViewHooks().showData) DevFlashViewHooks().showData(0);
  }
  return result;
}

const FirmwareFileMemory& DevFirmwareMemory() {
  static const FirmwareFileMemory memory{DevFirmwarePath, DevStoreFirmwarePath,
                                         [](const UnicodeString& p, bool messages) {
                                           return DevLoadFirmwareFile(p, messages ? 1 : 0) != 0;
                                         }};
  return memory;
}

void DevSetFirmwareFile(const UnicodeString& path) {
  if (path.empty() || !PathExists(path)) return;
  ChooseFirmwareFile(path, DevFirmwareMemory());
  SaveSettings();
  // Needed even if the state number stays the same, because the path may have changed and
  // SetFileState would then skip the redraw.
  RedrawFileLine();
}

void DevWatchFirmwareFile() {
  if (FirmwareLoadRunning()) return;
  _UsbFlshDat& f = Img();
  const uint32_t now = GetTickCount();
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to 0x40 it is
  // 320, so the step runs.
  if (now - f.LastWatchTick < kWatchIntervalMs) return;
  f.LastWatchTick = now;
  WatchNow();
}

LineRecordTable<DevFlashLine>& DevFlashLines() {
  static LineRecordTable<DevFlashLine> lines;
  return lines;
}

DevDriveData DevDriveIdentity() {
  DevDriveData d;
  static std::mutex noLine;
  const DevFlashLine* line = DevFlashLines().InUse();
  // Both fields are copied under one lock so that they belong together. Without a line, noLine
  // merely gives the guard a mutex to hold. Callers must not already hold IdentityLock, as
  // std::mutex is not recursive.
  std::lock_guard<std::mutex> lk(line ? *line->IdentityLock : noLine);
  d.DeviceCode = DrvLink().Identity.DeviceCode;
  d.HardwareVersion = DrvLink().Identity.HardwareVersion;
  return d;
}

DevDriveData DevImageIdentity() {
  DevDriveData d;
  // 188 and 194 are FWH_DEVICE and FWH_HW_VERSION plus the 128 bytes before the firmware header. A
  // plain S-record load does not refresh them, so they describe the image only while bit 0 is
  // clear.
  d.DeviceCode = Le32(Img().ContainerHeader + 188);
  d.HardwareVersion = Le16(Img().ContainerHeader + 194);
  return d;
}

bool DevFirmwareFitsDrive() {
  const _UsbFlshDat& f = Img();
  if (!f.ImageLoaded || (f.FlashImageFlags.load() & 0x01)) return false;
  const DevDriveData drive = DevDriveIdentity();
  const DevDriveData file = DevImageIdentity();
  return drive.DeviceCode == file.DeviceCode && drive.HardwareVersion == file.HardwareVersion;
}

DevStartDecision DevDecideStart() {
  const DevFlashLine* line = DevFlashLines().InUse();
  const _UsbFlshDat& f = Img();
  if (!line || !line->UsbDownload || !f.ImageLoaded) return DevStartDecision::Nothing;
  // Read once, so both bits come from the same moment. The boot program is tested first because
  // its load sets the boot mode bit too. With the link down, a container starts without being
  // compared with the drive here.
  const uint8_t flags = f.FlashImageFlags.load();
  const bool bootProgram = (flags & 0x02) != 0;
  const bool bootMode = (flags & 0x01) != 0;
  if (LinkFlagTest(0, LF0_LINK_UP)) {
    if (bootProgram) return DevStartDecision::StampAndStart;
    if (!bootMode) return DevFirmwareFitsDrive() ? DevStartDecision::Start : DevStartDecision::Mismatch;
    return DevStartDecision::ApplicationImage;
  }
  if (bootProgram) return DevStartDecision::StampAndStart;
  if (!bootMode) return DevStartDecision::Start;
  return DevStartDecision::Nothing;
}

UnicodeString DevMismatchText() {
  const DevDriveData drive = DevDriveIdentity();
  const DevDriveData file = DevImageIdentity();
  UnicodeString s = Tx(kTxtIncompatible);
  s += L":\n";
  s += Tx(kTxtDevice);
  s += L": ";
  s += DeviceCodeToModelName(drive.DeviceCode);
  s += L" (HW-Ver: " + std::to_wstring(drive.HardwareVersion) + L")\n";
  s += Tx(kTxtFirmware);
  s += L": ";
  s += DeviceCodeToModelName(file.DeviceCode);
  s += L" (HW-Ver: " + std::to_wstring(file.HardwareVersion) + L")";
  return s;
}

uint8_t DevStampDeviceCount() {
  const DevFlashLine* line = DevFlashLines().InUse();
  return line ? line->StampCount : 0;
}

uint32_t DevStampDeviceCode(uint8_t index) {
  const uint8_t n = DevStampDeviceCount();
  // An index past the end gives the last code: 9 with three codes reads entry 2. Testing n first
  // also keeps a null line from being dereferenced.
  return n ? DevFlashLines().InUse()->StampCodes[std::min<uint8_t>(index, n - 1)] : 0;
}

unsigned DevModelOfDeviceCode(uint32_t code) {
  for (uint8_t i = 0; i < DevStampDeviceCount(); ++i)
    if (DevStampDeviceCode(i) == code) return i;
  // 0 is also the index of the first model, so the result does not show whether the code was
  // found.
  return 0;
}

FlashChoice& DevFlashChoice() {
  const DevFlashLine* line = DevFlashLines().InUse();
  return line ? *line->Choice : Settings.FlashChoiceOther;
}

void DevStampBootProgramHeader() {
  const FlashChoice& c = DevFlashChoice();
  // Writes into the loaded image itself. It does not test the image, so the caller must have a
  // boot program loaded, whose records are still plain; stamping again simply replaces the earlier
  // values.
  uint8_t* h = Img().Records[0].Data;
  PutLe32(h + FWH_DEVICE, DevStampDeviceCode(ChoiceByte(c.Device, DevStampDeviceCount())));
  PutLe16(h + FWH_HW_VERSION, c.HardwareVersion);
  h[FWH_CURRENT_SIZE] = c.CurrentSize;
  h[FWH_VOLTAGE_SIZE] = c.VoltageSize;
}

void DevResetFlashState() {
  _UsbFlshDat& f = Img();
  ComCtrlRecord& c = _VxCm._DrvAfeCm._Comx._ComCtrl;
  const uint32_t now = GetTickCount();
  LinkFlagClear(1, LF1_NORMAL_COM);
  f.FlashPhase.store(0);
  f.RxBootStep.store(0);
  f.RxBootFlags.store(0);
  c.StepIndex.store(0);
  f.CurrentIndex.store(0);
  f.ProgrammingSeconds = 0;
  f.ProgrammingStartTick = now;
  c.ElapsedMs.store(0);
  c.StartTick.store(now);
  f.FlashProgress.Colour = 0x8000;
  // Total and the start address below come from the image, so the image must be loaded before the
  // reset.
  f.FlashProgress.Total = std::min<uint32_t>(f.RecordCount.load(), _UsbFlshDat::kRecords);
  f.FlashProgress.Position = 0;
  f.FlashProgress.LastDrawn = 0;
  f.CurrentAddress.store(f.ImageStart);
  f.FlashStatusFlags.fetch_and(static_cast<uint8_t>(~0x30));
  f.ProgrammingShown = 0;
  f.ContainerTransferPhase.store(0);
  // Clears the low three bits, then sets bit 1 and keeps the rest: 0x85 becomes 0x82.
  c.RequestFlags.store(static_cast<uint8_t>((c.RequestFlags.load() & ~0x07) | 0x02));
  RxBootResetRestarts();
}

void DevFlashInstallLinkHooks() {
  UsbCycleHost().rxBootCycle = &RxBootCycle;
  UsbCycleHost().firmwareFitsDrive = &DevFirmwareFitsDrive;
  RxBootInstallDriver();
}
