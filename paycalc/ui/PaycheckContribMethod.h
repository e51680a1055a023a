#pragma once
// The small tool window in which the agent chooses how one retirement
// account's contribution is given: by the employer's method, as a percent
// of the paycheck or as a dollar value. Closing it without Cancel reports
// the choice (OnChanged); the opener hides it when it loses the focus,
// which reports nothing.
#include "paycheck/Paycheck.h"
#include "shell/forms/PELXBaseForm.h"

#include <functional>

class QPushButton;
class QRadioButton;
class QTimer;

class TfrmPayContribMethod : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmPayContribMethod(QWidget* AOwner = nullptr);

    TPayContribConfig ContribMethod() const;
    void SetContribMethod(TPayContribConfig aValue);

    std::function<void(QObject* Sender)> OnChanged;

    QRadioButton* lrbERMethod = nullptr;
    QRadioButton* lrbPercent = nullptr;
    QRadioButton* lrbDollar = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QTimer* tmrAfterShow = nullptr;

protected:
    void showEvent(QShowEvent* aEvent) override;
    void closeEvent(QCloseEvent* aEvent) override;

private:
    QRadioButton* ButtonOf(TPayContribConfig aMethod) const;
    // Each button records the result, then the window closes itself.
    void CloseWith(int aResult);

    TPayContribConfig FMethod = pccEmployer;
    int FResult = mrNone;
};
