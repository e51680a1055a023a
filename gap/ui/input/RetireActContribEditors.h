#pragma once
// TRetireActContribLayoutEditors: the contribution editors of a savings
// account, built in code inside a layout group of the host frame: the
// account type that sets the limits, the contribution method and value,
// contributions per year, a one-time future change, the yearly increase
// with its limit and cap, and the grid of detailed changes keyed by age,
// calendar year, date or years from today.
//
//     auto* editors = new TRetireActContribLayoutEditors(frame, true, true, true, lgContributions, QString());
//     editors->SetLoading(true);                   // the host fills the values quietly
//     editors->SetPerson(owner);
//     editors->SetContribMethod(radmDollar);
//     editors->SetContribValue(250);
//     editors->SetLoading(false);                  // one refresh of what shows
//     connect(editors, &TRetireActContribLayoutEditors::Changed, frame, ...);
//
// Names: every control and layout item takes its base name followed by the
// suffix the host gives ("curContribDollar" + suffix), so that several sets
// live on one form. Which prompts show is the model's rule
// (gap/RetireContribChanges.h); the editors only move values.
//
// The object is the change list's configuration: a row the agent adds to
// the grid is initialised a year after today or after the latest change,
// and a value the grid's checks refuse is reported (through Ui()) and
// leaves the change as it was.
#include "core/PensionTypes.h"
#include "engine/accounts/ContribConfig.h"
#include "gap/RetireContribChanges.h"
#include "plans/model/PlanTypes.h"

#include <QObject>
#include <QPointer>
#include <QTableView>
#include <QString>
#include <QVariant>
#include <memory>

class QCheckBox;
class QWidget;
class TContribChangeGridModel;
class TCurrencyEdit;
class TImageComboBox;
class TLayoutGroup;
class TLayoutItem;
class TRetirePersonBase;
class TSpinEdit;

// Sets an amount editor's display format (empty: the editor's default),
// decimals and range; an entry out of range is reported, not silently
// changed. Returns aEdit.
TCurrencyEdit* SetAmountLimits(TCurrencyEdit* aEdit, const QString& aFormat, int aDecimals, double aMin,
                               double aMax);

class TRetireActContribLayoutEditors : public QObject, public TBaseContribConfig
{
    Q_OBJECT
public:
    TRetireActContribLayoutEditors(QWidget* aOwner, bool aShowContribsPerYear, bool aShowContribLimitType,
                                   bool aShowCustomChanges, TLayoutGroup* aGroup, const QString& aNameSuffix);
    ~TRetireActContribLayoutEditors() override;

    // True raises the update counter, false lowers it; the last lowering
    // refreshes what shows and the derived keys of every change.
    void SetLoading(bool aLoading);
    int UpdateCount() const { return FUpdateCount; }
    // Every value editor empty, the change list empty; the two check boxes
    // keep their state.
    void Clear();

    int ContribLimitType() const;
    void SetContribLimitType(int aValue);
    // The fund type of the limit type; dcftNone when none is known.
    TDCFundType ContribLimitFundType() const;
    double MaxActBalanceCOLA() const;
    void SetMaxActBalanceCOLA(double aValue);
    TRetireActDepMethod ContribMethod() const;
    void SetContribMethod(TRetireActDepMethod aValue);
    int ContribsPerYear() const;
    void SetContribsPerYear(int aValue);
    double ContribPercent() const;
    double ContribDollar() const;
    // The percent or dollar editor of ContribMethod (nothing for Maximum).
    void SetContribValue(double aValue);
    bool ChangeFutureContrib() const;
    void SetChangeFutureContrib(bool aValue);
    double YearsBeforeContribChange() const;
    void SetYearsBeforeContribChange(double aValue);
    TRetireActDepMethod FutureContribMethod() const;
    void SetFutureContribMethod(TRetireActDepMethod aValue);
    double FutureContribValue() const;
    void SetFutureContribValue(double aValue);
    TSavingsActDepIncMethod AnnualIncMethod() const;
    void SetAnnualIncMethod(TSavingsActDepIncMethod aValue);
    double AnnualIncPercentage() const;
    void SetAnnualIncPercentage(double aValue);
    // The dollar increase at radmDollar, the increase in percent otherwise.
    double AnnualIncValue(TRetireActDepMethod aMethod) const;
    void SetAnnualIncValue(TRetireActDepMethod aMethod, double aValue);
    TSavingsActIncLimiitMethod ContribIncLimitMethod() const;
    void SetContribIncLimitMethod(TSavingsActIncLimiitMethod aValue);
    int DepIncYears() const;
    void SetDepIncYears(int aValue);
    // Of the method in effect (the future one while a change is checked).
    double DepIncMaxValue() const;
    void SetDepIncMaxValue(double aValue);
    bool HasMaxContrib() const;
    void SetHasMaxContrib(bool aValue);
    double MaxContribValue() const;
    void SetMaxContribValue(double aValue);
    TRetirePersonBase* Person() const { return FPerson; }
    void SetPerson(TRetirePersonBase* aValue) { FPerson = aValue; }
    TGapInputMode InputMode() const { return FInputMode; }
    void SetInputMode(TGapInputMode aValue);
    // The detailed changes: copied in, read by the host when it stores.
    void SetContribChanges(const TContribChangeEvents& aList);
    TContribChangeEvents& ContribChanges() const { return *FContribChanges; }
    TRetireContribChangeDataSource& DataSource() const { return *FDataSource; }

