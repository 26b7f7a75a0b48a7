// The VC1 main frame's monitor panel (drive size, bus and mode, speed,
// current, position, temperature), its input and output images, the
// edit-state byte handed to the pages, and the panels' part of each
// Timer_com tick: mode 0 blank (no drive), 1 full redraw after an image
// receipt, 2 only what changed since the shown copies.
#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/CountsUnit.h"
#include "core/Messaggi.h"
#include "core/PageNode.h"
#include "core/forms/MainFrameParts.h"
#include "core/forms/MemoUpDwx.h"
#include "core/forms/Utxgraph.h"
#include "core/forms/WindowParts.h"
#include "platform/ui/Vcl.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/model/Vc1Image.h"

#include "core/texts/DriveControlTexts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

// Builds the right-hand column of value panels and the two canvas-drawn I/O tables, then keeps
// them in step with _VC1. RefreshPanels copies image fields and status under the image lock,
// publishes the copy through g_refreshInputs and runs the monitor, the pictures and the edit state
// over it. Each of those three remembers what it last showed beside a valid flag, and a mode 2
// pass touches only what differs. BuildMonitorPanel has to run before the rest, which use its
// controls mostly unchecked.
constexpr TColor kGrey = static_cast<TColor>(0x808080);
constexpr const wchar_t* kBlank = L"-----";

// The position box has two captions: this one for motor type 1 (linear), the turns/offset one
// below for the others.
const LangText4 kTxtPosition = drivetext::kPosition;
const LangText4 kTxtPositionRev = {
    {L"Posizione (Giri/Offset)", L"Position (Rev/Offset)", L"Position (Tours/Décalage)", L"位置 (圈/偏移)"}};

// The four tests read atomics and need no ImageLock. Each is a load of its own, so two calls in a
// row may see different moments of the link.
bool Linked() { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED) != 0; }
bool Compatible() { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_COMPATIBLE) != 0; }
bool ImageValid() { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_READ_LISTS) != 0; }
bool ThreadRuns() { return _VC1.Link.LinkState.load() == kLinkRunning; }

// Held by value, so the fields stay usable after the lock is released. FieldsUnderLock fills them
// by position: a member added or moved here must be added or moved there too.
struct ImageFields {
  uint16_t controlType, motorType, ioMode, modbusMode, outputFlags, o0, o1, o2;
  uint8_t size, voltage;
};
// With _VC1.ImageLock held.
ImageFields FieldsUnderLock() {
  const uint8_t* img = _VC1.DriveImage[0];
  return {Vc1ControlType(img),
          Vc1MotorType(img),
          Vc1ImageU16(img, vc1off::IoControlMode),
          Vc1ImageU16(img, vc1off::ModbusControlMode),
          Vc1ImageU16(img, vc1off::ModbusOutputFlags),
          Vc1ImageU16(img, vc1off::OutputO0),
          Vc1ImageU16(img, vc1off::OutputO1),
          Vc1ImageU16(img, vc1off::OutputO2),
          img[vc1off::DriveSize],
          static_cast<uint8_t>(img[vc1off::VoltageClass] & 0x03)};
}

// The fields and the status a refresh of the panels reads, taken under one
// hold of the lock for all of its parts (the monitor, the pictures, the
// edit state); null outside such a refresh.
struct PanelInputs {
  ImageFields fields;
  Vc1StatusRecord status;
};
// Points at a local of RefreshPanels, so it must be null again before that call ends. It is a
// plain pointer without synchronisation: the refresh and its readers have to run on one thread.
const PanelInputs* g_refreshInputs = nullptr;

// Outside a refresh each call takes the lock anew, so Fields() followed by Status() may pair
// values of two moments. ImageLock is not recursive: a caller that already holds it must use
// FieldsUnderLock.
ImageFields Fields() {
  if (g_refreshInputs) return g_refreshInputs->fields;
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return FieldsUnderLock();
}
Vc1StatusRecord Status() {
  if (g_refreshInputs) return g_refreshInputs->status;
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return _VC1.Status;
}

