/*
 * Shows the open/save, colour and font dialogs, message boxes and text prompts through Qt. Each
 * Execute and InputQuery first hands itself to a test hook if one is set, then gives up when
 * headless, and only then runs a Qt dialog and copies an accepted result back. The file dialog has
 * one more path: while a ToolkitFileDialogs object is registered, the real Qt dialog runs even
 * when headless and zero-delay timers answer it. ShowMessage and MessageDlg only fill a
 * MessageBoxCall and leave the rest to ShowMessageBoxCall.
 */
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <utility>

#include "platform/ui/Forms.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/UiTestToolkitDialogs.h"
#include "platform/ui/qt/VclQt.h"

namespace {
// An empty hook or a null pointer means none is installed, and the dialogs then take their normal
// path.
UiTest::DialogHook g_dialogHook;
UiTest::InputQueryHook g_inputHook;
UiTest::ToolkitFileDialogs* g_toolkitDialogs = nullptr;

bool Headless() { return IsHeadless(); }

// A dialog's title and the texts of its shown buttons and labels, without
// accelerator marks.
UiTest::ToolkitDialogSeen SeenAsShown(const QWidget& w) {
  UiTest::ToolkitDialogSeen s;
  s.Title = WStr(w.windowTitle());
  // isVisible holds only once the window itself is shown, so calling this before the dialog is on
  // screen would give empty lists.
  for (QPushButton* b : w.findChildren<QPushButton*>())
    if (b->isVisible() && !b->text().isEmpty()) s.Buttons.push_back(WStr(StripAccel(WStr(b->text()))));
  for (QLabel* l : w.findChildren<QLabel*>())
    if (l->isVisible() && !l->text().isEmpty()) s.Labels.push_back(WStr(StripAccel(WStr(l->text()))));
  return s;
}

// The question box `owner` opens next, read into `asked` once it shows
// and answered yes or no; looked for again at each pass of its loop, up to
// `tries` times.
void AnswerQuestion(QWidget* owner, bool yes, std::vector<UiTest::ToolkitDialogSeen>& asked, int tries) {
  // The zero timer fires in whichever event loop runs next, including the question's own modal
  // loop. With `owner` as context the timer dies with it, but `asked` is held by reference and
  // must outlive all the tries.
  QTimer::singleShot(0, owner, [owner, yes, &asked, tries] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
      if (tries > 1) AnswerQuestion(owner, yes, asked, tries - 1);
      return;
    }
    // Read before the click, because the click closes the box.
    asked.push_back(SeenAsShown(*box));
    for (QAbstractButton* b : box->buttons()) {
      const QMessageBox::ButtonRole role = box->buttonRole(b);
      if (yes ? (role == QMessageBox::YesRole || role == QMessageBox::AcceptRole)
              : (role == QMessageBox::NoRole || role == QMessageBox::RejectRole)) {
        b->click();
        return;
      }
    }
    // No button has the wanted role: the box is still closed, or its modal loop would go on
    // waiting.
    box->reject();
  });
}

QStringList QtFilters(const UnicodeString& vcl) {
  QStringList out;
  for (const UnicodeString& l : FileDialogFilterLabels(vcl)) out << QStr(l);
  return out;
}
}  // namespace

namespace UiTest {
// The previous hook is returned so that a caller can put it back afterwards.
DialogHook SetDialogHook(DialogHook hook) { return std::exchange(g_dialogHook, std::move(hook)); }
InputQueryHook SetInputQueryHook(InputQueryHook hook) { return std::exchange(g_inputHook, std::move(hook)); }
// Each object remembers the one it replaces, so nested ones must be destroyed in reverse order of
// creation.
ToolkitFileDialogs::ToolkitFileDialogs() : previous_(std::exchange(g_toolkitDialogs, this)) {}
ToolkitFileDialogs::~ToolkitFileDialogs() { g_toolkitDialogs = previous_; }
}  // namespace UiTest

// Turns "text|patterns" pairs into Qt name filters, where the patterns stand in brackets separated
// by spaces: "Logs|*.txt;*.log" becomes "Logs (*.txt *.log)". A last part without a partner is
// dropped, so an empty filter gives no labels.
std::vector<UnicodeString> FileDialogFilterLabels(const UnicodeString& filter) {
  QStringList parts = QStr(filter).split('|');
  std::vector<UnicodeString> out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString pats = parts[i + 1].trimmed();
    pats.replace(';', ' ');
    QString text = parts[i].trimmed();
    QString spaced = text;
    spaced.replace(';', ' ');
    // A text that is missing or only repeats the patterns would show them twice: "*.txt|*.txt"
    // gives just "(*.txt)".
    if (text.isEmpty() || spaced == pats || spaced == "(" + pats + ")")
      text = "(" + pats + ")";
    else if (!text.contains("(" + pats + ")"))
      text = QString("%1 (%2)").arg(text, pats);
    out.push_back(WStr(text));
  }
  return out;
}

