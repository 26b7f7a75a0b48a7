#include "links/forms/FrameTick.h"

#include "links/msg/ImageHandoff.h"
#include "links/msg/LinkMessage.h"
#include "platform/ui/Vcl.h"

void FrameTickStart::StartTick(ImageHandoff& handoff, TControl* lastToolButton, TToolBar* toolBar) {
  handoff.TakeIn();
  // Comparing with the bar's own width would set it (and repaint the whole
  // row) on every tick: the bar lays itself out again after each set.
  const int w = lastToolButton->Left() + lastToolButton->Width() + 1;
  if (w != toolBarWidthSet_) {
    toolBarWidthSet_ = w;
    toolBar->Width = w;
  }
  if (DrvLink().LinkMode.load() == 1)
    RefreshOnline();
  else
    RefreshBootMode();
  if (DrvLink().ModeChanged.exchange(0)) RepaintStatusBars();
}
