/*
 * Edits the stored layouts of the contribution analysis report: a picker in the header chooses
 * one, nine pages of controls show its options, and rules enable, hide or limit controls as the
 * options change. A stored layout is loaded into a local object, copied into FEdit and pushed to
 * the controls by FBinder; saving runs the same bindings backwards and writes the result through
 * FDM. The pages must be built before the bindings and change handlers are attached, since both
 * work on the finished controls. FLoading is a counter the handlers share: while it is above zero,
 * values set by code do not count as the user's edits.
 */
#include "batch/ui/BPReportLayoutEditor.h"

#include "batch/ui/BPLayoutEditorLogic.h"
#include "batch/ui/BPRothIncTiers.h"
#include "batch/ui/NewBPConfig.h"
#include "core/IUi.h"
#include "core/types/Exception.h"
#include "core/types/FormatPictures.h"
#include "core/types/IniFiles.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace bplayouteditor_detail {

// The getter and setter of a plain member for the binder.
template <class T, class V>
auto Get(V T::*aMember)
{
    // Returns a copy, so a control works on its own value until the matching setter writes it
    // back.
    return [aMember](T* aObject) -> V { return aObject->*aMember; };
}
// Deduces the object and value types from the member pointer just as Get does, so a Get and Set
// pair over one member deals in the same type.
template <class T, class V>
auto Set(V T::*aMember)
{
    return [aMember](T* aObject, V aValue) { aObject->*aMember = aValue; };
}

// The position of a caption becomes the item's value: the third caption gets 2. The caption arrays
// must therefore stand in the order of the values the layout stores; a caption inserted in the
// middle would shift the meaning of the ones after it.
template <std::size_t N>
std::vector<std::pair<QString, int>> CaptionItems(const std::array<const char*, N>& aCaptions)
{
    std::vector<std::pair<QString, int>> items;
    for (std::size_t i = 0; i < N; ++i)
        items.emplace_back(QString::fromLatin1(aCaptions[i]), int(i));
    return items;
}

// The item of a control (its caption goes with it), else the control.
QWidget* ItemOrSelf(QWidget* aControl)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        return item;
    return aControl;
}
// Goes through the layout item where there is one, so that the caption is greyed together with its
// control. Whole groups are switched directly with setEnabled in ApplyRules.
void Enable(QWidget* aControl, bool aEnabled)
{
    ItemOrSelf(aControl)->setEnabled(aEnabled);
}
// Acts on the layout item where there is one, so that no lone caption stays behind for a hidden
// control.
void Show(QWidget* aControl, bool aVisible)
{
    ItemOrSelf(aControl)->setVisible(aVisible);
}

// A combo with nothing chosen yields aDefault rather than 0, because 0 is a valid item value from
// CaptionItems. Callers pass -1 to detect a missing choice, or the option the rules should assume
// in that case.
int ComboValue(const TImageComboBox* aCombo, int aDefault = -1)
{
    const QVariant value = aCombo->EditValue();
    return value.isValid() && !value.isNull() ? value.toInt() : aDefault;
}

// The error style of the editor's texts.
const QColor BPErrorColor(0xc0, 0x00, 0x00);

// The value is already in percent and is not scaled: 5 gives "5.00%" and 0.05 gives "0.05%".
QString PercentText(double aValue)
{
    return QString::number(aValue, 'f', 2) + u'%';
}

// The button group, not the parent widget, keeps the choice exclusive, because the radios are
// placed through layout items. aID is what the group reports for the button, so it has to be the
// enumerator wherever the ID is read back, as in StoreRothOptions.
QRadioButton* AddRadio(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, QButtonGroup* aButtons,
                       int aID)
{
    auto* radio = new QRadioButton(aCaption);
    radio->setObjectName(aName);
    aButtons->addButton(radio, aID);
    AddLayoutItem(aGroup, DefaultLayoutItemName(aName), QString(), radio);
    return radio;
}

// Returns the group and not the label, so that a caller can show or hide the whole note with its
// caption, as ApplyRules does with lgCurrAutoIncNote.
TLayoutGroup* AddNote(TLayoutGroup* aParent, const QString& aName, const QString& aCaption, const QString& aText)
{
    TLayoutGroup* group = AddLayoutGroup(aParent, aName, aCaption);
    auto* label = new QLabel(aText);
    label->setWordWrap(true);
    label->setObjectName(aName + u"Text"_s);
    group->Add(label);
    return group;
}

// A value grid over its rows with the count field above it.
QTableView* AddValueGrid(TLayoutGroup* aGroup, const QString& aName, TBPValueModel* aRows)
{
    QTableView* grid = AddGrid(aGroup, aName, QString(), aRows);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The height is kept between 110 and 190 pixels, so a long list scrolls inside the grid
    // instead of stretching the page.
    grid->setMinimumHeight(110);
    grid->setMaximumHeight(190);
    return grid;
}

// Builds the number column that the value grids share. aText formats the number for display;
// aAccept may adjust an entered number and tells whether it is allowed. The edit value is the raw
// number, not the formatted text.
TColumn<TBPValueRow> ValueColumn(const QString& aCaption, std::function<QString(double)> aText,
                                 std::function<bool(double&)> aAccept)
{
    TColumn<TBPValueRow> column;
    column.Caption = aCaption;
    column.Text = [aText](const TBPValueRow& aRow) { return aText(aRow.Value); };
    column.EditValue = [](const TBPValueRow& aRow) { return QVariant(aRow.Value); };
    column.SetValue = [aAccept](TBPValueRow& aRow, const QVariant& aValue) {
        double value = 0;
        bool ok = false;
        // A number, or text that QVariant converts itself, passes at once. Text such as "5.00%"
        // fails there and goes on to ParseFormattedNumber; the entry is refused as unreadable if
        // both fail.
        value = aValue.toDouble(&ok);
        if (!ok && !ParseFormattedNumber(aValue.toString(), value))
            return false;
        // aAccept works on the local copy and may round it. The row is written after it agrees, so
        // a refused entry leaves the old value in place.
        if (!aAccept(value))
            return false;
        aRow.Value = value;
        return true;
    };
    column.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    return column;
}

std::function<bool(double&)> Range(double aMin, double aMax, int aDecimals)
{
    return [aMin, aMax, aDecimals](double& aValue) {
        const double scale = std::pow(10.0, aDecimals);
        aValue = std::round(aValue * scale) / scale;
        // The margin of 1e-9 absorbs binary rounding errors, so that a value meant to equal a
        // limit is not refused.
        return aValue >= aMin - 1e-9 && aValue <= aMax + 1e-9;
    };
}

}   // namespace bplayouteditor_detail

using namespace bplayouteditor_detail;

// ------------------------------------------------------------ value grids

// The value grids' header captions change with the layout's options.
class TBPValueGridModel : public TBPValueModel
{
public:
    using TBPValueModel::TBPValueModel;
    // Overrides the caption of the first column; while it is empty, the column's own caption
    // shows.
    QString Caption0;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override
    {
        if (aSection == 0 && aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole && !Caption0.isEmpty())
            return Caption0;
        return TBPValueModel::headerData(aSection, aOrientation, aRole);
    }
    // An unchanged caption sends no signal. UpdateContribColumn calls this whenever the rules are
    // applied, and the header would otherwise be refreshed each time.
    void SetCaption0(const QString& aCaption)
    {
        if (Caption0 == aCaption)
            return;
        Caption0 = aCaption;
        emit headerDataChanged(Qt::Horizontal, 0, 0);
    }
};

// ---------------------------------------------------------------- dialogs

TBPLayoutEditorDialogs TBPLayoutEditorDialogs::Shown()
{
    // The questions to the user are held as replaceable functions. The editor tests each one
    // before calling it and treats an empty function like a cancelled dialog.
    TBPLayoutEditorDialogs d;
    d.AskText = [](QWidget* aOwner, const QString& aCaption, const QString& aPrompt, QString& aText) {
        bool ok = false;
        // aText is both the proposal and the result; on Cancel it keeps the proposal.
        const QString text = QInputDialog::getText(aOwner, aCaption, aPrompt, QLineEdit::Normal, aText, &ok);
        if (ok)
            aText = text;
        return ok;
    };
    d.NewLayout = [](TfrmNewBPConfig& aDialog) { return ShowModalDimmed(&aDialog); };
    d.EditTiers = [](TfrmBPRothIncTiers& aDialog) { return ShowModalDimmed(&aDialog); };
    d.ChooseDefaultType = [](QWidget* aButton, const QStringList& aItems) {
        // The position in aItems travels with the action as its data, so the answer does not
        // depend on the caption text. The menu opens at the lower left corner of the button, and
        // dismissing it gives -1.
        QMenu menu(aButton);
        for (int i = 0; i < aItems.size(); ++i)
            menu.addAction(aItems[i])->setData(i);
        QAction* chosen = menu.exec(aButton->mapToGlobal(QPoint(0, aButton->height())));
        return chosen ? chosen->data().toInt() : -1;
    };
    return d;
}

// ----------------------------------------------------------------- window

TfrmBPReportLayoutEditor::TfrmBPReportLayoutEditor(QWidget* AOwner, TDBAccess& aDB)
    : TPELXBaseForm(AOwner, u"frmBPReportLayoutEditor"_s), FDM(aDB), FDialogs(TBPLayoutEditorDialogs::Shown())
{
    setWindowTitle(u"Contribution Analysis Report Configuration Editor"_s);
    resize(580, 670);
    // The list has to be loaded before FillPicker reads it at the end of the constructor.
    FDM.LoadConfigList(FConfigs);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    FRoot = new TLayoutControl(this);
    FRoot->setObjectName(u"lctrlLayoutEditor"_s);
    outer->addWidget(FRoot);
    // Closed by AfterCreate: the pages are built in one repaint.
    FRoot->setUpdatesEnabled(false);

    BuildHeader(FRoot);

    auto* body = new QWidget;
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    lbxPages = new QListView;
    lbxPages->setObjectName(u"lbxPages"_s);
    QStringList names;
    for (const TBPEditorPage& page : BPEditorPages)
        names << QString::fromLatin1(page.Caption);
    FPageNames = new QStringListModel(names, this);
    lbxPages->setModel(FPageNames);
    lbxPages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lbxPages->setMaximumWidth(140);
    bodyLayout->addWidget(lbxPages);
    auto* pageColumn = new QWidget;
    auto* pageLayout = new QVBoxLayout(pageColumn);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    lblPageCaption = new QLabel;
    lblPageCaption->setObjectName(u"lblPageCaption"_s);
    QFont captionFont = lblPageCaption->font();
    captionFont.setBold(true);
    // Relative to the widget's own font: 9 points become 11.7.
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.3);
    lblPageCaption->setFont(captionFont);
    pageLayout->addWidget(lblPageCaption);
    auto* pages = new TLayoutControl;
    pages->setObjectName(u"lctrlPages"_s);
    auto* scroll = new TLayoutScrollArea;
    scroll->setWidget(pages);
    scroll->setWidgetResizable(true);
    pageLayout->addWidget(scroll, 1);
    bodyLayout->addWidget(pageColumn, 1);
    FRoot->Add(body);
    FRoot->ContentLayout()->setStretchFactor(body, 1);

    // The empty groups are created first and filled by the Build methods below. The row in the
    // page list, the hot key's index and the index in FPages are the same number, so the Build
    // calls must follow the order of BPEditorPages.
    for (int i = 0; i < BPEditorPageCount; ++i)
    {
        TLayoutGroup* page =
            AddLayoutGroup(pages, QString::fromLatin1(BPEditorPages[std::size_t(i)].GroupName), QString());
        page->setProperty("tag", QString(BPPageHotKey(i)));
        page->setProperty("HelpContext", BPEditorPages[std::size_t(i)].HelpContext);
        FPages[std::size_t(i)] = page;
    }
    // The stretch comes after the page groups, so that a short page stays at the top of the scroll
    // area.
    pages->ContentLayout()->addStretch(1);
    BuildPaycheckPage(FPages[0]);
    BuildDeferralPage(FPages[1]);
    BuildRothPage(FPages[2]);
    BuildContribPage(FPages[3]);
    BuildRetireAgePage(FPages[4]);
    BuildAccumPage(FPages[5]);
    BuildCostToWaitPage(FPages[6]);
    BuildDistributionPage(FPages[7]);
    BuildMiscPage(FPages[8]);

    auto* footer = new QWidget;
    auto* footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    lliHotKeyTip = new QLabel(BPHotKeyTip(BPEditorPageCount));
    lliHotKeyTip->setObjectName(u"lliHotKeyTip"_s);
    footerLayout->addWidget(lliHotKeyTip, 1);
    btnClose = new QPushButton(u"&Close"_s);
    btnClose->setObjectName(u"btnClose"_s);
    LoadGlyphFromResource(btnClose, u"WINDOW_CLOSE_24"_s);
    footerLayout->addWidget(btnClose);
    FRoot->Add(footer);
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });

    // Both steps need the finished pages: BindControls hands out the control pointers that the
    // Build methods have set, and WatchChanges searches the page groups for controls. A control
    // created after this point would be neither stored nor watched.
    BindControls();
    WatchChanges();
    connect(lbxPages->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& aCurrent) {
                // ShowPage selects the row in the list itself; the comparison with FActiveGroup
                // keeps that selection from calling ShowPage a second time.
                if (aCurrent.isValid() && aCurrent.row() != FActiveGroup)
                    ShowPage(aCurrent.row());
            });
    ShowPage(0);
    // No layout is chosen yet; DoShow picks one when the window first appears.
    FillPicker(-1);
    // The contribution method is percent and eight values are offered until
    // a layout is shown.
    icbContribMethod->SetEditValue(BPContribMethodPercent);
    spnTSAColumns->SetValue(8);
}

