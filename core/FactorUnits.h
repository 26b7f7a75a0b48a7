// The fixed lists of the factor pages of every line: the user units a
// fieldbus master may speak in (rotary and linear motors, position,
// velocity and acceleration: the combo box item and the short text shown
// beside it), the application types, and the unit text of a record's
// choice. Constant data and pure functions; the record's choice bytes are
// indices into these lists.
#pragma once
#include <cstddef>

#include "core/FactorRecord.h"
#include "platform/sys/Str.h"

// How many entries the user-unit list of quantity q (0 position,
// 1 velocity, 2 acceleration) has on a rotary (linear false) or linear
// motor; 0 past acceleration.
std::size_t FactorUserUnitCount(bool linear, unsigned q);
// An entry's combo-box item and short unit text in the UI language; null
// past the end of the list.
const wchar_t* FactorUserUnitItem(bool linear, unsigned q, std::size_t index);
const wchar_t* FactorUserUnitShort(bool linear, unsigned q, std::size_t index);
// The unit text shown beside the combo box of quantity q for the record on
// a rotary or linear motor: choice 1 the custom label (with "/s" or "/s²"),
// rotary choice 0 the application unit (FactorUnitText), otherwise the
// entry's short text; "-----" for a choice outside its list.
UnicodeString FactorUserUnitText(const FactorAppRecord& r, bool linear, unsigned q);

// The eight application type names (index = record field AppType) in the
// UI language; null past the list.
constexpr std::size_t kFactorAppTypeCount = 8;
const wchar_t* FactorAppTypeName(std::size_t index);
// The application unit lists and the length units: core/Factor.h.

// The custom label as text (8-bit letters up to the first zero).
UnicodeString FactorLabelText(const FactorAppRecord& r);
// Stores an edited label: at most 5 characters, zero-filled to 6 bytes;
// false (label unchanged) for a longer text.
bool StoreFactorLabel(FactorAppRecord& r, const UnicodeString& text);
