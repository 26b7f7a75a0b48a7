#include "pages/PagePattern.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

#include "core/DevCaption.h"
#include "core/DevDict.h"
#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "core/Utx.h"
#include "core/VarDescriptor.h"
#include "core/forms/WindowParts.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"
#include "platform/ui/TimerWait.h"

const wchar_t* const kPageNoValue = L"-----";

void PageShowNoKey(TControl* c) {
  if (!c) return;
  c->Caption = kPageNoValue;
  const wchar_t* const hint = Tx(PageNoKeyHint());
  if (c->HintText() != hint) c->Hint = hint;
  if (!c->ShowHint()) c->ShowHint = true;
  if (c->ParentShowHint()) c->ParentShowHint = false;
}

bool PageShowsNoKey(const TControl* c) {
  if (!c) return false;
  // Asked each tick for a value left out: the hint is looked at in place,
  // against the four texts measured once.
  const UnicodeString& hint = c->HintText();
  if (hint.empty()) return false;
  static const auto texts = [] {
    std::vector<std::wstring_view> v;
    for (const wchar_t* t : PageNoKeyHint().Text) v.emplace_back(t);
    return v;
  }();
  for (const std::wstring_view t : texts)
    if (hint == t) return true;
  return false;
}

void PageClearNoKey(TControl* c) {
  if (!PageShowsNoKey(c)) return;
  c->ShowHint = false;
  c->ParentShowHint = true;
  c->Hint = L"";
}

void PageShowValueOrNoKey(TControl* c, bool noKey, const UnicodeString& text) {
  if (!c) return;
  if (noKey) {
    PageShowNoKey(c);
    return;
  }
  PageClearNoKey(c);
  c->Caption = text;
}

namespace {

bool FieldFits(const PageLine& line, const PageWatchField& f, bool receivedSlot) {
  if (f.size != 1 && f.size != 2 && f.size != 4) return false;
  if (!f.live) return f.offset + f.size <= line.imageSize;
  const uint32_t off = receivedSlot ? f.receivedOffset : f.offset;
  return off + f.size <= line.liveSize;
}

// The shown place of a field (image 0 or the live block) and its read-back
// place (image 4 or the received slot); null when out of range. The line's
// blocks are looked up once, for a run over many fields (a page's tick).
struct LinePlaces {
  explicit LinePlaces(const PageLine& l) : line(l), shown(l.image(0)), readBack(l.image(4)), live(l.liveBytes()) {}
  uint8_t* Shown(const PageWatchField& f) const {
    if (!FieldFits(line, f, false)) return nullptr;
    return f.live ? live + f.offset : shown + f.offset;
  }
  uint8_t* ReadBack(const PageWatchField& f) const {
    if (!FieldFits(line, f, true)) return nullptr;
    return f.live ? live + f.receivedOffset : readBack + f.offset;
  }
  const PageLine& line;
  uint8_t* const shown;
  uint8_t* const readBack;
  uint8_t* const live;
};
// The order of a snapshot's places.
bool SnapBefore(const void* a, const void* b) { return std::less<const void*>()(a, b); }

void* ShownPlace(const PageLine& line, const PageWatchField& f) { return LinePlaces(line).Shown(f); }
void* ReadBackPlace(const PageLine& line, const PageWatchField& f) { return LinePlaces(line).ReadBack(f); }

// Below every top-aligned child of the parent, so that a new top-aligned
// control lines up after those made before it.
int NextTop(TWinControl* parent) {
  int top = 0;
  for (int i = 0; i < parent->ControlCount; ++i) {
    TControl* c = parent->Controls[i];
    if (c->Align == alTop) top = std::max(top, c->GetTop() + c->GetHeight());
  }
  return top;
}

}  // namespace

// ---- small shared helpers ------------------------------------------------------

UnicodeString PageHexWord(uint16_t value) { return HexCaption(value, 4); }

UnicodeString PageHexDword(uint32_t value) { return HexCaption(value, 8); }

uint8_t PageFirstItemBusKind(PageWatchList& list) { return list.Count() ? list.Items()[0].kind : 0; }

// ---- watch lists ----------------------------------------------------------------

PageWatchList::PageWatchList(const PageLine& line, std::initializer_list<PageWatchField> fields)
    : line_(&line), fields_(fields) {}

PageWatchList::PageWatchList(const PageLine& line, std::vector<PageWatchField> fields)
    : line_(&line), fields_(std::move(fields)) {}

