// The digital-input groups of the VC2 list's fieldbus sections: the CiA 402
// block and the PROFIdrive section differ only in where the settings are
// kept and in how the row texts name an input.
#include <string>

#include "print/PrintBusRows.h"
#include "print/PrintBusTexts.h"
#include "print/PrintLineTexts.h"
#include "print/PrintTexts.h"
#include "vc2/files/Vc2PrintSections.h"

using namespace printtext;

// ---- digital inputs ------------------------------------------------------------------

void PrintListBusDigitalInputs(const BusRows& r, const BusInputLayout& l) {
  const bool big = BusBigModel(r.pc);
  const auto function = [&](unsigned k, const LangText4(&list)[9]) {
    r.C(l.Function[k], PrintPick(r.pc, list, r.pc.U8(l.Function[k])));
  };
  // Models 0 and 1 list the touch probes on I.1 and I.5, models 2 and 3 on
  // I.6 and I.7.
  const auto& late = big ? kBusInputFunctionsA : kBusInputFunctionsB;
  const bool translated = big && l.TranslatedInput;
  const auto input = [&](const wchar_t* n) {
    return (translated ? std::wstring(r.Tx(kTxtInput)) : std::wstring(L"Input")) + L" " + n + L": ";
  };
  const uint32_t s = l.Settings;

  r.Group(r.Tx(kTxtBusDigitalInput));
  function(0, kBusInputFunctionsA);
  function(1, late);
  r.O(s, input(L"2") + r.Tx(kTxtBusLimitCw), 0);
  r.O(s, input(L"3") + r.Tx(kTxtBusLimitCcw), 2);
  r.T(s, input(L"4") + r.Tx(printline::kTxtMeasuringPosition), L"", kPrintBlack);
  function(2, late);
  if (big) {
    function(3, kBusInputFunctionsB);
    function(4, kBusInputFunctionsB);
  }

  r.SubGroup(kTxtBusDigitalInput, kTxtPolarity);
  const std::wstring pol = r.Tx(kTxtPolarity);
  const auto polarity = [&](const std::wstring& name, uint32_t place, unsigned bit) {
    r.T(place, pol + name, PrintPick(r.pc, kBusPolarity, r.Bits(place, bit)));
  };
  const std::wstring first = !big         ? L" I.0"
                             : translated ? L" " + std::wstring(r.Tx(kTxtInput)) + L" 0"
                                          : L" Input 0";
  polarity(first, l.PolarityWord, 0);
  polarity(L" I.1", l.PolarityWord, 1);
  polarity(L" I.2", s, 1);
  polarity(L" I.3", s, 3);
  polarity(L" I.4", s, 4);
  polarity(L" I.5", s, 6);
  if (big) {
    polarity(L" I.6", l.PolarityWord, 2);
    polarity(L" I.7", l.PolarityWord, 3);
  }

  // Only model 1 shares a terminal between analog input 2, digital input 7
  // and output 2.
  if (r.pc.Model == 1) {
    r.SubGroup(kTxtBusDigitalInput, kTxtBusSettingOut2);
    r.T(1466, r.Tx(kTxtBusSettingOut2), PrintPick(r.pc, kBusOut2Function, r.Bits(1466, 6)));
  }

  r.SubGroup(kTxtBusDigitalInput, kTxtBusMeasureSettings);
  r.O(s, r.Tx(kTxtBusMeasureEnable), 5);
  r.T(s, r.Tx(printline::kTxtMeasuringMode), PrintPick(r.pc, kBusMeasureMode, r.Bits(s, 7)));
}
