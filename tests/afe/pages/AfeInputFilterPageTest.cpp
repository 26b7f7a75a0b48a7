// The AFE input filter page, opened from its node under the input page of
// each control-source subtree: eight editors and a list of eight under a
// fieldbus, eleven under I/O and Modbus, chosen when the frame is made; each
// row labelled with its input.
#include <gtest/gtest.h>

#include <string>

#include "afe/pages/Afefrm_input_flt.h"
#include "tests/afe/pages/AfePageFixture.h"

namespace {

class AfeInputFilterPageTest : public AfePageTest {
 protected:
  TAfeFrame_input_flt* OpenUnder(uint16_t source) {
    SetSource(source);
    AfeRebuildControlSubtree(0);
    OpenPage(AfeInputFilterNode(), Afefrm_input_flt::Unit());
    return AfeFrame_input_flt(0);
  }
  int Polled() {
    for (int i = 0; i < 6; ++i) {
      Tick(Afefrm_input_flt::Unit(), 20);
      link->Pump();
    }
    return link->ReadLists().empty() ? -1 : link->ReadLists().back().entries;
  }
};

TEST_F(AfeInputFilterPageTest, EditorsRowsAndPolledFieldsFollowTheSourceAtCreation) {
  struct Case {
    uint16_t source;
    std::size_t editors;
    int lastRow;
  };
  const Case cases[] = {{0, 11, 10}, {1, 11, 10}, {2, 8, 7}, {4, 8, 7}};
  for (const Case& c : cases) {
    TAfeFrame_input_flt* p = OpenUnder(c.source);
    ASSERT_NE(p, nullptr) << c.source;
    EXPECT_EQ(p->Editors().size(), c.editors) << c.source;
    EXPECT_EQ(p->Panel_In[8]->Visible(), c.lastRow == 10) << c.source;
    // Each row shown names its input as the drive's terminals do.
    for (int i = 0; i <= c.lastRow; ++i) EXPECT_EQ(p->Panel_InLabel[i]->Caption(), L"I." + std::to_wstring(i)) << i;
    const TPanel* last = p->Panel_In[c.lastRow];
    EXPECT_EQ(p->Panel_frm->GetHeight(), last->GetTop() + last->GetHeight() + 15) << c.source;
    EXPECT_EQ(Polled(), static_cast<int>(c.editors)) << c.source;
    link->Clear();
    // Another page: the switch frees this frame, the next is made anew.
    Open(AfeOutputNode());
    EXPECT_EQ(AfeFrame_input_flt(0), nullptr);
  }
}

TEST_F(AfeInputFilterPageTest, AnEditAtTheLargestTimeIsWritten) {
  SetImg(0, 288, 100);
  TAfeFrame_input_flt* p = OpenUnder(2);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GroupBox_input_digitali->Caption(), L"Filtro ingressi digitali");
  link->Clear();
  UiTest::TypeText(Editor(p, 0)->Memo, L"6000.0");
  link->Pump();
  EXPECT_EQ(Img(0, 288), 60000);
  ASSERT_EQ(link->Writes().size(), 1u);
  EXPECT_EQ(link->Writes()[0].place, 288u);
}

}  // namespace
