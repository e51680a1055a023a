#include "gap/ui/window/QuickGap.h"

#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/DefaultSetup.h"
#include "core/SetupPensionClass.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "core/ui/GapAnalysisPrintConfig.h"
#include "database/Masterdm.h"
#include "database/DBEditDataSet.h"
#include "database/DBRecord.h"
#include "database/DatasetFields.h"
#include "database/modules/GapAnalysisDM.h"
#include "database/modules/GapAnalysisRows.h"
#include "plans/accounts/PensionAccount.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireActDistMgr.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/rules/RetireCalcSettings.h"
#include "gap/GAdmCalcs.h"
#include "gap/ui/QuickGapCreatingCalcPages.h"
#include "reports/CaptureList.h"
#include "gap/ui/input/OtherAccountsFrame.h"
#include "gap/ui/input/QGClientData.h"
#include "gap/ui/window/QuickGapLogic.h"
#include "plans/RetirePerson.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Ribbon.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/ShellMessages.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr const char* PageProperty = "CalcPage";
constexpr int InputFrameWidth = 520;

// The page class's 16 x 16 picture from the program's resources; none
// when the program does not carry it.
QIcon ClassIcon(const TfrmDBCalcBaseFrameClass& aClass)
{
    QIcon icon;
    if (aClass.ImageName)
        if (const QString file = u":/png/"_s + aClass.ImageName(cis16x16); QFile::exists(file))
            icon.addFile(file);
    return icon;
}

TfrmDBCalcBaseFrame* PageOfTab(QWidget* aTab)
{
    if (!aTab)
        return nullptr;
    return qobject_cast<TfrmDBCalcBaseFrame*>(aTab->property(PageProperty).value<QObject*>());
}

}   // namespace

const TCalculateFormClass& TfrmQuickGap::CalcClass()
{
    static const TCalculateFormClass cls = [] {
        TCalculateFormClass c;
        c.ClassName = u"TfrmQuickGap"_s;
        c.Name = u"Duruz Edi"_s;
        c.ShortName = u"Duruz Edi"_s;
        c.KeyTip = u"Q"_s;
        c.CalcDescription =
            u"Calculates quick needs analysis for client and spouse.  Includes many public pension plans and other accounts."_s;
        c.ResourceName = u"QUICKGAP"_s;
        c.ShortCut = QKeyCombination(Qt::ControlModifier, Qt::Key_Q).toCombined();
        c.CalculatorOrder = 200;
        c.GroupID = 101;
        c.CalcType = tctQuickGap;
        c.ReportType = u"PENSION"_s;
        c.DefaultReportIds = u"1175, 1178, 1182, 1327, 1362"_s;
        c.ReportDescription = u"Retirement Gap"_s;
        c.OtherReportTypes = treUnassigned;
        c.Create = [](QWidget* aOwner, TdmMaster& aMaster) -> TCalculateForm* {
            return new TfrmQuickGap(aMaster, aOwner);
        };
        return c;
    }();
    return cls;
}

void RegisterQuickGapCalculator()
{
    RegisterCalculateFormClass(TfrmQuickGap::CalcClass());
}

void UnregisterQuickGapCalculator()
{
    UnregisterCalculateFormClass(TfrmQuickGap::CalcClass());
}

// ---------------------------------------------------------------- construction

TfrmQuickGap::TfrmQuickGap(TdmMaster& aMaster, QWidget* aOwner)
    : TCalculateForm(CalcClass(), aMaster, aOwner, u"frmQuickGap"_s)
{
    setWindowTitle(u"Duruz Edi"_s);
    FPensionConfig = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
    if (!FPensionConfig)
        throw Exception(u"The gap analysis settings are not available."_s);
    FCalcPages = std::make_unique<TfrmDBCalcBaseFrames>();
    FLoading = 1;

    // The projection case: the agent's percent-of-income need and default
    // distribution order.
    FPersonKind = std::make_unique<TRetirePersonKind>();
    FRetireCalcs = std::make_unique<TRetireCalcs>(false, FPersonKind.get());
    FRetireCalcs->RetireValues().IncomeModels().SetIncomeMethod(ritnmPercent);
    FRetireCalcs->RetireValues().DistMgr().AssignDefaultsDist(FPensionConfig->ActDist());
    FdmPensionData = std::make_unique<TdmFedPenData>(Master(), FRetireCalcs.get(), false);
    FdmDBCalcs = std::make_unique<TdmDBCalcs>(*FRetireCalcs, &Master());

    BuildRibbon();
    ConfigureControls();
    FtmrCreateActiveCalcPage = new QTimer(this);
    FtmrCreateActiveCalcPage->setObjectName(u"tmrCreateActiveCalcPage"_s);
    FtmrCreateActiveCalcPage->setInterval(5);
    FtmrCreateActiveCalcPage->setSingleShot(true);
    connect(FtmrCreateActiveCalcPage, &QTimer::timeout, this, [this] { tmrCreateActiveCalcPageTimer(); });
    FtmrUpdate = new QTimer(this);
    FtmrUpdate->setSingleShot(true);
    FtmrUpdate->setInterval(0);
    connect(FtmrUpdate, &QTimer::timeout, this, [this] { FlushPendingUpdate(); });

    FpgcMain->setCurrentIndex(0);
    connect(FpgcMain, &QTabWidget::currentChanged, this, [this](int aIndex) { pgcMainChange(aIndex); });
    FLoading = 0;
    FLoadingData = false;
    ConfigureCalcPages();
    FStartCalcDragPageIdx = -1;
    ConfigMenuing();
    setProperty("HelpContext", HelpContext);
    FpgcCalcPages->setProperty("HelpContext", CalcPagesHelpContext);
}

TfrmQuickGap::~TfrmQuickGap()
{
    FDestroying = true;
    FtmrUpdate->stop();
    FtmrCreateActiveCalcPage->stop();
    if (FframeOtherActs)
        FframeOtherActs->SaveConfig();
    FPrintCfg.reset();
    FpgcCalcPages->disconnect(this);
    FpgcMain->disconnect(this);
    FCalcPages->Shutdown();
    FCalcPages->SaveSettings();
    // The pages go before the frames and the case they read.
    FframeLastCalcPage = nullptr;
    FCalcPages.reset();
    delete FframeDataEntry;
    FframeDataEntry = nullptr;
    delete FframeOtherActs;
    FframeOtherActs = nullptr;
    FdmDBCalcs.reset();
    FdmPensionData.reset();
    FRetireCalcs.reset();
}

