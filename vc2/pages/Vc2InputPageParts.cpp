/*
 * Supplies the texts, row controls, item drawing and input word display that several inputs pages
 * use. The digital input word reaches its panel by two routes: from the live block when the polled
 * list reads it, else from the drive's status record. Both end in Vc2InputWordPanel::Show, which
 * writes the caption only when the word is new or the panel was reset. Load resets the panel and
 * draws it at once; Refresh then keeps it current on each tick.
 */
#include "vc2/pages/Vc2InputPageParts.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "pages/PageBlocks.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/main/logic/Vc2WordBits.h"

const LangText4 kVc2TxtInputs = {{L"Ingressi", L"Inputs", L"Entrées", L"输入"}};
const LangText4 kVc2TxtDigitalInputs = {{L"Ingressi Digitali", L"Digital Input", L"Entrées numériques", L"数字输入"}};
const LangText4 kVc2TxtActiveLow = {{L"Attivo basso", L"Active low", L"Actif bas", L"低电平有效"}};
const LangText4 kVc2TxtActiveHigh = {{L"Attivo alto", L"Active high", L"Actif haut", L"高电平有效"}};
const LangText4 kVc2TxtOut2Option = {{L"Imposta Out2/(Analog2-In. Digit7)", L"Setting Out2/(Analog2-In. Digit7)",
                                      L"Réglage Out2/(Analog2-In. Digit7)", L"设置 Out2/(Analog2-In. Digit7)"}};
const wchar_t* const kVc2Out2Items[2] = {L"Analog2-In. Digit7", L"Output2"};
const LangText4 kVc2TxtMeasuring = {{L"Misura posizione", L"Measuring position", L"Mesure de position", L"位置测量"}};
const LangText4 kVc2TxtMeasuringMode = {
    {L"Modo misura posizione", L"Measuring position mode", L"Mode mesure de position", L"位置测量模式"}};
const LangText4 kVc2TxtContinuous = {{L"Continuo", L"Continuos", L"Continu", L"连续"}};
const LangText4 kVc2TxtOneShot = {{L"Singolo", L"One Shot", L"Unique", L"单次"}};
const LangText4 kVc2TxtLimitCW = {{L"Fine Corsa CW", L"Limit Switch CW", L"Fin de course CW", L"正向限位开关"}};
const LangText4 kVc2TxtLimitCCW = {{L"Fine Corsa CCW", L"Limit Switch CCW", L"Fin de course CCW", L"反向限位开关"}};
const LangText4 kVc2TxtPolarity = {{L"Polarità", L"Polarity", L"Polarité", L"极性"}};
const LangText4 kVc2TxtAddress = {{L"Indirizzo", L"Address", L"Adresse", L"地址"}};
const wchar_t* const kVc2AdcNames[3] = {L"ADC1", L"ADC2", L"ADC3"};

namespace {

const LangText4 kPosModes[5] = {
    {{L"Quota singola", L"Single position", L"Position unique", L"单一位置"}},
    {{L"Quota analogica", L"Analog position", L"Position analogique", L"模拟位置"}},
    {{L"Pos-Tab input-selezione", L"Pos-Tab input-selection", L"Pos-Tab entrée-sélection", L"位置表 输入选择"}},
    {{L"Pos-Tab ciclica", L"Pos-Tab cyclic", L"Pos-Tab cyclique", L"位置表 循环"}},
    {{L"Pos-Tab input-start", L"Pos-Tab input-start", L"Pos-Tab entrée-start", L"位置表 输入启动"}}};
const LangText4 kTabSpeed = {{L"Tab-Vel", L"Tab-Speed", L"Tab-Vit", L"速度表"}};

}  // namespace

UnicodeString Vc2ControlTypeName(uint16_t type) {
  // The bound is tested here because an unknown type must give an empty text, not the hyphens
  // DriveControlTypeName answers with.
  return type < kDriveControlTypeCount ? UnicodeString(DriveControlTypeName(type)) : L"";
}

