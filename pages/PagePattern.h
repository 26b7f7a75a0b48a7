// The pattern every parameter page of every line follows
// (drive pages and fieldbus pages alike): one frame class per page unit, two instances of it indexed
// by the view (0 the connected drive through DriveImage 0, 1 the offline
// copy DriveImage 1), the six page callbacks, the page's own Timer_com that
// refreshes changed values from the read-back copy and polls the page's
// WatchList with CMD_READ_LIST.
//
// Writing a page:
//
//   class TFrame_fan_ctrl : public TPageFrame {
//    public:
//     TFrame_fan_ctrl(TComponent* owner, uint8_t view)
//         : TPageFrame(owner, view, 427, 321, kLine) {                // width, height, the line's record
//       GroupBox_fan_ctrl = NewTitleGroup(Panel_frm, 16);          // controls in the constructor
//       FlowPanel_fan_temp_max = NewFieldPanel(GroupBox_fan_ctrl, 30);
//     }
//     void CreateEditors() override {                               // first PageCreate of the view
//       AddEditor<uint16_t>(FlowPanel_fan_temp_max, Fields::kTemperatureEnablesFan, 60);  // field, width
//     }
//     void TextsPage() override { GroupBox_fan_ctrl->Caption = Tx(kTitle); }
//     ...
//   };
//   PageUnit g_fan{"frm_fan_ctrl", MakePageFrame<TFrame_fan_ctrl>};
//   PAGE_UNIT_CALLBACKS(frm_fan_ctrl, g_fan)                      // the six callbacks
//
// and, if the unit stood in the line's list of stub units (its PageUnits.h),
// it leaves that list.
// Each line has a header of its own that names its record for the frames,
// lists and object reads of its pages (HACKING.md lists them), so that its
// pages write no line at all.
//
// Fields are named by the line's dictionary (Fields::k..., core/DictFields.h):
// a page defines no image offsets of its own, and a caption that is a
// field's name comes from the dictionary (Tx(DictNames(Fields::k...))).
//
// A polling page gives its unit one or more watch lists (static objects of
// the unit, PageWatchList{kLine, {PageImg(Fields::kAlarmModeWord), ...}}); the unit resolves the
// polled list when the view-0 instance loads, enables the instance's
// Timer_com at 10 ms, and on each tick:
//   1. runs TimerPage() (controls kept in line with the edit rights),
//   2. copies the read-back values of every watched field into a snapshot
//      under the line's ImageLock (the only place a page touches the lock;
//      kept as it was when no write changed a read-back place since the
//      last copy, core/DevWatch.h) and runs PageRefresh() with PageReady 0: the default syncs every editor
//      whose field is watched, when the refresh gate allows parameters
//      (not while a write of the page waits to be read back),
//   3. when more than ReadInterval() ms passed since PageReadTick, asks
//      the line's read list (PageLine::readList) for PolledList() in PollMode(); PageReadTick advances only
//      when the read was accepted, so a refused read is retried next tick
//      (a page whose SkipsRefusedRequest() is true goes on with the next
//      request of its cycle instead).
// A tick that leaves nothing to do at the next one lets that one wait for
// another wake-up of the thread (one interval late at most,
// platform/ui/TimerWait.h). Every pace of the page holds meanwhile: the
// pattern's reads, and each step the page takes at a pace of its own in
// its tick (a block asked for every so many ms, a save's progress), which
// tells the tick when it is next due (PagePace, TPageFrame::StepDueAt):
// the tick before a due step never waits.
// Pages read the snapshot with ReadBack(field) / ReadBackU16(offset) and
// never the read-back image itself.
//
// Fieldbus pages use four more elements of the same pattern:
//   - live displays (AddLiveDisplay): read-only panels of a watched value,
//     unsigned, signed, hexadecimal with "h" or scaled; drawn only when the
//     value changes (or once after PageLoad when preset, or after the page
//     sets PageRedraw), "-----" once when the link leaves normal
//     communication and in view 1, redrawn when it comes back;
//   - a request cycle (BuildCycle): the page names the requests it sends in
//     turn, one per ReadInterval(): watch lists, object reads
//     (PageObjectRead, N bytes read into the read-back copy and taken under
//     the lock into the object's own copy each tick) and block requests.
//     The cycle is built again each time it starts over, so a list chosen
//     by a tab, a mode, the model or a field follows at once. The default
//     cycle is the one list PolledList() names;
//   - bound controls (AddControl, pages/FlagBit.h and the lines' widgets): combo and
//     check boxes on bits of a word, bit tables, the save-progress gauge;
//     loaded, refreshed and given their rights by the unit;
//   - Options of the unit: first read one interval after PageCreate,
//     PageSize mode (3 the page keeps its size, 2 it fills its host).
// A page that goes away forgets its reads in flight (lists and objects), so
// that no reply is taken for it; after a write of the page the refresh of
// parameters, bit fields and objects waits until every read of its cycle
// that was accepted after the write was answered.
//
// The line: a frame, its watch lists, object reads and live displays work
// on the records of one line (PageLine: images, lock, live block, read and
// write builders, links/msg/PageLine.h), which each of them names when it is
// made: nothing here falls back on a line of its own. Each line's record
// brings its images under its image lock, its read-list, object-read and
// write builders, its dictionaries, and may bring a poll interval, a
// refresh gate and edit rights of its own. The line also brings its dictionary's resolution,
// the bus it resolves under, the gate and the rights. The rest of the
// pattern (intervals, one read list and one object read outstanding,
// request cycles, PageReady, the hold after a write) is the same code on
// every line. A unit's lists and objects are of its frames' line.
//
// Names used elsewhere for the same things: PageRefresh is also called
// PageSync, PageReadTick LastPollTick, ViewControlSource[0] the toolbar's
// control source, RemoteCtrlFlags / ControlStateFlags bit 4 is bit 4 of
// _VxCm.BusControlState, PageSizeInfo the page-size record.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/DevWatch.h"
#include "core/Messaggi.h"
#include "core/PageNode.h"
#include "core/PageUnitDecl.h"
#include "core/forms/MemoUpDwx.h"
#include "links/msg/PageLine.h"
#include "links/msg/PageRequests.h"
#include "platform/ui/Vcl.h"

