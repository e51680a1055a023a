#include "gap/AccountRetireValues.h"

#include "core/types/SysUtils.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "gap/GAdmCalcs.h"
#include "platform/report/ReportPipeline.h"

#include <QDate>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

QString TAccountRetireValues::EmptyReason() const
{
    return Points.empty() ? u"No account has a projected balance at retirement to display."_s : QString();
}

TAccountRetireValues BuildAccountRetireValues(TRetireCalcs& aCalcs,
                                              const std::function<TColor(TRetireAccount&)>& aActColor)
{
    TAccountRetireValues result;
    const TDateTime first = aCalcs.FirstRetiredDate();
    const bool couple = aCalcs.HasSpouse();
    const bool datesDiffer =
        couple && aCalcs.Client() && aCalcs.Spouse() &&
        std::floor(aCalcs.Client()->RetireDate()) != std::floor(aCalcs.Spouse()->RetireDate());
    const QString month = DateTimeToQDate(first).toString(u"MMMM, yyyy"_s);
    result.Title = (datesDiffer ? u"Projected Account Balances at First Retirement in %1"_s
                                : u"Projected Account Balances at Retirement in %1"_s)
                       .arg(month);

    // The projection is run again only when it is out of date: a refresh
    // after a calculation reads the balances as they stand.
    TRetireSavingValues& values = aCalcs.RetireValues();
    if (values.GetDirty())
        values.Calculate();
    TRetireAccounts acts(nullptr);
    values.GetAccounts(acts);
    for (int i = 0; i < acts.Count(); ++i)
    {
        TRetireAccount& act = *acts.Items(i);
        if (!act.GetActHasDist())
            continue;
        const Currency balance = act.GetBalanceForDate(false, first);
        if (!(balance > Currency()))
            continue;
        TAccountRetireValue point;
        point.Act = &act;
        point.Name = act.GetActShortName(couple ? 1 : 0);
        point.Balance = balance;
        point.Value = std::round(balance.ToDouble());
        point.Label = point.Name + QChar(13) + FormatCurrencyText(balance.ToDouble(), 0);
        point.Color = aActColor ? aActColor(act) : 0;
        result.Points.push_back(point);
        result.Total += balance;
    }
    result.SubTitle = u"Projected Total Balances at %1Retirement: %2"_s.arg(couple ? u"First "_s : QString(),
                                                                            FormatCurrencyText(result.Total.ToDouble(), 0));
    return result;
}

bool AccountRetireValuesShowPage(TRetireCalcs* aCalcs)
{
    if (!aCalcs)
        return false;
    if (aCalcs->SavingsActs().Count() > 0)
        return true;
    std::vector<TRetirePersonBase*> persons{aCalcs->Client()};
    if (aCalcs->HasSpouse())
        persons.push_back(aCalcs->Spouse());
    for (TRetirePersonBase* person : persons)
    {
        if (!person)
            continue;
        TRetireAccounts& acts = person->Accounts();
        for (int i = 0; i < acts.Count(); ++i)
            if (acts.Items(i)->GetHasRetireBalance())
                return true;
    }
    return false;
}

// ---------------------------------------------------------------- report

TdmAccountRetireValues::TdmAccountRetireValues(TdmDBCalcs* aGACalcs)
{
    FPipeline = std::make_unique<TppJITPipeline>(u"plGapAccountValues"_s, 0);
    TppJITPipeline& p = *FPipeline;
    p.DefineField(u"RecIdx"_s, dtInteger);
    p.DefineField(u"Name"_s, dtString, 100);
    p.DefineField(u"Balance"_s, dtCurrency);
    p.DefineField(u"BalanceText"_s, dtString, 30);
    p.DefineField(u"Title"_s, dtString, 200);
    p.DefineField(u"SubTitle"_s, dtString, 200);
    p.DefineField(u"TotalText"_s, dtString, 30);
    p.DefineField(u"NoData"_s, dtString, 200);
    p.OnGetFieldValue = [this](const QString& aName) { return Field(aName); };
    // The chart's own figures, one record, also readable after the list's
    // last record (a report's summary).
    FplSummary = std::make_unique<TppJITPipeline>(u"plGapAccountValuesSum"_s, 1);
    for (const QString& name : {u"Title"_s, u"SubTitle"_s, u"TotalText"_s, u"NoData"_s})
        FplSummary->DefineField(name, dtString, 200);
    FplSummary->OnGetFieldValue = [this](const QString& aName) { return Field(aName); };
    FPipelineList = std::make_shared<std::vector<TppDataPipeline*>>(
        std::vector<TppDataPipeline*>{FPipeline.get(), FplSummary.get()});
    if (aGACalcs)
        aGACalcs->AddPipelines(FPipelineList);
}

TdmAccountRetireValues::~TdmAccountRetireValues() = default;

void TdmAccountRetireValues::Prepare(const TAccountRetireValues& aValues)
{
    FValues = aValues;
    // An empty chart still prints one record: its titles and why it is empty.
    FPipeline->SetRecordCount(std::max<int>(1, static_cast<int>(FValues.Points.size())));
    FPipeline->First();
    FplSummary->First();
}

QVariant TdmAccountRetireValues::Field(const QString& aName)
{
    auto is = [&](const char16_t* aField) { return aName.compare(QString::fromUtf16(aField), Qt::CaseInsensitive) == 0; };
    const int idx = FPipeline->RecordIndex();
    if (is(u"RecIdx"))
        return idx;
    if (is(u"Title"))
        return FValues.Title;
    if (is(u"SubTitle"))
        return FValues.SubTitle;
    if (is(u"TotalText"))
        return FormatCurrencyText(FValues.Total.ToDouble(), 0);
    if (is(u"NoData"))
        return FValues.EmptyReason();
    if (idx < 0 || idx >= static_cast<int>(FValues.Points.size()))
        return is(u"Name") || is(u"BalanceText") ? QVariant(QString()) : QVariant();
    const TAccountRetireValue& point = FValues.Points[static_cast<std::size_t>(idx)];
    if (is(u"Name"))
        return point.Name;
    if (is(u"Balance"))
        return point.Balance.ToDouble();
    if (is(u"BalanceText"))
        return FormatCurrencyText(point.Balance.ToDouble(), 0);
    return QVariant();
}
