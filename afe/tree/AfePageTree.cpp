#include "afe/tree/AfePageTree.h"

#include <cstring>
#include <cwchar>
#include <mutex>

#include "afe/model/AfeInputFunctions.h"
#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/PageTreeBuild.h"
#include "dict/AfeFields.h"
#include "pages/PageTreeRows.h"
#include "platform/ui/ComCtrls.h"

namespace {

constexpr uint8_t SV = kPageServiceFlag;
constexpr uint8_t K2 = 2 << kPageKindShift;

// ---------------------------------------------------------------- captions
CAPS(c_FieldBus, L"Bus di Campo", L"Field Bus", L"Bus de terrain", L"现场总线")
CAPS(c_Afe, L"Active Front End", L"Active Front End", L"Active Front End", L"Active Front End")
CAPS(c_PidReg, L"Regolatori PID", L"PID Regulators", L"Régulateurs PID", L"PID调节器")
CAPS(c_Phase, L"Regolazione fase", L"Phase adjustment", L"Réglage de phase", L"相位调节")
CAPS(c_QrvAlarms, L"Allarmi QRV", L"QRV alarms", L"Alarmes QRV", L"QRV报警")
CAPS(c_AlarmMode, L"Modo Allarmi", L"Alarm Mode", L"Mode des alarmes", L"报警模式")
CAPS(c_ActiveFilters, L"Filtri attivi", L"Active filters", L"Filtres actifs", L"有源滤波器")
CAPS(c_Braking, L"Resistenza frenatura", L"Braking resistor", L"Résistance de freinage", L"制动电阻")
CAPS(c_Advanced, L"Setup Avanzato", L"Advanced Setup", L"Configuration avancée", L"高级设置")
CAPS(c_MemAlarm, L"Memoria Allarmi", L"Alarm Memory", L"Mémoire des alarmes", L"报警记录")
CAPS(c_Output, L"Output", L"Output", L"Sortie", L"输出")
CAPS(c_Reserved, L"Setup Riservato", L"Reserved Setup", L"Configuration réservée", L"保留设置")
CAPS(c_I2t, L"Test I2t", L"I2t Test", L"Test I2t", L"I2t测试")
CAPS(c_Thresholds, L"Soglie Tensioni", L"Voltage Threshold", L"Seuils de tension", L"电压阈值")
CAPS(c_DigitalInput, L"Ingressi Digitali", L"Digital Input", L"Entrées numériques", L"数字输入")
CAPS(c_InputFilter, L"Filtro Ingressi", L"Filter Inputs", L"Filtre des entrées", L"输入滤波")
CAPS(c_Control, L"Controllo", L"Control", L"Commande", L"控制")
CAPS(c_Inputs, L"Ingressi", L"Inputs", L"Entrées", L"输入")
CAPS(c_Cia301, L"CanOpen CiA301", L"CanOpen CiA301", L"CanOpen CiA301", L"CanOpen CiA301")
CAPS(c_ComData, L"Dati Comunicazione", L"Comunication Data", L"Données de communication", L"通信数据")
CAPS(c_Alarms, L"Allarmi", L"Alarms", L"Alarmes", L"报警")
CAPS(c_RpdoMap, L"RPDO Map", L"RPDO Map", L"RPDO Map", L"RPDO Map")
CAPS(c_TpdoMap, L"TPDO Map", L"TPDO Map", L"TPDO Map", L"TPDO Map")
CAPS(c_Ecat, L"EtherCat", L"EtherCat", L"EtherCat", L"EtherCat")
CAPS(c_DcSync, L"DC Sync", L"DC Sync", L"DC Sync", L"DC Sync")
CAPS(c_Watchdog, L"Watchdog", L"Watchdog", L"Watchdog", L"Watchdog")
CAPS(c_SyncManager, L"SyncManager", L"SyncManager", L"SyncManager", L"SyncManager")
CAPS(c_SmPdo, L"Sync Manager PDO", L"Sync Manager PDO", L"Sync Manager PDO", L"Sync Manager PDO")
CAPS(c_SmSync, L"Sync Man. Sincro.", L"Sync Man. Synchro.", L"Sync Man. synchro.", L"Sync Man. 同步")
CAPS(c_Profinet, L"Profinet", L"Profinet", L"Profinet", L"Profinet")
CAPS(c_IM, L"I&M", L"I&M", L"I&M", L"I&M")
CAPS(c_DuIdent, L"DU Ident", L"DU Ident", L"DU Ident", L"DU Ident")
CAPS(c_DoIdent, L"DO Ident", L"DO Ident", L"DO Ident", L"DO Ident")
CAPS(c_AccServ, L"Access Service", L"Access Service", L"Access Service", L"Access Service")
CAPS(c_ActiveMap, L"Mappatura attiva", L"Active map", L"Mappage actif", L"当前映射")
CAPS(c_CustomMap, L"Mappatura custom", L"Custom map", L"Mappage personnalisé", L"自定义映射")
CAPS(c_Identity, L"Identity", L"Identity", L"Identité", L"标识")
CAPS(c_ParList, L"Lista Parametri", L"Parameter List", L"Liste des paramètres", L"参数列表")
CAPS(c_AnalogOuts, L"Uscite Analogiche", L"Analog Outs", L"Sorties analogiques", L"模拟输出")

extern const PageNode n_AlarmMode, n_PidReg, n_Phase, n_QrvAlarms, n_ActiveFilters, n_Braking, n_MemAlarm, n_Output,
    n_I2t, n_Thresholds, n_InputFilter, n_ComData, n_Alarms, n_RpdoMap, n_TpdoMap, n_DcSync, n_Watchdog, n_SyncManager,
    n_Cia301Ecat, n_SmPdo, n_SmSync, n_IM, n_PnDuIdent, n_DoIdent, n_AccServ;

// ---------------------------------------------------------------- child lists
LIST(l_QrvAlarms, &n_AlarmMode)
LIST(l_Afe, &n_PidReg, &n_Phase, &n_QrvAlarms, &n_ActiveFilters, &n_Braking)
LIST(l_Advanced, &n_MemAlarm, &n_Output)
LIST(l_Reserved, &n_I2t, &n_Thresholds)
LIST(l_InputFilter, &n_InputFilter)
LIST(l_Cia301, &n_ComData, &n_Alarms, &n_RpdoMap, &n_TpdoMap)
LIST(l_Cia301Ecat, &n_ComData, &n_Alarms, &n_RpdoMap, &n_TpdoMap, &n_SmPdo, &n_SmSync)
LIST(l_Ecat, &n_DcSync, &n_Watchdog, &n_SyncManager, &n_Cia301Ecat)
LIST(l_Profinet, &n_IM, &n_PnDuIdent, &n_DoIdent, &n_AccServ)

// ---------------------------------------------------------------- root list
NODE(n_FieldBus, c_FieldBus, nullptr, 32, 0, 0, Afefrm_field_bus)
NODE(n_Afe, c_Afe, l_Afe, 79, 0, 0, Afefrm_CrtlAfe)
NODE(n_PidReg, c_PidReg, nullptr, 27, 0, 0, Afefrm_pidreg)
NODE(n_Phase, c_Phase, nullptr, 27, 0, 0, Afefrm_PidRegTheta)
NODE(n_QrvAlarms, c_QrvAlarms, l_QrvAlarms, 30, 0, 0, Afefrm_AfeAlarm)
NODE(n_AlarmMode, c_AlarmMode, nullptr, 30, 0, 0, Afefrm_modo_allarmi)
NODE(n_ActiveFilters, c_ActiveFilters, nullptr, 31, 0, 6, Afefrm_FiltriAttivi)
NODE(n_Braking, c_Braking, nullptr, 34, 0, 6, Afefrm_resistenza_fren)
NODE(n_Advanced, c_Advanced, l_Advanced, 7, 0, 0, Afefrm_setup_avanzato)
NODE(n_MemAlarm, c_MemAlarm, nullptr, 13, 0, 0, Afefrm_mem_alarm)
NODE(n_Output, c_Output, nullptr, 59, 0, 0, Afefrm_output)
NODE(n_Reserved, c_Reserved, l_Reserved, 9, SV, 7, Afefrm_taglia_power)
NODE(n_I2t, c_I2t, nullptr, 12, SV, 7, Afefrm_test_I2t)
NODE(n_Thresholds, c_Thresholds, nullptr, 33, SV, 7, Afefrm_soglie_tensione)

// ---------------------------------------------------------------- control-source nodes
NODE(n_IoInput, c_DigitalInput, l_InputFilter, 6, K2, 0, Afefrm_inout_input)
NODE(n_InputFilter, c_InputFilter, nullptr, 63, K2, 7, Afefrm_input_flt)
NODE(n_MdbControl, c_Control, nullptr, 17, K2, 0, Afefrm_mdb_CwSw)
NODE(n_MdbInputs, c_Inputs, l_InputFilter, 6, K2, 7, Afefrm_mdb_input)
NODE(n_Cia301, c_Cia301, l_Cia301, 53, K2, 0, Afefrm_CanDS301)
NODE(n_ComData, c_ComData, nullptr, 48, K2, 0, Afefrm_CanDS301_Dat_Com)
NODE(n_Alarms, c_Alarms, nullptr, 48, K2, 0, Afefrm_CanDS301_Emerg_Store)
NODE(n_RpdoMap, c_RpdoMap, nullptr, 48, K2, 0, Afefrm_CanDS301_RPDO_Map)
NODE(n_TpdoMap, c_TpdoMap, nullptr, 48, K2, 0, Afefrm_CanDS301_TPDO_Map)
NODE(n_BusInput, c_DigitalInput, l_InputFilter, 6, K2, 0, Afefrm_bus_input)
NODE(n_BusControl, c_Control, nullptr, 17, K2, 7, Afefrm_CwSw)
NODE(n_Ecat, c_Ecat, l_Ecat, 64, K2, 7, Afefrm_Ecat_bus)
NODE(n_DcSync, c_DcSync, nullptr, 64, K2, 7, Afefrm_Ecat_DC_Sync)
NODE(n_Watchdog, c_Watchdog, nullptr, 64, K2, 7, Afefrm_Ecat_WatchDog)
NODE(n_SyncManager, c_SyncManager, nullptr, 64, K2, 7, Afefrm_Ecat_SyncManager)
NODE(n_Cia301Ecat, c_Cia301, l_Cia301Ecat, 53, K2, 7, Afefrm_CanDS301)
NODE(n_SmPdo, c_SmPdo, nullptr, 48, K2, 0, Afefrm_CanDS301_ECat_SyncMan_PDO)
NODE(n_SmSync, c_SmSync, nullptr, 48, K2, 0, Afefrm_CanDS301_ECat_SMSyncro)
NODE(n_Profinet, c_Profinet, l_Profinet, 71, K2, 7, Afefrm_PrfNet_ComDat)
NODE(n_IM, c_IM, nullptr, 69, K2, 7, Afefrm_PrfNet_IM)
NODE(n_PnDuIdent, c_DuIdent, nullptr, 69, K2, 7, Afefrm_PrfNet_DU_Ident)
NODE(n_DoIdent, c_DoIdent, nullptr, 69, K2, 7, Afefrm_PrfNet_DO_Ident)
NODE(n_AccServ, c_AccServ, nullptr, 69, K2, 7, Afefrm_PrfNet_AccServ)
NODE(n_PnActiveMap, c_ActiveMap, nullptr, 65, K2, 7, Afefrm_PrfNet_MapActive)
NODE(n_PnCustomMap, c_CustomMap, nullptr, 65, K2, 7, Afefrm_PrfNet_MapCustom)
NODE(n_PbDuIdent, c_DuIdent, nullptr, 73, K2, 7, Afefrm_PrfBus_DU_Ident)
NODE(n_EipIdentity, c_Identity, nullptr, 84, K2, 7, Afefrm_EIP_Identity)
NODE(n_EipActiveMap, c_ActiveMap, nullptr, 65, K2, 7, Afefrm_Eip_MapActive)
NODE(n_EipCustomMap, c_CustomMap, nullptr, 65, K2, 7, Afefrm_EIP_MapCustom)

// ---------------------------------------------------------------- outside every list
NODE(n_ParList, c_ParList, nullptr, 0, 0, 0, Afefrm_ParList)
NODE(n_AnalogOuts, c_AnalogOuts, nullptr, 0, 0, 0, Afefrm_out_analog)

// ---------------------------------------------------------------- top lists
LIST(l_Root, &n_FieldBus, &n_Afe, &n_Advanced, &n_Reserved)
LIST(l_ReservedOnly, &n_Reserved)
LIST(l_Cs0, &n_IoInput)
LIST(l_Cs1, &n_MdbControl, &n_MdbInputs)
LIST(l_Cs2, &n_Cia301, &n_BusInput, &n_BusControl)
LIST(l_Cs3, &n_Ecat, &n_BusInput, &n_BusControl)
LIST(l_Cs4, &n_Profinet, &n_PnActiveMap, &n_PnCustomMap, &n_BusInput, &n_BusControl)
LIST(l_Cs5, &n_PbDuIdent)
LIST(l_Cs6, &n_EipIdentity, &n_EipActiveMap, &n_EipCustomMap, &n_BusInput, &n_BusControl)

const PageNode* const* const kControlLists[7] = {l_Cs0, l_Cs1, l_Cs2, l_Cs3, l_Cs4, l_Cs5, l_Cs6};

TTreeView* g_trees[2] = {nullptr, nullptr};

PageTreeRules AfeRules() {
  PageTreeRules r;
  r.serviceRights = (_VxCm.ServiceModeFlags & 0x01) != 0;
  r.notInView1 = &n_MemAlarm;
  return r;
}

uint16_t ImageControlSource(int view) {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  uint16_t v = 0;
  std::memcpy(&v, _AFE.DriveImage[view] + AfeFields::kControlSource.offset, 2);
  return v;
}

}  // namespace

