// The rows of the electronic gearbox pages (the drive follows a master
// encoder through a ratio) that every line's trio shares: the main page
// (ratio, master-encoder input and pulses, position-reached window on
// Modbus, phase shift, measured master count and, on CiA 402, the position
// and following error), the engaging page and the disengaging page. A line
// gives its sizes in a GearboxLayout and its captions that differ in
// wording in a GearboxTexts; its fields, combos, editors, lists and live
// values stay in the line's pages; the engaging and disengaging frames are
// one template for every line. User-interface thread only.
#pragma once
#include <cstdint>

#include "pages/PagePattern.h"

// Which control's objects a trio edits: the Modbus section (also I/O
// control) or the gearbox objects of the CiA 402 section.
enum class GearboxBus : uint8_t { Modbus, Cia402 };

// A line's sizes of the three pages; the page heights by bus (Modbus, CiA 402).
struct GearboxLayout {
  int width;
  int mainHeight[2], engageHeight[2], disengageHeight[2];
  int rowHeight;               // each editor row
  int shiftGroupHeight;        // the phase-shift group of the main page
  int valueWidth;              // the read-only values of the main page
  int velocityGroupHeight;     // the velocity groups of engaging and disengaging
  int engagePositionHeight;    // the position group of the engaging page
  int disengagePositionHeight; // the position group of the disengaging page
  int positionComboWidth;      // the disengaging page's position type
  int positionFlagWidth;       // its option word beside it (Modbus only)
};

inline int GearboxBusIndex(GearboxBus bus) { return bus == GearboxBus::Cia402 ? 1 : 0; }

struct GearboxMainRows {
  TGroupBox* GroupBox_gearbox;  // GroupBox_mdb_gearbox / GroupBox_DS402_GearBox
  TFlowPanel* FlowPanel_grbx_ratio_num;
  TFlowPanel* FlowPanel_grbx_ratio_den;
  TPanel* Panel_grbx_mode_enc;
  TComboBox* ComboBox_grbx_mode_enc;
  TFlowPanel* FlowPanel_grbx_enc_imp;
  TFlowPanel* FlowPanel_pos_reach = nullptr;  // Modbus only
  TGroupBox* GroupBox_Sfasamento;
  TFlowPanel* FlowPanel_grbx_imp_sfasa;
  TFlowPanel* FlowPanel_grbx_sfasa_vel;
  TFlowPanel* FlowPanel_grbx_sfasa_acc;
  TPanel* Panel_grbx_enc_master_str;
  TPanel* Panel_grbx_enc_master_dat;
  TPanel* Panel_pos_mis_str = nullptr;  // CiA 402 only
  TPanel* Panel_pos_mis_dat = nullptr;
  TPanel* Panel_pos_error_str = nullptr;
  TPanel* Panel_pos_error_dat = nullptr;
};

struct GearboxEngageRows {
  static constexpr unsigned kPage = 1;  // of a line's gearbox page frame
  static int Height(const GearboxLayout& l, GearboxBus bus) { return l.engageHeight[GearboxBusIndex(bus)]; }
  TGroupBox* GroupBox_aggc;  // GroupBox_mdb_gearbox_aggc / GroupBox_DS402_GearBox_aggc
  TPanel* Panel_grbx_mode_aggc;
  TComboBox* ComboBox_grbx_mode_aggc;
  TGroupBox* GroupBox_data_aggancio_vel;
  TFlowPanel* FlowPanel_grbx_vel_aggc_acc;
  TFlowPanel* FlowPanel_grbx_vel_aggc_jerk;
  TGroupBox* GroupBox_data_aggancio_pos;
  TFlowPanel* FlowPanel_grbx_pos_aggc_quota;
};

struct GearboxDisengageRows {
  static constexpr unsigned kPage = 2;
  static int Height(const GearboxLayout& l, GearboxBus bus) { return l.disengageHeight[GearboxBusIndex(bus)]; }
  TGroupBox* GroupBox_sgnc;  // GroupBox_mdb_gearbox_sgnc / GroupBox_DS402_GearBox_sgnc
  TPanel* Panel_grbx_mode_sgnc;
  TComboBox* ComboBox_grbx_mode_sgnc;
  TGroupBox* GroupBox_data_sgancio_vel;
  TFlowPanel* FlowPanel_grbx_vel_sgnc_acc;
  TFlowPanel* FlowPanel_grbx_vel_sgnc_jerk;
  TGroupBox* GroupBox_data_sgancio_pos;
  TPanel* Panel_grbx_pos_sgnc_as_rel;
  TComboBox* ComboBox_grbx_pos_sgnc_as_rel;
  TPanel* Panel_par_cm_vel_flg_dat_pos_sgnc_as_rel = nullptr;  // Modbus only
  TFlowPanel* FlowPanel_grbx_pos_sgnc_quota;
  TFlowPanel* FlowPanel_grbx_pos_sgnc_vel;
  TFlowPanel* FlowPanel_grbx_pos_sgnc_acc;
};


