/*
 * Builds the household panel with its two person tabs and moves values between the editors and the
 * model in FData. On loading, the model is filled first and ShowValues and the person fields then
 * display it; on an edit, SaveEditors writes the editors back and ChangeReaction refreshes
 * visibility and emits DataChanged. FLockCount ties these paths together: while it is above zero,
 * ChangeReaction and the edit handlers return at once, so values set by code are not taken for
 * edits. UpdateControls reads the model and not the editors, so an edit has to be saved before the
 * controls are updated.
 */
#include "gap/ui/input/QGClientData.h"

#include "core/SetupPensionClass.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "database/DBEditDataSet.h"
#include "database/Masterdm.h"
#include "gap/QGPersonData.h"
#include "gap/QGPersonVisibility.h"
#include "gap/QGSocialSecurityModels.h"
#include "gap/ui/input/GapRetirePlanMenu.h"
#include "gap/ui/input/QGOptionDialogs.h"
#include "plans/RetirePerson.h"
#include "plans/plandata/PensionPlanData.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/SettingsBinder.h"

#include <QAction>
#include <QCheckBox>
#include <QScopeGuard>
#include <QTabBar>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Unscaled width; it goes through ScaleByFactor where it is used.
constexpr int HouseholdCaptionWidth = 150;

// Returns the editor it was given, so a call can wrap the creation of the editor and still yield
// the pointer to keep.
TCurrencyEdit* Ranged(TCurrencyEdit* aEdit, double aMin, double aMax, int aDecimals, const QString& aFormat)
{
    aEdit->Properties().SetMinValue(aMin);
    aEdit->Properties().SetMaxValue(aMax);
    aEdit->Properties().SetDecimalPlaces(aDecimals);
    aEdit->Properties().SetDisplayFormat(aFormat);
    aEdit->setMinimumWidth(100);
    aEdit->setMaximumWidth(140);
    KeepBesideCaption(aEdit);
    return aEdit;
}

// Sets a minimum, so a longer caption can still grow beyond it. A control without a layout item or
// caption label is left alone.
void CaptionWide(QWidget* aControl, int aWidth)
{
    if (TLayoutItem* item = LayoutItemOf(aControl); item && item->CaptionLabel())
        item->CaptionLabel()->setMinimumWidth(aWidth);
}

}   // namespace

// FData is declared before FBinder and FPersons, so it is built before them and destroyed after
// them; the editors and person fields work on records inside it. Keep that order of the members.
TframeQGClientData::TframeQGClientData(QWidget* aOwner, TdmMaster& aMaster, TdmFedPenData& aData,
                                       TRetireCalcs& aCalcs, const TDefaultSetup& aDefaults, TPensionConfig& aConfig,
                                       const TPensionPlanAbstracts* aCatalogue)
    : TPELXBaseFrame(aOwner), FMaster(aMaster), FModule(aData), FCalcs(aCalcs),
      FConfig(aConfig), FCatalogue(aCatalogue),
      FData(std::make_unique<TQGClientData>(aMaster, aData, aCalcs, aDefaults, aConfig)),
      FBinder(std::make_unique<TSettingsBinder>())
{
    setObjectName(u"frameQGClientData"_s);
    // Locked while the editors are built, so that signals raised on the way cannot reach
    // UpdateControls before the person fields exist.
    FLockCount = 1;
    BuildLayout();
    // Made after BuildLayout. The menu handlers connected there use this pointer, but run only
    // once the menu opens.
    FPlanVisibleMgr = std::make_unique<TRetirePlanMenuMgr>(this, false, &FConfig);
    FLockCount = 0;
}

TframeQGClientData::~TframeQGClientData()
{
    // Detaches the binder while it still exists: the members go first, the child widgets later in
    // the base class destructor.
    SetFormBinder(this, nullptr);
}

