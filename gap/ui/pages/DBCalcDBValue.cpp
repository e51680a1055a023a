/*
 * Builds the DB plan value page and fills it from its data module. The constructor makes each
 * label once, mostly empty, in two groups that take turns on screen: one for the figures, one for
 * an error text. UpdateDisplay decides which group shows, has FdmValue calculate for the person
 * being worked with and copies its finished texts into the labels, so no arithmetic on the figures
 * happens here. Printing bypasses the labels and goes through the same FdmValue, whose pipelines
 * feed the report.
 */
#include "gap/ui/pages/DBCalcDBValue.h"

#include "gap/ui/pages/DBPageParts.h"
#include "engine/driver/RetireCalcs.h"
#include "gap/DBOptionValues.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel* Label(QWidget* aParent, const QString& aName, const QString& aText = QString(), bool aBold = false,
              double aScale = 1.0, Qt::Alignment aAlign = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(aText, aParent);
    l->setObjectName(aName);
    QFont f = l->font();
    f.setBold(aBold);
    if (aScale != 1.0)
        f.setPointSizeF(f.pointSizeF() * aScale);
    l->setFont(f);
    l->setAlignment(aAlign);
    return l;
}

}   // namespace

TfrmDBCalcDBPlanValue::TfrmDBCalcDBPlanValue(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData,
                                             TRetireCalcs* aRetireCalcs, TdmDBCalcs* aPenCalcs)
    : TfrmDBCalcBaseFrame(aOwner, aAdvanced, aPenData, aRetireCalcs, aPenCalcs)
{
    FdmValue = std::make_unique<TdmDBCalcDBPlanValue>(aRetireCalcs);
    // The data module asks for names through this callback. It captures the page, which is sound
    // because the page owns FdmValue and so outlives it.
    FdmValue->OnGetPersonName = [this](TClientSpouse aCS) {
        QString name;
        GetPersonFirstName(aCS, name);
        // Outside the master case a first name held by the calculation wins over the one from
        // GetPersonFirstName; an empty one does not, so the earlier name stays.
        if (!Master() && RetireCalcs() && !RetireCalcs()->Persons(aCS)->FirstName().isEmpty())
            name = RetireCalcs()->Persons(aCS)->FirstName();
        return name;
    };

    auto* area = new QWidget(this);
    // Figures spread over a wide screen are hard to read across: the page
    // keeps to a column of readable width.
    area->setMaximumWidth(940);
    auto* layout = new QVBoxLayout(area);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    // grpValues and grpError sit one above the other in the same column, and UpdateDisplay shows
    // exactly one of them. A hidden group takes no space, so the visible one moves to the top.
    grpValues = new QGroupBox(area);
    grpValues->setObjectName(u"grpValues"_s);
    grpValues->setFlat(true);
    auto* values = new QVBoxLayout(grpValues);
    lliTitle = Label(grpValues, u"lliTitle"_s, QString(), true, 1.5);
    values->addWidget(lliTitle);
    auto* headline = new QHBoxLayout;
    headline->addWidget(Label(grpValues, u"lliTotalDistPrefix"_s, u"Your account is projected to have a total "
                                                                   "distribution of"_s));
    lliTotalDist = Label(grpValues, u"lliTotalDist"_s, QString(), true, 1.5);
    headline->addWidget(lliTotalDist);
    headline->addWidget(Label(grpValues, u"lliTotalDistSuffix"_s, u"over the life expectancy."_s));
    headline->addStretch();
    values->addLayout(headline);

    lliRetireDistCaption = Label(grpValues, u"lliRetireDistCaption"_s, QString(), true, 1.2);
    values->addWidget(lliRetireDistCaption);
    lliRetireDistDescrip = Label(grpValues, u"lliRetireDistDescrip"_s);
    lliRetireDistDescrip->setWordWrap(true);
    values->addWidget(lliRetireDistDescrip);

    auto* dist = new QGroupBox(u"Total Lifetime Distribution"_s, grpValues);
    auto* distGrid = new QGridLayout(dist);
    distGrid->addWidget(Label(dist, u"lliAgeLiveTo"_s, u"Age You Live To"_s, true), 0, 0);
    distGrid->addWidget(Label(dist, u"lliTotalDistRow"_s, u"Total Distributions"_s, true), 1, 0);
    // The letters name the value columns: i = 0 gives "lliLifeAgeA1" here and "lliLifeAgeA2" in
    // the balances grid. The distribution labels count from 1 instead, so the same column holds
    // "lliDistColumn1".
    static const char* const letters[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i)
    {
        lliLifeAge1[i] = Label(dist, u"lliLifeAge"_s + QLatin1String(letters[i]) + u"1"_s, QString(), true, 1.0, right);
        lliDistColumn[i] = Label(dist, u"lliDistColumn"_s + QString::number(i + 1), QString(), false, 1.0, right);
        distGrid->addWidget(lliLifeAge1[i], 0, i + 1);
        distGrid->addWidget(lliDistColumn[i], 1, i + 1);
    }
    // The caption column takes two of five shares of the width and each value column one. The
    // balances grid uses the same shares, which keeps the columns of both tables roughly in line.
    distGrid->setColumnStretch(0, 2);
    for (int i = 1; i <= 3; ++i)
        distGrid->setColumnStretch(i, 1);
    values->addWidget(dist);

    auto* balances = new QGroupBox(u"Account Balances Needed at Retirement at Various Life Expectancies"_s, grpValues);
    auto* balanceLayout = new QVBoxLayout(balances);
    lliActBalanceNote = Label(balances, u"lliActBalanceNote"_s);
    lliActBalanceNote->setWordWrap(true);
    balanceLayout->addWidget(lliActBalanceNote);
    auto* grid = new QGridLayout;
    grid->addWidget(Label(balances, u"lliRetireRORHeader"_s, u"Retirement Rates of Return"_s, true), 0, 0);
    for (int i = 0; i < 3; ++i)
    {
        lliLifeAge2[i] = Label(balances, u"lliLifeAge"_s + QLatin1String(letters[i]) + u"2"_s, QString(), true, 1.0, right);
        grid->addWidget(lliLifeAge2[i], 0, i + 1);
    }
    // Grid row 0 and column 0 hold captions, so both indexes shift by one, and the array is
    // indexed column first. lliRetireBalance[2][0], for example, is named "lliRetireBalanceC1" and
    // sits in grid row 1, column 3.
    for (int j = 0; j < 3; ++j)
    {
        lliRetireROR[j] = Label(balances, u"lliRetireROR"_s + QString::number(j + 1));
        grid->addWidget(lliRetireROR[j], j + 1, 0);
        for (int i = 0; i < 3; ++i)
        {
            lliRetireBalance[i][j] = Label(balances, u"lliRetireBalance"_s + QLatin1String(letters[i]) +
                                                         QString::number(j + 1),
                                           QString(), false, 1.0, right);
            grid->addWidget(lliRetireBalance[i][j], j + 1, i + 1);
        }
    }
    grid->setColumnStretch(0, 2);
    for (int i = 1; i <= 3; ++i)
        grid->setColumnStretch(i, 1);
    balanceLayout->addLayout(grid);
    values->addWidget(balances);

    auto* notes = new QGroupBox(u"Calculation Notes"_s, grpValues);
    auto* notesLayout = new QVBoxLayout(notes);
    lliNotes = Label(notes, u"lliNotes"_s);
    lliNotes->setWordWrap(true);
    notesLayout->addWidget(lliNotes);
    values->addWidget(notes);
    layout->addWidget(grpValues);

    grpError = new QGroupBox(area);
    grpError->setObjectName(u"grpError"_s);
    grpError->setFlat(true);
    auto* errorLayout = new QVBoxLayout(grpError);
    lliError = Label(grpError, u"lliError"_s, QString(), true, 1.25);
    lliError->setWordWrap(true);
    errorLayout->addWidget(lliError);
    grpError->setVisible(false);
    layout->addWidget(grpError);
    layout->addStretch();

    PutInMainArea(*this, area);
}

