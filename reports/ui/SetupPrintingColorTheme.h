#pragma once
// The settings page "Printing:Custom Color Theme" (registered, not listed):
// the agent's own report colour definition. Each colour of the definition
// has a colour box, the three offsets a number editor (0 to 0.5); "&Assign
// from Theme" fills them from a built-in definition.
#include "shell/forms/SetupBaseForm.h"

#include "database/SetupReportsClass.h"

#include <QComboBox>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QMenu;
class QToolButton;

// A drop-down of colours: the basic colours and any other colour it was
// given; "Custom..." asks for one. Colours are $00BBGGRR values.
class TReportColorBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TReportColorBox(QWidget* aParent = nullptr);
    TColor Color() const;
    // Chooses the colour, added to the list when it is not in it.
    void SetColor(TColor aColor);

private:
    int AddColor(TColor aColor, const QString& aName);
    int FLastIndex = 0;
};

class TfrmSetupCustomThemeColor : public TfrmSetupBase
{
    Q_OBJECT
public:
    explicit TfrmSetupCustomThemeColor(QWidget* AOwner = nullptr);

    static QString ClassCalculatorName() { return QStringLiteral("Printing:Custom Color Theme"); }
    static bool ClassSetupVisible() { return false; }

    void LoadSettings() override;
    void SaveSettings() override;

    // Fills the editors from a built-in definition.
    void AssignFromTheme(TReportDefType aType);
    // The definition the editors hold (colour arrays empty).
    TReportDef EditedDef() const;

private:
    void ShowDef(const TReportDef& aDef);
    // The editors only while the custom definition is active.
    void UpdateControls();

    TReportsSetup* FSetup = nullptr;
    int FLoading = 0;
    QCheckBox* lcbCustomReportDefActive = nullptr;
    std::vector<TReportColorBox*> FColorBoxes;
    std::vector<QDoubleSpinBox*> FOffsets;
    QToolButton* btnAssignFromTheme = nullptr;
    QMenu* pmThemes = nullptr;
};
