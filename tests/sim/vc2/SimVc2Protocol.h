// Wire constants of the VC2 and AFE drive links as the simulated drive
// reads them: command codes, record sizes, header layouts, ports and the
// discovery and claim formats. Kept apart from the tool's own message layer
// on purpose, so that the simulator is a second, independent reading of the
// protocol.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Vc2LiveValues.h"

namespace simvc2 {

// Command codes (low bits of the header word's upper part).
enum : uint8_t {
  CMD_POLL = 0,
  CMD_TERMINAL = 1,
  CMD_FW_CONTAINER = 2,
  CMD_READ_BLOCK = 3,
  CMD_WRITE_VAR = 4,
  CMD_READ_ALARM_LOG = 5,
  CMD_WRITE_BLOCK = 6,
  CMD_REQ_BLOCK = 7,
  CMD_SET_PROC = 8,
  CMD_CONNECT = 10,
  CMD_SCOPE_DATA = 11,
  CMD_SCOPE_START = 12,
  CMD_SCOPE_STOP = 13,
  CMD_WAVEGEN = 14,
  CMD_READ_FLASH = 26,
  CMD_FILE_STREAM = 28,      // VC2: drive text for the drive text file (a reply)
  CMD_READ_DICT_ENTRY = 28,  // AFE: one dictionary entry (a request)
  CMD_READ_EEPROM = 29,
  CMD_READ_LIST = 30,
  CMD_READ_OBJECT = 31,
};

// Sizes.
constexpr std::size_t kImageSize = 8184;
constexpr std::size_t kVc2StatusSize = 48;
constexpr std::size_t kAfeStatusSize = 44;
constexpr std::size_t kIdentitySize = 56;
constexpr std::size_t kConnectReplySize = 59;  // header, identity, fieldbus board code
constexpr std::size_t kUsbInfoSize = 76;
// The whole block of live values (core/Vc2LiveValues.h); the first 532
// bytes are the extra-table part.
constexpr std::size_t kVc2LiveSize = 2668;
static_assert(kVc2LiveSize == kVc2LiveBytes);
constexpr std::size_t kAfeLiveSize = 1328;  // the first 456 bytes are the extra-table part
constexpr std::size_t kAlarmLogOffset = 4;  // alarm memory: image bytes 4..20
constexpr std::size_t kAlarmLogSize = 17;
constexpr std::size_t kDriveNameOffset = 1280;  // 12-byte drive name in the image
constexpr std::size_t kAfeDriveNameOffset = 212;  // the same in the AFE image
constexpr std::size_t kDriveNameSize = 12;

// Largest message on each transport: 10-bit length on USB, 11-bit on
// Ethernet (bounded further by the datagram).
constexpr std::size_t kUsbMaxMessage = 1023;
constexpr std::size_t kEthMaxMessage = 2047;
// Image chunk limits of a block read (what the drive hands out at most).
constexpr std::size_t kUsbReadChunk = 1017;
constexpr std::size_t kEthReadChunk = 1024;

// Ethernet.
constexpr uint16_t kDiscoveryPort = 53760;
constexpr uint16_t kDataPort = 49408;
constexpr std::size_t kDatagramHeaderSize = 3;
constexpr std::size_t kDatagramMax = 1480;
constexpr std::size_t kDiscoveryRequestSize = 6;
constexpr std::size_t kDiscoveryReplySize = 28;
constexpr std::size_t kClaimRequestSize = 41;
constexpr std::size_t kClaimReplySize = 13;
constexpr uint8_t kDiscoveryRequest[6] = {0x06, 0x00, 0x99, 0x77, 0xAA, 0x55};
constexpr uint8_t kDiscoveryReplyMark[4] = {0x55, 0xAA, 0x77, 0x99};

// USB: the vendor device-information request.
constexpr uint8_t kUsbInfoRequestType = 0xC2;  // device to host, vendor, endpoint
constexpr uint8_t kUsbInfoRequest = 0;
constexpr uint8_t kBulkOut = 0x01;
constexpr uint8_t kBulkIn = 0x81;

// Memory areas the dumps read.
constexpr uint32_t kFlashBase = 0xFFF80000u;
constexpr uint32_t kEepromBase = 0x100000u;
constexpr uint32_t kEepromSize = 0x8000u;

// Device codes.
constexpr uint32_t kDeviceTor060 = 787556;  // model 0
constexpr uint32_t kDeviceTor = 787587;     // model 1
constexpr uint32_t kDeviceGav = 787600;     // model 2
constexpr uint32_t kDeviceYol = 787603;     // model 3 (several texts per terminal reply)
constexpr uint32_t kDeviceAfe = 0xAFEC0490u;

// The header word: length in the low 10 bits and the command above them on
// USB; length in the low 11 bits and the command in the top 5 on Ethernet.
enum class HeaderLayout : uint8_t { Usb, Eth };

inline uint16_t HeaderWord(HeaderLayout l, uint8_t cmd, std::size_t length) {
  return l == HeaderLayout::Eth ? static_cast<uint16_t>((cmd & 0x1F) << 11 | (length & 0x7FF))
                                : static_cast<uint16_t>((cmd & 0x3F) << 10 | (length & 0x3FF));
}
inline uint8_t HeaderCommand(HeaderLayout l, const uint8_t* m) {
  return l == HeaderLayout::Eth ? static_cast<uint8_t>(m[1] >> 3) : static_cast<uint8_t>(m[1] >> 2);
}
inline std::size_t HeaderLength(HeaderLayout l, const uint8_t* m) {
  const uint16_t w = static_cast<uint16_t>(m[0] | m[1] << 8);
  return l == HeaderLayout::Eth ? (w & 0x7FFu) : (w & 0x3FFu);
}

// A message with its header, payload zero-filled.
inline std::vector<uint8_t> MakeMessage(HeaderLayout l, uint8_t cmd, std::size_t length) {
  std::vector<uint8_t> m(length < 2 ? 2 : length, 0);
  const uint16_t w = HeaderWord(l, cmd, m.size());
  m[0] = static_cast<uint8_t>(w);
  m[1] = static_cast<uint8_t>(w >> 8);
  return m;
}

// Datagram header: bits 0..10 length, 11..14 sequence, 15 disconnect; byte
// 2 the order of this datagram among those answering one sequence.
inline void PutDatagramHeader(uint8_t* d, std::size_t length, uint8_t sequence, bool disconnect, uint8_t order) {
  const uint16_t w = static_cast<uint16_t>((length & 0x7FF) | (sequence & 0xF) << 11 | (disconnect ? 0x8000 : 0));
  d[0] = static_cast<uint8_t>(w);
  d[1] = static_cast<uint8_t>(w >> 8);
  d[2] = order;
}
inline std::size_t DatagramLength(const uint8_t* d) { return (d[0] | d[1] << 8) & 0x7FFu; }
inline uint8_t DatagramSequence(const uint8_t* d) { return static_cast<uint8_t>(((d[0] | d[1] << 8) >> 11) & 0xF); }
inline bool DatagramDisconnect(const uint8_t* d) { return (d[1] & 0x80) != 0; }
inline uint8_t DatagramOrder(const uint8_t* d) { return d[2]; }

// Little- and big-endian helpers: the program's own.
using byteorder::Be16;
using byteorder::Le16;
using byteorder::Le32;
using byteorder::PutBe16;
using byteorder::PutLe16;
using byteorder::PutLe32;

}  // namespace simvc2
