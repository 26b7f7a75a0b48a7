// The homing-method combo of every line's homing pages, one row per line
// and bus (the line's homing record gives the method's field): the frame
// connected to the line's simulated drive, the page opened from its tree
// entry; the VC2 winder's remote-control page and the traverse's homing
// page hold the same combo.
//
// The drive holds each method of the CiA 402 table and some outside it in
// turn: the combo shows the item whose text names the method, and no
// selection for one its list does not hold (the print list, previewed
// from the main form's menu, names that one by its number); meanwhile
// nothing goes to the drive, not even at the page's opening on a method
// outside the list. Then the user picks each item: the drive receives the
// method its text names. The expected item comes from the texts, not from
// the mapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/drive/HomingMethods.h"
#include "core/forms/FormxMain.h"
#include "core/forms/DevSet_Print.h"
#include "platform/sys/Str.h"
#include "tests/print/PrintDumpLines.h"
#include "tests/vc2/files/print/PrintFrameParts.h"
#include "tests/vc1/main/FrameFixture.h"
#include "tests/vc2/main/frame/fieldbus/FieldbusFrameFixture.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Homing.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_hp.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Homing.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_hp.h"
#include "vc2/machine/Vc2frm_Zet_HomePos.h"
#include "vc2/machine/Vc2frm_winder_ctrlremote.h"

namespace {

// The method an item's text names: "17-Switch CCW" 17, "[-4]-Mech. stop
// CW" -4.
bool MethodOfText(const std::wstring& text, int& method) {
  const std::size_t start = !text.empty() && text[0] == L'[' ? 1 : 0;
  std::size_t end = start;
  if (end < text.size() && text[end] == L'-') ++end;
  while (end < text.size() && text[end] >= L'0' && text[end] <= L'9') ++end;
  if (end == start || (start && (end >= text.size() || text[end] != L']'))) return false;
  method = std::stoi(text.substr(start, end - start));
  return true;
}

// VC1 over its serial line; the drive follows its bus until the user takes
// it over (the page takes the drive's values only then).
class Vc1Line : public vc1frame::Vc1FrameTest {
 protected:
  explicit Vc1Line(const Vc1HomingLine& record) : line(record) {}
  const Vc1HomingLine& line;
  void DriveHolds(int16_t method) {
    const Vc1ImageField& f = line.method;
    sim->Drive().WithImage([&](std::vector<uint8_t>& img) {
      if (f.size == 1)
        img[f.offset] = static_cast<uint8_t>(method);
      else
        vc1frame::PutBe16(img, f.offset, static_cast<uint16_t>(method));
    });
  }
  int16_t DriveMethod() const {
    const Vc1ImageField& f = line.method;
    const std::vector<uint8_t> b = sim->Drive().ReadImage(f.offset, f.size);
    return f.size == 1 ? static_cast<int8_t>(b[0]) : static_cast<int16_t>(b[0] << 8 | b[1]);
  }
  bool Connect(uint16_t controlType, const wchar_t* parent) {
    sim->Drive().WithImage([controlType](std::vector<uint8_t>& img) {
      vc1frame::PutBe16(img, vc1off::ControlType, controlType);
      vc1frame::PutBe16(img, Vc1Fields::kModbusControlMode.offset, 3);  // position: the positioner folder
    });
    DriveFollowsItsBus();
    TVC1FrameMain* f = Open();
    if (!f) return false;
    ConnectOnline();
    return !HasFatalFailure() && OpenEntry(f, parent, L"Ricerca Origine");
  }
  void TakeOver() {
    ASSERT_TRUE(PumpUntil([] { return VC1FrameMain->SpeedButton_bus_remote->Enabled(); }, 5000));
    UiTest::Click(VC1FrameMain->SpeedButton_bus_remote);
  }
  std::size_t Writes() const { return sim->ImageWrites().size(); }
};

class Vc1Cia402 : public Vc1Line {
 public:
  static constexpr const char* kName = "VC1_CiA402";
  static constexpr const wchar_t* kPrintedList = L"Canopen";  // the selection's item that prints the method
  static constexpr int kItems = 32;
  static constexpr int kLowest = 0;  // no homing against a mechanical stop

