/*
 * Builds the main, engaging and disengaging gearbox pages for CiA 402 and for Modbus control from
 * common code, with the bus choosing the image fields and limits. Each page carries its bus and
 * page number, which select one of six poll lists; that list is resolved and put in the request
 * cycle only while the line's control matches the page. The combos work on the image of the page's
 * own view, while the read-only rows show live data, first drawn by LoadPage and then followed by
 * PageRefresh. The shared gearbox templates get their VC1 sizes, texts, fields and limits from the
 * specializations here.
 */
#include "vc1/pages/Vc1GearboxPages.h"

#include <cstddef>
#include <cstring>
#include <memory>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"

#include "pages/Cia402Texts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

namespace F = Vc1Fields;
using Bus = Vc1GearboxBus;

const LangText4 kGearboxTitle = treetext::kGearBoxMode;
const LangText4 kEngaging = {{L"Aggancio", L"Engaging", L"Engageant", L"啮合"}};
const LangText4 kDisengaging = {{L"Sgancio", L"Disengaging", L"Désengager", L"脱离"}};
const LangText4 kSendShift = {{L"Invia sfasamento", L"Send phase shift", L"Envoyer déphasage", L"发送相移"}};
const LangText4 kDisengageVel = {{L"Dati sgancio velocità", L"Velocity disengagement data",
                                  L"Données de désengagement en vitesse", L"速度脱离数据"}};
const LangText4 kDisengagePos = {{L"Dati sgancio posizione", L"Position disengagement data",
                                  L"Données de désengagement en position", L"位置脱离数据"}};
const LangText4 kTypeItems[3] = {
    cia402text::k0Immediate,
    {{L"[1] Velocità", L"[1] Velocity", L"[1] Vitesse", L"[1] 速度"}},
    cia402text::k2Position,
};
const LangText4 kPositionItems[2] = {{{L"[0] Assoluta", L"[0] Absolute", L"[0] Absolue", L"[0] 绝对"}},
                                     {{L"[1] Relativa", L"[1] Relative", L"[1] Relative", L"[1] 相对"}}};

// The result holds pointers into the caller's array, not copies, so the array must outlive
// whatever keeps the vector. The tables passed in this unit are namespace constants, which last as
// long as the program.
std::vector<const LangText4*> Items(const LangText4* items, std::size_t n) {
  std::vector<const LangText4*> v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(&items[i]);
  return v;
}

// The master-encoder count of each control: the CiA 402 object 220Eh has
// no read-back cell of its own in the drive objects, so its reply lands in
// the shown cell and the page compares it with what it drew last.
PageWatchField CanMaster() { return Vc1BusWatch(F::kCanMasterEncoderCount, F::kCanMasterEncoderCount.offset); }
// Modbus has a separate read-back cell for the master count, so a reply leaves the shown cell
// untouched until the page compares the two.
PageWatchField MdbMaster() {
  return Vc1BusWatch(F::kMasterEncoderCount, static_cast<uint32_t>(offsetof(Vc1BusObjects, MasterEncoderPositionReadBack)));
}

Vc1WatchList g_canMain{Vc1Img(F::kGearboxRatioNumerator), Vc1Img(F::kGearboxRatioDenominator),
                       Vc1Img(F::kEncoderType_2274),      Vc1Img(F::kGearboxEncoderImpulses),
                       Vc1Img(F::kGearboxPhaseShift),     Vc1Img(F::kGearboxVelocity),
                       Vc1Img(F::kGearboxRamp),           CanMaster(),
                       Vc1Img(F::kPositionActualValue),   Vc1Img(F::kFollowingErrorActualValue)};
// The engaging and disengaging pages poll the live values they do not show.
Vc1WatchList g_canEngage{Vc1Img(F::kEngagementType_2272), Vc1Img(F::kEngagementAcceleration),
                         Vc1Img(F::kEngagementJerk),      Vc1Img(F::kEngagementPosition),
                         CanMaster(),                     Vc1Img(F::kPositionActualValue),
                         Vc1Img(F::kFollowingErrorActualValue)};