TfrmBPReportLayoutEditor::~TfrmBPReportLayoutEditor() = default;

// Ends the painting freeze begun in the constructor. If a rules update is still open, its queued
// call turns painting back on instead. In the reverse order, when the queued call comes before
// this method, that call leaves the form frozen and this method releases it.
void TfrmBPReportLayoutEditor::AfterCreate()
{
    TPELXBaseForm::AfterCreate();
    if (!FRulesUpdateOpen)
        FRoot->setUpdatesEnabled(true);
}

void TfrmBPReportLayoutEditor::BuildHeader(TLayoutControl* aRoot)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(u"Report Configuration:"_s);
    caption->setObjectName(u"lblReportLayout"_s);
    h->addWidget(caption);
    icbReportLayout = new TImageComboBox;
    icbReportLayout->setObjectName(u"icbReportLayout"_s);
    icbReportLayout->setMinimumWidth(160);
    h->addWidget(icbReportLayout, 1);
    // aButton is a reference to the member, so one call both creates the button and stores it.
    auto tool = [h](QToolButton*& aButton, const QString& aName, const QString& aGlyph, const QString& aHint,
                    const QString& aText) {
        aButton = new QToolButton;
        aButton->setObjectName(aName);
        aButton->setToolTip(aHint);
        // The short text stands in for a picture the program lacks.
        aButton->setText(aText);
        LoadGlyphFromResource(aButton, aGlyph);
        if (!aButton->icon().isNull())
            aButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        h->addWidget(aButton);
    };
    tool(btnNewLayout, u"btnNewLayout"_s, u"DB_ADD_16"_s, u"New Layout"_s, u"New"_s);
    tool(btnDeleteLayout, u"btnDeleteLayout"_s, u"DB_DELETE_16"_s, u"Delete Layout"_s, u"Delete"_s);
    tool(btnRenameLayout, u"btnRenameLayout"_s, u"RENAME_16"_s, u"Rename Layout"_s, u"Rename"_s);
    lliDataChanged = new QLabel(u"*"_s);
    lliDataChanged->setObjectName(u"lliDataChanged"_s);
    lliDataChanged->setStyleSheet(u"color: #c00000; font-weight: bold;"_s);
    lliDataChanged->setVisible(false);
    h->addWidget(lliDataChanged);
    h->addStretch();
    btnApplyDefaults = new QPushButton(u"Apply Default Settings"_s);
    btnApplyDefaults->setObjectName(u"btnApplyDefaults"_s);
    h->addWidget(btnApplyDefaults);
    aRoot->Add(row);

    connect(btnNewLayout, &QToolButton::clicked, this, [this] { NewLayout(); });
    connect(btnDeleteLayout, &QToolButton::clicked, this, [this] { DeleteLayout(); });
    connect(btnRenameLayout, &QToolButton::clicked, this, [this] { RenameLayout(); });
    connect(btnApplyDefaults, &QPushButton::clicked, this, [this] {
        QStringList items;
        for (const char* caption : BPReportDefaultTypeCaptions)
            items << QString::fromLatin1(caption);
        // The position in the menu is used as the TBPReportDefaultType value, so the captions must
        // keep the order of that enumeration. A negative answer, from a dismissed menu or an empty
        // function, changes nothing.
        const int chosen = FDialogs.ChooseDefaultType ? FDialogs.ChooseDefaultType(btnApplyDefaults, items) : -1;
        if (chosen >= 0 && chosen < items.size())
            ApplyDefaultSettings(static_cast<TBPReportDefaultType>(chosen));
    });
    // Code that sets the picker has to raise FLoading first, as FillPicker and SelectInPicker do;
    // LayoutPicked would otherwise take the new value for the user's choice.
    connect(icbReportLayout, &TImageComboBox::EditValueChanged, this, [this] { LayoutPicked(); });
}

// The Build methods create and arrange controls but give them no layout values: BindControls ties
// them to the layout's fields, and ApplyRules decides which can be used. On this page the FICA and
// Medicare box, for example, is enabled with the detailed tax display alone.
void TfrmBPReportLayoutEditor::BuildPaycheckPage(TLayoutGroup* aPage)
{
    icbTaxDisplayMethod = AddImageComboBox(aPage, u"icbTaxDisplayMethod"_s, u"Paycheck Withholding Taxes"_s,
                                           CaptionItems(BPTaxDisplayMethodCaptions));
    lcbShowFICAMedicareOnOneLine =
        AddLayoutCheckBox(aPage, u"lcbShowFICAMedicareOnOneLine"_s, u"Show FICA and Medicare Values on One Line"_s);
    lcbPaycheckPrintTaxBracket = AddLayoutCheckBox(aPage, u"lcbPaycheckPrintTaxBracket"_s, u"Print Tax Bracket"_s);
    lcbPaycheckPrintTaxSavings = AddLayoutCheckBox(aPage, u"lcbPaycheckPrintTaxSavings"_s, u"Print Tax Savings"_s);
    lcbHideFeildsWithZeroValues = AddLayoutCheckBox(
        aPage, u"lcbHideFeildsWithZeroValues"_s,
        u"Hide Paycheck Fields with Values of Zero (e.g. if 'Section 125' is '0', do not Show the Field in the "
        u"Report)"_s);
    lcbPaycheckIncludeTHPFields = AddLayoutCheckBox(aPage, u"lcbPaycheckIncludeTHPFields"_s,
                                                    u"Include Take-Home Pay and Change in Take-Home Pay"_s);
    lcbShowSubMatchingWarning =
        AddLayoutCheckBox(aPage, u"lcbShowSubMatchingWarning"_s,
                          u"Show Message if a Higher Contribution Results in a Higher Employer Contribution"_s);
}

// The options for generated captions sit in a group between the two radio buttons, and the two
// memos belong to the manual choice. ApplyRules enables one set or the other, and neither while
// the election section is turned off.
void TfrmBPReportLayoutEditor::BuildDeferralPage(TLayoutGroup* aPage)
{
    lcbShowElectionDeferal = AddLayoutCheckBox(
        aPage, u"lcbShowElectionDeferal"_s, u"Print an Election Deferral Section Below the Paycheck Comparison Grid"_s);
    auto* captions = new QButtonGroup(this);
    lrbDeferralAutoGenCaption =
        AddRadio(aPage, u"lrbDeferralAutoGenCaption"_s, u"Generate Captions Automatically"_s, captions, bpdctAuto);
    TLayoutGroup* autoGroup = AddLayoutGroup(aPage, u"lgDeferralAutoOptions"_s, QString());
    lcbDeferralShowCatchupSeparate = AddLayoutCheckBox(autoGroup, u"lcbDeferralShowCatchupSeparate"_s,
                                                       u"Show Catchup Election Separate from Standard Deferral"_s);
    lcbDeferralShowCatchupOnlyForEligibleClients =
        AddLayoutCheckBox(autoGroup, u"lcbDeferralShowCatchupOnlyForEligibleClients"_s,
                          u"Show Catchup Election Only for Eligible Clients"_s);
    lcbDeferralIncludeRothElection = AddLayoutCheckBox(autoGroup, u"lcbDeferralIncludeRothElection"_s,
                                                       u"Include Section for Roth Election (when Available)"_s);
    lcbDeferralIncudePercentAndDollar = AddLayoutCheckBox(autoGroup, u"lcbDeferralIncudePercentAndDollar"_s,
                                                          u"Include both Percent and Dollar Election Options"_s);
    lrbDeferralManualGenCaption =
        AddRadio(aPage, u"lrbDeferralManualGenCaption"_s, u"Use Manual Captions"_s, captions, bpdctManual);
    memDeferralManualChangeDeferral =
        AddMemo(aPage, u"memDeferralManualChangeDeferral"_s, u"Caption for Electing to Make/Increase Deferrals"_s);
    memDeferralManualNoDeferral =
        AddMemo(aPage, u"memDeferralManualNoDeferral"_s, u"Caption for Making No Deferrals"_s);
    memDeferralManualChangeDeferral->setMaximumHeight(70);
    memDeferralManualNoDeferral->setMaximumHeight(70);
}

// Wires the change handlers of its tier controls itself, because the offset choice and the
// proportional choice belong to the tier selected at the moment and not directly to the layout.
// These handlers store into the tier first and call Changed afterwards, which is why WatchChanges
// leaves these controls out.
void TfrmBPReportLayoutEditor::BuildRothPage(TLayoutGroup* aPage)
{
    lcbIncludeRothAct = AddLayoutCheckBox(
        aPage, u"lcbIncludeRothAct"_s,
        u"Include Roth in Contribution Comparison (Must be Correctly Configured in the Employer File)"_s);
    lgRothPaycheck = AddLayoutGroup(aPage, u"lgRothPaycheck"_s, u"Paycheck Options"_s);
    icbRothValuesToDisplay =
        AddImageComboBox(lgRothPaycheck, u"icbRothValuesToDisplay"_s, u"Values to Display in Paycheck Election"_s,
                         CaptionItems(BPValuesToDisplayCaptions));
    icbRothContribChangeBasis = AddImageComboBox(lgRothPaycheck, u"icbRothContribChangeBasis"_s,
                                                 u"Increases in Contributions Change Based On"_s,
                                                 CaptionItems(BPRothContribChangeBasisCaptions));
    // Builds one tier row, a combo with an edit button beside it, for the incomes or for the ages.
    // Both rows lead to the same methods, which look at the change basis to learn whose tiers are
    // meant.
    auto tierRow = [this](TImageComboBox*& aCombo, QToolButton*& aButton, const QString& aName,
                          const QString& aButtonName, const QString& aCaption) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        aCombo = new TImageComboBox;
        aCombo->setObjectName(aName);
        aButton = new QToolButton;
        aButton->setObjectName(aButtonName);
        aButton->setText(u"..."_s);
        aButton->setToolTip(u"Edit the Tiers (Ctrl+Enter)"_s);
        LoadGlyphFromResource(aButton, u"EDIT_16"_s);
        h->addWidget(aCombo, 1);
        h->addWidget(aButton);
        AddLayoutItem(lgRothPaycheck, DefaultLayoutItemName(aName), aCaption, row);
        // Lets eventFilter see the combo's key presses, which is how Ctrl+Enter opens the tier
        // dialog.
        aCombo->installEventFilter(this);
        connect(aButton, &QToolButton::clicked, this, [this] { EditRothTiers(); });
        // Picking another tier displays that tier's options but alters nothing in the layout, so
        // Changed is not called here.
        connect(aCombo, &TImageComboBox::EditValueChanged, this, [this] {
            if (FLoading == 0)
                ShowRothOptions();
        });
    };
    tierRow(icbRothContribChangeIncomes, btnEditRothIncomes, u"icbRothContribChangeIncomes"_s, u"btnEditRothIncomes"_s,
            u"Annual Income Tiers for Contribution Increases"_s);
    tierRow(icbRothContribChangeAges, btnEditRothAges, u"icbRothContribChangeAges"_s, u"btnEditRothAges"_s,
            u"Ages for Contribution Increases"_s);
    FRothIncButtons = new QButtonGroup(this);
    const std::array<QString, 5> names = {u"lrbRothIncSplitEvenly"_s, u"lrbRothIncApplyToBoth"_s,
                                          u"lrbRothIncRothOnly"_s, u"lrbRothIncPreTaxOnly"_s,
                                          u"lrbRothIncProportionally"_s};
    const std::array<QString, 5> captions = {
        u"Split the Offset to Each Account Evenly"_s, u"Apply the Offset to Both Accounts"_s,
        u"Increase Contributions Only to the Roth Account"_s, u"Increase Contributions Only to the Pre-Tax Account"_s,
        u"Increase Contributions to Each Account Proportial to Current "
        u"Contributions"_s};
    // The loop index becomes the button's ID, which StoreRothOptions casts to
    // TBPRothActIncContribOption and ApplyRules uses to find the proportional button. The names
    // and captions above must keep the order of that enumeration.
    for (int i = 0; i < 5; ++i)
        lrbRothInc[std::size_t(i)] =
            AddRadio(lgRothPaycheck, names[std::size_t(i)], captions[std::size_t(i)], FRothIncButtons, i);
    icbRothProportionalIncOption =
        AddImageComboBox(lgRothPaycheck, u"icbRothProportionalIncOption"_s,
                         u"When there are no Current Contributions"_s, CaptionItems(BPProportionalIncOptionCaptions));
    icbAccumRothBalance = AddImageComboBox(
        aPage, u"icbAccumRothBalance"_s, u"Roth Account Balance"_s,
        {{u"Show Combined Balance"_s, bprabWithPreTax}, {u"Show Separate Balances"_s, bprabShowBelowPreTax}});

    // idClicked comes from a click and not from setChecked, so ShowRothOptions can set the buttons
    // without anything being stored.
    connect(FRothIncButtons, &QButtonGroup::idClicked, this, [this] {
        if (FLoading > 0)
            return;
        StoreRothOptions();
        Changed();
    });
    connect(icbRothProportionalIncOption, &TImageComboBox::EditValueChanged, this, [this] {
        if (FLoading > 0)
            return;
        StoreRothOptions();
        Changed();
    });
    // Unlike the two handlers above, this one shows and does not store. The new basis leads to
    // another set of options, and storing here would write the previous set's choices, still on
    // display, into it.
    connect(icbRothContribChangeBasis, &TImageComboBox::EditValueChanged, this, [this] {
        if (FLoading > 0)
            return;
        ShowRothOptions();
        Changed();
    });
}

