/*
 * Shows the drive's state machine as a diagram, with the state's name and the two raw words in
 * rows below it. LoadPage prepares the remembered words and starts the timer; each PageRefresh
 * then compares the reported words with the remembered ones and redraws only on a difference.
 * Decode turns the words into the state number that Draw and StateName take. Only view 0 is live:
 * any other view is blanked and its timer stopped.
 */
#include "vc2/pages/Vc2StatePage.h"

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "links/LinkMessage.h"
#include "vc2/main/logic/Vc2BusStates.h"
#include "vc2/pages/Vc2PageWidgets.h"

namespace {

const LangText4 kStateMachine = {{L"Macchina stati", L"State machine", L"Machine d'états", L"状态机"}};
const LangText4 kControlWord = {{L"Control word", L"Control word", L"Mot de commande", L"控制字"}};
const LangText4 kStatusWord = {{L"Status word", L"Status word", L"Mot d'état", L"状态字"}};
const LangText4 kHex = {{L"Hex", L"Hex", L"Hex", L"十六进制"}};

}  // namespace

// Needs both link state 2 and the link-up flag; with either missing, PageRefresh blanks the page
// rather than leave old words on it.
bool Vc2StatePageOnline() { return DrvLink().LinkState.load() == 2 && LinkFlagTest(0, LF0_LINK_UP); }

TVc2StatePageFrame::TVc2StatePageFrame(TComponent* owner, uint8_t view, int width, int height)
    : TVC2PageFrame(owner, view, width, height) {
  GroupBox_state_machine = NewTitleGroup(Panel_frm, 19);
  Panel_prf_nome_status_word = NewRowPanel(GroupBox_state_machine, 28);
  Panel_prf_nome_status_word->Align = alBottom;
  Panel_status_word = Vc2NewValuePanel(this, Panel_prf_nome_status_word, 104);
  Panel_prf_nome_control_word = NewRowPanel(GroupBox_state_machine, 28);
  Panel_prf_nome_control_word->Align = alBottom;
  Panel_control_word = Vc2NewValuePanel(this, Panel_prf_nome_control_word, 104);
  Panel_state_machine_str = NewRowPanel(GroupBox_state_machine, 28);
  Panel_state_machine_str->Align = alBottom;
  Panel_state_machine_dat = Vc2NewValuePanel(this, Panel_state_machine_str, 220);
  Image_block_control = new TImage(this);
  Image_block_control->Parent = GroupBox_state_machine;
  // The diagram gets whatever height the three 28-pixel rows leave.
  Image_block_control->Align = alClient;
}

void TVc2StatePageFrame::DrawWords(uint16_t status, uint16_t control) {
  Panel_status_word->Caption = Vc2HexWord(status);
  Panel_control_word->Caption = Vc2HexWord(control);
}

void TVc2StatePageFrame::Blank() {
  Draw(0, 0, false);
  ++DiagramDraws;
  // No state is shown: TextsPage tests for a negative value, so a change of language leaves the
  // no-value text alone.
  ShownState = -1;
  for (TPanel* p : {Panel_status_word, Panel_control_word, Panel_state_machine_dat}) p->Caption = kVc2NoValue;
  BlankExtra();
}

void TVc2StatePageFrame::LoadPage() {
  const uint16_t status = Vc2ReportedStatusWord();
  const uint16_t control = Vc2ReportedControlWord();
  // The complement differs from the word just read, so the first online refresh finds a change and
  // draws: 0x0237 is remembered as 0xFDC8.
  ShownStatus = static_cast<uint16_t>(~status);
  if (ViewIndex != 0) {
    Blank();
    Timer_com->Enabled = false;
    return;
  }
  DrawWords(status, control);
  ShownControl = static_cast<uint16_t>(~control);
  LoadExtra();
  if (!Vc2StatePageOnline()) {
    Draw(0, 0, false);
    ++DiagramDraws;
  }
  // Set even without a link, so that the first offline refresh still runs Blank, once, and
  // replaces the words drawn above.
  StateShown = 1;
  // The words come with every poll: the page polls no list of its own for
  // them, but refreshes every 10 ms.
  Timer_com->Interval = 10;
  Timer_com->Enabled = true;
}

void TVc2StatePageFrame::TextsPage() {
  GroupBox_state_machine->Caption = Tx(kStateMachine);
  Panel_state_machine_str->Caption = Tx(kStateMachine);
  Panel_prf_nome_control_word->Caption = UnicodeString(Tx(kControlWord)) + L"[" + Tx(kHex) + L"]";
  Panel_prf_nome_status_word->Caption = UnicodeString(Tx(kStatusWord)) + L"[" + Tx(kHex) + L"]";
  if (ShownState >= 0) Panel_state_machine_dat->Caption = StateName(ShownState);
}

void TVc2StatePageFrame::PageRefresh(const Vc2RefreshGate&) {
  if (ViewIndex != 0) return;
  if (!Vc2StatePageOnline()) {
    if (StateShown) {
      StateShown = 0;
      Blank();
    }
    return;
  }
  StateShown = 1;
  const uint16_t status = Vc2ReportedStatusWord();
  const uint16_t control = Vc2ReportedControlWord();
  const bool statusChanged = status != ShownStatus;
  bool taken = false;
  // With controlWithStatus_ set, a new control word alone also decodes and redraws. ShownControl
  // is left old here, so that the test further down still sees the change and updates the control
  // text.
  if (statusChanged || (controlWithStatus_ && control != ShownControl)) {
    ShownStatus = status;
    const int16_t state = Decode(status, control);
    ShownState = state;
    Draw(state, status, true);
    ++DiagramDraws;
    Panel_status_word->Caption = Vc2HexWord(status);
    Panel_state_machine_dat->Caption = StateName(state);
    taken = true;
  }
  if (control != ShownControl) {
    ShownControl = control;
    Panel_control_word->Caption = Vc2HexWord(control);
    taken = true;
  }
  // Called once even when both words changed, and after both remembered copies are up to date.
  if (taken) WordsTaken(status, control);
  RefreshExtra();
}
