/*
 * Holds the shared behaviour of the gap analysis pages, the registry of page classes and the list
 * of open pages. A class is registered in two registries, which DBCalcFormsToShow joins by class
 * name. An open page lists its controls in FControlArray, and SaveSettings and LoadSettings map
 * each one to a key in the settings text, so both must build identical keys. Dock panels take
 * another path: read at the first show, written by the destructor. Both paths name their section
 * through ClassName, which therefore has to be cached while the object is still whole.
 */
#include "gap/ui/DBCalcBase.h"

#include "core/Config.h"
#include "core/SetupPensionClass.h"
#include "core/SystemSetup.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "database/Masterdm.h"
#include "database/SetupReportsClass.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "gap/DBCalcTextTags.h"
#include "gap/GapChartConfig.h"
#include "gap/RetireActColors.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"

#include <QAbstractSeries>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMainWindow>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// How the view settings name a control's kind in its key. The names are
// those the agents' stored settings already use, so their keys stay valid.
enum TViewControlKind
{
    // Save and load both answer this kind with an Exception, so a control of a new class needs a
    // rule in KindOf before a page may list it.
    vckUnknown,
    vckMenu,
    vckAction,
    vckSeries,
    vckCheckBox,
    vckSpinEdit,
    vckImageCombo,
    vckCombo,
    vckEdit,
    vckCheckItem,
    vckRadioItem
};

// The order of the tests matters: the first cast that succeeds decides, and the static_casts in
// SaveControl and LoadControl rely on that answer.
TViewControlKind KindOf(QObject* aControl)
{
    if (qobject_cast<QMenu*>(aControl))
        return vckMenu;
    if (qobject_cast<QAction*>(aControl))
        return vckAction;
    if (qobject_cast<QAbstractSeries*>(aControl))
        return vckSeries;
    if (qobject_cast<QCheckBox*>(aControl))
        return vckCheckBox;
    if (qobject_cast<TSpinEdit*>(aControl) || qobject_cast<QSpinBox*>(aControl))
        return vckSpinEdit;
    // Must come before the plain combo test: an image combo is a QComboBox too and would otherwise
    // be stored by its shown text instead of its value.
    if (qobject_cast<TImageComboBox*>(aControl))
        return vckImageCombo;
    if (qobject_cast<QComboBox*>(aControl))
        return vckCombo;
    if (qobject_cast<TCustomEdit*>(aControl))
        return vckEdit;
    // A group box that is not checkable has no state to keep and ends as vckUnknown, which makes
    // saving or loading raise.
    if (auto* box = qobject_cast<QGroupBox*>(aControl); box && box->isCheckable())
        return vckCheckItem;
    if (qobject_cast<QRadioButton*>(aControl))
        return vckRadioItem;
    return vckUnknown;
}

// The class part of a control's key: "TcxCheckBox", "TcxCurrencyEdit" ...
QString KeyClassName(QObject* aControl, TViewControlKind aKind)
{
    // These are fixed words, not the real class names, so a control may change its C++ class
    // within one kind and still find its stored state.
    switch (aKind)
    {
    case vckAction: return u"TdxBarButton"_s;
    case vckCheckBox: return u"TcxCheckBox"_s;
    case vckSpinEdit: return u"TcxSpinEdit"_s;
    case vckImageCombo: return u"TcxImageComboBox"_s;
    case vckCombo: return u"TcxComboBox"_s;
    case vckCheckItem: return u"TdxLayoutCheckBoxItem"_s;
    case vckRadioItem: return u"TdxLayoutRadioButtonItem"_s;
    case vckEdit:
    {
        // TCurrencyEdit -> TcxCurrencyEdit.
        const QString name = QString::fromLatin1(aControl->metaObject()->className());
        // mid(1) drops the leading T before "Tcx" goes in front. A class name without that T is
        // used unchanged.
        return name.startsWith(u'T') ? u"Tcx"_s + name.mid(1) : name;
    }
    default: return QString::fromLatin1(aControl->metaObject()->className());
    }
}

