/*
 * Builds the modal window that reports a drive and program version mismatch, and composes its
 * message. Vc1ShowComOffDialog creates the form and blocks in ShowModal; the constructor lays out
 * the controls and FormCreate builds the status bar, while the texts wait for FormShow. The bar's
 * painters are plain functions, so they reach the form through the global VC1Form_com_off, which
 * must be set before the bar exists. The button and the close handler both end in Disconnect,
 * whose latch lets the callback run once.
 */
#include "vc1/main/Vc1FormComOff.h"

#include <string>

#include "core/Brand.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/E2pForms.h"
#include "core/forms/MainFrameParts.h"
#include "core/forms/Stbar.h"
#include "core/forms/SupportSite.h"
#include "core/forms/Utxgraph.h"
#include "core/forms/WindowParts.h"
#include "platform/ui/Vcl.h"

#include "core/texts/ToolWindowTexts.h"

TVC1Form_com_off* VC1Form_com_off = nullptr;

namespace {

const LangText4 kTxtCaption = tooltext::kIncompatibleFirmwareDevice;
const LangText4 kTxtDisconnect = {{L"Disconnetti", L"Disconnect", L"Déconnecter", L"断开连接"}};
const LangText4 kTxtIncompatible = {{L" e drive  incompatibili!\n", L" e drive, incompatible!\n",
                                     L" et variateur incompatibles !\n", L" 与驱动器不兼容!\n"}};
const LangText4 kTxtUpdateFirmware = {
    {L"Eseguire aggiornamento firmware a versione: ", L"Perform firmware update to version: ",
     L"Effectuer la mise à jour du firmware vers la version : ", L"请将固件更新到版本: "}};
const LangText4 kTxtUpdateProgram = {
    {L"Eseguire aggiornamento ", L"Perform ", L"Effectuer la mise à jour de ", L"请更新 "}};
const LangText4 kTxtToVersion = {{L" alla versione: ", L" update to version: ", L" vers la version : ", L" 到版本: "}};
const LangText4 kTxtCheckSite = {{L"Controllare aggiornamenti sul sito internet.", L"Check updating on internet site.",
                                  L"Vérifier les mises à jour sur le site internet.", L"请在网站上检查更新。"}};
const LangText4 kTxtSoftwareVersion = {{L"Ver. software", L"Ver. software", L"Ver. logiciel", L"软件版本"}};
const LangText4 kTxtDriveVersion = {
    {L"Ver. firmware drive", L"Ver. firmware drive", L"Ver. firmware variateur", L"驱动器固件版本"}};

// TColor holds its bytes as blue, green, red from high to low, so 0xFF0000 is pure blue and not
// red.
constexpr TColor kBlue = static_cast<TColor>(0xFF0000);
constexpr TColor kNavy = static_cast<TColor>(0x800000);
constexpr TColor kGrey = static_cast<TColor>(0x808080);

// An index outside 0..3 falls back to entry 0, Italian, so a bad language value cannot read past
// the array: 7 gives Text[0].
const wchar_t* T(const LangText4& t, unsigned lang) { return t.Text[lang < 4 ? lang : 0]; }

// The link runs and the drive answers.
bool Linked() {
  return _VC1.Link.LinkState.load() == kLinkRunning && (_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED) != 0;
}

// Label in bold black, then the version ("3.xx", blue bold) while linked,
// "-----" in grey otherwise.
void PaintVersionCell(TImage* image, StbarCell** cells, uint16_t index, const LangText4& label, unsigned version) {
  // Image, array and cell pointer are all tested before the cell is read. The drawing then goes to
  // the bar's own canvas when the image belongs to a bar that has one, and to the image's canvas
  // otherwise.
  if (!image || !cells || !cells[index]) return;
  const Stbarx* bar = Stbarx::OnPanel(dynamic_cast<TPanel*>(image->GetParent()));
  TCanvas* cv = bar && bar->image == image && bar->canvas ? bar->canvas : image->GetCanvas();
  const StbarCell& s = *cells[index];
  // The rectangle stays inside the cell's edge: a cell at x 0 with width 220 is filled from 1 to
  // 219. The fill wipes the previous text, which matters when the content switches between a
  // version and the dashes.
  TRect r(s.x + 1, s.y + 1, s.x + s.width - 1, s.y + s.height - 2);
  cv->Brush->Color = clBtnFace;
  cv->Brush->Style = bsSolid;
  cv->Pen->Color = clBtnFace;
  cv->FillRect(r);
  r.Left += 2;
  const UnicodeString head = UnicodeString(Tx(label)) + L": ";
  cv->Font->Style = TFontStyles{fsBold};
  cv->Font->Color = clBlack;
  DrawTextInRect(cv, r, TEXT_ALIGN_LEFT, head);
  // Moves the left edge past the label just drawn, so the width has to be measured while the bold
  // font is still set.
  r.Left += cv->TextWidth(head) + 2;
  if (Linked()) {
    cv->Font->Color = kBlue;
    DrawTextInRect(cv, r, TEXT_ALIGN_LEFT, std::to_wstring(version) + L".xx");
  } else {
    cv->Font->Style = TFontStyles{};
    cv->Font->Color = kGrey;
    DrawTextInRect(cv, r, TEXT_ALIGN_LEFT, L"-----");
  }
}

void DrawComOffProgramVersionCell(TImage* image, StbarCell** cells, uint16_t index) {
  PaintVersionCell(image, cells, index, kTxtSoftwareVersion, Vc1SupportedFirmwareVersion);
}

void DrawComOffDriveVersionCell(TImage* image, StbarCell** cells, uint16_t index) {
  // Without a dialog the version passed on is 0, so the painter never follows a null pointer.
  const unsigned drive = VC1Form_com_off ? VC1Form_com_off->DriveVersion() : 0;
  PaintVersionCell(image, cells, index, kTxtDriveVersion, drive);
}

// Positions and sizes start at zero and FormCreate fills in the widths. The cells are shared by
// the whole file rather than owned by a form, which fits one dialog at a time.
StbarCell g_cell0{0, 0, 0, 0, &DrawComOffProgramVersionCell};
StbarCell g_cell1{0, 0, 0, 0, &DrawComOffDriveVersionCell};
StbarCell* g_cells[] = {&g_cell0, &g_cell1, nullptr};

}  // namespace