void* PageWatchList::Shown(uint16_t i) const { return i < fields_.size() ? ShownPlace(*line_, fields_[i]) : nullptr; }

void* PageWatchList::ReadBackSlot(uint16_t i) const {
  return i < fields_.size() ? ReadBackPlace(*line_, fields_[i]) : nullptr;
}

std::vector<WatchItem> PageWatchList::Layout() const {
  std::vector<WatchItem> items;
  items.reserve(fields_.size());
  for (uint16_t i = 0; i < Count(); ++i) {
    auto* shown = static_cast<uint8_t*>(Shown(i));
    auto* rb = static_cast<uint8_t*>(ReadBackSlot(i));
    WatchItem first;
    first.field = shown;
    first.readBack = rb;
    // A live value (a drive object) held as two registers is split the
    // same way, its own read-back cell taking the crossed halves.
    if (line_->registerPair && fields_[i].size == 4 && shown && rb && line_->registerPair(shown)) {
      // Both registers, their read-back places crossed: the first (high
      // half) into the upper half of the host-order field, the second into
      // the lower half.
      WatchItem second;
      second.field = shown + 2;
      second.readBack = rb;
      first.readBack = rb + 2;
      items.push_back(first);
      items.push_back(second);
      continue;
    }
    items.push_back(first);
  }
  return items;
}

void PageWatchList::Bind() {
  if (bound_) return;
  std::vector<WatchItem> items = Layout();
  std::lock_guard<std::mutex> lk(line_->lock());
  items_ = std::move(items);
  bound_ = true;
}

WatchItem* PageWatchList::Items() {
  Bind();
  return items_.data();
}

void PageWatchList::Resolve() {
  Bind();
  std::vector<WatchItem> copy = Layout();
  // The dictionary may show its warning: never under the lock.
  const uint16_t n = line_->resolve(copy.data(), static_cast<uint16_t>(copy.size()));
  // Laid out anew (a register pair under one bus, one item under another),
  // the items move: a read of the old ones in flight is forgotten first.
  if (copy.size() != items_.size() && !items_.empty())
    line_->forgetReadsOf(items_.data(), static_cast<uint16_t>(items_.size()));
  {
    std::lock_guard<std::mutex> lk(line_->lock());
    if (copy.size() == items_.size())
      std::copy(copy.begin(), copy.end(), items_.begin());
    else
      items_ = std::move(copy);
  }
  resolvedCount_ = n;
  resolved_ = true;
  resolvedFor_ = line_->bus();
  ++resolutions_;
}

void PageWatchList::SeedReadBack() {
  std::lock_guard<std::mutex> lk(line_->lock());
  for (uint16_t i = 0; i < Count(); ++i) {
    void* shown = Shown(i);
    void* rb = ReadBackSlot(i);
    if (shown && rb) CopyToReadBack(rb, shown, fields_[i].size);
  }
}

// ---- live displays --------------------------------------------------------------

PageLiveDisplay::PageLiveDisplay(TPanel* panel, const PageWatchField& field, PageShow show, double divisor, int decimals,
                               bool preset, const PageLine& line)
    : Panel(panel),
      Field(field),
      Show(show),
      Divisor(divisor == 0 ? 1 : divisor),
      Decimals(std::clamp(decimals, 0, 6)),
      Preset(preset),
      line_(&line) {}

void* PageLiveDisplay::Shown() const { return ShownPlace(*line_, Field); }

UnicodeString PageLiveDisplay::Format(const void* value) const {
  uint32_t u = 0;
  std::memcpy(&u, value, Field.size);  // little-endian host
  if (Text) return UnicodeString(Text(u).c_str());
  int64_t sv = u;
  if (Field.size == 1) sv = static_cast<int8_t>(u);
  if (Field.size == 2) sv = static_cast<int16_t>(u);
  if (Field.size == 4) sv = static_cast<int32_t>(u);
  wchar_t buf[48];
  switch (Show) {
    case PageShow::Unsigned: std::swprintf(buf, 48, L"%u", static_cast<unsigned>(u)); break;
    case PageShow::Signed: std::swprintf(buf, 48, L"%lld", static_cast<long long>(sv)); break;
    case PageShow::Hex:
      std::swprintf(buf, 48, L"%0*Xh", static_cast<int>(Field.size * 2), static_cast<unsigned>(u));
      break;
    case PageShow::Scaled: std::swprintf(buf, 48, L"%.*f", Decimals, static_cast<double>(sv) / Divisor); break;
    case PageShow::ScaledUnsigned: std::swprintf(buf, 48, L"%.*f", Decimals, static_cast<double>(u) / Divisor); break;
  }
  return buf;
}

