// Position feedback interface state page ("Profidrive > Pos-FeedBack
// Inter." under Profinet control; the sensor control and sensor format
// pages hang below it): for each of the two position sensors, on a tab of
// its own, the control and status words Gx_STW and Gx_ZSW and the actual
// positions Gx_XIST1 and Gx_XIST2 in hexadecimal and decimal, the state
// of the sensor interface state machine (SD state, the drive's number)
// with its name and its state diagram. Read-only.
//
// Two lists are read in turn, one every 25 ms: the two SD states, then
// the eight values. The refresh runs while the link runs and a drive
// answers (not only in normal communication): each value whose read-back
// twin differs is shown, each changed state redraws its diagram; once the
// link stops, both diagrams turn grey and the state names show "-----",
// the values keep their last text. Loading seeds every read-back twin
// with its shown value, so only a later reply counts. The offline view
// shows "-----" and grey diagrams and reads nothing.
#pragma once
#include <memory>

#include "vc2/fieldbus/profi/Vc2PrfSensorRows.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_PrfDrv_PosFdBInter_stm : public TPageFrame {
 public:
  TVC2Frame_PrfDrv_PosFdBInter_stm(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_sensor_state_machine;
  TPageControl* PageControl_sensor;
  TTabSheet* TabSheet_Sensor1;
  TTabSheet* TabSheet_Sensor2;
  TPanel* Panel_G1_state_machine_str;
  TPanel* Panel_G1_state_machine_dat;
  TPanel* Panel_G2_state_machine_str;
  TPanel* Panel_G2_state_machine_dat;
  TPanel* Panel_G1_sensor_stm;
  TPanel* Panel_G2_sensor_stm;
  TImage* Image_G1_sensor_stm;
  TImage* Image_G2_sensor_stm;
  std::unique_ptr<Vc2PrfSensorRows> Rows;

  // 1 while the diagrams show the drive's states; 0 once drawn grey.
  uint8_t DiagramsActive = 0;
  // The state each diagram was last drawn with (-1 grey) and how often a
  // diagram was drawn (tests).
  int ShownState[2] = {-1, -1};
  uint32_t DiagramDraws = 0;

  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  // Read with the column kind the dictionary found the list's first value in.
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }
  uint32_t ReadInterval() const override { return 25; }
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;
  // A refused list passes the turn to the other one.
  bool SkipsRefusedRequest() const override { return true; }

 private:
  void DrawDiagram(int sensor, bool active);
  void ShowStates();
};

namespace Vc2frm_PrfDrv_PosFdBInter_stm {
PageWatchList& StateList();
PageWatchList& ValueList();
}  // namespace Vc2frm_PrfDrv_PosFdBInter_stm
PAGE_UNIT_ACCESS(Vc2frm_PrfDrv_PosFdBInter_stm, TVC2Frame_PrfDrv_PosFdBInter_stm, VC2Frame_PrfDrv_PosFdBInter_stm)
