/*
 * Shows one person's retirement figures on a single page: dates, ages and service, Social
 * Security, then either the savings account or the pension formula with its grid of survivor
 * options. UpdateDisplay refills it from the calculation objects, header first, because that step
 * sets the months to wait which the later steps use. Edits go the other way: an elected option or
 * typed FAS is put into the account, then SetDataChanged announces it. FInitializing is raised
 * while code fills the controls, so that their signals do not count as entries. Column choices are
 * kept in an INI section between sessions.
 */
#include "gap/ui/pages/DBCalcOverview.h"

#include "core/Config.h"
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/SetupPensionClass.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "core/ui/EditHelpers.h"
#include "database/DBEditDataSet.h"
#include "database/Masterdm.h"
#include "database/modules/GapAnalysisDM.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/rules/RetireActMsgs.h"
#include "federal/FedDeposits.h"
#include "federal/FedService.h"
#include "federal/FedSupplemental.h"
#include "federal/FederalAccount.h"
#include "federal/TSPAccount.h"
#include "gap/GAdmCalcs.h"
#include "gap/GapReportAccountLines.h"
#include "gap/ui/pages/DBFASMethod.h"
#include "platform/ui/Editors.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DBCashAccount.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/accounts/SSAccount.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/DBPlanPrinting.h"
#include "plans/model/PensionPlan.h"
#include "reports/CaptureList.h"
#include "socialsecurity/SSScenario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QPushButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The survivor grid has room for three rows even when it holds one option, and stops growing at
// ten. OptionGridHeight applies both limits; UpdateGridWidth uses the upper one to tell when the
// scroll bar will take up width.
constexpr int MinGridRows = 3;
constexpr int MaxGridRows = 10;
// Pixels at 96 dpi. UpdateGridWidth scales it to the screen, so 540 becomes 810 at 144 dpi.
constexpr int DesignGridWidth = 540;
// The notes' width on a page without the option grid.
constexpr int NotesCaptionWidth = 450;

QString Money(Currency aValue)
{
    return GapMoneyText(std::round(aValue.ToDouble()));
}

QString Money(double aValue)
{
    return GapMoneyText(std::round(aValue));
}

// Takes a fractional number of years, such as 62.5. Ages, life expectancies and ordinary service
// all pass through here, so the rows of the header read alike; federal service has its own years,
// months and days text.
QString Years(double aYears)
{
    return YearsMonthsDescription(true, false, true, aYears);
}

QLabel* NewLabel(QWidget* aParent, const QString& aName, const QString& aText = QString())
{
    auto* label = new QLabel(aText, aParent);
    label->setObjectName(aName);
    return label;
}

// A value label starts empty and is right-aligned so that amounts line up in their column. The
// Update methods supply the text each time the page is refreshed.
QLabel* NewValue(QWidget* aParent, const QString& aName)
{
    QLabel* label = NewLabel(aParent, aName);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QFont Bold(QFont aFont)
{
    aFont.setBold(true);
    return aFont;
}

// The design of the grid's columns: caption (with its band), shown by
// default, and whether the agent may ever show it.
struct TOptionColumnDesign
{
    // Prefix of the column's keys in the INI section, such as "tblvwOptionsName_Visible" and
    // "tblvwOptionsName_ColIdx". Renaming one makes saved settings for that column go unread.
    const char16_t* Name;
    const char16_t* Caption;
    // Used only as the starting point: a value saved in the INI section takes precedence over it
    // in LoadDBGridSettings.
    bool DefaultVisible;
    // Enforced by ApplyDBGridColumns on each pass, so a column marked here is hidden again even if
    // the saved settings had it visible.
    bool NeverShown;
};

// Indexed by the dbogi item numbers, as are the model's columns, so the entries must stand in the
// same order as that enumeration. A new item needs its line at the matching place here, and a look
// at BandOf, CustomBitOf and CellText.
const TOptionColumnDesign OptionColumns[DBOptionGridItemCount] = {
    {u"tblvwOptionsOptionID", u"ID", false, true},
    {u"tblvwOptionsIsPrimaryOption", u"", false, true},
    {u"tblvwOptionsSelected", u"", true, false},
    {u"tblvwOptionsName", u"Name", true, false},
    {u"tblvwOptionsShortName", u"Name", false, false},
    {u"tblvwOptionsSavingsToday", u"Starting Today", true, false},
    {u"tblvwOptionsSavingsPreTax", u"Pre-Tax Savings", false, false},
    {u"tblvwOptionsSavingsAfterTax", u"After-Tax Savings", false, false},
    {u"tblvwOptionsSavingsInMonths", u"Savings in X Months", false, false},
    {u"tblvwOptionsSavingsInMonthsPreTax", u"Pre-Tax Savings in X Months", false, false},
    {u"tblvwOptionsSavingsInMonthsAfterTax", u"After-Tax Savings in X Months", false, false},
    {u"tblvwOptionsBothIncome", u"Monthly Income", true, false},
    {u"tblvwOptionsBothPercent", u"Percent of Primary", false, false},
    {u"tblvwOptionsBothInitialCost", u"Initial Monthly Cost", false, false},
    {u"tblvwOptionsBothLifetimeCost", u"Est. Lifetime Cost", false, false},
    {u"tblvwOptionsClientIncome", u"Monthly Income", true, false},
    {u"tblvwOptionsClientPercent", u"Percent of Option", true, false},
    {u"tblvwOptionsSpouseIncome", u"Monthly Income", true, false},
    {u"tblvwOptionsSpousePercent", u"Percent of Option", true, false},
    {u"tblvwOptionsSpouseCustomPercent", u"", false, true},
    {u"tblvwOptionsSpouseCustomDollar", u"", false, true},
};

// The band a column stands in.
QString BandOf(int aItem)
{
    // Two of the bands are found by range, so the savings items must stay next to each other in
    // the enumeration, and so must the both-alive items. An item inserted between the ends of a
    // range joins that band without further code.
    if (aItem >= dbogiSavingsToday && aItem <= dbogiSavingsInMonthsAfterTax)
        return u"Savings"_s;
    if (aItem >= dbogiBothIncome && aItem <= dbogiLifetimeCost)
        return u"Both Alive"_s;
    if (aItem == dbogiClientIncome || aItem == dbogiClientPercent)
        return u"Member as Survivor"_s;
    if (aItem == dbogiSpouseIncome || aItem == dbogiSpousePercent)
        return u"Spouse as Survivor"_s;
    return QString();
}

// The customised-value bit of a grid item; 0 for items without one.
int CustomBitOf(int aItem)
{
    // The bits are combined in CustomizedValues of an option. A value of 5 is 1 + 4, so the
    // both-alive income and the client income of that row are shown in bold and its other cells
    // are not.
    switch (aItem)
    {
    case dbogiBothIncome: return 1;
    case dbogiBothPercent: return 2;
    case dbogiClientIncome: return 4;
    case dbogiClientPercent: return 8;
    case dbogiSpouseIncome: return 16;
    case dbogiSpousePercent: return 32;
    default: return 0;
    }
}

// The model of the option grid: the cells the agent may edit depend on the
// row, which a column alone cannot say.
class TOptionGridModel : public TColumnModel<TOverviewOptionRow>
{
public:
    TOptionGridModel(std::vector<TColumn<TOverviewOptionRow>> aColumns, TfrmPensionOverview* aPage)
        : TColumnModel<TOverviewOptionRow>(std::move(aColumns), aPage), FPage(aPage)
    {}
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override
    {
        // Starts from the flags the columns give and only ever takes the editable flag away. A
        // column without a setter therefore does not become editable here, whatever
        // CanEditOptionCell says.
        Qt::ItemFlags f = TColumnModel<TOverviewOptionRow>::flags(aIndex);
        if (!aIndex.isValid())
            return f;
        const int item = aIndex.column();
        // The election box is left out of the test: it is ticked, not edited, and must work
        // whether or not customization is allowed.
        if (item != dbogiSelected &&
            !FPage->CanEditOptionCell(aIndex.row(), FPage->lcbAllowCustomization->isChecked(), item))
            f &= ~Qt::ItemIsEditable;
        return f;
    }

private:
    // Not owned. The page is also the model's QObject parent, so it is the page that deletes the
    // model.
    TfrmPensionOverview* FPage;
};

// The option grid's cell editors: the survivor percent cells take a
// percent (up to three digits and four decimals) or the plan's pop-up word
// through a mask; the other cells keep the view's own editors.
class TOptionGridDelegate : public QStyledItemDelegate
{
public:
    TOptionGridDelegate(TfrmPensionOverview* aPage) : QStyledItemDelegate(aPage), FPage(aPage) {}
    // The one test shared by all three editor methods. They must agree on which cells have the
    // masked line edit, or one of them would treat the view's own editor as its own.
    static bool IsPercentCell(const QModelIndex& aIndex)
    {
        return aIndex.column() == dbogiClientPercent || aIndex.column() == dbogiSpousePercent;
    }
    QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem& aOption,
                          const QModelIndex& aIndex) const override
    {
        if (!IsPercentCell(aIndex))
            return QStyledItemDelegate::createEditor(aParent, aOption, aIndex);
        // The view takes over the editor through its parent widget and removes it when editing
        // ends, so nothing here keeps a pointer to it.
        auto* edit = new QLineEdit(aParent);
        edit->setObjectName(u"edtOptionPercent"_s);
        // The validator belongs to the line edit and goes with it. The mask is built anew for each
        // edit, because it depends on the row and on the plan of the person shown at that moment.
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(FPage->PercentCellMask(aIndex.row(), aIndex.column())), edit));
        return edit;
    }
    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        // The editor opens with the text the cell shows, not with the raw number. A cell that
        // shows the plan's pop-up word thus opens with that word, which the mask accepts.
        if (auto* edit = qobject_cast<QLineEdit*>(aEditor); edit && IsPercentCell(aIndex))
            edit->setText(aIndex.data(Qt::DisplayRole).toString());
        else
            QStyledItemDelegate::setEditorData(aEditor, aIndex);
    }
    void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(aEditor); edit && IsPercentCell(aIndex))
        {
            // The view can commit an editor that loses focus with half-typed text. Such text is
            // dropped here and the cell keeps its former value.
            if (edit->hasAcceptableInput())
                aModel->setData(aIndex, edit->text(), Qt::EditRole);
        }
        else
            QStyledItemDelegate::setModelData(aEditor, aModel, aIndex);
    }

private:
    TfrmPensionOverview* FPage;
};

}   // namespace

// Builds one pattern out of alternatives: a number with an optional percent sign, the plan's
// pop-up word and, for a cell that cannot be edited, "N/A". The validator matches the whole input,
// so "66.6667%" and "100" pass while "50 percent" does not.
QString OptionPercentMask(const QString& aPopupText, bool aEditable)
{
    const QString number = uR"((\d)?(\d)?\d(\.)?(\d)?(\d)?(\d)?(\d)?(%)?)"_s;
    // The pop-up word comes from the plan and is free text. Escaping keeps a bracket or a dot in
    // it from being read as part of the pattern.
    QString mask = number + u"|("_s + QRegularExpression::escape(aPopupText) + u')';
    if (!aEditable)
        mask += u"|("_s + QRegularExpression::escape(u"N/A"_s) + u')';
    return mask;
}

// Collects what OptionPercentMask needs from the plan of the person shown. Without a
// defined-benefit plan the pop-up word is empty.
QString TfrmPensionOverview::PercentCellMask(int aRow, int aItem) const
{
    TRetirePerson* person = PlanPerson();
    TDBAccount* act = person && person->PensionActType() == pptDB ? person->DBAct() : nullptr;
    const QString popup = act && act->HasDBPlan() ? act->DBPlan().Options().PopupText() : QString();
    // Row 0 counts as not editable here before the cell itself is asked, so its mask also accepts
    // "N/A".
    const bool editable = aRow != 0 && CanEditOptionCell(aRow, lcbAllowCustomization->isChecked(), aItem);
    return OptionPercentMask(popup, editable);
}

// The three labels of a row are shown and hidden together, so a caption never stands without its
// values. Labels not yet built are skipped.
void TOverviewValueRow::SetVisible(bool aValue)
{
    for (QLabel* l : {Caption, Current, Retire})
        if (l)
            l->setVisible(aValue);
}

// Needs a row already built by the addRow step of BuildLayout: unlike SetVisible, it uses both
// value labels without testing them.
void TOverviewValueRow::SetValues(const QString& aCurrent, const QString& aRetire)
{
    Current->setText(aCurrent);
    Retire->setText(aRetire);
}

// ---------------------------------------------------------------- page

TfrmPensionOverview::TfrmPensionOverview(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData,
                                         TRetireCalcs* aRetireCalcs, TdmDBCalcs* aPenCalcs)
    : TfrmDBCalcBaseFrame(aOwner, aAdvanced, aPenData, aRetireCalcs, aPenCalcs)
{
    // The print module takes its names from the page through this callback. The page owns the
    // module, so the captured pointer is good for as long as the module exists.
    FdmOverview = std::make_unique<TdmDBCalcOverview>(aPenCalcs, aRetireCalcs);
    FdmOverview->OnGetFirstName = [this](TClientSpouse aCS) {
        QString name;
        GetPersonFirstName(aCS, name);
        return name;
    };
    // Raised around the whole construction. Setting the starting state of boxes and lists fires
    // their change signals, and without the counter these would write half-loaded settings back to
    // the configuration.
    ++FInitializing;
    // The order matters. The panels' handlers work on the grid made by BuildLayout,
    // UpdateGridWidth needs the sizing box from the panels, and LoadDBGridSettings sets both the
    // grid and the boxes.
    BuildLayout();
    CreateConfigPanels();
    UpdateGridWidth();
    LoadDBGridSettings();
    --FInitializing;
}

TfrmPensionOverview::~TfrmPensionOverview()
{
    // Runs in the destructor's body because the grid and its header still exist there; Qt deletes
    // the child widgets later, in the base class destructor.
    SaveDBGridSettings();
}

QString TfrmPensionOverview::ClassDescrip()
{
    return u"Provides an overview of the various values at retirement."_s;
}

QString TfrmPensionOverview::ImageName(TCalcImageSize aSize)
{
    return CalcImageName(u"OVERVIEW"_s, aSize);
}

// Captures the content widget inside the scroll area, not the scroll area itself, so the part
// scrolled out of view belongs to it as well.
void TfrmPensionOverview::GetCapture(TCaptureList& aCap)
{
    aCap.Add(lctrlData, u"Overview"_s);
}

// Gives the same answer for each purpose it is asked about: all values in the run from cvWaiting
// to cvAddSavingsRetireROR. A solution added outside that run would not be included.
TRetireSavingsSolutionSet TfrmPensionOverview::GetConfigurableControls(TValueSetFor)
{
    TRetireSavingsSolutionSet all;
    for (int s = cvWaiting; s <= cvAddSavingsRetireROR; ++s)
        all.Include(static_cast<TRetireSavingsSolution>(s));
    return all;
}

void TfrmPensionOverview::AfterCreate()
{
    // The page keeps its own look: the base's skin pass is not run.
}

TRetirePersonBase* TfrmPensionOverview::Person() const
{
    return GetCurrentPerson();
}

// Null when there is no current person, and also when the person is not a TRetirePerson. Callers
// that need accounts or a plan must test it; dates and ages are available through Person alone.
TRetirePerson* TfrmPensionOverview::PlanPerson() const
{
    return dynamic_cast<TRetirePerson*>(GetCurrentPerson());
}

// pptDB from here implies that PlanPerson is not null, and UpdateDisplay relies on this when it
// uses the plan person without a further test.
TPensionPlanType TfrmPensionOverview::PlanType() const
{
    TRetirePerson* person = PlanPerson();
    return person ? person->PensionActType() : pptNone;
}

