/*
 * Builds and fills the rows that show eight sensor values twice, in hexadecimal and in decimal.
 * The constructor makes the panels, Texts captions them, and Show formats one value from the watch
 * list's shown copy. Refresh compares these copies with the frame's read-back bytes, takes over
 * those that differ and reports them as a bit mask. One index selects the panels, the caption and
 * the list entry, so the list passed in must start with these eight values in this order.
 */
#include "vc2/fieldbus/profi/Vc2PrfSensorRows.h"

#include <cstring>

#include "core/Messaggi.h"
#include "core/texts/DriveControlTexts.h"
#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"

namespace {

const LangText4 kTxtPositionSensor = {
    {L"Sensore Posizione", L"Position Sensor", L"Capteur de position", L"位置传感器"}};

// Bits 0..3 of both words: the function the sensor runs.
constexpr BitNameRecord kFunction[4] = {
    MakeBitName(u"Funzione 1", u"Function 1", u"Fonction 1", u"功能 1"),
    MakeBitName(u"Funzione 2", u"Function 2", u"Fonction 2", u"功能 2"),
    MakeBitName(u"Funzione 3", u"Function 3", u"Fonction 3", u"功能 3"),
    MakeBitName(u"Funzione 4", u"Function 4", u"Fonction 4", u"功能 4"),
};
constexpr BitNameRecord kReserved = MakeBitName(drivetext::kReserved, false);

}  // namespace

// The position in the table is the bit number: entry 11 names mask 0x0800. Unused bits keep a
// reserved entry so that the later names do not move down.
const BitNameRecord kPrfSensorControlBits[16] = {
    kFunction[0], kFunction[1], kFunction[2], kFunction[3],
    MakeBitName(u"Comando 1", u"Command 1", u"Commande 1", u"命令 1"),
    MakeBitName(u"Comando 2", u"Command 2", u"Commande 2", u"命令 2"),
    MakeBitName(u"Comando 3", u"Command 3", u"Commande 3", u"命令 3"),
    MakeBitName(u"Rif-mark/Misura-pos", u"Ref-mark/Measure-pos", u"Repère réf./Mesure pos.", u"参考标记/位置测量"),
    kReserved,
    kReserved,
    kReserved,
    MakeBitName(u"Modo set/shift home pos", u"Home set/shift home pos", u"Mode déf./décal. pos. origine", u"原点设置/偏移模式"),
    MakeBitName(u"Richiesta set/shift home pos", u"Request set/shift home pos", u"Demande déf./décal. pos. origine",
        u"请求原点设置/偏移"),
    MakeBitName(u"Richiesta abs val cyc", u"Request abs val cyc", u"Demande val. abs. cyclique", u"请求循环绝对值"),
    MakeBitName(u"Attiva parking", u"Activate parking", u"Activer stationnement", u"激活驻留"),
    MakeBitName(u"Ack error sensore", u"Ack sensor error", u"Acquitter erreur capteur", u"确认传感器错误"),
};

// Indexed by bit number like the control table, but the two differ from bit 4 up, so they cannot
// be swapped. Bit 15 reports the error here and acknowledges it there.
const BitNameRecord kPrfSensorStatusBits[16] = {
    kFunction[0], kFunction[1], kFunction[2], kFunction[3],
    MakeBitName(u"Valore 1", u"Value 1", u"Valeur 1", u"值 1"),
    MakeBitName(u"Valore 2", u"Value 2", u"Valeur 2", u"值 2"),
    MakeBitName(u"Valore 3", u"Value 3", u"Valeur 3", u"值 3"),
    MakeBitName(u"Valore 4", u"Value 4", u"Valeur 4", u"值 4"),
    MakeBitName(u"Sonda 1 attiva", u"Probe 1 deflected", u"Palpeur 1 actif", u"探针 1 触发"),
    MakeBitName(u"Sonda 2 attiva", u"Probe 2 deflected", u"Palpeur 2 actif", u"探针 2 触发"),
    kReserved,
    MakeBitName(u"Errore ack", u"Error ack", u"Acquittement erreur", u"错误确认"),
    MakeBitName(u"Set/shift home pos eseguita", u"Set/shift home pos executed", u"Déf./décal. pos. origine exécuté",
        u"原点设置/偏移已执行"),
    MakeBitName(u"Abs val cyc inviato", u"Transmit abs val cyc", u"Val. abs. cyclique transmise", u"循环绝对值已发送"),
    MakeBitName(u"Parking attivo", u"Parking sensor active", u"Capteur en stationnement", u"驻留传感器激活"),
    MakeBitName(u"Error sensore", u"Sensor error", u"Erreur capteur", u"传感器错误"),
};

