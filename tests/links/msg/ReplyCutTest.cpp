// Every reply handler of the VC2 and AFE lines, fed its reply cut at every
// length: a cut reply changes no record and counts once as short on its
// line. The reply of each case is the shortest whole one; lengths at which
// a shorter reply is whole of its own (fewer terminal messages, the end of
// a flash dump, a status without its optional tail) are listed with it.
#include <cstdio>
#include <functional>
#include <set>

#include "MsgFixture.h"
#include "core/DevDict.h"
#include "links/Debugx.h"
#include "links/msg/Afecomxrx.h"
#include "links/msg/Afecomxtx.h"
#include "tests/links/RecordSnapshot.h"
#include "tests/support/Bytes.h"

namespace {

enum class Line { Vc2, Afe };

struct CutCase {
  const char* name;
  Line line;
  uint8_t code;
  Bytes payload;                        // behind the header word
  std::set<std::size_t> whole = {};     // shorter reply lengths that are whole
  std::function<void()> arrange = [] {};
};

using testbytes::Cat;
using testbytes::Seq;

// Status parts: byte 0 without the boot-loader bit, the rest counting.
const Bytes kVc2Status = Cat({{0x02}, Seq(31, 0x40)});   // 32 bytes: models 0 and 1
const Bytes kAfeStatus = Cat({{0x02}, Seq(43, 0x40)});   // 44 bytes

WatchItem g_items[2];
WatchItem g_object;

void ArrangeReadList() {
  for (int i = 0; i < 2; ++i) {
    g_items[i] = WatchItem{};
    g_items[i].attr = 2u << 9;
    g_items[i].readBack = _VC2.DriveImage[4] + 100 + 2 * i;
  }
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  DrvLink().ReadList = ReadListState{g_items, 2, 2};
}
void ArrangeObjectRead() {
  g_object = WatchItem{};
  g_object.objectLength = 4;
  g_object.readBack = _VC2.DriveImage[4] + 200;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  DrvLink().ObjectRead = ObjectReadState{&g_object, 4, 0};
}
void ArrangeImageRead() {
  ImageReadState& r = DrvLink().ImageRead;
  r.ExpectedOffset = 0;
  r.ExpectedCount = 8;
  r.Active = true;
}
void ArrangeDump(DumpState& d, uint32_t address) {
  if (!d.File) d.File = std::tmpfile();
  d.ExpectedAddress = address;
}
void ArrangeCapture() {
  _OscxVar.DriveRingSize.store(100);
  _OscxVar.DriveReadPos.store(7);
  _OscxVar.CaptureRunning.store(1);
}

const std::vector<CutCase>& Cases() {
  static const std::vector<CutCase> cases = {
      {"status", Line::Vc2, CMD_POLL, kVc2Status},
      {"terminal, 787603 messages", Line::Vc2, CMD_TERMINAL, {3, 'a', 'b', 0, 2, 'c', 0}, {2, 6},
       [] { DrvLink().Identity.DeviceCode = 787603; }},
      {"firmware container", Line::Vc2, CMD_FW_CONTAINER, {0x05}},
      {"image chunk", Line::Vc2, CMD_READ_BLOCK, Cat({{0, 0, 8, 0}, Seq(8, 1)}), {}, ArrangeImageRead},
      {"alarm log", Line::Vc2, CMD_READ_ALARM_LOG, Seq(17, 1)},
      {"block 0", Line::Vc2, CMD_REQ_BLOCK, Cat({{0}, {0x06}, Seq(31, 0x70)})},
      {"block 1", Line::Vc2, CMD_REQ_BLOCK, Cat({{1}, kVc2Status, {1, 2, 3, 4}})},
      {"block 2", Line::Vc2, CMD_REQ_BLOCK, Cat({{2}, kVc2Status, {0, 0, 1, 2, 3}})},
      {"block 3", Line::Vc2, CMD_REQ_BLOCK, Cat({{3}, kVc2Status, {1, 2}})},
      {"block 4", Line::Vc2, CMD_REQ_BLOCK, Cat({{4}, kVc2Status, {3, 'a', 'b', 'c'}})},
      {"block 6", Line::Vc2, CMD_REQ_BLOCK, Cat({{6}, kVc2Status, Seq(8, 1)})},
      {"block 7", Line::Vc2, CMD_REQ_BLOCK, Cat({{7}, kVc2Status, {1, 2}})},
      {"block 8", Line::Vc2, CMD_REQ_BLOCK, Cat({{8}, kVc2Status, {1, 2, 3, 4, 5, 6}})},
      // Count 2: three table bytes, or two from a drive that sends only those.
      {"block 9", Line::Vc2, CMD_REQ_BLOCK, Cat({{9}, kVc2Status, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 2, 0}, {7, 8, 9}}),
       {2 + 1 + 32 + 12 + 2}},
      {"block 13", Line::Vc2, CMD_REQ_BLOCK, Cat({{13}, kVc2Status, Seq(14, 1)})},
      {"block 14", Line::Vc2, CMD_REQ_BLOCK, Cat({{14}, kVc2Status, Seq(15, 1), {4, 0, 2, 9, 9}})},
      {"block 15 kind 0", Line::Vc2, CMD_REQ_BLOCK, Cat({{15}, kVc2Status, {1, 2, 0, 4}, Seq(12, 1), {4, 0, 2, 9, 9}})},
      {"block 15 kind 1", Line::Vc2, CMD_REQ_BLOCK, Cat({{15}, kVc2Status, {1, 2, 1, 4}, {1, 2, 3, 4}})},
      {"block 15 kind 3", Line::Vc2, CMD_REQ_BLOCK, Cat({{15}, kVc2Status, {1, 2, 3, 4}, Seq(132, 1)})},
      {"block 15 kind 5", Line::Vc2, CMD_REQ_BLOCK, Cat({{15}, kVc2Status, {1, 2, 5, 4}, Seq(8, 1), {1}, Seq(8, 9)})},
      {"block 16 kind 2", Line::Vc2, CMD_REQ_BLOCK, Cat({{16}, kVc2Status, {1, 2, 2, 4}, {1, 2, 3, 4}})},
      {"block 17", Line::Vc2, CMD_REQ_BLOCK, Cat({{17}, kVc2Status, Seq(51, 1)})},
      {"identity", Line::Vc2, CMD_CONNECT, Seq(57, 1)},
      {"scope data", Line::Vc2, CMD_SCOPE_DATA, Cat({{0, 7, 1}, Seq(16, 1)}), {}, ArrangeCapture},
      {"scope start", Line::Vc2, CMD_SCOPE_START, Cat({{0, 50}, Seq(32, 1)})},
      {"scope stop", Line::Vc2, CMD_SCOPE_STOP, Seq(32, 0x51)},
      // Six to eight bytes: the drive's end of the dump.
      {"flash dump", Line::Vc2, CMD_READ_FLASH, {0, 0x10, 0, 0, 4, 0, 1, 2, 3, 4}, {6, 7, 8},
       [] { ArrangeDump(DrvLink().FlashDump, 0x1000); }},
      {"drive text file", Line::Vc2, CMD_FILE_STREAM, {0, 'h', 'i', 0}, {3, 4, 5}},
      {"EEPROM dump", Line::Vc2, CMD_READ_EEPROM, {0x10, 0, 0x10, 0, 4, 0, 1, 2, 3, 4}, {},
       [] { ArrangeDump(DrvLink().EepromDump, 0x100010); }},
      {"read list", Line::Vc2, CMD_READ_LIST, {3, 0, 0, 0, 1, 2, 3, 4}, {}, ArrangeReadList},
      {"object read", Line::Vc2, CMD_READ_OBJECT, {4, 0, 1, 2, 3, 4}, {}, ArrangeObjectRead},

      {"AFE status", Line::Afe, CMD_POLL, kAfeStatus},
      {"AFE image chunk", Line::Afe, CMD_READ_BLOCK, Cat({{0, 0, 8, 0}, Seq(8, 1)}), {}, ArrangeImageRead},
      {"AFE alarm log", Line::Afe, CMD_READ_ALARM_LOG, Seq(17, 1)},
      {"AFE block 0", Line::Afe, CMD_REQ_BLOCK, Cat({{0}, {0x06}, Seq(43, 0x70)})},
      {"AFE block 1", Line::Afe, CMD_REQ_BLOCK, Cat({{1}, kAfeStatus, {1, 2, 3, 4}})},
      {"AFE block 2", Line::Afe, CMD_REQ_BLOCK, Cat({{2}, kAfeStatus, {1, 2}})},
      {"AFE block 3", Line::Afe, CMD_REQ_BLOCK, Cat({{3}, kAfeStatus, {2, 'a', 'b'}})},
      {"AFE block 5", Line::Afe, CMD_REQ_BLOCK, Cat({{5}, kAfeStatus, Seq(8, 1)})},
      {"AFE block 7", Line::Afe, CMD_REQ_BLOCK, Cat({{7}, kAfeStatus, Seq(19, 1)})},
      {"AFE identity", Line::Afe, CMD_CONNECT, Seq(57, 1)},
      {"AFE scope stop", Line::Afe, CMD_SCOPE_STOP, Seq(32, 0x91)},
      // Flags, the 40-byte entry; the name behind it is optional.
      {"AFE dictionary entry", Line::Afe, CMD_READ_DICT_ENTRY, Cat({{1}, Seq(40, 1)}), {},
       [] {
         AfeIndex().keys[1] = {VarKeyEntry{0, AfeVariableTable.rows[0].key[1], AfeVariableTable.rows[0].sub[1]}};
         AfeLayer().DumpRow = 0;
       }},
      {"AFE object read", Line::Afe, CMD_READ_OBJECT, {4, 0, 1, 2, 3, 4}, {}, ArrangeObjectRead},
  };
  return cases;
}

