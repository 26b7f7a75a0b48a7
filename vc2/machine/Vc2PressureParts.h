// What the servo-cylinder and servo-press pages share: the display rule of
// a pressure kept in bar or in tenths of bar, and the measured pressure (a
// live value) that several of them show and poll; and what the machine
// pages share for their flag words (check rows, a bit's click, a fresh
// read-back). User-interface thread.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "vc2/pages/Vc2PagePattern.h"

// Bits of Vc2Fields::kServoCylinderFlags.
enum : unsigned {
  kCylSensorBit = 0,       // 1: current probe (4-20 mA)
  kCylPumpBit = 3,         // 1: 4-quadrant pump
  kCylOverPressureBit = 6,
  kCylUnderPressureBit = 7,
  kCylPrecisionBit = 8,    // 1: pressures in tenths of bar
  kCylRegulatorBit = 9,
};
inline constexpr uint16_t kCylSwitchesMask = 0x0C00;  // bits 10-11: switches at power-on

// Bits of Vc2Fields::kPressureFlags the press alarm page reads.
enum : unsigned {
  kPressOverPressureBit = 2,
  kPressUnderPressureBit = 3,
  kPressPrecisionBit = 4,
};

// A pressure as shown: tenths -> value / 10 with one decimal ("-0.5"),
// else the signed integer ("-5").
UnicodeString Vc2PressureText(int16_t value, bool tenths);

// The measured pressure: its shown slot in the live block and the watch
// field that polls it.
int16_t* Vc2MeasuredPressureShown();
PageWatchField Vc2MeasuredPressureWatch();

// Any live pressure of the press pages (kPressureRefInputRamps,
// kPressureRefSet, kMeasuredPressure): its shown slot.
int16_t* Vc2LivePressureShown(const DictLiveField& f);
// Copies a live pressure's read-back value (under the line's lock) into
// its shown slot: PageLoad starts from the last value read.
void Vc2SeedLivePressure(const TPageFrame& frame, const DictLiveField& f);
// True when the frame's unit polls the live value in a list the dictionary
// resolved to leave it out (no bus key the drive knows, outside the
// image): the page shows kPageNoValue for it.
bool Vc2LiveLeftOut(const TPageFrame& frame, const DictLiveField& f);
// The text of a live pressure on a page: kPageNoValue in view 1 and when
// left out, else by the display rule.
UnicodeString Vc2LivePressureText(const TPageFrame& frame, const DictLiveField& f, bool tenths);
// Brings a shown live pressure in step with the tick's snapshot (as below).
bool Vc2SyncLivePressure(const TPageFrame& frame, const DictLiveField& f, TPanel* panel, bool tenths);

// Brings a shown measured pressure in step with the tick's snapshot: when
// the read-back value differs from the shown one it is copied and the
// panel redrawn (true). View 0 only.
bool Vc2SyncMeasuredPressure(const TPageFrame& frame, TPanel* panel, bool tenths);

// The current-limit refresh both machine pages with a current-limit editor
// run under the follow rule: bit 9 then bit 7 of "Setting flags 2" taken
// alone from the drive (each change rebinds the editor), then the three
// fields the binding may name; the editor shows its value again when one
// of them changed.
void Vc2FollowCurrentLimit(TPageFrame& frame, MemoUpDwx<uint16_t>* editor, const std::function<void()>& rebind);

// Fits the frame and its Panel_frm to the bottom of `last` (a margin of 12).
void Vc2FitFrame(TPageFrame* f, TControl* last);

// A group box of `rows` editor host panels one under the other (below its
// caption) inside `parent` at (left, top); the group's height fits them.
TGroupBox* Vc2FieldGroup(TPageFrame& frame, TWinControl* parent, int left, int top, int width, int rows,
                         std::vector<TFlowPanel*>& hosts);

// A flag check row at (8, 20) of `group`, `width` wide: the check box
// (`boxWidth` wide), its on/off text right of it and the flag word at the
// right end. Returns the row.
TPanel* Vc2FlagCheckRow(TPageFrame& f, TWinControl* group, int width, int boxWidth, TCheckBox*& box,
                        TPanel*& onOff, TPanel*& flag);

// The read-back word at `offset` taken into the image when it differs from
// it (true then).
bool Vc2TakeFreshWord(TPageFrame& f, uint32_t offset);

// The layout the servo-cylinder pages share.
namespace vc2cyl {
inline constexpr int kFrameWidth = 470;
inline constexpr int kGroupLeft = 8;
inline constexpr int kGroupWidth = kFrameWidth - 2 * kGroupLeft - 14;
inline constexpr int kInnerWidth = kGroupWidth - 16;
inline constexpr int kFieldHeight = 30;
}  // namespace vc2cyl

// A servo-cylinder page's switched group inside `parent` at `top`: its
// flag check row (Vc2FlagCheckRow, box 260 wide) over two editor rows.
TGroupBox* Vc2CylinderCheckGroup(TPageFrame& f, TWinControl* parent, int top, TPanel*& row, TCheckBox*& box,
                                 TPanel*& onOff, TPanel*& flag, TFlowPanel*& first, TFlowPanel*& second);
