// The texts the motor feedback pages of the lines word letter for
// letter (captions, hints, the sensorless tabs); each page keeps the
// texts it words its own way. Constants only.
#pragma once
#include "core/Messaggi.h"

extern const LangText4 kMotFbEncoderInput;  // "Ingresso encoder"
extern const LangText4 kMotFbReverse;  // "Inverti feedback"
extern const LangText4 kMotFbCogging;  // "Compensazione cogging"
extern const LangText4 kMotFbCoggingData;  // "Dati cogging"
extern const LangText4 kMotFbHallIndex;  // "Indice hall"
extern const LangText4 kMotFbAlarmSystem;  // "Sistema in Allarme"
extern const LangText4 kMotFbHome;  // "Home"
extern const LangText4 kMotFbStartParameters;  // "Parametri start"
extern const LangText4 kMotFbCovarianceNoise;  // "Covarianza-rumore"
extern const LangText4 kMotFbSettings;  // "Impostazioni"
extern const LangText4 kMotFbCurrent;  // "Corrente"
extern const LangText4 kMotFbVelocity;  // "Velocità"
extern const LangText4 kMotFbZeroCrossing;  // "Passaggio per zero"
// The sensor-resolution captions of a rotary motor (the linear motor's
// "per magnet pitch" captions each line words its own way).
extern const LangText4 kMotFbResolutionRev;  // "Risoluzione/giro"
extern const LangText4 kMotFbPulsesRev;  // "Impulsi/giro"
extern const LangText4 kMotFbBitSingleTurn;  // "Bit singolo giro"
extern const LangText4 kMotFbBitMultiTurn;  // "Bit multi giro"
