/*
 * Builds and runs the motor feedback page, where the stored feedback type 0..4 picks one of five
 * sheets and, with the bus and the sensorless tab, the list of values to poll. The constructor
 * makes the controls, CreateEditors ties number editors to fields of the parameter image, and
 * LoadPage with ShowTypeDisplay fills them from that image. A user's choice goes through a handler
 * that changes the image first, then the displays, then sends the field if the view is live. In
 * the other direction PageRefresh copies read-back values into the image and its controls. The
 * live Hall, angle and phasing display belongs to view 0 and remembers what it last showed in
 * file-level variables.
 */
#include "vc1/pages/VC1Frm_mot_feedback.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>

#include "core/Globvar.h"
#include "core/forms/HallDial.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/WindowParts.h"
#include "pages/FieldPanelRows.h"
#include "pages/MotFeedbackTexts.h"
#include "pages/PageBlocks.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grids.h"
#include "vc1/main/Vc1Commissioning.h"
#include "vc1/pages/Vc1PageWidgets.h"
#include "vc1/pages/Vc1PageParts.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/ToolWindowTexts.h"
#include "pages/MotorTexts.h"

namespace {

namespace F_ = Vc1Fields;
using Frame = TVC1Frame_mot_feedback;

// ---- texts
const LangText4 kFeedback = {{L"Feedback", L"Feedback", L"Retour", L"反馈"}};
const LangText4 kSelection = {{L"Selezione feedback", L"Selection feedback", L"Sélection du retour", L"反馈选择"}};
// The position in this array is the value stored in bits 4..5 of the feedback word and also the
// combo's item index, so the order must not change.
const LangText4 kPhasing[3] = {
    motortext::kAtTheFirstStart,
    motortext::kAtEveryStart,
    {{L"Dopo ogni reset", L"After each reset", L"Après chaque réinitialisation", L"每次复位后"}},
};
// Item 0 stands for a clear kBitInput and item 1 for a set one; the same pair fills the input
// combos of both encoder sheets.
const LangText4 kInput0 = {
    {L"0 - Line driver/TTL", L"0 - Line driver/TTL", L"0 - Line driver/TTL", L"0 - Line driver/TTL"}};
const LangText4 kInput1 = {{L"1 - Open collector/Push Pull", L"1 - Open collector/Push Pull",
                            L"1 - Open collector/Push Pull", L"1 - Open collector/Push Pull"}};
const LangText4 kPhasingMode = {
    {L"Modo encoder fasatura", L"Mode encoder phasing", L"Mode de phasage du codeur", L"编码器定相模式"}};
const LangText4 kZeroHint = drivetext::kResetEncoder;
const LangText4 kAcquireHint = {
    {L"Acquisizione cogging motore", L"Acquisition motor cogging", L"Acquisition du cogging moteur", L"采集电机齿槽"}};
const LangText4 kElectricalAngle = tooltext::kElectricalAngle;
// Timer_chkTimer joins this with the two quoted bit-count captions, kAnd and kMax31 into one
// message.
const LangText4 kSumOf = {{L"La somma di ", L"The sum of ", L"La somme de ", L"之和 "}};
const LangText4 kAnd = tooltext::kAnd;
// The 31 in the text has to agree with the limit in CheckBitSum, which lets a sum pass while it is
// below 32.
const LangText4 kMax31 = {{L"\n non deve superare il valore 31!", L"\n must not exceed the value 31!",
                           L"\n ne doit pas dépasser la valeur 31 !", L"\n 不得超过 31！"}};
const LangText4 kAppOffset = {{L"Offset applicazione", L"Application Offset", L"Décalage d'application", L"应用偏移"}};
const LangText4 kZeroCross0 = motortext::k0StopStart;
const LangText4 kZeroCross1 = motortext::k1Continuous;
// Used by TextsPage when the parameter's own label comes out empty.
const LangText4 kPosition = {{L"Posizione encoder", L"Encoder position", L"Position codeur", L"编码器位置"}};

// ---- flag bits of the feedback word (130)
constexpr uint16_t kBitReverse = 0x0002;
constexpr uint16_t kBitCogging = 0x0004;
// Clear selects input item 0, set selects item 1. PageWithBit is given the bit's number instead of
// a mask, so 0x0008 appears as 3 in the handler.
constexpr uint16_t kBitInput = 0x0008;
// Two-bit phasing mode, read as (word & mask) >> 4: 0x0020 gives 2, the third entry of kPhasing.
// The value 3 has no entry and is shown as 0.
constexpr uint16_t kPhasingMask = 0x0030;
// Unlike the masks above, this bit belongs to the observer options word, not to the feedback word.
constexpr uint16_t kZeroCrossBit = 0x0001;
// Reload value for g_settle. Forty differing refreshes count it from 40 down to 0 and the next one
// takes the drive's value, which makes 41.
constexpr int kSettle = 40;

// ---- the fourteen lists
PageWatchField Angle() {
  // The watch entry pairs the live value with its read-back copy by their offsets in
  // Vc1BusObjects. The 2 is the size in bytes and has to match the 16-bit angle that
  // UpdateLiveView copies.
  return PageLive(static_cast<uint32_t>(offsetof(Vc1BusObjects, ElectricalAngle)), 2,
                 static_cast<uint32_t>(offsetof(Vc1BusObjects, ElectricalAngleReadBack)));
}
PageWatchField Position() {
  // Four bytes, as the position is a signed 32-bit value.
  return PageLive(static_cast<uint32_t>(offsetof(Vc1BusObjects, EncoderPosition)), 4,
                 static_cast<uint32_t>(offsetof(Vc1BusObjects, EncoderPositionReadBack)));
}
// Flags and type lead every list below, so a type or flag changed in the drive is noticed
// whichever sheet is being polled.
#define VC1_FB_HEAD Vc1Img(F_::kFeedbackFlags), Vc1Img(F_::kFeedbackType)
// Polled while the start-parameter tab of the sensorless sheet is open. PageRefresh compares the
// observer editors with the values these lists bring in.
#define VC1_FB_START                                                                              \
  VC1_FB_HEAD, Vc1Img(F_::kStartCurrent), Vc1Img(F_::kStartCurrentRamp), Vc1Img(F_::kStartSpeed), \
      Vc1Img(F_::kStartSpeedHysteresis), Vc1Img(F_::kStartSpeedRamp), Vc1Img(F_::kStartDelay)
// The observer options word is here because the zero-crossing combo sits on the settings tab.
#define VC1_FB_SETTINGS \
  VC1_FB_HEAD, Vc1Img(F_::kObserverOptions), Vc1Img(F_::kObserverFaultSpeed), Vc1Img(F_::kStopCurrent)
#define VC1_FB_COVAR                                                                         \
  VC1_FB_HEAD, Vc1Img(F_::kObserverCurrentCovariance), Vc1Img(F_::kObserverSpeedCovariance), \
      Vc1Img(F_::kObserverAngleCovariance), Vc1Img(F_::kObserverNoise)
// CANopen control: a 32-bit value is one object.
Vc1WatchList g_co0{VC1_FB_HEAD, Vc1Img(F_::kEncoderPulses)};
Vc1WatchList g_co1{VC1_FB_HEAD, Vc1Img(F_::kEncoderPulses), Vc1Img(F_::kEncoderOffset), Angle()};
Vc1WatchList g_co2{VC1_FB_HEAD, Vc1Img(F_::kEncoderOffset)};
Vc1WatchList g_co3{VC1_FB_HEAD,
                   Vc1Img(F_::kEncoderOffset),
                   Vc1Img(F_::kSsiSingleTurnBits),
                   Vc1Img(F_::kSsiMultiTurnBits),
                   Vc1Img(F_::kApplicationOffset),
                   Position()};
Vc1WatchList g_coStart{VC1_FB_START};
Vc1WatchList g_coSettings{VC1_FB_SETTINGS};
Vc1WatchList g_coCovar{VC1_FB_COVAR};
// The other control types: a 32-bit value is two registers (the pattern
// polls a register pair as both halves, in host order).
Vc1WatchList g_mb0{VC1_FB_HEAD, Vc1Img(F_::kEncoderPulses)};
Vc1WatchList g_mb1{VC1_FB_HEAD, Vc1Img(F_::kEncoderOffset), Vc1Img(F_::kEncoderPulses), Angle()};
Vc1WatchList g_mb2{VC1_FB_HEAD};
Vc1WatchList g_mb3{VC1_FB_HEAD,
                   Vc1Img(F_::kEncoderPulses),
                   Vc1Img(F_::kApplicationOffset),
                   Vc1Img(F_::kSsiSingleTurnBits),
                   Vc1Img(F_::kSsiMultiTurnBits),
                   Position()};
Vc1WatchList g_mbStart{VC1_FB_START};
Vc1WatchList g_mbSettings{VC1_FB_SETTINGS};
Vc1WatchList g_mbCovar{VC1_FB_COVAR};
#undef VC1_FB_HEAD
#undef VC1_FB_START
#undef VC1_FB_SETTINGS
#undef VC1_FB_COVAR
// [group][type 0..3, then sensorless covariances, start, settings]
Vc1WatchList* const kLists[2][7] = {
    {&g_mb0, &g_mb1, &g_mb2, &g_mb3, &g_mbCovar, &g_mbStart, &g_mbSettings},
    {&g_co0, &g_co1, &g_co2, &g_co3, &g_coCovar, &g_coStart, &g_coSettings},
};
// Registers the same fourteen lists that kLists indexes, so a list added to one has to be added to
// the other as well.
Vc1PageUnit g_unit{"VC1Frm_mot_feedback",
                   MakePageFrame<TVC1Frame_mot_feedback>,
                   {&g_mb0, &g_mb1, &g_mb2, &g_mb3, &g_mbCovar, &g_mbStart, &g_mbSettings, &g_co0, &g_co1, &g_co2,
                    &g_co3, &g_coCovar, &g_coStart, &g_coSettings}};

// ---- unit state of the live view (view 0 only)
uint8_t g_lastHall = 255;
// Encoder offset used for the last dial drawing. LoadPage sets it to a value that cannot match,
// which forces the next drawing.
uint16_t g_lastOffset = 0;
// 255 is neither 0 nor 1, the two results of AutophasingOf, so the first comparison finds a
// change.
uint8_t g_lastAutophasing = 255;
// Refreshes left before a differing application offset is taken from the drive; a refresh that
// finds the two equal puts it back to kSettle.
int g_settle = 0;

// Returns a copy made under the lock, so a caller can look at several fields of one consistent
// record and go on to draw or open a message box with the lock released. ImageLock is a plain
// std::mutex: do not call this while holding it.
Vc1StatusRecord StatusCopy() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return _VC1.Status;
}
// Bits 12..14 of the status flags, so Flags 0x5000 gives 5. The result is 0..7, but the live view
// accepts only 1..6 as a rotor sector.
unsigned HallCodeOf(const Vc1StatusRecord& s) { return (s.Flags >> 12) & 7u; }
// Bit 7 of the status flags as 0 or 1: Flags 0x0080 gives 1.
uint8_t AutophasingOf(const Vc1StatusRecord& s) { return static_cast<uint8_t>((s.Flags >> 7) & 1u); }

