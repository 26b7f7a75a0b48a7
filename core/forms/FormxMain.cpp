#include "core/forms/FormxMain.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "core/Brand.h"
#include "core/DevUserDict.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/PageNode.h"
#include "core/ServiceAccess.h"
#include "core/Settings.h"
#include "core/SettingsOrigin.h"
#include "core/SettingsSaveHook.h"
#include "core/forms/AboutBox.h"
#include "core/forms/Form_ImgLogo.h"
#include "core/forms/Fz_print.h"
#include "core/forms/PageSwitch.h"
#include "core/forms/Password.h"
#include "core/forms/Stbar.h"
#include "core/forms/Utxgraph.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/Printer.h"
#include "platform/ui/ToolkitLanguage.h"

TFormMain* FormMain = nullptr;
MainFormServices g_MainFormServices;

namespace {

MainFrameFactory g_factories[LINE_COUNT] = {};
// The window's size where nothing else gives one.
constexpr int kDefaultMainWidth = 800, kDefaultMainHeight = 560;

// Without a stored size the window takes the size that shows the largest
// page of the line's tree whole, no larger than the screen's work area (nor
// smaller than the default size); at a line switch the new line's size,
// and when a drive's source or model brings wider or taller pages into the
// tree, a size that shows them too, while the window keeps the size it was
// given so: a size the user gave it stays.
bool g_fitToLine = false;
int g_fittedWidth = 0, g_fittedHeight = 0;

// The size the program gave the window is still its size.
bool SizedByProgram(const TForm* form) {
  return g_fitToLine && form->Width() == g_fittedWidth && form->Height() == g_fittedHeight;
}

// The pages the window was sized for: pages that come into the tree later
// are measured alone.
std::set<const PageNode*> g_fittedPages;

// Every line's frame has its page tree and page host from the shared parts
// (NewPageTree, NewPageHost), under these names.
TTreeView* PageTreeOf(TMainFrame* frame) {
  return frame ? dynamic_cast<TTreeView*>(frame->FindComponent(L"TreeView_menu")) : nullptr;
}
TScrollBox* PageHostOf(TMainFrame* frame) {
  return frame ? dynamic_cast<TScrollBox*>(frame->FindComponent(L"ScrollBox_Menu")) : nullptr;
}

// The window sized to show a page of `page` extent in `host`, within the
// work area and no smaller than the default size; with growOnly it only
// widens or grows taller (pages came into a tree the window shows already:
// it does not jump smaller under the user).
void FitToExtent(TForm* form, TScrollBox* host, const TPoint& page, bool growOnly) {
  const int widest = std::max<int>(Screen->WorkAreaWidth, kDefaultMainWidth);
  const int tallest = std::max<int>(Screen->WorkAreaHeight, kDefaultMainHeight);
  // The tool rows may take another number of rows at another width: the
  // host is measured again after each step.
  for (int step = 0; step < 3; ++step) {
    const int border = host->BorderStyle == bsNone ? 0 : 4;
    const int roomWidth = host->Width() - border, roomHeight = host->Height() - border;
    int height = std::clamp(form->Height() + page.y - roomHeight, kDefaultMainHeight, tallest);
    // A page still taller than the host scrolls up and down, its scroll bar
    // taking width from the host.
    const bool scrollsDown = page.y > roomHeight + (height - form->Height());
    int width = std::clamp(form->Width() + page.x + (scrollsDown ? host->BarExtent() : 0) - roomWidth,
                           kDefaultMainWidth, widest);
    if (growOnly) {
      width = std::max(width, form->Width());
      height = std::max(height, form->Height());
    }
    if (width == form->Width() && height == form->Height()) break;
    form->Width = width;
    form->Height = height;
  }
  g_fittedWidth = form->Width();
  g_fittedHeight = form->Height();
}

void FitToLargestPage(TForm* form, TMainFrame* frame, uint8_t deviceType) {
  const PageNode** entry = CurrentPageNodeEntry(deviceType, 0);
  TTreeView* tree = PageTreeOf(frame);
  TScrollBox* host = PageHostOf(frame);
  if (!tree || !host || !entry) return;
  g_fittedPages = PagesOfTree(tree);
  FitToExtent(form, host, LargestPageExtent(tree, *entry, host), false);
}

// The toolkit's own dialogs (files, printing, their questions, the message
// boxes' buttons) in the program's language (0 it, 1 en, 2 fr, 3 zh); where
// the toolkit lacks its catalogue they stay in English.
void ShowToolkitLanguage(unsigned lang) {
  static const char* const kLocales[4] = {"it", "en", "fr", "zh_CN"};
  SetToolkitLanguage(kLocales[lang < 4 ? lang : 1]);
}

// Main-menu captions: Italian, English, French, Chinese.
struct MenuText {
  TMenuItem* TFormMain::*Item;
  LangText4 Text;
};

const MenuText kMenuTexts[] = {
    {&TFormMain::Menu_File, {{L"File", L"File", L"Fichier", L"文件"}}},
    {&TFormMain::Menu_ArchivioDrive,
     {{L"Archivio Drive", L"Drive Archive", L"Archive variateur", L"驱动器档案"}}},
    {&TFormMain::Menu_Carica_Drive, {{L"Carica", L"Load", L"Charger", L"加载"}}},
    {&TFormMain::Menu_Salva_Drive, {{L"Salva", L"Save", L"Enregistrer", L"保存"}}},
    {&TFormMain::Menu_ArchivioMotore, {{L"Archivio Motore", L"Motor Archive", L"Archive moteur", L"电机档案"}}},
    {&TFormMain::Menu_Carica_Motore, {{L"Carica", L"Load", L"Charger", L"加载"}}},
    {&TFormMain::Menu_Salva_Motore, {{L"Salva", L"Save", L"Enregistrer", L"保存"}}},
    {&TFormMain::Menu_Parametridafile,
     {{L"Parametri da file", L"Parameters from file", L"Paramètres depuis un fichier", L"来自文件的参数"}}},
    {&TFormMain::Menu_Exit, {{L"Esci", L"Exit", L"Quitter", L"退出"}}},
    {&TFormMain::Menu_Comandi, {{L"Comandi", L"Commands", L"Commandes", L"命令"}}},
    {&TFormMain::Menu_TipoDrive1, {{L"Tipo drive", L"Type drive", L"Type de variateur", L"驱动器类型"}}},
    {&TFormMain::Menu_CaricaDefault,
     {{L"Carica i dati default", L"Load the default data", L"Charger les données par défaut", L"加载默认数据"}}},
    {&TFormMain::Menu_tar_sensor_pos,
     {{L"Taratura Sensore Pos.", L"Pos. Sensor Tuning", L"Étalonnage capteur pos.", L"位置传感器校准"}}},
    {&TFormMain::Menu_Opzioni1, {{L"Opzioni", L"Options", L"Options", L"选项"}}},
    {&TFormMain::Menu_Autosalva, {{L"Auto salva", L"Auto save", L"Enregistrement auto", L"自动保存"}}},
    {&TFormMain::Menu_FlashWrite, {{L"Scrittura Flash", L"Flash Writing", L"Écriture Flash", L"写入闪存"}}},
    {&TFormMain::Menu_Password, {{L"Password", L"Password", L"Mot de passe", L"密码"}}},
    {&TFormMain::Menu_Printx, {{L"Stampa", L"Print", L"Imprimer", L"打印"}}},
    {&TFormMain::Menu_AnteprimadiStampa,
     {{L"Anteprima Stampa", L"Print Preview", L"Aperçu avant impression", L"打印预览"}}},
    {&TFormMain::Menu_Stampa, {{L"Stampa", L"Print", L"Imprimer", L"打印"}}},
    {&TFormMain::Menu_lingua, {{L"Lingua", L"Language", L"Langue", L"语言"}}},
    {&TFormMain::Menu_Italiano, {{L"Italiano", L"Italian", L"Italien", L"意大利语"}}},
    {&TFormMain::Menu_Inglese, {{L"Inglese", L"English", L"Anglais", L"英语"}}},
    {&TFormMain::Menu_Francese, {{L"Francese", L"French", L"Français", L"法语"}}},
    {&TFormMain::Menu_Cinese, {{L"Cinese", L"Chinese", L"Chinois", L"中文"}}},
    {&TFormMain::Menu_About, {{L"About", L"About", L"À propos", L"关于"}}},
    {&TFormMain::Menu_Monitor, {{L"Monitor", L"Monitor", L"Moniteur", L"监视"}}},
    {&TFormMain::Menu_MonitorI2t, {{L"Monitor i2t", L"Monitor i2t", L"Moniteur i2t", L"i2t 监视"}}},
    {&TFormMain::Menu_Terminal, {{L"Terminale", L"Terminal", L"Terminal", L"终端"}}},
};

// ---- selector glyphs: 16 x 16 BMP files drawn here, white transparent.

struct GlyphPixels {
  uint32_t Px[16][16];  // 0xRRGGBB, row 0 at the top
  GlyphPixels() {
    for (auto& row : Px)
      for (auto& p : row) p = 0xFFFFFF;
  }
  void Set(int x, int y, uint32_t c) {
    if (x >= 0 && x < 16 && y >= 0 && y < 16) Px[y][x] = c;
  }
  void HLine(int x0, int x1, int y, uint32_t c) {
    for (int x = x0; x <= x1; ++x) Set(x, y, c);
  }
  void VLine(int x, int y0, int y1, uint32_t c) {
    for (int y = y0; y <= y1; ++y) Set(x, y, c);
  }
  void Box(int x0, int y0, int x1, int y1, uint32_t c) {
    HLine(x0, x1, y0, c);
    HLine(x0, x1, y1, c);
    VLine(x0, y0, y1, c);
    VLine(x1, y0, y1, c);
  }
};

std::vector<uint8_t> ToBmp(const GlyphPixels& g) {
  constexpr int kRow = 16 * 3;  // already a multiple of 4
  constexpr uint32_t kData = kRow * 16, kSize = 54 + kData;
  std::vector<uint8_t> b(kSize, 0);
  auto put16 = [&](int at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  auto put32 = [&](int at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, kSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, 16);
  put32(22, 16);
  put16(26, 1);
  put16(28, 24);
  put32(34, kData);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint32_t c = g.Px[15 - y][x];  // bottom-up rows
      const int at = 54 + y * kRow + x * 3;
      b[at] = static_cast<uint8_t>(c);
      b[at + 1] = static_cast<uint8_t>(c >> 8);
      b[at + 2] = static_cast<uint8_t>(c >> 16);
    }
  return b;
}

const std::vector<std::vector<uint8_t>>& SelectorGlyphs() {
  static const std::vector<std::vector<uint8_t>> glyphs = [] {
    std::vector<std::vector<uint8_t>> v;
    constexpr uint32_t kNavy = 0x000080, kGreen = 0x008000, kMaroon = 0x800000, kBlack = 0;
    {  // serial line: a 9-pin plug
      GlyphPixels g;
      g.HLine(1, 14, 4, kNavy);
      g.HLine(3, 12, 11, kNavy);
      for (int i = 0; i < 7; ++i) {
        g.Set(1 + i / 3, 4 + i, kNavy);
        g.Set(14 - i / 3, 4 + i, kNavy);
      }
      for (int x = 4; x <= 11; x += 2) g.Set(x, 7, kBlack);
      for (int x = 5; x <= 10; x += 2) g.Set(x, 9, kBlack);
      v.push_back(ToBmp(g));
    }
    {  // USB: the trident
      GlyphPixels g;
      g.VLine(7, 1, 14, kGreen);
      g.VLine(8, 1, 14, kGreen);
      g.HLine(3, 12, 6, kGreen);
      g.VLine(3, 3, 6, kGreen);
      g.VLine(12, 4, 6, kGreen);
      g.Box(2, 1, 4, 3, kGreen);
      g.Box(11, 2, 13, 4, kGreen);
      g.HLine(6, 9, 14, kGreen);
      v.push_back(ToBmp(g));
    }
    {  // Ethernet: a network socket
      GlyphPixels g;
      g.Box(2, 2, 13, 13, kMaroon);
      g.Box(5, 5, 10, 10, kMaroon);
      g.HLine(6, 9, 11, kMaroon);
      g.HLine(6, 9, 12, kMaroon);
      for (int x = 6; x <= 9; ++x) g.Set(x, 6, kBlack);
      v.push_back(ToBmp(g));
    }
    {  // front end: a sine over a bar
      GlyphPixels g;
      const int ys[16] = {8, 6, 4, 3, 3, 4, 6, 8, 10, 12, 13, 13, 12, 10, 8, 8};
      for (int x = 0; x < 16; ++x) g.Set(x, ys[x], kNavy);
      g.HLine(0, 15, 15, kBlack);
      v.push_back(ToBmp(g));
    }
    return v;
  }();
  return glyphs;
}

TMenuItem* MakeItem(TFormMain* form, TMenuItem* parent, const wchar_t* name, TNotifyEvent onClick = nullptr) {
  auto* item = new TMenuItem(form);
  item->Name = name;
  item->OnClick = std::move(onClick);
  parent->Add(item);
  return item;
}

const LangText4 kTxtDataFolderNotWritable = {
    {L"Impossibile scrivere i dati del programma in:\n%s\nCartella di sola lettura o disco pieno: le impostazioni "
     L"e i file non verranno salvati qui finché non sarà possibile scrivervi.",
     L"The program's data cannot be written to:\n%s\nRead-only folder or full disk: settings and files will not be "
     L"saved here until it can be written.",
     L"Impossible d'écrire les données du programme dans :\n%s\nDossier en lecture seule ou disque plein : les "
     L"réglages et les fichiers ne seront pas enregistrés ici tant qu'il ne sera pas accessible en écriture.",
     L"无法将程序数据写入：\n%s\n文件夹为只读或磁盘已满：在可以写入之前，设置和文件不会保存在此处。"}};

const LangText4 kTxtFolderInPlaceOfFile = {
    {L"Al posto di un file dei dati del programma c'è una cartella:\n%s\nRinominarla o spostarla: finché resta lì, "
     L"questi dati non verranno salvati.",
     L"A folder stands in the place of a file of the program's data:\n%s\nRename or move it: while it is there, "
     L"these data will not be saved.",
     L"Un dossier se trouve à la place d'un fichier des données du programme :\n%s\nRenommez-le ou déplacez-le : "
     L"tant qu'il est là, ces données ne seront pas enregistrées.",
     L"程序数据文件的位置上是一个文件夹：\n%s\n请将其重命名或移走：在此之前，这些数据不会被保存。"}};

// The service access file refused at start (core/ServiceAccess.h): the
// file named after the text.
const LangText4 kTxtAccessFileRefused = {
    {L"File di accesso di servizio non letto, valgono le password di fabbrica: ",
     L"Service access file not read, the factory passwords apply: ",
     L"Fichier d'accès de service non lu, les mots de passe d'usine s'appliquent : ",
     L"未读取服务访问文件，使用出厂密码："}};

// Where the program's data cannot be written, and why: a home folder that
// takes no file (read-only, full, not made); else a folder in the place of
// the settings file or of the AFE list names (each named, one a line); else
// a settings file that cannot be replaced (made read-only). Empty when all
// can be written.
struct DataPlace {
  UnicodeString Where;
  bool Folders = false;  // folders stand where the files belong
};
DataPlace UnwritableDataPlace() {
  const VxCmRecord& cm = _VxCm;
  if (!FolderWritable(cm.HomeFolder)) return {cm.HomeFolder};
  DataPlace folders{UnicodeString(), true};
  for (const UnicodeString* file : {&cm.SettingsFilePath, &cm.AfeListFilePath})
    if (!file->empty() && DirectoryExists(*file)) folders.Where += (folders.Where.empty() ? L"" : L"\n") + *file;
  if (!folders.Where.empty()) return folders;
  if (!FileReplaceable(cm.SettingsFilePath)) return {cm.SettingsFilePath};
  return {};
}

void TellDataNotWritable(const DataPlace& place) {
  UnicodeString text = Tx(place.Folders ? kTxtFolderInPlaceOfFile : kTxtDataFolderNotWritable);
  text.replace(text.find(L"%s"), 2, place.Where);
  Application->MessageBox(text, LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
}

// Whether this session's user was told that the data cannot be written
// (the start counts), and whether the program is closing: the main form's
// state, set again by each start.
bool g_dataNotWritableTold = false;
bool g_closing = false;

// A settings save that failed after the start (a window closing, a list
// chosen): the start's words, once a session; not while the program closes,
// which tells of its own last save.
void TellSettingsSaveFailed() {
  if (!FormMain || g_dataNotWritableTold || g_closing) return;
  g_dataNotWritableTold = true;
  const DataPlace place = UnwritableDataPlace();
  TellDataNotWritable(place.Where.empty() ? DataPlace{_VxCm.SettingsFilePath} : place);
}

}  // namespace

bool MainFrameSwitchPending(MainFrameLine line) { return LineOfDeviceType(Settings.DeviceType) != line; }

// The records of a line's frame. Taken by the frame's line, not by the
// device type marked active: a frame starting (and setting its model) runs
// before the switch marks its device type so.
static const LineGlobals* GlobalsOfLine(MainFrameLine line) {
  static constexpr uint8_t kDeviceTypeOf[LINE_COUNT] = {kDeviceVc1, kDeviceVc2Usb, kDeviceAfe};
  return line < LINE_COUNT ? LineGlobalsOf(kDeviceTypeOf[line]) : nullptr;
}

MainFrameLine LineOfDeviceType(unsigned deviceType) {
  switch (deviceType) {
    case 0:
      return LINE_VC1;
    case 1:
    case 2:
      return LINE_VC2;
    case 3:
      return LINE_AFE;
    default:
      return LINE_COUNT;
  }
}

void RegisterMainFrame(MainFrameLine line, MainFrameFactory factory) {
  if (line < LINE_COUNT) g_factories[line] = factory;
}

MainFrameFactory RegisteredMainFrame(MainFrameLine line) { return line < LINE_COUNT ? g_factories[line] : nullptr; }

void TMainFrame::MenuFlashWrite() { ShowFlashForm(L""); }

// ---------------------------------------------------------------- the form

TFormMain::TFormMain(TComponent* AOwner) : TForm(AOwner) {
  FormMain = this;
  Name = L"FormMain";
  Caption = L"Main";
  ClientWidth = 594;
  ClientHeight = 251;
  Position = poScreenCenter;
  DoubleBuffered = true;
  Font->Name = L"MS Sans Serif";
  Font->Size = 8;

  Timer_check = new TTimer(this, 1, false, Bind(this, &TFormMain::Timer_checkTimer));

  PopupMenuNull = new TPopupMenu(this);
  VC1ImageList_tree = new TImageList(this);
  VC2ImageList_tree = new TImageList(this);

  MainMenu_Main = new TMainMenu(this);
  TMenuItem* root = MainMenu_Main->Items;

  Menu_File = MakeItem(this, root, L"Menu_File");
  Menu_ArchivioDrive = MakeItem(this, Menu_File, L"Menu_ArchivioDrive");
  Menu_Carica_Drive =
      MakeItem(this, Menu_ArchivioDrive, L"Menu_Carica_Drive", Bind(this, &TFormMain::Menu_Carica_DriveClick));
  Menu_Salva_Drive =
      MakeItem(this, Menu_ArchivioDrive, L"Menu_Salva_Drive", Bind(this, &TFormMain::Menu_Salva_DriveClick));
  Menu_Salva_Drive->Enabled = false;
  Menu_ArchivioMotore = MakeItem(this, Menu_File, L"Menu_ArchivioMotore");
  Menu_Carica_Motore =
      MakeItem(this, Menu_ArchivioMotore, L"Menu_Carica_Motore", Bind(this, &TFormMain::Menu_Carica_MotoreClick));
  Menu_Salva_Motore =
      MakeItem(this, Menu_ArchivioMotore, L"Menu_Salva_Motore", Bind(this, &TFormMain::Menu_Salva_MotoreClick));
  Menu_Salva_Motore->Enabled = false;
  Menu_Parametridafile =
      MakeItem(this, Menu_File, L"Menu_Parametridafile", Bind(this, &TFormMain::Menu_ParametridafileClick));
  Menu_Parametridafile->Visible = false;
  N2 = MakeItem(this, Menu_File, L"N2");
  N2->Caption = L"-";
  Menu_Exit = MakeItem(this, Menu_File, L"Menu_Exit", Bind(this, &TFormMain::Menu_ExitClick));

  Menu_Comandi = MakeItem(this, root, L"Menu_Comandi");
  Menu_TipoDrive1 = MakeItem(this, Menu_Comandi, L"Menu_TipoDrive1");
  Menu_KELVO = MakeItem(this, Menu_TipoDrive1, L"Menu_KELVO", Bind(this, &TFormMain::Menu_KELVOClick));
  Menu_BRASKY = MakeItem(this, Menu_TipoDrive1, L"Menu_BRASKY", Bind(this, &TFormMain::Menu_BRASKYClick));
  Menu_ZEB = MakeItem(this, Menu_TipoDrive1, L"Menu_ZEB", Bind(this, &TFormMain::Menu_ZEBClick));
  for (TMenuItem* m : {Menu_KELVO, Menu_BRASKY, Menu_ZEB}) {
    m->RadioItem = true;
    m->GroupIndex = 1;
  }
  Menu_KELVO->AutoCheck = true;
  Menu_BRASKY->AutoCheck = true;
  Menu_CaricaDefault =
      MakeItem(this, Menu_Comandi, L"Menu_CaricaDefault", Bind(this, &TFormMain::Menu_CaricaDefaultClick));
  Menu_tar_sensor_pos =
      MakeItem(this, Menu_Comandi, L"Menu_tar_sensor_pos", Bind(this, &TFormMain::Menu_tar_sensor_posClick));
  Menu_Opzioni1 = MakeItem(this, Menu_Comandi, L"Menu_Opzioni1");
  Menu_Autosalva = MakeItem(this, Menu_Opzioni1, L"Menu_Autosalva", Bind(this, &TFormMain::Menu_AutosalvaClick));
  Menu_FlashWrite = MakeItem(this, Menu_Comandi, L"Menu_FlashWrite", Bind(this, &TFormMain::Menu_FlashWriteClick));
  N1 = MakeItem(this, Menu_Comandi, L"N1");
  N1->Caption = L"-";
  Menu_Password = MakeItem(this, Menu_Comandi, L"Menu_Password", Bind(this, &TFormMain::Menu_PasswordClick));

  Menu_Printx = MakeItem(this, root, L"Menu_Printx");
  Menu_AnteprimadiStampa =
      MakeItem(this, Menu_Printx, L"Menu_AnteprimadiStampa", Bind(this, &TFormMain::Menu_AnteprimadiStampaClick));
  Menu_AnteprimadiStampa->Enabled = false;
  Menu_Stampa = MakeItem(this, Menu_Printx, L"Menu_Stampa", Bind(this, &TFormMain::Menu_StampaClick));
  Menu_Stampa->Enabled = false;

  Menu_lingua = MakeItem(this, root, L"Menu_lingua");
  Menu_Italiano = MakeItem(this, Menu_lingua, L"Menu_Italiano", Bind(this, &TFormMain::Menu_ItalianoClick));
  Menu_Inglese = MakeItem(this, Menu_lingua, L"Menu_Inglese", Bind(this, &TFormMain::Menu_IngleseClick));
  Menu_Francese = MakeItem(this, Menu_lingua, L"Menu_Francese", Bind(this, &TFormMain::Menu_FranceseClick));
  Menu_Cinese = MakeItem(this, Menu_lingua, L"Menu_Cinese", Bind(this, &TFormMain::Menu_CineseClick));
  for (TMenuItem* m : {Menu_Italiano, Menu_Inglese, Menu_Francese, Menu_Cinese}) {
    m->RadioItem = true;
    m->GroupIndex = 2;
  }

  Menu_About = MakeItem(this, root, L"Menu_About");
  Menu_Ver_Drive = MakeItem(this, Menu_About, L"Menu_Ver_Drive", Bind(this, &TFormMain::Menu_Ver_DriveClick));
  Menu_Ver_Drive->Caption = BrandText(BRAND_PROGRAM_TITLE);

  Menu_Monitor = MakeItem(this, root, L"Menu_Monitor");
  Menu_MonitorI2t = MakeItem(this, Menu_Monitor, L"Menu_MonitorI2t", Bind(this, &TFormMain::Menu_MonitorI2tClick));
  Menu_Terminal = MakeItem(this, Menu_Monitor, L"Menu_Terminal", Bind(this, &TFormMain::Menu_TerminalClick));

  Menu = MainMenu_Main;
  SetMenuLanguage(0);  // the captions the window is designed with

  OnCreate = Bind(this, &TFormMain::FormCreate);
  OnShow = Bind(this, &TFormMain::FormShow);
  OnClose = Bind(this, &TFormMain::FormClose);
}

TFormMain::~TFormMain() {
  if (FormMain != this) return;
  FormMain = nullptr;
  g_SettingsSaveFailed = nullptr;
}

void TFormMain::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  for (auto& f : frames_)
    if (f == AComponent) f = nullptr;
}