// Compares first, so an unchanged caption is not assigned again on every tick. A null panel is
// skipped.
void PanelText(TPanel* p, const UnicodeString& text) {
  if (p && p->Caption() != text) p->Caption = text;
}

// The geometry of an I/O image.
struct IoLayout {
  // These defaults stand only until LayoutIoImage measures the font. The width is later updated by
  // the resize handlers.
  int rowHeight = 20;
  int captionWidth = 30;
  int imageWidth = 180;
};
IoLayout g_inputLayout, g_outputLayout;

// Row height comes from the measured font, and the group box changes by the same amount as the
// image, which keeps the margin around it. With text 16 high a row is 21 and six rows want 127: an
// image of 130 gives grow = -3, and a box of 150 becomes 147.
void LayoutIoImage(TImage* image, IoLayout& layout, const wchar_t* sample, int rows, TGroupBox* box) {
  TCanvas* cv = image->GetCanvas();
  cv->Font->Name = L"Arial";
  cv->Font->Size = 10;
  cv->Font->Color = clBlack;
  layout.rowHeight = cv->TextHeight(sample) + 5;
  layout.captionWidth = cv->TextWidth(sample) + 6;
  layout.imageWidth = image->Width();
  // The extra pixel matches the height that DrawInOutImages clears.
  const int wanted = rows * layout.rowHeight + 1;
  const int grow = wanted - image->Height();
  if (grow != 0) {
    box->Height = box->Height() + grow;
    image->Height = wanted;
  }
}

// One row of an image: caption box, function name, lamp.
void DrawRow(TCanvas* cv, const IoLayout& l, const wchar_t* prefix, int n, const UnicodeString& name, bool used,
             TColor outer, TColor inner, bool ring) {
  const int top = n * l.rowHeight;
  const int bottom = top + l.rowHeight;
  cv->Font->Name = L"Arial";
  cv->Font->Size = 10;
  cv->Font->Style = TFontStyles{fsBold};
  cv->Font->Color = clBlack;
  DrawButtonFace(cv, TRect(0, top, l.captionWidth, bottom), clBtnFace, 1, true, true, TEXT_ALIGN_CENTER,
                 UnicodeString(prefix) + std::to_wstring(n));
  // Both boxes of a row share one canvas font, so size, style and colour are set again for the
  // name, and the caption's bold is set again at the next row.
  cv->Font->Size = 9;
  cv->Font->Style = TFontStyles();
  cv->Font->Color = used ? clBlack : kGrey;
  DrawButtonFace(cv, TRect(l.captionWidth, top, l.imageWidth, bottom), clWhite, 1, false, false, TEXT_ALIGN_LEFT, name);
  cv->Pen->Color = clBlack;
  cv->Brush->Style = bsSolid;
  cv->Brush->Color = outer;
  const int right = l.imageWidth - 1;
  // For imageWidth 180, rowHeight 20 and row 1, right is 179 and the outer ellipse spans 160,21 to
  // 179,39. The inner one spans 163,24 to 176,36, which leaves a rim of three pixels in the outer
  // colour.
  cv->Ellipse(right - l.rowHeight + 1, top + 1, right, bottom - 1);
  if (ring) {
    cv->Brush->Color = inner;
    cv->Ellipse(right - l.rowHeight + 4, top + 4, right - 3, bottom - 4);
  }
  // The brush belongs to the canvas, so it is not left in the lamp's colour for the next drawing.
  cv->Brush->Color = clWhite;
}

}  // namespace

// One input row: outer ring red while bit n of the second input byte is
// set, inner lamp in the row's set or clear colour.
void DrawVc1InputLamp(TCanvas* cv, const Vc1IoFunction* f, const wchar_t* prefix, const IoLayout& l, int n,
                      uint8_t bits, uint8_t ringBits) {
  // A null function gives a placeholder row: grey dashes and a lamp in the button-face colour,
  // whatever the bits say. Mode 0 of DrawInOutImages draws all its rows this way.
  if (!f) {
    DrawRow(cv, l, prefix, n, L" ----", false, clBtnFace, clBtnFace, true);
    return;
  }
  // Bit n belongs to row n. With bits 0x05, row 2 gives 1 and takes SetColour, row 1 gives 0 and
  // takes ClearColour.
  const TColor inner = static_cast<TColor>(((bits >> n) & 1u) ? f->SetColour : f->ClearColour);
  DrawRow(cv, l, prefix, n, Tx(f->Name), f->Used, ((ringBits >> n) & 1u) ? clRed : clBtnFace, inner, true);
}

