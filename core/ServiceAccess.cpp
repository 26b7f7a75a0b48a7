#include "core/ServiceAccess.h"

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "core/Settings.h"
#include "core/Sha256.h"
#include "platform/sys/FileRead.h"
#include "platform/sys/Files.h"

namespace {

struct KeyHash {
  uint8_t Salt[16];
  uint8_t Hash[32];
};

const char* const kKeyNames[SERVICE_KEY_COUNT] = {"setup", "flash", "remote"};

// Built-in defaults: salt and hash of each key's factory password.
struct DefaultKey {
  const char* Salt;
  const char* Hash;
};
constexpr DefaultKey kDefaults[SERVICE_KEY_COUNT] = {
    {"c713913a895487dbe3a3cb04bfdacb5c", "785290594f2d8507b0dfd4712cfcee7feb1102e53a349503cc121508cd5637c9"},
    {"14d6a782a2084e34c938c2ca2ec76cf6", "942f4be86bd7d7e138cd9a6f894ef63e30973e05bca7e4d52772c68f6ee9b8a3"},
    {"d88c2db804e4b3f45d47907fdc1ef03e", "bc6b944cfdbc8ba90f44c5e239f7a5144b9d041ad7a905dd1deeee95699fc693"},
};

KeyHash g_keys[SERVICE_KEY_COUNT];

Sha256::Digest SaltedHash(const uint8_t salt[16], const UnicodeString& password) {
  Sha256 s;
  s.Update(salt, 16);
  s.Update(WideToUtf8(password));
  return s.Final();
}

bool ParseEntry(const std::string& value, KeyHash& out) {
  const std::size_t colon = value.find(':');
  if (colon == std::string::npos) return false;
  KeyHash k;
  if (!FromHex(std::string_view(value).substr(0, colon), k.Salt, sizeof(k.Salt))) return false;
  if (!FromHex(std::string_view(value).substr(colon + 1), k.Hash, sizeof(k.Hash))) return false;
  out = k;
  return true;
}

std::string Trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

void RandomSalt(uint8_t salt[16]) {
  std::ifstream f("/dev/urandom", std::ios::binary);
  if (f.read(reinterpret_cast<char*>(salt), 16) && f.gcount() == 16) return;
  std::random_device rd;
  for (int i = 0; i < 16; ++i) salt[i] = static_cast<uint8_t>(rd());
}

}  // namespace

void ServiceAccessDefaults() {
  for (unsigned k = 0; k < SERVICE_KEY_COUNT; ++k) {
    FromHex(kDefaults[k].Salt, g_keys[k].Salt, sizeof(g_keys[k].Salt));
    FromHex(kDefaults[k].Hash, g_keys[k].Hash, sizeof(g_keys[k].Hash));
  }
}

bool SaveServiceAccess(const UnicodeString& path) {
  std::string text =
      "# Service access keys: name=<salt, 32 hex digits>:<SHA-256 of the salt bytes followed by the\n"
      "# password in UTF-8, 64 hex digits>. The passwords themselves are never stored.\n";
  for (unsigned k = 0; k < SERVICE_KEY_COUNT; ++k) {
    text += kKeyNames[k];
    text += '=';
    text += ToHex(g_keys[k].Salt, sizeof(g_keys[k].Salt));
    text += ':';
    text += ToHex(g_keys[k].Hash, sizeof(g_keys[k].Hash));
    text += '\n';
  }
  // Owner-only, like every file of passwords or keys.
  return WriteOwnerOnlyFile(path, text.data(), text.size());
}

// The largest file read: three lines of about 110 characters and the
// comments a user may add around them; anything larger is no such file.
constexpr std::size_t kServiceAccessMaxBytes = 64 * 1024;

bool LoadServiceAccess(const UnicodeString& path, bool* refused) {
  ServiceAccessDefaults();
  if (refused) *refused = false;
  // Only where nothing stands is the file written: a folder or pipe in its
  // place is the user's, refused below.
  if (!PathExists(path)) return SaveServiceAccess(path);
  std::vector<uint8_t> bytes;
  // Unreadable, no regular file or beyond what three key lines and comments
  // take: the defaults stay, and the caller says so.
  if (ReadFileUpTo(path, kServiceAccessMaxBytes, bytes) != FileRead::Done) {
    if (refused) *refused = true;
    return true;
  }
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = Trim(line.substr(0, eq));
    for (unsigned k = 0; k < SERVICE_KEY_COUNT; ++k)
      if (name == kKeyNames[k]) ParseEntry(Trim(line.substr(eq + 1)), g_keys[k]);
  }
  return true;
}

bool ServicePasswordMatches(ServiceKey key, const UnicodeString& text) {
  if (key >= SERVICE_KEY_COUNT) return false;
  const Sha256::Digest d = SaltedHash(g_keys[key].Salt, text);
  uint8_t diff = 0;
  for (std::size_t i = 0; i < d.size(); ++i) diff |= static_cast<uint8_t>(d[i] ^ g_keys[key].Hash[i]);
  return diff == 0;
}

void SetServicePassword(ServiceKey key, const UnicodeString& password) {
  if (key >= SERVICE_KEY_COUNT) return;
  RandomSalt(g_keys[key].Salt);
  const Sha256::Digest d = SaltedHash(g_keys[key].Salt, password);
  std::memcpy(g_keys[key].Hash, d.data(), d.size());
}

std::string ServiceKeyLine(ServiceKey key, const UnicodeString& password, const uint8_t salt[16]) {
  if (key >= SERVICE_KEY_COUNT) return {};
  const Sha256::Digest d = SaltedHash(salt, password);
  return std::string(kKeyNames[key]) + "=" + ToHex(salt, 16) + ":" + ToHex(d.data(), d.size());
}

bool IsDeveloperSwitch(const UnicodeString& commandLine) {
  return commandLine == L"-W" || commandLine == L"-Y";
}

namespace {
// The keys hold their defaults before any file is read.
struct DefaultsAtStart {
  DefaultsAtStart() { ServiceAccessDefaults(); }
} g_defaultsAtStart;
}  // namespace