void TframeQGClientData::BuildLayout()
{
    // Attached before the first Bound call, which names the editor, the record and the property
    // but no binder.
    SetFormBinder(this, FBinder.get());
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"scrQGPersonData"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    box->addWidget(scroll);
    lcQGPersonData = new TLayoutControl;
    lcQGPersonData->setObjectName(u"lcQGPersonData"_s);
    scroll->setWidget(lcQGPersonData);
    TQGHouseholdInput* household = &FData->Household();

    // Both inflation layouts are always built, the pair of rates here and the single rate below.
    // UpdateControls shows or hides them from the SingleInflation setting.
    auto* inflation = AddLayoutGroup(lcQGPersonData, u"lgInflation2Rates"_s, u"Inflation"_s);
    lgInflation2Rates = inflation;
    curInflationPreRetire = Ranged(AddCurrencyEdit(inflation, u"curInflationPreRetire"_s, u"Before Retirement:"_s,
                                                   u"lciInflationPreRetire"_s),
                                   0, 12, 2, u",0.00%"_s);
    curInflationRetire = Ranged(AddCurrencyEdit(inflation, u"curInflationRetire"_s, u"During Retirement:"_s,
                                                u"lciInflationRetire"_s),
                                0, 12, 2, u",0.00%"_s);
    curInflation = Ranged(AddCurrencyEdit(lcQGPersonData, u"curInflation"_s, u"Inflation Rate"_s, u"lciInflation1Rate"_s),
                          0, 12, 2, u",0.00%"_s);
    lciInflation1Rate = LayoutItemOf(curInflation);
    Bound(curInflationPreRetire, household, u"PreRetireInflation"_s);
    Bound(curInflationRetire, household, u"RetireInflation"_s);
    Bound(curInflation, household, u"OneInflation"_s);
    lcbIncludeSpouse = AddLayoutCheckBox(lcQGPersonData, u"lcbIncludeSpouse"_s, u"Include Spouse in Illustration"_s);
    Bound(lcbIncludeSpouse, household, u"IncludeSpouse"_s);
    curNeedPercent = Ranged(AddCurrencyEdit(lcQGPersonData, u"curNeedPercent"_s,
                                            u"Percent of Income Needed in Retirement"_s, u"lciRetireNeed1Percent"_s),
                            10, 500, 2, u",0.00%"_s);
    curNeedDollars = Ranged(AddCurrencyEdit(lcQGPersonData, u"curNeedDollars"_s,
                                            u"Monthly Income Needed in Retirement in Today's Dollars"_s,
                                            u"lciRetireNeed1Dollar"_s),
                            0, 999999, 0, u"$,0"_s);
    Bound(curNeedPercent, household, u"NeedPercent"_s);
    Bound(curNeedDollars, household, u"NeedDollars"_s);
    // Read-only because its text is composed by the need popup; the figures behind it are changed
    // there through the trailing button.
    edtNeedBoth = AddTextEdit(lcQGPersonData, u"edtNeedBoth"_s, u"Percent of Income Needed in Retirement"_s,
                              u"lciRetireNeedBoth"_s);
    edtNeedBoth->setReadOnly(true);
    edtNeedBoth->setMaximumWidth(160);
    KeepBesideCaption(edtNeedBoth);
    lciRetireNeed1Percent = LayoutItemOf(curNeedPercent);
    lciRetireNeed1Dollar = LayoutItemOf(curNeedDollars);
    lciRetireNeedBoth = LayoutItemOf(edtNeedBoth);
    for (QWidget* w : std::initializer_list<QWidget*>{curInflation, curNeedPercent, curNeedDollars})
        CaptionWide(w, ScaleByFactor(HouseholdCaptionWidth));
    // The extra 30 is added after scaling and so stays the same at any scale factor.
    CaptionWide(edtNeedBoth, ScaleByFactor(HouseholdCaptionWidth) + 30);
    for (TCurrencyEdit* need : {curNeedPercent, curNeedDollars})
    {
        need->Properties().AddButton(bkEllipsis);
        // The editor is captured by value, so each button opens the popup at its own editor.
        need->Properties().SetOnButtonClick([this, need](QObject*, int) { OpenNeedPopup(need); });
    }
    auto* needBoth = new QAction(u"..."_s, edtNeedBoth);
    edtNeedBoth->addAction(needBoth, QLineEdit::TrailingPosition);
    connect(needBoth, &QAction::triggered, this, [this] { OpenNeedPopup(edtNeedBoth); });
    // Leaving one of these editors saves the whole panel, not just that editor. The flag is false
    // because the person fields need no visibility update for a household figure.
    for (TCurrencyEdit* edit : {curInflationPreRetire, curInflationRetire, curInflation, curNeedPercent, curNeedDollars})
        OnEditorExit(edit, [this] {
            if (FLockCount)
                return;
            SaveEditors();
            ChangeReaction(false);
        });
    // Connected to clicked and not toggled: clicked is not emitted by setChecked, so loading the
    // box from code does not run the handler.
    connect(lcbIncludeSpouse, &QCheckBox::clicked, this, &TframeQGClientData::IncludeSpouseClicked);

    lgClientSpouse = new QTabWidget;
    lgClientSpouse->setObjectName(u"lgClientSpouse"_s);
    lgClient = new TLayoutControl;
    lgClient->setObjectName(u"lgClient"_s);
    lgSpouse = new TLayoutControl;
    lgSpouse->setObjectName(u"lgSpouse"_s);
    // The order matters: UpdateControls addresses the client's tab as index 0 and the spouse's as
    // index 1.
    lgClientSpouse->addTab(lgClient, u"Client"_s);
    lgClientSpouse->addTab(lgSpouse, u"Spouse"_s);
    AddLayoutItem(lcQGPersonData, u"liClientSpouse"_s, QString(), lgClientSpouse);
    // Short input keeps its rows together at the top.
    lcQGPersonData->ContentLayout()->addStretch(1);
    // Only the tab on show claims its width: a tab widget is otherwise as
    // wide as its widest page, and the other person's plan fields would
    // push the panel into sideways scrolling.
    const auto sizeToCurrent = [this] {
        for (int i = 0; i < lgClientSpouse->count(); ++i)
            lgClientSpouse->widget(i)->setSizePolicy(i == lgClientSpouse->currentIndex() ? QSizePolicy::Preferred
                                                                                          : QSizePolicy::Ignored,
                                                     QSizePolicy::Preferred);
    };
    // Called once by hand because the tabs were added before the signal is connected.
    sizeToCurrent();
    // Connected before the signal below; Qt calls slots in the order of connection, so the page
    // sizes are set before listeners hear of the switch.
    connect(lgClientSpouse, &QTabWidget::currentChanged, this, sizeToCurrent);
    connect(lgClientSpouse, &QTabWidget::currentChanged, this, [this] { emit ClientSpouseFocusChanged(this); });

    FVisiblePlans = new QMenu(this);
    FVisiblePlans->setObjectName(u"dxpumVisiblePlans"_s);
    // The menu is filled at its first opening, and only with a catalogue. PrepareForPopup runs at
    // each opening.
    connect(FVisiblePlans, &QMenu::aboutToShow, this, [this] {
        if (!FPlanVisibleMgr->Initialized() && FCatalogue)
            FPlanVisibleMgr->InitMenu(FVisiblePlans, *FCatalogue);
        FPlanVisibleMgr->PrepareForPopup();
    });
    // Listeners are told when the menu closes, once for all the changes made while it was open,
    // and not at all when nothing changed.
    connect(FVisiblePlans, &QMenu::aboutToHide, this, [this] {
        if (FPlanVisibleMgr->DataChanged())
            emit PlanVisibiiltyChanged(this);
    });

    // The enum value is the index into the two-element FPersons, so csClient and csSpouse have to
    // be 0 and 1.
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        FPersons[cs] = std::make_unique<TQGPersonDataFields>(this, cs == csClient ? lgClient : lgSpouse, cs,
                                                             FData->Person(cs).Input(), *this);
        WirePerson(*FPersons[cs]);
    }

    // A new method and a new figure both count as data changes. A new display text only refreshes
    // edtNeedBoth.
    FfrmNeedMethod = new TfrmQGIncomeNeedMethod(this);
    connect(FfrmNeedMethod, &TfrmQGIncomeNeedMethod::NeedMethodChanged, this, &TframeQGClientData::NeedChanged);
    connect(FfrmNeedMethod, &TfrmQGIncomeNeedMethod::NeedChanged, this, &TframeQGClientData::NeedChanged);
    connect(FfrmNeedMethod, &TfrmQGIncomeNeedMethod::DisplayTextChanged, this, &TframeQGClientData::RefreshNeedText);
}

