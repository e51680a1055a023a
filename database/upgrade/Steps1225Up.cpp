// Schema upgrade steps from 1225 on.
#include "database/upgrade/UpgradeSteps.h"

#include "database/AgentPassword.h"
#include "platform/fb/FBStatement.h"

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
        SwitchFieldDomain(QStringLiteral("AgentInfo"), QStringLiteral("LoginPassword"), QStringLiteral("DM_VARCHAR200"));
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
        return {
        {u"Employer_Name"_s, u"DM_VARCHAR30"_s},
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
        {u"EE457METHOD_ID"_s, u"DM_INTEGER"_s}
        };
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

}  // namespace

void AddDBUpdates1225Up(TDBUpgradeClassList& aList)
{
    aList.push_back(MakeDBUpgradeClass<TAgentPasswordHashWidth>());
    aList.push_back(MakeDBUpgradeClass<TAgentPasswordsHashed>());
    aList.push_back(MakeDBUpgradeClass<TEmployerFileColumns>());
    aList.push_back(MakeDBUpgradeClass<TReportArchiveContents>());
}
