// Loading of VC2 drive and motor data files: integrity, identity and
// version checks, the conversion of older data (saved at once under a new
// name) and the repair of fields a file may carry as zero.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Brand.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "core/forms/DataFileLoad.h"
#include "platform/sys/Files.h"
#include "platform/ui/Dialogs.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/files/Vc2UlvaneConvert.h"

namespace {

// The families told apart by name in the mismatch message: KELVO EVO
// (TOR060) and BRASKY EVO (TOR).
constexpr DataFamilyPair kVc2Families{4, 6};

void Warn(const UnicodeString& text) { WarnDataFile(text); }
void WarnCorrupt() { WarnCorruptDataFile(); }
bool AskYes(const UnicodeString& text) { return AskDataFileYes(text); }
UnicodeString AskNewName(TSaveDialog* dialog) { return AskConvertedDataName(dialog); }

bool SameIdentity16(const uint8_t* file, const IdentityRecord& id) { return DataFileHasIdentity(file, id); }

// Motor files: the family byte and the model name read as a zero-terminated
// string (what follows the name's zero does not count).
bool SameFamilyAndName(const uint8_t* file, const IdentityRecord& id) {
  return file[1] == id.FamilyCode &&
         std::strncmp(reinterpret_cast<const char*>(file + 2), id.ModelName, sizeof id.ModelName) == 0;
}

using Route = DataFileRoute;

// The VC2 line's own routes (files of the older KELVO and BRASKY lines and
// of the older configuration program) come first; `same` tells whether the
// file carries the current identity.
Route Decide(const uint8_t* file, const IdentityRecord& c, uint8_t mp,
             bool (*same)(const uint8_t*, const IdentityRecord&) = &SameIdentity16) {
  if ((SameIdentity16(file, Vc2OldKelvoIdentity) && c.FamilyCode == 4) ||
      (SameIdentity16(file, Vc2OldBraskyIdentity) && c.FamilyCode == 6))
    return Route::Convert;
  if (SameIdentity16(file, Vc2IdentityTable[0]) && c.FamilyCode == 7) return Route::OlderProgram;
  return DecideDataFileRoute(same(file, c), file[17], mp);
}

void RefuseRoute(Route route, uint8_t fileFamily, uint8_t currentFamily) {
  RefuseDataFileRoute(route, fileFamily, currentFamily, kVc2Families);
}

UnicodeString ProgramVersion() {
  return DataVersionText(kVc2DataVersionMajor, kVc2DataVersionMinor, kVc2DataVersionRevision);
}

// The question for data of the older configuration program.
UnicodeString OlderProgramQuestion(uint8_t major, uint8_t minor) {
  return DataConversionQuestion(L"Ulvane[KVN]", major, minor, L" \n",
                                UnicodeString(BrandText(BRAND_PROGRAM_TITLE)) + BrandText(BRAND_MODEL_TAG_0 + 2),
                                ProgramVersion());
}

}  // namespace

UnicodeString Vc2ConversionQuestion(uint8_t major, uint8_t minor) {
  return DataConversionQuestion(L"", major, minor, L" ", L"", ProgramVersion());
}

bool Vc2ReadDriveFile(const UnicodeString& path, uint8_t* buffer, uint32_t capacity, uint8_t version[2],
                      uint32_t* size) {
  return ReadDataFileChecked(path, buffer, capacity, version, size);
}

bool Vc2ReadMotorFile(const UnicodeString& path, uint8_t* buffer, uint32_t capacity, uint8_t version[2],
                      uint32_t* size) {
  return ReadDataFileChecked(path, buffer, capacity, version, size);
}