UnicodeString Vc2ControlModeText(const uint8_t* image, uint16_t type) {
  if (!image) return kVc2NoValue;
  if (type == 3) {
    const uint16_t m = ImgU16(image, kVc2OffPosManagement);
    // The value comes from the image and indexes the table, so 5 and above must fall through to
    // the hyphens. Type 3 with management 3 gives "Pos-Tab cyclic".
    if (m < 5) return Tx(kPosModes[m]);
  } else if (type == 0 && ImgU16(image, kVc2OffSpeedRefType) == 3) {
    return Tx(kTabSpeed);
  }
  return kVc2NoValue;
}

TPanel* Vc2InputRowPanel(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  TPanel* p = NewPlainPanel(owner, parent, left, top, width, height);
  p->Font->Style = TFontStyles();
  p->Font->Color = clBlack;
  return p;
}

TComboBox* Vc2InputCombo(TComponent* owner, TWinControl* parent, int left, int width) {
  auto* c = new TComboBox(owner);
  c->Parent = parent;
  c->Style = csDropDownList;
  c->SetBounds(left, 2, width, 22);
  c->Font->Name = L"Arial";
  c->Font->Height = -12;
  return c;
}

UnicodeString Vc2BusInputCodeText(int code) {
  wchar_t buf[16];
  // Code 7 gives "[07]", 12 gives "[12]" and 120 gives "[120]"; a negative code gets no leading
  // zero.
  std::swprintf(buf, 16, code >= 0 && code <= 9 ? L"[0%d]" : L"[%d]", code);
  return buf;
}

void Vc2DrawInputFunctionItem(TComboBox* combo, int code, const TRect& rect, TOwnerDrawState state, TColor colour,
                              const wchar_t* name) {
  TCanvas* cv = combo->Canvas;
  const bool selected = state.Contains(odSelected);
  cv->Brush->Color = selected ? clHighlight : clWindow;
  cv->Brush->Style = bsSolid;
  cv->FillRect(rect);
  cv->Font->Style = TFontStyles();
  // In a disabled combo even the selected item keeps the given colour.
  cv->Font->Color = combo->Enabled() && selected ? clWhite : colour;
  const UnicodeString text = Vc2BusInputCodeText(code);
  // The column is measured from a fixed sample, not from this code, so the dashes of all items
  // below 100 line up although digit widths may differ. A code of 100 or more widens only its own
  // item.
  const int codeWidth = cv->TextWidth(code < 100 ? L"[00] " : L"[000] ");
  const int dashWidth = cv->TextWidth(L"- ");
  const int y = rect.Top + (rect.Bottom - rect.Top - cv->TextHeight(text)) / 2;
  // The row is already filled, so the texts are drawn without a background of their own.
  cv->Brush->Style = bsClear;
  cv->TextOut(rect.Left + (codeWidth - cv->TextWidth(text)) / 2, y, text);
  cv->TextOut(rect.Left + codeWidth + 1, y, L"-");
  const TRect nameRect(rect.Left + codeWidth + dashWidth, rect.Top, rect.Right, rect.Bottom);
  cv->TextRect(nameRect, nameRect.Left + 1, y, name ? name : L"");
}

// Sets only Top and ignores Visible, so a hidden control in the list still takes its room. From
// top 10, heights 24 and 30 put the controls at 10 and 36 and return 68.
int Vc2StackRows(std::initializer_list<TControl*> rows, int top) {
  for (TControl* r : rows) {
    r->Top = top;
    top += r->GetHeight() + 2;
  }
  return top;
}

void Vc2AddInputLiveDisplays(TVC2PageFrame& frame, TPanel* initial, TPanel* final, TPanel* delta,
                             TPanel* const adc[3], TPanel* speed) {
  using namespace Vc2Fields;
  frame.AddLiveDisplay(initial, Vc2Live(kInitialPosition), Vc2Show::Signed, 1, 0, true);
  frame.AddLiveDisplay(final, Vc2Live(kFinalPosition), Vc2Show::Signed, 1, 0, true);
  frame.AddLiveDisplay(delta, Vc2Live(kDeltaPosition), Vc2Show::Signed, 1, 0, true);
  frame.AddLiveDisplay(adc[0], Vc2Live(kADC116bits), Vc2Show::Signed, 1, 0, true);
  frame.AddLiveDisplay(adc[1], Vc2Live(kADC212bits), Vc2Show::Signed, 1, 0, true);
  frame.AddLiveDisplay(adc[2], Vc2Live(kADC312bits), Vc2Show::Signed, 1, 0, true);
  frame.AddLiveDisplay(speed, Vc2Live(kInputSpeedMeasured), Vc2Show::Scaled, 100, 2, true);
}

