/*
 * Builds a page with bit tables for the control and status words and a column of live values, and
 * keeps both in step with the drive. Vc2WordBitSets supplies the bit names, and Vc2WordTables
 * feeds the tables from the drive status or from a live field. The values depend on the active
 * bus: PolledLists picks the watch lists that fit it, TakeValueStates marks each value as polled,
 * left out or neither, and RefreshValues draws it accordingly. LoadPage must run before refreshes,
 * since it resolves the lists and resets those cached states. The optional save row sends a flag
 * and follows the result with a gauge.
 */
#include "vc2/pages/control/Vc2CtrlWordPage.h"

#include <array>
#include <cstring>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/LinkRecords.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"

#include "pages/Cia301Texts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

const LangText4 kTxtControl = treetext::kControl;
const LangText4 kTxtControlWord = {{L"Control word", L"Control word", L"Mot de commande", L"控制字"}};
const LangText4 kTxtStatusWord = {{L"Status word", L"Status word", L"Mot d'état", L"状态字"}};
const LangText4 kTxtStatusWordAux = {{L"Status word aux", L"Status word aux", L"Mot d'état aux", L"辅助状态字"}};
const LangText4 kTxtSave = cia301text::kSave;

// Must equal the number of Build entries in Vc2WordBitSets, as it is both the array size and the
// bound of the index check.
constexpr std::size_t kTables = 12;

// ptrs points into the heap storage of sets. Moving the struct keeps these addresses, but a copy
// would still point at the original's records.
struct BitSets {
  std::vector<std::array<BitNameRecord, 16>> sets;
  std::vector<const BitNameRecord*> ptrs;
};

// Keeps at most 39 characters and clears the whole field first, so the name is always terminated:
// one of 45 characters loses its last 6. A null source gives an empty name.
void PutName(char16_t (&dst)[40], const wchar_t* src) {
  std::memset(dst, 0, sizeof dst);
  for (unsigned i = 0; i < 39 && src && src[i]; ++i) dst[i] = static_cast<char16_t>(src[i]);
}

BitSets Build(Vc2WordTable table) {
  BitSets b;
  const std::size_t n = Vc2WordSetCount(table);
  // One set more than the count is built, so index n is valid too: a count of 3 gives sets 0 to 3.
  b.sets.resize(n + 1);
  for (std::size_t s = 0; s <= n; ++s) {
    for (unsigned bit = 0; bit < 16; ++bit) {
      BitNameRecord& r = b.sets[s][bit];
      for (unsigned lang = 0; lang < 4; ++lang) PutName(r.Name[lang], Vc2WordBitName(table, s, bit, lang));
      r.Defined = Vc2WordBitDefined(table, s, bit) ? 1 : 0;
    }
  }
  // The pointers are taken only once sets has its final size, because growing it later could move
  // the records.
  for (auto& s : b.sets) b.ptrs.push_back(s.data());
  return b;
}

// Gives 0 when the host has installed no function for the active source.
uint16_t ActiveBus() { return DevHost().activeControlSource ? DevHost().activeControlSource() : 0; }

}  // namespace

const BitNameRecord* const* Vc2WordBitSets(Vc2WordTable table) {
  // Built on the first call and kept until the program ends, so the returned pointers stay valid.
  // The entries are picked by the number of the enumerator, so their order must follow
  // Vc2WordTable.
  static const std::array<BitSets, kTables> all = {
      Build(Vc2WordTable::CiA402Control),   Build(Vc2WordTable::CiA402Status),  Build(Vc2WordTable::ClassControlMdb),
      Build(Vc2WordTable::ClassControlEip), Build(Vc2WordTable::ClassStatus),   Build(Vc2WordTable::ClassAux),
      Build(Vc2WordTable::PrfBusControl),   Build(Vc2WordTable::PrfBusStatus1), Build(Vc2WordTable::PrfBusStatus2),
      Build(Vc2WordTable::PrfNetControl),   Build(Vc2WordTable::PrfNetStatus1), Build(Vc2WordTable::PrfNetStatus2)};
  const auto i = static_cast<std::size_t>(table);
  // A value outside the tables falls back to the first one instead of reading past the array.
  return all[i < kTables ? i : 0].ptrs.data();
}

