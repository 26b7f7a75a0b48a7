#include "vc2/machine/Vc2WinderParts.h"

#include "vc2/pages/Vc2PageWidgets.h"

const LangText4 kWinderRoleNames[3] = {{{L"Avvolgitore", L"Winder", L"Enrouleur", L"收卷机"}},
                                        {{L"Svolgitore", L"Unwinder", L"Dérouleur", L"放卷机"}},
                                        {{L"Guidafilo", L"Wire-guide", L"Guide-fil", L"导丝器"}}};
const LangText4 kWinderWireGuideModes[2] = {{{L"Continuo", L"Continuous", L"Continu", L"连续"}},
                                             {{L"Modo step", L"Step mode", L"Mode pas à pas", L"步进模式"}}};

const wchar_t* WinderRoleText(uint16_t role) { return Vc2TableText(kWinderRoleNames, role); }
