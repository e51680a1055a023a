// The sixteen pages of the import wizard.
#include "clients/ImportReader.h"
#include "clients/ui/ImportProgress.h"
#include "clients/ui/ImportWizard.h"

#include "core/IUi.h"
#include "core/types/ColumnModel.h"
#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "paycheck/Employer.h"
#include "paycheck/dmEmployer.h"
#include "shell/forms/FormHelpers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>

#include <numeric>

namespace {

// The entry for a column that supplies no field. It is compared with the selectors' current text,
// so it must never equal a field name.
const QString Unassigned = QStringLiteral("(Unassigned)");

// Names a widget while it is being created and hands the same pointer back with its own type, so
// creation, naming and assignment fit in one expression.
template <class T>
T* Named(T* aWidget, const char* aName)
{
    aWidget->setObjectName(QString::fromLatin1(aName));
    return aWidget;
}

// The pages read these combos back by index and cast it to an enum, so the order of aItems carries
// meaning: inserting or reordering a text changes what a choice stores.
QComboBox* Combo(QWidget* aParent, const char* aName, const QStringList& aItems)
{
    auto* c = Named(new QComboBox(aParent), aName);
    c->addItems(aItems);
    return c;
}

// --- Welcome -----------------------------------------------------------------

// Ctrl+Enter (either Enter key) while aWidget or its editor has the focus.
void OnCtrlEnter(QWidget* aWidget, const std::function<void()>& aAction)
{
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so each needs a
    // shortcut of its own.
    for (int key : {Qt::Key_Return, Qt::Key_Enter})
    {
        auto* s = new QShortcut(QKeySequence(Qt::CTRL | key), aWidget);
        // The focus of an editable combo sits in its child line edit, which a plain widget
        // shortcut would not cover, and a window-wide one would fire from any control of the
        // wizard.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(s, &QShortcut::activated, aWidget, aAction);
    }
}

// Offers the stored settings by name. The item data carries the choice: -1 for the defaults, a
// positive id for a stored set, UseCurrent for what the wizard already holds. Selecting an entry
// changes nothing yet; BeforeLoadNextPage does the loading when Next is pressed.
class TframeZAVPageWelcome : public TframeZAVBasePage
{
public:
    // Shares the number range of the stored ids, so a test for a stored set must exclude this
    // value as well as those of 0 and below.
    static constexpr int UseCurrent = 1000000;
    TframeZAVPageWelcome(TImportWizardData& aData, QWidget* aParent) : TframeZAVBasePage(aData, aParent)
    {
        auto* box = new QVBoxLayout(this);
        FLabel = new QLabel(QStringLiteral("Load Previously Saved Import Settings"), this);
        FList = Named(new QComboBox(this), "icbImportSettings");
        FList->setFixedWidth(300);
        FDelete = Named(new QPushButton(QStringLiteral("Delete"), this), "btnDeleteSettings");
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(FLabel);
        row->addWidget(FList);
        row->addWidget(FDelete);
        row->addStretch();
        box->addLayout(row);
        box->addStretch();
        connect(FList, &QComboBox::currentIndexChanged, this, [this] { UpdatePage(); });
        connect(FDelete, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    }
    TSMIImportPageType ImportPageType() const override { return ipWelcome; }
    int HelpContext() const override { return 54700; }
    void SetupPage() override { Fill(); }
    // Rebuilds the list from the stored settings. Clearing it also drops the UseCurrent entry,
    // which comes back with the next LoadFromSettings.
    void Fill()
    {
        TImportSettingsList list;
        Data().StoredSettings.GetImportSettingsList(list);
        FList->clear();
        FList->addItem(QStringLiteral("Start with Default Values"), -1);
        for (int i = 0; i < list.Count(); ++i)
            FList->addItem(QStringLiteral("%1 [Updated: %2]").arg(list[i].Name, FormatDateTimeText(list[i].UpdatedDateTime)),
                           list[i].ID);
        FList->setCurrentIndex(0);
        // The first item became current as it was added, when the list still counted one entry,
        // and setting index 0 again sends no signal. Only this call sees the full count and can
        // show the list.
        UpdatePage();
    }
    // Month and day without leading zeros and a twelve-hour clock, for example 3/7/2024 2:05 PM.
    static QString FormatDateTimeText(TDateTime aValue)
    {
        return DateTimeToQDateTime(aValue).toString(QStringLiteral("M/d/yyyy h:mm AP"));
    }
    void UpdatePage() override
    {
        if (FLoading > 0)
            return;
        // One entry means only the defaults are on offer, so there is nothing to choose and the
        // list, its label and the button stay hidden.
        const bool shown = FList->count() > 1;
        FList->setVisible(shown);
        FLabel->setVisible(shown);
        // Without a current item the data is an invalid variant that reads as 0, which counts as
        // not stored and hides the button.
        const int v = FList->currentData().toInt();
        FDelete->setVisible(shown && v > 0 && v != UseCurrent);
    }
    void FocusPage() override
    {
        if (FList->isVisible())
            FList->setFocus();
    }
    void DeleteSelected()
    {
        // The same test that shows the button, repeated so that neither the defaults entry nor the
        // current settings can reach the delete call.
        const int id = FList->currentData().toInt();
        if (id <= 0 || id == UseCurrent)
            return;
        if (MessageDlg(QStringLiteral("Do you wish to delete the \"%1\" import settings?").arg(FList->currentText()),
                       mtConfirmation, mbYes | mbCancel) != mrYes)
            return;
        // Read before Fill, which puts the selection back to the first entry. Afterwards it is
        // limited to the shortened list: position 3 with three entries left selects index 2.
        const int pos = FList->currentIndex();
        Data().StoredSettings.DeleteImportSettings(id);
        Fill();
        FList->setCurrentIndex(qMin(pos, FList->count() - 1));
        UpdatePage();
    }
    // Turns the selected entry into settings when Next is pressed. The defaults entry passes on an
    // empty text, a stored one the text read by its id. aHandled is left alone, so the wizard
    // moves on in each case.
    void BeforeLoadNextPage(bool&) override
    {
        // With the defaults as the only entry nothing was chosen, and the settings stay as they
        // are.
        if (FList->count() <= 1)
            return;
        const int id = FList->currentData().toInt();
        // Coming back to this page and going on again must not load over what was entered on the
        // later pages.
        if (id == UseCurrent)
            return;
        QString text;
        if (id > 0)
            Data().StoredSettings.LoadImportSetting(id, text);
        DoLoadSettings(text);
    }
    // After a load the list offers to keep the loaded values and selects that entry, so the next
    // press of Next returns early in BeforeLoadNextPage. The entry is added once; with it the list
    // counts at least two entries and is shown even when nothing is stored.
    void LoadFromSettings() override
    {
        if (FList->findData(UseCurrent) < 0)
            FList->addItem(QStringLiteral("<Use Current Settings>"), UseCurrent);
        FList->setCurrentIndex(FList->findData(UseCurrent));
    }
    QComboBox* FList;
    QLabel* FLabel;
    QPushButton* FDelete;
};

// --- File type ------------------------------------------------------------------

class TframeZAVPageFileType : public TframeZAVBasePage
{
public:
    TframeZAVPageFileType(TImportWizardData& aData, QWidget* aParent) : TframeZAVBasePage(aData, aParent)
    {
        auto* box = new QVBoxLayout(this);
        auto* group = Named(new QGroupBox(QStringLiteral("Select the File Type to Import The Data From"), this), "lgImportTypes");
        auto* gbox = new QVBoxLayout(group);
        FExcel = Named(new QRadioButton(QStringLiteral("&Excel Spreadsheet"), group), "rbtExcel");
        FText = Named(new QRadioButton(QStringLiteral("&Text (ASCII) file"), group), "rbtText");
        gbox->addWidget(FExcel);
        gbox->addWidget(FText);
        box->addWidget(group);
        box->addStretch();
        // The clicked signal comes from the user only, not from setChecked, so LoadFromSettings
        // reports no change. EvaluateKeyPress, which uses setChecked, has to report its own.
        for (QRadioButton* b : {FExcel, FText})
            connect(b, &QRadioButton::clicked, this, [this] { DoDataChanged(); });
    }
    TSMIImportPageType ImportPageType() const override { return ipFileType; }
    int HelpContext() const override { return 22300; }
    // Both buttons can be off after loading settings whose file type is neither of the two.
    bool PageOkay() const override { return FExcel->isChecked() || FText->isChecked(); }
    // With neither button checked the workbook type is stored.
    void SaveSettings() override { Settings().FileType = FText->isChecked() ? teText : teXLS; }
    // Lets E and T choose a type without Alt. A key that was used is set to 0 so that nobody else
    // acts on it; other keys leave through the return untouched and report no change.
    void EvaluateKeyPress(int& aKey, Qt::KeyboardModifiers) override
    {
        if (aKey == Qt::Key_E)
            FExcel->setChecked(true);
        else if (aKey == Qt::Key_T)
            FText->setChecked(true);
        else
            return;
        aKey = 0;
        DoDataChanged();
    }
    void LoadFromSettings() override
    {
        // An exclusive radio button cannot be unchecked by code while it is the checked one of its
        // group. Exclusion is lifted for the two assignments, so that both can end up off, and
        // then restored.
        FExcel->setAutoExclusive(false);
        FText->setAutoExclusive(false);
        FExcel->setChecked(Settings().FileType == teXLS);
        FText->setChecked(Settings().FileType == teText);
        FExcel->setAutoExclusive(true);
        FText->setAutoExclusive(true);
    }
    QRadioButton* FExcel;
    QRadioButton* FText;
};

// --- File name ----------------------------------------------------------------

class TframeZAVPageFileName : public TframeZAVBasePage
{
public:
    TframeZAVPageFileName(TImportWizardData& aData, QWidget* aParent) : TframeZAVBasePage(aData, aParent)
    {
        auto* box = new QVBoxLayout(this);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("File Name"), this));
        FName = Named(new QComboBox(this), "comFileName");
        FName->setEditable(true);
        FName->setFixedWidth(350);
        row->addWidget(FName);
        auto* browse = Named(new QPushButton(QStringLiteral("..."), this), "btnBrowse");
        row->addWidget(browse);
        row->addStretch();
        box->addLayout(row);
        auto* note = new QLabel(QStringLiteral("<b>Note:</b> The file to be imported must be located on the local "
                                               "machine.  Files located on remote hard drives or accessed through UNC "
                                               "paths may lock up during the import process."),
                                this);
        note->setWordWrap(true);
        box->addWidget(note);
        box->addStretch();
        // Listens to the text rather than the index, so typing, choosing from the list and Browse
        // all pass through here.
        connect(FName, &QComboBox::editTextChanged, this,
                [this]
                {
                    if (FLoading > 0)
                        return;
                    // The associations belong to the columns of the previous file. They go with
                    // the first change of the name; the loading counter above keeps those that
                    // came with loaded settings.
                    Settings().FieldConfigs.Clear();
                    DoDataChanged();
                });
        connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
        OnCtrlEnter(FName, [this] { Browse(); });
    }
    TSMIImportPageType ImportPageType() const override { return ipFileName; }
    int HelpContext() const override { return 22400; }
    // Looks at the disk on each call, so a name typed by hand enables Next only once it names an
    // existing file; a folder does not count.
    bool PageOkay() const override
    {
        const QString f = FName->currentText().trimmed();
        return !f.isEmpty() && QFileInfo(f).isFile();
    }
    void FocusPage() override { FName->setFocus(); }
    void SaveSettings() override { Settings().FileName = FName->currentText().trimmed(); }
    void LoadFromSettings() override
    {
        // Setting the text fires editTextChanged, whose handler would clear the associations that
        // were loaded together with this name.
        ++FLoading;
        FName->setEditText(Settings().FileName);
        --FLoading;
    }
    // Asks for a file of the chosen type and puts it into the edit, whose change signal does the
    // rest. The filter has the form the Qt dialog expects, for example "Text (ASCII) file (*.txt
    // *.csv)". An empty answer leaves the name as it was.
    void Browse()
    {
        const bool excel = Settings().FileType == teXLS;
        const QString name = excel ? QStringLiteral("Excel Spreadsheet") : QStringLiteral("Text (ASCII) file");
        const QString mask = excel ? QStringLiteral("*.xlsx *.xls") : QStringLiteral("*.txt *.csv");
        const QString filter = QStringLiteral("%1 (%2)").arg(name, mask);
        const QString f = Data().ChooseSourceFile ? Data().ChooseSourceFile(filter, FName->currentText())
                                                  : QFileDialog::getOpenFileName(this, QString(), FName->currentText(), filter);
        if (!f.isEmpty())
            FName->setEditText(f);
        // Keeps the names used so far in the drop-down, the newest first and each one once.
        if (FName->findText(FName->currentText()) < 0)
            FName->insertItem(0, FName->currentText());
        // Choosing the name that is already there sends no text signal, so the change is reported
        // here as well.
        DoDataChanged();
    }
    QComboBox* FName;
};

// --- Text file settings -------------------------------------------------------

