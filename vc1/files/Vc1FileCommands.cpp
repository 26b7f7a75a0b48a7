/*
 * Carries out the drive and motor file commands of the VC1 line. Drive data opened from a file or
 * from the defaults goes into image 1 and on to the offline editor, motor data goes into the motor
 * edit record and its editor, and both save commands write from image 0, the live drive. Images
 * are copied under ImageLock, so dialogs and file work run without holding it.
 * Vc1InstallFileServices puts the commands in the service table through which the frames reach
 * them.
 */
#include "vc1/files/Vc1FileCommands.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "core/Factor.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "core/forms/DataFileDialogs.h"
#include "core/forms/DataFileLoad.h"
#include "flash/Vc1FlashLink.h"
#include "platform/sys/Files.h"
#include "platform/ui/Vcl.h"
#include "vc1/files/Vc1SendData.h"
#include "vc1/files/Vc1formdattxrx.h"
#include "vc1/files/Vc1load_data_drive.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/model/Vc1DataFiles.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/print/Vc1PrintList.h"
#include "vc1/pages/Vc1PageFrameHooks.h"

namespace {

// Returns a private copy, so the caller works on one consistent state of the image even if the
// link changes it meanwhile. The view must be a valid index of DriveImage; it is not checked.
std::vector<uint8_t> ImageCopy(int view) {
  std::vector<uint8_t> img(kVc1ImageSize);
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  std::memcpy(img.data(), _VC1.DriveImage[view], kVc1ImageSize);
  return img;
}

// A service that has not been installed is a null pointer, and the user is then told that the
// function is not available.
void CallOrSay(void (*fn)()) {
  if (fn)
    fn();
  else
    ShowFunctionNotAvailable();
}

// The offline drive editor on image 1, then the live view again.
void RunOfflineEditor() {
  // The page node of view 1 is cleared before and after the editor, so neither the editor nor the
  // next opening starts from an old page. The view index must be back at 0 before the reload, or
  // the current page would be reloaded for the offline image.
  _VC1.CurrentPageNode[1] = nullptr;
  _VxCm.CurrentViewIndex = 1;
  CallOrSay(g_Vc1FrameServices.ShowOfflineDriveEditor);
  _VxCm.CurrentViewIndex = 0;
  _VC1.CurrentPageNode[1] = nullptr;
  Vc1ReloadCurrentPage();
}

void RunMotorEditor() {
  CallOrSay(g_Vc1FrameServices.ShowMotorEditor);
  Vc1ReloadCurrentPage();
}

// What the factor files take from the VC1 line: its drive's identity and
// the pole pitch at 124 of its images.
const FactorLine kFactorLine{&_VC1.CurrentIdentity,
                             [](unsigned view) -> const uint8_t* { return _VC1.DriveImage[view]; }, 124};

}  // namespace

void Vc1OpenDriveFileCommand(const UnicodeString& given) {
  // An empty name means ask the user; if the answer is empty too, or the path does not exist, the
  // command ends with image 1 unchanged.
  UnicodeString path = given.empty() ? AskDataFileToOpen(kDriveDataFile) : given;
  if (path.empty() || !PathExists(path)) return;
  TSaveDialog save(nullptr);
  SetupDataFileSave(save, kDriveDataFile);
  // The loader works on a copy of image 1, and the shared image is replaced only once it succeeds.
  // A failed load leaves the earlier offline data as it was.
  std::vector<uint8_t> img = ImageCopy(1);
  if (!Vc1LoadDriveDataFile(path, img.data(), &save)) return;
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    std::memcpy(_VC1.DriveImage[1], img.data(), kVc1ImageSize);
  }
  RunOfflineEditor();
}

