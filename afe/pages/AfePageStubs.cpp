// AFE pages not built yet: the shared stub page (pages/PageStubs.h) on the
// AFE record.
#include "afe/pages/AfePageUnits.h"
#include "core/Globvar.h"
#include "pages/PageStubs.h"

PAGE_STUB_TABLE(AFE_PAGE_STUBS, _AFE.CurrentPageNode)

TWinControl* AfeStubPageInstance(const char* unit, uint8_t view) { return PageStubInstance(kPageStubSet, unit, view); }

const wchar_t* AfeStubPageCaption(const char* unit, uint8_t view) { return PageStubCaption(kPageStubSet, unit, view); }
