/*
 * Maps a control source number to its display name; only source 0 depends on the UI language.
 */
#include "core/drive/BusSourceNames.h"

#include "core/Messaggi.h"

const wchar_t* BusSourceShortName(uint16_t cs) {
  static const LangText4 kIo = {{L"Input/OutPut", L"Input/OutPut", L"Entrées/Sorties", L"输入/输出"}};
  // Slot 0 is never read, since source 0 returns first.
  static const wchar_t* const kNames[7] = {nullptr,     L"MODBUS",   L"CanOpen",    L"EtherCat",
                                           L"Profinet", L"Profibus", L"Ethernet-IP"};
  if (cs == 0) return Tx(kIo);
  return cs < 7 ? kNames[cs] : L"---";
}
