/*
 * Builds the flux regulation page and keeps two bits of the MotorFlag2 word in step with their
 * controls. LoadPage fills the controls from the view's image, and Layout then stacks the groups
 * for the motor type and the mode bit. The two handlers put a user's choice into the image, while
 * PageRefresh takes the same bits from the read-back copy. Layout reads only the image, so the
 * image must be written before it is called.
 */
#include "vc2/pages/regulators/Vc2frm_pid_flux.h"

#include "core/forms/ParamDisplay.h"
#include "pages/FlagBit.h"
#include "pages/PageBlocks.h"

namespace {

const LangText4 kTitle = {{L"Regolazione flusso", L"Flux regulation", L"Régulation du flux", L"磁通调节"}};
const LangText4 kPidFlux = {{L"PID flusso", L"PID flux", L"PID flux", L"磁通 PID"}};
const LangText4 kPidDeflux = {{L"PID deflussaggio", L"PID field weakening", L"PID défluxage", L"弱磁 PID"}};
const LangText4 kPidDesat = {{L"PID desaturazione Vd", L"PID desaturation Vd", L"PID désaturation Vd",
                              L"Vd 去饱和 PID"}};
const LangText4 kEnableDeflux = {{L"Abilita deflussaggio", L"Enable field weakening", L"Activer le défluxage",
                                  L"始能弱磁"}};
const LangText4 kFluxControl = {{L"Controllo flusso", L"Flux control", L"Contrôle du flux", L"磁通控制"}};
const LangText4 kModeBoth = {{L"PID defluss./flusso", L"PID field weak./flux", L"PID défluxage/flux",
                              L"弱磁/磁通 PID"}};
const LangText4 kModeDeflux = {{L"PID deflussaggio", L"PID field weakening", L"PID défluxage", L"弱磁 PID"}};

// The flag word is polled for its two bits, which PageRefresh takes over; the other eight entries
// are the values behind the editors. The motor type is not polled, so Layout follows the type
// already in the image.
Vc2WatchList g_watch{PageImg(Vc2Fields::kMotorFlag2),         PageImg(Vc2Fields::kKVoltageReference),
                     PageImg(Vc2Fields::kKReferenceVd),       PageImg(Vc2Fields::kFluxKp),
                     PageImg(Vc2Fields::kFluxKi),             PageImg(Vc2Fields::kFieldWeakeningKp),
                     PageImg(Vc2Fields::kFieldWeakeningKi),   PageImg(Vc2Fields::kKpDesaturationVd),
                     PageImg(Vc2Fields::kKiDesaturationVd)};
PageUnit g_unit{"Vc2frm_pid_flux", MakePageFrame<TVC2Frame_pid_flux>, {&g_watch}};

const uint32_t kFlags = Vc2Fields::kMotorFlag2.offset;
constexpr unsigned kBitMode = 0;    // 1: field-weakening regulator only
constexpr unsigned kBitDeflux = 9;  // field weakening of types 0..2
constexpr int kRowHeight = 34;

}  // namespace

