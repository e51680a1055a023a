// The options of a defined-benefit plan: the option table read from and
// written to its INI form, the lookup by client and spouse age with its
// message codes, the list's look-ups and copies, and option scripts with
// the plan's shared globals and their error reports.
#include "plans/model/DBPlanOptions.h"
#include "plans/custom/PlanTextLimits.h"

#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "plans/PromptCustomDefine.h"
#include "platform/script/Scripter.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class TTestPlan : public IDBOptionPlan
{
public:
    QString PlanName() const override { return u"County Retirement"_s; }
    int PlanID() const override { return 123; }
    TGlobalScriptVars* ScriptGlobals() const override { return &Globals; }
    QString PrimaryOptionShortName() const override { return u"Single Life"_s; }

    mutable TGlobalScriptVars Globals;
};

// Client ages 60, 62, 64 by spouse ages 55, 60.
const QString kTableText = u"[Option_2]\r\n"
                           "VERSION=1\r\n"
                           "OptionRequiresSpouseDOB=1\r\n"
                           "ClientAges=60,62,64\r\n"
                           "SpouseAges=55,60\r\n"
                           "OptionValues60=50,60\r\n"
                           "OptionValues62=54,66\r\n"
                           "OptionValues64=58,70\r\n"_s;

// kTableText with the line of aLine's key replaced by aLine.
QString WithRow(const QString& aLine)
{
    const QString key = aLine.section(u'=', 0, 0) + u'=';
    QStringList lines = kTableText.split(u"\r\n"_s);
    for (QString& line : lines)
        if (line.startsWith(key))
            line = aLine;
    return lines.join(u"\r\n"_s);
}

class DBPlanOptionTableTest : public ::testing::Test
{
protected:
    TTestPlan plan;
    TDBPlanOptions options{&plan};
    TDBPlanOption* option =
        options.Add(&plan, &options, 2, 20, u"Joint 50%"_s, nullptr, 0, 50, dbspmReducedOption, 0, false);

    void Load(const QString& aText)
    {
        TMemIniFile ini;
        ini.SetText(aText);
        option->Table().LoadFromINIFile(ini, u"Option_2"_s);
    }
    std::vector<float> Row(int aRow) const
    {
        std::vector<float> out;
        for (int c = 0; c < option->Table().ColCount(); ++c)
            out.push_back(option->Table().Value(aRow, c));
        return out;
    }
};

TEST_F(DBPlanOptionTableTest, WrongVersionNamesPlanOptionAndVersionsAndLeavesTableEmpty)
{
    Load(kTableText);
    struct TCase
    {
        const char* Version;
        const char* Message;
    };
    const TCase cases[] = {
        {"VERSION=2\r\n", "County Retirement [123]: Joint 50% Incorrect Custom DB Option Version (2, 1)"},
        {"", "County Retirement [123]: Joint 50% Incorrect Custom DB Option Version (0, 1)"},
    };
    for (const TCase& c : cases)
    {
        const QString text = u"[Option_2]\r\n"_s + QString::fromLatin1(c.Version) + u"ClientAges=60,62\r\n"_s;
        try
        {
            Load(text);
            ADD_FAILURE() << "no exception for " << c.Version;
        }
        catch (const ERetirePlanException& e)
        {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message));
        }
        EXPECT_EQ(option->Table().RowCount(), 0);
        EXPECT_EQ(option->Table().ColCount(), 0);
    }
}

// An option table of 30,000 ages squared (a text of a few hundred
// kilobytes) is refused naming the option and the limit, and stays empty;
// one of 30,000 client ages without spouse ages reads.
TEST_F(DBPlanOptionTableTest, AgesSquaredPastTheLimitAreRefused)
{
    QStringList ages;
    for (int age = 0; age < 30000; ++age)
        ages << QString::number(age);
    const QString list = ages.join(u',');
    try
    {
        Load(u"[Option_2]\r\nVERSION=1\r\nClientAges=%1\r\nSpouseAges=%1\r\n"_s.arg(list));
        ADD_FAILURE() << "read";
    }
    catch (const EPlanTextLimit& e)
    {
        EXPECT_EQ(e.Message(), u"The option table of \"Joint 50%\" has 30000 x 30000 cells, more than the 1,000,000 a "
                               u"plan table may have"_s);
    }
    EXPECT_EQ(option->Table().RowCount(), 0);
    EXPECT_EQ(option->Table().ColCount(), 0);
    Load(u"[Option_2]\r\nVERSION=1\r\nOptionRequiresSpouseDOB=0\r\nClientAges=%1\r\n"_s.arg(list));
    EXPECT_EQ(option->Table().RowCount(), 30000);
}

