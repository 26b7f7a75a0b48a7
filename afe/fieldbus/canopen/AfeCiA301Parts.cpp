/*
 * Supplies the AFE entries of the shared CiA 301 cells: the alarm naming function, the placeholder
 * text and access to the live block.
 */
#include "afe/fieldbus/canopen/AfeCiA301Parts.h"

#include "afe/model/AfeEmcyCodes.h"
#include "core/DriveAlarmNames.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"

static_assert(kAfeLiveCiA301VendorIdReceived - kAfeLiveCiA301VendorId == kAfeCiA301Received &&
                  kAfeLiveCiA301RevisionReceived - kAfeLiveCiA301Revision == kAfeCiA301Received,
              "one distance for every value");

UnicodeString AfeEmcyAlarmName(uint32_t code) {
  // A negative row means the code names no alarm and gives an empty string; row 0 is a valid name.
  const int16_t row = AfeEmcyCodeIndex(code);
  // The drive's own names: a VC2 machine function's names are not the AFE's.
  return row >= 0 ? UnicodeString(DriveAlarmDefaultName(static_cast<unsigned>(row), UiLang())) : UnicodeString();
}

constinit const CiA301Line kAfeCiA301Line{&AfeEmcyAlarmName, L"-----", &CiA301PdoEntryName};

uint8_t* AfeLiveAt(uint32_t offset) { return kAfePageLine.liveBytes() + offset; }
