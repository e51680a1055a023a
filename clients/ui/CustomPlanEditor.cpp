#include "clients/ui/CustomPlanEditor.h"

#include "core/AgentSetup.h"
#include "core/Config.h"
#include "core/IUi.h"
#include "core/SetupPensionClass.h"
#include "core/types/ColumnModel.h"
#include "core/types/IniFiles.h"
#include "database/MasterPlanServices.h"
#include "engine/accounts/RetireFundTypes.h"
#include "plans/QualifiedPlansSetup.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/SettingsBinder.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString SettingsSection = u"CustomRetirePlan"_s;
const QString NameTitle = u"New Custom Plan Name"_s;
const QString BadClassesNote
    = u"For employer profit sharing classes, duplicate and/or empty employee classes will be deleted."_s;

// The tab shown first at the next opening in this program run.
int RememberedTab = 1;

QDoubleSpinBox* Number(QWidget* aOwner, const QString& aName, double aMax, int aDecimals, const QString& aPrefix,
                       const QString& aSuffix, double aMin = 0)
{
    auto* e = new QDoubleSpinBox(aOwner);
    e->setObjectName(aName);
    e->setDecimals(aDecimals);
    e->setRange(aMin, aMax);
    e->setPrefix(aPrefix);
    e->setSuffix(aSuffix);
    e->setGroupSeparatorShown(true);
    e->setMaximumWidth(160);
    return e;
}

QDoubleSpinBox* Dollars(QWidget* aOwner, const QString& aName)
{
    return Number(aOwner, aName, 999999, 0, u"$"_s, QString());
}

QDoubleSpinBox* Cents(QWidget* aOwner, const QString& aName)
{
    return Number(aOwner, aName, 999999.99, 2, u"$"_s, QString());
}

QDoubleSpinBox* Percent(QWidget* aOwner, const QString& aName, double aMax, int aDecimals = 4)
{
    return Number(aOwner, aName, aMax, aDecimals, QString(), u" %"_s);
}

QCheckBox* Check(QWidget* aOwner, const QString& aName, const QString& aCaption)
{
    auto* c = new QCheckBox(aCaption, aOwner);
    c->setObjectName(aName);
    return c;
}

QComboBox* Combo(QWidget* aOwner, const QString& aName, const QStringList& aItems = {})
{
    auto* c = new QComboBox(aOwner);
    c->setObjectName(aName);
    for (int i = 0; i < aItems.size(); ++i)
        c->addItem(aItems[i], i);
    return c;
}

QLabel* Note(QWidget* aOwner, const QString& aName, const QString& aText)
{
    auto* l = new QLabel(aText, aOwner);
    l->setObjectName(aName);
    l->setWordWrap(true);
    return l;
}

QWidget* CaptionRow(QWidget* aOwner, const QString& aName, QFormLayout* aForm, const QString& aCaption, QWidget* aControl)
{
    auto* w = new QWidget(aOwner);
    w->setObjectName(aName);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    // A lone "&" between words is text, not a mnemonic.
    auto* caption = new QLabel(QString(aCaption).replace(u" & "_s, u" && "_s), w);
    caption->setBuddy(aControl);
    caption->setMinimumWidth(300);
    h->addWidget(caption);
    h->addWidget(aControl);
    h->addStretch();
    aForm->addRow(w);
    return w;
}

// A grid ("grd" + aName) over aModel with "Add <aRow>" and "Delete <aRow>"
// buttons below it, added to aForm.
QTableView* GridWithButtons(QWidget* aOwner, QFormLayout* aForm, const QString& aName, QAbstractItemModel* aModel,
                            const QString& aRow, QPushButton*& aAdd, QPushButton*& aDelete)
{
    auto* grid = new QTableView(aOwner);
    grid->setObjectName(u"grd"_s + aName);
    grid->setModel(aModel);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setMaximumHeight(130);
    aForm->addRow(grid);
    auto* buttons = new QHBoxLayout;
    aAdd = new QPushButton(u"Add "_s + aRow, aOwner);
    aAdd->setObjectName(u"btnAdd"_s + aRow);
    aDelete = new QPushButton(u"Delete "_s + aRow, aOwner);
    aDelete->setObjectName(u"btnDelete"_s + aRow);
    buttons->addWidget(aAdd);
    buttons->addWidget(aDelete);
    buttons->addStretch();
    aForm->addRow(buttons);
    return grid;
}

int Value(const QComboBox* aBox)
{
    return aBox->currentIndex() < 0 ? 0 : aBox->currentData().toInt();
}

void SetValue(QComboBox* aBox, int aValue)
{
    aBox->setCurrentIndex(aBox->findData(aValue));
}

QString Num(double aValue)
{
    return QString::number(aValue, 'g', 10);
}

bool ToNumber(const QVariant& aValue, double aMin, double aMax, double& aResult)
{
    bool ok = false;
    const double v = aValue.toString().trimmed().toDouble(&ok);
    if (!ok || v < aMin || v > aMax)
        return false;
    aResult = v;
    return true;
}

// The tier method's grid: band caption, the end's maximum and decimals.
struct TTierLayout
{
    QString Band;
    QString Rate;
    double EndMax;
};

TTierLayout TierLayout(int aMethod)
{
    switch (aMethod)
    {
    case etmSalary: return {u"Salary Range"_s, u"Percent of Income"_s, 999999999};
    case etmAge: return {u"Age"_s, u"Percent of Income"_s, 99};
    case etmYOS: return {u"Years of Service"_s, u"Percent of Income"_s, 99};
    case etmPercentMatching: return {u"Employee Contribution"_s, u"Percent Matching"_s, 100};
    case etmYOSPercentMatching: return {u"Years of Service"_s, u"Percent Matching"_s, 99};
    default: return {QString(), QString(), 0};
    }
}

// The tier grid, whose column captions follow the tier method.
class TTierModel : public TColumnModel<TCustomPlanTier>
{
public:
    using TColumnModel<TCustomPlanTier>::TColumnModel;
    QString Captions[3];

    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override
    {
        if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole && aSection >= 0 && aSection < 3
            && !Captions[aSection].isEmpty())
            return Captions[aSection];
        return TColumnModel<TCustomPlanTier>::headerData(aSection, aOrientation, aRole);
    }
    void SetCaptions(const QString& a0, const QString& a1)
    {
        Captions[0] = a0;
        Captions[1] = a1;
        emit headerDataChanged(Qt::Horizontal, 0, 1);
    }
};

}   // namespace

// ---------------------------------------------------------------- dialogs

TCustomPlanEditorDialogs TCustomPlanEditorDialogs::Shown()
{
    TCustomPlanEditorDialogs d;
    d.AskName = [](QWidget* aOwner, const QString& aTitle, QString& aName) {
        bool ok = false;
        const QString name = QInputDialog::getText(aOwner, aTitle, u"Name:"_s, QLineEdit::Normal, aName, &ok);
        if (ok)
            aName = name;
        return ok;
    };
    return d;
}

// ---------------------------------------------------------------- window

QString TfrmCustomPensionPlans::ClassDescription()
{
    return u"Create and Edit Defined Contribution Retirement Plans to be Used in Both Employer Files and Gap "
           u"Calculators."_s;
}

