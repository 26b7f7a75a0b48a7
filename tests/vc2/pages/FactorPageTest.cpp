// The factor page in its three configurations (Modbus, CiA 402,
// PROFIdrive): the layout by motor type and application type, the label,
// the polarity controls and what they send, the lists by control source,
// .ftl files through the page's dialogs, and "Calculates fact." before the
// tool (overflow, the services' hook unset).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "PageFixture.h"
#include "core/Factor.h"
#include "core/FactorUnits.h"
#include "core/UiHooks.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UiTest.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/pages/control/Vc2FactorPages.h"

using namespace pagetest;

namespace {

// Taken from the field table instead of written as numbers, so the tests follow the fields if
// their offsets move.
constexpr uint32_t kMotorType = Vc2Fields::kTypeMotor.offset;
constexpr uint32_t kPolePitch = Vc2Fields::kPolePitch.offset;
constexpr uint32_t kPolarity = Vc2Fields::kPolarity.offset;
constexpr uint32_t kFlag1780 = Vc2Fields::kPositionFlag1.offset;
constexpr uint32_t kRev6406 = Vc2Fields::kReverseSpeed_6406.offset;

// Passes a program message box on to Application, where the tests' recorder counts it, and hands
// the answer back to the caller.
int RouteToApplication(const UnicodeString& text, const UnicodeString& caption, unsigned flags) {
  return Application->MessageBox(text, caption, static_cast<int>(flags));
}

// The three page units share the frame type TFactorPageFrame, so one fixture serves them. A test
// prepares the image and the view's factor record, opens a page with Open, works its controls and
// then checks the record, the image, the captions, the link's requests and the message boxes.
class FactorPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // The program's message boxes reach the recorder as in the program.
    savedBox_ = g_MessageBoxHook;
    g_MessageBoxHook = &RouteToApplication;
    savedServices_ = g_Vc2FrameServices;
    g_Vc2PageServices.ShowFactorTool = [](uint8_t view, const FactorToolConfig& c) {
      ++toolCalls;
      toolView = view;
      toolKind = c.kind;
      toolReload = c.reloadPage;
    };
    toolCalls = 0;
    // The factor records live outside the page and outlast it, so choices made in an earlier test
    // would otherwise show up in the next one.
    FactorAppDefaults(FactorRecordOfView(0));
    FactorAppDefaults(FactorRecordOfView(1));
  }
  void TearDown() override {
    g_MessageBoxHook = savedBox_;
    g_Vc2FrameServices = savedServices_;
    PageTest::TearDown();
  }
  TFactorPageFrame* Open(PageUnit& unit, uint8_t view = 0) {
    unit.PageCreate(view, host);
    // The cast relies on the unit being one of the three factor pages; for another unit the
    // pointer would have the wrong type.
    return static_cast<TFactorPageFrame*>(unit.Instance(view));
  }
  static std::vector<std::wstring> Items(TComboBox* c) {
    std::vector<std::wstring> v;
    for (int i = 0; i < c->Items->GetCount(); ++i) v.push_back(c->Items->GetStrings(i));
    return v;
  }
  // The lambda set as the tool's hook captures nothing, so what it is given is kept in static
  // members. SetUp resets the call count alone; the other three may still hold an earlier test's
  // values and mean something only once toolCalls has risen.
  static int toolCalls;
  static uint8_t toolView;
  static FactorToolKind toolKind;
  static void (*toolReload)(uint8_t);

 private:
  Vc2FrameServices savedServices_;
  MessageBoxFn savedBox_ = nullptr;
};
int FactorPageTest::toolCalls = 0;
uint8_t FactorPageTest::toolView = 9;
FactorToolKind FactorPageTest::toolKind = FactorToolKind::Cia402;
void (*FactorPageTest::toolReload)(uint8_t) = nullptr;

}  // namespace

