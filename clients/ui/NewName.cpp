#include "clients/ui/NewName.h"

#include "clients/dmNewClient.h"
#include "core/AgentSetup.h"
#include "core/Config.h"
#include "core/DateRoutines.h"
#include "core/DefaultSetup.h"
#include "core/EmployerSetup.h"
#include "core/IUi.h"
#include "core/SystemSetup.h"
#include "core/types/DateTime.h"
#include "core/ui/ChartPictures.h"
#include "database/Masterdm.h"
#include "paycheck/dmEmployer.h"
#include "platform/ui/EditProperties.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "shell/forms/FormHelpers.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {

void SetItemVisible(QWidget* aControl, bool aVisible)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->setVisible(aVisible);
    else if (aControl)
        aControl->setVisible(aVisible);
}

void SetErrorLook(QWidget* aControl, bool aError)
{
    aControl->setStyleSheet(aError ? QStringLiteral("background-color: #ffd0d0;") : QString());
}

void SetDate(TDateEdit* aEdit, TDateTime aDate)
{
    aEdit->SetEditValue(aDate <= NoDate ? QVariant() : QVariant(aDate));
}

void SelectData(QComboBox* aCombo, int aValue)
{
    aCombo->setCurrentIndex(aCombo->findData(aValue));
}

}   // namespace

