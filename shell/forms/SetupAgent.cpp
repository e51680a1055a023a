#include "shell/forms/SetupAgent.h"
#include "core/AgentSetup.h"
#include "core/Config.h"
#include "core/ui/LayoutLAF.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QVBoxLayout>

TfrmSetupAgent::TfrmSetupAgent(QWidget* AOwner) : TfrmSetupBase(AOwner, QStringLiteral("frmSetupAgent"))
{
    FAgentSetup = GetConfigAs<TAgentSetup>(QStringLiteral("Agents"));

    auto* lctrlData = CreateDataLayout(this);

    auto* lgAgent = AddLayoutGroup(lctrlData, QStringLiteral("lgAgent"), QString());
    edtFirstName = AddEdit(lgAgent, QStringLiteral("edtFirstName"), QStringLiteral("First Name"), 50);
    edtLastName = AddEdit(lgAgent, QStringLiteral("edtLastName"), QStringLiteral("Last Name"), 50);
    edtDesignations = AddEdit(lgAgent, QStringLiteral("edtDesignations"), QStringLiteral("Designations"), 50);
    edtCompany = AddEdit(lgAgent, QStringLiteral("edtCompany"), QStringLiteral("Company"), 50);
    memAddress = new QPlainTextEdit;
    memAddress->setObjectName(QStringLiteral("memAddress"));
    memAddress->setTabChangesFocus(true);
    memAddress->setMaximumHeight(60);
    auto* liAddress = new TLayoutItem(QStringLiteral("Address"), memAddress, lgAgent);
    liAddress->setObjectName(QStringLiteral("liAddress"));
    lgAgent->Add(liAddress);
    connect(memAddress, &QPlainTextEdit::textChanged, this, &TfrmSetupAgent::EditChanged);
    edtCity = AddEdit(lgAgent, QStringLiteral("edtCity"), QStringLiteral("City"), 25);
    edtState = AddEdit(lgAgent, QStringLiteral("edtState"), QStringLiteral("State"), 2);
    edtZIP = AddEdit(lgAgent, QStringLiteral("edtZIP"), QStringLiteral("Zip Code"), 15);
    edtEMail = AddEdit(lgAgent, QStringLiteral("edtEMail"), QStringLiteral("E-Mail"), 50);
    edtPhone = AddEdit(lgAgent, QStringLiteral("edtPhone"), QStringLiteral("Phone"), 25);
    edtFax = AddEdit(lgAgent, QStringLiteral("edtFax"), QStringLiteral("Fax"), 25);

    auto* lgBrokerDealer =
        AddLayoutGroup(lctrlData, QStringLiteral("lgBrokerDealer"), QStringLiteral("Broker Dealer Information"));
    auto* lblBDNote = new QLabel(
        QStringLiteral("If the following information is entered, it will be used in the report disclaimer."));
    lblBDNote->setObjectName(QStringLiteral("lblBDNote"));
    lblBDNote->setWordWrap(true);
    lgBrokerDealer->Add(lblBDNote);
    edtBDName = AddEdit(lgBrokerDealer, QStringLiteral("edtBDName"), QStringLiteral("Broker Dealer Name"), 0);
    edtBDAddress = AddEdit(lgBrokerDealer, QStringLiteral("edtBDAddress"),
                           QStringLiteral("Address (One line including Street, City, State and Zip Code)"), 0);
    edtBDPhone = AddEdit(lgBrokerDealer, QStringLiteral("edtBDPhone"), QStringLiteral("Phone Number"), 0);
    hleBDWebsite = AddEdit(lgBrokerDealer, QStringLiteral("hleBDWebsite"), QStringLiteral("Website"), 0);
    // Captions above their fields: the long address caption no longer
    // narrows every field of the group, each takes the page's width.
    for (QWidget* edit : std::initializer_list<QWidget*>{edtBDName, edtBDAddress, edtBDPhone, hleBDWebsite})
        if (TLayoutItem* item = LayoutItemOf(edit))
            item->SetCaptionPosition(lcpTop);
    lctrlData->ContentLayout()->addStretch(1);

    using A = TAgentSetup;
    // The names are kept with the agent's login record; "Prepared by", the
    // agent stamp and the PDF's author print them.
    Bind(edtFirstName, FAgentSetup, &A::FirstName, &A::SetFirstName);
    Bind(edtLastName, FAgentSetup, &A::LastName, &A::SetLastName);
    Bind(edtDesignations, FAgentSetup, &A::Designations, &A::SetDesignations);
    Bind(edtCompany, FAgentSetup, &A::CompanyName, &A::SetCompanyName);
    // The profile keeps the address's lines with CR LF breaks, the editor
    // with line feeds.
    Bind(
        memAddress, FAgentSetup,
        [](const A* aAgent) {
            QString address = aAgent->Address();
            return address.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        },
        [](A* aAgent, QString aAddress) {
            aAgent->SetAddress(aAddress.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
        });
    Bind(edtCity, FAgentSetup, &A::City, &A::SetCity);
    Bind(edtState, FAgentSetup, &A::State, &A::SetState);
    Bind(edtZIP, FAgentSetup, &A::Zip, &A::SetZip);
    Bind(edtEMail, FAgentSetup, &A::EMail, &A::SetEMail);
    Bind(edtPhone, FAgentSetup, &A::Phone, &A::SetPhone);
    Bind(edtFax, FAgentSetup, &A::Fax, &A::SetFax);
    Bind(edtBDName, FAgentSetup, &A::BDName, &A::SetBDName);
    Bind(edtBDAddress, FAgentSetup, &A::BDAddress, &A::SetBDAddress);
    Bind(edtBDPhone, FAgentSetup, &A::BDPhone, &A::SetBDPhone);
    Bind(hleBDWebsite, FAgentSetup, &A::BDWebsite, &A::SetBDWebsite);
}

QLineEdit* TfrmSetupAgent::AddEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, int aMaxLength)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(aName);
    if (aMaxLength > 0)
        edit->setMaxLength(aMaxLength);
    auto* item = new TLayoutItem(aCaption, edit, aGroup);
    item->setObjectName(QStringLiteral("li") + aName.mid(3));
    aGroup->Add(item);
    connect(edit, &QLineEdit::textChanged, this, &TfrmSetupAgent::EditChanged);
    return edit;
}

void TfrmSetupAgent::EditChanged()
{
    if (!FLoading)
        FDataChanged = true;
}

void TfrmSetupAgent::LoadSettings()
{
    if (!FAgentSetup)
        return;
    {
        const QScopedValueRollback<bool> loading(FLoading, true);
        TfrmSetupBase::LoadSettings();
    }
    FDataChanged = false;
}

void TfrmSetupAgent::SaveSettings()
{
    // The edits hold their values as typed; nothing is pending to post.
    if (FDataChanged)
        TfrmSetupBase::SaveSettings();
}

void RegisterSetupAgent()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupAgent>());
}
