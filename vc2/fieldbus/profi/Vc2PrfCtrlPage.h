// The PROFIdrive control pages ("Profidrive > Controllo" under Profibus and
// Profinet): the operating mode (image 7328) in the bus's mode list, and
// STW1, ZSW1 and status word 2 as bit tables named by that mode; a mode
// the bus's map does not list takes its first item and names, as the
// drive's maps do, and -5 on Profibus (past the six named modes) draws
// the "-----" set. The shared control-word frame
// (vc2/pages/control/Vc2CtrlWordPage.h) in its PROFIdrive configuration; each page adds what its bus has. A user's
// change of the mode in view 0 writes the field and, when the mode
// changed, refreshes the remote-control band; in view 1 the tables follow
// the list at once with the value 0. User-interface thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "vc2/pages/control/Vc2CtrlWordPage.h"

class TVC2PrfCtrlFrame : public TVC2CtrlWordFrame {
 public:
  // extras: height of the rows above the tables (the mode row first).
  TVC2PrfCtrlFrame(TComponent* owner, uint8_t view, bool profinet, const Layout& layout);
  const bool Profinet;
  TPanel* Panel_modes_of_operation;
  TComboBox* ComboBox_modes_of_operation;

  // The operating mode of the view's image.
  int16_t Mode() const;
  // The tables' set of that mode (the "-----" set for a mode without names).
  std::size_t WordSet() const;
  // The mode list's item of a mode (-1 for -5 on Profibus).
  int ModeItem(int16_t mode) const;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void ComboBox_modes_of_operationChange(TObject* sender);

 protected:
  // The drive's mode taken into the view-0 image: list and tables follow.
  void TakeMode(int16_t mode);
  void ShowModeCombo();
  // The word panels of the offline copy (view 1); the link-loss text
  // otherwise.
  virtual void OfflineWordTexts() {}
  // A row of the extras at `top`: caption at the left, value panel right.
  TPanel* NewValueRow(int top, TPanel*& value, int width = 90);
};
