#include "core/forms/DevSet_Print.h"

#include "core/Settings.h"

const wchar_t* const PrintChoiceTexts[4][6] = {
    {L"Stampa dati modo controllo input/output", L"Stampa dati modo controllo Modbus",
     L"Stampa dati modo controllo Canopen", L"Stampa dati modo controllo Ethercat",
     L"Stampa dati modo controllo Profinet", L"Stampa dati modo controllo Profibus"},
    {L"Print data mode control input/output", L"Print data mode control Modbus", L"Print data mode control Canopen",
     L"Print data mode control Ethercat", L"Print data mode control Profinet", L"Print data mode control Profibus"},
    {L"Imprimer données en mode de commande input/output", L"Imprimer données en mode de commande Modbus",
     L"Imprimer données en mode de commande Canopen", L"Imprimer données en mode de commande Ethercat",
     L"Imprimer données en mode de commande Profinet", L"Imprimer données en mode de commande Profibus"},
    {L"打印输入/输出控制模式数据", L"打印Modbus控制模式数据", L"打印Canopen控制模式数据",
     L"打印Ethercat控制模式数据", L"打印Profinet控制模式数据", L"打印Profibus控制模式数据"},
};

UnicodeString PrintChoiceText(unsigned choice) {
  return choice < 6 ? PrintChoiceTexts[UiLang()][choice] : L"";
}

std::vector<uint16_t> PrintSelectChoices(uint16_t viewIndex, uint8_t board) {
  if (viewIndex != 0) return {0, 1, 2, 3};
  std::vector<uint16_t> c{0};
  if (board == 1) {
    c.push_back(1);
    c.push_back(2);
  }
  if (board == 3) c.push_back(3);
  return c;
}

uint16_t PrintSelectChoiceOf(uint16_t viewIndex, uint8_t board, int itemIndex) {
  const auto c = PrintSelectChoices(viewIndex, board);
  return itemIndex >= 0 && static_cast<std::size_t>(itemIndex) < c.size() ? c[itemIndex] : 0;
}
