// The brand's support web site, opened from the "Internet Site" links of
// every line's dialogs and the about box. The address is the brand's own
// web line; it still reaches the desktop's handler only when it holds host
// and path characters alone, so a table edited by hand cannot make the
// link run anything else.
//
// User-interface thread only.
#pragma once
#include "platform/sys/Str.h"

// "http://" + `address`; empty when the address is empty, longer than 200
// characters, does not start with a letter or a digit (the host), or holds
// anything but ASCII letters, digits, '.', '-', '_' and '/'.
UnicodeString SupportSiteUrlOf(const UnicodeString& address);
// SupportSiteUrlOf the brand's web line.
UnicodeString SupportSiteUrl();
// Opens SupportSiteUrl() with the desktop's handler; nothing when it is
// empty. True when the handler took it.
bool OpenSupportSite();
