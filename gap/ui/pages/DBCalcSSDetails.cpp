/*
 * Shows step by step how one person's Social Security benefit comes about: a short summary above a
 * tab for each step, or a single notice when there is nothing to explain. The constructor builds
 * the widgets once, and UpdateDisplay afterwards changes just their texts and visibility. The
 * figures come from SSDetailsValues as one struct, kept in FValues, with the amounts outside the
 * earnings grid already formatted as text, so the page itself calculates nothing. The earnings
 * rows go through a column model whose columns and cell texts are defined by EarningsColumns.
 */
#include "gap/ui/pages/DBCalcSSDetails.h"

#include "core/types/SysUtils.h"
#include "engine/accounts/RetirePersonBase.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/SSAccount.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// One captioned value: the caption at the left, the value right-aligned in a
// column of its own.
QWidget* Item(QBoxLayout* aLayout, const QString& aCaption, const QString& aName, QLabel*& aValue,
              QLabel** aCaptionLabel = nullptr)
{
    // The row starts without a parent and gets one through the layout it is added to, which in
    // turn has to end up on a widget.
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 1, 0, 1);
    auto* caption = new QLabel(aCaption, row);
    aValue = new QLabel(row);
    aValue->setObjectName(aName);
    aValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    aValue->setMinimumWidth(90);
    // Makes the figure selectable with the mouse, so that it can be copied from the page.
    aValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(caption, 1);
    l->addWidget(aValue);
    aLayout->addWidget(row);
    // Callers ask for the caption label when they have to change it later, either to make it bold
    // or to fill in a caption that depends on the person.
    if (aCaptionLabel)
        *aCaptionLabel = caption;
    // Returning the whole row lets a caller hide caption and value together; hiding the value
    // label alone would leave the caption standing.
    return row;
}

// With word wrap on, the fixed width decides where the lines break and so how tall the text
// becomes. The caller's layout takes over the label.
QLabel* Explanation(const QString& aText, int aWidth)
{
    auto* label = new QLabel(aText);
    label->setWordWrap(true);
    label->setFixedWidth(aWidth);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A negative amount is shown in parentheses. The sign is taken off before formatting, since
// otherwise the text would carry both a minus and the parentheses. Zero counts as not negative and
// stays plain.
QString Dollars0(Currency aValue)
{
    const double v = aValue.ToDouble();
    const QString text = FormatCurrencyText(std::abs(v), 0);
    return v < 0 ? u"("_s + text + u")"_s : text;
}

// The order in which the columns are pushed is their index in the grid and in RowText: 0 is the
// year, 5 the indexed earnings. Inserting a column shifts the indexes behind it.
std::vector<TColumn<TSSDetailsEarningsRow>> EarningsColumns()
{
    using R = TSSDetailsEarningsRow;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    std::vector<TColumn<R>> c;
    // Year and age are plain numbers and bypass the currency format.
    c.push_back(Column<R>(u"Year"_s, [](const R& r) { return QString::number(r.Year); }));
    c.push_back(Column<R>(u"Age"_s, [](const R& r) { return QString::number(r.Age); }));
    c.push_back(Column<R>(u"Annual Income"_s, [](const R& r) { return Dollars0(r.AnnualIncome); }));
    c.push_back(Column<R>(u"Maximum Allowable Income"_s, [](const R& r) { return Dollars0(r.MaxEarnings); }));
    // The factor that brings a year's earnings to the wage level of the
    // year of 60: shown as the factor itself.
    c.push_back(Column<R>(u"Indexing Factor"_s, [](const R& r) { return QString::number(r.IndexingFactor, 'f', 4); }));
    c.push_back(Column<R>(u"Indexed Earnings"_s, [](const R& r) { return Dollars0(r.IndexedEarnings); }));
    // Runs after the last push, so that a column added above is right-aligned without further
    // code.
    for (auto& col : c)
        col.Alignment = right;
    return c;
}

}   // namespace