void TfrmPensionOverview::BuildLayout()
{
    // The content sits in a widget that resizes with the scroll area, so wrapped labels and the
    // full-width grid can follow the width of the page.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    lctrlData = new QWidget(scroll);
    lctrlData->setObjectName(u"lctrlData"_s);
    scroll->setWidget(lctrlData);
    auto* root = new QVBoxLayout(lctrlData);

    lliNothingToShow = NewLabel(lctrlData, u"lliNothingToShow"_s);
    lliNothingToShow->setWordWrap(true);
    lliNothingToShow->hide();
    root->addWidget(lliNothingToShow);

    // Account messages.
    lgActMsgs = new QGroupBox(u"Warnings and Errors for Accounts"_s, lctrlData);
    lgActMsgs->setObjectName(u"lgActMsgs"_s);
    auto* msgsLayout = new QVBoxLayout(lgActMsgs);
    grdActMsgs = new QTableView(lgActMsgs);
    grdActMsgs->setObjectName(u"grdActMsgs"_s);
    // The messages are read-only: the columns have getters and no setters. A type that is neither
    // an error nor a warning is shown as "Info".
    FMsgsModel = new TColumnModel<TOverviewMsgRow>(
        {Column<TOverviewMsgRow>(u"Type"_s,
                                 [](const TOverviewMsgRow& r) {
                                     return r.MsgType == rmtError     ? u"Error"_s
                                            : r.MsgType == rmtWarning ? u"Warning"_s
                                                                      : u"Info"_s;
                                 }),
         TextColumn<TOverviewMsgRow>(u"Account"_s, &TOverviewMsgRow::ActName),
         TextColumn<TOverviewMsgRow>(u"Message"_s, &TOverviewMsgRow::Msg)},
        this);
    grdActMsgs->setModel(FMsgsModel);
    grdActMsgs->horizontalHeader()->setStretchLastSection(true);
    grdActMsgs->verticalHeader()->hide();
    grdActMsgs->setWordWrap(true);
    msgsLayout->addWidget(grdActMsgs);
    root->addWidget(lgActMsgs);

    // Header: values now and at retirement, Social Security, miscellaneous.
    auto* header = new QHBoxLayout;
    lgRetireValues = new QGroupBox(lctrlData);
    lgRetireValues->setObjectName(u"lgRetireValues"_s);
    auto* values = new QGridLayout(lgRetireValues);
    auto* current = NewValue(lgRetireValues, u"lliCurrentHeader"_s);
    current->setText(u"Current"_s);
    current->setFont(Bold(current->font()));
    auto* retirement = NewValue(lgRetireValues, u"lliRetirementHeader"_s);
    retirement->setText(u"Retirement"_s);
    retirement->setFont(Bold(retirement->font()));
    values->addWidget(current, 0, 1);
    values->addWidget(retirement, 0, 2);
    // Counts the grid rows as they are added, with row 0 taken by the column headings. The spouse
    // heading raises it by hand because it spans all three columns and has no value labels.
    int row = 1;
    auto addRow = [&](TOverviewValueRow& aRow, const QString& aName, const QString& aCaption) {
        aRow.Caption = NewLabel(lgRetireValues, aName + u"Caption"_s, aCaption);
        aRow.Current = NewValue(lgRetireValues, aName + u"Current"_s);
        aRow.Retire = NewValue(lgRetireValues, aName + u"Retire"_s);
        values->addWidget(aRow.Caption, row, 0);
        values->addWidget(aRow.Current, row, 1);
        values->addWidget(aRow.Retire, row, 2);
        ++row;
    };
    addRow(lliDate, u"lliDate"_s, u"Date"_s);
    addRow(lliAge, u"lliAge"_s, u"Age"_s);
    addRow(lliLifeExpect, u"lliLifeExpect"_s, u"Life Expectancy (Age)"_s);
    addRow(lliYOS, u"lliYOS"_s, u"Years of Service (YOS)"_s);
    addRow(lliQualifyingYOS, u"lliQualifyingYOS"_s, u"Qualifying YOS"_s);
    addRow(lliCreditingYOS, u"lliCreditingYOS"_s, u"Crediting YOS"_s);
    addRow(lliSickLeaveYOS, u"lliSickLeaveYOS"_s, u"YOS Credited from Sick Leave"_s);
    lliSpouseHeader = NewLabel(lgRetireValues, u"lliSpouseHeader"_s);
    lliSpouseHeader->setFont(Bold(lliSpouseHeader->font()));
    values->addWidget(lliSpouseHeader, row++, 0, 1, 3);
    addRow(lliSpouseAge, u"lliSpouseAge"_s, u"Age"_s);
    addRow(lliSpouseLifeExpect, u"lliSpouseLifeExpect"_s, u"Life Expectancy (Age)"_s);
    values->setColumnMinimumWidth(1, 90);
    values->setColumnMinimumWidth(2, 90);
    header->addWidget(lgRetireValues);

    auto* side = new QVBoxLayout;
    lgSocialSecurity = new QGroupBox(u"Social Security"_s, lctrlData);
    lgSocialSecurity->setObjectName(u"lgSocialSecurity"_s);
    auto* ss = new QGridLayout(lgSocialSecurity);
    ss->addWidget(NewLabel(lgSocialSecurity, u"lliSSStartAgeCaption"_s, u"Start Age"_s), 0, 0);
    ss->addWidget(lliSSStartAge = NewValue(lgSocialSecurity, u"lliSSStartAge"_s), 0, 1);
    ss->addWidget(NewLabel(lgSocialSecurity, u"lliSSStartDateCaption"_s, u"Start Date"_s), 1, 0);
    ss->addWidget(lliSSStartDate = NewValue(lgSocialSecurity, u"lliSSStartDate"_s), 1, 1);
    ss->addWidget(NewLabel(lgSocialSecurity, u"lliSSInitialCaption"_s, u"Initial Monthly Value"_s), 2, 0);
    ss->addWidget(lliSSInitialValue = NewValue(lgSocialSecurity, u"lliSSInitialValue"_s), 2, 1);
    auto newMemo = [this](const QString& aName, const QString& aCaption, int aRow, QGridLayout* aGrid) {
        auto* caption = NewLabel(lgSocialSecurity, aName + u"Caption"_s, aCaption);
        auto* memo = new QPlainTextEdit(lgSocialSecurity);
        memo->setObjectName(aName);
        memo->setReadOnly(true);
        memo->setMinimumWidth(260);
        // The memo carries its caption with it as a property, so ShowSSMemo can show and hide the
        // two together without being told which label belongs to which memo.
        memo->setProperty("caption", QVariant::fromValue<QObject*>(caption));
        aGrid->addWidget(caption, aRow, 0, 1, 2);
        aGrid->addWidget(memo, aRow + 1, 0, 1, 2);
        // Memo and caption start hidden and appear only when ShowSSMemo is given some text.
        caption->hide();
        memo->hide();
        return memo;
    };
    memSSDetails = newMemo(u"memSSDetails"_s, u"Orrivan Social Security Details"_s, 3, ss);
    memSSErrors = newMemo(u"memSSErrors"_s, u"Errors in Orrivan Social Security Models"_s, 5, ss);
    side->addWidget(lgSocialSecurity);
    auto* misc = new QGroupBox(u"Miscellaneous"_s, lctrlData);
    misc->setObjectName(u"lgMisc"_s);
    auto* miscLayout = new QGridLayout(misc);
    miscLayout->addWidget(NewLabel(misc, u"lliYearsUntilRetireCaption"_s, u"Years Until Retirement"_s), 0, 0);
    miscLayout->addWidget(lliYearsUntilRetire = NewValue(misc, u"lliYearsUntilRetire"_s), 0, 1);
    side->addWidget(misc);
    side->addStretch();
    header->addLayout(side);
    header->addStretch();
    root->addLayout(header);

    // Defined contribution.
    lgDCAct = new QGroupBox(lctrlData);
    lgDCAct->setObjectName(u"lgDCAct"_s);
    lgDCAct->setFlat(true);
    auto* dc = new QHBoxLayout(lgDCAct);
    dc->setContentsMargins(0, 0, 0, 0);
    lgDCRetireAct = new QGroupBox(u"Retirement Account"_s, lgDCAct);
    lgDCRetireAct->setObjectName(u"lgDCRetireAct"_s);
    auto* ra = new QGridLayout(lgDCRetireAct);
    lliDCPreTaxHeader = NewValue(lgDCRetireAct, u"lliDCPreTaxHeader"_s);
    lliDCPreTaxHeader->setText(u"Pre-Tax"_s);
    lliDCPreTaxHeader->setFont(Bold(lliDCPreTaxHeader->font()));
    lliDCRothHeader = NewValue(lgDCRetireAct, u"lliDCRothHeader"_s);
    lliDCRothHeader->setText(u"Roth"_s);
    lliDCRothHeader->setFont(Bold(lliDCRothHeader->font()));
    ra->addWidget(lliDCPreTaxHeader, 0, 1);
    ra->addWidget(lliDCRothHeader, 0, 2);
    ra->addWidget(NewLabel(lgDCRetireAct, u"lliDCBalanceCaption"_s, u"Retirement Account Balance"_s), 1, 0);
    ra->addWidget(lliDCBalance = NewValue(lgDCRetireAct, u"lliDCBalance"_s), 1, 1);
    ra->addWidget(lliDCRothBalance = NewValue(lgDCRetireAct, u"lliDCRothBalance"_s), 1, 2);
    ra->addWidget(NewLabel(lgDCRetireAct, u"lliDCAvgPayoutCaption"_s, u"Average Retirement Monthly Payout"_s), 2, 0);
    ra->addWidget(lliDCAvgPayout = NewValue(lgDCRetireAct, u"lliDCAvgPayout"_s), 2, 1);
    ra->addWidget(lliDCRothAvgPayout = NewValue(lgDCRetireAct, u"lliDCRothAvgPayout"_s), 2, 2);
    ra->addWidget(NewLabel(lgDCRetireAct, u"lliDCLifeBalanceCaption"_s, u"Balance at Life Expectancy"_s), 3, 0);
    ra->addWidget(lliDCLifeBalance = NewValue(lgDCRetireAct, u"lliDCLifeBalance"_s), 3, 1);
    ra->addWidget(lliDCRothLifeBalance = NewValue(lgDCRetireAct, u"lliDCRothLifeBalance"_s), 3, 2);
    dc->addWidget(lgDCRetireAct);
    lgDCAddSavings = new QGroupBox(u"Additional Savings"_s, lgDCAct);
    lgDCAddSavings->setObjectName(u"lgDCAddSavings"_s);
    auto* as = new QGridLayout(lgDCAddSavings);
    as->addWidget(lliDCAddSavingsCaption = NewLabel(lgDCAddSavings, u"lliDCAddSavingsCaption"_s), 0, 0);
    as->addWidget(lliDCAddSavings = NewValue(lgDCAddSavings, u"lliDCAddSavings"_s), 0, 1);
    as->addWidget(lliDCAddSavingsInMonthsCaption = NewLabel(lgDCAddSavings, u"lliDCAddSavingsInMonthsCaption"_s), 1,
                  0);
    as->addWidget(lliDCAddSavingsInMonths = NewValue(lgDCAddSavings, u"lliDCAddSavingsInMonths"_s), 1, 1);
    as->addWidget(NewLabel(lgDCAddSavings, u"lliDCLumpSumNowCaption"_s, u"Lump Sum Now:"_s), 2, 0);
    as->addWidget(lliDCLumpSumNow = NewValue(lgDCAddSavings, u"lliDCLumpSumNow"_s), 2, 1);
    as->addWidget(NewLabel(lgDCAddSavings, u"lliDCLumpSumRetireCaption"_s, u"Lump Sum at Retirement:"_s), 3, 0);
    as->addWidget(lliDCLumpSumRetire = NewValue(lgDCAddSavings, u"lliDCLumpSumRetire"_s), 3, 1);
    lliDCAddSavingsNote = NewLabel(lgDCAddSavings, u"lliDCAddSavingsNote"_s);
    lliDCAddSavingsNote->setWordWrap(true);
    as->addWidget(lliDCAddSavingsNote, 4, 0, 1, 2);
    dc->addWidget(lgDCAddSavings);
    dc->addStretch();
    root->addWidget(lgDCAct);

    // Defined benefit.
    lgDBAct = new QGroupBox(lctrlData);
    lgDBAct->setObjectName(u"lgDBAct"_s);
    lgDBAct->setFlat(true);
    auto* db = new QVBoxLayout(lgDBAct);
    db->setContentsMargins(0, 0, 0, 0);
    lgDBPrimaryOption = new QGroupBox(lgDBAct);
    lgDBPrimaryOption->setObjectName(u"lgDBPrimaryOption"_s);
    auto* po = new QGridLayout(lgDBPrimaryOption);
    // Makes one method button for each of the three places where the FAS can stand. The button
    // passes itself to OpenFASMethod, which places the dialog under it.
    auto newButton = [this](QWidget* aParent, const QString& aName) {
        auto* b = new QToolButton(aParent);
        b->setObjectName(aName);
        b->setArrowType(Qt::DownArrow);
        // The button takes no focus when clicked, so the focus stays in the field the agent was
        // working in.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(20, 20);
        connect(b, &QToolButton::clicked, this, [this, b] { OpenFASMethod(b); });
        return b;
    };
    // Makes one manual FAS editor for each of the three layouts. UpdateDBAct shows the one that
    // fits the plan, and only while the account's FAS method is manual; otherwise the plain label
    // stands in its place.
    auto newFASEditor = [this](QWidget* aParent, const QString& aName) {
        auto* e = new TCurrencyEdit(aParent);
        e->setObjectName(aName);
        e->Properties().SetDisplayFormat(u"$,0"_s);
        e->Properties().SetDecimalPlaces(0);
        e->Properties().SetMinValue(0);
        e->Properties().SetMaxValue(9999999);
        e->setFixedWidth(100);
        connect(e, &TCustomEdit::EditValueChanged, this, [this, e] {
            // UpdateDBAct also sets this editor's value while it fills the page. The counter
            // separates that from typing; without it each refresh would store the value and start
            // another calculation.
            if (FInitializing == 0)
                ManualFASEntered(e->Value());
        });
        return e;
    };
    // The formula: FAS x percent crediting [x YOS] = annual value.
    lgDBFormula = new QWidget(lgDBPrimaryOption);
    lgDBFormula->setObjectName(u"lgDBFormula"_s);
    auto* formula = new QGridLayout(lgDBFormula);
    formula->setContentsMargins(0, 0, 0, 0);
    lliFormulaFASHeader = NewLabel(lgDBFormula, u"lliFormulaFASHeader"_s);
    lliFormulaCreditingHeader = NewLabel(lgDBFormula, u"lliFormulaCreditingHeader"_s);
    auto* yosHeader = NewLabel(lgDBFormula, u"lliFormulaYOSHeader"_s, u"Years of Service"_s);
    auto* valueHeader = NewLabel(lgDBFormula, u"lliFormulaValueHeader"_s, u"Annual Value"_s);
    for (QLabel* h : {lliFormulaFASHeader, lliFormulaCreditingHeader, yosHeader, valueHeader})
    {
        h->setFont(Bold(h->font()));
        h->setAlignment(Qt::AlignCenter);
    }
    auto* fasCell = new QHBoxLayout;
    lliDBFAS = NewValue(lgDBFormula, u"lliDBFAS"_s);
    curFASManual = newFASEditor(lgDBFormula, u"curFASManual"_s);
    btnFASMethod = newButton(lgDBFormula, u"btnFASMethod"_s);
    fasCell->addWidget(lliDBFAS);
    fasCell->addWidget(curFASManual);
    fasCell->addWidget(btnFASMethod);
    lliDBCrediting = NewValue(lgDBFormula, u"lliDBCrediting"_s);
    lliFormulaYOSTimes = NewLabel(lgDBFormula, u"lliFormulaYOSTimes"_s, u"X"_s);
    lliDBCreditingYOS = NewValue(lgDBFormula, u"lliDBCreditingYOS"_s);
    lliDBAnnualValue = NewValue(lgDBFormula, u"lliDBAnnualValue"_s);
    lliDBAnnualValue->setFont(Bold(lliDBAnnualValue->font()));
    formula->addWidget(lliFormulaFASHeader, 0, 0);
    formula->addWidget(lliFormulaCreditingHeader, 0, 2);
    formula->addWidget(yosHeader, 0, 4);
    formula->addWidget(valueHeader, 0, 6);
    formula->addLayout(fasCell, 1, 0);
    formula->addWidget(NewLabel(lgDBFormula, u"lliTimes1"_s, u"X"_s), 1, 1);
    formula->addWidget(lliDBCrediting, 1, 2);
    formula->addWidget(lliFormulaYOSTimes, 1, 3);
    formula->addWidget(lliDBCreditingYOS, 1, 4);
    formula->addWidget(NewLabel(lgDBFormula, u"lliEquals"_s, u"="_s), 1, 5);
    formula->addWidget(lliDBAnnualValue, 1, 6);
    connect(yosHeader, &QObject::destroyed, this, [] {});
    // The years-of-service heading has no field of its own. It is reached through this property
    // when UpdateDBAct hides the years part of the formula.
    lliDBCreditingYOS->setProperty("header", QVariant::fromValue<QObject*>(yosHeader));
    po->addWidget(lgDBFormula, 0, 0, 1, 2);
    // The integration table: the FAS (typed in or with its method button)
    // above the table of the pay below and above the level.
    lgDBSSIL = new QWidget(lgDBPrimaryOption);
    lgDBSSIL->setObjectName(u"lgDBSSIL"_s);
    auto* ssilBox = new QVBoxLayout(lgDBSSIL);
    ssilBox->setContentsMargins(0, 0, 0, 0);
    auto* ssilFAS = new QHBoxLayout;
    lliSSILFASCaption = NewLabel(lgDBSSIL, u"lliSSILFASCaption"_s);
    lliDBFASSSIL = NewValue(lgDBSSIL, u"lliDBFASSSIL"_s);
    curFASManualSSIL = newFASEditor(lgDBSSIL, u"curFASManualSSIL"_s);
    btnFASMethodSSIL = newButton(lgDBSSIL, u"btnFASMethodSSIL"_s);
    ssilFAS->addWidget(lliSSILFASCaption);
    ssilFAS->addWidget(lliDBFASSSIL);
    ssilFAS->addWidget(curFASManualSSIL);
    ssilFAS->addWidget(btnFASMethodSSIL);
    ssilFAS->addStretch();
    ssilBox->addLayout(ssilFAS);
    lgDBSSILTable = new QWidget(lgDBSSIL);
    lgDBSSILTable->setObjectName(u"lgDBSSILTable"_s);
    // UpdateDBAct casts this widget's layout to QGridLayout when it rebuilds the table, so the
    // layout must stay of that type.
    new QGridLayout(lgDBSSILTable);
    lgDBSSILTable->layout()->setContentsMargins(0, 0, 0, 0);
    ssilBox->addWidget(lgDBSSILTable);
    // Placed in the same cell as the formula. That works because the two depend on different
    // crediting methods and are not shown at the same time.
    po->addWidget(lgDBSSIL, 0, 0, 1, 2);
    // The FAS alone, for a plan that credits no percent.
    lgDBFASLine = new QWidget(lgDBPrimaryOption);
    lgDBFASLine->setObjectName(u"lgDBFASLine"_s);
    auto* fasLine = new QHBoxLayout(lgDBFASLine);
    fasLine->setContentsMargins(0, 0, 0, 0);
    lliDBFASLine = NewValue(lgDBFASLine, u"lliDBFASLine"_s);
    curFASManualLine = newFASEditor(lgDBFASLine, u"curFASManualLine"_s);
    btnFASMethodLine = newButton(lgDBFASLine, u"btnFASMethodLine"_s);
    fasLine->addWidget(lliDBFASLine);
    fasLine->addWidget(curFASManualLine);
    fasLine->addWidget(btnFASMethodLine);
    fasLine->addStretch();
    po->addWidget(lgDBFASLine, 1, 0, 1, 2);
    // The lines start at row 2, below the formula or integration table in row 0 and the plain FAS
    // line in row 1. Hidden lines take no room, so the box closes up around those that apply.
    int line = 2;
    auto addLine = [&](QLabel*& aCaption, QLabel*& aValue, const QString& aName, const QString& aText) {
        aCaption = NewLabel(lgDBPrimaryOption, aName + u"Caption"_s, aText);
        aValue = NewValue(lgDBPrimaryOption, aName);
        po->addWidget(aCaption, line, 0);
        po->addWidget(aValue, line, 1);
        ++line;
    };
    addLine(lliPenaltyCaption, lliPenalty, u"lliPenalty"_s, QString());
    addLine(lliReductionCaption, lliReduction, u"lliReduction"_s, QString());
    addLine(lliDivorceCaption, lliDivorce, u"lliDivorce"_s, u"Divorce Reduction"_s);
    addLine(lliPrimaryValueCaption, lliPrimaryValue, u"lliPrimaryValue"_s, QString());
    addLine(lliCashActCaption, lliCashAct, u"lliCashAct"_s, QString());
    lliPrimaryValue->setFont(Bold(lliPrimaryValue->font()));
    auto* poRow = new QHBoxLayout;
    poRow->addWidget(lgDBPrimaryOption);
    // The federal groups stand beside the calculation.
    auto* federal = new QVBoxLayout;
    lgDBTSP = new QGroupBox(u"Thrift Savings Plan"_s, lgDBAct);
    lgDBTSP->setObjectName(u"lgDBTSP"_s);
    auto* tsp = new QGridLayout(lgDBTSP);
    tsp->addWidget(NewLabel(lgDBTSP, u"lliTSPBalanceCaption"_s, u"Projected Balance at Retirement"_s), 0, 0);
    tsp->addWidget(lliTSPBalance = NewValue(lgDBTSP, u"lliTSPBalance"_s), 0, 1);
    tsp->addWidget(lliTSPRothCaption = NewLabel(lgDBTSP, u"lliTSPRothCaption"_s, u"Projected Roth Balance at Retirement"_s),
                   1, 0);
    tsp->addWidget(lliTSPRothBalance = NewValue(lgDBTSP, u"lliTSPRothBalance"_s), 1, 1);
    federal->addWidget(lgDBTSP);
    lgDBAnnualLeave = new QGroupBox(u"Annual Leave Payout"_s, lgDBAct);
    lgDBAnnualLeave->setObjectName(u"lgDBAnnualLeave"_s);
    auto* leave = new QVBoxLayout(lgDBAnnualLeave);
    leave->addWidget(NewLabel(lgDBAnnualLeave, u"lliAnnualLeaveCaption"_s,
                              u"Projected Annual Leave Payout at Retirement"_s));
    lliAnnualLeave = NewLabel(lgDBAnnualLeave, u"lliAnnualLeave"_s, u"N/A"_s);
    lliAnnualLeave->setWordWrap(true);
    leave->addWidget(lliAnnualLeave);
    federal->addWidget(lgDBAnnualLeave);
    lgDBFERSSupplement = new QGroupBox(u"FERS Supplement"_s, lgDBAct);
    lgDBFERSSupplement->setObjectName(u"lgDBFERSSupplement"_s);
    auto* supp = new QGridLayout(lgDBFERSSupplement);
    const QStringList suppHeaders{u"Social Security at Age 62"_s, QString(), u"YOS"_s, QString(), u"Monthly Value"_s};
    for (int i = 0; i < suppHeaders.size(); ++i)
    {
        QLabel* h = NewLabel(lgDBFERSSupplement, u"lliSuppHeader%1"_s.arg(i), suppHeaders[i]);
        h->setFont(Bold(h->font()));
        h->setAlignment(Qt::AlignCenter);
        supp->addWidget(h, 0, i);
    }
    supp->addWidget(lliSuppSSAt62 = NewValue(lgDBFERSSupplement, u"lliSuppSSAt62"_s), 1, 0);
    supp->addWidget(NewLabel(lgDBFERSSupplement, u"lliSuppTimes"_s, u"X"_s), 1, 1);
    supp->addWidget(lliSuppYOS = NewValue(lgDBFERSSupplement, u"lliSuppYOS"_s), 1, 2);
    supp->addWidget(NewLabel(lgDBFERSSupplement, u"lliSuppDivided"_s, u"\u00F7 40 ="_s), 1, 3);
    supp->addWidget(lliSuppValue = NewValue(lgDBFERSSupplement, u"lliSuppValue"_s), 1, 4);
    lliSuppNote = NewLabel(lgDBFERSSupplement, u"lliSuppNote"_s, u"N/A"_s);
    lliSuppNote->setWordWrap(true);
    supp->addWidget(lliSuppNote, 2, 0, 1, 5);
    federal->addWidget(lgDBFERSSupplement);
    federal->addStretch();
    poRow->addLayout(federal);
    poRow->addStretch();
    db->addLayout(poRow);

    lgDBOptions = new QGroupBox(u"Survivor Benefit Options"_s, lgDBAct);
    lgDBOptions->setObjectName(u"lgDBOptions"_s);
    auto* options = new QVBoxLayout(lgDBOptions);
    lliOptionBands = NewLabel(lgDBOptions, u"lliOptionBands"_s);
    lliOptionBands->setFont(Bold(lliOptionBands->font()));
    // The bands stand in the column headers; the line keeps their order.
    lliOptionBands->hide();
    options->addWidget(lliOptionBands);
    grdOptions = new QTableView(lgDBOptions);
    grdOptions->setObjectName(u"grdOptions"_s);
    std::vector<TColumn<TOverviewOptionRow>> columns;
    // One model column is made for each item number, hidden ones included, so that a column's
    // logical index is always its dbogi number. Hiding and moving sections changes only what the
    // header shows, not this numbering.
    for (int item = 0; item < DBOptionGridItemCount; ++item)
    {
        TColumn<TOverviewOptionRow> c;
        // The band over the column on a line of its own: three columns read
        // "Monthly Income".
        const QString band = BandOf(item) == u"Savings"_s ? u"Monthly Savings Needed"_s : BandOf(item);
        c.Caption = band.isEmpty() ? QString::fromUtf16(OptionColumns[item].Caption)
                                   : band + u'\n' + QString::fromUtf16(OptionColumns[item].Caption);
        if (item == dbogiSelected)
        {
            c.Checked = [](const TOverviewOptionRow& r) { return r.Option.Selected; };
            // Only ticking has an effect. An option is replaced by electing another one and cannot
            // be unticked, so a pension always keeps an active option.
            c.SetChecked = [this](TOverviewOptionRow& r, bool aValue) {
                // The election is put off until the view has finished with the click, because it
                // can lead to new rows. The record number is copied, since the row passed in may
                // be gone by the time the timer runs.
                if (aValue)
                    QTimer::singleShot(0, this, [this, record = r.Record] { ElectOption(record); });
            };
        }
        else
        {
            c.Text = [this, item](const TOverviewOptionRow& r) { return CellText(r, item); };
            // The editor gets its value from the data object by record and item, while the text
            // shown comes from the row's copy in CellText. The two agree because the rows are
            // rebuilt after an edit.
            c.EditValue = [this, item](const TOverviewOptionRow& r) {
                return FDBOptionsData ? FDBOptionsData->GetValue(r.Record, item) : QVariant();
            };
            // Only items with a customization bit get a setter. Whether a certain row may use it
            // is then decided by the model's flags.
            if (CustomBitOf(item) != 0)
                c.SetValue = [this, item](TOverviewOptionRow& r, const QVariant& aValue) {
                    if (!FDBOptionsData)
                        return false;
                    // A refused value is reported and answered with false, so the exception does
                    // not travel on into Qt's event handling.
                    try
                    {
                        FDBOptionsData->SetValue(r.Record, item, aValue);
                    }
                    catch (const std::exception& e)
                    {
                        QMessageBox::critical(this, u"Error"_s, QString::fromUtf8(e.what()));
                        return false;
                    }
                    return true;
                };
            if (item != dbogiName && item != dbogiShortName)
                c.Alignment = Qt::AlignRight | Qt::AlignVCenter;
            // Supplies the looks that depend on the row: the option's description as a tooltip on
            // the names, bold type for a customized value, and a pale yellow ground where the cell
            // can be edited. An empty answer leaves the role to the defaults.
            c.Data = [this, item](const TOverviewOptionRow& r, int aRole) -> QVariant {
                if (aRole == Qt::ToolTipRole && (item == dbogiName || item == dbogiShortName))
                    return r.Option.Description;
                if (aRole == Qt::FontRole && (r.CustomizedValues & CustomBitOf(item)) != 0)
                {
                    QFont f = grdOptions->font();
                    f.setBold(true);
                    return f;
                }
                // Asks the same method as the model's flags, so the tint and the ability to edit
                // go together. This is why a repaint is enough when the customization box is
                // toggled.
                if (aRole == Qt::BackgroundRole && CanEditOptionCell(r.Record, lcbAllowCustomization->isChecked(), item))
                    return QColor(0xFF, 0xFF, 0xE1);
                return {};
            };
        }
        columns.push_back(std::move(c));
    }
    FOptionsModel = new TOptionGridModel(std::move(columns), this);
    grdOptions->setModel(FOptionsModel);
    grdOptions->setItemDelegate(new TOptionGridDelegate(this));
    grdOptions->verticalHeader()->hide();
    grdOptions->setSelectionMode(QAbstractItemView::SingleSelection);
    grdOptions->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdOptions->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdOptions->horizontalHeader()->setStretchLastSection(false);
    // The agent may reorder the columns inside their band; a column dragged
    // into another band goes back to its own.
    grdOptions->horizontalHeader()->setSectionsMovable(true);
    // After a drag the visual position of each column is noted and the bands are put back in
    // order. A savings column dropped among the survivor columns returns to its band but, now
    // having the highest position there, stands last in it.
    connect(grdOptions->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] {
        // ApplyDBGridColumns moves sections itself and each move sends this signal at once. The
        // flag stops the handler from reading a half-sorted header and calling back into the same
        // method.
        if (FArrangingColumns)
            return;
        for (int item = 0; item < DBOptionGridItemCount; ++item)
            FColumnOrder[item] = grdOptions->horizontalHeader()->visualIndex(item);
        ApplyDBGridColumns();
    });
    grdOptions->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The grid with the splitter the agent drags to widen or narrow it.
    auto* gridRow = FGridRow = new QHBoxLayout;
    gridRow->setSpacing(0);
    gridRow->addWidget(grdOptions);
    lsplDBOptionGrid = new QFrame(lgDBOptions);
    lsplDBOptionGrid->setObjectName(u"lsplDBOptionGrid"_s);
    lsplDBOptionGrid->setFrameShape(QFrame::VLine);
    lsplDBOptionGrid->setFrameShadow(QFrame::Sunken);
    lsplDBOptionGrid->setFixedWidth(6);
    lsplDBOptionGrid->setCursor(Qt::SizeHorCursor);
    // A plain frame has no drag behaviour of its own, so the page watches its mouse events in
    // eventFilter.
    lsplDBOptionGrid->installEventFilter(this);
    gridRow->addWidget(lsplDBOptionGrid);
    gridRow->addStretch(1);
    options->addLayout(gridRow);
    lliDBAddSavingsNote = NewLabel(lgDBOptions, u"lliDBAddSavingsNote"_s);
    lliDBAddSavingsNote->setWordWrap(true);
    options->addWidget(lliDBAddSavingsNote);
    db->addWidget(lgDBOptions);
    root->addWidget(lgDBAct);

    lgCalcFooter = new QGroupBox(u"Calculation Notes"_s, lctrlData);
    lgCalcFooter->setObjectName(u"lgCalcFooter"_s);
    auto* notes = new QVBoxLayout(lgCalcFooter);
    lliCalcNotes = NewLabel(lgCalcFooter, u"lliCalcNotes"_s);
    lliCalcNotes->setWordWrap(true);
    notes->addWidget(lliCalcNotes);
    root->addWidget(lgCalcFooter);
    // The free room stays below the content.
    root->addStretch(1);
    // The two plan sections are frames without a border of their own.
    for (QGroupBox* g : {lgDCAct, lgDBAct})
        g->setStyleSheet(u"QGroupBox#%1 { border: 0; margin: 0; padding: 0; }"_s.arg(g->objectName()));

    if (QWidget* main = MainArea())
    {
        // Uses the layout the base page already has, if there is one, because a widget can have
        // only one layout.
        auto* l = main->layout() ? main->layout() : new QVBoxLayout(main);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(scroll);
    }
}

