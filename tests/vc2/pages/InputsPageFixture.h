// Shared set-up of the tests of the field-bus inputs pages (Modbus,
// Profibus, Profinet, CiA 402, EtherNet/IP): the bus `Source` controls both
// views, Open(view) opens the page with the tool's edit rights, and the
// helpers the tables of these tests share.
#pragma once
#include <vector>

#include "PageFixture.h"

namespace pagetest {

template <class Frame, PageUnit& (*UnitOf)(), uint16_t Source>
class InputsPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    SetControlSource(Source);
  }
  Frame* Open(uint8_t view = 0) {
    PageUnit& unit = UnitOf();
    unit.PageCreate(view, host);
    unit.PageState(0x09);
    return PageInstance<Frame>(unit, view);
  }
  // A byte in image 0, its read-back copy and the drive.
  void SetLiveByte(uint32_t off, uint8_t v) {
    _VC2.DriveImage[0][off] = v;
    link->SetReadBack(off, &v, 1);
    link->SetDrive(off, &v, 1);
  }
  // The image offsets of the writes, in order.
  static std::vector<uint32_t> Places(const std::vector<FakeRequest>& writes) {
    std::vector<uint32_t> out;
    for (const FakeRequest& w : writes) out.push_back(w.place);
    return out;
  }
};

}  // namespace pagetest
