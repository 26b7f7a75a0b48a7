/*
 * Keeps a positioning page in step with a mode word and three flag words, and switches it between
 * a single-position layout and a position table. LoadPage fills the combos, lays out the mode and,
 * in view 0, seeds the table halves and live values. A combo handler writes its choice to the
 * view's image, updates what depends on it and sends the word, while PageRefresh goes the other
 * way, from the values read back to the image and then the controls. The constructor makes only
 * the mode bar, so the derived page must have set the other panels and the grid before LoadPage
 * runs.
 */
#include "vc2/pages/position/Vc2IoPosPage.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "core/ByteOrder.h"
#include "core/DevWatch.h"
#include "core/DictFields.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/LinkMessage.h"
#include "pages/PageBlocks.h"
#include "pages/PageWidgets.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/Vc2PagePattern.h"

#include "pages/ParameterTexts.h"

namespace {

using namespace Vc2Fields;

const LangText4 kPosManagement = {{L"Gestione quote", L"Pos. management", L"Gestion des positions", L"位置管理"}};
const LangText4 kStartType = {{L"Tipo controllo pos.", L"Type pos control", L"Type contrôle pos.", L"位置控制类型"}};
const LangText4 kStartSignal = {{L"Segnale start", L"Start signal", L"Signal de départ", L"启动信号"}};
const LangText4 kContinuous = paramtext::kContinuos;
const LangText4 kAnalog1 = {{L"Analogico 1", L"Analog 1", L"Analogique 1", L"模拟 1"}};
const LangText4 kAnalog2 = {{L"Analogico 2", L"Analog 2", L"Analogique 2", L"模拟 2"}};
const LangText4 kSetAn1 = {{L"Imposta input An1", L"Set input An1", L"Régler entrée An1", L"设置输入 An1"}};
const LangText4 kSetAn2 = {{L"Imposta input An2", L"Set input An2", L"Régler entrée An2", L"设置输入 An2"}};
// The closing space separates the text from the input number that Vc2FillAnalogRoleCombo appends.
// The order of languages must match the index from UiLang.
const wchar_t* const kDigitalInput[4] = {L"In. Digitale ", L"Digital Input ", L"Entrée numérique ", L"数字输入 "};
const LangText4 kPosTypeCaption = {{L"Tipo Posizione", L"Position type", L"Type de position", L"位置类型"}};
const LangText4 kAbsolute = {{L"Assoluta", L"Absolute", L"Absolue", L"绝对"}};
const LangText4 kRelative = {{L"Relativa", L"Relative", L"Relative", L"相对"}};
const wchar_t* const kThreeDashes = L"---";

constexpr uint32_t kOffFlag1 = kPositionFlag1.offset;
constexpr uint32_t kOffFlag2 = kPositionFlag2.offset;
constexpr uint32_t kOffDriveFlag1 = kDriveFlag1.offset;

// A mode word can hold up to 65535, and shifting by the width of an int or more is undefined, so
// modes from 16 up give false before the shift. Mask 0x000C is true for modes 2 and 3 only.
bool ModeBit(uint16_t mask, uint16_t mode) { return mode < 16 && ((mask >> mode) & 1) != 0; }

}  // namespace

// The base class is given its lists from the line parameter because the Line member is not yet
// bound when the base constructor runs. The IoPosLine must outlive the frame.
TVC2IoPosFrame::TVC2IoPosFrame(TComponent* owner, uint8_t view, const IoPosLine& line, int width, int height,
                               int barWidth)
    : TVC2PosTablePollFrame(owner, view, width, height, line.SingleList, line.TableList, line.Half1,
                            line.Half2),
      Line(line) {
  ControlBar_pos = NewPlainPanel(this, Panel_frm, 0, 0, barWidth, 34);
  ControlBar_pos->Align = alTop;
  Panel_pos_mode = NewPlainPanel(this, ControlBar_pos, 4, 2, 420, 30);
  Panel_pos_mode->Font->Style = TFontStyles() << fsBold;
  ComboBox_pos_mode = new TComboBox(this);
  ComboBox_pos_mode->Parent = Panel_pos_mode;
  ComboBox_pos_mode->Style = csDropDownList;
  ComboBox_pos_mode->Align = alRight;
  ComboBox_pos_mode->Width = 230;
  ComboBox_pos_mode->OnChange = Bind(this, &TVC2IoPosFrame::ComboBox_pos_modeChange);
}

