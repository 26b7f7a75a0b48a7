// Small parts several VC1 pages share: the drive model bits, the voltage
// class of an image and its name, a size row's name, the redraw of the
// control block diagram of the current view, the motor type names and the
// encoder autophasing reset of the motor and feedback pages.
// User-interface thread only.
#pragma once
#include <cstdint>

#include "core/Messaggi.h"
#include "core/Vc1Records.h"
#include "pages/MotFeedbackTexts.h"
#include "platform/ui/Vcl.h"

// Edit rights of the data views for an edit-state byte (bit 0 compatible
// drive, bit 1 power on): protected controls (editable) and plain ones
// (readable), each with its text colour. Both always editable in the
// offline view.
struct Vc1EditState {
  bool editable;
  bool readable;
  TColor editableColour;
  TColor readableColour;
};
Vc1EditState Vc1EditStateOf(uint8_t editStateByte);

// DriveModelBits of the settings (0, 8 or 10h).
uint8_t Vc1PageModelBits();
// Bits 0 and 1 of image byte 64.
unsigned Vc1VoltageClassOf(const uint8_t* image);
// "230 V " / "460 V " for model bits not 0, "60 V " for model bits 0;
// `unknown` for a class above 1.
UnicodeString Vc1VoltageClassText(unsigned voltageClass, const wchar_t* unknown);
// The 8-bit name of a size row as a wide text.
UnicodeString Vc1SizeRowName(const vc1::DriveSizeRow& row);
// True while the link is up with a compatible firmware.
bool Vc1PageLinkUp();
// "Versione 3.05" in the UI language, from the connected drive's firmware
// version.
UnicodeString Vc1FirmwareVersionText();

// Redraws the control block diagram of the current view when its page
// exists (the hook is the diagram engine's Vc1RedrawControlPageDiagram;
// tests may put a counter in its place).
void Vc1DrawPageDiagram();
extern void (*g_Vc1PageDiagramHook)();

class TPageFrame;

// The three motor types ("0 - Sincrono MP, rotativo" ...), the five
// feedback types ("0 - Encoder Incr. senza Halls" ...; the feedback page's
// list and the parameter list print them alike) and the hint of the
// autophasing reset button.
extern const LangText4 kVc1MotorTypeNames[3];
extern const LangText4 kVc1FeedbackTypeNames[5];
extern const LangText4 kVc1ResetAutophasingHint;
// The pole rows of a motor type, on the motor page and in the offline
// motor editor alike: a rotary motor (0, and any unknown type) picks its
// poles from a list, a linear one (1) shows 2 poles and the pole pitch, a
// DC motor (2) shows neither.
void ShowVc1MotorTypeRows(uint16_t motorType, TPanel* poles, TComboBox* rotaryPoles, TPanel* linearPoles,
                          TFlowPanel* polePitch);
// The sensor captions of a linear motor ("Risoluzione/passo polare" ...):
// the feedback page's, which the VC1 sensor settings dialogs show alike.
extern const MotFbPitchTexts kVc1FeedbackPitch;
// Clears the drive's encoder autophasing (sent when the control type
// reaches it; else the drive's value stays). The page checks its own view.
void Vc1ResetAutophasing(const TPageFrame& page);
