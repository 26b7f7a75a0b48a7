// Printing of a cam: page 1 the cam chart (header, footer, the "Azionamento"
// title box and the framed chart), the following pages the cam table from
// the shared print list. The print engine lays the table out; this unit
// draws the chart page, and holds the set-up dialog, the preview and the
// editor's print and preview commands.
#pragma once
#include <cstdint>

#include "cam/CMxGraph.h"
#include "core/Globvar.h"
#include "core/forms/Fz_print.h"
#include "core/forms/PrintSetupForm.h"
#include "core/forms/print_preview.h"

// The chart the cam print draws (the editor's chart while it prints).
extern CMxGraph* CamPrintGraph;

// The cam print job.
_Prw_Dat& CamPrintJob();

// Height of the title box drawn at (x, y), page wide.
float CamPrintTitleBox(TCanvas* canvas, _Prw_Dat& job, float x, float y, uint32_t dpi, bool draw);
// Page 1: header, footer, title box and the chart in a framed box of 70 %
// of the page height, drawn from a copy of the screen scale (the whole
// cam when CamPrintWholeGraph is set, else the window shown).
void CamPrintGraphPage(_Prw_Dat& job, CMxGraph* graph, TCanvas* canvas, uint32_t dpi, float x, float y, float footerY,
                       bool draw);
// The engine's render, count and print with the chart page first.
uint32_t CamPrintRenderPages(_Prw_Dat& job, uint32_t page, uint8_t mode);
uint32_t CamPrintCountPages(_Prw_Dat& job);
// False after "Stampa non avviata!" when the printer did not start (a
// cancelled PDF file choice says nothing).
bool CamPrintDocument(_Prw_Dat& job, CMxGraph* graph);

// Fills the print list with the cam table and the job for a print or a
// preview, then shows the preview (mode 1) or the page-range dialog and
// prints (mode 0).
void PrintCamTable(uint8_t mode, CMxGraph* graph, const uint16_t* points, uint16_t count);

// The editor's print (preview false) and preview commands: refuse without
// a printer or without samples in the chart, else the set-up dialog and,
// on OK, PrintCamTable. Returns whether the print or preview ran.
bool CamPrintCommand(CMxGraph* graph, const uint16_t* points, uint16_t count, bool preview);

class TVC2Form_Camx_Set_Print : public TPrintSetupForm {
 public:
  explicit TVC2Form_Camx_Set_Print(TComponent* AOwner);
  ~TVC2Form_Camx_Set_Print() override;

  void FormShow(TObject* Sender);
  void BitBtn_printClick(TObject* Sender);
  void BitBtn_previewClick(TObject* Sender);
};

extern TVC2Form_Camx_Set_Print* VC2Form_Camx_Set_Print;

// The cam preview: the list preview of the print engine with the chart
// page first.
class TForm_Camx_print_preview : public TForm_print_preview {
 public:
  explicit TForm_Camx_print_preview(TComponent* AOwner);
  ~TForm_Camx_print_preview() override;
  // The page-range dialog, then the cam document.
  void BitBtn_printClick(TObject* Sender);
};

extern TForm_Camx_print_preview* Form_Camx_print_preview;
