// The AFE line: connect over USB to the simulated AFE, its block writes and
// image reads, failure limit, alarm reset, identity check and the
// dictionary comparison dump.
#include <fstream>
#include <sstream>

#include "UsbFixture.h"
#include "core/Brand.h"
#include "core/DevDict.h"
#include "links/msg/Comxline.h"

namespace {

class AfeLink : public UsbTest {
 protected:
  void SetUp() override {
    UsbTest::SetUp();
    Start(3);
  }
  void ReadyWithoutDevice() { LinkReady(); }
};

class AfeSim : public AfeLink {
 protected:
  void SetUp() override {
    AfeLink::SetUp();
    ListTheOneDrive(sim_);
  }
  TSimVc2Drive sim_{SimLine::Afe};
};

}  // namespace

TEST_F(AfeSim, ConnectReadsTheAfeIdentityAndImage) {
  EXPECT_EQ(Items()[0], L"01-[QRV]SIM-AFE");
  ASSERT_TRUE(ConnectAndRead());
  const auto connects = sim_.Received(CMD_CONNECT);
  ASSERT_GE(connects.size(), 1u);
  EXPECT_EQ(connects[0].bytes, Reply(CMD_CONNECT, {8}));
  EXPECT_TRUE(LinkFlagTest(0, LF0_IDENTITY_OK));
  EXPECT_TRUE(LinkFlagTest(0, LF0_FW_COMPATIBLE));
  EXPECT_EQ(DrvLink().DriveSizeFamily.load(), DRIVE_SIZE_FAMILY_AFE);
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    EXPECT_EQ(AfeLayer().Identity.DeviceCode, kDevCodeAfe);
    EXPECT_EQ(std::string(AfeLayer().Identity.VersionText).rfind("Software Vers: 4.39.", 0), 0u);
  }

  const auto procs = sim_.Procedures();
  ASSERT_FALSE(procs.empty());
  EXPECT_EQ(procs[0].code, 5);
  ExpectImageReadInBlocks(sim_);
  const Bytes image = sim_.ReadImage(0, kDriveImageSize);
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  for (int copy : {0, 2, 4}) {
    EXPECT_EQ(Bytes(_AFE.DriveImage[copy], _AFE.DriveImage[copy] + kDriveImageSize), image) << copy;
  }
}

TEST_F(AfeSim, BlockWriteOf2000BytesGoesOutAs1014And986) {
  ASSERT_TRUE(ConnectAndRead());
  TransferDescriptor& t = _AFE.Transfer;
  Bytes data(2000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
  std::copy(data.begin(), data.end(), t.Staging + 2000);
  t.StagingImage = nullptr;
  t.StartOffset = t.CurrentOffset = 2000;
  t.EndOffset = 4000;
  t.TotalLength = t.LengthCopy = 2000;
  t.ChunkLength = 0;
  t.Flags.store(0x01);
  t.Done.store(0);
  AfeWriteBlockChunk(t);
  ASSERT_TRUE(WaitUntil([&] { return t.Done.load() == 1; }));
  const auto writes = sim_.Received(CMD_WRITE_BLOCK);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].bytes.size(), 1014u + 7);
  EXPECT_EQ(Be16(writes[0].bytes, 2), 2000);
  EXPECT_EQ(Be16(writes[0].bytes, 4), 1014);
  EXPECT_EQ(writes[0].bytes[6], 0x01);  // first chunk
  EXPECT_EQ(writes[1].bytes.size(), 986u + 7);
  EXPECT_EQ(Be16(writes[1].bytes, 2), 3014);
  EXPECT_EQ(Be16(writes[1].bytes, 4), 986);
  EXPECT_EQ(writes[1].bytes[6], 0x02 | 0x04);  // last chunk, stored
  EXPECT_EQ(sim_.ReadImage(2000, 2000), data);
}

TEST_F(AfeLink, BlockChunksStayAt1014WhateverTheLayout) {
  ReadyWithoutDevice();
  TransferDescriptor& t = _AFE.Transfer;
  t.StagingImage = nullptr;
  t.StartOffset = t.CurrentOffset = 0;
  t.EndOffset = 2000;
  t.TotalLength = 2000;
  t.Flags.store(0);
  for (uint8_t dt : {3, 2}) {
    Settings.DeviceType = dt;
    DrvClearQueue();
    AfeWriteBlockChunk(t);
    const auto q = Queued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].size(), 1021u);
    EXPECT_EQ(q[0][6], 0x01);
    // Not exclusive on the AFE line.
    EXPECT_EQ(LinkQueue().Head->flags & MSG_EXCLUSIVE, 0);
  }
  Settings.DeviceType = kDeviceAfe;
}

