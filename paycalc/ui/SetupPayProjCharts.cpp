/*
 * Edits the colour options of the projection charts that are kept in the paycheck setup.
 * LoadSettings copies them into the controls and SaveSettings copies them back; in between, edits
 * stay in the controls, except that the two defaults buttons write to the setup at once. Custom
 * colours are grid rows whose position gives their meaning: the fixed accounts first, then the
 * other accounts in order. FLoading counts nested loads and mutes the handlers, so UpdateControls
 * has to be called after a load to bring visibility and enabling into line.
 */
#include "paycalc/ui/SetupPayProjCharts.h"

#include "core/Config.h"
#include "paycheck/PaySetup.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MainForm.h"
#include "reports/ui/SetupPrintingColorTheme.h"
#include "shell/forms/FormHelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTableView>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString DefaultsCaption = u"Assigned\nDefaults"_s;

// The built-in colour of the other account at aIndex: the ten built-in
// colours in turn.
int BuiltInOtherColor(int aIndex)
{
    // With ten colours, index 12 takes the one at 2 (12 % 10). The index must not be negative, as
    // the remainder would be negative too.
    const QList<TPayColor>& colors = TPayProjSetup::BuiltInOtherActClrs();
    return colors.at(aIndex % colors.size());
}

QPixmap Swatch(int aColor)
{
    QPixmap swatch(16, 12);
    swatch.fill(TColorToQColor(static_cast<unsigned>(aColor)));
    QPainter painter(&swatch);
    painter.setPen(Qt::gray);
    // An outline drawn with a pen reaches one pixel past the rectangle's width and height, so it
    // is made one smaller to keep the right and bottom edges inside the swatch.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    return swatch;
}

// The "Color" cells are edited in a colour drop-down.
class TColorCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Qt passes the widget made here to the two methods below, which is why their casts to
    // TReportColorBox hold.
    QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return new TReportColorBox(aParent);
    }
    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        static_cast<TReportColorBox*>(aEditor)->SetColor(aIndex.data(Qt::EditRole).toInt());
    }
    void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override
    {
        // Stored as an int, the form that the Color column's SetValue reads.
        aModel->setData(aIndex, static_cast<int>(static_cast<TReportColorBox*>(aEditor)->Color()), Qt::EditRole);
    }
};

TReportColorBox* AddColorBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption)
{
    auto* box = new TReportColorBox;
    box->setObjectName(aName);
    // The item's name swaps the control's three-letter prefix for lli: ccbColorArrayLo gives
    // lliColorArrayLo. Names passed in therefore need a prefix of that length.
    AddLayoutItem(aGroup, u"lli"_s + aName.mid(3), aCaption, box);
    return box;
}

QPushButton* AddDefaultsButton(TLayoutGroup* aGroup, const QString& aName)
{
    auto* button = new QPushButton(DefaultsCaption);
    button->setObjectName(aName);
    AddLayoutItem(aGroup, u"lli"_s + aName.mid(3), QString(), button);
    KeepBesideCaption(button);
    return button;
}

// Sets the control as well as its layout item, so it also works for a control without an item.
void SetEnabledWithItem(QWidget* aControl, bool aEnabled)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->setEnabled(aEnabled);
    aControl->setEnabled(aEnabled);
}

}   // namespace

