// The VC1 dictionaries as the program installs them (Vc1InstallDictionaries):
// choice of dictionary, lookup by place, write descriptors, address texts,
// edit style. The rows are the generated tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/DevCaption.h"
#include "core/DevUserDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/VarDescriptor.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1Image.h"

namespace {

// Holds the text of each box in the order shown, so a test can compare the whole sequence. SetUp
// empties it, so nothing carries over from the test before.
std::vector<std::wstring> g_boxes;
// Installed in g_MessageBoxHook for the length of a test. It keeps the first argument only and
// drops the second string and the flags; the return value is always 1.
int RecordBox(const UnicodeString& text, const UnicodeString&, unsigned) {
  g_boxes.push_back(text);
  return 1;
}

// Fixture for the dictionary tests. The control type lies inside the drive image itself, so most
// tests first write it with SetType and then ask the model about addresses within _VC1.
class Vc1Dict : public ::testing::Test {
 protected:
  // The globals and Settings are put into a known state before the dictionaries are installed.
  // Language 1 matters to the text tests, which expect the English names; entry 0 of a name is the
  // Italian one, as "Tipo" shows below.
  void SetUp() override {
    GlobvarInit();
    std::memset(&Settings, 0, sizeof Settings);
    Settings.UiLanguage = 1;
    g_boxes.clear();
    g_MessageBoxHook = &RecordBox;
    Vc1InstallDictionaries();
  }
  // User tables outlive a single call, so they are dropped here; otherwise the rows one test
  // applied would still be in use in the next.
  void TearDown() override {
    DevResetUserTables();
    g_MessageBoxHook = nullptr;
    GlobvarDone();
  }
  // Writes the control type into one view's image, view 0 unless told otherwise. Functions that
  // take no type as an argument read it from there, so the call has to come before them.
  static void SetType(uint16_t controlType, int view = 0) {
    Vc1PutImageU16(_VC1.DriveImage[view], vc1off::ControlType, controlType);
  }
  // Gives the address of a byte in a view. The offset is not checked, which lets the tests ask for
  // places that have no row, such as 300.
  static uint8_t* Image(int view, uint32_t offset) { return _VC1.DriveImage[view] + offset; }
  // Returns the eight descriptor bytes, or an empty vector when none can be built. A failure
  // therefore never equals an eight-byte expectation.
  static std::vector<uint8_t> Desc(const void* address) {
    VarWriteDescriptor d;
    if (!Vc1BuildVarDescriptor(address, d)) return {};
    return std::vector<uint8_t>(d.bytes, d.bytes + 8);
  }
};

// ---------------------------------------------------------------- tables
TEST_F(Vc1Dict, TablesAscendByPlaceAndHoldTheTellingRows) {
  // The comparison is strict, so besides the order it rules out two rows at the same place in one
  // table.
  for (const Vc1DictTable* t : {&Vc1GenericDictionary, &Vc1ModbusDictionary, &Vc1CanOpenDictionary}) {
    for (uint32_t i = 1; i < t->count; ++i)
      EXPECT_LT(t->rows[i - 1].place, t->rows[i].place) << t->name << " row " << i;
  }
  SetType(1);
  const Vc1VarDescriptor* speed = Vc1FindParam(Image(0, Vc1Fields::kNominalSpeed.offset), 1);
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->index, 0x0152);
  EXPECT_EQ(speed->AccessClass(), 2);
  EXPECT_EQ(speed->max, 20000u);
  EXPECT_EQ(std::wstring(speed->unit2), L"mm/s");
  // The second argument chooses the dictionary here: type 2 finds the CANopen row although the
  // image still holds control type 1.
  const Vc1VarDescriptor* mode = Vc1FindParam(&_VC1.Bus.ModesOfOperationDisplay, 2);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->index, 0x6061);
  EXPECT_TRUE(mode->Signed());
  // The cast reads the limit as a signed number; -100 is the 32-bit pattern 0xFFFFFF9C.
  EXPECT_EQ(static_cast<int32_t>(mode->min), -100);
  EXPECT_EQ(mode->Size(), 1);
  // The layout's named offsets are the rows' offsets.
  EXPECT_EQ(vc1off::ControlType, 110);
  EXPECT_EQ(vc1off::SerialAddress, 94);
  EXPECT_EQ(Vc1Names(Vc1Fields::kControlType).Text[0], std::wstring(L"Tipo"));
}

