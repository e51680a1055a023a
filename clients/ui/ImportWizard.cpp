/*
 * Drives a multi-page import dialog over one shared settings object and decides which target
 * fields its pages may offer. Moving between pages writes the current page's controls into the
 * settings; a step forward also validates the page and recomputes which pages are visible. Field
 * availability combines the settings, the loaded employer and the row definitions, so LoadEmployer
 * must have run for the current EmployerID before those answers count. Clipboard, file and
 * database saves share one path to text, and loads share one path that rebuilds the settings and
 * refreshes the pages. While FLoading is above zero, PageChanged does nothing.
 */
#include "clients/ui/ImportWizard.h"

#include "core/DefaultSetup.h"
#include "core/IUi.h"
#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "paycheck/Employer.h"
#include "paycheck/dmEmployer.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>

// --- shared data ------------------------------------------------------------

TImportWizardData::TImportWizardData(TDBAccess& aDB, const TDefaultSetup& aDefaults, int aAgentID)
    : DB(aDB), Defaults(aDefaults), AgentID(aAgentID), Employers(std::make_unique<TdmEmployer>(aDB)),
      Employer(std::make_unique<TEmployer>()), StoredSettings(aDB)
{
}

// Defaulted here, where TdmEmployer and TEmployer are complete types, which the unique_ptr members
// need in order to delete them.
TImportWizardData::~TImportWizardData() = default;

// Replaces the Employer object, so a reference or pointer taken from it before this call must not
// be used afterwards. Call it again after changing Settings.EmployerID.
void TImportWizardData::LoadEmployer()
{
    // Starting from a new object keeps values of the previously loaded employer from surviving.
    // With an ID of 0 or less this default employer is what remains.
    Employer = std::make_unique<TEmployer>();
    if (Settings.EmployerID > 0)
        Employers->LoadEmployer(Settings.EmployerID, *Employer);
    // Runs even without an employer file, so the local tax fields always match the Employer object
    // now in place.
    Rows.UpdateLocalTaxFields(*Employer);
}

int TImportWizardData::EmployerPayPerYear() const { return Employer ? Employer->PayPerYear() : 0; }

// --- text lines ---------------------------------------------------------------

namespace {
// Strips one pair of quotes, and only if both ends carry it. The length test keeps a field that is
// a single quote character from counting as its own pair. Text inside is trimmed again: with " as
// the quote, " Smith " in quotes becomes Smith. Quotes in the middle of the field stay as they
// are.
QString Unquoted(const QString& aField, QChar aQuote)
{
    if (!aQuote.isNull() && aField.size() >= 2 && aField.front() == aQuote && aField.back() == aQuote)
        return aField.mid(1, aField.size() - 2).trimmed();
    return aField;
}
}

// Splits one line into trimmed, unquoted columns, by break positions or by a delimiter. An empty
// line gives an empty list, not one empty column. In fixed-width mode the delimiter is ignored,
// and in delimited mode the breaks are.
QStringList ParseTextLine(const QString& aLine, bool aFixedWidth, QChar aQuote, QVector<int>& aBreaks,
                          QChar aDelimiter)
{
    QStringList result;
    if (aLine.isEmpty())
        return result;
    if (aFixedWidth)
    {
        // Sorts the caller's own vector, since aBreaks is a reference; the loop below relies on
        // ascending positions.
        std::sort(aBreaks.begin(), aBreaks.end());
        int start = 0;
        for (int b : aBreaks)
        {
            // Drops breaks at 0, negative ones and duplicates. Without this, breaks 5, 5, 10 would
            // produce an extra empty column and shift the later ones.
            if (b <= start)
                continue;
            // A break beyond the end of a short line still adds a column, an empty one if nothing
            // is left, so later columns keep their index. ABCDEFGH with breaks 3 and 6 gives ABC,
            // DEF and then GH as the rest.
            result << Unquoted(aLine.mid(start, b - start).trimmed(), aQuote);
            start = b;
        }
        const QString rest = aLine.mid(start).trimmed();
        // Text after the last break becomes a column only if it isn't blank, so the column count
        // can differ by one between lines.
        if (!rest.isEmpty())
            result << Unquoted(rest, aQuote);
        return result;
    }
    int start = 0;
    while (start < aLine.size())
    {
        bool quoted = false;
        int end = start;
        // Finds the end of the field. Each quote character flips the state, so a delimiter between
        // quotes is plain text, a doubled quote flips twice and changes nothing, and an unclosed
        // quote runs to the end of the line.
        for (; end < aLine.size(); ++end)
        {
            const QChar c = aLine[end];
            if (!aQuote.isNull() && c == aQuote)
                quoted = !quoted;
            else if (!quoted && c == aDelimiter)
                break;
        }
        result << Unquoted(aLine.mid(start, end - start).trimmed(), aQuote);
        // Steps over the delimiter. Two in a row give an empty field between them (a,,b has
        // three), while one at the very end ends the loop without adding a field.
        start = end + 1;
    }
    return result;
}

