// The oscilloscope window's capture and configuration files.
#include "platform/sys/FileRead.h"
#include "scope/Oscx/OscxFiles.h"

#include <algorithm>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/forms/DataFileLoad.h"
#include "links/Debugx.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"
#include "scope/Diagramx/Diagramx.h"
#include "scope/Oscx/Oscx.h"
#include "scope/core/OscCapture.h"
#include "scope/core/OscLine.h"
#include "scope/core/OscSignals.h"
#include "scope/files/CaptureFiles.h"

// Moves captures and configurations between the oscilloscope's live records and the disk. Saving
// gathers the chart's samples and the live settings into an input record, has the bytes built from
// it and writes them in one call. Loading runs the other way: the bytes are checked into local
// records, the user may be asked about a different model, and only then are the live records
// replaced and the window refreshed. A loaded configuration also stops a running capture.
const LangText4 kTxtOscNoDataToSave = {
    {L"Nessun dato da salvare!", L"No Data to save!", L"Aucune donnée à enregistrer !", L"没有可保存的数据！"}};
const LangText4 kTxtOscDataSaved = {{L"Dati salvati!", L"Data saved!", L"Données enregistrées !", L"数据已保存！"}};
const LangText4 kTxtOscWrongFile = {
    {L"File Dati Errato!!", L"Wrong Data File!", L"Fichier de données erroné !!", L"数据文件错误！！"}};
const LangText4 kTxtOscIncompatible = {
    {L"Dati incompatibili!", L"Incompatible data file!", L"Données incompatibles !", L"数据不兼容！"}};

namespace {

// This text and the next each end just before a model name: OscxLoadConfigFile appends the file's
// model to the first and the current model to the second, so a translation must leave room for the
// name at its end.
const LangText4 kTxtConfigOfDrive = {{L"File di configurazione relativo al drive",
                                      L"Configuration file related to the drive",
                                      L"Fichier de configuration relatif au variateur", L"配置文件所属驱动器"}};
const LangText4 kTxtIndicesDiffer = {
    {L"Caricando il file gli indici dei segnali non corrispoderanno a quelli del drive attuale",
     L"If the file is loaded, the indices of the signals will not correspond to those of the current drive",
     L"Si le fichier est chargé, les indices des signaux ne correspondront pas à ceux du variateur actuel",
     L"如果加载该文件，信号索引将与当前驱动器的不一致"}};
// The order of the pairs matters, because BitBtn_saveClick picks the format by the position of the
// chosen filter.
const wchar_t* const kDmgFilter = L"(*.dmg)|*.dmg|(*.txt)|*.txt";
const wchar_t* const kScfFilter = L"(*.scf)|*.scf";

// Dereferences the line's field on each call, so it sees the identity set at that moment. The
// result can be null and the caller has to test it.
const IdentityRecord* CurrentIdentity() { return *OscCurrentLine().Identity; }
// Reads the line's ScfIdentity, not the Identity that SaveDmg stores in a .dmg; without a record
// the code is 0.
uint8_t ScfModelCode() {
  const IdentityRecord* id = *OscCurrentLine().ScfIdentity;
  return id ? id->FamilyCode : 0;
}

bool WriteBytes(const UnicodeString& path, const void* data, std::size_t n) {
  return WriteWholeFile(path, data, n);
}

// Collects everything the .dmg builder needs. The input refers to the catalogue, the time-base
// entry and the view's samples by pointer, so none of them may change until BuildDmgFile has
// returned.
bool SaveDmg(const UnicodeString& path, Diagramx& chart) {
  const Dgrmx& v = *chart.TimeView;
  DmgSaveInput in;
  in.Config = _OscxVar.LiveConfig;
  in.Fft = _OscxVar.LiveFft;
  const IdentityRecord* id = CurrentIdentity();
  in.ModelCode = id ? id->FamilyCode : 0;
  in.UnitVariant = DevUnitVariant();
  in.Catalogue = _OscxVar.Catalogue;
  in.CatalogueCount = _OscxVar.CatalogueCount;
  in.Period = v.SamplePeriod;
  const OscTimeBase tb = OscTimeBaseTable(OscCurrentLine().TimeBaseLine);
  const uint16_t t = in.Config.SampleTimeIndex;
  // An index past the table gives a null time base instead of a read outside it: with 10 entries,
  // index 9 is the last one accepted.
  in.TimeBase = t < tb.Count ? &tb.Entries[t] : nullptr;
  // The ring goes over as it lies in memory; start, capacity and count let the builder walk it in
  // order.
  in.Ring = v.Samples.data();
  in.Capacity = v.Capacity;
  in.Start = v.RingStart;
  in.Count = v.SampleCount();
  const std::vector<uint8_t> f = BuildDmgFile(in);
  return WriteBytes(path, f.data(), f.size());
}

}  // namespace

