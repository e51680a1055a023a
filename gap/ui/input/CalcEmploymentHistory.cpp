/*
 * Runs the dialog in which an employment history is edited as rows of dates and crediting
 * percentages. FGrid holds the working rows and their rules, while the table model holds only row
 * indexes and reads the cells through FGrid. Showing the form fills FGrid from FPlanHistory; edits
 * change FGrid and pass through UpdateControls, which checks the rows and refreshes total and
 * buttons; OK alone writes them back. Setters that fill controls raise FLoading to keep the change
 * handlers quiet. After a change in the number of rows, RefreshRows must run before the model is
 * used again.
 */
#include "gap/ui/input/CalcEmploymentHistory.h"

#include "core/IUi.h"
#include "core/types/Clock.h"
#include "core/types/ColumnModel.h"
#include "engine/rules/EmploymentHistory.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QDate>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace {

// The order must match the column list given to TColumnModel in the constructor, because these
// values are used as column numbers in FRows->index.
enum THistoryColumn
{
    hcStart,
    hcEnd,
    hcPercent,
    hcYOS
};

// No date and a date of 0 or less both show as an empty cell.
QString DateCell(const std::optional<TDateTime>& aDate)
{
    return aDate && *aDate > 0 ? DateToStr(*aDate) : QString();
}

// An empty cell opens its editor on today's date, although the cell itself shows nothing; DateCell
// and this function differ on purpose in that case.
QVariant DateEditValue(const std::optional<TDateTime>& aDate)
{
    return aDate && *aDate > 0 ? QVariant(DateTimeToQDate(*aDate)) : QVariant(DateTimeToQDate(::Date()));
}

std::optional<TDateTime> DateFromEdit(const QVariant& aValue)
{
    const QDate date = aValue.toDate();
    // A cleared or unreadable value becomes "no date" and is handed to the grid as such, not
    // refused.
    if (!date.isValid())
        return std::nullopt;
    return QDateToDateTime(date);
}

// Red and bold for a cell in error; grey for one the agent cannot edit.
QVariant CellLook(bool aError, bool aEditable, int aRole)
{
    if (aRole == Qt::ForegroundRole && aError)
        return QColor(Qt::red);
    if (aRole == Qt::FontRole && aError)
    {
        QFont font;
        font.setBold(true);
        return font;
    }
    if (aRole == Qt::BackgroundRole && !aEditable)
        return QPalette().color(QPalette::Window);
    // An invalid variant means no special look for this role.
    return {};
}

}   // namespace