// --- the page base ------------------------------------------------------------

TframeZAVBasePage::TframeZAVBasePage(TImportWizardData& aData, QWidget* aParent) : QWidget(aParent), FData(aData) {}

QString TframeZAVBasePage::PageTitle() const { return PageTitle(ImportPageType()); }
QString TframeZAVBasePage::PageDescrip() const { return PageDescrip(ImportPageType()); }

// The page type's number is the index, so the order here must follow the enumeration, as must the
// texts in PageDescrip. A value outside the list yields an empty string.
QString TframeZAVBasePage::PageTitle(TSMIImportPageType aType)
{
    static const QStringList titles{
        QStringLiteral("Welcome"),           QStringLiteral("File Type"),       QStringLiteral("File Name"),
        QStringLiteral("Text File Settings"), QStringLiteral("Data Formats"),   QStringLiteral("Employer File"),
        QStringLiteral("Column Settings"),   QStringLiteral("Field Associations"), QStringLiteral("Data Options"),
        QStringLiteral("Default Values"),    QStringLiteral("Auto Increase"),   QStringLiteral("Preview Data"),
        QStringLiteral("Group Name"),        QStringLiteral("Import Action"),   QStringLiteral("Data Merge Options"),
        QStringLiteral("Finished")};
    return titles.value(int(aType));
}

QString TframeZAVBasePage::PageDescrip(TSMIImportPageType aType)
{
    static const QStringList texts{
        QStringLiteral("This tool will allow you to import data from various formats into PELX."),
        QStringLiteral("This wizard allows you to specify details on how you would like to import data. Please select "
                       "the format of the data you would like to import."),
        QStringLiteral("Enter or select the file that contains the data you would like to import."),
        QStringLiteral("Define additional options for data file."),
        QStringLiteral("Configure information about the data file that will be imported."),
        QStringLiteral("Select the employer file to associate with the imported data."),
        QStringLiteral("Configure where the breaks go in the data file to be imported."),
        QStringLiteral("Associate the fields from the imported file (shown in the columns below) with the PELX field "
                       "names."),
        QStringLiteral("Configure the income to a per-paycheck income value, state withholding table and convert the "
                       "qualified plan percent value"),
        QStringLiteral("Default values for unassigned fields may be entered here."),
        QStringLiteral("Allows for configuring current contributions being subject to future auto-increases."),
        QStringLiteral("Below is the data that is about to be imported into PELX. Preview the data and be sure that it "
                       "is correct. After confirming that the data is correct, press the \"Next\" button."),
        QStringLiteral("Associate the set of clients files to imported in a group for later processing of the data."),
        QStringLiteral("Configure how the set of client data is to be imported."),
        QStringLiteral("Select which fields are updated when records are merged with existing data."),
        QStringLiteral("Click on the \"Import Data\" button to finish.")};
    return texts.value(int(aType));
}

