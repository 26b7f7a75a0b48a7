// A drive maker's tables in the home folder (dict/*.dict): their rows
// replace ours and their keys go on the wire; one malformed row is refused
// in one message box and our tables stay in use.
#include <filesystem>
#include <fstream>

#include "DictTestSupport.h"
#include "core/DevCaption.h"
#include "core/DevUserDict.h"
#include "core/DevWatch.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "core/Vc2LiveValues.h"
#include "platform/sys/Str.h"

namespace fs = std::filesystem;

namespace {

// One message box as the hook saw it; the tests compare both strings, so the wording of a refusal
// is pinned along with its caption.
struct Box {
  std::wstring text, caption;
};
// Kept outside the fixture because the hook is a plain function and cannot capture a test object.
// It outlives each test, so SetUp empties it.
std::vector<Box> g_boxes;
int RecordBox(const UnicodeString& text, const UnicodeString& caption, unsigned) {
  g_boxes.push_back({text, caption});
  return 1;
}

// Starts with a tab so that it can be appended straight to a row's last field, and has no newline
// at its end: the caller closes the row.
const std::string kNames = "\tit=Corrente nominale\ten=Nominal current\tfr=Courant nominal\tzh=\xE9\xA2\x9D\xE5\xAE\x9A\xE7\x94\xB5\xE6\xB5\x81";

// Runs each test against a fresh home folder, with message boxes recorded instead of shown. The
// hook and the tables in use are shared by the whole process, so TearDown has to put both back.
class DictUserTables : public DictTest {
 protected:
  fs::path home;
  MessageBoxFn savedHook_ = nullptr;

  void SetUp() override {
    DictTest::SetUp();
    const char* h = std::getenv("FVS_HOME");
    home = fs::path(h ? h : "/tmp") / "userdict";
    // Files left by an interrupted run would otherwise be loaded together with the test's own.
    fs::remove_all(home);
    fs::create_directories(home / "dict");
    g_boxes.clear();
    savedHook_ = g_MessageBoxHook;
    g_MessageBoxHook = &RecordBox;
  }
  void TearDown() override {
    g_MessageBoxHook = savedHook_;
    // Without this the rows of one test would stay in use in the next, and the checks that our own
    // table is in use would fail there.
    DevResetUserTables();
    DictTest::TearDown();
    fs::remove_all(home);
  }
  // The stream is a temporary: it is flushed and closed at the end of the statement, so Load can
  // read the file at once.
  void Write(const std::string& name, const std::string& text) { std::ofstream(home / "dict" / name) << text; }
  // Selects the dictionary again after loading, so that DictActive() works with the tables now in
  // use. This zeroes the live block but leaves the images alone, so values stored before the call
  // survive.
  void Load() {
    DevLoadUserTables(Utf8ToWide(home.string()));
    SelectVc2();
  }
  // Hands the result back in built instead of asserting it, since the tests need both outcomes.
  // The field is always named through image 0.
  std::array<uint8_t, 8> Descriptor(uint32_t offset, uint16_t bus, bool& built) {
    VarWriteDescriptor d;
    built = DevBuildWriteDescriptor(At(0, offset), d, bus);
    std::array<uint8_t, 8> out;
    std::copy(std::begin(d.bytes), std::end(d.bytes), out.begin());
    return out;
  }
};

TEST_F(DictUserTables, AUserKeyReplacesOursAndGoesOnTheWire) {
  // Without the user's tables the nominal current has a register of ours:
  // no descriptor, a write by image offset.
  const uint16_t amps = 0x0203;
  // Two different bytes, so that their order shows in the descriptor: 03 in byte 4, then 02 in
  // byte 5.
  std::memcpy(At(0, 222), &amps, 2);
  bool built = true;
  Descriptor(222, 1, built);
  EXPECT_FALSE(built);
  Write("x.dict", "# the maker's register of the nominal current\n"
                  "at=222\tsize=2\ttype=UI16\tdec=2\tmin=0\tmax=65535\trw=1\tmb=0x1234\tunit=A" + kNames + "\n");
  Load();
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_NE(&Vc2MainTableInUse(), &Vc2VariableTable);
  const auto bytes = Descriptor(222, 1, built);
  ASSERT_TRUE(built);
  EXPECT_EQ(bytes[0], 0x34);
  EXPECT_EQ(bytes[1], 0x12);
  // The size sits above the three kind bits: 2 << 3 | 1 = 0x11.
  EXPECT_EQ(bytes[3], 0x11);  // column kind 1, size 2
  EXPECT_EQ(bytes[4], 0x03);
  EXPECT_EQ(bytes[5], 0x02);
  const VarDescriptor* d = MainRowAt(222);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->src[kColModbus], kKeyUser);
  EXPECT_EQ(d->key[kColCanOpen], 0u) << "the user's row replaces ours whole";
  // Polled by its key as well.
  WatchItem item;
  // No bus is passed here: the item resolves for activeBus, which the fixture leaves at 1, the
  // Modbus column.
  item.field = At(0, 222);
  DevResolveWatchItem(item);
  EXPECT_EQ(item.route, kWatchByKey);
  EXPECT_EQ(item.busKey, 0x1234);
  // The table did not grow: the row took our row's place.
  EXPECT_EQ(Vc2MainTableInUse().count, Vc2VariableTable.count);
}