void PageLiveDisplay::Draw() {
  const void* shown = Shown();
  if (!Panel || !shown) return;
  PageClearNoKey(Panel);
  Panel->Caption = Format(shown);
  ++Draws;
}

void PageLiveDisplay::Hyphens() {
  if (!Panel) return;
  PageClearNoKey(Panel);
  Panel->Caption = kPageNoValue;
}

void PageLiveDisplay::NoKey() { PageShowNoKey(Panel); }

// ---- the frame ----------------------------------------------------------------------

TPageFrame::TPageFrame(TComponent* owner, uint8_t view, int width, int height, const PageLine& line)
    : TFrame(owner), ViewIndex(view), line_(&line) {
  SetBounds(0, 0, width, height);
  Panel_frm = new TPanel(this);
  Panel_frm->Parent = this;
  Panel_frm->SetBounds(0, 0, width, height);
  Panel_frm->BevelOuter = bvLowered;
  Panel_frm->BorderWidth = 3;
  Panel_frm->Caption = L"";
  Timer_com = new TTimer(this, 100, false);
}

TPageFrame::~TPageFrame() {
  // Whoever deletes the frame (its unit or a host going away), the unit
  // forgets it now: a pointer kept past this point could meet another
  // control built in the same memory later.
  if (unit_) unit_->Forget(this);
  // The editors free their memo and up/down before the frame frees the rest.
  editors_.clear();
}

bool TPageFrame::Ready() const { return unit_ && unit_->PageReady != 0; }

uint16_t TPageFrame::ImageU16(uint32_t offset) const {
  uint16_t v = 0;
  if (Image() && offset + 2 <= line_->imageSize) std::memcpy(&v, Image() + offset, 2);
  return v;
}

void TPageFrame::SetImageU16(uint32_t offset, uint16_t value) {
  if (Image() && offset + 2 <= line_->imageSize) std::memcpy(Image() + offset, &value, 2);
}

void TPageFrame::SendIfLive(uint32_t offset) const {
  if (ViewIndex == 0 && offset < line_->imageSize) line_->send(line_->image(0) + offset);
}

bool TPageFrame::Reaches(const void* field) const {
  if (!line_->reaches || line_->reaches(field)) return true;
  PageSayNotSent();
  return false;
}

void TPageFrame::Timer_comTimer(TObject*) {
  if (unit_) unit_->Timer_comTimer();
}

void TPageFrame::PageRefresh(const PageRefreshGate& gate) {
  for (const auto& c : controls_) c->Refresh(gate);
  if (!gate.params) return;
  for (const auto& e : editors_) {
    if (const void* rb = ReadBack(e->FieldAddress())) e->SyncValue(rb);
  }
}

void TPageFrame::BuildCycle(PageRequestCycle& cycle) {
  if (PageWatchList* l = PolledList()) cycle.List(*l);
}

void TPageFrame::PageExtent(int& height, int& width) const {
  height = Panel_frm->GetHeight();
  width = Panel_frm->GetWidth();
}

PageLiveDisplay* TPageFrame::AddLiveDisplay(TPanel* panel, const PageWatchField& field, PageShow show, double divisor,
                                              int decimals, bool preset) {
  displays_.push_back(std::make_unique<PageLiveDisplay>(panel, field, show, divisor, decimals, preset, *line_));
  return displays_.back().get();
}

void TPageFrame::RedrawLive() {
  if (unit_) unit_->PageRedraw = 1;
}

void TPageFrame::StepDueAt(uint32_t tick) {
  if (!stepTold_ || static_cast<int32_t>(tick - stepDueAt_) < 0) stepDueAt_ = tick;
  stepTold_ = true;
}

bool PagePace::Take(TPageFrame& page, uint32_t now, bool force) {
  const bool due = force || static_cast<uint32_t>(now - last_) > interval_;
  if (due) last_ = now;
  page.StepDueAt(last_ + interval_ + 1);
  return due;
}

PageWatchList* TPageFrame::PolledList() {
  return unit_ && !unit_->Lists().empty() ? unit_->Lists().front() : nullptr;
}

uint8_t TPageFrame::PollMode(PageWatchList&) { return DevBusKind(PageControlSource(0)); }