TfrmSSDetails::TfrmSSDetails(QWidget* aComp, bool aAdvanced, TdmFedPenData* aPenData, TRetireCalcs* aRetireCalcs,
                             TdmDBCalcs* aPenCalcs)
    : TfrmDBCalcBaseFrame(aComp, aAdvanced, aPenData, aRetireCalcs, aPenCalcs)
{
    auto* area = new QWidget(this);
    area->setObjectName(u"lcMain"_s);
    auto* main = new QVBoxLayout(area);
    QFont bold = area->font();
    bold.setBold(true);

    lgCalcSummary = new QGroupBox(u"Social Security Calculations Summary"_s, area);
    lgCalcSummary->setObjectName(u"lgCalcSummary"_s);
    lgCalcSummary->setMaximumWidth(420);
    auto* summary = new QVBoxLayout(lgCalcSummary);
    Item(summary, u"AIME"_s, u"lblAIME"_s, lblAIME);
    Item(summary, u"PIA"_s, u"lblPIA"_s, lblPIA);
    Item(summary, u"Initial Benefit"_s, u"lblInitalBenefit"_s, lblInitalBenefit);
    main->addWidget(lgCalcSummary);

    lgCalcDetails = new QTabWidget(area);
    lgCalcDetails->setObjectName(u"lgCalcDetails"_s);
    main->addWidget(lgCalcDetails, 1);

    // Step 1.
    auto* step1 = new QWidget;
    auto* s1 = new QHBoxLayout(step1);
    // The view does not take ownership of its model, so the page is made the parent and deletes
    // it.
    FEarnings = new TColumnModel<TSSDetailsEarningsRow>(EarningsColumns(), this);
    gtvEarningsHistory = new QTableView(step1);
    gtvEarningsHistory->setObjectName(u"gtvEarningsHistory"_s);
    gtvEarningsHistory->setModel(FEarnings);
    gtvEarningsHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gtvEarningsHistory->verticalHeader()->setVisible(false);
    // Stretch divides the full width among the columns, which also means that the user cannot
    // resize them.
    gtvEarningsHistory->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    gtvEarningsHistory->horizontalHeader()->setSectionsMovable(false);
    gtvEarningsHistory->setWordWrap(true);
    // The longer headers wrap instead of being cut off in narrow columns; the minimum height set
    // next gives the second line room.
    gtvEarningsHistory->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    gtvEarningsHistory->horizontalHeader()->setMinimumHeight(36);
    s1->addWidget(gtvEarningsHistory, 1);
    // This layout has no widget yet. The rows added to it get their parent when s1 takes the
    // layout in below.
    auto* side1 = new QVBoxLayout;
    Item(side1, u"Number of Years Used"_s, u"lblNumYears"_s, lblNumYears);
    Item(side1, u"Total of Annual Indexed Earnings"_s, u"lblHighTotal"_s, lblHighTotal);
    // The divisor is fixed at 35 x 12 = 420 months, even when fewer years were used, so missing
    // years lower the average. A total of 2,100,000 gives 5,000.
    Item(side1, u"AIME (Total / 420)"_s, u"lblStep1AIME"_s, lblStep1AIME);
    side1->addWidget(Explanation(
        u"AIME (Average Indexed Monthly Earnings) is a sum of the highest 35 annual earnings (less years are used if "
        u"there is insufficient work history). Years before age 60 are indexed. The total is divided by 420 (35 "
        u"years x 12 months) for the final AIME value."_s,
        400));
    side1->addStretch();
    s1->addLayout(side1);
    lgCalcDetails->addTab(step1, u"Step 1 - AIME"_s);

    // Step 2.
    auto* step2 = new QWidget;
    auto* s2 = new QHBoxLayout(step2);
    // The amounts stay close to their tiers: a column as wide as Step 3's.
    auto* tiersBox = new QWidget;
    tiersBox->setFixedWidth(480);
    auto* tiers = new QVBoxLayout(tiersBox);
    tiers->setContentsMargins(20, 20, 20, 0);
    // The tier captions start empty because their text belongs to the person's values;
    // UpdateDisplay fills them through the kept caption labels.
    Item(tiers, QString(), u"lblPIATier1"_s, lblPIATier1, &liPIATier1);
    Item(tiers, QString(), u"lblPIATier2"_s, lblPIATier2, &liPIATier2);
    Item(tiers, QString(), u"lblPIATier3"_s, lblPIATier3, &liPIATier3);
    QLabel* piaCaption = nullptr;
    Item(tiers, u"Primary Insurance Amount (PIA)"_s, u"lblStep2PIA"_s, lblStep2PIA, &piaCaption);
    piaCaption->setFont(bold);
    lblStep2PIA->setFont(bold);
    tiers->addStretch();
    s2->addWidget(tiersBox, 0, Qt::AlignTop);
    s2->addSpacing(30);
    // The offsets for other pensions ended for benefits after 2023 (Social
    // Security Fairness Act, Public Law 118-273): the third paragraph says
    // so instead of describing the reduced first factor.
    s2->addWidget(Explanation(
        u"PIA (Primary Insurance Amount) is the sum of three separate percentages of portions of the AIME. The points "
        u"at which those percentages change are referred to as bend points.\n\nThe bend points are provided by the "
        u"Social Security Administration. For years in the future PELX projects the bend points based off of "
        u"previous averages.\n\nThe Windfall Elimination Provision (WEP), which lowered the first percentage for "
        u"individuals with a pension from work not covered by Social Security, was repealed by the Social Security "
        u"Fairness Act for benefits payable after December 2023; the first percentage is 90% for everyone."_s,
        380),
                  0, Qt::AlignTop);
    s2->addStretch();
    lgCalcDetails->addTab(step2, u"Step 2 - PIA"_s);

    // Step 3.
    auto* step3 = new QWidget;
    auto* s3outer = new QHBoxLayout(step3);
    auto* s3 = new QVBoxLayout;
    s3outer->setContentsMargins(50, 20, 20, 0);
    s3outer->addLayout(s3);
    // Takes up the spare width, so that the column stays at the left with its amounts near their
    // captions.
    s3outer->addStretch();
    auto* s3box = new QWidget;
    s3box->setFixedWidth(460);
    auto* s3l = new QVBoxLayout(s3box);
    s3l->setContentsMargins(0, 0, 0, 0);
    s3->addWidget(s3box);
    Item(s3l, u"Full Retirement Age (FRA)"_s, u"lblFRA"_s, lblFRA);
    Item(s3l, u"FRA Date"_s, u"lblFRADate"_s, lblFRADate);
    Item(s3l, u"Social Security File Date"_s, u"lblSSFileDate"_s, lblSSFileDate);
    lgEarly = new QGroupBox(u"Early Penalty"_s);
    lgEarly->setObjectName(u"lgEarly"_s);
    lgEarly->setFont(bold);
    auto* early = new QVBoxLayout(lgEarly);
    Item(early, u"Months Prior to FRA"_s, u"lblMonthsEarly"_s, lblMonthsEarly);
    // By the rule in these captions, filing 60 months early costs 36 x 5/9 = 20 percent plus 24 x
    // 5/12 = 10 percent, 30 percent in total.
    Item(early, u"5/9th of 1% per month (up to 36 months)"_s, u"lblPenaltyBelow36"_s, lblPenaltyBelow36);
    liPenaltyAbove36 =
        Item(early, u"5/12 of 1% per month (excess of 36 months)"_s, u"lblPenaltyAbove36"_s, lblPenaltyAbove36);
    liTotalPenalty = Item(early, u"Total Penalty"_s, u"lblTotalPenalty"_s, lblTotalPenalty);
    for (QLabel* l : lgEarly->findChildren<QLabel*>())
        l->setFont(area->font());
    s3l->addWidget(lgEarly);
    lgDelayed = new QGroupBox(u"Delayed Bonus"_s);
    lgDelayed->setObjectName(u"lgDelayed"_s);
    lgDelayed->setFont(bold);
    auto* delayed = new QVBoxLayout(lgDelayed);
    Item(delayed, u"Months Delayed After FRA"_s, u"lblMonthsDelayed"_s, lblMonthsDelayed);
    Item(delayed, QString(), u"lblTotalIncrease"_s, lblTotalIncrease, &liDelayedBonus);
    // Item names only the value label, so the caption, whose text changes with the person, gets
    // its object name here.
    liDelayedBonus->setObjectName(u"liDelayedBonus"_s);
    for (QLabel* l : lgDelayed->findChildren<QLabel*>())
        l->setFont(area->font());
    s3l->addWidget(lgDelayed);
    Item(s3l, u"Benefit at File Date"_s, u"lblBenfitAtFileDate"_s, lblBenfitAtFileDate);
    liCOLAAdjustment = Item(s3l, u"COLA for each year after age 62"_s, u"lblCOLAAdjustment"_s, lblCOLAAdjustment);
    QLabel* initialCaption = nullptr;
    // Both the row and its caption are needed: the row is hidden when no COLA applies, the caption
    // is set in bold.
    liStep3InitialBenefit = Item(s3l, u"Inital Income in Retirement"_s, u"lblStep3InitialBenefit"_s,
                                 lblStep3InitialBenefit, &initialCaption);
    initialCaption->setFont(bold);
    lblStep3InitialBenefit->setFont(bold);
    s3->addStretch();
    lgCalcDetails->addTab(step3, u"Step 3 - Initial Benefit"_s);
    lgCalcDetails->setCurrentIndex(0);

    // Shares the layout with the summary and the tabs. UpdateDisplay shows either this notice or
    // those two, and the stretch lets it fill the page when it stands alone.
    liNoCalcs = new QLabel(
        u"Social Security is either not active or using a method other than calculate. No details to show."_s, area);
    liNoCalcs->setObjectName(u"liNoCalcs"_s);
    liNoCalcs->setAlignment(Qt::AlignCenter);
    liNoCalcs->setFont(bold);
    liNoCalcs->setWordWrap(true);
    main->addWidget(liNoCalcs, 1);

    if (QWidget* target = MainArea())
    {
        // A widget can hold only one layout, so an existing one is reused and a new one is created
        // only where there is none.
        QLayout* l = target->layout() ? target->layout() : new QVBoxLayout(target);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(area);
    }
}

