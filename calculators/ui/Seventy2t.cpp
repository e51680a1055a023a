#include "calculators/ui/Seventy2t.h"
#include "reports/CaptureList.h"

#include "calculators/CalculatorDOBLimits.h"

#include "calculators/Seventy2tCalc.h"
#include "calculators/Seventy2tSetup.h"
#include "calculators/Seventy2tdm.h"
#include "calculators/ui/Seventy2tCalcPages.h"
#include "calculators/ui/Seventy2tLogic.h"
#include "calculators/ui/Seventy2tSetupPage.h"
#include "core/Config.h"
#include "core/IUi.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "database/Masterdm.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/PELXCalculatorReports.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Wide enough for the largest amount with its separators.
constexpr int Seventy2tAmountWidth = 130;

QLabel* Add72tResultLabel(TLayoutGroup* aGroup, const QString& aItemName, const QString& aCaption)
{
    auto* label = new QLabel;
    label->setObjectName(u"lbl"_s + aItemName.mid(3));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AddLayoutItem(aGroup, aItemName, aCaption, label);
    return label;
}

QLabel* Seventy2tWarningLabel(const QString& aName)
{
    auto* label = new QLabel;
    label->setObjectName(aName);
    label->setWordWrap(true);
    label->setStyleSheet(u"color: #B00000;"_s);
    label->hide();
    return label;
}

}   // namespace

// ---------------------------------------------------------------- class

const TCalculateFormClass& TfrmChild72t::CalcClass()
{
    static const TCalculateFormClass cls = [] {
        TCalculateFormClass c;
        c.ClassName = u"TfrmChild72t"_s;
        c.Name = u"72(t)"_s;
        c.ShortName = u"72(t)"_s;
        c.KeyTip = u"7"_s;
        c.ShortCut = QKeyCombination(Qt::ControlModifier, Qt::Key_7).toCombined();
        c.CalcDescription = u"Calculate allowable pre-59\u00BD distributions without penalty from a qualified plan."_s;
        c.ResourceName = u"72T"_s;
        c.CalculatorOrder = 1000;
        c.CalcType = tct72t;
        c.ReportType = u"72T"_s;
        c.CoverTitle = u"72(t) Report"_s;
        c.DefaultReportIds = u"1152"_s;
        c.ReportDescription = u"72(t)"_s;
        c.OtherReportTypes = treUnassigned;
        c.Create = [](QWidget* aOwner, TdmMaster& aMaster) -> TCalculateForm* {
            return new TfrmChild72t(aMaster, aOwner);
        };
        return c;
    }();
    return cls;
}

void RegisterSeventy2tCalculator()
{
    Register72tSetupPage();
    Register72tCalcPages();
    RegisterCalculateFormClass(TfrmChild72t::CalcClass());
}

void UnregisterSeventy2tCalculator()
{
    UnregisterCalculateFormClass(TfrmChild72t::CalcClass());
    Unregister72tCalcPages();
}

// ---------------------------------------------------------------- construction

TfrmChild72t::TfrmChild72t(TdmMaster& aMaster, QWidget* aOwner)
    : TCalculateForm(CalcClass(), aMaster, aOwner, u"frmChild72t"_s)
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    setWindowTitle(u"72t Calculation"_s);
    F72Setup = GetConfigAs<T72tSetup>(u"72T"_s);
    if (!F72Setup)
        throw Exception(u"The 72(t) calculator's settings (\"72t\") are not registered."_s);
    Fdm72t = std::make_unique<Tdm72t>(Master().DBAccess());
    FSeventy2Calc = std::make_unique<TSeventy2Calc>();
    SetFormBinder(this, &FBinder);
    ChooseRateFile = [this] {
        return QFileDialog::getOpenFileName(this, u"Rate File"_s, QString(), u"Rate files (*.txt);;All files (*)"_s);
    };

    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(0, 0, 0, 0);
    auto* data = new QWidget(ClientArea());
    data->setObjectName(u"lcInput"_s);
    column->addWidget(data);
    TLayoutControl* lcInput = CreateDataLayout(data);
    AddNested(lcInput, Row{u"lgMain"_s,
                           {[this](TLayoutGroup* g) { CreateInputs(g); }, [this](TLayoutGroup* g) { CreateResults(g); },
                            Stretch}});
    pc72t = new QTabWidget(ClientArea());
    pc72t->setObjectName(u"pc72t"_s);
    column->addWidget(pc72t, 1);
    CreatePages();
    ConnectInputs();
}

