// Schema upgrade steps 1193 to 1224: stretch-IRA ages at death instead of
// remaining life expectancies, the end of the TSP contribution tiers, the
// application version log, the removal of the built-in college types and of
// unused maximum-allowable-contribution columns, transfers from several
// accounts, and the columns (with their first values) of the post-2019 W-4,
// deferred and divorce options of defined-benefit plans, tax-rate factors,
// flat tax, Medicare expenses, report archive type, inherited accounts,
// annuity survivor reduction, annual leave and Social Security reductions.
#include "database/upgrade/UpgradeSteps.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/DateTime.h"
#include "database/DBAccess.h"
#include "platform/fb/FBStatement.h"

#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The age of a person born on aDOB at the end of the month in which aLifeExpect
// years from now run out, on a 360-day year, in two decimals. Empty when the
// years give no date (not a number, or beyond the calendar).
std::optional<double> AgeAtDeath(double aLifeExpect, TDateTime aDOB)
{
    // Refuses NaN, infinities and anything beyond 5000 years either way before the date routines
    // see it. Exactly 5000 still passes, and so does a negative number, which puts the death in
    // the past.
    if (!std::isfinite(aLifeExpect) || std::fabs(aLifeExpect) > 5000)
        return std::nullopt;
    // An Exception thrown by the date routines becomes the same empty result, so one odd value
    // does not stop the whole step. Other exception types pass through to the caller.
    try
    {
        // Counts from the moment the step runs, so the same stored years can give a higher age on
        // a later day. With 20 years on 10 March 2024 the date is 10 March 2044, moved to 31 March
        // 2044; a person born on 31 March 1960 gets 84.00.
        const TDateTime death = LastDayOfMonthDate(IncDateByYears(Now(), aLifeExpect));
        return RoundMoney(Years360Between(aDOB, death));
    }
    catch (const Exception&)
    {
        return std::nullopt;
    }
}

// The age used when a person's date of birth or life expectancy is unknown.
constexpr double UnknownAgeAtDeath = 90.0;

// ---------------------------------------------------------------- 1193
// The stretch-IRA owners and beneficiaries keep an age at death instead of
// the remaining life expectancy, which changed meaning with every passing
// year.
class TStretchIRALifeExpectAge : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    // The number, class name and description are static, so they can be read without making a step
    // object; each step below provides the same three.
    static int UpdateNumber() { return 1193; }
    static QString ClassName() { return u"TStretchIRALifeExpectAge"_s; }
    static QString Description() { return u"Stretch IRA Tables"_s; }

    // The old owner column marks the step as still to do. ConvertOwners drops it once each row has
    // its ages, so after a row that failed the answer stays true.
    bool RequiresUpdate() override { return FieldExists(u"StretchIRAInfo"_s, u"ClientLIfeExpect"_s); }
    // Adds the new columns first, then converts the owners and, where their table exists, the
    // beneficiaries. Each conversion fills the new columns and then decides by itself whether the
    // old ones can be dropped.
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        AddMissingColumns(u"StretchIRAInfo"_s, {{u"ClientLifeExpectAge"_s, u"DM_FLOAT"_s},
                                                {u"SpouseLIfeExpectAge"_s, u"DM_FLOAT"_s}});
        // The conversion selects the old columns by name, so it may run only while they are there;
        // with ClientLifeExpect gone its SELECT would fail.
        if (FieldExists(u"StretchIRAInfo"_s, u"ClientLifeExpect"_s))
            ConvertOwners(aStatus);
        // A database without a beneficiary table is done once the owners are.
        if (!TableExists(u"StretchIRABeneInfo"_s))
            return;
        AddMissingColumns(u"StretchIRABeneInfo"_s, {{u"Life_Expect_Age"_s, u"DM_FLOAT"_s}});
        // Same rule as for the owners: after a full conversion Life_Expect is gone and there is
        // nothing left to read.
        if (FieldExists(u"StretchIRABeneInfo"_s, u"Life_Expect"_s))
            ConvertBeneficiaries(aStatus);
    }

