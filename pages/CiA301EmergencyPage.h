// The CiA 301 emergency store page of the lines that show one: the error
// register, the number of stored errors (1003h.0) and the eight entries of
// the pre-defined error field (1003h.1..8) in a grid, each named with the
// drive alarm its emergency code stands for on the line; the clear button
// writes 0 to 1003h.0, which clears the history. The grid is grey with
// "-----" while the link does not answer and in view 1, and is drawn again
// when that changes. The rows above the grid, their order and their labels
// stay the line's page. User-interface thread.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "pages/CiA301Cells.h"
#include "pages/PagePattern.h"

// Where the line keeps the page's values, its list and its alarm names.
struct CiA301EmergencyLine {
  const CiA301Line* cia;
  PageWatchList* list;
  uint32_t history;  // image offset of the eight entries
  uint32_t count;    // image offset of 1003h.0
  uint32_t rights;   // image offset whose rights enable the clear button
  bool rightsInView1;  // the rights decide the button in view 1 as well
};

class TCiA301EmergencyFrame : public TPageFrame, public CiA301CellGrid {
 public:
  TGroupBox* GroupBox_DS301_alarm;
  TGroupBox* GroupBox_can_alarm_lis;
  TBitBtn* BitBtn_canc_mem_alarm;
  TStringGrid* StringGrid_alarm;

  void BitBtn_canc_mem_alarmClick(TObject* sender);
  // The cell the grid draws now.
  CiA301Cell Cell(int col, int row) const;
  // True when the grid shows the drive's entries (view 0, link answering).
  bool ShowsLive() const;

  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void TimerPage() override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 protected:
  TCiA301EmergencyFrame(TComponent* owner, uint8_t view, int width, int height, const PageLine& page,
                        const CiA301EmergencyLine& line);
  // The clear button in the list group, aligned `align`, `width` wide.
  void AddClearButton(TAlign align, int width);
  // The grid of the eight entries in the list group.
  void AddAlarmGrid(std::initializer_list<int> widths);
  // The page's objects exist under CANopen and EtherCAT.
  bool OnCiA301Bus() const;

 private:
  const CiA301EmergencyLine& line_;
  bool liveShown_ = false;
  int numberWidth_ = 0;  // the number column as the line built it
};
