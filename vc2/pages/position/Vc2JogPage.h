// The jog page of the CANopen, PROFIdrive and Modbus-family trees: the jog
// speed (Jog1), on the CANopen and PROFIdrive pages a second jog setpoint
// (Jog2), and the jog acceleration and deceleration. Every tree edits the
// same fields, so a jog value set under one bus is the one shown under the
// others.
//
// One frame class with a configuration:
//   - with Jog2 (CANopen 202Ch..202Fh, PROFIdrive): four rows captioned
//     "Jog1", "Jog2", "Acceleration", "Deceleration";
//   - without (the digital Modbus jog page): the jog speed captioned "Jog
//     Speed", the acceleration and deceleration with their dictionary
//     captions.
// The CANopen page reads with the bus kind its list's first item was
// resolved for; the others with the live control source's.
#pragma once
#include <cstdint>

#include "vc2/pages/Vc2PagePattern.h"

struct Vc2JogConfig {
  bool jog2 = false;
  bool firstItemPollKind = false;
};

extern const Vc2JogConfig kVc2JogCanOpen;
extern const Vc2JogConfig kVc2JogProfidrive;
extern const Vc2JogConfig kVc2JogDigital;

class TVC2JogFrame : public TPageFrame {
 public:
  TVC2JogFrame(TComponent* owner, uint8_t view, const Vc2JogConfig& config);
  const Vc2JogConfig& Config;

  TGroupBox* GroupBox_pos_jog;
  TFlowPanel* FlowPanel_pos_jog_rif1;  // the jog speed (FlowPanel_pos_jog_rif of the digital page)
  TFlowPanel* FlowPanel_pos_jog_rif2;  // with Jog2 only (hidden otherwise)
  TFlowPanel* FlowPanel_pos_jog_acc;
  TFlowPanel* FlowPanel_pos_jog_dec;

  void CreateEditors() override;
  void TextsPage() override;
  void AfterTexts() override;
  uint8_t PollMode(PageWatchList& list) override;
  uint32_t ReadInterval() const override { return 50; }
};

// "Jog": the group caption of every jog page, in every language.
extern const LangText4 kVc2JogTitle;
