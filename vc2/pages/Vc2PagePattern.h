// The VC2 pages follow the page pattern both lines share (pages/PagePattern.h);
// its names stay those of the VC2 pages, and a page that names no line works
// on the VC2 line.
#pragma once
#include "pages/PagePattern.h"