TfrmNewName::TfrmNewName(QWidget* AOwner, TClientActionType aCAT, TdmMaster& aMaster)
    : TPELXBaseForm(AOwner, QStringLiteral("frmNewName")), FCAT(aCAT), FMaster(&aMaster)
{
    ++FLoading;
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("HelpContext", HelpContext);
    FSystemSetup = GetConfigAs<TSystemSetup>(QStringLiteral("System"));
    FDefaults = GetConfigAs<TDefaultSetup>(QStringLiteral("Default"));
    FDefaultER = GetConfigAs<TEmployerSetup>(QStringLiteral("Employer"));
    FAgentSetup = GetConfigAs<TAgentSetup>(QStringLiteral("Agents"));
    if (!FDefaults)
    {
        FOwnDefaults = std::make_unique<TDefaultSetup>(nullptr);
        FDefaults = FOwnDefaults.get();
    }
    if (!FDefaultER)
    {
        FOwnDefaultER = std::make_unique<TEmployerSetup>(nullptr);
        FDefaultER = FOwnDefaultER.get();
    }
    FdmNewClient = std::make_unique<TdmNewClient>(FMaster->DBAccess());

    auto* lctrlData = CreateDataLayout(this);
    auto* lgTop = new TLayoutGroup(QString(), lctrlData, ldHorizontal);
    lgTop->setObjectName(QStringLiteral("lgTop"));
    lgTop->SetShowCaption(false);
    lctrlData->Add(lgTop);
    auto* lgClient = AddLayoutGroup(lgTop, QStringLiteral("lgClient"), QStringLiteral("Client"));
    auto* lgSpouse = AddLayoutGroup(lgTop, QStringLiteral("lgSpouse"), QStringLiteral("Spouse"));
    BuildPerson(FPersons[csClient], lgClient, QStringLiteral("Client"));
    dedClientSpouseDOB = AddDateEdit(lgClient, QStringLiteral("dedClientSpouseDOB"), QStringLiteral("Spouse's DOB"));
    dedClientSpouseDOB->Properties().SetMinDate(MinValidDate);
    dedClientSpouseDOB->Properties().SetMaxDate(MaxValidDate);
    dedClientSpouseDOB->Properties().SetClearButton(true);
    dedClientSpouseDOB->installEventFilter(this);
    cbxMaritalStatus = AddComboBox(lgClient, QStringLiteral("cbxMaritalStatus"), QStringLiteral("Marital Status"));
    for (const QLatin1String& text : MaritalStatusText)
        cbxMaritalStatus->addItem(QString(text));
    edtRepresentative = new QLineEdit;
    edtRepresentative->setObjectName(QStringLiteral("edtRepresentative"));
    btnRep = new QToolButton;
    btnRep->setObjectName(QStringLiteral("btnRep"));
    btnRep->setText(QStringLiteral("< Rep."));
    {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(edtRepresentative, 1);
        row->addWidget(btnRep);
        AddLayoutItem(lgClient, QStringLiteral("lliRepresentative"), QStringLiteral("Representative:"), box);
    }
    edtClientNumber = AddTextEdit(lgClient, QStringLiteral("edtClientNumber"), QStringLiteral("Client #"));

    chkHasSpouse = AddLayoutCheckBox(lgSpouse, QStringLiteral("chkHasSpouse"), QStringLiteral("Has &Spouse"));
    BuildPerson(FPersons[csSpouse], lgSpouse, QStringLiteral("Spouse"));
    btnRemoveSpouse = new QPushButton(QStringLiteral("&Remove Spouse Data"));
    btnRemoveSpouse->setObjectName(QStringLiteral("btnRemoveSpouse"));
    AddLayoutItem(lgSpouse, QStringLiteral("lliRemoveSpouse"), QString(), btnRemoveSpouse);
    lgSpouse->ContentLayout()->addStretch(1);
    lgClient->ContentLayout()->addStretch(1);

    lgAddress = AddLayoutGroup(lctrlData, QStringLiteral("lgAddress"), QStringLiteral("Address"));
    memAddress = AddMemo(lgAddress, QStringLiteral("memAddress"), QStringLiteral("Address"));
    memAddress->setMaximumHeight(ScaleByPPI(48));
    edtCity = AddTextEdit(lgAddress, QStringLiteral("edtCity"), QStringLiteral("City"));
    edtState = AddTextEdit(lgAddress, QStringLiteral("edtState"), QStringLiteral("State"));
    edtZip = AddTextEdit(lgAddress, QStringLiteral("edtZip"), QStringLiteral("Zip Code"));
    edtHomePhone = AddTextEdit(lgAddress, QStringLiteral("edtHomePhone"), QStringLiteral("Home Phone"));
    edtFax = AddTextEdit(lgAddress, QStringLiteral("edtFax"), QStringLiteral("Fax"));

    lgError = AddLayoutGroup(lctrlData, QStringLiteral("lgError"), QStringLiteral("Data Entry Error"));
    lblError = new QLabel;
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setStyleSheet(QStringLiteral("color: #c00000;"));
    AddLayoutItem(lgError, QStringLiteral("lliError"), QString(), lblError);

    auto* footer = qobject_cast<QBoxLayout*>(layout());
    auto* options = new QHBoxLayout;
    btnConfig = new QToolButton;
    btnConfig->setObjectName(QStringLiteral("btnConfig"));
    btnConfig->setText(QStringLiteral("Data Entry Mode"));
    btnConfig->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(btnConfig);
    menu->setObjectName(QStringLiteral("pmDataEntryMode"));
    menu->setTitle(QStringLiteral("Data Entry Mode"));
    auto* modes = new QActionGroup(menu);
    actSimple = menu->addAction(QStringLiteral("Simple"));
    actSimple->setObjectName(QStringLiteral("actSimple"));
    actDetail = menu->addAction(QStringLiteral("Detail"));
    actDetail->setObjectName(QStringLiteral("actDetail"));
    for (QAction* a : {actSimple, actDetail})
    {
        a->setCheckable(true);
        modes->addAction(a);
    }
    btnConfig->setMenu(menu);
    chkShowLaserAppFields = new QCheckBox(QStringLiteral("Show Laser App Fields"));
    chkShowLaserAppFields->setObjectName(QStringLiteral("chkShowLaserAppFields"));
    options->addWidget(btnConfig);
    options->addWidget(chkShowLaserAppFields);
    options->addStretch(1);
    footer->addLayout(options);
    AddOKCancelFooter(this, footer, btnOK, btnCancel);

    // Settings and lists.
    const TClientEditDisplayMode mode = FSystemSetup ? FSystemSetup->ClientEditDisplayMode() : cedmSimple;
    (mode == cedmDetail ? actDetail : actSimple)->setChecked(true);
    const bool showSSN = FSystemSetup && FSystemSetup->ShowSSNInNewClientDlg();
    for (const TPersonEditors& p : FPersons)
        SetItemVisible(p.SSN, showSSN);
    chkShowLaserAppFields->setChecked(FSystemSetup && FSystemSetup->ShowZorazAdaFields());
    FClientID = FCAT == catEdit ? FMaster->ClientID() : 0;
    TEmployerNameList employers;
    TdmEmployer(FMaster->DBAccess()).GetEmployerNames(employers, false);
    for (TPersonEditors& p : FPersons)
    {
        if (!FDefaultER->UseDefaultER())
            p.Employer->addItem(QStringLiteral("<None>"), NoneEmployerID);
        for (const auto& [name, id] : employers)
            p.Employer->addItem(name, id);
    }

    connect(chkHasSpouse, &QCheckBox::toggled, this, &TfrmNewName::HasSpouseToggled);
    connect(btnRemoveSpouse, &QPushButton::clicked, this, &TfrmNewName::RemoveSpouseClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmNewName::OKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmNewName::CancelClick);
    connect(actSimple, &QAction::triggered, this, [this] { DisplayModeChanged(cedmSimple); });
    connect(actDetail, &QAction::triggered, this, [this] { DisplayModeChanged(cedmDetail); });
    connect(chkShowLaserAppFields, &QCheckBox::toggled, this, &TfrmNewName::ShowFormsToggled);
    connect(btnRep, &QToolButton::clicked, this, [this] {
        edtRepresentative->setText(FAgentSetup ? FAgentSetup->Name() : QString());
        Changed();
    });
    connect(FPersons[csClient].Gender, &QComboBox::currentIndexChanged, this, &TfrmNewName::ClientGenderChanged);
    connect(FPersons[csClient].LastName, &QLineEdit::textEdited, this, &TfrmNewName::ClientLastNameChanged);
    connect(cbxMaritalStatus, &QComboBox::currentIndexChanged, this, &TfrmNewName::Changed);
    connect(edtRepresentative, &QLineEdit::textEdited, this, &TfrmNewName::Changed);
    connect(edtClientNumber, &QLineEdit::textEdited, this, &TfrmNewName::Changed);
    connect(edtHomePhone, &QLineEdit::textEdited, this, &TfrmNewName::Changed);
    connect(edtFax, &QLineEdit::textEdited, this, &TfrmNewName::Changed);
    connect(dedClientSpouseDOB, &TCustomEdit::EditValueChanged, this, &TfrmNewName::Changed);

    if (FCAT == catEdit)
    {
        setWindowTitle(QStringLiteral("Rename/Modify Client"));
        LoadClientData();
    }
    else
    {
        setWindowTitle(QStringLiteral("New Client File"));
        AssignDefaults();
    }
    --FLoading;
    UpdateLayout();
}

