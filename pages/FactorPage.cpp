// The factor page of the Modbus, CiA 402 and PROFIdrive trees, on a line's
// fields.
#include "pages/FactorPage.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "core/DevCaption.h"
#include "core/DevDict.h"
#include "core/Factor.h"
#include "core/FactorUnits.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/PixelPicture.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/Utx.h"
#include "core/forms/DataFileLoad.h"
#include "core/forms/FactorUnitCombo.h"
#include "core/forms/ParamDisplay.h"
#include "pages/InputPageParts.h"
#include "platform/sys/Files.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Vcl.h"

#include "core/texts/ControlDiagramTexts.h"
#include "core/texts/DriveControlTexts.h"
#include "core/texts/ToolWindowTexts.h"
#include "pages/Cia301Texts.h"

namespace {

// The four texts of an entry stand in a fixed order: Italian, English, French, Chinese. Tx picks
// one of them, so a new entry has to keep this order.
const LangText4 kTxtFactors = {{L"Fattori", L"Factors", L"Facteurs", L"因子"}};
const LangText4 kTxtCiaFactors = {{L"CiA402 Fattori", L"CiA402 Factors", L"CiA402 Facteurs", L"CiA402 因子"}};
const LangText4 kTxtPolarity = {{L"Polarità", L"Polarity", L"Polarité", L"极性"}};
const LangText4 kTxtMotor = diagramtext::kMotor;
const LangText4 kTxtLoad = {{L"Carico", L"Load", L"Charge", L"负载"}};
const LangText4 kTxtRatio = {
    {L"Rapporto albero motore", L"Ratio motor shaft", L"Rapport arbre moteur", L"电机轴传动比"}};
const LangText4 kTxtDataTrans = {{L"Dati trasmissione", L"Data transmission", L"Données de transmission", L"传动数据"}};
const LangText4 kTxtDiameter = {{L"Diametro", L"Diameter", L"Diamètre", L"直径"}};
const LangText4 kTxtToothPitch = {{L"Passo denti", L"Tooth pitch", L"Pas des dents", L"齿距"}};
const LangText4 kTxtTeeth = {{L"Numero denti", L"Number teeth", L"Nombre de dents", L"齿数"}};
const LangText4 kTxtScrewPitch = {{L"Passo vite", L"Screw pitch", L"Pas de vis", L"螺距"}};
const LangText4 kTxtPolePitch = tooltext::kPolePitch;
const LangText4 kTxtMotorRevs = {{L"Giri motore", L"Motor revolutions", L"Tours moteur", L"电机转数"}};
const LangText4 kTxtPolePitches = {{L"Passi polari", L"Pole pitches", L"Pas polaires", L"极距数"}};
const LangText4 kTxtAppUnits = {{L"Unità di misura applicazione", L"Units of measurement application",
                                 L"Unités de mesure de l'application", L"应用测量单位"}};
const LangText4 kTxtPosition = drivetext::kPosition;
const LangText4 kTxtVelocity = drivetext::kVelocity;
const LangText4 kTxtAccelShort = {{L"Accel.", L"Accel.", L"Accél.", L"加速"}};
const LangText4 kTxtAcceleration = {{L"Accelerazione", L"Acceleration", L"Accélération", L"加速度"}};
const LangText4 kTxtUnitOfMeasure = {{L"Unità di misura", L"Unit of measure", L"Unité de mesure", L"测量单位"}};
const LangText4 kTxtApplication = {{L"Applicazione", L"Application", L"Application", L"应用"}};
const LangText4 kTxtAppType = {{L"Tipo applicazione", L"Application type", L"Type d'application", L"应用类型"}};
const LangText4 kTxtCustomLabel = {{L"Custom (etichetta)", L"Custom (label)", L"Custom (étiquette)", L"自定义 (标签)"}};
const LangText4 kTxtLabel = {{L"Etichetta", L"Label", L"Étiquette", L"标签"}};
const LangText4 kTxtLabelUnits = {{L"Unità etichetta", L"Label units", L"Unités de l'étiquette", L"标签单位"}};
const LangText4 kTxtCalculate = {{L"Calcola fattori", L"Calculates fact.", L"Calcule fact.", L"计算因子"}};
const LangText4 kTxtCounts = {{L"Impulsi/giro [Normalizzati]", L"Counts/rev [Normalized]",
                               L"Impulsions/tour [Normalisées]", L"脉冲/转 [归一化]"}};
const LangText4 kTxtOpen = tooltext::kOpen;
const LangText4 kTxtSave = cia301text::kSave;
const LangText4 kTxtLinearMotor = {{L"Motore lineare", L"PM Linear Motor", L"Moteur linéaire PM", L"永磁直线电机"}};
const LangText4 kTxtReversePos = {{L"Inverti posizione", L"Reverse position", L"Inversion position", L"位置反向"}};
const LangText4 kTxtReverseVel = {{L"Inverti Velocità", L"Reverse Speed", L"Inversion vitesse", L"速度反向"}};
const LangText4 kTxtPosFactor = {{L"Fattore pos", L"Pos factor", L"Facteur pos", L"位置因子"}};
const LangText4 kTxtVelFactor = {{L"Fattore vel enc", L"Vel enc factor", L"Facteur vit enc", L"速度编码器因子"}};
const LangText4 kTxtAccFactor = {{L"Fattore accel", L"Accel factor", L"Facteur accél", L"加速度因子"}};
const LangText4 kTxtDataSaved = {{L"Dati Salvati", L"Data Saved", L"Données enregistrées", L"数据已保存"}};
const wchar_t* const kSaveFilter = L"Factor files (*.ftl)|*.ftl";

// The sheet behind those of the application types 0 to 7. It indexes TabSheets, Pictures and
// DataGroups alike, and no AppType selects it: MotorLayout shows it when the motor is linear.
constexpr int kTabLinear = 8;

// The transmission data of tab sheets 1..7, each field once: where its
// editor stands, what it edits in the record and its caption. A length is
// a 32-bit value in thousandths (with the length unit beside it where
// `unitBeside`), a count a 16-bit whole number.
struct TransmissionField {
  // The frame's member that holds the editor's panel. The constructor creates the panel,
  // CreateEditors puts the editor on it and TextsPage writes its caption, all three walking this
  // one table.
  TFlowPanel* TFactorPageFrame::*host;
  int sheet;
  int top;
  int width;
  // Picks the editor's type in CreateEditors, uint32_t when true and uint16_t when false. It must
  // agree with the width of the field at the offset: a 32-bit editor on a 16-bit field would
  // overwrite the field behind it.
  bool length;
  // Each row with true takes the next entry of LengthUnitPanels in the constructor.
  // ShowLengthUnits writes to all entries of that array, so the number of such rows, five here,
  // must equal its size.
  bool unitBeside;
  std::size_t offset;
  const LangText4* caption;
  // Added to the translated caption as it stands, to tell two editors of one sheet apart: Diameter
  // D1 and Diameter D2.
  const wchar_t* suffix;
};
// A new row needs a host member, a record field and a free place on its sheet. Two rows of one
// sheet stand at tops 18 and 50, which leaves 4 pixels between hosts 28 high.
const TransmissionField kTransmission[] = {
    {&TFactorPageFrame::FlowPanel_diametro_adl_01, 1, 18, 200, true, true, offsetof(FactorAppRecord, DiscDiameter),
     &kTxtDiameter, L""},
    {&TFactorPageFrame::FlowPanel_diametro_ancp_02, 2, 18, 200, true, true,
     offsetof(FactorAppRecord, BeltPulleyDiameter), &kTxtDiameter, L""},
    {&TFactorPageFrame::FlowPanel_passo_denti_03, 3, 18, 200, true, true, offsetof(FactorAppRecord, ToothPitch),
     &kTxtToothPitch, L""},
    {&TFactorPageFrame::FlowPanel_num_denti_ancd_03, 3, 50, 200, false, false, offsetof(FactorAppRecord, TeethCount),
     &kTxtTeeth, L""},
    {&TFactorPageFrame::FlowPanel_diametro1_atcp_04, 4, 18, 258, true, false, offsetof(FactorAppRecord, PulleyD1),
     &kTxtDiameter, L" D1"},
    {&TFactorPageFrame::FlowPanel_diametro2_atcp_04, 4, 50, 258, true, false, offsetof(FactorAppRecord, PulleyD2),
     &kTxtDiameter, L" D2"},
    {&TFactorPageFrame::FlowPanel_num_denti1_atcd_05, 5, 18, 258, false, false, offsetof(FactorAppRecord, TeethN1),
     &kTxtTeeth, L" N1"},
    {&TFactorPageFrame::FlowPanel_num_denti2_atcd_05, 5, 50, 258, false, false, offsetof(FactorAppRecord, TeethN2),
     &kTxtTeeth, L" N2"},
    {&TFactorPageFrame::FlowPanel_passo_vite_06, 6, 18, 200, true, true, offsetof(FactorAppRecord, ScrewPitch),
     &kTxtScrewPitch, L""},
    {&TFactorPageFrame::FlowPanel_passo_vite_07, 7, 18, 200, true, true, offsetof(FactorAppRecord, HollowScrewPitch),
     &kTxtScrewPitch, L""},
};

// The drive's three factors, each a numerator and a divisor (the position
// factor's a feed), with the group caption CiA 402 gives them.
struct FactorPair {
  // Created for every kind of page, but shown and given room only on the CiA 402 page.
  TPanel* TFactorPageFrame::*group;
  TFlowPanel* TFactorPageFrame::*num;
  TFlowPanel* TFactorPageFrame::*den;
  const LangText4* name;
  // Used on the CiA 402 page alone, where AfterTexts writes it over the denominator's caption.
  const wchar_t* denCaption;
};
// The order is tied to the factors array of the line's fields: entry i takes factors[2 * i] as its
// numerator and factors[2 * i + 1] as its denominator, so the velocity factor, entry 1, uses 2 and
// 3.
const FactorPair kFactorPairs[3] = {
    {&TFactorPageFrame::Panel_position_factor, &TFactorPageFrame::FlowPanel_pos_factor_num,
     &TFactorPageFrame::FlowPanel_pos_factor_den, &kTxtPosFactor, L"Feed"},
    {&TFactorPageFrame::Panel_vel_enc_factor, &TFactorPageFrame::FlowPanel_vel_factor_num,
     &TFactorPageFrame::FlowPanel_vel_factor_den, &kTxtVelFactor, L"Div"},
    {&TFactorPageFrame::Panel_accel_factor, &TFactorPageFrame::FlowPanel_acc_factor_num,
     &TFactorPageFrame::FlowPanel_acc_factor_den, &kTxtAccFactor, L"Div"},
};

template <class T>
T* RecordField(FactorAppRecord& r, std::size_t offset) {
  // The offset counts bytes, hence the step through uint8_t. T is not checked against the field,
  // so the caller must name the type the record really has there.
  return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(&r) + offset);
}

