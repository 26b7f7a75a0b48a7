// What the map pages share (the Profinet telegram maps, the EtherNet/IP
// assembly maps): two group boxes (the set-point or output list left, the
// actual-value or input list right), each with its map grid of 24 rows and
// a count panel below, drawn from a 100-byte map record the page names
// (white cells, regular black text, entries numbered from 0, a row the
// dictionary does not know or an empty slot shown as "---"), and a tool bar
// above them for the page's own controls. The line, its dictionary and bus
// column and the name texts are the page's (ids as Profinet PNUs unless it
// says otherwise).
#pragma once
#include "links/msg/PageLine.h"
#include "pages/PagePattern.h"
#include "pages/fieldbus/logic/TelegramMap.h"

// A map grid (the pages' and the editor's): 4 columns (number, id, name,
// size), a header row, row select, drawn by its owner; 2 rows until filled.
TStringGrid* NewMapGrid(TComponent* owner, TWinControl* parent, TAlign align, int width, int nameWidth);
// Widens the id column to its widest text (EtherNet/IP ids "class,instance,
// attribute" are wider than a PNU) and takes the difference from the name
// column, so the grid keeps its width. Called once the cells are filled.
void FitMapIdColumn(TStringGrid* g);

// "[241,0..23]" and the list's name: the PNU the Profinet column gives the
// live field holding the list in the line's dictionary (nothing when the
// key is not the drive's).
UnicodeString MapListTitle(const PageLine& line, const MapDictionary& dict, const DictLiveField& f,
                           const LangText4& name);

class TTelegramMapFrame : public TPageFrame {
 public:
  TTelegramMapFrame(TComponent* owner, uint8_t view, int height, const PageLine& line);
  TGroupBox* GroupBox_Map;  // the page's title group
  TPanel* Panel_tools;
  TGroupBox* GroupBox_MapSet;
  TStringGrid* StringGrid_MapParSet;
  TPanel* Panel_NumSet_str;
  TPanel* Panel_NumSet_dat;
  TGroupBox* GroupBox_MapMis;
  TStringGrid* StringGrid_MapParMis;
  TPanel* Panel_NumMis_str;
  TPanel* Panel_NumMis_dat;

  // The grid of a list.
  TStringGrid* MapGrid(int list) const { return list == kMapSetList ? StringGrid_MapParSet : StringGrid_MapParMis; }
  // Fills both grids' cells from the record and repaints them.
  void ShowLists();
  // The two count panels: the record's counts, or "---".
  void ShowCounts(bool values);

 protected:
  // The record shown (100 bytes; read on the user-interface thread only).
  virtual const uint8_t* Record() const = 0;
  // False: every data cell shows "---" (a page with nothing to show).
  virtual bool ShowsEntries() const { return true; }
  // True: the row's text is grey (an entry the page marks as not carried).
  virtual bool Greyed(int, int) const { return false; }
  // The dictionary and column the ids are looked up in.
  virtual const MapDictionary& Dictionary() const = 0;
  // Column 1: its header and the text of a known id.
  virtual const wchar_t* IdHeader() const { return L"PNU"; }
  virtual UnicodeString IdCell(uint16_t id) const;
  // Column 2: the name of a known id's row.
  virtual UnicodeString NameCell(uint16_t id, int row, const VarDescriptor& d) const = 0;

 private:
  void DrawCell(int list, int col, int row, const TRect& rect);
};
