/*
 * Supplies the storage for caption and value texts shared by the parameter lists, with the
 * wordings in the order Italian, English, French, Chinese. A few entries copy a text from another
 * module, so a wording changed there changes here too. The header's extern declarations give these
 * const objects external linkage; without that include each would stay private to this unit.
 */
#include "print/PrintTexts.h"

#include "core/texts/ControlDiagramTexts.h"
#include "core/texts/DriveControlTexts.h"
#include "pages/ParameterTexts.h"

// Pastes L onto the argument, which must therefore be a bare string literal: "Jerk" becomes
// L"Jerk" for all four languages.
#define SAME4(t) {{L##t, L##t, L##t, L##t}}

namespace printtext {

// Copied during initialisation, so the source text must already be set by then.
const LangText4 kTxtGearBox = diagramtext::kGearBoxMode;
const LangText4 kTxtEngaging = {{L"Aggancio", L"Engaging", L"Accrochage", L"啮合"}};
const LangText4 kTxtVelocityEngagement = {{L"Dati aggancio velocità", L"Velocity engagement data",
                                           L"Données accrochage vitesse", L"速度啮合数据"}};
const LangText4 kTxtPositionEngagement = {{L"Dati aggancio posizione", L"Position engagement data",
                                           L"Données accrochage position", L"位置啮合数据"}};
const LangText4 kTxtDisengaging = {{L"Sgancio", L"Disengaging", L"Décrochage", L"脱开"}};
const LangText4 kTxtVelocityDisengagement = {{L"Dati sgancio velocità", L"Velocity disengagement data",
                                              L"Données décrochage vitesse", L"速度脱开数据"}};
const LangText4 kTxtPositionDisengagement = {{L"Dati sgancio posizione", L"Position disengagement data",
                                              L"Données décrochage position", L"位置脱开数据"}};
const LangText4 kTxtPositionType = {{L"Tipo Posizione", L"Position type", L"Type Position", L"位置类型"}};
const LangText4 kAbsRel[2] = {
    {{L"Assoluto", L"Absolute", L"Absolu", L"绝对"}},
    {{L"Relativo", L"Relative", L"Relatif", L"相对"}},
};
const LangText4 kRoundingModes[2] = {SAME4("Jerk"), drivetext::kTime};
const LangText4 kTxtModeRounding = {{L"Modo arrotondamento", L"Mode rounding", L"Mode arrondi", L"圆滑模式"}};
const LangText4 kTxtEnablePosTorque = {{L"Abilita Pos-limite coppia", L"Enable Pos-Torque limit",
                                        L"Activer Pos-limite couple", L"启用位置转矩限制"}};
const LangText4 kTxtControlSetting = {{L"Impost. Controllo", L"Control Setting", L"Réglage Contrôle", L"控制设置"}};
const LangText4 kTxtPolarity = {{L"Polarità", L"Polarity", L"Polarité", L"极性"}};
const LangText4 kTxtInput = drivetext::kInput;
// The bracketed number in entries 1 and 2 equals their array position, so inserting or moving an
// entry breaks that match.
const LangText4 kFaultReactions[3] = {
    paramtext::k0DisablePower,
    {{L"[1] Rampa decelerazione", L"[1] Deceleration ramp", L"[1] Rampe de décélération", L"[1] 减速斜坡"}},
    {{L"[2] Limite coppia", L"[2] Torque limit", L"[2] Limite couple", L"[2] 转矩限制"}},
};
const LangText4 kTxtControlInOut = {{L"Controllo In Out", L"Control In Out", L"Contrôle In Out", L"输入输出控制"}};

}  // namespace printtext
