// Named fields of the parameter dictionaries. dictgen writes, per line, a
// header of constants, one per field of the line's main and extra tables
// (#include "dict/Vc2Fields.h" or "dict/AfeFields.h"; names by the rule of
// data/dict/README.md, "Named fields"):
//
//   Vc2Fields::kSpeedLimit      image offset 1374, 2 bytes, UI16
//   Vc2Fields::kAlarmsBits      byte 752 of the live block, 4 bytes, UI32
//
// Pages and print lists take offsets, sizes and, where a caption is the
// field's name, the caption from these constants instead of restating them,
// so that a field is declared once: in its dictionary row. Image fields and
// live values are distinct types, so that one cannot stand for the other.
#pragma once
#include <cstdint>

#include "core/Messaggi.h"
#include "core/VarDescriptor.h"

enum class DictTableId : uint8_t { Vc2Main, Vc2Extra, AfeMain, AfeExtra };

struct DictField {
  DictTableId table;  // the table holding the row
  uint32_t offset;    // image offset, or byte of the line's live block
  uint8_t size;       // 1, 2 or 4
  uint8_t type;       // data type code (kTypeUI16 ...)
};
// A field of the line's image (offset in DriveImage).
struct DictImageField : DictField {};
// A value of the line's block of live values (offset in the block).
struct DictLiveField : DictField {};

// The place a row of the field has in its table (VarDescriptor::var).
constexpr uint32_t DictPlace(const DictImageField& f) { return f.offset; }
constexpr uint32_t DictPlace(const DictLiveField& f) { return kPlaceLive + f.offset; }

const VariableTable& DictTable(DictTableId id);

// The row the field was generated from, found by its place in its table;
// null when the table holds no row there.
const VarDescriptor* DictRow(const DictImageField& f);
const VarDescriptor* DictRow(const DictLiveField& f);
const VarDescriptor* DictRowAt(DictTableId table, uint32_t place);

// The field's name in the four languages (Italian, English, French,
// Chinese), as a caption of the page's own texts would be; empty texts when
// the row is missing.
LangText4 DictNames(const DictImageField& f);
LangText4 DictNames(const DictLiveField& f);
