// Schema upgrade steps 1032 to 1058: key generator and custom plan repairs,
// the Roth, RMD, college, rate-of-return, custom TSP, gap taxation, 72(t),
// tax tier and paycheck contribution columns and tables, the client-changed
// triggers, the widened identifying columns of clients and persons, the
// Section 125 and after-tax deduction lists of paychecks and the extra
// client fields.
//
// Every change of a step is guarded by its own catalogue test, so that a
// step run again (the /UpdateDB check of every step, or a step that failed
// halfway) completes what is missing and leaves the rest alone. Columns a
// step adds get their first values only when this run added them: values
// already stored are never overwritten.
#include "database/upgrade/UpgradeSteps.h"

#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <QList>
#include <QScopeGuard>
#include <QVariant>
#include <algorithm>
#include <iterator>
#include <optional>

namespace {

using TTableColumn = TBasePELXDBUpgrade::TTableColumn;

// A null QVariant given as the fill value marks a column whose existing rows get no first value.
// It differs from 0 and from an empty text, which would both be stored as real values.
const QVariant NoFill;
// Flag columns of the domain DM_TF hold one letter of text, so their fill values are strings and
// not bools. The same constant is also bound as a parameter when step 1039 inserts the college
// types.
const QVariant FlagT = QStringLiteral("T");
const QVariant FlagF = QStringLiteral("F");

// ---------------------------------------------------------------------------
// 1032

class TRestoreGenerators : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    // The steps of this group are numbered from 1032 to 1058 without a gap, in the order in which
    // AddDBUpdates1032To1058 lists them. Later steps build on earlier ones: 1033, for instance,
    // draws plan numbers from the generator that this step creates.
    static int UpdateNumber() { return 1032; }
    static QString ClassName() { return QStringLiteral("TRestoreGenerators"); }
    static QString Description() { return QStringLiteral("Restoring generators"); }

    bool RequiresUpdate() override;
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override;
};

// The step is due when either generator is absent or when one of the two insert triggers still
// draws its keys from the generator shared by the tables. The trigger texts are tested as well
// because a database can have the new generators while its triggers do not use them yet.
bool TRestoreGenerators::RequiresUpdate()
{
    if (!GeneratorExists(QStringLiteral("GEN_ROTHIRA_ID")) || !GeneratorExists(QStringLiteral("GEN_CUSTOMPLAN_ID")))
        return true;
    if (TriggerSourceContains(QStringLiteral("TRIG_CUSTOMPLANINFO_BI"), QStringLiteral("GEN_ALLTABLES_ID")))
        return true;
    return TriggerSourceContains(QStringLiteral("TRIG_ROTHIRAINFO_BI"), QStringLiteral("GEN_ALLTABLES"));
}

// Generators come before triggers, since each rewritten trigger names its generator and could not
// be compiled without it. Each generator is created and given its start value in one branch, so
// one that exists already keeps its count.
void TRestoreGenerators::UpdateDB(const TDBUpdateStatusMsg&)
{
    if (!GeneratorExists(QStringLiteral("GEN_ROTHIRA_ID")))
    {
        ExecSQL(QStringLiteral("Create Generator GEN_ROTHIRA_ID"));
        // A new generator starts beyond the highest key in use, otherwise the next inserts would
        // repeat existing keys. With 41 as the highest ROTHIRA_ID the start value is 42; an empty
        // table yields no maximum and the start value is 1.
        const auto last = MaxValue(QStringLiteral("RothIRAInfo"), QStringLiteral("ROTHIRA_ID"));
        SetGenerator(QStringLiteral("GEN_ROTHIRA_ID"), last ? *last + 1 : 1);
    }
    if (!GeneratorExists(QStringLiteral("GEN_CUSTOMPLAN_ID")))
    {
        // Custom plans are numbered from ten million upwards. The start value is the larger of
        // this floor and the highest number plus one: a highest number of 500 gives 10000000,
        // while 10000007 gives 10000008.
        constexpr qint64 FirstCustomPlan = 10000000;
        ExecSQL(QStringLiteral("Create Generator GEN_CUSTOMPLAN_ID"));
        const auto last = MaxValue(QStringLiteral("CustomPlanInfo"), QStringLiteral("CUSTOMPLAN_ID"));
        SetGenerator(QStringLiteral("GEN_CUSTOMPLAN_ID"),
                     last ? std::max(FirstCustomPlan, *last + 1) : FirstCustomPlan);
    }
    // The trigger fills the key only when the insert leaves it null, so a row that brings its own
    // number keeps it. ALTER TRIGGER replaces the whole body; whatever else the trigger did before
    // is gone afterwards.
    if (TriggerSourceContains(QStringLiteral("TRIG_ROTHIRAINFO_BI"), QStringLiteral("GEN_ALLTABLES_ID")))
        ExecSQL(QStringLiteral("ALTER TRIGGER TRIG_ROTHIRAINFO_BI ACTIVE BEFORE INSERT POSITION 0") + CR +
                QStringLiteral("AS BEGIN") + CR +
                QStringLiteral("  IF (NEW.ROTHIRA_ID IS NULL) THEN NEW.ROTHIRA_ID = GEN_ID(GEN_ROTHIRA_ID, 1);") + CR +
                QStringLiteral("END"));
    // This is a test of its own and not part of the generator branch above, because a trigger may
    // still use the shared generator although GEN_CUSTOMPLAN_ID exists.
    if (TriggerSourceContains(QStringLiteral("TRIG_CUSTOMPLANINFO_BI"), QStringLiteral("GEN_ALLTABLES_ID")))
        ExecSQL(
            QStringLiteral("ALTER TRIGGER TRIG_CUSTOMPLANINFO_BI ACTIVE BEFORE INSERT POSITION 0") + CR +
            QStringLiteral("AS BEGIN") + CR +
            QStringLiteral("  IF (NEW.CUSTOMPLAN_ID IS NULL) THEN NEW.CUSTOMPLAN_ID = GEN_ID(GEN_CUSTOMPLAN_ID, 1);") +
            CR + QStringLiteral("END"));
}

// ---------------------------------------------------------------------------
// 1033

class TFixCustomPlansTable : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1033; }
    static QString ClassName() { return QStringLiteral("TFixCustomPlansTable"); }
    static QString Description() { return QStringLiteral("Fix Custom Plans Table"); }

    bool RequiresUpdate() override;
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override;
};

// The sign that the step is done is the primary key itself, looked for by name. Duplicate or null
// plan numbers need no test here, because the key cannot exist beside them.
bool TFixCustomPlansTable::RequiresUpdate()
{
    QStringList keys;
    GetPrimaryKeys(QStringLiteral("CUSTOMPLANINFO"), false, keys);
    // The name is trimmed because Firebird pads names in its system tables with blanks; without
    // that, a padded PK_CUSTOMPLANINFO would not compare equal and the step would be due again.
    for (const QString& key : keys)
        if (key.trimmed().compare(QStringLiteral("PK_CUSTOMPLANINFO"), Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

// A primary key needs numbers that are unique and not null, so the data is put right first and the
// constraint comes last. The order is: raise the generator, give rows of a shared number new ones,
// number the null rows, commit, then alter the table.
void TFixCustomPlansTable::UpdateDB(const TDBUpdateStatusMsg& aStatus)
{
    const QString gen = QStringLiteral("GEN_CUSTOMPLAN_ID");
    const auto last = MaxValue(QStringLiteral("CustomPlanInfo"), QStringLiteral("CustomPlan_ID"));
    // The generator is lifted to the highest number in use before any new number is drawn. If it
    // lagged behind, NextID could return a number that another plan already has and so create a
    // new duplicate. It is only raised, not lowered.
    if (last && DBAccess().GeneratorValue(gen, 0) < *last)
        SetGenerator(gen, *last);

    // The shared numbers are collected first and the cursor is closed at the end of its block, so
    // the updates below do not change the table while it is being read. Null numbers are left out
    // here and handled after the loop.
    QList<int> duplicates;
    {
        auto q = CreateCursor(QStringLiteral("select CustomPlan_ID from CustomPlanInfo where CustomPlan_ID is not null "
                                             "group by CustomPlan_ID having count(*) > 1"));
        for (q->Open(); !q->Eof(); q->Next())
            duplicates << q->Field(0).AsInteger();
    }
    // Each row of a shared number is given a number of its own in place, so
    // that every column of the plan stays with it; the persons on the shared
    // number follow the last plan renumbered.
    for (int duplicate : duplicates)
    {
        // The row count is taken before the first update, since each round of the inner loop moves
        // one row away from the shared number. A count taken inside the loop would shrink and
        // leave rows behind.
        const int rows = FirstValue(QStringLiteral("select count(*) from CustomPlanInfo where CustomPlan_ID = :ID"),
                                    {{QStringLiteral("ID"), duplicate}})
                             .toInt();
        // If number 7 is shared by three plans and NextID returns 10000006, 10000007 and 10000008,
        // each plan gets one of them and lastNumber ends as 10000008. The persons that pointed to
        // plan 7 are then moved to 10000008.
        int lastNumber = duplicate;
        QStringList numbers;
        for (int i = 0; i < rows; ++i)
        {
            lastNumber = DBAccess().NextID(gen);
            // ROWS 1 limits the update to a single row of those that still carry the shared
            // number. Without it the first round would move the whole group to one new number, and
            // the duplicate would merely have changed its value.
            Exec(QStringLiteral("UPDATE CustomPlanInfo SET CustomPlan_ID = :NewID WHERE CustomPlan_ID = :OldID "
                                "ROWS 1"),
                 {{QStringLiteral("NewID"), lastNumber}, {QStringLiteral("OldID"), duplicate}}, false);
            numbers << QString::number(lastNumber);
        }
        // Persons refer to a plan through PensionPlan_ID. Their old number no longer belongs to
        // any plan once the loop is through, so this update has to follow it and use the last
        // number handed out.
        if (TableExists(QStringLiteral("PersonInfo")))
            Exec(QStringLiteral("UPDATE PersonInfo SET PensionPlan_ID = :NewID WHERE PensionPlan_ID = :OldID"),
                 {{QStringLiteral("NewID"), lastNumber}, {QStringLiteral("OldID"), duplicate}}, false);
        Exec(QStringLiteral("DELETE FROM CustomPlanInfo WHERE CustomPlan_ID = :OldID"),
             {{QStringLiteral("OldID"), duplicate}}, false);
        Report(aStatus, QStringLiteral("Custom plan number %1 was shared by %2 plans; they are now numbered %3.")
                            .arg(duplicate)
                            .arg(rows)
                            .arg(numbers.join(QStringLiteral(", "))));
    }
    // A plan without a number cannot be chosen; it gets one rather than
    // stopping the primary key.
    const qint64 unnumbered =
        Exec(QStringLiteral("UPDATE CustomPlanInfo SET CustomPlan_ID = GEN_ID(GEN_CUSTOMPLAN_ID, 1) "
                            "WHERE CustomPlan_ID IS NULL"),
             {}, false);
    // Exec returns the number of rows it changed, so the message appears only when there were
    // plans without a number.
    if (unnumbered > 0)
        Report(aStatus, QStringLiteral("%1 custom plan(s) without a number were numbered.").arg(unnumbered));
    // The renumbering is committed as a whole before the connection is renewed and the table
    // altered, so that the key is built on the finished numbers.
    Commit();

    ReConnect();
    if (!ConstraintExists(QStringLiteral("CUSTOMPLANINFO"), QStringLiteral("PK_CUSTOMPLANINFO")))
    {
        // Firebird accepts a primary key only on a column declared NOT NULL, and the column can be
        // declared so only after the null numbers have been filled above. The test skips the
        // change where an interrupted run has already made it.
        if (!FieldIsNotNull(QStringLiteral("CUSTOMPLANINFO"), QStringLiteral("CUSTOMPLAN_ID")))
            ExecSQL(QStringLiteral("ALTER TABLE CUSTOMPLANINFO ALTER CUSTOMPLAN_ID SET NOT NULL"));
        ExecSQL(
            QStringLiteral("ALTER TABLE CUSTOMPLANINFO ADD CONSTRAINT PK_CUSTOMPLANINFO PRIMARY KEY (CUSTOMPLAN_ID)"));
    }
}

// ---------------------------------------------------------------------------
// 1034 - 1038

class TMEA457DoubleUpOptions : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1034; }
    static QString ClassName() { return QStringLiteral("TMEA457DoubleUpOptions"); }
    static QString Description() { return QStringLiteral("MEA 457 Double Up Options"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("MEAInfo"), QStringLiteral("Unused457Contrib"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // AddColumns returns the columns it really added, and only those go to FillColumns. A
        // column that was there before keeps its values: existing Start457Year entries, for
        // example, are not set back to 1997.
        const QList<TTableColumn> added = AddColumns({{"MEAInfo", "Unused457Contrib", "DM_FLOAT", 0},
                                                      {"MEAInfo", "Start457Year", "DM_INTEGER", 1997},
                                                      {"MEAInfo", "Historic457Contrib", "DM_MEMO", NoFill}});
        FillColumns(added);
    }
};

class TRothFK : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1035; }
    static QString ClassName() { return QStringLiteral("TRothFK"); }
    static QString Description() { return QStringLiteral("Roth IRA Table Update"); }

    bool RequiresUpdate() override;
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override;
};

// Only the foreign key is tested. Orphaned rows need no test of their own, since they cannot exist
// once the key is in force.
bool TRothFK::RequiresUpdate()
{
    return !FKExists(QStringLiteral("RothIRAInfo"), QStringLiteral("RothIRAInfo_FK1"));
}

// Rows that point to a client that is gone must be deleted before the key is added, because
// Firebird checks the rows already stored and refuses the constraint if one of them has no parent.
void TRothFK::UpdateDB(const TDBUpdateStatusMsg& aStatus)
{
    // Rows of clients that no longer exist cannot be reached; rows without a
    // client are allowed by the key and stay.
    const qint64 orphans = Exec(QStringLiteral("DELETE FROM RothIRAInfo r WHERE r.Client_ID IS NOT NULL AND "
                                               "NOT EXISTS (SELECT 1 FROM ClientInfo c "
                                               "WHERE c.Client_ID = r.Client_ID)"),
                                {});
    if (orphans > 0)
        Report(aStatus, QStringLiteral("Removed %1 Roth IRA row(s) of clients that no longer exist.").arg(orphans));
    ReConnect();
    // The constraint name here and the one tested in RequiresUpdate differ only in case. They have
    // to stay the same name, or the step would be found due again after every run.
    AddForeignKeyIfMissing(QStringLiteral("ROTHIRAINFO"), QStringLiteral("ROTHIRAINFO_FK1"),
                           QStringLiteral("CLIENT_ID"), QStringLiteral("CLIENTINFO"), QStringLiteral("CLIENT_ID"));
}

class TPayProjectionActs : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1036; }
    static QString ClassName() { return QStringLiteral("TPayProjectionActs"); }
    static QString Description() { return QStringLiteral("Paycheck Projection Accounts"); }

    bool RequiresUpdate() override;
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override;
};

