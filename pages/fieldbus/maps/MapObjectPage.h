// What the map pages that show one map of the drive share (the active and
// the custom EtherNet/IP assembly maps and Profinet telegrams of every
// line): on the map page they stand on, the map read from the drive as one
// object, from the load on changed only by a reply; and on the custom
// pages, the "Map Change" button of the tool bar that opens the map editor
// of the view, whose rights follow the map's first count, and the title.
// User-interface thread.
#pragma once
#include <cstdint>
#include <utility>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/PageRequests.h"
#include "pages/PagePattern.h"
#include "pages/fieldbus/maps/TelegramMapEditor.h"

#include "pages/TreeCaptionTexts.h"

// The line's side: the view-0 map, read as one object; the image offset
// whose rights govern the button; the editor of a view (0 the drive, 1 the
// offline copy).
struct CustomMapLine {
  PageObjectRead* map;
  uint32_t rightsOffset;
  MapEditorSetup (*editor)(uint8_t view);
};

inline const LangText4 kCustomMapChange = {{L"Modifica Map", L"Map Change", L"Modifier Map", L"修改映射"}};

// A map page showing one map the drive keeps, read as one object.
template <class MapFrame>
class TMapObjectFrame : public MapFrame {
 public:
  void LoadPage() override {
    // Only a reply after this counts as the drive's map.
    if (this->ViewIndex == 0) map_->Seed();
    ShowMap(false);
  }
  // The drive's map follows whoever commands the drive: only the link
  // matters.
  void PageRefresh(const PageRefreshGate& gate) override {
    if (gate.linkNormal) TakeMap();
  }

 protected:
  template <class... Args>
  TMapObjectFrame(PageObjectRead& map, TComponent* owner, uint8_t view, Args&&... args)
      : MapFrame(owner, view, std::forward<Args>(args)...), map_(&map) {}
  // Shows the map of the view; `read`: a map the drive has just sent.
  virtual void ShowMap(bool read) = 0;
  // True while a reply is not to be taken.
  virtual bool MapHeld() const { return false; }
  // A reply that differs from the map shown is taken and shown.
  void TakeMap() {
    if (MapHeld() || !map_->DiffersFromImage()) return;
    map_->CopyToImage();
    ShowMap(true);
  }

 private:
  PageObjectRead* map_;
};

template <class MapFrame>
class TCustomMapFrame : public TMapObjectFrame<MapFrame> {
 public:
  TBitBtn* BitBtn_map_set;

  void BitBtn_map_setClick(TObject*) {
    const uint8_t view = _VxCm.CurrentViewIndex == 1 ? 1 : 0;
    ShowTelegramMapEditor(custom_.editor(view));
    this->ShowMap(false);
  }
  void StatePage(uint16_t rights) override {
    ApplyEditRightsEdit(this->template Field<uint8_t>(custom_.rightsOffset), BitBtn_map_set, rights);
  }
  void TextsPage() override {
    this->GroupBox_Map->Caption = Tx(kCustomMapTitle);
    BitBtn_map_set->Caption = Tx(kCustomMapChange);
  }

 protected:
  template <class... Args>
  TCustomMapFrame(const CustomMapLine& custom, TComponent* owner, uint8_t view, Args&&... args)
      : TMapObjectFrame<MapFrame>(*custom.map, owner, view, std::forward<Args>(args)...), custom_(custom) {
    BitBtn_map_set = new TBitBtn(this);
    BitBtn_map_set->Parent = this->Panel_tools;
    BitBtn_map_set->SetBounds(6, 4, 120, 28);
    BitBtn_map_set->OnClick = Bind(this, &TCustomMapFrame::BitBtn_map_setClick);
  }
  // After the editor's send the drive's old map may still come back once:
  // it is taken only from a read accepted after the send.
  bool MapHeld() const override { return this->Unit()->RefreshHeld(); }

 private:
  const CustomMapLine& custom_;
};
