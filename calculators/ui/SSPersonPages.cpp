#include "calculators/ui/SSPersonPages.h"
#include "reports/CaptureList.h"

#include "calculators/CalculatorDOBLimits.h"

#include "core/Config.h"
#include "core/DefaultSetup.h"
#include "core/types/ColumnModel.h"
#include "core/types/DateTime.h"
#include "core/types/FormatPictures.h"
#include "core/types/IniFiles.h"
#include "core/ui/LayoutLAF.h"
#include "database/DBEditDataSet.h"
#include "database/DBRecord.h"
#include "database/Masterdm.h"
#include "database/PersonRecord.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/SettingsBinder.h"
#include "socialsecurity/SSSettings.h"
#include "socialsecurity/SSStorage.h"
#include "socialsecurity/SSYearlyValues.h"
#include "socialsecurity/SocialSecurityData.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString MoneyFormat = u"$,0;($,0)"_s;
// The SSA's page where a worker reads the earnings record.
const QString SSWebsiteURL = u"https://www.ssa.gov/myaccount/"_s;
constexpr double MaxEarnings = 999999999;
// The caption shows one ampersand (a label here takes none as a mnemonic).
const QString WEPGPOCaption = u"WEP & GPO Options"_s;
// Editors and grid columns at 96 pixels per inch.
constexpr int EditorWidth = 150;
constexpr int EarningsColumnWidth = 90;
constexpr int EarningsGridRows = 12;
enum TEarningsColumn
{
    ecYear,
    ecMaxEarnings,
    ecSubstantialEarnings,
    ecEarnings
};

bool DOBInRange(TDateTime aDOB)
{
    return aDOB >= CalculatorMinDOB() && aDOB <= CalculatorMaxDOB();
}

QString Money(Currency aValue)
{
    return FormatFloat(MoneyFormat, aValue.ToDouble());
}

std::vector<std::pair<QString, int>> MonthItems()
{
    std::vector<std::pair<QString, int>> items;
    for (int m = 1; m <= 12; ++m)
        items.emplace_back(QLocale(QLocale::English).standaloneMonthName(m), m);
    return items;
}

// The editor's value as an int / double; aDefault when it is empty.
int IntOf(const TCustomEdit* aEdit, int aDefault)
{
    return aEdit->HasValue() ? static_cast<int>(std::lround(aEdit->EditValue().toDouble())) : aDefault;
}
double DoubleOf(const TCustomEdit* aEdit, double aDefault = 0)
{
    return aEdit->HasValue() ? aEdit->EditValue().toDouble() : aDefault;
}
int IntOf(const TImageComboBox* aBox, int aDefault)
{
    const QVariant v = aBox->EditValue();
    return v.isValid() && !v.isNull() ? v.toInt() : aDefault;
}

// An editor bound to a row of the person's record (PersonSSFields) in the
// client file's live person row: a NULL column shows as an empty editor,
// an empty editor clears the column, a value is written only when it
// differs.
const TFieldDef& PersonField(const QString& aName)
{
    return PersonSSFields().Field(aName);
}
bool HasPersonRow(const TDBEditDataSet* aDataSet)
{
    return aDataSet && aDataSet->Active() && !aDataSet->IsEmpty();
}
void ShowField(TDBEditDataSet* aDataSet, const QString& aName, TCustomEdit* aEdit)
{
    const TFieldDef& field = PersonField(aName);
    if (!HasPersonRow(aDataSet) || aDataSet->FieldByName(field.Column()).IsNull())
    {
        aEdit->Clear();
        return;
    }
    TPersonRecord person;
    ReadRecord(*aDataSet, &person, TFieldList({field}));
    const TFieldValue value = field.Get(&person);
    aEdit->SetEditValue(field.Kind() == TFieldKind::Int ? QVariant(value.ToDouble()) : value.ToVariant());
}
void StoreField(TDBEditDataSet* aDataSet, const QString& aName, const QVariant& aValue)
{
    if (!HasPersonRow(aDataSet))
        return;
    const TFieldDef& field = PersonField(aName);
    const TFieldValue value = TFieldValue::FromVariant(field.Kind(), aValue);
    if (value.IsNull())
    {
        TDBField& column = aDataSet->FieldByName(field.Column());
        if (column.IsNull())
            return;
        if (aDataSet->State() == dsBrowse)
            aDataSet->Edit();
        column.Clear();
        return;
    }
    TPersonRecord person;
    field.Set(&person, value);
    WriteRecord(*aDataSet, &person, TFieldList({field}), TNullColumns::Written);
}

}   // namespace

// ---------------------------------------------------------------- grid decisions

std::optional<Currency> SSParseEarnings(const QString& aText, bool& aEmpty, QString& aError)
{
    aError.clear();
    QString text = aText.trimmed();
    aEmpty = text.isEmpty();
    if (aEmpty)
        return std::nullopt;
    text.remove(u'$').remove(u',').remove(u' ').remove(QChar(0x00A0));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || text.startsWith(u'('))
    {
        aError = u"\"%1\" is not an amount of earnings. Enter dollars, for example 45,000."_s.arg(aText.trimmed());
        return std::nullopt;
    }
    if (value < 0)
    {
        aError = u"Earnings cannot be negative (%1)."_s.arg(aText.trimmed());
        return std::nullopt;
    }
    if (value > MaxEarnings)
    {
        aError = u"%1 is more than the largest amount of earnings taken ($999,999,999)."_s.arg(aText.trimmed());
        return std::nullopt;
    }
    return Currency(value);
}