// Class part and object name are joined without a separator: a check box named chkTax gets
// "TcxCheckBoxchkTax". Renaming the object cuts it off from its stored state, and two controls of
// one kind with the same name would share a key.
QString ControlKey(QObject* aControl, TViewControlKind aKind)
{
    return KeyClassName(aControl, aKind) + aControl->objectName();
}

// Every item of a menu that is no sub-menu and no separator, with its key
// "Menu Item: <menu name>\<sub-menu captions ...>\<caption>".
void ForEachMenuItem(QMenu* aMenu, const QString& aPath, const std::function<void(QAction*, const QString&)>& aProc)
{
    for (QAction* action : aMenu->actions())
    {
        if (action->isSeparator())
            continue;
        // The path grows by one caption per level: menu mnuView with sub-menu Charts and item
        // Legend gives "Menu Item: mnuView\Charts\Legend". Captions are part of the key, so
        // changing one makes the item start from its default again.
        if (QMenu* sub = action->menu())
            ForEachMenuItem(sub, aPath + u'\\' + action->text(), aProc);
        else
            aProc(action, u"Menu Item: "_s + aPath + u'\\' + action->text());
    }
}

// The item of an image combo box whose value reads as aText; -1 for none.
int IndexOfValueText(TImageComboBox* aBox, const QString& aText)
{
    // With equal values the first item wins. The comparison is on the value's text, since the
    // settings hold strings.
    for (int i = 0; i < aBox->ItemCount(); ++i)
        if (aBox->Item(i).Value.toString() == aText)
            return i;
    return -1;
}

// An image combo is stored by the value behind its item, so its captions may change without losing
// the choice. Other boxes are stored by the text they show.
QString ComboText(QComboBox* aBox, TViewControlKind aKind)
{
    if (aKind == vckImageCombo)
        return static_cast<TImageComboBox*>(aBox)->EditValue().toString();
    return aBox->currentText();
}

}   // namespace

// ---- TfrmDBCalcBaseFrame ----

TfrmDBCalcBaseFrame::TfrmDBCalcBaseFrame(QWidget* aComp, bool aAdvanced, TdmFedPenData* aPenData,
                                         TRetireCalcs* aRetireCalcs, TdmDBCalcs* aPenCalcs, const QString& aName)
    : TPELXBaseForm(aComp, aName), FDockSite(this), FAdvanced(aAdvanced), FRetireCalcs(aRetireCalcs),
      FdmDBCalcs(aPenCalcs), FdmPenData(aPenData)
{
    // The page is embedded in another window, so it goes without a frame of its own.
    SetBorderStyle(bsNone);
    FGapChartConfig = GetConfigAs<TGapChartConfig>(u"PensionSeriesClrs"_s);
    FPensionConfig = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
    FReportSetup = GetConfigAs<TReportsSetup>(u"Reports"_s);
    tmrLagAfterShow = new QTimer(this);
    tmrLagAfterShow->setObjectName(u"tmrLagAfterShow"_s);
    tmrLagAfterShow->setInterval(10000);
    // Fires once per start. DoShow starts it, so the ten seconds count from the latest show and
    // not from construction.
    tmrLagAfterShow->setSingleShot(true);
    // EnableDockAutoHide is virtual and is called when the timer fires, so a page's override runs.
    connect(tmrLagAfterShow, &QTimer::timeout, this, [this] { EnableDockAutoHide(); });
}

TfrmDBCalcBaseFrame::~TfrmDBCalcBaseFrame()
{
    // In a destructor a virtual call stays in this class, so a page's override of
    // SaveDockPanelSettings is not reached here. FDockSite still exists, because members are
    // destroyed after this body.
    SaveDockPanelSettings();
}

QString TfrmDBCalcBaseFrame::ClassPageDisplayName(const QString& aPageName)
{
    // Splits at the first bar: "Savings|Gap" gives "Gap", "A|B|C" gives "B|C", and a name that
    // ends with its first bar gives an empty text.
    const qsizetype bar = aPageName.indexOf(u'|');
    return bar < 0 ? aPageName : aPageName.mid(bar + 1);
}

void TfrmDBCalcBaseFrame::AfterCreate()
{
    SkinChanged();
}

TRetireSavingsSolutionSet TfrmDBCalcBaseFrame::GetConfigurableControls(TValueSetFor)
{
    return {};
}

