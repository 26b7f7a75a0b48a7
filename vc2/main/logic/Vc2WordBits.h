// Bit names of the drive's control and status words as the control-word
// pages show them: one set of 16 names per CiA 402 mode index (control and
// status word) or per operating class (control word, status word and
// auxiliary status word), and the names of the control types.
//
// Static constant data, no window code; any thread may call these. A set
// index a drive or a file gives is bounded here: a set outside its table
// (the customer axis mode, a control type without names) answers "-----"
// for every bit, never an entry past the table.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/Messaggi.h"

// ---- tables -------------------------------------------------------------------

enum class Vc2WordTable : uint8_t {
  CiA402Control,   // by CiA 402 mode index 0..13
  CiA402Status,    // by CiA 402 mode index 0..13
  ClassControlMdb, // by operating class 0..16, Modbus drive profile
  ClassControlEip, // by operating class 0..16, EtherNet/IP (classes 5 and 9 differ)
  ClassStatus,     // status word (status word 1 on EtherNet/IP), by operating class
  ClassAux,        // auxiliary status word (status word 2), by operating class
  PrfBusControl,   // STW1 by Profibus mode index 0..5 (modes 1, 2, -1..-4)
  PrfBusStatus1,   // ZSW1 by Profibus mode index
  PrfBusStatus2,   // status word 2 by Profibus mode index
  PrfNetControl,   // STW1 by Profinet mode index 0..7 (modes 1, 2, 3, -4..-8)
  PrfNetStatus1,   // ZSW1 by Profinet mode index
  PrfNetStatus2,   // status word 2 by Profinet mode index
};

// The set of the PROFIdrive tables for an operating mode (image 7328, or
// the mode the drive reports): the mode's index as the bus's mode map gives
// it, so a mode the map does not list takes the first mode's names (index
// 0), as the drive's own maps do. Mode -5 on Profibus maps past the six
// named sets: the table's set count, its "-----" set.
std::size_t Vc2PrfBusWordSet(int16_t mode);
std::size_t Vc2PrfNetWordSet(int16_t mode);

constexpr std::size_t kVc2ClassCount = 17;  // operating classes 0..16

// How many sets the table holds (14 or 17; 6 Profibus, 8 Profinet).
std::size_t Vc2WordSetCount(Vc2WordTable table);
// The name of a bit in a set in a language (0 Italian .. 3 Chinese): the
// bit's name, the reserved text of an unused bit ("Reserved", or
// "Manufac. specific" for the CiA 402 bits the profile leaves to the maker),
// "-----" for a set outside the table or a bit above 15.
const wchar_t* Vc2WordBitName(Vc2WordTable table, std::size_t set, unsigned bit, unsigned lang);
// True for a named bit; false for a reserved one and outside the table.
bool Vc2WordBitDefined(Vc2WordTable table, std::size_t set, unsigned bit);

// ---- operating class for the bit names ---------------------------------------------

// The control type the operating class of an image follows (the drive's
// for the live image of a compatible drive, else the image's field).
int Vc2ImageControlType(const uint8_t* image);
// The operating class of an image (Vc2OperatingClass), or kVc2ClassCount
// for a control type that has no names (outside 0..8): its words draw
// "-----".
std::size_t Vc2WordClass(const uint8_t* image);

// ---- control types ---------------------------------------------------------------------

// DriveControlType (and the I/O control type): 0 Speed .. 8 Yarn winding.
constexpr unsigned kDriveControlTypeCount = 9;
extern const LangText4 DriveControlTypeNames[kDriveControlTypeCount];
// The name of a control type in the UI language (or the one given);
// "-----" past 8.
const wchar_t* DriveControlTypeName(unsigned type);
const wchar_t* DriveControlTypeNameLang(unsigned type, unsigned lang);