class TframeZAVPageTextFileSettings : public TframeZAVBasePage
{
public:
    TframeZAVPageTextFileSettings(TImportWizardData& aData, QWidget* aParent) : TframeZAVBasePage(aData, aParent)
    {
        auto* box = new QVBoxLayout(this);
        FDelimited = Named(new QRadioButton(QStringLiteral("&Delimited - Characters such as commas or tabs separate each field"), this), "rbtASCIIDelimited");
        FFixed = Named(new QRadioButton(QStringLiteral("Fixed &Width - Fields are aligned in columns with spaces between each field"), this), "rbtASCIIFixedWidth");
        // The explicit group lets LoadFromSettings lift the exclusion and show neither style as
        // chosen.
        FStyle = new QButtonGroup(this);
        FStyle->addButton(FDelimited);
        FStyle->addButton(FFixed);
        box->addWidget(FDelimited);
        box->addWidget(FFixed);
        FDelimiterGroup = Named(new QGroupBox(QStringLiteral("Field Delimiter"), this), "lgFieldDelimiter");
        auto* d = new QHBoxLayout(FDelimiterGroup);
        FDelimiters = new QButtonGroup(this);
        const QStringList names{QStringLiteral("Tab"), QStringLiteral("Semicolon (;)"), QStringLiteral("Comma (,)"),
                                QStringLiteral("Space"), QStringLiteral("Other")};
        // The loop index becomes the button's id. Ids 0 to 3 are also the positions in the
        // delimiter string used by SaveSettings and LoadFromSettings, and 4 is the free character;
        // names, ids and string must change together.
        for (int i = 0; i < names.size(); ++i)
        {
            auto* b = new QRadioButton(names[i], FDelimiterGroup);
            b->setObjectName(QStringLiteral("rbtDelimiter%1").arg(i));
            FDelimiters->addButton(b, i);
            d->addWidget(b);
        }
        FOther = Named(new QLineEdit(FDelimiterGroup), "edtCustomDelimiter");
        FOther->setMaxLength(1);
        FOther->setFixedWidth(30);
        d->addWidget(FOther);
        box->addWidget(FDelimiterGroup);
        auto* form = new QFormLayout;
        FSeparator = Combo(this, "icbRecordSeparator", RecordSeparatorNames());
        // The combos of this form are stored as enum values by casting their index, so their texts
        // must stay in enum order.
        FQualifier = Combo(this, "icbTextQualifier", {QStringLiteral("None"), QStringLiteral("'"), QStringLiteral("\"")});
        FCharset = Combo(this, "icbCharacterSet", {QStringLiteral("ANSI Windows"), QStringLiteral("ANSI MS DOS"), QStringLiteral("IBM mainframe")});
        FTrim = Combo(this, "icbTrimSpaces", {QStringLiteral("None"), QStringLiteral("Right Trim"), QStringLiteral("Left Trim"), QStringLiteral("Both Sides")});
        form->addRow(QStringLiteral("Record Separator"), FSeparator);
        form->addRow(QStringLiteral("Text Qualifier"), FQualifier);
        form->addRow(QStringLiteral("Character Set"), FCharset);
        form->addRow(QStringLiteral("Trim Space"), FTrim);
        box->addLayout(form);
        box->addStretch();
        FTrim->setCurrentIndex(3);
        // The enabled states are brought up to date before the window is told to look at the page
        // again.
        for (QAbstractButton* b : FStyle->buttons() + FDelimiters->buttons())
            connect(b, &QAbstractButton::clicked, this, [this] { UpdatePage(); DoDataChanged(); });
        connect(FOther, &QLineEdit::textChanged, this, [this] { DoDataChanged(); });
    }
    TSMIImportPageType ImportPageType() const override { return ipTextFileSettings; }
    int HelpContext() const override { return 22600; }
    // Depends on the stored file type, so the file type page must have saved before the wizard
    // works out which pages to show.
    bool PageVisible() const override { return Settings().FileType == teText; }
    void UpdatePage() override
    {
        // The group covers the whole delimiter choice; the free character needs both the delimited
        // style and the last button.
        FDelimiterGroup->setEnabled(FDelimited->isChecked());
        FOther->setEnabled(FDelimited->isChecked() && FDelimiters->checkedId() == 4);
    }
    void FocusPage() override { UpdatePage(); }
    // Fixed width needs nothing more here, as its breaks have a page of their own. The delimited
    // style needs a delimiter: checkedId is -1 when none is chosen and fails both tests, and the
    // last button counts only with a character typed in.
    bool PageOkay() const override
    {
        if (FFixed->isChecked())
            return true;
        if (!FDelimited->isChecked())
            return false;
        const int d = FDelimiters->checkedId();
        return (d >= 0 && d <= 3) || (d == 4 && FOther->text().size() == 1);
    }
    void SaveSettings() override
    {
        // For a workbook this page is skipped, and the text settings that were loaded must not be
        // replaced by controls nobody looked at.
        if (!PageVisible())
            return;
        TSMITextFileSettings& t = Settings().TextFileSettings;
        t.FixedWidth = FFixed->isChecked();
        // With fixed width the last delimiter stays in the settings, so it is not lost by
        // switching the style.
        if (FDelimited->isChecked())
        {
            static const QString chars = QStringLiteral("\t;, ");
            const int d = FDelimiters->checkedId();
            // Id 2, for example, takes the character at position 2, the comma. The last button
            // takes the typed character, or QChar(0) while the edit is empty.
            t.FieldDelimiter = d >= 0 && d <= 3 ? chars[d] : (FOther->text().isEmpty() ? QChar(0) : FOther->text()[0]);
        }
        t.RecordSeparatorType = TSMRecordSeparator(FSeparator->currentIndex());
        t.TextQualifierType = TSMTextQualifier(FQualifier->currentIndex());
        t.CharacterSet = TSMCharacterSet(FCharset->currentIndex());
        t.TrimSpaces = TSMTrimSpaces(FTrim->currentIndex());
    }
    void LoadFromSettings() override
    {
        const TSMITextFileSettings& t = Settings().TextFileSettings;
        // Without a stored text section no style is chosen yet.
        const bool known = Data().SectionLoaded(QStringLiteral("Text File Settings"));
        // An exclusive group would keep its checked button on, so exclusion is off until both
        // groups have been cleared and set.
        FStyle->setExclusive(false);
        FDelimited->setChecked(known && !t.FixedWidth);
        FFixed->setChecked(known && t.FixedWidth);
        FDelimiters->setExclusive(false);
        for (QAbstractButton* b : FDelimiters->buttons())
            b->setChecked(false);
        // A null character stands for no delimiter chosen; the buttons then stay off and PageOkay
        // holds the wizard here.
        if (known && !t.FixedWidth && !t.FieldDelimiter.isNull())
        {
            // The reverse of SaveSettings: a semicolon is found at 1 and checks that button, while
            // a vertical bar gives -1, checks the last button and is shown in the edit.
            const int d = QStringLiteral("\t;, ").indexOf(t.FieldDelimiter);
            FDelimiters->button(d >= 0 ? d : 4)->setChecked(true);
            FOther->setText(d >= 0 ? QString() : QString(t.FieldDelimiter));
        }
        FDelimiters->setExclusive(true);
        FStyle->setExclusive(true);
        FSeparator->setCurrentIndex(int(t.RecordSeparatorType));
        FQualifier->setCurrentIndex(int(t.TextQualifierType));
        FCharset->setCurrentIndex(int(t.CharacterSet));
        // Without a stored section the trim choice shows the first entry, whatever the settings
        // structure holds.
        FTrim->setCurrentIndex(known ? int(t.TrimSpaces) : 0);
        UpdatePage();
    }
    QRadioButton* FDelimited;
    QRadioButton* FFixed;
    QButtonGroup* FStyle;
    QGroupBox* FDelimiterGroup;
    QButtonGroup* FDelimiters;
    QLineEdit* FOther;
    QComboBox* FSeparator;
    QComboBox* FQualifier;
    QComboBox* FCharset;
    QComboBox* FTrim;
};

// --- Data formats -------------------------------------------------------------

class TframeZAVPageDataConfig : public TframeZAVBasePage
{
public:
    TframeZAVPageDataConfig(TImportWizardData& aData, QWidget* aParent) : TframeZAVBasePage(aData, aParent)
    {
        auto* form = new QFormLayout(this);
        FFirst = Named(new QSpinBox(this), "spnFirstRowNu");
        FFirst->setRange(1, 99999);
        FLast = Named(new QSpinBox(this), "spnLastRowNu");
        FLast->setRange(0, 99999);
        FNameRow = Named(new QSpinBox(this), "spnFieldNameRow");
        // The row of field names has to lie above the first data row. With data from row 1 there
        // is no such row; UpdatePage widens the range as the first row moves down.
        FNameRow->setRange(0, 0);
        FDate = Combo(this, "icbDateFormat", DateOrderNames());
        // Recognised by being the last entry, in UpdatePage, SaveSettings and LoadFromSettings
        // alike, so nothing may be added after it.
        FDate->addItem(QStringLiteral("Custom"));
        FCustom = Named(new QLineEdit(this), "comCustomDateFormat");
        FFour = Named(new QCheckBox(QStringLiteral("Four Digit Years"), this), "chkFourDigitYears");
        FLeading = Named(new QCheckBox(QStringLiteral("Leading Zeros in Dates"), this), "chkLeadingZerosInDates");
        FDecimal = Edit("edtDecimalSeparator");
        FThousand = Edit("edtThousandSeparator");
        FCurrency = Edit("edtCurrencySymbol");
        FDateDelim = Edit("edtDateDelimiter");
        FTimeDelim = Edit("edtTimeDelimiter");
        FZip = Combo(this, "icbZipFormat", ZipFormatNames());
        form->addRow(QStringLiteral("First Row of Data"), FFirst);
        form->addRow(QStringLiteral("Last Row of Data (Use \"0\" for All)"), FLast);
        form->addRow(QStringLiteral("Field Name Row (Use \"0\" for None)"), FNameRow);
        form->addRow(QStringLiteral("Date Format"), FDate);
        form->addRow(QStringLiteral("Custom Format"), FCustom);
        form->addRow(FFour);
        form->addRow(FLeading);
        form->addRow(QStringLiteral("Decimal Separator"), FDecimal);
        form->addRow(QStringLiteral("Thousand's Separator"), FThousand);
        form->addRow(QStringLiteral("Currency Symbol"), FCurrency);
        form->addRow(QStringLiteral("Date Delimiter"), FDateDelim);
        form->addRow(QStringLiteral("Time Delimiter"), FTimeDelim);
        form->addRow(QStringLiteral("Zip Code Format"), FZip);
        // Kept because UpdatePage hides whole rows, label included, through the layout.
        FForm = form;
        connect(FFirst, &QSpinBox::valueChanged, this, [this] { UpdatePage(); });
        connect(FDate, &QComboBox::currentIndexChanged, this, [this] { UpdatePage(); });
        // Shows the values the settings start with. The signals above are already connected, which
        // the loading counter in LoadFromSettings takes into account.
        LoadFromSettings();
    }
    // One character at most, since the settings hold these separators as single characters.
    QLineEdit* Edit(const char* aName)
    {
        auto* e = Named(new QLineEdit(this), aName);
        e->setMaxLength(1);
        e->setFixedWidth(30);
        return e;
    }
    TSMIImportPageType ImportPageType() const override { return ipDataFormat; }
    int HelpContext() const override { return 22700; }
    // The file type may have changed since the page was last shown, and it decides which rows are
    // visible.
    void FocusPage() override
    {
        FFirst->setFocus();
        UpdatePage();
    }
    // Brings the dependent controls in line with the first data row, the date format and the file
    // type. It changes spin boxes itself, so it does nothing while LoadFromSettings is still
    // filling them.
    void UpdatePage() override
    {
        if (FLoading > 0)
            return;
        const int first = FFirst->value();
        FNameRow->setEnabled(first > 1);
        // The name row is kept above the data: with first row 5 it may be 0 to 4, and if the first
        // row then drops to 3, a name row of 4 becomes 2. At first row 1 the box is only disabled
        // and keeps its number.
        if (first > 1)
        {
            const int v = FNameRow->value();
            FNameRow->setRange(0, first - 1);
            FNameRow->setValue(qBound(0, v, first - 1));
        }
        FCustom->setEnabled(FDate->currentIndex() == FDate->count() - 1);
        const bool excel = Settings().FileType == teXLS;
        const bool text = Settings().FileType == teText;
        // The zip format applies to workbooks, the four separators to text files. The currency
        // symbol is shown for both.
        FForm->setRowVisible(FZip, excel);
        for (QLineEdit* e : {FDecimal, FThousand, FDateDelim, FTimeDelim})
            FForm->setRowVisible(e, text);
    }
    // An emptied edit falls back to the usual character, so the settings never hold a missing
    // separator.
    static QChar CharOf(const QLineEdit* aEdit, QChar aDefault)
    {
        return aEdit->text().isEmpty() ? aDefault : aEdit->text()[0];
    }
    // Writes every value, hidden rows included. The fallbacks are a point, a comma, a slash, a
    // colon and the dollar sign.
    void SaveSettings() override
    {
        TSMIImportDataConfig& c = Settings().DataConfig;
        c.FirstDataRow = FFirst->value();
        c.LastDataRow = FLast->value();
        // A disabled box may still show an old number, which must not be taken as a name row when
        // the data starts at row 1.
        c.FieldNameRow = FNameRow->isEnabled() ? FNameRow->value() : 0;
        // Only the chosen kind of date format is written. The custom entry's index lies past the
        // known orders and must not be cast to one; the other kind keeps its earlier value.
        c.UseCustomDateFormat = FDate->currentIndex() == FDate->count() - 1;
        if (c.UseCustomDateFormat)
            c.CustomDateFormat = FCustom->text();
        else
            c.DateFormat = TSMDateOrder(FDate->currentIndex());
        c.FourDigitYear = FFour->isChecked();
        c.LeadingZeroInDates = FLeading->isChecked();
        c.DecimalSeparator = CharOf(FDecimal, QLatin1Char('.'));
        c.ThousandsSeparator = CharOf(FThousand, QLatin1Char(','));
        c.CurrencySymbol = FCurrency->text().isEmpty() ? QStringLiteral("$") : FCurrency->text();
        c.DateDelimiter = CharOf(FDateDelim, QLatin1Char('/'));
        c.TimeDelimiter = CharOf(FTimeDelim, QLatin1Char(':'));
        c.ZipFormat = TImportZipCodeFormat(qMax(0, FZip->currentIndex()));
    }
    void LoadFromSettings() override
    {
        // Each assignment fires a change signal, and UpdatePage would work on half-filled
        // controls. It runs once at the end instead.
        ++FLoading;
        const TSMIImportDataConfig& c = Settings().DataConfig;
        FFirst->setValue(c.FirstDataRow);
        FLast->setValue(c.LastDataRow);
        // The range comes before the value, because a spin box cuts a value to its range: with
        // data from row 4 it is 0 to 3, and a name row of 3 fits only after this line.
        FNameRow->setRange(0, qMax(0, c.FirstDataRow - 1));
        FNameRow->setValue(c.FieldNameRow);
        FDate->setCurrentIndex(c.UseCustomDateFormat ? FDate->count() - 1 : int(c.DateFormat));
        FCustom->setText(c.CustomDateFormat);
        FFour->setChecked(c.FourDigitYear);
        FLeading->setChecked(c.LeadingZeroInDates);
        FDecimal->setText(c.DecimalSeparator);
        FThousand->setText(c.ThousandsSeparator);
        FCurrency->setText(c.CurrencySymbol);
        FDateDelim->setText(c.DateDelimiter);
        FTimeDelim->setText(c.TimeDelimiter);
        FZip->setCurrentIndex(int(c.ZipFormat));
        --FLoading;
        UpdatePage();
    }
    QFormLayout* FForm;
    QSpinBox* FFirst;
    QSpinBox* FLast;
    QSpinBox* FNameRow;
    QComboBox* FDate;
    QLineEdit* FCustom;
    QCheckBox* FFour;
    QCheckBox* FLeading;
    QLineEdit* FDecimal;
    QLineEdit* FThousand;
    QLineEdit* FCurrency;
    QLineEdit* FDateDelim;
    QLineEdit* FTimeDelim;
    QComboBox* FZip;
};