bool ImageLoaded() { return kVc1PageLine.gate().linkNormal; }

// Copies the two bytes instead of casting the pointer, so the offset need not be aligned. The
// value is taken in host byte order and the caller must pass an offset inside the image.
uint16_t U16(const uint8_t* image, uint32_t offset) {
  uint16_t v;
  std::memcpy(&v, image + offset, 2);
  return v;
}
// Motor type 1 counts as linear and any other value as rotary. The result only selects wording,
// such as per magnet pitch instead of per revolution.
unsigned Linear(const uint8_t* image) { return U16(image, F_::kMotorType.offset) == 1 ? 1 : 0; }

// ---- building blocks
TPanel* Row(TPageFrame* f, TWinControl* parent, int height = 28) { return f->NewRowPanel(parent, height); }

TPanel* Flag(TPageFrame* f, TWinControl* row) {
  TPanel* p = f->NewFlagPanel(row, 56);
  p->Align = alRight;
  return p;
}

// A read-only text field at the right edge of the row. The zero position passed in does not
// matter, because the alignment places the panel.
TPanel* Value(TPageFrame* f, TWinControl* row, int width) {
  TPanel* p = NewFieldTextPanel(f, row, 0, 0, width, true);
  p->Align = alRight;
  return p;
}

// Buttons are lined up from the left in the order they are made. ShowHint is on because the face
// carries a single letter; TextsPage supplies the hint that explains it.
TBitBtn* Button(TComponent* owner, TWinControl* bar, const wchar_t* glyph) {
  auto* b = new TBitBtn(owner);
  b->Parent = bar;
  b->Align = alLeft;
  b->Width = 36;
  b->Caption = glyph;
  b->ShowHint = true;
  return b;
}

// Makes the box and the small on/off text panel beside it. The panel comes back through the
// reference, so the caller's member is set by this call and must not be read earlier.
TCheckBox* Check(TComponent* owner, TWinControl* row, TPanel*& onOff) {
  auto* c = new TCheckBox(owner);
  c->Parent = row;
  c->Align = alLeft;
  c->Width = 220;
  onOff = NewAlignedPanel(owner, row, alLeft, 40, bvNone);
  return c;
}

// One heading row and one data row of three cells, presumably one per Hall signal bit as drawn by
// DrawHallGridCell. With DefaultDrawing off the cells stay blank until OnDrawCell is bound, which
// the constructor does at its end; disabled, the grid takes no input.
TStringGrid* HallGrid(TComponent* owner, TWinControl* parent) {
  auto* g = new TStringGrid(owner);
  g->Parent = parent;
  g->Align = alTop;
  g->Height = 40;
  g->ColCount = 3;
  g->RowCount = 2;
  g->FixedRows = 1;
  g->FixedCols = 0;
  g->DefaultRowHeight = 17;
  g->DefaultDrawing = false;
  g->Enabled = false;
  return g;
}

// The 160-pixel Hall dial on a row of its own below the rows made before
// it, clear of the grid, cogging and pulse rows.
TImage* Dial(TComponent* owner, TWinControl* parent) {
  auto* row = new TPanel(owner);
  row->Parent = parent;
  // Controls aligned to the top are stacked by their Top value, so the huge one puts this row
  // under those already there. The height 166 is the 160-pixel image with 3 pixels above and
  // below.
  row->SetBounds(0, 100000, parent->ClientWidth(), 166);
  row->Align = alTop;
  row->BevelOuter = bvNone;
  row->Caption = L"";
  auto* i = new TImage(owner);
  i->Parent = row;
  i->SetBounds(8, 3, 160, 160);
  return i;
}

// ---- check callbacks of the editors (the instance of the view in use)
Frame* FrameInUse() { return VC1Frame_mot_feedback(static_cast<uint8_t>(_VxCm.CurrentViewIndex)); }

// Shows the resolution that belongs to the entered pulse count, four counts per pulse: 1024 gives
// 4096. Both encoder sheets are updated since they show the same field. It returns 0 for any
// value, as the range is the editor's own business.
uint8_t CheckPulses(void*, double value, uint16_t, double, double) {
  if (Frame* f = FrameInUse()) {
    const UnicodeString text = std::to_wstring(static_cast<uint32_t>(value) * 4u);
    f->Panel_encoder_risoluzione_giro_dat_increment_only->Caption = text;
    f->Panel_encoder_risoluzione_giro_dat_increment_and_halls->Caption = text;
  }
  return 0;
}

// Refuses a bit count whose sum with the other stored count exceeds 31. With 12 stored, 19 gives
// 31 and returns 0, while 20 gives 32 and returns 1. The message is left to Timer_chk, so this
// check returns before a box opens.
uint8_t CheckBitSum(uint32_t otherOffset, double value) {
  // Only views 0 and 1 are passed on as an image index; a larger current view index reads the
  // image of view 0.
  const uint8_t* image = kVc1PageLine.image(_VxCm.CurrentViewIndex < 2 ? _VxCm.CurrentViewIndex : 0);
  if (value + U16(image, otherOffset) < 32) return 0;
  if (Frame* f = FrameInUse()) f->Timer_chk->Enabled = true;
  return 1;
}
// Each count is tested against the other one as it stands in the image, hence the crossed offsets
// here and in CheckMultiTurn.
uint8_t CheckSingleTurn(void*, double value, uint16_t, double, double) {
  return CheckBitSum(F_::kSsiMultiTurnBits.offset, value);
}
uint8_t CheckMultiTurn(void*, double value, uint16_t, double, double) {
  return CheckBitSum(F_::kSsiSingleTurnBits.offset, value);
}

}  // namespace

// ---- construction ----------------------------------------------------------------------

