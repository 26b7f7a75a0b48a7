// Test support: the toolkit's own file dialogs shown and read as a user
// sees them. While a ToolkitFileDialogs stands, the file dialogs are the
// toolkit's own (never the desktop's native one) and are shown even without
// a display; each is read once it shows (its title, the texts of its
// buttons and labels, accelerator marks left out) and then cancelled. A
// dialog hook (UiTest::SetDialogHook) answers instead, as always. No Qt
// headers. User-interface thread.
#pragma once
#include <vector>

#include "platform/sys/NonCopyable.h"
#include "platform/ui/Controls.h"

namespace UiTest {

struct ToolkitDialogSeen {
  UnicodeString Title;
  std::vector<UnicodeString> Buttons;
  std::vector<UnicodeString> Labels;
};

class ToolkitFileDialogs : NonCopyable {
 public:
  ToolkitFileDialogs();
  ~ToolkitFileDialogs();
  // The dialogs shown, in order.
  std::vector<ToolkitDialogSeen> Seen;

 private:
  ToolkitFileDialogs* previous_;
};

}  // namespace UiTest
