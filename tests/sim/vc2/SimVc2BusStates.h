// The drive state machines of the simulated VC2 drive's fieldbus profiles:
// how a drive turns the control word a master writes into its status word.
// The drive runs the machine of its ControlSource (image 90):
//
//   Modbus profile (1, EtherNet/IP 6): levels. Status bit 0 "switched on"
//     follows control bit 0, bit 1 "operation enabled" follows bit 1 while
//     switched on, bit 3 "ramp halt active" is control bit 3 (halt) while
//     operating; a fault (bit 4) holds the drive off until a rising edge of
//     control bit 2 (fault reset) clears it.
//   CiA 402 (CANopen 2, EtherCAT 3): the device-control commands of the
//     profile, one transition per command: shutdown (xxxx x110) to "ready
//     to switch on", switch on (xxxx 0111) to "switched on" (from
//     "operation enabled": disable operation), enable operation (xxxx 1111)
//     from "switched on" or "quick stop active", disable voltage (bit 1
//     clear) to "switch on disabled", quick stop (bits 1..2 = 01) from
//     "operation enabled" to "quick stop active", otherwise to "switch on
//     disabled"; fault reset on the rising edge of bit 7. Status bit 4
//     (voltage enabled: the DC bus is charged) stays set.
//   PROFIdrive (Profinet 4, Profibus 5): STW1 is taken only with bit 10
//     (control by PLC); S1 "switching on inhibited" is left for S2 only with
//     OFF1 (bit 0) clear and OFF2, OFF3 (bits 1, 2) released; S2 -> S3 on
//     ON; S3 -> S4 with enable operation (bit 3); OFF2 or OFF3 from S2..S4
//     go to S1, OFF1 from S3 or S4 to S2 (the ramp ends at once), bit 3
//     clear from S4 to S3; a fault leaves on the rising edge of bit 7 (fault
//     acknowledge) to S1. ZSW1 bits 4 and 5 show OFF2 and OFF3 released.
//
// Transitions take effect at once (a command that needs a ramp ends it
// within the write). Only the state bits change: other status bits (bit 9,
// the remote bit) stay as they are.
#pragma once
#include <cstdint>

enum class SimBusProfile : uint8_t { None, Modbus, CiA402, Profidrive };

SimBusProfile SimBusProfileOf(uint16_t controlSource);
// Offset in the live block of the profile's control word (0 for None).
uint32_t SimBusControlWordOffset(SimBusProfile profile);
// The status word of a drive of the profile just powered: switch on
// disabled (Modbus 0, CiA 402 0x0050, PROFIdrive S1 0x0040).
uint16_t SimBusStartStatus(SimBusProfile profile, uint16_t statusWord);
// The drive's answer to a written control word: the new status word.
// `taken` false: the drive ignores the word (PROFIdrive without bit 10).
uint16_t SimBusNextStatus(SimBusProfile profile, uint16_t statusWord, uint16_t before, uint16_t written,
                          bool& taken);
// The status word once a fault has stopped the drive.
uint16_t SimBusFaultStatus(SimBusProfile profile, uint16_t statusWord);
