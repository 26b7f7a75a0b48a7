// Sensor format page ("Pos-FeedBack Inter. > Formato sensore" under
// Profinet control): the PROFIdrive sensor-format record of the drive
// (84 bytes at image 7908, 21 elements: vc2/main/logic/PrfDrvRecords.h)
// decoded on two tabs: the header word and its four fields, and for each
// sensor its type bits, resolution, shift factors and determinable
// revolutions. Read-only; the eleven shown elements are read as one list
// every 50 ms.
//
// The refresh runs while the link runs and a drive answers: when any
// polled element differs from the shown one, all of them are taken and
// every panel is drawn again. The offline view shows the record of the
// offline image as the file or the default data left it: loading the page
// never rewrites it (the defaults come from building default data,
// SetDefaultPrfDrvSensorFormat).
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_PrfDrv_SensorFormat : public TPageFrame {
 public:
  TVC2Frame_PrfDrv_SensorFormat(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_sensor_format;
  TGroupBox* GroupBox_header;
  TPanel* Panel_header;
  TPanel* Panel_header_dat;
  TPanel* Panel_version_struct_least_number;
  TPanel* Panel_version_struct_least_number_dat;
  TPanel* Panel_version_struct_most_number;
  TPanel* Panel_version_struct_most_number_dat;
  TPanel* Panel_number_of_described_sensors;
  TPanel* Panel_number_of_described_sensors_dat;
  TPanel* Panel_number_of_the_assigned_indices;
  TPanel* Panel_number_of_the_assigned_indices_dat;
  TPageControl* PageControl_sensor;
  TTabSheet* TabSheet_Sensor1;
  TTabSheet* TabSheet_Sensor2;
  // One tab per sensor.
  struct SensorPanels {
    TGroupBox* GroupBox_sensor_type;
    TPanel* Panel_sensor_type;
    TPanel* Panel_sensor_type_dat;
    TPanel* Panel_bit[6];      // bits 0, 1, 2, 29, 30, 31
    TPanel* Panel_bit_dat[6];
    TPanel* Panel_sensor_resolution;
    TPanel* Panel_sensor_resolution_dat;
    TPanel* Panel_shift_factor_Gx_XIST1;
    TPanel* Panel_shift_factor_Gx_XIST1_dat;
    TPanel* Panel_shift_factor_Gx_XIST2;
    TPanel* Panel_shift_factor_Gx_XIST2_dat;
    TPanel* Panel_determinable_revolutions;
    TPanel* Panel_determinable_revolutions_dat;
  };
  SensorPanels Sensor[2];

  uint32_t Redraws = 0;  // whole-page draws after PageLoad (tests)

  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  // Read with the column kind the dictionary found the list's first value in.
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }
  uint32_t ReadInterval() const override { return 50; }

 private:
  void ShowFields();
};

PAGE_UNIT_ACCESS(Vc2frm_PrfDrv_SensorFormat, TVC2Frame_PrfDrv_SensorFormat, VC2Frame_PrfDrv_SensorFormat)
