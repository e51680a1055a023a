#pragma once
// The client data import wizard: one window with one page per step (in the
// order of TSMIImportPageType), Back / Next / Cancel, a settings menu that
// exchanges the INI text of the settings through the clipboard or a file,
// and the services every page shares (which fields are offered and which
// are imported). Nothing reaches the database before the agent presses the
// finished page's import button, and then only through the import writer.
//
//     TfrmZAVImportEx wizard(nullptr, db, defaults, agentID);
//     wizard.SetOnEditEmployerFile([&](int aID) { EditEmployerFile(aID); });
//     ShowModalDimmed(&wizard);
#include "clients/ImportRows.h"
#include "clients/ImportSettings.h"
#include "clients/ImportWriter.h"
#include "shell/forms/PELXBaseForm.h"

#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class TDBAccess;
class TDefaultSetup;
class TEmployer;
class TdmEmployer;
class TframeZAVBasePage;
class TfrmZAVImportEx;
class TfrmZAVImportLog;
class TfrmZAVImportProgress;

// What the pages share: the settings, the row model, the database with the
// employer files and the stored settings, the writer's services.
class TImportWizardData
{
public:
    TImportWizardData(TDBAccess& aDB, const TDefaultSetup& aDefaults, int aAgentID);
    ~TImportWizardData();

    TDBAccess& DB;
    const TDefaultSetup& Defaults;
    int AgentID = 0;
    TSMImportSettings Settings;
    TImportRowModel Rows;
    std::unique_ptr<TdmEmployer> Employers;
    std::unique_ptr<TEmployer> Employer;   // the settings' employer, loaded by the employer page
    TdmImportSettings StoredSettings;
    // Loads Settings.EmployerID into Employer and its local-tax fields into
    // the rows (an id without a file: an empty employer).
    void LoadEmployer();
    int EmployerPayPerYear() const;

    // Shows the log window after an import (empty: modally over the wizard).
    std::function<void(TfrmZAVImportLog&)> ShowLog;
    // Runs at each progress call of the writer, after the window's events.
    std::function<void(TfrmZAVImportProgress&)> OnWriteProgress;
    // Picks the source file (file name, filter, start): empty shows the
    // open dialog; a test answers here. An empty result keeps the name.
    std::function<QString(const QString& aFilter, const QString& aStart)> ChooseSourceFile;
    // The last import: whether it ran to its end, and its log's message line.
    bool ImportCompleted = false;
    QString ImportMessage;
    // The sections of the settings text loaded last (upper case): a page
    // whose section was missing shows its load defaults.
    QStringList LoadedSections;
    bool SectionLoaded(const QString& aSection) const { return LoadedSections.contains(aSection.toUpper()); }
};

// The split of one sample line of a text file into its fields: fixed
// width by aBreaks (sorted in place, each break the last character of its
// field), else by aDelimiter outside aQuote (QChar(0): none). Fields are
// trimmed and lose one pair of enclosing quotes; a delimiter at the very
// end adds no empty field.
QStringList ParseTextLine(const QString& aLine, bool aFixedWidth, QChar aQuote, QVector<int>& aBreaks,
                          QChar aDelimiter);

class TframeZAVBasePage : public QWidget
{
    Q_OBJECT
public:
    TframeZAVBasePage(TImportWizardData& aData, QWidget* aParent);

    // Next may be pressed.
    virtual bool PageOkay() const { return true; }
    // Builds the page's lists; called once after construction.
    virtual void SetupPage() {}
    virtual bool PageVisible() const { return true; }
    virtual TSMIImportPageType ImportPageType() const = 0;
    virtual int HelpContext() const { return 0; }
    virtual void UpdatePage() {}
    // The controls take the values of the settings (after a load).
    virtual void LoadFromSettings() {}
    // Before Next moves on; aHandled true keeps the wizard on the page.
    virtual void BeforeLoadNextPage(bool& aHandled) { Q_UNUSED(aHandled); }
    // The controls' values into the settings.
    virtual void SaveSettings() {}
    virtual void FocusPage() {}
    // Sees every key first; setting aKey to 0 consumes it.
    virtual void EvaluateKeyPress(int& aKey, Qt::KeyboardModifiers aShift)
    {
        Q_UNUSED(aKey);
        Q_UNUSED(aShift);
    }

    QString PageTitle() const;
    QString PageDescrip() const;
    static QString PageTitle(TSMIImportPageType aType);
    static QString PageDescrip(TSMIImportPageType aType);