void TfrmDBCalcBaseFrame::SetWorkingWith(TClientSpouse aValue)
{
    // Goes through the virtual setter, and before the new person is stored, so an override of
    // SetDirty still sees the old person in FClientSpouse. Setting the same person again changes
    // nothing.
    if (!FDirty && aValue != FClientSpouse)
        SetDirty(true);
    FClientSpouse = aValue;
}

// The first call fixes the answer for the object's life. It must not come from this class's
// constructor, where the meta-object is still the base's and the wrong name would be kept.
QString TfrmDBCalcBaseFrame::ClassName() const
{
    // Kept from the first call: inside the base's destructor the
    // meta-object is already the base's.
    if (FClassName.isEmpty())
        FClassName = QString::fromLatin1(metaObject()->className());
    return FClassName;
}

QString TfrmDBCalcBaseFrame::PageName() const
{
    // Finds the full page name, with any part before the bar. The settings section is built from
    // it, so renaming a page class's page leaves the old section behind.
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByClassName(ClassName());
    return c ? c->ClassPageName() : objectName();
}

QString TfrmDBCalcBaseFrame::GetSettingsSection() const
{
    return u"Gap Analysis: "_s + PageName();
}

// Null when there is no configuration object; the four load and save methods then do nothing and
// the controls keep their state.
TMemIniFile* TfrmDBCalcBaseFrame::SettingsText() const
{
    TConfig* config = GetConfig();
    return config ? config->INIFile() : nullptr;
}

// ---- dock site ----

void TfrmDBCalcBaseFrame::InitDockSite()
{
    // Called for its side effect: it caches the class name while the page's own meta-object still
    // answers, which the destructor needs later.
    ClassName();
    // UsesDockSite is virtual, so its answer depends on how far construction has come. The
    // descriptor's Create therefore calls this after the page's constructor has finished; a
    // constructor that uses MainArea settles it earlier.
    if (!FDockSite.Initialized())
        FDockSite.Init(UsesDockSite());
}

QWidget* TfrmDBCalcBaseFrame::MainArea()
{
    InitDockSite();
    return FDockSite.MainArea();
}

