// The electronic gearbox pages of the VC1 line (the drive follows a master
// encoder through a ratio), one trio for CANopen control over the gearbox
// objects of the CiA 402 section (the units VC1Frm_CanDS402_GearBox, _aggc
// and _sgnc) and one for I/O and Modbus control over the Modbus section
// (VC1Frm_mdb_gearbox, _aggc and _sgnc), all defined in this unit: the main
// page (ratio, master-encoder input and pulses, phase shift, measured master
// count), the engaging page and the disengaging page.
//
// The rows, their layout and the captions both lines word alike are the
// shared pages/GearboxRows; the VC1 sizes and texts are its records here.
// The two trios differ in: the field widths (the CiA 402 selectors are one
// byte, the Modbus ones a word), some limits, the position-reached window
// (Modbus only), the CiA 402 position actual value and following error on
// the main page, and the disengaging page's position type (the CiA 402 one
// a field of its own, the Modbus one bit 0 of the option word 728, shown
// in hexadecimal beside it). Editors and selectors follow the drive under
// the pattern's gate; the read-only rows whenever the image was read.
// User-interface thread only.
#pragma once
#include <cstdint>

#include "pages/GearboxRows.h"
#include "vc1/pages/Vc1FieldCombo.h"
#include "vc1/pages/Vc1PagePattern.h"

using Vc1GearboxBus = GearboxBus;

// A page of the family: it reads its list only under its own control.
class TVC1GearboxPage : public TVC1PageFrame {
 public:
  TVC1GearboxPage(TComponent* owner, uint8_t view, int width, int height, Vc1GearboxBus bus, unsigned page);
  const Vc1GearboxBus Bus;

  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 private:
  const unsigned page_;  // 0 main, 1 engaging, 2 disengaging
};

class TVC1GearboxFrame : public TVC1GearboxPage, public GearboxMainRows {
 public:
  TVC1GearboxFrame(TComponent* owner, uint8_t view, Vc1GearboxBus bus);
  TPanel* Panel_invia_sfasamento;  // in FlowPanel_grbx_imp_sfasa
  TBitBtn* BitBtn_invia_sfasamento;
  Vc1FieldCombo* EncoderType = nullptr;
  MemoUpDwx<uint32_t>* MemoPulses = nullptr;

  // Sends the phase shift of image 0 again.
  void BitBtn_invia_sfasamentoClick(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  int32_t canMasterShown_ = 0;  // the CiA 402 master count as last drawn
};

// The VC1 line of the engaging and disengaging pages (pages/GearboxRows.h):
// its field selectors, its fields by control and its raw limits.
using Vc1GearboxLine = GearboxLineOf<TVC1GearboxPage>;
GEARBOX_LINE_DECLARED(TVC1GearboxPage);
using TVC1GearboxEngageFrame = TGearboxStepFrameOf<TVC1GearboxPage, GearboxEngageRows>;
using TVC1GearboxDisengageFrame = TGearboxStepFrameOf<TVC1GearboxPage, GearboxDisengageRows>;

// A member of the family for one control (the frame class of a unit).
template <class Page, Vc1GearboxBus kBus>
using TVC1GearboxFrameOf = GearboxFrameOf<Page, kBus>;

// The watch list of a page of the family: 0 main, 1 engaging, 2 disengaging.
PageWatchList& Vc1GearboxList(Vc1GearboxBus bus, unsigned page);

// The six units: "Asse Elettrico" with its children "Aggancio" and
// "Sgancio", in the "CanOpen CiA402" folder (CANopen control) and in the
// "ModBus" and "Tipo Controllo" folders (Modbus and I/O control).
using TVC1Frame_CanDS402_GearBox = TVC1GearboxFrameOf<TVC1GearboxFrame, Vc1GearboxBus::Cia402>;
using TVC1Frame_CanDS402_GearBox_aggc = TVC1GearboxFrameOf<TVC1GearboxEngageFrame, Vc1GearboxBus::Cia402>;
using TVC1Frame_CanDS402_GearBox_sgnc = TVC1GearboxFrameOf<TVC1GearboxDisengageFrame, Vc1GearboxBus::Cia402>;
using TVC1Frame_mdb_gearbox = TVC1GearboxFrameOf<TVC1GearboxFrame, Vc1GearboxBus::Modbus>;
using TVC1Frame_mdb_gearbox_aggc = TVC1GearboxFrameOf<TVC1GearboxEngageFrame, Vc1GearboxBus::Modbus>;
using TVC1Frame_mdb_gearbox_sgnc = TVC1GearboxFrameOf<TVC1GearboxDisengageFrame, Vc1GearboxBus::Modbus>;

#define VC1_GEARBOX_UNIT(page, Frame)                          \
  namespace VC1Frm_##page {                                    \
  PageUnit& Unit();                                         \
  }                                                            \
  inline Frame* VC1Frame_##page(uint8_t view = 0) {            \
    return PageInstance<Frame>(VC1Frm_##page::Unit(), view); \
  }
VC1_GEARBOX_UNIT(CanDS402_GearBox, TVC1GearboxFrame)
VC1_GEARBOX_UNIT(CanDS402_GearBox_aggc, TVC1GearboxEngageFrame)
VC1_GEARBOX_UNIT(CanDS402_GearBox_sgnc, TVC1GearboxDisengageFrame)
VC1_GEARBOX_UNIT(mdb_gearbox, TVC1GearboxFrame)
VC1_GEARBOX_UNIT(mdb_gearbox_aggc, TVC1GearboxEngageFrame)
VC1_GEARBOX_UNIT(mdb_gearbox_sgnc, TVC1GearboxDisengageFrame)
#undef VC1_GEARBOX_UNIT