// --- Employer ---------------------------------------------------------------------

class TframeZAVPageEmployer : public TframeZAVBasePage
{
public:
    TframeZAVPageEmployer(TImportWizardData& aData, QWidget* aParent) : TframeZAVBasePage(aData, aParent)
    {
        auto* form = new QFormLayout(this);
        auto* row = new QHBoxLayout;
        FEmployer = Named(new QComboBox(this), "icbDefaultEmployer");
        FEmployer->setMinimumWidth(250);
        auto* edit = Named(new QPushButton(QStringLiteral("Edit..."), this), "btnEditEmployer");
        row->addWidget(FEmployer);
        row->addWidget(edit);
        row->addStretch();
        form->addRow(QStringLiteral("Employer File"), row);
        FW4 = Combo(this, "icbFedW4Withholding", {QStringLiteral("After 2019"), QStringLiteral("Before 2020"), QStringLiteral("Per Record")});
        form->addRow(QStringLiteral("Federal W-4 Form Withholding"), FW4);
        FBoth = Named(new QCheckBox(QStringLiteral("Import values for qualified plan (pre-tax or after Roth contributions "
                                                   "values) can be either a dollar or a percent value."), this),
                      "chkPreTaxContribDollarAndPercent");
        form->addRow(FBoth);
        FNote = new QLabel(QStringLiteral("If unchecked, the field to import (dollar or percent) will be determined by "
                                          "the employer file's 'Employer Contribution Method'."), this);
        FNote->setWordWrap(true);
        form->addRow(FNote);
        auto* hint = new QLabel(QStringLiteral("<b>Hint</b> The Employer Editor button on the right may be clicked on "
                                               "to edit the employer file (or create a new employer file)."), this);
        hint->setWordWrap(true);
        form->addRow(hint);
        connect(FEmployer, &QComboBox::currentIndexChanged, this, [this] { DoDataChanged(); UpdatePage(); });
        connect(edit, &QPushButton::clicked, this, [this] { EditEmployer(); });
        OnCtrlEnter(FEmployer, [this] { EditEmployer(); });
    }
    TSMIImportPageType ImportPageType() const override { return ipEmployer; }
    int HelpContext() const override { return 54800; }
    void SetupPage() override { Fill(); }
    // -1 without a selection, which PageOkay refuses and SaveSettings stores as it is.
    int SelectedID() const { return FEmployer->currentIndex() >= 0 ? FEmployer->currentData().toInt() : -1; }
    // Rebuilds the list and finds the earlier selection again by its id, since names and positions
    // may have changed. An employer that is gone leaves the list without a selection.
    void Fill()
    {
        const int keep = SelectedID();
        TEmployerNameList names;
        Data().Employers->GetEmployerNames(names, false);
        // Sorted without regard to case, so that names in lower case do not end up after all the
        // others.
        std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
        ++FLoading;
        FEmployer->clear();
        for (const auto& [name, id] : names)
            FEmployer->addItem(name, id);
        FEmployer->setCurrentIndex(keep > 0 ? FEmployer->findData(keep) : -1);
        --FLoading;
    }
    // Passes the selected id on, or -1 without a selection, and refills the list as soon as the
    // handler returns. The handler must therefore run the editor to its end, or the list will not
    // show what was changed.
    void EditEmployer()
    {
        DoEditEmployerFile(SelectedID());
        Fill();
        DoDataChanged();
        UpdatePage();
    }
    // A selection alone is not enough: the employer file must still exist when Next is about to be
    // enabled.
    bool PageOkay() const override
    {
        const int id = SelectedID();
        return id >= 0 && Data().Employers->EmployerIDExists(id);
    }
    void UpdatePage() override
    {
        // The contribution option and its note refer to a selected employer file and are greyed
        // without one.
        FBoth->setEnabled(SelectedID() > 0);
        FNote->setEnabled(SelectedID() > 0);
    }
    void FocusPage() override
    {
        UpdatePage();
        FEmployer->setFocus();
    }
    void SaveSettings() override
    {
        // The id has to be stored first, because LoadEmployer reads it from the settings. Later
        // pages rely on the loaded employer for the fields they offer and the paychecks per year.
        Settings().EmployerID = SelectedID();
        Data().LoadEmployer();
        Settings().FedW4Method = TSMFedW4Option(qMax(0, FW4->currentIndex()));
        Settings().AllowDollarAndPercentContrib = FBoth->isChecked();
    }
    void LoadFromSettings() override
    {
        // An id that is not in the list gives index -1, so settings made for a missing employer
        // stop the wizard on this page until another one is chosen.
        FEmployer->setCurrentIndex(FEmployer->findData(Settings().EmployerID));
        FW4->setCurrentIndex(int(Settings().FedW4Method));
        FBoth->setChecked(Settings().AllowDollarAndPercentContrib);
    }
    QComboBox* FEmployer;
    QComboBox* FW4;
    QCheckBox* FBoth;
    QLabel* FNote;
};

// --- Column settings ----------------------------------------------------------

class TBreakRuler : public QWidget
{
public:
    // A typewriter font gives each character the same width, which lets the ruler turn a pixel
    // into a column by plain division.
    explicit TBreakRuler(QWidget* aParent) : QWidget(aParent)
    {
        QFont f(QStringLiteral("Courier"));
        f.setStyleHint(QFont::TypeWriter);
        setFont(f);
        setMinimumHeight(200);
    }
    // The lower bound of 1 here and in LineHeight keeps the divisions and the paint loop valid
    // whatever the font reports.
    int CellWidth() const { return qMax(1, fontMetrics().horizontalAdvance(QLatin1Char('W'))); }
    int LineHeight() const { return qMax(1, fontMetrics().boundingRect(QStringLiteral("Wg")).height()); }
    int RulerHeight() const { return LineHeight() + 15; }
    // Leaves out the frame's two pixels and never falls below one column, since it also serves as
    // the scroll bar's page step.
    int VisibleColumns() const { return qMax(1, (width() - 2) / CellWidth()); }
    // Mouse down at x: a break is added at the column unless one is there
    // or the column is the left edge; a double click deletes it.
    void Press(int aX, bool aDouble)
    {
        // The column within the view; adding ShiftX gives the column in the line. With cells 8
        // pixels wide, a press at x 43 is column 5, and with the view shifted by 20 it means break
        // 25.
        const int c = aX / CellWidth();
        const int at = Breaks.indexOf(c + ShiftX);
        // A press on an existing break takes hold of it, so that a following Drag moves it.
        FGrabbed = at;
        // Qt delivers an ordinary press before the double click, and that press has already added
        // a break if there was none. Deleting here therefore removes an old break and leaves no
        // new one behind on an empty spot.
        if (aDouble && at >= 0)
        {
            Breaks.removeAt(at);
            FGrabbed = -1;
        }
        else if (at < 0 && c > 0)
        {
            Breaks << c + ShiftX;
            // The new break is held at once, so it can be placed and dragged to its column in one
            // movement.
            FGrabbed = int(Breaks.size()) - 1;
        }
        update();
        if (Changed)
            Changed();
    }
    // Moves the held break to the column under the mouse. Column 0 of the view is ignored, and
    // movement within the same column causes no repaint. Changed is not called, as the number of
    // breaks, which decides PageOkay, stays the same.
    void Drag(int aX)
    {
        const int c = aX / CellWidth();
        if (FGrabbed < 0 || c == 0 || Breaks[FGrabbed] == c + ShiftX)
            return;
        Breaks[FGrabbed] = c + ShiftX;
        update();
    }
    // Ends the hold and repaints, which turns the dotted line solid again.
    void Release()
    {
        FGrabbed = -1;
        update();
    }
    // Columns counted from the start of the line, not of the view, in the order they were made.
    // FGrabbed is an index into this list, so sorting it during a drag would make the drag move
    // another break.
    QVector<int> Breaks;
    QStringList Sample;
    int ShiftX = 0;   // the first column shown
    int ShiftY = 0;   // the first sample line shown
    // Called after each press, whether or not it altered the breaks.
    std::function<void()> Changed;
    std::function<void()> Resized;

protected:
    void mousePressEvent(QMouseEvent* e) override { Press(int(e->position().x()), false); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { Press(int(e->position().x()), true); }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // A move without the left button held must not shift a break.
        if (e->buttons() & Qt::LeftButton)
            Drag(int(e->position().x()));
    }
    void mouseReleaseEvent(QMouseEvent*) override { Release(); }
    void resizeEvent(QResizeEvent*) override
    {
        if (Resized)
            Resized();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        const int w = CellWidth();
        const int h = LineHeight();
        const int top = RulerHeight();
        const int cols = VisibleColumns();
        // Stops at the bottom of the widget or at the end of the sample, whichever comes first.
        // The baseline lies one descent above the bottom of its line, and only the columns in view
        // are drawn.
        for (int i = 0; top + i * h < height() && ShiftY + i < Sample.size(); ++i)
            p.drawText(1, top + (i + 1) * h - fontMetrics().descent(), Sample[ShiftY + i].mid(ShiftX, cols));
        const int line = top - 8;
        p.drawLine(0, line, width(), line);
        for (int c = 0; c <= cols; ++c)
        {
            const int col = c + ShiftX;
            // Every fifth column gets a longer tick and every tenth a number centred above it. The
            // test uses the real column, so with the view shifted by 7 the number 10 stands at the
            // fourth tick, where c is 3.
            const int len = col % 5 == 0 ? 5 : 2;
            p.drawLine(c * w, line, c * w, line - len);
            if (col % 10 == 0 && col > 0)
                p.drawText(QRect(c * w - 20, 0, 40, line - 5), Qt::AlignHCenter | Qt::AlignBottom, QString::number(col));
        }
        // Each break: an arrow head under the ruler line, its tip 7 pixels
        // above the sample and its 6-pixel base 3 above it, and a line down
        // through the sample (dotted while it is dragged).
        for (int i = 0; i < Breaks.size(); ++i)
        {
            // Breaks outside the view are skipped. The line is drawn after the character it counts
            // to: break 25 in a view shifted by 20 stands five cells from the left, with 25
            // characters of the line before it.
            const int b = Breaks[i];
            if (b < ShiftX || b > ShiftX + cols)
                continue;
            const int x = (b - ShiftX) * w;
            p.setPen(Qt::blue);
            p.setBrush(Qt::blue);
            p.drawPolygon(QPolygon({QPoint(x, top - 7), QPoint(x - 3, top - 3), QPoint(x + 3, top - 3)}));
            p.setPen(QPen(Qt::blue, 1, i == FGrabbed ? Qt::DotLine : Qt::SolidLine));
            p.drawLine(x, top - 3, x, height());
        }
    }

private:
    // Index of the held break in Breaks, -1 for none. It must be reset when that entry is removed.
    int FGrabbed = -1;
};

