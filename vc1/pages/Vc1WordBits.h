// Bit names of the VC1 control-word pages: the CiA 402 control and status
// words by mode index (Vc1OpModeToIndex, 0..6) and the Modbus control,
// status and auxiliary status words by selector (the ModBus control type,
// 0..3). Each set is 16 BitNameRecord rows for DrawBitTable; a bit not in
// use is drawn grey. A set index outside a table answers set 0, never an
// entry past the table. Built once from constant lists; any thread.
#pragma once
#include <cstddef>

#include "core/forms/Graph_draw.h"

enum class Vc1WordTable { CiA402Control, CiA402Status, MdbControl, MdbStatus, MdbAux };

constexpr std::size_t kVc1CiA402ModeSets = 7;
constexpr std::size_t kVc1MdbSelectorSets = 4;

// The 16 names of a set (set 0 for a set outside the table).
const BitNameRecord* Vc1WordBitNames(Vc1WordTable table, std::size_t set);
