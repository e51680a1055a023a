/*
 * Builds a settings page over two configuration objects, one for printing and one for layout, and
 * moves values between them and its controls. The constructor creates the controls and binds those
 * whose value maps directly to a setting, so the base class's load and save handle them. The name
 * order and the report type are copied by hand in the LoadSettings and SaveSettings overrides. A
 * change in one of three controls runs UpdateControls, which enables or disables the fields that
 * depend on it. FLoading holds these reactions back while LoadSettings fills the page, and
 * LoadSettings then calls UpdateControls once itself.
 */
#include "batch/ui/SetupBPOutputDir.h"

#include "batch/BPLayoutConfig.h"
#include "batch/SetupBP.h"
#include "core/Config.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/EditProperties.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

namespace {

void BPOutputEnableItem(QWidget* aControl, bool aEnabled)
{
    // A control that sits in a layout item is switched through that item, and one without an item
    // is switched directly, so callers need not know how a field was added.
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->setEnabled(aEnabled);
    else
        aControl->setEnabled(aEnabled);
}

// Makes a setter for a plain data member, so that Bind can take it where a class has no setter
// method. TBPLayoutConfig has such methods, and its bindings below pass them directly.
template <class TValue>
auto BPPrintingSetter(TValue TBPPrintingConfig::*aMember)
{
    // The member pointer is captured by value because the lambda outlives this call.
    return [aMember](TBPPrintingConfig* aConfig, const TValue& aValue) { aConfig->*aMember = aValue; };
}

}   // namespace