TfrmCustomPensionPlans::TfrmCustomPensionPlans(QWidget* AOwner, TDBAccess& aDB,
                                               std::function<bool(const QString&)> aLibraryPlanNameExists)
    : TPELXBaseForm(AOwner, u"frmCustomPensionPlans"_s),
      FDB(aDB),
      FDefaults(CurrentCustomPlanDefaults()),
      FDialogs(TCustomPlanEditorDialogs::Shown()),
      FLibraryPlanNameExists(std::move(aLibraryPlanNameExists))
{
    if (!FLibraryPlanNameExists)
        FLibraryPlanNameExists = [](const QString& aName) {
            IMasterPlanServices* services = MasterPlanServices();
            if (!services)
                return false;
            for (const TPlanPickerEntry& plan : services->GetPensionPlans())
                if (plan.PlanName.compare(aName, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
    if (const TPensionConfig* config = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s))
        FDefaultPlanTypeID = config->DefaultPlanTypeID();
    FDM = std::make_unique<TdmCustomPensionPlans>(aDB, [] {
        const TAgentSetup* agent = GetConfigAs<TAgentSetup>(u"Agents"_s);
        return agent ? agent->AgentID() : 0;
    });
    FSession = std::make_unique<TCustomPlanEditorSession>(*FDM, FDefaults, FLibraryPlanNameExists);
    if (TConfig* config = GetConfig(); config && config->INIFile())
    {
        FAllowCollapse = config->INIFile()->ReadBool(SettingsSection, u"AllowGroupCollapse"_s, true);
        FAutoCollapse = config->INIFile()->ReadBool(SettingsSection, u"AutoCollapseGroups"_s, true);
    }
    setWindowTitle(u"Custom Retirement Plan Editor"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    BuildWindow();
    BindEditors();
    actAllowCollapse->setChecked(FAllowCollapse);
    actAutoCollapse->setChecked(FAutoCollapse);
    pgcPlan->setCurrentIndex(RememberedTab);
    FillPlanTypes();
    FillPlanList(-1);
    resize(750, 700);
    FDataChanged = false;
    FLoading = 0;
    LoadPlan();
}

TfrmCustomPensionPlans::~TfrmCustomPensionPlans()
{
    if (TConfig* config = GetConfig(); config && config->INIFile())
    {
        config->INIFile()->WriteBool(SettingsSection, u"AllowGroupCollapse"_s, FAllowCollapse);
        config->INIFile()->WriteBool(SettingsSection, u"AutoCollapseGroups"_s, FAutoCollapse);
    }
    RememberedTab = pgcPlan->currentIndex();
}

const TCustomPlanSettings& TfrmCustomPensionPlans::Plan()
{
    FromEditors();
    return FSession->Plan();
}

void TfrmCustomPensionPlans::BuildWindow()
{
    auto* root = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(u"tbrCommands"_s);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto action = [&](QAction*& aAction, const QString& aName, const QString& aCaption, QChar aKey,
                            const QString& aPicture, void (TfrmCustomPensionPlans::*aSlot)()) {
        aAction = bar->addAction(QIcon(u":/png/"_s + aPicture + u"_16"_s), aCaption);
        aAction->setObjectName(aName);
        aAction->setShortcuts({QKeySequence(u"Ctrl+"_s + aKey), QKeySequence(u"Alt+"_s + aKey)});
        connect(aAction, &QAction::triggered, this, aSlot);
    };
    action(actSave, u"actSave"_s, u"&Save"_s, u'S', u"SAVE"_s, &TfrmCustomPensionPlans::SavePlan);
    action(actNew, u"actNew"_s, u"&New"_s, u'N', u"DB_ADD"_s, &TfrmCustomPensionPlans::NewPlan);
    action(actRename, u"actRename"_s, u"&Rename"_s, u'R', u"RENAME"_s, &TfrmCustomPensionPlans::RenamePlan);
    action(actDelete, u"actDelete"_s, u"&Delete"_s, u'D', u"RECYCLE"_s, &TfrmCustomPensionPlans::DeletePlan);
    bar->addSeparator();
    btnConfig = new QToolButton(bar);
    btnConfig->setObjectName(u"btnConfig"_s);
    btnConfig->setText(u"C&onfig"_s);
    btnConfig->setIcon(QIcon(u":/png/CONFIG_32"_s));
    btnConfig->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnConfig->setPopupMode(QToolButton::InstantPopup);
    auto* groupMenu = new QMenu(btnConfig);
    groupMenu->addSection(u"Group Boxes"_s);
    actAllowCollapse = groupMenu->addAction(u"Allow &Collapse"_s);
    actAllowCollapse->setObjectName(u"actAllowCollapse"_s);
    actAutoCollapse = groupMenu->addAction(u"Auto-Collapse &Unused Groups"_s);
    actAutoCollapse->setObjectName(u"actAutoCollapse"_s);
    for (QAction* a : {actAllowCollapse, actAutoCollapse})
    {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this,
                [this] { SetCollapseOptions(actAllowCollapse->isChecked(), actAutoCollapse->isChecked()); });
    }
    btnConfig->setMenu(groupMenu);
    bar->addWidget(btnConfig);
    root->addWidget(bar);

    auto* header = new QGridLayout;
    auto* nameLabel = new QLabel(u"Pl&an Name"_s, this);
    cbxPlanName = Combo(this, u"cbxPlanName"_s);
    cbxPlanName->setMinimumWidth(280);
    nameLabel->setBuddy(cbxPlanName);
    header->addWidget(nameLabel, 0, 0);
    header->addWidget(cbxPlanName, 0, 1);
    chkVisible = Check(this, u"chkVisible"_s, u"Plan is Visible"_s);
    header->addWidget(chkVisible, 0, 2);
    auto* typeLabel = new QLabel(u"DC Plan Type"_s, this);
    typeLabel->setObjectName(u"lblDCPlanType"_s);
    icbDCPlanType = Combo(this, u"icbDCPlanType"_s);
    typeLabel->setBuddy(icbDCPlanType);
    header->addWidget(typeLabel, 1, 0);
    header->addWidget(icbDCPlanType, 1, 1);
    header->setColumnStretch(3, 1);
    root->addLayout(header);
    lblOldYOSNote = Note(this, u"lblOldYOSNote"_s, QString());
    lblOldYOSNote->setStyleSheet(u"QLabel { background: #fff6d5; border: 1px solid #d9b44a; padding: 4px; }"_s);
    lblOldYOSNote->hide();
    root->addWidget(lblOldYOSNote);

    pgcPlan = new QTabWidget(this);
    pgcPlan->setObjectName(u"pgcPlan"_s);
    const auto scrolled = [this](QWidget* aPage, const QString& aCaption) {
        auto* area = new QScrollArea(pgcPlan);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(aPage);
        pgcPlan->addTab(area, aCaption);
    };
    scrolled(tabLimits = BuildLimitsTab(), u"Contribution Limits"_s);
    scrolled(tabERContrib = BuildERContribTab(), u"Employer Contributions"_s);
    scrolled(tabRoth = BuildRothTab(), u"Roth Account && Employer Matching"_s);
    scrolled(tabAccount = BuildAccountTab(), u"Account Configuration"_s);
    root->addWidget(pgcPlan, 1);

    auto* footer = new QHBoxLayout;
    footer->addStretch();
    btnClose = new QPushButton(u"&Close"_s, this);
    btnClose->setObjectName(u"btnClose"_s);
    footer->addWidget(btnClose);
    root->addLayout(footer);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        if (CloseQuery())
            SetModalResult(mrOk);
    });

    connect(cbxPlanName, &QComboBox::currentIndexChanged, this, &TfrmCustomPensionPlans::PlanChanged);
    connect(chkVisible, &QCheckBox::toggled, this, &TfrmCustomPensionPlans::Changed);
    connect(icbDCPlanType, &QComboBox::currentIndexChanged, this, &TfrmCustomPensionPlans::Changed);
    // Change tracking: boxes at once, number editors when left modified.
    for (QCheckBox* c : findChildren<QCheckBox*>())
        if (c != chkVisible)
            connect(c, &QCheckBox::toggled, this, &TfrmCustomPensionPlans::Changed);
    for (QRadioButton* r : findChildren<QRadioButton*>())
        connect(r, &QRadioButton::toggled, this, [this](bool aOn) {
            if (aOn)
                Changed();
        });
    for (QComboBox* c : findChildren<QComboBox*>())
        if (c != cbxPlanName && c != icbDCPlanType)
            connect(c, &QComboBox::currentIndexChanged, this, &TfrmCustomPensionPlans::Changed);
    for (QAbstractSpinBox* s : findChildren<QAbstractSpinBox*>())
        connect(s, &QAbstractSpinBox::editingFinished, this, [this, s] {
            // Only a value that differs from the plan's marks a change.
            const TCustomPlanSettings before = FSession->Plan();
            FromEditors();
            if (WriteCustomPlanText(before) != WriteCustomPlanText(FSession->Plan()))
                Changed();
            Q_UNUSED(s);
        });
}