// A field counts as present when the dictionary of the slot's bus has a row for it; a negative row
// means it was not found.
bool Vc2FieldOnBus(const void* field, uint8_t view) { return DevLookup(DevBusTypeOfSlot(view), field).row >= 0; }

// Takes the dictionary label when the bus knows the field and the plain translated name otherwise.
// A null control is ignored, so callers may pass optional panels untested.
void Vc2CtrlLabel(const void* field, const LangText4& name, TControl* control, uint8_t view) {
  if (!control) return;
  if (Vc2FieldOnBus(field, view)) {
    ShowParamLabel(field, control, view);
  } else {
    control->Caption = Tx(name);
  }
}

void Vc2CtrlCaption(const void* field, const LangText4& name, const wchar_t* text, TControl* control, uint8_t view) {
  if (!control) return;
  if (Vc2FieldOnBus(field, view)) {
    ShowParamCaption(field, control, text, nullptr, view);
  } else {
    // The given text wins here too; the field's name is used only when text is null.
    control->Caption = text ? UnicodeString(text) : UnicodeString(Tx(name));
  }
}

// The lookup uses slot 0 whatever view the page has. A field the bus does not know leaves the
// editor disabled for any rights, and the caption is not touched.
void Vc2CtrlRightsPair(const void* field, TControl* editor, TControl* caption, uint16_t rights) {
  if (Vc2FieldOnBus(field, 0)) {
    ApplyEditRightsPair(field, editor, caption, rights);
  } else if (editor) {
    editor->Enabled = false;
  }
}

void Vc2CtrlRightsEdit(const void* field, TControl* control, uint16_t rights) {
  if (Vc2FieldOnBus(field, 0)) {
    ApplyEditRightsEdit(field, control, rights);
  } else if (control) {
    control->Enabled = false;
  }
}

void Vc2StateWords(uint16_t& status, uint16_t& control) {
  // Both words are read under one lock, so they belong to the same state of the status block.
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  const auto* s = reinterpret_cast<const uint8_t*>(&_VC2.Status);
  // The words lie at bytes 8 and 10 with the low byte first: 37 06 in hexadecimal reads as 0x0637.
  status = byteorder::Le16(s + 8);
  control = byteorder::Le16(s + 10);
}

const PageSaveBlockSource kVc2SaveBlockSource{&DrvRequestBlock,
                                              [](uint8_t out[4]) {
                                                // The four result bytes are copied under the image
                                                // lock, so the gauge does not see a half-written
                                                // result.
                                                std::lock_guard<std::mutex> lk(_VC2.ImageLock);
                                                std::memcpy(out, _VC2._DrvApp.ResultBlock1, 4);
                                              },
                                              &DrvIsQueued};

// ---- the bit tables -------------------------------------------------------------------------

void Vc2WordTables::AddStateWord(TImage* image, TPanel* hex, Vc2WordTable table, bool control) {
  AddDashedWord(image, hex, Vc2WordBitSets(table), Vc2WordSetCount(table), [control](const TPageFrame&, uint16_t& v) {
    uint16_t status = 0, cw = 0;
    Vc2StateWords(status, cw);
    // The status block can be read at any time, so this source always reports a value and, unlike
    // AddLiveWord, names no field to watch.
    v = control ? cw : status;
    return true;
  });
}

void Vc2WordTables::AddLiveWord(TImage* image, TPanel* hex, Vc2WordTable table, const DictLiveField& field) {
  const PageWatchField f = PageLive(field);
  AddDashedWord(
      image, hex, Vc2WordBitSets(table), Vc2WordSetCount(table),
      [f](const TPageFrame& frame, uint16_t& v) {
        // The read-back is looked up by the field's address in the live data. Without one the
        // function returns false and leaves v alone.
        const void* rb = frame.ReadBack(_VC2.Live.Bytes + f.offset);
        if (!rb) return false;
        std::memcpy(&v, rb, 2);
        return true;
      },
      f);
}

// ---- the frame ------------------------------------------------------------------------------

