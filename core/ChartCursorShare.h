// A measuring cursor on a chart keeps its place as a share of the span it
// was set over: one never placed (pixel -1) or without a span starts at a
// quarter (cursor 1) or three quarters (cursor 2) of the span, and a span
// that changed scales the offset with it. Plain arithmetic; any thread.
#pragma once

inline void KeepCursorShare(int pixel, int number, double span, double& refSpan, double& offset) {
  if (pixel == -1 || refSpan == 0) {
    refSpan = span;
    offset = number == 1 ? span / 4 : 3 * span / 4;
  } else if (refSpan != span) {
    offset = span * offset / refSpan;
    refSpan = span;
  }
}