TfrmNewName::~TfrmNewName() = default;

void TfrmNewName::BuildPerson(TPersonEditors& aP, TLayoutGroup* aGroup, const QString& aPrefix)
{
    const TClientSpouse cs = aPrefix == QStringLiteral("Client") ? csClient : csSpouse;
    auto name = [&aPrefix](const char* aType, const char* aField) {
        return QString::fromLatin1(aType) + aPrefix + QString::fromLatin1(aField);
    };
    aP.Group = aGroup;
    aP.FirstName = AddTextEdit(aGroup, name("edt", "FirstName"), QStringLiteral("First Name"));
    aP.FirstName->setMaxLength(25);
    aP.MiddleInitial = AddTextEdit(aGroup, name("edt", "MiddleInitial"), QStringLiteral("Middle Initial"));
    aP.MiddleInitial->setMaxLength(1);
    aP.LastName = AddTextEdit(aGroup, name("edt", "LastName"), QStringLiteral("Last Name"));
    aP.LastName->setMaxLength(25);
    aP.SSN = AddTextEdit(aGroup, name("edt", "SSN"), QStringLiteral("SSN"));
    aP.SSN->setInputMask(QStringLiteral("999 - 99 - 9999;_"));
    aP.DOB = AddDateEdit(aGroup, name("ded", "DOB"), QStringLiteral("DOB"));
    aP.DOB->Properties().SetMinDate(MinValidDate);
    aP.DOB->Properties().SetMaxDate(MaxValidDate);
    aP.DOB->Properties().SetClearButton(cs == csSpouse);
    aP.RetireAge = AddSpinEdit(aGroup, name("spn", "RetireAge"), QStringLiteral("Retire Age"), 40, 85);
    aP.RetireMonth = AddComboBox(aGroup, name("cbx", "RetireMonth"), QStringLiteral("End of Month to Retire"));
    for (int i = 0; i < 12; ++i)
        aP.RetireMonth->addItem(QString(MonthNames[i]), i);
    aP.DOE = AddDateEdit(aGroup, name("ded", "DOE"), QStringLiteral("Date of Employment"));
    aP.DOE->Properties().SetClearButton(true);
    aP.Email = AddTextEdit(aGroup, name("edt", "Email"), QStringLiteral("Email"));
    aP.Salutation = AddTextEdit(aGroup, name("edt", "Salutation"), QStringLiteral("Salutation"));
    aP.CellPhone = AddTextEdit(aGroup, name("edt", "CellPhone"), QStringLiteral("Cell Phone"));
    aP.WorkPhone = AddTextEdit(aGroup, name("edt", "WorkPhone"), QStringLiteral("Work Phone"));
    aP.WorkPhoneExt = AddTextEdit(aGroup, name("edt", "WorkPhoneExt"), QStringLiteral("Ext"));
    aP.PaycheckValue = AddCurrencyEdit(aGroup, name("cur", "PaycheckValue"), QStringLiteral("Income per Paycheck"));
    aP.PaycheckValue->setToolTip(QStringLiteral("Income per paycheck"));
    aP.PaycheckValue->Properties().SetMinValue(0);
    aP.PaycheckValue->Properties().SetMaxValue(999999.99);
    aP.PaycheckValue->Properties().SetDisplayFormat(QStringLiteral("$,0;($,0)"));
    aP.PayPerYear = AddSpinEdit(aGroup, name("spn", "PayPerYear"), QStringLiteral("Pay per Year"), 1, 52);
    aP.Gender = AddComboBox(aGroup, name("cbx", "Gender"), QStringLiteral("Gender"));
    aP.Gender->addItem(QStringLiteral("Female"), int(geFemale));
    aP.Gender->addItem(QStringLiteral("Male"), int(geMale));
    aP.Employer = AddComboBox(aGroup, name("cbx", "Employer"), QStringLiteral("Employer"));

    auto withButton = [&](QLineEdit*& aEdit, QToolButton*& aButton, const char* aField, const QString& aCaption,
                          const QString& aButtonText, const QString& aValue) {
        aEdit = new QLineEdit;
        aEdit->setObjectName(name("edt", aField));
        aButton = new QToolButton;
        aButton->setObjectName(name("btn", aField));
        aButton->setText(aButtonText);
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(aEdit, 1);
        row->addWidget(aButton);
        AddLayoutItem(aGroup, name("lli", aField), aCaption, box);
        QLineEdit* edit = aEdit;
        connect(aButton, &QToolButton::clicked, this, [this, edit, aValue] {
            edit->setText(aValue);
            Changed();
        });
        connect(aEdit, &QLineEdit::textEdited, this, &TfrmNewName::Changed);
    };
    withButton(aP.Citizenship, aP.btnUS, "Citizenship", QStringLiteral("Citizenship"), QStringLiteral("< U.S."),
               USCitizen);
    withButton(aP.CountryOfRes, aP.btnUnitedStates, "CountryOfRes", QStringLiteral("Country of Residence"),
               QStringLiteral("< United States"), UnitedStates);

    for (QLineEdit* e : {aP.FirstName, aP.LastName, aP.SSN})
        connect(e, &QLineEdit::textChanged, this, &TfrmNewName::NameOrKeyChanged);
    for (QLineEdit* e : {aP.MiddleInitial, aP.Email, aP.Salutation, aP.CellPhone, aP.WorkPhone, aP.WorkPhoneExt})
        connect(e, &QLineEdit::textEdited, this, &TfrmNewName::Changed);
    for (TCustomEdit* e : std::initializer_list<TCustomEdit*>{aP.RetireAge, aP.PaycheckValue, aP.PayPerYear})
        connect(e, &TCustomEdit::EditValueChanged, this, &TfrmNewName::Changed);
    for (QComboBox* c : {aP.RetireMonth, aP.Employer})
        connect(c, &QComboBox::activated, this, &TfrmNewName::Changed);
    // A gender chosen may be the last thing OK waits for.
    connect(aP.Gender, &QComboBox::activated, this, &TfrmNewName::NameOrKeyChanged);
    TPersonEditors* p = &aP;
    connect(aP.DOB, &TCustomEdit::EditValueChanged, this, [this, p] {
        if (FLoading > 0)
            return;
        p->DOBModified = true;
        NameOrKeyChanged();
    });
    connect(aP.DOE, &TCustomEdit::EditValueChanged, this, [this, p] {
        if (FLoading > 0)
            return;
        p->DOEModified = true;
        Changed();
    });
    aP.DOB->installEventFilter(this);
    aP.DOE->installEventFilter(this);
    aP.LastName->installEventFilter(this);
}

