// The VC1 dictionaries on the serial link, installed as the program does
// at start-up (Vc1InstallDriveImage, Vc1InstallDictionaries): what leaves
// the link for a write, a poll and the remote control's control-word
// writes, with the queue read back; and end to end over the pseudo-terminal
// against the simulated drive in both of its modes.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "Vc1TestSupport.h"
#include "core/DevWatch.h"
#include "core/UiHooks.h"
#include "platform/io/SerialPort.h"
#include "sim/vc1/SimVc1.h"
#include "tests/support/WaitUntil.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1Image.h"

using namespace vc1test;
using simvc1::TSimVc1;

namespace {

int QuietBox(const UnicodeString&, const UnicodeString&, unsigned) { return 1; }

class Vc1DictLink : public Vc1Fixture {
 protected:
  void SetUp() override {
    Vc1Fixture::SetUp();
    g_MessageBoxHook = &QuietBox;
    Vc1InstallDriveImage();
    Vc1InstallDictionaries();
  }
  void TearDown() override {
    g_Vc1ControlWordSender = nullptr;
    g_MessageBoxHook = nullptr;
    Vc1Fixture::TearDown();
  }
  static void SetType(uint16_t type) { Vc1PutImageU16(_VC1.DriveImage[0], vc1off::ControlType, type); }
  static uint8_t* Image(uint32_t offset) { return _VC1.DriveImage[0] + offset; }
  // The CMD_WRITE_VAR body of a control word written with value v.
  static Bytes WordWrite(uint16_t index, uint8_t dictionary, uint16_t v) {
    return {0x0C,
            CMD_WRITE_VAR,
            static_cast<uint8_t>(index >> 8),
            static_cast<uint8_t>(index),
            0,
            static_cast<uint8_t>(dictionary | 2 << 3),
            0,
            0,
            static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
  }
};

const Bytes kPoll{0x04, CMD_POLL};

// ---------------------------------------------------------------- writes
TEST_F(Vc1DictLink, TheStoreFlagComesOnlyFromWriteVar) {
  OpenGate();
  SetType(1);
  Vc1PutImageU16(_VC1.DriveImage[0], 134, 3000);
  Vc1WriteVar(Image(134), false, true);
  Vc1SendVarNoSave(Image(134));
  const auto q = QueuedBodies();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0], (Bytes{0x0C, CMD_WRITE_VAR, 0x01, 0x52, 0, 0x91, 0, 0, 0x0B, 0xB8}));
  EXPECT_EQ(q[1], (Bytes{0x0C, CMD_WRITE_VAR, 0x01, 0x52, 0, 0x11, 0, 0, 0x0B, 0xB8}));
  // Storing also marks the value saved.
  EXPECT_EQ(Vc1ImageU16(_VC1.DriveImage[2], 134), 3000);
}

TEST_F(Vc1DictLink, AnIndexOfOurOwnGoesAsABlockWriteInDriveOrder) {
  OpenGate();
  SetType(1);
  Vc1PutImageU16(_VC1.DriveImage[0], 194, 0x1388);
  Vc1SendVar(Image(194));
  const auto q = QueuedBodies();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0], (Bytes{0x0A, CMD_WRITE_BLOCK, 0x00, 0xC2, 0x02, 0x02, 0x13, 0x88}));
  // A block write carries no store flag: the value does not count as saved.
  // A second edit right after the first goes out as well.
  Settings.Vc1Options |= OPT_AUTOSAVE;
  Vc1PutImageU16(_VC1.DriveImage[0], 196, 0x07D0);
  Vc1SendVar(Image(196));
  EXPECT_EQ(QueuedBodies().back(), (Bytes{0x0A, CMD_WRITE_BLOCK, 0x00, 0xC4, 0x02, 0x02, 0x07, 0xD0}));
  EXPECT_EQ(Vc1ImageU16(_VC1.DriveImage[2], 196), 0);
  // During a data file's transfer the variable's acknowledgement is its
  // own: the transfer goes on only with its own chunk's.
  static uint8_t data[2412];
  SerialClearQueue();
  ASSERT_TRUE(Vc1StartBlockWrite(data, sizeof data, 28, 600, 3));
  Vc1SendVar(Image(194));
  SerialWriteFrame(SerialNextRequest());  // the transfer's first chunk
  SerialDropHead();
  SerialWriteFrame(SerialNextRequest());  // the variable
  Receive(Frame(CMD_WRITE_BLOCK, {}));
  EXPECT_EQ(_VC1.Link.Transfer.CurrentOffset.load(), 28);
  SerialDropHead();
  EXPECT_TRUE(QueuedBodies().empty());
}

