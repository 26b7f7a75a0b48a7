/*
 * Builds the watch lists and the frames of three read-only identification pages from one
 * PrfNetIdentLine. A list names the fields to watch, and the matching frame adds one display row
 * per field in the same order. Frame constructors make the title group first, then its rows, and
 * IdentTexts fills in the group captions later, in the UI language.
 */
#include "pages/PrfNetIdentPages.h"

PageWatchList PrfNetDuIdentList(const PrfNetIdentLine& l) {
  return PageWatchList(*l.page, {l.du[0], l.du[1], l.du[2], l.du[3], l.du[4], l.duObjects});
}

// Eight fields: the five common ones, then type class, sub class and identification, as the DO
// frame adds its rows.
PageWatchList PrfNetDoIdentList(const PrfNetIdentLine& l) {
  return PageWatchList(*l.page, {l.drive[0], l.drive[1], l.drive[2], l.drive[3], l.drive[4], l.typeClass, l.subClass,
                                l.identification});
}

PageWatchList PrfNetAccServList(const PrfNetIdentLine& l) {
  return PageWatchList(*l.page, {l.access[0], l.access[1], l.access[2], l.profile[0], l.profile[1]});
}

namespace {

// The year row (the fourth) shows fewer digits until the drive sends one.
void ShortYearOnLoad(TIdentValuesFrame& page, const PrfNetIdentLine& line) {
  // Index 3 is the fourth display added, so this must run after the common rows exist; at() throws
  // if there are fewer.
  if (line.shortYearOnLoad) page.LiveDisplays().at(3)->LoadText = IdentHex3Cell;
}

}  // namespace

TPrfNetDuIdentFrame::TPrfNetDuIdentFrame(TComponent* owner, uint8_t view, const PrfNetIdentLine& line)
    : TIdentValuesFrame(owner, view, 395, 253, *line.page) {
  GroupBox_Du_Ident = NewTitleGroup(Panel_frm, 16, alTop, 210);
  // The frame is passed twice, once as the page and once as the PrfIdentCommonRows whose panels
  // are filled in.
  AddPrfIdentCommonRows(*this, GroupBox_Du_Ident, *this, line.du, false);
  ShortYearOnLoad(*this, line);
  AddIdentRow(GroupBox_Du_Ident, Panel_Do_num, Panel_Do_num_dat, line.duObjects);
}

void TPrfNetDuIdentFrame::IdentTexts() { GroupBox_Du_Ident->Caption = Tx(kIdentTxtDuIdent); }

TPrfNetDoIdentFrame::TPrfNetDoIdentFrame(TComponent* owner, uint8_t view, const PrfNetIdentLine& line)
    : TIdentValuesFrame(owner, view, 395, 305, *line.page) {
  GroupBox_DO_Ident = NewTitleGroup(Panel_frm, 16, alTop, 270);
  AddPrfIdentCommonRows(*this, GroupBox_DO_Ident, *this, line.drive, false);
  ShortYearOnLoad(*this, line);
  AddIdentRow(GroupBox_DO_Ident, Panel_DO_type_class, Panel_DO_type_class_dat, line.typeClass);
  AddIdentRow(GroupBox_DO_Ident, Panel_DO_sub_class, Panel_DO_sub_class_dat, line.subClass);
  AddIdentRow(GroupBox_DO_Ident, Panel_DO_ID, Panel_DO_ID_dat, line.identification);
}

void TPrfNetDoIdentFrame::IdentTexts() { GroupBox_DO_Ident->Caption = Tx(kIdentTxtDoIdent); }

TPrfNetAccServFrame::TPrfNetAccServFrame(TComponent* owner, uint8_t view, const PrfNetIdentLine& line)
    : TIdentValuesFrame(owner, view, 395, 305, *line.page) {
  GroupBox_AccServ = NewTitleGroup(Panel_frm, 16, alTop, 120);
  // The three access values are shown as unsigned decimals, unlike the hex rows of the other two
  // pages.
  AddIdentRow(GroupBox_AccServ, Panel_max_block_length, Panel_max_block_length_dat, line.access[0],
              PageShow::Unsigned);
  AddIdentRow(GroupBox_AccServ, Panel_max_parameter_number, Panel_max_parameter_number_dat, line.access[1],
              PageShow::Unsigned);
  AddIdentRow(GroupBox_AccServ, Panel_max_request_latency, Panel_max_request_latency_dat, line.access[2],
              PageShow::Unsigned);
  // This also makes GroupBox_ProfileIdentNumber, which IdentTexts captions, so it has to stay in
  // the constructor.
  AddPrfProfileIdentGroup(*this, *this, line.profile[0], line.profile[1]);
}

void TPrfNetAccServFrame::IdentTexts() {
  GroupBox_AccServ->Caption = Tx(kIdentTxtAccServ);
  GroupBox_ProfileIdentNumber->Caption = Tx(kIdentTxtProfileIdent);
}
