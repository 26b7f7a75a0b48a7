// The parts the drive-size pages of every line ("Taglia Drive") build
// alike: the captions they word alike, the voltage-fault alarm row (a check
// box and its on/off state, bit 0 of the size-options word), the mark of
// the stored size above the list (its name and its position " [ n° ] ",
// dashes and a one-shot warning when the table has no such size) and that
// warning itself. The list, its columns, the editors and what a chosen row
// writes stay the line's page. User-interface thread only.
#pragma once
#include <cstdint>

#include "core/Messaggi.h"
#include "pages/PagePattern.h"

extern const LangText4 kDriveSizeCaption;     // "Taglia Drive"
extern const LangText4 kDriveSizeListCaption; // "Lista Taglie Correnti"
extern const LangText4 kDriveSizeVoltage;     // "Tensione drive"
extern const LangText4 kDriveSizeFaultAlarm;  // "Allarme mancanza tensione"

// The voltage-fault alarm row at (8, 0) of the page's Panel_frm, `width`
// wide and `height` high: the check box at its left, its bold on/off panel
// beside it (its click: FlagCheckClicked on bit 0, pages/FlagBit.h).
struct VoltageFaultRow {
  TPanel* Row;
  TCheckBox* Check;
  TPanel* OnOff;
};
VoltageFaultRow NewVoltageFaultRow(TPageFrame& page, int width, int height);

// The rows below the size mark that two lines' pages declare and
// build alike: the drive-voltage line (caption and value; each page places
// them itself), the four rating editors' field panels (PWM frequency, the
// drive's I2t time, the I2t frequency limit, the over-temperature alarm)
// and the voltage-fault alarm row. The page inherits them as its controls.
struct DriveSizeRatingRows {
  TPanel* Panel_tens_rete;
  TPanel* Panel_tensione_drive;
  TFlowPanel* FlowPanel_freq_pwm;
  TFlowPanel* FlowPanel_time_i2t_drive;
  TFlowPanel* FlowPanel_lim_freq_I2t;
  TFlowPanel* FlowPanel_overtemp_alarm;
  TPanel* Panel_fault_mancanza_tensione;
  TCheckBox* CheckBox_fault_mancanza_tensione;
  TPanel* Panel_fault_mancanza_tensione_on_off;
};
// The four field panels stacked in the page's Panel_frm, then the
// voltage-fault row `width` wide; every row `height` high.
void AddDriveSizeRatingRows(TPageFrame& page, DriveSizeRatingRows& rows, int width, int height);

// The titles of the first six columns of every line's list: "N°", "Nome",
// "Sonda", "I(pk)", "I(Nom)", "T. Max"; a line adds its own after them.
constexpr int kDriveSizeListSharedTitles = 6;
extern const LangText4 kDriveSizeListTitles[kDriveSizeListSharedTitles];
// A title cell of the list: navy, bold, centred.
template <class Cell>
void SetDriveSizeTitleCell(Cell& c, const wchar_t* text) {
  c.Text = text;
  c.Colour = clNavy;
  c.Bold = true;
  c.Align = taCenter;
}
// The list's columns and their widths, one fixed row (the titles) and one
// fixed column (the row numbers), its row height and owner drawing.
void SetUpDriveSizeList(TStringGrid* grid, int columns, const int* widths, int rowHeight);

// The position of a row in the sorted list as the page shows it (" [ 3° ] ").
UnicodeString DriveSizePositionText(int position);

// The stored size above the list: its row's name and position (1-based),
// with the list's cursor on it; without one (`name` null) dashes, the
// cursor on the first row and the warning timer started.
struct DriveSizeMark {
  TPanel* Name;
  TPanel* Number;
  TStringGrid* Grid;
  TTimer* Warning;
};
void ShowDriveSizeMark(const DriveSizeMark& mark, const UnicodeString* name, int position);
// The warning timer's tick: stops it and says the size is unknown.
void WarnUnknownDriveSize(TTimer* timer);