// The AFE handlers share their steps with the VC2 ones: they must still
// land in the AFE records, with the AFE's limits and control-type byte.
TEST_F(AfeLink, RepliesFillTheAfeRecordsAndLeaveTheVc2Ones) {
  ReadyWithoutDevice();

  // A whole image in one reply: control type at 160 (not 140) is checked.
  DrvClearQueue();
  ImageReadState& r = DrvLink().ImageRead;
  r = ImageReadState{0, static_cast<uint16_t>(kDriveImageSize), true};
  Bytes img(kDriveImageSize);
  for (std::size_t i = 0; i < img.size(); ++i) img[i] = static_cast<uint8_t>(i % 251 + 1);
  img[2] = 0;
  img[140] = 9;
  img[160] = 9;
  Bytes block = {0, 0, static_cast<uint8_t>(kDriveImageSize & 0xFF), static_cast<uint8_t>(kDriveImageSize >> 8)};
  block.insert(block.end(), img.begin(), img.end());
  Bytes reply = Reply(CMD_READ_BLOCK, block);
  AfeOnReadBlock(reply.data(), static_cast<uint32_t>(reply.size()));
  EXPECT_FALSE(r.Active);
  EXPECT_TRUE(LinkFlagTest(1, LF1_IMAGE_READ));
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    for (int copy : {0, 2, 4}) {
      const uint8_t* a = _AFE.DriveImage[copy];
      EXPECT_EQ(a[2], kAfeDataVersionMajor) << copy;
      EXPECT_EQ(a[3], kAfeDataVersionMinor) << copy;
      EXPECT_EQ(a[140], 9) << copy;
      EXPECT_EQ(a[160], 0) << copy;
      EXPECT_EQ(a[1000], img[1000]) << copy;
    }
  }
  EXPECT_EQ(_VC2.DriveImage[0][1000], 0);

  // The alarm log goes into AFE image 0 and its saved copy.
  Bytes log(17);
  for (std::size_t i = 0; i < log.size(); ++i) log[i] = static_cast<uint8_t>(0xA0 + i);
  reply = Reply(CMD_READ_ALARM_LOG, log);
  AfeOnAlarmLog(reply.data(), static_cast<uint32_t>(reply.size()));
  EXPECT_EQ(Bytes(_AFE.DriveImage[0] + 4, _AFE.DriveImage[0] + 21), log);
  EXPECT_EQ(Bytes(_AFE.DriveImage[2] + 4, _AFE.DriveImage[2] + 21), log);
  EXPECT_EQ(_VC2.DriveImage[0][4], 0);

  // A block-write answer moves the AFE transfer on, not the VC2 one.
  TransferDescriptor& t = _AFE.Transfer;
  t.StagingImage = nullptr;
  t.StartOffset = 0;
  t.CurrentOffset = 0;
  t.EndOffset = t.TotalLength = 2000;
  t.ChunkLength = 1014;
  t.Done.store(0);
  _VC2.Transfer.CurrentOffset = 0;
  _VC2.Transfer.ChunkLength = 100;
  DrvClearQueue();
  AfeOnWriteBlock(nullptr, 0);
  EXPECT_EQ(t.CurrentOffset, 1014u);
  EXPECT_EQ(_VC2.Transfer.CurrentOffset, 0u);
  EXPECT_EQ(_VC2.Transfer.ChunkLength, 100u);
  ASSERT_EQ(Queued().size(), 1u);
  EXPECT_EQ(Be16(Queued()[0], 4), 986);

  // Image reads ask for 1017 bytes at most, also in the Ethernet layout.
  Settings.DeviceType = kDeviceVc2Ethernet;
  uint16_t count = 2000;
  AfeReadImage(0, count);
  EXPECT_EQ(count, 1017);
  Settings.DeviceType = kDeviceAfe;
}