TfrmChild72t::~TfrmChild72t()
{
    // The pages write their options back before the model goes.
    for (Tframe72TBaseCalc* page : F72tCalcPages)
        delete page;
    F72tCalcPages.clear();
}

void TfrmChild72t::CreateInputs(TLayoutGroup* aRoot)
{
    TSeventy2tInfo* info = &Fdm72t->Info();
    TLayoutGroup* input = AddLayoutGroup(aRoot, u"lgDataInput"_s, u"Data Input"_s);
    dbdteDOB = AddDateEdit(input, u"dbdteDOB"_s, u"Date of Birth"_s);
    dbdteDOB->Properties().SetMinDate(CalculatorMinDOB());
    dbdteDOB->Properties().SetMaxDate(CalculatorMaxDOB());
    // The date of birth is the client's own: it goes to the client's row.
    FBinder.Bind([this] { dbdteDOB->SetDate(Fdm72t->ClientDOB()); },
                 [this] {
                     Fdm72t->SetClientDOB(dbdteDOB->Date());
                     Master().SetClientDOB(dbdteDOB->Date());
                 });
    dbcur72tInterestRate = AddBoundPercentEdit(input, u"dbcur72tInterestRate"_s, info, u"IntRate"_s);
    btnGetRate = new QPushButton(u"Get Current Rate"_s);
    btnGetRate->setObjectName(u"btnGetRate"_s);
    btnUpdateRates = new QPushButton(u"Update Rates..."_s);
    btnUpdateRates->setObjectName(u"btnUpdateRates"_s);
    AddNested(input, Row{[this](TLayoutGroup* g) { AddLayoutItem(g, u"lliGetRate"_s, QString(), btnGetRate); },
                         [this](TLayoutGroup* g) { AddLayoutItem(g, u"lliUpdateRates"_s, QString(), btnUpdateRates); },
                         Stretch});
    cbLifeTable = AddComboBox(input, u"cbLifeTable"_s, u"Life Expectancy Table"_s);
    for (T72tLifeTable table : {s2tltSingle, s2tltUniform, s2tltJoint})
        cbLifeTable->addItem(LifeTableNames().Text(table));

    TLayoutGroup* method = AddLayoutGroup(aRoot, u"lgCalcMethod"_s, u"Calculation Method"_s);
    rbtnCalcIncome = new QRadioButton(CalcMethodNames().Text(s2tcmCalcIncome));
    rbtnCalcIncome->setObjectName(u"rbtnCalcIncome"_s);
    rbtnCalcBalance = new QRadioButton(CalcMethodNames().Text(s2tcmCalcBalance));
    rbtnCalcBalance->setObjectName(u"rbtnCalcBalance"_s);
    auto* methods = new QButtonGroup(this);
    methods->addButton(rbtnCalcIncome);
    methods->addButton(rbtnCalcBalance);
    AddLayoutItem(method, u"lliCalcIncome"_s, QString(), rbtnCalcIncome);
    AddLayoutItem(method, u"lliCalcBalance"_s, QString(), rbtnCalcBalance);
    dbcurActValue = AddBoundCurrencyEdit(method, u"dbcurActValue"_s, info, u"ActValue"_s);
    dbcurDistribution = AddBoundCurrencyEdit(method, u"dbcurDistribution"_s, info, u"DistValue"_s);
    dbcurIncomeRequired = AddBoundCurrencyEdit(method, u"dbcurIncomeRequired"_s, info, u"REQUIRED_INCOME"_s);
    for (TCurrencyEdit* edit :
         {static_cast<TCurrencyEdit*>(dbcur72tInterestRate), dbcurActValue, dbcurDistribution, dbcurIncomeRequired})
        edit->setMinimumWidth(Seventy2tAmountWidth);
}