TVC1Frame_mot_feedback::TVC1Frame_mot_feedback(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 470, 626) {
  GroupBox_feedback = NewTitleGroup(Panel_frm, 16);
  GroupBox_feedback_selection = NewTitleGroup(GroupBox_feedback, 13, alTop, 130);
  Panel_motor_type = Row(this, GroupBox_feedback_selection);
  Panel_motor_type_dat = Value(this, Panel_motor_type, 230);
  Panel_feedback_type = Row(this, GroupBox_feedback_selection);
  ComboBox_feedback_type = Vc1RightCombo(this, Panel_feedback_type, 230);
  Panel_feedback_reverse = Row(this, GroupBox_feedback_selection);
  CheckBox_feedback_reverse = Check(this, Panel_feedback_reverse, Panel_feedback_reverse_on_off);
  Panel_par_mot_flg_dat_feedback_reverse = Flag(this, Panel_feedback_reverse);

  PageControl_feedback_type = new TPageControl(this);
  PageControl_feedback_type->Parent = GroupBox_feedback;
  PageControl_feedback_type->Align = alClient;
  // The sheets must be made in the order of the feedback types: ShowTypeDisplay uses the type 0..4
  // directly as the page index.
  TabSheet_mot_feedback_encoder_increment_only = NewTabSheet(PageControl_feedback_type, false);
  TabSheet_mot_feedback_encoder_increment_and_halls = NewTabSheet(PageControl_feedback_type, false);
  TabSheet_mot_feedback_halls_only = NewTabSheet(PageControl_feedback_type, false);
  TabSheet_mot_feedback_encoder_serial_ssi = NewTabSheet(PageControl_feedback_type, false);
  TabSheet_mot_feedback_sensorles = NewTabSheet(PageControl_feedback_type, false);

  // Sheet 0.
  TWinControl* s0 = TabSheet_mot_feedback_encoder_increment_only;
  TPanel* bar0 = Row(this, s0, 34);
  BitBtn_cmp_cog_encoder_only = Button(this, bar0, L"C");
  BitBtn_cog_dat_encoder_only = Button(this, bar0, L"D");
  TPanel* cog0 = Row(this, s0);
  CheckBox_cogging_compensa_encoder_only = Check(this, cog0, Panel_cogging_compensa_encoder_only_on_off);
  Panel_par_mot_flg_dat_cogging_compensa_encoder_only = Flag(this, cog0);
  FlowPanel_encoder_imp_increment_only = NewFieldPanel(s0, 30);
  Panel_encoder_risoluzione_giro_increment_only = Row(this, s0);
  Panel_encoder_risoluzione_giro_dat_increment_only = Value(this, Panel_encoder_risoluzione_giro_increment_only, 90);
  Panel_enc_type_input_no_hall = Row(this, s0);
  Panel_par_mot_flg_enc_type_input_no_hall = Flag(this, Panel_enc_type_input_no_hall);
  ComboBox_enc_type_input_no_hall = Vc1RightCombo(this, Panel_enc_type_input_no_hall, 200);
  Panel_modo_fasa_mot_enc = Row(this, s0);
  Panel_par_mot_flg_modo_fasa_mot_enc = Flag(this, Panel_modo_fasa_mot_enc);
  ComboBox_modo_fasa_mot_enc = Vc1RightCombo(this, Panel_modo_fasa_mot_enc, 160);
  Panel_encoder_autofasa = Row(this, s0);
  BitBtn_reset_encoder_autofasa = Button(this, Panel_encoder_autofasa, L"R");
  // Button aligns to the left for the tool bars; in this row it has to stand at the right, next to
  // the value.
  BitBtn_reset_encoder_autofasa->Align = alRight;
  Panel_encoder_autofasa_dat = Value(this, Panel_encoder_autofasa, 40);

  // Sheet 1.
  TWinControl* s1 = TabSheet_mot_feedback_encoder_increment_and_halls;
  TPanel* bar1 = Row(this, s1, 34);
  BitBtn_azzera_encoder_and_hall = Button(this, bar1, L"Z");
  BitBtn_cmp_cog_encoder_and_hall = Button(this, bar1, L"C");
  BitBtn_cog_dat_encoder_and_hall = Button(this, bar1, L"D");
  TPanel* cog1 = Row(this, s1);
  CheckBox_cogging_compensa_encoder_and_hall = Check(this, cog1, Panel_cogging_compensa_encoder_and_hall_on_off);
  Panel_par_mot_flg_dat_cogging_compensa_encoder_and_hall = Flag(this, cog1);
  FlowPanel_encoder_imp_increment_and_halls = NewFieldPanel(s1, 30);
  Panel_encoder_risoluzione_giro_increment_and_halls = Row(this, s1);
  Panel_encoder_risoluzione_giro_dat_increment_and_halls =
      Value(this, Panel_encoder_risoluzione_giro_increment_and_halls, 90);
  FlowPanel_encoder_offset_increment_and_halls = NewFieldPanel(s1, 30);
  Panel_enc_type_input_hall = Row(this, s1);
  Panel_par_mot_flg_enc_type_input_hall = Flag(this, Panel_enc_type_input_hall);
  ComboBox_enc_type_input_hall = Vc1RightCombo(this, Panel_enc_type_input_hall, 200);
  Panel_encoder_and_hall_indice_hall = Row(this, s1);
  Panel_encoder_and_hall_indice_hall_dat = Value(this, Panel_encoder_and_hall_indice_hall, 60);
  StringGrid_encoder_and_hall_indice_hall = HallGrid(this, s1);
  Panel_angolo_elettrico = Row(this, s1);
  Panel_angolo_elettrico_dat = Value(this, Panel_angolo_elettrico, 90);
  Image_encoder_and_hall = Dial(this, s1);

  // Sheet 2.
  TWinControl* s2 = TabSheet_mot_feedback_halls_only;
  // The bar is kept as a member because LoadPage hides it as a whole, and with it the single
  // button it holds.
  ToolBar_azzera_only_hall = Row(this, s2, 34);
  BitBtn_azzera_encoder_only_hall = Button(this, ToolBar_azzera_only_hall, L"Z");
  FlowPanel_encoder_offset_only_halls = NewFieldPanel(s2, 30);
  GroupBox_indice_hall = NewTitleGroup(s2, 13, alTop, 90);
  TPanel* hallRow = Row(this, GroupBox_indice_hall);
  Panel_hall_only_dat = Value(this, hallRow, 60);
  StringGrid_encoder_hall_only = HallGrid(this, GroupBox_indice_hall);
  Image_hall_only = Dial(this, s2);

  // Sheet 3.
  TWinControl* s3 = TabSheet_mot_feedback_encoder_serial_ssi;
  TPanel* bar3 = Row(this, s3, 34);
  BitBtn_azzera_encoder_SSI = Button(this, bar3, L"Z");
  BitBtn_cmp_cog_SSI = Button(this, bar3, L"C");
  BitBtn_cog_dat_SSI = Button(this, bar3, L"D");
  TPanel* cog3 = Row(this, s3);
  CheckBox_cogging_compensa_SSI = Check(this, cog3, Panel_cogging_compensa_SSI_on_off);
  Panel_par_mot_flg_dat_cogging_compensa_SSI = Flag(this, cog3);
  NewFieldPanels(
      *this, s3, 30,
      {&FlowPanel_encoder_bit_single_turn, &FlowPanel_encoder_bit_multi_turn, &FlowPanel_encoder_offset_serial_ssi});
  GroupBox_offset_applicazione = NewTitleGroup(s3, 13, alTop, 100);
  FlowPanel_offset_multigiro = NewFieldPanel(GroupBox_offset_applicazione, 30);
  Panel_pos_encoder_mis_str = Row(this, GroupBox_offset_applicazione);
  Panel_pos_encoder_mis_dat = Value(this, Panel_pos_encoder_mis_str, 110);

  // Sheet 4.
  PageControl_klm = new TPageControl(this);
  PageControl_klm->Parent = TabSheet_mot_feedback_sensorles;
  PageControl_klm->Align = alClient;
  // The order of these three tabs is the order of entries 4..6 in kLists; PolledList adds the tab
  // index to 4.
  TabSheet_covar_noise = NewTabSheet(PageControl_klm);
  TabSheet_parametri_start = NewTabSheet(PageControl_klm);
  TabSheet_impostazioni = NewTabSheet(PageControl_klm);
  NewFieldPanels(*this, TabSheet_covar_noise, 30,
                 {&FlowPanel_cov_cor, &FlowPanel_cov_vel, &FlowPanel_cov_thx, &FlowPanel_noise});
  GroupBox_vel_start = NewTitleGroup(TabSheet_parametri_start, 13, alTop, 120);
  NewFieldPanels(*this, GroupBox_vel_start, 30, {&FlowPanel_w_start, &FlowPanel_w_ist, &FlowPanel_w_ramp});
  GroupBox_cor_start = NewTitleGroup(TabSheet_parametri_start, 13, alTop, 90);
  NewFieldPanels(*this, GroupBox_cor_start, 30, {&FlowPanel_cor_start, &FlowPanel_cor_ramp});
  FlowPanel_delay_start = NewFieldPanel(TabSheet_parametri_start, 30);
  GroupBox_impostazioni = NewTitleGroup(TabSheet_impostazioni, 13, alTop, 130);
  NewFieldPanels(*this, GroupBox_impostazioni, 30, {&FlowPanel_cor_stop, &FlowPanel_w_fault});
  Panel_zero_cross = Row(this, GroupBox_impostazioni);
  Panel_par_cm_klm_zero_cross = Flag(this, Panel_zero_cross);
  ComboBox_zero_cross = Vc1RightCombo(this, Panel_zero_cross, 140);

  // Created stopped. CheckBitSum enables it and its handler disables it again, so each refused
  // value gives one message.
  Timer_chk = new TTimer(this, 50, false);

  // Handlers.
  ComboBox_feedback_type->OnChange = Bind(this, &Frame::ComboBox_feedback_typeChange);
  CheckBox_feedback_reverse->OnClick = Bind(this, &Frame::CheckBox_feedback_reverseClick);
  // The three boxes show the same flag bit on different sheets and share a handler, which finds
  // the matching on/off panel from the sender.
  for (TCheckBox* c : {CheckBox_cogging_compensa_encoder_only, CheckBox_cogging_compensa_encoder_and_hall,
                       CheckBox_cogging_compensa_SSI})
    c->OnClick = Bind(this, &Frame::CheckBox_coggingClick);
  ComboBox_enc_type_input_no_hall->OnChange = Bind(this, &Frame::ComboBox_enc_type_inputChange);
  ComboBox_enc_type_input_hall->OnChange = Bind(this, &Frame::ComboBox_enc_type_inputChange);
  ComboBox_modo_fasa_mot_enc->OnChange = Bind(this, &Frame::ComboBox_modo_fasa_mot_encChange);
  ComboBox_zero_cross->OnChange = Bind(this, &Frame::ComboBox_zero_crossChange);
  BitBtn_reset_encoder_autofasa->OnClick = Bind(this, &Frame::BitBtn_reset_encoder_autofasaClick);
  BitBtn_azzera_encoder_and_hall->OnClick = Bind(this, &Frame::BitBtn_azzera_encoder_and_hallClick);
  // The Halls-only sheet starts the same procedure as the encoder-with-Halls sheet, so it shares
  // that handler.
  BitBtn_azzera_encoder_only_hall->OnClick = Bind(this, &Frame::BitBtn_azzera_encoder_and_hallClick);
  BitBtn_azzera_encoder_SSI->OnClick = Bind(this, &Frame::BitBtn_azzera_encoder_SSIClick);
  for (TBitBtn* b : {BitBtn_cmp_cog_encoder_only, BitBtn_cmp_cog_encoder_and_hall, BitBtn_cmp_cog_SSI})
    b->OnClick = Bind(this, &Frame::BitBtn_cmp_cog_encoder_and_hallClick);
  for (TBitBtn* b : {BitBtn_cog_dat_encoder_only, BitBtn_cog_dat_encoder_and_hall, BitBtn_cog_dat_SSI})
    b->OnClick = Bind(this, &Frame::BitBtn_cog_dat_encoder_and_hallClick);
  Timer_chk->OnTimer = Bind(this, &Frame::Timer_chkTimer);
  // The sensorless editors are shown again when their tab opens, in addition to the filling done
  // by ShowTypeDisplay.
  for (TTabSheet* s : {TabSheet_covar_noise, TabSheet_parametri_start, TabSheet_impostazioni})
    s->OnShow = Bind(this, &Frame::KlmTabShow);
  StringGrid_encoder_and_hall_indice_hall->OnDrawCell = Bind(this, &Frame::StringGrid_HallDrawCell);
  StringGrid_encoder_hall_only->OnDrawCell = Bind(this, &Frame::StringGrid_HallDrawCell);

  // Homing uses the drive's live position, so the button exists in view 0 alone. Code that touches
  // BitBtn_home has to test it for null.
  if (view == 0) {
    BitBtn_home = new TBitBtn(this);
    BitBtn_home->Parent = FlowPanel_offset_multigiro;
    BitBtn_home->Align = alRight;
    BitBtn_home->AlignWithMargins = true;
    BitBtn_home->Width = 50;
    BitBtn_home->OnClick = Bind(this, &Frame::BitBtn_homeClick);
  }
}

