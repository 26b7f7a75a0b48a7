/*
 * Connects the shared offline drive window to the VC1 data and sends the offline image to the
 * connected drive. The window reaches images, page tree, files and printing through the callback
 * table of Vc1OfflineDriveLine. A send merges image 1 with the live image 0 into view 5, converts
 * a copy in view 6 and stages that for the transfer window, whose completion ends in
 * Vc1OnFileDataSent. The images are shared with the link, so they are accessed under ImageLock,
 * which is released before a dialog opens.
 */
#include "vc1/files/Vc1load_data_drive.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "core/Globvar.h"
#include "core/LinkRecords.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "core/forms/SendWindowParts.h"
#include "vc1/files/Vc1SendData.h"
#include "vc1/files/Vc1load_motor.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/main/Vc1stbarcmx.h"
#include "vc1/model/Vc1DataFiles.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/tree/Vc1PageTree.h"

#include "core/texts/ToolWindowTexts.h"

TOfflineDataForm* VC1Form_load_data_drive = nullptr;

namespace {

constexpr uint32_t kThresholdsAt = 38, kThresholdsBytes = 8;  // u16 at 38, 40, 42, 44
constexpr uint32_t kBrakingAt = 54, kBrakingBytes = 10;       // 54 .. 63
constexpr uint8_t kVoltageClassBits = 0x03;
// The end is exclusive: 2408 - 28 = 2380 bytes, which gives a transfer target of 2 x 2380 + 2 =
// 4762.
constexpr uint16_t kSendStart = 28, kSendEnd = 2408;
// Status flag bit 5: the drive's power is on and it refuses the data.
constexpr uint16_t kStatusPowerOn = 0x20;

const LangText4 kTxtPowerOn = tooltext::kSwitchTheDriveSPowerOff;

uint8_t VoltageClassOf(const uint8_t* image) {
  return static_cast<uint8_t>(image[vc1off::VoltageClass] & kVoltageClassBits);
}

bool Compatible() { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_COMPATIBLE) != 0; }

}  // namespace

// ---------------------------------------------------------------- the VC1 line

void Vc1DefaultsOfConnectedDrive(uint8_t* image) {
  // Both values are copied out so that the lock is no longer held while the defaults are built.
  uint8_t size, voltage;
  {
    // View 4 is the copy of the drive's image as the frame received it.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    size = _VC1.DriveImage[4][vc1off::DriveSize];
    voltage = VoltageClassOf(_VC1.DriveImage[4]);
  }
  Vc1SetDefaultDriveData(image, size, voltage);
}

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// The entries are matched by position and must keep the member order of OfflineDriveLine.
const OfflineDriveLine& Vc1OfflineDriveLine() {
  static const OfflineDriveLine line = {
      []() -> std::mutex& { return _VC1.ImageLock; },
      [](int index) -> uint8_t* { return _VC1.DriveImage[index]; },
      []() -> UnicodeString& { return _VC1.DriveFilePath; },
      [](int view) -> const PageNode*& { return _VC1.CurrentPageNode[view]; },
      &WriteVc1DriveFile,
      [](const UnicodeString& path, uint8_t* image, TSaveDialog* dialog) {
        // The loader works on a copy, so a path it changes does not reach the caller.
        UnicodeString p = path;
        return Vc1LoadDriveDataFile(p, image, dialog);
      },
      &Vc1DefaultsOfConnectedDrive,
      nullptr,
      [](TTreeView* tree) {
        // Never the image's: the fill always builds the control subtree.
        Vc1SetPageTreeView(1, tree);
        Vc1SetSubtreeControlType(1, -1);
        Vc1FillPageTree(tree, Vc1RootPageList(), nullptr, 1);
      },
      [](TTreeView* tree) {
        // Unregisters only the tree that is still registered, so a late call for an old tree
        // leaves a newer one in place.
        if (Vc1PageTreeView(1) == tree) Vc1SetPageTreeView(1, nullptr);
      },
      [](TTreeView*) { Vc1RebuildControlSubtree(1); },
      &DrawVc1WindowLinkCell,
      &DrawVc1WindowAlarmCell,
      [] {
        std::lock_guard<std::mutex> g(_VC1.ImageLock);
        return (_VC1.Status.Flags & kStatusPowerOn) != 0;
      },
      &kTxtPowerOn,
      [](uint8_t preview, const UnicodeString& path) {
        // The service is looked up at each call, so it may be installed after this table is built;
        // false tells the caller that nothing was printed.
        if (!g_Vc1FrameServices.PrintOfflineDriveParameters) return false;
        g_Vc1FrameServices.PrintOfflineDriveParameters(preview, path);
        return true;
      },
      &Vc1SendOfflineDriveData,
      true,
      static_cast<uint32_t>(kVc1ImageSize),
      &Compatible,
      [] {
        uint16_t type;
        {
          std::lock_guard<std::mutex> g(_VC1.ImageLock);
          type = Vc1ControlType(_VC1.DriveImage[1]);
        }
        // True when the subtree was built for another control type than image 1 now holds. The
        // type is 0 to 65535 here, so the -1 set before a fill matches none of them.
        return Vc1SubtreeControlType(1) != static_cast<int32_t>(type);
      },
      nullptr,
      nullptr,
  };
  return line;
}

