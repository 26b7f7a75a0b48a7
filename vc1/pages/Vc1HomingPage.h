// The homing page of both VC1 buses ("Ricerca Origine" of the CiA 402
// folder and of the Modbus positioner): the homing method, the two search
// speeds, the homing acceleration and, on the CiA 402 page, the measured
// position. One frame; each bus gives its fields, limits and layout in a
// Vc1HomingLine.
//
// The method combo lists the CiA 402 methods from method 0 on (no homing
// against a mechanical stop) through the shared homing combo
// (pages/HomingMethodCombo.h): a method the drive holds that the list does
// not (a negative, reserved or unknown one) shows no selection and stays
// in the image until the user picks an item. User-interface thread only.
#pragma once
#include <cstdint>

#include "pages/HomingMethodCombo.h"
#include "vc1/pages/Vc1PagePattern.h"
#include "vc1/pages/Vc1PositionParts.h"

struct Vc1HomingLine {
  int width, height;  // the page's panel
  int rowWidth;       // the rows inside the group
  // Height of a line of its own for the method's label above its combo (0:
  // the label beside the combo).
  int labelLine;
  Vc1ImageField method;  // signed, 1 or 2 bytes
  Vc1ImageField searchSpeed, secondSpeed, acceleration;
  double minimum, maximum;  // raw limits of the three editors
  int speedWidth;           // memo width of the two speeds (0: from the limits)
  int accelWidth;
  bool measuredPosition;  // the measured position of image 0 below the editors
};

class TVC1HomingFrame : public TVC1PageFrame, public HomingPageControls {
 public:
  TVC1HomingFrame(TComponent* owner, uint8_t view, const Vc1HomingLine& line);
  const Vc1HomingLine& Line;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  Vc1ValueRows values_;
};

// CiA 402: object 6098h (8 bits), the measured position 6064h.
extern const Vc1HomingLine kVc1HomingCia402;
// Modbus positioner: register 0640h (16 bits).
extern const Vc1HomingLine kVc1HomingModbus;
