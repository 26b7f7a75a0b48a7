// The PROFIdrive section of the VC2 print list (print choice 4, drives on
// Profinet or Profibus): the drive groups with Profinet parameter numbers,
// then control, control settings, the two custom telegram maps with the
// names of the mapped parameters, factors and digital inputs. Unlike the
// other mode sections it has no reserved set-up section.
#include <string>

#include "core/DevDict.h"
#include "core/Vc2LiveValues.h"
#include "vc2/files/PrintLineTexts.h"
#include "vc2/files/Vc2PrintBusRows.h"
#include "vc2/files/Vc2PrintBusTexts.h"
#include "vc2/files/Vc2PrintSections.h"
#include "vc2/main/logic/Vc2BusModes.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/files/Vc2PrintTexts.h"

#include "pages/ParameterTexts.h"
#include "pages/TreeCaptionTexts.h"

using namespace printline;
using namespace vc2print;

namespace {

constexpr unsigned kMapEntries = 24;

const LangText4 kTxtProfidrive = {{L"Profidrive", L"Profidrive", L"Profidrive", L"驱动器"}};
const LangText4 kTxtComTimeout = paramtext::kCommunicationTimeout;
const LangText4 kTxtFaultReaction = {{L"Fault reaction", L"Fault reaction", L"Réaction au défaut", L"故障反应"}};
const LangText4 kTxtCustomMap = treetext::kCustomMap;
const LangText4 kTxtReferences = {{L"Riferimenti", L"References", L"Références", L"参考值"}};
const LangText4 kTxtActualValue = {{L"Valori misurati", L"Actual value", L"Valeurs mesurées", L"实际值"}};

// PLC control mode and communication time-out mode.

void OperatingModeRow(const BusRows& r) { r.C(7328, PrfNetModeNameLang(PrfNetModeToIndex(r.pc.I16(7328)), r.pc.Lang)); }

// One entry of a custom telegram map: the parameter number it holds and,
// when the dictionary knows that number, the parameter's name.
void MapRow(const Vc2PrintContext& pc, unsigned i, uint16_t number) {
  std::wstring description = L"Map " + std::to_wstring(i);
  const DictContext& ctx = DictActive();
  if (number != 0 && ctx.table && ctx.index) {
    const int column = DevBusColumn(ctx.table, kPrintBusProfinet);
    const VarDescriptor* d = DevRow(ctx.table, DevLookupBusAddress(number, column, ctx.table, ctx.index->keys[column]));
    // The VC2 names some numbers by its telegram; other lines use the row's name.
    if (d && pc.Line == PrintDriveLine::Vc2)
      description += L": " + Vc2VariablePnuName(*d);
    else if (d && d->names)
      description += std::wstring(L": ") + d->names[pc.Lang < 4 ? pc.Lang : 1];
  }
  PrintListAddLine(L"-----", description.c_str(), std::to_wstring(number).c_str(), nullptr, 1, kPrintBlack, 0, 0, 0,
                   PRINT_KIND_ROW);
}

void ControlGroups(const BusRows& r) {
  r.Group(r.Tx(kTxtBusControl));
  OperatingModeRow(r);
  r.P(7334, 0);
  for (uint32_t live :
       {kVc2LivePrfControlWord1, kVc2LivePrfStatusWord1, kVc2LivePrfControlWord2, kVc2LivePrfStatusWord2})
    r.Hex(BusRows::Live(live), 4);

  r.Group(r.Tx(kTxtControlSetting));
  r.C(7338, Vc2PrintPick(r.pc, kPowerOffModes, r.pc.U16(7338)));
  r.Params({7344, 7348, 7352, 7356, 7360});

  r.SubGroup(kTxtControlSetting, kTxtComTimeout);
  r.C(7336, Vc2PrintPick(r.pc, kPowerOffModes, r.pc.U16(7336)));
  r.P(7340, 0);

  r.SubGroup(kTxtControlSetting, kTxtFaultReaction);
  r.C(6402, Vc2PrintPick(r.pc, kFaultReactions, r.pc.I16(6402)));
  r.P(6396, 0);
  r.P(6400, 1);
}

}  // namespace

void PrintListTelegramMap(const BusRows& r, bool references, uint32_t map, uint32_t count) {
  r.SubGroup(kTxtCustomMap, references ? kTxtReferences : kTxtActualValue);
  for (unsigned i = 0; i < kMapEntries; ++i) MapRow(r.pc, i, r.pc.U16(map + 2 * i));
  r.P(count, 0);
}

void Vc2PrintListProfidriveSection(const Vc2PrintContext& pc) {
  const BusRows r{{pc, kPrintBusProfinet}};
  // Profibus drives print the same section under the Profinet title.
  r.Section(Vc2PrintDataTitle(pc, 4));
  r.Group(r.Tx(kTxtControlInOut));
  OperatingModeRow(r);
  PrintListDriveSections(pc, kPrintBusProfinet);
  r.Section(r.Tx(kTxtProfidrive));
  ControlGroups(r);
  PrintListTelegramMap(r, true, 7772, 7868);
  PrintListTelegramMap(r, false, 7820, 7870);

  r.Group(r.Tx(kTxtFactors));
  r.Params({1304, 1308, 1312, 1316, 1320, 1324});
  r.O(1780, r.Tx(kTxtReversePosition), 0);
  r.O(7376, r.Tx(kTxtReverseSpeed), 0);

  PrintListBusDigitalInputs(r, {{7381, 7382, 7383, 7878, 7879}, 7380, 7378, false});
}