// Pictures of the mechanics (tab sheets 0..7 and the linear motor).
std::vector<uint8_t> MechanicsPicture(int sheet) {
  using pixelpicture::Pixels;
  // The same size as the image control the constructor makes, 140 by 110, so the picture fits
  // without scaling.
  Pixels p(140, 110);
  const uint32_t ink = 0x202020, motor = 0x4060A0, part = 0xB0B0B0, load = 0xC08040;
  auto drawMotor = [&](int x, int y) {
    p.FramedBox(x, y, x + 30, y + 24, motor);
    p.Thick(x + 30, y + 12, x + 44, y + 12, ink);
  };
  switch (sheet) {
    case 0:  // disc, angle
      drawMotor(4, 40);
      p.Disc(80, 52, 26, part);
      p.Circle(80, 52, 26, ink);
      p.Thick(80, 52, 100, 36, load);
      break;
    case 1:  // disc, linear measure
      drawMotor(4, 40);
      p.Disc(80, 52, 22, part);
      p.Circle(80, 52, 22, ink);
      p.Thick(58, 80, 130, 80, load);
      p.Line(80, 52, 80, 30, ink);
      break;
    case 2:
    case 3:  // conveyor belt: two pulleys and the belt
      drawMotor(4, 70);
      p.Circle(55, 40, 14, ink);
      p.Circle(118, 40, 14, ink);
      p.Line(55, 26, 118, 26, ink);
      p.Line(55, 54, 118, 54, ink);
      p.Box(75, 18, 95, 25, load);
      if (sheet == 3)
        for (int x = 58; x < 118; x += 6) p.Line(x, 26, x, 29, ink);
      break;
    case 4:
    case 5:  // transmission: two pulleys of different sizes
      drawMotor(4, 40);
      p.Circle(56, 52, 10, ink);
      p.Circle(112, 52, 22, ink);
      p.Line(56, 42, 112, 30, ink);
      p.Line(56, 62, 112, 74, ink);
      // The tooth marks follow the slanted upper belt, which rises 12 pixels over 56, about one in
      // five. At x = 62 a mark starts at 41 - 1 = 40, at x = 104 at 41 - 9 = 32.
      if (sheet == 5)
        for (int x = 62; x < 108; x += 6) p.Line(x, 41 - (x - 56) / 5, x, 44 - (x - 56) / 5, ink);
      break;
    case 6:  // worm screw with its nut
      drawMotor(4, 40);
      for (int x = 48; x < 132; x += 6) p.Line(x, 46, x + 6, 58, ink);
      p.Line(48, 46, 132, 46, ink);
      p.Line(48, 58, 132, 58, ink);
      p.FramedBox(80, 38, 98, 66, load);
      break;
    case 7:  // hollow-shaft motor on its screw
      for (int x = 4; x < 136; x += 6) p.Line(x, 46, x + 6, 58, ink);
      p.Line(4, 46, 136, 46, ink);
      p.Line(4, 58, 136, 58, ink);
      p.FramedBox(50, 30, 90, 74, motor);
      break;
    default:  // linear motor: magnets and the moving coil
      // Each step draws two magnets of different colours, 16 pixels in all. The last pair starts
      // at x = 118 and ends at 133, inside the picture's 140.
      for (int x = 6; x < 134; x += 16) {
        p.FramedBox(x, 70, x + 7, 80, 0xC04040);
        p.FramedBox(x + 8, 70, x + 15, 80, 0x4040C0);
      }
      p.FramedBox(40, 40, 100, 64, motor);
      p.Line(6, 90, 22, 90, ink);  // one pole pitch
      break;
  }
  return p.Bmp();
}

