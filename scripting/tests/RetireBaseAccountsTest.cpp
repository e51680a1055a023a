// The account manager and the accounts of "RetireBaseClass" as plan scripts
// use them on a projected household: reads answer what the engine holds,
// writes change the engine's objects (announced or not, as each value is),
// methods run the engine's code; contribution changes and the virtual
// constructors of the account classes.
#include "core/types/DateTime.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "scripting/tests/RetireBaseTestSupport.h"

using namespace Qt::Literals::StringLiterals;
using script::Value;

namespace {

using RetireBaseAccounts = RetireBaseScript;

TEST_F(RetireBaseAccounts, ManagerAnswersForTheHousehold)
{
    ASSERT_TRUE(Run(uR"(
  R1 := Mgr.HasSpouse;
  R2 := Mgr.SameRetireDate or Mgr.SpouseHasSameRetireDate;
  R3 := Mgr.RetireEndDate;
  R4 := Mgr.AccumTrackingMethod;
  Mgr.AccumTrackingMethod := 1;
  Mgr.EnterCalcs;
  R5 := Mgr.Calculating;
  Mgr.ExitCalcs;
  R6 := Mgr.Calculating or Mgr.IsQuibrant;
  R7 := Mgr.IsValidAct(IRA) and (Mgr.Settings <> nil);
  Mgr.DataChanged;
  Mgr.ActChanged;)"_s))
        << Error.toStdString();
    EXPECT_TRUE(R(1).ToBool());
    EXPECT_FALSE(R(2).ToBool());   // Ann retires in March, Ben in September
    EXPECT_EQ(R(3).ToDate(), Mgr().RetireEndDate());
    EXPECT_EQ(R(3).ToDate(), std::max(Home.Ann().RetireLifeExpectDate(), Home.Ben().RetireLifeExpectDate()));
    EXPECT_EQ(R(4).ToInt(), 2);
    EXPECT_EQ(Mgr().AccumTrackingMethod(), 1);
    EXPECT_TRUE(R(5).ToBool());
    EXPECT_FALSE(R(6).ToBool());
    EXPECT_TRUE(R(7).ToBool());
}

TEST_F(RetireBaseAccounts, OnlyInvalidateCalcsPutsTheCaseOutOfDate)
{
    Home.Values().MonthlyValues();
    Home.Calcs().SetDirty(false);
    ASSERT_TRUE(Run(u"Mgr.DataChanged; Mgr.ActChanged;"_s)) << Error.toStdString();
    EXPECT_FALSE(Home.Calcs().Dirty());
    EXPECT_FALSE(Home.AnnIRA->Dirty());
    ASSERT_TRUE(Run(u"Mgr.InvalidateCalcs;"_s)) << Error.toStdString();
    EXPECT_TRUE(Home.Calcs().Dirty());
}

TEST_F(RetireBaseAccounts, RefusedDepositsFailWithTheEnginesMessage)
{
    S.AddObject(u"Rental"_s, static_cast<TRetireAccount*>(Home.RentalIncome), u"TRetireAccount"_s);
    EXPECT_FALSE(Run(u"Rental.MakeTaxTransferDeposit(EncodeDate(2031, 1, 31), 100);"_s));
    EXPECT_TRUE(Error.contains(u"MakeTaxTransferDeposit not accessible."_s)) << Error.toStdString();
    EXPECT_FALSE(Run(u"Rental.DepositExcessFunds(EncodeDate(2031, 1, 31), 100);"_s));
    EXPECT_TRUE(Error.contains(Home.RentalIncome->ClassName() +
                               u" does not support depositing excess funds. Unable to process request."_s))
        << Error.toStdString();
    script::ScriptObjects::Unregister(static_cast<TRetireAccount*>(Home.RentalIncome));
}

TEST_F(RetireBaseAccounts, UnregisteringTakesTheAccountOutOfTheLists)
{
    ASSERT_TRUE(
        Run(u"Mgr.UnregisterAct(IRA); R1 := Mgr.IsValidAct(IRA); Mgr.RegisterAct(IRA); R2 := Mgr.IsValidAct(IRA);"_s))
        << Error.toStdString();
    EXPECT_FALSE(R(1).ToBool());
    EXPECT_TRUE(R(2).ToBool());
    EXPECT_LT(Home.Ann().Accounts().IndexOf(Home.AnnIRA), 0);
}

TEST_F(RetireBaseAccounts, ScriptReadsWhatTheAccountAnswers)
{
    TSavingsAct& ira = *Home.AnnIRA;
    Home.Values().MonthlyValues();   // projects
    ASSERT_TRUE(Run(uR"(
  R1 := IRA.Name + '|' + IRA.ShortName + '|' + IRA.ActName[True] + '|' + IRA.UniqueName;
  R2 := IRA.InternalName + '|' + Ben403b.InternalName;
  R3 := IRA.UsesPerson[0] and not IRA.UsesPerson[1] and IRA.HasPerson and (IRA.Person = Ann) and (IRA.ActMgr = Mgr);
  R4 := IRA.DistStartDate;
  R5 := IRA.RetireBalance;
  R6 := IntToStr(Ord(IRA.HasIncome)) + IntToStr(Ord(IRA.HasBalance)) + IntToStr(Ord(IRA.ActHasDist)) + IntToStr(Ord(IRA.Dirty));
  R7 := IRA.DistEndDate;
  R8 := IRA.PayoutMethod;
  R9 := (IRA.MonthlyValues <> nil) and (IRA.PreRetireValues <> nil) and (IRA.Errors <> nil);)"_s))
        << Error.toStdString();
    EXPECT_EQ(R(1).ToString(), u"Ann IRA|Ann IRA|%1|%2"_s.arg(ira.GetActName(1), ira.GetUniqueName()));
    EXPECT_EQ(R(2).ToString(), u"TSavingsAct_1|TSavingsAct_2S"_s);
    EXPECT_TRUE(R(3).ToBool());
    EXPECT_EQ(R(4).ToDate(), ira.GetDistStartDate());
    EXPECT_EQ(R(5).ToCurrency(), ira.RetireBalance());
    EXPECT_GT(R(5).ToCurrency(), Currency(310000));
    const auto flag = [](bool aValue) { return aValue ? u"1"_s : u"0"_s; };
    EXPECT_EQ(R(6).ToString(), flag(ira.HasIncome()) + flag(ira.GetHasBalance()) + flag(ira.GetActHasDist()) + u"0"_s);
    EXPECT_TRUE(ira.HasIncome());
    EXPECT_DOUBLE_EQ(R(7).ToDouble(), 2147483647.0);
    EXPECT_EQ(R(8).ToInt(), static_cast<int>(rpmAsNeeded));
    EXPECT_TRUE(R(9).ToBool());
}

TEST_F(RetireBaseAccounts, WritesAreAnnouncedOrNotAsEachValueIs)
{
    struct Case
    {
        const char* Script;
        bool Dirty;   // the account is to be dirty afterwards
    };
    const Case cases[] = {
        {"IRA.ActID := 41;", false},
        {"IRA.Tag := 5; IRA.Footnote := 'See note 3'; IRA.SortOrder := 2;", false},
        {"IRA.TaxTransferDisabled := True; IRA._TaxTransferStartYears := 4;", false},
        {"IRA.TaxTransferBracket := IRA.TaxTransferBracket + 0.00005;", false},
        {"IRA.TaxTransferDollar := IRA.TaxTransferDollar + 0.004;", false},
        {"IRA.TaxTransferTargetInternalName := UpperCase(IRA.TaxTransferTargetInternalName);", false},
        {"IRA.PendingBalance := 12.5;", false},
        {"IRA.TaxTransferBracket := IRA.TaxTransferBracket + 0.5;", true},
        {"IRA.TaxTransferDollar := IRA.TaxTransferDollar + 0.02;", true},
        {"IRA.HasTaxTransfer := True;", true},
        {"IRA.PayoutPercent := 4;", true},
        {"IRA.DistStartValue := IRA.DistStartValue + 1;", true},
    };
    TSavingsAct& ira = *Home.AnnIRA;
    ira.SetTaxTransferTargetInternalName(u"TSavingsAct_7"_s);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Script);
        Home.Values().MonthlyValues();
        ASSERT_FALSE(ira.Dirty());
        ASSERT_TRUE(Run(QString::fromLatin1(c.Script))) << Error.toStdString();
        EXPECT_EQ(ira.Dirty(), c.Dirty);
    }
    EXPECT_EQ(ira.GetActID(), 41);
    EXPECT_EQ(ira.Tag(), 5);
    EXPECT_EQ(ira.Footnote(), u"See note 3"_s);
    EXPECT_DOUBLE_EQ(ira.PayoutPercent(), 4);
}

TEST_F(RetireBaseAccounts, PlainFieldsStoreWhatTheScriptWrites)
{
    TSavingsAct& ira = *Home.AnnIRA;
    ASSERT_TRUE(Run(uR"(
  IRA.TaxTransferDisabled := True;
  IRA._TaxTransferStartYears := 4;
  IRA._TaxTransferStartDate := EncodeDate(2031, 2, 1);
  IRA.PendingBalance := 12.5;
  IRA.PaycheckActType := 3;)"_s))
        << Error.toStdString();
    EXPECT_TRUE(ira.TaxTransferDisabled());
    EXPECT_EQ(ira.TaxTransferStartYears(), 4);
    EXPECT_EQ(ira.TaxTransferStartDate(), EncodeDate(2031, 2, 1));
    EXPECT_EQ(ira.PendingBalance(), Currency(12.5));
    EXPECT_EQ(ira.PaycheckActType(), 3);
}

TEST_F(RetireBaseAccounts, EnumerationsOutsideTheirRangeAreRefused)
{
    EXPECT_FALSE(Run(u"IRA.TaxTransferMethod := 3;"_s));
    EXPECT_TRUE(Error.contains(u"Invalid property value"_s)) << Error.toStdString();
    EXPECT_FALSE(Run(u"IRA.PayoutMethod := 11;"_s));
    EXPECT_EQ(Home.AnnIRA->OwnPayoutMethod(), rpmAsNeeded);
    ASSERT_TRUE(Run(u"IRA.TaxTransferMethod := rttmMinAnnualDist; IRA.DistStartMethod := sdsm59Half;"_s))
        << Error.toStdString();
    EXPECT_EQ(Home.AnnIRA->TaxTransferMethod(), rttmMinAnnualDist);
    EXPECT_EQ(Home.AnnIRA->DistStartMethod(), sdsm59Half);
}

TEST_F(RetireBaseAccounts, ReRequestWritesTheBalanceBack)
{
    // The same request made of the same account of a second, identical
    // household straight through the engine.
    THouseholdFixture twin;
    twin.Values().MonthlyValues();
    Home.Values().MonthlyValues();
    const TDateTime later = EncodeDate(2035, 5, 31);
    Currency twinBalance;
    const Currency granted =
        twin.AnnIRA->ReRequestFunds(rartUnrestrictedNeed, later, Currency(1000), 0, twinBalance, nullptr);
    Currency earlyBalance(7);
    const Currency early = twin.AnnIRA->ReRequestFunds(rartUnrestrictedNeed, twin.AnnIRA->GetDistStartDate() - 400,
                                                       Currency(1000), 0, earlyBalance, nullptr);
    S.AddVariable(u"D"_s, Value(later));
    S.AddVariable(u"Early"_s, Value(Home.AnnIRA->GetDistStartDate() - 400));
    ASSERT_TRUE(Run(uR"(
  V := 0;
  R1 := IRA.ReRequestFunds(rartUnrestrictedNeed, D, 1000, 0, V, nil);
  R2 := V;
  V := 7;
  R3 := IRA.ReRequestFunds(rartUnrestrictedNeed, Early, 1000, 0, V, nil);
  R4 := V;
  R5 := IRA.AllowReRequest;
  R6 := Annuity.AllowReRequest;)"_s))
        << Error.toStdString();
    EXPECT_EQ(R(1).ToCurrency(), granted);
    EXPECT_EQ(R(2).ToCurrency(), twinBalance);
    EXPECT_GT(R(2).ToCurrency(), Currency());
    EXPECT_EQ(R(3).ToCurrency(), early);
    EXPECT_EQ(R(3).ToCurrency(), Currency());
    EXPECT_EQ(R(4).ToCurrency(), earlyBalance);
    EXPECT_NE(R(4).ToCurrency(), Currency(7));
    EXPECT_TRUE(R(5).ToBool());
    EXPECT_FALSE(R(6).ToBool());
}

TEST_F(RetireBaseAccounts, YearEndDistributionAndContributionLimitRunTheEngine)
{
    // The same calls on the same account of a second, identical household.
    THouseholdFixture twin;
    twin.Values().MonthlyValues();
    Home.Values().MonthlyValues();
    const TDateTime yearEnd = EncodeDate(2034, 12, 31);
    const Currency rmd = twin.InheritedIRA->GetEOYRMDDist(yearEnd);
    const Currency limit = twin.AnnIRA->CurrAnnualEEMaxContrib();
    AddAccount(u"Inherited"_s, Home.InheritedIRA);
    S.AddVariable(u"D"_s, Value(yearEnd));
    ASSERT_TRUE(
        Run(u"R1 := Inherited.GetEOYRMDDist(D); R2 := IRA.CurrAnnualEEMaxContrib; R3 := IRA.ContribLimitClassName;"_s))
        << Error.toStdString();
    EXPECT_EQ(R(1).ToCurrency(), rmd);
    EXPECT_EQ(R(2).ToCurrency(), limit);
    EXPECT_EQ(R(3).ToString(), u"None"_s);   // no contribution-limit class chosen
}

TEST_F(RetireBaseAccounts, NotesAreTheAccountsOwnList)
{
    ASSERT_TRUE(S.AddLibrary(u"Classes"_s));
    Home.AnnIRA->Notes().append(u"Projected from today"_s);
    ASSERT_TRUE(Run(u"IRA.Notes.Add('Checked by the plan'); R1 := IRA.Notes.Count; R2 := IRA.Notes[0];"_s))
        << Error.toStdString();
    EXPECT_EQ(R(1).ToInt(), 2);
    EXPECT_EQ(R(2).ToString(), u"Projected from today"_s);
    EXPECT_EQ(Home.AnnIRA->Notes(), QStringList({u"Projected from today"_s, u"Checked by the plan"_s}));
}

TEST_F(RetireBaseAccounts, ComputedNameIsNotOverwritten)
{
    // A savings account names itself from its stored name, so a written name
    // is read back; the account base keeps it too.
    ASSERT_TRUE(Run(u"IRA.Name := 'Rollover IRA'; R1 := IRA.Name;"_s)) << Error.toStdString();
    EXPECT_EQ(R(1).ToString(), Home.AnnIRA->GetName());
    EXPECT_EQ(Home.AnnIRA->Name(), u"Rollover IRA"_s);
}

TEST_F(RetireBaseAccounts, NamesTheAccountDoesNotOfferAreRefused)
{
    EXPECT_FALSE(Run(u"R1 := IRA.OwnPayoutMethod;"_s));
    EXPECT_TRUE(Error.contains(u"Unknown property or method"_s)) << Error.toStdString();
    for (const QString& readOnly : {u"InternalName"_s, u"RetireBalance"_s, u"Dirty"_s})
    {
        EXPECT_FALSE(Run(u"IRA.%1 := 0;"_s.arg(readOnly)));
        EXPECT_TRUE(Error.contains(u"read-only property: '%1'"_s.arg(readOnly))) << Error.toStdString();
    }
}

TEST_F(RetireBaseAccounts, ContributionChangeEvent)
{
    TContribChangeEvent event({}, {}, {});
    TContribChangeEvent other({}, {}, {});
    S.AddObject(u"Ev"_s, &event, u"TContribChangeEvent"_s);
    S.AddObject(u"Other"_s, &other, u"TContribChangeEvent"_s);
    ASSERT_TRUE(Run(uR"(
  Ev.ContribMethod := radmMaximum;
  Ev.ContribValue := 9;
  R1 := Ev.ContribValue;
  Ev.ContribMethod := radmDollar;
  Ev.ContribValue := 250;
  R2 := Ev.DollarContrib;
  Ev.CalendarYear := 2031;
  Ev.UpdateValues(1, Ann);
  R3 := Ev.Date;
  Ev.Tag := 1.5;
  Other.Assign(Ev);
  R4 := Other.ChangeItemsMatch(Ev) and Ev.ChangeItemsMatch(Other);
  Other.PercentContrib := 3;
  Other.ContribMethod := radmPercentOfPay;
  R5 := Other.ChangeItemsMatch(Ev);
  R6 := Ev.IncInfo <> nil;)"_s))
        << Error.toStdString();
    EXPECT_DOUBLE_EQ(R(1).ToDouble(), 0);
    EXPECT_EQ(R(2).ToCurrency(), Currency(250));
    EXPECT_EQ(R(3).ToDate(), EncodeDate(2031, 1, 1));
    EXPECT_EQ(event.Date(), EncodeDate(2031, 1, 1));
    EXPECT_TRUE(R(4).ToBool());
    EXPECT_FALSE(R(5).ToBool());
    EXPECT_TRUE(R(6).ToBool());
    EXPECT_EQ(event.DollarContrib(), Currency(250));
    EXPECT_DOUBLE_EQ(event.Tag(), 1.5);
    script::ScriptObjects::Unregister(&event.IncInfo());
    script::ScriptObjects::Unregister(&event);
    script::ScriptObjects::Unregister(&other);
}

// A concrete class registered below the cash account, as the library that
// binds the savings accounts does.
void RegisterSavingsClass(script::TatScripter& aScripter)
{
    aScripter.DefineClass<TSavingsAct>(u"TSavingsAct"_s, u"TCashValueAccount"_s);
    retire_base_binding::TAccountClassInfo info;
    info.Type = ratSavings;
    const auto values = [](TRetirePersonBase* aPerson) {
        TSavingsActValues v;
        v.ClientSpouse = aPerson && aPerson->ClientSpouse() == csSpouse ? raoSpouse : raoClient;
        return v;
    };
    info.Create = [values](TRetireActMgr* aMgr, TRetirePersonBase* aPerson) {
        return new TSavingsAct(aMgr, values(aPerson));
    };
    info.CreateCash = [values](TRetireActMgr* aMgr, TRetirePersonBase* aPerson, double aROR,
                               TRetirePayoutMethod aMethod, TSavingsDistStartMethods aStart, double aStartValue) {
        TSavingsActValues v = values(aPerson);
        v.PayoutROR = aROR;
        v.PayoutMethod = aMethod;
        v.DistStartMethod = aStart;
        v.DistStartValue = aStartValue;
        return new TSavingsAct(aMgr, v);
    };
    retire_base_binding::RegisterAccountClass(u"TSavingsAct"_s, info);
}

TEST_F(RetireBaseAccounts, CreateBuildsTheClassItIsCalledOn)
{
    RegisterSavingsClass(S);
    const int registered = Mgr().Accounts().Count();
    ASSERT_TRUE(Run(uR"(
  V := TSavingsAct.Create(Mgr, Ben, 4.5, rpmAmortizeNoInflation, sdsmOwnersAge, 70);
  R1 := V.ClassName;
  R2 := V.PayoutROR;
  R3 := Mgr.IsValidAct(V) and (V.Person = Ben) and (V.DistStartMethod = sdsmOwnersAge);
  R4 := TSavingsAct.RetireAccountType;
  R5 := V.UsesPerson[1] and not V.UsesPerson[0];
  R6 := V.RetireAccountType;
  V.Free;)"_s))
        << Error.toStdString();
    EXPECT_EQ(R(1).ToString(), u"TSavingsAct"_s);
    EXPECT_DOUBLE_EQ(R(2).ToDouble(), 4.5);
    EXPECT_TRUE(R(3).ToBool());
    EXPECT_EQ(R(4).ToInt(), static_cast<int>(ratSavings));
    EXPECT_TRUE(R(5).ToBool());
    EXPECT_EQ(R(6).ToInt(), static_cast<int>(ratSavings));
    // Freed by the script: out of the manager's register again.
    EXPECT_EQ(Mgr().Accounts().Count(), registered);

    for (const QString& call :
         {u"V := TRetireAccount.Create(Mgr, Ann);"_s, u"V := TCashValueAccount.Create(Mgr, Ann, 5, 0, 0, 0);"_s,
          u"R1 := TCashValueAccount.RetireAccountType;"_s, u"V := TRetirePersonBase.Create(Mgr, 0, nil);"_s})
    {
        EXPECT_FALSE(Run(call)) << call.toStdString();
        EXPECT_TRUE(Error.contains(u"Abstract Error"_s)) << Error.toStdString();
    }
}

// Every member the account classes offer scripts, and every value of
// their field tables, resolves on the script classes.
TEST_F(RetireBaseAccounts, EveryMemberIsRegistered)
{
    struct Class
    {
        QString Name;
        const TFieldList& Fields;
        QString Methods;
        QString Objects;
    };
    const Class classes[] = {
        {u"TRetireActMgr"_s, TRetireActMgr::Fields(),
         u"Destroy DataChanged RegisterAct UnregisterAct IsValidAct Assign ActChanged InvalidateCalcs EnterCalcs "
         u"ExitCalcs"_s,
         u"Settings"_s},
        {u"TRetireAccount"_s, TRetireAccount::Fields(),
         u"RetireAccountType Create Destroy Calculate MakeTaxTransferDeposit DepositExcessFunds GetEOYRMDDist "
         u"ResetRequests ReRequestFunds AllowReRequest Changed Invalidate"_s,
         u"ActMgr UsesPerson ActName ActShortName PreRetireValues Person Errors MonthlyValues Notes"_s},
        {u"TContribChangeEvent"_s, TContribChangeEvent::Fields(), u"Destroy Assign UpdateValues ChangeItemsMatch"_s,
         u"IncInfo"_s},
        {u"TCashValueAccount"_s, TCashValueAccount::Fields(),
         u"Create Destroy Calculate Assign AllowReRequest ReRequestFunds GetEOYRMDDist Changed"_s,
         u"CustomContribChanges"_s},
    };
    for (const Class& c : classes)
    {
        const script::TatClass* cls = S.FindClass(c.Name);
        ASSERT_NE(cls, nullptr) << c.Name.toStdString();
        for (const TFieldDef& field : c.Fields)
            EXPECT_NE(cls->FindProperty(field.Name()), nullptr) << field.Name().toStdString();
        for (const QString& name : c.Methods.split(u' '))
            EXPECT_NE(cls->FindMethod(name), nullptr) << name.toStdString();
        for (const QString& name : c.Objects.split(u' '))
            EXPECT_NE(cls->FindProperty(name), nullptr) << name.toStdString();
    }
    EXPECT_TRUE(S.FindClass(u"TCashValueAccount"_s)->InheritsFrom(S.FindClass(u"TRetireAccount"_s)));
    EXPECT_TRUE(S.FindClass(u"TRetireAccount"_s)->InheritsFrom(S.FindClass(u"TRetireBaseAct"_s)));
}

}   // namespace