TfrmSetupBPOutputDir::TfrmSetupBPOutputDir(QWidget* AOwner) : TfrmSetupBase(AOwner, u"frmSetupBPOutputDir"_s)
{
    setProperty("HelpContext", HelpContext);
    // LoadSettings and SaveSettings test FPrinting for null before they use it directly; keep that
    // test in code added there.
    FPrinting = GetConfigAs<TBPPrintingConfig>(u"BP_PRINTING"_s);
    FLayout = GetConfigAs<TBPLayoutConfig>(u"BP_LAYOUT"_s);

    auto* lctrlData = CreateDataLayout(this);

    auto* lgFolders = AddLayoutGroup(lctrlData, u"lgPrintToFiles"_s, u"Print Batch Reports to Files "_s);
    icbDefaultRootDir = AddImageComboBox(lgFolders, u"icbDefaultRootDir"_s, u"Default Root Directory"_s);
    // Each item's value is its index in the caption array, and that number is what the binding
    // stores in RootDirectory. Reordering the captions would therefore change the meaning of saved
    // settings.
    for (int i = 0; i < static_cast<int>(BPFilePrintRootDirCaptions.size()); ++i)
        icbDefaultRootDir->AddItem(QString::fromLatin1(BPFilePrintRootDirCaptions[static_cast<size_t>(i)]), i);
    icbDefaultRootDir->SetEditValue(bpptfbdMyDocs);
    edtSurDir = AddTextEdit(lgFolders, u"edtSurDir"_s, u"Sub-Directory Name"_s);
    chkCreateDateDir = AddLayoutCheckBox(lgFolders, u"chkCreateDateDir"_s, u"Create Sub-Directory with Date as Name"_s);

    auto* lgNaming =
        AddLayoutGroup(lctrlData, u"lgReportFileNaming"_s, u"Report File Naming for Group Reporting"_s);
    AddLayoutItem(lgNaming, u"lliFileNamingConvention"_s,
                  u"Convention for File Naming when Printing to Individual Files"_s);
    // Both radio buttons get this widget as parent, which makes them exclusive of each other: Qt
    // unchecks one when its sibling is checked.
    auto* names = new QWidget;
    auto* namesLayout = new QVBoxLayout(names);
    namesLayout->setContentsMargins(0, 0, 0, 0);
    rbtnFirstLastID = new QRadioButton(u"First Name, Last Name and Identifier"_s, names);
    rbtnFirstLastID->setObjectName(u"rbtnFirstLastID"_s);
    rbtnLastFirstID = new QRadioButton(u"Last Name, First Name and Identifier"_s, names);
    rbtnLastFirstID->setObjectName(u"rbtnLastFirstID"_s);
    namesLayout->addWidget(rbtnFirstLastID);
    namesLayout->addWidget(rbtnLastFirstID);
    AddLayoutItem(lgNaming, u"liFileNameConvention"_s, QString(), names);
    icbIncludeReportType =
        AddImageComboBox(lgNaming, u"icbIncludeReportType"_s, u"Include Report Type in File Name"_s);
    // The index is the item's value here too, and SaveSettings casts it to
    // TBPIncludeReportTypeInName, so the captions must stay in the order of that enum's values.
    for (int i = 0; i < static_cast<int>(BPIncludeReportTypeInNameCaptions.size()); ++i)
        icbIncludeReportType->AddItem(QString::fromLatin1(BPIncludeReportTypeInNameCaptions[static_cast<size_t>(i)]),
                                      i);
    edtPrefixContribAnalysisReport =
        AddTextEdit(lgNaming, u"edtPrefixContribAnalysisReport"_s, u"Contribution Analysis Prefix"_s);
    edtPrefixBatchGapReport = AddTextEdit(lgNaming, u"edtPrefixBatchGapReport"_s, u"Participant Gap Prefix"_s);
    edtSuffixContribAnalysisReport =
        AddTextEdit(lgNaming, u"edtSuffixContribAnalysisReport"_s, u"Contribution Analysis Suffix"_s);
    edtSuffixBatchGapReport = AddTextEdit(lgNaming, u"edtSuffixBatchGapReport"_s, u"Participant Gap Suffix"_s);
    auto* lgArchiving = AddLayoutGroup(lctrlData, u"lgArchiving"_s, u"Archiving Reports"_s);
    chkArchiveParticipantReports = AddLayoutCheckBox(lgArchiving, u"chkArchiveParticipantReports"_s,
                                                     u"Archive Reports for Each Participant"_s);
    lgArchiveWarning = AddLayoutGroup(lgArchiving, u"lgArchiveWarning"_s, QString());
    auto* warningCaption = new QLabel(u"Warning"_s);
    warningCaption->setObjectName(u"lblArchiveWarningCaption"_s);
    // Works on a copy of the label's own font, so that family and size stay as they are and just
    // the weight changes.
    QFont bold = warningCaption->font();
    bold.setBold(true);
    warningCaption->setFont(bold);
    lgArchiveWarning->Add(warningCaption);
    auto* warning = new QLabel(u"Archiving participant reports for a batch process can significantly increase the "
                               u"database size.  If selected, review archive report thresholds in "
                               u"\"Printing/Archiving\"."_s);
    warning->setObjectName(u"lblArchiveWarning"_s);
    warning->setWordWrap(true);
    lgArchiveWarning->Add(warning);

    auto* lgCache = AddLayoutGroup(lctrlData, u"lgFileCacheReports"_s, u"File Cache Reports"_s);
    lcbAlwaysUseFileStream =
        AddLayoutCheckBox(lgCache, u"lcbAlwaysUseFileStream"_s,
                          u"Always Use File Stream Cache when Printing Multiple Reports to a PDF"_s);
    spnMemoryStreamReportMaxThreshold = AddSpinEdit(
        lgCache, u"spnMemoryStreamReportMaxThreshold"_s,
        u"Use a File Stream for Caching Reports when Printing More than X Reports to a PDF"_s, 1, 10000);
    AddStretch(lctrlData);

    // One binding per setting; the two choices that are not a single
    // control's value are handled in LoadSettings and SaveSettings.
    Bind(icbDefaultRootDir, FPrinting, &TBPPrintingConfig::RootDirectory,
         BPPrintingSetter(&TBPPrintingConfig::RootDirectory));
    Bind(edtSurDir, FPrinting, &TBPPrintingConfig::SubDir, BPPrintingSetter(&TBPPrintingConfig::SubDir));
    Bind(chkCreateDateDir, FPrinting, &TBPPrintingConfig::CreateDateDir,
         BPPrintingSetter(&TBPPrintingConfig::CreateDateDir));
    Bind(edtPrefixContribAnalysisReport, FPrinting, &TBPPrintingConfig::PrefixContribAnalysis,
         BPPrintingSetter(&TBPPrintingConfig::PrefixContribAnalysis));
    Bind(edtPrefixBatchGapReport, FPrinting, &TBPPrintingConfig::PrefixBatchGap,
         BPPrintingSetter(&TBPPrintingConfig::PrefixBatchGap));
    Bind(edtSuffixContribAnalysisReport, FPrinting, &TBPPrintingConfig::SuffixContribAnalysis,
         BPPrintingSetter(&TBPPrintingConfig::SuffixContribAnalysis));
    Bind(edtSuffixBatchGapReport, FPrinting, &TBPPrintingConfig::SuffixBatchGap,
         BPPrintingSetter(&TBPPrintingConfig::SuffixBatchGap));
    Bind(chkArchiveParticipantReports, FPrinting, &TBPPrintingConfig::ArchiveParticipantReports,
         BPPrintingSetter(&TBPPrintingConfig::ArchiveParticipantReports));
    Bind(lcbAlwaysUseFileStream, FLayout, &TBPLayoutConfig::AlwaysUseFileStream,
         &TBPLayoutConfig::SetAlwaysUseFileStream);
    Bind(spnMemoryStreamReportMaxThreshold, FLayout, &TBPLayoutConfig::MemoryStreamReportMaxThreshold,
         &TBPLayoutConfig::SetMemoryStreamReportMaxThreshold);

    // While LoadSettings runs, controls change one after another and the page is half filled, so
    // the reaction is skipped until FLoading is back at 0.
    const auto changed = [this] {
        if (FLoading == 0)
            UpdateControls();
    };
    connect(chkArchiveParticipantReports, &QCheckBox::toggled, this, changed);
    connect(icbIncludeReportType, &TImageComboBox::EditValueChanged, this, changed);
    connect(lcbAlwaysUseFileStream, &QCheckBox::toggled, this, changed);
    // Puts the dependent fields in a state that fits the controls' initial values, before any
    // settings are loaded.
    UpdateControls();
}