bool SSPasteEarnings(std::vector<TSSEarningsRow>& aRows, int aFirstRow, const QString& aText, QString& aError)
{
    std::vector<TSSEarningsRow> rows = aRows;
    int next = std::max(0, aFirstRow);
    int lineNo = 0;
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    static const QRegularExpression separators(u"[\t ]+"_s);
    for (const QString& line : aText.split(lineBreak))
    {
        ++lineNo;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        QStringList parts = trimmed.split(separators, Qt::SkipEmptyParts);
        // "$ 45,000" is one amount.
        if (parts.size() > 1 && parts.front() == u"$"_s)
            parts = QStringList{parts.join(QString())};
        int rowIndex = -1;
        QString amount;
        bool yearOK = false;
        const int year = parts.size() == 2 ? parts.front().toInt(&yearOK) : 0;
        if (parts.size() == 1)
        {
            if (next >= static_cast<int>(rows.size()))
            {
                aError =
                    u"Line %1 (\"%2\") goes beyond the last year of the grid; nothing was pasted."_s.arg(lineNo).arg(
                        trimmed);
                return false;
            }
            rowIndex = next;
            amount = parts.front();
        }
        else if (parts.size() == 2 && yearOK)
        {
            const auto it =
                std::find_if(rows.begin(), rows.end(), [year](const TSSEarningsRow& r) { return r.Year == year; });
            if (it == rows.end())
            {
                aError = u"Line %1: %2 is not a year of the grid (%3 to %4); nothing was pasted."_s.arg(lineNo)
                             .arg(year)
                             .arg(rows.empty() ? 0 : rows.front().Year)
                             .arg(rows.empty() ? 0 : rows.back().Year);
                return false;
            }
            rowIndex = static_cast<int>(it - rows.begin());
            amount = parts.back();
        }
        else
        {
            aError =
                u"Line %1 (\"%2\") is neither an amount nor a year and an amount; nothing was pasted."_s.arg(lineNo)
                    .arg(trimmed);
            return false;
        }
        bool empty = false;
        QString error;
        const std::optional<Currency> value = SSParseEarnings(amount, empty, error);
        if (!value)
        {
            aError = u"Line %1: %2 Nothing was pasted."_s.arg(lineNo).arg(error);
            return false;
        }
        rows[static_cast<size_t>(rowIndex)].Earnings = value;
        next = rowIndex + 1;
    }
    aRows = std::move(rows);
    return true;
}

void SSCorrectEarningsYears(int aBirthYear, int& aStartYear, int& aEndYear)
{
    const int minYear = aBirthYear + 16;
    const int maxYear = aBirthYear + 70;
    if (aStartYear < minYear || aStartYear > maxYear + 1)
        aStartYear = minYear;
    if (aEndYear < minYear + 1 || aEndYear > maxYear)
        aEndYear = maxYear;
}

void SSErrorTexts(const QStringList& aMessages, QString& aHeader, QString& aText)
{
    aHeader.clear();
    aText.clear();
    if (aMessages.isEmpty())
        return;
    if (aMessages.size() == 1)
    {
        aHeader = u"Error:"_s;
        aText = aMessages.front();
        return;
    }
    aHeader = u"Errors:"_s;
    QStringList lines;
    for (int i = 0; i < aMessages.size(); ++i)
        lines << u"%1) %2"_s.arg(i + 1).arg(aMessages[i]);
    aText = lines.join(u'\n');
}

// ---------------------------------------------------------------- person page

