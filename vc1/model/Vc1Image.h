// The VC1 drive image: the named offsets of its 2412-byte layout, the motor
// record, the default image, the Modbus section with its defaults and byte
// order, and the whole-image conversion between host and drive order.
//
// Byte order: views 0..4 of _VC1.DriveImage hold every multi-byte field
// little-endian (host order, also in files); the drive holds them
// big-endian. PrepareDriveImageForSend reverses exactly the listed fields
// in place, so the same call converts both ways; bytes 0..27 and every byte
// outside a listed field stay as they are.
//
// Threads: every routine touches only the image or record it is given and
// runs on whichever thread calls it (the link's receive thread runs the
// conversion on its assembly buffer). Vc1InstallDriveImage runs once at
// start-up, before any link starts.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/Globvar.h"
#include "dict/Vc1Fields.h"

// ---- layout ----------------------------------------------------------------------
// Image offsets of the fields other units name. Sections are given by their
// first byte; their own fields are in Vc1CanOpen.h. A field with a
// dictionary row takes its offset from the row (dict/Vc1Fields.h): the
// generator refuses a number here for a name the rows give.
namespace vc1off {
constexpr uint16_t Check = 0;              // XOR of bytes 1..2411
constexpr uint16_t Marker = 1;             // 0x55
constexpr uint16_t DriveSize = Vc1Fields::kDriveSize.offset;          // size code: row of the size table in force
constexpr uint16_t AlarmLogCount = Vc1Fields::kAlarmLogCount.offset;  // 0 in default images
constexpr uint16_t DriveSpecific = Vc1Fields::kDriveSpecific.offset;  // 16 bytes, zero in data files
constexpr uint16_t DriveSpecificSize = 16;
constexpr uint16_t DataVersionMajor = 20;
constexpr uint16_t DataVersionMinor = 21;
constexpr uint16_t FirstArea = 28;         // 19 u16, 28..64
constexpr uint16_t HighCurrent = Vc1Fields::kHighCurrent.offset;
constexpr uint16_t MaxOverVoltage = Vc1Fields::kMaxOverVoltage.offset;
constexpr uint16_t OverVoltageHyst = Vc1Fields::kOverVoltageHyst.offset;
constexpr uint16_t MaxUnderVoltage = Vc1Fields::kMaxUnderVoltage.offset;
constexpr uint16_t UnderVoltageHyst = Vc1Fields::kUnderVoltageHyst.offset;
constexpr uint16_t OverTemperature = Vc1Fields::kOverTemperature.offset;
constexpr uint16_t MaxBrakeVoltage = Vc1Fields::kMaxBrakeVoltage.offset;
constexpr uint16_t BrakeVoltageHyst = Vc1Fields::kBrakeVoltageHyst.offset;
constexpr uint16_t VoltageClass = Vc1Fields::kVoltageClass.offset;      // bits 0..1
constexpr uint16_t SerialAddress = Vc1Fields::kSerialAddress.offset;
constexpr uint16_t CanNodeId = Vc1Fields::kCanNodeId.offset;
constexpr uint16_t CanBitRate = Vc1Fields::kCanBitRate.offset;
constexpr uint16_t CommFlags = Vc1Fields::kCommFlags.offset;
constexpr uint16_t ControlType = Vc1Fields::kControlType.offset;  // Vc1ControlType: 0 I/O, 1 Modbus, 2 CANopen
constexpr uint16_t IoControlMode = Vc1Fields::kIoControlMode.offset;
constexpr uint16_t MotorRecord = 120;      // Vc1MotorRecord, 60 bytes
constexpr uint16_t MotorFlags = 130;
constexpr uint16_t MotorType = Vc1Fields::kMotorType.offset;        // Vc1MotorType
constexpr uint16_t EncoderPulses = Vc1Fields::kEncoderPulses.offset;
constexpr uint16_t FeedbackType = Vc1Fields::kFeedbackType.offset;     // Vc1FeedbackType
constexpr uint16_t SsiSingleTurnBits = Vc1Fields::kSsiSingleTurnBits.offset;
constexpr uint16_t SsiMultiTurnBits = Vc1Fields::kSsiMultiTurnBits.offset;
constexpr uint16_t RegulatorArea = 180;    // u16 fields 182..266
constexpr uint16_t RegulatorFlags = Vc1Fields::kRegulatorFlags.offset;
constexpr uint16_t OutputO1 = 216;         // function code of output O.1
constexpr uint16_t OutputO2 = 218;
constexpr uint16_t OutputO0 = 262;
constexpr uint16_t PositionTable = 304;    // Vc1PositionTable: 5 targets of 5 u32
constexpr uint16_t PositionThreshold = 404;
constexpr uint16_t PositionFlags = 408;
constexpr uint16_t ModbusSection = 464;    // Vc1ModbusSection, 464..1535
constexpr uint16_t ModbusFlags = Vc1Fields::kModbusFlags.offset;
constexpr uint16_t ModbusControlMode = Vc1Fields::kModbusControlMode.offset;
constexpr uint16_t ModbusOutputFlags =
    Vc1Fields::kModbusOutputFlags.offset;  // bit 2: O.2 shown as the auxiliary analog input
constexpr uint16_t MdbPositionFlags = Vc1Fields::kMdbPositionFlags.offset; // register 0600h, u16
constexpr uint16_t MdbPositionTime = Vc1Fields::kMdbPositionTime.offset;  // register 061Eh, u16
constexpr uint16_t CanOpenSection = 1536;  // CiA 301, 1536..1999
constexpr uint16_t Cia402Section = 2000;   // CiA 402, 2000..2407
constexpr uint16_t EndMarker = 2408;       // A5 A5
}  // namespace vc1off