QWidget* TfrmCustomPensionPlans::BuildLimitsTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(u"tabLimits"_s);
    auto* f = new QFormLayout(tab);
    chkUseStandardLimits = Check(tab, u"chkUseStandardLimits"_s, u"Use Standard Plan Limits"_s);
    f->addRow(chkUseStandardLimits);
    chkIndexContribLimits
        = Check(tab, u"chkIndexContribLimits"_s, u"Contribution Limits are Indexed to Inflation"_s);
    f->addRow(chkIndexContribLimits);
    spnContribLimitBaseYear = new QSpinBox(tab);
    spnContribLimitBaseYear->setObjectName(u"spnContribLimitBaseYear"_s);
    spnContribLimitBaseYear->setRange(CustomPlanFirstLimitYear, CustomPlanLastLimitYear);
    spnContribLimitBaseYear->setMaximumWidth(100);
    CaptionRow(tab, u"lliContribLimitBaseYear"_s, f, u"Calendar Year for Limits"_s, spnContribLimitBaseYear);

    chkEEContribAllowed = Check(tab, u"chkEEContribAllowed"_s, u"Allows Employee Contributions"_s);
    f->addRow(chkEEContribAllowed);
    auto* ee = new QGroupBox(u"Employee Contributions"_s, tab);
    ee->setObjectName(u"lgEELimits"_s);
    lgEELimits = ee;
    auto* ef = new QFormLayout(ee);
    curEEAnnualLimit = Dollars(ee, u"curEEAnnualLimit"_s);
    CaptionRow(ee, u"lliEEAnnualLimit"_s, ef, u"Employee Contribution Limits"_s, curEEAnnualLimit);
    curEECatchup = Dollars(ee, u"curEECatchup"_s);
    CaptionRow(ee, u"lliEECatchup"_s, ef, u"Catch-up Provision for Age 50 & Above "_s, curEECatchup);
    ef->addRow(new QLabel(u"<b>Higher catch-up (ages 60 to 63)</b>"_s, ee));
    curEEHigherCatchUpMinDollar = Dollars(ee, u"curEEHigherCatchUpMinDollar"_s);
    CaptionRow(ee, u"lliEEHigherCatchUpMinDollar"_s, ef, u"Minimum Dollar Value"_s, curEEHigherCatchUpMinDollar);
    curEEHigherCatchUpMinPercentOfBase
        = Number(ee, u"curEEHigherCatchUpMinPercentOfBase"_s, 500, 2, QString(), u" %"_s, 100);
    CaptionRow(ee, u"lliEEHigherCatchUpMinPercentOfBase"_s, ef, u"Mimimum Percent of Base Catch-Up Value"_s,
        curEEHigherCatchUpMinPercentOfBase);
    chkEEContribsStop70Half = Check(ee, u"chkEEContribsStop70Half"_s, u"Employee Contributions Stop at RMD Age"_s);
    ef->addRow(chkEEContribsStop70Half);
    f->addRow(ee);

    chkERContribAllowed = Check(tab, u"chkERContribAllowed"_s, u"Allows Employer Contributions"_s);
    f->addRow(chkERContribAllowed);
    auto* er = new QGroupBox(u"Employer Contributions"_s, tab);
    er->setObjectName(u"lgERLimits"_s);
    lgERLimits = er;
    auto* rf = new QFormLayout(er);
    chkERHasDollarLimit = Check(er, u"chkERHasDollarLimit"_s, u"Employer Contribution has Annual Limit"_s);
    rf->addRow(chkERHasDollarLimit);
    curERDollarLimit = Dollars(er, u"curERDollarLimit"_s);
    CaptionRow(er, u"lliERDollarLimit"_s, rf, u"Employer Contribution Limits"_s, curERDollarLimit);
    chkIndexERContribLimits = Check(er, u"chkIndexERContribLimits"_s, u"Index Employer Contribution Limit"_s);
    rf->addRow(chkIndexERContribLimits);
    curTotalContribAllowed = Dollars(er, u"curTotalContribAllowed"_s);
    CaptionRow(er, u"lliTotalContribAllowed"_s, rf, u"Combined Employee & Employer Contribution Limit"_s,
        curTotalContribAllowed);
    f->addRow(er);
    return tab;
}

QWidget* TfrmCustomPensionPlans::MethodGroup(QWidget* aParent, int aType, const QString& aCaption,
                                             const QString& aName)
{
    auto* group = new QFrame(aParent);
    group->setObjectName(aName);
    group->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(group);
    v->setContentsMargins(6, 2, 6, 4);
    auto* caption = new QToolButton(group);
    caption->setObjectName(u"btn"_s + aName.mid(2));
    caption->setText(aCaption);
    caption->setAutoRaise(true);
    caption->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    caption->setArrowType(Qt::DownArrow);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    v->addWidget(caption);
    auto* body = new QWidget(group);
    body->setObjectName(aName + u"Body"_s);
    v->addWidget(body);
    lgMethod[aType] = group;
    btnGroup[aType] = caption;
    lgMethodBody[aType] = body;
    connect(caption, &QToolButton::clicked, this, [this, aType] { ToggleGroup(aType); });
    return body;
}