const PageNode* const* AfeRootPageList() { return l_Root; }
const PageNode* const* AfeReservedPageList() { return l_ReservedOnly; }
const PageNode* const* AfeControlPageList(unsigned controlSource) {
  return controlSource < 7 ? kControlLists[controlSource] : nullptr;
}
const PageNode& AfeReservedSetupNode() { return n_Reserved; }
const PageNode& AfeAlarmMemoryNode() { return n_MemAlarm; }
const PageNode& AfeOutputNode() { return n_Output; }
const PageNode& AfeIoInputNode() { return n_IoInput; }
const PageNode& AfeModbusInputsNode() { return n_MdbInputs; }
const PageNode& AfeInputFilterNode() { return n_InputFilter; }
const PageNode& AfeBusControlNode() { return n_BusControl; }
const PageNode& AfeBusInputNode() { return n_BusInput; }
const PageNode& AfeModbusControlNode() { return n_MdbControl; }
const PageNode& AfeBrakingResistorNode() { return n_Braking; }
const PageNode& AfePidRegulatorsNode() { return n_PidReg; }
const PageNode& AfeGridPhaseNode() { return n_Phase; }
const PageNode& AfeFieldBusNode() { return n_FieldBus; }
const PageNode& AfeControlNode() { return n_Afe; }
const PageNode& AfeGridAlarmNode() { return n_QrvAlarms; }
const PageNode& AfeAlarmModeNode() { return n_AlarmMode; }
const PageNode& AfeActiveFiltersNode() { return n_ActiveFilters; }
const PageNode& AfeParameterListNode() { return n_ParList; }
const PageNode& AfeAnalogOutsNode() { return n_AnalogOuts; }
const PageNode& AfeEcatBusNode() { return n_Ecat; }
const PageNode& AfeEcatDcSyncNode() { return n_DcSync; }
const PageNode& AfeEcatWatchdogNode() { return n_Watchdog; }
const PageNode& AfeEcatSyncManagerNode() { return n_SyncManager; }
const PageNode& AfeEcatSmPdoNode() { return n_SmPdo; }
const PageNode& AfeEcatSmSyncNode() { return n_SmSync; }
const PageNode& AfeCiA301Node() { return n_Cia301; }
const PageNode& AfeCiA301ComDataNode() { return n_ComData; }
const PageNode& AfeCiA301AlarmsNode() { return n_Alarms; }
const PageNode& AfeRpdoMapNode() { return n_RpdoMap; }
const PageNode& AfeTpdoMapNode() { return n_TpdoMap; }
const PageNode& AfeProfinetImNode() { return n_IM; }
const PageNode& AfeProfinetDuIdentNode() { return n_PnDuIdent; }
const PageNode& AfeProfinetDoIdentNode() { return n_DoIdent; }
const PageNode& AfeProfinetAccServNode() { return n_AccServ; }
const PageNode& AfeProfibusDuIdentNode() { return n_PbDuIdent; }
const PageNode& AfeEipIdentityNode() { return n_EipIdentity; }
const PageNode& AfeEipActiveMapNode() { return n_EipActiveMap; }
const PageNode& AfeEipCustomMapNode() { return n_EipCustomMap; }
const PageNode& AfeProfinetNode() { return n_Profinet; }
const PageNode& AfePnActiveMapNode() { return n_PnActiveMap; }
const PageNode& AfePnCustomMapNode() { return n_PnCustomMap; }