// The control source under which the PROFIdrive page shows its polarity group, see PolarityShown.
constexpr uint16_t kProfinet = 4;

}  // namespace

// ---- the frame ----------------------------------------------------------------------

namespace {

TPanel* NewUnitPanel(TComponent* owner, TWinControl* parent, int left, int top, int width) {
  TPanel* p = InputRowPanel(owner, parent, left, top, width, 22);
  p->BevelOuter = bvLowered;
  p->Color = clWhite;
  p->Alignment = taCenter;
  return p;
}

TFlowPanel* NewHost(TPageFrame* f, TWinControl* parent, int left, int top, int width) {
  TFlowPanel* p = f->NewFieldPanel(parent, 28);
  // An aligned control has its place set by its parent, so the alignment is cleared before the
  // bounds are given.
  p->Align = alNone;
  p->SetBounds(left, top, width, 28);
  return p;
}

}  // namespace

// Builds every control once, with neither values nor most captions: the editors come from
// CreateEditors, the texts from TextsPage, the values from LoadPage. The fields and their line are
// dereferenced in the initialiser already, so neither pointer in the configuration may be null.
TFactorPageFrame::TFactorPageFrame(TComponent* owner, uint8_t view, const FactorPageConfig& config)
    : TPageFrame(owner, view, 854, 600, *config.fields->line), Config(config) {
  const bool cia = config.kind == FactorToolKind::Cia402;
  // Left column: the drive's factors and polarity, the label, the buttons.
  // The left column is wide enough for the longest factor caption beside
  // its editor; each block goes under the one before it.
  constexpr int kLeft = 394;
  GroupBox_mdb_factor = NewTitleGroup(Panel_frm, 14, alNone, 0);
  GroupBox_mdb_factor->SetBounds(6, 6, kLeft, 250);
  int top = 20;
  // Gives the next group caption its place. Outside CiA 402 the panel exists but is hidden and top
  // does not move, so the editors close up.
  auto group = [&](TPanel*& panel) {
    panel = InputRowPanel(this, GroupBox_mdb_factor, 8, top, kLeft - 16, 22);
    panel->Font->Style = TFontStyles() << fsBold;
    panel->Visible = cia;
    if (cia) top += 22;
  };
  auto host = [&](TFlowPanel*& h) {
    h = NewHost(this, GroupBox_mdb_factor, 8, top, kLeft - 16);
    top += cia ? 30 : 36;
  };
  for (const FactorPair& f : kFactorPairs) {
    group(this->*f.group);
    host(this->*f.num);
    host(this->*f.den);
  }
  // With CiA 402 three blocks of 22 + 30 + 30 take top from 20 to 266 and the group is 270 high;
  // otherwise six rows of 36 take it to 236 and the group is 240 high. What follows is placed from
  // this height through the running value below.
  GroupBox_mdb_factor->Height = top + 4;
  int below = GroupBox_mdb_factor->Top() + GroupBox_mdb_factor->Height() + 6;

  GroupBox_polarity = NewTitleGroup(Panel_frm, 13, alNone, 0);
  GroupBox_polarity->SetBounds(6, below, kLeft, 84);
  below += 84 + 6;
  TPanel* row = NewCheckRow(GroupBox_polarity, 6, kLeft - 14, 28, 70, CheckBox_pos_polarity, Panel_pos_polarity_on_off,
                            Panel_par_pos_flg_dat_pos_polarity);
  row->Top = 20;
  row = NewCheckRow(GroupBox_polarity, 6, kLeft - 14, 28, 70, CheckBox_vel_polarity, Panel_vel_polarity_on_off,
                    Panel_par_set_flg_dat_vel_polarity);
  row->Top = 50;
  // One byte carries both CiA 402 bits: one panel shows it.
  if (cia) Panel_par_set_flg_dat_vel_polarity->Visible = false;
  CheckBox_pos_polarity->OnClick = [this](TObject*) { PolarityClick(true); };
  CheckBox_vel_polarity->OnClick = [this](TObject*) { PolarityClick(false); };

  // From here down the blocks are stacked by below. On the CiA 402 page the polarity group starts
  // at 282, this row at 372 and the buttons at 552, so they end at 584 of the frame's 600; a
  // higher block needs a higher frame.
  Panel_Impulsi_giro_Normalizzati = InputRowPanel(this, Panel_frm, 10, below, 240, 24);
  Panel_encoder_risoluzione_giro_dat = NewUnitPanel(this, Panel_frm, 256, below + 1, 110);
  // A constant text; neither LoadPage nor TextsPage replaces it.
  Panel_encoder_risoluzione_giro_dat->Caption = L"65536";
  below += 30;

  GroupBox_custom_label = NewTitleGroup(Panel_frm, 13, alNone, 0);
  GroupBox_custom_label->SetBounds(6, below, kLeft, 140);
  below += 140 + 10;
  // Each caption ends where its field starts.
  Panel_label = InputRowPanel(this, GroupBox_custom_label, 8, 22, 260, 24);
  Edit_label_unit_mis_str = new TEdit(this);
  Edit_label_unit_mis_str->Parent = GroupBox_custom_label;
  Edit_label_unit_mis_str->SetBounds(270, 22, 90, 24);
  Edit_label_unit_mis_str->MaxLength = 5;
  Edit_label_unit_mis_str->OnChange = Bind(this, &TFactorPageFrame::Edit_label_unit_mis_strChange);
  // Runs before the character enters the box and can change the key, while OnChange sees the
  // resulting text and stores it.
  Edit_label_unit_mis_str->OnKeyPress = [this](TObject* s, wchar_t& k) { Edit_label_unit_mis_strKeyPress(s, k); };
  FlowPanel_label_dat_input = NewHost(this, GroupBox_custom_label, 8, 54, 354);
  Panel_label_unit_mis_rev = InputRowPanel(this, GroupBox_custom_label, 8, 90, 240, 28);
  FlowPanel_label_unit_mis_rev = NewHost(this, GroupBox_custom_label, 250, 90, 112);

  BitBtn_calcola_fattori = new TBitBtn(this);
  BitBtn_calcola_fattori->Parent = Panel_frm;
  BitBtn_calcola_fattori->SetBounds(10, below, 150, 32);
  BitBtn_calcola_fattori->OnClick = Bind(this, &TFactorPageFrame::BitBtn_calcola_fattoriClick);
  BitBtn_open = new TBitBtn(this);
  BitBtn_open->Parent = Panel_frm;
  BitBtn_open->SetBounds(170, below, 96, 32);
  BitBtn_open->OnClick = Bind(this, &TFactorPageFrame::BitBtn_openClick);
  BitBtn_save = new TBitBtn(this);
  BitBtn_save->Parent = Panel_frm;
  BitBtn_save->SetBounds(272, below, 96, 32);
  BitBtn_save->OnClick = Bind(this, &TFactorPageFrame::BitBtn_saveClick);
  OpenDialog_open = new TOpenDialog(this);
  SaveDialog_save = new TSaveDialog(this);

  // Right column: the mechanics and the units.
  GroupBox_application = NewTitleGroup(Panel_frm, 13, alNone, 0);
  GroupBox_application->SetBounds(kLeft + 12, 6, 440, 300);
  Panel_application_type = InputRowPanel(this, GroupBox_application, 8, 18, 200, 20);
  ComboBox_appl_mot_rotativo = InputCombo(this, GroupBox_application, 8, 40, 320);
  ComboBox_appl_mot_rotativo->OnChange = Bind(this, &TFactorPageFrame::ComboBox_appl_mot_rotativoChange);
  // Lies on the same place as the combo above. MotorLayout shows one of the two, the combo for a
  // rotary motor and this fixed text for a linear one.
  Panel_type_appl_mot_linerare = NewUnitPanel(this, GroupBox_application, 8, 40, 320);
  Panel_type_appl_mot_linerare->Visible = false;
  PageControl_factor_tool = new TPageControl(this);
  PageControl_factor_tool->Parent = GroupBox_application;
  PageControl_factor_tool->SetBounds(6, 68, 428, 226);
  // Sheets 0 to 7 stand at the index of their application type, which MotorLayout and the type
  // combo's handler use directly as the sheet number. The ninth is the linear motor's.
  for (int i = 0; i < 9; ++i) {
    TTabSheet* s = NewTabSheet(PageControl_factor_tool, false);
    s->OnShow = Bind(this, &TFactorPageFrame::TabSheetShow);
    TabSheets[i] = s;
    Pictures[i] = new TImage(this);
    Pictures[i]->Parent = s;
    Pictures[i]->SetBounds(4, 4, 140, 110);
    const std::vector<uint8_t> bmp = MechanicsPicture(i);
    Pictures[i]->Picture->LoadFromBytes(bmp.data(), bmp.size());
    // Null means that the sheet has no data group yet. The loop over kTransmission creates it on
    // the first field of a sheet; sheet 0 has no such field and stays null.
    DataGroups[i] = nullptr;
  }
  // The gear ratio stands on sheets 0 to 6. Sheets 7 and 8, the hollow shaft and the linear motor,
  // have none, so arrays of gear controls must not be indexed with every sheet number.
  for (int i = 0; i < 7; ++i) {
    GearGroups[i] = NewTitleGroup(TabSheets[i], 12, alNone, 0);
    GearGroups[i]->SetBounds(150, 2, 270, 88);
    FlowPanel_gear_mot[i] = NewHost(this, GearGroups[i], 6, 18, 258);
    FlowPanel_gear_load[i] = NewHost(this, GearGroups[i], 6, 50, 258);
  }
  auto data = [&](int sheet, int top0) {
    TGroupBox* g = NewTitleGroup(TabSheets[sheet], 12, alNone, 0);
    g->SetBounds(150, top0, 270, 104);
    DataGroups[sheet] = g;
    return g;
  };
  std::size_t unitPanel = 0;
  for (const TransmissionField& f : kTransmission) {
    // The second field of a sheet reuses the group the first one made. The group goes under the
    // gear group, which ends at 2 + 88 = 90, hence 94; sheet 7 has no gear group and starts at 2.
    TGroupBox* g = DataGroups[f.sheet] ? DataGroups[f.sheet] : data(f.sheet, f.sheet == 7 ? 2 : 94);
    this->*f.host = NewHost(this, g, 6, f.top, f.width);
    if (f.unitBeside) LengthUnitPanels[unitPanel++] = NewUnitPanel(this, g, 208, f.top + 3, 56);
  }
  TGroupBox* g = data(kTabLinear, 2);
  // The pole pitch is shown, not edited: a plain panel that MotorLayout fills from the parameter
  // image.
  Panel_passo_polare = InputRowPanel(this, g, 6, 20, 160, 24);
  Panel_passo_polare_dat = NewUnitPanel(this, g, 170, 21, 90);

  GroupBox_unita_mis_applicazione = NewTitleGroup(Panel_frm, 13, alNone, 0);
  GroupBox_unita_mis_applicazione->SetBounds(kLeft + 12, 310, 440, 76);
  Panel_unita_di_misura_app_pos = InputRowPanel(this, GroupBox_unita_mis_applicazione, 8, 18, 110, 20);
  ComboBox_app_unit_mis_list = InputCombo(this, GroupBox_unita_mis_applicazione, 8, 42, 110);
  ComboBox_app_unit_mis_list->OnChange = [this](TObject*) { AppUnitComboChange(0); };
  Panel_type_appl_mot_rotativo_vel_acc = InputRowPanel(this, GroupBox_unita_mis_applicazione, 126, 16, 250, 54);
  Panel_unita_di_misura_app_vel = InputRowPanel(this, Panel_type_appl_mot_rotativo_vel_acc, 0, 2, 120, 20);
  ComboBox_app_unit_mis_vel_list = InputCombo(this, Panel_type_appl_mot_rotativo_vel_acc, 0, 26, 118);
  ComboBox_app_unit_mis_vel_list->OnChange = [this](TObject*) { AppUnitComboChange(1); };
  Panel_unita_di_misura_app_acc = InputRowPanel(this, Panel_type_appl_mot_rotativo_vel_acc, 125, 0, 125, 54);
  // Its caption above its combo, as the velocity's.
  Panel_unita_di_misura_app_acc->VerticalAlignment = taAlignTop;
  ComboBox_app_unit_mis_acc_list = InputCombo(this, Panel_unita_di_misura_app_acc, 0, 26, 118);
  ComboBox_app_unit_mis_acc_list->OnChange = [this](TObject*) { AppUnitComboChange(2); };

  GroupBox_unita_di_misura = NewTitleGroup(Panel_frm, 13, alNone, 0);
  GroupBox_unita_di_misura->SetBounds(kLeft + 12, 390, 440, 130);
  // Addresses of the members, so that the loop can store the new controls in them. The index runs
  // position, velocity, acceleration, and the same order holds in UnitComboChange, MotorLayout and
  // ShowUnitTexts.
  TPanel** captions[3] = {&Panel_position, &Panel_velocita, &Panel_accel};
  TComboBox** combos[3] = {&ComboBox_pos_unit_mis, &ComboBox_vel_unit_mis, &ComboBox_acc_unit_mis};
  TPanel** units[3] = {&Panel_unita_pos_mis_mot, &Panel_unita_vel_mis_mot, &Panel_unita_acc_mis_mot};
  for (unsigned q = 0; q < 3; ++q) {
    const int y = 22 + static_cast<int>(q) * 34;
    *captions[q] = InputRowPanel(this, GroupBox_unita_di_misura, 8, y, 96, 24);
    *combos[q] = InputCombo(this, GroupBox_unita_di_misura, 106, y, 240);
    (*combos[q])->OnChange = [this, q](TObject*) { UnitComboChange(q); };
    *units[q] = NewUnitPanel(this, GroupBox_unita_di_misura, 350, y, 84);
  }
}

