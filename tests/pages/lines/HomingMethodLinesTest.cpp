// The homing-method combo of every line's homing pages, one row per line
// and bus (the line's homing record gives the method's field): the frame
// connected to the line's simulated drive, the page opened from its tree
// entry; the VC2 winder's remote-control page holds the same combo.
//
// The drive holds each method of the CiA 402 table and some outside it in
// turn: the combo shows the item whose text names the method, and "0-No
// Homing" for one its list does not hold; meanwhile nothing goes to the
// drive, not even at the page's opening on a method outside the list.
// Then the user picks each item: the drive receives the method its text
// names. The expected item comes from the texts, not from the mapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/drive/HomingMethods.h"
#include "platform/sys/Str.h"
#include "tests/vc1/main/FrameFixture.h"
#include "tests/vc2/main/frame/fieldbus/FieldbusFrameFixture.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Homing.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_hp.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Homing.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_hp.h"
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

template <class Row>
class HomingMethodLinesTest : public Row {};

using Rows = ::testing::Types<Vc1Cia402, Vc1Modbus, Vc2Cia402, Vc2Modbus, Vc2Winder>;
struct RowName {
  template <class T>
  static std::string GetName(int) {
    return T::kName;
  }
};
TYPED_TEST_SUITE(HomingMethodLinesTest, Rows, RowName);

std::wstring Shown(TComboBox* combo) {
  const int i = combo->ItemIndex;
  return i >= 0 && i < combo->Items->Count() ? std::wstring(combo->Items->Strings[i]()) : L"(none)";
}

TYPED_TEST(HomingMethodLinesTest, TheComboShowsTheDrivesMethodAndSendsOnlyTheUsersPick) {
  using R = TypeParam;
  // Methods the table does not hold: reserved, beyond it, below it.
  const std::vector<int16_t> kOutside = {15, 16, 31, 32, 36, -5};
  constexpr int16_t kAtOpening = 31;
  this->DriveHolds(kAtOpening);
  TComboBox* combo = this->OpenPage();
  ASSERT_NE(combo, nullptr) << "the page opened from its tree entry";
  ASSERT_EQ(combo->Items->Count(), R::kItems);
  EXPECT_EQ(Shown(combo).rfind(L"0-", 0), 0u) << WideToUtf8(Shown(combo));

  std::vector<int16_t> methods(CiaHomingMethodTable, CiaHomingMethodTable + kCiaHomingMethodCount);
  methods.insert(methods.end(), kOutside.begin(), kOutside.end());
  for (int16_t m : methods) {
    SCOPED_TRACE("method " + std::to_string(m));
    // A method outside the row's list shows "0-No Homing" (method 0).
    const bool listed = m >= R::kLowest && CiaHomingMethodToIndex(m) != kCiaHomingFallbackIndex;
    const int expected = listed ? m : 0;
    // Method 1 first, so that a method shown as "0-No Homing" is told from
    // the one before.
    for (int16_t step : {int16_t{1}, m}) {
      this->DriveHolds(step);
      const int want = step == m ? expected : 1;
      int shown = -999;
      EXPECT_TRUE(PumpUntil([&] { return MethodOfText(Shown(combo), shown) && shown == want; }, 5000))
          << "shown " << WideToUtf8(Shown(combo));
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

}  // namespace
