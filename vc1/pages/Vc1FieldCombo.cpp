#include "vc1/pages/Vc1FieldCombo.h"

#include <cstring>
#include <string>

const LangText4 kVc1EncoderInputItems[3] = {
    {{L"Canale A - B", L"Channel A - B", L"Canal A - B", L"A - B 通道"}},
    {{L"Frequenza direz.", L"Freq. direction", L"Fréquence direct.", L"频率方向"}},
    {{L"Impulsi CW/CCW", L"Impulses CW/CCW", L"Impulsions CW/CCW", L"CW/CCW 脉冲"}},
};

void Vc1ShowSigned32(const void* value, TControl* panel) {
  int32_t v = 0;
  std::memcpy(&v, value, 4);
  panel->Caption = std::to_wstring(v);
}
