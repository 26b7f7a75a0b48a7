// The window layer in VCL terms. Include this one header in window code.
//
// ---------------------------------------------------------------- a form
//   class TForm1 : public TForm {
//    public:
//     TButton* Button1; TEdit* Edit1; TTimer* Timer1;
//     explicit TForm1(TComponent* AOwner) : TForm(AOwner) {
//       Caption = L"Title";                 // properties read like VCL
//       ClientWidth = 400; ClientHeight = 300;
//       Position = poScreenCenter; BorderStyle = bsDialog;
//       Edit1 = new TEdit(this);            // owner: deleted with the form
//       Edit1->Parent = this;               // parent: where it shows
//       Edit1->SetBounds(8, 8, 121, 21);    // pixels, as designed
//       Edit1->OnExit = Bind(this, &TForm1::Edit1Exit);
//       Button1 = new TButton(this);
//       Button1->Parent = this;
//       Button1->SetBounds(8, 40, 75, 25);
//       Button1->Caption = L"&OK";
//       Button1->ModalResult = mrOk;        // closes a modal form
//       Button1->OnClick = [this](TObject*) { /* ... */ };
//       Timer1 = new TTimer(this);
//       Timer1->Enabled = false; Timer1->Interval = 100;
//       Timer1->OnTimer = Bind(this, &TForm1::Timer1Timer);
//     }
//     void Edit1Exit(TObject* Sender);
//     void Timer1Timer(TObject* Sender);
//   };
// Build every control in the constructor (no designer files). Set a
// container's size before adding children anchored right/bottom: anchors
// keep the distances measured when the child's bounds are set. Align
// docks alTop, alBottom, alLeft, alRight, then alClient; on one side the
// position decides the order and equal positions keep creation order.
// Frames: derive from TFrame the same way; `new TMyFrame(owner)`, then
// Parent = host. Children of a TScrollBox have coordinates relative to the
// visible area (scrolling changes their Left/Top), as in VCL.
// Everything here runs on the user-interface thread only; link threads
// hand data over through shared records read by timers.
//
// Creating and showing: `Application->CreateForm(Form1)` (the first one
// is the main form; OnCreate runs after the pointer is set), or
// `auto* f = new TForm2(this); if (f->ShowModal() == mrOk) ...; delete f;`.
// A form created with `new` has no OnCreate call: do that work in the
// constructor. Cleanup (VCL's OnDestroy) belongs in the destructor.
// Close() asks OnCloseQuery, then OnClose decides (caHide, caFree, caNone);
// closing the main form ends Application->Run().
//
// ---------------------------------------------------------- properties
// `X->Caption = L"..."` assigns; `X->Caption()` reads the value where an
// expression needs it (concatenation, member calls):
//   Label1->Caption = L"Value: " + Edit1->Text();
//   if (CheckBox1->Checked) ...;   ComboBox1->ItemIndex = 2;
// Indexed: Grid->Cells[col][row], Grid->ColWidths[c], Memo->Lines->Strings[i],
// PageControl->Pages[i]->Caption(), Tree->Items->Item[i]->Data().
// Strings are UnicodeString (std::wstring), L"..." literals.
//
// -------------------------------------------------------------- events
// Events are std::function members named as in VCL (OnClick, OnChange,
// OnKeyPress(TObject*, wchar_t& Key), OnDrawCell, ...). Bind(this,
// &TForm1::Handler) binds a member function. What VCL does, this does:
//  - setting CheckBox->Checked / RadioButton->Checked from code runs
//    OnClick when the value changes (radio: when it becomes checked);
//  - setting Edit/Memo Text, ScrollBar/TrackBar/UpDown Position from code
//    fires OnChange when the value changes; ComboBox->ItemIndex from code
//    does not (a user's choice runs OnClick then OnSelect or OnChange);
//    RadioGroup->ItemIndex from code runs OnClick;
//  - PageControl->ActivePage from code fires nothing; a user's tab click
//    runs OnChanging (may refuse) then OnChange;
//  - TreeView->Selected (code or user) runs OnChanging then OnChange;
//  - StringGrid->Row/Col from code runs OnSelectCell and OnClick;
//  - OnExit runs when the focus leaves a control for another one of the
//    form, or when the form is hidden/closed;
//  - Timer Interval/Enabled changes restart the count; Interval 0 never
//    ticks; timers keep running inside ShowModal and message boxes;
//  - ModalResult != mrNone on a modal form closes it (after OnCloseQuery
//    and OnClose) once the current handler returns.
// An exception escaping a handler called by the window system is shown by
// Application->ShowException (or Application->OnException); it never
// unwinds further. Events fired from a property setter reach the caller.
//
// -------------------------------------------------------------- drawing
// Canvas (Graphics.h) on TPaintBox (OnPaint), TImage (persistent bitmap),
// TForm (OnPaint), TStringGrid (OnDrawCell with DefaultDrawing),
// owner-drawn TComboBox/TListBox (OnDrawItem) and TStatusBar panels
// (psOwnerDraw, OnDrawPanel). Canvases are image-backed: pixels, XOR pens
// and flood fill work; Invalidate() reruns OnPaint.
//
// ---------------------------------------------------------------- tests
// platform/ui/UiTest.h: MessageBoxRecorder (records texts, answers),
// ModalAnswerer (fills modal forms, sets ModalResult), SetDialogHook
// (file/colour/font dialogs), SetInputQueryHook, ShellOpenRecorder,
// simulated user actions (Click, TypeText, PressKey, SelectComboItem,
// SelectTreeNode, ClickCell, SelectTab, ClickMenu, DropFiles,
// CloseFromFrame, ResizeFromFrame ...; the form need not be shown),
// NativeClick/NativeKey (through the window system's event path, form
// shown), ProcessMessagesFor(ms) and GrabToPng. Without hooks, message
// boxes are answered with their default button and dialogs cancelled when
// there is no display. Tests run with QT_QPA_PLATFORM=offscreen.
#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/Classes.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