TVC2CtrlWordFrame::TVC2CtrlWordFrame(TComponent* owner, uint8_t view, const Layout& layout)
    : TPageFrame(owner, view, layout.width, 100, kVc2PageLine), layout_(layout) {
  // The page is laid out from top to bottom with top as running position, so the order of the
  // blocks below is their order on screen.
  const int w = layout.width;
  GroupBox_control = NewTitleGroup(Panel_frm, 16);
  int top = 22;
  Panel_extras = new TPanel(this);
  Panel_extras->Parent = GroupBox_control;
  Panel_extras->BevelOuter = bvNone;
  Panel_extras->Caption = L"";
  Panel_extras->SetBounds(6, top, w - 24, layout.extras);
  // With an extras height of 0 the panel still exists but is hidden and takes no space.
  Panel_extras->Visible = layout.extras > 0;
  top += layout.extras;

  // Two equal tables share the width: at w = 630 each is 300 wide, the left one starting at 6 and
  // the right one at 312.
  const int tableW = (w - 30) / 2, tableH = 292;
  GroupBox_control_word = new TGroupBox(this);
  GroupBox_control_word->Parent = GroupBox_control;
  GroupBox_control_word->SetBounds(6, top, tableW, tableH + 48);
  Image_control_word = new TImage(this);
  Image_control_word->Parent = GroupBox_control_word;
  Image_control_word->SetBounds(6, 40, tableW - 12, tableH);
  // The tables fill their images: what lies beneath is not drawn with them.
  Image_control_word->Opaque = true;

  GroupBox_status_word = new TGroupBox(this);
  GroupBox_status_word->Parent = GroupBox_control;
  GroupBox_status_word->SetBounds(12 + tableW, top, tableW, tableH + 48);
  PageControl_status_word = NewWordTabs(this, GroupBox_status_word);
  PageControl_status_word->SetBounds(2, 16, tableW - 4, tableH + 30);
  auto sheet = [this]() {
    return NewTabSheet(PageControl_status_word);
  };
  // Below the tabs a sheet is some 40 pixels shorter than its page
  // control in every language; the table needs 241.
  auto image = [this](TWinControl* parent, int width, int height) {
    auto* i = new TImage(this);
    i->Parent = parent;
    i->SetBounds(2, 2, width, height);
    i->Opaque = true;
    return i;
  };
  TabSheet_status_word = sheet();
  Image_status_word = image(TabSheet_status_word, tableW - 16, tableH - 12);
  if (layout.aux) {
    TabSheet_status_word_aux = sheet();
    Image_status_word_aux = image(TabSheet_status_word_aux, tableW - 16, tableH - 12);
  } else {
    // With a single sheet there is nothing to switch between, so its tab is hidden.
    TabSheet_status_word->TabVisible = false;
  }
  PageControl_status_word->ActivePageIndex = 0;
  top += tableH + 54;

  // Creates a caption panel with a value panel inside and moves top down by 26. Rows that the
  // layout leaves out are not created, and later methods test their pointers.
  auto row = [&](TPanel*& str, TPanel*& dat, int datWidth) {
    str = new TPanel(this);
    str->Parent = GroupBox_control;
    str->SetBounds(6, top, w - 24, 26);
    str->BevelOuter = bvNone;
    str->Alignment = taLeftJustify;
    str->Font->Name = L"Arial";
    str->Font->Height = -12;
    str->Caption = L"";
    dat = NewValuePanel(this, str, datWidth, -12);
    top += 26;
  };
  row(Panel_control_word_str, Panel_control_word_dat, 90);
  row(Panel_status_word_str, Panel_status_word_dat, 90);
  if (layout.aux) row(Panel_status_word_aux_str, Panel_status_word_aux_dat, 90);
  if (layout.dcBus) row(Panel_DC_Bus_str, Panel_DC_Bus_dat, 90);
  if (layout.save) {
    row(Panel_FieldBusSave_srt, Panel_FieldBusSave_dat, 50);
    Panel_Image_cgauge = new TPanel(this);
    Panel_Image_cgauge->Parent = Panel_FieldBusSave_srt;
    Panel_Image_cgauge->Align = alRight;
    Panel_Image_cgauge->Width = 90;
    Panel_Image_cgauge->BevelOuter = bvLowered;
    Panel_Image_cgauge->Caption = L"";
    Image_cgauge = new TImage(this);
    Image_cgauge->Parent = Panel_Image_cgauge;
    Image_cgauge->Align = alClient;
    BitBtn_FieldBusSave = new TBitBtn(this);
    BitBtn_FieldBusSave->Parent = Panel_FieldBusSave_srt;
    BitBtn_FieldBusSave->Align = alRight;
    BitBtn_FieldBusSave->Width = 64;
    BitBtn_FieldBusSave->OnClick = Bind(this, &TVC2CtrlWordFrame::BitBtn_FieldBusSaveClick);
    Panel_save_msg = new TPanel(this);
    Panel_save_msg->Parent = GroupBox_control;
    Panel_save_msg->SetBounds(6, top, w - 24, 20);
    Panel_save_msg->BevelOuter = bvNone;
    Panel_save_msg->Font->Color = clRed;
    Panel_save_msg->Caption = L"";
    top += 20;
    // The gauge exists only with the save row, so a null Gauge also means that the page cannot
    // save.
    Gauge = std::make_unique<PageSaveGauge>(Image_cgauge, Panel_save_msg, kVc2SaveBlockSource);
  }
  row(Panel_PwrP_str, Panel_PwrP_dat, 90);
  row(Panel_PwrQ_str, Panel_PwrQ_dat, 90);
  // The frame's height is known only now that the optional rows have been placed.
  const int height = top + 16;
  GroupBox_control->Align = alNone;
  GroupBox_control->SetBounds(4, 4, w - 8, height);
  SetBounds(0, 0, w, height + 12);
  Panel_frm->SetBounds(0, 0, w, height + 12);
}

