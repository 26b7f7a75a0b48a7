/*
 * Describes the VC1 page menu as static PageNode records with captions in several languages,
 * joined by child lists, and fills, rebuilds and trims tree views from them. The tree building
 * itself is shared code: kVc1TreeLine hands it this line's rules, lists, image reader and
 * model-page step as callbacks, and the public functions mostly forward to it with that record.
 * Two small arrays hold the state of each view, its registered tree and the control type its
 * subtree was built for. A tree node's data points at its PageNode, so pages are found by the
 * address of the record. The host registers a view's tree first, then fills it, and asks for a
 * rebuild when the control type in the image may have changed.
 */
#include "vc1/tree/Vc1PageTree.h"

#include <mutex>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/PageTreeBuild.h"
#include "pages/PageTreeRows.h"
#include "platform/ui/ComCtrls.h"
#include "vc1/diagram/Vc1ControlDiagrams.h"
#include "vc1/model/Vc1Image.h"

#include "pages/TreeCaptionTexts.h"

namespace {

// Marks a page that needs the service rights; the rights reach the builder through Vc1Rules.
constexpr uint8_t SV = kPageServiceFlag;
// The kind sits in the flag byte from kPageKindShift upwards and is read back with PageKind.
// Vc1DeletePageNodesByFlags selects nodes by it, so the kind given to a page decides which
// deletion takes it away.
constexpr uint8_t K1 = 1 << kPageKindShift;
constexpr uint8_t K2 = 2 << kPageKindShift;
constexpr uint8_t ALL = 0x07;  // every VC1 drive model
// The mask has one bit per drive model, bit n for model n: 0x02 is bit 1, hence model 1.
constexpr uint8_t M1 = 0x02;   // drive model 1 only

// ---------------------------------------------------------------- captions
CAPS_OF(c_FieldBus, treetext::kFieldBus)
CAPS(c_Motor, L"Dati Motore", L"Motor Data", L"Données Moteur", L"马达数据")
CAPS(c_Feedback, L"Feedback", L"Feedback", L"Rétroaction", L"反馈")
CAPS(c_Advanced, L"Setup Avanzato", L"Advanced Setup", L"Configuration Avancée", L"高级设置")
CAPS(c_PidVel, L"Reg. Velocità", L"Speed Regulator", L"Régulateur de Vitesse", L"速度调节器")
CAPS(c_PidCor, L"Reg. Corrente", L"Current Regulator", L"Régulateur Courant", L"电流调节器")
CAPS(c_PidPos, L"Reg. Posizione", L"Position Regulator", L"Régulateur Position", L"位置调节器")
CAPS(c_MemAlarm, L"Memoria Allarmi", L"Alarm Memory", L"Mémoire Alarmes", L"内存报警")
CAPS_OF(c_AlarmMode, treetext::kAlarmMode)
CAPS(c_Limits, L"Limiti", L"Limit", L"Limites", L"限制值")
CAPS(c_Notch, L"Filtro Notch", L"Notch Filter", L"Filtre Notch", L"陷波滤波器")
CAPS_OF(c_IqFilter, treetext::kIqFilter)
CAPS_OF(c_Output, treetext::kOutput)
CAPS_OF(c_Braking, treetext::kBrakingResistor)
CAPS(c_ControlSet, L"Tipo Controllo", L"Control Set", L"Type Commande", L"控制设定")
CAPS(c_SpeedMain, L"Velocità Principale", L"Main Speed", L"Vitesse Principal", L"主要速度")
CAPS_OF(c_SpeedAux, treetext::kAuxSpeed)
CAPS_OF(c_Ramps, treetext::kRamps)
CAPS_OF(c_Torque, treetext::kTorque)
CAPS_OF(c_Gearbox, treetext::kGearBoxMode)
CAPS(c_Engaging, L"Aggancio", L"Engaging", L"Engageant", L"啮合")
CAPS(c_Disengaging, L"Sgancio", L"Disengaging", L"Désengager", L"脱离")
CAPS(c_Factors, L"Fattori", L"Factors", L"Facteurs", L"因素")
CAPS(c_PosSetting, L"Pos. Impostazioni", L"Position Setting", L"Réglage position", L"位置设定")
CAPS(c_DigitalInput, L"Ingressi Digitali", L"Digital Input", L"Entrées Numériques", L"数字输入")
CAPS(c_InputFilter, L"Filtro Ingressi", L"Filter Inputs", L"Filtre Entrées", L"滤波器输入")
CAPS_OF(c_ModBus, treetext::kModBus)
CAPS_OF(c_Control, treetext::kControl)
CAPS(c_ControlSetting, L"Impost. Controllo", L"Control Setting", L"Réglage commande", L"控制背景")
CAPS_OF(c_MdbPos, treetext::kPosition)
CAPS(c_PosParams, L"Parametri Pos", L"Pos Parameters", L"Paramètres Pos.", L"位置参数")
CAPS(c_PosJog, L"Posizione Jog", L"Position Jog", L"Position Jog", L"Jog位置")
CAPS(c_HomePos, L"Ricerca Origine", L"Home Position", L"Position Initiale", L"原点位置")
CAPS(c_PosInput1, L"Pos. - Input 1", L"Pos. - Input 1", L"Pos. - Entrée 1", L"位置 - 输入 1")
CAPS_OF(c_Cia301, treetext::kCanOpenCiA301)
CAPS_OF(c_ComData, treetext::kComunicationData)
CAPS_OF(c_Alarms, treetext::kAlarms)
CAPS(c_RpdoMap, L"RPDO Map", L"RPDO Map", L"RPDO Map", L"RPDO 制图")
CAPS(c_TpdoMap, L"TPDO Map", L"TPDO Map", L"TPDO Map", L"TPDO 制图")
CAPS_OF(c_Cia402, treetext::kCanOpenCiA402)
CAPS_OF(c_Positioner, treetext::kPositioner)
CAPS(c_Homing, L"Ricerca Origine", L"Homing Mode", L"Homing Mode", L"归位模式")
CAPS_OF(c_ProfileVel, treetext::kProfileVelocity)
CAPS(c_VelMode, L"Modo Velocità", L"Velocity Mode", L"Velocity Mode", L"速度模式")
CAPS(c_Interp, L"Interpolatore", L"Interpol. Mode", L"Interpol. Mode", L"插入器模式")
CAPS(c_TorqueMode, L"Modo Coppia", L"Torque Mode", L"Mode Couple", L"扭矩模式")
CAPS(c_Reserved, L"Setup Riservato", L"Reserved Setup", L"Configuration Réservée", L"保留设置")
CAPS(c_I2t, L"Test I2t", L"I2t Test", L"I2t Test", L"I2T 测试")
CAPS(c_Thresholds, L"Soglie Tensioni", L"Voltage Threshold", L"Seuils Tensions", L"电压阈值")
CAPS_OF(c_Fan, treetext::kFan)

extern const PageNode n_Feedback, n_PidVel, n_PidCor, n_PidPos, n_MemAlarm, n_AlarmMode, n_Limits, n_Notch, n_IqFilter,
    n_Output, n_Braking, n_MdbInput, n_InputFilter, n_MdbFactor, n_MdbPosCtrl, n_SpeedMain, n_SpeedAux, n_Ramps,
    n_MdbTorque, n_MdbGearbox, n_MdbEngaging, n_MdbDisengaging, n_MdbCtrl, n_MdbControl, n_MdbCtrlVar, n_MdbPos,
    n_MdbPosPar, n_MdbPosJog, n_MdbPosHp, n_MdbPosIn1, n_ComData, n_Alarms, n_RpdoMap, n_TpdoMap, n_CanCtrl,
    n_CanFactor, n_CanCtrlVar, n_CanPosCrtl, n_CanInput, n_CanPosition, n_CanPosIn1, n_CanHoming, n_CanProfileVel,
    n_CanVelMode, n_CanInterp, n_CanTorque, n_CanGearbox, n_CanEngaging, n_CanDisengaging, n_I2t, n_Thresholds, n_Fan;

// ---------------------------------------------------------------- child lists
LIST(l_Motor, &n_Feedback)
LIST(l_Advanced, &n_PidVel, &n_PidCor, &n_PidPos, &n_MemAlarm, &n_AlarmMode, &n_Limits, &n_Notch, &n_IqFilter,
     &n_Output, &n_Braking)
LIST(l_InputFilter, &n_InputFilter)
LIST(l_SpeedMain, &n_SpeedAux, &n_Ramps)
LIST(l_MdbGearbox, &n_MdbEngaging, &n_MdbDisengaging)
LIST(l_IoControl, &n_MdbInput, &n_MdbFactor, &n_MdbPosCtrl, &n_SpeedMain, &n_MdbTorque, &n_MdbGearbox)
LIST(l_MdbPos, &n_MdbPosPar, &n_MdbPosJog, &n_MdbPosHp, &n_MdbPosIn1)
LIST(l_ModBus, &n_MdbCtrl, &n_MdbControl, &n_MdbCtrlVar, &n_MdbInput, &n_MdbFactor, &n_MdbPosCtrl, &n_MdbPos,
     &n_SpeedMain, &n_MdbGearbox, &n_MdbTorque)
LIST(l_Cia301, &n_ComData, &n_Alarms, &n_RpdoMap, &n_TpdoMap)
LIST(l_CanPosition, &n_CanPosIn1)
LIST(l_CanGearbox, &n_CanEngaging, &n_CanDisengaging)
LIST(l_Cia402, &n_CanCtrl, &n_CanFactor, &n_CanCtrlVar, &n_CanPosCrtl, &n_CanInput, &n_CanPosition, &n_CanHoming,
     &n_CanProfileVel, &n_CanVelMode, &n_CanInterp, &n_CanTorque, &n_CanGearbox)
LIST(l_Reserved, &n_I2t, &n_Thresholds, &n_Fan)

// ---------------------------------------------------------------- fixed nodes
NODE(n_FieldBus, c_FieldBus, nullptr, 32, 0, ALL, VC1Frm_field_bus)
NODE(n_Motor, c_Motor, l_Motor, 1, 0, ALL, VC1Frm_motore)
NODE(n_Feedback, c_Feedback, nullptr, 61, 0, ALL, VC1Frm_mot_feedback)
NODE(n_Advanced, c_Advanced, l_Advanced, 7, 0, ALL, VC1Frm_setup_avanzato)
NODE(n_PidVel, c_PidVel, nullptr, 28, 0, ALL, VC1Frm_pid_vel)
NODE(n_PidCor, c_PidCor, nullptr, 27, 0, ALL, VC1Frm_pid_cor)
NODE(n_PidPos, c_PidPos, nullptr, 29, 0, ALL, VC1Frm_pid_pos)
NODE(n_MemAlarm, c_MemAlarm, nullptr, 13, 0, ALL, VC1Frm_mem_alarm)
NODE(n_AlarmMode, c_AlarmMode, nullptr, 30, 0, ALL, VC1Frm_modo_allarmi)
NODE(n_Limits, c_Limits, nullptr, 3, 0, ALL, VC1Frm_limiti)
NODE(n_Notch, c_Notch, nullptr, 31, 0, ALL, VC1Frm_filtro_notch)
NODE(n_IqFilter, c_IqFilter, nullptr, 37, 0, ALL, VC1Frm_FPB_iq)
NODE(n_Output, c_Output, nullptr, 59, 0, ALL, VC1Frm_output)
NODE(n_Braking, c_Braking, nullptr, 34, SV, M1, VC1Frm_resistenza_fren)

// ---------------------------------------------------------------- I/O control subtree
NODE(n_IoControl, c_ControlSet, l_IoControl, 54, K1, ALL, VC1Frm_inout_control)
NODE(n_MdbInput, c_DigitalInput, l_InputFilter, 6, K2, ALL, VC1Frm_mdb_input)
NODE(n_InputFilter, c_InputFilter, nullptr, 63, K2, ALL, VC1Frm_input_flt)
NODE(n_MdbFactor, c_Factors, nullptr, 58, K2, ALL, VC1Frm_mdb_factor)
NODE(n_MdbPosCtrl, c_PosSetting, nullptr, 47, K2, ALL, VC1Frm_mdb_pos_ctrl)
NODE(n_SpeedMain, c_SpeedMain, l_SpeedMain, 18, K2, ALL, VC1Frm_mdb_speed_main)
NODE(n_SpeedAux, c_SpeedAux, nullptr, 16, K2, ALL, VC1Frm_mdb_speed_aux)
NODE(n_Ramps, c_Ramps, nullptr, 4, K2, ALL, VC1Frm_mdb_speed_rampe)
NODE(n_MdbTorque, c_Torque, nullptr, 19, K2, ALL, VC1Frm_mdb_torque)
NODE(n_MdbGearbox, c_Gearbox, l_MdbGearbox, 21, K2, ALL, VC1Frm_mdb_gearbox)
NODE(n_MdbEngaging, c_Engaging, nullptr, 56, K2, ALL, VC1Frm_mdb_gearbox_aggc)
NODE(n_MdbDisengaging, c_Disengaging, nullptr, 57, K2, ALL, VC1Frm_mdb_gearbox_sgnc)

// ---------------------------------------------------------------- Modbus subtree
NODE(n_ModBus, c_ModBus, l_ModBus, 55, K2, ALL, VC1Frm_mdb_stm)
NODE(n_MdbCtrl, c_Control, nullptr, 17, K2, ALL, VC1Frm_mdb_ctrl)
NODE(n_MdbControl, c_ControlSet, nullptr, 54, K1, ALL, VC1Frm_mdb_control)
NODE(n_MdbCtrlVar, c_ControlSetting, nullptr, 51, K2, ALL, VC1Frm_mdb_ctrl_var)
NODE(n_MdbPos, c_MdbPos, l_MdbPos, 20, K2, ALL, VC1Frm_mdb_pos)
NODE(n_MdbPosPar, c_PosParams, nullptr, 35, K2, ALL, VC1Frm_mdb_pos_par)
NODE(n_MdbPosJog, c_PosJog, nullptr, 36, K2, ALL, VC1Frm_mdb_pos_jog)
NODE(n_MdbPosHp, c_HomePos, nullptr, 50, K2, ALL, VC1Frm_mdb_pos_hp)
NODE(n_MdbPosIn1, c_PosInput1, nullptr, 62, K2, ALL, VC1Frm_mdb_pos_in1_tac)

// ---------------------------------------------------------------- CANopen subtrees
NODE(n_Cia301, c_Cia301, l_Cia301, 53, K1, ALL, VC1Frm_CanDS301)
NODE(n_ComData, c_ComData, nullptr, 48, K1, ALL, VC1Frm_CanDS301_Dat_Com)
NODE(n_Alarms, c_Alarms, nullptr, 48, K1, ALL, VC1Frm_CanDS301_Emerg_Store)
NODE(n_RpdoMap, c_RpdoMap, nullptr, 48, K1, ALL, VC1Frm_CanDS301_RPDO_Map)
NODE(n_TpdoMap, c_TpdoMap, nullptr, 48, K1, ALL, VC1Frm_CanDS301_TPDO_Map)
NODE(n_Cia402, c_Cia402, l_Cia402, 52, K2, ALL, VC1Frm_CanDS402_stm)
NODE(n_CanCtrl, c_Control, nullptr, 17, K2, ALL, VC1Frm_CanDS402_Ctrl)
NODE(n_CanFactor, c_Factors, nullptr, 58, K2, ALL, VC1Frm_CanDS402_Factor)
NODE(n_CanCtrlVar, c_ControlSetting, nullptr, 51, K2, ALL, VC1Frm_CanDS402_Ctrl_Var)
NODE(n_CanPosCrtl, c_PosSetting, nullptr, 35, K2, ALL, VC1Frm_CanDS402_Pos_Crtl)
NODE(n_CanInput, c_DigitalInput, l_InputFilter, 6, K2, ALL, VC1Frm_CanDS402_input)
NODE(n_CanPosition, c_Positioner, l_CanPosition, 20, K2, ALL, VC1Frm_CanDS402_Position)
NODE(n_CanPosIn1, c_PosInput1, nullptr, 62, K2, ALL, VC1Frm_CanDS402_Pos_In1_Tac)
NODE(n_CanHoming, c_Homing, nullptr, 50, K2, ALL, VC1Frm_CanDS402_Homing)
NODE(n_CanProfileVel, c_ProfileVel, nullptr, 18, K2, ALL, VC1Frm_CanDS402_Profile_Vel)
NODE(n_CanVelMode, c_VelMode, nullptr, 18, K2, ALL, VC1Frm_CanDS402_Velocity_Mode)
NODE(n_CanInterp, c_Interp, nullptr, 49, K2, ALL, VC1Frm_CanDS402_Interp)
NODE(n_CanTorque, c_TorqueMode, nullptr, 19, K2, ALL, VC1Frm_CanDS402_Torque)
NODE(n_CanGearbox, c_Gearbox, l_CanGearbox, 21, K2, ALL, VC1Frm_CanDS402_GearBox)
NODE(n_CanEngaging, c_Engaging, nullptr, 56, K2, ALL, VC1Frm_CanDS402_GearBox_aggc)
NODE(n_CanDisengaging, c_Disengaging, nullptr, 57, K2, ALL, VC1Frm_CanDS402_GearBox_sgnc)

// ---------------------------------------------------------------- service folder
NODE(n_Reserved, c_Reserved, l_Reserved, 9, SV, ALL, VC1Frm_taglia_drive)
NODE(n_I2t, c_I2t, nullptr, 12, SV, ALL, VC1Frm_test_I2t)
NODE(n_Thresholds, c_Thresholds, nullptr, 33, SV, ALL, VC1Frm_soglie_tensione)
NODE(n_Fan, c_Fan, nullptr, 60, SV, M1, VC1Frm_fan_ctrl)

// ---------------------------------------------------------------- top lists
// "Tipo Controllo" and "Velocità Principale" hold the place of the control
// subtree; the rebuild that follows every fill replaces them.
LIST(l_Root, &n_FieldBus, &n_Motor, &n_Advanced, &n_IoControl, &n_SpeedMain, &n_Reserved)
LIST(l_ServiceOnly, &n_Reserved)
LIST(l_Io, &n_IoControl)
LIST(l_Mdb, &n_ModBus)
LIST(l_Can402, &n_Cia402)
LIST(l_Can301, &n_Cia301)

const PageNode* const* const kControlLists[3] = {l_Io, l_Mdb, l_Can402};

// Indexed by view, 0 or 1. The trees belong to their hosts; only the pointers are kept here, so a
// host must clear its entry before its tree is destroyed.
TTreeView* g_trees[2] = {nullptr, nullptr};
// The control type each view's subtree was built for. kNoSubtreeBuilt differs from the three types
// that have a list, so a fresh entry cannot pass for a subtree already in place. The shared
// builder gets a reference to the entry through kVc1TreeLine.
uint16_t g_builtType[2] = {kNoSubtreeBuilt, kNoSubtreeBuilt};

// Reads the flag at each call and keeps no copy, so a change of rights takes effect at the next
// fill, reveal or Vc1ApplyModelPages. Nodes already in a tree do not change by themselves.
bool ServiceRights() { return (_VxCm.ServiceModeFlags & 0x01) != 0; }

// Made anew for each build so that it carries the rights and the drive model of that moment.
// Storing the result would leave the tree following old settings.
PageTreeRules Vc1Rules() {
  PageTreeRules r;
  r.serviceRights = ServiceRights();
  // Lets the model masks of the nodes count: a page marked M1 is meant for r.model 1 and left out
  // for 0.
  r.checkModel = true;
  r.model = Vc1TreeModel();
  // Compared by address, so this must be the very record the lists refer to, not a copy of it.
  r.notInView1 = &n_MemAlarm;
  return r;
}

// Reads the control type from the view's drive image under ImageLock, which guards the image
// against a change during the read. The lock is released on return, so the value is a snapshot.
// The view is used as an index unchecked and must be 0 or 1, and the caller must not already hold
// the lock, since std::mutex is not recursive.
uint16_t ImageControlType(int view) {
  std::lock_guard<std::mutex> lk(_VC1.ImageLock);
  return Vc1ControlType(_VC1.DriveImage[view]);
}

// Guards the two-entry arrays above; the public functions that index them test the view here
// first.
bool ValidView(int view) { return view == 0 || view == 1; }

// Type 2 lists the CiA 402 folder; "CanOpen CiA301" stands in front of it.
const PageTreeLine kVc1TreeLine = {
    &Vc1Rules,
    &Vc1PageTreeView,
    &ImageControlType,
    [](int view) -> uint16_t& { return g_builtType[view]; },
    &Vc1ControlPageList,
    [](unsigned type) { return type == 2 ? l_Can301 : nullptr; },
    [] { return &n_Reserved; },
    &Vc1ApplyModelPages,
    false,
};

// The selected node is `gone` or lies inside its subtree.
bool SelectionWithin(TTreeView* tree, TTreeNode* gone) {
  // A node does not count as its own parent, so equality is tested as well as HasAsParent, which
  // looks up through all ancestors. With no selection or no node to delete the answer is false.
  TTreeNode* s = tree->Selected;
  return s && gone && (s == gone || s->HasAsParent(gone));
}

// Moves the selection to the top node when it is about to be deleted, so
// the host's change event replaces the page before its node goes.
void SelectTopIf(TTreeView* tree, bool going) {
  // The caller works out whether the selection goes and must call this before the delete;
  // afterwards the selected node would be gone and the host could no longer leave its page in
  // order.
  if (!going) return;
  // An empty tree has no first node, and the selection is then left alone.
  if (TTreeNode* top = tree->Items->GetFirstNode()) tree->Selected = top;
}

// Removes every node that shows the page. The search starts again from the tree after each delete
// because the node just found is no longer valid, and the loop ends when the page is not found.
// Deleting a node takes its children too, which is why the selection is tested against the whole
// subtree.
void RemovePage(TTreeView* tree, const PageNode* page) {
  while (TTreeNode* n = FindPageNode(tree, page)) {
    SelectTopIf(tree, SelectionWithin(tree, n));
    n->Delete();
  }
}

}  // namespace

