/*
 * Builds, refreshes, measures and destroys placeholder page frames, one per stub unit and view,
 * held in the slot table that the caller's PageStubSet points to. Creation reuses a live frame or
 * makes a new one under the host, then runs the text update, which can be repeated after a
 * language change. Frames are read through Live, so one already being destroyed counts as absent.
 * A slot is cleared by an explicit destroy or by the frame's own destructor, whichever comes
 * first.
 */
#include "pages/PageStubs.h"

#include <cstring>

#include "core/Settings.h"
#include "platform/ui/Vcl.h"

namespace {

// Indexed by UiLang(), so the order must match its language codes and these must stay within 0 to
// 3.
const wchar_t* const kNotReady[4] = {L"Pagina non ancora disponibile", L"Page not available yet",
                                     L"Page pas encore disponible", L"页面尚不可用"};

}  // namespace

class TPageStubFrame : public TFrame {
 public:
  TPageStubFrame(TComponent* AOwner, TPageStubFrame** slot) : TFrame(AOwner), Slot(slot) {
    SetBounds(0, 0, 427, 200);
    Panel_frm = new TPanel(this);
    Panel_frm->Parent = this;
    Panel_frm->SetBounds(0, 0, 427, 200);
    Panel_frm->BevelOuter = bvLowered;
    Panel_frm->BorderWidth = 3;
    Panel_frm->Caption = L"";
    GroupBox_page = new TGroupBox(this);
    GroupBox_page->Parent = Panel_frm;
    GroupBox_page->Align = alClient;
    GroupBox_page->Font->Name = L"Arial";
    GroupBox_page->Font->Size = 16;
    GroupBox_page->Font->Style = TFontStyles() << fsBold;
    GroupBox_page->Font->Color = clNavy;
    Label_note = new TLabel(this);
    Label_note->Parent = GroupBox_page;
    Label_note->SetBounds(16, 48, 380, 20);
    Label_note->Font->Name = L"Arial";
    Label_note->Font->Size = 10;
    Label_note->Font->Style = TFontStyles();
    Label_note->Font->Color = clGray;
  }
  // A pointer kept past the frame's end could meet another control built in
  // the same memory later.
  ~TPageStubFrame() override {
    // The slot may already hold a successor: Live empties it while this frame is being destroyed,
    // and PageStubCreate can then fill it. The comparison keeps the old frame from erasing the new
    // one.
    if (Slot && *Slot == this) *Slot = nullptr;
  }
  TPanel* Panel_frm;
  TGroupBox* GroupBox_page;
  TLabel* Label_note;
  TPageStubFrame** const Slot;
  // Kept as a member so that PageStubCaption can return a pointer into it.
  UnicodeString Shown;  // caption in the UI language
};

namespace {

bool Valid(const PageStubSet& set, unsigned index, uint8_t view) { return index < set.Count && view < 2; }

// The instance of a view, forgotten when its host deleted it (a host that
// goes away takes its children along: marked first, then each frame
// forgets itself as it is destroyed).
TPageStubFrame* Live(const PageStubSet& set, unsigned index, uint8_t view) {
  // Bound by reference, so the reset below reaches the shared table. Callers check index and view
  // first.
  TPageStubFrame*& f = set.Slots[index][view];
  if (f && f->Destroying()) f = nullptr;
  return f;
}

// The caption of the node shown in the view; else the unit's name.
UnicodeString CaptionOf(const PageStubSet& set, unsigned index, uint8_t view) {
  const PageNode* node = set.CurrentPageNode ? set.CurrentPageNode[view] : nullptr;
  if (node && node->Captions) return PageCaption(*node, UiLang());
  return Utf8ToWide(set.Names[index]);
}

int IndexOf(const PageStubSet& set, const char* unit) {
  if (!unit) return -1;
  for (unsigned i = 0; i < set.Count; ++i)
    if (std::strcmp(set.Names[i], unit) == 0) return static_cast<int>(i);
  return -1;
}

}  // namespace

void PageStubTexts(const PageStubSet& set, unsigned index, uint8_t view) {
  if (!Valid(set, index, view)) return;
  TPageStubFrame* f = Live(set, index, view);
  if (!f) return;
  f->Shown = CaptionOf(set, index, view);
  f->GroupBox_page->Caption = f->Shown;
  f->Label_note->Caption = kNotReady[UiLang()];
}

void PageStubCreate(const PageStubSet& set, unsigned index, uint8_t view, TWinControl* host) {
  if (!Valid(set, index, view)) return;
  TPageStubFrame*& f = set.Slots[index][view];
  // The frame keeps the address of its slot, so the table must outlive it.
  if (!Live(set, index, view)) f = new TPageStubFrame(host, &f);
  f->Parent = host;
  PageStubTexts(set, index, view);
}

uint8_t PageStubDestroy(const PageStubSet& set, unsigned index, uint8_t view) {
  if (!Valid(set, index, view)) return view;
  // A frame already being destroyed comes back as null, so it is not deleted twice.
  delete Live(set, index, view);
  set.Slots[index][view] = nullptr;
  return view;
}

void PageStubSize(const PageStubSet& set, unsigned index, uint8_t view, PageSizeInfo* info) {
  if (!Valid(set, index, view) || !info) return;
  const TPageStubFrame* f = Live(set, index, view);
  if (!f) return;
  info->Height = f->Panel_frm->GetHeight();
  info->Width = f->Panel_frm->GetWidth();
  info->Mode = 3;
}

TWinControl* PageStubInstance(const PageStubSet& set, const char* unit, uint8_t view) {
  const int i = IndexOf(set, unit);
  // The sign is tested before the cast, since -1 would become a huge index.
  return i >= 0 && view < 2 ? Live(set, static_cast<unsigned>(i), view) : nullptr;
}

const wchar_t* PageStubCaption(const PageStubSet& set, const char* unit, uint8_t view) {
  const int i = IndexOf(set, unit);
  if (i < 0 || view > 1) return L"";
  const TPageStubFrame* f = Live(set, static_cast<unsigned>(i), view);
  // The pointer lasts only until the next text update or the frame's destruction.
  return f ? f->Shown.c_str() : L"";
}