// A database without the table PaycheckProjInfo does not need this step, so the table is tested
// first. Testing the column alone would report the step as due although there is nothing to add
// the column to.
bool TPayProjectionActs::RequiresUpdate()
{
    return TableExists(QStringLiteral("PaycheckProjInfo")) &&
           !FieldExists(QStringLiteral("PaycheckProjInfo"), QStringLiteral("ActBalances"));
}

void TPayProjectionActs::UpdateDB(const TDBUpdateStatusMsg&)
{
    // The result is not passed to FillColumns because the only column has no first value; its rows
    // stay null.
    AddColumns({{"PaycheckProjInfo", "ActBalances", "DM_MEMO", NoFill}});
}

class TPersonDCDistMethod : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1037; }
    static QString ClassName() { return QStringLiteral("TPersonDCDistMethod"); }
    static QString Description() { return QStringLiteral("DC Distribution Start Fields"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("DCDistStartMethod_ID"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Both columns start at 0 for existing persons, so code that reads them after the upgrade
        // finds a number and not null.
        const QList<TTableColumn> added = AddColumns({{"PersonInfo", "DCDistStartMethod_ID", "DM_INTEGER", 0},
                                                      {"PersonInfo", "DCDistStartValue", "DM_FLOAT", 0}});
        FillColumns(added);
    }
};

class TRetireDistInfoFields : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1038; }
    static QString ClassName() { return QStringLiteral("TRetireDistInfoFields"); }
    static QString Description() { return QStringLiteral("Retirement Distribution Fields"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("RetireDistInfo"), QStringLiteral("RetireDistName"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // RetireDistName stays null for existing rows, while AnnualIncrease starts at 0, which
        // leaves the amounts of existing distributions without growth.
        const QList<TTableColumn> added = AddColumns({{"RetireDistInfo", "RetireDistName", "DM_VARCHAR20", NoFill},
                                                      {"RetireDistInfo", "AnnualIncrease", "DM_FLOAT", 0}});
        FillColumns(added);
    }
};

// ---------------------------------------------------------------------------
// 1039

class TCollegeTables : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1039; }
    static QString ClassName() { return QStringLiteral("TCollegeTables"); }
    static QString Description() { return QStringLiteral("College Tables"); }

    bool RequiresUpdate() override;
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override;
};

// CollegeInfo is created after CollegeTypes in UpdateDB, so its presence also shows that the run
// got past the creation of the types table.
bool TCollegeTables::RequiresUpdate()
{
    return !TableExists(QStringLiteral("CollegeInfo"));
}

// The order follows the dependencies: the domain first, since CollegeTypes uses it, then the
// tables, their key generators and the foreign key to the clients. The built-in types are inserted
// last, after the connection has been renewed.
void TCollegeTables::UpdateDB(const TDBUpdateStatusMsg&)
{
    CreateDomainIfMissing(QStringLiteral("DM_STR30"), QStringLiteral("create domain DM_STR30 varchar(30)"));
    if (!TableExists(QStringLiteral("CollegeTypes")))
        ExecSQL(QStringLiteral("CREATE TABLE CollegeTypes (CollegeType_ID DM_KEY, CollegeTypeName DM_STR30, "
                               "Visible DM_TF, AnnualCost DM_FLOAT)"));
    // The start value is set only when this run creates the generator. On a later run the
    // generator may already have handed out numbers for types that users added, and setting it
    // back to 101 would hand them out again.
    if (!GeneratorExists(QStringLiteral("GEN_COLLEGETYPE_ID")))
    {
        AddKeyGeneratorIfMissing(QStringLiteral("CollegeTypes"), QStringLiteral("CollegeType_ID"));
        // Numbers up to 101 belong to the built-in types.
        SetGenerator(QStringLiteral("GEN_COLLEGETYPE_ID"), 101);
    }
    AddKeyGeneratorIfMissing(QStringLiteral("CollegeTypes"), QStringLiteral("CollegeType_ID"));
    if (!TableExists(QStringLiteral("CollegeInfo")))
        ExecSQL(QStringLiteral("CREATE TABLE CollegeInfo (College_ID DM_KEY, Client_ID DM_KEY, Data DM_MEMO)"));
    AddKeyGeneratorIfMissing(QStringLiteral("CollegeInfo"), QStringLiteral("College_ID"));
    AddForeignKeyIfMissing(QStringLiteral("COLLEGEINFO"), QStringLiteral("COLLEGEINFO_FK1"),
                           QStringLiteral("CLIENT_ID"), QStringLiteral("CLIENTINFO"), QStringLiteral("CLIENT_ID"));
    ReConnect();

    struct TCollegeType
    {
        int ID;
        const char* Name;
        double AnnualCost;
    };
    // The built-in types carry fixed numbers from 1 to 5, well below the range that the generator
    // hands out, so they cannot collide with types added by users. The last figure is the annual
    // cost stored with the type.
    static const TCollegeType Types[] = {{1, "Public University", 7082},
                                         {2, "Graduate School", 12579},
                                         {3, "Private University", 21010},
                                         {4, "Law School", 22589},
                                         {5, "Medical School", 28240}};
    for (const TCollegeType& t : Types)
    {
        // A type is looked up by its number alone. One that exists is skipped even if its name or
        // cost differs from this table, so changes made by a user survive a second run.
        if (!FirstValue(QStringLiteral("select 1 from CollegeTypes where CollegeType_ID = :ID"),
                        {{QStringLiteral("ID"), t.ID}})
                 .isNull())
            continue;
        // The number is given explicitly instead of being drawn from the generator, since the test
        // above relies on each built-in type keeping its number.
        Exec(QStringLiteral("INSERT INTO CollegeTypes (CollegeType_ID, CollegeTypeName, Visible, AnnualCost) "
                            "VALUES (:ID, :Name, :Visible, :AnnualCost)"),
             {{QStringLiteral("ID"), t.ID},
              {QStringLiteral("Name"), QString::fromLatin1(t.Name)},
              {QStringLiteral("Visible"), FlagT},
              {QStringLiteral("AnnualCost"), t.AnnualCost}},
             false);
    }
    Commit();
}

// ---------------------------------------------------------------------------
// 1040 - 1045

class TEmployerFileRaiseCheckNo : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1040; }
    static QString ClassName() { return QStringLiteral("TEmployerFileRaiseCheckNo"); }
    static QString Description() { return QStringLiteral("Employer File Update"); }

    bool RequiresUpdate() override;
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override;
};

// Unlike the steps around it, this one repairs values and not the schema, so it looks for rows
// that still need the change. One such row is enough, hence first 1.
bool TEmployerFileRaiseCheckNo::RequiresUpdate()
{
    // Later versions keep the raise check elsewhere; without the column
    // there is nothing to repair.
    if (!FieldExists(QStringLiteral("EmployerInfo"), QStringLiteral("RaiseCheckNu")))
        return false;
    return HasRow(QStringLiteral("select first 1 1 from EmployerInfo where RaiseCheckNu = 0 or RaiseCheckNu is null"));
}

void TEmployerFileRaiseCheckNo::UpdateDB(const TDBUpdateStatusMsg&)
{
    // The condition matches the one in RequiresUpdate. The two must be changed together: a row
    // that only the test finds would make the step due after every run.
    ExecSQL(QStringLiteral("UPDATE EmployerInfo SET RaiseCheckNu = 1 WHERE RaiseCheckNu = 0 OR RaiseCheckNu IS NULL"));
}

// Recorded as TDBFASMethod; the C++ name stays clear of the FAS method enum.
class TDBFASMethodStep : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1041; }
    // This is the one step of the group whose ClassName differs from its C++ name. The text is
    // what identifies the step outside the code, so renaming the C++ class must leave it alone.
    static QString ClassName() { return QStringLiteral("TDBFASMethod"); }
    static QString Description() { return QStringLiteral("Defined Benefit FAS Method"); }

    bool RequiresUpdate() override { return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("DBFASMethod")); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The method starts at 0 while DBFASValue stays null, so a person for whom no value was
        // entered can be told from one whose value is 0.
        const QList<TTableColumn> added = AddColumns(
            {{"PersonInfo", "DBFASMethod", "DM_INTEGER", 0}, {"PersonInfo", "DBFASValue", "DM_FLOAT", NoFill}});
        FillColumns(added);
    }
};

