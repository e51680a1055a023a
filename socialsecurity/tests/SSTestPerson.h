#pragma once
// A person for the scenario tests: a projected benefit of aPIA at FRA; a
// side's actions as text, to compare two lists line by line.
#include "core/types/Currency.h"
#include "socialsecurity/SSScenario.h"
#include "socialsecurity/SocialSecurityData.h"

#include <QStringList>
#include <string>

inline void MakeSSPerson(TSSPerson& aPerson, TDateTime aDOB, int aPIA, double aLifeExpectAge = 90)
{
    aPerson.SetDOB(aDOB);
    aPerson.SetLifeExpectAge(aLifeExpectAge);
    aPerson.SetBenefitMethod(ssbmProjectedValue);
    aPerson.SetSSIncomeFRA(Currency(aPIA));
}

// One line per action of aSide: its kind, date, the amount aAmount reads
// (to six places) and its notes.
inline std::string SSActionLines(const TSSPersonScenario& aSide, double (TSSAction::*aAmount)() const)
{
    QStringList lines;
    for (const TSSAction* a : aSide.Actions())
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(static_cast<int>(a->ActionType()))
                     .arg(a->DateInt())
                     .arg((a->*aAmount)(), 0, 'f', 6)
                     .arg(a->Notes().join(u'|'));
    return lines.join(u'\n').toStdString();
}
