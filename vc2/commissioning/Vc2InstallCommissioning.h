// Fills the openers of the commissioning windows this library builds
// (g_Vc2Commissioning) and the main frame's I2t monitor services; called
// once from main() before the main form is created.
#pragma once

void Vc2InstallCommissioning();