TFactorPageFrame::~TFactorPageFrame() = default;

// The record of this page's view lives outside the frame. The editors hold pointers into it from
// CreateEditors on, so it has to stay at its address as long as they exist.
FactorAppRecord& TFactorPageFrame::Record() const { return FactorRecordOfView(ViewIndex); }

// Any value but 1 counts as a rotary motor. It is read from the image at each call, so a layout
// made earlier does not follow a changed motor type until MotorLayout runs again.
bool TFactorPageFrame::LinearMotor() const { return ImageU16(Config.fields->motorType) == 1; }

uint16_t TFactorPageFrame::LayoutControlSource() const {
  // The offline view shows a file's data: its own control source, not the
  // live drive's.
  return ViewIndex == 0 ? PageControlSource(0) : ImageU16(Config.fields->controlSource);
}

// Decides for the whole page whether polarity takes part: LoadPage shows the group by it,
// StatePage and PageRefresh leave the fields alone without it, and PolledList picks the list.
// These have to agree, or a hidden field would be polled or changed.
bool TFactorPageFrame::PolarityShown() const {
  return Config.kind != FactorToolKind::Profidrive || LayoutControlSource() == kProfinet;
}

// Only a PROFIdrive page with its polarity hidden uses the second list, so the other kinds can do
// without one.
PageWatchList* TFactorPageFrame::PolledList() {
  if (Config.kind == FactorToolKind::Profidrive && !PolarityShown()) return Config.lists[1];
  return Config.lists[0];
}

