#include "vc1/tools/Vc1ToolWindows.h"

#include "scope/Oscx/Oscx.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/tools/Vc1pos_quote_test.h"
#include "vc1/tools/Vc1terminal.h"

namespace {

// The frame redraws every open window's bar through one entry; the entry
// installed before this one (the cogging windows') is kept in the chain.
void (*g_chainedRedraw)() = nullptr;
void RedrawToolBars() {
  if (VC1Form_terminal && VC1Form_terminal->Stbar) VC1Form_terminal->Stbar->Redraw();
  if (VC1Form_pos_quote_test && VC1Form_pos_quote_test->Stbar) VC1Form_pos_quote_test->Stbar->Redraw();
  if (g_chainedRedraw) g_chainedRedraw();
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
  if (g_Vc1FrameServices.RedrawWindowStatusBars != &RedrawToolBars) {
    g_chainedRedraw = g_Vc1FrameServices.RedrawWindowStatusBars;
    g_Vc1FrameServices.RedrawWindowStatusBars = &RedrawToolBars;
  }
}
