/*
 * Supplies a shared auxiliary-speed page with its addresses, row positions, watch lists and
 * editors, and adds one row that chooses the role of the second analog input. That role is bit 3
 * of drive flag word 1, held in the parameter image. A user change goes into the image, then to
 * the caption and the drive; a read-back takes the opposite way, from the drive into the image and
 * the row. Type, enable and tabs are left to the base class.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_aux.h"

#include <mutex>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/Vc2ControlDiagrams.h"
#include "vc2/main/logic/Vc2Logic.h"

namespace {

using namespace Vc2Fields;

const LangText4 kSetAn2 = {{L"Imposta input An2", L"Set input An2", L"Régler entrée An2", L"设置输入 An2"}};
const LangText4 kAnalog2 = {{L"Analogico 2", L"Analog 2", L"Analogique 2", L"模拟 2"}};
const wchar_t* const kDigitalInput[4] = {L"In. Digitale ", L"Digital Input ", L"Entrée numérique ", L"数字输入 "};

constexpr unsigned kAn2Bit = 3;
const uint32_t kFlags1 = kDriveFlag1.offset;

// There is one list per tab. The type and both flag words stand in all three, so the rows above
// the tabs stay current whichever tab is polled.
Vc2WatchList g_analog{PageImg(kType_1594), PageImg(kDriveFlag1), PageImg(kMaximumSpeed_1556), PageImg(kSpeedOffset_1560),
                      PageImg(kDriveFlag3)};
// The type is read once; a second entry of it would only lengthen the request.
Vc2WatchList g_internal{PageImg(kType_1594), PageImg(kDriveFlag1), PageImg(kInsideSpeed), PageImg(kDriveFlag3)};
Vc2WatchList g_torque{PageImg(kType_1594), PageImg(kDriveFlag1), PageImg(kMaxTorqueLimit), PageImg(kTorqueLimitOffset),
                      PageImg(kDriveFlag3)};
PageUnit g_unit{"Vc2frm_mdb_speed_aux", MakePageFrame<TVC2Frame_mdb_speed_aux>, {&g_analog, &g_internal, &g_torque}};

// The main frame compares the outputs byte with the one it drew last: the
// complement makes it redraw its input and output images on its next run.
void MarkInOutImagesForRedraw() {
  vc2frame::Redraw(Vc2FrameRedraw::OutputImage);
}

// The gap between enableTop and pagesTop makes room for the input row added by the constructor: it
// starts at 80, is 28 px high and ends at 108, 6 px above the tabs.
const SpeedAuxLine kAux = {
    .height = 326,
    .typeTop = 22,
    .enableTop = 52,
    .pagesTop = 114,
    .type = kType_1594.offset,
    .flags = kDriveFlag3.offset,
    .lists = {&g_analog, &g_internal, &g_torque},
    .redrawDiagram = RedrawControlBlockDiagram,
    .flagsShown = MarkInOutImagesForRedraw,
};

}  // namespace

TVC2Frame_mdb_speed_aux::TVC2Frame_mdb_speed_aux(TComponent* owner, uint8_t view)
    : TSpeedAuxFrame(owner, view, kVc2PageLine, kAux) {
  Panel_set_type_input_7 =
      NewComboRow(GroupBox_rif_speed, 6, 425, 28, 150, 60, ComboBox_set_type_input_7, Panel_flgx_set_type_input_7);
  Panel_set_type_input_7->Top = 80;
  // Between the enable and the tabs, as it is shown.
  Panel_set_type_input_7->TabOrder = PageControl_rif_aux_vel->TabOrder;
  ComboBox_set_type_input_7->OnChange = Bind(this, &TVC2Frame_mdb_speed_aux::ComboBox_set_type_input_7Change);
}

// The offsets are signed and may go below zero, while the two full-scale values are unsigned. The
// torque pair is 16 bits wide, the speeds 32.
void TVC2Frame_mdb_speed_aux::CreateEditors() {
  AddEditor<uint32_t>(FlowPanel_vel_aux_analog_FS, kMaximumSpeed_1556, 100);
  AddEditor<int32_t>(FlowPanel_vel_aux_analog_Offset, kSpeedOffset_1560, 100);
  AddEditor<int32_t>(FlowPanel_vel_aux_interna, kInsideSpeed, 100);
  AddEditor<uint16_t>(FlowPanel_coppia_lim_FS, kMaxTorqueLimit, 70);
  AddEditor<int16_t>(FlowPanel_coppia_lim_Offset, kTorqueLimitOffset, 70);
}

void TVC2Frame_mdb_speed_aux::FillInputItems() {
  // The second analog input is digital input 9 on the large models, as the
  // other pages that set its role name it.
  ComboBox_set_type_input_7->Items->Clear();
  ComboBox_set_type_input_7->Items->Add(Tx(kAnalog2));
  // The mask keeps the language index within the four texts. In English, model 2 gives "Digital
  // Input 9" and model 1 "Digital Input 7".
  ComboBox_set_type_input_7->Items->Add(UnicodeString(kDigitalInput[UiLang() & 3u]) +
                                        (Vc2DriveModel() >= 2 ? L"9" : L"7"));
  // Clearing the list drops the selection, so it is set again from the image; item 0 is the analog
  // role, item 1 the digital one.
  ComboBox_set_type_input_7->ItemIndex = PageBit(ImageU16(kFlags1), kAn2Bit);
}

void TVC2Frame_mdb_speed_aux::LoadPage() {
  Panel_set_type_input_7->Visible = DevBusTypeOfSlot(ViewIndex) != kBusEtherNetIp;
  LoadTypeAndEnable();
  // The items depend on language and are normally filled with the texts; this covers a load that
  // finds the list empty.
  if (ComboBox_set_type_input_7->Items->Count == 0) FillInputItems();
  ComboBox_set_type_input_7->ItemIndex = PageBit(ImageU16(kFlags1), kAn2Bit);
  Panel_flgx_set_type_input_7->Caption = PageHexWord(ImageU16(kFlags1));
  MarkInOutImagesForRedraw();
}

void TVC2Frame_mdb_speed_aux::TextsPage() {
  ShowParamCaption(Field<uint16_t>(kFlags1), Panel_set_type_input_7, Tx(kSetAn2), nullptr, ViewIndex);
  FillInputItems();
  TSpeedAuxFrame::TextsPage();
}

void TVC2Frame_mdb_speed_aux::StatePage(uint16_t rights) {
  TSpeedAuxFrame::StatePage(rights);
  ApplyEditRightsPair(Field<uint16_t>(kFlags1), ComboBox_set_type_input_7, Panel_set_type_input_7, rights);
}

void TVC2Frame_mdb_speed_aux::ComboBox_set_type_input_7Change(TObject*) {
  // An index of -1 means no selection and must not be stored as a cleared bit.
  if (!Ready() || ComboBox_set_type_input_7->ItemIndex < 0) return;
  // Only bit 3 changes: 0x0010 with item 1 chosen becomes 0x0018. The image is written first
  // because the caption is built from it.
  SetImageU16(kFlags1, PageWithBit(ImageU16(kFlags1), kAn2Bit, ComboBox_set_type_input_7->ItemIndex == 1));
  Panel_flgx_set_type_input_7->Caption = PageHexWord(ImageU16(kFlags1));
  if (ViewIndex == 0) vc2frame::LayoutRemoteToolbars();
  SendIfLive(kFlags1);
}

void TVC2Frame_mdb_speed_aux::PageRefresh(const PageRefreshGate& gate) {
  // Other views, and passes without parameters, leave before the base refresh at the end as well.
  if (ViewIndex != 0 || !gate.params) return;
  RefreshTypeAndEnable();
  uint16_t fresh;
  // Only bit 3 is compared and taken over. With 0x0001 in the image and 0x000A read back, the
  // image becomes 0x0009: the difference in bits 0 and 1 is not adopted here.
  if (ReadBackU16(kFlags1, fresh) && PageBit(fresh, kAn2Bit) != PageBit(ImageU16(kFlags1), kAn2Bit)) {
    SetImageU16(kFlags1, PageWithBit(ImageU16(kFlags1), kAn2Bit, PageBit(fresh, kAn2Bit)));
    ComboBox_set_type_input_7->ItemIndex = PageBit(fresh, kAn2Bit);
    Panel_flgx_set_type_input_7->Caption = PageHexWord(ImageU16(kFlags1));
    vc2frame::LayoutRemoteToolbars();
  }
  TPageFrame::PageRefresh(gate);
}

namespace Vc2frm_mdb_speed_aux {
// Tab 0 and any number above 2 give the analog list, so the caller always gets a valid reference.
PageWatchList& List(unsigned tab) { return tab == 1 ? g_internal : tab == 2 ? g_torque : g_analog; }
}  // namespace Vc2frm_mdb_speed_aux

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_speed_aux, g_unit)