    // TBaseContribConfig: the grid's new rows and their derived keys.
    void InitNewEvent(TContribChangeEvent& aEvent) override;
    void UpdateEventValues(TContribChangeEvent& aEvent) override;
    void Changed() override {}
    TContribChangesEventTypes GetChangeEventType() const override;
    void SetChangeEventType(TContribChangesEventTypes aValue) override;
    void UpdateAllEventValues();

    // What shows, and the lists, brought up to date.
    void UpdateDisplay();
    void UpdateControls();
    void UpdateGridControls();
    void InvalidateGrid();

    // The control or item of that base name (null when none).
    template <class T = QWidget>
    T* Find(const QString& aBaseName) const
    {
        return qobject_cast<T*>(FindWidget(aBaseName));
    }
    QWidget* FindWidget(const QString& aBaseName) const;
    QTableView* Grid() const { return grdContribChanges; }
    // The grid's model (rows: the change list in order).
    TContribChangeGridModel* GridModel() const { return FGridModel; }
    // Adds a change as the grid's Append button does; its row.
    int AppendChange();
    void DeleteChange(int aRecord);
    // A grid edit as the agent makes it; false when refused (the reason
    // went to Ui().ShowError and stays in LastGridError).
    bool EditChange(int aRecord, int aItem, const QVariant& aValue);
    const QString& LastGridError() const { return FLastGridError; }

signals:
    // After an edit of the agent's.
    void Change();

private:
    friend class TContribChangeGridModel;
    void CreateLayoutItems(TLayoutGroup* aGroup);
    void InitLists();
    void SetCaptionWidth(int aWidth);
    void EditorValueChanged(QObject* aSender);
    void DoChange();
    void GridDataChanged();
    void RefreshGrid();
    TContribEditorsState State() const;
    QString Name(const QString& aBase) const { return aBase + FSuffix; }
    TLayoutItem* AddItem(TLayoutGroup* aGroup, const QString& aBase, const QString& aCaption, QWidget* aControl);
    TCurrencyEdit* Currency(TLayoutGroup* aGroup, const QString& aBase, const QString& aCaption,
                            const QString& aFormat, int aDecimals, double aMin, double aMax);
    TSpinEdit* Spin(TLayoutGroup* aGroup, const QString& aBase, const QString& aCaption, int aMin, int aMax);
    TImageComboBox* Combo(TLayoutGroup* aGroup, const QString& aBase, const QString& aCaption);
    QCheckBox* Check(TLayoutGroup* aGroup, const QString& aBase, const QString& aCaption);
    void ShowItem(QWidget* aControl, bool aVisible);
    void SetErrorLook(QWidget* aControl, bool aError);

    int FUpdateCount = 0;
    QWidget* FOwner;
    QString FSuffix;
    bool FShowContribsPerYear;
    bool FShowContribLimitType;
    bool FShowCustomChanges;
    TRetirePersonBase* FPerson = nullptr;
    TGapInputMode FInputMode = gimStandard;
    int FCaptionWidth = 0;
    TLayoutGroup* FGroup;
    QString FLastGridError;
    std::unique_ptr<TContribChangeEvents> FContribChanges;
    std::unique_ptr<TRetireContribChangeDataSource> FDataSource;
    TContribChangeGridModel* FGridModel = nullptr;
    QPointer<QTableView> FGridGuard;

    TImageComboBox* icbContribLimitType = nullptr;
    TCurrencyEdit* curMaxActBalanceCOLA = nullptr;
    TImageComboBox* icbContribMethod = nullptr;
    TSpinEdit* spnContribPerYear = nullptr;
    TCurrencyEdit* curContribPercent = nullptr;
    TCurrencyEdit* curContribDollar = nullptr;
    QCheckBox* chkFutureChangeContrib = nullptr;
    TCurrencyEdit* curYearsBeforeContribChange = nullptr;
    TImageComboBox* icbFutureContribMethod = nullptr;
    TCurrencyEdit* curFutureContribPercent = nullptr;
    TCurrencyEdit* curFutureContribDollar = nullptr;
    TImageComboBox* icbAnnualIncMethod = nullptr;
    TCurrencyEdit* curAnnualIncPercentage = nullptr;
    TCurrencyEdit* curAnnualIncDollar = nullptr;
    TCurrencyEdit* curAnnualIncPercent = nullptr;
    TImageComboBox* icbContribIncLimitMethod = nullptr;
    TSpinEdit* spnDepIncYears = nullptr;
    TCurrencyEdit* curDepIncMaxPercent = nullptr;
    TCurrencyEdit* curDepIncMaxDollar = nullptr;
    QCheckBox* chkHasMaxContrib = nullptr;
    TCurrencyEdit* curMaxContribPercent = nullptr;
    TCurrencyEdit* curMaxContribDollar = nullptr;
    TLayoutGroup* lgDetailChanges = nullptr;
    TImageComboBox* icbChangesEventType = nullptr;
    QTableView* grdContribChanges = nullptr;
};
