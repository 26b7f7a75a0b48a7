/*
 * Holds the alarm names in four languages in a table indexed by alarm code, and looks one up with
 * both indexes checked. Row order is tied to the alarm word: undervoltage, bit 11, must stay in
 * row 12.
 */
#include "afe/model/AfeAlarmNames.h"

#include "pages/AlarmTexts.h"

#define DASHES {{L"---------------", L"-----", L"-----", L"-----"}}

// The array bound is fixed, so leaving out a row still compiles: the later names would move down
// one code and the last row would have no texts.
const LangText4 AfeAlarmNames[kAfeAlarmNameRows] = {
    {{L"", L"", L"", L""}},
    {{L"E2prom", L"E2prom", L"E2prom", L"E2prom"}},
    {{L"Offset Corrente", L"Offset Current", L"Offset Courant", L"电流偏移"}},
    {{L"Sovracorrente", L"Overcurrent", L"Surintensité", L"过电流"}},
    {{L"Sovratensione", L"Overvoltage", L"Surtension", L"过电压"}},
    {{L"Fault Tensione", L"Fault Voltage", L"Défaut Tension", L"电压故障"}},
    {{L"Fault Fase", L"Fault Phase", L"Défaut Phase", L"相位故障"}},
    {{L"QRV-Sovratens.", L"QRV-Overvoltage", L"QRV-Surtension", L"QRV-过电压"}},
    {{L"QRV-Sottotens.", L"QRV-Undervoltage", L"QRV-Sous-tension", L"QRV-欠电压"}},
    {{L"SovraFrequenza", L"Overfrequency", L"Surfréquence", L"频率过高"}},
    {{L"SottoFrequenza", L"Subfrequency", L"Sous-fréquence", L"频率过低"}},
    {{L"Mancanza 24V", L"Failure 24V", L"Défaillance 24V", L"24V 异常"}},
    {{L"Sottotensione", L"Undervoltage", L"Sous-tension", L"欠电压"}},
    {{L"Dissimmetria", L"Dissymmetry", L"Dissymétrie", L"三相不平衡"}},
    {{L"Sovratemperatura", L"Overtemperature", L"Surchauffe", L"温度过高"}},
    {{L"WR-I2t Drive", L"WR-I2t Drive", L"WR-I2t Variateur", L"WR-I2t 驱动"}},
    {{L"WR-I2t Reattanza", L"WR-I2t Reactance", L"WR-I2t Réactance", L"WR-I2t 电抗器"}},
    {{L"AL-I2t Drive", L"AL-I2t Drive", L"AL-I2t Variateur", L"AL-I2t 驱动"}},
    {{L"AL-I2t Reattanza", L"AL-I2t Reactance", L"AL-I2t Réactance", L"AL-I2t 电抗器"}},
    alarmtext::kALDCBusHalf,
    {{L"Node Guard", L"Node Guard", L"Node Guard", L"节点保护"}},
    {{L"Sign of Life fault", L"Sign of Life fault", L"Défaut signe de vie", L"生命信号故障"}},
    {{L"Res. Frenatura", L"Braking Res.", L"Résist. Freinage", L"制动电阻"}},
    DASHES, DASHES, DASHES, DASHES, DASHES, DASHES, DASHES, DASHES, DASHES, DASHES,
};

const wchar_t* AfeAlarmCodeName(unsigned code, unsigned lang) {
  // Row 0 is empty text, so code 0 gets its dashes here. Codes 23..32 are answered by their own
  // rows, whose Italian dashes are longer.
  if (code == 0 || code >= kAfeAlarmNameRows) return L"-----";
  return AfeAlarmNames[code].Text[lang < 4 ? lang : 1];
}