TEST_F(AfeSim, FourthFailureClosesTheDevice) {
  ASSERT_TRUE(OpenForManualCycles());
  _OscxVar.ReadEnable.store(1);
  sim_.SetReplyHook([](const SimVc2Message&, std::vector<Bytes>& r) { r = {Reply(40, Bytes(4, 0))}; });
  for (int k = 1; k <= 3; ++k) {
    AfeUsbExchange();
    EXPECT_EQ(DrvLink().UsbFailCount.load(), k);
    EXPECT_TRUE(UsbDeviceIsOpen());
  }
  AfeUsbExchange();
  EXPECT_FALSE(UsbDeviceIsOpen());
  EXPECT_EQ(DrvLink().UsbFailCount.load(), 0);
  EXPECT_FALSE(LinkFlagTest(0, LF0_IDENTITY_OK));
  EXPECT_EQ(_OscxVar.ReadEnable.load(), 0);

  // Listed and answering again: the next cycle reopens it.
  sim_.SetReplyHook(nullptr);
  AfeUsbExchange();
  EXPECT_TRUE(UsbDeviceIsOpen());
}

TEST_F(AfeSim, NoReplyPauseIsAlways500) {
  UsbCycleHost().pause = &RecordPause;
  Pauses().clear();
  ASSERT_TRUE(OpenForManualCycles());
  DrvLink().IdentityFlags.store(IDF_LOADER_OVER_LINK);  // no loader branch on the AFE
  LinkMessage* m = LinkMessageNew(3);
  AfePutHeader(m->data, 3, CMD_FW_CONTAINER);
  m->data[2] = 2;
  m->noReply = 1;
  AfeEnqueue(m, 0);
  AfeSetProc(1, 1);
  AfeUsbExchange();
  EXPECT_EQ(Pauses(), std::vector<uint32_t>{500});
  EXPECT_EQ(QueuedCommands(), std::vector<uint8_t>{CMD_SET_PROC});
}

TEST_F(AfeLink, AlarmResetFollowsTheControlSource) {
  ReadyWithoutDevice();
  DevSelectAfeDictionary();
  _AFE._AfeApp.AlarmResetBit = 4;
  struct Case {
    uint16_t source;
    uint8_t mode;
    std::vector<uint8_t> commands;
  } cases[] = {
      {0, 0, {}},
      {3, 0, {CMD_WRITE_VAR, CMD_WRITE_VAR}},
      {6, 0, {CMD_WRITE_VAR, CMD_WRITE_VAR}},
      {1, 0, {}},  // the control word has no Modbus register of the drive's (0x10E8 is ours)
      {1, 1, {CMD_SET_PROC, CMD_SET_PROC}},
      {1, 2, {}},
  };
  // The control word that cannot reach the drive says so, once.
  static std::vector<std::wstring> boxes;
  boxes.clear();
  ComxResetNoAddressNotice();
  g_MessageBoxHook = [](const UnicodeString& text, const UnicodeString&, unsigned) {
    boxes.push_back(text);
    return 1;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source * 10 + c.mode);
    DrvClearQueue();
    _VxCm._DrvAfeCm.ControlSource[0] = c.source;
    _AFE._AfeApp.AlarmResetMode = c.mode;
    _VxCm.VirtualInputWord = 0x0101;
    AfeWriteControlWord(0x0041);  // bit 1 clear before the pulse
    DrvClearQueue();
    const uint16_t wordBefore = byteorder::Le16(AfeControlWordField());
    AfeLayer().LastResetTick.store(12345);
    AfeResetAlarm();
    ASSERT_EQ(QueuedCommands(), c.commands);
    if (c.source == 1 && c.mode == 0) {
      // Nothing went out: the word shows no pulse and no pulse time is noted.
      EXPECT_EQ(byteorder::Le16(AfeControlWordField()), wordBefore);
      EXPECT_EQ(AfeLayer().LastResetTick.load(), 12345u);
    }
    const auto q = Queued();
    if (c.commands.empty()) continue;
    if (c.commands[0] == CMD_SET_PROC) {
      EXPECT_EQ(q[0][2], 3);
      EXPECT_EQ(Le16(q[0], 3), 0x0101 & ~0x10);
      EXPECT_EQ(Le16(q[1], 3), 0x0101 | 0x10);
    } else {
      // The value bytes of the descriptor: bit 1 clear, then set.
      EXPECT_EQ(q[0][6] & 0x02, 0);
      EXPECT_EQ(q[1][6] & 0x02, 0x02);
    }
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(L"non ha un indirizzo noto al drive"), std::wstring::npos);
}

