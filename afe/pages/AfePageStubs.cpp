// AFE pages not built yet: the shared stub page (pages/PageStubs.h) on the
// AFE record.
#include "afe/pages/AfePageUnits.h"
#include "core/Globvar.h"
#include "pages/PageStubs.h"

namespace {

#define AFE_STUB_SKIP(unit)
#define AFE_STUB_ENUM(unit) kStub_##unit,
enum StubIndex : unsigned { AFE_PAGE_UNITS(AFE_STUB_SKIP, AFE_STUB_ENUM) kStubCount };

#define AFE_STUB_NAME(unit) #unit,
const char* const kStubNames[kStubCount] = {AFE_PAGE_UNITS(AFE_STUB_SKIP, AFE_STUB_NAME)};

TPageStubFrame* g_slots[kStubCount][2] = {};

const PageStubSet kSet{kStubNames, kStubCount, _AFE.CurrentPageNode, g_slots};

}  // namespace

#define AFE_STUB_DEFINE(unit) PAGE_STUB_CALLBACKS(unit, kSet, kStub_##unit)
AFE_PAGE_UNITS(AFE_STUB_SKIP, AFE_STUB_DEFINE)

TWinControl* AfeStubPageInstance(const char* unit, uint8_t view) { return PageStubInstance(kSet, unit, view); }

const wchar_t* AfeStubPageCaption(const char* unit, uint8_t view) { return PageStubCaption(kSet, unit, view); }