// A register of our own numbering is no address of the drive: a caption
// shows the name alone (the address-only text "----"), until the user's
// table gives the register.
TEST_F(DictUserTables, CaptionsShowAKeyOfOursAsNoAddressUntilAUserTableGivesIt) {
  // The caption calls are given a view, not a bus, so the ControlSource word is set in both
  // images.
  SetBothViewsBus(1);
  struct Case {
    uint32_t offset;
    std::wstring full, shortText, named;
  };
  const Case ours[] = {
      {222, L"Nominal current [A]", L"", L"X"},
      {196, L"Application Offset [Counts]", L"", L"X"},  // a register pair of ours
  };
  for (const Case& c : ours) {
    EXPECT_EQ(DevGetBusAddressText(At(0, c.offset), 0), c.full) << c.offset;
    EXPECT_EQ(DevGetBusAddressText(At(1, c.offset), 1), c.full) << c.offset;
    EXPECT_EQ(DevGetBusAddressShortText(At(0, c.offset), 0), c.shortText) << c.offset;
    EXPECT_EQ(DevGetBusAddressTextNamed(At(0, c.offset), 0, L"X"), c.named) << c.offset;
    EXPECT_EQ(DevGetBusAddressTextOffset(At(0, c.offset), 0, 1), L"----") << c.offset;
    EXPECT_EQ(DevGetBusAddressTextIndexedAlt(At(0, c.offset), 0, 4).find(L"----"), std::wstring::npos) << c.offset;
  }
  // A given register beside them keeps its number.
  EXPECT_EQ(DevGetBusAddressText(At(0, 1292), 0), L"[0120h] Braking resistor [Ohm]");
  EXPECT_TRUE(warnings.empty());

  // 0x40DE is 0x4000 + 222, the very number our own numbering gives this place. The caption must
  // show it now, so the choice has to rest on the key's source and not on its value.
  Write("x.dict", "at=222\tsize=2\ttype=UI16\tdec=2\tmin=0\tmax=65535\trw=1\tmb=0x40DE\tunit=A" + kNames + "\n");
  Load();
  ASSERT_TRUE(g_boxes.empty());
  EXPECT_EQ(DevGetBusAddressText(At(0, 222), 0), L"[40DEh] Nominal current [A]");
  EXPECT_EQ(DevGetBusAddressShortText(At(0, 222), 0), L"[40DEh] ");
  // The user's file does not name this place, so its caption stays without an address.
  EXPECT_EQ(DevGetBusAddressText(At(0, 196), 0), L"Application Offset [Counts]");
}

TEST_F(DictUserTables, AMalformedRowIsRefusedAndOurTablesStay) {
  Write("a.dict", "at=222\tsize=2\ttype=UI16\tmin=0\tmax=9\tmb=0x1234" + kNames + "\n");
  // Comment and blank lines count: the bad row is the fourth line, hence ":4" in the message.
  Write("x.dict", "# header\n\n# size three\nat=224\tsize=3\ttype=UI16\tmin=0\tmax=9\tmb=0x1235" + kNames + "\n");
  Load();
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].text, L"dict/x.dict:4: size must be 1, 2 or 4");
  EXPECT_EQ(g_boxes[0].caption, std::wstring(LangText(TXT_ATTENZIONE)));
  EXPECT_EQ(&Vc2MainTableInUse(), &Vc2VariableTable);
  EXPECT_EQ(DictActive().table, &Vc2VariableTable);
  // a.dict is well formed and gives 222 a key; had its row been kept, a descriptor would be built
  // here.
  bool built = true;
  Descriptor(222, 1, built);
  EXPECT_FALSE(built) << "the good file is not half taken";
}

