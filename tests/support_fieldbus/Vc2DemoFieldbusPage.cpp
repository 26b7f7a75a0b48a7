/*
 * Builds the demo page's controls, binds them to drive fields and redraws the object, the bit
 * table and the save gauge as read-back data comes in. The constructor creates the widgets and
 * CreateEditors attaches the editors and displays to them. LoadPage then paints the starting state
 * and PageRefresh repaints what differs from it. BuildCycle picks the requests from the shared
 * settings. The settings, the watch list and the object reads are file-level, so both units and
 * all their frames work on the same ones.
 */
#include "tests/support_fieldbus/Vc2DemoFieldbusPage.h"

#include <cstring>
#include <cwchar>

#include "core/Globvar.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/control/Vc2CtrlWordPage.h"

namespace {

const LangText4 kTitle = {{L"Pagina di prova", L"Demo page", L"Page de démonstration", L"演示页面"}};
const LangText4 kMode0 = {{L"Modo 0", L"Mode 0", L"Mode 0", L"模式 0"}};
const LangText4 kMode1 = {{L"Modo 1", L"Mode 1", L"Mode 1", L"模式 1"}};
const LangText4 kMode3 = {{L"Modo 3", L"Mode 3", L"Mode 3", L"模式 3"}};
const LangText4 kEnable = {{L"Abilita", L"Enable", L"Activer", L"启用"}};

Vc2DemoConfig g_config;
Vc2WatchList g_list{PageImg(Vc2Fields::kSettingFlags2), PageLive(Vc2Fields::kStatusWordAux),
                    PageLive(Vc2Fields::kMeasuredActivePower), PageLive(Vc2Fields::kMeasuredSpeed),
                    PageLive(Vc2Fields::kSaveDriveData)};
// The two tables lie end to end: 1800 + 640 = 2440, where the second one starts.
Vc2ObjectRead g_object{Vc2Fields::kMasterModule_3180, 64};
Vc2ObjectRead g_table0{Vc2Fields::kPosition_1800, 640};
Vc2ObjectRead g_table1{Vc2Fields::kPosition_2440, 640};
// Two bits hold 0 to 3. Value 3 belongs to the third item, and value 2 has no item, so it falls
// back to item 0.
const PageValueMap g_modeMap{{0, 1, 3}, 0};

// Builds the bit names once, at program start. ptrs points into this object's own sets, so a copy
// would still refer to the original's records.
struct BitSets {
  BitNameRecord sets[2][16];
  const BitNameRecord* ptrs[2];
  BitSets() {
    for (unsigned s = 0; s < 2; ++s) {
      for (unsigned b = 0; b < 16; ++b) {
        BitNameRecord& r = sets[s][b];
        r = BitNameRecord{};
        r.Defined = b != 3;  // bit 3 reserved
        // Set 1, bit 2 becomes "S1.c". The closing 0 is part of the array, so the copy below
        // terminates the name, which is the same in the four languages.
        const char16_t name[] = {u'S', static_cast<char16_t>(u'0' + s), u'.', static_cast<char16_t>(u'a' + b), 0};
        for (unsigned l = 0; l < 4; ++l) std::memcpy(r.Name[l], name, sizeof name);
      }
      ptrs[s] = sets[s];
    }
  }
};
BitSets g_bits;

}  // namespace

Vc2DemoConfig& Vc2DemoSettings() { return g_config; }
PageWatchList& Vc2DemoList() { return g_list; }
PageObjectRead& Vc2DemoObject() { return g_object; }
PageObjectRead& Vc2DemoTable(unsigned i) { return i == 0 ? g_table0 : g_table1; }
const BitNameRecord* Vc2DemoBitNames(unsigned set) { return set < 2 ? g_bits.ptrs[set] : nullptr; }

