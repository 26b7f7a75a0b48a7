// EtherCAT state page (the "EtherCat" folder of the page tree): the AL
// Control, AL Status and AL Status Code registers of the drive's slave
// controller, the AL state by name and as a diagram, the status code's
// text. Read-only; the registers are read as bus-kind-0 variables.
#pragma once
#include "pages/PagePattern.h"

class TImage;

// The registers the page shows on its line and the line's own instance of
// the state diagram.
struct EcatBusLine {
  const PageLine* page;
  DictLiveField alControl, alStatus, alStatusCode;
  void (*drawDiagram)(TImage* image, uint16_t state, bool enabled);
  int width, height;
  int diagramHeight;    // the state-machine group box
  bool registersGroup;  // the register rows in a group box of their own (else below the diagram)
};
// The page's list on a line: AL Control, AL Status, AL Status Code.
PageWatchList EcatBusList(const EcatBusLine& line);

class TEcatBusFrame : public TPageFrame {
 public:
  TEcatBusFrame(TComponent* owner, uint8_t view, const EcatBusLine& line);
  TGroupBox* GroupBox_state_machine;
  TImage* Image_block_control;
  TPanel* Panel_state_machine_dat;
  TGroupBox* GroupBox_registers = nullptr;  // null when the line's rows stand in Panel_frm
  TPanel* Panel_AlStatus_str;
  TPanel* Panel_AlStatus_dat;
  TPanel* Panel_AlControl_str;
  TPanel* Panel_AlControl_dat;
  TPanel* Panel_AlStatusCode1_str;
  TPanel* Panel_AlStatusCode1_dat;
  TPanel* Panel_AlStatusCode2_str;
  TPanel* Panel_AlStatusCode2_dat;

  // The diagram as last drawn (tests).
  uint16_t DiagramState = 0;
  bool DiagramActive = false;
  uint32_t DiagramDraws = 0;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  uint8_t PollMode(PageWatchList& list) override;

 private:
  // Name, code text and diagram of the values the displays show now (or
  // hyphens and a grey diagram); drawn only when one of them changed.
  void ShowDecoded(bool online, uint8_t alStatus, uint16_t code);
  struct Decoded {
    bool online;
    uint8_t alStatus;
    uint16_t code;
    uint8_t language;
  };
  Decoded shown_{};
  bool drawn_ = false;
  const EcatBusLine& bus_;
  uint8_t LiveU8(const DictLiveField& f) const;
  uint16_t LiveU16(const DictLiveField& f) const;
};
