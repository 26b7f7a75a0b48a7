// The USB device list's view of a main frame's device combo box (the VC2
// and AFE frames' ComboBox_com). User-interface thread only, like the combo.
#pragma once
#include <vector>

#include "links/usb/Usbset.h"
#include "platform/ui/StdCtrls.h"

class ComboUsbAdapter : public UsbCombo {
 public:
  explicit ComboUsbAdapter(TComboBox* c) : c_(c) {}
  int ItemIndex() const override { return c_->ItemIndex; }
  void SetItemIndex(int index) override { c_->ItemIndex = index; }
  void SetItems(const std::vector<UnicodeString>& items) override {
    c_->Items->BeginUpdate();
    c_->Items->Clear();
    for (const auto& s : items) c_->Items->Add(s);
    c_->Items->EndUpdate();
  }
  std::vector<UnicodeString> Items() const override {
    std::vector<UnicodeString> v;
    for (int i = 0; i < c_->Items->GetCount(); ++i) v.push_back(c_->Items->Get(i));
    return v;
  }

 private:
  TComboBox* c_;
};
