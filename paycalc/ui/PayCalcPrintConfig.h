#pragma once
// TPayPrintConfig: the Paycheck calculator's print options, three check
// boxes ("Print 1040 Data", "Print 1040 Overview", "Print 1040 Brackets")
// that mirror the paycheck settings of the same names. The print window
// shows them in a "Federal 1040 Report" group while the Form 1040 view
// shows; otherwise they are taken off any parent and not shown.
//
//   auto* cfg = new TPayPrintConfig(window);
//   cfg->PrepareLayout(group, window->Showing1040());
#include <QObject>
#include <QPointer>

class QCheckBox;
class QWidget;
class TLayoutGroup;
class TPaySetup;

class TPayPrintConfig : public QObject
{
    Q_OBJECT
public:
    // The boxes are owned by aOwner (or the options group showing them) and
    // start from the settings; a change of any box writes all three back.
    explicit TPayPrintConfig(QWidget* aOwner);
    ~TPayPrintConfig() override;

    void PrepareLayout(TLayoutGroup* aParent, bool aInclude1040);

    QCheckBox* chkPrint1040Data() const { return FchkPrint1040Data; }
    QCheckBox* chkPrint1040Overview() const { return FchkPrint1040Overview; }
    QCheckBox* chkPrint1040Brackets() const { return FchkPrint1040Brackets; }

private:
    void WriteSettings();
    // The boxes, made again when an options group that held them is gone.
    void EnsureBoxes();

    QPointer<QCheckBox> FchkPrint1040Data;
    QPointer<QCheckBox> FchkPrint1040Overview;
    QPointer<QCheckBox> FchkPrint1040Brackets;
    TPaySetup* FSetup = nullptr;
    QWidget* FOwner = nullptr;
};
