// The rows a line's page tree is written in (include it in the tree's
// source only, and write the rows inside the source's unnamed namespace):
//
//   CAPS(c_Limit, L"Limiti", L"Limit", L"Limites", L"限制")   // a node's four captions
//   CAPS_OF(c_FieldBus, treetext::kFieldBus)                 // captions other trees share
//   LIST(l_Advanced, &n_PidVel, &n_Limit)                    // a child list
//   NODE(n_Limit, c_Limit, nullptr, I_LIMIT, 0, ALL, Xfrm_limiti)  // the unit it names
//
// A NODE row declares the callbacks of the unit it names where the unit
// defines them (the unit's own namespace at file scope: the row steps out
// of the unnamed namespace for it) and makes the node on them. A row that
// names a unit no library defines fails at link time, naming the unit.
// Tables only: no state, no thread rules.
#pragma once
#include "core/PageNode.h"
#include "core/PageUnitDecl.h"

#define CAPS(id, it, en, fr, zh) const wchar_t* const id##_cap[4] = {it, en, fr, zh};
// A node's captions from a shared four-language text (a constexpr LangText4).
#define CAPS_OF(id, text) const wchar_t* const id##_cap[4] = {text.Text[0], text.Text[1], text.Text[2], text.Text[3]};
#define LIST(name, ...) const PageNode* const name[] = {__VA_ARGS__, nullptr};
#define NODE(id, caps, children, icon, flags, mask, unit) \
  }                                                       \
  PAGE_UNIT_DECLARE(unit)                                 \
  namespace {                                             \
  const PageNode id{caps##_cap, children, icon, flags, mask, PAGE_UNIT_FNS(unit)};