void TPageFrame::ResolveLists() {
  if (PageWatchList* l = PolledList()) l->Resolve();
}

const void* TPageFrame::ReadBack(const void* field) const {
  return ViewIndex == 0 && unit_ ? unit_->ReadBack(field) : nullptr;
}

bool TPageFrame::ReadBackU16(uint32_t offset, uint16_t& value) const {
  if (offset + 2 > line_->imageSize) return false;
  const void* rb = ReadBack(line_->image(0) + offset);
  if (!rb) return false;
  std::memcpy(&value, rb, 2);
  return true;
}

TGroupBox* TPageFrame::NewTitleGroup(TWinControl* parent, int fontHeight, TAlign align, int height) {
  auto* g = new TGroupBox(this);
  g->Parent = parent;
  if (height > 0) g->SetBounds(2, align == alTop ? NextTop(parent) : 0, parent->GetClientWidth() - 4, height);
  g->Align = align;
  g->Font->Name = L"Arial";
  g->Font->Height = -fontHeight;
  g->Font->Style = TFontStyles() << fsBold;
  g->Font->Color = clNavy;
  return g;
}

namespace {
// A plain, borderless row stacked below the parent's last one.
template <class Panel>
Panel* StackedRow(TPageFrame* owner, TWinControl* parent, int top, int height, int fontHeight) {
  auto* p = new Panel(owner);
  p->Parent = parent;
  p->SetBounds(2, top, parent->GetClientWidth() - 4, height);
  p->Align = alTop;
  p->Alignment = taLeftJustify;
  p->BevelOuter = bvNone;
  p->Font->Name = L"Arial";
  p->Font->Height = -fontHeight;
  p->Font->Style = TFontStyles();
  p->Font->Color = clBlack;
  p->Caption = L"";
  return p;
}
}  // namespace

TFlowPanel* TPageFrame::NewFieldPanel(TWinControl* parent, int height, int fontHeight) {
  auto* p = StackedRow<TFlowPanel>(this, parent, NextTop(parent), height, fontHeight);
  p->FlowStyle = fsRightLeftTopBottom;
  p->AutoWrap = false;
  return p;
}

TPanel* TPageFrame::NewRowPanel(TWinControl* parent, int height, int fontHeight) {
  auto* row = StackedRow<TPanel>(this, parent, NextTop(parent), height, fontHeight);
  // What a page docks at the row's right end keeps off the frame of the
  // group the row fills: a box meeting it shows no border there.
  row->Padding->Right = 2;
  return row;
}

TPanel* TPageFrame::NewComboRow(TWinControl* parent, int left, int width, int height, int comboWidth,
                                   int flagWidth, TComboBox*& combo, TPanel*& flag) {
  TPanel* row = NewPanel(this, parent, left, 0, width, height, L"", bvNone);
  row->Alignment = taLeftJustify;
  row->Font->Name = L"Arial";
  row->Font->Height = -13;
  row->Font->Style = TFontStyles();
  row->Font->Color = clBlack;
  combo = new TComboBox(this);
  combo->Parent = row;
  combo->Style = csDropDownList;
  combo->SetBounds(width - flagWidth - 8 - comboWidth, (height - 22) / 2, comboWidth, 22);
  combo->Font->Name = L"Arial";
  combo->Font->Height = -12;
  combo->Font->Style = TFontStyles();
  combo->Font->Color = clBlack;
  flag = NewFlagPanel(row, flagWidth);
  flag->SetBounds(width - flagWidth - 2, (height - 20) / 2, flagWidth, 20);
  return row;
}

TPanel* TPageFrame::NewCheckRow(TWinControl* parent, int left, int width, int height, int flagWidth, TCheckBox*& box,
                                   TPanel*& onOff, TPanel*& flag) {
  TPanel* row = NewPanel(this, parent, left, 0, width, height, L"", bvNone);
  box = new TCheckBox(this);
  box->Parent = row;
  box->SetBounds(4, (height - 18) / 2, width - flagWidth - 60, 18);
  box->Font->Name = L"Arial";
  box->Font->Height = -13;
  box->Font->Style = TFontStyles();
  box->Font->Color = clBlack;
  onOff = NewPanel(this, row, width - flagWidth - 50, (height - 20) / 2, 40, 20, L"", bvNone);
  onOff->Font->Name = L"Arial";
  onOff->Font->Height = -13;
  onOff->Font->Style = TFontStyles() << fsBold;
  flag = NewFlagPanel(row, flagWidth);
  flag->SetBounds(width - flagWidth - 2, (height - 20) / 2, flagWidth, 20);
  return row;
}