// The lists and records handed out from here on are static constants: callers may keep the
// pointers and compare them by address, and must not free them.
const PageNode* const* Vc1RootPageList() { return l_Root; }
const PageNode* const* Vc1ServicePageList() { return l_ServiceOnly; }
// The type is the index into kControlLists: 1 gives the Modbus list, 2 the CiA 402 list, 3 and
// above null. As the parameter is unsigned, a negative number passed in becomes a large one and
// also gives null. A new control type needs both a new entry in the table and a new bound here.
const PageNode* const* Vc1ControlPageList(unsigned controlType) {
  return controlType < 3 ? kControlLists[controlType] : nullptr;
}
const PageNode* const* Vc1Cia301PageList() { return l_Can301; }
const PageNode& Vc1FieldBusNode() { return n_FieldBus; }
const PageNode& Vc1MotorDataNode() { return n_Motor; }
const PageNode& Vc1AdvancedSetupNode() { return n_Advanced; }
const PageNode& Vc1ReservedSetupNode() { return n_Reserved; }
const PageNode& Vc1AlarmMemoryNode() { return n_MemAlarm; }
const PageNode& Vc1BrakingResistorNode() { return n_Braking; }
const PageNode& Vc1FanNode() { return n_Fan; }
const PageNode& Vc1Cia402Node() { return n_Cia402; }