bool Vc2LoadDriveDataFile(const UnicodeString& path, uint8_t* image, TSaveDialog* dialog) {
  if (path.empty() || !FileExists(path)) return false;
  std::vector<uint8_t> buf(kVc2DriveFileBytes);
  uint8_t version[2] = {0, 0};
  uint32_t size = 0;
  // A file without a whole header cannot name its identity.
  if (!Vc2ReadDriveFile(path, buf.data(), kVc2DriveFileBytes, version, &size) || size < kVc2HeaderSize) {
    WarnCorrupt();
    return false;
  }
  const IdentityRecord& c = Vc2CurrentIdentity();
  const uint8_t mf = version[0], minor = version[1];
  const uint8_t mp = kVc2DataVersionMajor;
  const uint32_t dataSize = size - kVc2HeaderSize;
  std::vector<uint8_t> out(kVc2ImageSize);
  const Route route = Decide(buf.data(), c, mp);
  switch (route) {
    case Route::Newer:
    case Route::Mismatch:
      RefuseRoute(route, buf[1], c.FamilyCode);
      return false;
    case Route::OlderProgram: {
      // Versions 0 and 1 (other than the 1102-byte layout) hold nothing the
      // conversion could take over: refused rather than turned silently
      // into defaults. A file too short for its version's record is
      // corrupt.
      if (!Vc2UlvaneDriveVersionConvertible(mf, size)) {
        Warn(Tx(kTxtIncompatibleData));
        return false;
      }
      if (size < Vc2UlvaneDriveFileMinSize(mf, size)) {
        WarnCorrupt();
        return false;
      }
      if (!AskYes(OlderProgramQuestion(mf, minor))) return false;
      const UnicodeString name = AskNewName(dialog);
      if (name.empty()) return false;
      if (mf == 1 && size == kUlvaneV1FileSize)
        Vc2ConvertUlvaneV1DriveData(mf, out.data(), buf.data(), size);
      else
        Vc2ConvertUlvaneDriveData(mf, out.data(), buf.data(), size);
      Vc2RepairDriveData(out.data());
      if (!WriteVc2DriveFile(name, out.data())) {
        Warn(Tx(kTxtFileWriteFailed));
        return false;
      }
      _VC2.DriveFilePath = name;
      break;
    }
    case Route::Same:
      // Every byte of the image must come from the file.
      if (size != kVc2DriveFileBytes) {
        WarnCorrupt();
        return false;
      }
      std::memcpy(out.data(), buf.data() + kVc2HeaderSize, kVc2ImageSize);
      Vc2RepairDriveData(out.data());
      _VC2.DriveFilePath = path;
      break;
    case Route::Convert: {
      // Only the layouts with a converter can be converted, and only from a
      // file that holds every field the converter takes over.
      if (!Vc2DriveLayoutConvertible(mf)) {
        Warn(Tx(kTxtIncompatibleData));
        return false;
      }
      if (dataSize < Vc2OldDriveDataMinSize(mf)) {
        WarnCorrupt();
        return false;
      }
      if (!AskYes(Vc2ConversionQuestion(mf, minor))) return false;
      const UnicodeString name = AskNewName(dialog);
      if (name.empty()) return false;
      Vc2ConvertDriveDataLayout(mf, out.data(), buf.data() + kVc2HeaderSize, dataSize);
      Vc2RepairDriveData(out.data());
      if (!WriteVc2DriveFile(name, out.data())) {
        Warn(Tx(kTxtFileWriteFailed));
        return false;
      }
      _VC2.DriveFilePath = name;
      break;
    }
    case Route::Corrupt:
      WarnCorrupt();
      return false;
  }
  if (out[2] == 0) {
    out[2] = kVc2DataVersionMajor;
    out[3] = kVc2DataVersionMinor;
  }
  std::memcpy(image, out.data(), kVc2ImageSize);
  return true;
}

bool Vc2LoadMotorDataFile(const UnicodeString& path, uint8_t* block, TSaveDialog* dialog) {
  if (path.empty() || !FileExists(path)) return false;
  std::vector<uint8_t> buf(kVc2MotorFileBytes);
  uint8_t version[2] = {0, 0};
  uint32_t size = 0;
  if (!Vc2ReadMotorFile(path, buf.data(), kVc2MotorFileBytes, version, &size) || size < kVc2HeaderSize) {
    WarnCorrupt();
    return false;
  }
  const IdentityRecord& c = Vc2CurrentIdentity();
  const uint8_t mf = version[0], minor = version[1];
  std::vector<uint8_t> out(kVc2MotorBlockSize);
  const Route route = Decide(buf.data(), c, kVc2DataVersionMajor, &SameFamilyAndName);
  switch (route) {
    case Route::Newer:
    case Route::Mismatch:
      RefuseRoute(route, buf[1], c.FamilyCode);
      return false;
    case Route::OlderProgram: {
      if (size < 26 + kUlvaneMotorRecordSize) {
        WarnCorrupt();
        return false;
      }
      if (!AskYes(OlderProgramQuestion(mf, minor))) return false;
      const UnicodeString name = AskNewName(dialog);
      if (name.empty()) return false;
      Vc2ConvertUlvaneMotorData(out.data(), buf.data() + 26, kUlvaneMotorRecordSize);
      Vc2RepairMotorData(out.data());
      if (!WriteVc2MotorFile(name, out.data())) {
        Warn(Tx(kTxtFileWriteFailed));
        return false;
      }
      _VC2.MotorFilePath = name;
      break;
    }
    case Route::Same:
      if (size != kVc2MotorFileBytes) {
        WarnCorrupt();
        return false;
      }
      std::memcpy(out.data(), buf.data() + kVc2HeaderSize, kVc2MotorBlockSize);
      Vc2RepairMotorData(out.data());
      _VC2.MotorFilePath = path;
      break;
    case Route::Convert: {
      if (!Vc2MotorLayoutConvertible(mf)) {
        Warn(Tx(kTxtIncompatibleData));
        return false;
      }
      if (size < Vc2OldMotorFileMinSize(mf)) {
        WarnCorrupt();
        return false;
      }
      if (!AskYes(Vc2ConversionQuestion(mf, minor))) return false;
      const UnicodeString name = AskNewName(dialog);
      if (name.empty()) return false;
      Vc2ConvertMotorDataLayout(mf, out.data(), buf.data(), size);
      Vc2RepairMotorData(out.data());
      if (!WriteVc2MotorFile(name, out.data())) {
        Warn(Tx(kTxtFileWriteFailed));
        return false;
      }
      _VC2.MotorFilePath = name;
      break;
    }
    case Route::Corrupt:
      WarnCorrupt();
      return false;
  }
  std::memcpy(block, out.data(), kVc2MotorBlockSize);
  return true;
}