TPanel* TPageFrame::NewFlagPanel(TWinControl* parent, int width) {
  // At the right end of its row, where a page that does not place it
  // wants it (a panel left at the row's start would cover its caption).
  TPanel* p = NewPanel(this, parent, std::max(0, parent->ClientWidth() - width - 2),
                       std::max(0, (parent->ClientHeight() - 20) / 2), width, 20, L"", bvLowered);
  p->Color = clWhite;
  p->ParentColor = false;
  p->Alignment = taRightJustify;
  p->Font->Name = L"Arial";
  p->Font->Height = -12;
  p->Font->Style = TFontStyles();
  p->Font->Color = clBlack;
  return p;
}

TTabSheet* TPageFrame::NewTabSheet(TPageControl* pageControl, bool tabVisible) {
  return NewSheet(this, pageControl, tabVisible);
}

void TPageFrame::FillCombo2(TComboBox* combo, const LangText4& item0, const LangText4& item1, int index) {
  combo->Items->Clear();
  combo->Items->Add(Tx(item0));
  combo->Items->Add(Tx(item1));
  combo->ItemIndex = index;
}

// ---- the unit -------------------------------------------------------------------------

PageUnit::PageUnit(const char* name, Factory make, std::initializer_list<PageWatchList*> lists)
    : PageUnit(name, make, lists, Options{}) {}

PageUnit::PageUnit(const char* name, Factory make, std::initializer_list<PageWatchList*> lists,
                         Options options)
    : Name(name), make_(make), lists_(lists), options_(options) {}

TPageFrame* PageUnit::Instance(uint8_t view) {
  if (view > 1) return nullptr;
  TPageFrame*& f = instances_[view];
  // A host that goes away takes its pages along: marked first, then each
  // frame forgets itself as it is destroyed.
  if (f && f->Destroying()) f = nullptr;
  return f;
}

void PageUnit::Forget(const TPageFrame* frame) {
  for (TPageFrame*& f : instances_)
    if (f == frame) f = nullptr;
}

void PageUnit::PageCreate(uint8_t view, TWinControl* host) {
  if (view > 1) return;
  PageReady = 0;
  TPageFrame* f = Instance(view);
  if (!f) {
    f = make_(host, view);
    f->unit_ = this;
    instances_[view] = f;
    f->Timer_com->OnTimer = Bind(f, &TPageFrame::Timer_comTimer);
    f->CreateEditors();
    if (view == 0) {
      // A write of this page that cannot reach the drive says so once.
      PageStartNotices();
      // Writes made before this page existed are not its own.
      sendsSeen_ = PageSendCount();
      holdRefresh_ = false;
      readsAfterSend_ = 0;
    }
  }
  f->Parent = host;
  if (options_.textsBeforeLoad) {
    PageTexts(view);
    PageLoad(view);
  } else {
    PageLoad(view);
    PageTexts(view);
  }
  if (view == 0) PageState(f->OwnLine().rights());
  PageReady = 1;
  if (view == 0 && options_.firstReadAfterInterval) PageReadTick = GetTickCount();
}

uint8_t PageUnit::PageDestroy(uint8_t view) {
  if (view > 1) return view;
  if (TPageFrame* f = Instance(view)) {
    if (view == 0) ForgetReads(f);
    delete f;
  }
  instances_[view] = nullptr;
  return view;
}

void PageUnit::ForgetReads(TPageFrame* f) {
  // No reply is taken for a page that is gone: its lists and objects in
  // flight are forgotten (another page's reads stay).
  for (PageWatchList* l : lists_)
    if (l->Count()) l->Line().forgetReadsOf(l->Items(), l->ItemCount());
  for (std::size_t i = 0; i < f->cycle_.Count(); ++i) {
    const PageRequest& r = f->cycle_.Step(i);
    if (r.kind == PageRequest::kList && r.list && r.list->Count())
      r.list->Line().forgetReadsOf(r.list->Items(), r.list->ItemCount());
    if (r.kind == PageRequest::kObject && r.object) r.object->Line().forgetReadsOf(r.object->Item(), 1);
  }
}

