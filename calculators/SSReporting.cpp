#include "calculators/SSReporting.h"

#include "calculators/SSReportPipelines.h"
#include "calculators/SSReportTexts.h"
#include "core/Config.h"
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"
#include "database/SetupReportsClass.h"
#include "socialsecurity/SSActions.h"
#include "socialsecurity/SSCalcClass.h"
#include "socialsecurity/SSDescriptions.h"
#include "socialsecurity/SSScenario.h"
#include "socialsecurity/SSSettings.h"
#include "socialsecurity/SSYearlyValues.h"
#include "socialsecurity/SocialSecurityData.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The year whose earnings-test limits the report quotes: this year by the
// program's clock, within the shipped table.
Word LimitYear()
{
    return static_cast<Word>(SSReportLimitYear(YearOf(Date())));
}

QString Money0(double aValue)
{
    return FormatCurrencyText(aValue, 0);
}

QString Money0(Currency aValue)
{
    return Money0(aValue.ToDouble());
}

QString YesNo(bool aValue)
{
    return aValue ? u"Yes"_s : u"No"_s;
}

// The analysis names that make a scenario's name ("Highest Present Value
// Scenario").
QString AnalysisName(TSSCompareIncomeMethod aMethod)
{
    switch (aMethod)
    {
    case sscaTimeValueMoney: return u"Present Value"_s;
    case sscaLumpSumInvestment: return u"Lump Sum Investment"_s;
    case sscaNone: break;
    }
    return u"Total Cash Flow"_s;
}

// The size the templates' images are drawn at, in pixels (their boxes are
// 7.5 by 3.4 inches at 96 dots an inch).
const QRect DefaultImageRect(0, 0, 720, 326);

}   // namespace

// ------------------------------------------------------------------ lists

void TImageRects::Add(const QString& aName, const QRect& aRect)
{
    Add(new TImageRect{aName, aRect});
}

const TImageRect* TImageRects::ByName(const QString& aName) const
{
    for (const auto& item : *this)
        if (item->Name.compare(aName, Qt::CaseInsensitive) == 0)
            return item;
    return nullptr;
}

TReportPicture* TReportPictures::Add(int aRecordIndex, const QImage& aGraphic)
{
    auto* picture = new TReportPicture{aGraphic.copy(), aRecordIndex};
    Add(picture);
    return picture;
}

const QImage* TReportPictures::PicByRecordIndex(int aRecordIndex) const
{
    for (const auto& item : *this)
        if (item->RecordIndex == aRecordIndex)
            return &item->Picture;
    return nullptr;
}

QString SSHistoricalIncomeNoteMark(TSSHistoricalIncomeNote aNote)
{
    switch (aNote)
    {
    case sshinLowEarnings: return u"*"_s;
    case sshinHighEarnings: return u"\u2020"_s;
    case sshinHisoricalIncome: return u"\u2021"_s;
    case sshinNone: break;
    }
    return QString();
}

void TSSHistoricalIncomeRow::AssignRowValue(int aParentRecID, int aYear, int aYearNo, bool aProjectedEarnings,
                                            double aEarnings, TSSHistoricalIncomeNote aFootnote)
{
    ParentRecID = aParentRecID;
    if (aYearNo < 1 || aYearNo > ColumnCount)
        return;
    FColumns[aYearNo - 1] = TColumn{aYear, aEarnings, aFootnote, aProjectedEarnings};
}

const TSSHistoricalIncomeRow::TColumn& TSSHistoricalIncomeRow::Column(int aYearNo) const
{
    static const TColumn empty;
    return aYearNo >= 1 && aYearNo <= ColumnCount ? FColumns[aYearNo - 1] : empty;
}

const TFields<TSSHistoricalIncomeRow>& TSSHistoricalIncomeRow::Fields()
{
    using F = TFieldRow<TSSHistoricalIncomeRow>;
    using R = TSSHistoricalIncomeRow;
    const auto year = [](int n) { return F{u"Year%1"_s.arg(n), [n](const R& r) { return r.GetYear(n); }, nullptr}; };
    const auto earnings = [](int n) {
        return F{u"Earnings%1"_s.arg(n), [n](const R& r) { return r.GetEarnings(n); }, nullptr};
    };
    const auto footnote = [](int n) {
        return F{u"Footnote%1"_s.arg(n), [n](const R& r) { return SSHistoricalIncomeNoteMark(r.GetFootnote(n)); },
                 nullptr};
    };
    const auto projected = [](int n) {
        return F{u"ProjectedEarnings%1"_s.arg(n), [n](const R& r) { return r.GetProjectedEarnings(n); }, nullptr};
    };
    static const TFields<TSSHistoricalIncomeRow> fields{
        F{u"ParentRecID"_s, &R::ParentRecID, nullptr},
        year(1),
        year(2),
        year(3),
        year(4),
        year(5),
        earnings(1),
        earnings(2),
        earnings(3),
        earnings(4),
        earnings(5),
        footnote(1),
        footnote(2),
        footnote(3),
        footnote(4),
        footnote(5),
        projected(1),
        projected(2),
        projected(3),
        projected(4),
        projected(5),
    };
    return fields;
}