void Vc1SaveDriveFileCommand() {
  const UnicodeString& folder = _VxCm.InverterFolder;
  // Changing to the folder doubles as the test that it exists; when that fails, the folder is
  // created with its parents.
  if (!folder.empty() && !SetCurrentDir(folder)) ForceDirectories(folder);
  TSaveDialog d(nullptr);
  SetupDataFileSave(d, kDriveDataFile);
  d.InitialDir = folder;
  if (!d.Execute()) return;
  // Copied after the dialog closes, so the file gets the values of the moment the user confirmed,
  // not of when the dialog opened.
  const std::vector<uint8_t> img = ImageCopy(0);
  ShowDataFileSaved(WriteVc1DriveFile(d.FileName, img.data()));
}

void Vc1OpenDefaultDriveDataCommand() {
  std::vector<uint8_t> img(kVc1ImageSize);
  Vc1DefaultsOfConnectedDrive(img.data());
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    std::memcpy(_VC1.DriveImage[1], img.data(), kVc1ImageSize);
  }
  // The defaults come from no file, so the path of a drive file opened earlier must not stay
  // attached to them.
  _VC1.DriveFilePath.clear();
  RunOfflineEditor();
}

void Vc1OpenMotorFileCommand(const UnicodeString& given) {
  UnicodeString path = given.empty() ? AskDataFileToOpen(kMotorDataFile) : given;
  if (path.empty() || !PathExists(path)) return;
  TSaveDialog save(nullptr);
  SetupDataFileSave(save, kMotorDataFile);
  Vc1MotorRecord record = Vc1MotorEditRecord;
  if (!Vc1LoadMotorDataFile(path, record, &save)) return;
  Vc1MotorEditRecord = record;
  // The edit record and its saved copy start out equal, so a difference between them can only come
  // from later changes.
  Vc1MotorEditSaved = record;
  RunMotorEditor();
}

void Vc1SaveMotorFileCommand() {
  TSaveDialog d(nullptr);
  SetupDataFileSave(d, kMotorDataFile);
  d.InitialDir = _VxCm.MotorFolder;
  if (!d.Execute()) return;
  const std::vector<uint8_t> img = ImageCopy(0);
  Vc1MotorRecord record;
  // The record is cut out of the live image, not taken from Vc1MotorEditRecord, so changes pending
  // in the motor editor are not in the file.
  std::memcpy(&record, img.data() + vc1off::MotorRecord, sizeof record);
  ShowDataFileSaved(WriteVc1MotorFile(d.FileName, record));
}

void Vc1OpenDefaultMotorDataCommand() {
  Vc1SetDefaultMotorData(Vc1MotorEditRecord);
  Vc1MotorEditSaved = Vc1MotorEditRecord;
  _VC1.MotorFilePath.clear();
  RunMotorEditor();
}

// Must run before the file commands are used through the table. The two editor services called
// above are not set here, which is why CallOrSay checks them.
void Vc1InstallFileServices() {
  FactorLines().Install(kDeviceVc1, kFactorLine);
  Vc1FrameServices& s = g_Vc1FrameServices;
  s.Files.OpenDriveFile = [](const UnicodeString& p) { Vc1OpenDriveFileCommand(p); };
  s.Files.SaveDriveFile = &Vc1SaveDriveFileCommand;
  s.Files.OpenDefaultDriveData = &Vc1OpenDefaultDriveDataCommand;
  s.Files.OpenMotorFile = [](const UnicodeString& p) { Vc1OpenMotorFileCommand(p); };
  s.Files.SaveMotorFile = &Vc1SaveMotorFileCommand;
  s.Files.OpenDefaultMotorData = &Vc1OpenDefaultMotorDataCommand;
  s.SendDefaultData = &Vc1SendDefaultDataWindow;
  s.SendDriveData = &Vc1SendDriveDataWindow;
  s.SaveAllData = &Vc1ShowSaveAllData;
  s.ShowCommunicationCheck = [] { Vc1ShowCommCheck(static_cast<int32_t>(kVc1CheckMaxMs), Vc1CommCheckCaption()); };
  Vc1InstallPrintCommands();
  g_Vc1PageWaitSendQueue = &Vc1WaitSendQueue;
}
