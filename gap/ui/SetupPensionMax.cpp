#include "gap/ui/SetupPensionMax.h"

#include "platform/ui/Layout.h"
#include "reports/ui/SetupPrintingColorTheme.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// The pickers' captions, in the order of TPMChartColors::Entries; the first
// seven belong to the cash flow chart, the rest to the cost of option chart.
constexpr const char* ColorCaptions[] = {"Pension Pre-Tax",
                                         "Pension After-Tax",
                                         "Annuity Pre-Tax",
                                         "Annuity After-Tax",
                                         "Side Fund Withdrawals/(Deposits)",
                                         "Accumulative Difference",
                                         "Side Fund Balance",
                                         "Primary Option",
                                         "Alternative Option",
                                         "Accumulative Difference"};
constexpr int CashFlowColorCount = 7;

QComboBox* AddChoice(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                     std::initializer_list<QString> aItems)
{
    QComboBox* combo = AddComboBox(aGroup, aName, aCaption);
    for (const QString& item : aItems)
        combo->addItem(item);
    return combo;
}

// The disclaimer as the editor shows it (one line break per paragraph
// break) and as it is stored (CR LF).
QString ShownText(const QString& aStored)
{
    QString text = aStored;
    return text.replace(u"\r\n"_s, u"\n"_s);
}

QString StoredText(const QString& aShown)
{
    QString text = aShown;
    return text.replace(u"\n"_s, u"\r\n"_s);
}

}   // namespace

TfrmSetupPensionMax::TfrmSetupPensionMax(QWidget* AOwner) : TfrmSetupBase(AOwner, u"frmSetupPensionMax"_s)
{
    FConfig = GetPensionMaxConfig();
    using C = TPensionMaxConfig;

    auto* lctrlData = CreateDataLayout(this);
    tabRoot = new QTabWidget;
    tabRoot->setObjectName(u"tabRoot"_s);
    lctrlData->Add(tabRoot);

    // Chart series colours.
    auto* lgColors = new TLayoutGroup;
    lgColors->setObjectName(u"lgChartSeriesColors"_s);
    auto* lgCashFlow = AddLayoutGroup(lgColors, u"lgCashFlowChart"_s, u"Cash Flow Chart"_s);
    auto* lgCostOfOption = AddLayoutGroup(lgColors, u"lgCostOfOptionChart"_s, u"Cost of Option Chart"_s);
    const auto& entries = TPMChartColors::Entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        auto* box = new TReportColorBox;
        box->setObjectName(u"cb"_s + QString::fromLatin1(entries[i].Key));
        box->setMaxVisibleItems(15);
        AddLayoutItem(static_cast<int>(i) < CashFlowColorCount ? lgCashFlow : lgCostOfOption, QString(),
                      QString::fromLatin1(ColorCaptions[i]), box);
        FColorBoxes[i] = box;
    }
    btnDefaultColors = new QPushButton(u"Assign Default Colors"_s);
    btnDefaultColors->setObjectName(u"btnDefaultColors"_s);
    lgCostOfOption->Add(btnDefaultColors);
    tabRoot->addTab(lgColors, u"Chart Series Colors"_s);

    // Disclaimer.
    auto* lgDisclaimer = new TLayoutGroup;
    lgDisclaimer->setObjectName(u"lgDisclaimer"_s);
    chkUseCustomDisclaimer = AddLayoutCheckBox(lgDisclaimer, u"chkUseCustomDisclaimer"_s, u"Use Custom Disclaimer"_s);
    edtDisclaimerHeader = AddTextEdit(lgDisclaimer, u"edtDisclaimerHeader"_s, u"Header"_s);
    memDisclaimer = AddMemo(lgDisclaimer, u"memDisclaimer"_s, u"Disclaimer"_s);
    btnDefaultDisclaimer = new QPushButton(u"Assign Default Disclaimer"_s);
    btnDefaultDisclaimer->setObjectName(u"btnDefaultDisclaimer"_s);
    lgDisclaimer->Add(btnDefaultDisclaimer);
    tabRoot->addTab(lgDisclaimer, u"Disclaimer"_s);

    // Miscellaneous.
    auto* lgMisc = new TLayoutGroup;
    lgMisc->setObjectName(u"lgMiscellaneous"_s);
    auto* lgNames = AddLayoutGroup(lgMisc, u"lgNomenclature"_s, u"Nomenclature"_s);
    cbPensionMaxName = AddChoice(lgNames, u"cbPensionMaxName"_s,
                                 u"\"%1\" Name"_s.arg(PensionMaxLongNames[pmnPMax]),
                                 {PensionMaxLongNames[pmnPMax], PensionMaxLongNames[pmnRetireIncomeMax]});
    cbReserveFundName =
        AddChoice(lgNames, u"cbReserveFundName"_s, u"\"Side Fund\" Name"_s, {u"Reserve Fund"_s, u"Side Fund"_s});
    auto* lgOther = AddLayoutGroup(lgMisc, u"lgOther"_s, u"Other"_s);
    cbGridCashFlowIncomeType =
        AddChoice(lgOther, u"cbGridCashFlowIncomeType"_s, u"Grid Cash Flow Display Values"_s,
                  {PenMaxCashFlowIncomeTypeCaptions[pmcfitAnnual], PenMaxCashFlowIncomeTypeCaptions[pmcfitAvgMonthly]});
    chkAlwaysAllowReports =
        AddLayoutCheckBox(lgOther, u"chkAlwaysAllowReports"_s,
                          u"Pension Maximization Reports are Available even if the Pension Max Page has not been "
                          "Displayed"_s);
    tabRoot->addTab(lgMisc, u"Miscellaneous"_s);
    tabRoot->setCurrentIndex(0);

    Bind(chkAlwaysAllowReports, FConfig, &C::AlwaysAllowPensionMaxReports, &C::SetAlwaysAllowPensionMaxReports);
    Bind(cbPensionMaxName, FConfig, &C::PensionMaxName, &C::SetPensionMaxName);
    Bind(cbReserveFundName, FConfig, &C::ReserveFundName, &C::SetReserveFundName);
    Bind(cbGridCashFlowIncomeType, FConfig, &C::GridCashFlowIncomeType, &C::SetGridCashFlowIncomeType);
    Bind(chkUseCustomDisclaimer, FConfig, &C::UseCustomDisclaimer, &C::SetUseCustomDisclaimer);
    Bind(edtDisclaimerHeader, FConfig, &C::CustomDisclaimerHeader, &C::SetCustomDisclaimerHeader);
    Bind(
        memDisclaimer, FConfig, [](C* aConfig) { return ShownText(aConfig->CustomDisclaimer()); },
        [](C* aConfig, const QString& aText) { aConfig->SetCustomDisclaimer(StoredText(aText)); });

    connect(FColorBoxes[0], &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    for (QComboBox* combo : {cbPensionMaxName, cbReserveFundName, cbGridCashFlowIncomeType})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    connect(chkUseCustomDisclaimer, &QCheckBox::toggled, this, [this] { UpdateDisclaimerControls(); });
    connect(btnDefaultColors, &QPushButton::clicked, this, [this] { AssignDefaultColors(); });
    connect(btnDefaultDisclaimer, &QPushButton::clicked, this, [this] { AssignDefaultDisclaimer(); });
    UpdateDisclaimerControls();
}

