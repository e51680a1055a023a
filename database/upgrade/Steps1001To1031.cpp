// Schema upgrade steps 1001 to 1031: the oldest run. Employer pre-tax,
// Roth and TSA settings, client groups, client notes with their lookup
// lists, custom pension plans, agent log-in columns, the Roth IRA, loan
// minimizer and cash infusion tables, saved import settings, and the
// restructuring for federal pensions (1027) that converts person data.
//
// Every step tests the catalogue again inside UpdateDB, object by object,
// so that a step offered again (check-all, or after a run that failed
// part-way) completes what is missing and never fails on what exists.
// Columns a step fills get their value only where they hold none: on the
// normal path the column is new and every row is filled; a column that
// existed already keeps the values it has.
#include "database/upgrade/UpgradeSteps.h"

#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "platform/fb/FBStatement.h"

#include <QVariant>
#include <cmath>
#include <vector>

namespace {

// ---------------------------------------------------------------------------

const char* const PreTaxFlagFields[] = {"SUBTRACTSTATEAFTER125",   "SUBTRACTSTATEAFTER457",  "SUBTRACTSTATEAFTERPRETAX",
                                        "SUBTRACTSTATEAFTERTSA",   "SUBTRACTLOCALAFTER125",  "SUBTRACTLOCALAFTER457",
                                        "SUBTRACTLOCALAFTERPRETAX", "SUBTRACTLOCALAFTERTSA"};

class TUpdateEmloyerInfoDefaultPreTaxValues : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1001; }
    static QString ClassName() { return QStringLiteral("TUpdateEmloyerInfoDefaultPreTaxValues"); }
    static QString Description() { return QStringLiteral("Updating database for employer contributions per-year table"); }

    bool RequiresUpdate() override { return !DomainExists(QStringLiteral("DM_TF_T")); }

    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        CreateDomainIfMissing(
            QStringLiteral("DM_TF_T"),
            QStringLiteral("CREATE DOMAIN DM_TF_T AS CHAR(1) DEFAULT 'T' CHECK (VALUE IN ('F', 'T'))"));
        const QString table = QStringLiteral("EMPLOYERINFO");
        for (const char* name : PreTaxFlagFields)
        {
            const QString field = QString::fromLatin1(name);
            if (!FieldExists(table, field))
                continue;
            SwitchFieldDomain(table, field, QStringLiteral("DM_TF_T"));
            // Values the new check would refuse stay as they are; such a row
            // needs the flag corrected before it can be saved again.
            const int odd = CountRows(table, QStringLiteral("%1 is not null and %1 not in ('T', 'F')").arg(field));
            Commit();
            if (odd > 0)
                Report(aStatus,
                       QStringLiteral("EmployerInfo.%1: %2 row(s) hold a value other than T or F; the "
                                      "values were kept.")
                           .arg(field)
                           .arg(odd),
                       rlError);
        }
    }
};

class TAddPersonCustomER401kFields : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1003; }
    static QString ClassName() { return QStringLiteral("TAddPersonCustomER401kFields"); }
    static QString Description()
    {
        return QStringLiteral("Updating database for employer matching fields for the pension calculator.");
    }

    bool RequiresUpdate() override
    {
        return TableExists(QStringLiteral("PersonInfo")) &&
               !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("DCERPercent"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddColumns(QStringLiteral("PersonInfo"), {{"DCERPercent", "DM_FLOAT"},
                                                 {"DCERMatchPercent", "DM_FLOAT"},
                                                 {"DCERPercentMatchMax", "DM_FLOAT"},
                                                 {"DCERDollarMatchMax", "DM_FLOAT"}});
    }
};

class TUpdateEmployerInfoERTSATypes : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1004; }
    static QString ClassName() { return QStringLiteral("TUpdateEmployerInfoERTSATypes"); }
    static QString Description() { return QStringLiteral("Updating database for Employer qualified plan types."); }

    bool RequiresUpdate() override
    {
        const QString table = QStringLiteral("EmployerInfo");
        if (!FieldExists(table, QStringLiteral("PrimaryTSAType")) ||
            !FieldExists(table, QStringLiteral("SecondaryTSAType")))
            return true;
        const int nulls = CountRows(table, QStringLiteral("PrimaryTSAType is null or SecondaryTSAType is null"));
        Commit();
        return nulls > 0;
    }

    // Null types in an existing column are left alone: the calculators read
    // them as 0.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString table = QStringLiteral("EmployerInfo");
        if (AddColumn(table, QStringLiteral("PrimaryTSAType"), QStringLiteral("INTEGER DEFAULT 0")))
            FillNulls(table, {{"PrimaryTSAType", "0"}});
        if (AddColumn(table, QStringLiteral("SecondaryTSAType"), QStringLiteral("INTEGER DEFAULT 0")))
            FillNulls(table, {{"SecondaryTSAType", "0"}});
    }
};

class TAddGroupTableList : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1005; }
    static QString ClassName() { return QStringLiteral("TAddGroupTableList"); }
    static QString Description() { return QStringLiteral("Updating database for Batch Paycheck data."); }

    bool RequiresUpdate() override { return !TableExists(QStringLiteral("GROUPINFO")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        CreateTable(QStringLiteral("GROUPINFO"),
                    QStringLiteral("GROUP_ID DM_KEY, GROUP_NAME VARCHAR(50), GROUP_DATE DM_DATETIME, "
                                   "NOTES BLOB SUB_TYPE 1, CONSTRAINT GROUPINFO_PK PRIMARY KEY (GROUP_ID)"));
        AddKeyGeneratorIfMissing(
            QStringLiteral("GROUPINFO"), QStringLiteral("GROUP_ID"), true,
            CR + QStringLiteral("  IF (NEW.GROUP_DATE IS NULL) THEN NEW.GROUP_DATE = CURRENT_TIMESTAMP;") + CR);
        CreateTable(QStringLiteral("CLIENTGROUPLIST"),
                    QStringLiteral("Client_ID DM_KEY, GROUP_ID DM_KEY, "
                                   "CONSTRAINT CLIENTGROUPLIST_FK1 FOREIGN KEY (CLIENT_ID) REFERENCES CLIENTINFO "
                                   "(CLIENT_ID) ON DELETE CASCADE, "
                                   "CONSTRAINT CLIENTGROUPLIST_FK2 FOREIGN KEY (GROUP_ID) REFERENCES GROUPINFO "
                                   "(GROUP_ID) ON DELETE CASCADE, "
                                   "CONSTRAINT CLIENTGROUPLIST_CT1 UNIQUE (CLIENT_ID, GROUP_ID)"));
    }
};

