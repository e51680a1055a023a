#pragma once
// The settings page "Employer": whether new paychecks use a default
// employer file and which one, the default FICA and Medicare rates of the
// employer files that use them ("Employer" settings), and the one-shot
// "Set State" that gives every employer file the same state withholding
// table at once, in the database, before the settings are saved.
#include "shell/forms/SetupBaseForm.h"

#include <QList>
#include <QPair>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class TDBAccess;
class TEmployerSetup;

class TfrmSetupEmployer : public TfrmSetupBase
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 11800;
    static constexpr double StandardFICARate = 6.2;
    static constexpr double StandardMedicareRate = 1.45;

    explicit TfrmSetupEmployer(QWidget* AOwner = nullptr);
    static QString ClassCalculatorName() { return QStringLiteral("Employer"); }

    void SetDBAccess(TDBAccess* aDB) { FDB = aDB; }
    // The visible state tables (name, id); by default the withholding store's.
    void SetStateTables(std::function<QList<QPair<QString, int>>()> aTables) { FStateTables = std::move(aTables); }

    void LoadSettings() override;
    void SaveSettings() override;
    // "Set State": every employer file's state table, after the question.
    void SetState();

    QCheckBox* chkUseDefaultER;
    QComboBox* cbxDefaultEmployer;
    QCheckBox* chkUseStandardRates;
    QDoubleSpinBox* curFICA;
    QDoubleSpinBox* curMedicare;
    QComboBox* cbxState;
    QPushButton* btnSetState;

private:
    void UpdateControls();
    void StandardRatesClicked();

    TEmployerSetup* FERSetup = nullptr;
    TDBAccess* FDB = nullptr;
    std::function<QList<QPair<QString, int>>()> FStateTables;
    bool FLoading = true;
};

// Registers the page; its employer lists read aClientDatabase.
void RegisterSetupEmployer(TDBAccess& aClientDatabase);