private:
    // The owner's or spouse's age at death; empty when the life expectancy
    // gives no date.
    std::optional<double> PersonAge(TFBStatement& aDOB, const QVariant& aClientId, int aPersonType,
                                    const QVariant& aLifeExpect)
    {
        // Stays empty when there is no client id, no matching PersonInfo row or a NULL birth date;
        // all three end in the default of 90.
        std::optional<TDateTime> dob;
        if (!aClientId.isNull())
        {
            // aDOB is one statement shared by all the lookups of ConvertOwners, so both parameters
            // are set again before each Open.
            aDOB.ParamByName(u"Client_ID"_s).SetInt(aClientId.toInt());
            aDOB.ParamByName(u"Person_Type_ID"_s).SetInt(aPersonType);
            aDOB.Open();
            if (!aDOB.Eof() && !aDOB.Field(0).IsNull())
                dob = aDOB.Field(0).AsDateTime();
            // Closed whether or not a row was found, so that the next lookup can open the shared
            // statement again.
            aDOB.Close();
        }
        // An unknown value is not a failure: it yields 90, the row counts as converted and the old
        // columns may still be dropped. Only an expectancy that is present but gives no date comes
        // back empty.
        if (!dob || aLifeExpect.isNull())
            return UnknownAgeAtDeath;
        return AgeAtDeath(aLifeExpect.toDouble(), *dob);
    }

    // Reads the whole table into memory, works out two ages per row, writes them, commits and only
    // then drops the old columns. One bad value is enough to keep the columns for the whole table,
    // though the ages of the other rows are written all the same. An empty table counts as
    // converted.
    void ConvertOwners(const TDBUpdateStatusMsg& aStatus)
    {
        struct TRow
        {
            int Id;
            QVariant ClientId, ClientLifeExpect, SpouseLifeExpect;
        };
        // The rows are collected first and the cursor goes out of scope with its block, so it is
        // no longer in use while the loop below updates the same table.
        std::vector<TRow> rows;
        {
            auto q = CreateCursor(
                u"SELECT StretchIRA_ID, Client_ID, ClientLifeExpect, SpouseLifeExpect FROM StretchIRAInfo"_s);
            for (q->Open(); !q->Eof(); q->Next())
                rows.push_back({q->Field(0).AsInteger(), q->Field(1).AsVariant(), q->Field(2).AsVariant(),
                                q->Field(3).AsVariant()});
        }
        // The calls below pass Person_Type_ID 0 for the client and 1 for the spouse. FIRST 1
        // limits the answer to a single row, which is all that PersonAge reads.
        auto dob = CreateCursor(u"SELECT FIRST 1 DOB FROM PersonInfo WHERE Client_ID = :Client_ID AND "
                                "Person_Type_ID = :Person_Type_ID"_s);
        // One UPDATE statement serves all rows, which is why each pass sets all three parameters,
        // with NULL for an age that is empty.
        auto update = CreateDSQL(u"UPDATE StretchIRAInfo SET ClientLifeExpectAge = :ClientAge, "
                                 "SpouseLIfeExpectAge = :SpouseAge WHERE StretchIRA_ID = :Id"_s);
        bool converted = true;
        for (const TRow& row : rows)
        {
            // Client and spouse are judged apart: a client with a birth date and 12.5 years gets a
            // computed age, while a spouse without a PersonInfo row gets 90 in the same pass.
            const std::optional<double> client = PersonAge(*dob, row.ClientId, 0, row.ClientLifeExpect);
            const std::optional<double> spouse = PersonAge(*dob, row.ClientId, 1, row.SpouseLifeExpect);
            // Runs the same check for both by pairing each age with its old value and a word for
            // the message. An empty age means that the old value was not NULL, so the message
            // shows a value that was really stored.
            for (const auto& [age, years, who] : {std::tuple(client, row.ClientLifeExpect, u"client"_s),
                                                  std::tuple(spouse, row.SpouseLifeExpect, u"spouse"_s)})
                if (!age)
                {
                    // Stays false for the rest of the loop; a good row that follows does not set
                    // it back.
                    converted = false;
                    Report(aStatus,
                           u"Stretch IRA %1: the %2's life expectancy %3 gives no age; the old life "
                           "expectancy columns are kept."_s.arg(row.Id).arg(who, years.toString()),
                           rlError);
                }
            // An age that could not be worked out is stored as NULL and not as 90, so it can be
            // told from the default.
            if (client)
                update->ParamByName(u"ClientAge"_s).SetDouble(*client);
            else
                update->ParamByName(u"ClientAge"_s).SetNull();
            if (spouse)
                update->ParamByName(u"SpouseAge"_s).SetDouble(*spouse);
            else
                update->ParamByName(u"SpouseAge"_s).SetNull();
            update->ParamByName(u"Id"_s).SetInt(row.Id);
            update->Execute();
        }
        // The ages have to be committed before the columns they came from are dropped, since a
        // dropped column takes its values with it.
        Commit();
        // Values that could not be converted stay in their old columns.
        if (converted)
            DropExistingColumns(u"StretchIRAInfo"_s,
                                {u"ClientLifeExpect"_s, u"SpouseLIfeExpect"_s, u"ActIs403b"_s});
    }

    // Works like ConvertOwners, but the birth date is in the beneficiary's own row, so PersonInfo
    // is not consulted and there is one age per row.
    void ConvertBeneficiaries(const TDBUpdateStatusMsg& aStatus)
    {
        struct TRow
        {
            int Id;
            QVariant DOB, LifeExpect;
        };
        // Filled completely before the first UPDATE, for the same reason as the owners' rows.
        std::vector<TRow> rows;
        {
            auto q = CreateCursor(u"SELECT StretchIRABene_ID, DOB, Life_Expect FROM StretchIRABeneInfo"_s);
            for (q->Open(); !q->Eof(); q->Next())
                rows.push_back({q->Field(0).AsInteger(), q->Field(1).AsVariant(), q->Field(2).AsVariant()});
        }
        auto update =
            CreateDSQL(u"UPDATE StretchIRABeneInfo SET Life_Expect_Age = :Age WHERE StretchIRABene_ID = :Id"_s);
        bool converted = true;
        for (const TRow& row : rows)
        {
            // Starts from 90 and is replaced only when both values are present. A beneficiary
            // without a birth date thus gets 90 and counts as converted, while an expectancy of
            // 6000 empties the age and keeps the old column.
            std::optional<double> age = UnknownAgeAtDeath;
            if (!row.DOB.isNull() && !row.LifeExpect.isNull())
                age = AgeAtDeath(row.LifeExpect.toDouble(), row.DOB.toDouble());
            if (age)
                update->ParamByName(u"Age"_s).SetDouble(*age);
            else
            {
                converted = false;
                Report(aStatus,
                       u"Stretch IRA beneficiary %1: the life expectancy %2 gives no age; the old life "
                       "expectancy column is kept."_s.arg(row.Id).arg(row.LifeExpect.toString()),
                       rlError);
                update->ParamByName(u"Age"_s).SetNull();
            }
            update->ParamByName(u"Id"_s).SetInt(row.Id);
            update->Execute();
        }
        // Same order as for the owners: the ages are committed, then the old column goes, and only
        // when no row failed.
        Commit();
        if (converted)
            DropExistingColumns(u"StretchIRABeneInfo"_s, {u"Life_Expect"_s});
    }
};

// ---------------------------------------------------------------- 1194
class TPayUsePre2020FormW4 : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1194; }
    static QString ClassName() { return u"TPayUsePre2020FormW4"_s; }
    static QString Description() { return u"Paycheck Federal W4"_s; }

    // Each of the two tables has its own marker column, and one missing marker makes the step due.
    // The other new columns are not looked at here; they are added together with their marker.
    bool RequiresUpdate() override
    {
        return !FieldExists(u"PaycheckInfo"_s, u"FedUsesPre2020W4"_s) ||
               !FieldExists(u"AltPaycheckInfo"_s, u"FedMultipleJobs"_s);
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The tables are handled apart because the UPDATEs have no WHERE: on a table that already
        // had its columns they would reset values entered there since.
        if (!FieldExists(u"PaycheckInfo"_s, u"FedUsesPre2020W4"_s))
        {
            AddMissingColumns(u"PaycheckInfo"_s, {{u"FedUsesPre2020W4"_s, u"DM_TF"_s},
                                                  {u"FedMultipleJobs"_s, u"DM_TF"_s},
                                                  {u"FedAddDeduct"_s, u"DM_CURRENCY"_s}});
            // The UPDATE names the columns just added, so adding, reconnecting and filling must
            // stay in this order.
            ReConnect();
            // Existing paychecks keep the form they were made with.
            ExecSQL(u"UPDATE PaycheckInfo SET FedUsesPre2020W4 = 'T', FedMultipleJobs = 'F', FedAddDeduct = 0"_s);
        }
        // This table gets no FedUsesPre2020W4 from this step, so FedMultipleJobs is its marker
        // instead.
        if (!FieldExists(u"AltPaycheckInfo"_s, u"FedMultipleJobs"_s))
        {
            AddMissingColumns(u"AltPaycheckInfo"_s,
                              {{u"FedMultipleJobs"_s, u"DM_TF"_s}, {u"FedAddDeduct"_s, u"DM_CURRENCY"_s}});
            ReConnect();
            ExecSQL(u"UPDATE AltPaycheckInfo SET FedMultipleJobs = 'F', FedAddDeduct = 0"_s);
        }
    }
};

