// A tool window with the usual controls, drawn off-screen and saved as
// PNG (testing::TempDir()/sample-form.png) for a look by eye.
#include "UiFixture.h"
#include "tests/support/NewChild.h"

namespace {

// Fills a 640 x 420 form in its constructor with controls and sample data, some of it drawn by
// handlers. The first test shows the form, grabs it to a PNG, loads that file back and checks its
// size and two pixels. Those pixel positions repeat numbers from the constructor, so moving the
// paint box or its ellipse means changing the test too. The handlers and the test reach Grid, Box
// and Status through the public fields. The second test builds another window in its own body and
// checks little beyond the saving, leaving the rest to the eye.
class SampleForm : public TForm {
 public:
  explicit SampleForm(TComponent* owner) : TForm(owner) {
    Caption = L"Sample tool window";
    ClientWidth = 640;
    ClientHeight = 420;
    auto* menu = new TMainMenu(this);
    for (const wchar_t* cap : {L"&File", L"&Drive", L"&Help"}) {
      auto* it = new TMenuItem(this);
      it->Caption = cap;
      menu->Items->Add(it);
    }
    Menu = menu;
    Status = new TStatusBar(this);
    Status->Parent = this;
    Status->Panels->Add()->Width = 120;
    Status->Panels->GetItems(0)->Text = L"Link: USB";
    Status->Panels->Add()->Width = 80;
    // Only an owner-drawn panel is handed to OnDrawPanel. The test looks for the lime colour in
    // this same panel, index 1.
    Status->Panels->GetItems(1)->Style = psOwnerDraw;
    Status->Panels->Add()->Text = L"Ready";
    // The handler does not look at which panel it gets, so a second owner-drawn panel would turn
    // lime as well.
    Status->OnDrawPanel = [](TStatusBar* sb, TStatusPanel*, const TRect& r) {
      sb->Canvas->Brush->Color = clLime;
      sb->Canvas->FillRect(r);
    };
    Tree = new TTreeView(this);
    Tree->Parent = this;
    Tree->Align = alLeft;
    Tree->Width = 150;
    TTreeNode* drive = Tree->Items->Add(nullptr, L"Drive");
    for (const wchar_t* p : {L"Current Regulator", L"Speed Regulator", L"Flux Regulation"})
      Tree->Items->AddChild(drive, p);
    TTreeNode* motor = Tree->Items->Add(nullptr, L"Motor Data");
    Tree->Items->AddChild(motor, L"Feedback");
    Tree->FullExpand();
    // Item counts from 0, so this selects the second child, "Speed Regulator".
    Tree->Selected = drive->Item[1];
    Top = new TPanel(this);
    Top->Parent = this;
    Top->Align = alTop;
    Top->Height = 34;
    Top->Caption = L"";
    Combo = new TComboBox(this);
    Combo->Parent = Top;
    Combo->SetBounds(6, 6, 160, 21);
    Combo->Style = csDropDownList;
    Combo->Items->Text = L"VC1\r\nVC2 USB\r\nVC2 Ethernet";
    // Set after the items, as the index refers to them: 1 is "VC2 USB".
    Combo->ItemIndex = 1;
    auto* btn = new TButton(this);
    btn->Parent = Top;
    btn->SetBounds(176, 5, 75, 25);
    btn->Caption = L"&Connect";
    auto* chk = new TCheckBox(this);
    chk->Parent = Top;
    chk->SetBounds(262, 9, 100, 17);
    chk->Caption = L"Auto save";
    chk->Checked = true;
    Grid = new TStringGrid(this);
    Grid->Parent = this;
    // The grid is not aligned, so its place is worked out by hand: 10 pixels right of the 150 wide
    // tree and 10 below the 34 high top panel.
    Grid->SetBounds(160, 44, 300, 150);
    Grid->ColCount = 4;
    Grid->RowCount = 6;
    Grid->DefaultColWidth = 70;
    Grid->DefaultRowHeight = 20;
    const wchar_t* heads[] = {L"Par", L"Value", L"Min", L"Max"};
    // Cells takes the column first, then the row; row 0 holds the headings and the data starts at
    // row 1.
    for (int c = 0; c < 4; ++c) Grid->Cells[c][0] = heads[c];
    for (int r = 1; r < 6; ++r) {
      Grid->Cells[0][r] = L"P" + std::to_wstring(r);
      Grid->Cells[1][r] = std::to_wstring(r * 125);
      Grid->Cells[2][r] = L"0";
      Grid->Cells[3][r] = L"65535";
    }
    Grid->OnDrawCell = [this](TObject*, int c, int r, const TRect& rect, TGridDrawState st) {
      // Marks the one cell that holds 250 (row 2 times 125). While it is selected the handler
      // leaves it alone, so the selection colours stay visible.
      if (c == 1 && r == 2 && !st.Contains(gdSelected)) {
        Grid->Canvas->Brush->Color = clYellow;
        Grid->Canvas->TextRect(rect, rect.Left + 2, rect.Top + 2, Grid->Cells[c][r]);
      }
    };
    Memo = new TMemo(this);
    Memo->Parent = this;
    Memo->SetBounds(160, 204, 300, 90);
    Memo->ScrollBars = ssVertical;
    Memo->Lines->Add(L"Drive connected.");
    Memo->Lines->Add(L"Firmware 4.39.02");
    Box = new TPaintBox(this);
    Box->Parent = this;
    Box->SetBounds(470, 44, 160, 150);
    Box->OnPaint = [this](TObject*) {
      TCanvas* c = Box->Canvas;
      // The brush is still red from the ellipse of the previous paint, so white has to be set
      // again before the background is filled.
      c->Brush->Color = clWhite;
      c->FillRect(TRect(0, 0, Box->Width, Box->Height));
      c->Pen->Color = clNavy;
      c->Pen->Width = 2;
      c->MoveTo(10, 130);
      c->LineTo(60, 40);
      c->LineTo(110, 100);
      c->LineTo(150, 20);
      c->Brush->Color = clRed;
      // The centre is at 75,115 in the box, the point the test reads; drawn last, the ellipse lies
      // over the lines.
      c->Ellipse(60, 100, 90, 130);
    };
    auto* group = NewChild<TGroupBox>(this);
    group->SetBounds(160, 300, 300, 70);
    group->Caption = L"Current Regulator";
    auto* lbl = new TLabel(this);
    lbl->Parent = group;
    lbl->SetBounds(10, 26, 60, 13);
    lbl->Caption = L"Kp Corrente";
    auto* ed = new TEdit(this);
    ed->Parent = group;
    ed->SetBounds(100, 22, 60, 21);
    ed->Text = L"1200";
    ed->Alignment = taRightJustify;
    auto* ud = new TUpDown(this);
    ud->Parent = group;
    ud->Associate = ed;
    auto* bar = NewChild<TProgressBar>(this);
    bar->SetBounds(470, 204, 160, 17);
    bar->Position = 60;
  }
  TStatusBar* Status;
  TTreeView* Tree;
  TPanel* Top;
  TComboBox* Combo;
  TStringGrid* Grid;
  TMemo* Memo;
  TPaintBox* Box;
};

using SampleWindow = UiFixture;

TEST_F(SampleWindow, DrawsOffscreenAndSavesAPng) {
  // The form has no owner, since it lives on the stack and is destroyed at the end of the test.
  SampleForm f(nullptr);
  f.Show();
  UiTest::ProcessMessages();
  std::wstring path = Utf8ToWide(testing::TempDir()) + L"sample-form.png";
  ASSERT_TRUE(UiTest::GrabToPng(&f, path));
  TBitmap img;
  ASSERT_TRUE(img.LoadFromFile(path));
  EXPECT_EQ(img.Width, 640);
  // The picture holds the menu bar above the client area. With a menu 20 high it would be 440
  // high, and client row 44 would be picture row 64.
  EXPECT_EQ(img.Height, 420 + f.MenuHeight());
  // The paint box's red ellipse and the owner-drawn status panel are there.
  int menu = f.MenuHeight();
  // Box corner plus ellipse centre: x is 470 + 75 = 545, y is 44 + 115 = 159 below the menu.
  EXPECT_EQ(img.Canvas()->Pixels[470 + 75][menu + 44 + 115], clRed);
  TRect sp = f.Status->PanelRect(1);
  // PanelRect counts from the status bar's corner, so the bar's Top and the menu height are added;
  // 5 and 3 pixels more step inside the panel's edge.
  EXPECT_EQ(img.Canvas()->Pixels[sp.Left + 5][menu + f.Status->Top + sp.Top + 3], clLime);
  // An exception in a handler would be reported in a message box, so none may have appeared.
  EXPECT_EQ(Boxes().Count(), 0);
}

}  // namespace