void TVC1Frame_mot_feedback::CreateEditors() {
  // Both pulse editors work on one field. When one of them takes a new value the other still shows
  // the old text until its ShowValue is called, as PageRefresh does.
  MemoPulses[0] = AddEditor<uint32_t>(FlowPanel_encoder_imp_increment_only, F_::kEncoderPulses, 0, 100, 16777216, 90);
  MemoPulses[1] =
      AddEditor<uint32_t>(FlowPanel_encoder_imp_increment_and_halls, F_::kEncoderPulses, 0, 100, 16777216, 90);
  for (auto* m : MemoPulses) m->CheckFn = &CheckPulses;
  // Three editors, one per sheet, share the encoder offset field; the same rule about showing the
  // others again applies.
  MemoOffset[0] =
      AddEditor<uint16_t>(FlowPanel_encoder_offset_increment_and_halls, F_::kEncoderOffset, 2, 0, 36000, 70);
  MemoOffset[1] = AddEditor<uint16_t>(FlowPanel_encoder_offset_only_halls, F_::kEncoderOffset, 2, 0, 36000, 70);
  MemoOffset[2] = AddEditor<uint16_t>(FlowPanel_encoder_offset_serial_ssi, F_::kEncoderOffset, 2, 0, 36000, 70);
  MemoSingleTurn = AddEditor<uint16_t>(FlowPanel_encoder_bit_single_turn, F_::kSsiSingleTurnBits, 0, 4, 31, 70);
  // The limits 4..31 and 0..31 bound each count alone. The check function adds the rule for their
  // sum, which the limits cannot express.
  MemoSingleTurn->CheckFn = &CheckSingleTurn;
  MemoMultiTurn = AddEditor<uint16_t>(FlowPanel_encoder_bit_multi_turn, F_::kSsiMultiTurnBits, 0, 0, 31, 70);
  MemoMultiTurn->CheckFn = &CheckMultiTurn;
  // The limits are the full signed 32-bit range, so any position that homing stores is also valid
  // in the editor.
  MemoAppOffset =
      AddEditor<int32_t>(FlowPanel_offset_multigiro, F_::kApplicationOffset, 0, -2147483648.0, 2147483647.0, 90);
  // The observer editors are not kept in members. They are found again through Editors(), by host
  // panel in ShowTypeDisplay and KlmTabShow and by field address in PageRefresh.
  AddEditor<uint16_t>(FlowPanel_cov_cor, F_::kObserverCurrentCovariance, 2, 1, 65000, 70);
  AddEditor<uint16_t>(FlowPanel_cov_vel, F_::kObserverSpeedCovariance, 2, 1, 65000, 70);
  AddEditor<uint16_t>(FlowPanel_cov_thx, F_::kObserverAngleCovariance, 4, 1, 65000, 70);
  AddEditor<uint16_t>(FlowPanel_noise, F_::kObserverNoise, 2, 1, 65000, 70);
  AddEditor<uint16_t>(FlowPanel_cor_start, F_::kStartCurrent, 1, 1, 2000, 70);
  AddEditor<uint16_t>(FlowPanel_cor_ramp, F_::kStartCurrentRamp, 3, 1, 60000, 70);
  AddEditor<uint16_t>(FlowPanel_w_start, F_::kStartSpeed, 0, 1, 10000, 70);
  AddEditor<uint16_t>(FlowPanel_w_ist, F_::kStartSpeedHysteresis, 0, 1, 1000, 70);
  AddEditor<uint16_t>(FlowPanel_w_ramp, F_::kStartSpeedRamp, 0, 1, 60000, 70);
  AddEditor<uint16_t>(FlowPanel_delay_start, F_::kStartDelay, 3, 1, 10000, 70);
  AddEditor<uint16_t>(FlowPanel_w_fault, F_::kObserverFaultSpeed, 0, 1, 65000, 70);
  AddEditor<uint16_t>(FlowPanel_cor_stop, F_::kStopCurrent, 1, 0, 2000, 70);
}

// ---- small parts ------------------------------------------------------------------------

uint16_t TVC1Frame_mot_feedback::Type() const { return ImageU16(F_::kFeedbackType.offset); }
uint16_t TVC1Frame_mot_feedback::Flags() const { return ImageU16(F_::kFeedbackFlags.offset); }

// Stores the whole word, so callers start from Flags() and change just their own bits; otherwise
// the settings of other controls would be lost. The image is written before the displays and the
// send because both work from it.
void TVC1Frame_mot_feedback::WriteFlags(uint16_t flags) {
  SetImageU16(F_::kFeedbackFlags.offset, flags);
  ShowFlagDisplays();
  SendIfLive(F_::kFeedbackFlags.offset);
}

// Seven panels repeat the one feedback word in hexadecimal because each sits beside a control that
// edits part of it. The zero-crossing panel shows the observer options word instead.
void TVC1Frame_mot_feedback::ShowFlagDisplays() {
  const UnicodeString w = PageHexWord(Flags());
  for (TPanel* p : {Panel_par_mot_flg_dat_feedback_reverse, Panel_par_mot_flg_dat_cogging_compensa_encoder_and_hall,
                    Panel_par_mot_flg_dat_cogging_compensa_encoder_only, Panel_par_mot_flg_dat_cogging_compensa_SSI,
                    Panel_par_mot_flg_enc_type_input_hall, Panel_par_mot_flg_enc_type_input_no_hall,
                    Panel_par_mot_flg_modo_fasa_mot_enc})
    p->Caption = w;
  Panel_par_cm_klm_zero_cross->Caption = PageHexWord(ImageU16(F_::kObserverOptions.offset));
}

// The editors' upper limit of 16777216 pulses gives 67108864, which fits the 32-bit product.
void TVC1Frame_mot_feedback::ShowResolution(uint32_t pulses) {
  const UnicodeString text = std::to_wstring(pulses * 4u);
  Panel_encoder_risoluzione_giro_dat_increment_only->Caption = text;
  Panel_encoder_risoluzione_giro_dat_increment_and_halls->Caption = text;
}