// Outputs have a single status bit per row, so there is no ring; the lamp colour is passed twice
// only to fill DrawRow's unused inner argument.
void DrawVc1OutputLamp(TCanvas* cv, const Vc1IoFunction* f, const wchar_t* prefix, const IoLayout& l, int n,
                       uint8_t bits) {
  if (!f) {
    DrawRow(cv, l, prefix, n, L" ----", false, clBtnFace, clBtnFace, false);
    return;
  }
  const TColor lamp = static_cast<TColor>(((bits >> n) & 1u) ? f->SetColour : f->ClearColour);
  DrawRow(cv, l, prefix, n, Tx(f->Name), f->Used, lamp, lamp, false);
}

// ================================================================== building
void TVC1FrameMain::BuildMonitorPanel() {
  Panel_monitor = new TPanel(this);
  Panel_monitor->Name = L"Panel_monitor";
  Panel_monitor->Parent = this;
  Panel_monitor->Align = alRight;
  Panel_monitor->Width = 214;
  Panel_monitor->BevelOuter = bvNone;
  Panel_monitor->Caption = L"";

  GroupBoxmonitor_dati = PlacedControl<TGroupBox>(this, Panel_monitor, 2, 0, 208, 260);
  // The value flag decides look and first text together: true gives a lowered, centred panel
  // showing dashes, false a flat, left-aligned empty one. The flat ones serve as labels, filled by
  // SetMonitorTexts or LayoutPositionPanel, and as carriers for other panels.
  auto panel = [&](TWinControl* parent, const wchar_t* name, int left, int top, int width, bool value) {
    TPanel* p = NewPanel(this, parent, name, left, top, width, 20, value ? kBlank : L"", value ? bvLowered : bvNone);
    p->Alignment = value ? taCenter : taLeftJustify;
    return p;
  };
  Panel_taglia_drive_str = panel(GroupBoxmonitor_dati, L"Panel_taglia_drive_str", 6, 18, 60, false);
  Panel_taglia_drive = panel(GroupBoxmonitor_dati, L"Panel_taglia_drive", 68, 18, 134, true);
  Panel_bus_str = panel(GroupBoxmonitor_dati, L"Panel_bus_str", 6, 40, 60, false);
  Panel_bus_control_type = panel(GroupBoxmonitor_dati, L"Panel_bus_control_type", 68, 40, 134, true);
  Panel_crtl_type_str = panel(GroupBoxmonitor_dati, L"Panel_crtl_type_str", 6, 62, 60, false);
  Panel_crtl_type_dat = panel(GroupBoxmonitor_dati, L"Panel_crtl_type_dat", 68, 62, 134, true);
  Panel_str_speed = panel(GroupBoxmonitor_dati, L"Panel_str_speed", 6, 84, 60, false);
  Panel_speed = panel(GroupBoxmonitor_dati, L"Panel_speed", 68, 84, 90, true);
  Panel_vel_unit_mis = panel(GroupBoxmonitor_dati, L"Panel_vel_unit_mis", 160, 84, 42, false);
  Panel_str_current = panel(GroupBoxmonitor_dati, L"Panel_str_current", 6, 106, 60, false);
  Panel_corr = panel(GroupBoxmonitor_dati, L"Panel_corr", 68, 106, 90, true);
  Panel_str_radtemp = panel(GroupBoxmonitor_dati, L"Panel_str_radtemp", 6, 128, 60, false);
  Panel_radtemp = panel(GroupBoxmonitor_dati, L"Panel_radtemp", 68, 128, 90, true);
  GroupBox_pos_mis = PlacedControl<TGroupBox>(this, GroupBoxmonitor_dati, 4, 150, 200, 70);
  Panel_pos_giri_offset_mis = panel(GroupBox_pos_mis, L"Panel_pos_giri_offset_mis", 4, 16, 192, false);
  Panel_giri = panel(Panel_pos_giri_offset_mis, L"Panel_giri", 0, 0, 70, true);
  Panel_offset_giro = panel(Panel_pos_giri_offset_mis, L"Panel_offset_giro", 72, 0, 70, true);
  Panel_pos_unit_mis = panel(Panel_pos_giri_offset_mis, L"Panel_pos_unit_mis", 144, 0, 48, false);
  Panel_pos_mis_var = panel(GroupBox_pos_mis, L"Panel_pos_mis_var", 4, 40, 192, false);
  Panel_pos_mis = panel(Panel_pos_mis_var, L"Panel_pos_mis", 0, 0, 142, true);

  // The control members come in by reference and are filled here. The host fills its box, so a
  // change of the box's size reaches the host's OnResize.
  auto ioBox = [&](TGroupBox*& box, TPanel*& host, TImage*& image, const wchar_t* name, int top) {
    box = PlacedControl<TGroupBox>(this, Panel_monitor, 2, top, 208, 150);
    host = new TPanel(this);
    host->Name = name;
    host->Parent = box;
    host->Align = alClient;
    host->BevelOuter = bvNone;
    host->Caption = L"";
    image = PlacedControl<TImage>(this, host, 0, 0, 200, 130);
  };
  ioBox(GroupBox_Input, Panel_Image_Input, Image_Input, L"Panel_Image_Input", 262);
  ioBox(GroupBox_Output, Panel_Image_Output, Image_Output, L"Panel_Image_Output", 414);
  // Measured before the resize handlers are attached, so the height changes made here do not start
  // a drawing.
  LayoutIoImage(Image_Input, g_inputLayout, L"I.0", 6, GroupBox_Input);
  LayoutIoImage(Image_Output, g_outputLayout, L"O.0", 3, GroupBox_Output);
  // The top given to ioBox was provisional, since LayoutIoImage may have changed the input box. An
  // input box of 147 puts this one at 262 + 147 + 2 = 411.
  GroupBox_Output->Top = GroupBox_Input->Top() + GroupBox_Input->Height() + 2;
  // The pictures follow their panels; the rows redraw with values while
  // the drive's image is read.
  Panel_Image_Input->OnResize = [this](TObject*) {
    g_inputLayout.imageWidth = Image_Input->Width();
    // Mode 1, not 2: the bits are unchanged after a resize, so mode 2 would return without drawing
    // the new width.
    DrawInOutImages(ImageValid() ? 1 : 0);
  };
  Panel_Image_Output->OnResize = [this](TObject*) {
    g_outputLayout.imageWidth = Image_Output->Width();
    DrawInOutImages(ImageValid() ? 1 : 0);
  };
  // Monitor, inputs and outputs are taller than the window at its default size.
  ScrollBox_monitor = frameparts::ScrollColumn(this, Panel_monitor, L"ScrollBox_monitor");
  ShowMonitorValues(0);
  DrawInOutImages(0);
}