TSSHistoricalIncomeRow* TSSHistoricalIncomeRows::Add()
{
    auto* row = new TSSHistoricalIncomeRow;
    Add(row);
    return row;
}

// ------------------------------------------------------------ the module

struct TdmSSReporting::TDataRow
{
    int RecID = 0;
    const TTwoDataColumnItem* Item = nullptr;
};

struct TdmSSReporting::TPersonRow
{
    int PersonID = 0;
    const TSSPerson* Person = nullptr;
    QString Footnotes;
};

struct TdmSSReporting::TDefRow
{
    QString Word;
    QString Abbr;
    QString Def;
    QString WordAbbr;
    bool IsFooter = false;
};

struct TdmSSReporting::TScenarioRow
{
    int ScenarioID = 0;
    QString Name;
    QString Descrip;
};

TdmSSReporting::TdmSSReporting(QObject* aOwner, TSocialSecurityData* aData, TSocialSecurityCalcs* aCalcs,
                               TSSPictureDrawers aDrawers)
    : QObject(aOwner), FData(aData), FCalcs(aCalcs), FDrawers(std::move(aDrawers)),
      FScenarios(std::make_unique<TSSScenarios>())
{
    FConfig = GetConfigAs<TSetupSocialSecurity>(QString::fromLatin1(SocialSecuritySettingsKey));
    if (!FConfig)
    {
        FOwnConfig = std::make_unique<TSetupSocialSecurity>(nullptr);
        FConfig = FOwnConfig.get();
    }
    FReportSetup = GetConfigAs<TReportsSetup>(u"Reports"_s);
    if (!FReportSetup)
    {
        FOwnReportSetup = std::make_unique<TReportsSetup>(nullptr);
        FReportSetup = FOwnReportSetup.get();
    }
    for (const TSocialSecurityDef& def : SSDefinitions())
        FDefRows.push_back({def.SSWord, def.SSAbbr, def.SSDef,
                            def.SSAbbr.isEmpty() ? def.SSWord : u"%1 (%2)"_s.arg(def.SSWord, def.SSAbbr), false});
    FDefRows.push_back({QString(), QString(), SSDefinitionsFooter(), QString(), true});
    CreatePipelines();
}

TdmSSReporting::~TdmSSReporting() = default;

QString TdmSSReporting::PersonName(TClientSpouse aCS) const
{
    return FData->GetPerson(aCS).FirstName();
}

// ------------------------------------------------------------- PreparePrint

void TdmSSReporting::PreparePrint()
{
    FReportData.Clear();
    FDataRows.clear();
    FScenarios->Clear();
    FHighIncomeAdded = false;
    // The reported scenarios are copies, calculated with their months, so
    // that naming the highest-income one changes nothing on the page.
    const auto addCopy = [this](const TSSScenario& aSource) {
        auto copy = std::make_unique<TSSScenario>(FData);
        copy->Assign(aSource);
        copy->CalculateRecords();
        copy->SetTagName(aSource.TagName());
        copy->SetID(aSource.ID());
        copy->TimeValueOfMoney();
        return FScenarios->Add(std::move(copy));
    };
    TSSScenarios& saved = FCalcs->SavedScenarios1();
    for (int i = 0; i < saved.Count(); ++i)
        addCopy(*saved.Items(i));
    const TSSGenScenarios& generated = FCalcs->GeneratedScenarios();
    if (TSSScenario* high = generated.HighestIncome();
        high && FConfig->AlwaysReportHighIncome() && !saved.FindMatching(*high))
    {
        const int index = addCopy(*high);
        TSSScenario* copy = FScenarios->Items(index);
        copy->SetTagName(SSCompareIncomeMethodNames().Text(generated.CompareIncomeMethod()));
        copy->SetID(1);
        FScenarios->Move(index, 0);
        FHighIncomeAdded = true;
    }

    FActionDescrips.clear();
    FScenarioDescrip.clear();
    FScenarioRows.clear();
    for (int i = 0; i < FScenarios->Count(); ++i)
    {
        const TSSScenario& s = *FScenarios->Items(i);
        QString age, start, total, suffix;
        DescribePerson(s, csClient, age, start, total, suffix);
        QString text;
        if (s.HasSpouse() && s.Spouse().Incomes().RecordCount() == 0)
            // A spouse without payments has no start to describe.
            text = u"The client's Social Security income starts at age %1 (%2) for a total distribution of %3%4."_s.arg(
                age, start, total, suffix);
        else if (s.HasSpouse())
        {
            QString sAge, sStart, sTotal, sSuffix;
            DescribePerson(s, csSpouse, sAge, sStart, sTotal, sSuffix);
            text = u"The client's Social Security income starts at age %1 (%2) for a total distribution of %3%4.  "
                   "The spouse's income starts at age %5 (%6) with a total distribution of %7%8."_s.arg(
                       age, start, total, suffix, sAge, sStart, sTotal, sSuffix);
        }
        else
            text = u"Social Security income starts at age %1 (%2) for a total distribution of %3%4."_s.arg(
                age, start, total, suffix);
        FScenarioDescrip << text;
        FScenarioRows.push_back(
            {i, HighestIncomeAdded(i) ? u"Highest %1 Scenario"_s.arg(AnalysisName(FData->CalcAnalysis())) : s.TagName(),
             text});
        AddSteps(i, s, csClient);
        if (s.HasSpouse())
            AddSteps(i, s, csSpouse);
    }
    for (TSSReportPipeline* pipeline : FDetails)
        pipeline->Reset();
}

