// Steps shared by the data-file loaders.
#include "core/forms/DataFileLoad.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Brand.h"
#include "core/UiHooks.h"
#include "platform/sys/FileRead.h"
#include "platform/sys/Files.h"
#include "platform/ui/Dialogs.h"

namespace {
const LangText4 kTxtConvert = {
    {L"Convertire i dati", L"Do you want to convert data", L"Voulez-vous convertir les données", L"是否转换数据"}};
const LangText4 kTxtFrom = {{L"da", L"from", L"de", L"从"}};
const LangText4 kTxtTo = {{L"a", L"to", L"à", L"到"}};
const LangText4 kTxtSaveAs = {{L"Salva con Nome", L"Save as", L"Enregistrer sous", L"另存为"}};
const LangText4 kTxtDataForDrive = {
    {L"Dati per drive: ", L"Data for drive:  ", L"Données pour variateur : ", L"驱动器数据: "}};
const LangText4 kTxtNotCompatibleWith = {{L", non compatibile con drive: ", L", not compatible with drive: ",
                                          L", non compatible avec variateur : ", L", 与驱动器不兼容: "}};

// Two digits is a minimum width: 5 gives "05", 123 stays "123". Sixteen characters hold the
// largest 32-bit value.
UnicodeString Num(unsigned v, bool twoDigits) {
  wchar_t b[16];
  std::swprintf(b, 16, twoDigits ? L"%02u" : L"%u", v);
  return b;
}
}  // namespace

const LangText4 kTxtIncompatibleData = {
    {L"Dati incompatibili!", L"Incompatible data file!", L"Fichier de données incompatible!", L"数据文件不兼容!"}};

// On failure version is left unwritten, so callers must test the result before using it. After a
// failed XOR check the buffer still holds the file's bytes and size its length.
bool ReadDataFileChecked(const UnicodeString& path, uint8_t* buffer, uint32_t capacity, uint8_t version[2],
                         uint32_t* size) {
  if (size) *size = 0;
  std::memset(buffer, 0, capacity);
  std::vector<uint8_t> data;
  const FileRead read = ReadFileUpTo(path, capacity, data);
  if (read != FileRead::Done) {
    if (size && read == FileRead::TooLarge) {
      // An oversized file still reports its length, limited to 32 bits: 5 GB gives 0xFFFFFFFF, and
      // a negative result gives 0.
      const int64_t n = FileSize(path);
      *size = static_cast<uint32_t>(n > 0xFFFFFFFF ? 0xFFFFFFFF : n < 0 ? 0 : n);
    }
    return false;
  }
  if (size) *size = static_cast<uint32_t>(data.size());
  if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
  if (XorBytes(buffer, data.size()) != 0) return false;
  // Each byte is tested by itself: an 18-byte file has byte 17 but not 18, so it yields a major
  // version and a minor of 0.
  version[0] = data.size() > 17 ? buffer[17] : 0;
  version[1] = data.size() > 18 ? buffer[18] : 0;
  return true;
}

// The record is compared byte for byte with file bytes 1 to 16, so file must have at least 17
// readable bytes and the record's memory layout must match the file's.
bool DataFileHasIdentity(const uint8_t* file, const IdentityRecord& id) { return std::memcmp(file + 1, &id, 16) == 0; }

// Identity is decided first, so versions matter only for a matching drive. With program major 5, a
// file of major 6 is Newer, 4 is Convert and 5 is Same; minor versions play no part. Corrupt and
// OlderProgram are never returned here.
DataFileRoute DecideDataFileRoute(bool sameIdentity, uint8_t fileMajor, uint8_t programMajor) {
  if (!sameIdentity) return DataFileRoute::Mismatch;
  if (programMajor < fileMajor) return DataFileRoute::Newer;
  if (fileMajor < programMajor) return DataFileRoute::Convert;
  return DataFileRoute::Same;
}

