// What the winder pages share: the names of the three roles and of the
// wire-guide modes, and the live values of the winding line they show.
// User-interface thread.
#pragma once
#include <cstdint>

#include "core/Messaggi.h"
#include "pages/PagePattern.h"

// "Avvolgitore", "Svolgitore", "Guidafilo" (role 0, 1, 2 of Vc2Fields::kMode).
extern const LangText4 kWinderRoleNames[3];
// "Continuo", "Modo step" (bit 5 of the winder flags).
extern const LangText4 kWinderWireGuideModes[2];
// The role name; "-----" for a role outside 0..2.
const wchar_t* WinderRoleText(uint16_t role);

// The winding line's live values the winder page and the winder's
// regulator page show alike: the winder's and the unwinder's radius and
// the line speed, a label/value row each in a borderless panel.
struct WinderRadiusRows {
  TPanel* Panel_avvol_svolg_dat = nullptr;
  TPanel* Panel_AvvolgitoreRaggio_str = nullptr;
  TPanel* Panel_AvvolgitoreRaggio_dat = nullptr;
  TPanel* Panel_SvolgitoreRaggio_str = nullptr;
  TPanel* Panel_SvolgitoreRaggio_dat = nullptr;
  TPanel* Panel_vel_enc_linea_mms_str = nullptr;
  TPanel* Panel_vel_enc_linea_mms_dat = nullptr;

  // The panel on `parent` at (left, top), rows `width` wide, with the
  // page's live displays of the three values ("-----" offline and where
  // the bus has no key for them).
  void AddWinderRadiusRows(TPageFrame& page, TWinControl* parent, int left, int top, int width);
  // The rows' captions: the values' names.
  void ShowWinderRadiusLabels(uint8_t view);
};
