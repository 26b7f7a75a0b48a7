// The drive's fieldbus control words as the tool writes them when it acts
// as the bus master: the whole word of the active ControlSource, the
// alarm-reset pulse, the halt request; the Modbus bus inputs that carry
// the power, operation, reset and halt functions (MdbPowerInputs); and
// the power sequences of the fieldbus page sets, one entry per
// ControlSource, which those pages fill (an empty entry does nothing).
//
// User-interface thread only. The words live in the VC2 block of live
// values (_VC2.Live) and are written with DrvWriteVar, store flag 0; the
// link layer queues nothing while the drive does not answer in normal
// communication. Image fields are read from image 0 under _VC2.ImageLock.
#pragma once
#include <cstdint>

#include "core/drive/BusSourceNames.h"

// The control words by ControlSource (null for I/O and unknown sources):
// Modbus and EtherNet/IP, CANopen and EtherCAT, Profinet and Profibus.
uint8_t* Vc2BusControlWordField(uint16_t controlSource);
uint16_t Vc2BusControlWord(uint16_t controlSource);
// The active ControlSource of the main frame (ViewControlSource of view 0).
uint16_t Vc2ActiveBusSource();

// Stores value in the control word of the active source and writes it.
void Vc2SendBusControlWord(uint16_t value);
// GetTickCount and value of the last write of a fieldbus control word (by
// a sequence, a button or the reset pulse); stamped by
// Vc2StampBusWordWrite.
extern uint32_t BusWordWriteTick;
extern uint16_t BusWordWritten;
void Vc2StampBusWordWrite(uint16_t written);
// Alarm-reset pulse over the active fieldbus: two writes of the word (reset
// bit clear, then set), never merged in the send queue, or the reset bus
// input toggled and sent twice; then BusResetTick = now.
void Vc2BusResetAlarm();
// Sets or clears the halt request over the active fieldbus.
void Vc2BusHalt(bool on);
// GetTickCount of the last reset pulse; the power sequences release the
// reset bit once more than 800 ms have passed (Vc2BusResetDue).
extern uint32_t BusResetTick;
bool Vc2BusResetDue(uint32_t now);

// Sends the virtual-input word (CMD_SET_PROC mode 4, PROC_REMOTE_VALUE).
void Vc2SendVirtualInputs();

// ---- Modbus bus inputs of the power functions ----------------------------------

constexpr uint8_t kNoBusInput = 15;

struct MdbPowerInputsRecord {
  uint8_t PowerKind = 0;       // 3 function 5, 2 function 4, 1 function 1, 0 none
  uint8_t OperationFound = 0;  // function 2 "Enable Operation"
  uint8_t ResetFound = 0;      // function 3 "Fault reset"
  uint8_t HaltFound = 0;       // function 6 "Halt"
  uint8_t PowerInput = kNoBusInput;
  uint8_t OperationInput = kNoBusInput;
  uint8_t ResetInput = kNoBusInput;
  uint8_t HaltInput = kNoBusInput;
};
extern MdbPowerInputsRecord MdbPowerInputs;

// First bus input 0..10 that exists on the model (a digital input, or an
// analog terminal used as one; not input 7 of model 1 while it is output 2)
// and whose Modbus bus-input function word holds code.
bool Vc2FindBusInputOfFunction(const uint8_t* image, unsigned model, uint16_t code, uint8_t& input);
// Fills MdbPowerInputs from image 0 and the model of the settings.
void Vc2FindPowerInputs();

// ---- Power sequences -----------------------------------------------------------

// One entry per ControlSource 0..6, set by the fieldbus page sets
// (Modbus: 1 and 6; CANopen/EtherCAT: 2 and 3; Profinet 4; Profibus 5).
struct Vc2PowerSequenceTable {
  void (*BySource[7])() = {};
};
extern Vc2PowerSequenceTable g_Vc2PowerSequences;
// Runs the entry of a source (nothing for an empty entry or another value),
// then releases a pending reset (Vc2ReleaseBusReset), the last step every
// fieldbus sequence shares.
void Vc2RunPowerSequence(uint16_t controlSource);
// The release of the reset pulse: when the reset bit of the source's word
// is set (CANopen/EtherCAT and Profidrive bit 7, Modbus and EtherNet/IP
// bit 2 unless a bus input carries the reset) and more than 800 ms have
// passed since BusResetTick: BusResetTick = now, the bit cleared and the
// word written (store flag 0).
void Vc2ReleaseBusReset(uint16_t controlSource);
