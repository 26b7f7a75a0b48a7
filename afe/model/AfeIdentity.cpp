#include "afe/model/AfeIdentity.h"

#include "core/Brand.h"
#include "core/IdentityRecords.h"

uint8_t AfeDataVersionBlock[3] = {};
IdentityRecord AfeIdentity = MakeIdentityRecord(kAfeFamilyCode, "AFE", FILE_KIND_AFE_DRIVE);

void AfeStampDataVersion() {
  // The AFE line carries the program's data version of the VC2 line.
  AfeDataVersionBlock[0] = kVc2DataVersionMajor;
  AfeDataVersionBlock[1] = kVc2DataVersionMinor;
  AfeDataVersionBlock[2] = kVc2DataVersionRevision;
  AfeIdentity.VersionMajor = kVc2DataVersionMajor;
  AfeIdentity.VersionMinor = kVc2DataVersionMinor;
}
