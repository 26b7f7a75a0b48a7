// Developer dumps of the VC2 dictionary, one text per bus: every row that
// has an address on the bus, in ascending bus-key order, with its limits
// and Italian name, and the gaps between the keys. The main frame's F5
// button writes them as "DrvDizMdBus.txt", "DrvDizCanOpen.txt",
// "DrvDizPrfNet.txt", "DrvDizPrfBus.txt" and "DrvDizEipBus.txt".
#pragma once
#include <string>
#include <vector>

#include "core/DictContext.h"
#include "core/VarDescriptor.h"

// The dump of one bus column (kColModbus .. kColEip) of a table, from the
// column's key list (ascending keys, as the dictionary selection sorts
// them). Rows the list names outside the table are skipped.
std::string Vc2BusDictionaryDump(const VariableTable& table, const std::vector<VarKeyEntry>& keys, int column);

// File name of a column's dump.
const wchar_t* Vc2BusDumpFileName(int column);
