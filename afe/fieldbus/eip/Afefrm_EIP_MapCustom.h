// The AFE's custom EtherNet/IP map page ("Mappatura custom" under the
// EtherNet/IP list): the view's EipAssemblyMap (image 3536) with its counts
// and byte lengths, kept in step with the drive by reading it as one
// object, the assembly instances, and the button that opens the map editor
// in its AFE EtherNet/IP configuration.
#pragma once
#include "afe/fieldbus/eip/AfeEipMapPages.h"
#include "afe/pages/AfePagePattern.h"
#include "afe/fieldbus/eip/AfeEipMapPages.h"
#include "pages/fieldbus/maps/MapObjectPage.h"

class TAfeFrame_EIP_MapCustom : public TAfeEipMapPage<TCustomMapFrame<TEipMapFrame>> {
 public:
  TAfeFrame_EIP_MapCustom(TComponent* owner, uint8_t view);

  void TextsPage() override;

 protected:
  const uint8_t* Record() const override;
  void ShowMap(bool read) override;
};

PAGE_UNIT_ACCESS(Afefrm_EIP_MapCustom, TAfeFrame_EIP_MapCustom, AfeFrame_EIP_MapCustom)
