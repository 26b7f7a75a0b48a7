/*
 * Keeps the settings record in step with set_dat.dat, and the AFE names held in _VxCm with
 * AfeListStr.dat. Both files begin with a check byte that makes the XOR of the whole file 0, and
 * loading tests the exact size and that XOR before it copies anything out. LoadSettings sets the
 * paths in _VxCm that later saves use; until then SaveSettings reports success without writing. A
 * file that fails its test is replaced by defaults, in memory and on disk.
 */
#include "core/Settings.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "core/Factor.h"
#include "core/FileRecords.h"
#include "core/Globvar.h"
#include "core/SettingsOrigin.h"
#include "core/SettingsSaveHook.h"
#include "platform/sys/FileRead.h"
#include "platform/sys/Files.h"
#include "platform/sys/Locale.h"
#include "platform/sys/WholeFile.h"

SettingsRecord Settings;
OscDefaultsHooks g_OscDefaultsHooks;
void (*g_SettingsSaveFailed)() = nullptr;

// Drives of the VC1 line are reached through a USB serial adapter on
// current PCs, so its first port is the sensible default.
const wchar_t* const kDefaultSerialPort = L"ttyUSB0";

namespace {

constexpr uint16_t kItalianLangId = 1040;

// A check byte then a record, written as one file: never a check byte alone.
template <typename Record>
bool WriteCheckedRecord(const UnicodeString& path, const Record& record) {
  uint8_t bytes[1 + sizeof(Record)];
  std::memcpy(bytes + 1, &record, sizeof(Record));
  // The check byte is the XOR of the record, so the XOR over the finished file is 0, which is what
  // the readers test: record bytes 0x12 and 0x34 give 0x26, and 0x26 ^ 0x12 ^ 0x34 is 0.
  bytes[0] = XorBytes(&record, sizeof(Record));
  return WriteWholeFile(path, bytes, sizeof bytes);
}

bool WriteSettingsFile() { return WriteCheckedRecord(_VxCm.SettingsFilePath, Settings); }

// Reads a file of exactly `size` bytes; false for any other size or error.
bool ReadExact(const UnicodeString& path, std::vector<uint8_t>& out, std::size_t size) {
  out.clear();
  // The size test turns away a shorter file, so callers may index or copy the full length of out
  // without further checks.
  return ReadFileUpTo(path, size, out) == FileRead::Done && out.size() == size;
}

}  // namespace

void OscSettingsDefaults() {
  SettingsRecord& s = Settings;
  for (auto& slot : s.OscLineConfig) {
    std::memset(&slot, 0, sizeof(slot));
    if (g_OscDefaultsHooks.ChannelConfig) g_OscDefaultsHooks.ChannelConfig(&slot);
  }
  std::memset(&s.OscFft, 0, sizeof(s.OscFft));
  if (g_OscDefaultsHooks.FftConfig) g_OscDefaultsHooks.FftConfig(&s.OscFft);

  s.GenSpeedAmplitude = 100;
  s.GenCurrentAmplitude = 500;
  s.GenPeriod = 10;
  s.GenWaveform = 0;

  const uint32_t colours[2] = {0x008000, 0xFF0000};
  for (int i = 0; i < 2; ++i) {
    CamCurveSettings& c = s.CamCurve[i];
    c.Colour = colours[i];
    // Raises bit 0, drops bit 1 and keeps the rest: 0x06 becomes 0x05.
    c.Flags = static_cast<uint8_t>((c.Flags | 0x01) & ~0x02);
    c.UpperLimit = 65535;
    c.LowerLimit = 0;
  }
  s.CamSelectedPointColour = 0x0000FF;
  s.CamIntervalPointsColour = 0x00FFFF;
  s.CamChartFlags |= 0x01;

  s.Unused2104 = 1;
  s.Vc1PosJogSpeed = 100;
  s.Vc1PosAcceleration = 10000;
  s.Vc1PosDeceleration = 10000;
  s.Vc1PosMaxError = 910;
  s.Vc1PosErrorTime = 200;
  s.Vc2PosJerk = 10000;
  s.Vc2PosRoundingTime = 100;
  for (int i = 0; i < 5; ++i) {
    PosTestTarget& t = s.Vc2PosTargets[i];
    t.Position = i * 65536;
    t.Speed = 1000;
    t.Acceleration = 10000;
    t.Deceleration = 10000;
    t.Time = 0;
    t.Settings = 0;
  }

  std::memset(&s.OscPresetB, 0, sizeof(s.OscPresetB));
  if (g_OscDefaultsHooks.PresetB) g_OscDefaultsHooks.PresetB(&s.OscPresetB);
  std::memset(&s.OscPresetA, 0, sizeof(s.OscPresetA));
  if (g_OscDefaultsHooks.PresetA) g_OscDefaultsHooks.PresetA(&s.OscPresetA);
}

namespace {
// Raised by each SettingsDefaults call, even when its write fails, and lowered only when
// LoadSettings accepts a file; saving leaves it alone.
bool g_settingsFromDefaults = false;
}  // namespace

bool SettingsFromDefaults() { return g_settingsFromDefaults; }