// Data changes pass through ChangeReaction and so respect the lock; the plan and setup signals are
// passed on directly, with this frame as the sender.
void TframeQGClientData::WirePerson(TQGPersonDataFields& aFields)
{
    connect(&aFields, &TQGPersonDataFields::DataChanged, this,
            [this](QObject*, bool aFlag) { ChangeReaction(aFlag); });
    // Each tab holds both birth dates, so an edit on one is mirrored to the other. With aWhich 0
    // on the client's tab, the client's own date becomes the spouse date on the spouse's tab; with
    // another value, the spouse date typed there becomes the spouse's own date.
    connect(&aFields, &TQGPersonDataFields::DOBChanged, this, [this](QObject*, TClientSpouse aCS, int aWhich) {
        TQGPersonDataFields& other = Person(aCS == csClient ? csSpouse : csClient);
        TQGPersonDataFields& self = Person(aCS);
        if (aWhich == 0)
            other.SetSpousesDOB(self.Input().DOB);
        else
            other.SetDOB(self.Input().SpouseDOB);
    });
    connect(&aFields, &TQGPersonDataFields::RetirePlanChanged, this, [this] { emit RetirePlanChanged(this); });
    connect(&aFields, &TQGPersonDataFields::EditSetup, this,
            [this](QObject*, const QString& aPage) { emit EditSetup1(this, aPage); });
    connect(&aFields, &TQGPersonDataFields::EditCustomRetirePlan, this,
            [this](QObject*, int aPlanID) { emit EditCustomRetirePlan(this, aPlanID); });
    if (auto* plan = aFields.Find<QWidget>(u"icbRetirePlan"_s))
    {
        // Qt emits customContextMenuRequested only under this policy. The position arrives in the
        // picker's coordinates, hence mapToGlobal. Both persons' pickers open the same menu.
        plan->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(plan, &QWidget::customContextMenuRequested, this,
                [this, plan](const QPoint& aAt) { FVisiblePlans->popup(plan->mapToGlobal(aAt)); });
    }
}

