/*
 * Runs a state page from load to refresh: LoadPage primes the shown values and starts the timer,
 * and PageRefresh then reads the line's words, decodes them and redraws what changed. Decoding,
 * naming and drawing go through virtual methods of the derived page, so the constructor builds
 * controls only and calls none of them. blanked_ ties the paths together: Blank and LoadPage set
 * it, and the next live refresh draws everything and clears it.
 */
#include "pages/StatePage.h"

#include "core/Messaggi.h"
#include "pages/PageBlocks.h"

namespace {

const LangText4 kStateMachine = {{L"Macchina stati", L"State machine", L"Machine d'états", L"状态机"}};
const LangText4 kControlWord = {{L"Control word", L"Control word", L"Mot de commande", L"控制字"}};
const LangText4 kStatusWord = {{L"Status word", L"Status word", L"Mot d'état", L"状态字"}};
const LangText4 kHex = {{L"Hex", L"Hex", L"Hex", L"十六进制"}};

}  // namespace

// Keeps a reference to `line`, not a copy, so the StatePageLine must outlive the page.
TStatePageFrame::TStatePageFrame(TComponent* owner, uint8_t view, int width, int height, const StatePageLine& line)
    : TPageFrame(owner, view, width, height, *line.page), stateLine_(line) {
  GroupBox_state_machine = NewTitleGroup(Panel_frm, 19);
  Panel_prf_nome_status_word = NewRowPanel(GroupBox_state_machine, 28);
  Panel_prf_nome_status_word->Align = alBottom;
  Panel_status_word = NewValuePanel(this, Panel_prf_nome_status_word, 104);
  Panel_prf_nome_control_word = NewRowPanel(GroupBox_state_machine, 28);
  Panel_prf_nome_control_word->Align = alBottom;
  Panel_control_word = NewValuePanel(this, Panel_prf_nome_control_word, 104);
  Panel_state_machine_str = NewRowPanel(GroupBox_state_machine, 28);
  Panel_state_machine_str->Align = alBottom;
  Panel_state_machine_dat = NewValuePanel(this, Panel_state_machine_str, 220);
  Image_block_control = new TImage(this);
  Image_block_control->Parent = GroupBox_state_machine;
  Image_block_control->Align = alClient;
  // The diagrams draw every pixel of their picture: a new state is drawn
  // by the picture alone, not by the group box beneath it too.
  Image_block_control->Opaque = true;
}

void TStatePageFrame::DrawWords(uint16_t status, uint16_t control) {
  Panel_status_word->Caption = PageHexWord(status);
  Panel_control_word->Caption = PageHexWord(control);
}

void TStatePageFrame::Blank() {
  Draw(0, 0, false);
  ++DiagramDraws;
  // At -1 TextsPage leaves the state panel alone, so a change of language does not write a state
  // name over the no-value text.
  ShownState = -1;
  blanked_ = true;
  for (TPanel* p : {Panel_status_word, Panel_control_word, Panel_state_machine_dat}) p->Caption = kPageNoValue;
  BlankExtra();
}

void TStatePageFrame::LoadPage() {
  const uint16_t status = stateLine_.statusWord();
  const uint16_t control = stateLine_.controlWord();
  ShownStatus = static_cast<uint16_t>(~status);
  if (ViewIndex != 0) {
    Blank();
    Timer_com->Enabled = false;
    return;
  }
  DrawWords(status, control);
  ShownControl = static_cast<uint16_t>(~control);
  // Forces the first live draw even if the status word has meanwhile become the complement preset
  // above.
  blanked_ = true;
  LoadExtra();
  if (!stateLine_.online()) {
    Draw(0, 0, false);
    ++DiagramDraws;
  }
  // Set even with the link down: the first refresh then still calls Blank, which replaces the
  // words drawn above with the no-value text.
  StateShown = 1;
  // The words come with every poll: the page polls no list of its own for
  // them, but refreshes every 10 ms.
  Timer_com->Interval = 10;
  Timer_com->Enabled = true;
}

void TStatePageFrame::TextsPage() {
  GroupBox_state_machine->Caption = Tx(kStateMachine);
  Panel_state_machine_str->Caption = Tx(kStateMachine);
  Panel_prf_nome_control_word->Caption = UnicodeString(Tx(kControlWord)) + L"[" + Tx(kHex) + L"]";
  Panel_prf_nome_status_word->Caption = UnicodeString(Tx(kStatusWord)) + L"[" + Tx(kHex) + L"]";
  if (ShownState >= 0) Panel_state_machine_dat->Caption = StateName(ShownState);
}

void TStatePageFrame::PageRefresh(const PageRefreshGate&) {
  if (ViewIndex != 0) return;
  if (!stateLine_.online()) {
    if (StateShown) {
      StateShown = 0;
      Blank();
    }
    return;
  }
  StateShown = 1;
  const uint16_t status = stateLine_.statusWord();
  const uint16_t control = stateLine_.controlWord();
  const bool all = blanked_;
  bool taken = false;
  // With controlWithStatus_ a change of the control word alone decodes the state again; without it
  // the state waits for the next change of the status word.
  if (all || status != ShownStatus || (controlWithStatus_ && control != ShownControl)) {
    ShownStatus = status;
    const int16_t state = Decode(status, control);
    // With a mask of 0x0080, a status going from 0x0237 to 0x1237 gives 0 both times, so in an
    // unchanged state only the hexadecimal text is redrawn.
    const uint16_t bits = static_cast<uint16_t>(status & DiagramBits());
    // A running drive's status word changes at every poll (counters,
    // warnings) while its state stays: the diagram and the state's name
    // are drawn only when what they show changed.
    if (all || state != ShownState || bits != shownBits_) {
      Draw(state, status, true);
      ++DiagramDraws;
      Panel_state_machine_dat->Caption = StateName(state);
    }
    ShownState = state;
    shownBits_ = bits;
    Panel_status_word->Caption = PageHexWord(status);
    taken = true;
  }
  if (all || control != ShownControl) {
    ShownControl = control;
    Panel_control_word->Caption = PageHexWord(control);
    taken = true;
  }
  blanked_ = false;
  // Runs at most once per refresh, after both shown words are up to date.
  if (taken) WordsTaken(status, control);
  RefreshExtra();
}
