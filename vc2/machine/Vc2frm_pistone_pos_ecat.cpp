/*
 * Supplies the shared bus positioner frame with its data and adds no behaviour of its own. The
 * configuration names two modes, their captions, the watch list of each mode and the two block
 * reads of the position table. The page unit registers the same two lists, so the frame and the
 * polling work on the same objects.
 */
#include "vc2/machine/Vc2frm_pistone_pos_ecat.h"

#include "core/DictFields.h"
#include "vc2/main/logic/PosTable.h"

namespace {

using namespace Vc2Fields;

// Indexed by the mode value: 0 is the single position, 1 the table. The count in g_config has to
// match the length of this array.
const LangText4 kModes[2] = {
    {{L"Quota singola", L"Single position", L"Position unique", L"单一位置"}},
    {{L"Pos-Tab input-selezione", L"Pos-Tab input-selection", L"Pos-Tab entrée-sélection", L"位置表 输入选择"}}};
const LangText4 kPosManagement = {{L"Gestione quote", L"Pos. management", L"Gestion des positions", L"位置管理"}};
const LangText4 kSelection = {{L"Indice selezione", L"Selection index", L"Index de sélection", L"选择索引"}};
const LangText4 kUniquePosition = {{L"Quota singola", L"Unique position", L"Position unique", L"单一位置"}};

// The single mode polls the target and its motion values one by one.
Vc2WatchList g_single{PageImg(kPositionFlag1),        PageImg(kPositionFlag2),
                      PageImg(kCanOpenSettingFlags2), PageImg(kPosManagement_5746),
                      PageImg(kSelectionIndex_5747),  PageImg(kProfileType_7138),
                      PageImg(kTargetPosition),       PageImg(kVelocity_1732),
                      PageImg(kAcceleration_1736),    PageImg(kDeceleration_1740),
                      PageImg(kJerk_1744),            PageImg(kRoundingTime_1786),
                      PageLive(kPosActualValue),      PageLive(kPositionError),
                      PageLive(kVelocityActualValue_Live1056)};
// The table mode leaves the target, speed and ramps out and adds kModeEndPosition and the live
// kPosNumber; the positions themselves come through the two block reads.
Vc2WatchList g_table{PageImg(kPositionFlag1),       PageImg(kCanOpenSettingFlags2), PageImg(kPosManagement_5746),
                     PageImg(kSelectionIndex_5747), PageImg(kProfileType_7138),     PageImg(kJerk_1744),
                     PageImg(kRoundingTime_1786),   PageImg(kModeEndPosition),      PageLive(kPosNumber),
                     PageLive(kPosActualValue),     PageLive(kPositionError),       PageLive(kVelocityActualValue_Live1056)};
Vc2ObjectRead g_half1{kPosition_1800, kPosTableHalfBytes};
Vc2ObjectRead g_half2{kPosition_2440, kPosTableHalfBytes};

// The initialisers are positional, so their order has to follow the members of BusPosConfig;
// neighbours of the same type, such as the two lists or the two halves, could be swapped without a
// compile error. The object stores addresses, which stay valid because everything it points to has
// static lifetime.
const BusPosConfig g_config{BusPosKind::CanOpen,
                            2,
                            PosGridVariant::CylinderSelect,
                            kModes,
                            &kPosManagement,
                            &kPosManagement,
                            &kSelection,
                            &kSelection,
                            &kUniquePosition,
                            &kPosTableTitle,
                            &kPosActualValue,
                            &kVelocityActualValue_Live1056,
                            &g_single,
                            &g_table,
                            &g_half1,
                            &g_half2};

PageUnit g_unit{"Vc2frm_pistone_pos_ecat",
                   MakePageFrame<TVC2Frame_pistone_pos_ecat>,
                   {&g_single, &g_table},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

// The base gets the configuration by reference to a static object, so each frame of this page
// shares it.
TVC2Frame_pistone_pos_ecat::TVC2Frame_pistone_pos_ecat(TComponent* owner, uint8_t view)
    : TVC2BusPosFrame(owner, view, g_config) {}

namespace Vc2frm_pistone_pos_ecat {
const BusPosConfig& Config() { return g_config; }
}  // namespace Vc2frm_pistone_pos_ecat

PAGE_UNIT_CALLBACKS(Vc2frm_pistone_pos_ecat, g_unit)
