// Profinet I&M page ("Profinet > I&M"): identification and maintenance
// records 1 to 4 (function, location, date, descriptor, signature) out of
// the 356-byte I&M object of the image at 7384, read as one object every
// 50 ms (links/PrfIdent.h decodes it). Read-only: memos and panels; each
// text is shown up to its first zero or its length. The object is taken
// into image 0 only while the parameters may follow the drive.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_PrfNet_IM : public TVC2PageFrame {
 public:
  TVC2Frame_PrfNet_IM(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_Profinet;
  TPageControl* PageControl_rif_coppia;
  TTabSheet* TabSheet8;
  TGroupBox* GroupBox1;  // I&M1
  TGroupBox* GroupBox_prf_Function;
  TMemo* Memo_prf_IM_Tag_Function;
  TPanel* Panel_prf_Location;
  TPanel* Panel_prf_IM_Tag_Location;
  TGroupBox* GroupBox2;  // I&M2
  TPanel* Panel_prf_date;
  TPanel* Panel_prf_IM_Date;
  TGroupBox* GroupBox4;  // I&M3
  TGroupBox* GroupBox_prf_Descriptor;
  TMemo* Memo_prf_IM_Descriptor;
  TGroupBox* GroupBox6;  // I&M4
  TGroupBox* GroupBox_prf_Signature;
  TMemo* Memo_prf_IM_Signature;

  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const Vc2RefreshGate& gate) override;
  void BuildCycle(Vc2RequestCycle& cycle) override;
  Vc2WatchList* PolledList() override { return nullptr; }

 private:
  // The five texts of the object in image 0 (empty ones for null).
  void ShowFields(const uint8_t* object);
};

namespace Vc2frm_PrfNet_IM {
Vc2PageUnit& Unit();
Vc2ObjectRead& Object();
}  // namespace Vc2frm_PrfNet_IM
inline TVC2Frame_PrfNet_IM* VC2Frame_PrfNet_IM(uint8_t view) {
  return Vc2PageInstance<TVC2Frame_PrfNet_IM>(Vc2frm_PrfNet_IM::Unit(), view);
}