// ---------------------------------------------------------------- host

TQGVisibilityInput TframeQGClientData::VisibilitySettings(TClientSpouse aCS) const
{
    return FData->Person(aCS).VisibilityInput(FConfig);
}

// The facts are read from the model's person, which is first put on aPlanID when it is on another
// plan. Asking about a different plan therefore leaves the person on that plan, although the
// method is const.
TQGPlanFacts TframeQGClientData::PlanFacts(TClientSpouse aCS, int aPlanID) const
{
    TRetirePerson& person = FData->Person(aCS).Person();
    if (person.PlanID() != aPlanID)
        person.SetPlanID(aPlanID);
    return QGPlanFacts(person, aPlanID);
}

std::vector<std::pair<QString, int>> TframeQGClientData::RetirePlanItems() const
{
    std::vector<std::pair<QString, int>> items;
    bool hasNone = false;
    for (const TPlanPickerItem& item : FMaster.rptitmPensionPlansNoFed().Items)
    {
        hasNone = hasNone || item.PlanID == 0;
        items.emplace_back(item.Description, item.PlanID);
    }
    // Plan ID 0 stands for no plan. It is put first when the pick list lacks it, so a person
    // without a plan also finds an entry.
    if (!hasNone)
        items.insert(items.begin(), {u"None"_s, 0});
    // A person's plan that the pick list no longer offers (filtered out by
    // the plan settings) still shows under its name.
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        const int planID = FData->Person(cs).Input().PensionPlan_ID;
        // Searches the list as extended so far: if both persons have plan 57 and the pick list
        // lacks it, the client's pass appends it and the spouse's pass finds it, giving one entry.
        const bool listed =
            std::any_of(items.begin(), items.end(), [planID](const auto& aItem) { return aItem.second == planID; });
        if (!listed)
        {
            const TQGPlanFacts& facts = FData->Person(cs).PlanFacts();
            // The facts may still describe another plan; without the ID check its name could be
            // listed under this ID.
            if (facts.PlanID == planID && !facts.PlanName.isEmpty())
                items.emplace_back(facts.PlanName, planID);
        }
    }
    return items;
}

std::vector<std::pair<QString, int>> TframeQGClientData::PayoutMethodItems() const
{
    std::vector<std::pair<QString, int>> items;
    // The leading :: calls the free function; the unqualified name would find this method.
    for (const auto& [text, value] : ::PayoutMethodItems(QGOfferedPayoutMethods(FConfig.GetAvailablePayoutMethods({}))))
        items.emplace_back(text, value);
    return items;
}

