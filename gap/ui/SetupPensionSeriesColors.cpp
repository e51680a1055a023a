#include "gap/ui/SetupPensionSeriesColors.h"

#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "reports/ui/SetupPrintingColorTheme.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

struct TKindEditor
{
    TGapColorKind Kind;
    const char* Name;
    const char* Caption;
    bool Client;   // in the client's group (else the spouse's or the others')
    bool Spouse;
};

// The per-kind editors, by group: client, spouse, then the others.
constexpr TKindEditor KindEditors[] = {
    {gckClientPension, "ClientPension", "Retirement Plan", true, false},
    {gckClientRollover, "ClientRollover", "DB Rollover/TSP Account ", true, false},
    {gckClientRoth, "ClientRoth", "Roth Account", true, false},
    {gckClientSS, "ClientSS", "Social Security Account", true, false},
    {gckClientFedSupp, "ClientFedSupp", "Federal Supplement Income", true, false},
    {gckSpousePension, "SpousePension", "Retirement Plan", false, true},
    {gckSpouseRollover, "SpouseRollover", "DB Rollover/TSP Account ", false, true},
    {gckSpouseRoth, "SpouseRoth", "Roth Account", false, true},
    {gckSpouseSS, "SpouseSS", "Social Security Account", false, true},
    {gckSpouseFedSupp, "SpouseFedSupp", "Federal Supplement Income", false, true},
    {gckIncomeNeed, "IncomeNeed", "Income Needed", false, false},
    {gckShortfall, "Shortfall", "Shortfall", false, false},
    {gckSideFund, "SideFund", "Side Fund", false, false},
    {gckGroupedIncome, "GroupedIncome", "Grouped Income/Balances", false, false},
};

struct TFundEditor
{
    TGapFundColor Fund;
    const char* Name;
    const char* Caption;
};

constexpr TFundEditor FundEditors[] = {
    {gfcG, "GFund", "G Fund"},          {gfcF, "FFund", "F Fund"},
    {gfcC, "CFund", "C Fund"},          {gfcS, "SFund", "S Fund"},
    {gfcI, "IFund", "I Fund"},          {gfc2020, "2020Fund", "2020 Fund"},
    {gfc2025, "2025Fund", "2025 Fund"}, {gfc2030, "2030Fund", "2030 Fund"},
    {gfc2035, "2035Fund", "2035 Fund"}, {gfc2040, "2040Fund", "2040 Fund"},
    {gfc2045, "2045Fund", "2045 Fund"}, {gfc2050, "2050Fund", "2050 Fund"},
    {gfc2055, "2055Fund", "2055 Fund"}, {gfc2060, "2060Fund", "2060 Fund"},
    {gfc2065, "2065Fund", "2065 Fund"}, {gfcIncome, "IncomeFund", "Income Fund"},
};

// The editors whose change counts as a change of the chart settings.
constexpr TGapFundColor ReportingFunds[] = {gfcG,    gfcF,    gfcC,    gfcS,    gfcI,     gfc2020,
                                            gfc2025, gfc2030, gfc2040, gfc2050, gfcIncome};

TReportColorBox* AddColorBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption)
{
    auto* box = new TReportColorBox;
    box->setObjectName(aName);
    AddLayoutItem(aGroup, QString(), aCaption, box);
    return box;
}

QComboBox* AddCaptionCombo(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, const auto& aCaptions)
{
    QComboBox* combo = AddComboBox(aGroup, aName, aCaption);
    for (int i = 0; i < static_cast<int>(aCaptions.size()); ++i)
        combo->addItem(QString::fromLatin1(aCaptions[static_cast<std::size_t>(i)]), i);
    return combo;
}

// Chooses the colour; its swatch keeps its colour when the box is disabled
// (a built-in palette or theme is shown, not edited).
void ShowColor(TReportColorBox* aBox, TColor aColor)
{
    aBox->SetColor(aColor);
    const int at = aBox->currentIndex();
    QIcon icon = aBox->itemIcon(at);
    icon.addPixmap(icon.pixmap(aBox->iconSize()), QIcon::Disabled);
    aBox->setItemIcon(at, icon);
}

