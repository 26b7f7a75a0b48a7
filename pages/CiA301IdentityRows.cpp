/*
 * Builds the rows of an identity page and keeps their value panels in step with the drive. A load
 * fills the panels from the line's shown values; a refresh compares those with the received copies
 * and draws what differs. The four numbers go through the line's watch list by index, the two
 * texts through TakeTexts, which overwrites the line's shown copies in place. The rows must be
 * built before a load or refresh runs, since the panel pointers start out null.
 */
#include "pages/CiA301IdentityRows.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/forms/ParamDisplay.h"
#include "pages/CiA301Cells.h"
#include "pages/PageBlocks.h"

namespace {

const LangText4 kSerial = {{L"Numero di serie", L"Serial number", L"Numéro de série", L"序列号"}};

}  // namespace

void AddCiA301IdentityRows(TPageFrame& page, CiA301IdentityRows& r, int valueWidth) {
  r.GroupBox_DS301 = page.NewTitleGroup(page.Panel_frm, 16);
  r.GroupBox_DS301->Caption = L"DS 301";
  // The table holds the addresses of the pointers, so the loop can store each new panel in the
  // caller's record.
  TPanel** rows[][2] = {{&r.Panel_can_device_type_srt, &r.Panel_can_device_type_dat},
                        {&r.Panel_can_vendor_ID_srt, &r.Panel_can_vendor_ID_dat},
                        {&r.Panel_can_product_code_srt, &r.Panel_can_product_code_dat},
                        {&r.Panel_can_revision_number_srt, &r.Panel_can_revision_number_dat},
                        {&r.Panel_can_device_name_str, &r.Panel_can_device_name_dat},
                        {&r.Panel_can_software_version, &r.Panel_can_software_version_dat},
                        {&r.Panel_can_serial_number_srt, &r.Panel_can_serial_number_dat}};
  for (auto& row : rows) {
    *row[0] = page.NewRowPanel(r.GroupBox_DS301, 26);
    *row[1] = NewValuePanel(&page, *row[0], valueWidth);
  }
  // No object gives the serial number: its row stays hidden.
  r.Panel_can_serial_number_srt->Visible = false;
  r.Panel_can_serial_number_srt->Caption = Tx(kSerial);
}

TPanel* CiA301IdentityPanel(const CiA301IdentityRows& r, unsigned i) {
  TPanel* const panels[] = {r.Panel_can_device_type_dat, r.Panel_can_vendor_ID_dat, r.Panel_can_product_code_dat,
                            r.Panel_can_revision_number_dat};
  // PageRefresh walks the list up to its own Count, so an index of 4 or more must give null rather
  // than read past the array.
  return i < 4 ? panels[i] : nullptr;
}

// Keeps a reference to the line's record, not a copy: the record must outlive the frame.
TCiA301IdentityFrame::TCiA301IdentityFrame(TComponent* owner, uint8_t view, int width, int height,
                                           const PageLine& page, const CiA301IdentityLine& line)
    : TPageFrame(owner, view, width, height, page), line_(line) {}

void TCiA301IdentityFrame::ShowText(const uint8_t* text, TPanel* panel) {
  ++TextDraws;
  panel->Caption = CiA301Text(text);
}

void TCiA301IdentityFrame::TakeTexts(bool all) {
  uint8_t got[2][kCiA301TextBytes];
  line_.received(got[0], got[1]);
  uint8_t* const shown[2] = {line_.name(), line_.version()};
  TPanel* const panels[2] = {Panel_can_device_name_dat, Panel_can_software_version_dat};
  for (int i = 0; i < 2; ++i) {
    // A text that is skipped leaves both the line's shown copy and the panel untouched.
    if (!all && !CiA301TextDiffers(got[i], shown[i])) continue;
    std::memcpy(shown[i], got[i], kCiA301TextBytes);
    ShowText(shown[i], panels[i]);
  }
}

void TCiA301IdentityFrame::LoadPage() {
  // Runs before any value is read, so what it changes in the shown values appears in this same
  // load.
  if (line_.beforeLoad) line_.beforeLoad(*this);
  auto value = [this](uint16_t i) {
    return PageHexDword(byteorder::Le32(static_cast<const uint8_t*>(line_.list->Shown(i))));
  };
  // Device type and vendor id as the program holds them, in every view.
  Panel_can_device_type_dat->Caption = value(0);
  Panel_can_vendor_ID_dat->Caption = value(1);
  // Any view but 0 ends the load here and leaves the line's kept texts alone.
  if (ViewIndex != 0) {
    for (TPanel* p : {Panel_can_product_code_dat, Panel_can_revision_number_dat, Panel_can_device_name_dat,
                      Panel_can_software_version_dat})
      p->Caption = kPageNoValue;
    return;
  }
  Panel_can_product_code_dat->Caption = value(2);
  Panel_can_revision_number_dat->Caption = value(3);
  // Both branches draw both panels: a text equal to the kept one must still reach a panel that has
  // no caption yet.
  if (line_.textsOnLoad) {
    TakeTexts(true);
  } else {
    ShowText(line_.name(), Panel_can_device_name_dat);
    ShowText(line_.version(), Panel_can_software_version_dat);
  }
}

void TCiA301IdentityFrame::TextsPage() {
  if (!OnBus()) return;
  // In the order of the line's list, since item i is paired with label i.
  TPanel* const labels[] = {Panel_can_device_type_srt, Panel_can_vendor_ID_srt, Panel_can_product_code_srt,
                            Panel_can_revision_number_srt};
  for (uint16_t i = 0; i < 4; ++i) ShowParamLabel(line_.list->Shown(i), labels[i], ViewIndex);
  ShowParamLabel(line_.name(), Panel_can_device_name_str, ViewIndex);
  ShowParamLabel(line_.version(), Panel_can_software_version, ViewIndex);
}

void TCiA301IdentityFrame::PageRefresh(const PageRefreshGate& gate) {
  // Nothing here goes to hyphens when the link drops: the last values stay.
  if (!gate.linkNormal) return;
  for (uint16_t i = 0; i < line_.list->Count(); ++i) {
    auto* shown = static_cast<uint8_t*>(line_.list->Shown(i));
    SyncShowHex(shown, ReadBack(shown), CiA301IdentityPanel(*this, i), 4);
  }
  TakeTexts(false);
}

void TCiA301IdentityFrame::ResolveLists() {
  if (OnBus()) line_.list->Resolve();
}

void TCiA301IdentityFrame::BuildCycle(PageRequestCycle& cycle) {
  if (!OnBus()) return;
  cycle.List(*line_.list);
  // Only nameBlock is tested, so a line that sets it must set versionBlock as well.
  if (line_.nameBlock) cycle.Block(line_.nameBlock).Block(line_.versionBlock);
}
