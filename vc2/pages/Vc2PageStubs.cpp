// VC2 pages not built yet: the shared stub page (pages/PageStubs.h) on the
// VC2 record.
#include "core/Globvar.h"
#include "pages/PageStubs.h"
#include "vc2/pages/Vc2PageUnits.h"

namespace {

#define VC2_STUB_SKIP(unit)
#define VC2_STUB_ENUM(unit) kStub_##unit,
enum StubIndex : unsigned { VC2_PAGE_UNITS(VC2_STUB_SKIP, VC2_STUB_ENUM) kStubCount };

#define VC2_STUB_NAME(unit) #unit,
const char* const kStubNames[kStubCount] = {VC2_PAGE_UNITS(VC2_STUB_SKIP, VC2_STUB_NAME)};

TPageStubFrame* g_slots[kStubCount][2] = {};

const PageStubSet kSet{kStubNames, kStubCount, _VC2.CurrentPageNode, g_slots};

}  // namespace

#define VC2_STUB_DEFINE(unit) PAGE_STUB_CALLBACKS(unit, kSet, kStub_##unit)
VC2_PAGE_UNITS(VC2_STUB_SKIP, VC2_STUB_DEFINE)

TWinControl* Vc2StubPageInstance(const char* unit, uint8_t view) { return PageStubInstance(kSet, unit, view); }

const wchar_t* Vc2StubPageCaption(const char* unit, uint8_t view) { return PageStubCaption(kSet, unit, view); }

unsigned Vc2StubPageCount() { return kStubCount; }
