/*
 * Supplies the shared identity page with AFE data: four identity words, two bus times and the
 * device name. The line record points the page at both lists and the name object, while the unit
 * carries only the lists.
 */
#include "afe/fieldbus/eip/Afefrm_EIP_Identity.h"

#include "core/AfeLiveValues.h"
#include "core/Globvar.h"
#include "pages/IdentPages.h"

namespace {

using namespace AfeFields;

// EipIdentityValues (46 bytes) is followed by its received copy.
constexpr uint32_t kRecord = kAfeLiveEipIdentityReceived - kAfeLiveEipIdentity;
constexpr uint16_t kNameBytes = 32;

AfeWatchList g_identity{LiveInRecord(kVendorID_Live964, kRecord), LiveInRecord(kDeviceType_Live966, kRecord),
                        LiveInRecord(kProductCode_Live968, kRecord), LiveInRecord(kRevisionNumber_Live970, kRecord)};
AfeWatchList g_busTimes{AfeLive(kCycleTime_Live384), AfeLive(kTimeOutput)};
// The received name lies one whole record behind the shown one: with a 46-byte record, shown byte
// n has its received copy at n + 46.
PageObjectRead g_name{_AFE.Live.Bytes + kDeviceName_Live974.offset, _AFE.Live.Bytes + kDeviceName_Live974.offset + kRecord,
                     kNameBytes, kAfePageLine};

const EipIdentityLine kAfeIdentity{&kAfePageLine, &g_identity, &g_busTimes, &g_name};

AfePageUnit g_unit{"Afefrm_EIP_Identity", MakePageFrame<TAfeFrame_EIP_Identity>, {&g_identity, &g_busTimes},
                   {true, false, 3}};

}  // namespace

TAfeFrame_EIP_Identity::TAfeFrame_EIP_Identity(TComponent* owner, uint8_t view)
    : TEipIdentityFrame(owner, view, kAfeIdentity) {}

AFE_PAGE_CALLBACKS(Afefrm_EIP_Identity, g_unit)
