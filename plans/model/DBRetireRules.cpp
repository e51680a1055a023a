#include "plans/model/DBRetireRules.h"

#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "core/types/FieldsIni.h"
#include "core/types/IniFiles.h"
#include "plans/model/DBRuleHelpers.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString Number(double aValue)
{
    return FormatTrimmedValue(aValue, 4);
}

// The sentence of one requirement, common to normal and early ones.
QString RequirementDescrip(double aAgePlusYOS, double aAge, double aYOS)
{
    if (aAgePlusYOS > 0)
        return u"age plus YOS at least %1"_s.arg(Number(aAgePlusYOS));
    if (aAge != 0)
        return u"%1 years old and %2 YOS"_s.arg(Number(aAge), Number(aYOS));
    return u"any age with %1 YOS"_s.arg(Number(aYOS));
}

// A list's sentence: items joined with "; ", the last of two or more with
// "; or ".
template <class L>
QString ListDescrip(const L& aList)
{
    QString text;
    for (int i = 0; i < aList.Count(); ++i)
    {
        if (i > 0)
            text += i == aList.Count() - 1 ? u"; or "_s : u"; "_s;
        text += aList[i]->Descrip();
    }
    return text;
}

// The two one-byte qualifying settings, named for their pickers.
enum TQualifingThresholdMethod
{
    qtmFractionOfThreshold,
    qtmFractionOfYear
};
enum TQualifingPeriodMethod
{
    qpmAnnual,
    qpmMonthly
};

const TEnumNames<TQualifingThresholdMethod>& QualifingThresholdNames()
{
    static const TEnumNames<TQualifingThresholdMethod> names{
        {qtmFractionOfThreshold, u"qtmFractionOfThreshold"_s, u"Fraction of Threshold"_s},
        {qtmFractionOfYear, u"qtmFractionOfYear"_s, u"Fraction of Year"_s},
    };
    return names;
}

const TEnumNames<TQualifingPeriodMethod>& QualifingPeriodNames()
{
    static const TEnumNames<TQualifingPeriodMethod> names{
        {qpmAnnual, u"qpmAnnual"_s, u"Annual"_s},
        {qpmMonthly, u"qpmMonthly"_s, u"Monthly"_s},
    };
    return names;
}

}   // namespace

// ------------------------------------------------------------ requirements

QString TNormalRetireRequirement::Descrip() const
{
    return RequirementDescrip(AgePlusYOS, Age, YOS);
}

const TFields<TNormalRetireRequirement>& TNormalRetireRequirement::Fields()
{
    using F = TFieldRow<TNormalRetireRequirement>;
    using A = TNormalRetireRequirement;
    static const TFields<TNormalRetireRequirement> fields{
        F{u"AgePlusYOS"_s, &A::AgePlusYOS, u"Age + YOS"_s, u"0.####"_s}.Key(u"AgePlusYears"_s, 0.0),
        // No key: the plan text keeps the age as "Age" or "AgeFrac".
        F{u"Age"_s, &A::Age, u"Age"_s, u"0.####"_s},
        F{u"YOS"_s, &A::YOS, u"YOS"_s, u"0.####"_s}.Key(u"YOS"_s, 0.0),
        F{u"SSAge"_s, &A::SSAge, u"SS Full Retirement Age"_s}.Key(u"SSAge"_s, false),
    };
    return fields;
}

TNormalRetireRequirement* TNormalRetireRequirements::Add(double aAge, double aYOS)
{
    TNormalRetireRequirement* requirement = AppendNew<TNormalRetireRequirement>(*this);
    if (aAge < 0)
        requirement->SSAge = true;
    else
        requirement->Age = aAge;
    requirement->YOS = aYOS;
    return requirement;
}

TNormalRetireRequirement* TNormalRetireRequirements::AddAgePlusYOSRequire(double aAgePlusYOS)
{
    TNormalRetireRequirement* requirement = AppendNew<TNormalRetireRequirement>(*this);
    requirement->AgePlusYOS = aAgePlusYOS;
    return requirement;
}

TNormalRetireRequirement* TNormalRetireRequirements::ByAge(int aAge) const
{
    return FirstWith(*this, &TNormalRetireRequirement::Age, aAge);
}

void TNormalRetireRequirements::Assign(const TNormalRetireRequirements& aItems)
{
    AssignCopies(*this, aItems);
}