UnicodeString DataFileMismatchText(uint8_t fileFamily, uint8_t currentFamily, DataFamilyPair pair) {
  const UnicodeString first = BrandText(BRAND_MODEL_NAME_0 + 0);
  const UnicodeString second = BrandText(BRAND_MODEL_NAME_0 + 1);
  // The file's model is named first, then the current one. With the pair's First family current
  // and a file of Second, the text reads "Data for drive:" second ", not compatible with drive:"
  // first "!".
  if (currentFamily == pair.First && fileFamily == pair.Second)
    return UnicodeString(Tx(kTxtDataForDrive)) + second + Tx(kTxtNotCompatibleWith) + first + L"!";
  if (currentFamily == pair.Second && fileFamily == pair.First)
    return UnicodeString(Tx(kTxtDataForDrive)) + first + Tx(kTxtNotCompatibleWith) + second + L"!";
  return Tx(kTxtIncompatibleData);
}

// Newer is handled apart because DecideDataFileRoute gives it only for a matching identity, where
// a text about two different drives would be wrong. Any other route passed in gets the mismatch
// text.
void RefuseDataFileRoute(DataFileRoute route, uint8_t fileFamily, uint8_t currentFamily, DataFamilyPair pair) {
  if (route == DataFileRoute::Newer)
    WarnDataFile(Tx(kTxtIncompatibleData));
  else
    WarnDataFile(DataFileMismatchText(fileFamily, currentFamily, pair));
}

// The minor number is padded, so 2 and 5 give "2.05"; with revision 4 the overload below gives
// "2.05.04".
UnicodeString DataVersionText(uint8_t major, uint8_t minor) { return Num(major, false) + L"." + Num(minor, true); }

UnicodeString DataVersionText(uint8_t major, uint8_t minor, uint8_t revision) {
  return DataVersionText(major, minor) + L"." + Num(revision, true);
}

// The separator goes in unchanged before the word for "to", so it must bring its own space. In
// English, names A and B, version 2.05, a one-space separator and target "3.10" give "Do you want
// to convert data from A Ver. 2.05 to B Ver. 3.10 ?". An empty name drops out together with its
// leading space.
UnicodeString DataConversionQuestion(const UnicodeString& fromName, uint8_t major, uint8_t minor,
                                     const UnicodeString& separator, const UnicodeString& toName,
                                     const UnicodeString& toVersion) {
  UnicodeString q = UnicodeString(Tx(kTxtConvert)) + L" " + Tx(kTxtFrom);
  if (!fromName.empty()) q += L" " + fromName;
  q += L" Ver. " + DataVersionText(major, minor) + separator + Tx(kTxtTo);
  if (!toName.empty()) q += L" " + toName;
  return q + L" Ver. " + toVersion + L" ?";
}

void WarnDataFile(const UnicodeString& text) { CoreMessageBox(text, LangText(TXT_ATTENZIONE), kMbOk | kMbIconWarning); }

void WarnCorruptDataFile() { WarnDataFile(LangText(TXT_DATI_CORROTTI)); }

bool AskDataFileYes(const UnicodeString& text) {
  // Only an explicit Yes counts; any other result of the box is a refusal.
  return CoreMessageBox(text, LangText(TXT_ATTENZIONE), kMbYesNo | kMbIconQuestion) == kIdYes;
}

UnicodeString AskConvertedDataName(TSaveDialog* dialog) {
  if (!dialog) return L"";
  // Only the title is set here, replacing the one from SetupDataFileSave; filter, extension and
  // options stay as the caller left them. Nothing is written to disk, the name is just returned.
  dialog->Title = Tx(kTxtSaveAs);
  if (!dialog->Execute()) return L"";
  return dialog->FileName;
}

const LangText4 kTxtDataFileSaved = {{L"Dati Salvati", L"Data Saved", L"Données Enregistrées", L"保存数据"}};

// The caller passes the outcome of its write; saved is used only on success, and a failure shows
// the common write-error text instead.
void ShowDataFileSaved(bool written, const LangText4& saved) {
  if (written)
    CoreMessageBox(UnicodeString(Tx(saved)) + L" !", LangText(TXT_ATTENZIONE), kMbOk | kMbIconInformation);
  else
    CoreMessageBox(Tx(kTxtFileWriteFailed), LangText(TXT_ATTENZIONE), kMbOk | kMbIconWarning);
}