class TAddPersonDBDropFields : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1006; }
    static QString ClassName() { return QStringLiteral("TAddPersonDBDropFields"); }
    static QString Description() { return QStringLiteral("Updating database for pension plan DROP plans."); }

    bool RequiresUpdate() override
    {
        return !(FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("DB_DROP_Months")) &&
                 FieldExists(QStringLiteral("PensionInfo"), QStringLiteral("Client_Need")));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("DB_DROP_Months")))
        {
            AddColumns(QStringLiteral("PersonInfo"), {{"DB_DROP_Months", "INTEGER DEFAULT 0"},
                                                     {"DB_DROP_Rate", "DM_FLOAT DEFAULT 0"},
                                                     {"DB_DROP_Balance_Known", "DM_TF"},
                                                     {"DB_DROP_Balance", "DM_FLOAT DEFAULT 0"}});
            ReConnect();
            FillNulls(QStringLiteral("PersonInfo"), {{"DB_DROP_Months", "0"},
                                                      {"DB_DROP_Rate", "0"},
                                                      {"DB_DROP_Balance_Known", "'F'"},
                                                      {"DB_DROP_Balance", "0"}});
        }
        if (!FieldExists(QStringLiteral("PensionInfo"), QStringLiteral("Client_Need")))
        {
            AddColumns(QStringLiteral("PensionInfo"), {{"Client_Need", "DM_FLOAT DEFAULT 80"},
                                                      {"FirstRetireNeed", "DM_FLOAT DEFAULT 80"},
                                                      {"BothRetireNeed", "DM_FLOAT DEFAULT 80"},
                                                      {"LastSurvivorNeed", "DM_FLOAT DEFAULT 80"}});
            ReConnect();
            FillNulls(QStringLiteral("PensionInfo"), {{"Client_Need", "80"},
                                                       {"FirstRetireNeed", "80"},
                                                       {"BothRetireNeed", "80"},
                                                       {"LastSurvivorNeed", "80"}});
        }
    }
};

class TAddPersonDBSelectedDBOptionField : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1007; }
    static QString ClassName() { return QStringLiteral("TAddPersonDBSelectedDBOptionField"); }
    static QString Description()
    {
        return QStringLiteral("Updating database for pension calculator's selected DB option.");
    }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("DB_Selected_Option"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddColumn(QStringLiteral("PersonInfo"), QStringLiteral("DB_Selected_Option"),
                  QStringLiteral("INTEGER DEFAULT 0"));
        FillNulls(QStringLiteral("PersonInfo"), {{"DB_Selected_Option", "0"}});
    }
};

class TAddClientNoteTables : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1008; }
    static QString ClassName() { return QStringLiteral("TAddClientNoteTables"); }
    static QString Description() { return QStringLiteral("Updating database for using Client notes."); }

    bool RequiresUpdate() override
    {
        return !(TableExists(QStringLiteral("ClientNotes")) && TableExists(QStringLiteral("NoteTypes")));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        CreateDomainIfMissing(QStringLiteral("DM_MEMO"), QStringLiteral("Create Domain DM_MEMO AS blob sub_type 1"));

        CreateTable(QStringLiteral("ClientNotes"),
                    QStringLiteral("CLIENTNOTE_ID DM_KEY, CLIENT_ID DM_KEY NOT NULL, CREATED_DATETIME DM_DATETIME, "
                                   "MODIFIED_DATETIME DM_DATETIME, NOTE DM_MEMO, NOTETYPE DM_MEMO, "
                                   "CONSTRAINT ClientNotes_PK PRIMARY KEY (CLIENTNOTE_ID), "
                                   "CONSTRAINT CLIENTNOTES_FK1 FOREIGN KEY (CLIENT_ID) REFERENCES CLIENTINFO "
                                   "(CLIENT_ID) ON DELETE CASCADE"));
        AddKeyGeneratorIfMissing(
            QStringLiteral("ClientNotes"), QStringLiteral("CLIENTNOTE_ID"), true,
            CR + QStringLiteral("  IF (NEW.CREATED_DATETIME IS NULL) THEN NEW.CREATED_DATETIME = CURRENT_TIMESTAMP;") +
                CR +
                QStringLiteral("  IF (NEW.MODIFIED_DATETIME IS NULL) THEN NEW.MODIFIED_DATETIME = CURRENT_TIMESTAMP;") +
                CR);
        AddUpdateStampTrigger(QStringLiteral("TRIG_CLIENTNOTES_BU"), QStringLiteral("ClientNotes"),
                              QStringLiteral("MODIFIED_DATETIME"));

        AddLookupTable(QStringLiteral("NoteTypes"), QStringLiteral("NoteType"));
        AddLookupTable(QStringLiteral("StatusTypes"), QStringLiteral("StatusType"));
        AddColumn(QStringLiteral("ClientInfo"), QStringLiteral("STATUSTYPE_ID"), QStringLiteral("INTEGER"));
        if (!FKExists(QStringLiteral("ClientInfo"), QStringLiteral("CLIENTINFO_FK2")))
            ExecSQL(QStringLiteral("ALTER TABLE CLIENTINFO ADD CONSTRAINT CLIENTINFO_FK2 FOREIGN KEY (STATUSTYPE_ID) "
                                   "REFERENCES STATUSTYPES (STATUSTYPE_ID) ON DELETE SET NULL"));
        AddLookupTable(QStringLiteral("ContactTypes"), QStringLiteral("ContactType"));
        AddLookupTable(QStringLiteral("KeywordTypes"), QStringLiteral("KeywordType"));

        ReConnect();
        for (const char* name : {"General", "Personal", "Transaction"})
            AddLookupWord(QStringLiteral("NoteTypes"), QStringLiteral("NoteType_Name"), QString::fromLatin1(name));
        for (const char* name : {"Active", "Inactive"})
            AddLookupWord(QStringLiteral("StatusTypes"), QStringLiteral("StatusType_Name"), QString::fromLatin1(name));
        Commit();
    }

private:
    // <aPrefix>_ID DM_KEY and <aPrefix>_Name DM_Name, keyed from GEN_<aPrefix>_ID.
    void AddLookupTable(const QString& aTable, const QString& aPrefix)
    {
        CreateTable(aTable, QStringLiteral("%1_ID DM_KEY, %1_Name DM_Name, CONSTRAINT %2_PK PRIMARY KEY (%1_ID)")
                                .arg(CheckSQLName(aPrefix), CheckSQLName(aTable)));
        AddKeyGeneratorIfMissing(aTable, aPrefix + QStringLiteral("_ID"));
    }

    void AddLookupWord(const QString& aTable, const QString& aField, const QString& aName)
    {
        auto q = CreateCursorFmt(QStringLiteral("select first 1 1 from %1 where %2 = :Name"), {aTable, aField});
        q->ParamByName(QStringLiteral("Name")).SetString(aName);
        q->Open();
        const bool present = !q->Eof();
        q->Close();
        if (present)
            return;
        auto ins = CreateDSQL(QStringLiteral("insert into %1 (%2) values (:Name)").arg(CheckSQLName(aTable), CheckSQLName(aField)));
        ins->ParamByName(QStringLiteral("Name")).SetString(aName);
        ins->Execute();
    }
};

