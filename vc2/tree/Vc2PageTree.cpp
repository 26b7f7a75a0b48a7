/*
 * Builds the constant page tree of the VC2 main frame and hands it to the frame and to the control
 * diagrams. Captions come first, then page records that point to a caption, a child list and a
 * page unit, and child lists that point back to records, so a walk starts at a root list and
 * descends until a record has no child list. One record may hang under several folders, and
 * several records may open one page. NewVC2FrameMain installs the tables before it creates the
 * frame, and nothing here changes them afterwards.
 */
#include "vc2/tree/Vc2PageTree.h"

#include "pages/PageTreeRows.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/logic/ControlDiagrams.h"

#include "pages/TreeCaptionTexts.h"

namespace {

// Flags: service page; control-subtree node (kind 2).
constexpr uint8_t SV = kPageServiceFlag;
// The kind is a number stored inside the same byte as the service flag, so it is shifted into
// place and could be combined with SV by OR. The result has to fit in eight bits, because a larger
// shifted value would be cut off in the conversion. Records of the main lists pass 0 or SV and so
// keep kind 0, while the records of the control subtrees pass K2 without the service flag.
constexpr uint8_t K2 = 2 << kPageKindShift;
// Model masks.
constexpr uint8_t ALL = kPageAllModels;
// Bit n stands for drive model n: 0x0E is binary 1110, so bits 1, 2 and 3 are set and model 0 is
// left out. The thermistor, fan and braking resistor records carry this mask.
constexpr uint8_t M123 = 0x0E;
// 0x0C is binary 1100, which leaves models 2 and 3. The IP setting, Ethernet and analog output
// records carry it. A page for one more model needs that model's bit added here or a new mask, and
// a change here moves all three pages together.
constexpr uint8_t M23 = 0x0C;

// Icons of the tree's image list.
enum : uint16_t {
  // The values are positions in the image list, so they are written out instead of being left to
  // count up. Inserting an image in the middle of that list shifts the ones after it, and the
  // numbers here must then follow. They need not be contiguous: the names run from 0 to 53 and
  // then jump to 64 for EtherCAT. The type is 16 bits wide and independent of the flag and mask
  // bytes.
  I_PAGE = 0, I_MOTOR = 1, I_FEEDBACK = 2, I_REG = 3, I_LIMIT = 4, I_FILTER = 5, I_OUTPUT = 6, I_SETUP = 7,
  I_DATA = 8, I_RESERVED = 9, I_FAN = 10, I_VOLTAGE = 11, I_TEMP = 12, I_ALARM = 13, I_INPUT = 14, I_ANALOG = 15,
  I_BRAKE = 16, I_NET = 17, I_CONTROL = 18, I_FACTOR = 19, I_POS = 20, I_SPEED = 21, I_TORQUE = 22, I_GEAR = 23,
  I_CAM = 24, I_PRESS = 25, I_CYLINDER = 26, I_WINDER = 27, I_YARN = 28, I_MODBUS = 29, I_IO = 30, I_RAMP = 31,
  I_FIELDBUS = 32, I_IP = 33, I_PROBE = 34, I_MAP = 35, I_JOG = 36, I_IDENT = 37, I_INTERP = 38, I_MODULO = 39,
  I_TRACTION = 40, I_OBSERVER = 41, I_I2T = 42, I_PROFIDRIVE = 43, I_PROFINET = 44, I_PROFIBUS = 45, I_EIP = 46,
  I_FAULTBUF = 47, I_CIA301 = 48, I_CIA402 = 49, I_HOME = 50, I_SENSOR = 51, I_AVERAGE = 52, I_TAC = 53,
  I_ECAT = 64,
};

// ---------------------------------------------------------------- captions
CAPS_OF(c_FieldBus, treetext::kFieldBus2)
CAPS(c_IpDrv, L"Impostazione IP drive", L"IP drive setting", L"Réglage IP du variateur", L"驱动器IP设置")
CAPS_OF(c_MotorData, treetext::kMotorData)
CAPS(c_Feedback, L"Feedback", L"Feedback", L"Retour de position", L"反馈")
CAPS(c_Observer, L"Observer", L"Observer", L"Observateur", L"观测器")
CAPS(c_Thermistor, L"Sonda termica", L"Thermistor", L"Sonde thermique", L"热敏电阻")
CAPS_OF(c_Advanced, treetext::kAdvancedSetup)
CAPS(c_PidVel, L"Reg. Velocità", L"Speed Regulator", L"Régulateur de vitesse", L"速度调节器")
CAPS(c_PidCor, L"Reg. Corrente", L"Current Regulator", L"Régulateur de courant", L"电流调节器")
CAPS(c_PidFlux, L"Reg. flusso", L"Flux Regulator", L"Régulateur de flux", L"磁通调节器")
CAPS(c_PidPos, L"Anello posizione", L"Position loop", L"Boucle de position", L"位置环")
CAPS_OF(c_MemAlarm, treetext::kAlarmMemory)
CAPS_OF(c_AlarmMode, treetext::kAlarmMode2)
CAPS(c_Limit, L"Limiti", L"Limit", L"Limites", L"限制")
CAPS(c_Notch, L"Filtro Notch", L"Notch Filter", L"Filtre coupe-bande", L"陷波滤波器")
CAPS(c_IqFilter, L"Filtro Iq", L"Iq Filter", L"Filtre Iq", L"Iq滤波器")
CAPS_OF(c_Output, treetext::kOutput)
CAPS(c_Generic, L"Dati generici", L"Generic data", L"Données génériques", L"通用数据")
CAPS_OF(c_Reserved, treetext::kReservedSetup)
CAPS_OF(c_I2t, treetext::kI2tTest)
CAPS_OF(c_Thresholds, treetext::kVoltageThreshold)
CAPS_OF(c_Fan, treetext::kFan)
CAPS_OF(c_Setting, treetext::kSetting)
CAPS(c_Ethernet, L"Ethernet", L"Ethernet", L"Ethernet", L"以太网")
CAPS_OF(c_Braking, treetext::kBrakingResistor)
CAPS_OF(c_AnalogOuts, treetext::kAnalogOuts)
// machine functions
CAPS(c_Press, L"ServoPressa", L"ServoPress", L"Servo-presse", L"伺服压机")
CAPS(c_PressPid, L"Reg. pressione", L"Pressure Reg.", L"Régul. pression", L"压力调节")
CAPS_OF(c_Ramps, treetext::kRamps2)
CAPS_OF(c_Outputs, treetext::kOutputs)
CAPS(c_Winder, L"Avv/Svol/Guida", L"Wind/Unw/W.guide", L"Enr/Dér/Guide-fil", L"收卷/放卷/导丝")
CAPS(c_WinderRemote, L"Controllo remoto", L"Remote control", L"Commande à distance", L"远程控制")
CAPS(c_WinderSet, L"Imposta avvolgitore", L"Winder settings", L"Réglages enrouleur", L"收卷机设置")
CAPS(c_LineEncoder, L"Encoder linea", L"Line encoder", L"Codeur de ligne", L"线路编码器")
CAPS(c_WinderPid, L"PID Avvolg./Svolg.", L"Winder/Unwinder PID", L"PID enr./dér.", L"收卷/放卷PID")
CAPS(c_HomePos, L"Ricerca Origine", L"Home Position", L"Prise d'origine", L"回原点")
CAPS(c_RemoteAlarm, L"Allarmi remoti", L"Remote alarm", L"Alarmes à distance", L"远程报警")
CAPS(c_Yarn, L"Zettatura", L"Yarn winding", L"Vent de fil", L"绕纱")
CAPS(c_Cylinder, L"ServoCilindro", L"ServoCylinder", L"Servo-vérin", L"伺服油缸")
CAPS_OF(c_Position, treetext::kPosition2)
CAPS_OF(c_Positioner, treetext::kPositioner)
CAPS(c_PidLimits, L"Pid-Limiti", L"Pid-Limits", L"PID-Limites", L"PID-限制")
// inputs, positioner, speed, gearbox, cam
CAPS_OF(c_InputFilter, treetext::kFilterInputs)
CAPS(c_AnalogInputs, L"Input analogici", L"Analog inputs", L"Entrées analogiques", L"模拟输入")
CAPS(c_PosParam, L"Parametri Pos", L"Pos Parameters", L"Paramètres pos.", L"位置参数")
CAPS(c_PosJog, L"Posizione Jog", L"Position Jog", L"Jog position", L"位置点动")
CAPS(c_Modulo, L"Modulo", L"Modulo", L"Modulo", L"模数")
CAPS(c_PosInput, L"Pos. - Input x", L"Pos. - Input x", L"Pos. - Input x", L"Pos. - Input x")
CAPS(c_AuxSpeed, L"Velocità Aux", L"Aux Speed", L"Vitesse aux.", L"辅助速度")
CAPS(c_Gearbox, L"Asse Elettrico", L"GearBox Mode", L"Arbre électrique", L"电子齿轮")
CAPS(c_Engaging, L"Aggancio", L"Engaging", L"Accrochage", L"啮合")
CAPS(c_Disengaging, L"Sgancio", L"Disengaging", L"Décrochage", L"脱开")
CAPS(c_GearJog, L"Asse Elett. Jog", L"GearBox Jog", L"Jog arbre élec.", L"电子齿轮点动")
CAPS(c_Cam, L"Camma Elettronica", L"Eletronic Cam", L"Came électronique", L"电子凸轮")
CAPS(c_CamSync, L"Sync/Sfasa", L"Sync/Shift", L"Sync/Déphasage", L"同步/相移")
CAPS(c_CamEngage, L"Dati aggancio", L"Data engaging", L"Données accrochage", L"啮合数据")
CAPS(c_CamDisengage, L"Dati sgancio", L"Data disengaging", L"Données décrochage", L"脱开数据")
CAPS(c_CamJog, L"Camma Jog", L"Cam Jog", L"Jog came", L"凸轮点动")
// control folders
CAPS(c_ControlSet, L"Tipo Controllo", L"Control Set", L"Type de commande", L"控制类型")
CAPS(c_ControlSetting, L"Impost. Controllo", L"Control Setting", L"Réglage commande", L"控制设置")
CAPS_OF(c_Inputs, treetext::kInputs)
CAPS(c_Factors, L"Fattori", L"Factors", L"Facteurs", L"系数")
CAPS(c_PosSetting, L"Pos. Impostazioni", L"Position Setting", L"Réglage position", L"位置设置")
CAPS(c_MainSpeed, L"Velocità Principale", L"Main Speed", L"Vitesse principale", L"主速度")
CAPS_OF(c_Torque, treetext::kTorque2)
CAPS_OF(c_ModBus, treetext::kModBus)
CAPS_OF(c_Control, treetext::kControl)
// CANopen, EtherCAT
CAPS_OF(c_Cia301, treetext::kCanOpenCiA301)
CAPS_OF(c_ComData, treetext::kComunicationData2)
CAPS(c_Ds301Alarms, L"Allarmi-DS301", L"Alarms-DS301", L"Alarmes-DS301", L"报警-DS301")
CAPS(c_AlarmBits, L"Lista bit-allarmi", L"Alarms-bit list", L"Liste des bits d'alarme", L"报警位列表")
CAPS_OF(c_RpdoMap, treetext::kRPDOMap)
CAPS_OF(c_TpdoMap, treetext::kTPDOMap)
CAPS_OF(c_SmPdo, treetext::kSyncManagerPDO)
CAPS_OF(c_SmSync, treetext::kSyncManSynchro)
CAPS_OF(c_Cia402, treetext::kCanOpenCiA402)
CAPS(c_TouchProbe, L"Touch probe", L"Touch probe", L"Touch probe", L"Touch probe")
CAPS(c_HomingMode, L"Ricerca Origine", L"Homing Mode", L"Mode prise d'origine", L"回原点模式")
CAPS(c_ProfileVel, L"Profile Velocity", L"Profile Velocity", L"Profile Velocity", L"Profile Velocity")
CAPS(c_Traction, L"Controllo tiro", L"Traction control", L"Contrôle de traction", L"张力控制")
CAPS(c_VelMode, L"Modo Velocità", L"Velocity Mode", L"Mode vitesse", L"速度模式")
CAPS(c_Interp, L"Interpolatore", L"Interpol. Mode", L"Mode interpolé", L"插补模式")
CAPS(c_TorqueMode, L"Modo Coppia", L"Torque Mode", L"Mode couple", L"转矩模式")
CAPS(c_Jog, L"Jog", L"Jog", L"Jog", L"点动")
CAPS_OF(c_Ecat, treetext::kEtherCat)
CAPS_OF(c_DcSync, treetext::kDCSync)
CAPS_OF(c_Watchdog, treetext::kWatchdog)
CAPS_OF(c_SyncManager, treetext::kSyncManager)
// Profinet, Profibus
CAPS_OF(c_Profinet, treetext::kProfinet)
CAPS_OF(c_IM, treetext::kIM)
CAPS_OF(c_DuIdent, treetext::kDUIdent)
CAPS_OF(c_DoIdent, treetext::kDOIdent)
CAPS_OF(c_AccServ, treetext::kAccessService)
CAPS(c_Profidrive, L"Profidrive", L"Profidrive", L"Profidrive", L"Profidrive")
CAPS_OF(c_ActiveMap, treetext::kActiveMap)
CAPS_OF(c_CustomMap, treetext::kCustomMap)
CAPS(c_ExtraTelegram, L"Tel. supplementare", L"Additional telegram", L"Télégramme supplémentaire", L"附加报文")
CAPS(c_FaultBuffer, L"Fault Buffer", L"Fault Buffer", L"Fault Buffer", L"Fault Buffer")
CAPS(c_PosFeedback, L"Pos-FeedBack Inter.", L"Pos-FeedBack Inter.", L"Pos-FeedBack Inter.", L"Pos-FeedBack Inter.")
CAPS(c_SensorCtrl, L"Controllo sensore", L"Sensor control", L"Commande du capteur", L"传感器控制")
CAPS(c_SensorFormat, L"Formato sensore", L"Sensor format", L"Format du capteur", L"传感器格式")
CAPS(c_MovingAverage, L"Media mobile", L"Moving average", L"Moyenne mobile", L"移动平均")
CAPS(c_DigitalSpeed, L"Velocità digitale", L"Digital speed", L"Vitesse numérique", L"数字速度")
CAPS(c_AnalogSpeed, L"Velocità Analogica", L"Analog Speed", L"Vitesse analogique", L"模拟速度")
// EtherNet/IP
CAPS_OF(c_Identity, treetext::kIdentity)
CAPS(c_EthernetIp, L"Ethernet-IP", L"Ethernet-IP", L"Ethernet-IP", L"Ethernet-IP")

// ---------------------------------------------------------------- records
// Declared first: the lists below name them before they are defined.
extern const PageNode n_FieldBus, n_IpDrv, n_MotorData, n_Feedback, n_Observer, n_Thermistor, n_Advanced,
    n_PidVel, n_PidCor, n_PidFlux, n_PidPos, n_MemAlarm, n_AlarmMode, n_Limit, n_Notch, n_IqFilter, n_Output,
    n_Generic, n_Reserved, n_I2t, n_Thresholds, n_Fan, n_SettingPsw, n_MotorFile, n_Ethernet, n_Braking,
    n_AnalogOuts;
// A const object without an initializer is only allowed with extern, which is why these forward
// declarations carry it; the unnamed namespace still keeps the names private to this unit. n_Press
// is the one machine function that appears under all of the control folders, Profibus included.
// n_PressOut has a second place directly in l_CylEip, so a change to its record shows up in the
// EtherNet/IP cylinder folder as well as in the press folder.
extern const PageNode n_Press, n_PressSet, n_PressLimit, n_PressAlarm, n_PressPid, n_PressRamp, n_PressOut;
// n_HomePos is declared with the winder but belongs to nine lists, among them the positioner,
// gearbox, cam and Profinet position lists. Its address therefore tells which page is meant but
// not which folder it was reached from, and an edit to its caption, icon or mask changes all of
// those places. If one folder needs something different, give it a record of its own, as the yarn
// folder has.
extern const PageNode n_Winder, n_WinderRemote, n_WinderSet, n_LineEncoder, n_WinderAlarm, n_WinderPid, n_HomePos,
    n_RemoteAlarm;
// The yarn folder does not use n_HomePos. n_YarnHome has the same caption and icon but opens
// Vc2frm_Zet_HomePos, so two pages can look alike in the tree, and neither caption nor icon is fit
// to identify a page. n_Yarn stands next to n_Winder in the same five control lists and, like it,
// is absent from the Profibus list.
extern const PageNode n_Yarn, n_YarnSetting, n_YarnHome;
// These two are the whole of l_InputPages, and that one list is the child list of six input
// folders: I/O, Modbus, CiA 402, Profinet, Profibus and EtherNet/IP. A page added to the list
// appears in all six at once. The folders themselves stay separate records, since each opens a
// different input page.
extern const PageNode n_InputFilter, n_AnalogInputs;
// l_Positioner, made of these and n_HomePos, serves both n_IoPos and n_EipPos, and l_MainSpeed
// likewise serves n_MainSpeed and n_EipSpeedMain. n_PosParam is also used by the cylinder position
// list and n_Modulo by the Profinet one. n_PosJogDgAn and n_PosJogDg show the same caption but
// open different jog pages, so take care which of the two a list names.
extern const PageNode n_PosParam, n_PosJogDgAn, n_Modulo, n_PosInput, n_AuxSpeed, n_SpeedRamps;
// n_Gearbox and n_GearboxPrf agree in caption, icon and page and differ only in their children:
// the second adds n_PosJogDg as a fifth entry and is used by the Profinet drive list alone.
// Because they are two objects, code that compares record addresses sees two different nodes for
// the same page. n_GearJog in turn opens the same jog page as n_PosJogDgAn under a gearbox
// caption.
extern const PageNode n_Gearbox, n_GearboxPrf, n_Engaging, n_Disengaging, n_GearJog, n_PosJogDg;
// The cam folder is offered in the I/O, Modbus and EtherNet/IP lists only. n_CamJog is the third
// record on Vc2frm_mdb_jog_DgAn, after the positioner and gearbox ones: the separate records exist
// so that each folder can show its own caption, while a change to the page unit itself reaches all
// three.
extern const PageNode n_Cam, n_CamSync, n_CamEngage, n_CamDisengage, n_CamJog;
// Four records open Vc2frm_pistone: n_CylIo, n_CylCan, n_CylPn and n_CylEip. They share
// n_CylPidLim and n_CylAlarm and differ in the position record, which has to match the control
// type: n_CylIoPos, n_CylCanPos, n_CylPnPos and n_EipPos in the same order. A new control type
// with a cylinder therefore needs its own folder record and list but can reuse the two common
// pages.
extern const PageNode n_CylIo, n_CylIoPos, n_CylPidLim, n_CylAlarm;
// These are building blocks for more than the I/O folder. Of the 13 entries of l_IoControl, the
// Modbus list takes over 12, replaces n_IoInputs with n_MdbInputs and adds two control pages,
// which makes 15. The EtherNet/IP list reuses nine of the 13 and puts its own input, position,
// speed and cylinder records in place of the other four. Editing a shared record here thus alters
// several control types.
extern const PageNode n_IoControl, n_ControlSetting, n_IoInputs, n_Factors, n_PosSetting, n_IoPos, n_MainSpeed,
    n_MdbTorque;
// n_ModBus opens Vc2frm_mdb_stm, and so does n_EipFolder; only caption, icon and children tell the
// two folders apart, so that page unit must suit both. n_MdbControlSet carries the same caption as
// the I/O root folder n_IoControl but leads to another page and has no children.
extern const PageNode n_ModBus, n_MdbControl, n_MdbControlSet, n_MdbInputs;
// n_Cia301 is not in the root list of control set 2 next to n_Cia402. It has a root list of its
// own, l_Cs2Cia301, which the tables pass on as a separate field. n_AlarmBits is shared with the
// Profinet and Profibus drive lists, and n_ComData, n_Ds301Alarms and the two map records are used
// again by the EtherCAT variant of this folder.
extern const PageNode n_Cia301, n_ComData, n_Ds301Alarms, n_AlarmBits, n_RpdoMap, n_TpdoMap;
// n_Cia402 is used twice: as the root of control set 2 and as a child of n_Ecat, so this whole
// subtree serves CANopen and EtherCAT alike, and a page added for one shows up for the other.
// n_CanHoming occurs at two depths within it, directly under n_Cia402 and again under the
// cylinder's position folder, so a search by address can meet it more than once. n_Traction is
// also shared with the Profinet velocity folder. The gearbox here has its own engaging and
// disengaging pages and does not use n_Engaging and n_Disengaging.
extern const PageNode n_Cia402, n_CanCtrl, n_CanFactors, n_CanCtrlVar, n_CanPosSetting, n_CanInputs,
    n_CanTouchProbe, n_CanPositioner, n_CanModulo, n_CanPosInput, n_CanHoming, n_CanProfileVel, n_Traction,
    n_CanVelMode, n_CanInterp, n_CanTorque, n_CanGearbox, n_CanEngaging, n_CanDisengaging, n_CylCan,
    n_CylCanPos, n_CanJog;
// n_Cia301Ecat opens the same page as n_Cia301 with a different list: it leaves out n_AlarmBits
// and adds n_SmPdo and n_SmSync, so five children become six. The second record is needed because
// a record holds just one child list, and adding the sync manager pages to l_Cia301 would show
// them on plain CANopen too.
extern const PageNode n_Ecat, n_DcSync, n_Watchdog, n_SyncManager, n_Cia301Ecat, n_SmPdo, n_SmSync;
// The Profinet control set has two roots, n_Profinet for identification and n_PnDrive for the
// drive itself. n_PnPos and n_CylPnPos open one page, but the cylinder's list drops n_PnPosInput
// and n_Modulo, going from five children to three. n_PrfFactors and n_PrfJog are not private to
// Profinet: the Profibus lists name them as well, so their records must stay valid for both.
extern const PageNode n_Profinet, n_PnIM, n_PnDuIdent, n_PnDoIdent, n_PnAccServ, n_PnDrive, n_PnCtrl, n_PnCtrlVar,
    n_PnActiveMap, n_PnCustomMap, n_PnExtraTelegram, n_FaultBuffer, n_PrfFactors, n_PnInputs, n_PosFeedback,
    n_SensorCtrl, n_SensorFormat, n_PrfTouchProbe, n_PnVelMode, n_PnPos, n_PnPosSetting, n_PnPosInput, n_PrfJog,
    n_CylPn, n_CylPnPos;
// Like Profinet, Profibus has two roots, but its identification record has no children.
// n_PbDuIdent repeats the caption and icon of n_PnDuIdent and opens another page. Of the 11
// entries in l_PbDrive, eight are its own and three are shared: n_AlarmBits, n_PrfFactors and
// n_Press. The position folder also borrows n_HomePos and n_PrfJog.
extern const PageNode n_PbDuIdent, n_PbDrive, n_PbCtrl, n_PbCtrlVar, n_PbAverage, n_PbInputs, n_PbDigitalSpeed,
    n_PbAnalogSpeed, n_PbPos, n_PbPosSetting, n_PbPosInput, n_PbTorque;
// n_EipPos has two parents, n_EipFolder and n_CylEip, and brings the complete l_Positioner with it
// in both, whereas the other cylinder folders use a shorter position list of two or three pages.
// n_EipSpeedMain replaces only the page of the main speed folder; the auxiliary speed and ramp
// pages below it are the common ones.
extern const PageNode n_EipIdentity, n_EipFolder, n_EipCtrl, n_EipActiveMap, n_EipCustomMap, n_EipInputs,
    n_EipPos, n_EipSpeedMain, n_CylEip;

// ---------------------------------------------------------------- child lists
LIST(l_MotorData, &n_Feedback, &n_Observer, &n_Thermistor)
LIST(l_Advanced, &n_PidVel, &n_PidCor, &n_PidFlux, &n_PidPos, &n_MemAlarm, &n_AlarmMode, &n_Limit, &n_Notch,
     &n_IqFilter, &n_Output, &n_Generic)
LIST(l_Reserved, &n_I2t, &n_Thresholds, &n_Fan, &n_SettingPsw)
LIST(l_MotorFile, &n_Feedback, &n_Observer, &n_PidCor, &n_Thermistor)

LIST(l_Press, &n_PressSet, &n_PressLimit, &n_PressAlarm, &n_PressPid, &n_PressRamp, &n_PressOut)
LIST(l_Winder, &n_WinderRemote, &n_WinderSet, &n_LineEncoder, &n_WinderAlarm, &n_WinderPid, &n_HomePos,
     &n_RemoteAlarm)
LIST(l_Yarn, &n_YarnSetting, &n_YarnHome)
LIST(l_InputPages, &n_InputFilter, &n_AnalogInputs)
LIST(l_Positioner, &n_PosParam, &n_HomePos, &n_PosJogDgAn, &n_Modulo, &n_PosInput)
LIST(l_MainSpeed, &n_AuxSpeed, &n_SpeedRamps)
LIST(l_Gearbox, &n_Engaging, &n_Disengaging, &n_HomePos, &n_GearJog)
LIST(l_GearboxPrf, &n_Engaging, &n_Disengaging, &n_HomePos, &n_GearJog, &n_PosJogDg)
LIST(l_Cam, &n_CamSync, &n_CamEngage, &n_CamDisengage, &n_HomePos, &n_CamJog)
LIST(l_CylIoPos, &n_PosParam, &n_HomePos, &n_PosJogDg)
LIST(l_CylIo, &n_CylIoPos, &n_CylPidLim, &n_CylAlarm)

LIST(l_IoControl, &n_ControlSetting, &n_IoInputs, &n_Factors, &n_PosSetting, &n_IoPos, &n_MainSpeed, &n_Gearbox,
     &n_MdbTorque, &n_Cam, &n_Press, &n_CylIo, &n_Winder, &n_Yarn)
LIST(l_ModBus, &n_MdbControl, &n_MdbControlSet, &n_ControlSetting, &n_MdbInputs, &n_Factors, &n_PosSetting,
     &n_IoPos, &n_MainSpeed, &n_Gearbox, &n_MdbTorque, &n_Cam, &n_Press, &n_CylIo, &n_Winder, &n_Yarn)

LIST(l_Cia301, &n_ComData, &n_Ds301Alarms, &n_AlarmBits, &n_RpdoMap, &n_TpdoMap)
LIST(l_CanPositioner, &n_CanModulo, &n_CanPosInput)
LIST(l_CanProfileVel, &n_Traction)
LIST(l_CanGearbox, &n_CanEngaging, &n_CanDisengaging)
LIST(l_CylCanPos, &n_CanHoming, &n_CanJog)
LIST(l_CylCan, &n_CylCanPos, &n_CylPidLim, &n_CylAlarm)
LIST(l_Cia402, &n_CanCtrl, &n_CanFactors, &n_CanCtrlVar, &n_CanPosSetting, &n_CanInputs, &n_CanTouchProbe,
     &n_CanPositioner, &n_CanHoming, &n_CanProfileVel, &n_CanVelMode, &n_CanInterp, &n_CanTorque, &n_CanGearbox,
     &n_Press, &n_CylCan, &n_Winder, &n_Yarn)
LIST(l_Cia301Ecat, &n_ComData, &n_Ds301Alarms, &n_RpdoMap, &n_TpdoMap, &n_SmPdo, &n_SmSync)
LIST(l_Ecat, &n_DcSync, &n_Watchdog, &n_SyncManager, &n_Cia301Ecat, &n_Cia402)

LIST(l_Profinet, &n_PnIM, &n_PnDuIdent, &n_PnDoIdent, &n_PnAccServ)
LIST(l_PosFeedback, &n_SensorCtrl, &n_SensorFormat)
LIST(l_PnVelMode, &n_Traction)
LIST(l_PnPos, &n_PnPosSetting, &n_PnPosInput, &n_HomePos, &n_PrfJog, &n_Modulo)
LIST(l_CylPnPos, &n_PnPosSetting, &n_HomePos, &n_PrfJog)
LIST(l_CylPn, &n_CylPnPos, &n_CylPidLim, &n_CylAlarm)
LIST(l_PnDrive, &n_PnCtrl, &n_PnCtrlVar, &n_PnActiveMap, &n_PnCustomMap, &n_PnExtraTelegram, &n_AlarmBits,
     &n_FaultBuffer, &n_PrfFactors, &n_PnInputs, &n_PosFeedback, &n_PrfTouchProbe, &n_PnVelMode, &n_PosSetting,
     &n_PnPos, &n_Press, &n_CylPn, &n_GearboxPrf, &n_Winder, &n_Yarn)

LIST(l_PbPos, &n_PbPosSetting, &n_PbPosInput, &n_HomePos, &n_PrfJog)
LIST(l_PbDrive, &n_PbCtrl, &n_PbCtrlVar, &n_AlarmBits, &n_PbAverage, &n_PrfFactors, &n_PbInputs,
     &n_PbDigitalSpeed, &n_PbAnalogSpeed, &n_PbPos, &n_PbTorque, &n_Press)

LIST(l_CylEip, &n_EipPos, &n_CylPidLim, &n_CylAlarm, &n_PressOut)
LIST(l_EipFolder, &n_EipCtrl, &n_EipActiveMap, &n_EipCustomMap, &n_ControlSetting, &n_EipInputs, &n_Factors,
     &n_PosSetting, &n_EipPos, &n_EipSpeedMain, &n_Gearbox, &n_MdbTorque, &n_Cam, &n_Press, &n_CylEip, &n_Winder,
     &n_Yarn)

// ---------------------------------------------------------------- main list records
NODE(n_FieldBus, c_FieldBus, nullptr, I_FIELDBUS, 0, ALL, Vc2frm_field_bus)
NODE(n_IpDrv, c_IpDrv, nullptr, I_IP, 0, M23, Vc2frm_IP_Drv_Set)
NODE(n_MotorData, c_MotorData, l_MotorData, I_MOTOR, 0, ALL, Vc2frm_motore)
NODE(n_Feedback, c_Feedback, nullptr, I_FEEDBACK, 0, ALL, Vc2frm_mot_feedback)
NODE(n_Observer, c_Observer, nullptr, I_OBSERVER, 0, ALL, Vc2frm_ObserverPos)
NODE(n_Thermistor, c_Thermistor, nullptr, I_TEMP, 0, M123, Vc2frm_MotTemp)
NODE(n_Advanced, c_Advanced, l_Advanced, I_SETUP, 0, ALL, Vc2frm_setup_avanzato)
NODE(n_PidVel, c_PidVel, nullptr, I_REG, 0, ALL, Vc2frm_pid_vel)
NODE(n_PidCor, c_PidCor, nullptr, I_REG, 0, ALL, Vc2frm_pid_cor)
NODE(n_PidFlux, c_PidFlux, nullptr, I_REG, 0, ALL, Vc2frm_pid_flux)
NODE(n_PidPos, c_PidPos, nullptr, I_REG, 0, ALL, Vc2frm_pid_pos)
NODE(n_MemAlarm, c_MemAlarm, nullptr, I_ALARM, 0, ALL, Vc2frm_mem_alarm)
NODE(n_AlarmMode, c_AlarmMode, nullptr, I_ALARM, 0, ALL, Vc2frm_modo_allarmi)
NODE(n_Limit, c_Limit, nullptr, I_LIMIT, 0, ALL, Vc2frm_limiti)
NODE(n_Notch, c_Notch, nullptr, I_FILTER, 0, ALL, Vc2frm_filtro_notch)
NODE(n_IqFilter, c_IqFilter, nullptr, I_FILTER, 0, ALL, Vc2frm_FPB_iq)
NODE(n_Output, c_Output, nullptr, I_OUTPUT, 0, ALL, Vc2frm_output)
NODE(n_Generic, c_Generic, nullptr, I_DATA, 0, ALL, Vc2frm_data_var)
NODE(n_Reserved, c_Reserved, l_Reserved, I_RESERVED, SV, ALL, Vc2frm_taglia_drive)
NODE(n_I2t, c_I2t, nullptr, I_I2T, SV, ALL, Vc2frm_test_I2t)
NODE(n_Thresholds, c_Thresholds, nullptr, I_VOLTAGE, SV, ALL, Vc2frm_soglie_tensione)
NODE(n_Fan, c_Fan, nullptr, I_FAN, SV, M123, Vc2frm_fan_ctrl)
NODE(n_SettingPsw, c_Setting, nullptr, I_SETUP, SV, ALL, Vc2frm_Setting_psw)
// The motor editor's own record of the motor page (same callbacks).
NODE(n_MotorFile, c_MotorData, l_MotorFile, I_MOTOR, 0, ALL, Vc2frm_motore)
// Model pages, held outside every list.
NODE(n_Ethernet, c_Ethernet, nullptr, I_NET, 0, M23, Vc2frm_EthernetSet)
NODE(n_Braking, c_Braking, nullptr, I_BRAKE, 0, M123, Vc2frm_resistenza_fren)
NODE(n_AnalogOuts, c_AnalogOuts, nullptr, I_ANALOG, 0, M23, Vc2frm_out_analog)

// ---------------------------------------------------------------- control subtree records (kind 2)
NODE(n_Press, c_Press, l_Press, I_PRESS, K2, ALL, Vc2frm_press)
NODE(n_PressSet, c_Setting, nullptr, I_SETUP, K2, ALL, Vc2frm_press_set)
NODE(n_PressLimit, c_Limit, nullptr, I_LIMIT, K2, ALL, Vc2frm_press_limit)
NODE(n_PressAlarm, c_AlarmMode, nullptr, I_ALARM, K2, ALL, Vc2frm_press_alarm)
NODE(n_PressPid, c_PressPid, nullptr, I_REG, K2, ALL, Vc2frm_press_pid)
NODE(n_PressRamp, c_Ramps, nullptr, I_RAMP, K2, ALL, Vc2frm_press_ramp)
NODE(n_PressOut, c_Outputs, nullptr, I_OUTPUT, K2, ALL, Vc2frm_press_out)

NODE(n_Winder, c_Winder, l_Winder, I_WINDER, K2, ALL, Vc2frm_Winder)
NODE(n_WinderRemote, c_WinderRemote, nullptr, I_CONTROL, K2, ALL, Vc2frm_Winder_CtrlRemote)
NODE(n_WinderSet, c_WinderSet, nullptr, I_SETUP, K2, ALL, Vc2frm_Winder_AvvolgSet)
NODE(n_LineEncoder, c_LineEncoder, nullptr, I_FEEDBACK, K2, ALL, Vc2frm_Winder_EncoderLinea)
NODE(n_WinderAlarm, c_AlarmMode, nullptr, I_ALARM, K2, ALL, Vc2frm_Winder_AlarmMode)
NODE(n_WinderPid, c_WinderPid, nullptr, I_REG, K2, ALL, Vc2frm_Winder_PID)
NODE(n_HomePos, c_HomePos, nullptr, I_HOME, K2, ALL, Vc2frm_mdb_pos_hp)
NODE(n_RemoteAlarm, c_RemoteAlarm, nullptr, I_ALARM, K2, ALL, Vc2frm_Winder_AlarmRemote)

NODE(n_Yarn, c_Yarn, l_Yarn, I_YARN, K2, ALL, Vc2frm_Zettatura)
NODE(n_YarnSetting, c_Setting, nullptr, I_SETUP, K2, ALL, Vc2frm_Zet_Setting)
NODE(n_YarnHome, c_HomePos, nullptr, I_HOME, K2, ALL, Vc2frm_Zet_HomePos)

NODE(n_InputFilter, c_InputFilter, nullptr, I_FILTER, K2, ALL, Vc2frm_input_flt)
NODE(n_AnalogInputs, c_AnalogInputs, nullptr, I_ANALOG, K2, ALL, Vc2frm_Input_Analog)

NODE(n_PosParam, c_PosParam, nullptr, I_POS, K2, ALL, Vc2frm_mdb_pos_par)
NODE(n_PosJogDgAn, c_PosJog, nullptr, I_JOG, K2, ALL, Vc2frm_mdb_jog_DgAn)
NODE(n_Modulo, c_Modulo, nullptr, I_MODULO, K2, ALL, Vc2frm_pos_modulo)
NODE(n_PosInput, c_PosInput, nullptr, I_TAC, K2, ALL, Vc2frm_mdb_pos_tac)
NODE(n_AuxSpeed, c_AuxSpeed, nullptr, I_SPEED, K2, ALL, Vc2frm_mdb_speed_aux)
NODE(n_SpeedRamps, c_Ramps, nullptr, I_RAMP, K2, ALL, Vc2frm_mdb_speed_rampe)

NODE(n_Gearbox, c_Gearbox, l_Gearbox, I_GEAR, K2, ALL, Vc2frm_mdb_gearbox)
NODE(n_GearboxPrf, c_Gearbox, l_GearboxPrf, I_GEAR, K2, ALL, Vc2frm_mdb_gearbox)
NODE(n_Engaging, c_Engaging, nullptr, I_GEAR, K2, ALL, Vc2frm_mdb_gearbox_aggc)
NODE(n_Disengaging, c_Disengaging, nullptr, I_GEAR, K2, ALL, Vc2frm_mdb_gearbox_sgnc)
NODE(n_GearJog, c_GearJog, nullptr, I_JOG, K2, ALL, Vc2frm_mdb_jog_DgAn)
NODE(n_PosJogDg, c_PosJog, nullptr, I_JOG, K2, ALL, Vc2frm_mdb_jog_Dg)

NODE(n_Cam, c_Cam, l_Cam, I_CAM, K2, ALL, Vc2frm_mdb_cam)
NODE(n_CamSync, c_CamSync, nullptr, I_CAM, K2, ALL, Vc2frm_mdb_cam_set)
NODE(n_CamEngage, c_CamEngage, nullptr, I_CAM, K2, ALL, Vc2frm_mdb_cam_agg)
NODE(n_CamDisengage, c_CamDisengage, nullptr, I_CAM, K2, ALL, Vc2frm_mdb_cam_sga)
NODE(n_CamJog, c_CamJog, nullptr, I_JOG, K2, ALL, Vc2frm_mdb_jog_DgAn)

NODE(n_CylIo, c_Cylinder, l_CylIo, I_CYLINDER, K2, ALL, Vc2frm_pistone)
NODE(n_CylIoPos, c_Position, l_CylIoPos, I_POS, K2, ALL, Vc2frm_pistone_pos_iomdb)
NODE(n_CylPidLim, c_PidLimits, nullptr, I_REG, K2, ALL, Vc2frm_pistone_PidLim)
NODE(n_CylAlarm, c_AlarmMode, nullptr, I_ALARM, K2, ALL, Vc2frm_pistone_alarm)

NODE(n_IoControl, c_ControlSet, l_IoControl, I_IO, K2, ALL, Vc2frm_inout_control)
NODE(n_ControlSetting, c_ControlSetting, nullptr, I_CONTROL, K2, ALL, Vc2frm_mdb_ctrl_var)
NODE(n_IoInputs, c_Inputs, l_InputPages, I_INPUT, K2, ALL, Vc2frm_inout_input)
NODE(n_Factors, c_Factors, nullptr, I_FACTOR, K2, ALL, Vc2frm_mdb_factor)
NODE(n_PosSetting, c_PosSetting, nullptr, I_POS, K2, ALL, Vc2frm_mdb_pos_ctrl)
NODE(n_IoPos, c_Position, l_Positioner, I_POS, K2, ALL, Vc2frm_mdb_pos)
NODE(n_MainSpeed, c_MainSpeed, l_MainSpeed, I_SPEED, K2, ALL, Vc2frm_mdb_speed_main)
NODE(n_MdbTorque, c_Torque, nullptr, I_TORQUE, K2, ALL, Vc2frm_mdb_torque)

NODE(n_ModBus, c_ModBus, l_ModBus, I_MODBUS, K2, ALL, Vc2frm_mdb_stm)
NODE(n_MdbControl, c_Control, nullptr, I_CONTROL, K2, ALL, Vc2frm_mdb_ctrl)
NODE(n_MdbControlSet, c_ControlSet, nullptr, I_CONTROL, K2, ALL, Vc2frm_mdb_control)
NODE(n_MdbInputs, c_Inputs, l_InputPages, I_INPUT, K2, ALL, Vc2frm_mdb_input)

NODE(n_Cia301, c_Cia301, l_Cia301, I_CIA301, K2, ALL, Vc2frm_CanDS301)
NODE(n_ComData, c_ComData, nullptr, I_CIA301, K2, ALL, Vc2frm_CanDS301_Dat_Com)
NODE(n_Ds301Alarms, c_Ds301Alarms, nullptr, I_ALARM, K2, ALL, Vc2frm_CanDS301_Emerg_Store)
NODE(n_AlarmBits, c_AlarmBits, nullptr, I_ALARM, K2, ALL, Vc2frm_AlarmBits)
NODE(n_RpdoMap, c_RpdoMap, nullptr, I_CIA301, K2, ALL, Vc2frm_CanDS301_RPDO_Map)
NODE(n_TpdoMap, c_TpdoMap, nullptr, I_CIA301, K2, ALL, Vc2frm_CanDS301_TPDO_Map)

NODE(n_Cia402, c_Cia402, l_Cia402, I_CIA402, K2, ALL, Vc2frm_CanDS402_stm)
NODE(n_CanCtrl, c_Control, nullptr, I_CONTROL, K2, ALL, Vc2frm_CanDS402_Ctrl)
NODE(n_CanFactors, c_Factors, nullptr, I_FACTOR, K2, ALL, Vc2frm_CanDS402_Factor)
NODE(n_CanCtrlVar, c_ControlSetting, nullptr, I_CONTROL, K2, ALL, Vc2frm_CanDS402_Ctrl_Var)
NODE(n_CanPosSetting, c_PosSetting, nullptr, I_POS, K2, ALL, Vc2frm_CanDS402_Pos_Crtl)
NODE(n_CanInputs, c_Inputs, l_InputPages, I_INPUT, K2, ALL, Vc2frm_CanDS402_input)
NODE(n_CanTouchProbe, c_TouchProbe, nullptr, I_PROBE, K2, ALL, Vc2frm_CanDS402_TouchProbe)
NODE(n_CanPositioner, c_Positioner, l_CanPositioner, I_POS, K2, ALL, Vc2frm_CanDS402_Position)
NODE(n_CanModulo, c_Modulo, nullptr, I_MODULO, K2, ALL, Vc2frm_CanDS402_modulo)
NODE(n_CanPosInput, c_PosInput, nullptr, I_TAC, K2, ALL, Vc2frm_CanDS402_Pos_Inx_Tac)
NODE(n_CanHoming, c_HomingMode, nullptr, I_HOME, K2, ALL, Vc2frm_CanDS402_Homing)
NODE(n_CanProfileVel, c_ProfileVel, l_CanProfileVel, I_SPEED, K2, ALL, Vc2frm_CanDS402_Profile_Vel)
NODE(n_Traction, c_Traction, nullptr, I_TRACTION, K2, ALL, Vc2frm_CtrlVelTiro)
NODE(n_CanVelMode, c_VelMode, nullptr, I_SPEED, K2, ALL, Vc2frm_CanDS402_Velocity_Mode)
NODE(n_CanInterp, c_Interp, nullptr, I_INTERP, K2, ALL, Vc2frm_CanDS402_Interp)
NODE(n_CanTorque, c_TorqueMode, nullptr, I_TORQUE, K2, ALL, Vc2frm_CanDS402_Torque)
NODE(n_CanGearbox, c_Gearbox, l_CanGearbox, I_GEAR, K2, ALL, Vc2frm_CanDS402_GearBox)
NODE(n_CanEngaging, c_Engaging, nullptr, I_GEAR, K2, ALL, Vc2frm_CanDS402_GearBox_aggc)
NODE(n_CanDisengaging, c_Disengaging, nullptr, I_GEAR, K2, ALL, Vc2frm_CanDS402_GearBox_sgnc)
NODE(n_CylCan, c_Cylinder, l_CylCan, I_CYLINDER, K2, ALL, Vc2frm_pistone)
NODE(n_CylCanPos, c_Position, l_CylCanPos, I_POS, K2, ALL, Vc2frm_pistone_pos_ecat)
NODE(n_CanJog, c_Jog, nullptr, I_JOG, K2, ALL, Vc2frm_Can_jog)

NODE(n_Ecat, c_Ecat, l_Ecat, I_ECAT, K2, ALL, Vc2frm_Ecat_bus)
NODE(n_DcSync, c_DcSync, nullptr, I_ECAT, K2, ALL, Vc2frm_Ecat_DC_Sync)
NODE(n_Watchdog, c_Watchdog, nullptr, I_ECAT, K2, ALL, Vc2frm_Ecat_WatchDog)
NODE(n_SyncManager, c_SyncManager, nullptr, I_ECAT, K2, ALL, Vc2frm_Ecat_SyncManager)
NODE(n_Cia301Ecat, c_Cia301, l_Cia301Ecat, I_CIA301, K2, ALL, Vc2frm_CanDS301)
NODE(n_SmPdo, c_SmPdo, nullptr, I_ECAT, K2, ALL, Vc2frm_CanDS301_ECat_SyncMan_PDO)
NODE(n_SmSync, c_SmSync, nullptr, I_ECAT, K2, ALL, Vc2frm_CanDS301_ECat_SMSyncro)

NODE(n_Profinet, c_Profinet, l_Profinet, I_PROFINET, K2, ALL, Vc2frm_PrfNet_ComDat)
NODE(n_PnIM, c_IM, nullptr, I_IDENT, K2, ALL, Vc2frm_PrfNet_IM)
NODE(n_PnDuIdent, c_DuIdent, nullptr, I_IDENT, K2, ALL, Vc2frm_PrfNet_DU_Ident)
NODE(n_PnDoIdent, c_DoIdent, nullptr, I_IDENT, K2, ALL, Vc2frm_PrfNet_DO_Ident)
NODE(n_PnAccServ, c_AccServ, nullptr, I_IDENT, K2, ALL, Vc2frm_PrfNet_AccServ)
NODE(n_PnDrive, c_Profidrive, l_PnDrive, I_PROFIDRIVE, K2, ALL, Vc2frm_PrfNet_stm)
NODE(n_PnCtrl, c_Control, nullptr, I_CONTROL, K2, ALL, Vc2frm_PrfNet_Ctrl)
NODE(n_PnCtrlVar, c_ControlSetting, nullptr, I_CONTROL, K2, ALL, Vc2frm_PrfNet_Ctrl_Var)
NODE(n_PnActiveMap, c_ActiveMap, nullptr, I_MAP, K2, ALL, Vc2frm_PrfNet_MapActive)
NODE(n_PnCustomMap, c_CustomMap, nullptr, I_MAP, K2, ALL, Vc2frm_PrfNet_MapCustom)
NODE(n_PnExtraTelegram, c_ExtraTelegram, nullptr, I_MAP, K2, ALL, Vc2frm_PrfNet_MapExtend)
NODE(n_FaultBuffer, c_FaultBuffer, nullptr, I_FAULTBUF, K2, ALL, Vc2frm_PrfDrv_FaultBuf)
NODE(n_PrfFactors, c_Factors, nullptr, I_FACTOR, K2, ALL, Vc2frm_PrfDrv_factor)
NODE(n_PnInputs, c_Inputs, l_InputPages, I_INPUT, K2, ALL, Vc2frm_PrfNet_input)
NODE(n_PosFeedback, c_PosFeedback, l_PosFeedback, I_SENSOR, K2, ALL, Vc2frm_PrfDrv_PosFdBInter_stm)
NODE(n_SensorCtrl, c_SensorCtrl, nullptr, I_SENSOR, K2, ALL, Vc2frm_PrfDrv_Sensor_Ctrl)
NODE(n_SensorFormat, c_SensorFormat, nullptr, I_SENSOR, K2, ALL, Vc2frm_PrfDrv_SensorFormat)
NODE(n_PrfTouchProbe, c_TouchProbe, nullptr, I_PROBE, K2, ALL, Vc2frm_PrfDrv_TouchProbe)
NODE(n_PnVelMode, c_VelMode, l_PnVelMode, I_SPEED, K2, ALL, Vc2frm_PrfNet_Vel_Mode)
NODE(n_PnPos, c_Position, l_PnPos, I_POS, K2, ALL, Vc2frm_PrfNet_Pos)
NODE(n_PnPosSetting, c_PosSetting, nullptr, I_POS, K2, ALL, Vc2frm_PrfNet_Pos_Crtl)
NODE(n_PnPosInput, c_PosInput, nullptr, I_TAC, K2, ALL, Vc2frm_PrfNet_Pos_Inx_Tac)
NODE(n_PrfJog, c_Jog, nullptr, I_JOG, K2, ALL, Vc2frm_PrfDrv_jog)
NODE(n_CylPn, c_Cylinder, l_CylPn, I_CYLINDER, K2, ALL, Vc2frm_pistone)
NODE(n_CylPnPos, c_Position, l_CylPnPos, I_POS, K2, ALL, Vc2frm_PrfNet_Pos)

NODE(n_PbDuIdent, c_DuIdent, nullptr, I_IDENT, K2, ALL, Vc2frm_PrfBus_DU_Ident)
NODE(n_PbDrive, c_Profidrive, l_PbDrive, I_PROFIDRIVE, K2, ALL, Vc2frm_PrfBus_stm)
NODE(n_PbCtrl, c_Control, nullptr, I_CONTROL, K2, ALL, Vc2frm_PrfBus_Ctrl)
NODE(n_PbCtrlVar, c_ControlSetting, nullptr, I_CONTROL, K2, ALL, Vc2frm_PrfBus_Ctrl_Var)
NODE(n_PbAverage, c_MovingAverage, nullptr, I_AVERAGE, K2, ALL, Vc2frm_PrfBus_Media)
NODE(n_PbInputs, c_Inputs, l_InputPages, I_INPUT, K2, ALL, Vc2frm_PrfBus_input)
NODE(n_PbDigitalSpeed, c_DigitalSpeed, nullptr, I_SPEED, K2, ALL, Vc2frm_PrfBus_Vel_Digit)
NODE(n_PbAnalogSpeed, c_AnalogSpeed, nullptr, I_SPEED, K2, ALL, Vc2frm_PrfBus_Vel_Analog)
NODE(n_PbPos, c_Position, l_PbPos, I_POS, K2, ALL, Vc2frm_PrfBus_Pos)
NODE(n_PbPosSetting, c_PosSetting, nullptr, I_POS, K2, ALL, Vc2frm_PrfBus_Pos_Crtl)
NODE(n_PbPosInput, c_PosInput, nullptr, I_TAC, K2, ALL, Vc2frm_PrfBus_Pos_Inx_Tac)
NODE(n_PbTorque, c_Torque, nullptr, I_TORQUE, K2, ALL, Vc2frm_PrfBus_Torque)

NODE(n_EipIdentity, c_Identity, nullptr, I_IDENT, K2, ALL, Vc2frm_EIP_Identity)
NODE(n_EipFolder, c_EthernetIp, l_EipFolder, I_EIP, K2, ALL, Vc2frm_mdb_stm)
NODE(n_EipCtrl, c_Control, nullptr, I_CONTROL, K2, ALL, Vc2frm_EIP_Ctrl)
NODE(n_EipActiveMap, c_ActiveMap, nullptr, I_MAP, K2, ALL, Vc2frm_Eip_MapActive)
NODE(n_EipCustomMap, c_CustomMap, nullptr, I_MAP, K2, ALL, Vc2frm_EIP_MapCustom)
NODE(n_EipInputs, c_Inputs, l_InputPages, I_INPUT, K2, ALL, Vc2frm_EIP_input)
NODE(n_EipPos, c_Position, l_Positioner, I_POS, K2, ALL, Vc2frm_EIP_Position)
NODE(n_EipSpeedMain, c_MainSpeed, l_MainSpeed, I_SPEED, K2, ALL, Vc2frm_EIP_Speed_main)
NODE(n_CylEip, c_Cylinder, l_CylEip, I_CYLINDER, K2, ALL, Vc2frm_pistone)

// ---------------------------------------------------------------- root lists
LIST(l_MainRoot, &n_FieldBus, &n_IpDrv, &n_MotorData, &n_Advanced, &n_Reserved)
LIST(l_MotorRoot, &n_MotorFile)
LIST(l_Cs0, &n_IoControl)
LIST(l_Cs1, &n_ModBus)
LIST(l_Cs2, &n_Cia402)
LIST(l_Cs2Cia301, &n_Cia301)
LIST(l_Cs3, &n_Ecat)
LIST(l_Cs4, &n_Profinet, &n_PnDrive)
LIST(l_Cs5, &n_PbDuIdent, &n_PbDrive)
LIST(l_Cs6, &n_EipIdentity, &n_EipFolder)

}  // namespace

