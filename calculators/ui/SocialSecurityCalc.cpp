#include "calculators/ui/SocialSecurityCalc.h"

#include "calculators/SSReporting.h"
#include "calculators/ui/SSBasePage.h"
#include "calculators/ui/SSDisclosure.h"
#include "calculators/ui/SSPersonPages.h"
#include "core/Config.h"
#include "core/DefaultSetup.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "database/DBEditDataSet.h"
#include "database/Masterdm.h"
#include "platform/ui/PageControl.h"
#include "shell/forms/PELXCalculatorReports.h"
#include "socialsecurity/SSCalcAsync.h"
#include "socialsecurity/SSSettings.h"
#include "socialsecurity/SSStorage.h"
#include "socialsecurity/SocialSecurityData.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QGuiApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString CalcName = u"Social Security"_s;

}   // namespace

// ---------------------------------------------------------------- content form

TfrmSocialSecurityCalc::TfrmSocialSecurityCalc(TdmMaster& aMaster, QWidget* aOwner)
    : TPELXBaseForm(aOwner, u"frmSocialSecurityCalc"_s), FMaster(aMaster)
{
    SetBorderStyle(bsNone);
    setWindowTitle(u"Social Security Calculation"_s);
    setProperty("HelpContext", HelpContext);
    FConfig = GetConfigAs<TSetupSocialSecurity>(QString::fromLatin1(SocialSecuritySettingsKey));
    auto* defaults = GetConfigAs<TDefaultSetup>(u"Default"_s);
    if (!FConfig || !defaults)
        throw Exception(u"The Social Security settings (\"Social Security Timing\" and \"Default\") are not "
                        u"registered."_s);
    FdmSocialSec = std::make_unique<TdmSocialSecData>(FMaster.DBAccess(), *FConfig, *defaults);
    FdmSocialSec->SetMaster(&FMaster);
    FData = &FdmSocialSec->Data();
    ApplyNames();
    FCalcs = std::make_unique<TSSCalcsAsync>(FData);
    FCalcPages = std::make_unique<TBaseSSForms>();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FpgctrlPages = new TPageControl(this);
    FpgctrlPages->setObjectName(u"pgctrlPages"_s);
    layout->addWidget(FpgctrlPages, 1);

    FtmrSaveData = new QTimer(this);
    FtmrSaveData->setObjectName(u"tmrSaveData"_s);
    FtmrSaveData->setInterval(100);
    FtmrSaveData->setSingleShot(true);
    connect(FtmrSaveData, &QTimer::timeout, this, [this] { tmrSaveDataTimer(); });

    FatCalculate = new QAction(u"Calculate (Shift-F10)"_s, this);
    FatCalculate->setObjectName(u"atCalculate"_s);
    FatCalculate->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    addAction(FatCalculate);
    FpnlDebugFooter = new QWidget(this);
    FpnlDebugFooter->setObjectName(u"pnlDebugFooter"_s);
    auto* footer = new QHBoxLayout(FpnlDebugFooter);
    FbtnCalculate = new QPushButton(FatCalculate->text(), FpnlDebugFooter);
    FbtnCalculate->setObjectName(u"btnCalculate"_s);
    connect(FbtnCalculate, &QPushButton::clicked, FatCalculate, &QAction::trigger);
    footer->addWidget(FbtnCalculate);
    footer->addStretch();
    layout->addWidget(FpnlDebugFooter);

    CreatePages();
    connect(FpgctrlPages, &QTabWidget::currentChanged, this, [this] { pgctrlPagesChange(); });
    FpnlDebugFooter->hide();
}

TfrmSocialSecurityCalc::~TfrmSocialSecurityCalc()
{
    FtmrSaveData->stop();
    // A run in progress ends before anything it reads goes.
    FCalcs->StopCalculations();
    FdmSSReporting.reset();
    FframeLastCalcPage = nullptr;
    FTabPages.clear();
    FCalcPages.reset();
    FCalcs.reset();
}

void TfrmSocialSecurityCalc::ApplyNames()
{
    TDBEditDataSet& master = FMaster.dsqMaster();
    const auto name = [&](const QString& aColumn) {
        return master.Active() && !master.IsEmpty() ? master.FieldByName(aColumn).AsString().trimmed() : QString();
    };
    const QString client = name(u"FirstName"_s);
    const QString spouse = FMaster.HasSpouse() ? name(u"SpouseName"_s) : QString();
    for (TSocialSecurityData* data : {&FdmSocialSec->Row(), FData})
    {
        data->Client().SetFirstName(client.isEmpty() ? u"Client"_s : client);
        data->Spouse().SetFirstName(spouse.isEmpty() ? u"Spouse"_s : spouse);
    }
}

