// The three read-only AFE Profinet identification pages of the Profinet
// list of the AFE tree: "DU Ident" (PROFIdrive parameter 964 subindices 0
// to 5), "DO Ident" (975 subindices 0 to 7), every value as four hex
// digits and "h" except the firmware year, which PageLoad shows with at
// least three ("7E8h") and a changed value with four ("07E8h"); and
// "Access Service" (974 subindices 0 to 2 in decimal, the profile
// identification number 965.0 and 965.1 as two hex digits). Drive values
// beside the image, each page's list polled every 50 ms; "-----" in view 1.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/IdentPages.h"

class TAfeFrame_PrfNet_DU_Ident : public TIdentValuesFrame, public PrfIdentCommonRows {
 public:
  TAfeFrame_PrfNet_DU_Ident(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_Du_Ident;
  TPanel* Panel_Do_num;
  TPanel* Panel_Do_num_dat;

 protected:
  void IdentTexts() override;
};

class TAfeFrame_PrfNet_DO_Ident : public TIdentValuesFrame, public PrfIdentCommonRows {
 public:
  TAfeFrame_PrfNet_DO_Ident(TComponent* owner, uint8_t view);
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

class TAfeFrame_PrfNet_AccServ : public TIdentValuesFrame, public PrfProfileIdentRows {
 public:
  TAfeFrame_PrfNet_AccServ(TComponent* owner, uint8_t view);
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

namespace Afefrm_PrfNet_DU_Ident {
PageUnit& Unit();
}
namespace Afefrm_PrfNet_DO_Ident {
PageUnit& Unit();
}
namespace Afefrm_PrfNet_AccServ {
PageUnit& Unit();
}
inline TAfeFrame_PrfNet_DU_Ident* AfeFrame_PrfNet_DU_Ident(uint8_t view) {
  return PageInstance<TAfeFrame_PrfNet_DU_Ident>(Afefrm_PrfNet_DU_Ident::Unit(), view);
}
inline TAfeFrame_PrfNet_DO_Ident* AfeFrame_PrfNet_DO_Ident(uint8_t view) {
  return PageInstance<TAfeFrame_PrfNet_DO_Ident>(Afefrm_PrfNet_DO_Ident::Unit(), view);
}
inline TAfeFrame_PrfNet_AccServ* AfeFrame_PrfNet_AccServ(uint8_t view) {
  return PageInstance<TAfeFrame_PrfNet_AccServ>(Afefrm_PrfNet_AccServ::Unit(), view);
}