bool SettingsDefaults() {
  g_settingsFromDefaults = true;
  SettingsRecord& s = Settings;
  // Has to precede the assignments: the two option lines only set and clear single bits, so they
  // count on starting from 0, and both then end as 0x02.
  std::memset(&s, 0, sizeof(s));
  s.DeviceType = kDeviceVc2Usb;
  WideToUtf16Field(kDefaultSerialPort, s.SerialPortName, 11);
  s.SerialBaudRate = 57600;
  s.Vc1Options = static_cast<uint8_t>((s.Vc1Options | OPT_AUTOSAVE) & ~OPT_MODEL_MASK);
  s.DriveOptions = static_cast<uint8_t>((s.DriveOptions | OPT_AUTOSAVE) & ~OPT_MODEL_MASK);
  s.UiLanguage = GetSystemDefaultLangID() == kItalianLangId ? 0 : 1;
  s.EthDriveIp = 0xC0A8010A;
  s.MainHeight = 560;
  s.MainWidth = 800;
  s.EditorHeight = 560;
  s.EditorWidth = 800;
  FactorAppDefaults(s.FactorApp[0]);
  FactorAppDefaults(s.FactorApp[1]);
  OscSettingsDefaults();
  s.Vc1FlashDevice = s.Vc1FlashCurrentSize = s.Vc1FlashVoltageSize = 0;
  s.FlashChoiceUsb.Device = s.FlashChoiceUsb.CurrentSize = s.FlashChoiceUsb.VoltageSize = 0;
  s.FlashChoiceOther.Device = s.FlashChoiceOther.CurrentSize = s.FlashChoiceOther.VoltageSize = 0;
  // With no path yet, the defaults stand in memory and the result is false, unlike SaveSettings,
  // which counts this case as success.
  if (_VxCm.SettingsFilePath.empty()) return false;
  return WriteSettingsFile();
}

bool SaveSettings() {
  // The failure hook is reached only after a real write attempt fails. SettingsDefaults calls
  // WriteSettingsFile directly and so does not trigger it.
  if (_VxCm.SettingsFilePath.empty() || WriteSettingsFile()) return true;
  if (g_SettingsSaveFailed) g_SettingsSaveFailed();
  return false;
}

void DefaultAfeListNames() {
  AfeListNamesBlock names{};
  // Numbers start at 1 in the text and at 0 in the arrays: "Par 20" goes to Param[19].
  for (int i = 1; i <= 20; ++i) {
    WideToUtf16Field(L"Par " + std::to_wstring(i), names.Param[i - 1], 24);
    WideToUtf16Field(L"Dato " + std::to_wstring(i), names.Data[i - 1], 24);
  }
  static_assert(sizeof(_VxCm.AfeListNames) == sizeof(names));
  std::memcpy(_VxCm.AfeListNames, &names, sizeof(names));
}

bool SaveAfeListNames(const UnicodeString& path, const AfeListNamesBlock& names) {
  return WriteCheckedRecord(path, names);
}

bool ResetAfeListNames() {
  DefaultAfeListNames();
  AfeListNamesBlock names;
  std::memcpy(&names, _VxCm.AfeListNames, sizeof(names));
  return SaveAfeListNames(_VxCm.AfeListFilePath, names);
}

// Builds the path itself, so it works before LoadSettings has filled _VxCm. lang is written only
// on success and holds the raw byte, not bounded as UiLang does.
bool PeekSettingsLanguage(uint8_t& lang) {
  std::vector<uint8_t> buf;
  if (!ReadExact(GetAppHomeFolder() + L"/set_dat.dat", buf, kSettingsFileSize) ||
      XorBytes(buf.data(), buf.size()) != 0)
    return false;
  lang = buf[1 + offsetof(SettingsRecord, UiLanguage)];
  return true;
}

void LoadSettings() {
  VxCmRecord& cm = _VxCm;
  cm.HomeFolder = GetAppHomeFolder();
  cm.SettingsFilePath = cm.HomeFolder + L"/set_dat.dat";
  cm.AfeListFilePath = cm.HomeFolder + L"/AfeListStr.dat";
  cm.InverterFolder = cm.HomeFolder + L"/Inverter";
  cm.MotorFolder = cm.HomeFolder + L"/Motor";
  ForceDirectories(cm.InverterFolder);
  ForceDirectories(cm.MotorFolder);
  SetCurrentDir(cm.HomeFolder);

  std::vector<uint8_t> buf;
  if (FileExists(cm.SettingsFilePath)) {
    if (ReadExact(cm.SettingsFilePath, buf, kSettingsFileSize) && XorBytes(buf.data(), buf.size()) == 0) {
      std::memcpy(&Settings, buf.data() + 1, sizeof(Settings));
      g_settingsFromDefaults = false;
    } else {
      SettingsDefaults();
    }
    // These checks also run on the defaults that replaced a rejected file. Changes they make stay
    // in memory until a later save.
    FactorAppValidate(Settings.FactorApp[0]);
    FactorAppValidate(Settings.FactorApp[1]);
    if (g_OscDefaultsHooks.CheckLoaded) g_OscDefaultsHooks.CheckLoaded(&Settings);
  } else {
    SettingsDefaults();
  }

  std::memset(cm.AfeListNames, 0, sizeof(cm.AfeListNames));
  if (ReadExact(cm.AfeListFilePath, buf, kAfeListFileSize) && XorBytes(buf.data(), buf.size()) == 0) {
    std::memcpy(cm.AfeListNames, buf.data() + 1, sizeof(cm.AfeListNames));
    return;
  }
  // Reached for a missing, wrong-sized or damaged names file alike, and writes the default names
  // in its place.
  ResetAfeListNames();
}
