/*
 * Creates the print-to-file controls hidden under the owner, and places and shows them when
 * PrepareLayout gets a layout group. The settings live in the controls themselves: the getters and
 * setters read and write the radio buttons and the spin edit, and fall back to a default or do
 * nothing where a control is gone. UpdateControls ties them together by enabling the maximum only
 * while all clients go to a single file. It has an effect only after PrepareLayout, which
 * therefore calls it last.
 */
#include "batch/ui/BatchProcPrintConfigEditor.h"

#include "core/CmdLine.h"
#include "core/NumberRoutines.h"
#include "platform/ui/EditProperties.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Placed into a layout later; until then a child of the window that shows
// nothing.
template <class T>
T* PrintConfigControl(T* aControl, const QString& aName)
{
    aControl->setObjectName(aName);
    // An explicit hide stays in force when the window is shown, so PrepareLayout has to call
    // show() for each control it places. The two config buttons stay hidden unless the debug
    // switch is on.
    aControl->hide();
    return aControl;
}

// Page Up and Page Down step the maximum by the large increment, within
// the editor's bounds, as the arrow keys step it by the small one.
class TBPLargeIncrementKeys : public QObject
{
public:
    // Being a child of the edit, the filter is destroyed with it, so FEdit stays valid for the
    // filter's whole life.
    TBPLargeIncrementKeys(TSpinEdit* aEdit, double aLargeIncrement)
        : QObject(aEdit), FEdit(aEdit), FLargeIncrement(aLargeIncrement)
    {
    }
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override
    {
        if (aEvent->type() != QEvent::KeyPress)
            return QObject::eventFilter(aWatched, aEvent);
        // The cast is valid only after the test for KeyPress above.
        const int key = static_cast<QKeyEvent*>(aEvent)->key();
        if (key != Qt::Key_PageUp && key != Qt::Key_PageDown)
            return QObject::eventFilter(aWatched, aEvent);
        TSpinEditProperties& props = FEdit->Properties();
        // Step uses the current increment, so the large one is lent to it for a single step and
        // the small one put back. With the values set below, Page Up takes 250 to 275, while an
        // arrow key takes it to 260.
        const double small = props.Increment();
        props.SetIncrement(FLargeIncrement);
        FEdit->Step(key == Qt::Key_PageUp ? 1 : -1);
        props.SetIncrement(small);
        // Consumes the key, so the inner edit does not act on it as well.
        return true;
    }

private:
    TSpinEdit* FEdit;
    double FLargeIncrement;
};

}   // namespace

