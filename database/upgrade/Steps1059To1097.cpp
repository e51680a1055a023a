// Schema upgrade steps 1059 to 1097: employer contact and rounding
// columns, Roth and transfer options of the retirement accounts, tax-wise
// distribution, federal pension details, CSRS offset and windfall
// elimination, defined-benefit COLA, FICA and Medicare defaults, three
// per-client data tables, a few data repairs, and (1097) the move of the
// employer and paycheck local-tax settings into INI settings texts.
//
// Every change tests its own object first, so that a step run again
// (/UpdateDB) or run on a database that has part of it already completes
// what is missing and breaks nothing.
#include "database/upgrade/UpgradeSteps.h"

#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "database/DBAccess.h"
#include "platform/fb/FBStatement.h"

#include <QList>
#include <memory>
#include <vector>

namespace {

using TNewColumn = TBasePELXDBUpgrade::TNewColumn;
using TTableColumns = TBasePELXDBUpgrade::TTableColumns;

// ---------------------------------------------------------------------------
// 1059

class TEmployerContactInfo : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    // The four static texts and numbers of a step need no instance, so AddDBUpdates1059To1097()
    // can register a step by its type alone. The number ties a step to its place in the upgrade
    // sequence and must differ from that of the other steps.
    static int UpdateNumber() { return 1059; }
    static QString ClassName() { return QStringLiteral("TEmployerContactInfo"); }
    static QString Description() { return QStringLiteral("Employer Contact Fields"); }

    // Address alone answers for the eight columns of this step. A column put into Tables() later
    // would not be noticed on a database that already has Address, so an addition needs a new step
    // or a wider test. The one-column tests of the steps below work the same way.
    bool RequiresUpdate() override { return !FieldExists(QStringLiteral("EmployerInfo"), QStringLiteral("Address")); }
    // The step is pure data: Tables() names the columns and the base class helper does the adding
    // and the filling. Steps that need an old value moved, an order between statements or a
    // condition write their own UpdateDB() instead.
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    // One entry per table, holding the table name and its new columns.
    static QList<TTableColumns> Tables()
    {
        // Each column is a name, a domain and a fill value for rows that already exist. The fill
        // value is a piece of SQL, so a string constant carries its own quotes ('T'), a number
        // stands bare, and a column name takes the value from the same row. The empty braces here
        // give no fill value, so the contact fields of existing employers are left without one.
        return {{QStringLiteral("EmployerInfo"),
                 {{QStringLiteral("Address"), QStringLiteral("DM_MEMO"), {}},
                  {QStringLiteral("City"), QStringLiteral("DM_VARCHAR50"), {}},
                  {QStringLiteral("State"), QStringLiteral("DM_VARCHAR10"), {}},
                  {QStringLiteral("ZipCode"), QStringLiteral("DM_VARCHAR10"), {}},
                  {QStringLiteral("ContactName"), QStringLiteral("DM_VARCHAR50"), {}},
                  {QStringLiteral("ContactPhone"), QStringLiteral("DM_VARCHAR20"), {}},
                  {QStringLiteral("ContactPhoneExt"), QStringLiteral("DM_VARCHAR10"), {}},
                  {QStringLiteral("Notes"), QStringLiteral("DM_MEMO"), {}}}}};
    }
};

// ---------------------------------------------------------------------------
// 1060: the report archive's generator had fallen behind its keys.

class TUpdateReportArchiveID : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1060; }
    static QString ClassName() { return QStringLiteral("TUpdateReportArchiveID"); }
    static QString Description() { return QStringLiteral("Update Report Archive ID"); }

    // Asks for the step when the generator stands below the largest stored key. With the generator
    // at 40 and a largest key of 57, the next inserts would draw 41, 42 and so on and could
    // collide with stored rows. Equal values are fine, because a draw moves the generator on
    // before the key is used.
    bool RequiresUpdate() override
    {
        // Without the table there are no keys to compare, and without the generator there is
        // nothing to set, so both must exist before the comparison below can run.
        if (!TableExists(QStringLiteral("ReportArchive")) || !GeneratorExists(Generator()))
            return false;
        // An increment of 0 reads the generator without moving it, so that testing a database uses
        // up no key.
        return DBAccess().GeneratorValue(Generator(), 0) < LargestKey();
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Tested again here so that a call without a prior test does no harm. The statement below
        // would fail without the table or the generator, and with the generator at 60 and a
        // largest key of 57 it would turn the generator back and hand out 58 to 60 a second time.
        if (!RequiresUpdate())
            return;
        // In the example of 40 and 57 the generator is set to 57, and the next key drawn with a
        // step of 1 is 58. SET GENERATOR takes a literal number, not a subquery, so the key is
        // fetched first and put into the text.
        ExecSQL(QStringLiteral("SET GENERATOR ") + Generator() + QStringLiteral(" TO ") +
                QString::number(LargestKey()));
    }

private:
    static QString Generator() { return QStringLiteral("GEN_REPORTARCHIVE_ID"); }
    int LargestKey()
    {
        // On an empty table max() gives null, which coalesce turns into 0. A generator at 0 is
        // then not below the largest key and the step is not asked for.
        return FirstValue(QStringLiteral("select coalesce(max(REPORTARCHIVE_ID), 0) from ReportArchive")).toInt();
    }
};

// ---------------------------------------------------------------------------
// 1061

class TDBCashActIncomeOption : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1061; }
    static QString ClassName() { return QStringLiteral("TDBCashActIncomeOption"); }
    static QString Description() { return QStringLiteral("Defined Benefit Cash Account"); }

    // After the step has run, the column exists and the test stays false, so a choice changed
    // later by a user is not filled over by a repeated test.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("DBCashActAsIncome"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // The inner quotes belong to the SQL text: existing persons get the letter T, not a column
        // called T.
        return {{QStringLiteral("PersonInfo"),
                 {{QStringLiteral("DBCashActAsIncome"), QStringLiteral("DM_TF"), QStringLiteral("'T'")}}}};
    }
};

// ---------------------------------------------------------------------------
// 1062: contact type, lead source and key words move to new columns; the
// stored values are copied as they are (no password is used).

class TEncryptSpouseLastname : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1062; }
    static QString ClassName() { return QStringLiteral("TEncryptSpouseLastname"); }
    static QString Description() { return QStringLiteral("Update encryption"); }
    static bool RequiresEncryptionPassword() { return true; }

    // Contact_Type answers for the three columns. It is also the first of the pairs in UpdateDB().
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("ClientInfo"), QStringLiteral("Contact_Type"));
    }

    // Works in four stages whose order matters: add the new columns, reconnect, copy the old
    // values, empty the old columns. The old columns themselves stay in the table, so their
    // presence says nothing about whether the move has taken place; the list of columns just added
    // does.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString table = QStringLiteral("ClientInfo");
        // Old name first, new name second. Two of the three pairs differ by an underscore alone,
        // so a swapped pair is easy to overlook and would copy the new, still empty column over
        // the stored value.
        const QList<QPair<QString, QString>> moves = {{QStringLiteral("ContactType"), QStringLiteral("Contact_Type")},
                                                      {QStringLiteral("LeadSource"), QStringLiteral("Lead_Source")},
                                                      {QStringLiteral("KeyWords"), QStringLiteral("KEY_WORDS")}};
        QList<TNewColumn> columns;
        for (const auto& m : moves)
            columns << TNewColumn{m.second, QStringLiteral("DM_VARCHAR200"), {}};
        // The returned list holds the columns made by this call and not those that were there
        // before. It is what protects a second run: by then the old columns are null, and copying
        // them again would wipe the moved values.
        const QList<TNewColumn> added = AddMissingColumns(table, columns);
        // Firebird lets a statement use a new column after the change that made it is committed,
        // so the connection is renewed before the updates below name these columns.
        ReConnect();
        // Only into columns made just now, and only from old columns that exist.
        QStringList copies;
        // Filled in step with copies: a pair enters both lists or neither. An old column is
        // therefore emptied just when its value has been copied.
        QStringList clears;
        for (const auto& m : moves)
            if (HasColumn(added, m.second) && FieldExists(table, m.first))
            {
                // For the first pair this gives "Contact_Type = ContactType" here and "ContactType
                // = null" below. Joined with commas, the pairs form the set list of one update.
                copies << m.second + QStringLiteral(" = ") + m.first;
                clears << m.first + QStringLiteral(" = null");
            }
        // With nothing to copy, the text would end after "set" and fail as SQL. Testing copies is
        // enough for both statements, since the two lists have the same length.
        if (!copies.isEmpty())
        {
            // Copy and clear are two statements, in this order, so that the new columns hold their
            // values before the old ones are emptied. Both are passed false and share the Commit()
            // below, which keeps them together: a failure between them must not leave values lost
            // or doubled.
            ExecSQL(QStringLiteral("update ClientInfo set ") + copies.join(QStringLiteral(", ")), false);
            ExecSQL(QStringLiteral("update ClientInfo set ") + clears.join(QStringLiteral(", ")), false);
        }
        Commit();
    }
};

// ---------------------------------------------------------------------------
// 1063

