#include "vc2/fieldbus/canopen/Vc2CanFlags2.h"

namespace {
Vc2FlagBit::Spec SpecOf(unsigned bit, int hexDigits) {
  Vc2FlagBit::Spec s;
  s.offset = Vc2Fields::kCanOpenSettingFlags2.offset;
  s.size = 1;
  s.bit = bit & 7u;
  s.hexDigits = hexDigits;
  return s;
}
}  // namespace

Vc2CanFlags2Bit::Vc2CanFlags2Bit(TVC2PageFrame* frame, unsigned bit, TComboBox* combo, TCheckBox* check,
                                 TControl* onOff, TPanel* flag, int hexDigits, TControl* caption)
    : Vc2FlagBit(frame, SpecOf(bit, hexDigits), combo, check, onOff, flag, caption) {}