QWidget* TfrmCustomPensionPlans::BuildERContribTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(u"tabERContrib"_s);
    auto* v = new QVBoxLayout(tab);
    auto* top = new QFormLayout;
    icbERDepositTiming = Combo(tab, u"icbERDepositTiming"_s,
                               {u"With Employee's Contrib."_s, u"Last Contrib. Quarter"_s, u"Last Contrib. of Year"_s});
    CaptionRow(tab, u"lliERDepositTiming"_s, top, u"Timing of Employer's Deposit"_s, icbERDepositTiming);
    v->addLayout(top);

    auto* safe = new QHBoxLayout;
    btnSafeHarbor = new QToolButton(tab);
    btnSafeHarbor->setObjectName(u"btnSafeHarbor"_s);
    btnSafeHarbor->setText(u"&Instant Safe-Harbor Config"_s);
    btnSafeHarbor->setPopupMode(QToolButton::InstantPopup);
    btnSafeHarbor->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* presets = new QMenu(btnSafeHarbor);
    const auto preset = [&](const QString& aName, const QString& aCaption, TSafeHarborPreset aPreset) {
        QAction* a = presets->addAction(aCaption);
        a->setObjectName(aName);
        connect(a, &QAction::triggered, this, [this, aPreset] { ApplyPreset(aPreset); });
    };
    presets->addSection(u"Options without Automatic Enrollment"_s);
    preset(u"actPresetPercent"_s, u"3% of Salary"_s, shpPercentOfSalary);
    preset(u"actPresetTiered"_s, u"100% of first 3% plus 50% between 3% and 5%"_s, shpTiered);
    presets->addSection(u"Options with Automatic Enrollment"_s);
    preset(u"actPresetAutoPercent"_s, u"3% of Salary"_s, shpAutoPercentOfSalary);
    preset(u"actPresetAutoTiered"_s, u"100% of first 1% plus 50% between 1% and 6%"_s, shpAutoTiered);
    btnSafeHarbor->setMenu(presets);
    safe->addWidget(btnSafeHarbor);
    safe->addStretch();
    v->addLayout(safe);

    auto* editable = new QGroupBox(u"Client Data"_s, tab);
    editable->setObjectName(u"lgEditable"_s);
    lgEditable = editable;
    auto* ed = new QFormLayout(editable);
    chkERContribEditable = Check(editable, u"chkERContribEditable"_s,
                                 u"Contribution Rate is Editable with the Client Data"_s);
    ed->addRow(chkERContribEditable);
    icbEREditableMethods = Combo(editable, u"icbEREditableMethods"_s,
                                 {u"Percent and Matching"_s, u"Percent Only"_s, u"Matching Only"_s});
    CaptionRow(editable, u"lliEREditableMethods"_s, ed, u"Editable Methods"_s, icbEREditableMethods);
    v->addWidget(editable);

    // Matching.
    QWidget* body = MethodGroup(tab, ectERMatching, u"&Percent Matching"_s, u"lgMatching"_s);
    auto* f = new QFormLayout(body);
    curERMatchPercent = Percent(body, u"curERMatchPercent"_s, 400);
    CaptionRow(body, u"lliERMatchPercent"_s, f, u"Percent of Employee's Contribution"_s, curERMatchPercent);
    curERMaxPercent = Percent(body, u"curERMaxPercent"_s, 400, 2);
    CaptionRow(body, u"lliERMaxPercent"_s, f, u"Maximum Percent of Salary"_s, curERMaxPercent);
    curERMaxDollar = Cents(body, u"curERMaxDollar"_s);
    CaptionRow(body, u"lliERMaxDollar"_s, f, u"Maximum Dollar per Paycheck"_s, curERMaxDollar);
    v->addWidget(lgMethod[ectERMatching]);

    // Percent of salary.
    body = MethodGroup(tab, ectPercentOfSalary, u"Percent of S&alary"_s, u"lgPercentOfSalary"_s);
    f = new QFormLayout(body);
    curERPercent = Percent(body, u"curERPercent"_s, 100);
    CaptionRow(body, u"lliERPercent"_s, f, u"Percent of Salary"_s, curERPercent);
    v->addWidget(lgMethod[ectPercentOfSalary]);

    // Profit sharing.
    body = MethodGroup(tab, ectProfitSharing, u"Profit S&haring"_s, u"lgProfitSharing"_s);
    f = new QFormLayout(body);
    icbERProfitSharingMethod
        = Combo(body, u"icbERProfitSharingMethod"_s, {u"None"_s, u"Flat Rate"_s, u"Employee Class"_s});
    CaptionRow(body, u"lliERProfitSharingMethod"_s, f, u"Method"_s, icbERProfitSharingMethod);
    FClasses = new TColumnModel<TCustomPlanProfitSharingClass>(
        {TextColumn<TCustomPlanProfitSharingClass>(u"Employee Class"_s,
                                                   &TCustomPlanProfitSharingClass::EmployeeClass, true),
         [] {
             TColumn<TCustomPlanProfitSharingClass> c
                 = NumberColumn<TCustomPlanProfitSharingClass>(u"Profit Sharing"_s,
                                                               &TCustomPlanProfitSharingClass::Percent, 4);
             c.SetValue = [](TCustomPlanProfitSharingClass& aRow, const QVariant& aValue) {
                 return ToNumber(aValue, 0, 100, aRow.Percent);
             };
             return c;
         }()},
        this);
    grdProfitSharing = GridWithButtons(body, f, u"ProfitSharing"_s, FClasses, u"Class"_s, btnAddClass, btnDeleteClass);
    grdProfitSharing->setColumnWidth(0, 260);
    lblClassNote = Note(body, u"lblClassNote"_s, BadClassesNote);
    f->addRow(lblClassNote);
    curERProfitSharing = Percent(body, u"curERProfitSharing"_s, 100);
    lliERProfitSharing = CaptionRow(body, u"lliERProfitSharing"_s, f, u"End of Year Profit Sharing (percent of Salary)"_s,
                             curERProfitSharing);
    curERProfitSharingMaxDollar = Dollars(body, u"curERProfitSharingMaxDollar"_s);
    lliERProfitSharingMaxDollar = CaptionRow(body, u"lliERProfitSharingMaxDollar"_s, f, u"Maximum Profit Sharing"_s,
                                      curERProfitSharingMaxDollar);
    icbERProfitSharingSSIMethod = Combo(body, u"icbERProfitSharingSSIMethod"_s,
                                        {u"None"_s, u"Double (up to 5.7%)"_s, u"Custom"_s});
    lliERProfitSharingSSIMethod = CaptionRow(body, u"lliERProfitSharingSSIMethod"_s, f,
                                      u"Social Security Integration Option"_s, icbERProfitSharingSSIMethod);
    curERProfitSharingSSICustomValue = Percent(body, u"curERProfitSharingSSICustomValue"_s, 5.7);
    lliERProfitSharingSSICustomValue
        = CaptionRow(body, u"lliERProfitSharingSSICustomValue"_s, f, u"Additional Match Above the Social Security Wage Base"_s,
              curERProfitSharingSSICustomValue);
    v->addWidget(lgMethod[ectProfitSharing]);
    FClasses->OnEdited = [this](int, int) { Changed(); };
    connect(btnAddClass, &QPushButton::clicked, this, [this] {
        FClasses->Append(TCustomPlanProfitSharingClass{u"Unassigned"_s, 0});
        Changed();
    });
    connect(btnDeleteClass, &QPushButton::clicked, this, [this] {
        const int row = grdProfitSharing->currentIndex().isValid() ? grdProfitSharing->currentIndex().row()
                                                                    : FClasses->RowCount() - 1;
        if (FClasses->RowCount() > 1 && FClasses->Remove(row))
            Changed();
    });

    // Dollar contribution.
    body = MethodGroup(tab, ectDollar, u"Do&llar Contribution"_s, u"lgDollar"_s);
    f = new QFormLayout(body);
    icbERDollarContribFreq = Combo(body, u"icbERDollarContribFreq"_s,
                                   {u"None"_s, u"All Paychecks"_s, u"Last Check of Month"_s,
                                    u"Last Check of Quarter"_s, u"Last Check for Year"_s});
    CaptionRow(body, u"lliERDollarContribFreq"_s, f, u"Frequency of Contribution"_s, icbERDollarContribFreq);
    curERDollarContribValue = Cents(body, u"curERDollarContribValue"_s);
    CaptionRow(body, u"lliERDollarContribValue"_s, f, u"Amount"_s, curERDollarContribValue);
    v->addWidget(lgMethod[ectDollar]);

    // Conditional contribution.
    body = MethodGroup(tab, ectConditionalContrib, u"C&onditional Contribution"_s, u"lgConditional"_s);
    f = new QFormLayout(body);
    curERCondEEMin = Percent(body, u"curERCondEEMin"_s, 100);
    CaptionRow(body, u"lliERCondEEMin"_s, f, u"Minimum Employee Contribution"_s, curERCondEEMin);
    curERCondERContrib = Percent(body, u"curERCondERContrib"_s, 100);
    CaptionRow(body, u"lliERCondERContrib"_s, f, u"Employer Contribution (Percent of Pay)"_s, curERCondERContrib);
    v->addWidget(lgMethod[ectConditionalContrib]);

    // Tiers.
    body = MethodGroup(tab, ectTieredMatching, u"&Tiered Contributions"_s, u"lgTiered"_s);
    f = new QFormLayout(body);
    icbDCTierMethod = Combo(body, u"icbDCTierMethod"_s,
                            {u"None"_s, u"Salary (annual)"_s, u"Age"_s, u"Years of Service"_s, u"Tiered Matching"_s,
                             u"Years of Service Percent Matching"_s});
    CaptionRow(body, u"lliDCTierMethod"_s, f, u"Method"_s, icbDCTierMethod);
    TColumn<TCustomPlanTier> end = NumberColumn<TCustomPlanTier>(u"Ending"_s, &TCustomPlanTier::TierEnd, 2);
    end.SetValue = [this](TCustomPlanTier& aRow, const QVariant& aValue) {
        return ToNumber(aValue, 0, TierLayout(Value(icbDCTierMethod)).EndMax, aRow.TierEnd);
    };
    TColumn<TCustomPlanTier> rate = NumberColumn<TCustomPlanTier>(u"Rate"_s, &TCustomPlanTier::Percent, 4);
    rate.SetValue = [](TCustomPlanTier& aRow, const QVariant& aValue) {
        return ToNumber(aValue, 0, 100, aRow.Percent);
    };
    TColumn<TCustomPlanTier> extra = Column<TCustomPlanTier>(u"Maximum Percent of Salary"_s, [](const TCustomPlanTier& r) {
        return Num(r.MaxPercentOfSalary.value_or(0));
    });
    extra.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    extra.SetValue = [](TCustomPlanTier& aRow, const QVariant& aValue) {
        double v = 0;
        if (!ToNumber(aValue, 0, 100, v))
            return false;
        aRow.MaxPercentOfSalary = v;
        return true;
    };
    FTiers = new TTierModel({end, rate, extra}, this);
    grdTiers = GridWithButtons(body, f, u"Tiers"_s, FTiers, u"Tier"_s, btnAddTier, btnDeleteTier);
    grdTiers->setColumnWidth(0, 220);
    grdTiers->setColumnWidth(1, 180);
    lblTierNote = Note(body, u"lblTierNote"_s, u"<b>Note</b> Final tier is assumed to be through the end of employment."_s);
    f->addRow(lblTierNote);
    v->addWidget(lgMethod[ectTieredMatching]);
    FTiers->OnEdited = [this](int, int) { Changed(); };
    connect(btnAddTier, &QPushButton::clicked, this, [this] {
        const double last = FTiers->RowCount() ? FTiers->Rows().back().TierEnd : 0;
        TCustomPlanTier tier{last, 0, std::nullopt};
        if (Value(icbDCTierMethod) == etmYOSPercentMatching)
            tier.MaxPercentOfSalary = 0;
        FTiers->Append(tier);
        Changed();
    });
    connect(btnDeleteTier, &QPushButton::clicked, this, [this] {
        const int row = grdTiers->currentIndex().isValid() ? grdTiers->currentIndex().row() : FTiers->RowCount() - 1;
        if (FTiers->Remove(row))
            Changed();
    });

    // Aggregate limit.
    body = MethodGroup(tab, ectAggMatch, u"A&ggregate Contribution Limits"_s, u"lgAggregate"_s);
    f = new QFormLayout(body);
    curERAggregatedLimit = Percent(body, u"curERAggregatedLimit"_s, 100);
    CaptionRow(body, u"lliERAggregatedLimit"_s, f,
        u"Aggregated contribution limit for employer pre-tax and Roth matching (use 0% for none)"_s,
        curERAggregatedLimit);
    v->addWidget(lgMethod[ectAggMatch]);

    auto* simple = new QGroupBox(u"Employer Contribution Election"_s, tab);
    simple->setObjectName(u"lgSimple"_s);
    lgSimple = simple;
    auto* sv = new QVBoxLayout(simple);
    rbSimpleMatching = new QRadioButton(u"100% Matching up to 3%"_s, simple);
    rbSimpleMatching->setObjectName(u"rbSimpleMatching"_s);
    rbSimple2Percent = new QRadioButton(u"2% of Salary"_s, simple);
    rbSimple2Percent->setObjectName(u"rbSimple2Percent"_s);
    rbSimpleMatching->setChecked(true);
    sv->addWidget(rbSimpleMatching);
    sv->addWidget(rbSimple2Percent);
    v->addWidget(simple);

    chkERMatchHasTrueUpContrib = Check(tab, u"chkERMatchHasTrueUpContrib"_s,
                                       u"Plan Provides an Employer End-of-Year True Up Contributon"_s);
    v->addWidget(chkERMatchHasTrueUpContrib);
    lblTrueUpNote = Note(tab, u"lblTrueUpNote"_s,
                         u"The calculation for true up contribution does not separate the matching contributions "
                         u"from other employer contributions (except for profit sharing). Click here for more "
                         u"information."_s);
    v->addWidget(lblTrueUpNote);
    lblTrueUpYOS = Note(tab, u"lblTrueUpYOS"_s, u"True up does not work with YOS tiers."_s);
    v->addWidget(lblTrueUpYOS);
    v->addStretch();
    return tab;
}