class TRetireFundNameSize : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1063; }
    static QString ClassName() { return QStringLiteral("TRetireFundNameSize"); }
    static QString Description() { return QStringLiteral("Retirement fund name size"); }

    // Looks at the SAVINGSINFO column and leaves the other two out on purpose of the sequence:
    // step 1072 can move those to DM_VARCHAR50, and a test that included them would then ask for
    // this step again and narrow them back to 30.
    bool RequiresUpdate() override
    {
        return !FieldHasDomain(QStringLiteral("SAVINGSINFO"), QStringLiteral("FUND_NAME"), QStringLiteral("DM_STR30"));
    }

    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        // SAVINGSINFO stands last, and it is the column that RequiresUpdate() looks at. A run that
        // stops at one of the first two leaves the test true, so the step is asked for again. The
        // spelling KNOWNSAVIGNS_NAME is the name used in the database and recurs in step 1072; it
        // must not be corrected here alone.
        const QList<QPair<QString, QString>> columns = {
            {QStringLiteral("KNOWNINCOMEINFO"), QStringLiteral("KNOWNSAVIGNS_NAME")},
            {QStringLiteral("CASHINFUSIONINFO"), QStringLiteral("FUND_NAME")},
            {QStringLiteral("SAVINGSINFO"), QStringLiteral("FUND_NAME")}};
        // A table or column that a database does not have is passed over instead of stopping the
        // whole step.
        for (const auto& c : columns)
            if (FieldExists(c.first, c.second))
                SwitchTextDomain(c.first, c.second, QStringLiteral("DM_STR30"), aStatus);
        ReConnect();
    }
};

// ---------------------------------------------------------------------------
// 1064

