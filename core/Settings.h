// The settings file set_dat.dat (a check byte followed by the 2244-byte
// SettingsRecord), the AFE list names file AfeListStr.dat and the home and
// data folders. Files are written whole through WriteWholeFile
// (platform/sys/WholeFile.h).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/FactorRecord.h"
#include "core/OscRecords.h"
#include "platform/sys/Str.h"

// The drive line and transport the program works with: the stored
// settings byte SettingsRecord::DeviceType (its values are kept in files).
// kDeviceNone only marks the main form's frame before the first line switch;
// a stored setting never holds it.
enum DeviceTypeCode : uint8_t {
  kDeviceVc1 = 0,
  kDeviceVc2Usb = 1,
  kDeviceVc2Ethernet = 2,
  kDeviceAfe = 3,
  kDeviceNone = 255,
};

#pragma pack(push, 1)
// Cam chart settings of one curve.
struct CamCurveSettings {
  int32_t UpperLimit;      // 65535
  int32_t LowerLimit;      // 0
  uint32_t Colour;
  uint8_t Flags;           // bit 0 curve shown, bit 1 fixed scale
  uint8_t Unused[3];
};
static_assert(sizeof(CamCurveSettings) == 16);

// One row of the positioning-test target table (also the drive image layout).
struct PosTestTarget {
  int32_t Position;
  uint32_t Speed;
  uint32_t Acceleration;
  uint32_t Deceleration;
  uint16_t Time;
  uint16_t Settings;
};
static_assert(sizeof(PosTestTarget) == 20);

// Flash window choices: device, current size, voltage size, hardware version.
struct FlashChoice {
  uint8_t Device;
  uint8_t CurrentSize;
  uint8_t VoltageSize;
  uint8_t HardwareVersion;
};
static_assert(sizeof(FlashChoice) == 4);