std::vector<std::pair<QString, int>> TframeQGClientData::ScenarioItems(TClientSpouse aCS) const
{
    // The person fields put "None" first themselves.
    std::vector<std::pair<QString, int>> items;
    // Scenarios are offered for the client alone; the spouse gets an empty list, as does the
    // client when no models are set. The entry with ID -1 is left out.
    if (FSSModels && aCS == csClient)
        for (const auto& [id, text] : FSSModels->Items())
            if (id != -1)
                items.emplace_back(text, id);
    return items;
}

TEmploymentHistory* TframeQGClientData::PlanHistory(TClientSpouse aCS)
{
    return &FData->Person(aCS).Person().PlanHistory();
}

TDateTime TframeQGClientData::Today() const
{
    return Date();
}

TQGPersonData* TframeQGClientData::PersonData(TClientSpouse aCS)
{
    return &FData->Person(aCS);
}

// ---------------------------------------------------------------- operations

void TframeQGClientData::ShowValues()
{
    // Covers the household values only; callers load the person fields separately. The model must
    // be filled beforehand.
    FBinder->Load();
    const TQGHouseholdInput& h = FData->Household();
    // The need figures belong to the popup and not to bound editors, so they are copied by hand.
    // Dollar amounts change from Currency to double here and back in SaveEditors; a new need field
    // has to be added in both places.
    TIncomeNeedValues need;
    need.SetNeedMethod(h.NeedMethod);
    need.PercentFirst = h.PercentFirst;
    need.PercentBoth = h.PercentBoth;
    need.PercentSurvivor = h.PercentSurvivor;
    need.DollarFirst = h.DollarFirst.ToDouble();
    need.DollarBoth = h.DollarBoth.ToDouble();
    need.DollarSurvivor = h.DollarSurvivor.ToDouble();
    FfrmNeedMethod->Load(need);
}

void TframeQGClientData::SaveEditors()
{
    // Comes first because it writes IncludeSpouse into the household record, which is handed to
    // SetIncludeSpouse below.
    FBinder->Save();
    TIncomeNeedValues need;
    FfrmNeedMethod->Save(need);
    TQGHouseholdInput& h = FData->Household();
    h.NeedMethod = need.NeedMethod();
    h.PercentFirst = need.PercentFirst;
    h.PercentBoth = need.PercentBoth;
    h.PercentSurvivor = need.PercentSurvivor;
    h.DollarFirst = Currency(need.DollarFirst);
    h.DollarBoth = Currency(need.DollarBoth);
    h.DollarSurvivor = Currency(need.DollarSurvivor);
    FData->SetIncludeSpouse(h.IncludeSpouse);
    // Both persons are saved even when the spouse is not included, so the spouse's values are kept
    // for when the box is ticked again.
    for (TClientSpouse cs : {csClient, csSpouse})
        Person(cs).SaveData();
}

void TframeQGClientData::LoadData()
{
    ++FLockCount;
    for (TClientSpouse cs : {csClient, csSpouse})
        Person(cs).BeginUpdate();
    // The guard also runs if loading throws. The person fields end their update before the lock is
    // released, so a signal they raise at that point is still ignored.
    const auto unlock = qScopeGuard([this] {
        for (TClientSpouse cs : {csClient, csSpouse})
            Person(cs).EndUpdate();
        --FLockCount;
    });
    FData->LoadData();
    // Refreshed before the person fields load, so that ScenarioItems offers the current list.
    if (FSSModels)
        FSSModels->Update(FCalcs);
    ShowValues();
    Person(csClient).LoadData();
    // Asks whether the file has a spouse row, not whether the box is ticked, so an excluded
    // spouse's fields are loaded too.
    if (FMaster.HasSpouse())
        Person(csSpouse).LoadData();
    // Only notes that an update is due. AfterLoaded performs it through UpdateControls, which
    // clears the flag.
    FRequestUpdateControls = true;
}

// Call it after LoadData and outside any lock: under a lock UpdateControls would merely set the
// flag again.
void TframeQGClientData::AfterLoaded()
{
    setVisible(true);
    (SingleInflation() ? curInflation : curInflationPreRetire)->setFocus();
    UpdateControls(true);
    AfterCalcUpdateControls();
}

