/*
 * Shows the drive's CiA 301 identity: four 32-bit numbers in hexadecimal and two texts. The
 * numbers go through g_list, which BuildCycle adds to the request cycle and PageRefresh compares
 * with the read-back cells. The texts come from the received snapshot through TakeTexts, while
 * TimerPage keeps requesting blocks 4 and 5. LoadPage draws everything from the stored objects,
 * and views other than 0 get only the device type and vendor ID. Resolving, polling and requesting
 * happen only when the line's bus is 2.
 */
#include "vc1/pages/VC1Frm_CanDS301.h"

#include <cstddef>
#include <cstring>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/Vc1CiA301Blocks.h"
#include "links/sercom.h"
#include "pages/CiA301Cells.h"
#include "pages/PageBlocks.h"
#include "platform/sys/Tick.h"

namespace {

// A drive object of the identity and its read-back cell.
PageWatchField Identity(std::size_t shown, std::size_t received) {
  return PageLive(static_cast<uint32_t>(shown), 4, static_cast<uint32_t>(received));
}

// The order matters: PageRefresh passes the list index to CiA301IdentityPanel to find the panel,
// so entries and panels must stay in step.
Vc1WatchList g_list{
    Identity(offsetof(Vc1BusObjects, Identity.DeviceType), offsetof(Vc1BusObjects, IdentityReadBack.DeviceType)),
    Identity(offsetof(Vc1BusObjects, Identity.VendorId), offsetof(Vc1BusObjects, IdentityReadBack.VendorId)),
    Identity(offsetof(Vc1BusObjects, Identity.ProductCode), offsetof(Vc1BusObjects, IdentityReadBack.ProductCode)),
    Identity(offsetof(Vc1BusObjects, Identity.RevisionNumber),
             offsetof(Vc1BusObjects, IdentityReadBack.RevisionNumber))};

Vc1PageUnit g_unit{"VC1Frm_CanDS301", MakePageFrame<TVC1Frame_CanDS301>, {&g_list}, {/*textsBeforeLoad=*/true}};

// The objects exist on the CANopen control type only.
bool CanOpenControl() { return kVc1PageLine.bus() == 2; }

Vc1IdentityObjects& Shown() { return _VC1.Bus.Identity; }

}  // namespace

TVC1Frame_CanDS301::TVC1Frame_CanDS301(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 427, 250) {
  AddCiA301IdentityRows(*this, *this, 230);
}

void TVC1Frame_CanDS301::TakeTexts(bool all) {
  // One snapshot serves both texts, so name and version come from the same moment.
  const Vc1CiA301Received got = Vc1CiA301Snapshot();
  // The take stands before all so that it runs even when a redraw is forced; the other way round,
  // short-circuiting would skip storing the new text.
  if (Vc1TakeCiA301Text(Shown().DeviceName, got.Name) || all) {
    ++TextDraws;
    Panel_can_device_name_dat->Caption = CiA301Text(reinterpret_cast<const uint8_t*>(Shown().DeviceName));
  }
  if (Vc1TakeCiA301Text(Shown().SoftwareVersion, got.Version) || all) {
    ++TextDraws;
    Panel_can_software_version_dat->Caption = CiA301Text(reinterpret_cast<const uint8_t*>(Shown().SoftwareVersion));
  }
}

void TVC1Frame_CanDS301::LoadPage() {
  // The drive objects do not depend on the view.
  Panel_can_device_type_dat->Caption = PageHexDword(Shown().DeviceType);
  Panel_can_vendor_ID_dat->Caption = PageHexDword(Shown().VendorId);
  if (ViewIndex != 0) {
    for (TPanel* p : {Panel_can_product_code_dat, Panel_can_revision_number_dat, Panel_can_device_name_dat,
                      Panel_can_software_version_dat})
      p->Caption = kPageNoValue;
    // Leaves before the texts are drawn, so the placeholders set above stay and TextDraws does not
    // count.
    return;
  }
  Panel_can_product_code_dat->Caption = PageHexDword(Shown().ProductCode);
  Panel_can_revision_number_dat->Caption = PageHexDword(Shown().RevisionNumber);
  ++TextDraws;
  Panel_can_device_name_dat->Caption = CiA301Text(reinterpret_cast<const uint8_t*>(Shown().DeviceName));
  ++TextDraws;
  Panel_can_software_version_dat->Caption = CiA301Text(reinterpret_cast<const uint8_t*>(Shown().SoftwareVersion));
}

void TVC1Frame_CanDS301::TextsPage() {
  if (!CanOpenControl()) return;
  ShowParamLabel(&Shown().DeviceType, Panel_can_device_type_srt, ViewIndex);
  ShowParamLabel(&Shown().VendorId, Panel_can_vendor_ID_srt, ViewIndex);
  ShowParamLabel(&Shown().ProductCode, Panel_can_product_code_srt, ViewIndex);
  ShowParamLabel(&Shown().RevisionNumber, Panel_can_revision_number_srt, ViewIndex);
  ShowParamLabel(Shown().DeviceName, Panel_can_device_name_str, ViewIndex);
  ShowParamLabel(Shown().SoftwareVersion, Panel_can_software_version, ViewIndex);
}

void TVC1Frame_CanDS301::PageRefresh(const PageRefreshGate& gate) {
  // Nothing here goes to hyphens when the link drops: the last values stay.
  if (!gate.linkNormal) return;
  for (uint16_t i = 0; i < g_list.Count(); ++i) {
    void* shown = g_list.Shown(i);
    SyncShowHex(shown, ReadBack(shown), CiA301IdentityPanel(*this, i), 4);
  }
  // Passing false redraws a text only when a new one was taken, which avoids needless caption
  // changes on each refresh.
  TakeTexts(false);
}

void TVC1Frame_CanDS301::TimerPage() {
  if (ViewIndex != 0 || !CanOpenControl() || !kVc1PageLine.gate().linkNormal) return;
  const uint32_t now = GetTickCount();
  // Unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFFF0 to 0x00000010 it
  // gives 32 ms.
  if (static_cast<uint32_t>(now - blockTick_) <= kRoundMs) return;
  // Taken only when a round really starts, so time spent with the link down counts and the first
  // pass after it returns may request at once.
  blockTick_ = now;
  Vc1RequestBlock(4);
  Vc1RequestBlock(5);
}

void TVC1Frame_CanDS301::ResolveLists() {
  if (CanOpenControl()) g_list.Resolve();
}

void TVC1Frame_CanDS301::BuildCycle(PageRequestCycle& cycle) {
  // On other control types the list was not resolved either, so it must stay out of the cycle.
  if (CanOpenControl()) cycle.List(g_list);
}

namespace VC1Frm_CanDS301 {
PageWatchList& List() { return g_list; }
}  // namespace VC1Frm_CanDS301

VC1_PAGE_CALLBACKS(VC1Frm_CanDS301, g_unit)