class ReplyCutTest : public MsgTest {
 protected:
  void SetUp() override {
    MsgTest::SetUp();
    savedKeys_ = AfeIndex().keys[1];
    snap_.Watch(_VC2);
    snap_.Watch(_AFE);
    snap_.Watch(_VxCm);
    snap_.Watch(_OscxVar);
    snap_.Watch(AfeLayer());
    snap_.Mask(_VC2.Replies);
    snap_.Mask(_AFE.Replies);
    snap_.Mask(DrvLink().Queue);  // cut chunks are asked for again
  }
  void TearDown() override {
    AfeLayerReset();
    AfeIndex().keys[1] = savedKeys_;
    MsgTest::TearDown();
  }
  static uint32_t ShortCount(Line line) { return (line == Line::Vc2 ? _VC2.Replies : _AFE.Replies).Short.load(); }
  static void Feed(const CutCase& c, const Bytes& reply) {
    const MsgReplyHandler h = c.line == Line::Vc2 ? DrvReplyTable.Handler[c.code] : AfeReplyTable.Handler[c.code];
    h(reply.empty() ? nullptr : reply.data(), static_cast<uint32_t>(reply.size()));
  }
  RecordSnapshot snap_;
  std::vector<VarKeyEntry> savedKeys_;
};

TEST_F(ReplyCutTest, ACutReplyChangesNoRecordAndCountsAsShort) {
  for (const CutCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Bytes full = Reply(c.code, c.payload);
    const Line other = c.line == Line::Vc2 ? Line::Afe : Line::Vc2;
    for (std::size_t n = 0; n < full.size(); ++n) {
      if (c.whole.count(n)) continue;
      SCOPED_TRACE("cut at " + std::to_string(n));
      c.arrange();
      DrvClearQueue();
      const uint32_t shortBefore = ShortCount(c.line);
      const uint32_t otherBefore = ShortCount(other);
      snap_.Take();
      // A buffer of exactly the cut length, so that a read past it is seen
      // by the address sanitizer.
      Feed(c, Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)));
      EXPECT_EQ(snap_.Changed(), "");
      EXPECT_EQ(ShortCount(c.line), shortBefore + 1);
      EXPECT_EQ(ShortCount(other), otherBefore);
    }
    // The whole reply is taken: it changes a record and is not short.
    c.arrange();
    const uint32_t shortBefore = ShortCount(c.line);
    snap_.Take();
    Feed(c, full);
    EXPECT_NE(snap_.Changed(), "");
    EXPECT_EQ(ShortCount(c.line), shortBefore);
  }
}

}  // namespace