namespace {

// The rest of the controls on one window (testing::TempDir()/sample-form-2.png).
TEST_F(SampleWindow, SecondWindowWithTheOtherControls) {
  TForm f(nullptr);
  f.Caption = L"More controls";
  f.ClientWidth = 520;
  f.ClientHeight = 300;
  auto* pc = NewChild<TPageControl>(&f);
  pc->SetBounds(8, 8, 250, 180);
  for (const wchar_t* cap : {L"General", L"Hidden", L"Limits"}) {
    auto* ts = new TTabSheet(&f);
    ts->PageControl = pc;
    ts->Caption = cap;
  }
  // Hides the middle tab; its sheet keeps index 1 in Pages, and the first page must still be the
  // current one at the end.
  pc->Pages[1]->TabVisible = false;
  auto* rg = new TRadioGroup(&f);
  rg->Parent = pc->Pages[0];
  rg->SetBounds(8, 8, 220, 70);
  rg->Caption = L"Mode";
  // Three items in two columns need a second row.
  rg->Columns = 2;
  rg->Items->Text = L"Speed\r\nTorque\r\nPosition";
  rg->ItemIndex = 2;
  auto* st = new TStaticText(&f);
  st->Parent = pc->Pages[0];
  st->SetBounds(8, 90, 100, 17);
  st->BorderStyle = sbsSunken;
  st->Caption = L"Static text";
  auto* lb = NewChild<TListBox>(&f);
  lb->SetBounds(270, 8, 110, 90);
  lb->Items->Text = L"ttyS0\r\nttyUSB0\r\nttyACM0";
  lb->ItemIndex = 1;
  auto* tr = NewChild<TTrackBar>(&f);
  tr->SetBounds(270, 104, 150, 30);
  tr->Position = 4;
  auto* sb = NewChild<TScrollBar>(&f);
  sb->SetBounds(270, 140, 150, 17);
  sb->Position = 30;
  TBitmap* glyph = nullptr;
  auto* bb = NewChild<TBitBtn>(&f);
  bb->SetBounds(390, 8, 110, 28);
  bb->Kind = bkOK;
  // The picture is drawn straight onto the button's own bitmap, so nothing is assigned back
  // afterwards. The circle leaves the corners of the 16 x 16 square fuchsia.
  glyph = bb->Glyph;
  glyph->SetSize(16, 16);
  glyph->Canvas()->Brush->Color = clFuchsia;
  glyph->Canvas()->FillRect(TRect(0, 0, 16, 16));
  glyph->Canvas()->Brush->Color = clGreen;
  glyph->Canvas()->Ellipse(2, 2, 14, 14);
  for (int i = 0; i < 3; ++i) {
    auto* sp = NewChild<TSpeedButton>(&f);
    sp->SetBounds(390 + i * 25, 44, 23, 22);
    sp->Caption = std::to_wstring(i + 1);
    // One shared group number other than 0 makes the three buttons exclusive: with the second one
    // down, the others are up.
    sp->GroupIndex = 1;
    sp->Flat = true;
    if (i == 1) sp->Down = true;
  }
  auto* sh = NewChild<TShape>(&f);
  sh->SetBounds(390, 74, 30, 30);
  sh->Shape = stCircle;
  sh->Brush->Color = clLime;
  auto* bev = NewChild<TBevel>(&f);
  bev->SetBounds(8, 196, 500, 2);
  bev->Shape = bsTopLine;
  auto* me = NewChild<TMaskEdit>(&f);
  me->SetBounds(8, 206, 100, 21);
  me->EditMask = L"!99/99/0000;1;_";
  auto* tb = NewChild<TToolBar>(&f);
  tb->Align = alBottom;
  tb->ShowCaptions = true;
  for (const wchar_t* cap : {L"Read", L"Write"}) {
    auto* b = new TToolButton(&f);
    b->Parent = tb;
    b->Caption = cap;
  }
  tb->ButtonWidth = 50;
  auto* stb = NewChild<TStatusBar>(&f);
  // In this mode the bar shows SimpleText in place of separate panels.
  stb->SimplePanel = true;
  stb->SimpleText = L"Simple status text";
  f.Show();
  std::wstring path = Utf8ToWide(testing::TempDir()) + L"sample-form-2.png";
  // This picture is not loaded back: the test asks only that it was saved.
  ASSERT_TRUE(UiTest::GrabToPng(&f, path));
  EXPECT_EQ(pc->TabIndex, 0);
  EXPECT_EQ(Boxes().Count(), 0);
}

}  // namespace
