/*
 * Builds a jog page whose reference is either digital or analog: each kind has its own sheet in
 * one page control, and the ramps sit below as common rows. CreateEditors ties the rows and the
 * mode combo to image fields, and ShowTab turns the combo's bit into the active sheet. The sheet
 * handlers refresh editors by their position in the editor list, so the order in CreateEditors is
 * binding.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_jog_DgAn.h"

#include "core/forms/ParamDisplay.h"
#include "pages/FieldPanelRows.h"
#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/position/Vc2JogPage.h"

#include "core/texts/DriveControlTexts.h"

namespace {

using namespace Vc2Fields;

const LangText4 kDigital = {{L"Digitale", L"Digital", L"Numérique", L"数字"}};
const LangText4 kAnalog = {{L"Analogico", L"Analog", L"Analogique", L"模拟"}};
const LangText4 kTxtMode = drivetext::kMode;

// Mask of bit 5 in the kDriveFlag3 word: clear selects the first combo item and sheet, set the
// second.
constexpr uint16_t kAnalogBit = 0x0020;
constexpr int kRow = 32;

Vc2WatchList g_watch{PageImg(kDriveFlag3),       PageImg(kJogSpeed_1328), PageImg(kMaximumSpeed_1544),
                     PageImg(kSpeedOffset_1548), PageImg(kJogAccel),      PageImg(kJogDecel)};
PageUnit g_unit{"Vc2frm_mdb_jog_DgAn",
                   MakePageFrame<TVC2Frame_mdb_jog_DgAn>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

TVC2Frame_mdb_jog_DgAn::TVC2Frame_mdb_jog_DgAn(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 411, 303, kVc2PageLine) {
  GroupBox_pos_jog = NewTitleGroup(Panel_frm, 16);
  Panel_JogTypeDigitAnalog =
      NewComboRow(GroupBox_pos_jog, 4, 395, kRow, 130, 56, ComboBox_JogTypeDigitAnalog, Panel_flgx_JogTypeDigitAnalog);
  Panel_JogTypeDigitAnalog->Top = 22;
  PageControl_JogTypeDigitAnalog = new TPageControl(this);
  PageControl_JogTypeDigitAnalog->Parent = GroupBox_pos_jog;
  PageControl_JogTypeDigitAnalog->SetBounds(4, 22 + kRow + 2, 395, 2 * kRow + 34);
  // The creation order gives the page indexes: digital is 0 and analog is 1, as ShowTab expects.
  TabSheet_digitale = NewTabSheet(PageControl_JogTypeDigitAnalog);
  TabSheet_analogico = NewTabSheet(PageControl_JogTypeDigitAnalog);
  FlowPanel_pos_jog_rif = NewFieldPanel(TabSheet_digitale, kRow);
  NewFieldPanels(*this, TabSheet_analogico, kRow, {&FlowPanel_vel_main_analog_FS, &FlowPanel_vel_main_analog_Offset});
  // With kRow 32 the page control starts at 56 and is 98 high, so the acceleration row lands at
  // 156 and the deceleration row at 188.
  const int below = PageControl_JogTypeDigitAnalog->Top() + PageControl_JogTypeDigitAnalog->Height() + 2;
  FlowPanel_pos_jog_acc = NewFieldPanel(GroupBox_pos_jog, kRow);
  FlowPanel_pos_jog_acc->Align = alNone;
  FlowPanel_pos_jog_acc->SetBounds(4, below, 395, kRow);
  FlowPanel_pos_jog_dec = NewFieldPanel(GroupBox_pos_jog, kRow);
  FlowPanel_pos_jog_dec->Align = alNone;
  FlowPanel_pos_jog_dec->SetBounds(4, below + kRow, 395, kRow);
  TabSheet_digitale->OnShow = Bind(this, &TVC2Frame_mdb_jog_DgAn::TabSheet_digitaleShow);
  TabSheet_analogico->OnShow = Bind(this, &TVC2Frame_mdb_jog_DgAn::TabSheet_analogicoShow);
}

void TVC2Frame_mdb_jog_DgAn::CreateEditors() {
  // These calls fix the editor indexes: 0 is the digital speed, 1 and 2 are the analog full scale
  // and offset, 3 and 4 the ramps. A new row belongs at the end, or the sheet handlers must change
  // with it.
  AddEditor<int32_t>(FlowPanel_pos_jog_rif, kJogSpeed_1328, 0);
  AddEditor<uint32_t>(FlowPanel_vel_main_analog_FS, kMaximumSpeed_1544, 100);
  AddEditor<int32_t>(FlowPanel_vel_main_analog_Offset, kSpeedOffset_1548, 100);
  AddEditor<uint32_t>(FlowPanel_pos_jog_acc, kJogAccel, 0);
  AddEditor<uint32_t>(FlowPanel_pos_jog_dec, kJogDecel, 0);
  JogType = AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_JogTypeDigitAnalog, kDriveFlag3.offset,
                                                       kAnalogBit, PageComboItems{&kDigital, &kAnalog}, nullptr,
                                                       Panel_flgx_JogTypeDigitAnalog, Panel_JogTypeDigitAnalog));
  // Only the user's choice switches the tab; the drive's moves the combo.
  JogType->OnUserChange = [this] { ShowTab(); };
}

// Falls back to the digital sheet while JogType is still null, that is, before CreateEditors has
// run.
void TVC2Frame_mdb_jog_DgAn::ShowTab() {
  PageControl_JogTypeDigitAnalog->ActivePageIndex = JogType && JogType->Bits() ? 1 : 0;
}

void TVC2Frame_mdb_jog_DgAn::LoadPage() { ShowTab(); }

void TVC2Frame_mdb_jog_DgAn::TextsPage() {
  GroupBox_pos_jog->Caption = Tx(kVc2JogTitle);
  TabSheet_digitale->Caption = Tx(kDigital);
  TabSheet_analogico->Caption = Tx(kAnalog);
}

void TVC2Frame_mdb_jog_DgAn::AfterTexts() {
  ShowParamCaption(Image() + kDriveFlag3.offset, Panel_JogTypeDigitAnalog, Tx(kTxtMode), nullptr, ViewIndex);
}

void TVC2Frame_mdb_jog_DgAn::TabSheet_digitaleShow(TObject*) {
  if (!Editors().empty()) Editors()[0]->ShowValue();
}

// Refreshes editors 1 and 2; the size test covers a sheet shown before the editors exist.
void TVC2Frame_mdb_jog_DgAn::TabSheet_analogicoShow(TObject*) {
  for (std::size_t i : {1u, 2u})
    if (i < Editors().size()) Editors()[i]->ShowValue();
}

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_jog_DgAn, g_unit)
