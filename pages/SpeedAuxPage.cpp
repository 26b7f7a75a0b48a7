/*
 * Shows and edits the type and the enable bit of an auxiliary speed reference, with one tab of
 * editors for each type. Both values live in the page image at offsets given by the SpeedAuxLine,
 * and a user's change goes to the image first, then to the diagram and the drive. The derived page
 * calls the load and refresh parts and supplies the editors. The tab in front decides which watch
 * list is polled, so combo and tab may differ after the drive changes the type.
 */
#include "pages/SpeedAuxPage.h"

#include "core/forms/ParamDisplay.h"
#include "core/forms/WindowParts.h"
#include "pages/PageBlocks.h"

namespace {

const LangText4 kAuxSpeed = {{L"Velocità Aux", L"Aux Speed", L"Vitesse aux.", L"辅助速度"}};
const LangText4 kEnable = {{L"Abilita", L"Enable", L"Activer", L"启用"}};
// The order of both tables is the stored type value: 0 analog, 1 internal, 2 torque limit. Combo
// items, tabs and the lists of SpeedAuxLine all use the same index.
const LangText4 kTypes[3] = {{{L"Velocità Analogica", L"Analog Speed", L"Vitesse analogique", L"模拟速度"}},
                             {{L"Velocità  Interna", L"Inside Speed", L"Vitesse interne", L"内部速度"}},
                             {{L"Limite coppia", L"Torque limit", L"Limite de couple", L"转矩限值"}}};
const LangText4 kTabs[3] = {{{L"Analogica", L"Analog", L"Analogique", L"模拟"}},
                            {{L"Interna", L"Inside", L"Interne", L"内部"}},
                            {{L"Limite coppia", L"Torque limit", L"Limite de couple", L"转矩限值"}}};

constexpr unsigned kEnableBit = 2;

// Types 0 to 2 are their own combo index; a larger one, such as 7, gives -1, which leaves the
// combo without a selection.
int TypeItem(uint16_t type) { return type < 3 ? type : -1; }

}  // namespace

// aux is kept by reference, so the SpeedAuxLine must outlive the frame.
TSpeedAuxFrame::TSpeedAuxFrame(TComponent* owner, uint8_t view, const PageLine& line, const SpeedAuxLine& aux)
    : TPageFrame(owner, view, 443, aux.height, line), aux_(aux) {
  GroupBox_rif_speed = NewTitleGroup(Panel_frm, 16);
  auto typeRow = [this] {
    // The combo row comes with a flag panel, but this page shows its flag word in the enable row,
    // so the panel is hidden.
    TPanel* unusedFlag = nullptr;
    Panel_tipo_aux_speed = NewComboRow(GroupBox_rif_speed, 6, 425, 28, 180, 1, ComboBox_rif_aux_vel, unusedFlag);
    unusedFlag->Visible = false;
    Panel_tipo_aux_speed->Top = aux_.typeTop;
    // The items are added once in the first language to fix their number and order; TextsPage
    // later replaces the texts by index.
    for (const LangText4& t : kTypes) ComboBox_rif_aux_vel->Items->Add(t.Text[0]);
    ComboBox_rif_aux_vel->OnChange = Bind(this, &TSpeedAuxFrame::ComboBox_rif_aux_velChange);
  };
  auto enableRow = [this] {
    Panel_enable_aux = NewPlainPanel(this, GroupBox_rif_speed, 6, aux_.enableTop, 425, 26);
    CheckBox_enable_aux_speed = new TCheckBox(this);
    CheckBox_enable_aux_speed->Parent = Panel_enable_aux;
    CheckBox_enable_aux_speed->SetBounds(2, 4, 240, 18);
    CheckBox_enable_aux_speed->Font->Name = L"Arial";
    CheckBox_enable_aux_speed->Font->Height = -13;
    CheckBox_enable_aux_speed->OnClick = Bind(this, &TSpeedAuxFrame::CheckBox_enable_aux_speedClick);
    Panel_dato_enable_aux_on_off = NewPlainPanel(this, Panel_enable_aux, 290, 3, 40, 20);
    Panel_dato_enable_aux_on_off->Font->Style = TFontStyles() << fsBold;
    Panel_par_cm_vel_flg_dat_enable_aux_speed = NewFlagPanel(Panel_enable_aux, 60);
    Panel_par_cm_vel_flg_dat_enable_aux_speed->SetBounds(350, 3, 60, 20);
  };
  // Top down, so that the tab key walks the rows as they are shown.
  if (aux.typeTop < aux.enableTop) {
    typeRow();
    enableRow();
  } else {
    enableRow();
    typeRow();
  }

  PageControl_rif_aux_vel = new TPageControl(this);
  PageControl_rif_aux_vel->Parent = GroupBox_rif_speed;
  PageControl_rif_aux_vel->SetBounds(6, aux.pagesTop, 425, 100);
  auto sheet = [this](const wchar_t* caption) {
    return NewSheet(this, PageControl_rif_aux_vel, true, caption);
  };
  TabSheet_rif_aux_speed_analog = sheet(kTabs[0].Text[0]);
  TabSheet_rif_aux_speed_interno = sheet(kTabs[1].Text[0]);
  TabSheet_rif_aux_lim_coppia = sheet(kTabs[2].Text[0]);
  // Two rows fit a sheet: the first covers 2 to 32, the second starts at 34.
  auto field = [this](TWinControl* parent, int top) { return NewFieldPanelAt(*this, parent, 2, top, 414, 30); };
  FlowPanel_vel_aux_analog_FS = field(TabSheet_rif_aux_speed_analog, 2);
  FlowPanel_vel_aux_analog_Offset = field(TabSheet_rif_aux_speed_analog, 34);
  FlowPanel_vel_aux_interna = field(TabSheet_rif_aux_speed_interno, 2);
  FlowPanel_coppia_lim_FS = field(TabSheet_rif_aux_lim_coppia, 2);
  FlowPanel_coppia_lim_Offset = field(TabSheet_rif_aux_lim_coppia, 34);
  TabSheet_rif_aux_speed_analog->OnShow = Bind(this, &TSpeedAuxFrame::TabSheet_rif_aux_speed_analogShow);
  TabSheet_rif_aux_speed_interno->OnShow = Bind(this, &TSpeedAuxFrame::TabSheet_rif_aux_speed_internoShow);
  TabSheet_rif_aux_lim_coppia->OnShow = Bind(this, &TSpeedAuxFrame::TabSheet_rif_aux_lim_coppiaShow);
}

