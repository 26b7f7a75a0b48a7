/*
 * Holds the AFE page menu as constant data and hands it to the tree builder the lines share.
 * Captions go into page records, records into child lists and top lists, and a control source
 * picks one of the top lists. The accessors give out those same records, so a page is known by its
 * address. The tree functions at the end are thin: they pass on the AFE rules or kAfeTreeLine,
 * through which the builder asks for rights, the registered tree, the image's ControlSource and
 * the list that fits it. A host must register its tree before the calls that take only a view.
 */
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

#include "pages/TreeCaptionTexts.h"

namespace {

// Goes into the flags of the reserved folder and of both its children, so the pages stay
// restricted even if a list names a child without its folder.
constexpr uint8_t SV = kPageServiceFlag;
// Page kind 2, shifted into the kind field of the flags. Each record reached from a control-source
// list carries it, children included, while the root list's pages have kind 0. That difference
// lets the control subtree be deleted without touching the fixed pages, so a new control-source
// page needs it too.
constexpr uint8_t K2 = 2 << kPageKindShift;

// ---------------------------------------------------------------- captions
CAPS_OF(c_FieldBus, treetext::kFieldBus2)
CAPS(c_Afe, L"Active Front End", L"Active Front End", L"Active Front End", L"Active Front End")
CAPS(c_PidReg, L"Regolatori PID", L"PID Regulators", L"Régulateurs PID", L"PID调节器")
CAPS(c_Phase, L"Regolazione fase", L"Phase adjustment", L"Réglage de phase", L"相位调节")
CAPS(c_QrvAlarms, L"Allarmi QRV", L"QRV alarms", L"Alarmes QRV", L"QRV报警")
CAPS_OF(c_AlarmMode, treetext::kAlarmMode2)
CAPS(c_ActiveFilters, L"Filtri attivi", L"Active filters", L"Filtres actifs", L"有源滤波器")
CAPS_OF(c_Braking, treetext::kBrakingResistor)
CAPS_OF(c_Advanced, treetext::kAdvancedSetup)
CAPS_OF(c_MemAlarm, treetext::kAlarmMemory)
CAPS_OF(c_Output, treetext::kOutput)
CAPS_OF(c_Reserved, treetext::kReservedSetup)
CAPS_OF(c_I2t, treetext::kI2tTest)
CAPS_OF(c_Thresholds, treetext::kVoltageThreshold)
CAPS_OF(c_DigitalInput, treetext::kDigitalInput)
CAPS_OF(c_InputFilter, treetext::kFilterInputs)
CAPS_OF(c_Control, treetext::kControl)
CAPS_OF(c_Inputs, treetext::kInputs)
CAPS_OF(c_Cia301, treetext::kCanOpenCiA301)
CAPS_OF(c_ComData, treetext::kComunicationData2)
CAPS(c_Alarms, L"Allarmi", L"Alarms", L"Alarmes", L"报警")
CAPS_OF(c_RpdoMap, treetext::kRPDOMap)
CAPS_OF(c_TpdoMap, treetext::kTPDOMap)
CAPS_OF(c_Ecat, treetext::kEtherCat)
CAPS_OF(c_DcSync, treetext::kDCSync)
CAPS_OF(c_Watchdog, treetext::kWatchdog)
CAPS_OF(c_SyncManager, treetext::kSyncManager)
CAPS_OF(c_SmPdo, treetext::kSyncManagerPDO)
CAPS_OF(c_SmSync, treetext::kSyncManSynchro)
CAPS_OF(c_Profinet, treetext::kProfinet)
CAPS_OF(c_IM, treetext::kIM)
CAPS_OF(c_DuIdent, treetext::kDUIdent)
CAPS_OF(c_DoIdent, treetext::kDOIdent)
CAPS_OF(c_AccServ, treetext::kAccessService)
CAPS_OF(c_ActiveMap, treetext::kActiveMap)
CAPS_OF(c_CustomMap, treetext::kCustomMap)
CAPS_OF(c_Identity, treetext::kIdentity)
CAPS(c_ParList, L"Lista Parametri", L"Parameter List", L"Liste des paramètres", L"参数列表")
CAPS_OF(c_AnalogOuts, treetext::kAnalogOuts)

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

// Indexed by view and not owned: the host that registers a tree must clear its entry before the
// tree goes, or the view's functions would work on a dead pointer.
TTreeView* g_trees[2] = {nullptr, nullptr};

// Built anew for each request instead of being kept, so a change of service rights counts from the
// next tree operation on.
PageTreeRules AfeRules() {
  PageTreeRules r;
  // Only bit 0 decides: flags of 0x03 give service rights, 0x02 alone does not.
  r.serviceRights = (_VxCm.ServiceModeFlags & 0x01) != 0;
  // Named by the record's address. The page is a child of the advanced set-up folder, so in view 1
  // that folder still appears, with the output page as its one child.
  r.notInView1 = &n_MemAlarm;
  return r;
}

// Gives a snapshot: the lock ends with the return, so the image may already hold another value
// when the caller uses the result. The view indexes the images directly and must be 0 or 1.
uint16_t ImageControlSource(int view) {
  // ImageLock is a plain std::mutex, which the same thread may not lock twice. Code that already
  // holds it must not call this, nor start a tree operation that comes here through kAfeTreeLine.
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  uint16_t v = 0;
  // Copies the two bytes at the field's offset (94 and 95) in the host's byte order. The image is
  // a byte array, so memcpy avoids the alignment and aliasing trouble of a cast to uint16_t.
  std::memcpy(&v, _AFE.DriveImage[view] + AfeFields::kControlSource.offset, 2);
  return v;
}

// The entries are matched by position, so their order must follow PageTreeLine. The fourth returns
// a reference, not a value, so that the builder can both compare and update the control source
// last built: view 0 uses ControlSource[2], view 1 uses ControlSource[3]. The lambda after the
// first null names the folder that the service reveal adds.
const PageTreeLine kAfeTreeLine = {
    &AfeRules,
    &AfePageTreeView,
    &ImageControlSource,
    [](int view) -> uint16_t& { return _VxCm._DrvAfeCm.ControlSource[2 + view]; },
    &AfeControlPageList,
    nullptr,
    [] { return &n_Reserved; },
    nullptr,
    false,
};

}  // namespace

