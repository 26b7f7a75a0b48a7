// The rows of the main frame's terminal pictures over drive image bytes:
// function codes, settings, flags and touch-probe words come from the
// drive. Input byte 0: bits 0..1 the model, bits 2..4 the control source
// (0..7), bits 5..6 the language, bit 7 no drive (neutral style); byte 1
// the mode of operation; byte 2 the output byte; bytes 3..6 the input state
// and mark words; bytes 7..12 the three analog values; byte 13 bits 0..4
// the operating class, bit 5 the fixed assignment. The rest patches the
// image: (u16 offset, u16 value) pairs, little-endian.
//
// Checks: every row of the model is drawn (or kept, only on Profibus in a
// mode without a table), with a name; an analog row has a value; power
// inputs found are real inputs of the model.
#include <cstdlib>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "fuzz/support/FuzzSupport.h"
#include "vc2/main/logic/Vc2BusControl.h"
#include "vc2/main/logic/Vc2IoImage.h"
#include "vc2/main/logic/Vc2IoNames.h"
#include "vc2/main/logic/Vc2Logic.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHome();
  GlobvarInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 14) return 0;
  static uint8_t image[kDriveImageSize];
  FuzzPatchedImage(image, sizeof image, data, size, 14);
  IoImageSnapshot s;
  s.Image = image;
  s.Model = data[0] & 3;
  s.ControlSource = (data[0] >> 2) & 7;
  s.Lang = (data[0] >> 5) & 3;
  s.Data = !(data[0] & 0x80);
  s.Mode = static_cast<int8_t>(data[1]);
  s.Outputs = data[2];
  s.InputState = static_cast<uint16_t>(data[3] | data[4] << 8);
  s.InputMark = static_cast<uint16_t>(data[5] | data[6] << 8);
  for (int k = 0; k < 3; ++k) s.Analog[k] = static_cast<int16_t>(data[7 + 2 * k] | data[8 + 2 * k] << 8);
  s.OperatingClass = data[13] & 0x1F;
  s.FixedAssignment = (data[13] & 0x20) != 0;
  Settings.UiLanguage = static_cast<uint8_t>(s.Lang);

  const unsigned inputs = Vc2InputImageRows(s.Model);
  const bool profibusKeeps =
      s.Data && !s.FixedAssignment && s.ControlSource == kBusProfibus && !Vc2ProfibusInputNames(s.Mode);
  for (unsigned n = 0; n < inputs; ++n) {
    const IoRowView v = Vc2InputRowView(s, n);
    if (v.Kind == IoRowKind::Keep) {
      if (!profibusKeeps) std::abort();
      continue;
    }
    if (v.Name.empty()) std::abort();
    if (v.Kind == IoRowKind::Analog && v.Value.empty()) std::abort();
  }
  if (Vc2InputRowView(s, inputs).Kind != IoRowKind::Keep) std::abort();
  for (unsigned n = 0; n < Vc2OutputImageRows(s.Model) + 1; ++n) {
    const IoRowView v = Vc2OutputRowView(s, n);
    if (v.Kind != IoRowKind::Lamp || v.Name.empty()) std::abort();
  }
  uint8_t input = 0;
  for (uint16_t code : {1, 2, 3, 4, 5, 6, 32})
    if (Vc2FindBusInputOfFunction(image, s.Model, code, input) && input >= inputs) std::abort();
  return 0;
}