namespace {

// The counters as the drive terminal shows them, for the active line.
TEST_F(ReplyCutTest, TheTerminalLineShowsTheActiveLinesCounters) {
  _VC2.Replies.Short.store(3);
  _VC2.Replies.Unexpected.store(1);
  _VC2.Replies.Dropped.store(2);
  _AFE.Replies.Short.store(9);
  _VC1.Replies.Dropped.store(4);
  const uint8_t language = Settings.UiLanguage;
  Settings.UiLanguage = 1;
  Settings.DeviceType = kDeviceVc2Usb;
  EXPECT_EQ(DevReplyCountersText(), L"Refused replies: short 3, unexpected 1, dropped 2");
  Settings.DeviceType = kDeviceAfe;
  EXPECT_EQ(DevReplyCountersText(), L"Refused replies: short 9, unexpected 0, dropped 0");
  Settings.DeviceType = kDeviceVc1;
  EXPECT_EQ(DevReplyCountersText(), L"Refused replies: short 0, unexpected 0, dropped 4");
  Settings.UiLanguage = 0;
  EXPECT_EQ(DevReplyCountersText(), L"Risposte scartate: corte 0, inattese 0, perse 4");
  Settings.DeviceType = 7;
  EXPECT_EQ(DevReplyCountersText(), L"");
  Settings.UiLanguage = language;
  Settings.DeviceType = kDeviceVc2Usb;
}

}  // namespace
