// Rules of the frame checked without a drive: the round robin's timing and
// retry on the injectable clock, edit rights, alarm masks, the control-type
// panel, the close question and dropped files.
#include <mutex>

#include "FrameFixture.h"
#include "links/msg/MessageRequests.h"

namespace {

// The polled reads in the send queue: the length of each CMD_READ_LIST, and
// kBlock + the count of each CMD_READ_BLOCK (a variable whose key the drive
// does not know, read by its image offset).
constexpr uint16_t kBlock = 0x8000;
std::vector<uint16_t> QueuedReadLists() {
  std::vector<uint16_t> v;
  for (LinkMessage* m = LinkQueue().Head; m; m = m->next) {
    const uint8_t c = MsgType(m->data, Settings.DeviceType);
    if (c == CMD_READ_LIST) v.push_back(m->length);
    if (c == CMD_READ_BLOCK) v.push_back(static_cast<uint16_t>(kBlock | (m->data[4] | m->data[5] << 8)));
  }
  return v;
}

// The frame's link flags as a drive in normal communication sets them.
void PretendNormalCommunication() {
  LinkRecords& l = DrvLink();
  l.LinkMode.store(1);
  l.StatusFlags.store(0);
  LinkFlagSet(0, LF0_LINK_UP | LF0_FW_COMPATIBLE);
  LinkFlagSet(1, LF1_NORMAL_COM);
}

int g_stateCalls = 0;
uint16_t g_lastRights = 0xFFFF;
void CountState(uint16_t rights) {
  ++g_stateCalls;
  g_lastRights = rights;
}
const wchar_t* const kCountCaps[4] = {L"x", L"x", L"x", L"x"};
const PageNode kCountingPage{kCountCaps, nullptr, 0, 0, 0x0F, nullptr, nullptr, nullptr, nullptr, &CountState, nullptr};

void SetStatus(uint8_t flags, uint8_t byte3, uint8_t byte9, uint32_t alarms = 0) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  _VC2.Status.Flags = flags;
  _VC2.Status.Byte3 = byte3;
  _VC2.Status.Byte9 = byte9;
  _VC2.Status.AlarmWord = alarms;
}

}  // namespace

TEST_F(Vc2FrameTest, RoundRobinWaitsMoreThan25msAndRetriesARefusedReadNextTick) {
  Start(1, 2);
  Frame()->Timer_com->Enabled = false;
  Frame()->Timer_ctrl->Enabled = false;
  DrvClearQueue();
  FakeTickClock clock(50000);
  Vc2FrameState.LastReadTick = clock.Now();
  PretendNormalCommunication();
  // The ControlSource word (its key is ours: read by offset) and the
  // toolbar list (the variables the drive knows by their Modbus register).
  const uint16_t one = kBlock | 2;

  clock.Advance(25);
  Frame()->PollRoundRobin();
  EXPECT_TRUE(QueuedReadLists().empty());  // not more than 25 ms yet

  clock.Advance(1);
  Frame()->PollRoundRobin();
  EXPECT_EQ(QueuedReadLists(), (std::vector<uint16_t>{one}));
  EXPECT_EQ(Vc2FrameState.LastReadTick, clock.Now());

  // The list is outstanding: the toolbar read is refused, the tick stays.
  const uint32_t accepted = clock.Now();
  clock.Advance(26);
  Frame()->PollRoundRobin();
  EXPECT_EQ(QueuedReadLists().size(), 1u);
  EXPECT_EQ(Vc2FrameState.LastReadTick, accepted);

  // The reply came: the next tick reads again, with the other phase.
  DrvForgetReadList();
  clock.Advance(20);
  Frame()->PollRoundRobin();
  EXPECT_EQ(QueuedReadLists(), (std::vector<uint16_t>{one, one}));
  DrvForgetReadList();
  clock.Advance(26);
  Frame()->PollRoundRobin();
  // Of the 25 toolbar values the drive knows four by their Modbus register;
  // the image values among the others are read by offset, the live values
  // left out.
  const auto q = QueuedReadLists();
  ASSERT_GE(q.size(), 4u);
  EXPECT_EQ(q[0], one);
  EXPECT_EQ(q[1], one);
  EXPECT_EQ(q[2], 4 + 3 * 4);
  for (std::size_t i = 3; i < q.size(); ++i) EXPECT_TRUE(q[i] & kBlock) << q[i];
}

