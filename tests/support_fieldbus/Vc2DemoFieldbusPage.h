// A fieldbus page that exists only in the tests and the benchmark: every
// override point of the page pattern on one small page, against fields the
// dictionary names.
//
//   - an editor of the speed limit;
//   - a combo box on bits 1..2 of "Setting flags 2" (value map 0, 1, 3 with
//     item 0 for any other value) and a check box on its bit 0, each with
//     the word in a flag panel;
//   - live displays: "Status word aux" in hexadecimal, the measured active
//     power scaled by 10 ("0.0", preset: drawn on the first refresh), the
//     measured speed signed, the save flag in decimal;
//   - the bit table of "Status word aux" with the names of the operating
//     class of the image (a class outside the table: every row grey);
//   - the save button and its progress gauge;
//   - the 64-byte object at image 3180 shown in hexadecimal;
//   - a request cycle the test chooses (Vc2DemoSettings()).
//
// Two units share the frame: Vc2frm_demo_fieldbus with the default options
// and Vc2frm_demo_fieldbus_table with the first read one interval after
// PageCreate and PageSize mode 2 (a table layout of 985 x 750).
#pragma once
#include <cstdint>

#include "core/PageUnitDecl.h"
#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"

struct Vc2DemoConfig {
  enum Cycle : uint8_t {
    kListAndObject,     // the list, then the object at 3180 (64 bytes)
    kListAndTwoTables,  // the list, then 640 bytes at 1800, then 640 at 2440
    kListOnly,
    kObjectOnly,        // the object at 3180 alone
  };
  Cycle cycle = kListAndObject;
  uint32_t interval = 25;
  bool skipRefused = false;  // SkipsRefusedRequest
};
Vc2DemoConfig& Vc2DemoSettings();

PageWatchList& Vc2DemoList();
PageObjectRead& Vc2DemoObject();              // image 3180, 64 bytes
PageObjectRead& Vc2DemoTable(unsigned i);     // image 1800 / 2440, 640 bytes each
// The names of bit set 0 and 1 of the bit table (bit 3 reserved in both).
const BitNameRecord* Vc2DemoBitNames(unsigned set);

class TVC2Frame_demo_fieldbus : public TPageFrame {
 public:
  TVC2Frame_demo_fieldbus(TComponent* owner, uint8_t view, int width, int height);
  TGroupBox* GroupBox_demo;
  TFlowPanel* FlowPanel_speed_limit;
  TComboBox* ComboBox_mode;
  TPanel* Panel_mode_flags;
  TCheckBox* CheckBox_enable;
  TPanel* Panel_enable_flags;
  TPanel* Panel_status_aux;
  TPanel* Panel_power;
  TPanel* Panel_speed;
  TPanel* Panel_save_dat;
  TPanel* Panel_object;
  TImage* Image_bits;
  TImage* Image_cgauge;
  TPanel* Panel_save_msg;
  TBitBtn* BitBtn_save;

  MemoUpDwx<uint16_t>* MemoSpeedLimit = nullptr;
  PageBitsCombo* Mode = nullptr;
  PageBitCheck* Enable = nullptr;
  PageLiveDisplay* StatusAux = nullptr;
  PageLiveDisplay* Power = nullptr;
  PageLiveDisplay* Speed = nullptr;
  PageLiveDisplay* SaveFlag = nullptr;
  PageBitTable Bits;
  PageSaveGauge Gauge;
  uint32_t BitTableDraws = 0;
  std::size_t BitSet = 0;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void BuildCycle(PageRequestCycle& cycle) override;
  uint32_t ReadInterval() const override;
  bool SkipsRefusedRequest() const override;
  void BitBtn_saveClick(TObject* sender);
  // The object as the page shows it: 64 bytes in upper-case hexadecimal.
  static UnicodeString ObjectText(const uint8_t* bytes);

 private:
  void ShowObject();
  void DrawBits(uint16_t word, bool live);
  uint16_t bitsShown_ = 0;
};

PAGE_UNIT_DECLARE(Vc2frm_demo_fieldbus)
PAGE_UNIT_ACCESS(Vc2frm_demo_fieldbus, TVC2Frame_demo_fieldbus, VC2Frame_demo_fieldbus)
PAGE_UNIT_DECLARE(Vc2frm_demo_fieldbus_table)
PAGE_UNIT_ACCESS(Vc2frm_demo_fieldbus_table, TVC2Frame_demo_fieldbus, VC2Frame_demo_fieldbus_table)
