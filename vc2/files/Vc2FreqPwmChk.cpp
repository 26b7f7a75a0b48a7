#include "vc2/files/Vc2FreqPwmChk.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/Password.h"
#include "vc2/files/Vc2SendData.h"
#include "vc2/main/VC2FrmMain.h"

TVC2Form_freq_pwm_chk* VC2Form_freq_pwm_chk = nullptr;

namespace {

const LangText4 kTxtCaption = {{L"Finestra di dialogo", L"Dialog box", L"Boîte de dialogue", L"对话框"}};
const LangText4 kTxtAttention = {{L"Attenzione", L"Attention", L"Attention", L"注意"}};
const LangText4 kTxtCancel = {{L"Annulla", L"Cancel", L"Annuler", L"取消"}};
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

UnicodeString Khz(uint16_t v) {
  wchar_t b[32];
  std::swprintf(b, 32, L"%.1f", v / 10.0);
  return b;
}

UnicodeString SizeName(uint8_t code) {
  const DriveSizeTableDescriptor& t = Vc2DriveSizeTableOfModel(Vc2DriveModel() & 3);
  if (!t.Table || code >= t.Rows) return L"-----";
  char name[13] = {};
  std::memcpy(name, t.Table[code].Name, 12);
  UnicodeString s;
  for (const char* p = name; *p; ++p) s += static_cast<wchar_t>(static_cast<unsigned char>(*p));
  return s;
}

}  // namespace

TVC2Form_freq_pwm_chk::TVC2Form_freq_pwm_chk(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC2Form_freq_pwm_chk";
  BorderStyle = bsDialog;
  Position = poDesktopCenter;
  ClientWidth = 484;
  ClientHeight = 275;
  GroupBox_attenzione = new TGroupBox(this);
  GroupBox_attenzione->Parent = this;
  GroupBox_attenzione->Align = alTop;
  GroupBox_attenzione->Height = 170;
  RichEdit_dialog = new TRichEdit(this);
  RichEdit_dialog->Parent = GroupBox_attenzione;
  RichEdit_dialog->Align = alClient;
  RichEdit_dialog->ReadOnly = true;
  RichEdit_dialog->Color = static_cast<TColor>(0xE1FFFF);
  FlowPanel_freq_pwm = new TFlowPanel(this);
  FlowPanel_freq_pwm->Parent = this;
  FlowPanel_freq_pwm->Align = alTop;
  FlowPanel_freq_pwm->Height = 40;
  Panel_buttons = new TPanel(this);
  Panel_buttons->Parent = this;
  Panel_buttons->Align = alClient;
  BitBtn_ok = new TBitBtn(this);
  BitBtn_ok->Parent = Panel_buttons;
  BitBtn_ok->SetBounds(20, 15, 120, 30);
  BitBtn_ok->Caption = L"Ok";
  BitBtn_ok->Default = true;
  BitBtn_ok->ModalResult = 1;
  BitBtn_password = new TBitBtn(this);
  BitBtn_password->Parent = Panel_buttons;
  BitBtn_password->SetBounds(182, 15, 120, 30);
  BitBtn_password->OnClick = Bind(this, &TVC2Form_freq_pwm_chk::BitBtn_passwordClick);
  BitBtn_canc = new TBitBtn(this);
  BitBtn_canc->Parent = Panel_buttons;
  BitBtn_canc->SetBounds(344, 15, 120, 30);
  BitBtn_canc->Cancel = true;
  BitBtn_canc->ModalResult = mrCancel;
  OnShow = Bind(this, &TVC2Form_freq_pwm_chk::FormShow);
  OnClose = Bind(this, &TVC2Form_freq_pwm_chk::FormClose);
}

TVC2Form_freq_pwm_chk::~TVC2Form_freq_pwm_chk() {
  delete Editor;
  Editor = nullptr;
}

void TVC2Form_freq_pwm_chk::FormShow(TObject*) {
  uint8_t code;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    code = _VC2.DriveImage[0][1];
  }
  uint16_t& scratch = Vc2PwmScratch();
  scratch = Vc2SizeRowWord(code, 12);
  delete Editor;
  Editor = new MemoUpDwx<uint16_t>(FlowPanel_freq_pwm, &scratch, 0, 200.0, 20.0, 1, 60, 0, nullptr);
  Editor->ShowValue();
  Editor->Disable();
  Caption = Tx(kTxtCaption);
  GroupBox_attenzione->Caption = Tx(kTxtAttention);
  BitBtn_password->Caption = L"Password";
  BitBtn_canc->Caption = Tx(kTxtCancel);
  FlowPanel_freq_pwm->Caption = UnicodeString(Tx(kTxtFreq)) + L"[KHz]";
  const UnicodeString nominal = Khz(scratch);
  RichEdit_dialog->Lines->Clear();
  RichEdit_dialog->Lines->Add(L" ");
  RichEdit_dialog->Lines->Add(UnicodeString(Tx(kTxtFreq)) + L": " + Khz(DataSetPwm) + L"kHz, " + Tx(kTxtGreater) +
                              L": " + nominal + L"kHz, [" + Tx(kTxtSize) + L": " + SizeName(code) + L"]\n");
  RichEdit_dialog->Lines->Add(UnicodeString(L"-") + Tx(kTxtPressOk) + L": " + nominal + L"kHz");
  RichEdit_dialog->Lines->Add(UnicodeString(L"-") + Tx(kTxtPressPassword));
  RichEdit_dialog->Lines->Add(UnicodeString(L"-") + Tx(kTxtPressCancel));
}

void TVC2Form_freq_pwm_chk::BitBtn_passwordClick(TObject*) {
  if (!(_VxCm.ServiceModeFlags & 1)) ShowPasswordDialog(1);
  if ((_VxCm.ServiceModeFlags & 1) && Editor) Editor->Enable();
}

void TVC2Form_freq_pwm_chk::FormClose(TObject*, TCloseAction&) {
  delete Editor;
  Editor = nullptr;
}

bool Vc2CheckPwmFrequency(uint16_t dataSetPwm) {
  auto* f = new TVC2Form_freq_pwm_chk(Application);
  VC2Form_freq_pwm_chk = f;
  f->DataSetPwm = dataSetPwm;
  const int r = f->ShowModal();
  delete f;
  VC2Form_freq_pwm_chk = nullptr;
  return r == 1;
}
