// What the VC1 CiA 301 pages take from the result blocks of the link
// (links/serial/Vc1strdec.cpp fills them): the device name (block 4), the
// software version (block 5) and the three store records of 1010h with
// the drive's progress (block 6). A page keeps its shown copies and takes
// a received value only when it differs, so that it redraws only then.
// The snapshot takes _VC1.ImageLock; the rest works on the caller's
// copies. User-interface thread (and the fuzz target).
#pragma once
#include <cstdint>

#include "core/Vc1Records.h"

// The texts and store records as the last block replies gave them.
struct Vc1CiA301Received {
  char Name[32];     // block 4, all 32 bytes may be characters
  char Version[32];  // block 5
  Vc1StoreRecord Store[3];
};
Vc1CiA301Received Vc1CiA301Snapshot();

// Copies a received 32-byte text into the shown one when they differ as
// texts (up to a zero or all 32 bytes); true when it did.
bool Vc1TakeCiA301Text(char* shown, const char* received);
// Copies the three received store records into the shown ones when any
// differs; true when it did.
bool Vc1TakeStoreRecords(Vc1StoreRecord* shown, const Vc1StoreRecord* received);
