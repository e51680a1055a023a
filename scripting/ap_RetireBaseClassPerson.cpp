#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/EmploymentHistory.h"
#include "engine/rules/LifeExpectancy.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_RetireBaseClass.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"

using namespace Qt::Literals::StringLiterals;
using script::TatClass;
using script::TatVirtualMachine;
using script::Value;

namespace rbc_person {

retire_base_binding::TCreateRegistry<retire_base_binding::TPersonCreateFunc>& PersonClasses()
{
    static retire_base_binding::TCreateRegistry<retire_base_binding::TPersonCreateFunc> classes;
    return classes;
}

TRetirePersonBase* PersonOf(TatVirtualMachine& vm, const QString& aMember)
{
    auto* person = static_cast<TRetirePersonBase*>(vm.CurrentObject());
    if (!person)
        script::binding::NoObject(aMember);
    return person;
}

// The model's constants, in registration order.
std::vector<retire_base_binding::TBlockConstant> MakeConstants()
{
    const auto i = [](std::int64_t aValue) { return Value(aValue); };
    const auto text = [](const char* aText) { return Value(QString::fromLatin1(aText)); };
    return {
        {u"rmtMonthly"_s, i(rmtMonthly)},
        {u"rmtAnnualTotal"_s, i(rmtAnnualTotal)},
        {u"rmtMonthlyAverage"_s, i(rmtMonthlyAverage)},
        {u"rmtRetireAverage"_s, i(rmtRetireAverage)},
        {u"sdsmAtRetirement"_s, i(sdsmAtRetirement)},
        {u"sdsmDate"_s, i(sdsmDate)},
        {u"sdsmOwnersAge"_s, i(sdsmOwnersAge)},
        {u"sdsmYearsAfterRetirement"_s, i(sdsmYearsAfterRetirement)},
        {u"sdsm59Half"_s, i(sdsm59Half)},
        {u"sdsvtNone"_s, i(sdsvtNone)},
        {u"sdsvtDate"_s, i(sdsvtDate)},
        {u"sdsvtAge"_s, i(sdsvtAge)},
        {u"sdsvtYears"_s, i(sdsvtYears)},
        {u"rttmDollar"_s, i(rttmDollar)},
        {u"rttmTaxBracketLimit"_s, i(rttmTaxBracketLimit)},
        {u"rttmMinAnnualDist"_s, i(rttmMinAnnualDist)},
        {u"yctCurrent"_s, i(yctCurrent)},
        {u"yctRetirement"_s, i(yctRetirement)},
        {u"MIN_SHORTFALL"_s, Value(MIN_SHORTFALL)},
        {u"MAX_DOLLAR_PAYOUT"_s, i(MAX_DOLLAR_PAYOUT)},
        {u"PAYOUTMETHOD_LO"_s, i(PAYOUTMETHOD_LO)},
        {u"PAYOUTMETHOD_HI"_s, i(PAYOUTMETHOD_HI)},
        {u"STR_TAX_TRANS_ANNUAL_DOLLAR_TRANSFER"_s, text(STR_TAX_TRANS_ANNUAL_DOLLAR_TRANSFER)},
        {u"STR_TAX_TRANS_ANNUAL_MIN_DIST"_s, text(STR_TAX_TRANS_ANNUAL_MIN_DIST)},
        {u"STR_TAX_TRANS_TAX_BRACKET_LIMIT"_s, text(STR_TAX_TRANS_TAX_BRACKET_LIMIT)},
        {u"MIN_MONTHLY_ROR"_s, Value(MIN_MONTHLY_ROR)},
        {u"MAX_MONTHLY_ROR"_s, Value(MAX_MONTHLY_ROR)},
        {u"STR_MAIN"_s, text(STR_MAIN)},
        {u"STR_AGE"_s, text(STR_AGE)},
        {u"STR_CALENDAR_YEAR"_s, text(STR_CALENDAR_YEAR)},
        {u"STR_DATE"_s, text(STR_DATE)},
        {u"STR_YEARS"_s, text(STR_YEARS)},
        {u"STR_METHOD"_s, text(STR_METHOD)},
        {u"STR_CONTRIB_METHOD_INI"_s, text(STR_CONTRIB_METHOD_INI)},
        {u"STR_PERCENT"_s, text(STR_PERCENT)},
        {u"STR_DOLLAR"_s, text(STR_DOLLAR)},
        {u"STR_ITEM"_s, text(STR_ITEM)},
        {u"STR_PRE_TAX_PERCENT_OF_MAX"_s, text(STR_PRE_TAX_PERCENT_OF_MAX)},
        {u"ROR_MONTHLY_RECIPOCAL"_s, Value(ROR_MONTHLY_RECIPOCAL)},
        {u"MIN_RETIRE_TRANSFER_PERCENT"_s, i(MIN_RETIRE_TRANSFER_PERCENT)},
        {u"MAX_RETIRE_TRANSFER_PERCENT"_s, i(MAX_RETIRE_TRANSFER_PERCENT)},
        {u"MIN_RETIRE_TRANSFER_DOLLAR"_s, i(MIN_RETIRE_TRANSFER_DOLLAR)},
        {u"MAX_RETIRE_TRANSFER_DOLLAR"_s, i(MAX_RETIRE_TRANSFER_DOLLAR)},
        {u"STR_FORMAT_NEW_ACT_NAME"_s, text(STR_FORMAT_NEW_ACT_NAME)},
    };
}

// A person's Spouse is the manager's other person. A script may set it to
// nil or to a person of the same manager that is the other one of the
// household; anything else would leave the manager holding a person it
// does not know, and is refused.
void SetSpouse(TatVirtualMachine& vm)
{
    TRetirePersonBase* person = PersonOf(vm, u"Spouse"_s);
    TRetirePersonBase* spouse = script::binding::FromValue<TRetirePersonBase*>(vm.Scripter(), vm.GetInputArg(0));
    const TClientSpouse other = person->ClientSpouse() == csClient ? csSpouse : csClient;
    if (!person->ActMgr() || (spouse && (spouse->ActMgr() != person->ActMgr() || spouse->ClientSpouse() != other)))
        throw ERangeError(u"Invalid property value"_s);
    person->ActMgr()->SetPerson(other, spouse);
}

}   // namespace rbc_person

