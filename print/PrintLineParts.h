// What the parameter lists of the three lines (VC2, AFE, VC1) share beyond
// the row makers of print/PrintFormat.h: the print job and print command of a
// list, the alarm memory rows, the field-bus header's ModBus and CanOpen
// blocks, the control setting and the electric axis's blocks. A line
// supplies its differences in a PrintListLine (its lock, image size, live
// block, context and sections) and, for the alarm memory, where its ring
// and head are, the code column's key and its alarm names; for the other
// blocks, the places of its fields and its own wordings.
// Each line's own rows stay with the line (afe/print, vc1/print,
// vc2/files).
//
// User-interface thread only; the job copies the image and the live block
// under the line's image lock.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/forms/DevSet_Print.h"
#include "platform/sys/Str.h"
#include "print/PrintFormat.h"
#include "print/PrintRows.h"

using PrintSection = void (*)(const DrivePrintContext& pc);
struct PrintListLine {
  std::mutex* ImageLock;
  uint32_t ImageSize;
  const void* Live;  // the live block printed with the image (copied under the lock)
  uint32_t LiveSize;
  // The context of an image and view (called under the lock: it reads the
  // drive's identity).
  DrivePrintContext (*MakeContext)(const uint8_t* image, uint16_t view);
  // The list: the header, then the section of the print choice (choices
  // past the table print the header alone).
  PrintSection Header;
  const PrintSection* Sections;
  unsigned SectionCount;
};

// The list of a line for a context and print choice, in a list emptied first.
void BuildPrintLineList(const PrintListLine& line, const DrivePrintContext& pc, uint16_t choice);

// The print command's job: the list of `image` (copied, with the live
// block, under the lock) as view `view` and choice `choice`, headed with the
// file name of `fileName` (none when empty), then the preview or the
// printer as `preview` asks.
void PrintLineParameters(const PrintListLine& line, uint8_t* image, uint16_t view, uint16_t choice, uint8_t preview,
                         const UnicodeString& fileName);
// A line's print job as the plain function the print command takes.
template <const PrintListLine& Line>
void PrintLineParametersOf(uint8_t* image, uint16_t view, uint16_t choice, uint8_t preview,
                           const UnicodeString& fileName) {
  PrintLineParameters(Line, image, view, choice, preview, fileName);
}
// The print and preview command of a line over the image of `view`: the
// selection dialog offering `*Choices` (null: the dialog's own), then the
// line's print job.
template <const PrintListLine& Line, const std::vector<uint16_t>* Choices = nullptr>
void PrintLineCommand(uint8_t preview, uint8_t* image, uint16_t view, const UnicodeString& fileName) {
  if constexpr (Choices != nullptr)
    DevPrintCommand(preview != 0, image, view, fileName, &PrintLineParametersOf<Line>, *Choices);
  else
    DevPrintCommand(preview != 0, image, view, fileName, &PrintLineParametersOf<Line>);
}
// Fills a frame's two print services: PrintDriveParameters prints the live
// drive's image (view 0) without a file name, PrintOfflineDriveParameters
// the offline editor's (view 1) under its file's name. `Image` gives a
// view's image.
template <const PrintListLine& Line, auto& Services, uint8_t* (*Image)(int view)>
void InstallPrintLineCommands() {
  Services.PrintDriveParameters = [](uint8_t preview) {
    PrintLineCommand<Line>(preview, Image(0), 0, UnicodeString());
  };
  Services.PrintOfflineDriveParameters = [](uint8_t preview, const UnicodeString& path) {
    PrintLineCommand<Line>(preview, Image(1), 1, path);
  };
}
// The part of a path after its last '/' or '\'.
std::wstring PrintFileNamePart(const UnicodeString& path);

// The 16 alarm memory rows, newest first: entry i at ring + ((head - i)
// mod 16) (a head beyond the ring names no entry), "MEM n: AL - name" /
// "WR - name" with "FA - [nn]" / "F  - [nn]", "-----" for an empty entry;
// the code column "[<key>h ,n]", or "----" without a key.
void PrintAlarmMemoryRows(const DrivePrintContext& pc, uint32_t ring, unsigned head, const std::wstring& key,
                          std::wstring (*name)(const DrivePrintContext& pc, unsigned code));

// Where a line keeps its serial and CAN settings, for the field-bus header.
struct PrintBusPlaces {
  uint32_t Flags;  // bit 0 address source, bit 1 ModBus timeout on, bit 2 CanOpen timeout on
  uint32_t ModbusAddress, ModbusBitRate, ModbusParity, ModbusTimeout;
  uint32_t CanNode, CanBitRate, CanTimeout;
  unsigned Decimals;       // of the address, node and timeout rows (kPrintDictDecimals: the dictionary's)
  bool BitRateTranslated;  // "Bit-rate" in the list's language, else as it stands in every language
};
// "ModBus": address, bit-rate (9600 .. 115200 Bits/s by code), parity,
// timeout and its enable.
void PrintModbusBlock(const PrintRows& r, const PrintBusPlaces& places);
// "CanOpen": node, bit-rate (10 .. 1000 Kbits/s by code), timeout and its
// enable.
void PrintCanOpenBlock(const PrintRows& r, const PrintBusPlaces& places);
// "Mode address/bit-rate": from the selector or from memory (bit 0 of the
// flags).
void PrintAddressModeRow(const PrintRows& r, const PrintBusPlaces& places);

// Where a line keeps its control setting (the VC2's I/O and Modbus lists,
// the VC1's Modbus list): three fields each followed by its code (power
// off, halt, fault reaction), then four more fields with their decimals.
struct PrintControlSettingPlaces {
  uint32_t Fields[3], Codes[3];
  std::pair<uint32_t, unsigned> More[4];
  const LangText4* PowerOffCodes;  // three items, worded by the line
};
// The "Control Setting" group.
void PrintControlSettingGroup(const PrintRows& r, const PrintControlSettingPlaces& p);

// Where an electric axis keeps its engagement and disengagement.
struct PrintGearboxPlaces {
  uint32_t Engage, EngageSpeed[2], EngagePosition;
  uint32_t Disengage, DisengageSpeed[2], PositionType, DisengagePosition[3];
  bool ByteTypes;  // the type fields are bytes (CiA 402 objects), else words
};
// How a list words the type rows of an electric axis.
struct PrintGearboxTexts {
  const LangText4* Engagements;        // the type lists' three items
  const LangText4* EngagementType;     // the type rows' descriptions; null: the dictionary's names
  const LangText4* DisengagementType;
  const LangText4* PositionTypes;      // two items: absolute, relative (bit 0 of PositionType)
};
// The six "(GearBox Mode) ..." blocks: engaging, velocity and position
// engagement, disengaging, velocity and position disengagement.
void PrintGearboxBlocks(const PrintRows& r, const PrintGearboxPlaces& g, const PrintGearboxTexts& t);
