// What the CiA 402 mode pages share (profile velocity, velocity mode,
// torque, interpolation and modulo): a value row under a caption, the
// software-limit group (bit 1 of "CanOpen setting flags 1" with its on/off
// and flag panels, the two position limits and the home offset), the
// whole-word refresh of a flag word several check boxes show, and the list
// of the tab shown. User-interface thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"

// A caption row with a read-only value panel at its right end, stacked
// below the parent's last row.
TPanel* Vc2NewValueRow(TPageFrame* frame, TWinControl* parent, int height, TPanel*& value, int width = 110);

// A row holding a check box with its on/off panel and, at its right end, a
// flag panel showing the whole word, stacked below the parent's last row.
TPanel* Vc2NewStackedCheckRow(TPageFrame* frame, TWinControl* parent, int height, TCheckBox*& box,
                              TPanel*& onOff, TPanel*& flag);

// The software-limit group of the CiA 402 velocity pages.
struct Vc2SoftLimitGroup {
  TGroupBox* GroupBox_limit_pos_software = nullptr;
  TCheckBox* CheckBox_speed_pos_limit = nullptr;
  TPanel* Panel_enable_pos_limit = nullptr;
  TPanel* Panel_varflg_lim_pos = nullptr;
  TFlowPanel* FlowPanel_pos_LimitPosMin = nullptr;
  TFlowPanel* FlowPanel_pos_LimitPosMax = nullptr;
  TFlowPanel* FlowPanel_pos_home_offset = nullptr;
  PageBitCheck* Enable = nullptr;

  // The controls, stacked at the bottom of the parent.
  void Build(TPageFrame* frame, TWinControl* parent, int row);
  // The check box on bit 1 of 7192 and the three editors (in the order
  // minimum, maximum, home offset); returns the first editor's index.
  std::size_t AddEditors(TPageFrame* frame);
  // Captions in the UI language (the editors name themselves).
  void Texts(TPageFrame* frame);
};

// Bit 1 of "CanOpen setting flags 1": software position limits enabled;
// bit 0: velocity-error monitoring enabled.
constexpr unsigned kVc2PosLimitBit = 1;
constexpr unsigned kVc2VelErrorBit = 0;

// A flag word whose bits several check boxes of the page show follows the
// drive whole: when the read-back word differs from the view's (and the
// gate allows parameters) it is copied and every bit control on it is
// drawn again. Nothing is written back.
void Vc2FollowWholeWord(TPageFrame* frame, uint32_t offset, const PageRefreshGate& gate);

// The list of the tab shown: lists[tab], none for a tab outside.
PageWatchList* Vc2ListOfTab(TPageControl* tabs, std::initializer_list<PageWatchList*> lists);

// A tab's load: `count` editors from `first` show their values again and,
// when asked, every bound control too; the page's handlers stay quiet
// meanwhile (nothing is sent).
void Vc2LoadTab(TPageFrame* frame, std::size_t first, std::size_t count, bool controls);

// Texts the CiA 402 velocity pages share.
extern const LangText4 kVc2TxtVelocityTab;   // "Velocity"
extern const LangText4 kVc2TxtSettingTab;    // "Setting"
extern const LangText4 kVc2TxtSoftLimits;    // "Software limit switch"
extern const LangText4 kVc2TxtEnablePosLim;  // "Enable position limits"