TEST_F(DictUserTables, NoFolderOrNoFilesChangesNothing) {
  // First an empty folder, then none at all; both must pass without a box.
  Load();
  fs::remove_all(home / "dict");
  Load();
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(&Vc2MainTableInUse(), &Vc2VariableTable);
}

TEST_F(DictUserTables, RowsGoToTheirLineAndTableByPlace) {
  std::string error;
  uint32_t rows = 0;
  // Takes names and texts directly, without disk or message box. The three rows share one text,
  // each later one opening with the newline that ends the row before.
  ASSERT_TRUE(DevApplyUserTables(
      {{"dict/a.dict",
        // VC2 extra range (the drive-limit block): Modbus key only.
        "at=58\tsize=2\ttype=UI16\tmin=0\tmax=1000\trw=1\tmb=0x0777" + kNames +
            // A place we have no row for: added.
            "\nat=7230\tsize=2\ttype=UI16\tmin=0\tmax=9\tco=0x2FFF:0" + kNames +
            // The AFE line.
            "\nline=afe\tat=live+464\tsize=2\ttype=UI16\tmin=0\tmax=65535\trw=1\tmb=0x0300" + kNames + "\n"}},
      error, rows))
      << error;
  EXPECT_EQ(rows, 3u);
  // Place 58 already has a row, which is replaced, so the count stays; 7230 has none and adds one
  // to the main table. The AFE row must not show in either count.
  EXPECT_EQ(Vc2ExtraTableInUse().count, Vc2ExtraTable.count);
  EXPECT_EQ(Vc2MainTableInUse().count, Vc2VariableTable.count + 1);
  // The tables were applied without Load, so the selection made in SetUp has to be renewed by
  // hand.
  SelectVc2();
  bool built = false;
  auto bytes = Descriptor(58, 2, built);  // extra table: column 0 whatever the bus
  ASSERT_TRUE(built);
  EXPECT_EQ(bytes[0], 0x77);
  EXPECT_EQ(bytes[1], 0x07);
  EXPECT_EQ(bytes[3] & 7, 0);
  // Bus 2, because this row gives a CANopen key only.
  bytes = Descriptor(7230, 2, built);
  ASSERT_TRUE(built);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0x2F);
  // Resizes the live block for the AFE line, so the field's address may only be taken after this
  // call.
  SelectAfe();
  VarWriteDescriptor d;
  ASSERT_TRUE(DevBuildWriteDescriptor(live.data() + 464, d, 1));
  EXPECT_EQ(d.key(), 0x300);
}

TEST_F(DictUserTables, RefusalsNameFileLineAndReason) {
  // Valid by itself. It is the whole of a.dict in every case, so each refusal in b.dict must also
  // discard a good row from another file.
  const std::string good = "at=7230\tsize=2\ttype=UI16\tmin=0\tmax=9\tco=0x2FFF:0" + kNames;
  // The error is a fragment to be found in the message, not always its full text.
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"at=58\tsize=2\ttype=UI16\tmin=0\tmax=9\tco=0x2000:0" + kNames, "dict/b.dict:1: an extra-table row has a key in column 0 (mb) only"},
      {"at=live+" + std::to_string(kVc2LiveBytes - 1) + "\tsize=2\ttype=UI16\tmin=0\tmax=9\tmb=5" + kNames,
       "dict/b.dict:1: live+" + std::to_string(kVc2LiveBytes - 1) + " lies outside"},
      {"at=const\tsize=1\ttype=UI8\tmin=3\tmax=3\tkind=array\tmb=5" + kNames, "names its CANopen object"},
      {"at=300\tsize=2\ttype=UI16\tmin=0\tmax=9" + kNames, "dict/b.dict:1: the row has no bus key"},
      {"line=vc3\t" + good, "field 'line' must be vc2 or afe"},
      {"at=8183\tsize=2\ttype=UI16\tmin=0\tmax=9\tmb=5" + kNames, "ends beyond the image"},
      {"at=300\tsize=2\ttype=UI16\tmin=0\tmax=9\tmb=5\tsrc=mine" + kNames, "key source must be"},
      {"\n\n" + good, "dict/b.dict:3: the place is already given by dict/a.dict:1"},
  };
  for (const Case& c : cases) {
    std::string error;
    uint32_t rows = 0;
    EXPECT_FALSE(DevApplyUserTables({{"dict/a.dict", good + "\n"}, {"dict/b.dict", c.text + "\n"}}, error, rows)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(&Vc2MainTableInUse(), &Vc2VariableTable);
  }
}

}  // namespace
