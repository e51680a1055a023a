/*
 * Builds the common frame of the account editors and carries an edit from the controls into the
 * account. Leaving the name editor reaches CommitName through eventFilter, and leaving a value
 * editor goes through StoreOnExit; both end in DoChanged, which calls the subclass's SaveChanges
 * and reloads the account when that throws. FLoading gates this path, so edits count only after
 * AfterCreate has run. FAccountID picks the edited account out of FActs, and owners learn of
 * results through signals. TOtherActMessages shows an account's messages as labels.
 */
#include "gap/ui/input/BaseCFE.h"

#include "platform/trace/Trace.h"
#include "core/types/Exception.h"
#include "core/ui/LayoutLAF.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/rules/RetireActMsgs.h"
#include "gap/ui/input/QGDropDown.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/ShellMessages.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Used twice: as the header's left margin in the constructor and in the width sum of
// UpdateHeaderWidth. The two must agree, or the header wraps at the wrong place.
constexpr int HeaderLeftOffset = 20;
constexpr int MaxActNameLength = 30;

// Takes the look as a pointer to a member function, so the null check on LayoutLAF() stands in one
// place. Without a look-and-feel module the element keeps its default look.
void SetLook(TLayoutElement* aElement, TLayoutLookAndFeel* (TdmLayoutLAF::*aLook)() const)
{
    if (TdmLayoutLAF* laf = LayoutLAF())
        aElement->SetLookAndFeel((laf->*aLook)());
}

}   // namespace

TframeBaseCFE::TframeBaseCFE(QWidget* aOwner, TframeBaseCFEClass aClass, TRetireCalcs& aRetireCalcs,
                             TdmFedPenData& aPenData, TAccountEditorMode aMode)
    : TPELXBaseFrame(aOwner), FRetireCalcs(aRetireCalcs), FPenData(aPenData), FClass(aClass),
      FActs(aClass->EditorActs(aRetireCalcs)), FEditorMode(aMode)
{
    // FLoading is 1 until AfterCreate: nothing construction or the first
    // load sets is written back.
    setObjectName(aClass->ClassName.mid(1));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    FScroll = new QScrollArea(this);
    FScroll->setObjectName(u"scrAccount"_s);
    FScroll->setWidgetResizable(true);
    FScroll->setFrameShape(QFrame::NoFrame);
    box->addWidget(FScroll);
    lcAccount = new TLayoutControl;
    lcAccount->setObjectName(u"lcAccount"_s);
    SetLook(lcAccount, &TdmLayoutLAF::Skin);
    FScroll->setWidget(lcAccount);

    lliCaption = AddLayoutItem(lcAccount, u"lliCaption"_s, aClass->Caption);
    SetLook(lliCaption, &TdmLayoutLAF::SkinHeader);
    lliHeader = AddLayoutItem(lcAccount, u"lliHeader"_s, QString());
    SetLook(lliHeader, &TdmLayoutLAF::SkinSubHeader);
    lliHeader->CaptionLabel()->setWordWrap(true);
    lliHeader->setContentsMargins(HeaderLeftOffset, 0, 0, 0);

    lgNoAct = AddLayoutGroup(lcAccount, u"lgNoAct"_s, QString());
    lgNoAct->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    lliNoAct = AddLayoutItem(lgNoAct, u"lliNoAct"_s, u"Click the \"Add\" button to create an account."_s);
    SetLook(lliNoAct, &TdmLayoutLAF::SkinLargeFont);
    lliNoAct->CaptionLabel()->setAlignment(Qt::AlignCenter);
    lliNoAct->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    lgAccount = AddLayoutGroup(lcAccount, u"lgAccount"_s, QString());
    lgActName = new TLayoutGroup(QString(), lgAccount, ldHorizontal);
    lgActName->setObjectName(u"lgActName"_s);
    lgActName->SetShowCaption(false);
    lgAccount->Add(lgActName);
    edtActName = AddTextEdit(lgActName, u"edtActName"_s, u"Account Name"_s);
    edtActName->setMaxLength(MaxActNameLength);
    edtActName->setMinimumWidth(ScaleByFactor(220));
    edtActName->setMaximumWidth(ScaleByFactor(260));
    // The focus handlers of the name editor are reached only through this filter; without it a
    // typed name would not be committed on exit.
    edtActName->installEventFilter(this);
    KeepBesideCaption(edtActName);
    lgActName->ContentLayout()->addStretch(1);
    lcAccount->ContentLayout()->addStretch(1);
    // The editor starts in the "no account" state, which matches FAccountID being 0 until a
    // subclass loads an account.
    lgAccount->setVisible(false);
}