TEST_F(DBPlanOptionTableTest, LoadKeepsWholeAgesAndFillsMissingCellsWithZero)
{
    Load(u"[Option_2]\r\nVERSION=1\r\nClientAges=60, x,-1,62\r\nSpouseAges=55,60,65\r\n"
         "OptionValues60=50,abc,70.5\r\nOptionValues62=40\r\n"_s);
    const TDBPlanOptionTable& table = option->Table();
    EXPECT_TRUE(table.RequiresSpouseDOB());
    EXPECT_EQ(table.ClientAges(), (std::vector<int>{60, 62}));
    EXPECT_EQ(table.SpouseAges(), (std::vector<int>{55, 60, 65}));
    EXPECT_EQ(Row(0), (std::vector<float>{0.5f, 0.0f, 0.705f}));
    EXPECT_EQ(Row(1), (std::vector<float>{0.4f, 0.0f, 0.0f}));
}

TEST_F(DBPlanOptionTableTest, WithoutSpouseAgesTheTableHasTheOneColumnOne)
{
    Load(u"[Option_2]\r\nVERSION=1\r\nOptionRequiresSpouseDOB=0\r\nClientAges=60,62\r\nSpouseAges=55,60\r\n"
         "OptionValues60=50,99\r\nOptionValues62=54\r\n"_s);
    EXPECT_EQ(option->Table().SpouseAges(), (std::vector<int>{1}));
    EXPECT_EQ(Row(0), (std::vector<float>{0.5f}));
    EXPECT_EQ(Row(1), (std::vector<float>{0.54f}));
}

TEST_F(DBPlanOptionTableTest, SaveWritesTheFormLoadReads)
{
    Load(WithRow(u"OptionValues62=54.25,66"_s));
    TMemIniFile out;
    option->Table().SaveToINIFile(out, u"Saved"_s);
    EXPECT_EQ(out.ReadString(u"Saved"_s, u"VERSION"_s, {}), u"1"_s);
    EXPECT_EQ(out.ReadString(u"Saved"_s, u"ClientAges"_s, {}), u"60,62,64"_s);
    EXPECT_EQ(out.ReadString(u"Saved"_s, u"SpouseAges"_s, {}), u"55,60"_s);
    EXPECT_EQ(out.ReadString(u"Saved"_s, u"OptionValues60"_s, {}), u"50.00,60.00"_s);
    EXPECT_EQ(out.ReadString(u"Saved"_s, u"OptionValues62"_s, {}), u"54.25,66.00"_s);

    TDBPlanOption copy(&plan, &options);
    copy.Table().LoadFromINIFile(out, u"Saved"_s);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_FLOAT_EQ(copy.Table().Value(r, c), option->Table().Value(r, c)) << r << "," << c;
}

TEST_F(DBPlanOptionTableTest, LookupInterpolatesExtrapolatesAndReportsThePositions)
{
    Load(kTableText);
    struct TCase
    {
        float Client;
        float Spouse;
        double Expected;
        TDBOptionTableWarningMsgType Msg;
    };
    // Rows 60: .50 .60, 62: .54 .66, 64: .58 .70 at spouse 55 and 60.
    const TCase cases[] = {
        {62, 55, 0.54, dbotwmNone},
        {61.995f, 55, 0.54, dbotwmNone},   // within 0.01 of 62: that row exactly
        {60.005f, 59.995f, 0.60, dbotwmNone},
        {61, 57.5f, 0.575, dbotwmNone},
        {63, 60, 0.68, dbotwmNone},
        {58, 55, 0.46, dbotwmClientBelow},
        {66, 60, 0.74, dbotwmClientAbove},
        {62, 50, 0.42, dbotwmSpouseBelow},
        {62, 65, 0.78, dbotwmSpouseAbove},
        {58, 62, 0.572, dbotwmClientBelowSpouseAbove},
        {66, 50, 0.50, dbotwmClientAboveSpouseBelow},
        {58, 50, 0.38, dbotwmBothBelow},
        {66, 65, 0.86, dbotwmBothAbove},
    };
    for (const TCase& c : cases)
    {
        TDBOptionTableWarningMsgType msg = dbotwmInvalidValue;
        int clientAge = -5, spouseAge = -5;
        EXPECT_DOUBLE_EQ(option->GetOptionTablePercent(c.Client, c.Spouse, msg, clientAge, spouseAge), c.Expected)
            << c.Client << "/" << c.Spouse;
        EXPECT_EQ(msg, c.Msg) << c.Client << "/" << c.Spouse;
        EXPECT_EQ(clientAge, 0);
        EXPECT_EQ(spouseAge, 0);
    }
}

