#include "shell/forms/PELXSupport.h"

#include "core/DataConnSettings.h"
#include "platform/ui/Gallery.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "shell/forms/tests/ScriptedUi.h"
#include "shell/forms/tests/ShellFormsTestSupport.h"

#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QUrl>

namespace {

// Records the files and addresses handed to the desktop.
class TOpenRecordingUi : public TScriptedUi
{
public:
    bool OpenUrl(const QUrl& aUrl) override
    {
        Opened << aUrl.toString();
        return true;
    }
    QStringList Opened;
};

class PELXSupportTest : public ShellFormsTest
{
protected:
    void SetUp() override
    {
        ShellFormsTest::SetUp();
        SetSpecialFolderPathOverride(CSIDL_COMMON_DOCUMENTS, FTemp.filePath("shared"));
        FPreviousUi = SetUi(&FOpenUi);
    }
    void TearDown() override
    {
        SetUi(FPreviousUi);
        SetSpecialFolderPathOverride(CSIDL_COMMON_DOCUMENTS, QString());
        ShellFormsTest::TearDown();
    }

    // An installation value, written as the installer does (the machine
    // hive is read-only for the program).
    void SetInstallationValue(const QString& aName, const QString& aValue)
    {
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FTemp.filePath("machine"));
        {
            TRegistryIniFile reg{QLatin1String(InstallationRegistryKey)};
            reg.WriteString(QString(), aName, aValue);
        }
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FTemp.filePath("user"));
    }

    static void WritePdf(const QString& aFile)
    {
        QDir().mkpath(QFileInfo(aFile).path());
        QPdfWriter writer(aFile);
        QPainter painter(&writer);
        painter.drawText(200, 200, QStringLiteral("Getting started"));
    }

    static TGalleryItem* Item(TframePELXSupport& aFrame, const QString& aName)
    {
        return Child<TGalleryItem>(&aFrame, aName);
    }

    TOpenRecordingUi FOpenUi;
    IUi* FPreviousUi = nullptr;
};

TEST_F(PELXSupportTest, CaptionsOfTheGallery)
{
    TframePELXSupport frame;
    TGallery* gallery = frame.Gallery();
    ASSERT_EQ(gallery->GroupCount(), 3);
    EXPECT_EQ(gallery->Group(0)->Caption(), "PELX's Help File");
    EXPECT_EQ(gallery->Group(1)->Caption(), "User Manual");
    EXPECT_EQ(gallery->Group(2)->Caption(), "Support");
    EXPECT_EQ(Item(frame, "bvgiHelpContents")->Caption(), "Contents (Press \"F1\")");
    EXPECT_EQ(Item(frame, "bvgiHelpIndex")->Caption(), "Index");
    EXPECT_EQ(Item(frame, "bvgiUserManual")->Caption(), "PELX User Manual");
    EXPECT_EQ(Item(frame, "bvgiEmail")->Caption(), "Email");
    EXPECT_EQ(Item(frame, "bvgiTrainingSchedule")->Caption(), "Training Schedule");
    EXPECT_EQ(Item(frame, "bvgiOnlineVideos")->Caption(), "Online Videos");
    EXPECT_STREQ(SupportTabCaption, "Help && Support");
}

// An installation without documents, help or contacts shows none of them.
TEST_F(PELXSupportTest, NothingInstalledShowsNothingToOpen)
{
    TframePELXSupport frame;
    frame.AfterCreate();
    // Nothing offered disabled: what cannot answer is not shown.
    EXPECT_TRUE(Item(frame, "bvgiHelpContents")->isHidden());
    EXPECT_TRUE(Item(frame, "bvgiHelpIndex")->isHidden());
    EXPECT_TRUE(Child<TGalleryGroup>(&frame, "bvggUserManual")->isHidden());
    EXPECT_TRUE(Child<TGalleryGroup>(&frame, "bvggSupport")->isHidden());
    EXPECT_TRUE(Child<TLayoutGroup>(&frame, "lgGettingStatedGuide")->isHidden());
    EXPECT_EQ(frame.GettingStartedDocument()->status(), QPdfDocument::Status::Null);

    // Clicks on items that are not offered open nothing.
    for (const char* name : {"bvgiHelpContents", "bvgiUserManual", "bvgiEmail", "bvgiOnlineVideos"})
        frame.GalleryItemClick(Item(frame, name));
    EXPECT_TRUE(FOpenUi.Opened.isEmpty());
}