// The dialog's own Title wins, then the nearest captioned form among its owners, then one among
// the parents of an owning control, then the application's title. A form with an empty caption is
// passed over and the search goes on.
UnicodeString FileDialogTitle(const TOpenDialog& d) {
  if (!d.Title.empty()) return d.Title;
  for (TComponent* o = d.GetOwner(); o; o = o->GetOwner())
    if (auto* f = dynamic_cast<TForm*>(o))
      if (!f->GetCaption().empty()) return f->GetCaption();
  // An owner that is a frame or a control: the form it sits in.
  for (TComponent* o = d.GetOwner(); o; o = o->GetOwner())
    if (auto* c = dynamic_cast<TControl*>(o))
      for (TWinControl* p = c->GetParent(); p; p = p->GetParent())
        if (auto* f = dynamic_cast<TForm*>(p))
          if (!f->GetCaption().empty()) return f->GetCaption();
  return Application->GetTitle();
}

TCommonDialog::TCommonDialog(TComponent* AOwner) : TComponent(AOwner) { UiTest::EnsureApplication(); }

// files_ is initialised from Files, so Files must stay declared before it in the class.
TOpenDialog::TOpenDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), Files(new TStringList()), files_(Files) {}

TOpenDialog::~TOpenDialog() = default;

// Adds DefaultExt, with or without its leading dot, to a name that has no suffix: "report" with
// "txt" or ".txt" gives "report.txt", while "report.doc" stays.
UnicodeString TOpenDialog::WithDefaultExt(const UnicodeString& name) const {
  if (DefaultExt.empty() || name.empty()) return name;
  QFileInfo fi(QStr(name));
  if (!fi.suffix().isEmpty()) return name;
  UnicodeString ext = DefaultExt;
  if (!ext.empty() && ext[0] == L'.') ext = ext.substr(1);
  return name + L"." + ext;
}

bool TOpenDialog::Execute() {
  // Cleared before any path is chosen, so a cancelled dialog does not leave the files of an
  // earlier run.
  Files->Clear();
  if (g_dialogHook) {
    bool ok = g_dialogHook(*this);
    if (ok) {
      FileName = WithDefaultExt(FileName);
      // A hook may fill Files itself for a multiple selection; otherwise the one name it set is
      // used.
      if (Files->GetCount() == 0 && !FileName.empty()) Files->Add(FileName);
    }
    return ok;
  }
  if (Headless() && !g_toolkitDialogs) {
    std::fprintf(stderr, "fvs file dialog [%s]: cancelled (no display)\n", WideToUtf8(FileDialogTitle(*this)).c_str());
    return false;
  }
  QFileDialog dlg(QApplication::activeWindow());
  if (g_toolkitDialogs) {
    // SeenAsShown and the button search below need Qt's own child widgets, which a native dialog
    // does not have.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    UiTest::ToolkitFileDialogs* seen = g_toolkitDialogs;
    // Queued now but run inside exec(), when the title, filters and modes set below are in place.
    QTimer::singleShot(0, &dlg, [&dlg, seen] {
      seen->Seen.push_back(SeenAsShown(dlg));
      if (!seen->Choose.empty()) {
        dlg.selectFile(QStr(seen->Choose));
        // A question comes up inside the accepting, in its own modal loop.
        AnswerQuestion(&dlg, seen->AnswerYes, seen->Seen.back().Questions, 100);
        if (auto* row = dlg.findChild<QDialogButtonBox*>())
          for (QAbstractButton* b : row->buttons())
            if (row->buttonRole(b) == QDialogButtonBox::AcceptRole) b->click();  // Save or Open
      }
      // Ends exec() when nothing was chosen or the choice was refused. An accepted dialog is
      // already hidden, and rejecting it would overturn its result.
      if (dlg.isVisible()) dlg.reject();
    });
  }
  dlg.setWindowTitle(QStr(FileDialogTitle(*this)));
  QStringList filters = QtFilters(Filter);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    // FilterIndex counts from 1; a value outside the list leaves Qt's own selection.
    int fi = FilterIndex - 1;
    if (fi >= 0 && fi < filters.size()) dlg.selectNameFilter(filters[fi]);
  }
  QString dir = QStr(InitialDir);
  // An absolute FileName brings its own folder and overrides InitialDir; a relative one
  // contributes only its last part.
  if (!FileName.empty()) {
    QFileInfo f(QStr(FileName));
    if (f.isAbsolute())
      dlg.selectFile(f.absoluteFilePath());
    else {
      if (!dir.isEmpty()) dlg.setDirectory(dir);
      dlg.selectFile(f.fileName());
    }
  } else if (!dir.isEmpty()) {
    dlg.setDirectory(dir);
  }
  if (IsSaveDialog()) {
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !Options.Contains(ofOverwritePrompt));
  } else {
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(Options.Contains(ofAllowMultiSelect) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  // Qt adds the suffix while the dialog is open, so its overwrite question is about the completed
  // name.
  if (!DefaultExt.empty()) dlg.setDefaultSuffix(QStr(DefaultExt));
  if (OnShow) OnShow(this);
  bool ok = dlg.exec() == QDialog::Accepted;
  // Runs after a cancel too, and before FileName, Files and FilterIndex take the new choice.
  if (OnClose) OnClose(this);
  if (!ok) return false;
  QStringList sel = dlg.selectedFiles();
  if (sel.isEmpty()) return false;
  for (const QString& s : sel) Files->Add(WStr(s));
  FileName = WithDefaultExt(WStr(sel.first()));
  // Finds the chosen label in the list given to Qt and converts back to counting from 1; without a
  // match FilterIndex keeps its value.
  int idx = filters.indexOf(dlg.selectedNameFilter());
  if (idx >= 0) FilterIndex = idx + 1;
  return true;
}

bool TColorDialog::Execute() {
  if (g_dialogHook) return g_dialogHook(*this);
  if (Headless()) return false;
  QColor c = QColorDialog::getColor(QColorOf(Color), QApplication::activeWindow());
  // Qt reports a cancel as an invalid colour; Color is then left as it was.
  if (!c.isValid()) return false;
  Color = FromQColor(c);
  return true;
}

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), Font(new TFont()), font_(Font) {}
TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute() {
  if (g_dialogHook) return g_dialogHook(*this);
  if (Headless()) return false;
  bool ok = false;
  QFont f = QFontDialog::getFont(&ok, QFontOf(*Font), QApplication::activeWindow());
  if (!ok) return false;
  Font->SetName(WStr(f.family()));
  // pointSize() is -1 for a font sized in pixels, in which case the old size stays.
  if (f.pointSize() > 0) Font->SetSize(f.pointSize());
  // Built from an empty set, so styles switched off in the dialog are removed from Font.
  TFontStyles st;
  if (f.bold()) st.insert(fsBold);
  if (f.italic()) st.insert(fsItalic);
  if (f.underline()) st.insert(fsUnderline);
  if (f.strikeOut()) st.insert(fsStrikeOut);
  Font->SetStyle(st);
  return true;
}