void SetBoxEnabled(QWidget* aBox, bool aEnabled)
{
    if (TLayoutItem* item = LayoutItemOf(aBox))
        item->setEnabled(aEnabled);
    aBox->setEnabled(aEnabled);
}

}   // namespace

TfrmPensionSeriesColors::TfrmPensionSeriesColors(QWidget* AOwner) : TfrmSetupBase(AOwner, u"frmPensionSeriesColors"_s)
{
    FChartConfig = GetGapChartConfig();

    auto* lctrlData = CreateDataLayout(this);
    auto* lgHeader = AddLayoutGroup(lctrlData, u"lgHeader"_s, QString());
    icbColorMethod =
        AddCaptionCombo(lgHeader, u"icbColorMethod"_s, u"Account Color Method"_s, RetireActColorMethodCaptions);

    FMethodPages = new QStackedWidget;
    FMethodPages->setObjectName(u"tabMethods"_s);
    lctrlData->Add(FMethodPages);

    // The colour-array method.
    auto* arrayPage = new TLayoutGroup;
    arrayPage->setObjectName(u"lgColorArray"_s);
    icbColorArrayTheme =
        AddCaptionCombo(arrayPage, u"icbColorArrayTheme"_s, u"Color Theme"_s, RetireActArrayColorThemeCaptions);
    spnColorArrayCount = AddSpinEdit(arrayPage, u"spnColorArrayCount"_s, u"Number of Colors in Array"_s, 4, 30);
    chkColorArrayUseOffsets =
        AddLayoutCheckBox(arrayPage, u"chkColorArrayUseOffsets"_s, u"Offset Colors above Array Size"_s);
    FArrayIncomeNeed = AddColorBox(arrayPage, u"cbArrayIncomeNeed"_s, u"Income Needed Color"_s);
    FArrayGroupedIncome = AddColorBox(arrayPage, u"cbArrayGroupedIncome"_s, u"Grouped Income"_s);
    FArrayShortfall = AddColorBox(arrayPage, u"cbArrayShortfall"_s, u"Shortfall Color"_s);
    FArrayTransparency = AddSpinEdit(arrayPage, u"spnArrayShortfallTransparency"_s, u"Shortfall Transparency"_s, 0, 90);
    btnArrayAssign = new QToolButton;
    btnArrayAssign->setObjectName(u"btnArrayAssign"_s);
    btnArrayAssign->setText(u"Assign Colors from Theme"_s);
    btnArrayAssign->setPopupMode(QToolButton::InstantPopup);
    auto* pmPalettes = new QMenu(btnArrayAssign);
    for (int i = raactDefault; i < raactCustom; ++i)
    {
        const auto theme = static_cast<TRetireActArrayColorTheme>(i);
        connect(pmPalettes->addAction(QString::fromLatin1(RetireActArrayColorThemeCaptions[i])), &QAction::triggered,
                this, [this, theme] { AssignFromPalette(theme); });
    }
    btnArrayAssign->setMenu(pmPalettes);
    AddLayoutItem(arrayPage, u"liArrayAssign"_s, QString(), btnArrayAssign);
    tvwColorArray = AddLayoutGroup(arrayPage, u"tvwColorArray"_s, u"Colors"_s);
    FMethodPages->addWidget(arrayPage);

    // The per-kind method.
    auto* kindPage = new TLayoutGroup;
    kindPage->setObjectName(u"lgPerAccount"_s);
    icbActColorTheme = AddCaptionCombo(kindPage, u"icbActColorTheme"_s, u"Color Theme"_s, RetireActColorThemeCaptions);
    auto* lgStandard = AddLayoutGroup(kindPage, u"lgStandardAccounts"_s, u"Standard Accounts"_s);
    AddLayoutItem(lgStandard, u"liStandardNote"_s,
                  u"Colors below are used in the charts for the Gap Analysis and Duruz Edi calculators."_s);
    auto* lgClient = AddLayoutGroup(lgStandard, u"lgClientColors"_s, u"Client"_s);
    auto* lgSpouse = AddLayoutGroup(lgStandard, u"lgSpouseColors"_s, u"Spouse"_s);
    auto* lgOther = AddLayoutGroup(kindPage, u"lgOtherColors"_s, QString());
    for (const TKindEditor& e : KindEditors)
    {
        TLayoutGroup* group = e.Client ? lgClient : e.Spouse ? lgSpouse : lgOther;
        FKindBoxes[e.Kind] = AddColorBox(group, u"cb"_s + QString::fromLatin1(e.Name), QString::fromLatin1(e.Caption));
        if (e.Kind == gckShortfall)
            FKindTransparency = AddSpinEdit(lgOther, u"spnShortfallTransparency"_s, u"Shortfall Transparency"_s, 0, 90);
    }
    auto* lgAccounts = AddLayoutGroup(kindPage, u"lgAccounts"_s, u"Accounts"_s);
    AddLayoutItem(lgAccounts, u"liAccountsNote"_s,
                  u"The color arrays below will be used in charts for 'Other Accounts'."_s);
    spnArrayCount = AddSpinEdit(lgAccounts, u"spnArrayCount"_s, u"Number of Color Arrays"_s, 1, 10);
    spnColorsPerArray = AddSpinEdit(lgAccounts, u"spnColorsPerArray"_s,
                                    u"Number of Colors in Each Array (including selected colors)"_s, 1, 10);
    tvwAccountArrays = AddLayoutGroup(lgAccounts, u"tvwAccountArrays"_s, QString());
    btnKindAssign = new QToolButton;
    btnKindAssign->setObjectName(u"btnKindAssign"_s);
    btnKindAssign->setText(u"Assign Colors from Theme"_s);
    btnKindAssign->setPopupMode(QToolButton::InstantPopup);
    auto* pmThemes = new QMenu(btnKindAssign);
    for (TRetireActColorTheme theme : {pctDefault, pctContrast})
        connect(pmThemes->addAction(QString::fromLatin1(RetireActColorThemeCaptions[theme])), &QAction::triggered, this,
                [this, theme] { AssignFromTheme(theme); });
    btnKindAssign->setMenu(pmThemes);
    AddLayoutItem(kindPage, u"liKindAssign"_s, QString(), btnKindAssign);
    FMethodPages->addWidget(kindPage);

    // The TSP funds, under either method.
    auto* lgTSP = AddLayoutGroup(lctrlData, u"lgTSP"_s, u"TSP & Life Cycle Funds"_s);
    for (const TFundEditor& e : FundEditors)
        FFundBoxes[e.Fund] = AddColorBox(lgTSP, u"cb"_s + QString::fromLatin1(e.Name), QString::fromLatin1(e.Caption));
    lctrlData->ContentLayout()->addStretch(1);

    connect(icbColorMethod, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoaded)
            return;
        ShowMethod();
        Changed();
    });
    connect(icbColorArrayTheme, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoaded)
            return;
        PalettePreview(static_cast<TRetireActArrayColorTheme>(icbColorArrayTheme->currentData().toInt()));
        Changed();
    });
    connect(icbActColorTheme, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoaded)
            return;
        ThemePreview(static_cast<TRetireActColorTheme>(icbActColorTheme->currentData().toInt()));
        Changed();
    });
    connect(spnColorArrayCount, &TSpinEdit::EditValueChanged, this, [this] {
        if (FLoaded && static_cast<int>(spnColorArrayCount->Value()) != static_cast<int>(FPaletteBoxes.size()))
        {
            ResizePalette(static_cast<int>(spnColorArrayCount->Value()));
            Changed();
        }
    });
    connect(spnArrayCount, &TSpinEdit::EditValueChanged, this, [this] {
        if (FLoaded && static_cast<int>(spnArrayCount->Value()) != static_cast<int>(FArrayBoxes.size()))
        {
            ResizeAccountArrays(static_cast<int>(spnArrayCount->Value()));
            Changed();
        }
    });
    connect(FKindBoxes[gckClientPension], &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    for (TGapFundColor fund : ReportingFunds)
        connect(FFundBoxes[fund], &QComboBox::currentIndexChanged, this, [this] { Changed(); });
}

