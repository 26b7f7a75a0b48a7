// One node of a static page tree (VC1, VC2 and AFE lines). The page units
// hold their frame class and six free callbacks; the tree builders insert
// one tree node per record, and every tree node's data pointer is its
// PageNode. The same record may hang in several lists (a page shown under
// several fieldbus folders); the tree then holds several nodes with the
// same data.
//
// No window code here: the host control is only named.
#pragma once
#include <cstdint>

class TWinControl;

// Size of a page as its PageSize callback reports it; mode 3 asks the
// window that shows a page opened from a block diagram to size itself to it.
struct PageSizeInfo {
  int32_t Height;
  int32_t Width;
  int32_t Mode;
};

// The six page callbacks, in slot order. `view` is the ViewIndex: 0 the
// connected drive (image 0), 1 the offline copy (image 1).
using PageCreateFn = void (*)(uint8_t view, TWinControl* host);
using PageDestroyFn = uint8_t (*)(uint8_t view);  // returns the view
using PageLoadFn = void (*)(uint8_t view);
using PageTextsFn = void (*)(uint8_t view);
using PageStateFn = void (*)(uint16_t rights);    // the EditRightsWord
using PageSizeFn = void (*)(uint8_t view, PageSizeInfo* info);

// Flags byte.
constexpr uint8_t kPageServiceFlag = 0x01;  // shown only with ServiceModeFlags bit 0
constexpr uint8_t kPageKindShift = 1;       // bits 1..2: 0 fixed, 1 or 2 control-subtree node
constexpr uint8_t kPageKindMask = 0x06;
// Model mask with every drive model (bit m: drive model m, 0..3).
constexpr uint8_t kPageAllModels = 0x0F;

struct PageNode {
  const wchar_t* const* Captions;   // Italian, English, French, Chinese
  const PageNode* const* Children;  // null-terminated list, or null
  uint16_t Icon;                    // image and selected-image index
  uint8_t Flags;
  uint8_t ModelMask;
  // Any of these may be null (folder nodes have none).
  PageCreateFn PageCreate;
  PageDestroyFn PageDestroy;
  PageLoadFn PageLoad;
  PageTextsFn PageTexts;
  PageStateFn PageState;
  PageSizeFn PageSize;
};

inline bool PageIsService(const PageNode& n) { return (n.Flags & kPageServiceFlag) != 0; }
inline uint8_t PageKind(const PageNode& n) { return (n.Flags & kPageKindMask) >> kPageKindShift; }
// True when the page exists for the drive model (0..3; DriveModelBits >> 3).
inline bool PageForModel(const PageNode& n, unsigned model) { return model < 8 && (n.ModelMask >> model) & 1u; }
// The caption in a UI language (0..3); "" when the node has none.
const wchar_t* PageCaption(const PageNode& n, unsigned language);

// The entry of a line's CurrentPageNode table (in the line's global record,
// LineGlobalsOf of core/Globvar.h) for a DeviceType and a view (0 or 1);
// null for a DeviceType no line serves or another view.
const PageNode** CurrentPageNodeEntry(uint8_t deviceType, uint8_t view);
// Both entries of the line to none (the product-line switch does this just
// before it creates the line's main frame; an offline window resets view 1).
void ResetCurrentPageNodes(uint8_t deviceType);
