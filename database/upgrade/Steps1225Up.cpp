// Schema upgrade steps from 1225 on.
#include "database/upgrade/UpgradeSteps.h"

#include "core/TextSortKey.h"
#include "database/AgentPassword.h"
#include "platform/fb/FBStatement.h"

#include <limits>
#include <utility>
#include <vector>

namespace {

// AgentInfo.LoginPassword holds the salted hash of the agent's password
// (about 90 characters), too long for its 20 characters: widened to
// DM_VARCHAR200. Stored values, plain text of older versions among them,
// stay as they are; the column stays NOT NULL.
class TAgentPasswordHashWidth : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1225; }
    static QString ClassName() { return QStringLiteral("TAgentPasswordHashWidth"); }
    static QString Description() { return QStringLiteral("Agent Login Password Hash Width"); }

    bool RequiresUpdate() override
    {
        return FieldExists(QStringLiteral("AgentInfo"), QStringLiteral("LoginPassword")) &&
               !FieldHasDomain(QStringLiteral("AgentInfo"), QStringLiteral("LoginPassword"),
                               QStringLiteral("DM_VARCHAR200"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        CreateDomainIfMissing(QStringLiteral("DM_VARCHAR200"),
                              QStringLiteral("CREATE DOMAIN DM_VARCHAR200 AS VARCHAR(200)"));
        SwitchFieldDomain(QStringLiteral("AgentInfo"), QStringLiteral("LoginPassword"),
                          QStringLiteral("DM_VARCHAR200"));
        ReConnect();
    }
};

// Older versions stored agent passwords as plain text; the login hashes
// one only once it has been entered, so unused accounts kept theirs
// readable in every backup. Each stored password not yet in the hashed form
// is replaced by its hash (AgentPassword.h), which the login accepts the
// same way; hashed and empty ones stay as they are, so running the step
// again changes nothing.
class TAgentPasswordsHashed : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1226; }
    static QString ClassName() { return QStringLiteral("TAgentPasswordsHashed"); }
    static QString Description() { return QStringLiteral("Agent Login Passwords Hashed"); }

    bool RequiresUpdate() override { return !PlainAgentPasswords(DBAccess()).empty(); }

    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        const std::vector<TPlainAgentPassword> plain = PlainAgentPasswords(DBAccess());
        if (plain.empty())
            return;
        HashPlainAgentPasswords(DBAccess(), plain);
        Report(aStatus, QStringLiteral("%1 agent password(s) are now stored hashed.").arg(plain.size()));
    }
};

