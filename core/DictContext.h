// The active line's parameter dictionary (image bases, control-source
// words, tables and search lists). Filled in by the dictionary unit.
#pragma once

struct DictContext {
};
