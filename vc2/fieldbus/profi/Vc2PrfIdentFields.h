// The watched fields of the VC2 identification pages: each value of the
// PROFIdrive records 964, 975, 974 and 965 kept beside the image, with its
// read-back place behind the whole record (core/Vc2LiveValues.h).
#pragma once
#include "core/Vc2LiveValues.h"
#include "dict/Vc2Fields.h"
#include "pages/IdentPages.h"

namespace vc2ident {
// Six values of 964, eight of 975, three of 974, two bytes of 965.
inline PageWatchField Du(const DictLiveField& f) { return LiveInRecord(f, 12); }
inline PageWatchField Do(const DictLiveField& f) { return LiveInRecord(f, 16); }
inline PageWatchField AccServ(const DictLiveField& f) { return LiveInRecord(f, 6); }
inline PageWatchField Profile(const DictLiveField& f) { return LiveInRecord(f, 2); }
static_assert(kVc2LivePrfDuIdent + 24 == kVc2LivePrfDoIdent && kVc2LivePrfDoIdent + 32 == kVc2LivePrfAccServ &&
                  kVc2LivePrfAccServ + 12 == kVc2LivePrfProfileIdent,
              "each record is followed by its read-back copy");
}  // namespace vc2ident

// The rows the pages share (PrfIdentCommonRows, PrfProfileIdentRows) are
// in pages/IdentPages.h; these are the VC2 fields of the profile group.
inline void AddPrfProfileIdentGroup(TIdentValuesFrame& page, PrfProfileIdentRows& rows) {
  AddPrfProfileIdentGroup(page, rows, vc2ident::Profile(Vc2Fields::kProfileIdentNum_Live1976),
                          vc2ident::Profile(Vc2Fields::kProfileIdentNum_Live1977));
}