uint8_t TFactorPageFrame::PollMode(PageWatchList& list) {
  // A line whose pattern reads by its own bus kind.
  if (!Config.fields->firstItemBusKind) return TPageFrame::PollMode(list);
  // The column the dictionary found the fields in: under Profinet and
  // Profibus the PROFIdrive kinds 3 and 4, under Modbus, CANopen and
  // EtherCAT their own; under I/O the Modbus page's fields are read as the
  // dictionary holds them rather than under a bus kind of none.
  return PageFirstItemBusKind(list);
}

// Makes two families of editors. Those from AddEditor work on drive parameters and are shown again
// by ShowDriveFields; those in record32_ and record16_ write straight into the view's factor
// record and are shown again by ShowRecordEditors.
void TFactorPageFrame::CreateEditors() {
  const FactorPageFields& fields = *Config.fields;
  for (std::size_t i = 0; i < 3; ++i) {
    const FactorPair& f = kFactorPairs[i];
    const uint32_t num = fields.factors[2 * i], den = fields.factors[2 * i + 1];
    // With page limits the range is passed here, up to 4294967295, the largest 32-bit value, and
    // the field is given by its address. Otherwise only the offset is passed and this page sets no
    // range.
    if (fields.pageLimits) {
      // A numerator of 0 stops the axis; a denominator of 0 is no factor.
      AddEditor<uint32_t>(this->*f.num, Field<uint32_t>(num), 4294967295.0, 0.0, 0, 120);
      AddEditor<uint32_t>(this->*f.den, Field<uint32_t>(den), 4294967295.0, 1.0, 0, 120);
    } else {
      AddEditor<uint32_t>(this->*f.num, num, 120);
      AddEditor<uint32_t>(this->*f.den, den, 120);
    }
  }
  // The record's editors: settings, never sent, free of edit rights.
  FactorAppRecord& r = Record();
  // Three decimals match the thousandths in the record: 12500 is edited as 12.500.
  auto len = [&](TFlowPanel* host, std::size_t off) {
    record32_.push_back(std::make_unique<MemoUpDwx<uint32_t>>(host, RecordField<uint32_t>(r, off), ViewIndex, 1000000.0,
                                                              1.0, 3, 90, 0, nullptr));
  };
  // The range is 1 to 65535, all of a 16-bit field except 0, so that no ratio, tooth count or
  // label unit is entered as 0.
  auto count = [&](TFlowPanel* host, std::size_t off, int width) {
    record16_.push_back(std::make_unique<MemoUpDwx<uint16_t>>(host, RecordField<uint16_t>(r, off), ViewIndex, 65535.0,
                                                              1.0, 0, width, 0, nullptr));
  };
  // All seven pairs edit the same two record fields. A value typed on one sheet leaves the editors
  // of the other six with their old text until ShowRecordEditors runs, which TabSheetShow does
  // whenever a sheet appears.
  for (int i = 0; i < 7; ++i) {
    count(FlowPanel_gear_mot[i], offsetof(FactorAppRecord, GearMotor), 70);
    count(FlowPanel_gear_load[i], offsetof(FactorAppRecord, GearLoad), 70);
  }
  for (const TransmissionField& f : kTransmission) {
    if (f.length)
      len(this->*f.host, f.offset);
    else
      count(this->*f.host, f.offset, 70);
  }
  count(FlowPanel_label_dat_input, offsetof(FactorAppRecord, CustomLabelUnits), 90);
  count(FlowPanel_label_unit_mis_rev, offsetof(FactorAppRecord, CustomMotorRevs), 90);
}

void TFactorPageFrame::ShowRecordEditors() {
  PageUnit* u = Unit();
  const uint8_t ready = u ? u->PageReady : 1;
  // PageReady stays 0 while the editors are written, so that a value put there by the program is
  // not taken for the user's input. The value found is restored rather than 1, because the call
  // may come while a caller such as the application combo's handler holds it at 0.
  if (u) u->PageReady = 0;
  for (auto& e : record32_) e->ShowValue();
  for (auto& e : record16_) e->ShowValue();
  if (u) u->PageReady = ready;
}

uint32_t TFactorPageFrame::PolarityValue(const FactorPageConfig::Polarity& p) const {
  // A size of 1 reads a single byte, any other size a 16-bit word. Reading a byte field as a word
  // would bring its neighbour into the value.
  return p.size == 1 ? *Field<uint8_t>(p.offset) : ImageU16(p.offset);
}

void TFactorPageFrame::ShowPolarity() {
  const uint32_t pos = PolarityValue(Config.position);
  const uint32_t vel = PolarityValue(Config.velocity);
  // The bit is shifted down to a plain yes or no: with bit 7, a value of 0x80 gives 1 and 0x40
  // gives 0.
  ShowOnOffState(CheckBox_pos_polarity, Panel_pos_polarity_on_off, ((pos >> Config.position.bit) & 1u) != 0);
  ShowOnOffState(CheckBox_vel_polarity, Panel_vel_polarity_on_off, ((vel >> Config.velocity.bit) & 1u) != 0);
  if (Config.position.size == 1) {
    // Only the last two of the eight digits matter for a byte: 0x80 is 00000080 in full and shows
    // as 80. Position and velocity share this byte, so the velocity's panel is not written.
    Panel_par_pos_flg_dat_pos_polarity->Caption = PageHexDword(pos).substr(6);
  } else {
    Panel_par_pos_flg_dat_pos_polarity->Caption = PageHexWord(static_cast<uint16_t>(pos));
    Panel_par_set_flg_dat_vel_polarity->Caption = PageHexWord(static_cast<uint16_t>(vel));
  }
}

// Brings the drive's editors and the polarity boxes back to what the image holds, under the same
// PageReady guard as ShowRecordEditors. PolarityClick uses it to undo a click it does not accept.
void TFactorPageFrame::ShowDriveFields() {
  PageUnit* u = Unit();
  const uint8_t ready = u ? u->PageReady : 1;
  if (u) u->PageReady = 0;
  for (const auto& e : Editors()) e->ShowValue();
  ShowPolarity();
  if (u) u->PageReady = ready;
}

