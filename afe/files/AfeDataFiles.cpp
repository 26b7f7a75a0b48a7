// The AFE drive data file: writer, checked reader and loader.
#include "afe/files/AfeDataFiles.h"

#include <cstring>
#include <vector>

#include "afe/model/AfeIdentity.h"
#include "core/FileRecords.h"
#include "core/Settings.h"
#include "core/forms/DataFileLoad.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"

namespace {
// Image bytes a file always carries as zero.
constexpr uint32_t kZeroImageFrom = 5, kZeroImageTo = 21;
}  // namespace

void BuildAfeDriveFile(uint8_t out[kAfeDriveFileBytes], const uint8_t* image) {
  std::memset(out, 0, kAfeDriveFileBytes);
  std::memcpy(out + 1, &AfeIdentity, sizeof AfeIdentity);
  out[19] = FILE_KIND_AFE_DRIVE;
  std::memcpy(out + kAfeFileHeaderBytes, image, kDriveImageSize);
  std::memset(out + kAfeFileHeaderBytes + kZeroImageFrom, 0, kZeroImageTo - kZeroImageFrom);
  out[0] = XorBytes(out + 1, kAfeDriveFileBytes - 1);
}

bool WriteAfeDriveFile(const UnicodeString& path, const uint8_t* image) {
  std::vector<uint8_t> buf(kAfeDriveFileBytes);
  BuildAfeDriveFile(buf.data(), image);
  return WriteWholeFile(path, buf.data(), kAfeDriveFileBytes);
}

bool AfeReadDriveFile(const UnicodeString& path, uint8_t* buffer, uint32_t capacity, uint8_t version[2],
                      uint32_t* size) {
  return ReadDataFileChecked(path, buffer, capacity, version, size);
}

bool AfeLoadDriveDataFile(const UnicodeString& path, uint8_t* destination, TSaveDialog*) {
  // A folder, pipe or device named like the file goes on, to be refused as an
  // invalid file without being opened.
  if (path.empty() || !PathExists(path)) return false;
  std::vector<uint8_t> buf(kAfeDriveFileBytes);
  uint8_t version[2] = {0, 0};
  uint32_t size = 0;
  // Every byte of the image must come from the file: a shorter file that
  // happens to XOR to 0 is as corrupt as a longer one.
  if (!AfeReadDriveFile(path, buf.data(), kAfeDriveFileBytes, version, &size) || size != kAfeDriveFileBytes) {
    WarnCorruptDataFile();
    return false;
  }
  if (!DataFileHasIdentity(buf.data(), AfeIdentity)) {
    WarnDataFile(Tx(kTxtIncompatibleData));
    return false;
  }
  _AFE.DriveFilePath = path;
  std::memcpy(destination, buf.data() + kAfeFileHeaderBytes, kDriveImageSize);
  if (destination[2] == 0) {
    destination[2] = AfeDataVersionBlock[0];
    destination[3] = AfeDataVersionBlock[1];
  }
  return true;
}