QString TfrmSSDetails::ImageName(TCalcImageSize aSize)
{
    return CalcImageName(u"OVERVIEW"_s, aSize);
}

// Reads the cell through the model's display role, so the result is the text the grid shows,
// formatting included.
QString TfrmSSDetails::RowText(int aRow, int aColumn) const
{
    return FEarnings->data(FEarnings->index(aRow, aColumn), Qt::DisplayRole).toString();
}

void TfrmSSDetails::UpdateDisplay(TPensionActionState aState)
{
    TfrmDBCalcBaseFrame::UpdateDisplay(aState);
    // The cast gives null both when there is no current person and when the person is of another
    // type; either way the notice is shown.
    auto* person = dynamic_cast<TRetirePerson*>(GetCurrentPerson());
    if (!person)
    {
        // Drops the previous person's values. The labels keep their old texts, but they are hidden
        // along with the summary and the tabs.
        FValues = {};
        liNoCalcs->setVisible(true);
        lgCalcSummary->setVisible(false);
        lgCalcDetails->setVisible(false);
        FDirty = false;
        return;
    }
    // Fetched once per update, so that the summary and all three steps show figures of the same
    // calculation.
    FValues = SSDetailsValues(person->SocialSecurity());
    const TSSDetailsValues& v = FValues;
    liNoCalcs->setVisible(!v.Available);
    lgCalcSummary->setVisible(v.Available);
    lgCalcDetails->setVisible(v.Available);

    // Step 1: an empty record clears the grid and its figures too, so that
    // nothing of another person stays on the page.
    FEarnings->Reset(v.Earnings);
    lblNumYears->setText(QString::number(v.NumYearsUsed));
    lblHighTotal->setText(v.TotalIndexedText);
    lblAIME->setText(v.AIMEText);
    lblStep1AIME->setText(v.AIMEText);

    // Step 2.
    liPIATier1->setText(v.Tier1Caption);
    liPIATier2->setText(v.Tier2Caption);
    liPIATier3->setText(v.Tier3Caption);
    lblPIATier1->setText(v.Tier1Text);
    lblPIATier2->setText(v.Tier2Text);
    lblPIATier3->setText(v.Tier3Text);
    lblStep2PIA->setText(v.PIAText);
    // The summary has a PIA text of its own, separate from the one in step 2, whereas the AIME and
    // the initial benefit use one text in both places.
    lblPIA->setText(v.SummaryPIAText);

    // Step 3.
    lblSSFileDate->setText(v.FileDateText);
    lblFRADate->setText(v.FRADateText);
    lblFRA->setText(v.FRAText);
    lgEarly->setVisible(v.Early.Visible);
    lblMonthsEarly->setText(QString::number(v.MonthsEarly));
    lblPenaltyBelow36->setText(v.Early.Below36);
    liPenaltyAbove36->setVisible(v.Early.Above36Visible);
    // The total follows the same flag as the part above 36 months: with only the first part, it
    // would repeat the line above it.
    liTotalPenalty->setVisible(v.Early.Above36Visible);
    lblPenaltyAbove36->setText(v.Early.Above36);
    lblTotalPenalty->setText(v.TotalPenaltyText);
    lgDelayed->setVisible(v.DelayedVisible);
    lblMonthsDelayed->setText(QString::number(v.MonthsDelayed));
    liDelayedBonus->setText(v.DelayedCaption);
    lblTotalIncrease->setText(v.TotalIncreaseText);
    lblBenfitAtFileDate->setText(v.BenefitAtFileDateText);
    liCOLAAdjustment->setVisible(v.COLAVisible);
    // Without a COLA adjustment the closing line of step 3 is hidden too, leaving the benefit at
    // the file date as the last figure. The summary still shows the initial benefit.
    liStep3InitialBenefit->setVisible(v.COLAVisible);
    lblCOLAAdjustment->setText(v.COLAText);
    lblStep3InitialBenefit->setText(v.InitialBenefitText);
    lblInitalBenefit->setText(v.InitialBenefitText);
    // Cleared on both ways out of this method, since the page now matches the current person.
    FDirty = false;
}

// Hands the page class to the registry of calculation forms; the page itself is not created here.
void RegisterDBCalcSSDetails()
{
    RegisterDBCalcForm(DBCalcFormClassOf<TfrmSSDetails>());
}