TEST_F(FactorPageTest, LinearMotorShowsThePolePitchAndTheLinearUnits) {
  SetImg(0, kMotorType, 1);
  // The pitch is kept in thousandths: 32000 is shown as 32.000.
  SetImg32(0, kPolePitch, 32000);
  FactorRecordOfView(0).PositionChoice = 7;  // a rotary choice the linear motor leaves alone
  TFactorPageFrame* p = Open(Vc2frm_mdb_factor::Unit());
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->ComboBox_appl_mot_rotativo->Visible());
  EXPECT_TRUE(p->Panel_type_appl_mot_linerare->Visible());
  EXPECT_EQ(p->Panel_type_appl_mot_linerare->Caption(), L"PM Linear Motor");
  EXPECT_FALSE(p->GroupBox_unita_mis_applicazione->Visible());
  // Sheet 8 belongs to the linear motor; for a rotary motor the application type itself is the
  // index of the sheet.
  EXPECT_EQ(p->PageControl_factor_tool->ActivePage(), p->TabSheets[8]);
  EXPECT_EQ(p->Panel_passo_polare_dat->Caption(), L"32.000");
  EXPECT_EQ(p->ComboBox_pos_unit_mis->Items->GetCount(), 8);
  EXPECT_EQ(p->ComboBox_acc_unit_mis->Items->GetStrings(2), L"[02] millimeters/s²");
  EXPECT_EQ(p->Panel_label_unit_mis_rev->Caption(), L"Pole pitches");
  EXPECT_EQ(p->Panel_unita_pos_mis_mot->Caption(), L"mm");
  UiTest::SelectComboItem(p->ComboBox_pos_unit_mis, 5);
  // Linear and rotary motors keep their position choice in separate fields, so choosing 5 here
  // must not touch the rotary 7.
  EXPECT_EQ(FactorRecordOfView(0).LinearPositionChoice, 5);
  EXPECT_EQ(FactorRecordOfView(0).PositionChoice, 7);
  EXPECT_EQ(p->Panel_unita_pos_mis_mot->Caption(), L"µm");

  // A rotary motor: 11, 19 and 19 items, the application type's sheet.
  SetImg(0, kMotorType, 0);
  // Lays the open page out again from the image, so the same frame has to turn from linear to
  // rotary without being created anew.
  Vc2frm_mdb_factor::PageLoad(0);
  EXPECT_TRUE(p->ComboBox_appl_mot_rotativo->Visible());
  EXPECT_EQ(Items(p->ComboBox_pos_unit_mis).size(), 11u);
  EXPECT_EQ(Items(p->ComboBox_vel_unit_mis).size(), 19u);
  EXPECT_EQ(p->ComboBox_vel_unit_mis->Items->GetStrings(11), L"[11] RPM (motor shaft)");
  // Kept as given, though the item names another unit than the Italian one.
  EXPECT_EQ(p->ComboBox_acc_unit_mis->Items->GetStrings(13), L"[13] RPM/(10s²) (motor shaft)");
  EXPECT_EQ(p->Panel_label_unit_mis_rev->Caption(), L"Motor revolutions");
  EXPECT_EQ(p->ComboBox_appl_mot_rotativo->Width(), 320);
}

TEST_F(FactorPageTest, ApplicationTypeChoosesItsSheetAndItsUnitLists) {
  TFactorPageFrame* p = Open(Vc2frm_mdb_factor::Unit());
  ASSERT_NE(p, nullptr);
  struct Case {
    int type;
    bool angular;
    std::size_t posUnits;
  };
  // An angular type shows the velocity and acceleration panel and offers 8 application units; the
  // others hide the panel and offer 6.
  for (const Case c : {Case{0, true, 8}, Case{1, false, 6}, Case{3, false, 6}, Case{4, true, 8}, Case{5, true, 8},
                       Case{7, false, 6}}) {
    UiTest::SelectComboItem(p->ComboBox_appl_mot_rotativo, c.type);
    EXPECT_EQ(FactorRecordOfView(0).AppType, c.type);
    EXPECT_EQ(p->PageControl_factor_tool->ActivePage(), p->TabSheets[c.type]) << c.type;
    EXPECT_EQ(p->Panel_type_appl_mot_rotativo_vel_acc->Visible(), c.angular) << c.type;
    EXPECT_EQ(Items(p->ComboBox_app_unit_mis_list).size(), c.posUnits) << c.type;
  }
  // A length unit: the transmission panels and the application unit follow.
  UiTest::SelectComboItem(p->ComboBox_appl_mot_rotativo, 6);
  UiTest::SelectComboItem(p->ComboBox_app_unit_mis_list, 2);
  EXPECT_EQ(FactorRecordOfView(0).LinearUnitIndex, 2);
  EXPECT_EQ(p->LengthUnitPanels[3]->Caption(), L"µm");
  // Item 0 of the position and velocity lists stands for the application unit, so both captions
  // have to show the micrometres chosen just before.
  UiTest::SelectComboItem(p->ComboBox_pos_unit_mis, 0);
  EXPECT_EQ(p->Panel_unita_pos_mis_mot->Caption(), L"µm");
  UiTest::SelectComboItem(p->ComboBox_vel_unit_mis, 0);
  EXPECT_EQ(p->Panel_unita_vel_mis_mot->Caption(), L"µm/s");
}

