#pragma once
// The "Help && Support" page of the main window's backstage view: the help
// file's contents and index, the user manual, the support contacts and the
// getting-started document. The page opens files and addresses through the
// desktop (ShellOpen); help is the host's (raised as events).
//
// What an installation offers decides what shows: the user manual only
// when its file is in the shared documents folder, the getting-started
// document only when its file is there, and each support contact only when
// the installation names it (values beside "ServerURL" in the installation
// key: "SupportEmail", "TrainingScheduleURL", "TrainingVideosURL").
//
//     auto* page = new TframePELXSupport(tab);
//     page->SetRibbon(ribbon);
//     page->OnShowHelpContents = ...;   // only when help is installed
#include "shell/forms/PELXBaseFrame.h"

#include <QPointer>

#include <functional>

class QPdfDocument;
class QPdfView;
class TGallery;
class TGalleryGroup;
class TGalleryItem;
class TLayoutControl;
class TLayoutGroup;
class TRibbon;

// The edition's short name in the page's captions.
inline constexpr char SupportEditionShortName[] = "PELX";
// The caption of the page's backstage tab ("&&" shows one '&').
inline constexpr char SupportTabCaption[] = "Help && Support";

// The installation values of the support contacts; empty when not set.
QString SupportEmailAddress();
QString TrainingScheduleURL();
QString TrainingVideosURL();

// GetCommonDocumentsFolder + "Velmorant Overview.pdf".
QString UserManualFileName();
// GetCommonDocumentsFolder + the program file's name without its extension
// + "-Getting Started Page.PDF".
QString GettingStartedFileName();

class TframePELXSupport : public TPELXBaseFrame
{
    Q_OBJECT
public:
    using THelpEvent = std::function<void()>;

    explicit TframePELXSupport(QWidget* aOwner = nullptr);
    ~TframePELXSupport() override;

    // Loads the getting-started document when its file exists and shows
    // its group; hides the group otherwise.
    void AfterCreate() override;

    // The main window's ribbon (set by the host).
    TRibbon* Ribbon() const;
    void SetRibbon(TRibbon* aRibbon);

    // Shows and enables the items for what the installation offers now
    // (also done at creation).
    void UpdateItems();

    // The help file's table of contents and index; the items are enabled
    // only while the host sets these (help installed).
    THelpEvent OnShowHelpContents;
    THelpEvent OnShowHelpIndex;

    // What a click on the item does.
    void GalleryItemClick(TGalleryItem* aItem);

    TGallery* Gallery() const { return bvgcClientActions; }
    // The getting-started document (loaded or not).
    QPdfDocument* GettingStartedDocument() const { return FGettingStarted; }

private:
    void CreateControls();

    QPointer<TRibbon> FRibbon;
    TLayoutControl* lcSupport = nullptr;
    TGallery* bvgcClientActions = nullptr;
    TGalleryGroup* bvggHelpFile = nullptr;
    TGalleryItem* bvgiHelpContents = nullptr;
    TGalleryItem* bvgiHelpIndex = nullptr;
    TGalleryGroup* bvggUserManual = nullptr;
    TGalleryItem* bvgiUserManual = nullptr;
    TGalleryGroup* bvggSupport = nullptr;
    TGalleryItem* bvgiEmail = nullptr;
    TGalleryItem* bvgiTrainingSchedule = nullptr;
    TGalleryItem* bvgiOnlineVideos = nullptr;
    // The broker-dealer of the agent's settings, whom the adviser calls.
    TGalleryItem* bvgiSupportContact = nullptr;
    TLayoutGroup* lgGettingStatedGuide = nullptr;
    QPdfView* pdfGettingStarted = nullptr;
    QPdfDocument* FGettingStarted = nullptr;
};