// The employer file's own values (its name, pays per year, tax rates,
// summer pay, additional pay, the employer's plan contributions and their
// schedules) are columns of EmployerInfo that databases made by earlier
// versions carry from their first structure. A database made new lacked
// them; each missing one is added, in the order the employer file names
// them, and a database that has them keeps them and their values.
class TEmployerFileColumns : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1227; }
    static QString ClassName() { return QStringLiteral("TEmployerFileColumns"); }
    static QString Description() { return QStringLiteral("Employer File Columns"); }

    static QList<TNewColumn> Columns()
    {
        using namespace Qt::StringLiterals;
        return {{u"Employer_Name"_s, u"DM_VARCHAR30"_s},
                {u"PAYPERYEAR"_s, u"DM_INTEGER"_s},
                {u"FICA"_s, u"DM_FLOAT"_s},
                {u"MEDICARE"_s, u"DM_FLOAT"_s},
                {u"STATE_ID"_s, u"DM_INTEGER"_s},
                {u"SP_ACTIVE"_s, u"DM_TF"_s},
                {u"SP_NUMCHECKS"_s, u"DM_INTEGER"_s},
                {u"SP_AFTERCHECK"_s, u"DM_INTEGER"_s},
                {u"SP_METHOD"_s, u"DM_INTEGER"_s},
                {u"SP_VALUE"_s, u"DM_FLOAT"_s},
                {u"SP_ADDINCOMESUBJECT"_s, u"DM_TF"_s},
                {u"SP_AFTERFICA"_s, u"DM_TF"_s},
                {u"SP_AFTERTAXES"_s, u"DM_TF"_s},
                {u"SP_AFTERLOCALTAXES"_s, u"DM_TF"_s},
                {u"SP_AFTERPRETAXRET"_s, u"DM_TF"_s},
                {u"SP_AFTER125"_s, u"DM_TF"_s},
                {u"SP_AFTERTSA"_s, u"DM_TF"_s},
                {u"SP_WITHHOLD125"_s, u"DM_TF"_s},
                {u"SP_WITHHOLDTSA"_s, u"DM_TF"_s},
                {u"SP_WITHHOLDPRETAXRET"_s, u"DM_TF"_s},
                {u"ADDINCOMESUBTORETIRECONT"_s, u"DM_TF"_s},
                {u"ADDINCOMESUBTOFICA"_s, u"DM_TF"_s},
                {u"ADDINCOMESUBTOTAXES"_s, u"DM_TF"_s},
                {u"ADDINCOMEFEDERAL"_s, u"DM_FLOAT"_s},
                {u"ADDINCOMESTATE"_s, u"DM_FLOAT"_s},
                {u"ADDINCOMELOCAL"_s, u"DM_FLOAT"_s},
                {u"RAISEPERCENT"_s, u"DM_FLOAT"_s},
                {u"RAISECHECKNU"_s, u"DM_INTEGER"_s},
                {u"PENSIONPLAN_ID"_s, u"DM_INTEGER"_s},
                {u"TSAERMATCHPERCENT"_s, u"DM_FLOAT"_s},
                {u"TSAERMAXPERCENT"_s, u"DM_FLOAT"_s},
                {u"ADDPAYSCHEDULE"_s, u"DM_MEMO"_s},
                {u"ONE25SCHEDULE"_s, u"DM_MEMO"_s},
                {u"TSASCHEDULE"_s, u"DM_MEMO"_s},
                {u"RETIREMENTSCHEDULE"_s, u"DM_MEMO"_s},
                {u"FOUR57SCHEDULE"_s, u"DM_MEMO"_s},
                {u"RETIREFUNDDOLLAR"_s, u"DM_FLOAT"_s},
                {u"RETIREFUNDPERCENT"_s, u"DM_FLOAT"_s},
                {u"EMPLOYERTYPE_ID"_s, u"DM_INTEGER"_s},
                {u"WITHHOLDINGTABLE_ID"_s, u"DM_INTEGER"_s},
                {u"RETIRECALCMETHOD_ID"_s, u"DM_INTEGER"_s},
                {u"SP_AFTER457"_s, u"DM_TF"_s},
                {u"SP_WITHHOLD457"_s, u"DM_TF"_s},
                {u"TSAERMAXDOLLAR"_s, u"DM_FLOAT"_s},
                {u"TSAERDOLLAR"_s, u"DM_FLOAT"_s},
                {u"TSAERPERCENT"_s, u"DM_FLOAT"_s},
                {u"FOUR57ERDOLLAR"_s, u"DM_FLOAT"_s},
                {u"FOUR57ERPERCENT"_s, u"DM_FLOAT"_s},
                {u"FOUR57ERMATCHPERCENT"_s, u"DM_FLOAT"_s},
                {u"FOUR57ERMAXPERCENT"_s, u"DM_FLOAT"_s},
                {u"FOUR57ERMAXDOLLAR"_s, u"DM_FLOAT"_s},
                {u"EETSAMETHOD_ID"_s, u"DM_INTEGER"_s},
                {u"EE457METHOD_ID"_s, u"DM_INTEGER"_s}};
    }

    bool RequiresUpdate() override
    {
        if (!TableExists(QStringLiteral("EmployerInfo")))
            return false;
        for (const TNewColumn& column : Columns())
            if (!FieldExists(QStringLiteral("EmployerInfo"), column.Name))
                return true;
        return false;
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        AddMissingColumns(QStringLiteral("EmployerInfo"), Columns());
        ReConnect();
    }
};

