// "Bus di Campo", the top node: how the drive is commanded (bus control
// type, 110) and its Modbus and CANopen interfaces: address and bit rate
// from the rotary selector or from memory (bit 0 of 108), parity, time-out
// alarms. The selector's setting comes with result block 7, asked for by
// the page's timer. A bus control type changed on the live drive makes the
// drive change its variable set: the page reads the whole image again and
// waits in the send queue's window.
#pragma once
#include <cstdint>

#include "vc1/pages/Vc1PagePattern.h"

// The selector byte of result block 7: bits 0..3 the address, bits 4..5 an
// index into the selector bit rates (9600, 19200, 38400, 57600 bit/s for
// Modbus; 250, 500, 800, 1000 kbit/s for CANopen).
unsigned Vc1SelectorAddress(uint8_t selector);
unsigned Vc1SelectorModbusBitRate(uint8_t selector);
unsigned Vc1SelectorCanBitRate(uint8_t selector);

class TVC1Frame_field_bus : public TVC1PageFrame {
 public:
  TVC1Frame_field_bus(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_bus_campo;
  TPanel* Panel_bus_control_type;
  TComboBox* ComboBox_bus_control_type;
  TPanel* Panel_mode_addr_bit_rate;
  TComboBox* ComboBox_mode_addr_bit_rate;
  TPageControl* PageControl_filed_bus;
  TTabSheet* TabSheet_ModBus;
  TTabSheet* TabSheet_CanOpen;
  // Modbus tab
  TPanel* Panel_modbus_parity;
  TComboBox* ComboBox_modbus_parity;
  TGroupBox* GroupBox_mdb_selettore;
  TPanel* Panel_mdb_addr_selector;
  TPanel* Panel_mdb_addr_selector_dat;
  TPanel* Panel_mdb_bit_rate_selector;
  TPanel* Panel_mdb_bit_rate_selector_dat;
  TGroupBox* GroupBox_mdb_memoria;
  TFlowPanel* FlowPanel_mdb_addr_mem;
  TPanel* Panel_modbus_bit_rate;
  TComboBox* ComboBox_modbus_bit_rate;
  TGroupBox* GroupBox_mdb_alarm_timeout;
  TFlowPanel* FlowPanel_mdb_timeout;
  TCheckBox* CheckBox_mdb_timeout_enable;
  TPanel* Panel_mdb_timeout_enable_on_off;
  // CANopen tab
  TGroupBox* GroupBox_can_memoria;
  TFlowPanel* FlowPanel_canbus_node_id;
  TPanel* Panel_canopen_bit_rate;
  TComboBox* ComboBox_canopen_bit_rate;
  TGroupBox* GroupBox_can_selettore;
  TPanel* Panel_can_addr_selector;
  TPanel* Panel_can_addr_selector_dat;
  TPanel* Panel_can_bit_rate_selector;
  TPanel* Panel_can_bit_rate_selector_dat;
  TGroupBox* GroupBox_can_alarm_timeout;
  TFlowPanel* FlowPanel_can_timeout;
  TCheckBox* CheckBox_can_timeout_enable;
  TPanel* Panel_can_timeout_enable_on_off;

  void ComboBox_bus_control_typeChange(TObject*);
  void ComboBox_mode_addr_bit_rateChange(TObject*);
  void ComboBox_modbus_parityChange(TObject*);
  void ComboBox_modbus_bit_rateChange(TObject*);
  void ComboBox_canopen_bit_rateChange(TObject*);
  void CheckBox_mdb_timeout_enableClick(TObject*);
  void CheckBox_can_timeout_enableClick(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void TimerPage() override;

 private:
  void ShowBusVisibility();
  void ShowSelector(uint8_t selector);
  // A bus tab's time-out group: its time row, the enable box and its state.
  void NewTimeoutGroup(TWinControl* tab, int top, TGroupBox*& group, TFlowPanel*& row, TCheckBox*& box,
                       TPanel*& onOff);
};

PAGE_UNIT_ACCESS(VC1Frm_field_bus, TVC1Frame_field_bus, VC1Frame_field_bus)
