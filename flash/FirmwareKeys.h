// The two firmware keys: the ContainerKey (container header and record
// addresses) and the FirmwareKey (firmware data blocks for the drives' boot
// loaders). They are never part of the program: the user supplies them in
// the key file firmware_keys.cfg of the home folder (beside
// service_access.cfg), two lines of 32 hexadecimal digits, the ContainerKey
// first. Lines starting with '#' and blank lines are skipped.
//
// The file is refused when users other than its owner may read or write it.
// The keys are read for one operation and wiped afterwards; they are never
// logged or shown, and no message quotes them.
#pragma once
#include <cstdint>

#include "platform/sys/Str.h"

constexpr const wchar_t* kFirmwareKeyFileName = L"firmware_keys.cfg";

struct FirmwareKeys {
  uint8_t Container[16];
  uint8_t Firmware[16];
  ~FirmwareKeys();
};

enum class KeyFileStatus { Ok, Missing, OpenToOthers, Malformed };

// The key file of the home folder (_VxCm.HomeFolder, or the application's
// home folder before the main form has set it).
UnicodeString FirmwareKeyFilePath();
// Reads the key file at path.
KeyFileStatus LoadFirmwareKeys(const UnicodeString& path, FirmwareKeys& keys);
// Reads the home folder's key file; on failure shows the message that
// names the file and what is wrong with it (caption "Attention", warning
// icon) when showMessages is set.
bool FirmwareKeysOrMessage(FirmwareKeys& keys, bool showMessages);
// The four-language text for a refused key file.
UnicodeString FirmwareKeyFileMessage(KeyFileStatus status, const UnicodeString& path);
