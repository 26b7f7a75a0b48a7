// Identity records and the writers of the VC2 drive and motor files.
#include "vc2/files/Vc2DataFiles.h"

#include <cstring>

#include "core/Brand.h"
#include "core/IdentityRecords.h"
#include "core/Settings.h"
#include "platform/sys/WholeFile.h"
#include "vc2/main/VC2FrmMain.h"

// Code below picks records by position, not by their number, so the order must stay: model 0 uses
// index 1, which holds number 4.
IdentityRecord Vc2IdentityTable[kVc2IdentityCount] = {
    MakeIdentityRecord(1, "KVN"), MakeIdentityRecord(4, "KELVO EVO"), MakeIdentityRecord(6, "BRASKY EVO"),
    MakeIdentityRecord(7, "ZEB"), MakeIdentityRecord(9, "YOL"),
};
// These two stand outside the table, so Vc2StampDataVersion leaves their versions alone.
const IdentityRecord Vc2OldKelvoIdentity = MakeIdentityRecord(2, "KELVO");
const IdentityRecord Vc2OldBraskyIdentity = MakeIdentityRecord(3, "BRASKY");

void Vc2StampDataVersion() {
  for (IdentityRecord& r : Vc2IdentityTable) {
    r.VersionMajor = kVc2DataVersionMajor;
    r.VersionMinor = kVc2DataVersionMinor;
  }
  // An identity chosen earlier is kept; index 2 is also the fallback of Vc2CurrentIdentity.
  if (!_VC2.CurrentIdentity) _VC2.CurrentIdentity = &Vc2IdentityTable[2];
}

const IdentityRecord* Vc2IdentityOfModel(unsigned model) {
  switch (model) {
    case 0: return &Vc2IdentityTable[1];
    case 1: return &Vc2IdentityTable[2];
    default: return &Vc2IdentityTable[3];
  }
}

void Vc2SetModelIdentity(unsigned model) { _VC2.CurrentIdentity = Vc2IdentityOfModel(model); }

const IdentityRecord& Vc2CurrentIdentity() {
  return _VC2.CurrentIdentity ? *_VC2.CurrentIdentity : Vc2IdentityTable[2];
}

// Byte 0 is the checksum, the identity starts at byte 1, byte 19 holds the file kind and the image
// follows the header. Clearing first gives unused header bytes a fixed value.
void BuildVc2DriveFile(uint8_t out[kVc2DriveFileBytes], const uint8_t* image) {
  std::memset(out, 0, kVc2DriveFileBytes);
  std::memcpy(out + 1, &Vc2CurrentIdentity(), sizeof(IdentityRecord));
  out[19] = FILE_KIND_VC2_DRIVE;
  std::memcpy(out + kVc2HeaderSize, image, kDriveImageSize);
  // Image bytes 5..20 belong to the drive, never to a file.
  std::memset(out + 33, 0, 16);
  // Computed last because it covers every byte after the first, including the range just cleared.
  out[0] = XorBytes(out + 1, kVc2DriveFileBytes - 1);
}

void BuildVc2MotorFile(uint8_t out[kVc2MotorFileBytes], const uint8_t* block) {
  std::memset(out, 0, kVc2MotorFileBytes);
  std::memcpy(out + 1, &Vc2CurrentIdentity(), sizeof(IdentityRecord));
  out[19] = FILE_KIND_VC2_MOTOR;
  std::memcpy(out + kVc2HeaderSize, block, kVc2MotorBlockSize);
  out[0] = XorBytes(out + 1, kVc2MotorFileBytes - 1);
}

bool WriteVc2DriveFile(const UnicodeString& path, const uint8_t* image) {
  // One shared buffer, overwritten by each call, so calls must not overlap. The image must not lie
  // inside it, since building clears the buffer before copying.
  uint8_t* buf = _VC2.DriveFileBuffer;
  static_assert(sizeof(_VC2.DriveFileBuffer) >= kVc2DriveFileBytes);
  BuildVc2DriveFile(buf, image);
  return WriteWholeFile(path, buf, kVc2DriveFileBytes);
}

bool WriteVc2MotorFile(const UnicodeString& path, const uint8_t* block) {
  // Shared in the same way as the drive buffer, but separate from it.
  uint8_t* buf = _VC2.MotorFileBuffer;
  static_assert(sizeof(_VC2.MotorFileBuffer) >= kVc2MotorFileBytes);
  BuildVc2MotorFile(buf, block);
  return WriteWholeFile(path, buf, kVc2MotorFileBytes);
}