void TfrmBPReportLayoutEditor::BuildContribPage(TLayoutGroup* aPage)
{
    lcbCurrentContrib = AddLayoutCheckBox(aPage, u"lcbCurrentContrib"_s, u"Show Current Contribution Column"_s);
    TLayoutGroup* current = AddLayoutGroup(aPage, u"lgCurrentContribOptions"_s, QString());
    lcbAllowAutoIncOnCurrContrib = AddLayoutCheckBox(current, u"lcbAllowAutoIncOnCurrContrib"_s,
                                                     u"Allow Auto Increase on Current Contributions"_s);
    lgCurrAutoIncNote = AddNote(current, u"lgCurrAutoIncNote"_s, u"Note:"_s,
                                u"Auto-Increases on Current Contributions are configured when data is imported (or "
                                u"per-client in the Duruz Edi or Gap Analysis calculators)."_s);
    lcbShowNegativeChangeInIncomeInRed = AddLayoutCheckBox(current, u"lcbShowNegativeChangeInIncomeInRed"_s,
                                                           u"Show Negative Changes in Take-Home Pay in Red"_s);
    lcbShowMaxContrib =
        AddLayoutCheckBox(aPage, u"lcbShowMaxContrib"_s, u"Show the Theoretical Maximum Contribution (Quick Max)"_s);
    lcbHideContribsAboveQuickMax =
        AddLayoutCheckBox(aPage, u"lcbHideContribsAboveQuickMax"_s, u"Hide Contributions Above the Quick Max Value"_s);
    lcbShowCurrCotribEvenIfAboveQuickMax =
        AddLayoutCheckBox(aPage, u"lcbShowCurrCotribEvenIfAboveQuickMax"_s,
                          u"Show the Current Contribution Even if it is Above the Quick Max Value"_s);
    lcbHideLowerValuePaychecks = AddLayoutCheckBox(aPage, u"lcbHideLowerValuePaychecks"_s,
                                                   u"Hide Illustrations Less than the Current Contribution Value"_s);
    icbContribMethod = AddImageComboBox(aPage, u"icbContribMethod"_s, u"Contribution Value Type"_s,
                                        {{u"Dollar"_s, BPContribMethodDollar}, {u"Percent"_s, BPContribMethodPercent}});
    icbTSAContribType =
        AddImageComboBox(aPage, u"icbTSAContribType"_s, u"Retirement Contribution Values Displayed as"_s,
                         {{u"Absolute Values"_s, bpcvtAbsolute}, {u"Relative Values"_s, bpcvtOffset}});
    imgTSAContribAction = AddImageComboBox(aPage, u"imgTSAContribAction"_s, u"When Offsetting Contribution Values"_s,
                                           CaptionItems(BPContribValueActionCaptions));
    icbPreTaxValuesToDisplay =
        AddImageComboBox(aPage, u"icbPreTaxValuesToDisplay"_s, u"Pre-Tax Contribution Values Displayed"_s,
                         CaptionItems(BPValuesToDisplayCaptions));
    // The upper limit of 8 is a starting value; ApplyRules replaces it with the number
    // AllowedContribCount permits.
    spnTSAColumns = AddSpinEdit(aPage, u"spnTSAColumns"_s, u"# of Contributions to Illustrate"_s, 0, 8);
    // The caption of this column switches between levels and offsets. UpdateContribColumn does
    // that and relies on the model being a TBPValueGridModel.
    auto* contribs = new TBPValueGridModel(
        {ValueColumn(
            u"Contribution Levels"_s,
            [this](double aValue) {
                // The method is looked up whenever a cell's text is asked for, so the same stored
                // 5 reads as "5.00%" or "$5.00" without being converted.
                return ComboValue(icbContribMethod, BPContribMethodPercent) == BPContribMethodPercent
                           ? PercentText(aValue)
                           : FormatFloat(u"$,0.00"_s, aValue);
            },
            [this](double& aValue) {
                // The limits follow the method in force when the value is entered: 150 is refused
                // as a percentage but accepted as a dollar amount.
                return ComboValue(icbContribMethod, BPContribMethodPercent) == BPContribMethodPercent
                           ? Range(0, 90, 2)(aValue)
                           : Range(0, 999999.99, 2)(aValue);
            })},
        this);
    FContribRows = contribs;
    tblvwContribs = AddValueGrid(aPage, u"tblvwContribs"_s, FContribRows);
    AddNote(aPage, u"lgContribLimitNote"_s, QString(),
            u"There is a limit of seven contribution columns in the report, including the Current Contribution, "
            u"Maximum Contribution and the Increased Contributions."_s);

    lgIllustrateAnnualInc = AddLayoutGroup(aPage, u"lgIllustrateAnnualInc"_s, u"Annual Increases"_s);
    lcbShowIncreaseContrib = AddLayoutCheckBox(lgIllustrateAnnualInc, u"lcbShowIncreaseContrib"_s,
                                               u"Illustrate Annual Increasing Contributions"_s);
    // The options have a group of their own inside the outer one, so that they can be disabled
    // while the check box that turns them on stays usable.
    lgAnnualIncOptions = AddLayoutGroup(lgIllustrateAnnualInc, u"lgAnnualIncOptions"_s, QString());
    icbAutoIncAct = AddImageComboBox(lgAnnualIncOptions, u"icbAutoIncAct"_s, u"Account to Increase"_s,
                                     CaptionItems(BPAutoIncActCaptions));
    lgAutoIncNote =
        AddNote(lgAnnualIncOptions, u"lgAutoIncNote"_s, QString(), u"Increase values below are per-account."_s);
    lcbAutoIncContribToPreTaxIfNotRoth =
        AddLayoutCheckBox(lgAnnualIncOptions, u"lcbAutoIncContribToPreTaxIfNotRoth"_s,
                          u"Make Contributions to Pre-Tax Account if Roth Account is not Available"_s);
    curImmediateInc = AddPercentEdit(lgAnnualIncOptions, u"curImmediateInc"_s, u"Immediate Increase"_s);
    curAnnualIncPercent = AddPercentEdit(lgAnnualIncOptions, u"curAnnualIncPercent"_s, u"Annual Increase with Raise"_s);
    lcbIncreaseContribForYears = AddLayoutCheckBox(lgAnnualIncOptions, u"lcbIncreaseContribForYears"_s,
                                                   u"Increase Contributions for Specified Number of Years"_s);
    spnIncreaseContribYear = AddSpinEdit(lgAnnualIncOptions, u"spnIncreaseContribYear"_s, u"Years"_s, 1, 99);
    lcbAutoIncMaxContrib =
        AddLayoutCheckBox(lgAnnualIncOptions, u"lcbAutoIncMaxContrib"_s, u"Limit Maximum Contribution"_s);
    curAutoIncMaxContrib = AddPercentEdit(lgAnnualIncOptions, u"curAutoIncMaxContrib"_s, u"Maximum Contribution"_s);
}

// The three radio buttons carry enumerators as IDs, but BindControls reads and sets their checked
// state rather than the group's ID.
void TfrmBPReportLayoutEditor::BuildRetireAgePage(TLayoutGroup* aPage)
{
    icbRetireAgeMethod = AddImageComboBox(aPage, u"icbRetireAgeMethod"_s, u"Retirement Age for Client"_s,
                                          CaptionItems(BGRetireAgeMethodCaptions));
    spnCustomRetireAge = AddSpinEdit(aPage, u"spnCustomRetireAge"_s, u"Custom Retirement Age"_s, 40, 85);
    lcbSkipRetiredClients =
        AddLayoutCheckBox(aPage, u"lcbSkipRetiredClients"_s, u"Skip Reports for Clients that are Already Retired"_s);
    TLayoutGroup* close = AddLayoutGroup(aPage, u"lgCloseToRetire"_s, u"Clients Close to Retirement"_s);
    auto* buttons = new QButtonGroup(this);
    buttons->setObjectName(u"grpCloseToRetireAction"_s);
    lrbRetireDateLeaveAlone =
        AddRadio(close, u"lrbRetireDateLeaveAlone"_s, u"Do Not Modify Retirement Date"_s, buttons, bgcraLeaveAlone);
    lrbRetireDatePush6Months =
        AddRadio(close, u"lrbRetireDatePush6Months"_s, u"Push Retirement Date out 6 Months Past Current Age"_s, buttons,
                 bgcraPush6Months);
    lrbRetireDatePushOneYear =
        AddRadio(close, u"lrbRetireDatePushOneYear"_s, u"Push Retirement Date out One Year Past Current Age"_s, buttons,
                 bgcraPush1Year);
}

// Creates the controls for the expanded and the abridged accumulation types side by side;
// ApplyRules then shows the ones that fit the chosen type.
void TfrmBPReportLayoutEditor::BuildAccumPage(TLayoutGroup* aPage)
{
    icbAccumType =
        AddImageComboBox(aPage, u"icbAccumType"_s, u"Accumulation Type"_s, CaptionItems(BPAccumReportTypeCaptions));
    icbAbridgedAccumType = AddImageComboBox(aPage, u"icbAbridgedAccumType"_s, u"Accumulation Block Values"_s,
                                            CaptionItems(BPAbridgeAccumTypeCaptions));
    curAbrAccumROR = AddPercentEdit(aPage, u"curAbrAccumROR"_s, u"Accumulation Rate of Return"_s);
    lcbStarProjOnNewPage = AddLayoutCheckBox(aPage, u"lcbStarProjOnNewPage"_s, u"Start on New Page"_s);
    lcbShowRetirementYear = AddLayoutCheckBox(aPage, u"lcbShowRetirementYear"_s, u"Show Retirement Year"_s);
    lcbShowRetirePayoutDetail =
        AddLayoutCheckBox(aPage, u"lcbShowRetirePayoutDetail"_s, u"Show Retirement Distributions"_s);
    lcbUseERRaises =
        AddLayoutCheckBox(aPage, u"lcbUseERRaises"_s, u"Use Value for Raises Configured in the Employer File"_s);
    curAnnualRaise = AddPercentEdit(aPage, u"curAnnualRaise"_s, u"Annual Raise"_s);
    icbProjectionDisplayMthd =
        AddImageComboBox(aPage, u"icbProjectionDisplayMthd"_s, u"Method to Display Projected Values"_s,
                         {{u"Grid"_s, bprdmGrid}, {u"Chart"_s, bprdmChart}, {u"Both"_s, bprdmBoth}});
    lcbProjectAtRetireShowBoth =
        AddLayoutCheckBox(aPage, u"lcbProjectAtRetireShowBoth"_s, u"At Retirement, Show Both Grid and Chart"_s);
    curHideYearsWithin =
        AddCurrencyEdit(aPage, u"curHideYearsWithin"_s, u"Hide Years Within 'x' Years of Retirement:"_s);

    lgAccumRatesAndYears = AddLayoutGroup(aPage, u"lgAccumRatesAndYears"_s, QString());
    spnAccumInterestColumns =
        AddSpinEdit(lgAccumRatesAndYears, u"spnAccumInterestColumns"_s, u"Number of Interest Rates"_s, 0, 10);
    TColumn<TBPValueRow> rateColumn = ValueColumn(u"Interest Rates"_s, PercentText, Range(0, 12, 2));
    rateColumn.Data = [this](const TBPValueRow& aRow, int aRole) -> QVariant {
        // Answers for the text colour alone; an invalid QVariant means this function has nothing
        // to say about the role. The pointer is tested too, because the column is set up before
        // FRateRows is assigned.
        if (aRole != Qt::ForegroundRole || !FRateRows)
            return QVariant();
        std::vector<double> rates;
        for (const TBPValueRow& row : FRateRows->Rows())
            rates.push_back(row.Value);
        const std::vector<bool> repeated = RepeatedRates(rates);
        // Rows are matched by value, so all rows holding a repeated rate turn red, whichever of
        // them RepeatedRates flags. With 5, 7 and 5, the first and the last row are marked.
        for (std::size_t i = 0; i < rates.size(); ++i)
            if (repeated[i] && rates[i] == aRow.Value)
                return QBrush(BPErrorColor);
        return QVariant();
    };
    // The order of the columns matters: ApplyRules hides column 2, the distribution flag, unless
    // the type is expanded.
    auto* rates =
        new TBPValueGridModel({rateColumn, CheckColumn<TBPValueRow>(u"Cost of Waiting"_s, &TBPValueRow::IncludeInCTW),
                               CheckColumn<TBPValueRow>(u"Include Distribution"_s, &TBPValueRow::IncludeInPayout)},
                              this);
    FRateRows = rates;
    tblvwAccumRates = AddValueGrid(lgAccumRatesAndYears, u"tblvwAccumRates"_s, FRateRows);
    lcbAccumShowOtherYears = AddLayoutCheckBox(lgAccumRatesAndYears, u"lcbAccumShowOtherYears"_s,
                                               u"Show Accumulation Years in Addition to the Retirement Year"_s);
    spnAccumNumberOfYears =
        AddSpinEdit(lgAccumRatesAndYears, u"spnAccumNumberOfYears"_s, u"Number of Accumulation Years to Show"_s, 0, 10);
    // Whole years from 1 to 50; an entry of 10.4 is rounded to 10.
    FYearRows = new TBPValueGridModel(
        {ValueColumn(
            u"Years"_s, [](double aValue) { return QString::number(aValue, 'f', 0); }, Range(1, 50, 0))},
        this);
    tblvwAccumYears = AddValueGrid(lgAccumRatesAndYears, u"tblvwAccumYears"_s, FYearRows);

    // ApplyRules disables the other-years box while the retirement year is off, so once checked
    // here it cannot be cleared by the user until the retirement year is shown again.
    connect(lcbShowRetirementYear, &QCheckBox::toggled, this, [this](bool aChecked) {
        // The other years are all that is left to show without the retirement year.
        if (FLoading == 0 && !aChecked)
            lcbAccumShowOtherYears->setChecked(true);
    });
}

