// What the firmware download windows of every line share: the VC2/AFE
// window (DevFormxFlashRX63T, USB) and the VC1 window (VC1FlashSH7047,
// serial port). Each window keeps only what its line does differently; its
// layout differences come in a small record here:
//   - the texts both windows show (DevFlashText, four languages; the VC1
//     window adds its own in Vc1FlashText);
//   - the tool bar: exit, disconnect "X", program ">>", load "..." with
//     their hints shown, the line's device or port combo, the three spare
//     buttons and the debug corner (hidden);
//   - the boot-loader settings group and the "Device data" group, built in
//     columns of the line's widths, and the "Flash data" group with its two
//     message lines (rows 20 down, the line's row step, its optional
//     firmware line);
//   - what those groups show: the loaded file's name, addresses and size or
//     dashes, the message lines, the shared captions;
//   - the close guard (no closing while a download runs).
// The builders are templates over the window so that each window's own
// handlers are bound and its members (the names its tests use) are filled.
// User-interface thread only.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "flash/forms/DevFlashDraw.h"
#include "platform/ui/Vcl.h"

// ------------------------------------------------------------ texts
const wchar_t* DevFlashText(unsigned id);
enum DevFlashTextId : unsigned {
  DFT_CAPTION,
  DFT_EXIT,
  DFT_DISCONNECT,
  DFT_LOAD,
  DFT_PROG,
  DFT_USB_DEVICES,
  DFT_SETTINGS_GROUP,
  DFT_DEVICE_GROUP,
  DFT_DEVICE,
  DFT_CURRENT_SIZE,
  DFT_VOLTAGE_SIZE,
  DFT_HW_VER,
  DFT_DATA_FILE,
  DFT_START,
  DFT_END,
  DFT_SIZE,
  DFT_DOWNLOAD,
  DFT_DONT_TURN_OFF,
  DFT_SUCCESS,
  DFT_ERROR,
  DFT_TIMEOUT,
  DFT_ERROR_CAPTION,
  DFT_WAIT_END,
  DFT_SETUP_COM,
  DFT_FLASH_WRITING,
  DFT_TIME_WRITING,
  DFT_KEEPS_LOADER,
  DFT_BOOT_GIVEN_UP,
  DFT_FLASH_DATA,
  DFT_COUNT
};

// The dashes of a value not known.
inline constexpr const wchar_t* kFlashDashes = L"-----";

// ------------------------------------------------------------ tool bar
struct FlashToolBarLayout {
  const wchar_t* BarName;
  const wchar_t* ComboName;  // the line's device or port combo, after the buttons
  int ComboWidth;
  int SpareLeft;  // the three spare buttons from here, then the debug corner
  const wchar_t* DebugName;
  int DebugWidth;
};
struct FlashToolBar {
  TPanel* Bar;
  TComboBox* Combo;
  TPanel* Debug;
};

template <class W>
FlashToolBar BuildFlashToolBar(W* w, const FlashToolBarLayout& l) {
  // The buttons carry signs ("X", ">>", "..."): their hints say what they do.
  w->ShowHint = true;
  FlashToolBar t{};
  t.Bar = FlashMake<TPanel>(w, w, l.BarName, 0, 0, 570, 36);
  t.Bar->BevelOuter = bvNone;
  w->BitBtn_exit = FlashMake<TBitBtn>(t.Bar, w, L"BitBtn_exit", 4, 5, 70, 26);
  w->BitBtn_exit->OnClick = Bind(w, &W::BitBtn_exitClick);
  w->BitBtn_disconnect = FlashMake<TBitBtn>(t.Bar, w, L"BitBtn_disconnect", 80, 5, 30, 26);
  w->BitBtn_disconnect->Caption = L"X";
  w->BitBtn_disconnect->OnClick = Bind(w, &W::BitBtn_disconnectClick);
  w->BitBtn_prog = FlashMake<TBitBtn>(t.Bar, w, L"BitBtn_prog", 114, 5, 30, 26);
  w->BitBtn_prog->Caption = L">>";
  w->BitBtn_prog->OnClick = Bind(w, &W::BitBtn_progClick);
  w->BitBtn_load = FlashMake<TBitBtn>(t.Bar, w, L"BitBtn_load", 148, 5, 30, 26);
  w->BitBtn_load->Caption = L"...";
  w->BitBtn_load->OnClick = Bind(w, &W::BitBtn_loadClick);
  t.Combo = FlashMake<TComboBox>(t.Bar, w, l.ComboName, 186, 7, l.ComboWidth, 21);
  t.Combo->Style = csDropDownList;
  TBitBtn** spares[] = {&w->BitBtn_F1, &w->BitBtn_F2, &w->BitBtn_F3};
  const wchar_t* const names[] = {L"BitBtn_F1", L"BitBtn_F2", L"BitBtn_F3"};
  for (int i = 0; i < 3; ++i) {
    *spares[i] = FlashMake<TBitBtn>(t.Bar, w, names[i], l.SpareLeft + 34 * i, 5, 30, 26);
    (*spares[i])->Visible = false;
  }
  t.Debug = FlashMake<TPanel>(t.Bar, w, l.DebugName, l.SpareLeft + 102, 5, l.DebugWidth, 26);
  t.Debug->Visible = false;
  return t;
}

