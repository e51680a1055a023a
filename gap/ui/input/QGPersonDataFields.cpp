/*
 * Builds and runs the input rows of one person, client or spouse, on a tab: pay, retirement, life
 * expectancy, Social Security, the retirement plan and its distributions. The rows are created
 * once and bound field by field to the person's input record. From then on a user's edit goes
 * through Changed, which saves the editors, applies the edit's side effects, loads the editors
 * again, tells the listeners and asks for a refresh. The refresh, UpdateControls, works out from
 * the input and the host's settings which rows show and how. A lock count shared by these paths
 * keeps editor events caused by the program from being taken for edits. Until LoadData has run,
 * SaveData and UpdateControls leave the input and the rows alone.
 */
#include "gap/ui/input/QGPersonDataFields.h"

#include "core/IUi.h"
#include "engine/rules/EmploymentHistory.h"
#include "gap/QGPersonData.h"
#include "gap/QGPersonInput.h"
#include "gap/ui/input/CalcEmploymentHistory.h"
#include "gap/ui/input/QGDropDown.h"
#include "gap/ui/input/QGOptionDialogs.h"
#include "plans/PromptCustomDefine.h"
#include "plans/PromptCustomValues.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/PensionAccount.h"
#include "plans/model/PensionPlan.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/EditProperties.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/PromptsCustomGUI.h"
#include "shell/forms/SettingsBinder.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <type_traits>

using namespace Qt::Literals::StringLiterals;

namespace {

// The captions' width: 150 pixels at the layout's original 8 point font,
// which our larger default font needs more room for.
constexpr int CaptionWidth = 190;
// Marks the caption that begins a row (they share one column).
constexpr char RowCaptionProperty[] = "pelxRowCaption";

// The list is built on the first call and shared afterwards. The names come from the C locale, so
// they stay English whatever the user's system language is, and the values run from 1 to 12
// because the box is bound straight to RetireMonth.
const std::vector<std::pair<QString, int>>& MonthItems()
{
    static const std::vector<std::pair<QString, int>> items = [] {
        std::vector<std::pair<QString, int>> months;
        for (int m = 1; m <= 12; ++m)
            months.emplace_back(QLocale::c().standaloneMonthName(m), m);
        return months;
    }();
    return items;
}

// Fills aBox with aItems unless it holds them already; the chosen value
// stays when it is still offered.
void Refill(TImageComboBox* aBox, const std::vector<std::pair<QString, int>>& aItems)
{
    // The counts are compared before the loop, so aItems[i] stays within range, and the loop ends
    // at the first row that differs. An unchanged list is left alone, which spares the box a
    // rebuild on a refresh.
    bool same = aBox->ItemCount() == static_cast<int>(aItems.size());
    for (int i = 0; same && i < aBox->ItemCount(); ++i)
        same = aBox->Item(i).Description == aItems[i].first && aBox->Item(i).Value.toInt() == aItems[i].second;
    if (same)
        return;
    const QVariant chosen = aBox->EditValue();
    // Clearing the box and choosing again would send change signals that look like a user's
    // choice. The blocker holds them back until the end of the function, so a caller that has not
    // taken the lock is covered as well.
    const QSignalBlocker block(aBox);
    aBox->ClearItems();
    for (const auto& [text, value] : aItems)
        aBox->AddItem(text, value);
    aBox->SetEditValue(chosen);
}

// The present state is kept in a property on the control, because setting a style sheet makes Qt
// style the widget anew and this runs on each refresh. A control that was never marked has no
// property, which reads as false, so asking for the normal look then does nothing. The rule
// selects QLineEdit, so it also reaches a line edit inside a holder widget, as PopupEdit makes
// them.
void SetErrorLook(QWidget* aControl, bool aError)
{
    if (aControl->property("pelxErrorLook").toBool() == aError)
        return;
    aControl->setProperty("pelxErrorLook", aError);
    aControl->setStyleSheet(aError ? u"QLineEdit { background: #FFD0D0; }"_s : QString());
}

}   // namespace

// FInput and FHost are references kept for the object's life, and the bindings point into FInput,
// so both must outlive this object. The build order matters: BuildLayout hands FPlanMenu to the
// plan button, so the menus come first, and BuildCustomPrompts looks up a group that BuildLayout
// creates.
TQGPersonDataFields::TQGPersonDataFields(QWidget* aOwner, TLayoutGroup* aParentGroup, TClientSpouse aCS,
                                         TQGPersonInput& aInput, IQGPersonFieldsHost& aHost)
    : QObject(aOwner), FOwner(aOwner), FParentGroup(aParentGroup), FCS(aCS), FInput(aInput), FHost(aHost),
      FBinder(std::make_unique<TSettingsBinder>())
{
    // Held at one while the rows are built, so that editors reporting their first values do not
    // start Changed on a half-built tab. It is set back to zero directly at the end, not through
    // EndUpdate, because there is no data to refresh from yet.
    FLockCount = 1;
    FtmrUpdatePayoutVisible = new QTimer(this);
    FtmrUpdatePayoutVisible->setObjectName(Name(u"tmrUpdatePayoutVisible"_s));
    FtmrUpdatePayoutVisible->setInterval(50);
    FtmrUpdatePayoutVisible->setSingleShot(true);
    // The timer's property carries the plan ID that was current when the refresh started it.
    // UpdatePayoutGroup compares it with the plan chosen when the time is up.
    connect(FtmrUpdatePayoutVisible, &QTimer::timeout, this,
            [this] { UpdatePayoutGroup(FtmrUpdatePayoutVisible->property("pelxTag").toInt()); });
    BuildMenus();
    BuildLayout();
    BuildCustomPrompts();
    FfrmQGRaiseCheckNo = new TfrmQGRaiseCheckNo(FOwner);
    FfrmQGRaiseCheckNo->setObjectName(Name(u"frmQGRaiseCheckNo"_s));
    // The form reports when it closes, whether or not anything was picked. Comparing with the
    // stored number keeps a plain open and close from being announced as a change.
    connect(FfrmQGRaiseCheckNo, &TQGDropDownForm::Closed, this, [this] {
        const int check = FfrmQGRaiseCheckNo->RaiseCheckNo();
        if (FLockCount == 0 && check != FInput.RaiseCheckNo)
            Changed(false, [this, check] { FInput.RaiseCheckNo = QGRaiseCheckNo(check, FInput.PayPerYear); });
    });
    FfrmSSValueMethod = new TfrmQGSSCalcMethod(FOwner);
    FfrmSSValueMethod->setObjectName(Name(u"frmQGSSCalcMethod"_s));
    // This is the way back of OpenSSValuePopup, which fills the form from the same input fields. A
    // value added to the form has to be added in both places, or it is either not shown or not
    // kept.
    connect(FfrmSSValueMethod, &TfrmQGSSCalcMethod::DataChanged, this, [this] {
        if (FLockCount)
            return;
        Changed(false, [this] {
            const TSSCalcMethodValues v = FfrmSSValueMethod->Values();
            FInput.SSValueMethod = v.ValueMethod();
            FInput.SSIncomeYears = v.IncomeYearsID();
            FInput.SSWEP = v.SubjectToWEP;
            FInput.SSWEPYears = v.SubstantialEarningYearsID();
            FInput.SSPercent = v.CalculatedPercent();
            FInput.SSIncludeSurvivor = v.IncludeSurvivorBene;
            FInput.SSHasMaxRetireCOLA = v.HasMaxRetireCOLA;
            FInput.SSMaxRetireCOLA = v.MaxRetireCOLA;
            FInput.SSUseMinimumRaise = v.UseMinimumRaise;
            FInput.SSMinimumAnnualRaise = v.MinimumAnnualRaise;
        });
    });
    connect(FfrmSSValueMethod, &TfrmQGSSCalcMethod::ValueMethodChanged, this,
            [this] { pueSocialSecurityValueMethod->setText(FfrmSSValueMethod->ValueMethodText()); });
    connect(FfrmSSValueMethod, &TfrmQGSSCalcMethod::CloseUp, FfrmSSValueMethod, &QWidget::close);
    FfrmQGERContrib = new TfrmQGERContrib(FOwner);
    FfrmQGERContrib->setObjectName(Name(u"frmQGERContrib"_s));
    connect(FfrmQGERContrib, &TfrmQGERContrib::Changed, this, [this] {
        if (FLockCount)
            return;
        // DCERPercent is also bound to an editor of its own. The form's values are therefore
        // written inside the reaction, after Changed has saved the editors: written earlier, the
        // percentage would be replaced by the one still standing in that editor.
        Changed(false, [this] {
            TERContribValues v;
            FfrmQGERContrib->Save(v);
            FInput.DCERPercent = v.PercentEdit;
            FInput.DCERMatchPercent = v.MatchEdit;
            FInput.DCERPercentMatchMax = v.MaxMatchEdit;
            pueDCERContrib->setText(FfrmQGERContrib->GetDisplayText(false));
        });
    });
    // The form's needed height varies while it is open. A hidden form is left alone here.
    connect(FfrmQGERContrib, &TfrmQGERContrib::RequestHeightChange, this, [this] {
        if (FfrmQGERContrib->isVisible())
            FfrmQGERContrib->resize(FfrmQGERContrib->RequiredSize());
    });
    connect(FfrmQGERContrib, &TfrmQGERContrib::RequestClose, FfrmQGERContrib, &QWidget::close);
    FLockCount = 0;
}

TQGPersonDataFields::~TQGPersonDataFields()
{
    // The prompts form is the fields' own and its events reach them: it
    // goes first, quietly.
    if (FfrmCustomPrompts)
    {
        // The three callbacks capture this object and use its rows and input, so they are cleared
        // before the form is torn down and can no longer be called from its destructor.
        FfrmCustomPrompts->OnDataChanged = nullptr;
        FfrmCustomPrompts->OnDataBeingModifed = nullptr;
        FfrmCustomPrompts->OnSetControlVisible = nullptr;
        // Deleting the form raises its destroyed signal, and the handler connected in
        // BuildCustomPrompts sets the pointer to null. The same handler is why the pointer can
        // already be null here when the owner went first.
        delete FfrmCustomPrompts;
    }
}

QString TQGPersonDataFields::Suffix() const
{
    return FCS == csClient ? u"_C"_s : u"S"_s;
}

