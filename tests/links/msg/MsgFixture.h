// Fresh records, an open send queue and a ready link for every test; helpers
// to take and build messages (the queue views and wire messages are in
// tests/links/LinkTestSupport.h).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageReplies.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Files.h"
#include "tests/links/LinkTestSupport.h"
#include "tests/support/CoreMessageLog.h"

// The dictionary's stand-in; byte 2 carries the control source so that
// tests see it.
inline bool FakeDescriptor(const void* address, VarWriteDescriptor& d, uint16_t bus) {
  if (!FakeImageDescriptor(address, d)) return false;
  d.bytes[2] = static_cast<uint8_t>(bus);
  return true;
}

class MsgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshLinkRecords(1);
    InstallCoreMessageLog();
    DrvHost().buildWriteDescriptor = &FakeDescriptor;
    _VxCm.HomeFolder = GetAppHomeFolder();
    ForceDirectories(_VxCm.HomeFolder);
    LinkQueueOpen();
    SetLinkReady();
  }

  void TearDown() override {
    LinkQueueClose();
    CloseDump(DrvLink().FlashDump);
    CloseDump(DrvLink().EepromDump);
    if (_VxCm._DebVx.DebugTextFile) std::fclose(_VxCm._DebVx.DebugTextFile);
    _VxCm._DebVx.DebugTextFile = nullptr;
    DropLinkRecords();
  }

  static void CloseDump(DumpState& d) {
    if (d.File) std::fclose(d.File);
    d.File = nullptr;
  }

  static void SetLinkReady() {
    LinkRecords& l = DrvLink();
    l.LinkState.store(kLinkRunning);
    l.LinkFlags[0].store(LF0_LINK_UP);
    l.LinkFlags[1].store(0);
    l.LinkMode.store(1);
    l.RequestedLinkMode.store(1);
    l.StatusFlags.store(0);
  }
  static void SetPolling() { LinkFlagSet(1, LF1_NORMAL_COM); }

  static uint8_t Dt() { return Settings.DeviceType; }

  static LinkMessage* Tail() { return LinkQueue().Tail; }

  // Takes the next message as the link thread does and drops it.
  static Bytes Take() {
    LinkMessage* m = DrvNextRequest();
    if (!m) return {};
    Bytes b(m->data, m->data + m->length);
    if (m != LinkQueue().PollMessage) DrvDropHead();
    return b;
  }

  static LinkMessage* Msg(uint8_t cmd, Bytes payload, uint8_t flags = 0) {
    LinkMessage* m = LinkMessageNew(static_cast<uint16_t>(2 + payload.size()));
    DrvPutHeader(m->data, m->length, cmd);
    if (!payload.empty()) std::memcpy(m->data + 2, payload.data(), payload.size());
    m->flags = flags;
    return m;
  }
  // CMD_WRITE_VAR of key k with value v and flags byte f.
  static LinkMessage* WriteVarMsg(uint16_t key, uint16_t value, uint8_t flags = 0x11) {
    return Msg(CMD_WRITE_VAR, {static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8), 0, flags,
                               static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), 0, 0});
  }

  static bool Dispatch(const Bytes& r) { return DrvDispatchReply(r.data(), static_cast<uint32_t>(r.size())); }

  static std::vector<uint8_t> ReadHomeFile(const wchar_t* name) {
    std::vector<uint8_t> v;
    ReadWholeFile(_VxCm.HomeFolder + L"/" + name, v);
    return v;
  }
};
