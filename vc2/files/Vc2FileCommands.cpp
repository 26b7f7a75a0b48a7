// The drive and motor file commands of the VC2 main frame: save the live
// drive's data or motor block, open a file or a set of defaults in the
// offline editors, and the services that connect them to the frame.
#include <cstring>
#include <vector>

#include "core/Factor.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "core/forms/DataFileDialogs.h"
#include "core/forms/DataFileLoad.h"
#include "platform/sys/Files.h"
#include "platform/ui/Vcl.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/files/Vc2PrintSections.h"
#include "vc2/files/Vc2AlarmList.h"
#include "vc2/files/Vc2BlockForm.h"
#include "vc2/files/Vc2FactorToolLine.h"
#include "vc2/files/Vc2E2pForms.h"
#include "vc2/files/Vc2LoadData.h"
#include "vc2/files/Vc2SendData.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2ShownPage.h"

// Moves drive and motor data between files, live image 0 and offline image 1. Saving writes a
// locked copy of image 0; opening loads into a private buffer, stores it in image 1 only when the
// loader accepts it, and hands over to RunOfflineEditor, which switches to view 1 for as long as
// the editor runs. The default-data commands take the same route with generated data.
// Vc2InstallFileServices makes the commands reachable from the frame, so it has to run before they
// are used.
Vc2OfflineEditors g_Vc2OfflineEditors;

namespace {

// Set while image 1 holds default data rather than a file's.
bool g_DefaultDataMark = false;

// Copies of the live image taken under the image lock.
std::vector<uint8_t> LiveImageCopy() {
  // The buffer is allocated before the lock is taken, which keeps the locked time down to the
  // copy. Callers can then write the file slowly without holding up other users of the image.
  std::vector<uint8_t> img(kDriveImageSize);
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  std::memcpy(img.data(), _VC2.DriveImage[0], kDriveImageSize);
  return img;
}

// There is no range check: offset + size must stay within kDriveImageSize.
void PutOfflineData(const uint8_t* data, uint32_t offset, uint32_t size) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  std::memcpy(_VC2.DriveImage[1] + offset, data, size);
}

// Runs an offline editor on view 1 and returns to the live view.
void RunOfflineEditor(void (*editor)(TSaveDialog*), TSaveDialog* dialog) {
  // The page node of view 1 is cleared before and after the run, so no page from an earlier or
  // finished editor stays registered.
  _VC2.CurrentPageNode[1] = nullptr;
  _VxCm.CurrentViewIndex = 1;
  if (editor)
    editor(dialog);
  else
    ShowFunctionNotAvailable();
  _VC2.CurrentPageNode[1] = nullptr;
  // The view index has to be back at 0 before the page is reloaded, as the reload is meant for the
  // live view. This also happens when no editor is installed and only the message was shown.
  _VxCm.CurrentViewIndex = 0;
  Vc2ReloadCurrentPage();
  Vc2ApplyCurrentPageState();
}

void ServiceModelApplied(unsigned model) { Vc2SetModelIdentity(model); }

// What the factor files take from the VC2 line, over USB and Ethernet:
// its drive's identity and the pole pitch at 200 of its images.
const FactorLine kFactorLine{&_VC2.CurrentIdentity,
                             [](unsigned view) -> const uint8_t* { return _VC2.DriveImage[view]; }, 200};

}  // namespace

bool Vc2DefaultDataMark() { return g_DefaultDataMark; }
void Vc2SetDefaultDataMark(bool on) { g_DefaultDataMark = on; }

void Vc2SaveDriveFileCommand() {
  const UnicodeString& folder = _VxCm.InverterFolder;
  if (!folder.empty()) {
    ForceDirectories(folder);
    SetCurrentDir(folder);
  }
  TSaveDialog d(nullptr);
  SetupDataFileSave(d, kDriveDataFile);
  d.InitialDir = folder;
  if (!d.Execute()) return;
  // The image is copied after the dialog closes, so the file holds the drive data of the moment
  // the user confirmed, not of when the dialog opened.
  const std::vector<uint8_t> img = LiveImageCopy();
  ShowDataFileSaved(WriteVc2DriveFile(d.FileName, img.data()));
}

void Vc2SaveMotorFileCommand() {
  TSaveDialog d(nullptr);
  SetupDataFileSave(d, kMotorDataFile);
  // The motor folder is offered only if it exists; unlike the drive folder, it is not created
  // here.
  if (!_VxCm.MotorFolder.empty() && DirectoryExists(_VxCm.MotorFolder)) d.InitialDir = _VxCm.MotorFolder;
  if (!d.Execute()) return;
  const std::vector<uint8_t> img = LiveImageCopy();
  ShowDataFileSaved(WriteVc2MotorFile(d.FileName, img.data() + kVc2MotorBlockOffset));
}

