#include "paycheck/PayContribChanges.h"

#include "core/types/Fields.h"
#include "core/types/IniFiles.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList Keys(const TMemIniFile& aIni, const QString& aSection)
{
    QStringList keys;
    aIni.ReadSection(aSection, keys);
    return keys;
}

TEST(PayActContribChange, DefaultsWriteNothingAndAMissingSectionReadsTheDefaults)
{
    TPayActsContribChanges fresh;
    TMemIniFile ini;
    fresh.SaveToINIFile(ini, radmPercentOfPay);
    EXPECT_TRUE(ini.GetStrings().isEmpty()) << ini.Text().toStdString();

    for (TRetireActDepMethod method : {radmPercentOfPay, radmDollar, radmMaximum})
    {
        SCOPED_TRACE(method);
        // Values that were not the defaults come back to them.
        TPayActsContribChanges changes;
        changes.GetChanges(pra457Roth)->SetIncLimitYears(9);
        changes.GetChanges(pra457Roth)->SetChangeContribYears(4);
        changes.GetChanges(praTSAPreTax)->SetHasMaxContrib(true);
        changes.LoadFromIniFile(ini, method);
        for (int act = 0; act < PaycheckRetireActCount; ++act)
        {
            const TPayActContribChange* c = changes.GetChanges(static_cast<TPaycheckRetireAct>(act));
            EXPECT_FALSE(c->ChangeContrib());
            EXPECT_EQ(c->FutureContribMethod(), method);
            EXPECT_EQ(c->ChangeContribYears(), 1.0);
            EXPECT_EQ(c->IncContribMethod(), sadimNone);
            EXPECT_EQ(c->IncLimitMethod(), saditYears);
            EXPECT_EQ(c->IncLimitYears(), 3);
            EXPECT_FALSE(c->HasMaxContrib());
            EXPECT_EQ(c->MaxContribDollar(), Currency());
        }
    }
}

TEST(PayActContribChange, EveryValueRoundTripsInTableOrderUnderItsAccountsSection)
{
    TPayActsContribChanges changes;
    TPayActContribChange* c = changes.GetChanges(pra457PreTax);
    c->SetChangeContrib(true);
    c->SetFutureContribMethod(radmMaximum);
    c->SetChangeContribYears(2.5);
    c->SetFutureContribDollar(150.25);
    c->SetFutureContribPercent(6.5);
    c->SetIncContribMethod(sadimIncContribPercent);
    c->SetIncDollar(10);
    c->SetIncPercent(0.5);
    c->SetIncPercentage(3);
    c->SetIncLimitMethod(saditMaxIncrease);
    c->SetIncLimitYears(0);
    c->SetIncLimitMaxIncDollar(Currency(500));
    c->SetIncLimitMaxIncPercent(4);
    c->SetHasMaxContrib(true);
    c->SetMaxContribDollar(Currency(1234.56));
    c->SetMaxContribPercent(15);

    TMemIniFile ini;
    changes.SaveToINIFile(ini, radmPercentOfPay);
    QStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections, QStringList{u"ActChanges_2"_s});
    EXPECT_EQ(Keys(ini, u"ActChanges_2"_s),
              (QStringList{u"ChangeContrib"_s, u"FutureContribMethod"_s, u"ChangeContribYears"_s,
                           u"FutureContribDollar"_s, u"FutureContribPercent"_s, u"IncContrib"_s, u"IncDollar"_s,
                           u"IncPercent"_s, u"IncPercentage"_s, u"IncLimitMethod"_s, u"IncYears"_s, u"IncLimitDollar"_s,
                           u"IncLimitPercent"_s, u"HasMaxContrib"_s, u"MaxContribDollar"_s, u"MaxContribPercent"_s}));

    int events = 0;
    TPayActsContribChanges watched([&](TPayActsContribChanges*) { ++events; });
    watched.LoadFromIniFile(ini, radmPercentOfPay);
    EXPECT_EQ(events, 0);   // loading assigns, it does not edit
    const auto& fields = TPayActContribChange::Fields();
    for (const TFieldDef& f : fields)
    {
        SCOPED_TRACE(f.Name().toStdString());
        EXPECT_EQ(f.Get(watched.GetChanges(pra457PreTax)), f.Get(c)) << f.DisplayText(c).toStdString();
    }
    // ChangeContrib true cleared the increase method when it was set; the
    // increase set afterwards stays.
    EXPECT_EQ(watched.GetChanges(pra457PreTax)->IncContribMethod(), sadimIncContribPercent);
}

