// AFE control word page of the fieldbus folders (CANopen, EtherCAT,
// Profinet, EtherNet/IP): the AFE's control word and status word as they
// arrive with every poll reply (status record +8 status, +10 control), each
// as a 16-row bit table and in hexadecimal. No editors, no reads of its
// own; the tables are the shared control-word tables (PageWordTables) with the
// AFE's bit names and words. The bus power command that belongs with it is
// AfePowerCommand.h.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/CtrlWordTables.h"

// The bit names of the two words (bit 0 .. 15).
extern const BitNameRecord kAfeControlWordBits[16];
extern const BitNameRecord kAfeStatusWordBits[16];
// The auxiliary status word of the Modbus page: no bit defined.
extern const BitNameRecord kAfeStatusWordAuxBits[16];
// A word of the last poll reply (status record: +8 status, +10 control),
// taken under the AFE image lock.
uint16_t AfeStateWord(uint32_t at);
// A bit-table image filling its parent.
TImage* AfeNewWordImage(TComponent* owner, TWinControl* parent);
// The control word and the status word of the poll reply as words 0 and 1
// of a page's tables, with the AFE's bit names; the status word drawn is
// remembered in the shown slot of "Status word".
void AfeAddStateWords(PageWordTables& words, TImage* control, TPanel* controlHex, TImage* status, TPanel* statusHex);

class TAfeFrame_CwSw : public TAfePageFrame {
 public:
  TAfeFrame_CwSw(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_control;
  TPanel* Panel_ControlWord_StatusWord;
  TGroupBox* GroupBox_control_word;
  TImage* Image_control_word;
  TGroupBox* GroupBox_status_word;
  TImage* Image_status_word;
  TPanel* Panel_control_word_str;
  TPanel* Panel_control_word_dat;
  TPanel* Panel_status_word_str;
  TPanel* Panel_status_word_dat;
  PageWordTables* Words = nullptr;  // word 0 control, word 1 status

  void LoadPage() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(Afefrm_CwSw, TAfeFrame_CwSw, AfeFrame_CwSw)
