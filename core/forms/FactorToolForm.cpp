// The factor result window of the factor pages, on a line's record.
#include "core/forms/FactorToolForm.h"

#include <cmath>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/DevCaption.h"
#include "core/Factor.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "core/forms/Stbar.h"
#include "core/forms/WindowParts.h"
#include "core/forms/WindowTexts.h"

// FormShow fills both arrays; the display, the write check and WriteResults all read them, so a
// click writes the same numbers that are on screen.
double FactorToolResults[6] = {};
bool FactorToolComputedOk[3] = {};
// Null while no window is open; FactorToolTexts, the timer and ShowFactorToolWindow test it for
// that.
TFactorToolForm* FactorToolWindow = nullptr;

namespace {

const LangText4 kTxtCaption = {{L"Risultato calcolo fattori", L"Result calculation factors",
                                L"Résultat du calcul des facteurs", L"因子计算结果"}};
const LangText4 kTxtGroup = {{L"CiA402 Fattori", L"CiA402 Factors", L"CiA402 Facteurs", L"CiA402 因子"}};
const LangText4 kTxtMdbGroup = {{L"Fattori Modbus", L"Modbus Factors", L"Facteurs Modbus", L"Modbus 因子"}};
// The six fields' names of the Modbus and PROFIdrive pages' window.
const LangText4 kTxtMdbFields[6] = {
    {{L"Fattore pos - num", L"Pos factor - num", L"Facteur pos - num", L"位置因子 - 分子"}},
    {{L"Fattore pos - den", L"Pos factor - den", L"Facteur pos - dén", L"位置因子 - 分母"}},
    {{L"Fattore vel. - num", L"Vel. factor - num", L"Facteur vit. - num", L"速度因子 - 分子"}},
    {{L"Fattore vel. - den", L"Vel. factor - den", L"Facteur vit. - dén", L"速度因子 - 分母"}},
    {{L"Fattore acc. - num", L"Acc. factor - num", L"Facteur acc. - num", L"加速度因子 - 分子"}},
    {{L"Fattore acc. - den", L"Acc. factor - den", L"Facteur acc. - dén", L"加速度因子 - 分母"}}};
const LangText4 kTxtPos = {{L"Fattore pos", L"Pos factor", L"Facteur pos", L"位置因子"}};
const LangText4 kTxtVel = {{L"Fattore vel enc", L"Vel enc factor", L"Facteur vit enc", L"速度编码器因子"}};
const LangText4 kTxtAcc = {{L"Fattore accel", L"Accel factor", L"Facteur accél", L"加速度因子"}};
const LangText4 kTxtUpdate = {{L"Aggiorna", L"Updates", L"Mettre à jour", L"更新"}};
const LangText4 kTxtClose = windowtext::kClose;
const LangText4 kTxtOverwrite = {{L"I dati Fattori saranno sovrascritti !", L"Factors data will be overwritten !",
                                  L"Les données des facteurs seront écrasées !", L"因子数据将被覆盖 !"}};
const LangText4 kTxtDisable = {{L"Disabilitare il drive prima di inviare i fattori!",
                                L"Disable the drive before sending the factors!",
                                L"Désactiver le variateur avant d'envoyer les facteurs!", L"发送因子前请先禁用驱动器!"}};
const LangText4 kTxtUpdated = {{L"Fattori aggiornati !", L"Factors updated !", L"Facteurs mis à jour !",
                                L"因子已更新 !"}};
// "Updates" with no reply from the drive: nothing was sent.
const LangText4 kTxtNoReply = {{L"Nessuna risposta dal drive: i fattori non sono stati inviati!",
                                L"No reply from the drive: the factors were not sent!",
                                L"Aucune réponse du variateur : les facteurs n'ont pas été envoyés !",
                                L"驱动器无应答：因子未发送!"}};
// The queue wait ended without the drive taking every write.
const LangText4 kTxtMayNotStored = {
    {L"Il drive non ha confermato il trasferimento: i fattori potrebbero non essere memorizzati!",
     L"The drive did not confirm the transfer: the factors may not be stored!",
     L"Le variateur n'a pas confirmé le transfert : les facteurs ne sont peut-être pas enregistrés !",
     L"驱动器未确认传输：因子可能未被保存!"}};
// A result that does not fit its field is never written.
const LangText4 kTxtInvalid = {
    {L"Fattori non validi: i valori non entrano nei campi a 32 bit. Nessun dato scritto!",
     L"Invalid factors: the values do not fit the 32-bit fields. No data written!",
     L"Facteurs non valides : les valeurs dépassent les champs de 32 bits. Aucune donnée écrite !",
     L"因子无效：数值超出 32 位字段范围。未写入任何数据!"}};

// Uses the same FactorShownValue conversion as WriteResults, so the text and the stored field
// cannot differ in rounding.
UnicodeString Shown(double v) { return std::to_wstring(FactorShownValue(v)); }

int Box(const LangText4& text, unsigned flags) {
  return CoreMessageBox(Tx(text), LangText(TXT_ATTENZIONE), flags);
}

// Stores result i little-endian at offset targets[i] of the view's image, holding the line's lock
// across all six so that no other holder sees a half-written set. Callers check FactorToolWritable
// first, because a value outside 32 bits would not survive the cast.
void WriteResults(const FactorToolLine& line, uint8_t view) {
  std::lock_guard<std::mutex> lk(*line.lock);
  for (int i = 0; i < 6; ++i)
    byteorder::PutLe32(line.image(view) + line.targets[i], static_cast<uint32_t>(FactorShownValue(FactorToolResults[i])));
}

}  // namespace

