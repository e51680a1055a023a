#include "reports/ui/DebugWindow.h"

#include "core/IUi.h"
#include "core/types/Exception.h"
#include "database/DBEditDataSet.h"
#include "database/DataSetModel.h"

#include <QBoxLayout>
#include <QDataStream>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QSaveFile>
#include <QSplitter>
#include <QTableView>

#include <algorithm>

namespace {

// The stream starts with this mark and a version.
constexpr const char* DataSetStreamMark = "PELXSTM";
constexpr qint32 DataSetStreamVersion = 1;

const char* const SaveDialogTitle = "Save Dataset to Stream";
const char* const SaveDialogFilter = "File Stream (*.STM);;All Files (*.*)";

}   // namespace

void WriteDataSetStream(const TDataSetModel& aModel, QIODevice& aDevice)
{
    QDataStream out(&aDevice);
    out.setVersion(QDataStream::Qt_6_0);
    QStringList fields;
    for (int c = 0; c < aModel.columnCount(); ++c)
        fields << aModel.ColumnFieldName(c);
    out << QByteArray(DataSetStreamMark) << DataSetStreamVersion << fields << qint32(aModel.rowCount());
    for (int r = 0; r < aModel.rowCount(); ++r)
    {
        QVariantList values;
        for (int c = 0; c < aModel.columnCount(); ++c)
            values << aModel.data(aModel.index(r, c), Qt::EditRole);
        out << values;
    }
    if (out.status() != QDataStream::Ok)
        throw EWriteError(QStringLiteral("The data set could not be written: %1").arg(aDevice.errorString()));
}

TDataSetStream ReadDataSetStream(QIODevice& aDevice)
{
    QDataStream in(&aDevice);
    in.setVersion(QDataStream::Qt_6_0);
    QByteArray mark;
    qint32 version = 0;
    TDataSetStream result;
    qint32 rows = 0;
    in >> mark >> version;
    if (in.status() != QDataStream::Ok || mark != DataSetStreamMark || version != DataSetStreamVersion)
        throw EReadError(QStringLiteral("This is not a data set stream."));
    in >> result.FieldNames >> rows;
    for (qint32 r = 0; r < rows && in.status() == QDataStream::Ok; ++r)
    {
        QVariantList values;
        in >> values;
        result.Rows.push_back(values);
    }
    if (in.status() != QDataStream::Ok || rows < 0)
        throw EReadError(QStringLiteral("The data set stream is cut short."));
    return result;
}

TfrmDebugWindow::TfrmDebugWindow(IUi& aUi, QWidget* AOwner)
    : TPELXBaseForm(AOwner, QStringLiteral("frmDebugWindow")), FUi(aUi)
{
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Debug Window"));
    resize(800, 450);
    auto* layout = new QHBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter);

    FListModel = new TColumnModel<TDebugDataSetRow>(
        {TextColumn<TDebugDataSetRow>(QStringLiteral("Data Set"), &TDebugDataSetRow::Name)}, this);
    FList = new QListView(splitter);
    FList->setObjectName(QStringLiteral("lbxDataSets"));
    FList->setModel(FListModel);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FList, &QListView::clicked, this, [this](const QModelIndex& aIndex) { SelectDataSet(aIndex.row()); });
    connect(FList, &QListView::customContextMenuRequested, this, [this](const QPoint& aPos) {
        if (!ListMenuAllowed())
            return;
        QMenu menu(this);
        menu.addAction(QStringLiteral("Save to File"), this, [this] { SaveToFile(); });
        menu.exec(FList->viewport()->mapToGlobal(aPos));
    });
    splitter->addWidget(FList);

    FGrid = new QTableView(splitter);
    FGrid->setObjectName(QStringLiteral("grdData"));
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->verticalHeader()->setDefaultSectionSize(FGrid->fontMetrics().height() + 6);
    splitter->addWidget(FGrid);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 620});

    OnAskFileName = [this](const QString& aTitle, const QString& aFilter) {
        return QFileDialog::getSaveFileName(this, aTitle, QString(), aFilter);
    };
}

TfrmDebugWindow::~TfrmDebugWindow()
{
    // The grid lets go of its model before the model goes.
    FGrid->setModel(nullptr);
    delete FGridModel;
}

const std::vector<TDebugDataSetRow>& TfrmDebugWindow::DataSets() const
{
    return FListModel->Rows();
}

void TfrmDebugWindow::SetDataSets(const std::vector<TDBEditDataSet*>& aDataSets)
{
    std::vector<TDebugDataSetRow> rows;
    for (TDBEditDataSet* dataSet : aDataSets)
        if (dataSet)
            rows.push_back({dataSet->Name(), dataSet});
    std::stable_sort(rows.begin(), rows.end(), [](const TDebugDataSetRow& a, const TDebugDataSetRow& b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
    FListModel->Reset(std::move(rows));
    SelectDataSet(0);
}

void TfrmDebugWindow::SelectDataSet(int aRow)
{
    FSelected = aRow >= 0 && aRow < FListModel->RowCount() ? FListModel->At(aRow).DataSet : nullptr;
    FGrid->setModel(nullptr);
    delete FGridModel;
    FGridModel = nullptr;
    if (FSelected)
    {
        FGridModel = new TDataSetModel(*FSelected);
        FGridModel->SetReadOnly(true);
        FGridModel->Reload();
        FGrid->setModel(FGridModel);
        FList->setCurrentIndex(FListModel->index(aRow, 0));
    }
    else
        FList->setCurrentIndex(QModelIndex());
}

bool TfrmDebugWindow::SaveToFile()
{
    if (!FSelected || !FGridModel || !OnAskFileName)
        return false;
    const QString fileName = OnAskFileName(QString::fromLatin1(SaveDialogTitle), QString::fromLatin1(SaveDialogFilter));
    if (fileName.isEmpty())
        return false;
    // Rows added since the data set was chosen are saved too.
    FGridModel->Reload();
    QSaveFile file(fileName);
    try
    {
        if (!file.open(QIODevice::WriteOnly))
            throw EWriteError(QStringLiteral("Unable to write \"%1\": %2").arg(fileName, file.errorString()));
        WriteDataSetStream(*FGridModel, file);
        if (!file.commit())
            throw EWriteError(QStringLiteral("Unable to write \"%1\": %2").arg(fileName, file.errorString()));
    }
    catch (const Exception& e)
    {
        FUi.ShowError(QStringLiteral("Save to File"), e.Message());
        return false;
    }
    return true;
}