TfrmCalcYears::TfrmCalcYears(QWidget* aOwner) : TPELXBaseForm(aOwner, u"frmCalcYears"_s)
{
    setWindowFlags(Qt::Dialog);
    FPlanHistory = std::make_unique<TEmploymentHistory>();

    auto* box = new QVBoxLayout(this);
    auto* root = new TLayoutControl(this);
    root->setObjectName(u"lcMain"_s);
    box->addWidget(root);

    lblMethod = new QLabel(u"Method to Calculate Retirement Years of Service"_s, this);
    lblMethod->setObjectName(u"lblMethod"_s);
    AddLayoutItem(root, u"lliMethod"_s, QString(), lblMethod);
    rbtnUseDOE = new QRadioButton(u"Date of Employment"_s, this);
    rbtnUseDOE->setObjectName(u"rbtnUseDOE"_s);
    rbtnUseYOSThroughDate = new QRadioButton(u"Years-of-Service Through Date"_s, this);
    rbtnUseYOSThroughDate->setObjectName(u"rbtnUseYOSThroughDate"_s);
    rbtnUseDOE->setChecked(true);
    AddLayoutItem(root, u"lliUseDOE"_s, QString(), rbtnUseDOE);
    dteDOE = AddDateEdit(root, u"dteDOE"_s, TEmploymentHistoryGrid::DateCaption(ycvEmployHistory), u"liDOE"_s);
    AddLayoutItem(root, u"lliUseYOSThroughDate"_s, QString(), rbtnUseYOSThroughDate);
    curYOSCompleted = AddCurrencyEdit(root, u"curYOSCompleted"_s, u"# of Years of Service"_s, u"liYOSCompleted"_s);
    curYOSCompleted->Properties().SetMinValue(0);
    curYOSCompleted->Properties().SetMaxValue(99.99);
    curYOSCompleted->Properties().SetDecimalPlaces(2);
    curYOSCompleted->Properties().SetDisplayFormat(u",0.00"_s);
    dteDateCompletedSvc = AddDateEdit(root, u"dteDateCompletedSvc"_s, u"Date Years of Service Completed"_s,
                                      u"liDateCompletedSvc"_s);
    liDOE = LayoutItemOf(dteDOE);
    liYOSCompleted = LayoutItemOf(curYOSCompleted);
    liDateCompletedSvc = LayoutItemOf(dteDateCompletedSvc);
    for (TDateEdit* edit : {dteDOE, dteDateCompletedSvc})
    {
        edit->setMinimumWidth(110);
        connect(edit, &TCustomEdit::EditValueChanged, this, &TfrmCalcYears::BaseDateEdited);
    }
    curYOSCompleted->setMinimumWidth(110);
    // Gives the two date editors and FGrid the same limits from the start; a caller can narrow
    // them later through the same method.
    UpdateDOEMinMax(EmploymentMinDate, EmploymentMaxDate);

    // The model's items are plain row numbers, and each cell is read from FGrid when asked for. A
    // row number is therefore valid only as long as FGrid has that row.
    const auto rowOf = [this](int aIndex) -> const TEmploymentHistoryRow& { return FGrid.Rows()[aIndex]; };
    TColumn<int> start = Column<int>(u"Starting Date"_s, [rowOf](int i) { return DateCell(rowOf(i).Start); });
    start.EditValue = [rowOf](int i) { return DateEditValue(rowOf(i).Start); };
    start.SetValue = [this](int& i, const QVariant& v) {
        // Returning false refuses the edit and leaves FGrid untouched. The start test is static
        // and depends on the row number alone, while the end test below asks the grid object.
        if (!TEmploymentHistoryGrid::StartEditable(i))
            return false;
        FGrid.SetStart(i, DateFromEdit(v));
        return true;
    };
    start.Data = [this](int i, int aRole) {
        return CellLook(FGrid.StartInError(i), TEmploymentHistoryGrid::StartEditable(i), aRole);
    };
    TColumn<int> end = Column<int>(u"Ending Date"_s, [rowOf](int i) { return DateCell(rowOf(i).End); });
    end.EditValue = [rowOf](int i) { return DateEditValue(rowOf(i).End); };
    end.SetValue = [this](int& i, const QVariant& v) {
        if (!FGrid.EndEditable(i))
            return false;
        FGrid.SetEnd(i, DateFromEdit(v));
        return true;
    };
    end.Data = [this](int i, int aRole) { return CellLook(FGrid.EndInError(i), FGrid.EndEditable(i), aRole); };
    TColumn<int> percent = Column<int>(u"Percent Crediting"_s, [rowOf](int i) {
        const std::optional<double>& p = rowOf(i).Percent;
        // Shown with four decimals: 62.5 appears as 62.5000%. A row without a percentage shows an
        // empty cell, yet its editor opens at 100.
        return p ? QString::number(*p, 'f', 4) + u'%' : QString();
    });
    percent.EditValue = [rowOf](int i) { return QVariant(rowOf(i).Percent.value_or(100.0)); };
    percent.SetValue = [this](int& i, const QVariant& v) {
        bool ok = false;
        const double value = v.toDouble(&ok);
        // Both ends of the range are accepted: 0 and 100 pass, while -1, 100.5 and text that is
        // not a number are refused and the old value stays.
        if (!ok || value < 0 || value > 100)
            return false;
        FGrid.SetPercent(i, value);
        return true;
    };
    percent.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    TColumn<int> yos = Column<int>(u"YOS"_s, [this](int i) { return FGrid.RowYOSText(i); });
    yos.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    FRows = new TColumnModel<int>({start, end, percent, yos}, this);
    // One edited cell can affect validity, total and other rows, so the whole form is brought up
    // to date, not just the cell.
    FRows->OnEdited = [this](int, int) { UpdateControls(); };
    grdHistory = AddGrid(root, u"grdHistory"_s, QString(), FRows, u"liHistory"_s);
    grdHistory->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdHistory->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    grdHistory->setMinimumSize(420, 140);

    auto* navigator = new QWidget(this);
    auto* nav = new QHBoxLayout(navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    const auto navButton = [&](const QString& aName, const QString& aText) {
        auto* b = new QToolButton(navigator);
        b->setObjectName(aName);
        b->setText(aText);
        nav->addWidget(b);
        return b;
    };
    btnInsert = navButton(u"btnInsert"_s, u"Insert"_s);
    btnAppend = navButton(u"btnAppend"_s, u"Append"_s);
    btnDelete = navButton(u"btnDelete"_s, u"Delete"_s);
    nav->addStretch();
    lblFooter = new QLabel(navigator);
    lblFooter->setObjectName(u"lblFooter"_s);
    nav->addWidget(new QLabel(u"Total YOS:"_s, navigator));
    nav->addWidget(lblFooter);
    AddLayoutItem(root, u"liNavigator"_s, QString(), navigator);
    connect(btnInsert, &QToolButton::clicked, this, &TfrmCalcYears::atInsertExecute);
    connect(btnAppend, &QToolButton::clicked, this, [this] {
        FGrid.AppendRow();
        // The appended row is the last one, hence RowCount() - 1, and it gets the default
        // percentage before the model is rebuilt to show it.
        FGrid.SetPercent(FGrid.RowCount() - 1, FDefaultPercent);
        RefreshRows();
        grdHistory->setFocus();
    });
    connect(btnDelete, &QToolButton::clicked, this, &TfrmCalcYears::atDeleteExecute);

    AddOKCancelFooter(this, box, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &TfrmCalcYears::OKClicked);
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(rbtnUseDOE, &QRadioButton::toggled, this, [this] {
        if (FLoading == 0)
            UpdateControls();
    });

    tmrActivateGrid = new QTimer(this);
    tmrActivateGrid->setObjectName(u"tmrActivateGrid"_s);
    tmrActivateGrid->setInterval(50);
    tmrActivateGrid->setSingleShot(true);
    // Fires once, 50 ms after showEvent starts it, and puts the cursor on the first row's
    // percentage.
    connect(tmrActivateGrid, &QTimer::timeout, this, [this] {
        grdHistory->setFocus();
        grdHistory->setCurrentIndex(FRows->index(0, hcPercent));
    });
    // The handlers connected above act only while this is 0. They use the grid, the buttons and
    // the footer, so it is cleared after those have been created.
    FLoading = 0;
    SetCalcValue(ycvEmployHistory);
    setWindowTitle(TEmploymentHistoryGrid::WindowCaption(FCalcValue));
}

TfrmCalcYears::~TfrmCalcYears() = default;

void TfrmCalcYears::SetCalcValue(TYOSCalcValue aValue)
{
    FCalcValue = aValue;
    setWindowTitle(TEmploymentHistoryGrid::WindowCaption(aValue));
    liDOE->SetCaption(TEmploymentHistoryGrid::DateCaption(aValue));
}

void TfrmCalcYears::SetAllowEditMethod(bool aValue)
{
    if (aValue == FAllowEditMethod)
        return;
    // Stored before the layout is worked out, because MethodLayout reads the field.
    FAllowEditMethod = aValue;
    MethodLayout();
}

TRetireYOSMethod TfrmCalcYears::YOSMethod() const
{
    return rbtnUseYOSThroughDate->isChecked() ? rymDateYOS : rymDOE;
}

void TfrmCalcYears::SetYOSMethod(TRetireYOSMethod aValue)
{
    // Checking a button can emit toggled, whose handler would run UpdateControls halfway through.
    // The depth holds it back, and FGrid is given the method directly instead.
    ++FLoading;
    (aValue == rymDateYOS ? rbtnUseYOSThroughDate : rbtnUseDOE)->setChecked(true);
    FGrid.SetYOSMethod(aValue);
    --FLoading;
    MethodLayout();
}

TDateTime TfrmCalcYears::DOE() const
{
    return dteDOE->Date();
}

void TfrmCalcYears::SetDOE(TDateTime aValue)
{
    // Setting the editor would otherwise run BaseDateEdited, which can overwrite the start of the
    // first row. FGrid still gets the date, but its rows stay as they are.
    ++FLoading;
    dteDOE->SetDate(aValue);
    FGrid.SetDOE(aValue);
    --FLoading;
}

TDateTime TfrmCalcYears::YOSDate() const
{
    return dteDateCompletedSvc->Date();
}

void TfrmCalcYears::SetYOSDate(TDateTime aValue)
{
    // Held back for the same reason as in SetDOE; a caller can set both dates in either order
    // without touching the rows.
    ++FLoading;
    dteDateCompletedSvc->SetDate(aValue);
    FGrid.SetYOSDate(aValue);
    --FLoading;
}

double TfrmCalcYears::YOSYears() const
{
    return curYOSCompleted->Value();
}

void TfrmCalcYears::SetYOSYears(double aValue)
{
    // The number of years lives in this editor only; unlike the dates and the method, it is not
    // passed to FGrid.
    curYOSCompleted->SetValue(aValue);
}

// Editors and grid must share one range, or a date accepted in an editor could count as out of
// range in a row.
void TfrmCalcYears::UpdateDOEMinMax(TDateTime aMinDOE, TDateTime aMaxDOE)
{
    for (TDateEdit* edit : {dteDOE, dteDateCompletedSvc})
    {
        edit->Properties().SetMinDate(aMinDOE);
        edit->Properties().SetMaxDate(aMaxDOE);
    }
    FGrid.SetDateRange(aMinDOE, aMaxDOE);
}

QString TfrmCalcYears::FooterText() const
{
    return lblFooter->text();
}

// Sets visibility and indents only. Whether the fields are enabled is decided in UpdateControls,
// from the same layout record.
void TfrmCalcYears::MethodLayout()
{
    const TYOSMethodLayout layout = TEmploymentHistoryGrid::MethodLayout(FAllowEditMethod, YOSMethod());
    LayoutItemOf(lblMethod)->setVisible(layout.MethodChoiceVisible);
    LayoutItemOf(rbtnUseDOE)->setVisible(layout.MethodChoiceVisible);
    LayoutItemOf(rbtnUseYOSThroughDate)->setVisible(layout.MethodChoiceVisible);
    liDOE->setVisible(layout.DOEVisible);
    liYOSCompleted->setVisible(layout.YOSVisible);
    liDateCompletedSvc->setVisible(layout.YOSVisible);
    for (TLayoutItem* item : {liDOE, liYOSCompleted, liDateCompletedSvc})
        item->setContentsMargins(layout.Indent, 0, 0, 0);
}

void TfrmCalcYears::UpdateControls()
{
    if (FLoading)
        return;
    // The method and both dates go into FGrid first, because the steps below work on the grid's
    // state and not on the controls.
    FGrid.SetYOSMethod(YOSMethod());
    FGrid.SetDOE(dteDOE->Date());
    FGrid.SetYOSDate(dteDateCompletedSvc->Date());
    const TYOSMethodLayout layout = TEmploymentHistoryGrid::MethodLayout(FAllowEditMethod, YOSMethod());
    liDOE->setEnabled(layout.DOEEnabled);
    liYOSCompleted->setEnabled(layout.YOSEnabled);
    liDateCompletedSvc->setEnabled(layout.YOSEnabled);
    // Has to come before the validity test and the total, so that the OK button and the footer
    // reflect the rows as they stand afterwards.
    FGrid.TieEnds();
    btnDelete->setEnabled(FGrid.CanDeleteRow());
    btnOK->setEnabled(FGrid.IsValid());
    lblFooter->setText(FGrid.TotalYOSText());
    // Every row: a change of one date can turn its neighbours red.
    for (int i = 0; i < FRows->RowCount(); ++i)
        FRows->UpdateRow(i, [](int&) {});
}

// Gives the model one index per grid row: three rows become 0, 1, 2. UpdateControls alone is not
// enough after an insert or delete, since it only walks the rows the model already has.
void TfrmCalcYears::RefreshRows()
{
    std::vector<int> rows(FGrid.RowCount());
    std::iota(rows.begin(), rows.end(), 0);
    // Must precede UpdateControls, which refreshes as many rows as the model holds; after a delete
    // the old list would reach past the end of FGrid.
    FRows->Reset(rows);
    UpdateControls();
}

void TfrmCalcYears::BaseDateEdited()
{
    if (FLoading)
        return;
    FGrid.SetDOE(dteDOE->Date());
    FGrid.SetYOSDate(dteDateCompletedSvc->Date());
    // The first row starts on the grid's base date. Both dates are passed on before BaseDate is
    // asked, and the start is set only if it differs. With no rows there is nothing to adjust.
    if (FGrid.RowCount() > 0 && FGrid.Rows()[0].Start != FGrid.BaseDate())
        FGrid.SetStart(0, FGrid.BaseDate());
    UpdateControls();
}

void TfrmCalcYears::showEvent(QShowEvent* aEvent)
{
    TPELXBaseForm::showEvent(aEvent);
    // A spontaneous show comes from the window system, such as restoring a minimized window.
    // Refilling then would throw away the edits made so far.
    if (aEvent->spontaneous())
        return;
    FHasBeenDisplayed = true;
    MethodLayout();
    FGrid.SetYOSMethod(YOSMethod());
    FGrid.SetDOE(dteDOE->Date());
    FGrid.SetYOSDate(dteDateCompletedSvc->Date());
    // Each real show starts again from FPlanHistory, so rows left over from a cancelled session
    // are replaced. The method and dates are set before the fill, and the model is rebuilt only
    // after Normalize has settled the rows.
    FGrid.Fill(*FPlanHistory);
    FGrid.Normalize();
    RefreshRows();
    grdHistory->resizeColumnsToContents();
    tmrActivateGrid->start();
}

void TfrmCalcYears::atInsertExecute()
{
    const QModelIndex current = grdHistory->currentIndex();
    // Inserts at the current row, or at the end when no cell is current. The index returned by
    // InsertRow is used from here on, as it says where the new row is.
    const int at = FGrid.InsertRow(current.isValid() ? current.row() : FGrid.RowCount());
    FGrid.SetPercent(at, FDefaultPercent);
    RefreshRows();
    grdHistory->setFocus();
    grdHistory->setCurrentIndex(FRows->index(at, hcStart));
}

void TfrmCalcYears::atDeleteExecute()
{
    // Tested here as well as through the button's enabled state, so the handler keeps the rule by
    // itself and does not ask about a row that has to stay.
    if (!FGrid.CanDeleteRow())
    {
        Ui().ShowMessage(u"Last row cannot be deleted."_s);
        return;
    }
    if (MessageDlg(u"Do you want to delete the current row?"_s, mtInformation, mbYesNo) != mrYes)
        return;
    const QModelIndex current = grdHistory->currentIndex();
    // Without a current cell the last row goes: with four rows, index 3.
    FGrid.DeleteRow(current.isValid() ? current.row() : FGrid.RowCount() - 1);
    RefreshRows();
}

void TfrmCalcYears::UpdateSize()
{
    adjustSize();
}

void TfrmCalcYears::OKClicked()
{
    if (QWidget* editor = grdHistory->focusWidget(); editor && editor != grdHistory)
        grdHistory->setFocus();   // commits a cell being edited
    // The cell just committed may have changed the rows, so they are checked afresh; the state the
    // button had when it was clicked is not enough.
    UpdateControls();
    if (!FGrid.IsValid())
        return;
    // The one place where FPlanHistory receives the edited rows. Cancel skips it, so the history
    // then keeps its former content.
    FGrid.Store(*FPlanHistory);
    SetModalResult(mrOk);
}
