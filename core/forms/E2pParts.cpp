// Support box and size-grid texts of the EEPROM error windows.
#include "core/forms/E2pParts.h"

#include <cstdio>
#include <cstring>

#include "core/Brand.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "core/forms/Utxgraph.h"
#include "core/forms/WindowParts.h"
#include "core/forms/WindowTexts.h"

namespace {

const LangText4 kTxtSupport = {{L"Assistenza", L"Support", L"Assistance", L"技术支持"}};
const LangText4 kTxtWebSite = {{L"Sito internet", L"Internet Site", L"Site internet", L"网站"}};
const LangText4 kTxtName = {{L"Nome", L"Name", L"Nom", L"名称"}};
const LangText4 kTxtProbe = {{L"Sonda", L"Probe", L"Sonde", L"传感器"}};

const LangText4 kTxtChecksumCaption = {
    {L"Errore checksum e2p", L"E2p checksum error", L"Erreur checksum e2p", L"E2p 校验和错误"}};
const LangText4 kTxtParameters = {{L"Parametri", L"Parameters", L"Paramètres", L"参数"}};
const LangText4 kTxtSizesList = {
    {L"Lista Taglie Correnti", L"Currents Sizes List", L"Liste des Tailles Courants", L"电流规格列表"}};
const LangText4 kTxtLoadFile = {{L"Carica File", L"Load File", L"Charger Fichier", L"加载文件"}};
const LangText4 kTxtLoadDefault = {{L"Carica Default", L"Load Default", L"Charger Défaut", L"加载默认值"}};
const LangText4 kTxtSetSize = {{L"Taglia impostata", L"Set size", L"Taille réglée", L"设定规格"}};
const LangText4 kTxtChecksumError = {
    {L"Errore checksum e2prom. Contattare assistenza!", L"E2p checksum e2prom. Contact support!",
     L"Erreur checksum e2prom. Contacter l'assistance!", L"E2prom 校验和错误。请联系技术支持!"}};
const LangText4 kTxtConfirmOverwrite = {{L"Tutti i dati del drive saranno sovrascritti. Continuare?",
                                         L"All the data of the drive will be overwritten. Continue?",
                                         L"Toutes les données du variateur seront écrasées. Continuer?",
                                         L"驱动器的所有数据将被覆盖。是否继续?"}};

// TColor holds blue in the high byte and red in the low one, so 0xFF0000 is blue and 0x0000FF is
// red.
constexpr TColor kBlue = static_cast<TColor>(0xFF0000);
constexpr TColor kRed = static_cast<TColor>(0x0000FF);
constexpr TColor kGreen = static_cast<TColor>(0x008000);
constexpr TColor kNavy = static_cast<TColor>(0x800000);

void SetLine(TPanel* p, const UnicodeString& text, TColor colour) {
  p->Font->Style = TFontStyles{fsBold};
  p->Font->Color = colour;
  p->Caption = text;
}

// Formats with a fixed number of decimals and appends the unit: 12.5 with 2 decimals and L" A"
// gives "12.50 A". The text must fit 48 wide characters including the terminator.
UnicodeString Fixed(double v, int decimals, const wchar_t* unit) {
  wchar_t buf[48];
  std::swprintf(buf, 48, L"%.*f%ls", decimals, v, unit);
  return buf;
}

}  // namespace

// The box takes the space its siblings in the parent leave, so panels docked to the top keep their
// height. The colour and bold type of the site label do not depend on the handler; only the hand
// cursor and the click do.
void BuildE2pSupportBox(E2pSupportBox& b, TForm* owner, TWinControl* parent, TNotifyEvent click) {
  b.GroupBox_assistenza = AlignControl<TGroupBox>(owner, parent, nullptr, alClient);
  // Not the warning group's bold red.
  b.GroupBox_assistenza->Font->Style = TFontStyles{};
  b.GroupBox_assistenza->Font->Color = clBlack;
  b.RichEdit_indirizzo_ditta = PlacedControl<TRichEdit>(owner, b.GroupBox_assistenza, 10, 18, 460, 40);
  b.RichEdit_indirizzo_ditta->ReadOnly = true;
  b.Label_sito_internet_str = PlacedControl<TLabel>(owner, b.GroupBox_assistenza, 10, 64, 110, 16);
  b.Label_sito_internet_dat = PlacedControl<TLabel>(owner, b.GroupBox_assistenza, 124, 64, 300, 16);
  b.Label_sito_internet_dat->Font->Style = TFontStyles{fsBold};
  b.Label_sito_internet_dat->Font->Color = kBlue;
  if (click) {
    b.Label_sito_internet_dat->Cursor = crHandPoint;
    b.Label_sito_internet_dat->OnClick = click;
  }
}

// Kept apart from the building so that each showing can set the texts anew in the language then in
// use.
void E2pSupportTexts(E2pSupportBox& b) {
  b.GroupBox_assistenza->Caption = Tx(kTxtSupport);
  b.Label_sito_internet_str->Caption = UnicodeString(Tx(kTxtWebSite)) + L":";
  b.Label_sito_internet_dat->Caption = BrandText(BRAND_WEB_LINE);
  b.RichEdit_indirizzo_ditta->Text = BrandText(BRAND_ADDRESS_LINE);
}