void TfrmSocialSecurityCalc::CreatePages()
{
    FframeLastCalcPage = nullptr;
    FTabPages.clear();
    FCalcPages->Clear();
    const QSignalBlocker blocker(FpgctrlPages);
    while (FpgctrlPages->count() > 0)
    {
        QWidget* tab = FpgctrlPages->widget(0);
        FpgctrlPages->removeTab(0);
        delete tab;
    }
    for (const TfrmBaseSSClass& cls : SSPageClasses())
    {
        auto* tab = new QWidget(this);
        tab->setObjectName(u"tab"_s + cls.ClassName);
        FpgctrlPages->addTab(tab, cls.PageTitle(*FData));
        TfrmBaseSS* page = cls.Create(tab, FData, FCalcs.get());
        page->SetHost(&FMaster, FdmSocialSec.get());
        auto* layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        page->SetOnDataChanged([this](QObject* Sender) { PageDataChanged(Sender); });
        page->SetOnSavedScenariosChanged([this](QObject* Sender) { PageSavedScenariosChanged(Sender); });
        page->show();
        tab->setProperty("HelpContext", page->property("HelpContext"));
        FTabPages.push_back(page);
        FCalcPages->Add(page);
    }
}

TfrmBaseSS* TfrmSocialSecurityCalc::TabPage(int aIndex) const
{
    return aIndex >= 0 && aIndex < static_cast<int>(FTabPages.size()) ? FTabPages[static_cast<size_t>(aIndex)]
                                                                      : nullptr;
}

void TfrmSocialSecurityCalc::StopRun()
{
    // The run reads the household: it ends before the household changes.
    if (FCalcs->Calculating())
        FCalcs->StopCalculations();
}

void TfrmSocialSecurityCalc::ApplySettingsAndRecalc()
{
    StopRun();
    if (FConfig)
    {
        FData->SetCOLAMethod(FConfig->COLAMethod());
        FData->SetCOLACustomValue(FConfig->CustomCOLA());
        FData->SetCalcAnalysis(FConfig->CalcAnalysis());
        FData->SetRetireCOLA(FConfig->RetireCOLA());
        FData->SetRetireROR(FConfig->RetireROR());
        FData->SetScenarioFreq(FConfig->ScenarioFrequency());
    }
    for (int i = 0; i < FpgctrlPages->count(); ++i)
    {
        TfrmBaseSS* page = TabPage(i);
        page->AssignDataToCalcs();
        FpgctrlPages->setTabEnabled(i, page->PageEnabled());
    }
    FData->CalcPersons();
    UpdatePages(true);
    FtmrSaveData->stop();
    FtmrSaveData->start();
}

void TfrmSocialSecurityCalc::UpdatePages(bool aCalcChanged)
{
    const bool hasErrors = FData->GetHasErrors({});
    for (int i = 0; i < FpgctrlPages->count(); ++i)
    {
        TfrmBaseSS* page = TabPage(i);
        page->UpdateControls();
        if (aCalcChanged && !hasErrors)
            page->FlagCalcChanged();
        FpgctrlPages->setTabEnabled(i, page->PageEnabled());
    }
}

void TfrmSocialSecurityCalc::PageDataChanged(QObject*)
{
    ApplySettingsAndRecalc();
}

void TfrmSocialSecurityCalc::PageSavedScenariosChanged(QObject*)
{
    for (TfrmBaseSS* page : *FCalcPages)
        page->FlagSavedScenariosChanged();
    UpdatePages(false);
}

void TfrmSocialSecurityCalc::ActivateCurrentPage()
{
    const int index = FpgctrlPages->currentIndex();
    if (index < 0)
        return;
    const TfrmBaseSSClass* cls = SSPageClasses().GetByPageName(FpgctrlPages->tabText(index), *FData);
    TfrmBaseSS* page = cls ? FCalcPages->GetByClass(*cls) : nullptr;
    if (page)
        page->ActivatePage();
    FframeLastCalcPage = page;
}

void TfrmSocialSecurityCalc::DoShow()
{
    TPELXBaseForm::DoShow();
    ActivateCurrentPage();
}

