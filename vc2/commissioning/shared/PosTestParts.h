// What the positioning-test windows of the VC2 and VC1 lines share, free of
// any line's records: the unit factors of a motor type, the value and
// heading texts of the target grid (the line says whether a fifth, jerk or
// time, column follows and how the counts unit is written), the 32-bit
// position of the two status words, and the texts both windows show alike.
// Pure functions; any thread.
#pragma once
#include <cstdint>
#include <tuple>

#include "platform/ui/Vcl.h"

struct LangText4;

// Number of targets the VC2 grid shows: bits 0..2 of the flags, held to
// 2..5 (the rows the test saves and restores).
uint16_t PosTestTargetCount(uint16_t flags);
// The six factors (position num/den, speed num/den, acceleration num/den)
// for a motor type (1 linear) and pole pitch; false for a linear motor
// without a pole pitch (the drive would divide by it).
bool PosTestFactors(uint16_t motorType, uint32_t polePitch, uint32_t out[6]);
// Positions "0.00" of value / 100 on a linear motor, speeds,
// accelerations, jerks and times "0.0" of value / 10; rotary: the integer.
UnicodeString PosTestPositionText(int32_t value, bool linear);
UnicodeString PosTestSpeedText(int64_t value, bool linear);
// The 32-bit position of the status record: high word signed, low word.
int32_t PosTestStatusPosition(int16_t high, uint16_t low);

// The fifth data column of a line's grid.
enum class PosTestFifthColumn : uint8_t { None, Jerk, Time };
// Heading of grid column col (0 "N°", 1 position .. 4 deceleration, 5 the
// fifth column) with its unit; countsUnit names the rotary position unit.
UnicodeString PosTestHeadingText(int col, bool linear, const wchar_t* countsUnit,
                                 PosTestFifthColumn fifth = PosTestFifthColumn::None);
// Text of a value in data column col (1 position, 2.. the others).
UnicodeString PosTestValueText(int col, int64_t value, bool linear);

// A plain panel of the windows (no bevel), placed and captioned.
TPanel* PosTestPanel(TComponent* owner, TWinControl* parent, int l, int t, int w, int h, const wchar_t* caption = L"");
// Tool-row controls at x on bar (3 pixels down, 24 high); x moves past
// them and a 2-pixel gap. A toggle of a group that may be all up; a push
// button.
TSpeedButton* PosTestToggle(TComponent* owner, TWinControl* bar, int& x, const wchar_t* caption, int w, int group);
TBitBtn* PosTestButton(TComponent* owner, TWinControl* bar, int& x, const wchar_t* caption, int w);

// The position and jog pages both windows show below their monitor, built
// on parent at (4, 104): the page control, the two tab sheets ("Jog"
// captioned), the threshold panel, the on-the-fly check box and its state
// panel, the settings group with the error panels, the three jog panels;
// in that order.
std::tuple<TPageControl*, TTabSheet*, TTabSheet*, TPanel*, TCheckBox*, TPanel*, TGroupBox*, TPanel*, TPanel*, TPanel*,
           TPanel*, TPanel*>
PosTestBuildSettingsPages(TComponent* owner, TWinControl* parent);

// Texts both windows show alike.
extern const LangText4 kPosTxtCaption;       // "Serie Quote"
extern const LangText4 kPosTxtPowerHint;     // "Abilita/disabilita potenza"
extern const LangText4 kPosTxtTestHint;      // "Abilita/disabilita test"
extern const LangText4 kPosTxtResetHint;     // "Reset Allarmi"
extern const LangText4 kPosTxtSetHome;       // "Set H."
extern const LangText4 kPosTxtSetHomeHint;   // "Azzera Origine"
extern const LangText4 kPosTxtClose;         // "Chiudi"
extern const LangText4 kPosTxtInsert;        // "Inserisci"
extern const LangText4 kPosTxtDelete;        // "Cancella"
extern const LangText4 kPosTxtPosition;      // "Posizione"
extern const LangText4 kPosTxtCurrent;       // "Corrente"
extern const LangText4 kPosTxtType;          // "Tipo"
extern const LangText4 kPosTxtProfileS;      // "[0] Profilo "S""
extern const LangText4 kPosTxtJerkTime;      // "Jerk/Tempo"
extern const LangText4 kPosTxtJerk;          // "Jerk"
extern const LangText4 kPosTxtTime;          // "Tempo"
extern const LangText4 kPosTxtOnTheFly;      // "Cambia al volo"
extern const LangText4 kPosTxtPosSetting;    // "Pos. Impostazioni"
extern const LangText4 kPosTxtCountsPerRev;  // "Impulsi/giro [Normalizzati]"
extern const LangText4 kPosTxtMonitor;       // "Monitor Dati"
extern const LangText4 kPosTxtPosError;      // "Errore Pos."
extern const LangText4 kPosTxtVel;          // "Vel." (grid heading)
extern const LangText4 kPosTxtAccel;         // "Accel."
extern const LangText4 kPosTxtDecel;         // "Decel."
extern const LangText4 kPosTxtNoPolePitch;   // a linear motor without pole pitch