TfrmSSPersonBase::TfrmSSPersonBase(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs,
                                   const QString& aName)
    : TfrmBaseSS(aOwner, aData, aCalcs, aName), FSSEarnings(std::make_unique<TSSAnnualEarnings>(nullptr)),
      FBinder(std::make_unique<TSettingsBinder>())
{
    setProperty("HelpContext", HelpContext);
    SetFormBinder(this, FBinder.get());
    lctrlData = CreateDataLayout(MainArea());

    auto money = [](TCurrencyEdit* aEdit, double aMax, const QString& aFormat = MoneyFormat) {
        aEdit->Properties().SetMinValue(0);
        aEdit->Properties().SetMaxValue(aMax);
        aEdit->Properties().SetDisplayFormat(aFormat);
        return aEdit;
    };
    auto rate = [](TCurrencyEdit* aEdit, double aMax, int aDecimals, const QString& aFormat) {
        aEdit->Properties().SetMinValue(0);
        aEdit->Properties().SetMaxValue(aMax);
        aEdit->Properties().SetDecimalPlaces(aDecimals);
        aEdit->Properties().SetDisplayFormat(aFormat);
        return aEdit;
    };
    auto label = [](TLayoutGroup* aGroup, const QString& aName, const QString& aCaption) {
        auto* l = new QLabel;
        l->setObjectName(aName);
        AddLayoutItem(aGroup, u"lci"_s + aName.mid(3), aCaption, l);
        return l;
    };

    lcgPersonal = AddLayoutGroup(lctrlData, u"lcgPersonal"_s, u"Personal"_s);
    dbdteDOB = AddDateEdit(lcgPersonal, u"dbdteDOB"_s, u"Date of Birth"_s);
    dbdteDOB->Properties().SetMinDate(CalculatorMinDOB());
    dbdteDOB->Properties().SetMaxDate(CalculatorMaxDOB());
    dbspnLifeExpectAge = AddSpinEdit(lcgPersonal, u"dbspnLifeExpectAge"_s, u"Life Expectancy Age"_s, 62, 110);
    dbspnLifeExpectAge->Properties().SetValueType(svtFloat);
    dbspnLifeExpectAge->Properties().SetDisplayFormat(u"0.00"_s);

    lcgIncome = AddLayoutGroup(lctrlData, u"lcgIncome"_s, u"Income"_s);
    dbspnPayPerYear = AddSpinEdit(lcgIncome, u"dbspnPayPerYear"_s, u"# of Pay Periods per Year"_s, 1, 52);
    dbcurIncome =
        money(AddCurrencyEdit(lcgIncome, u"dbcurIncome"_s, u"Income per Paycheck"_s), 999999.99, u"$,0.00;($,0.00)"_s);
    dbcurRaises =
        rate(AddCurrencyEdit(lcgIncome, u"dbcurRaises"_s, u"Annual Raises"_s), 10, 4, u",0.0000%;($,0.0000%)"_s);
    dbspnRetireAge = AddSpinEdit(lcgIncome, u"dbspnRetireAge"_s, u"Retirement Age"_s, 40, 85);
    dbicbRetireMonth = AddImageComboBox(lcgIncome, u"dbicbRetireMonth"_s, u"Retirement Month"_s, MonthItems());

    lcgBenefits = AddLayoutGroup(lctrlData, u"lcgBenefits"_s, u"Social Security Benefits"_s);
    dbicbBenefitMethod = AddImageComboBox(lcgBenefits, u"dbicbBenefitMethod"_s, u"Benefit Method"_s,
                                          EnumItems(TSSPerson::Fields().Field(u"BenefitMethod"_s)));
    dbcurSSCurrBenefit =
        money(AddCurrencyEdit(lcgBenefits, u"dbcurSSCurrBenefit"_s, u"Current Monthly Benefits"_s), 9999);
    lcgFRA = AddLayoutGroup(lcgBenefits, u"lcgFRA"_s, QString());
    lblFRA = label(lcgFRA, u"lblFRA"_s, u"Full Retirement Age (FRA)"_s);
    dbcurSSIncomeFRA = money(AddCurrencyEdit(lcgFRA, u"dbcurSSIncomeFRA"_s,
                                             u"Estimate Monthly Primary Insurance Amount (PIA) at the Member's FRA"_s),
                             10000);
    lblPIA = label(lcgFRA, u"lblPIA"_s, u"Calculated Monthly Primary Insurance Amount (PIA) at Member's FRA"_s);
    lblAge62 = label(lcgFRA, u"lblAge62"_s, u"Calculated Age 62 Income"_s);
    lblAge70 = label(lcgFRA, u"lblAge70"_s, u"Calculated Age 70 Income"_s);

    lcgEarnings = AddLayoutGroup(lcgBenefits, u"lcgEarnings"_s, u"Social Security Earnings"_s);
    dbspnSSEarningsStartYear = AddSpinEdit(lcgEarnings, u"dbspnSSEarningsStartYear"_s, u"Income Start Year"_s, 0, 2300);
    dbspnSSEarningsStartYear->Properties().SetDisplayFormat(u"0"_s);
    dbspnSSEarningsEndYear = AddSpinEdit(lcgEarnings, u"dbspnSSEarningsEndYear"_s, u"Income End Year"_s, 0, 2300);
    dbspnSSEarningsEndYear->Properties().SetDisplayFormat(u"0"_s);
    const auto cell = [this](int aColumn) {
        return
            [this, aColumn](const TSSEarningsRow& aRow, int aRole) { return EarningsCellData(aRow, aColumn, aRole); };
    };
    TColumn<TSSEarningsRow> year =
        Column<TSSEarningsRow>(u"Year"_s, [](const TSSEarningsRow& r) { return QString::number(r.Year); });
    year.Alignment = Qt::AlignCenter;
    TColumn<TSSEarningsRow> max =
        Column<TSSEarningsRow>(u"Max. Earnings"_s, [](const TSSEarningsRow& r) { return Money(r.MaxEarnings); });
    max.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    max.Data = cell(ecMaxEarnings);
    TColumn<TSSEarningsRow> substantial = Column<TSSEarningsRow>(
        u"Substantial Earnings"_s, [](const TSSEarningsRow& r) { return Money(r.SubstantialEarnings); });
    substantial.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    substantial.Data = cell(ecSubstantialEarnings);
    TColumn<TSSEarningsRow> earnings = Column<TSSEarningsRow>(u"Earnings"_s, [this](const TSSEarningsRow& r) {
        // An empty year shows the amount the calculation assumes for it.
        return r.Earnings ? Money(*r.Earnings) : Money(FSSEarnings->CalcIncomeByYear(r.Year));
    });
    earnings.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    earnings.EditValue = [](const TSSEarningsRow& r) {
        return r.Earnings ? QVariant(QString::number(r.Earnings->ToDouble(), 'f', 2)) : QVariant(QString());
    };
    earnings.SetValue = [this](TSSEarningsRow& r, const QVariant& aValue) {
        bool empty = false;
        QString error;
        const std::optional<Currency> value = SSParseEarnings(aValue.toString(), empty, error);
        if (!value && !empty)
        {
            ShowEarningsMessage(u"%1: %2"_s.arg(r.Year).arg(error));
            return false;
        }
        ShowEarningsMessage(QString());
        r.Earnings = value;
        return true;
    };
    earnings.Data = cell(ecEarnings);
    FEarningsModel = new TColumnModel<TSSEarningsRow>({year, max, substantial, earnings}, this);
    grdSSEarnings = AddGrid(lcgEarnings, u"grdSSEarnings"_s, QString(), FEarningsModel);
    grdSSEarnings->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdSSEarnings->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSSEarnings->setSortingEnabled(false);
    grdSSEarnings->horizontalHeader()->setSectionsMovable(false);
    grdSSEarnings->horizontalHeader()->setStretchLastSection(false);
    grdSSEarnings->horizontalHeader()->setDefaultSectionSize(ScaleByPPI(EarningsColumnWidth));
    grdSSEarnings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdSSEarnings->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grdSSEarnings->verticalHeader()->setDefaultSectionSize(grdSSEarnings->fontMetrics().height() + ScaleByPPI(6));
    grdSSEarnings->setFixedHeight(grdSSEarnings->horizontalHeader()->sizeHint().height() +
                                  EarningsGridRows * grdSSEarnings->verticalHeader()->defaultSectionSize() + 2);
    grdSSEarnings->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdSSEarnings, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { ShowGridMenu(p); });
    auto* paste = new QShortcut(QKeySequence::Paste, grdSSEarnings, nullptr, nullptr, Qt::WidgetShortcut);
    connect(paste, &QShortcut::activated, this, [this] { PasteEarnings(QApplication::clipboard()->text()); });
    lblEarningsMessage = new QLabel;
    lblEarningsMessage->setObjectName(u"lblEarningsMessage"_s);
    lblEarningsMessage->setWordWrap(true);
    lblEarningsMessage->setStyleSheet(u"color: #c00000;"_s);
    lblEarningsMessage->hide();
    lcgEarnings->Add(lblEarningsMessage);
    dbcurSSEarningsInc =
        rate(AddCurrencyEdit(lcgEarnings, u"dbcurSSEarningsInc"_s, u"Annual Increase"_s), 10, 2, u",0.00%;(,0.00%)"_s);
    lblEarningsNote = new QLabel;
    lblEarningsNote->setObjectName(u"lblEarningsNote"_s);
    lcgEarnings->Add(lblEarningsNote);
    lblSSWebsite = new QLabel(u"<a href=\"%1\">Social Security Website</a>"_s.arg(SSWebsiteURL));
    lblSSWebsite->setObjectName(u"lblSSWebsite"_s);
    lblSSWebsite->setOpenExternalLinks(true);
    lcgBenefits->Add(lblSSWebsite);

    mnuGrid = new QMenu(this);
    mnuGrid->setObjectName(u"mnuGrid"_s);
    for (const auto& [name, caption] :
         {std::pair{u"btnShowMaxEarnings"_s, u"Show Max. Earnings Column"_s},
          std::pair{u"btnShowSubstantialEarnings"_s, u"Show Substantial Earnings Column"_s}})
    {
        QAction* action = mnuGrid->addAction(caption);
        action->setObjectName(name);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this] {
            if (FConfig)
            {
                FConfig->SetShowGridMaxEarnings(mnuGrid->actions().at(0)->isChecked());
                FConfig->SetShowGridSubstantialEarnings(mnuGrid->actions().at(1)->isChecked());
            }
            UpdateEarningsColumns();
        });
    }

    lcgWEPGPO = AddLayoutGroup(lctrlData, u"lcgWEPGPO"_s, WEPGPOCaption);
    dbchkSubjectToGPO =
        AddLayoutCheckBox(lcgWEPGPO, u"dbchkSubjectToGPO"_s, u"Subject to Government Pension Offset (GPO)"_s);
    dbchkSubjectToWEP =
        AddLayoutCheckBox(lcgWEPGPO, u"dbchkSubjectToWEP"_s, u"Subject to Windfall Elimination Provision (WEP)"_s);
    dbcmbWEPYears = AddComboBox(lcgWEPGPO, u"dbcmbWEPYears"_s, u"Years of Substantial Earnings at Retirement"_s);
    dbcmbWEPYears->addItem(u"20 or less"_s, 20);
    for (int y = 21; y <= 29; ++y)
        dbcmbWEPYears->addItem(QString::number(y), y);
    dbcmbWEPYears->addItem(u"30 or more"_s, 30);
    dbcmbWEPYears->setCurrentIndex(-1);
    lblWEPIncome = label(lcgWEPGPO, u"lblWEPIncome"_s, u"WEP Adjusted FRA Income"_s);
    lcgPension = AddLayoutGroup(lcgWEPGPO, u"lcgPension"_s, u"Pension"_s);
    dbspnPensionAge = AddSpinEdit(lcgPension, u"dbspnPensionAge"_s, u"Pension Start Age"_s, 40, 70);
    dbicbPensionMonth = AddImageComboBox(lcgPension, u"dbicbPensionMonth"_s, u"Pension Start Month"_s, MonthItems());
    dbcurPensionValue =
        money(AddCurrencyEdit(lcgPension, u"dbcurPensionValue"_s, u"Monthly Pension at Start Age"_s), 10000);
    dbcurPensionCOLA = rate(AddCurrencyEdit(lcgPension, u"dbcurPensionCOLA"_s, u"Annual Pension Increase"_s), 12, 2,
                            u",0.00%;(,0.00%)"_s);
    dbchkPensionCompound =
        AddLayoutCheckBox(lcgPension, u"dbchkPensionCompound"_s, u"Pension Increase is Compounded"_s);

    // Below the form, outside its scrolling: in view at any window height.
    lcgErrors = new TLayoutGroup(QString(), MainArea());
    lcgErrors->setObjectName(u"lcgErrors"_s);
    lcgErrors->SetShowCaption(false);
    if (auto* mainLayout = qobject_cast<QBoxLayout*>(MainArea()->layout()))
        mainLayout->addWidget(lcgErrors);
    lblErrorHeader = new QLabel;
    lblErrorHeader->setObjectName(u"lblErrorHeader"_s);
    QFont bold = lblErrorHeader->font();
    bold.setBold(true);
    lblErrorHeader->setFont(bold);
    lcgErrors->Add(lblErrorHeader);
    lblErrors = new QLabel;
    lblErrors->setObjectName(u"lblErrors"_s);
    lblErrors->setWordWrap(true);
    lblErrors->setTextFormat(Qt::PlainText);
    lcgErrors->Add(lblErrors);
    lcgErrors->hide();

    // Editors keep a form's width rather than the page's, beside their
    // captions: the rest of a wide row stays empty.
    for (TCustomEdit* edit : findChildren<TCustomEdit*>())
    {
        edit->setMaximumWidth(ScaleByPPI(EditorWidth));
        KeepBesideCaption(edit);
    }
    for (QComboBox* combo : findChildren<QComboBox*>())
    {
        combo->setMaximumWidth(ScaleByPPI(EditorWidth + 60));
        KeepBesideCaption(combo);
    }

    FtmrEarnings = new QTimer(this);
    FtmrEarnings->setObjectName(u"tmrEarnings"_s);
    FtmrEarnings->setSingleShot(true);
    FtmrEarnings->setInterval(200);
    connect(FtmrEarnings, &QTimer::timeout, this, [this] {
        FEdited = true;
        ReadEarningsGrid();
        DoDataChanged();
    });
    FEarningsModel->OnEdited = [this](int, int) {
        if (FLoading == 0)
            FtmrEarnings->start();
    };

    for (QWidget* editor : std::initializer_list<QWidget*>{
             dbdteDOB, dbspnLifeExpectAge, dbspnPayPerYear, dbcurIncome, dbcurRaises, dbspnRetireAge, dbicbRetireMonth,
             dbicbBenefitMethod, dbcurSSCurrBenefit, dbcurSSIncomeFRA, dbcurSSEarningsInc, dbchkSubjectToGPO,
             dbchkSubjectToWEP, dbcmbWEPYears, dbspnPensionAge, dbicbPensionMonth, dbcurPensionValue, dbcurPensionCOLA,
             dbchkPensionCompound})
        WatchEditor(editor);
    // The assumed amounts of the empty years follow the increase.
    connect(dbcurSSEarningsInc, &TCustomEdit::EditValueChanged, grdSSEarnings->viewport(),
            [this] { grdSSEarnings->viewport()->update(); });
    for (TSpinEdit* years : {dbspnSSEarningsStartYear, dbspnSSEarningsEndYear})
        connect(years, &TCustomEdit::EditValueChanged, this, [this] {
            if (FLoading == 0)
                YearsChanged();
        });
    FLoading = 0;
}

