// The motor types a drive's motor-type word names, as the motor page lists
// them and the parameter list prints them. Constants only.
#pragma once
#include "core/Messaggi.h"

inline constexpr LangText4 kMotorTypeNames[5] = {
    {{L"0 - Sincrono MP, rotativo", L"0 - PM rotary motor", L"0 - Moteur synchrone AP, rotatif", L"0 - 永磁旋转电机"}},
    {{L"1 - Sincrono MP, lineare", L"1 - PM linear motor", L"1 - Moteur synchrone AP, linéaire", L"1 - 永磁直线电机"}},
    {{L"2 - Corrente C. - DC, rotativo", L"2 - Rotary, Brushed DC motor", L"2 - Moteur CC à balais, rotatif",
      L"2 - 有刷直流旋转电机"}},
    {{L"3 - Asincrono V-Hz", L"3 - Induction V-Hz", L"3 - Asynchrone V-Hz", L"3 - 异步电机 V-Hz"}},
    {{L"4 - Asincrono Foc", L"4 - Induction Foc", L"4 - Asynchrone Foc", L"4 - 异步电机 FOC"}},
};
