/*
 * Holds the wordings of the parameter lists as constant four-language texts: single captions, and
 * short arrays naming the values of a coded field. Each text gives Italian, English, French and
 * Chinese in that order, which is the order of the context's language index; DrivePrintContext::Tx
 * picks one and falls back to English for an index past 3. Some entries are copied from the texts
 * of the pages, the tree, the alarms and the tool windows, so rewording one there rewords the
 * print too. A print line stores a text only when it fits its field, so a longer translation can
 * leave its column empty.
 */
#include "print/PrintLineTexts.h"

#include "core/texts/ToolWindowTexts.h"
#include "pages/AlarmTexts.h"
#include "pages/MotorTexts.h"
#include "pages/ParameterTexts.h"
#include "pages/TreeCaptionTexts.h"

namespace printline {

// The number in each label is its position in the array, so the entries can't be reordered without
// making the labels wrong.
const LangText4 kEncoderInputs[2] = {
    {{L"0 - Line driver/TTL", L"0 - Line driver/TTL", L"0 - Line driver/TTL", L"0 - 线驱动/TTL"}},
    {{L"1 - Open collector/Push Pull", L"1 - Open collector/Push Pull", L"1 - Collecteur ouvert/Push Pull",
      L"1 - 集电极开路/推挽"}},
};
// Position 0 is the limit to nominal current, position 1 the cyclic auto reset.
const LangText4 kI2tModes[2] = {
    {{L"Limite - Corr. Nom.", L"Limit - Nom. Curr.", L"Limite - Cour. Nom.", L"限制 - 额定电流"}},
    {{L"Auto Reset Cicli", L"Auto Reset Cyclic", L"Auto Reset Cyclique", L"自动复位循环"}},
};
// Here the first entry is shared with the parameter pages and the second belongs to the print
// alone, so a change of terms has to be made in both places.
const LangText4 kMeasuringModes[2] = {
    paramtext::kRisingEdge,
    {{L"Stato ingresso", L"Level input", L"Niveau entrée", L"输入电平"}},
};
// Three entries: a lookup that is given a pointer instead of the array must pass 3 as the count.
const LangText4 kPhasingModes[3] = {
    motortext::kAtTheFirstStart,
    motortext::kAtEveryStart,
    {{L"Dopo ogni reset", L"After each reset", L"Après chaque reset", L"每次复位后"}},
};
// The bracketed number is part of the printed text and must agree with the entry's position; the
// second entry brings its own wording from the parameter texts.
const LangText4 kProfileTypes[2] = {
    {{L"[0] Profilo \"S\"", L"[0] Profile \"S\"", L"[0] Profil \"S\"", L"[0] 曲线 \"S\""}},
    paramtext::k1ProfileTrap,
};
// All three names come from the parameter texts; only their order is decided here, and that order
// gives each code its meaning.
const LangText4 kSpeedSources[3] = {
    paramtext::kAnalog,
    paramtext::kInside,
    paramtext::kFrequency,
};
const LangText4 kStoredAuto[2] = {
    {{L"memrorizzato", L"stored", L"mémorisé", L"存储"}},
    {{L"auto reset", L"auto reset", L"auto reset", L"自动复位"}},
};
// The labels carry their own code, [0] for analog and [1] for inside, so position and label have
// to change together.
const LangText4 kTorqueSources[2] = {
    {{L"[0]Coppia Analogica", L"[0]Analog Torque", L"[0]Couple Analogique", L"[0]模拟转矩"}},
    {{L"[1]Coppia Interna", L"[1]Inside Torque", L"[1]Couple Interne", L"[1]内部转矩"}},
};
// From here on come mostly single captions, in alphabetical order of their names, with the wording
// either written out or taken from a shared text.
const LangText4 kTxtAdvancedSetup = {{L"Setup Avanzato", L"Advanced Setup", L"Réglage Avancé", L"高级设置"}};
const LangText4 kTxtAlarmMemory = {{L"Memoria Allarmi", L"Alarm Memory", L"Mémoire Alarmes", L"报警记录"}};
const LangText4 kTxtAlarmMode = treetext::kAlarmMode;
const LangText4 kTxtAuxSpeed = treetext::kAuxSpeed;
const LangText4 kTxtBrakingResistor = treetext::kBrakingResistor;
const LangText4 kTxtControlSet = {{L"Tipo Controllo", L"Control Set", L"Type Contrôle", L"控制类型"}};
const LangText4 kTxtCurrentRegulator = {
    {L"Regolatore Corrente", L"Current Regulator", L"Régulateur Courant", L"电流调节器"}};
const LangText4 kTxtDcBusThresholds = {{L"Soglie tensioni DCBUS", L"DCBUS Voltage Threshold",
                                        L"Seuils tension DCBUS", L"直流母线电压阈值"}};
const LangText4 kTxtDeviceName = {{L"Nome dispositivo", L"Device name", L"Nom appareil", L"设备名称"}};
const LangText4 kTxtDivisorCount = paramtext::kDivisorCountEncoder;
const LangText4 kTxtDriveSize = {{L"Taglia Drive", L"Drive Size", L"Taille Variateur", L"驱动器规格"}};
// The bare word, for rows whose context already says what is enabled; the I2t, notch and ramp
// captions name their object.
const LangText4 kTxtEnable = {{L"Abilita", L"Enable", L"Activer", L"启用"}};
const LangText4 kTxtEnableI2t = alarmtext::kEnableAlarmI2t;
const LangText4 kTxtEnableNotch = {{L"Abilita Notch", L"Enable Notch", L"Activer Notch", L"启用陷波"}};
const LangText4 kTxtEnableRamp = {{L"Abilita rampe", L"Enable ramp", L"Activer rampe", L"启用斜坡"}};
const LangText4 kTxtEncoderInput = tooltext::kEncoderInput;
const LangText4 kTxtEncoderType = {{L"Tipo encoder", L"Encoder type", L"Type codeur", L"编码器类型"}};
const LangText4 kTxtFactors = {{L"Fattori", L"Factors", L"Facteurs", L"因子"}};
const LangText4 kTxtFeedback = {{L"Feedback", L"Feedback", L"Feedback", L"反馈"}};
const LangText4 kTxtFieldBus = treetext::kFieldBus;
const LangText4 kTxtFilters = {{L"Filtri", L"Filters", L"Filtres", L"滤波器"}};
const LangText4 kTxtI2tTest = {{L"Test I2t", L"I2t Test", L"Test I2t", L"I2t 测试"}};
// Ends in a colon and a space in every language, so a name can be appended directly.
const LangText4 kTxtInputColon = {{L"Input: ", L"Input: ", L"Entrée: ", L"输入: "}};
const LangText4 kTxtInputFilter = {
    {L"Filtro ingressi digitali", L"Filter digital inputs", L"Filtre entrées numériques", L"数字输入滤波"}};
const LangText4 kTxtIpAddress = {{L"Indirizzo IP", L"IP address", L"Adresse IP", L"IP地址"}};
const LangText4 kTxtLimit = {{L"Limiti", L"Limit", L"Limites", L"限制"}};
const LangText4 kTxtMainSpeed = {{L"Velocità Principale", L"Main Speed", L"Vitesse Principale", L"主速度"}};
// Caption of the mode, whereas kTxtMeasuringPosition below is the caption of the measurement
// itself; the two are easily confused.
const LangText4 kTxtMeasuringMode = paramtext::kMeasuringPositionMode;
const LangText4 kTxtMeasuringPosition = {
    {L"Misura posizione", L"Measuring position", L"Mesure position", L"位置测量"}};
const LangText4 kTxtModbusControl = {{L"Controllo ModBus", L"ModBus Control", L"Contrôle ModBus", L"ModBus控制"}};
const LangText4 kTxtMotorBrake = {{L"Freno Motore", L"Motor Brake", L"Frein Moteur", L"电机制动器"}};
const LangText4 kTxtMotorData = {{L"Dati Motore", L"Motor Data", L"Données Moteur", L"电机数据"}};
const LangText4 kTxtNominalSpeed = tooltext::kNominalSpeed;
// Replaces a value rather than naming a row; the list has a grey colour for it, kPrintGrey.
const LangText4 kTxtOutOfRange = {{L"Fuori range!", L"Out of range!", L"Hors plage!", L"超出范围!"}};
// Deliberately the same word in all four languages, yet still a four-language text so that it can
// be passed wherever one is expected.
const LangText4 kTxtOutput = {{L"Output", L"Output", L"Output", L"Output"}};
const LangText4 kTxtOverVoltage = alarmtext::kOverVoltage;
const LangText4 kTxtPhasingMode = {
    {L"Modo encoder fasatura", L"Mode encoder phasing", L"Mode phasage codeur", L"编码器定相模式"}};
const LangText4 kTxtPositionData = {{L"Dati posizione", L"Position data", L"Données position", L"位置数据"}};
// Counts per magnet pitch, while kTxtPulsesRev counts per revolution; the resolution captions
// below form the same pair.
const LangText4 kTxtPulsesPitch = motortext::kPulsesMagnetPitch;
const LangText4 kTxtPulsesRev = {{L"Impulsi/giro", L"Pulses/revolution", L"Impulsions/tour", L"脉冲/转"}};
const LangText4 kTxtRadiatorFan = {{L"Ventola radiatore", L"Radiator fan", L"Ventilateur radiateur", L"散热器风扇"}};
// The parentheses belong to the text, so a caller that joins it to another caption adds none.
const LangText4 kTxtRelay = {{L"(Relé)", L"(Relay)", L"(Relais)", L"(继电器)"}};
const LangText4 kTxtReservedSetup = {{L"Setup Riservato", L"Reserved Setup", L"Réglage Réservé", L"保留设置"}};
const LangText4 kTxtResolutionPitch = motortext::kResolutionMagnetPitch;
const LangText4 kTxtResolutionRev = {{L"Risoluzione/giro", L"Resolution/revolution", L"Résolution/tour", L"分辨率/转"}};
const LangText4 kTxtReversePosition = {{L"Inverti posizione", L"Reverse position", L"Inverser position", L"反转位置"}};
const LangText4 kTxtReverseSpeed = {{L"Inverti Velocità", L"Reverse Speed", L"Inverser vitesse", L"反转速度"}};
const LangText4 kTxtSetting = treetext::kSetting;
const LangText4 kTxtSettingOut = {{L"Impostazione Out", L"Setting out", L"Réglage Out", L"输出设置"}};
const LangText4 kTxtSizesData = {{L"Dati taglia", L"Currents sizes data", L"Données tailles courants", L"电流规格数据"}};
const LangText4 kTxtSpeedRegulator = {
    {L"Regolatore Velocità", L"Speed Regulator", L"Régulateur Vitesse", L"速度调节器"}};
// Takes the tree's kTorque2 entry, not a text of the same name as this constant.
const LangText4 kTxtTorque = treetext::kTorque2;
const LangText4 kTxtType = {{L"Tipo", L"Type", L"Type", L"类型"}};
const LangText4 kTxtUnderVoltage = alarmtext::kUndervoltage;
const LangText4 kTxtVersion = motortext::kVersion;
const LangText4 kTxtVoltageSize = {{L"Taglia tensione", L"Voltage size", L"Taille tension", L"电压规格"}};
const LangText4 kTxtZeroCrossing = {{L"Passaggio per zero", L"Zero crossing", L"Passage par zéro", L"过零"}};
// Position 0 stops and restarts at zero, position 1 runs through it; both wordings are shared with
// the motor texts.
const LangText4 kZeroCrossing[2] = {
    motortext::k0StopStart,
    motortext::k1Continuous,
};

}  // namespace printline