QString TNormalRetireRequirements::Descrip() const
{
    return ListDescrip(*this);
}

QString TEarlyRetireRequirement::Descrip() const
{
    const QString text = RequirementDescrip(AgePlusYOS, Age, YOS);
    if (YearsWithinNormalAge > 0)
        return u"%1, and within %2 years of normal retirement age"_s.arg(text, Number(YearsWithinNormalAge));
    return text;
}

const TFields<TEarlyRetireRequirement>& TEarlyRetireRequirement::Fields()
{
    using F = TFieldRow<TEarlyRetireRequirement>;
    using A = TEarlyRetireRequirement;
    static const TFields<TEarlyRetireRequirement> fields{
        F{u"AgePlusYOS"_s, &A::AgePlusYOS, u"Age + YOS"_s, u"0.####"_s}.Key(u"AgePlusYears"_s, 0.0),
        F{u"Age"_s, &A::Age, u"Age"_s, u"0.####"_s}.Key(u"Age"_s, 0.0),
        F{u"YOS"_s, &A::YOS, u"YOS"_s, u"0.####"_s}.Key(u"YOS"_s, 0.0),
        F{u"YearsWithinNormalAge"_s, &A::YearsWithinNormalAge, u"Years Within Normal Age"_s, u"0.####"_s}.Key(
            u"YearsUntilNormalRetireAge"_s, 0.0),
    };
    return fields;
}

TEarlyRetireRequirement* TEarlyRetireRequirements::Add(double aAge, double aYOS, double aYearsWihtinNormalAge)
{
    TEarlyRetireRequirement* requirement = AppendNew<TEarlyRetireRequirement>(*this);
    requirement->Age = aAge;
    requirement->YOS = aYOS;
    requirement->YearsWithinNormalAge = aYearsWihtinNormalAge;
    return requirement;
}

TEarlyRetireRequirement* TEarlyRetireRequirements::AddAgePlusYOSRequire(double aAgePlusYOS)
{
    TEarlyRetireRequirement* requirement = AppendNew<TEarlyRetireRequirement>(*this);
    requirement->AgePlusYOS = aAgePlusYOS;
    return requirement;
}

void TEarlyRetireRequirements::Assign(const TEarlyRetireRequirements& aItems)
{
    MustMeetNormalAgeRequirement = aItems.MustMeetNormalAgeRequirement;
    MustMeetNormalYOSRequirement = aItems.MustMeetNormalYOSRequirement;
    AssignCopies(*this, aItems);
}

QString TEarlyRetireRequirements::Descrip() const
{
    return ListDescrip(*this);
}

const TFields<TEarlyRetireRequirements>& TEarlyRetireRequirements::Fields()
{
    using F = TFieldRow<TEarlyRetireRequirements>;
    using A = TEarlyRetireRequirements;
    static const TFields<TEarlyRetireRequirements> fields{
        F{u"MustMeetNormalAgeRequirement"_s, &A::MustMeetNormalAgeRequirement, u"Must Meet Normal Age"_s}.Key(
            u"EarlyRetireMustMeetNormalAgeRequirement"_s, true),
        F{u"MustMeetNormalYOSRequirement"_s, &A::MustMeetNormalYOSRequirement, u"Must Meet Normal YOS"_s}.Key(
            u"EarlyRetireMustMeetNormalYOSRequirement"_s, true),
    };
    return fields;
}

// ---------------------------------------------------------------- penalties

const TFields<TEarlyRetirePenaltyItem>& TEarlyRetirePenaltyItem::Fields()
{
    using F = TFieldRow<TEarlyRetirePenaltyItem>;
    using A = TEarlyRetirePenaltyItem;
    static const TFields<TEarlyRetirePenaltyItem> fields{
        F{u"EndMonth"_s, &A::EndMonth, u"Ending Month"_s}.Key(u"Months"_s, 0),
        F{u"PenaltyPerMonth"_s, &A::PenaltyPerMonth, u"Penalty per Month"_s, u"0.####"_s}.Key(u"Penalty"_s, 0.0),
    };
    return fields;
}

int TEarlyRetirePenaltyItems::Add(TEarlyRetirePenaltyItem* aItem)
{
    TObjectList<TEarlyRetirePenaltyItem>::Add(aItem);
    SortBy(*this, &TEarlyRetirePenaltyItem::EndMonth);
    return IndexOf(aItem);
}

