/*
 * Sets up the shared AFE input page for Modbus. kKind gives the base frame its function table,
 * image offsets and layout switches, g_watch lists the image words and live values to read, and
 * the frame itself adds only the following of the analog use word. That word must stay in g_watch,
 * as its read-back copy is what FollowOwnWords compares.
 */
#include "afe/fieldbus/modbus/Afefrm_mdb_input.h"

#include "core/Globvar.h"
#include "links/msg/LinkMessage.h"

namespace {

using namespace AfeFields;

const AfeInputPageKind kKind{AfeModbusInputFunctions,
                             kAfeModbusInputFunctionsOffered,
                             kModbusInputIN0.offset,
                             kInputPolarity.offset,
                             AfeInputSet::Modbus,
                             /*rowFlagTest=*/false,
                             /*flagPanels=*/true,
                             /*modbusHints=*/true,
                             &AfeInputFunctionName};

AfeWatchList g_watch{AfeImg(kFlagsQRV),         AfeImg(kModbusInputIN0), AfeImg(kModbusInputIN1),
                     AfeImg(kModbusInputIN2),   AfeImg(kModbusInputIN3), AfeImg(kModbusInputIN4),
                     AfeImg(kModbusInputIN5),   AfeImg(kModbusInputIN6), AfeImg(kModbusInputIN7),
                     AfeImg(kModbusInputIN8),   AfeImg(kModbusInputIN9), AfeImg(kModbusInputIN10),
                     AfeImg(kInputPolarity),    AfeLive(kADC116bits),    AfeLive(kADC212bits),
                     AfeLive(kADC312bits),      AfeLive(kDigitalInput)};

AfePageUnit g_unit{"Afefrm_mdb_input", MakePageFrame<TAfeFrame_mdb_input>, {&g_watch}, {/*textsBeforeLoad=*/true}};

}  // namespace

TAfeFrame_mdb_input::TAfeFrame_mdb_input(TComponent* owner, uint8_t view)
    : TAfeDriveInputPageFrame(owner, view, kKind, 543, 470) {}

// Returns true only if a read-back word exists and differs from the image.
bool TAfeFrame_mdb_input::FollowOwnWords() {
  // The analog or digital use of An1..An3.
  uint16_t fresh;
  if (!ReadBackU16(kFlagsQRV.offset, fresh) || fresh == ImageU16(kFlagsQRV.offset)) return false;
  // Stored before the display is updated, so the next call finds both equal and returns false.
  SetImageU16(kFlagsQRV.offset, fresh);
  ShowAnalogUseWord();
  // Combo k follows bit number k + 1, so An1..An3 use bits 1 to 3 and bit 0 plays no part here.
  for (unsigned k = 0; k < 3; ++k) ComboBox_set_input_an[k]->ItemIndex = PageBit(fresh, k + 1) ? 1 : 0;
  return true;
}

AFE_PAGE_CALLBACKS(Afefrm_mdb_input, g_unit)
