// What one row of a main frame's input or output picture shows, as the
// lines' window-free rules describe it and the shared painter
// (core/forms/IoImagePaint.h) draws it: the row geometry of a picture, the
// kind of a row, its name and colours, the lamp colours or the analog
// value. Plain records; any thread.
#pragma once
#include <cstdint>

#include "platform/sys/Str.h"

// Row geometry of one picture (set when the frame sizes it).
struct IoImageLayout {
  uint16_t RowHeight;   // height of the sample label + 1
  uint16_t ImageWidth;
  uint16_t LabelWidth;  // width of the sample label + 6
};

enum class IoRowKind : uint8_t {
  Lamp,            // name and a lamp (inputs: two circles, outputs: one)
  Analog,          // name and the value box
  OutputTerminal,  // the model-1 terminal that serves as output 2: "--" in the lamp square
  Keep,            // leave the row as last drawn
};

struct IoRowView {
  IoRowKind Kind = IoRowKind::Lamp;
  UnicodeString Name;
  uint32_t NameColour = 0;     // TColor
  uint32_t OuterColour = 0;    // input lamps: outer ring
  uint32_t InnerColour = 0;    // inner circle; for outputs the single lamp
  UnicodeString Value;         // analog rows: the value box text
};

// clBtnFace as a TColor (the "off" lamp).
constexpr uint32_t kIoBtnFace = 0xFF00000F;