void TfrmQuickGap::BuildRibbon()
{
    // The window's settings commands. None of them changes the analysis
    // here, so every bar is hidden and with them the ribbon's tab.
    FdxRibbon = new TRibbon(ClientArea());
    FdxRibbon->setObjectName(u"dxRibbon"_s);
    TRibbonTab* tab = FdxRibbon->AddTab(u"dxrbtQuickGap"_s, u"Duruz Edi Settings"_s);
    tab->setProperty("KeyTip", u"G"_s);
    const auto bar = [&](const QString& aName, const QString& aCaption, const QStringList& aButtons) {
        TRibbonGroup* group = tab->AddGroup(aName, aCaption);
        for (const QString& caption : aButtons)
        {
            auto* a = new QAction(caption, this);
            group->AddButton(a);
        }
        group->setVisible(false);
        return group;
    };
    bar(u"barAssetClasses"_s, u"Asset Classes"_s, {u"Track"_s, u"Ignore"_s});
    bar(u"barDataEntryMode"_s, u"Data Entry Mode"_s, {u"Personal Retirement Plan"_s, u"Standard"_s});
    bar(u"barReportType"_s, u"Report Type"_s, {u"Retail"_s, u"Institutional"_s});
    bar(u"barStepThrough"_s, u"Step Through"_s, {});
    bar(u"barDebug"_s, u"Debug"_s, {u"Recalculate"_s});
    bar(u"barExcessIncome"_s, u"Excess Income"_s,
        {u"Deposit into Side Fund"_s, u"Keep to End of Year"_s, u"Ignore"_s});
}

void TfrmQuickGap::ConfigureControls()
{
    auto* outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(FdxRibbon);

    FpgcMain = new TPageControl(ClientArea());
    FpgcMain->setObjectName(u"pgcMain"_s);
    FpgcMain->setTabPosition(QTabWidget::West);
    outer->addWidget(FpgcMain, 1);

    FtsPlanValues = new QWidget();
    FtsPlanValues->setObjectName(u"tsPlanValues"_s);
    FpgcMain->addTab(FtsPlanValues, u"Retirement Info"_s);
    FtsAccounts = new QWidget();
    FtsAccounts->setObjectName(u"tsAccounts"_s);
    FpgcMain->addTab(FtsAccounts, u"Other Accounts"_s);

    auto* planLayout = new QVBoxLayout(FtsPlanValues);
    planLayout->setContentsMargins(0, 0, 0, 0);
    FpnlMain = new QWidget(FtsPlanValues);
    FpnlMain->setObjectName(u"pnlMain"_s);
    planLayout->addWidget(FpnlMain);
    auto* mainLayout = new QHBoxLayout(FpnlMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(4);

    // The other accounts.
    auto* accountsLayout = new QVBoxLayout(FtsAccounts);
    accountsLayout->setContentsMargins(0, 0, 0, 0);
    FframeOtherActs = new TframeOtherActs(FtsAccounts, *FRetireCalcs, *FdmPensionData, false);
    accountsLayout->addWidget(FframeOtherActs);
    FframeOtherActs->show();
    ConfigEditValidation(FframeOtherActs);
    connect(FframeOtherActs, &TframeOtherActs::RetireActChanged, this, [this](QObject*) { DataChanged(false); });
    connect(FframeOtherActs, &TframeOtherActs::EditSetup, this,
            [this](QObject* aSender, const QString& aSetup, const QString& aDetails) {
                FrameEditSetup(aSender, aSetup, aDetails);
            });

    // The client and spouse input.
    const TDefaultSetup* defaults = GetConfigAs<TDefaultSetup>(u"Default"_s);
    if (!defaults)
        throw Exception(u"The default settings are not available."_s);
    FframeDataEntry = new TframeQGClientData(FpnlMain, Master(), *FdmPensionData, *FRetireCalcs, *defaults,
                                             *FPensionConfig);
    FframeDataEntry->setObjectName(u"frameDataEntry"_s);
    ConfigControls(FframeDataEntry);
    // Wide enough for the person fields' editors; the results take the rest.
    FframeDataEntry->setMinimumWidth(InputFrameWidth);
    FframeDataEntry->setMaximumWidth(InputFrameWidth);
    mainLayout->addWidget(FframeDataEntry);
    connect(FframeDataEntry, &TframeQGClientData::DataChanged, this,
            [this](QObject*, bool aUpdateCS) { DataChanged(aUpdateCS); });
    connect(FframeDataEntry, &TframeQGClientData::ClientSpouseFocusChanged, this, [this](QObject*) { InputPageChanged(); });
    connect(FframeDataEntry, &TframeQGClientData::EditSetup1, this,
            [this](QObject* aSender, const QString& aPage) { FrameEditSetup(aSender, aPage, QString()); });
    connect(FframeDataEntry, &TframeQGClientData::EditCustomRetirePlan, this,
            [this](QObject* aSender, int aPlanID) { FrameEditCustomRetirePlan(aSender, aPlanID); });
    connect(FframeDataEntry, &TframeQGClientData::RetirePlanChanged, this,
            [this](QObject*) { FframeOtherActs->RetirePlanChanged(); });
    connect(FframeDataEntry, &TframeQGClientData::PlanVisibiiltyChanged, this,
            [this](QObject*) { NotifySetupChanged(TSetupChangedDataSet({scdPensionPlanList})); });

    // The results: the error list above the page tabs.
    FpnlCalcs = new QWidget(FpnlMain);
    FpnlCalcs->setObjectName(u"pnlCalcs"_s);
    mainLayout->addWidget(FpnlCalcs, 1);
    auto* calcsLayout = new QVBoxLayout(FpnlCalcs);
    calcsLayout->setContentsMargins(0, 0, 0, 0);
    calcsLayout->setSpacing(0);
    FlctrlCalcHeader = new QWidget(FpnlCalcs);
    FlctrlCalcHeader->setObjectName(u"lctrlCalcHeader"_s);
    auto* headerLayout = new QVBoxLayout(FlctrlCalcHeader);
    headerLayout->setContentsMargins(8, 8, 8, 8);
    FlgErrorMsgs = new QWidget(FlctrlCalcHeader);
    FlgErrorMsgs->setObjectName(u"lgErrorMsgs"_s);
    auto* errorLayout = new QVBoxLayout(FlgErrorMsgs);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    auto* errorCaption =
        new QLabel(u"Calculations are not available due to the following data entry error(s):"_s, FlgErrorMsgs);
    errorCaption->setObjectName(u"lblErrorMsgsCaption"_s);
    QFont bold = errorCaption->font();
    bold.setBold(true);
    errorCaption->setFont(bold);
    errorLayout->addWidget(errorCaption);
    auto* errorList = new QWidget(FlgErrorMsgs);
    errorList->setObjectName(u"lgDataErrorMsgs"_s);
    FlgDataErrorMsgs = new QVBoxLayout(errorList);
    FlgDataErrorMsgs->setContentsMargins(12, 4, 0, 0);
    errorLayout->addWidget(errorList);
    headerLayout->addWidget(FlgErrorMsgs);
    headerLayout->addStretch(1);
    FlgErrorMsgs->hide();
    FlctrlCalcHeader->hide();
    calcsLayout->addWidget(FlctrlCalcHeader, 1);

    FpgcCalcPages = new TPageControl(FpnlCalcs);
    FpgcCalcPages->setObjectName(u"pgcCalcPages"_s);
    FpgcCalcPages->setIconSize(QSize(16, 16));
    calcsLayout->addWidget(FpgcCalcPages, 1);
    connect(FpgcCalcPages, &QTabWidget::currentChanged, this, [this](int aIndex) { pgcCalcPagesChange(aIndex); });
    connect(FpgcCalcPages->tabBar(), &QTabBar::tabMoved, this, [this](int aFrom, int aTo) {
        if (FConfiguringCalcPages > 0)
            return;
        // A drag onto the first tab, or of a tab that may not move, goes
        // back where it was.
        if (!QuickGapCanDropTab(aTo) || aFrom == 0)
        {
            ++FConfiguringCalcPages;
            const auto done = qScopeGuard([this] { --FConfiguringCalcPages; });
            FpgcCalcPages->tabBar()->moveTab(aTo, aFrom);
            return;
        }
        RenumberSortOrders();
    });
    FpgcCalcPages->tabBar()->installEventFilter(this);
    // Pages made for printing without a tab wait here, hidden.
    FPageHolder = new QWidget(this);
    FPageHolder->setObjectName(u"pnlPageHolder"_s);
    FPageHolder->hide();

    FdxbpumCalcPages = new QMenu(this);
    FdxbpumCalcPages->setObjectName(u"dxbpumCalcPages"_s);
    FdxbsiShowHideCalcPage = new QMenu(u"Show/Hide Calculation Page"_s, this);
    FdxbsiShowHideCalcPage->setObjectName(u"dxbsiShowHideCalcPage"_s);
    connect(FdxbsiShowHideCalcPage, &QMenu::aboutToShow, this, [this] { UpdateShowHideChecks(); });
    FpgcCalcPages->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FpgcCalcPages->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& aPos) {
        UpdateShowHideChecks();
        FdxbpumCalcPages->popup(FpgcCalcPages->tabBar()->mapToGlobal(aPos));
    });

    // The show/hide button of the input in the calculator header.
    FbtnShowHideInput = new QToolButton(lctrlBaseFormHeader());
    FbtnShowHideInput->setObjectName(u"btnShowHideInput"_s);
    FbtnShowHideInput->setAutoRaise(true);
    FbtnShowHideInput->setToolTip(u"Show or hide the retirement information"_s);
    LoadGlyphFromResource(FbtnShowHideInput, u"WINDOW_FULL_28"_s);
    if (auto* headerBox = lctrlBaseFormHeader()->layout())
        headerBox->addWidget(FbtnShowHideInput);
    FbtnShowHideInput->hide();
    connect(FbtnShowHideInput, &QToolButton::clicked, this, [this] { ToggleShowHideInput(); });
}

