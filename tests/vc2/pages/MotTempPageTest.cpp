// The motor temperature sensor page: groups and captions by model and
// feedback type, the rows of each connector by its sensor type and by where
// the motor's sensor sits, the shared thresholds, the live values.
#include <algorithm>
#include <tuple>

#include "PageFixture.h"
#include "WriteChecks.h"
#include "vc2/pages/motor/Vc2frm_MotTemp.h"

using namespace pagetest;

namespace {

using M = TVC2Frame_MotTemp;
// Byte offsets of the fields in a drive image. The live test adds 2 to each live offset, because
// the answered value stands two bytes after the place named here.
enum : uint32_t {
  kOffMotorFlag1 = 216,
  kOffFeedback = 242,
  kOffType1 = 622,
  kOffType2 = 624,
  kOffTempAlarm = 626,
  kLiveTemp1 = 2388,
  kLiveResist1 = 2392,
  kLiveTemp2 = 2396,
};

class MotTempPageTest : public OnePageTest<M, Vc2frm_MotTemp::Unit> {
 protected:
  void SetUp() override {
    OnePageTest::SetUp();
    // A known feedback type for the tests that set none of their own; captions and rows both
    // depend on it.
    SetImg(0, kOffFeedback, 1);
  }
  // Visible rows of a group, top to bottom: 'T' temperature alarm, 'R'
  // resistance alarm, 't' temperature, 'r' resistance.
  std::string Rows(int fb) {
    M* p = Page();
    std::vector<std::pair<int, char>> rows;
    auto add = [&](TControl* c, char k) {
      if (c->Visible()) rows.push_back({c->Top(), k});
    };
    add(p->FlowPanel_sensor_temp_alarm[fb], 'T');
    add(p->FlowPanel_sensor_resist_alarm[fb], 'R');
    add(p->Panel_MotTemp_str[fb], 't');
    add(p->Panel_ResistThermistor_str[fb], 'r');
    // The pairs compare by Top first, so the string reads as the rows stand on the page. Two rows
    // at one Top would come out in letter order, capitals first.
    std::sort(rows.begin(), rows.end());
    std::string s;
    for (auto& r : rows) s += r.second;
    return s;
  }
};

TEST_F(MotTempPageTest, RowsFollowTheSensorTypeAndWhereTheMotorSensorSits) {
  struct Case {
    unsigned model;
    uint16_t feedback;
    uint16_t type1, type2;
    const char* fb1;
    const char* fb2;
  };
  // Type 1 gives a resistance row alone, types 2 and 3 add the temperature row, type 0 leaves the
  // group empty. The alarm row goes to one group: model 2 with feedback 5 and types 2 and 2 gives
  // "tr" in the first group and "Ttr" in the second.
  for (const Case c : {Case{1, 1, 1, 0, "Rr", ""}, Case{1, 1, 3, 0, "Ttr", ""}, Case{1, 1, 0, 0, "", ""},
                       Case{2, 5, 2, 2, "tr", "Ttr"}, Case{2, 5, 1, 1, "r", "Rr"}, Case{2, 9, 2, 2, "Ttr", "tr"},
                       Case{3, 1, 2, 1, "Ttr", "r"}}) {
    SetModel(c.model);
    SetImg(0, kOffFeedback, c.feedback);
    SetImg(0, kOffType1, c.type1);
    SetImg(0, kOffType2, c.type2);
    Create();
    EXPECT_EQ(Rows(0), c.fb1) << c.model << " fb " << c.feedback << " types " << c.type1 << c.type2;
    // On model 1 the second group is hidden as a whole, so its rows are not compared.
    if (c.model >= 2) { EXPECT_EQ(Rows(1), c.fb2) << c.model << " fb " << c.feedback; }
    EXPECT_EQ(Page()->GroupBox_MotTemp[1]->Visible(), c.model >= 2);
    unit.PageDestroy(0);
  }
}

TEST_F(MotTempPageTest, CaptionsNameTheMotorSensor) {
  SetModel(1);
  Create();
  EXPECT_EQ(Page()->GroupBox_MotTemp[0]->Caption(), L"Thermistor (Motor)");
  unit.PageDestroy(0);
  SetModel(2);
  // For the captions, feedback 5 and 9 put the motor sensor on FB2 by themselves, while feedback 4
  // does so only with bit 0x2000 of the flag word set.
  for (const auto& [feedback, flag, fb2Motor] :
       {std::tuple<uint16_t, uint16_t, bool>{5, 0, true}, {9, 0, true}, {4, 0x2000, true}, {4, 0, false}, {1, 0, false}}) {
    SetImg(0, kOffFeedback, feedback);
    SetImg(0, kOffMotorFlag1, flag);
    Create();
    EXPECT_EQ(Page()->GroupBox_MotTemp[0]->Caption(), fb2Motor ? L"Thermistor FB1 (Aux)" : L"Thermistor FB1 (Motor)")
        << feedback;
    EXPECT_EQ(Page()->GroupBox_MotTemp[1]->Caption(), fb2Motor ? L"Thermistor FB2 (Motor)" : L"Thermistor FB2 (Aux)");
    unit.PageDestroy(0);
  }
}

TEST_F(MotTempPageTest, ATypeChoiceIsStoredLaidOutAndSent) {
  SetModel(1);
  Create();
  // The item index is the stored value: item 2 gives type 2, whose rows must appear at once,
  // without building the page again.
  UiTest::SelectComboItem(Page()->ComboBox_type_sensor_temp[0], 2);
  EXPECT_EQ(Img(0, kOffType1), 2);
  EXPECT_EQ(Rows(0), "Ttr");
  ExpectOneWrite(Writes(), uint32_t{kOffType1}, 2u);
}

TEST_F(MotTempPageTest, LiveValuesAndTheSharedThreshold) {
  SetModel(2);
  SetImg(0, kOffTempAlarm, 800);
  Create();
  M* p = Page();
  // Temperatures are signed tenths of a degree: 253 shows as 25.3 and -5 as -0.5. The resistance
  // is a plain whole number.
  const int16_t t1 = 253, t2 = -5;
  const uint16_t r1 = 1200;
  link->SetReadBackLive(kLiveTemp1 + 2, &t1, 2);
  link->SetReadBackLive(kLiveTemp2 + 2, &t2, 2);
  link->SetReadBackLive(kLiveResist1 + 2, &r1, 2);
  // The read-back differs from the 800 in the image, so the tick has to copy 900 into it and
  // refresh both groups' editors, which share this one field. Taking over the drive's value must
  // not send it back.
  link->SetReadBackU16(kOffTempAlarm, 900);
  Tick(unit);
  EXPECT_EQ(p->Panel_MotTemp_dat[0]->Caption(), L"25.3");
  EXPECT_EQ(p->Panel_MotTemp_dat[1]->Caption(), L"-0.5");
  EXPECT_EQ(p->Panel_ResistThermistor_dat[0]->Caption(), L"1200");
  EXPECT_EQ(Img(0, kOffTempAlarm), 900);
  EXPECT_EQ(p->MemoTempAlarm[0]->Memo->Text(), L"90.0");
  EXPECT_EQ(p->MemoTempAlarm[1]->Memo->Text(), L"90.0");
  EXPECT_TRUE(Writes().empty());
}

TEST_F(MotTempPageTest, TheOfflineViewShowsThreeDashes) {
  SetModel(2);
  Create(1);
  // With no tick in the offline view, nothing would ever replace the dashes set at creation.
  for (int fb = 0; fb < 2; ++fb) {
    EXPECT_EQ(Page(1)->Panel_MotTemp_dat[fb]->Caption(), L"---");
    EXPECT_EQ(Page(1)->Panel_ResistThermistor_dat[fb]->Caption(), L"---");
  }
  EXPECT_FALSE(Page(1)->Timer_com->Enabled());
}

}  // namespace