TframeBaseCFE::~TframeBaseCFE() = default;

// The header text is fetched here because GetHeaderText is pure virtual and cannot be called from
// the base constructor. FLoading is set to 0, not decremented, so no TLoading may be alive across
// this call: its destructor would take the depth to -1.
void TframeBaseCFE::AfterCreate()
{
    lliHeader->SetCaption(GetHeaderText());
    FLoading = 0;
}

int TframeBaseCFE::GetAccountCount() const
{
    return FActs->Count();
}

bool TframeBaseCFE::ValidateActName(const QString& aName, QString& aMsg) const
{
    // The leading :: picks the free function; without it the name would resolve to this member.
    return ::ValidateActName(FRetireCalcs, *FActs, aName, aMsg);
}

void TframeBaseCFE::DeleteAccount(int)
{
    DoAccountListChanged(-1);
}

void TframeBaseCFE::AssignToEditors(bool, const TRetireSavingsSolutionSet&, const QString&)
{
    throw Exception(u"unhandled AssignToEditors in "_s + FClass->ClassName);
}

// With null, DoChanged has no copy to put back and relies on LoadAccount alone after a failed
// store.
std::unique_ptr<TRetireAccount> TframeBaseCFE::NewScratchAccount() const
{
    return nullptr;
}

// Looked up by id on each call instead of being cached, so a pointer to an account that has left
// the list is not kept here.
TRetireAccount* TframeBaseCFE::EditedAccount() const
{
    return FActs->ByActID(FAccountID);
}

QString TframeBaseCFE::StoreFailedText(const QString& aReason)
{
    return u"The account could not be stored; the editor shows it as it is stored.\n\n"_s + aReason;
}

bool TframeBaseCFE::DoChanged()
{
    // Reports success, since filling the controls is not an edit and callers take false for a
    // failed store.
    if (FLoading > 0)
        return true;
    TTraceMethod trace(u"TframeBaseCFE.DoChanged"_s);
    // The account's values as they stand stored, put back when the store
    // fails, so that the case and the editor keep what the database has.
    TRetireAccount* account = EditedAccount();
    // The copy has to be taken before SaveChanges, which overwrites the account with the controls'
    // values.
    std::unique_ptr<TRetireAccount> stored = account ? NewScratchAccount() : nullptr;
    if (stored)
        stored->Assign(*account);
    try
    {
        SaveChanges();
    }
    catch (const Exception& e)
    {
        // The pointer is compared again because SaveChanges may have changed the list before it
        // threw; the copy goes back only into the account it was taken from.
        if (stored && EditedAccount() == account)
            account->Assign(*stored);
        // The account is restored first, so this load fills the controls with the old values. The
        // box comes last, when the editor already shows what its text says.
        LoadAccount(FAccountID);
        UpdateControls();
        ShowErrorBox(u"Unable to Save Account"_s, StoreFailedText(e.Message()));
        return false;
    }
    UpdateControls();
    FDataChanged = true;
    emit Changed(this);
    return true;
}

TCurrencyEdit* TframeBaseCFE::LimitEdit(TCurrencyEdit* aEdit, double aMin, double aMax, int aDecimals,
                                        const QString& aFormat)
{
    aEdit->Properties().SetMinValue(aMin);
    aEdit->Properties().SetMaxValue(aMax);
    aEdit->Properties().SetDecimalPlaces(aDecimals);
    aEdit->Properties().SetDisplayFormat(aFormat);
    aEdit->setMaximumWidth(160);
    KeepBesideCaption(aEdit);
    return aEdit;
}

TDateEdit* TframeBaseCFE::Narrowed(TDateEdit* aEdit)
{
    aEdit->setMaximumWidth(160);
    KeepBesideCaption(aEdit);
    return aEdit;
}

// The timer is created on the first call; later calls change only its interval. An editor that
// never calls this has no timer, and RestartCalcValues then does nothing.
void TframeBaseCFE::SetCalcValuesDelay(int aDelayMs)
{
    if (!FCalcTimer)
    {
        FCalcTimer = new QTimer(this);
        FCalcTimer->setSingleShot(true);
        connect(FCalcTimer, &QTimer::timeout, this, [this] { UpdateCalcValues(); });
    }
    FCalcTimer->setInterval(aDelayMs);
}