    // The events the window connects.
    std::function<void()> OnDataChanged;
    std::function<void(int aEmployerID)> OnEditEmployerFile;
    std::function<void(const QString& aText)> OnLoadSettings;
    std::function<bool(const QString& aName, bool aOverwrite)> OnSaveSettingsToDB;
    std::function<void()> OnRequestClose;

    void DoDataChanged() { if (OnDataChanged) OnDataChanged(); }
    void DoEditEmployerFile(int aEmployerID) { if (OnEditEmployerFile) OnEditEmployerFile(aEmployerID); }
    void DoLoadSettings(const QString& aText) { if (OnLoadSettings) OnLoadSettings(aText); }
    bool DoSaveSettingsToDB(const QString& aName, bool aOverwrite)
    {
        return OnSaveSettingsToDB && OnSaveSettingsToDB(aName, aOverwrite);
    }
    void DoRequestClose() { if (OnRequestClose) OnRequestClose(); }

    // Whether aFieldName may be associated or given a default with the
    // current employer and settings.
    bool FieldAvailable(const QString& aFieldName) const;
    void GetImportedFieldNames(bool aWithCounterparts, bool aWithDefaults, QStringList& aList) const;
    bool FieldImported(const QString& aFieldName) const;
    // Visible, available fields no column supplies.
    void GetUnassignedFields(QStringList& aList) const;
    void GetMergeFieldNames(QStringList& aList) const;

    TImportWizardData& Data() const { return FData; }
    TSMImportSettings& Settings() const { return FData.Settings; }

protected:
    TImportWizardData& FData;
    int FLoading = 0;
};

// The counterpart pairs: a field of a pair counts as used when the other is.
QVector<QPair<QString, QString>> ImportCounterpartPairs(bool aAllowDollarAndPercent);
// aList gains, for each pair, the second member when the first is in it,
// else the first when the second is.
void AddImportCounterparts(QStringList& aList, bool aAllowDollarAndPercent);

class TfrmZAVImportEx : public TPELXBaseForm
{
    Q_OBJECT
public:
    static constexpr int DefaultHelpContext = 56200;

    TfrmZAVImportEx(QWidget* aOwner, TDBAccess& aDB, const TDefaultSetup& aDefaults, int aAgentID);
    ~TfrmZAVImportEx() override;

    void SetOnEditEmployerFile(std::function<void(int)> aEvent) { FOnEditEmployerFile = std::move(aEvent); }

    int PageCount() const { return int(FPages.size()); }
    TframeZAVBasePage* Page(int aIndex) const { return FPages[size_t(aIndex)]; }
    TframeZAVBasePage* PageOfType(TSMIImportPageType aType) const;
    TframeZAVBasePage* CurrentPage() const;
    int CurrentIndex() const { return FCurrent; }

    // The wizard's buttons, as a press does.
    void GoNext();
    void GoBack();
    // Asks, then closes on Yes.
    void CancelWizard();
    // The help context Help would open.
    int CurrentHelpContext() const;
    bool NextEnabled() const;

    // The settings as INI text (the current page's controls first), and back
    // into every page.
    QString SaveSettingsToStream();
    void LoadSettingsFromStream(const QString& aText);
    bool SaveSettingsToDB(const QString& aName, bool aOverwrite);

    // The settings menu's actions.
    void CopySettingsToClipboard();
    bool LoadSettingsFromClipboardAllowed() const;
    void LoadSettingsFromClipboard();
    void SaveSettingsToFile(const QString& aFileName);
    void LoadSettingsFromFile(const QString& aFileName);

    TImportWizardData& Data() const { return *FData; }

protected:
    void keyPressEvent(QKeyEvent* aEvent) override;

private:
    void CreateImportPages();
    void UpdatePageVisibility();
    void SetCurrent(int aIndex);
    void PageChanged();
    void UpdateButtons();
    void CreateSettingsMenu();

    std::unique_ptr<TImportWizardData> FData;
    std::vector<TframeZAVBasePage*> FPages;
    std::vector<bool> FVisible;
    int FCurrent = -1;
    int FLoading = 0;
    std::function<void(int)> FOnEditEmployerFile;
    QStackedWidget* FStack = nullptr;
    QLabel* FTitle = nullptr;
    QLabel* FDescription = nullptr;
    QPushButton* FBack = nullptr;
    QPushButton* FNext = nullptr;
    QPushButton* FFinish = nullptr;
    QPushButton* FCancel = nullptr;
    QPushButton* FSettingsButton = nullptr;
    QMenu* FSettingsMenu = nullptr;
};

// The pages, in page order.
std::vector<TframeZAVBasePage*> CreateImportWizardPages(TImportWizardData& aData, QWidget* aParent);