void Vc2LayoutAdcRow(TPanel* const adc[3], bool withAdc3, int width, int height) {
  adc[2]->Visible = withAdc3;
  if (withAdc3) {
    const int third = width / 3;
    adc[0]->SetBounds(0, 0, third - 2, height);
    adc[1]->SetBounds(third, 0, third - 2, height);
    // The last column takes what the integer division leaves: a width of 100 gives columns at 0,
    // 33 and 66 with widths 31, 31 and 34.
    adc[2]->SetBounds(2 * third, 0, width - 2 * third, height);
  } else {
    const int half = width / 2;
    adc[0]->SetBounds(0, 0, half - 2, height);
    adc[1]->SetBounds(half, 0, width - half, height);
  }
}

void Vc2FillLevelCombo(TComboBox* combo, bool high) {
  TVC2PageFrame::FillCombo2(combo, kVc2TxtActiveLow, kVc2TxtActiveHigh, high ? 1 : 0);
}

void Vc2FillOut2Combo(TComboBox* combo, uint16_t settingFlags2) {
  combo->Items->Clear();
  combo->Items->Add(kVc2Out2Items[0]);
  combo->Items->Add(kVc2Out2Items[1]);
  combo->ItemIndex = Vc2Bit(settingFlags2, 6) ? 1 : 0;
}

uint16_t Vc2StatusInputWord() {
  std::lock_guard<std::mutex> lock(_VC2.ImageLock);
  // Low byte first: A5h then 00h gives 00A5h. Both bytes are read under one lock, so a writer that
  // holds it cannot change one between the two reads.
  return static_cast<uint16_t>(_VC2.Status.Bytes24[2] | (_VC2.Status.Bytes24[3] << 8));
}

namespace {

// The word's address in the live block is also the key ReadBack looks it up by. A value read back
// is copied into the live block, so a later Load shows it without a new read. With no read-back
// the result is false, and both word and the live block stay as they were.
bool LiveInputWord(const TVC2PageFrame& frame, bool fromReadBack, uint16_t& word) {
  uint8_t* shown = _VC2.Live.Bytes + Vc2Fields::kDigitalInput_Live760.offset;
  const void* src = fromReadBack ? frame.ReadBack(shown) : shown;
  if (!src) return false;
  std::memcpy(&word, src, 2);
  if (fromReadBack) std::memcpy(shown, src, 2);
  return true;
}

}  // namespace

void Vc2InputWordPanel::Show(uint16_t word) {
  // shown_ is tested as well as the word, because a first word of 0 equals the initial word_ and
  // would otherwise never be drawn.
  if (shown_ && word == word_) return;
  word_ = word;
  shown_ = true;
  Panel->Caption = Vc2HexWord(word);
}

void Vc2InputWordPanel::Load(const TVC2PageFrame& frame, bool readByList) {
  // Whatever the panel showed before counts as stale, so the Show below writes the caption even
  // for an unchanged word.
  shown_ = false;
  if (frame.ViewIndex != 0) {
    Panel->Caption = kVc2NoValue;
    return;
  }
  uint16_t word = 0;
  if (readByList) {
    // The result can be ignored: without read-back the source is the live block itself, and the
    // call cannot fail.
    LiveInputWord(frame, false, word);
  } else {
    word = Vc2StatusInputWord();
  }
  Show(word);
}

void Vc2InputWordPanel::Refresh(const TVC2PageFrame& frame, const Vc2RefreshGate& gate, bool readByList) {
  if (frame.ViewIndex != 0) return;
  if (!gate.linkNormal) {
    // The hyphens are written once per loss of the link. Clearing shown_ makes the word reappear
    // when the link returns, even if it is the same one.
    if (shown_) Panel->Caption = kVc2NoValue;
    shown_ = false;
    return;
  }
  uint16_t word = 0;
  if (readByList) {
    // No read-back on this tick: the last word stays on the panel.
    if (!LiveInputWord(frame, true, word)) return;
  } else {
    word = Vc2StatusInputWord();
  }
  Show(word);
}