class TPersonRothAct : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1064; }
    static QString ClassName() { return QStringLiteral("TPersonRothAct"); }
    static QString Description() { return QStringLiteral("Roth Account Info"); }

    // DCRothBalance, the first of the fourteen columns, answers for all of them.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("DCRothBalance"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // Most of these are filled with 0. The exceptions are a pre-retirement rate of 8, a start
        // value of 65, one tier and a tier value of 25. They are given to existing persons so that
        // the new fields hold a number, not null, from the start.
        return {{QStringLiteral("PersonInfo"),
                 {{QStringLiteral("DCRothBalance"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")},
                  {QStringLiteral("DCRothPreRetireRate"), QStringLiteral("DM_FLOAT"), QStringLiteral("8")},
                  {QStringLiteral("DCRothEEElectivePercent"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")},
                  {QStringLiteral("DCRothEEElectiveDollar"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")},
                  {QStringLiteral("DCRothPayoutMethod_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
                  {QStringLiteral("DCRothPayoutRate"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")},
                  {QStringLiteral("DCRothPayoutPercent"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")},
                  {QStringLiteral("DCRothDISTSTARTMETHOD_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
                  {QStringLiteral("DCRothDISTSTARTVALUE"), QStringLiteral("DM_FLOAT"), QStringLiteral("65")},
                  {QStringLiteral("DCRothDISTSTARTDate"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")},
                  {QStringLiteral("DCRothTAXDISTMODEL_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
                  {QStringLiteral("DCRothTaxDistTierCount"), QStringLiteral("DM_INTEGER"), QStringLiteral("1")},
                  {QStringLiteral("DCRothTaxDistTierValue"), QStringLiteral("DM_FLOAT"), QStringLiteral("25")},
                  {QStringLiteral("DCROTHTAXTIERPRIORITYMETHOD_ID"), QStringLiteral("DM_INTEGER"),
                   QStringLiteral("0")}}}};
    }
};

// ---------------------------------------------------------------------------
// 1065

class TPaycheckRothAct : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1065; }
    static QString ClassName() { return QStringLiteral("TPaycheckRothAct"); }
    static QString Description() { return QStringLiteral("Paycheck Roth Accounts"); }

    // TSARothContribConfig answers for both columns of the step.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PaycheckInfo"), QStringLiteral("TSARothContribConfig"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // Two independent settings, one for each plan type; existing paychecks start at 0 in both.
        return {{QStringLiteral("PaycheckInfo"),
                 {{QStringLiteral("TSARothContribConfig"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
                  {QStringLiteral("Four57RothContribConfig"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")}}}};
    }
};

// ---------------------------------------------------------------------------
// 1067: transfer options of savings accounts and of the person's DC plan.

QList<TNewColumn> TransferColumns(const QString& aPrefix)
{
    // The prefix lets two tables share one definition: an empty prefix gives HasTransfer for
    // SavingsInfo, and "DC" gives DCHasTransfer for PersonInfo. A change here therefore reaches
    // both tables. TargetAct is a text column, which is why its fill value is the quoted '0' and
    // not the number 0.
    return {{aPrefix + QStringLiteral("HasTransfer"), QStringLiteral("DM_TF"), QStringLiteral("'F'")},
            {aPrefix + QStringLiteral("TransferStartAge"), QStringLiteral("DM_INTEGER"), QStringLiteral("65")},
            {aPrefix + QStringLiteral("TransferYears"), QStringLiteral("DM_INTEGER"), QStringLiteral("20")},
            {aPrefix + QStringLiteral("TransferMethod_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
            {aPrefix + QStringLiteral("TransferDollar"), QStringLiteral("DM_FLOAT"), QStringLiteral("50000")},
            {aPrefix + QStringLiteral("TransferBracket"), QStringLiteral("DM_FLOAT"), QStringLiteral("30")},
            {aPrefix + QStringLiteral("TransferPreTransInc"), QStringLiteral("DM_FLOAT"), QStringLiteral("3")},
            {aPrefix + QStringLiteral("TransferDuringInc"), QStringLiteral("DM_FLOAT"), QStringLiteral("3")},
            {aPrefix + QStringLiteral("TargetAct"), QStringLiteral("DM_VARCHAR50"), QStringLiteral("'0'")}};
}

// Extends two tables in one step and also renames a column, which is why it does not go through
// AddAndFillColumns(). All changes to the tables come first, then the reconnect, then the fill
// values in one commit.
class TPensionActTransferOptions : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    // Follows 1065 directly: no step numbered 1066 is registered in this range.
    static int UpdateNumber() { return 1067; }
    static QString ClassName() { return QStringLiteral("TPensionActTransferOptions"); }
    static QString Description() { return QStringLiteral("Retire Account Transfer Options"); }

    // DepIncMethod_ID in SavingsInfo answers for both tables and for the rename.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("SavingsInfo"), QStringLiteral("DepIncMethod_ID"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString savings = QStringLiteral("SavingsInfo");
        const QString person = QStringLiteral("PersonInfo");
        const QList<TNewColumn> deposit = {
            {QStringLiteral("DepIncMethod_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
            {QStringLiteral("DepIncDollar"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")}};
        // An empty prefix, because the columns belong to the savings account itself; in PersonInfo
        // they need the prefix to stand apart from the person's other fields.
        const QList<TNewColumn> savingsTransfer = TransferColumns(QString());
        const QList<TNewColumn> personTransfer = TransferColumns(QStringLiteral("DC"));

        // The results of the calls are kept because FillFirstValues() must be given the columns
        // made now. Filling a column that was there before would overwrite stored choices with the
        // start values.
        const QList<TNewColumn> addedDeposit = AddMissingColumns(savings, deposit);
        // The column is renamed, not replaced, so its stored values carry over without a copy. The
        // rename runs when the old name exists and the new one is free: after a first run the old
        // name is gone, and with both present the statement would fail on a name already in use.
        if (FieldExists(savings, QStringLiteral("AnnIncInDep")) && !FieldExists(savings, QStringLiteral("DEPINCPERCENT")))
            ExecSQL(QStringLiteral("ALTER TABLE SavingsInfo ALTER COLUMN AnnIncInDep TO DEPINCPERCENT"));
        const QList<TNewColumn> addedSavings = AddMissingColumns(savings, savingsTransfer);
        const QList<TNewColumn> addedPerson = AddMissingColumns(person, personTransfer);
        // The fills below name columns made above, so the renewed connection has to come between
        // them.
        ReConnect();
        // The two lists for SavingsInfo are joined so that the table is filled by one call. If
        // none of the columns was new, the joined list is empty and there is no column to fill.
        FillFirstValues(savings, addedDeposit + addedSavings, false);
        FillFirstValues(person, addedPerson, false);
        Commit();
    }
};

// ---------------------------------------------------------------------------
// 1068

class TEmployerRoundTaxes : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1068; }
    static QString ClassName() { return QStringLiteral("TEmployerRoundTaxes"); }
    static QString Description() { return QStringLiteral("Employer Tax Rounding"); }

    // StateTaxRounding_ID answers for the pair.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("EmployerInfo"), QStringLiteral("StateTaxRounding_ID"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // LocalTaxRounding_ID is read again by step 1097, which turns a value other than 0 into a
        // yes/no setting. The 0 filled in here therefore becomes "no rounding of the local tax"
        // for an employer whose value was not changed in between.
        return {{QStringLiteral("EmployerInfo"),
                 {{QStringLiteral("StateTaxRounding_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
                  {QStringLiteral("LocalTaxRounding_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")}}}};
    }
};

// ---------------------------------------------------------------------------
// 1069: the tax-wise distribution columns, completed part by part.

class TCheckTaxWiseFiels : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1069; }
    static QString ClassName() { return QStringLiteral("TCheckTaxWiseFiels"); }
    static QString Description() { return QStringLiteral("Tax Wise Distribution Strategy Update"); }

    // Unlike the one-column tests, this one looks at five columns in four tables, since a database
    // may have some parts of the step and lack others. One missing column is enough to ask for the
    // step, and UpdateDB() then sorts out which parts to add.
    bool RequiresUpdate() override
    {
        return !(FieldExists(QStringLiteral("PensionInfo"), QStringLiteral("RestrictedFundsDistMethod_ID")) &&
                 FieldExists(QStringLiteral("SavingsInfo"), QStringLiteral("TaxDistModel_ID")) &&
                 FieldExists(QStringLiteral("SavingsInfo"), QStringLiteral("TaxModel_ID")) &&
                 FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("DCTaxDistModel_ID")) &&
                 FieldExists(QStringLiteral("IncomeChangeInfo"), QStringLiteral("Change_Percent")));
    }

    // Runs over the parts twice: the first pass adds columns and remembers what it added, the
    // second sets values for just those. Between the passes lies the reconnect, which is why the
    // two cannot be merged into one loop.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The parts in the order their values are set.
        const QList<TTableColumns> parts = {
            {QStringLiteral("PensionInfo"),
             {{QStringLiteral("RestrictedFundsDistMethod_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
              {QStringLiteral("RestrictedFundsTaxMethod_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
              {QStringLiteral("CustomValues"), QStringLiteral("DM_MEMO"), {}}}},
            {QStringLiteral("PensionInfo"),
             {{QStringLiteral("FedStCapitalGainsBracket"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")}}},
            {QStringLiteral("SavingsInfo"),
             {{QStringLiteral("TaxDistModel_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
              {QStringLiteral("TaxDistValue"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")}}},
            {QStringLiteral("PersonInfo"),
             {{QStringLiteral("DCTaxDistModel_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
              {QStringLiteral("DCTaxDistTierCount"), QStringLiteral("DM_INTEGER"), QStringLiteral("1")},
              {QStringLiteral("DCTaxDistTierValue"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")},
              {QStringLiteral("SSPERCENT"), QStringLiteral("DM_FLOAT"), QStringLiteral("100")}}},
            {QStringLiteral("SavingsInfo"),
             {{QStringLiteral("TaxModel_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")}}},
            {QStringLiteral("IncomeChangeInfo"),
             {{QStringLiteral("CHANGE_PERCENT"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")},
              {QStringLiteral("ChANGE_DOLLAR"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")}}},
            {QStringLiteral("RetireDistInfo"), {{QStringLiteral("Taxable"), QStringLiteral("DM_TF"), QStringLiteral("'T'")}}}};

        // Runs parallel to parts: added[i] belongs to parts[i]. A table can occur more than once
        // in parts, so the table name would not do as a key.
        QList<QList<TNewColumn>> added;
        for (const TTableColumns& part : parts)
        {
            // The first column of a part decides for the whole part, so the order inside a part
            // matters. PensionInfo and SavingsInfo appear twice for this reason: a database that
            // has RestrictedFundsDistMethod_ID can still lack FedStCapitalGainsBracket, and as a
            // part of its own that column is still added.
            const bool missing = TableExists(part.Table) && !FieldExists(part.Table, part.Columns.first().Name);
            // A part that is passed over still puts an empty list in, which keeps the indexes of
            // the two lists in line. Without it, added[i] in the loop below would belong to
            // another part.
            added << (missing ? AddMissingColumns(part.Table, part.Columns) : QList<TNewColumn>());
        }
        ReConnect();
        for (int i = 0; i < parts.count(); ++i)
        {
            // An empty list means that the part was there before or that its table is missing. In
            // both cases no value may be set: stored values would be lost, or the update would
            // fail.
            if (added[i].isEmpty())
                continue;
            // The first part also clears the state tax deductions.
            if (i == 0 && FieldExists(QStringLiteral("PensionInfo"), QStringLiteral("StateTaxDeductions")))
                ExecSQL(QStringLiteral("update PensionInfo set StateTaxDeductions = 0"), false);
            // Part 0 sets 0 in its two numeric columns, while CustomValues has no fill value. In
            // PersonInfo, SSPERCENT starts at 100 and the tier count at 1.
            FillFirstValues(parts[i].Table, added[i], false);
        }
        Commit();
    }
};

// ---------------------------------------------------------------------------
// 1070: birth dates before 1900 cannot be right.

class TCheckClientDOB : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1070; }
    static QString ClassName() { return QStringLiteral("TCheckClientDOB"); }
    static QString Description() { return QStringLiteral("Check Client DOB"); }

    // Asks whether at least one such person exists; "first 1" stops the search at the first hit. A
    // person without a birth date does not match, because a comparison with null is not true in
    // SQL.
    bool RequiresUpdate() override
    {
        auto q = CreateCursor(QStringLiteral("select first 1 PERSON_ID from PERSONINFO where DOB < :Earliest"));
        // Dates go in as parameters, so no date format of the server or the machine plays a part.
        q->ParamByName(QStringLiteral("Earliest")).SetDate(EncodeDate(1900, 1, 1));
        q->Open();
        // Right after Open() the cursor stands on the first row, so not being at the end means
        // that a row was found.
        return !q->Eof();
    }

    // Uses the same condition as RequiresUpdate(), so the test is false once the update is
    // committed. The two limits must be changed together: a later date in the test alone would ask
    // for the step again and again.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        auto st = CreateDSQL(QStringLiteral("update PERSONINFO set DOB = :NewDOB where DOB < :Earliest"));
        // The replacement lies after the limit, so a repaired row no longer matches. A birth date
        // of 31 December 1899 becomes 1 January 1970, while 1 January 1900 itself is kept, since
        // the comparison is a strict "less than".
        st->ParamByName(QStringLiteral("NewDOB")).SetDate(EncodeDate(1970, 1, 1));
        st->ParamByName(QStringLiteral("Earliest")).SetDate(EncodeDate(1900, 1, 1));
        st->Execute();
        Commit();
    }
};

// ---------------------------------------------------------------------------
// 1071

class TCustomPensionPlanName : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1071; }
    static QString ClassName() { return QStringLiteral("TCustomPensionPlanName"); }
    static QString Description() { return QStringLiteral("Add custom naming of retirement plan"); }

    // Both the domain and the column must be there. Testing the column alone would miss a database
    // that has the column but lacks the domain.
    bool RequiresUpdate() override
    {
        return !(DomainExists(QStringLiteral("DM_VARCHAR30")) &&
                 FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("CustomPlanName")));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The domain comes first, because the column below is declared with it and cannot be added
        // while it is unknown.
        CreateDomainIfMissing(QStringLiteral("DM_VARCHAR30"),
                              QStringLiteral("CREATE DOMAIN DM_VARCHAR30 AS VARCHAR(30)"));
        // No fill value is given and the returned list is not used: existing persons have no plan
        // name of their own, so no update and no commit of data follow.
        AddMissingColumns(QStringLiteral("PersonInfo"),
                          {{QStringLiteral("CustomPlanName"), QStringLiteral("DM_VARCHAR30"), {}}});
        ReConnect();
    }
};

// ---------------------------------------------------------------------------
// 1072: account names longer than 30 characters need room again.

class TCheckOtherActNames : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1072; }
    static QString ClassName() { return QStringLiteral("TCheckOtherActNames"); }
    static QString Description() { return QStringLiteral("Checking Account Names"); }

    // Goes by the stored names and not by the column's domain: a name of 30 characters passes, one
    // of 31 asks for the step. A null name has a null length and does not count.
    bool RequiresUpdate() override
    {
        // The column test comes first in the condition, so the query is not sent for a column that
        // does not exist, where it would fail.
        for (const auto& c : Columns())
            if (FieldExists(c.first, c.second) &&
                HasRow(QStringLiteral("select first 1 1 from %1 where char_length(%2) > 30").arg(c.first, c.second)))
                return true;
        return false;
    }

    // Widens both columns even when just one of them holds a long name, so the two account name
    // columns keep the same size. A column that does not exist is passed over.
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        for (const auto& c : Columns())
            if (FieldExists(c.first, c.second))
                SwitchTextDomain(c.first, c.second, QStringLiteral("DM_VARCHAR50"), aStatus);
        ReConnect();
    }

private:
    // Shared by the test and the update so that both look at the same columns. These are the first
    // two of the three columns of step 1063; SAVINGSINFO is not touched here and keeps what that
    // step gave it.
    static QList<QPair<QString, QString>> Columns()
    {
        return {{QStringLiteral("KNOWNINCOMEINFO"), QStringLiteral("KNOWNSAVIGNS_NAME")},
                {QStringLiteral("CASHINFUSIONINFO"), QStringLiteral("FUND_NAME")}};
    }
};

// ---------------------------------------------------------------------------
// 1073

class TRetireActContribChanges : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1073; }
    static QString ClassName() { return QStringLiteral("TRetireActContribChanges"); }
    static QString Description() { return QStringLiteral("Changes to Retirement Account Contributions"); }

    // LimitClass_ID in SavingsInfo answers for both tables, including the PersonInfo columns.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("SavingsInfo"), QStringLiteral("LimitClass_ID"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // None of these columns has a fill value, so code that reads them has to expect null in
        // rows that existed before. DepIncPercentage is a column of its own and not the
        // DEPINCPERCENT that step 1067 makes by renaming; DCEEContribIncPercent and
        // DCEEContribIncPercentage are likewise two separate columns.
        return {{QStringLiteral("SavingsInfo"),
                 {{QStringLiteral("LimitClass_ID"), QStringLiteral("DM_INTEGER"), {}},
                  {QStringLiteral("DepIncTerm"), QStringLiteral("DM_FLOAT"), {}},
                  {QStringLiteral("DETAILCUSTOMIZE_ID"), QStringLiteral("DM_INTEGER"), {}},
                  {QStringLiteral("DetailCustomizeData"), QStringLiteral("DM_MEMO"), {}},
                  {QStringLiteral("DepIncPercentage"), QStringLiteral("DM_FLOAT"), {}}}},
                {QStringLiteral("PersonInfo"),
                 {{QStringLiteral("DCEEElectiveDollar"), QStringLiteral("DM_INTEGER"), {}},
                  {QStringLiteral("DCEEContribMethod_ID"), QStringLiteral("DM_INTEGER"), {}},
                  {QStringLiteral("DCEEContribIncMethod_ID"), QStringLiteral("DM_INTEGER"), {}},
                  {QStringLiteral("DCEEContribIncTerm"), QStringLiteral("DM_FLOAT"), {}},
                  {QStringLiteral("DCEEContribIncPercent"), QStringLiteral("DM_FLOAT"), {}},
                  {QStringLiteral("DCEEContribIncPercentage"), QStringLiteral("DM_FLOAT"), {}},
                  {QStringLiteral("DCEEContribIncDollar"), QStringLiteral("DM_FLOAT"), {}},
                  {QStringLiteral("DCEEContribChangeEventType_ID"), QStringLiteral("DM_INTEGER"), {}},
                  {QStringLiteral("DCEEContribChangeEventDetails"), QStringLiteral("DM_MEMO"), {}}}}};
    }
};

// ---------------------------------------------------------------------------
// 1074, 1075, 1077, 1078, 1080

class TFedLTCInsInfo : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1074; }
    static QString ClassName() { return QStringLiteral("TFedLTCInsInfo"); }
    static QString Description() { return QStringLiteral("Federal LTC Insurance"); }

    // The step adds a single column, so here the test covers all that UpdateDB() does.
    bool RequiresUpdate() override { return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("FedLTCI")); }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // A memo column without a fill value: existing persons have no text in it until one is
        // written.
        return {{QStringLiteral("PersonInfo"), {{QStringLiteral("FedLTCI"), QStringLiteral("DM_MEMO"), {}}}}};
    }
};

// Adds when and how the federal distribution starts, and a flag for a group of workers, to each
// person.
class TFedDistStartTime : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1075; }
    static QString ClassName() { return QStringLiteral("TFedDistStartTime"); }
    static QString Description() { return QStringLiteral("FERS/CSRS Fields"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("FedDistStartMethod_ID"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // The domain text of FedIsVAorPostalWorker carries a DEFAULT clause, which is for rows
        // inserted later, while the fill value 'F' is for rows already there. Both are needed for
        // old and new persons to start with F. The start age of 65 goes into a DM_FLOAT column, so
        // fractions of a year fit.
        return {{QStringLiteral("PersonInfo"),
                 {{QStringLiteral("FedDistStartMethod_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
                  {QStringLiteral("FedDistStartAge"), QStringLiteral("DM_FLOAT"), QStringLiteral("65")},
                  {QStringLiteral("FedIsVAorPostalWorker"), QStringLiteral("DM_TF DEFAULT 'F'"), QStringLiteral("'F'")}}}};
    }
};

// Gives known income accounts a tax tier priority, as step 1064 did for the person's Roth account.
class TKnownIncomeInfoTaxTierPriority : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    // Follows 1075: no step numbered 1076 is registered in this range.
    static int UpdateNumber() { return 1077; }
    static QString ClassName() { return QStringLiteral("TKnownIncomeInfoTaxTierPriority"); }
    static QString Description() { return QStringLiteral("Known Income Accounts Tax Information"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("KnownIncomeInfo"), QStringLiteral("TaxTierPriorityMethod_ID"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // Without a fill value, unlike the Roth counterpart of step 1064, which starts at 0.
        // Existing accounts therefore hold null here, which a reader has to tell apart from method
        // 0.
        return {{QStringLiteral("KnownIncomeInfo"),
                 {{QStringLiteral("TaxTierPriorityMethod_ID"), QStringLiteral("DM_INTEGER"), {}}}}};
    }
};

// Adds a yes/no choice about compounding to known income accounts and switches it on for the
// accounts already stored.
class TKnownIncomeCompoundGrowth : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1078; }
    static QString ClassName() { return QStringLiteral("TKnownIncomeCompoundGrowth"); }
    static QString Description() { return QStringLiteral("Known income compounding"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("KnownIncomeInfo"), QStringLiteral("COMPOUNDGROWTH"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // The domain DM_TF_T and the fill value agree on T here, so old and new rows start alike.
        // Step 1080 uses the same domain with the opposite fill value.
        return {{QStringLiteral("KnownIncomeInfo"),
                 {{QStringLiteral("COMPOUNDGROWTH"), QStringLiteral("DM_TF_T"), QStringLiteral("'T'")}}}};
    }
};

// Stands before step 1079 in the source but after it in the list built by
// AddDBUpdates1059To1097(); the registration, not the place in the source, gives the order.
class TFedFERSVATitle38Worker : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1080; }
    static QString ClassName() { return QStringLiteral("TFedFERSVATitle38Worker"); }
    static QString Description() { return QStringLiteral("Federal FERS Sick Leave"); }


    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("FedFERSVATitle38Worker"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    // The domain defaults new rows to T; existing persons get F.
    static QList<TTableColumns> Tables()
    {
        // The quoted 'F' overrides what the domain's default would suggest for persons already
        // stored. Leaving the fill value out would not give them T either, since a default applies
        // when a row is inserted and not to rows that exist.
        return {{QStringLiteral("PersonInfo"),
                 {{QStringLiteral("FedFERSVATitle38Worker"), QStringLiteral("DM_TF_T"), QStringLiteral("'F'")}}}};
    }
};

// ---------------------------------------------------------------------------
// 1079, 1081, 1082: per-client data tables (a key, the client, a text).

class TNTierSplitAnnuity : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1079; }
    static QString ClassName() { return QStringLiteral("TNTierSplitAnnuity"); }
    static QString Description() { return QStringLiteral("N-tier Split Annuity"); }

    // The test is for the whole table: a database that has it is taken as done.
    bool RequiresUpdate() override { return !TableExists(QStringLiteral("NTierAnnuityInfo")); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The table, its key column, its constraints and its trigger are named in full because the
        // names follow no single pattern. This trigger name starts with TRIG_, for example, while
        // those of steps 1081 and 1082 do not. Deriving the names from the table name would change
        // some of them.
        AddClientDataTable(QStringLiteral("NTierAnnuityInfo"), QStringLiteral("NTier_ID"),
                           QStringLiteral("NTierAnnuityInfo_PK"), QStringLiteral("NTierAnnuityInfo_FK1"),
                           QStringLiteral("TRIG_NTierAnnuityInfo_BU"));
        ReConnect();
    }
};

// Same form as step 1079, with a table for Roth conversion data.
class TRothConversionData : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1081; }
    static QString ClassName() { return QStringLiteral("TRothConversionData"); }
    static QString Description() { return QStringLiteral("Roth Conversion Data"); }

    bool RequiresUpdate() override { return !TableExists(QStringLiteral("RothConversionInfo")); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The foreign key is RothConversion_FK1, without the "Info" that the primary key name has.
        // The names are passed as they are meant to appear in the database.
        AddClientDataTable(QStringLiteral("RothConversionInfo"), QStringLiteral("RothConversion_ID"),
                           QStringLiteral("RothConversionInfo_PK"), QStringLiteral("RothConversion_FK1"),
                           QStringLiteral("RothConversionInfo_BU"));
        ReConnect();
    }
};

// Third table of the same form, for the data on life insurance needs.
class TLifeInsNeedData : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1082; }
    static QString ClassName() { return QStringLiteral("TLifeInsNeedData"); }
    static QString Description() { return QStringLiteral("Life Insurance Need Data"); }

    bool RequiresUpdate() override { return !TableExists(QStringLiteral("LifeInsNeedInfo")); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Names follow the pattern of step 1081: "Info" in the table, primary key and trigger
        // names, none in the foreign key.
        AddClientDataTable(QStringLiteral("LifeInsNeedInfo"), QStringLiteral("LifeInsNeed_ID"),
                           QStringLiteral("LifeInsNeedInfo_PK"), QStringLiteral("LifeInsNeed_FK1"),
                           QStringLiteral("LifeInsNeedInfo_BU"));
        ReConnect();
    }
};

// ---------------------------------------------------------------------------
// 1083

class TTaxDeferralFields : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1083; }
    static QString ClassName() { return QStringLiteral("TTaxDeferralFields"); }
    static QString Description() { return QStringLiteral("Add Tax Deferral fields"); }

    // DistTaxRate is the first of six columns and answers for the others and for the two old
    // columns that go.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("TaxDeferralInfo"), QStringLiteral("DistTaxRate"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString table = QStringLiteral("TaxDeferralInfo");
        // The fill value is a column name, so each row's DistTaxRate starts with its own
        // Marginal_Tax_Rate: a row with 28 gets 28. A database without the old column gets an
        // empty fill value, since an update that names a missing column would fail.
        const QString rateFill = FieldExists(table, QStringLiteral("Marginal_Tax_Rate")) ? QStringLiteral("Marginal_Tax_Rate")
                                                                                         : QString();
        const QList<TNewColumn> columns = {
            {QStringLiteral("DistTaxRate"), QStringLiteral("DM_FLOAT"), rateFill},
            {QStringLiteral("Income"), QStringLiteral("DM_FLOAT"), QStringLiteral("5000")},
            {QStringLiteral("PAYPERYEAR"), QStringLiteral("DM_INTEGER"), QStringLiteral("12")},
            {QStringLiteral("RAISES"), QStringLiteral("DM_FLOAT"), QStringLiteral("3")},
            {QStringLiteral("DOLLAR_INC"), QStringLiteral("DM_FLOAT"), QStringLiteral("50")},
            {QStringLiteral("PERCENT_INC"), QStringLiteral("DM_FLOAT"), QStringLiteral("3")}};
        // The third argument lists old columns that go in the same call. Marginal_Tax_Rate must
        // not be among them: the fill below still reads it after this call.
        const QList<TNewColumn> added = AddMissingColumns(
            table, columns, {QStringLiteral("ANNUAL_INCREASE_IN_DEP"), QStringLiteral("Deposits_Made_At")});
        ReConnect();
        // Income, pay periods and raises get fixed start values for existing rows (5000, 12, 3, 50
        // and 3); just the tax rate comes from stored data.
        FillFirstValues(table, added, false);
        Commit();
    }
};

// ---------------------------------------------------------------------------
// 1084, 1085

class TPaycheckSelfEmployTaxDue : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1084; }
    static QString ClassName() { return QStringLiteral("TPaycheckSelfEmployTaxDue"); }
    static QString Description() { return QStringLiteral("Self Employment Tax Field"); }

    // Step 1097 drops the column again; once it has run (EmployerInfo has
    // its Config), a repeated test must not bring the column back.
    bool RequiresUpdate() override
    {
        // Three situations arise. With neither column present the step is wanted. With
        // SelfEmploymentTaxDue present it has been done. With the column missing but Config
        // present, step 1097 has removed it and the answer stays no.
        return !FieldExists(QStringLiteral("PaycheckFederalInfo"), QStringLiteral("SelfEmploymentTaxDue")) &&
               !FieldExists(QStringLiteral("EmployerInfo"), QStringLiteral("Config"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    // The column has no fill value. Step 1097 drops it under the spelling SELFEMPLOYMENTTAXDUE,
    // which is the same name to Firebird when it is written without quotes.
    static QList<TTableColumns> Tables()
    {
        return {{QStringLiteral("PaycheckFederalInfo"),
                 {{QStringLiteral("SelfEmploymentTaxDue"), QStringLiteral("DM_FLOAT"), {}}}}};
    }
};

// Adds two groups of fields to each person: one for the CSRS offset and one for the windfall
// elimination provision.
class TCSRSOffsetSSWEBFields : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1085; }
    static QString ClassName() { return QStringLiteral("TCSRSOffsetSSWEBFields"); }
    static QString Description() { return QStringLiteral("SS Windfall Elimination Provision and CSRS Offset Fields"); }

    // The test column is the second in the list, not the first; like the other one-column tests it
    // answers for the whole step.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("CSRSOffset62SS"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    // The day number can be checked by hand: 1 January 1900 is day 2, the 83 years to 1983 have 83
    // * 365 = 30295 days, and 20 leap days fall in 1904 to 1980, so 2 + 30295 + 20 = 30317. The
    // date is kept in a DM_INTEGER column, so a replacement value must be a day number too.
    static QList<TTableColumns> Tables()
    {
        // 30317: 1 January 1983 as a day number from 30 December 1899.
        return {{QStringLiteral("PersonInfo"),
                 {{QStringLiteral("CSRSOffsetDate"), QStringLiteral("DM_INTEGER"), QStringLiteral("30317")},
                  {QStringLiteral("CSRSOffset62SS"), QStringLiteral("DM_FLOAT"), QStringLiteral("2000")},
                  {QStringLiteral("CSRSOffset62OffsetSS"), QStringLiteral("DM_FLOAT"), QStringLiteral("1800")},
                  {QStringLiteral("CSRSOffsetCustomSSInflation"), QStringLiteral("DM_TF"), QStringLiteral("'F'")},
                  {QStringLiteral("CSRSOffsetSSInflation"), QStringLiteral("DM_FLOAT"), QStringLiteral("2.5")},
                  {QStringLiteral("SSWEP"), QStringLiteral("DM_TF"), QStringLiteral("'F'")},
                  {QStringLiteral("SSWEPYears"), QStringLiteral("DM_INTEGER"), QStringLiteral("30")},
                  {QStringLiteral("SSIncomeYears"), QStringLiteral("DM_INTEGER"), QStringLiteral("35")}}}};
    }
};

// ---------------------------------------------------------------------------
// 1086: only while the paycheck projection tables exist.

class TPayProjRothBalance : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1086; }
    static QString ClassName() { return QStringLiteral("TPayProjRothBalance"); }
    static QString Description() { return QStringLiteral("Paycheck Projection Roth Account Balance"); }

    // The table test has to come first. A missing table has no such column either, so without it
    // the step would be asked for after step 1097 has dropped PaycheckProjInfo, and would try to
    // extend a table that is gone.
    bool RequiresUpdate() override
    {
        return TableExists(QStringLiteral("PaycheckProjInfo")) &&
               !FieldExists(QStringLiteral("PaycheckProjInfo"), QStringLiteral("RothActBalance"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // The column lives as long as its table: step 1097 drops the table together with it.
        return {{QStringLiteral("PaycheckProjInfo"),
                 {{QStringLiteral("RothActBalance"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")}}}};
    }
};

// ---------------------------------------------------------------------------
// 1087 to 1095: one to six columns each.

class TCBPOOptOut : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1087; }
    static QString ClassName() { return QStringLiteral("TCBPOOptOut"); }
    static QString Description() { return QStringLiteral("Customs and Border Patrol Officers"); }

    // Single column, so the test covers the whole step.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("FedCBPOOptOut"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // Existing persons start with F, so the option is not taken for them until it is set.
        return {{QStringLiteral("PersonInfo"), {{QStringLiteral("FedCBPOOptOut"), QStringLiteral("DM_TF"), QStringLiteral("'F'")}}}};
    }
};

// Gives PensionInfo a free text field, so that further settings can be stored without a column for
// each.
class TPensionSettingsField : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1088; }
    static QString ClassName() { return QStringLiteral("TPensionSettingsField"); }
    static QString Description() { return QStringLiteral("Duruz Edi and Gap Analysis Settings"); }

    bool RequiresUpdate() override { return !FieldExists(QStringLiteral("PensionInfo"), QStringLiteral("Settings")); }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // No fill value: a reader has to take a missing text as "no settings stored".
        return {{QStringLiteral("PensionInfo"), {{QStringLiteral("Settings"), QStringLiteral("DM_MEMO"), {}}}}};
    }
};

// Adds a method and a value for the age 62 amount of the FERS supplement.
class TFERSupplementSSValueMethod : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1089; }
    static QString ClassName() { return QStringLiteral("TFERSupplementSSValueMethod"); }
    static QString Description() { return QStringLiteral("FERS Supplement Age 62 Value Method"); }

    // The method column answers for both; the value column is added along with it.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("FERSuppAge62Method_ID"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // Method and value both start at 0 for existing persons. The value is a DM_FLOAT and the
        // method a whole number, so their fill values look alike but go into different types.
        return {{QStringLiteral("PersonInfo"),
                 {{QStringLiteral("FERSuppAge62Method_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
                  {QStringLiteral("FERSuppAge62Value"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")}}}};
    }
};

// Adds a yes/no option for the 15 year catch-up to MEAInfo.
class TMACAllow15YearCatchup : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1090; }
    static QString ClassName() { return QStringLiteral("TMACAllow15YearCatchup"); }
    static QString Description() { return QStringLiteral("MEA 15 Year Catchup Option"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("MEAInfo"), QStringLiteral("Allow15YearCatchUp"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // Filled with T, unlike the opt-out of step 1087: rows already stored have the catch-up
        // allowed until it is switched off.
        return {{QStringLiteral("MEAInfo"), {{QStringLiteral("Allow15YearCatchUp"), QStringLiteral("DM_TF"), QStringLiteral("'T'")}}}};
    }
};

// Adds the client's risk profile as a number.
class TClientRiskProfile : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1091; }
    static QString ClassName() { return QStringLiteral("TClientRiskProfile"); }
    static QString Description() { return QStringLiteral("Client Risk Profile"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("ClientInfo"), QStringLiteral("RiskProfile_ID"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // Left without a fill value, so a client with no profile chosen holds null and is not
        // mistaken for one with profile 0.
        return {{QStringLiteral("ClientInfo"), {{QStringLiteral("RiskProfile_ID"), QStringLiteral("DM_INTEGER"), {}}}}};
    }
};

// Adds a single inflation rate and an input mode to the pension data.
class TPensionInflatoinOneNumber : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1092; }
    static QString ClassName() { return QStringLiteral("TPensionInflatoinOneNumber"); }
    static QString Description() { return QStringLiteral("Gap Analysis Inflation Option and Input Mode"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PensionInfo"), QStringLiteral("OneInflation"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // Inflation without quotes is a column of the same table, so a row with an inflation of
        // 3.5 starts with a OneInflation of 3.5. Put in inner quotes it would be the word itself,
        // which a float column cannot take. The value is copied once; later changes to one column
        // do not reach the other.
        return {{QStringLiteral("PensionInfo"),
                 {{QStringLiteral("OneInflation"), QStringLiteral("DM_FLOAT"), QStringLiteral("Inflation")},
                  {QStringLiteral("InputMode"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")}}}};
    }
};

// Adds a spouse annuity rate for the person's DC plan.
class TPersonDCSpouseAnnuityRate : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1093; }
    static QString ClassName() { return QStringLiteral("TPersonDCSpouseAnnuityRate"); }
    static QString Description() { return QStringLiteral("Spouse Annuity Rate"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("DCSpouseAnnuityRate"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // Existing persons start at a rate of 0, a number that can be used in arithmetic, where a
        // null would make the whole result null.
        return {{QStringLiteral("PersonInfo"),
                 {{QStringLiteral("DCSpouseAnnuityRate"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")}}}};
    }
};

// Adds how and from when a person's raises apply.
class TPersonRaiseFrequency : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1094; }
    static QString ClassName() { return QStringLiteral("TPersonRaiseFrequency"); }
    static QString Description() { return QStringLiteral("Gap Analysis Raise Config"); }


    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("RaiseMethod_ID"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    // The raise start date stays null.
    static QList<TTableColumns> Tables()
    {
        // RaiseStartDate is a DM_INTEGER like CSRSOffsetDate in step 1085. A 0 would be a real day
        // number, so null is what marks "no date given", and a reader has to test for it.
        return {{QStringLiteral("PersonInfo"),
                 {{QStringLiteral("RaiseMethod_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
                  {QStringLiteral("RaiseStartDate"), QStringLiteral("DM_INTEGER"), QStringLiteral("null")}}}};
    }
};

// Adds the fields with which a person's defined-benefit plan can have a COLA of its own.
class TPersonCustomDBCOLA : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1095; }
    static QString ClassName() { return QStringLiteral("TPersonCustomDBCOLA"); }
    static QString Description() { return QStringLiteral("Custom COLA for DB plans"); }

    // DBOverrideCOLA, the first of the six columns, answers for the others.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("DBOverrideCOLA"));
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { AddAndFillColumns(Tables()); }

private:
    static QList<TTableColumns> Tables()
    {
        // The override flag starts as F, while the figures behind it get usable values (3, 100 and
        // 3), so that switching the flag on later does not meet null fields.
        return {{QStringLiteral("PersonInfo"),
                 {{QStringLiteral("DBOverrideCOLA"), QStringLiteral("DM_TF"), QStringLiteral("'F'")},
                  {QStringLiteral("DBCOLAIncMethod_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
                  {QStringLiteral("DBCOLAIncFreq_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
                  {QStringLiteral("DBMaxCOLARate"), QStringLiteral("DM_FLOAT"), QStringLiteral("3")},
                  {QStringLiteral("DBPercentOfCOLA"), QStringLiteral("DM_FLOAT"), QStringLiteral("100")},
                  {QStringLiteral("DBFixedCOLARate"), QStringLiteral("DM_FLOAT"), QStringLiteral("3")}}}};
    }
};

// ---------------------------------------------------------------------------
// 1096: employers at the standard FICA rate use the default rates.

class TERDefaultFICAMedicareRates : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1096; }
    static QString ClassName() { return QStringLiteral("TERDefaultFICAMedicareRates"); }
    static QString Description() { return QStringLiteral("Employer default FICA and Medicare rates"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("EmployerInfo"), QStringLiteral("UseDefaultFICAMedicareRate"));
    }
    // Works in two moves: first all employers get T, then those with another FICA rate are set
    // back to F. An employer at 6.2 ends with T, one at 5 with F. An employer without a rate keeps
    // T, because a comparison with null is not true.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The false leaves the commit to the end of this method, so the T for all employers is not
        // settled before the exceptions are set. The result holds one list of added columns for
        // each table in Tables().
        const QList<QList<TNewColumn>> added = AddAndFillColumns(Tables(), false);
        // There is one table, so first() is the list for EmployerInfo. An empty list means that
        // the column was there before; the update is then left out, because it would undo choices
        // made since. FICA is tested too, as the statement cannot run without it.
        if (!added.first().isEmpty() && FieldExists(QStringLiteral("EmployerInfo"), QStringLiteral("FICA")))
            ExecSQL(QStringLiteral("update EmployerInfo set UseDefaultFICAMedicareRate = 'F' where FICA <> 6.2"),
                    false);
        Commit();
    }

private:
    static QList<TTableColumns> Tables()
    {
        // The step relies on this fill value: the update in UpdateDB() writes F alone and expects
        // the remaining rows to hold T already.
        return {{QStringLiteral("EmployerInfo"),
                 {{QStringLiteral("UseDefaultFICAMedicareRate"), QStringLiteral("DM_TF"), QStringLiteral("'T'")}}}};
    }
};

// ---------------------------------------------------------------------------
// 1097: employer and paycheck local-tax settings move into settings texts;
// the paycheck projection tables go.

class TERConfigMemoField : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1097; }
    static QString ClassName() { return QStringLiteral("TERConfigMemoField"); }
    static QString Description() { return QStringLiteral("State and Local Tax Options"); }

    // One employer's facts for the conversion.
    class TEmployer
    {
    public:
        // Set by WriteEmployerConfigs() right after the object is made. Until then it is 0, and
        // ByID(0) would find the object.
        int EmployerId = 0;
        // Decides in WritePaycheckLocalTaxes() whether the paychecks of this employer keep their
        // local tax amount.
        bool HideLocalTaxes = false;
    };

    // Owns its employers.
    class TEmployerList
    {
    public:
        // Returns a pointer that the list goes on owning; the caller fills it in and must not
        // delete it. The objects are allocated one by one, so the pointer stays valid when the
        // vector grows and moves its entries.
        TEmployer* NewEmployer()
        {
            FItems.push_back(std::make_unique<TEmployer>());
            return FItems.back().get();
        }
        // Searches from the front and returns the first match, or null for an unknown number,
        // which the caller has to test for. The pointer is valid as long as the list lives.
        TEmployer* ByID(int aID) const
        {
            for (const auto& e : FItems)
                if (e->EmployerId == aID)
                    return e.get();
            return nullptr;
        }
        int Count() const { return static_cast<int>(FItems.size()); }

    private:
        std::vector<std::unique_ptr<TEmployer>> FItems;
    };

    // Config is also what the test of step 1084 looks at to learn that this step has run. Renaming
    // the column here means changing it there as well.
    bool RequiresUpdate() override { return !FieldExists(QStringLiteral("EmployerInfo"), QStringLiteral("Config")); }

    // Moves data from old columns into new ones, so the order is fixed: remove surplus paychecks,
    // add the new columns, reconnect, convert, commit, and drop the sources last. Old columns
    // whose values are not converted go early, together with the adding. Each conversion tests its
    // old column first, so it is skipped where that column is already gone.
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        const QString paycheck = QStringLiteral("PaycheckInfo");
        const QString employer = QStringLiteral("EmployerInfo");
        const QString altPaycheck = QStringLiteral("AltPaycheckInfo");
        const QString federal = QStringLiteral("PaycheckFederalInfo");

        // 1. Only one paycheck per sequence is kept.
        if (FieldExists(paycheck, QStringLiteral("Sequence")))
        {
            // Counted before the delete, just for the message; with no such paycheck nothing is
            // reported.
            const int second = FirstValue(QStringLiteral("select count(*) from PaycheckInfo where Sequence = 2")).toInt();
            if (second > 0)
                Report({}, QStringLiteral("Removing %1 second-sequence paychecks").arg(second));
            // Has to run before Sequence is dropped below: without that column the second
            // paychecks could no longer be told from the first. It also comes before
            // FillPersonPaycheckValues(), which picks one paycheck per person and must not find
            // these.
            ExecSQL(QStringLiteral("delete from PaycheckInfo where Sequence = 2"));
        }

        // 2. to 6. The new columns, and the old ones that go now.
        const QStringList sp = {QStringLiteral("SP_AfterAfterTaxRet"), QStringLiteral("SP_AfterUnion"),
                                QStringLiteral("SP_AfterCreditUnion"), QStringLiteral("SP_AfterMedical"),
                                QStringLiteral("SP_AfterDental"),      QStringLiteral("SP_AfterOrtho"),
                                QStringLiteral("SP_AfterVision"),      QStringLiteral("SP_AfterLTD"),
                                QStringLiteral("SP_AfterCancerIns"),   QStringLiteral("SP_AfterLifeIns"),
                                QStringLiteral("SP_AfterCoPays"),      QStringLiteral("SP_AfterChildCare"),
                                QStringLiteral("SP_AfterOther")};
        // The list sp goes from EmployerInfo here and from PaycheckInfo further down, as both
        // tables carry columns with these names. LocalTaxMethod_ID and the other local tax columns
        // are not in the list, because WriteEmployerConfigs() still reads them.
        AddMissingColumns(employer,
                          {{QStringLiteral("Config"), QStringLiteral("DM_MEMO"), {}},
                           {QStringLiteral("PensionPlanPrompt"), QStringLiteral("DM_VARCHAR50"), {}},
                           {QStringLiteral("PensionValueOverride"), QStringLiteral("DM_TF"), {}}},
                          sp);
        // Added without fill values; FillPersonPaycheckValues() sets all five after the reconnect.
        AddMissingColumns(QStringLiteral("PersonInfo"),
                          {{QStringLiteral("PayProjCOLA"), QStringLiteral("DM_FLOAT"), {}},
                           {QStringLiteral("PayProjAccumROR"), QStringLiteral("DM_FLOAT"), {}},
                           {QStringLiteral("PayProjPayoutROR"), QStringLiteral("DM_FLOAT"), {}},
                           {QStringLiteral("PayProj457Balance"), QStringLiteral("DM_FLOAT"), {}},
                           {QStringLiteral("PayProj457RothBalance"), QStringLiteral("DM_FLOAT"), {}}});
        // Goes before the columns do: Firebird refuses to drop a column that a constraint still
        // refers to. The test lets a database without this constraint pass.
        if (ConstraintExists(paycheck, QStringLiteral("PAYCHECKINFO_CT1")))
            ExecSQL(QStringLiteral("ALTER TABLE PaycheckInfo DROP CONSTRAINT PAYCHECKINFO_CT1"));
        // Collects the columns that go without being converted. StAllow and LOCALTAX are left out
        // on purpose of the order: later stages still read them, and they are dropped at the end.
        QStringList paycheckDrops = {QStringLiteral("Sequence"), QStringLiteral("SP_AFTERADDINCOME"),
                                     QStringLiteral("SP_USEERVALUES")};
        paycheckDrops << sp;
        paycheckDrops << QStringList{QStringLiteral("SEC125_MEDICAL"),   QStringLiteral("SEC125_DENTAL"),
                                     QStringLiteral("SEC125_ORTHO"),     QStringLiteral("SEC125_VISION"),
                                     QStringLiteral("SEC125_LTD"),       QStringLiteral("SEC125_CANCERINS"),
                                     QStringLiteral("SEC125_LIFEINS"),   QStringLiteral("SEC125_COPAYS"),
                                     QStringLiteral("SEC125_CHILDCARE"), QStringLiteral("SEC125_OTHER")};
        paycheckDrops << QStringList{QStringLiteral("AFTERTAX_RETIRE"),    QStringLiteral("AFTERTAX_UNIONDUES"),
                                     QStringLiteral("AFTERTAX_CREDITUNION"), QStringLiteral("AFTERTAX_MEDICAL"),
                                     QStringLiteral("AFTERTAX_DENTAL"),    QStringLiteral("AFTERTAX_ORTHO"),
                                     QStringLiteral("AFTERTAX_VISION"),    QStringLiteral("AFTERTAX_LTD"),
                                     QStringLiteral("AFTERTAX_CANCERINS"), QStringLiteral("AFTERTAX_LIFEINS"),
                                     QStringLiteral("AFTERTAX_COPAYS"),    QStringLiteral("AFTERTAX_CHILDCARE"),
                                     QStringLiteral("AFTERTAX_OTHER")};
        // Shared by PaycheckInfo and AltPaycheckInfo, because SplitStateAllowance() runs on both
        // and writes these two columns in either.
        const QList<TNewColumn> allowance = {{QStringLiteral("StateAllow"), QStringLiteral("DM_INTEGER"), {}},
                                             {QStringLiteral("StateAddAllow"), QStringLiteral("DM_INTEGER"), {}}};
        // Data is the settings text that WritePaycheckLocalTaxes() fills; it must exist before
        // that method runs.
        AddMissingColumns(paycheck,
                          QList<TNewColumn>{{QStringLiteral("Data"), QStringLiteral("DM_MEMO"), {}}} + allowance,
                          paycheckDrops);
        AddMissingColumns(altPaycheck, allowance);
        // Adds the spouse's yearly figures and removes the old state fields in one call.
        // SELFEMPLOYMENTTAXDUE is the column of step 1084, whose test knows that it is gone from
        // here on.
        AddMissingColumns(federal,
                          {{QStringLiteral("IncludeSpouseAnnual"), QStringLiteral("DM_TF"), {}},
                           {QStringLiteral("SpouseAnnualIncome"), QStringLiteral("DM_FLOAT"), {}},
                           {QStringLiteral("SpouseAnnualFedTaxes"), QStringLiteral("DM_FLOAT"), {}},
                           {QStringLiteral("SpouseAnnualStateTaxes"), QStringLiteral("DM_FLOAT"), {}}},
                          {QStringLiteral("STATEINCOME"), QStringLiteral("STATEDEDUCTIONS"),
                           QStringLiteral("STATECREDIT"), QStringLiteral("SELFEMPLOYMENTTAXDUE")});

        // 7.
        ReConnect();
        // Touches rows without a value, so a flag already set is kept. The three spouse amounts
        // get no start value.
        ExecSQL(QStringLiteral("update PaycheckFederalInfo set IncludeSpouseAnnual = 'F' where IncludeSpouseAnnual is null"));
        // Has no condition, so all employers get the prompt "Pension" and the override T.
        ExecSQL(QStringLiteral("update EmployerInfo set PensionPlanPrompt = 'Pension', PensionValueOverride = 'T'"));

        // 8. to 11. The data, committed together; the old columns are still there.
        TEmployerList employers;
        // LocalTaxMethod_ID stands for the whole group of old local tax columns that the query in
        // WriteEmployerConfigs() names.
        if (FieldExists(employer, QStringLiteral("LocalTaxMethod_ID")))
        {
            Report(aStatus, QStringLiteral("Employer local taxes"));
            WriteEmployerConfigs(employers);
        }
        FillPersonPaycheckValues();
        // Called for each of the two tables that had StAllow; the method itself tests whether the
        // column is still there.
        SplitStateAllowance(paycheck);
        SplitStateAllowance(altPaycheck);
        if (FieldExists(paycheck, QStringLiteral("LOCALTAX")))
        {
            Report(aStatus, QStringLiteral("Paycheck local taxes"));
            WritePaycheckLocalTaxes(employers);
        }
        // Settles the converted values before their sources are dropped. If one of the conversions
        // fails, this line is not reached and the old columns still hold the data for another run.
        Commit();

        // 12. What the settings texts replace.
        DropExistingColumns(paycheck, {QStringLiteral("StAllow"), QStringLiteral("LOCALTAX")});
        // Comes after SplitStateAllowance() has taken both numbers out of the column; dropped
        // earlier, the allowances would be lost.
        DropExistingColumns(altPaycheck, {QStringLiteral("StAllow")});
        // The years refer to their projection: they go first.
        DropTableIfExists(QStringLiteral("PaycheckProjYearsInfo"));
        DropTableIfExists(QStringLiteral("PaycheckProjInfo"));
        // The generators follow their tables: Firebird does not drop a generator while a trigger
        // uses it, and a table's triggers go with the table.
        DropGeneratorIfExists(QStringLiteral("GEN_PAYCHECKPROJ_ID"));
        DropGeneratorIfExists(QStringLiteral("GEN_PAYCHECKPROJYEARS_ID"));
        ReConnect();
    }

private:
    // The text is trimmed because a fixed-width column can return trailing blanks. The comparison
    // is exact, so a value other than a capital T counts as no.
    static bool Flag(const TFBField& aField) { return aField.AsTrimmedString() == QLatin1String("T"); }

    // Step 8: each employer's local tax as the first entry of its list.
    void WriteEmployerConfigs(TEmployerList& aEmployers)
    {
        // Holds a row between the reading and the writing, so that the query is finished before
        // the table is changed.
        struct TRow
        {
            int Id;
            TEmployerLocalTax Tax;
            QString HiddenFields;
        };
        // Filled inside the block below, which ends the cursor's life before the writes begin.
        // Writing to EmployerInfo while the same table is still being read is avoided this way.
        std::vector<TRow> rows;
        {
            // The field numbers below follow this select list, and the values go into
            // TEmployerLocalTax by position. Four neighbouring fields are flags of the same type,
            // so swapping two names here would still compile and silently exchange two settings.
            auto q = CreateCursor(QStringLiteral(
                "select Employer_ID, LocalTaxMethod_ID, LocalTaxDefault, LocalTaxRounding_ID, SubtractLocalAfter125, "
                "SubtractLocalAfter457, SubtractLocalAfterPreTax, SubtractLocalAfterTSA, Hidden_Fields from EmployerInfo"));
            // The rounding number is reduced to yes or no: 0 means no, and other numbers mean yes.
            for (q->Open(); !q->Eof(); q->Next())
                rows.push_back({q->Field(0).AsInteger(),
                                {q->Field(1).AsInteger(), q->Field(2).AsDouble(), q->Field(3).AsInteger() != 0,
                                 Flag(q->Field(4)), Flag(q->Field(5)), Flag(q->Field(6)), Flag(q->Field(7))},
                                q->Field(8).AsText()});
        }
        for (const TRow& r : rows)
        {
            // Each employer gets a text, hidden local taxes or not; the hiding matters for the
            // paychecks alone. The false leaves the commit to UpdateDB().
            WriteBlobField(QStringLiteral("EmployerInfo"), QStringLiteral("Employer_ID"), r.Id,
                           QStringLiteral("Config"), EmployerLocalTaxConfig(r.Tax), false);
            // The employer is remembered here because its row is at hand, which saves
            // WritePaycheckLocalTaxes() a query of its own.
            TEmployer* e = aEmployers.NewEmployer();
            e->EmployerId = r.Id;
            e->HideLocalTaxes = SplitTextLines(r.HiddenFields).contains(QStringLiteral("7"));
        }
    }

    // Step 9.
    void FillPersonPaycheckValues()
    {
        // Start values for all persons, in the five columns added by UpdateDB(). The second
        // statement below is separate because it has a condition of its own.
        ExecSQL(QStringLiteral("update PersonInfo set PayProjCOLA = 3, PayProjAccumROR = 6, PayProjPayoutROR = 4, "
                               "PayProj457Balance = 0, PayProj457RothBalance = 0"),
                false);
        // A person without a paycheck keeps the value; of several paychecks
        // the first one counts.
        if (FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("PaycheckValue")) &&
            FieldExists(QStringLiteral("PaycheckInfo"), QStringLiteral("Person_ID")))
            ExecSQL(QStringLiteral(
                        "update PersonInfo p set p.PaycheckValue = (select first 1 c.Income from PaycheckInfo c "
                        "where c.Person_ID = p.Person_ID and c.Income is not null order by c.Paycheck_ID) "
                        "where (p.PaycheckValue = 0 or p.PaycheckValue = 5000) and exists (select 1 from "
                        "PaycheckInfo c where c.Person_ID = p.Person_ID and c.Income is not null)"),
                    false);
    }

    // Step 10: "2.1" meant two allowances and one additional one.
    void SplitStateAllowance(const QString& aTable)
    {
        // Makes the call harmless for a database without the table or the old column, and for one
        // where the column has been dropped by this step before.
        if (!FieldExists(aTable, QStringLiteral("StAllow")))
            return;
        // Firebird rounds when casting to integer, so 0.49 is taken off first to cut the decimals.
        // For 2.1: 2.1 - 0.49 = 1.61 gives 2, and (2.1 - 2) * 10 - 0.49 = 0.51 gives 1. For 2.0
        // the results are 2 and 0, as -0.49 rounds to 0. Taking off 0.49 instead of 0.5 keeps
        // whole numbers clear of the rounding limit. A null StAllow leaves both columns null. The
        // name is joined into the text, hence CheckSQLName().
        ExecSQL(QStringLiteral("update ") + CheckSQLName(aTable) +
                    QStringLiteral(" set StateAllow = cast(StAllow - 0.49 as integer), "
                                   "StateAddAllow = cast((StAllow - cast(StAllow - 0.49 as integer)) * 10 - 0.49 "
                                   "as integer)"),
                false);
    }

    // Step 11: a paycheck's own local tax amount, where its employer shows
    // local taxes.
    void WritePaycheckLocalTaxes(const TEmployerList& aEmployers)
    {
        // Keeps the employer's number with the amount, so that the loop below can look the
        // employer up.
        struct TRow
        {
            int Id;
            int EmployerId;
            double LocalTax;
        };
        // Read completely before the first write, as in WriteEmployerConfigs(), because the writes
        // go to the same table.
        std::vector<TRow> rows;
        {
            // Paychecks without an employer are left out here: there is no employer whose setting
            // could be asked.
            auto q = CreateCursor(QStringLiteral(
                "select Paycheck_ID, Employer_ID, LocalTax from PaycheckInfo where Employer_ID is not null"));
            for (q->Open(); !q->Eof(); q->Next())
                rows.push_back({q->Field(0).AsInteger(), q->Field(1).AsInteger(), q->Field(2).AsDouble()});
        }
        for (const TRow& r : rows)
        {
            // Null when the employer is not in the list; the test below relies on that before it
            // reads the setting.
            const TEmployer* e = aEmployers.ByID(r.EmployerId);
            // Negative amounts and 0 are skipped, and so is a value that is not a number, for
            // which "greater than 0" is false as well. A paycheck skipped here gets no text in
            // Data.
            if (!e || e->HideLocalTaxes || !(r.LocalTax > 0))
                continue;
            // A fresh settings object for each paycheck; one shared by the loop would have to be
            // emptied each time.
            TMemIniFile ini;
            // Section "LocalTax" without a blank, key "Local Tax" with one. A reader of Data must
            // use exactly these spellings to find the amount.
            ini.WriteFloat(QStringLiteral("LocalTax"), QStringLiteral("Local Tax"), r.LocalTax);
            // The text becomes the whole content of Data, not an addition to it. That suits this
            // place, since Data is a column this step has introduced. The commit is left to
            // UpdateDB().
            WriteBlobField(QStringLiteral("PaycheckInfo"), QStringLiteral("Paycheck_ID"), r.Id, QStringLiteral("Data"),
                           ini.ToAnsi(), false);
        }
    }
};

} // namespace

// Appends the steps to the caller's list in ascending number, and this order has to be kept, since
// later steps build on earlier ones. 1072 widens columns that 1063 narrows, and 1097 reads the
// rounding column of 1068, removes the column of 1084 and drops the table that 1086 extends. A new
// step class takes effect only when it is also registered here.
void AddDBUpdates1059To1097(TDBUpgradeClassList& aList)
{
    aList.push_back(MakeDBUpgradeClass<TEmployerContactInfo>());
    aList.push_back(MakeDBUpgradeClass<TUpdateReportArchiveID>());
    aList.push_back(MakeDBUpgradeClass<TDBCashActIncomeOption>());
    aList.push_back(MakeDBUpgradeClass<TEncryptSpouseLastname>());
    aList.push_back(MakeDBUpgradeClass<TRetireFundNameSize>());
    aList.push_back(MakeDBUpgradeClass<TPersonRothAct>());
    aList.push_back(MakeDBUpgradeClass<TPaycheckRothAct>());
    aList.push_back(MakeDBUpgradeClass<TPensionActTransferOptions>());
    aList.push_back(MakeDBUpgradeClass<TEmployerRoundTaxes>());
    aList.push_back(MakeDBUpgradeClass<TCheckTaxWiseFiels>());
    aList.push_back(MakeDBUpgradeClass<TCheckClientDOB>());
    aList.push_back(MakeDBUpgradeClass<TCustomPensionPlanName>());
    aList.push_back(MakeDBUpgradeClass<TCheckOtherActNames>());
    aList.push_back(MakeDBUpgradeClass<TRetireActContribChanges>());
    aList.push_back(MakeDBUpgradeClass<TFedLTCInsInfo>());
    aList.push_back(MakeDBUpgradeClass<TFedDistStartTime>());
    aList.push_back(MakeDBUpgradeClass<TKnownIncomeInfoTaxTierPriority>());
    aList.push_back(MakeDBUpgradeClass<TKnownIncomeCompoundGrowth>());
    // Number 1079 comes before 1080 here, although the classes stand the other way round in the
    // source.
    aList.push_back(MakeDBUpgradeClass<TNTierSplitAnnuity>());
    aList.push_back(MakeDBUpgradeClass<TFedFERSVATitle38Worker>());
    aList.push_back(MakeDBUpgradeClass<TRothConversionData>());
    aList.push_back(MakeDBUpgradeClass<TLifeInsNeedData>());
    aList.push_back(MakeDBUpgradeClass<TTaxDeferralFields>());
    aList.push_back(MakeDBUpgradeClass<TPaycheckSelfEmployTaxDue>());
    aList.push_back(MakeDBUpgradeClass<TCSRSOffsetSSWEBFields>());
    aList.push_back(MakeDBUpgradeClass<TPayProjRothBalance>());
    aList.push_back(MakeDBUpgradeClass<TCBPOOptOut>());
    aList.push_back(MakeDBUpgradeClass<TPensionSettingsField>());
    aList.push_back(MakeDBUpgradeClass<TFERSupplementSSValueMethod>());
    aList.push_back(MakeDBUpgradeClass<TMACAllow15YearCatchup>());
    aList.push_back(MakeDBUpgradeClass<TClientRiskProfile>());
    aList.push_back(MakeDBUpgradeClass<TPensionInflatoinOneNumber>());
    aList.push_back(MakeDBUpgradeClass<TPersonDCSpouseAnnuityRate>());
    aList.push_back(MakeDBUpgradeClass<TPersonRaiseFrequency>());
    aList.push_back(MakeDBUpgradeClass<TPersonCustomDBCOLA>());
    aList.push_back(MakeDBUpgradeClass<TERDefaultFICAMedicareRates>());
    // Last of the range, because it removes columns and tables that earlier steps add or test.
    aList.push_back(MakeDBUpgradeClass<TERConfigMemoField>());
}
