// The VC2 page units not built yet, and the look-ups of their stub pages.
//
// A page unit keeps its six callbacks in a namespace named after the unit
// (core/PageUnitDecl.h); the page tables (vc2/tree/Vc2PageTree.cpp) declare
// each unit where a row names it. A unit not built yet stands in
// VC2_PAGE_STUBS: Vc2PageStubs.cpp supplies its callbacks (a page that shows
// its caption). Building a page takes it out of the list, and the unit
// defines the six functions itself (in any library the tree library links;
// see vc2/CMakeLists.txt).
#pragma once
#include <cstdint>

#include "core/PageUnitDecl.h"

// The units not built yet, as STUB(unit) entries (none now).
#define VC2_PAGE_STUBS(STUB)

// Stub pages: the instance a stub shows in a view (null when none), for
// tests and for the block-detail window.
TWinControl* Vc2StubPageInstance(const char* unit, uint8_t view);
// The caption a stub page shows in a view ("" without an instance).
const wchar_t* Vc2StubPageCaption(const char* unit, uint8_t view);
