#include "afe/model/AfeIdentity.h"

#include "core/Brand.h"
#include "core/IdentityRecords.h"

uint8_t AfeDataVersionBlock[3] = {};
IdentityRecord AfeIdentity = MakeIdentityRecord(kAfeFamilyCode, "AFE", FILE_KIND_AFE_DRIVE);

void AfeStampDataVersion() {
  // The AFE line carries the program's data version of the VC2 line.
  AfeDataVersionBlock[0] = kAfeDataVersionMajor;
  AfeDataVersionBlock[1] = kAfeDataVersionMinor;
  AfeDataVersionBlock[2] = kAfeDataVersionRevision;
  AfeIdentity.VersionMajor = kAfeDataVersionMajor;
  AfeIdentity.VersionMinor = kAfeDataVersionMinor;
}
