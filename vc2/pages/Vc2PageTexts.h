// Texts that more than one VC2 page shows: declared once, so the pages
// cannot drift apart in one of the languages.
#pragma once
#include "core/Messaggi.h"

#include "pages/TreeCaptionTexts.h"

// The Profinet interface's conformity (field-bus page and service page).
inline const LangText4 kTxtPnCompliance = {{L"Conformità", L"Compliance", L"Conformité", L"符合性"}};
inline const LangText4 kTxtPnNotConform = {
    {L"Non conforme PN-Spec", L"Not PN-Spec conform", L"Non conforme PN-Spec", L"不符合 PN-Spec"}};
inline const LangText4 kTxtPnConform = {
    {L"Conforme PN-Spec", L"PN-Spec conform", L"Conforme PN-Spec", L"符合 PN-Spec"}};
