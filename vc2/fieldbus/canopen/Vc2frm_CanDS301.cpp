#include "vc2/fieldbus/canopen/Vc2frm_CanDS301.h"

#include <cstring>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "links/msg/LinkMessage.h"
#include "vc2/main/logic/Vc2BusDefaults.h"

namespace {

// The identity objects outside the image: each shown value with its
// received copy 16 bytes behind (the 1018h record's copy follows it whole).
constexpr uint32_t kVendor = Vc2Fields::kVendorID_Live996.offset;
constexpr uint32_t kProduct = Vc2Fields::kProductCode_Live1000.offset;
constexpr uint32_t kRevision = Vc2Fields::kRevisionNumber_Live1004.offset;
constexpr uint32_t kIdentityCopy = 16;

Vc2WatchList g_list{PageLive(Vc2Fields::kDeviceType_Live836), PageLive(kVendor, 4, kVendor + kIdentityCopy),
                    PageLive(kProduct, 4, kProduct + kIdentityCopy), PageLive(kRevision, 4, kRevision + kIdentityCopy)};

PageUnit g_unit{"Vc2frm_CanDS301", MakePageFrame<TVC2Frame_CanDS301>, {&g_list}, {/*textsBeforeLoad=*/true}};

uint8_t* ShownName() { return _VC2.Live.Bytes + Vc2Fields::kDeviceName_Live852.offset; }
uint8_t* ShownVersion() { return _VC2.Live.Bytes + Vc2Fields::kSoftwareVersion.offset; }

void Received(uint8_t* name, uint8_t* version) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  std::memcpy(name, DrvLink().CanIdentity.Text1, kCiA301TextBytes);
  std::memcpy(version, DrvLink().CanIdentity.Text2, kCiA301TextBytes);
}

bool OnBus(const TPageFrame& page) { return Vc2CiA301Bus(page.ViewControlSource()); }

void BeforeLoad(TPageFrame& page) {
  // The maker's vendor id of the view's bus, chosen again on every load.
  byteorder::PutLe32(_VC2.Live.Bytes + kVendor, Vc2CanOpenVendorIdFor(DevBusTypeOfSlot(page.ViewIndex)));
  // Only a reply after this load counts as the drive's value.
  if (page.ViewIndex == 0 && OnBus(page)) g_list.SeedReadBack();
}

// The four objects, then the two texts the drive answers to blocks 4 and
// 5: the whole round within 200 ms.
const CiA301IdentityLine kLine{&g_list, &ShownName, &ShownVersion, &Received, &OnBus, 4, 5, true, &BeforeLoad};

}  // namespace

TVC2Frame_CanDS301::TVC2Frame_CanDS301(TComponent* owner, uint8_t view)
    : TCiA301IdentityFrame(owner, view, 427, 250, kVc2PageLine, kLine) {
  AddCiA301IdentityRows(*this, *this, 200);
}

namespace Vc2frm_CanDS301 {
PageWatchList& List() { return g_list; }
}  // namespace Vc2frm_CanDS301

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS301, g_unit)
