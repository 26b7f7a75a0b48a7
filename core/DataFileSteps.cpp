/*
 * Reads a data file under a size and XOR check, sorts it by its identity and major version into a
 * route, and builds the questions and warnings that go with the routes. A loader calls
 * ReadDataFile first, since DecideDataFileRoute reads the buffer up to byte 17 without any length
 * check. Texts come from four-language tables and from the brand's own strings, and the warnings
 * all end in one message box.
 */
#include "core/DataFileSteps.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Brand.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "platform/sys/Files.h"

namespace {

const LangText4 kTxtConvert = {
    {L"Convertire i dati", L"Do you want to convert data", L"Voulez-vous convertir les données", L"是否转换数据"}};
const LangText4 kTxtFrom = {{L"da", L"from", L"de", L"从"}};
const LangText4 kTxtTo = {{L"a", L"to", L"à", L"到"}};
const LangText4 kTxtIncompatible = {
    {L"Dati incompatibili!", L"Incompatible data file!", L"Fichier de données incompatible!", L"数据文件不兼容!"}};
const LangText4 kTxtDataForDrive = {
    {L"Dati per drive: ", L"Data for drive:  ", L"Données pour variateur : ", L"驱动器数据: "}};
const LangText4 kTxtNotCompatibleWith = {{L", non compatibile con drive: ", L", not compatible with drive: ",
                                          L", non compatible avec variateur : ", L", 与驱动器不兼容: "}};

// Minor and revision numbers take two digits, so version 1, minor 5 reads "1.05".
UnicodeString Num(unsigned v, bool twoDigits) {
  wchar_t b[16];
  std::swprintf(b, 16, twoDigits ? L"%02u" : L"%u", v);
  return b;
}

bool Is(const uint8_t* file, const IdentityRecord* id) { return id && SameIdentity16(file, *id); }

}  // namespace

bool ReadDataFile(const UnicodeString& path, uint8_t* buffer, uint32_t capacity, uint8_t version[2], uint32_t* size) {
  if (size) *size = 0;
  std::memset(buffer, 0, capacity);
  std::vector<uint8_t> data;
  const int64_t n = FileSize(path);
  if (n < 0 || n > static_cast<int64_t>(capacity)) {
    // A file refused for its size still reports that size, capped at the largest 32-bit value.
    if (size && n > 0) *size = static_cast<uint32_t>(n > 0xFFFFFFFF ? 0xFFFFFFFF : n);
    return false;
  }
  // The size is tested again on the bytes really read, because the file may have grown since
  // FileSize; without it the copy could overrun the buffer.
  if (!ReadWholeFile(path, data) || data.size() > capacity) return false;
  if (size) *size = static_cast<uint32_t>(data.size());
  if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
  // On this failure the buffer and size are already filled, but version keeps the caller's values.
  if (XorBytes(buffer, data.size()) != 0) return false;
  version[0] = data.size() > 17 ? buffer[17] : 0;
  version[1] = data.size() > 18 ? buffer[18] : 0;
  return true;
}

bool SameIdentity16(const uint8_t* file, const IdentityRecord& id) { return std::memcmp(file + 1, &id, 16) == 0; }

// The comparison stops at the name's terminating zero, so bytes behind it may differ here, while
// SameIdentity16 would count them.
bool SameFamilyAndName(const uint8_t* file, const IdentityRecord& id) {
  return file[1] == id.FamilyCode &&
         std::strncmp(reinterpret_cast<const char*>(file + 2), id.ModelName, sizeof id.ModelName) == 0;
}

// The legacy identities are tested first and always on 16 bytes, whatever `same` does. After that
// only the major version counts: with programMajor 3, a file of major 2 gives Convert, 3 gives
// Same and 4 gives Newer. Corrupt is never returned from here; it is left to the caller of the
// checked read.
DataFileRoute DecideDataFileRoute(const uint8_t* file, const IdentityRecord& c, uint8_t programMajor,
                                  const DataFileLegacy& legacy, SameIdentityFn same) {
  const uint8_t mf = file[17];
  if ((Is(file, legacy.OldKelvo) && c.FamilyCode == 4) || (Is(file, legacy.OldBrasky) && c.FamilyCode == 6))
    return DataFileRoute::Convert;
  if (Is(file, legacy.OlderProgram) && c.FamilyCode == 7) return DataFileRoute::OlderProgram;
  if (same(file, c)) {
    if (programMajor < mf) return DataFileRoute::Newer;
    if (mf < programMajor) return DataFileRoute::Convert;
    return DataFileRoute::Same;
  }
  return DataFileRoute::Mismatch;
}

// Only the pairs 4 with 6 and 6 with 4 name both drives; any other pair gets the general text.
UnicodeString DataFileMismatchText(uint8_t fileFamily, uint8_t currentFamily) {
  const UnicodeString kelvo = BrandText(BRAND_MODEL_NAME_0 + 0);
  const UnicodeString brasky = BrandText(BRAND_MODEL_NAME_0 + 1);
  if (currentFamily == 4 && fileFamily == 6)
    return UnicodeString(Tx(kTxtDataForDrive)) + brasky + Tx(kTxtNotCompatibleWith) + kelvo + L"!";
  if (currentFamily == 6 && fileFamily == 4)
    return UnicodeString(Tx(kTxtDataForDrive)) + kelvo + Tx(kTxtNotCompatibleWith) + brasky + L"!";
  return Tx(kTxtIncompatible);
}

UnicodeString DataFileIncompatibleText() { return Tx(kTxtIncompatible); }

// Every route other than Newer gets the mismatch text, so call this only for a route that is to be
// refused.
void RefuseDataFileRoute(DataFileRoute route, uint8_t fileFamily, uint8_t currentFamily) {
  if (route == DataFileRoute::Newer)
    WarnDataFile(Tx(kTxtIncompatible));
  else
    WarnDataFile(DataFileMismatchText(fileFamily, currentFamily));
}

void WarnDataFile(const UnicodeString& text) { CoreMessageBox(text, LangText(TXT_ATTENZIONE), kMbOk | kMbIconWarning); }

void WarnCorruptDataFile() { WarnDataFile(LangText(TXT_DATI_CORROTTI)); }

UnicodeString OlderProgramQuestion(uint8_t major, uint8_t minor, unsigned modelTag, uint8_t toMajor, uint8_t toMinor,
                                   uint8_t toRevision) {
  // The modelTag is added to the first tag's identifier without a range check, so it must be a
  // valid tag number.
  return UnicodeString(Tx(kTxtConvert)) + L" " + Tx(kTxtFrom) + L" Ulvane[KVN] Ver. " + Num(major, false) + L"." +
         Num(minor, true) + L" \n" + Tx(kTxtTo) + L" " + BrandText(BRAND_PROGRAM_TITLE) +
         BrandText(BRAND_MODEL_TAG_0 + modelTag) + L" Ver. " + Num(toMajor, false) + L"." + Num(toMinor, true) + L"." +
         Num(toRevision, true) + L" ?";
}

UnicodeString DataConversionQuestion(uint8_t major, uint8_t minor, uint8_t toMajor, uint8_t toMinor,
                                     uint8_t toRevision) {
  return UnicodeString(Tx(kTxtConvert)) + L" " + Tx(kTxtFrom) + L" Ver. " + Num(major, false) + L"." +
         Num(minor, true) + L" " + Tx(kTxtTo) + L" Ver. " + Num(toMajor, false) + L"." + Num(toMinor, true) + L"." +
         Num(toRevision, true) + L" ?";
}
