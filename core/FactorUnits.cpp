// The fixed lists of the factor pages.
#include "core/FactorUnits.h"

#include <cstring>
#include <string>

#include "core/Factor.h"
#include "core/Messaggi.h"

namespace {

// Placeholder that FactorUserUnitText returns when it has no unit to show: a quantity above 2, or
// a choice byte past the end of its list. FactorUnitText uses the same five dashes for an index
// outside its own lists, so callers meet one placeholder whichever path produced the text.
constexpr const wchar_t* kNoUnit = L"-----";

// One selectable unit. The row's position in its table is the value stored in the record's choice
// byte and also the bracketed number at the start of the item text, so rows may be appended but
// not moved: a reordered table would give another meaning to choices already saved in factor
// files.
struct FactorUnitRow {
  // Long text for a selection list, with the index in brackets and, on the motor units, the shaft
  // or pole pitch it refers to. The four strings stand in the order Italian, English, French,
  // Chinese.
  LangText4 item;
  // Short text without index or reference, in the same language order. It already holds the time
  // part of a velocity or acceleration unit, so nothing is appended to it.
  LangText4 unit;
};
// A unit text the four languages write alike.
constexpr LangText4 Same(const wchar_t* unit) { return {{unit, unit, unit, unit}}; }

// Unit lists of a rotary and of a linear motor, by quantity. The English
// acceleration units of items 13, 14, 17 and 18 are kept as the drive's
// documentation gives them, though they name other units than the items
// of the other languages.
const FactorUnitRow kRotaryPos[11] = {
    {{{L"[00] Custom (applicazione)", L"[00] Custom (application)", L"[00] Custom (application)",
       L"[00] 自定义 (应用)"}},
     Same(L"Custom (App)")},
    {{{L"[01] Custom (etichetta)", L"[01] Custom (label)", L"[01] Custom (étiquette)", L"[01] 自定义 (标签)"}},
     Same(L"Custom (Label)")},
    {{{L"[02] Counts 16bits(asse motore)", L"[02] Counts 16bits(motor shaft)", L"[02] Points 16bits(arbre moteur)",
       L"[02] Counts 16位(电机轴)"}},
     {{L"Counts", L"Counts", L"Points", L"Counts"}}},
    {{{L"[03] Radianti(asse motore)", L"[03] Radian (motor shaft)", L"[03] Radian (arbre moteur)",
       L"[03] 弧度 (电机轴)"}},
     Same(L"Rad")},
    {{{L"[04] Radianti/10 (asse motore)", L"[04] Radian/10 (motor shaft)", L"[04] Radian/10 (arbre moteur)",
       L"[04] 弧度/10 (电机轴)"}},
     Same(L"Rad/10")},
    {{{L"[05] Radianti/10² (asse motore)", L"[05] Radian/10² (motor shaft)", L"[05] Radian/10² (arbre moteur)",
       L"[05] 弧度/10² (电机轴)"}},
     Same(L"Rad/10²")},
    {{{L"[06] Radianti/10³ (asse motore)", L"[06] Radian/10³ (motor shaft)", L"[06] Radian/10³ (arbre moteur)",
       L"[06] 弧度/10³ (电机轴)"}},
     Same(L"Rad/10³")},
    {{{L"[07] Gradi(asse motore)", L"[07] Degree (motor shaft)", L"[07] Degré (arbre moteur)", L"[07] 度 (电机轴)"}},
     Same(L"Deg")},
    {{{L"[08] Gradi/10 (asse motore)", L"[08] Degree/10 (motor shaft)", L"[08] Degré/10 (arbre moteur)",
       L"[08] 度/10 (电机轴)"}},
     Same(L"Deg/10")},
    {{{L"[09] Gradi/10² (asse motore)", L"[09] Degree/10² (motor shaft)", L"[09] Degré/10² (arbre moteur)",
       L"[09] 度/10² (电机轴)"}},
     Same(L"Deg/10²")},
    {{{L"[10] Gradi/10³ (asse motore)", L"[10] Degree/10³ (motor shaft)", L"[10] Degré/10³ (arbre moteur)",
       L"[10] 度/10³ (电机轴)"}},
     Same(L"Deg/10³")},
};
// Rows 0 to 10 follow the order of kRotaryPos, so one index names the same base unit for position
// and velocity: 7 is Deg there and Deg/s here. Rows 11 to 18 have no position counterpart: 11 to
// 14 are rpm divided by 1, 10, 10² and 10³, and 15 to 18 are rps in the same steps.
const FactorUnitRow kRotaryVel[19] = {
    {{{L"[00] Custom/s (applicazione)", L"[00] Custom/s (application)", L"[00] Custom/s (application)",
       L"[00] 自定义/s (应用)"}},
     Same(L"Custom (App)")},
    {{{L"[01] Custom/s (etichetta)", L"[01] Custom/s (label)", L"[01] Custom/s (étiquette)", L"[01] 自定义/s (标签)"}},
     Same(L"Custom (Label)")},
    {{{L"[02] Counts/s (asse motore)", L"[02] Counts/s 16bits(motor shaft)", L"[02] Points/s 16bits(arbre moteur)",
       L"[02] Counts/s 16位(电机轴)"}},
     {{L"Counts/s", L"Counts/s", L"Points/s", L"Counts/s"}}},
    {{{L"[03] Radianti/s (asse motore)", L"[03] Radian/s (motor shaft)", L"[03] Radian/s (arbre moteur)",
       L"[03] 弧度/s (电机轴)"}},
     Same(L"Rad/s")},
    {{{L"[04] Radianti/(10s) (asse motore)", L"[04] Radian/(10s) (motor shaft)", L"[04] Radian/(10s) (arbre moteur)",
       L"[04] 弧度/(10s) (电机轴)"}},
     Same(L"Rad/(10s)")},
    {{{L"[05] Radianti/(10²s) (asse motore)", L"[05] Radian/(10²s) (motor shaft)", L"[05] Radian/(10²s) (arbre moteur)",
       L"[05] 弧度/(10²s) (电机轴)"}},
     Same(L"Rad/(10²s)")},
    {{{L"[06] Radianti/(10³s) (asse motore)", L"[06] Radian/(10³s) (motor shaft)", L"[06] Radian/(10³s) (arbre moteur)",
       L"[06] 弧度/(10³s) (电机轴)"}},
     Same(L"Rad/(10³s)")},
    {{{L"[07] Gradi/s (asse motore)", L"[07] Degree/s (motor shaft)", L"[07] Degré/s (arbre moteur)",
       L"[07] 度/s (电机轴)"}},
     Same(L"Deg/s")},
    {{{L"[08] Gradi/(10s) (asse motore)", L"[08] Degree/(10s) (motor shaft)", L"[08] Degré/(10s) (arbre moteur)",
       L"[08] 度/(10s) (电机轴)"}},
     Same(L"Deg/(10s)")},
    {{{L"[09] Gradi/(10²s) (asse motore)", L"[09] Degree/(10²s) (motor shaft)", L"[09] Degré/(10²s) (arbre moteur)",
       L"[09] 度/(10²s) (电机轴)"}},
     Same(L"Deg/(10²s)")},
    {{{L"[10] Gradi/(10³s) (asse motore)", L"[10] Degree/(10³s) (motor shaft)", L"[10] Degré/(10³s) (arbre moteur)",
       L"[10] 度/(10³s) (电机轴)"}},
     Same(L"Deg/(10³s)")},
    {{{L"[11] RPM (asse motore)", L"[11] RPM (motor shaft)", L"[11] RPM (arbre moteur)", L"[11] RPM (电机轴)"}},
     Same(L"rpm")},
    {{{L"[12] RPM/10 (asse motore)", L"[12] RPM/10 (motor shaft)", L"[12] RPM/10 (arbre moteur)",
       L"[12] RPM/10 (电机轴)"}},
     Same(L"rpm/10")},
    {{{L"[13] RPM/10² (asse motore)", L"[13] RPM/10² (motor shaft)", L"[13] RPM/10² (arbre moteur)",
       L"[13] RPM/10² (电机轴)"}},
     Same(L"rpm/10²")},
    {{{L"[14] RPM/10³ (asse motore)", L"[14] RPM/10³ (motor shaft)", L"[14] RPM/10³ (arbre moteur)",
       L"[14] RPM/10³ (电机轴)"}},
     Same(L"rpm/10³")},
    {{{L"[15] RPS (asse motore)", L"[15] RPS (motor shaft)", L"[15] RPS (arbre moteur)", L"[15] RPS (电机轴)"}},
     Same(L"rps")},
    {{{L"[16] RPS/10 (asse motore)", L"[16] RPS/10 (motor shaft)", L"[16] RPS/10 (arbre moteur)",
       L"[16] RPS/10 (电机轴)"}},
     Same(L"rps/10")},
    {{{L"[17] RPS/10² (asse motore)", L"[17] RPS/10² (motor shaft)", L"[17] RPS/10² (arbre moteur)",
       L"[17] RPS/10² (电机轴)"}},
     Same(L"rps/10²")},
    {{{L"[18] RPS/10³ (asse motore)", L"[18] RPS/10³ (motor shaft)", L"[18] RPS/10³ (arbre moteur)",
       L"[18] RPS/10³ (电机轴)"}},
     Same(L"rps/10³")},
};
// Runs row by row parallel to kRotaryVel, each unit taken once more per second: index 11 is rpm
// there and rpm/s here. Same() is used only where all four short texts are identical; a row with
// any difference, even a blank as in the English "Rad/(10 s²)", spells out its four texts.
const FactorUnitRow kRotaryAcc[19] = {
    {{{L"[00] Custom/s² (applicazione)", L"[00] Custom/s² (application)", L"[00] Custom/s² (application)",
       L"[00] 自定义/s² (应用)"}},
     Same(L"Custom (App)")},
    {{{L"[01] Custom/s² (etichetta)", L"[01] Custom/s² (label)", L"[01] Custom/s² (étiquette)",
       L"[01] 自定义/s² (标签)"}},
     Same(L"Custom (Label)")},
    {{{L"[02] Counts/s² (asse motore)", L"[02] Counts/s² 16bits(motor shaft)", L"[02] Points/s² (arbre moteur)",
       L"[02] Counts/s² (电机轴)"}},
     {{L"Counts/s²", L"Counts/s²", L"Points/s²", L"Counts/s²"}}},
    {{{L"[03] Radianti/s² (asse motore)", L"[03] Radian/s² (motor shaft)", L"[03] Radian/s² (arbre moteur)",
       L"[03] 弧度/s² (电机轴)"}},
     Same(L"Rad/s²")},
    {{{L"[04] Radianti/(10s²) (asse motore)", L"[04] Radian/(10 s²) (motor shaft)",
       L"[04] Radian/(10s²) (arbre moteur)", L"[04] 弧度/(10s²) (电机轴)"}},
     {{L"Rad/(10s²)", L"Rad/(10 s²)", L"Rad/(10s²)", L"Rad/(10s²)"}}},
    {{{L"[05] Radianti/(10²s²) (asse motore)", L"[05] Radian/(10² s²) (motor shaft)",
       L"[05] Radian/(10²s²) (arbre moteur)", L"[05] 弧度/(10²s²) (电机轴)"}},
     {{L"Rad/(10²s²)", L"Rad/(10² s²)", L"Rad/(10²s²)", L"Rad/(10²s²)"}}},
    {{{L"[06] Radianti/(10³s²) (asse motore)", L"[06] Radian/(10³ s²) (motor shaft)",
       L"[06] Radian/(10³s²) (arbre moteur)", L"[06] 弧度/(10³s²) (电机轴)"}},
     {{L"Rad/(10³s²)", L"Rad/(10³ s²)", L"Rad/(10³s²)", L"Rad/(10³s²)"}}},
    {{{L"[07] Gradi/s² (asse motore)", L"[07] Degree/s² (motor shaft)", L"[07] Degré/s² (arbre moteur)",
       L"[07] 度/s² (电机轴)"}},
     Same(L"Deg/s²")},
    {{{L"[08] Gradi/(10s²) (asse motore)", L"[08] Degree/(10 s²) (motor shaft)", L"[08] Degré/(10s²) (arbre moteur)",
       L"[08] 度/(10s²) (电机轴)"}},
     {{L"Deg/(10s²)", L"Deg/(10 s²)", L"Deg/(10s²)", L"Deg/(10s²)"}}},
    {{{L"[09] Gradi/(10²s²) (asse motore)", L"[09] Degree/(10² s²) (motor shaft)", L"[09] Degré/(10²s²) (arbre moteur)",
       L"[09] 度/(10²s²) (电机轴)"}},
     {{L"Deg/(10²s²)", L"Deg/(10² s²)", L"Deg/(10²s²)", L"Deg/(10²s²)"}}},
    {{{L"[10] Gradi/(10³s²) (asse motore)", L"[10] Degree/(10³ s²) (motor shaft)", L"[10] Degré/(10³s²) (arbre moteur)",
       L"[10] 度/(10³s²) (电机轴)"}},
     {{L"Deg/(10³s²)", L"Deg/(10³ s²)", L"Deg/(10³s²)", L"Deg/(10³s²)"}}},
    {{{L"[11] RPM/s (asse motore)", L"[11] RPM/s (motor shaft)", L"[11] RPM/s (arbre moteur)", L"[11] RPM/s (电机轴)"}},
     Same(L"rpm/s")},
    {{{L"[12] RPM/(10s) (asse motore)", L"[12] RPM/(10s) (motor shaft)", L"[12] RPM/(10s) (arbre moteur)",
       L"[12] RPM/(10s) (电机轴)"}},
     Same(L"rpm/(10s)")},
    {{{L"[13] RPM/(10²s) (asse motore)", L"[13] RPM/(10s²) (motor shaft)", L"[13] RPM/(10²s) (arbre moteur)",
       L"[13] RPM/(10²s) (电机轴)"}},
     {{L"rpm/(10²s)", L"rpm/(10s²)", L"rpm/(10²s)", L"rpm/(10²s)"}}},
    {{{L"[14] RPM/(10³s) (asse motore)", L"[14] RPM/(10s³) (motor shaft)", L"[14] RPM/(10³s) (arbre moteur)",
       L"[14] RPM/(10³s) (电机轴)"}},
     {{L"rpm/(10³s)", L"rpm/(10s³)", L"rpm/(10³s)", L"rpm/(10³s)"}}},
    {{{L"[15] RPS/s(asse motore)", L"[15] RPS/s (motor shaft)", L"[15] RPS/s(arbre moteur)", L"[15] RPS/s(电机轴)"}},
     Same(L"rps/s")},
    {{{L"[16] RPS/(10s) (asse motore)", L"[16] RPS/(10s) (motor shaft)", L"[16] RPS/(10s) (arbre moteur)",
       L"[16] RPS/(10s) (电机轴)"}},
     Same(L"rps/(10s)")},
    {{{L"[17] RPS/(10²s) (asse motore)", L"[17] RPS/(10s²) (motor shaft)", L"[17] RPS/(10²s) (arbre moteur)",
       L"[17] RPS/(10²s) (电机轴)"}},
     {{L"rps/(10²s)", L"rps/(10s²)", L"rps/(10²s)", L"rps/(10²s)"}}},
    {{{L"[18] RPS/(10³s) (asse motore)", L"[18] RPS/(10s³) (motor shaft)", L"[18] RPS/(10³s) (arbre moteur)",
       L"[18] RPS/(10³s) (电机轴)"}},
     {{L"rps/(10³s)", L"rps/(10s³)", L"rps/(10³s)", L"rps/(10³s)"}}},
};
// A linear motor has no application entry, so its indices do not match the rotary ones: 0 is
// counts per pole pitch instead of the application unit, and 2 is mm where the rotary list has
// counts. Only index 1, the custom label, is common to both. The record therefore keeps separate
// choice bytes for linear motors.
const FactorUnitRow kLinearPos[8] = {
    {{{L"[00] Counts 16bits(passo polare)", L"[00] Counts 16bits(pole pitch)", L"[00] Points 16bits(pas polaire)",
       L"[00] Counts 16位(极距)"}},
     {{L"Counts", L"Step", L"Step", L"Step"}}},
    {{{L"[01] Custom (etichetta)", L"[01] Custom (label)", L"[01] Custom (étiquette)", L"[01] 自定义 (标签)"}},
     Same(L"Custom (Label)")},
    {{{L"[02] millimetri", L"[02] millimeters", L"[02] millimètres", L"[02] 毫米"}}, Same(L"mm")},
    {{{L"[03] millimetri/10", L"[03] millimeters/10", L"[03] millimètres/10", L"[03] 毫米/10"}}, Same(L"mm/10")},
    {{{L"[04] millimetri/10²", L"[04] millimeters/10²", L"[04] millimètres/10²", L"[04] 毫米/10²"}}, Same(L"mm/10²")},
    {{{L"[05] micron", L"[05] micron", L"[05] micron", L"[05] 微米"}}, Same(L"µm")},
    {{{L"[06] micron/10", L"[06] micron/10", L"[06] micron/10", L"[06] 微米/10"}}, Same(L"µm/10")},
    {{{L"[07] micron/10²", L"[07] micron/10²", L"[07] micron/10²", L"[07] 微米/10²"}}, Same(L"µm/10²")},
};
// Same eight rows in the same order as kLinearPos, per second: index 5 is µm there and µm/s here.
const FactorUnitRow kLinearVel[8] = {
    {{{L"[00] Counts/s 16bits(passo polare)", L"[00] Counts/s 16bits(pole pitch)", L"[00] Points/s 16bits(pas polaire)",
       L"[00] Counts/s 16位(极距)"}},
     {{L"Counts/s", L"Counts/s", L"Points/s", L"Counts/s"}}},
    {{{L"[01] Custom/s (etichetta)", L"[01] Custom/s (label)", L"[01] Custom/s (étiquette)", L"[01] 自定义/s (标签)"}},
     Same(L"Custom (Label)")},
    {{{L"[02] millimetri/s", L"[02] millimeters/s", L"[02] millimètres/s", L"[02] 毫米/s"}}, Same(L"mm/s")},
    {{{L"[03] millimetri/(10s)", L"[03] millimeters/(10s)", L"[03] millimètres/(10s)", L"[03] 毫米/(10s)"}},
     Same(L"mm/(10s)")},
    {{{L"[04] millimetri/(10²s)", L"[04] millimeters/(10²s)", L"[04] millimètres/(10²s)", L"[04] 毫米/(10²s)"}},
     Same(L"mm/(10²s)")},
    {{{L"[05] micron/s", L"[05] micron/s", L"[05] micron/s", L"[05] 微米/s"}}, Same(L"µm/s")},
    {{{L"[06] micron/(10s)", L"[06] micron/(10s)", L"[06] micron/(10s)", L"[06] 微米/(10s)"}}, Same(L"µm/(10s)")},
    {{{L"[07] micron/(10²s)", L"[07] micron/(10²s)", L"[07] micron/(10²s)", L"[07] 微米/(10²s)"}}, Same(L"µm/(10²s)")},
};
// Same order again, per second squared, so index 5 is µm/s². A row added to one linear table
// without the other two would break this match between the quantities.
const FactorUnitRow kLinearAcc[8] = {
    {{{L"[00] Counts/s² 16bits(passo polare)", L"[00] Counts/s² 16bits(pole pitch)",
       L"[00] Points/s² 16bits(pas polaire)", L"[00] Counts/s² 16位(极距)"}},
     {{L"Counts/s²", L"Counts/s²", L"Points/s²", L"Counts/s²"}}},
    {{{L"[01] Custom/s² (etichetta)", L"[01] Custom/s² (label)", L"[01] Custom/s² (étiquette)",
       L"[01] 自定义/s² (标签)"}},
     Same(L"Custom (Label)")},
    {{{L"[02] millimetri/s²", L"[02] millimeters/s²", L"[02] millimètres/s²", L"[02] 毫米/s²"}}, Same(L"mm/s²")},
    {{{L"[03] millimetri/(10s²)", L"[03] millimeters/(10s²)", L"[03] millimètres/(10s²)", L"[03] 毫米/(10s²)"}},
     Same(L"mm/(10s²)")},
    {{{L"[04] millimetri/(10²s²)", L"[04] millimeters/(10²s²)", L"[04] millimètres/(10²s²)", L"[04] 毫米/(10²s²)"}},
     Same(L"mm/(10²s²)")},
    {{{L"[05] micron/s²", L"[05] micron/s²", L"[05] micron/s²", L"[05] 微米/s²"}}, Same(L"µm/s²")},
    {{{L"[06] micron/(10s²)", L"[06] micron/(10s²)", L"[06] micron/(10s²)", L"[06] 微米/(10s²)"}}, Same(L"µm/(10s²)")},
    {{{L"[07] micron/(10²s²)", L"[07] micron/(10²s²)", L"[07] micron/(10²s²)", L"[07] 微米/(10²s²)"}},
     Same(L"µm/(10²s²)")},
};

// Lets tables of different length share one lookup. The array size is lost when a table becomes a
// pointer, so the length has to travel beside it.
struct UnitList {
  const FactorUnitRow* rows;
  // Number of rows behind the pointer, and the only bound the lookups test an index against.
  std::size_t count;
};
// First index 0 for a rotary and 1 for a linear motor, second index the quantity: 0 position, 1
// velocity, 2 acceleration. The counts are typed by hand and must change together with the table
// sizes: one too large lets a lookup read past the table, one too small hides its last rows.
const UnitList kLists[2][3] = {{{kRotaryPos, 11}, {kRotaryVel, 19}, {kRotaryAcc, 19}},
                               {{kLinearPos, 8}, {kLinearVel, 8}, {kLinearAcc, 8}}};

// Names of the mechanics, indexed by application type. The leading digit is that index, and the
// record's field comments use the same numbers, for example 3 for the toothed belt with its tooth
// pitch and teeth count. The order is therefore fixed by the saved records.
const LangText4 kAppTypes[8] = {
    {{L"0 - Asse disco (misura angolare)", L"0 - Disk axis (angular measurement)", L"0 - Axe disque (mesure angulaire)",
      L"0 - 圆盘轴 (角度测量)"}},
    {{L"1 - Asse disco (misura lineare)", L"1 - Disk axis (linear measurement)", L"1 - Axe disque (mesure linéaire)",
      L"1 - 圆盘轴 (线性测量)"}},
    {{L"2 - Asse nastro (cinghia piatta)", L"2 - Axis conveyor belt (flat belts)",
      L"2 - Axe convoyeur (courroie plate)", L"2 - 输送带轴 (平皮带)"}},
    {{L"3 - Asse nastro (cinghia dentata)", L"3 - Axis conveyor belt (toothed belt)",
      L"3 - Axe convoyeur (courroie crantée)", L"3 - 输送带轴 (齿形带)"}},
    {{L"4 - Asse trasmissione (cinghia piatta)", L"4 - Transmission axis  (flat belts)",
      L"4 - Axe de transmission (courroie plate)", L"4 - 传动轴 (平皮带)"}},
    {{L"5 - Asse trasmissione (cinghia dentata)", L"5 - Transmission axis  (toothed belt)",
      L"5 - Axe de transmission (courroie crantée)", L"5 - 传动轴 (齿形带)"}},
    {{L"6 - Asse con vite senza fine", L"6 - Axis with worm", L"6 - Axe à vis sans fin", L"6 - 蜗杆轴"}},
    {{L"7 - Asse con motore albero cavo", L"7 - Axis motor with hollow shaft", L"7 - Axe moteur à arbre creux",
      L"7 - 空心轴电机轴"}}};

// Time part by quantity, needed only for the custom label, which is stored as a bare name: "label"
// becomes "label", "label/s" or "label/s²".
const wchar_t* const kSuffix[3] = {L"", L"/s", L"/s²"};

}  // namespace