void PageUnit::PageLoad(uint8_t view) {
  TPageFrame* f = Instance(view);
  if (!f) return;
  PageReady = 0;
  for (const auto& e : f->editors_) e->ShowValue();
  for (const auto& c : f->controls_) c->Load();
  f->LoadPage();
  if (view == 0) {
    f->ResolveLists();
    snapshotTaken_ = false;  // the first tick copies the read-back values afresh
    // The first due tick builds the cycle (a page may choose its list
    // there with a rotation of its own).
    f->cycle_.Restart();
    ShowLiveOnLoad(f);
    bool polls = !lists_.empty() || !f->displays_.empty() || !f->controls_.empty();
    if (!polls) {
      PageRequestCycle probe;
      f->BuildCycle(probe);
      polls = probe.Count() != 0;
    }
    if (polls) {
      f->Timer_com->Interval = f->TickInterval();
      f->Timer_com->Enabled = true;
    }
  } else {
    for (const auto& d : f->displays_) d->Hyphens();
    f->Timer_com->Enabled = false;
  }
  PageReady = 1;
}

bool PageUnit::LeftOut(const void* shown) const {
  for (const PageWatchList* l : lists_)
    for (uint16_t i = 0; i < l->Count(); ++i)
      if (l->LeftOut(i) && l->Shown(i) == shown) return true;
  return false;
}

void PageUnit::ShowLiveOnLoad(TPageFrame* f) {
  for (const auto& d : f->displays_) {
    if (LeftOut(d->Shown())) {
      d->NoKey();
      continue;
    }
    d->Draw();
    d->Force = d->Preset && !d->LoadText;
    if (const void* shown = d->Shown(); d->LoadText && shown && d->Panel) {
      uint32_t u = 0;
      std::memcpy(&u, shown, d->Field.size);
      d->Panel->Caption = UnicodeString(d->LoadText(u).c_str());
    }
  }
  PageOnline = 1;
  PageRedraw = 0;
}

void PageUnit::RefreshLive(TPageFrame* f, const PageRefreshGate& gate) {
  if (gate.linkNormal) {
    const bool all = PageRedraw || !PageOnline;
    // Several panels may show one value: each draws when the value changed
    // in this tick, not only the first, which takes the new value over.
    std::vector<const void*> taken;
    for (const auto& d : f->displays_) {
      void* shown = d->Shown();
      if (!shown) continue;
      if (LeftOut(shown)) {
        // Drawn again when the language changed the hint's text.
        if (d->Panel->Caption() != kPageNoValue || d->Panel->Hint() != Tx(PageNoKeyHint())) d->NoKey();
        continue;
      }
      const void* rb = f->ReadBack(shown);
      bool changed = rb && std::memcmp(rb, shown, d->Field.size) != 0;
      if (changed) {
        std::memcpy(shown, rb, d->Field.size);
        taken.push_back(shown);
      } else {
        changed = std::find(taken.begin(), taken.end(), shown) != taken.end();
      }
      if (changed || all || d->Force) {
        d->Draw();
        d->Force = false;
      }
    }
    PageRedraw = 0;
    PageOnline = 1;
  } else if (PageOnline) {
    for (const auto& d : f->displays_) d->Hyphens();
    PageOnline = 0;
  }
}

void PageUnit::PageTexts(uint8_t view) {
  TPageFrame* f = Instance(view);
  if (!f) return;
  // Refilling combos and captions is the page's own doing, never a user's.
  const uint8_t ready = PageReady;
  PageReady = 0;
  f->TextsPage();
  for (const auto& c : f->controls_) c->Texts();
  for (const auto& e : f->editors_) e->ShowCaption(view);
  f->AfterTexts();
  PageReady = ready;
}

void PageUnit::PageState(uint16_t) {
  TPageFrame* f = Instance(0);
  if (!f) return;
  const uint16_t rights = f->OwnLine().rights();
  const bool honourReadOnly = f->OwnLine().honourReadOnly;
  for (const auto& e : f->editors_) {
    e->ApplyEditRights(rights);
    uint8_t kind = 0;
    uint32_t attr = 0;
    if (honourReadOnly && DevGet_bus_ob_flg(e->FieldAddress(), kind, attr) && !VarWritable(attr)) e->ShowReadOnly();
  }
  for (const auto& c : f->controls_) c->ApplyRights(rights);
  f->StatePage(rights);
}

void PageUnit::PageSize(uint8_t view, PageSizeInfo* info) {
  TPageFrame* f = Instance(view);
  if (!f || !info) return;
  int h = 0, w = 0;
  f->PageExtent(h, w);
  info->Height = h;
  info->Width = w;
  const int mode = f->PageSizeMode();
  info->Mode = mode >= 0 ? static_cast<uint8_t>(mode) : options_.sizeMode;
}

