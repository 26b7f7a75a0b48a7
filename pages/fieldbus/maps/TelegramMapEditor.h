// The modal map editor every telegram or assembly map opens: a stay-on-top
// tool window with, for the set-point and the actual-value list, the grid of
// the ids that may be added, the add button, up / down / remove (and load
// default when the map has defaults), the list's length against its limit,
// and the map grid; the send button stores the working copy into the view's
// image and, for the connected drive, writes both lists and their counts and
// waits until the drive took them.
//
// What differs between maps is the MapEditorSetup: the model's
// configuration (dictionary, pinned slot, defaults, limits), the record's
// image offset, the line's images and writes, the names shown and whether an
// offline edit survives closing without send. Edits change only the working
// copy (TelegramMapModel) until send. User-interface thread only; images
// are touched under the line's lock.
#pragma once
#include <cstdint>
#include <vector>

#include "core/Messaggi.h"
#include "links/msg/PageLine.h"
#include "pages/TreeCaptionTexts.h"
#include "pages/fieldbus/logic/TelegramMap.h"
#include "platform/ui/Vcl.h"

struct MapEditorSetup {
  TelegramMapConfig config;
  const PageLine* line = nullptr;  // images and lock
  uint32_t recordOffset = 0;       // the 100-byte record in each image
  uint8_t view = 0;                // 0 the connected drive, 1 the offline copy
  // On the offline view, closing keeps the working copy (no send needed).
  bool storeOnClose = false;
  // The line's block write and the wait for its send queue (false when the
  // drive stopped answering).
  void (*writeRange)(const void* field, uint16_t length) = nullptr;
  bool (*waitQueue)(int n) = nullptr;
  // True while the connected drive may take the map (firmware compatible,
  // power stage off).
  bool (*sendAllowed)() = nullptr;
  // The name of a dictionary row: in the candidate grid of a list, or in a
  // map grid ("" when the row has no name). Null: the row's own name in
  // the UI language.
  UnicodeString (*name)(int list, int row, bool candidates) = nullptr;
  LangText4 caption{};
  // Column 1: its header and the text of an id the dictionary knows (null:
  // the id in decimal; an empty slot or an unknown id always shows so).
  const wchar_t* idHeader = L"PNU";
  std::wstring (*idText)(uint16_t id) = nullptr;
  // The number column 0 of a map grid gives its first slot, per list.
  uint8_t firstNumber[2] = {0, 1};
};

// The title of a custom map: the editor's caption and the custom pages'.
inline const LangText4 kCustomMapTitle = treetext::kCustomMap;

// The EtherNet/IP assembly map of a line on a setup that already names
// the line's images, writes and wait: its model configuration, the record
// at recordOffset (the line's image offset), ids as CIP paths, both lists
// numbered from 0.
void UseEipAssemblyMap(MapEditorSetup& setup, const EipMapLine& line, uint32_t recordOffset);

class TTelegramMapEditor : public TForm {
 public:
  TTelegramMapEditor(TComponent* owner, const MapEditorSetup& setup);
  ~TTelegramMapEditor() override;

  struct ListControls {
    TGroupBox* Group;
    TStringGrid* AllPar;  // the ids that may be added
    TBitBtn* Right;       // add
    TBitBtn* Def;         // load default (null without defaults)
    TBitBtn* Up;
    TBitBtn* Dw;
    TBitBtn* Canc;
    TPanel* LenStr;
    TPanel* LenDat;
    TPanel* LenMax;
    TStringGrid* MapPar;
  };
  TPanel* Panel_tools;
  TBitBtn* BitBtn_close;
  TBitBtn* BitBtn_invia;
  TSplitter* Splitter;
  ListControls List[2];  // kMapSetList, kMapActList
  TTimer* Timer_com;

  const MapEditorSetup& Setup() const { return setup_; }
  const TelegramMapModel& Model() const { return model_; }
  const std::vector<MapCandidate>& Candidates(int list) const { return candidates_[list & 1]; }

  void FormShow(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);
  void AddClick(int list);
  void UpClick(int list);
  void DwClick(int list);
  void CancClick(int list);
  void DefClick(int list);
  void BitBtn_inviaClick(TObject* sender);
  void BitBtn_closeClick(TObject* sender);
  void Timer_comTimer(TObject* sender);
  void UpdateSendButton();

 private:
  void BuildList(int list, TWinControl* parent);
  void BuildParamLists();
  void FillGrids(int list);
  void ShowLength(int list);
  void DrawCell(int list, bool map, int col, int row, const TRect& rect, TGridDrawState state);
  MapEditorSetup setup_;
  TelegramMapModel model_;
  std::vector<MapCandidate> candidates_[2];
  bool ready_ = false;
};

// The editor shown modally now (null when none).
extern TTelegramMapEditor* TelegramMapEditorShown;
// Creates the editor, shows it modally, destroys it.
void ShowTelegramMapEditor(const MapEditorSetup& setup);