// ---------------------------------------------------------------- the window

const LineDriveWindow kVc1DriveWindow = {L"VC1Form_load_data_drive", L"Panel_Load_dat_DRVSBar", &Vc1OfflineDriveLine,
                                         VC1Form_load_data_drive};

// ---------------------------------------------------------------- the send

void Vc1BuildOfflineSendImage(const uint8_t* offline, const uint8_t* live, uint8_t* out) {
  // The three buffers hold a whole image each, and out must not overlap the inputs.
  std::memcpy(out, offline, kVc1ImageSize);
  const uint16_t vc = vc1off::VoltageClass;
  // Only the two class bits come from the live image: offline 0x06 and live 0x01 give 0x04 | 0x01
  // = 0x05.
  out[vc] = static_cast<uint8_t>((out[vc] & ~kVoltageClassBits) | VoltageClassOf(live));
  // Compares with offline, not out, whose class bits already equal the live ones. On a difference
  // bytes 38 to 45 and 54 to 63 stay live, while 46 to 53 between them come from the file.
  if (VoltageClassOf(live) != VoltageClassOf(offline)) {
    // What the voltage-class warning promises: the drive keeps its voltage
    // thresholds and its braking-resistor data.
    std::memcpy(out + kThresholdsAt, live + kThresholdsAt, kThresholdsBytes);
    std::memcpy(out + kBrakingAt, live + kBrakingAt, kBrakingBytes);
  }
}

void Vc1SendOfflineDriveData() {
  if (!Compatible()) return;
  // Private copies let the question below wait for the user without holding the lock, and the data
  // sent is the data that was compared even if the images change meanwhile.
  std::vector<uint8_t> i0(kVc1ImageSize), i1(kVc1ImageSize);
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    std::memcpy(i0.data(), _VC1.DriveImage[0], kVc1ImageSize);
    std::memcpy(i1.data(), _VC1.DriveImage[1], kVc1ImageSize);
  }
  // Any answer but OK returns before views 5 and 6 are touched.
  if (VoltageClassOf(i0.data()) != VoltageClassOf(i1.data()) &&
      CoreMessageBox(Tx(sendtext::VoltageClassesDiffer), LangText(TXT_ATTENZIONE), kMbOkCancel | kMbIconWarning) !=
          kIdOk)
    return;
  {
    // View 5: what the drive will hold (host order); view 6 the same in the
    // drive's order, which the transfer reads.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    Vc1BuildOfflineSendImage(i1.data(), i0.data(), _VC1.DriveImage[5]);
    // Copied before the conversion, which works in place: view 5 must stay in host order for the
    // completion.
    std::memcpy(_VC1.DriveImage[6], _VC1.DriveImage[5], kVc1ImageSize);
    PrepareDriveImageForSend(_VC1.DriveImage[6]);
  }
  // Staging comes first because the window takes its range, target count and completion from it.
  Vc1StageBlockTransfer(kSendStart, kSendEnd, &Vc1OnFileDataSent);
  Vc1ShowSendDriveWindow(Tx(sendtext::LoadFromFile));
}

void Vc1OnFileDataSent() {
  // A transfer can outlive its window and complete later, so the main frame is checked here.
  if (!VC1FrameMain) return;
  // The same steps as after default data: live bytes 28..2407 from view 5,
  // the saved copy, the tree and page, the image-receipt steps.
  Vc1OnDefaultsSent();
}

// ---------------------------------------------------------------- install

void Vc1InstallOfflineEditors() {
  // A window is created at each call and deleted once its modal loop ends; left to its owner
  // Application, closed windows would pile up.
  g_Vc1FrameServices.ShowOfflineDriveEditor = [] {
    auto* f = new TVC1Form_load_data_drive(Application, kVc1DriveWindow);
    f->ShowModal();
    delete f;
  };
  g_Vc1FrameServices.ShowMotorEditor = [] {
    auto* f = new TVC1Form_load_motor(Application);
    f->ShowModal();
    delete f;
  };
}