void PageUnit::TakeSnapshot(TPageFrame* f) {
  // The vectors keep their room from tick to tick: a page tick (every
  // 10 ms) allocates nothing once the page has run a while. The walk's own
  // room is shared by the pages of the thread: a tick runs to its end
  // before another page's tick (a snapshot calls no page back).
  thread_local std::vector<PageWatchList*> lists;
  thread_local std::vector<PageWatchField> extra;
  lists.assign(lists_.begin(), lists_.end());
  for (std::size_t i = 0; i < f->cycle_.Count(); ++i) {
    const PageRequest& r = f->cycle_.Step(i);
    if (r.kind == PageRequest::kList && r.list && std::find(lists.begin(), lists.end(), r.list) == lists.end())
      lists.push_back(r.list);
    if (r.kind == PageRequest::kObject && r.object) r.object->Take();
  }
  extra.clear();
  for (const auto& c : f->controls_) c->Watched(extra);
  const PageLine& line = f->OwnLine();
  const auto sameField = [](const PageWatchField& a, const PageWatchField& b) {
    return a.offset == b.offset && a.size == b.size && a.live == b.live && a.receivedOffset == b.receivedOffset;
  };
  const auto kept = [&](uint32_t changes) {
    return snapshotTaken_ && changes == snapshotChanges_ && lists == snapshotLists_ &&
           std::equal(extra.begin(), extra.end(), snapshotExtra_.begin(), snapshotExtra_.end(), sameField);
  };
  // The count read first without the lock: a tick whose count stayed has
  // nothing to copy (a reply still writing counts when it is done, and the
  // next tick copies it), and takes no lock.
  if (kept(ReadBackChanges())) return;
  std::lock_guard<std::mutex> lk(line.lock());
  // Counted under the lock after the bytes: a reply either shows in the
  // count and the bytes here, or in neither.
  const uint32_t changes = ReadBackChanges();
  if (kept(changes)) return;
  snapshotTaken_ = true;
  snapshotChanges_ = changes;
  snapshotLists_.assign(lists.begin(), lists.end());
  snapshotExtra_.assign(extra.begin(), extra.end());
  snapshot_.clear();
  for (PageWatchList* l : lists) {
    // The line's blocks looked up once a list (a tick copies every field
    // of the page's lists: tens of them).
    const LinePlaces places(l->Line());
    for (uint16_t i = 0; i < l->Count(); ++i) {
      const PageWatchField& w = l->Field(i);
      const uint8_t* shown = places.Shown(w);
      const uint8_t* rb = places.ReadBack(w);
      if (!shown || !rb) continue;
      Snap s{shown, w.size, {}};
      std::memcpy(s.bytes, rb, s.size);
      snapshot_.push_back(s);
    }
  }
  for (const PageWatchField& w : extra) {
    const void* shown = ShownPlace(line, w);
    const void* rb = ReadBackPlace(line, w);
    if (!shown || !rb) continue;
    Snap s{shown, w.size, {}};
    std::memcpy(s.bytes, rb, s.size);
    snapshot_.push_back(s);
  }
  // In the order of their places, for the refresh's look-ups (each editor
  // and display asks for its field); a place copied twice answers with its
  // first copy, as before.
  std::stable_sort(snapshot_.begin(), snapshot_.end(),
                   [](const Snap& a, const Snap& b) { return SnapBefore(a.field, b.field); });
}

const void* PageUnit::ReadBack(const void* field) const {
  const auto it = std::lower_bound(snapshot_.begin(), snapshot_.end(), field,
                                   [](const Snap& s, const void* f) { return SnapBefore(s.field, f); });
  return it != snapshot_.end() && it->field == field ? it->bytes : nullptr;
}

