// The AFE main frame moved to afe/main/AfeFrmMain.h; this name still works.
#pragma once
#include "afe/main/AfeFrmMain.h"