Vc2CtrlValue* TVC2CtrlWordFrame::ValueOf(TPanel* panel) const {
  for (const auto& v : values_)
    if (v->display.Panel == panel) return v.get();
  return nullptr;
}

Vc2WordTables* TVC2CtrlWordFrame::AddWords(std::function<std::size_t()> set) {
  // The frame's control list owns the tables; Words is only a second pointer to them.
  Words = AddControl(std::make_unique<Vc2WordTables>(this, std::move(set), layout_.hyphens));
  return Words;
}

Vc2CtrlValue* TVC2CtrlWordFrame::AddValue(TPanel* panel, const PageWatchField& field, PageShow show,
                                          const wchar_t* dropText, double divisor, int decimals) {
  // Each value is allocated on its own, so the returned pointer stays valid when values_ grows.
  values_.push_back(std::unique_ptr<Vc2CtrlValue>(
      new Vc2CtrlValue{PageLiveDisplay(panel, field, show, divisor, decimals, false, kVc2PageLine), dropText}));
  return values_.back().get();
}

// A list fits only if the active bus knows every field in it; one missing field rules out the
// whole list, and so does an empty list.
bool TVC2CtrlWordFrame::OnBus(PageWatchList& list) const {
  const uint16_t bus = ActiveBus();
  for (uint16_t i = 0; i < list.Count(); ++i)
    if (DevLookup(bus, list.Shown(i)).row < 0) return false;
  return list.Count() != 0;
}

const std::vector<PageWatchList*>& TVC2CtrlWordFrame::PolledLists() const {
  const uint16_t bus = ActiveBus();
  // The choice is kept until the bus changes or LoadPage resets polledBus_, which saves the
  // dictionary lookups on each tick.
  if (polledBus_ == bus) return polled_;
  std::vector<PageWatchList*>& polled = polled_;
  polled.clear();
  polledBus_ = bus;
  auto held = [&polled](const void* field) {
    for (PageWatchList* p : polled)
      for (uint16_t i = 0; i < p->Count(); ++i)
        if (p->Shown(i) == field) return true;
    return false;
  };
  for (PageWatchList* l : lists_) {
    if (!OnBus(*l)) continue;
    bool fresh = false;
    // A list is taken only if it brings a field not yet held. Of the lists A B, then B, then B C,
    // the second is skipped and the third is taken, so list order matters.
    for (uint16_t i = 0; i < l->Count() && !fresh; ++i) fresh = !held(l->Shown(i));
    if (fresh) polled.push_back(l);
  }
  return polled_;
}

// The first polled list that contains the field decides, even if a later one has it too.
bool TVC2CtrlWordFrame::ValuePolled(const Vc2CtrlValue& value) const {
  const void* shown = value.display.Shown();
  for (PageWatchList* l : PolledLists())
    for (uint16_t i = 0; i < l->Count(); ++i)
      if (l->Shown(i) == shown) return !l->LeftOut(i);
  return false;
}

