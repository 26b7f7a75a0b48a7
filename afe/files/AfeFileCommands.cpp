// The AFE main frame's data-file commands and their installation.
#include "afe/files/AfeFileCommands.h"

#include <cstring>
#include <cwctype>
#include <mutex>

#include "afe/files/AfeDataFiles.h"
#include "afe/files/AfeFormxSend_dat.h"
#include "afe/files/AfeFormxTerminal.h"
#include "afe/main/AfeFrmMain.h"
#include "afe/model/AfeDefaultData.h"
#include "afe/print/AfePrintList.h"
#include "core/Brand.h"
#include "core/Factor.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "core/forms/DataFileDialogs.h"
#include "core/forms/DataFileLoad.h"
#include "core/forms/DroppedFirmware.h"
#include "core/forms/FormxMain.h"
#include "core/forms/WindowTexts.h"
#include "flash/DevFlashState.h"
#include "flash/forms/DevFormxFlashRX63T.h"
#include "links/msg/Afecomxtx.h"
#include "platform/sys/Files.h"
#include "platform/ui/Vcl.h"
#include "scope/Oscx/Oscx.h"
#include "scope/Oscx_load_dat/Oscx_load_dat.h"
#include "scope/core/OscLine.h"

namespace {

void SetupSaveDialog(TSaveDialog& d) {
  SetupDataFileSave(d, kDriveDataFile);
  if (!_VxCm.InverterFolder.empty() && DirectoryExists(_VxCm.InverterFolder)) d.InitialDir = _VxCm.InverterFolder;
}

// Runs the offline editor on view 1 and returns to the live view.
void RunOfflineEditor(TSaveDialog* dialog) {
  _AFE.CurrentPageNode[1] = nullptr;
  _VxCm.CurrentViewIndex = 1;
  if (g_AfeFrameServices.ShowOfflineEditor)
    g_AfeFrameServices.ShowOfflineEditor(dialog);
  else
    ShowFunctionNotAvailable();
  _AFE.CurrentPageNode[1] = nullptr;
  _VxCm.CurrentViewIndex = 0;
  AfeReloadCurrentPage();
  AfeApplyPageState();
}

void OpenScopeFile(const UnicodeString& path) {
  _OscxVar.OscViewerFileName = path;
  OscxOpenCaptureViewer(path);
  AfeReloadCurrentPage();
}

void ShowOscilloscope() {
  OscxShowWindow();
  AfeReloadCurrentPage();
}

// The developer panel's firmware file: loaded with its messages and kept
// in the settings when it loads.
void ChooseFirmwareFile() {
  TOpenDialog d(nullptr);
  d.Filter = L"Firmware files (*.cdx;*.mot;*.srec)|*.cdx;*.mot;*.srec";
  d.Title = Tx(windowtext::kOpen);
  d.Options = TOpenOptions{ofHideReadOnly, ofFileMustExist, ofEnableSizing};
  if (d.Execute()) DevSetFirmwareFile(d.FileName);
}

void Focus() {
  if (FormMain) FormMain->BringToFront();
}

}  // namespace

void AfeSaveDataFileCommand() {
  const UnicodeString& folder = _VxCm.InverterFolder;
  if (!folder.empty()) {
    ForceDirectories(folder);
    SetCurrentDir(folder);
  }
  TSaveDialog d(nullptr);
  SetupSaveDialog(d);
  if (!d.Execute()) return;
  std::vector<uint8_t> img(kDriveImageSize);
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    std::memcpy(img.data(), _AFE.DriveImage[0], kDriveImageSize);
  }
  // A failed write is reported, never shown as saved.
  ShowDataFileSaved(WriteAfeDriveFile(d.FileName, img.data()));
}

void AfeEditDataFile(const UnicodeString& path) {
  std::vector<uint8_t> img(kDriveImageSize);
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    std::memcpy(img.data(), _AFE.DriveImage[1], kDriveImageSize);
  }
  TSaveDialog save(nullptr);
  SetupSaveDialog(save);
  if (!AfeLoadDriveDataFile(path, img.data(), &save)) return;
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    std::memcpy(_AFE.DriveImage[1], img.data(), kDriveImageSize);
  }
  RunOfflineEditor(&save);
}

void AfeOpenDataFileCommand(const UnicodeString& given) {
  const UnicodeString path = given.empty() ? AskDataFileToOpen(kDriveDataFile) : given;
  if (path.empty() || !PathExists(path)) return;
  AfeEditDataFile(path);
}

