// What the core's message-box hook (g_MessageBoxHook) was asked to show,
// for tests of code below the window layer: every box is recorded and
// answered OK. Install the log in SetUp (it starts empty) and reset the
// hook to null in TearDown.
//
// Header-only: the support library itself does not link the core.
#pragma once
#include <vector>

#include "core/UiHooks.h"
#include "platform/sys/Str.h"

struct CoreMessage {
  UnicodeString Text;
  UnicodeString Caption;
  unsigned Flags;
};

inline std::vector<CoreMessage>& CoreMessages() {
  static std::vector<CoreMessage> m;
  return m;
}

inline int RecordCoreMessage(const UnicodeString& text, const UnicodeString& caption, unsigned flags) {
  CoreMessages().push_back({text, caption, flags});
  return kIdOk;
}

inline void InstallCoreMessageLog() {
  CoreMessages().clear();
  g_MessageBoxHook = RecordCoreMessage;
}