class TAlterSplitAnnnuity : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1010; }
    static QString ClassName() { return QStringLiteral("TAlterSplitAnnnuity"); }
    static QString Description() { return QStringLiteral("Updating database for Split Annuity account tables."); }

    bool RequiresUpdate() override
    {
        return TableExists(QStringLiteral("SplitAnnuityInfo")) &&
               !FieldExists(QStringLiteral("SplitAnnuityInfo"), QStringLiteral("AnnuityRate"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddColumns(QStringLiteral("SplitAnnuityInfo"),
                  {{"AnnuityRate", "DM_FLOAT DEFAULT 0"}, {"AnnuityMinValue", "DM_FLOAT DEFAULT 0"}});
        FillNulls(QStringLiteral("SplitAnnuityInfo"), {{"AnnuityRate", "0"}, {"AnnuityMinValue", "5000"}});
    }
};

class TIntegerDomain : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1011; }
    static QString ClassName() { return QStringLiteral("TIntegerDomain"); }
    static QString Description() { return QStringLiteral("Updating database for defining data type."); }

    bool RequiresUpdate() override { return !DomainExists(QStringLiteral("DM_INTEGER")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        CreateDomainIfMissing(QStringLiteral("DM_INTEGER"),
                              QStringLiteral("CREATE DOMAIN DM_INTEGER AS INTEGER DEFAULT 0"));
    }
};

class TRothPaycheckActs : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1012; }
    static QString ClassName() { return QStringLiteral("TRothPaycheckActs"); }
    static QString Description() { return QStringLiteral("Updating database to include Roth calculations."); }

    bool RequiresUpdate() override
    {
        return !(FieldExists(QStringLiteral("PaycheckInfo"), QStringLiteral("RothTSADollar")) &&
                 FieldExists(QStringLiteral("EmployerInfo"), QStringLiteral("RothEETSAMethod")) &&
                 FieldExists(QStringLiteral("AltPaycheckInfo"), QStringLiteral("RothTSADollar")));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        for (const char* table : {"AltPaycheckInfo", "PaycheckInfo"})
        {
            const QString name = QString::fromLatin1(table);
            if (FieldExists(name, QStringLiteral("RothTSADollar")))
                continue;
            AddColumns(name, {{"RothTSADollar", "DM_FLOAT"},
                             {"RothTSAPercent", "DM_FLOAT"},
                             {"Roth457Dollar", "DM_FLOAT"},
                             {"Roth457Percent", "DM_FLOAT"}});
            FillNulls(name,
                      {{"RothTSADollar", "0"}, {"RothTSAPercent", "0"}, {"Roth457Dollar", "0"}, {"Roth457Percent", "0"}});
        }
        if (!FieldExists(QStringLiteral("EmployerInfo"), QStringLiteral("RothEETSAMethod")))
        {
            AddColumns(QStringLiteral("EmployerInfo"),
                       {{"RothEETSAMethod", "DM_INTEGER"}, {"RothEE457Method", "DM_INTEGER"}});
            FillNulls(QStringLiteral("EmployerInfo"), {{"RothEETSAMethod", "0"}, {"RothEE457Method", "0"}});
        }
    }
};

class TGroupInfoUpdate : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1014; }
    static QString ClassName() { return QStringLiteral("TGroupInfoUpdate"); }
    static QString Description() { return QStringLiteral("Updating database for adding information to groups."); }

    bool RequiresUpdate() override
    {
        if (!TableExists(QStringLiteral("GROUPINFO")))
            return false;
        QString source;
        return GetFieldSource(QStringLiteral("GROUPINFO"), QStringLiteral("NOTES"), source) &&
               source.contains(QStringLiteral("RDB$"), Qt::CaseInsensitive);
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        CreateDomainIfMissing(QStringLiteral("DM_MEMO"), QStringLiteral("Create Domain DM_MEMO AS blob sub_type 1"));
        SwitchFieldDomain(QStringLiteral("GROUPINFO"), QStringLiteral("NOTES"), QStringLiteral("DM_MEMO"));
    }
};

class TPensionDCSingleAct : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1015; }
    static QString ClassName() { return QStringLiteral("TPensionDCSingleAct"); }
    static QString Description() { return QStringLiteral("Updating database for pension plan DC accounts."); }

    bool RequiresUpdate() override { return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("DCBalance")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddColumns(QStringLiteral("PersonInfo"),
                   {{"DCRate", "DM_FLOAT DEFAULT 0"}, {"DCBalance", "DM_FLOAT DEFAULT 0"}});
        FillNulls(QStringLiteral("PersonInfo"), {{"DCRate", "0"}, {"DCBalance", "0"}});
    }
};

class TMEAEmployerNonProfit : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1016; }
    static QString ClassName() { return QStringLiteral("TMEAEmployerNonProfit"); }
    static QString Description()
    {
        return QStringLiteral("Updating database for including employer not-profit in the MAC calculator.");
    }

    bool RequiresUpdate() override
    {
        return !(FieldExists(QStringLiteral("MEAInfo"), QStringLiteral("EmployerNonProfit")) &&
                 FieldExists(QStringLiteral("MEAInfo"), QStringLiteral("PayPerYear")));
    }

    // A column that was there already keeps its values: only empty ones are set.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddColumns(QStringLiteral("MEAInfo"),
                   {{"EmployerNonProfit", "DM_TF DEFAULT 'T'"}, {"PayPerYear", "DM_INTEGER"}});
        FillNulls(QStringLiteral("MEAInfo"), {{"EmployerNonProfit", "'T'"}, {"PayPerYear", "12"}});
    }
};

class TCustomPensionPlans : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1017; }
    static QString ClassName() { return QStringLiteral("TCustomPensionPlans"); }
    static QString Description() { return QStringLiteral("Updating database for working with custom pension plans."); }

    bool RequiresUpdate() override { return !TableExists(QStringLiteral("CustomPlanInfo")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        CreateTable(QStringLiteral("CustomPlanInfo"),
                    QStringLiteral("CUSTOMPLAN_ID DM_KEY, CUSTOMPLANNAME VARCHAR(50) NOT NULL, "
                                   "VISIBLE DM_TF DEFAULT 'T', DATA BLOB SUB_TYPE 1"));
        AddKeyGeneratorIfMissing(QStringLiteral("CustomPlanInfo"), QStringLiteral("CUSTOMPLAN_ID"));
        // Custom plans are numbered apart from the built-in ones.
        RaiseGeneratorTo(QStringLiteral("GEN_CUSTOMPLAN_ID"), 10000000);
    }
};

