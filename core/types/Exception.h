#pragma once
// The program's failure types. Every failure carries a plain English message
// meant for the agent; classes exist so that callers can tell a few kinds
// apart (cancel, refusals of the schema upgrade, conversion errors ...).
// Each failure also records where it was raised (the source file, line and
// function of the throw expression that made it), for the crash report.
#include "core/types/SourceLocation.h"

#include <QString>
#include <exception>
#include <string>

class Exception : public std::exception
{
public:
    // aWhere defaults to the place of the expression that constructs the
    // exception, also through the classes that inherit this constructor.
    explicit Exception(const QString& aMessage, TSourceLocation aWhere = TSourceLocation::current())
        : FMessage(aMessage), FUtf8(aMessage.toStdString()), FWhere(aWhere)
    {
    }
    ~Exception() override = default;

    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.c_str(); }
    // The class name shown in brackets by the top-level handler.
    virtual const char* ClassName() const noexcept { return "Exception"; }

    // Where the exception was made.
    const TSourceLocation& Where() const noexcept { return FWhere; }
    const char* ThrowFile() const noexcept { return FWhere.file_name(); }
    int ThrowLine() const noexcept { return static_cast<int>(FWhere.line()); }
    const char* ThrowFunction() const noexcept { return FWhere.function_name(); }

private:
    QString FMessage;
    std::string FUtf8;
    TSourceLocation FWhere;
};

#define PELX_DECLARE_EXCEPTION(Name, Base)                                   \
    class Name : public Base                                                 \
    {                                                                        \
    public:                                                                  \
        using Base::Base;                                                    \
        const char* ClassName() const noexcept override { return #Name; }    \
    };

// The program's own classes.
PELX_DECLARE_EXCEPTION(EPELXException, Exception)
PELX_DECLARE_EXCEPTION(EEncryptedDatabase, EPELXException)
PELX_DECLARE_EXCEPTION(ENotSingleConnection, EPELXException)
PELX_DECLARE_EXCEPTION(EPensionRangeException, Exception)
PELX_DECLARE_EXCEPTION(ERetirePlanException, Exception)
PELX_DECLARE_EXCEPTION(EDBOptionTableException, Exception)
PELX_DECLARE_EXCEPTION(ECancel, Exception)

// Failures that the runtime library raised in the original environment.
PELX_DECLARE_EXCEPTION(EConvertError, Exception)      // text that is not a number or date
PELX_DECLARE_EXCEPTION(EListError, Exception)         // list position out of range, duplicates
PELX_DECLARE_EXCEPTION(EStringListError, EListError)
PELX_DECLARE_EXCEPTION(ERangeError, Exception)
PELX_DECLARE_EXCEPTION(EOSError, Exception)           // operating-system call failed
PELX_DECLARE_EXCEPTION(EFOpenError, Exception)        // file cannot be opened
PELX_DECLARE_EXCEPTION(EReadError, Exception)
PELX_DECLARE_EXCEPTION(EWriteError, Exception)
PELX_DECLARE_EXCEPTION(EZCompressionError, Exception)
PELX_DECLARE_EXCEPTION(EZDecompressionError, Exception)
PELX_DECLARE_EXCEPTION(EInvalidOperation, Exception)
PELX_DECLARE_EXCEPTION(EAbort, Exception)             // silent abort of an operation
PELX_DECLARE_EXCEPTION(EAbstractError, Exception)     // a class operation that the class does not define
