// The application object lives in Forms.h; this header stays for code that
// only needs Application.
#pragma once
#include "platform/ui/Forms.h"
