// Test support: the toolkit's own file dialogs shown and read as a user
// sees them. While a ToolkitFileDialogs stands, the file dialogs are the
// toolkit's own (never the desktop's native one) and are shown even without
// a display; each is read once it shows (its title, the texts of its
// buttons and labels, accelerator marks left out) and then cancelled, or
// given a file as a user types its name and presses Save or Open: a
// question the toolkit then asks (a file that already exists) is read as
// shown and answered. A dialog hook (UiTest::SetDialogHook) answers
// instead, as always. No Qt headers. User-interface thread.
#pragma once
#include <vector>

#include "platform/sys/NonCopyable.h"
#include "platform/ui/Controls.h"

namespace UiTest {

struct ToolkitDialogSeen {
  UnicodeString Title;
  std::vector<UnicodeString> Buttons;
  std::vector<UnicodeString> Labels;  // a question's text is its one label
  // The questions the dialog asked once given its file, in order.
  std::vector<ToolkitDialogSeen> Questions;
};

class ToolkitFileDialogs : NonCopyable {
 public:
  ToolkitFileDialogs();
  ~ToolkitFileDialogs();
  // The dialogs shown, in order.
  std::vector<ToolkitDialogSeen> Seen;
  // Empty: each dialog is cancelled once read. Otherwise the file each one
  // is given; a question it asks then is answered yes (AnswerYes) or no,
  // and a dialog still open after its answer is cancelled.
  UnicodeString Choose;
  bool AnswerYes = true;

 private:
  ToolkitFileDialogs* previous_;
};

}  // namespace UiTest
