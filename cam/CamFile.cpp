/*
 * Writes and reads the binary cam file and turns a text table into cam data. Both ways of loading
 * leave the CamData at kCamFileDataOffset of the caller's buffer, so the caller takes it from one
 * place whatever the source was. ParseCamText works on bytes alone, without files or messages;
 * ImportCamText reads the file for it and shows the text CamImportMessage makes of an error.
 */
#include "cam/CamFile.h"

#include <cstring>
#include <string>
#include <vector>

#include "cam/CamData.h"
#include "core/forms/DataFileLoad.h"
#include "core/FileRecords.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "platform/sys/FileRead.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"

namespace {

constexpr std::size_t kKindByte = 19;
// The two drive families a mismatch message names.
constexpr DataFamilyPair kVc2FileFamilies{4, 6};
// A text larger than this cannot be a table of 800 short lines worth
// reading; it is refused before it is read.
constexpr int64_t kCamImportMaxFileBytes = 16 * 1024 * 1024;

const LangText4 kTxtRow = {{L"Riga", L"Row", L"Ligne", L"行"}};
const LangText4 kTxtValueError = {
    {L"Errore valore numerico", L"Number value error", L"Erreur de valeur numérique", L"数值错误"}};
const LangText4 kTxtValueOverflow = {
    {L"Overflow valore numerico", L"Number valore overflow", L"Dépassement de valeur numérique", L"数值溢出"}};
const LangText4 kTxtTooManyPoints = {{L"Overflow max punti camma", L"Overflow max points cam",
                                      L"Dépassement du nombre max de points de came", L"凸轮点数超出最大值"}};

}  // namespace

bool WriteCamFile(const UnicodeString& path, const CamData& cams) {
  // Zeroed first, so bytes that no later step fills, such as the identity when there is none, have
  // a fixed value in the file.
  uint8_t buf[kCamFileBytes] = {};
  if (_VC2.CurrentIdentity) std::memcpy(buf + 1, _VC2.CurrentIdentity, sizeof(IdentityRecord));
  buf[kKindByte] = FILE_KIND_CAM;
  std::memcpy(buf + kCamFileDataOffset, &cams, sizeof cams);
  // Computed last because it covers every byte after itself: identity, kind and cams must already
  // be in place.
  buf[0] = XorBytes(buf + 1, kCamFileBytes - 1);
  return WriteWholeFile(path, buf, kCamFileBytes);
}

bool LoadCamFile(const UnicodeString& path, uint8_t* buffer) {
  // A folder or pipe named like the file is refused as a bad one, unopened.
  if (path.empty() || !PathExists(path)) return false;
  uint8_t version[2] = {0, 0};
  uint32_t size = 0;
  bool ok = ReadDataFileChecked(path, buffer, kCamFileBytes, version, &size) && size == kCamFileBytes &&
            buffer[kKindByte] == FILE_KIND_CAM;
  if (ok) {
    CamData cams;
    // Copied out instead of read through a cast pointer, since a byte buffer promises no alignment
    // for 16-bit counts.
    std::memcpy(&cams, buffer + kCamFileDataOffset, sizeof cams);
    ok = CamDataValid(cams);
  }
  if (!ok) {
    std::memset(buffer, 0, kCamFileBytes);
    WarnCorruptDataFile();
    return false;
  }
  const IdentityRecord* current = _VC2.CurrentIdentity;
  // The first 16 identity bytes: family and model name.
  if (current && std::memcmp(buffer + 1, current, 16) != 0)
    WarnDataFile(DataFileMismatchText(buffer[1], current->FamilyCode, kVc2FileFamilies));
  return true;
}

// A state machine over the bytes: 0 is before a number, 1 inside it, 2 after one trailing
// separator, 3 after the CR. For "12", tab, CR, LF the states run 1, 1, 2, 3, 0 and the LF stores
// 12. A blank line is an error, because its CR arrives in state 0 and is no digit.
CamImportResult ParseCamText(const uint8_t* text, std::size_t size, uint8_t* buffer) {
  CamImportResult r;
  uint16_t values[kCamImportMaxPoints] = {};
  unsigned n = 0;
  uint32_t acc = 0;
  int state = 0;
  auto fail = [&](CamImportError e) {
    r.Error = e;
    r.Row = n;
    return r;
  };
  for (std::size_t i = 0; i < size; ++i) {
    const uint8_t b = text[i];
    const bool sep = b == ' ' || b == '\t';
    const bool digit = b >= '0' && b <= '9';
    switch (state) {
      case 0:
        if (sep) {
          acc = 0;
        } else if (n == kCamImportMaxPoints) {
          return fail(CamImportError::TooManyPoints);
        } else {
          // Counted before the digit test, so the row reported for a bad line is that line's own
          // number, starting at 1.
          ++n;
          if (!digit) return fail(CamImportError::Value);
          acc = b - '0';
          state = 1;
        }
        break;
      case 1:
        if (digit) {
          acc = acc * 10 + (b - '0');
          // Tested after each digit, so acc is at most 65535 before it is multiplied and 32 bits
          // cannot wrap. For 65536 it goes from 6553 to 65536 and fails there.
          if (acc > 65535) return fail(CamImportError::ValueOverflow);
        } else if (sep) {
          state = 2;
        } else if (b == '\r') {
          state = 3;
        } else {
          return fail(CamImportError::Value);
        }
        break;
      case 2:
        if (b != '\r') return fail(CamImportError::Value);
        state = 3;
        break;
      default:
        if (b != '\n') return fail(CamImportError::Value);
        // n is at least 1 here, since state 0 is left only through the increment above.
        values[n - 1] = static_cast<uint16_t>(acc);
        acc = 0;
        state = 0;
        break;
    }
  }
  // A last number whose line lacks its CR LF still counts with its value.
  if (state != 0) values[n - 1] = static_cast<uint16_t>(acc);
  CamData cams{};
  cams.PointCounts[0] = static_cast<uint16_t>(n);
  // Even a full table fits the pool: 800 points and seven cams of 16 make 912 of 1024. The points
  // of these cams follow the n values and are zero from the initialisation of cams.
  for (unsigned k = 1; k < kCamCount; ++k) cams.PointCounts[k] = kCamMinPoints;
  std::memcpy(cams.PointPool, values, n * sizeof(uint16_t));
  std::memcpy(buffer + kCamFileDataOffset, &cams, sizeof cams);
  return r;
}

UnicodeString CamImportMessage(const CamImportResult& result) {
  const LangText4* text = &kTxtValueError;
  if (result.Error == CamImportError::ValueOverflow) text = &kTxtValueOverflow;
  if (result.Error == CamImportError::TooManyPoints) text = &kTxtTooManyPoints;
  return UnicodeString(Tx(kTxtRow)) + L": " + std::to_wstring(result.Row) + L" - " + Tx(*text) + L"!";
}

bool ImportCamText(const UnicodeString& path, uint8_t* buffer) {
  std::vector<uint8_t> text;
  if (ReadFileUpTo(path, kCamImportMaxFileBytes, text) != FileRead::Done) {
    WarnCorruptDataFile();
    return false;
  }
  const CamImportResult r = ParseCamText(text.data(), text.size(), buffer);
  if (r.Error == CamImportError::None) return true;
  WarnDataFile(CamImportMessage(r));
  return false;
}