void TfrmDBCalcBaseFrame::SetMainContent(QWidget* aContent)
{
    QWidget* main = MainArea();
    if (!main)
        return;
    // The layout is made for the first content and reused after that. A second call adds its
    // widget below the first and does not replace it.
    if (!main->layout())
    {
        auto* layout = new QVBoxLayout(main);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    main->layout()->addWidget(aContent);
}

TDockPanel* TfrmDBCalcBaseFrame::CreateDockPanel(const QString& aName, const QString& aCaption)
{
    return FDockSite.CreateDockPanel(aName, aCaption);
}

// One section per panel and page class, such as "TfrmRetireYears_pnlOptions". Panels of one page
// need distinct object names to keep their states apart.
QString TfrmDBCalcBaseFrame::DockPanelSection(const TDockPanel& aPanel) const
{
    return ClassName() + u'_' + aPanel.objectName();
}

void TfrmDBCalcBaseFrame::LoadDockPanelSettings()
{
    if (TMemIniFile* ini = SettingsText())
        FDockSite.LoadLayout(*ini, [this](const TDockPanel& aPanel) { return DockPanelSection(aPanel); });
}

void TfrmDBCalcBaseFrame::SaveDockPanelSettings()
{
    if (TMemIniFile* ini = SettingsText())
        FDockSite.SaveLayout(*ini, [this](const TDockPanel& aPanel) { return DockPanelSection(aPanel); });
}

void TfrmDBCalcBaseFrame::EnableDockAutoHide()
{
    // The flag is not lowered again: once the first delay has run out, hiding and showing the page
    // leaves auto-hide enabled.
    FDockAutoHideEnabled = true;
}

void TfrmDBCalcBaseFrame::DoShow()
{
    TPELXBaseForm::DoShow();
    InitDockSite();
    // Stored panel states are read at the first show only; reading them again would undo what the
    // agent has since arranged. A page without a used dock site skips this.
    if (!FPageAlreadyShown && FDockSite.Used())
        LoadDockPanelSettings();
    FPageAlreadyShown = true;
    // Starting a running timer restarts it: a page shown again after 6 seconds enables auto-hide
    // 10 seconds after that second show.
    tmrLagAfterShow->start();
}

// ---- view settings ----

void TfrmDBCalcBaseFrame::SaveSettings()
{
    TMemIniFile* ini = SettingsText();
    if (!ini)
        return;
    const QString section = GetSettingsSection();
    // Emptying the section first removes the keys of controls the page no longer lists.
    ini->EraseSection(section);
    for (const QPointer<QObject>& control : FControlArray)
        if (control)
            SaveControl(*ini, section, control);
}

// Each known kind returns from its own case, so only vckUnknown reaches the throw at the end. Any
// change to a key here needs the same change in LoadControl.
void TfrmDBCalcBaseFrame::SaveControl(TCustomIniFile& aIni, const QString& aSection, QObject* aControl)
{
    const TViewControlKind kind = KindOf(aControl);
    switch (kind)
    {
    case vckMenu:
        ForEachMenuItem(static_cast<QMenu*>(aControl), aControl->objectName(),
                        [&](QAction* aItem, const QString& aKey) { aIni.WriteBool(aSection, aKey, aItem->isChecked()); });
        return;
    case vckAction:
        aIni.WriteBool(aSection, ControlKey(aControl, kind) + u"_Down"_s, static_cast<QAction*>(aControl)->isChecked());
        return;
    // The key leaves out the series' class, so a line series may become an area series under the
    // same object name and keep its visibility.
    case vckSeries:
        aIni.WriteBool(aSection, u"Series: "_s + aControl->objectName(),
                       static_cast<QAbstractSeries*>(aControl)->isVisible());
        return;
    case vckCheckBox:
        aIni.WriteBool(aSection, ControlKey(aControl, kind), static_cast<QCheckBox*>(aControl)->isChecked());
        return;
    case vckSpinEdit:
    {
        // The settings hold whole numbers, so a TSpinEdit loses its fraction: 2.4 is stored as 2
        // and 2.5 as 3, because lround rounds halves away from zero.
        const int value = qobject_cast<TSpinEdit*>(aControl)
                              ? static_cast<int>(std::lround(static_cast<TSpinEdit*>(aControl)->Value()))
                              : static_cast<QSpinBox*>(aControl)->value();
        aIni.WriteInteger(aSection, ControlKey(aControl, kind), value);
        return;
    }
    case vckImageCombo:
    case vckCombo:
        aIni.WriteString(aSection, ControlKey(aControl, kind), ComboText(static_cast<QComboBox*>(aControl), kind));
        return;
    case vckEdit:
        aIni.WriteString(aSection, ControlKey(aControl, kind),
                         static_cast<TCustomEdit*>(aControl)->EditValue().toString());
        return;
    case vckCheckItem:
        aIni.WriteBool(aSection, ControlKey(aControl, kind), static_cast<QGroupBox*>(aControl)->isChecked());
        return;
    case vckRadioItem:
        aIni.WriteBool(aSection, ControlKey(aControl, kind), static_cast<QRadioButton*>(aControl)->isChecked());
        return;
    case vckUnknown: break;
    }
    throw Exception(u"Unable to save settings for control class: "_s +
                    QString::fromLatin1(aControl->metaObject()->className()));
}

void TfrmDBCalcBaseFrame::LoadSettings()
{
    TMemIniFile* ini = SettingsText();
    if (!ini)
        return;
    ini->EraseSection(u"Pension Overview: "_s + PageName());
    // A counter rather than a flag, so that nested loads work: the inner one goes from 2 back to 1
    // and IsLoadingSettings stays true until the outer one ends.
    ++FLoadingSettings;
    // Lowers the counter on every way out, including the Exception LoadControl raises for an
    // unknown control. Without it the page would go on ignoring its controls' events.
    auto lower = qScopeGuard([this] { --FLoadingSettings; });
    const QString section = GetSettingsSection();
    for (const QPointer<QObject>& control : FControlArray)
        if (control)
            LoadControl(*ini, section, control);
}

void TfrmDBCalcBaseFrame::LoadControl(const TCustomIniFile& aIni, const QString& aSection, QObject* aControl)
{
    const TViewControlKind kind = KindOf(aControl);
    switch (kind)
    {
    // Menu items, actions and series are set without a signal blocker, so their handlers do run.
    // They have to ask IsLoadingSettings to tell a load from a click.
    case vckMenu:
        ForEachMenuItem(static_cast<QMenu*>(aControl), aControl->objectName(), [&](QAction* aItem, const QString& aKey) {
            aItem->setChecked(aIni.ReadBool(aSection, aKey, aItem->isChecked()));
        });
        return;
    case vckAction:
    {
        auto* action = static_cast<QAction*>(aControl);
        action->setChecked(aIni.ReadBool(aSection, ControlKey(aControl, kind) + u"_Down"_s, action->isChecked()));
        return;
    }
    case vckSeries:
    {
        auto* series = static_cast<QAbstractSeries*>(aControl);
        series->setVisible(aIni.ReadBool(aSection, u"Series: "_s + aControl->objectName(), series->isVisible()));
        return;
    }
    case vckImageCombo:
    case vckCombo:
    {
        // Read without the box's change handlers firing.
        auto* box = static_cast<QComboBox*>(aControl);
        // The blocker stays until the end of this case, so it also covers the fallback to the
        // first item below.
        const QSignalBlocker blocker(box);
        const QString text = aIni.ReadString(aSection, ControlKey(aControl, kind), ComboText(box, kind));
        // An empty text, whether stored or current, picks nothing, and the box keeps its present
        // item.
        if (!text.isEmpty())
        {
            if (kind == vckImageCombo)
                box->setCurrentIndex(IndexOfValueText(static_cast<TImageComboBox*>(box), text));
            else if (box->isEditable())
                box->setEditText(text);
            else
                box->setCurrentIndex(box->findText(text));
        }
        // A stored choice that a fixed list no longer contains gives index -1, and the first item
        // takes its place. An empty box stays at -1.
        if (box->currentIndex() < 0 && box->count() > 0)
            box->setCurrentIndex(0);
        return;
    }
    case vckCheckBox:
    {
        auto* box = static_cast<QCheckBox*>(aControl);
        const QSignalBlocker blocker(box);
        box->setChecked(aIni.ReadBool(aSection, ControlKey(aControl, kind), box->isChecked()));
        return;
    }
    case vckSpinEdit:
    {
        const QSignalBlocker blocker(aControl);
        if (auto* spin = qobject_cast<TSpinEdit*>(aControl))
            spin->SetValue(aIni.ReadInteger(aSection, ControlKey(aControl, kind),
                                            static_cast<int>(std::lround(spin->Value()))));
        else
        {
            auto* box = static_cast<QSpinBox*>(aControl);
            box->setValue(aIni.ReadInteger(aSection, ControlKey(aControl, kind), box->value()));
        }
        return;
    }
    case vckEdit:
    {
        auto* edit = static_cast<TCustomEdit*>(aControl);
        const QSignalBlocker blocker(edit);
        const QString text = aIni.ReadString(aSection, ControlKey(aControl, kind), edit->EditValue().toString());
        // An empty stored text leaves the editor's present value as it is; it does not clear the
        // editor.
        if (!text.isEmpty())
            edit->SetEditValue(text);
        return;
    }
    case vckCheckItem:
    {
        auto* box = static_cast<QGroupBox*>(aControl);
        const QSignalBlocker blocker(box);
        box->setChecked(aIni.ReadBool(aSection, ControlKey(aControl, kind), box->isChecked()));
        return;
    }
    case vckRadioItem:
    {
        auto* button = static_cast<QRadioButton*>(aControl);
        const QSignalBlocker blocker(button);
        // In an exclusive group Qt refuses to uncheck the checked button, so a stored false has no
        // effect on it. The switch happens when the button stored as true is loaded.
        button->setChecked(aIni.ReadBool(aSection, ControlKey(aControl, kind), button->isChecked()));
        return;
    }
    case vckUnknown: break;
    }
    throw Exception(u"Unable to load settings for control class: "_s +
                    QString::fromLatin1(aControl->metaObject()->className()));
}

// ---- account colours ----

TRetireActColorMgr& TfrmDBCalcBaseFrame::ActColorMgr()
{
    // The window's shared manager comes first, so that its pages draw an account in the same
    // colour. The page's own is made on first need and is ignored once a shared one is set.
    if (FActColorMgr)
        return *FActColorMgr;
    if (!FOwnActColorMgr)
        FOwnActColorMgr = std::make_unique<TRetireActColorMgr>(FGapChartConfig);
    return *FOwnActColorMgr;
}

void TfrmDBCalcBaseFrame::UpdateDisplay(TPensionActionState)
{
    InitActColors();
}

void TfrmDBCalcBaseFrame::InitActColors()
{
    if (!FRetireCalcs)
        return;
    TRetireAccounts accounts(&FRetireCalcs->ActMgr());
    // The filter keeps accounts for which it returns true, so side funds get no colour of their
    // own from here.
    FRetireCalcs->RetireValues().GetAccounts(
        accounts, [](TRetireAccount* aAct) { return aAct->RetireAccountType() != ratSideFund; });
    std::vector<const TRetireAccount*> acts;
    for (int i = 0; i < accounts.Count(); ++i)
        acts.push_back(accounts[i]);
    ActColorMgr().InitActColors(acts);
}

TColor TfrmDBCalcBaseFrame::GetActChartColor(const TRetireAccount& aAct)
{
    // Without a case or chart settings the answer is 0, which is black in $BBGGRR.
    if (!FGapChartConfig || !FRetireCalcs)
        return 0;
    // The :: is needed because this method's name hides the free function.
    return ::GetActChartColor(*FGapChartConfig, ActColorMgr(), *FRetireCalcs, aAct);
}

// ---- persons and texts ----

void TfrmDBCalcBaseFrame::DoCalcValueChanged(TPensionCalcValuesAction aAction,
                                             const TRetireSavingsSolutionSet& aDataType,
                                             const QString& aActUniqueName)
{
    // Without a handler the change is dropped silently; the page itself is passed as the sender.
    if (FOnCalcValueChanged)
        FOnCalcValueChanged(this, aAction, aDataType, aActUniqueName);
}

TRetirePersonBase* TfrmDBCalcBaseFrame::GetCurrentPerson() const
{
    if (!FRetireCalcs)
        return nullptr;
    return FClientSpouse == csSpouse ? FRetireCalcs->Spouse() : FRetireCalcs->Client();
}

void TfrmDBCalcBaseFrame::GetPersonFirstName(TClientSpouse aCS, QString& aName) const
{
    const QString word = QString(ClientSpouseText[aCS == csSpouse ? 1 : 0]);
    // The word for the role goes along as the default, and it is the whole answer when no data
    // module is set.
    aName = FMaster ? FMaster->GetPersonsFirstName(aCS, word) : word;
}

namespace {

// The person's pay periods a year; 12 without a case or person.
int PayPerYearOf(TRetireCalcs* aCalcs, TClientSpouse aCS)
{
    TRetirePersonBase* person = !aCalcs ? nullptr : aCS == csSpouse ? aCalcs->Spouse() : aCalcs->Client();
    return person ? person->PayPerYear() : 12;
}

}   // namespace

void TfrmDBCalcBaseFrame::GetAddSavingsCaption(TClientSpouse aCS, QString& aText) const
{
    const TAddSavingsFreq freq = FPensionConfig ? FPensionConfig->AddSavingsFreq() : asfMonthly;
    const int payPerYear = std::max(1, PayPerYearOf(FRetireCalcs, aCS));
    // Both conditions must hold. With 26 pay periods and savings that follow the paycheck the
    // caption speaks of the paycheck; with 12 a paycheck is a month, so the monthly caption fits
    // either way. Without settings the frequency counts as monthly.
    if (freq != asfMonthly && payPerYear != 12)
        aText = u"Additional Savings per %1's Paycheck"_s.arg(ClientSpouseText[aCS == csSpouse ? 1 : 0]);
    else
        aText = u"Additional Monthly Savings"_s;
}

void TfrmDBCalcBaseFrame::GetAddSavingsStartCaption(TClientSpouse aCS, bool aWithCaption, QString& aText, int aMonths)
{
    aText.clear();
    if (aWithCaption)
        GetAddSavingsCaption(aCS, aText);
    // The leading space is added even without a caption, so the caller can append the text to its
    // own.
    aText += u" Starting in "_s;
    // 18 gives "18 Months", 1 gives "1 Month", 12 gives "1 Year" and 24 gives "2 Years". Zero is a
    // multiple of 12 too and gives "0 Years".
    if (aMonths % 12 != 0)
        aText += QString::number(aMonths) + (aMonths == 1 ? u" Month"_s : u" Months"_s);
    else
    {
        const int years = aMonths / 12;
        aText += QString::number(years) + (years == 1 ? u" Year"_s : u" Years"_s);
    }
}

bool TfrmDBCalcBaseFrame::RetireDatesDiffer() const
{
    // Without a case or a spouse there is nothing to compare, and the spouse must not be read
    // below.
    if (!FRetireCalcs || !FRetireCalcs->HasSpouse())
        return false;
    // A date that compares with nothing (not a number) counts as different.
    return !(FRetireCalcs->Client()->RetireDate() == FRetireCalcs->Spouse()->RetireDate());
}

void TfrmDBCalcBaseFrame::GetAddSavingsMsg(TClientSpouse aCS, QString& aText) const
{
    const TAddSavingsFreq freq = FPensionConfig ? FPensionConfig->AddSavingsFreq() : asfMonthly;
    aText = TRetireAddSavingsMsg::AddSavingsMsg(FRetireCalcs && FRetireCalcs->HasSpouse(), RetireDatesDiffer(), aCS,
                                                PayPerYearOf(FRetireCalcs, aCS), freq);
}

void TfrmDBCalcBaseFrame::ProcessTextTags(TRetirePersonBase& aPerson, const QString& aTag, QString& aText,
                                          TVariableParameters& aParams)
{
    // Without a case the tag stays visible in the text as "Unknown Tag<name>" instead of
    // vanishing.
    aText = FRetireCalcs ? ::ProcessTextTags(FMaster, *FRetireCalcs, aPerson, aTag, aParams)
                         : u"Unknown Tag<%1>"_s.arg(aTag);
}

QString TfrmDBCalcBaseFrame::ExpandNote(TRetirePersonBase& aPerson, const QString& aNote)
{
    return ExpandTextTags(aNote, [&](const QString& aTag, TVariableParameters& aParams) {
        QString text;
        // Each tag goes through the virtual ProcessTextTags, so tags a page adds in its override
        // work in notes too.
        ProcessTextTags(aPerson, aTag, text, aParams);
        return text;
    });
}

// ---- TfrmDBCalcBaseFrameClassList ----

void TfrmDBCalcBaseFrameClassList::Add(const TfrmDBCalcBaseFrameClass& aClass)
{
    FItems.push_back(aClass);
    // A stable sort keeps equal orders as registered: 30 (A), 10 (B), 30 (C) becomes B, A, C.
    // Adding can move the elements, so pointers from GetByClassName and DBCalcFormsToShow must not
    // be held across a later registration.
    std::stable_sort(FItems.begin(), FItems.end(), [](const TfrmDBCalcBaseFrameClass& a, const TfrmDBCalcBaseFrameClass& b) {
        return a.ClassPageOrder() < b.ClassPageOrder();
    });
}

const TfrmDBCalcBaseFrameClass* TfrmDBCalcBaseFrameClassList::GetByClassName(const QString& aClassName) const
{
    for (const TfrmDBCalcBaseFrameClass& c : FItems)
        if (SameText(c.ClassName(), aClassName))
            return &c;
    return nullptr;
}

const TfrmDBCalcBaseFrameClass* TfrmDBCalcBaseFrameClassList::GetByPageName(const QString& aPageName) const
{
    // Compares with the part after the bar: a page named "Savings|Gap" is found as "Gap".
    // TfrmDBCalcBaseFrames::ByCaption wants the full name instead.
    for (const TfrmDBCalcBaseFrameClass& c : FItems)
        if (SameText(c.ClassPageDisplayName(), aPageName))
            return &c;
    return nullptr;
}

int TfrmDBCalcBaseFrameClassList::IndexByClass(const TfrmDBCalcBaseFrameClass& aClass) const
{
    // This comparison respects case, unlike the two searches above.
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<std::size_t>(i)].ClassName() == aClass.ClassName())
            return i;
    return -1;
}