void TdmSSReporting::DescribePerson(const TSSScenario& aScenario, TClientSpouse aCS, QString& aAge, QString& aStart,
                                    QString& aTotal, QString& aSuffix) const
{
    const TSSPersonScenario& side = aScenario.GetPerson(aCS);
    aAge = side.Actions().Count() > 0 ? TSSDescriptionCSSeparate::GetAgeDescription(side.Actions().Items(0)->Years(),
                                                                                    side.Actions().Items(0)->Months())
                                      : QString();
    aStart = side.IncomeStartDate() > 0 ? FormatDateTime(u"mmmm, yyyy"_s, side.IncomeStartDate()) : QString();
    aTotal = Money0(side.Incomes().TotalIncome());
    switch (FData->CalcAnalysis())
    {
    case sscaTimeValueMoney: aSuffix = u" (cash equivalent of %1)"_s.arg(Money0(side.TimeValueOfMoney())); break;
    case sscaLumpSumInvestment: aSuffix = u" (cash investment of %1)"_s.arg(Money0(side.TimeValueOfMoney())); break;
    case sscaNone: aSuffix.clear(); break;
    }
}

void TdmSSReporting::AddSteps(int aScenarioID, const TSSScenario& aScenario, TClientSpouse aCS)
{
    const std::size_t first = FActionDescrips.size();
    int number = 0;
    for (const TSSAction* action : aScenario.GetPerson(aCS).Actions())
    {
        const QString text = TSSDescriptionCSSeparate::GetActionDescription(*action).trimmed();
        if (text.isEmpty())
            continue;
        FActionDescrips.push_back({aScenarioID, aCS, ++number, text, false, PersonName(aCS)});
    }
    for (std::size_t i = first; i < FActionDescrips.size(); ++i)
        FActionDescrips[i].OnlyOneInGroup = number < 2;
}

// -------------------------------------------------------------- BeforePrint

void TdmSSReporting::BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo)
{
    Q_UNUSED(Sender);
    FReportData.Clear();
    FHistoricalIncomeRows.Clear();
    FNoteProjected = FNoteLow = FNoteHigh = false;
    AddDataRows();
    FDataRows.clear();
    for (int i = 0; i < FReportData.Count(); ++i)
        FDataRows.push_back({i, FReportData[i]});

    // The print window hands over no report here: the images are drawn at
    // the size of the templates' picture boxes.
    FImageRects.Clear();
    for (const char* name : {SSScenarioImageName, SSCompareIncomesImageName, SSCompareCashFlowImageName})
        FImageRects.Add(QString::fromLatin1(name), DefaultImageRect);
    FScenarioIncomeCharts.Clear();
    FScenarioCompareIncomeCharts.Clear();
    FScenarioCompareCashFlowCharts.Clear();

    BuildReportTexts();

    FHistoricalIncomeNotes.clear();
    if (FNoteProjected)
        FHistoricalIncomeNotes << u"Earned income values in italics are projected values."_s;
    if (FNoteLow)
        FHistoricalIncomeNotes << u"*"_s + u" Income is below the annual Substantial Earnings and may result in the "
                                           "Windfall Elimination Provision."_s;
    if (FNoteHigh)
        FHistoricalIncomeNotes << u"\u2020"_s +
                                      u" Income is above the Maximum Earnings. Social Security does not consider "
                                      "income above the Maximum Earnings value."_s;
    FPersonRows.clear();
    const QString notes = FHistoricalIncomeNotes.join(u'\n');
    FPersonRows.push_back({0, &FData->Client(), notes});
    if (FData->IncludeSpouse())
        FPersonRows.push_back({1, &FData->Spouse(), notes});

    BuildIncomeGrids(aGetReportInfo);
    for (TSSReportPipeline* pipeline : FDetails)
        pipeline->Reset();
}