void TVC1Frame_mot_feedback::ShowTypeDisplay() {
  // Setting a check box runs its click handler: not a user's edit.
  const uint8_t ready = Unit()->PageReady;
  // With PageReady at 0 the handlers return at their Ready() test, so showing a value is not
  // stored and sent as if the user had chosen it.
  Unit()->PageReady = 0;
  // Puts back the earlier value on leaving the function, not a fixed 1: when called while the page
  // was already not ready, it stays so.
  struct Restore {
    PageUnit* unit;
    uint8_t ready;
    ~Restore() { unit->PageReady = ready; }
  } restore{Unit(), ready};
  const uint16_t t = Type();
  const uint16_t w = Flags();
  // A type above 4 has no sheet; the page shown before stays and the switch below fills nothing.
  if (t < 5) PageControl_feedback_type->ActivePageIndex = t;
  // Picks editors by the panel they sit on, so editors that have no member pointer can be shown
  // too.
  auto showEditors = [this](std::initializer_list<TWinControl*> hosts) {
    for (const auto& e : Editors())
      for (TWinControl* h : hosts)
        if (e->Host() == h) e->ShowValue();
  };
  const int phasing = (w & kPhasingMask) >> 4;
  // Only the controls of the active type are filled. Those on the hidden sheets may be out of
  // date, which is why this function runs again whenever the type changes.
  switch (t) {
    case 0:
      showEditors({FlowPanel_encoder_imp_increment_only});
      ComboBox_enc_type_input_no_hall->ItemIndex = (w & kBitInput) ? 1 : 0;
      ShowOnOffState(CheckBox_cogging_compensa_encoder_only, Panel_cogging_compensa_encoder_only_on_off,
                     (w & kBitCogging) != 0);
      // The stored mode can read as 3, which has no item in the list, so it falls back to the
      // first.
      ComboBox_modo_fasa_mot_enc->ItemIndex = phasing < 3 ? phasing : 0;
      break;
    case 1:
      showEditors({FlowPanel_encoder_imp_increment_and_halls, FlowPanel_encoder_offset_increment_and_halls});
      ComboBox_enc_type_input_hall->ItemIndex = (w & kBitInput) ? 1 : 0;
      ShowOnOffState(CheckBox_cogging_compensa_encoder_and_hall, Panel_cogging_compensa_encoder_and_hall_on_off,
                     (w & kBitCogging) != 0);
      break;
    case 2: showEditors({FlowPanel_encoder_offset_only_halls}); break;
    case 3:
      showEditors({FlowPanel_encoder_bit_single_turn, FlowPanel_encoder_bit_multi_turn,
                   FlowPanel_encoder_offset_serial_ssi, FlowPanel_offset_multigiro});
      ShowOnOffState(CheckBox_cogging_compensa_SSI, Panel_cogging_compensa_SSI_on_off, (w & kBitCogging) != 0);
      break;
    case 4:
      showEditors({FlowPanel_cov_cor, FlowPanel_cov_vel, FlowPanel_cov_thx, FlowPanel_noise, FlowPanel_cor_start,
                   FlowPanel_cor_ramp, FlowPanel_w_start, FlowPanel_w_ist, FlowPanel_w_ramp, FlowPanel_delay_start,
                   FlowPanel_w_fault, FlowPanel_cor_stop});
      // The zero-crossing choice is a bit of a word and has no editor, so it is set here beside
      // the editors of the sheet.
      ComboBox_zero_cross->ItemIndex = (ImageU16(F_::kObserverOptions.offset) & kZeroCrossBit) ? 1 : 0;
      break;
    default: break;
  }
  ShowFlagDisplays();
}

// The row needs both the live view and a motor type other than 2. Both LoadPage and StatePage call
// it, as the motor type and the link can change between them.
void TVC1Frame_mot_feedback::ShowAutophasingPanel() {
  const bool shown = ViewIndex == 0 && ImageU16(F_::kMotorType.offset) != 2;
  Panel_encoder_autofasa->Visible = shown;
  // A hidden row keeps its old button state and colour; they are set again the next time it is
  // shown.
  if (!shown) return;
  const bool loaded = ImageLoaded();
  BitBtn_reset_encoder_autofasa->Enabled = loaded;
  Panel_encoder_autofasa->Font->Color = loaded ? clWindowText : clInactiveCaption;
}

// Draws one state on both dials, whichever sheet is open, so switching between the two Hall sheets
// needs no separate drawing.
void TVC1Frame_mot_feedback::DrawDials(unsigned hall, uint16_t angle, uint16_t offset, int mode, bool highlight) {
  TImage* images[2] = {Image_encoder_and_hall, Image_hall_only};
  for (int i = 0; i < 2; ++i) {
    // The Halls-only dial shows the sectors alone: no angle, no offset.
    const uint16_t a = i == 0 ? angle : 0;
    const uint16_t o = i == 0 ? offset : 0;
    // Mode 1 becomes 2 for the Halls-only dial, and mode 0, used for no valid code, stays 0 on
    // both.
    const int m = i == 0 ? mode : (mode == 1 ? 2 : mode);
    // A canvas set in DialCanvas takes the place of the image control as the drawing target; the
    // size still comes from the image.
    if (DialCanvas[i])
      PaintHallDial(DialCanvas[i], images[i]->Width, images[i]->Height, hall, a, o, m, highlight);
    else
      PaintHallDialImage(images[i], hall, a, o, m, highlight);
  }
  // Counts drawing passes, one for the pair of dials, not one per dial.
  ++DialDraws;
}

// Only marks the grids for repainting. The cells fetch the Hall code when they are drawn, so no
// value has to be stored first.
void TVC1Frame_mot_feedback::RepaintGrids() {
  StringGrid_encoder_and_hall_indice_hall->Invalidate();
  StringGrid_encoder_hall_only->Invalidate();
}