QWidget* TQGPersonDataFields::FindWidget(const QString& aBaseName) const
{
    // The lookup is by full object name within FParentGroup. The group itself is tested first,
    // since findChild searches just the descendants.
    const QString name = Name(aBaseName);
    if (FParentGroup->objectName() == name)
        return FParentGroup;
    // Found widgets are remembered because a refresh looks up a long list of names. A remembered
    // widget counts only while it still exists, still bears the name and still sits inside the
    // group; otherwise the search runs again and replaces or drops the entry. A name that is not
    // found is not remembered, so a widget added later will be found.
    if (const auto it = FFound.constFind(name); it != FFound.constEnd() && *it && (*it)->objectName() == name &&
                                               FParentGroup->isAncestorOf(*it))
        return *it;
    QWidget* widget = FParentGroup->findChild<QWidget*>(name);
    if (widget)
        FFound.insert(name, widget);
    else
        FFound.remove(name);
    return widget;
}

// ---------------------------------------------------------------- building

TLayoutGroup* TQGPersonDataFields::Group(TLayoutGroup* aParent, const QString& aBase, const QString& aCaption,
                                         bool aHorizontal)
{
    auto* group = new TLayoutGroup(aCaption, aParent, aHorizontal ? ldHorizontal : ldVertical);
    group->setObjectName(Name(aBase));
    group->SetShowCaption(!aCaption.isEmpty());
    // Item reads this property to tell whether a new row stands below its neighbours or beside
    // them, which decides whether its caption joins the common column.
    group->setProperty("pelxHorizontal", aHorizontal);
    aParent->Add(group);
    return group;
}

TLayoutItem* TQGPersonDataFields::Item(TLayoutGroup* aGroup, const QString& aItemBase, const QString& aCaption,
                                       QWidget* aControl)
{
    // Asked before the new item is created, because afterwards the group would hold that item and
    // not look empty. In a horizontal group this makes the first item the one whose caption lines
    // up with the rows above.
    const bool firstInRow = aGroup->findChildren<TLayoutItem*>(Qt::FindDirectChildrenOnly).isEmpty();
    TLayoutItem* item = AddLayoutItem(aGroup, Name(aItemBase), aCaption, aControl);
    // Rows one below the other line up; the items of a row sit side by side,
    // the first lined up with the rows above.
    if (item->CaptionLabel() && !aCaption.isEmpty() && (firstInRow || !aGroup->property("pelxHorizontal").toBool()))
    {
        // The starting width of the caption column. The property marks the caption for
        // AlignRowCaptions, which later widens the marked captions together when a longer text
        // shows. A caption without the mark keeps the width it was given.
        item->CaptionLabel()->setMinimumWidth(CaptionWidth);
        item->CaptionLabel()->setProperty(RowCaptionProperty, true);
    }
    if (aControl)
        KeepBesideCaption(aControl);
    return item;
}

template <class TEdit, class TObject>
TEdit* TQGPersonDataFields::Place(TLayoutGroup* aGroup, const QString& aItem, const QString& aEditor, TEdit* aEdit,
                                  TObject* aObject, const QString& aField, const QString& aCaption, int aWidth,
                                  bool aReactOnExit)
{
    // The field's definition drives the editor: it supplies the limits and has a say in the
    // caption. Field must know the name in aField, so a row and the record's field list have to
    // change together.
    const TFieldDef& field = TObject::Fields().Field(aField);
    aEdit->setObjectName(Name(aEditor));
    if constexpr (std::is_same_v<TEdit, TSpinEdit>)
    {
        // A spin edit gets its bounds here, and just when the field declares a range. Other
        // editors take theirs through ApplyFieldLimits.
        if (field.HasRange())
        {
            aEdit->Properties().SetMinValue(field.Minimum());
            aEdit->Properties().SetMaxValue(field.Maximum());
        }
    }
    else
        ApplyFieldLimits(aEdit, field);
    aEdit->setMinimumWidth(aWidth);
    aEdit->setMaximumWidth(140);
    Item(aGroup, aItem, FieldCaption(field, aCaption), aEdit);
    // From here on FBinder's Load and Save move the value between this editor and the field of
    // aObject. The binding keeps a pointer to aObject, which in this class is FInput or one of its
    // two contribution parts.
    FBinder->Bind(aEdit, aObject, aField);
    // Leaving the editor, not typing in it, is what counts as the edit, so half-typed numbers are
    // not calculated with. Callers that pass false attach a reaction of their own.
    if (aReactOnExit)
        OnEditorExit(aEdit, [this] {
            if (FLockCount == 0)
                Changed(false);
        });
    return aEdit;
}

template <class TObject>
TCurrencyEdit* TQGPersonDataFields::Number(TLayoutGroup* aGroup, const QString& aItem, const QString& aEditor,
                                           TObject* aObject, const QString& aField, const QString& aCaption)
{
    return Place(aGroup, aItem, aEditor, new TCurrencyEdit, aObject, aField, aCaption, 100, true);
}

template <class TObject>
TSpinEdit* TQGPersonDataFields::Spin(TLayoutGroup* aGroup, const QString& aItem, const QString& aEditor,
                                     TObject* aObject, const QString& aField, const QString& aCaption)
{
    return Place(aGroup, aItem, aEditor, new TSpinEdit, aObject, aField, aCaption, 70, true);
}

TDateEdit* TQGPersonDataFields::Date(TLayoutGroup* aGroup, const QString& aItem, const QString& aEditor,
                                     const QString& aField, const QString& aCaption)
{
    // Each date editor reacts on its own when left (the date of birth and
    // of entry have checks of their own).
    return Place(aGroup, aItem, aEditor, new TDateEdit, &FInput, aField, aCaption, 110, false);
}

TImageComboBox* TQGPersonDataFields::Choice(TLayoutGroup* aGroup, const QString& aItem, const QString& aEditor,
                                            const QString& aCaption,
                                            const std::vector<std::pair<QString, int>>& aItems)
{
    // The box comes back unbound and without a reaction. BuildLayout binds the boxes that map
    // directly to a field and connects the change signals in one place at its end, once the boxes
    // exist.
    auto* box = new TImageComboBox;
    box->setObjectName(Name(aEditor));
    for (const auto& [text, value] : aItems)
        box->AddItem(text, value);
    box->setMinimumWidth(120);
    box->setMaximumWidth(260);
    Item(aGroup, aItem, aCaption, box);
    return box;
}

QLineEdit* TQGPersonDataFields::PopupEdit(TLayoutGroup* aGroup, const QString& aItem, const QString& aEditor,
                                          const QString& aCaption, std::function<void()> aOpen)
{
    // The text and its button share a holder, and the holder is what the layout item knows as its
    // control. The returned line edit is read-only and not bound to a field, so the code that
    // changes the value behind it has to set its text too.
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* edit = new QLineEdit(holder);
    edit->setObjectName(Name(aEditor));
    edit->setReadOnly(true);
    edit->setMinimumWidth(140);
    auto* button = new QToolButton(holder);
    button->setObjectName(Name(aEditor) + u"Button"_s);
    button->setArrowType(Qt::DownArrow);
    row->addWidget(edit);
    row->addWidget(button);
    connect(button, &QToolButton::clicked, this, std::move(aOpen));
    Item(aGroup, aItem, aCaption, holder);
    return edit;
}

void TQGPersonDataFields::BuildMenus()
{
    FDOEMenu = new QMenu(FOwner);
    FDOEMenu->setObjectName(Name(u"dxbpmDOEMenu"_s));
    FDOEMenu->addSection(u"Years-of-Service Calc Method"_s);
    auto* methods = new QActionGroup(FDOEMenu);
    const QString names[] = {u"&Date of Employment"_s, u"&Years-of-Service Through Date"_s};
    // The method's value serves as the index into both names and FDOEMethod. This holds as long as
    // rymDOE is 0 and rymDateYOS is 1; another method needs a caption in the matching place.
    for (int m = rymDOE; m <= rymDateYOS; ++m)
    {
        FDOEMethod[m] = FDOEMenu->addAction(names[m]);
        FDOEMethod[m]->setCheckable(true);
        methods->addAction(FDOEMethod[m]);
        connect(FDOEMethod[m], &QAction::triggered, this, [this, m] {
            if (FLockCount == 0 && FInput.PlanYOSMethod != m)
                Changed(true, [this, m] { FInput.PlanYOSMethod = static_cast<TRetireYOSMethod>(m); });
        });
    }
    FDOEMenu->addSeparator();
    connect(FDOEMenu->addAction(u"&Plan History..."_s), &QAction::triggered, this,
            &TQGPersonDataFields::OpenEmploymentHistory);
    // The ticks are set when the menu opens, so they follow the input however it was changed. With
    // a plan that does not allow service years by date, the date of employment is ticked whatever
    // PlanYOSMethod holds, and the stored method itself stays as it was.
    connect(FDOEMenu, &QMenu::aboutToShow, this, [this] {
        const bool allowed = FHost.VisibilitySettings(FCS).Plan.AllowsDateYOS;
        FDOEMethod[rymDateYOS]->setEnabled(allowed);
        FDOEMethod[allowed ? FInput.PlanYOSMethod : rymDOE]->setChecked(true);
    });

    FContribMenu = new QMenu(FOwner);
    FContribMenu->setObjectName(Name(u"dxbpmDCContribSettings"_s));
    connect(FContribMenu, &QMenu::aboutToShow, this, &TQGPersonDataFields::UpdateContribMenu);

    FPlanMenu = new QMenu(FOwner);
    FPlanMenu->setObjectName(Name(u"dxbpmRetirePlanConfig"_s));
    FPlanMenu->addSection(u"DB Plan Config"_s);
    // Makes a tick item for one boolean of the input, named by a pointer to member. It listens to
    // triggered, which Qt sends for a user's click but not for setChecked, so setting the ticks as
    // the menu opens does not come back as a change.
    const auto show = [this](const QString& aName, const QString& aCaption, bool TQGPersonInput::*aFlag) {
        QAction* action = FPlanMenu->addAction(aCaption);
        action->setObjectName(Name(aName));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, aFlag](bool aChecked) {
            if (FLockCount == 0)
                Changed(false, [this, aFlag, aChecked] { FInput.*aFlag = aChecked; });
        });
        return action;
    };
    QAction* addFunds = show(u"dxbbShowAddFunds"_s, u"Show Additional Funds"_s, &TQGPersonInput::DBShowAddFunds);
    QAction* addYOS = show(u"dxbbShowAddYOS"_s, u"Show Additional Crediting YOS"_s, &TQGPersonInput::DBShowAddYOS);
    QAction* addQualifying = show(u"dxbbShowAddYOSQualifying"_s, u"Show Additional Qualifing YOS"_s,
                                  &TQGPersonInput::DBShowAddYOSQualifying);
    QAction* cashSection = FPlanMenu->addSection(u"Cash Distribution Config"_s);
    // Kept because BuildPlanQuestionItems inserts a plan's own questions in front of this section.
    // Its place in the menu counts even while it is hidden.
    FPlanCashSection = cashSection;
    QAction* startMethod = show(u"dxbbShowStartPayoutMethod"_s, u"Show Start Payout Method"_s,
                                &TQGPersonInput::DCShowPayoutStartMethod);
    connect(FPlanMenu, &QMenu::aboutToShow, this, [=, this] {
        const TQGVisibilityInput settings = FHost.VisibilitySettings(FCS);
        const TQGPlanFacts& plan = settings.Plan;
        // The three items offer to show rows a defined benefit plan may have. They are left out
        // when the host shows those rows in any case, since the choice would then have no effect,
        // and when detail fields are turned off.
        const bool db = plan.IsDB() && !settings.AlwaysShowDBAddFundsYOS && settings.ShowDetailFields;
        addFunds->setVisible(db && plan.AllowsAddFunds);
        addYOS->setVisible(db && plan.AllowsAddCreditingYOS);
        addQualifying->setVisible(db && plan.AllowsAddQualifyingYOS);
        const bool cash =
            !settings.AlwaysShowCashActPayoutStartMethod && (plan.IsDC() || (plan.IsDB() && plan.OffersPayingCashAct));
        cashSection->setVisible(cash);
        startMethod->setVisible(cash);
        // With a defined benefit plan the start method matters just when its cash account is used
        // as income. For example, such a plan that offers a paying cash account, with
        // DBCashActAsIncome off, shows the item greyed; a defined contribution plan has it
        // enabled.
        startMethod->setEnabled(!plan.IsDB() || FInput.DBCashActAsIncome);
        addFunds->setChecked(FInput.DBShowAddFunds);
        addYOS->setChecked(FInput.DBShowAddYOS);
        addQualifying->setChecked(FInput.DBShowAddYOSQualifying);
        startMethod->setChecked(FInput.DCShowPayoutStartMethod);
    });
}