// ================================================================== monitor
void TVC1FrameMain::LayoutPositionPanel() {
  const bool linear = Fields().motorType == 1;
  if (linear) {
    // Without a turns panel the offset takes the room of both: at the built width of 70 it becomes
    // 140 wide at 0. The rotary branch puts it back at 72 with width 70. A hidden Panel_giri keeps
    // its width, so both sums stay right.
    Panel_offset_giro->SetBounds(0, 0, Panel_giri->Width() * 2, 20);
    Panel_giri->Visible = false;
    Panel_offset_giro->Alignment = taRightJustify;
    Panel_pos_unit_mis->Alignment = taRightJustify;
    PanelText(Panel_vel_unit_mis, L"mm/s");
    GroupBox_pos_mis->Caption = Tx(kTxtPosition);
    PanelText(Panel_pos_unit_mis, L"mm");
    Panel_pos_mis_var->Visible = false;
    GroupBox_pos_mis->Height = Panel_pos_giri_offset_mis->Top() + Panel_pos_giri_offset_mis->Height() + 3;
  } else {
    Panel_offset_giro->SetBounds(Panel_giri->Width() + 2, 0, Panel_giri->Width(), 20);
    Panel_giri->Visible = true;
    Panel_offset_giro->Alignment = taCenter;
    PanelText(Panel_vel_unit_mis, L"rpm");
    GroupBox_pos_mis->Caption = Tx(kTxtPositionRev);
    PanelText(Panel_pos_unit_mis, CountsUnit());
    Panel_pos_mis_var->Visible = true;
    GroupBox_pos_mis->Height = Panel_pos_mis_var->Top() + Panel_pos_mis_var->Height() + 3;
  }
  // The inner box must have its height first. With the built sizes it is 16 + 20 + 3 = 39 for a
  // linear motor and 40 + 20 + 3 = 63 for a rotary one, which gives 192 or 216 here.
  GroupBoxmonitor_dati->Height = GroupBox_pos_mis->Top() + GroupBox_pos_mis->Height() + 3;
  // The complement differs from the old copy in every bit, so an unchanged reading no longer
  // matches and is written again in the new layout. Turns alone is enough for the position,
  // because turns and offset are tested together. The cast undoes the promotion to int.
  shown_.speed = ~shown_.speed;
  shown_.turns = static_cast<uint16_t>(~shown_.turns);
}

