#pragma once
// The settings page "Printing:File and Directory": the default folder for
// report files and the last folder used. The choice between the two
// folders, the file naming method and the naming options are on the page
// but hidden: they keep their values through load and save.
#include "shell/forms/SetupBaseForm.h"

#include "database/SetupReportsClass.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TLayoutItem;

class TfrmSetupReportFileAndDir : public TfrmSetupBase
{
    Q_OBJECT
public:
    explicit TfrmSetupReportFileAndDir(QWidget* AOwner = nullptr);

    static QString ClassCalculatorName() { return QStringLiteral("Printing:File and Directory"); }

    void LoadSettings() override;
    void SaveSettings() override;

    // The naming radio buttons of a method, and back (the identifier
    // radios tested in the order 1, 2, 3).
    void NamingMethodToRadios(TReportDefaultFileNaming aMethod);
    TReportDefaultFileNaming RadiosToNamingMethod() const;

private:
    // The folder editor only while the default folder is used, the last
    // path only while the previous one is; "Use Import ID if Available"
    // only for a method with an identifier.
    void UpdateFileDirControls();

    TReportsSetup* FSetup = nullptr;
    int FLoading = 0;
    QRadioButton* rbUseDefaultDirectory = nullptr;
    QRadioButton* rbUsePreviousDirectory = nullptr;
    QLineEdit* edtDefaultReportPath = nullptr;
    QToolButton* btnBrowse = nullptr;
    TLayoutItem* liDefaultReportPath = nullptr;
    QLabel* lblLastPath = nullptr;
    TLayoutItem* liLastPath = nullptr;
    QRadioButton* rbFirstLast = nullptr;
    QRadioButton* rbLastFirstID = nullptr;
    QRadioButton* rbFirstLastID = nullptr;
    QRadioButton* rbIDLastFirst = nullptr;
    QCheckBox* lcbDefaultNameUseImportID = nullptr;
    QCheckBox* lcbAutoNameReports = nullptr;
};
