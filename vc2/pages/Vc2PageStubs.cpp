// VC2 pages not built yet: the shared stub page (pages/PageStubs.h) on the
// VC2 record.
#include "core/Globvar.h"
#include "pages/PageStubs.h"
#include "vc2/pages/Vc2PageUnits.h"

PAGE_STUB_TABLE(VC2_PAGE_STUBS, _VC2.CurrentPageNode)

TWinControl* Vc2StubPageInstance(const char* unit, uint8_t view) { return PageStubInstance(kPageStubSet, unit, view); }

const wchar_t* Vc2StubPageCaption(const char* unit, uint8_t view) { return PageStubCaption(kPageStubSet, unit, view); }
