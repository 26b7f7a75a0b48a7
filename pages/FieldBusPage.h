// The fieldbus settings page the lines share: the controls both
// build alike (pages/FieldBusParts.h names them), their handlers, the bus
// tabs, the time-out groups, the red fade of saved texts and the rights of
// the Profinet name and IP rows. A line's page derives from it, gives its
// offsets, write calls and inner sizes in a FieldbusPageLine, and keeps what
// it alone does (its layout, the bus choice and its rules, the drive name's
// save, the reads). User-interface thread.
#pragma once
#include <cstdint>
#include <vector>

#include "pages/FieldBusParts.h"
#include "pages/PagePattern.h"

struct FieldbusPageLine {
  FieldbusLine words;
  uint32_t name;     // the drive's 12-byte name
  uint32_t prfName;  // the 32-byte Profinet name of device
  // Milliseconds between two counts of the red fade, and whether the end
  // of the fade makes every text black or only the red ones.
  uint32_t redGap;
  bool blackenAll;
  // The line's link: a range of the live image written (with its save),
  // a value sent without saving.
  void (*writeRange)(const void* field, uint16_t length);
  void (*sendNoSave)(const void* field);
  // The time-out groups: the check box's bounds, the on/off panel's left
  // and width (the check box's top and height).
  int checkLeft, checkTop, checkWidth, checkHeight;
  int onOffLeft, onOffWidth;
};

// Where a text row with a save button stands in its group: the caption
// panel, the edit (inside the caption panel or beside it), the save panel
// and its button (a zero width: the button keeps its own size), and the
// panel that shows what the interface reports (a zero width: none).
struct FieldbusBox {
  int left, top, width, height;
};
struct FieldbusTextRowLayout {
  FieldbusBox caption;
  bool editInCaption;
  FieldbusBox edit;
  FieldbusBox save;
  FieldbusBox button;
  FieldbusBox value;
};

constexpr unsigned kFieldbusNameSize = 12;
constexpr unsigned kFieldbusPrfNameSize = 32;

class TFieldbusPageFrame : public TPageFrame, public FieldbusControls {
 public:
  TFieldbusPageFrame(TComponent* owner, uint8_t view, int width, int height, const PageLine& page,
                     const FieldbusPageLine& line);

  void ComboBox_modbus_bit_rateChange(TObject* sender);
  void ComboBox_modbus_parityChange(TObject* sender);
  void ComboBox_canopen_bit_rateChange(TObject* sender);
  void CheckBox_mdb_timeout_enableClick(TObject* sender);
  void CheckBox_can_timeout_enableClick(TObject* sender);
  void Edit_nameChange(TObject* sender);
  void Edit_prf_namedevChange(TObject* sender);
  void BitBtn_Salva_prf_namedevClick(TObject* sender);
  void MaskEdit_IpAddrChange(TObject* sender);
  void MaskEdit_IpAddrExit(TObject* sender);
  void MaskEdit_IpAddrKeyPress(TObject* sender, wchar_t& key);
  void BitBtn_prf_ip_addressClick(TObject* sender);

  // The control source an item of the bus combo stands for (-1: none).
  int ItemSource(int item) const;
  const std::vector<int>& ItemSources() const { return itemSources_; }

  void TimerPage() override;

 protected:
  // The page control in `parent` and its five hidden tabs.
  void NewBusTabs(TWinControl* parent, int left, int top, int width, int height);
  // Shows the page control on the tab of a bus (control source 1..6):
  // Modbus, CANopen, EtherCAT, Profibus, or the Profinet tab titled for
  // Profinet (4, with the name of device) or EtherNet/IP (6).
  void ShowBusTabOf(uint16_t source);
  // The station's name and IP address from the Profinet identity the page
  // reads with `read`; "-----" with the no-key hint on both when the bus in
  // force leaves the record out (it is never read).
  void ShowStationIdentity(PageObjectRead& read);
  // The Modbus and CANopen time-out groups: the group, its time row and
  // its check box with the on/off panel.
  void NewModbusTimeoutGroup(TWinControl* parent, int left, int top, int width, int height);
  void NewCanTimeoutGroup(TWinControl* parent, int left, int top, int width, int height);
  // The three bus-word combos, each in its row panel, with their handlers.
  void NewWordCombo(TComboBox*& combo, TPanel* row, int left, int width, void (TFieldbusPageFrame::*change)(TObject*));
  // The edits and buttons the page binds to the shared handlers.
  void BindSharedHandlers();
  // The text rows: the drive's name, the Profinet name of device with the
  // station name, the IP address with the station's address. The drive
  // name's save button is the line's to bind.
  void NewNameRow(TWinControl* group, const FieldbusTextRowLayout& at);
  void NewProfinetNameRow(TWinControl* group, const FieldbusTextRowLayout& at);
  void NewIpRow(TWinControl* group, const FieldbusTextRowLayout& at);
  // The bus combo's items from itemSources_, `selected` chosen (the first
  // when out of range).
  void ShowBusItems(int selected);
  // The rights of the Profinet name and IP rows and their save buttons.
  void ApplyProfinetRights(uint16_t rights);

  const FieldbusPageLine& fb_;
  std::vector<int> itemSources_;

 private:
  void NewTimeoutGroup(TWinControl* parent, int left, int top, int width, int height, TGroupBox*& group,
                       TFlowPanel*& row, TCheckBox*& box, TPanel*& onOff);
  template <class Edit>
  Edit* NewTextRow(TWinControl* group, const FieldbusTextRowLayout& at, TPanel*& caption, TPanel*& save,
                   TBitBtn*& button, TPanel** value);
  uint32_t redTick_ = 0;
};
