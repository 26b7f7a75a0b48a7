/*
 * Finds the key file in the home folder, reads its two keys into a caller's FirmwareKeys and turns
 * a refusal into a message in the user's language. FirmwareKeysOrMessage runs the whole path:
 * build the file name, load, then show the text that matches the status. The loader checks the
 * file's type and permissions before it reads any content, then goes through the text line by
 * line. The keys are wiped at the start of a load, when the content is refused and when the
 * FirmwareKeys object is destroyed.
 */
#include "flash/FirmwareKeys.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "flash/Aes128.h"
#include "platform/sys/FileRead.h"
#include "platform/sys/Files.h"

namespace {

const LangText4 kTxtKeyMissing = {{
    L"File delle chiavi firmware mancante:\n%s\nSenza questo file i file .cdx non possono essere letti né scritti.",
    L"Firmware key file missing:\n%s\nWithout this file .cdx files can be neither read nor written.",
    L"Fichier des clés du firmware manquant :\n%s\nSans ce fichier, les fichiers .cdx ne peuvent être ni lus ni écrits.",
    L"缺少固件密钥文件：\n%s\n没有此文件，无法读取或写入 .cdx 文件。"}};
const LangText4 kTxtKeyOpen = {{
    L"Il file delle chiavi firmware è accessibile ad altri utenti e non viene usato:\n%s\nRenderlo leggibile "
    L"solo dal proprietario (chmod 600).",
    L"The firmware key file can be accessed by other users and is not used:\n%s\nMake it readable by its owner "
    L"only (chmod 600).",
    L"Le fichier des clés du firmware est accessible à d'autres utilisateurs et n'est pas utilisé :\n%s\nLe "
    L"rendre lisible par son seul propriétaire (chmod 600).",
    L"固件密钥文件可被其他用户访问，因此不予使用：\n%s\n请设为仅所有者可读 (chmod 600)。"}};
const LangText4 kTxtKeyMalformed = {{
    L"File delle chiavi firmware non valido (servono due righe di 32 cifre esadecimali):\n%s",
    L"Invalid firmware key file (two lines of 32 hexadecimal digits are needed):\n%s",
    L"Fichier des clés du firmware non valide (deux lignes de 32 chiffres hexadécimaux sont nécessaires) :\n%s",
    L"固件密钥文件无效（需要两行、每行 32 位十六进制数字）：\n%s"}};

// Returns -1 for anything that is no hex digit, so the caller can tell a bad character from the
// value 0; both cases of the letters count ('c' and 'C' give 12).
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One key line: exactly 32 hex digits, surrounding blanks allowed.
bool ParseKeyLine(const std::string& line, uint8_t out[16]) {
  // The result covers a line ending in CR too. A refused line may leave out partly filled, so the
  // loader wipes both keys when this returns false.
  std::size_t b = line.find_first_not_of(" \t\r");
  std::size_t e = line.find_last_not_of(" \t\r");
  // The npos test must come first: on a blank line b and e are both npos and the length would mean
  // nothing.
  if (b == std::string::npos || e - b + 1 != 32) return false;
  for (int i = 0; i < 16; ++i) {
    const int hi = HexValue(line[b + 2 * i]);
    const int lo = HexValue(line[b + 2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    // The first digit is the high half: "A5" gives 10 and 5, so 0xA5.
    out[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  return true;
}

}  // namespace

FirmwareKeys::~FirmwareKeys() { AesWipe(this, sizeof(*this)); }

UnicodeString FirmwareKeyFilePath() {
  UnicodeString home = _VxCm.HomeFolder;
  if (home.empty()) home = GetAppHomeFolder();
  return home + L"/" + kFirmwareKeyFileName;
}

// The largest key file read: two key lines and the comments a user may add
// around them. A larger one is refused as malformed without being read.
constexpr std::size_t kFirmwareKeyFileMaxBytes = 64 * 1024;

KeyFileStatus LoadFirmwareKeys(const UnicodeString& path, FirmwareKeys& keys) {
  // Wiped before the first check, so that the early returns below cannot leave keys of a former
  // load with the caller.
  AesWipe(&keys, sizeof(keys));
  const std::string p = WideToUtf8(path);
  struct stat st {};
  // A directory or other special file under this name counts as missing, as does a file that
  // cannot be read further down.
  if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return KeyFileStatus::Missing;
  // Like a private key: nobody but the owner may read or change it.
  if (st.st_mode & (S_IRWXG | S_IRWXO)) return KeyFileStatus::OpenToOthers;
  std::vector<uint8_t> bytes;
  const FileRead r = ReadFileUpTo(path, kFirmwareKeyFileMaxBytes, bytes);
  if (r == FileRead::TooLarge) return KeyFileStatus::Malformed;
  if (r != FileRead::Done) return KeyFileStatus::Missing;
  std::string text(bytes.begin(), bytes.end());
  AesWipe(bytes.data(), static_cast<unsigned>(bytes.size()));
  int found = 0;
  bool ok = true;
  std::size_t pos = 0;
  while (ok && pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    // A last line without a newline ends at the text's end; pos then passes the size and the loop
    // stops.
    if (nl == std::string::npos) nl = text.size();
    const std::string line = text.substr(pos, nl - pos);
    pos = nl + 1;
    const std::size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string::npos || line[b] == '#') continue;
    // The count of key lines so far selects the target: first Container, then Firmware. A third
    // key line is refused, not ignored.
    if (found >= 2 || !ParseKeyLine(line, found == 0 ? keys.Container : keys.Firmware)) ok = false;
    ++found;
  }
  // Done before the verdict, so accepted and refused files both pass through it.
  AesWipe(text.data(), static_cast<unsigned>(text.size()));
  if (!ok || found != 2) {
    AesWipe(&keys, sizeof(keys));
    return KeyFileStatus::Malformed;
  }
  return KeyFileStatus::Ok;
}

UnicodeString FirmwareKeyFileMessage(KeyFileStatus status, const UnicodeString& path) {
  const LangText4* t = status == KeyFileStatus::OpenToOthers ? &kTxtKeyOpen
                       : status == KeyFileStatus::Malformed  ? &kTxtKeyMalformed
                                                             : &kTxtKeyMissing;
  UnicodeString text = Tx(*t);
  const std::size_t at = text.find(L"%s");
  // The path is put in as plain text, not through a formatter, so a percent sign in it does no
  // harm.
  if (at != UnicodeString::npos) text.replace(at, 2, path);
  return text;
}

bool FirmwareKeysOrMessage(FirmwareKeys& keys, bool showMessages) {
  const UnicodeString path = FirmwareKeyFilePath();
  const KeyFileStatus s = LoadFirmwareKeys(path, keys);
  if (s == KeyFileStatus::Ok) return true;
  if (showMessages)
    CoreMessageBox(FirmwareKeyFileMessage(s, path), LangText(TXT_ATTENZIONE), kMbOk | kMbIconWarning);
  return false;
}
