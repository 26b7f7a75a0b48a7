// What several PROFIdrive pages share: a check box on one bit of a flag
// word with its "On" (red) / "Off" (grey) panel. User-interface thread only.
#pragma once
#include <cstdint>

#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"

// PageBitCheck with its state panel: the panel follows the box on load, on
// a refresh from the drive and on a user's click; a disabled box (no edit
// rights) ignores clicks.
class Vc2OnOffCheck : public PageBitCheck {
 public:
  Vc2OnOffCheck(TPageFrame* frame, TCheckBox* check, TPanel* state, uint32_t offset, unsigned bit,
                TPanel* flag = nullptr);
  TPanel* const State;
  void Load() override;
};