namespace {
bool InList(const QStringList& aList, const QString& aName) { return aList.contains(aName, Qt::CaseInsensitive); }
}

// Tells whether a field can be offered under the current settings and employer. The rules are
// tried in order and the first that applies decides, so moving one can change the result. Names
// compare without regard to case, and a name that no rule and no row definition knows counts as
// available.
bool TframeZAVBasePage::FieldAvailable(const QString& aFieldName) const
{
    // These names are accepted before the employer's hidden fields or the row's Visible flag are
    // looked at.
    static const QStringList always{
        "FirstName", "LastName",     "SSN",          "Address",        "City",         "State",
        "Zip",       "HomePhone",    "MobilePhone",  "Fax",            "WorkPhone",    "DOB",
        "DOE",       "RetireDate",   "RetireAge",    "Income",         "FederalStatus", "FederalAllow",
        "AddFederalTax", "StateStatus", "StateAllow", "AddStateTax",   "Current Balance", "EMail",
        "SpouseName", "DBValue",     "EmployeeClass"};
    static const QStringList never{"Percent of Income", "Gender", "UseSS"};
    const TSMImportSettings& s = Settings();
    const TEmployer& er = *FData.Employer;
    const TERHiddenFields& hidden = er.HiddenFields();
    const QString n = aFieldName;
    auto is = [&](const char* aName) { return n.compare(QLatin1String(aName), Qt::CaseInsensitive) == 0; };
    if (InList(always, n))
        return true;
    // The field only makes sense when each record states its own W-4 form; with one method for the
    // whole file the setting already answers it.
    if (is("FedW4PriorTo2020"))
        return s.FedW4Method == smf4oPerRecord;
    if (is("FedMultipleJobsSpouseWorks") || is("FedAddDeduct"))
        return s.FedW4Method == smf4oAfter2019 || s.FedW4Method == smf4oPerRecord;
    // Must precede the row lookup at the end, which would otherwise accept such names if their row
    // field is visible or unknown.
    if (InList(never, n) || n.startsWith(QStringLiteral("Act "), Qt::CaseInsensitive))
        return false;
    if (is("AddIncome"))
        return !hidden.HideAddIncome();
    if (is("Sec125"))
        return !hidden.HideSec125();
    if (is("StateAddAllow"))
        return !hidden.HideStateTaxes();
    if (is("AfterTaxDeduct"))
        return !hidden.HideAfterTax();
    const TERRetSysContrib& tsa = er.GetAct(eptTSA);
    const TERRetSysContrib& f457 = er.GetAct(ept457);
    // When set, dollar and percent columns are both offered for plans 1 and 2; otherwise only the
    // one matching the employer's contribution method. It doesn't override the hidden flags.
    const bool both = s.AllowDollarAndPercentContrib;
    if (is("QualifiedPlan_1_Dollar"))
        return both || tsa.PreTaxContribMethod() == ecmDollar;
    if (is("QualifiedPlan_1_Percent"))
        return both || tsa.PreTaxContribMethod() == ecmPercent;
    if (is("QualifiedPlan_1_RothDollar") || is("QualifiedPlan_1_RothPercent") || is("RothActBalance"))
    {
        if (hidden.HideTSARoth())
            return false;
        // The balance depends only on the Roth part being shown, not on how contributions are
        // stated, so it is settled before the dollar and percent test.
        if (is("RothActBalance"))
            return true;
        if (both)
            return true;
        return is("QualifiedPlan_1_RothDollar") ? tsa.RothContribMethod() == ecmDollar
                                                : tsa.RothContribMethod() == ecmPercent;
    }
    if (is("QualifiedPlan_2_Dollar"))
        return !hidden.Hide457() && (both || f457.PreTaxContribMethod() == ecmDollar);
    if (is("QualifiedPlan_2_Percent"))
        return !hidden.Hide457() && (both || f457.PreTaxContribMethod() == ecmPercent);
    // The pension plan ignores AllowDollarAndPercentContrib: its own method has a combined value,
    // under which both pension fields are available.
    if (is("PensionPlanDollar"))
        return !hidden.HidePension() && (er.PensionContribMethod() == cmDollar || er.PensionContribMethod() == cmDollarAndPercent);
    if (is("PensionPlanPercent"))
        return !hidden.HidePension() && (er.PensionContribMethod() == cmPercent || er.PensionContribMethod() == cmDollarAndPercent);
    if (FData.Rows.IsLocalTaxField(n))
        return true;
    // Fields without a special rule follow their row definition's Visible flag; a negative index
    // means the name has no definition.
    const int f = FData.Rows.FieldIndex(n);
    return f < 0 || FData.Rows.Field(f).Visible;
}

