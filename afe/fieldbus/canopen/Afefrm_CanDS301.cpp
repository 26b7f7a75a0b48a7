/*
 * Shows the CiA 301 identity of the AFE drive, with the refresh logic left to the shared identity
 * frame. Numeric values arrive through the watch list, while the two texts are copied by Received
 * from the link layer's buffers. kLine joins both paths to the shown copies in the live block, and
 * the constructor only builds the rows.
 */
#include "afe/fieldbus/canopen/Afefrm_CanDS301.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "links/msg/Afecomxtx.h"
#include "pages/PageBlocks.h"

namespace {

using namespace AfeFields;

AfeWatchList g_list{AfeCiA301Field(kDeviceType_Live768), AfeCiA301Field(kVendorID_Live776),
                    AfeCiA301Field(kProductCode_Live780), AfeCiA301Field(kRevisionNumber_Live784)};

AfePageUnit g_unit{"Afefrm_CanDS301", MakePageFrame<TAfeFrame_CanDS301>, {&g_list}, {/*textsBeforeLoad=*/true}};

uint8_t* ShownName() { return AfeLiveAt(kAfeLiveCiA301DeviceName); }
uint8_t* ShownVersion() { return AfeLiveAt(kAfeLiveCiA301SoftwareVersion); }

void Received(uint8_t* name, uint8_t* version) {
  // One hold of the lock covers both copies, so neither text is taken while a holder of the lock
  // is changing it.
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  std::memcpy(name, AfeLayer().CanText1, kCiA301TextBytes);
  std::memcpy(version, AfeLayer().CanText2, kCiA301TextBytes);
}

bool OnBus(const TPageFrame& page) { return AfeCiA301Bus(page.ViewControlSource()); }

const CiA301IdentityLine kLine{&g_list, &ShownName, &ShownVersion, &Received, &OnBus, 3, 4, true, nullptr};

}  // namespace

TAfeFrame_CanDS301::TAfeFrame_CanDS301(TComponent* owner, uint8_t view)
    : TCiA301IdentityFrame(owner, view, 397, 211, kAfePageLine, kLine) {
  GroupBox_DS301 = NewTitleGroup(Panel_frm, 16);
  GroupBox_DS301->Caption = L"DS 301";
  struct Row {
    TPanel** label;
    TPanel** value;
    int width;
  } rows[] = {{&Panel_can_device_type_srt, &Panel_can_device_type_dat, 120},
              {&Panel_can_device_name_str, &Panel_can_device_name_dat, 176},
              {&Panel_can_software_version, &Panel_can_software_version_dat, 176},
              {&Panel_can_vendor_ID_srt, &Panel_can_vendor_ID_dat, 120},
              {&Panel_can_product_code_srt, &Panel_can_product_code_dat, 120},
              {&Panel_can_revision_number_srt, &Panel_can_revision_number_dat, 120}};
  // The table holds the addresses of the inherited panel members, so the loop fills those members
  // in. The label must be created first, because the value panel is built on it.
  for (Row& r : rows) {
    *r.label = NewRowPanel(GroupBox_DS301, 26);
    *r.value = NewValuePanel(this, *r.label, r.width);
  }
}

namespace Afefrm_CanDS301 {
PageWatchList& List() { return g_list; }
}  // namespace Afefrm_CanDS301

AFE_PAGE_CALLBACKS(Afefrm_CanDS301, g_unit)
