#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Pos.h"

#include "core/DictFields.h"

namespace {

using namespace Vc2Fields;

const LangText4 kModes[2] = {{{L"[0]Pos-Prog", L"[0]Pos-Prog", L"[0]Pos-Prog", L"[0]Pos-Prog"}},
                             {{L"[1]Pos-MDI", L"[1]Pos-MDI", L"[1]Pos-MDI", L"[1]Pos-MDI"}}};
const LangText4 kSatzanw = {{L"SATZANW", L"SATZANW", L"SATZANW", L"SATZANW"}};
const LangText4 kAktsatz = {{L"AKTSATZ", L"AKTSATZ", L"AKTSATZ", L"AKTSATZ"}};
const LangText4 kMdi = {{L"Pos-MDI", L"Pos-MDI", L"Pos-MDI", L"Pos-MDI"}};
const LangText4 kProg = {{L"Pos-Prog", L"Pos-Prog", L"Pos-Prog", L"Pos-Prog"}};

Vc2WatchList g_mdi{Vc2Img(kPositionFlag1),       Vc2Img(kOperatingMode),     Vc2Img(kSelectionIndex_7330),
                   Vc2Live(kSelectionIndexChk),  Vc2Live(kMdiMod),           Vc2Img(kProfileType_1784),
                   Vc2Img(kTargetPosition),      Vc2Img(kVelocity_1732),     Vc2Img(kAcceleration_1736),
                   Vc2Img(kDeceleration_1740),   Vc2Img(kJerk_1744),         Vc2Img(kRoundingTime_1786),
                   Vc2Live(kPrfMeasuredPosition),     Vc2Live(kPositionError),    Vc2Live(kVelocityActualValue_Live1056)};
Vc2WatchList g_prog{Vc2Img(kPositionFlag1),      Vc2Img(kOperatingMode),  Vc2Img(kSelectionIndex_7330),
                    Vc2Live(kSelectionIndexChk), Vc2Img(kProfileType_1784), Vc2Img(kJerk_1744),
                    Vc2Img(kRoundingTime_1786),  Vc2Live(kPrfMeasuredPosition), Vc2Live(kPositionError),
                    Vc2Live(kVelocityActualValue_Live1056), Vc2Live(kPosNumber)};
Vc2ObjectRead g_half1{kPosition_1800, kPosTableHalfBytes};
Vc2ObjectRead g_half2{kPosition_2440, kPosTableHalfBytes};

const BusPosConfig g_config{BusPosKind::Profinet,
                            4,
                            PosGridVariant::Profinet,
                            kModes,
                            &kSatzanw,
                            &kAktsatz,
                            &kSatzanw,
                            &kAktsatz,
                            &kMdi,
                            &kProg,
                            &kPrfMeasuredPosition,
                            &kVelocityActualValue_Live1056,
                            &g_mdi,
                            &g_prog,
                            &g_half1,
                            &g_half2};

Vc2PageUnit g_unit{"Vc2frm_PrfNet_Pos",
                   Vc2MakeFrame<TVC2Frame_PrfNet_Pos>,
                   {&g_mdi, &g_prog},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

TVC2Frame_PrfNet_Pos::TVC2Frame_PrfNet_Pos(TComponent* owner, uint8_t view) : TVC2BusPosFrame(owner, view, g_config) {}

namespace Vc2frm_PrfNet_Pos {
const BusPosConfig& Config() { return g_config; }
}  // namespace Vc2frm_PrfNet_Pos

VC2_PAGE_CALLBACKS(Vc2frm_PrfNet_Pos, g_unit)
