// Whether the environment names a window system for the program to open:
// a display (DISPLAY, WAYLAND_DISPLAY) or a platform asked for by name
// (QT_QPA_PLATFORM; "offscreen" runs without windows). The window layer
// opens what is named and nothing in its place: the program's start asks
// first, and says so when there is none. Any thread.
#pragma once

bool WindowSystemNamed();
