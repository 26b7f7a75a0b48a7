/*
 * Fits the shared VC1 digital input page to a drive under I/O or Modbus control. Vc1MdbInputLayout
 * turns the three control types of the view's image into a layout state and shows or hides the
 * rows from it. It runs again after a load, after new texts and when the drive reports another
 * Modbus control type. The positions latched by input 5 are polled as register pairs into
 * read-back cells and shown in three value panels.
 */
#include "vc1/fieldbus/modbus/VC1Frm_mdb_input.h"

#include <cstddef>

#include "core/Globvar.h"
#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"

namespace {

namespace F = Vc1Fields;

constexpr Vc1InputPageConfig kConfig{F::kSettingInputs, 4, 0, 1, 2, 3, 4, 7, 8, 9, true};

// A latched position is two registers, the first carrying the high half:
// each is polled into its half of the position's read-back cell.
constexpr uint32_t kLatchedReadBack = offsetof(Vc1BusObjects, LatchedPositionReadBack);
// The index 0 to 2 (initial, final, delta) is shared by the watch entries, the value panels and
// the labels, so reordering this array means reordering those as well.
const Vc1BusField* const kLatched[3] = {&F::kLatchedInitialPosition, &F::kLatchedFinalPosition,
                                        &F::kLatchedDeltaPosition};
// The read-back cells are 4 bytes apart and little-endian, so the high half belongs at +2. For
// position 1 the first register lands at 4 + 2 = 6 and the second at 4.
PageWatchField HighRegister(int i) { return PageLive(kLatched[i]->offset, 2, kLatchedReadBack + 4 * i + 2); }
PageWatchField LowRegister(int i) { return PageLive(kLatched[i]->offset + 2, 2, kLatchedReadBack + 4 * i); }

Vc1WatchList g_list{Vc1Img(F::kModbusControlMode), Vc1Img(F::kSettingInputs), HighRegister(0), LowRegister(0),
                    HighRegister(1), LowRegister(1), HighRegister(2), LowRegister(2)};
Vc1PageUnit g_unit{"VC1Frm_mdb_input", MakePageFrame<TVC1Frame_mdb_input>, {&g_list}};

uint8_t* Bus(uint32_t offset) { return reinterpret_cast<uint8_t*>(&_VC1.Bus) + offset; }

}  // namespace

TVC1Frame_mdb_input::TVC1Frame_mdb_input(TComponent* owner, uint8_t view) : TVC1InputFrame(owner, view, 390, kConfig) {
  // A second name for the panel the base page created, not another control.
  Panel_in5_pos_mis_dat = Panel_in5_flag;
}

void TVC1Frame_mdb_input::AddLatchedPanels() {
  TPanel* panels[3] = {Panel_pos_cmp_mis1_dat, Panel_pos_cmp_mis2_dat, Panel_pos_delta_mis_dat};
  for (int i = 0; i < 3; ++i) {
    const uint32_t at = kLatched[i]->offset;
    // The last two addresses are the position's first and second register, 2 bytes apart.
    Latched[i] = AddControl(std::make_unique<Vc1ValuePanel>(this, panels[i], Bus(at), Bus(at), Bus(at + 2),
                                                            Vc1ValuePanel::Offline::Hyphens));
  }
}

