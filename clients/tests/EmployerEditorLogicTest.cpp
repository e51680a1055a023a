// The employer file editor's decisions on a copy of the baseline database:
// which file it opens, the name checks, the delete list, the in-use boxes
// in both editor modes and the checks before a save or a delete.
#include "DialogsTestSupport.h"

#include "clients/EmployerEditorLogic.h"
#include "core/EmployerSetup.h"
#include "core/TypedLists.h"
#include "paycheck/Employer.h"
#include "paycheck/EmployerLocalTaxes.h"
#include "paycheck/dmEmployer.h"

using namespace Qt::StringLiterals;

namespace {

// Each test starts from a copy of the database whose employer and paycheck tables are empty, so
// the rows it adds are the ones the editor's functions find. Setup and FEmployers are the two
// arguments most of those functions take: the stored choices and the access to the employer table.
class EmployerEditorLogicTest : public DialogsTest
{
protected:
    // The base class opens the database first, since both the deletes and the TdmEmployer built on
    // *FDB need it.
    void SetUp() override
    {
        DialogsTest::SetUp();
        Exec("delete from AltPaycheckInfo");
        Exec("delete from PaycheckInfo");
        // Employers go last because PaycheckInfo rows refer to them by Employer_Id.
        Exec("delete from EmployerInfo");
        // Every stored state table counts as visible: the tests need no
        // withholding tables.
        FEmployers = std::make_unique<TdmEmployer>(*FDB, [](int aID) { return aID; });
        // -1 stands for no file in both settings. It is not interchangeable with 0: a last file of
        // 0 is taken as an id by EmployerIDToLoad.
        Setup.SetLastERFile(-1);
        Setup.SetDefaultEmployer(-1);
        Setup.SetUseDefaultER(false);
    }
    // FEmployers works on the connection the base class holds, so it has to go before the base
    // class tears down.
    void TearDown() override
    {
        FEmployers.reset();
        DialogsTest::TearDown();
    }

    // The default of 26 pays a year is the limit that the save test's raise and summer pay cases
    // are measured against.
    void AddEmployer(int aID, const QString& aName, int aPays = 26)
    {
        Exec(QStringLiteral("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id) "
                            "values (%1, '%2', %3, 94)")
                 .arg(aID)
                 .arg(aName)
                 .arg(aPays));
    }
    // A paycheck of a new client that uses the employer aID.
    void UseInPaycheck(int aID)
    {
        // A paycheck hangs on a person and the person on a client, so both are inserted first.
        // Their ids are returned for the next insert, while the paycheck takes its own from the
        // generator.
        const int client = InsertClient("Ann", "Lee", "Bo");
        const int person = InsertPerson(client, csClient, "PaycheckValue", "2500");
        Exec(QStringLiteral("insert into PaycheckInfo (Paycheck_Id, Person_Id, Employer_Id) values (gen_id(GEN_PAYCHECK_ID, 1), %1, %2)")
                 .arg(person)
                 .arg(aID));
    }

