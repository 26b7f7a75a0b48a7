// What the two pages of the PROFIdrive sensor interface share (position
// feedback interface state page and sensor control page): the eight
// values of the two position sensors (Gx_STW, Gx_ZSW, Gx_XIST1, Gx_XIST2
// for sensor 1 and sensor 2), each shown in hexadecimal and in decimal on
// the tab of its sensor, and the bit names of the sensor control and
// status words. A word shows as "1A2Bh" and unsigned, a position as
// "FFFFFFFEh" and signed. User-interface thread only.
#pragma once
#include <cstdint>

#include "core/forms/Graph_draw.h"
#include "vc2/pages/Vc2PagePattern.h"

// The eight values in the pages' list order: sensor 1 STW, ZSW, XIST1,
// XIST2, then sensor 2 the same. Words at 0, 1, 4, 5.
constexpr int kPrfSensorValues = 8;
inline bool PrfSensorValueIsWord(int i) { return (i & 3) < 2; }
#define VC2_PRF_SENSOR_VALUE_FIELDS                                                                           \
  PageLive(Vc2Fields::kG1STWSensor1ControlWord), PageLive(Vc2Fields::kG1ZSWSensor1StatusWord),                  \
      PageLive(Vc2Fields::kG1XIST1Sensor1PosActualValue1), PageLive(Vc2Fields::kG1XIST2Sensor1PosActualValue2), \
      PageLive(Vc2Fields::kG2STWSensor2ControlWord), PageLive(Vc2Fields::kG2ZSWSensor2StatusWord),              \
      PageLive(Vc2Fields::kG2XIST1Sensor2PosActualValue1), PageLive(Vc2Fields::kG2XIST2Sensor2PosActualValue2)

// Bit names of the sensor control word (Gx_STW) and status word (Gx_ZSW);
// bits 8..10 of the control word and bit 10 of the status word are not in
// use. Both sensors use the same two tables.
extern const BitNameRecord kPrfSensorControlBits[16];
extern const BitNameRecord kPrfSensorStatusBits[16];

// "Sensore Posizione 1" / "Position Sensor 1" (sensor 0 or 1).
UnicodeString Vc2PrfSensorTabCaption(int sensor);

// The value rows of the eight values: caption at the left, hexadecimal
// and decimal panel at the right; rows 0..3 on the first tab, 4..7 on the
// second.
class Vc2PrfSensorRows {
 public:
  Vc2PrfSensorRows(TPageFrame* frame, TWinControl* sensor1, TWinControl* sensor2);
  TPanel* Caption[kPrfSensorValues];
  TPanel* Hex[kPrfSensorValues];
  TPanel* Dec[kPrfSensorValues];
  // Captions from the dictionary's names ("[G1_STW]Sensor 1 control word").
  void Texts();
  // Value i of the list from its shown copy; "-----" for a value the list
  // leaves out (never read).
  void Show(PageWatchList& list, int i);
  void ShowAll(PageWatchList& list);
  void Hyphens();
  // Each value whose read-back value (the frame's snapshot) differs from
  // its shown copy is copied and shown, in list order; bit i of the result
  // says value i changed.
  unsigned Refresh(PageWatchList& list);
  // The shown word of value i (0 for a position).
  static uint16_t Word(PageWatchList& list, int i);

 private:
  void ShowNoValue(int i);
  TPageFrame* frame_;
};