// A view other than 0 or 1 is ignored. Passing null clears the entry. The recorded control type is
// not touched, so registering another tree does not by itself mark its subtree as still to be
// built.
void Vc1SetPageTreeView(int view, TTreeView* tree) {
  if (ValidView(view)) g_trees[view] = tree;
}

TTreeView* Vc1PageTreeView(int view) { return ValidView(view) ? g_trees[view] : nullptr; }

// Turns the internal marker into -1 for callers; an invalid view gives -1 as well, so -1 alone
// does not tell the two apart.
int32_t Vc1SubtreeControlType(int view) {
  if (!ValidView(view) || g_builtType[view] == kNoSubtreeBuilt) return -1;
  return g_builtType[view];
}

// The reverse of the getter: any negative value is stored as kNoSubtreeBuilt and reads back as -1,
// while 2 is stored and read back as 2. This changes only the record, not the tree. Types are kept
// in 16 bits, so larger numbers would be cut.
void Vc1SetSubtreeControlType(int view, int32_t controlType) {
  if (ValidView(view)) g_builtType[view] = controlType < 0 ? kNoSubtreeBuilt : static_cast<uint16_t>(controlType);
}

// Reduces all the model bits to a yes or no: whichever of them are set, one or several, the result
// is 1, and 0 only when none is.
unsigned Vc1TreeModel() { return (Settings.Vc1Options & OPT_MODEL_MASK) != 0 ? 1u : 0u; }

