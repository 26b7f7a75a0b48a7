/*
 * Joins a check box to a state panel: a user's click passes 1 or 0 to UserChanged, while Load
 * paints the panel from the stored bit.
 */
#include "vc2/fieldbus/profi/Vc2PrfPageParts.h"

#include "core/forms/ParamDisplay.h"

Vc2OnOffCheck::Vc2OnOffCheck(TPageFrame* frame, TCheckBox* check, TPanel* state, uint32_t offset, unsigned bit,
                             TPanel* flag)
    : PageBitCheck(frame, check, offset, bit, flag), State(state) {
  Check->OnClick = [this](TObject*) {
    if (!frame_->Ready() || !Check->Enabled()) return;
    UserChanged(ReadOnOffState(Check, State) ? 1 : 0);
  };
}

void Vc2OnOffCheck::Load() {
  ShowFlag();
  ShowOnOffState(Check, State, Bits() != 0);
}