// ---------------------------------------------------------------- control words
TEST_F(Vc1DictLink, ResetAlarmPulsesTheBitAroundNinePolls) {
  OpenGate();
  struct Case {
    uint16_t type;
    uint16_t index;
    uint8_t dictionary;
    uint16_t bit;
    uint16_t* word;
  } cases[] = {{1, 0x0300, 1, 0x0004, &_VC1.Bus.Vc1ModbusControlWord},
               {2, 0x6040, 2, 0x0080, &_VC1.Bus.Vc1CanControlWord}};
  for (const Case& c : cases) {
    SerialClearQueue();
    SetType(c.type);
    *c.word = 0x000F | c.bit;
    Vc1ResetAlarm();
    std::vector<Bytes> expected{WordWrite(c.index, c.dictionary, 0x000F & ~c.bit),
                                WordWrite(c.index, c.dictionary, 0x000F | c.bit)};
    for (int i = 0; i < 9; ++i) expected.push_back(kPoll);
    expected.push_back(WordWrite(c.index, c.dictionary, 0x000F & ~c.bit));
    EXPECT_EQ(QueuedBodies(), expected) << "type " << c.type;
    EXPECT_EQ(*c.word, 0x000F & ~c.bit);
  }
  // I/O control has no control word: nothing goes out.
  SerialClearQueue();
  SetType(0);
  Vc1ResetAlarm();
  Vc1ControlWordBit(true);
  EXPECT_TRUE(QueuedBodies().empty());
}

TEST_F(Vc1DictLink, TheHaltBitOfEachControlWord) {
  OpenGate();
  SetType(1);
  Vc1ControlWordBit(true);
  SetType(2);
  Vc1ControlWordBit(true);
  Vc1ControlWordBit(false);
  EXPECT_EQ(QueuedBodies(), (std::vector<Bytes>{WordWrite(0x0300, 1, 0x0008), WordWrite(0x6040, 2, 0x0100),
                                                WordWrite(0x6040, 2, 0x0000)}));
}

// ---------------------------------------------------------------- polls
TEST_F(Vc1DictLink, TheReadListHeaderNamesTheDictionaryOfTheControlType) {
  OpenGate();
  _VC1.Link.LinkFlags[1].store(VC1_LF1_READ_LISTS);
  for (uint16_t type : {0, 1, 2}) {
    Vc1ForgetReadList();
    SerialClearQueue();
    SetType(type);
    WatchItem items[2];
    items[0].field = Image(28);
    items[1].field = Image(94);
    Vc1ResolveWatchList(items, 2);
    ASSERT_TRUE(Vc1ReadList(items, 2));
    const uint8_t header = static_cast<uint8_t>((type == 2 ? 2 : 1) << 6 | 2);
    EXPECT_EQ(QueuedBodies(), (std::vector<Bytes>{{0x0B, CMD_READ_LIST, header, 0x00, 0x20, 0, 0x00, 0x40, 0}}));
  }
}