// Builds two settings panels, one for a defined-benefit plan and one for the rest, of which
// UpdateConfigPanels shows the one that fits. The signals are connected after the starting values
// are set, and the handlers also test FInitializing.
void TfrmPensionOverview::CreateConfigPanels()
{
    auto newCombo = [](QWidget* aParent, const QString& aName, const QStringList& aItems) {
        auto* c = new QComboBox(aParent);
        c->setObjectName(aName);
        c->addItems(aItems);
        return c;
    };
    const QStringList lifeItems{u"Age at Life Expectancy"_s, u"Number of Years"_s};
    const QStringList freqItems{u"Monthly"_s, u"Per Paycheck"_s};

    // Both panels start with the same "General" group of settings editors.
    auto newConfig = [&](const QString& aName, const QString& aSuffix, QComboBox*& aLife, QComboBox*& aFreq) {
        // Hands back both the panel and its layout, so that the defined-benefit panel can add its
        // grid groups below the shared one. The two lists are returned through the reference
        // parameters into the page's fields.
        auto* config = new QWidget;
        config->setObjectName(aName);
        auto* layout = new QVBoxLayout(config);
        auto* general = new QGroupBox(u"General"_s, config);
        auto* form = new QFormLayout(general);
        form->addRow(u"Life Expectancy Display Value"_s,
                     aLife = newCombo(general, u"icbLifeExpectancyDisplay"_s + aSuffix, lifeItems));
        form->addRow(u"Additional Savings Frequency"_s,
                     aFreq = newCombo(general, u"icbAddSavingsFreq"_s + aSuffix, freqItems));
        layout->addWidget(general);
        return std::pair{config, layout};
    };
    auto [dbConfig, dbLayout] = newConfig(u"lctrlDBConfig"_s, u"DB"_s, icbLifeExpectancyDisplayDB, icbAddSavingsFreqDB);
    auto* cols = new QGroupBox(u"Visible Columns in Survivor Benefit Options Grid"_s, dbConfig);
    cols->setObjectName(u"lgDBGridColumns"_s);
    auto* cl = new QVBoxLayout(cols);
    auto box = [cols, cl](QCheckBox*& aBox, const QString& aName, const QString& aText) {
        aBox = new QCheckBox(aText, cols);
        aBox->setObjectName(aName);
        cl->addWidget(aBox);
    };
    lrbOptionFullName = new QRadioButton(u"Option Full Name"_s, cols);
    lrbOptionShortName = new QRadioButton(u"Option Short Name"_s, cols);
    cl->addWidget(lrbOptionFullName);
    cl->addWidget(lrbOptionShortName);
    cl->addWidget(new QLabel(u"<b>Savings Needed</b>"_s, cols));
    box(lcbDBGridShowAddSavings, u"lcbDBGridShowAddSavings"_s, u"Additional Savings Needed Starting Today"_s);
    box(lcbDBGridShowAddSavingsInMonths, u"lcbDBGridShowAddSavingsInMonths"_s,
        u"Additional Savings Needed Starting in X Months"_s);
    auto* pos = new QHBoxLayout;
    pos->addWidget(new QLabel(u"Position for Additional Savings"_s, cols));
    pos->addWidget(icbDBGridAddSvingsPosition = newCombo(cols, u"icbDBGridAddSvingsPosition"_s,
                                                         {u"Left of Values"_s, u"Right of Values"_s}));
    cl->addLayout(pos);
    cl->addWidget(new QLabel(u"<b>Both Alive</b>"_s, cols));
    box(lcbBothIncome, u"lcbBothIncome"_s, u"Monthly Income"_s);
    box(lcbBothPercent, u"lcbBothPercent"_s, u"Percent of Primary Option Value"_s);
    box(lcbBothInitialCost, u"lcbBothInitialCost"_s, u"Initial Monthly Cost"_s);
    box(lcbBothLifetimeCost, u"lcbBothLifetimeCost"_s, u"Estimated Lifetime Cost"_s);
    cl->addWidget(new QLabel(u"<b>Client as Survivor</b>"_s, cols));
    box(lcbClientIncome, u"lcbClientIncome"_s, u"Income"_s);
    box(lcbClientPercent, u"lcbClientPercent"_s, u"Percent of Option"_s);
    cl->addWidget(new QLabel(u"<b>Spouse as Survivor</b>"_s, cols));
    box(lcbSpouseIncome, u"lcbSpouseIncome"_s, u"Income"_s);
    box(lcbSpousePercent, u"lcbSpousePercent"_s, u"Percent of Option"_s);
    dbLayout->addWidget(cols);
    auto* gridOptions = new QGroupBox(u"Options for Survivor Benefit Options Grid"_s, dbConfig);
    auto* gol = new QVBoxLayout(gridOptions);
    lcbAllowCustomization = new QCheckBox(u"Allow Customization of Values"_s, gridOptions);
    lcbAllowCustomization->setObjectName(u"lcbAllowCustomization"_s);
    auto* reset = new QPushButton(u"Reset Customization"_s, gridOptions);
    reset->setObjectName(u"btnResetCustomization"_s);
    lcbGridFullWidth = new QCheckBox(u"Show Grid Full Width"_s, gridOptions);
    lcbGridFullWidth->setObjectName(u"lcbGridFullWidth"_s);
    lcbGridAllowHSizing = new QCheckBox(u"Allow Grid Horizontal Sizing"_s, gridOptions);
    lcbGridAllowHSizing->setObjectName(u"lcbGridAllowHSizing"_s);
    auto* autoSize = new QPushButton(u"Auto-Size Columns"_s, gridOptions);
    autoSize->setObjectName(u"btnAutoSizeColumns"_s);
    for (QWidget* w : std::initializer_list<QWidget*>{lcbAllowCustomization, reset, lcbGridFullWidth,
                                                      lcbGridAllowHSizing, autoSize})
        gol->addWidget(w);
    dbLayout->addWidget(gridOptions);
    dbLayout->addStretch();

    auto [config, cfgLayout] = newConfig(u"lctrlConfig"_s, QString(), icbLifeExpectancyDisplay, icbAddSavingsFreq);
    cfgLayout->addStretch();

    FdpnlDBGridConfig = CreateDockPanel(u"dpnlDBGridConfig1"_s, u"Defined Benefit Config"_s);
    FdpnlDBGridConfig->setWidget(dbConfig);
    FdpnlDBGridConfig->setProperty("planType", int(pptDC));
    FdpnlGridConfig = CreateDockPanel(u"dpnlGridConfig1"_s, u"Config"_s);
    FdpnlGridConfig->setWidget(config);
    // Both panels begin hidden; the first UpdateConfigPanels after a person is loaded decides
    // which of them appears.
    for (TDockPanel* p : {FdpnlDBGridConfig, FdpnlGridConfig})
    {
        p->SetAutoHide(true);
        p->hide();
    }
    // Set only when both panels exist. Until then the dock settings methods and the panel switch
    // in UpdateConfigPanels do nothing.
    FPanelsCreated = true;

    // The settings editors of both panels.
    if (TPensionConfig* cfg = PensionConfig())
    {
        // The configuration's options are used directly as list indexes, so the entries of each
        // list must keep the order of the enumeration behind it. ReadConfigPanels makes the same
        // assumption on the way back.
        for (QComboBox* c : {icbLifeExpectancyDisplay, icbLifeExpectancyDisplayDB})
            c->setCurrentIndex(int(cfg->LifeExpectDisplayOption()));
        for (QComboBox* c : {icbAddSavingsFreq, icbAddSavingsFreqDB})
            c->setCurrentIndex(int(cfg->AddSavingsFreq()));
        lcbGridFullWidth->setChecked(cfg->DBOptionGridFullSize());
        lcbGridAllowHSizing->setChecked(cfg->DBOptionGridAllowHSizing());
    }
    // Customization starts switched off on each new page and is not among the saved grid settings.
    lcbAllowCustomization->setChecked(false);
    // Each setting has a list in both panels. The handler copies the new choice to the twin list
    // first and stores it afterwards, so it does not matter which of the two is read.
    for (QComboBox* c : {icbLifeExpectancyDisplay, icbLifeExpectancyDisplayDB, icbAddSavingsFreq, icbAddSavingsFreqDB})
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] {
            if (FInitializing > 0)
                return;
            // Setting the twin list sends the same signal again; the raised counter makes that
            // second call return at once.
            ++FInitializing;
            const int index = c->currentIndex();
            const bool life = c == icbLifeExpectancyDisplay || c == icbLifeExpectancyDisplayDB;
            QComboBox* pair[2] = {icbAddSavingsFreq, icbAddSavingsFreqDB};
            if (life)
            {
                pair[0] = icbLifeExpectancyDisplay;
                pair[1] = icbLifeExpectancyDisplayDB;
            }
            for (QComboBox* other : pair)
                other->setCurrentIndex(index);
            --FInitializing;
            // Called after the counter is lowered again, because storing may start a calculation
            // whose refresh manages the counter for itself.
            ReadConfigPanels();
        });
    // The column boxes act on the grid at once. UpdateConfigPanels runs as well because the
    // position list is only enabled while a savings column is shown.
    for (QCheckBox* b : {lcbDBGridShowAddSavings, lcbDBGridShowAddSavingsInMonths, lcbBothIncome, lcbBothPercent,
                         lcbBothInitialCost, lcbBothLifetimeCost, lcbClientIncome, lcbClientPercent, lcbSpouseIncome,
                         lcbSpousePercent})
        connect(b, &QCheckBox::toggled, this, [this] {
            if (FInitializing == 0)
            {
                UpdateConfigPanels();
                ApplyDBGridColumns();
            }
        });
    for (QRadioButton* r : {lrbOptionFullName, lrbOptionShortName})
        connect(r, &QRadioButton::toggled, this, [this] {
            if (FInitializing == 0)
                ApplyDBGridColumns();
        });
    connect(icbDBGridAddSvingsPosition, &QComboBox::currentIndexChanged, this, [this] {
        if (FInitializing == 0)
            ApplyDBGridColumns();
    });
    // The permission is read when a cell is painted or edited, so a repaint is enough to bring the
    // tint of the cells up to date.
    connect(lcbAllowCustomization, &QCheckBox::toggled, this, [this] {
        if (FInitializing == 0)
            grdOptions->viewport()->update();
    });
    // The boxes are stored first, since UpdateGridWidth reads the configuration and not the boxes.
    for (QCheckBox* b : {lcbGridFullWidth, lcbGridAllowHSizing})
        connect(b, &QCheckBox::toggled, this, [this] {
            if (FInitializing > 0)
                return;
            ReadConfigPanels();
            UpdateGridWidth();
        });
    connect(reset, &QPushButton::clicked, this, [this] {
        TRetirePerson* person = PlanPerson();
        if (!person || !person->PensionAct())
            return;
        // Clearing the customization is kept from looking like an entry by the agent. The
        // recalculation is asked for afterwards, with the counter back at its former value.
        ++FInitializing;
        person->PensionAct()->ClearCustomization();
        --FInitializing;
        // Names all configurable values as changed, because the customized figures of several
        // options may have gone at once.
        DoCalcValueChanged(pcvaAssignFromClass, GetConfigurableControls(vsfControls), QString());
        grdOptions->viewport()->update();
    });
    connect(autoSize, &QPushButton::clicked, this, [this] { grdOptions->resizeColumnsToContents(); });
}

