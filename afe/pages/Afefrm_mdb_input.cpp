/*
 * Edits the functions, levels and analog use of the Modbus inputs and keeps them in step with the
 * drive. The shared input frame builds and loads the page; the overrides here trim its height,
 * grey the function names and take over words read back from the drive.
 */
#include "afe/pages/Afefrm_mdb_input.h"

#include "core/Globvar.h"
#include "links/LinkMessage.h"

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

AfePageUnit g_unit{"Afefrm_mdb_input", AfeMakeFrame<TAfeFrame_mdb_input>, {&g_watch}, {/*textsBeforeLoad=*/true}};

}  // namespace

TAfeFrame_mdb_input::TAfeFrame_mdb_input(TComponent* owner, uint8_t view)
    : TAfeInputPageFrame(owner, view, kKind, 543, 470) {}

// The base load runs first, as the height is measured from the panel afterwards. With the panel at
// 300, 25 high, in a group at 20, the result is 300 + 25 + 15 + 20 = 360.
void TAfeFrame_mdb_input::LoadPage() {
  TAfeInputPageFrame::LoadPage();
  const int height = Panel_digital_inputs_str->GetTop() + Panel_digital_inputs_str->GetHeight() + 15 +
                     GroupBox_input->GetTop();
  Panel_frm->Height = height;
  Height = height;
}

void TAfeFrame_mdb_input::StatePage(uint16_t rights) {
  TAfeInputPageFrame::StatePage(rights);
  // The first combo stands for all of them; it is looked at after the base has applied the rights.
  if (LinkFlagTest(0, LF0_LINK_UP) && FunctionCombos[0]->Enabled()) {
    ShowInputFunctionNames();
    return;
  }
  for (TPanel* p : Panel_input) p->Font->Color = clGray;
}

// The monitor is updated even when the gate holds the parameters back. After that a word is taken
// over only if it could be read and differs from the image.
void TAfeFrame_mdb_input::PageRefresh(const Vc2RefreshGate& gate) {
  SyncInputMonitor(gate);
  if (!gate.linkNormal || !gate.params) return;
  bool changed = false;
  uint16_t fresh;
  if (ReadBackU16(kFlagsQRV.offset, fresh) && fresh != ImageU16(kFlagsQRV.offset)) {
    SetImageU16(kFlagsQRV.offset, fresh);
    ShowAnalogUseWord();
    // Bits 1..3 hold the analog use, so k = 0 tests bit 1.
    for (unsigned k = 0; k < 3; ++k) ComboBox_set_input_an[k]->ItemIndex = Vc2Bit(fresh, k + 1) ? 1 : 0;
    changed = true;
  }
  for (unsigned n = 0; n < kAfeInputCount; ++n) {
    if (!ReadBackU16(CodeOffset(n), fresh) || fresh == ImageU16(CodeOffset(n))) continue;
    SetImageU16(CodeOffset(n), fresh);
    // A code beyond the offered functions leaves the combo blank, while the image keeps the code.
    FunctionCombos[n]->ItemIndex = fresh < Kind.offered ? fresh : -1;
    changed = true;
  }
  // Bit n selects the item of input n: 0x0005 gives item 1 to inputs 0 and 2. A new polarity alone
  // does not set changed, so names and I/O images are left alone.
  if (ReadBackU16(kInputPolarity.offset, fresh) && fresh != ImageU16(kInputPolarity.offset)) {
    SetImageU16(kInputPolarity.offset, fresh);
    for (unsigned n = 0; n < kAfeInputCount; ++n) ComboBox_input_polarity[n]->ItemIndex = Vc2Bit(fresh, n) ? 1 : 0;
  }
  if (!changed) return;
  ShowInputFunctionNames();
  MarkIoImages();
}

AFE_PAGE_CALLBACKS(Afefrm_mdb_input, g_unit)
