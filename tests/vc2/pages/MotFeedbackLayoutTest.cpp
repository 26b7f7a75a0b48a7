// Layout of the motor feedback page: for every sheet and every variant of
// drive model, motor type and view that changes what is shown, no visible
// control is cut off by its parent, none overlaps a sibling or the caption
// text of its row, the status grids show all their cells, and the size
// the page reports covers everything so the host scrolls to all of it.
// FVS_LAYOUT_PNG_DIR=<dir> also saves each variant as a picture.
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <typeinfo>

#include "PageFixture.h"
#include "platform/ui/Grids.h"
#include "vc2/pages/motor/Vc2frm_mot_feedback.h"

using namespace pagetest;

namespace {

using MF = TVC2Frame_mot_feedback;
enum : uint32_t {
  kOffMotorType = 218,
  kOffFeedbackType = 242,
  kOffMotorFlags2 = 620,
};

struct Variant {
  const char* name;
  unsigned model;
  uint8_t view;
  uint16_t feedback;
  uint16_t motor;
  uint16_t flags2;
  bool service;
  uint16_t single;
  uint16_t multi;
  uint8_t language = 1;  // 0 Italian, 1 English
};

// Each feedback family, the variants that add or remove rows, and the
// offline view (no reset buttons, no offset buttons).
const Variant kVariants[] = {
    {"encoder", 2, 0, 0, 0, 0, true, 13, 12},
    {"encoder_dc_motor", 2, 0, 0, 2, 0, false, 13, 12},
    {"encoder_sincos", 2, 0, 10, 0, 0, true, 13, 12},
    {"encoder_linear", 2, 0, 0, 1, 0, false, 13, 12},
    {"ssi_linear", 2, 0, 3, 1, 0, false, 13, 12},
    {"biss_linear", 2, 0, 6, 1, 0x0400, false, 20, 12},
    {"ssi_linear_italian", 2, 0, 3, 1, 0, true, 13, 12, 0},
    {"biss_linear_italian", 2, 0, 8, 1, 0x0400, true, 20, 12, 0},
    {"encoder_halls_italian", 2, 0, 1, 1, 0, true, 13, 12, 0},
    {"resolver_italian", 2, 0, 5, 0, 0, true, 13, 12, 0},
    {"sensorless_pm_italian", 2, 0, 4, 0, 0, false, 13, 12, 0},
    {"sensorless_induction_italian", 2, 0, 4, 4, 0, false, 13, 12, 0},
    {"encoder_halls", 2, 0, 1, 0, 0, true, 13, 12},
    {"encoder_halls_offline", 2, 1, 1, 0, 0, false, 13, 12},
    {"halls", 2, 0, 2, 0, 0, true, 13, 12},
    {"ssi32", 2, 0, 3, 0, 0, true, 13, 12},
    {"ssi64", 2, 0, 3, 0, 0, true, 13, 20},
    {"ssi_sincos", 2, 0, 11, 0, 0, true, 13, 12},
    {"ssi_renishaw", 2, 0, 12, 0, 0, true, 20, 12},
    {"ssi_offline", 2, 1, 3, 0, 0, false, 13, 12},
    {"sensorless_pm", 2, 0, 4, 0, 0, false, 13, 12},
    {"sensorless_pm_model0", 0, 0, 4, 0, 0, false, 13, 12},
    {"sensorless_induction", 2, 0, 4, 4, 0, false, 13, 12},
    {"sensorless_vhz", 2, 0, 4, 3, 0, false, 13, 12},
    {"resolver_model1", 1, 0, 5, 0, 0, true, 13, 12},
    {"resolver_model2", 2, 0, 5, 0, 0, true, 13, 12},
    {"resolver_dc_motor", 3, 0, 5, 2, 0, false, 13, 12},
    {"biss_auto", 2, 0, 6, 0, 0, true, 20, 12},
    {"biss_manual", 2, 0, 6, 0, 0x0400, true, 20, 12},
    {"biss_sincos", 2, 0, 8, 0, 0x0400, true, 20, 12},
    {"endat", 2, 0, 7, 0, 0, true, 20, 12},
    {"hiperface", 3, 0, 13, 0, 0, true, 20, 12},
    {"biss_offline", 2, 1, 6, 0, 0, false, 20, 12},
};

// Test output names the variant instead of dumping its bytes.
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

std::string Describe(const TControl* c) {
  std::ostringstream o;
  o << typeid(*c).name();
  if (auto* p = dynamic_cast<const TPanel*>(c)) {
    std::wstring w = p->Caption();
    o << " '" << std::string(w.begin(), w.end()) << "'";
  }
  if (auto* g = dynamic_cast<const TGroupBox*>(c)) {
    std::wstring w = g->Caption();
    o << " '" << std::string(w.begin(), w.end()) << "'";
  }
  o << " [" << c->GetLeft() << "," << c->GetTop() << " " << c->GetWidth() << "x" << c->GetHeight() << "]";
  return o.str();
}

bool Overlap(const TControl* a, const TControl* b) {
  return a->GetLeft() < b->GetLeft() + b->GetWidth() && b->GetLeft() < a->GetLeft() + a->GetWidth() &&
         a->GetTop() < b->GetTop() + b->GetHeight() && b->GetTop() < a->GetTop() + a->GetHeight();
}

// The children actually on screen: of a page control only the page shown.
std::vector<TControl*> ShownChildren(TWinControl* w) {
  std::vector<TControl*> v;
  if (auto* pc = dynamic_cast<TPageControl*>(w)) {
    TTabSheet* s = pc->ActivePage();
    if (s && s->Visible()) v.push_back(s);
    return v;
  }
  for (int i = 0; i < w->ControlCount(); ++i) {
    TControl* c = w->Controls[i];
    if (c->Visible() && !dynamic_cast<TTabSheet*>(c)) v.push_back(c);
  }
  return v;
}

// Left edge of the caption text a row panel draws, and how far it runs.
int CaptionRight(TWinControl* w) {
  std::wstring caption;
  const TFont* font = nullptr;
  if (auto* fp = dynamic_cast<TFlowPanel*>(w)) {
    caption = fp->Caption();
    font = fp->Font;
  } else if (auto* p = dynamic_cast<TPanel*>(w)) {
    if (p->Alignment() != taLeftJustify) return 0;
    caption = p->Caption();
    font = p->Font;
  }
  if (!font || caption.empty()) return 0;
  return 2 + ScreenTextWidth(*font, caption);
}

void CheckTree(TWinControl* w, const std::string& path, std::vector<std::string>& faults) {
  const int cw = w->GetClientWidth(), ch = w->GetClientHeight();
  int top = 0;
  if (auto* g = dynamic_cast<TGroupBox*>(w)) top = std::abs(g->Font->Height);
  const std::vector<TControl*> kids = ShownChildren(w);
  const int captionRight = CaptionRight(w);
  for (std::size_t i = 0; i < kids.size(); ++i) {
    TControl* c = kids[i];
    const std::string where = path + " > " + Describe(c);
    if (c->GetLeft() < 0 || c->GetTop() < top || c->GetLeft() + c->GetWidth() > cw ||
        c->GetTop() + c->GetHeight() > ch || c->GetWidth() <= 0 || c->GetHeight() <= 0)
      faults.push_back("cut off: " + where + " in client " + std::to_string(cw) + "x" + std::to_string(ch));
    if (captionRight > 0 && c->GetLeft() < captionRight && c->GetTop() < ch / 2 + 8)
      faults.push_back("covers its row's caption: " + where + " caption ends at " + std::to_string(captionRight));
    for (std::size_t j = i + 1; j < kids.size(); ++j)
      if (!dynamic_cast<TTabSheet*>(kids[j]) && Overlap(c, kids[j]))
        faults.push_back("overlaps: " + where + " and " + Describe(kids[j]));
    if (auto* g = dynamic_cast<TStringGrid*>(c)) {
      int cols = 0;
      for (int k = 0; k < g->ColCount(); ++k) cols += g->ColWidths[k] + 1;
      const int rows = g->RowCount() * (g->DefaultRowHeight() + 1);
      if (cols > g->GetClientWidth() || rows > g->GetClientHeight())
        faults.push_back("grid cells cut: " + where + " needs " + std::to_string(cols) + "x" + std::to_string(rows));
    }
    if (auto* cw2 = dynamic_cast<TWinControl*>(c)) CheckTree(cw2, where, faults);
  }
}

// Bottom of every shown control, in the coordinates of `root`.
int Extent(TWinControl* w, int y0) {
  int bottom = 0;
  for (TControl* c : ShownChildren(w)) {
    const int y = y0 + c->GetTop();
    bottom = std::max(bottom, y + c->GetHeight());
    if (auto* cw = dynamic_cast<TWinControl*>(c)) bottom = std::max(bottom, Extent(cw, y));
  }
  return bottom;
}

// Reports each fault of the page's layout, after `what`.
void ExpectLaidOutWhole(MF* p, const std::string& what) {
  std::vector<std::string> faults;
  CheckTree(p->Panel_frm, "page", faults);
  for (const std::string& f : faults) ADD_FAILURE() << what << f;
}

class MotFeedbackPageTest : public PageTest {
 protected:
  PageUnit& unit = Vc2frm_mot_feedback::Unit();
  void TearDown() override {
    unit.PageDestroy(0);
    unit.PageDestroy(1);
    _VxCm.ServiceModeFlags = 0;
    PageTest::TearDown();
  }
  // The page of `view`, created on a drive that holds image 0.
  MF* Create(uint8_t view = 0) {
    link->CopyImage0ToReadBack();
    link->LoadDriveFromImage0();
    unit.PageCreate(view, host);
    return VC2Frame_mot_feedback(view);
  }
};

class MotFeedbackLayoutTest : public MotFeedbackPageTest, public ::testing::WithParamInterface<Variant> {};

TEST_P(MotFeedbackLayoutTest, EverythingShownFitsAndNothingOverlaps) {
  const Variant& v = GetParam();
  SetModel(v.model);
  Settings.UiLanguage = v.language;
  _VxCm.ServiceModeFlags = v.service ? 1 : 0;
  for (int i = 0; i < 2; ++i) {
    SetImg(i, 204, 1024);
    SetImg(i, 208, v.single);
    SetImg(i, 210, v.multi);
    SetImg(i, kOffFeedbackType, v.feedback);
    SetImg(i, kOffMotorType, v.motor);
    SetImg(i, kOffMotorFlags2, v.flags2);
  }
  _VxCm.CurrentViewIndex = v.view;
  MF* p = Create(v.view);
  ASSERT_NE(p, nullptr);
  UiTest::ProcessMessagesFor(50);

  std::vector<std::string> faults;
  CheckTree(p->Panel_frm, "page", faults);
  // Every page of the observer page controls.
  for (TPageControl* pc : {p->PageControl_Sensorless_BR, p->PageControl_Sensorless_IM}) {
    if (v.feedback != 4) break;
    const int shown = pc->ActivePageIndex();
    for (int i = 0; i < pc->PageCount(); ++i) {
      if (!pc->Pages[i]->TabVisible()) continue;
      pc->ActivePageIndex = i;
      UiTest::ProcessMessages();
      CheckTree(p->Panel_frm, "page (observer page " + std::to_string(i) + ")", faults);
    }
    pc->ActivePageIndex = shown;
  }
  for (const std::string& f : faults) ADD_FAILURE() << v.name << ": " << f;

  PageSizeInfo info{};
  Vc2frm_mot_feedback::PageSize(v.view, &info);
  EXPECT_GE(info.Height, Extent(p->Panel_frm, 0)) << v.name;
  EXPECT_GE(info.Height, 651) << v.name;
  EXPECT_EQ(info.Width, 580) << v.name;
  // The host scrolls to the whole page.
  EXPECT_GE(p->GetHeight(), info.Height) << v.name;

  if (const char* dir = std::getenv("FVS_LAYOUT_PNG_DIR")) {
    const std::string file = std::string(dir) + "/motfb_" + v.name + ".png";
    UiTest::GrabToPng(p, UnicodeString(std::wstring(file.begin(), file.end())));
  }
}

INSTANTIATE_TEST_SUITE_P(Sheets, MotFeedbackLayoutTest, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<Variant>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// Rows hidden and shown again, and the BiSS state panel moved between the
// SSI and BiSS sheets, come back in their places as the user goes from one
// feedback type to the next.
class MotFeedbackLayoutChangeTest : public MotFeedbackPageTest {};

TEST_F(MotFeedbackLayoutChangeTest, EachTypePickedInTurnIsLaidOutWhole) {
  SetModel(2);
  _VxCm.ServiceModeFlags = 1;
  DrvLink().IdentityFlags.store(0x04);
  SetImg(0, 208, 13);
  SetImg(0, 210, 12);
  SetImg(0, 54, 100);
  SetImg(0, kOffFeedbackType, 12);
  MF* p = Create();
  ASSERT_NE(p, nullptr);
  // Picks are not read back here: no poll may take the drive's type back.
  p->Timer_com->Enabled = false;
  for (int item : {6, 12, 8, 3, 11, 1, 2, 10, 0, 5, 13, 4, 7, 12}) {
    UiTest::SelectComboItem(p->ComboBox_feedback_type, item);
    UiTest::ProcessMessages();
    ExpectLaidOutWhole(p, "type " + std::to_string(item) + ": ");
    PageSizeInfo info{};
    Vc2frm_mot_feedback::PageSize(0, &info);
    EXPECT_GE(info.Height, Extent(p->Panel_frm, 0)) << "type " << item;
  }
  // The second BiSS variant shows the BiSS state grid below the offset group.
  EXPECT_EQ(p->Panel_biss_stato->GetParent(), p->TabSheet_mot_feedback_encoder_serial_ssi);
  EXPECT_GT(p->Panel_biss_stato->GetTop(), p->GroupBox_offset_applicazione_SSI->GetTop());
  // The SSI offset switches to its 64-bit form and the sheet still fits.
  UiTest::SelectComboItem(p->ComboBox_feedback_type, 3);
  SetImg(0, 210, 20);
  for (int i = 0; i < 100 && p->Ssi32Shown(); ++i) UiTest::ProcessMessagesFor(50);
  EXPECT_FALSE(p->Ssi32Shown());
  ExpectLaidOutWhole(p, "64-bit form: ");
}

// A Hiperface encoder reporting many alarms lists one row each: the page
// grows to show them all, says so through its size, and shrinks back.
TEST_F(MotFeedbackLayoutChangeTest, PageGrowsWithTheHiperfaceAlarmRows) {
  SetModel(3);
  SetImg(0, kOffFeedbackType, 13);
  MF* p = Create();
  ASSERT_NE(p, nullptr);
  // The poll would take the drive's own values back over the ones set here.
  p->Timer_com->Enabled = false;
  const uint16_t state = 0x0010;  // alarms present
  const uint32_t alarms = 0xFFFFFFFF;
  std::memcpy(_VC2.Live.Bytes + Vc2Fields::kResolverState.offset, &state, 2);
  std::memcpy(_VC2.Live.Bytes + Vc2Fields::kHiperfaceAlarmsBits.offset, &alarms, 4);
  p->RepaintStateGrids();
  UiTest::ProcessMessages();
  EXPECT_EQ(p->StringGrid_encoder_biss_stato->RowCount(), 33);
  ExpectLaidOutWhole(p, "");
  PageSizeInfo info{};
  Vc2frm_mot_feedback::PageSize(0, &info);
  EXPECT_GT(info.Height, 651);
  EXPECT_GE(info.Height, Extent(p->Panel_frm, 0));
  EXPECT_EQ(p->GetHeight(), info.Height);

  const uint32_t none = 0;
  std::memcpy(_VC2.Live.Bytes + Vc2Fields::kHiperfaceAlarmsBits.offset, &none, 4);
  p->RepaintStateGrids();
  Vc2frm_mot_feedback::PageSize(0, &info);
  EXPECT_EQ(info.Height, 651);
}

// Rows hidden for a DC motor come back in their order for a PM motor.
TEST_F(MotFeedbackLayoutChangeTest, RowsShownAgainKeepTheirOrder) {
  SetModel(2);
  SetImg(0, kOffFeedbackType, 0);
  SetImg(0, kOffMotorType, 2);
  MF* p = Create();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->ControlBar_encod_inc_only->Visible());
  p->Timer_com->Enabled = false;  // no poll between the change and the checks
  SetLive(kOffMotorType, 0);
  Vc2frm_mot_feedback::PageLoad(0);
  UiTest::ProcessMessages();
  const std::vector<TControl*> order = {p->ControlBar_encod_inc_only,
                                        p->FlowPanel_encoder_imp_increment_only,
                                        p->Panel_encoder_risoluzione_giro_increment_only,
                                        p->Panel_modo_fase_search,
                                        p->Panel_modo_fasa_mot_enc,
                                        p->Panel_modo_end_phasing_pos,
                                        p->Panel_encoder_autofasa,
                                        p->Panel_enc_type_input_no_hall};
  for (std::size_t i = 1; i < order.size(); ++i) {
    ASSERT_TRUE(order[i]->Visible()) << i;
    EXPECT_EQ(order[i]->GetTop(), order[i - 1]->GetTop() + order[i - 1]->GetHeight()) << Describe(order[i]);
  }
  ExpectLaidOutWhole(p, "");
}

}  // namespace