TEST_F(Vc1DictLink, AnIndexOfOurOwnIsPolledByABlockReadIntoItsReadBack) {
  OpenGate();
  _VC1.Link.LinkFlags[1].store(VC1_LF1_READ_LISTS);
  SetType(1);
  uint8_t back[3][2] = {};
  WatchItem items[3];
  for (int i = 0; i < 3; ++i) items[i].readBack = back[i];
  items[0].field = Image(134);
  items[1].field = Image(194);
  items[2].field = Image(196);
  Vc1ResolveWatchList(items, 3);
  ASSERT_TRUE(Vc1ReadList(items, 3));
  // The two neighbours of our own numbering in one block; the list holds
  // the given index only.
  EXPECT_EQ(QueuedBodies(),
            (std::vector<Bytes>{{0x07, CMD_READ_BLOCK, 0x00, 0xC2, 0x04}, {0x08, CMD_READ_LIST, 0x41, 0x01, 0x52, 0}}));
  // Nothing more until both are answered.
  EXPECT_FALSE(Vc1ReadList(items, 3));
  // The block out is answered (a short one is refused and asked again).
  SerialWriteFrame(SerialNextRequest());
  Receive(Frame(CMD_READ_BLOCK, {0x13, 0x88, 0x07}));
  EXPECT_FALSE(ReplySignalled());
  Receive(Frame(CMD_READ_BLOCK, {0x13, 0x88, 0x07, 0xD0}), 2000);
  EXPECT_TRUE(ReplySignalled());
  SerialDropHead();
  SerialWriteFrame(SerialNextRequest());
  Receive(Frame(CMD_READ_LIST, {0, 0, 0, 1, 0x0B, 0xB8}), 3000);
  // Each value in host order, as view 0 holds it.
  EXPECT_EQ(Bytes(back[0], back[0] + 2), (Bytes{0xB8, 0x0B}));
  EXPECT_EQ(Bytes(back[1], back[1] + 2), (Bytes{0x88, 0x13}));
  EXPECT_EQ(Bytes(back[2], back[2] + 2), (Bytes{0xD0, 0x07}));
  EXPECT_TRUE(Vc1ReadList(items, 3));
}

TEST_F(Vc1DictLink, AListRewrittenWhereItLiesGoesOutAsAFreshOne) {
  OpenGate();
  _VC1.Link.LinkFlags[1].store(VC1_LF1_READ_LISTS);
  SetType(1);
  uint8_t back[3][2] = {};
  // What one poll of the list queued; the poll forgotten after.
  const auto poll = [](const WatchItem* items, uint16_t n) {
    Vc1ForgetReadList();
    SerialClearQueue();
    EXPECT_TRUE(Vc1ReadList(items, n));
    std::vector<Bytes> q = QueuedBodies();
    Vc1ForgetReadList();
    SerialClearQueue();
    return q;
  };
  // Each case puts other fields (or the same at other read-back places)
  // into the list where it lies, resolved again as a page does.
  const uint32_t fields[][3] = {{28, 94, 134}, {28, 134, 194}, {194, 196, 28}, {28, 94, 196}};
  WatchItem items[3];
  // The same items at places never polled before, one for each case.
  WatchItem fresh[std::size(fields)][3];
  for (std::size_t c = 0; c < std::size(fields); ++c) {
    const uint32_t* f = fields[c];
    SCOPED_TRACE(testing::Message() << f[0] << " " << f[1] << " " << f[2]);
    for (int i = 0; i < 3; ++i) {
      items[i] = WatchItem{};
      items[i].field = Image(f[i]);
      items[i].readBack = back[(i + c) % 3];
    }
    Vc1ResolveWatchList(items, 3);
    std::copy(items, items + 3, fresh[c]);
    EXPECT_EQ(poll(items, 3), poll(fresh[c], 3));
  }
}