void TframeBaseCFE::RestartCalcValues()
{
    // Starting a running timer begins its interval anew, so a burst of edits gives one refresh.
    // With a delay of 500 ms, edits at 0 and 300 ms lead to a single UpdateCalcValues at 800 ms.
    if (FCalcTimer)
        FCalcTimer->start();
}

// The owner is told first; the focus request is queued, so it takes effect after the owner's
// directly connected handlers have run.
void TframeBaseCFE::AccountAdded(int aActID)
{
    DoAccountListChanged(aActID);
    FocusedActNameEditor();
}

void TframeBaseCFE::AccountDeleted(int aActID)
{
    // The account leaves the list before the editor is cleared and the owner is told, so neither
    // finds it there any more. An editor showing another account keeps it.
    FActs->DeleteActID(aActID);
    if (aActID == FAccountID)
        LoadAccount(0);
    DoAccountListChanged(0);
}

int TframeBaseCFE::ComboValue(const TImageComboBox* aCombo)
{
    const QVariant value = aCombo->EditValue();
    return value.isValid() ? value.toInt() : 0;
}

QLabel* TframeBaseCFE::AddValueLabel(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption)
{
    auto* label = new QLabel;
    label->setObjectName(aName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AddLayoutItem(aGroup, DefaultLayoutItemName(aName), aCaption, label);
    return label;
}

void TframeBaseCFE::AlignCaptions(std::initializer_list<TLayoutGroup*> aGroups, int aWidth)
{
    // Callers pass the unscaled width; it is scaled once here for the name row and the groups
    // alike.
    const int width = ScaleByFactor(aWidth);
    if (TLayoutItem* name = LayoutItemOf(edtActName))
        name->CaptionLabel()->setMinimumWidth(width);
    for (TLayoutGroup* group : aGroups)
    {
        // A group's caption stands out above its prompts.
        if (group != lgAccount && group->CaptionLabel())
        {
            QFont font = group->CaptionLabel()->font();
            font.setBold(true);
            group->CaptionLabel()->setFont(font);
            group->setContentsMargins(0, ScaleByFactor(6), 0, 0);
        }
        // Only a group's direct children are aligned, so a nested group has to be listed in
        // aGroups itself. Items without both a caption and a control are left as they are.
        for (TLayoutItem* item : group->findChildren<TLayoutItem*>(QString(), Qt::FindDirectChildrenOnly))
            if (item->CaptionLabel() && item->Control())
                item->CaptionLabel()->setMinimumWidth(width);
    }
}

// The loading depth is read when an editor is left, not when it is connected, so this can be
// called during construction while FLoading is still 1.
void TframeBaseCFE::StoreOnExit(std::initializer_list<TCustomEdit*> aEditors)
{
    for (TCustomEdit* editor : aEditors)
        OnEditorExit(editor, [this] {
            if (FLoading == 0)
                DoChanged();
        });
}

void TframeBaseCFE::DoAccountListChanged(int aActID)
{
    emit AccountListChanged(this, aActID);
}

void TframeBaseCFE::ShowNoActGroup(bool aShow)
{
    // Returns early only if the "no account" group is already as asked and the account group is
    // its opposite. isVisibleTo(this) ignores whether the frame itself is shown, so the test also
    // works while the editor is hidden.
    if (lgNoAct->isVisibleTo(this) == aShow && lgNoAct->isVisibleTo(this) != lgAccount->isVisibleTo(this))
        return;
    lgNoAct->setVisible(aShow);
    lgAccount->setVisible(!aShow);
}

void TframeBaseCFE::FocusedActNameEditor()
{
    // The request runs from the event loop, after the current focus change is over. The guarded
    // pointer covers an editor destroyed meanwhile, and a hidden one is left alone.
    QPointer<QLineEdit> editor(edtActName);
    QTimer::singleShot(0, this, [editor] {
        if (editor && editor->isVisible())
        {
            editor->setFocus();
            editor->selectAll();
        }
    });
}

QString TframeBaseCFE::AccountName() const
{
    return edtActName->text();
}

void TframeBaseCFE::SetInputMode(TGapInputMode aValue)
{
    if (aValue == FInputMode)
        return;
    // Set before the hook runs, so an override of InputModeChanged reads the new mode.
    FInputMode = aValue;
    InputModeChanged();
}

void TframeBaseCFE::edtActNameEnter()
{
    FActName = edtActName->text();
}

void TframeBaseCFE::edtActNameExit()
{
    // The comparison is exact, so "savings" changed to "Savings" still goes on to CommitName,
    // while an untouched name causes no store.
    if (edtActName->text() == FActName)
        return;
    if (!CommitName(edtActName->text(), FActName))
        // Back to the name editor once the box has gone (the exit is still
        // being handled).
        FocusedActNameEditor();
}

bool TframeBaseCFE::RenameAccount(int aActID, const QString& aName)
{
    if (aActID != FAccountID)
        LoadAccount(aActID);
    // Checked after the load, because FAccountID shows whether LoadAccount took the id. An id of 0
    // or less is refused even when it equals FAccountID.
    if (aActID <= 0 || aActID != FAccountID)
        return false;
    FActName = edtActName->text();
    return CommitName(aName, FActName);
}

// Both callers pass FActName as aOldName, so the reference changes with the field; aOldName must
// not be read after FActName is assigned.
bool TframeBaseCFE::CommitName(const QString& aName, const QString& aOldName)
{
    const QString name = TrimActName(aName);
    QString msg;
    // A change of letter case alone keeps the account's own name.
    if (name.compare(aOldName, Qt::CaseInsensitive) != 0 && !ValidateActName(name, msg))
    {
        // Put back before the box opens, so a focus loss caused by the box finds the text equal to
        // FActName and does not start a second rename.
        edtActName->setText(aOldName);
        ShowErrorBox(u"Error"_s, u"Unable to rename account: "_s + msg);
        return false;
    }
    // The trimmed name has to be in the editor before DoChanged, because SaveChanges takes its
    // values from the controls.
    edtActName->setText(name);
    if (!DoChanged())
    {
        // The store failed: the editor shows the stored name again.
        FActName = edtActName->text();
        return false;
    }
    FActName = name;
    DoActRenamed();
    return true;
}

bool TframeBaseCFE::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == edtActName)
    {
        if (aEvent->type() == QEvent::FocusIn)
            edtActNameEnter();
        else if (aEvent->type() == QEvent::FocusOut)
        {
            const auto reason = static_cast<QFocusEvent*>(aEvent)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                edtActNameExit();
        }
    }
    return TPELXBaseFrame::eventFilter(aWatched, aEvent);
}