// Frees the grid first. Left to the normal order, Flag2Panels and the other members declared after
// Grid would be destroyed before it.
TVC2IoPosFrame::~TVC2IoPosFrame() { Grid.reset(); }

void TVC2IoPosFrame::AddComboRow(TWinControl* parent, int top, int width, TPanel*& p, TComboBox*& c, TPanel*& flag,
                                 TNotifyEvent change) {
  // The row is 2 less than kRow high, so rows placed 28 apart keep a small gap.
  p = NewComboRow(parent, 4, width, kRow - 2, 200, 60, c, flag);
  p->Top = top;
  c->OnChange = std::move(change);
}

uint8_t* TVC2IoPosFrame::LiveBytes(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }
uint16_t TVC2IoPosFrame::LiveU16(const DictLiveField& f) { return byteorder::Le16(LiveBytes(f)); }

// The order of the items gives their meaning, since callers pass a flag bit as the index. The
// index is set last because clearing the list drops the selection.
void TVC2IoPosFrame::FillItems(TComboBox* c, std::initializer_list<const LangText4*> items, int index) {
  c->Items->Clear();
  for (const LangText4* t : items) c->Items->Add(Tx(*t));
  c->ItemIndex = index;
}

// Read from the image on each call, so SingleLayout and TableMode follow as soon as the mode word
// is written.
uint16_t TVC2IoPosFrame::Mode() const { return ImageU16(Line.ModeOffset); }

// Item 1 sets the bit and item 0 clears it. Callers turn away an index of -1 first, because -1 & 1
// is 1 and would set the bit.
void TVC2IoPosFrame::SetBit(uint32_t offset, unsigned bit, int item) {
  SetImageU16(offset, PageWithBit(ImageU16(offset), bit, (item & 1) != 0));
}

void TVC2IoPosFrame::CreateGridEditors() {
  int sum = 0;
  for (int i = 0; i < Line.GridColumns; ++i) sum += Grid->DesignColWidths[i];
  // The width the columns leave free goes to the editors: columns adding up to 900 leave 85 of
  // 985, and 1000 leaves 0 instead of a negative width.
  Grid->CreateEditors(kTableWidth - sum > 0 ? kTableWidth - sum : 0);
  const int header = Grid->StringGrid_pos_dati->RowHeights[0] + 1;
  // The height is 15 times the header, so the division gives 15 rows and no rest. LayoutCyclePanel
  // builds the group's height from these two values.
  const int height = 15 * header;
  GridFitRows = height / header;
  GridFitRest = height % header;
}

void TVC2IoPosFrame::RelayoutToolbars() const {
  if (ViewIndex != 0) return;
  // The tool bars follow the control source of slot 0, which is why other views return above.
  if (_VxCm._DrvAfeCm.ControlSource[0] != kBusIo)
    vc2frame::ShowModbusToolbar();
  else
    vc2frame::LayoutRemoteToolbars();
}

// Item 0 is the analog input and item 1 the digital one, so the flag bit serves directly as the
// index. For input 1 on a large model the items are Analog 2 and Digital Input 9, and a flag word
// of 0x0008 (bit 3) selects the second.
void Vc2FillAnalogRoleCombo(TComboBox* combo, unsigned input, uint16_t driveFlag1) {
  static const wchar_t* const kDigital[2][2] = {{L"6", L"7"}, {L"8", L"9"}};  // [large model][input]
  const bool large = Vc2DriveModel() >= 2;
  combo->Items->Clear();
  combo->Items->Add(Tx(input == 0 ? kAnalog1 : kAnalog2));
  combo->Items->Add(UnicodeString(kDigitalInput[UiLang() & 3u]) + kDigital[large][input & 1]);
  combo->ItemIndex = PageBit(driveFlag1, 2 + input);
}