// Gate for the procedures that act on the drive: it must be linked and compatible, and its alarm
// word must be zero. A missing link refuses silently, an alarm explains itself in a message box.
bool TVC1Frame_mot_feedback::MayOpenProcedure() const {
  const uint8_t f0 = _VC1.Link.LinkFlags[0].load();
  if (!(f0 & VC1_LF0_LINKED) || !(f0 & VC1_LF0_COMPATIBLE)) return false;
  if (StatusCopy().AlarmWord != 0) {
    if (Application)
      Application->MessageBox(Tx(kMotFbAlarmSystem) + UnicodeString(L"  !"), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
    return false;
  }
  return true;
}

// ---- the live view --------------------------------------------------------------------

void TVC1Frame_mot_feedback::UpdateLiveView() {
  // Status, angle and the g_last variables describe the drive, so the second view must neither
  // draw them nor change them.
  if (ViewIndex != 0) return;
  const unsigned hall = HallCodeOf(StatusCopy());
  uint16_t angle = _VC1.Bus.ElectricalAngle;
  // Without a read-back value the angle stays as it was and counts as unchanged in the comparison
  // below.
  if (const void* rb = ReadBack(&_VC1.Bus.ElectricalAngle)) std::memcpy(&angle, rb, 2);
  const uint16_t offset = ImageU16(F_::kEncoderOffset.offset);
  // Skips the costly drawing when Hall code, angle and offset are the same as last time.
  // Bus.ElectricalAngle serves as the remembered angle, so it may be updated only after this test.
  if (hall == g_lastHall && angle == _VC1.Bus.ElectricalAngle && offset == g_lastOffset) return;
  _VC1.Bus.ElectricalAngle = angle;
  g_lastOffset = offset;
  const bool changed = hall != g_lastHall;
  // Codes 1..6 name a sector. The codes 0 and 7 go to the other branch, which clears the dial and
  // shows no value.
  if (hall >= 1 && hall <= 6) {
    if (changed) RepaintGrids();
    DrawDials(hall, angle, HallDialOffsetCounts(offset), 1, true);
    const UnicodeString code = std::to_wstring(hall);
    Panel_encoder_and_hall_indice_hall_dat->Caption = code;
    Panel_hall_only_dat->Caption = code;
    // A full turn is 65536 counts: 16384 * 360 / 65536 is shown as 90.00 degrees.
    Panel_angolo_elettrico_dat->Caption =
        memo::FormatFloat(L"0.00", angle * 360.0 / 65536.0, memo::DecimalSeparator()) + L" °";
  } else {
    // With no valid sector the angle is not drawn either; mode 0 and highlight off leave an empty
    // dial.
    DrawDials(0, 0, 0, 0, false);
    Panel_encoder_and_hall_indice_hall_dat->Caption = kPageNoValue;
    Panel_hall_only_dat->Caption = kPageNoValue;
    Panel_angolo_elettrico_dat->Caption = kPageNoValue;
    if (changed) RepaintGrids();
  }
  // Stored last, because the grids are repainted by comparing the new code with the previous one.
  g_lastHall = static_cast<uint8_t>(hall);
}

void TVC1Frame_mot_feedback::StringGrid_HallDrawCell(TObject* sender, int col, int row, const TRect& rect,
                                                     TGridDrawState) {
  // Both grids share this handler, so the canvas must come from the sender and not from a fixed
  // member.
  auto* grid = dynamic_cast<TStringGrid*>(sender);
  if (!grid) return;
  // The code is read at drawing time, and the last argument is true only for the live view.
  DrawHallGridCell(grid->Canvas, col, row, rect, HallCodeOf(StatusCopy()), ViewIndex == 0);
}

// ---- page callbacks -------------------------------------------------------------------

void TVC1Frame_mot_feedback::LoadPage() {
  const uint16_t motor = ImageU16(F_::kMotorType.offset);
  Panel_motor_type_dat->Caption = motor < 3 ? Tx(kVc1MotorTypeNames[motor]) : UnicodeString(kPageNoValue);
  const uint16_t t = Type();
  // An unknown type leaves the combo without a selection instead of showing a wrong one.
  ComboBox_feedback_type->ItemIndex = t < 5 ? t : -1;
  ShowOnOffState(CheckBox_feedback_reverse, Panel_feedback_reverse_on_off, (Flags() & kBitReverse) != 0);
  ShowFlagDisplays();
  ShowTypeDisplay();
  // The captions depend on the motor type in the image, which can differ from the one present when
  // the texts were last set.
  AfterTexts();
  ShowResolution(*Field<uint32_t>(F_::kEncoderPulses));
  // Starting on the first tab also makes PolledList begin with the covariance list for a
  // sensorless motor.
  PageControl_klm->ActivePage = TabSheet_covar_noise;
  ShowAutophasingPanel();
  const bool live = ViewIndex == 0;
  for (TControl* c :
       {static_cast<TControl*>(BitBtn_azzera_encoder_and_hall), static_cast<TControl*>(BitBtn_azzera_encoder_SSI),
        static_cast<TControl*>(ToolBar_azzera_only_hall)})
    c->Visible = live && (_VxCm.ServiceModeFlags & 1) != 0;
  for (TBitBtn* b : {BitBtn_cmp_cog_encoder_only, BitBtn_cmp_cog_encoder_and_hall, BitBtn_cmp_cog_SSI})
    b->Enabled = live;
  // A view without a drive behind it gets an empty dial and no-value marks, so figures left over
  // from elsewhere are not mistaken for live ones.
  if (!live) {
    DrawDials(0, 0, 0, 0, false);
    for (TPanel* p : {Panel_encoder_and_hall_indice_hall_dat, Panel_hall_only_dat, Panel_encoder_autofasa_dat,
                      Panel_pos_encoder_mis_dat, Panel_angolo_elettrico_dat})
      p->Caption = kPageNoValue;
  } else {
    UpdateLiveView();
    // Set after the drawing above, so the first refresh after a load sees a changed Hall code and
    // draws dial and grids again.
    g_lastHall = 255;
    g_lastAutophasing = AutophasingOf(StatusCopy());
    Panel_encoder_autofasa_dat->Caption = g_lastAutophasing ? L"1" : L"0";
    int32_t position = 0;
    {
      // The read-back is made equal to the position and the position copied in one locked step;
      // the caption is set after the lock is released.
      std::lock_guard<std::mutex> g(_VC1.ImageLock);
      _VC1.Bus.EncoderPositionReadBack = _VC1.Bus.EncoderPosition;
      position = _VC1.Bus.EncoderPosition;
    }
    Panel_pos_encoder_mis_dat->Caption = std::to_wstring(position);
    // The complement of a number is never equal to it, so the next comparison is sure to fail: an
    // offset of 0 is remembered as 65535.
    g_lastOffset = static_cast<uint16_t>(~ImageU16(F_::kEncoderOffset.offset));
  }
  RepaintGrids();
}

void TVC1Frame_mot_feedback::TextsPage() {
  GroupBox_feedback->Caption = Tx(kFeedback);
  GroupBox_feedback_selection->Caption = Tx(kSelection);
  ShowParamLabel(Field<uint16_t>(F_::kMotorType), Panel_motor_type, ViewIndex);
  const uint16_t motor = ImageU16(F_::kMotorType.offset);
  Panel_motor_type_dat->Caption = motor < 3 ? Tx(kVc1MotorTypeNames[motor]) : UnicodeString(kPageNoValue);
  ShowParamLabel(Field<uint16_t>(F_::kFeedbackType), Panel_feedback_type, ViewIndex);
  // Clearing the list drops the selection as well, so after a language change the index is set
  // again from the image.
  ComboBox_feedback_type->Items->Clear();
  for (const LangText4& t : kVc1FeedbackTypeNames) ComboBox_feedback_type->Items->Add(Tx(t));
  const uint16_t t = Type();
  ComboBox_feedback_type->ItemIndex = t < 5 ? t : -1;
  // A phasing mode of 3 does not exist: it reads as the first one.
  uint16_t w = Flags();
  if (((w & kPhasingMask) >> 4) == 3) {
    w = static_cast<uint16_t>(w & ~kPhasingMask);
    // Changes just the image, with bits 4 and 5 cleared and the others kept: 0x0036 becomes
    // 0x0006. Nothing is sent to the drive here.
    SetImageU16(F_::kFeedbackFlags.offset, w);
  }
  ComboBox_modo_fasa_mot_enc->Items->Clear();
  for (const LangText4& p : kPhasing) ComboBox_modo_fasa_mot_enc->Items->Add(Tx(p));
  // Safe as an index because mode 3 was turned into 0 above, which leaves 0..2 for the three
  // items.
  ComboBox_modo_fasa_mot_enc->ItemIndex = (w & kPhasingMask) >> 4;
  void* flags = Field<uint16_t>(F_::kFeedbackFlags);
  ShowParamCaption(flags, Panel_modo_fasa_mot_enc, Tx(kPhasingMode), nullptr, ViewIndex);
  FillCombo2(ComboBox_enc_type_input_hall, kInput0, kInput1, (w & kBitInput) ? 1 : 0);
  FillCombo2(ComboBox_enc_type_input_no_hall, kInput0, kInput1, (w & kBitInput) ? 1 : 0);
  ShowParamCaption(flags, Panel_enc_type_input_hall, Tx(kMotFbEncoderInput), nullptr, ViewIndex);
  ShowParamCaption(flags, Panel_enc_type_input_no_hall, Tx(kMotFbEncoderInput), nullptr, ViewIndex);
  ShowParamCaption(flags, CheckBox_feedback_reverse, Tx(kMotFbReverse), nullptr, ViewIndex);
  for (TCheckBox* c : {CheckBox_cogging_compensa_encoder_only, CheckBox_cogging_compensa_encoder_and_hall,
                       CheckBox_cogging_compensa_SSI})
    ShowParamCaption(flags, c, Tx(kMotFbCogging), nullptr, ViewIndex);
  for (TBitBtn* b : {BitBtn_azzera_encoder_and_hall, BitBtn_azzera_encoder_only_hall, BitBtn_azzera_encoder_SSI})
    b->Hint = Tx(kZeroHint);
  for (TBitBtn* b : {BitBtn_cmp_cog_encoder_only, BitBtn_cmp_cog_encoder_and_hall, BitBtn_cmp_cog_SSI})
    b->Hint = Tx(kAcquireHint);
  for (TBitBtn* b : {BitBtn_cog_dat_encoder_only, BitBtn_cog_dat_encoder_and_hall, BitBtn_cog_dat_SSI})
    b->Hint = Tx(kMotFbCoggingData);
  Panel_encoder_and_hall_indice_hall->Caption = Tx(kMotFbHallIndex);
  GroupBox_indice_hall->Caption = Tx(kMotFbHallIndex);
  Panel_angolo_elettrico->Caption = Tx(kElectricalAngle);
  ShowParamLabel(&_VC1.Bus.EncoderAutoPhasing, Panel_encoder_autofasa, ViewIndex);
  BitBtn_reset_encoder_autofasa->Hint = Tx(kVc1ResetAutophasingHint);
  GroupBox_offset_applicazione->Caption = Tx(kAppOffset);
  ShowParamLabel(&_VC1.Bus.EncoderPosition, Panel_pos_encoder_mis_str, ViewIndex);
  // Must follow ShowParamLabel, since it fills in a caption only where that call left none.
  if (Panel_pos_encoder_mis_str->Caption().empty()) Panel_pos_encoder_mis_str->Caption = Tx(kPosition);
  if (BitBtn_home) BitBtn_home->Caption = Tx(kMotFbHome);
  TabSheet_parametri_start->Caption = Tx(kMotFbStartParameters);
  TabSheet_covar_noise->Caption = Tx(kMotFbCovarianceNoise);
  TabSheet_impostazioni->Caption = Tx(kMotFbSettings);
  GroupBox_impostazioni->Caption = Tx(kMotFbSettings);
  GroupBox_cor_start->Caption = Tx(kMotFbCurrent);
  GroupBox_vel_start->Caption = Tx(kMotFbVelocity);
  FillCombo2(ComboBox_zero_cross, kZeroCross0, kZeroCross1,
             (ImageU16(F_::kObserverOptions.offset) & kZeroCrossBit) ? 1 : 0);
  ShowParamCaption(Field<uint16_t>(F_::kObserverOptions), Panel_zero_cross, Tx(kMotFbZeroCrossing), nullptr, ViewIndex);
}

// Captions that follow the motor type: the sensor's resolution and pulses
// per revolution or per magnet pitch, and the SSI bit counts.
void TVC1Frame_mot_feedback::AfterTexts() {
  // The same captions serve rotary and linear motors, so the wording is chosen from the image each
  // time.
  const bool linear = Linear(Image()) != 0;
  const wchar_t* resolution = kVc1FeedbackPitch.Resolution(linear);
  Panel_encoder_risoluzione_giro_increment_only->Caption = resolution;
  Panel_encoder_risoluzione_giro_increment_and_halls->Caption = resolution;
  void* pulses = Field<uint32_t>(F_::kEncoderPulses);
  const wchar_t* pulsesCaption = kVc1FeedbackPitch.Pulses(linear);
  ShowParamCaption(pulses, FlowPanel_encoder_imp_increment_only, pulsesCaption, nullptr, ViewIndex);
  ShowParamCaption(pulses, FlowPanel_encoder_imp_increment_and_halls, pulsesCaption, nullptr, ViewIndex);
  ShowParamCaption(Field<uint16_t>(F_::kSsiSingleTurnBits), FlowPanel_encoder_bit_single_turn,
                   kVc1FeedbackPitch.SingleTurn(linear), nullptr, ViewIndex);
  ShowParamCaption(Field<uint16_t>(F_::kSsiMultiTurnBits), FlowPanel_encoder_bit_multi_turn, kVc1FeedbackPitch.MultiTurn(linear),
                   nullptr, ViewIndex);
}

void TVC1Frame_mot_feedback::StatePage(uint16_t rights) {
  void* flags = Field<uint16_t>(F_::kFeedbackFlags);
  ApplyEditRightsPair(Field<uint16_t>(F_::kFeedbackType), ComboBox_feedback_type, Panel_feedback_type, rights);
  // Several controls edit bits of the one feedback word, so they all take their rights from that
  // field.
  ApplyEditRightsPair(flags, ComboBox_enc_type_input_hall, Panel_enc_type_input_hall, rights);
  ApplyEditRightsPair(flags, ComboBox_enc_type_input_no_hall, Panel_enc_type_input_no_hall, rights);
  ApplyEditRightsPair(flags, ComboBox_modo_fasa_mot_enc, Panel_modo_fasa_mot_enc, rights);
  ApplyEditRightsPair(Field<uint16_t>(F_::kObserverOptions), ComboBox_zero_cross, Panel_zero_cross, rights);
  for (TCheckBox* c : {CheckBox_feedback_reverse, CheckBox_cogging_compensa_encoder_only,
                       CheckBox_cogging_compensa_encoder_and_hall, CheckBox_cogging_compensa_SSI})
    ApplyEditRightsEdit(flags, c, rights);
  // The resolution is a computed text with no field of its own; it copies the colour of the pulse
  // row so that both look equally editable or locked.
  Panel_encoder_risoluzione_giro_dat_increment_only->Font->Color = FlowPanel_encoder_imp_increment_only->Font->Color;
  Panel_encoder_risoluzione_giro_dat_increment_and_halls->Font->Color =
      FlowPanel_encoder_imp_increment_and_halls->Font->Color;
  ShowAutophasingPanel();
  // The buttons start procedures of the drive: they are open whenever the
  // field's edit style is, the PC commanding the drive or not.
  const uint16_t procedureRights = static_cast<uint16_t>(rights | 0x08);
  if (BitBtn_home) ApplyEditRightsEdit(Field<int32_t>(F_::kApplicationOffset), BitBtn_home, procedureRights);
  // The zeroing and cogging buttons have no field of their own and borrow the rights of the
  // encoder pulses.
  void* pulses = Field<uint32_t>(F_::kEncoderPulses);
  for (TBitBtn* b : {BitBtn_azzera_encoder_and_hall, BitBtn_azzera_encoder_only_hall, BitBtn_azzera_encoder_SSI,
                     BitBtn_cmp_cog_encoder_only, BitBtn_cmp_cog_encoder_and_hall, BitBtn_cmp_cog_SSI})
    ApplyEditRightsEdit(pulses, b, procedureRights);
}

void TVC1Frame_mot_feedback::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0 || !gate.linkNormal) return;
  // Parameters follow the drive when bit 3 of the edit rights is clear and the bus is not kBusIo.
  // Otherwise the image holds the values and only the application offset is taken over.
  const bool fieldbusRefresh = (_VC1.EditRightsWord & 0x08) == 0 && kVc1PageLine.bus() != kBusIo;
  // Only the parameters are held back; the phasing state, position and dial at the end of the
  // function go on being refreshed.
  if (Unit()->RefreshHeld()) {
    // A write of the page waits to be read back: nothing is taken meanwhile.
  } else if (!fieldbusRefresh) {
    // Only the application offset follows the drive here, once a
    // difference has held for 41 ticks (the drive sets it itself when it
    // homes).
    int32_t* shown = Field<int32_t>(F_::kApplicationOffset);
    if (const void* rb = ReadBack(shown)) {
      int32_t v;
      std::memcpy(&v, rb, 4);
      // An equal value restarts the count, so a difference that comes and goes is not taken.
      if (v == *shown) {
        g_settle = kSettle;
      } else if (g_settle == 0) {
        g_settle = kSettle;
        MemoAppOffset->SyncValue(shown, rb, 4);
      } else {
        --g_settle;
      }
    }
  } else {
    uint16_t v = 0;
    // The type comes first because it decides which sheet ShowTypeDisplay fills. The value came
    // from the drive, so it is stored without being sent back.
    if (ReadBackU16(F_::kFeedbackType.offset, v) && v != Type()) {
      SetImageU16(F_::kFeedbackType.offset, v);
      ComboBox_feedback_type->ItemIndex = v < 5 ? v : -1;
      ShowTypeDisplay();
    }
    uint32_t* pulses = Field<uint32_t>(F_::kEncoderPulses);
    if (const void* rb = ReadBack(pulses); rb && std::memcmp(rb, pulses, 4) != 0) {
      // The first editor takes the value into the shared field; the second then has only to show
      // it. Syncing the second as well would find field and read-back already equal.
      MemoPulses[0]->SyncValue(pulses, rb, 4);
      MemoPulses[1]->ShowValue();
      ShowResolution(*pulses);
    }
    uint16_t* offset = Field<uint16_t>(F_::kEncoderOffset);
    if (const void* rb = ReadBack(offset); rb && std::memcmp(rb, offset, 2) != 0) {
      MemoOffset[0]->SyncValue(offset, rb, 2);
      MemoOffset[1]->ShowValue();
      MemoOffset[2]->ShowValue();
    }
    for (auto* m : {MemoSingleTurn, MemoMultiTurn})
      if (const void* rb = ReadBack(m->Field)) m->SyncValue(m->Field, rb, 2);
    if (const void* rb = ReadBack(MemoAppOffset->Field)) MemoAppOffset->SyncValue(MemoAppOffset->Field, rb, 4);
    if (ReadBackU16(F_::kFeedbackFlags.offset, v) && v != Flags()) {
      uint16_t w = Flags();
      // The exclusive or marks the differing bits: image 0x0002 and drive 0x0014 give 0x0016, so
      // reverse, cogging and phasing are taken one after another.
      const uint16_t changed = static_cast<uint16_t>(v ^ w);
      for (uint16_t mask : {kBitReverse, kBitCogging, kBitInput, kPhasingMask}) {
        if (!(changed & mask)) continue;
        // Replaces just the bits of this mask, so bits outside the four masks keep the image's
        // value. In the example above the word goes from 0x0002 to 0x0000, 0x0004 and finally
        // 0x0014.
        w = static_cast<uint16_t>((w & ~mask) | (v & mask));
        SetImageU16(F_::kFeedbackFlags.offset, w);
        if (mask == kBitReverse) {
          ShowOnOffState(CheckBox_feedback_reverse, Panel_feedback_reverse_on_off, (w & mask) != 0);
        } else if (mask == kBitCogging) {
          ShowOnOffState(CheckBox_cogging_compensa_encoder_only, Panel_cogging_compensa_encoder_only_on_off,
                         (w & mask) != 0);
          ShowOnOffState(CheckBox_cogging_compensa_encoder_and_hall, Panel_cogging_compensa_encoder_and_hall_on_off,
                         (w & mask) != 0);
          ShowOnOffState(CheckBox_cogging_compensa_SSI, Panel_cogging_compensa_SSI_on_off, (w & mask) != 0);
        } else if (mask == kBitInput) {
          ComboBox_enc_type_input_hall->ItemIndex = (w & mask) ? 1 : 0;
          ComboBox_enc_type_input_no_hall->ItemIndex = (w & mask) ? 1 : 0;
        } else {
          const int p = (w & mask) >> 4;
          ComboBox_modo_fasa_mot_enc->ItemIndex = p < 3 ? p : 0;
        }
      }
      ShowFlagDisplays();
    }
    // The observer editors.
    for (const auto& e : Editors()) {
      const auto* f = static_cast<const uint8_t*>(e->FieldAddress());
      const uint8_t* img = Image();
      // An editor belongs to this group when its field lies between these two offsets, both
      // included. A field moved out of that span in the image would no longer be refreshed here.
      if (f < img + F_::kObserverCurrentCovariance.offset || f > img + F_::kStartDelay.offset) continue;
      // The options word lies in the same span but is a set of bits, and is handled below so that
      // only the zero-crossing bit is taken.
      if (f == img + F_::kObserverOptions.offset) continue;
      if (const void* rb = ReadBack(f)) e->SyncValue(rb);
    }
    if (ReadBackU16(F_::kObserverOptions.offset, v)) {
      const uint16_t w = ImageU16(F_::kObserverOptions.offset);
      if ((v ^ w) & kZeroCrossBit) {
        // Takes bit 0 from the drive and keeps the other option bits of the image: image 0x0004
        // and drive 0x0001 give 0x0005.
        SetImageU16(F_::kObserverOptions.offset, static_cast<uint16_t>((w & ~kZeroCrossBit) | (v & kZeroCrossBit)));
        ComboBox_zero_cross->ItemIndex = (v & kZeroCrossBit) ? 1 : 0;
        ShowFlagDisplays();
      }
    }
  }
  // Under every control type: the auto-phasing state and the encoder position.
  const uint8_t phased = AutophasingOf(StatusCopy());
  if (phased != g_lastAutophasing) {
    g_lastAutophasing = phased;
    Panel_encoder_autofasa_dat->Caption = phased ? L"1" : L"0";
  }
  if (const void* rb = ReadBack(&_VC1.Bus.EncoderPosition))
    SyncShowSigned(&_VC1.Bus.EncoderPosition, rb, Panel_pos_encoder_mis_dat, 4);
  // Runs last, so an encoder offset taken over above is already in the image when the dial is
  // drawn.
  UpdateLiveView();
}

