#include "reports/ui/SetupPrintingArchive.h"

#include "core/Config.h"
#include "database/SetupReportsClass.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "shell/forms/FormHelpers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

TfrmSetupReportsArchive::TfrmSetupReportsArchive(QWidget* AOwner) : TfrmSetupBase(AOwner, u"frmSetupReportsArchive"_s)
{
    FLoading = 1;
    FSetup = GetConfigAs<TReportArchiveSetup>(u"ReportArchives"_s);

    auto* lctrlData = CreateDataLayout(this);
    auto* lgArchive = AddLayoutGroup(lctrlData, u"lgArchive"_s, QString());
    lcbAlwaysPrintToArchive =
        AddLayoutCheckBox(lgArchive, u"lcbAlwaysPrintToArchive"_s, u"Always Create a Duplicate Archive Report"_s);
    // Indented below the option it depends on.
    auto* indented = new QWidget(lgArchive);
    auto* indentLayout = new QHBoxLayout(indented);
    indentLayout->setContentsMargins(ScaleByPPI(20), 0, 0, 0);
    lcbArchivePreviewedReports = new QCheckBox(u"Archive Reports that are Only Previewed"_s, indented);
    lcbArchivePreviewedReports->setObjectName(u"lcbArchivePreviewedReports"_s);
    indentLayout->addWidget(lcbArchivePreviewedReports);
    lgArchive->Add(indented);

    auto* lgNote = AddLayoutGroup(lctrlData, u"lgNote"_s, QString());
    auto* note = new QWidget(lgNote);
    auto* noteLayout = new QHBoxLayout(note);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    auto* noteCaption = new QLabel(u"Note"_s, note);
    QFont bold = noteCaption->font();
    bold.setBold(true);
    noteCaption->setFont(bold);
    noteCaption->setAlignment(Qt::AlignTop);
    // The note's last sentence ("Use thresholds below ...") is left out: the
    // thresholds it points to are not offered.
    lblNote = new QLabel(
        u"A large number of archived reports (\"large\" being relative to system performance) may significantly "
        u"reduce performance when using %1, especially when starting and shutting down."_s.arg(u"PELX"_s),
        note);
    lblNote->setObjectName(u"lblNote"_s);
    lblNote->setWordWrap(true);
    noteLayout->addWidget(noteCaption);
    noteLayout->addWidget(lblNote, 1);
    lgNote->Add(note);

    // The thresholds are not offered; the group stays hidden and stores
    // nothing.
    lgThreshold = AddLayoutGroup(lctrlData, u"lgThreshold"_s, u"Archive Report Threshold"_s);
    lgThreshold->setVisible(false);
    lctrlData->ContentLayout()->addStretch(1);

    using S = TReportArchiveSetup;
    Bind(lcbAlwaysPrintToArchive, FSetup, &S::AlwaysPrintToArchive, &S::SetAlwaysPrintToArchive);
    Bind(lcbArchivePreviewedReports, FSetup, &S::ArchivePreviewedReports, &S::SetArchivePreviewedReports);
    connect(lcbAlwaysPrintToArchive, &QCheckBox::toggled, this, [this] {
        if (FLoading == 0)
            UpdateControls();
    });
    FLoading = 0;
    UpdateControls();
}

void TfrmSetupReportsArchive::UpdateControls()
{
    lcbArchivePreviewedReports->setEnabled(lcbAlwaysPrintToArchive->isChecked());
}

void TfrmSetupReportsArchive::LoadSettings()
{
    if (!FSetup)
        return;
    {
        const QScopedValueRollback<int> loading(FLoading, FLoading + 1);
        TfrmSetupBase::LoadSettings();
    }
    UpdateControls();
}

void TfrmSetupReportsArchive::SaveSettings()
{
    if (FSetup)
        TfrmSetupBase::SaveSettings();
}