void TVC2IoPosFrame::FillInputChoices() {
  const uint16_t d = ImageU16(kOffDriveFlag1);
  Vc2FillAnalogRoleCombo(ComboBox_set_input_an0, 0, d);
  Vc2FillAnalogRoleCombo(ComboBox_set_input_an1, 1, d);
  ShowParamCaption(Image() + kOffDriveFlag1, Panel_set_input_an0, Tx(kSetAn1), nullptr, ViewIndex);
  ShowParamCaption(Image() + kOffDriveFlag1, Panel_set_input_an1, Tx(kSetAn2), nullptr, ViewIndex);
}

void TVC2IoPosFrame::ShowCommonTexts() {
  ComboBox_pos_mode->Items->Clear();
  for (uint16_t i = 0; i < Line.ModeCount; ++i) ComboBox_pos_mode->Items->Add(Tx(Line.Modes[i]));
  // A mode beyond the known ones shows no selection, and the image keeps its value.
  ComboBox_pos_mode->ItemIndex = Mode() < Line.ModeCount ? Mode() : -1;
  ShowParamCaption(Image() + Line.ModeOffset, Panel_pos_mode, Tx(kPosManagement), nullptr, ViewIndex);
  FillItems(ComboBox_tipo_single_inedge_or_cont, {&kStartSignal, &kContinuous}, PageBit(ImageU16(kOffFlag2), 3));
  ShowParamCaption(Image() + kOffFlag2, Panel_tipo_single_inedge_or_cont, Tx(kStartType), nullptr, ViewIndex);
  FillInputChoices();
  ShowParamCaption(Image() + kOffFlag1, Panel_pos_single_assol_relativ,
                   (UnicodeString(Tx(kPosTypeCaption)) + L" (Input)").c_str(), nullptr, ViewIndex);
  FillItems(ComboBox_pos_single_assol_relativ, {&kAbsolute, &kRelative}, PageBit(ImageU16(kOffFlag1), 5));
}

void TVC2IoPosFrame::ShowFlagWords() {
  const UnicodeString w = PageHexWord(ImageU16(kOffFlag2));
  Panel_flgx_tipo_single_inedge_or_cont->Caption = w;
  for (TPanel* p : Flag2Panels) p->Caption = w;
  // Under Modbus the master sets the single position's type itself.
  switch (DevBusTypeOfSlot(ViewIndex)) {
    // The row is shown only while bit 3 is clear, the start signal choice, so this must run again
    // whenever that bit changes. Other bus types leave the row's visibility as it was.
    case 0: Panel_pos_single_assol_relativ->Visible = !PageBit(ImageU16(kOffFlag2), 3); break;
    case 1: Panel_pos_single_assol_relativ->Visible = false; break;
    default: break;
  }
}

// Position flag 1 is shown here as well, which is why the handler of the position type calls this
// although it changes no drive flag.
void TVC2IoPosFrame::ShowDriveFlags() {
  const UnicodeString w = PageHexWord(ImageU16(kOffDriveFlag1));
  Panel_flgx_set_input_an0->Caption = w;
  Panel_flgx_set_input_an1->Caption = w;
  Panel_flgx_pos_single_assol_relativ->Caption = PageHexWord(ImageU16(kOffFlag1));
}

void TVC2IoPosFrame::ShowSelectionIndex() {
  if (ViewIndex != 0) {
    Panel_index_select_dat->Caption = kThreeDashes;
    Panel_pos_num_dat->Caption = kThreeDashes;
    return;
  }
  // Takes the newest read-back of both counters into the live block before they are shown. Where
  // there is no read-back, the earlier value stays.
  for (const DictLiveField* f : {&kSelectionIndex_Live688, &kPosNumber})
    if (const void* rb = ReadBack(LiveBytes(*f))) std::memcpy(LiveBytes(*f), rb, 2);
  // The same word 0xFFFF shows as -1 on a line with signed counters and as 65535 on the others.
  auto counter = [this](const DictLiveField& f) -> UnicodeString {
    const uint16_t v = LiveU16(f);
    return Line.SignedCounters ? std::to_wstring(static_cast<int16_t>(v)) : std::to_wstring(v);
  };
  const UnicodeString number = counter(kPosNumber);
  // This runs on each refresh, so the caption is set only when its text differs.
  if (Panel_pos_num_dat->Caption() != number) Panel_pos_num_dat->Caption = number;
  if (ModeBit(Line.IndexModes, Mode()))
    Panel_index_select_dat->Caption = counter(kSelectionIndex_Live688);
  else if (Panel_index_select_dat->Caption() != kThreeDashes)
    Panel_index_select_dat->Caption = kThreeDashes;
}