void TframeQGClientData::SaveData()
{
    // Saving the editors first includes a value in an editor that has not been left yet.
    SaveEditors();
    FData->SaveData();
}

void TframeQGClientData::AssignFromEditors()
{
    if (FLockCount)
        return;
    // Held during the transfer so that saving the editors cannot emit DataChanged, which could
    // start this transfer again from a listener.
    ++FLockCount;
    const auto unlock = qScopeGuard([this] { --FLockCount; });
    SaveEditors();
    // Follows SaveEditors because that stores the client's chosen SSModelID. Without models the
    // scenario is not touched.
    if (FSSModels)
        FData->SetScenario(FSSModels->Scenario(FData->Person(csClient).Input().SSModelID));
    FData->AssignFromEditors();
}

void TframeQGClientData::AssignToEditors(bool aAssignAll, const TRetireSavingsSolutionSet& aDataTypes,
                                         const QString& aActUniqueName)
{
    // The reverse of AssignFromEditors: values go from the projection case into the model, then
    // into the editors. The lock keeps the two from running inside one another.
    if (FLockCount)
        return;
    ++FLockCount;
    const auto unlock = qScopeGuard([this] { --FLockCount; });
    FData->AssignToEditors(aAssignAll, aDataTypes, aActUniqueName);
    ShowValues();
    Person(csClient).LoadData();
    // Reads the check box that ShowValues has just set, so it follows the newly assigned values.
    if (HasSpouse())
        Person(csSpouse).LoadData();
}

bool TframeQGClientData::GetDataErrors(QStringList* aMsgs)
{
    if (aMsgs)
        aMsgs->clear();
    // The checks run on the model, so the editors are written to it first, with or without a
    // message list.
    SaveEditors();
    return FData->GetDataErrors(aMsgs);
}

// Each person's visibility is settled before the calculated values are shown; the spouse is
// skipped when not included.
void TframeQGClientData::AfterCalcUpdateControls()
{
    Person(csClient).UpdateControls();
    Person(csClient).AfterCalcUpdateControls();
    if (HasSpouse())
    {
        Person(csSpouse).UpdateControls();
        Person(csSpouse).AfterCalcUpdateControls();
    }
}

void TframeQGClientData::UpdatePayoutMethods()
{
    // What the agent typed counts before the methods are held to the new set.
    SaveEditors();
    // The model swaps methods no longer offered before the boxes are refilled, so each box can
    // select a method it contains. With no swap, the boxes get the new set and no DataChanged
    // follows.
    const bool replaced = FData->UpdatePayoutMethods();
    for (TClientSpouse cs : {csClient, csSpouse})
        Person(cs).UpdatePayoutMethods();
    if (replaced)
        ChangeReaction(false);
}

bool TframeQGClientData::ResetCustomPlan()
{
    bool custom = Person(csClient).ResetCustomPlan();
    // The call stands left of || on purpose: the other way round, a custom client plan would
    // short-circuit it and leave the spouse's plan unreset.
    if (HasSpouse())
        custom = Person(csSpouse).ResetCustomPlan() || custom;
    if (custom)
        UpdateControls(true);
    return custom;
}

void TframeQGClientData::SetShowDetailFields(bool aValue)
{
    if (aValue == FShowDetailFields)
        return;
    FShowDetailFields = aValue;
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        // The model gets the flag before the fields update, as the visibility input is built from
        // the model's person. No DataChanged is emitted, since no value changes.
        FData->Person(cs).SetShowDetailFields(aValue);
        Person(cs).UpdateControls();
    }
}

TClientSpouse TframeQGClientData::ClientSpouseShowing() const
{
    // Without an included spouse the answer is the client, whichever page is current.
    return HasSpouse() && lgClientSpouse->currentWidget() == lgSpouse ? csSpouse : csClient;
}

bool TframeQGClientData::HasSpouse() const
{
    // The check box decides, not the file: a spouse row may exist while the spouse is excluded.
    // The box can be ahead of the model until SaveEditors runs.
    return lcbIncludeSpouse->isChecked();
}

bool TframeQGClientData::SingleInflation() const
{
    return FData->SingleInflation();
}

void TframeQGClientData::SetSingleInflation(bool aValue)
{
    if (aValue == FData->SingleInflation())
        return;
    FData->SetSingleInflation(aValue);
    // Changes which fields show, without emitting DataChanged.
    UpdateControls(false);
}

