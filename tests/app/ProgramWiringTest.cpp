// The program's start-up wiring leaves no service entry empty: every entry
// of every service record is filled once InstallProgramServices has run,
// apart from the hooks a frame, page or window sets while it exists, named
// below with their reasons. The records are read as rows of pointer-sized
// slots, so an entry added later is checked without a change here.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "app/wiring/ProgramWiring.h"
#include "core/Globvar.h"
#include "platform/ui/UiTest.h"
#include "tests/support_wiring/ProgramServices.h"
#include "tests/support_wiring/ServiceRecords.h"

namespace {

// Converts to any pointer (function pointers included) and to nothing else:
// a record that takes as many of these as it has slots holds only pointers.
struct AnyPointer {
  template <class T>
    requires std::is_pointer_v<T>
  operator T() const;
};

template <class Record, class... Given>
constexpr std::size_t PointerFields() {
  if constexpr (requires { Record{Given{}..., AnyPointer{}}; })
    return PointerFields<Record, Given..., AnyPointer>();
  else
    return sizeof...(Given);
}

// A record may take its first entries from a shared base record (the
// frame-service records do): no virtual table, nothing but pointers.
template <class Record>
constexpr bool PlainPointerRecord() {
  return !std::is_polymorphic_v<Record> && std::is_trivially_copyable_v<Record> &&
         sizeof(Record) % sizeof(void*) == 0 && PointerFields<Record>() == sizeof(Record) / sizeof(void*);
}

// Offsets of the empty slots of a record.
template <class Record>
std::vector<std::size_t> EmptySlots(const Record& record) {
  static_assert(PlainPointerRecord<Record>(), "a service record holds plain function pointers only");
  std::vector<std::size_t> empty;
  for (std::size_t at = 0; at < sizeof(Record); at += sizeof(void*)) {
    void* slot = nullptr;
    std::memcpy(&slot, reinterpret_cast<const unsigned char*>(&record) + at, sizeof slot);
    if (!slot) empty.push_back(at);
  }
  return empty;
}

struct Exempt {
  const char* record;
  std::size_t offset;
  const char* entry;
  const char* reason;
};

// Where an entry stands in its record (offsetof does not take a record
// that has a base).
template <class Record, class Entry, class Owner>
std::size_t EntryOffset(Entry Owner::*entry) {
  static const Record probe{};
  return static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(&(probe.*entry)) -
                                  reinterpret_cast<const unsigned char*>(&probe));
}

#define EXEMPT(record, type, entry, reason) {record, EntryOffset<type>(&type::entry), #entry, reason}

// Entries a frame, page or window fills while it exists and clears when it
// goes, or that stay empty by design.
const Exempt kExempt[] = {
    EXEMPT("g_Vc2FrameServices", Vc2FrameServices, RepaintOtherStatusBars,
           "a chain the windows with a status bar join while they are open; empty while none is"),
    EXEMPT("g_AfeFrameServices", AfeFrameServices, RepaintOtherStatusBars,
           "a chain the windows with a status bar join while they are open; empty while none is"),
    EXEMPT("Vc1FlashFrame()", Vc1FlashFrameHost, portCombo,
           "the VC1 frame sets it while it exists; without it the firmware window has no frame combo to follow"),
    EXEMPT("g_Vc2PageRefresh", Vc2PageRefreshHooks, MotorePageLoad, "the motor page sets it while it exists"),
    EXEMPT("g_Vc2PageRefresh", Vc2PageRefreshHooks, MotorIdentEditors, "the motor page sets it while it exists"),
    EXEMPT("g_Vc2PageRefresh", Vc2PageRefreshHooks, MotFeedbackPageLoad,
           "the motor feedback page sets it while it exists"),
    EXEMPT("g_Vc2PageRefresh", Vc2PageRefreshHooks, PhasingEditor, "the motor feedback page sets it while it exists"),
    EXEMPT("g_Vc2PageRefresh", Vc2PageRefreshHooks, PidPosPageLoad,
           "the position regulator page sets it while it exists"),
    EXEMPT("g_Vc2PageRefresh", Vc2PageRefreshHooks, PidPosSensorValue,
           "the position regulator page sets it while it exists"),
    EXEMPT("g_AfePageRefresh", AfePageRefreshHooks, GridPhasePageLoad,
           "the grid phase regulator page sets it while it exists"),
    EXEMPT("g_Vc2PageFrame", Vc2PageFrameHooks, LayoutRemoteToolbars, "the VC2 frame sets it while it exists"),
    EXEMPT("g_Vc2PageFrame", Vc2PageFrameHooks, ShowModbusToolbar, "the VC2 frame sets it while it exists"),
    EXEMPT("g_Vc2PageFrame", Vc2PageFrameHooks, ShowCanOpenToolbar, "the VC2 frame sets it while it exists"),
    EXEMPT("g_Vc2PageFrame", Vc2PageFrameHooks, RefreshRemoteButtons, "the VC2 frame sets it while it exists"),
    EXEMPT("g_Vc2PageFrame", Vc2PageFrameHooks, SyncCanOpenButtons, "the VC2 frame sets it while it exists"),
    EXEMPT("g_Vc2PageFrame", Vc2PageFrameHooks, MonitorUnitsChanged, "the VC2 frame sets it while it exists"),
    EXEMPT("g_Vc2PageFrame", Vc2PageFrameHooks, DataButtonsFollowRights, "the VC2 frame sets it while it exists"),
    EXEMPT("g_Vc2PageFrame", Vc2PageFrameHooks, DeviceCombo, "the VC2 frame sets it while it exists"),
    EXEMPT("g_Vc2PageFrame", Vc2PageFrameHooks, Redraw, "the VC2 frame sets it while it exists"),
    EXEMPT("g_Vc1PageFrame", Vc1PageFrameHooks, MotorTypeChanged, "the VC1 frame sets it while it exists"),
    EXEMPT("g_Vc1PageFrame", Vc1PageFrameHooks, OutputFunctionsChanged, "the VC1 frame sets it while it exists"),
    EXEMPT("g_Vc1PageFrame", Vc1PageFrameHooks, BusControlTypeChanged, "the VC1 frame sets it while it exists"),
    {"g_Vc2PowerSequences", 0, "BySource[0]", "under I/O control the drive's power comes from its terminals"},
    {"g_AfePowerSequences", 0, "BySource[0]", "under I/O control the drive's power comes from its terminals"},
    EXEMPT("DevHooks()", DevLineHooks, vc2FirstAlarm, "the VC2 frame sets it while it exists"),
    EXEMPT("DevHooks()", DevLineHooks, afeFirstAlarm,
           "the AFE rule is the facade's own (AfeFirstAlarmCode of the alarm word)"),
    EXEMPT("DevHooks()", DevLineHooks, netLinkStart, "the VC2 frame fills it: the Ethernet link is its own"),
    EXEMPT("DevHooks()", DevLineHooks, netLinkStop, "the VC2 frame fills it: the Ethernet link is its own"),
    EXEMPT("UsbCycleHost()", UsbCycleHooks, pause, "a test's pause; the link waits on its stop event without one"),
    EXEMPT("UsbCycleHost()", UsbCycleHooks, afeFlashCycle,
           "a replacement of the AFE boot-loader cycle; the link's own runs without one"),
};

class ProgramWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    UiTest::EnsureApplication();
    GlobvarInit();
  }
  void TearDown() override { GlobvarDone(); }
};

TEST_F(ProgramWiring, EveryEntryOfEveryServiceRecordIsFilled) {
  testwiring::ProgramServices wiring;
  std::map<std::string, std::set<std::size_t>> exempt;
  for (const Exempt& e : kExempt) exempt[e.record].insert(e.offset);
  std::size_t records = 0;
  std::set<std::pair<std::string, std::size_t>> emptyExempt;
  testwiring::ForEachPointerRecord([&](const char* name, const auto& record) {
    ++records;
    const std::size_t slots = sizeof record / sizeof(void*);
    for (std::size_t at : EmptySlots(record)) {
      if (exempt[name].count(at)) {
        emptyExempt.insert({name, at});
        continue;
      }
      ADD_FAILURE() << name << ": the entry at offset " << at << " (entry " << at / sizeof(void*) + 1 << " of "
                    << slots << ") is empty";
    }
  });
  // An exemption the wiring makes needless goes, so the list hides nothing.
  for (const Exempt& e : kExempt)
    EXPECT_TRUE(emptyExempt.count({e.record, e.offset})) << e.record << "." << e.entry << " is filled: not exempt";
  EXPECT_EQ(records, 23u);
  testwiring::ForEachServicePointer([](const char* name, const auto& pointer) {
    EXPECT_NE(pointer, nullptr) << name << " is empty";
  });
  for (unsigned l = 0; l < LINE_COUNT; ++l)
    EXPECT_NE(RegisteredMainFrame(static_cast<MainFrameLine>(l)), nullptr) << "no main frame for line " << l;
  // The records of std::function entries, by name.
  Vc1LinkHooks& v = Vc1Hooks();
  const std::pair<const char*, bool> vc1Link[] = {
      {"BuildVarDescriptor", static_cast<bool>(v.BuildVarDescriptor)},
      {"WriteRoute", static_cast<bool>(v.WriteRoute)},
      {"PrepareImage", static_cast<bool>(v.PrepareImage)},
      {"UnpackSamples", static_cast<bool>(v.UnpackSamples)},
      {"ChannelSignalCode", static_cast<bool>(v.ChannelSignalCode)},
      {"ScopeStartScales", static_cast<bool>(v.ScopeStartScales)},
      {"FlashTxStep", static_cast<bool>(v.FlashTxStep)},
      {"CheckTxCycle", static_cast<bool>(v.CheckTxCycle)},
      {"BootRxStep", static_cast<bool>(v.BootRxStep)},
      {"ContainerReply", static_cast<bool>(v.ContainerReply)},
      // PortListChanged: the VC1 frame sets it while it exists (its port combo).
  };
  for (const auto& [entry, filled] : vc1Link) EXPECT_TRUE(filled) << "Vc1Hooks()." << entry << " is empty";
  const Vc1DictHooks& d = DevVc1Hooks();
  EXPECT_TRUE(d.busAddressText && d.busAddressShortText && d.busAddressTextNamed && d.editStyle)
      << "an entry of DevVc1Hooks() is empty";
}