int OscMessage(const LangText4& text, unsigned flags) {
  return CoreMessageBox(Tx(text), LangText(TXT_ATTENZIONE), flags);
}

// A signal index outside the catalogue, or no catalogue at all, gives an empty name, so all four
// entries are set in every case.
void OscLiveColumnNames(UnicodeString names[4]) {
  for (int c = 0; c < 4; ++c) {
    const uint16_t i = _OscxVar.LiveConfig.Channel[c].SignalIndex;
    names[c] = _OscxVar.Catalogue && i < _OscxVar.CatalogueCount ? _OscxVar.Catalogue[i].Name[1] : L"";
  }
}

// The names come from the caller, while the units are read from the view's channels. The tests run
// left to right, so TimeView is touched only once the chart is known to exist and not to be inert.
bool WriteCaptureText(const UnicodeString& path, Diagramx* chart, const UnicodeString names[4]) {
  if (!chart || chart->Inert() || chart->TimeView->SampleCount() == 0) return false;
  const Dgrmx& v = *chart->TimeView;
  CaptureTextInput in;
  for (int c = 0; c < 4; ++c) {
    in.Name[c] = names[c];
    in.Unit[c] = v.Channels[c].Unit;
  }
  in.Period = v.SamplePeriod;
  in.Ring = v.Samples.data();
  in.Capacity = v.Capacity;
  in.Start = v.RingStart;
  in.Count = v.SampleCount();
  const std::string text = BuildCaptureText(in);
  return WriteBytes(path, text.data(), text.size());
}

void TForm_Oscx::BitBtn_saveClick(TObject*) {
  // Tested before the dialog opens, so nobody chooses a file name for an empty capture.
  if (!Chart || Chart->Inert() || Chart->TimeView->SampleCount() == 0) {
    OscMessage(kTxtOscNoDataToSave, kMbOk | kMbIconWarning);
    return;
  }
  SaveDialog_dati->Filter = kDmgFilter;
  SaveDialog_dati->DefaultExt = L"dmg";
  if (!SaveDialog_dati->Execute()) return;
  bool ok;
  // FilterIndex counts from 1, so 2 is the *.txt pair of kDmgFilter. The chosen filter decides the
  // format, not the extension typed in the name.
  if (SaveDialog_dati->FilterIndex == 2) {
    UnicodeString names[4];
    OscLiveColumnNames(names);
    ok = WriteCaptureText(SaveDialog_dati->FileName, Chart, names);
  } else {
    const TCursor before = Screen->Cursor;
    Screen->Cursor = crHourGlass;
    ok = SaveDmg(SaveDialog_dati->FileName, *Chart);
    // Put back before the result message, which would otherwise appear under the hourglass.
    Screen->Cursor = before;
  }
  // The capture's "saved" text has its own mark; a failed write is told as
  // every data file's is.
  if (ok)
    OscMessage(kTxtOscDataSaved, kMbOk | kMbIconInformation);
  else
    ShowDataFileSaved(false);
}

