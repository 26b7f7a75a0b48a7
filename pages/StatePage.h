// The state-machine pages of the fieldbus profiles of every line (CiA 402,
// Modbus profile, Profibus, Profinet): the state diagram with the current state
// highlighted, the state's name, and the status and control words the
// drive reports with every poll, in hexadecimal. Nothing is edited and no
// list is needed for the words: the status record brings them. A page of
// a profile gives its decoder, its diagram and its state names.
//
// The words are drawn when the status word changes (the control word on
// its own change), the diagram and the state's name only when what they
// show changed (the state, the status bits the diagram shows besides it);
// "-----" and a grey diagram once when the link stops answering and in
// view 1, and everything again once it answers; PageLoad presets the shown
// words with their complements, so that the first refresh draws. The line (StatePageLine)
// brings the page line and where its words and link state come from.
// User-interface thread.
#pragma once
#include <cstdint>

#include "pages/PagePattern.h"

// Where a line's state pages take their words and link state from.
struct StatePageLine {
  const PageLine* page;
  uint16_t (*statusWord)();  // as the link thread last wrote it
  uint16_t (*controlWord)();
  bool (*online)();          // the link runs and a reply came in
};

class TStatePageFrame : public TPageFrame {
 public:
  TGroupBox* GroupBox_state_machine;
  TImage* Image_block_control;
  TPanel* Panel_state_machine_str;
  TPanel* Panel_state_machine_dat;
  TPanel* Panel_prf_nome_control_word;
  TPanel* Panel_control_word;
  TPanel* Panel_prf_nome_status_word;
  TPanel* Panel_status_word;

  // The state shown (-1 none since the last blanking) and the words last
  // drawn.
  int16_t ShownState = -1;
  uint16_t ShownStatus = 0;
  uint16_t ShownControl = 0;
  uint8_t StateShown = 1;
  // Diagram draws (tests).
  uint32_t DiagramDraws = 0;

  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;

 protected:
  TStatePageFrame(TComponent* owner, uint8_t view, int width, int height, const StatePageLine& line);
  virtual int16_t Decode(uint16_t status, uint16_t control) const = 0;
  virtual const wchar_t* StateName(int16_t state) const = 0;
  virtual void Draw(int16_t state, uint16_t status, bool active) = 0;
  // The status bits the diagram shows besides the state (all: any change
  // of the status word draws it again).
  virtual uint16_t DiagramBits() const { return 0xFFFF; }
  // Words of the page's own besides the two (CiA 402: the error code).
  virtual void LoadExtra() {}
  virtual void RefreshExtra() {}
  virtual void BlankExtra() {}
  // Called when the status or control word drawn changed (Profibus keeps
  // both in the drive variables of its words).
  virtual void WordsTaken(uint16_t, uint16_t) {}
  // The control word redraws only with the status word (Profibus).
  bool controlWithStatus_ = false;

 private:
  void DrawWords(uint16_t status, uint16_t control);
  void Blank();
  const StatePageLine& stateLine_;
  // Nothing drawn live since the page was loaded or last blanked: the next
  // live refresh draws the diagram, the state and both words whatever they are.
  bool blanked_ = true;
  uint16_t shownBits_ = 0;  // the status bits of DiagramBits() the diagram shows
};