void TfrmChild72t::CreateResults(TLayoutGroup* aRoot)
{
    TLayoutGroup* calcs = AddLayoutGroup(aRoot, u"lgCalculations"_s, u"Calculations"_s);
    lliCalcDescripHeader = new QLabel;
    lliCalcDescripHeader->setObjectName(u"lblCalcDescripHeader"_s);
    QFont bold = lliCalcDescripHeader->font();
    bold.setBold(true);
    lliCalcDescripHeader->setFont(bold);
    AddLayoutItem(calcs, u"lliCalcDescripHeader"_s, QString(), lliCalcDescripHeader);
    lblAnnuityRate = Add72tResultLabel(calcs, u"lliAnnuityRate"_s, u"Annuity Factor"_s);
    lblLifeExpectancy = Add72tResultLabel(calcs, u"lliLifeExpectancy"_s, u"Life Expectancy"_s);
    lblDivideByLife = Add72tResultLabel(calcs, u"lliDivideByLife"_s, u"Divided by Life Expectancy"_s);
    lblAmortize = Add72tResultLabel(calcs, u"lliAmortize"_s, u"Amortization"_s);
    lblAnnuitize = Add72tResultLabel(calcs, u"lliAnnuitize"_s, u"Annuitization"_s);
    lblWarning = Seventy2tWarningLabel(u"lblWarning"_s);
    AddLayoutItem(calcs, u"lliWarning"_s, QString(), lblWarning);
    lblRateWarning = Seventy2tWarningLabel(u"lblRateWarning"_s);
    AddLayoutItem(calcs, u"lliRateWarning"_s, QString(), lblRateWarning);
    lli72tLink = new QLabel(u"<a href=\"%1\">Link to Applicable Interest Rate Calculations on Payout</a>"_s.arg(
        F72Setup->Link().toHtmlEscaped()));
    lli72tLink->setObjectName(u"lbl72tLink"_s);
    lli72tLink->setToolTip(u"Link to "_s + F72Setup->Link());
    lli72tLink->setTextFormat(Qt::RichText);
    lli72tLink->setOpenExternalLinks(false);
    connect(lli72tLink, &QLabel::linkActivated, this, [](const QString& aLink) { Ui().OpenUrl(QUrl(aLink)); });
    AddLayoutItem(calcs, u"lli72tLink"_s, QString(), lli72tLink);
}

void TfrmChild72t::CreatePages()
{
    for (const T72tCalcPageClass& pageClass : Seventy2tCalcPageClasses())
    {
        Tframe72TBaseCalc* page = pageClass.Create(pc72t, *FSeventy2Calc);
        pc72t->addTab(page, pageClass.PageName);
        F72tCalcPages.push_back(page);
    }
    pc72t->setCurrentIndex(0);
}

void TfrmChild72t::ConnectInputs()
{
    for (TCustomEdit* edit : {static_cast<TCustomEdit*>(dbdteDOB), static_cast<TCustomEdit*>(dbcur72tInterestRate),
                              static_cast<TCustomEdit*>(dbcurActValue), static_cast<TCustomEdit*>(dbcurDistribution),
                              static_cast<TCustomEdit*>(dbcurIncomeRequired)})
        connect(edit, &TCustomEdit::EditValueChanged, this, [this] { InputChanged(); });
    connect(rbtnCalcIncome, &QRadioButton::toggled, this, [this](bool aOn) {
        if (aOn)
            MethodClicked();
    });
    connect(rbtnCalcBalance, &QRadioButton::toggled, this, [this](bool aOn) {
        if (aOn)
            MethodClicked();
    });
    connect(cbLifeTable, &QComboBox::currentIndexChanged, this, [this](int aIndex) {
        if (FLoading > 0 || aIndex < 0)
            return;
        F72Setup->SetLifeTable(static_cast<T72tLifeTable>(aIndex));
        UpdateDisplay();
    });
    connect(btnGetRate, &QPushButton::clicked, this, [this] { ApplyCurrentRate(); });
    connect(btnUpdateRates, &QPushButton::clicked, this, [this] { UpdateRates(); });
}

