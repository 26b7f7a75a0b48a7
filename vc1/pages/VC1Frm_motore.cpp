/*
 * Builds the motor data page and keeps its controls, the parameter image and the read-back values
 * in step. Loading fills the two combos from the image; a refresh goes the other way and copies a
 * differing read-back value into the image and then into the control. A choice in a combo is
 * written to the image first and then handed to SendIfLive. The motor type also decides the layout
 * of the pole rows, so each path that loads or changes it ends in ApplyMotorTypeLayout. The
 * editors must exist before that call, since it uses one of them without a null test.
 */
#include "vc1/pages/VC1Frm_motore.h"

#include <string>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldPanelRows.h"
#include "platform/ui/Buttons.h"
#include "vc1/pages/Vc1PageFrameHooks.h"
#include "vc1/pages/Vc1PageWidgets.h"
#include "vc1/pages/Vc1PageParts.h"

#include "pages/TreeCaptionTexts.h"

namespace {

namespace F_ = Vc1Fields;

const LangText4 kTitle = treetext::kMotorData;
// Upper limit of the pole combo, which lists poles while the image holds pole pairs: entries run
// from 2 to 50, and the index is the number of pairs less one.
constexpr int kPolePairsMax = 25;

// The same fields under every control type; the pattern polls the pole
// pitch as its two registers where the dictionary holds it so.
#define VC1_MOTOR_FIELDS                                                                                             \
  Vc1Img(F_::kMagnetFlux), Vc1Img(F_::kMotorType), Vc1Img(F_::kNominalSpeed), Vc1Img(F_::kNominalCurrent),           \
      Vc1Img(F_::kPeakCurrent), Vc1Img(F_::kStallCurrent), Vc1Img(F_::kNominalVoltage), Vc1Img(F_::kMotorPolePairs), \
      Vc1Img(F_::kPhaseResistance), Vc1Img(F_::kSynchronousInductance), Vc1Img(F_::kI2tTime), Vc1Img(F_::kPolePitch)
Vc1WatchList g_canOpen{VC1_MOTOR_FIELDS};
Vc1WatchList g_other{VC1_MOTOR_FIELDS};
#undef VC1_MOTOR_FIELDS
Vc1PageUnit g_unit{"VC1Frm_motore", MakePageFrame<TVC1Frame_motore>, {&g_other, &g_canOpen}};

// Read afresh at each call, so the choice of list follows a change of the bus setting.
uint16_t ControlType() { return kVc1PageLine.bus(); }

}  // namespace

TVC1Frame_motore::TVC1Frame_motore(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 470, 480) {
  GroupBox_dati_motore = NewTitleGroup(Panel_frm, 16);
  Panel_motor_type = NewRowPanel(GroupBox_dati_motore, 30);
  ComboBox_motor_type = Vc1RightCombo(this, Panel_motor_type, 230);
  ComboBox_motor_type->OnChange = Bind(this, &TVC1Frame_motore::ComboBox_motor_typeChange);
  Panel_poli_motore = NewRowPanel(GroupBox_dati_motore, 30);
  ComboBox_poli_motore_rotativo = Vc1RightCombo(this, Panel_poli_motore, 70);
  ComboBox_poli_motore_rotativo->OnChange = Bind(this, &TVC1Frame_motore::ComboBox_poli_motore_rotativoChange);
  // Shares the row with the combo and shows a fixed 2. Both go to ShowVc1MotorTypeRows, together
  // with the motor type, whenever the layout is applied.
  Panel_poli_motore_linear = new TPanel(this);
  Panel_poli_motore_linear->Parent = Panel_poli_motore;
  Panel_poli_motore_linear->Align = alRight;
  Panel_poli_motore_linear->Width = 70;
  Panel_poli_motore_linear->Caption = L"2 ";
  Panel_poli_motore_linear->Alignment = taRightJustify;
  // Fills the panel pointers that CreateEditors later passes to AddEditor, so it has to run first.
  NewFieldPanels(*this, GroupBox_dati_motore, 30,
                 {&FlowPanel_passo_polare, &FlowPanel_vel_nom, &FlowPanel_corr_nom, &FlowPanel_corr_picco,
                  &FlowPanel_corr_stallo, &FlowPanel_volt_nom, &FlowPanel_resist_fase, &FlowPanel_indutt_sincrona,
                  &FlowPanel_flux_magnete, &FlowPanel_I2t_time});
  TPanel* resetRow = NewRowPanel(GroupBox_dati_motore, 34);
  BitBtn_reset_encoder_autofasa = new TBitBtn(this);
  BitBtn_reset_encoder_autofasa->Parent = resetRow;
  BitBtn_reset_encoder_autofasa->Align = alRight;
  BitBtn_reset_encoder_autofasa->Width = 40;
  BitBtn_reset_encoder_autofasa->Caption = L"R";
  BitBtn_reset_encoder_autofasa->ShowHint = true;
  BitBtn_reset_encoder_autofasa->OnClick = Bind(this, &TVC1Frame_motore::BitBtn_reset_encoder_autofasaClick);
}