TfrmSSPersonBase::~TfrmSSPersonBase()
{
    SetFormBinder(this, nullptr);
}

void TfrmSSPersonBase::WatchEditor(QWidget* aEditor)
{
    const auto changed = [this] {
        if (FLoading == 0)
            EditorChanged();
    };
    if (auto* edit = qobject_cast<TCustomEdit*>(aEditor))
        connect(edit, &TCustomEdit::EditValueChanged, this, changed);
    else if (auto* icb = qobject_cast<TImageComboBox*>(aEditor))
        connect(icb, &TImageComboBox::EditValueChanged, this, changed);
    else if (auto* check = qobject_cast<QCheckBox*>(aEditor))
        connect(check, &QCheckBox::toggled, this, [this, check, changed] {
            if (check == dbchkSubjectToWEP)
                UpdateEarningsColumns();
            changed();
        });
    else if (auto* combo = qobject_cast<QComboBox*>(aEditor))
        connect(combo, &QComboBox::activated, this, changed);
}

void TfrmSSPersonBase::EditorChanged()
{
    FEdited = true;
    // No benefit method chosen is a projected benefit, and stored so.
    if (!dbicbBenefitMethod->EditValue().isValid() || dbicbBenefitMethod->EditValue().isNull())
    {
        QScopedValueRollback loading(FLoading, FLoading + 1);
        dbicbBenefitMethod->SetEditValue(int(ssbmProjectedValue));
    }
    FBinder->Save();
    DoDataChanged();
}

