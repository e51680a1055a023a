#include "reports/ui/PELXPrintSort.h"

#include "reports/ui/PrintLogic.h"
#include "shell/forms/FormHelpers.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

void TReportListDataSource::SetReports(TPELXReports* aReports)
{
    beginResetModel();
    FReports = aReports;
    FPointers.clear();
    if (FReports)
        for (int i = 0; i < FReports->Count(); ++i)
            FPointers << (*FReports)[i];
    endResetModel();
}

void TReportListDataSource::LoadConfig(const QStringList& aValues)
{
    beginResetModel();
    int position = 0;
    for (const QString& value : aValues)
    {
        const QString id = value.trimmed();
        for (int i = position; i < FPointers.size(); ++i)
            if (FPointers[i]->ReportID().compare(id, Qt::CaseInsensitive) == 0)
            {
                FPointers.move(i, position);
                ++position;
                break;
            }
    }
    endResetModel();
}

QString TReportListDataSource::ReportOrderIds() const
{
    QStringList ids;
    for (const TCalculatorReport* report : FPointers)
        ids << report->ReportID();
    return ids.join(QStringLiteral(", "));
}

void TReportListDataSource::MoveReport(int aFrom, int aTo)
{
    if (aFrom < 0 || aFrom >= FPointers.size() || aTo < 0 || aTo >= FPointers.size() || aFrom == aTo)
        return;
    beginResetModel();
    FPointers.move(aFrom, aTo);
    endResetModel();
}

int TReportListDataSource::rowCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : static_cast<int>(FPointers.size());
}

QVariant TReportListDataSource::data(const QModelIndex& aIndex, int aRole) const
{
    if (!aIndex.isValid() || aIndex.row() >= FPointers.size())
        return QVariant();
    if (aRole == Qt::DisplayRole)
        return FPointers[aIndex.row()]->Caption();
    if (aRole == Qt::UserRole)
        return FPointers[aIndex.row()]->ReportID();
    return QVariant();
}

