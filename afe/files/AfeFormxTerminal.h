// Drive terminal of the AFE line: the shared drive terminal
// (links/forms/DriveTerminal.h) with the AFE's current ("Corrente[A]", status
// offset 22, tenths of an ampere shown as "0.00" amperes) and DC-bus voltage
// ("Tensione[V]", status offset 24), and the AFE frame's link and state
// cells beside the rate cell (the integer part of the exchange rate).
//
// Created with the AFE main frame, shown from its developer panel's
// terminal button, freed at its shutdown; the frame's Timer_com calls
// AfeTerminalTick every 20 ms, shown or hidden. User-interface thread only.
#pragma once
#include <cstdint>

#include "links/forms/DriveTerminal.h"

class TAfeForm_terminal : public TDriveTerminalForm {
 public:
  explicit TAfeForm_terminal(TComponent* AOwner);
  ~TAfeForm_terminal() override;

  TGroupBox *GroupBox1, *GroupBox2;
  TPanel *Panel_corr_disp, *Panel_volt_disp;

  void SetTexts() override;
};

extern TAfeForm_terminal* AfeForm_terminal;
// Set while the terminal is meant to be on screen (its button), cleared
// when it is closed.
extern uint8_t AfeTerminalShown;

// The current panel's text for a status current word (0.1 A): -15 "-1.50".
UnicodeString AfeTerminalCurrentText(int16_t tenths);

void AfeTerminalTick();
void AfeCreateTerminal();
void AfeFreeTerminal();
void AfeShowTerminal();
