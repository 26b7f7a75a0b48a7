// What the EEPROM error windows of every line share: the support box (the
// maker's contact lines, "Internet Site:" and the link label) and the texts
// of the drive-size grid, from a line-free view of one size row. Each line
// keeps its own windows, size tables and sends.
//
// User-interface thread only.
#pragma once
#include <cstdint>

#include "platform/ui/Vcl.h"

struct E2pSupportBox {
  TGroupBox* GroupBox_assistenza = nullptr;
  TRichEdit* RichEdit_indirizzo_ditta = nullptr;
  TLabel* Label_sito_internet_str = nullptr;
  TLabel* Label_sito_internet_dat = nullptr;
};

// Builds the box filling `parent`; `click` is the link label's (null: a
// label without action).
void BuildE2pSupportBox(E2pSupportBox& box, TForm* owner, TWinControl* parent, TNotifyEvent click);
// Its texts in the language in use.
void E2pSupportTexts(E2pSupportBox& box);

// One size row as the grid shows it: currents in hundredths of an ampere,
// the temperature of the drive's voltage class in tenths of a degree.
struct E2pSizeRowView {
  char Name[13] = {};
  int32_t SensorCurrent = 0;
  int32_t PeakCurrent = 0;
  int32_t NominalCurrent = 0;
  uint16_t MaxTemperature = 0;
  unsigned Id = 0;  // the row's number in the line's constant table
};
// Text of grid cell (col, row): row 0 the headings, row r > 0 the sorted
// row r - 1 (`view`; null: empty). Columns: number, name, sensor current,
// peak current, nominal current, maximum temperature, id.
UnicodeString E2pSizeCellText(int col, int row, const E2pSizeRowView* view);

// ---- the checksum window (alarm bit 0) of every line

// The checksum window's top: the attention group (top-aligned, `height`)
// holding the error line (30 high, tooltip colour) above the support box
// (its link label opens `click`).
struct E2pAttentionBox {
  TGroupBox* GroupBox_attenzione = nullptr;
  TPanel* Panel_str_e2p_chk_er = nullptr;
};
E2pAttentionBox BuildE2pAttentionBox(TForm* owner, int height, E2pSupportBox& support, TNotifyEvent click);

// The checksum window's parameters group filling the rest: the button
// column on the left (E2pColumnButton adds its buttons) and the size-list
// group beside it.
struct E2pParametersBox {
  TGroupBox* GroupBox_parametri = nullptr;
  TPanel* Panel_bottoni = nullptr;
  TGroupBox* GroupBox_lista_taglia_correnti = nullptr;
};
E2pParametersBox BuildE2pParametersBox(TForm* owner);
// A button of the column, 113 x 30 at `top`.
TBitBtn* E2pColumnButton(TForm* owner, const E2pParametersBox& box, int top, TNotifyEvent click);

// Texts the checksum windows of the lines share; a null control is left.
struct E2pChecksumControls {
  TForm* Form = nullptr;  // caption "Errore checksum e2p"
  TGroupBox* Attention = nullptr;
  TGroupBox* Parameters = nullptr;
  TGroupBox* SizesList = nullptr;
  TBitBtn* LoadFile = nullptr;
  TBitBtn* LoadDefault = nullptr;
  TBitBtn* Close = nullptr;
  TPanel* SetSize = nullptr;
};
void E2pChecksumTexts(const E2pChecksumControls& c);

// The size area: "Set size" with the number and name panels on the right,
// and below it the disabled-or-not panel holding the 7-column size grid
// (row height 18, whole-row selection, drawn by `drawCell`).
struct E2pSizeArea {
  TPanel* Panel_taglia_impostata = nullptr;
  TPanel* Panel_num_taglia_impostata = nullptr;
  TPanel* Panel_nome_taglia_impostata = nullptr;
  TPanel* Panel_taglia_corrente = nullptr;
  TStringGrid* StringGrid_taglia_corrente = nullptr;
};
E2pSizeArea BuildE2pSizeArea(TForm* owner, TWinControl* parent, TDrawCellEvent drawCell);
// Shows the size in use: position p of the sorted table (number p + 1 as
// " [ n° ] ", the name followed by a blank, grid row p + 1 selected), or
// "---" and "------" when p < 0 (the grid keeps its row).
void E2pShowSetSize(const E2pSizeArea& area, int position, const UnicodeString& name);
// Draws one grid cell: the heading row Arial 10 bold navy centred; data
// rows Arial 8, white on the selected row, column 0 blue and centred,
// column 1 bold, the others right-aligned.
void E2pDrawSizeCell(TStringGrid* grid, int col, int row, const TRect& rect, const UnicodeString& text,
                     bool selected);

// The whole checksum window of a line (512 x 512 dialog, desktop centre):
// attention box, parameters box with the three column buttons (the close
// button the cancel one), size area, 30 ms timer; its handlers are named
// alike in every line's window (Form, which also has the members of
// E2pChecksumFormParts; the boxes are returned).
struct E2pChecksumFormParts {
  E2pSupportBox Support;
  TBitBtn* BitBtn_load_dati_drive = nullptr;
  TBitBtn* BitBtn_carica_default = nullptr;
  TBitBtn* BitBtn_close = nullptr;
  TTimer* Timer_com = nullptr;
  TOpenDialog* OpenDialog_open_drive = nullptr;
};
struct E2pChecksumWindow {
  E2pAttentionBox Attention;
  E2pParametersBox Parameters;
  E2pSizeArea Sizes;
};
template <class Form>
E2pChecksumWindow BuildE2pChecksumWindow(Form* f) {
  f->BorderStyle = bsDialog;
  f->Position = poDesktopCenter;
  f->ClientWidth = 512;
  f->ClientHeight = 512;
  E2pChecksumWindow w;
  w.Attention = BuildE2pAttentionBox(f, 170, f->Support, Bind(f, &Form::Label_sito_internet_datClick));
  w.Parameters = BuildE2pParametersBox(f);
  f->BitBtn_load_dati_drive = E2pColumnButton(f, w.Parameters, 20, Bind(f, &Form::BitBtn_load_dati_driveClick));
  f->BitBtn_carica_default = E2pColumnButton(f, w.Parameters, 60, Bind(f, &Form::BitBtn_carica_defaultClick));
  f->BitBtn_close = E2pColumnButton(f, w.Parameters, 100, Bind(f, &Form::BitBtn_closeClick));
  f->BitBtn_close->Cancel = true;
  w.Sizes = BuildE2pSizeArea(f, w.Parameters.GroupBox_lista_taglia_correnti,
                             Bind(f, &Form::StringGrid_taglia_correnteDrawCell));
  f->Timer_com = new TTimer(f, 30, true, Bind(f, &Form::Timer_comTimer));
  f->OpenDialog_open_drive = new TOpenDialog(f);
  f->OpenDialog_open_drive->Filter = L"Inverter files (*.ivt)|*.ivt";
  f->OnShow = Bind(f, &Form::FormShow);
  f->OnClose = Bind(f, &Form::FormClose);
  return w;
}

// The error line's 30 ms step. With the line's link running and answering:
// alarm bit 0 set toggles the line between empty and the checksum message
// (bold red) at most once per `period` ms (more than 1000 in the windows);
// clear shows "E2prom ok" in bold green. Without: "-----" in bold black.
// Each text is written only when it changes.
void E2pChecksumLineStep(TPanel* line, bool running, bool alarm, uint32_t& lastBlink, uint32_t now);

// "All the data of the drive will be overwritten. Continue?": true for Yes.
// Asked before a whole image replaces the drive's.
bool E2pConfirmOverwrite();
