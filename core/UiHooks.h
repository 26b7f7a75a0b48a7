// The few user-interface services that units without windows need: a
// message box. The window layer installs the hook at start-up; tests
// install a recording one. Without a hook nothing is shown and the default
// answer is returned.
#pragma once
#include "platform/sys/Str.h"

// Buttons and icons of a message box (Win32 values, so callers can pass
// them through unchanged).
enum : unsigned {
  kMbOk = 0x00,
  kMbOkCancel = 0x01,
  kMbYesNoCancel = 0x03,
  kMbYesNo = 0x04,
  kMbIconError = 0x10,
  kMbIconQuestion = 0x20,
  kMbIconWarning = 0x30,
  kMbIconInformation = 0x40,
};
// Answers.
enum : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

using MessageBoxFn = int (*)(const UnicodeString& text, const UnicodeString& caption, unsigned flags);
extern MessageBoxFn g_MessageBoxHook;

int CoreMessageBox(const UnicodeString& text, const UnicodeString& caption, unsigned flags);
