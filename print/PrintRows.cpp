/*
 * Holds the frequency-mode caption and its three choices, each worded in Italian, English, French
 * and Chinese, in that order.
 */
#include "print/PrintRows.h"

const LangText4 kTxtPrintFreqMode = {{L"Freq. Modo", L"Freq. Mode", L"Mode Fréq.", L"频率模式"}};
const LangText4 kPrintFreqModes[3] = {
    {{L"Canale A - B", L"Channel A - B", L"Canal A - B", L"通道 A - B"}},
    {{L"Frequenza direz.", L"Freq. direction", L"Fréq. direction", L"频率 方向"}},
    {{L"Impulsi CW/CCW", L"Impulses CW/CCW", L"Impulsions CW/CCW", L"脉冲 CW/CCW"}},
};