// Chooses what to poll by bus, type and, for type 4, the open sensorless tab. On CANopen with type
// 4 and tab 2 it is kLists[1][6], the settings list. An unknown type or no open tab polls nothing.
PageWatchList* TVC1Frame_mot_feedback::PolledList() {
  const uint16_t t = ImageU16(F_::kFeedbackType.offset);
  if (t > 4) return nullptr;
  const int group = kVc1PageLine.bus() == kBusCanOpen ? 1 : 0;
  if (t < 4) return kLists[group][t];
  const int tab = PageControl_klm->ActivePageIndex;
  return tab >= 0 && tab < 3 ? kLists[group][4 + tab] : nullptr;
}

// Type 1 is polled faster because its lists are the ones that carry the electrical angle drawn on
// the dial.
uint32_t TVC1Frame_mot_feedback::ReadInterval() const { return Type() == 1 ? 40 : 100; }

// Resolves only the group of the bus in use, so it has to run again after the bus changes and
// before its lists are polled.
void TVC1Frame_mot_feedback::ResolveLists() {
  for (Vc1WatchList* l : kLists[kVc1PageLine.bus() == kBusCanOpen ? 1 : 0]) l->Resolve();
}

// ---- handlers -----------------------------------------------------------------------------

void TVC1Frame_mot_feedback::ComboBox_feedback_typeChange(TObject*) {
  if (!Ready()) return;
  const int i = ComboBox_feedback_type->ItemIndex;
  // Choosing the type already stored does nothing, which avoids a needless write to the drive.
  if (i < 0 || i == Type()) return;
  SetImageU16(F_::kFeedbackType.offset, static_cast<uint16_t>(i));
  ShowTypeDisplay();
  // The other sheet has just come up; a code that never occurs makes the next refresh draw its
  // dial and grid.
  g_lastHall = 255;
  SendIfLive(F_::kFeedbackType.offset);
}