TEST(PayActContribChange, DefaultMethodDecidesWhetherTheFutureMethodIsWritten)
{
    TPayActsContribChanges changes;
    changes.GetChanges(praTSAPreTax)->SetFutureContribMethod(radmDollar);
    TMemIniFile ini;
    changes.SaveToINIFile(ini, radmDollar);
    EXPECT_FALSE(ini.ValueExists(u"ActChanges_0"_s, u"FutureContribMethod"_s));

    TPayActsContribChanges loaded;
    loaded.GetChanges(praTSAPreTax)->SetFutureContribMethod(radmDollar);
    loaded.LoadFromIniFile(ini, radmPercentOfPay);
    EXPECT_EQ(loaded.GetChanges(praTSAPreTax)->FutureContribMethod(), radmPercentOfPay);
}

TEST(PayActContribChange, DamagedOrdinalsReadAsTheirDefaults)
{
    struct Case
    {
        QString Key;
        QString Text;
    };
    const Case cases[] = {
        {u"FutureContribMethod"_s, u"3"_s}, {u"FutureContribMethod"_s, u"-1"_s}, {u"FutureContribMethod"_s, u"x"_s},
        {u"IncContrib"_s, u"4"_s},          {u"IncLimitMethod"_s, u"2"_s},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE((c.Key + u'=' + c.Text).toStdString());
        TMemIniFile ini;
        ini.WriteString(u"ActChanges_1"_s, c.Key, c.Text);
        TPayActsContribChanges changes;
        changes.LoadFromIniFile(ini, radmDollar);
        const TPayActContribChange* r = changes.GetChanges(praTSARoth);
        EXPECT_EQ(r->FutureContribMethod(), radmDollar);
        EXPECT_EQ(r->IncContribMethod(), sadimNone);
        EXPECT_EQ(r->IncLimitMethod(), saditYears);
    }
}

TEST(PayActContribChange, SmallValuesAndTheYearsDefaultAtTheWritingThreshold)
{
    struct Case
    {
        QString Key;
        QString Text;
        bool Written;
        QString ReadBack;   // the field value after a second load
        QString Field;
    };
    const Case cases[] = {
        {u"MaxContribDollar"_s, u"0.005"_s, false, u"0"_s, u"MaxContribDollar"_s},
        {u"MaxContribDollar"_s, u"0.02"_s, true, u"0.02"_s, u"MaxContribDollar"_s},
        {u"IncLimitDollar"_s, u"0.01"_s, false, u"0"_s, u"IncLimitMaxIncDollar"_s},
        {u"IncLimitPercent"_s, u"0.00005"_s, false, u"0"_s, u"IncLimitMaxIncPercent"_s},
        {u"IncYears"_s, u"3"_s, false, u"3"_s, u"IncLimitYears"_s},
        {u"IncYears"_s, u"0"_s, true, u"0"_s, u"IncLimitYears"_s},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE((c.Key + u'=' + c.Text).toStdString());
        TMemIniFile in;
        in.WriteString(u"ActChanges_3"_s, c.Key, c.Text);
        TPayActsContribChanges changes;
        changes.LoadFromIniFile(in, radmPercentOfPay);
        TMemIniFile out;
        changes.SaveToINIFile(out, radmPercentOfPay);
        EXPECT_EQ(out.ValueExists(u"ActChanges_3"_s, c.Key), c.Written);
        TPayActsContribChanges again;
        again.LoadFromIniFile(out, radmPercentOfPay);
        EXPECT_EQ(TPayActContribChange::Fields().Get(*again.GetChanges(pra457Roth), c.Field).ToString(), c.ReadBack);
    }
}

TEST(PayActContribChange, SettersFireOnlyOnARealChange)
{
    struct Case
    {
        QString Field;
        TFieldValue First;
        TFieldValue Same;   // within the setter's tolerance: no event, no change
        TFieldValue Other;
    };
    const Case cases[] = {
        {u"ChangeContribYears"_s, TFieldValue::Double(2), TFieldValue::Double(2.009), TFieldValue::Double(2.02)},
        {u"FutureContribDollar"_s, TFieldValue::Double(10), TFieldValue::Double(10.0049), TFieldValue::Double(10.02)},
        {u"IncDollar"_s, TFieldValue::Double(5), TFieldValue::Double(4.995), TFieldValue::Double(5.1)},
        {u"IncPercent"_s, TFieldValue::Double(1), TFieldValue::Double(1.00005), TFieldValue::Double(1.001)},
        {u"IncPercentage"_s, TFieldValue::Double(2), TFieldValue::Double(2.00005), TFieldValue::Double(2.0002)},
        {u"MaxContribPercent"_s, TFieldValue::Double(3), TFieldValue::Double(3.00009), TFieldValue::Double(3.01)},
        {u"MaxContribDollar"_s, TFieldValue::Money(Currency(100)), TFieldValue::Money(Currency(100.01)),
         TFieldValue::Money(Currency(100.02))},
        {u"IncLimitMaxIncDollar"_s, TFieldValue::Money(Currency(7)), TFieldValue::Money(Currency(6.995)),
         TFieldValue::Money(Currency(7.5))},
        {u"IncLimitYears"_s, TFieldValue::Int(5), TFieldValue::Int(5), TFieldValue::Int(6)},
        {u"HasMaxContrib"_s, TFieldValue::Bool(true), TFieldValue::Bool(true), TFieldValue::Bool(false)},
        {u"IncLimitMethod"_s, TFieldValue::Enum(saditMaxIncrease), TFieldValue::Enum(saditMaxIncrease),
         TFieldValue::Enum(saditYears)},
    };
    const auto& fields = TPayActContribChange::Fields();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Field.toStdString());
        int events = 0;
        TPayActContribChange change([&](TPayActContribChange*) { ++events; });
        ASSERT_TRUE(fields.Set(change, c.Field, c.First));
        EXPECT_EQ(events, 1);
        const TFieldValue stored = fields.Get(change, c.Field);
        fields.Set(change, c.Field, c.Same);
        EXPECT_EQ(events, 1);
        EXPECT_EQ(fields.Get(change, c.Field), stored);
        fields.Set(change, c.Field, c.Other);
        EXPECT_EQ(events, 2);
        EXPECT_EQ(fields.Get(change, c.Field).ToDouble(), c.Other.ToDouble());
    }
}