// The explaining header and the note about availability take turns: ApplyRules shows one and hides
// the other, depending on BPCostToWaitAvailable.
void TfrmBPReportLayoutEditor::BuildCostToWaitPage(TLayoutGroup* aPage)
{
    lliCostToWaitHeader =
        new QLabel(u"The cost of waiting shows what the participant gives up at retirement by putting off the "
                   u"increase of his contributions for the years below."_s);
    lliCostToWaitHeader->setObjectName(u"lliCostToWaitHeader"_s);
    lliCostToWaitHeader->setWordWrap(true);
    aPage->Add(lliCostToWaitHeader);
    lgCostToWaitNotAvailable =
        AddNote(aPage, u"lgCostToWaitNotAvailable"_s, u"Cost to Wait is not Available"_s,
                u"The Cost to Wait can be illustrated only when:\n"
                u"1. the Accumulation Type is Expanded or Abridged,\n"
                u"2. \"Show Retirement Year\" is checked (Accumulation page), and\n"
                u"3. for the Expanded type, at least one Interest Rate has \"Cost of Waiting\" checked."_s);
    lcbShowCostToWait = AddLayoutCheckBox(aPage, u"lcbShowCostToWait"_s, u"Illustrate Cost-to-Wait"_s);
    icbCostToWaitDisplayMethod =
        AddImageComboBox(aPage, u"icbCostToWaitDisplayMethod"_s, u"Illustrate Cost-To-Wait in:"_s,
                         {{u"Dollars"_s, ctwdmDollars}, {u"Percentage"_s, ctwdmPercent}});
    spnCostToWaitYears = AddSpinEdit(aPage, u"spnCostToWaitYears"_s, u"# of Cost to Wait Years:"_s, 0, 99);
    // Waiting years run from 0 to 25 with one decimal; an entry of 2.25 is stored as 2.3.
    FCostToWaitRows = new TBPValueGridModel(
        {ValueColumn(
            u"Years"_s, [](double aValue) { return QString::number(aValue, 'f', 1); }, Range(0, 25, 1))},
        this);
    tblvwCostToWaitYears = AddValueGrid(aPage, u"tblvwCostToWaitYears"_s, FCostToWaitRows);
}

// The error note stands outside lgDistributionOptions, so it can be shown or hidden apart from the
// options it explains.
void TfrmBPReportLayoutEditor::BuildDistributionPage(TLayoutGroup* aPage)
{
    lgDistributionError = AddNote(aPage, u"lgDistributionError"_s, u"Distributions are not Available"_s,
                                  u"Retirement Distributions can be illustrated only when:\n"
                                  u"1. the Accumulation Type is Expanded,\n"
                                  u"2. \"Show Retirement Year\" is checked (Accumulation page), and\n"
                                  u"3. at least one Interest Rate has \"Include Distribution\" checked."_s);
    lgDistributionOptions = AddLayoutGroup(aPage, u"lgDistributionOptions"_s, QString());
    lcbStartPayoutOnNewPage =
        AddLayoutCheckBox(lgDistributionOptions, u"lcbStartPayoutOnNewPage"_s, u"Start on New Page"_s);
    lgLifeExpectancy = AddLayoutGroup(lgDistributionOptions, u"lgLifeExpectancy"_s, u"Life Expectancy"_s);
    icbPayoutLifeExpectMethod = AddImageComboBox(lgLifeExpectancy, u"icbPayoutLifeExpectMethod"_s,
                                                 u"Life Expectancy Method"_s, CaptionItems(BPLifeExpectMethodCaptions));
    spnPayoutLifeExpectYears =
        AddSpinEdit(lgLifeExpectancy, u"spnPayoutLifeExpectYears"_s, u"Years Aftre Retirement"_s, 1, 100);
    spnPayoutLifeExpectAge = AddSpinEdit(lgLifeExpectancy, u"spnPayoutLifeExpectAge"_s, u"Age"_s, 1, 100);
    spnPayoutLifeExpectYears->Properties().SetIncrement(5);
    spnPayoutLifeExpectAge->Properties().SetIncrement(5);
    lgPayoutMethods =
        AddLayoutGroup(lgDistributionOptions, u"lgPayoutMethods"_s, u"Distribution Methods to Illustrate"_s);
    // The index is the TBPPayoutMethod value: BindControls casts it back, and ApplyRules finds the
    // two inflation methods by their enumerators. The captions must keep that order.
    for (int m = 0; m < BPPayoutMethodCount; ++m)
        lcbPayoutMethod[std::size_t(m)] =
            AddLayoutCheckBox(lgPayoutMethods, u"lcbPayoutMethod%1"_s.arg(m),
                              QString::fromLatin1(BPPayoutMethodCaptions[std::size_t(m)]));
    lgPayoutDisplay = AddLayoutGroup(lgDistributionOptions, u"lgPayoutDisplay"_s, QString());
    curRetireCOLA = AddCurrencyEdit(lgPayoutDisplay, u"curRetireCOLA"_s, u"Retirement Cost of Living Adjustment"_s);
    icbPayoutDisplayMethod = AddImageComboBox(lgPayoutDisplay, u"icbPayoutDisplayMethod"_s, u"Display Method"_s,
                                              CaptionItems(BPLayoutDisplayMethodCaptions));
    spnNumPayoutRates =
        AddSpinEdit(lgPayoutDisplay, u"spnNumPayoutRates"_s, u"Number of Rates of Return for Distributions"_s, 0, 99);
    FPayoutRateRows = new TBPValueGridModel({ValueColumn(u"Rates of Return"_s, PercentText, Range(0, 12, 2))}, this);
    tblvwPayoutRates = AddValueGrid(lgPayoutDisplay, u"tblvwPayoutRates"_s, FPayoutRateRows);
}

void TfrmBPReportLayoutEditor::BuildMiscPage(TLayoutGroup* aPage)
{
    lcbChartShowHorzLines = AddLayoutCheckBox(aPage, u"lcbChartShowHorzLines"_s, u"Show Hortizontal Lines in Chart"_s);
    lcbChartShowLinesInFront = AddLayoutCheckBox(aPage, u"lcbChartShowLinesInFront"_s, u"Show Lines in Front"_s);
}

// ---------------------------------------------------------------- binding

