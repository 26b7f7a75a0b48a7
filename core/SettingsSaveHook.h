// Told after a SaveSettings (core/Settings.h) that failed: most saves are
// made on the way, when a window closes or a list is chosen, and would
// otherwise go unnoticed. The main form installs it while it stands; empty,
// nothing is told. User-interface thread.
#pragma once

extern void (*g_SettingsSaveFailed)();
