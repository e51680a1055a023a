#pragma once
// A small SQL script runner for schema scripts and upgrade steps.
//
// The script is split at the terminator (';' at first). "SET TERM x y"
// (ended by the current terminator) makes x the terminator, so procedure
// and trigger bodies can hold ';'. Terminators inside quoted text and
// comments do not count. The statements run in order in one transaction;
// COMMIT [WORK] and ROLLBACK [WORK] lines end it (the next statement starts
// a new one). isql's own settings (SET AUTODDL, SET NAMES, SET SQL DIALECT
// and the like) are skipped.
//
// Firebird makes new tables usable only after the DDL is committed, so a
// script commits between creating objects and using them, or sets
// AutoDDL, which commits after every DDL statement as isql does.
#include <QString>
#include <QStringList>

class TFBConnection;
class TFBTransaction;

class TFBScript
{
public:
    explicit TFBScript(TFBConnection& aConnection);

    // The statements of aScript without their terminators, blank and
    // comment-only pieces and SET TERM lines left out.
    static QStringList Split(const QString& aScript);

    bool AutoDDL() const { return FAutoDDL; }
    void SetAutoDDL(bool aValue) { FAutoDDL = aValue; }

    // In a transaction of its own, committed at the end; rolled back when a
    // statement fails (the error propagates unchanged).
    void Execute(const QString& aScript);
    // In aTx; the caller commits what remains open at the end.
    void Execute(const QString& aScript, TFBTransaction& aTx);

    // The statement that failed in the last Execute (index into Split()),
    // -1 when none did.
    int FailedIndex() const { return FFailedIndex; }
    QString FailedStatement() const { return FFailedStatement; }

private:
    TFBConnection& FConnection;
    bool FAutoDDL = false;
    int FFailedIndex = -1;
    QString FFailedStatement;
};
