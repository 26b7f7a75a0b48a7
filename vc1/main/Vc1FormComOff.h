// The incompatible-firmware dialog of the VC1 line: the VC1 main frame
// shows it modally when a drive answers with a firmware the program does
// not work with. It tells which side to update (the drive's firmware when
// it is older than the supported version, the program otherwise), shows the
// brand's site and address, both versions in a two-cell status bar, and
// offers one button that drops the connection; closing it by the window's
// close box while still linked drops the connection as well.
//
// User-interface thread only. The link flags are atomics; the dialog keeps
// the drive's version it was opened with.
#pragma once
#include <cstdint>

#include "platform/ui/Vcl.h"

class Stbarx;

// The VC1 firmware major version the program works with (its VC1 data
// version 3.22).
constexpr uint8_t Vc1SupportedFirmwareVersion = 3;

// The dialog's message for a drive firmware major `driveVersion`, the
// program title `title` and UI language `lang` (0..3): a line break,
// "Versione <title> e drive  incompatibili!", a line break, then either
// "Eseguire aggiornamento firmware a versione: 3" (drive older than the
// supported version) or "Eseguire aggiornamento <title> alla versione:
// <drive version>", a line break and the advice to look at the web site.
UnicodeString Vc1ComOffMessage(uint8_t driveVersion, const UnicodeString& title, unsigned lang);

// What the dialog asks of the main frame: drop the connection.
using Vc1DisconnectFn = void (*)();

class TVC1Form_com_off : public TForm {
 public:
  // `driveVersion`: the drive's firmware major; `title`: the program title.
  TVC1Form_com_off(TComponent* AOwner, uint8_t driveVersion, const UnicodeString& title, Vc1DisconnectFn disconnect);
  ~TVC1Form_com_off() override;

  TPanel* Panel_exit;
  TBitBtn* BitBtn_disconnect;
  TPanel* Panel_sito;
  TLabel* Label_sito_internet_dat;  // the brand's web line; a click opens it
  TLabel* Label_sito_internet_str;  // " Internet Site:"
  TRichEdit* RichEdit_indirizzo_ditta;
  TGroupBox* GroupBox_attenzione;
  TRichEdit* RichEdit_dialog;
  TPanel* PanelCom_off_Stb;
  // The two-cell bar (software version, drive firmware version); the main
  // frame redraws it with the other windows' bars while it exists.
  Stbarx* Stbar = nullptr;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void BitBtn_disconnectClick(TObject* Sender);
  void Label_sito_internet_datClick(TObject* Sender);
  void SetTexts();

  uint8_t DriveVersion() const { return driveVersion_; }

 private:
  // Drops the connection once, whichever way the user leaves.
  void Disconnect();
  uint8_t driveVersion_;
  UnicodeString title_;
  Vc1DisconnectFn disconnect_;
  bool disconnected_ = false;
};

// The dialog while it is open, else null.
extern TVC1Form_com_off* VC1Form_com_off;

// Creates the dialog, shows it modally, frees it and clears
// VC1Form_com_off; returns the modal result. `disconnect` (may be null)
// drops the connection when the user leaves the dialog while linked.
int Vc1ShowComOffDialog(uint8_t driveVersion, const UnicodeString& title, Vc1DisconnectFn disconnect);
// Redraws the dialog's status bar when it is open (the main frame's redraw
// of the windows' bars calls it).
void Vc1RedrawComOffStbar();