void ShowMessage(const UnicodeString& Msg) {
  UiTest::MessageBoxCall call;
  call.kind = UiTest::MessageBoxCall::kShowMessage;
  call.Text = Msg;
  call.Caption = Application->GetTitle();
  call.Flags = MB_OK;
  ShowMessageBoxCall(call);
}

int MessageDlg(const UnicodeString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
  UiTest::MessageBoxCall call;
  call.kind = UiTest::MessageBoxCall::kMessageDlg;
  call.Text = Msg;
  int flags = MB_OK;
  // The first matching combination wins, so the three-button sets are tested before their smaller
  // relatives; a set that matches none keeps MB_OK. For example, mbYes and mbNo with
  // mtConfirmation give MB_YESNO with MB_ICONQUESTION and the caption "Confirm".
  if (Buttons.Contains(mbYes) && Buttons.Contains(mbNo))
    flags = Buttons.Contains(mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
  else if (Buttons.Contains(mbAbort) && Buttons.Contains(mbRetry))
    flags = MB_ABORTRETRYIGNORE;
  else if (Buttons.Contains(mbRetry) && Buttons.Contains(mbCancel))
    flags = MB_RETRYCANCEL;
  else if (Buttons.Contains(mbOK) && Buttons.Contains(mbCancel))
    flags = MB_OKCANCEL;
  // The icon and caption of a dialog type; any other type shows the
  // application's title without an icon.
  struct TypeLook {
    TMsgDlgType type;
    int icon;
    const wchar_t* caption;
  };
  static const TypeLook kLooks[] = {{mtWarning, MB_ICONWARNING, L"Warning"},
                                    {mtError, MB_ICONERROR, L"Error"},
                                    {mtInformation, MB_ICONINFORMATION, L"Information"},
                                    {mtConfirmation, MB_ICONQUESTION, L"Confirm"}};
  const TypeLook* look = nullptr;
  for (const TypeLook& l : kLooks)
    if (l.type == DlgType) look = &l;
  if (look) {
    flags |= look->icon;
    call.Caption = look->caption;
  } else {
    call.Caption = Application->GetTitle();
  }
  call.Flags = flags;
  // The ID* answers and the mr* results share their values.
  return ShowMessageBoxCall(call);
}

bool InputQuery(const UnicodeString& ACaption, const UnicodeString& APrompt, UnicodeString& Value) {
  if (g_inputHook) return g_inputHook(ACaption, APrompt, Value);
  UiTest::EnsureApplication();
  if (Headless()) return false;
  bool ok = false;
  QString r = QInputDialog::getText(QApplication::activeWindow(), QStr(ACaption), QStr(APrompt), QLineEdit::Normal,
                                    QStr(Value), &ok);
  // Value is written only on OK, so a cancel keeps the caller's text.
  if (ok) Value = WStr(r);
  return ok;
}

UnicodeString InputBox(const UnicodeString& ACaption, const UnicodeString& APrompt, const UnicodeString& ADefault) {
  UnicodeString v = ADefault;
  // Returns ADefault rather than v, since a hook may have changed v before reporting a cancel. An
  // accepted empty text is returned as empty.
  if (!InputQuery(ACaption, APrompt, v)) return ADefault;
  return v;
}