void TfrmSocialSecurityCalc::pgctrlPagesChange()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    if (FframeLastCalcPage)
        FframeLastCalcPage->DeactivatePage();
    ActivateCurrentPage();
    if (AllowPrinting() != FLastAllowPrinting)
    {
        FLastAllowPrinting = !FLastAllowPrinting;
        if (FOnPrintStatusChanged)
            FOnPrintStatusChanged(this);
    }
    restore.dismiss();
    QGuiApplication::restoreOverrideCursor();
    if (FOnViewChange)
        FOnViewChange(this);
}

bool TfrmSocialSecurityCalc::AllowPrinting() const
{
    return FpgctrlPages->currentIndex() > 0;
}

void TfrmSocialSecurityCalc::LoadClient()
{
    StopRun();
    FtmrSaveData->stop();
    TMemIniFile ini;
    FdmSocialSec->LoadClient(FMaster.ClientID(), &ini);
    ApplyNames();
    FdmSocialSec->LoadStoredScenarios(FCalcs->SavedScenarios1());
    for (TfrmBaseSS* page : *FCalcPages)
        page->LoadClient(ini);
    ApplySettingsAndRecalc();
}

void TfrmSocialSecurityCalc::SaveClient(bool aFromTimer)
{
    const bool calculating = FCalcs->Calculating();
    if (calculating && aFromTimer)
    {
        // The scenarios change under the run: the save waits for its end.
        FtmrSaveData->start();
        return;
    }
    TMemIniFile ini;
    for (TfrmBaseSS* page : *FCalcPages)
        page->SaveClient(ini);
    if (!calculating)
    {
        FCalcs->SaveGeneratedScenarios();
        FdmSocialSec->SaveScenarios(&FCalcs->SavedScenarios1());
    }
    FdmSocialSec->SaveClient(&ini);
}

void TfrmSocialSecurityCalc::tmrSaveDataTimer()
{
    FtmrSaveData->stop();
    SaveClient(true);
}

bool TfrmSocialSecurityCalc::HasDataChanged()
{
    // A row not yet stored asks the agent to save rather than losing it.
    if (FdmSocialSec->DataChanged())
        return true;
    for (TfrmBaseSS* page : *FCalcPages)
        if (page->HasDataChanged())
            return true;
    return false;
}

void TfrmSocialSecurityCalc::SetupDataChanged()
{
    ApplySettingsAndRecalc();
}

void TfrmSocialSecurityCalc::SkinChanged()
{
    for (TfrmBaseSS* page : *FCalcPages)
        page->SkinChanged();
}

void TfrmSocialSecurityCalc::PreparePrint()
{
    if (!FdmSSReporting)
        FdmSSReporting =
            std::make_unique<TdmSSReporting>(nullptr, FData, FCalcs.get(), SSPagePictures(FCalcPages.get()));
    if (auto* disclosure = FCalcPages->GetByClass<TfrmSSDisclosure>())
        FdmSSReporting->SetDisclosureText(disclosure->memDisclosure()->toPlainText());
    FdmSSReporting->PreparePrint();
}

void TfrmSocialSecurityCalc::BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo)
{
    if (FdmSSReporting)
        FdmSSReporting->BeforePrint(Sender, aGetReportInfo);
}

std::vector<TppDataPipeline*> TfrmSocialSecurityCalc::ReportPipelines()
{
    return FdmSSReporting ? FdmSSReporting->Pipelines() : std::vector<TppDataPipeline*>{};
}

bool TfrmSocialSecurityCalc::HasCapture()
{
    return FframeLastCalcPage && FframeLastCalcPage->HasCapture();
}

void TfrmSocialSecurityCalc::GetCapture(TCaptureList& aCap)
{
    if (FframeLastCalcPage)
        FframeLastCalcPage->GetCapture(aCap);
}

// ---------------------------------------------------------------- window

