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
