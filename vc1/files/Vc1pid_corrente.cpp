/*
 * Binds the shared gain window to three 16-bit fields of the motor edit record and runs it as a
 * modal dialog that lives for one call.
 */
#include "vc1/files/Vc1pid_corrente.h"

#include "vc1/files/Vc1SendData.h"

TVC1Form_PID_corrente* VC1Form_PID_corrente = nullptr;

namespace {
constexpr uint32_t kGainAt[3] = {36, 38, 40};  // record bytes (image 156, 158, 160)
}  // namespace

const CurrentLoopGainsLine kVc1CurrentLoopGains = {
    [](int gain) {
      // The offsets count bytes, hence the step through uint8_t: gain 1 gives byte 38. The index
      // must be 0 to 2.
      return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(&Vc1MotorEditRecord) + kGainAt[gain]);
    },
    1,
    {2000, 2000, 1000},
    {1, 0, 0},
};

TVC1Form_PID_corrente::TVC1Form_PID_corrente(TComponent* AOwner) : TCurrentPidForm(AOwner, kVc1CurrentLoopGains) {
  Name = L"VC1Form_PID_corrente";
  BorderStyle = bsToolWindow;
  ClientWidth = 279;
  ClientHeight = 204;
}

void Vc1OpenCurrentLoopGains() {
  VC1Form_PID_corrente = new TVC1Form_PID_corrente(Application);
  VC1Form_PID_corrente->ShowModal();
  delete VC1Form_PID_corrente;
  VC1Form_PID_corrente = nullptr;
}