const PageNode* const* AfeRootPageList() { return l_Root; }
const PageNode* const* AfeReservedPageList() { return l_ReservedOnly; }
// The position in kControlLists is the ControlSource value itself: 3 gives the EtherCAT folder
// followed by the bus input and bus control pages. The bound must stay equal to the array's
// length. The argument is unsigned, so one comparison also turns away 0xFFFF, the "nothing built
// yet" mark.
const PageNode* const* AfeControlPageList(unsigned controlSource) {
  return controlSource < 7 ? kControlLists[controlSource] : nullptr;
}
// This and the accessors below return references to the static records, valid for the whole run.
// Take the address and do not copy the record: AfeFindTreeNode compares addresses, and a copy
// would never match.
const PageNode& AfeReservedSetupNode() { return n_Reserved; }
const PageNode& AfeAlarmMemoryNode() { return n_MemAlarm; }
const PageNode& AfeOutputNode() { return n_Output; }
const PageNode& AfeIoInputNode() { return n_IoInput; }
const PageNode& AfeModbusInputsNode() { return n_MdbInputs; }
// One record serves the I/O, Modbus and fieldbus input pages as their child, so this address finds
// the filter page under whichever of them the tree holds.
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
// This is the CANopen folder only. Under EtherCAT the tree holds n_Cia301Ecat, a separate record,
// so a search for this one finds nothing there. The four child pages below are shared by both
// folders and are found under either.
const PageNode& AfeCiA301Node() { return n_Cia301; }
const PageNode& AfeCiA301ComDataNode() { return n_ComData; }
const PageNode& AfeCiA301AlarmsNode() { return n_Alarms; }
const PageNode& AfeRpdoMapNode() { return n_RpdoMap; }
const PageNode& AfeTpdoMapNode() { return n_TpdoMap; }
const PageNode& AfeProfinetImNode() { return n_IM; }
const PageNode& AfeProfinetDuIdentNode() { return n_PnDuIdent; }
const PageNode& AfeProfinetDoIdentNode() { return n_DoIdent; }
const PageNode& AfeProfinetAccServNode() { return n_AccServ; }
// Has the same caption as the Profinet page of n_PnDuIdent but opens another form, so the two must
// be told apart by record and not by text.
const PageNode& AfeProfibusDuIdentNode() { return n_PbDuIdent; }
const PageNode& AfeEipIdentityNode() { return n_EipIdentity; }
const PageNode& AfeEipActiveMapNode() { return n_EipActiveMap; }
const PageNode& AfeEipCustomMapNode() { return n_EipCustomMap; }
const PageNode& AfeProfinetNode() { return n_Profinet; }
const PageNode& AfePnActiveMapNode() { return n_PnActiveMap; }
const PageNode& AfePnCustomMapNode() { return n_PnCustomMap; }

void AfeSetPageTreeView(int view, TTreeView* tree) {
  // Any other view is ignored without a message. A null tree is the way to unregister.
  if (view == 0 || view == 1) g_trees[view] = tree;
}

// Null means either a view other than 0 and 1 or a view whose host has not registered a tree.
TTreeView* AfePageTreeView(int view) { return view == 0 || view == 1 ? g_trees[view] : nullptr; }

// Hands over the rules alone, not kAfeTreeLine, so this call adds just the given list and its
// children and does not follow the ControlSource.
TTreeNode* AfeBuildPageTree(TTreeView* tree, const PageNode* const* list, TTreeNode* sibling, int16_t& depth,
                            int view) {
  return BuildPageTree(tree, list, sibling, depth, view, AfeRules());
}

// Register the tree for the view first: with an unregistered tree only rootList is built and the
// control-source pages are missing.
void AfeFillPageTree(TTreeView* tree, const PageNode* const* rootList, TTreeNode* sibling, int view) {
  FillLinePageTree(kAfeTreeLine, tree, rootList, sibling, view);
}

// Example: with 2 recorded for the view and 3 in its image, the CANopen pages give way to the
// EtherCAT ones. A second call with the image unchanged returns null, which is no failure.
TTreeNode* AfeRebuildControlSubtree(int view) {
  return RebuildLineControlSubtree(kAfeTreeLine, AfePageTreeView(view), view);
}

// The rights are read again during this call, so bit 0 of ServiceModeFlags must be set before it.
// It works on the tree passed in, not on the registered one.
TTreeNode* AfeRevealServiceFolder(TTreeView* tree, int view) {
  return RevealLineServiceFolder(kAfeTreeLine, tree, view);
}

// kinds is a mask with one bit per kind number, not a page's flags byte: for kind 2 pass 1 << 2 =
// 4, not K2. No AFE record has kind 1, so bit 1 matches nothing in these lists.
void AfeDeletePageNodesByFlags(TTreeView* tree, uint8_t kinds) { DeletePageNodesByFlags(tree, kinds); }

TTreeNode* AfeFindTreeNode(TTreeView* tree, const PageNode* page) { return FindPageNode(tree, page); }


// Reaches only the registered tree of the view. It needs no rebuild, because each node's data is
// its page record and the record carries the caption in all four languages.
void AfeRetextPageTree(int view, unsigned language) { RetextPageTree(AfePageTreeView(view), language); }