void TQGPersonDataFields::BuildContribPart(TLayoutGroup* aGroup, const QString& aPart, bool aRoth)
{
    // One routine builds both accounts, and part points at the half of FInput that the rows edit.
    // The row names are put together from the pieces, and ApplyVisibility finds rows by name, so a
    // changed piece would quietly cut a row off from its visibility.
    TQGContribPart* part = aRoth ? &FInput.Roth : &FInput.PreTax;
    const QString prefix = aRoth ? u"Roth "_s : u"Pre-Tax "_s;
    const TDCActType act = aRoth ? dcatRoth : dcatPreTax;
    Number(aGroup, u"liDC"_s + aPart + u"ActBalance"_s, u"curDC"_s + aPart + u"ActBalance"_s, part, u"Balance"_s,
           prefix + u"Account Balance"_s);
    if (!aRoth)
        Item(aGroup, u"lliDCEEMandaotryContrib"_s, QString(), nullptr);
    // Builds the contribution rows for one point in time. With aTime empty and aPart "PreTax" the
    // percent editor is curDCPreTaxElectivePercent on field ElectivePercent; with aTime "New" it
    // is curDCNewPreTaxElectivePercent on NewContribPercent. The percent and dollar editors bear
    // the same caption, being two ways to enter one contribution.
    const auto elective = [&](const QString& aTime, TDCContribTime aWhen, const QString& aCaption) {
        const QString base = u"DC"_s + aTime + aPart + u"Elective"_s;
        const QString percentField = aWhen == dcctToday ? u"ElectivePercent"_s : u"NewContribPercent"_s;
        const QString dollarField = aWhen == dcctToday ? u"ElectiveDollar"_s : u"NewContribDollar"_s;
        for (const auto& [kind, field] : {std::pair{u"Percent"_s, percentField}, std::pair{u"Dollar"_s, dollarField}})
        {
            TCurrencyEdit* edit = Number(aGroup, u"li"_s + base + kind, u"cur"_s + base + kind, part, field, aCaption);
            TEditButton* button = edit->Properties().AddButton(bkDown);
            Q_UNUSED(button);
            // The outer lambda captures by reference because it runs while this method does. This
            // one is kept by the editor and called long afterwards, so it has to take its values
            // by copy.
            edit->Properties().SetOnButtonClick([this, aWhen, act, edit](QObject*, int) {
                OpenContribMenu(aWhen, act, edit);
            });
        }
        // A maximum contribution has no number to type, so this row shows text in place of an
        // editor. It carries its own button, since the menu is otherwise reached from the percent
        // and dollar editors and the method could not be changed back.
        auto* row = Group(aGroup, u"lgDC"_s + aTime + aPart + u"MaxContrib"_s, QString(), true);
        Item(row, u"lliDC"_s + aTime + aPart + u"MaxContribCaption"_s, u"Contribution Method"_s, nullptr);
        Item(row, u"lliDC"_s + aTime + aPart + u"MaxContrib"_s, u"Maximum"_s, nullptr);
        auto* button = new QToolButton;
        button->setObjectName(Name(u"btnDC"_s + aTime + aPart + u"MaxContrib"_s));
        button->setArrowType(Qt::DownArrow);
        connect(button, &QToolButton::clicked, this, [this, aWhen, act, button] { OpenContribMenu(aWhen, act, button); });
        Item(row, u"liDC"_s + aTime + aPart + u"MaxContribBtn"_s, QString(), button);
    };
    elective(QString(), dcctToday, prefix + u"Elective Contribution"_s);
    if (!aRoth)
        Spin(aGroup, u"liDCPreTaxPercentOfMax"_s, u"spnDCPreTaxPercentOfMax"_s, &FInput,
             u"DCMaxContribPercentPerTax"_s, u"% of Max. to Pre-Tax Act"_s);
    Number(aGroup, u"liDC"_s + aPart + u"YearsBeforeChange"_s, u"curDC"_s + aPart + u"YearsBeforeChange"_s, part,
           u"ChangeContribYears"_s);
    elective(u"New"_s, dcctFuture, u"Future "_s + prefix + u"Elective Contribution"_s);
    // The increase rows stand one below the other: side by side they are
    // wider than the input panel.
    auto* increase = Group(aGroup, u"lgDC"_s + aPart + u"ContribIncrease"_s, QString(), false);
    const QString inc = u"DC"_s + aPart + u"ContribInc"_s;
    Number(increase, u"li"_s + inc + u"Percentage"_s, u"cur"_s + inc + u"Percentage"_s, part, u"IncPercentage"_s,
           u"Annual Percentage Increase"_s);
    Number(increase, u"li"_s + inc + u"Dollar"_s, u"cur"_s + inc + u"Dollar"_s, part, u"IncDollar"_s,
           u"Annual Increase per Paycheck"_s);
    Number(increase, u"li"_s + inc + u"Percent"_s, u"cur"_s + inc + u"Percent"_s, part, u"IncPercent"_s,
           u"Annual Increase in Percent"_s);
    Spin(increase, u"li"_s + inc + u"Years"_s, u"spn"_s + inc + u"Years"_s, part, u"IncYears"_s, u"# of Years"_s);
    Number(increase, u"li"_s + inc + u"MaxIncPercent"_s, u"cur"_s + inc + u"MaxIncPercent"_s, part,
           u"MaxIncPercent"_s, u"Max. Increase"_s);
    Number(increase, u"li"_s + inc + u"MaxIncDollar"_s, u"cur"_s + inc + u"MaxIncDollar"_s, part, u"MaxIncDollar"_s,
           u"Max. Increase"_s);
    Number(aGroup, u"li"_s + inc + u"MaxPercent"_s, u"cur"_s + inc + u"MaxPercent"_s, part, u"MaxPercent"_s,
           u"Max. Contribution"_s);
    Number(aGroup, u"li"_s + inc + u"MaxDollar"_s, u"cur"_s + inc + u"MaxDollar"_s, part, u"MaxDollar"_s,
           u"Max. Contribution"_s);
}