class PageUnit;

// The line a page works on: PageLine (links/msg/PageLine.h).

// ---- small shared helpers ------------------------------------------------------

// ViewControlSource of a view: PageControlSource (links/msg/PageLine.h).
// "1A2Bh": four upper-case hex digits and "h".
UnicodeString PageHexWord(uint16_t value);
// "00000104h": eight upper-case hex digits and "h".
UnicodeString PageHexDword(uint32_t value);
// The neutral text of a value that does not exist in a view.
extern const wchar_t* const kPageNoValue;  // "-----"
// A value that is never read because the bus in force has no key of the
// drive's for it: kPageNoValue on its control, with the hint that says why
// (links/msg/PageLine.h, PageNoKeyHint). Every page shows such a value so, the
// live displays of the pattern and the pages that draw their own values
// alike; PageClearNoKey takes the hint away again when a value is shown.
void PageShowNoKey(TControl* c);
void PageClearNoKey(TControl* c);
bool PageShowsNoKey(const TControl* c);
// The text of a value on c, or the display above when the value has no key.
void PageShowValueOrNoKey(TControl* c, bool noKey, const UnicodeString& text);

// Bit helpers for flag words of an image.
inline bool PageBit(uint16_t word, unsigned bit) { return ((word >> bit) & 1u) != 0; }
inline uint16_t PageWithBit(uint16_t word, unsigned bit, bool on) {
  return static_cast<uint16_t>(on ? (word | (1u << bit)) : (word & ~(1u << bit)));
}

// ---- watch lists ----------------------------------------------------------------

