// File, colour and font dialogs; ShowMessage, MessageDlg, InputQuery.
#pragma once
#include <memory>

#include "platform/ui/Controls.h"

// Base of the dialogs; Execute returns true when the user accepted.
class TCommonDialog : public TComponent {
 public:
  explicit TCommonDialog(TComponent* AOwner);
  virtual bool Execute() = 0;
  TNotifyEvent OnShow;
  TNotifyEvent OnClose;
};

enum TOpenOption { ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
                   ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt,
                   ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames,
                   ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing,
                   ofDontAddToRecent, ofForceShowHidden };
using TOpenOptions = TSet<TOpenOption>;

class TOpenDialog : public TCommonDialog {
 public:
  explicit TOpenDialog(TComponent* AOwner);
  ~TOpenDialog() override;
  // "Text files|*.txt|All files|*.*"; several patterns as "*.bmp;*.jpg".
  UnicodeString Filter;
  // 1-based, as in VCL; updated to the filter the user chose.
  int FilterIndex = 1;
  // Added (without the dot) to a name typed without an extension.
  UnicodeString DefaultExt;
  UnicodeString FileName;
  UnicodeString InitialDir;
  UnicodeString Title;
  TOpenOptions Options{ofHideReadOnly, ofEnableSizing};
  // All chosen files (one when not multi-select).
  TStrings* const Files;
  bool Execute() override;
  virtual bool IsSaveDialog() const { return false; }
  // Applies DefaultExt to a name the user typed.
  UnicodeString WithDefaultExt(const UnicodeString& name) const;

 private:
  std::unique_ptr<TStrings> files_;
};

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}
  bool IsSaveDialog() const override { return true; }
};

class TColorDialog : public TCommonDialog {
 public:
  explicit TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  TColor Color = clBlack;
  bool Execute() override;
};

class TFontDialog : public TCommonDialog {
 public:
  explicit TFontDialog(TComponent* AOwner);
  ~TFontDialog() override;
  TFont* const Font;
  bool Execute() override;

 private:
  std::unique_ptr<TFont> font_;
};

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,
                  mbClose };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// A box with OK and the application title as caption.
void ShowMessage(const UnicodeString& Msg);
// Returns the modal result of the button pressed (mrYes, mrOk, ...).
int MessageDlg(const UnicodeString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx = 0);
// Asks for a line of text; false when cancelled.
bool InputQuery(const UnicodeString& ACaption, const UnicodeString& APrompt, UnicodeString& Value);
UnicodeString InputBox(const UnicodeString& ACaption, const UnicodeString& APrompt, const UnicodeString& ADefault);
