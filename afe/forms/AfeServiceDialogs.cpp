/*
 * Fills entries of the shared table g_AfeFrameServices with function pointers, so that the main
 * frame reaches these dialogs without including their headers; entries set elsewhere are left
 * alone.
 */
#include "afe/forms/AfeServiceDialogs.h"

#include "afe/forms/AfeForm_e2p_chk_er.h"
#include "afe/forms/AfeFormx_freq_pwm_chk.h"
#include "afe/forms/Afemonitor_i2t.h"
#include "afe/main/AfeFrmMain.h"

void AfeInstallServiceDialogs() {
  AfeFrameServices& s = g_AfeFrameServices;
  s.ShowChecksumErrorWindow = &AfeShowEepromDialog;
  s.CloseChecksumErrorWindow = &AfeCloseEepromDialog;
  s.CheckPwmFrequency = &AfeCheckPwmFrequency;
  s.Tools.ShowI2tMonitor = &AfeShowI2tMonitor;
  s.RetextI2tMonitor = &AfeRetextI2tMonitor;
  s.Tools.FreeI2tMonitor = &AfeFreeI2tMonitor;
}