class TGapAnalaysisIncMonthlySavings : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1042; }
    // The spelling is part of the step's name and equals that of the C++ class. Treat it as a
    // stored key and not as text to be tidied.
    static QString ClassName() { return QStringLiteral("TGapAnalaysisIncMonthlySavings"); }
    static QString Description() { return QStringLiteral("Increase monthly savings in Gap Analysis"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PensionInfo"), QStringLiteral("IncMonthlySavings"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Existing pensions get the flag set to T, not F, so the option is switched on for plans
        // entered before the column existed.
        const QList<TTableColumn> added = AddColumns({{"PensionInfo", "IncMonthlySavings", "DM_TF", FlagT}});
        // The connection is renewed between adding the column and writing to it, so the update
        // runs on a connection that was opened after the schema change.
        ReConnect();
        FillColumns(added);
    }
};

class TRateOfReturnTbl : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1043; }
    static QString ClassName() { return QStringLiteral("TRateOfReturnTbl"); }
    static QString Description() { return QStringLiteral("Rate of Return Table"); }

    bool RequiresUpdate() override;
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override;
};

bool TRateOfReturnTbl::RequiresUpdate()
{
    return !TableExists(QStringLiteral("RateOfReturnInfo"));
}

// The table is tested again although RequiresUpdate has done so, because UpdateDB can also run on
// a database where an earlier run created the table and stopped before the generator or the
// foreign key.
void TRateOfReturnTbl::UpdateDB(const TDBUpdateStatusMsg&)
{
    if (!TableExists(QStringLiteral("RATEOFRETURNINFO")))
        ExecSQL(QStringLiteral("CREATE TABLE RATEOFRETURNINFO (ROR_ID DM_KEY, CLIENT_ID DM_KEY, DATA DM_MEMO)"));
    AddKeyGeneratorIfMissing(QStringLiteral("RATEOFRETURNINFO"), QStringLiteral("ROR_ID"));
    AddForeignKeyIfMissing(QStringLiteral("RATEOFRETURNINFO"), QStringLiteral("RATEOFRETURN_FK1"),
                           QStringLiteral("CLIENT_ID"), QStringLiteral("CLIENTINFO"), QStringLiteral("CLIENT_ID"));
}

class TCustomTSPAllocTbl : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1044; }
    static QString ClassName() { return QStringLiteral("TCustomTSPAllocTbl"); }
    static QString Description() { return QStringLiteral("Custom TSP Allocation Table"); }

    bool RequiresUpdate() override;
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override;
};

// Only the new table is tested. The two columns that UpdateDB adds to TSPAllocInfo do not make the
// step due by themselves.
bool TCustomTSPAllocTbl::RequiresUpdate()
{
    return !TableExists(QStringLiteral("TSPCustomAllocInfo"));
}

void TCustomTSPAllocTbl::UpdateDB(const TDBUpdateStatusMsg&)
{
    // The primary key is declared along with the table, so no later change of the column is
    // needed. Step 1033 shows the work it takes to add one to a table that already has rows.
    if (!TableExists(QStringLiteral("TSPCustomAllocInfo")))
        ExecSQL(
            QStringLiteral("CREATE TABLE TSPCustomAllocInfo (TSPCUSTOMALLOC_ID DM_KEY NOT NULL, PERSON_ID DM_KEY, "
                           "LIFECYCLE_ID DM_INTEGER, BALANCE DM_FLOAT, CONTRIBPERCENT DM_FLOAT, "
                           "CONTRIBDOLLAR DM_FLOAT, CONSTRAINT TSPCUSTOMALLOC_PK PRIMARY KEY (TSPCUSTOMALLOC_ID))"));
    AddKeyGeneratorIfMissing(QStringLiteral("TSPCustomAllocInfo"), QStringLiteral("TSPCUSTOMALLOC_ID"));
    AddForeignKeyIfMissing(QStringLiteral("TSPCUSTOMALLOCINFO"), QStringLiteral("TSPCustomAllocInfo_FK1"),
                           QStringLiteral("PERSON_ID"), QStringLiteral("PERSONINFO"), QStringLiteral("PERSON_ID"));
    // The columns for the contribution by percent and by dollar mirror CONTRIBPERCENT and
    // CONTRIBDOLLAR of the new table. Here they are added to a table that may have rows, so they
    // are filled with 0.
    const QList<TTableColumn> added = AddColumns(
        {{"TSPAllocInfo", "ContribPercent", "DM_FLOAT", 0}, {"TSPAllocInfo", "ContribDollar", "DM_FLOAT", 0}});
    ReConnect();
    FillColumns(added);
}

class TDBKnownIncome : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1045; }
    static QString ClassName() { return QStringLiteral("TDBKnownIncome"); }
    static QString Description() { return QStringLiteral("DB Plan Known Income"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("DBKnownValue"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The value stays null for existing persons. Since the only fill value is NoFill, the
        // column tells a known income that was not entered from one of 0.
        const QList<TTableColumn> added = AddColumns({{"PersonInfo", "DBKnownValue", "DM_FLOAT", NoFill}});
        FillColumns(added);
    }
};

// ---------------------------------------------------------------------------
// 1046

class TGapTaxationModel : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1046; }
    static QString ClassName() { return QStringLiteral("TGapTaxationModel"); }
    static QString Description() { return QStringLiteral("Retirement Gap Taxation Model"); }

    bool RequiresUpdate() override;
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override;
};

// One column out of many serves as the sign for the whole step. It stands near the start of the
// first list of columns in UpdateDB.
bool TGapTaxationModel::RequiresUpdate()
{
    return !FieldExists(QStringLiteral("PensionInfo"), QStringLiteral("RetireIncomeMethod_ID"));
}

// The step works in two rounds of columns with two new tables between them. Both rounds collect in
// the one list added, and the first values are written only at the end, after a single renewal of
// the connection.
void TGapTaxationModel::UpdateDB(const TDBUpdateStatusMsg&)
{
    // Step 1039 creates the same domain. It is asked for again here because RetireTaxTableInfo
    // uses it, and the call does nothing when the domain exists.
    CreateDomainIfMissing(QStringLiteral("DM_STR30"), QStringLiteral("create domain DM_STR30 varchar(30)"));
    // The last entry of each line is the value that existing pensions receive. The method columns
    // start at 0, and the after-tax needs get sample amounts such as 5000 and 8000. The references
    // to custom tax tables stay null, since no such table has been chosen.
    QList<TTableColumn> added = AddColumns({
        {"PensionInfo", "PreRetireInflation", "DM_FLOAT", 0},
        {"PensionInfo", "RetireIncomeMethod_ID", "DM_INTEGER", 0},
        {"PensionInfo", "FedTaxMethod_ID", "DM_INTEGER", 0},
        {"PensionInfo", "FedTaxModel_ID", "DM_INTEGER", 0},
        {"PensionInfo", "FedTaxCustomTable_ID", "DM_INTEGER", NoFill},
        {"PensionInfo", "FedTaxDeductions", "DM_FLOAT", 0},
        {"PensionInfo", "StateTaxMethod_ID", "DM_INTEGER", 0},
        {"PensionInfo", "StateTaxCustomTable_ID", "DM_INTEGER", NoFill},
        {"PensionInfo", "StateTaxRate", "DM_FLOAT", 10},
        {"PensionInfo", "StateTaxDeductions", "DM_FLOAT", 0},
        {"PensionInfo", "NeedAfterTaxClient", "DM_FLOAT", 5000},
        {"PensionInfo", "NeedAfterTaxFirst", "DM_FLOAT", 5000},
        {"PensionInfo", "NeedAfterTaxBoth", "DM_FLOAT", 8000},
        {"PensionInfo", "NeedAfterTaxSurvivor", "DM_FLOAT", 5000},
        {"PensionInfo", "RestrictedFundsDistMethod_ID", "DM_INTEGER", 0},
        {"PensionInfo", "RestrictedFundsTaxMethod_ID", "DM_INTEGER", 0},
        {"PensionInfo", "FedStCapitalGainsBracket", "DM_FLOAT", 0},
        {"PensionInfo", "CustomValues", "DM_MEMO", NoFill},
    });

    // The table is created with its primary key but without the key generator and the link to the
    // client. Those follow as separate guarded calls, so a run that stopped in between can be
    // completed.
    if (!TableExists(QStringLiteral("IncomeChangeInfo")))
        ExecSQL(QStringLiteral("CREATE TABLE IncomeChangeInfo (INCOMECHANGE_ID DM_KEY NOT NULL, CLIENT_ID DM_KEY, "
                               "EVENT_ID DM_INTEGER, EVENTVALUE DM_FLOAT, CHANGE_METHOD_ID DM_INTEGER, "
                               "CHANGE_PERCENT DM_FLOAT, ChANGE_DOLLAR DM_FLOAT, "
                               "CONSTRAINT IncomeChangeInfo_PK PRIMARY KEY (INCOMECHANGE_ID))"));
    AddKeyGeneratorIfMissing(QStringLiteral("IncomeChangeInfo"), QStringLiteral("INCOMECHANGE_ID"));
    AddForeignKeyIfMissing(QStringLiteral("INCOMECHANGEINFO"), QStringLiteral("IncomeChangeInfo_FK1"),
                           QStringLiteral("CLIENT_ID"), QStringLiteral("CLIENTINFO"), QStringLiteral("CLIENT_ID"));

    if (!TableExists(QStringLiteral("RetireTaxTableInfo")))
        ExecSQL(QStringLiteral("CREATE TABLE RetireTaxTableInfo (RetireTaxTable_ID DM_KEY NOT NULL, "
                               "TableName DM_STR30, TableType DM_INTEGER, Data DM_MEMO, "
                               "CONSTRAINT RetireTaxTableInfo_PK PRIMARY KEY (RetireTaxTable_ID))"));
    // RetireTaxTableInfo has no client column and gets no foreign key: its tax tables belong to
    // the database as a whole, and pensions refer to them by number.
    AddKeyGeneratorIfMissing(QStringLiteral("RetireTaxTableInfo"), QStringLiteral("RetireTaxTable_ID"));

    // The second round is appended to the first and does not replace it; with a plain assignment
    // the pension columns above would lose their first values. Column names are written exactly as
    // they are stored in the database, so their spelling must match in each query that uses them.
    added += AddColumns({
        {"CashInfusionInfo", "CustomDistribution", "DM_TF", FlagF},
        {"CashInfusionInfo", "DistMethod_ID", "DM_INTEGER", 0},
        {"CashInfusionInfo", "DistReturn", "DM_FLOAT", 6},
        {"CashInfusionInfo", "DistPrecent", "DM_FLOAT", 4},
        {"CashInfusionInfo", "TaxMethod_ID", "DM_INTEGER", 0},
        {"CashInfusionInfo", "TaxModel_ID", "DM_INTEGER", NoFill},
        {"CashInfusionInfo", "TaxCostBasis", "DM_FLOAT", 0},
        {"SavingsInfo", "TaxMethod_ID", "DM_INTEGER", 0},
        {"SavingsInfo", "TaxModel_ID", "DM_INTEGER", NoFill},
        {"SavingsInfo", "TaxCostBasis", "DM_FLOAT", 0},
        {"SavingsInfo", "TaxDistModel_ID", "DM_INTEGER", 0},
        {"SavingsInfo", "TaxDistValue", "DM_FLOAT", 0},
        {"PersonInfo", "TSPContribMethod_ID", "DM_INTEGER", 0},
        {"PersonInfo", "FedTSPDollar", "DM_FLOAT", 0},
        {"PersonInfo", "DBFASValues", "DM_MEMO", NoFill},
        {"PersonInfo", "DCTaxDistModel_ID", "DM_INTEGER", 0},
        {"PersonInfo", "DCTaxDistTierCount", "DM_INTEGER", 1},
        {"PersonInfo", "DCTaxDistTierValue", "DM_FLOAT", 0},
        {"PersonInfo", "SSPERCENT", "DM_FLOAT", 100},
        {"KnownIncomeInfo", "TaxMethod_ID", "DM_INTEGER", 0},
        {"KnownIncomeInfo", "TaxModel_ID", "DM_INTEGER", NoFill},
        {"KnownIncomeInfo", "TaxCostBasis", "DM_FLOAT", 0},
        {"RetireDistInfo", "Taxable", "DM_TF", FlagT},
    });
    // The renewal of the connection comes after the last schema change and before the first value
    // is written, so the updates run against the finished tables.
    ReConnect();
    FillColumns(added);
}

