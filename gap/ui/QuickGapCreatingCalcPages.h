#pragma once
// The small progress window shown while the Duruz Edi window makes its
// result pages: "Creating Calculation Pages... " over a message that says
// which page is being made ("Creating 2 of 5").
//
//     CreateCalcPagesWithProgress(this, classes.size(), [&](int i) { MakePage(*classes[i]); });
#include "shell/forms/PELXBaseForm.h"

#include <functional>

class QLabel;

class TfrmCreatingCalcPages : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmCreatingCalcPages(QWidget* aOwner = nullptr);

    // The text under the caption ("Please Wait" at first).
    QString Msg() const;
    void SetMsg(const QString& aValue);

private:
    QLabel* lliCaption = nullptr;
    QLabel* lliSubCaption = nullptr;
};

// Runs aMakePage(0) .. aMakePage(aCount - 1) with the progress window shown
// above a dimmed main window, "Creating <n> of <aCount>" written and drawn
// before each page. Nothing is shown for no page. The window and the
// dimming go when done, also when making a page fails (the failure is
// passed on).
void CreateCalcPagesWithProgress(QWidget* aOwner, int aCount, const std::function<void(int aIndex)>& aMakePage);