// Tops and heights given here are provisional, since Layout sets them again from the motor type.
// The captions are likewise replaced by TextsPage.
TVC2Frame_pid_flux::TVC2Frame_pid_flux(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 485, 433, kVc2PageLine) {
  GroupBox_reg_flux = NewTitleGroup(Panel_frm, 16);
  const int inner = GroupBox_reg_flux->GetClientWidth() - 4;
  Panel_reg_flux = NewBlankPanel(this, GroupBox_reg_flux, alNone, inner, 200);
  Panel_reg_flux->SetBounds(2, 22, inner, 200);

  Panel_MotBruslessDeflux = NewBlankPanel(this, Panel_reg_flux, alNone, inner, kRowHeight);
  Panel_flg_MotBruslessDeflux = NewFlagPanel(Panel_MotBruslessDeflux, 48);
  Panel_flg_MotBruslessDeflux->SetBounds(inner - 52, 7, 48, 20);
  Panel_MotBruslessDeflux_on_off = NewBlankPanel(this, Panel_MotBruslessDeflux, alNone, 35, 20);
  Panel_MotBruslessDeflux_on_off->SetBounds(inner - 92, 7, 35, 20);
  Panel_MotBruslessDeflux_on_off->Font->Name = L"Arial";
  Panel_MotBruslessDeflux_on_off->Font->Height = -13;
  Panel_MotBruslessDeflux_on_off->Font->Style = TFontStyles() << fsBold;
  CheckBox_MotBruslessDeflux = new TCheckBox(this);
  CheckBox_MotBruslessDeflux->Parent = Panel_MotBruslessDeflux;
  CheckBox_MotBruslessDeflux->SetBounds(6, 8, inner - 104, 18);
  CheckBox_MotBruslessDeflux->Font->Name = L"Arial";
  CheckBox_MotBruslessDeflux->Font->Height = -13;
  CheckBox_MotBruslessDeflux->Caption = L"Abilita deflussaggio";
  CheckBox_MotBruslessDeflux->OnClick = Bind(this, &TVC2Frame_pid_flux::CheckBox_MotBruslessDefluxClick);

  // This row lies at the same place as the enable row above; Layout shows one of the two.
  Panel_RegFluxMode = NewComboRow(Panel_reg_flux, 0, inner, kRowHeight, 157, 48, ComboBox_RegFluxMode,
                                  Panel_flg_RegFluxMode);
  Panel_RegFluxMode->Caption = L"Controllo flusso";
  ComboBox_RegFluxMode->OnChange = Bind(this, &TVC2Frame_pid_flux::ComboBox_RegFluxModeChange);

  GroupBox_pid_deflux = NewTitleGroup(Panel_reg_flux, 14, alNone);
  GroupBox_pid_deflux->SetBounds(0, kRowHeight, inner, 3 * kRowHeight + 24);
  GroupBox_pid_deflux->Caption = L"PID Deflussaggio";
  FlowPanel_KrifTensione = NewFieldPanel(GroupBox_pid_deflux, kRowHeight);
  FlowPanel_kp_deflux = NewFieldPanel(GroupBox_pid_deflux, kRowHeight);
  FlowPanel_ki_deflux = NewFieldPanel(GroupBox_pid_deflux, kRowHeight);

  GroupBox_pid_flux = NewTitleGroup(Panel_reg_flux, 14, alNone);
  GroupBox_pid_flux->SetBounds(0, 0, inner, 2 * kRowHeight + 24);
  GroupBox_pid_flux->Caption = L"PID Flusso";
  FlowPanel_kp_flux = NewFieldPanel(GroupBox_pid_flux, kRowHeight);
  FlowPanel_ki_flux = NewFieldPanel(GroupBox_pid_flux, kRowHeight);

  GroupBox_PID_desatVd = NewTitleGroup(GroupBox_reg_flux, 14, alNone);
  GroupBox_PID_desatVd->SetBounds(2, 0, inner, 3 * kRowHeight + 24);
  GroupBox_PID_desatVd->Caption = L"PID desaturazione Vd";
  FlowPanel_KrifVd = NewFieldPanel(GroupBox_PID_desatVd, kRowHeight);
  FlowPanel_kp_desatVd = NewFieldPanel(GroupBox_PID_desatVd, kRowHeight);
  FlowPanel_ki_desatVd = NewFieldPanel(GroupBox_PID_desatVd, kRowHeight);
}

void TVC2Frame_pid_flux::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_KrifTensione, Vc2Fields::kKVoltageReference, 70);
  AddEditor<uint16_t>(FlowPanel_KrifVd, Vc2Fields::kKReferenceVd, 70);
  AddEditor<uint16_t>(FlowPanel_kp_flux, Vc2Fields::kFluxKp, 0);
  AddEditor<uint16_t>(FlowPanel_ki_flux, Vc2Fields::kFluxKi, 0);
  AddEditor<uint16_t>(FlowPanel_kp_deflux, Vc2Fields::kFieldWeakeningKp, 0);
  AddEditor<uint16_t>(FlowPanel_ki_deflux, Vc2Fields::kFieldWeakeningKi, 0);
  AddEditor<uint16_t>(FlowPanel_kp_desatVd, Vc2Fields::kKpDesaturationVd, 0);
  AddEditor<uint16_t>(FlowPanel_ki_desatVd, Vc2Fields::kKiDesaturationVd, 0);
}

// Both panels show the same word, because the mode and the enable are bits of it. One changed bit
// therefore has to update both.
void TVC2Frame_pid_flux::ShowFlags() {
  const UnicodeString hex = PageHexWord(ImageU16(kFlags));
  Panel_flg_RegFluxMode->Caption = hex;
  Panel_flg_MotBruslessDeflux->Caption = hex;
}

// Stacks the groups from top to bottom, each placed under the one before, so the order of the
// calls matters. With 34-pixel rows the field-weakening group runs from 34 to 160 and the flux
// group from 160 to 252; Panel_reg_flux then ends at 252 with the flux group shown and at 160
// without it.
void TVC2Frame_pid_flux::Layout() {
  const uint16_t type = ImageU16(Vc2Fields::kTypeMotor.offset);
  const bool synchronous = type <= 2;
  // For types 0 to 2 the mode bit is ignored, so a value left in it cannot bring up the flux
  // group.
  const bool fluxShown = !synchronous && !PageBit(ImageU16(kFlags), kBitMode);
  Panel_MotBruslessDeflux->Visible = synchronous;
  Panel_RegFluxMode->Visible = !synchronous;
  Panel_RegFluxMode->SetTop(0);
  Panel_MotBruslessDeflux->SetTop(0);
  GroupBox_pid_deflux->SetTop(Panel_RegFluxMode->GetTop() + Panel_RegFluxMode->GetHeight());
  GroupBox_pid_flux->SetTop(GroupBox_pid_deflux->GetTop() + GroupBox_pid_deflux->GetHeight());
  GroupBox_pid_flux->Visible = fluxShown;
  // The panel is cut at the last group shown. The desaturation group hangs under the panel, so it
  // moves up when the flux group is hidden.
  TControl* last = fluxShown ? static_cast<TControl*>(GroupBox_pid_flux) : GroupBox_pid_deflux;
  Panel_reg_flux->SetHeight(last->GetTop() + last->GetHeight());
  GroupBox_PID_desatVd->SetTop(Panel_reg_flux->GetTop() + Panel_reg_flux->GetHeight());
  GroupBox_PID_desatVd->Visible = !synchronous;
}

