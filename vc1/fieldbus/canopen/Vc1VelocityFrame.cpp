/*
 * Provides the tabs, value rows and polling that the CANopen velocity pages share. One sheet is
 * made per watch list, and the index of the active sheet later picks the list to poll. Showing a
 * sheet rewrites its editors from the image with the unit's PageReady cleared for that time.
 */
#include "vc1/fieldbus/canopen/Vc1VelocityFrame.h"

#include "core/Globvar.h"
#include "pages/PageBlocks.h"

namespace {

bool CanOpenControl() { return kVc1PageLine.bus() == kBusCanOpen; }

bool Within(TControl* c, TWinControl* parent) {
  // The walk starts at the control itself, so a sheet counts as within itself; running out of
  // parents gives false.
  for (; c; c = c->GetParent())
    if (c == parent) return true;
  return false;
}

}  // namespace

TVC1VelocityFrame::TVC1VelocityFrame(TComponent* owner, uint8_t view, int width, int height,
                                     std::initializer_list<PageWatchList*> tabLists)
    : TVC1PageFrame(owner, view, width, height), tabLists_(tabLists) {
  GroupBox_DS402_Profile_Vel = NewTitleGroup(Panel_frm, 16);
  PageControl_prf_vel_control = new TPageControl(this);
  PageControl_prf_vel_control->Parent = GroupBox_DS402_Profile_Vel;
  PageControl_prf_vel_control->Align = alClient;
  for (std::size_t i = 0; i < tabLists_.size(); ++i) {
    TTabSheet* sheet = NewTabSheet(PageControl_prf_vel_control);
    sheet->OnShow = [this, sheet](TObject*) {
      // A show event that arrives before the page is ready is ignored.
      if (Ready()) ShowTab(sheet);
    };
    Tabs.push_back(sheet);
  }
  PageControl_prf_vel_control->ActivePageIndex = 0;
}

TPanel* TVC1VelocityFrame::NewValueRow(TWinControl* parent, const Vc1ImageField& field, TPanel*& value) {
  TPanel* row = NewRowPanel(parent, 28);
  value = NewValuePanel(this, row, 120);
  auto* shown = reinterpret_cast<uint8_t*>(OwnLine().image(0)) + field.offset;
  // AddControl takes over the panel object; Values only keeps a pointer to it.
  Values.push_back(AddControl(
      std::make_unique<Vc1ValuePanel>(this, value, shown, field.size, Vc1ValuePanel::Offline::LiveValue)));
  return row;
}

void TVC1VelocityFrame::ShowTab(TTabSheet* sheet) {
  PageUnit* unit = Unit();
  // The earlier value is remembered and put back, not simply set to 1, so a page that was not
  // ready stays that way.
  const uint8_t ready = unit ? unit->PageReady : 1;
  if (unit) unit->PageReady = 0;
  for (const auto& e : Editors())
    if (Within(e->Host(), sheet)) e->ShowValue();
  // Editors are filtered by sheet, but bound controls are reloaded on every tab, except the value
  // panels.
  for (const auto& c : Controls())
    if (!dynamic_cast<Vc1ValuePanel*>(c.get())) c->Load();
  if (unit) unit->PageReady = ready;
}

PageWatchList* TVC1VelocityFrame::PolledList() {
  const int tab = PageControl_prf_vel_control->ActivePageIndex;
  if (tab < 0 || static_cast<std::size_t>(tab) >= tabLists_.size()) return nullptr;
  return tabLists_[static_cast<std::size_t>(tab)];
}

void TVC1VelocityFrame::ResolveLists() {
  if (!CanOpenControl()) return;
  for (PageWatchList* l : tabLists_) l->Resolve();
}

void TVC1VelocityFrame::BuildCycle(PageRequestCycle& cycle) {
  if (!CanOpenControl()) return;
  if (PageWatchList* l = PolledList()) cycle.List(*l);
}
