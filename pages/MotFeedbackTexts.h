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
// The sensor-resolution captions of a rotary motor; a linear motor's "per
// magnet pitch" ones each line words its own way (MotFbPitchTexts).
extern const LangText4 kMotFbResolutionRev;  // "Risoluzione/giro"
extern const LangText4 kMotFbPulsesRev;  // "Impulsi/giro"
extern const LangText4 kMotFbBitSingleTurn;  // "Bit singolo giro"
extern const LangText4 kMotFbBitMultiTurn;  // "Bit multi giro"

// A linear motor's "per magnet pitch" captions in the page's own wording,
// and the caption for the motor type (a rotary motor's are the shared ones
// above).
struct MotFbPitchTexts {
  LangText4 resolution;
  LangText4 pulses;
  LangText4 singleTurn;
  LangText4 multiTurn;
  const wchar_t* Resolution(bool linear) const { return Tx(linear ? resolution : kMotFbResolutionRev); }
  const wchar_t* Pulses(bool linear) const { return Tx(linear ? pulses : kMotFbPulsesRev); }
  const wchar_t* SingleTurn(bool linear) const { return Tx(linear ? singleTurn : kMotFbBitSingleTurn); }
  const wchar_t* MultiTurn(bool linear) const { return Tx(linear ? multiTurn : kMotFbBitMultiTurn); }
};
