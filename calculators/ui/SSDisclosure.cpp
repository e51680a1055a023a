#include "calculators/ui/SSDisclosure.h"

#include "core/ui/LayoutLAF.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "socialsecurity/SSActions.h"
#include "socialsecurity/SSDescriptions.h"
#include "socialsecurity/SSScenario.h"
#include "socialsecurity/SocialSecurityData.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

QString SSDisclosureText()
{
    return u"PELX Social Security and other products provided by Fenwold, Inc. are for education "
           u"purposes only.  These values are not guaranteed or approved by Fenwold, Inc., the Social "
           u"Security Administration or any other party.  This is an estimated projection based on data entered and "
           u"current Social Security regulations.  It should not be acted upon as a full financial plan.  PELX "
           u"Social Security values are based on current interpretation of the Social Security Administrations "
           u"regulations, regulations may be significantly different.  These values presented are estimates.  Only "
           u"the Social Security Administration can provide precise values and final answers for Social Security "
           u"benefits and strategies.  The estimates here may significantly differ from actual values due to "
           u"mistakes in the computer code, incorrect interpretation of regulation, changes in regulations or other "
           u"factors.  Do not make any decisions without first consulting the Social Security Administration."_s;
}

// ---------------------------------------------------------------- the page

TfrmSSDisclosure::TfrmSSDisclosure(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs)
    : TfrmBaseSS(aOwner, aData, aCalcs, u"TfrmSSDisclosure"_s)
{
    auto* layout = new QVBoxLayout(MainArea());
    layout->setContentsMargins(0, 0, 0, 0);
    FlcCtrls = new TLayoutControl(MainArea());
    FlcCtrls->setObjectName(u"lcCtrls"_s);
    FlcCtrls->SetLookAndFeel(LayoutLAF()->Skin());
    layout->addWidget(FlcCtrls);
    TLayoutGroup* group = AddLayoutGroup(FlcCtrls, u"lcgDisclosure"_s, u"Disclosure Information"_s);
    FmemDisclosure = new QPlainTextEdit;
    FmemDisclosure->setObjectName(u"memDisclosure"_s);
    FmemDisclosure->setReadOnly(true);
    FmemDisclosure->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    FmemDisclosure->setPlainText(SSDisclosureText());
    AddLayoutItem(group, u"lciDisclosure"_s, QString(), FmemDisclosure);
}

QString TfrmSSDisclosure::PageTitle(const TSocialSecurityData&)
{
    return u"Disclosure"_s;
}

void RegisterSSDisclosurePage()
{
    RegisterSSPage(SSPageClassOf<TfrmSSDisclosure>());
}

void UnregisterSSDisclosurePage()
{
    UnregisterSSPage(QString::fromLatin1(TfrmSSDisclosure::staticMetaObject.className()));
}

// ---------------------------------------------------------------- descriptions

namespace {

// A first name longer than this puts the person parts one below the other.
constexpr int MaxSideBySideName = 10;

TLayoutGroup* AddBorderless(TLayoutGroup* aParent, TLayoutDirection aDirection)
{
    auto* group = new TLayoutGroup(QString(), aParent, aDirection);
    group->SetShowCaption(false);
    aParent->Add(group);
    return group;
}

void AddPersonPart(TLayoutGroup* aScenarioGroup, TLayoutDirection aDirection, const QString& aFirstName,
                   const TSSActions& aActions)
{
    TLayoutGroup* person = AddBorderless(aScenarioGroup, aDirection);
    auto* name = new QLabel(aFirstName);
    name->setObjectName(u"lblPersonName"_s);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    name->setTextFormat(Qt::PlainText);
    person->Add(name);
    TLayoutGroup* actions = AddBorderless(person, ldVertical);
    actions->setObjectName(u"lcgActions"_s);
    actions->SetCaption(u"Actions"_s);
    actions->SetShowCaption(false);
    actions->ContentLayout()->setContentsMargins(5, 0, 0, 0);
    person->ContentLayout()->setStretchFactor(actions, 1);

    QStringList texts;
    for (const TSSAction* action : aActions)
    {
        const QString text = TSSDescriptionCSSeparate::GetActionDescription(*action).trimmed();
        if (!text.isEmpty())
            texts << text;
    }
    const bool numbered = aActions.Count() > 1;
    for (int i = 0; i < texts.size(); ++i)
    {
        TLayoutGroup* row = AddBorderless(actions, ldHorizontal);
        if (numbered)
        {
            auto* number = new QLabel(u"%1."_s.arg(i + 1));
            number->setObjectName(u"lblActionNumber"_s);
            number->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            row->Add(number);
        }
        auto* label = new QLabel(texts[i]);
        label->setObjectName(u"lblAction"_s);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setAutoFillBackground(false);
        row->Add(label);
        row->ContentLayout()->setStretchFactor(label, 1);
    }
}

}   // namespace

TLayoutGroup* TSSDescripLayotuHelper::AddDescripToGroup(TLayoutGroup* aGroup, const TSocialSecurityData& aData,
                                                        const TSSScenario& aScenario, bool aShowCaption)
{
    auto* scenario = new TLayoutGroup(QString(), aGroup, ldVertical);
    scenario->setObjectName(u"lcgScenario"_s);
    // The tag name as typed: a QLabel without a buddy shows "&" as it is.
    scenario->CaptionLabel()->setTextFormat(Qt::PlainText);
    scenario->SetShowCaption(aShowCaption);
    if (aShowCaption)
        scenario->SetCaption(aScenario.TagName());
    aGroup->Add(scenario);

    const QString client = aData.Client().FirstName();
    const QString spouse = aData.Spouse().FirstName();
    const bool vertical =
        client.size() > MaxSideBySideName || (aData.IncludeSpouse() && spouse.size() > MaxSideBySideName);
    const TLayoutDirection direction = vertical ? ldVertical : ldHorizontal;
    AddPersonPart(scenario, direction, client, aScenario.Client().Actions());
    if (aData.IncludeSpouse())
        AddPersonPart(scenario, direction, spouse, aScenario.Spouse().Actions());
    return scenario;
}