TMainFrame* TFormMain::ExistingFrame() const {
  for (TMainFrame* f : frames_)
    if (f) return f;
  return nullptr;
}

MainFrameLine TFormMain::ExistingLine() const {
  for (unsigned i = 0; i < LINE_COUNT; ++i)
    if (frames_[i]) return static_cast<MainFrameLine>(i);
  return LINE_COUNT;
}

void TFormMain::SetMenuLanguage(unsigned lang) {
  if (lang > 3) lang = 1;
  for (const MenuText& t : kMenuTexts) (this->*t.Item)->Caption = UnicodeString(L"&") + t.Text.Text[lang];
  Menu_KELVO->Caption = UnicodeString(L"&") + BrandText(BRAND_MODEL_MENU_0 + 0);
  Menu_BRASKY->Caption = UnicodeString(L"&") + BrandText(BRAND_MODEL_MENU_0 + 1);
  Menu_ZEB->Caption = UnicodeString(L"&") + BrandText(BRAND_MODEL_MENU_0 + 2);
  SetFlashWriteEnabled(Menu_FlashWrite->Enabled());
}

void TFormMain::SetFlashWriteEnabled(bool on) {
  static const LangText4 kUsbOnly = {
      {L"La scrittura flash passa solo per USB: scegliere la connessione USB nel selettore del dispositivo",
       L"Flash writing works over USB only: choose the USB connection in the device selector",
       L"L'écriture flash passe uniquement par USB : choisissez la connexion USB dans le sélecteur d'appareil",
       L"闪存写入仅通过USB进行：请在设备选择器中选择USB连接"}};
  Menu_FlashWrite->Enabled = on;
  Menu_FlashWrite->Hint = on ? UnicodeString() : UnicodeString(Tx(kUsbOnly));
}

