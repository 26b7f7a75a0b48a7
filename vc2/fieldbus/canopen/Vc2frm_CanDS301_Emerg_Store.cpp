/*
 * Shows the CiA 301 error register, error code, error count and eight-entry error history of a VC2
 * drive. One watch list serves both the page unit and the line record that configures the shared
 * emergency frame, so the two refer to the same data. The constructor lays out the panels,
 * CreateEditors attaches live displays to three of them, and TextsPage labels their rows; the
 * shared frame provides the history grid and the clear button.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_Emerg_Store.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusParts.h"

namespace {

constexpr uint32_t kHistory = Vc2Fields::kPreDefinedErrorField_6476.offset;  // 8 x u32, 1003h.1..8

// The history is one 32-byte block watched as eight 4-byte entries, so entry n (from 1) lies at
// kHistory + 4 * (n - 1); the eighth is at kHistory + 28.
Vc2WatchList g_list{PageImg(Vc2Fields::kErrorRegister),
                    PageImg(Vc2Fields::kErrorCode),
                    PageImg(Vc2Fields::kNumberOfErrors),
                    PageImg(kHistory, 4),
                    PageImg(kHistory + 4, 4),
                    PageImg(kHistory + 8, 4),
                    PageImg(kHistory + 12, 4),
                    PageImg(kHistory + 16, 4),
                    PageImg(kHistory + 20, 4),
                    PageImg(kHistory + 24, 4),
                    PageImg(kHistory + 28, 4)};

// The button's rights are those of the number of errors it writes, in
// both views.
const CiA301EmergencyLine kLine{&kVc2CiA301Line, &g_list, kHistory, Vc2Fields::kNumberOfErrors.offset,
                                Vc2Fields::kNumberOfErrors.offset, true};

PageUnit g_unit{"Vc2frm_CanDS301_Emerg_Store", MakePageFrame<TVC2Frame_CanDS301_Emerg_Store>, {&g_list}};

}  // namespace

TVC2Frame_CanDS301_Emerg_Store::TVC2Frame_CanDS301_Emerg_Store(TComponent* owner, uint8_t view)
    : TCiA301EmergencyFrame(owner, view, 427, 330, kVc2PageLine, kLine) {
  GroupBox_DS301_alarm = NewTitleGroup(Panel_frm, 16, alTop, 110);
  Panel_can_error_register_srt = FieldbusValueRow(*this, GroupBox_DS301_alarm, 26, Panel_can_error_register_dat, 100);
  Panel_can_error_code_srt = FieldbusValueRow(*this, GroupBox_DS301_alarm, 26, Panel_can_error_code_dat, 100);
  Panel_can_number_errors_srt = FieldbusValueRow(*this, GroupBox_DS301_alarm, 26, Panel_can_number_errors_dat, 100);
  GroupBox_can_alarm_lis = NewTitleGroup(Panel_frm, 14);
  AddClearButton(alBottom, 120);
  AddAlarmGrid({30, 110, 250});
}

void TVC2Frame_CanDS301_Emerg_Store::CreateEditors() {
  AddLiveDisplay(Panel_can_error_register_dat, PageImg(Vc2Fields::kErrorRegister), PageShow::Hex);
  AddLiveDisplay(Panel_can_error_code_dat, PageImg(Vc2Fields::kErrorCode), PageShow::Hex);
  AddLiveDisplay(Panel_can_number_errors_dat, PageImg(Vc2Fields::kNumberOfErrors), PageShow::Unsigned);
}

void TVC2Frame_CanDS301_Emerg_Store::TextsPage() {
  TCiA301EmergencyFrame::TextsPage();
  // The base call runs on any bus, but the row labels are filled in only under a CiA 301 bus;
  // otherwise this method leaves them as they are.
  if (!OnCiA301Bus()) return;
  ShowParamLabel(Field<uint8_t>(Vc2Fields::kErrorRegister), Panel_can_error_register_srt, ViewIndex);
  ShowParamLabel(Field<uint8_t>(Vc2Fields::kErrorCode), Panel_can_error_code_srt, ViewIndex);
  ShowParamLabel(Field<uint8_t>(Vc2Fields::kNumberOfErrors), Panel_can_number_errors_srt, ViewIndex);
}

namespace Vc2frm_CanDS301_Emerg_Store {
PageWatchList& List() { return g_list; }
}  // namespace Vc2frm_CanDS301_Emerg_Store

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS301_Emerg_Store, g_unit)