// ---------------------------------------------------------------- 1195
class TCollegeTypeNameLength : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1195; }
    static QString ClassName() { return u"TCollegeTypeNameLength"_s; }
    static QString Description() { return u"College Type Name Length Extended"_s; }

    // The step is finished only when the domain exists and the name column uses it. While the
    // domain is missing the column is not asked about, as the first test already decides.
    bool RequiresUpdate() override { return !DomainExists(u"DM_VARCHAR60"_s) || !NameHasLongDomain(); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The domain must exist before the column can be switched to it, so this comes first.
        // Either half may already be done, and each is tested by itself.
        CreateDomainIfMissing(u"DM_VARCHAR60"_s, u"CREATE DOMAIN DM_VARCHAR60 AS VARCHAR(60)"_s);
        // Changed with DDL: the engine refuses writes to the system tables.
        if (!NameHasLongDomain() && FieldExists(u"COLLEGETYPES"_s, u"COLLEGETYPENAME"_s))
            SwitchFieldDomain(u"COLLEGETYPES"_s, u"COLLEGETYPENAME"_s, u"DM_VARCHAR60"_s);
        ReConnect();
    }

private:
    // Asked by RequiresUpdate and again by UpdateDB, so that a column already on DM_VARCHAR60 is
    // not switched a second time.
    bool NameHasLongDomain() { return FieldHasDomain(u"CollegeTypes"_s, u"CollegeTypeName"_s, u"DM_VARCHAR60"_s); }
};

// ---------------------------------------------------------------- 1197
// The contribution tiers go; the methods after the tier method move down
// by one.
class TTSPContribInc : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1197; }
    static QString ClassName() { return u"TTSPContribInc"_s; }
    static QString Description() { return u"Federal TSP Contribution Increase"_s; }

    // The tier table marks the step as still to do; UpdateDB drops it.
    bool RequiresUpdate() override { return TableExists(u"TSPContribTierInfo"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Guards the renumbering at the end, which is relative and so must run only once: a method
        // 4 becomes 3, and a second pass would make it 2.
        if (!TableExists(u"TSPContribTierInfo"_s))
            return;
        ExecSQL(u"DROP TABLE TSPContribTierInfo"_s);
        DropGeneratorIfExists(u"GEN_TSPCONTRIBTIER_ID"_s);
        ReConnect();
        // Ids of 1 or less and NULL stay as they are, 2 becomes 1 and 3 becomes 2. A single
        // statement works out each new id from the old one, so no row is shifted twice.
        ExecSQL(u"UPDATE personinfo SET TSPContribMethod_ID = TSPContribMethod_ID - 1 WHERE TSPContribMethod_ID > 1"_s);
    }
};

// ---------------------------------------------------------------- 1198
class TTaxWiseTaxRateFactor : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1198; }
    static QString ClassName() { return u"TTaxWiseTaxRateFactor"_s; }
    static QString Description() { return u"Tax-Wise Tax Rate Factor"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PensionInfo"_s, u"TaxRateFactor"_s); }
    // The UPDATE reaches all rows and nothing in here tests for the column, so RequiresUpdate has
    // to be asked first; otherwise factors chosen since would go back to 5.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"PensionInfo"_s, {{u"TaxRateFactor"_s, u"DM_INTEGER"_s}});
        ReConnect();
        ExecSQL(u"UPDATE PensionInfo SET TaxRateFactor = 5"_s);
    }
};

// ---------------------------------------------------------------- 1199
class TGapDBActDeferredOptions : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1199; }
    static QString ClassName() { return u"TGapDBActDeferredOptions"_s; }
    static QString Description() { return u"Deferred Options for DB Plan"_s; }

    // One column stands for all eight that UpdateDB adds. A column added to that list later would
    // not make the step due on a database that already has this one.
    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"DBDeferredRetire_ID"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"PersonInfo"_s, {{u"DBDeferredRetire_ID"_s, u"DM_INTEGER"_s},
                                            {u"DBDeferredMethod_ID"_s, u"DM_INTEGER"_s},
                                            {u"DBSeparationAge"_s, u"DM_INTEGER"_s},
                                            {u"DBSeparationMonth"_s, u"DM_INTEGER"_s},
                                            {u"DBSeparationDate"_s, u"DM_DATETIME"_s},
                                            {u"DBDelayAge"_s, u"DM_INTEGER"_s},
                                            {u"DBDelayMonth"_s, u"DM_INTEGER"_s},
                                            {u"DBDelayDate"_s, u"DM_DATETIME"_s}});
        ReConnect();
        // Only the two ids get a first value. The ages, months and dates of separation and delay
        // are not filled by this step.
        ExecSQL(u"UPDATE PersonInfo SET DBDeferredRetire_ID = 0, DBDeferredMethod_ID = 0"_s);
    }
};

// ---------------------------------------------------------------- 1200
class TGapSpecialExpensesMedicare : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1200; }
    static QString ClassName() { return u"TGapSpecialExpensesMedicare"_s; }
    static QString Description() { return u"Medicare Expenses for Gap Analysis"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"RetireDistInfo"_s, u"Data"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Tested again here, so a call on a database that already has the column returns before
        // the reconnect.
        if (!RequiresUpdate())
            return;
        // Data is a memo that gets no first value, which is why no UPDATE follows.
        AddMissingColumns(u"RetireDistInfo"_s, {{u"Data"_s, u"DM_MEMO"_s}});
        ReConnect();
    }
};

