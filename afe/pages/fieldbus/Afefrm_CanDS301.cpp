/*
 * Shows the drive's CiA 301 identity: four numbers that arrive through a watch list and two texts
 * that arrive as blocks. Values are stored in the live area beside the image and drawn from there,
 * so that area also records what the panels show. LoadPage draws everything once; after that
 * PageRefresh works by comparison and touches what has changed. Reading from the drive and
 * labelling the rows both depend on AfeCiA301Bus accepting the view's control source.
 */
#include "afe/pages/fieldbus/Afefrm_CanDS301.h"

#include <cstring>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/Afecomxtx.h"
#include "pages/PageBlocks.h"

namespace {

using namespace AfeFields;

// The order matters: PageRefresh pairs entry i with panel i of its own array.
AfeWatchList g_list{AfeCiA301Field(kDeviceType_Live768), AfeCiA301Field(kVendorID_Live776),
                    AfeCiA301Field(kProductCode_Live780), AfeCiA301Field(kRevisionNumber_Live784)};

AfePageUnit g_unit{"Afefrm_CanDS301", MakePageFrame<TAfeFrame_CanDS301>, {&g_list}, {/*textsBeforeLoad=*/true}};

uint8_t* ShownName() { return AfeLiveAt(kAfeLiveCiA301DeviceName); }
uint8_t* ShownVersion() { return AfeLiveAt(kAfeLiveCiA301SoftwareVersion); }
// The live bytes are little-endian whatever the host is: 92 01 02 00 is the value 00020192h.
UnicodeString LiveHex(uint32_t offset) { return PageHexDword(byteorder::Le32(AfeLiveAt(offset))); }

}  // namespace

TAfeFrame_CanDS301::TAfeFrame_CanDS301(TComponent* owner, uint8_t view) : TAfePageFrame(owner, view, 397, 211) {
  GroupBox_DS301 = NewTitleGroup(Panel_frm, 16);
  GroupBox_DS301->Caption = L"DS 301";
  // The table holds the addresses of the panel members, because the panels do not exist yet; the
  // loop creates each pair and stores it through them. The label comes first, since the value
  // panel is placed on it.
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
  for (Row& r : rows) {
    *r.label = NewRowPanel(GroupBox_DS301, 26);
    *r.value = NewValuePanel(this, *r.label, r.width);
  }
}

// Works in two steps: a snapshot of both texts under ImageLock, then comparison and display from
// the snapshot. The lock is thus not held while captions are set, and a text cannot change between
// the comparison and the copy.
void TAfeFrame_CanDS301::TakeTexts(bool all) {
  uint8_t name[kCiA301TextBytes], version[kCiA301TextBytes];
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    std::memcpy(name, AfeLayer().CanText1, kCiA301TextBytes);
    std::memcpy(version, AfeLayer().CanText2, kCiA301TextBytes);
  }
  if (all || CiA301TextDiffers(name, ShownName())) {
    // The shown copy is updated before the caption, which is composed from it; it is also what the
    // next round compares against.
    std::memcpy(ShownName(), name, kCiA301TextBytes);
    Panel_can_device_name_dat->Caption = CiA301Text(ShownName());
  }
  if (all || CiA301TextDiffers(version, ShownVersion())) {
    std::memcpy(ShownVersion(), version, kCiA301TextBytes);
    Panel_can_software_version_dat->Caption = CiA301Text(ShownVersion());
  }
}

void TAfeFrame_CanDS301::LoadPage() {
  Panel_can_device_type_dat->Caption = LiveHex(kAfeLiveCiA301DeviceType);
  Panel_can_vendor_ID_dat->Caption = LiveHex(kAfeLiveCiA301VendorId);
  // Device type and vendor id are already drawn for either view; the other four fields are filled
  // for view 0 alone.
  if (ViewIndex != 0) {
    for (TPanel* p : {Panel_can_product_code_dat, Panel_can_revision_number_dat, Panel_can_device_name_dat,
                      Panel_can_software_version_dat})
      p->Caption = kPageNoValue;
    return;
  }
  Panel_can_product_code_dat->Caption = LiveHex(kAfeLiveCiA301ProductCode);
  Panel_can_revision_number_dat->Caption = LiveHex(kAfeLiveCiA301Revision);
  // Forced, because the live area outlives the frame: a new frame's panels are still without these
  // texts even when the stored copy equals the drive's answer.
  TakeTexts(true);
}

void TAfeFrame_CanDS301::TextsPage() {
  if (!AfeCiA301Bus(ViewControlSource())) return;
  ShowParamLabel(AfeLiveAt(kAfeLiveCiA301DeviceType), Panel_can_device_type_srt, ViewIndex);
  ShowParamLabel(AfeLiveAt(kAfeLiveCiA301VendorId), Panel_can_vendor_ID_srt, ViewIndex);
  ShowParamLabel(AfeLiveAt(kAfeLiveCiA301ProductCode), Panel_can_product_code_srt, ViewIndex);
  ShowParamLabel(AfeLiveAt(kAfeLiveCiA301Revision), Panel_can_revision_number_srt, ViewIndex);
  ShowParamLabel(ShownName(), Panel_can_device_name_str, ViewIndex);
  ShowParamLabel(ShownVersion(), Panel_can_software_version, ViewIndex);
}

void TAfeFrame_CanDS301::PageRefresh(const PageRefreshGate& gate) {
  // Nothing goes to hyphens when the link drops: the last values stay.
  if (!gate.linkNormal) return;
  // Same order and length as g_list, whose index is used for both. A field added to the list needs
  // its panel here, or the loop reads past the end of this array.
  TPanel* const panels[] = {Panel_can_device_type_dat, Panel_can_vendor_ID_dat, Panel_can_product_code_dat,
                            Panel_can_revision_number_dat};
  for (uint16_t i = 0; i < g_list.Count(); ++i) {
    auto* shown = static_cast<uint8_t*>(g_list.Shown(i));
    SyncShowHex(shown, ReadBack(shown), panels[i], 4);
  }
  // Not forced, so an unchanged name or version leaves its caption alone.
  TakeTexts(false);
}

void TAfeFrame_CanDS301::ResolveLists() {
  if (AfeCiA301Bus(ViewControlSource())) g_list.Resolve();
}

// The list and both blocks are requested under one condition, the same one that lets ResolveLists
// prepare the list.
void TAfeFrame_CanDS301::BuildCycle(PageRequestCycle& cycle) {
  if (AfeCiA301Bus(ViewControlSource())) cycle.List(g_list).Block(3).Block(4);
}

namespace Afefrm_CanDS301 {
PageWatchList& List() { return g_list; }
}  // namespace Afefrm_CanDS301

AFE_PAGE_CALLBACKS(Afefrm_CanDS301, g_unit)