TEST_F(FactorPageTest, TheLabelTakesFiveLettersAndNamesTheCustomUnits) {
  TFactorPageFrame* p = Open(Vc2frm_PrfDrv_factor::Unit());
  ASSERT_NE(p, nullptr);
  // Item 1 is the custom unit in all three lists. It has to be chosen first, because the captions
  // below are built from the typed label, with /s and /s² added for velocity and acceleration.
  for (TComboBox* c : {p->ComboBox_pos_unit_mis, p->ComboBox_vel_unit_mis, p->ComboBox_acc_unit_mis})
    UiTest::SelectComboItem(c, 1);
  UiTest::TypeText(p->Edit_label_unit_mis_str, L"mm");
  EXPECT_EQ(p->Panel_unita_pos_mis_mot->Caption(), L"mm");
  EXPECT_EQ(p->Panel_unita_vel_mis_mot->Caption(), L"mm/s");
  EXPECT_EQ(p->Panel_unita_acc_mis_mot->Caption(), L"mm/s²");
  // All six bytes are compared, so the rest of the field has to be zero after a short label.
  EXPECT_EQ(std::memcmp(FactorRecordOfView(0).Label, "mm\0\0\0\0", 6), 0);
  // Digits are dropped; five letters fill the field, a sixth is refused.
  wchar_t key = L'7';
  p->Edit_label_unit_mis_strKeyPress(nullptr, key);
  // The handler drops a character by setting the key to 0.
  EXPECT_EQ(key, 0);
  // A copy, so the calls to StoreFactorLabel below leave the page's own record alone.
  FactorAppRecord r = FactorRecordOfView(0);
  EXPECT_TRUE(StoreFactorLabel(r, L"abcde"));
  EXPECT_EQ(std::memcmp(r.Label, "abcde\0", 6), 0);
  // A label that is too long is refused as a whole and not cut to five letters: the old one stays.
  EXPECT_FALSE(StoreFactorLabel(r, L"abcdef"));
  EXPECT_EQ(std::memcmp(r.Label, "abcde\0", 6), 0);
  EXPECT_EQ(p->Edit_label_unit_mis_str->MaxLength(), 5);
}