class TAgentLogin : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1018; }
    static QString ClassName() { return QStringLiteral("TAgentLogin"); }
    static QString Description() { return QStringLiteral("Updating database for database login information."); }

    bool RequiresUpdate() override
    {
        return !(DomainExists(QStringLiteral("DM_VARCHAR20")) &&
                 FieldExists(QStringLiteral("AgentInfo"), QStringLiteral("LoginName")));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        CreateDomainIfMissing(QStringLiteral("DM_VARCHAR20"),
                              QStringLiteral("CREATE DOMAIN DM_VARCHAR20 AS VARCHAR(20)"));
        const QString table = QStringLiteral("AgentInfo");
        if (FieldExists(table, QStringLiteral("LoginName")))
            return;
        // Firebird refuses a NOT NULL column added to a table with rows: the
        // columns come nullable, get their values, then NOT NULL.
        AddColumns(table, {{"LoginName", "DM_VARCHAR20"}, {"LoginPassword", "DM_VARCHAR20"}, {"AdminRights", "DM_TF"}});
        FillNulls(table, {{"LoginName", "''"}, {"LoginPassword", "''"}, {"AdminRights", "'T'"}});
        ExecSQL(QStringLiteral("ALTER TABLE AGENTINFO ALTER LOGINNAME SET NOT NULL"));
        ExecSQL(QStringLiteral("ALTER TABLE AGENTINFO ALTER LOGINPASSWORD SET NOT NULL"));
    }
};

class TERCustomTSAPlans : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1019; }
    static QString ClassName() { return QStringLiteral("TERCustomTSAPlans"); }
    static QString Description()
    {
        return QStringLiteral("Updating database for allowing employers to work with the custom TSA plans.");
    }

    bool RequiresUpdate() override
    {
        if (!FieldExists(QStringLiteral("EmployerInfo"), QStringLiteral("CustomTSAPlan_ID")))
            return true;
        return !CheckAllowsCustom();
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!FieldExists(QStringLiteral("EmployerInfo"), QStringLiteral("CustomTSAPlan_ID")))
            AddColumns(QStringLiteral("EmployerInfo"),
                      {{"CustomTSAPlan_ID", "DM_INTEGER"}, {"Custom457Plan_ID", "DM_INTEGER"}});
        if (!CheckAllowsCustom() && DomainExists(QStringLiteral("DM_ERRETIREPLANMETHOD")))
            ReplaceDomainCheck(QStringLiteral("DM_ERRETIREPLANMETHOD"), QStringLiteral("CHECK (VALUE IN (0, 1, 2))"));
    }

private:
    // The plan-method domain already admits method 2 (custom).
    bool CheckAllowsCustom()
    {
        QString check;
        GetDomainExists(QStringLiteral("DM_ERRETIREPLANMETHOD"), check);
        return check.contains(QStringLiteral(", 2"));
    }
};

class TRothCalculators : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1020; }
    static QString ClassName() { return QStringLiteral("TRothCalculators"); }
    static QString Description() { return QStringLiteral("Updating database for Roth data."); }

    bool RequiresUpdate() override { return !TableExists(QStringLiteral("RothIRAInfo")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        CreateTable(QStringLiteral("RothIRAInfo"),
                    QStringLiteral("RothIRA_ID DM_KEY, Client_ID DM_KEY, IllustrationType_ID DM_INTEGER, "
                                   "TaxBracketBefore DM_FLOAT, TaxBracketAfter DM_FLOAT, RolloverMethod_ID DM_INTEGER, "
                                   "RolloverValue DM_FLOAT, RolloverYears DM_FLOAT, DepPerYear DM_INTEGER, "
                                   "ActType_ID DM_INTEGER, DepositAmt DM_FLOAT, DepositGrowth DM_FLOAT, "
                                   "InterestRate DM_FLOAT, ActValue DM_FLOAT, "
                                   "CONSTRAINT RothIRAInfo_PK PRIMARY KEY (RothIRA_ID)"));
        AddKeyGeneratorIfMissing(QStringLiteral("RothIRAInfo"), QStringLiteral("RothIRA_ID"));
    }
};

class TStretchIRABalanceDate : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1021; }
    static QString ClassName() { return QStringLiteral("TStretchIRABalanceDate"); }
    static QString Description()
    {
        return QStringLiteral("Updating database for including balance date in the Stretch IRA calculator.");
    }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("StretchIRAInfo"), QStringLiteral("BalanceDate_ID"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddColumn(QStringLiteral("StretchIRAInfo"), QStringLiteral("BalanceDate_ID"), QStringLiteral("DM_INTEGER"));
        FillNulls(QStringLiteral("StretchIRAInfo"), {{"BalanceDate_ID", "0"}});
    }
};

class TPaycheckProjectionRoth : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1022; }
    static QString ClassName() { return QStringLiteral("TPaycheckProjectionRoth"); }
    static QString Description()
    {
        return QStringLiteral("Updating database for Roth data for the the Paycheck Projection calculator.");
    }

    bool RequiresUpdate() override
    {
        return TableExists(QStringLiteral("PaycheckProjInfo")) &&
               !FieldExists(QStringLiteral("PaycheckProjInfo"), QStringLiteral("Roth1"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddColumns(QStringLiteral("PaycheckProjInfo"), {{"Roth1", "DM_FLOAT"}, {"Roth2", "DM_FLOAT"}});
        FillNulls(QStringLiteral("PaycheckProjInfo"), {{"Roth1", "0"}, {"Roth2", "0"}});
    }
};

class TPensionSavingsStartDist : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1025; }
    static QString ClassName() { return QStringLiteral("TPensionSavingsStartDist"); }
    static QString Description()
    {
        return QStringLiteral("Updating database for start date for pension caluclator's savings accounts.");
    }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("SavingsInfo"), QStringLiteral("DistStartMethod_ID"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddColumns(QStringLiteral("SavingsInfo"),
                   {{"DistStartMethod_ID", "DM_INTEGER"}, {"DistStartValue", "DM_FLOAT"}});
        ReConnect();
        FillNulls(QStringLiteral("SavingsInfo"), {{"DistStartMethod_ID", "0"}});
    }
};

// --- 1027 ------------------------------------------------------------------

