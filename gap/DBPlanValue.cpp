#include "gap/DBPlanValue.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireCalcs.h"
#include "gap/DBOptionValues.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/PensionMonthlyValues.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/PensionPlan.h"
#include "platform/report/ReportPipeline.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

Currency RoundCents(Currency aValue)
{
    return Currency(std::round(aValue.ToDouble() * 100) / 100);
}

Currency RoundCents(double aValue)
{
    return Currency(std::round(aValue * 100) / 100);
}

}   // namespace

double DBPlanValueMonthFactor(double aRate, int aYearDays, int aDays)
{
    return std::pow(std::pow(1 + aRate / 100, 1.0 / aYearDays), aDays);
}

bool DBPlanValueAvailable(TRetirePersonBase* aPerson)
{
    TDBAccount* act = PersonDBAccount(aPerson);
    if (!act)
        return false;
    TDBActBaseOption* option = act->ActiveOption();
    return option && option->MonthlyValue() > Currency();
}

Currency DBPlanValueNeeded(double aRate, int aLast, Currency aTotal, const TPensionMonthlyValuesList& aMonths)
{
    // The factors of the twelve year and month lengths.
    double factor[2][4];
    for (int n = 0; n < 2; ++n)
        for (int k = 0; k < 4; ++k)
            factor[n][k] = DBPlanValueMonthFactor(aRate, n ? 366 : 365, 28 + k);
    const Currency limit = aTotal * 2;
    auto endBalance = [&](Currency aStart) {
        Currency b = aStart;
        for (int m = 1; m <= aLast && m < aMonths.Count(); ++m)
        {
            const auto* month = aMonths[m];
            const int days = std::clamp(month->DayCount(), 28, 31);
            b = RoundCents(b.ToDouble() * factor[month->IsLeapYear() ? 1 : 0][days - 28]) - month->Income();
            if (b > limit)
                break;
        }
        return b;
    };
    Currency low = RoundCents(aTotal.ToDouble() / 2);
    Currency high;
    if (endBalance(low) > Currency())
    {
        high = low;
        low = Currency();
        if (endBalance(Currency()) >= Currency())
            return Currency();
    }
    else
        high = aTotal;
    const Currency cent = Currency::FromString(u"0.01"_s);
    for (;;)
    {
        if (high - low <= cent)
            return high;
        const Currency mid = RoundCents((high.ToDouble() + low.ToDouble()) / 2);
        const Currency rest = endBalance(mid);
        if (rest > Currency())
            high = mid;
        else if (rest < Currency())
            low = mid;
        else
            return mid;
    }
}

TdmDBCalcDBPlanValue::TdmDBCalcDBPlanValue(TRetireCalcs* aCalcs) : FCalcs(aCalcs)
{
    FPipeline = std::make_unique<TppJITPipeline>(u"plDBRetireActValue"_s, 0);
    for (const char* name : {"Name", "Title", "RetireDistCaption", "RetireDistDescrip", "ActBalanceNote",
                             "RORCaption1", "RORCaption2", "RORCaption3", "TotalDistA", "TotalDistB", "TotalDistC",
                             "LifeExpectA", "LifeExpectB", "LifeExpectC"})
        FPipeline->DefineField(QString::fromLatin1(name), dtString, 200);
    for (int col = 1; col <= 3; ++col)
        for (char rate : {'A', 'B', 'C'})
            FPipeline->DefineField(u"RetireBalance"_s + QString::number(col) + QLatin1Char(rate), dtString, 20);
    FPipeline->DefineField(u"Notes"_s, dtMemo);
    FPipeline->OnGetFieldValue = [this](const QString& aName) { return Field(aName); };
}

TdmDBCalcDBPlanValue::~TdmDBCalcDBPlanValue() = default;

std::vector<TppDataPipeline*> TdmDBCalcDBPlanValue::Pipelines() const
{
    return {FPipeline.get()};
}

