/*
 * Builds one row per digital input with an editor for its filter time, and hides the rows of
 * inputs that do not apply to the drive in use. The constructor creates all rows once; later
 * passes only show, hide and restack them and fit the frame height to the last visible one. The
 * drive model decides which of two watch lists is polled, and model and bus type together decide
 * the visible rows. Row building and row stacking are free functions that work on a page frame
 * passed in.
 */
#include "vc2/pages/Vc2frm_input_flt.h"

#include "core/DevDict.h"
#include "vc2/main/logic/Vc2Logic.h"

namespace {

// The filter time of each input, I.0 .. I.10.
constexpr DictImageField kFilter[TVC2Frame_input_flt::kInputs] = {
    Vc2Fields::kFilterTimeInput0, Vc2Fields::kFilterTimeInput1, Vc2Fields::kFilterTimeInput2,
    Vc2Fields::kFilterTimeInput3, Vc2Fields::kFilterTimeInput4, Vc2Fields::kFilterTimeInput5,
    Vc2Fields::kFilterTimeInput6, Vc2Fields::kFilterTimeInput7, Vc2Fields::kFilterTimeInput8,
    Vc2Fields::kFilterTimeInput9, Vc2Fields::kFilterTimeInput10};
constexpr int kRowHeight = 30;
constexpr int kFirstRowTop = 24;


// Polled for models other than 2 and 3. Inputs 6 and 7 stay in the list even when the bus type
// hides their rows.
Vc2WatchList g_listA{PageImg(kFilter[0]), PageImg(kFilter[1]), PageImg(kFilter[2]), PageImg(kFilter[3]),
                     PageImg(kFilter[4]), PageImg(kFilter[5]), PageImg(kFilter[6]), PageImg(kFilter[7])};
Vc2WatchList g_listB{PageImg(kFilter[0]), PageImg(kFilter[1]), PageImg(kFilter[2]), PageImg(kFilter[3]),
                     PageImg(kFilter[4]), PageImg(kFilter[5]), PageImg(kFilter[6]), PageImg(kFilter[7]),
                     PageImg(kFilter[8]), PageImg(kFilter[9]), PageImg(kFilter[10])};

}  // namespace

const LangText4 kInputFilterTitle = {
    {L"Filtro ingressi digitali", L"Filter digital inputs", L"Filtre entrées numériques", L"滤波器数字量输入"}};

namespace {

PageUnit g_unit{"Vc2frm_input_flt", MakePageFrame<TVC2Frame_input_flt>, {&g_listA, &g_listB}};

// Asks for the drive model on each call, so a model change takes effect at the next layout or poll
// without any stored state to renew.
bool LargeModel() {
  const unsigned model = Vc2DriveModel();
  return model == 2 || model == 3;
}

}  // namespace

// Entry i of each output array belongs to input I.i. The panels are owned by the frame, so the
// arrays hold plain pointers that the caller must not delete.
void MakeInputFilterRows(TPageFrame& frame, TGroupBox*& group, TPanel* rows[kInputFilterRows],
                         TPanel* labels[kInputFilterRows], TFlowPanel* hosts[kInputFilterRows]) {
  group = frame.NewTitleGroup(frame.Panel_frm, 19);
  for (int i = 0; i < kInputFilterRows; ++i) {
    TPanel* row = new TPanel(&frame);
    row->Parent = group;
    row->BevelOuter = bvNone;
    row->Caption = L"";
    // Row i starts at 24 + 30 * i, for example row 3 at 114. LayoutInputFilterRows moves the
    // visible rows again later.
    row->SetBounds(6, kFirstRowTop + i * kRowHeight, 459 - 24, kRowHeight);
    rows[i] = row;
    TPanel* label = new TPanel(&frame);
    label->Parent = row;
    label->Align = alLeft;
    label->Width = 32;
    label->BevelOuter = bvNone;
    label->Font->Name = L"Arial";
    label->Font->Height = -15;
    label->Font->Style = TFontStyles();
    label->Font->Color = clBlue;
    label->Caption = L"I." + std::to_wstring(i);
    labels[i] = label;
    TFlowPanel* host = frame.NewFieldPanel(row, kRowHeight, 13);
    host->Align = alClient;
    hosts[i] = host;
  }
}

// Closes the gaps left by hidden rows and returns the index of the last visible one. With no row
// shown it returns 0 and takes the height from row 0.
int LayoutInputFilterRows(TPageFrame& frame, TPanel* const rows[kInputFilterRows],
                          const bool shown[kInputFilterRows]) {
  int top = kFirstRowTop;
  int last = 0;
  for (int i = 0; i < kInputFilterRows; ++i) {
    rows[i]->Visible = shown[i];
    if (!shown[i]) continue;
    rows[i]->Top = top;
    top += kRowHeight;
    last = i;
  }
  // With rows 0 to 5 shown, the last top is 174 and the height 174 + 30 + 15 = 219.
  const int height = rows[last]->GetTop() + rows[last]->GetHeight() + 15;
  frame.Panel_frm->Height = height;
  frame.Height = height;
  return last;
}

TVC2Frame_input_flt::TVC2Frame_input_flt(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 459, 383, kVc2PageLine) {
  MakeInputFilterRows(*this, GroupBox_input_digitali, Panel_In, Panel_InLabel, FlowPanel_input_flt_timer);
}

void TVC2Frame_input_flt::CreateEditors() {
  for (int i = 0; i < kInputs; ++i) AddEditor<uint16_t>(FlowPanel_input_flt_timer[i], kFilter[i], 70);
}

// On bus types 0 and 1 a small model shows 8 rows and a large one 11. On other bus types it is 6
// and 8.
void TVC2Frame_input_flt::LayoutRows() {
  const bool large = LargeModel();
  const uint16_t bus = DevBusTypeOfSlot(ViewIndex);
  bool shown[kInputs];
  for (int i = 0; i < kInputs; ++i) shown[i] = i < 6;
  if (bus == 0 || bus == 1) {
    shown[6] = shown[7] = true;
    shown[8] = shown[9] = shown[10] = large;
  } else {
    shown[6] = shown[7] = large;
  }
  lastRow_ = LayoutInputFilterRows(*this, Panel_In, shown);
}

void TVC2Frame_input_flt::LoadPage() { LayoutRows(); }

void TVC2Frame_input_flt::TextsPage() {
  GroupBox_input_digitali->Caption = Tx(kInputFilterTitle);
  LayoutRows();
}

// Uses the same model test as LayoutRows, so that the visible rows are covered: a small model
// never shows a row above input 7, the end of list A.
PageWatchList* TVC2Frame_input_flt::PolledList() { return LargeModel() ? &g_listB : &g_listA; }

// Resolves both lists, because a model change can switch PolledList from one to the other.
void TVC2Frame_input_flt::ResolveLists() {
  g_listA.Resolve();
  g_listB.Resolve();
}

namespace Vc2frm_input_flt {
PageWatchList& ListA() { return g_listA; }
PageWatchList& ListB() { return g_listB; }
}  // namespace Vc2frm_input_flt

PAGE_UNIT_CALLBACKS(Vc2frm_input_flt, g_unit)