// A line's captions that differ in wording between the lines.
struct GearboxTexts {
  const LangText4* title;
  const LangText4* engaging;
  const LangText4* disengaging;
  const LangText4* disengageVelocity;
  const LangText4* disengagePosition;
};

// The captions every line gives alike.
extern const LangText4 kGearboxPhaseShift;
extern const LangText4 kGearboxEngageVelocity;
extern const LangText4 kGearboxEngagePosition;
extern const LangText4 kGearboxPositionType;

// Builds each page's rows into the page's Panel_frm (top down, the order
// the page shows them).
void AddGearboxMainRows(TPageFrame& page, GearboxMainRows& rows, const GearboxLayout& layout, GearboxBus bus);
void AddGearboxRows(TPageFrame& page, GearboxEngageRows& rows, const GearboxLayout& layout, GearboxBus bus);
void AddGearboxRows(TPageFrame& page, GearboxDisengageRows& rows, const GearboxLayout& layout, GearboxBus bus);

// Where the view's image holds the fields a page's captions name: the
// engaging or disengaging type and the disengaging page's position type.
struct GearboxTypeFields {
  const void* type;
  const void* position = nullptr;
};

// The engaging page's captions and its type's label.
void TextGearboxRows(const TPageFrame& page, GearboxEngageRows& rows, const GearboxTexts& texts, GearboxBus bus,
                     GearboxTypeFields fields);
// The disengaging page's captions, its type's label and the position
// type's: on Modbus a caption of its own beside the option word.
void TextGearboxRows(const TPageFrame& page, GearboxDisengageRows& rows, const GearboxTexts& texts, GearboxBus bus,
                     GearboxTypeFields fields);

// What a line gives the engaging and disengaging pages, declared once for
// every line and defined by each line for its gearbox page frame (made
// with owner, view, width, height, bus and the page: 0 main, 1 engaging,
// 2 disengaging) in its pages' unit: its sizes and the captions it words
// its own way, for each page the selectors it binds to the rows and its
// editors, and where the view's image holds the fields a caption names.
template <class PageFrame>
struct GearboxLineOf {
  using Frame = PageFrame;
  static const GearboxLayout kLayout;
  static const GearboxTexts kTexts;
  static void AddTypes(Frame& page, GearboxEngageRows& rows);
  static void AddTypes(Frame& page, GearboxDisengageRows& rows);
  static void AddEditors(Frame& page, GearboxEngageRows& rows);
  static void AddEditors(Frame& page, GearboxDisengageRows& rows);
  static GearboxTypeFields TypeFields(const Frame& page, const GearboxEngageRows& rows);
  static GearboxTypeFields TypeFields(const Frame& page, const GearboxDisengageRows& rows);
};

// Declares a line's definitions of GearboxLineOf<Frame> for every unit
// that uses the pages, as an explicit specialisation must be declared
// before its first use; the line's header names it once after its frame.
#define GEARBOX_LINE_DECLARED(Frame)                                                                      \
  template <> const GearboxLayout GearboxLineOf<Frame>::kLayout;                                           \
  template <> const GearboxTexts GearboxLineOf<Frame>::kTexts;                                             \
  template <> void GearboxLineOf<Frame>::AddTypes(Frame&, GearboxEngageRows&);                             \
  template <> void GearboxLineOf<Frame>::AddTypes(Frame&, GearboxDisengageRows&);                          \
  template <> void GearboxLineOf<Frame>::AddEditors(Frame&, GearboxEngageRows&);                           \
  template <> void GearboxLineOf<Frame>::AddEditors(Frame&, GearboxDisengageRows&);                        \
  template <> GearboxTypeFields GearboxLineOf<Frame>::TypeFields(const Frame&, const GearboxEngageRows&);  \
  template <> GearboxTypeFields GearboxLineOf<Frame>::TypeFields(const Frame&, const GearboxDisengageRows&)

// The engaging (Rows GearboxEngageRows) or disengaging page (Rows
// GearboxDisengageRows) of every line on its gearbox page frame: the rows
// in a frame of the page's height, the line's selectors, editors and
// captions.
template <class Frame, class Rows>
class TGearboxStepFrameOf : public Frame, public Rows {
  using Line = GearboxLineOf<Frame>;

 public:
  TGearboxStepFrameOf(TComponent* owner, uint8_t view, GearboxBus bus)
      : Frame(owner, view, Line::kLayout.width, Rows::Height(Line::kLayout, bus), bus, Rows::kPage) {
    AddGearboxRows(*this, *this, Line::kLayout, bus);
    Line::AddTypes(*this, *this);
  }
  void CreateEditors() override { Line::AddEditors(*this, *this); }
  void TextsPage() override { TextGearboxRows(*this, *this, Line::kTexts, this->Bus, Line::TypeFields(*this, *this)); }
};

// A member of a line's family for one bus (the frame class of a unit): the
// line's page with its bus fixed, made as the page pattern makes frames.
template <class Page, GearboxBus kBus>
class GearboxFrameOf : public Page {
 public:
  GearboxFrameOf(TComponent* owner, uint8_t view) : Page(owner, view, kBus) {}
};