// Adds the current VC1 rules to the shared builder's arguments. The depth is passed by reference,
// so the caller needs a variable of its own, set to the starting level before the call.
TTreeNode* Vc1BuildPageTree(TTreeView* tree, const PageNode* const* list, TTreeNode* sibling, int16_t& depth,
                            int view) {
  return BuildPageTree(tree, list, sibling, depth, view, Vc1Rules());
}

// Links each diagram block to the static record of its page, not to a tree node, so the links stay
// good when trees are cleared or rebuilt. Torque, Pos and Gear get the n_Mdb records here whatever
// the control type, although the CiA 402 list has n_Can records of its own for these subjects.
void Vc1BindDiagramPages() {
  using namespace vc1diag;
  Aux.Page = &n_SpeedAux;
  Main.Page = &n_SpeedMain;
  Torque.Page = &n_MdbTorque;
  Ramps.Page = &n_Ramps;
  // The two limit blocks, LimV and LimC, share one page.
  LimV.Page = &n_Limits;
  LimC.Page = &n_Limits;
  Notch.Page = &n_Notch;
  IqFilter.Page = &n_IqFilter;
  Motor.Page = &n_Motor;
  Pos.Page = &n_MdbPos;
  Gear.Page = &n_MdbGearbox;
  RegV.Page = &n_PidVel;
  RegC.Page = &n_PidCor;
  RegP.Page = &n_PidPos;
  // Called after the assignments, so the tables are set up with every block already holding its
  // page.
  Vc1DiagramTablesInit();
}