// Arranges the page for the motor type in the image and the choices in the record. It changes
// neither of them, so it can run as often as needed, and both LoadPage and TextsPage call it.
void TFactorPageFrame::MotorLayout() {
  const FactorAppRecord& r = Record();
  const bool linear = LinearMotor();
  if (linear) {
    const uint32_t pitch = *Field<uint32_t>(Config.fields->polePitch);
    wchar_t buf[32];
    // The pitch is in thousandths. The remainder is padded to three digits, so 12005 reads 12.005
    // and not 12.5.
    std::swprintf(buf, 32, L"%u.%03u", pitch / 1000u, pitch % 1000u);
    Panel_passo_polare_dat->Caption = buf;
    PageControl_factor_tool->ActivePage = TabSheets[kTabLinear];
  } else if (r.AppType < 8) {
    PageControl_factor_tool->ActivePage = TabSheets[r.AppType];
  }
  ComboBox_appl_mot_rotativo->Visible = !linear;
  Panel_type_appl_mot_linerare->Visible = linear;
  GroupBox_unita_mis_applicazione->Visible = !linear;
  ComboBox_appl_mot_rotativo->ItemIndex = r.AppType < 8 ? r.AppType : -1;
  TComboBox* combos[3] = {ComboBox_pos_unit_mis, ComboBox_vel_unit_mis, ComboBox_acc_unit_mis};
  for (unsigned q = 0; q < 3; ++q) {
    // Rotary and linear motors have different lists, so they are filled anew each time. Clearing
    // drops the selection, which is why ItemIndex is set again after the items are in.
    combos[q]->Items->Clear();
    for (std::size_t i = 0; i < FactorUserUnitCount(linear, q); ++i)
      combos[q]->Items->Add(FactorUserUnitItem(linear, q, i));
    // Steps from the position's choice to those of velocity and acceleration, which relies on the
    // three bytes standing next to each other in the record, in this order. A field put between
    // them would break this line and UnitComboChange.
    const uint8_t c = linear ? (&r.LinearPositionChoice)[q] : (&r.PositionChoice)[q];
    combos[q]->ItemIndex = c < FactorUserUnitCount(linear, q) ? c : -1;
  }
  Panel_label_unit_mis_rev->Caption = Tx(linear ? kTxtPolePitches : kTxtMotorRevs);
}

void TFactorPageFrame::AppUnitLayout() {
  const FactorAppRecord& r = Record();
  // An index of 16 or more from the record selects nothing instead of an item outside the list.
  ComboBox_app_unit_mis_vel_list->ItemIndex = r.RotaryVelocityUnit < 16 ? r.RotaryVelocityUnit : -1;
  ComboBox_app_unit_mis_acc_list->ItemIndex = r.RotaryAccelerationUnit < 16 ? r.RotaryAccelerationUnit : -1;
  // Velocity and acceleration units are offered only for the application types with unit lists;
  // for the others the panel with both combos is hidden.
  if (FactorAppUsesUnitLists(r.AppType)) {
    // Two thirds of the group go to the two rate combos, half each. At a width of 440 the panel is
    // 293 wide and starts at 440 - 293 - 4 = 143, and the acceleration starts in its middle at
    // 146.
    const int w = GroupBox_unita_mis_applicazione->GetWidth() * 2 / 3;
    Panel_type_appl_mot_rotativo_vel_acc->Width = w;
    Panel_type_appl_mot_rotativo_vel_acc->Left = GroupBox_unita_mis_applicazione->GetWidth() - w - 4;
    Panel_unita_di_misura_app_acc->Width = w / 2;
    Panel_unita_di_misura_app_acc->Left = w / 2;
    Panel_type_appl_mot_rotativo_vel_acc->Visible = true;
  } else {
    Panel_type_appl_mot_rotativo_vel_acc->Visible = false;
  }
  // The first combo's contents depend on the application type, so it is filled again after each
  // change of type.
  FillFactorUnitCombo(ComboBox_app_unit_mis_list, r);
}

// All sheets with a length share one unit, so one index in the record sets every panel, also those
// on sheets that are not showing.
void TFactorPageFrame::ShowLengthUnits() {
  const FactorAppRecord& r = Record();
  const wchar_t* u = FactorLengthUnit(r.LinearUnitIndex);
  for (TPanel* p : LengthUnitPanels) p->Caption = u;
}

// The texts are worked out from the record and the motor type, so this has to run after each
// change to a unit choice, the application type or the label.
void TFactorPageFrame::ShowUnitTexts() {
  const bool linear = LinearMotor();
  TPanel* panels[3] = {Panel_unita_pos_mis_mot, Panel_unita_vel_mis_mot, Panel_unita_acc_mis_mot};
  for (unsigned q = 0; q < 3; ++q) panels[q]->Caption = FactorUserUnitText(Record(), linear, q);
}

void TFactorPageFrame::LoadPage() {
  // Decided at each load, since the control source may differ from the one at the last load.
  GroupBox_polarity->Visible = PolarityShown();
  ShowPolarity();
  ShowRecordEditors();
  MotorLayout();
  AppUnitLayout();
  ShowLengthUnits();
  ShowUnitTexts();
  // Setting the text can raise OnChange like typing does; Edit_label_unit_mis_strChange leaves the
  // record alone unless Ready() holds.
  Edit_label_unit_mis_str->Text = FactorLabelText(Record());
}