void TfrmSSPersonBase::YearsChanged()
{
    FEdited = true;
    RebuildEarningsGrid();
    EditorChanged();
}

TDBEditDataSet* TfrmSSPersonBase::PersonDataSet() const
{
    return Master() ? &Master()->GetCSDataset(GetCS()) : nullptr;
}

void TfrmSSPersonBase::BindEditors()
{
    TSSPerson* person = &dmSocialSec()->Row().GetPerson(GetCS());
    const auto record = [this](TCustomEdit* aEdit, const QString& aName) {
        FBinder->Bind([this, aEdit, aName] { ShowField(PersonDataSet(), aName, aEdit); },
                      [this, aEdit, aName] { StoreField(PersonDataSet(), aName, aEdit->EditValue()); });
    };
    record(dbdteDOB, u"DOB"_s);
    record(dbspnPayPerYear, u"PayPerYear"_s);
    record(dbcurIncome, u"PaycheckValue"_s);
    record(dbcurRaises, u"Raises"_s);
    record(dbspnRetireAge, u"RetireAge"_s);
    FBinder->Bind(
        [this] {
            TDBEditDataSet* ds = PersonDataSet();
            const TFieldDef& field = PersonField(u"RetireMonth"_s);
            if (!HasPersonRow(ds) || ds->FieldByName(field.Column()).IsNull())
            {
                dbicbRetireMonth->SetEditValue(QVariant());
                return;
            }
            TPersonRecord person;
            ReadRecord(*ds, &person, TFieldList({field}));
            dbicbRetireMonth->SetEditValue(person.RetireMonth);
        },
        [this] { StoreField(PersonDataSet(), u"RetireMonth"_s, dbicbRetireMonth->EditValue()); });

    FBinder->Bind(dbspnLifeExpectAge, person, u"LifeExpectAge"_s);
    FBinder->Bind(dbicbBenefitMethod, person, u"BenefitMethod"_s);
    FBinder->Bind(dbcurSSCurrBenefit, person, u"CurrentBenefit"_s);
    FBinder->Bind(dbcurSSIncomeFRA, person, u"SSIncomeFRA"_s);
    FBinder->Bind(dbspnSSEarningsStartYear, person, u"EarningsStartYear"_s);
    FBinder->Bind(dbspnSSEarningsEndYear, person, u"EarningsEndYear"_s);
    FBinder->Bind(dbcurSSEarningsInc, person, u"EarningsInc"_s);
    FBinder->Bind(dbchkSubjectToGPO, person, u"SubjectToGPO"_s);
    FBinder->Bind(dbchkSubjectToWEP, person, u"SubjectToWEP"_s);
    FBinder->Bind([this, person] { dbcmbWEPYears->setCurrentIndex(dbcmbWEPYears->findData(person->WEPYears())); },
                  [this, person] {
                      if (dbcmbWEPYears->currentIndex() >= 0)
                          person->SetWEPYears(dbcmbWEPYears->currentData().toInt());
                  });
    FBinder->Bind(dbspnPensionAge, person, u"PensionStartAge"_s);
    FBinder->Bind(dbicbPensionMonth, person, u"PensionStartMonth"_s);
    FBinder->Bind(dbcurPensionValue, person, u"Pension"_s);
    FBinder->Bind(dbcurPensionCOLA, person, u"PensionAnnualInc"_s);
    FBinder->Bind(dbchkPensionCompound, person, u"PensionIncCompound"_s);
}

QString TfrmSSPersonBase::EarningsSection() const
{
    return (GetCS() == csClient ? u"Client"_s : u"Spouse"_s) + u"_EEEarnings"_s;
}

void TfrmSSPersonBase::LoadClient(TMemIniFile& aIF)
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    if (!FBound && dmSocialSec())
    {
        BindEditors();
        FBound = true;
    }
    FBinder->Load();
    FSSEarnings->BeginUpdate();
    FSSEarnings->Clear();
    const QString section = EarningsSection();
    if (aIF.SectionExists(section))
    {
        QStringList keys;
        aIF.ReadSection(section, keys);
        for (const QString& key : keys)
        {
            bool ok = false;
            const int year = key.trimmed().toInt(&ok);
            if (!ok || year < 1900 || year > 2199)
                continue;
            const double value = aIF.ReadFloat(section, key, -1);
            if (value >= 0 && std::isfinite(value))
                FSSEarnings->Add(year, Currency(value));
        }
    }
    AssignEarnings();
    FSSEarnings->EndUpdate();
    FLoadedEarnings = EarningsText();
    ShowEarningsMessage(QString());
    // The rows of the client shown before are no entries of this one: read
    // back by the rebuild, their empty cells would delete the years just
    // loaded.
    FEarningsModel->Clear();
    RebuildEarningsGrid();
}

QString TfrmSSPersonBase::EarningsText() const
{
    QStringList lines;
    for (const TSSAnnualIncome* item : *FSSEarnings)
        if (item->SSEarnings >= Currency())
            lines << u"%1=%2"_s.arg(item->Year).arg(item->SSEarnings.ToDouble(), 0, 'g', 17);
    return lines.join(u'\n');
}

void TfrmSSPersonBase::SaveClient(TMemIniFile& aIF)
{
    if (FSSEarnings->Count() == 0)
        return;
    for (const TSSAnnualIncome* item : *FSSEarnings)
        if (item->SSEarnings >= Currency())
            aIF.WriteFloat(EarningsSection(), QString::number(item->Year), item->SSEarnings.ToDouble());
    FLoadedEarnings = EarningsText();
}

