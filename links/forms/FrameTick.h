// The start of each Timer_com tick of the VC2 and AFE main frames, which
// share the link record (DrvLink()). A frame derives from FrameTickStart,
// says what its own refreshes and repaint are, and calls StartTick first in
// its tick; the tick goes on with the frame's own work.
//
// StartTick, in this order: what the link thread handed over comes in
// (links/msg/ImageHandoff.h), before anything of the tick reads the images or
// the news that announce them; the tool-bar row takes the width up to its
// last button, set only when that moved (each set lays the row out again
// and repaints it); the online refresh runs in the link's normal mode
// (LinkMode 1) and the boot-mode refresh in any other; a mode change the
// link announced repaints the status bars, once.
//
// User-interface thread only, never with a line's lock held (the take-in
// takes it).
#pragma once

class ImageHandoff;
class TControl;
class TToolBar;

class FrameTickStart {
 protected:
  ~FrameTickStart() = default;

  void StartTick(ImageHandoff& handoff, TControl* lastToolButton, TToolBar* toolBar);

  // The tick's refresh in the link's normal mode and in any other.
  virtual void RefreshOnline() = 0;
  virtual void RefreshBootMode() = 0;
  // The frame's status bar and those of its line's other windows.
  virtual void RepaintStatusBars() = 0;

 private:
  int toolBarWidthSet_ = -1;
};