// Writes the captions in the current language and refills the lists whose items are text. It reads
// the record but does not change it, so a change of language keeps the user's choices.
void TFactorPageFrame::TextsPage() {
  const bool cia = Config.kind == FactorToolKind::Cia402;
  GroupBox_mdb_factor->Caption = Tx(cia ? kTxtCiaFactors : kTxtFactors);
  GroupBox_polarity->Caption = Tx(kTxtPolarity);
  for (int i = 0; i < 7; ++i) {
    GearGroups[i]->Caption = Tx(kTxtRatio);
    FlowPanel_gear_mot[i]->Caption = Tx(kTxtMotor);
    FlowPanel_gear_load[i]->Caption = Tx(kTxtLoad);
  }
  // Sheet 0 has no data group, its entry is null.
  for (TGroupBox* g : DataGroups)
    if (g) g->Caption = Tx(kTxtDataTrans);
  for (const TransmissionField& f : kTransmission) (this->*f.host)->Caption = UnicodeString(Tx(*f.caption)) + f.suffix;
  Panel_passo_polare->Caption = UnicodeString(Tx(kTxtPolePitch)) + L" [mm]";
  GroupBox_unita_mis_applicazione->Caption = Tx(kTxtAppUnits);
  Panel_unita_di_misura_app_pos->Caption = Tx(kTxtPosition);
  Panel_unita_di_misura_app_vel->Caption = Tx(kTxtVelocity);
  Panel_unita_di_misura_app_acc->Caption = Tx(kTxtAccelShort);
  GroupBox_unita_di_misura->Caption = Tx(kTxtUnitOfMeasure);
  Panel_position->Caption = Tx(kTxtPosition);
  Panel_velocita->Caption = Tx(kTxtVelocity);
  Panel_accel->Caption = Tx(kTxtAcceleration);
  GroupBox_application->Caption = Tx(kTxtApplication);
  Panel_application_type->Caption = Tx(kTxtAppType);
  Panel_type_appl_mot_linerare->Caption = Tx(kTxtLinearMotor);
  GroupBox_custom_label->Caption = Tx(kTxtCustomLabel);
  Panel_label->Caption = Tx(kTxtLabel);
  FlowPanel_label_dat_input->Caption = Tx(kTxtLabelUnits);
  BitBtn_calcola_fattori->Caption = Tx(kTxtCalculate);
  BitBtn_open->Caption = Tx(kTxtOpen);
  BitBtn_save->Caption = Tx(kTxtSave);
  OpenDialog_open->Title = Tx(kTxtOpen);
  SaveDialog_save->Title = Tx(kTxtSave);
  Panel_Impulsi_giro_Normalizzati->Caption = Tx(kTxtCounts);
  // Clearing the lists here and below loses their selections. MotorLayout and AppUnitLayout at the
  // end select again from the record, so they must stay after the last refill.
  ComboBox_app_unit_mis_vel_list->Items->Clear();
  ComboBox_app_unit_mis_acc_list->Items->Clear();
  for (unsigned i = 0; i < kFactorAppRateUnitCount; ++i) {
    ComboBox_app_unit_mis_vel_list->Items->Add(FactorAppVelocityUnit(i));
    ComboBox_app_unit_mis_acc_list->Items->Add(FactorAppAccelerationUnit(i));
  }
  ComboBox_appl_mot_rotativo->Width = 320;
  ComboBox_appl_mot_rotativo->Items->Clear();
  for (std::size_t i = 0; i < kFactorAppTypeCount; ++i) ComboBox_appl_mot_rotativo->Items->Add(FactorAppTypeName(i));
  MotorLayout();
  AppUnitLayout();
  ShowLengthUnits();
  ShowUnitTexts();
}

// Writes the captions that depend on the kind of page. On the CiA 402 page they replace those of
// the factor editors, so this has to come after whatever else captions them.
void TFactorPageFrame::AfterTexts() {
  if (Config.kind == FactorToolKind::Cia402) {
    // CiA 402: fixed captions on the editors, the objects on their groups.
    for (std::size_t i = 0; i < 3; ++i) {
      // The group is named after the numerator's address and the factor's name, cut to 160
      // characters. The denominator has no caption with an address here.
      const FactorPair& f = kFactorPairs[i];
      (this->*f.num)->Caption = L"Num";
      (this->*f.den)->Caption = f.denCaption;
      (this->*f.group)->Caption =
          DevBusAddressTextNamed(Field<uint8_t>(Config.fields->factors[2 * i]), ViewIndex, Tx(*f.name)).substr(0, 160);
    }
    CheckBox_pos_polarity->Caption = Tx(kTxtPosition);
    CheckBox_vel_polarity->Caption = Tx(kTxtVelocity);
    return;
  }
  // The field's address goes along with the fallback text, which here is the translated name of
  // the box.
  ShowParamCaption(Field<uint8_t>(Config.position.offset), CheckBox_pos_polarity, Tx(kTxtReversePos), nullptr,
                   ViewIndex);
  ShowParamCaption(Field<uint8_t>(Config.velocity.offset), CheckBox_vel_polarity, Tx(kTxtReverseVel), nullptr,
                   ViewIndex);
}

void TFactorPageFrame::StatePage(uint16_t rights) {
  // Without the polarity group there is nothing to do: the factor groups below exist for CiA 402
  // only, and that kind always shows its polarity.
  if (!PolarityShown()) return;
  ApplyEditRightsEdit(Field<uint8_t>(Config.position.offset), CheckBox_pos_polarity, rights);
  ApplyEditRightsEdit(Field<uint8_t>(Config.velocity.offset), CheckBox_vel_polarity, rights);
  if (Config.kind == FactorToolKind::Cia402) {
    for (std::size_t i = 0; i < 3; ++i)
      ApplyEditRightsCtl(Field<uint8_t>(Config.fields->factors[2 * i]), this->*kFactorPairs[i].group, rights);
  }
}

void TFactorPageFrame::PageRefresh(const PageRefreshGate& gate) {
  // The base class refreshes first. The polarity fields have no editor of their own, so the rest
  // of this method carries the drive's values into the image and the check boxes.
  TPageFrame::PageRefresh(gate);
  // Only view 0 is live. In any other view a value read back from the drive would overwrite the
  // data the view holds.
  if (!gate.params || ViewIndex != 0 || !PolarityShown()) return;
  bool changed = false;
  if (Config.kind == FactorToolKind::Cia402) {
    // The drive's polarity byte is taken whole.
    const auto* rb = static_cast<const uint8_t*>(ReadBack(Field<uint8_t>(Config.position.offset)));
    // A null pointer means there is no value to take, and an equal byte needs no redrawing.
    if (rb && *rb != *Field<uint8_t>(Config.position.offset)) {
      *Field<uint8_t>(Config.position.offset) = *rb;
      changed = true;
    }
  } else {
    // Only the polarity bit of each word follows the drive.
    for (const FactorPageConfig::Polarity* p : {&Config.velocity, &Config.position}) {
      uint16_t rb = 0;
      // Without a value from the drive the word in the image stays as it is.
      if (!ReadBackU16(p->offset, rb)) continue;
      const uint16_t word = ImageU16(p->offset);
      // With the image at 0x0011, the drive at 0x8000 and bit 15 this gives 0x8011: bits 0 and 4
      // keep the image's values. The image is read again in each pass, so two polarity bits in one
      // word both survive.
      const uint16_t next = PageWithBit(word, p->bit, PageBit(rb, p->bit));
      if (next != word) {
        SetImageU16(p->offset, next);
        changed = true;
      }
    }
  }
  if (changed) ShowPolarity();
}

// ---- handlers -----------------------------------------------------------------------

void TFactorPageFrame::ComboBox_appl_mot_rotativoChange(TObject*) {
  if (!Ready()) return;
  const int item = ComboBox_appl_mot_rotativo->ItemIndex;
  // Stops at 7 because sheet 8 belongs to the linear motor and is no type that can be chosen. An
  // index of -1 means no selection.
  if (item < 0 || item > 7) return;
  PageUnit* u = Unit();
  // AppUnitLayout refills and reselects combos below, and their handlers would write those
  // selections into the record if the page counted as ready.
  if (u) u->PageReady = 0;
  // Stored before the calls below, since AppUnitLayout and the unit texts read the type from the
  // record.
  Record().AppType = static_cast<uint8_t>(item);
  // The new sheet's OnShow runs ShowRecordEditors, which restores the PageReady it finds. That is
  // 0 here, so the guard holds until the end of this handler.
  PageControl_factor_tool->ActivePage = TabSheets[item];
  AppUnitLayout();
  ShowLengthUnits();
  ShowUnitTexts();
  if (u) u->PageReady = 1;
}