// Sets the column breaks of a fixed-width text file over sample lines read from that file. The
// ruler holds the breaks while the page is in use: LoadFromSettings fills them, the mouse changes
// them and SaveSettings copies them back. The scroll bars only move the ruler's view.
class TframeZAVPageColumnSettings : public TframeZAVBasePage
{
public:
    TframeZAVPageColumnSettings(TImportWizardData& aData, QWidget* aParent) : TframeZAVBasePage(aData, aParent)
    {
        auto* box = new QVBoxLayout(this);
        box->addWidget(new QLabel(QStringLiteral("1) Lines with arrows signify breaks.  2) To create a break line, click "
                                                 "at the desired position.\n3) To delete a break line, double click on "
                                                 "line.  4) To move a break line, click on it and drag it."), this));
        auto* grid = new QGridLayout;
        grid->setSpacing(0);
        FRuler = Named(new TBreakRuler(this), "pbBreaks");
        // A press can change the number of breaks, and with it whether Next may be used.
        FRuler->Changed = [this] { DoDataChanged(); };
        FHorz = Named(new QScrollBar(Qt::Horizontal, this), "sbBreakHorz");
        FVert = Named(new QScrollBar(Qt::Vertical, this), "sbBreakVert");
        // The ruler reaches to column 1000; a line step is one column, a
        // page the columns in view. The sample scrolls five lines a page.
        FHorz->setRange(0, 1000);
        FHorz->setSingleStep(1);
        FVert->setSingleStep(1);
        FVert->setPageStep(5);
        // The number of columns in view follows the width of the widget, so a page step has to be
        // worked out again after each resize.
        FRuler->Resized = [this] { FHorz->setPageStep(FRuler->VisibleColumns()); };
        connect(FHorz, &QScrollBar::valueChanged, this,
                [this](int aValue)
                {
                    if (FRuler->ShiftX == aValue)
                        return;
                    FRuler->ShiftX = aValue;
                    FRuler->update();
                });
        connect(FVert, &QScrollBar::valueChanged, this,
                [this](int aValue)
                {
                    if (FRuler->ShiftY == aValue)
                        return;
                    FRuler->ShiftY = aValue;
                    FRuler->update();
                });
        grid->addWidget(FRuler, 0, 0);
        grid->addWidget(FVert, 0, 1);
        grid->addWidget(FHorz, 1, 0);
        box->addLayout(grid, 1);
    }
    TSMIImportPageType ImportPageType() const override { return ipFixedWidthColumnDef; }
    int HelpContext() const override { return 22800; }
    // Needs the file type and the fixed-width style as saved by the earlier pages.
    bool PageVisible() const override { return Settings().FileType == teText && Settings().TextFileSettings.FixedWidth; }
    // At least three breaks are required.
    bool PageOkay() const override { return FRuler->Breaks.size() > 2; }
    void FocusPage() override
    {
        // Drops a hold left over from an earlier visit, so the break is not drawn dotted.
        FRuler->Release();
        QStringList lines;
        QString error;
        // The sample is read again on each visit because file and text settings may have changed.
        // If it cannot be read, the previous lines stay and no message appears here; the
        // association page reports a read error.
        if (QFileInfo(Settings().FileName).isFile() && ReadTextSample(Settings(), lines, error))
            FRuler->Sample = lines;
        // The number of sample lines is known only after reading, so the vertical range is set
        // here and not in the constructor.
        FVert->setMaximum(int(FRuler->Sample.size()));
        FHorz->setPageStep(FRuler->VisibleColumns());
        FRuler->update();
    }
    // Stored in the order they were made. ParseTextLine sorts the list it is given before
    // splitting.
    void SaveSettings() override { Settings().TextFileSettings.ColumnBreaks = FRuler->Breaks; }
    // Takes each column once, so 5, 12, 5 becomes 5, 12. The ruler finds a break by its column,
    // and of two on the same column a double click would remove just one.
    void LoadFromSettings() override
    {
        FRuler->Breaks.clear();
        for (int b : Settings().TextFileSettings.ColumnBreaks)
            if (!FRuler->Breaks.contains(b))
                FRuler->Breaks << b;
    }
    TBreakRuler* FRuler;
    QScrollBar* FHorz;
    QScrollBar* FVert;
};

// --- Field associations -------------------------------------------------------

class TframeZAVPageFieldAssn : public TframeZAVBasePage
{
public:
    // Builds an empty grid and the list of fields not yet used. The columns and their selectors
    // depend on the source file, so they are made by LoadAssociationData each time the page is
    // shown.
    TframeZAVPageFieldAssn(TImportWizardData& aData, QWidget* aParent) : TframeZAVBasePage(aData, aParent)
    {
        auto* box = new QHBoxLayout(this);
        auto* left = new QVBoxLayout;
        FGrid = Named(new QTableView(this), "grdAssociations");
        FGrid->horizontalHeader()->hide();
        FGrid->verticalHeader()->hide();
        FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        left->addWidget(FGrid, 1);
        FError = Named(new QLabel(QStringLiteral("<b>DB Fields \"FirstName\" and \"LastName\" must be associated with a "
                                                 "column.</b>"), this), "lliFieldAssnError");
        left->addWidget(FError);
        box->addLayout(left, 3);
        auto* right = new QVBoxLayout;
        right->addWidget(new QLabel(QStringLiteral("<b>Unused Fields</b>"), this));
        FUnused = Named(new QListWidget(this), "lbxRemainingFields");
        right->addWidget(FUnused, 1);
        box->addLayout(right, 1);
    }
    TSMIImportPageType ImportPageType() const override { return ipColumnAsso; }
    int HelpContext() const override { return 22900; }
    int DataColumns() const { return int(FKeys.size()); }
    // Columns count from 1, because column 0 of the grid holds the row captions. Any other number
    // gives null.
    QComboBox* Selector(int aColumn) const
    {
        return aColumn >= 1 && aColumn <= int(FSelectors.size()) ? FSelectors[std::size_t(aColumn - 1)] : nullptr;
    }
    // The text shown in the column's selector, which may be the unassigned entry. It is empty for
    // a column that does not exist, so callers test for both.
    QString Field(int aColumn) const
    {
        const QComboBox* c = Selector(aColumn);
        return c ? c->currentText() : QString();
    }
    // File, text settings or employer may have changed on an earlier page, so the grid is built
    // anew on each visit. It creates selectors with little in them; UpdateSelectors then fills in
    // what each may offer.
    void FocusPage() override
    {
        LoadAssociationData();
        UpdateSelectors();
        FGrid->setFocus();
    }
    // Reads a sample of the source, builds one column for each source field with a selector in it,
    // and puts the known associations back where the column still exists and the field is still
    // offered.
    void LoadAssociationData()
    {
        // Filling selectors must not count as a choice by the user. Each way out of this method
        // has to take the counter down again, the error return included.
        ++FLoading;
        // The settings hold what this page collected last, or what was
        // loaded, or nothing after a change of the file name.
        FConfigs.clear();
        for (int i = 0; i < Settings().FieldConfigs.Count(); ++i)
            FConfigs.push_back({Settings().FieldConfigs[i]->FieldName, Settings().FieldConfigs[i]->PELXField});
        // From here on the selectors are what CollectAssociations reads; before the first build it
        // leaves the loaded pairs as they are.
        FBuilt = true;
        // The grid lets the selectors of the last build go with their model
        // (later, at the next turn of the event loop); until then none may
        // be mistaken for one of the new columns or report a choice.
        for (const QPointer<QComboBox>& c : FSelectors)
            if (c)
            {
                c->setObjectName(QString());
                c->disconnect(this);
            }
        FSelectors.clear();
        FKeys.clear();
        // Empties the grid before reading, so that a source that cannot be read leaves no columns
        // of the previous one in view.
        SetGridRows(0, {});
        std::vector<QStringList> records;
        QStringList captions;
        QString error;
        TImportSourceTable table;
        TSMImportSettings& s = Settings();
        if (s.FileType == teText)
        {
            QStringList lines;
            if (ReadTextSample(s, lines, error))
            {
                // A copy, because ParseTextLine sorts the list it is given and the settings should
                // keep theirs as it is.
                QVector<int> breaks = s.TextFileSettings.ColumnBreaks;
                for (const QString& l : lines)
                    records.push_back(ParseTextLine(l, s.TextFileSettings.FixedWidth, s.TextFileSettings.TextQualifier(),
                                                    breaks, s.TextFileSettings.FieldDelimiter));
                // A row of names can exist only above the data. Its line is split by the same
                // rules as the records, so caption and field at one position belong together.
                if (s.DataConfig.FirstDataRow > 1 && s.DataConfig.FieldNameRow > 0)
                    captions = ParseTextLine(s.TextFileSettings.FirstRowCaptions, s.TextFileSettings.FixedWidth,
                                             s.TextFileSettings.TextQualifier(), breaks, s.TextFileSettings.FieldDelimiter);
            }
        }
        else if (ReadWorkbookSource(s, table, error))
        {
            // Once per file: coming back to the page with the same workbook
            // does not repeat it.
            if (table.SheetCount > 1 && s.FileName.compare(FLastFileName, Qt::CaseInsensitive) != 0)
            {
                FLastFileName = s.FileName;
                Ui().ShowMessage(QStringLiteral("Spreadsheet contains more than one sheet, only the first sheet will "
                                                "be imported."));
            }
            captions = table.Captions;
            // Twenty records are enough to recognise the columns; the complete data is read by the
            // preview page.
            for (size_t i = 0; i < table.Rows.size() && i < 20; ++i)
                records.push_back(table.Rows[i]);
        }
        // A failed read ends here with no columns and no selectors, so PageOkay finds no names and
        // keeps the wizard on this page.
        if (!error.isEmpty())
        {
            Ui().ShowError(QStringLiteral("Import Error"), error);
            --FLoading;
            return;
        }
        // Records may differ in length, so the widest one counts, captions included: four captions
        // and a record of six fields make six columns.
        int columns = int(captions.size());
        for (const QStringList& r : records)
            columns = qMax(columns, int(r.size()));
        // Every column costs a combo box, so their number is limited. Fields after the hundredth
        // cannot be associated here.
        columns = qMin(columns, 100);
        // Row one the columns' captions, row two their selectors, then the
        // sample records; the first column names the rows.
        std::vector<QStringList> rows;
        QStringList header{QStringLiteral("Field Name:")};
        for (int k = 1; k <= columns; ++k)
        {
            // Numbered captions key the associations; a field-name row's
            // caption is shown beside the number.
            const QString key = QStringLiteral("Field %1").arg(k);
            FKeys << key;
            // The third column shows "Field 3 (Salary)" when its caption is Salary and plain
            // "Field 3" without one. The associations are stored under the number alone, so a
            // renamed caption does not break them.
            header << (k - 1 < captions.size() && !captions[k - 1].isEmpty()
                           ? QStringLiteral("%1 (%2)").arg(key, captions[k - 1])
                           : key);
        }
        rows.push_back(header);
        rows.push_back({QStringLiteral("DB Field: ")});
        for (size_t i = 0; i < records.size(); ++i)
            rows.push_back(QStringList{QStringLiteral("Rec #%1").arg(i + 1)} + records[i].mid(0, columns));
        // The model has to be in place before the selectors, which are attached to its indexes and
        // lost when it is replaced. One column more than the source has, for the row captions.
        SetGridRows(columns + 1, std::move(rows));
        QStringList available;
        // Comes before the loop because the employer brings its local-tax fields into the rows and
        // has a say in which fields are available.
        Data().LoadEmployer();
        for (int i = 0; i < Data().Rows.FieldCount(); ++i)
            if (Data().Rows.Field(i).Offered && FieldAvailable(Data().Rows.Field(i).Name))
                available << Data().Rows.Field(i).Name;
        for (int k = 1; k <= columns; ++k)
        {
            auto* combo = new QComboBox(FGrid);
            combo->setObjectName(QStringLiteral("cmbField%1").arg(k));
            combo->addItem(Unassigned);
            // Row 1 of the grid, directly below the captions. The view takes ownership of the
            // combo.
            FGrid->setIndexWidget(FGrid->model()->index(1, k), combo);
            FSelectors.push_back(combo);
        }
        for (const auto& [caption, field] : FConfigs)
        {
            // A field can disappear when the employer or the contribution option changes; its
            // association is then dropped.
            if (!available.contains(field, Qt::CaseInsensitive))
                continue;
            // Looks up the column by its numbered key and takes it only while it is still
            // unassigned, so of two pairs for the same column the first one wins. A key beyond the
            // current columns finds nothing.
            for (int k = 1; k <= columns; ++k)
                if (Key(k).compare(caption, Qt::CaseInsensitive) == 0 && Field(k) == Unassigned)
                {
                    // The selector holds just the unassigned entry at this point, and
                    // setCurrentText on a list that cannot be edited selects existing items only,
                    // so the field is added first.
                    Selector(k)->addItem(field);
                    Selector(k)->setCurrentText(field);
                    break;
                }
        }
        FAvailable = available;
        // Connected after the associations are restored. A choice in one column changes what the
        // others may offer, so all selectors are refreshed before the window is told.
        for (int k = 1; k <= columns; ++k)
            connect(Selector(k), &QComboBox::currentTextChanged, this, [this] { if (FLoading == 0) { UpdateSelectors(); DoDataChanged(); } });
        --FLoading;
    }
    // Empty for a column outside the list, as QStringList::value does not fail on a wrong index.
    QString Key(int aColumn) const { return FKeys.value(aColumn - 1); }
    // A new model of aColumns columns over aRows (each row's texts by
    // column; short rows show empty cells).
    void SetGridRows(int aColumns, std::vector<QStringList> aRows)
    {
        std::vector<TColumn<QStringList>> columns;
        for (int c = 0; c < aColumns; ++c)
            columns.push_back(Column<QStringList>(QString(), [c](const QStringList& r) { return r.value(c); }));
        // The grid as parent marks the model as one made here, which the next call checks before
        // deleting it.
        auto* model = new TColumnModel<QStringList>(std::move(columns), FGrid);
        model->Reset(std::move(aRows));
        // A view does not delete the model it lets go. The new one is set first, so that the grid
        // never points to a deleted model.
        QAbstractItemModel* old = FGrid->model();
        FGrid->setModel(model);
        if (old && old->parent() == FGrid)
            delete old;
    }
    // The fields chosen in the columns other than aExclude. Columns count from 1, so 0 or -1
    // leaves none out. With counterparts, a field also blocks the other one of its pair, such as
    // the dollar and percent forms when only one is allowed.
    QStringList UsedFieldNames(int aExclude, bool aWithCounterparts) const
    {
        QStringList used;
        for (int k = 1; k <= DataColumns(); ++k)
            if (k != aExclude && !Field(k).isEmpty() && Field(k).compare(Unassigned, Qt::CaseInsensitive) != 0)
                used << Field(k);
        if (aWithCounterparts)
            AddImportCounterparts(used, Settings().AllowDollarAndPercentContrib);
        return used;
    }
    // The column's own choice is not counted as used, so it stays in its own list. Column 0 does
    // not exist and therefore gives the fields that no column uses.
    QStringList SelectableFields(int aColumn) const
    {
        const QStringList used = UsedFieldNames(aColumn, true);
        QStringList list;
        for (const QString& f : FAvailable)
            if (!used.contains(f, Qt::CaseInsensitive))
                list << f;
        std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        return list;
    }
    // Every column's selector offers the fields no other column has taken.
    void UpdateSelectors()
    {
        // Clearing and refilling fires change signals that would call this method again; the
        // counter makes the connected handler ignore them.
        ++FLoading;
        for (int k = 1; k <= DataColumns(); ++k)
        {
            QComboBox* c = Selector(k);
            // Remembered because clear loses it. The choice is put back before the next column is
            // handled, whose list depends on the texts of the others. A choice that is no longer
            // offered leaves the unassigned entry selected.
            const QString current = c->currentText();
            c->clear();
            c->addItem(Unassigned);
            c->addItems(SelectableFields(k));
            c->setCurrentText(current);
        }
        const QStringList unused = SelectableFields(0);
        FUnused->clear();
        const QStringList& groups = FieldCategoryNames();
        // One block for each field tag from 1 to 3, whose heading stands at tag minus 1 in the
        // category names. Fields with another tag are not listed.
        for (int g = 1; g <= 3; ++g)
        {
            QStringList names;
            for (const QString& f : unused)
                if (Data().Rows.Field(Data().Rows.FieldIndex(f)).Tag == g)
                    names << f;
            if (names.isEmpty())
                continue;
            auto* heading = new QListWidgetItem(groups.value(g - 1), FUnused);
            QFont bold = heading->font();
            // More than looks: UnusedFields tells headings from fields by the bold font.
            bold.setBold(true);
            heading->setFont(bold);
            FUnused->addItems(names);
        }
        --FLoading;
        // After the counter is down and the selectors are final, since PageOkay reads their texts.
        FError->setVisible(!PageOkay());
    }
    QStringList UnusedFields() const
    {
        QStringList l;
        for (int i = 0; i < FUnused->count(); ++i)
            if (!FUnused->item(i)->font().bold())
                l << FUnused->item(i)->text();
        return l;
    }
    // The names are looked for among the chosen fields and their counterparts, so a column
    // associated with the other field of a pair counts as well. No grid column has number -1, so
    // none is left out.
    bool PageOkay() const override
    {
        const QStringList used = UsedFieldNames(-1, true);
        return used.contains(QStringLiteral("FirstName"), Qt::CaseInsensitive) &&
               used.contains(QStringLiteral("LastName"), Qt::CaseInsensitive);
    }
    // Reads the pairs back from the selectors. Without a build since the last load the selectors
    // belong to older settings, and the loaded pairs must stay.
    void CollectAssociations()
    {
        if (!FBuilt)
            return;
        FConfigs.clear();
        for (int k = 1; k <= DataColumns(); ++k)
            if (Field(k).compare(Unassigned, Qt::CaseInsensitive) != 0 && !Field(k).isEmpty())
                FConfigs.push_back({Key(k), Field(k)});
    }
    void SaveSettings() override
    {
        CollectAssociations();
        // The page has not been shown since the last load, so the associations in the settings are
        // still the valid ones.
        if (!FBuilt)
            return;
        Settings().FieldConfigs.Clear();
        for (const auto& [caption, field] : FConfigs)
            Settings().FieldConfigs.Add(caption, field);
        // Worked out after the associations are in the settings. Fields with a default value are
        // included, counterparts are not.
        QStringList imported;
        GetImportedFieldNames(false, true, imported);
        Settings().ImportedFields = imported;
    }
    void LoadFromSettings() override
    {
        FConfigs.clear();
        // The selectors still show the previous settings. Until FocusPage builds them again they
        // must not be collected over the pairs loaded here.
        FBuilt = false;
        for (int i = 0; i < Settings().FieldConfigs.Count(); ++i)
            FConfigs.push_back({Settings().FieldConfigs[i]->FieldName, Settings().FieldConfigs[i]->PELXField});
    }
    // Associates column aColumn (from 1) with aField, as a choice in its cell does.
    void Associate(int aColumn, const QString& aField) { Selector(aColumn)->setCurrentText(aField); }

