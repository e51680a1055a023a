#pragma once
// The new-layout dialog: the name of a new named configuration and where its
// first settings come from. For report layouts (kind pcitContribAnalysis)
// the agent picks a built-in default type or an existing layout to copy;
// for batch gap configurations only the configuration to copy.
//
//   TfrmNewBPConfig dlg(this);
//   dlg.Configs().Assign(layouts);      // before the dialog is shown
//   dlg.SetLayoutName(u"New Layout"_s);
//   if (ShowModalDimmed(&dlg) == mrOk && dlg.CopyFrom() == nbldsLayout) ... dlg.SourceLayoutID() ...
#include "batch/BPConfig.h"
#include "batch/PELXConfigs.h"
#include "shell/forms/PELXBaseForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TImageComboBox;
class TLayoutGroup;
class TLayoutItem;

enum TNewBatchLayoutDefaultSource
{
    nbldsDefault,
    nbldsLayout
};

class TfrmNewBPConfig : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmNewBPConfig(QWidget* aOwner = nullptr);
    ~TfrmNewBPConfig() override;

    // The configurations to copy from; their kind decides what the dialog
    // offers. The combos follow it when the dialog is shown (or at
    // InitDisplay).
    TPELXConfigItems& Configs() { return FConfigs; }
    void InitDisplay();

    QString LayoutName() const;
    void SetLayoutName(const QString& aValue);
    TBPReportDefaultType BPDefaultLayout() const;
    void SetBPDefaultLayout(TBPReportDefaultType aValue);
    // Default settings only for report layouts with "Default Settings"
    // chosen; a copy of a configuration otherwise.
    TNewBatchLayoutDefaultSource CopyFrom() const;
    void SetCopyFrom(TNewBatchLayoutDefaultSource aValue);
    // The configuration to copy; -1 when none is chosen.
    int SourceLayoutID() const;
    void SetSourceLayoutID(int aValue);

    QLineEdit* edtLayoutName = nullptr;
    TLayoutGroup* lgInitialSettings = nullptr;
    QRadioButton* rbDefaultSettings = nullptr;
    TImageComboBox* icbDefaultType = nullptr;
    QRadioButton* rbCurrentLayout = nullptr;
    QLabel* lblCopyFrom = nullptr;
    TImageComboBox* icbLayouts = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void DoShow() override;

private:
    void UpdateEnabled();

    TPELXConfigItems FConfigs{pcitContribAnalysis};
};