void TfrmPensionOverview::LoadDockPanelSettings()
{
    // Until the panels exist there is nothing for the base class to restore, so the request is
    // dropped.
    if (FPanelsCreated)
        TfrmDBCalcBaseFrame::LoadDockPanelSettings();
}

void TfrmPensionOverview::SaveDockPanelSettings()
{
    // Without panels, saving is skipped, which leaves the dock settings already stored untouched.
    if (FPanelsCreated)
        TfrmDBCalcBaseFrame::SaveDockPanelSettings();
}

// ---------------------------------------------------------------- display

void TfrmPensionOverview::UpdateDisplay(TPensionActionState aState)
{
    // Refills the whole page for the current person. The header goes first, then the savings or
    // the pension section, the panels, the messages and the notes; the notes' width comes after
    // them all because it depends on which sections are hidden.
    TfrmDBCalcBaseFrame::UpdateDisplay(aState);
    if (aState == pasPrinting || !RetireCalcs())
        return;
    // The calculations are marked stale before anything is read, so that the figures below belong
    // to the present input.
    RetireCalcs()->Invalidate();
    TRetirePersonBase* person = Person();
    // Leaves before painting is switched off and the counter is raised, so this path has nothing
    // to undo.
    if (!person)
    {
        lliNothingToShow->setText(u"There is no person to show: the case has no projection loaded."_s);
        lliNothingToShow->show();
        return;
    }
    TRetirePerson* planPerson = PlanPerson();
    const TPensionPlanType planType = PlanType();
    QString name;
    GetPersonFirstName(FClientSpouse, name);
    lgRetireValues->setTitle(u"Values for %1"_s.arg(name));
    // Painting is held back while labels change and groups appear and vanish, which spares the
    // agent a flickering page. It must be switched on again on every way out below this line.
    lctrlData->setUpdatesEnabled(false);
    // Covers the filling of the FAS editors, whose change signal would otherwise call
    // ManualFASEntered.
    ++FInitializing;
    UpdateHeader(*person, planType);
    // The savings section also stands for a person without a plan; UpdateDCAct then hides both of
    // its groups.
    lgDCAct->setVisible(planType != pptDB);
    lgDBAct->setVisible(planType == pptDB);
    lliNothingToShow->hide();
    if (planType == pptDB)
    {
        // A person can be marked as having a defined-benefit plan while the plan's data is absent.
        // UpdateDBAct reads the plan without testing, so it is called only after this check.
        if (TDBAccount* db = planPerson->DBAct(); db && db->HasDBPlan())
            UpdateDBAct(*planPerson, *db);
        else
        {
            lgDBAct->hide();
            lliNothingToShow->setText(u"%1 has a defined-benefit plan without its plan data: there is no benefit "
                                      u"calculation to show."_s.arg(name));
            lliNothingToShow->show();
        }
    }
    else
    {
        // A missing account is passed on as null on purpose: UpdateDCAct hides its groups and the
        // message below explains the empty page.
        TDCAccount* dc = planPerson ? planPerson->DCAct() : nullptr;
        UpdateDCAct(FClientSpouse, dc);
        if (!dc)
        {
            lliNothingToShow->setText(u"No retirement plan is chosen for %1: the page shows the dates, ages and "
                                      u"Social Security only."_s.arg(name));
            lliNothingToShow->show();
        }
    }
    UpdateConfigPanels();
    UpdateActMsgs();
    --FInitializing;
    UpdatePlanNotes(*person);
    // Must follow the sections' show and hide calls and UpdateDBAct, since it reads both the
    // hidden state and the grid's width limit.
    UpdatePlanNotesWidth();
    lctrlData->setUpdatesEnabled(true);
    // The page now agrees with the calculations, so it is marked clean as the last step.
    SetDirty(false);
}