void PageUnit::Timer_comTimer() {
  TPageFrame* f = Instance(0);
  if (!f || inTick_) return;
  struct Guard {
    bool& b;
    explicit Guard(bool& x) : b(x) { b = true; }
    ~Guard() { b = false; }
  } guard(inTick_);
  // A tick that leaves nothing to do at the next one lets that one wait for
  // the frame's wake-ups (one interval at most): no request of the page was
  // refused now, no write waits to be read back, the next tick would
  // not send a read and no step of the page's own pace is due by then. A
  // read that went out is answered while the tick waits: its reply is
  // shown at the frame's next wake-up, not at a wake-up of its own.
  // Retries, reads and paced steps keep their pace; an idle page then
  // costs few wake-ups of its own.
  bool refused = false;
  f->stepTold_ = false;
  // The clock read once for the tick, after its refresh: for its read
  // and its wait rule.
  struct MayWait {
    PageUnit& unit;
    const bool& refused;
    uint32_t now = 0;
    bool clockRead = false;
    ~MayWait() {
      TPageFrame* g = unit.Instance(0);
      if (!g) return;
      if (!clockRead) now = GetTickCount();
      const uint32_t tick = g->Timer_com->Interval;
      const uint32_t sinceRead = now - unit.PageReadTick;
      // Without normal communication a read sends nothing: its tick may wait too.
      const bool readsNext = sinceRead + tick > g->ReadInterval() && LinkFlagTest(1, LF1_NORMAL_COM);
      // A step due by the next tick's time: that tick keeps its time.
      const bool stepNext = g->stepTold_ && static_cast<int32_t>(g->stepDueAt_ - now) <= static_cast<int32_t>(tick);
      TimerMayWait(g->Timer_com, !refused && !unit.holdRefresh_ && !readsNext && !stepNext);
    }
  } mayWait{*this, refused};
  f->TimerPage();
  if (sendsSeen_ != PageSendCount()) {
    sendsSeen_ = PageSendCount();
    holdRefresh_ = true;
    // A cycle not built yet (a write right after the page opened) counts
    // the reads it will hold.
    std::size_t reads = f->cycle_.Reads();
    if (f->cycle_.Count() == 0) {
      PageRequestCycle probe;
      f->BuildCycle(probe);
      reads = probe.Reads();
    }
    readsAfterSend_ = reads ? reads : 1;
  } else if (holdRefresh_ && readsAfterSend_ == 0 && !f->OwnLine().readListOutstanding() &&
             !f->OwnLine().objectReadOutstanding()) {
    holdRefresh_ = false;
  }
  TakeSnapshot(f);
  PageRefreshGate gate = f->OwnLine().gate();
  if (holdRefresh_) gate.params = false;
  const uint8_t ready = PageReady;
  PageReady = 0;
  f->PageRefresh(gate);
  // The refresh may have taken the page away.
  if (Instance(0) == f) RefreshLive(f, gate);
  PageReady = ready;
  f = Instance(0);
  if (!f) return;

  const uint32_t now = GetTickCount();
  mayWait.now = now;
  mayWait.clockRead = true;
  if (static_cast<uint32_t>(now - PageReadTick) <= f->ReadInterval()) return;
  PageRequestCycle& cycle = f->cycle_;
  // Starting over, the page chooses its requests again (tab, mode, model
  // or a field may have changed).
  const PageRequest* step = cycle.Current([f](PageRequestCycle& c) { f->BuildCycle(c); });
  if (!step) return;
  const PageRequest r = *step;
  if (!SendStep(f, r)) {  // refused: the same request next tick, or the next one
    refused = true;
    if (f->SkipsRefused(r)) cycle.Advance();
    return;
  }
  PageReadTick = now;
  if (holdRefresh_ && r.kind != PageRequest::kBlock && readsAfterSend_) --readsAfterSend_;
  cycle.Advance();
}

bool PageUnit::SendStep(TPageFrame* f, const PageRequest& r) {
  switch (r.kind) {
    case PageRequest::kList: {
      PageWatchList* list = r.list;
      if (!list || list->Count() == 0) return true;
      // A list never resolved for the control source in force would go out
      // with keys of another bus.
      if (!list->ResolvedFor(list->Line().bus())) list->Resolve();
      // Nothing the dictionary knows under this bus: nothing to read.
      if (list->ResolvedCount() == 0) return true;
      return list->Line().readList(list->Items(), list->ResolvedCount(), f->PollMode(*list)) != 0;
    }
    case PageRequest::kObject: return PageSendObjectStep(r);
    case PageRequest::kBlock:
      // Only in normal communication, and one block request at a time, so
      // that a slow link does not fill the queue.
      if (!DrvLinkReady() || !LinkFlagTest(1, LF1_NORMAL_COM)) return true;
      if (DrvQueueCount() >= 10) return false;
      if (DrvIsQueued(CMD_REQ_BLOCK)) return false;
      f->OwnLine().requestBlock(r.block);
      return true;
  }
  return true;
}