TEST_F(AfeLink, IdentityWithAnotherMajorIsNotAccepted) {
  ReadyWithoutDevice();
  LinkRecords& l = DrvLink();
  l.LinkFlags[0].store(LF0_LINK_UP);
  Bytes id(57, 0);
  const uint32_t code = kDevCodeAfe;
  std::memcpy(&id[8], &code, 4);
  id[16] = kAfeDataVersionMajor + 1;  // firmware major, minor
  id[17] = 39;
  ASSERT_TRUE(AfeDispatchReply(Reply(CMD_CONNECT, id).data(), 59));
  EXPECT_FALSE(LinkFlagTest(0, LF0_FW_COMPATIBLE));
  EXPECT_FALSE(LinkFlagTest(0, LF0_IDENTITY_OK));
  EXPECT_TRUE(LinkFlagTest(0, LF0_IDENTITY_FRESH));
  EXPECT_TRUE(l.LinkRequest.load() & LREQ_FW_MISMATCH);

  // The same identity with the AFE data version's major is accepted; the
  // busy bit is not looked at on this line.
  id[16] = kAfeDataVersionMajor;
  id[18] = IDF_BUSY;  // identity flags
  ASSERT_TRUE(AfeDispatchReply(Reply(CMD_CONNECT, id).data(), 59));
  EXPECT_TRUE(LinkFlagTest(0, LF0_FW_COMPATIBLE));
  EXPECT_TRUE(LinkFlagTest(0, LF0_IDENTITY_OK));
}

TEST_F(AfeLink, StatusInTheBootLoaderKeepsOnlyFlagsAndTail) {
  Bytes st(44);
  for (std::size_t i = 0; i < st.size(); ++i) st[i] = static_cast<uint8_t>(i + 1);
  st[0] = 0x01;
  AfeOnStatus(Reply(CMD_POLL, st).data(), 46);
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  const uint8_t* s = _AFE._AfeApp.Status.Bytes;
  EXPECT_EQ(s[0], 0x01);
  EXPECT_EQ(s[3], 4);
  for (int i = 4; i < 40; ++i) EXPECT_EQ(s[i], 0) << i;
  EXPECT_EQ(s[43], 44);
  EXPECT_EQ(DrvLink().StatusFlags.load(), 0x01);
}

TEST_F(AfeLink, DictionaryDumpWritesOneBlockPerRowAndClosesAfterTheLast) {
  ReadyWithoutDevice();
  // Two rows of the AFE table that have a CANopen address.
  std::vector<VarKeyEntry> rows;
  for (uint32_t r = 0; r < AfeVariableTable.count && rows.size() < 2; ++r) {
    const VarDescriptor& d = AfeVariableTable.rows[r];
    if (d.key[1]) rows.push_back({static_cast<uint16_t>(r), d.key[1], d.sub[1]});
  }
  ASSERT_EQ(rows.size(), 2u);
  std::vector<VarKeyEntry> saved = AfeIndex().keys[1];
  AfeIndex().keys[1] = rows;

  AfeDictDumpStart();
  ASSERT_EQ(QueuedCommands(), std::vector<uint8_t>{CMD_READ_DICT_ENTRY});
  EXPECT_EQ(Le16(Queued()[0], 2), rows[0].key & 0xFFFF);
  DrvClearQueue();

  // The drive has the first entry exactly as the program does.
  const VarDescriptor& d0 = AfeVariableTable.rows[rows[0].row];
  Bytes entry(141, 0);
  entry[0] = 1;
  uint8_t* e = &entry[1];
  e[2] = static_cast<uint8_t>(rows[0].key);
  e[3] = static_cast<uint8_t>(rows[0].key >> 8);
  e[8] = rows[0].sub;
  e[9] = d0.type;
  std::memcpy(e + 16, &d0.max, 4);
  std::memcpy(e + 20, &d0.min, 4);
  e[36] = static_cast<uint8_t>((d0.attr & 3) | (VarWritable(d0.attr) ? 4 : 0) | (VarPdo(d0.attr) << 3) |
                               (VarSize(d0.attr) << 5));
  const std::string name = WideToUtf8(d0.names[1]);
  std::memcpy(e + 40, name.data(), std::min<std::size_t>(name.size(), 99));
  AfeOnDictEntry(Reply(CMD_READ_DICT_ENTRY, entry).data(), 143);
  ASSERT_EQ(QueuedCommands(), std::vector<uint8_t>{CMD_READ_DICT_ENTRY});
  EXPECT_EQ(Le16(Queued()[0], 2), rows[1].key & 0xFFFF);
  ASSERT_NE(AfeLayer().DumpFile, nullptr);

  // The drive lacks the second one: the dump ends and the file is closed.
  AfeOnDictEntry(Reply(CMD_READ_DICT_ENTRY, {0}).data(), 3);
  EXPECT_EQ(AfeLayer().DumpFile, nullptr);
  AfeIndex().keys[1] = saved;

  std::ifstream in(WideToUtf8(_VxCm.HomeFolder + L"/DebCanDiz.dat"));
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  char head[96];
  std::snprintf(head, sizeof head, "\n%u)Idx: 0x%04X,Sub: %2u;Datax: OK;\ntype: 0;Sz: 0;WR: 0;Map: 0;DType: 0;",
                static_cast<unsigned>(rows[0].row), rows[0].key & 0xFFFF, static_cast<unsigned>(rows[0].sub));
  EXPECT_EQ(s.rfind(head, 0), 0u) << s;
  EXPECT_NE(s.find("Clp-Idx: "), std::string::npos);
  EXPECT_NE(s.find("Drv-Idx: "), std::string::npos);
  char tail[64];
  std::snprintf(tail, sizeof tail, "\n%u)Idx: 0x%04X,Sub: %2u;Datax NotFound\n\n", static_cast<unsigned>(rows[1].row),
                rows[1].key & 0xFFFF, static_cast<unsigned>(rows[1].sub));
  ASSERT_GE(s.size(), std::strlen(tail));
  EXPECT_EQ(s.substr(s.size() - std::strlen(tail)), tail);
}