void TVC1FrameMain::ShowMonitorValues(uint8_t mode) {
  if (mode == 0) {
    LayoutPositionPanel();
    for (TPanel* p :
         {Panel_taglia_drive, Panel_speed, Panel_corr, Panel_giri, Panel_offset_giro, Panel_radtemp, Panel_pos_mis})
      PanelText(p, kBlank);
    shown_.valid = false;
    return;
  }
  // Dropping the copies makes "all" true below, so mode 1 is mode 2 with nothing to compare
  // against. A mode 2 call after a blank therefore also writes everything.
  if (mode == 1) shown_.valid = false;
  const ImageFields f = Fields();
  const Vc1StatusRecord st = Status();
  const bool all = !shown_.valid;
  if (all) LayoutPositionPanel();
  if (ImageValid() && (all || f.size != shown_.size || f.voltage != shown_.voltage)) {
    shown_.size = f.size;
    shown_.voltage = f.voltage;
    UnicodeString text = kBlank;
    // The size byte is an index from the drive, so it is checked against the table first. Out of
    // range, or with no table, the dashes stay and the voltage class may still follow them.
    if (f.size < _VC1.SizeTable.Count && _VC1.SizeTable.Rows) {
      const char* name = _VC1.SizeTable.Rows[f.size].Name;
      // strnlen is bounded by the name field's size, so a name that fills the field without a
      // terminating zero does not run into the next row.
      text = UnicodeString(std::wstring(name, name + strnlen(name, sizeof _VC1.SizeTable.Rows[0].Name)));
    }
    const std::wstring cls = Vc1VoltageClassText(Vc1DriveModel(), f.voltage);
    if (!cls.empty()) text += L" [" + cls + L"]";
    PanelText(Panel_taglia_drive, text);
  }
  const bool linear = f.motorType == 1;
  const bool speedMoved = all || st.ValueC != shown_.speed;
  const bool currentMoved = all || st.ValueDH[0] != shown_.current;
  // Turns and offset count as one value: the combined position text has to follow a change of
  // either.
  const bool positionMoved = all || st.ValueDH[2] != shown_.turns || st.ValueDH[3] != shown_.offset;
  const bool temperatureMoved = all || st.ValueDH[4] != shown_.temperature;
  // The texts are made only on a tick that shows one: an idle drive's values
  // stay as they are for most ticks.
  Vc1MonitorTexts t;
  // One call makes all the texts, and the blocks below use those whose value moved. Raw words are
  // compared as they are and get their sign only here: a current of 0xFFFE is passed on as -2. The
  // offset goes in without a cast.
  if (speedMoved || currentMoved || positionMoved || temperatureMoved)
    t = Vc1MonitorTextsOf(linear, st.ValueC, static_cast<int16_t>(st.ValueDH[0]), static_cast<int16_t>(st.ValueDH[2]),
                          st.ValueDH[3], static_cast<int16_t>(st.ValueDH[4]), memo::DecimalSeparator());
  if (speedMoved) {
    shown_.speed = st.ValueC;
    PanelText(Panel_speed, t.Speed);
  }
  if (currentMoved) {
    shown_.current = st.ValueDH[0];
    PanelText(Panel_corr, t.Current);
  }
  if (positionMoved) {
    shown_.turns = st.ValueDH[2];
    shown_.offset = st.ValueDH[3];
    PanelText(Panel_offset_giro, t.Offset);
    // For a linear motor the turns and combined position panels are hidden, so only the offset
    // panel is written.
    if (!linear) {
      PanelText(Panel_giri, t.Turns);
      PanelText(Panel_pos_mis, t.Position);
    }
  }
  if (temperatureMoved) {
    shown_.temperature = st.ValueDH[4];
    PanelText(Panel_radtemp, t.Temperature);
  }
  // The bus voltage has no panel in this group; a change is handed on by redrawing cell 3.
  if (all || st.ValueDH[1] != shown_.busVoltage) {
    shown_.busVoltage = st.ValueDH[1];
    RedrawCell(3);
  }
  shown_.valid = true;
}