void TFormMain::SetupDeviceTypeSelector(TComboBox* combo) {
  if (!combo) return;
  combo->Style = csOwnerDrawFixed;
  combo->Items->Clear();
  for (unsigned i = 0; i < 3; ++i) combo->Items->Add(BrandText(BRAND_DEVICE_TYPE_0 + i));
  combo->ItemIndex = Settings.DeviceType < kDeviceAfe ? static_cast<int>(Settings.DeviceType) : -1;
  combo->OnDrawItem = [](TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState) {
    auto* cb = static_cast<TComboBox*>(Control);
    DrawDeviceTypeComboItem(cb->GetCanvas(), Rect, Index);
  };
}

// ---------------------------------------------------------------- start-up

void TFormMain::FormCreate(TObject*) {
  VxCmRecord& cm = _VxCm;
  cm._DebVx.DebugTextFile = nullptr;
  for (auto& f : frames_) f = nullptr;
  cm.ActiveDeviceType = kDeviceNone;

  if (g_MainFormServices.SortOscCatalogues) g_MainFormServices.SortOscCatalogues();

  LoadSettings();
  // Once, at start, in the user's language: the passwords the program now
  // asks for are the factory ones.
  const UnicodeString accessFile = cm.HomeFolder + L"/" + kServiceAccessFileName;
  bool accessRefused = false;
  LoadServiceAccess(accessFile, &accessRefused);
  if (accessRefused)
    Application->MessageBox(UnicodeString(Tx(kTxtAccessFileRefused)) + accessFile, LangText(TXT_ATTENZIONE),
                            MB_OK | MB_ICONWARNING);
  // Once, at start, after the settings were read or their defaults set: the
  // program runs on with what it has.
  g_closing = false;
  g_dataNotWritableTold = false;
  if (const DataPlace place = UnwritableDataPlace(); !place.Where.empty()) {
    g_dataNotWritableTold = true;
    TellDataNotWritable(place);
  }
  g_SettingsSaveFailed = &TellSettingsSaveFailed;
  if (Settings.DeviceType >= kDeviceAfe) Settings.DeviceType = kDeviceVc2Usb;
  // A drive maker's dictionary rows, before any main frame selects a line's
  // dictionary.
  DevLoadUserTables(cm.HomeFolder);

  cm.PrwDat = _Prw_Dat{};
  const std::size_t printers = Printer()->GetPrinters().size();
  // The PDF target counts: printing works with no system printer.
  cm.PrwDat.PrinterCount = static_cast<uint32_t>(PrintPrinterNames().size());
  // The system keeps its own default printer; only the selection is noted.
  if (printers >= 1) cm.PrwDat.PrinterIndex = static_cast<uint32_t>(std::max(0, Printer()->GetPrinterIndex()));

  cm._DebVx.DebugTextPath = GetCurrentDir() + L"/datdbx.txt";
  cm._DebVx.DebugTextFile = nullptr;

  if (!IsDeveloperSwitch(cm.CommandLine)) {
    Form_ImgLogox = new TForm_ImgLogox(Application);
    Form_ImgLogox->ShowModal();  // closes itself after about two seconds and is freed
    Form_ImgLogox = nullptr;
  }
}