void TfrmQuickGap::ConfigMenuing()
{
    // Every bar of the settings tab is hidden: the ribbon shows no tab.
    FdxRibbon->hide();
}

void TfrmQuickGap::AfterCreate()
{
    TCalculateForm::AfterCreate();
    FbtnShowHideInput->show();
    FframeDataEntry->show();
}

void TfrmQuickGap::ToggleShowHideInput()
{
    const bool show = FframeDataEntry->isHidden();
    FframeDataEntry->setVisible(show);
    LoadGlyphFromResource(FbtnShowHideInput, show ? u"WINDOW_FULL_28"_s : u"WINDOW_MINIMIZE_28"_s);
}

// ---------------------------------------------------------------- page tabs

bool TfrmQuickGap::ClassListable(const TfrmDBCalcBaseFrameClass& aClass) const
{
    return aClass.Meta.ClassPageVisible() && (!aClass.Meta.DebugPage || DebugSwitchOn()) && !aClass.Meta.AdvancedOnly;
}

void TfrmQuickGap::ConfigureCalcPages()
{
    ++FConfiguringCalcPages;
    const auto done = qScopeGuard([this] { --FConfiguringCalcPages; });
    while (FpgcCalcPages->count() > 0)
    {
        QWidget* tab = FpgcCalcPages->widget(0);
        if (TfrmDBCalcBaseFrame* page = PageOfTab(tab))
            DetachPage(page);
        FpgcCalcPages->removeTab(0);
        delete tab;
    }
    const std::vector<const TfrmDBCalcBaseFrameClass*> classes = DBCalcFormsToShow(*FPensionConfig, DebugSwitchOn());
    for (const TfrmDBCalcBaseFrameClass* c : classes)
        AddCalcPage(*c);

    // The menu lists every page the agent may show: non-debug pages first,
    // each group by name.
    std::vector<const TfrmDBCalcBaseFrameClass*> listed;
    TPensionAnalysisWindows windows;
    windows.Assign(FPensionConfig->AnalysisWindows());
    windows.UpdateOrder();
    for (int i = 0; i < windows.Count(); ++i)
        if (const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByClassName(windows[i].ClassPageName()))
            if (ClassListable(*c))
                listed.push_back(c);
    std::stable_sort(listed.begin(), listed.end(), [](const auto* a, const auto* b) {
        if (a->Meta.DebugPage != b->Meta.DebugPage)
            return !a->Meta.DebugPage;
        return a->ClassPageName() < b->ClassPageName();
    });
    BuildPopupMenu(listed);

    if (FpgcCalcPages->count() > 0)
        FpgcCalcPages->setCurrentIndex(0);
    UpdateCalcPageControl();
    FtmrCreateActiveCalcPage->stop();
    FtmrCreateActiveCalcPage->start();
}

void TfrmQuickGap::BuildPopupMenu(const std::vector<const TfrmDBCalcBaseFrameClass*>& aClasses)
{
    FdxbpumCalcPages->clear();
    FdxbsiShowHideCalcPage->clear();
    FShowHideActions.clear();
    FdxbpumCalcPages->addSection(u"Show Calculation Page"_s);
    bool lastDebug = false;
    bool anyHideable = false;
    for (const TfrmDBCalcBaseFrameClass* c : aClasses)
    {
        const bool groupStart = c->Meta.DebugPage && !lastDebug && c != aClasses.front();
        lastDebug = c->Meta.DebugPage;
        const QIcon icon = ClassIcon(*c);
        if (groupStart)
            FdxbpumCalcPages->addSeparator();
        QAction* go = FdxbpumCalcPages->addAction(icon, c->ClassPageName());
        go->setObjectName(u"GoTo_"_s + c->ClassName());
        const QString className = c->ClassName();
        connect(go, &QAction::triggered, this, [this, className] {
            if (const TfrmDBCalcBaseFrameClass* cls = GetDBCalcFrameClasses().GetByClassName(className))
                GoToCalcPage(*cls);
        });
        if (c->Meta.Required)
            continue;
        if (groupStart && anyHideable)
            FdxbsiShowHideCalcPage->addSeparator();
        anyHideable = true;
        QAction* check = FdxbsiShowHideCalcPage->addAction(icon, c->ClassPageName());
        check->setObjectName(u"ShowHide_"_s + c->ClassName());
        check->setCheckable(true);
        check->setData(className);
        FShowHideActions.push_back(check);
        connect(check, &QAction::triggered, this, [this, className](bool aDown) {
            const TfrmDBCalcBaseFrameClass* cls = GetDBCalcFrameClasses().GetByClassName(className);
            if (!cls || cls->Meta.AdvancedOnly)
                return;
            if (aDown)
                ShowCalcPage(*cls);
            else
                FreeCalcTab(*cls, true);
        });
    }
    FdxbpumCalcPages->addSeparator();
    FdxbpumCalcPages->addMenu(FdxbsiShowHideCalcPage);
}