// Little-endian, no padding; every offset is checked below. Bytes not
// named are 0 after the defaults and are not used.
struct SettingsRecord {
  char16_t Vc1FlashFilePath[260];     //    0
  char16_t Vc2FlashFilePath[260];     //  520
  uint8_t Vc1Options;                 // 1040 bit0 verify, bit1 auto-save, bits3..4 model, bit5 I/F
  uint8_t Unused1041;
  uint8_t DriveOptions;               // 1042 option byte of the VC2 and AFE lines: bit1 auto-save,
                                      //      bit2 overwrite generic, bits3..4 model, bit6 linear
                                      //      cal. in mm, bit7 linear cal. mode
  uint8_t EthFixedIp;                 // 1043 bit 0: 0 LocalNet, 1 IP_Specific
  uint8_t DeviceType;                 // 1044 0 VC1, 1 VC2 USB, 2 VC2 Ethernet, 3 AFE
  uint8_t Unused1045;
  char16_t SerialPortName[11];        // 1046 short device name ("ttyUSB0")
  uint32_t UsbLastDeviceWord;         // 1068 first identity word of the last USB device
  uint32_t UsbLastDeviceCode;         // 1072
  uint8_t UsbLastDeviceName[12];      // 1076 8-bit characters
  uint8_t EthAdapterMac[6];           // 1088
  uint8_t Unused1094[2];
  uint32_t EthDriveIp;                // 1096 first octet in the most significant byte
  uint32_t EthAdapterIp;              // 1100 network order
  uint8_t Unused1104[4];
  uint32_t SerialBaudRate;            // 1108
  uint8_t UiLanguage;                 // 1112 0 it, 1 en, 2 fr, 3 zh
  uint8_t Unused1113;
  uint16_t MainHeight;                // 1114
  uint16_t MainWidth;                 // 1116
  uint16_t EditorHeight;              // 1118 offline drive-data editor window
  uint16_t EditorWidth;               // 1120
  uint8_t DumpDisplayMode[2];         // 1122 per view: 0 Hex, 1 Ascii
  OscChannelConfig OscLineConfig[3];  // 1124 VC1, 1236 VC2, 1348 AFE
  OscFftConfig OscFft;                // 1460
  OscChannelConfig OscPresetB;        // 1524 current-loop tuning preset
  OscChannelConfig OscPresetA;        // 1636 speed-loop tuning preset
  uint8_t Unused1748[112];
  uint16_t GenSpeedAmplitude;         // 1860 rpm
  uint16_t GenCurrentAmplitude;       // 1862 0.1 %
  uint16_t GenPeriod;                 // 1864
  uint8_t GenWaveform;                // 1866
  uint8_t Unused1867;
  CamCurveSettings CamCurve[2];       // 1868, 1884
  uint8_t Unused1900[32];
  uint32_t CamSelectedPointColour;    // 1932
  uint32_t CamIntervalPointsColour;   // 1936
  uint8_t CamChartFlags;              // 1940 bit 0 show the curve points
  uint8_t Unused1941[3];
  FactorAppRecord FactorApp[2];       // 1944 view 0, 2024 view 1
  uint16_t Unused2104;                // 2104 default 1, not read
  int16_t Vc1PosJogSpeed;             // 2106
  uint32_t Vc1PosAcceleration;        // 2108
  uint32_t Vc1PosDeceleration;        // 2112
  uint32_t Vc1PosMaxError;            // 2116
  uint16_t Vc1PosErrorTime;           // 2120
  uint16_t Vc2PosRoundingTime;        // 2122
  uint32_t Vc2PosJerk;                // 2124
  PosTestTarget Vc2PosTargets[5];     // 2128
  uint8_t Vc1FlashDevice;             // 2228
  uint8_t Vc1FlashCurrentSize;        // 2229
  uint8_t Vc1FlashVoltageSize;        // 2230
  uint8_t Unused2231;
  FlashChoice FlashChoiceUsb;         // 2232 while DeviceType is 1
  FlashChoice FlashChoiceOther;       // 2236 any other DeviceType
  // 2240 per view: the additional Profinet telegram type 0..3 (970..973) the
  // telegram map pages and their editor use; elsewhere labelled "support type".
  uint8_t AddTelegramType[2];
  uint8_t Unused2242[2];
};
#pragma pack(pop)
static_assert(sizeof(SettingsRecord) == 2244);
static_assert(offsetof(SettingsRecord, Vc2FlashFilePath) == 520);
static_assert(offsetof(SettingsRecord, Vc1Options) == 1040);
static_assert(offsetof(SettingsRecord, DriveOptions) == 1042);
static_assert(offsetof(SettingsRecord, EthFixedIp) == 1043);
static_assert(offsetof(SettingsRecord, DeviceType) == 1044);
static_assert(offsetof(SettingsRecord, SerialPortName) == 1046);
static_assert(offsetof(SettingsRecord, UsbLastDeviceWord) == 1068);
static_assert(offsetof(SettingsRecord, UsbLastDeviceCode) == 1072);
static_assert(offsetof(SettingsRecord, UsbLastDeviceName) == 1076);
static_assert(offsetof(SettingsRecord, EthAdapterMac) == 1088);
static_assert(offsetof(SettingsRecord, EthDriveIp) == 1096);
static_assert(offsetof(SettingsRecord, EthAdapterIp) == 1100);
static_assert(offsetof(SettingsRecord, SerialBaudRate) == 1108);
static_assert(offsetof(SettingsRecord, UiLanguage) == 1112);
static_assert(offsetof(SettingsRecord, MainHeight) == 1114);
static_assert(offsetof(SettingsRecord, EditorWidth) == 1120);
static_assert(offsetof(SettingsRecord, DumpDisplayMode) == 1122);
static_assert(offsetof(SettingsRecord, OscLineConfig) == 1124);
static_assert(offsetof(SettingsRecord, OscFft) == 1460);
static_assert(offsetof(SettingsRecord, OscPresetB) == 1524);
static_assert(offsetof(SettingsRecord, OscPresetA) == 1636);
static_assert(offsetof(SettingsRecord, Unused1748) == 1748);
static_assert(offsetof(SettingsRecord, GenSpeedAmplitude) == 1860);
static_assert(offsetof(SettingsRecord, GenWaveform) == 1866);
static_assert(offsetof(SettingsRecord, CamCurve) == 1868);
static_assert(offsetof(SettingsRecord, CamSelectedPointColour) == 1932);
static_assert(offsetof(SettingsRecord, CamIntervalPointsColour) == 1936);
static_assert(offsetof(SettingsRecord, CamChartFlags) == 1940);
static_assert(offsetof(SettingsRecord, FactorApp) == 1944);
static_assert(offsetof(SettingsRecord, Unused2104) == 2104);
static_assert(offsetof(SettingsRecord, Vc1PosJogSpeed) == 2106);
static_assert(offsetof(SettingsRecord, Vc1PosMaxError) == 2116);
static_assert(offsetof(SettingsRecord, Vc1PosErrorTime) == 2120);
static_assert(offsetof(SettingsRecord, Vc2PosRoundingTime) == 2122);
static_assert(offsetof(SettingsRecord, Vc2PosJerk) == 2124);
static_assert(offsetof(SettingsRecord, Vc2PosTargets) == 2128);
static_assert(offsetof(SettingsRecord, Vc1FlashDevice) == 2228);
static_assert(offsetof(SettingsRecord, FlashChoiceUsb) == 2232);
static_assert(offsetof(SettingsRecord, FlashChoiceOther) == 2236);
static_assert(offsetof(SettingsRecord, AddTelegramType) == 2240);

