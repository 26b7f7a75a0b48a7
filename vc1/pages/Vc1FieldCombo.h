// A combo box on some bits of a one- or two-byte field of a VC1 image (the
// gearbox, torque and main speed pages): the shared bits combo of every
// line (pages/PageWidgets.h) on a named VC1 field. The item index is
// the value of the bits under the mask; a value the items do not list
// shows no item and stays in the field. User-interface thread only.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "pages/PageWidgets.h"
#include "vc1/pages/Vc1PagePattern.h"

class Vc1FieldCombo : public PageBitsCombo {
 public:
  // caption: the panel whose rights follow the combo's (may be null).
  Vc1FieldCombo(TPageFrame* frame, TComboBox* combo, const Vc1ImageField& field, uint16_t mask,
                std::vector<const LangText4*> items, TControl* caption = nullptr, TPanel* flag = nullptr)
      : PageBitsCombo(frame, combo, field.offset, mask, std::move(items), nullptr, flag, caption,
                      static_cast<uint8_t>(field.size == 1 ? 1 : 2)) {}
  // The field in the image of the frame's view.
  uint8_t* Field() const { return frame_->Field<uint8_t>(Offset()); }
};

// The input modes of a master encoder or a frequency input (gearbox and
// main speed pages): "Canale A - B", "Frequenza direz.", "Impulsi CW/CCW".
extern const LangText4 kVc1EncoderInputItems[3];

// A live value of the VC1 drive objects (Vc1BusObjects) polled into the
// read-back cell at `readBack` (an offset in the same record).
inline PageWatchField Vc1BusWatch(const Vc1BusField& f, uint32_t readBack) {
  return PageLive(f.offset, static_cast<uint8_t>(f.size), readBack);
}
// A signed 32-bit value as decimal text on a panel (read-only rows).
void Vc1ShowSigned32(const void* value, TControl* panel);