// Bits and Gauge start with null images because their widgets do not exist until the body has run;
// the last lines hand them over.
TVC2Frame_demo_fieldbus::TVC2Frame_demo_fieldbus(TComponent* owner, uint8_t view, int width, int height)
    : TPageFrame(owner, view, width, height, kVc2PageLine),
      Bits(nullptr, g_bits.ptrs, 2),
      Gauge(nullptr, nullptr, kVc2SaveBlockSource) {
  GroupBox_demo = NewTitleGroup(Panel_frm, 16);
  TPanel* row = NewComboRow(GroupBox_demo, 8, 400, 28, 160, 60, ComboBox_mode, Panel_mode_flags);
  row->SetTop(24);
  FlowPanel_speed_limit = NewFieldPanel(Panel_frm, 28);
  FlowPanel_speed_limit->Align = alBottom;
  CheckBox_enable = new TCheckBox(this);
  CheckBox_enable->Parent = GroupBox_demo;
  CheckBox_enable->SetBounds(8, 56, 200, 20);
  Panel_enable_flags = NewFlagPanel(GroupBox_demo, 60);
  Panel_enable_flags->SetBounds(220, 56, 60, 20);
  // The array order is the order on screen: the tops run from 84 to 204 in steps of 24, which
  // leaves top at 228 for the images.
  TPanel** values[] = {&Panel_status_aux, &Panel_power, &Panel_speed, &Panel_save_dat, &Panel_object, &Panel_save_msg};
  int top = 84;
  for (TPanel** p : values) {
    *p = NewFlagPanel(GroupBox_demo, 120);
    (*p)->SetBounds(8, top, p == &Panel_object ? 900 : 300, 20);
    top += 24;
  }
  Image_bits = new TImage(this);
  Image_bits->Parent = GroupBox_demo;
  Image_bits->SetBounds(8, top, 300, 200);
  Image_cgauge = new TImage(this);
  Image_cgauge->Parent = GroupBox_demo;
  Image_cgauge->SetBounds(320, top, 200, 20);
  BitBtn_save = new TBitBtn(this);
  BitBtn_save->Parent = GroupBox_demo;
  BitBtn_save->SetBounds(320, top + 30, 80, 26);
  BitBtn_save->OnClick = Bind(this, &TVC2Frame_demo_fieldbus::BitBtn_saveClick);
  Bits.Image = Image_bits;
  Gauge.Image = Image_cgauge;
  Gauge.Message = Panel_save_msg;
}

// The combo box and the check box edit one word through separate bits, 0x0006 and bit 0, so
// neither covers the other's.
void TVC2Frame_demo_fieldbus::CreateEditors() {
  const uint32_t flags = Vc2Fields::kSettingFlags2.offset;
  MemoSpeedLimit = AddEditor<uint16_t>(FlowPanel_speed_limit, Vc2Fields::kSpeedLimit, 60);
  Mode = AddControl(std::make_unique<PageBitsCombo>(
      this, ComboBox_mode, flags, 0x0006, PageComboItems{&kMode0, &kMode1, &kMode3}, &g_modeMap, Panel_mode_flags));
  Enable = AddControl(std::make_unique<PageBitCheck>(this, CheckBox_enable, flags, 0, Panel_enable_flags, &kEnable));
  StatusAux = AddLiveDisplay(Panel_status_aux, PageLive(Vc2Fields::kStatusWordAux), PageShow::Hex);
  Power = AddLiveDisplay(Panel_power, PageLive(Vc2Fields::kMeasuredActivePower), PageShow::Scaled, 10, 1, true);
  Speed = AddLiveDisplay(Panel_speed, PageLive(Vc2Fields::kMeasuredSpeed), PageShow::Signed);
  SaveFlag = AddLiveDisplay(Panel_save_dat, PageLive(Vc2Fields::kSaveDriveData));
}

UnicodeString TVC2Frame_demo_fieldbus::ObjectText(const uint8_t* bytes) {
  UnicodeString s;
  // Room for two digits, the terminator and one spare: 0x0A gives "0A". The caller must supply 64
  // readable bytes, which become 128 characters.
  wchar_t b[4];
  for (unsigned i = 0; i < 64; ++i) {
    std::swprintf(b, 4, L"%02X", static_cast<unsigned>(bytes[i]));
    s += b;
  }
  return s;
}

void TVC2Frame_demo_fieldbus::ShowObject() { Panel_object->Caption = ObjectText(Image() + g_object.Offset()); }

void TVC2Frame_demo_fieldbus::DrawBits(uint16_t word, bool live) {
  // Without the combo box, set 0 is used. The set and the word drawn are remembered here, and
  // PageRefresh compares against them.
  BitSet = Mode ? Mode->Bits() : 0;
  Bits.Draw(word, BitSet, live);
  bitsShown_ = word;
  ++BitTableDraws;
}