// ---------------------------------------------------------------- 1201
class TGapFlatTax : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1201; }
    static QString ClassName() { return u"TGapFlatTax"_s; }
    static QString Description() { return u"Allows Average Tax Rate for Gap Analysis"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PensionInfo"_s, u"QuickGapUseFlatTax"_s); }
    // The flag and its rate come in together, with QuickGapUseFlatTax as the marker for both.
    // There is no test in here, so a call without asking RequiresUpdate would overwrite the two
    // settings of all plans.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"PensionInfo"_s,
                          {{u"QuickGapUseFlatTax"_s, u"DM_TF"_s}, {u"FlatTaxPercent"_s, u"DM_FLOAT"_s}});
        ReConnect();
        // The flag starts off, with a rate in place for when it is turned on. The rate is a
        // percentage held as 20, not as 0.20.
        ExecSQL(u"UPDATE PensionInfo SET QuickGapUseFlatTax = 'F', FlatTaxPercent = 20"_s);
    }
};

// ---------------------------------------------------------------- 1202
class TReportAriveType : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1202; }
    static QString ClassName() { return u"TReportAriveType"_s; }
    static QString Description() { return u"Report Archive Type"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"ReportArchive"_s, u"ArchiveType_ID"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // RequiresUpdate is asked once more because the UPDATE below would put each archived
        // report back to type 0.
        if (!RequiresUpdate())
            return;
        AddMissingColumns(u"ReportArchive"_s, {{u"ArchiveType_ID"_s, u"DM_INTEGER"_s}});
        ReConnect();
        ExecSQL(u"UPDATE ReportArchive SET ArchiveType_ID = 0"_s);
    }
};

// ---------------------------------------------------------------- 1203
// The log of the program versions that connected to the database.
class TAppVersionLog : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1203; }
    static QString ClassName() { return u"TAppVersionLog"_s; }
    static QString Description() { return u"App Version History"_s; }

    // Table and generator are tested apart, as either may exist without the other, and the step is
    // due when one of them is absent.
    bool RequiresUpdate() override
    {
        return !TableExists(u"AppVersionLog"_s) || !GeneratorExists(u"GEN_MISC_ID"_s);
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Comes before the table, because the trigger created with the table draws its ids from
        // this generator.
        if (!GeneratorExists(u"GEN_MISC_ID"_s))
            ExecSQL(u"CREATE GENERATOR GEN_MISC_ID"_s);
        // With the table in place only the generator could be wanting. The index, the constraint,
        // the trigger and the reconnect belong to a new table and are all skipped then.
        if (TableExists(u"APPVERSIONLOG"_s))
            return;
        ExecSQL(u"CREATE TABLE APPVERSIONLOG (\n"
                "  APPVERSION_ID DM_KEY,\n"
                "  RUN_DATETIME DM_DATETIME,\n"
                "  APPVERSION DM_VARCHAR30,\n"
                "  EXE_DATE DM_DATETIME,\n"
                "  APP_TYPE DM_VARCHAR20,\n"
                "  INFO DM_MEMO)"_s);
        ExecSQL(u"CREATE INDEX APPVERSIONLOG_IDX1 ON APPVERSIONLOG (APPVERSION)"_s);
        // Each version can be logged once: an insert with an APPVERSION that is already there is
        // refused, so a writer has to look for the version first or handle the error.
        ExecSQL(u"ALTER TABLE APPVERSIONLOG ADD CONSTRAINT APPVERSIONLOG_CT1 UNIQUE (APPVERSION)"_s);
        // Fills in only what the insert leaves NULL. An insert that gives just APPVERSION gets the
        // next generator value as its id and the server's current time; an id or time given by the
        // insert is kept.
        ExecSQL(u"CREATE TRIGGER TRIG_APPVERSIONLOG_BI FOR APPVERSIONLOG ACTIVE BEFORE INSERT POSITION 0\n"
                "AS\n"
                "BEGIN\n"
                "  IF (NEW.APPVERSION_ID IS NULL) THEN NEW.APPVERSION_ID = GEN_ID(GEN_MISC_ID, 1);\n"
                "  IF (NEW.RUN_DATETIME IS NULL) THEN NEW.RUN_DATETIME = CURRENT_TIMESTAMP;\n"
                "END"_s);
        ReConnect();
    }
};

// ---------------------------------------------------------------- 1204
class TSavingsInfoSecureActInherited : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1204; }
    static QString ClassName() { return u"TSavingsInfoSecureActInherited"_s; }
    static QString Description() { return u"Retirement Investments: Secure Act Inherited"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"SavingsInfo"_s, u"SecureActDistStartMethod_ID"_s); }
    // SecureActDistStartMethod_ID is the marker for all three columns. The UPDATE has no WHERE, so
    // it belongs only to the run in which the columns are new.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"SavingsInfo"_s, {{u"SecureActDistStartMethod_ID"_s, u"DM_INTEGER"_s},
                                             {u"SecureActDistMethod_ID"_s, u"DM_INTEGER"_s},
                                             {u"SecureActDistYears"_s, u"DM_MEMO"_s}});
        ReConnect();
        // Both method ids start at 0. SecureActDistYears, a memo, is added above but gets no first
        // value here.
        ExecSQL(u"UPDATE SavingsInfo SET SecureActDistStartMethod_ID = 0, SecureActDistMethod_ID = 0"_s);
    }
};

// ---------------------------------------------------------------- 1205
class TKnownIncomeReduceMethod : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1205; }
    static QString ClassName() { return u"TKnownIncomeReduceMethod"_s; }
    static QString Description() { return u"Reduction for Known Income Accounts"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"KnownIncomeInfo"_s, u"ReduceEvent_ID"_s); }
    // ReduceEvent_ID speaks for both columns in RequiresUpdate. Income accounts already stored
    // start with event 0 and a reduction of 0 percent.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"KnownIncomeInfo"_s,
                          {{u"ReduceEvent_ID"_s, u"DM_INTEGER"_s}, {u"ReducePercent"_s, u"DM_FLOAT"_s}});
        ReConnect();
        ExecSQL(u"UPDATE KnownIncomeInfo SET ReduceEvent_ID = 0, ReducePercent = 0"_s);
    }
};

