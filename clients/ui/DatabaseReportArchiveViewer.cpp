#include "clients/ui/DatabaseReportArchiveViewer.h"

#include "clients/dmDatabase.h"
#include "core/IUi.h"
#include "core/types/ColumnModel.h"
#include "platform/ui/GridHelpers.h"
#include "reports/ui/ReportViewerFrame.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TframeDatabaseArchiveViewer::TframeDatabaseArchiveViewer(TdmDatabase& aDatabase, QWidget* aOwner)
    : TCustomDatabaseFrame(aDatabase, aOwner, u"frameDatabaseArchiveViewer"_s)
{
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    root->addWidget(splitter);

    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    FRows = new TColumnModel<TClientReportArchive>(
        {Column<TClientReportArchive>(u"Date/Time"_s,
                                      [](const TClientReportArchive& a) { return DateTimeToStr(a.DateTime); }),
         TextColumn<TClientReportArchive>(u"Calculator"_s, &TClientReportArchive::Calculator)},
        this);
    grdArchives = new QTableView(left);
    grdArchives->setObjectName(u"grdArchives"_s);
    grdArchives->setModel(FRows);
    grdArchives->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdArchives->setSelectionMode(QAbstractItemView::SingleSelection);
    grdArchives->horizontalHeader()->setStretchLastSection(true);
    grdArchives->verticalHeader()->hide();
    leftLayout->addWidget(grdArchives, 1);
    btnDelete = new QPushButton(u"Delete"_s, left);
    btnDelete->setObjectName(u"btnDelete"_s);
    leftLayout->addWidget(btnDelete);

    FfrmViewer = new TframeReportViewer(splitter);
    splitter->setStretchFactor(1, 3);

    connect(grdArchives->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TframeDatabaseArchiveViewer::UpdateViewedArchive);
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteArchive(); });
}

TframeDatabaseArchiveViewer::~TframeDatabaseArchiveViewer() = default;

void TframeDatabaseArchiveViewer::UpdateDisplay()
{
    if (dmDatabase().ActiveClientID() == FClientID)
        return;
    FClientName = dmDatabase().ActiveClientName();
    FClientID = dmDatabase().ActiveClientID();
    FArchiveReports = dmDatabase().GetClientArchiveReportList(false);
    FRows->Reset(FArchiveReports);
    if (!FArchiveReports.empty())
        FocusGridRow(grdArchives, 0);
    UpdateViewedArchive();
}

void TframeDatabaseArchiveViewer::UpdateViewedArchive()
{
    const int row = CurrentSourceRow(grdArchives);
    const int id = row >= 0 && row < FRows->rowCount() ? FRows->At(row).ArchiveID : -1;
    if (id == FLastArchiveID)
        return;
    FLastArchiveID = id;
    TClientReportArchive* archive = FArchiveReports.ReportByID(id);
    if (!archive)
    {
        FfrmViewer->Clear();
        return;
    }
    grdArchives->setEnabled(false);
    const auto enable = qScopeGuard([this] { grdArchives->setEnabled(true); });
    if (!archive->ArchiveLoaded())
        archive->LoadReport(dmDatabase().LoadArchiveReport(id));
    FfrmViewer->LoadFromStream(id, FClientName, archive->ArchivedReport(), archive->ArchiveType == ratPDF, QString(),
                               archive->Calculator);
}

void TframeDatabaseArchiveViewer::DeleteArchive(bool aAsk)
{
    const int row = CurrentSourceRow(grdArchives);
    if (row < 0)
        return;
    if (aAsk && MessageDlgCaption(u"Delete Archived Report?"_s,
                                  u"Archived report will be deleted and cannot be restored. Do you wish to continue?"_s,
                                  mtConfirmation, mbYesNo, mbNo) != mrYes)
        return;
    const int id = FRows->At(row).ArchiveID;
    dmDatabase().ClearArchive(id);
    std::erase_if(FArchiveReports, [id](const TClientReportArchive& a) { return a.ArchiveID == id; });
    FRows->Remove(row);
    if (FRows->rowCount() == 0)
        UpdateViewedArchive();
}

void RegisterDatabaseArchiveViewer()
{
    RegisterCustomDatabaseFrame({TframeDatabaseArchiveViewer::Caption(), TframeDatabaseArchiveViewer::SortOrder,
                                 [](TdmDatabase& aDatabase, QWidget* aOwner) -> TCustomDatabaseFrame* {
                                     return new TframeDatabaseArchiveViewer(aDatabase, aOwner);
                                 }});
}