void TdmDBCalcDBPlanValue::UpdateCalcs(TClientSpouse aCS)
{
    FActive = aCS;
    const int p = aCS == csSpouse ? 1 : 0;
    std::array<QString, 24>& t = FTexts[p];
    t.fill(QString());
    FTotals[p].fill(Currency());
    FBalances[p].fill(Currency());
    TRetirePersonBase* person = FCalcs ? FCalcs->Persons(aCS) : nullptr;
    TDBAccount* act = PersonDBAccount(person);
    if (!act)
        return;
    const QString plan = act->DBPlan().PlanShortName();
    t[0] = plan;
    t[1] = u"Projected Distributions from Your %1"_s.arg(plan);
    t[2] = u"The Value of Your %1 Account at Retirement"_s.arg(plan);
    t[3] = u"The values below show the total projected distributions you will receive from your %1 account during "
           "retirement over the life expectancy you selected and if you outlive it by 5 and 10 years."_s.arg(plan);
    t[4] = u"The values below are the account balances you would need at retirement with different rates of return "
           "during retirement to receive the income from your %1 account over the life expectancy you selected and if "
           "you outlive it by 5 and 10 years."_s.arg(plan);
    for (int j = 0; j < 3; ++j)
        t[5 + j] = FormatTrimmedPercent(DBPlanValueRates[j], 4);

    const TDateTime end = IncMonth(person->RetireLifeExpectDate(), 12 * DBPlanValueAddedYears.back());
    const double lifeAge = person->RetireLifeExpectAgeCalc();
    TPensionMonthlyValuesList months;
    TDBActBaseOption* option = act->ActiveOption();
    TRetirePersonBase* other = FCalcs->HasSpouse() ? FCalcs->Persons(aCS == csClient ? csSpouse : csClient) : nullptr;
    act->GetMonthlyIncome(option, end, other ? other->RetireLifeExpectDate() : 0, months);

    for (int i = 0; i < 3; ++i)
    {
        const double age = lifeAge + DBPlanValueAddedYears[i];
        int last = -1;
        if (months.Count() > 0 && age >= months[0]->ClientsAge())
        {
            last = months.Count() - 1;
            for (int m = months.Count() - 2; m >= 0; --m)
                if (months[m]->ClientsAge() < age)
                {
                    last = m + 1;
                    break;
                }
        }
        Currency total;
        for (int m = 0; m <= last; ++m)
            total += months[m]->Income();
        FTotals[p][i] = total;
        t[8 + i] = YearsMonthsDescription(true, false, true, age);
        t[11 + i] = FormatCurrencyText(total.ToDouble(), 0);
        for (int j = 0; j < 3; ++j)
        {
            const Currency needed = last < 0 ? Currency() : DBPlanValueNeeded(DBPlanValueRates[j], last, total, months);
            FBalances[p][3 * i + j] = needed;
            t[14 + 3 * i + j] = FormatCurrencyText(needed.ToDouble(), 0);
        }
    }

    QString notes;
    const TDBPlanBaseOption* d = option ? option->PlanOption() : nullptr;
    if (d && d->SpousePercent() != 0)
        notes = u"This analysis does not include the benefits your designated beneficiary may receive if you "
                "predecease them. "_s;
    else
    {
        notes = u"The selected option does not have a survivor benefit income"_s;
        if (d && d->Guarantee())
            notes += u" but does guarantee that %1 payments will be made. "_s.arg(d->GuaranteeCount());
        else
            notes += u". "_s;
    }
    if (const auto* survivor = dynamic_cast<const TDBPlanOption*>(d))
    {
        if (survivor->ClientPercent < 0)
            notes += u"If your designated beneficiary dies before you do, your total distributes will be higher. "_s;
        else if (survivor->ClientPercent < 100)
            notes += u"If your designated beneficiary predeceases you, your calculated distributions will be lower. "_s;
    }
    t[23] = notes.trimmed();
}

void TdmDBCalcDBPlanValue::PreparePrint()
{
    FPrintPersons.clear();
    if (FCalcs)
        for (TClientSpouse cs : {csClient, csSpouse})
        {
            if (cs == csSpouse && !FCalcs->HasSpouse())
                continue;
            if (!DBPlanValueAvailable(FCalcs->Persons(cs)))
                continue;
            FPrintPersons.push_back(cs);
            UpdateCalcs(cs);
        }
    FPipeline->SetRecordCount(static_cast<int>(FPrintPersons.size()));
}

QVariant TdmDBCalcDBPlanValue::Field(const QString& aName)
{
    const int idx = FPipeline->RecordIndex();
    if (idx < 0 || idx >= static_cast<int>(FPrintPersons.size()))
        return QVariant();
    const TClientSpouse cs = FPrintPersons[static_cast<std::size_t>(idx)];
    const TClientSpouse keep = FActive;
    FActive = cs;
    auto restore = qScopeGuard([&] { FActive = keep; });
    auto is = [&](const char* aField) { return aName.compare(QLatin1String(aField), Qt::CaseInsensitive) == 0; };
    if (is("Name"))
    {
        if (OnGetPersonName)
            return OnGetPersonName(cs);
        const QString first = FCalcs->Persons(cs)->FirstName();
        return first.isEmpty() ? (cs == csClient ? u"Client"_s : u"Spouse"_s) : first;
    }
    if (is("Title"))
        return Title();
    if (is("RetireDistCaption"))
        return RetireDistCaption();
    if (is("RetireDistDescrip"))
        return RetireDistDescrip();
    if (is("ActBalanceNote"))
        return ActBalanceNote();
    if (is("Notes"))
        return Notes();
    static const char* const letters = "ABC";
    for (int i = 0; i < 3; ++i)
    {
        if (aName.compare(u"RORCaption"_s + QString::number(i + 1), Qt::CaseInsensitive) == 0)
            return GetRORCaption(i);
        if (aName.compare(u"TotalDist"_s + QLatin1Char(letters[i]), Qt::CaseInsensitive) == 0)
            return GetTotalDistCaption(i);
        if (aName.compare(u"LifeExpect"_s + QLatin1Char(letters[i]), Qt::CaseInsensitive) == 0)
            return GetLifeExpectCaption(i);
        // Digit: added-years column; letter: the rate.
        for (int j = 0; j < 3; ++j)
            if (aName.compare(u"RetireBalance"_s + QString::number(i + 1) + QLatin1Char(letters[j]),
                              Qt::CaseInsensitive) == 0)
                return GetBalanceCaption(i, j);
    }
    return QVariant();
}