void TdmSSReporting::AddDataRows()
{
    const TSocialSecurityData& d = *FData;
    const bool spouse = d.IncludeSpouse();
    const TSSClient& client = d.Client();
    const TSSPerson& sp = d.Spouse();
    // A prompt row with the client's value and, with the spouse, the
    // spouse's.
    const auto both = [&](const QString& aPrompt, const auto& aValue) {
        FReportData.Add(aPrompt, aValue(static_cast<const TSSPerson&>(client)), spouse ? aValue(sp) : QString());
    };
    const auto names = [&] { FReportData.Add(client.FirstName(), spouse ? sp.FirstName() : QString()); };

    FReportData.Add(u"Data"_s);
    FReportData.Add(prtNote, u"This following analysis is based on the following information and projections into "
                             "the future that may or may not be accurate."_s);
    FReportData.Add(prtSubHeader, u"Configuration"_s);
    FReportData.Add(u"COLA Method"_s, SSCOLAMethodNames().Text(d.COLAMethod()), QString());
    FReportData.Add(u"COLA Value"_s, FormatTrimmedPercent(d.COLA(), 4), QString());
    FReportData.Add(u"Include Spouse in Illustration"_s, YesNo(spouse), QString());
    if (d.CalcAnalysis() != sscaNone)
        FReportData.Add(u"Rate of Return"_s, FormatTrimmedPercent(d.RetireROR(), 4), QString());
    names();
    both(u"Date of Birth"_s, [](const TSSPerson& p) { return DateToStr(p.DOB()); });
    both(u"Life Expectancy Age"_s,
         [](const TSSPerson& p) { return YearsMonthsDescription(false, false, true, p.LifeExpectAge()); });

    if (client.BenefitMethod() == ssbmHistoricalIncome || (spouse && client.BenefitMethod() != sp.BenefitMethod()))
    {
        AddBenefitMethodBlock(&client, false);
        if (spouse)
            AddBenefitMethodBlock(&sp, false);
    }
    else
        AddBenefitMethodBlock(nullptr, true);

    if (const QString wep = WEPNote(); !wep.isEmpty())
        FReportData.Add(prtNote, wep);
    if (client.HasWidowBenes() && client.PredeceasedPIA() > Currency())
        FReportData.Add(
            prtNote,
            u"The client is eligible for a survivor benefit. The deceased spouse had a FRA Income of %1."_s.arg(
                Money0(client.PredeceasedPIA())));

    FReportData.Add(u"Calculations"_s);
    FReportData.Add(prtNote, u"These calculated values are based on the data provided above."_s);
    names();
    both(u"Full Retirement Age (FRA)"_s, [](const TSSPerson& p) { return p.FRADescrip(); });
    both(u"FRA Date"_s, [](const TSSPerson& p) { return DateToStr(p.FRADate()); });
    both(u"Life Expectancy Date"_s, [](const TSSPerson& p) { return DateToStr(p.LifeExpectDate()); });
    if (client.HasCalculatedBenefit() || (spouse && sp.HasCalculatedBenefit()))
    {
        FReportData.Add(prtSubHeader, u"Calculated Social Security Earnings"_s);
        const auto benefit = [](Currency (TSSPerson::*aAmount)() const) {
            return
                [aAmount](const TSSPerson& p) { return p.HasCalculatedBenefit() ? Money0((p.*aAmount)()) : u"N/A"_s; };
        };
        both(u"At Age 62"_s, benefit(&TSSPerson::SSIncomeAge62));
        both(u"At FRA"_s, benefit(&TSSPerson::PIA));
        both(u"At Age 70"_s, benefit(&TSSPerson::SSIncomeAge70));
    }
}

void TdmSSReporting::AddBenefitMethodBlock(const TSSPerson* aPerson, bool aCombined)
{
    const TSocialSecurityData& d = *FData;
    const bool spouse = d.IncludeSpouse();
    const TSSPerson& person = aCombined ? static_cast<const TSSPerson&>(d.Client()) : *aPerson;
    // The person's value; in the combined block also the spouse's.
    const auto add = [&](const QString& aPrompt, const auto& aOf) {
        FReportData.Add(aPrompt, aOf(person), aCombined && spouse ? aOf(d.Spouse()) : QString());
    };
    if (!aCombined)
        FReportData.Add(prtSubHeader, person.FirstName() + u"'s Social Security Projection Method"_s);
    add(u"Social Security Method"_s, [](const TSSPerson& p) { return SSBenefitMethodNames().Text(p.BenefitMethod()); });
    if (d.Client().Pension().SubjectToGPO() || (spouse && d.Spouse().Pension().SubjectToGPO()))
        add(u"Subject to GPO"_s, [](const TSSPerson& p) { return YesNo(p.Pension().SubjectToGPO()); });
    switch (person.BenefitMethod())
    {
    case ssbmProjectedValue:
        add(u"Projected Benefit at FRA"_s, [](const TSSPerson& p) { return Money0(p.PIA()); });
        break;
    case ssbmMonthlyIncome:
        add(u"Current Benefit"_s, [](const TSSPerson& p) { return Money0(p.CurrentBenefit()); });
        break;
    case ssbmHistoricalIncome: ListEarnings(person, FReportData.Count() - 1); break;
    case ssbmNone: break;
    }
}