// ---------------------------------------------------------------- choice
TEST_F(Vc1Dict, FixedRangesResolveGenericUnderEveryControlType) {
  // Types 0, 1 and 2 are known and 7 is not. The fixed ranges must give the generic table for 7
  // too, since the control type itself is a field at offset 110, inside them.
  for (uint16_t type : {0, 1, 2, 7}) {
    for (uint32_t off = 0; off < 130; ++off) {
      // Generic places are 0 to 53 and 64 to 119. The loop runs to 129, so it also crosses the gap
      // from 54 to 63 and the first places after 119, where the generic table must not be the
      // answer.
      const bool fixed = off < 54 || (off >= 64 && off < 120);
      const Vc1Lookup l = Vc1FindPlace(type, off);
      EXPECT_EQ(l.table == &Vc1GenericDictionary, fixed) << "type " << type << " offset " << off;
    }
  }
  // Outside the ranges the control type chooses; an unknown one none.
  EXPECT_EQ(Vc1FindPlace(0, 134).table, &Vc1ModbusDictionary);
  EXPECT_EQ(Vc1FindPlace(1, 134).table, &Vc1ModbusDictionary);
  EXPECT_EQ(Vc1FindPlace(2, 134).table, &Vc1CanOpenDictionary);
  EXPECT_EQ(Vc1FindPlace(3, 134).table, nullptr);
}

TEST_F(Vc1Dict, AViewOneFieldResolvesLikeItsViewZeroTwinAndRegionsDoNotAlias) {
  // The first four offsets lie in the fixed generic ranges, while 134 and 194 come from the Modbus
  // table that type 1 chooses. Both kinds must lead to one row from either view.
  for (uint32_t off : {4u, 28u, 94u, 110u, 134u, 194u}) {
    const Vc1Lookup live = Vc1FindVarDescriptor(1, Image(0, off));
    const Vc1Lookup offline = Vc1FindVarDescriptor(1, Image(1, off));
    // Without this check two failed lookups would compare equal below and the test would pass on
    // nothing.
    ASSERT_NE(live.Row(), nullptr) << off;
    EXPECT_EQ(live.Row(), offline.Row()) << off;
  }
  // Byte 264 of the image is no control word, whatever lies at 264 of the
  // drive objects (it is the image's own field there, if any); an address
  // outside both regions finds nothing.
  const uint32_t bus = Vc1Fields::kModbusControlWord.offset;
  const Vc1VarDescriptor* controlWord = Vc1FindVarDescriptor(1, &_VC1.Bus.Vc1ModbusControlWord).Row();
  ASSERT_NE(controlWord, nullptr);
  const Vc1VarDescriptor* imageRow = Vc1FindVarDescriptor(1, Image(0, bus)).Row();
  EXPECT_NE(imageRow, controlWord);
  // If the image has a row at this offset, it has to carry the plain image place. The bus row
  // carries the same number raised by kVc1PlaceBus.
  if (imageRow) { EXPECT_EQ(imageRow->place, bus); }
  EXPECT_EQ(Vc1FindVarDescriptor(1, Image(2, 134)).Row(), nullptr);
  // Adding kVc1PlaceBus keeps the bus region apart from the image, so one table can hold rows of
  // both regions at equal offsets.
  EXPECT_EQ(Vc1PlaceOfAddress(&_VC1.Bus.Vc1ModbusControlWord), kVc1PlaceBus + bus);
}