TEarlyRetirePenaltyItem* TEarlyRetirePenaltyItems::Add(int aEndMonth, double aPenaltyPerMonth)
{
    auto* item = new TEarlyRetirePenaltyItem;
    item->EndMonth = aEndMonth;
    item->PenaltyPerMonth = aPenaltyPerMonth;
    Add(item);
    return item;
}

void TEarlyRetirePenaltyItems::Assign(const TEarlyRetirePenaltyItems& aItems)
{
    AssignCopies(*this, aItems);
}

double TEarlyRetirePenaltyItems::GetPenaltyForAge(int aAge) const
{
    if (IsEmpty())
        return 0;
    for (const TEarlyRetirePenaltyItem* item : *this)
        if (item->EndMonth == aAge)
            return item->PenaltyPerMonth;
    if (aAge < First()->EndMonth)
        return First()->PenaltyPerMonth;
    if (aAge <= Last()->EndMonth)
        throw Exception(u"Penalty age  %1 not found in pension plan"_s.arg(aAge));
    return 0;
}

void TEarlyRetireYOSItem::Assign(const TEarlyRetireYOSItem& aItem)
{
    if (&aItem == this)
        return;
    YOS = aItem.YOS;
    EarlyPenalties.Assign(aItem.EarlyPenalties);
}

const TFields<TEarlyRetireYOSItem>& TEarlyRetireYOSItem::Fields()
{
    using F = TFieldRow<TEarlyRetireYOSItem>;
    static const TFields<TEarlyRetireYOSItem> fields{
        F{u"YOS"_s, &TEarlyRetireYOSItem::YOS, u"YOS"_s},
    };
    return fields;
}

int TEarlyRetireYOSItems::Add(TEarlyRetireYOSItem* aItem)
{
    TObjectList<TEarlyRetireYOSItem>::Add(aItem);
    SortBy(*this, &TEarlyRetireYOSItem::YOS);
    return IndexOf(aItem);
}

TEarlyRetireYOSItem* TEarlyRetireYOSItems::FindAdd(int aYOS)
{
    if (TEarlyRetireYOSItem* found = FirstWith(*this, &TEarlyRetireYOSItem::YOS, aYOS))
        return found;
    auto* item = new TEarlyRetireYOSItem;
    item->YOS = aYOS;
    Add(item);
    return item;
}

TEarlyRetireYOSItem* TEarlyRetireYOSItems::ByYOS(double aYOS) const
{
    TEarlyRetireYOSItem* found = nullptr;
    for (TEarlyRetireYOSItem* item : *this)
        if (item->YOS <= aYOS && (!found || item->YOS > found->YOS))
            found = item;
    return found;
}

void TEarlyRetireYOSItems::Assign(const TEarlyRetireYOSItems& aItems)
{
    AssignCopies(*this, aItems);
}

// -------------------------------------------------------------- the rules

void TEarlyRetire::Assign(const TEarlyRetire& aEarlyRetire)
{
    if (&aEarlyRetire == this)
        return;
    NormalRequirements.Assign(aEarlyRetire.NormalRequirements);
    EarlyRequirements.Assign(aEarlyRetire.EarlyRequirements);
    EarlyPenalty.Assign(aEarlyRetire.EarlyPenalty);
    Allowed = aEarlyRetire.Allowed;
    PenaltyMethod = aEarlyRetire.PenaltyMethod;
    TermMethod = aEarlyRetire.TermMethod;
    CalcBasis = aEarlyRetire.CalcBasis;
    PenaltyAge = aEarlyRetire.PenaltyAge;
    IncludeAddYOSInNormalRetire = aEarlyRetire.IncludeAddYOSInNormalRetire;
    YOSPenalties.Assign(aEarlyRetire.YOSPenalties);
    PenaltyBaseOnYOS = aEarlyRetire.PenaltyBaseOnYOS;
    ShowPenaltyWarning = aEarlyRetire.ShowPenaltyWarning;
    LessThanFullTimeQualifiesForFullCrediting = aEarlyRetire.LessThanFullTimeQualifiesForFullCrediting;
    PercentYOSQualifesForFullYear = aEarlyRetire.PercentYOSQualifesForFullYear;
    QualifingMethodLessThanThreshold = aEarlyRetire.QualifingMethodLessThanThreshold;
    QualifingYOSTimePeriodMethod = aEarlyRetire.QualifingYOSTimePeriodMethod;
}

