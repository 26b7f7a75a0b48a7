/*
 * Holds the non-template half of what the two firmware download windows share: the common texts,
 * the two column-built groups, the file facts, the message lines and the close guard. The group
 * builders create controls on the window they are given and hand them back through the pointers in
 * each column, so a window's own members are filled here. The show functions then write to
 * controls that were built earlier, which means building must come first. Apart from the constant
 * text table nothing is kept here; the state belongs to the calling window.
 */
#include "flash/forms/FlashWindowParts.h"

#include <string>

#include "core/Messaggi.h"
#include "core/Utx.h"

namespace {

// Indexed directly by DevFlashTextId, so the rows must stand in exactly the enum's order. A row
// left out still compiles, because the array has DFT_COUNT elements, but it shifts every later
// text by one and leaves the last one without strings.
const LangText4 kTexts[DFT_COUNT] = {
    {{L"Flash Firmware", L"Flash Firmware", L"Flash du firmware", L"固件烧写"}},
    {{L"Esci", L"Exit", L"Quitter", L"退出"}},
    {{L"Disconnetti", L"Disconnect", L"Déconnecter", L"断开连接"}},
    {{L"Carica firmware", L"Load firmware", L"Charger le firmware", L"加载固件"}},
    {{L"Connetti e scarica il firmware", L"Connect and download firmware", L"Connecter et télécharger le firmware",
      L"连接并下载固件"}},
    {{L"Dispositivi USB", L"USB devices", L"Périphériques USB", L"USB 设备"}},
    {{L"Impostazione dati dispositivo", L"Settings data device", L"Réglage des données de l'appareil",
      L"设备数据设置"}},
    {{L"Dati dispositivo", L"Device data", L"Données de l'appareil", L"设备数据"}},
    {{L"Dispositivo", L"Device", L"Appareil", L"设备"}},
    {{L"Taglia corrente", L"Current size", L"Calibre de courant", L"电流规格"}},
    {{L"Taglia tensione", L"Voltage size", L"Calibre de tension", L"电压规格"}},
    {{L"Ver-Hardware", L"Ver-Hardware", L"Ver-Matériel", L"硬件版本"}},
    {{L"File dati:", L"Data file:", L"Fichier de données :", L"数据文件："}},
    {{L"Indirizzo iniziale:", L"Start address:", L"Adresse de début :", L"起始地址："}},
    {{L"Indirizzo finale:", L"End address:", L"Adresse de fin :", L"结束地址："}},
    {{L"Dimensione firmware:", L"Size firmware:", L"Taille du firmware :", L"固件大小："}},
    {{L"Scaricamento firmware su flash!", L"Firmware download on flash!", L"Téléchargement du firmware en flash !",
      L"正在将固件下载到闪存！"}},
    {{L"Non spegnere o scollegare il dispositivo!", L"Not turn off or disconnect the device!",
      L"Ne pas éteindre ni déconnecter l'appareil !", L"请勿关闭或断开设备！"}},
    {{L"Scrittura terminata con successo!", L"Writing finishes successfully!", L"Écriture terminée avec succès !",
      L"写入成功完成！"}},
    {{L"Errore scrittura flash!", L"Error flash writing!", L"Erreur d'écriture de la flash !", L"闪存写入错误！"}},
    {{L"Time out inizio scrittura flash !\nBootLoader assente!", L"Time out init flash-write !\nAbsence BootLoader!",
      L"Délai dépassé au début de l'écriture flash !\nBootLoader absent !", L"闪存写入启动超时！\n缺少引导程序！"}},
    {{L"Errore", L"Error", L"Erreur", L"错误"}},
    {{L"Attendere la fine della scrittura flash prima di uscire!",
      L"Wait for the end of the flash write before leaving!", L"Attendez la fin de l'écriture flash avant de quitter !",
      L"请等待闪存写入结束后再退出！"}},
    {{L"Setup Com", L"Setup Com", L"Config. Com", L"通信设置"}},
    {{L"Scrittura Flash", L"Flash Writing", L"Écriture Flash", L"闪存写入"}},
    {{L"Tempo scrittura:", L"Time Writing:", L"Durée d'écriture :", L"写入时间："}},
    {{L"Il drive resta nel suo boot loader: ripetere lo scaricamento.",
      L"The drive keeps its boot loader: run the download again.",
      L"Le variateur reste dans son boot loader : relancez le téléchargement.",
      L"驱动器保持在引导程序中：请重新下载。"}},
    {{L"Il dispositivo di boot non risponde: scaricamento interrotto!",
      L"The boot device does not answer: download stopped!",
      L"Le périphérique de boot ne répond pas : téléchargement interrompu !", L"引导设备无响应：下载已停止！"}},
    {{L"Dati Flash", L"Flash data", L"Données flash", L"闪存数据"}},
};

}  // namespace

