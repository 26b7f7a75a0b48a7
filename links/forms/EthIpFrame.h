// The drive's own IP settings as both Ethernet pages of the VC2 page tree
// show them ("Ethernet" over Ethernet, "Impostazione IP drive" over USB):
// static address, mask and gateway or DHCP, the address the drive actually
// uses, and the object reads of the drive name and that address, taken in
// turn by the page's request cycle (links/msg/PageRequests.h). The pages
// derive from this frame and add what is their own (the adapter and drive
// lists; the Ethernet firmware state) and how a choice or a save reaches
// the drive.
//
// One instance per view (0 the connected drive, 1 the offline copy); only
// view 0 reads from and writes to the drive.
#pragma once
#include <cstdint>

#include "core/DevWatch.h"
#include "core/PageNode.h"
#include "links/msg/PageRequests.h"
#include "platform/ui/Vcl.h"

class TEthIpFrame : public TFrame {
 public:
  ~TEthIpFrame() override;

  TGroupBox* GroupBox_ip_address;
  TPanel* Panel_EthernetIPSet;
  TComboBox* ComboBox_EthernetIPSet;
  TPanel* Panel_dati_ip_srt;
  TBitBtn* BitBtn_save_ip_address;
  TPanel* Panel_drv_IpAddr;
  TMaskEdit* MaskEdit_IpAddr;
  TPanel* Panel_drv_IpMask;
  TMaskEdit* MaskEdit_IpMask;
  TPanel* Panel_drv_IpGtw;
  TMaskEdit* MaskEdit_IpGtw;
  TPanel* Panel_DHCP_str;
  TPanel* Panel_dat_IpAddr;
  TPanel* Panel_dat_IpMask;
  TPanel* Panel_dat_IpGtw;

  void MaskEdit_IpAddrChange(TObject* Sender);
  void MaskEdit_IpAddrExit(TObject* Sender);
  void MaskEdit_IpAddrKeyPress(TObject* Sender, wchar_t& Key);
  void MaskEdit_IpMaskChange(TObject* Sender);
  void MaskEdit_IpMaskExit(TObject* Sender);
  void MaskEdit_IpMaskKeyPress(TObject* Sender, wchar_t& Key);
  void MaskEdit_IpGtwChange(TObject* Sender);
  void MaskEdit_IpGtwExit(TObject* Sender);
  void MaskEdit_IpGtwKeyPress(TObject* Sender, wchar_t& Key);

  // The IP-data or the DHCP caption highlighted by the combo's choice.
  void ShowDhcpState();
  // The actual address, mask and gateway (view 0, DHCP chosen).
  void ShowActualIp();

  uint8_t View() const { return view_; }
  // The object reads as last built (tests).
  const PageRequestCycle& Cycle() const { return cycle_; }
  // Holds the change handlers off while the callbacks fill the controls.
  int Hold = 0;

 protected:
  // Where the group sits on its page.
  struct IpGroupLayout {
    int top, width, height;
    int rightColumn;  // left of the DHCP caption and the actual-address panels
    int saveTop;
  };
  // actualIpNeedsLink: the actual address is shown only while the drive
  // answers (else the values last read stay).
  TEthIpFrame(TComponent* AOwner, uint8_t view, bool actualIpNeedsLink);

  // A lowered caption panel and an IP edit (Courier New) of this page.
  TPanel* CaptionPanel(TWinControl* parent, int left, int top, int width, int height);
  TMaskEdit* IpEdit(TWinControl* parent, int left, int top);
  // Creates the group on `parent` with the edit handlers; the page binds
  // the combo's change and the save button itself.
  void BuildIpGroup(TWinControl* parent, const IpGroupLayout& layout);
  // View 1: controls off, no values.
  void IpGroupOffline();
  // View 0: the watch items, the actual address, the edits from image 0.
  void IpGroupLoadLive();
  void IpGroupTexts();
  void IpGroupState(uint16_t rights);
  // Timer steps: a changed actual address read back is shown; every 26 ms
  // the red of a sent value fades and the next object read of the cycle
  // goes out. The two reads alternate whether or not the drive's link
  // accepted one (a read still in flight is not waited for); only an
  // accepted one restarts the 26 ms.
  void TakeActualIp();
  void ReadObjectsTick(uint32_t now);
  // After a tick of `timer`: the next tick may wait for another wake-up of
  // the thread (one interval late at most) unless it would send the next
  // object read or the page still has something of its own to follow
  // (`busy`). A refused read restarts no wait, so it keeps the pace too.
  void LetIdleTickWait(TTimer* timer, uint32_t now, bool busy);
  // The requests of the cycle: the drive name, then the actual IP record.
  virtual void BuildCycle(PageRequestCycle& cycle);

  // Checks and stores one edited field into the view's image; a refused
  // text is reported. With the drive answering (view 0) the edit turns red
  // for a few reads, and with `send` the variable is sent at once.
  bool CheckedStore(TMaskEdit* edit, uint32_t offset, const wchar_t* fieldName, bool send);
  void RewriteIpText(TMaskEdit* edit);

  uint8_t view_;
  int redCountdown_ = 0;

 private:
  void EditChange(TMaskEdit* edit, uint32_t offset);
  void KeyPress(TMaskEdit* edit, wchar_t& key);
  void PaintIpEditsBlack();

  bool actualIpNeedsLink_;
  uint32_t lastObjectTick_ = 0;
  // The drive name and the actual IP record, read in turn by view 0.
  PageObjectRead nameObject_;
  PageObjectRead actualIpObject_;
  PageRequestCycle cycle_;
};

// The page tree's callbacks of an Ethernet page, on its two instances
// (`Frames`, null while a view has none); the page's frame has Panel_frm,
// Load, Texts and State.
template <class Frame>
struct EthPageViews {
  Frame* (&Frames)[2];

  struct NoStep {
    void operator()(Frame&) const {}
  };
  // The view's instance (made when there is none, then given `fresh`) on
  // `host`, loaded and worded with its change handlers held off; on view 0
  // `live` runs before the rights are applied.
  template <class Fresh = NoStep, class Live = NoStep>
  void Show(uint8_t view, TWinControl* host, uint16_t rights, Fresh fresh = {}, Live live = {}) const {
    if (view > 1) return;
    Frame*& f = Frames[view];
    if (!f) {
      f = new Frame(host, view);
      fresh(*f);
    }
    ++f->Hold;
    f->Parent = host;
    f->Load();
    f->Texts();
    if (view == 0) {
      live(*f);
      f->State(rights);
    }
    --f->Hold;
  }
  uint8_t Destroy(uint8_t view) const {
    if (view > 1) return view;
    delete Frames[view];
    Frames[view] = nullptr;
    return view;
  }
  void Load(uint8_t view) const {
    if (view <= 1 && Frames[view]) Frames[view]->Load();
  }
  void Texts(uint8_t view) const {
    if (view <= 1 && Frames[view]) Frames[view]->Texts();
  }
  void State(uint16_t rights) const {
    if (Frames[0]) Frames[0]->State(rights);
  }
  // The page's extent, in the tree's mode 3.
  void Size(uint8_t view, PageSizeInfo* info) const {
    if (!info || view > 1 || !Frames[view]) return;
    info->Height = Frames[view]->Panel_frm->Height;
    info->Width = Frames[view]->Panel_frm->Width;
    info->Mode = 3;
  }
};