// Fills the rows shared by all plan types and decides which service rows make sense. It also
// fetches the months to wait, so it has to run before the savings amounts and the option grid are
// built.
void TfrmPensionOverview::UpdateHeader(TRetirePersonBase& aPerson, TPensionPlanType aPlanType)
{
    lliDate.SetValues(DateToStr(Date()), DateToStr(aPerson.RetireDate()));
    lliAge.SetValues(Years(aPerson.CurrentAge()), Years(aPerson.RetireAgeDbl()));
    UpdateLifeExpectancy();

    TRetirePerson* planPerson = PlanPerson();
    TDBAccount* db = aPlanType == pptDB && planPerson ? planPerson->DBAct() : nullptr;
    // Set when qualifying and crediting service are not the same, in which case both are listed.
    // With 25 qualifying and 25.5 crediting years the gap of 0.5 is well over 0.0001 and the rows
    // appear; a gap of 0.00005 counts as rounding and leaves them hidden.
    bool differ = false;
    if (db && db->HasDBPlan())
        differ = (!db->DBPlan().IsFederalPlan() && db->AddCreditingYOS() > 0) || db->AddQualifyingYOS() > 0 ||
                 std::abs(db->QualifyingYOS() - db->CreditingYOS()) > 0.0001;
    lliQualifyingYOS.SetVisible(differ);
    lliCreditingYOS.SetVisible(differ);
    // A federal account counts its service in years, months and days.
    auto* fed = db && db->HasDBPlan() && db->DBPlan().IsFederalPlan() ? dynamic_cast<TFederalAccount*>(db) : nullptr;
    const TDateTime today = Date();
    // Takes a pair of account methods, one for a date and one for retirement, and returns both
    // texts. It calls through the federal account without a test, so it may be used only where fed
    // is not null.
    auto ymd = [fed, today](void (TFederalAccount::*aAtDate)(TDateTime, TFedDurRec&) const,
                            void (TFederalAccount::*aAtRetire)(TFedDurRec&) const) {
        TFedDurRec now, retire;
        (fed->*aAtDate)(today, now);
        (fed->*aAtRetire)(retire);
        return std::pair{now.ToString(), retire.ToString()};
    };
    if (differ && fed)
    {
        const auto [qNow, qRetire] = ymd(&TFederalAccount::GetQualifyingYOSAtDate,
                                         &TFederalAccount::GetQualifyingYOSAtRetire);
        lliQualifyingYOS.SetValues(qNow, qRetire);
        const auto [cNow, cRetire] = ymd(&TFederalAccount::GetCreditableYOSAtDate,
                                         &TFederalAccount::GetCreditableYOSAtRetire);
        lliCreditingYOS.SetValues(cNow, cRetire);
    }
    else if (differ)
    {
        lliQualifyingYOS.SetValues(Years(db->QualifyingYOSThrough(today)), Years(db->QualifyingYOS()));
        // The service up to today does not hold the added crediting years, so they are put on top
        // for the current column. The retirement figure is taken as the account gives it.
        lliCreditingYOS.SetValues(Years(db->CreditingYOSThrough(today) + db->AddCreditingYOS()),
                                  Years(db->CreditingYOS()));
    }
    lliYOS.SetVisible(aPlanType != pptNone);
    if (fed)
    {
        // For a federal account the general service row shows the qualifying service, in the same
        // years, months and days form as the rows above.
        const auto [now, retire] = ymd(&TFederalAccount::GetQualifyingYOSAtDate,
                                       &TFederalAccount::GetQualifyingYOSAtRetire);
        lliYOS.SetValues(now, retire);
    }
    else if (aPlanType != pptNone)
        lliYOS.SetValues(Years(aPerson.CalcBaseYOS(yctCurrent)), Years(aPerson.CalcBaseYOS(yctRetirement)));
    // Set on each refresh, so the row disappears again when the page changes from a federal
    // employee to another person.
    lliSickLeaveYOS.SetVisible(fed != nullptr);
    if (fed)
    {
        TFedDurRec now, retire;
        fed->GetCurrentSickLeaveYOS(now);
        fed->GetRetireSickLeaveYOS(retire);
        lliSickLeaveYOS.SetValues(YMDToText(now), YMDToText(retire));
    }

    // Either source is enough: the case as a whole has a spouse, or this person asks for one to be
    // shown.
    const bool spouse = RetireCalcs()->HasSpouse() || aPerson.ShowSpouse();
    lliSpouseHeader->setVisible(spouse);
    lliSpouseAge.SetVisible(spouse);
    lliSpouseLifeExpect.SetVisible(spouse);
    if (spouse)
    {
        QString other;
        // The header names the other partner, so on the spouse's page it is the client's name that
        // stands here.
        GetPersonFirstName(FClientSpouse == csClient ? csSpouse : csClient, other);
        lliSpouseHeader->setText(other);
        lliSpouseAge.SetValues(Years(aPerson.SpousesAge()), Years(aPerson.RetireSpouseAge()));
    }
    lliYearsUntilRetire->setText(Years(aPerson.YearsUntilRetire()));
    // Kept in a field because UpdateDCAct, UpdateDBAct and the printing use the same waiting time.
    // Without the data module the value from before stays in force.
    if (dmPenData())
        FMonthsToWait = dmPenData()->MonthsToWait();
    if (dmDBCalcs())
        dmDBCalcs()->SetMonthsToWait(FMonthsToWait);
    UpdateSocialSecurity(aPerson);
}

// Stands apart from UpdateHeader so that ReadConfigPanels can switch between the two forms without
// refreshing the whole page.
void TfrmPensionOverview::UpdateLifeExpectancy()
{
    TRetirePersonBase* person = Person();
    if (!person)
        return;
    const bool years = PensionConfig() && PensionConfig()->LifeExpectDisplayOption() == ledoNumYears;
    const QString caption = years ? u"Life Expectancy (Years)"_s : u"Life Expectancy (Age)"_s;
    lliLifeExpect.Caption->setText(caption);
    lliSpouseLifeExpect.Caption->setText(caption);
    if (years)
    {
        lliLifeExpect.SetValues(Years(person->CurrentLifeExpect()), Years(person->RetireLifeExpectYears()));
        lliSpouseLifeExpect.SetValues(Years(person->SpousesLifeExpect()),
                                      Years(person->RetireSpouseLifeExpectYears()));
    }
    else
    {
        // The current expectancy is a number of years left, so the age form adds the present age:
        // 55 with 30 years left shows 85. For retirement the person supplies each form through a
        // method of its own.
        lliLifeExpect.SetValues(Years(person->CurrentAge() + person->CurrentLifeExpect()),
                                Years(person->RetireLifeExpectAgeCalc()));
        lliSpouseLifeExpect.SetValues(Years(person->SpousesAge() + person->SpousesLifeExpect()),
                                      Years(person->RetireSpouseLifeExpectAgeCalc()));
    }
}

void TfrmPensionOverview::UpdateSocialSecurity(TRetirePersonBase&)
{
    // Social Security belongs to the plan person, so the group is hidden for a person who is not a
    // TRetirePerson.
    TRetirePerson* planPerson = PlanPerson();
    TSocialSecurityAct* act = planPerson ? &planPerson->SocialSecurity() : nullptr;
    // Both memos are emptied and hidden first. The branches below then only need to show the one
    // that applies, and no text remains from the person shown before.
    for (QPlainTextEdit* memo : {memSSDetails, memSSErrors})
        ShowSSMemo(memo, QString(), 0);
    if (!act)
    {
        lgSocialSecurity->hide();
        return;
    }
    TSocialSecurityAct& ss = *act;
    const bool scenario = ss.StartMethod() == sssmScenario;
    // An inactive account normally hides the group. The exception is a scenario with errors: the
    // group stays, its three values read "N/A", and the messages are listed below them.
    if (!ss.GetActive())
    {
        // A scenario that gives no income says why.
        const bool errors = scenario && ss.Errors().Count() > 0;
        lgSocialSecurity->setVisible(errors);
        if (!errors)
            return;
        for (QLabel* l : {lliSSStartAge, lliSSStartDate, lliSSInitialValue})
            l->setText(u"N/A"_s);
        ShowSSMemo(memSSErrors, ss.Errors().Text(), 60);
        return;
    }
    lgSocialSecurity->show();
    // A start date of zero means that none is set, and "N/A" is shown rather than a date and age
    // derived from zero.
    if (ss.StartDate() > 0)
    {
        lliSSStartAge->setText(Years(ss.SSStartAge()));
        lliSSStartDate->setText(DateToStr(ss.StartDate()));
        lliSSInitialValue->setText(Money(ss.InitialValue()));
    }
    else
        for (QLabel* l : {lliSSStartAge, lliSSStartDate, lliSSInitialValue})
            l->setText(u"N/A"_s);
    // The client's chosen claiming scenario written out (the spouse's
    // account reads the client's scenario).
    if (scenario && FClientSpouse == csClient && ss.SSScenario() && ss.SSScenario()->ID() != -1)
        ShowSSMemo(memSSDetails, ss.SSScenario()->GetDescription(ssdtCSTogether), 80);
}

// Empty text hides the memo with its caption; other text shows both and fits the height.
// UpdateSocialSecurity uses the empty form to clear the memos.
void TfrmPensionOverview::ShowSSMemo(QPlainTextEdit* aMemo, const QString& aText, int aMaxHeight)
{
    auto* caption = qobject_cast<QLabel*>(aMemo->property("caption").value<QObject*>());
    const bool show = !aText.isEmpty();
    // The caption follows the memo in both directions, through the property that BuildLayout
    // attached to it.
    aMemo->setVisible(show);
    if (caption)
        caption->setVisible(show);
    if (!show)
        return;
    aMemo->setPlainText(aText);
    // The text must be set before the height is worked out, because the height is measured from
    // the memo's content.
    aMemo->setFixedHeight(SSMemoHeight(GetMemoHeightForLines(aMemo, 0), aMaxHeight));
}

// Keeps a memo at least 20 pixels high and otherwise as high as its text, up to the limit. With a
// limit of 80, a height of 15 gives 20, 50 stays 50, and 200 gives 80 with the rest reached by
// scrolling. The limit should not be below 20.
int SSMemoHeight(int aTextHeight, int aMaxHeight)
{
    return aTextHeight <= 20 ? 20 : std::min(aTextHeight, aMaxHeight);
}

// Fills the retirement account and the savings needed to close the gap. UpdateDisplay passes null
// for a person without a plan, and then only the hiding of the groups takes place.
void TfrmPensionOverview::UpdateDCAct(TClientSpouse aCS, TDCAccount* aAct)
{
    lgDCRetireAct->setVisible(aAct != nullptr);
    lgDCAddSavings->setVisible(aAct != nullptr);
    if (!aAct)
        return;
    // The balance at life expectancy is that of the last month in the account's projection. An
    // account without projected months gives "N/A" instead of a zero that could be taken for an
    // exhausted balance.
    auto lastBalance = [](TRetireAccount& aAccount) -> QString {
        TActRetireMonths* months = aAccount.GetMonthlyValues();
        if (!months || months->Count() == 0)
            return u"N/A"_s;
        return Money(months->Items(months->Count() - 1)->Balance());
    };
    TRetireSavingValues& values = RetireCalcs()->RetireValues();
    TRetireAverageValuesTimePeriod& avg = values.Averages();
    lliDCBalance->setText(Money(aAct->RetireActBalance()));
    lliDCAvgPayout->setText(Money(avg.IncomeByAccountType(aCS, ratPension, {}, {}, rittAfterTax, false)));
    lliDCLifeBalance->setText(lastBalance(*aAct));
    TDCRothAccount& roth = aAct->RothAct();
    const bool hasRoth = roth.GetActive();
    // The "Pre-Tax" heading is switched along with the Roth column: with a single column of
    // figures there is nothing to tell apart.
    for (QLabel* l : {lliDCPreTaxHeader, lliDCRothHeader, lliDCRothBalance, lliDCRothAvgPayout, lliDCRothLifeBalance})
        l->setVisible(hasRoth);
    if (hasRoth)
    {
        lliDCRothBalance->setText(Money(roth.GetRetireBalance()));
        // The average payout of the Roth part is looked up under ratRolloverTSP, while the pre-tax
        // part above is found under ratPension.
        lliDCRothAvgPayout->setText(Money(avg.IncomeByAccountType(aCS, ratRolloverTSP, {}, {}, rittAfterTax, false)));
        lliDCRothLifeBalance->setText(lastBalance(roth));
    }
    QString caption;
    GetAddSavingsCaption(aCS, caption);
    lliDCAddSavingsCaption->setText(caption + u':');
    QString inMonths;
    GetAddSavingsStartCaption(aCS, true, inMonths, FMonthsToWait);
    lliDCAddSavingsInMonthsCaption->setText(inMonths + u':');
    lliDCAddSavings->setText(Money(values.GetMonthlySavingsNeeded(aCS, 0)));
    // The wait is kept in months but passed in years; 18 months become 1.5. Dividing by 12.0 keeps
    // the fraction, which an integer division would cut to 1.
    lliDCAddSavingsInMonths->setText(Money(values.GetMonthlySavingsNeeded(aCS, FMonthsToWait / 12.0)));
    // The two lump sums differ only in the second argument: false asks for the amount needed now,
    // true for the amount needed at retirement.
    lliDCLumpSumNow->setText(Money(values.GetLumpSumSavingsNeeded(rtsmNoTaxes, false, 0)));
    lliDCLumpSumRetire->setText(Money(values.GetLumpSumSavingsNeeded(rtsmNoTaxes, true, 0)));
    lliDCAddSavingsNote->setVisible(RetireDatesDiffer());
    // The message is fetched only when the partners' retirement dates differ, which is also the
    // condition for showing the note.
    if (RetireDatesDiffer())
    {
        QString note;
        GetAddSavingsMsg(aCS, note);
        lliDCAddSavingsNote->setText(note);
    }
}

QString TfrmPensionOverview::FASText(TDBAccount& aAct)
{
    return Money(aAct.FAS());
}