void TfrmBPReportLayoutEditor::BindControls()
{
    // These pointers lead into FEdit and are kept by the bindings. Showing another layout must
    // therefore assign into FEdit, as ShowLayoutValues does, so that the same objects stay in
    // place.
    TBPPaycheckOptions* pay = &FEdit.Paycheck();
    TBPRothActOptions* roth = &FEdit.Paycheck().RothAct;
    TBPProjectionOptions* proj = &FEdit.Projections();
    TBPCostToWaitOptions* ctw = &FEdit.CostToWait();
    TBPPayoutOptions* payout = &FEdit.Payout();
    TBPRetireAgeConfig* age = &FEdit.RetireAge();
    TBPChartSettings* chart = &FEdit.ChartSettings();
    using P = TBPPaycheckOptions;
    auto& b = FBinder;

    b.Bind(icbTaxDisplayMethod, pay, Get(&P::TaxDisplayMethod), Set(&P::TaxDisplayMethod));
    b.Bind(lcbShowFICAMedicareOnOneLine, pay, Get(&P::ShowFICAMedicareOnOneLine), Set(&P::ShowFICAMedicareOnOneLine));
    b.Bind(lcbPaycheckPrintTaxBracket, pay, Get(&P::PrintTaxBracket), Set(&P::PrintTaxBracket));
    b.Bind(lcbPaycheckPrintTaxSavings, pay, Get(&P::PrintTaxSavings), Set(&P::PrintTaxSavings));
    b.Bind(lcbHideFeildsWithZeroValues, pay, Get(&P::HideZeroValueFields), Set(&P::HideZeroValueFields));
    b.Bind(lcbPaycheckIncludeTHPFields, pay, Get(&P::IncludeTHPFields), Set(&P::IncludeTHPFields));
    b.Bind(lcbShowSubMatchingWarning, pay, Get(&P::ShowSubMatchingWarning), Set(&P::ShowSubMatchingWarning));

    b.Bind(lcbShowElectionDeferal, pay, Get(&P::ShowElectionDeferal), Set(&P::ShowElectionDeferal));
    b.Bind(
        [this, pay] {
            // Both buttons are set because an exclusive group ignores the unchecking of its
            // checked button; the selection moves when the other one is checked. Any stored value
            // but bpdctManual counts as automatic.
            lrbDeferralManualGenCaption->setChecked(pay->DeferralCaptionType == bpdctManual);
            lrbDeferralAutoGenCaption->setChecked(pay->DeferralCaptionType != bpdctManual);
        },
        [this, pay] { pay->DeferralCaptionType = lrbDeferralManualGenCaption->isChecked() ? bpdctManual : bpdctAuto; });
    b.Bind(lcbDeferralShowCatchupSeparate, pay, Get(&P::ShowDeferralCatchupSeparate),
           Set(&P::ShowDeferralCatchupSeparate));
    b.Bind(lcbDeferralShowCatchupOnlyForEligibleClients, pay, Get(&P::ShowCatchupOnlyForEligibleClients),
           Set(&P::ShowCatchupOnlyForEligibleClients));
    b.Bind(lcbDeferralIncludeRothElection, pay, Get(&P::DeferralShowSeparateRothElection),
           Set(&P::DeferralShowSeparateRothElection));
    b.Bind(lcbDeferralIncudePercentAndDollar, pay, Get(&P::DeferralIncludePercentAndDollar),
           Set(&P::DeferralIncludePercentAndDollar));
    b.Bind(memDeferralManualChangeDeferral, pay, Get(&P::DeferralCaptionManualYes), Set(&P::DeferralCaptionManualYes));
    b.Bind(memDeferralManualNoDeferral, pay, Get(&P::DeferralCaptionManualNo), Set(&P::DeferralCaptionManualNo));

    using R = TBPRothActOptions;
    b.Bind(lcbIncludeRothAct, roth, Get(&R::Include1), Set(&R::Include1));
    b.Bind(icbRothValuesToDisplay, roth, Get(&R::DisplayValues), Set(&R::DisplayValues));
    b.Bind(icbRothContribChangeBasis, roth, Get(&R::ContribChangeBasis), Set(&R::ContribChangeBasis));
    b.Bind(
        [this, roth] {
            // Tiers and default options are edited in working copies held by the window and reach
            // FEdit when FBinder.Save runs. Loading a layout overwrites the copies, which is how
            // tier edits the user gave up are dropped.
            FRothContribChangeIncomes.Assign(roth->ContribChangeIncomes);
            FRothContribChangeAges.Assign(roth->ContribChangeAges);
            FRothDefaultChangeOptions.SetIncFundOption(roth->IncFundOption);
            FRothDefaultChangeOptions.SetProportionalIncOption(roth->ProportionalIncOption1);
            // Another layout's tiers start from their first one.
            icbRothContribChangeIncomes->ClearItems();
            icbRothContribChangeAges->ClearItems();
            FillTierCombo(icbRothContribChangeIncomes, FRothContribChangeIncomes, bgrciIncome);
            FillTierCombo(icbRothContribChangeAges, FRothContribChangeAges, bgrciAge);
        },
        [this, roth] {
            roth->ContribChangeIncomes.Assign(FRothContribChangeIncomes);
            roth->ContribChangeAges.Assign(FRothContribChangeAges);
            roth->IncFundOption = FRothDefaultChangeOptions.IncFundOption();
            roth->ProportionalIncOption1 = FRothDefaultChangeOptions.ProportionalIncOption();
        });
    using J = TBPProjectionOptions;
    b.Bind(icbAccumRothBalance, proj, Get(&J::RothAccumValueOption), Set(&J::RothAccumValueOption));

    b.Bind(lcbCurrentContrib, pay, Get(&P::ShowCurrentContrib), Set(&P::ShowCurrentContrib));
    b.Bind(lcbShowMaxContrib, pay, Get(&P::ShowMaxContrib), Set(&P::ShowMaxContrib));
    b.Bind(lcbHideContribsAboveQuickMax, pay, Get(&P::HideContribsAboveQuickMax), Set(&P::HideContribsAboveQuickMax));
    b.Bind(lcbShowCurrCotribEvenIfAboveQuickMax, pay, Get(&P::ShowCurrentContribEvenIfAboveQuickMax),
           Set(&P::ShowCurrentContribEvenIfAboveQuickMax));
    b.Bind(lcbShowNegativeChangeInIncomeInRed, pay, Get(&P::ShowNativeTHPinRed), Set(&P::ShowNativeTHPinRed));
    b.Bind(lcbAllowAutoIncOnCurrContrib, pay, Get(&P::AllowAutoIncOnCurrContrib), Set(&P::AllowAutoIncOnCurrContrib));
    b.Bind(lcbHideLowerValuePaychecks, pay, Get(&P::HideLowerValuePaychecks), Set(&P::HideLowerValuePaychecks));
    b.Bind([this, pay] { icbContribMethod->SetEditValue(pay->ContribMethod); },
           [this, pay] { pay->ContribMethod = ComboValue(icbContribMethod, 0); });
    b.Bind([this, pay] { icbTSAContribType->SetEditValue(int(pay->ContribValueType())); },
           [this, pay] {
               // The absolute type is stored if the current contribution column is shown, the
               // combo says absolute and Roth is not included; otherwise the offset type is
               // stored. The controls are asked and not the fields of FEdit, so the result does
               // not depend on the order in which the bindings save.
               const bool absolute =
                   lcbCurrentContrib->isChecked() && ComboValue(icbTSAContribType, bpcvtOffset) == bpcvtAbsolute;
               pay->SetContribValueType(absolute && !lcbIncludeRothAct->isChecked() ? bpcvtAbsolute : bpcvtOffset);
           });
    b.Bind(imgTSAContribAction, pay, Get(&P::ContribValueAction), Set(&P::ContribValueAction));
    b.Bind(icbPreTaxValuesToDisplay, pay, Get(&P::PreTaxValuesToDisplay), Set(&P::PreTaxValuesToDisplay));
    BindValueList(&pay->ContribValues, FContribRows, spnTSAColumns);
    b.Bind(lcbShowIncreaseContrib, pay, Get(&P::ShowAnnualIncrease), Set(&P::ShowAnnualIncrease));
    b.Bind(icbAutoIncAct, pay, Get(&P::AutoIncAct), Set(&P::AutoIncAct));
    b.Bind(lcbAutoIncContribToPreTaxIfNotRoth, pay, Get(&P::AutoIncPreTaxActIfNoRoth),
           Set(&P::AutoIncPreTaxActIfNoRoth));
    b.Bind(curImmediateInc, pay, Get(&P::ImmediateInc), Set(&P::ImmediateInc));
    b.Bind(curAnnualIncPercent, pay, Get(&P::AnnualIncPercent), Set(&P::AnnualIncPercent));
    b.Bind(lcbIncreaseContribForYears, pay, Get(&P::IncContribForYears), Set(&P::IncContribForYears));
    b.Bind(spnIncreaseContribYear, pay, Get(&P::NumYearsIncContrib), Set(&P::NumYearsIncContrib));
    b.Bind(lcbAutoIncMaxContrib, pay, Get(&P::AutoIncHasMaxContrib), Set(&P::AutoIncHasMaxContrib));
    b.Bind(curAutoIncMaxContrib, pay, Get(&P::AutoIncMaxContrib), Set(&P::AutoIncMaxContrib));

    using A = TBPRetireAgeConfig;
    b.Bind(icbRetireAgeMethod, age, Get(&A::RetireAgeMethod), Set(&A::RetireAgeMethod));
    b.Bind(spnCustomRetireAge, age, Get(&A::CustomRetireAge), Set(&A::CustomRetireAge));
    b.Bind(lcbSkipRetiredClients, age, Get(&A::SkipRetiredClients), Set(&A::SkipRetiredClients));
    b.Bind(
        [this, age] {
            lrbRetireDateLeaveAlone->setChecked(age->CloseToRetireAction == bgcraLeaveAlone);
            lrbRetireDatePush6Months->setChecked(age->CloseToRetireAction == bgcraPush6Months);
            lrbRetireDatePushOneYear->setChecked(age->CloseToRetireAction == bgcraPush1Year);
        },
        [this, age] {
            // With no button checked, the retirement date is left alone.
            age->CloseToRetireAction = lrbRetireDatePushOneYear->isChecked()   ? bgcraPush1Year
                                       : lrbRetireDatePush6Months->isChecked() ? bgcraPush6Months
                                                                               : bgcraLeaveAlone;
        });

    b.Bind(icbAccumType, proj, Get(&J::AccumType), Set(&J::AccumType));
    b.Bind(icbAbridgedAccumType, proj, Get(&J::AbridgeAccumType), Set(&J::AbridgeAccumType));
    b.Bind(curAbrAccumROR, proj, Get(&J::AbrAccumROR), Set(&J::AbrAccumROR));
    b.Bind(lcbStarProjOnNewPage, proj, Get(&J::StartOnNewPage), Set(&J::StartOnNewPage));
    b.Bind(lcbShowRetirementYear, proj, Get(&J::ShowRetireYear), Set(&J::ShowRetireYear));
    b.Bind(lcbShowRetirePayoutDetail, proj, Get(&J::ShowRetireYearDetails), Set(&J::ShowRetireYearDetails));
    b.Bind(lcbUseERRaises, proj, Get(&J::UseEmployerRaises1), Set(&J::UseEmployerRaises1));
    b.Bind(curAnnualRaise, proj, Get(&J::AnnualRaise), Set(&J::AnnualRaise));
    b.Bind(icbProjectionDisplayMthd, proj, Get(&J::DisplayMethod), Set(&J::DisplayMethod));
    b.Bind(lcbProjectAtRetireShowBoth, proj, Get(&J::DisplayBothAtRetire), Set(&J::DisplayBothAtRetire));
    b.Bind(curHideYearsWithin, proj, Get(&J::RemoveYearsCloseToRetire), Set(&J::RemoveYearsCloseToRetire));
    b.Bind(
        [this, proj] {
            // Rates carry two flags beside the number, which BindValueList has no place for, so
            // they get a binding of their own.
            TBPValueModel::TRows rows;
            for (const TPayoutRate* rate : proj->Rates)
                rows.push_back({rate->Rate(), rate->IncludeInCTW(), rate->IncludeInPayout()});
            FRateRows->Reset(rows);
            // FLoading is above zero while ShowLayoutValues loads the bindings, so FollowCount
            // does not react to the count set here.
            spnAccumInterestColumns->SetValue(int(rows.size()));
        },
        [this, proj] {
            proj->Rates.Clear();
            // Add takes the two flags first and the rate last, the reverse of the row's order.
            for (const TBPValueRow& row : FRateRows->Rows())
                proj->Rates.Add(row.IncludeInCTW, row.IncludeInPayout, row.Value);
        });
    b.Bind(lcbAccumShowOtherYears, proj, Get(&J::ShowNonRetireYears), Set(&J::ShowNonRetireYears));
    b.Bind(
        [this, proj] {
            TBPValueModel::TRows rows;
            for (int year : proj->Years)
                rows.push_back({double(year), false, false});
            FYearRows->Reset(rows);
            spnAccumNumberOfYears->SetValue(int(rows.size()));
        },
        [this, proj] {
            proj->Years.Clear();
            // The grid holds doubles and the layout whole years; rounding keeps a value a hair
            // below 10 from being cut to 9.
            for (const TBPValueRow& row : FYearRows->Rows())
                proj->Years.Add(int(std::lround(row.Value)));
        });

    using C = TBPCostToWaitOptions;
    b.Bind(lcbShowCostToWait, ctw, Get(&C::ShowCostToWait), Set(&C::ShowCostToWait));
    b.Bind(icbCostToWaitDisplayMethod, ctw, Get(&C::DisplayMethod), Set(&C::DisplayMethod));
    BindValueList(&ctw->Years, FCostToWaitRows, spnCostToWaitYears);

    using O = TBPPayoutOptions;
    b.Bind(lcbStartPayoutOnNewPage, payout, Get(&O::StartOnNewPage), Set(&O::StartOnNewPage));
    b.Bind(icbPayoutLifeExpectMethod, payout, Get(&O::LifeExpectMethod), Set(&O::LifeExpectMethod));
    b.Bind(spnPayoutLifeExpectYears, payout, Get(&O::LifeExpectYears), Set(&O::LifeExpectYears));
    b.Bind(spnPayoutLifeExpectAge, payout, Get(&O::LifeExpectAge), Set(&O::LifeExpectAge));
    for (int m = 0; m < BPPayoutMethodCount; ++m)
    {
        // Whether a method is shown sits behind PayoutVisible and SetPayoutVisible and not in a
        // plain member, so each box gets its own pair of functions with the method captured by
        // value.
        const auto method = static_cast<TBPPayoutMethod>(m);
        b.Bind(
            lcbPayoutMethod[std::size_t(m)], payout, [method](O* aPayout) { return aPayout->PayoutVisible(method); },
            [method](O* aPayout, bool aValue) { aPayout->SetPayoutVisible(method, aValue); });
    }
    b.Bind(curRetireCOLA, payout, Get(&O::InflationRate), Set(&O::InflationRate));
    b.Bind(icbPayoutDisplayMethod, payout, Get(&O::DisplayMethod), Set(&O::DisplayMethod));
    BindValueList(&payout->Rates, FPayoutRateRows, spnNumPayoutRates);

    using H = TBPChartSettings;
    b.Bind(lcbChartShowHorzLines, chart, Get(&H::ShowHorzLines), Set(&H::ShowHorzLines));
    b.Bind(lcbChartShowLinesInFront, chart, Get(&H::ShowLinesInFront), Set(&H::ShowLinesInFront));
}

// Binds a list of plain numbers to a grid and its count field. Loading 3, 5 and 7 gives three rows
// and a count of 3; saving clears the list and adds the rows in grid order. The count itself is
// not saved, because it follows from the rows, and the row flags stay false here.
void TfrmBPReportLayoutEditor::BindValueList(TDoubleList* aList, TBPValueModel* aRows, TSpinEdit* aCount)
{
    FBinder.Bind(
        [aList, aRows, aCount] {
            TBPValueModel::TRows rows;
            for (int i = 0; i < aList->Count(); ++i)
                rows.push_back({aList->Values(i), false, false});
            aRows->Reset(rows);
            aCount->SetValue(int(rows.size()));
        },
        [aList, aRows] {
            aList->Clear();
            for (const TBPValueRow& row : aRows->Rows())
                aList->Add(row.Value);
        });
}

