// The print selection dialog: the printer and the control-mode section of
// the parameter list to print.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/sys/Str.h"

// Section texts by print choice (0 I/O, 1 Modbus, 2 CANopen, 3 EtherCAT,
// 4 Profinet, 5 Profibus), four languages of six texts each.
extern const wchar_t* const PrintChoiceTexts[4][6];
// Text of a print choice in the UI language ("" outside 0..5).
UnicodeString PrintChoiceText(unsigned choice);

// The choices the dialog offers, in item order: with the data-file window
// open (viewIndex not 0) I/O, Modbus, CANopen and EtherCAT; for the live
// drive I/O, plus Modbus and CANopen with board 1, plus EtherCAT with
// board 3.
std::vector<uint16_t> PrintSelectChoices(uint16_t viewIndex, uint8_t fieldbusBoard);
// The print choice of a chosen item (choice 0 for an item out of range).
uint16_t PrintSelectChoiceOf(uint16_t viewIndex, uint8_t fieldbusBoard, int itemIndex);
