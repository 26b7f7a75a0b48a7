// The PWM frequency check dialog every line derives.
#include "core/forms/PwmCheckForm.h"

#include <cstdio>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/Password.h"
#include "core/forms/WindowParts.h"
#include "core/forms/WindowTexts.h"

namespace {

// The four strings stand in the order Italian, English, French, Chinese, so a new text must keep
// that order for Tx to pick the right one.
const LangText4 kTxtCaption = {{L"Finestra di dialogo", L"Dialog box", L"Boîte de dialogue", L"对话框"}};
const LangText4 kTxtFreq = {{L"Frequenza PWM", L"Frequency PWM", L"Fréquence MLI", L"PWM 频率"}};
const LangText4 kTxtGreater = {{L"maggiore della frequenza PWM nominale", L"greater than the rated PWM frequency",
                                L"supérieure à la fréquence MLI nominale", L"大于额定 PWM 频率"}};
const LangText4 kTxtSize = {{L"Taglia", L"Drive", L"Taille", L"规格"}};
const LangText4 kTxtPressOk = {{L"Premere \"ok\" per impostare la frequenza pwm nominale",
                                L"Press \"ok\" to set the rated pwm frequency",
                                L"Appuyer sur \"ok\" pour régler la fréquence MLI nominale",
                                L"按\"ok\"设置额定 PWM 频率"}};
const LangText4 kTxtPressPassword = {{L"Premere \"Password\" per modificare la frequenza pwm",
                                      L"Press \"Password\" to modify the pwm frequency",
                                      L"Appuyer sur \"Password\" pour modifier la fréquence MLI",
                                      L"按\"Password\"修改 PWM 频率"}};
const LangText4 kTxtPressCancel = {{L"Premere \"Annulla\" per annullare", L"Press \"Cancel\" to canc",
                                    L"Appuyer sur \"Annuler\" pour annuler", L"按\"取消\"取消"}};

}  // namespace

// Dividing by 10.0 rather than 10 keeps the decimal: 125 gives "12.5" and 80 gives "8.0". The
// largest word, 65535, gives "6553.5", so the buffer is ample.
UnicodeString PwmKhzText(uint16_t v) {
  wchar_t b[32];
  std::swprintf(b, 32, L"%.1f", v / 10.0);
  return b;
}

TPwmCheckForm::TPwmCheckForm(TComponent* AOwner, const wchar_t* name) : TForm(AOwner) {
  SetUpWindowFrame(this, name, bsDialog, poDesktopCenter, 484, 275);
  GroupBox_attenzione = AlignControl<TGroupBox>(this, this, nullptr, alTop);
  GroupBox_attenzione->Height = 170;
  RichEdit_dialog = AlignControl<TRichEdit>(this, GroupBox_attenzione, nullptr, alClient);
  RichEdit_dialog->ReadOnly = true;
  // A TColor holds blue, green, red from the high byte down, so this is red FF, green FF, blue E1,
  // a pale yellow.
  RichEdit_dialog->Color = static_cast<TColor>(0xE1FFFF);
  FlowPanel_freq_pwm = AlignControl<TFlowPanel>(this, this, nullptr, alTop);
  FlowPanel_freq_pwm->Height = 40;
  Panel_buttons = NewAlignedPanel(this, this, alClient);
  // With widths of 120 at 20, 182 and 344 the three buttons stand 42 pixels apart and the row ends
  // at 464.
  BitBtn_ok = PlacedControl<TBitBtn>(this, Panel_buttons, 20, 15, 120, 30);
  BitBtn_ok->Caption = L"Ok";
  BitBtn_ok->Default = true;
  BitBtn_ok->ModalResult = mrOk;
  BitBtn_password = PlacedControl<TBitBtn>(this, Panel_buttons, 182, 15, 120, 30);
  // Unlike the other two buttons this one gets no ModalResult, so a click leaves the dialog open
  // for the unlocked editor.
  BitBtn_password->OnClick = Bind(this, &TPwmCheckForm::BitBtn_passwordClick);
  BitBtn_canc = PlacedControl<TBitBtn>(this, Panel_buttons, 344, 15, 120, 30);
  BitBtn_canc->Cancel = true;
  BitBtn_canc->ModalResult = mrCancel;
  OnShow = Bind(this, &TPwmCheckForm::FormShow);
  OnClose = Bind(this, &TPwmCheckForm::FormClose);
}

// The editor sits on a panel this form owns, so it goes here, before the base class frees the
// controls. After FormClose the pointer is already null and the delete does nothing.
TPwmCheckForm::~TPwmCheckForm() {
  delete Editor;
  Editor = nullptr;
}

// Writes the nominal frequency into the line's word before the editor is built on it, so the
// editor opens with the proposal. Cancel does not put the former value back, hence the word counts
// only when RunPwmCheckForm returns true.
void TPwmCheckForm::FormShow(TObject*) {
  const PwmCheckLine line = LineOfShow();
  // Without a word to edit, no editor or text is made, and BitBtn_passwordClick then finds Editor
  // null.
  if (!line.Value) return;
  *line.Value = line.Nominal;
  delete Editor;
  // The limits are in the word's own tenths of a kHz: 200 stands for 20.0 kHz and 20 for 2.0 kHz.
  Editor = new MemoUpDwx<uint16_t>(FlowPanel_freq_pwm, line.Value, 0, 200.0, 20.0, 1, 60, 0, nullptr);
  Editor->ShowValue();
  Editor->Disable();
  Caption = Tx(kTxtCaption);
  GroupBox_attenzione->Caption = Tx(windowtext::kAttention);
  BitBtn_password->Caption = L"Password";
  BitBtn_canc->Caption = Tx(windowtext::kCancel);
  FlowPanel_freq_pwm->Caption = UnicodeString(Tx(kTxtFreq)) + L"[KHz]";
  const UnicodeString nominal = PwmKhzText(line.Nominal);
  RichEdit_dialog->Lines->Clear();
  RichEdit_dialog->Lines->Add(L" ");
  RichEdit_dialog->Lines->Add(UnicodeString(Tx(kTxtFreq)) + L": " + PwmKhzText(DataSetPwm) + L"kHz, " +
                              Tx(kTxtGreater) + L": " + nominal + L"kHz, [" + Tx(kTxtSize) + L": " + line.SizeName +
                              L"]\n");
  RichEdit_dialog->Lines->Add(UnicodeString(L"-") + Tx(kTxtPressOk) + L": " + nominal + L"kHz");
  RichEdit_dialog->Lines->Add(UnicodeString(L"-") + Tx(kTxtPressPassword));
  RichEdit_dialog->Lines->Add(UnicodeString(L"-") + Tx(kTxtPressCancel));
}

// Bit 0 is read again after the password dialog, because the grant shows only in that flag. A
// refused password leaves the editor locked, and once the bit is set a further click asks nothing.
void TPwmCheckForm::BitBtn_passwordClick(TObject*) {
  if (!(_VxCm.ServiceModeFlags & 1)) ShowPasswordDialog(1);
  if ((_VxCm.ServiceModeFlags & 1) && Editor) Editor->Enable();
}

void TPwmCheckForm::FormClose(TObject*, TCloseAction&) {
  delete Editor;
  Editor = nullptr;
}
