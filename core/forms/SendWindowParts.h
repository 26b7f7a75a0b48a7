// The parts every line's data-send windows build alike: the warning text
// under the attention box, the send/close button row and its placing, the
// status-bar strip, the descriptor range of a block send and the texts the
// windows share. The lines keep what differs (ranges, progress rules,
// completions) in their own units. User-interface thread; the range
// functions take the line's image lock themselves.
#pragma once
#include <cstdint>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/Stbar.h"
#include "core/forms/WindowTexts.h"
#include "platform/ui/Vcl.h"

// Texts of the send windows, the same on every line.
namespace sendtext {
extern const LangText4 Writing;         // "Scrittura Dati..."
extern const LangText4 WriteFinished;   // "Scrittura terminata"
inline constexpr const LangText4& Close = windowtext::kClose;
extern const LangText4 DataSend;        // "Invia Dati"
inline constexpr const LangText4& Attention = windowtext::kAttention;
extern const LangText4 AllRewritten;    // "Tutti i dati saranno riscritti!"
extern const LangText4 MotorRewritten;  // "I dati Motore saranno riscritti!"
extern const LangText4 SaveAll;         // "salva tutti dati"
extern const LangText4 LoadDefault;     // "Carica Dati Default"
extern const LangText4 LoadFromFile;    // "Carica dati da file"
extern const LangText4 StoreFailed;     // the store the drive did not confirm
// "Taglie tensioni differenti!..." before a data set of another voltage
// class goes into the drive (OK / Cancel).
extern const LangText4 VoltageClassesDiffer;
}  // namespace sendtext

// The title strip at the top (30 high, in strip) and the white title panel
// filling it, which is returned.
TPanel* AddSendTitle(TForm* owner, TPanel*& strip);
// A top-aligned attention box of the given height.
TGroupBox* AddAttentionBox(TForm* owner, int height);
// The read-only, centred warning text filling parent.
TRichEdit* AddWarningText(TForm* owner, TWinControl* parent);
// The warning as an opener shows it: a blank line, then text in bold red.
void ShowRewriteWarning(TRichEdit* edit, const UnicodeString& text);
// The send's state (writing, finished) as the warning's second line, in
// colour.
void SetWarningStateLine(TRichEdit* edit, const UnicodeString& text, TColor colour);

// The row of the send and close buttons (top-aligned, 50 high).
struct SendButtonRow {
  TPanel* Panel;
  TBitBtn* Send;
  TBitBtn* Close;
};
SendButtonRow AddSendButtonRow(TForm* owner, TNotifyEvent onSend, TNotifyEvent onClose);
// Captions "Invia Dati" / "Chiudi" and the buttons placed an eighth of the
// free width from either edge, centred in height; a button is first made
// as wide as its caption needs.
void PlaceSendButtons(const SendButtonRow& row);

// The bottom strip (23 high) that holds a send window's status bar.
TPanel* AddSendStatusPanel(TForm* owner);
// A window the line gave no title takes its heading's text (the title
// panel the line filled before showing it).
void TitleByHeading(TForm* window, TPanel* heading);

// The data-send window of every line (the VC1 drive and motor windows, the
// VC2 and AFE drive windows): the line's title on top, the attention box
// with the warning, the gauge, the line's own rows, the send and close
// buttons, and the status bar at the bottom. A line's constructor builds
// its title, the warning and gauge (AddWarning or its own), its rows, then
// AddButtonsAndStatus; the send, its progress and what the window shows
// are the line's.
class TSendDriveWindow : public TForm, public TwoCellStatusBar {
 public:
  // The monitor timer stopped, the bar freed.
  ~TSendDriveWindow() override;

  TPanel* Panel_dat_send = nullptr;
  TGroupBox* GroupBox_attenzione = nullptr;
  TRichEdit* RichEdit_dialog = nullptr;
  TProgressBar* Image_cgauge = nullptr;
  TPanel* Panel_buttons = nullptr;
  TBitBtn* BitBtn_send_all = nullptr;
  TBitBtn* BitBtn_close = nullptr;
  TPanel* PanelSend_DRVStb = nullptr;
  TTimer* Timer_monitor_seriale = nullptr;

  virtual void BitBtn_send_allClick(TObject* Sender) = 0;
  virtual void Timer_monitor_serialeTimer(TObject* Sender) = 0;
  // Close ends the window with mrOk; closing stops the monitor timer.
  void BitBtn_closeClick(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  // Line 2 of the warning in a colour.
  void SetStateLine(const UnicodeString& text, TColor colour);

 protected:
  using TForm::TForm;
  // The attention box (`boxHeight` high) filled by the warning text.
  void AddWarning(int boxHeight);
  // The send and close buttons, the status strip with its bar (the link
  // and alarm or state painters, no size grip) and the running monitor
  // timer of `intervalMs`; closing the window stops the timer.
  void AddButtonsAndStatus(StbarPainter link, StbarPainter state, unsigned intervalMs);
  // What every showing does first: the gauge empty with `gaugeMax`, the
  // box's caption, the buttons' captions and places, the bar redrawn; the
  // window titled by its title panel when the line gave it no title.
  void ShowSendWindow(int gaugeMax);
};

// The controls of the store window every line shows while the drive
// stores all its data: the attention box (50 high) with the message panel
// filling it, the gauge (placed by the line), the status strip and the
// monitor timer (10 ms, stopped until the window starts the store).
struct StoreWindowControls {
  TGroupBox* GroupBox_attenzione = nullptr;
  TPanel* Panel_dat_send = nullptr;
  TProgressBar* Image_cgauge = nullptr;
  TPanel* PanelSend_DRVStb = nullptr;
  TTimer* Timer_monitor_seriale = nullptr;

  // The box and its message panel, then the gauge; the line places it.
  void AddStoreMessage(TForm* owner);
  // The status strip and the timer, after the gauge.
  void AddStoreStatus(TForm* owner, TNotifyEvent onTick);
  // What a showing does before the store starts: the gauge empty with
  // `gaugeMax`, the box's caption; the window titled by its message when
  // the line gave it no title.
  void ShowStoreWindow(int gaugeMax);

 private:
  TForm* Window = nullptr;  // the window AddStoreMessage built into
};

// The descriptor set for start..end of the staging copy (under lock: the
// link thread moves the range on when a chunk is answered): flags, Done
// and Progress cleared, the completion action.
void SetTransferRange(TransferDescriptor& t, std::mutex& lock, uint32_t start, uint32_t end, uint8_t flags,
                      void (*callback)());
// The range rewound for a new send of the same data; the caller holds the
// image lock.
void RewindTransferLocked(TransferDescriptor& t);
// How far a block send has got, as one value that changes whenever the send
// moves: a chunk the drive answered (the link moves the offset on as the
// chunk leaves the queue) or more bytes the drive reports written. The
// window's own questions for that count are no progress: a drive that
// answers them but stores nothing must still end the send.
uint64_t BlockSendMark(const TransferDescriptor& t, std::mutex& lock);