TfrmSetupPayProj::TfrmSetupPayProj(QWidget* AOwner) : TfrmSetupBase(AOwner, u"frmSetupPayProj"_s)
{
    setWindowTitle(u"Projection's Chart Options"_s);
    setProperty("HelpContext", HelpContext);
    // Projection() returns null when there is no such setup.
    FPaycheckSetup = GetConfigAs<TPaySetup>(u"Paycheck"_s);
    auto* lctrlData = CreateDataLayout(this);

    auto* lgGeneral = AddLayoutGroup(lctrlData, u"lgGeneral"_s, QString());
    lcbProjectRetirePercent = AddLayoutCheckBox(
        lgGeneral, u"lcbProjectRetirePercent"_s,
        u"Show Annotation in Chart Displaying the Percent of Income the Retirement Savings will Produce During Retirement"_s);
    lrbUseColorArray = new QRadioButton(u"Use Array of Colors for Accounts"_s);
    lrbUseColorArray->setObjectName(u"lrbUseColorArray"_s);
    AddLayoutItem(lgGeneral, u"lliUseColorArray"_s, QString(), lrbUseColorArray);
    lrbCustomizeColors = new QRadioButton(u"Use Custom Colors for each Account"_s);
    lrbCustomizeColors->setObjectName(u"lrbCustomizeColors"_s);
    AddLayoutItem(lgGeneral, u"lliCustomizeColors"_s, QString(), lrbCustomizeColors);
    // The two stand in separate layout items: the group keeps them exclusive.
    auto* methods = new QButtonGroup(this);
    methods->addButton(lrbUseColorArray);
    methods->addButton(lrbCustomizeColors);

    lgColorArray = AddLayoutGroup(lctrlData, u"lgColorArray"_s, u"Color Array"_s);
    ccbColorArrayLo = AddColorBox(lgColorArray, u"ccbColorArrayLo"_s, u"Starting Color"_s);
    ccbColorArrayHi = AddColorBox(lgColorArray, u"ccbColorArrayHi"_s, u"Ending Color"_s);
    icbHighlightOption = AddImageComboBox(lgColorArray, u"icbHighlightOption"_s, u"Account Highlight Option"_s,
                                          {{u"Do not highlight"_s, pphoNone}, {u"Highlight Primary Account"_s, pphoPrimaryAct}});
    ccbColorArrayHighlight = AddColorBox(lgColorArray, u"ccbColorArrayHighlight"_s, u"Account Highlight Color"_s);
    btnAssignArrayDefaults = AddDefaultsButton(lgColorArray, u"btnAssignArrayDefaults"_s);

    lgCustomChartColors = AddLayoutGroup(lctrlData, u"lgCustomChartColors"_s, u"Customized Colors for Charts"_s);
    lcbUseDefaultCustomColors = AddLayoutCheckBox(lgCustomChartColors, u"lcbUseDefaultCustomColors"_s,
                                                  u"Use Default Colors"_s);
    spnOtherActColorCount = AddSpinEdit(lgCustomChartColors, u"spnOtherActColorCount"_s,
                                        u"Number of Colors for Other Accounts"_s, MinOtherColors, MaxOtherColors);
    KeepBesideCaption(spnOtherActColorCount);

    using R = TPayProjColorRow;
    TColumn<R> color;
    color.Caption = u"Color"_s;
    // The cell has no text; its colour appears as the swatch that Data supplies for the decoration
    // role.
    color.Text = [](const R&) { return QString(); };
    color.EditValue = [](const R& aRow) { return QVariant(aRow.Color); };
    // A value that is no integer is refused and leaves the row's colour alone.
    color.SetValue = [](R& aRow, const QVariant& aValue) {
        bool ok = false;
        const int value = aValue.toInt(&ok);
        if (ok)
            aRow.Color = value;
        return ok;
    };
    color.Data = [](const R& aRow, int aRole) {
        return aRole == Qt::DecorationRole ? QVariant(Swatch(aRow.Color)) : QVariant();
    };
    FCustomColors = new TColumnModel<R>({TextColumn<R>(u"Account"_s, &R::Account), color}, this);
    tvwCustomColors = AddGrid(lgCustomChartColors, u"tvwCustomColors"_s, QString(), FCustomColors);
    // Column 1 is Color, so this number has to follow any change in the column order. The view
    // does not take ownership of a delegate, hence the view as its parent.
    tvwCustomColors->setItemDelegateForColumn(1, new TColorCellDelegate(tvwCustomColors));
    tvwCustomColors->setEditTriggers(QAbstractItemView::AllEditTriggers);
    tvwCustomColors->setMinimumHeight(160);
    btnAssignCustomDefaults = AddDefaultsButton(lgCustomChartColors, u"btnAssignCustomDefaults"_s);

    lgCTW = AddLayoutGroup(lctrlData, u"lgCTW"_s, u"Cost of Waiting"_s);
    lcbUseCustomCTWColor = AddLayoutCheckBox(lgCTW, u"lcbUseCustomCTWColor"_s,
                                             u"Customize Cost-to-Wait Series Color"_s);
    ccbCTWSeries = AddColorBox(lgCTW, u"ccbCTWSeries"_s, u"Color for Series in the Cost-to-Wait Chart"_s);
    // Takes up the spare height, so the groups stay together at the top when one of them is
    // hidden.
    lctrlData->ContentLayout()->addStretch(1);

    // Wraps an action so that FLoading is tested each time the signal arrives.
    const auto whenNotLoading = [this](auto aAction) {
        return [this, aAction] {
            if (FLoading == 0)
                aAction();
        };
    };
    connect(lrbUseColorArray, &QRadioButton::toggled, this, whenNotLoading([this] { UpdateControls(); }));
    connect(lrbCustomizeColors, &QRadioButton::toggled, this, whenNotLoading([this] { UpdateControls(); }));
    connect(lcbUseCustomCTWColor, &QCheckBox::toggled, this, whenNotLoading([this] { UpdateControls(); }));
    connect(icbHighlightOption, &TImageComboBox::EditValueChanged, this, whenNotLoading([this] { UpdateControls(); }));
    connect(lcbUseDefaultCustomColors, &QCheckBox::toggled, this, whenNotLoading([this] {
                // Reloads the rows from the setup, so colours changed in the grid but not yet
                // saved are replaced.
                LoadCustomColors();
                UpdateControls();
            }));
    connect(spnOtherActColorCount, &TSpinEdit::EditValueChanged, this,
            whenNotLoading([this] { ApplyOtherColorCount(); }));
    connect(btnAssignArrayDefaults, &QPushButton::clicked, this, [this] {
        if (TPayProjSetup* p = Projection())
        {
            p->AssignDefaultArrayColors();
            LoadArrayColors();
            // The reload ran with the handlers muted, so a changed highlight option has not yet
            // enabled or disabled its colour box.
            UpdateControls();
        }
    });
    connect(btnAssignCustomDefaults, &QPushButton::clicked, this, [this] {
        if (TPayProjSetup* p = Projection())
        {
            p->AssignDefaultCustomColors();
            LoadCustomColors();
        }
    });
}