// Option byte bits (Vc1Options of the VC1 line / DriveOptions of the VC2
// and AFE lines).
enum : uint8_t {
  OPT_VC1_VERIFY = 0x01,
  OPT_AUTOSAVE = 0x02,
  OPT_OVERWRITE_GENERIC = 0x04,
  OPT_MODEL_MASK = 0x18,          // DriveModelBits
  OPT_VC1_POS_OFFSET_FLOAT = 0x20,
  OPT_LINEAR_CAL_MM = 0x40,
  OPT_LINEAR_CAL_MANUAL = 0x80,
};

constexpr std::size_t kSettingsFileSize = 2245;
constexpr std::size_t kAfeListFileSize = 1921;

// The AFE list: 20 parameter names then 20 data names, 24 UTF-16 units each.
#pragma pack(push, 1)
struct AfeListNamesBlock {
  char16_t Param[20][24];
  char16_t Data[20][24];
};
#pragma pack(pop)
static_assert(sizeof(AfeListNamesBlock) == 1920);

// The one settings record of the program, zero until LoadSettings.
extern SettingsRecord Settings;

// UiLanguage bounded to 0..3: a settings file altered with a matching check
// byte may hold anything, and the value indexes every text table. Any other
// value reads as English, the language most users can follow.
inline unsigned UiLang() { return Settings.UiLanguage < 4 ? Settings.UiLanguage : 1u; }

// The default serial port (short name under /dev).
extern const wchar_t* const kDefaultSerialPort;

// Fills the oscilloscope slots of the settings. The oscilloscope unit
// installs these before LoadSettings; the defaults depend on its signal
// catalogues. A hook left empty leaves its slot zero.
struct OscDefaultsHooks {
  void (*ChannelConfig)(OscChannelConfig*) = nullptr;
  void (*FftConfig)(OscFftConfig*) = nullptr;
  void (*PresetA)(OscChannelConfig*) = nullptr;
  void (*PresetB)(OscChannelConfig*) = nullptr;
  // Checks the oscilloscope slots of a settings file just read (the file's
  // check byte says nothing about the values).
  void (*CheckLoaded)(SettingsRecord*) = nullptr;
};
extern OscDefaultsHooks g_OscDefaultsHooks;

// Builds the folder paths (in _VxCm), creates the data folders, makes the
// home folder current and loads both files; any problem with a file gives
// its defaults, which are written at once.
void LoadSettings();
// The language byte of set_dat.dat in the home folder when the file is
// valid (size and check byte), without loading or writing anything.
bool PeekSettingsLanguage(uint8_t& lang);
// Sets the whole record to its defaults and writes set_dat.dat.
// Returns false when the file could not be written.
bool SettingsDefaults();
// The oscilloscope, generator, cam chart and positioning-test defaults.
void OscSettingsDefaults();
// Writes set_dat.dat; does nothing (true) while SettingsFilePath is empty.
bool SaveSettings();
void DefaultAfeListNames();
bool SaveAfeListNames(const UnicodeString& path, const AfeListNamesBlock& names);
bool ResetAfeListNames();