// ---------------------------------------------------------------------------
// 1047

class TClientModifiedTriggers : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1047; }
    static QString ClassName() { return QStringLiteral("TClientModifiedTriggers"); }
    static QString Description() { return QStringLiteral("Updating client modified trigger."); }

    bool RequiresUpdate() override;
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override;
};

namespace ClientTriggers {

// Firebird allows letters, digits, the underscore and the dollar sign in an unquoted name. Any of
// them beside a keyword means that the match is only a piece of a longer name.
bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// A match counts as a word when neither neighbour can belong to a name; the start and the end of
// the text count as boundaries too. So END is found in x; END but not in APPEND or END_DATE.
bool IsWordAt(const QString& aText, qsizetype aPos, qsizetype aLength)
{
    return (aPos == 0 || !IsNameChar(aText.at(aPos - 1))) &&
           (aPos + aLength >= aText.size() || !IsNameChar(aText.at(aPos + aLength)));
}

// The position of the first (or last) occurrence of aWord that stands as a
// word of its own; -1 when none.
qsizetype FindWord(const QString& aText, const QString& aWord, bool aLast, Qt::CaseSensitivity aCase)
{
    if (aLast)
    {
        // At position 0 the search must stop by hand. Qt reads a start position of -1 as the last
        // character, so lastIndexOf with p - 1 would begin again at the end of the text and the
        // loop might not finish.
        for (qsizetype p = aText.lastIndexOf(aWord, -1, aCase); p >= 0;
             p = p == 0 ? -1 : aText.lastIndexOf(aWord, p - 1, aCase))
            if (IsWordAt(aText, p, aWord.size()))
                return p;
        return -1;
    }
    for (qsizetype p = aText.indexOf(aWord, 0, aCase); p >= 0; p = aText.indexOf(aWord, p + 1, aCase))
        if (IsWordAt(aText, p, aWord.size()))
            return p;
    return -1;
}

// The keyword as written in capitals, or failing that in any case.
qsizetype FindKeyword(const QString& aText, const QString& aWord, bool aLast)
{
    const qsizetype p = FindWord(aText, aWord, aLast, Qt::CaseSensitive);
    return p >= 0 ? p : FindWord(aText, aWord, aLast, Qt::CaseInsensitive);
}

// The declarations and the body of a trigger's source; false when the
// source has no BEGIN ... END to take the body from.
bool SplitTriggerSource(const QString& aSource, QString& aDeclarations, QString& aBody)
{
    aDeclarations.clear();
    aBody.clear();
    const QString declare = QStringLiteral("DECLARE VARIABLE");
    const qsizetype firstDeclare = aSource.indexOf(declare, 0, Qt::CaseInsensitive);
    // The declarations run from the first DECLARE VARIABLE to the semicolon that ends the last
    // one, so several of them are taken as a single piece. Without any declaration the text stays
    // empty and the caller writes none.
    if (firstDeclare >= 0)
    {
        const qsizetype lastDeclare = aSource.lastIndexOf(declare, -1, Qt::CaseInsensitive);
        const qsizetype semicolon = aSource.indexOf(QLatin1Char(';'), lastDeclare);
        if (semicolon >= 0)
            aDeclarations = aSource.mid(firstDeclare, semicolon - firstDeclare + 1);
    }
    const qsizetype begin = FindKeyword(aSource, QStringLiteral("BEGIN"), false);
    const qsizetype end = FindKeyword(aSource, QStringLiteral("END"), true);
    // The END must start after the five letters of BEGIN; an END that is absent or stands earlier
    // gives false. The outputs are only meaningful when the result is true, since the declarations
    // may be filled already.
    if (begin < 0 || end < begin + 5)
        return false;
    // In AS BEGIN x = 1; END the words start at 3 and 16, so 8 characters are taken from position
    // 8 and trimmed to x = 1; without the outer BEGIN and END. The caller writes its own pair
    // around the text.
    aBody = aSource.mid(begin + 5, end - begin - 5).trimmed();
    return true;
}

// One table whose insert and update triggers have to report changes. The trigger names are derived
// from the table name, so only an insert trigger with a different earlier name has to be given.
struct TTriggerTable
{
    const char* Table;
    const char* OldInsertTrigger;   // null: the trigger of the new name
};

// These tables carry a Person_ID, which the procedure PersonInfoChanged resolves to the client. A
// table may be listed here only if it has that column, because the generated call uses
// NEW.Person_ID.
const TTriggerTable PersonTables[] = {
    {"DBYOSCOSTINFO", nullptr},
    {"EMPLOYMENTHISTORYINFO", nullptr},
    {"FEGLIINFO", nullptr},
    {"PAYCHECKINFO", nullptr},
    {"PAYCHECKPROJINFO", "TRIG_PAYCHECKPROJ_BI"},
    {"PAYCHECKPROJYEARSINFO", nullptr},
    {"TSPALLOCINFO", nullptr},
    {"TSPCONTRIBTIERINFO", nullptr},
    {"TSPCUSTOMALLOCINFO", nullptr},
};

// These tables carry a CLIENT_ID and report to ClientInfoChanged directly. PERSONINFO belongs here
// and not to the list above, since its own row already names the client.
const TTriggerTable ClientTables[] = {
    {"ANNUITYCOMPINFO", nullptr},
    {"ASSETALLOCINFO", nullptr},
    {"CASHINFUSIONINFO", nullptr},
    {"CLIENTNOTES", nullptr},
    {"INCOMECHANGEINFO", nullptr},
    {"INTERESTCALCINFO", nullptr},
    {"KNOWNINCOMEINFO", nullptr},
    {"LOANACTINFO", nullptr},
    {"LOANINFO", nullptr},
    {"MEAINFO", nullptr},
    {"DN_INTERESTCALCINFO", nullptr},
    {"DN_TAXDEFERRALINFO", nullptr},
    {"PAYCHECKFEDERALINFO", nullptr},
    {"PENSIONINFO", nullptr},
    {"PERSONINFO", nullptr},
    {"PRODUCTCOMPAREINFO", nullptr},
    {"RATEOFRETURNINFO", nullptr},
    {"REPORTARCHIVE", nullptr},
    {"RETIREDISTINFO", nullptr},
    {"RETIREINCOMEINFO", nullptr},
    {"RMDINFO", nullptr},
    {"ROLLOVERINFO", nullptr},
    {"ROTHIRAINFO", nullptr},
    {"SAVINGSINFO", nullptr},
    {"SEVENTY2TINFO", nullptr},
    {"STRETCHIRABENEINFO", "STRETCHIRABENEINFO_BI"},
    {"STRETCHIRAESTATEINFO", "STRETCHIRAESTATEINFO_BI"},
    {"STRETCHIRAINFO", nullptr},
    {"TAXDEFERRALINFO", nullptr},
};

}   // namespace ClientTriggers

// One of the triggers that the script creates serves as the sign for all of them. It is not among
// those made by the two table lists but is written in the part with fixed text.
bool TClientModifiedTriggers::RequiresUpdate()
{
    return !TriggerExists(QStringLiteral("trig_feglidependentinfo_bu"));
}

