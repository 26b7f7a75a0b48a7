// Service access: the three service passwords of the password dialog and
// the two developer command-line switches.
//
// The passwords are never kept in clear: each is a salted SHA-256 hash in
// the file service_access.cfg of the home folder, one line per key:
//   setup=<salt: 32 hex digits>:<SHA-256 of salt bytes + password UTF-8: 64 hex digits>
//   flash=...
//   remote=...
// Lines starting with '#' are comments. A missing file is written with the
// built-in defaults; a key missing or malformed in the file keeps its
// default (the file is then left as the user wrote it). A file that cannot
// be read (not readable, a folder or pipe in its place, larger than any
// such file) is refused whole: every key keeps its default, the file is
// left alone, and the start tells the user.
#pragma once
#include <cstdint>
#include <string>

#include "platform/sys/Str.h"

// The access level a password gives: the bit of ServiceModeFlags it raises.
enum ServiceKey : unsigned {
  SERVICE_KEY_SETUP = 0,   // bit 0: reserved set-up pages, service panels and editors
  SERVICE_KEY_FLASH = 1,   // bit 1: firmware writing
  SERVICE_KEY_REMOTE = 2,  // bit 2: remote-control button
  SERVICE_KEY_COUNT = 3,
};

constexpr const wchar_t* kServiceAccessFileName = L"service_access.cfg";

// Sets the three keys to their built-in defaults.
void ServiceAccessDefaults();
// Reads the file; when it does not exist, takes the defaults and writes
// them. False only when a missing file could not be written. `refused`
// (when given) tells whether a file there was refused.
bool LoadServiceAccess(const UnicodeString& path, bool* refused = nullptr);
bool SaveServiceAccess(const UnicodeString& path);
// Whether text is the key's password (whole text, case-sensitive); the
// hashes are compared in constant time.
bool ServicePasswordMatches(ServiceKey key, const UnicodeString& text);
// Gives the key a new password with a fresh random salt (in memory; save
// with SaveServiceAccess).
void SetServicePassword(ServiceKey key, const UnicodeString& password);
// The file line of a key for a password and salt (name=salt:hash).
std::string ServiceKeyLine(ServiceKey key, const UnicodeString& password, const uint8_t salt[16]);

// The developer switches: the whole command-line text is "-W" or "-Y".
bool IsDeveloperSwitch(const UnicodeString& commandLine);
