#pragma once
// The four drop-down option dialogs of the gap analysis person input: the
// retirement income need (TfrmQGIncomeNeedMethod), the Social Security
// value method (TfrmQGSSCalcMethod), the timing of the annual raise
// (TfrmQGRaiseCheckNo) and the employer contribution (TfrmQGERContrib).
// Each moves a plain value object (gap/QGOptionValues.h) into and out of
// its controls; the decisions live in those objects. They close on Escape
// and when they lose activation (TQGDropDownForm).
//
//     auto* need = new TfrmQGIncomeNeedMethod(frame);
//     need->Load(household.Need);                     // the values in
//     connect(need, &TfrmQGIncomeNeedMethod::NeedChanged, frame, [&] { need->Save(household.Need); });
//     need->SetShowIncomeNeedsEditors(hasSpouse);
//     need->DropDown(curNeedPercent);
#include "gap/QGOptionValues.h"
#include "gap/ui/input/QGDropDown.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class TCurrencyEdit;
class TImageComboBox;
class TLayoutGroup;
class TLayoutItem;
class TPercentEdit;
class TSpinEdit;

// ------------------------------------------------------------ income need

class TfrmQGIncomeNeedMethod : public TQGDropDownForm
{
    Q_OBJECT
public:
    explicit TfrmQGIncomeNeedMethod(QWidget* aOwner = nullptr);

    void Load(const TIncomeNeedValues& aValues);
    void Save(TIncomeNeedValues& aValues) const;
    TIncomeNeedValues Values() const;

    TRetireIncomeTaxNeutralMethod NeedMethod() const;
    void SetNeedMethod(TRetireIncomeTaxNeutralMethod aValue);
    bool ShowIncomeNeedsEditors() const { return FShowIncomeNeedsEditors; }
    void SetShowIncomeNeedsEditors(bool aValue);
    QString GetDisplayText(bool aIncludeSpouse) const { return Values().DisplayText(aIncludeSpouse); }

signals:
    void NeedMethodChanged();
    void NeedChanged();
    void DisplayTextChanged();
    // Escape while someone listens; otherwise Escape closes the window.
    void RequestClose();

protected:
    bool EscapePressed() override;

private:
    void UpdateGroups();
    void MethodClicked();

    QRadioButton* rbtnPercent;
    QRadioButton* rbtnDollar;
    TLayoutGroup* lgPercent;
    TLayoutGroup* lgDollar;
    TPercentEdit* curPercentFirst;
    TPercentEdit* curPercentBoth;
    TPercentEdit* curPercentSurvivor;
    TCurrencyEdit* curDollarFirst;
    TCurrencyEdit* curDollarBoth;
    TCurrencyEdit* curDollarSurvivor;
    bool FShowIncomeNeedsEditors = true;
    int FLoading = 0;
};

// ------------------------------------------------- Social Security method

class TfrmQGSSCalcMethod : public TQGDropDownForm
{
    Q_OBJECT
public:
    explicit TfrmQGSSCalcMethod(QWidget* aOwner = nullptr);

    void Load(const TSSCalcMethodValues& aValues);
    TSSCalcMethodValues Values() const;
    QString ValueMethodText() const { return Values().ValueMethodText(); }
    void SetHasSpouse(bool aValue);

    // A nesting counter; the last EndUpdate refreshes the enabling.
    void BeginUpdate() { ++FUpdating; }
    void EndUpdate();

signals:
    void ValueMethodChanged();
    void DataChanged();
    // Escape while someone listens; otherwise Escape closes the window.
    void CloseUp();

protected:
    bool EscapePressed() override;

private:
    void UpdateEnabling();
    void Changed();

    QRadioButton* rbtnMethod[3];
    TImageComboBox* icbIncomeYears;
    QCheckBox* chkSubjectToWEP;
    TImageComboBox* icbSubstantialEarningYears;
    TSpinEdit* spnCalculatedPercent;
    QCheckBox* chkIncludeSurvivorBene;
    QCheckBox* chkHasMaxRetireCOLA;
    TPercentEdit* curMaxRetireCOLA;
    QCheckBox* chkUseMinimumRaise;
    TPercentEdit* curMinimumAnnualRaise;
    bool FHasSpouse = false;
    int FUpdating = 0;
};

// ------------------------------------------------------------ raise timing

class TfrmQGRaiseCheckNo : public TQGDropDownForm
{
    Q_OBJECT
public:
    explicit TfrmQGRaiseCheckNo(QWidget* aOwner = nullptr);

    int PayPerYear() const { return FValues.PayPerYear(); }
    void SetPayPerYear(int aValue);
    int RaiseCheckNo() const { return FValues.RaiseCheckNo(); }
    void SetRaiseCheckNo(int aValue);
    bool DataChanged() const { return FValues.DataChanged(); }

protected:
    void showEvent(QShowEvent* aEvent) override;
    bool EscapePressed() override;
    bool FormKeyDown(int aKey, Qt::KeyboardModifiers aShift) override;

private:
    void ShowValues();

    TRaiseCheckValues FValues;
    TLayoutItem* liMonth;
    TLayoutItem* liCheckNo;
    TImageComboBox* icbMonth;
    TSpinEdit* spnCheckNo;
    int FShowing = 0;
};

// ----------------------------------------------------- employer contribution

class TfrmQGERContrib : public TQGDropDownForm
{
    Q_OBJECT
public:
    explicit TfrmQGERContrib(QWidget* aOwner = nullptr);

    void Load(const TERContribValues& aValues);
    void Save(TERContribValues& aValues) const;
    TERContribValues Values() const;
    void SetShowPercent(bool aValue);
    void SetShowMatch(bool aValue);
    double PercentContrib() const { return Values().PercentContrib(); }
    QString GetDisplayText(bool aPrefix) const { return Values().DisplayText(aPrefix); }
    // The text line (without prefix); RequestHeightChange when it changed.
    void UpdateContribText();

signals:
    void Changed();
    void RequestHeightChange();
    void RequestClose();

protected:
    bool EscapePressed() override;

private:
    TLayoutItem* liPercentContrib;
    TLayoutGroup* lgMatch;
    TPercentEdit* curPercentContrib;
    TPercentEdit* curMatchPercent;
    TPercentEdit* curMaxMatchPercent;
    QLabel* lblContribText;
    bool FShowPercent = true;
    bool FShowMatch = true;
    int FLoading = 0;
};