// Finds the controls on the pages by type and connects them to Changed, so a new control of one of
// these types is covered without further code. The header lies outside the pages: choosing a
// layout in the picker is not an edit and must not be connected here.
void TfrmBPReportLayoutEditor::WatchChanges()
{
    const QList<QWidget*> pages(FPages.begin(), FPages.end());
    for (QWidget* page : pages)
    {
        for (QCheckBox* box : page->findChildren<QCheckBox*>())
            connect(box, &QCheckBox::toggled, this, [this] { Changed(); });
        // Switching between two radio buttons toggles both; reacting to the one turned on counts
        // the change once. The Roth buttons have their own handler, which stores the choice before
        // it calls Changed.
        for (QRadioButton* radio : page->findChildren<QRadioButton*>())
            if (!FRothIncButtons->buttons().contains(radio))
                connect(radio, &QRadioButton::toggled, this, [this](bool aOn) {
                    if (aOn)
                        Changed();
                });
        // The four combos left out select or show Roth tier options and were connected in
        // BuildRothPage.
        for (TImageComboBox* combo : page->findChildren<TImageComboBox*>())
            if (combo != icbRothProportionalIncOption && combo != icbRothContribChangeBasis &&
                combo != icbRothContribChangeIncomes && combo != icbRothContribChangeAges)
                connect(combo, &TImageComboBox::EditValueChanged, this, [this] { Changed(); });
        for (QPlainTextEdit* memo : page->findChildren<QPlainTextEdit*>())
            connect(memo, &QPlainTextEdit::textChanged, this, [this] { Changed(); });
        for (TCustomEdit* edit : page->findChildren<TCustomEdit*>())
            connect(edit, &TCustomEdit::EditValueChanged, this, [this] { Changed(); });
    }
    // The count fields get a second connection here. Changed was connected first and runs first,
    // so the rules have already set the allowed maximum when FollowCount brings the grid to the
    // new number of rows.
    connect(spnTSAColumns, &TCustomEdit::EditValueChanged, this, [this] {
        FollowCount(spnTSAColumns, FContribRows,
                    AllowedContribCount(lcbCurrentContrib->isChecked(), lcbShowIncreaseContrib->isChecked(),
                                        lcbShowMaxContrib->isChecked()));
    });
    // The limits of 10 and 99 in these four connections repeat the ones the spin edits were given
    // when the pages were built.
    connect(spnAccumInterestColumns, &TCustomEdit::EditValueChanged, this,
            [this] { FollowCount(spnAccumInterestColumns, FRateRows, 10); });
    connect(spnAccumNumberOfYears, &TCustomEdit::EditValueChanged, this,
            [this] { FollowCount(spnAccumNumberOfYears, FYearRows, 10); });
    connect(spnCostToWaitYears, &TCustomEdit::EditValueChanged, this,
            [this] { FollowCount(spnCostToWaitYears, FCostToWaitRows, 99); });
    connect(spnNumPayoutRates, &TCustomEdit::EditValueChanged, this,
            [this] { FollowCount(spnNumPayoutRates, FPayoutRateRows, 99); });
    // Edits in a grid cell arrive through the model and not through a control found on the page,
    // so the models report them themselves.
    for (TBPValueModel* rows : {FContribRows, FRateRows, FYearRows, FCostToWaitRows, FPayoutRateRows})
        rows->OnEdited = [this](int, int) { Changed(); };
    // A repeated rate is drawn in the error style: every rate's row may
    // change with one edit.
    FRateRows->OnEdited = [this](int, int) {
        // An empty grid has no last row to name in the signal. This handler takes the place of the
        // plain one set in the loop above, so it has to call Changed as well.
        if (FRateRows->RowCount() > 0)
            emit FRateRows->dataChanged(FRateRows->index(0, 0), FRateRows->index(FRateRows->RowCount() - 1, 0));
        Changed();
    };
}

// Makes the grid as long as the count says, working at its end: with rows 5, 7 and 9, a count of 2
// drops the 9. Going from three rows to five appends rows with the values 3 and 4, since a new row
// starts with its own index as its value.
void TfrmBPReportLayoutEditor::FollowCount(TSpinEdit* aCount, TBPValueModel* aRows, int aMax)
{
    // While a layout is loaded the count follows the rows and not the other way round. An emptied
    // field is not read as 0, which would delete the rows while the user is still typing.
    if (FLoading > 0 || !aCount->HasValue())
        return;
    const int n = std::clamp(int(std::lround(aCount->Value())), 0, aMax);
    // A count that already fits ends here without marking the layout as changed.
    if (n == aRows->RowCount())
        return;
    while (aRows->RowCount() > n)
        aRows->Remove(aRows->RowCount() - 1);
    while (aRows->RowCount() < n)
        aRows->Append({double(aRows->RowCount()), false, false});
    Changed();
}

// ------------------------------------------------------------- the layout

void TfrmBPReportLayoutEditor::ConfigControls()
{
    TPELXBaseForm::ConfigControls();
    // Changes are ignored while limits and formats are set, so that a field adjusted to its new
    // limit does not mark the layout as unsaved.
    ++FLoading;
    FillPicker(FActiveLayoutID);
    curImmediateInc->Properties().SetMinValue(0);
    curImmediateInc->Properties().SetMaxValue(90);
    curAnnualIncPercent->Properties().SetMinValue(0);
    curAnnualIncPercent->Properties().SetMaxValue(10);
    curAutoIncMaxContrib->Properties().SetMinValue(0);
    curAutoIncMaxContrib->Properties().SetMaxValue(90);
    curAbrAccumROR->Properties().SetMinValue(0);
    curAbrAccumROR->Properties().SetMaxValue(12);
    curAnnualRaise->Properties().SetMinValue(0);
    curAnnualRaise->Properties().SetMaxValue(9.99);
    curHideYearsWithin->Properties().SetMinValue(0);
    curHideYearsWithin->Properties().SetMaxValue(50);
    curHideYearsWithin->Properties().SetDisplayFormat(u"0.00"_s);
    curRetireCOLA->Properties().SetMinValue(0);
    curRetireCOLA->Properties().SetMaxValue(10);
    // This adjustment is kept to four decimals and so has its own format; the percent fields share
    // the one set in the loop below.
    curRetireCOLA->Properties().SetDecimalPlaces(4);
    curRetireCOLA->Properties().SetDisplayFormat(u"0.0000%"_s);
    for (TPercentEdit* edit :
         {curImmediateInc, curAnnualIncPercent, curAutoIncMaxContrib, curAbrAccumROR, curAnnualRaise})
        edit->Properties().SetDisplayFormat(u",0.00%"_s);
    --FLoading;
}

void TfrmBPReportLayoutEditor::DoShow()
{
    TPELXBaseForm::DoShow();
    // Set to zero and not just lowered: whatever the counter held before the window appeared, from
    // now on edits must reach the handlers.
    FLoading = 0;
    // The layout is loaded on the first show alone; showing the window again keeps what is in the
    // controls.
    if (FShown)
        return;
    FShown = true;
    // An ID set through SetLayoutID beforehand is kept if the list has it. Otherwise the first
    // entry of the picker is taken, which is the first by name; -1 means there is none, and
    // nothing is loaded.
    int id = FActiveLayoutID;
    if (FConfigs.ByID(id) == nullptr)
        id = icbReportLayout->ItemCount() > 0 ? icbReportLayout->Item(0).Value.toInt() : -1;
    if (id != -1)
    {
        SelectInPicker(id);
        ShowStoredLayout(id);
    }
}

// The picker's choice, or -1 with nothing chosen. It differs from FActiveLayoutID while
// LayoutPicked is still deciding whether to follow the user's choice.
int TfrmBPReportLayoutEditor::LayoutID() const
{
    return ComboValue(icbReportLayout);
}

// An unknown ID falls back to the first entry of the picker, then to the first layout of the list,
// then to -1. While FLoading is above zero the ID is noted without loading, and the first DoShow
// loads the layout.
void TfrmBPReportLayoutEditor::SetLayoutID(int aValue)
{
    int id = aValue;
    if (FConfigs.ByID(id) == nullptr)
        id = icbReportLayout->ItemCount() > 0 ? icbReportLayout->Item(0).Value.toInt()
             : FConfigs.IsEmpty()             ? -1
                                              : FConfigs.First()->ConfigID();
    SelectInPicker(id);
    FActiveLayoutID = id;
    if (FLoading == 0 && id != -1)
        ShowStoredLayout(id);
}

// Rebuilds the picker from FConfigs in order of name. Pointers are sorted in a separate vector, so
// FConfigs keeps its own order, and the stable sort leaves names that compare equal in that order.
void TfrmBPReportLayoutEditor::FillPicker(int aSelectID)
{
    ++FLoading;
    std::vector<const TPELXConfigItem*> items;
    for (const TPELXConfigItem* item : FConfigs)
        items.push_back(item);
    std::stable_sort(items.begin(), items.end(), [](const TPELXConfigItem* a, const TPELXConfigItem* b) {
        return CompareText(a->Name(), b->Name()) < 0;
    });
    icbReportLayout->ClearItems();
    for (const TPELXConfigItem* item : items)
        icbReportLayout->AddItem(item->Name(), item->ConfigID());
    // Callers pass -1 when no layout is to be selected.
    icbReportLayout->SetEditValue(aSelectID);
    // Deleting is offered while at least one other layout would remain; DeleteLayout tests the
    // same condition.
    btnDeleteLayout->setEnabled(FConfigs.Count() > 1);
    --FLoading;
}

// Moves the picker without starting LayoutPicked, for callers that load the layout themselves or
// go back to the one still shown.
void TfrmBPReportLayoutEditor::SelectInPicker(int aConfigID)
{
    ++FLoading;
    icbReportLayout->SetEditValue(aConfigID);
    --FLoading;
}

// Loads into a local layout first, so a load that fails with an Exception leaves FEdit, the
// controls and FActiveLayoutID as they were.
void TfrmBPReportLayoutEditor::ShowStoredLayout(int aConfigID)
{
    const TPELXConfigItem* item = FConfigs.ByID(aConfigID);
    TBPReportLayout layout(aConfigID, item ? item->Name() : QString());
    try
    {
        FDM.LoadConfig(layout);
    }
    catch (const Exception& e)
    {
        Ui().ShowError(u"Report Configuration"_s, e.Message());
        return;
    }
    ShowLayoutValues(layout, aConfigID);
}

// Puts a complete layout into the controls and makes it the active one; nothing is written to the
// database. NewLayout and ApplyDefaultSettings use it for layouts they have just filled,
// ShowStoredLayout for loaded ones.
void TfrmBPReportLayoutEditor::ShowLayoutValues(const TBPReportLayout& aLayout, int aConfigID)
{
    ++FLoading;
    FEdit.Assign(aLayout);
    FBinder.Load();
    // Needs the change basis and the tiers that FBinder.Load has just set, because it shows the
    // options they select. Its own call of ApplyRules returns at once while FLoading is up; the
    // call at the end of this method does the work.
    ShowRothOptions();
    UpdateContribColumn();
    --FLoading;
    FActiveLayoutID = aConfigID;
    // Cleared before the rules run. They may cut the number of contributions to the allowed count,
    // which is a real change and has to leave the layout marked as unsaved.
    SetDataChanged(false);
    ApplyRules();
}

// Runs the bindings backwards into FEdit and copies the result. The ID and name of aLayout are
// kept aside and put back after Assign, so the caller's layout takes over the options on the pages
// under its own identity.
void TfrmBPReportLayoutEditor::ReadLayout(TBPReportLayout& aLayout)
{
    FBinder.Save();
    const int id = aLayout.ConfigID();
    const QString name = aLayout.Name();
    aLayout.Assign(FEdit);
    aLayout.UpdateConfigID(id);
    aLayout.UpdateConfigName(name);
}

void TfrmBPReportLayoutEditor::SetDataChanged(bool aValue)
{
    FDataChanged = aValue;
    lliDataChanged->setVisible(aValue);
}

// The common end of the edit handlers. The rules run after each edit because one option can
// enable, hide or limit others; changes made by the code itself are stopped by FLoading.
void TfrmBPReportLayoutEditor::Changed()
{
    if (FLoading > 0)
        return;
    SetDataChanged(true);
    ApplyRules();
}

// False means the save failed and the caller must not go on, or the edits would be lost. An active
// ID without an entry in the list has nothing to be saved under and counts as success.
bool TfrmBPReportLayoutEditor::SaveActiveLayout()
{
    const TPELXConfigItem* item = FConfigs.ByID(FActiveLayoutID);
    if (!item)
        return true;
    TBPReportLayout layout(FActiveLayoutID, item->Name());
    ReadLayout(layout);
    try
    {
        FDM.SaveConfig(pcitContribAnalysis, layout);
    }
    catch (const Exception& e)
    {
        Ui().ShowError(u"Report Configuration"_s, e.Message());
        return false;
    }
    SetDataChanged(false);
    return true;
}

// True means the caller may go on: nothing was changed, the save succeeded, or the user gave up
// the changes. Cancel and a failed save give false, and the caller then has to leave the layout
// and the window as they are.
bool TfrmBPReportLayoutEditor::AskToSave()
{
    if (!FDataChanged)
        return true;
    switch (
        MessageDlgCaption(u"Data Changed"_s, u"Data Changed. Do you wish to save it?"_s, mtConfirmation, mbYesNoCancel))
    {
    case mrYes: return SaveActiveLayout();
    // Clearing the flag keeps the question from coming up again for edits the user has already
    // given up.
    case mrNo: SetDataChanged(false); return true;
    default: return false;
    }
}

bool TfrmBPReportLayoutEditor::CloseQuery()
{
    return AskToSave();
}