// Lists pairs of fields that stand in for one another. If dollar and percent may be imported
// together they are separate values, so only the retirement date and age remain a pair.
QVector<QPair<QString, QString>> ImportCounterpartPairs(bool aAllowDollarAndPercent)
{
    QVector<QPair<QString, QString>> pairs{{QStringLiteral("RetireDate"), QStringLiteral("RetireAge")}};
    if (!aAllowDollarAndPercent)
        pairs += {{QStringLiteral("QualifiedPlan_1_Dollar"), QStringLiteral("QualifiedPlan_1_Percent")},
                  {QStringLiteral("QualifiedPlan_2_Dollar"), QStringLiteral("QualifiedPlan_2_Percent")},
                  {QStringLiteral("QualifiedPlan_1_RothDollar"), QStringLiteral("QualifiedPlan_1_RothPercent")}};
    return pairs;
}

// Appends the missing half of each pair that has exactly one half in the list. A list with just
// RetireDate gains RetireAge; one with both or neither is unchanged. The added name isn't checked
// with FieldAvailable.
void AddImportCounterparts(QStringList& aList, bool aAllowDollarAndPercent)
{
    for (const auto& [a, b] : ImportCounterpartPairs(aAllowDollarAndPercent))
    {
        if (InList(aList, a))
        {
            if (!InList(aList, b))
                aList << b;
        }
        else if (InList(aList, b))
            aList << a;
    }
}

// Builds the list in column order, without duplicates and without fields that are no longer
// available, even if a column is still assigned to them. Earlier contents of aList are discarded.
void TframeZAVBasePage::GetImportedFieldNames(bool aWithCounterparts, bool aWithDefaults, QStringList& aList) const
{
    aList.clear();
    const TSMImportSettings& s = Settings();
    for (int i = 0; i < s.FieldConfigs.Count(); ++i)
    {
        const QString f = s.FieldConfigs[i]->PELXField;
        if (!f.isEmpty() && FieldAvailable(f) && !InList(aList, f))
            aList << f;
    }
    if (aWithCounterparts)
        AddImportCounterparts(aList, s.AllowDollarAndPercentContrib);
    // Takes the name before the equals sign, so Income=500 adds Income. These names are neither
    // filtered nor checked for duplicates, which is why GetMergeFieldNames removes repeats.
    if (aWithDefaults)
        for (const QString& line : s.DefaultValues)
            aList << line.section(QLatin1Char('='), 0, 0).trimmed();
}

// Counterparts count as imported: with a column assigned to RetireDate, this is also true for
// RetireAge. The list is rebuilt on every call.
bool TframeZAVBasePage::FieldImported(const QString& aFieldName) const
{
    QStringList list;
    GetImportedFieldNames(true, false, list);
    return InList(list, aFieldName);
}

// Collects the fields for which a default could still be given.
void TframeZAVBasePage::GetUnassignedFields(QStringList& aList) const
{
    // Reloads first, because both the availability rules and the local tax fields depend on the
    // employer. Although the method is const, this replaces the shared Employer object.
    FData.LoadEmployer();
    QStringList imported;
    GetImportedFieldNames(true, false, imported);
    aList.clear();
    for (int i = 0; i < FData.Rows.FieldCount(); ++i)
    {
        const TImportField& f = FData.Rows.Field(i);
        if (f.Visible && FieldAvailable(f.Name) && !InList(imported, f.Name))
            aList << f.Name;
    }
}