// ---------------------------------------------------------------- 1207
class TTaxWiseTaxRateFactorYear : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1207; }
    static QString ClassName() { return u"TTaxWiseTaxRateFactorYear"_s; }
    static QString Description() { return u"Tax Wise Tax Factor Year"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PensionInfo"_s, u"TaxRateFactorYear"_s); }
    // Adds to the same table as step 1198 but has a marker of its own, so each of the two steps
    // can be due without the other.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"PensionInfo"_s, {{u"TaxRateFactorYear"_s, u"DM_INTEGER"_s},
                                             {u"AdjustTaxThresholdWithRate"_s, u"DM_TF"_s}});
        ReConnect();
        // Unlike the flags of step 1209, AdjustTaxThresholdWithRate starts at 'T', so plans
        // already stored have it on as soon as the step has run. The year starts at 1.
        ExecSQL(u"UPDATE PensionInfo SET TaxRateFactorYear = 1, AdjustTaxThresholdWithRate = 'T'"_s);
    }
};

// ---------------------------------------------------------------- 1208
class TDBManualCreditingValues : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1208; }
    static QString ClassName() { return u"TDBManualCreditingValues"_s; }
    static QString Description() { return u"DB Plan Manual Crediting"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"DBActCreditingMethod"_s); }
    // DBActCreditingMethod is the marker for the method and the two manual amounts. All persons
    // are written, so the step must not be run again once amounts have been entered.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"PersonInfo"_s, {{u"DBActCreditingMethod"_s, u"DM_INTEGER"_s},
                                            {u"DBManualAnnualCrediting"_s, u"DM_FLOAT"_s},
                                            {u"DBManualTotalCrediting"_s, u"DM_FLOAT"_s}});
        ReConnect();
        // The manual amounts start at 0 and not at NULL, which in SQL would make each sum it
        // enters NULL as well.
        ExecSQL(u"UPDATE PersonInfo SET DBActCreditingMethod = 0, DBManualAnnualCrediting = 0, "
                "DBManualTotalCrediting = 0"_s);
    }
};

// ---------------------------------------------------------------- 1209
class TPersonShowDBAddFields : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1209; }
    static QString ClassName() { return u"TPersonShowDBAddFields"_s; }
    static QString Description() { return u"Add DB Show Add Funds/YOS Fields"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"DBShowAddFunds"_s); }
    // Two of the three flags are derived from amounts already stored, so that figures entered
    // before the flags existed stay in view.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"PersonInfo"_s, {{u"DBShowAddFunds"_s, u"DM_TF"_s},
                                            {u"DBShowAddYOS"_s, u"DM_TF"_s},
                                            {u"DCShowPayouStartMethod"_s, u"DM_TF"_s}});
        ReConnect();
        // One transaction for the three statements.
        ExecSQL(u"UPDATE PersonInfo SET DBShowAddFunds = 'F', DBShowAddYOS = 'F', DCShowPayouStartMethod = 'F'"_s,
                false);
        // Must follow the statement that sets all flags to 'F', which would otherwise wipe this
        // result. A person with DBAddFunds 5000 and DBAddYOS 0 ends with 'T' for the funds and 'F'
        // for the years. A NULL amount is not greater than 0, so its flag stays 'F'.
        ExecSQL(u"UPDATE PersonInfo SET DBShowAddFunds = 'T' WHERE DBAddFunds > 0"_s, false);
        // Leaves out the false that the other two pass and so ends their shared transaction; it
        // has to remain the last of them. DCShowPayouStartMethod has no such rule and stays at
        // 'F'.
        ExecSQL(u"UPDATE PersonInfo SET DBShowAddYOS = 'T' WHERE DBAddYOS > 0"_s);
    }
};

// ---------------------------------------------------------------- 1210
class TPersonTSPAnnuityOtherDOB : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1210; }
    static QString ClassName() { return u"TPersonTSPAnnuityOtherDOB"_s; }
    static QString Description() { return u"TSP Annuity DOB for Other Survivor"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"TSPPreTaxAnnuityOtherDOB"_s); }
    // There is no UPDATE: persons already stored get the two date columns, but no date from this
    // step.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"PersonInfo"_s, {{u"TSPPreTaxAnnuityOtherDOB"_s, u"DM_DATE"_s},
                                            {u"TSPRothAnnuityOtherDOB"_s, u"DM_DATE"_s}});
        ReConnect();
    }
};

// ---------------------------------------------------------------- 1211
class TPayoutAnnuitySurvivorReduce : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1211; }
    static QString ClassName() { return u"TPayoutAnnuitySurvivorReduce"_s; }
    static QString Description() { return u"Annuity Payout Survivor Reduction"_s; }

    // Three tables are involved, each with one marker column; the step is due when a single one
    // lacks its marker.
    bool RequiresUpdate() override
    {
        return !FieldExists(u"SavingsInfo"_s, u"AnnuityReduceMethod"_s) ||
               !FieldExists(u"PersonInfo"_s, u"DCPreTaxAnnuityReduceMethod"_s) ||
               !FieldExists(u"PensionInfo"_s, u"DefaultAnnuityReduceMethod"_s);
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The three answers are taken before any column is added. Asked afterwards, FieldExists
        // would find the new columns and the UPDATEs below would be left out.
        const bool savings = !FieldExists(u"SavingsInfo"_s, u"AnnuityReduceMethod"_s);
        const bool person = !FieldExists(u"PersonInfo"_s, u"DCPreTaxAnnuityReduceMethod"_s);
        const bool pension = !FieldExists(u"PensionInfo"_s, u"DefaultAnnuityReduceMethod"_s);
        if (savings)
            AddMissingColumns(u"SavingsInfo"_s, {{u"AnnuityReduceMethod"_s, u"DM_INTEGER"_s},
                                                 {u"AnnuityReduceValue"_s, u"DM_FLOAT"_s}});
        // PersonInfo takes two pairs of method and value, one for pre-tax and one for Roth; the
        // pre-tax method is the marker for all four.
        if (person)
            AddMissingColumns(u"PersonInfo"_s, {{u"DCPreTaxAnnuityReduceMethod"_s, u"DM_INTEGER"_s},
                                                {u"DCPreTaxAnnuityReduceValue"_s, u"DM_FLOAT"_s},
                                                {u"DCRothAnnuityReduceMethod"_s, u"DM_INTEGER"_s},
                                                {u"DCRothAnnuityReduceValue"_s, u"DM_FLOAT"_s}});
        if (pension)
            AddMissingColumns(u"PensionInfo"_s, {{u"DefaultAnnuityReduceMethod"_s, u"DM_INTEGER"_s},
                                                 {u"DefaultAnnuityReduceValue"_s, u"DM_FLOAT"_s}});
        // Nothing was added, so neither a reconnect nor an UPDATE is needed.
        if (!savings && !person && !pension)
            return;
        // One reconnect serves all three tables, which is why the columns of all of them are added
        // before the first UPDATE.
        ReConnect();
        // Only a table that has just got its columns is filled; one that had them before keeps its
        // values.
        if (savings)
            ExecSQL(u"UPDATE SavingsInfo SET AnnuityReduceMethod = 0, AnnuityReduceValue = 0"_s);
        if (person)
            ExecSQL(u"UPDATE PersonInfo SET DCPreTaxAnnuityReduceMethod = 0, DCPreTaxAnnuityReduceValue = 0, "
                    "DCRothAnnuityReduceMethod = 0, DCRothAnnuityReduceValue = 0"_s);
        if (pension)
            ExecSQL(u"UPDATE PensionInfo SET DefaultAnnuityReduceMethod = 0, DefaultAnnuityReduceValue = 0"_s);
    }
};

