// The AFE identity: the IdentityRecord of the AFE data files (family 8,
// model "AFE", kind 5) and the three-byte data-version block in front of
// it. AfeStampDataVersion writes the program's data version (4.39,
// revision 2) into both once at start-up, before any AFE page or file is
// used; afterwards they are only read. User-interface thread.
#pragma once
#include <cstdint>

#include "core/Brand.h"
#include "core/FileRecords.h"

constexpr uint8_t kAfeFamilyCode = 8;
// The AFE line's own data version (kAfeDataVersionMajor, minor, revision)
// is in core/Brand.h, where the link that sends it reads it too.
extern uint8_t AfeDataVersionBlock[3];  // major, minor, revision
extern IdentityRecord AfeIdentity;

void AfeStampDataVersion();