UnicodeString E2pSizeCellText(int col, int row, const E2pSizeRowView* v) {
  if (row == 0) {
    // Columns 1 and 2 are null because their headings are translated; both are answered before the
    // table is read, so no null reaches the string.
    static const wchar_t* const fixed[7] = {L"N°", nullptr, nullptr, L"I(pk)", L"I(Nom)", L"T. Max", L"ID"};
    if (col == 1) return Tx(kTxtName);
    if (col == 2) return Tx(kTxtProbe);
    if (col >= 0 && col < 7) return fixed[col];
    return L"";
  }
  // A row without a record is drawn blank.
  if (!v) return L"";
  switch (col) {
    case 0: return std::to_wstring(row);
    // Name must end in a zero byte, since its length comes from strlen.
    case 1: return UnicodeString(v->Name, v->Name + std::strlen(v->Name));
    // Currents are held in hundredths and the temperature below in tenths: 1250 becomes "12.50 A"
    // and 805 becomes "80.5°". Dividing by a floating-point number keeps the decimals.
    case 2: return Fixed(v->SensorCurrent / 100.0, 2, L" A");
    case 3: return Fixed(v->PeakCurrent / 100.0, 2, L" A");
    case 4: return Fixed(v->NominalCurrent / 100.0, 2, L" A");
    case 5: return Fixed(v->MaxTemperature / 10.0, 1, L"°");
    case 6: return std::to_wstring(v->Id);
    default: return L"";
  }
}

// The error line is docked to the top and the support box fills the rest of the given height. The
// returned record holds plain pointers; the controls belong to the owner form, which frees them.
E2pAttentionBox BuildE2pAttentionBox(TForm* owner, int height, E2pSupportBox& support, TNotifyEvent click) {
  E2pAttentionBox b;
  b.GroupBox_attenzione = AlignControl<TGroupBox>(owner, owner, nullptr, alTop);
  b.GroupBox_attenzione->Height = height;
  b.Panel_str_e2p_chk_er = AlignControl<TPanel>(owner, b.GroupBox_attenzione, nullptr, alTop);
  b.Panel_str_e2p_chk_er->Height = 30;
  b.Panel_str_e2p_chk_er->ParentColor = false;
  b.Panel_str_e2p_chk_er->Color = clInfoBk;
  BuildE2pSupportBox(support, owner, b.GroupBox_attenzione, click);
  return b;
}

E2pParametersBox BuildE2pParametersBox(TForm* owner) {
  E2pParametersBox b;
  b.GroupBox_parametri = AlignControl<TGroupBox>(owner, owner, nullptr, alClient);
  b.Panel_bottoni = AlignControl<TPanel>(owner, b.GroupBox_parametri, nullptr, alLeft);
  b.Panel_bottoni->Width = 130;
  b.GroupBox_lista_taglia_correnti = AlignControl<TGroupBox>(owner, b.GroupBox_parametri, nullptr, alClient);
  return b;
}

// With the left edge at 8 and a width of 113 the button ends at 121, inside the 130-pixel column.
// The caption is left to E2pChecksumTexts or the caller.
TBitBtn* E2pColumnButton(TForm* owner, const E2pParametersBox& box, int top, TNotifyEvent click) {
  auto* b = PlacedControl<TBitBtn>(owner, box.Panel_bottoni, 8, top, 113, 30);
  b->OnClick = click;
  return b;
}

// Null entries are skipped, so a window that lacks some of these controls can still use the
// function.
void E2pChecksumTexts(const E2pChecksumControls& c) {
  if (c.Form) c.Form->Caption = Tx(kTxtChecksumCaption);
  if (c.Attention) c.Attention->Caption = Tx(windowtext::kAttention);
  if (c.Parameters) c.Parameters->Caption = Tx(kTxtParameters);
  if (c.SizesList) c.SizesList->Caption = Tx(kTxtSizesList);
  if (c.LoadFile) c.LoadFile->Caption = Tx(kTxtLoadFile);
  if (c.LoadDefault) c.LoadDefault->Caption = Tx(kTxtLoadDefault);
  if (c.Close) c.Close->Caption = Tx(windowtext::kClose);
  if (c.SetSize) c.SetSize->Caption = Tx(kTxtSetSize);
}