TEST(PayActContribChange, FuturePercentIsStoredToFourDecimals)
{
    int events = 0;
    TPayActContribChange change([&](TPayActContribChange*) { ++events; });
    change.SetFutureContribPercent(5.123456);
    EXPECT_DOUBLE_EQ(change.FutureContribPercent(), 5.1235);
    change.SetFutureContribPercent(5.12351);
    EXPECT_DOUBLE_EQ(change.FutureContribPercent(), 5.1235);
    EXPECT_EQ(events, 1);
}

TEST(PayActContribChange, ChangingTheContributionStopsTheYearlyIncreasesWithOneEvent)
{
    int events = 0;
    TPayActsContribChanges changes([&](TPayActsContribChanges* aSender) {
        EXPECT_NE(aSender, nullptr);
        ++events;
    });
    TPayActContribChange* c = changes.GetChanges(praTSARoth);
    c->SetIncContribMethod(sadimIncContribValue);
    EXPECT_EQ(events, 1);
    c->SetChangeContrib(true);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(c->IncContribMethod(), sadimNone);
    c->SetChangeContrib(true);
    EXPECT_EQ(events, 2);
}

TEST(PayActContribChange, FutureValueFollowsTheFutureMethod)
{
    struct Case
    {
        TRetireActDepMethod Method;
        double Value;
    };
    const Case cases[] = {{radmPercentOfPay, 7.5}, {radmDollar, 250}, {radmMaximum, 0}};
    for (const Case& c : cases)
    {
        TPayActContribChange change;
        change.SetFutureContribPercent(7.5);
        change.SetFutureContribDollar(250);
        change.SetFutureContribMethod(c.Method);
        EXPECT_EQ(change.FutureContribValue(), c.Value) << c.Method;
    }
}

TEST(PayActContribChange, AssignCopiesEveryValueWithoutAnEvent)
{
    TPayActsContribChanges source;
    for (int act = 0; act < PaycheckRetireActCount; ++act)
    {
        TPayActContribChange* c = source.GetChanges(static_cast<TPaycheckRetireAct>(act));
        c->SetIncLimitMethod(saditMaxIncrease);
        c->SetIncLimitYears(act + 5);
        c->SetMaxContribDollar(Currency(1000 + act));
        c->SetFutureContribMethod(radmDollar);
        c->SetIncPercentage(act + 0.25);
    }
    int events = 0;
    TPayActsContribChanges copy([&](TPayActsContribChanges*) { ++events; });
    copy.Assign(source);
    EXPECT_EQ(events, 0);
    const auto& fields = TPayActContribChange::Fields();
    for (int act = 0; act < PaycheckRetireActCount; ++act)
        for (const TFieldDef& f : fields)
            EXPECT_EQ(f.Get(copy.GetChanges(static_cast<TPaycheckRetireAct>(act))),
                      f.Get(source.GetChanges(static_cast<TPaycheckRetireAct>(act))))
                << act << ' ' << f.Name().toStdString();
}

TEST(PayIncomeEvents, AssignCopiesEveryEventInOrder)
{
    TPayIncomeEvents log;
    log.Add(u"Check #1"_s, Currency(1500.25));
    log.Add(u"Check #2"_s, Currency(1500.25));
    log.Add(u"Bonus"_s, Currency(-20));
    TPayIncomeEvents copy;
    copy.Add(u"old"_s, Currency(1));
    copy.Assign(log);
    ASSERT_EQ(copy.Count(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NE(copy[i], log[i]);
        EXPECT_EQ(copy[i]->Descrip(), log[i]->Descrip());
        EXPECT_EQ(copy[i]->Value(), log[i]->Value());
    }
}

}   // namespace