constexpr std::size_t kVc1MotorRecordSize = 60;
constexpr std::size_t kVc1PositionTargets = 5;

// An inclusive range of image offsets.
struct Vc1ImageRange {
  uint16_t First;
  uint16_t Last;
  constexpr uint16_t Size() const { return static_cast<uint16_t>(Last - First + 1); }
};
// What a download of drive or default data sends (bytes 0..27 stay the drive's).
constexpr Vc1ImageRange Vc1SendRange{28, 2407};
// The block the Modbus defaults zero, and the cogging table inside it.
constexpr Vc1ImageRange Vc1CoggingBlockRange{872, 1151};
constexpr Vc1ImageRange Vc1CoggingTableRange{876, 1131};
static_assert(Vc1CoggingTableRange.First == kVc1CoggingTableOffset &&
              Vc1CoggingTableRange.Last + 1 - Vc1CoggingTableRange.First == kVc1CoggingEntries);

// Host-order reads and writes of image fields.
uint16_t Vc1ImageU16(const uint8_t* image, uint16_t offset);
uint32_t Vc1ImageU32(const uint8_t* image, uint16_t offset);
void Vc1PutImageU16(uint8_t* image, uint16_t offset, uint32_t value);
void Vc1PutImageU32(uint8_t* image, uint16_t offset, uint32_t value);
// The control selectors of an image.
inline uint16_t Vc1ControlType(const uint8_t* image) { return Vc1ImageU16(image, vc1off::ControlType); }
inline uint16_t Vc1MotorType(const uint8_t* image) { return Vc1ImageU16(image, vc1off::MotorType); }
inline uint16_t Vc1FeedbackType(const uint8_t* image) { return Vc1ImageU16(image, vc1off::FeedbackType); }

// ---- motor record ----------------------------------------------------------------
#pragma pack(push, 1)
// Image bytes 120..179. Fields are host order in the image and in files.
struct Vc1MotorRecord {
  int32_t MultiTurnOffset;     // 0: application offset of a multi-turn sensor, counts
  uint32_t PolePitch;          // 4: thousandths of a millimetre
  uint16_t EncoderOffset;      // 8: hundredths of a degree
  uint16_t Flags;              // 10: bit 1 feedback reversed, bit 2 cogging on, bit 3 open-collector input
  uint16_t MotorType;          // 12: 0 PM rotary, 1 PM linear, 2 brushed DC
  uint16_t RatedSpeed;         // 14
  uint16_t RatedCurrent;       // 16: 0.01 A
  uint16_t PeakCurrent;        // 18
  uint16_t StallCurrent;       // 20
  uint16_t RatedVoltage;       // 22
  uint16_t PhaseResistance;    // 24
  uint16_t Inductance;         // 26: 0.01 mH
  uint16_t I2tTime;            // 28: s
  uint16_t PolePairs;          // 30
  uint32_t EncoderPulses;      // 32
  uint16_t CurrentKp;          // 36
  uint16_t CurrentKi;          // 38
  uint16_t CurrentKd;          // 40
  uint16_t FeedbackType;       // 42: Vc1FeedbackType
  uint16_t SsiSingleTurnBits;  // 44
  uint16_t SsiMultiTurnBits;   // 46
  uint16_t MagnetFlux;         // 48
  uint8_t Unused[10];          // 50
};
#pragma pack(pop)
static_assert(sizeof(Vc1MotorRecord) == kVc1MotorRecordSize);