// The check box follows the word passed in, while the hex panel shows the word in the image, so a
// caller updates the image first.
void TSpeedAuxFrame::ShowEnable(uint16_t flags) {
  ShowOnOffState(CheckBox_enable_aux_speed, Panel_dato_enable_aux_on_off, PageBit(flags, kEnableBit));
  Panel_par_cm_vel_flg_dat_enable_aux_speed->Caption = PageHexWord(ImageU16(aux_.flags));
}

// Combo and tab are both set from the stored type here. With type 5 the combo is empty and tab 0
// is in front, so the analog list is the one polled.
void TSpeedAuxFrame::LoadTypeAndEnable() {
  const uint16_t type = ImageU16(aux_.type);
  ComboBox_rif_aux_vel->ItemIndex = TypeItem(type);
  // A type the combo has no item for shows the first tab.
  PageControl_rif_aux_vel->ActivePageIndex = type < 3 ? type : 0;
  ShowEnable(ImageU16(aux_.flags));
}

void TSpeedAuxFrame::TextsPage() {
  GroupBox_rif_speed->Caption = Tx(kAuxSpeed);
  TabSheet_rif_aux_speed_analog->Caption = Tx(kTabs[0]);
  TabSheet_rif_aux_speed_interno->Caption = Tx(kTabs[1]);
  TabSheet_rif_aux_lim_coppia->Caption = Tx(kTabs[2]);
  // The three items keep their places; only their texts change.
  for (int i = 0; i < 3; ++i) ComboBox_rif_aux_vel->Items->Strings[i] = Tx(kTypes[i]);
  ShowParamLabel(Field<uint16_t>(aux_.type), Panel_tipo_aux_speed, ViewIndex);
  // The selection is set again from the image once the item texts have been replaced.
  ComboBox_rif_aux_vel->ItemIndex = TypeItem(ImageU16(aux_.type));
  ShowParamCaption(Field<uint16_t>(aux_.flags), CheckBox_enable_aux_speed, Tx(kEnable), nullptr, ViewIndex);
}