TEST_F(Vc1DictLink, BlockReadsTheQueueDroppedAreForgottenAtTheNextStatus) {
  OpenGate();
  _VC1.Link.LinkFlags[1].store(VC1_LF1_READ_LISTS);
  SetType(1);
  uint8_t back[2] = {};
  WatchItem item;
  item.field = Image(194);
  item.readBack = back;
  Vc1ResolveWatchList(&item, 1);
  ASSERT_TRUE(Vc1ReadList(&item, 1));
  EXPECT_FALSE(Vc1ReadList(&item, 1));
  SerialClearQueue();  // as at a link drop
  SerialWriteFrame(_VC1.Link.PollFrame);
  Receive(Frame(CMD_POLL, Bytes(28, 0)));
  EXPECT_TRUE(ReplySignalled());
  EXPECT_TRUE(Vc1ReadList(&item, 1));
}

// Every row of the three dictionaries, written and polled under a control
// type that reaches it: a frame names an index only when the row's index is
// given; the others go by image offset or not at all.
TEST_F(Vc1DictLink, NoIndexOfOursLeavesTheLinkForAnyRow) {
  OpenGate();
  _VC1.Link.LinkFlags[1].store(VC1_LF1_READ_LISTS);
  const struct {
    const Vc1DictTable* table;
    uint16_t type;
  } dicts[] = {{&Vc1GenericDictionary, 2}, {&Vc1ModbusDictionary, 1}, {&Vc1CanOpenDictionary, 2}};
  unsigned byKey = 0, byOffset = 0;
  for (const auto& dict : dicts) {
    SetType(dict.type);
    for (uint32_t i = 0; i < dict.table->count; ++i) {
      const Vc1VarDescriptor& d = dict.table->rows[i];
      uint8_t* field = Vc1AddressOfPlace(d.place, 0);
      SerialClearQueue();
      Vc1ForgetReadList();
      Vc1SendVarNoSave(field);
      uint8_t back[32] = {};
      WatchItem item;
      item.field = field;
      item.readBack = back;
      Vc1ResolveWatchList(&item, 1);
      ASSERT_TRUE(Vc1ReadList(&item, 1));
      const bool given = d.src == kKeyGiven;
      for (const Bytes& f : QueuedBodies()) {
        const std::string at = std::string(dict.table->name) + " row " + std::to_string(i);
        if (f[1] == CMD_WRITE_VAR || f[1] == CMD_READ_LIST) {
          const std::size_t k = f[1] == CMD_WRITE_VAR ? 2 : 3;
          EXPECT_TRUE(given) << at;
          EXPECT_EQ(f[k] << 8 | f[k + 1], d.index) << at;
          ++byKey;
        } else {
          EXPECT_FALSE(given) << at;
          EXPECT_TRUE(f[1] == CMD_WRITE_BLOCK || f[1] == CMD_READ_BLOCK) << at;
          EXPECT_EQ(f[2] << 8 | f[3], d.place) << at;
          ++byOffset;
        }
      }
    }
  }
  EXPECT_GT(byKey, 0u);
  EXPECT_GT(byOffset, 0u);
}

// ---------------------------------------------------------------- end to end
// The program's start-up hooks, a connected link and the simulated drive,
// once knowing every index of the tables and once only the given ones.
class Vc1DictPtyBase : public Vc1DictLink {
 protected:
  // Starts the simulated drive with an image of the given control type and
  // connects to it: the control type reaches view 0 by the image read.
  void StartSim(bool knownKeysOnly, uint16_t controlType) {
    sim = std::make_unique<TSimVc1>();
    if (knownKeysOnly) sim->SetKnownKeysOnly(true);
    ASSERT_TRUE(sim->Start("ttyVC1SIM"));
    sim->Drive().WithImage([controlType](std::vector<uint8_t>& img) {
      std::fill(img.begin(), img.end(), 0);
      img[20] = 3;
      img[21] = 22;
      img[194] = 0x13;  // speed limit 5000, big-endian
      img[195] = 0x88;
      img[196] = 0x07;  // current limit 2000
      img[197] = 0xD0;
      img[vc1off::ControlType] = static_cast<uint8_t>(controlType >> 8);
      img[vc1off::ControlType + 1] = static_cast<uint8_t>(controlType);
    });
    UseTestPort("ttyVC1SIM");
    ASSERT_EQ(SerialConnect(1), 1);
    ASSERT_TRUE(WaitUntil([] { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_IMAGE_READ) != 0; }, 10000));
    _VC1.Link.LinkFlags[1].fetch_or(VC1_LF1_READ_LISTS);
  }
  void TearDown() override {
    StopSimulatedLink(sim);
    Vc1DictLink::TearDown();
  }
  Bytes SimBytes(uint32_t offset, uint32_t n) { return sim->Drive().ReadImage(offset, n); }
  // No request named an index of our own numbering.
  bool NoKeyOfOurs() {
    for (const auto& f : sim->Requests()) {
      if (f[1] == CMD_WRITE_VAR && (f[2] << 8 | f[3]) >= 0x0200 && (f[2] << 8 | f[3]) < 0x0300) return false;
      if (f[1] == CMD_READ_LIST)
        for (std::size_t i = 3; i + 2 < f.size() - 2; i += 3)
          if ((f[i] << 8 | f[i + 1]) >= 0x0200 && (f[i] << 8 | f[i + 1]) < 0x0300) return false;
    }
    return true;
  }
  std::unique_ptr<TSimVc1> sim;
};