void TdmSSReporting::ListEarnings(const TSSPerson& aPerson, int aParentRecID)
{
    const TSSAnnualEarnings& earnings = aPerson.Earnings();
    if (earnings.Count() == 0)
        return;
    int first = earnings.Items(0)->Year;
    int last = first;
    for (const auto& item : earnings)
    {
        first = std::min(first, item->Year);
        last = std::max(last, item->Year);
    }
    const int rows = (last - first + 5) / 5;
    const int firstRow = FHistoricalIncomeRows.Count();
    for (int i = 0; i < rows; ++i)
        FHistoricalIncomeRows.Add()->ParentRecID = aParentRecID;
    for (int i = 0; i < rows; ++i)
        for (int c = 1; c <= TSSHistoricalIncomeRow::ColumnCount; ++c)
        {
            const int year = first + i + rows * (c - 1);
            if (year > last)
                continue;
            Currency amount = earnings.IncomeByYear(year);
            bool projected = false;
            if (amount < Currency())
            {
                amount = earnings.CalcIncomeByYear(year);
                projected = true;
            }
            TSSHistoricalIncomeNote note = sshinNone;
            if (amount > SSWageBaseForYear(static_cast<Word>(year)))
                note = sshinHighEarnings;
            else if (aPerson.SubjectToWEP() && amount < SSSubstantialEarningsForYear(static_cast<Word>(year)))
                note = sshinLowEarnings;
            FNoteProjected = true;
            FNoteLow = FNoteLow || note == sshinLowEarnings;
            FNoteHigh = FNoteHigh || note == sshinHighEarnings;
            FHistoricalIncomeRows[firstRow + i]->AssignRowValue(aParentRecID, year, c, projected, amount.ToDouble(),
                                                                note);
        }
}

QString TdmSSReporting::WEPNote() const
{
    const auto note = [](const TSSPerson& p) {
        if (!p.SubjectToWEP() || p.SSIncomeFRA() <= p.PIA())
            return QString();
        return u"For the %1, the FRA Income was reduced from %2 to %3 due to being subject to the Windfall "
               "Elimination Provision (WEP) with %4 years of substantial earnings."_s.arg(
                   SSPersonWord(p.CS()), Money0(p.SSIncomeFRA()), Money0(p.PIA()), QString::number(p.WEPYears()));
    };
    const QString client = note(FData->Client());
    const QString spouse = FData->IncludeSpouse() ? note(FData->Spouse()) : QString();
    QString text = client.isEmpty() ? QString() : u"*"_s + client;
    if (!spouse.isEmpty())
        text = client.isEmpty() ? u"*"_s + spouse : text + u' ' + spouse;
    return text;
}

void TdmSSReporting::BuildReportTexts()
{
    TSSReportTextValues values;
    const unsigned colour = static_cast<unsigned>(FReportSetup->ReportDefs().ActiveDef().HeaderFontColor);
    values.HeadingRed = static_cast<int>(colour & 0xFF);
    values.HeadingGreen = static_cast<int>((colour >> 8) & 0xFF);
    values.HeadingBlue = static_cast<int>((colour >> 16) & 0xFF);
    values.HighestIncomeMethod = SSCompareIncomeMethodNames().Text(FConfig->CalcAnalysis());
    const auto fra = [](const TSSPerson& p) { return YearsMonthsDescription(true, false, true, p.FRA() + 0.005); };
    values.FullRetireAge =
        FData->IncludeSpouse()
            ? u"%1's FRA is %2; %3's FRA is %4"_s.arg(FData->Client().FirstName(), fra(FData->Client()),
                                                      FData->Spouse().FirstName(), fra(FData->Spouse()))
            : fra(FData->Client());
    values.PresentValueCOLA = FormatTrimmedPercent(FConfig->RetireCOLA(), 4);
    values.PresentValueROR = FormatTrimmedPercent(FConfig->RetireROR(), 4);
    const Word limitYear = LimitYear();
    values.AnnualLimitYear = limitYear;
    values.AnnualLimit = Money0(TSSEarningsTest::LoEarningsTest(limitYear));
    values.FRAYearAnnualLimit = Money0(TSSEarningsTest::HiEarningsTest(limitYear));
    FUnderstandingSS = SSSubstituteReportText(SSStrategyText(), values);
    FSSTaxation = SSSubstituteReportText(SSEarningsTestText(limitYear), values);
    FSSTaxationFooter = SSSubstituteReportText(SSTaxationFooterText(), values);
}