void TQGPersonDataFields::BuildLayout()
{
    TLayoutGroup* tab = FParentGroup;
    spnPaychecksPerYear =
        Spin(tab, u"lciPayPerYear"_s, u"spnPaychecksPerYear"_s, &FInput, u"PayPerYear"_s, u"# Paychecks Per Year"_s);
    curPaycheckIncome = Number(tab, u"liPaycheckIncome"_s, u"curPaycheckIncome"_s, &FInput, u"PaycheckValue"_s,
                               u"Gross Income per Paycheck"_s);
    curAvgRaise = Number(tab, u"liAvgRaise"_s, u"curAvgRaise"_s, &FInput, u"Raises"_s, u"Expected Average Raises"_s);
    curAvgRaise->Properties().AddButton(bkDown);
    curAvgRaise->Properties().SetOnButtonClick([this](QObject*, int) { OpenRaisePopup(); });
    dteDOB = Date(tab, u"liDOB"_s, u"dteDOB"_s, u"DOB"_s, u"Date of Birth"_s);
    OnEditorExit(dteDOB, [this] {
        if (FLockCount)
            return;
        // FInput.DOB already holds the new date here, because Changed has saved the editors. The
        // signal goes out inside the reaction, so what a listener writes into the input is still
        // picked up by the load that follows. The last argument tells the two dates apart: 0 for
        // the person's own, 1 for the spouse's date of birth.
        Changed(false, [this] {
            QGDOBChanged(FInput, FInput.DOB);
            emit DOBChanged(this, FCS, 0);
        });
        // The birth date helps set the range allowed for the entry date, so that date is checked
        // again. It waits until Changed is done, because it may show a message and needs the new
        // birth date in the input.
        CheckDateOfEntry();
    });

    TLayoutGroup* retirement = Group(tab, u"lgRetirement"_s, u"Retirement"_s);
    TSpinEdit* retireAge = Spin(retirement, u"liRetireAge"_s, u"spnRetireAge"_s, &FInput, u"RetireAge"_s);
    Q_UNUSED(retireAge);
    TImageComboBox* month =
        Choice(retirement, u"liRetireMonth"_s, u"icbRetireMonth"_s, u"Retirement Month"_s, MonthItems());
    FBinder->Bind(month, &FInput, u"RetireMonth"_s);

    TLayoutGroup* life = Group(tab, u"lgLifeExpect"_s, QString(), true);
    TImageComboBox* lifeMethod = Choice(life, u"liLifeExpectMethod"_s, u"icbLifeExpectMethod"_s,
                                        u"Life Expectancy Method"_s,
                                        {{u"IRS Tables"_s, 0}, {u"IRS Tables plus Years"_s, 1}, {u"Specified Age"_s, 2},
                                         {u"Percentile"_s, 3}});
    FBinder->Bind(lifeMethod, &FInput, u"LifeExpectMethod"_s);
    for (const auto& [item, editor, field] :
         {std::tuple{u"liLifeExpectAddYears"_s, u"curLifeExpectAddYears"_s, u"LifeExpectOffset"_s},
          std::tuple{u"liLifeExpectAge"_s, u"curLifeExpectAge"_s, u"LifeExpectAge"_s},
          std::tuple{u"liLifeExpectProb"_s, u"curLifeExpectProb"_s, u"LifeExpectPercentile"_s}})
    {
        TCurrencyEdit* edit = Number(life, item, editor, &FInput, field);
        // These three editors stand beside the method box, not under it. Their captions are kept
        // out of the common column, which would otherwise push the row far to the right.
        if (TLayoutItem* li = LayoutItemOf(edit); li && li->CaptionLabel())
        {
            li->CaptionLabel()->setMinimumWidth(0);
            li->CaptionLabel()->setProperty(RowCaptionProperty, false);
        }
    }

    TLayoutGroup* ss = Group(tab, u"lgSocialSecurity"_s, u"Social Security"_s);
    TLayoutGroup* ssStart = Group(ss, u"lgSocialSecurityStart"_s, QString(), true);
    // Created empty, as the start methods on offer depend on the person and on the stored
    // scenarios. FillLists supplies them before the first load.
    icbSocialSecurityMethod = Choice(ssStart, u"liSocialSecurityMethod"_s, u"icbSocialSecurityMethod"_s,
                                     u"Start Method"_s, {});
    FBinder->Bind(icbSocialSecurityMethod, &FInput, u"SSStartMethod"_s);
    Number(ssStart, u"liSocialSecurityAge"_s, u"curSocialSecurityStartAge"_s, &FInput, u"SSAge"_s, u"Start Age"_s);
    TLayoutGroup* ssValue = Group(ss, u"lgSocialSecurityValue"_s, QString(), true);
    pueSocialSecurityValueMethod = PopupEdit(ssValue, u"liSocialSecurityValueMethod"_s,
                                             u"pueSocialSecurityValueMethod"_s, u"Value Method"_s,
                                             [this] { OpenSSValuePopup(); });
    Number(ssValue, u"liSocialSecurityMonthlyValue"_s, u"curSocialSecurityMonthlyValue"_s, &FInput,
           u"SSKnownValue"_s, u"Monthly Value"_s);
    icbSocialSecurityModels =
        Choice(ss, u"liSocialSecurityMaxModel"_s, u"icbSocialSecurityModels"_s, u"Scenario"_s, {{u"None"_s, -1}});
    FBinder->Bind(icbSocialSecurityModels, &FInput, u"SSModelID"_s);

    TLayoutGroup* plan = Group(tab, u"lgRetirePlan"_s, u"Retirement Plan Information"_s);
    auto* planConfig = new QToolButton(plan);
    planConfig->setObjectName(Name(u"lgbRetirePlanConfig"_s));
    planConfig->setText(u"Plan Options"_s);
    planConfig->setPopupMode(QToolButton::InstantPopup);
    planConfig->setMenu(FPlanMenu);
    plan->Add(planConfig);
    icbRetirePlan = Choice(plan, u"liRetirePlan"_s, u"icbRetirePlan"_s, u"Retirement Plan"_s, {});
    icbRetirePlan->setToolTip(u"Retirement Plan"_s);
    icbRetirePlan->setMinimumWidth(220);
    icbRetirePlan->setMaximumWidth(320);
    FBinder->Bind(icbRetirePlan, &FInput, u"PensionPlan_ID"_s);
    TLayoutGroup* warning = Group(plan, u"lgPlanWarning"_s, QString(), true);
    Item(warning, u"lliPlanWarningNoteCaption"_s, u"Note"_s, nullptr);
    auto* note = new QLabel;
    note->setObjectName(Name(u"lblPlanWarningNote"_s));
    note->setWordWrap(true);
    Item(warning, u"lliPlanWarningNote"_s, QString(), note);
    dteDOE = Date(plan, u"liDOE"_s, u"dteDOE"_s, u"EnteredPlanDate"_s, u"Entered Plan Date"_s);
    dteDOE->Properties().AddButton(bkEllipsis);
    dteDOE->Properties().SetOnButtonClick([this](QObject*, int) { DOEButtonClicked(); });
    OnEditorExit(dteDOE, [this] {
        if (FLockCount == 0)
            Changed(false);
    });
    TLayoutGroup* yos = Group(plan, u"lgYOSForDate"_s, u"Years-of-Service (YOS) for Date"_s);
    Number(yos, u"liYOSThroughDate"_s, u"curYOSThroughDate"_s, &FInput, u"PlanYOSThroughDate"_s, u"# of YOS"_s);
    TDateEdit* yosDate = Date(yos, u"liYOSDate"_s, u"dteYOSDate"_s, u"PlanYOSDate"_s, u"Date YOS Completed"_s);
    yosDate->Properties().AddButton(bkEllipsis);
    yosDate->Properties().SetOnButtonClick([this](QObject*, int) { DOEButtonClicked(); });
    OnEditorExit(yosDate, [this] {
        if (FLockCount == 0)
            Changed(false);
    });

    TLayoutGroup* db = Group(tab, u"lgDBPlanFields"_s, u"Defined Benefit fields"_s);
    dteDBSpousesDOB = Date(db, u"liDBSpousesDOB"_s, u"dteDBSpousesDOB"_s, u"SpouseDOB"_s, u"Spouse's DOB"_s);
    OnEditorExit(dteDBSpousesDOB, [this] {
        if (FLockCount == 0)
            Changed(false, [this] { emit DOBChanged(this, FCS, 1); });
    });
    Number(db, u"liDBAddFunds"_s, u"curDBAddFunds"_s, &FInput, u"DBAddFunds"_s, u"Additional Funds"_s);
    Number(db, u"liDBAddYOSCrediting"_s, u"curDBAddYOSCrediting"_s, &FInput, u"DBAddYOS"_s,
           u"Additional Crediting YOS"_s);
    Number(db, u"liDBAddYOSQualifying"_s, u"curDBAddYOSQualifying"_s, &FInput, u"DBAddYOSQualifying"_s,
           u"Additional Qualifying YOS"_s);

    TLayoutGroup* dc = Group(tab, u"lgDCPlanFields"_s, u"Defined Contribution Fields, Combined Values"_s);
    BuildContribPart(Group(dc, u"lgDCPreTax"_s, u"Pre-Tax Account"_s), u"PreTax"_s, false);
    BuildContribPart(Group(dc, u"lgDCRothAct"_s, u"Roth Account"_s), u"Roth"_s, true);
    Number(dc, u"liDCPreRetireROR"_s, u"curDCPreRetireROR"_s, &FInput, u"DCRate"_s, u"Pre-Retirement Rate of Return"_s);
    icbDCEEProfitSharingClass =
        Choice(dc, u"liDCEEProfitSharingClass"_s, u"icbDCEEProfitSharingClass"_s, u"Employee Class"_s, {});
    pueDCERContrib = PopupEdit(dc, u"liDCERContrib"_s, u"pueDCERContrib"_s, u"Employer's Contribution"_s,
                               [this] { OpenERContribPopup(); });
    Number(dc, u"liDCPreTaxERContribPercent"_s, u"curDCPreTaxERContribPercent"_s, &FInput, u"DCERPercent"_s,
           u"Employer's Contribution"_s);

    Group(tab, u"lgCustomPrompts"_s, u"Custom Fields"_s);

    TLayoutGroup* payout = Group(tab, u"lgActPayout"_s, u"Retirement Distributions"_s);
    TLayoutGroup* balances = Group(payout, u"lgDBRetireBalances"_s, QString());
    Item(balances, u"lliDBRetireBalancesCaption"_s, u"Projected Balance at Retirement"_s, nullptr)->setVisible(false);
    // A check item: the box is the row (named as the row).
    QCheckBox* useForIncome = AddLayoutCheckBox(payout, Name(u"lcbDBUseForRetireIncome"_s), u"Use for Retirement Income"_s);
    FBinder->Bind(useForIncome, &FInput, u"DBCashActAsIncome"_s);
    // Uses clicked, which Qt does not send when the program sets the box, so loading the data does
    // not pass for an edit.
    connect(useForIncome, &QCheckBox::clicked, this, [this] {
        if (FLockCount == 0)
            Changed(false);
    });
    icbActPayoutMethod = Choice(payout, u"liActPayoutMethod"_s, u"icbActPayoutMethod"_s, u"Payout Method"_s, {});
    FBinder->Bind(icbActPayoutMethod, &FInput, u"PayoutMethod"_s);
    curActPayoutROR = Number(payout, u"liActPayoutROR"_s, u"curActPayoutROR"_s, &FInput, u"PayoutRate"_s,
                             u"Rate of Return"_s);
    TImageComboBox* reduce = Choice(payout, u"liAnnuityReduceMethod"_s, u"icbAnnuityReduceMethod"_s,
                                    u"Annuity Reduction Method"_s,
                                    {{u"No Reduction"_s, 0}, {u"First Death"_s, 1}, {u"Owner's Death"_s, 2}});
    FBinder->Bind(reduce, &FInput, u"AnnuityReduceMethod"_s);
    Number(payout, u"liAnnuityReduceValue"_s, u"curAnnuityReduceValue"_s, &FInput, u"AnnuityReduceValue"_s);
    TImageComboBox* alloc =
        Choice(payout, u"liPayoutAssetAlloc"_s, u"icbPayoutAssetAlloc"_s, u"Asset Allocation"_s, {});
    TImageComboBox* horizon =
        Choice(payout, u"liPayoutTimeHorz"_s, u"icbPayoutTimeHorz"_s, u"Asset Allocation"_s, {});
    TLayoutGroup* market = Group(payout, u"lgMarketResponseNote"_s, QString(), true);
    market->setVisible(false);
    Item(market, u"lliMarketResponseLbl"_s, u"Note:"_s, nullptr);
    Item(market, u"lliMarketResponseNote"_s, QString(), nullptr);
    Number(payout, u"liActPayoutPercent"_s, u"curActPayoutPercent"_s, &FInput, u"PayoutPercent"_s,
           u"Annual Percent to Distribute"_s);
    Number(payout, u"liActPreTaxPayoutDollar"_s, u"curActPreTaxPayoutDollar"_s, &FInput, u"PreTaxPayoutDollar"_s,
           u"Monthly Distribution Value"_s);
    Number(payout, u"liActRothPayoutDollar"_s, u"curActRothPayoutDollar"_s, &FInput, u"RothPayoutDollar"_s,
           u"Roth Monthly Distribution Value"_s);
    TImageComboBox* start = Choice(payout, u"liActPayoutStartMethod"_s, u"icbActPayoutStartMethod"_s,
                                   u"Distributions Start Method"_s,
                                   {{u"At Retirement"_s, 0}, {u"Start Date"_s, 1}, {u"Owner's Age"_s, 2},
                                    {u"# Years After Retirement"_s, 3}, {u"59\u00BD"_s, 4}});
    FBinder->Bind(start, &FInput, u"DistStartMethod"_s);
    Number(payout, u"liActPayoutStartValue"_s, u"curActPayoutStartValue"_s, &FInput, u"DistStartValue"_s,
           u"Start Value"_s);
    TDateEdit* startDate =
        Date(payout, u"liActPayoutStartDate"_s, u"dteActPayoutStartDate"_s, u"DistStartDate"_s, u"Start Date"_s);
    OnEditorExit(startDate, [this] {
        if (FLockCount == 0)
            Changed(false);
    });

    // Choices act at once.
    for (TImageComboBox* box : {month, lifeMethod, icbSocialSecurityMethod, icbSocialSecurityModels,
                                icbDCEEProfitSharingClass, icbActPayoutMethod, reduce, alloc, horizon, start})
        connect(box, &TImageComboBox::EditValueChanged, this, [this, box, month] {
            // The boxes signal on changes by the program as well as by the user. Loading and
            // refreshing hold the lock, and this test is what tells the two apart.
            if (FLockCount)
                return;
            const bool ssMethod = box == icbSocialSecurityMethod;
            Changed(ssMethod, [this, box] {
                // Changed has saved the editors, so PayoutMethod is already the newly chosen one
                // when the settings that go with it are adjusted.
                if (box == icbActPayoutMethod)
                    QGPayoutMethodChanged(FInput, FInput.PayoutMethod);
                // The employee class box is not bound. The class is stored as its text, because
                // the position in the list depends on the plan and could mean another class after
                // a plan change.
                if (box == icbDCEEProfitSharingClass)
                    FInput.ProfitSharingClassTSA = icbDCEEProfitSharingClass->currentText();
            });
            if (box == month)
                CheckDateOfEntry();
        });
    // The plan box is left out of the loop above, as a new plan replaces more than one field and
    // needs the previous plan's ID. See PlanBoxChanged.
    connect(icbRetirePlan, &TImageComboBox::EditValueChanged, this, &TQGPersonDataFields::PlanBoxChanged);
    icbRetirePlan->installEventFilter(this);
    // A second reaction beside the one Place attached: the retirement age, like the month and the
    // birth date, moves the limits of the date of entry.
    if (auto* age = Find<TSpinEdit>(u"spnRetireAge"_s))
        OnEditorExit(age, [this] {
            if (FLockCount == 0)
                CheckDateOfEntry();
        });
    // The rows keep their height; what is left of the tab stays below them.
    tab->ContentLayout()->addStretch(1);
    tab->AlignItemCaptions();
}

