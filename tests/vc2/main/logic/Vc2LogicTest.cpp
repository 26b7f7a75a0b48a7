// The shared VC2 predicates and tables.
#include <cmath>
#include <string>

#include "Vc2LogicFixture.h"

// ---- Homing methods ------------------------------------------------------------

TEST_F(Vc2LogicTest, HomingMethodToIndexFindsTheComboRowOrNone) {
  constexpr uint16_t kNone = kCiaHomingMethodCount;
  // Methods 15, 16, 31 and 32 have no row. The index is therefore method + 4 up to 14, method + 2
  // from 17 to 30, and the method itself from 33 on; the cases sit at the edges of these gaps.
  const struct {
    int16_t method;
    uint16_t index;
  } cases[] = {
      {-4, 0},     {-1, 3},     {0, 4},      {2, 6},      {3, 7},        {14, 18},       {15, kNone},
      {16, kNone}, {17, 19},    {30, 32},    {31, kNone}, {32, kNone},   {33, 33},       {35, 35},
      {36, kNone}, {-5, kNone}, {300, kNone}, {-32768, kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(CiaHomingMethodToIndex(c.method), c.index) << "method " << c.method;
  for (unsigned i = 0; i < kCiaHomingMethodCount; ++i)
    EXPECT_EQ(CiaHomingMethodToIndex(CiaHomingIndexToMethod(i)), i);
  // An index past the table gives 0, which is also a real method (row 4), so the result does not
  // reveal a bad index.
  EXPECT_EQ(CiaHomingIndexToMethod(36), 0);
}

TEST_F(Vc2LogicTest, HomingMethodNamesFollowTheLanguageAndFitTheirRows) {
  // The argument is a row index, not a method: row 7 holds method 3. SetUp has selected English;
  // the later change to Italian applies from the next call.
  EXPECT_STREQ(CiaHomingMethodName(7), L"3-Home Switch (i.p.)");
  EXPECT_STREQ(CiaHomingMethodName(4), L"0-No Homing");
  EXPECT_STREQ(CiaHomingMethodName(19), L"17-Switch CCW");
  EXPECT_STREQ(CiaHomingMethodName(32), L"30-Home Switch");
  EXPECT_STREQ(CiaHomingMethodName(35), L"35-Current Pos");
  Settings.UiLanguage = 0;
  EXPECT_STREQ(CiaHomingMethodName(3), L"[-1]-Battuta Mec. CCW (t.z.)");
  EXPECT_STREQ(CiaHomingMethodName(21), L"19-Sensore Home");
  EXPECT_STREQ(CiaHomingMethodName(36), L"");
  for (unsigned i = 0; i < kCiaHomingMethodCount; ++i) {
    for (unsigned lang = 0; lang < 4; ++lang) {
      const std::wstring s = CiaHomingMethodNameLang(i, lang);
      EXPECT_FALSE(s.empty());
      EXPECT_LE(s.size(), 29u) << i << "/" << lang;
      // Every text starts with its method number.
      const std::wstring num = std::to_wstring(CiaHomingMethodTable[i]);
      EXPECT_NE(s.find(num), std::wstring::npos) << i;
    }
  }
}

// ---- Firmware features ---------------------------------------------------------

TEST_F(Vc2LogicTest, FirmwareFeatureNeedsTheProductsMinimumVersion) {
  // Flag 0 needs a minimum version per device code, such as 4.17 for 787587; an unlisted code is
  // refused even at 4.99. Flag 1 passes even with device 0 and version 0.0. The major number
  // counts first, so 5.0 passes although its minor is below 17.
  const struct {
    uint32_t device;
    uint8_t major, minor, flag;
    bool want;
  } cases[] = {
      {787587, 4, 16, 0, false}, {787587, 4, 17, 0, true}, {787587, 3, 99, 0, false}, {787587, 3, 0, 1, true},
      {0, 0, 0, 1, true},        {787556, 4, 13, 0, false}, {787556, 4, 14, 0, true}, {787600, 4, 12, 0, false},
      {787600, 4, 13, 0, true},  {787603, 4, 13, 0, true},  {787603, 4, 12, 0, false}, {123456, 4, 99, 0, false},
      // A later major version is newer than every 4.x.
      {787587, 5, 0, 0, true},   {787556, 6, 3, 0, true},
  };
  for (const auto& c : cases) {
    DriveIdentity& id = _VxCm._DrvAfeCm._Comx.Identity;
    id.DeviceCode = c.device;
    id.FwMajor = c.major;
    id.FwMinor = c.minor;
    EXPECT_EQ(Vc2FirmwareFeatureAvailable(c.flag), c.want)
        << c.device << " " << int(c.major) << "." << int(c.minor) << " flag " << int(c.flag);
  }
}

// ---- Operating mode --------------------------------------------------------------

TEST_F(Vc2LogicTest, ActiveModeKindByControlSource) {
  // View 0 goes by the mode the drive reports, view 1 by an image field chosen by the control
  // source. In {2, 1, -1, 7128, 3, 255} the reported -1 would give 2 in view 0, but the field
  // value 3 decides and gives 255.
  const struct {
    uint16_t source;
    int view;
    int8_t status;    // mode the drive reports (view 0)
    uint32_t off;     // image field of view 1 (0: none)
    int value;
    uint8_t want;
  } cases[] = {
      {2, 0, -1, 0, 0, 2},   {2, 0, 3, 0, 0, 255},  {2, 0, 1, 0, 0, 3},   {3, 0, -3, 0, 0, 3},
      {3, 0, 10, 0, 0, 3},   {2, 1, 0, 7128, 0xFF, 2}, {2, 1, -1, 7128, 3, 255},
      {0, 0, 4, 0, 0, 4},    {0, 0, 5, 0, 0, 255},  {0, 1, 0, 140, 6, 6},  {0, 1, 4, 140, 1, 255},
      {1, 1, 0, 6404, 2, 2}, {6, 1, 0, 6404, 3, 3}, {6, 0, 6, 0, 0, 6},
      {4, 1, 0, 7328, 0xFFFB, 3}, {5, 1, 0, 7328, 2, 3}, {4, 0, 1, 0, 0, 255}, {7, 0, 2, 0, 0, 255},
  };
  for (const auto& c : cases) {
    std::memset(Img(c.view), 0, kDriveImageSize);
    Put16(c.view, 90, c.source);
    _VC2.Status.Byte3 = static_cast<uint8_t>(c.status);
    // The mode at 7128 is a single signed byte, 0xFF being -1; Put16 would also overwrite the byte
    // after it.
    if (c.off == 7128) Img(c.view)[7128] = static_cast<uint8_t>(c.value);
    else if (c.off) Put16(c.view, c.off, static_cast<uint16_t>(c.value));
    EXPECT_EQ(Vc2ActiveModeKind(c.view), c.want)
        << "source " << c.source << " view " << c.view << " status " << int(c.status) << " value " << c.value;
  }
  EXPECT_EQ(Vc2ActiveModeKind(2), 255);
}

TEST_F(Vc2LogicTest, ActiveModeKindOnProfidriveTelegramsAndWinders) {
  Put16(1, 90, 4);
  Put16(1, 7328, 1);
  // With mode 1 under source 4 the telegram number at 7334 decides: 6 and 106 give 3, the others
  // tried here give 255.
  for (auto [telegram, want] : {std::pair<uint16_t, uint8_t>{6, 3}, {106, 3}, {1, 255}, {124, 255}}) {
    Put16(1, 7334, telegram);
    EXPECT_EQ(Vc2ActiveModeKind(1), want) << telegram;
  }
  // Winder on I/O control: 3 only in winder mode 0 with bit 8 of the flags.
  Put16(1, 90, 0);
  Put16(1, 140, 7);
  Put16(1, 5772, 0x100);
  EXPECT_EQ(Vc2ActiveModeKind(1), 3);
  Put16(1, 5774, 1);
  EXPECT_EQ(Vc2ActiveModeKind(1), 255);
  Put16(1, 5774, 0);
  // Sets every flag except bit 8, after the winder mode is back at 0, so only the missing bit can
  // cause the 255.
  Put16(1, 5772, 0xFEFF);
  EXPECT_EQ(Vc2ActiveModeKind(1), 255);
}

TEST_F(Vc2LogicTest, WinderModeByControlSource) {
  // The winder value differs by source: 7 in a word for 0 and 1, 0xFC (-4) in a byte for 2 and 3,
  // -7 in a word for 4 and 5. The refused rows include a right value in another source's field.
  const struct {
    uint16_t source;
    uint32_t off;
    int value;
    bool want;
  } cases[] = {
      {0, 140, 7, true},    {0, 140, 6, false},   {1, 6404, 7, true},  {1, 140, 7, false},
      {2, 7128, 0xFC, true}, {3, 7128, 0xFC, true}, {2, 7128, 0xFD, false},
      {4, 7328, -7, true},  {5, 7328, -7, true},  {4, 7328, 7, false}, {6, 6404, 7, false}, {9, 140, 7, false},
  };
  for (const auto& c : cases) {
    std::memset(Img(0), 0, kDriveImageSize);
    Put16(0, 90, c.source);
    if (c.off == 7128) Img(0)[7128] = static_cast<uint8_t>(c.value);
    else Put16(0, c.off, static_cast<uint16_t>(c.value));
    EXPECT_EQ(Vc2WinderModeActive(0), c.want) << c.source << " @" << c.off << "=" << c.value;
  }
}

TEST_F(Vc2LogicTest, PositionFeedbackChoiceByModel) {
  // Some rows differ in one value to show what decides: on model 2 with kind 2, choice 17 is
  // refused for fb 5 but allowed for fb 0.
  const struct {
    unsigned model;
    uint8_t kind;
    uint16_t choice, fb;
    bool want;
  } cases[] = {
      {0, 3, 1, 0, true},   {0, 3, 3, 4, true},   {0, 3, 1, 5, false},  {0, 3, 2, 0, false},
      {0, 6, 1, 0, false},  {0, 255, 1, 0, false},
      {1, 6, 3, 5, true},   {1, 3, 1, 13, false}, {1, 2, 1, 0, false},
      {2, 2, 1, 4, false},  {2, 2, 2, 4, true},   {2, 4, 16, 5, true},  {2, 4, 16, 12, false},
      {2, 2, 17, 5, false}, {2, 2, 17, 0, true},  {2, 2, 3, 0, true},   {2, 2, 18, 13, true},
      {3, 3, 2, 0, false},  {3, 3, 7, 4, true},   {3, 6, 8, 2, false},  {3, 6, 17, 0, true},
      {3, 3, 1, 2, true},   {3, 3, 18, 2, true},  {3, 5, 1, 4, false},
  };
  for (const auto& c : cases) {
    // Puts the model into bits 3 and 4 of Settings.DriveOptions, as the tested function has no
    // model parameter; model 2 gives 0x10.
    SetModel(c.model);
    EXPECT_EQ(Vc2PosFeedbackChoiceAllowed(c.kind, c.choice, c.fb), c.want)
        << "model " << c.model << " kind " << int(c.kind) << " choice " << c.choice << " fb " << c.fb;
  }
}

// ---- Parameter names -------------------------------------------------------------

TEST_F(Vc2LogicTest, PnuNamesReplaceTheDescriptorsName) {
  static const wchar_t* const own[4] = {L"Nome", L"Own name", L"Nom", L"名称"};
  VarDescriptor d{};
  d.names = own;
  // 81 and 500 keep the descriptor's own name here; 81 is replaced only once telegram 124 is set
  // below.
  const struct {
    uint32_t pnu;
    const wchar_t* en;
  } cases[] = {
      {81, L"Own name"}, {127, L"Custom velocity"}, {664, L"Speed Reference[Winder]"},
      {675, L"Max position[Wire-guide]"}, {679, L"Speed phase shift"}, {685, L"Jog Speed[Winder]"},
      {691, L"Encoder speed[mm/s]"}, {701, L"Min position[Wire-guide]"}, {702, L"Jog Speed[Wire-guide]"},
      {500, L"Own name"},
  };
  for (const auto& c : cases) {
    d.key[kColProfinet] = c.pnu;
    EXPECT_EQ(Vc2VariablePnuName(d), c.en) << c.pnu;
  }
  d.key[kColProfinet] = 81;
  Put16(0, 7334, 124);
  EXPECT_EQ(Vc2VariablePnuName(d), L"Speed step");
  Settings.UiLanguage = 0;
  EXPECT_EQ(Vc2VariablePnuName(d), L"Velocità step");
  d.key[kColProfinet] = 664;
  EXPECT_EQ(Vc2VariablePnuName(d), L"Riferimento Velocità[Avvolgitore]");
  d.key[kColProfinet] = 1;
  EXPECT_EQ(Vc2VariablePnuName(d), L"Nome");
  d.names = nullptr;
  EXPECT_EQ(Vc2VariablePnuName(d), L"");
  // An index outside the dictionary, negative or as large as 1048576, gives an empty text.
  EXPECT_EQ(Vc2VariablePnuName(-1), L"");
  EXPECT_EQ(Vc2VariablePnuName(1 << 20), L"");
}

// ---- Piecewise tables ----------------------------------------------------------------

class PiecewiseTest : public Vc2LogicTest {
 protected:
  void SetUp() override {
    Vc2LogicTest::SetUp();
    // The sides get different steps, 10 and -5 per point, so a lookup in the wrong one shows.
    // Their last points are 630 and -315.
    for (int i = 0; i < 64; ++i) {
      pos[i] = static_cast<int16_t>(i * 10);
      neg[i] = static_cast<int16_t>(-i * 5);
    }
  }
  // 32 points 4 apart from 0, then 32 points 16 apart from 128.
  PiecewiseSegment seg[2] = {{32, 4, 2, 3, 0, 0, 128}, {32, 16, 4, 15, 32, 128, 640}};
  int16_t pos[64];
  int16_t neg[64];
};

TEST_F(PiecewiseTest, InterpolatesInEachSegmentAndSide) {
  const uint32_t span = PiecewiseTableSpan(seg, 2);
  EXPECT_EQ(span, 640u);
  // At 6 the index is 1 with remainder 2 of 4: 10 + 10 * 2 / 4 = 15. At 130 the second segment
  // starts from point 32: 320 + 10 * 2 / 16 = 321.25. From 624 on there is no next point, so 630
  // holds. The magnitude of -32768 does not fit int16_t, yet the result must be the end point.
  const struct {
    int16_t x;
    float want;
  } cases[] = {
      {0, 0.0f},     {4, 10.0f},    {6, 15.0f},     {127, 317.5f}, {128, 320.0f}, {130, 321.25f},
      {623, 629.375f}, {624, 630.0f}, {700, 630.0f}, {-6, -7.5f},   {-1, -1.25f},  {-32768, -315.0f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(PiecewiseTableValue(c.x, pos, neg, seg, span, 2), c.want) << c.x;
}

TEST_F(PiecewiseTest, MalformedTablesGiveTheEndPointInsteadOfReadingOutside) {
  EXPECT_EQ(PiecewiseTableSpan(nullptr, 3), 0u);
  EXPECT_FLOAT_EQ(PiecewiseTableValue(5, pos, neg, seg, 640, 0), 630.0f);
  // A gap between the segments.
  PiecewiseSegment gap[2] = {{16, 4, 2, 3, 0, 0, 64}, {32, 16, 4, 15, 32, 128, 640}};
  EXPECT_FLOAT_EQ(PiecewiseTableValue(100, pos, neg, gap, 640, 2), 630.0f);
  // A point index past the table and a zero step.
  PiecewiseSegment wild[1] = {{64, 0, 0, 0, 200, 0, 1000}};
  // The first point, 200, lies outside the 64-entry arrays, so the last point is returned instead.
  EXPECT_FLOAT_EQ(PiecewiseTableValue(10, pos, neg, wild, 5000, 1), 630.0f);
  PiecewiseSegment zero[1] = {{64, 0, 0, 0, 0, 0, 1000}};
  // With shift and mask 0 the input is itself the point index, giving pos[10] = 100; the zero step
  // must not become a divisor.
  EXPECT_FLOAT_EQ(PiecewiseTableValue(10, pos, neg, zero, 5000, 1), 100.0f);
}

// ---- Drive sizes -------------------------------------------------------------------

namespace {
std::vector<int> SortedRows(const DriveSizeTableDescriptor& d) {
  std::vector<int> v;
  for (uint32_t i = 0; i < d.Rows; ++i) v.push_back(d.Sorted[i].RowIndex);
  return v;
}
}  // namespace

TEST_F(Vc2LogicTest, DriveSizeTablesAreSortedByRatedCurrentKeepingTies) {
  Vc2SortDriveSizeTables();
  EXPECT_EQ(SortedRows(Vc2DriveSizeTableOfModel(0)), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // Rows 4 and 5 share 846.
  EXPECT_EQ(SortedRows(Vc2DriveSizeTableOfModel(1)), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // Row 13 stands last in the table but sorts between 4 and 5, so position and row number differ
  // from position 5 on.
  EXPECT_EQ(SortedRows(Vc2DriveSizeTableOfModel(2)),
            (std::vector<int>{0, 1, 2, 3, 4, 13, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(&Vc2DriveSizeTableOfModel(3), &Vc2DriveSizeTableOfModel(2));
  // The rows are packed: their fields are compared by value (+), as a
  // reference to one would be misaligned.
  const DriveSizeTableDescriptor& m1 = Vc2DriveSizeTableOfModel(1);
  EXPECT_STREQ(m1.Sorted[5].Row.Name, "6,0-18,0A");
  EXPECT_EQ(+m1.Sorted[5].Row.A, 3063);
  EXPECT_EQ(+m1.Table[0].K, 212);
  EXPECT_EQ(+m1.Table[0].P, 424);
  const DriveSizeTableDescriptor& m2 = Vc2DriveSizeTableOfModel(2);
  EXPECT_EQ(+m2.Table[12].K, 42600);
  EXPECT_EQ(+m2.Table[13].W[0], 80);
  EXPECT_STREQ(m2.Table[9].Name, "100-250A");
}

TEST_F(Vc2LogicTest, FindDriveSizeRowByCode) {
  const DriveSizeTableDescriptor& m2 = Vc2DriveSizeTableOfModel(2);
  // The result is the position in sorted order, not the table row: 13 is found at 5, and 5 at 6.
  // 0xFFFF means no such row.
  EXPECT_EQ(Vc2FindDriveSizeRow(m2, 13), 5);
  EXPECT_EQ(Vc2FindDriveSizeRow(m2, 5), 6);
  EXPECT_EQ(Vc2FindDriveSizeRow(m2, 0), 0);
  EXPECT_EQ(Vc2FindDriveSizeRow(m2, 14), 0xFFFF);
  EXPECT_EQ(Vc2FindDriveSizeRow(Vc2DriveSizeTableOfModel(0), 6), 0xFFFF);
  EXPECT_EQ(Vc2FindDriveSizeRow(Vc2DriveSizeTableOfModel(1), 5), 5);
  // Null arrays with a row count of 4 must give 0xFFFF instead of being read.
  EXPECT_EQ(Vc2FindDriveSizeRow(DriveSizeTableDescriptor{nullptr, nullptr, 4}, 0), 0xFFFF);
}

TEST_F(Vc2LogicTest, MergeSortRecordsIsStable) {
  // RowIndex keeps each record's starting place, so records with equal keys can be told apart
  // after sorting.
  DriveSizeRecord r[7] = {};
  const int32_t keys[7] = {50, 10, 50, 10, 5, 50, 1};
  for (int i = 0; i < 7; ++i) {
    r[i].Row.K = keys[i];
    r[i].RowIndex = static_cast<uint8_t>(i);
  }
  MergeSortRecords(r, 7);
  std::vector<int> order;
  for (const auto& x : r) order.push_back(x.RowIndex);
  // The keys come out as 1, 5, 10, 10, 50, 50, 50, with 1 before 3 and 0 before 2 before 5.
  EXPECT_EQ(order, (std::vector<int>{6, 4, 1, 3, 0, 2, 5}));
}

