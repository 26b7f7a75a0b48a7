// The brand's support web site, opened from the "Internet Site" links of
// every line's dialogs and the about box. The address is the brand's own
// web line; it still reaches the desktop's handler only when it holds host
// and path characters alone, so a table edited by hand cannot make the
// link run anything else.
//
// User-interface thread only.
#pragma once
#include "platform/sys/Str.h"

// "http://" + the brand's web line; empty when the line is empty, longer
// than 200 characters, starts with '.' or '-', or holds anything but
// letters, digits, '.', '-', '_' and '/'.
UnicodeString SupportSiteUrl();
// Opens SupportSiteUrl() with the desktop's handler; nothing when it is
// empty. True when the handler took it.
bool OpenSupportSite();
