/*
 * Builds the controls that send and store windows have in common, and keeps the range and progress
 * of a block transfer. Construction only creates and aligns controls; the shared captions are
 * filled in when a window is shown, by ShowSendWindow or ShowStoreWindow, so the Add functions
 * must have run by then. The transfer functions work on a descriptor that the link thread also
 * changes: its offsets are guarded by the image lock, while Progress, Done and Flags are accessed
 * through load and store.
 */
#include "core/forms/SendWindowParts.h"

#include "core/forms/Utxgraph.h"
#include "core/forms/WindowParts.h"

namespace sendtext {
const LangText4 Writing = {{L"Scrittura Dati...", L"Data Writing...", L"Écriture des données...", L"正在写入数据..."}};
const LangText4 WriteFinished = {{L"Scrittura terminata", L"Write finished", L"Écriture terminée", L"写入完成"}};
const LangText4 DataSend = {{L"Invia Dati", L"Data Send", L"Envoyer les données", L"发送数据"}};
const LangText4 AllRewritten = {{L"Tutti i dati saranno riscritti!", L"All data will be rewritten!",
                                 L"Toutes les données vont être réécrites!", L"所有数据将被重写"}};
const LangText4 MotorRewritten = {{L"I dati Motore saranno riscritti!", L"Motor data will be rewritten!",
                                   L"Les données moteur vont être réécrites!", L"电机数据将被重写!"}};
const LangText4 SaveAll = {
    {L"salva tutti dati", L"Saves all data", L"Enregistrer toutes les données", L"保存所有数据"}};
const LangText4 LoadDefault = {
    {L"Carica Dati Default", L"Load Data Default", L"Charger Données par Défaut", L"加载默认数据"}};
const LangText4 LoadFromFile = {
    {L"Carica dati da file", L"Load data from file", L"Charger les données du fichier", L"从文件加载数据"}};
const LangText4 StoreFailed = {{L"Dati non salvati nel drive: il drive non ha confermato la scrittura.",
                                L"Data not stored in the drive: the drive did not confirm the write.",
                                L"Données non enregistrées dans le variateur : le variateur n'a pas confirmé "
                                L"l'écriture.",
                                L"数据未保存到驱动器：驱动器未确认写入。"}};
const LangText4 VoltageClassesDiffer = {
    {L"Taglie tensioni differenti!\nVerranno mantenute le soglie di tensione e i dati della resistenza di frenatura.",
     L"voltages sizes different!\nWill retain the voltage thresholds and data of the braking resistor.",
     L"Classes de tension différentes!\nLes seuils de tension et les données de la résistance de freinage seront "
     L"conservés.",
     L"电压等级不同!\n将保留电压阈值和制动电阻数据。"}};
}  // namespace sendtext

// The caller gets both panels: the strip through the reference, and the inner panel, which carries
// the heading, as the result.
TPanel* AddSendTitle(TForm* owner, TPanel*& strip) {
  strip = NewAlignedPanel(owner, owner, alTop, 30);
  auto* title = NewAlignedPanel(owner, strip, alClient);
  title->Color = clWhite;
  return title;
}

TGroupBox* AddAttentionBox(TForm* owner, int height) {
  auto* box = AlignControl<TGroupBox>(owner, owner, nullptr, alTop);
  box->Height = height;
  return box;
}

TRichEdit* AddWarningText(TForm* owner, TWinControl* parent) {
  auto* edit = AlignControl<TRichEdit>(owner, parent, nullptr, alClient);
  edit->ReadOnly = true;
  edit->Alignment = taCenter;
  edit->Color = clInfoBk;
  return edit;
}

// The blank line puts the warning at index 1, the line SetWarningStateLine later replaces with the
// send's state. That function changes only the colour, so the bold style set here stays.
void ShowRewriteWarning(TRichEdit* edit, const UnicodeString& text) {
  edit->Lines->Clear();
  edit->Font->Style = TFontStyles{fsBold};
  edit->Font->Color = clRed;
  edit->Lines->Add(L"      ");
  edit->Lines->Add(text);
}