// ---------------------------------------------------------------- 1212
// The program no longer keeps its own college types in the database; the
// ids up to 100 were reserved for them.
class TRemoveInternalCollegeInfo : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1212; }
    static QString ClassName() { return u"TRemoveInternalCollegeInfo"_s; }
    static QString Description() { return u"Remove DB storage of college information"_s; }

    // Looks at rows and not at columns: the step is due as long as one id of 100 or less is left.
    // The table is tested first because the SELECT would fail without it.
    bool RequiresUpdate() override
    {
        if (!TableExists(u"CollegeTypes"_s))
            return false;
        return HasRow(u"SELECT FIRST 1 CollegeType_ID FROM CollegeTypes WHERE CollegeType_ID <= 100"_s);
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Removes id 100 and keeps 101. The table's structure does not change, so there is no
        // reconnect, and a second run finds nothing to delete. The table is not tested here;
        // RequiresUpdate has to have answered true before.
        ExecSQL(u"DELETE FROM CollegeTypes WHERE CollegeType_ID <= 100"_s);
    }
};

// ---------------------------------------------------------------- 1213
class TSavingsInfoAddActActive : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1213; }
    static QString ClassName() { return u"TSavingsInfoAddActActive"_s; }
    static QString Description() { return u"Add Account Active to Savings Info"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"SavingsInfo"_s, u"ActActive"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Without this test a second call would turn accounts that were made inactive in the
        // meantime back to active.
        if (!RequiresUpdate())
            return;
        AddMissingColumns(u"SavingsInfo"_s, {{u"ActActive"_s, u"DM_TF"_s}});
        ReConnect();
        // Accounts stored before the flag existed all count as active.
        ExecSQL(u"UPDATE SavingsInfo SET ActActive = 'T'"_s);
    }
};

// ---------------------------------------------------------------- 1214
// The matching columns that the maximum-allowable-contribution calculator
// no longer uses, dropped in one statement (steps 1214 and 1221).
const QStringList UnusedMEAMatchColumns = {u"ERIs401kMatched"_s, u"ER401kMatch"_s,      u"ER401kMaxMatch"_s,
                                           u"EROtherMatch"_s,    u"EROtherMaxMatch"_s, u"ERIsOtherMatched"_s};

// Drops columns and puts nothing in their place, so their values are gone afterwards.
// RequiresUpdate looks at ERIs401kMatched alone, which stands for the six names in the list.
class TMEACalcRemoveUnusedFields : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1214; }
    static QString ClassName() { return u"TMEACalcRemoveUnusedFields"_s; }
    static QString Description() { return u"Remove unused fields for MAC calculator"_s; }

    bool RequiresUpdate() override { return FieldExists(u"MEAInfo"_s, u"ERIs401kMatched"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        DropExistingColumns(u"MEAInfo"_s, UnusedMEAMatchColumns);
        ReConnect();
    }
};

// ---------------------------------------------------------------- 1215
class TSocialSecurityMinimumRaise : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1215; }
    static QString ClassName() { return u"TSocialSecurityMinimumRaise"_s; }
    static QString Description()
    {
        return u"Add an option to have a minimum raise is historical earnings calculations"_s;
    }

    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"SSUseMinimumRaise"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Keeps a repeated call from putting a minimum raise that was edited since back to 2.5.
        if (!RequiresUpdate())
            return;
        AddMissingColumns(u"PersonInfo"_s,
                          {{u"SSUseMinimumRaise"_s, u"DM_TF"_s}, {u"SSMinimumAnnualRaise"_s, u"DM_FLOAT"_s}});
        ReConnect();
        // The option starts on, so persons already in the database get the minimum raise of 2.5 as
        // well and not just those added later.
        ExecSQL(u"UPDATE PersonInfo SET SSUseMinimumRaise = 'T', SSMinimumAnnualRaise = 2.5"_s);
    }
};

// ---------------------------------------------------------------- 1216
// A transfer may come from several accounts: the source account name
// becomes a text blob.
class TSavingActTransferMultipleActs : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1216; }
    static QString ClassName() { return u"TSavingActTransferMultipleActs"_s; }
    static QString Description() { return u"Retirement Investment Account Transfer Multiple Accounts"_s; }

    // Asks for the domain and not for the column's existence, since the column has the same name
    // before and after the step.
    bool RequiresUpdate() override
    {
        return !FieldHasDomain(u"SavingsInfo"_s, u"RETIRETRANSSOURCEUNIQUENAME"_s, u"DM_MEMO"_s);
    }
    // The memo column needs the name that the old column holds. So the old one is renamed to
    // RetireTransSourceUniqueName2, a memo column is added under the freed name, the text is
    // copied across and the renamed column is dropped.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // When the renamed column is already there, renaming again is neither needed nor possible,
        // and the work goes on with the copy.
        if (!FieldExists(u"SavingsInfo"_s, u"RetireTransSourceUniqueName2"_s))
        {
            // Rename and ADD share one statement, so the table cannot be left with the old column
            // renamed and no column under the original name. A table without the old column just
            // gets the new one.
            if (FieldExists(u"SavingsInfo"_s, u"RetireTransSourceUniqueName"_s))
                ExecSQL(u"ALTER TABLE SavingsInfo ALTER RetireTransSourceUniqueName TO RetireTransSourceUniqueName2, "
                        "ADD RetireTransSourceUniqueName DM_MEMO"_s);
            else
                AddMissingColumns(u"SavingsInfo"_s, {{u"RetireTransSourceUniqueName"_s, u"DM_MEMO"_s}});
        }
        ReConnect();
        // False when the table had no old column to begin with, so there is nothing to copy.
        // Otherwise rows that are NULL in the old column are passed over, as they have no name to
        // carry across.
        if (FieldExists(u"SavingsInfo"_s, u"RetireTransSourceUniqueName2"_s))
            ExecSQL(u"UPDATE SavingsInfo SET RetireTransSourceUniqueName = RetireTransSourceUniqueName2 "
                    "WHERE RetireTransSourceUniqueName2 IS NOT NULL"_s);
        // Has to come last, since the copy above reads the renamed column. RetireTransferSource_Id
        // goes in the same call and its value is not carried over.
        DropExistingColumns(u"SavingsInfo"_s, {u"RetireTransSourceUniqueName2"_s, u"RetireTransferSource_Id"_s});
    }
};

