// The remote power sequences of the fieldbus profiles as the VC2 main
// frame drives them, every 20 ms while it controls the drive
// (g_Vc2PowerSequences, filled once at program start by
// Vc2InitPowerSequences); the status-word decoders every line shares are
// in core/drive/FieldbusStates.h. Each sequence is a set of level tests: it
// writes the control word only while the drive's status disagrees with the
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

#include "core/drive/FieldbusStates.h"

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

// Power on / off of a CANopen or EtherCAT drive (sources 2 and 3).
void CiA402PowerSequence();
// The customer toolbar's command word (mode -30): stored, and written
// once per change.
void Vc2SetCanPosCommandWord(uint16_t word);

// ---- Modbus profile (sources 1 and 6) ----------------------------------------------

void MdbPowerSequence();
// The operation step and the release of the fault acknowledge.
void MdbOperateAndAcknowledge(uint16_t controlWord, uint16_t statusWord);
// Sets bit `input` of VirtualInputWord to `state` and sends the word when
// the bit changed; input 15 (none) and inputs beyond 15 do nothing.
void MdbSetVirtualInput(uint8_t input, bool state);

// ---- PROFIdrive (Profinet 4, Profibus 5) --------------------------------------------

void PrfBusPowerSequence();
void PrfNetPowerSequence();

// Forgets the last step a sequence wrote (SendStep's memory), as at
// program start.
void Vc2ForgetPowerSteps();

// ---- the table -----------------------------------------------------------------------

// Binds the sequences to their control sources in g_Vc2PowerSequences:
// 1 and 6 Modbus, 2 and 3 CiA 402, 4 Profinet, 5 Profibus.
void Vc2InitPowerSequences();