void TfrmQuickGap::UpdateShowHideChecks()
{
    for (QAction* a : FShowHideActions)
        if (const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByClassName(a->data().toString()))
        {
            const QSignalBlocker block(a);
            a->setChecked(TabIndexOf(c->ClassPageDisplayName()) >= 0);
        }
}

int TfrmQuickGap::GetTabImageIndex(const TfrmDBCalcBaseFrameClass& aClass)
{
    const auto it = FstrsImages.find(aClass.ClassName());
    if (it != FstrsImages.end())
        return it->second;
    const int index = static_cast<int>(FstrsImages.size());
    FstrsImages[aClass.ClassName()] = index;
    return index;
}

int TfrmQuickGap::AddCalcPage(const TfrmDBCalcBaseFrameClass& aClass)
{
    ++FConfiguringCalcPages;
    const auto done = qScopeGuard([this] { --FConfiguringCalcPages; });
    auto* tab = new QWidget();
    tab->setObjectName(u"ts"_s + aClass.ClassName());
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    GetTabImageIndex(aClass);
    int index = FpgcCalcPages->addTab(tab, ClassIcon(aClass), aClass.ClassPageDisplayName());
    FpgcCalcPages->setTabEnabled(index, aClass.ShowPage(PersonShown(), pasDisplay, FRetireCalcs.get()));
    if (aClass.Meta.Required && index != 0)
    {
        FpgcCalcPages->tabBar()->moveTab(index, 0);
        index = 0;
    }
    return index;
}

TfrmDBCalcBaseFrame* TfrmQuickGap::TabPage(int aIndex) const
{
    return PageOfTab(FpgcCalcPages->widget(aIndex));
}