void TdmSSReporting::BuildIncomeGrids(const TPELXReportInfoProc& aGetReportInfo)
{
    FIncomeGridData.Clear();
    FAccumGridData.Clear();
    TPELXReportInfo info;
    if (aGetReportInfo)
    {
        aGetReportInfo(QVariant(1400), info);
        if (!info.Selected)
        {
            info = TPELXReportInfo();
            aGetReportInfo(QVariant(1401), info);
        }
    }
    if (info.Selected)
        BuildSSIncomeGrids(*FData, FCalcs->SavedScenarios1(), FConfig->Compare(), info.PrintableWidth, FIncomeGridData,
                           FAccumGridData);
    FGridPipelines->Reset();
}

// ----------------------------------------------------------------- pictures

const QImage* TdmSSReporting::GetReportPicture(const QString& aImageName, int aRecordIndex, TReportPictures& aList)
{
    if (const QImage* picture = aList.PicByRecordIndex(aRecordIndex))
        return picture;
    const TImageRect* rect = FImageRects.ByName(aImageName);
    if (!rect || !FDrawers)
        return nullptr;
    const QImage* last = nullptr;
    for (const TSSPictureDrawer& draw : FDrawers())
    {
        QImage graphic(rect->Rect.size(), QImage::Format_ARGB32);
        graphic.fill(Qt::white);
        if (draw(aImageName, rect->Rect, *FScenarios, aRecordIndex, graphic))
            last = &aList.Add(aRecordIndex, graphic)->Picture;
    }
    return last;
}

// ---------------------------------------------------------------- pipelines

std::vector<TppDataPipeline*> TdmSSReporting::Pipelines() const
{
    std::vector<TppDataPipeline*> pipelines;
    for (const auto& pipeline : FPipelines)
        pipelines.push_back(pipeline.get());
    const auto grids = FGridPipelines->Pipelines();
    pipelines.insert(pipelines.end(), grids.begin(), grids.end());
    return pipelines;
}