QWidget* TfrmCustomPensionPlans::BuildRothTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(u"tabRoth"_s);
    auto* f = new QFormLayout(tab);
    chkHasRothAccount = Check(tab, u"chkHasRothAccount"_s, u"Retirement Plan Includes a Roth Account"_s);
    f->addRow(chkHasRothAccount);
    lblRothNote
        = Note(tab, u"lblRothNote"_s, u"<b>Note:</b> Matching Roth contributions are deposited into the pre-tax account."_s);
    f->addRow(lblRothNote);
    chkRothIntegrated = Check(tab, u"chkRothIntegrated"_s,
                              u"Matching Contributions to the Roth Account are Integrated with the Pre-Tax Account"_s);
    f->addRow(chkRothIntegrated);
    auto* g = new QGroupBox(u"Roth Percent Matching"_s, tab);
    g->setObjectName(u"lgRothMatching"_s);
    lgRothMatching = g;
    auto* gf = new QFormLayout(g);
    curRothMatchPercent = Percent(g, u"curRothMatchPercent"_s, 400);
    CaptionRow(g, u"lliRothMatchPercent"_s, gf, u"Percent of Employee's Roth Contribution"_s, curRothMatchPercent);
    curRothMaxPercent = Percent(g, u"curRothMaxPercent"_s, 400, 2);
    CaptionRow(g, u"lliRothMaxPercent"_s, gf, u"Maximum Percent of Salary"_s, curRothMaxPercent);
    curRothMaxDollar = Cents(g, u"curRothMaxDollar"_s);
    CaptionRow(g, u"lliRothMaxDollar"_s, gf, u"Maximum Dollar per Paycheck"_s, curRothMaxDollar);
    f->addRow(g);
    return tab;
}

QWidget* TfrmCustomPensionPlans::BuildAccountTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(u"tabAccount"_s);
    auto* f = new QFormLayout(tab);
    spnEEQualifyingYears = Number(tab, u"spnEEQualifyingYears"_s, 9.99, 2, QString(), QString());
    CaptionRow(tab, u"lliEEQualifyingYears"_s, f, u"Years of Service Required for Plan Participation"_s,
        spnEEQualifyingYears);
    chkEEContribPreTax = Check(tab, u"chkEEContribPreTax"_s, u"Contributions are Pre-Tax"_s);
    f->addRow(chkEEContribPreTax);
    rbElective = new QRadioButton(u"Contributions are Elective"_s, tab);
    rbElective->setObjectName(u"rbElective"_s);
    rbMandatory = new QRadioButton(u"Contributions are Mandatory"_s, tab);
    rbMandatory->setObjectName(u"rbMandatory"_s);
    rbElective->setChecked(true);
    f->addRow(rbElective);
    f->addRow(rbMandatory);
    curEEContribPercent = Percent(tab, u"curEEContribPercent"_s, 90);
    CaptionRow(tab, u"lliEEContribPercent"_s, f, u"Mandatory Employee Contributions as a Percent of Pay"_s,
        curEEContribPercent);
    chkAllowsPreTaxLoans = Check(tab, u"chkAllowsPreTaxLoans"_s, u"Allows Pre-Tax Loans"_s);
    f->addRow(chkAllowsPreTaxLoans);
    chkAllowsRothLoans = Check(tab, u"chkAllowsRothLoans"_s, u"Allows Roth Loans"_s);
    f->addRow(chkAllowsRothLoans);
    return tab;
}

void TfrmCustomPensionPlans::FillPlanTypes()
{
    ++FLoading;
    TDCFundTypes excluded;
    excluded.Include(dcftCashBalanceER);
    if (const auto* hidden = GetConfigAs<TQualifiedPlansSetup>(u"QualifedPlans"_s))
        for (int id : hidden->HiddenPlanIDs())
            if (TBaseRetireFundTypeClass fund = RetireFundTypeClasses().GetFundByID(id))
                excluded.Include(fund->FundType());
    QList<QPair<QString, int>> types;
    RetireFundTypeClasses().GetFundTypes(false, types, excluded);
    icbDCPlanType->clear();
    for (const auto& t : types)
        icbDCPlanType->addItem(t.first, t.second);
    SetValue(icbDCPlanType, FDefaultPlanTypeID);
    --FLoading;
}

void TfrmCustomPensionPlans::FillPlanList(int aSelectID)
{
    ++FLoading;
    cbxPlanName->clear();
    for (const auto& plan : FSession->Plans())
        cbxPlanName->addItem(plan.first, plan.second);
    const int index = cbxPlanName->findData(aSelectID);
    cbxPlanName->setCurrentIndex(index >= 0 ? index : (cbxPlanName->count() ? 0 : -1));
    FShownIndex = cbxPlanName->currentIndex();
    --FLoading;
}

