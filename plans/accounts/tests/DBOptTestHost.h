#pragma once
// A defined-benefit account reduced to what the benefit options and the
// early-retirement companions ask of it: a real plan and a real person of a
// projection, the values the account's other steps would have computed
// (set by the test), notations and messages kept as the account keeps them,
// and a calculation that runs the evaluator, the primary option and the
// alternative options in the account's order.
//
//     TDBOptTestHost act;
//     act.Plan->EarlyRetire().AddNormalRetireRequirements(false, 5, 65, 0);
//     act.PrePenalty = Currency(30000);
//     act.Calculate();
#include "core/types/Clock.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/LifeExpectancy.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/DBRetireRules.h"
#include "plans/model/PensionPlan.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TDBOptTestHost : public IDBActHost
{
public:
    TDBOptTestHost()
        : Clock(EncodeDate(2026, 6, 15)), Plan(std::make_unique<TDBPlan>()), Person(&Mgr, &Life, csClient),
          OptionList(this), Early(this)
    {
        Plan->SetPlanID(1201);
        Plan->SetPlanName(QStringLiteral("County Plan"));
        Person.SetDOB(EncodeDate(1968, 4, 10));
        Person.SetDOE(EncodeDate(1998, 1, 1));
        Person.SetRetireAgeInt(62);
        Person.SetRetireMonth(6);
    }

    // The primary option and one account option per plan option, as the
    // account's Initialize makes them.
    void BuildOptions()
    {
        OptionList.Clear();
        OptionList.Add(new TDBActPrimaryOption(this, ChangeEvent(), &Plan->PrimaryOption()));
        for (TDBPlanOption* planOption : Plan->Options())
            OptionList.Add(new TDBActOption(this, ChangeEvent(), planOption));
    }
    TDBActPrimaryOption& Primary() const { return static_cast<TDBActPrimaryOption&>(*OptionList.First()); }
    TDBActOption& Alt(int aIndex) const { return static_cast<TDBActOption&>(*OptionList[aIndex]); }

    TNotifyEvent ChangeEvent()
    {
        return TNotifyEvent(
            this, [this](void*) { ++ChangeNotices; }, "change");
    }

    // The notation of an identifier; empty when there is none.
    QString Note(int aID) const
    {
        for (const auto& [id, text] : Notes)
            if (id == aID)
                return text;
        return {};
    }

    // IDBActHost
    TDBPlan& DBPlan() const override { return *Plan; }
    TRetirePersonBase& ActPerson() const override { return const_cast<TRetirePerson&>(Person); }
    TRetireAccount* RowsAccount() override { return nullptr; }
    TDBActBaseOptions& Options() const override { return const_cast<TDBActBaseOptions&>(OptionList); }
    TDBEarlyRetire& EarlyRetireClass() const override { return const_cast<TDBEarlyRetire&>(Early); }
    bool Calculating() const override { return Depth > 0; }
    void Calculate() override
    {
        ++Depth;
        ++Calculations;
        Early.BeforeCalc();
        Early.Calculate(RetirePenaltyAge(), QualifyingYOS());
        if (!OptionList.IsEmpty())
        {
            OptionList.First()->CalcValues();
            DBCalcAltOptions(*this);
        }
        --Depth;
        Dirty = false;
    }
    void UpdateIfDirty() override
    {
        if (Dirty && Depth == 0)
            Calculate();
    }
    void Changed() override { Dirty = true; }
    bool LoadingCustomValues() const override { return Loading; }
    Currency PrePenaltyValue() const override { return PrePenalty; }
    double RetirePenaltyAge() const override { return ActPerson().RetireAgeDbl(); }
    double QualifyingYOS() const override { return QualifyingYOSAt ? QualifyingYOSAt() : YOS; }
    double CreditingYOS() const override { return YOS; }
    double AddQualifyingYOS() const override { return 0; }
    bool RetireAllowed() const override { return Early.RetireAllowed(); }
    const TDBCrediting* ActiveCreditingMethod() const override { return Crediting.get(); }
    TDBDivorceReduceMethod DivorceReduceMethod() const override { return DivorceMethod; }
    Currency DivorceReduceDollar() const override { return DivorceDollar; }
    double DivorceFraction() const override { return DivorceShare; }
    double DivorceMaritalYears() const override { return MaritalYears; }
    double SurvivorBenefitClientAge() const override { return ClientAge; }
    double SurvivorBenefitSpouseAge() const override { return SpouseAge; }
    void AddCustomNotation(int aID, const QString& aText) override
    {
        DeleteAllNotations(aID);
        Notes.emplace_back(aID, aText);
    }
    void DeleteAllNotations(int aID) override
    {
        std::erase_if(Notes, [aID](const auto& aNote) { return aNote.first == aID; });
    }
    void AddMessage(TRetireMsgType aType, const QString& aText) override { Messages.emplace_back(aType, aText); }
    void ScriptErrorHandler(const QString& aErrorMsg, bool& aShowError) override
    {
        ScriptErrors << aErrorMsg;
        aShowError = false;
    }

    TFixedClock Clock;
    TLifeExpectancyValues Life;
    TRetireActMgr Mgr;
    std::unique_ptr<TDBPlan> Plan;
    TRetirePerson Person;
    TDBActBaseOptions OptionList;
    TDBEarlyRetire Early;
    std::unique_ptr<TDBCrediting> Crediting;

    int Depth = 0;
    bool Dirty = true;
    bool Loading = false;
    int Calculations = 0;
    int ChangeNotices = 0;
    Currency PrePenalty;
    double YOS = 20;
    std::function<double()> QualifyingYOSAt;
    TDBDivorceReduceMethod DivorceMethod = dbdrmNone;
    Currency DivorceDollar;
    double DivorceShare = 0;
    double MaritalYears = 0;
    double ClientAge = 62;
    double SpouseAge = 60;
    std::vector<std::pair<int, QString>> Notes;
    std::vector<std::pair<TRetireMsgType, QString>> Messages;
    QStringList ScriptErrors;
};

// Runs aWork as a script of the account's calculation would: with the
// calculation depth above 0.
template <class F>
void DuringCalculation(TDBOptTestHost& aAct, F aWork)
{
    ++aAct.Depth;
    struct TDone
    {
        int& Depth;
        ~TDone() { --Depth; }
    } done{aAct.Depth};
    aWork();
}