inline Vc1MotorRecord& Vc1MotorRecordOf(uint8_t* image) {
  return *reinterpret_cast<Vc1MotorRecord*>(image + vc1off::MotorRecord);
}

// Writes the motor defaults; bytes 50..59 and the flag bits other than bit 1
// stay as they were.
void Vc1SetDefaultMotorData(Vc1MotorRecord& record);
// Byte-order conversion of a motor record (its own inverse).
void SwapVc1MotorRecord(Vc1MotorRecord& record);

// ---- default image ---------------------------------------------------------------
// The default image for a size code and voltage class (bits 0..1 used); the
// model-dependent voltages follow DriveModelBits of Settings.Vc1Options,
// the over-temperature the size table in force (the first table while none
// is). A size code past the table's used rows takes its last used row (the
// repeated rows of the constant table); classes 2 and 3 take class 1's
// temperature.
void Vc1SetDefaultDriveData(uint8_t* image, uint8_t sizeCode, uint8_t voltageClass);
// Rows 304..409 of the default image; table points at image offset 304.
void Vc1SetPositionTableDefaults(uint8_t* table);
// The over-temperature default (tenths of a degree) of a size code and
// voltage class in a table.
uint16_t Vc1DefaultOverTemperature(const vc1::DriveSizeTable& table, uint8_t sizeCode, uint8_t voltageClass);

// ---- Modbus section ------------------------------------------------------------
// The defaults of the section at image offset 464 (section points there);
// also zeroes the cogging block 872..1151.
void Vc1ImageDefaults(uint8_t* section);
// Reverses the byte order of every field of the section in place.
void Vc1ImageFromDrive(uint8_t* section);

// ---- whole image ---------------------------------------------------------------
// Converts the whole image in place between host and drive byte order.
void PrepareDriveImageForSend(uint8_t* image);
// Copies an image into view 6 and converts the copy to the drive's byte
// order (what a download sends); the source is not changed. Returns view 6.
// User-interface thread, as the send windows that use it.
uint8_t* Vc1DriveOrderCopy(const uint8_t* image);
// Sets byte 0 so that the 2412 bytes XOR to zero.
void Vc1SealImage(uint8_t* image);

// ---- Modbus control profile ------------------------------------------------------
// The argument when it is at most 3, else 0 (Modbus control mode).
int16_t Vc1ClampSelector(int16_t value);
// Modbus state 1..7 of a monitored status word.
int16_t Vc1StateFromStatus(uint16_t status);

// One step of the Modbus control-word upkeep on explicit values: the
// control words to write, in order (at most two), and the remote flags
// after the step.
struct Vc1ControlStep {
  uint16_t Writes[2];
  uint8_t WriteCount;
  uint8_t RemoteFlags;
};
Vc1ControlStep Vc1ModbusControlStep(uint16_t status, uint16_t controlWord, uint8_t remoteFlags);
// The same on the line's records: status word of _VC1.Status, the Modbus
// control word of _VC1.Bus, _VC1.Vc1RemoteFlags; each write goes through
// Vc1WriteControlWord.
void Vc1UpdateControlWord();

// Stores value in *word and hands it to the installed control-word sender
// (the dictionary's CMD_WRITE_VAR). Until one is installed the value is
// only stored and false is returned.
using Vc1ControlWordSender = bool (*)(const uint16_t* word);
extern Vc1ControlWordSender g_Vc1ControlWordSender;
bool Vc1WriteControlWord(uint16_t* word, uint16_t value);

// ---- start-up ------------------------------------------------------------------
// Installs the image normaliser as the serial link's PrepareImage hook,
// stamps the VC1 identity records and builds the sorted size tables.
void Vc1InstallDriveImage();
