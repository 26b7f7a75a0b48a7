// The AFE PWM frequency check and the nominal frequency of its openers.
#include "afe/forms/AfeFormx_freq_pwm_chk.h"

#include <algorithm>
#include <cstring>

#include "afe/model/AfeSizeTable.h"

TAfeForm_freq_pwm_chk* AfeForm_freq_pwm_chk = nullptr;

uint16_t& AfePwmValue() {
  static uint16_t value = 0;
  return value;
}

// The fallback scan starts from row 0, so AfeSizeTable must hold at least one row; it works
// whatever the order of the rows.
uint16_t AfeNominalPwm(uint8_t sizeCode) {
  if (const AfeSizeRow* r = AfeFindSizeRow(sizeCode)) return AfeSizeRowPwm(*r);
  uint16_t lowest = AfeSizeRowPwm(AfeSizeTable[0]);
  for (const AfeSizeRow& r : AfeSizeTable) lowest = std::min(lowest, AfeSizeRowPwm(r));
  return lowest;
}

UnicodeString AfeSizeNameOf(uint8_t sizeCode) {
  const AfeSizeRow* r = AfeFindSizeRow(sizeCode);
  if (!r) return L"-----";
  // The 13th byte stays zero and ends the string, even when a name fills all 12 bytes of its
  // field.
  char name[13] = {};
  std::memcpy(name, r->Name, 12);
  return UnicodeString(name, name + std::strlen(name));
}

TAfeForm_freq_pwm_chk::TAfeForm_freq_pwm_chk(TComponent* AOwner) : TPwmCheckForm(AOwner, L"AfeForm_freq_pwm_chk") {}

TPwmCheckForm::PwmCheckLine TAfeForm_freq_pwm_chk::LineOfShow() {
  return {&AfePwmValue(), AfeNominalPwm(SizeCode), AfeSizeNameOf(SizeCode)};
}

bool AfeCheckPwmFrequency(uint8_t sizeCode, uint16_t dataSetPwm) {
  const uint16_t nominal = AfeNominalPwm(sizeCode);
  // Equality passes without a question: with a nominal of 40, a data set of 40 or 30 is kept,
  // while 50 opens the dialog.
  if (nominal >= dataSetPwm) {
    AfePwmValue() = dataSetPwm;
    return true;
  }
  // Set before the dialog runs, because LineOfShow hands the dialog a pointer to this same value.
  AfePwmValue() = nominal;
  return RunPwmCheckForm(AfeForm_freq_pwm_chk, dataSetPwm,
                         [sizeCode](TAfeForm_freq_pwm_chk& f) { f.SizeCode = sizeCode; });
}