void TfrmNewName::AfterCreate()
{
    TPELXBaseForm::AfterCreate();
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
        move(main->geometry().center() - rect().center());
    FPersons[csClient].FirstName->setFocus();
}

bool TfrmNewName::DetailMode() const
{
    return actDetail->isChecked();
}

bool TfrmNewName::FormsState() const
{
    return DetailMode() && chkShowLaserAppFields->isChecked();
}

TDateEdit* TfrmNewName::SpouseDOBEditor() const
{
    return chkHasSpouse->isChecked() ? FPersons[csSpouse].DOB : dedClientSpouseDOB;
}

void TfrmNewName::ReadPerson(const TPersonEditors& aP, TNewNamePerson& aPerson) const
{
    aPerson.FirstName = ReadTrimmed(aP.FirstName->text());
    aPerson.MiddleInitial = ReadTrimmed(aP.MiddleInitial->text());
    aPerson.LastName = ReadTrimmed(aP.LastName->text());
    aPerson.SSN = SSNIsEmpty(aP.SSN->text()) ? QString() : ReadTrimmed(aP.SSN->text());
    aPerson.DOB = aP.DOB->Date();
    aPerson.RetireAge = int(aP.RetireAge->Value());
    aPerson.RetireMonth = aP.RetireMonth->currentIndex() + 1;
    aPerson.DOE = aP.DOE->Date();
    aPerson.Email = ReadTrimmed(aP.Email->text());
    aPerson.Salutation = ReadTrimmed(aP.Salutation->text());
    aPerson.CellPhone = ReadTrimmed(aP.CellPhone->text());
    aPerson.WorkPhone = ReadTrimmed(aP.WorkPhone->text());
    aPerson.WorkPhoneExt = ReadTrimmed(aP.WorkPhoneExt->text());
    aPerson.PaycheckValue = aP.PaycheckValue->Value();
    aPerson.PayPerYear = int(aP.PayPerYear->Value());
    aPerson.Gender = aP.Gender->currentIndex() == int(geMale) ? geMale : geFemale;
    aPerson.GenderChosen = aP.Gender->currentIndex() >= 0;
    aPerson.EmployerID = aP.Employer->currentIndex() < 0 ? NoEmployerSelected : aP.Employer->currentData().toInt();
    aPerson.Citizenship = ReadTrimmed(aP.Citizenship->text());
    aPerson.CountryOfRes = ReadTrimmed(aP.CountryOfRes->text());
}

