// The editor of the entry bits (0..9) of the selection word 7330, for the
// pages that select a table row by that word: it edits a copy of the page's
// own (0..64), and a value it accepts becomes bits 0..9 of 7330 of the
// frame's view (bits 10..15 kept; the offline copy keeps an edit made
// there); leaving it on the live view writes the word. MemoUpDwx calls
// plain functions of the field, so each editor is found again by the
// address of its copy. User-interface thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "core/forms/MemoUpDwx.h"

class TPageFrame;

class Vc2SelectionWordEditor {
 public:
  Vc2SelectionWordEditor(TPageFrame* frame, TWinControl* host, int width);
  ~Vc2SelectionWordEditor();
  Vc2SelectionWordEditor(const Vc2SelectionWordEditor&) = delete;
  Vc2SelectionWordEditor& operator=(const Vc2SelectionWordEditor&) = delete;

  MemoUpDwx<uint16_t>* Editor() const { return editor_.get(); }
  uint16_t Value() const { return value_; }
  // The copy from bits 0..9 of the view's word, shown.
  void Load();
  // The drive's word as read back: its bits 0..9, when they differ from
  // the image's, are taken into the image and shown (true).
  bool Follow(uint16_t readBack);
  // Bits 0..9 of the view's word become `value` (at most 64).
  void Take(uint16_t value);
  // The view's word to the drive (live view only).
  void Send() const;
  // Looks like another editor of the page (colours, enabled state).
  template <class T>
  void LookLike(const MemoUpDwx<T>& other) {
    editor_->Memo->Font->Color = other.Memo->Font->Color;
    editor_->Panel->Font->Color = other.Panel->Font->Color;
    editor_->Memo->Enabled = other.Memo->Enabled();
    editor_->UpDown->Enabled = other.UpDown->Enabled();
  }

 private:
  TPageFrame* frame_;
  uint16_t value_ = 0;
  std::unique_ptr<MemoUpDwx<uint16_t>> editor_;
};