void TQGPersonDataFields::AlignRowCaptions()
{
    // One caption column for the whole tab: the widest shown row caption
    // (measured by its text, as a label's size hint holds the minimum width
    // it had) and at least the caption width. Groups lining up only their
    // own rows left the Roth rows right of the pre-tax rows once a long
    // caption had been shown in the Roth group.
    QList<QLabel*> captions;
    int width = CaptionWidth;
    for (TLayoutItem* item : FParentGroup->findChildren<TLayoutItem*>())
    {
        QLabel* caption = item->CaptionLabel();
        if (!caption || !caption->property(RowCaptionProperty).toBool())
            continue;
        captions << caption;
        // A hidden row does not widen the column, though it gets the width below like the others
        // and is in line when it shows again. Visibility is asked relative to the group, so the
        // result is right even while the whole tab is not on screen.
        if (!item->isVisibleTo(FParentGroup) || caption->isHidden())
            continue;
        const QMargins margins = caption->contentsMargins();
        width = std::max(width, caption->fontMetrics().horizontalAdvance(caption->text()) + margins.left() +
                                    margins.right() + 2 * caption->margin());
    }
    // For example, with a widest shown caption of 230 pixels the marked captions get 230; with a
    // widest of 150 they stay at 190. Captions that already have the width are skipped, so a
    // repeated refresh does not lay them out again.
    for (QLabel* caption : captions)
        if (caption->minimumWidth() != width)
        {
            caption->setMinimumWidth(width);
            // A label keeps the size hint it computed with its former
            // minimum width until its look changes: this makes it compute
            // the hint again.
            caption->setIndent(caption->indent());
        }
}

bool TQGPersonDataFields::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // Ctrl+Enter on the plan box asks for the plan to be edited: a custom plan in its own editor,
    // any other in the setup page. An empty box counts as plan 0. Returning true keeps the key
    // press from the box itself.
    if (aWatched == icbRetirePlan && aEvent->type() == QEvent::KeyPress)
    {
        auto* key = static_cast<QKeyEvent*>(aEvent);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ControlModifier))
        {
            const int planID = icbRetirePlan->EditValue().isNull() ? 0 : icbRetirePlan->EditValue().toInt();
            if (TPensionPlan::IsCustomPlan(planID))
                emit EditCustomRetirePlan(this, planID);
            else
                emit EditSetup(this, u"Gap Analysis:Retirement Plans"_s);
            return true;
        }
    }
    return QObject::eventFilter(aWatched, aEvent);
}

// ---------------------------------------------------------------- loading

void TQGPersonDataFields::BeginUpdate()
{
    // Calls nest, and each one needs its own EndUpdate. While the count is above zero, editor
    // reactions return at once and refreshes are merely noted.
    ++FLockCount;
}

void TQGPersonDataFields::EndUpdate()
{
    // The test keeps a surplus call from taking the count below zero, where the checks for zero
    // would stop working. If a refresh was asked for on the way, it runs once when the outermost
    // update ends: with the count going 1, 2, 1, 0, the refresh comes at the 0.
    if (FLockCount > 0)
        --FLockCount;
    if (FLockCount == 0 && FRequestUpdateControls)
        UpdateControls();
}

void TQGPersonDataFields::FillLists()
{
    // The lists have to be filled before the values are loaded, or a box would be given a value it
    // does not offer yet. Refill keeps what is chosen where it can.
    Refill(icbRetirePlan, FHost.RetirePlanItems());
    Refill(icbActPayoutMethod, FHost.PayoutMethodItems());
    // The entry "None" with value -1 is put in front of the stored scenarios and stands for no
    // scenario. It is not part of the count passed on below: two stored scenarios give three
    // entries here, but the start methods are asked for with 2.
    std::vector<std::pair<QString, int>> scenarios{{u"None"_s, -1}};
    const auto stored = FHost.ScenarioItems(FCS);
    scenarios.insert(scenarios.end(), stored.begin(), stored.end());
    Refill(icbSocialSecurityModels, scenarios);
    std::vector<std::pair<QString, int>> methods;
    for (const auto& [method, text] : QGSocialSecurityStartMethods(FCS == csClient, static_cast<int>(stored.size())))
        methods.emplace_back(text, method);
    Refill(icbSocialSecurityMethod, methods);
}

void TQGPersonDataFields::LoadData()
{
    // The whole load runs under the lock, so none of the values set here counts as an edit and the
    // refresh comes once, at the end.
    BeginUpdate();
    FillLists();
    FBinder->Load();
    // This text has no binding, so it is composed here from the three stored employer values, in
    // the same form in which the drop-down reports it after a change.
    pueDCERContrib->setText([this] {
        TERContribValues v;
        v.PercentEdit = FInput.DCERPercent;
        v.MatchEdit = FInput.DCERMatchPercent;
        v.MaxMatchEdit = FInput.DCERPercentMatchMax;
        return v.DisplayText(false);
    }());
    ShowSSValueText();
    ConfigCustomRetirePlanPrompts();
    // Set before EndUpdate, because UpdateControls turns back while no data is loaded and the
    // first refresh would be lost.
    FDataLoaded = true;
    FRequestUpdateControls = true;
    EndUpdate();
}

void TQGPersonDataFields::SaveData()
{
    // Before the first load the editors hold no values of this person, and saving them would write
    // blanks over the input.
    if (!FDataLoaded)
        return;
    FBinder->Save();
}

void TQGPersonDataFields::ShowSSValueText()
{
    pueSocialSecurityValueMethod->setText(SSValueMethodText(FInput.SSValueMethod));
}

TDateTime TQGPersonDataFields::DOB()
{
    // Reading the date can change it: one outside the permitted range is brought to its limit, and
    // both the editor and the input are corrected to match, so the returned date is the one that
    // is shown and calculated with. The correction is made under the lock and sends no
    // DataChanged.
    const TDateTime clamped = QGClampDOB(dteDOB->Date());
    if (clamped != dteDOB->Date())
    {
        BeginUpdate();
        dteDOB->SetDate(clamped);
        FInput.DOB = clamped;
        EndUpdate();
    }
    return clamped;
}

void TQGPersonDataFields::SetDOB(TDateTime aValue)
{
    BeginUpdate();
    const TDateTime current = dteDOB->Date();
    const TDateTime value = current >= QGMinDOB && current <= QGMaxDOB ? aValue : QGClampDOB(current);
    dteDOB->SetDate(value);
    FInput.DOB = value;
    EndUpdate();
}

void TQGPersonDataFields::SetSpousesDOB(TDateTime aValue)
{
    // Editor and input are written together, or the next save would put the editor's old date
    // back. No DOBChanged is sent, so a listener can call this in answer to that signal without
    // starting a loop.
    BeginUpdate();
    dteDBSpousesDOB->SetDate(aValue);
    FInput.SpouseDOB = aValue;
    EndUpdate();
}

// ---------------------------------------------------------------- reactions

