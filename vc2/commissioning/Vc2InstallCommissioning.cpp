#include "vc2/commissioning/Vc2InstallCommissioning.h"

#include "vc2/commissioning/Vc2formxdeadtimecmp.h"
#include "vc2/commissioning/Vc2formxmotimtar.h"
#include "vc2/commissioning/Vc2formxmotipmtar.h"
#include "vc2/main/Vc2Commissioning.h"

void Vc2InstallCommissioning() {
  g_Vc2Commissioning.DeadTime = &Vc2OpenDeadTimeWindow;
  g_Vc2Commissioning.InductionMotorIdent = &Vc2OpenInductionIdentWindow;
  g_Vc2Commissioning.IpmMotorIdent = &Vc2OpenIpmIdentWindow;
}