// The sensor number counts from 0 and the caption from 1; a value other than 0 gives "2".
UnicodeString Vc2PrfSensorTabCaption(int sensor) {
  return UnicodeString(Tx(kTxtPositionSensor)) + (sensor == 0 ? L" 1" : L" 2");
}

Vc2PrfSensorRows::Vc2PrfSensorRows(TPageFrame* frame, TWinControl* sensor1, TWinControl* sensor2) : frame_(frame) {
  for (int i = 0; i < kPrfSensorValues; ++i) {
    // Rows 0 to 3 go to the first parent and 4 to 7 to the second, matching the list order of four
    // values per sensor.
    TPanel* row = frame->NewRowPanel(i < 4 ? sensor1 : sensor2, 28);
    Caption[i] = row;
    Dec[i] = NewValuePanel(frame, row, 100);
    Hex[i] = NewValuePanel(frame, row, 100);
  }
}

void Vc2PrfSensorRows::Texts() {
  // Same order as VC2_PRF_SENSOR_VALUE_FIELDS; a change in one without the other would put
  // captions beside the wrong values.
  static const DictLiveField kFields[kPrfSensorValues] = {
      Vc2Fields::kG1STWSensor1ControlWord,       Vc2Fields::kG1ZSWSensor1StatusWord,
      Vc2Fields::kG1XIST1Sensor1PosActualValue1, Vc2Fields::kG1XIST2Sensor1PosActualValue2,
      Vc2Fields::kG2STWSensor2ControlWord,       Vc2Fields::kG2ZSWSensor2StatusWord,
      Vc2Fields::kG2XIST1Sensor2PosActualValue1, Vc2Fields::kG2XIST2Sensor2PosActualValue2};
  for (int i = 0; i < kPrfSensorValues; ++i) Caption[i]->Caption = Tx(DictNames(kFields[i]));
}

// A missing shown copy also gives 0, so a result of 0 does not prove that the word was read.
uint16_t Vc2PrfSensorRows::Word(PageWatchList& list, int i) {
  uint16_t w = 0;
  if (PrfSensorValueIsWord(i) && list.Shown(i)) std::memcpy(&w, list.Shown(i), 2);
  return w;
}

void Vc2PrfSensorRows::Show(PageWatchList& list, int i) {
  const void* shown = list.Shown(i);
  // Both tests come before the bytes are read: a null copy cannot be formatted, and a left-out
  // value shows as missing even if a copy exists.
  if (!shown || list.LeftOut(i)) {
    ShowNoValue(i);
    return;
  }
  if (PrfSensorValueIsWord(i)) {
    uint16_t w;
    std::memcpy(&w, shown, 2);
    // Bytes holding 0x1A2B show as "1A2Bh" here and as "6699" in the decimal panel.
    Hex[i]->Caption = PageHexWord(w);
    Dec[i]->Caption = std::to_wstring(w);
  } else {
    // The signed type matters for the decimal panel: the bits FFFFFFFE show there as "-2", while
    // the cast keeps the hexadecimal text free of a sign.
    int32_t v;
    std::memcpy(&v, shown, 4);
    Hex[i]->Caption = PageHexDword(static_cast<uint32_t>(v));
    Dec[i]->Caption = std::to_wstring(v);
  }
}

void Vc2PrfSensorRows::ShowAll(PageWatchList& list) {
  for (int i = 0; i < kPrfSensorValues; ++i) Show(list, i);
}

void Vc2PrfSensorRows::ShowNoValue(int i) {
  Hex[i]->Caption = kPageNoValue;
  Dec[i]->Caption = kPageNoValue;
}

void Vc2PrfSensorRows::Hyphens() {
  for (int i = 0; i < kPrfSensorValues; ++i) ShowNoValue(i);
}

unsigned Vc2PrfSensorRows::Refresh(PageWatchList& list) {
  unsigned changed = 0;
  // The second bound lets a shorter list be passed; entries after the eighth are not looked at.
  for (int i = 0; i < kPrfSensorValues && i < list.Count(); ++i) {
    void* shown = list.Shown(i);
    const void* rb = shown ? frame_->ReadBack(shown) : nullptr;
    const uint8_t size = list.Field(i).size;
    // A value without a shown copy or a read-back, one left out, or one with equal bytes keeps its
    // panels and its result bit stays 0.
    if (!rb || list.LeftOut(i) || std::memcmp(rb, shown, size) == 0) continue;
    // The copy must be updated before Show, which formats the shown copy and not the read-back.
    std::memcpy(shown, rb, size);
    Show(list, i);
    // Changes in values 0 and 5 give 0x21, so a caller can test bits 0, 1, 4 and 5 to learn
    // whether a word changed.
    changed |= 1u << i;
  }
  return changed;
}
