/*
 * Holds the encoder input captions and writes signed 32-bit values to panels as decimal text.
 */
#include "vc1/pages/Vc1FieldCombo.h"

#include <cstring>
#include <string>

#include "pages/ParameterTexts.h"

const LangText4 kVc1EncoderInputItems[3] = {
    paramtext::kChannelAB,
    paramtext::kFreqDirection,
    paramtext::kImpulsesCWCCW,
};

void Vc1ShowSigned32(const void* value, TControl* panel) {
  int32_t v = 0;
  // Copying bytes puts no alignment demand on the caller's pointer.
  std::memcpy(&v, value, 4);
  panel->Caption = std::to_wstring(v);
}