// An id of DFT_COUNT or more gives an empty string, so callers get a printable pointer whatever id
// they pass.
const wchar_t* DevFlashText(unsigned id) { return id < DFT_COUNT ? Tx(kTexts[id]) : L""; }

namespace {

UnicodeString Named(const wchar_t* kind, const wchar_t* name) { return UnicodeString(kind) + name; }

}  // namespace

// With the widths 130, 200 and 150 the columns start at 8, 146 and 354, and the last ends at 504,
// inside the 562 of the group.
TGroupBox* BuildFlashDeviceGroup(TForm* w, int top, std::initializer_list<FlashValueColumn> columns) {
  TGroupBox* g = FlashMake<TGroupBox>(w, w, L"GroupBox_device_data", 4, top, 562, 64);
  int left = 8;
  for (const FlashValueColumn& c : columns) {
    *c.Label = FlashMake<TLabel>(g, w, Named(L"Label_", c.Name).c_str(), left, 16, c.Width, 14);
    *c.Value = FlashValuePanel(g, w, Named(L"Panel_", c.Name).c_str(), left, 34, c.Width);
    left += c.Width + 8;
  }
  return g;
}

// One labelled column is enough to make the whole group 60 high and put every list at 32, so that
// the lists stay in one row. Without labels the group is 52 high and the lists sit at 20.
TGroupBox* BuildFlashSettingsGroup(TForm* w, int top, std::initializer_list<FlashChoiceColumn> columns) {
  bool labelled = false;
  for (const FlashChoiceColumn& c : columns) labelled = labelled || c.Label;
  TGroupBox* g = FlashMake<TGroupBox>(w, w, L"GroupBox_device_data_set", 4, top, 562, labelled ? 60 : 52);
  int left = 8;
  for (const FlashChoiceColumn& c : columns) {
    if (c.Label) *c.Label = FlashMake<TLabel>(g, w, Named(L"Label_", c.Name).c_str(), left, 16, c.Width, 14);
    const int top = labelled ? 32 : 20;
    *c.Combo = FlashMake<TComboBox>(g, w, Named(L"ComboBox_", c.Name).c_str(), left, top, c.Width, 21);
    (*c.Combo)->Style = csDropDownList;
    left += c.Width + 8;
  }
  return g;
}

// A null `facts` also resets colour and style, otherwise the dashes would keep the navy, bold or
// blue of the file shown before. Only `Firmware` may be null: the other four are written without a
// test once facts are given.
void ShowFlashFileData(const FlashDataTexts& t, const FlashFileFacts* facts) {
  if (!facts) {
    for (TStaticText* s : {t.File, t.Firmware, t.Start, t.End, t.Size}) {
      if (!s) continue;
      s->Caption = kFlashDashes;
      s->Font->Color = clBlack;
      s->Font->Style = TFontStyles();
    }
    return;
  }
  t.File->Caption = FlashFileName(facts->Path);
  t.File->Font->Color = clNavy;
  t.File->Font->Style = {fsBold};
  if (t.Firmware) t.Firmware->Caption = facts->Firmware;
  t.Start->Caption = FlashHexAddress(facts->Start);
  t.End->Caption = FlashHexAddress(facts->End);
  // Whole division, so the remainder is dropped: 1535 bytes read "1 Kb" and anything below 1024
  // reads "0 Kb".
  t.Size->Caption = std::to_wstring(facts->Size / 1024) + L" Kb";
  t.Size->Font->Color = clBlue;
}

void SetFlashLines(TPanel* one, TPanel* two, const UnicodeString& first, TColor firstColour,
                   const UnicodeString& second, TColor secondColour) {
  one->Caption = first;
  one->Font->Color = firstColour;
  two->Caption = second;
  two->Font->Color = secondColour;
}

// The timers are stopped only when closing is allowed. A refused close leaves them running,
// because the window still has to follow the download.
bool FlashWindowMayClose(bool downloading, TTimer* update, TTimer* message) {
  if (downloading) {
    Application->MessageBox(DevFlashText(DFT_WAIT_END), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONINFORMATION);
    return false;
  }
  update->Enabled = false;
  message->Enabled = false;
  return true;
}
