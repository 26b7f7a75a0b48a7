/*
 * Configures the shared control word page for EtherNet/IP and adds a control type box and two
 * assembly instance rows. The control type in the image is the centre of the page: it is loaded
 * into the box, changed by the user or taken over from the drive's read-back. The word tables work
 * out their bit names from a class computed on the same image, so a change of type also reaches
 * them. Only in view 0 does a choice go towards the drive; in the other views it stays in the
 * image.
 */
#include "vc2/fieldbus/eip/Vc2frm_EIP_Ctrl.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/WindowParts.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/pages/Vc2PageUnits.h"

namespace {

const LangText4 kTxtControlSet = {{L"Tipo Controllo", L"Control Set", L"Type Commande", L"控制类型"}};
const LangText4 kTxtInputInstance = {
    {L"Istanza assembly input", L"Input assembly instance", L"Instance assembly d'entrée", L"输入组件实例"}};
const LangText4 kTxtOutputInstance = {
    {L"Istanza assembly output", L"Output assembly instance", L"Instance assembly de sortie", L"输出组件实例"}};

constexpr const wchar_t* kDrop = L"---";
constexpr uint32_t kType = Vc2Fields::kModBusControl.offset;

// The control type and the values shown, and the selection index the
// operating class of a positioner depends on.
Vc2WatchList g_main{PageImg(Vc2Fields::kModBusControl),         PageLive(Vc2Fields::kStatusWordAux),
                    PageLive(Vc2Fields::kSaveDriveData),        PageLive(Vc2Fields::kDCBusVoltage),
                    PageImg(Vc2Fields::kSelectionIndex_7330),   PageLive(Vc2Fields::kMeasuredActivePower),
                    PageLive(Vc2Fields::kMeasuredReactivePower)};
// The speed-reference type has a register only: read where the bus gives it.
Vc2WatchList g_speedType{PageImg(Vc2Fields::kType_1592)};
// Output then input instance, their received bytes behind both.
Vc2WatchList g_instances{
    PageLive(Vc2Fields::kOutputAssemblyInstance.offset, 1, Vc2Fields::kOutputAssemblyInstance.offset + 2),
    PageLive(Vc2Fields::kInputAssemblyInstance.offset, 1, Vc2Fields::kInputAssemblyInstance.offset + 2)};

TVC2CtrlWordFrame::Layout PageLayout() {
  TVC2CtrlWordFrame::Layout l;
  // Leaves room for the rows the constructor adds to Panel_extras: the last starts at 58 and is 28
  // high, so it ends at 86.
  l.extras = 88;
  l.aux = true;
  l.dcBus = true;
  l.save = true;
  l.hyphens = kDrop;
  return l;
}

}  // namespace

TVC2Frame_EIP_Ctrl::TVC2Frame_EIP_Ctrl(TComponent* owner, uint8_t view) : TVC2CtrlWordFrame(owner, view, PageLayout()) {
  const int w = Panel_extras->GetWidth();
  TPanel* unused = nullptr;
  Panel_type_control = NewComboRow(Panel_extras, 0, w, 28, 190, 0, ComboBox_type_control, unused);
  // NewComboRow also gives back a second panel, for which this page has no use, so it is hidden.
  unused->Visible = false;
  ComboBox_type_control->OnChange = Bind(this, &TVC2Frame_EIP_Ctrl::ComboBox_type_controlChange);
  // The references let one helper fill the frame's own panel members. The row is taken out of
  // automatic alignment before SetBounds, so that the given top holds.
  auto row = [&](int top, TPanel*& str, TPanel*& dat) {
    str = NewRowPanel(Panel_extras, 28);
    str->Align = alNone;
    str->SetBounds(0, top, w, 28);
    dat = NewAlignedPanel(this, str, alRight, 60, bvLowered);
    dat->Color = clWhite;
    dat->ParentColor = false;
    dat->Alignment = taRightJustify;
  };
  row(30, Panel_IstanceMis_str, Panel_IstanceMis_dat);
  row(58, Panel_IstanceRif_str, Panel_IstanceRif_dat);
}

void TVC2Frame_EIP_Ctrl::CreateEditors() {
  SetLists({&g_main, &g_speedType, &g_instances});
  // The class is passed as a function rather than a value, so it can be worked out afresh from the
  // image after a field it depends on has changed.
  AddWords([this] { return Vc2WordClass(Image()); });
  Words->AddStateWord(Image_control_word, Panel_control_word_dat, Vc2WordTable::ClassControlEip, true);
  Words->AddStateWord(Image_status_word, Panel_status_word_dat, Vc2WordTable::ClassStatus, false);
  Words->AddLiveWord(Image_status_word_aux, Panel_status_word_aux_dat, Vc2WordTable::ClassAux,
                     Vc2Fields::kStatusWordAux);
  // Field 0 of the list is the output instance and belongs to the Rif panel, field 1 is the input
  // instance and belongs to the Mis panel. The captions in TextsPage follow the same pairing, so
  // the list order cannot change alone.
  AddValue(Panel_IstanceRif_dat, g_instances.Field(0), PageShow::Unsigned, kDrop);
  AddValue(Panel_IstanceMis_dat, g_instances.Field(1), PageShow::Unsigned, kDrop);
  AddValue(Panel_FieldBusSave_dat, PageLive(Vc2Fields::kSaveDriveData), PageShow::Unsigned, nullptr);
  AddValue(Panel_DC_Bus_dat, PageLive(Vc2Fields::kDCBusVoltage), PageShow::Scaled, nullptr, 1000, 3);
  AddValue(Panel_PwrP_dat, PageLive(Vc2Fields::kMeasuredActivePower), PageShow::Scaled, nullptr, 10, 1);
  AddValue(Panel_PwrQ_dat, PageLive(Vc2Fields::kMeasuredReactivePower), PageShow::Scaled, nullptr, 10, 1);
}

