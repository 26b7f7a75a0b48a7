// What each row of the main frame's input and output pictures shows: the
// function name and its colour, the lamp colours or the analog value, from
// the live image, the drive status and the control source. The frame draws
// the rows (TVC2FrameMain::DrawInOutImages); everything decided here is a
// function of the snapshot it is given, so it is tested without windows.
// The row description every line's pictures share is IoRowView
// (core/drive/IoImageRows.h).
//
// Bounds: function codes and settings at or above their table's size give
// "-----" (or " ----") in grey and no lamp colour of their own; the input
// row number is checked against the model's rows.
#pragma once
#include <cstdint>

#include "core/drive/IoImageRows.h"
#include "platform/sys/Str.h"

// Everything a row shows, copied from the live records under their lock.
struct IoImageSnapshot {
  const uint8_t* Image = nullptr;  // a copy of the live DriveImage (8184 bytes)
  unsigned Model = 0;              // DriveModelBits as 0..3
  unsigned OperatingClass = 0;     // of the live image
  uint16_t ControlSource = 0;      // ViewControlSource of the live drive
  int8_t Mode = 0;                 // status byte 3
  uint8_t Outputs = 0;             // status byte 2
  bool FixedAssignment = false;    // status byte 0 bit 4
  uint16_t InputState = 0;         // status u16 at 26
  uint16_t InputMark = 0;          // status u16 at 28
  int16_t Analog[3] = {};          // status i16 at 30, 32, 34
  bool Data = true;                // false: no drive (neutral style)
  unsigned Lang = 0;
};

// Input and output row counts of a model (8/11 and 2, 3, 7, 7).
unsigned Vc2InputImageRows(unsigned model);
unsigned Vc2OutputImageRows(unsigned model);

// Row n of the input picture (n below the model's input rows).
IoRowView Vc2InputRowView(const IoImageSnapshot& s, unsigned n);
// Row n of the output picture.
IoRowView Vc2OutputRowView(const IoImageSnapshot& s, unsigned n);

// Whether input n is drawn as a digital input (a lamp) for the control
// source, rather than as an analog row.
bool Vc2InputRowIsDigital(const IoImageSnapshot& s, unsigned n);
// Whether analog input k (0..2) is shown as a value (not used as a digital
// input on an I/O or Modbus source); only those are compared for a redraw.
bool Vc2AnalogValueShown(const uint8_t* image, unsigned model, unsigned k);
