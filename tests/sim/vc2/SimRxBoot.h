// The simulated microcontroller in its USB boot mode: the boot device the
// firmware download writes a boot-loader program through (vendor and
// product ids kBootUsbVendorId, kBootUsbProductId). One command frame per
// bulk OUT transfer, one reply per frame on bulk IN:
//
//   0x55 sync                -> 0xE6, or 0x80 (SetSkipSetup: the device is
//                               set up already)
//   0x20 inquiry             -> 0x30, length, 1 device: entry length, code
//                               (4 bytes), name; sum
//   0x10, 0x11, 0x3F, 0x06   -> 0x06
//   0x40 erase state         -> 0x26;  0x48, 0x58 blocks -> 0x06
//   0x43, 0x50 frames        -> 0x06 (program frames and the end frame)
//
// Test controls: a refusal (a reply byte other than the acknowledgement)
// or silence for one command byte, or for every frame after the nth; the
// log of the frames received, the programmed 1 KiB pages and the erase
// blocks. Thread-safe.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/io/Usb.h"

class TSimRxBootDevice : public TUsbSimDevice {
 public:
  TSimRxBootDevice();
  ~TSimRxBootDevice() override;

  bool Plug();
  void Unplug();
  std::string Path() const;

  void SetSkipSetup(bool on);
  // The reply to frames starting with `command` (0: no override).
  void SetRefusal(uint8_t command, uint8_t reply);
  void SetSilentCommand(uint8_t command, bool on);
  // Frames after the first n get no reply (0: off), counted from now.
  void SetSilentAfter(unsigned n);
  // Sum byte of the inquiry reply spoilt.
  void SetBadInquirySum(bool on);

  std::vector<std::vector<uint8_t>> Frames() const;
  std::vector<std::vector<uint8_t>> Frames(uint8_t command) const;
  void ClearLog();
  // Programmed pages: base address -> 1024 bytes of the last 0x50 frame.
  std::map<uint32_t, std::vector<uint8_t>> Pages() const;
  bool EndFrameSeen() const;

  uint16_t VendorId() const override;
  uint16_t ProductId() const override;
  std::string Location() const override { return location_; }
  UsbSimReply OnBulkOut(uint8_t endpoint, const uint8_t* data, std::size_t size) override;
  UsbSimReply OnControl(const UsbSetupPacket&, std::vector<uint8_t>&) override { return {UsbSimStatus::Stall, 0}; }

 private:
  mutable std::mutex m_;
  std::string location_;
  bool skip_ = false;
  bool badSum_ = false;
  std::map<uint8_t, uint8_t> refusals_;
  std::map<uint8_t, bool> silent_;
  unsigned silentAfter_ = 0;
  unsigned sinceSilentSet_ = 0;
  std::vector<std::vector<uint8_t>> log_;
  std::map<uint32_t, std::vector<uint8_t>> pages_;
  bool endSeen_ = false;
};