bool FactorToolWritable() { return FactorsWritable(FactorToolResults, FactorToolComputedOk); }

// Works on the open window and does nothing without one, so ShowFactorToolWindow has to set the
// pointer before the form is shown.
void FactorToolTexts(uint8_t view) {
  TFactorToolForm* f = FactorToolWindow;
  if (!f) return;
  f->Caption = Tx(kTxtCaption);
  f->BitBtn_aggiorna->Caption = Tx(kTxtUpdate);
  f->BitBtn_close->Caption = Tx(kTxtClose);
  const FactorToolLine& line = f->Line();
  const uint8_t* img = line.image(view & 1);
  // Same order as the line's targets and FactorToolResults, so one index serves the label, the
  // field and the value.
  TPanel* names[6] = {f->Panel_position_factor_num_str, f->Panel_position_factor_feed_str,
                      f->Panel_vel_enc_factor_num_str,  f->Panel_vel_enc_factor_div_str,
                      f->Panel_accel_factor_num_str,    f->Panel_accel_factor_div_str};
  if (f->Config().kind != FactorToolKind::Cia402) {
    // Modbus and PROFIdrive: one named row per field, no group captions.
    f->GroupBox_DS402_Factor->Caption = Tx(kTxtMdbGroup);
    for (TPanel* p : {f->Panel_position_factor, f->Panel_vel_enc_factor, f->Panel_accel_factor}) p->Caption = L"";
    for (int i = 0; i < 6; ++i) {
      names[i]->Width = 260;
      // The caption is built from the field's place in the image and cut to 160 characters.
      names[i]->Caption = DevBusAddressTextNamed(img + line.targets[i], view, Tx(kTxtMdbFields[i])).substr(0, 160);
    }
    return;
  }
  f->GroupBox_DS402_Factor->Caption = Tx(kTxtGroup);
  f->Panel_position_factor_num_str->Caption = L"Num";
  f->Panel_vel_enc_factor_num_str->Caption = L"Num";
  f->Panel_accel_factor_num_str->Caption = L"Num";
  f->Panel_position_factor_feed_str->Caption = L"Feed";
  f->Panel_vel_enc_factor_div_str->Caption = L"Div";
  f->Panel_accel_factor_div_str->Caption = L"Div";
  // Here one heading stands for a whole pair and is built from its first field: targets 0, 2 and 4
  // are the numerators, each followed by its feed or divisor.
  f->Panel_position_factor->Caption = DevBusAddressTextNamed(img + line.targets[0], view, Tx(kTxtPos)).substr(0, 160);
  f->Panel_vel_enc_factor->Caption = DevBusAddressTextNamed(img + line.targets[2], view, Tx(kTxtVel)).substr(0, 160);
  f->Panel_accel_factor->Caption = DevBusAddressTextNamed(img + line.targets[4], view, Tx(kTxtAcc)).substr(0, 160);
}

