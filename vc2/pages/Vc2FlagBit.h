// The flag-bit control is shared by the pages of every line.
#pragma once
#include "pages/FlagBit.h"