// The entries are matched to the fields by position alone, so their order must follow the
// declaration of Vc2PageTreeTables. Exchanging two of the record addresses would still compile,
// since they have the same type, and would open the wrong page. The inner braces hold the root
// lists by control set number: index 2 gives l_Cs2, whose root is n_Cia402, and index 6 gives
// l_Cs6. The single records let the frame reach a page without searching the lists. For
// n_Ethernet, n_Braking and n_AnalogOuts this is the only way out of this unit, because no list
// contains them.
const Vc2PageTreeTables kVc2PageTree{
    l_MainRoot,
    l_MotorRoot,
    {l_Cs0, l_Cs1, l_Cs2, l_Cs3, l_Cs4, l_Cs5, l_Cs6},
    l_Cs2Cia301,
    &n_MotorData,
    &n_Advanced,
    &n_Reserved,
    &n_MemAlarm,
    &n_PidPos,
    &n_IpDrv,
    &n_Ethernet,
    &n_Braking,
    &n_AnalogOuts,
    &n_Fan,
    &n_Thermistor,
    &n_Output,
    &n_IoPos,
    &n_MdbInputs,
    &n_CanTouchProbe,
    &n_CanInputs,
    &n_PrfTouchProbe,
    &n_PnInputs,
    &n_EipInputs,
};