TEST_F(PELXSupportTest, InstalledDocumentsAndContactsOpen)
{
    const QString docs = FTemp.filePath("shared/Zelvora Solutions/Documents/");
    MakeFile("shared/Zelvora Solutions/Documents/Velmorant Overview.pdf");
    EXPECT_EQ(UserManualFileName(), docs + "Velmorant Overview.pdf");
    SetInstallationValue("SupportEmail", " help@example.com ");
    SetInstallationValue("TrainingVideosURL", "https://example.com/videos");

    TframePELXSupport frame;
    frame.resize(700, 600);
    EXPECT_FALSE(Child<TGalleryGroup>(&frame, "bvggUserManual")->isHidden());
    EXPECT_FALSE(Child<TGalleryGroup>(&frame, "bvggSupport")->isHidden());
    EXPECT_FALSE(Item(frame, "bvgiEmail")->isHidden());
    EXPECT_TRUE(Item(frame, "bvgiTrainingSchedule")->isHidden());
    EXPECT_FALSE(Item(frame, "bvgiOnlineVideos")->isHidden());

    // A click on the gallery goes through its signal.
    Item(frame, "bvgiUserManual")->click();
    Item(frame, "bvgiEmail")->click();
    Item(frame, "bvgiOnlineVideos")->click();
    EXPECT_EQ(FOpenUi.Opened, (QStringList{QUrl::fromLocalFile(docs + "Velmorant Overview.pdf").toString(),
                                           "mailto:help@example.com", "https://example.com/videos"}));

    // The schedule appears once the installation names it.
    SetInstallationValue("TrainingScheduleURL", "https://example.com/schedule");
    frame.UpdateItems();
    EXPECT_FALSE(Item(frame, "bvgiTrainingSchedule")->isHidden());
    Item(frame, "bvgiTrainingSchedule")->click();
    EXPECT_EQ(FOpenUi.Opened.last(), "https://example.com/schedule");
}

TEST_F(PELXSupportTest, HelpOnlyWhileTheHostOffersIt)
{
    TframePELXSupport frame;
    int contents = 0, index = 0;
    frame.OnShowHelpContents = [&] { ++contents; };
    frame.UpdateItems();
    EXPECT_FALSE(Item(frame, "bvgiHelpContents")->isHidden());
    EXPECT_TRUE(Item(frame, "bvgiHelpContents")->isEnabled());
    EXPECT_TRUE(Item(frame, "bvgiHelpIndex")->isHidden());
    Item(frame, "bvgiHelpContents")->click();
    Item(frame, "bvgiHelpIndex")->click();
    frame.GalleryItemClick(Item(frame, "bvgiHelpIndex"));
    EXPECT_EQ(contents, 1);
    EXPECT_EQ(index, 0);
    frame.OnShowHelpIndex = [&] { ++index; };
    frame.UpdateItems();
    EXPECT_FALSE(Item(frame, "bvgiHelpIndex")->isHidden());
    Item(frame, "bvgiHelpIndex")->click();
    EXPECT_EQ(index, 1);
}

TEST_F(PELXSupportTest, GettingStartedDocumentWhenItsFileExists)
{
    const QString file = GettingStartedFileName();
    ASSERT_TRUE(file.startsWith(FTemp.filePath("shared/Zelvora Solutions/Documents/")));
    ASSERT_TRUE(file.endsWith("-Getting Started Page.PDF"));
    WritePdf(file);

    TframePELXSupport frame;
    frame.AfterCreate();
    EXPECT_FALSE(Child<TLayoutGroup>(&frame, "lgGettingStatedGuide")->isHidden());
    EXPECT_EQ(frame.GettingStartedDocument()->status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(frame.GettingStartedDocument()->pageCount(), 1);

    if (const QByteArray dir = qgetenv("PELX_SNAPSHOT_DIR"); !dir.isEmpty())
    {
        MakeFile("shared/Zelvora Solutions/Documents/Velmorant Overview.pdf");
        SetInstallationValue("SupportEmail", "help@example.com");
        SetInstallationValue("TrainingScheduleURL", "https://example.com/schedule");
        SetInstallationValue("TrainingVideosURL", "https://example.com/videos");
        frame.UpdateItems();
        frame.resize(800, 700);
        frame.show();
        frame.grab().save(QString::fromLocal8Bit(dir) + "/PELXSupport.png");
    }
}

// A damaged document is left out rather than shown broken.
TEST_F(PELXSupportTest, DamagedGettingStartedDocumentIsHidden)
{
    const QString file = GettingStartedFileName();
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 this is not a document");
    f.close();

    TframePELXSupport frame;
    frame.AfterCreate();
    EXPECT_TRUE(Child<TLayoutGroup>(&frame, "lgGettingStatedGuide")->isHidden());
    EXPECT_EQ(frame.GettingStartedDocument()->pageCount(), 0);
}

}   // namespace