void TfrmPensionSeriesColors::Changed()
{
    if (FLoaded)
        DoSetupDataChanged(scdPensionChartCfg);
}

TColor TfrmPensionSeriesColors::KindColor(TGapColorKind aKind) const
{
    return FKindBoxes[aKind] ? FKindBoxes[aKind]->Color() : 0;
}

TColor TfrmPensionSeriesColors::FundEditorColor(TGapFundColor aFund) const
{
    return FFundBoxes[aFund] ? FFundBoxes[aFund]->Color() : 0;
}

QList<TColor> TfrmPensionSeriesColors::PaletteColors() const
{
    QList<TColor> colors;
    for (TReportColorBox* box : FPaletteBoxes)
        colors << box->Color();
    return colors;
}

void TfrmPensionSeriesColors::ResizePalette(int aCount)
{
    while (static_cast<int>(FPaletteBoxes.size()) > aCount)
    {
        delete LayoutItemOf(FPaletteBoxes.back());
        FPaletteBoxes.pop_back();
    }
    while (static_cast<int>(FPaletteBoxes.size()) < aCount)
    {
        const int row = static_cast<int>(FPaletteBoxes.size());
        TReportColorBox* box = AddColorBox(tvwColorArray, u"cbPalette%1"_s.arg(row), QString::number(row + 1));
        ShowColor(box, 0);
        connect(box, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
        FPaletteBoxes.push_back(box);
    }
}

void TfrmPensionSeriesColors::ResizeAccountArrays(int aCount)
{
    while (static_cast<int>(FArrayBoxes.size()) > aCount)
    {
        delete FArrayBoxes.back().first->parentWidget();
        FArrayBoxes.pop_back();
    }
    while (static_cast<int>(FArrayBoxes.size()) < aCount)
    {
        const int row = static_cast<int>(FArrayBoxes.size());
        auto* rowGroup = AddLayoutGroup(tvwAccountArrays, u"lgArray%1"_s.arg(row), QString::number(row + 1));
        TReportColorBox* from = AddColorBox(rowGroup, u"cbArray%1Color1"_s.arg(row), u"Color 1"_s);
        TReportColorBox* to = AddColorBox(rowGroup, u"cbArray%1Color2"_s.arg(row), u"Color 2"_s);
        ShowColor(from, 0);
        ShowColor(to, 0);
        connect(from, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
        connect(to, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
        FArrayBoxes.emplace_back(from, to);
    }
}

void TfrmPensionSeriesColors::ShowPalette(const TGapChartConfig& aConfig)
{
    TColorList palette;
    aConfig.AssignColorArray(palette);
    ResizePalette(static_cast<int>(palette.size()));
    for (int i = 0; i < palette.size(); ++i)
        ShowColor(FPaletteBoxes[static_cast<std::size_t>(i)], palette.at(i));
    spnColorArrayCount->SetValue(palette.size());
    chkColorArrayUseOffsets->setChecked(aConfig.ColorArrayTheme() == raactCustom && aConfig.ColorArrayUsesOffsets());
    ShowColor(FArrayIncomeNeed, aConfig.IncomeNeed());
    ShowColor(FArrayGroupedIncome, aConfig.GroupedIncome());
    ShowColor(FArrayShortfall, aConfig.Shortfall());
    FArrayTransparency->SetValue(aConfig.ShortfallTransparency());
}

void TfrmPensionSeriesColors::ShowKinds(const TGapChartConfig& aConfig)
{
    for (const TKindEditor& e : KindEditors)
        ShowColor(FKindBoxes[e.Kind], aConfig.Color(e.Kind));
    FKindTransparency->SetValue(aConfig.ShortfallTransparency());
    ShowAccountArrays(aConfig.AccountColors());
}

void TfrmPensionSeriesColors::ShowAccountArrays(const TAccountColorItems& aItems)
{
    ResizeAccountArrays(aItems.Count());
    for (int i = 0; i < aItems.Count(); ++i)
    {
        ShowColor(FArrayBoxes[static_cast<std::size_t>(i)].first, aItems[i]->Color1);
        ShowColor(FArrayBoxes[static_cast<std::size_t>(i)].second, aItems[i]->Color2);
    }
    spnArrayCount->SetValue(aItems.Count());
    spnColorsPerArray->SetValue(aItems.ColorsPerArray());
}

void TfrmPensionSeriesColors::ShowFunds(const TGapChartConfig& aConfig)
{
    for (const TFundEditor& e : FundEditors)
        ShowColor(FFundBoxes[e.Fund], aConfig.FundColor(e.Fund));
}

void TfrmPensionSeriesColors::ShowMethod()
{
    FMethodPages->setCurrentIndex(icbColorMethod->currentData().toInt() == racmPerAct ? 1 : 0);
    UpdateControls();
}

void TfrmPensionSeriesColors::PalettePreview(TRetireActArrayColorTheme aTheme)
{
    const QScopedValueRollback<bool> loading(FLoaded, false);
    const TRetireActArrayColorTheme kept = FChartConfig->ColorArrayTheme();
    const TRetireActColorMethod keptMethod = FChartConfig->ColorMethod();
    FChartConfig->SetColorArrayTheme(aTheme);
    FChartConfig->SetColorMethod(racmArray);
    ShowPalette(*FChartConfig);
    ShowFunds(*FChartConfig);
    FChartConfig->SetColorArrayTheme(kept);
    FChartConfig->SetColorMethod(keptMethod);
    UpdateControls();
}

void TfrmPensionSeriesColors::ThemePreview(TRetireActColorTheme aTheme)
{
    const QScopedValueRollback<bool> loading(FLoaded, false);
    // A copy: switching the object's theme would reset its account arrays.
    TGapChartConfig preview(nullptr);
    preview.Assign(*FChartConfig);
    preview.SetColorMethod(racmPerAct);
    preview.SetActColorTheme(aTheme);
    ShowKinds(preview);
    // The custom theme keeps the agent's own arrays (the theme's setter
    // reset the copy's).
    if (aTheme == pctCustom)
        ShowAccountArrays(FChartConfig->AccountColors());
    ShowFunds(preview);
    UpdateControls();
}

void TfrmPensionSeriesColors::AssignFromPalette(TRetireActArrayColorTheme aTheme)
{
    const QScopedValueRollback<bool> loading(FLoaded, false);
    TGapChartConfig temporary(nullptr);
    temporary.SetColorMethod(racmArray);
    temporary.SetColorArrayTheme(aTheme);
    ShowPalette(temporary);
    ShowFunds(temporary);
    // The agent's choice stays; the colours are the start of a custom palette.
    chkColorArrayUseOffsets->setChecked(FChartConfig->ColorArrayUsesOffsets());
    UpdateControls();
}

void TfrmPensionSeriesColors::AssignFromTheme(TRetireActColorTheme aTheme)
{
    const QScopedValueRollback<bool> loading(FLoaded, false);
    TGapChartConfig temporary(nullptr);
    temporary.SetColorMethod(racmPerAct);
    temporary.SetActColorTheme(aTheme);
    ShowKinds(temporary);
    ShowFunds(temporary);
    UpdateControls();
}

void TfrmPensionSeriesColors::UpdateControls()
{
    const bool perKind = icbColorMethod->currentData().toInt() == racmPerAct;
    const bool customTheme = icbActColorTheme->currentData().toInt() == pctCustom;
    const bool customPalette = icbColorArrayTheme->currentData().toInt() == raactCustom;
    for (TReportColorBox* box : FKindBoxes)
        if (box)
            SetBoxEnabled(box, customTheme);
    for (auto& [from, to] : FArrayBoxes)
    {
        SetBoxEnabled(from, customTheme);
        SetBoxEnabled(to, customTheme);
    }
    SetBoxEnabled(spnArrayCount, customTheme);
    SetBoxEnabled(spnColorsPerArray, customTheme);
    btnArrayAssign->setEnabled(customPalette);
    SetBoxEnabled(chkColorArrayUseOffsets, customPalette);
    for (QWidget* box : {static_cast<QWidget*>(FArrayIncomeNeed), static_cast<QWidget*>(FArrayGroupedIncome),
                         static_cast<QWidget*>(FArrayShortfall), static_cast<QWidget*>(spnColorArrayCount)})
        SetBoxEnabled(box, customPalette);
    for (TReportColorBox* box : FPaletteBoxes)
        SetBoxEnabled(box, customPalette);
    const bool fundsEditable = perKind ? customTheme : customPalette;
    for (TReportColorBox* box : FFundBoxes)
        if (box)
            SetBoxEnabled(box, fundsEditable);
}

void TfrmPensionSeriesColors::LoadSettings()
{
    TfrmSetupBase::LoadSettings();
    if (!FChartConfig)
        return;
    FLoaded = false;
    icbColorMethod->setCurrentIndex(icbColorMethod->findData(FChartConfig->ColorMethod()));
    icbColorArrayTheme->setCurrentIndex(icbColorArrayTheme->findData(FChartConfig->ColorArrayTheme()));
    icbActColorTheme->setCurrentIndex(icbActColorTheme->findData(FChartConfig->ActColorTheme()));
    // The array method's colours as the array method reads them, the
    // per-kind ones as the per-kind method does.
    const TRetireActColorMethod method = FChartConfig->ColorMethod();
    FChartConfig->SetColorMethod(racmArray);
    ShowPalette(*FChartConfig);
    FChartConfig->SetColorMethod(racmPerAct);
    ShowKinds(*FChartConfig);
    FChartConfig->SetColorMethod(method);
    ShowFunds(*FChartConfig);
    FMethodPages->setCurrentIndex(method == racmPerAct ? 1 : 0);
    UpdateControls();
    FLoaded = true;
}

void TfrmPensionSeriesColors::SaveSettings()
{
    TfrmSetupBase::SaveSettings();
    if (!FChartConfig)
        return;
    const auto method = static_cast<TRetireActColorMethod>(icbColorMethod->currentData().toInt());
    FChartConfig->SetColorMethod(method);
    if (method == racmPerAct)
    {
        const auto theme = static_cast<TRetireActColorTheme>(icbActColorTheme->currentData().toInt());
        FChartConfig->SetActColorTheme(theme);
        FChartConfig->SetShortfallTransparency(static_cast<int>(FKindTransparency->Value()));
        if (theme != pctCustom)
            return;
        for (const TKindEditor& e : KindEditors)
            FChartConfig->SetColor(e.Kind, FKindBoxes[e.Kind]->Color());
        TAccountColorItems& arrays = FChartConfig->AccountColors();
        arrays.Clear();
        for (auto& [from, to] : FArrayBoxes)
            arrays.Add(from->Color(), to->Color());
        arrays.SetColorsPerArray(static_cast<int>(spnColorsPerArray->Value()));
    }
    else
    {
        const auto palette = static_cast<TRetireActArrayColorTheme>(icbColorArrayTheme->currentData().toInt());
        FChartConfig->SetColorArrayTheme(palette);
        FChartConfig->SetShortfallTransparency(static_cast<int>(FArrayTransparency->Value()));
        if (palette != raactCustom)
            return;
        FChartConfig->SetColor(gckShortfall, FArrayShortfall->Color());
        FChartConfig->SetColor(gckIncomeNeed, FArrayIncomeNeed->Color());
        FChartConfig->SetColor(gckGroupedIncome, FArrayGroupedIncome->Color());
        FChartConfig->SetColorArrayUsesOffsets(chkColorArrayUseOffsets->isChecked());
        FChartConfig->ColorArrayCustomColors().clear();
        FChartConfig->ColorArrayCustomColors().append(PaletteColors());
    }
    // The funds that have an editor (all but 2010).
    for (const TFundEditor& e : FundEditors)
        FChartConfig->SetFundColor(e.Fund, FFundBoxes[e.Fund]->Color());
}

void RegisterSetupPensionSeriesColors()
{
    RegisterSetupForm(SetupFormClassOf<TfrmPensionSeriesColors>());
}
