// AFE active filters page: four filters, each enabled by its bit 0..3 of
// the filter settings word (image 374; the other bits are left as they are)
// with its frequency (tenths of a hertz) and gain. The enable boxes are the
// shared bit controls (pages/PageWidgets.h): a click replaces its
// bit in the current image word and, in view 0, sends the whole word once;
// a refresh moves a box without sending; a click while the link cannot take
// it is refused and shown as not sent.
#pragma once
#include <array>

#include "afe/pages/AfePagePattern.h"
#include "pages/PageWidgets.h"

class TAfeFrame_FiltriAttivi : public TAfePageFrame {
 public:
  TAfeFrame_FiltriAttivi(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_FiltriAttivi;
  std::array<TGroupBox*, 4> GroupBox_filtro_attivo{};
  std::array<TPanel*, 4> Panel_Filtro{};
  std::array<TCheckBox*, 4> CheckBox_Filtro{};
  std::array<TPanel*, 4> Panel_Filtro_on_off{};
  std::array<TPanel*, 4> Panel_Filtro_flg{};
  std::array<TFlowPanel*, 4> FlowPanel_Freq{};
  std::array<TFlowPanel*, 4> FlowPanel_Gain{};

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(Afefrm_FiltriAttivi, TAfeFrame_FiltriAttivi, AfeFrame_FiltriAttivi)
