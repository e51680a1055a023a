#include "batch/BPClientPrep.h"

#include "core/Config.h"
#include "core/DateRoutines.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "database/DBAccess.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckLocalTaxes.h"
#include "paycheck/TaxTables.h"
#include "paycheck/dmEmployer.h"
#include "platform/fb/FBField.h"
#include "platform/fb/FBTransaction.h"
#include "platform/report/RTFPreparer.h"
#include "platform/trace/Trace.h"

#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

TBPPaycheckLimits::TBPPaycheckLimits(TDateTime aToday)
{
    const TDateTime today = DateOf(aToday);
    DOE = {IncMonth(today, -720), IncMonth(today, 12), IncMonth(today, -120)};
}

QString BPClientLogName(const QString& aFirstName, const QString& aLastName, int aClientID)
{
    return u"%1 %2 [ID: %3]"_s.arg(aFirstName, aLastName).arg(aClientID);
}

double TBPClientFacts::RetireAgeDbl() const
{
    return Years360Between(RetireDateFromAge(RetireAgeInt, RetireMonth + 1, DOB), DOB);
}

double TBPClientFacts::Age(TDateTime aToday) const
{
    return Years360Between(aToday, DOB);
}

namespace {

const int FederalTableID = 88;

const QString Query =
    u"select ci.Firstname,ci.Lastname,ci.SSN,ci.SpouseName, ci.Spouse_LastName,pi.Dob,pi.Doe,pi.RetireAge,"
    "pi.RetireMonth,pi.DBKnownValue,pi.ProfitSharingClassTSA,pi.ProfitSharingClass457,pi.DCBalance,"
    "pi.DCRothBalance,pi.PaycheckValue,pi.Person_Type_ID,pi.DCEEContribIncMethod_ID,pi.DCEEContribIncPercent,"
    "pi.DCEEContribIncDollar,pi.DCEEContribIncPercentage,pi.DCEEContribIncTermMethod_ID,pi.DCEEContribIncTerm,"
    "pi.DCEEContribIncMaxIncDollar,pi.DCEEContribIncMaxIncPercent,pi.DCEEContribIncHasMaxContrib,"
    "pi.DCEEContribIncMaxPercent,pi.DCEEContribIncMaxDollar,pi.PensionCustomData,pi.DCEERothContribIncMethod_ID,"
    "pi.DCEERothContribIncPercent,pi.DCEERothContribIncDollar,pi.DCEERothContribIncPercentage,"
    "pi.DCEERothContribIncTermMethod_ID,pi.DCEERothContribIncTerm,pi.DCEERothContribIncMaxIncDollar,"
    "pi.DCEERothContribIncMaxIncPercent,pi.DCEERothContribIncHasMaxContrib,pi.DCEERothContribIncMaxPercent,"
    "pi.DCEERothContribIncMaxDollar,py.Income,py.AddIncome,py.StateMethod_Id,py.Alt_State_id,py.FedStatus,"
    "py.FedAllow,py.FedUsesPre2020W4,py.FedMultipleJobs,py.FedAddDeduct,py.StStatus,py.StateAllow,"
    "py.StateAddAllow,py.Employer_Id,py.FedAddTax,py.StAddTax,py.Data,py.Sec125,py.TSAContribConfig,py.TSA,"
    "py.TSAPercent,py.TSARothContribConfig,py.RothTSADollar,py.RothTSAPercent,py.Four57ContribConfig,py.Four57,"
    "py.Four57Percent,py.PensionPlanDollar,py.PensionPlanPercent,py.AfterTaxDeduct,py.FICAMethod_Id,"
    "py.Alt_FICARate,py.Alt_MedicareRate,py.SP_Method_Id,py.SP_Numchecks,py.SP_Aftercheck,py.SP_Method,"
    "py.SP_Value,py.SP_AddIncomeSubject,py.SP_AfterFICA,py.SP_AfterTaxes,py.SP_AfterLocalTaxes,py.SP_After125,"
    "py.SP_AfterTSA,py.SP_After457,py.SP_AfterPreTaxRet,py.SP_AfterAfterTax"
    " from clientinfo ci, personinfo pi, paycheckinfo py "
    " where ci.client_id=:client_Id and pi.Person_Id=:Person_Id and py.Paycheck_Id=:Paycheck_Id"_s;

// The participant's row, read once: values by column name.
class TStoredRow
{
public:
    explicit TStoredRow(const TDBRow& aRow)
    {
        for (int i = 0; i < aRow.Count(); ++i)
        {
            const QString name = aRow.Field(i).Name().toUpper();
            FValues.insert(name, aRow.Value(i));
            if (name == u"DOB"_s || name == u"DOE"_s)
                FDates.insert(name, aRow.IsNull(i) ? 0 : aRow.Date(i));
        }
    }

