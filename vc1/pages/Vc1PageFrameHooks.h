// What the VC1 pages ask of the VC1 main frame. The pages sit below the
// frame's library, so the frame sets these while it exists (and clears them
// when it goes); an unset entry does nothing, as without a frame there is
// nothing to redraw. User-interface thread only.
#pragma once

struct Vc1PageFrameHooks {
  // The motor type of a view changed: the monitor panels switch between
  // rotary and linear units; for the live view the data buttons follow
  // the edit rights too.
  void (*MotorTypeChanged)(bool live) = nullptr;
  // An output's function changed: the output display draws its names again
  // on the frame's next tick.
  void (*OutputFunctionsChanged)() = nullptr;
};
inline Vc1PageFrameHooks g_Vc1PageFrame;