// Sets the visibility of the rows it governs from the current image and not from the previous
// layout, so it can be called at any time and as often as needed.
void TVC1Frame_mdb_input::Vc1MdbInputLayout() {
  const Vc1MdbInputLayoutState s = Vc1MdbInputLayoutOf(
      ImageU16(F::kControlType.offset), ImageU16(F::kIoControlMode.offset), ImageU16(F::kModbusControlMode.offset));
  auto function = [this](unsigned n) -> const Vc1InputFunctionRecord& { return Vc1InputFunctionOfInput(ViewIndex, n); };
  // A fixed row names its function; a settable one shows its controls.
  auto row = [&](unsigned n, TPanel* text, bool settable, std::initializer_list<TControl*> controls) {
    // Text and controls share the row, so exactly one of them is visible.
    for (TControl* c : controls) c->Visible = settable;
    text->Visible = !settable;
    if (settable)
      text->Caption = L"";
    else
      ShowFunction(text, function(n));
  };
  ShowFunction(Panel_input_0, function(0));
  ShowFunction(Panel_input_1, function(1));
  Panel_modo_input_power->Visible = s.powerMode;
  row(2, Panel_input_2, s.limitsSettable,
      {CheckBox_fine_corsa_CW_enable, Panel_fine_corsa_CW_enable_on_off, ComboBox_fine_corsa_CW_volt});
  row(3, Panel_input_3, s.limitsSettable,
      {CheckBox_fine_corsa_CCW_enable, Panel_fine_corsa_CCW_enable_on_off, ComboBox_fine_corsa_CCW_volt});
  Panel_par_inset_fine_corsa_CW->Visible = s.limitsFlagPanels;
  Panel_par_inset_fine_corsa_CCW->Visible = s.limitsFlagPanels;
  CheckBox_enable_input_reverse->Visible = s.reverse;
  Panel_enable_input_reverse_on_off->Visible = s.reverse;
  ComboBox_fine_corsa_home_volt->Visible = s.homeContact;
  Panel_par_inset_fine_corsa_home->Visible = s.homeContact;
  Panel_input_4->Visible = s.input4 != Vc1Input4Text::Empty;
  // Input 4 has three forms: hidden and empty, the usual function display, or the function's name
  // as a setting caption in the function's colour.
  switch (s.input4) {
    case Vc1Input4Text::Empty: Panel_input_4->Caption = L""; break;
    case Vc1Input4Text::Function: ShowFunction(Panel_input_4, function(4)); break;
    case Vc1Input4Text::Captioned:
      SettingCaption(Panel_input_4, Tx(function(4).Name));
      Panel_input_4->Font->Color = static_cast<TColor>(Vc1InputColour(function(4)));
      break;
  }
  row(5, Panel_input_5, s.measureSettable,
      {CheckBox_in5_pos_mis_enable, Panel_in5_pos_mis_enable_on_off, ComboBox_in5_pos_mis_volt, Panel_in5_pos_mis_dat});
  GroupBox_dati_misura_pos->Visible = s.measureData;
  Panel_in5_pos_mis_mode_set->Visible = s.measureData;
}

// The layout follows the image: a data file or a read image may bring
// other control types.
void TVC1Frame_mdb_input::LoadPage() { Vc1MdbInputLayout(); }

void TVC1Frame_mdb_input::AfterTexts() {
  for (int i = 0; i < 3; ++i)
    ShowParamLabel(Bus(kLatched[i]->offset),
                   i == 0 ? Panel_pos_cmp_mis1_str : (i == 1 ? Panel_pos_cmp_mis2_str : Panel_pos_delta_mis_str),
                   ViewIndex);
  // The layout writes the function names into the rows, so they have to be written again once the
  // texts have changed.
  Vc1MdbInputLayout();
}

void TVC1Frame_mdb_input::PageRefresh(const PageRefreshGate& gate) {
  // The drive's Modbus control type first: the rows the settings follow depend on it.
  uint16_t type = 0;
  // A change is accepted only in the live view, when parameters may be refreshed, a read-back
  // exists and it differs from the image. Without the last test the page would be laid out again
  // on every refresh.
  if (gate.params && ViewIndex == 0 && ReadBackU16(F::kModbusControlMode.offset, type) &&
      type != ImageU16(F::kModbusControlMode.offset)) {
    {
      std::lock_guard<std::mutex> g(OwnLine().lock());
      // The image must hold the new type before the layout runs, since the layout reads it from
      // there. The lock covers just this write and is released before the controls are touched.
      SetImageU16(F::kModbusControlMode.offset, type);
    }
    Vc1MdbInputLayout();
  }
  TVC1InputFrame::PageRefresh(gate);
}

namespace VC1Frm_mdb_input {
PageWatchList& List() { return g_list; }
}  // namespace VC1Frm_mdb_input

VC1_PAGE_CALLBACKS(VC1Frm_mdb_input, g_unit)