// The method gathers its changes in one script and runs it at the end. The catalogue tests on the
// way therefore see the database as it was before the step, and a failure while the text is built
// leaves the schema untouched. When the script has run, a change in a listed table stamps
// UPDATED_DATETIME of its client.
void TClientModifiedTriggers::UpdateDB(const TDBUpdateStatusMsg& aStatus)
{
    using namespace ClientTriggers;
    // The bodies of triggers and procedures contain semicolons, so the script switches its
    // terminator to the caret. Each statement that is added must end in ^, and the last line
    // switches back to the semicolon.
    QString script = QStringLiteral("SET TERM ^ ;") + CR + CR;

    // The triggers below call both procedures; a database that lacks them
    // gets them first.
    if (!ProcedureExists(QStringLiteral("CLIENTINFOCHANGED")))
        script += QStringLiteral("CREATE PROCEDURE CLIENTINFOCHANGED (clientid integer)") + CR +
                  QStringLiteral("as BEGIN") + CR +
                  QStringLiteral(" UPDATE CLIENTINFO SET UPDATED_DATETIME = CURRENT_TIMESTAMP WHERE CLIENT_ID = "
                                 ":CLIENTID;") +
                  CR + QStringLiteral("END^") + CR + CR;
    // This procedure calls CLIENTINFOCHANGED and so has to come after it in the script. A person
    // that is null or unknown leaves clientid null, and the test before the call then ends the
    // chain without stamping a client.
    if (!ProcedureExists(QStringLiteral("PERSONINFOCHANGED")))
        script += QStringLiteral("CREATE PROCEDURE PersonInfoChanged (personid integer)") + CR + QStringLiteral("AS") +
                  CR + QStringLiteral("  DECLARE VARIABLE clientid INTEGER;") + CR + QStringLiteral("BEGIN") + CR +
                  QStringLiteral("  clientid = NULL;") + CR +
                  QStringLiteral("  SELECT Client_Id FROM PersonInfo WHERE PERSON_ID = :personid INTO :clientid;") +
                  CR + QStringLiteral("  IF (clientid IS NOT NULL) THEN") + CR +
                  QStringLiteral("    EXECUTE PROCEDURE CLIENTINFOCHANGED(:clientid);") + CR + QStringLiteral("END^") +
                  CR + CR;

    // The fixed part.
    const QString personHeader = QStringLiteral("AS") + CR + QStringLiteral("  DECLARE VARIABLE PersonId INTEGER;") +
                                 CR + QStringLiteral("BEGIN") + CR;
    // ALTPAYCHECKINFO has no direct link to the person that is used here, so the trigger looks the
    // person up through the paycheck. The fragment ends with END^ and thereby closes the block
    // that personHeader opens; the two must be used together.
    const QString callForPaycheck =
        QStringLiteral("  PersonId = NULL;") + CR +
        QStringLiteral("  SELECT Person_ID FROM PaycheckInfo WHERE Paycheck_ID = NEW.Paycheck_ID INTO :PersonId;") +
        CR + QStringLiteral("  EXECUTE PROCEDURE PersonInfoChanged(:PersonId);") + CR + QStringLiteral("END^") + CR +
        CR;
    // The same pattern for the FEGLI dependents, with the person found through the FEGLI row. From
    // there the path is the same: PersonInfoChanged finds the client and ClientInfoChanged stamps
    // it.
    const QString callForDependent =
        QStringLiteral("  PersonId = NULL;") + CR +
        QStringLiteral("  SELECT Person_ID FROM FEGLIInfo WHERE FEGLI_ID = NEW.FEGLI_ID INTO :PersonId;") + CR +
        QStringLiteral("  EXECUTE PROCEDURE PersonInfoChanged(:PersonId);") + CR + QStringLiteral("END^") + CR + CR;

    // The insert trigger is put together from the header, the line that draws the key and the
    // closing call. The key line has to stand in between, because the header opens the block and
    // the call ends it.
    script +=
        QStringLiteral("CREATE OR ALTER TRIGGER trig_altpaycheckinfo_bi FOR ALTPAYCHECKINFO") + CR +
        QStringLiteral("ACTIVE BEFORE INSERT POSITION 0") + CR + personHeader +
        QStringLiteral("  IF (NEW.ALTPAYCHECK_ID IS NULL) THEN NEW.ALTPAYCHECK_ID = GEN_ID(GEN_ALTPAYCHECK_ID, 1);") +
        CR + callForPaycheck;
    // The update triggers are dropped when they exist and then created anew. Their text is fixed,
    // so nothing is carried over from the trigger that was there.
    if (TriggerExists(QStringLiteral("trig_altpaycheckinfo_bu")))
        script += QStringLiteral("DROP TRIGGER trig_altpaycheckinfo_bu^") + CR + CR;
    script += QStringLiteral("CREATE TRIGGER trig_altpaycheckinfo_bu FOR ALTPAYCHECKINFO") + CR +
              QStringLiteral("ACTIVE BEFORE UPDATE POSITION 0") + CR + personHeader + callForPaycheck;
    script += QStringLiteral("CREATE OR ALTER TRIGGER trig_feglidependentinfo_bi FOR FEGLIDEPENDENTINFO") + CR +
              QStringLiteral("ACTIVE BEFORE INSERT POSITION 0") + CR + personHeader +
              QStringLiteral("  IF (NEW.FEGLIDependent_ID IS NULL) THEN NEW.FEGLIDependent_ID = "
                             "GEN_ID(GEN_FEGLIDependent_ID, 1);") +
              CR + callForDependent;
    if (TriggerExists(QStringLiteral("trig_feglidependentinfo_bu")))
        script += QStringLiteral("DROP TRIGGER trig_feglidependentinfo_bu^") + CR + CR;
    script += QStringLiteral("CREATE TRIGGER trig_feglidependentinfo_bu FOR FEGLIDEPENDENTINFO") + CR +
              QStringLiteral("ACTIVE BEFORE UPDATE POSITION 0") + CR + personHeader + callForDependent;
    // TRIG_PERSONINFO_AU is removed without a successor of that name. Updates of persons are
    // reported by TRIG_PERSONINFO_BU, which comes from the list of client tables.
    if (TriggerExists(QStringLiteral("TRIG_PERSONINFO_AU")))
        script += QStringLiteral("DROP TRIGGER TRIG_PERSONINFO_AU^") + CR + CR;

    // One table, one kind of trigger.
    auto addTrigger = [&](const QString& aTable, bool aInsert, const QString& aOldName, const QString& aCall) {
        const QString newName =
            QStringLiteral("TRIG_") + aTable + (aInsert ? QStringLiteral("_BI") : QStringLiteral("_BU"));
        // The update trigger and most insert triggers are read and written under one name. For
        // PAYCHECKPROJINFO the text is read from TRIG_PAYCHECKPROJ_BI but written to
        // TRIG_PAYCHECKPROJINFO_BI.
        const QString oldName = aOldName.isEmpty() ? newName : aOldName;
        QString table, source, declarations, body;
        const bool oldExists = GetTriggerExists(oldName, table, source);
        // A trigger that mentions PersonInfoChanged already has the call; adding it once more
        // would run the procedure twice for each change.
        if (oldExists && source.contains(QStringLiteral("PersonInfoChanged"), Qt::CaseInsensitive))
            return;
        if (oldExists && !SplitTriggerSource(source, declarations, body))
        {
            // Rewriting it would lose what it does; it stays as it is.
            Report(aStatus, QStringLiteral("Trigger %1 was left unchanged: its text could not be read.").arg(oldName));
            return;
        }
        const QString kind = aInsert ? QStringLiteral("ACTIVE BEFORE INSERT POSITION 0")
                                     : QStringLiteral("ACTIVE BEFORE UPDATE POSITION 0");
        // The choice depends on the new name and not on the old one: where only the old name
        // exists, the new trigger has to be created. Names cannot be bound as parameters, so they
        // pass through CheckSQLName before they are pasted into the script.
        script += (TriggerExists(newName)
                       ? QStringLiteral("ALTER TRIGGER %1 ").arg(CheckSQLName(newName)) + kind
                       : QStringLiteral("CREATE TRIGGER %1 FOR %2 ").arg(CheckSQLName(newName), CheckSQLName(aTable)) +
                             kind) +
                  CR + QStringLiteral("AS") + CR;
        // Declarations must stand between AS and BEGIN in a Firebird trigger. That is why they are
        // split from the body and written back separately.
        if (!declarations.isEmpty())
            script += declarations + CR;
        script += QStringLiteral("BEGIN") + CR;
        if (!body.isEmpty())
            script += body + CR;
        // The call comes after the copied body, so a key or a value that the body sets in NEW is
        // in place when the procedure is called.
        script += aCall + CR + QStringLiteral("END^") + CR + CR;
        // A trigger with an earlier name is dropped once its text lives on under the new name. If
        // both stayed, the copied body would run twice on each insert. The comparison ignores case
        // because unquoted names differing only in case mean the same trigger.
        if (oldExists && oldName.compare(newName, Qt::CaseInsensitive) != 0)
            script += QStringLiteral("DROP TRIGGER %1^").arg(CheckSQLName(oldName)) + CR + CR;
    };
    auto addTable = [&](const TTriggerTable& aTable, const QString& aCall) {
        const QString table = QString::fromLatin1(aTable.Table);
        // A table this database does not have gets its triggers from the
        // step that creates it.
        if (!TableExists(table))
            return;
        // Only the insert trigger can have an earlier name; the update trigger is looked up under
        // its derived name, hence the empty string in the second call.
        addTrigger(table, true, aTable.OldInsertTrigger ? QString::fromLatin1(aTable.OldInsertTrigger) : QString(),
                   aCall);
        addTrigger(table, false, QString(), aCall);
    };

    // PAYCHECKPROJYEARSINFO is skipped along with PAYCHECKPROJINFO when the latter does not exist,
    // even if the table with the years is there on its own.
    const bool hasPaycheckProj = TableExists(QStringLiteral("PaycheckProjInfo"));
    const QString personCall = QStringLiteral("  EXECUTE PROCEDURE PersonInfoChanged(NEW.Person_ID);");
    for (const TTriggerTable& t : PersonTables)
    {
        const QString table = QString::fromLatin1(t.Table);
        if (!hasPaycheckProj &&
            (table == QLatin1String("PAYCHECKPROJINFO") || table == QLatin1String("PAYCHECKPROJYEARSINFO")))
            continue;
        addTable(t, personCall);
    }
    const QString clientCall = QStringLiteral("  EXECUTE PROCEDURE ClientInfoChanged(NEW.CLIENT_ID);");
    for (const TTriggerTable& t : ClientTables)
        addTable(t, clientCall);

    script += QStringLiteral("SET TERM ; ^") + CR;
    // Up to this line nothing in the database has changed. The script depends on its order: the
    // procedures come before the triggers that call them, and an old trigger is dropped after the
    // new one is written.
    DBAccess().ExecuteScript(script);
}

// ---------------------------------------------------------------------------
// 1048

class TSeventy2TDBUpdate : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1048; }
    static QString ClassName() { return QStringLiteral("TSeventy2TDBUpdate"); }
    static QString Description() { return QStringLiteral("Update 72(t) Tables"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("Seventy2tInfo"), QStringLiteral("CalcMethod_ID"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Existing 72(t) rows get method 0 and a required income of 0, so they hold definite
        // values and not null.
        const QList<TTableColumn> added = AddColumns(
            {{"Seventy2tInfo", "CalcMethod_ID", "DM_INTEGER", 0}, {"Seventy2tInfo", "REQUIRED_INCOME", "DM_FLOAT", 0}});
        FillColumns(added);
    }
};

// ---------------------------------------------------------------------------
// 1049

class TEncryptDataUpdate : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1049; }
    static QString ClassName() { return QStringLiteral("TEncryptDataUpdate"); }
    static QString Description() { return QStringLiteral("Encrypt Database Data"); }

    bool RequiresUpdate() override;
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override;
};

namespace EncryptColumns {

// A column to be widened and the temporary column that holds its values in the meantime. The
// temporary name must stay fixed: it is how a later run recognises a conversion that was
// interrupted.
struct TWidenedColumn
{
    const char* Table;
    const char* Column;
    const char* Temp;
};

// The same route is taken by every column listed, whichever table it belongs to. Since a widened
// column is dropped and added again, it ends up last in its table, and code that reads these
// tables must go by column name and not by position.
const TWidenedColumn Columns[] = {
    {"ClientInfo", "LASTNAME", "TEMP_LASTNAME"},
    {"ClientInfo", "SSN", "TEMP_SSN"},
    {"ClientInfo", "FIRSTNAME", "TEMP_FIRSTNAME"},
    {"ClientInfo", "SPOUSENAME", "TEMP_SPOUSENAME"},
    {"ClientInfo", "CITY", "TEMP_CITY"},
    {"ClientInfo", "STATE", "TEMP_STATE"},
    {"ClientInfo", "ZIP", "TEMP_ZIP"},
    {"ClientInfo", "HOMEPHONE", "TEMP_HOMEPHONE"},
    {"ClientInfo", "MOBILEPHONE", "TEMP_MOBILEPHONE"},
    {"ClientInfo", "FAX", "TEMP_FAX"},
    {"ClientInfo", "WORKPHONE", "TEMP_WORKPHONE"},
    {"PersonInfo", "Email", "TEMP_EMail"},
    {"PersonInfo", "DearName", "TEMP_DearName"},
    {"VersionInfo", "Description", "TEMP_Description"},
};

// The domain serves two purposes: it is the type of the widened columns and of their temporary
// copies, and it is the mark by which a column counts as wide already.
const QString Domain = QStringLiteral("DM_VARCHAR200");

}   // namespace EncryptColumns

bool TEncryptDataUpdate::RequiresUpdate()
{
    if (!FieldExists(QStringLiteral("ClientInfo"), QStringLiteral("Encrypted")))
        return true;
    // A temporary column left behind holds the only copy of values whose
    // conversion was interrupted; the step finishes it.
    for (const auto& c : EncryptColumns::Columns)
        if (FieldExists(QString::fromLatin1(c.Table), QString::fromLatin1(c.Temp)))
            return true;
    return false;
}

