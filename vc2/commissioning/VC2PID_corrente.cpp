/*
 * Binds the shared current-loop window to the VC2 offline image by giving it a gain accessor and
 * limits.
 */
#include "vc2/commissioning/VC2PID_corrente.h"

#include "commissioning/CalibParts.h"
#include "core/Globvar.h"

#include "core/texts/ToolWindowTexts.h"

TVC2Form_PID_corrente* VC2Form_PID_corrente = nullptr;

namespace {
constexpr uint32_t kOffset[3] = {236, 238, 240};
}  // namespace

// The accessor maps a gain index to its 16-bit word in image 1: index 2 points at byte 240.
const CurrentLoopGainsLine kVc2CurrentLoopGains = {
    [](int gain) { return reinterpret_cast<uint16_t*>(_VC2.DriveImage[1] + kOffset[gain]); },
    1,
    {65535.0, 65535.0, 65535.0},
    {1, 0, 0},
};

TVC2Form_PID_corrente::TVC2Form_PID_corrente(TComponent* AOwner) : TCurrentPidForm(AOwner, kVc2CurrentLoopGains) {
  Name = L"VC2Form_PID_corrente";
}

void Vc2OpenCurrentLoopWindow(uint8_t) {
  CalibShowModal(VC2Form_PID_corrente);
}