void TSpeedAuxFrame::StatePage(uint16_t rights) {
  ApplyEditRightsPair(Field<uint16_t>(aux_.type), ComboBox_rif_aux_vel, Panel_tipo_aux_speed, rights);
  ApplyEditRightsEdit(Field<uint16_t>(aux_.flags), CheckBox_enable_aux_speed, rights);
}

// The tab is brought forward before the comparison with the stored type, so picking the type
// already stored still shows its tab but sends nothing. SendIfLive gets only the offset, so the
// image must hold the new type before the call.
void TSpeedAuxFrame::ComboBox_rif_aux_velChange(TObject*) {
  if (!Ready()) return;
  const int item = ComboBox_rif_aux_vel->ItemIndex;
  if (item < 0 || item > 2) return;
  PageControl_rif_aux_vel->ActivePageIndex = item;
  if (item == ImageU16(aux_.type)) return;
  SetImageU16(aux_.type, static_cast<uint16_t>(item));
  aux_.redrawDiagram();
  SendIfLive(aux_.type);
}

void TSpeedAuxFrame::CheckBox_enable_aux_speedClick(TObject*) {
  if (!Ready() || !CheckBox_enable_aux_speed->Enabled) return;
  const bool on = ReadOnOffState(CheckBox_enable_aux_speed, Panel_dato_enable_aux_on_off);
  // Only bit 2 changes and the rest of the word is kept: 0x0011 switched on becomes 0x0015.
  SetImageU16(aux_.flags, PageWithBit(ImageU16(aux_.flags), kEnableBit, on));
  Panel_par_cm_vel_flg_dat_enable_aux_speed->Caption = PageHexWord(ImageU16(aux_.flags));
  if (aux_.flagsShown) aux_.flagsShown();
  aux_.redrawDiagram();
  SendIfLive(aux_.flags);
}

// Shows the given editors' values again when their tab appears. The indexes count the editors in
// the order the derived page makes them: 0 and 1 analog, 2 internal, 3 and 4 torque limit. An
// index beyond the list is skipped.
void TSpeedAuxFrame::ShowTabEditors(std::initializer_list<std::size_t> editors) {
  const auto& ed = Editors();
  for (std::size_t i : editors)
    if (i < ed.size()) ed[i]->ShowValue();
}

void TSpeedAuxFrame::TabSheet_rif_aux_speed_analogShow(TObject*) { ShowTabEditors({0, 1}); }
void TSpeedAuxFrame::TabSheet_rif_aux_speed_internoShow(TObject*) { ShowTabEditors({2}); }
void TSpeedAuxFrame::TabSheet_rif_aux_lim_coppiaShow(TObject*) { ShowTabEditors({3, 4}); }

void TSpeedAuxFrame::RefreshTypeAndEnable() {
  uint16_t fresh;
  // fresh is set only by a successful read back, so the result is tested first and a failed read
  // leaves image and combo alone. The tab is not moved, so the polled list stays the same too.
  if (ReadBackU16(aux_.type, fresh) && fresh != ImageU16(aux_.type)) {
    SetImageU16(aux_.type, fresh);
    ComboBox_rif_aux_vel->ItemIndex = TypeItem(fresh);
  }
  if (ReadBackU16(aux_.flags, fresh) && PageBit(fresh, kEnableBit) != PageBit(ImageU16(aux_.flags), kEnableBit)) {
    // Only the enable bit is taken over. With 0x0001 in the image and 0x0106 from the drive, the
    // image becomes 0x0005; differences in other bits are neither stored nor a reason to redraw.
    SetImageU16(aux_.flags, PageWithBit(ImageU16(aux_.flags), kEnableBit, PageBit(fresh, kEnableBit)));
    ShowEnable(fresh);
    if (aux_.flagsShown) aux_.flagsShown();
  }
}

void TSpeedAuxFrame::ResolveLists() {
  // All three lists are resolved at once, as a change of tab only makes PolledList return another
  // one.
  for (PageWatchList* l : aux_.lists) l->Resolve();
}

PageWatchList* TSpeedAuxFrame::PolledList() {
  const int tab = PageControl_rif_aux_vel->GetTabIndex();
  // With no tab selected the index is negative and nothing is polled.
  return tab >= 0 && tab < 3 ? aux_.lists[tab] : nullptr;
}