void TEarlyRetire::Clear()
{
    NormalRequirements.Clear();
    EarlyRequirements.Clear();
    EarlyPenalty.Clear();
}

void TEarlyRetire::AddNormalRetireRequirements(bool aSSAge, double aYOS, double aAge, double aAgePlusYOS)
{
    TNormalRetireRequirement* requirement = AppendNew<TNormalRetireRequirement>(NormalRequirements);
    requirement->SSAge = aSSAge;
    requirement->YOS = aYOS;
    requirement->Age = aAge;
    requirement->AgePlusYOS = aAgePlusYOS;
}

void TEarlyRetire::AddEarlyRetireRequirements(bool /*aSSAge*/, double aYOS, double aAge, double aAgePlusYOS,
                                              double aYearsWithinNormalRetire)
{
    EarlyRequirements.Add(aAge, aYOS, aYearsWithinNormalRetire)->AgePlusYOS = aAgePlusYOS;
}

const TFields<TEarlyRetire>& TEarlyRetire::Fields()
{
    using F = TFieldRow<TEarlyRetire>;
    using A = TEarlyRetire;
    static const TFields<TEarlyRetire> fields{
        F{u"Allowed"_s, &A::Allowed, u"Early Retirement Allowed"_s}.Key(u"Allow"_s, true),
        F{u"PenaltyMethod"_s, &A::PenaltyMethod, &A::PenaltyMethod, EarlyRetirePenaltyMethodNames(),
          u"Penalty Method"_s}
            .Key(u"Method"_s, epmUndefined),
        F{u"TermMethod"_s, &A::TermMethod, &A::TermMethod, EarlyRetirePenaltyTermNames(), u"Penalty Term"_s}.Key(
            u"TermMethod"_s, eptMonthly),
        F{u"CalcBasis"_s, &A::CalcBasis, &A::CalcBasis, EarlyRetirePenaltyBasisNames(), u"Penalty Basis"_s}.Key(
            u"EarlyCalcMethod"_s, epcbNormalGrid),
        F{u"PenaltyAge"_s, &A::PenaltyAge, u"Penalty Age"_s, u"0.####"_s}.Key(u"EarlyCalcAge"_s, 62.0),
        F{u"IncludeAddYOSInNormalRetire"_s, &A::IncludeAddYOSInNormalRetire, u"Added YOS Count for Normal"_s}.Key(
            u"IncludeAddYOS"_s, false),
        F{u"PenaltyBaseOnYOS"_s, &A::PenaltyBaseOnYOS, u"Penalty by YOS"_s}.Key(u"PenaltyBasedOnYOS"_s, false),
        F{u"ShowPenaltyWarning"_s, &A::ShowPenaltyWarning, u"Show Penalty Warning"_s}.Key(u"ShowPenaltyWarning"_s,
                                                                                           false),
        F{u"LessThanFullTimeQualifiesForFullCrediting"_s, &A::LessThanFullTimeQualifiesForFullCrediting,
          u"Part-Time Year Qualifies in Full"_s}
            .Key(u"LessThanFullTimeQualifiesForFullYear"_s, false),
        F{u"PercentYOSQualifesForFullYear"_s, &A::PercentYOSQualifesForFullYear,
          u"Percent of Year Qualifying in Full"_s, u"0.####"_s}
            .Key(u"PercentYOSRequiredForFullQualifingYOS"_s, 100.0),
        // Anything but 1 reads as 0, the first of each method's names.
        F{u"QualifingMethodLessThanThreshold"_s, &A::QualifingMethodLessThanThreshold,
          &A::QualifingMethodLessThanThreshold, QualifingThresholdNames(), u"Below the Threshold"_s}
            .Key(u"QualifingMethodLessThanThreshold"_s, 0),
        F{u"QualifingYOSTimePeriodMethod"_s, &A::QualifingYOSTimePeriodMethod, &A::QualifingYOSTimePeriodMethod,
          QualifingPeriodNames(), u"Qualifying Period"_s}
            .Key(u"QualifingYOSTimePeriodMethod"_s, 0),
    };
    return fields;
}