TfrmPELXPrintSort::TfrmPELXPrintSort(QWidget* AOwner) : TPELXBaseForm(AOwner, QStringLiteral("frmPELXPrintSort"))
{
    setWindowTitle(QStringLiteral("Edit Report Sort Order"));
    auto* layout = new QVBoxLayout(this);
    auto* calcLine = new QHBoxLayout;
    calcLine->addWidget(new QLabel(QStringLiteral("Calculator"), this));
    FCalculators = new QComboBox(this);
    FCalculators->setObjectName(QStringLiteral("comCalculators"));
    FCalculatorLabel = new QLabel(this);
    FCalculatorLabel->setObjectName(QStringLiteral("lliCalculator"));
    QFont bold = FCalculatorLabel->font();
    bold.setBold(true);
    FCalculatorLabel->setFont(bold);
    calcLine->addWidget(FCalculators, 1);
    calcLine->addWidget(FCalculatorLabel, 1);
    layout->addLayout(calcLine);
    auto* categoryLine = new QHBoxLayout;
    categoryLine->addWidget(new QLabel(QStringLiteral("Category"), this));
    FCategories = new QComboBox(this);
    FCategories->setObjectName(QStringLiteral("comCategories"));
    categoryLine->addWidget(FCategories, 1);
    layout->addLayout(categoryLine);
    auto* gridLine = new QHBoxLayout;
    auto* arrows = new QVBoxLayout;
    auto* up = new QToolButton(this);
    up->setText(QStringLiteral("Move Up"));
    auto* down = new QToolButton(this);
    down->setText(QStringLiteral("Move Down"));
    arrows->addWidget(up);
    arrows->addWidget(down);
    arrows->addStretch();
    gridLine->addLayout(arrows);
    FDataSource = new TReportListDataSource(this);
    FGrid = new QListView(this);
    FGrid->setModel(FDataSource);
    gridLine->addWidget(FGrid, 1);
    layout->addLayout(gridLine);
    auto* notes =
        new QLabel(QStringLiteral("To change the order of reports, use the arrow keys on the left or drag and "
                                  "drop the reports into the preferred order."),
                   this);
    notes->setWordWrap(true);
    layout->addWidget(notes);
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    AddOKCancelFooter(this, layout, ok, cancel);
    connect(ok, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(up, &QToolButton::clicked, this, &TfrmPELXPrintSort::MoveUp);
    connect(down, &QToolButton::clicked, this, &TfrmPELXPrintSort::MoveDown);
    connect(FCalculators, &QComboBox::currentIndexChanged, this, &TfrmPELXPrintSort::SelectCalculator);
    connect(FCategories, &QComboBox::currentIndexChanged, this, &TfrmPELXPrintSort::SelectCategory);
    connect(FGrid, &QListView::clicked, this, [this](const QModelIndex& aIndex) { SetFocusedRow(aIndex.row()); });
}

bool TfrmPELXPrintSort::PrepareLists()
{
    FCalculators->blockSignals(true);
    FCalculators->clear();
    for (int i = 0; i < FReports.Count(); ++i)
        FCalculators->addItem(FReports[i]->Description());
    FCalculators->blockSignals(false);
    if (FReports.Count() == 0)
        return false;
    FCalculators->setVisible(FReports.Count() > 1);
    FCalculatorLabel->setVisible(FReports.Count() == 1);
    FCalculatorLabel->setText(FReports[0]->Description());
    FCalculators->setCurrentIndex(0);
    SelectCalculator(0);
    return true;
}

bool TfrmPELXPrintSort::CalculatorListShown() const
{
    return FReports.Count() > 1;
}

bool TfrmPELXPrintSort::CategoryLineShown() const
{
    return FCategories->count() > 1;
}

TPELXCalculatorReport* TfrmPELXPrintSort::CurrentCalculator() const
{
    return FCalculator >= 0 && FCalculator < FReports.Count() ? FReports[FCalculator] : nullptr;
}

QStringList TfrmPELXPrintSort::CategoryNames() const
{
    QStringList names;
    for (int i = 0; i < FCategories->count(); ++i)
        names << FCategories->itemText(i);
    return names;
}

void TfrmPELXPrintSort::SelectCalculator(int aIndex)
{
    FCalculator = aIndex;
    FCategories->blockSignals(true);
    FCategories->clear();
    if (TPELXCalculatorReport* calc = CurrentCalculator())
        for (int i = 0; i < calc->Categories().Count(); ++i)
        {
            const QString name = calc->Categories()[i]->Name().isEmpty() ? QString::fromLatin1(GeneralReportsCategory)
                                                                         : calc->Categories()[i]->Name();
            if (FCategories->findText(name, Qt::MatchFixedString) < 0)
                FCategories->addItem(name, calc->Categories()[i]->Name());
        }
    FCategories->blockSignals(false);
    FCategories->setVisible(FCategories->count() > 1);
    FCategories->setCurrentIndex(FCategories->count() > 0 ? 0 : -1);
    SelectCategory(FCategories->currentIndex());
}

void TfrmPELXPrintSort::SelectCategory(int aIndex)
{
    TPELXCalculatorReport* calc = CurrentCalculator();
    if (!calc || aIndex < 0)
    {
        FDataSource->SetReports(nullptr);
        FFocused = -1;
        return;
    }
    FCategory = FCategories->itemData(aIndex).toString();
    TPELXReportCategory* category = calc->Categories().ByName(FCategory);
    FDataSource->SetReports(category ? &category->Reports() : nullptr);
    if (const TCalculatorReportConfig* config = FConfigs.GetByTypeAndCat(calc->ReportType(), FCategory);
        config && config->OrderSet())
        FDataSource->LoadConfig(config->ReportIdOrder());
    SetFocusedRow(FDataSource->rowCount() > 0 ? 0 : -1);
}

void TfrmPELXPrintSort::SetFocusedRow(int aRow)
{
    FFocused = aRow;
    if (aRow >= 0)
        FGrid->setCurrentIndex(FDataSource->index(aRow));
}

void TfrmPELXPrintSort::MoveUp()
{
    if (!CanMoveUp())
        return;
    FDataSource->MoveReport(FFocused, FFocused - 1);
    SetFocusedRow(FFocused - 1);
    StoreOrder();
}

void TfrmPELXPrintSort::MoveDown()
{
    if (!CanMoveDown())
        return;
    FDataSource->MoveReport(FFocused, FFocused + 1);
    SetFocusedRow(FFocused + 1);
    StoreOrder();
}

void TfrmPELXPrintSort::StoreOrder()
{
    TPELXCalculatorReport* calc = CurrentCalculator();
    if (!calc)
        return;
    TCalculatorReportConfig* config = FConfigs.Add(calc->ReportType(), FCategory);
    config->ReportIdOrder() = FDataSource->ReportOrderIds().split(QStringLiteral(", "), Qt::SkipEmptyParts);
}