void TFactorPageFrame::UnitComboChange(unsigned q) {
  if (!Ready() || q > 2) return;
  TComboBox* combos[3] = {ComboBox_pos_unit_mis, ComboBox_vel_unit_mis, ComboBox_acc_unit_mis};
  const int item = combos[q]->ItemIndex;
  if (item < 0) return;
  FactorAppRecord& r = Record();
  // The rotary and the linear choices are kept apart, so changing the motor type and back finds
  // the earlier ones again. Stepping by q relies on the record's order, as in MotorLayout.
  uint8_t* choice = LinearMotor() ? &r.LinearPositionChoice : &r.PositionChoice;
  choice[q] = static_cast<uint8_t>(item);
  ShowUnitTexts();
}

void TFactorPageFrame::AppUnitComboChange(unsigned which) {
  if (!Ready()) return;
  FactorAppRecord& r = Record();
  TComboBox* combos[3] = {ComboBox_app_unit_mis_list, ComboBox_app_unit_mis_vel_list, ComboBox_app_unit_mis_acc_list};
  const int item = combos[which]->ItemIndex;
  if (item < 0) return;
  const uint8_t v = static_cast<uint8_t>(item);
  // This combo serves two fields. For types with unit lists its index is a rotary position unit,
  // for the others the length unit; storing it in the wrong one would change a unit the user did
  // not see.
  if (which == 0) {
    if (FactorAppUsesUnitLists(r.AppType))
      r.RotaryPositionUnit = v;
    else
      r.LinearUnitIndex = v;
  } else if (which == 1) {
    r.RotaryVelocityUnit = v;
  } else {
    r.RotaryAccelerationUnit = v;
  }
  ShowUnitTexts();
  // The length unit may be what changed, and the panels beside the transmission data show it too.
  ShowLengthUnits();
}

void TFactorPageFrame::Edit_label_unit_mis_strKeyPress(TObject* sender, wchar_t& key) {
  FilterLetterKey(key);
  (void)sender;
}

void TFactorPageFrame::Edit_label_unit_mis_strChange(TObject*) {
  if (!Ready()) return;
  if (StoreFactorLabel(Record(), Edit_label_unit_mis_str->Text())) ShowUnitTexts();
}

// Takes a click on one of the polarity boxes into the image and on to the drive. With a shared
// writer the field's owner does both; without one the bit is set here and the field is sent if the
// view is live.
void TFactorPageFrame::PolarityClick(bool position) {
  if (!Ready()) return;
  TCheckBox* box = position ? CheckBox_pos_polarity : CheckBox_vel_polarity;
  TPanel* onOff = position ? Panel_pos_polarity_on_off : Panel_vel_polarity_on_off;
  const FactorPageConfig::Polarity& p = position ? Config.position : Config.velocity;
  // A click that arrives on a disabled box is undone by showing the stored state again, and
  // nothing is written or sent.
  if (!box->GetEnabled()) {
    ShowDriveFields();
    return;
  }
  const bool on = ReadOnOffState(box, onOff);
  if (p.write) {
    // The field's shared writer sets the bit, keeps the others and sends.
    p.write(this, on);
    PageUnit* u = Unit();
    // ShowPolarity sets the same check box that raised this click; with PageReady at 0 the set
    // does not count as another click.
    if (u) u->PageReady = 0;
    ShowPolarity();
    if (u) u->PageReady = 1;
    return;
  }
  if (p.size == 1) {
    // Only the one bit changes, as the byte also carries the other axis quantity. With bit 6 and
    // 0x80 stored, on gives 0xC0 and off leaves 0x80.
    uint8_t* b = Field<uint8_t>(p.offset);
    *b = static_cast<uint8_t>(on ? (*b | (1u << p.bit)) : (*b & ~(1u << p.bit)));
  } else {
    SetImageU16(p.offset, PageWithBit(ImageU16(p.offset), p.bit, on));
  }
  PageUnit* u = Unit();
  if (u) u->PageReady = 0;
  ShowPolarity();
  if (u) u->PageReady = 1;
  // Sent last, when the image already holds the new bit, for the send names just the field's
  // offset and not a value.
  SendIfLive(p.offset);
}

void TFactorPageFrame::BitBtn_calcola_fattoriClick(TObject*) {
  // The CiA 402 tool computes and checks by itself; the others open only
  // on a description that computes.
  if (Config.kind != FactorToolKind::Cia402) {
    // The six results are not used. The call only tells whether the description can be computed at
    // all, and on false the tool stays closed.
    double result[6] = {};
    if (!ComputeFactors(result, ImageU16(Config.fields->motorType), ViewIndex)) return;
  }
  // A line may have no factor tool. Its pointer is then null, and the user gets a message instead
  // of a call through it.
  if (!Config.fields->showTool) {
    ShowFunctionNotAvailable();
    return;
  }
  Config.fields->showTool(ViewIndex, Config.kind);
}

void TFactorPageFrame::BitBtn_openClick(TObject*) {
  OpenDialog_open->Filter = kFactorFileFilter;
  OpenDialog_open->Options = TOpenOptions{ofHideReadOnly, ofFileMustExist, ofEnableSizing};
  OpenDialog_open->InitialDir = _VxCm.InverterFolder;
  // A cancelled dialog leaves the record and the page as they were.
  if (!OpenDialog_open->Execute()) return;
  const UnicodeString path = OpenDialog_open->FileName;
  // What is no file goes on to the reader, refused with the kind's message.
  if (!PathExists(path)) return;
  // The file is read into this view's record. When the reader refuses it, the page is not loaded
  // again.
  if (!LoadFactorFile(path, Record())) return;
  // Editors, sheet, combos, units and label all come from the record, so the whole page is loaded
  // again rather than single controls.
  if (PageUnit* u = Unit()) u->PageLoad(ViewIndex);
}

void TFactorPageFrame::BitBtn_saveClick(TObject*) {
  // The drive-data folder, made when missing; the working folder stays.
  const UnicodeString& folder = _VxCm.InverterFolder;
  // An empty folder setting creates nothing; the dialog then gets an empty start folder.
  if (!folder.empty()) ForceDirectories(folder);
  SaveDialog_save->Filter = kSaveFilter;
  SaveDialog_save->DefaultExt = L"ftl";
  // Overwriting an existing file is confirmed in the dialog, so the write below does not ask
  // again.
  SaveDialog_save->Options = TOpenOptions{ofHideReadOnly, ofOverwritePrompt, ofEnableSizing};
  SaveDialog_save->InitialDir = folder;
  if (!SaveDialog_save->Execute()) return;
  // A file that could not be written is not reported as saved.
  ShowDataFileSaved(SaveFactorFile(SaveDialog_save->FileName, Record()), kTxtDataSaved);
}

// Needed because the gear ratio has an editor on each of seven sheets: the sheet that appears may
// still show a value from before an edit on another one.
void TFactorPageFrame::TabSheetShow(TObject*) { ShowRecordEditors(); }

// Finds the input box of a record editor by the panel it stands on. The factor editors made by
// AddEditor are not searched, so their panels, like any unknown one, give null and the caller has
// to check.
TMemo* TFactorPageFrame::RecordMemo(const TWinControl* host) const {
  for (const auto& e : record32_)
    if (e->Panel == host) return e->Memo;
  for (const auto& e : record16_)
    if (e->Panel == host) return e->Memo;
  return nullptr;
}