void TdmSSReporting::CreatePipelines()
{
    using M = TdmSSReporting;
    using FM = TFieldRow<M>;
    const auto one = [this](const QString& aName, const TFields<M>& aFields) {
        return TSSReportPipeline::Make<M>(
            aName, aFields, [] { return 1; }, [this](int) -> const M& { return *this; });
    };

    static const TFields<M> configFields{
        FM{u"ReportTitle"_s, [](const M&) { return u"Social Security"_s; }, nullptr},
        FM{u"IncludeROR"_s,
           [](const M& m) {
               return m.FConfig->CalcAnalysis() == sscaTimeValueMoney ||
                      m.FConfig->CalcAnalysis() == sscaLumpSumInvestment;
           },
           nullptr},
        FM{u"ROR"_s,
           [](const M& m) {
               switch (m.FConfig->CalcAnalysis())
               {
               case sscaTimeValueMoney: return m.FConfig->RetireCOLA();
               case sscaLumpSumInvestment: return m.FConfig->RetireROR();
               case sscaNone: break;
               }
               return 0.0;
           },
           nullptr},
        FM{u"SSIncomeLimitYear"_s, [](const M&) { return static_cast<int>(LimitYear()); }, nullptr},
        FM{u"SSIncomeLimit"_s, [](const M&) { return TSSEarningsTest::LoEarningsTest(LimitYear()).ToDouble(); },
           nullptr},
        FM{u"SSPreFRAIncomeLimit"_s,
           [](const M&) { return TSSEarningsTest::HiEarningsTest(LimitYear()).ToDouble(); }, nullptr},
        FM{u"UnderstandingSS"_s, [](const M& m) { return m.FUnderstandingSS; }, nullptr},
        FM{u"SSTaxation"_s, [](const M& m) { return m.FSSTaxation; }, nullptr},
        FM{u"SSTaxationFooter"_s, [](const M& m) { return m.FSSTaxationFooter; }, nullptr},
        FM{u"SSDisclosure"_s, [](const M& m) { return m.FDisclosure; }, nullptr},
    };
    auto config = one(u"plSSConfig"_s, configFields);
    config->DeclareField(u"SSDisclaimer"_s, dtMemo);

    // Per person, with the prefix "Client" or "Spouse".
    const auto person = [](TClientSpouse aCS, const QString& aName, auto aGet) {
        return FM{SSPersonWord(aCS) + aName, [aCS, aGet](const M& m) { return aGet(m.FData->GetPerson(aCS)); },
                  nullptr};
    };
    const auto personDate = [](TClientSpouse aCS, const QString& aName, auto aGet) {
        return FM{SSPersonWord(aCS) + aName, TFieldKind::Date,
                  [aCS, aGet](const M& m) { return aGet(m.FData->GetPerson(aCS)); }, nullptr};
    };
    const auto dob = [](const TSSPerson& p) { return p.DOB(); };
    const auto fra = [](const TSSPerson& p) { return YearsMonthsDescription(true, false, true, p.FRA() + 0.005); };
    const auto fraDate = [](const TSSPerson& p) { return p.FRADate(); };
    const auto lifeAge = [](const TSSPerson& p) { return p.LifeExpectAge(); };
    const auto lifeDate = [](const TSSPerson& p) { return p.LifeExpectDate(); };
    const auto hasEarnings = [](const TSSPerson& p) { return p.BenefitMethod() != ssbmNone; };
    const auto at62 = [](const TSSPerson& p) { return p.SSIncomeAge62(); };
    const auto atFRA = [](const TSSPerson& p) { return p.SSIncomeFRA(); };
    const auto at70 = [](const TSSPerson& p) { return p.SSIncomeAge70(); };
    static const TFields<M> dataFields{
        FM{u"IncludeSpouse"_s, [](const M& m) { return m.FData->IncludeSpouse(); }, nullptr},
        FM{u"ClientName"_s, [](const M& m) { return m.FData->Client().FirstName(); }, nullptr},
        FM{u"SpouseName"_s, [](const M& m) { return m.FData->Spouse().FirstName(); }, nullptr},
        FM{u"COLAMethod"_s, [](const M& m) { return SSCOLAMethodNames().Text(m.FData->COLAMethod()); }, nullptr},
        FM{u"COLA"_s,
           [](const M& m) {
               return m.FData->COLAMethod() == ssimCustom ? m.FData->COLACustomValue() : m.FData->COLA();
           },
           nullptr},
        personDate(csClient, u"DOB"_s, dob),
        person(csClient, u"FRA"_s, fra),
        personDate(csClient, u"FRADate"_s, fraDate),
        person(csClient, u"LifeExpectAge"_s, lifeAge),
        personDate(csClient, u"LifeExpectDate"_s, lifeDate),
        person(csClient, u"HasSSEarnings"_s, hasEarnings),
        person(csClient, u"SSAge62Income"_s, at62),
        person(csClient, u"SSFRAIncome"_s, atFRA),
        person(csClient, u"SSAge70Income"_s, at70),
        personDate(csSpouse, u"DOB"_s, dob),
        person(csSpouse, u"FRA"_s, fra),
        personDate(csSpouse, u"FRADate"_s, fraDate),
        person(csSpouse, u"LifeExpectAge"_s, lifeAge),
        personDate(csSpouse, u"LifeExpectDate"_s, lifeDate),
        person(csSpouse, u"HasSSEarnings"_s, hasEarnings),
        person(csSpouse, u"SSAge62Income"_s, at62),
        person(csSpouse, u"SSFRAIncome"_s, atFRA),
        person(csSpouse, u"SSAge70Income"_s, at70),
    };
    auto data = one(u"plSSData"_s, dataFields);

    static const TFields<M> noFields{};
    auto calcs = one(u"plSSCalcs"_s, noFields);
    calcs->DeclareField(u"NumAnalysis"_s, dtInteger);
    calcs->DeclareField(u"LargestIncome"_s, dtDouble);
    calcs->DeclareField(u"LowestIncome"_s, dtDouble);
    calcs->DeclareField(u"CompareIncomesChart"_s, dtGraphic);
    calcs->DeclareField(u"CompareCashFlowChart"_s, dtGraphic);
    calcs->OnPicture = [this](int aRow, const QString& aField) {
        const QImage* picture = nullptr;
        if (aField.compare(u"CompareIncomesChart"_s, Qt::CaseInsensitive) == 0)
            picture =
                GetReportPicture(QString::fromLatin1(SSCompareIncomesImageName), aRow, FScenarioCompareIncomeCharts);
        else
            picture =
                GetReportPicture(QString::fromLatin1(SSCompareCashFlowImageName), aRow, FScenarioCompareCashFlowCharts);
        return picture ? *picture : QImage();
    };

    using FD = TFieldRow<TDefRow>;
    static const TFields<TDefRow> defFields{
        FD{u"Word"_s, &TDefRow::Word, nullptr},         FD{u"Abbr"_s, &TDefRow::Abbr, nullptr},
        FD{u"Def"_s, &TDefRow::Def, nullptr},           FD{u"WordAbbr"_s, &TDefRow::WordAbbr, nullptr},
        FD{u"IsFooter"_s, &TDefRow::IsFooter, nullptr},
    };
    auto defs = TSSReportPipeline::Make<TDefRow>(
        u"plSSDefs"_s, defFields, [this] { return static_cast<int>(FDefRows.size()); },
        [this](int i) -> const TDefRow& { return FDefRows[static_cast<std::size_t>(i)]; });

    using FS = TFieldRow<TScenarioRow>;
    static const TFields<TScenarioRow> scenarioFields{
        FS{u"ScenarioID"_s, &TScenarioRow::ScenarioID, nullptr},
        FS{u"Name"_s, &TScenarioRow::Name, nullptr},
        FS{u"Descrip"_s, &TScenarioRow::Descrip, nullptr},
    };
    auto scenarios = TSSReportPipeline::Make<TScenarioRow>(
        u"plSSScenarios"_s, scenarioFields, [this] { return static_cast<int>(FScenarioRows.size()); },
        [this](int i) -> const TScenarioRow& { return FScenarioRows[static_cast<std::size_t>(i)]; });
    scenarios->DeclareField(u"IncomeChart"_s, dtGraphic);
    scenarios->OnPicture = [this](int aRow, const QString&) {
        const QImage* picture = GetReportPicture(QString::fromLatin1(SSScenarioImageName), aRow, FScenarioIncomeCharts);
        return picture ? *picture : QImage();
    };

    using FA = TFieldRow<TScenaroActionDescrip>;
    using A = TScenaroActionDescrip;
    static const TFields<A> stepFields{
        FA{u"ScenarioID"_s, &A::ScenarioID, nullptr}, FA{u"Number"_s, &A::Number, nullptr},
        FA{u"Descrip"_s, &A::Action, nullptr},        FA{u"OnlyOneIngroup"_s, &A::OnlyOneInGroup, nullptr},
        FA{u"Person"_s, &A::Person, nullptr},
    };
    auto steps = TSSReportPipeline::Make<A>(
        u"plSSScenarioSteps"_s, stepFields, [this] { return static_cast<int>(FActionDescrips.size()); },
        [this](int i) -> const A& { return FActionDescrips[static_cast<std::size_t>(i)]; });
    steps->DeclareField(u"OnlyAction"_s, dtString);
    steps->LinkTo(scenarios.get(), u"ScenarioID"_s, u"ScenarioID"_s);

    using FP = TFieldRow<TPersonRow>;
    static const TFields<TPersonRow> personFields{
        FP{u"Person_ID"_s, &TPersonRow::PersonID, nullptr},
        FP{u"Name"_s, [](const TPersonRow& r) { return r.Person->FirstName(); }, nullptr},
        FP{u"EarningsMethod_ID"_s, [](const TPersonRow& r) { return static_cast<int>(r.Person->BenefitMethod()); },
           nullptr},
        FP{u"EarningsMethodDescrip"_s,
           [](const TPersonRow& r) { return SSBenefitMethodNames().Text(r.Person->BenefitMethod()); }, nullptr},
        FP{u"CurrentBenefit"_s, [](const TPersonRow& r) { return r.Person->CurrentBenefit(); }, nullptr},
        FP{u"FRABenefit"_s, [](const TPersonRow& r) { return r.Person->SSIncomeFRA(); }, nullptr},
        FP{u"IncomeFootnotes"_s, &TPersonRow::Footnotes, nullptr},
    };
    auto persons = TSSReportPipeline::Make<TPersonRow>(
        u"plSSPersonData"_s, personFields, [this] { return static_cast<int>(FPersonRows.size()); },
        [this](int i) -> const TPersonRow& { return FPersonRows[static_cast<std::size_t>(i)]; });

    using FR = TFieldRow<TDataRow>;
    static const TFields<TDataRow> rowFields{
        FR{u"RecID"_s, &TDataRow::RecID, nullptr},
        FR{u"RecType"_s, [](const TDataRow& r) { return static_cast<int>(r.Item->RecType()); }, nullptr},
        FR{u"Prompt"_s, [](const TDataRow& r) { return r.Item->Prompt(); }, nullptr},
        FR{u"Data1"_s, [](const TDataRow& r) { return r.Item->Value1(); }, nullptr},
        FR{u"Data2"_s, [](const TDataRow& r) { return r.Item->Value2(); }, nullptr},
    };
    auto rows = TSSReportPipeline::Make<TDataRow>(
        u"plSSSData"_s, rowFields, [this] { return static_cast<int>(FDataRows.size()); },
        [this](int i) -> const TDataRow& { return FDataRows[static_cast<std::size_t>(i)]; });

    using H = TSSHistoricalIncomeRow;
    auto history = TSSReportPipeline::Make<H>(
        u"plSSHistoricalIncome"_s, H::Fields(), [this] { return FHistoricalIncomeRows.Count(); },
        [this](int i) -> const H& { return *FHistoricalIncomeRows[i]; });
    history->LinkTo(rows.get(), u"RecID"_s, u"ParentRecID"_s);
    // A column without a year is empty: its fields are null.
    history->OnIsNull = [this](int aRow, const QString& aField) {
        const int column = aField.right(1).toInt();
        return column >= 1 && !aField.startsWith(u"ParentRecID"_s, Qt::CaseInsensitive) &&
               FHistoricalIncomeRows[aRow]->GetYear(column) <= 0;
    };

    FDetails = {steps.get(), history.get()};
    for (auto* pipeline : std::initializer_list<std::unique_ptr<TSSReportPipeline>*>{
             &config, &data, &calcs, &defs, &scenarios, &steps, &persons, &rows, &history})
        FPipelines.push_back(std::move(*pipeline));
    FGridPipelines = std::make_unique<TSSGridPipelines>(FIncomeGridData, FAccumGridData);
}