E2pSizeArea BuildE2pSizeArea(TForm* owner, TWinControl* parent, TDrawCellEvent drawCell) {
  E2pSizeArea a;
  a.Panel_taglia_impostata = AlignControl<TPanel>(owner, parent, nullptr, alTop);
  a.Panel_taglia_impostata->Height = 26;
  // Keeps the caption on the left, clear of the two panels docked right, which take 50 + 90 = 140
  // pixels.
  a.Panel_taglia_impostata->Alignment = taLeftJustify;
  a.Panel_num_taglia_impostata = AlignControl<TPanel>(owner, a.Panel_taglia_impostata, nullptr, alRight);
  a.Panel_num_taglia_impostata->Width = 50;
  a.Panel_nome_taglia_impostata = AlignControl<TPanel>(owner, a.Panel_taglia_impostata, nullptr, alRight);
  a.Panel_nome_taglia_impostata->Width = 90;
  a.Panel_taglia_corrente = AlignControl<TPanel>(owner, parent, nullptr, alClient);
  TStringGrid* g = new TStringGrid(owner);
  a.StringGrid_taglia_corrente = g;
  g->Parent = a.Panel_taglia_corrente;
  g->Align = alClient;
  g->ColCount = 7;
  g->FixedCols = 0;
  g->FixedRows = 1;
  // One heading row and one data row: a grid needs more rows than it has fixed ones. The real
  // count is set by whoever fills the list.
  g->RowCount = 2;
  g->DefaultRowHeight = 18;
  const int widths[7] = {25, 60, 55, 51, 45, 48, 25};
  for (int i = 0; i < 7; ++i) g->ColWidths[i] = widths[i];
  g->Options = g->Options() << goRowSelect;
  // The grid paints no cell contents itself, so the handler must draw background, selection and
  // text, as E2pDrawSizeCell does.
  g->DefaultDrawing = false;
  g->OnDrawCell = drawCell;
  return a;
}

// Position counts from 0, while grid row 0 is the heading: position 4 shows " [ 5° ] " and selects
// row 5. The grid must already have that row. A negative position means no known size; it shows
// dashes and leaves the grid's selection alone.
void E2pShowSetSize(const E2pSizeArea& a, int position, const UnicodeString& name) {
  if (position < 0) {
    a.Panel_num_taglia_impostata->Caption = L"---";
    a.Panel_nome_taglia_impostata->Caption = L"------";
    return;
  }
  a.Panel_nome_taglia_impostata->Caption = name + L" ";
  a.Panel_num_taglia_impostata->Caption = L" [ " + std::to_wstring(position + 1) + L"°" + L" ] ";
  a.StringGrid_taglia_corrente->Row = position + 1;
}

void E2pDrawSizeCell(TStringGrid* grid, int col, int row, const TRect& rect, const UnicodeString& text,
                     bool selected) {
  TCanvas* cv = grid->Canvas();
  if (!cv) return;
  cv->Brush->Style = bsSolid;
  cv->Font->Name = L"Arial";
  // The heading is painted the same whether selected or not.
  if (row == 0) {
    cv->Brush->Color = clBtnFace;
    cv->FillRect(rect);
    cv->Font->Size = 10;
    cv->Font->Style = TFontStyles{fsBold};
    cv->Font->Color = kNavy;
    // A clear brush lets the text go over the filled cell without a background box of its own.
    cv->Brush->Style = bsClear;
    DrawTextInRect(cv, rect, TEXT_ALIGN_CENTER, text);
    return;
  }
  cv->Brush->Color = selected ? clHighlight : clWhite;
  cv->FillRect(rect);
  cv->Font->Size = 8;
  cv->Font->Style = col == 1 ? TFontStyles{fsBold} : TFontStyles{};
  // On the highlight all text turns white, including the row number, which is blue otherwise.
  cv->Font->Color = selected ? clWhite : (col == 0 ? kBlue : clBlack);
  cv->Brush->Style = bsClear;
  if (col == 0) {
    DrawTextInRect(cv, rect, TEXT_ALIGN_CENTER, text);
    return;
  }
  TRect r = rect;
  // Leaves two pixels between right-aligned text and the cell edge; rect is const, hence the copy.
  r.Right -= 2;
  DrawTextInRect(cv, r, TEXT_ALIGN_RIGHT, text);
}

// One timer step of the error line. A link that is not running outranks the alarm, whose word then
// says nothing current. The dashes and the ok text are written only when they change, which spares
// a repaint on each tick. The last blink belongs to the caller and must persist between steps.
void E2pChecksumLineStep(TPanel* line, bool running, bool alarm, uint32_t& lastBlink, uint32_t now) {
  if (!running) {
    if (line->Caption() != L"-----") SetLine(line, L"-----", clBlack);
    return;
  }
  if (!alarm) {
    if (line->Caption() != L"E2prom ok") SetLine(line, L"E2prom ok", kGreen);
    return;
  }
  // With lastBlink 3900 and now 5000 the difference of 1100 toggles the line and stores 5000; the
  // next change comes at 6001 at the earliest. Being unsigned, the difference also holds across a
  // wrap of the tick count.
  if (now - lastBlink <= 1000) return;
  lastBlink = now;
  // When an alarm replaces "E2prom ok" or the dashes, the first step blanks the line and the error
  // text follows one step later.
  if (line->Caption().empty())
    SetLine(line, Tx(kTxtChecksumError), kRed);
  else
    line->Caption = L"";
}

bool E2pConfirmOverwrite() {
  // Only Yes confirms; any other result counts as a refusal. The function just asks, and the
  // writing is up to the caller.
  return CoreMessageBox(Tx(kTxtConfirmOverwrite), Tx(windowtext::kAttention), kMbYesNo | kMbIconQuestion) == kIdYes;
}