void TfrmCustomPensionPlans::LoadPensionPlan(int aPlanID)
{
    ++FLoading;
    const int index = cbxPlanName->findData(aPlanID);
    if (index >= 0)
        cbxPlanName->setCurrentIndex(index);
    FShownIndex = cbxPlanName->currentIndex();
    --FLoading;
    LoadPlan();
}

void TfrmCustomPensionPlans::LoadPlan()
{
    const int id = cbxPlanName->currentIndex() < 0 ? -1 : cbxPlanName->currentData().toInt();
    FShownIndex = cbxPlanName->currentIndex();
    bool damaged = false;
    if (id >= 0)
        damaged = !FSession->Load(id);
    else
        FSession->Load(-1);
    TCustomPlanSettings& plan = FSession->Plan();
    // A plan type no longer offered falls back to the default one, then to the first.
    if (icbDCPlanType->findData(plan.DCPlanType) < 0)
        plan.DCPlanType = icbDCPlanType->findData(FDefaultPlanTypeID) >= 0
                              ? FDefaultPlanTypeID
                              : (icbDCPlanType->count() ? icbDCPlanType->itemData(0).toInt() : -1);
    FDataChanged = false;
    QString notice;
    if (id >= 0 && !damaged)
    {
        QString name, data;
        bool visible = false;
        FDM->LoadPlan(id, name, data, visible);
        TMemIniFile ini;
        ini.SetText(data);
        if (FlagPlanForOldYOSRequirements(ini, ERContribTypesInUse(plan), notice))
        {
            notice = u"<b>Note</b><br>"_s + notice.toHtmlEscaped()
                     + u" (When changes are saved to this plan this message will go away). Click here for more "
                       u"information."_s;
            FDataChanged = true;
            FModifiedPlan = true;
        }
    }
    if (damaged)
        notice = u"<b>Note</b><br>"_s + FSession->LoadError().toHtmlEscaped();
    lblOldYOSNote->setText(notice);
    lblOldYOSNote->setVisible(!notice.isEmpty());
    ToEditors();
    UpdateControls();
    if (!pgcPlan->isTabEnabled(pgcPlan->currentIndex()))
        pgcPlan->setCurrentIndex(pgcPlan->isTabEnabled(1) ? 1 : 0);
    ApplyCollapseState();
}

void TfrmCustomPensionPlans::PlanChanged()
{
    if (FLoading > 0)
        return;
    if (FDataChanged)
    {
        TUiQuestion q;
        q.Caption = u"Data Not Saved"_s;
        q.Text = u"Data has changed but has not been saved. Do you wish to save the changes?.\n\nSave Changes?"_s;
        q.Kind = mtWarning;
        q.Buttons = mbYesNoCancel;
        const TModalResult answer = Ui().MessageDlg(q);
        if (answer == mrCancel)
        {
            ++FLoading;
            cbxPlanName->setCurrentIndex(FShownIndex);
            --FLoading;
            return;
        }
        if (answer == mrYes)
        {
            const int target = cbxPlanName->currentIndex();
            ++FLoading;
            cbxPlanName->setCurrentIndex(FShownIndex);
            --FLoading;
            SavePlan();
            if (FDataChanged)
                return;   // the save was refused
            ++FLoading;
            cbxPlanName->setCurrentIndex(target);
            --FLoading;
        }
    }
    LoadPlan();
}

void TfrmCustomPensionPlans::BindEditors()
{
    TCustomPlanSettings* p = &FSession->Plan();
    TSettingsBinder& b = FBinder;
    const auto bind = [&b, p](auto* aControl, auto aMember) {
        using T = std::decay_t<decltype(p->*aMember)>;
        b.Bind(aControl, p, aMember, [aMember](TCustomPlanSettings* aPlan, T aValue) { aPlan->*aMember = aValue; });
    };
    bind(chkVisible, &TCustomPlanSettings::Visible);
    b.Bind([this, p] { SetValue(icbDCPlanType, p->DCPlanType); },
           [this, p] {
               if (icbDCPlanType->currentIndex() >= 0)
                   p->DCPlanType = Value(icbDCPlanType);
           });
    bind(chkUseStandardLimits, &TCustomPlanSettings::UseStandardLimits);
    bind(chkIndexContribLimits, &TCustomPlanSettings::IndexContribLimits);
    bind(chkIndexERContribLimits, &TCustomPlanSettings::IndexERContribLimits);
    bind(spnContribLimitBaseYear, &TCustomPlanSettings::ContribLimitBaseYear);
    bind(chkEEContribAllowed, &TCustomPlanSettings::EEContribAllowed);
    bind(curEEAnnualLimit, &TCustomPlanSettings::EEAnnualLimit);
    bind(curEECatchup, &TCustomPlanSettings::EECatchup);
    bind(curEEHigherCatchUpMinDollar, &TCustomPlanSettings::EEHigherCatchUpMinDollar);
    bind(curEEHigherCatchUpMinPercentOfBase, &TCustomPlanSettings::EEHigherCatchUpMinPercentOfBase);
    bind(chkEEContribsStop70Half, &TCustomPlanSettings::EEContribsStop70Half);
    bind(chkERContribAllowed, &TCustomPlanSettings::ERContribAllowed);
    bind(chkERHasDollarLimit, &TCustomPlanSettings::ERHasDollarLimit);
    bind(curERDollarLimit, &TCustomPlanSettings::ERDollarLimit);
    bind(curTotalContribAllowed, &TCustomPlanSettings::TotalContribAllowed);
    // The fixed choice lists hold their values in item order.
    bind(icbERDepositTiming, &TCustomPlanSettings::ERDepositTiming);
    bind(chkERContribEditable, &TCustomPlanSettings::ERContribEditable);
    bind(icbEREditableMethods, &TCustomPlanSettings::EREditableMethods);
    bind(curERMatchPercent, &TCustomPlanSettings::ERMatchPercent);
    bind(curERMaxPercent, &TCustomPlanSettings::ERMaxPercent);
    bind(curERMaxDollar, &TCustomPlanSettings::ERMaxDollar);
    bind(curERPercent, &TCustomPlanSettings::ERPercent);
    bind(icbERProfitSharingMethod, &TCustomPlanSettings::ERProfitSharingMethod);
    bind(curERProfitSharing, &TCustomPlanSettings::ERProfitSharing);
    bind(curERProfitSharingMaxDollar, &TCustomPlanSettings::ERProfitSharingMaxDollar);
    bind(icbERProfitSharingSSIMethod, &TCustomPlanSettings::ERProfitSharingSSIMethod);
    bind(curERProfitSharingSSICustomValue, &TCustomPlanSettings::ERProfitSharingSSICustomValue);
    bind(icbERDollarContribFreq, &TCustomPlanSettings::ERDollarContribFreq);
    bind(curERDollarContribValue, &TCustomPlanSettings::ERDollarContribValue);
    bind(curERCondEEMin, &TCustomPlanSettings::ERCondEEMin);
    bind(curERCondERContrib, &TCustomPlanSettings::ERCondERContrib);
    b.Bind([this, p] { (p->ERSimpleContributionMethod == 1 ? rbSimple2Percent : rbSimpleMatching)->setChecked(true); },
           [this, p] { p->ERSimpleContributionMethod = rbSimple2Percent->isChecked() ? 1 : 0; });
    bind(icbDCTierMethod, &TCustomPlanSettings::DCTierMethod);
    bind(curERAggregatedLimit, &TCustomPlanSettings::ERAggregatedLimit);
    bind(chkERMatchHasTrueUpContrib, &TCustomPlanSettings::ERMatchHasTrueUpContrib);
    bind(chkHasRothAccount, &TCustomPlanSettings::HasRothAccount);
    bind(spnEEQualifyingYears, &TCustomPlanSettings::EEQualifyingYears);
    bind(chkEEContribPreTax, &TCustomPlanSettings::EEContribPreTax);
    b.Bind([this, p] { (p->EEMandatoryContribs ? rbMandatory : rbElective)->setChecked(true); },
           [this, p] { p->EEMandatoryContribs = rbMandatory->isChecked(); });
    bind(curEEContribPercent, &TCustomPlanSettings::EEContribPercent);
    bind(chkAllowsPreTaxLoans, &TCustomPlanSettings::AllowsPreTaxLoans);
    bind(chkAllowsRothLoans, &TCustomPlanSettings::AllowsRothLoans);
    bind(chkRothIntegrated, &TCustomPlanSettings::RothMatchingIntegrated);
    bind(curRothMatchPercent, &TCustomPlanSettings::RothMatchPercent);
    bind(curRothMaxPercent, &TCustomPlanSettings::RothMaxPercent);
    bind(curRothMaxDollar, &TCustomPlanSettings::RothMaxDollar);
}