// One polled field: an image field (read back into image 4 at the same
// offset) or a value of the live block (read back into its received slot).
struct PageWatchField {
  uint32_t offset = 0;
  uint8_t size = 2;            // 1, 2 or 4
  bool live = false;
  uint32_t receivedOffset = 0;  // live values only
};
inline PageWatchField PageImg(uint32_t offset, uint8_t size) { return {offset, size, false, 0}; }
inline PageWatchField PageLive(uint32_t offset, uint8_t size, uint32_t received) {
  return {offset, size, true, received};
}
// The same by the dictionary's named fields (core/DictFields.h). A single live
// value has its received slot right behind it; a value of a record names
// its slot with the form above.
inline PageWatchField PageImg(const DictImageField& f) { return PageImg(f.offset, f.size); }
inline PageWatchField PageLive(const DictLiveField& f) { return PageLive(f.offset, f.size, f.offset + f.size); }

// A page's WatchList: WatchItem records whose field and read-back pointers
// name the fields in the records of the list's line; bus key, sub-index, column kind
// and attribute come from the dictionary (Resolve).
class PageWatchList {
 public:
  PageWatchList(const PageLine& line, std::initializer_list<PageWatchField> fields);
  // A list a page assembles from parts (lists of one page that differ only
  // in how many of a row of fields they hold).
  PageWatchList(const PageLine& line, std::vector<PageWatchField> fields);
  const PageLine& Line() const { return *line_; }
  uint16_t Count() const { return static_cast<uint16_t>(fields_.size()); }
  const PageWatchField& Field(uint16_t i) const { return fields_[i]; }
  // The items for the line's read list (pointers bound on first use). A
  // field the line's dictionary holds as a register pair is two items
  // (PageLine::registerPair), so items and fields need not match one to one.
  WatchItem* Items();
  uint16_t ItemCount() {
    Bind();
    return static_cast<uint16_t>(items_.size());
  }
  // The shown field (image 0 or the live block) and its read-back slot.
  void* Shown(uint16_t i) const;
  void* ReadBackSlot(uint16_t i) const;
  // The line's dictionary (PageLine::resolve) under the bus in force. The
  // dictionary works on a copy (it may show its warning); the result
  // replaces the items under the image lock, since the link thread reads
  // them while a read of this list is outstanding (a read in flight is
  // forgotten first when the items are laid out anew).
  void Resolve();
  // How many items from the first may be read (a dictionary may stop at
  // the first field it does not hold: PageLine::resolve); only these are read, so
  // that no request goes out for a key of 0 and no reply is taken for a
  // field it is not.
  uint16_t ResolvedCount() const { return resolvedCount_; }
  // Copies each shown value into its read-back slot (under the image lock),
  // so that only a later reply counts as a change.
  void SeedReadBack();
  // True when the dictionary resolved item i to a value that is not read
  // at all (outside the image, and its key unknown to the drive): its page
  // shows kPageNoValue for it.
  bool LeftOut(uint16_t i) const {
    return resolved_ && items_.size() == fields_.size() && i < items_.size() && i < resolvedCount_ &&
           items_[i].route == kWatchLeftOut;
  }
  // True when resolved for this control source.
  bool ResolvedFor(uint16_t controlSource) const { return resolved_ && resolvedFor_ == controlSource; }
  void ForgetResolution() {
    resolved_ = false;
    ++resolutions_;
  }
  // Counts the resolutions and their forgetting: what a page worked out
  // from LeftOut holds while this stays.
  uint32_t Resolutions() const { return resolutions_; }

 private:
  void Bind();
  // The items of the fields as the line's dictionary holds them now.
  std::vector<WatchItem> Layout() const;
  const PageLine* line_;
  std::vector<PageWatchField> fields_;
  std::vector<WatchItem> items_;
  bool bound_ = false;
  bool resolved_ = false;
  uint16_t resolvedFor_ = 0;
  uint16_t resolvedCount_ = 0;
  uint32_t resolutions_ = 0;
};

// The bus kind the dictionary stored in the list's first item: the poll
// mode of the pages that read with the column their variables were found
// in rather than with the live control source's.
uint8_t PageFirstItemBusKind(PageWatchList& list);

// What the refresh of a tick may do: PageRefreshGate (links/msg/PageLine.h);
// each line says when (PageLine::gate).

// ---- live displays --------------------------------------------------------------

