// Shared set-up of the numeric editor and page-function tests: a small
// dictionary of our own made active over private images, the dictionary's
// inputs under the test's control, English texts, "." as decimal separator,
// a shown form with a one-row flow panel as host, recorded message boxes
// and a recording send callback.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/MemoUpDwx.h"
#include "core/forms/WindowParts.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/support/DescriptorRows.h"

namespace memotest {

// Image offsets of the dictionary's variables.
enum : uint32_t {
  kOffGain = 200,        // int16, 2 decimals, signed, -1000..1000 raw, level 0
  kOffAllBitsU = 204,    // uint32, max with all 32 bits set, unsigned
  kOffAllBitsS = 208,    // int32, max with all 32 bits set, signed
  kOffFloat3 = 212,      // float, 3 decimals, 0..10
  kOffFloat2 = 216,      // float, 2 decimals, 0..100
  kOffLevel1 = 220,      // uint16, access level 1
  kOffLevel2 = 222,      // uint16, access level 2
  kOffMissing = 300,     // not in the dictionary
};

inline const wchar_t* const kGainNames[4] = {L"Guadagno", L"Speed gain", L"Gain", L"增益"};

inline uint32_t Attr(uint32_t size, uint32_t decimals, bool isSigned, uint32_t level = 0) {
  return attr::kWritable | (size << attr::kSizeShift) | (decimals << attr::kDecShift) |
         (isSigned ? attr::kSigned : 0u) | (level << attr::kLevelShift);
}

inline VarDescriptor Row(uint32_t key, uint32_t place, uint32_t max, uint32_t min, uint32_t a, uint8_t type,
                         const wchar_t* const* names = nullptr, const wchar_t* unit = nullptr) {
  return DescriptorRow(kColModbus, key, 0, place, min, max, a, type, names, unit);
}

// Records the fields handed to the send callback.
inline std::vector<const void*>& Sent() {
  static std::vector<const void*> s;
  return s;
}
inline void RecordSend(const void* field) { Sent().push_back(field); }

class MemoFixture : public ::testing::Test {
 protected:
  std::vector<uint8_t> image[2];
  std::vector<uint8_t> live;
  std::vector<std::wstring> warnings;
  uint8_t lang = 1;
  uint16_t activeBus = 1;
  uint8_t busState = 0;
  TForm* form = nullptr;
  TFlowPanel* panel = nullptr;
  std::unique_ptr<UiTest::MessageBoxRecorder> boxes;

  void SetUp() override {
    GlobvarInit();
    UiTest::EnsureApplication();
    savedLanguage_ = Settings.UiLanguage;
    savedDeviceType_ = Settings.DeviceType;
    Settings.UiLanguage = lang;
    Settings.DeviceType = kDeviceVc2Usb;
    memo::SetDecimalSeparator(L'.');

    savedHost_ = DevHost();
    DictHost& h = DevHost();
    h.uiLanguage = [this] { return lang; };
    h.deviceType = [] { return uint8_t{1}; };
    h.activeControlSource = [this] { return activeBus; };
    h.busControlState = [this] { return busState; };
    h.fieldbusBoardCode = [] { return uint8_t{0}; };
    h.driveDeviceCode = [] { return uint32_t{0}; };
    h.warning = [this](const std::wstring& t) { warnings.push_back(t); };
    DevResetWarningMaskForTest();

    rows_ = {
        Row(0x0120, kOffGain, 1000, static_cast<uint32_t>(-1000), Attr(2, 2, true), kTypeI16, kGainNames, L"rpm"),
        Row(0x0121, kOffAllBitsU, 0xFFFFFFFFu, 0, Attr(4, 0, false), kTypeUI32),
        Row(0x0123, kOffAllBitsS, 0xFFFFFFFFu, 0x80000000u, Attr(4, 0, true), kTypeI32),
        Row(0x0125, kOffFloat3, 10, 0, Attr(4, 3, false), kTypeF32),
        Row(0x0127, kOffFloat2, 100, 0, Attr(4, 2, false), kTypeF32),
        Row(0x0129, kOffLevel1, 100, 0, Attr(2, 0, false, 1), kTypeUI16),
        Row(0x012A, kOffLevel2, 100, 0, Attr(2, 0, false, 2), kTypeUI16),
    };
    main_ = VariableTable{rows_.data(), static_cast<uint32_t>(rows_.size()), false, nullptr, "memo test"};
    extra_ = VariableTable{nullptr, 0, true, nullptr, "memo test extra"};
    for (auto& i : image) i.assign(kDictImageSize, 0);
    live.assign(16, 0);
    savedContext_ = DictActive();
    const DictLineTables t{&main_, &extra_, nullptr, 0, 88, 90, 1};
    DevSelectDictionary(DictActive(), t, {image[0].data(), image[1].data(), live.data(), 16}, index_,
                        extraIndex_);
    SetBus(1);

    boxes = std::make_unique<UiTest::MessageBoxRecorder>();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 420 + form->FrameWidth(), 240 + form->FrameHeight());
    panel = PlacedControl<TFlowPanel>(form, form, 8, 8, 380, 30);
    panel->FlowStyle = fsRightLeftTopBottom;
    panel->AutoWrap = false;
    panel->Alignment = taLeftJustify;
    form->Show();
    Sent().clear();
  }

  void TearDown() override {
    delete form;
    UiTest::ProcessMessages();
    boxes.reset();
    DictActive() = savedContext_;
    DevHost() = savedHost_;
    DevResetWarningMaskForTest();
    memo::SetDecimalSeparator(0);
    Settings.UiLanguage = savedLanguage_;
    Settings.DeviceType = savedDeviceType_;
    GlobvarDone();
  }

  // ControlSource word of both views.
  void SetBus(uint16_t bus) {
    std::memcpy(image[0].data() + 90, &bus, 2);
    std::memcpy(image[1].data() + 90, &bus, 2);
  }

  template <class T>
  T* At(int view, uint32_t offset) {
    return reinterpret_cast<T*>(image[view].data() + offset);
  }

  int Exceptions() const {
    int n = 0;
    for (const auto& c : boxes->Calls)
      if (c.kind == UiTest::MessageBoxCall::kException) ++n;
    return n;
  }

 private:
  std::vector<VarDescriptor> rows_;
  VariableTable main_{};
  VariableTable extra_{};
  VarTableIndex index_;
  ExtraIndex extraIndex_;
  DictContext savedContext_;
  DictHost savedHost_;
  uint8_t savedLanguage_ = 0;
  uint8_t savedDeviceType_ = 0;
};

}  // namespace memotest
