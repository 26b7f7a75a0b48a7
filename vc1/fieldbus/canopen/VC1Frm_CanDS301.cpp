/*
 * Shows the CiA 301 identity of a drive from two sources. Four 32-bit objects are polled through
 * the watch list, each with a read-back cell beside the shown one, while the name and version
 * texts arrive as answers to block requests sent by the page's timer. kLine hands both sources to
 * the shared identity frame, which the constructor then fills with rows.
 */
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301.h"

#include <cstddef>
#include <cstring>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/serial/Vc1CiA301Blocks.h"
#include "links/serial/sercom.h"
#include "pages/CiA301Cells.h"
#include "pages/PageBlocks.h"
#include "platform/sys/Tick.h"

namespace {

// A drive object of the identity and its read-back cell.
PageWatchField Identity(std::size_t shown, std::size_t received) {
  return PageLive(static_cast<uint32_t>(shown), 4, static_cast<uint32_t>(received));
}

Vc1WatchList g_list{
    Identity(offsetof(Vc1BusObjects, Identity.DeviceType), offsetof(Vc1BusObjects, IdentityReadBack.DeviceType)),
    Identity(offsetof(Vc1BusObjects, Identity.VendorId), offsetof(Vc1BusObjects, IdentityReadBack.VendorId)),
    Identity(offsetof(Vc1BusObjects, Identity.ProductCode), offsetof(Vc1BusObjects, IdentityReadBack.ProductCode)),
    Identity(offsetof(Vc1BusObjects, Identity.RevisionNumber),
             offsetof(Vc1BusObjects, IdentityReadBack.RevisionNumber))};

Vc1PageUnit g_unit{"VC1Frm_CanDS301", MakePageFrame<TVC1Frame_CanDS301>, {&g_list}, {/*textsBeforeLoad=*/true}};

// The objects exist on the CANopen control type only.
bool CanOpenControl() { return kVc1PageLine.bus() == kBusCanOpen; }

Vc1IdentityObjects& Shown() { return _VC1.Bus.Identity; }
uint8_t* ShownName() { return reinterpret_cast<uint8_t*>(Shown().DeviceName); }
uint8_t* ShownVersion() { return reinterpret_cast<uint8_t*>(Shown().SoftwareVersion); }

// Both texts are copied from one snapshot, so they belong to the same moment. Each buffer must
// have room for kCiA301TextBytes.
void Received(uint8_t* name, uint8_t* version) {
  const Vc1CiA301Received got = Vc1CiA301Snapshot();
  std::memcpy(name, got.Name, kCiA301TextBytes);
  std::memcpy(version, got.Version, kCiA301TextBytes);
}

bool OnBus(const TPageFrame&) { return CanOpenControl(); }

// The texts come with blocks 4 and 5, which the page asks for itself; a
// load shows the texts kept from the last round.
const CiA301IdentityLine kLine{&g_list, &ShownName, &ShownVersion, &Received, &OnBus, 0, 0, false, nullptr};

}  // namespace

TVC1Frame_CanDS301::TVC1Frame_CanDS301(TComponent* owner, uint8_t view)
    : TCiA301IdentityFrame(owner, view, 427, 250, kVc1PageLine, kLine) {
  AddCiA301IdentityRows(*this, *this, 230);
}

// The pace is asked last, after view, control type and link have passed, so it is consulted just
// when requests may really go out. Both blocks then leave in the same round.
void TVC1Frame_CanDS301::TimerPage() {
  if (ViewIndex != 0 || !CanOpenControl() || !kVc1PageLine.gate().linkNormal) return;
  if (!blockPace_.Take(*this, GetTickCount())) return;
  Vc1RequestBlock(4);
  Vc1RequestBlock(5);
}

namespace VC1Frm_CanDS301 {
PageWatchList& List() { return g_list; }
}  // namespace VC1Frm_CanDS301

VC1_PAGE_CALLBACKS(VC1Frm_CanDS301, g_unit)