void TQGPersonDataFields::Changed(bool aSSMethod, const std::function<void()>& aReaction)
{
    // The order of steps is what callers rely on. The editors are saved first, so aReaction finds
    // the latest typed values in FInput and what it writes wins over them. The load then shows
    // those results. DataChanged goes out with the lock still held, so listeners may set values
    // here without starting another round. The refresh follows last, when the outermost lock is
    // released. aReaction is called before this returns, so it may capture the caller's locals by
    // reference.
    BeginUpdate();
    FBinder->Save();
    if (aReaction)
        aReaction();
    FBinder->Load();
    emit DataChanged(this, aSSMethod);
    FRequestUpdateControls = true;
    EndUpdate();
}

void TQGPersonDataFields::PlanBoxChanged()
{
    if (FLockCount)
        return;
    const int planID = icbRetirePlan->EditValue().isNull() ? 0 : icbRetirePlan->EditValue().toInt();
    const TQGPlanFacts facts = FHost.PlanFacts(FCS, planID);
    // Taken before Changed, whose save writes the new ID into the input because the box is bound.
    // The reaction puts the old one back so that QGPlanChanged can compare the two plans. Going
    // from plan 3 to plan 7, the save makes the field 7, the reaction returns it to 3, and
    // QGPlanChanged is then given 7 with its facts.
    const int previous = FInput.PensionPlan_ID;
    Changed(false, [this, planID, previous, &facts] {
        FInput.PensionPlan_ID = previous;
        QGPlanChanged(FInput, planID, facts);
    });
    // Called after Changed, when the lock is normally free again, because with the lock held the
    // new plan's stored prompt values would not be read into the account.
    ConfigCustomRetirePlanPrompts();
    emit RetirePlanChanged(this);
}

void TQGPersonDataFields::CheckDateOfEntry()
{
    const TQGVisibilityInput settings = FHost.VisibilitySettings(FCS);
    const TQGDOECheck check = QGCheckDateOfEntry(FInput, settings.Plan, FHost.Today(), FCS);
    if (!check.Applies)
        return;
    BeginUpdate();
    // The limits are set before the date, so that the corrected date meets the new range and not
    // the former one. The input is written as well, since this does not pass through Changed.
    dteDOE->Properties().SetMinDate(check.Range.Min);
    dteDOE->Properties().SetMaxDate(check.Range.Max);
    if (check.Changed)
    {
        FInput.EnteredPlanDate = check.Date;
        dteDOE->SetDate(check.Date);
    }
    EndUpdate();
    // The message comes after the lock is released, so that the fields are not held locked while
    // the user reads it.
    if (!check.Message.isEmpty())
        Ui().ShowError(QString::fromLatin1(QGDOEErrorTitle), check.Message);
}

bool TQGPersonDataFields::GetDataErrors(QStringList* aMsgs) const
{
    // True means that something is missing. The date of entry is required just where its row shows
    // for this plan and service method, and a date of zero or less counts as not entered. aMsgs
    // may be null when the caller wants the answer without the text.
    const TQGPlanFacts plan = FHost.VisibilitySettings(FCS).Plan;
    if (!QGDOEVisible(plan, FInput.PlanYOSMethod) || FInput.EnteredPlanDate > 0)
        return false;
    if (aMsgs)
    {
        // The caption is read from the row, because ApplyVisibility may have renamed it for the
        // plan and the message should name what the user sees. The fixed text serves if the row is
        // not found.
        const TLayoutItem* item = Find<TLayoutItem>(u"liDOE"_s);
        aMsgs->append(QStringLiteral("No date entered for %1's \"%2\"")
                          .arg(FCS == csClient ? u"client"_s : u"spouse"_s, item ? item->Caption() : u"Entered Plan Date"_s));
    }
    return true;
}

void TQGPersonDataFields::UpdatePayoutMethods()
{
    if (!FDataLoaded)
        return;
    // The payout box may lose its chosen entry when the list changes. The load after the refill
    // sets it from the stored method again, under the lock, so the program's change is not taken
    // for the user's.
    BeginUpdate();
    Refill(icbActPayoutMethod, FHost.PayoutMethodItems());
    FBinder->Load();
    FRequestUpdateControls = true;
    EndUpdate();
}

bool TQGPersonDataFields::ResetCustomPlan()
{
    TQGPersonData* data = FHost.PersonData(FCS);
    if (!data || !FDataLoaded)
        return false;
    BeginUpdate();
    // The result tells whether the person's plan was a custom one that has been reset. If it was
    // not, the lists, values and prompts still fit and nothing is reloaded or refreshed here.
    const bool custom = data->ResetCustomPlan();
    if (custom)
    {
        // The plan's name and kind may have changed, or the plan gone.
        FillLists();
        FBinder->Load();
        ConfigCustomRetirePlanPrompts();
        FRequestUpdateControls = true;
    }
    EndUpdate();
    return custom;
}

// ---------------------------------------------------------------- visibility

void TQGPersonDataFields::UpdateControls()
{
    // Under a lock, or before the first load, the wish is noted and EndUpdate or LoadData brings
    // the refresh later. That makes this cheap to call from anywhere.
    if (FLockCount > 0 || !FDataLoaded)
    {
        FRequestUpdateControls = true;
        return;
    }
    // Cleared at the start, not the end. A request made while this refresh runs therefore stays
    // noted and is met by a later EndUpdate.
    FRequestUpdateControls = false;
    ++FRefreshCount;
    BeginUpdate();
    // Painting is held off while rows come and go, so the user sees one change and not a tab
    // rearranging itself row by row.
    FParentGroup->setUpdatesEnabled(false);
    TQGVisibilityInput settings = FHost.VisibilitySettings(FCS);
    settings.Input = &FInput;
    const TQGPersonVisibility vis = QGPersonVisibility(settings);
    // Values the shown editors cannot hold are lowered into their ranges;
    // the editors show them again only when that changed one.
    const TQGPersonInput before = FInput;
    // This can change the input, so it runs after the visibility is known, which tells it which
    // editors are in use. The copy taken before it is what the later comparison uses to decide
    // whether the editors need loading again.
    QGApplyEditorLimits(FInput, vis, settings);
    ApplyVisibility(vis);
    if (!TQGPersonInput::Fields().Equal(before, FInput))
        FBinder->Load();
    FParentGroup->setUpdatesEnabled(true);
    // The distributions group hides when nothing in it shows, once the
    // layout has settled.
    FtmrUpdatePayoutVisible->setProperty("pelxTag", FInput.PensionPlan_ID);
    // Starting a running timer begins its 50 milliseconds anew, so several refreshes in quick
    // succession end in one check of the group.
    FtmrUpdatePayoutVisible->start();
    --FLockCount;   // no second refresh: this one is done
}

void TQGPersonDataFields::ApplyVisibility(const TQGPersonVisibility& aVis)
{
    for (const QString& name : aVis.Items())
    {
        const TQGItemState* state = aVis.Item(name);
        QWidget* widget = FindWidget(name);
        // A name for which this tab has no widget is passed over, so the rules may mention rows
        // that were not built here.
        if (!state || !widget)
            continue;
        widget->setVisible(state->Visible);
        // An empty caption means that the row keeps the one it has, not that it shows none.
        if (!state->Caption.isEmpty())
        {
            if (auto* item = qobject_cast<TLayoutItem*>(widget))
                item->SetCaption(state->Caption);
            else if (auto* group = qobject_cast<TLayoutGroup*>(widget))
                group->SetCaption(state->Caption);
        }
        if (auto* group = qobject_cast<TLayoutGroup*>(widget); group && group != FParentGroup &&
                                                                (name == u"lgDCPreTax"_s || name == u"lgDCRothAct"_s))
            group->SetShowCaption(state->Border);
        if (auto* item = qobject_cast<TLayoutItem*>(widget); item && item->Control())
            SetErrorLook(item->Control(), state->ErrorLook);
    }
    // A group of the plan whose rows are all hidden shows no empty caption.
    for (const QString& name : {u"lgDBPlanFields"_s, u"lgYOSForDate"_s})
        if (auto* group = Find<TLayoutGroup>(name); group && !group->isHidden())
        {
            // Asks isHidden, the widget's own setting, and not isVisible, which would be false for
            // the rows of a tab that is not on screen and would hide the group wrongly. Groups
            // that the rules have hidden are not looked at, so this can hide a group but not bring
            // one back.
            const auto items = group->findChildren<TLayoutItem*>();
            group->setVisible(std::any_of(items.begin(), items.end(), [](TLayoutItem* i) { return !i->isHidden(); }));
        }
    if (auto* note = Find<QLabel>(u"lblPlanWarningNote"_s))
        note->setText(aVis.Caption(u"lliPlanWarningNote"_s));
    const TQGNumberEditor& rate = aVis.PayoutRateEditor;
    // The rate editor changes its format, decimals and upper limit with the payout method. An
    // empty format means there is nothing to set, and the editor keeps what it had.
    if (!rate.Format.isEmpty())
    {
        curActPayoutROR->Properties().SetDisplayFormat(rate.Format);
        curActPayoutROR->Properties().SetDecimalPlaces(rate.Decimals);
        curActPayoutROR->Properties().SetMaxValue(rate.Max);
    }
    // The class list belongs to the plan, so it is made anew with the position as value. The
    // stored class is then looked up by its text; if the plan does not have it, indexOf gives -1
    // and no entry is chosen. The lock held by UpdateControls keeps this from being stored as a
    // choice.
    std::vector<std::pair<QString, int>> classes;
    for (int i = 0; i < aVis.EmployeeClasses.size(); ++i)
        classes.emplace_back(aVis.EmployeeClasses[i], i);
    Refill(icbDCEEProfitSharingClass, classes);
    icbDCEEProfitSharingClass->setCurrentIndex(static_cast<int>(aVis.EmployeeClasses.indexOf(aVis.EmployeeClass)));
    // The button shows an arrow where a menu drops down and dots where a dialog opens. It relies
    // on the button that BuildLayout added, at position 0.
    dteDOE->Properties().Button(0)->SetKind(aVis.DOEButtonDropDown ? bkDown : bkEllipsis);
    // Comes last, as the common width depends on the captions and on which rows show, and both
    // have just been settled.
    AlignRowCaptions();
}

void TQGPersonDataFields::UpdatePayoutGroup(int aPlanID)
{
    // The check runs a moment after the refresh that asked for it. If another plan has been chosen
    // since, the result would concern the wrong plan, and that plan's own refresh starts a check
    // again.
    if (aPlanID != FInput.PensionPlan_ID)
        return;
    auto* payout = Find<TLayoutGroup>(u"lgActPayout"_s);
    if (!payout || payout->isHidden())
        return;
    bool any = false;
    // A group with no row left to show would stand there as a bare caption. Rows in nested groups
    // count as well, since findChildren searches all the way down. A hidden group has already been
    // passed over, so this step hides and does not reveal.
    for (TLayoutItem* item : payout->findChildren<TLayoutItem*>())
        any = any || !item->isHidden();
    payout->setVisible(any);
}