void TVC1FrameMain::ShowControlType() {
  // The colour is set on every call, apart from the texts, so values left from a lost link turn
  // grey.
  const TColor colour = Linked() ? clBlue : kGrey;
  Panel_bus_control_type->Font->Color = colour;
  Panel_crtl_type_dat->Font->Color = colour;
  const uint16_t type = Fields().controlType;
  PanelText(Panel_bus_control_type, Vc1BusTypeText(type));
  // The mode is the high byte of Word2, read as signed: 0x0612 gives 6, 0xFF12 gives -1. The low
  // byte holds the output bits drawn by DrawInOutImages.
  PanelText(Panel_crtl_type_dat, Vc1ModeText(type, static_cast<int8_t>(Status().Word2 >> 8), UiLang()));
}

// ================================================================== I/O images
void TVC1FrameMain::DrawInOutImages(uint8_t mode) {
  // The canvases are looked up only when something is drawn: most ticks
  // find the images as they are.
  auto inputCanvas = [this] { return InputCanvas ? InputCanvas : Image_Input->GetCanvas(); };
  // A canvas set in OutputCanvas, or InputCanvas for the inputs, takes the place of the image's
  // own, so the same code can draw elsewhere.
  auto outputCanvas = [this] { return OutputCanvas ? OutputCanvas : Image_Output->GetCanvas(); };
  const unsigned model = Vc1DriveModel();
  const unsigned outputs = Vc1OutputCount(model);
  auto clear = [](TCanvas* cv, const IoLayout& l, int rows) {
    cv->Brush->Style = bsSolid;
    cv->Brush->Color = clWhite;
    cv->FillRect(TRect(0, 0, l.imageWidth, rows * l.rowHeight + 1));
  };
  if (mode == 0) {
    TCanvas* in = inputCanvas();
    TCanvas* out = outputCanvas();
    clear(in, g_inputLayout, 6);
    for (int n = 0; n < 6; ++n) DrawVc1InputLamp(in, nullptr, L"I.", g_inputLayout, n, 0, 0);
    // Three rows are cleared whatever the model, so rows beyond its output count stay white.
    clear(out, g_outputLayout, 3);
    for (unsigned n = 0; n < outputs; ++n) DrawVc1OutputLamp(out, nullptr, L"O.", g_outputLayout, n, 0);
    shownIo_.valid = false;
    return;
  }
  const ImageFields f = Fields();
  const Vc1StatusRecord st = Status();
  const int set = static_cast<int>(Vc1InputSetOf(f.controlType, f.ioMode, f.modbusMode));
  const uint8_t outBits = static_cast<uint8_t>(st.Word2 & 0xFF);
  // LastWord carries two bytes for the same rows. For 0x0403 the lamps of rows 0 and 1 are set
  // (0x03) and the ring of row 2 is red (0x04).
  const uint8_t inBits = static_cast<uint8_t>(st.LastWord & 0xFF);
  const uint8_t ringBits = static_cast<uint8_t>(st.LastWord >> 8);
  // The output selectors and flags are not among the compared values; a change in them alone
  // reaches the picture with a mode 1 call.
  if (mode == 2 && shownIo_.valid && set == shownIo_.set && outBits == shownIo_.outputs && inBits == shownIo_.inputs &&
      ringBits == shownIo_.inputs2)
    return;
  shownIo_ = {set, outBits, inBits, ringBits, true};
  TCanvas* in = inputCanvas();
  TCanvas* out = outputCanvas();
  clear(in, g_inputLayout, 6);
  for (int n = 0; n < 6; ++n)
    DrawVc1InputLamp(in, Vc1InputFunction(static_cast<Vc1InputSet>(set), n), L"I.", g_inputLayout, n, inBits, ringBits);
  clear(out, g_outputLayout, 3);
  // Indexed by output number, so Vc1OutputCount must not give more than 3.
  const uint16_t selectors[3] = {f.o0, f.o1, f.o2};
  for (unsigned n = 0; n < outputs; ++n) {
    // Bit 2 of the output bits is not shown in this case: the row gets a neutral lamp and a grey
    // name.
    if (n == 2 && (f.outputFlags & 0x04)) {
      // O.2 works as the auxiliary analog input.
      DrawRow(out, g_outputLayout, L"O.", 2, Tx(kVc1AnalogInputAux), false, clBtnFace, clBtnFace, false);
      continue;
    }
    DrawVc1OutputLamp(out, Vc1OutputFunction(n, model, selectors[n]), L"O.", g_outputLayout, n, outBits);
  }
}