// True only for a field that is listed but left out. A field in no polled list gives false here
// and in ValuePolled, which is how RefreshValues comes to show hyphens.
bool TVC2CtrlWordFrame::ValueLeftOut(const Vc2CtrlValue& value) const {
  const void* shown = value.display.Shown();
  for (PageWatchList* l : PolledLists())
    for (uint16_t i = 0; i < l->Count(); ++i)
      if (l->Shown(i) == shown) return l->LeftOut(i);
  return false;
}

void TVC2CtrlWordFrame::BuildCycle(PageRequestCycle& cycle) {
  for (PageWatchList* l : PolledLists()) cycle.List(*l);
}

uint8_t TVC2CtrlWordFrame::PollMode(PageWatchList& list) {
  // Values of the extra table are read with its own column.
  return PageFirstItemBusKind(list);
}

void TVC2CtrlWordFrame::LoadPage() {
  polledBus_ = -1;  // the dictionary may have changed since the page was last loaded
  // The reactive power row appears only while bit 0 of the service mode flags is set.
  Panel_PwrQ_str->Visible = (_VxCm.ServiceModeFlags & 1) != 0;
  if (BitBtn_FieldBusSave) BitBtn_FieldBusSave->Enabled = ViewIndex == 0;
  if (Image_cgauge) Image_cgauge->Visible = ViewIndex == 0;
  if (ViewIndex != 0) {
    // The offline copy has no drive to show.
    for (const auto& v : values_) {
      // A value shows its own drop text when it has one, otherwise the general no-value text.
      v->display.Panel->Caption = v->dropText ? v->dropText : kPageNoValue;
      v->shows = Vc2CtrlValue::Shows::Unknown;
    }
    if (Panel_FieldBusSave_dat) Panel_FieldBusSave_dat->Caption = L"---";
    if (Panel_Image_cgauge) Panel_Image_cgauge->Caption = L"---";
    return;
  }
  // The lists are resolved before the states are taken, because those states depend on which items
  // are left out.
  for (PageWatchList* l : PolledLists()) l->Resolve();
  // No real stamp has all bits set, since the bus fills only 16 of the upper 32, so the states are
  // worked out anew.
  valueStates_ = ~uint64_t{0};
  TakeValueStates();
  for (const auto& v : values_) {
    if (v->polled) {
      v->display.Draw();
      v->shows = Vc2CtrlValue::Shows::Value;
    } else if (v->leftOut) {
      v->display.NoKey();
      v->shows = Vc2CtrlValue::Shows::NoKey;
    } else {
      v->display.Hyphens();
      v->shows = Vc2CtrlValue::Shows::Hyphens;
    }
  }
  // The values have just been drawn, so the first refresh redraws only what changes. It also lets
  // a later loss of the link put up the drop texts.
  valuesOnline_ = true;
  if (Gauge) Gauge->Reset();
}

void TVC2CtrlWordFrame::TextsPage() {
  GroupBox_control->Caption = Tx(kTxtControl);
  GroupBox_control_word->Caption = Tx(kTxtControlWord);
  GroupBox_status_word->Caption = Tx(kTxtStatusWord);
  TabSheet_status_word->Caption = Tx(kTxtStatusWord);
  if (TabSheet_status_word_aux) TabSheet_status_word_aux->Caption = Tx(kTxtStatusWordAux);
  const uint8_t v = ViewIndex;
  // Panels the layout did not create are passed as they are; Vc2CtrlLabel skips a null control.
  auto label = [v](const DictLiveField& f, TControl* c) {
    Vc2CtrlLabel(_VC2.Live.Bytes + f.offset, DictNames(f), c, v);
  };
  label(Vc2Fields::kMeasuredActivePower, Panel_PwrP_str);
  label(Vc2Fields::kMeasuredReactivePower, Panel_PwrQ_str);
  label(Vc2Fields::kStatusWordAux, Panel_status_word_aux_str);
  label(Vc2Fields::kDCBusVoltage, Panel_DC_Bus_str);
  label(Vc2Fields::kSaveDriveData, Panel_FieldBusSave_srt);
  if (BitBtn_FieldBusSave) {
    BitBtn_FieldBusSave->Caption = Tx(kTxtSave);
    BitBtn_FieldBusSave->Hint = Tx(kTxtSave);
  }
  if (Words) Words->Redraw();
  // A value shown without its key says so in the new language.
  for (const auto& v : values_) v->shows = Vc2CtrlValue::Shows::Unknown;
}

