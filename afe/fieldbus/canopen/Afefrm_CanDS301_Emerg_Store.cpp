/*
 * Shows the error register, the number of stored errors and the alarm history of the AFE drive.
 * One watch list reads all ten values into the image; the two single values get live displays,
 * while the shared emergency frame is given the offset of the history for its grid.
 */
#include "afe/fieldbus/canopen/Afefrm_CanDS301_Emerg_Store.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusParts.h"
#include "pages/PageBlocks.h"

namespace {

using namespace AfeFields;

constexpr uint32_t kHistory = kStoredError1.offset;  // 8 x u32, 1003h.1..8
// The grid line passes on only the first offset, so the entries must follow each other in steps of
// 4 bytes: the third lies at 8 and the eighth at 7 x 4 = 28.
static_assert(kStoredError8.offset == kHistory + 28, "the eight entries lie in a row");

AfeWatchList g_list{AfeImg(kErrorRegister), AfeImg(kPreDefinedErrorField), AfeImg(kStoredError1),
                    AfeImg(kStoredError2),  AfeImg(kStoredError3),         AfeImg(kStoredError4),
                    AfeImg(kStoredError5),  AfeImg(kStoredError6),         AfeImg(kStoredError7),
                    AfeImg(kStoredError8)};

// The button's rights are those of the error register, in view 0 only.
const CiA301EmergencyLine kLine{&kAfeCiA301Line, &g_list, kHistory, kPreDefinedErrorField.offset,
                                kErrorRegister.offset, false};

AfePageUnit g_unit{"Afefrm_CanDS301_Emerg_Store", MakePageFrame<TAfeFrame_CanDS301_Emerg_Store>, {&g_list}};

}  // namespace

TAfeFrame_CanDS301_Emerg_Store::TAfeFrame_CanDS301_Emerg_Store(TComponent* owner, uint8_t view)
    : TCiA301EmergencyFrame(owner, view, 395, 400, kAfePageLine, kLine) {
  GroupBox_DS301_alarm = NewTitleGroup(Panel_frm, 16);
  Panel_can_error_register_str = FieldbusValueRow(*this, GroupBox_DS301_alarm, 26, Panel_can_error_register_dat, 124);
  GroupBox_can_alarm_lis = NewTitleGroup(GroupBox_DS301_alarm, 14);
  AddClearButton(alTop, 169);
  Panel_can_number_errors_str = FieldbusValueRow(*this, GroupBox_can_alarm_lis, 26, Panel_can_number_errors_dat, 124);
  AddAlarmGrid({20, 101, 227});
}

void TAfeFrame_CanDS301_Emerg_Store::CreateEditors() {
  // Both are displays, not editors: the register is shown in hex because its bits matter, the
  // count as a plain number.
  AddLiveDisplay(Panel_can_error_register_dat, AfeImg(kErrorRegister), PageShow::Hex);
  AddLiveDisplay(Panel_can_number_errors_dat, AfeImg(kPreDefinedErrorField), PageShow::Unsigned);
}

void TAfeFrame_CanDS301_Emerg_Store::TextsPage() {
  TCiA301EmergencyFrame::TextsPage();
  // On any other bus these objects have no address, so their parameter labels are not filled in.
  if (!OnCiA301Bus()) return;
  ShowParamLabel(Image() + kErrorRegister.offset, Panel_can_error_register_str, ViewIndex);
  ShowParamLabel(Image() + kPreDefinedErrorField.offset, Panel_can_number_errors_str, ViewIndex);
}

namespace Afefrm_CanDS301_Emerg_Store {
PageWatchList& List() { return g_list; }
}  // namespace Afefrm_CanDS301_Emerg_Store

AFE_PAGE_CALLBACKS(Afefrm_CanDS301_Emerg_Store, g_unit)