void TfrmPensionOverview::UpdateDBAct(TRetirePerson& aPerson, TDBAccount& aAct)
{
    // Repeated for each person because the percent-of-primary column depends on how this person's
    // plan calculates its options.
    ApplyDBGridColumns();
    TDBPlan& plan = aAct.DBPlan();
    TDBTerms& terms = plan.Terms();
    // The plan can credit service differently by date of employment, so the method is looked up
    // with this person's date. A null result turns off all three layouts below.
    const TDBCrediting* c = plan.Crediting().GetCreditingMethodForDOEDate(aPerson.DOE());
    // The three flags exclude one another: the integration table for dbcmISS, the FAS alone for
    // dbcmNone if the method asks for it, and the formula for the rest.
    const bool formula = c && c->CreditingMethod != dbcmNone && c->CreditingMethod != dbcmISS;
    const bool fasLine = c && c->CreditingMethod == dbcmNone && c->ShowFAS;
    const bool ssil = c && c->CreditingMethod == dbcmISS;
    lgDBSSIL->setVisible(ssil);
    if (ssil)
    {
        auto* grid = static_cast<QGridLayout*>(lgDBSSILTable->layout());
        // The table is rebuilt at each refresh since its number of rows may change. Taking an item
        // out of a layout does not delete its widget, so the label and the item are both deleted;
        // without that, old labels would stay on the page.
        while (QLayoutItem* item = grid->takeAt(0))
        {
            delete item->widget();
            delete item;
        }
        const TOverviewISSTable t = OverviewISSTable(aAct, *c);
        lliSSILFASCaption->setText(t.PayHeader + u':');
        // The row and column numbers become part of the label's name, so each cell can be found by
        // its place in the table.
        auto cell = [&](int aRow, int aColumn, const QString& aText, bool aBold, bool aRight) {
            QLabel* l = aRight ? NewValue(lgDBSSILTable, u"lliSSIL%1_%2"_s.arg(aRow).arg(aColumn))
                               : NewLabel(lgDBSSILTable, u"lliSSIL%1_%2"_s.arg(aRow).arg(aColumn), aText);
            l->setText(aText);
            if (aBold)
                l->setFont(Bold(l->font()));
            grid->addWidget(l, aRow, aColumn);
        };
        cell(0, 0, u"Social Security Integration Level"_s, false, false);
        cell(0, 1, t.Level, false, true);
        cell(1, 1, terms.Term(dbptFAS), true, true);
        cell(1, 2, t.CreditingHeader, true, true);
        // Without the years column 3 stays empty and "Value" keeps column 4. The empty column
        // takes no width of its own, so the rows and the total need no second numbering.
        if (t.ShowYOS)
            cell(1, 3, u"YOS"_s, true, true);
        cell(1, 4, u"Value"_s, true, true);
        // Rows 0 and 1 hold the integration level and the headings. The counter ends on the first
        // free row, which takes the total.
        int r = 2;
        for (const TOverviewISSRow& row : t.Rows)
        {
            cell(r, 0, row.Caption, false, false);
            cell(r, 1, row.Pay, false, true);
            cell(r, 2, row.Crediting, false, true);
            if (t.ShowYOS)
                cell(r, 3, row.YOS, false, true);
            cell(r, 4, row.Value, false, true);
            ++r;
        }
        cell(r, 0, u"Total Annual Value"_s, true, false);
        cell(r, 4, t.Total, true, true);
    }
    lgDBFormula->setVisible(formula);
    lgDBFASLine->setVisible(fasLine);
    // Decides between label and editor in whichever layout is shown. Both are filled in any case,
    // so the hidden one is right when the method changes.
    const bool manual = aAct.FASMethod() == fasmManual;
    const QString fasTerm = terms.Term(dbptFAS);
    if (ssil)
    {
        lliDBFASSSIL->setVisible(!manual);
        curFASManualSSIL->setVisible(manual);
        lliDBFASSSIL->setText(FASText(aAct));
        curFASManualSSIL->SetValue(aAct.FASManual().ToDouble());
    }
    if (formula)
    {
        lliFormulaFASHeader->setText(fasTerm);
        lliFormulaCreditingHeader->setText(terms.Term(dbptPercentCrediting));
        lliDBFAS->setVisible(!manual);
        curFASManual->setVisible(manual);
        lliDBFAS->setText(FASText(aAct));
        curFASManual->SetValue(aAct.FASManual().ToDouble());
        // Annual crediting times years is shown only when that product gives the credited percent.
        // Once the plan's maximum has been used, the years part is hidden and the total percent
        // stands alone.
        const bool yos = aAct.UseAnnualCrediting() && !aAct.MaxPercentCreditingUsed();
        lliFormulaYOSTimes->setVisible(yos);
        lliDBCreditingYOS->setVisible(yos);
        if (auto* h = qobject_cast<QLabel*>(lliDBCreditingYOS->property("header").value<QObject*>()))
            h->setVisible(yos);
        if (yos)
        {
            lliDBCrediting->setText(FormatTrimmedPercent(aAct.AnnualCrediting(), 4));
            lliDBCreditingYOS->setText(FormatTrimmedValue(aAct.CreditingYOS(), 4));
            // The tooltip gives the product of the two factors shown: 2% a year over 25 years has
            // a total crediting of 50%.
            const QString hint = u"Total Crediting: "_s + FormatTrimmedPercent(aAct.CreditingValue(), 4);
            lliDBCrediting->setToolTip(hint);
            lliDBCreditingYOS->setToolTip(hint);
        }
        else
            lliDBCrediting->setText(FormatTrimmedPercent(aAct.CreditingValue(), 4));
        // This is the value before the early-retirement penalty and the other reductions, which
        // follow on lines of their own below.
        lliDBAnnualValue->setText(Money(aAct.PrePenaltyValue()));
    }
    if (fasLine)
    {
        lliDBFASLine->setText(fasTerm + u": "_s + FASText(aAct));
        lliDBFASLine->setVisible(!manual);
        curFASManualLine->setVisible(manual);
        curFASManualLine->SetValue(aAct.FASManual().ToDouble());
    }

    TDBEarlyRetire& early = aAct.EarlyRetire();
    // Retiring early is not enough for the line; a plan may charge nothing for it, and then the
    // line stays hidden.
    const bool penalty = early.IsEarly() && early.PenaltyValue() > Currency();
    lliPenaltyCaption->setVisible(penalty);
    lliPenalty->setVisible(penalty);
    if (penalty)
    {
        lliPenaltyCaption->setText(u"Penalty of %1 for Retiring %2 Months Early"_s.arg(
            FormatTrimmedPercent(early.PenaltyPercent(), 4), QString::number(early.MonthsEarly())));
        lliPenalty->setText(Money(early.PenaltyValue()));
    }
    TDBReduceAccount& reduction = aAct.ReductionPrompt();
    const bool reduce = reduction.Active();
    lliReductionCaption->setVisible(reduce);
    lliReduction->setVisible(reduce);
    if (reduce)
    {
        lliReductionCaption->setText(reduction.Text());
        lliReduction->setText(Money(reduction.Value()));
    }
    TDBActBaseOption* primary = aAct.PrimaryOption();
    // The account holds the divorce reduction by the month. It is multiplied by 12 to fit this box
    // of annual figures, so 150 a month is shown as 1,800.
    const bool divorce = primary && primary->HasDivorceReduction();
    lliDivorceCaption->setVisible(divorce);
    lliDivorce->setVisible(divorce);
    if (divorce)
        lliDivorce->setText(Money(primary->MonthlyDivorceReduct() * 12));
    // The final value gets its own line only if it tells something new: after a penalty or a
    // reduction, or when it differs from the value at the end of the formula. Otherwise the same
    // amount would stand there twice.
    const bool primaryLine =
        primary && (penalty || reduce || CurrencyValuesDiffer(primary->AnnualValue(), aAct.PrePenaltyValue()));
    lliPrimaryValueCaption->setVisible(primaryLine);
    lliPrimaryValue->setVisible(primaryLine);
    if (primaryLine)
    {
        lliPrimaryValueCaption->setText(u"Calculated Annual Value for "_s + primary->Name());
        lliPrimaryValue->setText(Money(primary->AnnualValue()));
    }
    TDBCashAccount* cash = aAct.CashAct();
    const bool cashLine = cash && cash->GetActive();
    lliCashActCaption->setVisible(cashLine);
    lliCashAct->setVisible(cashLine);
    if (cashLine)
    {
        lliCashActCaption->setText(u"Projected Retirement Balance for Cash Account"_s);
        lliCashAct->setText(Money(cash->GetRetireBalance()));
    }
    QString primaryTerm = terms.Term(dbptPrimaryOption);
    if (primaryTerm.isEmpty())
        primaryTerm = u"Primary Option"_s;
    lgDBPrimaryOption->setTitle(u"%1 Annual Calculation"_s.arg(primaryTerm));
    // The box is hidden when none of its lines applies, so that no empty frame with a title is
    // left on the page.
    lgDBPrimaryOption->setVisible(formula || fasLine || ssil || penalty || reduce || divorce || primaryLine || cashLine);
    UpdateFederal(aAct);
    // Comes last because it hands the account to the grid's data object and rebuilds the rows,
    // using the column choice made at the start of this method.
    PrepareOptionGrid(aAct, FMonthsToWait);
}

void TfrmPensionOverview::UpdateFederal(TDBAccount& aAct)
{
    // Both conditions must hold: the plan is marked federal and the account really is a
    // TFederalAccount. In any other case the pointer is null and the federal groups are hidden.
    auto* fed = aAct.DBPlan().IsFederalPlan() ? dynamic_cast<TFederalAccount*>(&aAct) : nullptr;
    lgDBTSP->setVisible(fed != nullptr);
    const bool leave = fed && fed->AnnualLeave().Active();
    lgDBAnnualLeave->setVisible(leave);
    const bool supplement = fed && fed->Supplement().Active();
    lgDBFERSSupplement->setVisible(supplement);
    // The visibility of all three groups is settled before this return, so a federal employee's
    // groups vanish when another person is shown.
    if (!fed)
        return;
    lliTSPBalance->setText(Money(fed->TSPAct().GetRetireBalance()));
    const bool roth = fed->TSPRothAct().GetActive();
    lliTSPRothCaption->setVisible(roth);
    lliTSPRothBalance->setVisible(roth);
    if (roth)
        lliTSPRothBalance->setText(Money(fed->TSPRothAct().GetRetireBalance()));
    if (leave)
    {
        const FedClass::TFedAnnualLeave& al = fed->AnnualLeave();
        lliAnnualLeave->setText(u"%1 (Assumes %2 accumulated hours and an hourly pay of %3, both at retirement)."_s.arg(
            Money(al.RetireAnnualLeave()), QString::number(al.HoursAtRetire()),
            FormatCurrencyText(al.RetireHourlyRate().ToDouble(), 2)));
    }
    if (supplement)
    {
        TFedSupplemental& s = fed->Supplement();
        lliSuppSSAt62->setText(Money(s.SSAge62()));
        lliSuppYOS->setText(Years(s.GetSuppYOS()));
        lliSuppValue->setText(Money(s.MonthlyValue()));
        lliSuppNote->setText(s.GetIncomePeriodDescrip());
    }
}

void TfrmPensionOverview::UpdatePlanNotes(TRetirePersonBase&)
{
    TRetirePerson* planPerson = PlanPerson();
    TPensionAccount* act = planPerson ? planPerson->PensionAct() : nullptr;
    // The footer needs a plan type, an account and at least one note; without any of them the
    // whole group is hidden.
    const bool show = PlanType() != pptNone && act && !act->Notations().empty();
    lgCalcFooter->setVisible(show);
    if (!show)
        return;
    const auto& notes = act->Notations();
    // A single note is shown as it is, since a number would only help to tell several apart.
    if (notes.size() == 1)
    {
        lliCalcNotes->setText(notes.front().Text);
        return;
    }
    QStringList lines;
    int i = 0;
    for (const auto& n : notes)
    {
        ++i;
        // Notes with a negative ID are marked as debug notes but share the running number: a
        // normal note, a debug note and another normal one read (1), [Debug 2] and (3). The note's
        // text is inserted last, so a percent sign and digit inside it are not taken for a
        // placeholder.
        lines << (n.ID < 0 ? u"[Debug %1] %2"_s : u"(%1) %2"_s).arg(i).arg(n.Text.trimmed());
    }
    lliCalcNotes->setText(lines.join(u'\n'));
}