bool TfrmSSPersonBase::GetHasDataChanged()
{
    return EarningsText() != FLoadedEarnings;
}

void TfrmSSPersonBase::AssignEarnings()
{
    FSSEarnings->SetStartYear(IntOf(dbspnSSEarningsStartYear, -1));
    FSSEarnings->SetEndYear(IntOf(dbspnSSEarningsEndYear, -1));
    FSSEarnings->SetCOLA(DoubleOf(dbcurSSEarningsInc));
    if (FData)
        FData->GetPerson(GetCS()).Earnings().Assign(*FSSEarnings);
}

void TfrmSSPersonBase::ReadEarningsGrid()
{
    FSSEarnings->BeginUpdate();
    for (const TSSEarningsRow& row : FEarningsModel->Rows())
        if (row.Earnings)
            FSSEarnings->Add(row.Year, *row.Earnings);
        else
            FSSEarnings->DeleteByYear(row.Year);
    FSSEarnings->EndUpdate();
    // The assumed amounts of the empty years follow the entered ones.
    if (FEarningsModel->RowCount() > 0)
        emit FEarningsModel->dataChanged(FEarningsModel->index(0, 0),
                                         FEarningsModel->index(FEarningsModel->RowCount() - 1, ecEarnings));
}

void TfrmSSPersonBase::RebuildEarningsGrid()
{
    if (!dbdteDOB->HasValue() || !DOBInRange(dbdteDOB->EditValue().toDouble()))
        return;
    QScopedValueRollback loading(FLoading, FLoading + 1);
    if (FtmrEarnings->isActive())
        FtmrEarnings->stop();
    ReadEarningsGrid();
    int startYear = IntOf(dbspnSSEarningsStartYear, -1);
    int endYear = IntOf(dbspnSSEarningsEndYear, -1);
    const int birthYear = YearOf(dbdteDOB->EditValue().toDouble());
    const int enteredStart = startYear;
    const int enteredEnd = endYear;
    SSCorrectEarningsYears(birthYear, startYear, endYear);
    if (startYear != enteredStart)
        dbspnSSEarningsStartYear->SetValue(startYear);
    if (endYear != enteredEnd)
        dbspnSSEarningsEndYear->SetValue(endYear);
    if (!dbcurSSEarningsInc->HasValue() || DoubleOf(dbcurSSEarningsInc) < 0 || DoubleOf(dbcurSSEarningsInc) > 10)
        if (auto* defaults = GetConfigAs<TDefaultSetup>(u"Default"_s))
            dbcurSSEarningsInc->SetValue(defaults->Raises());
    FBinder->Save();
    AssignEarnings();
    WriteEarningsGrid(startYear, endYear);
    UpdateEarningsColumns();
}

void TfrmSSPersonBase::WriteEarningsGrid(int aStartYear, int aEndYear)
{
    std::vector<TSSEarningsRow> rows;
    for (int y = aStartYear; y <= aEndYear; ++y)
    {
        TSSEarningsRow row;
        row.Year = y;
        row.MaxEarnings = SSWageBaseForYear(static_cast<Word>(y));
        row.SubstantialEarnings = SSSubstantialEarningsForYear(static_cast<Word>(y));
        const Currency entered = FSSEarnings->IncomeByYear(y);
        if (entered >= Currency())
            row.Earnings = entered;
        rows.push_back(row);
    }
    FEarningsModel->Reset(std::move(rows));
}

void TfrmSSPersonBase::UpdateEarningsColumns()
{
    const bool max = FConfig && FConfig->ShowGridMaxEarnings();
    const bool substantial = FConfig && FConfig->ShowGridSubstantialEarnings() && dbchkSubjectToWEP->isChecked();
    grdSSEarnings->setColumnHidden(ecMaxEarnings, !max);
    grdSSEarnings->setColumnHidden(ecSubstantialEarnings, !substantial);
    const int columns = 2 + (max ? 1 : 0) + (substantial ? 1 : 0);
    grdSSEarnings->setFixedWidth(static_cast<int>(std::lround(columns * EarningsColumnWidth * GetPPIScale() - 5)) +
                                 grdSSEarnings->verticalScrollBar()->sizeHint().width() +
                                 2 * grdSSEarnings->frameWidth());
}

QVariant TfrmSSPersonBase::EarningsCellData(const TSSEarningsRow& aRow, int aColumn, int aRole) const
{
    const Currency assumed = FSSEarnings->CalcIncomeByYear(aRow.Year);
    if (aColumn == ecEarnings && !aRow.Earnings)
    {
        if (aRole == Qt::ForegroundRole)
            return QColor(128, 128, 128);
        if (aRole == Qt::FontRole)
        {
            QFont font = grdSSEarnings->font();
            font.setItalic(true);
            return font;
        }
        return QVariant();
    }
    bool bold = false;
    if (aColumn == ecMaxEarnings)
        bold = assumed > aRow.MaxEarnings;
    else if (aColumn == ecSubstantialEarnings)
        bold = (aRow.Earnings ? *aRow.Earnings : assumed) < aRow.SubstantialEarnings;
    if (aRole == Qt::FontRole && bold)
    {
        QFont font = grdSSEarnings->font();
        font.setBold(true);
        return font;
    }
    return QVariant();
}

void TfrmSSPersonBase::ShowGridMenu(const QPoint& aPos)
{
    mnuGrid->actions().at(0)->setChecked(FConfig && FConfig->ShowGridMaxEarnings());
    mnuGrid->actions().at(1)->setChecked(FConfig && FConfig->ShowGridSubstantialEarnings() &&
                                         dbchkSubjectToWEP->isChecked());
    mnuGrid->popup(grdSSEarnings->viewport()->mapToGlobal(aPos));
}

void TfrmSSPersonBase::DoShow()
{
    TfrmBaseSS::DoShow();
    // The groups keep their heights; the free space goes below the last
    // one (the client page adds its groups after the base's).
    if (!FLayoutStretched)
    {
        AddStretch(lctrlData);
        FLayoutStretched = true;
    }
    UpdateEarningsColumns();
}

void TfrmSSPersonBase::PasteEarnings(const QString& aText)
{
    std::vector<TSSEarningsRow> rows = FEarningsModel->Rows();
    const int first = grdSSEarnings->currentIndex().isValid() ? grdSSEarnings->currentIndex().row() : 0;
    QString error;
    if (!SSPasteEarnings(rows, first, aText, error))
    {
        ShowEarningsMessage(error);
        return;
    }
    ShowEarningsMessage(QString());
    {
        QScopedValueRollback loading(FLoading, FLoading + 1);
        FEarningsModel->Reset(std::move(rows));
    }
    FtmrEarnings->start();
}

