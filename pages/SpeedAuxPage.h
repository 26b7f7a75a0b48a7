// The auxiliary speed page ("Velocità Aux" below "Velocità Principale",
// I/O and Modbus control) every line shows alike: the auxiliary
// reference's enable (bit 2 of a flag word), its type (analog speed,
// internal speed, torque limit; one tab each) and the five editors of the
// three tabs. The polled list follows the tab shown, not the stored type;
// a type or enable changed here redraws the control block diagram; a type
// from the drive moves the combo only (the tab and its list stay until the
// user picks a type or the page is loaded again).
//
// A line gives its differences in a SpeedAuxLine (height and rows' tops,
// where the type and flag word live, its three lists, its diagram redraw
// and what it does when the flag word is shown anew) and derives its page
// from TSpeedAuxFrame: its editors (their fields and limits), the load and
// refresh around the shared parts, and whatever rows it alone has.
// User-interface thread only.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "pages/PagePattern.h"

struct SpeedAuxLine {
  int height;
  int typeTop, enableTop, pagesTop;  // the type row, the enable row, the tabs
  uint32_t type;                     // image offset of the type (0..2)
  uint32_t flags;                    // image offset of the word whose bit 2 enables
  PageWatchList* lists[3];            // polled by tab: analog, internal, torque limit
  void (*redrawDiagram)();           // after a type or enable chosen here
  void (*flagsShown)();              // after the enable was shown anew (may be null)
};

class TSpeedAuxFrame : public TPageFrame {
 public:
  TSpeedAuxFrame(TComponent* owner, uint8_t view, const PageLine& line, const SpeedAuxLine& aux);

  TGroupBox* GroupBox_rif_speed;
  TPanel* Panel_enable_aux;
  TCheckBox* CheckBox_enable_aux_speed;
  TPanel* Panel_dato_enable_aux_on_off;
  TPanel* Panel_par_cm_vel_flg_dat_enable_aux_speed;
  TPanel* Panel_tipo_aux_speed;
  TComboBox* ComboBox_rif_aux_vel;
  TPageControl* PageControl_rif_aux_vel;
  TTabSheet* TabSheet_rif_aux_speed_analog;
  TTabSheet* TabSheet_rif_aux_speed_interno;
  TTabSheet* TabSheet_rif_aux_lim_coppia;
  TFlowPanel* FlowPanel_vel_aux_analog_FS;
  TFlowPanel* FlowPanel_vel_aux_analog_Offset;
  TFlowPanel* FlowPanel_vel_aux_interna;
  TFlowPanel* FlowPanel_coppia_lim_FS;
  TFlowPanel* FlowPanel_coppia_lim_Offset;

  void ComboBox_rif_aux_velChange(TObject*);
  void CheckBox_enable_aux_speedClick(TObject*);
  void TabSheet_rif_aux_speed_analogShow(TObject*);
  void TabSheet_rif_aux_speed_internoShow(TObject*);
  void TabSheet_rif_aux_lim_coppiaShow(TObject*);

  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void ResolveLists() override;
  PageWatchList* PolledList() override;

 protected:
  // The type on the combo and its tab in front (a type without an item
  // shows the first tab), the enable and its flag word.
  void LoadTypeAndEnable();
  // View 0 with parameters taken: a type from the drive moves the combo;
  // a changed enable bit is taken into the image and shown.
  void RefreshTypeAndEnable();

  const SpeedAuxLine& aux_;

 private:
  void ShowEnable(uint16_t flags);
  void ShowTabEditors(std::initializer_list<std::size_t> editors);
};