// A report archive row names the calculators of its reports and the reports
// themselves, so that the archive viewer can group and list the rows without
// opening each archived document.
class TReportArchiveContents : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1228; }
    static QString ClassName() { return QStringLiteral("TReportArchiveContents"); }
    static QString Description() { return QStringLiteral("Report Archive Contents"); }

    static QList<TNewColumn> Columns()
    {
        return {{QStringLiteral("Calculator"), QStringLiteral("DM_MEMO")},
                {QStringLiteral("Printed_Reports"), QStringLiteral("DM_MEMO")}};
    }

    bool RequiresUpdate() override
    {
        return TableExists(QStringLiteral("ReportArchive")) &&
               !(FieldExists(QStringLiteral("ReportArchive"), QStringLiteral("Calculator")) &&
                 FieldExists(QStringLiteral("ReportArchive"), QStringLiteral("Printed_Reports")));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        AddMissingColumns(QStringLiteral("ReportArchive"), Columns());
        ReConnect();
    }
};

// The calculators' tables carry the columns of their inputs: databases made
// by earlier versions have them from their first structure, a database made
// new lacked them. Each missing one is added (a table that has it keeps it
// and its values), and rows already stored get the value of a new row where
// the calculator gives one; a value taken from the client's other data (the
// beneficiary's date of birth, the retirement age) or from a paycheck's
// scenario stays empty until the calculator saves the row.
class TCalculatorInputColumns : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1229; }
    static QString ClassName() { return QStringLiteral("TCalculatorInputColumns"); }
    static QString Description() { return QStringLiteral("Calculator Input Columns"); }

    static QList<TTableColumns> Tables()
    {
        using namespace Qt::StringLiterals;
        return {{u"RMDInfo"_s,
                 {{u"LIFEEXPECTANCY"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"CALCLIFEEXPECTANCY"_s, u"DM_TF"_s, u"'T'"_s},
                  {u"HASBENE"_s, u"DM_TF"_s, u"'T'"_s},
                  {u"BENESDOB"_s, u"DM_DATE"_s},
                  {u"ACTVALUE"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"ACTDEPPERYEAR"_s, u"DM_INTEGER"_s, u"1"_s},
                  {u"ACTPRERETIREINTRATE"_s, u"DM_FLOAT"_s, u"6"_s},
                  {u"ACTPOSTRETIREINTRATE"_s, u"DM_FLOAT"_s, u"4"_s},
                  {u"ACTDEPINCMETHOD"_s, u"DM_INTEGER"_s, u"0"_s},
                  {u"ACTDEPINCVALUE"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"ACTDEPVALUE"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"RETIREAGE"_s, u"DM_INTEGER"_s},
                  {u"BENEISSPOUSE"_s, u"DM_TF"_s, u"'T'"_s},
                  {u"IS403BACT"_s, u"DM_TF"_s, u"'F'"_s},
                  {u"DEC311986BALANCE"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"YTDDISTRIBUTIONS"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"SHOW_BENE_DIST"_s, u"DM_TF"_s, u"'T'"_s},
                  {u"BENE_LIFEEXPECT"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"CALC_BENES_LIFEEXPECT"_s, u"DM_TF"_s, u"'T'"_s}}},
                {u"TaxDeferralInfo"_s,
                 {{u"DEPOSITS_PER_YEAR"_s, u"DM_INTEGER"_s, u"12"_s},
                  {u"DEPOSIT_AMOUNT"_s, u"DM_FLOAT"_s, u"250"_s},
                  {u"MARGINAL_TAX_RATE"_s, u"DM_FLOAT"_s, u"25"_s},
                  {u"PERCENT_OF_INCOME"_s, u"DM_FLOAT"_s, u"5"_s},
                  {u"INTEREST_RATE"_s, u"DM_FLOAT"_s, u"6"_s},
                  {u"NUMBER_OF_YEARS"_s, u"DM_INTEGER"_s, u"25"_s},
                  {u"PRESENT_VALUE"_s, u"DM_FLOAT"_s, u"0"_s}}},
                {u"InterestCalcInfo"_s,
                 {{u"TYPEOFFUND_ID"_s, u"DM_INTEGER"_s, u"0"_s},
                  {u"PRESENTVALUE"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"INTERESTRATE"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"NUMBEROFYEARS"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"DEPOSITSAYEAR"_s, u"DM_INTEGER"_s, u"0"_s},
                  {u"DEPOSITTYPE_ID"_s, u"DM_INTEGER"_s, u"0"_s},
                  {u"AMOUNTOFDEPOSIT"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"PERCENTOFINCOME"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"DEPOSITSOCCUR_ID"_s, u"DM_INTEGER"_s, u"0"_s},
                  {u"FUTUREVALUE"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"INCREASEINDEPOSIT"_s, u"DM_FLOAT"_s, u"0"_s}}},
                {u"Seventy2tInfo"_s,
                 {{u"ACTVALUE"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"DISTVALUE"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"INTRATE"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"ANNRATE"_s, u"DM_FLOAT"_s, u"0"_s}}},
                {u"MEAInfo"_s,
                 {{u"EE457DOUBLEUP"_s, u"DM_TF"_s, u"'F'"_s},
                  {u"CALCSEPOFSVC"_s, u"DM_TF"_s, u"'F'"_s},
                  {u"PARTTIMERATE"_s, u"DM_FLOAT"_s, u"100"_s},
                  {u"YOSATENDOFTHISYEAR"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"EXCESSFRINGEBENEFITS"_s, u"DM_VARCHAR10"_s, u"'No'"_s},
                  {u"EXCESSBENEFITVALUE"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"KNOWNBENEFIT"_s, u"DM_TF"_s, u"'F'"_s},
                  {u"THE402GLIMIT"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"EETHISYEAR401KDOLLAR"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"EETHISYEAR401KPERCENT"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"EETHISYEAR457DOLLAR"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"EETHISYEAR457PERCENT"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"EETHISYEAROP403BDOLLAR"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"EETHISYEAROP403BPERCENT"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"EETHISYEAROTHERDOLLAR"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"EETHISYEAROTHERPERCENT"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"ERISOP403BMATCHED"_s, u"DM_VARCHAR10"_s, u"'No'"_s},
                  {u"EROP403BMATCH"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"EROP403BMAXMATCH"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"ERIS457MATCHED"_s, u"DM_VARCHAR10"_s, u"'No'"_s},
                  {u"ER457MATCH"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"ER457MAXMATCH"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"EETOTAL401K"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"EETOTAL457"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"EETOTALOP403B"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"EETOTALOTHER"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"BENEFITINCOME"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"PRETAXDOLLARSFORYOS"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"OWNERDCCONTRIB"_s, u"DM_FLOAT"_s, u"0"_s},
                  {u"PAYPERYEAR"_s, u"DM_INTEGER"_s, u"12"_s}}},
                {u"AltPaycheckInfo"_s,
                 {{u"SCENARIO_ID"_s, u"DM_INTEGER"_s},
                  {u"INCOME"_s, u"DM_FLOAT"_s},
                  {u"ADDINCOME"_s, u"DM_FLOAT"_s},
                  {u"SEC125"_s, u"DM_FLOAT"_s},
                  {u"TSA"_s, u"DM_FLOAT"_s},
                  {u"FOUR57"_s, u"DM_FLOAT"_s},
                  {u"FEDSTATUS"_s, u"DM_VARCHAR50"_s},
                  {u"FEDALLOW"_s, u"DM_INTEGER"_s},
                  {u"FEDADDTAX"_s, u"DM_FLOAT"_s},
                  {u"STSTATUS"_s, u"DM_VARCHAR50"_s},
                  {u"STADDTAX"_s, u"DM_FLOAT"_s},
                  {u"AFTERTAXDEDUCT"_s, u"DM_FLOAT"_s},
                  {u"TSAPERCENT"_s, u"DM_FLOAT"_s},
                  {u"FOUR57PERCENT"_s, u"DM_FLOAT"_s}}}};
    }

    bool RequiresUpdate() override
    {
        for (const TTableColumns& table : Tables())
            if (TableExists(table.Table))
                for (const TNewColumn& column : table.Columns)
                    if (!FieldExists(table.Table, column.Name))
                        return true;
        return false;
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        QList<TTableColumns> present;
        for (const TTableColumns& table : Tables())
            if (TableExists(table.Table))
                present << table;
        AddAndFillColumns(present);
    }
};

