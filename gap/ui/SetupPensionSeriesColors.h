#pragma once
// The settings page "Gap Analysis:Chart Colors": how the gap analysis
// charts colour their accounts, edited straight on the "PensionSeriesClrs"
// settings object (TGapChartConfig).
//
// "Account Color Method" switches between the colour-array groups (a
// palette, its colours, the offsets box, the income-needed, grouped-income
// and shortfall colours) and the per-kind groups (a theme, the client's and
// spouse's colours per kind of account, the other accounts' gradient
// arrays); the TSP funds' colours are always shown. Built-in palettes and
// themes show their colours read-only; "Custom" makes them editable, and
// "Assign Colors from Theme" copies a built-in palette or theme into the
// editors as the starting point of a custom one.
#include "gap/GapChartConfig.h"
#include "shell/forms/SetupBaseForm.h"

#include <QColor>
#include <array>
#include <vector>

class QComboBox;
class QCheckBox;
class QMenu;
class QStackedWidget;
class QToolButton;
class TLayoutGroup;
class TReportColorBox;
class TSpinEdit;

class TfrmPensionSeriesColors : public TfrmSetupBase
{
    Q_OBJECT
public:
    explicit TfrmPensionSeriesColors(QWidget* AOwner = nullptr);

    static QString ClassCalculatorName() { return QStringLiteral("Gap Analysis:Chart Colors"); }
    static bool ClassRequiresDB() { return false; }

    void LoadSettings() override;
    void SaveSettings() override;

    // The editors of the page's current choices (tests read them).
    TColor KindColor(TGapColorKind aKind) const;
    TColor FundEditorColor(TGapFundColor aFund) const;
    QList<TColor> PaletteColors() const;
    // Fills the editors from a built-in palette or theme, keeping the
    // current choice ("Assign Colors from Theme").
    void AssignFromPalette(TRetireActArrayColorTheme aTheme);
    void AssignFromTheme(TRetireActColorTheme aTheme);

private:
    void ShowMethod();
    void ShowPalette(const TGapChartConfig& aConfig);
    void ShowKinds(const TGapChartConfig& aConfig);
    void ShowFunds(const TGapChartConfig& aConfig);
    void ShowAccountArrays(const TAccountColorItems& aItems);
    void ResizePalette(int aCount);
    void ResizeAccountArrays(int aCount);
    // The settings object switched to a palette or theme only while its
    // colours are read, then set back.
    void PalettePreview(TRetireActArrayColorTheme aTheme);
    void ThemePreview(TRetireActColorTheme aTheme);
    void UpdateControls();
    void Changed();

    TGapChartConfig* FChartConfig = nullptr;
    bool FLoaded = false;
    QComboBox* icbColorMethod = nullptr;
    QStackedWidget* FMethodPages = nullptr;
    // Colour array method.
    QComboBox* icbColorArrayTheme = nullptr;
    TLayoutGroup* tvwColorArray = nullptr;
    std::vector<TReportColorBox*> FPaletteBoxes;
    TSpinEdit* spnColorArrayCount = nullptr;
    QCheckBox* chkColorArrayUseOffsets = nullptr;
    TReportColorBox* FArrayIncomeNeed = nullptr;
    TReportColorBox* FArrayGroupedIncome = nullptr;
    TReportColorBox* FArrayShortfall = nullptr;
    TSpinEdit* FArrayTransparency = nullptr;
    QToolButton* btnArrayAssign = nullptr;
    // Per-kind method.
    QComboBox* icbActColorTheme = nullptr;
    std::array<TReportColorBox*, gckCount> FKindBoxes{};
    TSpinEdit* FKindTransparency = nullptr;
    TSpinEdit* spnArrayCount = nullptr;
    TSpinEdit* spnColorsPerArray = nullptr;
    TLayoutGroup* tvwAccountArrays = nullptr;
    std::vector<std::pair<TReportColorBox*, TReportColorBox*>> FArrayBoxes;
    QToolButton* btnKindAssign = nullptr;
    // TSP funds (no 2010 editor).
    std::array<TReportColorBox*, gfcCount> FFundBoxes{};
};

// Start-up: the page in the settings editor.
void RegisterSetupPensionSeriesColors();