void TVC2Frame_demo_fieldbus::LoadPage() {
  ShowObject();
  uint16_t aux = 0;
  std::memcpy(&aux, _VC2.Live.Bytes + Vc2Fields::kStatusWordAux.offset, 2);
  // A view other than 0 shows an all-zero word and, below, a disabled save button.
  DrawBits(ViewIndex == 0 ? aux : 0, false);
  BitBtn_save->Enabled = ViewIndex == 0;
  if (ViewIndex == 0) {
    g_object.Seed();
    Gauge.Reset();
  }
}

void TVC2Frame_demo_fieldbus::TextsPage() {
  GroupBox_demo->Caption = Tx(kTitle);
  BitBtn_save->Caption = Tx(kEnable);
}

void TVC2Frame_demo_fieldbus::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (!gate.linkNormal) return;
  // The object follows the drive like a parameter.
  if (gate.params && g_object.DiffersFromImage()) {
    // Copy before showing: ShowObject formats the page's image, so the other order would display
    // the old bytes.
    g_object.CopyToImage();
    ShowObject();
  }
  const void* aux = ReadBack(_VC2.Live.Bytes + Vc2Fields::kStatusWordAux.offset);
  // Starting from the word on screen makes a missing read-back count as no change.
  uint16_t word = bitsShown_;
  if (aux) std::memcpy(&word, aux, 2);
  // A new mode selects other names, so the table is redrawn even when the word is the same.
  if (word != bitsShown_ || BitSet != Mode->Bits()) DrawBits(word, true);
  // Without a read-back the flag stays 0, and the gauge is told that the flag is not 1.
  uint16_t flag = 0;
  if (const void* rb = ReadBack(_VC2.Live.Bytes + Vc2Fields::kSaveDriveData.offset)) std::memcpy(&flag, rb, 2);
  Gauge.Refresh(*this, GetTickCount(), flag == 1);
}

// The calls are chained in the order described for each setting. The setting is read at each call,
// so a test can change it on a living page.
void TVC2Frame_demo_fieldbus::BuildCycle(PageRequestCycle& cycle) {
  switch (g_config.cycle) {
    case Vc2DemoConfig::kListAndObject: cycle.List(g_list).Object(g_object); break;
    case Vc2DemoConfig::kListAndTwoTables: cycle.List(g_list).Object(g_table0).Object(g_table1); break;
    case Vc2DemoConfig::kListOnly: cycle.List(g_list); break;
    case Vc2DemoConfig::kObjectOnly: cycle.Object(g_object); break;
  }
}

uint32_t TVC2Frame_demo_fieldbus::ReadInterval() const { return g_config.interval; }

bool TVC2Frame_demo_fieldbus::SkipsRefusedRequest() const { return g_config.skipRefused; }

void TVC2Frame_demo_fieldbus::BitBtn_saveClick(TObject*) {
  // Checked here as well as through the button's Enabled, so a direct call on another view sends
  // nothing.
  if (!Ready() || ViewIndex != 0) return;
  uint8_t* flag = _VC2.Live.Bytes + Vc2Fields::kSaveDriveData.offset;
  const uint16_t one = 1;
  // The value goes into the live bytes first, since Send is given only the field's address.
  std::memcpy(flag, &one, 2);
  Send(flag);
  // Uses the same clock as the Gauge.Refresh call in PageRefresh, so the two times can be
  // compared.
  Gauge.Requested(GetTickCount());
}

namespace {
TPageFrame* MakeDemo(TComponent* owner, uint8_t view) { return new TVC2Frame_demo_fieldbus(owner, view, 427, 460); }
TPageFrame* MakeTable(TComponent* owner, uint8_t view) { return new TVC2Frame_demo_fieldbus(owner, view, 985, 750); }
PageUnit g_demo{"Vc2frm_demo_fieldbus", MakeDemo, {&g_list}};
PageUnit g_table{"Vc2frm_demo_fieldbus_table", MakeTable, {&g_list}, PageUnit::Options{false, true, 2}};
}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_demo_fieldbus, g_demo)
PAGE_UNIT_CALLBACKS(Vc2frm_demo_fieldbus_table, g_table)
