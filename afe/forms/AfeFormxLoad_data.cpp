/*
 * Connects the AFE's images, file format, page tree and send to the shared offline data window.
 * The window works through the callbacks in the record that AfeOfflineDriveLine returns. One of
 * them, AfeSendOfflineData, copies image 0 (the drive's) and image 1 (the edited one) under the
 * lock, asks and checks, has AfeBuildOfflineSendImage merge them, then stages the result and opens
 * the send window. AfeOfflineSendDone is the completion given to that transfer.
 */
#include "afe/forms/AfeFormxLoad_data.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "afe/files/AfeDataFiles.h"
#include "afe/files/AfeFileCommands.h"
#include "afe/files/AfeFormxSend_dat.h"
#include "afe/forms/AfeFormx_freq_pwm_chk.h"
#include "afe/main/AfeFrmMain.h"
#include "afe/main/Afestbarcmx.h"
#include "afe/model/AfeSizeTable.h"
#include "afe/tree/AfePageTree.h"
#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/DriveSizeTable.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "core/forms/SendWindowParts.h"
#include "links/FrameLinkSteps.h"
#include "links/msg/LinkMessage.h"

TOfflineDataForm* AfeForm_load_data = nullptr;

namespace {

constexpr uint32_t kThresholdsAt = 38, kThresholdsBytes = 8;  // 38, 40, 42, 44
constexpr uint32_t kI2tTimeAt = 46, kPwmAt = 54, kVoltageClassAt = 56;
constexpr uint8_t kVoltageClassBits = 0x06;
constexpr uint32_t kEnergyAt = 348, kEnergyBytes = 16;
constexpr uint32_t kBrakingAt = 364, kBrakingBytes = 10;  // 364 .. 372
constexpr uint32_t kCommFlagsAt = 92, kControlSourceAt = 94;
constexpr uint8_t kCanOpenBit = 0x10;
constexpr uint16_t kCanOpenSource = 2;
// AFE status byte 0 bit 3: the drive refuses parameter writes.
constexpr uint8_t kStatusWriteRefused = 0x08;
// Half-open range: byte 28 is the first and 3659 the last, 3632 bytes in all.
constexpr uint32_t kSendStart = 28, kSendEnd = 3660;

const LangText4 kTxtWritesRefused = {{L"il drive non accetta ora la scrittura dei parametri",
                                      L"the drive does not accept parameter writes now",
                                      L"le variateur n'accepte pas l'écriture des paramètres maintenant",
                                      L"驱动器当前不接受参数写入"}};

// The size of the connected drive: the one the frame shows, else image 0's.
uint8_t ConnectedSizeCode(const uint8_t* live) {
  // 0xFF stands for no size shown, and then byte 1 of the image decides. The caller passes its own
  // copy of the image, so no lock is needed here.
  if (AfeFrameMain && AfeFrameMain->MonitorSizeCode != 0xFF) return AfeFrameMain->MonitorSizeCode;
  return live[1];
}

}  // namespace

// ---------------------------------------------------------------- the AFE line

const OfflineDriveLine& AfeOfflineDriveLine() {
  // Built at the first call and shared afterwards, so the reference stays valid for the whole run.
  // The entries are matched by position: a null one holds its place, and a new one must go where
  // OfflineDriveLine declares it.
  static const OfflineDriveLine line = {
      []() -> std::mutex& { return _AFE.ImageLock; },
      [](int index) -> uint8_t* { return _AFE.DriveImage[index]; },
      []() -> UnicodeString& { return _AFE.DriveFilePath; },
      [](int view) -> const PageNode*& { return _AFE.CurrentPageNode[view]; },
      &WriteAfeDriveFile,
      [](const UnicodeString& path, uint8_t* image, TSaveDialog* dialog) {
        return AfeLoadDriveDataFile(path, image, dialog);
      },
      &AfeSetDefaultDataOfDrive,
      nullptr,
      [](TTreeView* tree) {
        // Never equal to the image's: the fill always builds the subtree.
        _VxCm._DrvAfeCm.ControlSource[3] = static_cast<uint16_t>(~DevBusTypeOfSlot(1));
        AfeSetPageTreeView(1, tree);
        AfeFillPageTree(tree, AfeRootPageList(), nullptr, 1);
      },
      [](TTreeView* tree) {
        // View 1 is released only while it still refers to this tree, so a tree set later is not
        // dropped.
        if (AfePageTreeView(1) == tree) AfeSetPageTreeView(1, nullptr);
      },
      [](TTreeView*) { AfeRebuildControlSubtree(1); },
      &AfeStbarLinkCell,
      &AfeStbarStateCell,
      [] {
        std::lock_guard<std::mutex> lk(_AFE.ImageLock);
        return (_AFE._AfeApp.Status.Bytes[0] & kStatusWriteRefused) != 0;
      },
      &kTxtWritesRefused,
      [](uint8_t preview, const UnicodeString& path) {
        // False tells the caller that no print service is installed; true means only that the
        // request was passed on.
        if (!g_AfeFrameServices.PrintOfflineDriveParameters) return false;
        g_AfeFrameServices.PrintOfflineDriveParameters(preview, path);
        return true;
      },
      &AfeSendOfflineData,
      true,
      kDriveImageSize,
      &DrvFirmwareLinked,
      nullptr,
      nullptr,
      nullptr,
  };
  return line;
}