void TVC1Frame_motore::CreateEditors() {
  MemoNominalSpeed = AddEditor<uint16_t>(FlowPanel_vel_nom, F_::kNominalSpeed, 0, 0, 20000, 70);
  AddEditor<uint16_t>(FlowPanel_corr_nom, F_::kNominalCurrent, 2, 0, 60000, 70);
  AddEditor<uint16_t>(FlowPanel_corr_picco, F_::kPeakCurrent, 2, 0, 60000, 70);
  AddEditor<uint16_t>(FlowPanel_corr_stallo, F_::kStallCurrent, 2, 0, 60000, 70);
  MemoNominalVoltage = AddEditor<uint16_t>(FlowPanel_volt_nom, F_::kNominalVoltage, 0, 10, 460, 70);
  AddEditor<uint16_t>(FlowPanel_resist_fase, F_::kPhaseResistance, 2, 1, 25000, 70);
  AddEditor<uint16_t>(FlowPanel_indutt_sincrona, F_::kSynchronousInductance, 2, 1, 65000, 70);
  AddEditor<uint16_t>(FlowPanel_flux_magnete, F_::kMagnetFlux, 3, 1, 65000, 70);
  AddEditor<uint16_t>(FlowPanel_I2t_time, F_::kI2tTime, 0, 1, 3000, 70);
  // The one 32-bit editor: its limit of 1000000 does not fit in the 16 bits of the others, which
  // end at 65535.
  MemoPolePitch = AddEditor<uint32_t>(FlowPanel_passo_polare, F_::kPolePitch, 3, 1, 1000000, 90);
}

void TVC1Frame_motore::ShowValues() {
  const uint8_t ready = Unit()->PageReady;
  // Held at 0 while the editors are rewritten, then put back to the earlier value and not to 1, so
  // a page that was not ready before the call does not become ready through it.
  Unit()->PageReady = 0;
  for (const auto& e : Editors()) e->ShowValue();
  Unit()->PageReady = ready;
}

// Works from the type in the image, not from the combo, so callers must store a new type before
// they call it. The nominal speed caption is redrawn here as well.
void TVC1Frame_motore::ApplyMotorTypeLayout() {
  MemoNominalSpeed->ShowCaption(ViewIndex);
  ShowVc1MotorTypeRows(ImageU16(F_::kMotorType.offset), Panel_poli_motore, ComboBox_poli_motore_rotativo,
                       Panel_poli_motore_linear, FlowPanel_passo_polare);
}

void TVC1Frame_motore::LoadPage() {
  const uint16_t type = ImageU16(F_::kMotorType.offset);
  // A type outside 0..2 leaves the combo without a selection instead of showing a wrong name; the
  // image keeps the value.
  ComboBox_motor_type->ItemIndex = type < 3 ? type : -1;
  const int pairs = ImageU16(F_::kMotorPolePairs.offset);
  // With 4 pairs in the image the index is 3, whose text is "8"; 0 or 26 pairs select nothing.
  ComboBox_poli_motore_rotativo->ItemIndex = pairs >= 1 && pairs <= kPolePairsMax ? pairs - 1 : -1;
  ApplyMotorTypeLayout();
}

void TVC1Frame_motore::TextsPage() {
  ShowParamLabel(Field<uint16_t>(F_::kMotorType), Panel_motor_type, ViewIndex);
  GroupBox_dati_motore->Caption = Tx(kTitle);
  // Both lists are rebuilt in the current language or from numbers, so each selection is set again
  // from the image after its list is filled.
  ComboBox_poli_motore_rotativo->Items->Clear();
  for (int n = 1; n <= kPolePairsMax; ++n) ComboBox_poli_motore_rotativo->Items->Add(std::to_wstring(2 * n));
  const int pairs = ImageU16(F_::kMotorPolePairs.offset);
  ComboBox_poli_motore_rotativo->ItemIndex = pairs >= 1 && pairs <= kPolePairsMax ? pairs - 1 : -1;
  ComboBox_motor_type->Items->Clear();
  for (const LangText4& t : kVc1MotorTypeNames) ComboBox_motor_type->Items->Add(Tx(t));
  const uint16_t type = ImageU16(F_::kMotorType.offset);
  ComboBox_motor_type->ItemIndex = type < 3 ? type : -1;
  ShowParamLabel(Field<uint16_t>(F_::kMotorPolePairs), Panel_poli_motore, ViewIndex);
  BitBtn_reset_encoder_autofasa->Hint = Tx(kVc1ResetAutophasingHint);
}

