// The AFE's active EtherNet/IP map page ("Mappatura attiva" under the
// EtherNet/IP list): the lists the AFE reports it uses (AfeActiveMap, read
// as one 100-byte object into the line record), their counts and byte
// lengths and the assembly instances. Read-only; the offline view has
// nothing to show.
#pragma once
#include "afe/fieldbus/eip/AfeEipMapPages.h"
#include "afe/pages/AfePagePattern.h"
#include "afe/fieldbus/eip/AfeEipMapPages.h"
#include "pages/fieldbus/maps/MapObjectPage.h"

class TAfeFrame_Eip_MapActive : public TAfeEipMapPage<TMapObjectFrame<TEipMapFrame>> {
 public:
  TAfeFrame_Eip_MapActive(TComponent* owner, uint8_t view);

  void TextsPage() override;

 protected:
  const uint8_t* Record() const override;
  void ShowMap(bool read) override;
  bool ShowsEntries() const override { return ViewIndex == 0; }
  UnicodeString IdCell(uint16_t id) const override { return ActiveIdCell(id); }
  UnicodeString NameCell(uint16_t id, int row, const VarDescriptor& d) const override {
    return WithUnit(TEipMapFrame::NameCell(id, row, d), d);
  }
};

PAGE_UNIT_ACCESS(Afefrm_Eip_MapActive, TAfeFrame_Eip_MapActive, AfeFrame_Eip_MapActive)