UnicodeString Vc1ComOffMessage(uint8_t driveVersion, const UnicodeString& title, unsigned lang) {
  UnicodeString text = L"\n";
  text += T(frameparts::kTxtVersion, lang);
  text += L" ";
  text += title;
  text += T(kTxtIncompatible, lang);
  // A drive at 2 gives 3 > 2, so the text asks for firmware 3. A drive at 4 fails the test, so the
  // text asks for a program update to version 4. An equal version takes the second branch too.
  if (Vc1SupportedFirmwareVersion > driveVersion) {
    text += T(kTxtUpdateFirmware, lang);
    text += std::to_wstring(Vc1SupportedFirmwareVersion);
  } else {
    text += T(kTxtUpdateProgram, lang);
    text += title;
    text += T(kTxtToVersion, lang);
    text += std::to_wstring(driveVersion);
  }
  text += L"\n";
  text += T(kTxtCheckSite, lang);
  return text;
}

TVC1Form_com_off::TVC1Form_com_off(TComponent* AOwner, uint8_t driveVersion, const UnicodeString& title,
                                   Vc1DisconnectFn disconnect)
    : TForm(AOwner), driveVersion_(driveVersion), title_(title), disconnect_(disconnect) {
  SetUpWindowFrame(this, L"VC1Form_com_off", bsDialog, poDesktopCenter, 440, 313);

  PanelCom_off_Stb = NewAlignedPanel(this, this, alBottom, 22, bvNone);

  Panel_exit = NewAlignedPanel(this, this, alBottom, 55);
  BitBtn_disconnect = PlacedControl<TBitBtn>(this, Panel_exit, 0, 0, 131, 35);
  BitBtn_disconnect->Font->Style = TFontStyles{fsBold};
  BitBtn_disconnect->ShowHint = true;
  BitBtn_disconnect->OnClick = Bind(this, &TVC1Form_com_off::BitBtn_disconnectClick);

  Panel_sito = NewAlignedPanel(this, this, alBottom, 70);
  Label_sito_internet_str = PlacedControl<TLabel>(this, Panel_sito, 8, 8, 100, 16);
  Label_sito_internet_str->Caption = L" Internet Site:";
  Label_sito_internet_dat = PlacedControl<TLabel>(this, Panel_sito, 112, 8, 300, 16);
  Label_sito_internet_dat->Cursor = crHandPoint;
  Label_sito_internet_dat->Font->Style = TFontStyles{fsBold};
  Label_sito_internet_dat->Font->Color = kBlue;
  Label_sito_internet_dat->OnClick = Bind(this, &TVC1Form_com_off::Label_sito_internet_datClick);
  RichEdit_indirizzo_ditta = PlacedControl<TRichEdit>(this, Panel_sito, 8, 28, 424, 36);
  RichEdit_indirizzo_ditta->ReadOnly = true;
  RichEdit_indirizzo_ditta->Enabled = false;

  GroupBox_attenzione = NewE2pAttentionGroup(this);
  RichEdit_dialog = AlignControl<TRichEdit>(this, GroupBox_attenzione, nullptr, alClient);
  RichEdit_dialog->ReadOnly = true;

  OnShow = Bind(this, &TVC1Form_com_off::FormShow);
  OnClose = Bind(this, &TVC1Form_com_off::FormClose);
  // The bar's painters read the open dialog.
  if (!VC1Form_com_off) VC1Form_com_off = this;
  // Called directly, not bound as an event, and last, because it needs the status panel to exist
  // and the global to be set.
  FormCreate(this);
}

