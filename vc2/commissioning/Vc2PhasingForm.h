// What the three phasing windows share (encoder and Hall, absolute
// encoder, resolver): the result block they poll (the same layout for
// blocks 8, 10 and 12), the offset and angle cells, the picture, and the
// monitor step they vary in a few points.
//
// Unlike the other procedure windows they ask for their block on every
// tick, running or not (while fewer than 10 messages are queued and the
// link is ready), recompute the running flag from DriveProcCode on every
// tick, set Close by their own rule, copy nothing into the image, and show
// Start and Stop on either view. The state byte is compared with the
// window's completion threshold; the message area blinks "Attenzione"
// until then and shows "Ora è possibile muovere il sensore" once when it
// is reached.
//
// User-interface thread; the block is read through one locked copy
// (TakePhasingBlock) written by the link thread's CMD_REQ_BLOCK handler.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "core/forms/PhaseWheel.h"
#include "vc2/commissioning/Vc2ProcForm.h"

// Result blocks and their completion thresholds.
enum : uint8_t {
  BLOCK_ENC_PHASING = 8,
  BLOCK_ABS_PHASING = 10,
  BLOCK_RESOLVER_PHASING = 12,
};
constexpr uint8_t kEncPhasingDoneState = 4;
constexpr uint8_t kAbsPhasingDoneState = 2;
constexpr uint8_t kResolverPhasingDoneState = 3;

// The rows of the window table of the three windows.
const ProcWindowRow& EncPhasingRow();
const ProcWindowRow& AbsPhasingRow();
const ProcWindowRow& ResolverPhasingRow();

// PhasingResultBlock as the link layer stored it last for block 8, 10 or
// 12: state byte, DriveProcCode, sensor offset and electrical angle.
struct PhasingBlock {
  uint8_t State = 0;
  uint8_t ProcCode = 0;
  uint16_t Offset = 0;
  uint16_t Angle = 0;
};
PhasingBlock TakePhasingBlock(uint8_t block);
// Clears what was stored for the block (FormShow: the phasing head).
void ClearPhasingBlock(uint8_t block);
// Sets only the state byte to 0 (Start of the encoder and absolute windows).
void ClearPhasingState(uint8_t block);
// Hall code of the status record (byte 1 bits 4..6).
uint8_t ProcHallCode();

// Message-flag bits of the phasing head.
enum : uint8_t { PHASING_MSG_BLINK = 0x01, PHASING_MSG_DONE = 0x02 };

// The names a phasing window's form has always given the window, its group
// box and its wheel image.
struct PhasingWindowNames {
  const wchar_t* Window;
  const wchar_t* Group;
  const wchar_t* Wheel;
};

class TVC2PhasingForm : public TVC2ProcForm, public PhasingAngleRows {
 public:
  TVC2PhasingForm(TComponent* AOwner, const ProcWindowRow& row, uint8_t doneState, const PhasingWindowNames& names);

  TGroupBox* GroupBox_azzera;
  TPanel* Panel14;                 // the picture
  TImage* Image_wheel;
  TPanel* PanelTar_Pos_SensorStb;

  // Values last shown (offset, angle, and the state byte or Hall code).
  uint16_t ShownOffset = 0;
  uint16_t ShownAngle = 0;
  uint8_t ShownState = 0;

  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void BitBtn_stopClick(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);
  // One monitor step (EncPhasingMonitor and its twins).
  void PhasingMonitor();
  // Refreshes the cells and the picture from the stored block (or from
  // the copy the monitor step took, so cells and completion agree).
  void ShowResult() { ShowResult(TakePhasingBlock(Run.Row.Block)); }
  virtual void ShowResult(const PhasingBlock& b) = 0;

  const uint8_t DoneState;

 protected:
  // The window's global instance pointer is set.
  virtual bool Registered() const = 0;
  // The message-flag byte of the window in the phasing head.
  uint8_t& MsgFlags();
  // Caption, group box and the two value rows in the UI language.
  void SetCommonTexts(const wchar_t* groupCaption);
  // The shown values of the cells: offset and angle counts and degrees.
  void ShowCells(uint16_t offset, uint16_t angle, const UnicodeString& offsetDegrees);
  // Start steps shared by Start and the resolver's step buttons: blink
  // restarted, completion mark cleared, BlockArrived cleared, the waiting
  // text, (mode, value) sent, running set.
  void BeginWait(uint16_t value);
  // The phasing head cleared and the shown values reset so the next
  // ShowResult redraws (FormShow).
  void ResetShown();

  // Where the windows differ.
  virtual void TickButtons();            // encoder rule; the resolver has its own
  virtual void LinkLostButtons();
  virtual void OnDone() {}               // once, at completion
  virtual void OnBeforeDone() {}         // blocks below the threshold
  virtual void OnIdleTick() {}           // steps while not running
  virtual void AfterTick() {}            // after the monitor step (encoder: word 214)
  // Stop's own extras after the common stop handling.
  virtual bool StopEnablesStart() const { return true; }

  // A row of the group box (caption on the left), a white value cell
  // `right` pixels from a row's right edge, a button of the tool bar.
  TPanel* AddRow(const wchar_t* name, int height);
  TPanel* AddValueCell(TPanel* row, const wchar_t* name, int right, int width);
  TBitBtn* AddToolButton(const wchar_t* name, const wchar_t* caption, int left, int width);
  // ShowResult of the absolute-encoder and resolver windows: offset, angle
  // and state byte, the picture of that kind.
  void ShowStateResult(const PhasingBlock& b, PhaseWheelKind kind);
  // Puts the rows of the group box in this order, top to bottom.
  void StackRows(std::initializer_list<TControl*> rows);
  void WaitMessage(bool firstLine);
  void DoneMessage();
};

// The texts the three windows share.
const wchar_t* PhasingCaptionText();  // "Azzera encoder"
