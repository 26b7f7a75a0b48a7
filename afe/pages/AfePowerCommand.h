// The AFE's bus power command under Modbus and the fieldbuses: each control-timer cycle of the
// main frame while its bus remote button is down, the frame's power flag
// (BusControlState bit 0) becomes the AFE's power-on command, through bit 0
// of the control word (power mode 0) or a Modbus input the host forces
// (modes 1 and 2, AfePowerInputs), and a fault-reset pulse that the reset
// button started ends after more than 800 ms. The forced inputs are
// _VxCm.VirtualInputWord, sent with AfeSetProc(3, word); the pulse tick is
// AfeLayer().LastResetTick. The power sequences per control source are a
// table the page library fills at start-up (AfeInstallPowerSequences), run
// by the frame's Timer_com. User-interface thread only.
#pragma once
#include <cstdint>

// Status word bits.
constexpr uint16_t kAfeStatusPowerOn = 0x0001;
constexpr uint16_t kAfeStatusFault = 0x0002;
constexpr uint16_t kAfeStatusRemote = 0x0200;
// The pulse of a fault reset lasts more than this.
constexpr uint32_t kAfeResetPulseMs = 800;

// The host copy of the control word := value, written to the AFE only when
// the control source in force gives the word an address (under I/O and
// Modbus it has none: the write would only raise the link's notice).
// True when it was written to the AFE.
bool AfeSetControlWord(uint16_t value);
// Whether the power command reaches the AFE under a control source: through
// a forced Modbus input (power modes 1 and 2) always, through control-word
// bit 0 only where the bus gives the word a key the AFE knows (not under
// Modbus, nor under Profibus). Where it cannot, the power button says so
// (the link's notice, once per page) and does not stay down.
bool AfePowerCommandReaches(uint16_t controlSource);
// Bit `input` of the forced inputs := on; the word is sent when that bit
// differs from the AFE's reported forced inputs. Nothing for input 15.
void AfeForceInputBit(uint8_t input, bool on);
// Ends a running fault-reset pulse after more than 800 ms.
void AfePowerPulse();
// One cycle of the Modbus power command (ControlSource 1). A power-on that
// cannot reach the AFE (see AfePowerCommandReaches) says so and drops the
// request, as the fieldbus cycle below does.
void AfeUpdatePowerCommand();
// One cycle of the power command over a fieldbus (ControlSources 2..6):
// control-word bit 0 set each cycle while power is asked for and the AFE
// is not on; cleared while it is off or a fault drops the request
// (BusControlState bit 0 cleared); the fault-reset pulse of bit 1 ends
// after more than 800 ms.
void AfeFieldbusPowerCommand();

// One entry per ControlSource 0..6, as the VC2 line's g_Vc2PowerSequences.
struct AfePowerSequenceTable {
  void (*BySource[7])() = {};
};
extern AfePowerSequenceTable g_AfePowerSequences;
// Runs the entry of a source (nothing for an empty entry or another value).
void AfeRunPowerSequence(uint16_t controlSource);
// Fills the table with the sequences built: Modbus (1) and the fieldbuses
// (2..6).
void AfeInstallPowerSequences();