TEST_F(DBPlanOptionTableTest, MissingCornerGivesMinusOneWithCodeNineAndItsAges)
{
    struct TCase
    {
        const char* Row;   // a row with a missing value
        float Client;
        float Spouse;
        int ClientAge;
        int SpouseAge;
    };
    const TCase cases[] = {
        {"OptionValues60=-0.01,60", 61, 57, 60, 55},
        {"OptionValues64=58,-1", 63, 58, 64, 60},
        {"OptionValues62=54,-5", 62, 56, 62, 60},
    };
    for (const TCase& c : cases)
    {
        Load(WithRow(QString::fromLatin1(c.Row)));
        TDBOptionTableWarningMsgType msg = dbotwmNone;
        int clientAge = 0, spouseAge = 0;
        EXPECT_EQ(option->GetOptionTablePercent(c.Client, c.Spouse, msg, clientAge, spouseAge), -1) << c.Row;
        EXPECT_EQ(msg, dbotwmInvalidValue) << c.Row;
        EXPECT_EQ(clientAge, c.ClientAge) << c.Row;
        EXPECT_EQ(spouseAge, c.SpouseAge) << c.Row;
    }
}

TEST_F(DBPlanOptionTableTest, LookupWithoutAnswerLeavesTheMessageAlone)
{
    struct TCase
    {
        QString Text;
        float Spouse;
    };
    const TCase cases[] = {
        {kTableText, 0},                                              // the table needs the spouse's age
        {kTableText, -3},                                             //
        {u"[Option_2]\r\nVERSION=1\r\nSpouseAges=55,60\r\n"_s, 57},   // no client ages
        {u"[Option_2]\r\nVERSION=1\r\nClientAges=60,62\r\n"_s, 57},   // no spouse ages
    };
    for (const TCase& c : cases)
    {
        Load(c.Text);
        TDBOptionTableWarningMsgType msg = dbotwmBothAbove;
        int clientAge = 7, spouseAge = 7;
        EXPECT_EQ(option->GetOptionTablePercent(61, c.Spouse, msg, clientAge, spouseAge), -1);
        EXPECT_EQ(msg, dbotwmBothAbove);
        EXPECT_EQ(clientAge, 7);
    }
}

TEST_F(DBPlanOptionTableTest, ClientOnlyTableReadsColumnZeroAndReportsNoSpouseAge)
{
    Load(u"[Option_2]\r\nVERSION=1\r\nOptionRequiresSpouseDOB=0\r\nClientAges=60,62\r\n"
         "OptionValues60=50\r\nOptionValues62=54\r\n"_s);
    TDBOptionTableWarningMsgType msg = dbotwmInvalidValue;
    int clientAge = 1, spouseAge = 1;
    EXPECT_DOUBLE_EQ(option->GetOptionTablePercent(61, 0, msg, clientAge, spouseAge), 0.52);
    EXPECT_EQ(msg, dbotwmNone);
    EXPECT_DOUBLE_EQ(option->GetOptionTablePercent(59, 0, msg, clientAge, spouseAge), 0.48);
    EXPECT_EQ(msg, dbotwmClientBelow);

    Load(u"[Option_2]\r\nVERSION=1\r\nOptionRequiresSpouseDOB=0\r\nClientAges=60,62\r\n"
         "OptionValues60=50\r\nOptionValues62=-1\r\n"_s);
    EXPECT_EQ(option->GetOptionTablePercent(61, 0, msg, clientAge, spouseAge), -1);
    EXPECT_EQ(msg, dbotwmInvalidValue);
    EXPECT_EQ(clientAge, 62);
    EXPECT_EQ(spouseAge, 0);
}

TEST_F(DBPlanOptionTableTest, SingleAgeTableAnswersItsOnlyRow)
{
    Load(u"[Option_2]\r\nVERSION=1\r\nClientAges=65\r\nSpouseAges=60,62\r\nOptionValues65=70,80\r\n"_s);
    struct TCase
    {
        float Client;
        double Expected;
        TDBOptionTableWarningMsgType Msg;
    };
    const TCase cases[] = {{65, 0.75, dbotwmNone}, {63, 0.75, dbotwmClientBelow}, {70.5f, 0.75, dbotwmClientAbove}};
    for (const TCase& c : cases)
    {
        TDBOptionTableWarningMsgType msg = dbotwmInvalidValue;
        int clientAge, spouseAge;
        EXPECT_DOUBLE_EQ(option->GetOptionTablePercent(c.Client, 61, msg, clientAge, spouseAge), c.Expected);
        EXPECT_EQ(msg, c.Msg);
    }
}

