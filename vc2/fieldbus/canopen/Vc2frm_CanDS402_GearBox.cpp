/*
 * Registers the CiA 402 gearbox pages for the ratio, the engagement and the disengagement. The
 * frame classes are template configurations named in the header, so only page data stands here.
 * Each page has its own watch list of stored fields (PageImg) and live values (PageLive), and its
 * own PageUnit that joins the list to a frame factory. The three units share one option set.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_GearBox.h"

namespace {

using namespace Vc2Fields;

const PageUnit::Options kOptions{false, true, 3};  // the first read one interval after the page opens

Vc2WatchList g_gearbox{PageImg(kNumeratorRatio_1666), PageImg(kDenominatorRatio_1668), PageImg(kEncoderType),
                       PageImg(kEncoderImpulses_1676), PageImg(kPhaseShift),            PageImg(kVelocity_1460),
                       PageImg(kRamp_1462),           PageLive(kMeasImpEncoder),        PageLive(kMeasPosition),
                       PageLive(kPositionError)};
// kMeasImpEncoder stands in this list and in the other two because each unit is handed only its
// own list.
Vc2WatchList g_engage{PageImg(kEngagementType_1670), PageImg(kAcceleration_1680), PageImg(kJerk_1684),
                      PageImg(kPosition_1688), PageLive(kMeasImpEncoder)};
Vc2WatchList g_disengage{PageImg(kDisengagementType), PageImg(kDeceleration_1692), PageImg(kPositionType),
                         PageImg(kJerk_1696),         PageImg(kVelocity_1700),     PageImg(kAccelDecel_1702),
                         PageImg(kPosition_1704),     PageLive(kMeasImpEncoder)};

PageUnit g_unit{"Vc2frm_CanDS402_GearBox", MakePageFrame<TVC2Frame_CanDS402_GearBox>, {&g_gearbox}, kOptions};
PageUnit g_unitAggc{"Vc2frm_CanDS402_GearBox_aggc", MakePageFrame<TVC2Frame_CanDS402_GearBox_aggc>, {&g_engage},
                       kOptions};
PageUnit g_unitSgnc{"Vc2frm_CanDS402_GearBox_sgnc", MakePageFrame<TVC2Frame_CanDS402_GearBox_sgnc>,
                       {&g_disengage}, kOptions};

}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_GearBox, g_unit)
PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_GearBox_aggc, g_unitAggc)
PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_GearBox_sgnc, g_unitSgnc)