void TfrmSetupBPOutputDir::LoadSettings()
{
    {
        // The guard puts FLoading back when the inner block ends, also when an exception leaves
        // it. A counter instead of a flag keeps nested loads working.
        const QScopedValueRollback<int> loading(FLoading, FLoading + 1);
        TfrmSetupBase::LoadSettings();
        if (FPrinting)
        {
            // Qt ignores unchecking the checked button of an exclusive pair, so the change of
            // choice comes from the setChecked(true) call, which clears the other button.
            rbtnFirstLastID->setChecked(FPrinting->FileNameConvention == rfncFirstLastID);
            rbtnLastFirstID->setChecked(FPrinting->FileNameConvention == rfncLastFirstID);
            icbIncludeReportType->SetEditValue(static_cast<int>(FPrinting->IncludeReportTypePrefix));
        }
    }
    UpdateControls();
}

// The base class writes the bound controls first; the two choices without a binding follow, and
// they need FPrinting.
void TfrmSetupBPOutputDir::SaveSettings()
{
    TfrmSetupBase::SaveSettings();
    if (!FPrinting)
        return;
    // With neither button checked, the first-name order is saved.
    FPrinting->FileNameConvention = rbtnLastFirstID->isChecked() ? rfncLastFirstID : rfncFirstLastID;
    // No choice in the box counts as neither prefix nor suffix.
    const QVariant type = icbIncludeReportType->EditValue();
    FPrinting->IncludeReportTypePrefix = type.isValid() && !type.isNull()
                                             ? static_cast<TBPIncludeReportTypeInName>(type.toInt())
                                             : bpirtinNone;
}

// Can be called at any time, since it derives each state from the current control values. With
// bpirtinPrefix chosen, the two prefix fields are enabled and the two suffix fields disabled; with
// bpirtinNone all four are disabled.
void TfrmSetupBPOutputDir::UpdateControls()
{
    lgArchiveWarning->setEnabled(chkArchiveParticipantReports->isChecked());
    const QVariant type = icbIncludeReportType->EditValue();
    // An empty choice is mapped as in SaveSettings, so the enabled fields agree with what would be
    // saved.
    const int kind = type.isValid() && !type.isNull() ? type.toInt() : bpirtinNone;
    for (QWidget* prefix : {edtPrefixContribAnalysisReport, edtPrefixBatchGapReport})
        BPOutputEnableItem(prefix, kind == bpirtinPrefix);
    for (QWidget* suffix : {edtSuffixContribAnalysisReport, edtSuffixBatchGapReport})
        BPOutputEnableItem(suffix, kind == bpirtinSuffix);
    // The threshold has no say once the file stream is used in every case, hence the negation.
    BPOutputEnableItem(spnMemoryStreamReportMaxThreshold, !lcbAlwaysUseFileStream->isChecked());
}

void RegisterSetupBPOutputDir()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupBPOutputDir>());
}
