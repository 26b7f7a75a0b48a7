// Sensor control page ("Pos-FeedBack Inter. > Controllo sensore" under
// Profinet control): the eight values of the position feedback interface
// state page (Gx_STW, Gx_ZSW, Gx_XIST1, Gx_XIST2 of both sensors) and the
// control and status word of each sensor as a table of its 16 bits with
// their names (bits not in use grey). Read-only; the list is read every
// 50 ms.
//
// The refresh runs in normal communication: each value whose read-back
// twin differs is shown, a changed word redraws its table. When normal
// communication stops the four tables are drawn grey once with their last
// words (the values keep their text); when it returns they are drawn live
// again. A word the dictionary leaves out (never read) shows "-----" and a
// grey table. The offline view shows "-----" and grey tables of 0.
#pragma once
#include <memory>

#include "vc2/fieldbus/profi/Vc2PrfSensorRows.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_PrfDrv_Sensor_Ctrl : public TPageFrame {
 public:
  TVC2Frame_PrfDrv_Sensor_Ctrl(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_control;
  TPageControl* PageControl_sensor_ctrl;
  TTabSheet* TabSheet_Sensor1;
  TTabSheet* TabSheet_Sensor2;
  TGroupBox* GroupBox_G1_control_word;
  TGroupBox* GroupBox_G1_status_word;
  TGroupBox* GroupBox_G2_control_word;
  TGroupBox* GroupBox_G2_status_word;
  TImage* Image_G1_control_word;
  TImage* Image_G1_status_word;
  TImage* Image_G2_control_word;
  TImage* Image_G2_status_word;
  std::unique_ptr<Vc2PrfSensorRows> Rows;

  // The four tables (G1_STW, G1_ZSW, G2_STW, G2_ZSW): the word each was
  // last drawn with and whether live.
  static constexpr int kTables = 4;
  uint16_t TableWord[kTables] = {};
  bool TableLive[kTables] = {};
  bool TableNames[kTables] = {};
  uint8_t TablesActive = 0;
  uint32_t TableDraws = 0;  // tests

  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  // Read with the column kind the dictionary found the list's first value in.
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }
  uint32_t ReadInterval() const override { return 50; }

  // Table t as last drawn, on any canvas of the given size (the table's
  // image when it is drawn).
  void PaintTable(int t, TCanvas* canvas, int width, int height) const;

 private:
  void DrawTable(int t, bool live);
};

namespace Vc2frm_PrfDrv_Sensor_Ctrl {
PageWatchList& ValueList();
}  // namespace Vc2frm_PrfDrv_Sensor_Ctrl
PAGE_UNIT_ACCESS(Vc2frm_PrfDrv_Sensor_Ctrl, TVC2Frame_PrfDrv_Sensor_Ctrl, VC2Frame_PrfDrv_Sensor_Ctrl)