void TFormMain::FormShow(TObject*) {
  // The stored size, no larger than the screen's work area: a page larger
  // than its host scrolls there, the window never grows by itself. Without
  // one the window is sized to the line's largest page once the line's
  // frame is there. On a screen smaller than the default size the window
  // keeps that size inside and is shown at the work area's, its inside
  // scrolling: every tool button and status cell can still be reached.
  // The default size is what a first start writes: a program ended then
  // without its window being closed (a kill, a lost session) leaves it as
  // if it were a size of the user's.
  const bool isDefault = Settings.MainWidth == kDefaultMainWidth && Settings.MainHeight == kDefaultMainHeight;
  const bool stored = !SettingsFromDefaults() && Settings.MainHeight && Settings.MainWidth && !isDefault;
  Height = std::min<int>(stored ? Settings.MainHeight : kDefaultMainHeight,
                         std::max<int>(Screen->WorkAreaHeight, kDefaultMainHeight));
  Width = std::min<int>(stored ? Settings.MainWidth : kDefaultMainWidth,
                        std::max<int>(Screen->WorkAreaWidth, kDefaultMainWidth));
  g_fitToLine = !stored;
  g_fittedWidth = Width();
  g_fittedHeight = Height();
  if (Settings.UiLanguage > 3) Settings.UiLanguage = 1;  // shown and ticked as English
  ShowToolkitLanguage(Settings.UiLanguage);
  switch (Settings.UiLanguage) {
    case 0:
      Menu_Italiano->Checked = true;
      break;
    case 1:
      Menu_Inglese->Checked = true;
      break;
    case 2:
      Menu_Francese->Checked = true;
      break;
    case 3:
      Menu_Cinese->Checked = true;
      break;
    default:
      break;
  }
  SwitchProductLine();
}

