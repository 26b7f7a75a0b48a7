// The identity the Profinet (or EtherNet/IP) interface of a VC2 drive or an
// AFE reports about itself: a 128-byte block of drive variables kept in the
// line's block of live values at the places its PageLine names (VC2: the
// shown copy at kVc2LivePnComDat, the received copy the object read fills
// at kVc2LivePnComDatReceived; AFE: kAfeLiveNetStation and
// kAfeLiveNetStationReceived): IP address at 0 (byte 3 the first group),
// subnet mask at 4, gateway at 8, vendor id at 12, device id at 14, station
// name (32 bytes, zero-padded, not necessarily terminated) at 16, device
// type (25), serial number (16), order id (20) and the MAC addresses of the
// interface and its two ports behind; byte 127 is not used.
//
// The block is read as one object (DrvReadObject of the item below, its
// dictionary row at the block's start); the reply handler stores the bytes
// only when their count is 128. Whether the read goes on the wire is the
// dictionary's: a key the drive does not know leaves the item out and the
// pages show "-----". ReadPnIdentity takes the fields the pages show out of
// a block with a cursor that cannot run past its end.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/DevWatch.h"
#include "links/msg/PageLine.h"

constexpr uint32_t kPnIdentityBytes = 128;
constexpr uint32_t kPnStationNameBytes = 32;
constexpr uint32_t kPnDeviceTypeBytes = 25;
constexpr uint32_t kPnSerialNumberBytes = 16;
constexpr uint32_t kPnOrderIdBytes = 20;
constexpr uint32_t kPnMacCount = 3;  // interface, port 1, port 2

// Where each field lies in the block.
enum PnIdentityAt : uint32_t {
  kPnAtIp = 0,
  kPnAtMask = 4,
  kPnAtGateway = 8,
  kPnAtVendorId = 12,
  kPnAtDeviceId = 14,
  kPnAtStationName = 16,
  kPnAtDeviceType = 48,
  kPnAtSerialNumber = 73,
  kPnAtOrderId = 89,
  kPnAtMacs = 109,  // three MAC addresses of 6 bytes; byte 127 unused
};

// The texts are the fields' bytes up to the first zero or the field's
// length, whichever comes first, always terminated.
struct PnIdentity {
  uint8_t Ip[4] = {};                               // in block order: Ip[3] is the first group
  uint8_t Mask[4] = {};                             // the same
  uint8_t Gateway[4] = {};                          // the same
  uint16_t VendorId = 0;
  uint16_t DeviceId = 0;
  char StationName[kPnStationNameBytes + 1] = {};
  char DeviceType[kPnDeviceTypeBytes + 1] = {};
  char SerialNumber[kPnSerialNumberBytes + 1] = {};
  char OrderId[kPnOrderIdBytes + 1] = {};
  uint8_t Mac[kPnMacCount][6] = {};                 // interface, port 1, port 2, in block order
};

// False (and out cleared) for a block of another length than 128 bytes.
bool ReadPnIdentity(const uint8_t* block, std::size_t length, PnIdentity& out);
// The same of the line's shown copy.
bool ReadPnIdentity(const PageLine& line, PnIdentity& out);

// The object-read item of the block: field = the shown copy, read-back =
// the received copy, length 128; not resolved yet.
WatchItem PnIdentityItem(const PageLine& line);
// The two copies in the line's block of live values (null for a line
// that keeps none).
uint8_t* PnIdentityShown(const PageLine& line);
uint8_t* PnIdentityReceived(const PageLine& line);