// The velocity and the position disengagement data are both polled, whichever type is selected at
// the moment.
Vc1WatchList g_canDisengage{Vc1Img(F::kDisengagementType_2273),
                            Vc1Img(F::kDisengagementDeceleration),
                            Vc1Img(F::kPositionType),
                            Vc1Img(F::kDisengagementJerk),
                            Vc1Img(F::kDisengagementVelocity),
                            Vc1Img(F::kDisengagementAccelerationDeceleration),
                            Vc1Img(F::kDisengagementPosition),
                            CanMaster(),
                            Vc1Img(F::kPositionActualValue),
                            Vc1Img(F::kFollowingErrorActualValue)};
// A 32-bit value goes out as its two registers (read back in host order).
Vc1WatchList g_mdbMain{Vc1Img(F::kNumeratorRatio), Vc1Img(F::kDenominatorRatio), Vc1Img(F::kEncoderType_738),
                       Vc1Img(F::kEncoderImpulses), Vc1Img(F::kPhaseShift),      Vc1Img(F::kVelocity_774),
                       Vc1Img(F::kRamp),            MdbMaster(),                 Vc1Img(F::kPulsePositionReached)};
// Of the live values the CANopen lists carry, only the master count has a counterpart here.
Vc1WatchList g_mdbEngage{Vc1Img(F::kEngagementType_734), Vc1Img(F::kAcceleration), Vc1Img(F::kJerk_748),
                         Vc1Img(F::kPosition_752), MdbMaster()};
Vc1WatchList g_mdbDisengage{Vc1Img(F::kField_728),    Vc1Img(F::kDisengagementType_736), Vc1Img(F::kDeceleration_756),
                            Vc1Img(F::kJerk_760),     Vc1Img(F::kVelocity_764),          Vc1Img(F::kAccelDecel_766),
                            Vc1Img(F::kPosition_768), MdbMaster()};

// Each trio reads only under its own control (CANopen, or I/O and Modbus).
bool Polled(Bus bus) { return (kVc1PageLine.bus() == kBusCanOpen) == (bus == Bus::Cia402); }

// The address is always in the image of view 0, whatever view the calling page belongs to.
uint8_t* Image0(const Vc1ImageField& f) { return kVc1PageLine.image(0) + f.offset; }

}  // namespace

// Returns the one shared list of a bus and page, so both views of a page work on the same object.
PageWatchList& Vc1GearboxList(Vc1GearboxBus bus, unsigned page) {
  // The first index is 0 for Modbus and 1 for CiA 402; the second is 0 main, 1 engaging, 2
  // disengaging. The order must match the page numbers the frames pass to their base.
  static PageWatchList* const lists[2][3] = {{&g_mdbMain, &g_mdbEngage, &g_mdbDisengage},
                                            {&g_canMain, &g_canEngage, &g_canDisengage}};
  // A page number of 3 or more falls back to the main page's list instead of reading past the
  // table.
  return *lists[bus == Bus::Cia402 ? 1 : 0][page < 3 ? page : 0];
}

// The VC1 sizes and the captions it words its own way.
template <>
const GearboxLayout Vc1GearboxLine::kLayout = {
    .width = 395,
    .mainHeight = {365, 385},
    .engageHeight = {323, 283},
    .disengageHeight = {340, 321},
    .rowHeight = 30,
    .shiftGroupHeight = 116,
    .valueWidth = 110,
    .velocityGroupHeight = 88,
    .engagePositionHeight = 58,
    .disengagePositionHeight = 156,
    .positionComboWidth = 120,
    .positionFlagWidth = 56,
};
template <>
const GearboxTexts Vc1GearboxLine::kTexts = {&kGearboxTitle, &kEngaging, &kDisengaging, &kDisengageVel, &kDisengagePos};

// Bus and page number are fixed here and later pick the poll list, so a derived page must pass the
// pair that belongs to its fields.
TVC1GearboxPage::TVC1GearboxPage(TComponent* owner, uint8_t view, int width, int height, Vc1GearboxBus bus,
                                 unsigned page)
    : TVC1PageFrame(owner, view, width, height), Bus(bus), page_(page) {}

