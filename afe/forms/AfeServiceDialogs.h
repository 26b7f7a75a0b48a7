// Installation of the AFE service dialogs in the AFE frame's services
// (g_AfeFrameServices): the EEPROM checksum dialog of Timer_ctrl and its
// closing, the PWM check of data sends, and the I2t monitor of the main
// menu with its texts and its freeing. The program (app/wiring) and the
// tests call this one installation. User-interface thread.
#pragma once

void AfeInstallServiceDialogs();
