/*
 * Moves cam data between the editor's working copy, the drive images and the transmit image of a
 * send. Functions that touch those images take ImageLock themselves, and a std::mutex must not be
 * locked twice by one thread, so code holding it cannot call CamImageData or CamPutImageData. A
 * send starts in CamPrepareSend and ends in CamSendConfirmed, while CamTakeDriveData carries the
 * cams the other way, from image 4 into image 0 and the working copy.
 */
#include "cam/CamExchange.h"

#include <cstring>
#include <mutex>

#include "cam/CamData.h"
#include "cam/CamLine.h"
#include "links/msg/LinkMessage.h"

CamLineHooks g_CamLine;

const CamLineRecords* CamRecords() { return g_CamLine.Records ? g_CamLine.Records() : nullptr; }

CamData CamImageData(unsigned image) {
  CamData d{};
  const CamLineRecords* r = CamRecords();
  if (image >= 6 || !r) return d;
  // The copy is made whole under the lock, so the caller can use the returned value after the lock
  // is gone.
  std::lock_guard<std::mutex> lk(r->ImageLock);
  std::memcpy(&d, r->Images[image] + kCamDataStart, sizeof d);
  return d;
}

void CamPutImageData(unsigned image, const CamData& cams) {
  const CamLineRecords* r = CamRecords();
  if (image >= 6 || !r) return;
  std::lock_guard<std::mutex> lk(r->ImageLock);
  std::memcpy(r->Images[image] + kCamDataStart, &cams, sizeof cams);
}

bool CamDataDiffers(const AppCamRecord& cam, const CamData& image) {
  if (std::memcmp(&image, &cam.WorkCamData, sizeof image) != 0) return true;
  if (cam.PointCount == 0) return false;
  const unsigned k = cam.CurrentCam < kCamCount ? cam.CurrentCam : 0;
  if (cam.WorkCamData.PointCounts[k] != cam.PointCount) return true;
  // The edited points against their place in the pool (never beyond it).
  const unsigned start = cam.CurrentCamStart < kCamPoolPoints ? cam.CurrentCamStart : kCamPoolPoints;
  const unsigned n = cam.PointCount <= kCamPoolPoints - start ? cam.PointCount : kCamPoolPoints - start;
  // With a start of 1000 and a count of 30 only 24 points lie in the pool, so n is 24 and the cam
  // counts as different without a compare.
  if (n < cam.PointCount) return true;
  return std::memcmp(cam.WorkCamData.PointPool + start, cam.EditPoints, n * sizeof(uint16_t)) != 0;
}

bool CamBusOwned(uint16_t viewIndex, uint16_t rights, uint8_t busControlState) {
  return viewIndex == 0 && (rights & 0x01) && !(rights & 0x08) && (busControlState & 0x20);
}

bool CamBusOwnedNow() { return CamBusOwned(_VxCm.CurrentViewIndex, _VxCm.EditRightsWord, _VxCm.BusControlState); }

bool CamLinkRunning() {
  return DrvLink().LinkState.load() == kLinkRunning && LinkFlagTest(0, LF0_LINK_UP) && LinkFlagTest(1, LF1_NORMAL_COM);
}

void CamPrepareSend(AppCamRecord& cam, void (*done)()) {
  StoreCamEdits(cam, cam.CurrentCam);
  if (g_CamLine.SetTransferRange) g_CamLine.SetTransferRange(kCamDataStart, kCamDataEnd, 0x01, done);
  const CamLineRecords* r = CamRecords();
  if (!r) return;
  std::lock_guard<std::mutex> lk(r->ImageLock);
  TransferDescriptor& t = r->Transfer;
  std::memset(t.Staging, 0, sizeof t.Staging);
  std::memcpy(t.Staging + kCamDataStart, &cam.WorkCamData, sizeof cam.WorkCamData);
}

void CamSendConfirmed(AppCamRecord& cam) {
  StoreCamEdits(cam, cam.CurrentCam);
  CamPutImageData(0, cam.WorkCamData);
  if (g_CamLine.SetUnsavedData) g_CamLine.SetUnsavedData(false);
  cam.CamModified = 0;
  if (const CamLineRecords* r = CamRecords()) r->Transfer.Done.store(0);
}

CamDriveChange CamTakeDriveData(AppCamRecord& cam) {
  CamData drive{};
  bool differs = false;
  if (const CamLineRecords* r = CamRecords()) {
    // The guard ends with this block, before CamPutImageData locks the same mutex further down.
    std::lock_guard<std::mutex> lk(r->ImageLock);
    std::memcpy(&drive, r->Images[4] + kCamDataStart, sizeof drive);
    differs = std::memcmp(&drive, r->Images[0] + kCamDataStart, sizeof drive) != 0;
  } else {
    return CamDriveChange::None;
  }
  // After a take both tests match, so later calls return None until the drive's cams change again.
  // A refusal leaves the snapshot and image 0 alone, so the next call repeats the comparison.
  if (!differs && std::memcmp(cam.DriveCountsSnapshot, drive.PointCounts, sizeof drive.PointCounts) == 0)
    return CamDriveChange::None;
  // Counts that claim more than the pool would move cams out of it.
  if (!CamDataValid(drive)) return CamDriveChange::Refused;
  CamPutImageData(0, drive);
  std::memcpy(cam.DriveCountsSnapshot, drive.PointCounts, sizeof drive.PointCounts);
  cam.WorkCamData = drive;
  return CamDriveChange::Taken;
}