// ---------------------------------------------------------------- 1217
class TLumpSumTransferDistribution : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1217; }
    static QString ClassName() { return u"TLumpSumTransferDistribution"_s; }
    static QString Description() { return u"Transfer Lump Sum Account Distribution"_s; }

    // Only the new column is the marker; old columns that are still there do not make the step due
    // by themselves.
    bool RequiresUpdate() override { return !FieldExists(u"CashInfusionInfo"_s, u"DistActUniqueName"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Collects the drops and the one ADD so that the table is altered in a single statement.
        // With only DistReturn left of the old columns and the new one absent, it reads ALTER
        // TABLE CashInfusionInfo DROP DistReturn, ADD DistActUniqueName DM_VARCHAR50.
        QStringList clauses;
        for (const QString& column : {u"CustomDistribution"_s, u"DistReturn"_s, u"DistPrecent"_s})
            if (FieldExists(u"CashInfusionInfo"_s, column))
                clauses << u"DROP "_s + column;
        if (!FieldExists(u"CashInfusionInfo"_s, u"DistActUniqueName"_s))
            clauses << u"ADD DistActUniqueName DM_VARCHAR50"_s;
        // With no clause the statement would end after the table name and be refused by the
        // engine.
        if (!clauses.isEmpty())
            ExecSQL(u"ALTER TABLE CashInfusionInfo "_s + clauses.join(u", "_s));
        ReConnect();
        // Runs whatever was altered above and writes all rows, so UpdateDB may be called only
        // while RequiresUpdate is true; later it would clear account names already chosen.
        ExecSQL(u"UPDATE CashInfusionInfo SET DistActUniqueName = ''"_s);
    }
};

// ---------------------------------------------------------------- 1218
class TDBPlanCreditingQualifingYOS : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1218; }
    static QString ClassName() { return u"TDBPlanCreditingQualifingYOS"_s; }
    static QString Description() { return u"Separate DB plan's crediting and qualifying years-of-service."_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"DBShowAddYOSQualifying"_s); }
    // The new columns are filled from existing ones and not with constants, so a second run would
    // replace qualifying years that were changed since by the crediting years.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"PersonInfo"_s, {{u"DBShowAddYOSQualifying"_s, u"DM_TF"_s},
                                            {u"DBAddYOSQualifying"_s, u"DM_FLOAT"_s}});
        ReConnect();
        // Both kinds of years start out equal: 3 added years with the flag at 'T' give 3
        // qualifying years, also with 'T'. DBShowAddYOS is a column of step 1209, which therefore
        // must have run before.
        ExecSQL(u"UPDATE PersonInfo SET DBShowAddYOSQualifying = DBShowAddYOS, DBAddYOSQualifying = DBAddYOS"_s);
    }
};

// ---------------------------------------------------------------- 1219
class TDBPlanDivorceReduceYears : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1219; }
    static QString ClassName() { return u"TDBPlanDivorceReduceYears"_s; }
    static QString Description()
    {
        return u"For DB plans, add divorce reduction that is a percent for a number of years"_s;
    }

    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"DBDivorcePercentYOS"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Returns before the UPDATE when the column is there, since that would set percentages
        // entered in the meantime back to 0.
        if (!RequiresUpdate())
            return;
        AddMissingColumns(u"PersonInfo"_s, {{u"DBDivorcePercentYOS"_s, u"DM_FLOAT"_s}});
        ReConnect();
        ExecSQL(u"UPDATE PersonInfo SET DBDivorcePercentYOS = 0"_s);
    }
};

// ---------------------------------------------------------------- 1220
class TDBPlanSeparationStartTime : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1220; }
    static QString ClassName() { return u"TDBPlanSeparationStartTime"_s; }
    static QString Description() { return u"DB Account Seprate Start Time"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"DBSeparationStartTime_ID"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Protects start times chosen after the first run, which the UPDATE below would put back
        // to 0 for all persons.
        if (!RequiresUpdate())
            return;
        AddMissingColumns(u"PersonInfo"_s, {{u"DBSeparationStartTime_ID"_s, u"DM_INTEGER"_s}});
        ReConnect();
        ExecSQL(u"UPDATE PersonInfo SET DBSeparationStartTime_ID = 0"_s);
    }
};

// ---------------------------------------------------------------- 1221
// The same columns as step 1214, for databases that step left behind.
class TMEAInfoRemoveFields : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1221; }
    static QString ClassName() { return u"TMEAInfoRemoveFields"_s; }
    static QString Description() { return u"Remove unneeded MEA fields"_s; }

    // Same marker as step 1214. Where that step has dropped ERIs401kMatched this answers false,
    // and the step has nothing to do.
    bool RequiresUpdate() override { return FieldExists(u"MEAInfo"_s, u"ERIs401kMatched"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        // Uses the list of step 1214, so a name added to or taken from that list changes both
        // steps.
        DropExistingColumns(u"MEAInfo"_s, UnusedMEAMatchColumns);
        ReConnect();
    }
};