void TVC1Frame_motore::StatePage(uint16_t rights) {
  // The two combos are not made through AddEditor, so their rights are applied here, each together
  // with its row panel.
  ApplyEditRightsPair(Field<uint16_t>(F_::kMotorType), ComboBox_motor_type, Panel_motor_type, rights);
  ApplyEditRightsPair(Field<uint16_t>(F_::kMotorPolePairs), ComboBox_poli_motore_rotativo, Panel_poli_motore, rights);
}

void TVC1Frame_motore::PageRefresh(const PageRefreshGate& gate) {
  // When parameters are not due or the refresh is held, neither the image nor a control is
  // touched.
  if (!gate.params || Unit()->RefreshHeld()) return;
  uint16_t v = 0;
  // Acts only on a value that was read and differs from the image, so an unchanged type does not
  // reset the combo or lay out the rows again. The image is set first because the layout reads it.
  if (ReadBackU16(F_::kMotorType.offset, v) && v != ImageU16(F_::kMotorType.offset)) {
    SetImageU16(F_::kMotorType.offset, v);
    ComboBox_motor_type->ItemIndex = v < 3 ? v : -1;
    ApplyMotorTypeLayout();
  }
  if (ReadBackU16(F_::kMotorPolePairs.offset, v) && v != ImageU16(F_::kMotorPolePairs.offset)) {
    SetImageU16(F_::kMotorPolePairs.offset, v);
    // An out-of-range count is still kept in the image, and only the selection goes blank.
    ComboBox_poli_motore_rotativo->ItemIndex = v >= 1 && v <= kPolePairsMax ? v - 1 : -1;
  }
  for (const auto& e : Editors())
    if (const void* rb = ReadBack(e->FieldAddress())) e->SyncValue(rb);
}

PageWatchList* TVC1Frame_motore::PolledList() { return ControlType() == 2 ? &g_canOpen : &g_other; }

// Resolves just the list that PolledList picks at the time of the call.
void TVC1Frame_motore::ResolveLists() { PolledList()->Resolve(); }

void TVC1Frame_motore::ComboBox_motor_typeChange(TObject*) {
  if (!Ready()) return;
  const int i = ComboBox_motor_type->ItemIndex;
  // No selection gives -1, which the cast below would turn into 65535.
  if (i < 0) return;
  SetImageU16(F_::kMotorType.offset, static_cast<uint16_t>(i));
  ApplyMotorTypeLayout();
  // The hook is optional and is told whether the change came from view 0. It runs after the image
  // holds the new type and before the value is passed on for sending.
  if (g_Vc1PageFrame.MotorTypeChanged) g_Vc1PageFrame.MotorTypeChanged(ViewIndex == 0);
  SendIfLive(F_::kMotorType.offset);
}

void TVC1Frame_motore::ComboBox_poli_motore_rotativoChange(TObject*) {
  if (!Ready()) return;
  const int i = ComboBox_poli_motore_rotativo->ItemIndex;
  if (i < 0) return;
  // Turns the index back into pairs: the entry "8" has index 3 and stores 4.
  SetImageU16(F_::kMotorPolePairs.offset, static_cast<uint16_t>(i + 1));
  SendIfLive(F_::kMotorPolePairs.offset);
}

void TVC1Frame_motore::BitBtn_reset_encoder_autofasaClick(TObject*) {
  // Only view 0 may start the reset; in other views the button does nothing.
  if (!Ready() || ViewIndex != 0) return;
  Vc1ResetAutophasing(*this);
}

void Vc1MotorePageShowValues(uint8_t view) {
  if (TVC1Frame_motore* f = VC1Frame_motore(view)) f->ShowValues();
}

// Goes through the unit's PageLoad rather than calling the frame's LoadPage directly, and does
// nothing when the view has no page.
void Vc1MotorePageLoad(uint8_t view) {
  if (VC1Frame_motore(view)) g_unit.PageLoad(view);
}

namespace VC1Frm_motore {
PageWatchList& CanOpenList() { return g_canOpen; }
PageWatchList& OtherList() { return g_other; }
}  // namespace VC1Frm_motore

VC1_PAGE_CALLBACKS(VC1Frm_motore, g_unit)