// Counterparts are left out because only fields that really receive a value, from a column or a
// default, can be merged. The first occurrence of a name keeps its place.
void TframeZAVBasePage::GetMergeFieldNames(QStringList& aList) const
{
    GetImportedFieldNames(false, true, aList);
    QStringList unique;
    for (const QString& f : aList)
        if (!InList(unique, f))
            unique << f;
    aList = unique;
}

// --- the window ---------------------------------------------------------------

TfrmZAVImportEx::TfrmZAVImportEx(QWidget* aOwner, TDBAccess& aDB, const TDefaultSetup& aDefaults, int aAgentID)
    : TPELXBaseForm(aOwner, QStringLiteral("frmZAVImportEx")),
      FData(std::make_unique<TImportWizardData>(aDB, aDefaults, aAgentID))
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBorderStyle(bsSizeToolWin);
    setWindowTitle(QStringLiteral("PELX File Import Wizard"));
    SetKeyPreview(true);
    resize(643, 453);
    auto* box = new QVBoxLayout(this);
    FTitle = new QLabel(this);
    FTitle->setObjectName(QStringLiteral("lblPageTitle"));
    QFont big = FTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    FTitle->setFont(big);
    FDescription = new QLabel(this);
    FDescription->setObjectName(QStringLiteral("lblPageDescription"));
    FDescription->setWordWrap(true);
    box->addWidget(FTitle);
    box->addWidget(FDescription);
    FStack = new QStackedWidget(this);
    box->addWidget(FStack, 1);
    auto* buttons = new QHBoxLayout;
    FSettingsButton = new QPushButton(QStringLiteral("Settings"), this);
    FSettingsButton->setObjectName(QStringLiteral("btnSettings"));
    FBack = new QPushButton(QStringLiteral("< &Back"), this);
    FBack->setObjectName(QStringLiteral("btnBack"));
    FNext = new QPushButton(QStringLiteral("&Next >"), this);
    FNext->setObjectName(QStringLiteral("btnNext"));
    FNext->setDefault(true);
    FFinish = new QPushButton(QStringLiteral("&Finish"), this);
    FFinish->setObjectName(QStringLiteral("btnFinish"));
    FFinish->setEnabled(false);
    FCancel = new QPushButton(QStringLiteral("Cancel"), this);
    FCancel->setObjectName(QStringLiteral("btnWizardCancel"));
    buttons->addWidget(FSettingsButton);
    buttons->addStretch();
    buttons->addWidget(FBack);
    buttons->addWidget(FNext);
    buttons->addWidget(FFinish);
    buttons->addWidget(FCancel);
    box->addLayout(buttons);
    connect(FBack, &QPushButton::clicked, this, &TfrmZAVImportEx::GoBack);
    connect(FNext, &QPushButton::clicked, this, &TfrmZAVImportEx::GoNext);
    connect(FCancel, &QPushButton::clicked, this, &TfrmZAVImportEx::CancelWizard);
    // These two come last: the menu attaches to the Settings button, and creating the pages ends
    // by showing the first one, which uses the labels, the stack and the navigation buttons.
    CreateSettingsMenu();
    CreateImportPages();
}

TfrmZAVImportEx::~TfrmZAVImportEx() = default;

