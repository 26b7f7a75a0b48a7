/*
 * Feeds the shared PWM check dialog with the VC2 side of the question: the sender's scratch word,
 * the nominal word and the name belonging to the drive's size code.
 */
#include "vc2/files/Vc2FreqPwmChk.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "vc2/files/Vc2SendData.h"
#include "vc2/main/VC2FrmMain.h"

TVC2Form_freq_pwm_chk* VC2Form_freq_pwm_chk = nullptr;

namespace {

UnicodeString SizeName(uint8_t code) {
  const DriveSizeTableDescriptor& t = Vc2DriveSizeTableOfModel(Vc2DriveModel() & 3);
  if (!t.Table || code >= t.Rows) return L"-----";
  char name[13] = {};
  // Twelve bytes go into a zeroed 13-byte buffer, so the loop below finds a terminator even when a
  // name fills all twelve.
  std::memcpy(name, t.Table[code].Name, 12);
  UnicodeString s;
  for (const char* p = name; *p; ++p) s += static_cast<wchar_t>(static_cast<unsigned char>(*p));
  return s;
}

}  // namespace

TVC2Form_freq_pwm_chk::TVC2Form_freq_pwm_chk(TComponent* AOwner) : TPwmCheckForm(AOwner, L"VC2Form_freq_pwm_chk") {}

TPwmCheckForm::PwmCheckLine TVC2Form_freq_pwm_chk::LineOfShow() {
  uint8_t code;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    code = _VC2.DriveImage[0][1];
  }
  return {&Vc2PwmScratch(), Vc2SizeRowWord(code, 12), SizeName(code)};
}

bool Vc2CheckPwmFrequency(uint16_t dataSetPwm) {
  return RunPwmCheckForm(VC2Form_freq_pwm_chk, dataSetPwm, [](TVC2Form_freq_pwm_chk&) {});
}
