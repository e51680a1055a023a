#pragma once
// TdmLanguages: the data module of the languages support database
// ("KTWLanguages.FDB"), read only for the program. It reads the languages,
// the list of books and the texts of one book.
//
//   Languages  ID integer, Name text
//   Books      ID integer key, BookType text, Language integer (a Languages
//              ID), Visible Boolean, BookData blob (the book text, below)
//
// The connection ("ibConn", SQL dialect 3) is configured by the machine
// settings (TINIFileConfig::ConfigSupportConn with tdbctLanguages: the
// support folder or server, "/SupportPath" and "/SupportServer" override)
// and opens on the first read; it stays open. A database that cannot be
// opened raises ELanguagesDBError naming the database and the engine's
// message.
//
// Book text: a text of lines (CR LF, LF or CR). In each line every "||" is
// first replaced by "|"; the line is then split at "|" (a field enclosed in
// double quotes may hold "|", and "" inside it stands for one quote); the
// first field is the key, the second the value, further fields are ignored.
// A line without "|" (an empty line included) is skipped. Keys are kept as
// written; a key that occurs again later in the same book is skipped (the
// first entry counts). A byte-order mark selects the encoding of the blob
// (UTF-8, UTF-16 LE or BE); without one it is windows-1252.
//
// Owned by its user (the text store of GetMultilingual), window thread only.
#include "core/types/Exception.h"
#include "plans/custom/LanguagesClass.h"

#include <QByteArray>
#include <QString>
#include <memory>

class TFBConnection;

PELX_DECLARE_EXCEPTION(ELanguagesDBError, EPELXException)

// The default file name of the languages database in the support folder.
inline constexpr const char* LanguagesDBFileName = "KTWLanguages.FDB";

// The blob of a book as text, by its byte-order mark (see above).
QString DecodeBookText(const QByteArray& aBytes);
// Empties aData and fills it from aText by the book text format.
void ReadBookText(const QString& aText, TBookData& aData);

class TdmLanguages
{
public:
    TdmLanguages();
    ~TdmLanguages();
    TdmLanguages(const TdmLanguages&) = delete;
    TdmLanguages& operator=(const TdmLanguages&) = delete;

    TFBConnection& ibConn() const { return *FConn; }
    bool Connected() const;

    // Connected and not aReOpen: nothing. Otherwise (disconnecting first
    // when connected) configures the connection for the languages database
    // and connects; when tracing is on, the connection goes to the trace
    // under "LanguageDB". Raises ELanguagesDBError when it cannot connect.
    void OpenConnection(bool aReOpen = false);
    // Connects when needed, empties aList and adds every language (ID, Name)
    // in the order read.
    void GetLanguages(TLanguageList& aList);
    // Connects when needed, empties aBooks and adds every visible book
    // (every book with aLoadInvisible), in the order read; no texts.
    void GetBooks(TBooks& aBooks, bool aLoadInvisible = false);
    // Reads the texts of aBook (by its ID): false when the database has no
    // such book (aBook unchanged). Otherwise its Data is emptied and filled
    // from the book text, DataLoaded becomes true, and the result is true.
    // A failure rolls the read back and is passed on.
    bool LoadBookData(TBook& aBook);

private:
    std::unique_ptr<TFBConnection> FConn;
};
