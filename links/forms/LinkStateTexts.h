// The link-state texts the USB main frames (VC2, AFE) show in their alarm
// panels and messages, in the four UI languages.
#pragma once
#include "core/Messaggi.h"

inline const LangText4 kLinkTxtAccessDenied = {{L"Accesso negato", L"Access denied", L"Accès refusé", L"拒绝访问"}};
inline const LangText4 kLinkTxtAlarm = {{L"ALLARME", L"ALARM", L"ALARME", L"警告"}};
inline const LangText4 kLinkTxtComEr = {{L"COM-Er", L"COM-Er", L"COM-Er", L"COM-错误"}};
inline const LangText4 kLinkTxtComOff = {{L"COM-Off", L"COM-Off", L"COM-Off", L"COM-离"}};
