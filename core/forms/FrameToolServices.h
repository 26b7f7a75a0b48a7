// What every line's frame-service record holds alike: the tool windows the
// main frame opens, ticks and frees (the drive terminal, the I2t monitor, the
// oscilloscope) as its member Tools, the print lists, the data sends, the
// repaint of the line's other status bars and the drive-error windows
// (FrameServices); the lines that drive a motor (VC1, VC2) add their drive
// and motor files (member Files), the oscilloscope's model and image read,
// the position-sensor calibration and the block window
// (MotorFrameServices). Each line's record derives from one of them and
// adds what only it has; the units that build the windows fill the entries
// at start-up. The helpers below are the frames' common calls on them.
//
// User-interface thread only.
#pragma once
#include <cstdint>

#include "platform/ui/Vcl.h"

struct PageNode;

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

// The entries every line's frame record holds.
struct FrameServices {
  // Terminal, I2t monitor and oscilloscope windows.
  FrameToolServices Tools;
  // Print list of the live drive (preview 1, print 0).
  void (*PrintDriveParameters)(uint8_t preview) = nullptr;
  // Print list of image 1 in the offline editor (preview 1, print 0),
  // headed with the name of the file the data came from.
  void (*PrintOfflineDriveParameters)(uint8_t preview, const UnicodeString& path) = nullptr;
  // Default data of the drive's size sent to the drive; the live image sent
  // to the drive (the send button), each in the line's send window.
  void (*SendDefaultData)() = nullptr;
  void (*SendDriveData)() = nullptr;
  // The status bars of the line's other windows, repainted whole.
  void (*RepaintOtherStatusBars)() = nullptr;
  // The drive-error windows the control timer shows modally while their
  // alarm bit is set: the current-offset error and the EEPROM checksum
  // error.
  void (*ShowOffsetErrorWindow)() = nullptr;
  void (*ShowChecksumErrorWindow)() = nullptr;
};

// The entries the records of the lines that drive a motor (VC1, VC2) hold
// beside those.
struct MotorFrameServices : FrameServices {
  // Drive and motor files, default data opened in the offline editors.
  DriveMotorFileServices Files;
  // Oscilloscope: the frame's drive model was set (line, DriveModelBits):
  // the signal catalogue of the model becomes current; the drive's whole
  // image was read after a (re)connection: the signal scales follow it.
  void (*OscDriveModel)(uint8_t deviceType, uint8_t modelBits) = nullptr;
  void (*OscDriveDataRead)() = nullptr;
  // Position-sensor calibration.
  void (*PositionSensorTuning)() = nullptr;
  // The block window of the control diagrams: the page of a block (the
  // diagram stored it before), modal, for the view.
  void (*ShowBlockDialog)(const PageNode* page, uint8_t view) = nullptr;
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
