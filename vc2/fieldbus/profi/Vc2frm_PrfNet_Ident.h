// The three read-only value pages under the top-level "Profinet" node of
// the Profinet tree: "DU Ident" (PROFIdrive parameter 964 subindices 0 to
// 5), "DO Ident" (975 subindices 0 to 7), both every value as four hex
// digits and "h", and "Access Service" (974 subindices 0 to 2 in decimal,
// the profile identification number 965.0 and 965.1 as two hex digits).
// Drive values beside the image, each page's list polled every 50 ms.
#pragma once
#include "pages/IdentPages.h"
#include "vc2/fieldbus/profi/Vc2PrfIdentFields.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_PrfNet_DU_Ident : public TIdentValuesFrame, public PrfIdentCommonRows {
 public:
  TVC2Frame_PrfNet_DU_Ident(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_Du_Ident;
  TPanel* Panel_Do_num;
  TPanel* Panel_Do_num_dat;

 protected:
  void IdentTexts() override;
};

class TVC2Frame_PrfNet_DO_Ident : public TIdentValuesFrame, public PrfIdentCommonRows {
 public:
  TVC2Frame_PrfNet_DO_Ident(TComponent* owner, uint8_t view);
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

class TVC2Frame_PrfNet_AccServ : public TIdentValuesFrame, public PrfProfileIdentRows {
 public:
  TVC2Frame_PrfNet_AccServ(TComponent* owner, uint8_t view);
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

namespace Vc2frm_PrfNet_DU_Ident {
PageUnit& Unit();
}
namespace Vc2frm_PrfNet_DO_Ident {
PageUnit& Unit();
}
namespace Vc2frm_PrfNet_AccServ {
PageUnit& Unit();
}
inline TVC2Frame_PrfNet_DU_Ident* VC2Frame_PrfNet_DU_Ident(uint8_t view) {
  return PageInstance<TVC2Frame_PrfNet_DU_Ident>(Vc2frm_PrfNet_DU_Ident::Unit(), view);
}
inline TVC2Frame_PrfNet_DO_Ident* VC2Frame_PrfNet_DO_Ident(uint8_t view) {
  return PageInstance<TVC2Frame_PrfNet_DO_Ident>(Vc2frm_PrfNet_DO_Ident::Unit(), view);
}
inline TVC2Frame_PrfNet_AccServ* VC2Frame_PrfNet_AccServ(uint8_t view) {
  return PageInstance<TVC2Frame_PrfNet_AccServ>(Vc2frm_PrfNet_AccServ::Unit(), view);
}