// ================================================================== edit state
void TVC1FrameMain::UpdateEditState(uint8_t mode) {
  const PageNode* shown = _VC1.CurrentPageNode[_VxCm.CurrentViewIndex == 1 ? 1 : 0];
  if (mode == 0) {
    editStateByte_ = 0;
    shownEdit_.valid = false;
    // Rights are withdrawn before the page and the buttons are updated, so these already meet the
    // read-only state.
    Vc1SetEditRights(0);
    if (_VxCm.CurrentViewIndex == 1 && shown && shown->PageState) shown->PageState(0);
    UpdateDataButtons(0);
    LayoutRemoteToolbars();
    ShowControlType();
    return;
  }
  const Vc1StatusRecord st = Status();
  // Only these two bits of Flags are watched; a change in the others alone does not start a new
  // pass in mode 2.
  const uint16_t bits = st.Flags & 0x60;
  const int16_t opMode = static_cast<int8_t>(st.Word2 >> 8);
  const uint16_t type = Fields().controlType;
  // The sense is inverted: bit 0x0200 clear means that the PC has control.
  const bool pc = (st.ValueA & 0x0200) == 0;
  // PC control is compared with the live flag, not with a shown copy, so a flag changed elsewhere
  // is also noticed and set right here.
  if (mode == 2 && shownEdit_.valid && bits == shownEdit_.statusBits && opMode == shownEdit_.mode &&
      type == shownEdit_.controlType && ((_VC1.Vc1RemoteFlags & kVc1PcControl) != 0) == pc)
    return;
  shownEdit_ = {bits, opMode, type, true};
  uint8_t flags = _VC1.Vc1RemoteFlags;
  flags = static_cast<uint8_t>(type != 0 ? (flags | kVc1NotIo) : (flags & ~kVc1NotIo));
  flags = static_cast<uint8_t>(pc ? (flags | kVc1PcControl) : (flags & ~kVc1PcControl));
  // Stored before the layout call, because the toolbar code reads kVc1PcControl from this byte: it
  // decides whether the motion buttons are enabled and whether their toggles are released. The
  // edit state and rights below use the new value too.
  _VC1.Vc1RemoteFlags = flags;
  LayoutRemoteToolbars();
  editStateByte_ = Vc1EditStateByteOf(true, Compatible(), st.Flags, _VC1.Vc1RemoteFlags);
  // The PC-control bit just changed above must reach the pages now, not
  // on the link's next tick.
  Vc1SetEditRights(Vc1ComposeEditRights(_VC1.Link.LinkFlags[0].load(), _VC1.Link.LinkFlags[1].load(), st.Flags,
                                        _VC1.Vc1RemoteFlags));
  UpdateDataButtons(editStateByte_);
  ShowControlType();
}