TEST_F(FactorPageTest, Cia402PositionBitIsWrittenAndTheDrivesByteIsTakenWhole) {
  SetControlSource(2);
  SetImg(0, kPolarity, 0x00);
  link->SetReadBack(kPolarity, "\0", 1);
  TFactorPageFrame* p = Open(Vc2frm_CanDS402_Factor::Unit());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GroupBox_mdb_factor->Caption(), L"CiA402 Factors");
  EXPECT_EQ(p->FlowPanel_pos_factor_den->Caption(), L"Feed");
  EXPECT_EQ(p->CheckBox_pos_polarity->Caption(), L"Position");
  link->Clear();
  // Changed behind the page's back, so PageLoad has to follow before the click; the boxes then
  // show the new byte.
  _VC2.DriveImage[0][kPolarity] = 0x40;  // velocity reversed
  Vc2frm_CanDS402_Factor::PageLoad(0);
  UiTest::Click(p->CheckBox_pos_polarity);
  // Position is bit 7 and velocity bit 6 of one byte. The click adds 0x80 to 0x40, so the velocity
  // bit must survive in the image and in the write.
  EXPECT_EQ(_VC2.DriveImage[0][kPolarity], 0xC0);
  const auto writes = Writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].place, kPolarity);
  // The request's value is wider than the one-byte field, so the low byte alone is compared.
  EXPECT_EQ(writes[0].value & 0xFF, 0xC0u);
  EXPECT_EQ(p->Panel_par_pos_flg_dat_pos_polarity->Caption(), L"C0h");

  _VC2.DriveImage[0][kPolarity] = 0;
  Vc2frm_CanDS402_Factor::PageLoad(0);
  link->Clear();
  UiTest::Click(p->CheckBox_pos_polarity);
  EXPECT_EQ(p->Panel_par_pos_flg_dat_pos_polarity->Caption(), L"80h");
  EXPECT_EQ(Writes().size(), 1u);

  // The drive reports 0xC0: both boxes follow once its reads came back.
  const uint8_t c0 = 0xC0;
  link->SetDrive(kPolarity, &c0, 1);
  // Gives the page time to poll and the answers time to arrive. Both bits are then taken from the
  // drive, unlike on the Modbus page, which takes bit 0 of its words.
  Run(Vc2frm_CanDS402_Factor::Unit(), 600);
  EXPECT_EQ(_VC2.DriveImage[0][kPolarity], 0xC0);
  EXPECT_TRUE(p->CheckBox_pos_polarity->Checked());
  EXPECT_TRUE(p->CheckBox_vel_polarity->Checked());
  EXPECT_EQ(p->Panel_par_pos_flg_dat_pos_polarity->Caption(), L"C0h");
}

TEST_F(FactorPageTest, ReverseSpeedOfflineChangesImageOneBitZeroOnly) {
  SetImg(1, kRev6406, 0x8002);
  SetImg(0, kRev6406, 0x0000);
  TFactorPageFrame* p = Open(Vc2frm_mdb_factor::Unit(), 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->CheckBox_vel_polarity->Caption().find(L"Reverse Speed") != std::wstring::npos, true)
      << p->CheckBox_vel_polarity->Caption();
  link->Clear();
  UiTest::Click(p->CheckBox_vel_polarity);
  // Bit 0 joins 0x8002 and gives 0x8003; the other bits of the word stay, and image 0 is not
  // touched.
  EXPECT_EQ(Img(1, kRev6406), 0x8003);
  EXPECT_EQ(Img(0, kRev6406), 0x0000);
  EXPECT_EQ(p->Panel_par_set_flg_dat_vel_polarity->Caption(), L"8003h");
  EXPECT_TRUE(Writes().empty());
}

TEST_F(FactorPageTest, ModbusPolarityFollowsOnlyBitZeroOfTheDrivesWords) {
  SetLive(kFlag1780, 0x0010);
  SetLive(kRev6406, 0x0000);
  TFactorPageFrame* p = Open(Vc2frm_mdb_factor::Unit());
  ASSERT_NE(p, nullptr);
  link->SetDriveU16(kFlag1780, 0x0001);  // bit 0 set, bit 4 cleared by someone else
  link->SetDriveU16(kRev6406, 0x0001);
  Run(Vc2frm_mdb_factor::Unit(), 600);
  // Bit 0 comes from the drive's 0x0001, the rest from the image's 0x0010. Bit 4 therefore stays
  // set although the drive has cleared it.
  EXPECT_EQ(Img(0, kFlag1780), 0x0011);
  EXPECT_EQ(Img(0, kRev6406), 0x0001);
  EXPECT_TRUE(p->CheckBox_pos_polarity->Checked());
  EXPECT_EQ(p->Panel_par_pos_flg_dat_pos_polarity->Caption(), L"0011h");
  const auto lists = link->ReadLists();
  ASSERT_FALSE(lists.empty());
  EXPECT_EQ(lists.back().entries, 6 * 2 + 2);  // the factors as register pairs, then the two words
}

