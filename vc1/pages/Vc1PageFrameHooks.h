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
  // The bus control type of a view changed: the view's tree exchanges its
  // control subtree; for the live view the frame draws its drive state
  // again.
  void (*BusControlTypeChanged)(uint8_t view) = nullptr;
};
inline Vc1PageFrameHooks g_Vc1PageFrame;

// The wait window of the send queue (Vc1WaitSendQueue of vc1/files, which
// sets it at start-up; it lives beyond the frame). Unset, nothing waits.
inline bool (*g_Vc1PageWaitSendQueue)(uint16_t n) = nullptr;
