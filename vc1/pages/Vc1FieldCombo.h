// A combo box on some bits of a one- or two-byte field of a VC1 image (the
// gearbox, torque and main speed pages): the item index is the value of
// the bits under the mask; a value the items do not list is handed to the
// combo as it stands (no item shown), neither clamped nor written back. A
// user's choice replaces only those bits in the image of the frame's view,
// rewrites the word's flag panel ("0013h") and, from the live view only,
// sends the whole field; a choice made while the page fills itself
// (PageReady 0: load, texts, refresh) writes nothing. The refresh takes
// only the masked bits from the read-back copy, under the pattern's gate.
// User-interface thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "vc1/pages/Vc1PagePattern.h"

class Vc1FieldCombo : public Vc2BoundControl {
 public:
  // caption: the panel whose rights follow the combo's (may be null).
  Vc1FieldCombo(TVC2PageFrame* frame, TComboBox* combo, const Vc1ImageField& field, uint16_t mask,
                std::vector<const LangText4*> items, TControl* caption = nullptr, TPanel* flag = nullptr);
  TComboBox* const Combo;
  // The whole field of the frame's view, and the combo's bits of it.
  uint16_t Word() const;
  uint16_t Bits() const;
  uint8_t* Field() const { return field_; }
  // After a user's choice was stored (tab to show, diagram ...).
  std::function<void()> OnUserChange;

  void Load() override;
  void Refresh(const Vc2RefreshGate& gate) override;
  void Texts() override;
  void ApplyRights(uint16_t rights) override;
  void Watched(std::vector<Vc2WatchField>& fields) const override;

 private:
  void Chosen();
  void SetWord(uint16_t word);
  TVC2PageFrame* const frame_;
  uint8_t* const field_;
  const uint8_t size_;
  const uint16_t mask_;
  const unsigned shift_;
  std::vector<const LangText4*> items_;
  TControl* const caption_;
  TPanel* const flag_;
};

// The input modes of a master encoder or a frequency input (gearbox and
// main speed pages): "Canale A - B", "Frequenza direz.", "Impulsi CW/CCW".
extern const LangText4 kVc1EncoderInputItems[3];

// A live value of the VC1 drive objects (Vc1BusObjects) polled into the
// read-back cell at `readBack` (an offset in the same record).
inline Vc2WatchField Vc1BusWatch(const Vc1BusField& f, uint32_t readBack) {
  return Vc2Live(f.offset, static_cast<uint8_t>(f.size), readBack);
}
// A signed 32-bit value as decimal text on a panel (read-only rows).
void Vc1ShowSigned32(const void* value, TControl* panel);