TEST_F(Vc2FrameTest, ProfibusReadsOnlyTheOneVariableList) {
  Start(1, 2);
  Frame()->Timer_com->Enabled = false;
  Frame()->Timer_ctrl->Enabled = false;
  DrvClearQueue();
  FakeTickClock clock(9000);
  _VxCm._DrvAfeCm.ControlSource[0] = 5;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    ImgPutU16(_VC2.DriveImage[0], 90, 5);
    ImgPutU16(_VC2.DriveImage[4], 90, 5);
  }
  PretendNormalCommunication();
  for (int i = 0; i < 4; ++i) {
    clock.Advance(26);
    DrvForgetReadList();
    Frame()->PollRoundRobin();
    EXPECT_EQ(Vc2FrameState.LastReadTick, clock.Now()) << i;  // the empty phase counts as a read
  }
  EXPECT_EQ(QueuedReadLists(), (std::vector<uint16_t>{kBlock | 2, kBlock | 2}));
}

TEST_F(Vc2FrameTest, EditRightsFollowLinkPowerAndRemoteState) {
  Start(1, 2);
  Frame()->Timer_com->Enabled = false;
  Frame()->Timer_ctrl->Enabled = false;
  // The counting node stands in for the shown page, which goes back in its
  // place afterwards (the frame's shut-down destroys it).
  const PageNode* shown = _VC2.CurrentPageNode[0];
  _VC2.CurrentPageNode[0] = &kCountingPage;
  PretendNormalCommunication();
  struct Case {
    uint8_t flags, byte9;
    uint16_t word;
  } cases[] = {
      {0x00, 0x02, 0x1},  // linked, unpowered, not under the tool's control
      {0x20, 0x02, 0x3},  // power stage on
      {0x60, 0x02, 0x7},  // operational
      {0x60, 0x00, 0xF},  // under the tool's remote control
  };
  for (const Case& c : cases) {
    SetStatus(c.flags, 0, c.byte9);
    Frame()->ComposeEditRights(2);
    EXPECT_EQ(_VxCm.EditRightsWord, c.word);
    EXPECT_EQ(g_lastRights, c.word);
  }
  // Nothing changed: the page is not asked again.
  const int calls = g_stateCalls;
  Frame()->ComposeEditRights(2);
  EXPECT_EQ(g_stateCalls, calls);
  Frame()->ComposeEditRights(1);
  EXPECT_EQ(g_stateCalls, calls + 1);
  Frame()->ComposeEditRights(0);
  EXPECT_EQ(_VxCm.EditRightsWord, 0);
  EXPECT_EQ(g_lastRights, 0);
  _VC2.CurrentPageNode[0] = shown;
}

TEST_F(Vc2FrameTest, EditRightsHelpersTable) {
  struct Case {
    uint16_t view;
    uint8_t rights;
    uint8_t a2, b2, a3, b3, c3;
  } cases[] = {
      {1, 0x0, 1, 1, 1, 1, 1},  // offline editing enables everything
      {0, 0x1, 1, 1, 1, 1, 1},  // linked, unpowered
      {0, 0x3, 0, 1, 0, 1, 1},  // powered, not operational
      {0, 0x7, 0, 1, 0, 0, 1},  // powered and operational
      {0, 0x0, 0, 0, 0, 0, 0},  // not linked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.rights) + 100 * c.view);
    _VxCm.CurrentViewIndex = c.view;
    uint8_t a, b, a3, b3, c3;
    TColor ca, cb, cc3, cb3, ca3;
    EditRightsToStates2(c.rights, a, b, ca, cb);
    EditRightsToStates3(c.rights, a3, b3, c3, ca3, cb3, cc3);
    EXPECT_EQ(a, c.a2);
    EXPECT_EQ(b, c.b2);
    EXPECT_EQ(a3, c.a3);
    EXPECT_EQ(b3, c.b3);
    EXPECT_EQ(c3, c.c3);
    EXPECT_EQ(ca, a ? clWindowText : TColor(0x808080));
    EXPECT_EQ(cb3, b3 ? clWindowText : TColor(0x808080));
  }
  _VxCm.CurrentViewIndex = 0;
}

