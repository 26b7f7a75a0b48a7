// File dialogs answered from a queue of names while a test runs: each
// dialog's title is recorded (empty for a dialog that is not a file
// dialog); a file dialog takes the next name and returns OK, or returns
// Cancel when the queue is empty.
//
// Header-only: the support library itself does not link the window layer.
#pragma once
#include <deque>
#include <vector>

#include "platform/sys/Str.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UiTest.h"

inline void AnswerDialogsFrom(std::deque<UnicodeString>& names, std::vector<UnicodeString>& titles) {
  UiTest::SetDialogHook([&names, &titles](TCommonDialog& d) {
    auto* od = dynamic_cast<TOpenDialog*>(&d);
    titles.push_back(od ? od->Title : L"");
    if (names.empty()) return false;
    if (od) od->FileName = names.front();
    names.pop_front();
    return true;
  });
}
