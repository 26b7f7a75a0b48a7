// What the two EtherNet/IP assembly map pages ("Ethernet-IP" > "Mappatura
// attiva", "Mappatura custom") share: the map page of the telegram maps in
// the EtherNet/IP column (ids as CIP paths, names in the UI language), and
// under each list its length in bytes and its assembly instance. The
// instances are polled with a list of the unit (EipInstanceWatch) and
// follow their received bytes while the link runs.
#pragma once
#include "pages/fieldbus/maps/TelegramMapPage.h"

// What the pages take from their line: its records, the dictionary the
// ids are looked up in (its EtherNet/IP column) and the two assembly
// instances among its live values.
struct EipMapPageLine {
  const PageLine* line;
  const MapDictionary* dict;
  const DictLiveField* outputInstance;
  const DictLiveField* inputInstance;
};

// The assembly instance of a list (output, input): the live byte with its
// received byte two places behind.
PageWatchField EipInstanceWatch(int list, const EipMapPageLine& line);

class TEipMapFrame : public TTelegramMapFrame {
 public:
  TEipMapFrame(TComponent* owner, uint8_t view, int height, const EipMapPageLine& line);
  TPanel* Panel_RifSize_str;
  TPanel* Panel_RifSize_dat;
  TPanel* Panel_MisSize_str;
  TPanel* Panel_MisSize_dat;
  TPanel* Panel_IstanceRif_str;
  TPanel* Panel_IstanceRif_dat;
  TPanel* Panel_IstanceMis_str;
  TPanel* Panel_IstanceMis_dat;

  // Both lengths of the record shown (the first count ids of each list,
  // EipMapListBytes on the line's dictionary), or "---".
  void ShowLengths(bool values);
  // Both instance numbers, or "---".
  void ShowInstances(bool values);
  // A list is read with the kind its first item resolved to (the
  // instances are rows of the auxiliary table).
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }

 protected:
  const MapDictionary& Dictionary() const override { return *eipLine_->dict; }
  const wchar_t* IdHeader() const override { return L"Cl/Ist/Att"; }
  UnicodeString IdCell(uint16_t id) const override;
  UnicodeString NameCell(uint16_t id, int row, const VarDescriptor& d) const override;
  // The captions both pages give the same (groups, counts, lengths,
  // instances).
  void ListTexts();
  // The instances follow their received bytes (view 0, link running).
  void SyncInstances();
  // The active pages' texts: the id in brackets ("[100,1,100]"), a name
  // followed by the row's unit in brackets when it has one.
  static UnicodeString ActiveIdCell(uint16_t id);
  static UnicodeString WithUnit(UnicodeString name, const VarDescriptor& d);

 private:
  uint8_t* InstanceByte(int list) const;
  const EipMapPageLine* eipLine_;
};
