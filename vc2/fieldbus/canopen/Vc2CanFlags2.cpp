/*
 * Hands the shared flag-bit control a description of one bit in the flags byte.
 */
#include "vc2/fieldbus/canopen/Vc2CanFlags2.h"

// The mask keeps the bit inside the byte: 9 would select bit 1.
Vc2CanFlags2Bit::Vc2CanFlags2Bit(TPageFrame* frame, unsigned bit, TComboBox* combo, TCheckBox* check,
                                 TControl* onOff, TPanel* flag, int hexDigits, TControl* caption)
    : PageFlagBit(frame, BitOf(Vc2Fields::kCanOpenSettingFlags2, bit & 7u, hexDigits), combo, check, onOff, flag,
                 caption) {}