void TframeBaseCFE::resizeEvent(QResizeEvent* aEvent)
{
    TPELXBaseFrame::resizeEvent(aEvent);
    // Deferred to the event loop, since setting the label's maximum width can itself set off
    // another layout pass.
    QTimer::singleShot(0, this, [this] { UpdateHeaderWidth(); });
}

void TframeBaseCFE::UpdateHeaderWidth()
{
    // The header wraps within the frame's width less its offsets instead of
    // widening the frame.
    const int width = FScroll->viewport()->width() - HeaderLeftOffset - 2 * lcAccount->contentsMargins().left();
    if (width > 0)
        lliHeader->CaptionLabel()->setMaximumWidth(width);
}

// ---------------------------------------------------------------- TOtherActMessages

TOtherActMessages::TOtherActMessages(TLayoutGroup* aParent)
    : FGroup(AddLayoutGroup(aParent, u"lgActMessages"_s, u"Account Messages"_s))
{
    FGroup->setVisible(false);
}

// Rebuilds the labels from scratch on each call. They are found by their object name, which keeps
// the group's other labels out of it, and deleted at once, so Texts called right afterwards
// returns only the new messages.
void TOtherActMessages::Show(TRetireAccount* aAct)
{
    for (QLabel* label : FGroup->findChildren<QLabel*>(u"lblActMessage"_s))
        delete label;
    const int count = aAct ? aAct->Errors().Count() : 0;
    for (int i = 0; i < count; ++i)
    {
        auto* label = new QLabel(aAct->Errors().Items(i)->Msg(), FGroup);
        label->setObjectName(u"lblActMessage"_s);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        FGroup->Add(label);
    }
    FGroup->setVisible(count > 0);
}

QStringList TOtherActMessages::Texts() const
{
    QStringList texts;
    for (QLabel* label : FGroup->findChildren<QLabel*>(u"lblActMessage"_s))
        texts << label->text();
    return texts;
}