void TfrmNewName::WritePerson(TPersonEditors& aP, const TNewNamePerson& aPerson)
{
    aP.FirstName->setText(aPerson.FirstName);
    aP.MiddleInitial->setText(aPerson.MiddleInitial);
    aP.LastName->setText(aPerson.LastName);
    aP.SSN->setText(aPerson.SSN);
    SetDate(aP.DOB, aPerson.DOB);
    aP.RetireAge->SetValue(aPerson.RetireAge);
    aP.RetireMonth->setCurrentIndex(std::clamp(aPerson.RetireMonth, 1, 12) - 1);
    SetDate(aP.DOE, aPerson.DOE);
    aP.Email->setText(aPerson.Email);
    aP.Salutation->setText(aPerson.Salutation);
    aP.CellPhone->setText(aPerson.CellPhone);
    aP.WorkPhone->setText(aPerson.WorkPhone);
    aP.WorkPhoneExt->setText(aPerson.WorkPhoneExt);
    aP.PaycheckValue->SetValue(aPerson.PaycheckValue);
    aP.PayPerYear->SetValue(aPerson.PayPerYear);
    aP.Gender->setCurrentIndex(aPerson.GenderChosen ? int(aPerson.Gender) : -1);
    if (aPerson.EmployerID == NoEmployerSelected)
        aP.Employer->setCurrentIndex(-1);
    else
        SelectData(aP.Employer, aPerson.EmployerID);
    aP.Citizenship->setText(aPerson.Citizenship);
    aP.CountryOfRes->setText(aPerson.CountryOfRes);
    aP.DOBModified = false;
    aP.DOEModified = false;
}

TNewNameData TfrmNewName::ReadData() const
{
    TNewNameData data;
    ReadPerson(FPersons[csClient], data.Client);
    ReadPerson(FPersons[csSpouse], data.Spouse);
    data.HasSpouse = chkHasSpouse->isChecked();
    data.ClientSpouseDOB = dedClientSpouseDOB->Date();
    data.MaritalStatus = MaritalStatus();
    data.Address = Address();
    data.City = City();
    data.State = State();
    data.Zip = Zip();
    data.HomePhone = HomePhone();
    data.Fax = Fax();
    data.Representative = ReadTrimmed(edtRepresentative->text());
    data.ClientNumber = ReadTrimmed(edtClientNumber->text());
    return data;
}

void TfrmNewName::WriteData(const TNewNameData& aData)
{
    ++FLoading;
    WritePerson(FPersons[csClient], aData.Client);
    WritePerson(FPersons[csSpouse], aData.Spouse);
    chkHasSpouse->setChecked(aData.HasSpouse);
    SetDate(dedClientSpouseDOB, aData.ClientSpouseDOB);
    SetMaritalStatus(aData.MaritalStatus);
    SetAddress(aData.Address);
    SetCity(aData.City);
    SetState(aData.State);
    SetZip(aData.Zip);
    SetHomePhone(aData.HomePhone);
    SetFax(aData.Fax);
    edtRepresentative->setText(aData.Representative);
    edtClientNumber->setText(aData.ClientNumber);
    --FLoading;
}

void TfrmNewName::AssignDefaults()
{
    TNewNameData data;
    AssignNewNameDefaults(data, *FDefaults, *FDefaultER);
    WriteData(data);
    UpdateEmploymentDateRanges();
}

void TfrmNewName::LoadClientData()
{
    ++FLoading;
    TNewNameData data;
    const bool showSSN = FSystemSetup && FSystemSetup->ShowSSNInNewClientDlg();
    LoadNewNameData(FMaster->DBAccess(), *FdmNewClient, FClientID, showSSN, *FDefaults, *FDefaultER,
                    FMaster->GetPersonDOE(csClient), FMaster->HasSpouse() ? FMaster->GetPersonDOE(csSpouse) : NoDate,
                    data);
    WriteData(data);
    UpdateEmploymentDateRanges();
    --FLoading;
    FDataChanged = false;
    UpdateLayout();
}