// ---------------------------------------------------------------- pop-ups and menus

void TQGPersonDataFields::OpenRaisePopup()
{
    // The list of paychecks depends on how many there are in a year, so an empty editor is filled
    // with 12. If the user then picks a check, Changed saves the editors first, and the 12 is in
    // the input when the choice is stored.
    if (!spnPaychecksPerYear->HasValue())
        spnPaychecksPerYear->SetValue(12);
    FfrmQGRaiseCheckNo->SetPayPerYear(static_cast<int>(spnPaychecksPerYear->Value()));
    FfrmQGRaiseCheckNo->SetRaiseCheckNo(FInput.RaiseCheckNo);
    FfrmQGRaiseCheckNo->DropDown(curAvgRaise);
}

void TQGPersonDataFields::OpenSSValuePopup()
{
    TSSCalcMethodValues v;
    v.SetValueMethodID(FInput.SSValueMethod);
    v.SetIncomeYearsID(FInput.SSIncomeYears);
    v.SubjectToWEP = FInput.SSWEP;
    v.SetSubstantialEarningYearsID(FInput.SSWEPYears);
    v.SetCalculatedPercent(FInput.SSPercent);
    v.IncludeSurvivorBene = FInput.SSIncludeSurvivor;
    v.HasMaxRetireCOLA = FInput.SSHasMaxRetireCOLA;
    v.MaxRetireCOLA = FInput.SSMaxRetireCOLA;
    v.UseMinimumRaise = FInput.SSUseMinimumRaise;
    v.MinimumAnnualRaise = FInput.SSMinimumAnnualRaise;
    // Passed to the form for its display only. The handler that takes the values back does not
    // read it.
    v.HasSpouse = FHost.VisibilitySettings(FCS).HasSpouse;
    FfrmSSValueMethod->Load(v);
    FfrmSSValueMethod->DropDown(pueSocialSecurityValueMethod);
}

void TQGPersonDataFields::OpenERContribPopup()
{
    const TQGPlanFacts plan = FHost.VisibilitySettings(FCS).Plan;
    TERContribValues v;
    // The two flags decide which parts the form shows. The three values are loaded regardless,
    // because the form's change handler copies them back together, and one left out here would
    // come back as something other than what was stored.
    v.ShowMatch = plan.ERMatchEditable;
    v.ShowPercent = plan.ERPercentEditable;
    v.PercentEdit = FInput.DCERPercent;
    v.MatchEdit = FInput.DCERMatchPercent;
    v.MaxMatchEdit = FInput.DCERPercentMatchMax;
    FfrmQGERContrib->Load(v);
    FfrmQGERContrib->DropDown(pueDCERContrib);
}

void TQGPersonDataFields::DOEButtonClicked()
{
    // Where the plan allows service years by date there is a choice of method, so the menu opens.
    // Otherwise the history is the one thing left to offer, and its dialog opens directly.
    if (FHost.VisibilitySettings(FCS).Plan.AllowsDateYOS)
        FDOEMenu->popup(dteDOE->mapToGlobal(QPoint(dteDOE->width(), dteDOE->height())));
    else
        OpenEmploymentHistory();
}

void TQGPersonDataFields::OpenEmploymentHistory()
{
    TEmploymentHistory* history = FHost.PlanHistory(FCS);
    TfrmCalcYears dlg(FOwner->window());
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.SetCalcValue(ycvEmployHistory);
    dlg.SetYOSMethod(FInput.PlanYOSMethod);
    dlg.SetDOE(FInput.EnteredPlanDate);
    dlg.SetYOSYears(FInput.PlanYOSThroughDate);
    dlg.SetYOSDate(FInput.PlanYOSDate);
    const TQGDateRange range = QGDOERange(FInput.DOB, FInput.RetireAge, FInput.RetireMonth, FHost.Today());
    // A lower limit of zero or less means that none could be worked out, and the general earliest
    // employment date takes its place. The upper limit is the general one too, not the one from
    // range.
    dlg.UpdateDOEMinMax(range.Min > 0 ? range.Min : EmploymentMinDate, EmploymentMaxDate);
    dlg.SetEndDate(QGRetireDate(FInput.DOB, FInput.RetireAge, FInput.RetireMonth));
    // The person may have no history object. The dialog then works on the dates and the method
    // alone, and no tiers are handed back.
    if (history)
        dlg.PlanHistory().AssignTiers(*history);
    dlg.SetAllowEditMethod(FHost.VisibilitySettings(FCS).Plan.AllowsDateYOS);
    // The dialog has the values for itself until here. Leaving it in any other way than with OK
    // leaves both the input and the history as they were.
    if (ShowModalDimmed(&dlg) != mrOk)
        return;
    // Has to be compared before Changed runs, since the reaction overwrites the stored method.
    const bool methodChanged = dlg.YOSMethod() != FInput.PlanYOSMethod;
    Changed(methodChanged, [&] {
        // Written in the reaction, after the editors are saved, so that the dialog's dates win
        // over those still standing in the date editors. Tiers that amount to no history are
        // cleared, so that the list is not left with rows that say nothing.
        if (history)
        {
            history->AssignTiers(dlg.PlanHistory());
            if (!history->HasHistory() && history->Count() > 0)
                history->Clear();
        }
        FInput.PlanYOSMethod = dlg.YOSMethod();
        FInput.EnteredPlanDate = dlg.DOE();
        FInput.PlanYOSThroughDate = dlg.YOSYears();
        FInput.PlanYOSDate = dlg.YOSDate();
    });
}

void TQGPersonDataFields::OpenContribMenu(TDCContribTime aTime, TDCActType aPart, QWidget* aAnchor)
{
    // The menu serves both accounts and both points in time. These two members remember which one
    // it was opened for, because the menu is filled again from aboutToShow, which passes no
    // arguments. Without an anchor the menu is filled but not shown.
    FDCContribTime = aTime;
    FDCActType = aPart;
    UpdateContribMenu();
    if (aAnchor)
        FContribMenu->popup(aAnchor->mapToGlobal(QPoint(0, aAnchor->height())));
}

void TQGPersonDataFields::UpdateContribMenu()
{
    FContribMenu->clear();
    // A reference into FInput, not to a local copy, so the actions below can capture it by
    // reference and still find it when they are clicked. The other values they need are captured
    // by copy.
    TQGContribPart& part = FDCActType == dcatRoth ? FInput.Roth : FInput.PreTax;
    const TQGContribMenuState state = QGContribMenuState(part, FDCContribTime);
    FContribMenu->addSection(state.MethodCaption);
    // Adds one item and passes its click through Changed, so that aClick alters the part after the
    // editors are saved and the result is loaded and refreshed. Without a group the item is a tick
    // of its own; with one it takes turns with its neighbours.
    const auto radio = [this](QActionGroup* aGroup, const QString& aCaption, bool aChecked, bool aEnabled,
                              std::function<bool()> aClick) {
        QAction* action = FContribMenu->addAction(aCaption);
        action->setCheckable(true);
        action->setChecked(aChecked);
        action->setEnabled(aEnabled);
        if (aGroup)
            aGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, aClick] {
            if (FLockCount)
                return;
            bool changed = false;
            Changed(false, [&] { changed = aClick(); });
            Q_UNUSED(changed);
        });
        return action;
    };
    auto* methods = new QActionGroup(FContribMenu);
    const TDCContribTime time = FDCContribTime;
    const std::pair<QString, TRetireActDepMethod> methodItems[] = {{u"&Percent of Income"_s, radmPercentOfPay},
                                                                    {u"&Dollars per Paycheck"_s, radmDollar},
                                                                    {u"&Maximum Contribution"_s, radmMaximum}};
    for (const auto& [caption, method] : methodItems)
        radio(methods, caption, state.Method == method, true,
              [&part, time, m = method] { return QGSetContribMethod(part, time, m); });
    if (state.ShowChangeFuture)
    {
        FContribMenu->addSection(u"Change Contribution"_s);
        // The click sets the opposite of the state the item was built with. That state is current,
        // because the menu is filled anew each time it opens.
        radio(nullptr, u"&Change Future Contributions"_s, state.ChangeFutureDown, true,
              [&part, down = state.ChangeFutureDown] { return QGSetChangeFuture(part, !down); });
    }
    // Where no increase applies the menu ends here, and the items for its method and its limits
    // are left out.
    if (!state.ShowIncrease)
        return;
    FContribMenu->addSection(u"Contribution Increase Method"_s);
    auto* increase = new QActionGroup(FContribMenu);
    const std::pair<QString, TSavingsActDepIncMethod> incItems[] = {
        {u"&No Increase"_s, sadimNone},
        {u"Increase Contribution by &Value"_s, sadimIncContribValue},
        {u"&Increase Contribution by Percentage"_s, sadimIncContribPercent}};
    for (const auto& [caption, method] : incItems)
        radio(increase, caption, state.IncMethod == method, state.IncreaseEnabled,
              [&part, m = method] { return QGSetIncMethod(part, m); });
    FContribMenu->addSection(u"Limit Increase"_s);
    auto* limit = new QActionGroup(FContribMenu);
    // While the limit is disabled, the years are shown as chosen and greyed, whatever is stored.
    // For example, with LimitEnabled false and a stored saditMaxIncrease, the first test is true
    // for the years and the second false for the maximum, so exactly one of the two is down.
    radio(limit, u"Number of &Years"_s, !state.LimitEnabled || state.LimitMethod == saditYears, state.LimitEnabled,
          [&part] { return QGSetIncLimitMethod(part, saditYears); });
    radio(limit, u"Ma&ximum Increase"_s, state.LimitEnabled && state.LimitMethod == saditMaxIncrease,
          state.LimitEnabled, [&part] { return QGSetIncLimitMethod(part, saditMaxIncrease); });
    FContribMenu->addSeparator();
    radio(nullptr, u"&Has Maximum Contribution"_s, state.LimitEnabled && state.HasMaxContrib, state.LimitEnabled,
          [&part, down = state.HasMaxContrib] { return QGSetHasMaxContrib(part, !down); });
}

// ---------------------------------------------------------------- custom prompts and plan questions

