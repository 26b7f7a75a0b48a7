// Sending the checked lines of a .cdi file to the connected drive: the low
// 16 bits of each valid line's value go into its field of the live image,
// and a write without the store flag is queued for it; the transfer window
// stays open while the writes are pending. The send asks the set-up
// password itself, whatever route opened the window.
#pragma once
#include <cstdint>
#include <vector>

#include "vc2/files/cdi/Vc2CdiFile.h"

// The services the send uses; the defaults are the program's own, tests
// put in recording ones.
struct CdiSendHost {
  bool (*linkReady)();
  bool (*powerOn)();             // EditRightsWord bit 1: the drive reports Power On
  bool (*accessGranted)();       // ServiceModeFlags bit 0
  void (*askPassword)();         // the password dialog for the set-up level
  void (*sendNoSave)(const void* field);
  void (*waitWrites)();          // the transfer window over the queued writes
  void (*reloadPage)();          // the main frame's page reloads its values
};
CdiSendHost& CdiHost();

enum class CdiSendResult { NotReady, NoAccess, PowerOn, Sent };

// The send button's work. Shows "Disable the drive before sending the
// data!" when refused for Power On and "Data sent!" when done.
CdiSendResult CdiSendEntries(const std::vector<CdiEntry>& entries);

// Writes the low 16 bits of `value` into the field of `d` in the live image
// (its first two bytes; a one-byte field gets its low byte); returns the
// field's address, or null when the row has no field in image 0 or the
// live block.
void* CdiStoreValue(const VarDescriptor& d, int32_t value);