// Despite its name the step enciphers nothing. It adds the Encrypted flags, set to F, and widens
// the identifying columns to 200 characters. The route is: copy to a temporary column, drop the
// narrow column, add it again wide, copy back, drop the temporary one. At each point one complete
// copy of the values exists.
void TEncryptDataUpdate::UpdateDB(const TDBUpdateStatusMsg& aStatus)
{
    using namespace EncryptColumns;
    const QList<TTableColumn> added =
        AddColumns({{"ClientInfo", "Encrypted", "DM_TF", FlagF}, {"PersonInfo", "Encrypted", "DM_TF", FlagF}});
    if (!IndexExists(QStringLiteral("CLIENTINFO_IDX1")))
        ExecSQL(QStringLiteral("CREATE INDEX CLIENTINFO_IDX1 ON CLIENTINFO (ENCRYPTED)"));
    if (!IndexExists(QStringLiteral("PERSONINFO_IDX1")))
        ExecSQL(QStringLiteral("CREATE INDEX PERSONINFO_IDX1 ON PERSONINFO (ENCRYPTED)"));
    const QList<TTableColumn> addedArchive =
        AddColumns({{"ReportArchive", "Encrypted", "DM_TF", FlagF}, {"ReportArchive", "Compressed", "DM_TF", FlagF}});
    CreateDomainIfMissing(Domain, QStringLiteral("CREATE DOMAIN DM_VARCHAR200 AS VARCHAR(200)"));

    // A column is widened through its temporary column unless it is wide
    // already. A temporary column that exists already belongs to an earlier
    // run that was interrupted: its values are the ones to keep.
    QList<const TWidenedColumn*> widened;
    for (const TWidenedColumn& c : Columns)
    {
        const QString table = QString::fromLatin1(c.Table);
        const QString temp = QString::fromLatin1(c.Temp);
        // This test has to come first. Where the temporary column exists, the state of the real
        // column does not matter: it may be narrow, absent, or wide and still empty, and in each
        // case the conversion must be completed.
        if (FieldExists(table, temp))
            widened << &c;
        else if (FieldExists(table, QString::fromLatin1(c.Column)) &&
                 !FieldHasDomain(table, QString::fromLatin1(c.Column), Domain))
        {
            ExecSQLFmt(QStringLiteral("ALTER TABLE %1 ADD %2 %3"), {table, temp, Domain});
            widened << &c;
        }
    }
    ReConnect();

    FillColumns(addedArchive);
    // The presence of the client trigger is noted before anything is switched off, and both the
    // normal end and the failure path use this answer. A database without the trigger does not get
    // one here.
    const bool hasClientTrigger = TriggerExists(QStringLiteral("TRIG_CLIENTINFO_BU"));
    // The client trigger is only switched on again, as its text was not touched. The person
    // triggers were dropped and are written anew from fixed text, so later changes to what they do
    // must be made here too. CREATE OR ALTER lets this run whether or not they are there at that
    // moment.
    auto restoreTriggers = [&]() {
        if (hasClientTrigger)
            ExecSQL(QStringLiteral("ALTER TRIGGER TRIG_CLIENTINFO_BU ACTIVE"));
        ExecSQL(QStringLiteral("CREATE OR ALTER TRIGGER TRIG_PERSONINFO_BU FOR PERSONINFO") + CR +
                QStringLiteral("ACTIVE BEFORE UPDATE POSITION 0") + CR + QStringLiteral("AS BEGIN") + CR +
                QStringLiteral("  EXECUTE PROCEDURE ClientInfoChanged(NEW.CLIENT_ID);") + CR + QStringLiteral("END"));
        ExecSQL(QStringLiteral("CREATE OR ALTER TRIGGER TRIG_PERSONINFO_BI FOR PERSONINFO") + CR +
                QStringLiteral("ACTIVE BEFORE INSERT POSITION 0") + CR + QStringLiteral("AS BEGIN") + CR +
                QStringLiteral("  IF (NEW.PERSON_ID IS NULL) THEN NEW.PERSON_ID = GEN_ID(GEN_PERSON_ID, 1);") + CR +
                QStringLiteral("  IF (NEW.GENDER_ID IS NULL) THEN NEW.GENDER_ID = 0;") + CR +
                QStringLiteral("  EXECUTE PROCEDURE ClientInfoChanged(NEW.CLIENT_ID);") + CR + QStringLiteral("END"));
    };

    // The triggers come back before a failure travels on; what the failed
    // statement left open goes first.
    auto restoreAfterFailure = qScopeGuard([&] {
        // The handler keeps a failed restoration inside the guard. An exception that left a guard
        // while another one is under way would end the program, so the failure is reported as a
        // message instead.
        try
        {
            TFBConnection& conn = DBAccess().IBConn();
            // An open connection may hold the transaction of the failed statement, which is rolled
            // back first. If the failure came while the connection was being renewed there is
            // none, and it has to be opened before the triggers can be written.
            if (conn.Connected())
                conn.DefaultTransaction().Rollback();
            else
                conn.Connect();
            restoreTriggers();
        }
        catch (const Exception& restoreError)
        {
            Report(aStatus,
                   QStringLiteral("Client and person triggers could not be restored: ") + restoreError.Message());
        }
    });
    // The statements below update every client and person row. With the person triggers active,
    // each update would call ClientInfoChanged and stamp the client as changed although no user
    // touched it.
    if (hasClientTrigger)
        ExecSQL(QStringLiteral("ALTER TRIGGER TRIG_CLIENTINFO_BU INACTIVE"));
    if (TriggerExists(QStringLiteral("TRIG_PERSONINFO_BI")))
        ExecSQL(QStringLiteral("DROP TRIGGER TRIG_PERSONINFO_BI"));
    if (TriggerExists(QStringLiteral("TRIG_PERSONINFO_BU")))
        ExecSQL(QStringLiteral("DROP TRIGGER TRIG_PERSONINFO_BU"));

    // These flags wait until the triggers are out of the way, unlike those of the report archive,
    // because filling them updates ClientInfo and PersonInfo.
    FillColumns(added);

    // Into the temporary columns, byte for byte: the cast to octets
    // keeps enciphered values from any conversion of character sets.
    auto isOld = [&](const TWidenedColumn* c) {
        const QString table = QString::fromLatin1(c->Table);
        const QString column = QString::fromLatin1(c->Column);
        return FieldExists(table, column) && !FieldHasDomain(table, column, Domain);
    };
    // The answers are stored before anything is dropped, since the same test gives another result
    // afterwards. The list is a part of widened: only its columns are copied out and dropped,
    // while all of widened is added and copied back.
    QList<const TWidenedColumn*> old;
    for (const TWidenedColumn* c : widened)
        if (isOld(c))
            old << c;
    // For a column whose temporary copy was left by an earlier run but which is still narrow, the
    // copy is simply made again; the narrow column is still the complete source.
    for (const TWidenedColumn* c : old)
        ExecSQLFmt(QStringLiteral("UPDATE %1 SET %2 = CAST(%3 AS VARCHAR(200) CHARACTER SET OCTETS)"),
                   {QString::fromLatin1(c->Table), QString::fromLatin1(c->Temp), QString::fromLatin1(c->Column)});

    const bool ssnWidened = std::any_of(widened.begin(), widened.end(), [](const TWidenedColumn* c) {
        return QString::fromLatin1(c->Column) == QLatin1String("SSN");
    });
    // Firebird does not drop a column that an index uses, so the index on SSN goes before the
    // column. It is kept when SSN is wide already, as the column is then not dropped.
    if (ssnWidened && IndexExists(QStringLiteral("SSNIDX1")) &&
        FieldExists(QStringLiteral("ClientInfo"), QStringLiteral("SSN")) &&
        !FieldHasDomain(QStringLiteral("ClientInfo"), QStringLiteral("SSN"), Domain))
        ExecSQL(QStringLiteral("DROP INDEX SSNIDX1"));
    // The first point at which values are removed. It must stay behind the copy to the temporary
    // columns, which from here on hold the only copy until the copy back is done.
    for (const TWidenedColumn* c : old)
        ExecSQLFmt(QStringLiteral("ALTER TABLE %1 DROP %2"),
                   {QString::fromLatin1(c->Table), QString::fromLatin1(c->Column)});
    ReConnect();
    // The list is widened and not old, so that a column dropped by an interrupted run is created
    // here as well.
    for (const TWidenedColumn* c : widened)
        AddColumn(QString::fromLatin1(c->Table), QString::fromLatin1(c->Column), Domain);
    ReConnect();
    // No cast is needed on the way back, because both columns have the same domain and the bytes
    // are taken over as they are.
    for (const TWidenedColumn* c : widened)
        ExecSQLFmt(QStringLiteral("UPDATE %1 SET %2 = %3"),
                   {QString::fromLatin1(c->Table), QString::fromLatin1(c->Column), QString::fromLatin1(c->Temp)});
    // The index is created after the copy back, so it is built once over the final values. The
    // test looks for the index and not for what this run dropped, so one lost in an interrupted
    // run also returns.
    if (ssnWidened && !IndexExists(QStringLiteral("SSNIDX1")))
        ExecSQL(QStringLiteral("CREATE INDEX SSNIDX1 ON CLIENTINFO (SSN)"));
    ReConnect();
    // The temporary columns go last because their presence is what makes RequiresUpdate ask for
    // the step again. Dropped any earlier, an interrupted conversion could no longer be
    // recognised.
    for (const TWidenedColumn* c : widened)
        ExecSQLFmt(QStringLiteral("ALTER TABLE %1 DROP %2"),
                   {QString::fromLatin1(c->Table), QString::fromLatin1(c->Temp)});
    // The guard is released before the triggers are restored in the normal way, so they are
    // written once. A failure in this last call reaches the caller as an exception and not as a
    // mere message.
    restoreAfterFailure.dismiss();
    restoreTriggers();
}

// ---------------------------------------------------------------------------
// 1050 - 1053

class TGapAnalysisDollarIncome : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1050; }
    static QString ClassName() { return QStringLiteral("TGapAnalysisDollarIncome"); }
    static QString Description() { return QStringLiteral("Gap Analysis's Income Needs Update"); }

    // Needed while the dollar amounts are missing.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PensionInfo"), QStringLiteral("NeedDollarClient"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The list of added columns goes straight to FillColumns. It holds only what this run
        // added, so dollar amounts already entered are not reset to 0.
        FillColumns(AddColumns({{"PensionInfo", "TaxNeutralIncomeNeedsMethod_ID", "DM_INTEGER", 0},
                                {"PensionInfo", "NeedDollarClient", "DM_FLOAT", 0},
                                {"PensionInfo", "NeedDollarFirst", "DM_FLOAT", 0},
                                {"PensionInfo", "NeedDollarBoth", "DM_FLOAT", 0},
                                {"PensionInfo", "NeedDollarSurvivor", "DM_FLOAT", 0}}));
    }
};

class TTaxTierDistMethod : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1051; }
    static QString ClassName() { return QStringLiteral("TTaxTierDistMethod"); }
    static QString Description() { return QStringLiteral("Tax Tier Distribution Method for Accounts"); }

    bool RequiresUpdate() override;
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override;
};

namespace TaxTier {
// One list serves both the test and the change, so a table added here is checked and altered
// without further edits. It is built at the first call and kept for the later ones.
const QList<TTableColumn>& Columns()
{
    static const QList<TTableColumn> columns = {
        {"PersonInfo", "TaxTierPriorityMethod_ID", "DM_INTEGER", 0},
        {"KnownIncomeInfo", "TaxTierPriorityMethod_ID", "DM_INTEGER", 0},
        {"SavingsInfo", "TaxTierPriorityMethod_ID", "DM_INTEGER", 0},
        {"CashInfusionInfo", "TaxTierPriorityMethod_ID", "DM_INTEGER", 0},
    };
    return columns;
}
}   // namespace TaxTier

// The step is due as soon as one of the tables lacks the column, not only when they all do. The
// side fund columns of PensionInfo are tested through the first of the three.
bool TTaxTierDistMethod::RequiresUpdate()
{
    for (const TTableColumn& c : TaxTier::Columns())
        if (!FieldExists(c.Table, c.Column))
            return true;
    return !FieldExists(QStringLiteral("PensionInfo"), QStringLiteral("SideFundTaxDistModel_ID"));
}

void TTaxTierDistMethod::UpdateDB(const TDBUpdateStatusMsg&)
{
    // AddColumns passes over the tables that have the column already, so after a partial run only
    // the remaining ones are added and filled with 0.
    QList<TTableColumn> added = AddColumns(TaxTier::Columns());
    if (!FieldExists(QStringLiteral("PensionInfo"), QStringLiteral("SideFundTaxDistModel_ID")))
        added += AddColumns({{"PensionInfo", "SideFundTaxDistModel_ID", "DM_INTEGER", 0},
                             {"PensionInfo", "SideFundTaxDistTierCount", "DM_INTEGER", 0},
                             {"PensionInfo", "SideFundTaxDistTierValue", "DM_FLOAT", 0}});
    ReConnect();
    FillColumns(added);
}