// The old single Social Security method split into when benefits start and
// how their value is found.
struct TSSMethodSplit
{
    int StartMethod;
    int ValueMethod;
};
const TSSMethodSplit SSMethodSplit[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}};

// The integer in a value read from the database; false for null, text that
// is not a number and numbers with a fraction.
bool WholeNumber(const TFBField& aField, int& aValue)
{
    if (aField.IsNull())
        return false;
    double v = 0;
    try
    {
        v = aField.AsDouble();
    }
    catch (const Exception&)
    {
        return false;
    }
    if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 1e9)
        return false;
    aValue = static_cast<int>(v);
    return true;
}

class TFederalPension : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1027; }
    static QString ClassName() { return QStringLiteral("TFederalPension"); }
    static QString Description()
    {
        return QStringLiteral("Updating database adding fields for working with new pension plan data structure.");
    }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("PaycheckValue"));
    }

    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        // The data are converted once: with the columns of the new structure.
        const bool convert = !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("PaycheckValue"));
        AddMetadata();
        // Retirement months move from 0..11 to 1..12. Firebird checks a
        // domain's CHECK on every column of a row it writes, so with either
        // check in place some rows could not be written during the move: the
        // old check goes first, the new one comes after the conversion.
        if (convert)
            DropDomainCheck(QStringLiteral("DM_RETIREMONTH"), RetireMonthCheck());
        ReConnect();
        if (convert)
            ConvertData(aStatus);
        ReplaceDomainCheck(QStringLiteral("DM_RETIREMONTH"), RetireMonthCheck());
        ReConnect();
    }