TfrmDBCalcDBPlanValue::~TfrmDBCalcDBPlanValue() = default;

QString TfrmDBCalcDBPlanValue::ClassDescrip()
{
    return u"Displays the total distributions from a defined benefit plan and the investment that would be needed "
           "at retirement."_s;
}

QString TfrmDBCalcDBPlanValue::ImageName(TCalcImageSize aSize)
{
    return PageImageName(u"DB_PLAN_VALUE"_s, aSize);
}

// The action state plays no part. A person with a plan but no income to value still gets the page,
// which then shows the error text from UpdateDisplay.
bool TfrmDBCalcDBPlanValue::GetShowPage(TClientSpouse aCS, TPensionActionState, TRetireCalcs* aRetireCalcs)
{
    return PersonHasDBPlan(aCS, aRetireCalcs);
}

void TfrmDBCalcDBPlanValue::UpdateDisplay(TPensionActionState aState)
{
    TfrmDBCalcBaseFrame::UpdateDisplay(aState);
    // Both guards also cover the early return below. They run in reverse order: painting is
    // switched on again first, then the page is marked as up to date.
    auto clean = qScopeGuard([this] { SetDirty(false); });
    setUpdatesEnabled(false);
    auto layoutEnd = qScopeGuard([this] { setUpdatesEnabled(true); });
    // person stays null when there is no calculation; the lines below have to cope with that.
    TRetirePersonBase* person = RetireCalcs() ? RetireCalcs()->Persons(WorkingWith()) : nullptr;
    FValuesShown = DBPlanValueAvailable(person);
    grpValues->setVisible(FValuesShown);
    grpError->setVisible(!FValuesShown);
    if (!FValuesShown)
    {
        // Two reasons lead here: the person has a plan account but no income from it, or has no
        // plan at all.
        lliError->setText(PersonDBAccount(person) ? DBPlanValueNoIncomeText : DBPlanValueNoPlanText);
        return;
    }
    TdmDBCalcDBPlanValue& dm = *FdmValue;
    // The calculation has to come before the texts are read, or the labels would show the figures
    // of the previous person or case.
    dm.UpdateCalcs(WorkingWith());
    lliTitle->setText(dm.Title());
    lliRetireDistCaption->setText(dm.RetireDistCaption());
    lliActBalanceNote->setText(dm.ActBalanceNote());
    lliRetireDistDescrip->setText(dm.RetireDistDescrip());
    for (int j = 0; j < 3; ++j)
        lliRetireROR[j]->setText(dm.GetRORCaption(j));
    // i is the life expectancy column and j the rate row. The same age caption heads both tables,
    // so it is set twice.
    for (int i = 0; i < 3; ++i)
    {
        lliLifeAge1[i]->setText(dm.GetLifeExpectCaption(i));
        lliLifeAge2[i]->setText(dm.GetLifeExpectCaption(i));
        lliDistColumn[i]->setText(dm.GetTotalDistCaption(i));
        for (int j = 0; j < 3; ++j)
            lliRetireBalance[i][j]->setText(dm.GetBalanceCaption(i, j));
    }
    // The headline repeats column 0, the total to the life expectancy itself without added years.
    lliTotalDist->setText(dm.GetTotalDistCaption(0));
    lliNotes->setText(person ? ExpandNote(*person, dm.Notes()) : dm.Notes());
}

// The labels are not refreshed here; the report reads the pipelines of FdmValue, which
// PreparePrint gets ready after the base class has done its part.
void TfrmDBCalcDBPlanValue::BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo)
{
    TfrmDBCalcBaseFrame::BeforePrint(Sender, aGetReportInfo);
    FdmValue->PreparePrint();
}

void RegisterDBCalcDBPlanValue()
{
    RegisterDBCalcForm(DBCalcFormClassOf<TfrmDBCalcDBPlanValue>());
}
