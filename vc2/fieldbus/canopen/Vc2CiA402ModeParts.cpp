/*
 * Builds and updates the pieces that the CiA 402 mode pages have in common: stacked rows, the
 * software-limit group, the refresh of a shared flag word and the load of one tab. For the limit
 * group a page must call Build first, because AddEditors and Texts work on the controls it
 * creates. The index AddEditors returns can then serve as the start of an editor range for
 * Vc2LoadTab.
 */
#include "vc2/fieldbus/canopen/Vc2CiA402ModeParts.h"

#include "core/forms/ParamDisplay.h"

#include "core/texts/DriveControlTexts.h"
#include "pages/TreeCaptionTexts.h"

const LangText4 kVc2TxtVelocityTab = drivetext::kVelocity;
const LangText4 kVc2TxtSettingTab = treetext::kSetting;
const LangText4 kVc2TxtSoftLimits = {{L"Fine corsa software", L"Software limit switch", L"Fin de course logiciel",
                                      L"软件限位开关"}};
const LangText4 kVc2TxtEnablePosLim = {{L"Abilita limiti posizione", L"Enable position limits",
                                        L"Activer limites de position", L"使能位置限制"}};

TPanel* Vc2NewValueRow(TPageFrame* frame, TWinControl* parent, int height, TPanel*& value, int width) {
  TPanel* row = frame->NewRowPanel(parent, height);
  value = NewValuePanel(frame, row, width);
  return row;
}

TPanel* Vc2NewStackedCheckRow(TPageFrame* frame, TWinControl* parent, int height, TCheckBox*& box,
                              TPanel*& onOff, TPanel*& flag) {
  // A stacked row holds the check row, which fills it.
  TPanel* holder = frame->NewRowPanel(parent, height);
  TPanel* row = frame->NewCheckRow(holder, 0, holder->GetClientWidth(), height, 60, box, onOff, flag);
  // The width passed above is a starting size; alClient makes the row follow the holder when that
  // is resized.
  row->Align = alClient;
  return row;
}

void Vc2SoftLimitGroup::Build(TPageFrame* frame, TWinControl* parent, int row) {
  // Four rows go in below, the check row and three field panels, so a row height of 26 gives 4 *
  // 26 + 24 = 128. A further row needs the factor raised.
  GroupBox_limit_pos_software = frame->NewTitleGroup(parent, 13, alTop, 4 * row + 24);
  Vc2NewStackedCheckRow(frame, GroupBox_limit_pos_software, row, CheckBox_speed_pos_limit, Panel_enable_pos_limit,
                        Panel_varflg_lim_pos);
  FlowPanel_pos_LimitPosMin = frame->NewFieldPanel(GroupBox_limit_pos_software, row);
  FlowPanel_pos_LimitPosMax = frame->NewFieldPanel(GroupBox_limit_pos_software, row);
  FlowPanel_pos_home_offset = frame->NewFieldPanel(GroupBox_limit_pos_software, row);
}

std::size_t Vc2SoftLimitGroup::AddEditors(TPageFrame* frame) {
  // The frame takes ownership of the control; Enable merely points to it and must not be deleted
  // here.
  Enable = frame->AddControl(std::make_unique<PageBitCheck>(frame, CheckBox_speed_pos_limit,
                                                            Vc2Fields::kCanOpenSettingFlags1.offset, kVc2PosLimitBit,
                                                            Panel_varflg_lim_pos, nullptr, Panel_enable_pos_limit));
  // Taken before the editors are added: with 5 already on the page the result is 5, and the group
  // has 5, 6 and 7.
  const std::size_t first = frame->Editors().size();
  frame->AddEditor<int32_t>(FlowPanel_pos_LimitPosMin, Vc2Fields::kMinLimitPos, 120);
  frame->AddEditor<int32_t>(FlowPanel_pos_LimitPosMax, Vc2Fields::kMaxLimitPos, 120);
  frame->AddEditor<int32_t>(FlowPanel_pos_home_offset, Vc2Fields::kHomeOffset, 120);
  return first;
}

void Vc2SoftLimitGroup::Texts(TPageFrame* frame) {
  GroupBox_limit_pos_software->Caption = Tx(kVc2TxtSoftLimits);
  ShowParamCaption(frame->Field<uint16_t>(Vc2Fields::kCanOpenSettingFlags1), CheckBox_speed_pos_limit,
                   Tx(kVc2TxtEnablePosLim), nullptr, frame->ViewIndex);
}

void Vc2FollowWholeWord(TPageFrame* frame, uint32_t offset, const PageRefreshGate& gate) {
  if (!gate.params || frame->ViewIndex != 0) return;
  uint16_t fresh = 0;
  if (!frame->ReadBackU16(offset, fresh) || fresh == frame->ImageU16(offset)) return;
  // Copied before the controls load, so that they reload against the new word; the next refresh
  // then finds both words equal and stops above.
  frame->SetImageU16(offset, fresh);
  // The boxes are set by the page: their handlers send nothing.
  for (const auto& c : frame->Controls())
    if (auto* b = dynamic_cast<PageBitsControl*>(c.get()); b && b->Offset() == offset) b->Load();
}

PageWatchList* Vc2ListOfTab(TPageControl* tabs, std::initializer_list<PageWatchList*> lists) {
  const int tab = tabs->ActivePageIndex();
  // With no active page the index is -1. For three lists 0 to 2 are valid and 3 gives nullptr, so
  // callers must expect a null list.
  if (tab < 0 || static_cast<std::size_t>(tab) >= lists.size()) return nullptr;
  return *(lists.begin() + tab);
}

void Vc2LoadTab(TPageFrame* frame, std::size_t first, std::size_t count, bool controls) {
  PageUnit* unit = frame->Unit();
  if (!unit || !frame->Ready()) return;
  // Handlers stay quiet while this is 0, so a new exit added below must also set it back to 1.
  unit->PageReady = 0;
  const auto& editors = frame->Editors();
  // The range is cut at the end of the editor list: first 4 and count 5 with 6 editors shows 4 and
  // 5.
  for (std::size_t i = first; i < first + count && i < editors.size(); ++i) editors[i]->ShowValue();
  // This is not limited to the tab's range: the bound controls of the whole frame load.
  if (controls)
    for (const auto& c : frame->Controls()) c->Load();
  unit->PageReady = 1;
}