TEST(DBPlanOptionAges, InterpolateMethodsReduceTheAge)
{
    struct TCase
    {
        int Method;
        double Age;
        double Expected;
    };
    const TCase cases[] = {
        {dbotimTruncateAges, 62.9, 62},    {dbotimMonthlyAge, 62.9, 62 + 10.0 / 12},
        {dbotimQuarterlyAge, 62.9, 62.75}, {dbotimSemiAnnualAge, 62.4, 62},
        {dbotimSemiAnnualAge, 62.9, 62.5}, {dbotimUseFractionalAges, 62.9, 62.9},
        {dbotimRoundAges, 62.9, 63},       {dbotimRoundAges, 62.5, 62},   // half to even
        {dbotimRoundAges, 63.5, 64},       {9, 62.9, 62},                 // unknown: truncated
    };
    for (const TCase& c : cases)
        EXPECT_DOUBLE_EQ(ReduceOptionTableAge(c.Age, static_cast<TDBOptionTableInterpolateMethod>(c.Method)),
                         c.Expected)
            << c.Method << " " << c.Age;
}

// ------------------------------------------------------------ option list

class DBPlanOptionsTest : public ::testing::Test
{
protected:
    TTestPlan plan;
    TDBPlanOptions options{&plan};

    TDBPlanOption* Add(int aID, int aOrder, const QString& aName, double aClient = 100, double aSpouse = 50)
    {
        return options.Add(&plan, &options, aID, aOrder, aName, nullptr, aClient, aSpouse, dbspmReducedOption, 0,
                           false);
    }
};

TEST_F(DBPlanOptionsTest, AddSortsByOrderAndReturnsTheAppendPosition)
{
    EXPECT_EQ(
        options.Add(new TDBPlanOption(&plan, &options, 1, 30, u"C"_s, nullptr, 0, 0, dbspmReducedOption, 0, false)), 0);
    Add(2, 20, u"B"_s);
    auto* first = new TDBPlanOption(&plan, &options, 3, 10, u"A"_s, nullptr, 0, 0, dbspmReducedOption, 0, false);
    EXPECT_EQ(options.Add(first), 2);
    ASSERT_EQ(options.Count(), 3);
    EXPECT_EQ(options[0], first);
    EXPECT_EQ(options[1]->Name(), u"B"_s);
    EXPECT_EQ(options[2]->Name(), u"C"_s);
}

TEST_F(DBPlanOptionsTest, LookupsByNameShortNameFullNameAndID)
{
    TDBPlanOption* a = Add(7, 10, u"Joint & 50% Survivor"_s);
    a->SetShortName(u"J&S 50"_s);
    a->SetFullName(u"Joint and Fifty Percent Survivor"_s);
    TDBPlanOption* b = Add(9, 20, u"Ten Year Certain"_s);
    b->SetShortName(u"10 C&L"_s);

    EXPECT_EQ(options.ByName(u"joint & 50% SURVIVOR"_s), a);
    EXPECT_EQ(options.ByName(u"10 c&l"_s), b);
    EXPECT_EQ(options.ByName(u"Unknown"_s), nullptr);
    EXPECT_EQ(options.IndexByFullName(u"JOINT AND FIFTY PERCENT SURVIVOR"_s), 0);
    EXPECT_EQ(options.IndexByFullName(u"Ten Year Certain"_s), -1);
    EXPECT_EQ(options.ByID(9), b);
    EXPECT_EQ(options.ByID(8), nullptr);
}

TEST_F(DBPlanOptionsTest, PopupTextFallsBackToPopUp)
{
    struct TCase
    {
        TDBPopupOptionText Method;
        QString Custom;
        QString Expected;
    };
    const TCase cases[] = {
        {dbpotPopup, u"Ask the agent"_s, u"Pop-Up"_s},
        {dbpotCustom, u"Ask the agent"_s, u"Ask the agent"_s},
        {dbpotCustom, QString(), u"Pop-Up"_s},
    };
    for (const TCase& c : cases)
    {
        options.PopupTextMethod = c.Method;
        options.CustomPopupText = c.Custom;
        EXPECT_EQ(options.PopupText(), c.Expected);
    }
}