// Index 1 must exist before it is assigned, so an empty text first gets two blank lines. The
// colour belongs to the control's font and is not kept per line.
void SetWarningStateLine(TRichEdit* edit, const UnicodeString& text, TColor colour) {
  while (edit->Lines->Count() < 2) edit->Lines->Add(L"");
  edit->Font->Color = colour;
  edit->Lines->Strings[1] = text;
}

// The buttons get no captions here; PlaceSendButtons sets them and replaces these first positions.
// The returned row only points to the controls, which belong to owner.
SendButtonRow AddSendButtonRow(TForm* owner, TNotifyEvent onSend, TNotifyEvent onClose) {
  SendButtonRow row;
  row.Panel = AlignControl<TPanel>(owner, owner, nullptr, alTop);
  row.Panel->Height = 50;
  row.Send = PlacedControl<TBitBtn>(owner, row.Panel, 8, 10, 110, 30);
  row.Send->Default = true;
  row.Send->OnClick = std::move(onSend);
  row.Close = PlacedControl<TBitBtn>(owner, row.Panel, 200, 10, 110, 30);
  row.Close->OnClick = std::move(onClose);
  return row;
}

// Captions are set first because the widths are measured from them. A button only grows, so one
// widened for a long caption keeps that width at later showings.
void PlaceSendButtons(const SendButtonRow& row) {
  TBitBtn* send = row.Send;
  TBitBtn* close = row.Close;
  close->Caption = Tx(sendtext::Close);
  send->Caption = Tx(sendtext::DataSend);
  // "Envoyer les données" does not fit the designed width.
  for (TBitBtn* b : {send, close})
    if (b->Width() < BitBtnWidthForCaption(b)) b->Width = BitBtnWidthForCaption(b);
  // The free width is split in eighths, one outside each button and six between them. A 400 wide
  // panel with two 110 wide buttons has 180 free, so the margin is 22 and close starts at 268.
  const int margin = (row.Panel->Width() - send->Width() - close->Width()) / 8;
  const int top = (row.Panel->Height() - send->Height()) / 2;
  send->SetBounds(margin, top, send->Width(), send->Height());
  close->SetBounds(row.Panel->Width() - margin - close->Width(), top, close->Width(), close->Height());
}

TPanel* AddSendStatusPanel(TForm* owner) {
  auto* panel = NewAlignedPanel(owner, owner, alBottom, 23);
  return panel;
}

// The timer is stopped before the bar is freed, so no tick can come while the window is being
// taken apart. It is null when AddButtonsAndStatus was never called.
TSendDriveWindow::~TSendDriveWindow() {
  if (Timer_monitor_seriale) Timer_monitor_seriale->Enabled = false;
  FreeStatusBar();
}

void TSendDriveWindow::AddWarning(int boxHeight) {
  GroupBox_attenzione = AddAttentionBox(this, boxHeight);
  RichEdit_dialog = AddWarningText(this, GroupBox_attenzione);
}

// The strip must exist before MakeStatusBar puts the bar on it, and the timer before OnClose is
// bound, because FormClose uses it unchecked. The timer starts enabled, so a line should have
// built the controls its tick handler uses before calling this.
void TSendDriveWindow::AddButtonsAndStatus(StbarPainter link, StbarPainter state, unsigned intervalMs) {
  const SendButtonRow row = AddSendButtonRow(this, Bind(this, &TSendDriveWindow::BitBtn_send_allClick),
                                             Bind(this, &TSendDriveWindow::BitBtn_closeClick));
  Panel_buttons = row.Panel;
  BitBtn_send_all = row.Send;
  BitBtn_close = row.Close;
  PanelSend_DRVStb = AddSendStatusPanel(this);
  Timer_monitor_seriale =
      new TTimer(this, intervalMs, true, Bind(this, &TSendDriveWindow::Timer_monitor_serialeTimer));
  MakeStatusBar(PanelSend_DRVStb, link, state, false);
  OnClose = Bind(this, &TSendDriveWindow::FormClose);
}

void TitleByHeading(TForm* window, TPanel* heading) {
  // The window system titles a window without a caption with the program's
  // file name.
  if (window && heading && window->Caption().empty()) window->Caption = heading->Caption();
}

