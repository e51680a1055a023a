// The enumerations of the federal annuity account's inputs, their texts,
// and the two age and rate rules its companions share.
#include "federal/FedAccountIntf.h"

#include <algorithm>
#include <cmath>

QString FedEmployeeTypeText(TFedEmployeeType aValue)
{
    switch (aValue)
    {
    case fetRegular: return QStringLiteral("Regular");
    case fetFirefighter: return QStringLiteral("Firefighter");
    case fetLawEnforcement: return QStringLiteral("Law Enforcement");
    case fetAirTrafficControl: return QStringLiteral("Air Traffic Control");
    case fetCustomsBorderPatrol: return QStringLiteral("Custom & Border Patrol");
    case fetMilitaryReserveTech: return QStringLiteral("Military Reserve Tech.");
    }
    return {};
}

QString FedRetirementTypeText(TFedRetirementType aValue)
{
    switch (aValue)
    {
    case frtRegular: return QStringLiteral("Regular");
    case frtVERA: return QStringLiteral("Voluntary Early Retirement Authority (VERA)");
    case frtVSIP: return QStringLiteral("Voluntary Separation Incentive Payment (VSIP)");
    case frtMandatory: return QStringLiteral("Mandatory");
    }
    return {};
}

QString FedDistStartMethodText(TFedDistStartMethod aValue)
{
    switch (aValue)
    {
    case fdsmNoPenaltyAge: return QStringLiteral("No Penalty Age");
    case fdsmEarliestPossible: return QStringLiteral("Earliest Possible");
    case fdsmSpecificAge: return QStringLiteral("Specific Age");
    }
    return {};
}

QString FedYesNoText(bool aValue)
{
    return aValue ? QStringLiteral("Yes") : QStringLiteral("No");
}

double FedMRA(int aBirthYear, bool aIsFERS)
{
    if (!aIsFERS)
        return 55;
    // 5 U.S.C. 8412(h): two months a year from 1948 to 1953 and from 1965
    // to 1970, level between.
    const int year = std::clamp(aBirthYear, 1947, 1970);
    if (year <= 1952)
        return 55 + (year - 1947) * 2 / 12.0;
    if (year <= 1964)
        return 56;
    return 56 + (year - 1964) * 2 / 12.0;
}

double FERSCOLARate(double aCPIPercent)
{
    // 5 U.S.C. 8462(b): the CPI rise below 2 %, 2 % up to 3 %, one point
    // less from 3 % on.
    double rate = 2;
    if (aCPIPercent >= 3)
        rate = aCPIPercent - 1;
    else if (aCPIPercent < 2)
        rate = aCPIPercent;
    return rate / 100;
}