    QTableView* FGrid;
    // Owned by the grid, which deletes them when its model changes.
    std::vector<QPointer<QComboBox>> FSelectors;
    QStringList FKeys;                    // "Field n", by column from 1
    QLabel* FError;
    QListWidget* FUnused;
    // The fields on offer at the last build, before those in use are taken out.
    QStringList FAvailable;
    // Pairs of a column key such as "Field 3" and the database field it supplies.
    std::vector<std::pair<QString, QString>> FConfigs;
    // Whether the selectors were built from the current pairs and may be collected.
    bool FBuilt = false;
    QString FLastFileName;   // the last workbook warned about for its further sheets
};

// --- Data options -------------------------------------------------------------

class TframeZAVPageConvertData : public TframeZAVBasePage
{
public:
    // Builds the four groups of value conversions. Radio buttons exclude each other within their
    // parent, so the income and the contribution choices each form a set through their group box.
    TframeZAVPageConvertData(TImportWizardData& aData, QWidget* aParent) : TframeZAVBasePage(aData, aParent)
    {
        auto* box = new QVBoxLayout(this);
        FIncome = Named(new QGroupBox(QStringLiteral("Income"), this), "lgIncome");
        auto* ib = new QVBoxLayout(FIncome);
        auto* it = new QLabel(QStringLiteral("PELX requires that the value for the paycheck income is an individual "
                                             "paycheck. Select the method to modified the value of the \"Income\" field:"), FIncome);
        it->setWordWrap(true);
        ib->addWidget(it);
        FNoDivide = Named(new QRadioButton(QStringLiteral("The \"Income\" field is correct. Do not modify the value."), FIncome), "rbtnIncomeNoDivide");
        FByPay = Named(new QRadioButton(QStringLiteral("Divide the \"Income\" value by the number of paychecks per year."), FIncome), "rbtnIncomeDivByPayPerYear");
        FByCustom = Named(new QRadioButton(QStringLiteral("Divide the \"Income\" value by a custom number."), FIncome), "rbtnIncomeDivByCustom");
        FCustom = Named(new QSpinBox(FIncome), "spnImportNumChecks");
        FCustom->setRange(2, 52);
        ib->addWidget(FNoDivide);
        ib->addWidget(FByPay);
        auto* cr = new QHBoxLayout;
        cr->addWidget(FByCustom);
        cr->addWidget(new QLabel(QStringLiteral("Custom number"), FIncome));
        cr->addWidget(FCustom);
        cr->addStretch();
        ib->addLayout(cr);
        box->addWidget(FIncome);
        FState = Named(new QGroupBox(QStringLiteral("State for Withholding"), this), "lgStateWithholding");
        auto* sb = new QVBoxLayout(FState);
        FCustomStates = Named(new QCheckBox(QStringLiteral("Use the Import State Name for Withholding Taxes"), FState), "chkAllowCustomWithholdingState");
        sb->addWidget(FCustomStates);
        box->addWidget(FState);
        FSec125 = Named(new QGroupBox(QStringLiteral("Section 125/Cafeteria Plan"), this), "lgSection125");
        auto* s125 = new QHBoxLayout(FSec125);
        s125->addWidget(new QLabel(QStringLiteral("Enter the number of paychecks that the value imported to the \"Sec 125\" field represents"), FSec125));
        FSec125Checks = Named(new QSpinBox(FSec125), "spnDataConvSec125NumChecks");
        FSec125Checks->setRange(1, 99);
        s125->addWidget(FSec125Checks);
        box->addWidget(FSec125);
        FContrib = Named(new QGroupBox(QStringLiteral("Qualified Plan Contribution"), this), "lgContribConvert");
        auto* cb = new QVBoxLayout(FContrib);
        auto* ct = new QLabel(QStringLiteral("The qualified plan contribution needs to be a percentage of income (e.g. "
                                             "5.00%). Some imported data may have the value as a fraction (e.g. 0.05). "
                                             "If so, it needs to be converted to a full percentage value. Should PELX "
                                             "convert the qualified plan contribution value?"), FContrib);
        ct->setWordWrap(true);
        cb->addWidget(ct);
        FNoConvert = Named(new QRadioButton(QStringLiteral("Do not convert the value. The value is already correct."), FContrib), "rbtDataConvPlanDoNotConvert");
        FConvert = Named(new QRadioButton(QStringLiteral("Convert the value by multiplying it by 100."), FContrib), "rbtDataConvPlanConvert");
        cb->addWidget(FNoConvert);
        cb->addWidget(FConvert);
        box->addWidget(FContrib);
        auto* config = new QHBoxLayout;
        FAllowSec125 = Named(new QCheckBox(QStringLiteral("Allow Section 125 to be Modified"), this), "dxbbModifySec125");
        FAllowContrib = Named(new QCheckBox(QStringLiteral("Allow Contribution Percent to be Modified"), this), "dxbbModifyQualifidPlan");
        config->addWidget(FAllowSec125);
        config->addWidget(FAllowContrib);
        config->addStretch();
        box->addLayout(config);
        box->addStretch();
        // These buttons switch other controls on or off, so the page is updated as well; the two
        // contribution buttons below only affect whether Next may be used.
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{FNoDivide, FByPay, FByCustom, FAllowSec125, FAllowContrib})
            connect(b, &QAbstractButton::clicked, this, [this] { UpdatePage(); DoDataChanged(); });
        for (QAbstractButton* b : {FNoConvert, FConvert})
            connect(b, &QAbstractButton::clicked, this, [this] { DoDataChanged(); });
        FNoDivide->setChecked(true);
    }
    TSMIImportPageType ImportPageType() const override { return ipDataConversion; }
    int HelpContext() const override { return 54900; }
    void FocusPage() override { UpdatePage(); }
    // Two tests work together: a group is enabled when its field is imported, and the section 125
    // and contribution groups are visible only while their box at the bottom is ticked. The
    // associations can change between visits, so FocusPage runs this too.
    void UpdatePage() override
    {
        FIncome->setEnabled(FieldImported(QStringLiteral("Income")));
        FCustom->setEnabled(FByCustom->isChecked());
        FState->setEnabled(FieldImported(QStringLiteral("State")));
        FSec125->setVisible(FAllowSec125->isChecked());
        FSec125->setEnabled(FieldImported(QStringLiteral("Sec125")));
        FContrib->setVisible(FAllowContrib->isChecked());
        FContrib->setEnabled(FieldImported(QStringLiteral("QualifiedPlan_1_Percent")) ||
                             FieldImported(QStringLiteral("QualifiedPlan_1_Dollar")));
    }
    // The contribution choice is required only while that conversion is allowed.
    bool PageOkay() const override { return !FAllowContrib->isChecked() || FNoConvert->isChecked() || FConvert->isChecked(); }
    void SaveSettings() override
    {
        TSMIDataConversion& c = Settings().DataConversion;
        c.AllowCustomStates = FCustomStates->isChecked();
        // The pay-per-year button is asked first and the custom one second; anything else means no
        // change. The custom number is stored in each case, so it survives switching the method.
        c.IncomeConvertMethod = FByPay->isChecked() ? icmPayPerYear : FByCustom->isChecked() ? icmCustom : icmNone;
        c.ImportCustomNumChecks = FCustom->value();
        // Needs both the permission and the choice, so a conversion selected earlier has no effect
        // once its group is hidden. When it applies, an imported 0.05 becomes 5.
        c.ConvertContribPercent = FAllowContrib->isChecked() && FConvert->isChecked();
        c.ConvertSec125 = FAllowSec125->isChecked() && FSec125Checks->value() > 0;
        c.SetSec125NumChecks(FSec125Checks->value());
        c.AllowSec125Convert = FAllowSec125->isChecked();
        c.AllowContribConvert = FAllowContrib->isChecked();
    }
    void LoadFromSettings() override
    {
        const TSMIDataConversion& c = Settings().DataConversion;
        FCustomStates->setChecked(c.AllowCustomStates);
        (c.IncomeConvertMethod == icmPayPerYear ? FByPay : c.IncomeConvertMethod == icmCustom ? FByCustom : FNoDivide)->setChecked(true);
        FCustom->setValue(c.ImportCustomNumChecks);
        FAllowSec125->setChecked(c.AllowSec125Convert);
        FAllowContrib->setChecked(c.AllowContribConvert);
        FSec125Checks->setValue(c.Sec125NumChecks());
        (c.ConvertContribPercent ? FConvert : FNoConvert)->setChecked(true);
        // setChecked sends no clicked signal, so the dependent controls are updated by hand.
        UpdatePage();
    }
    QGroupBox* FIncome;
    QRadioButton* FNoDivide;
    QRadioButton* FByPay;
    QRadioButton* FByCustom;
    QSpinBox* FCustom;
    QGroupBox* FState;
    QCheckBox* FCustomStates;
    QGroupBox* FSec125;
    QSpinBox* FSec125Checks;
    QGroupBox* FContrib;
    QRadioButton* FNoConvert;
    QRadioButton* FConvert;
    QCheckBox* FAllowSec125;
    QCheckBox* FAllowContrib;
};

// --- Default values -------------------------------------------------------------

