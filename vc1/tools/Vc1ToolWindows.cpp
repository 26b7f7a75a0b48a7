#include "vc1/tools/Vc1ToolWindows.h"
#include "vc1/tools/Vc1ToolBars.h"

#include "scope/Oscx/Oscx.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/tools/Vc1pos_quote_test.h"
#include "vc1/tools/Vc1terminal.h"

namespace {

// The terminal's and the positioning test's bars, redrawn with the frame's.
void RedrawToolBars() {
  if (VC1Form_terminal && VC1Form_terminal->Stbar) VC1Form_terminal->Stbar->Redraw();
  if (VC1Form_pos_quote_test && VC1Form_pos_quote_test->Stbar) VC1Form_pos_quote_test->Stbar->Redraw();
}

}  // namespace

void Vc1InstallToolWindows() {
  g_Vc1FrameServices.CreateTerminal = &Vc1CreateTerminal;
  g_Vc1FrameServices.FreeTerminal = &Vc1FreeTerminal;
  g_Vc1FrameServices.ShowTerminal = &Vc1ShowTerminal;
  g_Vc1FrameServices.TerminalTick = &Vc1TerminalTick;
  g_Vc1FrameServices.ShowPositioningTest = &Vc1ShowPositioningTest;
  g_Vc1FrameServices.HidePositioningTest = &Vc1HidePositioningTest;
  g_Vc1FrameServices.ClosePositioningTest = &Vc1ClosePosQuoteTest;
  g_OscToolWindows.CloseVc1PositioningTest = &Vc1ClosePosQuoteTest;
  Vc1JoinStatusBarRedraw(&RedrawToolBars);
}