// Points into the setup object, so the result is not the caller's to delete.
TPayProjSetup* TfrmSetupPayProj::Projection() const
{
    return FPaycheckSetup ? &FPaycheckSetup->Projection() : nullptr;
}

// The order of the fixed names has to match the order in which LoadCustomColors builds the rows
// and SaveSettings reads them. Later rows are numbered from 1: with five fixed rows, row 5 becomes
// "Other Account #1" (5 - 5 + 1).
QString TfrmSetupPayProj::ColorRowCaption(int aRow)
{
    static const QString fixed[FixedColorRows] = {u"Primary Account"_s, u"Primary Roth Account"_s,
                                                  u"Secondary Account"_s, u"Secondary Roth Account"_s,
                                                  u"Grouped Distribution"_s};
    if (aRow >= 0 && aRow < FixedColorRows)
        return fixed[aRow];
    return u"Other Account #"_s + QString::number(aRow - FixedColorRows + 1);
}

void TfrmSetupPayProj::LoadSettings()
{
    TPayProjSetup* p = Projection();
    if (!p)
        return;
    {
        // The inner block ends the muted stretch before UpdateControls runs; the guard lowers the
        // counter even if something in between throws.
        ++FLoading;
        const auto loaded = qScopeGuard([this] { --FLoading; });
        TfrmSetupBase::LoadSettings();
        lcbProjectRetirePercent->setChecked(p->ShowProjRetireIncomePercent());
        // The colour array is chosen first and replaced only for ppcmCustomize, so any other
        // stored method shows as the array.
        lrbUseColorArray->setChecked(true);
        if (p->ColorMethod() == ppcmCustomize)
            lrbCustomizeColors->setChecked(true);
        LoadArrayColors();
        // The handler is muted here and does not reload the grid, so LoadCustomColors is called
        // explicitly next.
        lcbUseDefaultCustomColors->setChecked(p->UseDefaultCustomColors());
        LoadCustomColors();
        lcbUseCustomCTWColor->setChecked(p->UseCustomCTWColor());
        ccbCTWSeries->SetColor(p->CTWCustomColor());
    }
    UpdateControls();
}

// Uses the projection without testing it; both callers make sure first that there is one.
void TfrmSetupPayProj::LoadArrayColors()
{
    TPayProjSetup* p = Projection();
    ++FLoading;
    const auto loaded = qScopeGuard([this] { --FLoading; });
    ccbColorArrayLo->SetColor(p->ColorArrayLo());
    ccbColorArrayHi->SetColor(p->ColorArrayHi());
    icbHighlightOption->SetEditValue(static_cast<int>(p->HighlightOption()));
    ccbColorArrayHighlight->SetColor(p->HighlightColor());
}

void TfrmSetupPayProj::LoadCustomColors()
{
    TPayProjSetup* p = Projection();
    ++FLoading;
    // The getters give the stored colours only while the defaults are off.
    const bool useDefaults = p->UseDefaultCustomColors();
    p->SetUseDefaultCustomColors(false);
    // The flag switched off above belongs to the setup itself and not to a copy, so it has to be
    // put back on every way out. The same guard lowers FLoading.
    const auto restore = qScopeGuard([this, p, useDefaults] {
        p->SetUseDefaultCustomColors(useDefaults);
        --FLoading;
    });
    std::vector<TPayProjColorRow> rows;
    const int fixed[FixedColorRows] = {p->PrimaryClr(), p->PrimaryRothClr(), p->SecondaryClr(), p->SecondaryRothClr(),
                                       p->GroupedDistClr()};
    for (int r = 0; r < FixedColorRows; ++r)
        rows.push_back({ColorRowCaption(r), fixed[r]});
    const int others = p->OtherActCount();
    for (int i = 0; i < others; ++i)
        rows.push_back({ColorRowCaption(FixedColorRows + i), p->GetOtherActClrs(i)});
    FCustomColors->Reset(std::move(rows));
    // Set while the handlers are muted; otherwise the change would start ApplyOtherColorCount on
    // rows that were just loaded.
    spnOtherActColorCount->SetValue(others);
}