TfrmDBCalcBaseFrameClassList& GetDBCalcFrameClasses()
{
    // A function-local static exists from the first call on, so registration does not depend on
    // the order in which other globals are initialised.
    static TfrmDBCalcBaseFrameClassList classes;
    return classes;
}

void RegisterDBCalcForm(const TfrmDBCalcBaseFrameClass& aClass)
{
    GetDBCalcFrameClasses().Add(aClass);
    // This is the overload for the metadata alone, not a recursion. Both registries need the
    // class, since DBCalcFormsToShow takes the order from one and the descriptor from the other.
    RegisterDBCalcForm(aClass.Meta);
}

void ClearDBCalcForms()
{
    // Descriptor pointers handed out earlier are invalid after this.
    GetDBCalcFrameClasses().Clear();
    GetDBCalcFormClasses().Clear();
}

std::vector<const TfrmDBCalcBaseFrameClass*> DBCalcFormsToShow(const TPensionConfig& aConfig, bool aDebug)
{
    std::vector<const TfrmDBCalcBaseFrameClass*> result;
    for (const TDBCalcPageClass* page : CalcPagesToShow(aConfig.AnalysisWindows(), GetDBCalcFormClasses(), aDebug))
        if (const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByClassName(page->ClassName))
            result.push_back(c);
    return result;
}