TEST_F(DBPlanOptionsTest, InfoSummarisesPercentsGuaranteeAndMethod)
{
    options.PopupTextMethod = dbpotCustom;
    options.CustomPopupText = u"Ask the agent"_s;
    struct TCase
    {
        double Client;
        double Spouse;
        int Guarantee;
        TDBSpousePercentMethod Method;
        bool InList;
        QString Expected;
    };
    const TCase cases[] = {
        {100, 50, 120, dbspmReducedOption, true, u"Client Percent: 100%; Spouse 50%; Guaranteed Payments: 120"_s},
        {100, 66.6667, 0, dbspmUmodifiedOption, true, u"Client Percent: 100%; Spouse 66.6667%; Percent of Primary"_s},
        {0, 50, 0, dbspmReducedOption, true, u"Client Percent: Ask the agent; Spouse 50%"_s},
        {-1, -1, 0, dbspmReducedOption, true, u"Client Percent: Ask the agent; Spouse -1%"_s},
        {0.5, 50, 0, dbspmReducedOption, false, u"Client Percent: 0.5%; Spouse 50%"_s},
    };
    for (const TCase& c : cases)
    {
        TDBPlanOption option(&plan, c.InList ? &options : nullptr, 1, 1, u"X"_s, nullptr, c.Client, c.Spouse, c.Method,
                             c.Guarantee, false);
        EXPECT_EQ(option.Info(), c.Expected);
    }
}

TEST_F(DBPlanOptionsTest, PopupAndEditableFlags)
{
    TDBPlanOption* o = Add(1, 1, u"X"_s, 100, 50);
    EXPECT_FALSE(o->Popup());
    o->ClientPercent = -1;
    EXPECT_TRUE(o->Popup());
    o->ClientPercent = 100;
    o->SetSpousePercent(-1);
    EXPECT_TRUE(o->Popup());

    EXPECT_FALSE(o->Editable());
    o->EditSpouseDollar = true;   // not one of the percent flags
    EXPECT_FALSE(o->Editable());
    o->EditClientPercent = true;
    EXPECT_TRUE(o->Editable());
}

TEST_F(DBPlanOptionsTest, DescriptionIsSingleByteText)
{
    TPrimaryOption primary(&plan);
    EXPECT_EQ(primary.Name(), u"Unassigned"_s);
    primary.SetDescription(u"Paid for life, café included."_s);
    EXPECT_EQ(primary.Description().size(), 29);
    EXPECT_EQ(primary.DescriptionTxt(), u"Paid for life, café included."_s);
    primary.Clear();
    EXPECT_TRUE(primary.Description().isEmpty());

    const QByteArray bytes("Half to the spouse");
    TDBPlanOption option(&plan, &options, 1, 1, u"X"_s, &bytes, 100, 50, dbspmReducedOption, 0, false);
    EXPECT_EQ(option.DescriptionTxt(), u"Half to the spouse"_s);
}