void TfrmZAVImportEx::CreateSettingsMenu()
{
    FSettingsMenu = new QMenu(this);
    FSettingsMenu->setObjectName(QStringLiteral("pumSettings"));
    QAction* copy = FSettingsMenu->addAction(QStringLiteral("Copy Settings to &Clipboard"));
    QAction* paste = FSettingsMenu->addAction(QStringLiteral("Load Settings &from Clipboard"));
    paste->setObjectName(QStringLiteral("actLoadFromClipboard"));
    FSettingsMenu->addSeparator();
    QAction* save = FSettingsMenu->addAction(QStringLiteral("&Save Settings to File"));
    QAction* load = FSettingsMenu->addAction(QStringLiteral("&Load Settings From File"));
    // Checked each time the menu opens, because other programs can change the clipboard in
    // between.
    connect(FSettingsMenu, &QMenu::aboutToShow, this, [this, paste] { paste->setEnabled(LoadSettingsFromClipboardAllowed()); });
    connect(copy, &QAction::triggered, this, &TfrmZAVImportEx::CopySettingsToClipboard);
    connect(paste, &QAction::triggered, this, &TfrmZAVImportEx::LoadSettingsFromClipboard);
    connect(save, &QAction::triggered, this,
            [this]
            {
                const QString f = QFileDialog::getSaveFileName(this, QString(), QString(),
                                                               QStringLiteral("INI File (*.INI);;All Files (*.*)"));
                // An empty name means the dialog was cancelled.
                if (!f.isEmpty())
                    SaveSettingsToFile(f);
            });
    connect(load, &QAction::triggered, this,
            [this]
            {
                const QString f = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                               QStringLiteral("INI File (*.INI);;All Files (*.*)"));
                if (f.isEmpty())
                    return;
                // Loading throws for a missing, unreadable or oversized file; catching it here
                // keeps the exception from passing through Qt's event handling.
                try
                {
                    LoadSettingsFromFile(f);
                }
                catch (const Exception& e)
                {
                    Ui().ShowError(QStringLiteral("Error"), e.Message());
                }
            });
    FSettingsButton->setMenu(FSettingsMenu);
}

void TfrmZAVImportEx::CreateImportPages()
{
    // Holds back PageChanged while the pages are being set up.
    ++FLoading;
    FPages = CreateImportWizardPages(*FData, FStack);
    for (TframeZAVBasePage* page : FPages)
    {
        // The callbacks are assigned before SetupPage, so a page can already use them there. This
        // one tests the window's handler when called, so the handler may be set after
        // construction.
        page->OnEditEmployerFile = [this](int aID) { if (FOnEditEmployerFile) FOnEditEmployerFile(aID); };
        page->OnDataChanged = [this] { UpdateButtons(); };
        page->OnLoadSettings = [this](const QString& aText) { LoadSettingsFromStream(aText); };
        page->OnSaveSettingsToDB = [this](const QString& aName, bool aOverwrite) { return SaveSettingsToDB(aName, aOverwrite); };
        // Queued, so the window closes only after the page code that asked for it has returned to
        // the event loop.
        page->OnRequestClose = [this] { QMetaObject::invokeMethod(this, [this] { SetModalResult(mrOk); close(); }, Qt::QueuedConnection); };
        FStack->addWidget(page);
        page->SetupPage();
    }
    // Every page counts as visible until the first step forward or settings load evaluates them.
    // FVisible runs parallel to FPages and must keep the same size.
    FVisible.assign(FPages.size(), true);
    // Lowered before SetCurrent, or the first page would get no focus, help topic or button
    // update.
    --FLoading;
    SetCurrent(0);
}

TframeZAVBasePage* TfrmZAVImportEx::PageOfType(TSMIImportPageType aType) const
{
    for (TframeZAVBasePage* p : FPages)
        if (p->ImportPageType() == aType)
            return p;
    return nullptr;
}

TframeZAVBasePage* TfrmZAVImportEx::CurrentPage() const
{
    return FCurrent >= 0 && FCurrent < PageCount() ? FPages[size_t(FCurrent)] : nullptr;
}

void TfrmZAVImportEx::UpdatePageVisibility()
{
    for (size_t i = 0; i < FPages.size(); ++i)
        FVisible[i] = FPages[i]->PageVisible();
}

// The index must name an existing page, as the result of CurrentPage is used unchecked. Visibility
// isn't tested here; GoNext and GoBack do that before calling.
void TfrmZAVImportEx::SetCurrent(int aIndex)
{
    FCurrent = aIndex;
    TframeZAVBasePage* page = CurrentPage();
    FStack->setCurrentWidget(page);
    FTitle->setText(page->PageTitle());
    FDescription->setText(page->PageDescrip());
    PageChanged();
}

