/*
 * Holds the constant four-language texts that the fieldbus print sections share: lists picked by
 * index, and single titles. Entries give Italian, English, French and Chinese in that order, and
 * the language number selects among them, so a swapped pair would show the wrong language. The
 * included header declares the names extern, which gives these const objects external linkage.
 */
#include "print/PrintBusTexts.h"

// Repeats one text for the four languages; the outer braces belong to the struct, the inner ones
// to its array.
#define SAME4(t)   \
  {                \
    { t, t, t, t } \
  }

// The number before the bracket is the entry's own index, 0 to 8, so a text inserted in the middle
// would shift the later ones away from their codes.
const LangText4 kBusInputFunctionsA[9] = {
    SAME4(L"0)Null-Off"),
    {{L"1)Posiz. su Input x", L"1)Position on Input x", L"1)Position sur entrée x", L"1)输入x定位"}},
    {{L"2)Misura posizione", L"2)Measuring position", L"2)Mesure de position", L"2)位置测量"}},
    {{L"3)Riservato1", L"3)Reserved1", L"3)Réservé1", L"3)保留1"}},
    {{L"4)Riservato2", L"4)Reserved2", L"4)Réservé2", L"4)保留2"}},
    {{L"5)Verifica freno motore", L"5)Check motor brake", L"5)Contrôle frein moteur", L"5)电机抱闸检查"}},
    {{L"6)Selezione FielBus/IO", L"6)FielBus/IO selection", L"6)Sélection bus de terrain/IO", L"6)现场总线/IO选择"}},
    {{L"7)Input quick-stop", L"7)Input quick-stop", L"7)Entrée arrêt rapide", L"7)快速停止输入"}},
    {{L"8)Velocità mis. [rpm]", L"8)Meas. speed [rpm]", L"8)Vitesse mes. [rpm]", L"8)测量速度 [rpm]"}},
};
// Copies seven entries from A, so A has to stay defined above it in this file; only indices 3 and
// 4 differ.
const LangText4 kBusInputFunctionsB[9] = {
    kBusInputFunctionsA[0],
    kBusInputFunctionsA[1],
    kBusInputFunctionsA[2],
    {{L"3)Touch probe 1", L"3)Touch probe 1", L"3)Touch probe 1", L"3)探针 1"}},
    {{L"4)Touch probe 2", L"4)Touch probe 2", L"4)Touch probe 2", L"4)探针 2"}},
    kBusInputFunctionsA[5],
    kBusInputFunctionsA[6],
    kBusInputFunctionsA[7],
    kBusInputFunctionsA[8],
};
const LangText4 kBusPolarity[2] = {
    {{L"Attivo basso", L"Active low", L"Actif bas", L"低电平有效"}},
    {{L"Attivo alto", L"Active high", L"Actif haut", L"高电平有效"}},
};
const LangText4 kBusMeasureMode[2] = {
    {{L"Continuo", L"Continuos", L"Continu", L"连续"}},
    {{L"Singolo", L"One Shot", L"Impulsion", L"单次"}},
};
const LangText4 kBusOut2Function[2] = {SAME4(L"Analog2-In. Digit7"), SAME4(L"Output2")};
#undef SAME4

const LangText4 kTxtBusControl = {{L"Controllo", L"Control", L"Contrôle", L"控制"}};
const LangText4 kTxtBusDigitalInput = {{L"Ingressi Digitali", L"Digital Input", L"Entrées digitales", L"数字输入"}};
const LangText4 kTxtBusMeasureSettings = {{L"Impostazioni misura posizione", L"Position measurement  settings",
                                           L"Réglages mesure de position", L"位置测量设置"}};
const LangText4 kTxtBusMeasureEnable = {
    {L"Abilita misura posizione", L"Measuring position Enable", L"Activer mesure de position", L"启用位置测量"}};
const LangText4 kTxtBusSettingOut2 = {{L"Imposta Out2/(Analog2-In. Digit7)", L"Setting Out2/(Analog2-In. Digit7)",
                                       L"Réglage Out2/(Analog2-In. Digit7)", L"设置 Out2/(Analog2-In. Digit7)"}};
const LangText4 kTxtBusLimitCw = {{L"Fine Corsa CW", L"Limit Switch CW", L"Fin de course CW", L"CW 限位开关"}};
const LangText4 kTxtBusLimitCcw = {{L"Fine Corsa CCW", L"Limit Switch CCW", L"Fin de course CCW", L"CCW 限位开关"}};