TBatchProcPrintConfigEditor::TBatchProcPrintConfigEditor(QWidget* AOwner)
{
    FrbtnOnePerFile =
        PrintConfigControl(new QRadioButton(u"Print to Separate Files"_s, AOwner), u"rbtnOnePerFile"_s);
    FrbtnMultiplePerFile =
        PrintConfigControl(new QRadioButton(u"Print All Clients to a Single File"_s, AOwner), u"rbtnMultiplePerFile"_s);
    for (QRadioButton* button : {FrbtnOnePerFile.data(), FrbtnMultiplePerFile.data()})
    {
        button->setAttribute(Qt::WA_TranslucentBackground);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The two sit in separate layout items, so they are made exclusive
    // explicitly.
    auto* choices = new QButtonGroup(AOwner);
    choices->setObjectName(u"grpClientsPerFile"_s);
    choices->addButton(FrbtnOnePerFile);
    choices->addButton(FrbtnMultiplePerFile);
    // Checking a button in code emits no clicked signal, so the maximum's state is not updated
    // here; PrepareLayout does that.
    FrbtnMultiplePerFile->setChecked(true);

    FspnMaxReportsPerFile = PrintConfigControl(new TSpinEdit(AOwner), u"spnMaxReportsPerFile"_s);
    FspnMaxReportsPerFile->Properties().SetIncrement(10);
    FspnMaxReportsPerFile->Properties().SetMinValue(1);
    FspnMaxReportsPerFile->Properties().SetMaxValue(1000);
    FspnMaxReportsPerFile->setFixedWidth(60);
    // The filter has to sit on the inner edit, the widget that receives the keys.
    FspnMaxReportsPerFile->InnerEdit()->installEventFilter(new TBPLargeIncrementKeys(FspnMaxReportsPerFile, 25));

    FbtnEditContribAnalysisConfig =
        PrintConfigControl(new QPushButton(u"Edit Contrib Analysis Config"_s, AOwner), u"btnEditContribAnalysisConfig"_s);
    FbtnEditBatchaGapConfig =
        PrintConfigControl(new QPushButton(u"Edit Participant Gap Config"_s, AOwner), u"btnEditBatchaGapConfig"_s);
    // At least 150 pixels, wider where the font needs it for the caption.
    for (QPushButton* button : {FbtnEditContribAnalysisConfig.data(), FbtnEditBatchaGapConfig.data()})
        button->setMinimumWidth(std::max(150, button->sizeHint().width()));

    // The connections end with the controls.
    for (QRadioButton* button : {FrbtnOnePerFile.data(), FrbtnMultiplePerFile.data()})
        QObject::connect(button, &QRadioButton::clicked, button, [this] { UpdateControls(); });
    // The handler is looked up at the click, so it may be assigned after construction; without one
    // the click does nothing. The lambda holds this, so the editor must exist as long as the
    // button can be clicked.
    QObject::connect(FbtnEditContribAnalysisConfig, &QPushButton::clicked, FbtnEditContribAnalysisConfig, [this] {
        if (FOnEditContribAnalysisReportConfig)
            FOnEditContribAnalysisReportConfig(FbtnEditContribAnalysisConfig);
    });
    QObject::connect(FbtnEditBatchaGapConfig, &QPushButton::clicked, FbtnEditBatchaGapConfig, [this] {
        if (FOnEditBatchGapReportConfig)
            FOnEditBatchGapReportConfig(FbtnEditBatchaGapConfig);
    });
}

TBatchProcPrintConfigEditor::~TBatchProcPrintConfigEditor() = default;

QRadioButton* TBatchProcPrintConfigEditor::OnePerFileButton() const
{
    return FrbtnOnePerFile;
}

QRadioButton* TBatchProcPrintConfigEditor::MultiplePerFileButton() const
{
    return FrbtnMultiplePerFile;
}

TSpinEdit* TBatchProcPrintConfigEditor::MaxReportsPerFileEdit() const
{
    return FspnMaxReportsPerFile;
}

QPushButton* TBatchProcPrintConfigEditor::EditContribAnalysisConfigButton() const
{
    return FbtnEditContribAnalysisConfig;
}

QPushButton* TBatchProcPrintConfigEditor::EditBatchGapConfigButton() const
{
    return FbtnEditBatchaGapConfig;
}

// The group is created by PrepareLayout and belongs to the layout, not to this object.
TLayoutGroup* TBatchProcPrintConfigEditor::MaxReportsGroup() const
{
    return FlgMaxReportsToFile;
}

void TBatchProcPrintConfigEditor::PrepareLayout(TLayoutGroup* aParentGroup)
{
    if (!aParentGroup)
        return;
    // UpdateControls searches this window for the file group, so aParentGroup must already sit in
    // its final window when it is passed in.
    FOwner = aParentGroup->window();

    auto* lgFile = AddLayoutGroup(aParentGroup, u"lgBatchProcPrintConfigEditor"_s, u"When Printing to File..."_s);
    AddLayoutItem(lgFile, u"liOnePerFile"_s, QString(), FrbtnOnePerFile);
    KeepBesideCaption(FrbtnOnePerFile);
    AddLayoutItem(lgFile, u"liMultiplePerFile"_s, QString(), FrbtnMultiplePerFile);
    KeepBesideCaption(FrbtnMultiplePerFile);
    FrbtnOnePerFile->show();
    FrbtnMultiplePerFile->show();

    // The two report configurations are edited here only while the
    // program runs with the debug switch.
    if (DebugSwitchOn())
    {
        AddLayoutItem(aParentGroup, u"liEditContribAnalysisConfig"_s, QString(), FbtnEditContribAnalysisConfig);
        KeepBesideCaption(FbtnEditContribAnalysisConfig);
        AddLayoutItem(aParentGroup, u"liEditBatchaGapConfig"_s, QString(), FbtnEditBatchaGapConfig);
        KeepBesideCaption(FbtnEditBatchaGapConfig);
        FbtnEditContribAnalysisConfig->show();
        FbtnEditBatchaGapConfig->show();
    }

    FlgMaxReportsToFile =
        AddLayoutGroup(aParentGroup, u"FlgMaxReportsToFile"_s, u"Maximum Number of Reports per File"_s);
    TLayoutItem* liMax = AddLayoutItem(FlgMaxReportsToFile, u"liMaxReportsPerFile"_s,
                                       u"Maximum Number of Client Reports Printed to a Single File"_s,
                                       FspnMaxReportsPerFile);
    liMax->CaptionLabel()->setWordWrap(true);
    liMax->CaptionLabel()->setFixedWidth(125);
    // A wrapped caption needs its height reserved for the width it really gets. The 125 here must
    // match the fixed width above, or lines could be cut off; the same goes for the 235 of the
    // label below.
    liMax->CaptionLabel()->setMinimumHeight(liMax->CaptionLabel()->heightForWidth(125));
    KeepBesideCaption(FspnMaxReportsPerFile);
    FspnMaxReportsPerFile->show();
    auto* label = new QLabel(u"When printing to a single file, the number of reports that can be printed to a single "
                             u"file will depend upon a number of factors including how much memory is available."_s);
    label->setObjectName(u"lliMaxReports"_s);
    label->setWordWrap(true);
    label->setFixedWidth(235);
    label->setMinimumHeight(label->heightForWidth(235));
    FlliMaxReports = label;
    FlgMaxReportsToFile->Add(label);
    // Has to come last, since it needs FOwner and both groups in place. It also applies a method
    // chosen before the layout existed.
    UpdateControls();
}

TBPReportOutputConfig TBatchProcPrintConfigEditor::ClientsPerFileMethod() const
{
    // Without the button the answer is many per file, which matches the choice checked at
    // construction.
    return FrbtnOnePerFile && FrbtnOnePerFile->isChecked() ? bprocOnePerFile : bprocManyPerFile;
}

void TBatchProcPrintConfigEditor::SetClientsPerFileMethod(TBPReportOutputConfig aValue)
{
    QRadioButton* button = aValue == bprocOnePerFile ? FrbtnOnePerFile.data() : FrbtnMultiplePerFile.data();
    if (button)
        button->setChecked(true);
    // setChecked emits no clicked signal, so the maximum's state is brought up to date by hand.
    // The button group unchecks the other choice.
    UpdateControls();
}

int TBatchProcPrintConfigEditor::ReportsPerFile() const
{
    if (!FspnMaxReportsPerFile)
        return 0;
    // The entry counts as soon as it is typed.
    const QVariant value = FspnMaxReportsPerFile->ModifiedAfterEnter() ? QVariant(FspnMaxReportsPerFile->Text())
                                                                       : FspnMaxReportsPerFile->EditValue();
    // The fallback of 0 lies below the edit's minimum of 1.
    return VariantToIntDef(value, 0);
}

void TBatchProcPrintConfigEditor::SetReportsPerFile(int aValue)
{
    if (FspnMaxReportsPerFile)
        FspnMaxReportsPerFile->SetValue(aValue);
}

void TBatchProcPrintConfigEditor::UpdateControls()
{
    // Returns quietly before PrepareLayout has run, so SetClientsPerFileMethod may be called
    // first. The search by name also covers a window that no longer holds the file group.
    if (!FOwner || !FlgMaxReportsToFile ||
        !FOwner->findChild<TLayoutGroup*>(u"lgBatchProcPrintConfigEditor"_s))
        return;
    // Disabling the group takes the spin edit and its texts with it, but the number stays and
    // ReportsPerFile still returns it.
    FlgMaxReportsToFile->setEnabled(ClientsPerFileMethod() == bprocManyPerFile);
}