void TVC2Frame_EIP_Ctrl::ShowControlType() {
  // A control type past the nine names selects none.
  const uint16_t t = ImageU16(kType);
  ComboBox_type_control->ItemIndex = t < kDriveControlTypeCount ? static_cast<int>(t) : -1;
}

void TVC2Frame_EIP_Ctrl::LoadPage() {
  TVC2CtrlWordFrame::LoadPage();
  ShowControlType();
}

void TVC2Frame_EIP_Ctrl::TextsPage() {
  TVC2CtrlWordFrame::TextsPage();
  const uint8_t v = ViewIndex;
  ComboBox_type_control->Items->Clear();
  for (unsigned i = 0; i < kDriveControlTypeCount; ++i) ComboBox_type_control->Items->Add(DriveControlTypeName(i));
  // Refilling the box loses its selection, so it is set again from the image.
  ShowControlType();
  // The address is that of image 0 whatever view is open; the view goes along as a separate
  // argument. StatePage names the field in the same way.
  Vc2CtrlCaption(_VC2.DriveImage[0] + kType, kTxtControlSet, Tx(kTxtControlSet), Panel_type_control, v);
  Panel_IstanceMis_str->Caption = Tx(kTxtInputInstance);
  Panel_IstanceRif_str->Caption = Tx(kTxtOutputInstance);
  Vc2CtrlLabel(_VC2.Live.Bytes + Vc2Fields::kControlWord_Live660.offset, DictNames(Vc2Fields::kControlWord_Live660),
               Panel_control_word_str, v);
  Vc2CtrlLabel(_VC2.Live.Bytes + Vc2Fields::kStatusWord_Live664.offset, DictNames(Vc2Fields::kStatusWord_Live664),
               Panel_status_word_str, v);
}

void TVC2Frame_EIP_Ctrl::StatePage(uint16_t rights) {
  TVC2CtrlWordFrame::StatePage(rights);
  Vc2CtrlRightsPair(_VC2.DriveImage[0] + kType, ComboBox_type_control, Panel_type_control, rights);
}

void TVC2Frame_EIP_Ctrl::RefreshPage(const PageRefreshGate& gate) {
  // The fields the class depends on follow the drive while it follows its
  // bus; a new class renames the bits at the same refresh.
  if (!gate.params) return;
  // All three fields are compared one by one, as a change in any of them may give another class.
  for (const DictImageField& f : {Vc2Fields::kModBusControl, Vc2Fields::kSelectionIndex_7330, Vc2Fields::kType_1592}) {
    uint16_t rb = 0;
    // A field that has no read-back, or whose read-back equals the image, is left alone, so rb is
    // used only after a successful read.
    if (!ReadBackU16(f.offset, rb) || rb == ImageU16(f.offset)) continue;
    SetImageU16(f.offset, rb);
    // Of the three, only the control type has a box on this page; the other two just update the
    // image.
    if (f.offset == kType) ShowControlType();
  }
}

void TVC2Frame_EIP_Ctrl::ComboBox_type_controlChange(TObject*) {
  if (!Ready()) return;
  const int item = ComboBox_type_control->ItemIndex;
  // With nothing selected the index is -1, which the cast below would store as 65535.
  if (item < 0) return;
  // Read before the image is overwritten, so that choosing the same type again does not refresh
  // the remote buttons. The value is still passed to SendIfLive.
  const uint16_t before = ImageU16(kType);
  SetImageU16(kType, static_cast<uint16_t>(item));
  if (ViewIndex == 0) {
    // The remote band shows the buttons of the control type.
    if (before != item) vc2frame::RefreshRemoteButtons();
    SendIfLive(kType);
  } else {
    Words->DrawIdle();
  }
  // Done in every view, since the new type may change the names of the bits.
  Words->Redraw();
}

namespace {
// The unit gets no watch lists here, because the frame hands over its three through SetLists in
// CreateEditors.
PageUnit g_unit{"Vc2frm_EIP_Ctrl", MakePageFrame<TVC2Frame_EIP_Ctrl>};
}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_EIP_Ctrl, g_unit)