void AfeSetDefaultDataOfDrive(uint8_t* image) {
  const AfeDefaultDataSize d = AfeDefaultDataSizeOfDrive();
  AfeSetDefaultDriveData(image, d.SizeCode, d.VoltageClass);
}

void AfeOpenDefaultDataCommand() {
  std::vector<uint8_t> img(kDriveImageSize);
  AfeSetDefaultDataOfDrive(img.data());
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    std::memcpy(_AFE.DriveImage[1], img.data(), kDriveImageSize);
  }
  _AFE.DriveFilePath.clear();
  TSaveDialog save(nullptr);
  SetupSaveDialog(save);
  RunOfflineEditor(&save);
}

void AfeHandleDroppedFiles(const std::vector<UnicodeString>& files) {
  for (const UnicodeString& given : files) {
    const UnicodeString name = given.substr(0, 260);
    const std::size_t dot = name.rfind(L'.');
    if (dot == UnicodeString::npos) continue;
    UnicodeString ext = name.substr(dot);
    for (auto& ch : ext) ch = static_cast<wchar_t>(std::towlower(ch));
    if (ext == L".ivt") {
      Focus();
      AfeEditDataFile(name);
      return;
    }
    if (ext == L".dmg") {
      Focus();
      OpenScopeFile(name);
      return;
    }
    if (ext == L".cdx") {
      Focus();
      OpenDroppedFirmwareFile(name);
      return;
    }
  }
}

namespace {

// What the oscilloscope takes from the AFE line: the 100 us time base, a
// new time base stopping the capture, its reply size, catalogue 4; no
// tuning window, positioning test or terminal, and its defaults are not
// kept. The model code its captures and .scf files carry, and the image
// the signal scales read, are the VC2 drive model's, as on every line but
// the VC1 line's captures: files written on one line open on another, and
// the scales serve the VC2 catalogues.
const OscLine& ScopeLine() {
  static const OscLine line{.LineCode = kDeviceAfe, .TimeBaseLine = 1, .TimeBaseByIndex = false,
                            .Start = &AfeScopeStart, .Stop = &AfeScopeStop, .StopsOnTimeBase = true,
                            .ConfigSlot = 2, .PresetKeepsSlot = false, .ReplyMax = 1464, .Tuning = nullptr,
                            .Positioning = nullptr, .Terminal = nullptr, .Identity = &_VC2.CurrentIdentity,
                            .ScfIdentity = &_VC2.CurrentIdentity, .ScaleImageLock = &_VC2.ImageLock,
                            .ScaleImage = _VC2.DriveImage[0], .ModelCatalogues = {4, 4, 4, 4},
                            .ModelTagVersionMax = kVc1DataVersionMajor};
  return line;
}

// What the factor files take from the AFE line, which shows no factor
// page: the program's drive-model identity and pole pitch, the VC2
// record's, as the oscilloscope's files take them.
const FactorLine kFactorLine{&_VC2.CurrentIdentity,
                             [](unsigned view) -> const uint8_t* { return _VC2.DriveImage[view]; }, 200};

}  // namespace

void AfeInstallFileServices() {
  OscLines().Install(kDeviceAfe, ScopeLine());
  FactorLines().Install(kDeviceAfe, kFactorLine);
  AfeFrameServices& s = g_AfeFrameServices;
  s.OpenOfflineEditor = &AfeOpenDataFileCommand;
  s.OpenDefaultData = &AfeOpenDefaultDataCommand;
  s.SaveDataFile = &AfeSaveDataFileCommand;
  s.SendImageToDrive = &SendImageToDrive;
  s.SendDriveData = &AfeSendLiveImage;
  s.SendDefaultData = &AfeSendDefaultData;
  s.DropFiles = &AfeHandleDroppedFiles;
  s.Tools.CreateTerminal = &AfeCreateTerminal;
  s.Tools.ShowTerminal = &AfeShowTerminal;
  s.Tools.FreeTerminal = &AfeFreeTerminal;
  s.Tools.TerminalTick = &AfeTerminalTick;
  s.ChooseFirmwareFile = &ChooseFirmwareFile;
  s.StartFirmwareProgramming = &DevUsb_start_prog_flash;
  s.Tools.ShowOscilloscope = &ShowOscilloscope;
  s.Tools.CloseOscilloscope = &OscxCloseWindow;
  s.OpenScopeFile = &OpenScopeFile;
  AfeInstallPrintCommands();
}