// ------------------------------------------------------- plan text

namespace {

const QString NormalSection = u"NormalRequire"_s;
const QString EarlySection = u"EarlyRequire"_s;
const QString PenaltySection = u"EarlyPenalty"_s;

QString Item(const QString& aSection, int aIndex)
{
    return aSection + QString::number(aIndex);
}

// The plan text's keys in the order it has always been written, section by
// section; the penalty section's rows come from the rules and from their
// early requirements, and its method is read by hand (an unknown method
// refuses the text). The age of a normal requirement is read and written
// by hand too, under "Age" or "AgeFrac".
struct TRetireRulesIniRows
{
    TFieldList Normal, NormalItem, Early, EarlyItem, PenaltyBasis, PenaltyEarly, PenaltyRest, PenaltyRead,
        PenaltyItem;
};

const TRetireRulesIniRows& RetireRulesIniRows()
{
    static const TRetireRulesIniRows rows = [] {
        const TFieldList& rules = TEarlyRetire::Fields();
        TRetireRulesIniRows r;
        r.Normal = rules.Rows({u"IncludeAddYOSInNormalRetire"_s, u"LessThanFullTimeQualifiesForFullCrediting"_s,
                               u"PercentYOSQualifesForFullYear"_s, u"QualifingMethodLessThanThreshold"_s,
                               u"QualifingYOSTimePeriodMethod"_s});
        r.NormalItem = TNormalRetireRequirement::Fields().Rows({u"YOS"_s, u"AgePlusYOS"_s, u"SSAge"_s});
        r.Early = rules.Rows({u"Allowed"_s, u"ShowPenaltyWarning"_s});
        r.EarlyItem =
            TEarlyRetireRequirement::Fields().Rows({u"YOS"_s, u"Age"_s, u"AgePlusYOS"_s, u"YearsWithinNormalAge"_s});
        r.PenaltyBasis = rules.Rows({u"CalcBasis"_s});
        r.PenaltyEarly = TEarlyRetireRequirements::Fields();
        r.PenaltyRest = rules.Rows({u"PenaltyAge"_s, u"PenaltyMethod"_s, u"TermMethod"_s, u"PenaltyBaseOnYOS"_s});
        r.PenaltyRead = rules.Rows({u"CalcBasis"_s, u"PenaltyAge"_s, u"TermMethod"_s, u"PenaltyBaseOnYOS"_s});
        r.PenaltyItem = TEarlyRetirePenaltyItem::Fields();
        return r;
    }();
    return rows;
}

void EraseItems(TCustomIniFile& aIni, const QString& aSection)
{
    EraseNumberedSections(aIni, aSection);
    aIni.EraseSection(aSection);
}

}   // namespace

void ReadRetireRulesIni(const TCustomIniFile& aIni, TEarlyRetire& aRules)
{
    // The penalty method is checked first: a plan with a method this
    // program does not know is refused before anything is read.
    const int method = aIni.ReadInteger(PenaltySection, u"Method"_s, 0) & 0xFF;
    if (!EarlyRetirePenaltyMethodNames().Contains(method))
        throw Exception(u"Early retirement penalty method out of range ["_s + QString::number(method) + u']');

    const TRetireRulesIniRows& rows = RetireRulesIniRows();
    TEarlyRetire rules;
    ReadIni(aIni, NormalSection, &rules, rows.Normal);
    const QString ageKey = aIni.ReadBool(NormalSection, u"AllowFracAges"_s, false) ? u"AgeFrac"_s : u"Age"_s;
    const int normalCount = ReadItemCount(aIni, NormalSection, u"Count"_s, 0);
    for (int i = 0; i < normalCount; ++i)
    {
        const QString item = Item(NormalSection, i);
        TNormalRetireRequirement read;
        ReadIni(aIni, item, &read, rows.NormalItem);
        const double age = aIni.ReadFloat(item, ageKey, 0);
        // The full-retirement-age flag counts only without an age.
        rules.AddNormalRetireRequirements(age == 0 && read.SSAge, read.YOS, age, read.AgePlusYOS);
    }

    ReadIni(aIni, EarlySection, &rules, rows.Early);
    const int earlyCount = ReadItemCount(aIni, EarlySection, u"Count"_s, 0);
    for (int i = 0; i < earlyCount; ++i)
    {
        TEarlyRetireRequirement read;
        ReadIni(aIni, Item(EarlySection, i), &read, rows.EarlyItem);
        rules.AddEarlyRetireRequirements(false, read.YOS, read.Age, read.AgePlusYOS, read.YearsWithinNormalAge);
    }

    ReadIni(aIni, PenaltySection, &rules, rows.PenaltyRead);
    ReadIni(aIni, PenaltySection, &rules.EarlyRequirements, rows.PenaltyEarly);
    rules.PenaltyMethod = static_cast<TEarlyRetirePenaltyMethod>(method);
    const int penaltyCount = ReadItemCount(aIni, PenaltySection, u"Count"_s, 0);
    for (int i = 0; i < penaltyCount; ++i)
    {
        const QString item = Item(PenaltySection, i);
        TEarlyRetirePenaltyItem step;
        ReadIni(aIni, item, &step, rows.PenaltyItem);
        if (!rules.PenaltyBaseOnYOS)
        {
            rules.EarlyPenalty.Add(step.EndMonth, step.PenaltyPerMonth);
            continue;
        }
        const int yos = aIni.ReadInteger(item, u"YOS"_s, -1);
        if (aIni.ReadBool(item, u"IsNull"_s, false) || yos < 1)
            continue;
        rules.YOSPenalties.FindAdd(yos)->EarlyPenalties.Add(step.EndMonth, step.PenaltyPerMonth);
    }
    aRules.Assign(rules);
}

