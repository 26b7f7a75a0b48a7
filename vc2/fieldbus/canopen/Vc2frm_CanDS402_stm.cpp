/*
 * Shows the CiA 402 state as a diagram and adds a bottom row with the error code word. The kCiA402
 * table tells the shared state page how to decode, name and draw a state, while the three Extra
 * methods keep the added row. LoadExtra shows the word held in the image, RefreshExtra moves a
 * changed read-back into the image and then the panel, and BlankExtra replaces the text with the
 * no-value mark.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_stm.h"

#include <cstring>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/StateDiagramDrawing.h"
#include "core/forms/WindowParts.h"
#include "vc2/main/logic/Vc2BusStates.h"

namespace {

const LangText4 kErrorCode = {{L"Codice errore", L"Error code", L"code d'erreur", L"错误代码"}};

Vc2WatchList g_watch{PageImg(Vc2Fields::kErrorCode)};
PageUnit g_unit{"Vc2frm_CanDS402_stm", MakePageFrame<TVC2Frame_CanDS402_stm>, {&g_watch}};

uint16_t ImageWord(const TPageFrame* f) { return f->ImageU16(Vc2Fields::kErrorCode.offset); }

// State 0 is the diagram's "Start" box.
const StateKind kCiA402{[](uint16_t status, uint16_t) { return CiA402DecodeState(status); },
                        [](int16_t state) { return state == 0 ? L"Start" : CiA402StateName(state); },
                        [](TImage* image, int16_t state, uint16_t, bool active) {
                          // A negative state is drawn as state 0, since the cast alone would turn
                          // -1 into 65535.
                          DrawCia402StateDiagram(image, static_cast<uint16_t>(state < 0 ? 0 : state), active);
                        },
                        false, nullptr, 0};

}  // namespace

TVC2Frame_CanDS402_stm::TVC2Frame_CanDS402_stm(TComponent* owner, uint8_t view)
    : TStateKindFrameOf(owner, view, 520, 450, kCiA402) {
  Panel_can_error_code_str = NewRowPanel(GroupBox_state_machine, 28);
  Panel_can_error_code_str->Align = alBottom;
  Panel_can_error_code_dat = NewAlignedPanel(this, Panel_can_error_code_str, alRight, 104, bvLowered);
  Panel_can_error_code_dat->ParentColor = false;
  Panel_can_error_code_dat->Color = clWhite;
  Panel_can_error_code_dat->Alignment = taRightJustify;
}

void TVC2Frame_CanDS402_stm::TextsPage() {
  TStateKindFrameOf::TextsPage();
  Panel_can_error_code_str->Caption = UnicodeString(L"[603Fh,0] ") + Tx(kErrorCode);
}

void TVC2Frame_CanDS402_stm::LoadExtra() {
  g_watch.SeedReadBack();
  Panel_can_error_code_dat->Caption = PageHexWord(ImageWord(this));
}

void TVC2Frame_CanDS402_stm::RefreshExtra() {
  const void* rb = ReadBack(Image() + Vc2Fields::kErrorCode.offset);
  // Without a read-back the image and the shown text stay as they are.
  if (!rb) return;
  uint16_t v;
  std::memcpy(&v, rb, 2);
  // An unchanged value is skipped unless the panel shows the no-value text: after BlankExtra the
  // image may still equal the read-back, and the number would otherwise never return.
  if (v == ImageWord(this) && Panel_can_error_code_dat->Caption() != kPageNoValue) return;
  SetImageU16(Vc2Fields::kErrorCode.offset, v);
  Panel_can_error_code_dat->Caption = PageHexWord(v);
}

void TVC2Frame_CanDS402_stm::BlankExtra() { Panel_can_error_code_dat->Caption = kPageNoValue; }

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_stm, g_unit)
