// The byte "CanOpen setting flags 2" (201Ah) holds bits of several CiA 402
// pages: bit 0 the software position limits and bit 1 the position-
// dependent torque limit (position settings), bit 2 the rounding mode
// (profile position), bit 3 the positioning on input x, bits 4 and 5 the
// control settings. The drive takes the byte only whole, so a page that
// changes its bit writes all eight.
//
// Vc2CanFlags2Bit is a control on one bit of it (a combo box, item index =
// bit, or a check box with its on/off panel) with a flag panel showing the
// byte in hexadecimal (two or four digits, as the page shows it). A user's
// change takes the byte as the image of the frame's view holds it at that
// moment, never a copy kept from before, so the bits another page or the
// drive changed meanwhile go out as they are. The refresh copies the
// drive's byte whole when it differs.
#pragma once
#include <cstdint>
#include <functional>

#include "vc2/pages/Vc2PagePattern.h"

class Vc2CanFlags2Bit : public Vc2BoundControl {
 public:
  // combo: item index = bit; or check with its on/off panel. caption: the
  // combo's caption panel (rights). hexDigits: 2 or 4.
  Vc2CanFlags2Bit(TVC2PageFrame* frame, unsigned bit, TComboBox* combo, TCheckBox* check, TControl* onOff,
                  TPanel* flag, int hexDigits, TControl* caption = nullptr);
  TComboBox* const Combo;
  TCheckBox* const Check;
  // The byte of the frame's view now.
  uint8_t Byte() const;
  bool On() const { return ((Byte() >> bit_) & 1u) != 0; }
  // Page follow-ups of a user's change (layout).
  std::function<void()> OnUserChange;

  void Load() override;
  void Refresh(const Vc2RefreshGate& gate) override;
  void ApplyRights(uint16_t rights) override;
  void Watched(std::vector<Vc2WatchField>& fields) const override;

  // "08h" or "0008h".
  static UnicodeString HexText(uint8_t value, int digits);

 private:
  void UserSet(bool on);
  // Every control of the frame on the byte shows it again (the page's own
  // change runs no handler).
  void ReloadAll();
  TVC2PageFrame* const frame_;
  const unsigned bit_;
  TControl* const onOff_;
  TPanel* const flag_;
  const int digits_;
  TControl* const caption_;
};