// ------------------------------------------------------------ groups
// Columns from 8 pixels in, 8 apart. `Name` completes the controls' names
// ("Label_" + Name, "Panel_" + Name or "ComboBox_" + Name).
struct FlashValueColumn {
  const wchar_t* Name;
  TLabel** Label;
  TPanel** Value;
  int Width;
};
// "Device data": a label above a lowered value panel per column.
TGroupBox* BuildFlashDeviceGroup(TForm* w, int top, std::initializer_list<FlashValueColumn> columns);

struct FlashChoiceColumn {
  const wchar_t* Name;
  TComboBox** Combo;
  TLabel** Label;  // null: the combo alone (its hint names it)
  int Width;
};
// The boot-loader settings: a drop-down list per column, under its label
// where the line has labels.
TGroupBox* BuildFlashSettingsGroup(TForm* w, int top, std::initializer_list<FlashChoiceColumn> columns);

struct FlashDataLayout {
  const wchar_t* GroupName;
  int Top;
  int Height;
  int RowStep;                 // between the file, firmware, address and size rows
  TStaticText** FirmwareLine;  // the file's model line below the file row, or null
  int LineTop;                 // the first message line; the second 38 below
  int LineHeight;
};

template <class W>
TGroupBox* BuildFlashDataGroup(W* w, const FlashDataLayout& l) {
  TGroupBox* g = FlashMake<TGroupBox>(w, w, l.GroupName, 4, l.Top, 290, l.Height);
  int y = 20;
  w->Label_dat_file_dati = FlashMake<TLabel>(g, w, L"Label_dat_file_dati", 8, y, 110, 14);
  w->StaticText_dat_file_dati = FlashMake<TStaticText>(g, w, L"StaticText_dat_file_dati", 120, y, 164, 16);
  if (l.FirmwareLine) {
    y += l.RowStep;
    *l.FirmwareLine = FlashMake<TStaticText>(g, w, L"StaticText_dat_firmware", 8, y, 276, 16);
  }
  y += l.RowStep;
  w->Label_dat_address_start = FlashMake<TLabel>(g, w, L"Label_dat_address_start", 8, y, 110, 14);
  w->StaticText_dat_address_start = FlashMake<TStaticText>(g, w, L"StaticText_dat_address_start", 120, y, 164, 16);
  y += l.RowStep;
  w->Label_dat_address_end = FlashMake<TLabel>(g, w, L"Label_dat_address_end", 8, y, 110, 14);
  w->StaticText_dat_address_end = FlashMake<TStaticText>(g, w, L"StaticText_dat_address_end", 120, y, 164, 16);
  y += l.RowStep;
  w->Label_dat_size_firmware = FlashMake<TLabel>(g, w, L"Label_dat_size_firmware", 8, y, 110, 14);
  w->StaticText_dat_size_firmware = FlashMake<TStaticText>(g, w, L"StaticText_dat_size_firmware", 120, y, 164, 16);
  w->Panel_riga_1 = FlashMake<TPanel>(g, w, L"Panel_riga_1", 8, l.LineTop, 276, l.LineHeight);
  w->Panel_riga_2 = FlashMake<TPanel>(g, w, L"Panel_riga_2", 8, l.LineTop + 38, 276, l.LineHeight);
  for (TPanel* p : {w->Panel_riga_1, w->Panel_riga_2}) {
    p->BevelOuter = bvLowered;
    p->Font->Style = {fsBold};
  }
  return g;
}