enum class PageShow : uint8_t {
  Unsigned,  // decimal
  Signed,    // decimal, two's complement of the field's size
  Hex,       // two upper-case digits per byte and "h"
  Scaled,    // signed value / divisor with `decimals` decimals ("0.0")
  ScaledUnsigned,  // the same of an unsigned value
};

// A read-only panel showing a watched value (an image field or a live
// value) that no control edits. The shown field is the value last drawn:
// a tick draws the panel only when the read-back value differs from it
// (and copies it there), when the page set PageRedraw, once after PageLoad
// when the display is preset, and once when the link comes back.
class PageLiveDisplay {
 public:
  PageLiveDisplay(TPanel* panel, const PageWatchField& field, PageShow show, double divisor, int decimals, bool preset,
                  const PageLine& line);
  TPanel* const Panel;
  const PageWatchField Field;
  const PageShow Show;
  const double Divisor;
  const int Decimals;
  const bool Preset;
  // The shown field (image 0 or the live block); null when out of range.
  void* Shown() const;
  // The text of a value of the field's size in this display's format.
  UnicodeString Format(const void* value) const;
  void Draw();     // from the shown field
  void Hyphens();  // kPageNoValue
  void NoKey();    // kPageNoValue with the hint of a value the drive has no known key for (PageShowNoKey)
  uint32_t Draws = 0;  // how often the panel was drawn (tests, benchmarks)
  bool Force = false;  // draw at the next refresh whatever the value
  // A text of the page's own for the value (a version, a date), in place
  // of the format above; null: the format.
  std::wstring (*Text)(uint32_t value) = nullptr;
  // The text drawn by PageLoad where it differs from the one of a change
  // (a year shown with fewer digits until the drive sends one); a display
  // with one is not preset, so it keeps that text until the value changes.
  std::wstring (*LoadText)(uint32_t value) = nullptr;
  const PageLine& OwnLine() const { return *line_; }

 private:
  const PageLine* line_;
};

// ---- bound controls -------------------------------------------------------------

// A control bound to a field of the frame's view that the unit loads,
// refreshes, names and gives the edit rights, like an editor
// (pages/FlagBit.h and each line's widgets have the shared ones).
class PageBoundControl {
 public:
  virtual ~PageBoundControl() = default;
  // PageLoad: from the image of the frame's view (PageReady 0 meanwhile).
  virtual void Load() = 0;
  // Each tick of view 0 (PageReady 0): from the read-back values, when the
  // gate allows parameters.
  virtual void Refresh(const PageRefreshGate& gate) = 0;
  // PageTexts: items and captions in the UI language.
  virtual void Texts() {}
  // PageState of view 0.
  virtual void ApplyRights(uint16_t) {}
  // Fields of image 0 whose read-back values the control needs in the
  // snapshot besides the unit's lists (none by default).
  virtual void Watched(std::vector<PageWatchField>&) const {}
};

// ---- editors ----------------------------------------------------------------------

// A page's numeric editor of any value type.
class PageEditor {
 public:
  virtual ~PageEditor() = default;
  virtual void ShowValue() = 0;
  virtual void ShowCaption(uint8_t view) = 0;
  virtual void ApplyEditRights(uint16_t rights) = 0;
  // Grey text and no editing, the caption's colour kept (a row the
  // dictionary marks read-only).
  virtual void ShowReadOnly() = 0;
  // Takes a read-back value of the editor's size when it differs.
  virtual void SyncValue(const void* readBack) = 0;
  virtual const void* FieldAddress() const = 0;
  virtual uint16_t FieldSize() const = 0;
  virtual TWinControl* Host() const = 0;
};