    QVariant Value(const char* aName) const { return FValues.value(QString::fromLatin1(aName).toUpper()); }
    bool IsNull(const char* aName) const { return !Value(aName).isValid() || Value(aName).isNull(); }
    QString Text(const char* aName) const { return Value(aName).toString().trimmed(); }
    int Int(const char* aName) const { return IsNull(aName) ? 0 : Value(aName).toInt(); }
    double Double(const char* aName) const { return IsNull(aName) ? 0 : Value(aName).toDouble(); }
    // Money to the ten-thousandth.
    Currency Money(const char* aName) const { return Currency::FromDouble(Double(aName)); }
    // Flags stored as text are true only for "T".
    bool Flag(const char* aName) const { return Text(aName) == u"T"_s; }
    // 0 when null.
    TDateTime Date(const char* aName) const { return FDates.value(QString::fromLatin1(aName).toUpper(), 0); }

private:
    QHash<QString, QVariant> FValues;
    QHash<QString, TDateTime> FDates;
};

QString ValueText(Currency aValue)
{
    return FormatNumberText(aValue.ToDouble(), 2);
}
QString ValueText(double aValue)
{
    return FloatToStr(aValue);
}
QString ValueText(int aValue)
{
    return QString::number(aValue);
}

// The range checks of one participant: each repair is logged with the
// participant's name and the field.
class TChecker
{
public:
    TChecker(const QString& aLogName, QStringList& aLog) : FLogName(aLogName), FLog(aLog) {}

    template <class T>
    T Check(T aValue, const TBPLimit<T>& aLimit, const QString& aField)
    {
        if (aLimit.Contains(aValue))
            return aValue;
        Log(u"%1 of %2 is outside %3 to %4; %5 used"_s.arg(aField, ValueText(aValue), ValueText(aLimit.Min),
                                                           ValueText(aLimit.Max), ValueText(aLimit.Default)));
        return aLimit.Default;
    }
    TDateTime CheckDate(TDateTime aValue, const TBPLimit<TDateTime>& aLimit, const QString& aField)
    {
        if (aLimit.Contains(aValue))
            return aValue;
        Log(u"%1 of %2 is outside %3 to %4; %5 used"_s.arg(aField, aValue == 0 ? u"none"_s : DateToStr(aValue),
                                                           DateToStr(aLimit.Min), DateToStr(aLimit.Max),
                                                           DateToStr(aLimit.Default)));
        return aLimit.Default;
    }
    // An enumeration code outside 0..aHigh becomes the first value, which
    // aFirst names.
    int Code(int aValue, int aHigh, const QString& aField, const QString& aFirst)
    {
        if (aValue >= 0 && aValue <= aHigh)
            return aValue;
        Log(u"%1 code %2 is unknown; %3 used"_s.arg(aField).arg(aValue).arg(aFirst));
        return 0;
    }
    void Log(const QString& aText) { FLog << FLogName + u": "_s + aText + u'.'; }

private:
    QString FLogName;
    QStringList& FLog;
};

}   // namespace

TBPClientPreparation::TBPClientPreparation(TDBAccess& aDB, const TdmEmployer& aEmployers,
                                           const TBPReportLayout& aLayout, const TBPPaycheckLimits& aLimits,
                                           QStringList& aLog, TDateTime aToday)
    : FDB(aDB), FEmployers(aEmployers), FLayout(aLayout), FLimits(aLimits), FLog(aLog), FToday(DateOf(aToday)),
      FEmployerList(std::make_unique<TEmployers>()), FBlank(std::make_unique<TPaycheck>())
{}

TBPClientPreparation::~TBPClientPreparation() = default;

void TBPClientPreparation::ClearEmployers()
{
    FEmployerList->Clear();
}

TEmployer* TBPClientPreparation::FindEmployer(int aID)
{
    if (TEmployer* employer = FEmployerList->GetByID(aID))
        return employer;
    if (aID <= 0 || !FEmployers.EmployerIDExists(aID))
        return nullptr;
    TEmployer* employer = FEmployerList->Add();
    FEmployers.LoadEmployer(aID, *employer);
    return employer;
}