void TfrmNewName::UpdateEmploymentDateRanges()
{
    ++FLoading;
    auto update = [](TDateEdit* aDOB, TDateEdit* aDOE) {
        const TEmploymentDateState s = UpdateEmploymentDate(aDOB->Date(), aDOE->Date());
        aDOE->setEnabled(s.Enabled);
        if (s.HasRange)
        {
            aDOE->Properties().SetMinDate(s.Range.Min);
            aDOE->Properties().SetMaxDate(s.Range.Max);
            SetDate(aDOE, s.DOE);
        }
    };
    update(FPersons[csClient].DOB, FPersons[csClient].DOE);
    update(SpouseDOBEditor(), FPersons[csSpouse].DOE);
    --FLoading;
}

QString TfrmNewName::ErrorMessage() const
{
    return lblError->text();
}

bool TfrmNewName::ValidateData()
{
    const TNewNameData data = ReadData();
    const TNewNameValidation v =
        ValidateNewName(data, FClientID, [this](const QString& aSSN) { return FMaster->SSNExists(aSSN); });
    const TPersonEditors& c = FPersons[csClient];
    const TPersonEditors& s = FPersons[csSpouse];
    const QList<QPair<QString, QWidget*>> items = {{NewNameItem::ClientFirstName, c.FirstName},
                                                   {NewNameItem::ClientLastName, c.LastName},
                                                   {NewNameItem::ClientSSN, c.SSN},
                                                   {NewNameItem::ClientDOB, c.DOB},
                                                   {NewNameItem::ClientDOE, c.DOE},
                                                   {NewNameItem::SpouseFirstName, s.FirstName},
                                                   {NewNameItem::SpouseLastName, s.LastName},
                                                   {NewNameItem::SpouseSSN, s.SSN},
                                                   {NewNameItem::SpouseDOB, s.DOB},
                                                   {NewNameItem::SpouseDOE, s.DOE},
                                                   {NewNameItem::ClientGender, c.Gender},
                                                   {NewNameItem::SpouseGender, s.Gender}};
    for (const auto& [item, control] : items)
        SetErrorLook(control, FShowErrors && v.ErrorItems.contains(item));
    lblError->setText(v.Message);
    return v.Message.isEmpty();
}

void TfrmNewName::UpdateLayout()
{
    if (FLoading > 0)
        return;
    setUpdatesEnabled(false);
    const bool hasSpouse = chkHasSpouse->isChecked();
    const bool detail = DetailMode();
    const bool forms = FormsState();
    const bool showSSN = FSystemSetup && FSystemSetup->ShowSSNInNewClientDlg();
    SetItemVisible(chkHasSpouse, !hasSpouse);
    // Spouse fields only with a spouse: the client's "Spouse's DOB" stays
    // hidden; it keeps its stored date, which the spouse's DOB takes when
    // "Has Spouse" is checked.
    SetItemVisible(dedClientSpouseDOB, false);
    SetItemVisible(btnRemoveSpouse, hasSpouse);
    for (int i = 0; i < 2; ++i)
    {
        const TPersonEditors& p = FPersons[i];
        const bool shown = i == csClient || hasSpouse;
        // The gender shows in both modes: a new client has none until the
        // agent picks it.
        for (QWidget* w : std::initializer_list<QWidget*>{p.FirstName, p.LastName, p.DOB, p.RetireAge, p.RetireMonth,
                                                          p.DOE, p.Employer, p.Gender})
            SetItemVisible(w, shown);
        SetItemVisible(p.SSN, shown && showSSN);
        for (QWidget* w :
             std::initializer_list<QWidget*>{p.MiddleInitial, p.Email, p.Salutation, p.CellPhone, p.WorkPhone,
                                             p.WorkPhoneExt, p.PaycheckValue, p.PayPerYear})
            SetItemVisible(w, shown && detail);
        SetItemVisible(p.Citizenship, shown && forms);
        SetItemVisible(p.CountryOfRes, shown && forms);
    }
    lgAddress->setVisible(detail);
    SetItemVisible(cbxMaritalStatus, forms);
    SetItemVisible(edtRepresentative, forms);
    SetItemVisible(edtClientNumber, forms);
    const bool valid = ValidateData();
    btnOK->setEnabled(valid);
    lgError->setVisible(!valid && FShowErrors);
    if (!valid)
        SetModalResult(mrNone);
    setUpdatesEnabled(true);
    FitToContent();
}