// The same test guards resolving and polling, so a list that enters the cycle is one this page
// also resolves. With the line on CANopen, a Cia402 page passes (true == true) and a Modbus page
// does not (true == false); with the line on I/O control, the Modbus page passes (false == false).
void TVC1GearboxPage::ResolveLists() {
  if (Polled(Bus)) Vc1GearboxList(Bus, page_).Resolve();
}
void TVC1GearboxPage::BuildCycle(PageRequestCycle& cycle) {
  if (Polled(Bus)) cycle.List(Vc1GearboxList(Bus, page_));
}

// ---- main page --------------------------------------------------------------------

TVC1GearboxFrame::TVC1GearboxFrame(TComponent* owner, uint8_t view, Vc1GearboxBus bus)
    : TVC1GearboxPage(owner, view, Vc1GearboxLine::kLayout.width,
                      Vc1GearboxLine::kLayout.mainHeight[GearboxBusIndex(bus)], bus, 0) {
  const bool can = bus == Bus::Cia402;
  // This must come first: the lines below use the group, flow panel and combo that it creates.
  AddGearboxMainRows(*this, *this, Vc1GearboxLine::kLayout, bus);
  GroupBox_Sfasamento->ShowHint = true;
  // The button beside the phase shift stays hidden, as the drive takes a
  // new phase shift when it is written.
  Panel_invia_sfasamento = NewBlankPanel(this, FlowPanel_grbx_imp_sfasa, alNone, 30, 26);
  // Hiding the holder panel hides the button inside it too.
  Panel_invia_sfasamento->Visible = false;
  BitBtn_invia_sfasamento = new TBitBtn(this);
  BitBtn_invia_sfasamento->Parent = Panel_invia_sfasamento;
  BitBtn_invia_sfasamento->Align = alClient;
  BitBtn_invia_sfasamento->ShowHint = true;
  BitBtn_invia_sfasamento->OnClick = Bind(this, &TVC1GearboxFrame::BitBtn_invia_sfasamentoClick);
  // The mask 0xFFFF takes the whole field as the item index, so a stored 2 selects the third input
  // mode and a stored 3 selects none. The page takes over ownership of the combo object.
  EncoderType = AddControl(std::make_unique<Vc1FieldCombo>(this, ComboBox_grbx_mode_enc,
                                                           can ? F::kEncoderType_2274 : F::kEncoderType_738, 0xFFFF,
                                                           Items(kVc1EncoderInputItems, 3), Panel_grbx_mode_enc));
}

// Each editor pairs one panel with the field of the page's bus. Where both buses have the field,
// they share the value type, and apart from the encoder pulses they share the limits as well.
void TVC1GearboxFrame::CreateEditors() {
  const bool can = Bus == Bus::Cia402;
  AddEditor<int16_t>(FlowPanel_grbx_ratio_num, can ? F::kGearboxRatioNumerator : F::kNumeratorRatio, 0, -32768, 32767,
                     80);
  // The lower limit of 1 keeps a zero denominator from being entered.
  AddEditor<uint16_t>(FlowPanel_grbx_ratio_den, can ? F::kGearboxRatioDenominator : F::kDenominatorRatio, 0, 1, 32767,
                      80);
  // Ten digits: what the drive's 32-bit field can hold, beyond the limits.
  MemoPulses = AddEditor<uint32_t>(FlowPanel_grbx_enc_imp, can ? F::kGearboxEncoderImpulses : F::kEncoderImpulses, 0,
                                   100, can ? 65536 : 268435456, 80);
  // The row may be absent, so its pointer is tested first. Its field is polled by the Modbus main
  // list only.
  if (FlowPanel_pos_reach) AddEditor<uint16_t>(FlowPanel_pos_reach, F::kPulsePositionReached, 0, 1, 65535, 0);
  AddEditor<int32_t>(FlowPanel_grbx_imp_sfasa, can ? F::kGearboxPhaseShift : F::kPhaseShift, 0, -16777215, 16777215,
                     0);
  AddEditor<uint16_t>(FlowPanel_grbx_sfasa_vel, can ? F::kGearboxVelocity : F::kVelocity_774, 0, 1, 200, 70);
  AddEditor<uint16_t>(FlowPanel_grbx_sfasa_acc, can ? F::kGearboxRamp : F::kRamp, 0, 1, 60000, 70);
}