void TForm_Oscx::Menu_ConfigSaveClick(TObject*) {
  // Captures are saved through the same dialog, so both handlers set the filter and extension
  // again before each use.
  SaveDialog_dati->Filter = kScfFilter;
  SaveDialog_dati->DefaultExt = L"scf";
  if (!SaveDialog_dati->Execute()) return;
  const auto f = BuildScfFile(_OscxVar.LiveConfig, _OscxVar.LiveFft, ScfModelCode());
  ShowDataFileSaved(WriteBytes(SaveDialog_dati->FileName, f.data(), f.size()));
}

void TForm_Oscx::Menu_ConfigLoadClick(TObject*) {
  OpenDialog_open->Filter = kScfFilter;
  OpenDialog_open->DefaultExt = L"scf";
  if (!OpenDialog_open->Execute()) return;
  OscxLoadConfigFile(OpenDialog_open->FileName);
}

// Every refusal returns before OscxApplyConfigFile, so a bad file or a declined question leaves
// the live settings and a running capture as they were.
void OscxLoadConfigFile(const UnicodeString& path) {
  // A folder or pipe named like the file is refused as a bad one, unopened.
  if (!PathExists(path)) return;
  std::vector<uint8_t> bytes;
  // Only a file of the right size is read at all.
  if (ReadFileUpTo(path, kScfFileSize, bytes) != FileRead::Done || bytes.size() != kScfFileSize) {
    OscMessage(kTxtOscWrongFile, kMbOk | kMbIconWarning);
    return;
  }
  OscChannelConfig config;
  OscFftConfig fft;
  uint8_t fileCode = 0;
  const uint8_t current = ScfModelCode();
  switch (CheckScfBytes(bytes.data(), bytes.size(), current, config, fft, fileCode)) {
    case ScfCheck::Corrupt: OscMessage(kTxtOscWrongFile, kMbOk | kMbIconWarning); return;
    case ScfCheck::Incompatible: OscMessage(kTxtOscIncompatible, kMbOk | kMbIconWarning); return;
    case ScfCheck::AskOtherModel: {
      const UnicodeString text = UnicodeString(Tx(kTxtConfigOfDrive)) + L" " + ScfModelName(fileCode) + L"\n" +
                                 Tx(kTxtIndicesDiffer) + L" " + ScfModelName(current);
      // Any answer other than OK abandons the load.
      if (CoreMessageBox(text, LangText(TXT_ATTENZIONE), kMbOkCancel | kMbIconWarning) != kIdOk) return;
      break;
    }
    case ScfCheck::Apply: break;
  }
  OscxApplyConfigFile(config, fft);
}

// Validates its own copies before they become live, so the live records do not take over the
// file's values unvalidated. The live records are replaced even when no window is open.
void OscxApplyConfigFile(OscChannelConfig config, const OscFftConfig& fftIn) {
  OscFftConfig fft = fftIn;
  OscValidateChannelSignals(config);
  OscValidateChannelConfig(config, OscCurrentLine().LineCode);
  OscValidateFftConfig(fft);
  _OscxVar.LiveConfig = config;
  _OscxVar.LiveFft = fft;
  TForm_Oscx* w = Form_Oscx;
  if (w) {
    // The window holds these fractions in per mille: a position of 0.25 becomes 250, and the cast
    // drops any remainder. They are set before OscxApplyConfig shows the configuration.
    w->TimePosPermille = static_cast<uint16_t>(config.TriggerPosition * 1000);
    w->LevelPermille = static_cast<uint16_t>(config.TriggerLevel * 1000);
  }
  OscxApplyConfig(_OscxVar.LiveConfig);
  // The running capture was started with the previous settings. It is stopped here and not
  // restarted, unlike in OscxShowTakenSettings.
  if (_OscxVar.CaptureRunning.load()) OscxSendStop();
}
