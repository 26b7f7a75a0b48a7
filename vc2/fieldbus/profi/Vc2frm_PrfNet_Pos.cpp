/*
 * Supplies the Profinet set-up for the shared bus positioner frame: mode texts, watch lists, the
 * two table reads and the fields for actual position and speed. All of it meets in g_config, which
 * the constructor hands to the base class; the page adds no behaviour of its own. Config gives
 * other code the same object.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Pos.h"

#include "core/DictFields.h"

namespace {

using namespace Vc2Fields;

// The same wording stands in all four language entries, so the mode names do not change with the
// language.
const LangText4 kModes[2] = {{{L"[0]Pos-Prog", L"[0]Pos-Prog", L"[0]Pos-Prog", L"[0]Pos-Prog"}},
                             {{L"[1]Pos-MDI", L"[1]Pos-MDI", L"[1]Pos-MDI", L"[1]Pos-MDI"}}};
const LangText4 kSatzanw = {{L"SATZANW", L"SATZANW", L"SATZANW", L"SATZANW"}};
const LangText4 kAktsatz = {{L"AKTSATZ", L"AKTSATZ", L"AKTSATZ", L"AKTSATZ"}};
const LangText4 kMdi = {{L"Pos-MDI", L"Pos-MDI", L"Pos-MDI", L"Pos-MDI"}};
const LangText4 kProg = {{L"Pos-Prog", L"Pos-Prog", L"Pos-Prog", L"Pos-Prog"}};

Vc2WatchList g_mdi{PageImg(kPositionFlag1),       PageImg(kOperatingMode),     PageImg(kSelectionIndex_7330),
                   PageLive(kSelectionIndexChk),  PageLive(kMdiMod),           PageImg(kProfileType_1784),
                   PageImg(kTargetPosition),      PageImg(kVelocity_1732),     PageImg(kAcceleration_1736),
                   PageImg(kDeceleration_1740),   PageImg(kJerk_1744),         PageImg(kRoundingTime_1786),
                   PageLive(kPrfMeasuredPosition),     PageLive(kPositionError),    PageLive(kVelocityActualValue_Live1056)};
// Block mode leaves out target, velocity, acceleration, deceleration and kMdiMod, which only the
// MDI list reads, and adds kPosNumber.
Vc2WatchList g_prog{PageImg(kPositionFlag1),      PageImg(kOperatingMode),  PageImg(kSelectionIndex_7330),
                    PageLive(kSelectionIndexChk), PageImg(kProfileType_1784), PageImg(kJerk_1744),
                    PageImg(kRoundingTime_1786),  PageLive(kPrfMeasuredPosition), PageLive(kPositionError),
                    PageLive(kVelocityActualValue_Live1056), PageLive(kPosNumber)};
Vc2ObjectRead g_half1{kPosition_1800, kPosTableHalfBytes};
Vc2ObjectRead g_half2{kPosition_2440, kPosTableHalfBytes};

// Filled by position, so the order has to match BusPosConfig. It holds addresses of the constants
// and lists above, which therefore have to last as long as the configuration does.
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

// The first read does not wait for the interval here, unlike on the position settings and input
// pages.
PageUnit g_unit{"Vc2frm_PrfNet_Pos",
                   MakePageFrame<TVC2Frame_PrfNet_Pos>,
                   {&g_mdi, &g_prog},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

TVC2Frame_PrfNet_Pos::TVC2Frame_PrfNet_Pos(TComponent* owner, uint8_t view) : TVC2BusPosFrame(owner, view, g_config) {}

namespace Vc2frm_PrfNet_Pos {
const BusPosConfig& Config() { return g_config; }
}  // namespace Vc2frm_PrfNet_Pos

PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_Pos, g_unit)