// The configuration is copied, but the line it refers to is not: it must be set before
// construction, since Line() is used here, and must outlive the window.
TFactorToolForm::TFactorToolForm(TComponent* AOwner, int view, const FactorToolConfig& config)
    : TForm(AOwner), view_(view), config_(config) {
  Name = L"FactorToolForm";
  BorderStyle = bsDialog;
  Position = poDesktopCenter;
  ClientWidth = config_.kind == FactorToolKind::Cia402 ? 420 : 520;
  ClientHeight = 300;
  GroupBox_DS402_Factor = AlignControl<TGroupBox>(this, this, nullptr, alClient);
  // Builds one factor block and stores its five panels through references to the members, so the
  // three blocks share one layout. The two 24-pixel rows take 48 of the 70 pixels and leave about
  // 22 for the block's caption.
  auto pair = [this](TPanel*& box, TPanel*& numStr, TPanel*& num, TPanel*& denStr, TPanel*& den) {
    box = NewAlignedPanel(this, GroupBox_DS402_Factor, alTop, 70);
    TPanel* row1 = NewAlignedPanel(this, box, alBottom, 24);
    TPanel* row2 = NewAlignedPanel(this, box, alBottom, 24);
    numStr = NewAlignedPanel(this, row2, alLeft, 60);
    num = NewAlignedPanel(this, row2, alClient, 0);
    num->Color = clWhite;
    denStr = NewAlignedPanel(this, row1, alLeft, 60);
    den = NewAlignedPanel(this, row1, alClient, 0);
    den->Color = clWhite;
  };
  pair(Panel_accel_factor, Panel_accel_factor_num_str, Panel_accel_factor_num, Panel_accel_factor_div_str,
       Panel_accel_factor_div);
  pair(Panel_vel_enc_factor, Panel_vel_enc_factor_num_str, Panel_vel_enc_factor_num, Panel_vel_enc_factor_div_str,
       Panel_vel_enc_factor_div);
  pair(Panel_position_factor, Panel_position_factor_num_str, Panel_position_factor_num,
       Panel_position_factor_feed_str, Panel_position_factor_feed);
  StatusBar_Com = NewAlignedPanel(this, this, alBottom, 23);
  Panel_buttons = NewAlignedPanel(this, this, alBottom, 44);
  BitBtn_aggiorna = PlacedControl<TBitBtn>(this, Panel_buttons, 40, 7, 113, 30);
  BitBtn_aggiorna->OnClick = Bind(this, &TFactorToolForm::BitBtn_aggiornaClick);
  BitBtn_close = PlacedControl<TBitBtn>(this, Panel_buttons, 260, 7, 113, 30);
  BitBtn_close->Cancel = true;
  BitBtn_close->OnClick = Bind(this, &TFactorToolForm::BitBtn_closeClick);
  // Enabled from the start, before ShowFactorToolWindow has stored the window pointer; the handler
  // therefore checks that pointer.
  Timer_monitor_seriale = new TTimer(this, 10, true, Bind(this, &TFactorToolForm::Timer_monitor_serialeTimer));
  // A line without status cells gets no status bar; stbar_ then stays null and each use tests it.
  if (Line().statusCells) stbar_ = new Stbarx(StatusBar_Com, Line().statusCells, false);
  OnShow = Bind(this, &TFactorToolForm::FormShow);
}

// The timer is stopped first so that no tick can redraw the status bar once it is deleted.
TFactorToolForm::~TFactorToolForm() {
  Timer_monitor_seriale->Enabled = false;
  if (stbar_) DeleteStbarx(stbar_);
  if (FactorToolWindow == this) FactorToolWindow = nullptr;
}

// A window built for view 0 or 1 keeps it. Any other value, such as -1, follows the frame at each
// call, where index 1 gives view 1 and every other index gives view 0.
uint8_t TFactorToolForm::View() const {
  if (view_ == 0 || view_ == 1) return static_cast<uint8_t>(view_);
  return _VxCm.CurrentViewIndex == 1 ? 1 : 0;
}

// The page's own callback takes precedence over the line's; with neither set, nothing is reloaded.
void TFactorToolForm::ReloadPage(uint8_t view) {
  if (config_.reloadPage)
    config_.reloadPage(view);
  else if (Line().reloadPage)
    Line().reloadPage(view);
}

// Recomputes everything at each showing: reads the motor type, computes the three pairs, displays
// them, hands them to the line if it wants them, and decides whether they may be written.
void TFactorToolForm::FormShow(TObject*) {
  const uint8_t v = View();
  const FactorToolLine& line = Line();
  uint16_t motorType;
  {
    // The inner scope releases the lock as soon as the motor type is read, before the texts, the
    // computations and a possible message box.
    std::lock_guard<std::mutex> lk(*line.lock);
    motorType = byteorder::Le16(line.image(v) + line.motorType);
  }
  FactorToolTexts(v);
  double* r = FactorToolResults;
  // A unit choice outside its list computes nothing: the 0 pair left here
  // then fails instead of an earlier showing's result.
  for (int i = 0; i < 6; ++i) r[i] = 0;
  FactorToolComputedOk[0] = ComputePositionFactor(r[0], r[1], motorType, v);
  FactorToolComputedOk[1] = ComputeVelocityFactor(r[2], r[3], motorType, v);
  FactorToolComputedOk[2] = ComputeAccelerationFactor(r[4], r[5], motorType, v);
  Panel_position_factor_num->Caption = Shown(r[0]);
  Panel_position_factor_feed->Caption = Shown(r[1]);
  Panel_vel_enc_factor_num->Caption = Shown(r[2]);
  Panel_vel_enc_factor_div->Caption = Shown(r[3]);
  Panel_accel_factor_num->Caption = Shown(r[4]);
  Panel_accel_factor_div->Caption = Shown(r[5]);
  // A pair that may not be written is shown in red.
  TPanel* values[6] = {Panel_position_factor_num, Panel_position_factor_feed, Panel_vel_enc_factor_num,
                       Panel_vel_enc_factor_div,  Panel_accel_factor_num,     Panel_accel_factor_div};
  // Pair q occupies entries 2q and 2q + 1, so velocity (q = 1) is entries 2 and 3. Both values of
  // a pair take the same colour, even if just one of them is unfit.
  for (int q = 0; q < 3; ++q) {
    const bool fits = FactorPairWritable(FactorToolComputedOk[q], r[2 * q], r[2 * q + 1]);
    for (int k = 0; k < 2; ++k) values[2 * q + k]->Font->Color = fits ? clWindowText : clRed;
  }
  if (line.results) {
    // The line's array groups numerators before denominators, unlike the field order here: for q =
    // 1, r[2] goes to results[1] and r[3] to results[4]. It needs room for six values.
    for (int q = 0; q < 3; ++q) {
      line.results[q] = r[2 * q];
      line.results[q + 3] = r[2 * q + 1];
    }
  }
  if (stbar_) stbar_->Redraw();
  // A description that does not compute is never written: its message,
  // and "Updates" stays disabled.
  writable_ = FactorToolWritable();
  // For view 1 this setting stays as it is, because the timer changes the button for view 0 alone.
  BitBtn_aggiorna->Enabled = writable_;
  if (!writable_) {
    unsigned q = 0;
    while (q < 2 && FactorToolComputedOk[q]) ++q;
    CoreMessageBox(FactorOverflowText(q), LangText(TXT_ATTENZIONE), kMbOk | kMbIconWarning);
  }
}