// ---------------------------------------------------------------- replies the AFE may give
// An AFE drive may acknowledge a poll, a read list or any request from
// code 15 on with any reply (2 and 32..34 carry nothing), and reports its
// identity busy bit without the line ever waiting on it.
TEST_F(AfeSim, AcknowledgementsAndTheBusyBitKeepTheLinkRunning) {
  sim_.SetIdentityFlags(IDF_BUSY);
  sim_.SetPollAckEvery(5, 33);
  sim_.SetReadListAck(32);
  ASSERT_TRUE(ConnectForWindows());
  EXPECT_NE(DrvLink().IdentityFlags.load() & IDF_BUSY, 0) << "stored as sent";
  {
    const Bytes image = sim_.ReadImage(0, kDriveImageSize);
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    EXPECT_EQ(Bytes(_AFE.DriveImage[0], _AFE.DriveImage[0] + kDriveImageSize), image);
  }
  WatchItem items[1];
  items[0].busKey = 0x0120;
  items[0].attr = 2u << 9;
  const unsigned polls = sim_.ReceivedCount(CMD_POLL);
  for (int k = 0; k < 3; ++k) {
    // An acknowledged list is forgotten with the next status: the pages
    // may send the next one.
    ASSERT_TRUE(WaitUntil([] { return !AfeReadListOutstanding(); })) << k;
    EXPECT_EQ(AfeReadList(items, 1, 1), 1);
  }
  ASSERT_TRUE(sim_.WaitForCommand(CMD_READ_LIST, 3, 10000));
  ASSERT_TRUE(WaitUntil([&] { return sim_.ReceivedCount(CMD_POLL) >= polls + 25; })) << "keeps polling";
  EXPECT_EQ(DrvLink().UsbFailCount.load(), 0);
  EXPECT_EQ(_AFE.Replies.Unexpected.load(), 0u);
  EXPECT_TRUE(UsbDeviceIsOpen());
  EXPECT_TRUE(LinkFlagTest(0, LF0_LINK_UP));
}

TEST_F(AfeSim, AProcedureAnsweredByATextConnectsAndReads) {
  ExpectTextProcedureReplyConnects(sim_, _AFE.Replies.Unexpected);
}

