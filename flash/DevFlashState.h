// The firmware download of the VC2 and AFE lines without its window: the
// chosen file (load by extension, the file watch), the check of the loaded
// image against the connected drive, what the program button decides, and
// the reset of the programming state. The window (flash/forms) and the
// main frames' flash panels call these on the user-interface thread; the
// link thread only reads the image and writes the flag bytes of
// _UsbFlshDat (links/usb/UsbBootFlash.h, flash/RxBoot.h).
//
// FlashImageFlags: bit 0 the image is for the microcontroller boot mode,
// bit 1 the image is a boot-loader program, bit 3 the drive's identity
// changed (set by the identity replies, cleared by the window).
// FirmwareFileState: 0 no file chosen, 1 file missing, 2 changed on disk
// since it was loaded, 3 as loaded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "core/Globvar.h"
#include "core/LineRecordTable.h"
#include "platform/sys/Str.h"

// What the firmware download takes from a line. Each line that downloads
// through this window installs its record in DevFlashLines for its device
// types at start-up (Vc2InstallFlashFrame, AfeInstallFlashFrame); with none
// the program button does nothing and the stamping group offers nothing.
struct DevFlashLine {
  bool UsbDownload;            // the program button downloads over USB on this line
  FlashChoice* Choice;         // the stamping choices the settings keep for the line
  const uint32_t* StampCodes;  // the device codes the stamping group offers; a drive's model is its code's place
  uint8_t StampCount;
  std::mutex* IdentityLock;    // the lock the link writes the drive's identity under
  // The drive's current size row: the window shows that size and the
  // stamping group lists the sizes (nullptr: neither, "---").
  uint8_t (*SizeRow)();
};
LineRecordTable<DevFlashLine>& DevFlashLines();

struct FirmwareFileMemory;  // flash/DevFlashFile.h

// Redraws the displays of the file that are open (the window's file line,
// "Dati Flash" group and zone map, a main frame's flash panel). Unset
// entries are skipped.
struct DevFlashViews {
  void (*fileLine)() = nullptr;
  void (*showData)(int loaded) = nullptr;
};
DevFlashViews& DevFlashViewHooks();

// The firmware path of the settings (empty when none).
UnicodeString DevFirmwarePath();
void DevStoreFirmwarePath(const UnicodeString& path);
// A file's extension in lower case with its dot (empty when none).
UnicodeString FlashLowerExtension(const UnicodeString& path);
// A path field of the settings (n characters, zero-terminated when shorter).
UnicodeString SettingsPathText(const char16_t* field, std::size_t n);
void StoreSettingsPathText(char16_t* field, std::size_t n, const UnicodeString& path);

// Loads a ".mot"/".srec" or ".cdx" file into the image (extension compared
// in lower case); 1 when loaded. Then runs the watch once.
int DevLoadFirmwareFile(const UnicodeString& path, int showMessages);
// Takes a chosen file as ChooseFirmwareFile (flash/DevFlashFile.h) does:
// nothing when nothing has that name, the bad-file message for what is no
// file; else loads it with messages and stores it in the settings (saved)
// when it loaded; a refused file leaves the one before it (reloaded), or
// none. Redraws the file line.
void DevSetFirmwareFile(const UnicodeString& path);
// The firmware path of the settings and the loader, for the shared steps
// of flash/DevFlashFile.h.
const FirmwareFileMemory& DevFirmwareMemory();
// At most every 301 ms: follows the file's date (state 2 or 3, 1 when it
// is gone, 0 without a path) and reloads it on the fourth run after it
// changed. The first run after a main frame was set up (FirstWatch) loads
// the file. Nothing while FirmwareLoadRunning (flash/DevFlashFile.h).
void DevWatchFirmwareFile();

// The drive's identity as the link received it.
struct DevDriveData {
  uint32_t DeviceCode = 0;
  uint16_t HardwareVersion = 0;
};
DevDriveData DevDriveIdentity();
// 1 when a .cdx image is loaded whose device code (header 188) and
// hardware version (header 194) equal the drive's.
bool DevFirmwareFitsDrive();
// The image's device code and hardware version (container header).
DevDriveData DevImageIdentity();

// What the program button does with the loaded image and the link state.
enum class DevStartDecision : uint8_t {
  Nothing,           // no image, or a line that does not download over USB
  Start,             // .cdx image fitting the drive, or no drive answering
  StampAndStart,     // boot-loader program: stamp its header, then start
  Mismatch,          // .cdx image for another drive or hardware version
  ApplicationImage,  // S-record application image for the boot mode
};
DevStartDecision DevDecideStart();
// The message of a mismatch (drive and file model names and versions).
UnicodeString DevMismatchText();
// Writes the stamping choices of the line into the boot-loader program's
// FirmwareHeader: device code at 60, hardware version at 66, current size
// at 104, voltage size at 105.
void DevStampBootProgramHeader();
// Device codes the stamping group offers on the line in use (the last for
// an index past them; 0 without a line), their count, and the model of a
// device code: its place among them, 0 for any other.
uint32_t DevStampDeviceCode(uint8_t index);
uint8_t DevStampDeviceCount();
unsigned DevModelOfDeviceCode(uint32_t code);
// The stamping choices of the settings for the line in use (those of the
// lines without a record of their own when none is installed).
FlashChoice& DevFlashChoice();

// Resets the programming state before a run (see the window's start).
void DevResetFlashState();

// The run's remembered result as the window last showed it: unknown until
// the first run ends either way.
enum class DevFlashResult : uint8_t { Unknown, Finished, Failed };

// Fills the link's free hooks: the boot-mode cycle, the firmware check
// and the boot device's pipes on libusb bulk endpoints.
void DevFlashInstallLinkHooks();
