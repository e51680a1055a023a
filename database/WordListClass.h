#pragma once
// The word lists of client records: note types, status types, keywords and
// contact types. RegisterClientWordLists makes their classes known to the
// word list registry; the program calls it once at start-up.
#include "database/WordLists.h"

class TNoteTypes : public TBaseWords
{
public:
    using TBaseWords::TBaseWords;
    static QString ClassDescription() { return QStringLiteral("Note Types"); }
    QString FieldPrefix() const override { return QStringLiteral("NoteType"); }
    QString TableName() const override { return QStringLiteral("NoteTypes"); }
    QString Description() const override { return ClassDescription(); }
};

class TStatusTypes : public TBaseWords
{
public:
    using TBaseWords::TBaseWords;
    static QString ClassDescription() { return QStringLiteral("Status Type"); }
    QString FieldPrefix() const override { return QStringLiteral("StatusType"); }
    QString TableName() const override { return QStringLiteral("StatusTypes"); }
    QString Description() const override { return ClassDescription(); }
};

class TKeywordTypes : public TBaseWords
{
public:
    using TBaseWords::TBaseWords;
    static QString ClassDescription() { return QStringLiteral("Keywords"); }
    QString FieldPrefix() const override { return QStringLiteral("KeywordType"); }
    QString TableName() const override { return QStringLiteral("KeywordTypes"); }
    QString Description() const override { return ClassDescription(); }
};

class TContactTypes : public TBaseWords
{
public:
    using TBaseWords::TBaseWords;
    static QString ClassDescription() { return QStringLiteral("Contact Types"); }
    QString FieldPrefix() const override { return QStringLiteral("ContactType"); }
    QString TableName() const override { return QStringLiteral("ContactTypes"); }
    QString Description() const override { return ClassDescription(); }
};

// Registers the four classes, in this order.
void RegisterClientWordLists();
