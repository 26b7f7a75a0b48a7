// VC1 pages not built yet: the shared stub page (pages/PageStubs.h) on the
// VC1 record.
#include "core/Globvar.h"
#include "pages/PageStubs.h"
#include "vc1/pages/Vc1PageUnits.h"

namespace {

#define VC1_STUB_SKIP(unit)
#define VC1_STUB_ENUM(unit) kStub_##unit,
enum StubIndex : unsigned { VC1_PAGE_UNITS(VC1_STUB_SKIP, VC1_STUB_ENUM) kStubCount };

#define VC1_STUB_NAME(unit) #unit,
const char* const kStubNames[kStubCount] = {VC1_PAGE_UNITS(VC1_STUB_SKIP, VC1_STUB_NAME)};

TPageStubFrame* g_slots[kStubCount][2] = {};

const PageStubSet kSet{kStubNames, kStubCount, _VC1.CurrentPageNode, g_slots};

}  // namespace

#define VC1_STUB_DEFINE(unit) PAGE_STUB_CALLBACKS(unit, kSet, kStub_##unit)
VC1_PAGE_UNITS(VC1_STUB_SKIP, VC1_STUB_DEFINE)

TWinControl* Vc1StubPageInstance(const char* unit, uint8_t view) { return PageStubInstance(kSet, unit, view); }

const wchar_t* Vc1StubPageCaption(const char* unit, uint8_t view) { return PageStubCaption(kSet, unit, view); }

unsigned Vc1StubPageCount() { return kStubCount; }
