#include "shell/forms/PELXSupport.h"

#include "core/AgentSetup.h"
#include "core/Config.h"
#include "core/DataConnSettings.h"
#include "core/SystemFolders.h"
#include "core/ui/LayoutLAF.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Gallery.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "platform/ui/Ribbon.h"
#include "shell/forms/FormHelpers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfView>

namespace {

QString SupportInstallationValue(const QString& aName)
{
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(QLatin1String(InstallationRegistryKey)))
        return QString();
    return reg.ReadStringDef(aName, QString()).trimmed();
}

QPixmap Picture(const QString& aName)
{
    return QPixmap(QStringLiteral(":/png/") + aName);
}

const TAgentSetup* Agent()
{
    return GetConfigAs<TAgentSetup>(QStringLiteral("Agents"));
}

// "Support: name, phone" of the agent's broker-dealer; empty without both.
QString SupportContactCaption()
{
    QStringList parts;
    if (const TAgentSetup* agent = Agent())
        for (const QString& text : {agent->BDName(), agent->BDPhone()})
            if (!text.trimmed().isEmpty())
                parts << text.trimmed();
    return parts.isEmpty() ? QString() : QStringLiteral("Support: ") + parts.join(QStringLiteral(", "));
}

}   // namespace

QString SupportEmailAddress()
{
    return SupportInstallationValue(QStringLiteral("SupportEmail"));
}

QString TrainingScheduleURL()
{
    return SupportInstallationValue(QStringLiteral("TrainingScheduleURL"));
}

QString TrainingVideosURL()
{
    return SupportInstallationValue(QStringLiteral("TrainingVideosURL"));
}

QString UserManualFileName()
{
    return GetCommonDocumentsFolder() + QStringLiteral("Velmorant Overview.pdf");
}

QString GettingStartedFileName()
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return GetCommonDocumentsFolder() + program + QStringLiteral("-Getting Started Page.PDF");
}

TframePELXSupport::TframePELXSupport(QWidget* aOwner) : TPELXBaseFrame(aOwner, QStringLiteral("framePELXSupport"))
{
    CreateControls();
    UpdateItems();
}

TframePELXSupport::~TframePELXSupport() = default;

TRibbon* TframePELXSupport::Ribbon() const
{
    return FRibbon;
}

void TframePELXSupport::SetRibbon(TRibbon* aRibbon)
{
    FRibbon = aRibbon;
}

void TframePELXSupport::CreateControls()
{
    lcSupport = CreateDataLayout(this);
    lcSupport->setObjectName(QStringLiteral("lcSupport"));

    bvgcClientActions = new TGallery;
    bvgcClientActions->setObjectName(QStringLiteral("bvgcClientActions"));
    const QString edition = QLatin1String(SupportEditionShortName);
    bvggHelpFile =
        bvgcClientActions->AddGroup(QStringLiteral("bvggHelpFile"), QStringLiteral("%1's Help File").arg(edition));
    bvgiHelpContents =
        bvggHelpFile->AddItem(QStringLiteral("bvgiHelpContents"), QStringLiteral("Contents (Press \"F1\")"),
                              Picture(QStringLiteral("HELP_INDEX_32")));
    bvgiHelpIndex = bvggHelpFile->AddItem(QStringLiteral("bvgiHelpIndex"), QStringLiteral("Index"),
                                          Picture(QStringLiteral("HELP_CONTENT_32")));
    bvggUserManual = bvgcClientActions->AddGroup(QStringLiteral("bvggUserManual"), QStringLiteral("User Manual"));
    bvgiUserManual =
        bvggUserManual->AddItem(QStringLiteral("bvgiUserManual"), QStringLiteral("%1 User Manual").arg(edition),
                                Picture(QStringLiteral("PDF_32")));
    bvggSupport = bvgcClientActions->AddGroup(QStringLiteral("bvggSupport"), QStringLiteral("Support"));
    bvgiEmail =
        bvggSupport->AddItem(QStringLiteral("bvgiEmail"), QStringLiteral("Email"), Picture(QStringLiteral("EMAIL_32")));
    bvgiTrainingSchedule =
        bvggSupport->AddItem(QStringLiteral("bvgiTrainingSchedule"), QStringLiteral("Training Schedule"),
                             Picture(QStringLiteral("SCHEDULE_32")));
    bvgiOnlineVideos = bvggSupport->AddItem(QStringLiteral("bvgiOnlineVideos"), QStringLiteral("Online Videos"),
                                            Picture(QStringLiteral("VIDEO_32")));
    bvgiSupportContact = bvggSupport->AddItem(QStringLiteral("bvgiSupportContact"), QString(),
                                              Picture(QStringLiteral("EMAIL_32")));
    AddLayoutItem(lcSupport, QStringLiteral("liClientActions"), QString(), bvgcClientActions);
    connect(bvgcClientActions, &TGallery::ItemClicked, this, &TframePELXSupport::GalleryItemClick);

    lgGettingStatedGuide = AddLayoutGroup(lcSupport, QStringLiteral("lgGettingStatedGuide"), QString());
    TLayoutItem* header = AddLayoutItem(lgGettingStatedGuide, QStringLiteral("liGettingStartedHeader"),
                                        QStringLiteral("Getting Started"));
    header->SetLookAndFeel(LayoutLAF()->SkinHeader());
    FGettingStarted = new QPdfDocument(this);
    FGettingStarted->setObjectName(QStringLiteral("pdfdocGettingStarted"));
    pdfGettingStarted = new QPdfView;
    pdfGettingStarted->setObjectName(QStringLiteral("pdfGettingStarted"));
    pdfGettingStarted->setDocument(FGettingStarted);
    pdfGettingStarted->setPageMode(QPdfView::PageMode::MultiPage);
    pdfGettingStarted->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    pdfGettingStarted->setMinimumHeight(300);
    AddLayoutItem(lgGettingStatedGuide, QStringLiteral("liGettingStarted"), QString(), pdfGettingStarted);
    lgGettingStatedGuide->hide();
}