void TVC2CtrlWordFrame::StatePage(uint16_t rights) {
  if (BitBtn_FieldBusSave)
    Vc2CtrlRightsEdit(_VC2.Live.Bytes + Vc2Fields::kSaveDriveData.offset, BitBtn_FieldBusSave, rights);
}

void TVC2CtrlWordFrame::TakeValueStates() {
  // Worked out again only when the bus or a list's resolution changed:
  // a tick looks each value up in the lists' items otherwise.
  uint64_t stamp = static_cast<uint64_t>(ActiveBus()) << 32;
  // The bus sits in the upper half and the resolution counts are added below it: bus 3 with 5
  // resolutions in all gives 0x300000005.
  for (const PageWatchList* l : lists_) stamp += l->Resolutions();
  if (stamp == valueStates_) return;
  valueStates_ = stamp;
  for (const auto& v : values_) {
    v->polled = ValuePolled(*v);
    v->leftOut = !v->polled && ValueLeftOut(*v);
  }
}

void TVC2CtrlWordFrame::RefreshValues(const PageRefreshGate& gate) {
  if (!gate.linkNormal) {
    // The drop texts are written once, when the link goes down. Values without one keep their last
    // reading on screen.
    if (valuesOnline_) {
      for (const auto& v : values_)
        if (v->dropText) {
          v->display.Panel->Caption = v->dropText;
          v->shows = Vc2CtrlValue::Shows::Unknown;
        }
    }
    valuesOnline_ = false;
    return;
  }
  TakeValueStates();
  using Shows = Vc2CtrlValue::Shows;
  for (const auto& v : values_) {
    PageLiveDisplay& d = v->display;
    if (!v->polled) {
      const Shows want = v->leftOut ? Shows::NoKey : Shows::Hyphens;
      // The placeholder is written only when the panel shows something else, so an unpolled value
      // costs no redraw on each tick.
      if (v->shows != want) {
        if (v->leftOut)
          d.NoKey();
        else
          d.Hyphens();
        v->shows = want;
      }
      continue;
    }
    void* shown = d.Shown();
    if (!shown) continue;
    const void* rb = ReadBack(shown);
    // Compares the fresh bytes with the live data and copies them before drawing, as Draw is given
    // no value of its own. A missing read-back counts as unchanged.
    const bool changed = rb && std::memcmp(rb, shown, d.Field.size) != 0;
    if (changed) std::memcpy(shown, rb, d.Field.size);
    // An unchanged value is drawn as well when the link has just come back or when the panel shows
    // a placeholder or an unknown state.
    if (changed || !valuesOnline_ || v->shows != Shows::Value) {
      d.Draw();
      v->shows = Shows::Value;
    }
  }
  valuesOnline_ = true;
}

void TVC2CtrlWordFrame::PageRefresh(const PageRefreshGate& gate) {
  if (gate.linkNormal) RefreshPage(gate);
  TPageFrame::PageRefresh(gate);
  // Called with the link down too, because that is where the loss of the link is noticed.
  RefreshValues(gate);
  if (Gauge && gate.linkNormal) {
    // Stays 0 when there is no read-back, so the gauge is told that the flag is set only if the
    // drive really returned 1.
    uint16_t flag = 0;
    if (const void* rb = ReadBack(_VC2.Live.Bytes + Vc2Fields::kSaveDriveData.offset)) std::memcpy(&flag, rb, 2);
    Gauge->Refresh(*this, GetTickCount(), flag == 1);
  }
}

void TVC2CtrlWordFrame::BitBtn_FieldBusSaveClick(TObject*) {
  // Saving needs a ready page on view 0 and a layout with the save row.
  if (!Ready() || ViewIndex != 0 || !Gauge) return;
  uint8_t* flag = _VC2.Live.Bytes + Vc2Fields::kSaveDriveData.offset;
  const uint16_t one = 1;
  // The flag is set in the live data before Send, which is given only the address. The gauge is
  // told last, with the time of the request.
  std::memcpy(flag, &one, 2);
  Send(flag);
  Gauge->Requested(GetTickCount());
}
