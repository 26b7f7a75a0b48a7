// The PROFIdrive section of the VC2 print list (print choice 4, drives on
// Profinet or Profibus): the drive groups with Profinet parameter numbers,
// then control, control settings, the two custom telegram maps with the
// names of the mapped parameters, factors and digital inputs. Unlike the
// other mode sections it has no reserved set-up section.
#include <string>

#include "core/Vc2LiveValues.h"
#include "print/PrintBusRows.h"
#include "print/PrintBusTexts.h"
#include "print/PrintLineTexts.h"
#include "print/PrintTexts.h"
#include "vc2/files/Vc2PrintSections.h"
#include "vc2/main/logic/Vc2BusModes.h"
#include "vc2/main/logic/Vc2Logic.h"

#include "pages/ParameterTexts.h"
#include "pages/TreeCaptionTexts.h"

using namespace printline;
using namespace printtext;

namespace {

const LangText4 kTxtProfidrive = {{L"Profidrive", L"Profidrive", L"Profidrive", L"驱动器"}};
const LangText4 kTxtComTimeout = paramtext::kCommunicationTimeout;
const LangText4 kTxtFaultReaction = {{L"Fault reaction", L"Fault reaction", L"Réaction au défaut", L"故障反应"}};

// The VC2 names some parameter numbers of its telegram maps by its telegram.
std::wstring PnuName(const DrivePrintContext&, const VarDescriptor& d) { return Vc2VariablePnuName(d); }

// PLC control mode and communication time-out mode.

void OperatingModeRow(const BusRows& r) { r.C(7328, PrfNetModeNameLang(PrfNetModeToIndex(r.pc.I16(7328)), r.pc.Lang)); }

void ControlGroups(const BusRows& r) {
  r.Group(r.Tx(kTxtBusControl));
  OperatingModeRow(r);
  r.P(7334, 0);
  for (uint32_t live :
       {kVc2LivePrfControlWord1, kVc2LivePrfStatusWord1, kVc2LivePrfControlWord2, kVc2LivePrfStatusWord2})
    r.Hex(BusRows::Live(live), 4);

  r.Group(r.Tx(kTxtControlSetting));
  r.C(7338, PrintPick(r.pc, kPowerOffModes, r.pc.U16(7338)));
  r.Params({7344, 7348, 7352, 7356, 7360});

  r.SubGroup(kTxtControlSetting, kTxtComTimeout);
  r.C(7336, PrintPick(r.pc, kPowerOffModes, r.pc.U16(7336)));
  r.P(7340, 0);

  r.SubGroup(kTxtControlSetting, kTxtFaultReaction);
  r.C(6402, PrintPick(r.pc, kFaultReactions, r.pc.I16(6402)));
  r.P(6396, 0);
  r.P(6400, 1);
}

}  // namespace

void Vc2PrintListProfidriveSection(const DrivePrintContext& pc) {
  const BusRows r{{pc, kPrintBusProfinet}};
  // Profibus drives print the same section under the Profinet title.
  r.Section(PrintDataTitle(pc, 4));
  r.Group(r.Tx(kTxtControlInOut));
  OperatingModeRow(r);
  PrintListDriveSections(pc, kPrintBusProfinet);
  r.Section(r.Tx(kTxtProfidrive));
  ControlGroups(r);
  PrintListTelegramMap(r, true, 7772, 7868, &PnuName);
  PrintListTelegramMap(r, false, 7820, 7870, &PnuName);

  r.Group(r.Tx(kTxtFactors));
  r.Params({1304, 1308, 1312, 1316, 1320, 1324});
  r.O(1780, r.Tx(kTxtReversePosition), 0);
  r.O(7376, r.Tx(kTxtReverseSpeed), 0);

  PrintListBusDigitalInputs(r, {{7381, 7382, 7383, 7878, 7879}, 7380, 7378, false});
}