TEST_F(DBPlanOptionsTest, AssignCopiesSettingsButNotFullNameAndDropsTheScripter)
{
    TDBPlanOption* source = Add(4, 40, u"Joint 75%"_s, 90, 75);
    source->SetShortName(u"J75"_s);
    source->SetFullName(u"Joint and 75% Survivor"_s);
    source->SetDescription(u"Three quarters"_s);
    source->SetGuaranteeCount(60);
    source->SetScripted(true);
    source->SetTMSScript(u"procedure CalcMonthlyDollar; begin end;"_s);
    source->SetScriptedCalc(dboscCalcMonthlyDollar, true);
    source->SetScriptErrorMsg(u"old error"_s);
    source->SetScriptErrorOccurred(true);
    source->SpousePercentMethod = dbspmUmodifiedOption;
    source->MinCustomSpousePercent = 10;
    source->MaxCustomSpousePercent = 90;
    source->EditSpouseDollar = true;
    source->EditPrimaryPercent = true;
    TMemIniFile ini;
    ini.SetText(kTableText);
    source->Table().LoadFromINIFile(ini, u"Option_2"_s);

    TDBPlanOption target(&plan, &options);
    target.SetFullName(u"Kept"_s);
    target.InitScripter();
    ASSERT_NE(target.TMSScripter2(), nullptr);
    target.Assign(*source);

    EXPECT_EQ(target.Name(), u"Joint 75%"_s);
    EXPECT_EQ(target.ShortName(), u"J75"_s);
    EXPECT_EQ(target.FullName(), u"Kept"_s);
    EXPECT_EQ(target.DescriptionTxt(), u"Three quarters"_s);
    EXPECT_EQ(target.SpousePercent(), 75);
    EXPECT_EQ(target.ClientPercent, 90);
    EXPECT_EQ(target.OptionID, 4);
    EXPECT_EQ(target.Order, 40);
    EXPECT_EQ(target.GuaranteeCount(), 60);
    EXPECT_TRUE(target.Scripted());
    EXPECT_EQ(target.TMSScript(), source->TMSScript());
    EXPECT_TRUE(target.ScriptedCalc(dboscCalcMonthlyDollar));
    EXPECT_FALSE(target.ScriptedCalc(dboscCalcSpouseDollar));
    EXPECT_EQ(target.ScriptErrorMsg(), u"old error"_s);
    EXPECT_TRUE(target.ScriptErrorOccurred());
    EXPECT_EQ(target.SpousePercentMethod, dbspmUmodifiedOption);
    EXPECT_EQ(target.MinCustomSpousePercent, 10);
    EXPECT_EQ(target.MaxCustomSpousePercent, 90);
    EXPECT_TRUE(target.EditSpouseDollar);
    EXPECT_TRUE(target.EditPrimaryPercent);
    EXPECT_FALSE(target.EditClientPercent);
    EXPECT_EQ(target.Table().ClientAges(), source->Table().ClientAges());
    EXPECT_FLOAT_EQ(target.Table().Value(2, 1), 0.70f);
    EXPECT_EQ(target.TMSScripter2(), nullptr);
    EXPECT_FALSE(target.ScripterInitialized());
    EXPECT_EQ(target.RunningCount(), 0);
}

TEST_F(DBPlanOptionsTest, ListAssignTrimsOrExtendsAndCopiesByPosition)
{
    TDBPlanOptions source(&plan);
    source.PopupTextMethod = dbpotCustom;
    source.CustomPopupText = u"Choose"_s;
    source.InterpolateAgeMethod = dbotimRoundAges;
    source.NumDecSurvivorPercent = 2;
    source.NumDecOptionGrid = 3;
    source.CalcsUsePercentOfPrimary = false;
    source.Add(&plan, &source, 1, 10, u"One"_s, nullptr, 100, 50, dbspmReducedOption, 0, false);
    source.Add(&plan, &source, 2, 20, u"Two"_s, nullptr, 90, 75, dbspmReducedOption, 0, false);

    for (int start : {0, 1, 4})
    {
        TDBPlanOptions target(&plan);
        for (int i = 0; i < start; ++i)
            target.Add(&plan, &target, 50 + i, i, u"Old"_s, nullptr, 1, 1, dbspmReducedOption, 0, false);
        target.Assign(source);
        EXPECT_EQ(target.PopupText(), u"Choose"_s);
        EXPECT_EQ(target.InterpolateAgeMethod, dbotimRoundAges);
        EXPECT_EQ(target.NumDecSurvivorPercent, 2);
        EXPECT_EQ(target.NumDecOptionGrid, 3);
        EXPECT_FALSE(target.CalcsUsePercentOfPrimary);
        ASSERT_EQ(target.Count(), 2) << start;
        EXPECT_EQ(target[1]->Name(), u"Two"_s);
        EXPECT_EQ(target[1]->OptionID, 2);
        EXPECT_EQ(target[1]->Options(), &target);
    }
}

