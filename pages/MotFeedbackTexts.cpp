/*
 * Defines the captions shared by the motor feedback pages, each in Italian, English, French and
 * Chinese, in that order. The header must stay included: a namespace-scope const is local to its
 * source file unless an extern declaration comes first, and the pages would then fail to link.
 */
#include "pages/MotFeedbackTexts.h"

const LangText4 kMotFbEncoderInput = {{L"Ingresso encoder", L"Encoder input", L"Entrée codeur", L"编码器输入"}};
const LangText4 kMotFbReverse = {{L"Inverti feedback", L"Reverse feedback", L"Inverser le retour", L"反转反馈"}};
const LangText4 kMotFbCogging = {
    {L"Compensazione cogging", L"Cogging compensation", L"Compensation du cogging", L"齿槽补偿"}};
const LangText4 kMotFbCoggingData = {{L"Dati cogging", L"Cogging data", L"Données de cogging", L"齿槽数据"}};
const LangText4 kMotFbHallIndex = {{L"Indice hall", L"Hall index", L"Indice Hall", L"霍尔索引"}};
const LangText4 kMotFbAlarmSystem = {{L"Sistema in Allarme", L"Alarm System", L"Système en alarme", L"系统报警"}};
// The same word fills all four places, so this caption does not change with the language.
const LangText4 kMotFbHome = {{L"Home", L"Home", L"Home", L"Home"}};
const LangText4 kMotFbStartParameters = {
    {L"Parametri start", L"Parameters start", L"Paramètres de démarrage", L"启动参数"}};
const LangText4 kMotFbCovarianceNoise = {{L"Covarianza-rumore", L"Covariance-noise", L"Covariance-bruit", L"协方差-噪声"}};
const LangText4 kMotFbSettings = {{L"Impostazioni", L"Setting", L"Réglages", L"设置"}};
const LangText4 kMotFbCurrent = {{L"Corrente", L"Current", L"Courant", L"电流"}};
const LangText4 kMotFbVelocity = {{L"Velocità", L"Velocity", L"Vitesse", L"速度"}};
const LangText4 kMotFbZeroCrossing = {{L"Passaggio per zero", L"Zero crossing", L"Passage par zéro", L"过零"}};
// This and the three texts below are what MotFbPitchTexts returns for a motor that is not linear,
// so a new wording here also changes the captions of pages that use that record.
const LangText4 kMotFbResolutionRev = {
    {L"Risoluzione/giro", L"Resolution/revolution", L"Résolution/tour", L"分辨率/转"}};
const LangText4 kMotFbPulsesRev = {{L"Impulsi/giro", L"Pulses/revolution", L"Impulsions/tour", L"脉冲/转"}};
const LangText4 kMotFbBitSingleTurn = {{L"Bit singolo giro", L"Bit single-turn", L"Bits monotour", L"单圈位数"}};
const LangText4 kMotFbBitMultiTurn = {{L"Bit multi giro", L"Bit multi-turn", L"Bits multitour", L"多圈位数"}};