void TfrmNewName::FitToContent()
{
    if (!isVisible())
        return;
    // Items shown or hidden reach the groups around them and the dialog's
    // layout only by posted events; the new height is wanted now: the
    // groups' layouts are brought up to date from the innermost out.
    const QList<TLayoutGroup*> groups = findChildren<TLayoutGroup*>();
    for (auto it = groups.crbegin(); it != groups.crend(); ++it)
        if ((*it)->layout())
        {
            (*it)->layout()->activate();
            (*it)->updateGeometry();
        }
    if (auto* form = findChild<QWidget*>(QStringLiteral("scrData")))
        form->updateGeometry();
    const QSize hint = sizeHint();
    if (hint.height() != height())
        resize(std::max(width(), hint.width()), hint.height());
    FitOnScreen();
}

void TfrmNewName::Changed()
{
    if (FLoading > 0)
        return;
    FDataChanged = true;
    FShowErrors = true;
}

void TfrmNewName::NameOrKeyChanged()
{
    if (FLoading > 0)
        return;
    FDataChanged = true;
    FShowErrors = true;
    UpdateLayout();
}

void TfrmNewName::ClientLastNameChanged()
{
    if (FLoading > 0 || !FClientSpouseLastName)
        return;
    FPersons[csSpouse].LastName->setText(FPersons[csClient].LastName->text());
}

void TfrmNewName::ClientGenderChanged()
{
    if (FLoading > 0)
        return;
    FDataChanged = true;
    FPersons[csSpouse].Gender->setCurrentIndex(FPersons[csClient].Gender->currentIndex() == int(geMale) ? geFemale
                                                                                                        : geMale);
    UpdateLayout();
}

void TfrmNewName::HasSpouseToggled(bool aChecked)
{
    if (FLoading > 0)
        return;
    FDataChanged = true;
    SetMaritalStatus(MaritalStatusForSpouse(aChecked, MaritalStatus()));
    if (aChecked)
    {
        ++FLoading;
        FPersons[csSpouse].LastName->setText(FPersons[csClient].LastName->text());
        SetDate(FPersons[csSpouse].DOB, dedClientSpouseDOB->Date());
        --FLoading;
        UpdateLayout();
        FPersons[csSpouse].FirstName->setFocus();
    }
    else
    {
        TNewNameData data = ReadData();
        ClearSpouseData(data, *FDefaults);
        ++FLoading;
        WritePerson(FPersons[csSpouse], data.Spouse);
        --FLoading;
        UpdateEmploymentDateRanges();
        UpdateLayout();
    }
}

void TfrmNewName::RemoveSpouseClick()
{
    if (MessageDlgCaption(QStringLiteral("Delete Spouse Records"), QStringLiteral("Delete all spouse records?"),
                          mtConfirmation, mbOKCancel, mbCancel) != mrOk)
        return;
    chkHasSpouse->setChecked(false);
    FDataChanged = true;
}

void TfrmNewName::DisplayModeChanged(TClientEditDisplayMode aMode)
{
    if (FSystemSetup)
        FSystemSetup->SetClientEditDisplayMode(aMode);
    UpdateLayout();
}

void TfrmNewName::ShowFormsToggled(bool aChecked)
{
    if (FSystemSetup)
        FSystemSetup->SetShowZorazAdaFields(aChecked);
    UpdateLayout();
}

void TfrmNewName::DOBLeft(TClientSpouse aCS)
{
    // Copies the spouse's date of birth between its two editors.
    if (aCS == csSpouse)
    {
        ++FLoading;
        if (chkHasSpouse->isChecked())
            SetDate(dedClientSpouseDOB, FPersons[csSpouse].DOB->Date());
        else
            SetDate(FPersons[csSpouse].DOB, dedClientSpouseDOB->Date());
        --FLoading;
    }
    UpdateEmploymentDateRanges();
    UpdateLayout();
}

bool TfrmNewName::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aEvent->type() == QEvent::FocusOut && FLoading == 0)
    {
        for (int i = 0; i < 2; ++i)
        {
            TPersonEditors& p = FPersons[i];
            if (aWatched == p.DOB && p.DOBModified)
            {
                p.DOBModified = false;
                DOBLeft(TClientSpouse(i));
            }
            else if (aWatched == p.DOE && p.DOEModified)
            {
                p.DOEModified = false;
                UpdateLayout();
            }
        }
        if (aWatched == dedClientSpouseDOB)
            DOBLeft(csSpouse);
    }
    else if (aEvent->type() == QEvent::FocusIn && aWatched == FPersons[csClient].LastName)
        FClientSpouseLastName =
            FPersons[csClient].LastName->text().compare(FPersons[csSpouse].LastName->text(), Qt::CaseInsensitive) == 0;
    return TPELXBaseForm::eventFilter(aWatched, aEvent);
}