// The window itself: named, a centred dialog 570 wide, shown and closed
// through its handlers (the window builds its controls after).
template <class W>
void BuildFlashWindow(W* w, const wchar_t* name) {
  w->Name = name;
  w->BorderStyle = bsDialog;
  w->Position = poScreenCenter;
  w->ClientWidth = 570;
  w->OnShow = Bind(w, &W::FormShow);
  w->OnCloseQuery = Bind(w, &W::FormCloseQuery);
}

// The foot of the window: the status-bar strip at `top` (22 high, the
// window ending with it), the file dialog, and the refresh (10 ms) and
// message (50 ms) timers, both stopped.
template <class W>
void BuildFlashFoot(W* w, int top) {
  w->PanelFlashStb = FlashMake<TPanel>(w, w, L"PanelFlashStb", 0, top, 570, 22);
  w->PanelFlashStb->BevelOuter = bvNone;
  w->ClientHeight = top + 22;
  w->OpenDialog_open_flash = new TOpenDialog(w);
  w->Timer_aggiorna = new TTimer(w, 10, false, Bind(w, &W::Timer_aggiornaTimer));
  w->Timer_message = new TTimer(w, 50, false, Bind(w, &W::Timer_messageTimer));
}

// ------------------------------------------------------------ showing
// The texts both windows show: caption, tool bar, groups and their labels.
template <class W>
void SetFlashTexts(W* w, TGroupBox* dataGroup) {
  w->Caption = DevFlashText(DFT_CAPTION);
  w->BitBtn_exit->Caption = DevFlashText(DFT_EXIT);
  w->BitBtn_disconnect->Hint = DevFlashText(DFT_DISCONNECT);
  w->BitBtn_load->Hint = DevFlashText(DFT_LOAD);
  w->BitBtn_prog->Hint = DevFlashText(DFT_PROG);
  w->GroupBox_device_data_set->Caption = DevFlashText(DFT_SETTINGS_GROUP);
  w->GroupBox_device_data->Caption = DevFlashText(DFT_DEVICE_GROUP);
  w->Label_device->Caption = DevFlashText(DFT_DEVICE);
  w->Label_taglia_corrente->Caption = DevFlashText(DFT_CURRENT_SIZE);
  w->Label_taglia_tensione->Caption = DevFlashText(DFT_VOLTAGE_SIZE);
  w->Label_dat_file_dati->Caption = DevFlashText(DFT_DATA_FILE);
  w->Label_dat_address_start->Caption = DevFlashText(DFT_START);
  w->Label_dat_address_end->Caption = DevFlashText(DFT_END);
  w->Label_dat_size_firmware->Caption = DevFlashText(DFT_SIZE);
  dataGroup->Caption = DevFlashText(DFT_FLASH_DATA);
}

// What the loaded file holds; `Firmware` only where the line has its line.
struct FlashFileFacts {
  UnicodeString Path;
  uint32_t Start = 0;
  uint32_t End = 0;
  uint32_t Size = 0;
  UnicodeString Firmware;
};
struct FlashDataTexts {
  TStaticText* File;
  TStaticText* Firmware;  // may be null
  TStaticText* Start;
  TStaticText* End;
  TStaticText* Size;
};
// The file's name (navy, bold), addresses, size in Kb (blue); with no
// facts every value "-----" in plain black.
void ShowFlashFileData(const FlashDataTexts& t, const FlashFileFacts* facts);
template <class W>
FlashDataTexts FlashDataTextsOf(W* w, TStaticText* firmware) {
  return {w->StaticText_dat_file_dati, firmware, w->StaticText_dat_address_start, w->StaticText_dat_address_end,
          w->StaticText_dat_size_firmware};
}

// The two message lines, each in its colour.
void SetFlashLines(TPanel* one, TPanel* two, const UnicodeString& first, TColor firstColour,
                   const UnicodeString& second, TColor secondColour);

// The close guard: while a download runs the user is asked to wait and the
// window stays (false); otherwise the window's timers stop (true).
bool FlashWindowMayClose(bool downloading, TTimer* update, TTimer* message);