    TEmployerSetup Setup{nullptr};
    std::unique_ptr<TdmEmployer> FEmployers;
};

TEST_F(EmployerEditorLogicTest, TheEditorOpensTheFileAskedForElseTheLastElseTheLowestID)
{
    // The higher id is inserted first, so an answer of 12 shows that the lowest id is chosen and
    // not the first row stored.
    AddEmployer(40, u"Harbor Schools"_s);
    AddEmployer(12, u"County Works"_s);
    struct TCase
    {
        const char* Name;
        int Requested;
        int LastERFile;
        int Expected;
    };
    // An id counts only when its file exists. With 99 asked for and 77 as the last file, neither
    // is in the table, so the choice falls to 12, the lower of 12 and 40.
    const TCase cases[] = {
        {"the file asked for", 40, 12, 40},
        {"a missing id: the last file edited", 99, 40, 40},
        {"a missing id and a last file of -1: the lowest id", 99, -1, 12},
        {"a missing id and a vanished last file: the lowest id", 99, 77, 12},
        {"0 is no file: the last file", 0, 40, 40},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Setup.SetLastERFile(c.LastERFile);
        EXPECT_EQ(ChooseEditorEmployerID(*FEmployers, c.Requested, Setup), c.Expected);
    }
    // The last case left 40 as the last file. With no rows, neither that nor the requested 40 can
    // be opened, and the result is 0.
    Exec("delete from EmployerInfo");
    EXPECT_EQ(ChooseEditorEmployerID(*FEmployers, 40, Setup), 0) << "an empty table";
}

TEST_F(EmployerEditorLogicTest, ALoadOfZeroReadsTheLastFileElseTheDefaultEmployerElseNone)
{
    struct TCase
    {
        int ID, Last, Default, Expected;
    };
    // No employers are added here: the ids come back without a look at the table. An ID of 0
    // passes on to the last file, and a last file of -1 to the default. The final case stops at a
    // last file of 0 although the default is 4.
    const TCase cases[] = {{7, 3, 4, 7}, {0, 3, 4, 3}, {0, -1, 4, 4}, {0, -1, -1, -1}, {0, 0, 4, 0}};
    for (const TCase& c : cases)
    {
        // The label packs the three ids into one number that differs for each case: 7, 3, 4 gives
        // 734 and 0, -1, 4 gives -6.
        SCOPED_TRACE(c.ID * 100 + c.Last * 10 + c.Default);
        Setup.SetLastERFile(c.Last);
        Setup.SetDefaultEmployer(c.Default);
        EXPECT_EQ(EmployerIDToLoad(c.ID, Setup), c.Expected);
    }
}

TEST_F(EmployerEditorLogicTest, NamesMustBeLongEnoughShortEnoughAndUniqueInAnyLetterCase)
{
    AddEmployer(40, u"Harbor Schools"_s);
    AddEmployer(12, u"County Works"_s);
    const QString exists = QString::fromUtf16(EmployerNameExistsText);
    struct TCase
    {
        const char* Name;
        QString Text;
        // The id of the file whose own name does not count as taken; 0 excludes no file.
        int Ignore;
        bool Accepted;
        QString Message;
    };
    // Blanks at the ends do not count: "Abcd" with four blanks has eight characters but is refused
    // as shorter than five, and "  county works " still clashes with file 12.
    const TCase cases[] = {
        {"a free name", u"Lakeside Clinic"_s, 0, true, {}},
        {"four letters and blanks", u"Abcd    "_s, 0, false, u"5 characters"_s},
        {"empty", u""_s, 0, false, u"5 characters"_s},
        {"31 characters", QString(31, u'x'), 0, false, u"at most 30"_s},
        {"another file's name in other case", u"HARBOR schools"_s, 0, false, exists},
        {"with blanks around it", u"  county works "_s, 0, false, exists},
        {"its own name, itself excluded", u"county works"_s, 12, true, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const QString why = CheckEmployerName(*FEmployers, c.Text, c.Ignore);
        EXPECT_EQ(why.isEmpty(), c.Accepted) << why.toStdString();
        // Message is only a part of the expected text, so the rest of the wording may change
        // without breaking the test.
        if (!c.Accepted)
            EXPECT_TRUE(why.contains(c.Message)) << why.toStdString();
    }
}

TEST_F(EmployerEditorLogicTest, ARenameInOtherLetterCaseSkipsTheCheckAndAnotherFilesNameIsRefused)
{
    AddEmployer(40, u"Harbor Schools"_s);
    AddEmployer(12, u"County Works"_s);
    // The old and new names differ only in case, so the file does not clash with itself. The next
    // call brings in the name of file 12 and is refused.
    EXPECT_EQ(CheckEmployerRename(*FEmployers, 40, u"Harbor Schools"_s, u"HARBOR SCHOOLS"_s), QString());
    EXPECT_EQ(CheckEmployerRename(*FEmployers, 40, u"Harbor Schools"_s, u"county WORKS"_s),
              QString::fromUtf16(EmployerNameExistsText));
    EXPECT_EQ(CheckEmployerRename(*FEmployers, 40, u"Harbor Schools"_s, u"Harbor Academy"_s), QString());
}

TEST_F(EmployerEditorLogicTest, TheDeleteListLeavesOutFilesInUseTheFileShownTheActiveAndTheDefault)
{
    for (int id : {1, 2, 3, 4, 5, 6})
        AddEmployer(id, u"Employer %1"_s.arg(id));
    UseInPaycheck(2);
    struct TCase
    {
        const char* Name;
        int Shown, Active;
        bool UseDefault;
        int Default;
        QList<int> Hidden;
    };
    // File 2 is hidden throughout because a paycheck uses it. File 5 is the default in every case
    // but is hidden only when the setting is on or it is the file shown. In the last case it is
    // both and must still appear once.
    const TCase cases[] = {
        {"paychecks, shown and active", 3, 4, false, 5, {2, 3, 4}},
        {"active 0 is no file", 3, 0, false, 5, {2, 3}},
        {"the default employer with the setting", 3, 4, true, 5, {2, 3, 4, 5}},
        {"the default employer shown", 5, 4, true, 5, {2, 4, 5}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Setup.SetUseDefaultER(c.UseDefault);
        Setup.SetDefaultEmployer(c.Default);
        TIntegerList hidden(true);
        EmployerDeleteHiddenIDs(*FEmployers, c.Shown, c.Active, Setup, hidden);
        QList<int> got;
        for (int i = 0; i < hidden.Count(); ++i)
            got << hidden[i];
        // Only the set of ids matters, not the order in which they were added; a repeated id would
        // still fail the comparison.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.Hidden);
    }
}

TEST_F(EmployerEditorLogicTest, InUseChoicesSurviveASwitchOfModesAndSimpleModeHidesSummerPayAndTheSecondRoth)
{
    TEmployer er;
    er.SetEditorMode(eemAdvanced);
    // Choices are mixed between true and false, so a flag written to the wrong place is likely to
    // show up in the comparison.
    TEmployerInUse chosen;
    chosen.Sec125 = false;
    chosen.AfterTax = false;
    chosen.PrimaryRoth = true;
    chosen.StateTaxes = false;
    chosen.LocalTaxes = true;
    chosen.SummerPay = true;
    chosen.SecondaryRoth = true;
    WriteEmployerInUse(er, chosen);
    EXPECT_EQ(ReadEmployerInUse(er), chosen);

    // Simple mode: the same five section choices, summer pay and the
    // secondary Roth account never in use.
    er.SetEditorMode(eemSimple);
    // Writing back what was just read must change nothing, as when the editor is saved untouched
    // in simple mode.
    WriteEmployerInUse(er, ReadEmployerInUse(er));
    const TEmployerInUse simple = ReadEmployerInUse(er);
    EXPECT_EQ(simple.Sec125, false);
    EXPECT_EQ(simple.AfterTax, false);
    EXPECT_EQ(simple.PrimaryRoth, true);
    EXPECT_EQ(simple.StateTaxes, false);
    EXPECT_EQ(simple.LocalTaxes, true);
    EXPECT_FALSE(simple.SummerPay);
    EXPECT_FALSE(simple.SecondaryRoth);
    // The hidden-field flags are the reverse of the in-use choices: Sec125 is false, so it is
    // hidden, and LocalTaxes is true, so it is not.
    EXPECT_TRUE(er.HiddenFields().HideSec125());
    EXPECT_FALSE(er.HiddenFields().HideLocalTaxes());

    // And back: the five stay as chosen.
    er.SetEditorMode(eemAdvanced);
    // Nothing is written after the switch back, so these values must have survived the write made
    // in simple mode.
    const TEmployerInUse back = ReadEmployerInUse(er);
    EXPECT_EQ(back.Sec125, false);
    EXPECT_EQ(back.StateTaxes, false);
    EXPECT_EQ(back.LocalTaxes, true);
}

TEST_F(EmployerEditorLogicTest, ASaveRefusesBadValuesAndStoresNothingOfTheFile)
{
    AddEmployer(40, u"Harbor Schools"_s);
    AddEmployer(12, u"County Works"_s);
    struct TCase
    {
        const char* Name;
        // Puts one bad value into a freshly loaded employer, so each refusal has a single cause.
        std::function<void(TEmployer&)> Spoil;
        QString Message;
    };
    // The file has 26 pays a year, so a raise at check 27 lies past the end, as does summer pay of
    // 7 checks after check 20, since 20 + 7 = 27.
    const TCase cases[] = {
        {"FICA over 100 %", [](TEmployer& e) { e.SetFICARate(100.5); }, u"FICA rate"_s},
        {"negative Medicare", [](TEmployer& e) { e.SetMedicareRate(-1); }, u"Medicare rate"_s},
        {"no pays a year", [](TEmployer& e) { e.SetPayPerYear(0); }, u"Pays per year"_s},
        {"53 pays a year", [](TEmployer& e) { e.SetPayPerYear(53); }, u"Pays per year"_s},
        {"a raise after the last check", [](TEmployer& e) { e.SetRaiseCheckNo(27); }, u"raise starts with check 27"_s},
        {"summer pay past the year",
         [](TEmployer& e)
         {
             e.SummerPay().SetActive(true);
             e.SummerPay().SetAfterCheckNo(20);
             e.SummerPay().SetNumberOfChecks(7);
         },
         u"Summer pay"_s},
        {"a schedule of 53 checks", [](TEmployer& e) { e.SetSchedule125(QString(53, u'T')); }, u"section 125 schedule"_s},
        {"a local tax without a name", [](TEmployer& e) { e.LocalTaxes().Add(); }, u"Local tax 1 has no name"_s},
    };
    // All columns are compared, and they are read on another attachment, so the comparison rests
    // on what the database holds and not on the employer object.
    const QStringList before = Rows("select * from EmployerInfo order by Employer_Id");
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TEmployer er;
        FEmployers->LoadEmployer(40, er);
        // The new name is valid by itself. If the save stored the good fields before it met the
        // bad one, the name would differ from the rows read before.
        er.SetEmployerName(u"Renamed Schools"_s);
        c.Spoil(er);
        const QString why = SaveEditedEmployer(*FEmployers, er);
        EXPECT_TRUE(why.contains(c.Message)) << why.toStdString();
        EXPECT_EQ(Rows("select * from EmployerInfo order by Employer_Id"), before);
    }
    // Summer pay that ends on the last check is fine, and the save stores.
    TEmployer er;
    // Both limits are inclusive: 20 + 6 = 26 is the last check of the year, and a FICA rate of 100
    // is accepted where 100.5 was not.
    FEmployers->LoadEmployer(40, er);
    er.SummerPay().SetActive(true);
    er.SummerPay().SetAfterCheckNo(20);
    er.SummerPay().SetNumberOfChecks(6);
    er.SetFICARate(100);
    EXPECT_EQ(SaveEditedEmployer(*FEmployers, er), QString());
    EXPECT_EQ(Value("select FICA from EmployerInfo where Employer_Id = 40").toDouble(), 100.0);
}

TEST_F(EmployerEditorLogicTest, AFileThatPaychecksUseIsNotDeletedAndTheOthersStay)
{
    AddEmployer(40, u"Harbor Schools"_s);
    AddEmployer(12, u"County Works"_s);
    AddEmployer(13, u"Lakeside Clinic"_s);
    UseInPaycheck(40);
    // A refusal comes back as text and an empty string means the file was deleted. The message
    // gives the number of paychecks, here the one added above.
    const QString why = DeleteEditedEmployer(*FEmployers, 40);
    EXPECT_TRUE(why.contains(u"used by 1 client paycheck"_s)) << why.toStdString();
    EXPECT_EQ(Rows("select Employer_Id from EmployerInfo order by 1"), (QStringList{u"12"_s, u"13"_s, u"40"_s}));
    // A missing id is reported too, not passed over as already deleted.
    EXPECT_TRUE(DeleteEditedEmployer(*FEmployers, 99).contains(u"no longer exists"_s));
    EXPECT_EQ(DeleteEditedEmployer(*FEmployers, 13), QString());
    EXPECT_EQ(Rows("select Employer_Id from EmployerInfo order by 1"), (QStringList{u"12"_s, u"40"_s}));
}

}   // namespace