// View 1 changes just the image. View 0 first needs a link, a disabled drive, writable results and
// the user's consent, and then writes the image, sends the six fields and waits for the queue.
void TFactorToolForm::BitBtn_aggiornaClick(TObject*) {
  const uint8_t v = View();
  const FactorToolLine& line = Line();
  if (v != 0) {
    if (!FactorToolWritable()) {
      Box(kTxtInvalid, kMbOk | kMbIconWarning);
      return;
    }
    WriteResults(line, v);
    ReloadPage(v);
    Box(kTxtUpdated, kMbOk | kMbIconWarning);
    Close();
    return;
  }
  if (!line.linkUp()) {
    Box(kTxtNoReply, kMbOk | kMbIconWarning);
    Close();
    return;
  }
  if (line.driveEnabled()) {
    // The window stays open here, so the user can disable the drive and press the button again.
    Box(kTxtDisable, kMbOk | kMbIconWarning);
    return;
  }
  if (!FactorToolWritable()) {
    Box(kTxtInvalid, kMbOk | kMbIconWarning);
    return;
  }
  // The link is tested again after the answer, as it may have dropped while the box was open.
  // Cancel or a lost link closes the window with the image untouched.
  if (Box(kTxtOverwrite, kMbOkCancel | kMbIconWarning) != kIdOk || !line.linkUp()) {
    Close();
    return;
  }
  // The image is written before sending because send receives a pointer to the field inside it.
  WriteResults(line, 0);
  for (int i = 0; i < 6; ++i) line.send(line.image(0) + line.targets[i]);
  // A wait that ended without the drive taking the writes has said so
  // itself; the factors are then not reported as updated.
  if (!line.waitSendQueue(4)) {
    Box(kTxtMayNotStored, kMbOk | kMbIconWarning);
    Close();
    return;
  }
  // The page is reloaded after the queue wait has succeeded, so it shows the new factors.
  ReloadPage(0);
  Box(kTxtUpdated, kMbOk | kMbIconWarning);
  Close();
}

void TFactorToolForm::BitBtn_closeClick(TObject*) { Close(); }

void TFactorToolForm::Timer_monitor_serialeTimer(TObject*) {
  // At 10 ms a tick, 50 ticks redraw the status bar about twice a second.
  if (++ticks_ >= 50) {
    ticks_ = 0;
    if (stbar_) stbar_->Redraw();
  }
  if (!FactorToolWindow || View() != 0) return;
  // Both conditions are needed: unfit results keep the button disabled even when the line is ready
  // to send.
  const bool on = writable_ && Line().sendReady();
  // Assigned just on a change, to spare the button an update every 10 ms.
  if (BitBtn_aggiorna->Enabled() != on) BitBtn_aggiorna->Enabled = on;
}

// Ignores a call while a window is open. A view above 1 becomes 1, so a window opened here has a
// fixed view and does not follow the frame.
void ShowFactorToolWindow(uint8_t view, const FactorToolConfig& configuration) {
  if (FactorToolWindow) return;
  auto* f = new TFactorToolForm(Application, view > 1 ? 1 : view, configuration);
  FactorToolWindow = f;
  // Returns once the window is closed, so the form can be deleted right after it.
  f->ShowModal();
  delete f;
  FactorToolWindow = nullptr;
}