TEST_F(Vc1Dict, AMissingFieldShowsItsMessageAndFails) {
  // Type 3 has no dictionary and offset 134 lies outside the fixed ranges, so each of the lookups
  // below must fail.
  SetType(3);
  // The 9 is a marker: it has to survive the failed call, which shows that the output is left
  // alone.
  uint8_t dictionary = 9;
  uint16_t flags = 0;
  EXPECT_EQ(Vc1FindParamOfView(Image(0, 134), 0), nullptr);
  EXPECT_FALSE(VC1get_bus_ob_flg(Image(0, 134), dictionary, flags));
  VarWriteDescriptor d;
  EXPECT_FALSE(Vc1BuildVarDescriptor(Image(0, 134), d));
  // Each of the three failing calls adds exactly one message, and the order of the list tells
  // which call showed which: the lookup by view, the flag query, then the descriptor.
  EXPECT_EQ(g_boxes, (std::vector<std::wstring>{L"2 INDEX NOT EXIST!", L"VC1get_bus_ob_flg: INDEX PAR Not EXIST!",
                                                L"1 INDEX NOT EXIST!"}));
  EXPECT_EQ(dictionary, 9);
}

TEST_F(Vc1Dict, ResolveWatchListGoesOnPastAMissingItem) {
  SetType(1);
  WatchItem items[3];
  items[0].field = Image(0, 28);
  items[1].field = Image(0, 300);  // no row
  // A marker that must still be there afterwards: an item without a row keeps its old key and
  // costs one message, and the item behind it is resolved all the same.
  items[1].busKey = 0x7777;
  items[2].field = &_VC1.Bus.MeasuredPosition;
  Vc1ResolveWatchList(items, 3);
  EXPECT_EQ(g_boxes, std::vector<std::wstring>{L"2 INDEX NOT EXIST!"});
  EXPECT_EQ(items[0].busKey, 0x0020);
  EXPECT_EQ(items[0].attr, 0x0046u);  // size 2, kind UI16; flags 0
  EXPECT_EQ(items[1].busKey, 0x7777);
  EXPECT_EQ(items[2].busKey, 0x0305);
  // The low digits differ from item 0 because this field is a signed value spread over two
  // registers; its key is that of the first register, 0x0305.
  EXPECT_EQ(items[2].attr, 0x1144u);  // pair role 1, signed
  EXPECT_EQ(items[2].route, kWatchByKey);
}

// ---------------------------------------------------------------- descriptors
TEST_F(Vc1Dict, WriteDescriptorsOfTheThreeDictionaries) {
  Vc1PutImageU16(_VC1.DriveImage[0], 28, 0x04D2);
  _VC1.Bus.MeasuredPosition = 0x12345678;
  _VC1.Bus.Identity.ProductCode = 0xAABBCCDD;
  Vc1PutImageU16(_VC1.DriveImage[0], 134, 3000);
  struct Case {
    uint16_t type;
    const void* field;
    // Bytes 0 and 1 hold the index, low byte first, byte 2 the sub-index and bytes 4 to 7 the
    // value, low byte first. The low digit of byte 3 tells the dictionary: 0 generic, 1 Modbus, 2
    // CANopen; 0x40 in it marks a register pair. So 3000, which is 0x0BB8, at index 0x0152 gives
    // 52 01 00 11 B8 0B 00 00.
    std::vector<uint8_t> bytes;
  } cases[] = {
      {2, Image(0, 28), {0x20, 0x00, 0, 0x10, 0xD2, 0x04, 0, 0}},                               // generic
      {1, Image(0, 134), {0x52, 0x01, 0, 0x11, 0xB8, 0x0B, 0, 0}},                              // Modbus
      {1, &_VC1.Bus.MeasuredPosition, {0x05, 0x03, 0, 0x51, 0x78, 0x56, 0x34, 0x12}},           // pair
      {2, &_VC1.Bus.Identity.ProductCode, {0x18, 0x10, 2, 0x22, 0xDD, 0xCC, 0xBB, 0xAA}},       // sub-index
      {0, Image(1, 134), {0x52, 0x01, 0, 0x11, 0xB8, 0x0B, 0, 0}},                              // value of view 0
  };
  for (const Case& c : cases) {
    // Vc1BuildVarDescriptor takes no control type, so the one in the image decides which table the
    // address is looked up in.
    SetType(c.type);
    EXPECT_EQ(Desc(c.field), c.bytes) << "type " << c.type;
  }
  // The pair's second register alone: two bytes, no pair bit.
  SetType(1);
  // Two bytes into the pair lies its upper half, 0x1234 of 0x12345678, and the index moves on by
  // one from 0x0305 to 0x0306.
  EXPECT_EQ(Desc(reinterpret_cast<uint8_t*>(&_VC1.Bus.MeasuredPosition) + 2),
            (std::vector<uint8_t>{0x06, 0x03, 0, 0x11, 0x34, 0x12, 0, 0}));
}