void TVC1GearboxFrame::BitBtn_invia_sfasamentoClick(TObject*) {
  // Only the page of view 0 sends, and it sends the phase shift already stored in that view's
  // image.
  if (ViewIndex == 0) Send(Image0(Bus == Bus::Cia402 ? F::kGearboxPhaseShift : F::kPhaseShift));
}

void TVC1GearboxFrame::LoadPage() {
  // The live drive's values, in the offline view as well.
  if (Bus == Bus::Cia402) {
    // CANopen replies overwrite this very cell, so the page keeps its own copy of what it drew.
    // With 100 drawn and a reply of 120, the cell already reads 120, and only the copy still shows
    // that the panel is behind.
    canMasterShown_ = _VC1.Bus.Object220E;
    Vc1ShowSigned32(&canMasterShown_, Panel_grbx_enc_master_dat);
    Vc1ShowSigned32(Image0(F::kPositionActualValue), Panel_pos_mis_dat);
    Vc1ShowSigned32(Image0(F::kFollowingErrorActualValue), Panel_pos_error_dat);
  } else {
    // No copy is needed here, as the Modbus reply goes to its own read-back cell.
    Vc1ShowSigned32(&_VC1.Bus.MasterEncoderPosition, Panel_grbx_enc_master_dat);
  }
}

void TVC1GearboxFrame::TextsPage() {
  GroupBox_gearbox->Caption = Tx(kGearboxTitle);
  // The caption stays in the first language of the table, and the hint carries the text in the
  // selected one.
  GroupBox_Sfasamento->Caption = kGearboxPhaseShift.Text[0];
  GroupBox_Sfasamento->Hint = Tx(kGearboxPhaseShift);
  BitBtn_invia_sfasamento->Hint = Tx(kSendShift);
  ShowParamLabel(EncoderType->Field(), Panel_grbx_mode_enc, ViewIndex);
  if (Bus == Bus::Cia402) {
    // The label of the master count is looked up by its live cell in either view, whereas the next
    // two use the fields of the page's own view.
    ShowParamLabel(&_VC1.Bus.Object220E, Panel_grbx_enc_master_str, ViewIndex);
    ShowParamLabel(Field<int32_t>(F::kPositionActualValue), Panel_pos_mis_str, ViewIndex);
    ShowParamLabel(Field<int32_t>(F::kFollowingErrorActualValue), Panel_pos_error_str, ViewIndex);
  } else {
    ShowParamLabel(&_VC1.Bus.MasterEncoderPosition, Panel_grbx_enc_master_str, ViewIndex);
  }
}

void TVC1GearboxFrame::PageRefresh(const PageRefreshGate& gate) {
  // The base refresh runs before the link test, so it is carried out even when the read-only rows
  // are skipped.
  TPageFrame::PageRefresh(gate);
  // The read-only rows follow whenever the image was read.
  if (!gate.linkNormal) return;
  if (Bus == Bus::Modbus) {
    // A null read-back leaves the panel as it is.
    if (const void* rb = ReadBack(&_VC1.Bus.MasterEncoderPosition))
      SyncShowSigned(&_VC1.Bus.MasterEncoderPosition, rb, Panel_grbx_enc_master_dat, 4);
    // The position and following error rows below belong to CiA 402 only.
    return;
  }
  // The comparison is against the drawn copy and not against the cell, which the reply has already
  // changed.
  if (const void* rb = ReadBack(&_VC1.Bus.Object220E)) SyncShowSigned(&canMasterShown_, rb, Panel_grbx_enc_master_dat, 4);
  // Each pair ties a field to the panel that shows it. Both values are compared and kept in the
  // image of view 0, the same place LoadPage drew them from.
  for (auto [f, panel] : {std::pair{&F::kPositionActualValue, Panel_pos_mis_dat},
                          std::pair{&F::kFollowingErrorActualValue, Panel_pos_error_dat}}) {
    if (const void* rb = ReadBack(Image0(*f))) SyncShowSigned(Image0(*f), rb, panel, 4);
  }
}


