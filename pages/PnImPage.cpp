/*
 * Builds a read-only page of five identification texts and fills it from one object of the line's
 * image. The constructor makes the groups, memos and panels; TextsPage() gives the translated
 * captions, and ShowBlock() decodes the object and writes the values. Captions and values are kept
 * apart, so a change of language does not touch the data shown.
 */
#include "pages/PnImPage.h"

#include "links/msg/PrfIdent.h"
#include "pages/PageBlocks.h"

namespace {

const LangText4 kFunction = {{L"Funzione", L"Function", L"Fonction", L"功能"}};
const LangText4 kLocation = {{L"Posizione", L"Location", L"Emplacement", L"位置"}};
const LangText4 kDate = {{L"Data", L"Date", L"Date", L"日期"}};
const LangText4 kDescriptor = {{L"Descrittore", L"Descriptor", L"Descripteur", L"描述符"}};
const LangText4 kSignature = {{L"Firma", L"Signature", L"Signature", L"签名"}};


// The owner frees the group, so callers keep only a plain pointer. Left and width are fixed; a
// nested group needs its own SetBounds() afterwards.
TGroupBox* RecordGroup(TComponent* owner, TWinControl* parent, const wchar_t* caption, int top, int height) {
  auto* g = new TGroupBox(owner);
  g->Parent = parent;
  g->SetBounds(6, top, 436, height);
  g->Caption = caption;
  g->Font->Name = L"Arial";
  g->Font->Height = -13;
  g->Font->Style = TFontStyles() << fsBold;
  g->Font->Color = clNavy;
  return g;
}

TMemo* ReadOnlyMemo(TComponent* owner, TWinControl* parent) {
  auto* m = new TMemo(owner);
  m->Parent = parent;
  m->Align = alClient;
  m->ReadOnly = true;
  m->WordWrap = true;
  m->Font->Name = L"Arial";
  m->Font->Height = -13;
  // The memo sits in a bold navy group and would inherit that font, so style and colour are set
  // back to plain black.
  m->Font->Style = TFontStyles();
  m->Font->Color = clBlack;
  return m;
}

// A row: its caption at the left, the text panel at its right.
TPanel* TextRow(TComponent* owner, TWinControl* parent, int top, TPanel*& value) {
  // Hands back two panels: the row, whose caption is the field's name, as the result, and the
  // panel for the value through the reference.
  TPanel* row = NewPlainPanel(owner, parent, 8, top, 420, 28);
  value = NewTextPanel(owner, row, 130, 2, 286, true);
  return row;
}

UnicodeString TextOf(const char* s) { return UnicodeString(IdentText(s).c_str()); }

}  // namespace

TPnImFrame::TPnImFrame(TComponent* owner, uint8_t view, const PnImPageLine& line)
    : TObjectBlockFrame(owner, view, 470, 470, line.object(), true) {  // the I&M4 record inside the sheet
  GroupBox_Profinet = NewTitleGroup(Panel_frm, 16);
  GroupBox_Profinet->Caption = line.title;
  PageControl_rif_coppia = new TPageControl(this);
  PageControl_rif_coppia->Parent = GroupBox_Profinet;
  PageControl_rif_coppia->Align = alClient;
  TabSheet8 = NewTabSheet(PageControl_rif_coppia);
  TabSheet8->Caption = line.tab;
  GroupBox1 = RecordGroup(this, TabSheet8, L"I&M1", 4, 150);
  GroupBox_prf_Function = RecordGroup(this, GroupBox1, L"", 20, 80);
  // Replaces the bounds RecordGroup() gave: 420 wide at 8 fits inside the 436 of the outer group.
  GroupBox_prf_Function->SetBounds(8, 20, 420, 82);
  Memo_prf_IM_Tag_Function = ReadOnlyMemo(this, GroupBox_prf_Function);
  Panel_prf_Location = TextRow(this, GroupBox1, 110, Panel_prf_IM_Tag_Location);
  GroupBox2 = RecordGroup(this, TabSheet8, L"I&M2", 158, 56);
  Panel_prf_date = TextRow(this, GroupBox2, 20, Panel_prf_IM_Date);
  // The outer groups are stacked 4 pixels apart: this one ends at 218 + 90 = 308 and the next
  // starts at 312. A changed height means moving those below it.
  GroupBox4 = RecordGroup(this, TabSheet8, L"I&M3", 218, 90);
  GroupBox_prf_Descriptor = RecordGroup(this, GroupBox4, L"", 20, 64);
  GroupBox_prf_Descriptor->SetBounds(8, 20, 420, 64);
  Memo_prf_IM_Descriptor = ReadOnlyMemo(this, GroupBox_prf_Descriptor);
  GroupBox6 = RecordGroup(this, TabSheet8, L"I&M4", 312, 90);
  GroupBox_prf_Signature = RecordGroup(this, GroupBox6, L"", 20, 64);
  GroupBox_prf_Signature->SetBounds(8, 20, 420, 64);
  Memo_prf_IM_Signature = ReadOnlyMemo(this, GroupBox_prf_Signature);
}

void TPnImFrame::TextsPage() {
  GroupBox_prf_Function->Caption = Tx(kFunction);
  Panel_prf_Location->Caption = Tx(kLocation);
  Panel_prf_date->Caption = Tx(kDate);
  GroupBox_prf_Descriptor->Caption = Tx(kDescriptor);
  GroupBox_prf_Signature->Caption = Tx(kSignature);
}

void TPnImFrame::ShowBlock() {
  PnImRecord r;
  // In view 1 the record keeps its initial state, which gives the empty fields; the same
  // assignments then serve both views.
  if (ViewIndex == 0) ReadPnImObject(Block().ShownBytes(), kPnImObjectBytes, r);
  Memo_prf_IM_Tag_Function->Text = TextOf(r.Function);
  Panel_prf_IM_Tag_Location->Caption = TextOf(r.Location);
  Panel_prf_IM_Date->Caption = TextOf(r.Date);
  Memo_prf_IM_Descriptor->Text = TextOf(r.Descriptor);
  Memo_prf_IM_Signature->Text = TextOf(r.Signature);
}
