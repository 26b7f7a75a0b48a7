/*
 * Adapts the common input page to a drive under CANopen control. The base frame supplies the input
 * rows; this class hides the ones it has no text for, adds a row with the digital inputs in
 * hexadecimal and binds three panels to the latched positions. A single watch list feeds the page,
 * and it is resolved and polled only while the control type is CANopen.
 */
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_input.h"

#include "core/Globvar.h"
#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusParts.h"
#include "pages/PageBlocks.h"

namespace {

namespace F = Vc1Fields;

constexpr Vc1InputPageConfig kConfig{F::kInputSettings, 2, 0, 1, 2, 3, 4, 5, 6, 7, false};
const LangText4 kDigitalInputs = {{L"Input digitali", L"Input digitali", L"Input digitali", L"Input digitali"}};

// Each drive object is read back into its own cell.
PageWatchField Object(const Vc1BusField& f) { return PageLive(f.offset, f.size, f.offset); }

// The digital inputs and the settings are image fields, while the three latched positions are
// cells of _VC1.Bus, the same cells that Bus() points the panels and labels at.
Vc1WatchList g_list{Vc1Img(F::kDigitalInputs), Vc1Img(F::kInputSettings), Object(F::kCanLatchedInitialPosition),
                    Object(F::kCanLatchedFinalPosition), Object(F::kCanLatchedDeltaPosition)};
Vc1PageUnit g_unit{"VC1Frm_CanDS402_input", MakePageFrame<TVC1Frame_CanDS402_input>, {&g_list}};

bool CanOpenControl() { return kVc1PageLine.bus() == kBusCanOpen; }

// The table row is fixed to the CANopen positioner, and the entry is dereferenced untested, so an
// input passed here must have a record; the page asks for 0, 1 and 4.
const Vc1InputFunctionRecord& Row(unsigned input) {
  return *Vc1InputFunctionTable[kVc1InputsCanOpenPositioner].Input[input];
}

uint8_t* Bus(const Vc1BusField& f) { return reinterpret_cast<uint8_t*>(&_VC1.Bus) + f.offset; }

}  // namespace

TVC1Frame_CanDS402_input::TVC1Frame_CanDS402_input(TComponent* owner, uint8_t view)
    : TVC1InputFrame(owner, view, 413, kConfig) {
  // A second name for the panel the base already made, not a new control.
  Panel_in5_pos_mis_enable = Panel_in5_flag;
  // The settable rows hold no function text on this page.
  Panel_input_2->Visible = false;
  // Inputs 2, 3 and 5 are the ones ShowFunctions leaves out; a row shown again here needs its text
  // set there too.
  Panel_input_3->Visible = false;
  Panel_input_5->Visible = false;
  Panel_can_digital_inputs_str =
      FieldbusValueRow(*this, GroupBox_input_digitali, 28, Panel_can_digital_inputs_dat, 110);
  AddLiveDisplay(Panel_can_digital_inputs_dat, Vc1Img(F::kDigitalInputs), PageShow::Hex);
}

void TVC1Frame_CanDS402_input::AddLatchedPanels() {
  TPanel* panels[3] = {Panel_pos_cmp_mis1_dat, Panel_pos_cmp_mis2_dat, Panel_pos_delta_mis_dat};
  const Vc1BusField* fields[3] = {&F::kCanLatchedInitialPosition, &F::kCanLatchedFinalPosition,
                                  &F::kCanLatchedDeltaPosition};
  for (int i = 0; i < 3; ++i)
    Latched[i] = AddControl(
        std::make_unique<Vc1ValuePanel>(this, panels[i], Bus(*fields[i]), 4, Vc1ValuePanel::Offline::Hyphens));
}

void TVC1Frame_CanDS402_input::TextsPage() {
  TVC1InputFrame::TextsPage();
  ShowFunctions();
  ShowParamLabel(Bus(F::kCanLatchedInitialPosition), Panel_pos_cmp_mis1_str, ViewIndex);
  ShowParamLabel(Bus(F::kCanLatchedFinalPosition), Panel_pos_cmp_mis2_str, ViewIndex);
  ShowParamLabel(Bus(F::kCanLatchedDeltaPosition), Panel_pos_delta_mis_str, ViewIndex);
  Panel_can_digital_inputs_str->Caption = Tx(kDigitalInputs);
}

void TVC1Frame_CanDS402_input::ShowFunctions() {
  ShowFunction(Panel_input_0, Row(0));
  ShowFunction(Panel_input_1, Row(1));
  // Input 4 gets its caption and colour in separate steps, where inputs 0 and 1 leave both to
  // ShowFunction.
  SettingCaption(Panel_input_4, Tx(Row(4).Name));
  Panel_input_4->Font->Color = static_cast<TColor>(Vc1InputColour(Row(4)));
}

// Only the CANopen dictionary holds the page's objects.
void TVC1Frame_CanDS402_input::ResolveLists() {
  if (CanOpenControl()) g_list.Resolve();
}

void TVC1Frame_CanDS402_input::BuildCycle(PageRequestCycle& cycle) {
  // Same condition as in ResolveLists, so a list left unresolved there is not put into the cycle
  // either.
  if (CanOpenControl()) cycle.List(g_list);
}

namespace VC1Frm_CanDS402_input {
PageWatchList& List() { return g_list; }
}  // namespace VC1Frm_CanDS402_input

VC1_PAGE_CALLBACKS(VC1Frm_CanDS402_input, g_unit)