void TfrmSetupPensionMax::LoadSettings()
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    TfrmSetupBase::LoadSettings();
    if (FConfig)
    {
        const auto& entries = TPMChartColors::Entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            FColorBoxes[i]->SetColor(FConfig->ChartColors().*entries[i].Member);
    }
    FChanged = false;
    UpdateDisclaimerControls();
}

void TfrmSetupPensionMax::SaveSettings()
{
    TfrmSetupBase::SaveSettings();
    if (!FConfig)
        return;
    const auto& entries = TPMChartColors::Entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        FConfig->ChartColors().*entries[i].Member = FColorBoxes[i]->Color();
    if (FChanged)
        DoSetupDataChanged(scdPensionMax);
}

void TfrmSetupPensionMax::AssignDefaultColors()
{
    const TPMChartColors defaults;
    const auto& entries = TPMChartColors::Entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        FColorBoxes[i]->SetColor(defaults.*entries[i].Member);
}

void TfrmSetupPensionMax::AssignDefaultDisclaimer()
{
    edtDisclaimerHeader->setText(u"Disclaimer"_s);
    memDisclaimer->setPlainText(ShownText(PensionMaxDefaultDisclaimer()));
}

void TfrmSetupPensionMax::UpdateDisclaimerControls()
{
    const bool custom = chkUseCustomDisclaimer->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{edtDisclaimerHeader, memDisclaimer})
    {
        control->setEnabled(custom);
        if (TLayoutItem* item = LayoutItemOf(control))
            item->setEnabled(custom);
    }
    btnDefaultDisclaimer->setEnabled(custom);
}

void TfrmSetupPensionMax::Changed()
{
    if (FLoading == 0)
        FChanged = true;
}

void RegisterSetupPensionMax()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupPensionMax>());
}