const TCalculateFormClass& TfrmEstSocialSecurity::CalcClass()
{
    static const TCalculateFormClass cls = [] {
        TCalculateFormClass c;
        c.ClassName = u"TfrmEstSocialSecurity"_s;
        c.Name = CalcName;
        c.ShortName = u"SS Calc"_s;
        c.KeyTip = u"SS"_s;
        c.CalcDescription = u"Illustrate the potential effects of when to start Social Security payments and quickly "
                            u"evaluate the options."_s;
        c.ResourceName = u"SOCIAL_SECURITY"_s;
        c.CalculatorOrder = 300;
        c.GroupID = 101;
        c.CalcType = tctSocialSecurity;
        c.ReportType = u"SocialSecurity"_s;
        c.CoverTitle = u"Social Security Report"_s;
        c.DefaultReportIds = u"1386, 1387, 1392, 1389, 1388, 1400, 1401, 1391, 1394"_s;
        c.Create = [](QWidget* aOwner, TdmMaster& aMaster) -> TCalculateForm* {
            return new TfrmEstSocialSecurity(aMaster, aOwner);
        };
        return c;
    }();
    return cls;
}

TfrmEstSocialSecurity::TfrmEstSocialSecurity(TdmMaster& aMaster, QWidget* aOwner)
    : TCalculateForm(CalcClass(), aMaster, aOwner, u"frmEstSocialSecurity"_s)
{
    setWindowTitle(CalcName);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    FfrmCalcs = new TfrmSocialSecurityCalc(aMaster, ClientArea());
    layout->addWidget(FfrmCalcs);
    FfrmCalcs->show();
    FfrmCalcs->SetOnPrintStatusChanged([this](QObject*) { DoPrintStatusChanged(); });
    FfrmCalcs->SetOnViewChange([this](QObject*) { DoViewChange(this); });
}

TfrmEstSocialSecurity::~TfrmEstSocialSecurity()
{
    delete FfrmCalcs;
    FfrmCalcs = nullptr;
}

void TfrmEstSocialSecurity::LoadClient(bool& aContinue)
{
    // The window never refuses a client.
    aContinue = true;
    FfrmCalcs->LoadClient();
}

void TfrmEstSocialSecurity::SaveClient()
{
    FfrmCalcs->SaveClient();
}

bool TfrmEstSocialSecurity::GetDataChanged()
{
    return FfrmCalcs->HasDataChanged();
}

QString TfrmEstSocialSecurity::GetDefaultSetup()
{
    return QString::fromLatin1(SocialSecuritySettingsKey);
}

QString TfrmEstSocialSecurity::GetReportCaption()
{
    return CalcName;
}

void TfrmEstSocialSecurity::SetupDataChanged(TSetupChangedDataSet aDataChanged)
{
    TCalculateForm::SetupDataChanged(aDataChanged);
    if (aDataChanged.Contains(scdSSMaxModels))
        FfrmCalcs->SetupDataChanged();
}

void TfrmEstSocialSecurity::SkinChanged()
{
    TCalculateForm::SkinChanged();
    FfrmCalcs->SkinChanged();
}

bool TfrmEstSocialSecurity::HasCapture()
{
    return FfrmCalcs->HasCapture();
}

void TfrmEstSocialSecurity::GetCapture(TCaptureList& aCap)
{
    FfrmCalcs->GetCapture(aCap);
}

bool TfrmEstSocialSecurity::GetPrintAvailable()
{
    return TCalculateForm::GetPrintAvailable() && FfrmCalcs->AllowPrinting();
}

TPELXReportEnabled TfrmEstSocialSecurity::GetEnableReport(const QString&, const QString&, QString&, QStringList&)
{
    return treTrue;
}

bool TfrmEstSocialSecurity::PreparePrint()
{
    FfrmCalcs->PreparePrint();
    return true;
}

void TfrmEstSocialSecurity::BeforePrint(QObject* Sender, const TPrintSetStatus& aSetStatus,
                                        const TPrintGetCancel& aGetPrintCancelled,
                                        const TPELXReportInfoProc& aGetReportInfo)
{
    TCalculateForm::BeforePrint(Sender, aSetStatus, aGetPrintCancelled, aGetReportInfo);
    FfrmCalcs->BeforePrint(Sender, aGetReportInfo);
}

std::vector<TppDataPipeline*> TfrmEstSocialSecurity::ReportPipelines()
{
    return FfrmCalcs->ReportPipelines();
}

// ---------------------------------------------------------------- registration

void RegisterSocialSecurityCalculator()
{
    RegisterSSPersonPages();
    RegisterSSDisclosurePage();
    RegisterCalculateFormClass(TfrmEstSocialSecurity::CalcClass());
}

void UnregisterSocialSecurityCalculator()
{
    UnregisterCalculateFormClass(TfrmEstSocialSecurity::CalcClass());
    UnregisterSSDisclosurePage();
    UnregisterSSPersonPages();
}