// ---------------------------------------------------------------- calculator hooks

void TfrmChild72t::LoadClient(bool& aContinue)
{
    aContinue = true;
    {
        QScopedValueRollback loading(FLoading, FLoading + 1);
        Fdm72t->LoadClient(Master().ClientID());
        ShowInputs();
    }
    UpdateDisplay();
    dbdteDOB->setFocus();
}

void TfrmChild72t::ShowInputs()
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    FBinder.Load();
    const bool balance = Fdm72t->CalcMethod() == s2tcmCalcBalance;
    rbtnCalcBalance->setChecked(balance);
    rbtnCalcIncome->setChecked(!balance);
    cbLifeTable->setCurrentIndex(F72Setup->LifeTable());
}

void TfrmChild72t::SaveClient()
{
    if (Fdm72t->DataChanged())
        Fdm72t->SaveClient();
}

void TfrmChild72t::CancelDataChanges()
{
    bool go = true;
    LoadClient(go);
}

bool TfrmChild72t::GetDataChanged()
{
    return Fdm72t->DataChanged();
}

QString TfrmChild72t::GetReportCaption()
{
    return CalcClass().ClassGetName();
}

QString TfrmChild72t::GetDefaultSetup()
{
    return u"72(t)"_s;
}

void TfrmChild72t::SkinChanged()
{
    TCalculateForm::SkinChanged();
    for (Tframe72TBaseCalc* page : F72tCalcPages)
        page->SkinChanged();
}

// ---------------------------------------------------------------- handlers

void TfrmChild72t::InputChanged()
{
    if (FLoading > 0)
        return;
    const Currency actBefore = Fdm72t->Info().ActValue;
    FBinder.Save();
    TSeventy2tInfo& info = Fdm72t->Info();
    const Currency dist = Seventy2tDistAfterActChange(actBefore, info.ActValue, info.DistValue);
    if (dist != info.DistValue)
    {
        info.DistValue = dist;
        QScopedValueRollback loading(FLoading, FLoading + 1);
        dbcurDistribution->SetValue(dist.ToDouble());
    }
    UpdateDisplay();
}

void TfrmChild72t::MethodClicked()
{
    if (FLoading > 0)
        return;
    Fdm72t->SetCalcMethod(rbtnCalcBalance->isChecked() ? s2tcmCalcBalance : s2tcmCalcIncome);
    UpdateDisplay();
}

void TfrmChild72t::UpdateCalcInputs()
{
    ApplyInputs(*FSeventy2Calc, Fdm72t->Info(), Fdm72t->ClientDOB());
    FSeventy2Calc->SetLifeTable(F72Setup->LifeTable());
    FSeventy2Calc->SetBeneDOB(Fdm72t->SpouseDOB());
}

