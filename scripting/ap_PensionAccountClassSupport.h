#pragma once
// Helpers the units of the library "PensionAccountClass" share.
#include "scripting/ap_RetireBaseClass.h"

#include <QStringList>

class QIODevice;
class TDBActBaseOption;
class TDBActBaseOptions;
class TDBAccount;
class TDBCashAccount;
class TDBCashAccounts;
class TDCAccount;
class TPensionAccount;
namespace script {
class TStringList;
class Value;
}   // namespace script

namespace pension_account_binding {

// The stream a script passed to a method that reads or writes one; nil and
// any object that is no stream fail with a run-time error.
QIODevice& Stream(const script::Value& aStream);

// The account keeps its notations and script errors as its own records;
// scripts see them as string lists. Each account has one list per kind,
// filled afresh at every read, so a script's handle to it stays valid and
// shows the texts of its last read.
script::TStringList* TextsOf(const TPensionAccount* aAccount, const QStringList& aTexts);
script::TStringList* NotationsOf(const TPensionAccount& aAccount);

// The formatted description of an option's plan option as the stream
// scripts read (one per option, refilled at every read).
script::Value DescriptionOf(const TDBActBaseOption& aOption);

// Before an account a script made is freed, the handles scripts hold to
// the parts it owns (its plan, options, settings) go stale.
void ForgetAccount(const TPensionAccount& aAccount);
// The parts a defined-contribution account owns: its Roth part, the
// managers, the increase settings and the scheduled changes of both.
void ForgetDCAccountParts(const TDCAccount& aAccount);
// A cash-balance account, or every account a list owns and the list
// itself, before they are freed: the handles to the parts they own go
// stale with them.
void ForgetCashAccount(const TDBCashAccount& aAct);
void ForgetCashAccounts(const TDBCashAccounts& aList);
// GetCashActs of a defined-benefit account: adds its active cash-balance
// accounts to aList, a list the script made, which holds them without
// owning them (they stay the account's). A list an account owns is
// refused.
void CollectCashActs(const TDBAccount& aAct, TDBCashAccounts& aList);
// What an account builds from its plan (a defined-benefit account's
// options), before the account builds it afresh.
void ForgetParts(const TPensionAccount& aAccount);
// The options of an account, and with aSelf the list itself, before the
// account frees or rebuilds them.
void ForgetOptions(const TDBActBaseOptions& aOptions, bool aSelf);

// Assign (aParamText names the one argument, "aItem" or another): the
// object copies the script's object of its own class, which must not be
// nil.
template <class T>
void AddPlainAssign(script::TatClass& aClass, const QString& aParamText)
{
    const QString argument = aParamText.section(u':', 0, 0).trimmed();
    retire_base_binding::AddObjectMethod(
        aClass, QStringLiteral("Assign"),
        [argument](T* aSelf, T* aItem) { aSelf->Assign(retire_base_binding::Required(aItem, argument)); }, aParamText);
}

}   // namespace pension_account_binding