// A null tree does nothing at all, not even the binding. The rest is done by the shared fill,
// which reaches Vc1ApplyModelPages, the rules and the built-type entry through kVc1TreeLine.
void Vc1FillPageTree(TTreeView* tree, const PageNode* const* rootList, TTreeNode* sibling, int view) {
  if (!tree) return;
  // The diagrams' blocks open the pages of these nodes.
  Vc1BindDiagramPages();
  FillLinePageTree(kVc1TreeLine, tree, rootList, sibling, view);
}

// Works on the tree registered for the view, so Vc1SetPageTreeView has to come first. The type
// wanted comes from ImageControlType and the type present from g_builtType; to force a rebuild
// when the two agree, set the latter to -1 beforehand.
TTreeNode* Vc1RebuildControlSubtree(int view) {
  return RebuildLineControlSubtree(kVc1TreeLine, Vc1PageTreeView(view), view);
}

// Brings the two model pages in line with the present settings and can be called repeatedly:
// adding skips a page already there, and removing skips one that is absent.
void Vc1ApplyModelPages(TTreeView* tree) {
  if (!tree) return;
  const bool model1 = Vc1TreeModel() == 1;
  const bool rights = ServiceRights();
  // Both conditions are needed. With model 1 but without the service bit, the code falls through
  // and removes both pages, just as it does for model 0 with the bit set.
  if (model1 && rights) {
    // Each page is also the last entry of its parent's static list, so adding it as last child
    // gives the same order as a fresh fill. A page placed after it in l_Advanced or l_Reserved
    // would break that match.
    Vc1AddPageNodeUnder(tree, &n_Advanced, &n_Braking);
    Vc1AddPageNodeUnder(tree, &n_Reserved, &n_Fan);
    return;
  }
  // The parents stay; only the two pages go, and RemovePage moves the selection off them first.
  RemovePage(tree, &n_Braking);
  RemovePage(tree, &n_Fan);
}

