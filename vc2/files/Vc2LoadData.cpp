/*
 * Describes the VC2 line to the shared offline data window through two records of callbacks, one
 * for the whole drive image and one for the motor block inside it. The drive record points to the
 * motor record, and both window classes hand the same drive record to their base, differing only
 * in kind and name. The install function stores two lambdas in g_Vc2OfflineEditors, each of which
 * shows its window modally and then deletes it.
 */
#include "vc2/files/Vc2LoadData.h"

#include <mutex>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "links/FrameLinkSteps.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/files/Vc2SendData.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2Commissioning.h"
#include "vc2/main/Vc2stbarcmx.h"
#include "vc2/tree/line/Vc2PageTreeLine.h"

#include "core/texts/ToolWindowTexts.h"

TOfflineDataForm* Vc2OfflineDataWindow = nullptr;

namespace {

const LangText4 kTxtPowerOn = tooltext::kSwitchTheDriveSPowerOff;

// The motor block of image 1 in its own window.
const OfflineMotorBlock kVc2MotorBlock = {
    kVc2MotorBlockOffset,
    kVc2MotorBlockSize,
    []() -> UnicodeString& { return _VC2.MotorFilePath; },
    &WriteVc2MotorFile,
    [](const UnicodeString& path, uint8_t* block, TSaveDialog* dialog) {
      return Vc2LoadMotorDataFile(path, block, dialog);
    },
    [](uint8_t* block) { Vc2SetDefaultMotorData(block, Vc2ConnectedVoltageClass()); },
    [](TTreeView* tree) { Vc2FillPageTreeSimple(tree, Vc2PageTables().MotorRoot, nullptr, 1); },
    [] { return (_VxCm.EditRightsWord & 0x02) != 0; },
    &Vc2SendOfflineMotorData,
    [] { Vc2OpenCommissioning(g_Vc2Commissioning.CurrentLoopWindow, 1); },
};

}  // namespace

// The record is a local static built on the first call, so the returned reference stays valid
// afterwards. Its lambdas capture nothing and look up _VC2 each time they run.
const OfflineDriveLine& Vc2OfflineDriveLine() {
  static const OfflineDriveLine line = {
      []() -> std::mutex& { return _VC2.ImageLock; },
      [](int index) -> uint8_t* { return _VC2.DriveImage[index]; },
      []() -> UnicodeString& { return _VC2.DriveFilePath; },
      [](int view) -> const PageNode*& { return _VC2.CurrentPageNode[view]; },
      &WriteVc2DriveFile,
      [](const UnicodeString& path, uint8_t* image, TSaveDialog* dialog) {
        return Vc2LoadDriveDataFile(path, image, dialog);
      },
      [](uint8_t* image) {
        Vc2SetDefaultDriveData(image, Vc2ConnectedSizeCode(), Vc2ConnectedVoltageClass());
        // Set once the defaults are in the image; the next callback of the record clears the mark
        // again.
        Vc2SetDefaultDataMark(true);
      },
      [] { Vc2SetDefaultDataMark(false); },
      [](TTreeView* tree) {
        // The complement can never equal the slot's present bus type, so a comparison with it
        // finds a difference: type 0x0004 is stored as 0xFFFB.
        _VxCm._DrvAfeCm.ControlSource[3] = static_cast<uint16_t>(~DevBusTypeOfSlot(1));
        Vc2SetPageTreeView(1, tree);
        Vc2FillPageTree(tree, Vc2PageTables().MainRoot, nullptr, 1);
        if (VC2FrameMain) VC2FrameMain->ApplyDriveModel(tree);
      },
      [](TTreeView* tree) {
        // Unregisters the tree only if it is still the one held for view 1, so a tree registered
        // later is not dropped.
        if (Vc2PageTreeOfView(1) == tree) Vc2SetPageTreeView(1, nullptr);
      },
      [](TTreeView* tree) { Vc2RebuildControlSubtree(tree, 1); },
      &PaintComCell,
      &PaintAlarmCell,
      [] {
        // Takes ImageLock itself, and std::mutex is not recursive, so the caller must not already
        // hold the lock that the record's first entry returns.
        std::lock_guard<std::mutex> lk(_VC2.ImageLock);
        return (_VC2.Status.Flags & 0x20) != 0;  // power on
      },
      &kTxtPowerOn,
      [](uint8_t preview, const UnicodeString& path) {
        // While the print hook is unset nothing is called and the result is false; true means only
        // that the hook was called.
        if (!g_Vc2FrameServices.PrintOfflineDriveParameters) return false;
        g_Vc2FrameServices.PrintOfflineDriveParameters(preview, path);
        return true;
      },
      &Vc2SendOfflineDriveData,
      false,
      kDriveImageSize,
      &DrvFirmwareLinked,
      nullptr,
      &Vc2OfflineDataWindow,
      &kVc2MotorBlock,
  };
  return line;
}

TVC2Form_load_data_drive::TVC2Form_load_data_drive(TComponent* AOwner)
    : TOfflineDataForm(AOwner, Kind::Drive, Vc2OfflineDriveLine()) {
  Name = L"VC2Form_load_data_drive";
}

TVC2Form_load_motor::TVC2Form_load_motor(TComponent* AOwner)
    : TOfflineDataForm(AOwner, Kind::Motor, Vc2OfflineDriveLine()) {
  Name = L"VC2Form_load_motor";
}

// ---------------------------------------------------------------- install

void Vc2InstallOfflineEditors() {
  g_Vc2OfflineEditors.ShowDriveEditor = [](TSaveDialog*) {
    // Application owns the form, but the delete after ShowModal frees it at once; without it each
    // opening would leave a form behind until the program ends.
    auto* f = new TVC2Form_load_data_drive(Application);
    f->ShowModal();
    delete f;
  };
  g_Vc2OfflineEditors.ShowMotorEditor = [](TSaveDialog*) {
    auto* f = new TVC2Form_load_motor(Application);
    f->ShowModal();
    delete f;
  };
}
