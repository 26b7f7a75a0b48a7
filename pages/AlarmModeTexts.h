// The texts the alarm mode pages ("Modo Allarmi") of the lines word
// letter for letter (the I2t items also where a line words only those so);
// each page keeps the texts it words its own way. Constants only.
#pragma once
#include "core/Messaggi.h"

extern const LangText4 kAlarmModeAutoReset;  // "[1] auto reset"
extern const LangText4 kAlarmModeI2tLimit;  // "[0]Limite - Corr. Nom."
extern const LangText4 kAlarmModeI2tCyclic;  // "[1]Auto Reset Cicli"
extern const LangText4 kAlarmModeTitle;  // "Modo Allarmi"
extern const LangText4 kAlarmModeFaultGroup;  // "Mancanza tensione / Mancanza fase"
extern const LangText4 kAlarmModeI2tGroup;  // "Allarme I2t"
extern const LangText4 kAlarmModeVoltageFault;  // "Mancanza tensione"
extern const LangText4 kAlarmModeFaultMode;  // "Modo mancanza tensione"
extern const LangText4 kAlarmModeDisabled;  // " Disabilitato"
extern const LangText4 kAlarmModePhaseFault;  // "Mancanza fase"
extern const LangText4 kAlarmModeEnable24V;  // "Abilita verifica 24V"
