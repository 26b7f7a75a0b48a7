// What the regulator-tuning window takes from the product line it tunes:
// the live image and where the seven gains stand in it, the status-bar
// cells of its window, the link's normal-communication test, the line's
// three regulator pages, the drive's PID compatibility bit and the wait
// after the generator's off request on close. The window knows no line's
// units; it reads the record the current line's OscLine names
// (scope/core/OscLine.h: the VC1 record, the VC2 record on both VC2
// device types; the AFE line has none, the window is never opened there).
//
// Each line defines its record in its own start-up unit and names it in
// its OscLine (Vc1InstallScopeServices in vc1/scope,
// Vc2InstallScopeServices in vc2/scope); every entry is filled, and a
// line that lacks a feature fills the entry with what the window shows
// for it (the VC1 line has no compatibility bit: the panel stays hidden).
// A record left empty makes the window say it is not available instead of
// opening. User-interface thread only.
#pragma once
#include <cstdint>

#include "core/PageNode.h"

struct StbarCell;

struct OscTuningLine {
  // The image of the connected drive (view 0); the gain editors edit it in
  // place.
  uint8_t* (*LiveImage)() = nullptr;
  // The places of the seven gains in that image, in the window's gain order
  // (current Kp, Ki, Kd, speed Kp, Ki, Kd, position Kp).
  const uint16_t* GainPlaces = nullptr;
  // The window's status bar: the line's cells, null-terminated.
  StbarCell** StatusCells = nullptr;
  // True while the link runs its normal exchange with a ready drive.
  bool (*NormalCommunication)() = nullptr;
  // The PageLoad of the line's current, speed and position regulator pages:
  // the page shown reloads after a gain write when it is one of them.
  const PageLoadFn* RegulatorPages = nullptr;
  // The drive's PID compatibility bit: the caption to show (0 Kelvo,
  // 1 Brasky) with the bit's state in *on, or -1 when the drive has none.
  int (*ReadCompatibility)(bool* on) = nullptr;
  // The user's choice into the live image, sent to the drive; false when
  // the drive has no such bit.
  bool (*WriteCompatibility)(bool on) = nullptr;
  // After the generator's off request when the window closes: returns once
  // the request has reached the drive (bounded), where the line waits.
  void (*WaitGeneratorOff)() = nullptr;
};