// Each line installs its record in every shared room's table for each of
// its device types, and each record's entries are filled save those its
// line lacks by design, named below. The VC1 line has its own firmware
// window (flash/forms/VC1FlashSH7047.h): the VC2/AFE window's tables hold
// no VC1 record.
TEST_F(ProgramWiring, EachLineInstallsItsRecordInEverySharedRoom) {
  testwiring::ProgramServices wiring;
  const char* const kType[kDeviceTypeCount] = {"VC1", "VC2 USB", "VC2 Ethernet", "AFE"};
  std::size_t tables = 0;
  testwiring::ForEachLineRecordTable([&](const char* name, const auto& table) {
    ++tables;
    const bool firmwareWindow = std::string(name).rfind("DevFlash", 0) == 0;
    for (uint8_t t = 0; t < kDeviceTypeCount; ++t) {
      if (firmwareWindow && t == kDeviceVc1)
        EXPECT_EQ(table.Of(t), nullptr) << name << ": the VC1 line downloads through its own window";
      else
        EXPECT_NE(table.Of(t), nullptr) << name << ": no record for " << kType[t];
    }
  });
  EXPECT_EQ(tables, 4u);
  for (uint8_t t = 0; t < kDeviceTypeCount; ++t) {
    SCOPED_TRACE(kType[t]);
    if (const OscLine* l = OscLines().Of(t)) {
      EXPECT_EQ(l->LineCode, t);
      EXPECT_TRUE(l->Start && l->Stop && l->Identity && l->ScfIdentity && l->ScaleImageLock && l->ScaleImage);
      // The AFE line has no tuning window, positioning test or terminal.
      EXPECT_EQ(l->Tuning != nullptr, t != kDeviceAfe);
      EXPECT_EQ(l->Positioning != nullptr, t != kDeviceAfe);
      EXPECT_EQ(l->Terminal != nullptr, t != kDeviceAfe);
      if (l->Tuning) {
        EXPECT_TRUE(EmptySlots(*l->Tuning).empty()) << "an entry of the line's tuning record is empty";
      }
      for (const uint8_t n : l->ModelCatalogues) EXPECT_TRUE(n >= 1 && n <= 4) << "catalogue " << int(n);
    }
    if (const FactorLine* l = FactorLines().Of(t)) {
      EXPECT_TRUE(l->Identity && l->Image && l->PitchOffset);
    }
    if (const DevFlashLine* l = DevFlashLines().Of(t)) {
      EXPECT_TRUE(l->Choice && l->StampCodes && l->StampCount && l->IdentityLock);
      // Over Ethernet the VC2 line downloads nothing; only over USB does it
      // show and list the drive's sizes.
      EXPECT_EQ(l->UsbDownload, t != kDeviceVc2Ethernet);
      EXPECT_EQ(l->SizeRow != nullptr, t == kDeviceVc2Usb);
    }
    if (const DevFlashFrameHost* h = DevFlashLineFrames().Of(t)) {
      std::set<std::size_t> lacks;
      if (t == kDeviceVc2Ethernet) lacks.insert(offsetof(DevFlashFrameHost, connectUsb));  // USB downloads only
      if (t == kDeviceAfe) lacks.insert(offsetof(DevFlashFrameHost, sizeTableOfModel));    // lists no sizes
      const std::vector<std::size_t> empty = EmptySlots(*h);
      EXPECT_EQ(std::set<std::size_t>(empty.begin(), empty.end()), lacks)
          << "DevFlashLineFrames(): the empty entries are not those the line lacks";
    }
  }
}

// The exemptions name entries that exist, each once.
TEST_F(ProgramWiring, EachExemptEntryIsNamedOnce) {
  std::set<std::pair<std::string, std::size_t>> seen;
  for (const Exempt& e : kExempt) {
    EXPECT_TRUE(seen.insert({e.record, e.offset}).second) << e.record << "." << e.entry << " twice";
    EXPECT_NE(std::string(e.reason), "") << e.entry;
  }
}

// A fixture's replacement goes with the test: the records come back as
// they were before the wiring ran.
TEST_F(ProgramWiring, TheTestsWiringPutsTheRecordsBackAfterwards) {
  {
    testwiring::ProgramServices wiring;
    ASSERT_NE(g_Vc1FrameServices.ShowScopeFile, nullptr);
    g_Vc1FrameServices.ShowScopeFile = [] {};
    RegisterMainFrame(LINE_VC2, nullptr);
  }
  EXPECT_EQ(g_Vc1FrameServices.ShowScopeFile, nullptr);
  EXPECT_EQ(g_Vc2FrameServices.OpenScopeFile, nullptr);
  EXPECT_EQ(g_MessageBoxHook, nullptr);
  EXPECT_EQ(Vc1Hooks().PrepareImage, nullptr);
}

}  // namespace