void AfeSetPageTreeView(int view, TTreeView* tree) {
  if (view == 0 || view == 1) g_trees[view] = tree;
}

TTreeView* AfePageTreeView(int view) { return view == 0 || view == 1 ? g_trees[view] : nullptr; }

TTreeNode* AfeBuildPageTree(TTreeView* tree, const PageNode* const* list, TTreeNode* sibling, int16_t& depth,
                            int view) {
  return BuildPageTree(tree, list, sibling, depth, view, AfeRules());
}

void AfeFillPageTree(TTreeView* tree, const PageNode* const* rootList, TTreeNode* sibling, int view) {
  if (!tree) return;
  tree->AutoExpand = false;
  tree->Items->BeginUpdate();
  tree->Items->Clear();
  int16_t depth = 0;
  AfeBuildPageTree(tree, rootList, sibling, depth, view);
  AfeRebuildControlSubtree(view);
  if (TTreeNode* top = tree->Items->GetFirstNode()) tree->Selected = top;
  tree->Items->EndUpdate();
}

TTreeNode* AfeRebuildControlSubtree(int view) {
  if (view != 0 && view != 1) return nullptr;
  TTreeView* tree = AfePageTreeView(view);
  if (!tree) return nullptr;
  const uint16_t source = ImageControlSource(view);
  uint16_t& built = _VxCm._DrvAfeCm.ControlSource[2 + view];
  if (source == built) return nullptr;
  tree->Items->BeginUpdate();
  built = source;
  AfeDeletePageNodesByFlags(tree, 6);
  TTreeNode* anchor = AfeFindTreeNode(tree, &n_Reserved);
  TTreeNode* last = anchor;
  if (source < 7) {
    int16_t depth = 0;
    last = AfeBuildPageTree(tree, kControlLists[source], anchor, depth, view);
  }
  tree->Items->EndUpdate();
  return last;
}

TTreeNode* AfeRevealServiceFolder(TTreeView* tree, int view) {
  if (!tree || !(_VxCm.ServiceModeFlags & 0x01)) return nullptr;
  tree->Items->BeginUpdate();
  TTreeNode* folder = AfeFindTreeNode(tree, &n_Reserved);
  if (!folder) {
    int16_t depth = 0;
    AfeBuildPageTree(tree, l_ReservedOnly, nullptr, depth, view);
    folder = AfeFindTreeNode(tree, &n_Reserved);
    if (folder) folder->Expand(false);
  }
  tree->Items->EndUpdate();
  return folder;
}

void AfeDeletePageNodesByFlags(TTreeView* tree, uint8_t kinds) { DeletePageNodesByFlags(tree, kinds); }

TTreeNode* AfeFindTreeNode(TTreeView* tree, const PageNode* page) { return FindPageNode(tree, page); }


void AfeRetextPageTree(int view, unsigned language) { RetextPageTree(AfePageTreeView(view), language); }
