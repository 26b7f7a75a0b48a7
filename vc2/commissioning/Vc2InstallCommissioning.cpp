/*
 * Connects the commissioning windows to the rest of the program by storing their entry functions
 * in three global tables: g_Vc2Commissioning, g_Vc2FrameServices and g_OscToolWindows. Callers go
 * through these pointers and so need none of the window headers included here. Nothing is opened
 * or created by the installation itself, but it has to run before the first call through a table
 * entry.
 */
#include "vc2/commissioning/Vc2InstallCommissioning.h"

#include "scope/Oscx/Oscx.h"
#include "vc2/commissioning/VC2PID_corrente.h"
#include "vc2/commissioning/VC2Terminal.h"
#include "vc2/commissioning/VC2monitor_i2t.h"
#include "vc2/commissioning/Vc2CalibCog.h"
#include "vc2/commissioning/Vc2CalibLinear.h"
#include "vc2/commissioning/Vc2CalibPosSensor.h"
#include "vc2/commissioning/Vc2CalibSinCos.h"
#include "vc2/commissioning/Vc2form_resolv_ext_setx.h"
#include "vc2/commissioning/Vc2formx_azzera_enc.h"
#include "vc2/commissioning/Vc2formx_azzera_enc_abs.h"
#include "vc2/commissioning/Vc2formx_azzera_resolv.h"
#include "vc2/commissioning/Vc2formxdeadtimecmp.h"
#include "vc2/commissioning/Vc2formxmotimtar.h"
#include "vc2/commissioning/Vc2formxmotipmtar.h"
#include "vc2/commissioning/Vc2pos_quote_test.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2Commissioning.h"

void Vc2InstallCommissioning() {
  g_Vc2Commissioning.DeadTime = &Vc2OpenDeadTimeWindow;
  g_Vc2Commissioning.InductionMotorIdent = &Vc2OpenInductionIdentWindow;
  g_Vc2Commissioning.IpmMotorIdent = &Vc2OpenIpmIdentWindow;
  g_Vc2Commissioning.CurrentLoopWindow = &Vc2OpenCurrentLoopWindow;
  g_Vc2Commissioning.CoggingCalibration = &Vc2OpenCoggingCalibration;
  g_Vc2Commissioning.CoggingTable = &Vc2OpenCoggingTable;
  g_Vc2Commissioning.SinCosCalibration = &Vc2OpenSinCosCalibration;
  // Position-sensor tuning is stored with the frame services, unlike the other calibrations around
  // it.
  g_Vc2FrameServices.PositionSensorTuning = &Vc2OpenPositionSensorTuning;
  g_Vc2Commissioning.LinearEstimator = &Vc2OpenLinearEstimator;
  g_Vc2Commissioning.EncoderHallPhasing = &Vc2OpenEncoderHallPhasing;
  g_Vc2Commissioning.AbsEncoderPhasing = &Vc2OpenAbsEncoderPhasing;
  g_Vc2Commissioning.ResolverPhasing = &Vc2OpenResolverPhasing;
  g_Vc2Commissioning.ResolverSettings = &Vc2OpenResolverSettings;
  g_Vc2FrameServices.Tools.ShowI2tMonitor = &Vc2ShowI2tMonitor;
  g_Vc2FrameServices.Tools.FreeI2tMonitor = &Vc2FreeI2tMonitor;
  g_Vc2FrameServices.Tools.CreateTerminal = &Vc2CreateTerminal;
  g_Vc2FrameServices.Tools.FreeTerminal = &Vc2FreeTerminal;
  g_Vc2FrameServices.Tools.ShowTerminal = &Vc2ShowTerminal;
  g_Vc2FrameServices.Tools.TerminalTick = &TerminalStatusTick;
  g_Vc2FrameServices.PositioningTestImageRead = &PosTestImageRead;
  g_Vc2FrameServices.PositioningTestLinkLost = &PosTestLinkLost;
  g_Vc2FrameServices.PositioningTestShutdown = &PosTestFrameShutdown;
  g_Vc2FrameServices.ShowPositioningTest = &OscOpenPositioningTest;
  g_OscToolWindows.ClosePositioningTest = &FreePosQuoteTestForm;
  // A lambda without captures, so it can be stored as a plain function pointer. It tests the form
  // on each call, because the window may not exist at that moment, and hides it without freeing
  // it, unlike the close entry above.
  g_OscToolWindows.HidePositioningTest = [] {
    if (VC2Form_pos_quote_test) VC2Form_pos_quote_test->Hide();
  };
}