template <class T>
class PageEditorT : public PageEditor {
 public:
  explicit PageEditorT(MemoUpDwx<T>* memo) : memo_(memo) {}
  MemoUpDwx<T>* Memo() const { return memo_.get(); }
  void ShowValue() override { memo_->ShowValue(); }
  void ShowCaption(uint8_t view) override { memo_->ShowCaption(view); }
  void ApplyEditRights(uint16_t rights) override { memo_->ApplyEditRights(rights); }
  void ShowReadOnly() override {
    memo_->Memo->Font->Color = kDevColourInactiveCaption;
    memo_->UpDown->Enabled = false;
    memo_->Memo->Enabled = false;
  }
  void SyncValue(const void* readBack) override { memo_->SyncValue(memo_->Field, readBack, sizeof(T)); }
  const void* FieldAddress() const override { return memo_->Field; }
  uint16_t FieldSize() const override { return sizeof(T); }
  TWinControl* Host() const override { return memo_->Panel; }

 private:
  std::unique_ptr<MemoUpDwx<T>> memo_;
};

// ---- paced steps ---------------------------------------------------------------------

class TPageFrame;

// A step a page takes in its tick at a pace of its own: more than
// Interval() ms after the last one. Take tells the frame's tick when the
// step is next due, so that the tick's idle wait never holds it back.
class PagePace {
 public:
  explicit constexpr PagePace(uint32_t intervalMs) : interval_(intervalMs) {}
  // In the page's tick: true when the step is to be taken now (more than
  // the interval since the last one, or `force`); the next is then counted
  // from now. Either way the tick learns when the next is due.
  bool Take(TPageFrame& page, uint32_t now, bool force = false);
  // The next step one interval from now.
  void Restart(uint32_t now) { last_ = now; }
  uint32_t Interval() const { return interval_; }

 private:
  uint32_t interval_;
  uint32_t last_ = 0;
};

// ---- the frame ----------------------------------------------------------------------

class TPageFrame : public TFrame {
 public:
  // The frame and its Panel_frm (lowered bevel, border 3) of the given
  // width and height, on the records of the given line; Timer_com disabled
  // with interval 100.
  TPageFrame(TComponent* owner, uint8_t view, int width, int height, const PageLine& line);
  ~TPageFrame() override;

  const uint8_t ViewIndex;
  TPanel* Panel_frm;
  TTimer* Timer_com;

  PageUnit* Unit() const { return unit_; }
  // The records the frame works on (images, lock, reads and writes).
  const PageLine& OwnLine() const { return *line_; }
  // False while the page itself fills its controls: change handlers return.
  bool Ready() const;
  // The line's DriveImage of this frame's view.
  uint8_t* Image() const { return ViewIndex < 2 ? line_->image(ViewIndex) : nullptr; }
  template <class T>
  T* Field(uint32_t offset) const {
    return reinterpret_cast<T*>(Image() + offset);
  }
  template <class T>
  T* Field(const DictImageField& f) const {
    return Field<T>(f.offset);
  }
  uint16_t ImageU16(uint32_t offset) const;
  void SetImageU16(uint32_t offset, uint16_t value);
  // The control source of this frame's view (ViewControlSource).
  uint16_t ViewControlSource() const { return PageControlSource(ViewIndex); }
  // The line's write of a field of image 0, only for the view-0 instance.
  void SendIfLive(uint32_t offset) const;
  // The line's write of a field (image 0 or the live block), counted as a
  // write of the pages.
  void Send(const void* field) const { line_->send(field); }
  // Whether a write of the field can reach the drive under the bus in
  // force. When it cannot (a value outside the image whose key the drive
  // does not know), the write path's notice says so (once per page) and
  // the answer is false: a handler that sets a value of its own (a reset)
  // asks first, so that it never shows a value as sent that was not.
  bool Reaches(const void* field) const;