// ---- engaging and disengaging pages -----------------------------------------------

namespace {
// The engaging or disengaging type, one byte.
void AddTypeCombo(TVC1GearboxPage& page, TComboBox* combo, const Vc1ImageField& f, TPanel* caption) {
  // The full mask makes the stored type the item index: 0 immediate, 1 velocity, 2 position.
  page.AddControl(std::make_unique<Vc1FieldCombo>(&page, combo, f, 0xFFFF, Items(kTypeItems, 3), caption));
}
}  // namespace

template <>
void Vc1GearboxLine::AddTypes(Frame& page, GearboxEngageRows& r) {
  AddTypeCombo(page, r.ComboBox_grbx_mode_aggc,
               page.Bus == Bus::Cia402 ? F::kEngagementType_2272 : F::kEngagementType_734, r.Panel_grbx_mode_aggc);
}

template <>
void Vc1GearboxLine::AddTypes(Frame& page, GearboxDisengageRows& r) {
  // The position combo differs by bus: CiA 402 uses the whole field, while Modbus looks at bit 0,
  // so an option word of 0x0005 shows item 1 and 0x0004 shows item 0.
  const bool can = page.Bus == Bus::Cia402;
  AddTypeCombo(page, r.ComboBox_grbx_mode_sgnc, can ? F::kDisengagementType_2273 : F::kDisengagementType_736,
               r.Panel_grbx_mode_sgnc);
  // Modbus: bit 0 of the option word only; the whole word goes to the drive.
  page.AddControl(std::make_unique<Vc1FieldCombo>(
      &page, r.ComboBox_grbx_pos_sgnc_as_rel, can ? F::kPositionType : F::kField_728, can ? 0xFFFF : 0x0001,
      Items(kPositionItems, 2), r.Panel_grbx_pos_sgnc_as_rel, r.Panel_par_cm_vel_flg_dat_pos_sgnc_as_rel));
}

template <>
void Vc1GearboxLine::AddEditors(Frame& page, GearboxEngageRows& r) {
  const bool can = page.Bus == Bus::Cia402;
  // Acceleration and jerk share this upper limit: 6000000 under CiA 402, the largest signed 32-bit
  // value under Modbus.
  const double most = can ? 6000000 : 2147483647;
  page.AddEditor<uint32_t>(r.FlowPanel_grbx_vel_aggc_acc, can ? F::kEngagementAcceleration : F::kAcceleration, 0, 1,
                           most, 0);
  // The position editors that follow run from 0 to 2147483647 on both buses, a range that fits the
  // signed and the unsigned type alike.
  page.AddEditor<uint32_t>(r.FlowPanel_grbx_vel_aggc_jerk, can ? F::kEngagementJerk : F::kJerk_748, 0, 1, most, 0);
  // The CiA 402 engagement position is unsigned, the Modbus one signed.
  if (can)
    page.AddEditor<uint32_t>(r.FlowPanel_grbx_pos_aggc_quota, F::kEngagementPosition, 0, 0, 2147483647, 0);
  else
    page.AddEditor<int32_t>(r.FlowPanel_grbx_pos_aggc_quota, F::kPosition_752, 0, 0, 2147483647, 0);
}

