// A combo box on a 16-bit option code of a VC1 image (the control settings
// pages): the items in the UI language, item <-> value through the page's
// map (index = value unless told), the value chosen stored into the
// frame's image and sent from the live view only, the refresh taking a
// changed read-back value under the pattern's gate, and the edit rights of
// the field on the combo and its host panel. User-interface thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "vc1/pages/Vc1PagePattern.h"

class Vc1OptionCombo : public PageBoundControl {
 public:
  using ToIndex = int (*)(int value);
  using ToValue = int (*)(int index);
  // items: the combo's texts in order; the value's sign follows the field.
  Vc1OptionCombo(TPageFrame* frame, TWinControl* host, const Vc1ImageField& field, bool isSigned,
                 std::vector<LangText4> items, ToIndex toIndex = nullptr, ToValue toValue = nullptr);
  TComboBox* const Combo;
  TWinControl* const Host;

  int Value() const;
  uint16_t* Field() const { return field_; }
  // The item a value shows: a value outside the items shows item 0.
  int IndexOf(int value) const;

  void Load() override;
  void Refresh(const PageRefreshGate& gate) override;
  void Texts() override;
  void ApplyRights(uint16_t rights) override;
  void Watched(std::vector<PageWatchField>& fields) const override;

 private:
  void Changed(TObject*);
  TPageFrame* frame_;
  uint16_t* field_;
  bool signed_;
  std::vector<LangText4> items_;
  ToIndex toIndex_;
  ToValue toValue_;
  bool filling_ = false;
};
