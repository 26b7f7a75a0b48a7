// VC1 drive and motor data files.
#include "vc1/model/Vc1DataFiles.h"

#include <cstring>
#include <vector>

#include "core/Brand.h"
#include "core/ByteOrder.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/forms/DataFileLoad.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"

using byteorder::Le16;
using byteorder::Le32;
using byteorder::PutLe16;
using byteorder::PutLe32;

namespace {
// The record starts zeroed, so the name is padded with zeros to its full width; SameIdentity
// relies on this, as it compares the whole field. The version stays 0 here and is filled in by
// Vc1StampDataVersion.
constexpr IdentityRecord MakeIdentity(uint8_t family, const char* name) {
  IdentityRecord r{};
  r.FamilyCode = family;
  for (unsigned i = 0; i < sizeof r.ModelName && name[i]; ++i) r.ModelName[i] = name[i];
  r.Kind = FILE_KIND_VC1;
  return r;
}

// The families told apart by name in the mismatch message: KELVO (TOR060)
// and BRASKY (TOR).
constexpr DataFamilyPair kVc1Families{2, 3};

// The file carries the identity in force: family, the 15-byte model name
// and kind 0 (the kind is what tells a VC1 file from the others).
bool SameIdentity(const uint8_t* file, const IdentityRecord& c) {
  // Byte 0 of a file is the checksum and the identity record follows from byte 1: family at 1,
  // name from 2, kind at 19. The version is left out of the comparison because CheckFile uses it
  // to choose the route.
  return file[1] == c.FamilyCode && std::memcmp(file + 2, c.ModelName, sizeof c.ModelName) == 0 &&
         file[19] == FILE_KIND_VC1;
}

// Sign-extends a 16-bit value, so the bytes FE FF give -2 and not 65534.
int32_t S16(const uint8_t* p) { return static_cast<int16_t>(Le16(p)); }
}  // namespace

IdentityRecord Vc1IdentityTable[2] = {MakeIdentity(2, "KELVO"), MakeIdentity(3, "BRASKY")};

// Has to run before a file is built, because the writers copy the identity record as it stands,
// version included.
void Vc1StampDataVersion() {
  for (IdentityRecord& r : Vc1IdentityTable) {
    r.VersionMajor = kVc1DataVersionMajor;
    r.VersionMinor = kVc1DataVersionMinor;
  }
}

const IdentityRecord* Vc1IdentityOfModel(unsigned model) { return &Vc1IdentityTable[model == 1 ? 1 : 0]; }

void Vc1SetModelIdentity(unsigned model) { _VC1.CurrentIdentity = Vc1IdentityOfModel(model); }

const IdentityRecord& Vc1CurrentIdentity() {
  // Falls back to the first table entry until a model has been set, so callers get a valid record.
  return _VC1.CurrentIdentity ? *_VC1.CurrentIdentity : Vc1IdentityTable[0];
}

// ================================================================== writers
void BuildVc1DriveFile(uint8_t out[kVc1DriveFileBytes], const uint8_t* image) {
  std::memset(out, 0, kVc1DriveFileBytes);
  std::memcpy(out + 1, &Vc1CurrentIdentity(), sizeof(IdentityRecord));
  std::memcpy(out + kVc1FileHeaderSize, image, kVc1ImageSize);
  // Image bytes 4..19 belong to the drive, never to a file.
  std::memset(out + kVc1FileHeaderSize + vc1off::DriveSpecific, 0, vc1off::DriveSpecificSize);
  // The checksum covers everything after byte 0, so it must be the last step; a later change to
  // the buffer would no longer match it.
  out[0] = XorBytes(out + 1, kVc1DriveFileBytes - 1);
}

void BuildVc1MotorFile(uint8_t out[kVc1MotorFileBytes], const Vc1MotorRecord& record) {
  std::memset(out, 0, kVc1MotorFileBytes);
  std::memcpy(out + 1, &Vc1CurrentIdentity(), sizeof(IdentityRecord));
  std::memcpy(out + kVc1FileHeaderSize, &record, kVc1MotorRecordSize);
  out[0] = XorBytes(out + 1, kVc1MotorFileBytes - 1);
}

bool WriteVc1DriveFile(const UnicodeString& path, const uint8_t* image) {
  uint8_t buf[kVc1DriveFileBytes];
  BuildVc1DriveFile(buf, image);
  return WriteWholeFile(path, buf, sizeof buf);
}

bool WriteVc1MotorFile(const UnicodeString& path, const Vc1MotorRecord& record) {
  uint8_t buf[kVc1MotorFileBytes];
  BuildVc1MotorFile(buf, record);
  return WriteWholeFile(path, buf, sizeof buf);
}

// ================================================================== reader
bool ReadDataFile(const UnicodeString& path, uint8_t* buffer, uint32_t bufferSize, uint8_t version[2]) {
  return ReadDataFileChecked(path, buffer, bufferSize, version, nullptr);
}

