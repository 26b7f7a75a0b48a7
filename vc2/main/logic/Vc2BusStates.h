// The drive state machines of the fieldbus profiles as the tool reads and
// drives them: the decoders of the status words (CiA 402, the Modbus
// profile, PROFIdrive over Profibus and Profinet) and the remote power
// sequences that the main frame runs every 20 ms while it controls the
// drive (g_Vc2PowerSequences, filled once at program start by
// Vc2InitPowerSequences). Each sequence is a set of level tests: it writes
// the control word only while the drive's status disagrees with the
// request, so that a request stops once the drive shows it done. The
// release of a reset pulse is Vc2ReleaseBusReset (Vc2BusControl.h), run
// after every sequence.
//
// User-interface thread only. The status record and the control words are
// read under _VC2.ImageLock, once per call; the writes go through
// Vc2SendBusControlWord, DrvWriteVarFlag and DrvSetProc, which queue
// nothing while the link does not answer.
#pragma once
#include <cstdint>

// ---- the status record -------------------------------------------------------------

// The status word and the control word the drive reports with every poll
// (bytes 8 and 10 of the status record), and the mode it runs (byte 3).
uint16_t Vc2ReportedStatusWord();
uint16_t Vc2ReportedControlWord();

// Bits of _VxCm.BusControlState the remote buttons set.
constexpr uint8_t kRemotePower = 0x01;
constexpr uint8_t kRemoteOperation = 0x02;
constexpr uint8_t kRemoteHeldBack = 0x04;  // CiA 402 enable held back; Profibus halt released
constexpr uint8_t kRemoteNoCoastStopReleased = 0x08;  // Profibus

// ---- CiA 402 -----------------------------------------------------------------------

// State 0..8: 1 not ready to switch on, 2 switch on disabled, 3 ready to
// switch on, 4 switched on, 5 operation enabled, 6 quick stop active,
// 7 fault reaction active, 8 fault; 0 none of them.
int16_t CiA402DecodeState(uint16_t statusWord);
// "Not ready to switch on" .. "Fault" in the UI language; "-----" for 0 and
// beyond 8.
const wchar_t* CiA402StateName(int16_t state);
// Power on / off of a CANopen or EtherCAT drive (sources 2 and 3).
void CiA402PowerSequence();
// The customer toolbar's command word (mode -30): stored, and written
// once per change.
void Vc2SetCanPosCommandWord(uint16_t word);

// ---- Modbus profile (sources 1 and 6) ----------------------------------------------

// State 1..7: 1 switch on disabled, 2 switched on, 3 operation enabled,
// 4 ramp stop, 5 ramp halt, 6 fault reaction, 7 fault.
int16_t MdbDecodeState(uint16_t statusWord);
const wchar_t* MdbStateName(int16_t state);
void MdbPowerSequence();
// The operation step and the release of the fault acknowledge.
void MdbOperateAndAcknowledge(uint16_t controlWord, uint16_t statusWord);
// Sets bit `input` of VirtualInputWord to `state` and sends the word when
// the bit changed; input 15 (none) and inputs beyond 15 do nothing.
void MdbSetVirtualInput(uint8_t input, bool state);

// ---- PROFIdrive (Profinet 4, Profibus 5) --------------------------------------------

// Profibus: 0..6 and 8 (ramp off); Profinet: 0..6.
int16_t PrfBusDecodeState(uint16_t zsw1, uint16_t stw1);
int16_t PrfNetDecodeState(uint16_t zsw1);
// "Start" .. "Fault", and "Ramp Off" for the Profibus state 8; "-----"
// beyond.
const wchar_t* PrfStateName(int16_t state);
void PrfBusPowerSequence();
void PrfNetPowerSequence();

// Forgets the last step a sequence wrote (SendStep's memory), as at
// program start.
void Vc2ForgetPowerSteps();

// ---- the table -----------------------------------------------------------------------

// Binds the sequences to their control sources in g_Vc2PowerSequences:
// 1 and 6 Modbus, 2 and 3 CiA 402, 4 Profinet, 5 Profibus.
void Vc2InitPowerSequences();