// The gauge, box, heading and buttons are used unchecked, so the line's constructor must have made
// them; only the bar may be absent. The heading needs its text before this call, as TitleByHeading
// copies it.
void TSendDriveWindow::ShowSendWindow(int gaugeMax) {
  Image_cgauge->Max = gaugeMax;
  Image_cgauge->Position = 0;
  GroupBox_attenzione->Caption = Tx(sendtext::Attention);
  TitleByHeading(this, Panel_dat_send);
  PlaceSendButtons({Panel_buttons, BitBtn_send_all, BitBtn_close});
  if (Stbar) Stbar->Redraw();
}

// The result is mrOk whether or not anything was sent, so an opener cannot take it as proof of a
// finished send.
void TSendDriveWindow::BitBtn_closeClick(TObject*) { ModalResult = mrOk; }

void TSendDriveWindow::FormClose(TObject*, TCloseAction&) { Timer_monitor_seriale->Enabled = false; }

void TSendDriveWindow::SetStateLine(const UnicodeString& text, TColor colour) {
  SetWarningStateLine(RichEdit_dialog, text, colour);
}

// Keeps the owner for ShowStoreWindow, which needs it to title the window. The gauge gets a parent
// but no place or size here.
void StoreWindowControls::AddStoreMessage(TForm* owner) {
  Window = owner;
  GroupBox_attenzione = AddAttentionBox(owner, 50);
  Panel_dat_send = NewAlignedPanel(owner, GroupBox_attenzione, alClient);
  Panel_dat_send->Color = clInfoBk;
  Image_cgauge = new TProgressBar(owner);
  Image_cgauge->Parent = owner;
}

// Only the empty strip is made, not a status bar. The timer is created disabled, so onTick does
// not run until the window enables it.
void StoreWindowControls::AddStoreStatus(TForm* owner, TNotifyEvent onTick) {
  PanelSend_DRVStb = AddSendStatusPanel(owner);
  Timer_monitor_seriale = new TTimer(owner, 10, false, std::move(onTick));
}

void StoreWindowControls::ShowStoreWindow(int gaugeMax) {
  Image_cgauge->Max = gaugeMax;
  Image_cgauge->Position = 0;
  GroupBox_attenzione->Caption = Tx(sendtext::Attention);
  TitleByHeading(Window, Panel_dat_send);
}

// The whole range changes under one lock, so the link thread cannot see a new start with an old
// end. end is exclusive and must not lie below start, as the unsigned difference would wrap: 256
// to 768 gives a length of 512.
void SetTransferRange(TransferDescriptor& t, std::mutex& lock, uint32_t start, uint32_t end, uint8_t flags,
                      void (*callback)()) {
  std::lock_guard<std::mutex> lk(lock);
  t.StagingImage = nullptr;
  t.Flags.store(flags);
  t.StartOffset = start;
  t.EndOffset = end;
  t.TotalLength = end - start;
  t.LengthCopy = end - start;
  // Has to follow the new StartOffset, which it copies into CurrentOffset. It takes no lock
  // itself, since locking a std::mutex twice in one thread is undefined.
  RewindTransferLocked(t);
  t.Callback = callback;
}

// Range, lengths, flags and callback stay as they are, which is what lets the same data be sent
// again without SetTransferRange.
void RewindTransferLocked(TransferDescriptor& t) {
  t.CurrentOffset = t.StartOffset;
  t.ChunkLength = 0;
  t.Progress.store(0);
  t.Done.store(0);
}

// The offset fills the upper 32 bits and the progress the lower: offset 2 with progress 5 gives
// 8589934597. Marks should be compared for being different, not for size, because a rewind lowers
// the value.
uint64_t BlockSendMark(const TransferDescriptor& t, std::mutex& lock) {
  uint32_t offset;
  {
    std::lock_guard<std::mutex> lk(lock);
    offset = t.CurrentOffset;
  }
  // Progress is read after the lock is released, so the two halves may be from slightly different
  // moments; a move missed now shows in the next mark.
  return (static_cast<uint64_t>(offset) << 32) | t.Progress.load();
}