  // ---- what a page overrides
  // First PageCreate of the view, after the constructor: the editors.
  virtual void CreateEditors() {}
  // PageLoad: every control besides the editors (they show their values
  // first).
  virtual void LoadPage() {}
  // PageTexts: captions, items and hints; editors set their captions after.
  virtual void TextsPage() {}
  // PageTexts, after the editors set their captions: captions a page
  // gives an editor's panel instead of its parameter label.
  virtual void AfterTexts() {}
  // PageState of the view-0 instance: controls besides the editors.
  virtual void StatePage(uint16_t) {}
  // Each tick before the refresh.
  virtual void TimerPage() {}
  // The refresh of a tick (PageReady 0 meanwhile, so that controls set
  // here never run their change handlers). Default: every editor whose
  // field is watched follows its read-back value when parameters may be
  // refreshed.
  virtual void PageRefresh(const PageRefreshGate& gate);
  // The list polled now (default the unit's first) and how.
  virtual PageWatchList* PolledList();
  virtual uint8_t PollMode(PageWatchList& list);
  virtual uint32_t ReadInterval() const { return line_->readInterval; }
  // True for a page whose cycle moves on past a refused request: the next
  // tick sends the cycle's next request instead of the refused one again
  // (default false: a refused request is tried again next tick).
  virtual bool SkipsRefusedRequest() const { return false; }
  // The same for one refused request, for a page whose cycle skips some
  // kinds of request and retries others (default: SkipsRefusedRequest()).
  virtual bool SkipsRefused(const PageRequest& refused) const {
    (void)refused;
    return SkipsRefusedRequest();
  }
  // The period of Timer_com while view 0 is shown (ms).
  virtual uint32_t TickInterval() const { return 10; }
  // The lists resolved when view 0 loads (default: the polled one).
  virtual void ResolveLists();
  // The requests sent in turn, built again each time the cycle starts
  // over (default: the list PolledList() names, when there is one).
  virtual void BuildCycle(PageRequestCycle& cycle);
  // PageSize's height and width (default: Panel_frm's); a page that
  // remembers another size gives it here.
  virtual void PageExtent(int& height, int& width) const;
  // PageSize's mode when the page switches between layouts (-1: the
  // unit's sizeMode).
  virtual int PageSizeMode() const { return -1; }

  // ---- live displays and bound controls of this instance
  PageLiveDisplay* AddLiveDisplay(TPanel* panel, const PageWatchField& field, PageShow show = PageShow::Unsigned,
                                 double divisor = 1, int decimals = 0, bool preset = false);
  const std::vector<std::unique_ptr<PageLiveDisplay>>& LiveDisplays() const { return displays_; }
  template <class C>
  C* AddControl(std::unique_ptr<C> control) {
    C* c = control.get();
    controls_.push_back(std::move(control));
    return c;
  }
  const std::vector<std::unique_ptr<PageBoundControl>>& Controls() const { return controls_; }
  // The cycle as last built (tests, and pages that show which step runs).
  const PageRequestCycle& Cycle() const { return cycle_; }
  // Sets PageRedraw: the next refresh draws every live display.
  void RedrawLive();
  // A step of the page's own pace is next due at `tick` (GetTickCount ms;
  // a step due at every tick gives the tick's time). Told in the tick
  // (TimerPage or the refresh), for that tick only: the tick lets the next
  // one wait only when no step is due by then.
  void StepDueAt(uint32_t tick);

  // ---- editors of this instance
  const std::vector<std::unique_ptr<PageEditor>>& Editors() const { return editors_; }
  // Dictionary-bound editor of the field at `offset` in this view's image.
  template <class T>
  MemoUpDwx<T>* AddEditor(TWinControl* host, uint32_t offset, int width) {
    auto* m = new MemoUpDwx<T>(host, Field<T>(offset), ViewIndex, width, 0, line_->send);
    editors_.push_back(std::make_unique<PageEditorT<T>>(m));
    return m;
  }
  // The same by a named field of the dictionary (T of the field's size).
  template <class T>
  MemoUpDwx<T>* AddEditor(TWinControl* host, const DictImageField& f, int width) {
    return AddEditor<T>(host, f.offset, width);
  }
  // Editor with limits and decimals set by the page.
  template <class T>
  MemoUpDwx<T>* AddEditor(TWinControl* host, T* field, double maximum, double minimum, uint16_t decimals, int width) {
    auto* m = new MemoUpDwx<T>(host, field, ViewIndex, maximum, minimum, decimals, width, 0, line_->send);
    editors_.push_back(std::make_unique<PageEditorT<T>>(m));
    return m;
  }
  // The read-back value of a watched field as this tick's snapshot holds it;
  // null when the field is not watched (or for the view-1 instance).
  const void* ReadBack(const void* field) const;
  bool ReadBackU16(uint32_t offset, uint16_t& value) const;