void TVC2Frame_pid_flux::LoadPage() {
  const uint16_t flags = ImageU16(kFlags);
  ShowOnOffState(CheckBox_MotBruslessDeflux, Panel_MotBruslessDeflux_on_off, PageBit(flags, kBitDeflux));
  ComboBox_RegFluxMode->ItemIndex = PageBit(flags, kBitMode) ? 1 : 0;
  ShowFlags();
  Layout();
}

void TVC2Frame_pid_flux::TextsPage() {
  GroupBox_reg_flux->Caption = Tx(kTitle);
  GroupBox_pid_flux->Caption = Tx(kPidFlux);
  GroupBox_pid_deflux->Caption = Tx(kPidDeflux);
  GroupBox_PID_desatVd->Caption = Tx(kPidDesat);
  ShowParamCaption(Field<uint16_t>(kFlags), CheckBox_MotBruslessDeflux, Tx(kEnableDeflux), nullptr, ViewIndex);
  // The list is built again in the page language, so the selection has to be given once more from
  // the image.
  FillCombo2(ComboBox_RegFluxMode, kModeBoth, kModeDeflux, PageBit(ImageU16(kFlags), kBitMode) ? 1 : 0);
  ShowParamCaption(Field<uint16_t>(kFlags), Panel_RegFluxMode, Tx(kFluxControl), nullptr, ViewIndex);
}

// Both controls edit bits of one word, so their rights are looked up under the same address.
void TVC2Frame_pid_flux::StatePage(uint16_t rights) {
  ApplyEditRightsPair(Field<uint16_t>(kFlags), ComboBox_RegFluxMode, Panel_RegFluxMode, rights);
  ApplyEditRightsEdit(Field<uint16_t>(kFlags), CheckBox_MotBruslessDeflux, rights);
}

// Layout is not needed here: it reads the motor type and bit 0, not the enable in bit 9. Only the
// hex word has to follow the click.
void TVC2Frame_pid_flux::CheckBox_MotBruslessDefluxClick(TObject*) {
  FlagCheckClicked(*this, kFlags, CheckBox_MotBruslessDeflux, Panel_MotBruslessDeflux_on_off, kBitDeflux,
                   [this] { ShowFlags(); });
}

void TVC2Frame_pid_flux::ComboBox_RegFluxModeChange(TObject*) {
  if (!Ready()) return;
  // The image comes first, because ShowFlags and Layout read the new mode from it. Item 1, field
  // weakening only, sets bit 0 and hides the flux group.
  SetImageU16(kFlags, PageWithBit(ImageU16(kFlags), kBitMode, (ComboBox_RegFluxMode->ItemIndex & 1) != 0));
  ShowFlags();
  Layout();
  SendIfLive(kFlags);
}

void TVC2Frame_pid_flux::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (!gate.params) return;
  // Only the page's two bits are taken; the controls run no handler here.
  uint16_t fresh;
  // Without a read-back copy of the word there is nothing to compare, and the page stays as it is.
  if (!ReadBackU16(kFlags, fresh)) return;
  // Each bit is compared and taken over alone, so the rest of the word in the image stays. With
  // 0x0200 in the image and 0x0001 from the drive, this step gives 0x0201 and hides the flux
  // group; the next clears bit 9 and leaves 0x0001.
  if (PageBit(fresh, kBitMode) != PageBit(ImageU16(kFlags), kBitMode)) {
    SetImageU16(kFlags, PageWithBit(ImageU16(kFlags), kBitMode, PageBit(fresh, kBitMode)));
    ComboBox_RegFluxMode->ItemIndex = PageBit(fresh, kBitMode) ? 1 : 0;
    ShowFlags();
    Layout();
  }
  // Taken after the mode so that it works on the word already updated above. This bit moves no
  // group, hence no Layout.
  if (PageBit(fresh, kBitDeflux) != PageBit(ImageU16(kFlags), kBitDeflux)) {
    SetImageU16(kFlags, PageWithBit(ImageU16(kFlags), kBitDeflux, PageBit(fresh, kBitDeflux)));
    ShowOnOffState(CheckBox_MotBruslessDeflux, Panel_MotBruslessDeflux_on_off, PageBit(fresh, kBitDeflux));
    ShowFlags();
  }
}

PAGE_UNIT_CALLBACKS(Vc2frm_pid_flux, g_unit)