// Gives 0 for a quantity above 2 without touching kLists. The two lookups below rely on this: with
// a count of 0 every index fails their test, so they need no check of q of their own.
std::size_t FactorUserUnitCount(bool linear, unsigned q) { return q < 3 ? kLists[linear ? 1 : 0][q].count : 0; }

const wchar_t* FactorUserUnitItem(bool linear, unsigned q, std::size_t index) {
  // Must come before the table access, since it covers both a row past the end and a bad quantity.
  // For rotary position index 11 is refused, while for rotary velocity the same 11 is RPM.
  if (index >= FactorUserUnitCount(linear, q)) return nullptr;
  return Tx(kLists[linear ? 1 : 0][q].rows[index].item);
}

// Looks up the table text only. For the custom rows it gives the fixed "Custom (App)" or "Custom
// (Label)", the same for all three quantities; FactorUserUnitText resolves those choices to the
// record's real unit.
const wchar_t* FactorUserUnitShort(bool linear, unsigned q, std::size_t index) {
  if (index >= FactorUserUnitCount(linear, q)) return nullptr;
  return Tx(kLists[linear ? 1 : 0][q].rows[index].unit);
}

// Resolves the record's choice in order: the custom label, then on a rotary motor the application
// unit, and last the fixed tables. The special cases must come first, because the tables also have
// rows for them, with only a general text.
UnicodeString FactorUserUnitText(const FactorAppRecord& r, bool linear, unsigned q) {
  // Guards the field access and kSuffix below, both of which have exactly three entries.
  if (q > 2) return kNoUnit;
  // Steps from the position choice to the velocity and acceleration choices as neighbouring bytes.
  // This depends on FactorAppRecord keeping each group of three uint8_t fields adjacent and in
  // this order; a field put between them would make q pick the wrong choice.
  const uint8_t c = linear ? (&r.LinearPositionChoice)[q] : (&r.PositionChoice)[q];
  // Choice 1 is the label in all six lists, so this test needs no motor type. With label "turn"
  // and q = 2 the result is "turn/s²"; an empty label leaves just the suffix.
  if (c == 1) return FactorLabelText(r) + kSuffix[q];
  // Only for a rotary motor: there 0 means the unit that follows from the application data. On a
  // linear motor 0 means counts and goes on to the table.
  if (!linear && c == 0) return FactorUnitText(r, q);
  const wchar_t* s = FactorUserUnitShort(linear, q, c);
  // A choice byte can hold up to 255, far past the lists, and the lookup then returns null. The
  // test turns that into the placeholder before a string is built from the pointer.
  return s ? UnicodeString(s) : UnicodeString(kNoUnit);
}