void TVC2IoPosFrame::LayoutCyclePanel() {
  if (!TableMode()) return;
  const int header = Grid->StringGrid_pos_dati->RowHeights[0] + 1;
  // CycleSettings starts as null, so a line with bits in CycleModes needs a page that has set it.
  // With a header of 25 and 15 fitting rows, the grid group is 375 high here and 450 in the other
  // branch.
  if (ModeBit(Line.CycleModes, Mode())) {
    Panel_set_select_cicli->Height = CycleSettings->Top() + CycleSettings->Height() + 1;
    GroupBox_tabella_quote->Height = header * GridFitRows + GridFitRest;
  } else {
    // The cycle settings are cut off; the grid takes three more rows.
    Panel_set_select_cicli->Height = Panel_posx_mis->Top() + Panel_posx_mis->Height() + 1;
    GroupBox_tabella_quote->Height = header * (GridFitRows + 3) + GridFitRest;
  }
}

// By default only the single layout's editors are filled; in the table layout ApplyMode has the
// grid show its own values.
void TVC2IoPosFrame::ShowModeEditors(bool table) {
  if (table) return;
  for (const auto& e : Editors()) e->ShowValue();
}

void TVC2IoPosFrame::SetGridColumns() {
  const int sum = Grid->SetColumns();
  Panel_frm->Width = Grid->HostWidthForColumns(Panel_frm, sum + Grid->ExtraWidth);
  // The page holds every column of the set, so its host scrolls to them
  // rather than cutting the last ones off.
  PageWidth = std::max(kTableWidth, Panel_frm->Width() + 2);
  if (!SingleLayout()) Width = PageWidth;
}

// Sizes the page for the mode in the image and swaps the sheets, hiding one before the other is
// shown. The test is for the single layout alone, so a mode beyond the known ones also gets the
// table layout.
void TVC2IoPosFrame::ApplyMode() {
  const uint16_t mode = Mode();
  if (!SingleLayout()) {
    // The column set follows the mode.
    SizeMode = 2;
    PageHeight = kTableHeight;
    Align = alNone;
    // This sets PageWidth, so it has to come before SetBounds uses it.
    SetGridColumns();
    SetBounds(Left(), Top(), PageWidth, kTableHeight);
    LayTable(mode);
    Panel_TabSheet_one->Visible = false;
    Panel_TabSheet_tab->Visible = true;
    ShowModeEditors(true);
    Grid->ShowValues();
  } else {
    SizeMode = 3;
    // The single size is not worked out here; it must be in SingleWidth and SingleHeight before
    // this branch runs.
    PageWidth = SingleWidth;
    PageHeight = SingleHeight;
    Align = alNone;
    SetBounds(Left(), Top(), SingleWidth, SingleHeight);
    LaySingle(mode);
    Panel_TabSheet_tab->Visible = false;
    Panel_TabSheet_one->Visible = true;
    ShowModeEditors(false);
  }
}

void TVC2IoPosFrame::LoadPage() {
  ComboBox_pos_mode->ItemIndex = Mode() < Line.ModeCount ? Mode() : -1;
  FillInputChoices();
  ShowFlagWords();
  ApplyMode();
  ComboBox_tipo_single_inedge_or_cont->ItemIndex = PageBit(ImageU16(kOffFlag2), 3);
  ComboBox_pos_single_assol_relativ->ItemIndex = PageBit(ImageU16(kOffFlag1), 5);
  ShowDriveFlags();
  Grid->BuildGroups();
  LoadLine();
  vc2frame::LayoutRemoteToolbars();
  // Records the mode just laid out, so that PageRefresh does not lay it out again while the drive
  // reports the same one.
  ShownPosMode = Mode();
  if (ViewIndex != 0) {
    ShowNoLiveValues();
    ShowSelectionIndex();
    return;
  }
  // The table as the page shows it is the drive's until a half is read.
  Line.Half1->Seed();
  Line.Half2->Seed();
  SeedLiveValues();
  ShowSelectionIndex();
}