// ================================================================== the tick
void TVC1FrameMain::RefreshPanels() {
  const bool live = _VC1.Link.LinkMode.load() == 1 && ThreadRuns() && Linked() && Compatible() && ImageValid();
  if (!live) {
    // The blanking runs once, on the change from live to not live; later ticks without a drive
    // only pass through UpdateRemoteButtons.
    if (panelsMode_ != 0) {
      panelsMode_ = 0;
      ShowMonitorValues(0);
      DrawInOutImages(0);
      UpdateEditState(0);
      // PC control is asked for once per wish. Rearming lets a wish that is still down be asked
      // again when the drive comes back.
      pcLatch_.Rearm();
    }
    UpdateRemoteButtons(false);
    return;
  }
  // The first live tick finds a value other than 1 and redraws in full, the following ones pass
  // mode 2. Setting panelsMode_ to anything but 1 thus asks for one full pass.
  const uint8_t mode = panelsMode_ == 1 ? 2 : 1;
  panelsMode_ = 1;
  PanelInputs in;
  {
    // Held only for the copy. The toolbar layout called from UpdateEditState takes ImageLock
    // itself, and one thread cannot take a std::mutex twice; for the same reason the fields come
    // from FieldsUnderLock.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    in.fields = FieldsUnderLock();
    in.status = _VC1.Status;
  }
  {
    g_refreshInputs = &in;
    // The destructor clears the pointer on every way out of the block, an exception included, so
    // it cannot outlive the local it points at.
    struct Done {
      ~Done() { g_refreshInputs = nullptr; }
    } done;
    ShowMonitorValues(mode);
    DrawInOutImages(mode);
    UpdateEditState(mode);
  }
  // Runs after the snapshot is withdrawn and reads the status again itself, so it may see a newer
  // one than the panels did.
  UpdateRemoteButtons(true);
}

void TVC1FrameMain::SetMonitorTexts() {
  static const LangText4 kTexts[] = {
      {{L"Taglia", L"Drive", L"Taille", L"尺寸"}},
      {{L"Bus", L"Bus", L"Bus", L"总线"}},
      treetext::kInputs,
      treetext::kOutputs,
      {{L"Monitor Dati", L"Data Monitor", L"Moniteur données", L"数据监视"}},
      drivetext::kMode,
      drivetext::kCurrent,
      {{L"Temp.", L"Temp.", L"Temp.", L"温度"}},
      drivetext::kVelocity,
  };
  // The indexes follow the order of kTexts: an entry put in the middle shifts the captions after
  // it.
  Panel_taglia_drive_str->Caption = Tx(kTexts[0]);
  Panel_bus_str->Caption = Tx(kTexts[1]);
  GroupBox_Input->Caption = Tx(kTexts[2]);
  GroupBox_Output->Caption = Tx(kTexts[3]);
  ShowProgramTitle();
  GroupBoxmonitor_dati->Caption = Tx(kTexts[4]);
  Panel_crtl_type_str->Caption = Tx(kTexts[5]);
  // The mode text depends on the interface language, so it is made again here and not left until
  // the mode changes.
  ShowControlType();
  Panel_str_current->Caption = Tx(kTexts[6]);
  Panel_str_radtemp->Caption = Tx(kTexts[7]);
  Panel_str_speed->Caption = Tx(kTexts[8]);
  // Repeats only the texts of LayoutPositionPanel; sizes and visibility do not depend on the
  // language.
  const bool linear = Fields().motorType == 1;
  GroupBox_pos_mis->Caption = Tx(linear ? kTxtPosition : kTxtPositionRev);
  PanelText(Panel_pos_unit_mis, linear ? UnicodeString(L"mm") : UnicodeString(CountsUnit()));
}
