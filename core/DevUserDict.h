// A drive maker's own dictionary rows: `dict/*.dict` in the home folder, in
// the row format of data/dict (data/dict/README.md), read once at start.
// A user row replaces the built-in row of the same line and place (image
// offset, live+N, or for a `const` row the CANopen object); a row whose
// place no built-in row has is added. Its keys count as given: they go on
// the wire. Rows name their line with `line=vc2|afe` (default vc2) and go
// to the main or the extra table by their place, as lookups do.
//
// VC1 rows (`line=vc1`) take the VC1 row form (data/dict/README.md, "VC1
// rows") and name their dictionary with `dict=generic|modbus|canopen`; a
// row replaces the built-in row of that dictionary and place or is added
// in place order. Generic rows lie in the generic ranges, the others
// outside them.
//
// One malformed row refuses every user file: the message box names file,
// line and reason ("dict/x.dict:4: size must be 1, 2 or 4") and the
// built-in tables stay in use; so does a file that cannot be read (not
// readable, larger than any dictionary, a folder or pipe named like one).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/VarDescriptor.h"
#include "core/Vc1VarDescriptor.h"

// The tables the dictionary selection uses: the user's merge when one was
// accepted, else the built-in ones.
const VariableTable& Vc2MainTableInUse();
const VariableTable& Vc2ExtraTableInUse();
const VariableTable& AfeMainTableInUse();
const VariableTable& AfeExtraTableInUse();
// Dictionary 0 generic, 1 Modbus, 2 CANopen of the VC1 line (a number
// above 2 gives the CANopen one).
const Vc1DictTable& Vc1DictionaryInUse(uint8_t number);

struct UserDictFile {
  std::string name;  // as shown in messages, e.g. "dict/x.dict"
  std::string text;
};

// Merges the files (in the given order) into the seven tables. True and the
// number of user rows when all rows were accepted (the merge is then in
// use); false with "name:line: reason" otherwise (nothing changes).
bool DevApplyUserTables(const std::vector<UserDictFile>& files, std::string& error, uint32_t& rows);
// Reads `dict/*.dict` of the home folder (sorted by name) and applies them;
// a refusal is shown in one message box. Nothing happens without files.
void DevLoadUserTables(const std::wstring& homeFolder);
// Back to the built-in tables.
void DevResetUserTables();