void TfrmChild72t::UpdateDisplay()
{
    UpdateCalcInputs();
    TSeventy2Calc& calc = *FSeventy2Calc;
    const T72tShownInputs shown = Seventy2tShownInputs(calc.CalcMethod());
    LayoutItemOf(dbcurActValue)->setVisible(shown.ActValue);
    LayoutItemOf(dbcurDistribution)->setVisible(shown.DistValue);
    LayoutItemOf(dbcurIncomeRequired)->setVisible(shown.IncomeRequired);

    lblAnnuityRate->setText(FormatFloat(u"#0.0000"_s, calc.AnnuityRate()));
    lblLifeExpectancy->setText(FormatFloat(u"#0.00"_s, calc.LifeExpect()));
    lblDivideByLife->setText(FormatFloat(u"$#,0.00"_s, calc.DistByLifeExpect().ToDouble()));
    lblAmortize->setText(FormatFloat(u"$#,0.00"_s, calc.DistAmortized().ToDouble()));
    lblAnnuitize->setText(FormatFloat(u"$#,0.00"_s, calc.DistAnnuitized().ToDouble()));
    lliCalcDescripHeader->setText(CalcMethodCaptions(calc.CalcMethod()));
    lblWarning->setText(calc.Warning());
    lblWarning->setVisible(!calc.Warning().isEmpty());
    const QString rateWarning = Seventy2tRateNoteToday(*F72Setup, calc.IntRate());
    lblRateWarning->setText(rateWarning);
    lblRateWarning->setVisible(!rateWarning.isEmpty());

    for (int i = 0; i < static_cast<int>(F72tCalcPages.size()); ++i)
    {
        F72tCalcPages[i]->UpdateDisplay();
        pc72t->setTabEnabled(i, F72tCalcPages[i]->PageEnabled());
    }
}

void TfrmChild72t::ApplyCurrentRate()
{
    TDateTime when = 0;
    double rate = F72Setup->History().GetCurrentRate(when);
    if (rate < 0)
    {
        // Not a dead end: the message says which months are on hand, then
        // the agent may choose a rate file or type the rate.
        Ui().ShowError(u"Rate not Found"_s, Seventy2tRateNotFoundText(F72Setup->History()));
        if (ImportChosenRateFile() > 0)
            rate = F72Setup->History().GetCurrentRate(when);
    }
    if (rate < 0)
    {
        dbcur72tInterestRate->InnerEdit()->setFocus(Qt::OtherFocusReason);
        dbcur72tInterestRate->InnerEdit()->selectAll();
        return;
    }
    if (rate != Fdm72t->Info().IntRate)
    {
        Fdm72t->Info().IntRate = rate;
        QScopedValueRollback loading(FLoading, FLoading + 1);
        dbcur72tInterestRate->SetValue(rate);
    }
    UpdateDisplay();
}

int TfrmChild72t::UpdateRates()
{
    Ui().ShowMessage(Seventy2tNoRateServiceText());
    return ImportChosenRateFile();
}

int TfrmChild72t::ImportChosenRateFile()
{
    const QString path = ChooseRateFile ? ChooseRateFile() : QString();
    if (path.isEmpty())
        return 0;
    int count = 0;
    try
    {
        count = F72Setup->ImportRateFile(path);
    }
    catch (const ERateFileError& e)
    {
        Ui().ShowError(u"Rate File"_s, e.Message());
        return 0;
    }
    UpdateDisplay();
    return count;
}

// ---------------------------------------------------------------- printing

Tdm72tPrint& TfrmChild72t::PrintModule()
{
    if (!Fdm72tPrint)
        Fdm72tPrint = std::make_unique<Tdm72tPrint>(*FSeventy2Calc, *F72Setup, Fdm72t->Info());
    return *Fdm72tPrint;
}

bool TfrmChild72t::PreparePrint()
{
    UpdateCalcInputs();
    PrintModule().PreparePrint();
    return true;
}

void TfrmChild72t::GetReportGraphics(TPELXReportGraphics& aRGL)
{
    for (int i = 0; i < aRGL.Count(); ++i)
        for (Tframe72TBaseCalc* page : F72tCalcPages)
            if (page->GetReportGraphic(*aRGL[i]))
                break;
}

std::vector<TppDataPipeline*> TfrmChild72t::ReportPipelines()
{
    return PrintModule().Pipelines();
}

void TfrmChild72t::GetCapture(TCaptureList& aCap)
{
    aCap.Add(this, QStringLiteral("72(t)"));
}