 protected:
  Vc1Cia402() : Vc1Line(kVc1HomingCia402) {}
  TComboBox* OpenPage() {
    if (!Connect(2, L"CanOpen CiA402")) return nullptr;
    TVC1Frame_CanDS402_Homing* p = VC1Frame_CanDS402_Homing(0);
    return p ? p->ComboBox_hp_modo : nullptr;
  }
};

class Vc1Modbus : public Vc1Line {
 public:
  static constexpr const char* kName = "VC1_Modbus";
  static constexpr const wchar_t* kPrintedList = L"Modbus";
  static constexpr int kItems = 32;
  static constexpr int kLowest = 0;

 protected:
  Vc1Modbus() : Vc1Line(kVc1HomingModbus) {}
  TComboBox* OpenPage() {
    if (!Connect(1, L"Posizionatore")) return nullptr;
    TVC1Frame_mdb_pos_hp* p = VC1Frame_mdb_pos_hp(0);
    return p ? p->ComboBox_hp_modo : nullptr;
  }
};

// VC2 over USB; the drive is not under the tool's remote control until the
// user's turn (then its parameters may be edited).
class Vc2Line : public Vc2FieldbusFrameTest {
 protected:
  explicit Vc2Line(const DictImageField& methodField) : method(methodField) {}
  const DictImageField& method;
  void DriveHolds(int16_t m) {
    const DictImageField& f = method;
    if (f.size == 1)
      sim_.SetImageU8(f.offset, static_cast<uint8_t>(m));
    else
      sim_.SetImageU16(f.offset, static_cast<uint16_t>(m));
  }
  int16_t DriveMethod() const {
    const DictImageField& f = method;
    return f.size == 1 ? static_cast<int8_t>(sim_.ImageU8(f.offset)) : static_cast<int16_t>(sim_.ImageU16(f.offset));
  }
  void TakeOver() { sim_.SetStatusBit(9, 1, false); }
  std::size_t Writes() const { return ImageWritesSince(0).size(); }
};

class Vc2Cia402 : public Vc2Line {
 public:
  static constexpr const char* kName = "VC2_CiA402";
  static constexpr const wchar_t* kPrintedList = L"Canopen";
  static constexpr int kItems = 36;
  static constexpr int kLowest = -4;

 protected:
  Vc2Cia402() : Vc2Line(kVc2HomingCia402.method) {}
  TComboBox* OpenPage() {
    if (!StartFieldbus(2) || !Vc2FieldbusFrameTest::OpenPage({L"CanOpen CiA402", L"Ricerca Origine"})) return nullptr;
    TVC2Frame_CanDS402_Homing* p = VC2Frame_CanDS402_Homing(0);
    return p ? p->ComboBox_hp_modo : nullptr;
  }
};

class Vc2Modbus : public Vc2Line {
 public:
  static constexpr const char* kName = "VC2_Modbus";
  static constexpr const wchar_t* kPrintedList = L"Modbus";
  static constexpr int kItems = 36;
  static constexpr int kLowest = -4;

 protected:
  Vc2Modbus() : Vc2Line(kVc2HomingModbus.method) {}
  TComboBox* OpenPage() {
    if (!StartFieldbus(1) || !Vc2FieldbusFrameTest::OpenPage({L"ModBus", L"Posizionatore", L"Ricerca Origine"}))
      return nullptr;
    TVC2Frame_mdb_pos_hp* p = VC2Frame_mdb_pos_hp(0);
    return p ? p->ComboBox_hp_modo : nullptr;
  }
};

// The winder's remote-control page, in a winder (role 0) that sends both
// the unwinder's and the wire guide's data: the wire guide's homing method.
class Vc2Winder : public Vc2Line {
 public:
  static constexpr const char* kName = "VC2_Winder";
  static constexpr const wchar_t* kPrintedList = L"Modbus";
  static constexpr int kItems = 36;
  static constexpr int kLowest = -4;