void Vc2OpenDriveFileCommand(const UnicodeString& given) {
  const UnicodeString path = given.empty() ? AskDataFileToOpen(kDriveDataFile) : given;
  if (path.empty() || !PathExists(path)) return;
  TSaveDialog save(nullptr);
  SetupDataFileSave(save, kDriveDataFile);
  g_DefaultDataMark = false;
  std::vector<uint8_t> img(kDriveImageSize);
  {
    // The buffer starts as the present offline image, so bytes the loader does not write keep
    // their offline values.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(img.data(), _VC2.DriveImage[1], kDriveImageSize);
  }
  // A refused file ends here with image 1 unchanged, since the loader worked on the copy.
  if (!Vc2LoadDriveDataFile(path, img.data(), &save)) return;
  PutOfflineData(img.data(), 0, kDriveImageSize);
  RunOfflineEditor(g_Vc2OfflineEditors.ShowDriveEditor, &save);
}

void Vc2OpenMotorFileCommand(const UnicodeString& given) {
  const UnicodeString path = given.empty() ? AskDataFileToOpen(kMotorDataFile) : given;
  if (path.empty() || !PathExists(path)) return;
  TSaveDialog save(nullptr);
  SetupDataFileSave(save, kMotorDataFile);
  std::vector<uint8_t> block(kVc2MotorBlockSize);
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(block.data(), _VC2.DriveImage[1] + kVc2MotorBlockOffset, kVc2MotorBlockSize);
  }
  if (!Vc2LoadMotorDataFile(path, block.data(), &save)) return;
  // Only the motor block is replaced; the rest of image 1 stays as it was.
  PutOfflineData(block.data(), kVc2MotorBlockOffset, kVc2MotorBlockSize);
  RunOfflineEditor(g_Vc2OfflineEditors.ShowMotorEditor, &save);
}

void Vc2OpenDefaultDriveDataCommand() {
  std::vector<uint8_t> img(kDriveImageSize);
  Vc2SetDefaultDriveData(img.data(), Vc2ConnectedSizeCode(), Vc2ConnectedVoltageClass());
  PutOfflineData(img.data(), 0, kDriveImageSize);
  g_DefaultDataMark = true;
  // Generated data has no file behind it, so the path of the file opened before must not remain
  // attached to it.
  _VC2.DriveFilePath.clear();
  TSaveDialog save(nullptr);
  SetupDataFileSave(save, kDriveDataFile);
  RunOfflineEditor(g_Vc2OfflineEditors.ShowDriveEditor, &save);
}

void Vc2OpenDefaultMotorDataCommand() {
  std::vector<uint8_t> block(kVc2MotorBlockSize);
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(block.data(), _VC2.DriveImage[1] + kVc2MotorBlockOffset, kVc2MotorBlockSize);
  }
  // The defaults are laid over the present offline block, and only the voltage class is passed;
  // the drive defaults also need the size code.
  Vc2SetDefaultMotorData(block.data(), Vc2ConnectedVoltageClass());
  PutOfflineData(block.data(), kVc2MotorBlockOffset, kVc2MotorBlockSize);
  _VC2.MotorFilePath.clear();
  TSaveDialog save(nullptr);
  SetupDataFileSave(save, kMotorDataFile);
  RunOfflineEditor(g_Vc2OfflineEditors.ShowMotorEditor, &save);
}

void Vc2InstallFileServices() {
  // USB and Ethernet share one record, as both work on the same _VC2 identity and images.
  FactorLines().Install(kDeviceVc2Usb, kFactorLine);
  FactorLines().Install(kDeviceVc2Ethernet, kFactorLine);
  Vc2StampDataVersion();
  g_Vc2FrameServices.Files.OpenDriveFile = [](const UnicodeString& p) { Vc2OpenDriveFileCommand(p); };
  g_Vc2FrameServices.Files.OpenMotorFile = [](const UnicodeString& p) { Vc2OpenMotorFileCommand(p); };
  g_Vc2FrameServices.Files.SaveDriveFile = &Vc2SaveDriveFileCommand;
  g_Vc2FrameServices.Files.SaveMotorFile = &Vc2SaveMotorFileCommand;
  g_Vc2FrameServices.Files.OpenDefaultDriveData = &Vc2OpenDefaultDriveDataCommand;
  g_Vc2FrameServices.Files.OpenDefaultMotorData = &Vc2OpenDefaultMotorDataCommand;
  g_Vc2FrameServices.ModelApplied = &ServiceModelApplied;
  g_Vc2PageServices.ShowFactorTool = &Vc2ShowFactorTool;
  Vc2InstallSendServices();
  Vc2InstallOfflineEditors();
  Vc2InstallAlarmWindow();
  Vc2InstallEepromForms();
  Vc2InstallBlockWindow();
  Vc2InstallPrintCommands();
}
