// What the status-bar painters of every line share (the main frames' and
// the tool windows' cells of the VC2, AFE and VC1 lines): the canvas a
// cell draws on, the cleared inner rectangle with a plain black font, bold
// text, and the lamp square at the cell's right end. Each line's painters
// keep their texts, colours and lamp rules.
//
// User-interface thread only, as the bars (core/forms/Stbar.h).
#pragma once
#include <cstdint>
#include <optional>

#include "core/LampColours.h"
#include "core/LinkRecords.h"
#include "core/Messaggi.h"
#include "core/forms/Stbar.h"
#include "platform/ui/Graphics.h"

// Texts the lines' bars show alike: link and USB states, the DC-bus,
// firmware and hardware labels, the drive-OK and boot-loader states, and
// the run states 0..5 of the VC2 and AFE drives.
namespace stbartext {
inline constexpr LangText4 kUsbOn = {{L"USB-On", L"USB-On", L"USB-On", L"USB-上"}};
inline constexpr LangText4 kUsbOff = {{L"USB-Off", L"USB-Off", L"USB-Off", L"USB-离"}};
inline constexpr LangText4 kUsbEr = {{L"USB-Er", L"USB-Er", L"USB-Er", L"USB-错误"}};
inline constexpr LangText4 kComOk = {{L"COM-Ok", L"COM-Ok", L"COM-Ok", L"COM-好"}};
inline constexpr LangText4 kComEr = {{L"COM-Er", L"COM-Er", L"COM-Er", L"COM-错误"}};
inline constexpr LangText4 kComOff = {{L"COM-Off", L"COM-Off", L"COM-Off", L"COM-离"}};
inline constexpr LangText4 kDcBus = {{L"DC-Bus", L"DC-Bus", L"DC-Bus", L"直流母线"}};
inline constexpr LangText4 kFirmware = {{L"Fir.", L"Fir.", L"Fir.", L"固件"}};
inline constexpr LangText4 kHardware = {{L"HW.", L"HW.", L"HW.", L"硬件"}};
inline constexpr LangText4 kDriveOk = {{L"Drive OK", L"Drive OK", L"Variateur OK", L"驱动 OK"}};
inline constexpr LangText4 kBootLoader = {
    {L"BootLoader Control", L"BootLoader Control", L"BootLoader Control", L"脚本加载器控制"}};
inline constexpr const wchar_t* kRunStates[6] = {L"----", L"Emerg.", L"Stop", L"Power On", L"Operat.", L"Prog"};
}  // namespace stbartext

// A cell being drawn: its canvas and its inner rectangle.
struct StbarCellCanvas {
  TCanvas* cv;
  TRect r;
};

// The canvas of the bar on the image's panel (its bitmap canvas, which a
// test may replace by a recording one); the image's own without a bar.
TCanvas* StbarCanvasOf(TImage* image);
// Starts cell `index`: the inner rectangle (x + 1, y + 1) to
// (x + width - 1, y + height - bottomInset) filled with the button face,
// the font plain black. False, drawing nothing, without an image or cell.
bool StbarBeginCell(TImage* image, StbarCell** cells, uint16_t index, StbarCellCanvas& c, int bottomInset = 2);
void StbarCellBold(StbarCellCanvas& c, bool on);
// The lamp: an 11-pixel square at the right end of the inner rectangle,
// one pixel inside its top and bottom, outlined in pen.
void StbarCellLamp(StbarCellCanvas& c, TColor colour, TColor pen = clBlack);
// A firmware ("Fir.: 1.02.03") or hardware ("HW.: 4") cell of the VC2 and
// AFE bars: the label `indent` pixels in, then the drive's numbers centred
// in bold navy, or without `id` (no drive online) `absent` in grey.
void StbarVersionCell(StbarCellCanvas& c, int indent, bool firmware, const DriveIdentity* id, const wchar_t* absent);
// What a line's DC-bus cell does its own way: how far in its label starts
// (as its bar's other texts), whether the voltage is bold, and the colour of
// the dashes shown without one.
struct StbarDcBusLine {
  int indent;
  bool boldValue;
  TColor absentColour;
};
// The DC-bus cell of every line's main bar: "DC-Bus" at the left, then a
// value area up to a unit area at the right end as wide as "V" plus 4
// pixels. With a voltage (the line's drive online): the voltage
// right-aligned in the value area in blue and "V" centred in the unit area,
// black and regular; without: "-----" right-aligned in the value area. The
// two areas do not overlap: each clears its own background, so an overlap
// would wipe the edge of the last digit.
void StbarDcBusCell(StbarCellCanvas& c, const StbarDcBusLine& line, std::optional<int16_t> volts);
// Two decimal digits of v (mod 100).
UnicodeString StbarTwoDigits(unsigned v);

// The run-state cell of the VC2 and AFE bars, its text in `t`: "Prog" with
// a yellow lamp outside the link's normal mode, else the name of `state`
// (bold but for state 0) with its lamp; a state past 4 shows as 0.
void StbarRunStateCell(StbarCellCanvas& c, const TRect& t, bool normalMode, unsigned state);