class Vc1DictPty : public Vc1DictPtyBase, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    Vc1DictPtyBase::SetUp();
    StartSim(GetParam(), 0);
  }
};

TEST_P(Vc1DictPty, WritingTheNominalSpeedChangesTheDrivesImage) {
  ASSERT_EQ(Vc1ControlType(_VC1.DriveImage[0]), 0);
  Vc1PutImageU16(_VC1.DriveImage[0], Vc1Fields::kNominalSpeed.offset, 3000);
  Vc1SendVarNoSave(_VC1.DriveImage[0] + Vc1Fields::kNominalSpeed.offset);
  EXPECT_TRUE(WaitUntil([&] { return SimBytes(134, 2) == Bytes{0x0B, 0xB8}; }, 10000));
  // A field of our own numbering reaches the drive by its image bytes.
  Vc1PutImageU16(_VC1.DriveImage[0], Vc1Fields::kSpeedLimit.offset, 4000);
  Vc1SendVarNoSave(_VC1.DriveImage[0] + Vc1Fields::kSpeedLimit.offset);
  EXPECT_TRUE(WaitUntil([&] { return SimBytes(194, 2) == Bytes{0x0F, 0xA0}; }, 10000));
  EXPECT_TRUE(NoKeyOfOurs());
  EXPECT_EQ(sim->UnknownKeyRequests(), 0u);
}

TEST_P(Vc1DictPty, AWatchListReadsBackTheDrivesValues) {
  sim->Drive().WithImage([](std::vector<uint8_t>& img) {
    img[134] = 0x0C;  // nominal speed 3200
    img[135] = 0x80;
  });
  static uint8_t back[3][2];
  std::memset(back, 0, sizeof back);
  static WatchItem items[3];
  const uint32_t offsets[3] = {Vc1Fields::kNominalSpeed.offset, Vc1Fields::kSpeedLimit.offset,
                               Vc1Fields::kCurrentLimit.offset};
  for (int i = 0; i < 3; ++i) {
    items[i] = WatchItem{};
    items[i].field = _VC1.DriveImage[0] + offsets[i];
    items[i].readBack = back[i];
  }
  Vc1ResolveWatchList(items, 3);
  ASSERT_TRUE(Vc1ReadList(items, 3));
  auto readBack = [] {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    return Bytes{back[0][0], back[0][1], back[1][0], back[1][1], back[2][0], back[2][1]};
  };
  EXPECT_TRUE(WaitUntil([&] { return readBack() == Bytes{0x80, 0x0C, 0x88, 0x13, 0xD0, 0x07}; }, 10000));
  // The next poll is taken once both reads are answered.
  EXPECT_TRUE(WaitUntil([] { return Vc1ReadList(items, 3); }, 10000));
  Vc1ForgetReadList();
  EXPECT_TRUE(NoKeyOfOurs());
  EXPECT_EQ(sim->UnknownKeyRequests(), 0u);
}

