/*
 * Puts together the input page of the fieldbus sources from data alone: a description of the
 * inputs, a list of the words to poll and a window size. The shared drive-input frame does the
 * work from these, and the page unit ties the frame's factory to the list.
 */
#include "afe/pages/Afefrm_bus_input.h"

namespace {

using namespace AfeFields;

// A function, because three fields are set by name after the braces while kKind can still be
// const. The codes lie two bytes apart from the first offset, so I.3 has its code at 316 + 6 = 322
// and its level in bit 3.
AfeInputPageKind BusKind() {
  AfeInputPageKind k{AfeFieldbusInputFunctions,
                     kAfeFieldbusInputFunctionsOffered,
                     kFieldbusInputIN0Function.offset,
                     kInputPolarity.offset,
                     AfeInputSet::Modbus,
                     /*rowFlagTest=*/false,
                     /*flagPanels=*/false,
                     /*modbusHints=*/true,
                     &AfeFieldbusInputFunctionName};
  k.inputs = kAfeBusInputCount;
  k.analogRows = false;
  k.conflicts = false;
  return k;
}
const AfeInputPageKind kKind = BusKind();

// "Flags QRV" is polled but not shown.
AfeWatchList g_watch{AfeImg(kFlagsQRV),
                     AfeImg(kFieldbusInputIN0Function),
                     AfeImg(kFieldbusInputIN1Function),
                     AfeImg(kFieldbusInputIN2Function),
                     AfeImg(kFieldbusInputIN3Function),
                     AfeImg(kFieldbusInputIN4Function),
                     AfeImg(kFieldbusInputIN5Function),
                     AfeImg(kFieldbusInputIN6Function),
                     AfeImg(kFieldbusInputIN7Function),
                     AfeImg(kInputPolarity),
                     AfeLive(kADC116bits),
                     AfeLive(kADC212bits),
                     AfeLive(kADC312bits),
                     AfeLive(kDigitalInput)};

AfePageUnit g_unit{"Afefrm_bus_input", MakePageFrame<TAfeFrame_bus_input>, {&g_watch}, {/*textsBeforeLoad=*/true}};

}  // namespace

TAfeFrame_bus_input::TAfeFrame_bus_input(TComponent* owner, uint8_t view)
    : TAfeDriveInputPageFrame(owner, view, kKind, 543, 319) {}

AFE_PAGE_CALLBACKS(Afefrm_bus_input, g_unit)