template <>
void Vc1GearboxLine::AddEditors(Frame& page, GearboxDisengageRows& r) {
  const bool can = page.Bus == Bus::Cia402;
  // The same two limits as on the engaging page, here for deceleration and jerk.
  const double most = can ? 6000000 : 2147483647;
  page.AddEditor<uint32_t>(r.FlowPanel_grbx_vel_sgnc_acc, can ? F::kDisengagementDeceleration : F::kDeceleration_756,
                           0, 1, most, 0);
  page.AddEditor<uint32_t>(r.FlowPanel_grbx_vel_sgnc_jerk, can ? F::kDisengagementJerk : F::kJerk_760, 0, 1, most, 0);
  // Unlike the engaging position, this one may be negative and covers the whole signed 32-bit
  // range on both buses.
  page.AddEditor<int32_t>(r.FlowPanel_grbx_pos_sgnc_quota, can ? F::kDisengagementPosition : F::kPosition_768, 0,
                          -2147483648.0, 2147483647, 0);
  page.AddEditor<uint16_t>(r.FlowPanel_grbx_pos_sgnc_vel, can ? F::kDisengagementVelocity : F::kVelocity_764, 0, 1,
                           10000, 0);
  // The limit of 60000 needs the unsigned type, as a signed 16-bit value ends at 32767.
  page.AddEditor<uint16_t>(r.FlowPanel_grbx_pos_sgnc_acc,
                           can ? F::kDisengagementAccelerationDeceleration : F::kAccelDecel_766, 0, 1, 60000, 0);
}

template <>
GearboxTypeFields Vc1GearboxLine::TypeFields(const Frame& page, const GearboxEngageRows&) {
  // The pointer leads into the image of the page's own view. It must name the same field as the
  // type combo, or the page would judge a type other than the one the user selects.
  return {page.Field<uint8_t>(page.Bus == Bus::Cia402 ? F::kEngagementType_2272 : F::kEngagementType_734)};
}

template <>
GearboxTypeFields Vc1GearboxLine::TypeFields(const Frame& page, const GearboxDisengageRows&) {
  const bool can = page.Bus == Bus::Cia402;
  // The second pointer is the position choice. Under Modbus it addresses the first byte of the
  // option word, which on a little-endian machine holds bit 0, the bit the combo shows.
  return {page.Field<uint8_t>(can ? F::kDisengagementType_2273 : F::kDisengagementType_736),
          page.Field<uint8_t>(can ? F::kPositionType : F::kField_728)};
}

// ---- the six units ----------------------------------------------------------------

namespace {
// Each unit names the same list that Vc1GearboxList returns for its frame's bus and page. The two
// must stay in step, since the frame resolves and polls through that function.
Vc1PageUnit g_canMainUnit{"VC1Frm_CanDS402_GearBox", MakePageFrame<TVC1Frame_CanDS402_GearBox>, {&g_canMain}};
Vc1PageUnit g_canEngageUnit{"VC1Frm_CanDS402_GearBox_aggc", MakePageFrame<TVC1Frame_CanDS402_GearBox_aggc>,
                            {&g_canEngage}};
Vc1PageUnit g_canDisengageUnit{"VC1Frm_CanDS402_GearBox_sgnc", MakePageFrame<TVC1Frame_CanDS402_GearBox_sgnc>,
                               {&g_canDisengage}};
Vc1PageUnit g_mdbMainUnit{"VC1Frm_mdb_gearbox", MakePageFrame<TVC1Frame_mdb_gearbox>, {&g_mdbMain}};
Vc1PageUnit g_mdbEngageUnit{"VC1Frm_mdb_gearbox_aggc", MakePageFrame<TVC1Frame_mdb_gearbox_aggc>, {&g_mdbEngage}};
Vc1PageUnit g_mdbDisengageUnit{"VC1Frm_mdb_gearbox_sgnc", MakePageFrame<TVC1Frame_mdb_gearbox_sgnc>,
                               {&g_mdbDisengage}};
}  // namespace

// The unit objects are local to this source file; these expansions give the rest of the program
// its way to them, one namespace per page.
VC1_PAGE_CALLBACKS(VC1Frm_CanDS402_GearBox, g_canMainUnit)
VC1_PAGE_CALLBACKS(VC1Frm_CanDS402_GearBox_aggc, g_canEngageUnit)
VC1_PAGE_CALLBACKS(VC1Frm_CanDS402_GearBox_sgnc, g_canDisengageUnit)
VC1_PAGE_CALLBACKS(VC1Frm_mdb_gearbox, g_mdbMainUnit)
VC1_PAGE_CALLBACKS(VC1Frm_mdb_gearbox_aggc, g_mdbEngageUnit)
VC1_PAGE_CALLBACKS(VC1Frm_mdb_gearbox_sgnc, g_mdbDisengageUnit)
