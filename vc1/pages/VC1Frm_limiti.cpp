#include "vc1/pages/VC1Frm_limiti.h"

namespace {

const LangText4 kTitle = {{L"Limiti", L"Limit", L"Limites", L"限制值"}};

Vc1WatchList g_watch{Vc1Img(Vc1Fields::kSpeedLimit), Vc1Img(Vc1Fields::kCurrentLimit)};
Vc1PageUnit g_unit{"VC1Frm_limiti", MakePageFrame<TVC1Frame_limiti>, {&g_watch}};

}  // namespace

TVC1Frame_limiti::TVC1Frame_limiti(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 392, 160) {
  GroupBox_limiti = NewTitleGroup(Panel_frm, 16);
  // Top-aligned in creation order: the current limit above the speed limit.
  FlowPanel_limite_corrente = NewFieldPanel(GroupBox_limiti, 36, 15);
  FlowPanel_limite_vel = NewFieldPanel(GroupBox_limiti, 36, 15);
}

void TVC1Frame_limiti::CreateEditors() {
  MemoCurrentLimit = AddEditor<uint16_t>(FlowPanel_limite_corrente, Vc1Fields::kCurrentLimit, 1, 0, 3000, 70);
  MemoSpeedLimit = AddEditor<uint16_t>(FlowPanel_limite_vel, Vc1Fields::kSpeedLimit, 0, 0, 20000, 70);
}

// The speed limit's unit follows the motor type of the view (rpm or mm/s).
void TVC1Frame_limiti::LoadPage() { MemoSpeedLimit->ShowCaption(ViewIndex); }

void TVC1Frame_limiti::TextsPage() { GroupBox_limiti->Caption = Tx(kTitle); }

namespace VC1Frm_limiti {
PageWatchList& List() { return g_watch; }
}  // namespace VC1Frm_limiti

VC1_PAGE_CALLBACKS(VC1Frm_limiti, g_unit)