void TframeQGClientData::UpdateControls(bool aUpdateCS)
{
    // A request made under the lock is remembered in the flag, not carried out later by itself.
    if (FLockCount)
    {
        FRequestUpdateControls = true;
        return;
    }
    FRequestUpdateControls = false;
    const TQGPersonVisibility vis = QGHouseholdVisibility(FData->Household(), SingleInflation());
    // The item names have to match the object names given in BuildLayout; a name without a widget
    // is skipped. The tab widget and the spouse page are left out because they are handled through
    // the tab calls below.
    for (const QString& name : vis.Items())
    {
        const TQGItemState* state = vis.Item(name);
        auto* widget = lcQGPersonData->findChild<QWidget*>(name);
        if (!state || !widget || widget == lgSpouse || widget == lgClientSpouse)
            continue;
        widget->setVisible(state->Visible);
        // Captions are compared without regard to case, so one that differs only in case is kept
        // as it is.
        if (auto* item = qobject_cast<TLayoutItem*>(widget); item && !state->Caption.isEmpty() &&
                                                             item->Caption().compare(state->Caption, Qt::CaseInsensitive))
            item->SetCaption(state->Caption);
    }
    // The spouse's fields are a tab beside the client's; without the spouse
    // the client's fields stand alone.
    const bool spouse = vis.Visible(u"lgSpouse"_s);
    const TQGItemState* tabs = vis.Item(u"lgClientSpouse"_s);
    lgClientSpouse->setTabVisible(1, spouse);
    lgClientSpouse->tabBar()->setVisible(tabs && tabs->Tabbed);
    // Going back to the client's page keeps a hidden spouse page from staying current. With a
    // spouse, the combined need text is renewed instead.
    if (!spouse)
        lgClientSpouse->setCurrentIndex(0);
    else
        RefreshNeedText();
    if (aUpdateCS)
    {
        // The model learns whether the spouse takes part before the person fields work out what to
        // show.
        FData->SetIncludeSpouse(spouse);
        Person(csClient).UpdateControls();
        if (spouse)
            Person(csSpouse).UpdateControls();
    }
}

// The one place that emits DataChanged. The controls are brought up to date first, so listeners
// find the panel in its new state.
void TframeQGClientData::ChangeReaction(bool aUpdateCS)
{
    if (FLockCount)
        return;
    UpdateControls(aUpdateCS);
    emit DataChanged(this, aUpdateCS);
}

void TframeQGClientData::IncludeSpouseClicked()
{
    if (FLockCount)
        return;
    // A spouse without a person row yet (the client file's spouse is its
    // person row): the row is added and the spouse's values loaded before
    // the change is told.
    if (lcbIncludeSpouse->isChecked() && !FMaster.HasSpouse())
    {
        SaveEditors();
        FMaster.AddPerson(csSpouse);
        ++FLockCount;
        // Lives only to the end of this block. The lock has to be gone before the ChangeReaction
        // below, which would otherwise return without telling anyone.
        const auto unlock = qScopeGuard([this] { --FLockCount; });
        FData->LoadData();
        ShowValues();
        // ShowValues has just reloaded the box from the model, so the agent's tick is set again
        // before it is saved.
        lcbIncludeSpouse->setChecked(true);
        Person(csSpouse).LoadData();
    }
    SaveEditors();
    ChangeReaction(true);
}

void TframeQGClientData::NeedChanged()
{
    if (FLockCount)
        return;
    SaveEditors();
    ChangeReaction(true);
    // Done after ChangeReaction, because a change of method can switch which of the two editors is
    // visible.
    if (!HasSpouse())
        (curNeedPercent->isVisible() ? curNeedPercent : curNeedDollars)->setFocus();
}

void TframeQGClientData::RefreshNeedText()
{
    // Without a spouse the old text stays in place; UpdateControls renews it once the spouse is
    // included.
    if (HasSpouse())
        edtNeedBoth->setText(FfrmNeedMethod->GetDisplayText(true));
}

void TframeQGClientData::OpenNeedPopup(QWidget* aEditor)
{
    // Set at each opening, since the box may have changed since the last one.
    FfrmNeedMethod->SetShowIncomeNeedsEditors(HasSpouse());
    FfrmNeedMethod->DropDown(aEditor);
}