// Returns null past the end, so the caller has to test the result before using it as text. The
// bound is kFactorAppTypeCount and not the array itself, so that constant must not exceed the
// eight rows of kAppTypes.
const wchar_t* FactorAppTypeName(std::size_t index) {
  return index < kFactorAppTypeCount ? Tx(kAppTypes[index]) : nullptr;
}

// Widens the stored bytes one by one, each byte value becoming the character code. The counterpart
// is StoreFactorLabel.
UnicodeString FactorLabelText(const FactorAppRecord& r) {
  std::wstring s;
  // Stops at the first zero byte or after six bytes, whichever comes first, so a label that fills
  // the whole field without a terminator is still read within its bounds.
  for (std::size_t i = 0; i < sizeof r.Label && r.Label[i]; ++i)
    s += static_cast<wchar_t>(static_cast<uint8_t>(r.Label[i]));
  // A label starting with a zero byte gives an empty string here, not the placeholder.
  return s;
}

// Returns false for a text that is too long and leaves the old label as it was, since the length
// is tested before the field is cleared. An empty text is accepted and clears the label.
bool StoreFactorLabel(FactorAppRecord& r, const UnicodeString& text) {
  // Five characters at most, so that the sixth byte of the field stays zero as the terminator.
  if (text.size() > 5) return false;
  // Clears the tail of a longer earlier label: storing "mm" over "label" must leave two letters
  // and four zeros, otherwise it would read back as "mmbel".
  std::memset(r.Label, 0, sizeof r.Label);
  // Keeps one byte per character. Codes up to 255 survive the round trip: é is stored as 0xE9 and
  // FactorLabelText widens it back to the same character.
  for (std::size_t i = 0; i < text.size(); ++i) r.Label[i] = static_cast<char>(static_cast<uint8_t>(text[i]));
  return true;
}
