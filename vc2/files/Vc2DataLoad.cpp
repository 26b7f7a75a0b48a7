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

namespace {

// What a drive file and a motor file differ in; the loading steps below
// are one for both.
enum class DataFit { Ok, Incompatible, Corrupt };

struct Vc2DataFileKind {
  uint32_t FileBytes;  // a whole file of the current layout
  uint32_t DataBytes;  // the image or block it fills
  bool (*Same)(const uint8_t* file, const IdentityRecord& id);
  // Data of the older configuration program: whether they can be taken
  // over, and how.
  DataFit (*OlderProgramFit)(uint8_t major, uint32_t size);
  void (*OlderProgramConvert)(uint8_t major, uint8_t* out, const uint8_t* file, uint32_t size);
  // Data of an older layout of ours.
  DataFit (*LayoutFit)(uint8_t major, uint32_t size);
  void (*LayoutConvert)(uint8_t major, uint8_t* out, const uint8_t* file, uint32_t size);
  void (*Repair)(uint8_t* out);
  bool (*Write)(const UnicodeString& path, const uint8_t* out);
  UnicodeString Vc2Record::*Path;  // names the file the data belong to
  // A last touch on the data taken (not on a converted file written); may be null.
  void (*Finish)(uint8_t* out);
};

// False, after the message, for data that cannot be taken over.
bool Fits(DataFit fit) {
  if (fit == DataFit::Incompatible) Warn(Tx(kTxtIncompatibleData));
  if (fit == DataFit::Corrupt) WarnCorrupt();
  return fit == DataFit::Ok;
}

// Asks, names the new file, converts, repairs and writes it; false when the
// user declines or the write fails (after its message).
bool ConvertToNewFile(const Vc2DataFileKind& k, const UnicodeString& question, TSaveDialog* dialog,
                      void (*convert)(uint8_t, uint8_t*, const uint8_t*, uint32_t), uint8_t major, uint8_t* out,
                      const uint8_t* file, uint32_t size) {
  if (!AskYes(question)) return false;
  const UnicodeString name = AskNewName(dialog);
  if (name.empty()) return false;
  convert(major, out, file, size);
  k.Repair(out);
  if (!k.Write(name, out)) {
    Warn(Tx(kTxtFileWriteFailed));
    return false;
  }
  _VC2.*k.Path = name;
  return true;
}

bool LoadDataFile(const Vc2DataFileKind& k, const UnicodeString& path, uint8_t* dest, TSaveDialog* dialog) {
  // A folder, pipe or device named like the file goes on, to be refused as an
  // invalid file without being opened.
  if (path.empty() || !PathExists(path)) return false;
  std::vector<uint8_t> buf(k.FileBytes);
  uint8_t version[2] = {0, 0};
  uint32_t size = 0;
  // A file without a whole header cannot name its identity.
  if (!ReadDataFileChecked(path, buf.data(), k.FileBytes, version, &size) || size < kVc2HeaderSize) {
    WarnCorrupt();
    return false;
  }
  const IdentityRecord& c = Vc2CurrentIdentity();
  const uint8_t mf = version[0], minor = version[1];
  std::vector<uint8_t> out(k.DataBytes);
  const Route route = Decide(buf.data(), c, kVc2DataVersionMajor, k.Same);
  // Data of another layout or program: taken only when they fit, into a new
  // file the user agreed to.
  auto convertToNewFile = [&](DataFit fit, UnicodeString (*question)(uint8_t, uint8_t),
                              void (*convert)(uint8_t, uint8_t*, const uint8_t*, uint32_t)) {
    return Fits(fit) && ConvertToNewFile(k, question(mf, minor), dialog, convert, mf, out.data(), buf.data(), size);
  };
  switch (route) {
    case Route::Newer:
    case Route::Mismatch:
      RefuseRoute(route, buf[1], c.FamilyCode);
      return false;
    case Route::OlderProgram:
      if (!convertToNewFile(k.OlderProgramFit(mf, size), &OlderProgramQuestion, k.OlderProgramConvert)) return false;
      break;
    case Route::Same:
      // Every byte of the data must come from the file.
      if (size != k.FileBytes) {
        WarnCorrupt();
        return false;
      }
      std::memcpy(out.data(), buf.data() + kVc2HeaderSize, k.DataBytes);
      k.Repair(out.data());
      _VC2.*k.Path = path;
      break;
    case Route::Convert:
      // Only the layouts with a converter can be converted, and only from a
      // file that holds every field the converter takes over.
      if (!convertToNewFile(k.LayoutFit(mf, size), &Vc2ConversionQuestion, k.LayoutConvert)) return false;
      break;
    case Route::Corrupt:
      WarnCorrupt();
      return false;
  }
  if (k.Finish) k.Finish(out.data());
  std::memcpy(dest, out.data(), k.DataBytes);
  return true;
}

const Vc2DataFileKind kDriveFile = {
    kVc2DriveFileBytes,
    kDriveImageSize,
    &SameIdentity16,
    // Versions 0 and 1 (other than the 1102-byte layout) hold nothing the
    // conversion could take over: refused rather than turned silently into
    // defaults. A file too short for its version's record is corrupt.
    [](uint8_t major, uint32_t size) {
      if (!Vc2UlvaneDriveVersionConvertible(major, size)) return DataFit::Incompatible;
      return size < Vc2UlvaneDriveFileMinSize(major, size) ? DataFit::Corrupt : DataFit::Ok;
    },
    [](uint8_t major, uint8_t* out, const uint8_t* file, uint32_t size) {
      if (major == 1 && size == kUlvaneV1FileSize)
        Vc2ConvertUlvaneV1DriveData(major, out, file, size);
      else
        Vc2ConvertUlvaneDriveData(major, out, file, size);
    },
    [](uint8_t major, uint32_t size) {
      if (!Vc2DriveLayoutConvertible(major)) return DataFit::Incompatible;
      return size - kVc2HeaderSize < Vc2OldDriveDataMinSize(major) ? DataFit::Corrupt : DataFit::Ok;
    },
    [](uint8_t major, uint8_t* out, const uint8_t* file, uint32_t size) {
      Vc2ConvertDriveDataLayout(major, out, file + kVc2HeaderSize, size - kVc2HeaderSize);
    },
    &Vc2RepairDriveData,
    &WriteVc2DriveFile,
    &Vc2Record::DriveFilePath,
    // Data that name no version take the program's.
    [](uint8_t* out) {
      if (out[2] == 0) {
        out[2] = kVc2DataVersionMajor;
        out[3] = kVc2DataVersionMinor;
      }
    },
};

const Vc2DataFileKind kMotorFile = {
    kVc2MotorFileBytes,
    kVc2MotorBlockSize,
    &SameFamilyAndName,
    [](uint8_t, uint32_t size) { return size < 26 + kUlvaneMotorRecordSize ? DataFit::Corrupt : DataFit::Ok; },
    [](uint8_t, uint8_t* out, const uint8_t* file, uint32_t) {
      Vc2ConvertUlvaneMotorData(out, file + 26, kUlvaneMotorRecordSize);
    },
    [](uint8_t major, uint32_t size) {
      if (!Vc2MotorLayoutConvertible(major)) return DataFit::Incompatible;
      return size < Vc2OldMotorFileMinSize(major) ? DataFit::Corrupt : DataFit::Ok;
    },
    [](uint8_t major, uint8_t* out, const uint8_t* file, uint32_t size) {
      Vc2ConvertMotorDataLayout(major, out, file, size);
    },
    &Vc2RepairMotorData,
    &WriteVc2MotorFile,
    &Vc2Record::MotorFilePath,
    nullptr,
};

}  // namespace

bool Vc2LoadDriveDataFile(const UnicodeString& path, uint8_t* image, TSaveDialog* dialog) {
  return LoadDataFile(kDriveFile, path, image, dialog);
}

bool Vc2LoadMotorDataFile(const UnicodeString& path, uint8_t* block, TSaveDialog* dialog) {
  return LoadDataFile(kMotorFile, path, block, dialog);
}
