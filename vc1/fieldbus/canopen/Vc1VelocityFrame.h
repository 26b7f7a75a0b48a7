// The frame of the CANopen velocity pages ("Profile Velocity", "Modo
// Velocità"): a title group holding a page control whose shown tab decides
// which of the page's watch lists is polled (one per tab, each also holding
// the values shown below the tabs), and the read-only rows below it. Showing
// a tab redisplays its editors from the image of the frame's view. Under
// any control type but CANopen the page polls nothing (its objects are in
// the CANopen dictionary only). User-interface thread only.
#pragma once
#include <initializer_list>
#include <vector>

#include "vc1/pages/Vc1PagePattern.h"
#include "vc1/pages/Vc1ValuePanel.h"

class TVC1VelocityFrame : public TVC1PageFrame {
 public:
  // One list per tab, in tab order.
  TVC1VelocityFrame(TComponent* owner, uint8_t view, int width, int height,
                    std::initializer_list<PageWatchList*> tabLists);

  TGroupBox* GroupBox_DS402_Profile_Vel;
  TPageControl* PageControl_prf_vel_control;
  std::vector<TTabSheet*> Tabs;
  std::vector<Vc1ValuePanel*> Values;

  // The list of the shown tab.
  PageWatchList* PolledList() override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 protected:
  // A read-only row below the tabs (or on a tab): its label panel and the
  // panel showing the value of a field of image 0, in both instances.
  TPanel* NewValueRow(TWinControl* parent, const Vc1ImageField& field, TPanel*& value);
  // The tab's editors (and the bound controls) shown again, the page's own doing.
  void ShowTab(TTabSheet* sheet);

 private:
  std::vector<PageWatchList*> tabLists_;
};
