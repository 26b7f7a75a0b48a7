// CANopen electronic data sheet (.eds, CiA 306 text) of the AFE, written
// from the AFE parameter dictionary: header, then the mandatory, optional
// and manufacturer objects of the CANopen column with the values image 0
// holds as defaults. 8-bit text, LF line ends.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/DictContext.h"
#include "core/VarDescriptor.h"

// Calendar date of the ModificationDate line. The clock is injectable so
// that tests (and two exports on "different days") are reproducible.
struct EdsDate {
  int year;
  int month;  // 1..12
  int day;    // 1..31
};
// An empty function restores the system's local date.
void SetEdsDateSource(std::function<EdsDate()> source);
EdsDate EdsToday();

struct EdsHeaderRecord {
  const char* CreatedBy;
  const char* ModifiedBy;
  const char* CreationTime;
  const char* CreationDate;
  const char* ModificationTime;
  const char* EDSVersion;
  const char* VendorName;
  const char* VendorNumber;
  const char* RevisionNumber;
  const char* OrderCode;
};
extern const EdsHeaderRecord kEdsHeader;

// The maker's CANopen vendor identifier written as VendorNumber.
constexpr uint32_t kEdsVendorId = 0x00000F5Eu;
// The AFE device code: ProductNumber and the default of 1018h sub-index 2.
constexpr uint32_t kAfeDeviceCode = 0xAFEC0490u;
// Set at the start of every export.
extern uint32_t EdsProductCode;

struct EdsSection {
  const char* name;
  bool (*test)(uint32_t objectIndex);
};
extern const EdsSection kEdsSections[3];

void EdsWriteHeader(std::string& out, const EdsHeaderRecord& header, const std::wstring& name, uint16_t version,
                    uint16_t revision, const char* description, const char* productName, uint32_t productNumber);
// `values` gives image 0 (and the live block) the default values are read
// from.
void EdsWriteObjectSections(std::string& out, const VariableTable& table, const VarTableIndex& index,
                            const DictContext& values, const EdsSection* sections, uint32_t sectionCount);

// name + "V" + version + "." + two-digit revision + ".eds"
std::wstring EdsFileName(const std::wstring& name, uint16_t version, uint16_t revision);

// The whole sheet of a table (sets EdsProductCode).
std::string EdsBuildText(const VariableTable& table, const VarTableIndex& index, const DictContext& values,
                         const std::wstring& name, uint16_t version, uint16_t revision);

// Writes the AFE sheet into `folder` (default: the program's home folder),
// overwriting an existing file. False, with the reason, when the file
// cannot be written; nothing is reported as written then.
bool ExportAfeEds(const std::wstring& name, uint16_t version, uint16_t revision, std::wstring* error = nullptr,
                  const std::wstring& folder = L"");