void TVC1Frame_mot_feedback::CheckBox_feedback_reverseClick(TObject*) {
  if (!Ready() || !CheckBox_feedback_reverse->Enabled()) return;
  const bool on = ReadOnOffState(CheckBox_feedback_reverse, Panel_feedback_reverse_on_off);
  // PageWithBit takes a bit number: 1 here is the mask kBitReverse, 0x0002.
  WriteFlags(PageWithBit(Flags(), 1, on));
}

void TVC1Frame_mot_feedback::CheckBox_coggingClick(TObject* sender) {
  if (!Ready()) return;
  auto* box = dynamic_cast<TCheckBox*>(sender);
  if (!box || !box->Enabled()) return;
  TPanel* onOff = box == CheckBox_cogging_compensa_encoder_only       ? Panel_cogging_compensa_encoder_only_on_off
                  : box == CheckBox_cogging_compensa_encoder_and_hall ? Panel_cogging_compensa_encoder_and_hall_on_off
                                                                      : Panel_cogging_compensa_SSI_on_off;
  // Bit 2 is kBitCogging. The boxes on the other sheets are not touched; ShowTypeDisplay sets them
  // from the image when their type is chosen.
  WriteFlags(PageWithBit(Flags(), 2, ReadOnOffState(box, onOff)));
}

void TVC1Frame_mot_feedback::ComboBox_enc_type_inputChange(TObject* sender) {
  if (!Ready()) return;
  auto* combo = dynamic_cast<TComboBox*>(sender);
  if (!combo || combo->ItemIndex < 0) return;
  WriteFlags(PageWithBit(Flags(), 3, combo->ItemIndex == 1));
}

void TVC1Frame_mot_feedback::ComboBox_modo_fasa_mot_encChange(TObject*) {
  if (!Ready()) return;
  const int i = ComboBox_modo_fasa_mot_enc->ItemIndex;
  if (i < 0) return;
  // Clears the old mode before putting in the new one: flags 0x0016 with item 2 become 0x0006 and
  // then 0x0026.
  WriteFlags(static_cast<uint16_t>((Flags() & ~kPhasingMask) | ((i & 3) << 4)));
}

void TVC1Frame_mot_feedback::ComboBox_zero_crossChange(TObject*) {
  if (!Ready()) return;
  const int i = ComboBox_zero_cross->ItemIndex;
  if (i < 0) return;
  // Written directly because WriteFlags handles the feedback word only; the order of image,
  // display and send is the same.
  SetImageU16(F_::kObserverOptions.offset, PageWithBit(ImageU16(F_::kObserverOptions.offset), 0, i == 1));
  ShowFlagDisplays();
  SendIfLive(F_::kObserverOptions.offset);
}

void TVC1Frame_mot_feedback::BitBtn_reset_encoder_autofasaClick(TObject*) {
  // Besides belonging to view 0, the frame must also be the view in use at the moment.
  if (!Ready() || ViewIndex != 0 || _VxCm.CurrentViewIndex != 0) return;
  Vc1ResetAutophasing(*this);
}

void TVC1Frame_mot_feedback::BitBtn_azzera_encoder_and_hallClick(TObject*) {
  if (!MayOpenProcedure()) return;
  Vc1OpenCommissioning(g_Vc1Commissioning.EncoderPhasing);
  // Shows the Halls-only offset again from the image. The frame is looked up afresh and tested for
  // null instead of relying on this instance.
  if (Frame* f = FrameInUse()) f->MemoOffset[1]->ShowValue();
}

void TVC1Frame_mot_feedback::BitBtn_azzera_encoder_SSIClick(TObject*) {
  if (!MayOpenProcedure()) return;
  Vc1OpenCommissioning(g_Vc1Commissioning.AbsEncoderPhasing);
}

void TVC1Frame_mot_feedback::BitBtn_cmp_cog_encoder_and_hallClick(TObject*) {
  if (!MayOpenProcedure()) return;
  Vc1OpenCommissioning(g_Vc1Commissioning.CoggingCalibration);
}

void TVC1Frame_mot_feedback::BitBtn_cog_dat_encoder_and_hallClick(TObject*) {
  // The table opens for the view it was asked from and without MayOpenProcedure, so neither a link
  // nor an alarm-free drive is needed.
  Vc1OpenCommissioning(g_Vc1Commissioning.CoggingTable, ViewIndex);
}

// Takes the encoder position as the application offset's zero; it tests
// neither PageReady nor the link (the write sends nothing without one).
void TVC1Frame_mot_feedback::BitBtn_homeClick(TObject*) {
  // Always works on the frame of view 0, whose fields belong to the live drive.
  Frame* f = VC1Frame_mot_feedback(0);
  if (!f) return;
  int32_t position;
  {
    // The lock covers just the copy; storing, showing and sending follow after it is released.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    position = _VC1.Bus.EncoderPosition;
  }
  *f->Field<int32_t>(F_::kApplicationOffset) = position;
  f->MemoAppOffset->ShowValue();
  f->Send(f->Field<int32_t>(F_::kApplicationOffset));
}

void TVC1Frame_mot_feedback::Timer_chkTimer(TObject*) {
  // Stopped before the message box opens, since timers keep running while the box waits and would
  // open a second one.
  Timer_chk->Enabled = false;
  // The message names the two fields as their captions do, so the wording follows the motor type
  // here too.
  const bool linear = Linear(Image()) != 0;
  const UnicodeString text = UnicodeString(Tx(kSumOf)) + L"'" + kVc1FeedbackPitch.SingleTurn(linear) + L"'" + Tx(kAnd) + L"'" +
                             kVc1FeedbackPitch.MultiTurn(linear) + L"'" + Tx(kMax31);
  if (Application) Application->MessageBox(text, LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
}

void TVC1Frame_mot_feedback::KlmTabShow(TObject* sheet) {
  Frame* f = FrameInUse();
  if (!f) return;
  // A field panel sits either directly on the tab, like the covariances, or in a group box on it,
  // like the start speeds, so parent and grandparent are both compared.
  for (const auto& e : f->Editors())
    if (e->Host()->GetParent() == sheet || (e->Host()->GetParent() && e->Host()->GetParent()->GetParent() == sheet))
      e->ShowValue();
  // The zero-crossing combo is not an editor and would be missed by the loop.
  if (sheet == f->TabSheet_impostazioni)
    f->ComboBox_zero_cross->ItemIndex = (f->ImageU16(F_::kObserverOptions.offset) & kZeroCrossBit) ? 1 : 0;
}

// ---- unit --------------------------------------------------------------------------------

void Vc1MotFeedbackPageLoad(uint8_t view) {
  // Does nothing for a view whose frame has not been made.
  if (VC1Frame_mot_feedback(view)) g_unit.PageLoad(view);
}

namespace VC1Frm_mot_feedback {
PageWatchList& List(bool canOpen, uint16_t type, int sensorlessTab) {
  const int group = canOpen ? 1 : 0;
  // Types of 4 and above give a sensorless list, and a tab outside 0..2 counts as the first. A
  // list is therefore returned for any arguments, where PolledList returns null.
  return *kLists[group][type < 4 ? type : 4 + (sensorlessTab >= 0 && sensorlessTab < 3 ? sensorlessTab : 0)];
}
}  // namespace VC1Frm_mot_feedback

VC1_PAGE_CALLBACKS(VC1Frm_mot_feedback, g_unit)