// Keeps the notes in line with the option grid. It is called after each change of the grid's width
// as well as at the end of a refresh.
void TfrmPensionOverview::UpdatePlanNotesWidth()
{
    auto* root = static_cast<QBoxLayout*>(lctrlData->layout());
    const QMargins border = lgCalcFooter->layout()->contentsMargins();
    // Tests isHidden instead of isVisible: a child counts as not visible while its page is not on
    // screen, but its own hidden flag is right even then.
    const bool options = PlanType() == pptDB && !lgDBAct->isHidden() && !lgDBOptions->isHidden();
    const bool full = PensionConfig() && PensionConfig()->DBOptionGridFullSize();
    if (options && full)
    {
        // The notes run as wide as the grid: the page's width.
        root->setAlignment(lgCalcFooter, Qt::Alignment());
        lliCalcNotes->setMinimumWidth(0);
        lliCalcNotes->setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    root->setAlignment(lgCalcFooter, Qt::AlignLeft);
    // The grid's maximum is read because setFixedWidth sets it at once, while the actual width
    // changes only when the layout runs. A grid of 540 and margins of 9 on each side leave 522 for
    // the text.
    const int width = options ? std::max(0, grdOptions->maximumWidth() - border.left() - border.right())
                              : NotesCaptionWidth;
    lliCalcNotes->setFixedWidth(width);
}

// Gathers the messages of both partners' pension and Social Security accounts, then those the
// calculations report for other accounts. Both partners are covered whichever of them the page
// shows.
void TfrmPensionOverview::UpdateActMsgs()
{
    std::vector<TOverviewMsgRow> rows;
    for (int cs : {0, 1})
    {
        auto* person = dynamic_cast<TRetirePerson*>(RetireCalcs()->Persons(cs));
        // The second person may exist in the calculations although the case has no spouse;
        // messages of that person would only confuse, so they are left out.
        if (!person || (cs == 1 && !RetireCalcs()->HasSpouse()))
            continue;
        // The pension account may be null and is tested in the loop. The Social Security account
        // is part of the person, so its address is always there.
        for (TRetireAccount* act : {static_cast<TRetireAccount*>(person->PensionAct()),
                                    static_cast<TRetireAccount*>(&person->SocialSecurity())})
        {
            if (!act)
                continue;
            TRetireActMsgs& errors = act->Errors();
            for (int i = 0; i < errors.Count(); ++i)
                rows.push_back({errors.Items(i)->MsgType(), errors.Items(i)->ActName(), errors.Items(i)->Msg()});
        }
    }
    TRetireActMsgs others;
    RetireCalcs()->GetOtherActMessages(others);
    for (int i = 0; i < others.Count(); ++i)
        rows.push_back({others.Items(i)->MsgType(), others.Items(i)->ActName(), others.Items(i)->Msg()});
    FMsgsModel->Reset(std::move(rows));
    lgActMsgs->setVisible(FMsgsModel->RowCount() > 0);
    if (FMsgsModel->RowCount() > 0)
    {
        grdActMsgs->resizeRowsToContents();
        // Room is made for three to eight rows: one message still gets the height of three, and
        // twenty get the height of eight with the rest reached by scrolling.
        const int rowsShown = std::clamp(FMsgsModel->RowCount(), 3, 8);
        grdActMsgs->setFixedHeight(grdActMsgs->horizontalHeader()->height() +
                                   grdActMsgs->verticalHeader()->defaultSectionSize() * rowsShown + 4);
    }
}

// ---------------------------------------------------------------- option grid

void TfrmPensionOverview::PrepareOptionGrid(TDBAccount& aAct, int aMonthsToWait)
{
    // The data object is made on first use and then kept; a change of person only gives it another
    // account. Its two callbacks therefore have to be set just once.
    if (!FDBOptionsData)
    {
        FDBOptionsData = std::make_unique<TDBOptionData>(RetireCalcs());
        // An edit is answered with a posted refresh, because it is reported while the view may
        // still be storing the editor's value, and the rows must not be replaced under it.
        FDBOptionsData->OnEditedData = [this] { PostRefresh(1); };
        FDBOptionsData->OnError = [this](const QString& aTitle, const QString& aText) {
            QMessageBox::critical(this, aTitle, aText);
        };
    }
    UpdateAddSavingsBand();
    QString inMonths;
    GetAddSavingsStartCaption(FClientSpouse, false, inMonths, aMonthsToWait);
    // The caption of this column contains the waiting time, so it is set again at each refresh
    // instead of once with the other captions.
    FOptionsModel->setHeaderData(dbogiSavingsInMonths, Qt::Horizontal, inMonths.trimmed());
    // The account and the waiting time must both be set before RefreshOptionGrid, which calls
    // UpdateData to work out the records from them.
    FDBOptionsData->SetDBAct(&aAct);
    FDBOptionsData->SetMonthsToWait(aMonthsToWait);
    // The display itself rebuilds the rows at once; later edits go through
    // the posted refresh.
    RefreshOptionGrid(0);
}

// Runs the refresh from the event loop after the current handler has returned. Because the page is
// the timer's context object, a refresh still waiting is dropped if the page is destroyed.
void TfrmPensionOverview::PostRefresh(int aFlag)
{
    QTimer::singleShot(0, this, [this, aFlag] { RefreshOptionGrid(aFlag); });
}

// Rebuilds all rows from the data object and fits the grid to them. A flag of 1 means that the
// agent caused the change, so the rest of the program is told; with 0 the page is only being
// displayed.
void TfrmPensionOverview::RefreshOptionGrid(int aFlag)
{
    if (!FDBOptionsData)
        return;
    FDBOptionsData->UpdateData();
    std::vector<TOverviewOptionRow> rows;
    TDBAccount* act = FDBOptionsData->DBAct();
    // Looks at the account as a whole first: if nothing is customized, the search by option ID is
    // skipped and the rows keep their default value.
    const bool customised = act && act->OptionsCustomized();
    for (int r = 0; r < FDBOptionsData->RecordCount(); ++r)
    {
        TOverviewOptionRow row;
        // The record number is the same as the row's position in the model. The columns use it to
        // reach the data object, so the rows must not be sorted or filtered on their way into the
        // model.
        row.Record = r;
        row.Option = FDBOptionsData->GridData().Items(r);
        if (customised)
            if (TDBActBaseOption* o = act->Options().ByID(row.Option.ID))
                row.CustomizedValues = o->Customized() ? o->CustomizedValues() : 0;
        rows.push_back(std::move(row));
    }
    FOptionsModel->Reset(std::move(rows));
    // The order counts: the columns are fitted to the new texts first, because UpdateGridWidth
    // adds up their widths, and the height depends on the number of rows just loaded.
    grdOptions->resizeColumnsToContents();
    grdOptions->setFixedHeight(OptionGridHeight());
    UpdateGridWidth();
    // Not done for a plain display. The announcement asks for a new calculation, and if a mere
    // refresh did so the page could keep itself busy without end.
    if (aFlag == 1)
        SetDataChanged();
}

int TfrmPensionOverview::OptionGridHeight() const
{
    const int header = grdOptions->horizontalHeader()->sizeHint().height();
    const int count = FOptionsModel->RowCount();
    const int frame = 2 * grdOptions->frameWidth();
    if (count == 0)
        return header + 32 + frame;
    // Two options get the height of three rows and fourteen that of ten, with a scroll bar. The
    // frame is added because a fixed height covers the whole widget, border included.
    return header + grdOptions->verticalHeader()->defaultSectionSize() * std::clamp(count, MinGridRows, MaxGridRows) +
           2 + frame;
}

// The single rule for editing, asked by the model's flags, the cell colour and the percent mask.
// The permission is a parameter so that callers pass the current state of the box.
bool TfrmPensionOverview::CanEditOptionCell(int aRow, bool aAllow, int aItem) const
{
    if (PlanType() != pptDB || aRow < 0 || aRow >= FOptionsModel->RowCount())
        return false;
    // With customization allowed, row 0 offers only its both-alive income; the other rows offer
    // their percent, client and spouse values too.
    if (aAllow)
    {
        if (aItem == dbogiBothIncome)
            return true;
        if (aRow != 0 && (aItem == dbogiBothPercent || aItem == dbogiClientIncome || aItem == dbogiClientPercent ||
                          aItem == dbogiSpouseIncome || aItem == dbogiSpousePercent))
            return true;
    }
    // Even without that permission a plan's option may leave the spouse's percent or amount open
    // to entry. These two flags come with the option and apply to row 0 as well.
    const TDBAccountGridOption& o = FOptionsModel->At(aRow).Option;
    return (aItem == dbogiSpousePercent && o.SpouseCustomPercent) ||
           (aItem == dbogiSpouseIncome && o.SpouseCustomDollar);
}

// Makes the option in this row the account's active one. The tests are repeated here because the
// call arrives through a timer, and the person or the rows may have changed since the click.
void TfrmPensionOverview::ElectOption(int aRow)
{
    TRetirePerson* person = PlanPerson();
    if (!person || person->PensionActType() != pptDB || !FDBOptionsData || aRow < 0 || aRow >= FOptionsModel->RowCount())
        return;
    TDBAccount* act = person->DBAct();
    // The row number is not used as the option's index. The search goes through the option's ID,
    // so the grid may list the options in another order than the account.
    const int index = act->Options().IndexByID(FOptionsModel->At(aRow).Option.ID);
    if (index == act->ActiveOptionIdx())
    {
        // The box stays as the account has it.
        FOptionsModel->UpdateRow(aRow, [](TOverviewOptionRow&) {});
        return;
    }
    // The rows still show the old choice at this point; the posted refresh rebuilds them and then
    // announces the change.
    act->SetActiveOptionIdx(index);
    PostRefresh(1);
}

QString TfrmPensionOverview::CellText(const TOverviewOptionRow& aRow, int aItem) const
{
    const TDBAccountGridOption& o = aRow.Option;
    switch (aItem)
    {
    case dbogiOptionID: return QString::number(o.ID);
    case dbogiIsPrimary: return o.IsPrimary ? u"Yes"_s : QString();
    case dbogiName: return o.Name;
    // Not each option has a short name; its full name is shown then, so the cell does not stay
    // blank.
    case dbogiShortName: return o.ShortName.isEmpty() ? o.Name : o.ShortName;
    case dbogiSavingsToday: return Money(o.SavingsToday);
    case dbogiSavingsPreTax: return Money(o.SavingsPreTax);
    case dbogiSavingsAfterTax: return Money(o.SavingsAfterTax);
    case dbogiSavingsInMonths: return Money(o.SavingsInMonths);
    case dbogiSavingsInMonthsPreTax: return Money(o.SavingsInMonthsPreTax);
    case dbogiSavingsInMonthsAfterTax: return Money(o.SavingsInMonthsAfterTax);
    case dbogiBothIncome: return Money(o.BothIncome);
    case dbogiBothPercent: return FormatTrimmedPercent(o.BothPercent, 4);
    case dbogiInitialCost: return Money(o.InitialCost);
    case dbogiLifetimeCost: return Money(o.LifetimeCost);
    case dbogiClientIncome: return Money(o.ClientIncome);
    // A negative percent is not an amount but a sign that the plan's pop-up word belongs here. The
    // spouse's percent below follows the same rule.
    case dbogiClientPercent: return o.ClientPercent < 0 ? o.PopupText : FormatTrimmedPercent(o.ClientPercent, 4);
    case dbogiSpouseIncome: return Money(o.SpouseIncome);
    case dbogiSpousePercent: return o.SpousePercent < 0 ? o.PopupText : FormatTrimmedPercent(o.SpousePercent, 4);
    default: return QString();
    }
}

// Tells whether the plan calculates its options as a percent of the primary one.
// ApplyDBGridColumns hides that column for other plans even if its box is ticked.
bool TfrmPensionOverview::HasPercentOfPrimary() const
{
    TRetirePerson* person = PlanPerson();
    TDBAccount* act = person && person->PensionActType() == pptDB ? person->DBAct() : nullptr;
    return act && act->HasDBPlan() && act->DBPlan().Options().CalcsUsePercentOfPrimary;
}

// Brings the grid's columns in line with the boxes of the panel, then sorts them into their bands
// and collects the band captions. It may be called at any time, since it works from the boxes and
// FColumnOrder alone.
void TfrmPensionOverview::ApplyDBGridColumns()
{
    auto show = [this](int aItem, bool aVisible) { grdOptions->setColumnHidden(aItem, !aVisible); };
    for (int item = 0; item < DBOptionGridItemCount; ++item)
        if (OptionColumns[item].NeverShown)
            show(item, false);
    const bool shortName = lrbOptionShortName->isChecked();
    show(dbogiShortName, shortName);
    show(dbogiName, !shortName);
    show(dbogiSavingsToday, lcbDBGridShowAddSavings->isChecked());
    show(dbogiSavingsInMonths, lcbDBGridShowAddSavingsInMonths->isChecked());
    // These four have no box in the panel, so they are hidden on each pass, even when the saved
    // settings had them visible.
    for (int item : {dbogiSavingsPreTax, dbogiSavingsAfterTax, dbogiSavingsInMonthsPreTax,
                     dbogiSavingsInMonthsAfterTax})
        show(item, false);
    // Allowing customization brings the income columns into view whatever their boxes say, because
    // the agent needs to see the cells to edit them.
    show(dbogiBothIncome, lcbBothIncome->isChecked() || lcbAllowCustomization->isChecked());
    show(dbogiBothPercent, lcbBothPercent->isChecked() && HasPercentOfPrimary());
    show(dbogiInitialCost, lcbBothInitialCost->isChecked());
    show(dbogiLifetimeCost, lcbBothLifetimeCost->isChecked());
    show(dbogiClientIncome, lcbClientIncome->isChecked() || lcbAllowCustomization->isChecked());
    show(dbogiClientPercent, lcbClientPercent->isChecked());
    show(dbogiSpouseIncome, lcbSpouseIncome->isChecked() || lcbAllowCustomization->isChecked());
    show(dbogiSpousePercent, lcbSpousePercent->isChecked());

    // The savings band to the left or the right of the values; within each
    // band the columns keep the agent's order.
    const bool right = icbDBGridAddSvingsPosition->currentIndex() == aspAfterValues;
    QHeaderView* header = grdOptions->horizontalHeader();
    const std::vector<int> order = OptionColumnOrder(FColumnOrder, right);
    // Each moveSection call sends sectionMoved at once. The flag keeps that handler out until the
    // order is complete.
    FArrangingColumns = true;
    // Places the columns from left to right. A column still to be placed can only stand at or to
    // the right of the current position, so moving it there does not disturb those already placed.
    for (int visual = 0; visual < int(order.size()); ++visual)
        header->moveSection(header->visualIndex(order[visual]), visual);
    FArrangingColumns = false;
    // Has to come before the captions are collected, because it writes the savings caption that
    // the loop reads back from the group's property.
    UpdateAddSavingsBand();

    // The band captions over the shown columns, in their order.
    QStringList bands;
    for (int visual = 0; visual < DBOptionGridItemCount; ++visual)
    {
        const int item = header->logicalIndex(visual);
        if (grdOptions->isColumnHidden(item))
            continue;
        QString band = BandOf(item);
        if (band == u"Savings"_s)
            band = lgDBOptions->property("savingsBand").toString();
        // A band spans several columns but is listed once, at the place of its first visible
        // column. A band whose columns are all hidden is left out.
        if (!band.isEmpty() && !bands.contains(band))
            bands << band;
    }
    lliOptionBands->setText(bands.join(u"  |  "_s));
}

// Turns the agent's positions into a full order of columns, band by band. Each item has exactly
// one band in the list, so the result holds each item once, which the moving loop in
// ApplyDBGridColumns depends on.
std::vector<int> OptionColumnOrder(const std::array<int, DBOptionGridItemCount>& aPositions, bool aSavingsRight)
{
    std::vector<int> byPosition(DBOptionGridItemCount);
    for (int item = 0; item < DBOptionGridItemCount; ++item)
        byPosition[item] = item;
    // The positions are only compared, never used as indexes, so gaps, repeats or odd values from
    // the settings do no harm. Equal positions keep the order of the item numbers because the sort
    // is stable.
    std::stable_sort(byPosition.begin(), byPosition.end(),
                     [&](int a, int b) { return aPositions[a] < aPositions[b]; });
    // The bands stand in their design order; the savings band moves.
    const QString bands[] = {QString(), u"Savings"_s, u"Both Alive"_s, u"Member as Survivor"_s,
                             u"Spouse as Survivor"_s};
    std::vector<QString> bandOrder(std::begin(bands), std::end(bands));
    // Moves the savings band from second place to the end and shifts the others up: none, Both
    // Alive, Member, Spouse, Savings. The columns without a band stay in front.
    if (aSavingsRight)
        std::rotate(bandOrder.begin() + 1, bandOrder.begin() + 2, bandOrder.end());
    std::vector<int> order;
    for (const QString& band : bandOrder)
        for (int item : byPosition)
            if (BandOf(item) == band)
                order.push_back(item);
    return order;
}

// Works out the savings caption and the note about differing retirement dates. The caption is left
// in a property of the group, where ApplyDBGridColumns picks it up.
void TfrmPensionOverview::UpdateAddSavingsBand()
{
    const bool any = lcbDBGridShowAddSavings->isChecked() || lcbDBGridShowAddSavingsInMonths->isChecked();
    TRetirePersonBase* person = Person();
    // For a person paid twelve times a year a paycheck is a month, so the monthly wording is kept.
    // With 26 pays a year and the per-paycheck setting the other wording is used.
    const bool perPaycheck = PensionConfig() && PensionConfig()->AddSavingsFreq() == asfPrePaycheck && person &&
                             person->PayPerYear() != 12;
    lgDBOptions->setProperty("savingsBand",
                             perPaycheck ? u"Savings per Paycheck Needed"_s : u"Monthly Savings Needed"_s);
    // The note explains savings amounts, so it is left out when neither savings column is shown.
    const bool note = any && RetireDatesDiffer();
    lliDBAddSavingsNote->setVisible(note);
    if (note)
    {
        QString text;
        GetAddSavingsMsg(FClientSpouse, text);
        lliDBAddSavingsNote->setText(text);
    }
}

void TfrmPensionOverview::UpdateConfigPanels()
{
    const TPensionPlanType planType = PlanType();
    // Done before the early return, as it depends on the boxes and not on the plan type: the
    // position means something only while a savings column is shown.
    icbDBGridAddSvingsPosition->setEnabled(lcbDBGridShowAddSavings->isChecked() ||
                                           lcbDBGridShowAddSavingsInMonths->isChecked());
    // The panels are switched only when the plan type changes. An ordinary refresh therefore
    // leaves them as the agent has arranged them.
    if (!FPanelsCreated || planType == FPanelPlanType)
        return;
    FPanelPlanType = planType;
    FdpnlDBGridConfig->setProperty("planType", int(planType));
    FdpnlDBGridConfig->setVisible(planType == pptDB);
    FdpnlGridConfig->setVisible(planType != pptDB);
}

void TfrmPensionOverview::ReadConfigPanels()
{
    TPensionConfig* cfg = PensionConfig();
    if (!cfg)
        return;
    // When both panels or neither can be seen, the defined-benefit lists are read. The result is
    // the same either way, because the handler keeps the twin lists equal before it calls this
    // method.
    const bool db = FdpnlDBGridConfig->isVisible() || !FdpnlGridConfig->isVisible();
    QComboBox* life = db ? icbLifeExpectancyDisplayDB : icbLifeExpectancyDisplay;
    QComboBox* freq = db ? icbAddSavingsFreqDB : icbAddSavingsFreq;
    const TAddSavingsFreq before = cfg->AddSavingsFreq();
    // A list without a choice reports -1, which is raised to 0 so that the cast gives a proper
    // member. List order and enumeration order must match.
    cfg->SetLifeExpectDisplayOption(static_cast<TLifeExpectDisplayOption>(std::max(0, life->currentIndex())));
    cfg->SetAddSavingsFreq(static_cast<TAddSavingsFreq>(std::max(0, freq->currentIndex())));
    cfg->SetDBOptionGridFullSize(lcbGridFullWidth->isChecked());
    cfg->SetDBOptionGridAllowHSizing(lcbGridAllowHSizing->isChecked());
    // Only the savings frequency asks for a recalculation. The other settings change how the page
    // looks, and the life expectancy rows are rewritten below.
    if (cfg->AddSavingsFreq() != before)
        DoCalcValueChanged(pcvaAssignFromClass, GetConfigurableControls(vsfControls), QString());
    UpdateLifeExpectancy();
}

bool TfrmPensionOverview::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // Events of other watched objects go to the base class, which may have filters of its own.
    if (aWatched != lsplDBOptionGrid)
        return TfrmDBCalcBaseFrame::eventFilter(aWatched, aEvent);
    TPensionConfig* cfg = PensionConfig();
    switch (aEvent->type())
    {
    case QEvent::MouseButtonPress:
    {
        auto* e = static_cast<QMouseEvent*>(aEvent);
        // A drag begins only with the left button, when sizing is allowed and the grid is not at
        // full width. In other cases false lets the event take its normal course.
        if (e->button() != Qt::LeftButton || !cfg || cfg->DBOptionGridFullSize() || !cfg->DBOptionGridAllowHSizing())
            return false;
        FDraggingDBGridSize = true;
        // The start is kept in screen coordinates. The splitter moves along with the grid, so
        // positions relative to it would shift during the drag.
        FDragStartX = e->globalPosition().x();
        FDragStartWidth = grdOptions->width();
        return true;
    }
    case QEvent::MouseMove:
    {
        if (!FDraggingDBGridSize || !cfg)
            return false;
        auto* e = static_cast<QMouseEvent*>(aEvent);
        // The width is always worked out from the start of the drag and not from the last step. If
        // the pointer goes far past the minimum, the edge therefore meets it again at the same
        // place on the way back.
        const int width = DraggedGridWidth(FDragStartWidth, int(std::lround(e->globalPosition().x() - FDragStartX)));
        grdOptions->setFixedWidth(width);
        // Stored in 96 dpi units, so the setting fits other screens: 675 pixels at 120 dpi are
        // kept as 540, and UpdateGridWidth turns 540 back into 675 there.
        cfg->SetDBOptionGridHSizing(int(std::lround(width * 96.0 / logicalDpiX())));
        UpdatePlanNotesWidth();
        return true;
    }
    case QEvent::MouseButtonRelease:
        // A release without a drag of our own is passed on, for instance when the press was
        // refused above.
        if (!FDraggingDBGridSize)
            return false;
        FDraggingDBGridSize = false;
        return true;
    default: return false;
    }
}

