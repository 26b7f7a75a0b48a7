/*
 * Finds the dictionary row behind a generated field constant and takes the caption from it. A
 * field gives its table and place, DictRowAt searches that table, and NamesOf turns a missing row
 * or missing names into empty texts, so captions need no null test.
 */
#include "core/DictFields.h"

#include <algorithm>

#include "core/DevDict.h"

const VariableTable& DictTable(DictTableId id) {
  switch (id) {
    case DictTableId::Vc2Main: return Vc2VariableTable;
    case DictTableId::Vc2Extra: return Vc2ExtraTable;
    case DictTableId::AfeMain: return AfeVariableTable;
    case DictTableId::AfeExtra: return AfeExtraTable;
  }
  return Vc2VariableTable;
}

const VarDescriptor* DictRowAt(DictTableId id, uint32_t place) {
  const VariableTable& t = DictTable(id);
  if (!t.rows) return nullptr;
  // The generator orders a table by place (image, live, constants).
  const VarDescriptor* end = t.rows + t.count;
  // Binary search, valid only while places ascend. With places 10, 12 and 20, asking for 13 stops
  // at 20, which differs, so the answer is null.
  const VarDescriptor* r =
      std::lower_bound(t.rows, end, place, [](const VarDescriptor& d, uint32_t p) { return d.var < p; });
  return r != end && r->var == place ? r : nullptr;
}

const VarDescriptor* DictRow(const DictImageField& f) { return DictRowAt(f.table, DictPlace(f)); }
const VarDescriptor* DictRow(const DictLiveField& f) { return DictRowAt(f.table, DictPlace(f)); }

namespace {
LangText4 NamesOf(const VarDescriptor* d) {
  if (!d || !d->names) return {{L"", L"", L"", L""}};
  return {{d->names[0], d->names[1], d->names[2], d->names[3]}};
}
}  // namespace

LangText4 DictNames(const DictImageField& f) { return NamesOf(DictRow(f)); }
LangText4 DictNames(const DictLiveField& f) { return NamesOf(DictRow(f)); }
