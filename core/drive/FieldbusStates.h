// The drive state machines of the fieldbus profiles as the status words
// show them: the decoders of CiA 402, of the Modbus profile and of
// PROFIdrive over Profibus and Profinet, and the state names the pages and
// the monitors of every line show. Functions of their arguments and of the
// UI language; any thread.
#pragma once
#include <cstdint>

// ---- CiA 402 -----------------------------------------------------------------------

// State 0..8: 1 not ready to switch on, 2 switch on disabled, 3 ready to
// switch on, 4 switched on, 5 operation enabled, 6 quick stop active,
// 7 fault reaction active, 8 fault; 0 none of them.
int16_t CiA402DecodeState(uint16_t statusWord);
// "Not ready to switch on" .. "Fault" in the UI language; "-----" for 0 and
// beyond 8.
const wchar_t* CiA402StateName(int16_t state);

// ---- Modbus profile ----------------------------------------------------------------

// State 1..7: 1 switch on disabled, 2 switched on, 3 operation enabled,
// 4 ramp stop, 5 ramp halt, 6 fault reaction, 7 fault.
int16_t MdbDecodeState(uint16_t statusWord);
const wchar_t* MdbStateName(int16_t state);

// ---- PROFIdrive --------------------------------------------------------------------

// Profibus: 0..6 and 8 (ramp off); Profinet: 0..6.
int16_t PrfBusDecodeState(uint16_t zsw1, uint16_t stw1);
int16_t PrfNetDecodeState(uint16_t zsw1);
// "Start" .. "Fault", and "Ramp Off" for the Profibus state 8; "-----"
// beyond.
const wchar_t* PrfStateName(int16_t state);
