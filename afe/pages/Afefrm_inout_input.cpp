/*
 * Describes the terminal inputs for the shared input page frame, which does the work, and
 * registers the page with a short list of live words to poll.
 */
#include "afe/pages/Afefrm_inout_input.h"

#include "afe/tree/AfePageTree.h"

namespace {

const AfeInputPageKind kKind{AfeIoInputFunctions,
                             kAfeIoInputFunctionsOffered,
                             AfeFields::kInputIN0.offset,
                             AfeFields::kInputsPolarity.offset,
                             AfeInputSet::Io,
                             /*rowFlagTest=*/true,
                             /*flagPanels=*/false,
                             /*modbusHints=*/false,
                             &AfeIoInputFunctionName};

// No image words are listed, because the page's refresh passes on the monitor alone; a code or
// level added here would be polled without being shown.
AfeWatchList g_watch{AfeLive(AfeFields::kADC116bits), AfeLive(AfeFields::kADC212bits),
                     AfeLive(AfeFields::kADC312bits), AfeLive(AfeFields::kDigitalInput)};

AfePageUnit g_unit{"Afefrm_inout_input", MakePageFrame<TAfeFrame_inout_input>, {&g_watch},
                   {/*textsBeforeLoad=*/true}};

}  // namespace

TAfeFrame_inout_input::TAfeFrame_inout_input(TComponent* owner, uint8_t view)
    : TAfeInputPageFrame(owner, view, kKind, 544, 497) {}

AFE_PAGE_CALLBACKS(Afefrm_inout_input, g_unit)