TVC1Form_com_off::~TVC1Form_com_off() {
  DeleteStbarx(Stbar);
  // Cleared only when it points at this form, so destroying another instance would leave the open
  // dialog's pointer alone.
  if (VC1Form_com_off == this) VC1Form_com_off = nullptr;
}

void TVC1Form_com_off::FormCreate(TObject*) {
  const int half = PanelCom_off_Stb->GetWidth() / 2;
  // Splits the panel in two halves, the second 2 pixels narrower: a width of 440 gives 220 and
  // 218. The tests keep a tiny panel from turning a negative value into a huge unsigned width.
  g_cell0.width = static_cast<uint16_t>(half > 0 ? half : 0);
  g_cell1.width = static_cast<uint16_t>(half > 2 ? half - 2 : 0);
  if (!Stbar) Stbar = new Stbarx(PanelCom_off_Stb, g_cells, false);
}

void TVC1Form_com_off::SetTexts() {
  const unsigned lang = UiLang();
  Caption = Tx(kTxtCaption);
  BitBtn_disconnect->Caption = Tx(kTxtDisconnect);
  BitBtn_disconnect->Hint = Tx(kTxtDisconnect);
  GroupBox_attenzione->Caption = LangText(TXT_ATTENZIONE);
  // The box is emptied and the bold navy format chosen before the message goes in, so calling this
  // again replaces the text instead of adding to it.
  RichEdit_dialog->Clear();
  RichEdit_dialog->SelAttributes->Style = TFontStyles{fsBold};
  RichEdit_dialog->SelAttributes->Color = kNavy;
  RichEdit_dialog->Text = Vc1ComOffMessage(driveVersion_, title_, lang);
}

void TVC1Form_com_off::FormShow(TObject*) {
  SetTexts();
  Label_sito_internet_dat->Caption = BrandText(BRAND_WEB_LINE);
  RichEdit_indirizzo_ditta->Text = BrandText(BRAND_ADDRESS_LINE);
  // The constructor places the button at 0, 0 and it is centred here from the actual sizes: a
  // panel 55 high and a button 35 high give a top of 10.
  BitBtn_disconnect->Top = (Panel_exit->GetHeight() - BitBtn_disconnect->GetHeight()) / 2;
  BitBtn_disconnect->Left = (Panel_exit->GetWidth() - BitBtn_disconnect->GetWidth()) / 2;
  if (Stbar) Stbar->Redraw();
}

void TVC1Form_com_off::Disconnect() {
  if (disconnected_) return;
  // Set before the callback runs, so a nested call returns at once.
  disconnected_ = true;
  if (disconnect_) disconnect_();
}

void TVC1Form_com_off::BitBtn_disconnectClick(TObject*) {
  // The callback runs even if the link has dropped meanwhile. Close then enters FormClose, where
  // the latch makes a second Disconnect do nothing.
  Disconnect();
  Close();
}

void TVC1Form_com_off::FormClose(TObject*, TCloseAction&) {
  // The main frame also closes this dialog when the drive stops answering. The linked bit is
  // normally clear by then, so the callback is skipped and the port stays open for the search.
  if ((_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED) != 0) Disconnect();
  DeleteStbarx(Stbar);
}

void TVC1Form_com_off::Label_sito_internet_datClick(TObject*) {
  // The brand's own address, whatever the label shows.
  OpenSupportSite();
}

int Vc1ShowComOffDialog(uint8_t driveVersion, const UnicodeString& title, Vc1DisconnectFn disconnect) {
  // Call this only while no dialog is open, since the global is overwritten. It stays set during
  // ShowModal, and the main frame's timer code tests it to know that the dialog is up.
  VC1Form_com_off = new TVC1Form_com_off(Application, driveVersion, title, disconnect);
  const int result = VC1Form_com_off->ShowModal();
  delete VC1Form_com_off;
  VC1Form_com_off = nullptr;
  return result;
}

void Vc1RedrawComOffStbar() {
  // The main frame calls this on its own redraws whether or not a dialog exists, hence both tests.
  if (VC1Form_com_off && VC1Form_com_off->Stbar) VC1Form_com_off->Stbar->Redraw();
}