private:
    static QString RetireMonthCheck() { return QStringLiteral("CHECK (VALUE BETWEEN 1 AND 12)"); }

    void ConvertData(const TDBUpdateStatusMsg& aStatus)
    {
        ConvertPersons(aStatus);
        FillNulls(QStringLiteral("EmploymentHistoryInfo"), {{"TemporarySvc", "'F'"}, {"BuyBackCost", "0"}}, false);
        FillNulls(QStringLiteral("PensionInfo"), {{"SavingsActive", "'T'"},
                                                   {"KnownIncomeActive", "'T'"},
                                                   {"CashInfusionActive", "'T'"},
                                                   {"LifeExpectBalance", "0"},
                                                   {"SpouseMethod_ID", "0"},
                                                   {"IncomeNeedsMethod_ID", "0"},
                                                   {"IncomeAdjPercent", "0"}},
                   false);
        FillNulls(QStringLiteral("SavingsInfo"), {{"PayoutPercent", "4"}}, false);
        Commit();
    }

    void AddMetadata()
    {
        AddColumns(QStringLiteral("PersonInfo"), {{"PaycheckValue", "DM_FLOAT"},
                                                 {"PayPerYear", "DM_INTEGER DEFAULT 12"},
                                                 {"RaiseCheckNo", "DM_INTEGER DEFAULT 7"},
                                                 {"RetireStartMethod_ID", "DM_INTEGER DEFAULT 0"},
                                                 {"RetireStartAge", "DM_FLOAT DEFAULT 65"},
                                                 {"RetireStartDate", "DM_DATE"},
                                                 {"LifeExpectMethod", "DM_INTEGER DEFAULT 0"},
                                                 {"LifeExpectOffset", "DM_FLOAT DEFAULT 5"},
                                                 {"LifeExpectAge", "DM_FLOAT"},
                                                 {"SSStartMethod", "DM_INTEGER DEFAULT 0"},
                                                 {"SSValueMethod", "DM_INTEGER DEFAULT 0"},
                                                 {"FedEmployeeType_ID", "DM_INTEGER DEFAULT 0"},
                                                 {"FedRetirementType_ID", "DM_INTEGER DEFAULT 0"},
                                                 {"FedTransfer_ID", "DM_INTEGER DEFAULT 0"},
                                                 {"FedTransferDate", "DM_DATE"},
                                                 {"ServiceBreaks_ID", "DM_INTEGER DEFAULT 0"},
                                                 {"Fed40SSQuaters", "DM_TF DEFAULT 'F'"},
                                                 {"MILITARYSVCDEPMADE", "DM_TF DEFAULT 'F'"},
                                                 {"FedTSPModel_ID", "DM_INTEGER"},
                                                 {"FedTSPBalance", "DM_FLOAT DEFAULT 0"},
                                                 {"FedTSPPercent", "DM_FLOAT DEFAULT 0"},
                                                 {"TSPDistAccount_ID", "DM_INTEGER DEFAULT 0"},
                                                 {"TSPTierMethod_ID", "DM_INTEGER DEFAULT 0"},
                                                 {"MilitarySvc_ID", "DM_INTEGER DEFAULT 0"},
                                                 {"MilitaryStartDate", "DM_DATE"},
                                                 {"MilitaryEndDate", "DM_DATE"},
                                                 {"MilitaryYOS", "DM_FLOAT"},
                                                 {"CSRSSickHoursPerWeek", "DM_FLOAT DEFAULT 0"},
                                                 {"CSRSSickAccumHours", "DM_INTEGER DEFAULT 0"},
                                                 {"DCPayoutPercent", "DM_FLOAT DEFAULT 0"},
                                                 {"LifeExpectAdj", "DM_FLOAT DEFAULT 0"}});
        AddColumns(QStringLiteral("PensionInfo"), {{"SavingsActive", "DM_TF_T"},
                                                  {"KnownIncomeActive", "DM_TF_T"},
                                                  {"CashInfusionActive", "DM_TF_T"},
                                                  {"LifeExpectBalance", "DM_FLOAT DEFAULT 0"},
                                                  {"SpouseMethod_ID", "DM_INTEGER DEFAULT 0"},
                                                  {"IncomeNeedsMethod_ID", "DM_INTEGER DEFAULT 0"},
                                                  {"IncomeModel_ID", "DM_INTEGER DEFAULT 0"},
                                                  {"IncomeAdjPercent", "DM_FLOAT DEFAULT 0"}});
        AddColumns(QStringLiteral("EmploymentHistoryInfo"),
                  {{"PENSIONPLAN_ID", "DM_INTEGER"}, {"TemporarySvc", "DM_TF"}, {"BuyBackCost", "DM_FLOAT"}});

        CreateTable(QStringLiteral("TSPAllocInfo"),
                    QStringLiteral("TSPALLOC_ID DM_KEY, PERSON_ID DM_KEY, TSPTYPE_ID DM_KEY, Allocation DM_FLOAT, "
                                   "Balance DM_FLOAT, Rate DM_FLOAT, "
                                   "CONSTRAINT TSPAllocInfo_PK PRIMARY KEY (TSPALLOC_ID), "
                                   "CONSTRAINT TSPAllocInfo_FK1 FOREIGN KEY (PERSON_ID) REFERENCES PERSONINFO "
                                   "(PERSON_ID) ON DELETE CASCADE"));
        AddKeyGeneratorIfMissing(QStringLiteral("TSPAllocInfo"), QStringLiteral("TSPALLOC_ID"));
        CreateTable(QStringLiteral("RetireDistInfo"),
                    QStringLiteral("RetireDist_ID DM_KEY, Client_ID DM_KEY, DistType_ID DM_KEY, DISTLENGTH DM_INTEGER, "
                                   "DistValue DM_FLOAT, EventType_ID DM_KEY, EventStartValue DM_FLOAT, "
                                   "CONSTRAINT RetireDistInfo_PK PRIMARY KEY (RetireDist_ID), "
                                   "CONSTRAINT RetireDistInfo_FK1 FOREIGN KEY (CLIENT_ID) REFERENCES CLIENTINFO "
                                   "(CLIENT_ID) ON DELETE CASCADE"));
        AddKeyGeneratorIfMissing(QStringLiteral("RetireDistInfo"), QStringLiteral("RetireDist_ID"));
        CreateTable(QStringLiteral("RetireIncomeInfo"),
                    QStringLiteral("RetireIncome_ID DM_KEY, Client_ID DM_KEY, RetireEvent_ID DM_KEY, ClientAge DM_FLOAT, "
                                   "YearsAfterRetire DM_FLOAT, IncomePercent DM_FLOAT, "
                                   "CONSTRAINT RetireIncomeInfo_PK PRIMARY KEY (RetireIncome_ID), "
                                   "FOREIGN KEY (CLIENT_ID) REFERENCES CLIENTINFO (CLIENT_ID) ON DELETE CASCADE"));
        AddKeyGeneratorIfMissing(QStringLiteral("RetireIncomeInfo"), QStringLiteral("RetireIncome_ID"));
        CreateTable(QStringLiteral("TSPContribTierInfo"),
                    QStringLiteral("TSPCONTRIBTIER_ID DM_KEY, PERSON_ID DM_KEY, TIEREVENT_ID DM_KEY, "
                                   "CONTRIBTYPE_ID DM_KEY, AGE DM_FLOAT, PERCENT DM_FLOAT, "
                                   "CONSTRAINT TSPContribTierInfo_PK PRIMARY KEY (TSPCONTRIBTIER_ID), "
                                   "CONSTRAINT TSPContribTierInfo_FK1 FOREIGN KEY (PERSON_ID) REFERENCES PERSONINFO "
                                   "(PERSON_ID) ON DELETE CASCADE"));
        AddKeyGeneratorIfMissing(QStringLiteral("TSPContribTierInfo"), QStringLiteral("TSPCONTRIBTIER_ID"));

        if (DomainExists(QStringLiteral("DM_SSMETHOD")))
            ExecSQL(QStringLiteral("ALTER DOMAIN DM_SSMETHOD SET DEFAULT 0"));

        CreateTable(QStringLiteral("FEGLIInfo"),
                    QStringLiteral("FEGLI_ID DM_KEY, Person_ID DM_KEY, Years DM_INTEGER, BasicCoverage DM_TF, "
                                   "PostalEE DM_TF, BasicReduction DM_INTEGER, OptionA DM_TF, OptionB DM_TF, "
                                   "OptionBMultiplier DM_INTEGER, OptionBReduction DM_TF, OptionC DM_TF, "
                                   "OptionCSpouse DM_TF, OptionCMultiplier DM_INTEGER, OptionCReduction DM_TF, "
                                   "CONSTRAINT FEGLIInfo_PK PRIMARY KEY (FEGLI_ID), "
                                   "CONSTRAINT FEGLIInfo_FK1 FOREIGN KEY (PERSON_ID) REFERENCES PERSONINFO "
                                   "(PERSON_ID) ON DELETE CASCADE"));
        AddKeyGeneratorIfMissing(QStringLiteral("FEGLIInfo"), QStringLiteral("FEGLI_ID"));
        CreateTable(QStringLiteral("FEGLIDependentInfo"),
                    QStringLiteral("FEGLIDependent_ID DM_KEY, FEGLI_ID DM_KEY, NAME DM_VARCHAR20, DOB DM_DATE, "
                                   "CONTINUE_22 DM_TF, "
                                   "CONSTRAINT FEGLIDependentInfo_PK PRIMARY KEY (FEGLIDependent_ID), "
                                   "CONSTRAINT FEGLIDependentInfo_FK1 FOREIGN KEY (FEGLI_ID) REFERENCES FEGLIINFO "
                                   "(FEGLI_ID) ON DELETE CASCADE"));
        AddKeyGeneratorIfMissing(QStringLiteral("FEGLIDependentInfo"), QStringLiteral("FEGLIDependent_ID"));

        AddColumn(QStringLiteral("SavingsInfo"), QStringLiteral("PayoutPercent"), QStringLiteral("DM_FLOAT"));

        CreateTable(QStringLiteral("DBYOSCostInfo"),
                    QStringLiteral("DBYOSCost_ID DM_KEY, Person_ID DM_KEY, YOSToPurchase DM_FLOAT, AddLifeYears DM_FLOAT, "
                                   "PaymentMethod DM_INTEGER, LumpSumPayment DM_FLOAT, LumpSumDateMethod DM_INTEGER, "
                                   "LumpSumDate DM_DATE, NumMonths DM_INTEGER, MonthlyPayment DM_FLOAT, "
                                   "MonthlyDateMehtod DM_INTEGER, MonthlyDate DM_DATE, "
                                   "CONSTRAINT DBYOSCostInfo_PK PRIMARY KEY (DBYOSCost_ID), "
                                   "CONSTRAINT DBYOSCostInfo_FK1 FOREIGN KEY (Person_ID) REFERENCES PersonInfo "
                                   "(PERSON_ID) ON DELETE CASCADE"));
        AddKeyGeneratorIfMissing(QStringLiteral("DBYOSCostInfo"), QStringLiteral("DBYOSCost_ID"));
    }

    // The person rows in one transaction (committed by the caller with the
    // rest of the conversion). Values that do not convert keep the row as it
    // is in that column and are reported.
    void ConvertPersons(const TDBUpdateStatusMsg& aStatus)
    {
        FillNulls(QStringLiteral("PersonInfo"), {{"PayPerYear", "12"},
                                                  {"RetireStartMethod_ID", "0"},
                                                  {"RetireStartAge", "65"},
                                                  {"RaiseCheckNo", "7"},
                                                  {"LifeExpectMethod", "0"},
                                                  {"LifeExpectOffset", "10"},
                                                  {"LifeExpectAge", "99"},
                                                  {"FedEmployeeType_ID", "0"},
                                                  {"FedRetirementType_ID", "0"},
                                                  {"FedTransfer_ID", "0"},
                                                  {"ServiceBreaks_ID", "0"},
                                                  {"Fed40SSQuaters", "'F'"},
                                                  {"MILITARYSVCDEPMADE", "'F'"},
                                                  {"FedTSPModel_ID", "0"},
                                                  {"FedTSPBalance", "0"},
                                                  {"FedTSPPercent", "0"},
                                                  {"CSRSSickHoursPerWeek", "0"},
                                                  {"CSRSSickAccumHours", "0"},
                                                  {"DCPayoutPercent", "0"},
                                                  {"TSPDistAccount_ID", "0"},
                                                  {"TSPTierMethod_ID", "0"},
                                                  {"MilitarySvc_ID", "0"},
                                                  {"LifeExpectAdj", "0"},
                                                  {"MilitaryYOS", "0"}},
                   false);

        struct TNewValues
        {
            int PersonID;
            QVariant PaycheckValue;
            bool SetRetireMonth;
            int RetireMonth;
            int SSStartMethod;
            int SSValueMethod;
        };
        std::vector<TNewValues> rows;
        {
            auto q = CreateCursor(QStringLiteral("select PERSON_ID, ANNUALINCOME, RETIREMONTH, SSMETHOD_ID from PERSONINFO"));
            for (q->Open(); !q->Eof(); q->Next())
            {
                TNewValues row{q->Field(0).AsInteger(), QVariant(), false, 0, 0, 0};
                const TFBField& income = q->Field(1);
                if (!income.IsNull())
                {
                    try
                    {
                        const double value = income.AsDouble();
                        if (!std::isfinite(value) || std::fabs(value) > 1e15)
                            throw EConvertError(QStringLiteral("out of range"));
                        // A month's pay rounded to whole cents.
                        row.PaycheckValue = static_cast<double>(std::llround(value / 0.12)) / 100.00;
                    }
                    catch (const Exception&)
                    {
                        Report(aStatus,
                               QStringLiteral("Person %1: the annual income '%2' is not a usable number; "
                                              "the paycheck value was left empty.")
                                   .arg(row.PersonID)
                                   .arg(income.AsTrimmedString()),
                               rlError);
                    }
                }
                int month = 0;
                if (WholeNumber(q->Field(2), month) && month >= 0 && month <= 11)
                {
                    row.SetRetireMonth = true;
                    row.RetireMonth = month + 1;
                }
                else if (!q->Field(2).IsNull())
                    Report(aStatus,
                           QStringLiteral("Person %1: the retirement month '%2' is not a month from 0 to 11; "
                                          "it was kept as it is.")
                               .arg(row.PersonID)
                               .arg(q->Field(2).AsTrimmedString()),
                           rlError);
                int method = 0;
                if (WholeNumber(q->Field(3), method) && method >= 0 && method <= 6)
                {
                    row.SSStartMethod = SSMethodSplit[method].StartMethod;
                    row.SSValueMethod = SSMethodSplit[method].ValueMethod;
                }
                else if (!q->Field(3).IsNull())
                    Report(aStatus,
                           QStringLiteral("Person %1: the Social Security method '%2' is unknown; its start "
                                          "and value methods were set to 0.")
                               .arg(row.PersonID)
                               .arg(q->Field(3).AsTrimmedString()),
                           rlError);
                rows.push_back(row);
            }
        }

        auto upd = CreateDSQL(QStringLiteral("update PERSONINFO set PaycheckValue = :PaycheckValue, "
                                             "SSStartMethod = :SSStartMethod, SSValueMethod = :SSValueMethod "
                                             "where PERSON_ID = :PERSON_ID"));
        auto month = CreateDSQL(QStringLiteral("update PERSONINFO set RetireMonth = :RetireMonth where PERSON_ID = :PERSON_ID"));
        for (const TNewValues& row : rows)
        {
            upd->ParamByName(QStringLiteral("PaycheckValue")).SetValue(row.PaycheckValue);
            upd->ParamByName(QStringLiteral("SSStartMethod")).SetInt(row.SSStartMethod);
            upd->ParamByName(QStringLiteral("SSValueMethod")).SetInt(row.SSValueMethod);
            upd->ParamByName(QStringLiteral("PERSON_ID")).SetInt(row.PersonID);
            upd->Execute();
            if (row.SetRetireMonth)
            {
                month->ParamByName(QStringLiteral("RetireMonth")).SetInt(row.RetireMonth);
                month->ParamByName(QStringLiteral("PERSON_ID")).SetInt(row.PersonID);
                month->Execute();
            }
        }
    }
};