TEST_F(AfeSim, RepliesAreTakenByTheAfeTable) {
  ASSERT_TRUE(OpenForManualCycles());
  struct Case {
    const char* what;
    uint8_t request;
    Bytes payload;
    uint8_t reply;
    bool accepted;
  } cases[] = {
      {"poll answered by 33", CMD_POLL, {}, 33, true},
      {"poll answered by 34", CMD_POLL, {}, 34, true},
      {"poll answered by 2", CMD_POLL, {}, 2, true},
      {"read list answered by a result block code", CMD_READ_LIST, {0x01, 0x20, 0x01, 0x00}, CMD_REQ_BLOCK, true},
      {"dictionary entry answered by a read list code", CMD_READ_DICT_ENTRY, {0x00, 0x10, 0x00}, CMD_READ_LIST, true},
      {"procedure answered by 33", CMD_SET_PROC, {1, 0, 0}, 33, false},
      {"chunk answered by 33", CMD_READ_BLOCK, {0, 0, 4, 0}, 33, false},
      {"code beyond the table", CMD_POLL, {}, 35, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrvClearQueue();
    DrvLink().UsbFailCount.store(0);
    const uint32_t unexpected = _AFE.Replies.Unexpected.load();
    sim_.SetReplyHook([&](const SimVc2Message& req, std::vector<Bytes>& r) {
      if (req.command != c.request) return;
      Bytes payload;
      if (c.reply == CMD_REQ_BLOCK) payload.assign(45, 0);  // an unknown block code, then the status
      r = {Reply(c.reply, payload)};
    });
    LinkMessage* m = LinkMessageNew(static_cast<uint16_t>(2 + c.payload.size()));
    AfePutHeader(m->data, m->length, c.request);
    std::copy(c.payload.begin(), c.payload.end(), m->data + 2);
    AfeEnqueue(m, 0);
    AfeUsbExchange();
    sim_.SetReplyHook(nullptr);
    EXPECT_EQ(DrvLink().UsbFailCount.load(), c.accepted ? 0 : 1);
    EXPECT_EQ(DrvQueueCount(), c.accepted ? 0 : 1) << "a refused reply leaves its request queued";
    EXPECT_EQ(_AFE.Replies.Unexpected.load() - unexpected, c.accepted ? 0u : 1u);
  }
}

// Result block 1 as the AFE sends it: the record keeps its four bytes, and
// the second word (bytes 2..3, what the drive has stored) is the
// transfer's progress, whatever the first word holds.
TEST_F(AfeSim, ResultBlockOneGivesItsSecondWordAsTheTransferProgress) {
  ASSERT_TRUE(OpenForManualCycles());
  const struct Case {
    uint16_t first, second;
  } cases[] = {{0x0E30, 0x0001}, {0x0001, 0x0E30}, {0xFFFF, 0x0000}, {0x0000, 0xFFFF}, {0x1234, 0x1235}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << "/" << c.second);
    Bytes block(4);
    PutLe16(block.data(), c.first);
    PutLe16(block.data() + 2, c.second);
    sim_.SetResultBlock(1, block);
    LinkFlagClear(1, LF1_BLOCK1);
    _AFE.Transfer.Progress.store(0x5A5A);
    DrvClearQueue();
    AfeRequestBlock(1);
    AfeUsbExchange();
    EXPECT_EQ(_AFE.Transfer.Progress.load(), c.second);
    {
      std::lock_guard<std::mutex> lk(_AFE.ImageLock);
      EXPECT_EQ(Bytes(AfeLayer().ResultBlock1, AfeLayer().ResultBlock1 + 4), block);
    }
    EXPECT_TRUE(LinkFlagTest(1, LF1_BLOCK1));
  }
}

TEST_F(AfeLink, TheDeviceListNamesTheAfeFromItsImageName) {
  // Listed from its boot loader, the drive is renamed from its image once
  // it runs its firmware; the AFE image keeps the name at 212, not where
  // the VC2 image has it.
  TSimVc2Drive sim(SimLine::Afe);
  sim.SetBootLoader(true);
  sim.SetDriveName("AFE-212");
  sim.WriteImage(1280, Bytes{'V', 'C', '2', '-', 'P', 'L', 'A', 'C', 'E', 0, 0, 0});
  ASSERT_TRUE(sim.StartUsb());
  UsbListPrepare(&combo_);
  ASSERT_EQ(Items().size(), 1u);
  EXPECT_EQ(Items()[0], L"01-[QRV]CtrlBoot");
  sim.SetBootLoader(false);
  ASSERT_TRUE(ConnectAndRead());
  UsbSyncConnectedDevice(&combo_);
  EXPECT_EQ(Items()[0], L"01-[QRV]AFE-212");
  DevUsbDisconnect();
}

TEST_F(AfeSim, TheConnectClearsOnlyTheAfeRemoteControlWord) {
  _VC2.RemoteControlWord = 0x1234;
  AfeLayer().RemoteControlWord.store(0x0055);
  ASSERT_TRUE(ConnectAndRead());
  EXPECT_EQ(AfeLayer().RemoteControlWord.load(), 0);
  EXPECT_EQ(_VC2.RemoteControlWord, 0x1234);
  EXPECT_EQ(DevControlWord(), 0);
}