// ---------------------------------------------------------------- texts
TEST_F(Vc1Dict, AddressTextsFollowTheViewsControlAndMotorType) {
  auto* second = reinterpret_cast<uint8_t*>(&_VC1.Bus.MeasuredPosition) + 2;
  struct Case {
    uint16_t type;
    // Motor type 0 shows a row's first unit and 1 its second, so the same speed reads [rpm] or
    // [mm/s].
    uint16_t motor;
    const void* field;
    std::wstring text;
  } cases[] = {
      {1, 0, &_VC1.Bus.MeasuredPosition, L"[0305h,0306h] Pos. actual value"},
      {1, 0, second, L"[0306h] "},
      {2, 0, &_VC1.Bus.Identity.ProductCode, L"[1018h,2] Product code"},
      {1, 0, Image(0, 134), L"[0152h] Nominal Speed [rpm]"},
      {1, 1, Image(0, 134), L"[0152h] Nominal Speed [mm/s]"},
      {1, 1, Image(0, 28), L"[0020h] High current [A]"},
      {0, 0, Image(0, 134), L"Nominal Speed [rpm]"},  // no prefix under I/O
      {1, 0, Image(0, 194), L"Speed limit [rpm]"},  // a register of our own numbering: the name alone
  };
  for (const Case& c : cases) {
    SetType(c.type);
    Vc1PutImageU16(_VC1.DriveImage[0], vc1off::MotorType, c.motor);
    EXPECT_EQ(Vc1BusAddressText(c.field, 0), c.text);
  }
  SetType(2);
  // The short text is the prefix alone, with its closing blank, so that a caller can put a name
  // straight behind it.
  EXPECT_EQ(Vc1BusAddressShortText(&_VC1.Bus.Identity.ProductCode, 0), L"[1018h,2] ");
  // With a name given by the caller the prefix leaves out the sub-index: [1018h] here against
  // [1018h,2] above.
  EXPECT_EQ(Vc1BusAddressTextNamed(&_VC1.Bus.Identity.ProductCode, 0, L"Codice"), L"[1018h] Codice");
  SetType(0);
  EXPECT_EQ(Vc1BusAddressTextNamed(Image(0, 134), 0, L"Codice"), L"Codice");
  // View 1 takes its own control type.
  SetType(0, 0);
  SetType(1, 1);
  EXPECT_EQ(Vc1BusAddressShortText(Image(1, 134), 1), L"[0152h] ");
  // Every address above has its row, so building texts must not have raised a message.
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(Vc1Dict, AddressTextsNeverPassTheirBuffer) {
  SetType(1);
  // Five characters of room (ten bytes of two-byte characters); guards after.
  wchar_t buf[8];
  // Fills the buffer with a visible mark before each call, so a character written behind the
  // allowed room shows up at buf[5].
  auto fill = [&] { std::wmemset(buf, L'#', 8); };
  fill();
  // The size is given in bytes and includes the terminator: room for five characters leaves four
  // of text, so "[0152h] ..." is cut to "[015".
  Vc1BusAddressText(Image(0, 134), 0, buf, 5 * sizeof(wchar_t));
  EXPECT_EQ(std::wstring(buf), L"[015");
  EXPECT_EQ(buf[5], L'#');
  fill();
  Vc1BusAddressTextNamed(Image(0, 134), 0, L"a", buf, 5 * sizeof(wchar_t));
  EXPECT_EQ(std::wstring(buf), L"");  // "[0152h] a" does not fit: nothing
  EXPECT_EQ(buf[5], L'#');
  SetType(0);
  fill();
  // Four characters and the terminator fill the five places exactly. One more, as in "abcde"
  // below, and the named form writes an empty text instead of a cut one.
  Vc1BusAddressTextNamed(Image(0, 134), 0, L"abcd", buf, 5 * sizeof(wchar_t));
  EXPECT_EQ(std::wstring(buf), L"abcd");
  fill();
  Vc1BusAddressTextNamed(Image(0, 134), 0, L"abcde", buf, 5 * sizeof(wchar_t));
  EXPECT_EQ(std::wstring(buf), L"");
  // Through the product-line dispatcher on the VC1 line.
  Settings.DeviceType = kDeviceVc1;
  SetType(1);
  fill();
  DevBusAddressText(Image(0, 28), 0, buf, 5 * sizeof(wchar_t));
  EXPECT_EQ(std::wstring(buf), L"[002");
}

// ---------------------------------------------------------------- edit style
TEST_F(Vc1Dict, EditStyleFromRightsClassAndRemoteControl) {
  struct Case {
    const void* field;
    // As the rows show, bit 0 means compatible, bit 1 power on and bit 3 remote control by the PC.
    // The first row has the other bits set but not bit 0, and is inactive regardless.
    uint16_t rights;
    // 0x10 means that the fieldbus commands. It locks the Modbus row at 134 unless rights bit 3 is
    // set, and leaves the generic row at 28 editable.
    uint8_t remote;
    uint32_t state, text;
    bool editable;
  } cases[] = {
      {Image(0, 134), 0x0E, 0, kDevColourInactiveCaption, kDevColourInactiveCaption, false},  // not compatible
      {Image(0, 134), 0x01, 0x10, kDevColourNavy, kDevColourInactiveCaption, false},           // fieldbus commands
      {Image(0, 28), 0x01, 0x10, kDevColourBlack, kDevColourWindowText, true},                 // generic row
      {Image(0, 134), 0x09, 0x10, kDevColourBlack, kDevColourWindowText, true},                // PC remote control
      {Image(0, 134), 0x01, 0, kDevColourBlack, kDevColourWindowText, true},  // power off: class 2 edits
      {Image(0, 134), 0x03, 0, kDevColourBlack, kDevColourInactiveCaption, false},  // power on: not
      {Image(0, 110), 0x07, 0, kDevColourBlack, kDevColourInactiveCaption, false},
      {Image(0, 28), 0x07, 0, kDevColourBlack, kDevColourWindowText, true},  // class 0
  };
  SetType(1);
  for (const Case& c : cases) {
    _VC1.Vc1RemoteFlags = c.remote;
    uint32_t state = 1, text = 1;
    // Starts as the opposite of what is expected, so a call that fails to set it is noticed.
    bool editable = !c.editable;
    ASSERT_TRUE(Vc1EditStyle(c.field, c.rights, state, text, editable));
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(editable, c.editable);
  }
  // Not found: outputs untouched; through the dispatcher as well.
  Settings.DeviceType = kDeviceVc1;
  uint32_t state = 5, text = 6;
  bool editable = true;
  // Offset 300 has no row of its own. The single message at the end also shows that the cases in
  // the loop raised none.
  DevEditStyle(Image(0, 300), 0x0F, state, text, editable);
  EXPECT_EQ(state, 5u);
  EXPECT_EQ(text, 6u);
  EXPECT_EQ(g_boxes, std::vector<std::wstring>{L"VC1get_bus_ob_flg: INDEX PAR Not EXIST!"});
}

// ---------------------------------------------------------------- user tables
TEST_F(Vc1Dict, AUsersRowsReplaceOursAndTheirIndicesGoOnTheWire) {
  // The name in four languages, led by a tab because it is appended to the last field of a row.
  const std::string names = "\tit=a\ten=b\tfr=c\tzh=d";
  std::string error;
  uint32_t rows = 0;
  // The first row sits at 194, where the installed Modbus table already has one, and replaces it;
  // the second adds a place to the CANopen table. The line with the number sign is a remark and is
  // not counted, hence two rows.
  ASSERT_TRUE(DevApplyUserTables(
      {{"dict/a.dict", "line=vc1\tdict=modbus\tat=194\tsize=2\ttype=UI16\tmin=0\tmax=9000\tidx=0x0299" + names +
                           "\nline=vc1\tdict=canopen\tat=300\tsize=4\ttype=I32\tmin=-5\tmax=5\tidx=0x2100:3" + names +
                           "\n# VC2 rows stay as they were\n"}},
      error, rows))
      << error;
  EXPECT_EQ(rows, 2u);
  SetType(1);
  const Vc1VarDescriptor* d = Vc1FindParam(Image(0, 194), 1);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->index, 0x0299);
  EXPECT_EQ(d->src, kKeyUser);
  uint32_t offset = 0, length = 0;
  // A user's row is written by its key. In the text below its index appears too, whereas our own
  // row at 194 shows the name alone.
  EXPECT_EQ(Vc1WriteRouteOf(Image(0, 194), offset, length), DevWriteRoute::ByKey);
  EXPECT_EQ(Vc1BusAddressShortText(Image(0, 194), 0), L"[0299h] ");
  // Added in place order; the other rows stay.
  EXPECT_EQ(Vc1FindParam(Image(0, 300), 2)->index, 0x2100);
  EXPECT_EQ(Vc1FindParam(Image(0, 134), 1)->index, 0x0152);
  const Vc1DictTable& can = Vc1DictionaryInUse(2);
  for (uint32_t i = 1; i < can.count; ++i) EXPECT_LT(can.rows[i - 1].place, can.rows[i].place);

  // A row the generic ranges do not allow refuses every row of the user's.
  struct Bad {
    std::string row;
    // A part of the expected message. In turn: 134 is outside the generic ranges, 110 is inside
    // them, the dictionary is not named, index 0x0152 already belongs to the row at 134, bus+4000
    // passes the end of the region, and a pair exists only in Modbus.
    const char* why;
  } bad[] = {
      {"line=vc1\tdict=generic\tat=134\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=0x10", "a generic row lies"},
      {"line=vc1\tdict=modbus\tat=110\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=0x10", "belong to the generic"},
      {"line=vc1\tat=300\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=0x10", "names its dictionary"},
      {"line=vc1\tdict=modbus\tat=300\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=0x0152", "already given"},
      {"line=vc1\tdict=canopen\tat=bus+4000\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=0x10", "outside the drive"},
      {"line=vc1\tdict=canopen\tat=300\tsize=2\ttype=I32\tpair=1\tmin=0\tmax=9\tidx=0x10", "Modbus registers"},
  };
  for (const Bad& b : bad) {
    // Drops the accepted rows from above, so each bad row is judged against the built-in tables
    // alone.
    DevResetUserTables();
    EXPECT_FALSE(DevApplyUserTables({{"dict/b.dict", b.row + "\n"}}, error, rows)) << b.row;
    // The message starts with the file and the line of the row, which is 1 because each file holds
    // a single row.
    EXPECT_NE(error.find("dict/b.dict:1: "), std::string::npos) << error;
    EXPECT_NE(error.find(b.why), std::string::npos) << b.row << " -> " << error;
    // Comparing addresses proves that the built-in table itself is in use, not a merged copy with
    // equal rows.
    EXPECT_EQ(&Vc1DictionaryInUse(1), &Vc1ModbusDictionary);
  }
}

}  // namespace