// ---------------------------------------------------------------- the window

const LineDriveWindow kAfeDriveWindow = {L"AfeForm_load_data", L"Panel_Load_dat_AfeSBar", &AfeOfflineDriveLine,
                                         AfeForm_load_data};

// ---------------------------------------------------------------- the send

void AfeBuildOfflineSendImage(const AfeOfflineSendInputs& in, uint8_t* out) {
  const uint8_t* i1 = in.Offline;
  const uint8_t* i0 = in.Live;
  // Starting from a full copy, whatever is not patched below goes out as edited. The output buffer
  // must not overlap image 1, since memcpy does not allow that.
  std::memcpy(out, i1, kDriveImageSize);
  // The CANopen bit follows the control source in what is sent; the user's
  // data keep theirs.
  if (byteorder::Le16(out + kControlSourceAt) == kCanOpenSource)
    out[kCommFlagsAt] |= kCanOpenBit;
  else
    out[kCommFlagsAt] &= static_cast<uint8_t>(~kCanOpenBit);
  byteorder::PutLe16(out + kPwmAt, in.Pwm);
  byteorder::PutLe16(out + kI2tTimeAt, in.I2tTime);
  // Only bits 1..2 come from the drive: offline 0x03 and drive 0x04 give 0x01 | 0x04 = 0x05.
  out[kVoltageClassAt] =
      static_cast<uint8_t>((out[kVoltageClassAt] & ~kVoltageClassBits) | (i0[kVoltageClassAt] & kVoltageClassBits));
  // Compares the two inputs and not the output, which already carries the drive's class and would
  // never differ.
  if (DriveImageVoltageClass(i0) != DriveImageVoltageClass(i1)) {
    // What the voltage-class warning promises: the drive keeps its voltage
    // thresholds and its braking-resistor data.
    std::memcpy(out + kThresholdsAt, i0 + kThresholdsAt, kThresholdsBytes);
    std::memcpy(out + kBrakingAt, i0 + kBrakingAt, kBrakingBytes);
  }
  // Outside the class test: the drive's energy counters are kept for data of the same class too.
  std::memcpy(out + kEnergyAt, i0 + kEnergyAt, kEnergyBytes);
}

void AfeSendOfflineData() {
  if (!LinkFlagTest(0, LF0_FW_COMPATIBLE)) return;
  // Working on copies lets the questions below wait for the user without holding the lock, and
  // every later step sees the same data.
  std::vector<uint8_t> i0(kDriveImageSize), i1(kDriveImageSize);
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    std::memcpy(i0.data(), _AFE.DriveImage[0], kDriveImageSize);
    std::memcpy(i1.data(), _AFE.DriveImage[1], kDriveImageSize);
  }
  if (DriveImageVoltageClass(i0.data()) != DriveImageVoltageClass(i1.data()) &&
      CoreMessageBox(Tx(sendtext::VoltageClassesDiffer), LangText(TXT_ATTENZIONE), kMbOkCancel | kMbIconWarning) !=
          kIdOk)
    return;
  const uint8_t size = ConnectedSizeCode(i0.data());
  // Without an installed check nothing is sent, because the PWM value used below is read after
  // that check.
  if (!g_AfeFrameServices.CheckPwmFrequency) {
    ShowFunctionNotAvailable();
    return;
  }
  if (!g_AfeFrameServices.CheckPwmFrequency(size, byteorder::Le16(i1.data() + kPwmAt))) return;
  AfeOfflineSendInputs in;
  in.Offline = i1.data();
  in.Live = i0.data();
  in.Pwm = AfePwmValue();
  // A size without a row leaves the drive its own I2t time.
  const AfeSizeRow* row = AfeFindSizeRow(size);
  in.I2tTime = row ? AfeSizeRowI2tTime(*row) : byteorder::Le16(i0.data() + kI2tTimeAt);
  std::vector<uint8_t> out(kDriveImageSize);
  AfeBuildOfflineSendImage(in, out.data());
  // The image is staged and the range with its completion prepared before the window that runs the
  // send is shown.
  AfeStageImage(out.data());
  AfePrepareTransferRange(&AfeOfflineSendDone);
  AfeShowSendWindow(Tx(sendtext::LoadFromFile));
}

void AfeOfflineSendDone() {
  if (!AfeFrameMain) return;
  AfeTakeSentImage(kSendStart, kSendEnd, true);
}

// ---------------------------------------------------------------- install

void AfeInstallOfflineEditor() {
  g_AfeFrameServices.ShowOfflineEditor = [](TSaveDialog*) {
    // ShowModal returns when the window is closed, and the explicit delete frees it then, not at
    // program end when its owner Application goes.
    auto* f = new TAfeForm_load_data(Application, kAfeDriveWindow);
    f->ShowModal();
    delete f;
  };
}