bool TfrmNewName::FormKeyDown(int aKey, Qt::KeyboardModifiers aShift)
{
    if (IsQuickFillKey(aKey, aShift))
    {
        QuickFill();
        return true;
    }
    return TPELXBaseForm::FormKeyDown(aKey, aShift);
}

void TfrmNewName::QuickFill()
{
    TNewNameData data = ReadData();
    ::QuickFill(data, FAgentSetup ? FAgentSetup->State() : QString(), FAgentSetup ? FAgentSetup->Name() : QString());
    edtState->setText(data.State);
    FPersons[csClient].Citizenship->setText(data.Client.Citizenship);
    FPersons[csSpouse].Citizenship->setText(data.Spouse.Citizenship);
    FPersons[csClient].CountryOfRes->setText(data.Client.CountryOfRes);
    FPersons[csSpouse].CountryOfRes->setText(data.Spouse.CountryOfRes);
    edtRepresentative->setText(data.Representative);
    Changed();
}

void TfrmNewName::SaveClientData()
{
    TNewNameOptions options;
    options.CAT = FCAT;
    options.Detail = DetailMode();
    options.Forms = FormsState();
    options.ShowSSN = FSystemSetup && FSystemSetup->ShowSSNInNewClientDlg();
    options.DefaultPayPerYear = FDefaults->PayPerYear();
    FClientID =
        SaveNewNameData(FMaster->DBAccess(), *FdmNewClient, ReadData(), options, FClientID, FMaster->AgentID(), Now());
}

void TfrmNewName::OKClick()
{
    // The last edit may not have left its editor yet.
    FShowErrors = true;
    UpdateEmploymentDateRanges();
    UpdateLayout();
    if (!btnOK->isEnabled())
        return;
    SaveClientData();
    FMaster->RefreshData();
    FMaster->LoadFile(FClientID);
    SetModalResult(mrOk);
}

void TfrmNewName::CancelClick()
{
    if (FDataChanged && MessageDlg(NewNameCancelQuestion(FCAT), mtWarning, TMsgDlgButtons(mbYes | mbCancel)) != mrYes)
        return;
    SetModalResult(mrCancel);
}

void TfrmNewName::showEvent(QShowEvent* aEvent)
{
    TPELXBaseForm::showEvent(aEvent);
    // Taller than the screen: as high as the screen, at its top, the form
    // scrolling inside.
    FitToContent();
}

void TfrmNewName::resizeEvent(QResizeEvent* aEvent)
{
    TPELXBaseForm::resizeEvent(aEvent);
    KeepOnScreen();
}

void TfrmNewName::KeepOnScreen()
{
    const QScreen* screen = this->screen();
    if (!screen || !isVisible())
        return;
    const QRect full = screen->geometry();
    const int bottomLimit = full.bottom() - GetTaskbarHeight();
    const QRect frame = frameGeometry();
    if (frame.bottom() <= bottomLimit)
        return;
    const int space = bottomLimit - full.top();
    const int top = std::max(full.top(), full.top() + (space - frame.height()) / 2);
    move(x(), top);
    const int maxHeight = bottomLimit - top - (frame.height() - height());
    if (height() > maxHeight && maxHeight > 0)
        resize(width(), maxHeight);
}

TMaritalStatus TfrmNewName::MaritalStatus() const
{
    return MaritalStatusOf(cbxMaritalStatus->currentIndex());
}
void TfrmNewName::SetMaritalStatus(TMaritalStatus aValue)
{
    cbxMaritalStatus->setCurrentIndex(int(aValue));
}
QString TfrmNewName::Address() const
{
    return memAddress->toPlainText();
}
void TfrmNewName::SetAddress(const QString& aValue)
{
    memAddress->setPlainText(aValue);
}
QString TfrmNewName::City() const
{
    return edtCity->text();
}
void TfrmNewName::SetCity(const QString& aValue)
{
    edtCity->setText(aValue);
}
QString TfrmNewName::State() const
{
    return edtState->text();
}
void TfrmNewName::SetState(const QString& aValue)
{
    edtState->setText(aValue);
}
QString TfrmNewName::Zip() const
{
    return edtZip->text();
}
void TfrmNewName::SetZip(const QString& aValue)
{
    edtZip->setText(aValue);
}
QString TfrmNewName::HomePhone() const
{
    return DetailMode() ? edtHomePhone->text() : QString();
}
void TfrmNewName::SetHomePhone(const QString& aValue)
{
    edtHomePhone->setText(aValue);
}
QString TfrmNewName::Fax() const
{
    return DetailMode() ? edtFax->text() : QString();
}
void TfrmNewName::SetFax(const QString& aValue)
{
    edtFax->setText(aValue);
}
