// The watched fields of the AFE identification pages: each value of the
// PROFIdrive records 975, 964, 974 and 965 (PrfIdentValues, 36 bytes of the
// AFE block of live values) with its read-back place behind the whole
// record.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "core/AfeLiveValues.h"
#include "pages/IdentPages.h"

namespace afeident {
constexpr uint32_t kRecordBytes = kAfeLivePrfIdentReceived - kAfeLivePrfIdent;
inline PageWatchField Ident(const DictLiveField& f) { return LiveInRecord(f, kRecordBytes); }
static_assert(kRecordBytes == 36, "the received copy follows the whole record");
}  // namespace afeident
