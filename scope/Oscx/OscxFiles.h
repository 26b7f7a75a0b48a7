// The oscilloscope window's files: saving its capture as .dmg or .txt,
// saving and loading its configuration as .scf, and the .txt export that
// the capture viewer shares. The bytes are built by scope/files; this
// unit picks the names, takes the data from the window and shows the
// messages. User-interface thread only.
#pragma once
#include "core/Messaggi.h"
#include "platform/sys/Str.h"

class Diagramx;
struct OscChannelConfig;
struct OscFftConfig;

// Message texts the capture viewer shows as well.
extern const LangText4 kTxtOscNoDataToSave;   // "Nessun dato da salvare!"
extern const LangText4 kTxtOscDataSaved;      // "Dati salvati!"
extern const LangText4 kTxtOscWrongFile;      // "File Dati Errato!!"
extern const LangText4 kTxtOscIncompatible;   // "Dati incompatibili!"

// The .txt export of a chart's time view with these column names (the
// units are those the chart holds). False when the chart holds no sample
// or the file could not be written.
bool WriteCaptureText(const UnicodeString& path, Diagramx* chart, const UnicodeString names[4]);
// English names of the live configuration's signals (current catalogue).
void OscLiveColumnNames(UnicodeString names[4]);

// A message box with the caption "Attenzione" in the UI language.
int OscMessage(const LangText4& text, unsigned flags);

// The .scf at path into the open window: checks, the question for another
// model, then applies it. Nothing happens for a missing file.
void OscxLoadConfigFile(const UnicodeString& path);
// Applies a configuration and FFT configuration read from a file to the
// window (checked first), stopping a running capture.
void OscxApplyConfigFile(OscChannelConfig config, const OscFftConfig& fft);