TEST_F(Vc2FrameTest, FirstActiveAlarmTellsAlarmsFromWarningsByTheAlarmModeWord) {
  Start(1, 2);
  struct Case {
    uint16_t mode;  // image u16 1362
    uint32_t alarms;
    uint8_t first;
  } cases[] = {
      {0x0000, 0, 0},
      {0x0000, 1u << 0, 0x80},
      {0x0000, 1u << 7, 0x87},
      {0x1000, 1u << 7, 0x07},          // bit 12: error 7 is a warning
      {0x0000, 1u << 16, 0x10},         // error 16 a warning ...
      {0x0400, 1u << 16, 0x90},         // ... unless bit 10
      {0x0000, (1u << 14) | (1u << 3), 0x83},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alarms);
    {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      ImgPutU16(_VC2.DriveImage[0], 1362, c.mode);
      _VC2.Status.AlarmWord = c.alarms;
    }
    EXPECT_EQ(Vc2FirstActiveAlarm(), c.first);
  }
}

TEST_F(Vc2FrameTest, ControlTypePanelNamesTheModeOfEachControlSource) {
  Start(1, 2);
  Frame()->Timer_com->Enabled = false;
  struct Case {
    uint16_t cs;
    int8_t mode;
    const wchar_t* bus;
    const wchar_t* text;
  } cases[] = {
      {0, 3, L"Input/OutPut", L"[3]Posizionatore"},
      {1, 9, L"MODBUS", L""},
      {2, 6, L"CanOpen", L"[6]Homing"},
      {3, -1, L"EtherCat", L"[-1]GearBox"},
      {4, -6, L"Profinet", L"[-6]Asse Elettrico"},
      {5, -2, L"Profibus", L"[-2]Coppia dig."},
      // Profibus modes outside the six of the list show its first item.
      {5, -5, L"Profibus", L"[ 1]Velocità dig."},
      {5, 7, L"Profibus", L"[ 1]Velocità dig."},
      {5, -4, L"Profibus", L"[-4]ServoServoPressa"},
      {6, 8, L"Ethernet-IP", L"[8]Zettatura"},
  };
  LinkFlagSet(0, LF0_LINK_UP);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cs);
    _VxCm._DrvAfeCm.ControlSource[0] = c.cs;
    SetStatus(0, static_cast<uint8_t>(c.mode), 0);
    Frame()->ShowControlType();
    EXPECT_EQ(Frame()->Panel_bus_control_type->Caption(), c.bus);
    EXPECT_EQ(Frame()->Panel_crtl_type_dat->Caption(), c.text);
  }
  LinkFlagClear(0, LF0_LINK_UP);
  _VxCm._DrvAfeCm.ControlSource[0] = 0;
  Frame()->Panel_crtl_type_dat->Caption = L"";
  Frame()->ShowControlType();
  EXPECT_EQ(Frame()->Panel_crtl_type_dat->Caption(), L"----");
}

