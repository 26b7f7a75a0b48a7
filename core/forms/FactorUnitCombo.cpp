/*
 * Rebuilds the unit list from a record and selects the record's unit.
 */
#include "core/forms/FactorUnitCombo.h"

#include "core/Factor.h"
#include "platform/ui/StdCtrls.h"

void FillFactorUnitCombo(TComboBox* combo, const FactorAppRecord& r) {
  if (!combo) return;
  const std::vector<UnicodeString> items = FactorUnitComboItems(r);
  // Holds back repainting until the new list is complete.
  combo->Items->BeginUpdate();
  combo->Items->Clear();
  for (const UnicodeString& s : items) combo->Items->Add(s);
  combo->Items->EndUpdate();
  const unsigned index = FactorUnitIndex(r);
  combo->ItemIndex = index < items.size() ? static_cast<int>(index) : -1;
}