TEST_F(DBPlanOptionsTest, FieldTablesReachTheirMembers)
{
    TDBPlanOption* o = Add(1, 1, u"X"_s);
    const auto& own = TDBPlanOption::Fields();
    const auto& base = TDBPlanBaseOption::Fields();
    ASSERT_TRUE(own.Set(*o, u"MinCustomSpousePercent"_s, TFieldValue::Double(10)));
    ASSERT_TRUE(own.Set(*o, u"MaxCustomSpousePercent"_s, TFieldValue::Double(90)));
    ASSERT_TRUE(own.Set(*o, u"SpousePercentMethod"_s, TFieldValue::Enum(dbspmUmodifiedOption)));
    ASSERT_TRUE(own.Set(*o, u"EditClientPercent"_s, TFieldValue::Bool(true)));
    ASSERT_TRUE(base.Set(*o, u"SpousePercent"_s, TFieldValue::Double(-1)));
    ASSERT_TRUE(base.Set(*o, u"DescriptionTxt"_s, TFieldValue::String(u"For life"_s)));
    ASSERT_TRUE(base.Set(*o, u"GuaranteeCount"_s, TFieldValue::Int(36)));
    EXPECT_EQ(o->MinCustomSpousePercent, 10);
    EXPECT_EQ(o->MaxCustomSpousePercent, 90);
    EXPECT_EQ(o->SpousePercentMethod, dbspmUmodifiedOption);
    EXPECT_TRUE(o->EditClientPercent);
    EXPECT_FALSE(o->EditSpousePercent);
    EXPECT_EQ(o->SpousePercent(), -1);
    EXPECT_EQ(o->DescriptionTxt(), u"For life"_s);
    EXPECT_TRUE(base.Get(*o, u"Guarantee"_s).ToBool());
    EXPECT_TRUE(own.Get(*o, u"Popup"_s).ToBool());
    EXPECT_TRUE(own.Get(*o, u"Editable"_s).ToBool());
    // Computed values are read-only.
    EXPECT_FALSE(own.Set(*o, u"Info"_s, TFieldValue::String(u"x"_s)));
    EXPECT_FALSE(base.Set(*o, u"ActiveProc"_s, TFieldValue::Enum(dboscLastRequest)));

    ASSERT_TRUE(TDBPlanOptionTable::Fields().Set(o->Table(), u"TranslateMethod"_s, TFieldValue::Int(3)));
    EXPECT_EQ(o->Table().TranslateMethod(), 3);
    ASSERT_TRUE(TDBPlanOptions::Fields().Set(options, u"InterpolateAgeMethod"_s, TFieldValue::Enum(dbotimRoundAges)));
    EXPECT_EQ(options.InterpolateAgeMethod, dbotimRoundAges);
}

// ---------------------------------------------------------- option scripts

struct TReported
{
    QList<TDBPlanBaseOption*> Senders;
    QStringList Messages;
    bool Show = true;
};

class DBPlanOptionScriptTest : public DBPlanOptionsTest
{
protected:
    TReported reported;

    TDBPlanOption* Scripted(const QString& aScript)
    {
        TDBPlanOption* o = Add(2, 20, u"Joint 50%"_s);
        o->SetScripted(true);
        o->SetTMSScript(aScript);
        o->InitScripter();
        return o;
    }
    TDBOptionScriptErrorEvent Handler()
    {
        return [this](TDBPlanBaseOption* aSender, const QString& aMsg, bool& aShowError) {
            reported.Senders << aSender;
            reported.Messages << aMsg;
            aShowError = reported.Show;
        };
    }
};

const QString kSharedScript = u"var gv_Count, aTotalDist, aCurrDist;\n"
                              "procedure LastRequest;\n"
                              "begin\n"
                              "  aCurrDist := aTotalDist * 2;\n"
                              "  gv_Count := gv_Count + 1;\n"
                              "end;\n"
                              "function GetOptionVisible: boolean;\n"
                              "begin\n"
                              "  Result := gv_Count > 1;\n"
                              "end;\n"_s;

TEST_F(DBPlanOptionScriptTest, CompileNotesProceduresAndGlobals)
{
    TDBPlanOption* o = Scripted(kSharedScript);
    EXPECT_EQ(o->TMSScripterText(), kSharedScript);
    ASSERT_TRUE(o->Compile(Handler()));
    for (int p = dboscNone; p <= dboscLastRequest; ++p)
        EXPECT_EQ(o->ScriptedCalc(p), p == dboscLastRequest || p == dboscGetOptionVisible) << p;
    EXPECT_EQ(o->RequiredGlobals(), QStringList{u"gv_Count"_s});
    EXPECT_TRUE(options.VisibilityScripted());
    EXPECT_TRUE(options.HasCustomCalcs());
    EXPECT_TRUE(options.ScriptContains(u"GV_COUNT"_s));
    EXPECT_FALSE(options.ScriptContains(u"CalcSpouseDollar"_s));
    EXPECT_TRUE(reported.Messages.isEmpty());
}

