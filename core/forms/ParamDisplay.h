// Free functions through which the pages of every line colour, enable,
// label and refresh their controls: edit rights, parameter captions, value
// sync from the read-back image and on/off flags.
//
// "Field" is the address of a field in a DriveImage view; it names the
// parameter for the edit style and the bus-address texts. Each function
// takes any control; only the colour role differs:
//   ApplyEditRightsCtl   value panel alone   font = state colour, Enabled
//   ApplyEditRightsPair  editor              font = text colour,  Enabled
//                        its caption panel   font = state colour
//   ApplyEditRightsEdit  check box, buttons, grid, radio group
//                                            font = text colour,  Enabled
//   ApplyEditRightsEnable scroll bar         Enabled only
// Colours are set first, Enabled last. A field the dictionary does not know
// leaves the control as it is.
#pragma once
#include <cstdint>

#include "platform/sys/Str.h"

class TControl;
class TCheckBox;

// ---- edit rights -------------------------------------------------------------

bool IsParamEditable(const void* field, uint16_t rights);
void ApplyEditRightsCtl(const void* field, TControl* panel, uint16_t rights);
void ApplyEditRightsPair(const void* field, TControl* editor, TControl* captionPanel, uint16_t rights);
void ApplyEditRightsEdit(const void* field, TControl* control, uint16_t rights);
// Returns the scroll bar's Enabled state read back after the change; the
// page's timer restores it whenever the bar's state differs.
bool ApplyEditRightsEnable(const void* field, TControl* scrollBar, uint16_t rights);

// ---- captions (bus address in the format of the view's control source) -------

// Full label: address, name, unit.
void ShowParamLabel(const void* field, TControl* control, uint8_t view);
// Short address prefix + text + " [" unit "]" (text and unit may be null).
void ShowParamCaption(const void* field, TControl* control, const wchar_t* text, const wchar_t* unit,
                      uint8_t view);
// Address range of the n-byte block starting at the field, then the name
// (VC2 and AFE lines).
void ShowParamElemLabel(const void* field, uint16_t n, TControl* panel, uint8_t view);
// Address range of the block + text + " [" unit "]" (VC2 and AFE lines).
void ShowParamElemCaption(const void* field, uint16_t n, TControl* panel, const wchar_t* text,
                          const wchar_t* unit, uint8_t view);

// ---- value sync ----------------------------------------------------------------
// When both fields are given and differ over `size` bytes (1, 2, 4 or 8),
// the read-back value is copied into the shown field and printed on the
// control (when one is given). Equal values leave the control's text alone.

void SyncShowSigned(void* shown, const void* readBack, TControl* control, uint16_t size);
void SyncShowUnsigned(void* shown, const void* readBack, TControl* panel, uint16_t size);
// 2 x size upper-case hexadecimal digits and "h" (0x1A2B: 1A2Bh).
void SyncShowHex(void* shown, const void* readBack, TControl* control, uint16_t size);
// One byte: its decimal value, " - " and its transmission-type text.
void SyncShowTransmissionType(uint8_t* shown, const uint8_t* readBack, TControl* panel);

// PDO transmission types: 0 -> 0, 1..240 -> 1, 241..251 -> 2, 252..255 -> 3..6.
uint8_t TransmissionTypeIndex(uint8_t type);
// 7 texts per language, Italian, English, French, Chinese; slot index + 7 x language.
extern const wchar_t TransmissionTypeTexts[28][25];
const wchar_t* TransmissionTypeText(uint8_t type);

// ---- on/off flags ----------------------------------------------------------------

// Checked = flag (the box's click event runs), then the panel shows "On" in
// red or "Off" in grey.
void ShowOnOffState(TCheckBox* box, TControl* panel, bool flag);
// Takes the flag from the box and updates the panel the same way.
bool ReadOnOffState(TCheckBox* box, TControl* panel);
