/*
 * Sets up the shared bus positioning page for EtherNet/IP. Two sets of data serve its two modes: a
 * single target, read field by field, and a position table, whose bulk is read as two objects. The
 * configuration ties these reads to the mode names, the labels and the fields for actual position
 * and speed. The frame and the Config() accessor both use that one object.
 */
#include "vc2/fieldbus/eip/Vc2frm_EIP_Position.h"

#include "core/DictFields.h"

namespace {

using namespace Vc2Fields;

// Index 0 is the table mode and index 1 the single position; the configuration below points at the
// entries by these numbers.
const LangText4 kModes[2] = {{{L"Pos-Tabella", L"Pos-Table", L"Pos-Table", L"位置表"}},
                             {{L"Quota singola", L"Single pos.", L"Position unique", L"单一位置"}}};
const LangText4 kPosMode = {{L"Modo pos", L"Pos mode", L"Mode pos", L"位置模式"}};
const LangText4 kPosModeChk = {{L"Modo pos-Chk", L"Pos mode-Chk", L"Mode pos-Chk", L"位置模式-Chk"}};
const LangText4 kSelection = {{L"Indice selezione", L"Selection index", L"Index de sélection", L"选择索引"}};
const LangText4 kSelectionChk = {
    {L"Indice selezione-chk", L"Selection index-chk", L"Index de sélection-chk", L"选择索引-chk"}};

// For a single position, the target and its velocity, acceleration and deceleration are watched as
// separate fields.
Vc2WatchList g_single{PageImg(kPositionFlag1),      PageImg(kPositionFlag2),     PageImg(kSelectionIndex_7330),
                      PageLive(kSelectionIndexChk), PageImg(kProfileType_1784),  PageImg(kTargetPosition),
                      PageImg(kVelocity_1732),      PageImg(kAcceleration_1736), PageImg(kDeceleration_1740),
                      PageImg(kJerk_1744),          PageImg(kRoundingTime_1786), PageLive(kPosActualValue),
                      PageLive(kPositionError),     PageLive(kMeasuredSpeed)};
// Target, velocity, acceleration and deceleration are left out here, and the position number is
// watched instead.
Vc2WatchList g_table{PageImg(kPositionFlag1),      PageImg(kSelectionIndex_7330), PageLive(kSelectionIndexChk),
                     PageImg(kProfileType_1784),   PageImg(kJerk_1744),           PageImg(kRoundingTime_1786),
                     PageLive(kPosActualValue),    PageLive(kPositionError),      PageLive(kMeasuredSpeed),
                     PageLive(kPosNumber)};
// The table is read in two objects of equal length. Going by the numbers in the field names, the
// second half starts 640 after the first, at 2440 against 1800.
Vc2ObjectRead g_half1{kPosition_1800, kPosTableHalfBytes};
Vc2ObjectRead g_half2{kPosition_2440, kPosTableHalfBytes};

// Entries follow the member order of BusPosConfig, with the single mode's name before the table's.
// It holds addresses, so the texts, lists and objects must live as long as the configuration; here
// they are all static.
const BusPosConfig g_config{BusPosKind::EtherNetIp,
                            6,
                            PosGridVariant::EtherNetIp,
                            kModes,
                            &kPosMode,
                            &kPosModeChk,
                            &kSelection,
                            &kSelectionChk,
                            &kModes[1],
                            &kModes[0],
                            &kPosActualValue,
                            &kMeasuredSpeed,
                            &g_single,
                            &g_table,
                            &g_half1,
                            &g_half2};

// Only the two watch lists are registered with the unit; the table halves are reached through the
// configuration.
PageUnit g_unit{"Vc2frm_EIP_Position",
                   MakePageFrame<TVC2Frame_EIP_Position>,
                   {&g_single, &g_table},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

TVC2Frame_EIP_Position::TVC2Frame_EIP_Position(TComponent* owner, uint8_t view)
    : TVC2BusPosFrame(owner, view, g_config) {}

namespace Vc2frm_EIP_Position {
const BusPosConfig& Config() { return g_config; }
}  // namespace Vc2frm_EIP_Position

PAGE_UNIT_CALLBACKS(Vc2frm_EIP_Position, g_unit)
