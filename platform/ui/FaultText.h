// The words the exception dialog shows for a fault that carries none of
// the program's own: an exception that is not an Exception (a library's,
// "std::bad_alloc") escaping a handler. Its what() is never shown, as it
// is no user's language; the start-up wiring gives the program's text in
// the user's language. Without one the dialog is shown with no text.
//
// Main thread.
#pragma once
#include <functional>

#include "platform/sys/Str.h"

void SetFaultText(std::function<UnicodeString()> text);