void TfrmBPReportLayoutEditor::closeEvent(QCloseEvent* aEvent)
{
    // Ignoring the event keeps the window open with its edits.
    if (!CloseQuery())
    {
        aEvent->ignore();
        return;
    }
    TPELXBaseForm::closeEvent(aEvent);
}

void TfrmBPReportLayoutEditor::LayoutPicked()
{
    if (FLoading > 0)
        return;
    const int id = LayoutID();
    // Choosing the layout already on the pages must not load it again, as that would overwrite its
    // unsaved edits.
    if (id == FActiveLayoutID || id == -1)
        return;
    if (!AskToSave())
    {
        // The picker already shows the new choice, so it is set back to the layout still on the
        // pages.
        SelectInPicker(FActiveLayoutID);
        return;
    }
    ShowStoredLayout(id);
}

// --------------------------------------------------------------- commands

void TfrmBPReportLayoutEditor::NewLayout()
{
    // Settled first, because the new layout will take the place of the one on the pages. Edits
    // saved here also get into a copy, which is made from the stored text.
    if (!AskToSave())
        return;
    QString name = ProposeNewLayoutName(FConfigs);
    std::unique_ptr<TfrmNewBPConfig> dialog;
    // Repeats until an unused name is entered or the user cancels. Each turn builds a fresh dialog
    // that starts with the last name entered; an empty name is replaced by a new proposal.
    for (;;)
    {
        dialog = std::make_unique<TfrmNewBPConfig>(this);
        dialog->Configs().Assign(FConfigs);
        dialog->SetLayoutName(name);
        dialog->InitDisplay();
        // The layout shown is the one offered for copying.
        dialog->SetSourceLayoutID(FActiveLayoutID);
        if (!FDialogs.NewLayout || FDialogs.NewLayout(*dialog) != mrOk)
            return;
        name = dialog->LayoutName().trimmed();
        if (name.isEmpty())
        {
            Ui().ShowMessage(u"Please enter a name for the layout."_s);
            name = ProposeNewLayoutName(FConfigs);
            continue;
        }
        const TPELXConfigItem* existing = FConfigs.ByName(name);
        if (!existing)
            break;
        // Yes returns to the dialog, where the name can be changed; a second layout of the same
        // name is not created. No gives up the new layout and opens the existing one.
        if (MessageDlgCaption(u"Layout Name Exists"_s,
                              u"Layout already exists. Do you still wish to create a new layout?"_s, mtConfirmation,
                              mbYesNo) != mrYes)
        {
            const int id = existing->ConfigID();
            SelectInPicker(id);
            ShowStoredLayout(id);
            return;
        }
    }

    TBPReportLayout layout(FConfigs.NewID(), name);
    try
    {
        // Copying needs a source that is in the list; without one the layout is filled from the
        // default type chosen in the dialog.
        if (dialog->CopyFrom() == nbldsLayout && FConfigs.ByID(dialog->SourceLayoutID()))
            layout.LoadConfigText(FDM.LoadConfigText(dialog->SourceLayoutID()));
        else
        {
            // An empty ini file has no stored settings to offer, so the chosen default type alone
            // determines the values.
            TMemIniFile empty;
            layout.LoadSettings(empty, TBPReportLayout::MainSection(), dialog->BPDefaultLayout());
        }
        FDM.SaveConfig(pcitContribAnalysis, layout);
    }
    catch (const Exception& e)
    {
        Ui().ShowError(u"Report Configuration"_s, e.Message());
        return;
    }
    // Listed after the save has succeeded, so that a failed save leaves the list and the picker as
    // they were.
    FConfigs.Add(layout.ConfigID(), name);
    FillPicker(layout.ConfigID());
    ShowLayoutValues(layout, layout.ConfigID());
}

// Renames the active layout in the database first and in the list afterwards, so a failed rename
// leaves the list unchanged. The edits on the pages are not touched and remain unsaved.
void TfrmBPReportLayoutEditor::RenameLayout()
{
    TPELXConfigItem* item = FConfigs.ByID(FActiveLayoutID);
    if (!item)
        return;
    QString name = item->Name();
    for (;;)
    {
        if (!FDialogs.AskText || !FDialogs.AskText(this, u"Rename Current Layout"_s, u"New Name for Layout"_s, name))
            return;
        name = name.trimmed();
        if (name.isEmpty())
        {
            Ui().ShowMessage(u"Please enter a name for the layout."_s);
            name = item->Name();
            continue;
        }
        const TPELXConfigItem* other = FConfigs.ByName(name);
        // Finding the layout itself under the entered name is no clash.
        if (other && other->ConfigID() != item->ConfigID())
        {
            // Yes asks again, starting from the name just entered. No gives up the rename and
            // opens the layout that has the name, once the unsaved edits of the current one are
            // settled.
            if (MessageDlgCaption(u"Layout Name Exists"_s,
                                  u"Layout already exists. Do you still wish to rename the layout?"_s, mtConfirmation,
                                  mbYesNo) == mrYes)
                continue;
            const int id = other->ConfigID();
            if (!AskToSave())
                return;
            SelectInPicker(id);
            ShowStoredLayout(id);
            return;
        }
        break;
    }
    try
    {
        FDM.RenameConfig(item->ConfigID(), name);
    }
    catch (const Exception& e)
    {
        Ui().ShowError(u"Report Configuration"_s, e.Message());
        return;
    }
    item->UpdateConfigName(name);
    // Filled anew because the new name may belong at another place in the sorted picker.
    FillPicker(item->ConfigID());
    // The callback is optional and runs after both the database and the list have the new name.
    if (FOnRenameLayout)
        FOnRenameLayout(this, item->ConfigID(), name);
}

void TfrmBPReportLayoutEditor::DeleteLayout()
{
    const TPELXConfigItem* item = FConfigs.ByID(FActiveLayoutID);
    // The last remaining layout is kept even if this is reached without the button.
    if (!item || FConfigs.Count() <= 1)
        return;
    if (MessageDlgCaption(u"Delete Layout"_s,
                          u"Are you sure you want to delete active (%1) configuration?"_s.arg(item->Name()),
                          mtConfirmation, mbYesNo) != mrYes)
        return;
    try
    {
        FDM.DeleteConfig(item->ConfigID());
    }
    catch (const Exception& e)
    {
        Ui().ShowError(u"Report Configuration"_s, e.Message());
        return;
    }
    // item was obtained from FConfigs and must not be used after this line.
    FConfigs.DeleteByID(item->ConfigID());
    // The unsaved edits go with the deleted layout, so the flag must not carry over to the next
    // one.
    SetDataChanged(false);
    FillPicker(-1);
    if (icbReportLayout->ItemCount() == 0)
        return;
    const int first = icbReportLayout->Item(0).Value.toInt();
    SelectInPicker(first);
    ShowStoredLayout(first);
}

// Replaces the values on the pages with those of a default type while the active ID stays the
// same. The stored layout keeps its old values until the user saves.
void TfrmBPReportLayoutEditor::ApplyDefaultSettings(TBPReportDefaultType aType)
{
    const TPELXConfigItem* item = FConfigs.ByID(FActiveLayoutID);
    TBPReportLayout layout(FActiveLayoutID, item ? item->Name() : QString());
    TMemIniFile empty;
    layout.LoadSettings(empty, u"DefaultSection"_s, aType);
    ShowLayoutValues(layout, FActiveLayoutID);
    // Has to come after ShowLayoutValues, which clears the flag.
    SetDataChanged(true);
}

// -------------------------------------------------------------- Roth tiers

void TfrmBPReportLayoutEditor::FillTierCombo(TImageComboBox* aCombo, const TBPRothChangeContribTiers& aTiers,
                                             TBPRothContribChangeBasis aBasis)
{
    // Refills the combo and keeps the selected position if it still exists. With position 2
    // selected and two tiers left, the first tier is selected; without tiers the position is -1.
    ++FLoading;
    const int index = aCombo->currentIndex();
    aCombo->ClearItems();
    // Items are added in tier order, so a combo position is also a tier index, which
    // RothOptionsTier relies on. The item's value is the tier's HighValue rounded to a whole
    // number, and EditRothTiers reads it back to fill its dialog.
    for (int i = 0; i < aTiers.Count(); ++i)
        aCombo->AddItem(aTiers.GetItemDescrip(aBasis, i), int(std::lround(aTiers.Items(i)->HighValue().ToDouble())));
    aCombo->setCurrentIndex(index >= 0 && index < aCombo->ItemCount() ? index : (aCombo->ItemCount() > 0 ? 0 : -1));
    --FLoading;
}

// Finds the options that the Roth buttons stand for at the moment: the default set, or the tier
// selected in the income or age combo. Null means that combo has no valid selection. The pointer
// leads into the window's working copies and is meant for immediate use, since editing the tiers
// changes them. aAccess appears in the exception's text alone: 0 comes from showing, 1 from
// storing.
TBPRothChangeContribTier* TfrmBPReportLayoutEditor::RothOptionsTier(int aAccess)
{
    const int basis = ComboValue(icbRothContribChangeBasis, bgrcibAllSame);
    auto tierAt = [](const TImageComboBox* aCombo, const TBPRothChangeContribTiers& aTiers) {
        const int i = aCombo->currentIndex();
        return i >= 0 && i < aTiers.Count() ? aTiers.Items(i) : nullptr;
    };
    switch (basis)
    {
    case bgrcibAllSame: return &FRothDefaultChangeOptions;
    case bgrciIncome: return tierAt(icbRothContribChangeIncomes, FRothContribChangeIncomes);
    case bgrciAge: return tierAt(icbRothContribChangeAges, FRothContribChangeAges);
    default: throw Exception(u"Unable to access unavailable Roth contribution change option [%1]."_s.arg(aAccess));
    }
}

void TfrmBPReportLayoutEditor::ShowRothOptions()
{
    // Fetched anew on each call, because the basis, the selected tier or the tiers themselves may
    // have changed since the last one.
    TBPRothChangeContribTier* tier = RothOptionsTier(0);
    ++FLoading;
    if (tier)
    {
        // An option without a button leaves the selection as it was.
        if (QAbstractButton* radio = FRothIncButtons->button(tier->IncFundOption()))
            radio->setChecked(true);
        icbRothProportionalIncOption->SetEditValue(int(tier->ProportionalIncOption()));
    }
    --FLoading;
    // The proportional combo is usable with the proportional button alone, so the rules must
    // follow the button just set.
    ApplyRules();
}

// Counterpart of ShowRothOptions: writes the chosen button and the proportional choice into the
// tier they stand for. From there they reach FEdit when FBinder.Save runs.
void TfrmBPReportLayoutEditor::StoreRothOptions()
{
    TBPRothChangeContribTier* tier = RothOptionsTier(1);
    if (!tier)
        return;
    // checkedId is -1 with no button checked; the tier then keeps its option.
    const int option = FRothIncButtons->checkedId();
    if (option >= 0)
        tier->SetIncFundOption(static_cast<TBPRothActIncContribOption>(option));
    const int proportional = ComboValue(icbRothProportionalIncOption);
    if (proportional >= 0)
        tier->SetProportionalIncOption(static_cast<TBPProportionalIncOption>(proportional));
}

// Opens the tier dialog for the current basis, called by the edit buttons and by Ctrl+Enter. A
// basis other than income or age has no tiers and raises an exception.
void TfrmBPReportLayoutEditor::EditRothTiers()
{
    const int basis = ComboValue(icbRothContribChangeBasis, bgrcibAllSame);
    if (basis != bgrciIncome && basis != bgrciAge)
        throw Exception(u"Unknown tier type for Roth contribution changes: "_s + QString::number(basis));
    const auto type = static_cast<TBPRothContribChangeBasis>(basis);
    TImageComboBox* combo = type == bgrciIncome ? icbRothContribChangeIncomes : icbRothContribChangeAges;
    TBPRothChangeContribTiers& working = type == bgrciIncome ? FRothContribChangeIncomes : FRothContribChangeAges;

    TfrmBPRothIncTiers dialog(this);
    dialog.SetTierType(type);
    // The dialog starts from the bounds kept as item values in the combo.
    for (int i = 0; i < combo->ItemCount(); ++i)
        dialog.Tiers().Add(Currency(combo->Item(i).Value.toInt()));
    dialog.InitDisplay();
    if (!FDialogs.EditTiers || FDialogs.EditTiers(dialog) != mrOk)
        return;
    ++FLoading;
    // Emptied before the refill so that the selection starts from the first tier again. FLoading
    // keeps the handler from showing options for the empty combo in between.
    combo->ClearItems();
    --FLoading;
    // The merge works on the window's copy of the tiers, not on FEdit. Its result decides whether
    // the layout counts as changed, so confirming the dialog without a difference leaves the
    // layout unmarked.
    const bool changed = MergeTiers(working, dialog.TierValues(), FRothDefaultChangeOptions);
    FillTierCombo(combo, working, type);
    if (combo->currentIndex() < 0 && combo->ItemCount() > 0)
        combo->setCurrentIndex(0);
    // The selected position may now stand for another tier, so its options are shown before the
    // layout is marked.
    ShowRothOptions();
    if (changed)
        Changed();
}