// ---------------------------------------------------------------- product line

void TFormMain::DestroyFrame(MainFrameLine line) {
  TMainFrame* f = frames_[line];
  frames_[line] = nullptr;
  delete f;
}

void TFormMain::SwitchProductLine() {
  // A frame's shut-down may show a message box, during which timers keep
  // running: never switch twice at once.
  if (switching_) return;
  if (_VxCm.ActiveDeviceType == Settings.DeviceType) return;
  switching_ = true;
  struct Reset {
    TFormMain* f;
    ~Reset() { f->switching_ = false; }
  } reset{this};

  for (unsigned i = 0; i < LINE_COUNT; ++i) {
    if (!frames_[i]) continue;
    frames_[i]->FrameShutdown();
    DestroyFrame(static_cast<MainFrameLine>(i));
  }

  const uint8_t type = Settings.DeviceType;
  const MainFrameLine line = LineOfDeviceType(type);
  switch (line) {
    case LINE_VC1:
      Menu_TipoDrive1->Visible = true;
      Menu_tar_sensor_pos->Visible = true;
      Menu_ArchivioMotore->Visible = true;
      Menu_Parametridafile->Visible = false;
      break;
    case LINE_VC2:
      Menu_TipoDrive1->Visible = true;
      Menu_tar_sensor_pos->Visible = true;
      Menu_ArchivioMotore->Visible = true;
      Menu_Parametridafile->Visible = true;
      break;
    case LINE_AFE:
      Menu_TipoDrive1->Visible = false;
      Menu_tar_sensor_pos->Visible = false;
      Menu_ArchivioMotore->Visible = false;
      Menu_Parametridafile->Visible = false;
      break;
    default:
      break;
  }
  ResetCurrentPageNodes(type);
  if (line < LINE_COUNT && g_factories[line]) {
    TMainFrame* f = g_factories[line](this);
    frames_[line] = f;
    if (f) {
      f->Parent = this;
      f->FrameStart();
    }
  }
  _VxCm.ActiveDeviceType = type;
  if (SizedByProgram(this)) FitToLargestPage(this, ExistingFrame(), type);
}