 protected:
  Vc2Winder() : Vc2Line(Vc2Fields::kHomingMethod_1640) {}
  TComboBox* OpenPage() {
    sim_.SetImageU16(Vc2Fields::kMode.offset, 0);
    sim_.SetImageU16(Vc2Fields::kApplicationType.offset, 2);
    if (!StartFieldbus(1) || !Vc2FieldbusFrameTest::OpenPage({L"ModBus", L"Avv/Svol/Guida", L"Controllo remoto"}))
      return nullptr;
    TVC2Frame_Winder_CtrlRemote* p = VC2Frame_Winder_CtrlRemote(0);
    return p ? p->ComboBox_hp_modo : nullptr;
  }
};

// The traverse's homing page ("Zettatura"), on the method field of the
// Modbus family.
class Vc2Traverse : public Vc2Line {
 public:
  static constexpr const char* kName = "VC2_Traverse";
  static constexpr const wchar_t* kPrintedList = L"Modbus";
  static constexpr int kItems = 36;
  static constexpr int kLowest = -4;

 protected:
  Vc2Traverse() : Vc2Line(kVc2HomingTraverse.method) {}
  TComboBox* OpenPage() {
    if (!StartFieldbus(1) || !Vc2FieldbusFrameTest::OpenPage({L"ModBus", L"Zettatura", L"Ricerca Origine"}))
      return nullptr;
    TVC2Frame_Zet_HomePos* p = VC2Frame_Zet_HomePos(0);
    return p ? p->ComboBox_hp_modo : nullptr;
  }
};

std::wstring Shown(TComboBox* combo) {
  const int i = combo->ItemIndex;
  return i >= 0 && i < combo->Items->Count() ? std::wstring(combo->Items->Strings[i]()) : L"(none)";
}

// Methods the table does not hold: reserved, beyond it, below it.
const std::vector<int16_t> kOutside = {15, 16, 31, 32, 36, -5};

bool Listed(int16_t method, int lowest) {
  return method >= lowest && CiaHomingMethodToIndex(method) < kCiaHomingMethodCount;
}

// Waits until the combo shows the method: its item, or no selection for a
// method without one.
template <class R>
::testing::AssertionResult ShowsMethod(TComboBox* combo, int16_t method) {
  const bool listed = Listed(method, R::kLowest);
  int shown = -999;
  const bool ok = PumpUntil(
      [&] { return listed ? MethodOfText(Shown(combo), shown) && shown == method : combo->ItemIndex == -1; }, 5000);
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "method " << method << " shown as " << WideToUtf8(Shown(combo));
}

// The parameter list the user previews from the main form's menu, the
// selection's item that names `list` chosen: its lines.
std::vector<std::wstring> PreviewedList(const wchar_t* list) {
  Printer()->IgnoreSystemPrinters(true);
  PumpUntil([] { return FormMain->Menu_AnteprimadiStampa->Enabled(); }, 5000);
  std::wstring dump;
  {
    const PreviewListAnswers preview(-1, [list] {
      TRadioGroup* g = DevForm_Set_Print->RadioGroup_print_list_select;
      for (int i = 0; i < g->Items->Count(); ++i)
        if (std::wstring(g->Items->Strings[i]()).find(list) != std::wstring::npos) UiTest::SelectRadioItem(g, i);
    });
    UiTest::ClickMenu(FormMain->Menu_AnteprimadiStampa);
    dump = preview.dump;
  }
  Printer()->IgnoreSystemPrinters(false);
  std::vector<std::wstring> lines;
  std::wstringstream in(dump);
  for (std::wstring l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// A print line without its value: kind, code, description.
std::wstring RowKey(const std::wstring& line) {
  std::size_t p = 0;
  for (int i = 0; i < 3; ++i) p = line.find(L'|', p) + 1;
  return line.substr(0, p);
}

template <class Row>
class HomingMethodLinesTest : public Row {
 protected:
  // The page opened from its tree entry with the drive holding `method`:
  // its combo, listing the row's items and showing the method; null when
  // it did not open so.
  TComboBox* OpenHolding(int16_t method) {
    this->DriveHolds(method);
    TComboBox* combo = this->OpenPage();
    if (!combo) return nullptr;
    EXPECT_EQ(combo->Items->Count(), Row::kItems);
    EXPECT_TRUE(ShowsMethod<Row>(combo, method));
    return combo;
  }
};

using Rows = ::testing::Types<Vc1Cia402, Vc1Modbus, Vc2Cia402, Vc2Modbus, Vc2Winder, Vc2Traverse>;
struct RowName {
  template <class T>
  static std::string GetName(int) {
    return T::kName;
  }
};
TYPED_TEST_SUITE(HomingMethodLinesTest, Rows, RowName);

TYPED_TEST(HomingMethodLinesTest, TheComboShowsTheDrivesMethodAndSendsOnlyTheUsersPick) {
  using R = TypeParam;
  TComboBox* combo = this->OpenHolding(31);
  ASSERT_NE(combo, nullptr) << "the page opened from its tree entry";

  std::vector<int16_t> methods(CiaHomingMethodTable, CiaHomingMethodTable + kCiaHomingMethodCount);
  methods.insert(methods.end(), kOutside.begin(), kOutside.end());
  for (int16_t m : methods) {
    // Method 1 first, so that each method is told from the one before.
    for (int16_t step : {int16_t{1}, m}) {
      this->DriveHolds(step);
      EXPECT_TRUE(ShowsMethod<R>(combo, step));
    }
  }
  UiTest::ProcessMessagesFor(300);
  EXPECT_EQ(this->Writes(), 0u) << "showing the drive's method writes nothing back";
  EXPECT_EQ(this->DriveMethod(), kOutside.back()) << "the drive keeps a method outside the list";

  this->TakeOver();
  ASSERT_TRUE(PumpUntil([&] { return combo->Enabled(); }, 5000)) << "the user may edit";
  for (int item = R::kItems - 1; item >= 0; --item) {
    SCOPED_TRACE("item " + std::to_string(item));
    int method = 0;
    ASSERT_TRUE(MethodOfText(std::wstring(combo->Items->Strings[item]()), method));
    UiTest::SelectComboItem(combo, item);
    EXPECT_TRUE(PumpUntil([&] { return this->DriveMethod() == method; }, 5000))
        << "the drive holds " << this->DriveMethod() << ", the item names " << method;
  }
}

// A method without an item of its own, held by the drive with the page
// open: the combo shows no selection, the previewed list prints the
// method's number in every row that prints the method, and nothing goes to
// the drive.
TYPED_TEST(HomingMethodLinesTest, AMethodWithoutAnItemShowsNoneAndPrintsItsNumber) {
  using R = TypeParam;
  TComboBox* combo = this->OpenHolding(17);
  ASSERT_NE(combo, nullptr) << "the page opened from its tree entry";
  // The rows that print the method: those that name method 17 now.
  std::vector<std::wstring> rows;
  for (const std::wstring& l : PreviewedList(R::kPrintedList))
    if (l.find(L"|17-") != std::wstring::npos) rows.push_back(RowKey(l));
  ASSERT_FALSE(rows.empty()) << "the list prints the homing method";

  for (int16_t m : {int16_t{15}, int16_t{16}, int16_t{31}, int16_t{32}, int16_t{-5}}) {
    SCOPED_TRACE("method " + std::to_string(m));
    this->DriveHolds(1);
    ASSERT_TRUE(ShowsMethod<R>(combo, 1));
    this->DriveHolds(m);
    ASSERT_TRUE(ShowsMethod<R>(combo, m));
    EXPECT_EQ(combo->ItemIndex, -1) << WideToUtf8(Shown(combo));
    const std::vector<std::wstring> lines = PreviewedList(R::kPrintedList);
    for (const std::wstring& row : rows) {
      int printed = 0;
      for (const std::wstring& l : lines)
        if (l.rfind(row, 0) == 0) {
          ++printed;
          EXPECT_EQ(PrintDumpValueOf(l), std::to_wstring(m)) << WideToUtf8(l);
        }
      EXPECT_GT(printed, 0) << WideToUtf8(row);
    }
  }
  UiTest::ProcessMessagesFor(300);
  EXPECT_EQ(this->Writes(), 0u) << "showing and printing the drive's method writes nothing back";
  EXPECT_EQ(this->DriveMethod(), -5);
}

}  // namespace
