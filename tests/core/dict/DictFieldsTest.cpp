// The named fields against the rows they came from: every row of the four
// tables is found again by its place (what a field's caption relies on),
// and the names the pages use land on the rows the drive's documentation
// places them at, with their size, type and names.
#include <gtest/gtest.h>

#include <string>

#include "core/DevDict.h"
#include "dict/Vc2Fields.h"

namespace {

TEST(DictFields, EveryRowIsFoundAtItsPlace) {
  for (DictTableId id : {DictTableId::Vc2Main, DictTableId::Vc2Extra, DictTableId::AfeMain, DictTableId::AfeExtra}) {
    const VariableTable& t = DictTable(id);
    SCOPED_TRACE(t.name);
    for (uint32_t i = 0; i < t.count; ++i) EXPECT_EQ(DictRowAt(id, t.rows[i].var), &t.rows[i]) << t.sources[i];
  }
  EXPECT_EQ(DictRowAt(DictTableId::Vc2Main, 1375), nullptr) << "the second byte of a field is no row";
}

struct Named {
  DictField field;
  bool live;
  uint32_t place;
  uint32_t size;
  const wchar_t* english;
};
// Fields the built pages name, at the places the drive's documentation
// gives.
const Named kNamed[] = {
    {Vc2Fields::kSpeedLimit, false, 1374, 2, L"Speed limit"},
    {Vc2Fields::kCurrentLimit, false, 1376, 2, L"Current limit"},
    {Vc2Fields::kPrfCurrentLimit, false, 7890, 2, L"Current limit"},
    {Vc2Fields::kMaxCurrent, false, 7212, 2, L"Max current"},
    {Vc2Fields::kMaxSpeed, false, 7248, 4, L"Max speed"},
    {Vc2Fields::kMaximumCurrentLimit, false, 58, 2, L"Maximum current limit"},
    {Vc2Fields::kDriveSize, false, 1, 1, L"Drive Size"},
    {Vc2Fields::kAlarmModeWord, false, 1362, 2, L"Allarms mode"},
    {Vc2Fields::kEthIpAddress, false, 116, 4, L"IP address"},
    {Vc2Fields::kDriveName, false, 1280, 1, L"Name"},
    {Vc2Fields::kAlarmsBits, true, kPlaceLive + 752, 4, L"Alarms-[Bits]"},
    {Vc2Fields::kActualIPAddress, true, kPlaceLive + 0, 4, L"Actual IP address"},
};

TEST(DictFields, TheNamesThePagesUseLandOnTheirRows) {
  for (const Named& n : kNamed) {
    SCOPED_TRACE(std::wstring(n.english) + L" at " + std::to_wstring(n.place));
    const VarDescriptor* row = DictRowAt(n.field.table, n.place);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(n.live ? kPlaceLive + n.field.offset : n.field.offset, n.place);
    EXPECT_EQ(n.field.size, n.size);
    EXPECT_EQ(VarSize(row->attr), n.size);
    EXPECT_EQ(row->type, n.field.type);
    EXPECT_EQ(std::wstring(row->names[1]), n.english);
    const LangText4 names = n.live ? DictNames(DictLiveField{n.field}) : DictNames(DictImageField{n.field});
    for (int lang = 0; lang < 4; ++lang) EXPECT_EQ(names.Text[lang], row->names[lang]);
  }
}

}  // namespace