void TFormMain::PagesChanged(TTreeView* tree) {
  TMainFrame* f = ExistingFrame();
  // A line switch fits the new frame's tree itself once it stands.
  if (switching_ || !f || tree != PageTreeOf(f) || !SizedByProgram(this)) return;
  TScrollBox* host = PageHostOf(f);
  const PageNode** entry = CurrentPageNodeEntry(_VxCm.ActiveDeviceType, 0);
  if (!host || !entry) return;
  const TPoint page = NewPagesExtent(tree, *entry, host, g_fittedPages);
  FitToExtent(this, host, page, true);
}

void TFormMain::Timer_checkTimer(TObject*) {
  // One-shot: disabled first, so that a message box shown by a frame's
  // shut-down cannot bring the tick back while the switch runs.
  Timer_check->Enabled = false;
  SwitchProductLine();
}

// ---------------------------------------------------------------- closing

void TFormMain::FormClose(TObject*, TCloseAction& Action) {
  // The frame that exists is asked (it is the frame of DeviceType except
  // for the moment between a selector's choice and the switch).
  const MainFrameLine line = ExistingLine();
  if (line < LINE_COUNT) {
    // The frame's saves on the way out are told by the last one below.
    g_closing = true;
    Action = frames_[line]->FrameCanClose() == 2 ? caFree : caNone;
    if (Action == caFree) DestroyFrame(line);
    g_closing = false;
  }
  if (Action != caFree) return;
  Settings.MainHeight = static_cast<uint16_t>(std::clamp(Height(), 0, 65535));
  Settings.MainWidth = static_cast<uint16_t>(std::clamp(Width(), 0, 65535));
  SaveSettingsReported();
}