TEST_F(FactorPageTest, ProfidriveShowsPolarityAndPollsEightOnlyUnderProfinet) {
  struct Case {
    uint16_t source;
    bool polarity;
    uint8_t entries, mode;
  };
  // Source 4 shows the polarity box and polls 8 entries, source 5 hides it and polls 6; the read
  // mode changes from 3 to 4 as well.
  for (const Case c : {Case{4, true, 8, 3}, Case{5, false, 6, 4}}) {
    SetControlSource(c.source);
    link->Clear();
    // The unit is shared by both passes, so its read tick is reset to let the second pass start
    // polling under the same conditions as the first.
    Vc2frm_PrfDrv_factor::Unit().PageReadTick = 0;
    TFactorPageFrame* p = Open(Vc2frm_PrfDrv_factor::Unit());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GroupBox_polarity->Visible(), c.polarity) << c.source;
    Run(Vc2frm_PrfDrv_factor::Unit(), 200);
    const auto lists = link->ReadLists();
    ASSERT_FALSE(lists.empty()) << c.source;
    EXPECT_EQ(lists.back().entries, c.entries) << c.source;
    EXPECT_EQ(lists.back().mode, c.mode) << c.source;
    // Closed here so that the next pass opens a page laid out for its own control source.
    Vc2frm_PrfDrv_factor::PageDestroy(0);
  }
}

TEST_F(FactorPageTest, OfflinePageLaysOutByTheLoadedFilesControlSource) {
  // The live drive is on Profibus; the file in image 1 is a Profinet one.
  SetControlSource(5);
  // The stored control source of view 1 is set to 0, so the layout can come neither from it nor
  // from the live drive, but has to come from the file's image.
  _VxCm._DrvAfeCm.ControlSource[1] = 0;
  SetImg(1, Vc2Fields::kControlSource.offset, 4);
  TFactorPageFrame* p = Open(Vc2frm_PrfDrv_factor::Unit(), 1);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->GroupBox_polarity->Visible());
  SetImg(1, Vc2Fields::kControlSource.offset, 5);
  Vc2frm_PrfDrv_factor::PageLoad(1);
  EXPECT_FALSE(p->GroupBox_polarity->Visible());
}

TEST_F(FactorPageTest, CalculateOpensTheToolOnlyForADescriptionThatComputes) {
  TFactorPageFrame* p = Open(Vc2frm_mdb_factor::Unit());
  ASSERT_NE(p, nullptr);
  // One label unit of 65535 motor revolutions: 65536 x 65535 counts do not
  // fit.
  FactorAppRecord& r = FactorRecordOfView(0);
  UiTest::SelectComboItem(p->ComboBox_pos_unit_mis, 1);
  UiTest::TypeText(p->RecordMemo(p->FlowPanel_label_dat_input), L"1");
  UiTest::TypeText(p->RecordMemo(p->FlowPanel_label_unit_mis_rev), L"65535");
  ASSERT_EQ(r.CustomLabelUnits, 1);
  ASSERT_EQ(r.CustomMotorRevs, 65535);
  boxes->Clear();
  // The check runs before the tool is opened, so an overflow ends in one box and the hook is not
  // called.
  UiTest::Click(p->BitBtn_calcola_fattori);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Overflow calculation position factors!");
  EXPECT_EQ(toolCalls, 0);
  // Nor does a count of 0 label units (a file's record).
  UiTest::TypeText(p->RecordMemo(p->FlowPanel_label_unit_mis_rev), L"1");
  // Written straight into the record, as loading a file would do, without passing through the
  // page's editor.
  r.CustomLabelUnits = 0;
  boxes->Clear();
  UiTest::Click(p->BitBtn_calcola_fattori);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(toolCalls, 0);

  // 65535 label units of one revolution fit.
  UiTest::TypeText(p->RecordMemo(p->FlowPanel_label_dat_input), L"65535");
  ASSERT_EQ(r.CustomLabelUnits, 65535);
  boxes->Clear();
  UiTest::Click(p->BitBtn_calcola_fattori);
  EXPECT_EQ(boxes->Count(), 0);
  ASSERT_EQ(toolCalls, 1);
  EXPECT_EQ(toolView, 0);
  EXPECT_EQ(toolKind, FactorToolKind::Modbus);
  // Checked before the pointer is called below; the page hands over its own reload function in the
  // tool's configuration.
  ASSERT_NE(toolReload, nullptr);

  // The tool's reload shows what it wrote.
  SetImg32(0, Vc2Fields::kPosFactorNum.offset, 16384);
  // Called the way the tool would after changing the image. Without the reload the editor would go
  // on showing the old numerator.
  toolReload(0);
  auto* num = static_cast<PageEditorT<uint32_t>*>(p->Editors()[0].get())->Memo();
  EXPECT_EQ(num->Memo->Text(), L"16384");

  // Without the services the button says the function is not there yet.
  g_Vc2PageServices.ShowFactorTool = nullptr;
  boxes->Clear();
  UiTest::Click(p->BitBtn_calcola_fattori);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_NE(boxes->Last().Text.find(L"not available"), std::wstring::npos) << boxes->Last().Text;
}

