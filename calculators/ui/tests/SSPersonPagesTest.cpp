// The person pages of the Social Security window on a real client
// database: the defaults of empty inputs, which parts show for each benefit
// method, the error group, the earnings grid's years, typed and pasted
// earnings (and what is refused), and the earnings history in the client's
// stored page state.
#include "SSWindowTestSupport.h"

#include "core/types/ColumnModel.h"
#include "core/types/FormatPictures.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "socialsecurity/SSYearlyValues.h"
#include "socialsecurity/SocialSecurityData.h"

#include <QScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QTableView>

// ---------------------------------------------------------------- decisions

TEST(SSEarningsInput, AmountsAreReadAsTheAgentTypesThem)
{
    struct Case
    {
        const char* Text;
        double Amount;   // -1: none
        bool Empty;
        const char* ErrorPart;   // empty: no error
    };
    const Case cases[] = {
        {"45000", 45000, false, ""},
        {" 45,000 ", 45000, false, ""},
        {"$1,234,567.89", 1234567.89, false, ""},
        {"0", 0, false, ""},
        {"", -1, true, ""},
        {"   ", -1, true, ""},
        {"abc", -1, false, "\"abc\" is not an amount of earnings"},
        {"12a", -1, false, "\"12a\" is not an amount"},
        {"-5", -1, false, "cannot be negative"},
        {"(500)", -1, false, "is not an amount"},
        {"1000000000", -1, false, "more than the largest amount"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Text);
        bool empty = false;
        QString error;
        const std::optional<Currency> value = SSParseEarnings(QString::fromLatin1(c.Text), empty, error);
        EXPECT_EQ(empty, c.Empty);
        if (c.Amount < 0)
            EXPECT_FALSE(value.has_value());
        else
        {
            ASSERT_TRUE(value.has_value());
            EXPECT_EQ(*value, Currency(c.Amount));
        }
        if (*c.ErrorPart)
            EXPECT_TRUE(error.contains(QString::fromLatin1(c.ErrorPart))) << error.toStdString();
        else
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
}

TEST(SSEarningsInput, APasteFillsTheGridOrChangesNothing)
{
    const auto grid = [] {
        std::vector<TSSEarningsRow> rows;
        for (int y = 1990; y <= 1995; ++y)
            rows.push_back({y, Currency(), Currency(), std::nullopt});
        rows[5].Earnings = Currency(99);
        return rows;
    };
    struct Case
    {
        const char* Name;
        int FirstRow;
        const char* Text;
        std::vector<std::pair<int, double>> Expected;   // year, amount; empty with an error
        const char* ErrorPart;
    };
    const Case cases[] = {
        {"a column with blank lines and separators",
         1,
         "45,000\n\n\r\n$46,500.25\n",
         {{1991, 45000}, {1992, 46500.25}},
         ""},
        {"year and amount lines", 0, "1993\t12,000\n1990 1,000\n", {{1993, 12000}, {1990, 1000}}, ""},
        {"an amount after a year goes to the next year", 0, "1993 5\n6", {{1993, 5}, {1994, 6}}, ""},
        {"text in a line", 0, "1,000\nabc\n", {}, "Line 2"},
        {"a year outside the grid", 0, "1989 100", {}, "1989 is not a year of the grid (1990 to 1995)"},
        {"past the last row", 4, "1\n2\n3", {}, "Line 3"},
        {"three parts", 0, "1990 1 2", {}, "neither an amount"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        std::vector<TSSEarningsRow> rows = grid();
        QString error;
        const bool ok = SSPasteEarnings(rows, c.FirstRow, QString::fromLatin1(c.Text), error);
        EXPECT_EQ(ok, !*c.ErrorPart);
        if (!ok)
        {
            EXPECT_TRUE(error.contains(QString::fromLatin1(c.ErrorPart))) << error.toStdString();
            EXPECT_TRUE(error.endsWith(u"nothing was pasted."_s) || error.endsWith(u"Nothing was pasted."_s));
            // Nothing changed.
            for (size_t i = 0; i < rows.size(); ++i)
                EXPECT_EQ(rows[i].Earnings.has_value(), i == 5);
            continue;
        }
        for (const auto& [year, amount] : c.Expected)
        {
            const TSSEarningsRow& row = rows[static_cast<size_t>(year - 1990)];
            ASSERT_TRUE(row.Earnings.has_value()) << year;
            EXPECT_EQ(*row.Earnings, Currency(amount)) << year;
        }
        EXPECT_EQ(*rows[5].Earnings, Currency(99)) << "a year not pasted keeps its amount";
    }
}

// Born 1960: the start year lies in 1976 to 2031, the end year in 1977 to
// 2030.
TEST(SSEarningsInput, TheGridYearsAreCorrectedIntoThePersonsWorkingYears)
{
    struct Case
    {
        int Start, End, CorrectedStart, CorrectedEnd;
    };
    const Case cases[] = {
        {1990, 2000, 1990, 2000}, {1975, 2000, 1976, 2000}, {2032, 2000, 1976, 2000}, {2031, 2030, 2031, 2030},
        {1980, 2031, 1980, 2030}, {1980, 1976, 1980, 2030}, {-1, -1, 1976, 2030},
    };
    for (const Case& c : cases)
    {
        int start = c.Start;
        int end = c.End;
        SSCorrectEarningsYears(1960, start, end);
        EXPECT_EQ(start, c.CorrectedStart) << c.Start;
        EXPECT_EQ(end, c.CorrectedEnd) << c.End;
    }
}

TEST(SSEarningsInput, OneErrorOrANumberedList)
{
    QString header;
    QString text;
    SSErrorTexts({}, header, text);
    EXPECT_TRUE(header.isEmpty() && text.isEmpty());
    SSErrorTexts({u"A"_s}, header, text);
    EXPECT_EQ(header, u"Error:"_s);
    EXPECT_EQ(text, u"A"_s);
    SSErrorTexts({u"A"_s, u"B"_s}, header, text);
    EXPECT_EQ(header, u"Errors:"_s);
    EXPECT_EQ(text, u"1) A\n2) B"_s);
}

// ---------------------------------------------------------------- pages

class SSPersonPagesTest : public SocialSecurityWindowTest
{
protected:
    TfrmSSClient* Client() { return C().CalcPages().GetByClass<TfrmSSClient>(); }
    TfrmSSSpouse* Spouse() { return C().CalcPages().GetByClass<TfrmSSSpouse>(); }

    static bool Shown(TfrmBaseSS* aPage, QWidget* aControl)
    {
        TLayoutItem* item = LayoutItemOf(aControl);
        return (item ? static_cast<QWidget*>(item) : aControl)->isVisibleTo(aPage);
    }

    // A historical-income client born 1960 with a grid from 1990 to 2000.
    void HistoricalClient()
    {
        MakeHousehold(u"Ann"_s, QDate(1960, 5, 20));
        Reopen();
        Client()->dbicbBenefitMethod->SetEditValue(int(ssbmHistoricalIncome));
        Client()->dbspnSSEarningsStartYear->SetValue(1990);
        Client()->dbspnSSEarningsEndYear->SetValue(2000);
    }

    QModelIndex Cell(int aYear, int aColumn = 3)
    {
        TColumnModel<TSSEarningsRow>* model = Client()->EarningsModel();
        const int row = model->FindRow([aYear](const TSSEarningsRow& r) { return r.Year == aYear; });
        return model->index(row, aColumn);
    }

    // Lets the grid's coalescing timer fire.
    void FinishGridEdits()
    {
        ASSERT_TRUE(WaitFor([&] { return !Client()->tmrEarnings()->isActive(); }));
    }
};

TEST_F(SSPersonPagesTest, EmptyInputsTakeTheirDefaults)
{
    MakeHousehold(u"Ann"_s, QDate(1961, 4, 10));
    Reopen();
    TfrmSSClient* page = Client();
    page->dbicbBenefitMethod->SetEditValue(int(ssbmHistoricalIncome));
    ASSERT_EQ(C().dmSocialSec().Row().Client().BenefitMethod(), ssbmHistoricalIncome);
    struct Case
    {
        const char* Name;
        std::function<void()> Empty;
        std::function<int()> Taken;
        int Expected;
    };
    const TSSPerson& p = C().Data()->Client();
    const Case cases[] = {
        {"pay periods", [&] { page->dbspnPayPerYear->Clear(); }, [&] { return p.Income().PayPerYear(); }, 12},
        {"retirement month", [&] { page->dbicbRetireMonth->SetEditValue(QVariant()); }, [&] { return p.RetireMonth(); },
         1},
        {"pension month", [&] { page->dbicbPensionMonth->SetEditValue(QVariant()); },
         [&] { return p.Pension().StartMonth(); }, 6},
        {"benefit method", [&] { page->dbicbBenefitMethod->SetEditValue(QVariant()); },
         [&] { return int(p.BenefitMethod()); }, int(ssbmProjectedValue)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        c.Empty();
        C().ApplySettingsAndRecalc();
        EXPECT_EQ(c.Taken(), c.Expected);
    }
    // An empty benefit method is stored as a projected benefit.
    EXPECT_EQ(C().dmSocialSec().Row().Client().BenefitMethod(), ssbmProjectedValue);
    EXPECT_EQ(page->dbicbBenefitMethod->EditValue().toInt(), int(ssbmProjectedValue));
}

// Which parts of the benefits and options groups show for each method.
TEST_F(SSPersonPagesTest, TheBenefitMethodDecidesWhatShows)
{
    MakeHousehold(u"Ann"_s, QDate(1961, 4, 10));
    Reopen();
    TfrmSSClient* page = Client();
    struct Case
    {
        TSSBenefitMethod Method;
        bool FRAGroup, Estimate, CalculatedPIA, Current, Earnings, Pay, WEP;
        const char* OptionsCaption;
    };
    const Case cases[] = {
        {ssbmProjectedValue, true, true, false, false, false, true, true, "WEP & GPO Options"},
        {ssbmHistoricalIncome, true, false, true, false, true, false, true, "WEP & GPO Options"},
        {ssbmMonthlyIncome, false, true, false, true, false, false, false, "GPO Options"},
        {ssbmNone, false, true, false, false, false, false, false, "GPO Options"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.Method));
        page->dbicbBenefitMethod->SetEditValue(int(c.Method));
        EXPECT_EQ(page->findChild<QWidget*>(u"lcgFRA"_s)->isVisibleTo(page), c.FRAGroup);
        if (c.FRAGroup)
        {
            EXPECT_EQ(Shown(page, page->dbcurSSIncomeFRA), c.Estimate);
            EXPECT_EQ(Shown(page, page->lblPIA), c.CalculatedPIA);
        }
        EXPECT_EQ(Shown(page, page->dbcurSSCurrBenefit), c.Current);
        EXPECT_EQ(page->findChild<QWidget*>(u"lcgEarnings"_s)->isVisibleTo(page), c.Earnings);
        EXPECT_EQ(Shown(page, page->dbcurIncome), c.Pay);
        EXPECT_EQ(Shown(page, page->dbchkSubjectToWEP), c.WEP);
        EXPECT_TRUE(Shown(page, page->dbicbBenefitMethod));
        EXPECT_TRUE(page->lblSSWebsite->isVisibleTo(page));
        EXPECT_EQ(page->findChild<TLayoutGroup*>(u"lcgWEPGPO"_s)->Caption(), QString::fromLatin1(c.OptionsCaption));
        EXPECT_TRUE(Shown(page, page->dbchkSubjectToGPO));
    }
    // With no benefit, the pension group shows once GPO is checked.
    QWidget* pension = page->findChild<QWidget*>(u"lcgPension"_s);
    EXPECT_FALSE(pension->isVisibleTo(page));
    page->dbchkSubjectToGPO->setChecked(true);
    EXPECT_TRUE(pension->isVisibleTo(page));
    EXPECT_TRUE(C().dmSocialSec().Row().Client().Pension().SubjectToGPO()) << "stored in the household's row";
}

// A household whose only error is the spouse's: the client page shows no
// error group, the spouse page that one error.
TEST_F(SSPersonPagesTest, EachPersonPageShowsItsOwnErrors)
{
    MakeHousehold(u"Ann"_s, QDate(1961, 4, 10), u"Bob"_s, QDate());
    Reopen();
    TSSErrors spouseErrors;
    C().Data()->Errors().GetPersonErrors(csSpouse, spouseErrors);
    ASSERT_EQ(spouseErrors.Count(), 1);
    // Nothing typed yet: no error text on either page.
    auto* clientErrors = Client()->findChild<QWidget*>(u"lcgErrors"_s);
    auto* spouseErrorGroup = Spouse()->findChild<QWidget*>(u"lcgErrors"_s);
    EXPECT_FALSE(clientErrors->isVisibleTo(Client()));
    EXPECT_FALSE(spouseErrorGroup->isVisibleTo(Spouse()));
    // Once the agent types on the spouse's page its error shows there,
    // outside the scrolling form, and the client's page stays clean.
    Spouse()->dbspnLifeExpectAge->SetValue(91);
    EXPECT_FALSE(clientErrors->isVisibleTo(Client()));
    EXPECT_TRUE(spouseErrorGroup->isVisibleTo(Spouse()));
    EXPECT_EQ(qobject_cast<QScrollArea*>(Spouse()->findChild<QWidget*>(u"scrData"_s))
                  ->widget()
                  ->isAncestorOf(spouseErrorGroup),
              false);
    EXPECT_EQ(Spouse()->lblErrorHeader->text(), u"Error:"_s);
    EXPECT_EQ(Spouse()->lblErrors->text(), spouseErrors.Items(0).ErrorMsg);
    // Without a valid date of birth the results read "N/A".
    EXPECT_EQ(Spouse()->lblFRA->text(), u"N/A"_s);
    EXPECT_NE(Client()->lblFRA->text(), u"N/A"_s);
}

// A person attains an age the day before the birthday (20 CFR 404.2(c)(4)):
// born on January 1, 1960 she counts as born in 1959 and her full
// retirement age is 1959's; born a day later, 1960's.
TEST_F(SSPersonPagesTest, ABirthOnJanuaryFirstShowsTheFullRetirementAgeOfTheYearBefore)
{
    const struct
    {
        QDate DOB;
        const char* FRA;
    } cases[] = {
        {QDate(1960, 1, 1), "66 years, 10 months"},
        {QDate(1960, 1, 2), "67 years"},
        {QDate(1955, 1, 1), "66 years"},
        {QDate(1955, 1, 2), "66 years, 2 months"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.DOB.toString(Qt::ISODate).toStdString());
        MakeHousehold(u"Ann"_s, c.DOB);
        Reopen();
        EXPECT_EQ(Client()->lblFRA->text(), QString::fromLatin1(c.FRA));
    }
}

TEST_F(SSPersonPagesTest, IncludingTheSpouseHidesTheSingleClientsBenefits)
{
    MakeHousehold(u"Ann"_s, QDate(1961, 4, 10), u"Bob"_s, QDate(1960, 9, 2));
    Reopen();
    TfrmSSClient* page = Client();
    struct Step
    {
        bool Include;
        bool SingleGroups;
        bool SpouseTab;
    };
    for (const Step& s : {Step{false, true, false}, Step{true, false, true}})
    {
        SCOPED_TRACE(s.Include);
        page->dbchkIncludeSpouseSS->setChecked(s.Include);
        EXPECT_EQ(page->lcgExSpouse->isVisibleTo(page), s.SingleGroups);
        EXPECT_EQ(page->lcgWidow->isVisibleTo(page), s.SingleGroups);
        EXPECT_EQ(C().pgctrlPages()->isTabEnabled(1), s.SpouseTab);
        EXPECT_EQ(C().dmSocialSec().Row().IncludeSpouse(), s.Include);
    }
    // Alone again: the requirement text and amount follow their box.
    page->dbchkIncludeSpouseSS->setChecked(false);
    EXPECT_FALSE(Shown(page, page->dbcurExSpousePIA));
    page->dbchkHasExSpouseBenes->setChecked(true);
    EXPECT_TRUE(Shown(page, page->dbcurExSpousePIA));
    EXPECT_TRUE(Shown(page, page->lblExSpouseText));
    EXPECT_FALSE(Shown(page, page->lblWidowText));
}

TEST_F(SSPersonPagesTest, TheGridFollowsTheYearEditors)
{
    HistoricalClient();
    TfrmSSClient* page = Client();
    struct Case
    {
        int Start, End, ShownStart, ShownEnd, Rows;
    };
    const Case cases[] = {
        {1990, 2000, 1990, 2000, 11},
        {1970, 2000, 1976, 2000, 25},
        {2031, 2030, 2031, 2030, 0},
        {1980, 2040, 1980, 2030, 51},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Start);
        page->dbspnSSEarningsStartYear->SetValue(c.Start);
        page->dbspnSSEarningsEndYear->SetValue(c.End);
        EXPECT_EQ(page->dbspnSSEarningsStartYear->EditValue().toInt(), c.ShownStart);
        EXPECT_EQ(page->dbspnSSEarningsEndYear->EditValue().toInt(), c.ShownEnd);
        EXPECT_EQ(page->EarningsModel()->RowCount(), c.Rows);
        if (c.Rows > 0)
        {
            const TSSEarningsRow& first = page->EarningsModel()->Rows().front();
            EXPECT_EQ(first.Year, c.ShownStart);
            EXPECT_EQ(first.MaxEarnings, SSWageBaseForYear(static_cast<Word>(c.ShownStart)));
        }
    }
    EXPECT_EQ(page->lblEarningsNote->text(), u"Max Earnings are projected past 2026 at 3.31% per year."_s);
}

// Typing, clearing and refusing earnings; the history in the stored page
// state and back.
TEST_F(SSPersonPagesTest, TypedEarningsAreTakenClearedOrRefused)
{
    HistoricalClient();
    TfrmSSClient* page = Client();
    auto* model = page->EarningsModel();
    ASSERT_TRUE(model->setData(Cell(1995), u"45,000"_s, Qt::EditRole));
    ASSERT_TRUE(model->setData(Cell(1996), u"$47,500.50"_s, Qt::EditRole));
    FinishGridEdits();
    EXPECT_EQ(page->SSEarnings().IncomeByYear(1995), Currency(45000));
    EXPECT_EQ(C().Data()->Client().Earnings().IncomeByYear(1996), Currency(47500.5)) << "in the household";
    EXPECT_TRUE(page->HasDataChanged());

    // Text in a number cell: a message, nothing stored.
    EXPECT_FALSE(model->setData(Cell(1997), u"abc"_s, Qt::EditRole));
    EXPECT_TRUE(page->EarningsMessage().contains(u"1997: \"abc\" is not an amount of earnings"_s))
        << page->EarningsMessage().toStdString();
    EXPECT_FALSE(page->tmrEarnings()->isActive());
    EXPECT_EQ(page->SSEarnings().IncomeByYear(1997), Currency(-1));

    // Clearing a typed cell removes the year; it shows the amount assumed
    // from the last year entered (a recent one) in grey italics.
    page->dbspnSSEarningsEndYear->SetValue(2030);
    page->dbcurSSEarningsInc->SetValue(3);
    ASSERT_TRUE(model->setData(Cell(2025), u"60,000"_s, Qt::EditRole));
    ASSERT_TRUE(model->setData(Cell(2026), u"61,000"_s, Qt::EditRole));
    FinishGridEdits();
    ASSERT_TRUE(model->setData(Cell(2026), QString(), Qt::EditRole));
    EXPECT_TRUE(page->EarningsMessage().isEmpty());
    FinishGridEdits();
    EXPECT_EQ(page->SSEarnings().IncomeByYear(2026), Currency(-1));
    const Currency assumed = page->SSEarnings().CalcIncomeByYear(2026);
    EXPECT_GT(assumed, Currency(60000)) << "grown from 2025 at the annual increase";
    EXPECT_EQ(model->data(Cell(2026), Qt::DisplayRole).toString(), FormatFloat(u"$,0;($,0)"_s, assumed.ToDouble()));
    EXPECT_EQ(model->data(Cell(2026), Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
    EXPECT_TRUE(model->data(Cell(2026), Qt::FontRole).value<QFont>().italic());
    EXPECT_FALSE(model->data(Cell(2025), Qt::FontRole).value<QFont>().italic());
    EXPECT_EQ(model->data(Cell(2026), Qt::EditRole).toString(), QString()) << "the cell itself stays empty";
    ASSERT_TRUE(model->setData(Cell(1996), QString(), Qt::EditRole));
    ASSERT_TRUE(model->setData(Cell(2025), QString(), Qt::EditRole));
    page->dbspnSSEarningsEndYear->SetValue(2000);
    FinishGridEdits();

    // Stored with the client and read back.
    C().SaveClient();
    EXPECT_FALSE(page->HasDataChanged());
    Reopen();
    EXPECT_EQ(Client()->SSEarnings().IncomeByYear(1995), Currency(45000));
    EXPECT_EQ(Client()->SSEarnings().Count(), 1);
    ASSERT_EQ(Client()->EarningsModel()->RowCount(), 11);
    EXPECT_EQ(*Client()->EarningsModel()->Rows()[5].Earnings, Currency(45000));
}

TEST_F(SSPersonPagesTest, APastedHistoryIsTakenWholeOrNotAtAll)
{
    HistoricalClient();
    TfrmSSClient* page = Client();
    page->grdSSEarnings->setCurrentIndex(Cell(1990));
    page->PasteEarnings(u"30,000\n\n31,000\r\n\n$32,500\n"_s);
    FinishGridEdits();
    EXPECT_TRUE(page->EarningsMessage().isEmpty());
    EXPECT_EQ(page->SSEarnings().IncomeByYear(1990), Currency(30000));
    EXPECT_EQ(page->SSEarnings().IncomeByYear(1991), Currency(31000));
    EXPECT_EQ(page->SSEarnings().IncomeByYear(1992), Currency(32500));

    page->PasteEarnings(u"1993 40,000\n1994 forty\n"_s);
    EXPECT_TRUE(page->EarningsMessage().contains(u"Line 2"_s)) << page->EarningsMessage().toStdString();
    EXPECT_FALSE(page->tmrEarnings()->isActive());
    EXPECT_EQ(page->SSEarnings().IncomeByYear(1993), Currency(-1)) << "nothing of a refused paste is stored";
    EXPECT_FALSE(page->EarningsModel()->Rows()[3].Earnings.has_value());
}

// Stored keys that are no year of 1900 to 2199, and negative or unreadable
// amounts, are skipped on loading.
TEST_F(SSPersonPagesTest, UnreadableStoredEarningsAreSkipped)
{
    HistoricalClient();
    TMemIniFile ini;
    const QString section = u"Client_EEEarnings"_s;
    for (const auto& [key, value] : std::initializer_list<std::pair<QString, QString>>{{u"abc"_s, u"100"_s},
                                                                                       {u"1899"_s, u"100"_s},
                                                                                       {u"2200"_s, u"100"_s},
                                                                                       {u"1991"_s, u"-5"_s},
                                                                                       {u"1992"_s, u"lots"_s},
                                                                                       {u"1993"_s, u"1234.5"_s},
                                                                                       {u"1994"_s, u"0"_s}})
        ini.WriteString(section, key, value);
    Client()->LoadClient(ini);
    EXPECT_EQ(Client()->SSEarnings().Count(), 2);
    EXPECT_EQ(Client()->SSEarnings().IncomeByYear(1993), Currency(1234.5));
    EXPECT_EQ(Client()->SSEarnings().IncomeByYear(1994), Currency(0));
    EXPECT_EQ(Client()->EarningsSection(), section);
    EXPECT_EQ(Spouse()->EarningsSection(), u"Spouse_EEEarnings"_s);
}

// A picture of the client page with an earnings history for a person to
// look at (build-test/artifacts/social-security-client.png).
TEST_F(SSPersonPagesTest, PictureOfTheClientPageWithEarnings)
{
    HistoricalClient();
    TfrmSSClient* page = Client();
    page->dbspnSSEarningsEndYear->SetValue(2026);
    page->grdSSEarnings->setCurrentIndex(Cell(1990));
    page->PasteEarnings(u"28,000\n29,500\n31,000\n\n33,250\n35,000"_s);
    FinishGridEdits();
    FWindow->resize(1200, 860);
    FWindow->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
    const QString file = QStringLiteral(PELX_ARTIFACTS_DIR) + u"/social-security-client.png"_s;
    QFile::remove(file);
    EXPECT_TRUE(FWindow->grab().save(file));
    EXPECT_FALSE(QImage(file).isNull());
    EXPECT_NE(page->lblPIA->text(), u"N/A"_s);
    EXPECT_TRUE(page->grdSSEarnings->isVisible());
}

// The grid's pop-up menu shows the settings' columns (the substantial
// earnings only with WEP) and stores both choices.
TEST_F(SSPersonPagesTest, TheGridMenuChoosesTheColumnsShown)
{
    HistoricalClient();
    TfrmSSClient* page = Client();
    auto* setup = GetConfigAs<TSetupSocialSecurity>(u"Social Security Timing"_s);
    QAction* max = page->mnuGrid->findChild<QAction*>(u"btnShowMaxEarnings"_s);
    QAction* substantial = page->mnuGrid->findChild<QAction*>(u"btnShowSubstantialEarnings"_s);
    ASSERT_TRUE(max && substantial);
    struct Case
    {
        bool Max, Substantial, WEP;
        bool MaxDown, SubstantialDown;
    };
    const Case cases[] = {
        {true, true, false, true, false},
        {true, true, true, true, true},
        {false, true, true, false, true},
        {false, false, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Max << c.Substantial << c.WEP);
        setup->SetShowGridMaxEarnings(c.Max);
        setup->SetShowGridSubstantialEarnings(c.Substantial);
        page->dbchkSubjectToWEP->setChecked(c.WEP);
        page->ShowGridMenu(QPoint(5, 5));
        EXPECT_EQ(max->isChecked(), c.MaxDown);
        EXPECT_EQ(substantial->isChecked(), c.SubstantialDown);
        page->mnuGrid->hide();
        // As the page shows them when it is shown.
        page->UpdateEarningsColumns();
        EXPECT_EQ(page->grdSSEarnings->isColumnHidden(1), !c.Max);
        EXPECT_EQ(page->grdSSEarnings->isColumnHidden(2), !(c.Substantial && c.WEP));
    }
    // A click stores both buttons and shows the columns so.
    page->ShowGridMenu(QPoint(5, 5));
    max->trigger();
    page->mnuGrid->hide();
    EXPECT_TRUE(setup->ShowGridMaxEarnings());
    EXPECT_FALSE(setup->ShowGridSubstantialEarnings());
    EXPECT_FALSE(page->grdSSEarnings->isColumnHidden(1));
}
