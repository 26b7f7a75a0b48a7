/*
 * Passes a message box to the installed hook, else answers Yes or OK by its buttons.
 */
#include "core/UiHooks.h"

MessageBoxFn g_MessageBoxHook = nullptr;

int CoreMessageBox(const UnicodeString& text, const UnicodeString& caption, unsigned flags) {
  if (g_MessageBoxHook) return g_MessageBoxHook(text, caption, flags);
  return (flags & 0x0F) == kMbYesNo || (flags & 0x0F) == kMbYesNoCancel ? kIdYes : kIdOk;
}