TEST_F(FactorPageTest, FactorFilesAreSavedInTheDriveDataFolderAndLoadBackEqual) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("fvs_factor_" + std::to_string(::getpid()));
  // Removes leftovers of an earlier run. The folder is not created again here, so saving has to
  // create it.
  fs::remove_all(dir);
  const UnicodeString savedFolder = _VxCm.InverterFolder;
  _VxCm.InverterFolder = (dir / "Inverter").wstring();
  const fs::path cwd = fs::current_path();
  const fs::path file = dir / "Inverter" / "axis.ftl";
  std::vector<UnicodeString> initialDirs;
  // Stands in for both the save and the open dialog: it notes the folder each was to start in,
  // picks the same file and answers as if confirmed. It holds references to locals, so the
  // previous hook is put back before the test ends.
  auto previous = UiTest::SetDialogHook([&](TCommonDialog& d) {
    auto& o = static_cast<TOpenDialog&>(d);
    initialDirs.push_back(o.InitialDir);
    o.FileName = file.wstring();
    return true;
  });
  TFactorPageFrame* p = Open(Vc2frm_CanDS402_Factor::Unit());
  ASSERT_NE(p, nullptr);
  FactorAppRecord& r = FactorRecordOfView(0);
  UiTest::SelectComboItem(p->ComboBox_appl_mot_rotativo, 3);
  UiTest::TypeText(p->RecordMemo(p->FlowPanel_passo_denti_03), L"5.000");
  UiTest::TypeText(p->RecordMemo(p->FlowPanel_num_denti_ancd_03), L"20");
  // The pitch is stored in thousandths, so 5.000 becomes 5000, while the number of teeth is stored
  // as typed.
  EXPECT_EQ(r.ToothPitch, 5000u);
  EXPECT_EQ(r.TeethCount, 20);
  const FactorAppRecord saved = r;
  boxes->Clear();
  UiTest::Click(p->BitBtn_save);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Data Saved !");
  // Saving must leave the process's current folder as it was.
  EXPECT_EQ(fs::current_path(), cwd);
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 28 bytes of header and the 80 bytes of the record.
  ASSERT_EQ(bytes.size(), 108u);
  uint8_t x = 0;
  for (uint8_t b : bytes) x ^= b;
  // The file carries a check value chosen so that the exclusive or over all its bytes, the check
  // included, is 0.
  EXPECT_EQ(x, 0);
  EXPECT_EQ(bytes[19], 3);
  // The record is stored as it lies in memory, so a change to the order or size of its fields
  // changes the file format too.
  EXPECT_EQ(std::memcmp(bytes.data() + 28, &saved, 80), 0);

  // Changed on the page, then loaded back: the record and the page again.
  UiTest::SelectComboItem(p->ComboBox_appl_mot_rotativo, 6);
  // Makes sure the record really differs from the saved one, or the comparison after loading would
  // prove nothing.
  ASSERT_EQ(r.AppType, 6);
  UiTest::Click(p->BitBtn_open);
  EXPECT_EQ(std::memcmp(&r, &saved, sizeof r), 0);
  EXPECT_EQ(p->ComboBox_appl_mot_rotativo->ItemIndex(), 3);
  EXPECT_EQ(p->PageControl_factor_tool->ActivePage(), p->TabSheets[3]);
  // One dialog for saving and one for opening, both started in the drive data folder.
  ASSERT_EQ(initialDirs.size(), 2u);
  for (const UnicodeString& d : initialDirs) EXPECT_EQ(d, _VxCm.InverterFolder);

  UiTest::SetDialogHook(previous);
  _VxCm.InverterFolder = savedFolder;
  fs::remove_all(dir);
}