void TfrmZAVImportEx::PageChanged()
{
    if (FLoading > 0)
        return;
    CurrentPage()->FocusPage();
    // The program's help reads the topic of the window from this property.
    setProperty("HelpContext", CurrentHelpContext());
    UpdateButtons();
}

// Next needs both an acceptable current page and a visible page after it, so it goes grey on the
// last visible page. Pages trigger this through OnDataChanged whenever their input changes.
void TfrmZAVImportEx::UpdateButtons()
{
    if (!FNext || FCurrent < 0)
        return;
    bool later = false;
    for (int i = FCurrent + 1; i < PageCount(); ++i)
        later = later || FVisible[size_t(i)];
    FNext->setEnabled(later && CurrentPage()->PageOkay());
    FBack->setEnabled(FCurrent > 0);
    FFinish->setEnabled(false);
}

bool TfrmZAVImportEx::NextEnabled() const { return FNext->isEnabled(); }

// Leaves the page in a fixed order: validate, run its hook, save, refresh visibility, then move to
// the next visible page. An exception from these steps is shown and the wizard stays where it is.
void TfrmZAVImportEx::GoNext()
{
    TframeZAVBasePage* page = CurrentPage();
    if (!page->PageOkay())
        return;
    try
    {
        bool handled = false;
        page->BeforeLoadNextPage(handled);
        page->SaveSettings();
        // Follows SaveSettings so that pages which depend on the choices just made are shown or
        // skipped correctly.
        UpdatePageVisibility();
        // A page that sets handled stops the move, but its settings are saved and the visibility
        // is refreshed all the same.
        if (handled)
            return;
    }
    catch (const Exception& e)
    {
        Ui().ShowError(QStringLiteral("Error"), e.Message());
        return;
    }
    for (int i = FCurrent + 1; i < PageCount(); ++i)
        if (FVisible[size_t(i)])
        {
            SetCurrent(i);
            return;
        }
}

// Saves without asking PageOkay, so an incomplete page can be left backwards. Visibility isn't
// recomputed; the flags from the last forward step or load apply. If no earlier page is visible,
// the wizard stays put.
void TfrmZAVImportEx::GoBack()
{
    try
    {
        CurrentPage()->SaveSettings();
    }
    catch (const Exception& e)
    {
        Ui().ShowError(QStringLiteral("Error"), e.Message());
        return;
    }
    for (int i = FCurrent - 1; i >= 0; --i)
        if (FVisible[size_t(i)])
        {
            SetCurrent(i);
            return;
        }
}

void TfrmZAVImportEx::CancelWizard()
{
    if (MessageDlgCaption(QStringLiteral("Cancel Import?"),
                          QStringLiteral("Are you sure you want to cancel the import wizard?"), mtConfirmation,
                          mbYesNo) == mrYes)
        QMetaObject::invokeMethod(this, [this] { SetModalResult(mrCancel); close(); }, Qt::QueuedConnection);
}

int TfrmZAVImportEx::CurrentHelpContext() const
{
    const int context = CurrentPage() ? CurrentPage()->HelpContext() : 0;
    return context > 0 ? context : DefaultHelpContext;
}

// Saves the current page first, since its controls may hold edits not yet in the settings; other
// pages were saved when GoNext or GoBack left them.
QString TfrmZAVImportEx::SaveSettingsToStream()
{
    if (CurrentPage())
        CurrentPage()->SaveSettings();
    return SettingsToText(FData->Settings);
}

