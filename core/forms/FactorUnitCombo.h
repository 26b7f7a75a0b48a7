// The unit combo box of the factor pages (CiA 402, Modbus and PROFIdrive
// factor pages of both lines): the position units of the record's
// application type.
#pragma once
#include "core/FactorRecord.h"

class TComboBox;

// Clears the items, adds the 8 rotary position units (application types
// 0, 4 and 5) or the 6 linear position units (the other types) and selects
// FactorUnitIndex; an index outside the list (read unchecked from a factor
// file) leaves no item selected.
void FillFactorUnitCombo(TComboBox* combo, const FactorAppRecord& r);