void TfrmSSPersonBase::ShowEarningsMessage(const QString& aMessage)
{
    lblEarningsMessage->setText(aMessage);
    lblEarningsMessage->setVisible(!aMessage.isEmpty());
}

QString TfrmSSPersonBase::EarningsMessage() const
{
    return lblEarningsMessage->text();
}

TSSBenefitMethod TfrmSSPersonBase::GetBenefitMethod() const
{
    return static_cast<TSSBenefitMethod>(IntOf(dbicbBenefitMethod, ssbmProjectedValue));
}

void TfrmSSPersonBase::AssignDataToCalcs()
{
    if (!dbdteDOB->HasValue() || !DOBInRange(dbdteDOB->EditValue().toDouble()))
        return;
    TSSPerson& p = FData->GetPerson(GetCS());
    p.SetDOB(dbdteDOB->EditValue().toDouble());
    // The calculation works on whole years, as when the household is loaded.
    p.SetLifeExpectAge(std::round(DoubleOf(dbspnLifeExpectAge)));
    p.Income().SetPayPerYear(IntOf(dbspnPayPerYear, 12));
    p.Income().SetIncome(Currency(DoubleOf(dbcurIncome)));
    p.Income().SetRaises(DoubleOf(dbcurRaises));
    p.SetRetireAge(IntOf(dbspnRetireAge, 0));
    p.SetRetireMonth(IntOf(dbicbRetireMonth, 1));
    p.SetBenefitMethod(GetBenefitMethod());
    p.SetCurrentBenefit(Currency(DoubleOf(dbcurSSCurrBenefit)));
    p.SetSSIncomeFRA(Currency(DoubleOf(dbcurSSIncomeFRA)));
    AssignEarnings();
    p.Pension().SetSubjectToGPO(dbchkSubjectToGPO->isChecked());
    p.SetSubjectToWEP(dbchkSubjectToWEP->isChecked());
    if (dbcmbWEPYears->currentIndex() >= 0)
        p.SetWEPYears(dbcmbWEPYears->currentData().toInt());
    p.Pension().SetStartAge(IntOf(dbspnPensionAge, 0));
    p.Pension().SetStartMonth(IntOf(dbicbPensionMonth, 6));
    p.Pension().SetIncome(Currency(DoubleOf(dbcurPensionValue)));
    p.Pension().SetAnnualIncrease(DoubleOf(dbcurPensionCOLA) / 100);
    p.Pension().SetIsCompounded(dbchkPensionCompound->isChecked());
}

void TfrmSSPersonBase::UpdateControls()
{
    const TSSBenefitMethod m = GetBenefitMethod();
    const auto show = [](QWidget* aControl, bool aVisible) {
        TLayoutItem* item = LayoutItemOf(aControl);
        (item ? static_cast<QWidget*>(item) : aControl)->setVisible(aVisible);
    };
    const TSSPerson& p = FData->GetPerson(GetCS());
    const bool dobValid = p.DOBValid();
    lblFRA->setText(dobValid ? p.FRADescrip() : u"N/A"_s);
    lblPIA->setText(dobValid ? Money(p.PIA()) : u"N/A"_s);
    lblAge62->setText(dobValid ? Money(p.SSIncomeAge62()) : u"N/A"_s);
    lblAge70->setText(dobValid ? Money(p.SSIncomeAge70()) : u"N/A"_s);
    lblWEPIncome->setText(Money(p.PIA()));

    const bool calculated = m == ssbmHistoricalIncome;
    show(lblPIA, calculated);
    show(dbcurSSIncomeFRA, !calculated);
    const bool fraGroup = m == ssbmProjectedValue || m == ssbmHistoricalIncome;
    lcgFRA->setVisible(fraGroup);
    show(dbcurSSCurrBenefit, m == ssbmMonthlyIncome);
    lcgEarnings->setVisible(m == ssbmHistoricalIncome);
    for (QWidget* w : std::initializer_list<QWidget*>{dbspnPayPerYear, dbcurIncome, dbcurRaises})
        show(w, m == ssbmProjectedValue);

    show(dbchkSubjectToWEP, fraGroup);
    lcgWEPGPO->SetCaption(fraGroup ? WEPGPOCaption : u"GPO Options"_s);
    const bool wep = fraGroup && dbchkSubjectToWEP->isChecked();
    show(dbcmbWEPYears, wep && m == ssbmProjectedValue);
    show(lblWEPIncome, wep && m == ssbmProjectedValue);
    lcgPension->setVisible(dbchkSubjectToGPO->isChecked() || wep);
    show(dbchkPensionCompound, DoubleOf(dbcurPensionCOLA) > 0);

    TSSErrors errors;
    FData->Errors().GetPersonErrors(GetCS(), errors);
    QString header;
    QString text;
    SSErrorTexts(errors.Messages(), header, text);
    lblErrorHeader->setText(header);
    lblErrors->setText(text);
    // What is wrong shows once the agent has typed on the page, not for the
    // values the page opened with (the results read "N/A" meanwhile).
    lcgErrors->setVisible(FEdited && errors.Count() > 0);

    lblEarningsNote->setText(u"Max Earnings are projected past %1 at %2% per year."_s.arg(SSLastTableYear)
                                 .arg(SSWageBaseGrowthPercent, 0, 'f', 2));
}

void TfrmSSPersonBase::GetCapture(TCaptureList& aCap)
{
    aCap.Add(this, u"Social Security Input"_s);
}

void TfrmSSPersonBase::SkinChanged()
{
    grdSSEarnings->viewport()->update();
}

// ---------------------------------------------------------------- client

