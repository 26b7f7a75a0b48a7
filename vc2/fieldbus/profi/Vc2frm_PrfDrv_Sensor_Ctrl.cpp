/*
 * Shows the polled sensor values as text rows and draws four of them, the control and status
 * words, as bit tables too. Rows handles the text and reports changes as a mask, from which
 * PageRefresh picks the tables to redraw. DrawTable stores a table's state and PaintTable draws
 * from that state alone. TablesActive records whether the tables were last drawn live or grey.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_Sensor_Ctrl.h"

#include "core/Messaggi.h"
#include "links/msg/LinkMessage.h"
#include "platform/ui/ExtCtrls.h"

namespace {

const LangText4 kTxtSensorControl = {{L"Controllo sensore", L"Sensor control", L"Contrôle capteur", L"传感器控制"}};

Vc2WatchList g_values{VC2_PRF_SENSOR_VALUE_FIELDS};
PageUnit g_unit{"Vc2frm_PrfDrv_Sensor_Ctrl", MakePageFrame<TVC2Frame_PrfDrv_Sensor_Ctrl>, {&g_values}};

// Table t shows value kValueOf[t] of the list.
constexpr int kValueOf[TVC2Frame_PrfDrv_Sensor_Ctrl::kTables] = {0, 1, 4, 5};
// Odd tables are status words, even ones control words.
const BitNameRecord* NamesOf(int t) { return (t & 1) ? kPrfSensorStatusBits : kPrfSensorControlBits; }

}  // namespace

TVC2Frame_PrfDrv_Sensor_Ctrl::TVC2Frame_PrfDrv_Sensor_Ctrl(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 640, 600, kVc2PageLine) {
  GroupBox_control = NewTitleGroup(Panel_frm, 16);
  PageControl_sensor_ctrl = new TPageControl(this);
  PageControl_sensor_ctrl->Parent = GroupBox_control;
  PageControl_sensor_ctrl->Align = alClient;
  TabSheet_Sensor1 = NewTabSheet(PageControl_sensor_ctrl);
  TabSheet_Sensor2 = NewTabSheet(PageControl_sensor_ctrl);
  Rows = std::make_unique<Vc2PrfSensorRows>(this, TabSheet_Sensor1, TabSheet_Sensor2);
  TGroupBox** groups[kTables] = {&GroupBox_G1_control_word, &GroupBox_G1_status_word, &GroupBox_G2_control_word,
                                 &GroupBox_G2_status_word};
  TImage** images[kTables] = {&Image_G1_control_word, &Image_G1_status_word, &Image_G2_control_word,
                              &Image_G2_status_word};
  static const wchar_t* const kCaptions[kTables] = {L"[G1_STW] Control word", L"[G1_ZSW] Status Word",
                                                    L"[G2_STW] Control word", L"[G2_ZSW] Status Word"};
  for (int t = 0; t < kTables; ++t) {
    auto* g = new TGroupBox(this);
    g->Parent = t < 2 ? TabSheet_Sensor1 : TabSheet_Sensor2;
    // Even tables start at x = 4 and odd ones at 310, leaving a gap of 6 between the 300-wide
    // groups.
    g->SetBounds(4 + (t & 1) * 306, 128, 300, 300);
    g->Caption = kCaptions[t];
    *groups[t] = g;
    auto* image = new TImage(this);
    image->Parent = g;
    image->Align = alClient;
    *images[t] = image;
  }
}

void TVC2Frame_PrfDrv_Sensor_Ctrl::PaintTable(int t, TCanvas* canvas, int width, int height) const {
  if (t < 0 || t >= kTables || !canvas) return;
  DrawBitTable(canvas, width, height, TableWord[t], NamesOf(t), TableLive[t], TableNames[t]);
}

// The state must be stored before PaintTable runs, which reads nothing else. The link flag is
// sampled here, so a link change reaches TableNames only with the next draw.
void TVC2Frame_PrfDrv_Sensor_Ctrl::DrawTable(int t, bool live) {
  // A word never read is not the drive's: grey.
  const bool read = ViewIndex == 0 && !g_values.LeftOut(static_cast<uint16_t>(kValueOf[t]));
  TableWord[t] = ViewIndex == 0 ? Vc2PrfSensorRows::Word(g_values, kValueOf[t]) : 0;
  TableLive[t] = live && read;
  TableNames[t] = LinkFlagTest(0, LF0_LINK_UP);
  TImage* images[kTables] = {Image_G1_control_word, Image_G1_status_word, Image_G2_control_word, Image_G2_status_word};
  PaintTable(t, images[t]->Canvas, images[t]->Width, images[t]->Height);
  images[t]->Invalidate();
  ++TableDraws;
}

void TVC2Frame_PrfDrv_Sensor_Ctrl::LoadPage() {
  if (ViewIndex != 0) {
    for (int t = 0; t < kTables; ++t) DrawTable(t, false);
    Rows->Hyphens();
    return;
  }
  // The list is resolved before the rows and tables use it, as DrawTable asks it which words are
  // left out.
  g_values.Resolve();
  Rows->ShowAll(g_values);
  g_values.SeedReadBack();
  for (int t = 0; t < kTables; ++t) DrawTable(t, true);
  TablesActive = 1;
}

void TVC2Frame_PrfDrv_Sensor_Ctrl::TextsPage() {
  GroupBox_control->Caption = Tx(kTxtSensorControl);
  TabSheet_Sensor1->Caption = Vc2PrfSensorTabCaption(0);
  TabSheet_Sensor2->Caption = Vc2PrfSensorTabCaption(1);
  Rows->Texts();
  PageControl_sensor_ctrl->ActivePage = TabSheet_Sensor1;
}

// Bit i of the mask stands for value i. A mask of 0x10 redraws table 2, as kValueOf[2] is 4; 0x04
// redraws none. With TablesActive at 0 all four are redrawn, whatever the mask says.
void TVC2Frame_PrfDrv_Sensor_Ctrl::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0) return;
  if (gate.linkNormal) {
    const unsigned changed = Rows->Refresh(g_values);
    for (int t = 0; t < kTables; ++t)
      if (!TablesActive || (changed & (1u << kValueOf[t]))) DrawTable(t, true);
    TablesActive = 1;
    return;
  }
  // Keeps the grey drawing to one pass per loss of communication.
  if (!TablesActive) return;
  TablesActive = 0;
  for (int t = 0; t < kTables; ++t) DrawTable(t, false);
}

namespace Vc2frm_PrfDrv_Sensor_Ctrl {
PageWatchList& ValueList() { return g_values; }
}  // namespace Vc2frm_PrfDrv_Sensor_Ctrl

PAGE_UNIT_CALLBACKS(Vc2frm_PrfDrv_Sensor_Ctrl, g_unit)