void TframePELXSupport::AfterCreate()
{
    const QString file = GettingStartedFileName();
    bool loaded = false;
    if (QFileInfo(file).isFile())
        loaded = FGettingStarted->load(file) == QPdfDocument::Error::None && FGettingStarted->pageCount() > 0;
    if (!loaded)
        FGettingStarted->close();
    lgGettingStatedGuide->setVisible(loaded);
    UpdateItems();
}

void TframePELXSupport::UpdateItems()
{
    // Help is the host's: only while it offers it.
    // What cannot answer is not offered: no disabled items.
    bvgiHelpContents->setVisible(static_cast<bool>(OnShowHelpContents));
    bvgiHelpIndex->setVisible(static_cast<bool>(OnShowHelpIndex));
    bvggUserManual->setVisible(QFileInfo(UserManualFileName()).isFile());
    const bool email = !SupportEmailAddress().isEmpty();
    const bool schedule = !TrainingScheduleURL().isEmpty();
    const bool videos = !TrainingVideosURL().isEmpty();
    bvgiEmail->setVisible(email);
    bvgiTrainingSchedule->setVisible(schedule);
    bvgiOnlineVideos->setVisible(videos);
    const QString contact = SupportContactCaption();
    bvgiSupportContact->SetCaption(contact);
    bvgiSupportContact->setVisible(!contact.isEmpty());
    bvggSupport->setVisible(email || schedule || videos || !contact.isEmpty());
}

void TframePELXSupport::GalleryItemClick(TGalleryItem* aItem)
{
    if (!aItem || !aItem->isEnabled())
        return;
    if (aItem == bvgiHelpContents)
    {
        if (OnShowHelpContents)
            OnShowHelpContents();
    }
    else if (aItem == bvgiHelpIndex)
    {
        if (OnShowHelpIndex)
            OnShowHelpIndex();
    }
    else if (aItem == bvgiUserManual)
    {
        if (QFileInfo(UserManualFileName()).isFile())
            ShellOpen(this, UserManualFileName());
    }
    else if (aItem == bvgiEmail)
    {
        const QString address = SupportEmailAddress();
        if (!address.isEmpty())
            ShellOpen(this, QStringLiteral("mailto:") + address);
    }
    else if (aItem == bvgiTrainingSchedule)
    {
        const QString url = TrainingScheduleURL();
        if (!url.isEmpty())
            ShellOpen(this, url);
    }
    else if (aItem == bvgiSupportContact)
    {
        // The broker-dealer's website, when the settings give one.
        const TAgentSetup* agent = Agent();
        const QString site = agent ? agent->BDWebsite().trimmed() : QString();
        if (!site.isEmpty())
            ShellOpen(this, site.contains(QLatin1String("://")) ? site : QStringLiteral("https://") + site);
    }
    else if (aItem == bvgiOnlineVideos)
    {
        const QString url = TrainingVideosURL();
        if (!url.isEmpty())
            ShellOpen(this, url);
    }
}
