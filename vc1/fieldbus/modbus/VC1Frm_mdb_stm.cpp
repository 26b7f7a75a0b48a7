/*
 * Shows the Modbus state machine of the drive by giving the shared state page a set of functions.
 * kModbus turns the status word into a state number, the number into a name and the number into a
 * drawing; the base frame does the rest, and this class changes two captions. The page unit has no
 * watch list.
 */
#include "vc1/fieldbus/modbus/VC1Frm_mdb_stm.h"

#include "core/Messaggi.h"
#include "vc1/diagram/Vc1StateDiagrams.h"
#include "vc1/model/Vc1Image.h"

#include "core/texts/DriveControlTexts.h"

namespace {

// The index is the state number from Vc1StateFromStatus, so the order of the entries must follow
// that function.
const LangText4 kStates[8] = {{{L"Start", L"Start", L"Start", L"启动"}},
                              {{L"Potenza Off", L"Switch on disabled", L"Mise sous tension désactivée", L"禁止上电"}},
                              drivetext::kSwitchedOn,
                              drivetext::kOperationEnabled,
                              {{L"Rampa decelerazione", L"Ramp stop active", L"Rampe d'arrêt active", L"减速斜坡激活"}},
                              {{L"Rampa Halt", L"Ramp halt active", L"Rampe halt active", L"暂停斜坡激活"}},
                              {{L"Fault reaction", L"Fault reaction", L"Fault reaction", L"故障反应"}},
                              {{L"Fault", L"Fault", L"Fault", L"故障"}}};

Vc1PageUnit g_unit{"VC1Frm_mdb_stm", MakePageFrame<TVC1Frame_mdb_stm>};

// A number outside 0 to 7 takes the name of state 0. For the drawing a negative state becomes 0
// before the cast, since -1 as uint32_t would be 4294967295. The last function makes the same
// drawing but also passes on the holder it is given.
const StateKind kModbus{[](uint16_t status, uint16_t) { return Vc1StateFromStatus(status); },
                        [](int16_t state) { return Tx(kStates[state >= 0 && state < 8 ? state : 0]); },
                        [](TImage* image, int16_t state, uint16_t, bool active) {
                          Vc1DrawMdbStateDiagram(image, static_cast<uint32_t>(state < 0 ? 0 : state), active);
                        },
                        false, nullptr, 0,
                        [](std::shared_ptr<void>& keep, TImage* image, int16_t state, bool active) {
                          Vc1DrawMdbStateDiagram(image, static_cast<uint32_t>(state < 0 ? 0 : state), active, keep);
                        }};

}  // namespace

TVC1Frame_mdb_stm::TVC1Frame_mdb_stm(TComponent* owner, uint8_t view)
    : TStateKindFrameOf(owner, view, 520, 420, kModbus) {}

void TVC1Frame_mdb_stm::TextsPage() {
  // The base class writes its captions first; called last, it could overwrite these two.
  TVc1StatePageFrame::TextsPage();
  // The word labels of this page keep their own spelling.
  Panel_prf_nome_control_word->Caption = L"Control Word[Hex]";
  Panel_prf_nome_status_word->Caption = L"Status Word[Hex]";
}

VC1_PAGE_CALLBACKS(VC1Frm_mdb_stm, g_unit)
