#include "scripting/ap_PensionAccountClass.h"

#include "plans/PromptCustomValues.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActISSCrediting.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DBCOLAConfig.h"
#include "plans/accounts/DBCashAccount.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/PensionAccount.h"
#include "platform/script/StdLibraries.h"
#include "scripting/ap_PensionAccountClassSupport.h"
#include "scripting/ap_PensionPlanClassSupport.h"
#include "scripting/ap_RetireBaseClass.h"

#include <QBuffer>
#include <QIODevice>
#include <map>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using script::ScriptObjects::Unregister;

void TatPensionAccountClassLibrary::Init()
{
    pension_account_binding::DefineBaseClasses(*FScripter);
    pension_account_binding::DefineOptionClasses(*FScripter);
    pension_account_binding::DefineCashClasses(*FScripter);
    pension_account_binding::DefinePartClasses(*FScripter);
    pension_account_binding::DefineDBAccountClasses(*FScripter);
    pension_account_binding::DefineDCAccountClasses(*FScripter);
    pension_account_binding::DefineLibraryBlock(Block());
}

void RegisterPensionAccountClassLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatPensionAccountClassLibrary>();
}

namespace pension_account_binding {

namespace {

enum TTextKind
{
    tkScriptErrors,
    tkNotations
};

using TTextLists = std::map<std::pair<const TPensionAccount*, int>, std::unique_ptr<script::TStringList>>;

TTextLists& TextLists()
{
    static TTextLists lists;
    return lists;
}

script::TStringList* TextList(const TPensionAccount* aAccount, TTextKind aKind, const QStringList& aTexts)
{
    std::unique_ptr<script::TStringList>& list = TextLists()[{aAccount, aKind}];
    if (!list)
        list = std::make_unique<script::TStringList>();
    list->Items = aTexts;
    return list.get();
}

using TDescriptions = std::map<const TDBActBaseOption*, std::unique_ptr<QBuffer>>;

TDescriptions& Descriptions()
{
    static TDescriptions buffers;
    return buffers;
}

}   // namespace

script::Value DescriptionOf(const TDBActBaseOption& aOption)
{
    std::unique_ptr<QBuffer>& buffer = Descriptions()[&aOption];
    if (!buffer)
        buffer = std::make_unique<QBuffer>();
    buffer->close();
    buffer->setData(aOption.Description());
    buffer->open(QIODevice::ReadOnly);
    return script::Value::Object(
        script::ScriptObjects::Register(static_cast<QIODevice*>(buffer.get()), u"TMemoryStream"_s));
}

QIODevice& Stream(const script::Value& aStream)
{
    QIODevice* device = pension_plan_binding::StreamOf(aStream, u"aStream"_s);
    if (!device)
        throw script::EScriptError(u"aStream must not be nil"_s, 0, 0);
    return *device;
}

script::TStringList* TextsOf(const TPensionAccount* aAccount, const QStringList& aTexts)
{
    return TextList(aAccount, tkScriptErrors, aTexts);
}

script::TStringList* NotationsOf(const TPensionAccount& aAccount)
{
    return TextList(&aAccount, tkNotations, aAccount.NotationTexts());
}

void ForgetAccount(const TPensionAccount& aAccount)
{
    for (const int kind : {tkScriptErrors, tkNotations})
    {
        const auto it = TextLists().find({&aAccount, kind});
        if (it == TextLists().end())
            continue;
        Unregister(it->second.get());
        TextLists().erase(it);
    }
    retire_base_binding::ForgetItems(aAccount.Comparisons());
    Unregister(&aAccount.Comparisons());
    Unregister(&aAccount.Custom());
    if (const TPensionPlan* plan = aAccount.Plan())
        pension_plan_binding::ForgetPlan(*plan, true);
    if (const auto* db = dynamic_cast<const TDBAccount*>(&aAccount))
    {
        ForgetOptions(db->Options(), true);
        Unregister(&db->EarlyRetire());
        Unregister(&db->SSIL());
        Unregister(&db->COLA());
        Unregister(&db->ReductionPrompt());
        Unregister(&db->DeferredRetire().Data());
        Unregister(&db->DeferredRetire());
        if (const TDBCashAccount* cash = db->CashAct())
            ForgetCashAccount(*cash);
        if (const TDBCashAccounts* cashActs = db->CashActs())
            ForgetCashAccounts(*cashActs);
    }
    if (const auto* dc = dynamic_cast<const TDCAccount*>(&aAccount))
        ForgetDCAccountParts(*dc);
    Unregister(&aAccount);
}

void ForgetParts(const TPensionAccount& aAccount)
{
    if (const auto* db = dynamic_cast<const TDBAccount*>(&aAccount))
        ForgetOptions(db->Options(), false);
}

void ForgetOptions(const TDBActBaseOptions& aOptions, bool aSelf)
{
    for (int i = 0; i < aOptions.Count(); ++i)
    {
        const TDBActBaseOption* option = aOptions.Items(i);
        if (const auto it = Descriptions().find(option); it != Descriptions().end())
        {
            Unregister(static_cast<QIODevice*>(it->second.get()));
            Descriptions().erase(it);
        }
        Unregister(&option->MonthlyValues());
        Unregister(&option->AnnualIncomes());
        Unregister(option);
    }
    if (aSelf)
        Unregister(&aOptions);
}

}   // namespace pension_account_binding