INSTANTIATE_TEST_SUITE_P(SimModes, Vc1DictPty, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "KnownKeysOnly" : "AllKeys"; });

// One row of each table, under the control type whose dictionary holds it:
// a typed value reaches the drive's image and a poll reads the drive's own
// value back, in both modes of the simulated drive.
struct TableRow {
  const char* table;
  uint16_t controlType;
  Vc1ImageField field;
  uint32_t written;  // what the user types
  uint32_t drives;   // what the drive then holds by itself
};
const TableRow kTableRows[] = {
    {"Generic", 0, Vc1Fields::kHighCurrent, 1500, 1234},
    {"Modbus", 1, Vc1Fields::kModbusControlMode, 2, 3},
    {"CanOpen", 2, Vc1Fields::kVlTargetVelocity, static_cast<uint16_t>(-1234), static_cast<uint16_t>(-300)},
    // The I/O control type goes by the generic entry its page names.
    {"GenericIoControlType", 0, Vc1Fields::kIoControlMode, 2, 1},
    // A signed 32-bit object: all four bytes in drive order both ways.
    {"CanOpenPhaseShift", 2, Vc1Fields::kGearboxPhaseShift, static_cast<uint32_t>(-5000), 12345678},
};

Bytes BigEndian(uint32_t v, uint8_t size) {
  Bytes b(size);
  for (uint8_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(v >> 8 * (size - 1 - i));
  return b;
}

class Vc1DictPtyTables : public Vc1DictPtyBase,
                         public ::testing::WithParamInterface<std::tuple<TableRow, bool>> {
 protected:
  void SetUp() override {
    Vc1DictPtyBase::SetUp();
    StartSim(std::get<1>(GetParam()), std::get<0>(GetParam()).controlType);
  }
};

TEST_P(Vc1DictPtyTables, ARowWrittenAndPolledReadsBackTheDrivesValue) {
  const TableRow& row = std::get<0>(GetParam());
  const Vc1ImageField& f = row.field;
  ASSERT_EQ(Vc1ControlType(_VC1.DriveImage[0]), row.controlType);
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    if (f.size == 4)
      Vc1PutImageU32(_VC1.DriveImage[0], f.offset, row.written);
    else
      Vc1PutImageU16(_VC1.DriveImage[0], f.offset, row.written);
  }
  Vc1SendVarNoSave(_VC1.DriveImage[0] + f.offset);
  EXPECT_TRUE(WaitUntil([&] { return SimBytes(f.offset, f.size) == BigEndian(row.written, f.size); }, 10000));

  const Bytes drives = BigEndian(row.drives, f.size);
  sim->Drive().WithImage([&](std::vector<uint8_t>& img) { std::copy(drives.begin(), drives.end(), img.begin() + f.offset); });
  static uint8_t back[4];
  std::memset(back, 0, sizeof back);
  static WatchItem item;
  item = WatchItem{};
  item.field = _VC1.DriveImage[0] + f.offset;
  item.readBack = back;
  Vc1ResolveWatchList(&item, 1);
  ASSERT_TRUE(Vc1ReadList(&item, 1));
  auto readBack = [&] {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    return Bytes(back, back + f.size);
  };
  // The read-back copy holds the drive's value in host order.
  const Bytes host(drives.rbegin(), drives.rend());
  EXPECT_TRUE(WaitUntil([&] { return readBack() == host; }, 10000)) << row.table;
  Vc1ForgetReadList();
  EXPECT_TRUE(NoKeyOfOurs());
  EXPECT_EQ(sim->UnknownKeyRequests(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, Vc1DictPtyTables, ::testing::Combine(::testing::ValuesIn(kTableRows), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<TableRow, bool>>& i) {
      return std::string(std::get<0>(i.param).table) + (std::get<1>(i.param) ? "KnownKeysOnly" : "AllKeys");
    });

}  // namespace
