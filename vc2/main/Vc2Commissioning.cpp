/*
 * Holds the two hook tables and turns a call through an empty opener slot into a message for the
 * user.
 */
#include "vc2/main/Vc2Commissioning.h"

#include "core/Messaggi.h"

Vc2CommissioningServices g_Vc2Commissioning;
Vc2PageRefreshHooks g_Vc2PageRefresh;

void Vc2OpenCommissioning(void (*opener)()) {
  if (opener)
    opener();
  else
    ShowFunctionNotAvailable();
}

void Vc2OpenCommissioning(void (*opener)(uint8_t), uint8_t view) {
  if (opener)
    opener(view);
  else
    ShowFunctionNotAvailable();
}
