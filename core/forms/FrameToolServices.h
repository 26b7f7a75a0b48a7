// The tool windows every line's main frame opens, ticks and frees alike:
// the drive terminal, the I2t monitor and the oscilloscope. Each line's
// service record holds one of these as its member Tools, filled at start-up
// by the units that build the windows; the rest of a line's record is its
// own. The helpers below are the frames' common calls on it. The lines with
// drive and motor files (VC1, VC2) hold their file commands alike, as their
// member Files.
//
// User-interface thread only.
#pragma once
#include "platform/ui/Vcl.h"

struct FrameToolServices {
  // Drive terminal window: created with the frame, freed at shut-down;
  // TerminalTick every Timer_com tick (its status cell and received text).
  void (*CreateTerminal)() = nullptr;
  void (*FreeTerminal)() = nullptr;
  void (*ShowTerminal)() = nullptr;
  void (*TerminalTick)() = nullptr;
  // I2t monitor window (created on first use, not modal).
  void (*ShowI2tMonitor)() = nullptr;
  void (*FreeI2tMonitor)() = nullptr;
  // Oscilloscope window.
  void (*ShowOscilloscope)() = nullptr;
  void (*CloseOscilloscope)() = nullptr;
};

// Drive and motor data files of the VC1 and VC2 lines.
struct DriveMotorFileServices {
  // Drive and motor files: "" asks for a file.
  void (*OpenDriveFile)(const UnicodeString& path) = nullptr;
  void (*SaveDriveFile)() = nullptr;
  void (*OpenMotorFile)(const UnicodeString& path) = nullptr;
  void (*SaveMotorFile)() = nullptr;
  // Default drive data into image 1, default motor data into the motor
  // editor's record, each then in its offline editor.
  void (*OpenDefaultDriveData)() = nullptr;
  void (*OpenDefaultMotorData)() = nullptr;
};

namespace frameparts {

// An entry the frame calls where a window that is not built needs nothing
// done (freeing, closing, ticking).
inline void CallIfFilled(void (*fn)()) {
  if (fn) fn();
}

// The tool windows that live as long as the frame go with it.
inline void FreeToolWindows(const FrameToolServices& tools) {
  CallIfFilled(tools.FreeTerminal);
  CallIfFilled(tools.FreeI2tMonitor);
}

}  // namespace frameparts
