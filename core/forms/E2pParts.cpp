// Support box and size-grid texts of the EEPROM error windows.
#include "core/forms/E2pParts.h"

#include <cstdio>
#include <cstring>

#include "core/Brand.h"
#include "core/Messaggi.h"

namespace {

const LangText4 kTxtSupport = {{L"Assistenza", L"Support", L"Assistance", L"技术支持"}};
const LangText4 kTxtWebSite = {{L"Sito internet", L"Internet Site", L"Site internet", L"网站"}};
const LangText4 kTxtName = {{L"Nome", L"Name", L"Nom", L"名称"}};
const LangText4 kTxtProbe = {{L"Sonda", L"Probe", L"Sonde", L"传感器"}};

constexpr TColor kBlue = static_cast<TColor>(0xFF0000);

UnicodeString Fixed(double v, int decimals, const wchar_t* unit) {
  wchar_t buf[48];
  std::swprintf(buf, 48, L"%.*f%ls", decimals, v, unit);
  return buf;
}

}  // namespace

void BuildE2pSupportBox(E2pSupportBox& b, TForm* owner, TWinControl* parent, TNotifyEvent click) {
  b.GroupBox_assistenza = new TGroupBox(owner);
  b.GroupBox_assistenza->Parent = parent;
  b.GroupBox_assistenza->Align = alClient;
  // Not the warning group's bold red.
  b.GroupBox_assistenza->Font->Style = TFontStyles{};
  b.GroupBox_assistenza->Font->Color = clBlack;
  b.RichEdit_indirizzo_ditta = new TRichEdit(owner);
  b.RichEdit_indirizzo_ditta->Parent = b.GroupBox_assistenza;
  b.RichEdit_indirizzo_ditta->SetBounds(10, 18, 460, 40);
  b.RichEdit_indirizzo_ditta->ReadOnly = true;
  b.Label_sito_internet_str = new TLabel(owner);
  b.Label_sito_internet_str->Parent = b.GroupBox_assistenza;
  b.Label_sito_internet_str->SetBounds(10, 64, 110, 16);
  b.Label_sito_internet_dat = new TLabel(owner);
  b.Label_sito_internet_dat->Parent = b.GroupBox_assistenza;
  b.Label_sito_internet_dat->SetBounds(124, 64, 300, 16);
  b.Label_sito_internet_dat->Font->Style = TFontStyles{fsBold};
  b.Label_sito_internet_dat->Font->Color = kBlue;
  if (click) {
    b.Label_sito_internet_dat->Cursor = crHandPoint;
    b.Label_sito_internet_dat->OnClick = click;
  }
}

void E2pSupportTexts(E2pSupportBox& b) {
  b.GroupBox_assistenza->Caption = Tx(kTxtSupport);
  b.Label_sito_internet_str->Caption = UnicodeString(Tx(kTxtWebSite)) + L":";
  b.Label_sito_internet_dat->Caption = BrandText(BRAND_WEB_LINE);
  b.RichEdit_indirizzo_ditta->Text = BrandText(BRAND_ADDRESS_LINE);
}

UnicodeString E2pSizeCellText(int col, int row, const E2pSizeRowView* v) {
  if (row == 0) {
    static const wchar_t* const fixed[7] = {L"N°", nullptr, nullptr, L"I(pk)", L"I(Nom)", L"T. Max", L"ID"};
    if (col == 1) return Tx(kTxtName);
    if (col == 2) return Tx(kTxtProbe);
    if (col >= 0 && col < 7) return fixed[col];
    return L"";
  }
  if (!v) return L"";
  switch (col) {
    case 0: return std::to_wstring(row);
    case 1: return UnicodeString(v->Name, v->Name + std::strlen(v->Name));
    case 2: return Fixed(v->SensorCurrent / 100.0, 2, L" A");
    case 3: return Fixed(v->PeakCurrent / 100.0, 2, L" A");
    case 4: return Fixed(v->NominalCurrent / 100.0, 2, L" A");
    case 5: return Fixed(v->MaxTemperature / 10.0, 1, L"°");
    case 6: return std::to_wstring(v->Id);
    default: return L"";
  }
}