  // ---- building blocks of the page layouts
  // Group box with a bold navy Arial title; font heights in pixels.
  TGroupBox* NewTitleGroup(TWinControl* parent, int fontHeight, TAlign align = alClient, int height = 0);
  // Host panel of an editor: the editor at its right end, the panel's
  // caption (the parameter label) at its left.
  TFlowPanel* NewFieldPanel(TWinControl* parent, int height, int fontHeight = 13);
  // A row panel holding a caption at the left and a control at the right.
  TPanel* NewRowPanel(TWinControl* parent, int height, int fontHeight = 13);
  // A captioned row (caption at its left) holding a drop-down combo and, at
  // its right end, a flag panel; placed at (left, 0) of the parent, the page
  // sets its Top. No alignment: pages stack their rows themselves.
  TPanel* NewComboRow(TWinControl* parent, int left, int width, int height, int comboWidth, int flagWidth,
                      TComboBox*& combo, TPanel*& flag);
  // The same row for a check box on a bit: the box at its left, its on/off
  // panel ("On" / "Off") and, at its right end, a flag panel.
  TPanel* NewCheckRow(TWinControl* parent, int left, int width, int height, int flagWidth, TCheckBox*& box,
                      TPanel*& onOff, TPanel*& flag);
  // Small white panel showing a flag word in hexadecimal, at its parent's right end.
  TPanel* NewFlagPanel(TWinControl* parent, int width);
  // A sheet of a page control, its tab shown or hidden (hidden: the page
  // switches its sheets itself).
  TTabSheet* NewTabSheet(TPageControl* pageControl, bool tabVisible = true);
  // Fills a combo with two items in the UI language and selects one.
  static void FillCombo2(TComboBox* combo, const LangText4& item0, const LangText4& item1, int index);

  // Handler of Timer_com (the unit's tick).
  void Timer_comTimer(TObject* sender);

 private:
  friend class PageUnit;
  const PageLine* line_;
  PageUnit* unit_ = nullptr;
  std::vector<std::unique_ptr<PageEditor>> editors_;
  std::vector<std::unique_ptr<PageLiveDisplay>> displays_;
  std::vector<std::unique_ptr<PageBoundControl>> controls_;
  PageRequestCycle cycle_;
  bool stepTold_ = false;    // a paced step told this tick when it is next due
  uint32_t stepDueAt_ = 0;  // the earliest it told
};

// ---- the unit -------------------------------------------------------------------------

class PageUnit {
 public:
  using Factory = TPageFrame* (*)(TComponent* owner, uint8_t view);
  struct Options {
    bool textsBeforeLoad = false;         // PageCreate runs PageTexts before PageLoad
    bool firstReadAfterInterval = false;  // PageCreate ends with PageReadTick := now
    uint8_t sizeMode = 3;                 // PageSize mode: 3 keeps its size, 2 fills its host (table layout)
  };
  PageUnit(const char* name, Factory make, std::initializer_list<PageWatchList*> lists = {});
  PageUnit(const char* name, Factory make, std::initializer_list<PageWatchList*> lists, Options options);
  PageUnit(const PageUnit&) = delete;
  PageUnit& operator=(const PageUnit&) = delete;

  // The six callbacks.
  void PageCreate(uint8_t view, TWinControl* host);
  uint8_t PageDestroy(uint8_t view);
  void PageLoad(uint8_t view);
  void PageTexts(uint8_t view);
  void PageState(uint16_t rights);  // reads the line's EditRightsWord itself
  void PageSize(uint8_t view, PageSizeInfo* info);
  // Handler of the view-0 instance's Timer_com.
  void Timer_comTimer();

  // The frame of a view; null when none (or when its host deleted it).
  TPageFrame* Instance(uint8_t view);
  // Called by a frame of this unit as it is destroyed.
  void Forget(const TPageFrame* frame);