// Adds or removes rows at the end only, so the colours in the rows that stay are kept. With five
// fixed rows, going from 5 to 7 other accounts appends rows 10 and 11 as numbers 6 and 7, with the
// built-in colours at 5 and 6. Rows removed and added again get built-in colours, not their former
// ones.
void TfrmSetupPayProj::ApplyOtherColorCount()
{
    // An empty count field is taken as 5, then held within the limits like any other number.
    int n = spnOtherActColorCount->HasValue() ? static_cast<int>(spnOtherActColorCount->Value()) : 5;
    n = std::clamp(n, MinOtherColors, MaxOtherColors);
    const int wanted = n + FixedColorRows;
    const int have = FCustomColors->rowCount();
    if (have == wanted)
        return;
    if (have > wanted)
    {
        // Goes from the last row backwards, so each removal leaves the numbers of the rows still
        // to be removed unchanged.
        for (int r = have - 1; r >= wanted; --r)
            FCustomColors->Remove(r);
        return;
    }
    for (int r = have; r < wanted; ++r)
        FCustomColors->Append({ColorRowCaption(r), BuiltInOtherColor(r - FixedColorRows)});
}

void TfrmSetupPayProj::SaveSettings()
{
    TfrmSetupBase::SaveSettings();
    TPayProjSetup* p = Projection();
    if (!p)
        return;
    p->SetShowProjRetireIncomePercent(lcbProjectRetirePercent->isChecked());
    p->SetColorMethod(lrbCustomizeColors->isChecked() ? ppcmCustomize : ppcmArray);
    p->SetColorArrayLo(ccbColorArrayLo->Color());
    p->SetColorArrayHi(ccbColorArrayHi->Color());
    const QVariant highlight = icbHighlightOption->EditValue();
    // Anything but the primary account, an empty choice included, is saved as no highlight.
    p->SetHighlightOption(highlight.isValid() && highlight.toInt() == pphoPrimaryAct ? pphoPrimaryAct : pphoNone);
    p->SetHighlightColor(ccbColorArrayHighlight->Color());
    p->SetUseDefaultCustomColors(lcbUseDefaultCustomColors->isChecked());
    // While the defaults are in use the stored custom colours are not overwritten, so they are
    // there again when the box is cleared.
    if (!lcbUseDefaultCustomColors->isChecked())
    {
        const std::vector<TPayProjColorRow>& rows = FCustomColors->Rows();
        // The positions are those of ColorRowCaption. at() throws when a row is missing, so the
        // grid must have been loaded before saving.
        p->SetPrimaryClr(rows.at(0).Color);
        p->SetPrimaryRothClr(rows.at(1).Color);
        p->SetSecondaryClr(rows.at(2).Color);
        p->SetSecondaryRothClr(rows.at(3).Color);
        p->SetGroupedDistClr(rows.at(4).Color);
        // The rest are other accounts: 15 rows with five fixed ones give 10. Their number is
        // written before the colours themselves.
        const int others = static_cast<int>(rows.size()) - FixedColorRows;
        p->SetOtherActCount(others);
        for (int i = 0; i < others; ++i)
            p->SetOtherActClrs(i, rows.at(static_cast<std::size_t>(FixedColorRows + i)).Color);
    }
    p->SetUseCustomCTWColor(lcbUseCustomCTWColor->isChecked());
    p->SetCTWCustomColor(ccbCTWSeries->Color());
}

// Works out visibility and enabling from the controls alone, never from the setup, so it also
// reflects choices that are not saved yet. One of the two colour groups is shown at a time.
void TfrmSetupPayProj::UpdateControls()
{
    const bool customize = lrbCustomizeColors->isChecked();
    lgCustomChartColors->setVisible(customize);
    lgColorArray->setVisible(!customize);
    SetEnabledWithItem(ccbColorArrayHighlight, icbHighlightOption->EditValue().toInt() == pphoPrimaryAct);
    const bool ownColors = !lcbUseDefaultCustomColors->isChecked();
    SetEnabledWithItem(spnOtherActColorCount, ownColors);
    tvwCustomColors->setEnabled(ownColors);
    btnAssignCustomDefaults->setEnabled(ownColors);
    SetEnabledWithItem(ccbCTWSeries, lcbUseCustomCTWColor->isChecked());
}

// The page joins the setup forms only once this has been called; nothing registers it
// automatically here.
void RegisterSetupPayProjPage()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupPayProj>());
}