void TFormMain::Menu_ExitClick(TObject*) { Close(); }

// ---------------------------------------------------------------- commands

void TFormMain::Menu_Carica_DriveClick(TObject* Sender) {
  if (TMainFrame* f = ExistingFrame()) f->MenuLoadDrive(Sender);
}
void TFormMain::Menu_Salva_DriveClick(TObject* Sender) {
  if (TMainFrame* f = ExistingFrame()) f->MenuSaveDrive(Sender);
}
void TFormMain::Menu_Carica_MotoreClick(TObject* Sender) {
  if (TMainFrame* f = ExistingFrame()) f->MenuLoadMotor(Sender);
}
void TFormMain::Menu_Salva_MotoreClick(TObject* Sender) {
  if (TMainFrame* f = ExistingFrame()) f->MenuSaveMotor(Sender);
}
void TFormMain::Menu_ParametridafileClick(TObject*) { Vc2OpenFileRequest(L""); }
void TFormMain::Menu_CaricaDefaultClick(TObject* Sender) {
  if (TMainFrame* f = ExistingFrame()) f->MenuLoadDefaults(Sender);
}
void TFormMain::Menu_tar_sensor_posClick(TObject* Sender) {
  if (TMainFrame* f = ExistingFrame()) f->MenuPositionSensorTuning(Sender);
}
void TFormMain::Menu_AnteprimadiStampaClick(TObject* Sender) {
  if (TMainFrame* f = ExistingFrame()) f->MenuPrintPreview(Sender);
}
void TFormMain::Menu_StampaClick(TObject* Sender) {
  if (TMainFrame* f = ExistingFrame()) f->MenuPrint(Sender);
}
void TFormMain::Menu_FlashWriteClick(TObject*) {
  if (TMainFrame* f = ExistingFrame()) f->MenuFlashWrite();
}
void TFormMain::Menu_MonitorI2tClick(TObject*) {
  if (TMainFrame* f = ExistingFrame()) f->MenuMonitorI2t();
}
void TFormMain::Menu_TerminalClick(TObject*) {
  if (TMainFrame* f = ExistingFrame()) f->MenuTerminal();
}
void TFormMain::Menu_PasswordClick(TObject*) { ShowPasswordDialog(0); }