void TfrmCustomPensionPlans::ToEditors(bool aGrids)
{
    ++FLoading;
    FBinder.Load();
    const TCustomPlanSettings& p = FSession->Plan();
    if (aGrids)
    {
        FClasses->Reset({p.ProfitSharingClasses.begin(), p.ProfitSharingClasses.end()});
        FTiers->Reset({p.Tiers.begin(), p.Tiers.end()});
    }
    --FLoading;
}

void TfrmCustomPensionPlans::FromEditors()
{
    TCustomPlanSettings& p = FSession->Plan();
    for (QAbstractSpinBox* s : findChildren<QAbstractSpinBox*>())
        s->interpretText();   // a value still being typed counts
    FBinder.Save();
    p.ProfitSharingClasses = {FClasses->Rows().begin(), FClasses->Rows().end()};
    p.Tiers = {FTiers->Rows().begin(), FTiers->Rows().end()};
    if (p.DCTierMethod == etmYOSPercentMatching)
        for (TCustomPlanTier& t : p.Tiers)
            t.MaxPercentOfSalary = t.MaxPercentOfSalary.value_or(0);
    std::stable_sort(p.Tiers.begin(), p.Tiers.end(),
                     [](const TCustomPlanTier& a, const TCustomPlanTier& b) { return a.TierEnd < b.TierEnd; });
}

void TfrmCustomPensionPlans::Changed()
{
    if (FLoading > 0)
        return;
    FromEditors();
    FDataChanged = true;
    FModifiedPlan = true;
    UpdateControls();
}

void TfrmCustomPensionPlans::UpdateControls()
{
    const bool selected = FSession->PlanID() >= 0;
    actSave->setEnabled(FDataChanged && selected);
    actDelete->setEnabled(selected);
    actRename->setEnabled(selected);
    chkVisible->setVisible(selected);
    icbDCPlanType->setVisible(selected);
    findChild<QLabel*>(u"lblDCPlanType"_s)->setVisible(selected);
    pgcPlan->setVisible(selected);
    UpdateDCControls();
}

void TfrmCustomPensionPlans::UpdateDCControls()
{
    TCustomPlanSettings& p = FSession->Plan();
    const TBaseRetireFundTypeClass fund = RetireFundTypeClasses().GetFundByID(p.DCPlanType);
    const bool custom = !p.UseStandardLimits;
    const bool allowER = !fund || fund->AllowERContrib();
    // What the rules change is not the agent's change.
    if (p.UseStandardLimits)
        ApplyStandardLimits(p, FDefaults);
    else if (!(allowER && p.ERContribAllowed && p.ERHasDollarLimit && p.IndexContribLimits))
        p.IndexERContribLimits = false;
    ToEditors(false);

    chkIndexContribLimits->setEnabled(custom);
    chkEEContribAllowed->setEnabled(custom);
    spnContribLimitBaseYear->setEnabled(custom && p.IndexContribLimits);
    const bool eeLimits = custom && !(fund && fund->RequiresEOYAge()) && p.EEContribAllowed;
    for (QWidget* w : {static_cast<QWidget*>(curEEAnnualLimit), static_cast<QWidget*>(curEECatchup),
                       static_cast<QWidget*>(curEEHigherCatchUpMinDollar),
                       static_cast<QWidget*>(curEEHigherCatchUpMinPercentOfBase),
                       static_cast<QWidget*>(chkEEContribsStop70Half)})
        w->setEnabled(eeLimits);
    const bool erLimits = custom && allowER;
    chkERContribAllowed->setEnabled(erLimits);
    chkERHasDollarLimit->setEnabled(erLimits && p.ERContribAllowed);
    curTotalContribAllowed->setEnabled(erLimits && p.ERContribAllowed && p.EEContribAllowed);
    curERDollarLimit->setEnabled(erLimits && p.ERContribAllowed && p.ERHasDollarLimit);
    chkIndexERContribLimits->setEnabled(erLimits && p.ERContribAllowed && p.ERHasDollarLimit && p.IndexContribLimits);

    UpdateERContribControls();

    pgcPlan->setTabEnabled(pgcPlan->indexOf(tabAccount->parentWidget()->parentWidget()), p.EEContribAllowed);
    curEEContribPercent->setEnabled(p.EEMandatoryContribs);

    const bool roth = fund && fund->SupportsRoth();
    pgcPlan->setTabEnabled(pgcPlan->indexOf(tabRoth->parentWidget()->parentWidget()), roth);
    lblRothNote->setEnabled(roth && p.HasRothAccount);
    chkRothIntegrated->setEnabled(roth && p.HasRothAccount);
    lgRothMatching->setVisible(p.HasRothAccount && !p.RothMatchingIntegrated);
    chkAllowsRothLoans->setEnabled(roth && p.HasRothAccount);

    pgcPlan->setTabEnabled(pgcPlan->indexOf(tabERContrib->parentWidget()->parentWidget()), p.ERContribAllowed);
}

void TfrmCustomPensionPlans::UpdateERContribControls()
{
    const TCustomPlanSettings& p = FSession->Plan();
    const TBaseRetireFundTypeClass fund = RetireFundTypeClasses().GetFundByID(p.DCPlanType);
    const int inUse = ERContribTypesInUse(p);
    const auto used = [inUse](int aType) { return (inUse & (1 << aType)) != 0; };
    const bool simple = IsSimpleIRA(p);

    grdProfitSharing->setVisible(p.ERProfitSharingMethod == epsmEmployeeClass);
    btnAddClass->setVisible(p.ERProfitSharingMethod == epsmEmployeeClass);
    btnDeleteClass->setVisible(p.ERProfitSharingMethod == epsmEmployeeClass);
    btnDeleteClass->setEnabled(FClasses->RowCount() > 1);
    lliERProfitSharing->setVisible(p.ERProfitSharingMethod == epsmFlatRate);
    lliERProfitSharingMaxDollar->setVisible(p.ERProfitSharingMethod != epsmNone);
    lliERProfitSharingSSIMethod->setVisible(p.ERProfitSharingMethod != epsmNone);
    lliERProfitSharingSSICustomValue->setVisible(p.ERProfitSharingMethod != epsmNone
                                                 && p.ERProfitSharingSSIMethod == 2);
    lblClassNote->setVisible(p.ERProfitSharingMethod == epsmEmployeeClass && HasBadProfitSharingClasses(p));

    icbEREditableMethods->setEnabled(p.ERContribEditable);
    for (int t : {ectERMatching, ectPercentOfSalary, ectProfitSharing, ectDollar, ectConditionalContrib,
                  ectTieredMatching})
        lgMethod[t]->setEnabled(!p.ERContribEditable);
    curERDollarContribValue->setEnabled(!p.ERContribEditable && p.ERDollarContribFreq != 0);

    lgEditable->setVisible(!simple);
    for (int t : {ectERMatching, ectPercentOfSalary, ectProfitSharing, ectDollar, ectConditionalContrib,
                  ectTieredMatching})
        lgMethod[t]->setVisible(!simple);
    btnSafeHarbor->setVisible(!simple);
    lgSimple->setVisible(simple);
    lgMethod[ectAggMatch]->setVisible(ShowsAggregateLimit(p, fund && fund->SupportsRoth()));

    const TTierLayout tiers = TierLayout(p.DCTierMethod);
    grdTiers->setVisible(p.DCTierMethod != etmNone);
    btnAddTier->setVisible(p.DCTierMethod != etmNone);
    btnDeleteTier->setVisible(p.DCTierMethod != etmNone);
    static_cast<TTierModel*>(FTiers)->SetCaptions(tiers.Band + u": Ending"_s, tiers.Rate);
    grdTiers->setColumnHidden(2, p.DCTierMethod != etmYOSPercentMatching);
    grdTiers->horizontalHeader()->setStretchLastSection(true);
    lblTierNote->setVisible(p.DCTierMethod == etmYOSPercentMatching);

    const bool trueUp = (used(ectERMatching) || (used(ectTieredMatching) && p.DCTierMethod == etmPercentMatching))
                        && (!simple || p.ERSimpleContributionMethod == 0);
    chkERMatchHasTrueUpContrib->setEnabled(trueUp);
    lblTrueUpNote->setVisible(trueUp && !simple && used(ectTieredMatching)
                              && p.DCTierMethod == etmYOSPercentMatching);
    const int others = inUse & ~((1 << ectERMatching) | (1 << ectAggMatch));
    lblTrueUpYOS->setVisible(trueUp && p.ERMatchHasTrueUpContrib && !simple && others != 0);
}