// ================================================================== converters
void Vc1ConvertDriveData(uint8_t fileMajor, uint8_t* image, const uint8_t* fileBuffer) {
  // The old image is copied whole first, so fields that did not move carry over, and the moved
  // ones are then rewritten from the file. image and fileBuffer must not overlap. Other major
  // versions get nothing but the version stamp below.
  if (fileMajor == 2) {
    const uint8_t* old = fileBuffer + kVc1FileHeaderSize;
    std::memcpy(image, old, kVc1ImageSize);
    Vc1SetPositionTableDefaults(image + vc1off::PositionTable);
    // Motor record.
    PutLe16(image + 130, Le16(old + 130) & ~0x0002u);
    // Widening this field to 32 bits takes over bytes 154 and 155, which is why the value that
    // stood there moves to 128. It is still intact in old.
    PutLe32(image + 152, Le16(old + 152));
    PutLe16(image + 128, Le16(old + 154));
    const uint16_t single = Le16(old + 164);
    // Zero is replaced by 12 here, and the next field is reset to 0 when above 30: 30 stays, 31
    // becomes 0.
    PutLe16(image + 164, single == 0 ? 12 : single);
    const uint16_t multi = Le16(old + 166);
    PutLe16(image + 166, multi <= 30 ? multi : 0);
    PutLe32(image + 124, 10000);
    PutLe32(image + 120, 0);
    // Moves in bytes 548..712; every read comes from the old image.
    for (unsigned i = 0; i < 3; ++i) PutLe16(image + 594 + 2 * i, Le16(old + 548 + 2 * i));
    PutLe32(image + 548, Le16(old + 554));
    // Signed fields go through S16 and unsigned ones through Le16 alone; mixing them up would turn
    // -2 into 65534 in the wider field.
    PutLe32(image + 552, static_cast<uint32_t>(S16(old + 556)));
    PutLe16(image + 600, Le16(old + 558));
    PutLe32(image + 556, static_cast<uint32_t>(S16(old + 560)));
    PutLe16(image + 592, Le16(old + 562));
    PutLe32(image + 560, Le16(old + 564));
    PutLe32(image + 564, static_cast<uint32_t>(S16(old + 566)));
    PutLe32(image + 568, static_cast<uint32_t>(S16(old + 568)));
    PutLe16(image + 602, Le16(old + 570));
    PutLe16(image + 604, Le16(old + 572));
    // Five 32-bit values move down by four bytes, from 576..595 to 572..591. Bytes 592 to 595 of
    // image have already been overwritten above, so the last value can be read from old alone.
    for (unsigned i = 0; i < 5; ++i) PutLe32(image + 572 + 4 * i, Le32(old + 576 + 4 * i));
    PutLe16(image + 670, Le16(old + 660));
    PutLe32(image + 660, Le16(old + 662));
    PutLe16(image + 668, Le16(old + 664));
    PutLe32(image + 664, static_cast<uint32_t>(S16(old + 666)));
    PutLe16(image + 712, Le16(old + 700));
    PutLe32(image + 700, Le16(old + 702));
    PutLe32(image + 704, Le16(old + 704));
  }
  image[vc1off::DataVersionMajor] = kVc1DataVersionMajor;
  image[vc1off::DataVersionMinor] = kVc1DataVersionMinor;
}

// f is the whole file, so its offsets count from the checksum byte, while r counts from the start
// of the record. The record matches image offset 120 in the drive conversion: r + 32 corresponds
// to image 152 and r + 8 to image 128. Bytes 10 and 11 stay zero from the memset.
void Vc1ConvertMotorData(uint8_t fileMajor, Vc1MotorRecord& record, const uint8_t* f) {
  if (fileMajor != 2) return;
  auto* r = reinterpret_cast<uint8_t*>(&record);
  std::memset(r, 0, kVc1MotorRecordSize);
  for (unsigned i = 0; i < 10; ++i) PutLe16(r + 12 + 2 * i, Le16(f + 28 + 2 * i));
  PutLe32(r + 32, Le16(f + 48));
  PutLe16(r + 8, Le16(f + 50));
  for (unsigned i = 0; i < 4; ++i) PutLe16(r + 36 + 2 * i, Le16(f + 52 + 2 * i));
  const uint16_t single = Le16(f + 60);
  PutLe16(r + 44, single == 0 ? 12 : single);
  const uint16_t multi = Le16(f + 62);
  PutLe16(r + 46, multi <= 30 ? multi : 0);
  PutLe32(r + 4, 10000);
  PutLe32(r + 0, 0);
}

UnicodeString Vc1ConversionQuestion(uint8_t major, uint8_t minor) {
  return DataConversionQuestion(L"", major, minor, L" ", L"",
                                DataVersionText(kVc1DataVersionMajor, kVc1DataVersionMinor));
}

