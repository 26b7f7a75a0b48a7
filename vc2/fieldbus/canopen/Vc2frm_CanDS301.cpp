#include "vc2/fieldbus/canopen/Vc2frm_CanDS301.h"

#include <cstring>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/LinkMessage.h"
#include "vc2/main/logic/Vc2BusDefaults.h"

namespace {

// The identity objects outside the image: each shown value with its
// received copy 16 bytes behind (the 1018h record's copy follows it whole).
constexpr uint32_t kDeviceType = Vc2Fields::kDeviceType_Live836.offset;
constexpr uint32_t kVendor = Vc2Fields::kVendorID_Live996.offset;
constexpr uint32_t kProduct = Vc2Fields::kProductCode_Live1000.offset;
constexpr uint32_t kRevision = Vc2Fields::kRevisionNumber_Live1004.offset;
constexpr uint32_t kIdentityCopy = 16;

Vc2WatchList g_list{PageLive(Vc2Fields::kDeviceType_Live836), PageLive(kVendor, 4, kVendor + kIdentityCopy),
                    PageLive(kProduct, 4, kProduct + kIdentityCopy), PageLive(kRevision, 4, kRevision + kIdentityCopy)};

PageUnit g_unit{"Vc2frm_CanDS301", MakePageFrame<TVC2Frame_CanDS301>, {&g_list}, {/*textsBeforeLoad=*/true}};

uint8_t* ShownName() { return _VC2.Live.Bytes + Vc2Fields::kDeviceName_Live852.offset; }
uint8_t* ShownVersion() { return _VC2.Live.Bytes + Vc2Fields::kSoftwareVersion.offset; }

UnicodeString LiveHex(uint32_t offset) { return PageHexDword(byteorder::Le32(_VC2.Live.Bytes + offset)); }

}  // namespace

TVC2Frame_CanDS301::TVC2Frame_CanDS301(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 427, 250, kVc2PageLine) {
  AddCiA301IdentityRows(*this, *this, 200);
}

void TVC2Frame_CanDS301::TakeTexts(bool all) {
  uint8_t name[kCiA301TextBytes], version[kCiA301TextBytes];
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(name, DrvLink().CanIdentity.Text1, kCiA301TextBytes);
    std::memcpy(version, DrvLink().CanIdentity.Text2, kCiA301TextBytes);
  }
  if (all || Vc2CiA301TextDiffers(name, ShownName())) {
    std::memcpy(ShownName(), name, kCiA301TextBytes);
    Panel_can_device_name_dat->Caption = Vc2CiA301Text(ShownName());
  }
  if (all || Vc2CiA301TextDiffers(version, ShownVersion())) {
    std::memcpy(ShownVersion(), version, kCiA301TextBytes);
    Panel_can_software_version_dat->Caption = Vc2CiA301Text(ShownVersion());
  }
}

void TVC2Frame_CanDS301::LoadPage() {
  // The maker's vendor id of the view's bus, chosen again on every load.
  byteorder::PutLe32(_VC2.Live.Bytes + kVendor, Vc2CanOpenVendorIdFor(DevBusTypeOfSlot(ViewIndex)));
  Panel_can_device_type_dat->Caption = LiveHex(kDeviceType);
  Panel_can_vendor_ID_dat->Caption = LiveHex(kVendor);
  if (ViewIndex == 0) {
    // Only a reply after this load counts as the drive's value.
    if (Vc2CiA301Bus(ViewControlSource())) g_list.SeedReadBack();
    Panel_can_product_code_dat->Caption = LiveHex(kProduct);
    Panel_can_revision_number_dat->Caption = LiveHex(kRevision);
    TakeTexts(true);
  } else {
    for (TPanel* p : {Panel_can_product_code_dat, Panel_can_revision_number_dat, Panel_can_device_name_dat,
                      Panel_can_software_version_dat})
      p->Caption = kPageNoValue;
  }
}

void TVC2Frame_CanDS301::TextsPage() {
  if (!Vc2CiA301Bus(ViewControlSource())) return;
  uint8_t* live = _VC2.Live.Bytes;
  ShowParamLabel(live + kDeviceType, Panel_can_device_type_srt, ViewIndex);
  ShowParamLabel(live + kVendor, Panel_can_vendor_ID_srt, ViewIndex);
  ShowParamLabel(live + kProduct, Panel_can_product_code_srt, ViewIndex);
  ShowParamLabel(live + kRevision, Panel_can_revision_number_srt, ViewIndex);
  ShowParamLabel(ShownName(), Panel_can_device_name_str, ViewIndex);
  ShowParamLabel(ShownVersion(), Panel_can_software_version, ViewIndex);
}

void TVC2Frame_CanDS301::PageRefresh(const PageRefreshGate& gate) {
  // Nothing here goes to hyphens when the link drops: the last values stay.
  if (!gate.linkNormal) return;
  for (uint16_t i = 0; i < g_list.Count(); ++i) {
    auto* shown = static_cast<uint8_t*>(g_list.Shown(i));
    SyncShowHex(shown, ReadBack(shown), CiA301IdentityPanel(*this, i), 4);
  }
  TakeTexts(false);
}

void TVC2Frame_CanDS301::ResolveLists() {
  if (Vc2CiA301Bus(ViewControlSource())) g_list.Resolve();
}

void TVC2Frame_CanDS301::BuildCycle(PageRequestCycle& cycle) {
  // The four objects, then the two texts the drive answers to blocks 4 and
  // 5: the whole round within 200 ms.
  if (Vc2CiA301Bus(ViewControlSource())) cycle.List(g_list).Block(4).Block(5);
}

namespace Vc2frm_CanDS301 {
PageWatchList& List() { return g_list; }
}  // namespace Vc2frm_CanDS301

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS301, g_unit)