void WriteRetireRulesIni(TCustomIniFile& aIni, const TEarlyRetire& aRules)
{
    EraseItems(aIni, NormalSection);
    EraseItems(aIni, EarlySection);
    EraseItems(aIni, PenaltySection);

    const TRetireRulesIniRows& rows = RetireRulesIniRows();
    WriteIni(aIni, NormalSection, &aRules, rows.Normal);
    bool fractionalAges = false;
    for (const TNormalRetireRequirement* requirement : aRules.NormalRequirements)
        fractionalAges = fractionalAges || requirement->Age != std::trunc(requirement->Age);
    aIni.WriteBool(NormalSection, u"AllowFracAges"_s, fractionalAges);
    aIni.WriteInteger(NormalSection, u"Count"_s, aRules.NormalRequirements.Count());
    for (int i = 0; i < aRules.NormalRequirements.Count(); ++i)
    {
        const TNormalRetireRequirement* requirement = aRules.NormalRequirements[i];
        const QString item = Item(NormalSection, i);
        aIni.WriteFloat(item, fractionalAges ? u"AgeFrac"_s : u"Age"_s, requirement->Age);
        WriteIni(aIni, item, requirement, rows.NormalItem);
    }

    WriteIni(aIni, EarlySection, &aRules, rows.Early);
    aIni.WriteInteger(EarlySection, u"Count"_s, aRules.EarlyRequirements.Count());
    for (int i = 0; i < aRules.EarlyRequirements.Count(); ++i)
        WriteIni(aIni, Item(EarlySection, i), aRules.EarlyRequirements[i], rows.EarlyItem);

    WriteIni(aIni, PenaltySection, &aRules, rows.PenaltyBasis);
    WriteIni(aIni, PenaltySection, &aRules.EarlyRequirements, rows.PenaltyEarly);
    WriteIni(aIni, PenaltySection, &aRules, rows.PenaltyRest);
    int count = 0;
    const auto writeStep = [&](const TEarlyRetirePenaltyItem& aStep, int aYOS) {
        const QString item = Item(PenaltySection, count++);
        WriteIni(aIni, item, &aStep, rows.PenaltyItem);
        if (aYOS > 0)
            aIni.WriteInteger(item, u"YOS"_s, aYOS);
    };
    // The text holds one list of steps: by YOS or not, as the plan says.
    if (aRules.PenaltyBaseOnYOS)
    {
        for (const TEarlyRetireYOSItem* yosItem : aRules.YOSPenalties)
            for (const TEarlyRetirePenaltyItem* step : yosItem->EarlyPenalties)
                writeStep(*step, yosItem->YOS);
    }
    else
    {
        for (const TEarlyRetirePenaltyItem* step : aRules.EarlyPenalty)
            writeStep(*step, 0);
    }
    aIni.WriteInteger(PenaltySection, u"Count"_s, count);
}
