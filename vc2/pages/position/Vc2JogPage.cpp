/*
 * Builds a jog page whose rows depend on a constant configuration. The constructor lays out all
 * four row panels, CreateEditors binds editors to the shared drive fields, and TextsPage and
 * AfterTexts put the captions on. Config decides alike in all three steps whether the second jog
 * row takes part, so a change to one step must be matched in the others.
 */
#include "vc2/pages/position/Vc2JogPage.h"

#include "core/forms/ParamDisplay.h"

// The values are jog2, then firstItemPollKind.
const Vc2JogConfig kVc2JogCanOpen{true, true};
const Vc2JogConfig kVc2JogProfidrive{true, false};
const Vc2JogConfig kVc2JogDigital{false, false};
const LangText4 kVc2JogTitle = {{L"Jog", L"Jog", L"Jog", L"Jog"}};

namespace {

using namespace Vc2Fields;

const LangText4 kTxtJog1 = {{L"Jog1", L"Jog1", L"Jog1", L"Jog1"}};
const LangText4 kTxtJog2 = {{L"Jog2", L"Jog2", L"Jog2", L"Jog2"}};
const LangText4 kJogSpeed = {{L"Velocità Jog", L"Jog Speed", L"Vitesse jog", L"点动速度"}};
const LangText4 kAccel = {{L"Accelerazione", L"Acceleration", L"Accélération", L"加速度"}};
const LangText4 kDecel = {{L"Decelerazione", L"Deceleration", L"Décélération", L"减速度"}};

constexpr int kRow = 32;

}  // namespace

// Config is kept as a reference, so the caller must pass an object that outlives the frame, as the
// constants above do.
TVC2JogFrame::TVC2JogFrame(TComponent* owner, uint8_t view, const Vc2JogConfig& config)
    : TPageFrame(owner, view, 395, 305, kVc2PageLine), Config(config) {
  GroupBox_pos_jog = NewTitleGroup(Panel_frm, 16);
  FlowPanel_pos_jog_rif1 = NewFieldPanel(GroupBox_pos_jog, kRow);
  FlowPanel_pos_jog_rif2 = NewFieldPanel(GroupBox_pos_jog, kRow);
  // The panel exists in either case, so the pointer is valid even where the row is hidden and gets
  // no editor.
  FlowPanel_pos_jog_rif2->Visible = Config.jog2;
  FlowPanel_pos_jog_acc = NewFieldPanel(GroupBox_pos_jog, kRow);
  FlowPanel_pos_jog_dec = NewFieldPanel(GroupBox_pos_jog, kRow);
}

void TVC2JogFrame::CreateEditors() {
  AddEditor<int32_t>(FlowPanel_pos_jog_rif1, kJogSpeed_1328, 0);
  if (Config.jog2) AddEditor<int32_t>(FlowPanel_pos_jog_rif2, kJog2, 0);
  AddEditor<uint32_t>(FlowPanel_pos_jog_acc, kJogAccel, 0);
  AddEditor<uint32_t>(FlowPanel_pos_jog_dec, kJogDecel, 0);
}

void TVC2JogFrame::TextsPage() { GroupBox_pos_jog->Caption = Tx(kVc2JogTitle); }

void TVC2JogFrame::AfterTexts() {
  // The rows show the field's bus address and the page's own caption.
  auto caption = [this](TControl* row, const DictImageField& f, const LangText4& text) {
    ShowParamCaption(Image() + f.offset, row, Tx(text), nullptr, ViewIndex);
  };
  // Returning here leaves the acceleration and deceleration rows with the captions they already
  // have.
  if (!Config.jog2) {
    caption(FlowPanel_pos_jog_rif1, kJogSpeed_1328, kJogSpeed);
    return;
  }
  caption(FlowPanel_pos_jog_rif1, kJogSpeed_1328, kTxtJog1);
  caption(FlowPanel_pos_jog_rif2, kJog2, kTxtJog2);
  caption(FlowPanel_pos_jog_acc, kJogAccel, kAccel);
  caption(FlowPanel_pos_jog_dec, kJogDecel, kDecel);
}

uint8_t TVC2JogFrame::PollMode(PageWatchList& list) {
  return Config.firstItemPollKind ? PageFirstItemBusKind(list) : TPageFrame::PollMode(list);
}