QString QuotedDefault(const QString& aValue)
{
    // Inner quotes are doubled before the outer pair is added, so that a"b is stored as "a""b" and
    // UnquotedDefault can restore it.
    QString v = aValue;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

// The reverse of QuotedDefault. Spaces around the text are cut but those inside the quotes are
// kept. Text without an enclosing pair is returned trimmed, and the length test keeps a single
// quote character from being taken for a pair.
QString UnquotedDefault(const QString& aText)
{
    QString t = aText.trimmed();
    if (t.size() >= 2 && t.front() == QLatin1Char('"') && t.back() == QLatin1Char('"'))
    {
        t = t.mid(1, t.size() - 2);
        t.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    return t;
}

// A row of the default-values grid: a field that no column supplies.
struct TImportDefaultRow
{
    // The field's name in the row model, used to look it up and to store its default; the caption
    // is for display only.
    QString Field;
    QString Caption;
    bool Active = false;
    // Kept while the row is inactive (which shows "N/A"), so a tick brings
    // the value back.
    QString Value;
};

// Lets the agent give a fixed value to fields without a column. FDefaultValues holds the lines of
// name and quoted value and outlives the grid, whose rows depend on the current associations. The
// rows are built from these lines on each visit and collected back into them before a rebuild and
// when saving.
class TframeZAVPageDefaults : public TframeZAVBasePage
{
public:
    TframeZAVPageDefaults(TImportWizardData& aData, QWidget* aParent) : TframeZAVBasePage(aData, aParent)
    {
        auto* box = new QVBoxLayout(this);
        TColumn<TImportDefaultRow> value =
            Column<TImportDefaultRow>(QStringLiteral("Value"), [](const TImportDefaultRow& r)
                                      { return r.Active ? r.Value : QStringLiteral("N/A"); });
        // The editor starts with the stored value, not with the text shown for an inactive row.
        value.EditValue = [](const TImportDefaultRow& r) { return QVariant(r.Value); };
        // Inactive rows cannot be edited.
        value.SetValue = [](TImportDefaultRow& r, const QVariant& aValue)
        {
            // Refusing the edit leaves the kept value untouched.
            if (!r.Active)
                return false;
            r.Value = aValue.toString();
            return true;
        };
        TColumn<TImportDefaultRow> field = TextColumn<TImportDefaultRow>(QStringLiteral("Field"), &TImportDefaultRow::Caption);
        // The field's own name, for whoever reads the grid.
        field.Data = [](const TImportDefaultRow& r, int aRole)
        { return aRole == Qt::UserRole ? QVariant(r.Field) : QVariant(); };
        FModel = new TColumnModel<TImportDefaultRow>(
            {field,
             CheckColumn<TImportDefaultRow>(QStringLiteral("Active"), &TImportDefaultRow::Active), value},
            this);
        // Column 1 is the tick box. Changing a value needs no follow-up, but a tick may have to
        // clear another row.
        FModel->OnEdited = [this](int aRow, int aColumn)
        {
            if (aColumn == 1)
                UpdateDefaultsGrid(aRow);
        };
        FGrid = Named(new QTableView(this), "vgrdDefaults");
        FGrid->setModel(FModel);
        FGrid->verticalHeader()->hide();
        FGrid->horizontalHeader()->setStretchLastSection(true);
        FGrid->setColumnWidth(0, 200);
        box->addWidget(FGrid);
    }
    TSMIImportPageType ImportPageType() const override { return ipDefaultValues; }
    int HelpContext() const override { return 23000; }
    void FocusPage() override { BuildDefaultsGrid(); }
    int FieldRow(const QString& aField) const
    {
        return FModel->FindRow([&aField](const TImportDefaultRow& r)
                               { return r.Field.compare(aField, Qt::CaseInsensitive) == 0; });
    }
    void BuildDefaultsGrid()
    {
        // Edits of the last visit are saved before the rows are replaced. An empty grid must not
        // be collected: right after a load it would wipe the lines that were just loaded.
        if (FModel->RowCount() > 0)
            CollectDefaultValues();
        QStringList fields;
        GetUnassignedFields(fields);
        // Calculation fields first, then information.
        std::stable_sort(fields.begin(), fields.end(), [this](const QString& a, const QString& b)
                         { return (Tag(a) == 3) < (Tag(b) == 3); });
        std::vector<TImportDefaultRow> rows;
        for (const QString& f : fields)
        {
            const TImportField& field = Data().Rows.Field(Data().Rows.FieldIndex(f));
            TImportDefaultRow row;
            row.Field = f;
            row.Caption = QStringLiteral("%1 (%2)").arg(field.Label, Tag(f) == 3 ? QStringLiteral("Information")
                                                                                 : QStringLiteral("Calculation"));
            // The rows start inactive and this value is only a suggestion. Local-tax fields begin
            // at zero; the others take the value from the lines, or else the row model's own
            // default.
            if (Data().Rows.IsLocalTaxField(f))
                row.Value = QStringLiteral("0");
            else
            {
                row.Value = UnquotedDefault(ListValue(f));
                if (row.Value.isEmpty())
                    row.Value = Data().Rows.GetDefaultFieldValue(f, QString()).toString();
            }
            rows.push_back(row);
        }
        // Only a line with a name and a value ticks a row. A line whose field has since been given
        // a column finds no row and is passed over.
        for (const QString& line : FDefaultValues)
        {
            // Split at the first equals sign only. The value is everything after it, so Memo="a=b"
            // gives the name Memo and the value a=b.
            const QString name = line.section(QLatin1Char('='), 0, 0).trimmed();
            const QString value = UnquotedDefault(line.section(QLatin1Char('='), 1));
            if (name.isEmpty() || value.isEmpty())
                continue;
            for (TImportDefaultRow& row : rows)
                if (row.Field.compare(name, Qt::CaseInsensitive) == 0)
                {
                    row.Active = true;
                    row.Value = value;
                    break;
                }
        }
        FModel->Reset(std::move(rows));
    }
    // A name the rows do not know counts as tag 2, so it sorts and reads as a calculation field.
    int Tag(const QString& aField) const
    {
        const int i = Data().Rows.FieldIndex(aField);
        return i >= 0 ? Data().Rows.Field(i).Tag : 2;
    }
    // Returns the value as it is stored, still quoted, or an empty string when the field has no
    // line.
    QString ListValue(const QString& aField) const
    {
        for (const QString& line : FDefaultValues)
            if (line.section(QLatin1Char('='), 0, 0).trimmed().compare(aField, Qt::CaseInsensitive) == 0)
                return line.section(QLatin1Char('='), 1);
        return QString();
    }
    bool Active(int aRow) const { return FModel->At(aRow).Active; }
    // A retirement date and a retirement age never both take a default:
    // ticking one clears the other.
    void UpdateDefaultsGrid(int aChangedRow)
    {
        // Clearing a tick cannot bring the two into conflict, so only a row that is now active is
        // looked at.
        if (aChangedRow < 0 || !Active(aChangedRow))
            return;
        const QString f = FModel->At(aChangedRow).Field;
        const QString other = f.compare(QStringLiteral("RetireDate"), Qt::CaseInsensitive) == 0 ? QStringLiteral("RetireAge")
                              : f.compare(QStringLiteral("RetireAge"), Qt::CaseInsensitive) == 0 ? QStringLiteral("RetireDate")
                                                                                              : QString();
        // Without a partner, or when the partner has a column of its own and so no row here, there
        // is nothing to clear.
        const int r = other.isEmpty() ? -1 : FieldRow(other);
        if (r >= 0)
            FModel->UpdateRow(r, [](TImportDefaultRow& aRow) { aRow.Active = false; });
    }
    // Rebuilds the lines from the grid alone. A ticked row without a value writes no line and
    // therefore comes back without its tick.
    void CollectDefaultValues()
    {
        FDefaultValues.clear();
        for (const TImportDefaultRow& row : FModel->Rows())
            if (row.Active && !row.Value.isEmpty())
                FDefaultValues << row.Field + QLatin1Char('=') + QuotedDefault(row.Value);
    }
    void SaveSettings() override
    {
        CollectDefaultValues();
        Settings().DefaultValues = FDefaultValues;
    }
    void LoadFromSettings() override
    {
        FDefaultValues = Settings().DefaultValues;
        // Removes the rows of the previous settings, so that the next build does not collect them
        // over the lines just loaded.
        FModel->Clear();
    }
    TColumnModel<TImportDefaultRow>* FModel;
    QTableView* FGrid;
    QStringList FDefaultValues;
};

// --- Auto increase ------------------------------------------------------------

class TframeZAVPageAutoInc : public TframeZAVBasePage
{
public:
    TframeZAVPageAutoInc(TImportWizardData& aData, QWidget* aParent) : TframeZAVBasePage(aData, aParent)
    {
        auto* box = new QVBoxLayout(this);
        FAllow = Named(new QCheckBox(QStringLiteral("Allow Auto-Increase on Current Contributions"), this), "lcbAllowAutoIncrase");
        box->addWidget(FAllow);
        // Has to exist before the first call of Percent, which makes its spin boxes children of
        // this group.
        FGroup = Named(new QGroupBox(QStringLiteral("Annual Increase Accounts"), this), "lgAutoInc");
        auto* form = new QFormLayout(FGroup);
        FAct = Combo(FGroup, "icbAutoIncAccount", {QStringLiteral("Pre-Tax Account"), QStringLiteral("Roth Account"), QStringLiteral("Both Accounts")});
        FPercent = Percent("curAnnualIncPercent");
        FOnly = Named(new QCheckBox(QStringLiteral("If the Participant is only making Contributions to One Account, Only Increase Contributsion to that Account"), FGroup), "lcbOnlyIncreaseWhenContributions");
        FDouble = Named(new QCheckBox(QStringLiteral("Double Increase when Only Increasing One Account"), FGroup), "lcbDoubleIncreaseWhenOnlyOneAccount");
        FMaxContrib = Percent("curMaxContrib");
        FHasMaxInc = Named(new QCheckBox(QStringLiteral("Limit Maximum Increase to Each Account"), FGroup), "lcbHasMaxInc");
        FMaxInc = Percent("curMaxInc");
        FError = Named(new QLabel(QStringLiteral("Error: Value for \"Limit Maximum Increase to Each Account\" must be greater than 0%."), FGroup), "lliMaxIncError");
        FError->setStyleSheet(QStringLiteral("color: red"));
        form->addRow(QStringLiteral("Account(s) for Auto-Increase"), FAct);
        form->addRow(QStringLiteral("Annual Increase per Account"), FPercent);
        form->addRow(FOnly);
        form->addRow(FDouble);
        form->addRow(QStringLiteral("Limit Maximum Contribution to Each Account"), FMaxContrib);
        form->addRow(FHasMaxInc, FMaxInc);
        form->addRow(FError);
        box->addWidget(FGroup);
        box->addStretch();
        // The toggled and value signals also fire when code changes a control, so their handler
        // depends on the loading counter to tell the user's changes from its own.
        for (QCheckBox* c : {FAllow, FOnly, FDouble, FHasMaxInc})
            connect(c, &QCheckBox::toggled, this, [this] { Changed(); });
        connect(FAct, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
        for (QDoubleSpinBox* e : {FPercent, FMaxContrib, FMaxInc})
            connect(e, &QDoubleSpinBox::valueChanged, this, [this] { Changed(); });
        LoadFromSettings();
    }
    QDoubleSpinBox* Percent(const char* aName)
    {
        auto* e = Named(new QDoubleSpinBox(FGroup), aName);
        e->setRange(0, 100);
        e->setDecimals(2);
        e->setSuffix(QStringLiteral("%"));
        return e;
    }
    // Common handler of the page's controls. While a load or UpdatePage is changing them it does
    // nothing, which also keeps UpdatePage from calling itself.
    void Changed()
    {
        if (FLoading > 0)
            return;
        DoDataChanged();
        UpdatePage();
    }
    TSMIImportPageType ImportPageType() const override { return ipAutoInc; }
    int HelpContext() const override { return 90700; }
    // Shown only when the auto-increase field is in use together with a plan contribution, in
    // percent or in dollars.
    bool PageVisible() const override
    {
        return Settings().FieldUsed(QStringLiteral("AutoInc")) &&
               (Settings().FieldUsed(QStringLiteral("QualifiedPlan_1_Percent")) ||
                Settings().FieldUsed(QStringLiteral("QualifiedPlan_1_Dollar")));
    }
    // The maximum contribution may not be 0, and the maximum increase may be 0 only while its
    // limit is not ticked.
    bool PageOkay() const override { return FMaxContrib->value() != 0 && (!FHasMaxInc->isChecked() || FMaxInc->value() != 0); }
    void FocusPage() override
    {
        FAllow->setFocus();
        UpdatePage();
    }
    // Works from the top down: the account choice needs a Roth field in use, the single-account
    // option needs both accounts chosen, and the double increase needs that option ticked. Each
    // step reads the enabled state set just before it, so the order matters.
    void UpdatePage() override
    {
        // Resetting the account below fires its change signal, which would lead back here.
        ++FLoading;
        FGroup->setEnabled(FAllow->isChecked());
        const bool roth = Settings().FieldUsed(QStringLiteral("QualifiedPlan_1_RothPercent")) ||
                          Settings().FieldUsed(QStringLiteral("QualifiedPlan_1_RothDollar"));
        FAct->setEnabled(roth);
        // Without a Roth field only the first entry, the pre-tax account, makes sense, so a choice
        // from earlier settings is put back to it.
        if (!roth)
            FAct->setCurrentIndex(0);
        FOnly->setEnabled(FAct->isEnabled() && FAct->currentIndex() == smaiaBoth);
        FDouble->setEnabled(FOnly->isEnabled() && FOnly->isChecked());
        FMaxInc->setEnabled(FHasMaxInc->isChecked());
        // Marks the field that keeps PageOkay from passing; the red line below does the same for
        // the increase limit.
        FMaxContrib->setStyleSheet(FMaxContrib->value() == 0 ? QStringLiteral("background: #ffd0d0") : QString());
        FError->setVisible(FHasMaxInc->isChecked() && FMaxInc->value() == 0);
        --FLoading;
    }
    void SaveSettings() override
    {
        TSMIAutoIncConfig& a = Settings().AutoIncConfig;
        a.Active = FAllow->isChecked();
        // The index is the enum value, so the order of the three account texts must not change.
        a.Act = TSMAutoIncAct(FAct->currentIndex());
        a.Percent = FPercent->value();
        a.OnlyIncActWithContribs = FOnly->isChecked();
        a.DoubleIncWhenOnlyOneAct = FDouble->isChecked();
        a.MaxActContrib = FMaxContrib->value();
        a.HasMaxInc = FHasMaxInc->isChecked();
        a.MaxInc = FMaxInc->value();
    }
    void LoadFromSettings() override
    {
        ++FLoading;
        const TSMIAutoIncConfig& a = Settings().AutoIncConfig;
        FAllow->setChecked(a.Active);
        FAct->setCurrentIndex(int(a.Act));
        FPercent->setValue(a.Percent);
        FOnly->setChecked(a.OnlyIncActWithContribs);
        FDouble->setChecked(a.DoubleIncWhenOnlyOneAct);
        FMaxContrib->setValue(a.MaxActContrib);
        FHasMaxInc->setChecked(a.HasMaxInc);
        FMaxInc->setValue(a.MaxInc);
        --FLoading;
        // Called once the counter is down, with every control filled, since the states depend on
        // one another.
        UpdatePage();
    }
    QCheckBox* FAllow;
    QGroupBox* FGroup = nullptr;
    QComboBox* FAct;
    QDoubleSpinBox* FPercent;
    QCheckBox* FOnly;
    QCheckBox* FDouble;
    QDoubleSpinBox* FMaxContrib;
    QCheckBox* FHasMaxInc;
    QDoubleSpinBox* FMaxInc;
    QLabel* FError;
};

// --- Preview ----------------------------------------------------------------------

class TframeZAVPagePreview : public TframeZAVBasePage
{
public:
    TframeZAVPagePreview(TImportWizardData& aData, QWidget* aParent) : TframeZAVBasePage(aData, aParent)
    {
        auto* box = new QVBoxLayout(this);
        FGrid = Named(new QTableView(this), "grdPreview");
        FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
        box->addWidget(FGrid);
        FErrorGroup = Named(new QGroupBox(this), "lgImportError");
        auto* eb = new QVBoxLayout(FErrorGroup);
        eb->addWidget(new QLabel(QStringLiteral("Importing data did not succeed. The following message was returned:"), FErrorGroup));
        FError = Named(new QLabel(FErrorGroup), "lliErrorMsg");
        FError->setWordWrap(true);
        eb->addWidget(FError);
        eb->addStretch();
        box->addWidget(FErrorGroup);
        FErrorGroup->hide();
    }
    TSMIImportPageType ImportPageType() const override { return ipPreview; }
    int HelpContext() const override { return 55000; }
    // Reads the complete source into the shared rows each time the page is shown, so the preview
    // and the later import follow the latest settings. The result is either the filled grid or the
    // message, never both.
    void FocusPage() override
    {
        QString error;
        bool ok = false;
        {
            // The inner block ends the progress window's life before the grid or the error
            // appears.
            TfrmZAVImportProgress progress(window());
            progress.SetStepNumber(1);
            progress.SetStepDescription(QStringLiteral("Loading Data into Memory..."));
            // A wizard that is not on screen shows no progress window either, though the progress
            // object still counts the steps.
            if (window()->isVisible())
                progress.show();
            TImportReadCallbacks cb;
            // The reader gets the progress window's answer back with each step.
            cb.Progress = [&](int aDone, int aTotal) { return progress.Step(aDone, aTotal); };
            cb.AskContinue = [](const QString& aMessage)
            { return MessageDlg(aMessage + QStringLiteral("\n\nContinue importing?"), mtConfirmation, mbYesNo) == mrYes; };
            // Loaded before reading, because the paychecks per year come from the employer and its
            // local-tax fields must be in the rows.
            Data().LoadEmployer();
            ok = LoadImportData(Settings(), Data().Rows, Data().EmployerPayPerYear(), cb, error, &Notes);
        }
        FGrid->setVisible(ok);
        FErrorGroup->setVisible(!ok);
        FError->setText(error);
        if (ok)
            FillGrid();
    }
    void FillGrid()
    {
        QStringList fields;
        GetImportedFieldNames(false, true, fields);
        // Leaves out names the row model does not know and repeated ones, compared without regard
        // to case, so each field gets one column.
        QStringList shown;
        for (const QString& f : fields)
            if (Data().Rows.FieldIndex(f) >= 0 && !shown.contains(f, Qt::CaseInsensitive))
                shown << f;
        // A row of the grid is a row number of the import rows: the values
        // are read as they are shown, never copied (an import may have tens
        // of thousands of rows).
        std::vector<TColumn<int>> columns;
        // The columns keep this reference and read through it whenever a cell is drawn. That works
        // because the rows belong to the wizard's shared data and not to this method.
        const TImportRowModel& rows = Data().Rows;
        for (const QString& f : shown)
        {
            // Looked up once for the column instead of for each cell.
            const int field = rows.FieldIndex(f);
            columns.push_back(
                Column<int>(f, [&rows, field](int aRow) { return rows.Row(aRow).value(field).toString(); }));
        }
        auto* model = new TColumnModel<int>(std::move(columns), FGrid);
        std::vector<int> numbers(std::size_t(rows.RowCount()));
        // Numbers the rows from 0, so with three import rows the model holds 0, 1 and 2.
        std::iota(numbers.begin(), numbers.end(), 0);
        model->Reset(std::move(numbers));
        // As with the association grid, the new model is set before the old one is deleted, and
        // only a model owned by this grid is deleted.
        QAbstractItemModel* old = FGrid->model();
        FGrid->setModel(model);
        if (old && old->parent() == FGrid)
            delete old;
        // Sized to the first screenful of rows, not to every row.
        FGrid->horizontalHeader()->setResizeContentsPrecision(50);
        FGrid->resizeColumnsToContents();
    }
    QTableView* FGrid;
    QGroupBox* FErrorGroup;
    QLabel* FError;
    // Filled by the reader during the load.
    QStringList Notes;
};

// --- Group name ---------------------------------------------------------------------

class TframeZAVPageNameGroup : public TframeZAVBasePage
{
public:
    TframeZAVPageNameGroup(TImportWizardData& aData, QWidget* aParent) : TframeZAVBasePage(aData, aParent)
    {
        auto* box = new QVBoxLayout(this);
        FUse = Named(new QCheckBox(QStringLiteral("Associate Imported Data with a Group"), this), "chkNameImportGroup");
        box->addWidget(FUse);
        auto* form = new QFormLayout;
        FNew = Named(new QRadioButton(QStringLiteral("Create a New Group"), this), "rbtnUseNewGroup");
        FNewName = Named(new QLineEdit(this), "edtNewGroupName");
        FExisting = Named(new QRadioButton(QStringLiteral("Import into an Existing Group"), this), "rbtnUseExistingGroup");
        FGroups = Named(new QComboBox(this), "icbExistingGroupName");
        form->addRow(FNew);
        form->addRow(QStringLiteral("Group Name"), FNewName);
        form->addRow(FExisting);
        form->addRow(QStringLiteral("Group Name"), FGroups);
        box->addLayout(form);
        box->addStretch();
        // Preselects the new group, so that ticking the box above is enough to go on to a name.
        FNew->setChecked(true);
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{FUse, FNew, FExisting})
            connect(b, &QAbstractButton::clicked, this, [this] { Changed(); });
        connect(FNewName, &QLineEdit::textChanged, this, [this] { Changed(); });
        connect(FGroups, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    }
    void Changed()
    {
        if (FLoading > 0)
            return;
        DoDataChanged();
        UpdatePage();
    }
    TSMIImportPageType ImportPageType() const override { return ipNameGroup; }
    int HelpContext() const override { return 23100; }
    // Fills the list of groups from the database and keeps the selected one by its id. The counter
    // covers the index changes caused by clearing and filling.
    void SetupPage() override
    {
        ++FLoading;
        const int keep = FGroups->currentData().toInt();
        FGroups->clear();
        Data().DB.ForEachRow(QStringLiteral("select Group_Id, Group_Name from GroupInfo order by Group_Name"), {},
                             [this](const TDBRow& aRow) { FGroups->addItem(aRow.Value(1).toString(), aRow.Value(0).toInt()); });
        FGroups->setCurrentIndex(FGroups->findData(keep));
        --FLoading;
        UpdatePage();
    }
    // -1 without a selection, which PageOkay does not accept for an existing group.
    int GroupID() const { return FGroups->currentIndex() >= 0 ? FGroups->currentData().toInt() : -1; }
    void UpdatePage() override
    {
        FNew->setEnabled(FUse->isChecked());
        FExisting->setEnabled(FUse->isChecked());
        FNewName->setEnabled(FUse->isChecked() && FNew->isChecked());
        FGroups->setEnabled(FUse->isChecked() && FExisting->isChecked());
    }
    // Without a group nothing is required. A new group needs a name of at least two characters, an
    // existing one a valid selection.
    bool PageOkay() const override
    {
        if (!FUse->isChecked())
            return true;
        if (FNew->isChecked())
            return FNewName->text().size() > 1;
        if (FExisting->isChecked())
            return GroupID() > 0;
        return false;
    }
    void FocusPage() override
    {
        UpdatePage();
        FUse->setFocus();
    }
    void SaveSettings() override
    {
        TSMIGroupConfig& g = Settings().GroupConfig;
        // Both flags need the box at the top, so at most one is set and neither when no group is
        // wanted. Name and id are stored in any case and reappear when the box is ticked again.
        g.CreateNewGroup = FUse->isChecked() && FNew->isChecked();
        g.UseExistingGroup = FUse->isChecked() && FExisting->isChecked();
        g.NewGroupName = FNewName->text();
        g.ExistingGroupID = GroupID();
    }
    void LoadFromSettings() override
    {
        ++FLoading;
        const TSMIGroupConfig& g = Settings().GroupConfig;
        // Whether a group is used at all is not stored on its own; it follows from either flag.
        // With neither set, the new-group button is the one selected below.
        FUse->setChecked(g.CreateNewGroup || g.UseExistingGroup);
        (g.UseExistingGroup ? FExisting : FNew)->setChecked(true);
        FNewName->setText(g.NewGroupName);
        // A group that no longer exists leaves the list without a selection.
        FGroups->setCurrentIndex(FGroups->findData(g.ExistingGroupID));
        --FLoading;
        UpdatePage();
    }
    QCheckBox* FUse;
    QRadioButton* FNew;
    QLineEdit* FNewName;
    QRadioButton* FExisting;
    QComboBox* FGroups;
};

// --- Import action ----------------------------------------------------------------

class TframeZAVPageImportAction : public TframeZAVBasePage
{
public:
    TframeZAVPageImportAction(TImportWizardData& aData, QWidget* aParent) : TframeZAVBasePage(aData, aParent)
    {
        auto* box = new QVBoxLayout(this);
        FActions = new QButtonGroup(this);
        const QStringList actions{
            QStringLiteral("Add all data to the PELX client data file."),
            QStringLiteral("If the client exists, update the record, otherwise add as a new client."),
            QStringLiteral("If the client exists, update the record, otherwise do NOT add as a new client"),
            QStringLiteral("If the client exists, do not update record, otherwise add record.")};
        // The index becomes the button's id and is cast to the action type when saving, so the
        // order of the four texts is fixed.
        for (int i = 0; i < actions.size(); ++i)
        {
            auto* b = new QRadioButton(actions[i], this);
            b->setObjectName(QStringLiteral("rbtnAction%1").arg(i));
            FActions->addButton(b, i);
            box->addWidget(b);
        }
        FExistsGroup = Named(new QGroupBox(QStringLiteral("Record Exists if"), this), "lgRecordExists");
        auto* eb = new QVBoxLayout(FExistsGroup);
        FConditions = new QButtonGroup(this);
        const QStringList conditions{QStringLiteral("Social Security numbers match."),
                                     QStringLiteral("First Name and Last Name match."),
                                     QStringLiteral("First Name, Last Name and Employer File match.")};
        // The ids start at 1, which leaves 0 to mean that no condition is chosen.
        for (int i = 0; i < conditions.size(); ++i)
        {
            auto* b = new QRadioButton(conditions[i], FExistsGroup);
            b->setObjectName(QStringLiteral("rbtnRecordExists%1").arg(i + 1));
            FConditions->addButton(b, i + 1);
            eb->addWidget(b);
        }
        FCase = Named(new QCheckBox(QStringLiteral("Names are Case Sensitive when Importing"), FExistsGroup), "chkNamesAreCaseSensitive");
        eb->addWidget(FCase);
        box->addWidget(FExistsGroup);
        box->addStretch();
        for (QAbstractButton* b : FActions->buttons() + FConditions->buttons())
            connect(b, &QAbstractButton::clicked, this, [this] { if (FLoading == 0) { UpdatePage(); DoDataChanged(); } });
    }
    TSMIImportPageType ImportPageType() const override { return ipImportAction; }
    int HelpContext() const override { return 23200; }
    int Action() const { return FActions->checkedId(); }
    // The chosen condition as an id, or 0 for none. A match by Social Security number counts only
    // while its button is enabled: if the number is no longer imported, the button may still be
    // checked but cannot be used.
    int Condition() const
    {
        const int c = FConditions->checkedId();
        if (c == 1)
            return FConditions->button(1)->isEnabled() ? 1 : 0;
        return c > 0 ? c : 0;
    }
    void UpdatePage() override
    {
        // The first action adds everything and looks for no existing record, so the conditions
        // apply only to the other three.
        const bool matches = Action() >= 1 && Action() <= 3;
        FExistsGroup->setEnabled(matches);
        // Comes before the next line, because Condition asks whether this button is enabled.
        FConditions->button(1)->setEnabled(matches && FieldImported(QStringLiteral("SSN")));
        FCase->setEnabled(matches && (Condition() == 2 || Condition() == 3));
    }
    // No action gives -1 and fails. Adding everything passes at once; the other actions also need
    // a usable condition.
    bool PageOkay() const override
    {
        const int a = Action();
        return a >= 0 && (a == 0 || a > 3 || Condition() != 0);
    }
    void FocusPage() override
    {
        if (FActions->checkedButton())
            FActions->checkedButton()->setFocus();
        UpdatePage();
    }
    void SaveSettings() override
    {
        // With no action checked the id is -1, which is stored as the first action.
        Settings().ImportActionType = TSMIImportActionType(qMax(0, Action()));
        Settings().RecordExistsCondition = TSMIImportRecordExists(Condition());
        Settings().RecordExistsCaseSensitive = FCase->isChecked();
    }
    void LoadFromSettings() override
    {
        ++FLoading;
        // The lookup gives null for an id without a button, which here leaves the buttons alone
        // and, for the condition value 0, leaves all three unchecked.
        if (QAbstractButton* b = FActions->button(int(Settings().ImportActionType)))
            b->setChecked(true);
        // An exclusive group would not let its checked button be cleared.
        FConditions->setExclusive(false);
        for (QAbstractButton* b : FConditions->buttons())
            b->setChecked(false);
        if (QAbstractButton* b = FConditions->button(int(Settings().RecordExistsCondition)))
            b->setChecked(true);
        FConditions->setExclusive(true);
        FCase->setChecked(Settings().RecordExistsCaseSensitive);
        --FLoading;
        UpdatePage();
    }
    QButtonGroup* FActions;
    QButtonGroup* FConditions;
    QGroupBox* FExistsGroup;
    QCheckBox* FCase;
};

// --- Merge fields ---------------------------------------------------------------------

class TframeZAVPageMergeConfig : public TframeZAVBasePage
{
public:
    TframeZAVPageMergeConfig(TImportWizardData& aData, QWidget* aParent) : TframeZAVBasePage(aData, aParent)
    {
        auto* box = new QVBoxLayout(this);
        auto* group = new QGroupBox(QStringLiteral("When a Record Exists in the Database"), this);
        auto* gb = new QVBoxLayout(group);
        FAll = Named(new QRadioButton(QStringLiteral("Update All Fields when Data is Imported."), group), "rbtnMergeAllFields");
        FSelected = Named(new QRadioButton(QStringLiteral("Update Only Selected Fields when Record Exists"), group), "rbtnMergeSelectedFields");
        gb->addWidget(FAll);
        gb->addWidget(FSelected);
        box->addWidget(group);
        FFieldsGroup = Named(new QGroupBox(QStringLiteral("Selected Field(s) to Update"), this), "lgSelectedFields");
        auto* fb = new QVBoxLayout(FFieldsGroup);
        FList = Named(new QListWidget(FFieldsGroup), "chklstSelectedMergeFields");
        fb->addWidget(FList);
        auto* buttons = new QHBoxLayout;
        auto* all = Named(new QPushButton(QStringLiteral("Select &All"), FFieldsGroup), "btnSelectAll");
        auto* none = Named(new QPushButton(QStringLiteral("Clea&r All"), FFieldsGroup), "btnClearAll");
        buttons->addWidget(all);
        buttons->addWidget(none);
        buttons->addStretch();
        fb->addLayout(buttons);
        box->addWidget(FFieldsGroup, 1);
        for (QRadioButton* b : {FAll, FSelected})
            connect(b, &QRadioButton::clicked, this, [this] { DoDataChanged(); UpdatePage(); });
        connect(all, &QPushButton::clicked, this, [this] { CheckAll(true); });
        connect(none, &QPushButton::clicked, this, [this] { CheckAll(false); });
        // Ticks set by code fire this signal too; the counter keeps a half-filled list from being
        // collected.
        connect(FList, &QListWidget::itemChanged, this, [this] { if (FLoading == 0) CollectUnmerged(); });
        FAll->setChecked(true);
    }
    TSMIImportPageType ImportPageType() const override { return ipMergeFields; }
    int HelpContext() const override { return 58000; }
    // Field merging matters only for the two actions that can update an existing record, so the
    // action page has to be saved first.
    bool PageVisible() const override
    {
        return Settings().ImportActionType == iatUpdateAdd || Settings().ImportActionType == iatUpdateOnly;
    }
    bool PageOkay() const override { return FAll->isChecked() || FSelected->isChecked(); }
    // The fields depend on the current associations, so the list is built on each visit. What is
    // remembered is the unticked names, so a field that is new since the last visit starts out
    // ticked.
    void FocusPage() override
    {
        ++FLoading;
        QStringList fields;
        GetMergeFieldNames(fields);
        FList->clear();
        for (const QString& f : fields)
        {
            auto* item = new QListWidgetItem(f, FList);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(FUnmerged.contains(f, Qt::CaseInsensitive) ? Qt::Unchecked : Qt::Checked);
        }
        --FLoading;
        UpdatePage();
    }
    void UpdatePage() override { FFieldsGroup->setEnabled(FSelected->isChecked()); }
    // Changes the ticks under the counter and collects once at the end, instead of once for each
    // item.
    void CheckAll(bool aChecked)
    {
        ++FLoading;
        for (int i = 0; i < FList->count(); ++i)
            FList->item(i)->setCheckState(aChecked ? Qt::Checked : Qt::Unchecked);
        --FLoading;
        CollectUnmerged();
    }
    // Starts from nothing and keeps only names that are in the list now.
    void CollectUnmerged()
    {
        FUnmerged.clear();
        for (int i = 0; i < FList->count(); ++i)
            if (FList->item(i)->checkState() != Qt::Checked)
                FUnmerged << FList->item(i)->text();
    }
    void SaveSettings() override
    {
        TSMImportSettings& s = Settings();
        s.MergeFieldOption = FAll->isChecked() ? imfoAllFields : FSelected->isChecked() ? imfoSelectedFields : imfoNone;
        s.UnmergedFields = FUnmerged;
        // The list of fields to update is rebuilt each time and stays empty unless this page
        // applies and the selected-fields option is on. The unticked names are kept separately, so
        // the choice is not lost when the option changes.
        s.MergeFields.clear();
        if (PageVisible() && s.MergeFieldOption == imfoSelectedFields)
            for (int i = 0; i < FList->count(); ++i)
                if (FList->item(i)->checkState() == Qt::Checked)
                    s.MergeFields << FList->item(i)->text();
    }
    void LoadFromSettings() override
    {
        // Only the names are taken over here; the list itself is filled from them when the page is
        // shown.
        FUnmerged = Settings().UnmergedFields;
        (Settings().MergeFieldOption == imfoSelectedFields ? FSelected : FAll)->setChecked(true);
        UpdatePage();
    }
    QRadioButton* FAll;
    QRadioButton* FSelected;
    QGroupBox* FFieldsGroup;
    QListWidget* FList;
    QStringList FUnmerged;
};

// --- Finished -----------------------------------------------------------------------

class TframeZAVPageFinished : public TframeZAVBasePage
{
public:
    TframeZAVPageFinished(TImportWizardData& aData, QWidget* aParent) : TframeZAVBasePage(aData, aParent)
    {
        auto* box = new QVBoxLayout(this);
        FSave = Named(new QCheckBox(QStringLiteral("Save settings"), this), "chkSaveImportSettings");
        box->addWidget(FSave);
        FGroup = Named(new QGroupBox(this), "lgSettings");
        auto* form = new QFormLayout(FGroup);
        FName = Named(new QLineEdit(FGroup), "edtImportSettingName");
        FName->setMaxLength(25);
        FOverwrite = Named(new QCheckBox(QStringLiteral("Overwrite Existing Import Settings if it Exist"), FGroup), "chkOverwriteExisting");
        form->addRow(QStringLiteral("Import Settings Name"), FName);
        form->addRow(FOverwrite);
        box->addWidget(FGroup);
        FImport = Named(new QPushButton(QStringLiteral("&Import\nDatabase"), this), "btnImportData");
        FImport->setMinimumSize(120, 60);
        box->addWidget(FImport, 0, Qt::AlignCenter);
        box->addStretch();
        connect(FSave, &QCheckBox::toggled, this, [this] { UpdatePage(); });
        connect(FName, &QLineEdit::textChanged, this, [this] { UpdatePage(); });
        connect(FImport, &QPushButton::clicked, this, [this] { Import(); });
        // Neither signal fires before the first change, so the starting state is set here.
        UpdatePage();
    }
    TSMIImportPageType ImportPageType() const override { return ipFinished; }
    int HelpContext() const override { return 23300; }
    // The import is possible without saving the settings, or with a name of at least two
    // characters once outer spaces are cut.
    void UpdatePage() override
    {
        FGroup->setEnabled(FSave->isChecked());
        FImport->setEnabled(!FSave->isChecked() || FName->text().trimmed().size() >= 2);
    }
    void FocusPage() override { FSave->setFocus(); }
    void LoadFromSettings() override
    {
        FSave->setChecked(Settings().SaveSettings);
        FName->setText(Settings().SaveName);
        FOverwrite->setChecked(Settings().Overwrite);
    }
    // Runs the import from start to end: stores the settings if wanted, completes the field lists,
    // writes the rows loaded by the preview page, shows the log and asks the window to close.
    void Import()
    {
        TSMImportSettings& s = Settings();
        s.SaveSettings = FSave->isChecked();
        s.SaveName = FName->text().trimmed();
        s.Overwrite = FOverwrite->isChecked();
        // If the settings are to be saved and that does not succeed, nothing is imported and the
        // wizard stays open, so the agent can change the name or allow overwriting.
        if (s.SaveSettings && !DoSaveSettingsToDB(s.SaveName, s.Overwrite))
            return;
        // The writer takes its field lists from the settings, so they are completed before it is
        // created. A list the agent selected on the merge page is left as it is.
        s.FillImportedFields();
        if (s.MergeFieldOption != imfoSelectedFields)
            s.FillMergeFields();
        TUiBusy busy;
        TfrmZAVImportProgress progress(window());
        // Step 1 was loading the data on the preview page.
        progress.SetStepNumber(2);
        progress.SetStepDescription(QStringLiteral("Importing Client Data to Database"));
        if (window()->isVisible())
            progress.show();
        TImportWriterServices services{Data().Defaults, Data().AgentID, Data().Employers.get()};
        // Called by the writer as it goes along. The hook runs after the step is shown, and the
        // abort state is read last, so an abort made in either one counts for this very call;
        // returning false asks the writer to stop.
        services.Progress = [&](int aDone, int aTotal)
        {
            progress.Step(aDone, aTotal);
            if (Data().OnWriteProgress)
                Data().OnWriteProgress(progress);
            return !progress.Abort();
        };
        TImportWriter writer(Data().DB, s, Data().Rows, services);
        // False when the import did not run to its end. The log is shown in both cases.
        Data().ImportCompleted = writer.LoadDataSetToDatabase(s.ImportActionType, s.RecordExistsCondition, s.RecordExistsCaseSensitive);
        // The progress window exists until this method returns, so it gives up its place on top
        // and is hidden before the log opens.
        progress.setWindowFlag(Qt::WindowStaysOnTopHint, false);
        progress.hide();
        TfrmZAVImportLog log(window());
        // The log window gets a pointer into the writer, which therefore has to live until the log
        // is closed.
        log.SetImportLog(&writer.ImportLog());
        // Taken before the log is shown, so it is already set when the ShowLog hook runs.
        Data().ImportMessage = log.MessageText();
        if (Data().ShowLog)
            Data().ShowLog(log);
        else
            ShowModalDimmed(&log);
        // Comes last, after the log has been closed, and also follows an import that was stopped
        // early.
        DoRequestClose();
    }
    QCheckBox* FSave;
    QGroupBox* FGroup;
    QLineEdit* FName;
    QCheckBox* FOverwrite;
    QPushButton* FImport;
};

} // namespace

// The order is the order of the wizard's steps and must match TSMIImportPageType. Later pages read
// what earlier ones saved: the associations need file, format and employer, and the preview needs
// the associations, conversions and defaults. Each page is a child of aParent, which owns it; the
// vector holds plain pointers.
std::vector<TframeZAVBasePage*> CreateImportWizardPages(TImportWizardData& aData, QWidget* aParent)
{
    return {new TframeZAVPageWelcome(aData, aParent),     new TframeZAVPageFileType(aData, aParent),
            new TframeZAVPageFileName(aData, aParent),    new TframeZAVPageTextFileSettings(aData, aParent),
            new TframeZAVPageDataConfig(aData, aParent),  new TframeZAVPageEmployer(aData, aParent),
            new TframeZAVPageColumnSettings(aData, aParent), new TframeZAVPageFieldAssn(aData, aParent),
            new TframeZAVPageConvertData(aData, aParent), new TframeZAVPageDefaults(aData, aParent),
            new TframeZAVPageAutoInc(aData, aParent),     new TframeZAVPagePreview(aData, aParent),
            new TframeZAVPageNameGroup(aData, aParent),   new TframeZAVPageImportAction(aData, aParent),
            new TframeZAVPageMergeConfig(aData, aParent), new TframeZAVPageFinished(aData, aParent)};
}
