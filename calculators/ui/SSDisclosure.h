#pragma once
// Two small pieces of the Social Security calculator: the disclosure page
// (the last tab, the calculator's fixed disclosure text, which the reports
// print too) and the layout of a scenario's description, the claiming
// actions of the client and the spouse as numbered, word-wrapped labels,
// which the compare page shows for each saved scenario.
#include "calculators/ui/SSBasePage.h"

class QPlainTextEdit;
class TLayoutControl;
class TLayoutGroup;
class TSSScenario;

// The disclosure text (one paragraph).
QString SSDisclosureText();

class TfrmSSDisclosure : public TfrmBaseSS
{
    Q_OBJECT
public:
    TfrmSSDisclosure(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs);

    static QString PageTitle(const TSocialSecurityData&);
    static int PageOrder() { return 400; }

    QPlainTextEdit* memDisclosure() const { return FmemDisclosure; }

private:
    TLayoutControl* FlcCtrls = nullptr;
    QPlainTextEdit* FmemDisclosure = nullptr;
};

class TSSDescripLayotuHelper
{
public:
    // Adds aScenario's description as a new group at the end of aGroup: a
    // caption of the scenario's tag name (shown literally) with
    // aShowCaption, else no border; then the client's part and, with the
    // spouse included, the spouse's: the first name and the actions'
    // descriptions (numbered "1.", "2." ... when there are several). The
    // parts sit side by side unless a first name is longer than 10
    // characters.
    static TLayoutGroup* AddDescripToGroup(TLayoutGroup* aGroup, const TSocialSecurityData& aData,
                                           const TSSScenario& aScenario, bool aShowCaption);
};

void RegisterSSDisclosurePage();
void UnregisterSSDisclosurePage();
