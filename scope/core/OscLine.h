// What the oscilloscope needs of a product line, one record per line: its
// time-base rows and signal catalogues, how its drive is started and
// stopped, where its identity, image and settings block are, its reply
// size, its tuning record and which tool windows it has. Each line's
// start-up unit defines its record and installs it in OscLines for its
// device types (vc1/scope/Vc1ScopeServices, vc2/scope/Vc2ScopeServices,
// afe/files/AfeFileCommands); the oscilloscope's units read the record in
// use (OscCurrentLine), or that of a stored configuration's line
// (OscLineOf), and never ask which line is current, so a new line's
// differences go into its record, not into branches of the windows.
#pragma once
#include <cstdint>
#include <mutex>

#include "core/LineRecordTable.h"

struct IdentityRecord;
struct OscTuningLine;

struct OscLine {
  uint8_t LineCode;         // the line's code in the settings, the argument of the per-line signal tables
  uint8_t TimeBaseLine;     // the rows of OscTimeBaseTable: 0 the VC1 rows (1 ms), 1 the 100 us rows
  bool TimeBaseByIndex;     // the drive's time-base word is the row index, not the row's multiplier
  void (*Start)();          // the start request
  void (*Stop)();           // the stop request
  bool StopsOnTimeBase;     // a new time base stops the capture (else the drive takes it at its next start)
  uint8_t ConfigSlot;       // the line's slot in Settings.OscLineConfig
  bool PresetKeepsSlot;     // the waveform preset's defaults are kept in the slot as the configuration to restore
  int32_t ReplyMax;         // the reply length that fills the buffer gauge
  const OscTuningLine* Tuning;  // what the tuning window takes from the line, the line's own record
                                // (nullptr: no tuning window and no positioning test)
  void (*Positioning)();        // opens the line's positioning test (nullptr: none)
  void (*Terminal)();           // shows the line's terminal (nullptr: none)
  const IdentityRecord* const* Identity;     // the drive's identity: the model code of captures and prints
  const IdentityRecord* const* ScfIdentity;  // the identity whose model code .scf files carry and are checked against
  std::mutex* ScaleImageLock;                // the image the signal scales read (motor type, pitch) and its lock
  const uint8_t* ScaleImage;
  uint8_t ModelCatalogues[4];  // the signal catalogue (1..4) of each drive model (settings model bits 3..4)
  // The newest model-tag capture the viewer opens: that layout is the VC1
  // program's, so every line gives the VC1 data version's major here (the
  // file, not the line in use, sets the limit).
  uint8_t ModelTagVersionMax;
};

// The lines' records, one per device type, filled at start-up.
LineRecordTable<OscLine>& OscLines();
// The record of the line in use; for a device type no line installed, a
// record that sends nothing, has no tool windows and no identity, and
// whose checks let every catalogue, time base and capture version through.
const OscLine& OscCurrentLine();
// The record of a device type, or that same record without a line.
const OscLine& OscLineOf(uint8_t deviceType);
