/*
 * Shows two sensor state machines from two watch lists, g_states for the diagrams and state names
 * and g_values for the value rows. LoadPage resolves the lists, shows what they hold and seeds the
 * read-back twins; PageRefresh then takes over each state whose twin differs and redraws that
 * diagram alone. ShownState and DiagramsActive remember what is on screen, so that a diagram is
 * redrawn on a change, when the link stops and when it returns, but not on every refresh.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_PosFdBInter_stm.h"

#include "core/Messaggi.h"
#include "core/drive/StateDiagrams.h"
#include "core/forms/StateDiagramDrawing.h"
#include "links/msg/LinkMessage.h"
#include "pages/PageBlocks.h"
#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/control/Vc2StatePage.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTxtSensorStateMachine = {
    {L"Macchina stati sensore", L"Sensor state machine", L"Machine d'états capteur", L"传感器状态机"}};
const LangText4 kTxtStateMachine = {{L"Macchina stati", L"State machine", L"Machine d'états", L"状态机"}};

// The position in this list is the sensor number: DrawDiagram, ShowStates and PageRefresh use 0
// and 1 as list index and as tab index alike.
Vc2WatchList g_states{PageLive(kSensor1SDState), PageLive(kSensor2SDState)};
Vc2WatchList g_values{VC2_PRF_SENSOR_VALUE_FIELDS};
PageUnit g_unit{
    "Vc2frm_PrfDrv_PosFdBInter_stm", MakePageFrame<TVC2Frame_PrfDrv_PosFdBInter_stm>, {&g_states, &g_values}};

uint8_t ShownSdState(int sensor) { return *static_cast<const uint8_t*>(g_states.Shown(static_cast<uint16_t>(sensor))); }

}  // namespace

TVC2Frame_PrfDrv_PosFdBInter_stm::TVC2Frame_PrfDrv_PosFdBInter_stm(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 600, 620, kVc2PageLine) {
  GroupBox_sensor_state_machine = NewTitleGroup(Panel_frm, 16);
  PageControl_sensor = new TPageControl(this);
  PageControl_sensor->Parent = GroupBox_sensor_state_machine;
  PageControl_sensor->Align = alClient;
  TabSheet_Sensor1 = NewTabSheet(PageControl_sensor);
  TabSheet_Sensor2 = NewTabSheet(PageControl_sensor);
  TTabSheet* tabs[2] = {TabSheet_Sensor1, TabSheet_Sensor2};
  // Addresses of the members, so that the loops below can create the same controls for both tabs
  // and store them under their own names.
  TPanel** captions[2] = {&Panel_G1_state_machine_str, &Panel_G2_state_machine_str};
  TPanel** names[2] = {&Panel_G1_state_machine_dat, &Panel_G2_state_machine_dat};
  TPanel** hosts[2] = {&Panel_G1_sensor_stm, &Panel_G2_sensor_stm};
  TImage** images[2] = {&Image_G1_sensor_stm, &Image_G2_sensor_stm};
  // On each tab the state's name and the four value rows on top, the
  // diagram below them.
  for (int s = 0; s < 2; ++s) {
    *captions[s] = NewRowPanel(tabs[s], 28);
    *names[s] = NewValuePanel(this, *captions[s], 300);
  }
  // The value rows are made between the two loops: the state name row comes before them on each
  // tab, and the diagram host, aligned alClient, takes the space that is left.
  Rows = std::make_unique<Vc2PrfSensorRows>(this, TabSheet_Sensor1, TabSheet_Sensor2);
  for (int s = 0; s < 2; ++s) {
    *hosts[s] = NewBlankPanel(this, tabs[s], alClient, 0, 0);
    *images[s] = new TImage(this);
    (*images[s])->Parent = *hosts[s];
    (*images[s])->Align = alClient;
  }
}

// The active argument is only a wish: the diagram is drawn in colour if the view is also the
// online one and the list holds the state. A held state 3 is then recorded as 3 in ShownState; a
// grey diagram is drawn with state 0 and recorded as -1, so it cannot be mistaken for a real state
// 0.
void TVC2Frame_PrfDrv_PosFdBInter_stm::DrawDiagram(int sensor, bool active) {
  TImage* image = sensor == 0 ? Image_G1_sensor_stm : Image_G2_sensor_stm;
  // A state never read is not the drive's: grey.
  active = active && ViewIndex == 0 && !g_states.LeftOut(static_cast<uint16_t>(sensor));
  const uint8_t state = active ? ShownSdState(sensor) : 0;
  DrawSensorInterfaceStateDiagram(image, state, active);
  ShownState[sensor] = active ? state : -1;
  ++DiagramDraws;
}

void TVC2Frame_PrfDrv_PosFdBInter_stm::ShowStates() {
  TPanel* names[2] = {Panel_G1_state_machine_dat, Panel_G2_state_machine_dat};
  if (ViewIndex != 0) {
    for (int s = 0; s < 2; ++s) {
      DrawDiagram(s, false);
      names[s]->Caption = kPageNoValue;
    }
  } else {
    // The drive's states once it answered, grey state 0 before.
    const bool answered = LinkFlagTest(0, LF0_LINK_UP);
    for (int s = 0; s < 2; ++s) {
      DrawDiagram(s, answered);
      names[s]->Caption =
          g_states.LeftOut(static_cast<uint16_t>(s)) ? kPageNoValue : SensorInterfaceStateName(ShownSdState(s));
    }
    g_states.SeedReadBack();
  }
  // Set even if the diagrams were just drawn grey. With the link down in view 0, the next
  // PageRefresh thus still runs its grey branch once and puts "-----" in both state names.
  DiagramsActive = 1;
}

void TVC2Frame_PrfDrv_PosFdBInter_stm::ResolveLists() {
  g_states.Resolve();
  g_values.Resolve();
}

void TVC2Frame_PrfDrv_PosFdBInter_stm::LoadPage() {
  if (ViewIndex != 0) {
    Rows->Hyphens();
    ShowStates();
    return;
  }
  // The lists are resolved before the unit does it, so that the values
  // they leave out show "-----" at once.
  ResolveLists();
  Rows->ShowAll(g_values);
  ShowStates();
  // ShowStates has seeded only g_states, so the values need their own seeding, after ShowAll has
  // shown them.
  g_values.SeedReadBack();
}

void TVC2Frame_PrfDrv_PosFdBInter_stm::TextsPage() {
  GroupBox_sensor_state_machine->Caption = Tx(kTxtSensorStateMachine);
  Panel_G1_state_machine_str->Caption = Tx(kTxtStateMachine);
  Panel_G2_state_machine_str->Caption = Tx(kTxtStateMachine);
  TabSheet_Sensor1->Caption = Vc2PrfSensorTabCaption(0);
  TabSheet_Sensor2->Caption = Vc2PrfSensorTabCaption(1);
  Rows->Texts();
  ShowStates();
  // Runs with each call, so setting the texts again also brings the tab of sensor 1 back to the
  // front.
  PageControl_sensor->ActivePage = TabSheet_Sensor1;
}

void TVC2Frame_PrfDrv_PosFdBInter_stm::PageRefresh(const PageRefreshGate&) {
  if (ViewIndex != 0) return;
  TPanel* names[2] = {Panel_G1_state_machine_dat, Panel_G2_state_machine_dat};
  if (Vc2StatePageOnline()) {
    Rows->Refresh(g_values);
    DiagramsActive = 1;
    for (int s = 0; s < 2; ++s) {
      void* shown = g_states.Shown(static_cast<uint16_t>(s));
      const void* rb = ReadBack(shown);
      // A missing twin or a state left out of the list counts as no change, so neither is read or
      // copied.
      const bool differs = rb && !g_states.LeftOut(static_cast<uint16_t>(s)) &&
                           *static_cast<const uint8_t*>(rb) != *static_cast<uint8_t*>(shown);
      // A diagram drawn grey comes back with the state the page holds.
      if (differs) *static_cast<uint8_t*>(shown) = *static_cast<const uint8_t*>(rb);
      // With 2 shown and 4 in the twin, 4 is copied and drawn once, and the next equal reply draws
      // nothing. After a link stop ShownState is -1, so the diagram is drawn again even though
      // twin and shown value agree.
      if (differs || (ShownState[s] < 0 && !g_states.LeftOut(static_cast<uint16_t>(s)))) {
        DrawDiagram(s, true);
        names[s]->Caption =
            g_states.LeftOut(static_cast<uint16_t>(s)) ? kPageNoValue : SensorInterfaceStateName(ShownSdState(s));
      }
    }
    return;
  }
  // The flag makes the change to grey happen once per link stop; later refreshes return here until
  // the online branch sets it again.
  if (!DiagramsActive) return;
  DiagramsActive = 0;
  for (int s = 0; s < 2; ++s) {
    DrawDiagram(s, false);
    names[s]->Caption = kPageNoValue;
  }
}

void TVC2Frame_PrfDrv_PosFdBInter_stm::BuildCycle(PageRequestCycle& cycle) { cycle.List(g_states).List(g_values); }

namespace Vc2frm_PrfDrv_PosFdBInter_stm {
PageWatchList& StateList() { return g_states; }
PageWatchList& ValueList() { return g_values; }
}  // namespace Vc2frm_PrfDrv_PosFdBInter_stm

PAGE_UNIT_CALLBACKS(Vc2frm_PrfDrv_PosFdBInter_stm, g_unit)
