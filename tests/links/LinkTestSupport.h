// Helpers the VC2/AFE message-layer tests share (tests/links/msg,
// tests/links/usb and tests/links/eth): the records made afresh for a test
// and dropped after it, the send queue as the link thread sees it, messages
// as they go on the wire; byte-order reads of them are in
// tests/support/Bytes.h.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "tests/support/Bytes.h"

using Bytes = std::vector<uint8_t>;

// The global records made afresh for a test on `deviceType`: the settings
// zeroed with that line chosen, the link's hooks cleared.
inline void FreshLinkRecords(uint8_t deviceType) {
  GlobvarInit();
  std::memset(&Settings, 0, sizeof(Settings));
  Settings.DeviceType = deviceType;
  DrvHost() = MsgLinkHost{};
}
// After the test: the link's hooks and the message box hook cleared, the
// records dropped.
inline void DropLinkRecords() {
  DrvHost() = MsgLinkHost{};
  g_MessageBoxHook = nullptr;
  GlobvarDone();
}

// A stand-in for the dictionary: the bus key is the field's offset in image
// 0 or 1, sub-index 0, Modbus column (kind 1), two bytes, the value from
// image 0. False for an address outside the first `images` images.
inline bool FakeImageDescriptor(const void* address, VarWriteDescriptor& d, int images = 2) {
  const auto* a = static_cast<const uint8_t*>(address);
  long off = -1;
  for (int img = 0; img < images; ++img) {
    if (a >= _VC2.DriveImage[img] && a < _VC2.DriveImage[img] + kDriveImageSize) off = a - _VC2.DriveImage[img];
  }
  if (off < 0) return false;
  d = VarWriteDescriptor{};
  d.bytes[0] = static_cast<uint8_t>(off & 0xFF);
  d.bytes[1] = static_cast<uint8_t>(off >> 8);
  d.bytes[3] = 1 | (2 << 3);
  std::memcpy(d.bytes + 4, _VC2.DriveImage[0] + off, 2);
  return true;
}

// The queued messages, head first (test thread only).
inline std::vector<Bytes> Queued() {
  std::vector<Bytes> v;
  for (LinkMessage* m = LinkQueue().Head; m; m = m->next) v.emplace_back(m->data, m->data + m->length);
  return v;
}
// Their command codes in the header layout of the settings' DeviceType.
inline std::vector<uint8_t> QueuedCommands() {
  std::vector<uint8_t> v;
  for (LinkMessage* m = LinkQueue().Head; m; m = m->next) v.push_back(MsgType(m->data, Settings.DeviceType));
  return v;
}

// Leaves `freeBytes` free in the terminal ring (as the queue's idle choice
// counts them).
inline void FillTerminalRing(uint16_t freeBytes) {
  TerminalTextRing& ring = DrvLink().TerminalRing;
  ring.ReadPos.store(0);
  ring.WritePos.store(static_cast<uint16_t>((TerminalTextRing::kSize - freeBytes) % TerminalTextRing::kSize));
}

// A request or reply as it goes on the wire: the header word in the layout
// of the settings' DeviceType, then the payload.
inline Bytes Reply(uint8_t cmd, const Bytes& payload) {
  Bytes r(2 + payload.size());
  MsgPutHeader(r.data(), static_cast<uint16_t>(r.size()), cmd, Settings.DeviceType);
  std::copy(payload.begin(), payload.end(), r.begin() + 2);
  return r;
}
