#include "calculators/ui/DebtMinimizer.h"
#include "reports/CaptureList.h"

#include "calculators/DebtMinimizerSetup.h"
#include "calculators/ui/DebtMinimizerLogic.h"
#include "calculators/ui/DebtMinimizerSetupPage.h"
#include "core/Config.h"
#include "core/types/ColumnModel.h"
#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "core/types/FieldColumns.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"
#include "core/ui/ChartPictures.h"
#include "database/Masterdm.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/ChartConfig.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/PELXCalculatorReports.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The debts grid's columns, in this order.
enum TDebtColumn
{
    dcType = 0,
    dcBalance,
    dcPayment,
    dcAPR,
    dcPaymentsLeft,
    dcInterest
};

constexpr double DebtMaxAmount = 10000000;
constexpr double DebtMaxAPR = 30;

// The type column edits through a list of the type names (sorted by name,
// valued by ordinal); the amounts through spin boxes within their ranges.
class TDebtGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem& aOption,
                          const QModelIndex& aIndex) const override
    {
        if (aIndex.column() == dcType)
        {
            auto* combo = new QComboBox(aParent);
            combo->setObjectName(u"cbDebtType"_s);
            std::vector<std::pair<QString, int>> types;
            for (int t = datCreditUnion; t <= datStudentLoan; ++t)
                types.emplace_back(DebtAccountTypeName(static_cast<TDebtAccountType>(t)), t);
            std::sort(types.begin(), types.end());
            for (const auto& [name, ordinal] : types)
                combo->addItem(name, ordinal);
            return combo;
        }
        if (aIndex.column() == dcBalance || aIndex.column() == dcPayment || aIndex.column() == dcAPR)
        {
            auto* spin = new QDoubleSpinBox(aParent);
            spin->setDecimals(aIndex.column() == dcAPR ? 4 : 2);
            spin->setRange(0, aIndex.column() == dcAPR ? DebtMaxAPR : DebtMaxAmount);
            return spin;
        }
        return QStyledItemDelegate::createEditor(aParent, aOption, aIndex);
    }

    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(aEditor))
            combo->setCurrentIndex(combo->findData(aIndex.data(Qt::EditRole).toInt()));
        else
            QStyledItemDelegate::setEditorData(aEditor, aIndex);
    }

    void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(aEditor))
            aModel->setData(aIndex, combo->currentData(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(aEditor, aModel, aIndex);
    }
};

std::vector<TColumn<TLoanActInfo>> DebtColumns()
{
    const TFields<TLoanActInfo>& fields = TLoanActInfo::Fields();
    auto columns = ColumnsOf(
        fields, {u"ActType_Id"_s, u"Balance"_s, u"Payment"_s, u"APR"_s, u"NumPeriodsCalc"_s, u"InterestPaidCalc"_s},
        true);
    // The type shows its name under the lookup's caption.
    columns[dcType].Caption = fields.Field(u"ActType_Lkp"_s).Caption();
    // The long header on two lines, so that the grid fits beside the inputs.
    columns[dcPaymentsLeft].Caption.replace(u"Monthly "_s, u"Monthly\n"_s);
    // A count, or why there is none, read as a figure.
    columns[dcPaymentsLeft].Alignment = Qt::AlignRight | Qt::AlignVCenter;
    return columns;
}