// ---------------------------------------------------------------- 1222
class TFedAnnualLeaveFields : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1222; }
    static QString ClassName() { return u"TFedAnnualLeaveFields"_s; }
    static QString Description() { return u"Federal Annual Leave Fields"_s; }

    // Tests the last of the four columns that UpdateDB adds, so a table that has the other three
    // but not the hourly rate is still due.
    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"FedAnnualLeaveHourRate"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // A second call stops here, before the leave hours and rates of all persons would be
        // cleared.
        if (!RequiresUpdate())
            return;
        AddMissingColumns(u"PersonInfo"_s, {{u"IncludeFedAnnualLeave"_s, u"DM_TF"_s},
                                            {u"FedAnnualLeaveHours"_s, u"DM_INTEGER"_s},
                                            {u"FedAnnualLeaveHourRateMethod"_s, u"DM_INTEGER"_s},
                                            {u"FedAnnualLeaveHourRate"_s, u"DM_FLOAT"_s}});
        ReConnect();
        // Covers all four columns, so no person already stored is left with a NULL among them: the
        // leave is not included, and hours, method and rate are 0.
        ExecSQL(u"UPDATE PersonInfo SET IncludeFedAnnualLeave = 'F', FedAnnualLeaveHours = 0, "
                "FedAnnualLeaveHourRateMethod = 0, FedAnnualLeaveHourRate = 0"_s);
    }
};

// ---------------------------------------------------------------- 1223
class TGapSocialSecurityRetireReduce : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1223; }
    static QString ClassName() { return u"TGapSocialSecurityRetireReduce"_s; }
    static QString Description() { return u"Allow Social Security Reduction During Retirement"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"SSRetireReduceActive_ID"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Stops a repeated call before the UPDATE, which would undo reductions set up since.
        if (!RequiresUpdate())
            return;
        AddMissingColumns(u"PersonInfo"_s, {{u"SSRetireReduceActive_ID"_s, u"DM_INTEGER"_s},
                                            {u"SSReductionYear"_s, u"DM_INTEGER"_s},
                                            {u"SSReductionPercent"_s, u"DM_FLOAT"_s}});
        ReConnect();
        // The year starts at -1 while the other two start at 0, so code that reads SSReductionYear
        // has to reckon with a negative number.
        ExecSQL(u"UPDATE PersonInfo SET SSRetireReduceActive_ID = 0, SSReductionYear = -1, SSReductionPercent = 0"_s);
    }
};

// ---------------------------------------------------------------- 1224
class TGapHandleExcessIncome : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1224; }
    static QString ClassName() { return u"TGapHandleExcessIncome"_s; }
    static QString Description() { return u"Gap Handled Excess Income"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PensionInfo"_s, u"HandleExcessIncome_ID"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // As in the steps before, an existing column means that the choice may have been changed
        // by now, and the UPDATE to 0 must not reach it.
        if (!RequiresUpdate())
            return;
        AddMissingColumns(u"PensionInfo"_s, {{u"HandleExcessIncome_ID"_s, u"DM_INTEGER"_s}});
        ReConnect();
        ExecSQL(u"UPDATE PensionInfo SET HandleExcessIncome_ID = 0"_s);
    }
};

}

// The step classes are in an unnamed namespace, so the rest of the program gets at them only
// through the list filled here; a new step class has no effect until it has a line below. Entries
// are appended, and what aList already holds stays in front of them.
void AddDBUpdates1193To1224(TDBUpgradeClassList& aList)
{
    // The entries are in ascending order of UpdateNumber. There is none for 1196 or 1206, so a
    // step's place in the list cannot be worked out from its number.
    aList.push_back(MakeDBUpgradeClass<TStretchIRALifeExpectAge>());
    aList.push_back(MakeDBUpgradeClass<TPayUsePre2020FormW4>());
    aList.push_back(MakeDBUpgradeClass<TCollegeTypeNameLength>());
    aList.push_back(MakeDBUpgradeClass<TTSPContribInc>());
    aList.push_back(MakeDBUpgradeClass<TTaxWiseTaxRateFactor>());
    aList.push_back(MakeDBUpgradeClass<TGapDBActDeferredOptions>());
    aList.push_back(MakeDBUpgradeClass<TGapSpecialExpensesMedicare>());
    aList.push_back(MakeDBUpgradeClass<TGapFlatTax>());
    aList.push_back(MakeDBUpgradeClass<TReportAriveType>());
    aList.push_back(MakeDBUpgradeClass<TAppVersionLog>());
    aList.push_back(MakeDBUpgradeClass<TSavingsInfoSecureActInherited>());
    aList.push_back(MakeDBUpgradeClass<TKnownIncomeReduceMethod>());
    aList.push_back(MakeDBUpgradeClass<TTaxWiseTaxRateFactorYear>());
    aList.push_back(MakeDBUpgradeClass<TDBManualCreditingValues>());
    // Kept ahead of TDBPlanCreditingQualifingYOS, whose UPDATE reads the DBShowAddYOS column added
    // by this step.
    aList.push_back(MakeDBUpgradeClass<TPersonShowDBAddFields>());
    aList.push_back(MakeDBUpgradeClass<TPersonTSPAnnuityOtherDOB>());
    aList.push_back(MakeDBUpgradeClass<TPayoutAnnuitySurvivorReduce>());
    aList.push_back(MakeDBUpgradeClass<TRemoveInternalCollegeInfo>());
    aList.push_back(MakeDBUpgradeClass<TSavingsInfoAddActActive>());
    // TMEAInfoRemoveFields further down drops the same columns; with this step done first, that
    // one is no longer due.
    aList.push_back(MakeDBUpgradeClass<TMEACalcRemoveUnusedFields>());
    aList.push_back(MakeDBUpgradeClass<TSocialSecurityMinimumRaise>());
    aList.push_back(MakeDBUpgradeClass<TSavingActTransferMultipleActs>());
    aList.push_back(MakeDBUpgradeClass<TLumpSumTransferDistribution>());
    aList.push_back(MakeDBUpgradeClass<TDBPlanCreditingQualifingYOS>());
    aList.push_back(MakeDBUpgradeClass<TDBPlanDivorceReduceYears>());
    aList.push_back(MakeDBUpgradeClass<TDBPlanSeparationStartTime>());
    aList.push_back(MakeDBUpgradeClass<TMEAInfoRemoveFields>());
    aList.push_back(MakeDBUpgradeClass<TFedAnnualLeaveFields>());
    aList.push_back(MakeDBUpgradeClass<TGapSocialSecurityRetireReduce>());
    aList.push_back(MakeDBUpgradeClass<TGapHandleExcessIncome>());
}