class TSSPercentTaxable : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1052; }
    static QString ClassName() { return QStringLiteral("TSSPercentTaxable"); }
    static QString Description() { return QStringLiteral("Social Security Taxation"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("SSPercentTaxable"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Existing persons start with 85 in SSPercentTaxable, a percentage written as a whole
        // number and not as the fraction 0.85.
        const QList<TTableColumn> added = AddColumns({{"PersonInfo", "SSPercentTaxable", "DM_FLOAT", 85}});
        ReConnect();
        FillColumns(added);
    }
};

class TGapMarginalTaxBracket : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1053; }
    static QString ClassName() { return QStringLiteral("TGapMarginalTaxBracket"); }
    static QString Description() { return QStringLiteral("Client's marginal tax bracket"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PensionInfo"), QStringLiteral("MarginalTaxBracket"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Existing pensions start with a bracket of 25, again a percentage and not a fraction.
        const QList<TTableColumn> added = AddColumns({{"PensionInfo", "MarginalTaxBracket", "DM_FLOAT", 25}});
        ReConnect();
        FillColumns(added);
    }
};

// ---------------------------------------------------------------------------
// 1054

class TPaycheck125AndAfterTaxLists : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1054; }
    static QString ClassName() { return QStringLiteral("TPaycheck125AndAfterTaxLists"); }
    static QString Description() { return QStringLiteral("Paycheck Section 125 and After Tax Custom Lists"); }

    bool RequiresUpdate() override;
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override;
};

namespace DeductLists {

// Links one amount column of the paycheck to the name under which the amount appears in the new
// list. The name becomes part of the stored text, so changing it here changes what upgraded
// databases contain.
struct TDeductItem
{
    const char* Column;
    const char* Name;
};

// The order of the items is also the order of the lines in the stored list and of the fields in
// the query of UpdateDB. Each column and its name have to stay together in one entry.
const TDeductItem Sec125Items[] = {
    {"Sec125_Medical", "Major Medical"},       {"Sec125_Dental", "Dental"},
    {"Sec125_Ortho", "Orthodontia"},           {"Sec125_Vision", "Vision"},
    {"Sec125_LTD", "Long Term Disability"},    {"Sec125_CancerIns", "Cancer Insurance"},
    {"Sec125_LifeIns", "Term Life Insurance"}, {"Sec125_CoPays", "Deductible/Co-Pays"},
    {"Sec125_ChildCare", "Child Care"},        {"Sec125_Other", "Other"},
};

// Some names differ slightly from those of the Section 125 list although the columns match, such
// as Deductibles/Co-Pays and Other Deduction(s). The two lists are therefore not interchangeable.
const TDeductItem AfterTaxItems[] = {
    {"AfterTax_Retire", "After-Tax Retirement"},
    {"AfterTax_UnionDues", "Union Dues"},
    {"AfterTax_CreditUnion", "Credit Union"},
    {"AfterTax_Medical", "Major Medical"},
    {"AfterTax_Dental", "Dental"},
    {"AfterTax_Ortho", "Orthodontia"},
    {"AfterTax_Vision", "Vision"},
    {"AfterTax_LTD", "Long Term Disability"},
    {"AfterTax_CancerIns", "Cancer Insurance"},
    {"AfterTax_LifeIns", "Term Life Insurance"},
    {"AfterTax_CoPays", "Deductibles/Co-Pays"},
    {"AfterTax_ChildCare", "Child Care"},
    {"AfterTax_Other", "Other Deduction(s)"},
};

// One line per item: the encoded name, a comma and the amount in dollars
// with two decimals; empty when no amount is above 0.
QString ListText(const TDeductItem* aItems, int aCount, const QList<double>& aAmounts)
{
    // One amount above 0 is enough to write the whole list; if there are only zeros or negative
    // amounts, no list is written and the column stays null.
    if (std::none_of(aAmounts.begin(), aAmounts.end(), [](double v) { return v > 0; }))
        return QString();
    QString text;
    // Each item gets a line, including those with an amount of 0. With 25.5 as the only amount,
    // for Dental, the list has that line ending in ,25.50 and the others ending in ,0.00.
    // QString::number writes a point whatever the locale, so the comma stays free as the
    // separator.
    for (int i = 0; i < aCount; ++i)
        text += EncodeINIValue(QString::fromLatin1(aItems[i].Name)) + QLatin1Char(',') +
                QString::number(aAmounts.value(i), 'f', 2) + QStringLiteral("\r\n");
    return text;
}

}   // namespace DeductLists

bool TPaycheck125AndAfterTaxLists::RequiresUpdate()
{
    return !FieldExists(QStringLiteral("PaycheckInfo"), QStringLiteral("Sec125Items"));
}

// The single amount columns are turned into two text lists per paycheck. The new columns are added
// first, then the amounts are read into memory, then the lists are written. The amount columns
// themselves are left as they are.
void TPaycheck125AndAfterTaxLists::UpdateDB(const TDBUpdateStatusMsg&)
{
    using namespace DeductLists;
    QList<TTableColumn> added = AddColumns({{"PaycheckInfo", "Sec125Items", "DM_MEMO", NoFill},
                                            {"PaycheckInfo", "AfterTaxItems", "DM_MEMO", NoFill},
                                            {"PaycheckInfo", "SP_AfterAfterTax", "DM_TF", FlagF},
                                            {"AltPaycheckInfo", "Sec125Items", "DM_MEMO", NoFill},
                                            {"AltPaycheckInfo", "AfterTaxItems", "DM_MEMO", NoFill},
                                            {"EmployerInfo", "SP_AfterAfterTax", "DM_TF", FlagF}});
    ReConnect();
    FillColumns(added);

    constexpr int Sec125Count = std::size(Sec125Items);
    constexpr int AfterTaxCount = std::size(AfterTaxItems);
    QStringList columns;
    for (const TDeductItem& item : Sec125Items)
        columns << QString::fromLatin1(item.Column);
    for (const TDeductItem& item : AfterTaxItems)
        columns << QString::fromLatin1(item.Column);
    // The column names are pasted into the query text, where no parameters can be used, so each
    // one is checked as an SQL name first.
    for (const QString& c : columns)
        CheckSQLName(c);

    struct TPaycheckLists
    {
        int PaycheckID;
        QString Sec125;
        QString AfterTax;
    };
    QList<TPaycheckLists> lists;
    {
        // Field 0 is the paycheck number, fields 1 to 10 are the Section 125 amounts and fields 11
        // to 23 the after-tax amounts. Sec125_Dental, second in its list, is thus field 2, and
        // AfterTax_Dental, fifth in its list, is field 1 + 10 + 4 = 15.
        auto q = CreateCursor(QStringLiteral("select Paycheck_ID, %1 from PaycheckInfo").arg(columns.join(", ")));
        for (q->Open(); !q->Eof(); q->Next())
        {
            QList<double> sec125, afterTax;
            // An amount that is null counts as 0, so it neither causes a list to be written nor
            // leaves a gap in one.
            for (int i = 0; i < Sec125Count; ++i)
                sec125 << (q->Field(1 + i).IsNull() ? 0.0 : q->Field(1 + i).AsDouble());
            for (int i = 0; i < AfterTaxCount; ++i)
                afterTax << (q->Field(1 + Sec125Count + i).IsNull() ? 0.0 : q->Field(1 + Sec125Count + i).AsDouble());
            TPaycheckLists row{q->Field(0).AsInteger(), ListText(Sec125Items, Sec125Count, sec125),
                               ListText(AfterTaxItems, AfterTaxCount, afterTax)};
            // Paychecks without any amount are dropped here, which spares an update that would
            // have nothing to store.
            if (!row.Sec125.isEmpty() || !row.AfterTax.isEmpty())
                lists << row;
        }
    }
    const bool hasAlt = TableExists(QStringLiteral("AltPaycheckInfo"));
    // The alternative paychecks receive the lists of the paycheck they belong to, matched by
    // Paycheck_ID; no amounts are read from AltPaycheckInfo itself. The updates start after the
    // cursor has been closed with its block.
    for (const TPaycheckLists& row : lists)
        for (const QString& table : {QStringLiteral("PaycheckInfo"), QStringLiteral("AltPaycheckInfo")})
        {
            if (table == QLatin1String("AltPaycheckInfo") && !hasAlt)
                continue;
            // The two lists are written by separate statements, so one that is empty leaves its
            // column null while the other is stored.
            if (!row.Sec125.isEmpty())
                Exec(QStringLiteral("UPDATE %1 SET Sec125Items = :Items WHERE Paycheck_ID = :ID").arg(table),
                     {{QStringLiteral("Items"), row.Sec125}, {QStringLiteral("ID"), row.PaycheckID}}, false);
            if (!row.AfterTax.isEmpty())
                Exec(QStringLiteral("UPDATE %1 SET AfterTaxItems = :Items WHERE Paycheck_ID = :ID").arg(table),
                     {{QStringLiteral("Items"), row.AfterTax}, {QStringLiteral("ID"), row.PaycheckID}}, false);
        }
    Commit();
}

// ---------------------------------------------------------------------------
// 1055 - 1057

class TPaycheckContribMethod : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1055; }
    static QString ClassName() { return QStringLiteral("TPaycheckContribMethod"); }
    static QString Description() { return QStringLiteral("Paycheck Contribution Method"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PaycheckInfo"), QStringLiteral("TSAContribConfig"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Both settings start at 0 for existing paychecks. The first of the two columns is the one
        // that RequiresUpdate looks for.
        const QList<TTableColumn> added = AddColumns({{"PaycheckInfo", "TSAContribConfig", "DM_INTEGER", 0},
                                                      {"PaycheckInfo", "Four57ContribConfig", "DM_INTEGER", 0}});
        ReConnect();
        FillColumns(added);
    }
};

class TRMDComparison : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1056; }
    static QString ClassName() { return QStringLiteral("TRMDComparison"); }
    static QString Description() { return QStringLiteral("RMD Comparison"); }

    bool RequiresUpdate() override;
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override;
};

bool TRMDComparison::RequiresUpdate()
{
    return !FieldExists(QStringLiteral("RMDInfo"), QStringLiteral("RMDCalcType_ID"));
}

void TRMDComparison::UpdateDB(const TDBUpdateStatusMsg&)
{
    // Existing rows get an age range from 65 to 95 and an amount of 50000, so a comparison has
    // usable inputs at once. QuickMatch_COLA alone stays null.
    const QList<TTableColumn> added = AddColumns({
        {"RMDInfo", "RMDCalcType_ID", "DM_INTEGER", 0},
        {"RMDInfo", "CompareType_ID", "DM_INTEGER", 0},
        {"RMDInfo", "QuickMatch_StartAge", "DM_INTEGER", 65},
        {"RMDInfo", "QuickMatch_MatchAge", "DM_INTEGER", 95},
        {"RMDInfo", "QuickMatch_COLA", "DM_FLOAT", NoFill},
        {"RMDInfo", "CustomDist_StartAge", "DM_INTEGER", 65},
        {"RMDInfo", "CustomDist_EndAge", "DM_INTEGER", 95},
        {"RMDInfo", "CustomDist_Value", "DM_FLOAT", 50000},
    });
    // The column DOB is given up along with its values; nothing copies them elsewhere. The test
    // allows for a database in which the column is gone already, where the statement would fail.
    if (FieldExists(QStringLiteral("RMDInfo"), QStringLiteral("DOB")))
        ExecSQL(QStringLiteral("ALTER TABLE RMDInfo DROP DOB"));
    ReConnect();
    FillColumns(added);
}