// The service bit must be set before this call, since the rights are read while it runs.
TTreeNode* Vc1RevealServiceFolder(TTreeView* tree, int view) {
  return RevealLineServiceFolder(kVc1TreeLine, tree, view);
}

// Bit n of the mask stands for kind n: 0x02 deletes kind 1, 0x04 kind 2, and 0x06 both. Pages of
// kind 0, such as the motor data, are not addressed by either bit.
void Vc1DeletePageNodesByFlags(TTreeView* tree, uint8_t kinds) {
  if (!tree) return;
  // The selection must not stay on a node that goes.
  const PageNode* sel = tree->Selected ? static_cast<const PageNode*>(tree->Selected->GetData()) : nullptr;
  // With nothing selected, or a node without a page record, the kind is taken as 0, which matches
  // neither test below, so the selection is not moved.
  const uint8_t kind = sel ? PageKind(*sel) : 0;
  // Has to come before the delete, so that the host's change event runs while the old node still
  // exists. For example, a selected Modbus page of kind 2 with a mask of 0x04 moves the selection
  // to the top node; with 0x02 this test leaves it in place.
  SelectTopIf(tree, (kind == 1 && (kinds & 0x02)) || (kind == 2 && (kinds & 0x04)));
  DeletePageNodesByFlags(tree, kinds);
}

// The search compares record addresses, so a page whose caption is the same but whose record
// differs is not a match: n_MdbFactor and n_CanFactor share the caption c_Factors and are still
// told apart.
TTreeNode* Vc1FindTreeNode(TTreeView* tree, const PageNode* page) { return FindPageNode(tree, page); }

TTreeNode* Vc1AddPageNodeUnder(TTreeView* tree, const PageNode* parent, const PageNode* page) {
  return AddPageNodeUnder(tree, parent, page);
}

// Changes texts in place of refilling, so the language can be switched without a rebuild. It
// reaches only the tree registered for the view.
void Vc1RetextPageTree(int view, unsigned language) { RetextPageTree(Vc1PageTreeView(view), language); }
