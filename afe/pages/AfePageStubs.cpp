// AFE pages not built yet (the same stub as the VC2 line's, on the AFE
// record): each shows the caption of its tree node in a page
// frame of the usual layout, in both views, and follows the language.
#include <cstring>

#include "afe/pages/AfePageUnits.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "platform/ui/Vcl.h"

namespace {

#define AFE_STUB_SKIP(unit)
#define AFE_STUB_ENUM(unit) kStub_##unit,
enum StubIndex : unsigned { AFE_PAGE_UNITS(AFE_STUB_SKIP, AFE_STUB_ENUM) kStubCount };

#define AFE_STUB_NAME(unit) #unit,
const char* const kStubNames[kStubCount] = {AFE_PAGE_UNITS(AFE_STUB_SKIP, AFE_STUB_NAME)};

const wchar_t* const kNotReady[4] = {L"Pagina non ancora disponibile", L"Page not available yet",
                                     L"Page pas encore disponible", L"页面尚不可用"};

class TAfeFrame_stub : public TFrame {
 public:
  ~TAfeFrame_stub() override;
  TAfeFrame_stub(TComponent* AOwner, unsigned index, uint8_t view) : TFrame(AOwner), Index(index), View(view) {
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
  TPanel* Panel_frm;
  TGroupBox* GroupBox_page;
  TLabel* Label_note;
  const unsigned Index;
  const uint8_t View;
  UnicodeString Shown;  // caption in the UI language
};

TAfeFrame_stub* g_instances[kStubCount][2] = {};

// A pointer kept past the frame's end could meet another control built in
// the same memory later.
TAfeFrame_stub::~TAfeFrame_stub() {
  for (auto& views : g_instances)
    for (TAfeFrame_stub*& f : views)
      if (f == this) f = nullptr;
}

// The instance of a view, forgotten when its host deleted it (a host that
// goes away takes its children along: marked first, then each frame
// forgets itself as it is destroyed).
TAfeFrame_stub* Live(unsigned index, uint8_t view) {
  TAfeFrame_stub*& f = g_instances[index][view];
  if (f && f->Destroying()) f = nullptr;
  return f;
}

// The caption of the node shown in the view when it belongs to this unit;
// else the unit's name.
UnicodeString CaptionOf(unsigned index, uint8_t view) {
  const PageNode* node = view < 2 ? _AFE.CurrentPageNode[view] : nullptr;
  if (node && node->Captions) return PageCaption(*node, UiLang());
  return Utf8ToWide(kStubNames[index]);
}

void StubTexts(unsigned index, uint8_t view) {
  if (view > 1) return;
  TAfeFrame_stub* f = Live(index, view);
  if (!f) return;
  f->Shown = CaptionOf(index, view);
  f->GroupBox_page->Caption = f->Shown;
  f->Label_note->Caption = kNotReady[UiLang()];
}

void StubCreate(unsigned index, uint8_t view, TWinControl* host) {
  if (view > 1) return;
  TAfeFrame_stub*& f = g_instances[index][view];
  if (!Live(index, view)) f = new TAfeFrame_stub(host, index, view);
  f->Parent = host;
  StubTexts(index, view);
}

uint8_t StubDestroy(unsigned index, uint8_t view) {
  if (view > 1) return view;
  delete Live(index, view);
  g_instances[index][view] = nullptr;
  return view;
}

void StubSize(unsigned index, uint8_t view, PageSizeInfo* info) {
  if (view > 1 || !info || !Live(index, view)) return;
  const TAfeFrame_stub* f = g_instances[index][view];
  info->Height = f->Panel_frm->GetHeight();
  info->Width = f->Panel_frm->GetWidth();
  info->Mode = 3;
}

int IndexOf(const char* unit) {
  if (!unit) return -1;
  for (unsigned i = 0; i < kStubCount; ++i)
    if (std::strcmp(kStubNames[i], unit) == 0) return static_cast<int>(i);
  return -1;
}

}  // namespace

#define AFE_STUB_DEFINE(unit)                                                                \
  namespace unit {                                                                           \
  void PageCreate(uint8_t view, TWinControl* host) { StubCreate(kStub_##unit, view, host); } \
  uint8_t PageDestroy(uint8_t view) { return StubDestroy(kStub_##unit, view); }              \
  void PageLoad(uint8_t) {}                                                                  \
  void PageTexts(uint8_t view) { StubTexts(kStub_##unit, view); }                            \
  void PageState(uint16_t) {}                                                                \
  void PageSize(uint8_t view, PageSizeInfo* info) { StubSize(kStub_##unit, view, info); }    \
  }

AFE_PAGE_UNITS(AFE_STUB_SKIP, AFE_STUB_DEFINE)

TWinControl* AfeStubPageInstance(const char* unit, uint8_t view) {
  const int i = IndexOf(unit);
  return i >= 0 && view < 2 ? Live(static_cast<unsigned>(i), view) : nullptr;
}

const wchar_t* AfeStubPageCaption(const char* unit, uint8_t view) {
  const int i = IndexOf(unit);
  if (i < 0 || view > 1 || !Live(static_cast<unsigned>(i), view)) return L"";
  return g_instances[i][view]->Shown.c_str();
}