// ------------------------------------------------------------------- pages

void TfrmBPReportLayoutEditor::ShowPage(int aIndex)
{
    if (aIndex < 0 || aIndex >= BPEditorPageCount)
        return;
    for (int i = 0; i < BPEditorPageCount; ++i)
        FPages[std::size_t(i)]->setVisible(i == aIndex);
    // Set before the list is touched: the list's handler compares its row with FActiveGroup and
    // would otherwise call back into this method.
    FActiveGroup = aIndex;
    lblPageCaption->setText(QString::fromLatin1(BPEditorPages[std::size_t(aIndex)].Caption));
    setProperty("HelpContext", BPEditorPages[std::size_t(aIndex)].HelpContext);
    const QModelIndex index = FPageNames->index(aIndex);
    if (lbxPages->currentIndex() != index)
        lbxPages->setCurrentIndex(index);
}

// Ctrl with a page's hot key opens that page. Ctrl+Alt goes to the base class instead, because
// AltGr can arrive as that pair on Windows and is needed for typing characters.
bool TfrmBPReportLayoutEditor::FormKeyDown(int aKey, Qt::KeyboardModifiers aShift)
{
    if (aShift.testFlag(Qt::ControlModifier) && !aShift.testFlag(Qt::AltModifier))
    {
        const int page = BPPageOfHotKey(aKey, BPEditorPageCount);
        if (page >= 0)
        {
            ShowPage(page);
            return true;
        }
    }
    return TPELXBaseForm::FormKeyDown(aKey, aShift);
}

// Ctrl+Enter in either tier combo does the same as its edit button; Key_Enter is the key on the
// keypad. Returning true consumes the key press, so the combo does not handle it too.
bool TfrmBPReportLayoutEditor::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if ((aWatched == icbRothContribChangeIncomes || aWatched == icbRothContribChangeAges) &&
        aEvent->type() == QEvent::KeyPress)
    {
        auto* key = static_cast<QKeyEvent*>(aEvent);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ControlModifier))
        {
            EditRothTiers();
            return true;
        }
    }
    return TPELXBaseForm::eventFilter(aWatched, aEvent);
}

// ------------------------------------------------------------------- rules

void TfrmBPReportLayoutEditor::BeginRulesUpdate()
{
    // Painting stays off until control returns to the event loop, so the changes made by one event
    // appear in one repaint. Further calls before that join the update already open.
    if (FRulesUpdateOpen)
        return;
    FRulesUpdateOpen = true;
    FRoot->setUpdatesEnabled(false);
    // Queued, so it runs after the current event is finished. With this window as the context
    // object, the call is dropped if the window is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            FRulesUpdateOpen = false;
            // Before AfterCreate the form is still being prepared and has to stay frozen;
            // AfterCreate then turns the painting on.
            if (AfterCreateCalled())
                FRoot->setUpdatesEnabled(true);
        },
        Qt::QueuedConnection);
}

void TfrmBPReportLayoutEditor::UpdateContribColumn()
{
    // The cast holds because BuildContribPage creates this model as a TBPValueGridModel; another
    // class there would break it.
    auto* rows = static_cast<TBPValueGridModel*>(FContribRows);
    const bool relative = ComboValue(icbTSAContribType, bpcvtOffset) == bpcvtOffset;
    rows->SetCaption0(relative ? u"Contribution Offsets"_s : u"Contribution Levels"_s);
    // The value texts follow the method (percent or dollars).
    if (rows->RowCount() > 0)
        emit rows->dataChanged(rows->index(0, 0), rows->index(rows->RowCount() - 1, 0));
}

// Derives the state of the controls from the current values of other controls, in the order of the
// pages. Handlers run it as a whole rather than picking single rules, because options on one page
// also affect others: including Roth, for example, fixes the contribution value type.
void TfrmBPReportLayoutEditor::ApplyRules()
{
    if (FLoading > 0)
        return;
    BeginRulesUpdate();
    // Held up so that values set below, such as the contribution value type, do not come back
    // through Changed into this method.
    ++FLoading;
    // Paycheck Display.
    Enable(lcbShowFICAMedicareOnOneLine, ComboValue(icbTaxDisplayMethod) == bgtdmDetails);

    // Deferral Election.
    const bool deferral = lcbShowElectionDeferal->isChecked();
    // Automatic and manual captions exclude each other, and both depend on the election section
    // being printed.
    const bool autoCaptions = !lrbDeferralManualGenCaption->isChecked();
    Enable(lrbDeferralAutoGenCaption, deferral);
    Enable(lrbDeferralManualGenCaption, deferral);
    Enable(lcbDeferralShowCatchupSeparate, deferral && autoCaptions);
    Enable(lcbDeferralShowCatchupOnlyForEligibleClients,
           deferral && autoCaptions && lcbDeferralShowCatchupSeparate->isChecked());
    Enable(lcbDeferralIncludeRothElection, deferral && autoCaptions);
    Enable(lcbDeferralIncudePercentAndDollar, deferral && autoCaptions);
    Enable(memDeferralManualChangeDeferral, deferral && !autoCaptions);
    Enable(memDeferralManualNoDeferral, deferral && !autoCaptions);

    // Roth Account.
    const bool roth = lcbIncludeRothAct->isChecked();
    const int basis = ComboValue(icbRothContribChangeBasis, bgrcibAllSame);
    lgRothPaycheck->setEnabled(roth);
    Enable(icbRothProportionalIncOption, roth && lrbRothInc[bpraicoProportional]->isChecked());
    Enable(icbAccumRothBalance, roth);
    // Just the tier combo of the chosen basis shows; with one set of options for all, neither
    // does.
    Show(icbRothContribChangeIncomes, basis == bgrciIncome);
    Show(icbRothContribChangeAges, basis == bgrciAge);

    // Contributions.
    const bool current = lcbCurrentContrib->isChecked();
    Enable(lcbAllowAutoIncOnCurrContrib, current);
    Enable(lcbShowNegativeChangeInIncomeInRed, current);
    Enable(lcbShowCurrCotribEvenIfAboveQuickMax, current && lcbHideContribsAboveQuickMax->isChecked());
    lgCurrAutoIncNote->setVisible(current && lcbAllowAutoIncOnCurrContrib->isChecked());
    // Annual increases are offered for percentages alone; with dollar amounts the whole group is
    // disabled.
    const bool percent = ComboValue(icbContribMethod, BPContribMethodPercent) == BPContribMethodPercent;
    lgIllustrateAnnualInc->setEnabled(percent);
    lgAnnualIncOptions->setEnabled(percent && lcbShowIncreaseContrib->isChecked());
    const int autoIncAct = ComboValue(icbAutoIncAct, bpaiaBoth);
    lgAutoIncNote->setVisible(autoIncAct == bpaiaBoth);
    Enable(lcbAutoIncContribToPreTaxIfNotRoth, autoIncAct == bpaiaRoth);
    Enable(spnIncreaseContribYear, lcbIncreaseContribForYears->isChecked());
    Enable(curAutoIncMaxContrib, lcbAutoIncMaxContrib->isChecked());
    Enable(icbTSAContribType, !roth);
    // Roth requires offsets. The type is forced before it is read below, so that the rules after
    // it see the forced value. Turning Roth off enables the combo again but leaves it at relative
    // values.
    if (roth)
        icbTSAContribType->SetEditValue(int(bpcvtOffset));
    const bool relative = ComboValue(icbTSAContribType, bpcvtOffset) == bpcvtOffset;
    Enable(imgTSAContribAction, current && relative);
    Enable(lcbHideLowerValuePaychecks, !relative);
    // Used twice: here as the field's limit, and after FLoading is lowered to cut a count that
    // exceeds it.
    const int allowed =
        AllowedContribCount(current, lcbShowIncreaseContrib->isChecked(), lcbShowMaxContrib->isChecked());
    spnTSAColumns->Properties().SetMaxValue(allowed);
    UpdateContribColumn();

    // Accumulation.
    const int accumType = ComboValue(icbAccumType, artExpanded);
    const bool expanded = accumType == artExpanded;
    const bool abridged = accumType == artAbridged;
    const bool none = accumType == artNone;
    const int abridgeType = ComboValue(icbAbridgedAccumType, aatOneRORDiffYears);
    // The two abridged forms each vary one thing. One rate over several years shows the single
    // rate field and the grid of years; one year at several rates shows the grid of rates and no
    // years.
    const bool oneRate = abridged && abridgeType == aatOneRORDiffYears;
    const bool oneYear = abridged && abridgeType == aatOneYearDiffRORs;
    const bool retireYear = lcbShowRetirementYear->isChecked();
    Show(icbAbridgedAccumType, abridged);
    Show(lcbStarProjOnNewPage, expanded);
    Show(lcbShowRetirementYear, expanded || oneRate);
    Show(lcbUseERRaises, !none);
    Show(curAnnualRaise, !none);
    Enable(curAnnualRaise, !lcbUseERRaises->isChecked());
    Show(icbProjectionDisplayMthd, !none);
    Show(curHideYearsWithin, !none);
    Enable(curHideYearsWithin, expanded || oneRate);
    lgAccumRatesAndYears->setVisible(!none);
    Show(curAbrAccumROR, oneRate);
    Show(lcbProjectAtRetireShowBoth, expanded);
    // Showing both grid and chart everywhere already includes the retirement year, which leaves
    // this box nothing to add.
    Enable(lcbProjectAtRetireShowBoth, ComboValue(icbProjectionDisplayMthd, bprdmGrid) != bprdmBoth);
    Show(spnAccumInterestColumns, expanded || oneYear);
    Show(tblvwAccumRates, expanded || oneYear);
    // Column 2 is the distribution flag, and distributions need the expanded type.
    tblvwAccumRates->setColumnHidden(2, !expanded);
    Show(lcbAccumShowOtherYears, expanded);
    Enable(lcbAccumShowOtherYears, retireYear);
    const bool years = (expanded && lcbAccumShowOtherYears->isChecked()) || oneRate;
    Show(spnAccumNumberOfYears, years);
    Show(tblvwAccumYears, years);

    // One flagged rate is enough, so the flags of all rows are joined with "or".
    bool anyCTW = false;
    bool anyPayout = false;
    for (const TBPValueRow& row : FRateRows->Rows())
    {
        anyCTW = anyCTW || row.IncludeInCTW;
        anyPayout = anyPayout || row.IncludeInPayout;
    }

    // Cost to Wait.
    const bool ctw = BPCostToWaitAvailable(static_cast<TBPAccumReportType>(accumType), retireYear, anyCTW);
    lliCostToWaitHeader->setVisible(ctw);
    lgCostToWaitNotAvailable->setVisible(!ctw);
    Enable(lcbShowCostToWait, ctw);
    const bool showCTW = ctw && lcbShowCostToWait->isChecked();
    Enable(icbCostToWaitDisplayMethod, showCTW);
    Enable(spnCostToWaitYears, showCTW);
    Enable(tblvwCostToWaitYears, showCTW);

    // Distributions.
    const bool payout = BPDistributionsAvailable(static_cast<TBPAccumReportType>(accumType), retireYear, anyPayout);
    lgDistributionError->setVisible(!payout);
    Enable(lcbShowRetirePayoutDetail, payout);
    const bool details = payout && lcbShowRetirePayoutDetail->isChecked();
    Enable(lcbStartPayoutOnNewPage, details);
    lgLifeExpectancy->setEnabled(details);
    lgPayoutMethods->setEnabled(details);
    const int lifeMethod = ComboValue(icbPayoutLifeExpectMethod, bplemIRSTables);
    Show(spnPayoutLifeExpectYears, lifeMethod == bplemSpecifyYears);
    Show(spnPayoutLifeExpectAge, lifeMethod == bplemSpecifyAge);
    bool anyMethod = false;
    for (QCheckBox* box : lcbPayoutMethod)
        anyMethod = anyMethod || box->isChecked();
    lgPayoutDisplay->setEnabled(details && anyMethod);
    // The cost of living adjustment matters to the two inflation methods alone, so one of them has
    // to be checked in addition to the other conditions.
    const bool inflation =
        lcbPayoutMethod[bppmDepleteInflation]->isChecked() || lcbPayoutMethod[bppmRetainInflation]->isChecked();
    Enable(curRetireCOLA, details && anyMethod && inflation);

    // Miscellaneous.
    Enable(lcbChartShowLinesInFront, lcbChartShowHorzLines->isChecked());
    // Lowered before the last step, so that the SetValue below reaches FollowCount, which drops
    // the surplus rows and marks the layout. That runs this method again, but the count is then
    // within the limit and the repetition ends.
    --FLoading;

    // Lowering the count drops grid rows: a change of the layout.
    if (spnTSAColumns->HasValue() && spnTSAColumns->Value() > allowed)
        spnTSAColumns->SetValue(allowed);
}