// Replaces all settings with those in the text and refreshes every page, while the current page
// stays in front. The employer and LoadedSections are brought up to date before the pages read
// them.
void TfrmZAVImportEx::LoadSettingsFromStream(const QString& aText)
{
    ++FLoading;
    // Lowers the counter if anything below throws. On the normal path it is dismissed and the
    // counter lowered by hand, so it never drops twice.
    auto done = qScopeGuard([this] { --FLoading; });
    // A fresh settings object: an empty text gives every page its defaults.
    FData->Settings.~TSMImportSettings();
    // Built in the same storage, so the settings keep their address and references to them
    // elsewhere remain usable.
    new (&FData->Settings) TSMImportSettings;
    // The callback lets the employer and its local tax fields be loaded while the text is still
    // being read.
    SettingsFromText(aText, FData->Settings,
                     [this](int aEmployerID)
                     {
                         FData->Settings.EmployerID = aEmployerID;
                         FData->LoadEmployer();
                     });
    // Needed again because a text without an employer may never trigger the callback, and the
    // previous employer would then stay loaded.
    FData->LoadEmployer();
    FData->LoadedSections.clear();
    // Collects the section names in upper case, so a line [ Options ] is stored as OPTIONS. The
    // multiline option lets the pattern match at every line start instead of only at the start of
    // the text.
    static const QRegularExpression section(QStringLiteral("^\\s*\\[([^\\]]*)\\]"), QRegularExpression::MultilineOption);
    for (auto it = section.globalMatch(aText); it.hasNext();)
        FData->LoadedSections << it.next().captured(1).trimmed().toUpper();
    for (TframeZAVBasePage* page : FPages)
        page->LoadFromSettings();
    UpdatePageVisibility();
    done.dismiss();
    --FLoading;
    UpdateButtons();
}

// Returns false only if the save was refused, after telling the user that settings of that name
// exist.
bool TfrmZAVImportEx::SaveSettingsToDB(const QString& aName, bool aOverwrite)
{
    const QString text = SaveSettingsToStream();
    // The leading :: selects the free function; without it the name would resolve to this method.
    if (::SaveSettingsToDB(FData->StoredSettings, aName, text, aOverwrite) == ssrRefused)
    {
        Ui().ShowError(ImportSettingsExistTitle(), ImportSettingsExistMessage());
        return false;
    }
    return true;
}

void TfrmZAVImportEx::CopySettingsToClipboard() { QApplication::clipboard()->setText(SaveSettingsToStream()); }

bool TfrmZAVImportEx::LoadSettingsFromClipboardAllowed() const
{
    return !QApplication::clipboard()->text().isEmpty();
}

void TfrmZAVImportEx::LoadSettingsFromClipboard()
{
    if (LoadSettingsFromClipboardAllowed())
        LoadSettingsFromStream(QApplication::clipboard()->text());
}

void TfrmZAVImportEx::SaveSettingsToFile(const QString& aFileName)
{
    QFile f(aFileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Unable to write file \"%1\"").arg(aFileName));
    f.write(SaveSettingsToStream().toUtf8());
}

// A missing file and one that can't be opened raise the same message. The size is checked before
// reading, so a huge file is never pulled into memory; exactly 1,048,576 bytes is still accepted.
// Bytes are read as UTF-8, matching SaveSettingsToFile.
void TfrmZAVImportEx::LoadSettingsFromFile(const QString& aFileName)
{
    QFile f(aFileName);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Unable to locate file \"%1\"").arg(aFileName));
    // A settings text is small; a larger file is not one.
    if (f.size() > 1024 * 1024)
        throw Exception(QStringLiteral("The file \"%1\" is not an import settings file.").arg(aFileName));
    LoadSettingsFromStream(QString::fromUtf8(f.readAll()));
}

// The current page sees the key first and consumes it by setting it to 0; any other key goes on to
// the base form.
void TfrmZAVImportEx::keyPressEvent(QKeyEvent* aEvent)
{
    int key = aEvent->key();
    if (CurrentPage())
        CurrentPage()->EvaluateKeyPress(key, aEvent->modifiers());
    if (key == 0)
    {
        aEvent->accept();
        return;
    }
    TPELXBaseForm::keyPressEvent(aEvent);
}