void TVC2IoPosFrame::AfterTexts() {
  ShowParamLabel(LiveBytes(kSelectionIndex_Live688), Panel_index_select_str, ViewIndex);
  ShowParamLabel(LiveBytes(kPosNumber), Panel_pos_num_str, ViewIndex);
}

// Both analog roles pass the same address because they are two bits of one word.
void TVC2IoPosFrame::StatePage(uint16_t rights) {
  uint8_t* img = Image();
  ApplyEditRightsPair(img + Line.ModeOffset, ComboBox_pos_mode, Panel_pos_mode, rights);
  ApplyEditRightsPair(img + kOffFlag2, ComboBox_tipo_single_inedge_or_cont, Panel_tipo_single_inedge_or_cont, rights);
  ApplyEditRightsPair(img + kOffDriveFlag1, ComboBox_set_input_an0, Panel_set_input_an0, rights);
  ApplyEditRightsPair(img + kOffDriveFlag1, ComboBox_set_input_an1, Panel_set_input_an1, rights);
  ApplyEditRightsPair(img + kOffFlag1, ComboBox_pos_single_assol_relativ, Panel_pos_single_assol_relativ, rights);
  Grid->ApplyEditRights(rights);
}

void TVC2IoPosFrame::ComboBox_pos_modeChange(TObject*) {
  if (!Ready() || ComboBox_pos_mode->ItemIndex < 0) return;
  SetImageU16(Line.ModeOffset, static_cast<uint16_t>(ComboBox_pos_mode->ItemIndex));
  // Marks the new mode as shown, so that the next refresh does not take it for a layout still to
  // be done.
  ShownPosMode = Mode();
  ApplyMode();
  ShowFlagWords();
  if (ViewIndex != 0) return;
  // Only the two bytes of the mode word are copied, from image 0 to image 4, and the lock is
  // released before the tool bars are laid out and the word is sent.
  if (Line.KeepsSentMode) {
    std::lock_guard<std::mutex> lock(_VC2.ImageLock);
    CopyToReadBack(_VC2.DriveImage[4] + Line.ModeOffset, _VC2.DriveImage[0] + Line.ModeOffset, 2);
  }
  RelayoutToolbars();
  ShowSelectionIndex();
  SendIfLive(Line.ModeOffset);
}

void TVC2IoPosFrame::ComboBox_tipo_single_inedge_or_contChange(TObject*) {
  if (!Ready() || ComboBox_tipo_single_inedge_or_cont->ItemIndex < 0) return;
  SetBit(kOffFlag2, 3, ComboBox_tipo_single_inedge_or_cont->ItemIndex);
  ShowFlagWords();
  // A line without StartTypeOnlyUnderModbus lays out the tool bars for any control source; with
  // it, only Modbus control does so.
  if (ViewIndex == 0 &&
      (!Line.StartTypeOnlyUnderModbus || _VxCm._DrvAfeCm.ControlSource[0] == kBusModbus))
    vc2frame::LayoutRemoteToolbars();
  SendIfLive(kOffFlag2);
}

void TVC2IoPosFrame::AnalogInputRoleChange(TComboBox* combo, unsigned bit) {
  if (!Ready() || combo->ItemIndex < 0) return;
  SetBit(kOffDriveFlag1, bit, combo->ItemIndex);
  ShowDriveFlags();
  if (ViewIndex == 0) vc2frame::LayoutRemoteToolbars();
  SendIfLive(kOffDriveFlag1);
}

// The bits are 2 + input, the same ones Vc2FillAnalogRoleCombo reads.
void TVC2IoPosFrame::ComboBox_set_input_an0Change(TObject*) { AnalogInputRoleChange(ComboBox_set_input_an0, 2); }
void TVC2IoPosFrame::ComboBox_set_input_an1Change(TObject*) { AnalogInputRoleChange(ComboBox_set_input_an1, 3); }

void TVC2IoPosFrame::ComboBox_pos_single_assol_relativChange(TObject*) {
  if (!Ready() || ComboBox_pos_single_assol_relativ->ItemIndex < 0) return;
  SetBit(kOffFlag1, 5, ComboBox_pos_single_assol_relativ->ItemIndex);
  ShowDriveFlags();
  SendIfLive(kOffFlag1);
}