void TFormMain::Menu_AutosalvaClick(TObject*) {
  const MainFrameLine line = ExistingLine();
  if (line != LINE_VC1 && line != LINE_VC2) return;
  const LineGlobals* globals = GlobalsOfLine(line);
  if (!globals) return;
  Menu_Autosalva->Checked = !Menu_Autosalva->Checked;
  uint8_t& options = *globals->Options;
  if (Menu_Autosalva->Checked)
    options = static_cast<uint8_t>(options | OPT_AUTOSAVE);
  else
    options = static_cast<uint8_t>(options & ~OPT_AUTOSAVE);
  if (Stbarx* bar = *globals->Stbar) bar->Redraw();
}

void TFormMain::SetLanguage(unsigned lang, TMenuItem* item) {
  Settings.UiLanguage = static_cast<uint8_t>(lang);
  item->Checked = true;
  ShowToolkitLanguage(lang);
  SaveSettingsReported();
  if (TMainFrame* f = ExistingFrame())
    f->FrameLanguage(lang);
  else
    SetMenuLanguage(lang);
}
void TFormMain::Menu_ItalianoClick(TObject*) { SetLanguage(0, Menu_Italiano); }
void TFormMain::Menu_IngleseClick(TObject*) { SetLanguage(1, Menu_Inglese); }
void TFormMain::Menu_FranceseClick(TObject*) { SetLanguage(2, Menu_Francese); }
void TFormMain::Menu_CineseClick(TObject*) { SetLanguage(3, Menu_Cinese); }

void TFormMain::Menu_Ver_DriveClick(TObject*) {
  Form_AboutBox = new TForm_AboutBox(Application);
  Form_AboutBox->ShowModal();
  delete Form_AboutBox;
  Form_AboutBox = nullptr;
}

void TFormMain::SetModel(uint8_t bits, TMenuItem* item, bool zeb) {
  const MainFrameLine line = ExistingLine();
  TMainFrame* f = ExistingFrame();
  const LineGlobals* globals = GlobalsOfLine(line);
  if (globals && ((line == LINE_VC1 && !zeb) || line == LINE_VC2)) {
    uint8_t& options = *globals->Options;
    options = static_cast<uint8_t>((options & ~OPT_MODEL_MASK) | bits);
    f->FrameModelChanged();
    f->FrameReloadPage();
    if (zeb) f->FrameResetAnalogRefBlock();
  }
  item->Checked = true;
  SaveSettingsReported();
}
void TFormMain::Menu_KELVOClick(TObject*) { SetModel(0x00, Menu_KELVO, false); }
void TFormMain::Menu_BRASKYClick(TObject*) { SetModel(0x08, Menu_BRASKY, false); }
void TFormMain::Menu_ZEBClick(TObject*) { SetModel(0x10, Menu_ZEB, true); }

void TFormMain::SelectModelZeb() {
  if (Menu_ZEB->Checked) return;
  if (_VxCm._DrvAfeCm._Comx.LinkFlags[0].load() & 0x01) return;
  Menu_ZEBClick(Menu_ZEB);
}

// ---------------------------------------------------------------- free functions

void DrawDeviceTypeComboItem(TCanvas* canvas, const TRect& rect, int index) {
  if (!canvas) return;
  // The row is cleared first: the box's canvas keeps what other rows and
  // the closed box drew there before.
  canvas->FillRect(rect);
  const auto& glyphs = SelectorGlyphs();
  if (index < 0 || index >= static_cast<int>(glyphs.size())) return;
  // A glyph taller than the row stays inside it.
  const TRect savedClip = canvas->GetClipRect();
  canvas->SetClipRect(rect);
  int w = 0, h = 0;
  const auto& g = glyphs[static_cast<std::size_t>(index)];
  DrawBitmapDataCenteredSize(canvas, TRect(rect.Left, rect.Top, rect.Left + 18, rect.Bottom), g.data(), g.size(), w,
                             h);
  DrawTextInRect(canvas, TRect(rect.Left + 18, rect.Top, rect.Right, rect.Bottom), TEXT_ALIGN_LEFT,
                 BrandText(BRAND_DEVICE_TYPE_0 + static_cast<unsigned>(index)));
  canvas->SetClipRect(savedClip);
}

namespace {
int g_flashRxDepth = 0;
}

bool RunFlashRx() {
  if (!g_MainFormServices.ShowFlashRx) return false;
  struct Open {
    Open() { ++g_flashRxDepth; }
    ~Open() { --g_flashRxDepth; }
  } open;
  g_MainFormServices.ShowFlashRx();
  return true;
}

bool FlashRxShowing() { return g_flashRxDepth > 0; }

void ShowFlashForm(const UnicodeString& path) {
  _VxCm._DrvAfeCm._Comx._ComCtrl.FirmwarePath = path;
  if (!RunFlashRx()) ShowFunctionNotAvailable();
}

void Vc2OpenFileRequest(const UnicodeString& path) {
  _VxCm._DrvAfeCm.Vc2PendingFilePath = path;
  if (FormMain)
    if (TMainFrame* f = FormMain->Frame(LINE_VC2)) f->FrameShowParameterDictionary();
}

bool SaveSettingsReported() {
  // This save tells of its own failure; once told, a later save on the way
  // says nothing more.
  const bool told = std::exchange(g_dataNotWritableTold, true);
  if (SaveSettings()) {
    g_dataNotWritableTold = told;
    return true;
  }
  Application->MessageBox(UnicodeString(Tx(kTxtFileWriteFailed)) + L"\n" + _VxCm.SettingsFilePath,
                          LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
  return false;
}