bool TBPClientPreparation::PrepareClient(TBPClientFacts& aClient, TPaycheck& aPaycheck, const TBPParticipant& aItem)
{
    const QString logName = BPClientLogName(aItem.FirstName, aItem.LastName, aItem.ClientID);
    TChecker check(logName, FLog);

    // 1. The stored data, in one query of its own transaction.
    std::optional<TStoredRow> stored;
    {
        auto tx = FDB.CreateTransaction(true);
        FDB.ForEachRow(
            Query,
            {{u"client_Id"_s, aItem.ClientID}, {u"Person_Id"_s, aItem.PersonID}, {u"Paycheck_Id"_s, aItem.PaycheckID}},
            [&](const TDBRow& aRow) {
                if (!stored)
                    stored.emplace(aRow);
            },
            tx.get());
        tx->Commit();
    }
    if (!stored)
    {
        check.Log(u"Removed because their client, person or paycheck record was not found"_s);
        return false;
    }
    const TStoredRow& row = *stored;

    // Nothing of the previous participant stays on the shared paycheck.
    aPaycheck.Assign(*FBlank);

    const TDateTime today = FToday;
    try
    {
        // 2. Client basics.
        const TBPPayoutOptions& payout = FLayout.Payout();
        aClient.LifeExpectMethod = payout.LifeExpectMethod;
        aClient.LifeExpectYears = payout.LifeExpectYears;
        aClient.LifeExpectAge = payout.LifeExpectAge;
        aClient.ID = u"Unassigned"_s;
        aClient.PELX_ID = aItem.ClientID;

        // 3. Names.
        if (row.Int("Person_Type_ID") == 1)
        {
            aClient.FirstName = row.Text("SpouseName").isEmpty() ? u"<Spouse>"_s : row.Text("SpouseName");
            aClient.LastName =
                row.Text("Spouse_LastName").isEmpty() ? row.Text("Lastname") : row.Text("Spouse_LastName");
        }
        else
        {
            aClient.FirstName = row.Text("Firstname");
            aClient.LastName = row.Text("Lastname");
        }
        aClient.SSN = row.Text("SSN");
        if (TracingOn)
        {
            TTrace::Instance().SendValue(u"Batch Processing Name"_s, aClient.FirstName + u' ' + aClient.LastName);
            TTrace::Instance().Send(
                u"Calculating Client %1 %2 [%3]"_s.arg(aClient.FirstName, aClient.LastName).arg(aItem.ClientID));
        }

        // 4. Dates.
        aClient.DOB = DateOf(row.Date("Dob"));
        aPaycheck.SetDOB(aClient.DOB);
        aClient.DOE = DateOf(check.CheckDate(row.Date("Doe"), FLimits.DOE, u"Date of employment"_s));
        aPaycheck.SetDOE(aClient.DOE);

        // 5. Retirement; a month outside 1 to 12 takes the birth month.
        aClient.RetireAgeInt = aItem.RetireAge;
        int retireMonth = aItem.RetireMonth;
        if (retireMonth < 1 || retireMonth > 12)
        {
            const int birthMonth = aClient.DOB > 0 ? MonthOf(aClient.DOB) : 1;
            check.Log(u"Retirement month of %1 is outside 1 to 12; %2 used"_s.arg(retireMonth).arg(birthMonth));
            retireMonth = birthMonth;
        }
        aClient.RetireMonth = retireMonth - 1;
        aClient.DBAccountIncome = row.Money("DBKnownValue");

        // 6. The employer file.
        TEmployer* employer = FindEmployer(row.Int("Employer_Id"));
        if (!employer)
        {
            FLog << u"%1: Removed because an Employer File was not assigned to their account."_s.arg(logName);
            return false;
        }
        aPaycheck.SetEmployer(employer);

        // 7. Pay.
        aPaycheck.SetIncome(check.Check(row.Money("PaycheckValue"), FLimits.Income, u"Income per check"_s));
        aPaycheck.SetAddIncome(check.Check(row.Money("AddIncome"), FLimits.AddIncome, u"Additional income"_s));

        // 8. State.
        aPaycheck.SetStateMethod(static_cast<TStateMethod>(
            check.Code(row.Int("StateMethod_Id"), smUseCustomState, u"State method"_s, u"the employer's state"_s)));
        if (aPaycheck.StateMethod() == smUseCustomState)
            aPaycheck.SetStateTaxTableID(row.Int("Alt_State_id"));
        if (!TaxTables().GetStateIDValid(aPaycheck.UsedStateTaxTableID()))
        {
            aClient.Warnings << u"Unable to locate State tax tables for %1. Default state assigned"_s.arg(
                aPaycheck.UsedStateTaxTableID());
            aPaycheck.SetStateTaxTableID(FDefaultStateID);
        }
        TTaxTable* stateTable = TaxTables().GetTaxTableByID(aPaycheck.UsedStateTaxTableID());
        aClient.StateName = stateTable->TableName;

        // 9. The employer contribution's wording.
        const TERRetSysContrib& tsa = employer->TSA();
        aClient.ERContribDescrip =
            tsa.HasERContrib() ? tsa.Description(row.Text("ProfitSharingClassTSA"), true) : QString();
        aClient.ERContribDescripFormatted =
            aClient.ERContribDescrip.isEmpty()
                ? QString()
                : ProcessRTFText(
                      u"<bold><font size=9 color=%1>Employer Contribution</font></bold>: "_s.arg(FTertiaryFontColor) +
                      aClient.ERContribDescrip);
        aClient.ERFundType = tsa.FundName();

        // 10. Pay facts.
        aClient.PayPerYear = aPaycheck.ActualPayPerYear();
        aClient.RaiseCheckNo = employer->RaiseCheckNo();

        // 11. Federal tax.
        aPaycheck.SetFedUsePre2020W4(row.Flag("FedUsesPre2020W4"));
        aPaycheck.SetFedMultipleJobs(row.Flag("FedMultipleJobs"));
        aPaycheck.SetFedAddDeduct(row.Money("FedAddDeduct"));
        if (TTaxYear* fedYear = TaxTables().GetTaxTableByID(FederalTableID)->DefaultYear())
        {
            TTaxStatus* status = fedYear->Statuses().GetStatusByAbbr(row.Text("FedStatus"));
            if (!status)
                status = fedYear->Statuses().DefaultStatus();
            if (status)
            {
                aPaycheck.SetFedStatus(status->StatusAbbr);
                aClient.FederalStatus = status->StatusName;
            }
        }
        aPaycheck.SetFedAllow(check.Check(row.Int("FedAllow"), FLimits.Allowances, u"Federal allowances"_s));
        aClient.FederalAllow = row.Int("FedAllow");
        aPaycheck.SetFedAddTx(check.Check(row.Money("FedAddTax"), FLimits.AddTax, u"Additional federal tax"_s));
        aClient.FederalAddTax = row.Money("FedAddTax");

        // 12. State tax.
        aClient.StateStatus = u"N/A"_s;
        aClient.StateAllow = u"N/A"_s;
        if (!employer->HiddenFields().HideStateTaxes())
        {
            if (TTaxYear* year = stateTable->DefaultYear())
            {
                TTaxStatus* status = nullptr;
                if (year->ShowStatusPrompt)
                {
                    status = year->Statuses().GetStatusByAbbr(row.Text("StStatus"));
                    if (!status)
                        status = year->Statuses().DefaultStatus();
                }
                if (status)
                {
                    aPaycheck.SetStateStatus(status->StatusAbbr);
                    aClient.StateStatus = status->StatusName;
                }
                if (year->ShowAllowPrompt)
                {
                    aPaycheck.SetStateAllow(
                        check.Check(row.Int("StateAllow"), FLimits.Allowances, u"State allowances"_s));
                    aClient.StateAllow = QString::number(aPaycheck.StateAllow());
                }
            }
        }
        TTaxYear* activeYear = stateTable->ActiveYear();
        aPaycheck.SetStateAddAllow(
            activeYear && activeYear->AddAllow
                ? check.Check(row.Int("StateAddAllow"), FLimits.AddAllowances, u"Additional state allowances"_s)
                : 0);
        aPaycheck.SetStateAddTx(check.Check(row.Money("StAddTax"), FLimits.AddTax, u"Additional state tax"_s));
        aClient.StateAddTax = row.Money("StAddTax");

        // 13. Local taxes.
        if (!employer->HiddenFields().HideLocalTaxes())
        {
            TMemIniFile ini;
            ini.SetText(row.Value("Data").toString());
            aPaycheck.LocalTaxes().LoadFromINIFile(ini);
        }

        // 14. Deductions and contributions.
        aPaycheck.SetSec125(check.Check(row.Money("Sec125"), FLimits.Sec125, u"Section 125 deduction"_s));
        // A plan's contribution: its configuration, then the percent or the
        // dollars, as the configuration makes the paycheck's method.
        const auto contribution =
            [&](const char* aConfig, const QString& aPlan, void (TPaycheck::*aSetConfig)(TPayContribConfig),
                TEEContribMethod (TPaycheck::*aMethod)() const, const char* aPercent,
                void (TPaycheck::*aSetPercent)(double), const char* aDollar, void (TPaycheck::*aSetDollar)(Currency)) {
                (aPaycheck.*aSetConfig)(static_cast<TPayContribConfig>(check.Code(
                    row.Int(aConfig), pccDollar, aPlan + u" contribution method"_s, u"the employer's method"_s)));
                if ((aPaycheck.*aMethod)() == ecmPercent)
                    (aPaycheck.*aSetPercent)(
                        check.Check(row.Double(aPercent), FLimits.ContribPercent, aPlan + u" contribution percent"_s));
                else
                    (aPaycheck.*aSetDollar)(
                        check.Check(row.Money(aDollar), FLimits.ContribDollar, aPlan + u" contribution dollars"_s));
            };
        contribution("TSAContribConfig", u"Pre-tax"_s, &TPaycheck::SetTSAContribConfig, &TPaycheck::TSAContribMethod,
                     "TSAPercent", &TPaycheck::SetTSAPercent, "TSA", &TPaycheck::SetTSADollar);
        aPaycheck.SetProfitSharingClassTSA(row.Text("ProfitSharingClassTSA"));
        contribution("TSARothContribConfig", u"Roth"_s, &TPaycheck::SetRothTSAContribConfig,
                     &TPaycheck::RothTSAContribMethod, "RothTSAPercent", &TPaycheck::SetRothTSAPercent, "RothTSADollar",
                     &TPaycheck::SetRothTSADollar);
        contribution("Four57ContribConfig", u"457"_s, &TPaycheck::SetFour57ContribConfig,
                     &TPaycheck::Four57ContribMethod, "Four57Percent", &TPaycheck::SetFour57Percent, "Four57",
                     &TPaycheck::SetFour57Dollar);
        aPaycheck.SetProfitSharingClass457(row.Text("ProfitSharingClass457"));
        const TContribMethod pension = employer->PensionContribMethod();
        if (pension == cmDollar || pension == cmDollarAndPercent)
            aPaycheck.SetPensionDollar(
                check.Check(row.Money("PensionPlanDollar"), FLimits.ContribDollar, u"Pension dollars"_s));
        if (pension == cmPercent || pension == cmDollarAndPercent)
            aPaycheck.SetPensionPercent(check.Check(Currency::FromDouble(row.Double("PensionPlanPercent")).ToDouble(),
                                                    FLimits.ContribPercent, u"Pension percent"_s));
        aPaycheck.SetAfterTaxValue(
            check.Check(row.Money("AfterTaxDeduct"), FLimits.AfterTax, u"After-tax deduction"_s));

        // 15. FICA.
        aPaycheck.SetFICAMethod(static_cast<TFICAMethod>(
            check.Code(row.Int("FICAMethod_Id"), fmUseCustomValues, u"FICA method"_s, u"the employer's rates"_s)));
        if (aPaycheck.FICAMethod() == fmUseCustomValues)
        {
            aPaycheck.SetFICARate(check.Check(row.Double("Alt_FICARate"), FLimits.FICARate, u"FICA rate"_s));
            aPaycheck.SetMedicareRate(
                check.Check(row.Double("Alt_MedicareRate"), FLimits.MedicareRate, u"Medicare rate"_s));
        }
        else
        {
            aPaycheck.SetFICARate(-1);
            aPaycheck.SetMedicareRate(-1);
        }

        // 16. Summer pay.
        aPaycheck.SetSummerPayMethod(static_cast<TSummerPayMethod>(
            check.Code(row.Int("SP_Method_Id"), spmCustomValues, u"Summer pay method"_s, u"no summer pay"_s)));
        if (aPaycheck.SummerPayMethod() == spmCustomValues)
        {
            TSummerPay& summer = aPaycheck.SummerPay();
            summer.SetNumberOfChecks(
                check.Check(row.Int("SP_Numchecks"), FLimits.SummerChecks, u"Summer pay checks"_s));
            TBPLimit<int> start = FLimits.SummerChecks;
            start.Default = std::min(summer.NumberOfChecks(), 6);
            summer.SetAfterCheckNo(check.Check(row.Int("SP_Aftercheck"), start, u"Summer pay start check"_s));
            summer.SetMethod(static_cast<TSummerPaySubtractMethod>(
                check.Code(row.Int("SP_Method"), spsmDollar, u"Summer pay set-aside method"_s, u"a percent"_s)));
            const double value = row.Money("SP_Value").ToDouble();
            summer.SetSubtractValue(summer.Method() == spsmPercent
                                        ? check.Check(value, FLimits.SummerPercent, u"Summer pay percent"_s)
                                        : check.Check(value, FLimits.SummerDollar, u"Summer pay dollars"_s));
            summer.SetAddIncomeSubToSummerPay(row.Flag("SP_AddIncomeSubject"));
            summer.SetCalcAfterFICAMedicare(row.Flag("SP_AfterFICA"));
            summer.SetCalcAfterFedStateTaxes(row.Flag("SP_AfterTaxes"));
            summer.SetCalcAfterLocalTaxes(row.Flag("SP_AfterLocalTaxes"));
            summer.SetCalcAfter125(row.Flag("SP_After125"));
            summer.SetCalcAfterTSA(row.Flag("SP_AfterTSA"));
            summer.SetCalcAfter457(row.Flag("SP_After457"));
            summer.SetCalcAfterPension(row.Flag("SP_AfterPreTaxRet"));
            summer.SetCalcAfterAfterTax(row.Flag("SP_AfterAfterTax"));
        }
    }
    catch (const Exception& e)
    {
        // The participant is still printed with what was set so far.
        check.Log(u"Preparing the paycheck stopped (%1)"_s.arg(e.Message()));
    }

    // 17. Balances.
    const auto balance = [&](const char* aColumn, const QString& aField) {
        const Currency value = row.Money(aColumn);
        return check.Check(value, FLimits.Balance, aField);
    };
    aClient.CurrTSABalance = balance("DCBalance", u"Account balance"_s);
    aClient.CurrRothBalance = balance("DCRothBalance", u"Roth account balance"_s);

    // 18. Automatic increases, as stored.
    const auto autoInc = [&](TBPStoredAutoInc& aInc, bool aRoth) {
        const auto column = [aRoth](const char* aSuffix) {
            return (QByteArray(aRoth ? "DCEERothContribInc" : "DCEEContribInc") + aSuffix);
        };
        aInc.MethodID = row.Int(column("Method_ID").constData());
        aInc.IncPercent = row.Double(column("Percent").constData());
        aInc.IncDollar = row.Money(column("Dollar").constData());
        aInc.IncPercentage = row.Double(column("Percentage").constData());
        aInc.LimitMethodID = row.Int(column("TermMethod_ID").constData());
        aInc.IncYears = row.Int(column("Term").constData());
        aInc.MaxIncPercent = row.Double(column("MaxIncPercent").constData());
        aInc.MaxIncDollar = row.Money(column("MaxIncDollar").constData());
        aInc.HasMaxContrib = row.Flag(column("HasMaxContrib").constData());
        aInc.MaxContribPercent = row.Double(column("MaxPercent").constData());
        aInc.MaxContribDollar = row.Money(column("MaxDollar").constData());
    };
    autoInc(aClient.PreTaxAutoInc, false);
    autoInc(aClient.RothAutoInc, true);

    // 19. Current contributions, from the calculated paycheck.
    aClient.CurrTSADollar = aPaycheck.TSADollarCalc();
    aClient.CurrTSAPercent = aPaycheck.TSAPercentCalc();
    aClient.CurrRothTSADollar = aPaycheck.RothTSADollarCalc();
    aClient.CurrRothTSAPercent = aPaycheck.RothTSAPercentCalc();
    aPaycheck.FedTaxBracketCalc();

    // 20, 21. Annual income and raises.
    aClient.AnnualIncome = aPaycheck.Income() * aPaycheck.ActualPayPerYear();
    aClient.Raises = FLayout.Projections().UseEmployerRaises1 && aPaycheck.Employer()
                         ? aPaycheck.Employer()->RaisePercent()
                         : FLayout.Projections().AnnualRaise;

    // 22. A participant past the retirement age retires at the next whole
    // age still ahead, at most 75.
    const double age = Years360Between(today, aClient.DOB);
    while (aClient.RetireAgeDbl() < age && aClient.RetireAgeInt < 75)
        ++aClient.RetireAgeInt;
    return true;
}