  const char* const Name;
  uint8_t PageReady = 1;
  uint32_t PageReadTick = 0;  // last accepted request of the page
  uint8_t PageOnline = 1;     // live displays show values (0: they show hyphens)
  uint8_t PageRedraw = 1;     // the next refresh draws every live display
  const std::vector<PageWatchList*>& Lists() const { return lists_; }
  const void* ReadBack(const void* field) const;
  // True while a write of the page waits to be read back (the refresh
  // leaves the written fields alone meanwhile).
  bool RefreshHeld() const { return holdRefresh_; }

 private:
  void TakeSnapshot(TPageFrame* f);
  void RefreshLive(TPageFrame* f, const PageRefreshGate& gate);
  void ShowLiveOnLoad(TPageFrame* f);
  // True when a list of the unit leaves the displayed value out (it is
  // never read): the display shows kPageNoValue instead of a stale value.
  bool LeftOut(const void* shown) const;
  // Sends the cycle's next request; false when it was refused.
  bool SendStep(TPageFrame* f, const PageRequest& r);
  void ForgetReads(TPageFrame* f);
  // After a write of the page the read-back copy still holds the drive's
  // old value (and a read already under way brings it once more): the
  // parameter refresh waits until a read accepted after the write was
  // answered, so that it neither undoes the edit nor sends derived writes
  // from stale values.
  uint32_t sendsSeen_ = 0;
  bool inTick_ = false;  // a message box shown by a tick runs the timers
  bool holdRefresh_ = false;
  std::size_t readsAfterSend_ = 0;  // reads still to be accepted before the hold may end
  Factory make_;
  std::vector<PageWatchList*> lists_;
  Options options_;
  TPageFrame* instances_[2] = {nullptr, nullptr};
  struct Snap {
    const void* field;
    uint8_t size;
    uint8_t bytes[4];
  };
  std::vector<Snap> snapshot_;
  // What the snapshot was taken from: the read-back changes counted then
  // (core/DevWatch.h), the lists and the controls' fields it copied. A
  // tick that finds them all as they were keeps it: no reply changed a
  // read-back place since, so a new copy would hold the same bytes.
  bool snapshotTaken_ = false;
  uint32_t snapshotChanges_ = 0;
  std::vector<PageWatchList*> snapshotLists_;
  std::vector<PageWatchField> snapshotExtra_;
};

template <class F>
TPageFrame* MakePageFrame(TComponent* owner, uint8_t view) {
  return new F(owner, view);
}

// The frame of a view of a unit as its own class (null when none).
template <class F>
F* PageInstance(PageUnit& unit, uint8_t view) {
  return static_cast<F*>(unit.Instance(view));
}

// A page header's declarations of its unit: the six callbacks, the unit
// (defined by PAGE_UNIT_CALLBACKS in the page's source) and the frame of one
// of its views as the page's class.
#define PAGE_UNIT_ACCESS(ns, Frame, accessor)                       \
  PAGE_UNIT_DECLARE(ns)                                             \
  namespace ns {                                                    \
  PageUnit& Unit();                                                 \
  }                                                                 \
  inline Frame* accessor(uint8_t view = 0) {                        \
    return PageInstance<Frame>(ns::Unit(), view);                   \
  }

// The six free callbacks of a unit (namespace named after the unit, as
// PAGE_UNIT_DECLARE declares them) forwarding to its PageUnit.
#define PAGE_UNIT_CALLBACKS(ns, unitObject)                                                 \
  namespace ns {                                                                            \
  void PageCreate(uint8_t view, TWinControl* host) { (unitObject).PageCreate(view, host); } \
  uint8_t PageDestroy(uint8_t view) { return (unitObject).PageDestroy(view); }              \
  void PageLoad(uint8_t view) { (unitObject).PageLoad(view); }                              \
  void PageTexts(uint8_t view) { (unitObject).PageTexts(view); }                            \
  void PageState(uint16_t rights) { (unitObject).PageState(rights); }                       \
  void PageSize(uint8_t view, PageSizeInfo* info) { (unitObject).PageSize(view, info); }    \
  PageUnit& Unit() { return (unitObject); }                                                 \
  }