// ================================================================== loaders
namespace {

// What both loaders share: read, check length, identity and version, ask
// about conversion. Returns the route taken (Same or Convert) or Corrupt
// when the load stops; name receives the converted data's name.
DataFileRoute CheckFile(const UnicodeString& path, std::vector<uint8_t>& buf, uint32_t minSize, uint32_t exactSize,
                        TSaveDialog* dialog, UnicodeString& name) {
  uint8_t version[2] = {0, 0};
  uint32_t size = 0;
  // The size test guarantees that the identity bytes read below came from the file and are not the
  // buffer's initial zeros.
  if (!ReadDataFileChecked(path, buf.data(), static_cast<uint32_t>(buf.size()), version, &size) ||
      size < kVc1FileHeaderSize) {
    WarnCorruptDataFile();
    return DataFileRoute::Corrupt;
  }
  const IdentityRecord& c = Vc1CurrentIdentity();
  const DataFileRoute route = DecideDataFileRoute(SameIdentity(buf.data(), c), version[0], kVc1DataVersionMajor);
  switch (route) {
    case DataFileRoute::Same:
      // A wrong length leaves the switch and ends in the common corrupt-file warning.
      if (size != exactSize) break;
      return route;
    case DataFileRoute::Convert:
      // Only version 2 has a converter; older data would be stamped as
      // current without any conversion.
      if (version[0] < 2) {
        WarnDataFile(Tx(kTxtIncompatibleData));
        return DataFileRoute::Corrupt;
      }
      if (size < minSize) break;
      // The length is checked before the user is asked. A refusal, or an empty name below, returns
      // Corrupt as a plain stop signal without a further warning.
      if (!AskDataFileYes(Vc1ConversionQuestion(version[0], version[1]))) return DataFileRoute::Corrupt;
      name = AskConvertedDataName(dialog);
      return name.empty() ? DataFileRoute::Corrupt : route;
    default: RefuseDataFileRoute(route, buf[1], c.FamilyCode, kVc1Families); return DataFileRoute::Corrupt;
  }
  WarnCorruptDataFile();
  return DataFileRoute::Corrupt;
}

}  // namespace

// path is both input and output: after a conversion it names the newly written file. The data is
// prepared in a local copy, so a failed load leaves image, path and _VC1.DriveFilePath unchanged.
bool Vc1LoadDriveDataFile(UnicodeString& path, uint8_t* image, TSaveDialog* dialog) {
  if (path.empty() || !PathExists(path)) return false;
  std::vector<uint8_t> buf(kVc1DriveFileBytes);
  UnicodeString name;
  // A version-2 drive file has the current length.
  const DataFileRoute route = CheckFile(path, buf, kVc1DriveFileBytes, kVc1DriveFileBytes, dialog, name);
  if (route == DataFileRoute::Corrupt) return false;
  std::vector<uint8_t> out(kVc1ImageSize);
  if (route == DataFileRoute::Convert) {
    Vc1ConvertDriveData(buf[17], out.data(), buf.data());
    // The converted file is written before anything of the caller's is changed, so loaded data has
    // its file on disk.
    if (!WriteVc1DriveFile(name, out.data())) {
      WarnDataFile(Tx(kTxtFileWriteFailed));
      return false;
    }
    path = name;
  } else {
    std::memcpy(out.data(), buf.data() + kVc1FileHeaderSize, kVc1ImageSize);
  }
  _VC1.DriveFilePath = path;
  // Data with major version 0 is taken as current and stamped so.
  if (out[vc1off::DataVersionMajor] == 0) {
    out[vc1off::DataVersionMajor] = kVc1DataVersionMajor;
    out[vc1off::DataVersionMinor] = kVc1DataVersionMinor;
  }
  std::memcpy(image, out.data(), kVc1ImageSize);
  return true;
}

// Follows the same order as the drive loader, with record assigned last so that it survives a
// failed load.
bool Vc1LoadMotorDataFile(UnicodeString& path, Vc1MotorRecord& record, TSaveDialog* dialog) {
  if (path.empty() || !PathExists(path)) return false;
  std::vector<uint8_t> buf(kVc1MotorFileBytes);
  UnicodeString name;
  // The smaller minimum lets shorter old motor files through to conversion, while a file of the
  // current version must have the exact new length.
  const DataFileRoute route = CheckFile(path, buf, kVc1OldMotorFileBytes, kVc1MotorFileBytes, dialog, name);
  if (route == DataFileRoute::Corrupt) return false;
  Vc1MotorRecord out{};
  if (route == DataFileRoute::Convert) {
    Vc1ConvertMotorData(buf[17], out, buf.data());
    if (!WriteVc1MotorFile(name, out)) {
      WarnDataFile(Tx(kTxtFileWriteFailed));
      return false;
    }
    path = name;
  } else {
    std::memcpy(&out, buf.data() + kVc1FileHeaderSize, kVc1MotorRecordSize);
  }
  _VC1.MotorFilePath = path;
  record = out;
  return true;
}