void TQGPersonDataFields::BuildCustomPrompts()
{
    auto* group = Find<TLayoutGroup>(u"lgCustomPrompts"_s);
    FfrmCustomPrompts = new TfrmCustomGUIPrompts(FOwner, group);
    FfrmCustomPrompts->setObjectName(Name(u"frmCustomPrompts"_s));
    // The owner may free it first.
    connect(FfrmCustomPrompts, &QObject::destroyed, this, [this] { FfrmCustomPrompts = nullptr; });
    // The form has copied the editors' values into the account's prompt
    // values: they go into the custom data.
    FfrmCustomPrompts->OnDataChanged = [this](QObject*) {
        TQGPersonData* data = FHost.PersonData(FCS);
        // Loading the form also reports changes. The lock that is held during a load keeps them
        // from being stored back as if the user had made them.
        if (FLockCount || !data)
            return;
        Changed(false, [data] { data->StoreCustomData(); });
    };
    FfrmCustomPrompts->OnDataBeingModifed = [this](QObject*) {
        auto* prompts = Find<TLayoutGroup>(u"lgCustomPrompts"_s);
        // The script runs while a value is being edited, so prompts can react before the editor is
        // left. There is no point in it when the group is hidden or the plan has no script.
        if (prompts && !prompts->isHidden() && FfrmCustomPrompts->HasScript())
            FfrmCustomPrompts->RunScript();
    };
    FfrmCustomPrompts->OnSetControlVisible = [](QObject*, QWidget* aControl, bool aVisible) {
        if (!aControl)
            return;
        // The script names the control, but hiding that alone would leave its caption behind. The
        // nearest layout item around it is hidden instead; if there is none, the control itself
        // is.
        QWidget* row = aControl;
        for (QWidget* w = aControl->parentWidget(); w; w = w->parentWidget())
            if (qobject_cast<TLayoutItem*>(w))
            {
                row = w;
                break;
            }
        row->setVisible(aVisible);
    };
}

void TQGPersonDataFields::ConfigCustomRetirePlanPrompts()
{
    // Each pointer depends on the one before, so a plan implies an account and data, and the later
    // uses of act and data after a test of plan rely on that. Without a plan the form is still
    // configured, with null pointers and the ID -1, which takes the former plan's prompts away.
    TQGPersonData* data = FHost.PersonData(FCS);
    TPensionAccount* act = data ? data->Person().PensionAct() : nullptr;
    TPensionPlan* plan = act ? act->Plan() : nullptr;
    if (data)
        FfrmCustomPrompts->AddScriptObject(u"Person"_s, &data->Person(), u"TRetirePerson"_s);
    ConfigureCustomPrompts(plan ? &plan->Custom() : nullptr, FfrmCustomPrompts, act ? &act->Custom() : nullptr);
    BuildPlanQuestionItems();
    FfrmCustomPrompts->SetProductID(plan ? act->PlanID() : -1);
    FfrmCustomPrompts->SetProductName(plan ? act->PlanDisplayName(false) : u"No Product"_s);
    if (!plan || !plan->HasCustomPensionInput())
        return;
    // The model reads the stored values into the account (and runs the
    // plan's prompt configuration); the form shows the same values.
    if (FLockCount == 0)
        data->LoadCustomData();
    // Filling the form sets off its change events. Under the lock OnDataChanged ignores them, so
    // stored values are not written over while they are being shown.
    BeginUpdate();
    FfrmCustomPrompts->LoadData(data->CustomData(), QGCustomPromptSection(act->PlanID()));
    FfrmCustomPrompts->UpdateCustomPrompts(plan->Custom());
    EndUpdate();
    emit ConfigCustomPrompts(FfrmCustomPrompts);
}

void TQGPersonDataFields::BuildPlanQuestionItems()
{
    // A sub-menu goes with its own item.
    for (QAction* item : std::exchange(FRetireCustomMenu, {}))
        if (QMenu* sub = item->menu())
            delete sub;
        else
            delete item;
    TQGPersonData* data = FHost.PersonData(FCS);
    TPensionAccount* act = data ? data->Person().PensionAct() : nullptr;
    TPensionPlan* plan = act ? act->Plan() : nullptr;
    if (!plan)
        return;
    const TPromptConfigQuestionDefs& questions = plan->Custom().Questions;
    // Nothing to add when the plan's questions are off and none is meant for the menu. The items
    // of the former plan have already been removed above, so the menu is right in this case too.
    if (!questions.Active && questions.PELXVisibleCount() == 0)
        return;
    for (int i = 0; i < questions.PELXVisibleCount(); ++i)
    {
        const TPromptConfigQuestionDef* question = questions.GetPELXVisibleItem(i);
        if (!question || !question->Visible)
            continue;
        const int questionID = question->QuestionID;
        QAction* item = nullptr;
        // A question with a list of answers becomes a sub-menu in which one answer is down at a
        // time. Any other becomes a single tick item, answered by being checked or not.
        if (question->PELXMenuType == tmtSubmenu)
        {
            auto* sub = new QMenu(question->PELXMenuCaption.isEmpty() ? question->Question : question->PELXMenuCaption,
                                  FPlanMenu);
            sub->setObjectName(Name(u"dxbsiQuestion%1"_s.arg(questionID)));
            // One answer down at a time.
            auto* group = new QActionGroup(sub);
            for (const TPromptConfigQuestionDefAnswer* answer : question->Answers)
            {
                QAction* button = sub->addAction(answer->Text);
                button->setCheckable(true);
                button->setData(answer->AnswerID);
                group->addAction(button);
                // The two IDs are captured by value and not the question or answer itself, since
                // those belong to the plan and these actions are kept after this method returns.
                connect(button, &QAction::triggered, this, [this, questionID, id = answer->AnswerID] {
                    PlanAnswerChosen([=](TQGPersonData& d) { return d.SetPlanAnswer(questionID, id); });
                });
            }
            // The stored answer, or the default, is down when it opens.
            connect(sub, &QMenu::aboutToShow, sub, [this, sub, questionID] {
                TQGPersonData* d = FHost.PersonData(FCS);
                const int chosen = d ? d->PlanAnswer(questionID) : -1;
                for (QAction* button : sub->actions())
                    button->setChecked(button->data().toInt() == chosen);
            });
            item = sub->menuAction();
            item->setObjectName(sub->objectName());
        }
        else
        {
            item = new QAction(question->PELXMenuCaption.isEmpty() ? question->Question : question->PELXMenuCaption,
                               FPlanMenu);
            item->setObjectName(Name(u"dxbbQuestion%1"_s.arg(questionID)));
            item->setCheckable(true);
            item->setData(questionID);
            connect(item, &QAction::triggered, this, [this, questionID](bool aChecked) {
                PlanAnswerChosen([=](TQGPersonData& d) { return d.SetPlanAnswerChecked(questionID, aChecked); });
            });
            // The item is the context of this connection, so Qt ends it when the item is deleted
            // for another plan. With this object as context, the handler would stay on the lasting
            // plan menu and reach for a deleted item.
            connect(FPlanMenu, &QMenu::aboutToShow, item, [this, item, questionID] {
                TQGPersonData* d = FHost.PersonData(FCS);
                TPensionAccount* a = d ? d->Person().PensionAct() : nullptr;
                const TCustomQuestionAnswerValue* answer = a ? a->Custom().Answers.ByQuestionID(questionID) : nullptr;
                item->setChecked(answer && answer->Checked());
            });
        }
        // After the DB items, before the cash distribution items.
        FPlanMenu->insertAction(FPlanCashSection, item);
        FRetireCustomMenu.append(item);
    }
}

void TQGPersonDataFields::PlanAnswerChosen(const std::function<bool(TQGPersonData&)>& aSet)
{
    TQGPersonData* data = FHost.PersonData(FCS);
    if (FLockCount || !data)
        return;
    bool changed = false;
    // The answer is set inside the reaction, after the editors are saved. Which prompts a plan
    // shows can depend on its answers, so the form is brought up to date before the load and the
    // refresh. An answer that changes nothing leaves the form as it is.
    Changed(true, [&] {
        changed = aSet(*data);
        if (!changed)
            return;
        TPensionAccount* act = data->Person().PensionAct();
        if (TPensionPlan* plan = act ? act->Plan() : nullptr)
            FfrmCustomPrompts->UpdateCustomPrompts(plan->Custom());
    });
}

// ---------------------------------------------------------------- after a calculation

void TQGPersonDataFields::AfterCalcUpdateControls()
{
    UpdateRetireBalances();
    auto* prompts = Find<TLayoutGroup>(u"lgCustomPrompts"_s);
    // The balances are brought up to date in any case, while the prompts form is asked to follow
    // just when its group shows.
    if (prompts && !prompts->isHidden())
        FfrmCustomPrompts->AfterCalcUpdateControls();
}

void TQGPersonDataFields::UpdateRetireBalances()
{
    TQGPersonData* data = FHost.PersonData(FCS);
    auto* group = Find<TLayoutGroup>(u"lgDBRetireBalances"_s);
    if (!data || !group)
        return;
    const TQGRetireBalanceList list = QGRetireBalances(data->Person());
    // The rows are reused from one calculation to the next and merely brought to the right number,
    // which avoids building them again each time. With three rows held and one account to show,
    // the last two go and the first gets new text. Remove is called before the row object is
    // dropped.
    while (FRetireBalances.size() > list.Rows.size())
    {
        FRetireBalances.back()->Remove();
        FRetireBalances.pop_back();
    }
    while (FRetireBalances.size() < list.Rows.size())
    {
        auto row = std::make_unique<TQGRetireBalances>();
        row->CreateGroup(group);
        // Account names run longer than the row's caption room: they take
        // the caption column and wrap.
        QLabel* caption = row->liBalanceCaption->CaptionLabel();
        // These captions are not marked for the common column, so AlignRowCaptions does not widen
        // them. The fixed width makes a long name wrap instead of pushing the value to the right.
        caption->setFixedWidth(CaptionWidth);
        caption->setWordWrap(true);
        FRetireBalances.push_back(std::move(row));
    }
    for (std::size_t i = 0; i < list.Rows.size(); ++i)
        FRetireBalances[i]->UpdateValues(list.Rows[i].Name, list.Rows[i].Text);
    if (auto* caption = Find<TLayoutItem>(u"lliDBRetireBalancesCaption"_s))
    {
        caption->setVisible(!list.Caption.isEmpty());
        if (!list.Caption.isEmpty())
            caption->SetCaption(list.Caption);
    }
    // This can hide the distributions group after a calculation but does not show it again. That
    // is left to the next refresh, which sets visibility from the rules.
    if (auto* payout = Find<TLayoutGroup>(u"lgActPayout"_s); payout && !list.PayoutVisible)
        payout->setVisible(false);
}