// ---------------------------------------------------------------------------

class TLoanMinimizer : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1028; }
    static QString ClassName() { return QStringLiteral("TLoanMinimizer"); }
    static QString Description() { return QStringLiteral("Updating database adding tables for loan minimizer calculation."); }

    bool RequiresUpdate() override { return !TableExists(QStringLiteral("LoanInfo")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        CreateTable(QStringLiteral("LOANINFO"),
                    QStringLiteral("Loan_ID DM_KEY, CLIENT_ID DM_KEY, ACT_BALANCE DM_FLOAT, PAYPERYEAR DM_INTEGER, "
                                   "DEPPERYEAR DM_INTEGER, DEPOSIT DM_FLOAT, GROWTH DM_FLOAT, RATEOFRETURN DM_FLOAT, "
                                   "TAXBACKET DM_FLOAT, LOANRATE DM_FLOAT, LOANABLEPERCENT DM_FLOAT, CURRENT_LOAN DM_TF, "
                                   "LOANBALANCE DM_FLOAT, LOANPAYMENT DM_FLOAT, INCREASE_TO_TSA DM_FLOAT, "
                                   "BASE_RATE DM_FLOAT, "
                                   "CONSTRAINT LoanInfo_PK PRIMARY KEY (LOAN_ID), "
                                   "CONSTRAINT LoanInfo_FK1 FOREIGN KEY (Client_ID) REFERENCES ClientInfo "
                                   "(CLIENT_ID) ON DELETE CASCADE"));
        AddKeyGeneratorIfMissing(QStringLiteral("LOANINFO"), QStringLiteral("LOAN_ID"));
        CreateTable(QStringLiteral("LoanActInfo"),
                    QStringLiteral("LoanAct_ID DM_KEY, CLIENT_ID DM_KEY, ACTTYPE_ID DM_INTEGER, ACTNAME DM_VARCHAR20, "
                                   "BALANCE DM_FLOAT, PAYMENT DM_FLOAT, APR DM_FLOAT, "
                                   "CONSTRAINT LoanActInfo_PK PRIMARY KEY (LOANACT_ID), "
                                   "CONSTRAINT LoanActInfo_FK1 FOREIGN KEY (Client_ID) REFERENCES ClientInfo "
                                   "(CLIENT_ID) ON DELETE CASCADE"));
        AddKeyGeneratorIfMissing(QStringLiteral("LoanActInfo"), QStringLiteral("LOANACT_ID"));
    }
};