// ---------------------------------------------------------------- groups

bool TfrmCustomPensionPlans::GroupExpanded(int aType) const
{
    return lgMethodBody[aType]->isVisibleTo(lgMethod[aType]);
}

void TfrmCustomPensionPlans::SetGroupExpanded(int aType, bool aExpanded)
{
    FExpanded[aType] = aExpanded;
    lgMethodBody[aType]->setVisible(aExpanded);
    btnGroup[aType]->setArrowType(!FAllowCollapse ? Qt::NoArrow : aExpanded ? Qt::DownArrow : Qt::RightArrow);
}

void TfrmCustomPensionPlans::ApplyCollapseState()
{
    const int inUse = ERContribTypesInUse(FSession->Plan());
    for (int t = 0; t < 7; ++t)
        SetGroupExpanded(t, !FAllowCollapse || !FAutoCollapse ? (!FAllowCollapse || FExpanded[t])
                                                              : (inUse & (1 << t)) != 0);
}

void TfrmCustomPensionPlans::SetCollapseOptions(bool aAllowCollapse, bool aAutoCollapse)
{
    FAllowCollapse = aAllowCollapse;
    FAutoCollapse = aAutoCollapse;
    actAllowCollapse->setChecked(aAllowCollapse);
    actAutoCollapse->setChecked(aAutoCollapse);
    ApplyCollapseState();
}

void TfrmCustomPensionPlans::ToggleGroup(int aType)
{
    if (!FAllowCollapse)
        return;
    SetGroupExpanded(aType, !GroupExpanded(aType));
    if (!GroupExpanded(aType))
        return;
    QWidget* first[7] = {curERMatchPercent, curERPercent, icbERProfitSharingMethod, icbERDollarContribFreq,
                         curERCondEEMin, icbDCTierMethod, curERAggregatedLimit};
    first[aType]->setFocus();
}

void TfrmCustomPensionPlans::AfterShow()
{
    TPELXBaseForm::AfterShow();
    if (!property("pelxSized").toBool())
    {
        setProperty("pelxSized", true);
        QSize size(ScaleByPPI(750), ScaleByPPI(800));
        if (QScreen* screen = this->screen())
            size = size.boundedTo(screen->availableGeometry().size());
        resize(size);
    }
    ApplyCollapseState();
}

// ---------------------------------------------------------------- commands

void TfrmCustomPensionPlans::ApplyPreset(TSafeHarborPreset aPreset)
{
    FromEditors();
    ApplySafeHarborPreset(FSession->Plan(), aPreset);
    ToEditors();
    FDataChanged = true;
    FModifiedPlan = true;
    UpdateControls();
    ApplyCollapseState();
}

void TfrmCustomPensionPlans::SavePlan()
{
    if (FSession->PlanID() < 0)
        return;
    FromEditors();
    if (FSession->Plan().ERProfitSharingMethod == epsmEmployeeClass && HasBadProfitSharingClasses(FSession->Plan()))
    {
        TUiQuestion q;
        q.Caption = u"Custom Retirement Plan"_s;
        q.Text = BadClassesNote + u"  Save data?"_s;
        q.Kind = mtWarning;
        q.Buttons = mbYes | mbCancel;
        if (Ui().MessageDlg(q) != mrYes)
            return;
        RemoveBadProfitSharingClasses(FSession->Plan());
    }
    QString error;
    if (!FSession->Save(error))
    {
        Ui().ShowError(u"Custom Retirement Plan"_s, error);
        return;
    }
    FDataChanged = false;
    lblOldYOSNote->hide();
    ToEditors();
    UpdateControls();
}

bool TfrmCustomPensionPlans::AskPlanName(const QString& aTitle, QString& aName, int aOwnID)
{
    Q_UNUSED(aOwnID);
    for (;;)
    {
        if (!FDialogs.AskName(this, aTitle, aName))
            return false;
        QString title;
        const QString message = CheckCustomPlanName(*FDM, aName, FLibraryPlanNameExists, title);
        if (message.isEmpty())
            return true;
        TUiQuestion q;
        q.Caption = title;
        q.Text = message;
        q.Kind = mtWarning;
        q.Buttons = mbOKCancel;
        if (Ui().MessageDlg(q) != mrOk)
            return false;
    }
}

void TfrmCustomPensionPlans::NewPlan()
{
    if (FDataChanged && !CloseQuery())
        return;
    QString name;
    if (!AskPlanName(NameTitle, name, -1))
        return;
    QString error;
    const int id = FSession->New(name, error);
    if (id <= 0)
    {
        Ui().ShowError(u"Custom Retirement Plan"_s, error);
        return;
    }
    FDataChanged = false;
    FillPlanList(id);
    LoadPlan();
    FSession->Plan().DCPlanType = FDefaultPlanTypeID;
    ToEditors();
    UpdateControls();
}

void TfrmCustomPensionPlans::RenamePlan()
{
    if (FSession->PlanID() < 0)
        return;
    QString name = cbxPlanName->currentText();
    if (!AskPlanName(NameTitle, name, FSession->PlanID()))
        return;
    QString error;
    if (!FSession->Rename(name, error))
    {
        Ui().ShowError(u"Custom Retirement Plan"_s, error);
        return;
    }
    cbxPlanName->setItemText(cbxPlanName->currentIndex(), name.trimmed());
    FModifiedPlan = true;
}

void TfrmCustomPensionPlans::DeletePlan()
{
    if (FSession->PlanID() < 0)
        return;
    TUiQuestion q;
    q.Caption = u"Delete Custom Pension Plan"_s;
    q.Text = u"Do you wish to delete the current custom pension plan?"_s;
    q.Buttons = mbYesNo;
    if (Ui().MessageDlg(q) != mrYes)
        return;
    FSession->Delete();
    FDataChanged = false;
    FillPlanList(-1);
    LoadPlan();
}

bool TfrmCustomPensionPlans::CloseQuery()
{
    if (!FDataChanged)
        return true;
    TUiQuestion q;
    q.Caption = u"Data Not Saved"_s;
    q.Text = u"Data has changed but has not been saved. Do you wish to save the changes?.\n\nSave Changes?"_s;
    q.Kind = mtWarning;
    q.Buttons = mbYesNoCancel;
    switch (Ui().MessageDlg(q))
    {
    case mrYes:
        SavePlan();
        return !FDataChanged;
    case mrNo:
        FDataChanged = false;
        return true;
    default:
        return false;
    }
}

void TfrmCustomPensionPlans::closeEvent(QCloseEvent* aEvent)
{
    if (CloseQuery())
        TPELXBaseForm::closeEvent(aEvent);
    else
        aEvent->ignore();
}