TEST_F(DBPlanOptionScriptTest, RunPassesVariablesAndSharesThePlanGlobals)
{
    TDBPlanOption* o = Scripted(kSharedScript);
    ASSERT_TRUE(o->Compile(Handler()));
    plan.Globals.AddUpdate(u"gv_Count"_s, script::Value(1));
    EXPECT_FALSE(o->GetOptionVisible(Handler()));

    TScriptedVariables vars(2);
    SetScriptedVariable(vars[0], u"aTotalDist"_s, script::Value(100.0), false, false);
    SetScriptedVariable(vars[1], u"aCurrDist"_s, script::Value(0.0), true, false);
    o->ExecScriptMethod3(dboscLastRequest, &vars, Handler());
    EXPECT_DOUBLE_EQ(vars[1].Value.ToDouble(), 200);
    EXPECT_EQ(plan.Globals.GetByName(u"GV_COUNT"_s)->Value.ToInt(), 2);
    EXPECT_TRUE(o->GetOptionVisible(Handler()));
    EXPECT_EQ(o->ActiveProc(), dboscNone);
    EXPECT_EQ(o->RunningCount(), 0);
    EXPECT_TRUE(reported.Messages.isEmpty());
}

TEST_F(DBPlanOptionScriptTest, RuntimeErrorIsReportedWithPlanAndOptionAndMarksTheOption)
{
    TDBPlanOption* o = Scripted(u"procedure CalcMonthlyDollar;\n"
                                "var x;\n"
                                "begin\n"
                                "  x := 0;\n"
                                "  x := 10 div x;\n"
                                "end;\n"
                                "function GetOptionVisible: boolean;\n"
                                "begin\n"
                                "  Result := False;\n"
                                "end;\n"_s);
    ASSERT_TRUE(o->Compile(Handler()));
    reported.Show = false;
    o->ExecScriptMethod3(dboscCalcMonthlyDollar, nullptr, Handler());
    ASSERT_EQ(reported.Messages.size(), 1);
    EXPECT_EQ(reported.Senders[0], o);
    const QString& msg = reported.Messages[0];
    EXPECT_TRUE(msg.startsWith(u"A Runtime Exception in the survivor benefit option script (County Retirement [123]) "
                               "[B]Joint 50%[/B].  Exception: "_s))
        << msg.toStdString();
    EXPECT_TRUE(msg.contains(u" Calculation cancelled.\rLine 5, column "_s)) << msg.toStdString();
    EXPECT_EQ(o->ScriptErrorMsg(), msg);
    EXPECT_TRUE(o->ScriptErrorOccurred());
    EXPECT_EQ(o->ActiveProc(), dboscNone);
    EXPECT_EQ(o->RunningCount(), 0);
    // A failed script no longer hides the option.
    EXPECT_TRUE(o->GetOptionVisible(Handler()));
    EXPECT_EQ(reported.Messages.size(), 1);

    // Left to be raised, the error comes out of the run with the same text.
    reported.Show = true;
    EXPECT_THROW(o->ExecScriptMethod3(dboscCalcMonthlyDollar, nullptr, Handler()), script::EScriptError);
    EXPECT_EQ(o->RunningCount(), 0);
    EXPECT_EQ(o->ActiveProc(), dboscNone);
}

TEST_F(DBPlanOptionScriptTest, CompileErrorWithoutPlanNamesTheUnassignedPlan)
{
    TDBPlanOption o(nullptr, nullptr, 1, 1, u"Orphan"_s, nullptr, 100, 0, dbspmReducedOption, 0, true);
    o.SetTMSScript(u"procedure CalcMonthlyDollar;\nbegin\n  x := ;\nend;\n"_s);
    o.InitScripter();
    reported.Show = false;
    EXPECT_FALSE(o.Compile(Handler()));
    ASSERT_EQ(reported.Messages.size(), 1);
    EXPECT_TRUE(reported.Messages[0].startsWith(
        u"A Compile Time Exception in the survivor benefit option script (<unassigned> [-1]) [B]Orphan[/B]. "_s))
        << reported.Messages[0].toStdString();
    EXPECT_TRUE(o.ScriptErrorOccurred());

    reported.Show = true;
    TDBPlanOption again(nullptr, nullptr, 1, 1, u"Orphan"_s, nullptr, 100, 0, dbspmReducedOption, 0, true);
    again.SetTMSScript(o.TMSScript());
    again.InitScripter();
    EXPECT_THROW(again.Compile(Handler()), script::EScriptError);
}

TEST_F(DBPlanOptionScriptTest, ScriptContainsOnlyForScriptedOptions)
{
    TDBPlanOption* o = Add(1, 1, u"X"_s);
    o->SetTMSScript(u"procedure AfterCalcOption; begin end;"_s);
    EXPECT_FALSE(o->ScriptContains(u"aftercalcoption"_s));
    o->SetScripted(true);
    EXPECT_TRUE(o->ScriptContains(u"aftercalcoption"_s));
    EXPECT_FALSE(o->ScriptContains(u"LastRequest"_s));
}

}   // namespace