// Takes what the drive reports into image 0 and sends nothing itself. The mode comes first because
// the later steps choose by layout. Without new parameters only the live values and counters at
// the end are refreshed.
void TVC2IoPosFrame::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0 || !gate.linkNormal) return;
  if (gate.params) {
    uint16_t v = 0;
    // The first comparison finds a change made in the drive; the second finds a mode already in
    // the image that this page has not laid out yet.
    if (ReadBackU16(Line.ModeOffset, v) && (v != Mode() || ShownPosMode != Mode())) {
      SetImageU16(Line.ModeOffset, v);
      ShownPosMode = v;
      ComboBox_pos_mode->ItemIndex = v < Line.ModeCount ? v : -1;
      // The mode decides the layout and the columns.
      ApplyMode();
      ShowFlagWords();
      vc2frame::ShowModbusToolbar();
    }
    if (ReadBackU16(kOffFlag2, v) && v != ImageU16(kOffFlag2)) {
      // Keeps the old word, since the image is overwritten below while RefreshFlag2 and the column
      // test still need the difference.
      const uint16_t mine = ImageU16(kOffFlag2);
      if (_VxCm._DrvAfeCm.ControlSource[0] == kBusModbus && PageBit(v, 3) != PageBit(mine, 3)) {
        // Bit 3 is put into the image before the tool bars are laid out; the rest of the word
        // follows below.
        SetImageU16(kOffFlag2, PageWithBit(mine, 3, PageBit(v, 3)));
        vc2frame::LayoutRemoteToolbars();
      }
      SetImageU16(kOffFlag2, v);
      RefreshFlag2(v, mine);
      ComboBox_tipo_single_inedge_or_cont->ItemIndex = PageBit(v, 3);
      // Manual and automatic cycles have different column sets.
      if (PageBit(v, 0) != PageBit(mine, 0) && !SingleLayout()) SetGridColumns();
      ShowFlagWords();
    }
    // Only bit 5 is compared, but the whole word is then taken: with 0x0001 in the image, 0x0003
    // from the drive changes nothing, while 0x0023 replaces the word.
    if (ReadBackU16(kOffFlag1, v) && PageBit(v, 5) != PageBit(ImageU16(kOffFlag1), 5)) {
      SetImageU16(kOffFlag1, v);
      ComboBox_pos_single_assol_relativ->ItemIndex = PageBit(v, 5);
      ShowDriveFlags();
    }
    if (ReadBackU16(kOffDriveFlag1, v) && v != ImageU16(kOffDriveFlag1)) {
      SetImageU16(kOffDriveFlag1, v);
      ComboBox_set_input_an0->ItemIndex = PageBit(v, 2);
      ComboBox_set_input_an1->ItemIndex = PageBit(v, 3);
      ShowDriveFlags();
      vc2frame::LayoutRemoteToolbars();
    }
    for (const auto& e : Editors())
      if (const void* rb = ReadBack(e->FieldAddress())) e->SyncValue(rb);
    // A difference in either half copies both, so the groups are rebuilt from the whole table. The
    // cell editor is placed last, on the current cell of the redrawn grid.
    if (TableMode() && (Line.Half1->DiffersFromImage() || Line.Half2->DiffersFromImage())) {
      Line.Half1->CopyToImage();
      Line.Half2->CopyToImage();
      Grid->BuildGroups();
      Grid->Redraw();
      Grid->PlaceCellEditor(Grid->StringGrid_pos_dati->Col(), Grid->StringGrid_pos_dati->Row());
    }
    // A one-time signal: the bit is cleared as it is handled, so the grid is redrawn once for each
    // time it is set.
    if (_VC2.FrameStateFlags & Vc2InputSettingsChangedFlag) {
      _VC2.FrameStateFlags = static_cast<uint8_t>(_VC2.FrameStateFlags & ~Vc2InputSettingsChangedFlag);
      Grid->Redraw();
    }
  }
  RefreshLive();
  ShowSelectionIndex();
}

// The height comes before the width in the parameters; ApplyMode and SetGridColumns keep both
// values current.
void TVC2IoPosFrame::PageExtent(int& height, int& width) const {
  height = PageHeight;
  width = PageWidth;
}