TEST_F(Vc2FrameTest, CloseAsksOnceOnlyWhenLinkedWithUnsavedDataAndNoAutoSave) {
  Start(1, 2);
  Frame()->Timer_com->Enabled = false;
  UiTest::MessageBoxRecorder boxes;
  Settings.DriveOptions = static_cast<uint8_t>(Settings.DriveOptions & ~OPT_AUTOSAVE);
  Vc2SetUnsavedData(true);
  EXPECT_EQ(Frame()->AskStoreModifiedData(), 2);  // not linked: no question
  EXPECT_EQ(boxes.Count(), 0);
  LinkFlagSet(0, LF0_LINK_UP);
  int saved = 0;
  static int* savedPtr;
  savedPtr = &saved;
  static bool storeOk;
  storeOk = true;
  g_Vc2FrameServices.SaveAllData = [] {
    ++*savedPtr;
    return storeOk;
  };
  boxes.Answers = {IDCANCEL, IDNO, IDYES};
  EXPECT_EQ(Frame()->AskStoreModifiedData(), 0);
  EXPECT_EQ(Frame()->AskStoreModifiedData(), 2);
  EXPECT_EQ(Frame()->AskStoreModifiedData(), 2);
  EXPECT_EQ(saved, 1);
  ASSERT_EQ(boxes.Count(), 3);
  // A store the drive did not confirm keeps the frame open.
  storeOk = false;
  boxes.Answers = {IDYES};
  EXPECT_EQ(Frame()->AskStoreModifiedData(), 0);
  EXPECT_EQ(saved, 2);
  // Without a store behind "Yes" the frame says so and stays open.
  g_Vc2FrameServices.SaveAllData = nullptr;
  boxes.Answers = {IDYES};
  EXPECT_EQ(Frame()->AskStoreModifiedData(), 0);
  EXPECT_EQ(boxes.Last().Text, L"Funzione non ancora disponibile");
  boxes.Calls.resize(3);
  EXPECT_EQ(boxes.Calls[0].Text, L"Salvare i dati?");
  EXPECT_EQ(boxes.Calls[0].Caption, L"Attenzione");
  Settings.DriveOptions = static_cast<uint8_t>(Settings.DriveOptions | OPT_AUTOSAVE);
  EXPECT_EQ(Frame()->AskStoreModifiedData(), 2);
  EXPECT_EQ(boxes.Count(), 3);
  LinkFlagClear(0, LF0_LINK_UP);
}

TEST_F(Vc2FrameTest, OnlyTheFirstKnownDroppedFileIsOpened) {
  static std::vector<std::wstring> opened;
  opened.clear();
  g_Vc2FrameServices.Files.OpenDriveFile = [](const UnicodeString& p) { opened.push_back(L"ivt:" + p); };
  g_Vc2FrameServices.OpenScopeFile = [](const UnicodeString& p) { opened.push_back(L"dmg:" + p); };
  g_Vc2FrameServices.Files.OpenMotorFile = [](const UnicodeString& p) { opened.push_back(L"mot:" + p); };
  Start(1, 2);
  UiTest::DropFiles(Frame(), {L"/tmp/notes.txt", L"/tmp/Drive.IVT", L"/tmp/trace.dmg"});
  UiTest::DropFiles(Frame(), {L"/tmp/trace.dmg", L"/tmp/drive.ivt"});
  UiTest::DropFiles(Frame(), {L"/tmp/noext", L"/tmp/m.mot"});
  UiTest::DropFiles(Frame(), {L"/tmp/a.bin"});
  EXPECT_EQ(opened, (std::vector<std::wstring>{L"ivt:/tmp/Drive.IVT", L"dmg:/tmp/trace.dmg", L"mot:/tmp/m.mot"}));
  EXPECT_EQ(_OscxVar.OscViewerFileName, L"/tmp/trace.dmg");
}

// Until the terminal window exists its button says so and shows the line's
// refused-reply counters; with the window it just opens it.
TEST_F(Vc2FrameTest, TerminalWithoutItsWindowShowsTheRefusedReplyCounters) {
  Start(1, 2);
  Frame()->Timer_com->Enabled = false;
  Settings.UiLanguage = 1;
  _VC2.Replies.Short.store(5);
  g_Vc2FrameServices.Tools.ShowTerminal = nullptr;  // a terminal not built
  UiTest::MessageBoxRecorder boxes;
  Frame()->MenuTerminal();
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"Terminal not available yet\nRefused replies: short 5, unexpected 0, dropped 0");
  static int shown;
  shown = 0;
  g_Vc2FrameServices.Tools.ShowTerminal = [] { ++shown; };
  Frame()->MenuTerminal();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(boxes.Count(), 1);
}