// The agent's first and last names belong to the agent's login record, so
// that every agent of a shared database prints under the own name ("Prepared
// by", the agent stamp and the PDF's author). Names already stored stay.
class TAgentNameColumns : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1230; }
    static QString ClassName() { return QStringLiteral("TAgentNameColumns"); }
    static QString Description() { return QStringLiteral("Agent Name Columns"); }

    static QList<TNewColumn> Columns()
    {
        return {{QStringLiteral("FirstName"), QStringLiteral("DM_VARCHAR50")},
                {QStringLiteral("LastName"), QStringLiteral("DM_VARCHAR50")}};
    }

    bool RequiresUpdate() override
    {
        return TableExists(QStringLiteral("AgentInfo")) &&
               !(FieldExists(QStringLiteral("AgentInfo"), QStringLiteral("FirstName")) &&
                 FieldExists(QStringLiteral("AgentInfo"), QStringLiteral("LastName")));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        CreateDomainIfMissing(QStringLiteral("DM_VARCHAR50"),
                              QStringLiteral("CREATE DOMAIN DM_VARCHAR50 AS VARCHAR(50)"));
        AddMissingColumns(QStringLiteral("AgentInfo"), Columns());
        ReConnect();
    }
};

// A savings account inherited from someone keeps that person's birth year:
// with it the projection knows whether the late owner died on or after the
// required beginning date and so owes yearly distributions under the
// ten-year rule. Accounts already stored get 0, "not known", which keeps
// their projection as it was.
class TSavingsOrigOwnerBirthYear : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1231; }
    static QString ClassName() { return QStringLiteral("TSavingsOrigOwnerBirthYear"); }
    static QString Description() { return QStringLiteral("Savings Original Owner Birth Year"); }

    static QList<TNewColumn> Columns()
    {
        return {{QStringLiteral("OrigOwnerBirthYear"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")}};
    }

    bool RequiresUpdate() override
    {
        return TableExists(QStringLiteral("SavingsInfo")) &&
               !FieldExists(QStringLiteral("SavingsInfo"), QStringLiteral("OrigOwnerBirthYear"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        AddAndFillColumns(QStringLiteral("SavingsInfo"), Columns());
    }
};

// PaycheckFederalInfo.TaxCredit_Unlimited holds the Form 1040 credits that
// are added in full, an amount, but was made a one-character column: any
// credit of 10 or more could not be stored. It becomes DM_FLOAT; a stored
// single digit keeps its value, anything else (a flag letter, a blank)
// reads 0.
class TPaycheckUnlimitedTaxCredit : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1232; }
    static QString ClassName() { return QStringLiteral("TPaycheckUnlimitedTaxCredit"); }
    static QString Description() { return QStringLiteral("Paycheck Unlimited Tax Credit Amount"); }

    bool RequiresUpdate() override
    {
        return FieldExists(QStringLiteral("PaycheckFederalInfo"), QStringLiteral("TaxCredit_Unlimited")) &&
               !FieldHasDomain(QStringLiteral("PaycheckFederalInfo"), QStringLiteral("TaxCredit_Unlimited"),
                               QStringLiteral("DM_FLOAT"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        ExecSQL(QStringLiteral("update PaycheckFederalInfo set TaxCredit_Unlimited = null "
                               "where TaxCredit_Unlimited is not null and TaxCredit_Unlimited not similar to '[0-9]'"));
        SwitchFieldDomain(QStringLiteral("PaycheckFederalInfo"), QStringLiteral("TaxCredit_Unlimited"),
                          QStringLiteral("DM_FLOAT"));
        ExecSQL(
            QStringLiteral("update PaycheckFederalInfo set TaxCredit_Unlimited = 0 where TaxCredit_Unlimited is null"));
        ReConnect();
    }
};

// The MAC calculator keeps the client's Social Security (FICA) wages of the
// year before the calculation year: above the year's threshold the age-50
// catch-up must be designated Roth. Rows already stored read 0, "none
// entered", which leaves their catch-up as it was.
class TMEAPriorYearFICAWages : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1233; }
    static QString ClassName() { return QStringLiteral("TMEAPriorYearFICAWages"); }
    static QString Description() { return QStringLiteral("MAC Prior-Year FICA Wages"); }

    static QList<TNewColumn> Columns()
    {
        return {{QStringLiteral("PriorYearFICAWages"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")}};
    }

    bool RequiresUpdate() override
    {
        return TableExists(QStringLiteral("MEAInfo")) &&
               !FieldExists(QStringLiteral("MEAInfo"), QStringLiteral("PriorYearFICAWages"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        AddAndFillColumns(QStringLiteral("MEAInfo"), Columns());
    }
};

// The client grid opens on its first screen of rows in its own order, read
// through an index instead of after every client: ClientInfo keeps each
// last name's sort key (bytes in the grid's order, written by the program,
// CLIENTINFO_IDX2 with the client id for ties). A row comes in without a key
// and a change of the name drops it, whatever program writes the row, so a
// stored key is never older than its name. The step writes the key of every
// stored client, so that the first open of the grid after the upgrade finds
// them all (the grid's reads write the keys of clients that come in later).
class TClientNameSortKey : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1234; }
    static QString ClassName() { return QStringLiteral("TClientNameSortKey"); }
    static QString Description() { return QStringLiteral("Client Name Sort Key"); }

    bool RequiresUpdate() override
    {
        return TableExists(QStringLiteral("ClientInfo")) &&
               (!FieldExists(QStringLiteral("ClientInfo"), QStringLiteral("LastName_SortKey")) ||
                !IndexExists(QStringLiteral("CLIENTINFO_IDX2")) ||
                !TriggerExists(QStringLiteral("TRIG_CLIENTINFO_NAMEKEY_BI")) ||
                !TriggerExists(QStringLiteral("TRIG_CLIENTINFO_NAMEKEY_BU")) || HasClientsWithoutKey());
    }

    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        if (!RequiresUpdate())
            return;
        if (!FieldExists(QStringLiteral("ClientInfo"), QStringLiteral("LastName_SortKey")))
        {
            ExecSQL(QStringLiteral("ALTER TABLE ClientInfo ADD LASTNAME_SORTKEY VARCHAR(602) CHARACTER SET OCTETS"));
            ReConnect();
        }
        if (!IndexExists(QStringLiteral("CLIENTINFO_IDX2")))
            ExecSQL(QStringLiteral("CREATE INDEX CLIENTINFO_IDX2 ON ClientInfo (LASTNAME_SORTKEY, CLIENT_ID)"));
        if (!TriggerExists(QStringLiteral("TRIG_CLIENTINFO_NAMEKEY_BI")))
            ExecSQL(QStringLiteral("CREATE TRIGGER TRIG_CLIENTINFO_NAMEKEY_BI FOR ClientInfo "
                                   "ACTIVE BEFORE INSERT POSITION 10 AS "
                                   "BEGIN NEW.LASTNAME_SORTKEY = NULL; END"));
        if (!TriggerExists(QStringLiteral("TRIG_CLIENTINFO_NAMEKEY_BU")))
            ExecSQL(QStringLiteral("CREATE TRIGGER TRIG_CLIENTINFO_NAMEKEY_BU FOR ClientInfo "
                                   "ACTIVE BEFORE UPDATE POSITION 10 AS "
                                   "BEGIN IF (NEW.LASTNAME IS DISTINCT FROM OLD.LASTNAME OR "
                                   "OCTET_LENGTH(NEW.LASTNAME) IS DISTINCT FROM OCTET_LENGTH(OLD.LASTNAME)) THEN "
                                   "NEW.LASTNAME_SORTKEY = NULL; END"));
        ReConnect();
        WriteKeys(aStatus);
    }

private:
    // Clients read and written at a time: what the step holds stays the
    // same whatever the number of clients.
    static constexpr int BatchRows = 1000;

    // A stored client without a key that its name could have (a name
    // wider than a key holds has none).
    bool HasClientsWithoutKey()
    {
        return FieldExists(QStringLiteral("ClientInfo"), QStringLiteral("LastName_SortKey")) &&
               HasRow(QStringLiteral("select first 1 1 from ClientInfo where LastName_SortKey is null and "
                                     "char_length(coalesce(LastName, '')) <= %1")
                          .arg(ClientNameSortKeyUnits));
    }

    // Every stored client's key (ClientNameSortKey, the one the client grid
    // compares), in client id order a batch at a time, all in the one
    // transaction of the step: a failure leaves no key written. A key that
    // is already the program's stays as it is.
    void WriteKeys(const TDBUpdateStatusMsg& aStatus)
    {
        Report(aStatus, QStringLiteral("Writing the clients' name sort keys"));
        const QString read = QStringLiteral("select first %1 Client_Id, LastName, LastName_SortKey from ClientInfo "
                                            "where Client_Id > :LastID order by Client_Id")
                                 .arg(BatchRows);
        const QString write =
            QStringLiteral("update ClientInfo set LastName_SortKey = :SortKey where Client_Id = :Client_Id");
        std::vector<std::pair<int, QByteArray>> keys;
        keys.reserve(BatchRows);
        int lastID = std::numeric_limits<int>::min();
        for (int readRows = BatchRows; readRows == BatchRows;)
        {
            keys.clear();
            readRows = 0;
            ForEachRow(read, {{QStringLiteral("LastID"), lastID}}, [&](const TDBRow& aRow) {
                ++readRows;
                lastID = aRow.Field(0).AsInteger();
                // The name as the client grid reads it (TDBRecordReader).
                QByteArray key = ClientNameSortKey(aRow.Field(1).AsTrimmedString());
                if (!key.isEmpty() && (aRow.Field(2).IsNull() || aRow.Field(2).AsBlob() != key))
                    keys.emplace_back(lastID, std::move(key));
            });
            // Written after the batch is read: no cursor stays open over
            // the rows it changes.
            for (const auto& [id, key] : keys)
                Exec(write, {{QStringLiteral("SortKey"), key}, {QStringLiteral("Client_Id"), id}}, false);
        }
        Commit();
    }
};

}   // namespace

void AddDBUpdates1225Up(TDBUpgradeClassList& aList)
{
    aList.push_back(MakeDBUpgradeClass<TAgentPasswordHashWidth>());
    aList.push_back(MakeDBUpgradeClass<TAgentPasswordsHashed>());
    aList.push_back(MakeDBUpgradeClass<TEmployerFileColumns>());
    aList.push_back(MakeDBUpgradeClass<TReportArchiveContents>());
    aList.push_back(MakeDBUpgradeClass<TCalculatorInputColumns>());
    aList.push_back(MakeDBUpgradeClass<TAgentNameColumns>());
    aList.push_back(MakeDBUpgradeClass<TSavingsOrigOwnerBirthYear>());
    aList.push_back(MakeDBUpgradeClass<TPaycheckUnlimitedTaxCredit>());
    aList.push_back(MakeDBUpgradeClass<TMEAPriorYearFICAWages>());
    aList.push_back(MakeDBUpgradeClass<TClientNameSortKey>());
}
