// VC1 pages not built yet: the shared stub page (pages/PageStubs.h) on the
// VC1 record.
#include "core/Globvar.h"
#include "pages/PageStubs.h"
#include "vc1/pages/Vc1PageUnits.h"

PAGE_STUB_TABLE(VC1_PAGE_STUBS, _VC1.CurrentPageNode)

TWinControl* Vc1StubPageInstance(const char* unit, uint8_t view) { return PageStubInstance(kPageStubSet, unit, view); }

const wchar_t* Vc1StubPageCaption(const char* unit, uint8_t view) { return PageStubCaption(kPageStubSet, unit, view); }
