#include "reports/ui/PrintFilesDir.h"

#include "shell/forms/FormHelpers.h"

#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmPrintFilesDir::TfrmPrintFilesDir(QWidget* AOwner) : TPELXBaseForm(AOwner, u"frmPrintFilesDir"_s)
{
    setWindowTitle(u"Print File Directory"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Select Output Directory"_s, this));
    FFolders = new QFileSystemModel(this);
    FFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    FFolders->setRootPath(QDir::rootPath());
    tvFolders = new QTreeView(this);
    tvFolders->setObjectName(u"tvFolders"_s);
    tvFolders->setModel(FFolders);
    for (int c = 1; c < FFolders->columnCount(); ++c)
        tvFolders->setColumnHidden(c, true);
    tvFolders->setHeaderHidden(true);
    layout->addWidget(tvFolders, 1);
    lblFileType = new QLabel(u"File Type"_s, this);
    layout->addWidget(lblFileType);
    FTypes = new QStringListModel(this);
    lbFileType = new QListView(this);
    lbFileType->setObjectName(u"lbFileType"_s);
    lbFileType->setModel(FTypes);
    lbFileType->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lbFileType->setMaximumHeight(ScaleByPPI(80));
    layout->addWidget(lbFileType);
    AddOKCancelFooter(this, layout, btnOK, btnCancel);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    resize(ScaleByPPI(360), ScaleByPPI(420));
}

QString TfrmPrintFilesDir::Directory() const
{
    const QModelIndex current = tvFolders->currentIndex();
    return current.isValid() ? FFolders->filePath(current) : QString();
}

void TfrmPrintFilesDir::SetDirectory(const QString& aValue)
{
    const QModelIndex index = FFolders->index(QDir(aValue).absolutePath());
    if (!index.isValid())
        return;
    tvFolders->setCurrentIndex(index);
    tvFolders->scrollTo(index);
}

void TfrmPrintFilesDir::SetFilter(const QString& aValue)
{
    // Descriptions stand before every odd "|": "Text (*.txt)|*.txt|PDF ...".
    QStringList descriptions;
    const QStringList parts = aValue.split(u'|');
    for (int i = 0; i + 1 < parts.size(); i += 2)
        descriptions << parts[i];
    descriptions.sort();
    FTypes->setStringList(descriptions);
    SetFilterIndex(descriptions.isEmpty() ? -1 : 0);
}

int TfrmPrintFilesDir::FilterIndex() const
{
    const QModelIndex current = lbFileType->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TfrmPrintFilesDir::SetFilterIndex(int aValue)
{
    lbFileType->setCurrentIndex(FTypes->index(aValue, 0));
}

QStringList TfrmPrintFilesDir::FileTypes() const
{
    return FTypes->stringList();
}

void TfrmPrintFilesDir::showEvent(QShowEvent* aEvent)
{
    lblFileType->setVisible(FIncludeFileTypes);
    lbFileType->setVisible(FIncludeFileTypes);
    TPELXBaseForm::showEvent(aEvent);
}
