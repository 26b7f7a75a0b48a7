#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_GearBox.h"

namespace {

using namespace Vc2Fields;

const Vc2PageUnit::Options kOptions{false, true, 3};  // the first read one interval after the page opens

Vc2WatchList g_gearbox{Vc2Img(kNumeratorRatio_1666), Vc2Img(kDenominatorRatio_1668), Vc2Img(kEncoderType),
                       Vc2Img(kEncoderImpulses_1676), Vc2Img(kPhaseShift),            Vc2Img(kVelocity_1460),
                       Vc2Img(kRamp_1462),           Vc2Live(kMeasImpEncoder),        Vc2Live(kMeasPosition),
                       Vc2Live(kPositionError)};
Vc2WatchList g_engage{Vc2Img(kEngagementType_1670), Vc2Img(kAcceleration_1680), Vc2Img(kJerk_1684),
                      Vc2Img(kPosition_1688), Vc2Live(kMeasImpEncoder)};
Vc2WatchList g_disengage{Vc2Img(kDisengagementType), Vc2Img(kDeceleration_1692), Vc2Img(kPositionType),
                         Vc2Img(kJerk_1696),         Vc2Img(kVelocity_1700),     Vc2Img(kAccelDecel_1702),
                         Vc2Img(kPosition_1704),     Vc2Live(kMeasImpEncoder)};

Vc2PageUnit g_unit{"Vc2frm_CanDS402_GearBox", Vc2MakeFrame<TVC2Frame_CanDS402_GearBox>, {&g_gearbox}, kOptions};
Vc2PageUnit g_unitAggc{"Vc2frm_CanDS402_GearBox_aggc", Vc2MakeFrame<TVC2Frame_CanDS402_GearBox_aggc>, {&g_engage},
                       kOptions};
Vc2PageUnit g_unitSgnc{"Vc2frm_CanDS402_GearBox_sgnc", Vc2MakeFrame<TVC2Frame_CanDS402_GearBox_sgnc>,
                       {&g_disengage}, kOptions};

}  // namespace

VC2_PAGE_CALLBACKS(Vc2frm_CanDS402_GearBox, g_unit)
VC2_PAGE_CALLBACKS(Vc2frm_CanDS402_GearBox_aggc, g_unitAggc)
VC2_PAGE_CALLBACKS(Vc2frm_CanDS402_GearBox_sgnc, g_unitSgnc)