class TPaycheckProjectionsID : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1029; }
    static QString ClassName() { return QStringLiteral("TPaycheckProjectionsID"); }
    static QString Description() { return QStringLiteral("Updating database fixing issue with importing data."); }

    bool RequiresUpdate() override
    {
        int current = 0;
        int largest = 0;
        return KeyAhead(current, largest);
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        int current = 0;
        int largest = 0;
        if (KeyAhead(current, largest))
            RaiseGeneratorTo(QStringLiteral("Gen_PaycheckProj_ID"), largest);
    }

private:
    // True when the largest stored key is above the generator.
    bool KeyAhead(int& aCurrent, int& aLargest)
    {
        if (!TableExists(QStringLiteral("PaycheckProjInfo")) || !GeneratorExists(QStringLiteral("Gen_PaycheckProj_ID")))
            return false;
        aCurrent = DBAccess().GeneratorValue(QStringLiteral("Gen_PaycheckProj_ID"), 0);
        bool found = false;
        {
            auto q = CreateCursor(QStringLiteral("select max(paycheckproj_id) from PaycheckProjInfo"));
            q->Open();
            found = !q->Eof() && !q->Field(0).IsNull();
            if (found)
                aLargest = q->Field(0).AsInteger();
        }
        Commit();
        return found && aCurrent < aLargest;
    }
};

class TCashInfusionAct : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1030; }
    static QString ClassName() { return QStringLiteral("TCashInfusionAct"); }
    static QString Description() { return QStringLiteral("Creating data structure for pension cash infusion accounts."); }

    bool RequiresUpdate() override { return !TableExists(QStringLiteral("CashInfusionInfo")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        CreateTable(QStringLiteral("CashInfusionInfo"),
                    QStringLiteral("CASHINFUSION_ID DM_KEY, CLIENT_ID DM_KEY, FUND_NAME VARCHAR(50), "
                                   "TRIGGER_ID DM_INTEGER, TRIGGER_VALUE DM_FLOAT, GROWTH DM_FLOAT, DISTVALUE DM_FLOAT, "
                                   "CONSTRAINT CashInfusionInfo_PK PRIMARY KEY (CashInfusion_ID), "
                                   "FOREIGN KEY (CLIENT_ID) REFERENCES CLIENTINFO (CLIENT_ID) ON DELETE CASCADE"));
        AddKeyGeneratorIfMissing(QStringLiteral("CashInfusionInfo"), QStringLiteral("CASHINFUSION_ID"));
    }
};

class TImportSettingsTable : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1031; }
    static QString ClassName() { return QStringLiteral("TImportSettingsTable"); }
    static QString Description() { return QStringLiteral("Creating table for saving import settings"); }

    bool RequiresUpdate() override { return !TableExists(QStringLiteral("ImportSettingsInfo")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        CreateDomainIfMissing(QStringLiteral("DM_MEMO"), QStringLiteral("Create Domain DM_MEMO AS blob sub_type 1"));
        CreateTable(QStringLiteral("ImportSettingsInfo"),
                    QStringLiteral("ImportSettings_ID DM_KEY, Created_Datetime DM_DATETIME, "
                                   "Updated_Datetime DM_DATETIME, Name DM_NAME, Settings DM_MEMO"));
        AddKeyGeneratorIfMissing(QStringLiteral("ImportSettingsInfo"), QStringLiteral("ImportSettings_ID"), true,
                                 CR + QStringLiteral("  NEW.Created_Datetime = CURRENT_TIMESTAMP;") + CR +
                                     QStringLiteral("  NEW.Updated_DateTime = CURRENT_TIMESTAMP;") + CR);
        AddUpdateStampTrigger(QStringLiteral("TRIG_ImportSettingsInfo_BU"), QStringLiteral("ImportSettingsInfo"),
                              QStringLiteral("UPDATED_DATETIME"));
    }
};
}

void AddDBUpdates1001To1031(TDBUpgradeClassList& aList)
{
    aList.push_back(MakeDBUpgradeClass<TUpdateEmloyerInfoDefaultPreTaxValues>());
    aList.push_back(MakeDBUpgradeClass<TAddPersonCustomER401kFields>());
    aList.push_back(MakeDBUpgradeClass<TUpdateEmployerInfoERTSATypes>());
    aList.push_back(MakeDBUpgradeClass<TAddGroupTableList>());
    aList.push_back(MakeDBUpgradeClass<TAddPersonDBDropFields>());
    aList.push_back(MakeDBUpgradeClass<TAddPersonDBSelectedDBOptionField>());
    aList.push_back(MakeDBUpgradeClass<TAddClientNoteTables>());
    aList.push_back(MakeDBUpgradeClass<TAlterSplitAnnnuity>());
    aList.push_back(MakeDBUpgradeClass<TIntegerDomain>());
    aList.push_back(MakeDBUpgradeClass<TRothPaycheckActs>());
    aList.push_back(MakeDBUpgradeClass<TGroupInfoUpdate>());
    aList.push_back(MakeDBUpgradeClass<TPensionDCSingleAct>());
    aList.push_back(MakeDBUpgradeClass<TMEAEmployerNonProfit>());
    aList.push_back(MakeDBUpgradeClass<TCustomPensionPlans>());
    aList.push_back(MakeDBUpgradeClass<TAgentLogin>());
    aList.push_back(MakeDBUpgradeClass<TERCustomTSAPlans>());
    aList.push_back(MakeDBUpgradeClass<TRothCalculators>());
    aList.push_back(MakeDBUpgradeClass<TStretchIRABalanceDate>());
    aList.push_back(MakeDBUpgradeClass<TPaycheckProjectionRoth>());
    aList.push_back(MakeDBUpgradeClass<TPensionSavingsStartDist>());
    aList.push_back(MakeDBUpgradeClass<TFederalPension>());
    aList.push_back(MakeDBUpgradeClass<TLoanMinimizer>());
    aList.push_back(MakeDBUpgradeClass<TPaycheckProjectionsID>());
    aList.push_back(MakeDBUpgradeClass<TCashInfusionAct>());
    aList.push_back(MakeDBUpgradeClass<TImportSettingsTable>());
}
