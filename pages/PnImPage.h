// The Profinet I&M page of every line that has one ("I&M" in the Profinet
// tree): identification and maintenance records 1 to 4 (function,
// location, date, descriptor, signature) out of the 356-byte I&M object of
// the line's image, read as one object every interval (links/msg/PrfIdent.h
// decodes it). Read-only: memos and panels; each text is shown up to its
// first zero or its length. The object is taken into image 0 only while
// the parameters may follow the drive (the line's refresh gate); view 1
// shows the fields empty and reads nothing. User-interface thread.
#pragma once
#include "links/msg/PrfIdent.h"
#include "pages/FieldBusPageDecls.h"
#include "pages/ObjectBlockPage.h"

// What a line gives its I&M page.
struct PnImPageLine {
  PageObjectRead& (*object)();  // the unit's object read of the I&M block (the line comes with it)
  const wchar_t* title;        // the group box caption
  const wchar_t* tab;          // the caption of the one tab
};

class TPnImFrame : public TObjectBlockFrame {
 public:
  TPnImFrame(TComponent* owner, uint8_t view, const PnImPageLine& line);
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

  void TextsPage() override;

 private:
  // The five texts of the object in image 0 (empty ones in view 1).
  void ShowBlock() override;
};

// Declares a line's I&M page: its frame (the shared frame on the line), the
// unit's object read of the I&M block and the unit's accessors.
#define PN_IM_PAGE_UNIT(unit, Frame, accessor) \
  FIELDBUS_LINE_FRAME(Frame, TPnImFrame)       \
  namespace unit {                             \
  PageObjectRead& Object();                    \
  }                                            \
  PAGE_UNIT_ACCESS(unit, Frame, accessor)

// Defines what PN_IM_PAGE_UNIT declares for the block `field` of the page
// line `pageLine`: the object read, the unit (texts before load, no list),
// the frame's constructor with the group's and the tab's captions, and the
// unit's callbacks.
#define PN_IM_PAGE_DEFINE(unit, Frame, pageLine, field, title, tab)                     \
  namespace {                                                                           \
  PageObjectRead g_object{pageLine, field, static_cast<uint16_t>(kPnImObjectBytes)};    \
  PageUnit g_unit{#unit, MakePageFrame<Frame>, {}, {true, false, 3}};                   \
  PageObjectRead& Object() { return g_object; }                                         \
  const PnImPageLine kLine{&Object, title, tab};                                        \
  }                                                                                     \
  Frame::Frame(TComponent* owner, uint8_t view) : TPnImFrame(owner, view, kLine) {}     \
  namespace unit {                                                                      \
  PageObjectRead& Object() { return g_object; }                                         \
  }                                                                                     \
  PAGE_UNIT_CALLBACKS(unit, g_unit)
