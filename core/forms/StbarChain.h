// A window's status bar redrawn with the main frame's other windows while
// the window lives. The window joins its line's "repaint other status
// bars" service (a plain function slot of the line's frame services):
// while joined, the slot holds the chain's own repaint function, which
// redraws the window's bar and then calls what the slot held before.
// One window of a chain at a time (the windows that use one are modal);
// leaving gives the slot back only while it still holds the chain's
// function, so a later window's hook is never undone.
//
//   void RepaintProcBar();
//   StbarChain g_barChain{&g_Vc2FrameServices.RepaintOtherStatusBars, &RepaintProcBar};
//   void RepaintProcBar() { StbarChainRepaint(g_barChain); }
//
// User-interface thread only.
#pragma once

class Stbarx;

struct StbarChain {
  void (**service)();              // the line's service slot
  void (*repaint)();               // what the slot holds while joined
  const void* owner = nullptr;     // the joined window
  Stbarx* const* bar = nullptr;    // where that window keeps its bar
  void (*chained)() = nullptr;     // what the slot held before
};

// The joined window's bar (when it has one), then the chained function.
void StbarChainRepaint(const StbarChain& chain);
// `owner` joins with its bar kept at `bar`, unless a window is joined.
void StbarChainJoin(StbarChain& chain, const void* owner, Stbarx* const* bar);
// `owner` leaves (nothing when it is not the joined window).
void StbarChainLeave(StbarChain& chain, const void* owner);