int TfrmQuickGap::TabIndexOf(const QString& aCaption) const
{
    for (int i = 0; i < FpgcCalcPages->count(); ++i)
        if (FpgcCalcPages->tabText(i).compare(aCaption, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const TfrmDBCalcBaseFrameClass* TfrmQuickGap::TabClass(int aIndex) const
{
    if (aIndex < 0 || aIndex >= FpgcCalcPages->count())
        return nullptr;
    return GetDBCalcFrameClasses().GetByPageName(FpgcCalcPages->tabText(aIndex));
}

void TfrmQuickGap::tmrCreateActiveCalcPageTimer()
{
    FtmrCreateActiveCalcPage->stop();
    if (FpgcCalcPages->currentIndex() >= 0)
        ActivateCalcTab(FpgcCalcPages->currentIndex());
}

void TfrmQuickGap::UpdateCalcPageControl()
{
    QTabBar* bar = FpgcCalcPages->tabBar();
    bar->setMovable(FpgcCalcPages->count() >= 3 && CanStartCalcTabDrag(FpgcCalcPages->currentIndex()));
    const int active = FpgcCalcPages->currentIndex();
    for (int i = 0; i < FpgcCalcPages->count(); ++i)
    {
        TfrmDBCalcBaseFrame* page = TabPage(i);
        const TfrmDBCalcBaseFrameClass* cls = TabClass(i);
        // The last tab stays: a window without result pages shows nothing.
        const bool closable = i == active && page && cls && !cls->Meta.Required && FpgcCalcPages->count() > 1;
        QWidget* old = bar->tabButton(i, QTabBar::RightSide);
        if (closable && !old)
        {
            auto* close = new QToolButton(bar);
            close->setObjectName(u"btnCloseCalcTab"_s);
            close->setAutoRaise(true);
            close->setText(u"\u00D7"_s);
            close->setToolTip(u"Hide this page"_s);
            close->setFixedSize(16, 16);
            connect(close, &QToolButton::clicked, this, [this] { CloseActiveCalcTab(); });
            bar->setTabButton(i, QTabBar::RightSide, close);
        }
        else if (!closable && old)
        {
            bar->setTabButton(i, QTabBar::RightSide, nullptr);
            old->deleteLater();
        }
    }
}

bool TfrmQuickGap::CanStartCalcTabDrag(int aIndex) const
{
    const TfrmDBCalcBaseFrameClass* cls = TabClass(aIndex);
    return QuickGapCanStartTabDrag(aIndex, FpgcCalcPages->currentIndex(),
                                   aIndex >= 0 && FpgcCalcPages->isTabEnabled(aIndex), !cls || cls->Meta.Required,
                                   FpgcCalcPages->count());
}

bool TfrmQuickGap::CalcTabDragDrop(int aFromIndex, int aToIndex)
{
    if (!CanStartCalcTabDrag(aFromIndex) || !QuickGapCanDropTab(aToIndex) || aToIndex >= FpgcCalcPages->count())
        return false;
    if (aFromIndex == aToIndex)
        return true;
    {
        ++FConfiguringCalcPages;
        const auto done = qScopeGuard([this] { --FConfiguringCalcPages; });
        FpgcCalcPages->tabBar()->moveTab(aFromIndex, aToIndex);
    }
    RenumberSortOrders();
    return true;
}

void TfrmQuickGap::RenumberSortOrders()
{
    TPensionAnalysisWindows& windows = FPensionConfig->AnalysisWindows();
    for (int i = 0; i < FpgcCalcPages->count(); ++i)
        if (const TfrmDBCalcBaseFrameClass* cls = TabClass(i))
            if (TPensionAnalysisWindow* w = windows.GetByClassName(cls->ClassName()))
                w->SetSortOrder(i);
    windows.UpdateOrder();
    UpdateCalcPageControl();
}

void TfrmQuickGap::DetachPage(TfrmDBCalcBaseFrame* aPage)
{
    aPage->hide();
    aPage->setParent(FPageHolder);
}

TfrmDBCalcBaseFrame* TfrmQuickGap::CreateCalcPage(const TfrmDBCalcBaseFrameClass& aClass)
{
    if (TfrmDBCalcBaseFrame* page = FCalcPages->GetByClass(aClass))
        return page;
    TfrmDBCalcBaseFrame* page = MakePage ? MakePage(aClass)
                                         : aClass.Create(FPageHolder, false, FdmPensionData.get(), FRetireCalcs.get(),
                                                         FdmDBCalcs.get());
    FCalcPages->Add(page);
    page->SetMaster(&Master());
    page->SetBarMgr(FdxRibbon);
    page->SetOnCalcValueChanged([this](QObject* aSender, TPensionCalcValuesAction aAction,
                                       const TRetireSavingsSolutionSet& aDataType, const QString& aActUniqueName) {
        CalcValueChanged(aSender, aAction, aDataType, aActUniqueName);
    });
    page->ConfigureMenus();
    page->LoadSettings();
    page->SetWorkingWith(PersonShown());
    const int tab = TabIndexOf(aClass.ClassPageDisplayName());
    if (tab >= 0)
    {
        QWidget* container = FpgcCalcPages->widget(tab);
        page->setParent(container);
        container->layout()->addWidget(page);
    }
    else
        page->setParent(FPageHolder);
    page->LoadData();
    page->SetConfigured(true);
    return page;
}

void TfrmQuickGap::ActivateCalcTab(int aIndex)
{
    if (aIndex < 0 || aIndex >= FpgcCalcPages->count())
        return;
    QWidget* container = FpgcCalcPages->widget(aIndex);
    TfrmDBCalcBaseFrame* page = PageOfTab(container);
    bool isNew = false;
    const TfrmDBCalcBaseFrameClass* cls = TabClass(aIndex);
    if (page)
        FframeLastCalcPage = page;
    else
    {
        if (!cls || !cls->ShowPage(PersonShown(), pasDisplay, FRetireCalcs.get()))
            return;
        TShellBusyCursor busy;
        ++FConfiguringCalcPages;
        setUpdatesEnabled(false);
        const auto restore = qScopeGuard([this] {
            setUpdatesEnabled(true);
            --FConfiguringCalcPages;
        });
        const bool known = FCalcPages->GetByClass(*cls) != nullptr;
        page = CreateCalcPage(*cls);
        isNew = !known;
        FframeLastCalcPage = page;
        if (page->parent() != container)
        {
            page->setParent(container);
            container->layout()->addWidget(page);
        }
        page->show();
        if (const QVariant help = page->property("HelpContext"); help.isValid())
            container->setProperty("HelpContext", help);
        container->setProperty(PageProperty, QVariant::fromValue<QObject*>(page));
    }
    const bool enabled = !cls || cls->ShowPage(PersonShown(), pasDisplay, FRetireCalcs.get());
    FpgcCalcPages->setTabEnabled(aIndex, enabled);
    {
        ++FConfiguringCalcPages;
        const auto done = qScopeGuard([this] { --FConfiguringCalcPages; });
        int target = aIndex;
        while (target >= 0 && !FpgcCalcPages->isTabEnabled(target))
            --target;
        if (target >= 0)
            FpgcCalcPages->setCurrentIndex(target);
    }
    if (FDataLoaded && (isNew || page->Dirty()))
        UpdateCalcPage(page);
    page->Display();
    UpdateCalcPageControl();
}

void TfrmQuickGap::pgcCalcPagesChange(int aIndex)
{
    if (FConfiguringCalcPages > 0 || FDestroying)
        return;
    FlushPendingUpdate();
    if (FframeLastCalcPage)
        FframeLastCalcPage->DeactivatePage();
    if (TfrmDBCalcBaseFrame* page = TabPage(aIndex))
    {
        FframeLastCalcPage = page;
        if (page->Dirty())
            UpdateCalcPage(page);
        page->Display();
    }
    else
        ActivateCalcTab(aIndex);
    UpdateCalcPageControl();
    if (QWidget* tab = FpgcCalcPages->widget(aIndex))
        if (const QVariant help = tab->property("HelpContext"); help.isValid())
            FpgcCalcPages->setProperty("HelpContext", help);
    DoViewChange(this);
}

void TfrmQuickGap::pgcMainChange(int aIndex)
{
    if (FDestroying)
        return;
    const bool planValues = aIndex == FpgcMain->indexOf(FtsPlanValues);
    FbtnShowHideInput->setVisible(planValues);
    FframeOtherActs->SetAllowUpdating(!planValues);
    if (planValues)
    {
        FRetireCalcs->RetireValues().Invalidate();
        UpdateCalcPages();
    }
    else
    {
        FframeOtherActs->ActivatePage();
        FframeOtherActs->UpdateControls();
    }
    DoViewChange(this);
}

void TfrmQuickGap::ShowCalcPage(const TfrmDBCalcBaseFrameClass& aClass)
{
    if (TabIndexOf(aClass.ClassPageDisplayName()) >= 0)
        return;
    TPensionAnalysisWindows& windows = FPensionConfig->AnalysisWindows();
    TPensionAnalysisWindow* window = windows.GetByClassName(aClass.ClassName());
    if (window)
        window->SetShowInQuickGap(true);
    int position = FpgcCalcPages->currentIndex() + 1;
    {
        ++FConfiguringCalcPages;
        const auto done = qScopeGuard([this] { --FConfiguringCalcPages; });
        const int added = AddCalcPage(aClass);
        position = std::max(1, std::min(position, FpgcCalcPages->count() - 1));
        if (added != position)
            FpgcCalcPages->tabBar()->moveTab(added, position);
    }
    RenumberSortOrders();
    ActivateCalcTab(position);
}

void TfrmQuickGap::FreeCalcTab(const TfrmDBCalcBaseFrameClass& aClass, bool aFreeTab)
{
    const int index = TabIndexOf(aClass.ClassPageDisplayName());
    if (index < 0)
        return;
    if (TPensionAnalysisWindow* w = FPensionConfig->AnalysisWindows().GetByClassName(aClass.ClassName()))
        w->SetShowInQuickGap(false);
    QWidget* container = FpgcCalcPages->widget(index);
    if (TfrmDBCalcBaseFrame* page = PageOfTab(container))
    {
        DetachPage(page);
        container->setProperty(PageProperty, QVariant());
        if (FframeLastCalcPage == page)
            FframeLastCalcPage = nullptr;
    }
    if (aFreeTab)
    {
        FpgcCalcPages->removeTab(index);
        delete container;
    }
    UpdateCalcPageControl();
}

void TfrmQuickGap::CloseActiveCalcTab()
{
    const int index = FpgcCalcPages->currentIndex();
    const TfrmDBCalcBaseFrameClass* cls = TabClass(index);
    if (!cls || cls->Meta.Required)
        return;
    FreeCalcTab(*cls, true);
}

void TfrmQuickGap::GoToCalcPage(const TfrmDBCalcBaseFrameClass& aClass)
{
    const int index = TabIndexOf(aClass.ClassPageDisplayName());
    if (index >= 0)
    {
        if (FpgcCalcPages->currentIndex() != index)
            FpgcCalcPages->setCurrentIndex(index);
        return;
    }
    ShowCalcPage(aClass);
}

// ---------------------------------------------------------------- data changes

TClientSpouse TfrmQuickGap::PersonShown() const
{
    return FframeDataEntry ? FframeDataEntry->ClientSpouseShowing() : csClient;
}

void TfrmQuickGap::DataChanged(bool aUpdateCSPrompts)
{
    if (FLoading > 0 || FDestroying)
        return;
    FDataChanged = true;
    AssignFromEditors();
    if (aUpdateCSPrompts)
        FframeOtherActs->update();
    ScheduleUpdate();
}

void TfrmQuickGap::ScheduleUpdate()
{
    FUpdatePending = true;
    FtmrUpdate->start();
}

void TfrmQuickGap::FlushPendingUpdate()
{
    if (!FUpdatePending)
        return;
    FUpdatePending = false;
    FtmrUpdate->stop();
    UpdateControls();
}

void TfrmQuickGap::AssignFromEditors()
{
    AssignInputMode(false);
    TRetireCalcSettings& settings = FRetireCalcs->Settings();
    settings.SetIndexContribLimits(FPensionConfig->IndexAnnualLimits());
    FframeDataEntry->AssignFromEditors();
    FframeOtherActs->AssignFromEditors();
    settings.SetAddSavingsFreq(FPensionConfig->AddSavingsFreq());
}

void TfrmQuickGap::AssignToEditors(bool aAssignAll, const TRetireSavingsSolutionSet& aDataTypes,
                                   const QString& aActUniqueName)
{
    FframeDataEntry->AssignToEditors(aAssignAll, aDataTypes, aActUniqueName);
    if (!aActUniqueName.isEmpty())
        FframeOtherActs->AssignToEditors(aAssignAll, aDataTypes, aActUniqueName);
}

bool TfrmQuickGap::HasDataErrors()
{
    return FframeDataEntry->GetDataErrors(nullptr);
}

void TfrmQuickGap::ShowDataErrors(const QStringList& aErrors)
{
    FDataErrorLines.clear();
    while (QLayoutItem* item = FlgDataErrorMsgs->takeAt(0))
    {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < aErrors.size(); ++i)
    {
        const QString line = QStringLiteral("%1) %2").arg(i + 1).arg(aErrors[i]);
        FDataErrorLines << line;
        auto* label = new QLabel(line, FlgDataErrorMsgs->parentWidget());
        label->setObjectName(u"lblDataError%1"_s.arg(i + 1));
        label->setWordWrap(true);
        FlgDataErrorMsgs->addWidget(label);
    }
}

void TfrmQuickGap::UpdateControls()
{
    if (!FRetireCalcs || FLoading >= 1)
        return;
    FUpdatePending = false;
    FframeDataEntry->UpdateControls(false);
    QStringList errors;
    if (FframeDataEntry->GetDataErrors(&errors))
    {
        ShowDataErrors(errors);
        FlgErrorMsgs->show();
        FpgcCalcPages->hide();
        FlctrlCalcHeader->show();
    }
    else
    {
        ShowDataErrors({});
        FlgErrorMsgs->hide();
        FpgcCalcPages->show();
        UpdateCalcPages();
        FlctrlCalcHeader->hide();
        FframeDataEntry->AfterCalcUpdateControls();
    }
}

void TfrmQuickGap::UpdateCalcPages()
{
    if (FpgcCalcPages->count() == 0)
        return;
    TShellBusyCursor busy;
    const bool planValues = FpgcMain->currentWidget() == FtsPlanValues;
    FCalcPages->DirtyPages();
    const TClientSpouse person = PersonShown();
    const int active = FpgcCalcPages->currentIndex();
    TfrmDBCalcBaseFrame* activePage = TabPage(active);
    for (int i = 0; i < FCalcPages->Count(); ++i)
    {
        TfrmDBCalcBaseFrame* page = FCalcPages->Items(i);
        page->SetWorkingWith(person);
    }
    ++FConfiguringCalcPages;
    {
        const auto done = qScopeGuard([this] { --FConfiguringCalcPages; });
        for (int i = 0; i < FpgcCalcPages->count(); ++i)
        {
            if (const TfrmDBCalcBaseFrameClass* cls = TabClass(i))
                FpgcCalcPages->setTabEnabled(i, cls->ShowPage(person, pasDisplay, FRetireCalcs.get()));
        }
        if (active >= 0 && !FpgcCalcPages->isTabEnabled(active))
            for (int i = 0; i < FpgcCalcPages->count(); ++i)
                if (FpgcCalcPages->isTabEnabled(i))
                {
                    FpgcCalcPages->setCurrentIndex(i);
                    break;
                }
    }
    if (FpgcCalcPages->currentIndex() != active)
    {
        // The page that took over is shown as a tab change would.
        if (FframeLastCalcPage)
            FframeLastCalcPage->DeactivatePage();
        if (TfrmDBCalcBaseFrame* page = TabPage(FpgcCalcPages->currentIndex()))
        {
            FframeLastCalcPage = page;
            if (planValues)
                UpdateCalcPage(page);
            page->Display();
        }
        else
            ActivateCalcTab(FpgcCalcPages->currentIndex());
    }
    else if (activePage && planValues)
        UpdateCalcPage(activePage);
    UpdateCalcPageControl();
}

void TfrmQuickGap::UpdateCalcPage(TfrmDBCalcBaseFrame* aPage)
{
    if (!aPage || HasDataErrors())
        return;
    QPointer<QWidget> focus = QApplication::focusWidget();
    setUpdatesEnabled(false);
    const auto restore = qScopeGuard([this, focus] {
        setUpdatesEnabled(true);
        if (focus && focus != QApplication::focusWidget())
            focus->setFocus();
    });
    aPage->SetWorkingWith(PersonShown());
    aPage->UpdateDisplay(pasDisplay);
    aPage->SetDirty(false);
    for (int i = 0; i < FpgcCalcPages->count(); ++i)
        if (TabPage(i) == aPage)
            if (const TfrmDBCalcBaseFrameClass* cls = TabClass(i))
                FpgcCalcPages->setTabEnabled(i, cls->ShowPage(PersonShown(), pasDisplay, FRetireCalcs.get()));
}

void TfrmQuickGap::InputPageChanged()
{
    if (!HasDataErrors())
        UpdateCalcPages();
}

void TfrmQuickGap::CalcValueChanged(QObject*, TPensionCalcValuesAction aAction,
                                    const TRetireSavingsSolutionSet& aDataType, const QString& aActUniqueName)
{
    if (aAction == pcvaAssignFromClass)
        AssignToEditors(false, aDataType, aActUniqueName);
    else if (aAction == pcvaAssignFromEditors)
        AssignFromEditors();
    DataChanged(false);
}

void TfrmQuickGap::AssignInputMode(bool aUpdate)
{
    // The standard mode is the only one this frame offers.
    TGapInputMode mode = FdmPensionData->InputMode();
    if (mode == gimPlanAndSavingsAnalysis)
        mode = gimStandard;
    if (FAssignedInputMode && mode == FInputMode)
        return;
    FAssignedInputMode = true;
    FInputMode = mode;
    const bool isPlanAndSavings = mode == gimPlanAndSavingsAnalysis;
    FframeDataEntry->SetUseRiskProfile(isPlanAndSavings);
    FframeDataEntry->SetSingleInflation(isPlanAndSavings || !FPensionConfig->QG2COLAs());
    FframeDataEntry->SetShowDetailFields(!isPlanAndSavings);
    FCalcPages->DirtyPages();
    FframeOtherActs->SetInputMode(mode);
    AssignFromEditors();
    if (aUpdate)
        UpdateCalcPages();
}

// ---------------------------------------------------------------- load and save

void TfrmQuickGap::LoadClient(bool& aContinue)
{
    Q_UNUSED(aContinue);
    FtmrUpdate->stop();
    FUpdatePending = false;
    ++FLoading;
    FframeOtherActs->BeginUpdate();
    {
        const auto done = qScopeGuard([this] {
            --FLoading;
            FframeOtherActs->EndUpdate();
            FDataLoaded = true;
        });
        FdmPensionData->LoadClient();
        if (Master().GetPersonID(csClient) == 0)
            Master().AddPerson(csClient);
        FframeDataEntry->LoadData();
        FframeOtherActs->LoadAccounts();
        FRetireCalcs->Settings().LoadSettings(FdmPensionData->Settings());
        for (int i = 0; i < FCalcPages->Count(); ++i)
        {
            FCalcPages->Items(i)->LoadData();
            FCalcPages->Items(i)->SetConfigured(true);
        }
        LoadCustomPlanValues();
        ApplyRMDSettings();
    }
    FframeDataEntry->AfterLoaded();
    AssignFromEditors();
    UpdateControls();
    FDataChanged = false;
    RefreshClientHeader();
}

void TfrmQuickGap::LoadCustomPlanValues()
{
    // The custom values of each person's pension account, as the client's
    // rows keep them; the editors go into the case first, so the accounts
    // exist.
    bool assigned = false;
    const TRetireCasePersonKind& kind = FRetireCalcs->PersonKind();
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        if (cs == csSpouse && !FRetireCalcs->HasSpouse())
            continue;
        TRetirePersonBase* person = FRetireCalcs->Persons(cs);
        if (!person || !kind.PensionAct(person))
            continue;
        if (!assigned)
        {
            AssignFromEditors();
            assigned = true;
        }
        auto* act = dynamic_cast<TPensionAccount*>(kind.PensionAct(person));
        TDBEditDataSet& personDS = Master().GetCSDataset(cs);
        if (!act || !personDS.Active() || personDS.Eof())
            continue;
        TPersonPlanValuesRow values;
        ReadRecord(personDS, values, TPersonPlanValuesRow::Fields(), TNullValues::AsZero);
        if (values.PM_CustomPlanValues.isEmpty())
            continue;
        QByteArray bytes = values.PM_CustomPlanValues.toUtf8();
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        act->LoadCustomValuesFromStream(stream);
    }
}

void TfrmQuickGap::ApplyRMDSettings()
{
    FRetireCalcs->Settings().SetRMDsFrom401kRoth(FPensionConfig->RMDsFrom401kRoth());
}

void TfrmQuickGap::SaveClient()
{
    TCalculateForm::SaveClient();
    if (FLoadingData)
        return;
    FlushPendingUpdate();
    FframeDataEntry->SaveData();
    for (int i = 0; i < FCalcPages->Count(); ++i)
        FCalcPages->Items(i)->SaveData();
    FRetireCalcs->Settings().SaveSettings(FdmPensionData->Settings());
    FdmPensionData->SaveClient();
    FDataChanged = false;
}

bool TfrmQuickGap::GetDataChanged()
{
    if (FDataChanged || FdmPensionData->DataChanged() || FframeOtherActs->DataChanged())
        return true;
    for (int i = 0; i < FpgcCalcPages->count(); ++i)
        if (TfrmDBCalcBaseFrame* page = TabPage(i))
            if (page->DataChanged())
                return true;
    return false;
}

int TfrmQuickGap::GetPensionPlanID()
{
    if (auto* person = dynamic_cast<TRetirePerson*>(FRetireCalcs->Persons(PersonShown() == csSpouse && FRetireCalcs->HasSpouse() ? 1 : 0)))
        return person->PlanID();
    return -1;
}

QString TfrmQuickGap::GetReportCaption()
{
    return QuickGapReportCaption(FPensionConfig->ReportCaption());
}

// ---------------------------------------------------------------- notifications

void TfrmQuickGap::EmployerFileChanged(int aEmployer_ID)
{
    for (int i = 0; i < FCalcPages->Count(); ++i)
        FCalcPages->Items(i)->EmployerFileChanged(aEmployer_ID);
}

void TfrmQuickGap::CustomPlansChanged()
{
    TCalculateForm::CustomPlansChanged();
    if (FLoading > 0)
        return;
    // A person on a custom plan takes the plan as it is now; the others are
    // untouched and nothing is recalculated for them.
    if (FframeDataEntry->ResetCustomPlan())
        DataChanged(false);
}

void TfrmQuickGap::SetupDataChanged(TSetupChangedDataSet aDataChanged)
{
    TCalculateForm::SetupDataChanged(aDataChanged);
    if (aDataChanged.Contains(scdQuickGapInflationMethod))
    {
        FAssignedInputMode = false;
        AssignInputMode(true);
    }
    if (aDataChanged.Contains(scdRetireValues))
        FRetireCalcs->Invalidate();
    if (aDataChanged.Contains(scdRetirePayoutMethods))
        FframeDataEntry->UpdatePayoutMethods();
    FframeOtherActs->SetupDataChanged(aDataChanged);
    if (aDataChanged.Contains(scdRetireActDistPriority))
    {
        FRetireCalcs->RetireValues().DistMgr().AssignDefaultsDist(FPensionConfig->ActDist());
        FRetireCalcs->Invalidate();
    }
    if (aDataChanged.Contains(scdQuickGapFlatTax) || aDataChanged.Contains(scdIndexContribLimit))
    {
        AssignFromEditors();
        UpdateControls();
    }
    if (aDataChanged.Contains(scdRetireDist))
        ApplyRMDSettings();
    for (TSetupChangedData d : {scdPensionChartCfg, scdRetirePayoutMethods, scdRetireActDistPriority, scdPensionMax,
                                scdRetireDist, scdRetireValues, sdcQuickGapDBFields})
        if (aDataChanged.Contains(d))
        {
            UpdateCalcPages();
            break;
        }
    for (int i = 0; i < FCalcPages->Count(); ++i)
        FCalcPages->Items(i)->SetupDataChanged(aDataChanged);
}

void TfrmQuickGap::SkinChanged()
{
    TCalculateForm::SkinChanged();
    FframeOtherActs->SkinChanged();
    for (int i = 0; i < FCalcPages->Count(); ++i)
        FCalcPages->Items(i)->SkinChanged();
}

bool TfrmQuickGap::HasCapture()
{
    return FframeLastCalcPage && FframeLastCalcPage->HasCapture();
}

void TfrmQuickGap::GetCapture(TCaptureList& aCap)
{
    if (FpgcMain->currentWidget() == FtsPlanValues)
    {
        aCap.Add(FpnlMain, u"Duruz Edi"_s);
        aCap.Add(FframeDataEntry, u"Duruz Edi Values"_s);
        if (FframeLastCalcPage)
            FframeLastCalcPage->GetCapture(aCap);
    }
    else
        aCap.Add(FtsAccounts, u"Duruz Edi"_s);
}

// ---------------------------------------------------------------- printing

std::vector<TppDataPipeline*> TfrmQuickGap::ReportPipelines()
{
    std::vector<TppDataPipeline*> result = FdmDBCalcs->Pipelines();
    for (int i = 0; i < FCalcPages->Count(); ++i)
    {
        const std::vector<TppDataPipeline*> own = FCalcPages->Items(i)->ReportPipelines();
        result.insert(result.end(), own.begin(), own.end());
    }
    return result;
}

bool TfrmQuickGap::IsPageShowable(const TfrmDBCalcBaseFrameClass& aClass, TPensionActionState aAction) const
{
    if (aClass.Meta.AdvancedOnly)
        return false;
    return aClass.ShowPage(csClient, aAction, FRetireCalcs.get()) ||
           (FRetireCalcs->HasSpouse() && aClass.ShowPage(csSpouse, aAction, FRetireCalcs.get()));
}

bool TfrmQuickGap::AllShowablePagesCreated(TPensionActionState aAction)
{
    const TfrmDBCalcBaseFrameClassList& classes = GetDBCalcFrameClasses();
    for (int i = 0; i < classes.Count(); ++i)
        if (IsPageShowable(classes[i], aAction) && !FCalcPages->GetByClass(classes[i]))
            return false;
    return true;
}

void TfrmQuickGap::CreatePrintPages()
{
    if (AllShowablePagesCreated(pasPrinting))
        return;
    std::vector<const TfrmDBCalcBaseFrameClass*> classes;
    TPensionAnalysisWindows windows;
    windows.Assign(FPensionConfig->AnalysisWindows());
    windows.UpdateOrder();
    for (int i = 0; i < windows.Count(); ++i)
        if (const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByClassName(windows[i].ClassPageName()))
            if (IsPageShowable(*c, pasPrinting))
                classes.push_back(c);
    CreateCalcPagesWithProgress(this, static_cast<int>(classes.size()),
                                [&](int aIndex) { CreateCalcPage(*classes[static_cast<std::size_t>(aIndex)]); });
}

TPELXReportEnabled TfrmQuickGap::GetEnableReport(const QString& aReportType, const QString&, QString&,
                                                 QStringList& aProperties)
{
    TQuickGapReportFacts facts = QuickGapReportFacts(*FRetireCalcs);
    facts.RiskProfileMode = FInputMode == gimPlanAndSavingsAnalysis;
    if (const std::optional<TPELXReportEnabled> decided = QuickGapReportEnabledByFacts(aReportType, aProperties, facts))
        return *decided;
    for (int i = 0; i < FCalcPages->Count(); ++i)
    {
        TfrmDBCalcBaseFrame* page = FCalcPages->Items(i);
        const TfrmDBCalcBaseFrameClass* cls = GetDBCalcFrameClasses().GetByClassName(page->ClassName());
        if (!cls || cls->CalcReportPageName.isEmpty())
            continue;
        bool named = false;
        for (const QString& p : aProperties)
            if (p.trimmed().compare(cls->CalcReportPageName, Qt::CaseInsensitive) == 0)
                named = true;
        if (!named)
            continue;
        const bool shows = cls->ShowPage(csClient, pasPrinting, FRetireCalcs.get()) ||
                           (FRetireCalcs->HasSpouse() && cls->ShowPage(csSpouse, pasPrinting, FRetireCalcs.get()));
        if (!shows)
            return treFalse;
        return page->ShowReport(aProperties) ? treTrue : treFalse;
    }
    return treFalse;
}

void TfrmQuickGap::ConfigPrintOptions(TLayoutGroup* aGroup)
{
    if (!FPrintCfg)
        FPrintCfg = std::make_unique<TQuickGapPrintConfig>(this);
    FPrintCfg->PrepareLayout(aGroup);
    for (int i = 0; i < FCalcPages->Count(); ++i)
    {
        FCalcPages->Items(i)->SetPrintCfg(FPrintCfg.get());
        FCalcPages->Items(i)->UpdatePrintCfg();
    }
    FPrintCfg->UpdateControls();
}

void TfrmQuickGap::AfterPrintPrepared()
{
    if (FPrintCfg)
        FPrintCfg->UpdateControls();
}

bool TfrmQuickGap::PreparePrint()
{
    TShellBusyCursor busy;
    FlushPendingUpdate();
    CreatePrintPages();
    for (int i = 0; i < FCalcPages->Count(); ++i)
        FCalcPages->Items(i)->PreparePrint();
    FdmDBCalcs->PreparePrint();
    return true;
}

void TfrmQuickGap::BeforePrint(QObject* Sender, const TPrintSetStatus& aSetStatus,
                               const TPrintGetCancel& aGetPrintCancelled, const TPELXReportInfoProc& aGetReportInfo)
{
    TCalculateForm::BeforePrint(Sender, aSetStatus, aGetPrintCancelled, aGetReportInfo);
    TShellBusyCursor busy;
    for (int i = 0; i < FCalcPages->Count(); ++i)
    {
        TfrmDBCalcBaseFrame* page = FCalcPages->Items(i);
        const TfrmDBCalcBaseFrameClass* cls = GetDBCalcFrameClasses().GetByClassName(page->ClassName());
        const bool shows = cls && (cls->ShowPage(csClient, pasPrinting, FRetireCalcs.get()) ||
                                   (FRetireCalcs->HasSpouse() && cls->ShowPage(csSpouse, pasPrinting, FRetireCalcs.get())));
        if (shows)
        {
            if (aSetStatus)
                aSetStatus(u"Updating Data: "_s + page->PageName());
            if (page->Dirty())
                UpdateCalcPage(page);
            page->BeforePrint(Sender, aGetReportInfo);
        }
        if (aGetPrintCancelled && aGetPrintCancelled())
            break;
    }
}

void TfrmQuickGap::GetReportGraphics(TPELXReportGraphics& aRGL)
{
    for (int g = 0; g < aRGL.Count(); ++g)
        for (int i = 0; i < FCalcPages->Count(); ++i)
            if (FCalcPages->Items(i)->GetReportGraphic(*aRGL.Items(g)))
                break;
}

void TfrmQuickGap::AfterPrint(QObject* Sender)
{
    TCalculateForm::AfterPrint(Sender);
    for (int i = 0; i < FCalcPages->Count(); ++i)
    {
        TfrmDBCalcBaseFrame* page = FCalcPages->Items(i);
        const TfrmDBCalcBaseFrameClass* cls = GetDBCalcFrameClasses().GetByClassName(page->ClassName());
        if (cls && cls->ShowPage(PersonShown(), pasDisplay, FRetireCalcs.get()))
            page->AfterPrint(Sender);
    }
}
