// Shared set-up of the procedure-window tests: globals, the program's
// start-up wiring, English texts, the recording fake of the message layer
// (link up, firmware compatible), a hand-driven clock, recorded message
// boxes. Result blocks reach the
// records through the real CMD_REQ_BLOCK reply handler, as the link thread
// would deliver them.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/MemoUpDwx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageReplies.h"
#include "links/msg/MessageRequests.h"
#include "links/usb/UsbExchange.h"
#include "platform/sys/Tick.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/support/Bytes.h"
#include "tests/support_pages/FakeMessageLayer.h"
#include "tests/support_wiring/ProgramServices.h"

namespace proctest {

using Bytes = std::vector<uint8_t>;

class ProcTest : public ::testing::Test {
 protected:
  std::unique_ptr<FakeMessageLayer> link;
  std::unique_ptr<FakeTickClock> clock;
  std::unique_ptr<UiTest::MessageBoxRecorder> boxes;

  void SetUp() override {
    GlobvarInit();
    UiTest::EnsureApplication();
    wiring_ = std::make_unique<testwiring::ProgramServices>();
    savedSettings_ = Settings;
    Settings.UiLanguage = 1;
    Settings.DeviceType = kDeviceVc2Usb;
    Settings.DriveOptions = 0;  // model 0: 32 status bytes in a block reply
    memo::SetDecimalSeparator(L'.');
    DrvStartDecodeModel();
    link = std::make_unique<FakeMessageLayer>();
    link->SetFwCompatible(true);
    clock = std::make_unique<FakeTickClock>(100000);
    boxes = std::make_unique<UiTest::MessageBoxRecorder>();
    _VxCm.CurrentViewIndex = 0;
  }

  void TearDown() override {
    UiTest::ProcessMessages();
    boxes.reset();
    clock.reset();
    link.reset();
    memo::SetDecimalSeparator(0);
    Settings = savedSettings_;
    wiring_.reset();
    GlobvarDone();
  }

  // The status record as the drive reports it (and as block replies carry it).
  static void SetAlarm(uint32_t word) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.Status.AlarmWord = word;
  }
  static void SetTestMode(bool on) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.Status.Flags = static_cast<uint8_t>(on ? (_VC2.Status.Flags | 0x20) : (_VC2.Status.Flags & ~0x20));
  }
  static void SetCurrent(int16_t c) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.Status.Current = c;
  }

  // A result-block reply as the link thread hands it to the handler: the
  // status part is the current status record.
  static void Deliver(uint8_t code, const Bytes& block) {
    Bytes r(3);
    r[2] = code;
    {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      const uint8_t* s = reinterpret_cast<const uint8_t*>(&_VC2.Status);
      r.insert(r.end(), s, s + 32);
    }
    r.insert(r.end(), block.begin(), block.end());
    MsgPutHeader(r.data(), static_cast<uint16_t>(r.size()), CMD_REQ_BLOCK, Settings.DeviceType);
    ASSERT_TRUE(DrvDispatchReply(r.data(), static_cast<uint32_t>(r.size())));
  }

  // Block 14: state, code, resistances, one table chunk.
  static Bytes DeadTimeBlock(uint8_t state, uint8_t code, uint16_t offset, const Bytes& chunk,
                             float r1 = 0, float r2 = 0, float r3 = 0) {
    Bytes b = {state, code, 0};
    PutF32(b, r1);
    PutF32(b, r2);
    PutF32(b, r3);
    PutLe16(b, offset);
    b.push_back(static_cast<uint8_t>(chunk.size()));
    b.insert(b.end(), chunk.begin(), chunk.end());
    return b;
  }
  // Blocks 15 and 16: step, code, phase, flags, phase data.
  static Bytes IdentBlock(uint8_t step, uint8_t code, uint8_t phase, uint8_t flags, const Bytes& data) {
    Bytes b = {step, code, phase, flags};
    b.insert(b.end(), data.begin(), data.end());
    return b;
  }
  static void PutF32(Bytes& b, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    PutLe32(b, u);
  }

  // Requests queued since the last call, by command.
  std::vector<FakeRequest> Taken(uint8_t command) {
    std::vector<FakeRequest> out;
    for (const FakeRequest& r : link->Pump())
      if (r.command == command) out.push_back(r);
    return out;
  }
  // Image places of the parameter writes queued since the last call
  // (CMD_WRITE_VAR by key, or CMD_WRITE_BLOCK by offset).
  std::vector<uint32_t> WritePlaces() {
    std::vector<uint32_t> out;
    for (const FakeRequest& r : link->Pump())
      if (r.command == CMD_WRITE_VAR || r.command == CMD_WRITE_BLOCK) out.push_back(r.place);
    return out;
  }
  // (mode, value) of the CMD_SET_PROC requests queued since the last call.
  std::vector<std::pair<uint8_t, uint16_t>> ProcCalls() {
    std::vector<std::pair<uint8_t, uint16_t>> out;
    for (const FakeRequest& r : Taken(CMD_SET_PROC))
      out.emplace_back(r.bytes[2], static_cast<uint16_t>(r.bytes[3] | r.bytes[4] << 8));
    return out;
  }

  static uint16_t Img16(int view, uint32_t off) {
    uint16_t v;
    std::memcpy(&v, _VC2.DriveImage[view] + off, 2);
    return v;
  }
  static uint32_t Img32(int view, uint32_t off) {
    uint32_t v;
    std::memcpy(&v, _VC2.DriveImage[view] + off, 4);
    return v;
  }
  static void SetImg16(int view, uint32_t off, uint16_t v) { std::memcpy(_VC2.DriveImage[view] + off, &v, 2); }
  static void SetImg32(int view, uint32_t off, uint32_t v) { std::memcpy(_VC2.DriveImage[view] + off, &v, 4); }

 private:
  SettingsRecord savedSettings_{};
  std::unique_ptr<testwiring::ProgramServices> wiring_;
};

}  // namespace proctest