namespace retire_base_binding {

const std::vector<TBlockConstant>& LibraryConstants()
{
    static const std::vector<TBlockConstant> constants = rbc_person::MakeConstants();
    return constants;
}

void RegisterPersonClass(const QString& aClassName, TPersonCreateFunc aCreate)
{
    rbc_person::PersonClasses().Add(aClassName, std::move(aCreate));
}

void DefinePersonClasses(script::TatScripter& aScripter)
{
    using namespace rbc_person;
    using P = TRetirePersonBase;
    TatClass& person = aScripter.DefineClass<P>(u"TRetirePersonBase"_s);
    person.AddClassMethod(u"CalcCurrAge"_s, &P::CalcCurrAge, u"aDOB: TDate"_s);
    person.AddClassMethod(u"CalcRetireDate"_s, &P::CalcRetireDate,
                          u"aDOB: TDate; aRetireAge: integer; aRetireMonth: integer"_s);
    person.AddClassMethod(u"CalcRetireAge"_s, &P::CalcRetireAge, u"aDOB: TDate; aRetireDate: TDate"_s);
    person.DefineMethod(
        u"Create"_s, 3, true, u"TRetirePersonBase"_s,
        [](TatVirtualMachine& vm) {
            const TPersonCreateFunc* create = PersonClasses().Find(vm);
            if (!create)
                NotConstructible(vm);
            auto& s = vm.Scripter();
            using script::binding::FromValue;
            ReturnCreated(vm, (*create)(FromValue<TRetireActMgr*>(s, vm.GetInputArg(0)),
                                        FromValue<TClientSpouse>(s, vm.GetInputArg(1)),
                                        FromValue<TLifeExpectancyValues*>(s, vm.GetInputArg(2))));
        },
        true, 0, u"aActMgr: TRetireActMgr; aClientSpouse: TClientSpouse; aLifeValues: TLifeExpectancyValues"_s);
    script::AddAssignMethod<P>(person, u"aItem: TRetirePersonBase"_s);
    person.AddMethod(u"PaycheckIncomeForDate"_s, &P::PaycheckIncomeForDate, u"aDate: TDateTime"_s);
    person.AddMethod(u"Invalidate"_s, &P::Invalidate);
    person.AddMethod(u"Update"_s, &P::Update);
    person.AddMethod(u"CalcBaseYOS"_s, &P::CalcBaseYOS, u"aYOSTime: TYOSCalcType"_s);
    person.AddMethod(u"YOSBetween"_s, &P::YOSBetween, u"aStartDate: TDate; aEndDate: TDate"_s);
    person.AddMethod(u"YOSThrough"_s, &P::YOSThrough, u"aEndDate: TDate"_s);
    person.AddMethod(u"YOSAtAge"_s, &P::YOSAtAge, u"aAge: double"_s);
    person.AddMethod(u"AgeAtYOS"_s, &P::AgeAtYOS, u"aYOS: double; aMaxValue: double"_s);
    person.AddMethod(u"AgeAtQualifingYOS"_s, &P::AgeAtQualifingYOS,
                     u"aYOS: double; aMaxAge: double; aQualifyForYOS: double"_s);
    person.AddMethod(u"DateAtYOS"_s, &P::DateAtYOS, u"aYOS: double"_s);
    person.AddMethod(u"DateAtQualifingYOS"_s, &P::DateAtQualifingYOS, u"aYOS: double; aQualifingYOS: double"_s);
    person.AddMethod(u"MonthlyIncomeForDate"_s, &P::MonthlyIncomeForDate, u"aDate: TDateTime"_s);
    person.AddMethod(u"CalendarIncomeAfterDate"_s, &P::CalendarIncomeAfterDate, u"aStartDate: TDate"_s);
    person.AddMethod(u"AllowRaiseForDate"_s, &P::AllowRaiseForDate, u"aDate: TDate"_s);
    person.AddMethod(u"AllowRaiseForYear"_s, &P::AllowRaiseForYear, u"aYear: integer"_s);
    person.AddMethod(u"InvalidateSpouseDOB"_s, &P::InvalidateSpouseDOB);
    person.AddMethod(u"GetRaiseDate"_s, &P::GetRaiseDate, u"aYear: word = 0"_s);
    person.AddMethod(u"GetRetireMonthlyIncomeForDate"_s, &P::GetRetireMonthlyIncomeForDate, u"aDate: TDateTime"_s);
    person.AddMethod(u"IncLifeExpectDate"_s, &P::IncLifeExpectDate);
    person.AddMethod(u"DecLifeExpectDate"_s, &P::DecLifeExpectDate);
    person.AddMethod(u"ResetRequests"_s, &P::ResetRequests);
    script::BindFields(person, P::Fields());
    person.AddProperty(u"ActMgr"_s, &P::ActMgr);
    person.DefineProp(
        u"Spouse"_s,
        [](TatVirtualMachine& vm) {
            vm.ReturnOutputArg(script::binding::ToValue(vm.Scripter(), PersonOf(vm, u"Spouse"_s)->Spouse()));
        },
        &SetSpouse);
    person.DefineProp(u"Accounts"_s,
                      [](TatVirtualMachine& vm) {
                          // The list's reference as a number: no library registers its class.
                          TRetireAccounts* accounts = &PersonOf(vm, u"Accounts"_s)->Accounts();
                          vm.ReturnOutputArg(Value(
                              static_cast<std::int64_t>(script::ScriptObjects::Register(accounts, u"TObject"_s))));
                      },
                      {});
    AddObjectProperty<&P::PlanHistory>(person, u"PlanHistory"_s);
    person.AddProperty(u"AnnualIncomeForYear"_s, &P::AnnualIncomeForYear);
    person.AddProperty(u"EOYAge"_s, &P::EOYAge);
    person.DefineProp(u"RetireValues"_s,
                      [](TatVirtualMachine& vm) {
                          TDatesAndAgesItems& values = PersonOf(vm, u"RetireValues"_s)->RetireValues();
                          values.Update();
                          vm.ReturnOutputArg(script::binding::ToValue(vm.Scripter(), &values));
                      },
                      {});

    // The event adapters: the model raises none of these, and no registered
    // class offers a property of their types; a host that attaches a script
    // routine makes its handler with TatRetireBaseClassDispatcher.
}

void DefineLibraryBlock(TatClass& aBlock)
{
    using namespace rbc_person;
    // Read at each access, as the model's typed constants are.
    aBlock.DefineProp(u"RECIPROCAL_365"_s, [](TatVirtualMachine& vm) { vm.ReturnOutputArg(Value(RECIPROCAL_365)); },
                      {});
    aBlock.DefineProp(u"RECIPROCAL_366"_s, [](TatVirtualMachine& vm) { vm.ReturnOutputArg(Value(RECIPROCAL_366)); },
                      {});
    for (const TBlockConstant& constant : LibraryConstants())
        aBlock.AddConstant(constant.Name, constant.Value);
}

}   // namespace retire_base_binding

// ---------------------------------------------------------------- dispatcher

TRetireActEvent TatRetireBaseClassDispatcher::RetireActHandler()
{
    return [this](void* aSender, TRetireAccount* aAct) {
        Dispatch(
            {Value::Object(script::ScriptObjects::Find(aSender)), Value::Object(script::ScriptObjects::Find(aAct))});
    };
}

TRetireAccountEvent TatRetireBaseClassDispatcher::RetireAccountHandler()
{
    return RetireActHandler();
}

std::function<void(TContribChangeEvent&)> TatRetireBaseClassDispatcher::InitEventValuesHandler()
{
    return [this](TContribChangeEvent& aEvent) { Dispatch({script::binding::ToValue(Scripter(), &aEvent)}); };
}
