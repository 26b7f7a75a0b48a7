// Four-language texts that more than one line words letter for letter:
// the captions of the page trees. Constants only.
#pragma once
#include "core/Messaggi.h"
#include "pages/BusOptionTexts.h"

namespace treetext {
// The strings stand in the order Italian, English, French, Chinese, as in the other tables here. A
// text that is not translated is repeated in all four places, because an element left out of the
// initializer would leave that language without a caption.
inline constexpr LangText4 kAccessService = {
    {L"Access Service", L"Access Service", L"Access Service", L"Access Service"}};
inline constexpr LangText4 kActiveMap = {{L"Mappatura attiva", L"Active map", L"Mappage actif", L"当前映射"}};
inline constexpr LangText4 kAdvancedSetup = {{L"Setup Avanzato", L"Advanced Setup", L"Configuration avancée", L"高级设置"}};
inline constexpr LangText4 kAlarmMemory = {{L"Memoria Allarmi", L"Alarm Memory", L"Mémoire des alarmes", L"报警记录"}};
// Differs from kAlarmMode2 in the French text alone ("Mode Alarmes" against "Mode des alarmes").
// Merging the two would change the French caption of whichever tree uses the dropped one.
inline constexpr LangText4 kAlarmMode = {{L"Modo Allarmi", L"Alarm Mode", L"Mode Alarmes", L"报警模式"}};
inline constexpr LangText4 kAlarmMode2 = {{L"Modo Allarmi", L"Alarm Mode", L"Mode des alarmes", L"报警模式"}};
// The Chinese word here is not the one in kAlarmMemory and kAlarmMode, so the three cannot be
// built from a common part.
inline constexpr LangText4 kAlarms = {{L"Allarmi", L"Alarms", L"Alarmes", L"警告"}};
inline constexpr LangText4 kAnalogOuts = {{L"Uscite Analogiche", L"Analog Outs", L"Sorties analogiques", L"模拟输出"}};
inline constexpr LangText4 kAuxSpeed = {{L"Velocità Aux", L"Aux Speed", L"Vitesse Aux", L"辅助速度"}};
inline constexpr LangText4 kBrakingResistor = {
    {L"Resistenza frenatura", L"Braking resistor", L"Résistance de freinage", L"制动电阻"}};
inline constexpr LangText4 kCanOpenCiA301 = {
    {L"CanOpen CiA301", L"CanOpen CiA301", L"CanOpen CiA301", L"CanOpen CiA301"}};
inline constexpr LangText4 kCanOpenCiA402 = {
    {L"CanOpen CiA402", L"CanOpen CiA402", L"CanOpen CiA402", L"CanOpen CiA402"}};
// The French text is a shortened form; kComunicationData2 has it in full, and the other three
// languages are the same in both.
inline constexpr LangText4 kComunicationData = {
    {L"Dati Comunicazione", L"Comunication Data", L"Communicat. de données", L"通信数据"}};
inline constexpr LangText4 kComunicationData2 = {
    {L"Dati Comunicazione", L"Comunication Data", L"Données de communication", L"通信数据"}};
inline constexpr LangText4 kControl = {{L"Controllo", L"Control", L"Commande", L"控制"}};
inline constexpr LangText4 kCustomMap = {{L"Mappatura custom", L"Custom map", L"Mappage personnalisé", L"自定义映射"}};
inline constexpr LangText4 kDCSync = {{L"DC Sync", L"DC Sync", L"DC Sync", L"DC Sync"}};
inline constexpr LangText4 kDOIdent = {{L"DO Ident", L"DO Ident", L"DO Ident", L"DO Ident"}};
inline constexpr LangText4 kDUIdent = {{L"DU Ident", L"DU Ident", L"DU Ident", L"DU Ident"}};
inline constexpr LangText4 kDigitalInput = {{L"Ingressi Digitali", L"Digital Input", L"Entrées numériques", L"数字输入"}};
inline constexpr LangText4 kEtherCat = {{L"EtherCat", L"EtherCat", L"EtherCat", L"EtherCat"}};
inline constexpr LangText4 kFan = {{L"Ventola", L"Fan", L"Ventilateur", L"风扇"}};
// Differs from kFieldBus2 only by the capital T of the French "Terrain", so a comparison that
// ignores case would take the two for duplicates.
inline constexpr LangText4 kFieldBus = {{L"Bus di Campo", L"Field Bus", L"Bus de Terrain", L"现场总线"}};
inline constexpr LangText4 kFieldBus2 = {{L"Bus di Campo", L"Field Bus", L"Bus de terrain", L"现场总线"}};
inline constexpr LangText4 kFilterInputs = {{L"Filtro Ingressi", L"Filter Inputs", L"Filtre des entrées", L"输入滤波"}};
// The columns are not literal translations of each other: Italian and French speak of an electric
// axis, English and Chinese of a gearbox. A change in one language therefore does not carry over
// word for word to the rest.
inline constexpr LangText4 kGearBoxMode = {{L"Asse Elettrico", L"GearBox Mode", L"Axe Électrique", L"减速机模式"}};
inline constexpr LangText4 kI2tTest = {{L"Test I2t", L"I2t Test", L"Test I2t", L"I2t测试"}};
// The ampersand is stored as a single character. A VCL caption that handles accelerators takes it
// as the mark of a shortcut key and does not display it, so such a control needs it doubled.
inline constexpr LangText4 kIM = {{L"I&M", L"I&M", L"I&M", L"I&M"}};
inline constexpr LangText4 kIdentity = {{L"Identity", L"Identity", L"Identité", L"标识"}};
inline constexpr LangText4 kInputs = {{L"Ingressi", L"Inputs", L"Entrées", L"输入"}};
inline constexpr LangText4 kIqFilter = {{L"Filtro Iq", L"Iq Filter", L"Filtre Iq", L"Iq 滤波器"}};
inline constexpr LangText4 kModBus = {{L"ModBus", L"ModBus", L"ModBus", L"ModBus"}};
inline constexpr LangText4 kMotorData = {{L"Dati Motore", L"Motor Data", L"Données moteur", L"电机数据"}};
// Not the singular of kOutputs in every column: the Italian text stays "Output" where kOutputs has
// "Uscite", and the Chinese text is the same in both.
inline constexpr LangText4 kOutput = {{L"Output", L"Output", L"Sortie", L"输出"}};
inline constexpr LangText4 kOutputs = {{L"Uscite", L"Outputs", L"Sorties", L"输出"}};
// Three entries share the Italian and French texts. kPosition2 changes only the Chinese one, and
// kPositioner has the Chinese text of kPosition2 with "Positioner" in English, so each of the
// three is a distinct combination.
inline constexpr LangText4 kPosition = {{L"Posizionatore", L"Position", L"Positionneur", L"位置"}};
inline constexpr LangText4 kPosition2 = {{L"Posizionatore", L"Position", L"Positionneur", L"定位器"}};
inline constexpr LangText4 kPositioner = {{L"Posizionatore", L"Positioner", L"Positionneur", L"定位器"}};
inline constexpr LangText4 kProfileVelocity = {
    {L"Profile Velocity", L"Profile Velocity", L"Profile Velocity", L"轮廓速度"}};
inline constexpr LangText4 kProfinet = {{L"Profinet", L"Profinet", L"Profinet", L"Profinet"}};
inline constexpr LangText4 kRPDOMap = {{L"RPDO Map", L"RPDO Map", L"RPDO Map", L"RPDO Map"}};
inline constexpr LangText4 kRamps = {{L"Rampe", L"Ramps", L"Rampes", L"坡道"}};
// A reference, not a copy: the text belongs to the bus option captions, and an edit of
// busoption::kTxtRamps also changes the tree caption. kRamps above has its own strings and is not
// affected.
inline constexpr const LangText4& kRamps2 = busoption::kTxtRamps;
inline constexpr LangText4 kReservedSetup = {
    {L"Setup Riservato", L"Reserved Setup", L"Configuration réservée", L"保留设置"}};
inline constexpr LangText4 kSetting = {{L"Impostazioni", L"Setting", L"Réglages", L"设置"}};
inline constexpr LangText4 kSyncManSynchro = {
    {L"Sync Man. Sincro.", L"Sync Man. Synchro.", L"Sync Man. synchro.", L"Sync Man. 同步"}};
inline constexpr LangText4 kSyncManager = {{L"SyncManager", L"SyncManager", L"SyncManager", L"SyncManager"}};
inline constexpr LangText4 kSyncManagerPDO = {
    {L"Sync Manager PDO", L"Sync Manager PDO", L"Sync Manager PDO", L"Sync Manager PDO"}};
inline constexpr LangText4 kTPDOMap = {{L"TPDO Map", L"TPDO Map", L"TPDO Map", L"TPDO Map"}};
// kTorque and kTorque2 differ only in the Chinese word for torque.
inline constexpr LangText4 kTorque = {{L"Coppia", L"Torque", L"Couple", L"扭矩"}};
inline constexpr LangText4 kTorque2 = {{L"Coppia", L"Torque", L"Couple", L"转矩"}};
inline constexpr LangText4 kVoltageThreshold = {
    {L"Soglie Tensioni", L"Voltage Threshold", L"Seuils de tension", L"电压阈值"}};
inline constexpr LangText4 kWatchdog = {{L"Watchdog", L"Watchdog", L"Watchdog", L"Watchdog"}};
}  // namespace treetext