// ---- TfrmDBCalcBaseFrames ----

TfrmDBCalcBaseFrames::~TfrmDBCalcBaseFrames()
{
    Clear();
}

void TfrmDBCalcBaseFrames::Add(TfrmDBCalcBaseFrame* aPage)
{
    // Takes ownership. The order of the calls is the order of the indexes, and the loops below use
    // each pointer untested, so null must not be added.
    FPages.push_back(aPage);
}

void TfrmDBCalcBaseFrames::Clear()
{
    std::vector<TfrmDBCalcBaseFrame*> pages;
    // The list is emptied before the first delete, so code that runs while a page is destroyed
    // finds no half-deleted pages in it. A deleted widget also leaves its Qt parent, which then
    // does not delete it again; the pages must be cleared here before that parent goes.
    pages.swap(FPages);
    for (TfrmDBCalcBaseFrame* page : pages)
        delete page;
}

TfrmDBCalcBaseFrame* TfrmDBCalcBaseFrames::ByCaption(const QString& aCaption) const
{
    for (TfrmDBCalcBaseFrame* page : FPages)
        if (SameText(page->PageName(), aCaption))
            return page;
    return nullptr;
}

TfrmDBCalcBaseFrame* TfrmDBCalcBaseFrames::GetByClass(const TfrmDBCalcBaseFrameClass& aClass) const
{
    const int i = IndexByClass(aClass);
    return i < 0 ? nullptr : FPages[static_cast<std::size_t>(i)];
}

int TfrmDBCalcBaseFrames::IndexByClass(const TfrmDBCalcBaseFrameClass& aClass) const
{
    // IsInstance is a dynamic_cast, so a page of a derived class matches as well and the first
    // match in tab order wins. A descriptor without the function matches nothing.
    for (int i = 0; i < Count(); ++i)
        if (aClass.IsInstance && aClass.IsInstance(FPages[static_cast<std::size_t>(i)]))
            return i;
    return -1;
}

TfrmDBCalcBaseFrame* TfrmDBCalcBaseFrames::GetByClassName(const QString& aClassName) const
{
    for (TfrmDBCalcBaseFrame* page : FPages)
        if (SameText(page->ClassName(), aClassName))
            return page;
    return nullptr;
}

void TfrmDBCalcBaseFrames::DirtyPages()
{
    for (TfrmDBCalcBaseFrame* page : FPages)
        page->SetDirty(true);
}

void TfrmDBCalcBaseFrames::SaveSettings()
{
    for (TfrmDBCalcBaseFrame* page : FPages)
        page->SaveSettings();
}

void TfrmDBCalcBaseFrames::Shutdown()
{
    for (TfrmDBCalcBaseFrame* page : FPages)
        page->Shutdown();
}