// Passes on addresses only, which is sound because the tables and records have static storage and
// live until the program ends. The diagram pages are again matched by position: the 24 addresses
// share one type, so an entry added or moved must be moved in the receiving declaration too. They
// are the same objects that the lists use, so a diagram block and a tree row for the main speed,
// for example, both refer to n_MainSpeed. A second call hands over the same addresses again.
void Vc2InstallPageTree() {
  Vc2SetPageTreeTables(&kVc2PageTree);
  // The pages the blocks of the control diagrams open.
  BindControlDiagramPages({&n_AuxSpeed, &n_MainSpeed, &n_SpeedRamps, &n_Limit, &n_PidVel, &n_PidCor, &n_Notch,
                           &n_IqFilter, &n_MotorData, &n_IoPos, &n_CylIoPos, &n_PidPos, &n_Gearbox, &n_Cam,
                           &n_MdbTorque, &n_Press, &n_CylIo, &n_PressPid, &n_CylPidLim, &n_PressRamp,
                           &n_PressLimit, &n_Winder, &n_WinderPid, &n_Yarn});
}

// Creates the VC2 main frame for the given owner. The install has to stay ahead of Vc2NewFrame, so
// that the tree tables and diagram pages are already set for anything that reads them while the
// frame is being built. It runs on each call, which needs no guard because it sets the same
// constant addresses every time.
TMainFrame* NewVC2FrameMain(TComponent* owner) {
  Vc2InstallPageTree();
  return Vc2NewFrame(owner);
}
