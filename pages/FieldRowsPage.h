// A plain parameter page of every line: one titled group of field rows,
// top to bottom, each an editor bound to a 16-bit field of the image (the
// fan thresholds, the braking resistor, the regulators' gains, a line's
// limits). The page shows nothing beyond its editors and their captions.
//
// A page gives its differences in a FieldRowsLine: its size, the rows'
// height and caption font, its title, and the editors in the order the page
// creates them (a row each; the order is the editors' and the Tab key's).
// An editor takes the dictionary's decimals and limits, or the page's own
// (DictFieldRow, PageLimitsRow). The line's frame derives from
// TFieldRowsFrame, or from the frame of a page that lines share, which
// names the group, rows and editors its callers reach.
// User-interface thread only.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "pages/PagePattern.h"

struct FieldRowEditor {
  int row;          // the row (0 at the top) that hosts the editor
  uint32_t offset;  // image offset of the 16-bit field
  int width;        // the editor's width
  // The page's own decimals and raw limits; otherwise the dictionary's.
  bool pageLimits = false;
  uint16_t decimals = 0;
  double minimum = 0;
  double maximum = 0;
};

// An editor with the dictionary's decimals and limits.
constexpr FieldRowEditor DictFieldRow(int row, const DictField& f, int width) { return {row, f.offset, width}; }
// An editor with the page's decimals and raw limits (a typed value times
// 10^decimals must lie in [minimum, maximum]).
constexpr FieldRowEditor PageLimitsRow(int row, uint32_t offset, uint16_t decimals, double minimum, double maximum,
                                       int width) {
  return {row, offset, width, true, decimals, minimum, maximum};
}

// The editor of one row in `host`, added to the page's editors.
MemoUpDwx<uint16_t>* AddFieldRowEditor(TPageFrame& page, TWinControl* host, const FieldRowEditor& e);

// The fields of the editors, in the order given, for a page that polls
// exactly what it edits.
std::vector<PageWatchField> FieldRowsWatch(std::span<const FieldRowEditor> editors);

struct FieldRowsLine {
  int width;
  int height;
  int rowHeight;
  int fontHeight;  // of the rows' captions
  LangText4 title;
  int rows;
  std::span<const FieldRowEditor> editors;
};

class TFieldRowsFrame : public TPageFrame {
 public:
  TFieldRowsFrame(TComponent* owner, uint8_t view, const PageLine& line, const FieldRowsLine& page);
  TGroupBox* Group;
  std::vector<TFlowPanel*> Rows;
  // The editor of each row, once created (null before).
  std::vector<MemoUpDwx<uint16_t>*> Memos;

  void CreateEditors() override;
  void TextsPage() override;

 private:
  const FieldRowsLine& page_;
};

// The pages that two or three lines show alike, their controls named once.

// "Ventola": the temperature that switches the radiator fan on, above its
// hysteresis.
class TFanCtrlFrame : public TFieldRowsFrame {
 public:
  using TFieldRowsFrame::TFieldRowsFrame;
  TGroupBox* const GroupBox_fan_ctrl = Group;
  TFlowPanel* const FlowPanel_fan_temp_max = Rows.at(0);
  TFlowPanel* const FlowPanel_fan_temp_ist = Rows.at(1);
  MemoUpDwx<uint16_t>* const& MemoTempMax = Memos.at(0);
  MemoUpDwx<uint16_t>* const& MemoTempIst = Memos.at(1);
};

// "Regolatore Corrente": the current loop's Kp, Ki and Kd, top to bottom.
inline constexpr LangText4 kCurrentRegulatorTitle = {
    {L"Regolatore Corrente", L"Current Regulator", L"Régulateur de courant", L"电流调节器"}};

class TCurrentGainsFrame : public TFieldRowsFrame {
 public:
  using TFieldRowsFrame::TFieldRowsFrame;
  TGroupBox* const GroupBox_BR_PID_corrente = Group;
  TFlowPanel* const FlowPanel_PID_corr_kp = Rows.at(0);
  TFlowPanel* const FlowPanel_PID_corr_ki = Rows.at(1);
  TFlowPanel* const FlowPanel_PID_corr_kd = Rows.at(2);
};

// "Resistenza frenatura": resistance, nominal power and overload time of the
// braking resistor, in the rows a line puts them; every line words the title
// alike.
inline constexpr LangText4 kBrakingResistorTitle = {
    {L"Resistenza frenatura", L"Braking resistor", L"Résistance de freinage", L"制动电阻"}};

struct BrakingResistorRows {
  int resistance;
  int power;
  int overloadTime;
};

class TBrakingResistorFrame : public TFieldRowsFrame {
 public:
  TBrakingResistorFrame(TComponent* owner, uint8_t view, const PageLine& line, const FieldRowsLine& page,
                        BrakingResistorRows rows);
  TGroupBox* const GroupBox_resistenza_fren = Group;
  TFlowPanel* const FlowPanel_resistenza;
  TFlowPanel* const FlowPanel_power_nom;
  TFlowPanel* const FlowPanel_time_overload;
};
