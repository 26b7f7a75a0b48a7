/*
 * Shows the CiA 402 state machine by handing the generic state page a StateKind, a set of
 * functions that decode the status word, name the state and draw the diagram. The class itself
 * adds one row, the error code, which it loads from the image, refreshes from the drive and blanks
 * through the Extra hooks. Its watch list is used under CANopen control only.
 */
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_stm.h"

#include "core/Messaggi.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc1/diagram/Vc1StateDiagrams.h"
#include "vc1/model/Vc1CanOpen.h"

namespace {

const LangText4 kErrorCode = {{L"Codice errore", L"Error code", L"Code d'erreur", L"错误代码"}};
// The same in every language.
const wchar_t* const kStates[9] = {
    L"Start",       L"Not ready to switch on", L"Switch on disabled", L"Ready to switch on",
    L"Switched on", L"Operation enabled",      L"Quick stop active",  L"Fault reaction active",
    L"Fault"};

Vc1WatchList g_watch{Vc1Img(Vc1Fields::kErrorCode)};
Vc1PageUnit g_unit{"VC1Frm_CanDS402_stm", MakePageFrame<TVC1Frame_CanDS402_stm>, {&g_watch}};

bool CanOpenControl() { return kVc1PageLine.bus() == kBusCanOpen; }

// The decoder uses the status word alone and ignores its second argument. Both drawing functions
// turn a negative state into 0 before the cast, since -1 would otherwise become 4294967295.
const StateKind kCiA402{[](uint16_t status, uint16_t) { return Vc1Cia402DecodeState(status); }, &Vc1Cia402StateName,
                        [](TImage* image, int16_t state, uint16_t, bool active) {
                          Vc1DrawCia402StateDiagram(image, static_cast<uint32_t>(state < 0 ? 0 : state), active);
                        },
                        false, nullptr, 0,
                        [](std::shared_ptr<void>& keep, TImage* image, int16_t state, bool active) {
                          Vc1DrawCia402StateDiagram(image, static_cast<uint32_t>(state < 0 ? 0 : state), active, keep);
                        }};

}  // namespace

// The state indexes kStates directly, so the order of the names must match the numbers
// Vc1Cia402DecodeState returns. The argument is signed, so both ends are tested: -1 and 9 each
// give the first name.
const wchar_t* Vc1Cia402StateName(int16_t state) { return state >= 0 && state <= 8 ? kStates[state] : kStates[0]; }

TVC1Frame_CanDS402_stm::TVC1Frame_CanDS402_stm(TComponent* owner, uint8_t view)
    : TStateKindFrameOf(owner, view, 520, 450, kCiA402) {
  Panel_can_error_code_str = NewRowPanel(GroupBox_state_machine, 28);
  Panel_can_error_code_str->Align = alBottom;
  Panel_can_error_code_dat = NewValuePanel(this, Panel_can_error_code_str, 104);
}

void TVC1Frame_CanDS402_stm::TextsPage() {
  TStateKindFrameOf::TextsPage();
  Panel_can_error_code_str->Caption = UnicodeString(L"[603Fh,0] ") + Tx(kErrorCode);
}

void TVC1Frame_CanDS402_stm::LoadExtra() {
  Panel_can_error_code_dat->Caption = PageHexWord(*Field<uint16_t>(Vc1Fields::kErrorCode.offset));
}

void TVC1Frame_CanDS402_stm::RefreshExtra() {
  // The address in the view's image also serves as the key by which ReadBack finds the drive's
  // value.
  uint16_t* code = Field<uint16_t>(Vc1Fields::kErrorCode.offset);
  SyncShowHex(code, ReadBack(code), Panel_can_error_code_dat, 2);
}

void TVC1Frame_CanDS402_stm::BlankExtra() { Panel_can_error_code_dat->Caption = kPageNoValue; }

void TVC1Frame_CanDS402_stm::ResolveLists() {
  if (CanOpenControl()) g_watch.Resolve();
}

void TVC1Frame_CanDS402_stm::BuildCycle(PageRequestCycle& cycle) {
  if (CanOpenControl()) cycle.List(g_watch);
}

VC1_PAGE_CALLBACKS(VC1Frm_CanDS402_stm, g_unit)
