// The three read-only Profinet identification pages the lines with a
// Profinet card share: "DU Ident" (PROFIdrive parameter 964 subindices 0 to 5), "DO
// Ident" (975 subindices 0 to 7), every value as four hex digits and "h",
// and "Access Service" (974 subindices 0 to 2 in decimal, the profile
// identification number 965.0 and 965.1 as two hex digits). A line gives
// its watched fields and its page line in a PrfNetIdentLine; its units
// make the frames through TPrfNetIdentPageOf. User-interface thread.
#pragma once
#include "pages/IdentPages.h"

struct PrfNetIdentLine {
  const PageLine* page;
  PageWatchField du[5];  // 964.0 to 964.4
  PageWatchField duObjects;  // 964.5, the number of drive objects
  PageWatchField drive[5];  // 975.0 to 975.4
  PageWatchField typeClass, subClass, identification;  // 975.5 to 975.7
  PageWatchField access[3];  // 974.0 to 974.2
  PageWatchField profile[2];  // 965.0 and 965.1
  // The year rows show at least three digits until the drive sends a
  // changed value.
  bool shortYearOnLoad;
};

// The pages' lists, in the order their rows show them.
PageWatchList PrfNetDuIdentList(const PrfNetIdentLine& line);
PageWatchList PrfNetDoIdentList(const PrfNetIdentLine& line);
PageWatchList PrfNetAccServList(const PrfNetIdentLine& line);

class TPrfNetDuIdentFrame : public TIdentValuesFrame, public PrfIdentCommonRows {
 public:
  TPrfNetDuIdentFrame(TComponent* owner, uint8_t view, const PrfNetIdentLine& line);
  TGroupBox* GroupBox_Du_Ident;
  TPanel* Panel_Do_num;
  TPanel* Panel_Do_num_dat;

 protected:
  void IdentTexts() override;
};

class TPrfNetDoIdentFrame : public TIdentValuesFrame, public PrfIdentCommonRows {
 public:
  TPrfNetDoIdentFrame(TComponent* owner, uint8_t view, const PrfNetIdentLine& line);
  TGroupBox* GroupBox_DO_Ident;
  TPanel* Panel_DO_type_class;
  TPanel* Panel_DO_type_class_dat;
  TPanel* Panel_DO_sub_class;
  TPanel* Panel_DO_sub_class_dat;
  TPanel* Panel_DO_ID;
  TPanel* Panel_DO_ID_dat;

 protected:
  void IdentTexts() override;
};

class TPrfNetAccServFrame : public TIdentValuesFrame, public PrfProfileIdentRows {
 public:
  TPrfNetAccServFrame(TComponent* owner, uint8_t view, const PrfNetIdentLine& line);
  TGroupBox* GroupBox_AccServ;
  TPanel* Panel_max_block_length;
  TPanel* Panel_max_block_length_dat;
  TPanel* Panel_max_parameter_number;
  TPanel* Panel_max_parameter_number_dat;
  TPanel* Panel_max_request_latency;
  TPanel* Panel_max_request_latency_dat;

 protected:
  void IdentTexts() override;
};

// One of the pages on a line: the frame its unit makes.
template <class Frame, const PrfNetIdentLine& Line>
class TPrfNetIdentPageOf : public Frame {
 public:
  TPrfNetIdentPageOf(TComponent* owner, uint8_t view) : Frame(owner, view, Line) {}
};

// Declares a page's unit and the accessor of its frame of a view.
#define PRFNET_IDENT_UNIT(unit, accessor, Frame)            \
  namespace unit {                                          \
  PageUnit& Unit();                                      \
  }                                                         \
  inline Frame* accessor(uint8_t view) {                    \
    return PageInstance<Frame>(unit::Unit(), view);      \
  }

// Declares the three pages on a line, named from the line's prefixes: the
// frames <Frame>DU_Ident, <Frame>DO_Ident and <Frame>AccServ, the units
// <unit>DU_Ident, <unit>DO_Ident and <unit>AccServ and the accessors
// <accessor>DU_Ident, <accessor>DO_Ident and <accessor>AccServ.
#define PRFNET_IDENT_PAGES(line, unit, accessor, Frame)                                      \
  extern const PrfNetIdentLine line;                                                         \
  using Frame##DU_Ident = TPrfNetIdentPageOf<TPrfNetDuIdentFrame, line>;                     \
  using Frame##DO_Ident = TPrfNetIdentPageOf<TPrfNetDoIdentFrame, line>;                     \
  using Frame##AccServ = TPrfNetIdentPageOf<TPrfNetAccServFrame, line>;                      \
  PRFNET_IDENT_UNIT(unit##DU_Ident, accessor##DU_Ident, Frame##DU_Ident)                     \
  PRFNET_IDENT_UNIT(unit##DO_Ident, accessor##DO_Ident, Frame##DO_Ident)                     \
  PRFNET_IDENT_UNIT(unit##AccServ, accessor##AccServ, Frame##AccServ)

// Defines what PRFNET_IDENT_PAGES declares for a line: each page's list of
// the line's values, its unit (texts before load) and its callbacks.
#define PRFNET_IDENT_PAGES_DEFINE(line, unit, Frame)                                                \
  namespace {                                                                                      \
  PageWatchList g_du = PrfNetDuIdentList(line);                                                    \
  PageWatchList g_do = PrfNetDoIdentList(line);                                                    \
  PageWatchList g_acc = PrfNetAccServList(line);                                                   \
  constexpr PageUnit::Options kOptions{true, false, 3};                                            \
  PageUnit g_duUnit{#unit "DU_Ident", MakePageFrame<Frame##DU_Ident>, {&g_du}, kOptions};          \
  PageUnit g_doUnit{#unit "DO_Ident", MakePageFrame<Frame##DO_Ident>, {&g_do}, kOptions};          \
  PageUnit g_accUnit{#unit "AccServ", MakePageFrame<Frame##AccServ>, {&g_acc}, kOptions};          \
  }                                                                                                \
  PAGE_UNIT_CALLBACKS(unit##DU_Ident, g_duUnit)                                                    \
  PAGE_UNIT_CALLBACKS(unit##DO_Ident, g_doUnit)                                                    \
  PAGE_UNIT_CALLBACKS(unit##AccServ, g_accUnit)
