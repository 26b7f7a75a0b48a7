/*
 * Ciphers the header and record addresses of a firmware container, computes its XOR check and
 * turns results into messages. The build and parse templates expand the AES schedule before
 * calling in here and wipe it afterwards. Building takes the XOR last, over the finished
 * enciphered bytes; parsing checks it first, then deciphers the header before the addresses.
 */
#include "flash/Cdx.h"

#include <cstring>

#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "flash/Aes128.h"
#include "links/msg/Comxline.h"

using comx::Le16;
using comx::Le32;
using comx::PutLe16;
using comx::PutLe32;

namespace {
const LangText4 kTxtChecksum = {{L"Errore checksum", L"Checksum error", L"Erreur de somme de contrôle", L"校验和错误"}};
}  // namespace

uint16_t CdxXorWords(const uint8_t* data, std::size_t n) {
  uint16_t x = 0;
  // Words 0x1234 and 0x5678 give 0x444C; storing that as a further word brings the total to zero.
  for (std::size_t i = 0; i + 1 < n; i += 2) x ^= Le16(data + i);
  return x;
}

void CdxEncipherHeader(uint8_t header[kCdxHeaderSize], const uint8_t* schedule) {
  // Starts at 16 because the first block holds the check word and the surplus data, which must be
  // readable before any address is deciphered.
  for (std::size_t off = 16; off < kCdxHeaderSize; off += 16) AesEncryptBlock(header + off, schedule);
}

void CdxDecipherHeader(uint8_t header[kCdxHeaderSize], const uint8_t* schedule) {
  for (std::size_t off = 16; off < kCdxHeaderSize; off += 16) AesDecryptBlock(header + off, schedule);
}

void CdxEncipherAddresses(std::vector<uint32_t>& a, uint8_t header[kCdxHeaderSize], const uint8_t* schedule) {
  const std::size_t n = a.size();
  // Spares the check word at 0 and leaves the surplus count at zero when n is a multiple of four.
  std::memset(header + 2, 0, 14);
  for (std::size_t g = 0; g < n; g += 4) {
    uint8_t block[16] = {};
    for (std::size_t j = 0; j < 4 && g + j < n; ++j) PutLe32(block + 4 * j, a[g + j]);
    AesEncryptBlock(block, schedule);
    std::size_t used = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      if (g + j < n) {
        a[g + j] = Le32(block + 4 * j);
      } else {
        // With n = 6 the second group has two surplus words, which go to header offsets 4 and 8.
        // They must be kept because AES can only decipher a complete block.
        std::memcpy(header + 4 + 4 * used, block + 4 * j, 4);
        ++used;
      }
    }
    if (used) PutLe16(header + 2, static_cast<uint32_t>(used));
  }
}

// Works out the surplus from the address count alone and does not read the number at offset 2, so
// the vector must have its final size.
void CdxDecipherAddresses(std::vector<uint32_t>& a, const uint8_t header[kCdxHeaderSize], const uint8_t* schedule) {
  const std::size_t n = a.size();
  for (std::size_t g = 0; g < n; g += 4) {
    uint8_t block[16];
    std::size_t used = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      if (g + j < n) {
        PutLe32(block + 4 * j, a[g + j]);
      } else {
        std::memcpy(block + 4 * j, header + 4 + 4 * used, 4);
        ++used;
      }
    }
    AesDecryptBlock(block, schedule);
    for (std::size_t j = 0; j < 4 && g + j < n; ++j) a[g + j] = Le32(block + 4 * j);
  }
}

UnicodeString CdxMessage(CdxResult r) {
  if (r == CDX_CHECKSUM) return Tx(kTxtChecksum);
  if (r == CDX_CORRUPT) return LangText(TXT_DATI_CORROTTI);
  // CDX_OK yields an empty text.
  return L"";
}

void CdxShowMessage(CdxResult r) { CoreMessageBox(CdxMessage(r), LangText(TXT_ATTENZIONE), kMbOk | kMbIconWarning); }
