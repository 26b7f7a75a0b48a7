// The VC1 pages follow the page pattern every line shares
// (pages/PagePattern.h) on the VC1 line's records: their frames and watch
// lists name kVc1PageLine, so that
//   - the editors and handlers write with Vc1SendVar (view 0 only),
//   - the lists are resolved by the VC1 dictionaries under the bus control
//     type of image 0 (offset 110) and read with Vc1ReadList into the
//     read-back copy (image 4), a refused read tried again on the next
//     10 ms tick, a list going out after more than 100 ms since the last
//     accepted one; a 32-bit value held as two Modbus registers (I/O and
//     Modbus control) is polled as both registers, their read-back places
//     crossed, so that the read-back copy holds it in host order;
//   - the refresh takes values from the read-back copy only while the image
//     was read (read lists allowed), bit 3 of _VC1.EditRightsWord is clear
//     and the bus control type of image 0 is not 0 (I/O control);
//   - PageState reads _VC1.EditRightsWord.
// The rest (two instances by view, PageReady, the snapshot under the image
// lock, the hold after a write until it was read back, the offline
// instance that never sends or polls, a page's read in flight forgotten
// before it goes) is the shared code. The pattern never chooses between a
// variable's index and its image bytes: the VC1 link does (links/serial/sercom.h).
//
// Writing a page (offsets, sizes and captions from Vc1Fields, never
// numbers of the page's own):
//
//   class TVC1Frame_limiti : public TVC1PageFrame {
//    public:
//     TVC1Frame_limiti(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 392, 160) {
//       GroupBox_limiti = NewTitleGroup(Panel_frm, 16);
//       FlowPanel_limite_corrente = NewFieldPanel(GroupBox_limiti, 36);
//     }
//     void CreateEditors() override {   // field, decimals, raw minimum and maximum, memo width
//       AddEditor<uint16_t>(FlowPanel_limite_corrente, Vc1Fields::kCurrentLimit, 1, 0, 3000, 70);
//     }
//     void TextsPage() override { GroupBox_limiti->Caption = Tx(kTitle); }
//   };
//   Vc1WatchList g_watch{Vc1Img(Vc1Fields::kSpeedLimit), Vc1Img(Vc1Fields::kCurrentLimit)};
//   Vc1PageUnit g_unit{"VC1Frm_limiti", MakePageFrame<TVC1Frame_limiti>, {&g_watch}};
//   VC1_PAGE_CALLBACKS(VC1Frm_limiti, g_unit)
//
// then the unit leaves VC1_PAGE_STUBS (vc1/pages/Vc1PageUnits.h) if it
// stood there and joins vc1pagetest::kUnits
// (tests/vc1/pages/Vc1PageFixture.h). A page without a watch list has no
// timer. User-interface thread only.
#pragma once
#include <initializer_list>

#include "core/Vc1VarDescriptor.h"
#include "dict/Vc1Fields.h"
#include "pages/PagePattern.h"
#include "vc1/pages/Vc1PageUnits.h"

// The VC1 line's records: _VC1 images under _VC1.ImageLock, Vc1ReadList,
// Vc1SendVar, the VC1 dictionaries, _VC1.EditRightsWord.
extern const PageLine kVc1PageLine;

// The refresh gate of the VC1 pages as the records give it now.
PageRefreshGate Vc1CurrentRefreshGate();

// A page frame on the VC1 records.
class TVC1PageFrame : public TPageFrame {
 public:
  TVC1PageFrame(TComponent* owner, uint8_t view, int width, int height)
      : TPageFrame(owner, view, width, height, kVc1PageLine) {}

  using TPageFrame::AddEditor;
  using TPageFrame::Field;
  // A named field of this view's image (T of the field's size).
  template <class T>
  T* Field(const Vc1ImageField& f) const {
    return TPageFrame::Field<T>(f.offset);
  }
  // The editor of a named field with the page's decimals and raw limits
  // (a typed value times 10^decimals must lie in [minimum, maximum]).
  template <class T>
  MemoUpDwx<T>* AddEditor(TWinControl* host, const Vc1ImageField& f, uint16_t decimals, double minimum, double maximum,
                          int width) {
    return TPageFrame::AddEditor<T>(host, Field<T>(f), maximum, minimum, decimals, width);
  }
};

// A watch list of VC1 fields.
class Vc1WatchList : public PageWatchList {
 public:
  Vc1WatchList(std::initializer_list<PageWatchField> fields) : PageWatchList(kVc1PageLine, fields) {}
};
inline PageWatchField Vc1Img(const Vc1ImageField& f) { return PageImg(f.offset, f.size); }

// The unit is the same on every line: it works on its frames' line.
using Vc1PageUnit = PageUnit;


// The six callbacks of a unit (namespace named after the unit, as
// PAGE_UNIT_DECLARE declares them) and its Unit().
#define VC1_PAGE_CALLBACKS(ns, unitObject) PAGE_UNIT_CALLBACKS(ns, unitObject)
