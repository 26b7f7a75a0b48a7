/*
 * Puts the shared EtherNet/IP identity page on the VC2 data: the identity numbers, two bus times
 * and the device name. The numbers and times are watch lists, while the name is read as one
 * object. The line constant hands all of them to the frame, and the accessors give other code the
 * same objects.
 */
#include "vc2/fieldbus/eip/Vc2frm_EIP_Identity.h"

#include "core/Globvar.h"
#include "pages/IdentPages.h"

#include "pages/TreeCaptionTexts.h"

namespace {

using namespace Vc2Fields;

// The identity record (48 bytes) is followed by its read-back copy.
constexpr uint32_t kRecord = 48;
constexpr uint16_t kNameBytes = 32;

Vc2WatchList g_identity{LiveInRecord(kVendorID_Live1980, kRecord), LiveInRecord(kDeviceType_Live1982, kRecord),
                        LiveInRecord(kProductCode_Live1984, kRecord),
                        LiveInRecord(kRevisionNumber_Live1986, kRecord)};
Vc2WatchList g_busTimes{PageLive(kCycleTime_Live148), PageLive(kTimeout)};
// The name's read-back lies one record further on. Going by the numbers in the field names, the
// record starts at 1980 and the name takes its last 32 bytes, 1996 to 2027, so the copy of the
// name starts at 2044.
Vc2ObjectRead g_name{_VC2.Live.Bytes + kDeviceName_Live1996.offset, _VC2.Live.Bytes + kDeviceName_Live1996.offset + kRecord,
                     kNameBytes};

const EipIdentityLine kVc2Identity{&kVc2PageLine, &g_identity, &g_busTimes, &g_name};

// Only the two lists are registered here; the name object reaches the page through kVc2Identity.
PageUnit g_unit{"Vc2frm_EIP_Identity", MakePageFrame<TVC2Frame_EIP_Identity>, {&g_identity, &g_busTimes},
                   {true, false, 3}};

}  // namespace

TVC2Frame_EIP_Identity::TVC2Frame_EIP_Identity(TComponent* owner, uint8_t view)
    : TEipIdentityFrame(owner, view, kVc2Identity) {}

namespace Vc2frm_EIP_Identity {
PageWatchList& IdentityList() { return g_identity; }
PageWatchList& BusTimes() { return g_busTimes; }
PageObjectRead& Name() { return g_name; }
}  // namespace Vc2frm_EIP_Identity

PAGE_UNIT_CALLBACKS(Vc2frm_EIP_Identity, g_unit)
