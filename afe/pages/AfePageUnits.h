// The AFE page units not built yet, and the look-ups of their stub pages.
//
// A page unit keeps its six callbacks in a namespace named after the unit
// (core/PageUnitDecl.h); the page table (afe/tree/AfePageTree.cpp) declares
// each unit where a row names it. A unit not built yet stands in
// AFE_PAGE_STUBS: AfePageStubs.cpp supplies its callbacks (a page that shows
// its caption); building a page takes it out of the list and the unit
// defines the six functions itself.
#pragma once
#include <cstdint>

#include "core/PageUnitDecl.h"

// The units not built yet, as STUB(unit) entries (none now).
#define AFE_PAGE_STUBS(STUB)

// Stub pages: the instance a stub shows in a view (null when none) and the
// caption it shows ("" without an instance), for tests.
TWinControl* AfeStubPageInstance(const char* unit, uint8_t view);
const wchar_t* AfeStubPageCaption(const char* unit, uint8_t view);