TfrmSSClient::TfrmSSClient(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs)
    : TfrmSSPersonBase(aOwner, aData, aCalcs, u"TfrmSSClient"_s)
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    dbchkIncludeSpouseSS = AddLayoutCheckBox(lcgPersonal, u"dbchkIncludeSpouseSS"_s, u"Include Spouse"_s);
    // A benefit of a single client: its box, the requirements and the
    // former spouse's PIA.
    const auto benefitGroup = [this](const QString& aName, const QString& aCaption, const QString& aWhat,
                                     QCheckBox*& aCheck, const QString& aCheckCaption, QLabel*& aText,
                                     const QString& aRequirements, TCurrencyEdit*& aAmount,
                                     const QString& aAmountCaption) {
        TLayoutGroup* group = AddLayoutGroup(lctrlData, u"lcg"_s + aName, aCaption);
        aCheck = AddLayoutCheckBox(group, u"dbchkHas"_s + aWhat + u"Benes"_s, aCheckCaption);
        aText = new QLabel(aRequirements);
        aText->setObjectName(u"lbl"_s + aName + u"Text"_s);
        aText->setWordWrap(true);
        group->Add(aText);
        aAmount = AddCurrencyEdit(group, aWhat == u"ExSpouse"_s ? u"dbcurExSpousePIA"_s : u"dbcurPredeceasedPIA"_s,
                                  aAmountCaption);
        aAmount->Properties().SetMinValue(0);
        aAmount->Properties().SetMaxValue(10000);
        aAmount->setMaximumWidth(ScaleByPPI(EditorWidth));
        return group;
    };
    lcgExSpouse = benefitGroup(
        u"ExSpouse"_s, u"Divorce/Ex-Spouse Benefits"_s, u"ExSpouse"_s, dbchkHasExSpouseBenes,
        u"Has Benefits from Ex-Spouse"_s, lblExSpouseText,
        u"To receive benefits from an ex-spouse an individual needs to have been married at least 10 years and must "
        u"be unmarried. The ex-spouse must be entitled to Social Security benefits. Other requirements apply."_s,
        dbcurExSpousePIA, u"Ex-Spouse FRA Income"_s);
    dbcurExSpousePIA->Properties().SetDisplayFormat(MoneyFormat);
    lcgWidow = benefitGroup(
        u"Widow"_s, u"Widow's Benefits"_s, u"Widow"_s, dbchkHasWidowBenes, u"Eligible for Widow's Benefits"_s,
        lblWidowText,
        u"Widow benefits are available for those who have been married at least 9 months and do not remarry before "
        u"age 60, or a surviving ex-spouse who was married at least 10 years. Other restrictions apply."_s,
        dbcurPredeceasedPIA, u"Deceased Spouse FRA Income"_s);
    for (QWidget* editor : std::initializer_list<QWidget*>{dbchkIncludeSpouseSS, dbchkHasExSpouseBenes,
                                                           dbcurExSpousePIA, dbchkHasWidowBenes, dbcurPredeceasedPIA})
        WatchEditor(editor);
}

QString TfrmSSClient::PageTitle(const TSocialSecurityData& aData)
{
    return aData.Client().FirstName();
}

void TfrmSSClient::BindEditors()
{
    TfrmSSPersonBase::BindEditors();
    TSocialSecurityData* row = &dmSocialSec()->Row();
    TSSClient* client = &row->Client();
    FBinder->Bind(dbchkIncludeSpouseSS, row, u"IncludeSpouse"_s);
    FBinder->Bind([this, client] { dbchkHasExSpouseBenes->setChecked(client->HasExSpouseBenes()); },
                  [this, client] { client->SetHasExSpouseBenes(dbchkHasExSpouseBenes->isChecked()); });
    FBinder->Bind([this, client] { dbcurExSpousePIA->SetValue(client->ExSpousePIA().ToDouble()); },
                  [this, client] { client->SetExSpousePIA(Currency(DoubleOf(dbcurExSpousePIA))); });
    FBinder->Bind([this, client] { dbchkHasWidowBenes->setChecked(client->HasWidowBenes()); },
                  [this, client] { client->SetHasWidowBenes(dbchkHasWidowBenes->isChecked()); });
    FBinder->Bind([this, client] { dbcurPredeceasedPIA->SetValue(client->PredeceasedPIA().ToDouble()); },
                  [this, client] { client->SetPredeceasedPIA(Currency(DoubleOf(dbcurPredeceasedPIA))); });
}

void TfrmSSClient::AssignDataToCalcs()
{
    TfrmSSPersonBase::AssignDataToCalcs();
    if (!dbdteDOB->HasValue() || !DOBInRange(dbdteDOB->EditValue().toDouble()))
        return;
    FData->SetIncludeSpouse(dbchkIncludeSpouseSS->isChecked());
    TSSClient& c = FData->Client();
    c.SetHasExSpouseBenes(dbchkHasExSpouseBenes->isChecked());
    c.SetExSpousePIA(Currency(DoubleOf(dbcurExSpousePIA)));
    c.SetHasWidowBenes(dbchkHasWidowBenes->isChecked());
    c.SetPredeceasedPIA(Currency(DoubleOf(dbcurPredeceasedPIA)));
}

void TfrmSSClient::UpdateControls()
{
    TfrmSSPersonBase::UpdateControls();
    const bool alone = !FData->IncludeSpouse();
    lcgExSpouse->setVisible(alone);
    lcgWidow->setVisible(alone);
    const TSSClient& c = FData->Client();
    const auto show = [](QWidget* aControl, bool aVisible) {
        TLayoutItem* item = LayoutItemOf(aControl);
        (item ? static_cast<QWidget*>(item) : aControl)->setVisible(aVisible);
    };
    show(lblExSpouseText, c.HasExSpouseBenes());
    show(dbcurExSpousePIA, c.HasExSpouseBenes());
    show(lblWidowText, c.HasWidowBenes());
    show(dbcurPredeceasedPIA, c.HasWidowBenes());
}

// ---------------------------------------------------------------- spouse

TfrmSSSpouse::TfrmSSSpouse(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs)
    : TfrmSSPersonBase(aOwner, aData, aCalcs, u"TfrmSSSpouse"_s)
{}

QString TfrmSSSpouse::PageTitle(const TSocialSecurityData& aData)
{
    return aData.Spouse().FirstName();
}

bool TfrmSSSpouse::GetPageEnabled()
{
    return FData->IncludeSpouse();
}

// ---------------------------------------------------------------- registration

void RegisterSSPersonPages()
{
    RegisterSSPage(SSPageClassOf<TfrmSSClient>());
    RegisterSSPage(SSPageClassOf<TfrmSSSpouse>());
}

void UnregisterSSPersonPages()
{
    UnregisterSSPage(QString::fromLatin1(TfrmSSClient::staticMetaObject.className()));
    UnregisterSSPage(QString::fromLatin1(TfrmSSSpouse::staticMetaObject.className()));
}
