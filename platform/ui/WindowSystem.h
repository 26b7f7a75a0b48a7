// Whether the environment names a window system for the program to open:
// a display (DISPLAY, WAYLAND_DISPLAY) or a platform asked for by name
// (QT_QPA_PLATFORM; "offscreen" runs without windows). The window layer
// opens what is named and nothing in its place: the program's start asks
// first, and says so when there is none. A named one that cannot be opened
// (a display left over from a remote session, a server that has gone) is
// told through the program's own words, set here before the window layer
// starts, and ends the program with status 1. Any thread; the teller is set
// once, before Application->Initialize.
#pragma once
#include <string>

bool WindowSystemNamed();
// The variables that name a window system, as "NAME=value" joined by ", "
// (empty when none is set): what a user checks when the display is not
// reached.
std::string WindowSystemNames();
// Called when the named window system cannot be opened, before the program
// ends with status 1 (instead of the window layer's abort). Writes to
// standard error; the window layer's own notes of that failure are dropped.
// Without a teller the window layer's own failure stands.
void SetWindowSystemFailureTeller(void (*tell)());