QLabel* DebtBoldLabel(const QString& aText, QWidget* aParent)
{
    auto* label = new QLabel(aText, aParent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* DebtValueLabel(const QString& aName, QWidget* aParent)
{
    auto* label = new QLabel(aParent);
    label->setObjectName(aName);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The series' line colours, in the chart's order: proposed balance, current
// balance, current total debt, proposed total debt.
const QColor DebtSeriesColors[] = {QColor(68, 102, 163), QColor(243, 156, 53), QColor(241, 76, 20),
                                   QColor(78, 151, 168)};
const QString DebtSeriesNames[] = {u"srsProposedBalance"_s, u"srsCurrentBalance"_s, u"srsCurrentDebt"_s,
                                   u"srsProposedDebt"_s};

qint64 DebtChartTime(TDateTime aDate)
{
    return DateTimeToQDateTime(aDate).toMSecsSinceEpoch();
}

}   // namespace

// ---------------------------------------------------------------- class

const TCalculateFormClass& TfrmDebtMinimizer::CalcClass()
{
    static const TCalculateFormClass cls = [] {
        TCalculateFormClass c;
        c.ClassName = u"TfrmDebtMinimizer"_s;
        c.Name = u"Debt Analyzer"_s;
        c.ShortName = u"Debt Analyzer"_s;
        c.KeyTip = u"DA"_s;
        c.CalcDescription =
            u"Illustrate paying off high-interest credit card debt with a loan from a qualified plan."_s;
        c.ResourceName = u"DEBTMIN"_s;
        c.CalculatorOrder = 1900;
        c.CalcType = tctDebtMin;
        c.ReportType = u"DebtMin"_s;
        c.CoverTitle = u"Debt Analysis Report"_s;
        c.DefaultReportIds = u"1257"_s;
        c.ReportDescription = u"Debt Analyzer"_s;
        c.Create = [](QWidget* aOwner, TdmMaster& aMaster) -> TCalculateForm* {
            return new TfrmDebtMinimizer(aMaster, aOwner);
        };
        return c;
    }();
    return cls;
}

void RegisterDebtMinimizerCalculator()
{
    RegisterDebtMinimizerModel();
    RegisterDebtMinimizerSetupPage();
    RegisterCalculateFormClass(TfrmDebtMinimizer::CalcClass());
}

void UnregisterDebtMinimizerCalculator()
{
    UnregisterCalculateFormClass(TfrmDebtMinimizer::CalcClass());
}

// ---------------------------------------------------------------- construction

TfrmDebtMinimizer::TfrmDebtMinimizer(TdmMaster& aMaster, QWidget* aOwner)
    : TCalculateForm(CalcClass(), aMaster, aOwner, u"frmDebtMinimizer"_s)
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    setWindowTitle(u"Debt Analyzer"_s);
    FDebtMinConfig = GetConfigAs<TLoanMinimizerConfig>(u"DebtMinimizer"_s);
    if (!FDebtMinConfig)
        throw Exception(u"The Debt Analyzer's settings (\"DebtMinimizer\") are not registered."_s);
    FDebtMinimizer = std::make_unique<TDebtMinimizer>(FDebtMinConfig->QualifiedPlanName(), 5, 180);
    FDebtMinConfig->SetOnAccountTypeChanged(TNotifyEvent(
        this, [this](void*) { AccountTypeChanged(); }, "window"));
    FdmData = std::make_unique<TdmDebtMinimizer>(Master().DBAccess(), *FDebtMinimizer);
    SetFormBinder(this, &FBinder);

    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    tabMain = new QTabWidget(ClientArea());
    tabMain->setObjectName(u"tabMain"_s);
    layout->addWidget(tabMain);
    auto* data = new QWidget;
    data->setObjectName(u"tabData"_s);
    tabMain->addTab(data, u"Data"_s);
    auto* calculations = new QWidget;
    calculations->setObjectName(u"tabCalculations"_s);
    tabMain->addTab(calculations, u"Calculations"_s);
    CreateDataTab(data);
    CreateCalculationsTab(calculations);
    tabMain->setCurrentIndex(dtData);
    tabCalcs->setCurrentIndex(0);
    SetAccountCaptions();
    ConnectInputs();
    UpdateControls();
}

TfrmDebtMinimizer::~TfrmDebtMinimizer()
{
    // The settings outlive the window: they must not call it any more.
    if (FDebtMinConfig && FDebtMinConfig->OnAccountTypeChanged().Data() == this)
        FDebtMinConfig->SetOnAccountTypeChanged(TNotifyEvent());
}

void TfrmDebtMinimizer::CreateDataTab(QWidget* aPage)
{
    TLoanInfo* info = &FdmData->Info();
    auto* columns = new QHBoxLayout(aPage);
    auto* inputs = new QWidget(aPage);
    inputs->setObjectName(u"pnlInputs"_s);
    // The debts take the width the inputs leave.
    inputs->setMaximumWidth(470);
    columns->addWidget(inputs, 0);
    TLayoutControl* root = CreateDataLayout(inputs);

    TLayoutGroup* bracket = AddLayoutGroup(root, u"lgTaxBracket"_s, QString());
    ceTaxBracket = AddBoundCurrencyEdit(bracket, u"ceTaxBracket"_s, info, u"TaxBacket"_s);

    lgAccount = AddLayoutGroup(root, u"lgAccount"_s, QString());
    ceActBalance = AddBoundCurrencyEdit(lgAccount, u"ceActBalance"_s, info, u"Act_Balance"_s);
    sePayPerYear = AddBoundSpinEdit(lgAccount, u"sePayPerYear"_s, info, u"PayPerYear"_s);
    seDepPerYear = AddBoundSpinEdit(lgAccount, u"seDepPerYear"_s, info, u"DepPerYear"_s);
    ceDeposit = AddBoundCurrencyEdit(lgAccount, u"ceDeposit"_s, info, u"Deposit"_s);
    peRateOfReturn = AddBoundPercentEdit(lgAccount, u"peRateOfReturn"_s, info, u"RateOfReturn"_s);

    lgLoan = AddLayoutGroup(root, u"lgLoan"_s, QString());
    peLoanRate = AddBoundPercentEdit(lgLoan, u"peLoanRate"_s, info, u"LoanRate"_s);
    peLoanablePercent = AddBoundPercentEdit(lgLoan, u"peLoanablePercent"_s, info, u"LoanablePercent"_s);
    peBaseRate = AddBoundPercentEdit(lgLoan, u"peBaseRate"_s, info, u"Base_Rate"_s);
    chkCurrentLoan = AddBoundCheckBox(lgLoan, u"chkCurrentLoan"_s, info, u"Current_Loan"_s);
    ceLoanBalance = AddBoundCurrencyEdit(lgLoan, u"ceLoanBalance"_s, info, u"LoanBalance"_s);
    ceLoanPayment = AddBoundCurrencyEdit(lgLoan, u"ceLoanPayment"_s, info, u"LoanPayment"_s);

    TLayoutGroup* percent = AddLayoutGroup(root, u"lgPercent"_s, QString());
    lblPercentPrompt = new QLabel;
    lblPercentPrompt->setObjectName(u"lblPercentPrompt"_s);
    lblPercentPrompt->setWordWrap(true);
    AddLayoutItem(percent, u"lliPercentPrompt"_s, QString(), lblPercentPrompt);
    seIncreaseToTSA = AddBoundSpinEdit(percent, u"seIncreaseToTSA"_s, QString(), 0, 100, info, u"Increase_To_TSA"_s);
    seIncreaseToTSA->Properties().SetDisplayFormat(TLoanInfo::Fields().Field(u"Increase_To_TSA"_s).Format());
    AddStretch(root);
    // Long captions must not squeeze the values out of sight.
    for (TCustomEdit* edit : inputs->findChildren<TCustomEdit*>())
        edit->setMinimumWidth(110);

    auto* debts = new QGroupBox(u"Outstanding Debts"_s, aPage);
    debts->setObjectName(u"lgDebts"_s);
    columns->addWidget(debts, 1);
    auto* debtsLayout = new QVBoxLayout(debts);
    FDebtRows = new TColumnModel<TLoanActInfo>(DebtColumns(), this);
    FDebtRows->OnEdited = [this](int, int) { DebtsEdited(); };
    grdDebts = new QTableView(debts);
    grdDebts->setObjectName(u"grdDebts"_s);
    grdDebts->setModel(FDebtRows);
    grdDebts->setItemDelegate(new TDebtGridDelegate(grdDebts));
    grdDebts->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDebts->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDebts->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grdDebts->verticalHeader()->hide();
    grdDebts->horizontalHeader()->setStretchLastSection(true);
    debtsLayout->addWidget(grdDebts, 1);
    lblDebtTotals = new QLabel(debts);
    lblDebtTotals->setObjectName(u"lblDebtTotals"_s);
    debtsLayout->addWidget(lblDebtTotals);
    auto* buttons = new QHBoxLayout;
    btnAddDebt = new QPushButton(u"&Add Debt"_s, debts);
    btnAddDebt->setObjectName(u"btnAddDebt"_s);
    btnDeleteDebt = new QPushButton(u"&Delete Debt"_s, debts);
    btnDeleteDebt->setObjectName(u"btnDeleteDebt"_s);
    buttons->addWidget(btnAddDebt);
    buttons->addWidget(btnDeleteDebt);
    buttons->addStretch(1);
    debtsLayout->addLayout(buttons);
    connect(btnAddDebt, &QPushButton::clicked, this, [this] { AddDebt(); });
    connect(btnDeleteDebt, &QPushButton::clicked, this, [this] { DeleteDebt(); });
}

void TfrmDebtMinimizer::CreateCalculationsTab(QWidget* aPage)
{
    auto* layout = new QVBoxLayout(aPage);
    tabCalcs = new QTabWidget(aPage);
    tabCalcs->setObjectName(u"tabCalcs"_s);
    layout->addWidget(tabCalcs);

    auto* overview = new QWidget;
    overview->setObjectName(u"tabOverview"_s);
    auto* overviewLayout = new QVBoxLayout(overview);
    auto* situation = new QGroupBox(u"Current Situation"_s, overview);
    situation->setObjectName(u"lgSituation"_s);
    auto* situationGrid = new QGridLayout(situation);
    lblTotalDebt = DebtValueLabel(u"lblTotalDebt"_s, situation);
    lblMonthlyPayments = DebtValueLabel(u"lblMonthlyPayments"_s, situation);
    situationGrid->addWidget(new QLabel(u"Current Total Debt"_s, situation), 0, 0);
    situationGrid->addWidget(lblTotalDebt, 0, 1);
    situationGrid->addWidget(new QLabel(u"Current Monthly Payments"_s, situation), 1, 0);
    situationGrid->addWidget(lblMonthlyPayments, 1, 1);
    situationGrid->setColumnStretch(2, 1);
    overviewLayout->addWidget(situation);

    auto* comparison = new QGroupBox(u"Comparison of Methods"_s, overview);
    comparison->setObjectName(u"lgComparison"_s);
    auto* grid = new QGridLayout(comparison);
    grid->addWidget(DebtBoldLabel(u"Current Scenario"_s, comparison), 0, 1, Qt::AlignRight);
    lblProposedHeader = DebtBoldLabel(QString(), comparison);
    lblProposedHeader->setObjectName(u"lblProposedHeader"_s);
    grid->addWidget(lblProposedHeader, 0, 2, Qt::AlignRight);
    lblEstBalanceCaption = new QLabel(comparison);
    lblEstBalanceCaption->setObjectName(u"lblEstBalanceCaption"_s);
    QLabel* rows[] = {new QLabel(u"Time to Pay Off Loans"_s, comparison),
                      new QLabel(u"Total Interest Paid to Loans"_s, comparison), lblEstBalanceCaption,
                      new QLabel(u"Ending Loan Balance:"_s, comparison)};
    const QString names[] = {u"TimeFrame"_s, u"Interest"_s, u"Balance"_s, u"EndingLoan"_s};
    for (int r = 0; r < 4; ++r)
    {
        grid->addWidget(rows[r], r + 1, 0);
        FCurrentValues[r] = DebtValueLabel(u"lblCurrent"_s + names[r], comparison);
        FProposedValues[r] = DebtValueLabel(u"lblProposed"_s + names[r], comparison);
        grid->addWidget(FCurrentValues[r], r + 1, 1);
        grid->addWidget(FProposedValues[r], r + 1, 2);
    }
    grid->setColumnMinimumWidth(1, 160);
    grid->setColumnMinimumWidth(2, 180);
    grid->setColumnStretch(3, 1);
    overviewLayout->addWidget(comparison);

    auto actionColumns = ColumnsOf(TLoanAction::Fields(), {u"TimePeriod"_s, u"Descrip"_s});
    // The model writes an action's steps on lines of their own.
    actionColumns[1].Text = [](const TLoanAction& aAction) {
        return QString(aAction.Description).replace(u'\r', u'\n');
    };
    FActionRows = new TColumnModel<TLoanAction>(std::move(actionColumns), this);
    grdActions = new QTableView(overview);
    grdActions->setObjectName(u"grdActions"_s);
    grdActions->setModel(FActionRows);
    grdActions->verticalHeader()->hide();
    grdActions->horizontalHeader()->setStretchLastSection(true);
    grdActions->setWordWrap(true);
    grdActions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    overviewLayout->addWidget(grdActions, 1);
    tabCalcs->addTab(overview, u"Overview"_s);

    auto* graphical = new QWidget;
    graphical->setObjectName(u"tabGraphical"_s);
    auto* graphicalLayout = new QVBoxLayout(graphical);
    auto* modes = new QHBoxLayout;
    const QString captions[] = {QString(), u"Comparison of Total Debt"_s, u"Balances and Debt"_s};
    for (int m = 0; m < 3; ++m)
    {
        FModes[m] = new QRadioButton(captions[m], graphical);
        FModes[m]->setObjectName(u"rbMode"_s + QString::number(m));
        modes->addWidget(FModes[m]);
        connect(FModes[m], &QRadioButton::toggled, this, [this](bool aOn) {
            if (aOn && FLoading == 0)
                ShowResults();
        });
    }
    modes->addStretch(1);
    FModes[0]->setChecked(true);
    graphicalLayout->addLayout(modes);
    chrtCompare = new QChartView(new QChart, graphical);
    chrtCompare->setObjectName(u"chrtCompare"_s);
    chrtCompare->setRenderHint(QPainter::Antialiasing);
    chrtCompare->setMinimumHeight(300);
    QChart* chart = chrtCompare->chart();
    chart->setTitle(u"Comparison of Methods over Time"_s);
    TChartConfig::ConfigChart(chart, false);
    graphicalLayout->addWidget(chrtCompare, 1);
    tabCalcs->addTab(graphical, u"Graphical Comparison"_s);
}

void TfrmDebtMinimizer::ConnectInputs()
{
    // The paychecks first: the deposits they move are saved with the rest.
    connect(sePayPerYear, &TCustomEdit::EditValueChanged, this, [this] { PaychecksChanged(); });
    for (TCustomEdit* edit : tabMain->widget(dtData)->findChildren<TCustomEdit*>())
        connect(edit, &TCustomEdit::EditValueChanged, this, [this] { InputChanged(); });
    connect(chkCurrentLoan, &QCheckBox::toggled, this, [this] { InputChanged(); });
    connect(tabMain, &QTabWidget::currentChanged, this, [this](int aIndex) { MainTabChanged(aIndex); });
}

// ---------------------------------------------------------------- calculator hooks

void TfrmDebtMinimizer::LoadClient(bool& aContinue)
{
    aContinue = true;
    QScopedValueRollback loading(FLoading, FLoading + 1);
    FdmData->LoadClient(Master().ClientID());
    FBinder.Load();
    FPayPerYear = FdmData->Info().PayPerYear;
    FDebtRows->Reset(FdmData->Debts());
    grdDebts->resizeColumnsToContents();
    tabMain->setCurrentIndex(dtData);
    ShowDebtTotals();
    UpdateControls();
}

void TfrmDebtMinimizer::SaveClient()
{
    if (FdmData->DataChanged())
        FdmData->Save();
}

void TfrmDebtMinimizer::CancelDataChanges()
{
    bool go = true;
    LoadClient(go);
}

bool TfrmDebtMinimizer::GetDataChanged()
{
    return FdmData->DataChanged();
}

QString TfrmDebtMinimizer::GetReportCaption()
{
    return u"Debt Analyzer"_s;
}

void TfrmDebtMinimizer::SkinChanged()
{
    TCalculateForm::SkinChanged();
    TChartConfig::ConfigureChartColors(cctDisplay, chrtCompare->chart());
}

// ---------------------------------------------------------------- handlers

void TfrmDebtMinimizer::InputChanged()
{
    if (FLoading > 0)
        return;
    FBinder.Save();
    UpdateControls();
}

void TfrmDebtMinimizer::PaychecksChanged()
{
    if (FLoading > 0 || !sePayPerYear->HasValue())
        return;
    const int now = sePayPerYear->EditValue().toInt();
    const std::optional<int> deposits =
        seDepPerYear->HasValue() ? std::optional<int>(seDepPerYear->EditValue().toInt()) : std::nullopt;
    const std::optional<int> after = DebtDepositsAfterPaychecks(FPayPerYear, now, deposits);
    FPayPerYear = now;
    if (after != deposits)
        seDepPerYear->SetEditValue(*after);
}

void TfrmDebtMinimizer::DebtsEdited()
{
    FdmData->Debts() = FDebtRows->Rows();
    ShowDebtTotals();
    UpdateControls();
}

void TfrmDebtMinimizer::AddDebt()
{
    const int row = FDebtRows->Append(FdmData->AddDebt());
    grdDebts->setCurrentIndex(FDebtRows->index(row, dcBalance));
    ShowDebtTotals();
    UpdateControls();
}

void TfrmDebtMinimizer::DeleteDebt()
{
    const int row = grdDebts->currentIndex().row();
    if (row < 0 || !FDebtRows->Remove(row))
        return;
    FdmData->Debts() = FDebtRows->Rows();
    ShowDebtTotals();
    UpdateControls();
}

void TfrmDebtMinimizer::ShowDebtTotals()
{
    grdDebts->resizeColumnsToContents();
    Currency balance, payment;
    double interest = 0;
    for (const TLoanActInfo& debt : FdmData->Debts())
    {
        balance += debt.Balance;
        payment += debt.Payment;
        interest += debt.InterestPaidCalc();
    }
    lblDebtTotals->setText(u"Totals:  Current Balance %1   Monthly Payment %2   Interest Paid %3"_s.arg(
        FormatCurrencyText(balance.ToDouble()), FormatCurrencyText(payment.ToDouble()),
        FormatCurrencyText(interest, 0)));
}

void TfrmDebtMinimizer::UpdateControls()
{
    const bool openLoan = chkCurrentLoan->isChecked();
    for (QWidget* loan : {static_cast<QWidget*>(ceLoanBalance), static_cast<QWidget*>(ceLoanPayment)})
    {
        loan->setEnabled(openLoan);
        if (TLayoutItem* item = LayoutItemOf(loan))
            item->setEnabled(openLoan);
    }
    btnDeleteDebt->setEnabled(FDebtRows->rowCount() > 0);
    tabMain->setTabEnabled(dtCalculations, DebtCalculationsEnabled(FdmData->Debts(), FdmData->Info()));
}

void TfrmDebtMinimizer::MainTabChanged(int aIndex)
{
    if (aIndex == dtCalculations)
    {
        // An editor still open on "Data" has handed its value over as the
        // page was hidden.
        FBinder.Save();
        FdmData->UpdateCalculations();
        ShowResults();
    }
    DoPrintStatusChanged();
}

void TfrmDebtMinimizer::AccountTypeChanged()
{
    FDebtMinimizer->SetAccountType(FDebtMinConfig->QualifiedPlanName());
    SetAccountCaptions();
    if (tabMain->currentIndex() == dtCalculations)
    {
        FdmData->UpdateCalculations();
        ShowResults();
    }
}

void TfrmDebtMinimizer::SetAccountCaptions()
{
    const QString type = FDebtMinimizer->AccountType();
    const QStringList& captions = DebtAccountCaptions();
    auto caption = [&](int aIndex) { return DebtAccountCaption(captions[aIndex], type); };
    if (TLayoutItem* item = LayoutItemOf(ceDeposit))
        item->SetCaption(caption(0));
    lgAccount->SetCaption(caption(1));
    lgAccount->SetShowCaption(true);
    lgLoan->SetCaption(caption(2));
    lgLoan->SetShowCaption(true);
    if (TLayoutItem* item = LayoutItemOf(seDepPerYear))
        item->SetCaption(caption(3));
    lblProposedHeader->setText(caption(4));
    FModes[0]->setText(u"Comparison of Current and Proposed %1 Account Values"_s.arg(type));
    lblPercentPrompt->setText(FdmData->GetPercentCaption().replace(u"\r\n"_s, u"\n"_s));
}

int TfrmDebtMinimizer::ChartMode() const
{
    if (FModes[2]->isChecked())
        return 2;
    return FModes[1]->isChecked() ? 1 : 0;
}

void TfrmDebtMinimizer::ShowResults()
{
    const TDebtMinimizer& dm = *FDebtMinimizer;
    lblEstBalanceCaption->setText(FdmData->EstFutureActBalanceLbl());
    lblTotalDebt->setText(FormatCurrencyText(dm.Debts().TotalDebt(), 0));
    lblMonthlyPayments->setText(FormatCurrencyText(dm.Debts().TotalPayment(), 0));
    for (const auto& [labels, column] :
         {std::pair{&FCurrentValues, DebtCurrentColumn(dm)}, std::pair{&FProposedValues, DebtProposedColumn(dm)}})
    {
        (*labels)[0]->setText(column.TimeFrame);
        (*labels)[1]->setText(column.TotalInterest);
        (*labels)[2]->setText(column.AccountBalance);
        (*labels)[3]->setText(column.EndingLoanBalance);
    }
    FActionRows->Reset(FdmData->Actions());
    grdActions->resizeColumnToContents(0);
    grdActions->resizeRowsToContents();
    FillChart();
}

void TfrmDebtMinimizer::FillChart()
{
    QChart* chart = chrtCompare->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
    {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* bottom = new QDateTimeAxis(chart);
    bottom->setTitleText(u"Date"_s);
    bottom->setFormat(u"MM/yy"_s);
    auto* left = new QValueAxis(chart);
    left->setTitleText(u"Value in Dollars"_s);
    left->setLabelFormat(QLatin1String(MoneyAxisLabelFormat));
    chart->addAxis(bottom, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    const std::vector<TDebtChartSeries> series = DebtChartSeries(*FDebtMinimizer, ChartMode());
    qint64 first = 0, last = 0;
    double top = 0;
    bool any = false;
    for (std::size_t s = 0; s < series.size(); ++s)
    {
        if (!series[s].Active)
            continue;
        auto* line = new QLineSeries(chart);
        line->setObjectName(DebtSeriesNames[s]);
        line->setName(series[s].Title);
        for (const TDebtChartPoint& point : series[s].Points)
        {
            // A value the model could not reach is left out, never drawn.
            if (!std::isfinite(point.Value))
                continue;
            const qint64 x = DebtChartTime(point.Date);
            line->append(static_cast<double>(x), point.Value);
            first = any ? std::min(first, x) : x;
            last = any ? std::max(last, x) : x;
            top = std::max(top, point.Value);
            any = true;
        }
        chart->addSeries(line);
        line->attachAxis(bottom);
        line->attachAxis(left);
        // After adding: the chart's theme gives a series its pen.
        QPen pen(DebtSeriesColors[s]);
        pen.setWidth(2);
        line->setPen(pen);
    }
    if (any)
        bottom->setRange(QDateTime::fromMSecsSinceEpoch(first),
                         QDateTime::fromMSecsSinceEpoch(std::max(last, first + 1)));
    left->setRange(0, top > 0 ? top * 1.05 : 1);
    left->applyNiceNumbers();
    TChartConfig::ConfigureChartColors(cctDisplay, chart);
}

// ---------------------------------------------------------------- printing

bool TfrmDebtMinimizer::GetPrintAvailable()
{
    return TCalculateForm::GetPrintAvailable() && tabMain->currentIndex() == dtCalculations;
}

bool TfrmDebtMinimizer::PreparePrint()
{
    if (tabMain->currentIndex() == dtData)
        return false;
    FdmData->PreparePrint();
    return true;
}

void TfrmDebtMinimizer::GetReportGraphics(TPELXReportGraphics& aRGL)
{
    QChart* chart = chrtCompare->chart();
    // The screen's colours come back whatever happens while drawing.
    auto restore = qScopeGuard([this, chart] {
        TChartConfig::ConfigureChartColors(cctDisplay, chart);
        chrtCompare->update();
    });
    for (int i = 0; i < aRGL.Count(); ++i)
    {
        TPELXReportGraphic& graphic = *aRGL[i];
        if (graphic.ChartName().compare(u"imgDebtMinCompare"_s, Qt::CaseInsensitive) != 0)
            continue;
        TChartConfig::ConfigureChartColors(cctPrinting, chart);
        DrawChartReportGraphic(chart, graphic, false);
    }
}

std::vector<TppDataPipeline*> TfrmDebtMinimizer::ReportPipelines()
{
    return FdmData->Pipelines();
}

void TfrmDebtMinimizer::GetCapture(TCaptureList& aCap)
{
    aCap.Add(this, QStringLiteral("Debt Analyzer"));
}