// The grid cannot be dragged narrower than 200 pixels: starting at 540, a move of 60 gives 600 and
// a move of -400 gives 200 instead of 140. There is no upper limit here.
int DraggedGridWidth(int aStartWidth, int aDelta)
{
    constexpr int MinGridWidth = 200;
    return std::max(MinGridWidth, aStartWidth + aDelta);
}

// Chooses between three widths: the full page, the width the agent dragged, or the design width
// widened to hold the columns. The notes are adjusted at the end of each path because their width
// follows the grid's.
void TfrmPensionOverview::UpdateGridWidth()
{
    TPensionConfig* cfg = PensionConfig();
    const bool full = cfg && cfg->DBOptionGridFullSize();
    const bool sizing = cfg && cfg->DBOptionGridAllowHSizing();
    // Sizing by hand means nothing at full width, so its box is disabled and the splitter hidden,
    // while the box keeps its tick for later.
    lcbGridAllowHSizing->setEnabled(!full);
    lsplDBOptionGrid->setVisible(!full && sizing);
    // By default the stretch at index 2 takes the spare room and the grid keeps its fixed width.
    // Set first because an earlier call may have left the full-width factors behind.
    FGridRow->setStretch(0, 0);
    FGridRow->setStretch(2, 1);
    if (full)
    {
        // A fixed width sets the minimum and the maximum, so both have to be released before the
        // grid can grow with the page.
        grdOptions->setMinimumWidth(0);
        grdOptions->setMaximumWidth(QWIDGETSIZE_MAX);
        FGridRow->setStretch(0, 1);
        FGridRow->setStretch(2, 0);
        UpdatePlanNotesWidth();
        return;
    }
    // The dragged width is used only while sizing is allowed and a width has been stored;
    // otherwise the design width applies. sizing is true only with a configuration, so cfg may be
    // used here.
    const int design = sizing && cfg->DBOptionGridHSizing() > 0 ? cfg->DBOptionGridHSizing() : DesignGridWidth;
    const double scale = logicalDpiX() / 96.0;
    int width = static_cast<int>(std::lround(design * scale));
    // A width the agent has dragged is respected even if it cuts columns off; the growth below is
    // for the automatic width only.
    if (!sizing)
    {
        // The shown columns are never cut off: the grid grows to hold them.
        int content = 2 * grdOptions->frameWidth();
        for (int item = 0; item < DBOptionGridItemCount; ++item)
            if (!grdOptions->isColumnHidden(item))
                content += grdOptions->columnWidth(item);
        // With more than ten options the vertical scroll bar appears and takes room from the
        // columns, so its width is added. Columns adding up to 620, a frame of 2 and a bar of 15
        // need 637, which then replaces the design width of 540.
        if (FOptionsModel->RowCount() > MaxGridRows)
            content += grdOptions->verticalScrollBar()->sizeHint().width();
        width = std::max(width, content);
    }
    grdOptions->setFixedWidth(width);
    UpdatePlanNotesWidth();
}

void TfrmPensionOverview::LoadDBGridSettings()
{
    // Sets the design's columns first and puts saved values over them, then brings the boxes in
    // line. The counter keeps the boxes' handlers from rearranging the grid while only part of the
    // settings is loaded.
    ++FInitializing;
    for (int item = 0; item < DBOptionGridItemCount; ++item)
    {
        grdOptions->setColumnHidden(item, !OptionColumns[item].DefaultVisible);
        FColumnOrder[item] = item;
    }
    TMemIniFile* ini = GetConfig() ? GetConfig()->INIFile() : nullptr;
    const QString section = GetSettingsSection();
    int position = 0;
    if (ini && ini->SectionExists(section))
    {
        for (int item = 0; item < DBOptionGridItemCount; ++item)
        {
            const QString name = QString::fromUtf16(OptionColumns[item].Name);
            // The present state is the default, so a key that is absent leaves the column as the
            // design has it.
            grdOptions->setColumnHidden(
                item, !ini->ReadBool(section, name + u"_Visible"_s, !grdOptions->isColumnHidden(item)));
            // The saved position goes into FColumnOrder only. The header itself is moved by the
            // next ApplyDBGridColumns, which sorts these positions into the bands.
            FColumnOrder[item] = ini->ReadInteger(section, name + u"_ColIdx"_s, item);
        }
        position = ini->ReadInteger(section, u"DBGridAddSavingsPosition"_s, 0);
        if (position < 0 || position > 1)
            position = 0;
    }
    // Both names alike (both or neither): the short name only.
    if (grdOptions->isColumnHidden(dbogiName) == grdOptions->isColumnHidden(dbogiShortName))
    {
        grdOptions->setColumnHidden(dbogiShortName, false);
        grdOptions->setColumnHidden(dbogiName, true);
    }
    icbDBGridAddSvingsPosition->setCurrentIndex(position);
    // The panels' boxes follow the columns.
    lrbOptionShortName->setChecked(!grdOptions->isColumnHidden(dbogiShortName));
    lrbOptionFullName->setChecked(grdOptions->isColumnHidden(dbogiShortName));
    // One box stands for the starting-today savings, so a visible pre-tax column ticks it too.
    // ApplyDBGridColumns then shows the plain savings column in its place.
    lcbDBGridShowAddSavings->setChecked(!grdOptions->isColumnHidden(dbogiSavingsPreTax) ||
                                        !grdOptions->isColumnHidden(dbogiSavingsToday));
    lcbDBGridShowAddSavingsInMonths->setChecked(!grdOptions->isColumnHidden(dbogiSavingsInMonthsPreTax) ||
                                                !grdOptions->isColumnHidden(dbogiSavingsInMonths));
    const std::pair<QCheckBox*, int> boxes[] = {
        {lcbBothIncome, dbogiBothIncome},           {lcbBothPercent, dbogiBothPercent},
        {lcbBothInitialCost, dbogiInitialCost},     {lcbBothLifetimeCost, dbogiLifetimeCost},
        {lcbClientIncome, dbogiClientIncome},       {lcbClientPercent, dbogiClientPercent},
        {lcbSpouseIncome, dbogiSpouseIncome},       {lcbSpousePercent, dbogiSpousePercent}};
    for (const auto& [box, item] : boxes)
        box->setChecked(!grdOptions->isColumnHidden(item));
    // The ID column is an internal key and stays hidden even if the settings say otherwise.
    grdOptions->setColumnHidden(dbogiOptionID, true);
    --FInitializing;
}

// Writes the grid's present state back in the form LoadDBGridSettings reads: for each column its
// visibility and position, and one entry for the side of the savings band.
void TfrmPensionOverview::SaveDBGridSettings()
{
    TMemIniFile* ini = GetConfig() ? GetConfig()->INIFile() : nullptr;
    if (!ini || !grdOptions)
        return;
    const QString section = GetSettingsSection();
    // The section is cleared first, so that keys of columns that no longer exist do not remain.
    // All that is to be kept in it must be written again below.
    ini->EraseSection(section);
    QHeaderView* header = grdOptions->horizontalHeader();
    for (int item = 0; item < DBOptionGridItemCount; ++item)
    {
        const QString name = QString::fromUtf16(OptionColumns[item].Name);
        ini->WriteBool(section, name + u"_Visible"_s, !grdOptions->isColumnHidden(item));
        // The position is asked of the header, so it is the order the agent last saw, with the
        // bands already applied.
        ini->WriteInteger(section, name + u"_ColIdx"_s, header->visualIndex(item));
    }
    ini->WriteInteger(section, u"DBGridAddSavingsPosition"_s, std::max(0, icbDBGridAddSvingsPosition->currentIndex()));
}

// ---------------------------------------------------------------- FAS

TfrmDBFASMethod* TfrmPensionOverview::OpenFASMethod(QWidget* aButton)
{
    // Opens the method dialog for the account of the person shown and returns it, or null when
    // there is no defined-benefit plan. It is shown without waiting; the outcome arrives through
    // the Closed signal.
    TRetirePerson* person = PlanPerson();
    TDBAccount* act = person && person->PensionActType() == pptDB ? person->DBAct() : nullptr;
    if (!act || !act->HasDBPlan())
        return nullptr;
    auto* dlg = new TfrmDBFASMethod(this, act);
    connect(dlg, &TfrmDBFASMethod::Closed, this, [this, dlg](bool aChanged) { FASMethodDialogClose(dlg, aChanged); });
    // The dialog opens just below the button, or at the page's corner if no button is given. It is
    // then pulled left and up as far as needed to fit the usable area of the primary screen.
    QPoint p = aButton ? aButton->mapToGlobal(QPoint(0, aButton->height())) : mapToGlobal(QPoint(0, 0));
    if (QScreen* screen = QGuiApplication::primaryScreen())
    {
        const QRect desk = screen->availableGeometry();
        p.setX(std::min(p.x(), desk.right() - dlg->width()));
        p.setY(std::min(p.y(), desk.bottom() - dlg->height()));
    }
    dlg->move(p);
    dlg->show();
    return dlg;
}

void TfrmPensionOverview::FASMethodDialogClose(TfrmDBFASMethod* aDialog, bool aChanged)
{
    // A dialog closed without a change leaves the record untouched and starts no calculation.
    if (!aChanged || !aDialog->DBAct())
        return;
    // The value is written only with the manual method. For the other methods the stored manual
    // amount stays in the record as it was.
    StoreFASChoice(*aDialog->DBAct(), aDialog->DBAct()->FASMethod() == fasmManual);
    SetDataChanged();
}

// Copies the account's FAS method, and on request its manual value, to the person's record. The
// dataset is left in edit state and not posted here. Without an open record or with either field
// absent nothing is written.
void TfrmPensionOverview::StoreFASChoice(TDBAccount& aAct, bool aWithValue)
{
    if (!Master())
        return;
    TDBEditDataSet& ds = Master()->GetCSDataset(FClientSpouse);
    if (!ds.Active() || ds.Eof())
        return;
    TDBField* method = ds.FindField(u"DBFASMethod"_s);
    TDBField* value = ds.FindField(u"DBFASValue"_s);
    if (!method || !value)
        return;
    // A dataset already in edit state is not put there again, so changes waiting in it stay
    // together with these.
    if (ds.State() != dsEdit)
        ds.Edit();
    // The method is stored as the number of its enumeration value, so the order of those values
    // must not change once records exist.
    method->SetAsInteger(int(aAct.FASMethod()));
    // Rounded to four decimals, as in ManualFASEntered, so the record and the account hold the
    // same figure: 5432.123456 becomes 5432.1235.
    if (aWithValue)
        value->SetAsFloat(std::round(aAct.FASManual().ToDouble() * 10000.0) / 10000.0);
}

// Receives a typed FAS from any of the three editors. The account is changed first, since
// StoreFASChoice takes the value from there, and the announcement comes last so that the
// recalculation finds both up to date.
void TfrmPensionOverview::ManualFASEntered(double aValue)
{
    TRetirePerson* person = PlanPerson();
    TDBAccount* act = person && person->PensionActType() == pptDB ? person->DBAct() : nullptr;
    if (!act)
        return;
    act->SetFASManual(Currency(std::round(aValue * 10000.0) / 10000.0));
    StoreFASChoice(*act, true);
    SetDataChanged();
}

// The common end of each edit on this page: elected option, customized cell, FAS method or typed
// FAS. It names cvDBOption as the one changed value and leaves the rest to the base page.
void TfrmPensionOverview::SetDataChanged()
{
    FDataChanged = true;
    TRetireSavingsSolutionSet changed;
    changed.Include(cvDBOption);
    DoCalcValueChanged(pcvaAssignFromClass, changed, QString());
}

void TfrmPensionOverview::PreparePrint()
{
    // The report takes its savings columns from the configuration and not from this page, so the
    // boxes' state is copied there before printing. The list index is raised to 0 if nothing is
    // chosen.
    if (TPensionConfig* cfg = PensionConfig())
    {
        cfg->SetDBGridShowAddSavings(lcbDBGridShowAddSavings->isChecked());
        cfg->SetDBGridShowAddSavingsInMonths(lcbDBGridShowAddSavingsInMonths->isChecked());
        cfg->SetDBGridAddSavingsPosition(
            static_cast<TDBGridAddSavingsPosition>(std::max(0, icbDBGridAddSvingsPosition->currentIndex())));
    }
}

void TfrmPensionOverview::BeforePrint(QObject*, const TPELXReportInfoProc&)
{
    // Passes on the waiting time and the chosen form of life expectancy, so the printed overview
    // agrees with the page on both.
    FdmOverview->BeforePrint(FMonthsToWait,
                             PensionConfig() && PensionConfig()->LifeExpectDisplayOption() == ledoNumYears);
}

// Enters the page's class in the register of calculation pages. It has to be called once at
// start-up for the page to be offered.
void RegisterDBCalcOverview()
{
    RegisterDBCalcForm(DBCalcFormClassOf<TfrmPensionOverview>());
}