class TSavingsHasRMD : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1057; }
    static QString ClassName() { return QStringLiteral("TSavingsHasRMD"); }
    static QString Description() { return QStringLiteral("Retirement Savings and RMD"); }

    bool RequiresUpdate() override;
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override;
};

bool TSavingsHasRMD::RequiresUpdate()
{
    // Later versions replace the flag by the account's RMD method; a
    // database that has the method needs the flag no more.
    return !FieldExists(QStringLiteral("SavingsInfo"), QStringLiteral("RMDRequired")) &&
           !FieldExists(QStringLiteral("SavingsInfo"), QStringLiteral("RMDMethod_ID"));
}

void TSavingsHasRMD::UpdateDB(const TDBUpdateStatusMsg&)
{
    // Savings that exist already are marked T, so they count as accounts with a required
    // distribution until someone changes the flag.
    const QList<TTableColumn> added = AddColumns({{"SavingsInfo", "RMDRequired", "DM_TF", FlagT}});
    ReConnect();
    FillColumns(added);
}

// ---------------------------------------------------------------------------
// 1058

class TAdditionalClientInfo : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1058; }
    static QString ClassName() { return QStringLiteral("TAdditionalClientInfo"); }
    static QString Description() { return QStringLiteral("Laser App Fields"); }
    // The step copies stored values as they are; the runner refuses a
    // database with encrypted rows before any step runs.
    static bool RequiresEncryptionPassword() { return true; }
    bool RequiresUpdate() override;
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override;
};

// SPOUSE_SSN is the first column that UpdateDB adds, and its presence alone decides whether the
// step is due.
bool TAdditionalClientInfo::RequiresUpdate()
{
    return !FieldExists(QStringLiteral("ClientInfo"), QStringLiteral("SPOUSE_SSN"));
}

// The step first extends the schema, then moves data: the phone numbers go from the client to the
// client's own person row, and the spouse's last name starts as the client's. Both depend on the
// columns having been added and the connection renewed before.
void TAdditionalClientInfo::UpdateDB(const TDBUpdateStatusMsg& aStatus)
{
    // Before insert: a before-update trigger of ClientInfo that stamps
    // ClientInfo would call itself.
    ExecSQL(QStringLiteral("CREATE OR ALTER TRIGGER TRIG_CLIENTINFO_BU FOR CLIENTINFO") + CR +
            QStringLiteral("ACTIVE BEFORE INSERT POSITION 0") + CR + QStringLiteral("AS BEGIN") + CR +
            QStringLiteral("  EXECUTE PROCEDURE ClientInfoChanged(NEW.CLIENT_ID);") + CR + QStringLiteral("END"));

    CreateDomainIfMissing(QStringLiteral("DM_VARCHAR50"), QStringLiteral("CREATE DOMAIN DM_VARCHAR50 AS VARCHAR(50)"));
    // Step 1049 creates the same domain. It is requested again here because the new columns cannot
    // be added without it.
    CreateDomainIfMissing(QStringLiteral("DM_VARCHAR200"),
                          QStringLiteral("CREATE DOMAIN DM_VARCHAR200 AS VARCHAR(200)"));
    // Of these columns only MARITAL_STATUS has a first value, so it is the only one that
    // FillColumns has to write for existing clients.
    const QList<TTableColumn> added = AddColumns({
        {"ClientInfo", "SPOUSE_SSN", "DM_VARCHAR200", NoFill},
        {"ClientInfo", "SPOUSE_LASTNAME", "DM_VARCHAR200", NoFill},
        {"ClientInfo", "MARITAL_STATUS", "DM_INTEGER", 1},
        {"ClientInfo", "REPRESENTATIVE", "DM_VARCHAR200", NoFill},
        {"ClientInfo", "CLIENT_NUMBER", "DM_VARCHAR200", NoFill},
    });
    // The fields are widened in place by switching their domain, without the temporary columns of
    // step 1049. Each is tested first, since the switch needs a column to work on.
    for (const QString& column : {QStringLiteral("CUSTOM1"), QStringLiteral("CUSTOM2"), QStringLiteral("CUSTOM3")})
        if (FieldExists(QStringLiteral("CLIENTINFO"), column))
            SwitchFieldDomain(QStringLiteral("CLIENTINFO"), column, QStringLiteral("DM_VARCHAR200"));
    if (FieldExists(QStringLiteral("PERSONINFO"), QStringLiteral("SALUTATION")))
        SwitchFieldDomain(QStringLiteral("PERSONINFO"), QStringLiteral("SALUTATION"), QStringLiteral("DM_VARCHAR200"));
    // The result is dropped on purpose: none of these columns has a first value. If one is given a
    // value here, the returned list must be passed to FillColumns as well.
    AddColumns({
        {"PersonInfo", "CELLPHONE", "DM_VARCHAR200", NoFill},
        {"PersonInfo", "WORKPHONE", "DM_VARCHAR200", NoFill},
        {"PersonInfo", "WORKPHONEEXT", "DM_VARCHAR200", NoFill},
        {"PersonInfo", "MIDDLE_INITIAL", "DM_VARCHAR50", NoFill},
        {"PersonInfo", "CITIZENSHIP", "DM_VARCHAR200", NoFill},
        {"PersonInfo", "COUNTRY_OF_RES", "DM_VARCHAR200", NoFill},
    });
    ReConnect();
    FillColumns(added);

    // What the loop below has to know about a client. The phone numbers themselves are not kept,
    // only whether there are any.
    struct TClientPhones
    {
        int ClientID;
        bool HasPhone;
    };
    QList<TClientPhones> clients;
    {
        // The clients are read completely before the first update, so ClientInfo is not changed
        // under an open cursor. The phones are fields 2 and 3, because LastName stands between
        // them and the number.
        auto q = CreateCursor(QStringLiteral("select Client_ID, LastName, MobilePhone, WorkPhone from ClientInfo"));
        for (q->Open(); !q->Eof(); q->Next())
            clients << TClientPhones{q->Field(0).AsInteger(),
                                     !q->Field(2).AsString().isEmpty() || !q->Field(3).AsString().isEmpty()};
    }
    // The values are copied inside the database, so that stored bytes
    // (enciphered ones too) arrive unchanged. The phones go to the client's
    // own person row; a client without one keeps them where they are.
    QList<int> kept;
    int count = 0;
    for (const TClientPhones& client : clients)
    {
        const TDBParams id = {{QStringLiteral("ID"), client.ClientID}};
        // Clients without phones are passed over, so empty texts do not overwrite numbers in the
        // person row. That also covers a second run, in which the client's phones have already
        // been moved and emptied.
        if (client.HasPhone)
        {
            // The person row of type 0 takes both numbers, with MobilePhone going to CellPhone.
            // The count of changed rows shows whether such a person exists, and so whether the
            // numbers have arrived anywhere.
            const qint64 persons =
                Exec(QStringLiteral("UPDATE PersonInfo p SET "
                                    "WorkPhone = (SELECT c.WorkPhone FROM ClientInfo c WHERE c.Client_ID = :ID), "
                                    "CellPhone = (SELECT c.MobilePhone FROM ClientInfo c WHERE c.Client_ID = :ID) "
                                    "WHERE p.Client_ID = :ID AND p.Person_Type_ID = 0"),
                     id, false);
            // The client's numbers are emptied only after the copy has reached a person row.
            // Emptying them without this test would lose the phones of a client that has no such
            // person.
            if (persons > 0)
                Exec(QStringLiteral("UPDATE ClientInfo SET WorkPhone = '', MobilePhone = '' WHERE Client_ID = :ID"), id,
                     false);
            else
                kept << client.ClientID;
        }
        Exec(QStringLiteral("UPDATE ClientInfo SET SPOUSE_LASTNAME = LASTNAME WHERE Client_ID = :ID"), id, false);
        // Progress is reported after every tenth client, so 25 clients give two messages, at 10
        // and at 20. Clients without phones are counted too.
        if (++count % 10 == 0)
            Report(aStatus, QStringLiteral("Processed Record #%1").arg(count));
    }
    // The moves for all clients are committed together. Copying and emptying thus take effect as
    // one, and an interruption cannot leave a client with its numbers gone and not yet stored with
    // the person.
    Commit();
    if (!kept.isEmpty())
    {
        QStringList ids;
        for (int id : kept)
            ids << QString::number(id);
        Report(aStatus, QStringLiteral("Phone numbers kept in the client record (no client person found) for "
                                       "client id(s): %1")
                            .arg(ids.join(QStringLiteral(", "))));
    }
    // Clients without phone numbers hold the empty text in both columns.
    ExecSQL(QStringLiteral("UPDATE ClientInfo SET WorkPhone = '' WHERE WorkPhone IS NULL"));
    // Nulls become empty texts in both phone columns, also for clients that the loop passed over,
    // so code that reads them has only one form of no number to deal with.
    ExecSQL(QStringLiteral("UPDATE ClientInfo SET MobilePhone = '' WHERE MobilePhone IS NULL"));
}

}   // namespace

// The steps are appended in ascending order of their numbers, and a new step belongs at the place
// that its number gives. The order matters: 1047 writes triggers for tables made by 1043, 1044 and
// 1046, and 1049 and 1058 write triggers that call a procedure which 1047 provides.
void AddDBUpdates1032To1058(TDBUpgradeClassList& aList)
{
    aList.push_back(MakeDBUpgradeClass<TRestoreGenerators>());
    aList.push_back(MakeDBUpgradeClass<TFixCustomPlansTable>());
    aList.push_back(MakeDBUpgradeClass<TMEA457DoubleUpOptions>());
    aList.push_back(MakeDBUpgradeClass<TRothFK>());
    aList.push_back(MakeDBUpgradeClass<TPayProjectionActs>());
    aList.push_back(MakeDBUpgradeClass<TPersonDCDistMethod>());
    aList.push_back(MakeDBUpgradeClass<TRetireDistInfoFields>());
    aList.push_back(MakeDBUpgradeClass<TCollegeTables>());
    aList.push_back(MakeDBUpgradeClass<TEmployerFileRaiseCheckNo>());
    aList.push_back(MakeDBUpgradeClass<TDBFASMethodStep>());
    aList.push_back(MakeDBUpgradeClass<TGapAnalaysisIncMonthlySavings>());
    aList.push_back(MakeDBUpgradeClass<TRateOfReturnTbl>());
    aList.push_back(MakeDBUpgradeClass<TCustomTSPAllocTbl>());
    aList.push_back(MakeDBUpgradeClass<TDBKnownIncome>());
    aList.push_back(MakeDBUpgradeClass<TGapTaxationModel>());
    aList.push_back(MakeDBUpgradeClass<TClientModifiedTriggers>());
    aList.push_back(MakeDBUpgradeClass<TSeventy2TDBUpdate>());
    aList.push_back(MakeDBUpgradeClass<TEncryptDataUpdate>());
    aList.push_back(MakeDBUpgradeClass<TGapAnalysisDollarIncome>());
    aList.push_back(MakeDBUpgradeClass<TTaxTierDistMethod>());
    aList.push_back(MakeDBUpgradeClass<TSSPercentTaxable>());
    aList.push_back(MakeDBUpgradeClass<TGapMarginalTaxBracket>());
    aList.push_back(MakeDBUpgradeClass<TPaycheck125AndAfterTaxLists>());
    aList.push_back(MakeDBUpgradeClass<TPaycheckContribMethod>());
    aList.push_back(MakeDBUpgradeClass<TRMDComparison>());
    aList.push_back(MakeDBUpgradeClass<TSavingsHasRMD>());
    aList.push_back(MakeDBUpgradeClass<TAdditionalClientInfo>());
}
