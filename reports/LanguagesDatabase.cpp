/*
 * Turns a folder of text files into a Firebird database and writes such a database back out as the
 * same kind of folder. When building, the languages are read first, because their IDs decide which
 * languages a book may name; then each book is parsed and checked in memory, and only after that
 * does the database work begin. Text carries bare LF line ends while in memory and gets CR LF and
 * a byte-order mark on its way into the blob. Dumping undoes this and writes exactly the layout
 * the parser expects, so a change to one direction needs its counterpart in the other.
 */
#include "reports/LanguagesDatabase.h"

#include "platform/fb/FBConnection.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "reports/SupportDatabaseFile.h"
#include "reports/dmLanguages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace {

const QString LanguagesFileName = QStringLiteral("Languages.txt");
const QString BooksFolderName = QStringLiteral("books");
const QString BookSection = QStringLiteral("[Book]");
const QString BookDataSection = QStringLiteral("[BookData]");
// Column sizes of the text columns.
constexpr int NameLength = 60;

// Each line of both headers must start with "#", or the next build from a dump would take it for a
// language line or a book field.
const char* const LanguagesHeader = "# The languages of the report text books: the rows of table Languages of the\n"
                                    "# languages support database \"KTWLanguages.FDB\", which the build makes from\n"
                                    "# this folder. Written for this program; no outside source.\n"
                                    "# One language a line, ID|Name. Language 16 is active when the program\n"
                                    "# starts; the books computed in code word dates and years in Spanish for 13.\n";

const char* const BookHeader = "# A report text book: one row of table Books of the languages support\n"
                               "# database \"KTWLanguages.FDB\", which the build makes from this folder.\n"
                               "# Written for this program; no outside source. Below [BookData] each line\n"
                               "# is one entry key|value (\"||\" stands for \"|\", a value in double quotes\n"
                               "# may hold \"|\"); a line without \"|\" is ignored. Keys match with case.\n";

// One parsed book, kept in memory until all sources have been checked. The defaults never reach
// the database, since ReadBook insists on all four fields.
struct TSourceBook
{
    int ID = 0;
    QString BookType;
    int Language = 0;
    bool Visible = true;
    QString Data;   // lines separated by '\n'
};

// aLine counts from 1; 0 means the fault concerns the file as a whole and leaves the number out,
// as in "Languages.txt: is missing" against "Languages.txt:12: ...". It never returns, so callers
// go on below it without a return of their own.
[[noreturn]] void SourceError(const QString& aFile, int aLine, const QString& aMessage)
{
    throw ELanguagesSourceError(aLine > 0 ? QStringLiteral("%1:%2: %3").arg(aFile).arg(aLine).arg(aMessage)
                                          : QStringLiteral("%1: %2").arg(aFile, aMessage));
}

// The lines of a UTF-8 text file, line ends of any kind.
QString ReadTextFile(const QString& aPath)
{
    QFile file(aPath);
    if (!file.open(QIODevice::ReadOnly))
        SourceError(aPath, 0, QStringLiteral("cannot be read: ") + file.errorString());
    QByteArray bytes = file.readAll();
    // Dropped so that the first line begins with its real first character, as the tests for "#"
    // and "[Book]" expect.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = QString::fromUtf8(bytes);
    // CR LF has to go before the single CR. The other way round "a\r\nb" would become "a\n\nb",
    // adding blank lines to book texts and shifting the line numbers in messages.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// "#" counts in the first column only; an indented "#" is ordinary content. Blanks are trimmed
// just for the emptiness test.
bool IsCommentOrBlank(const QString& aLine)
{
    return aLine.trimmed().isEmpty() || aLine.startsWith(QLatin1Char('#'));
}

// The whole trimmed text must be a number: " 16 " gives 16, while "16a" and an empty text raise.
// aWhat opens the message.
int ParseID(const QString& aText, const QString& aFile, int aLine, const QString& aWhat)
{
    bool ok = false;
    const int value = aText.trimmed().toInt(&ok);
    if (!ok)
        SourceError(aFile, aLine, QStringLiteral("%1 \"%2\" is not a whole number").arg(aWhat, aText.trimmed()));
    return value;
}

// The limit is the width of the varchar columns, built from the same constant. Checking here lets
// the message name file and line; 60 characters pass, 61 raise.
void CheckName(const QString& aName, const QString& aFile, int aLine, const QString& aWhat)
{
    if (aName.isEmpty())
        SourceError(aFile, aLine, aWhat + QStringLiteral(" is empty"));
    if (aName.size() > NameLength)
        SourceError(aFile, aLine,
                    QStringLiteral("%1 \"%2\" is longer than %3 characters").arg(aWhat, aName).arg(NameLength));
}

struct TSourceLanguage
{
    int ID = 0;
    QString Name;
};

// Returns the languages in file order, each ID once. The empty piece that split leaves after the
// last line end is skipped as blank.
std::vector<TSourceLanguage> ReadLanguages(const QString& aFolder)
{
    const QString path = QDir(aFolder).filePath(LanguagesFileName);
    if (!QFileInfo::exists(path))
        SourceError(path, 0, QStringLiteral("is missing"));
    const QStringList lines = ReadTextFile(path).split(QLatin1Char('\n'));
    std::vector<TSourceLanguage> languages;
    QSet<int> ids;
    for (int i = 0; i < lines.size(); ++i)
    {
        const QString& line = lines[i];
        if (IsCommentOrBlank(line))
            continue;
        // Only the first "|" separates, so "13|A|B" is ID 13 with the name "A|B".
        const int sep = line.indexOf(QLatin1Char('|'));
        if (sep < 0)
            SourceError(path, i + 1, QStringLiteral("a language line is ID|Name"));
        TSourceLanguage language{ParseID(line.left(sep), path, i + 1, QStringLiteral("The language ID")),
                                 line.mid(sep + 1).trimmed()};
        CheckName(language.Name, path, i + 1, QStringLiteral("The language name"));
        // The primary key would refuse a repeated ID as well, but only during the database work
        // and without a line number.
        if (ids.contains(language.ID))
            SourceError(path, i + 1, QStringLiteral("language ID %1 is listed twice").arg(language.ID));
        ids.insert(language.ID);
        languages.push_back(language);
    }
    return languages;
}

// Walks the file once with i: comment lines up to [Book], fields up to [BookData], then everything
// after it as the book text.
TSourceBook ReadBook(const QString& aPath, const QSet<int>& aLanguageIDs)
{
    const QString text = ReadTextFile(aPath);
    const QStringList lines = text.split(QLatin1Char('\n'));
    int i = 0;
    while (i < lines.size() && IsCommentOrBlank(lines[i]))
        ++i;
    // i equals the line count when the file holds nothing but comments and blank lines, so the
    // bound is tested before the line is looked at.
    if (i >= lines.size() || lines[i].trimmed() != BookSection)
        SourceError(aPath, i + 1, QStringLiteral("a book file starts with the line %1").arg(BookSection));
    ++i;
    TSourceBook book;
    QHash<QString, int> seen;   // field name -> line
    // The loop stops at the marker or at the end of the file; which of the two it was is settled
    // after the required fields have been checked.
    for (; i < lines.size() && lines[i].trimmed() != BookDataSection; ++i)
    {
        const QString& line = lines[i];
        if (IsCommentOrBlank(line))
            continue;
        // The first "=" separates, so a value may contain more of them. Without one, left(-1)
        // yields the whole line, which goes unused because the error follows.
        const int eq = line.indexOf(QLatin1Char('='));
        const QString name = line.left(eq).trimmed();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        if (eq < 0)
            SourceError(aPath, i + 1, QStringLiteral("a book field is Name=Value"));
        if (seen.contains(name))
            SourceError(aPath, i + 1, QStringLiteral("the field %1 is given twice").arg(name));
        seen.insert(name, i + 1);
        if (name == QLatin1String("ID"))
            book.ID = ParseID(value, aPath, i + 1, QStringLiteral("The book ID"));
        else if (name == QLatin1String("BookType"))
        {
            CheckName(value, aPath, i + 1, QStringLiteral("The book type"));
            book.BookType = value;
        }
        else if (name == QLatin1String("Language"))
        {
            book.Language = ParseID(value, aPath, i + 1, QStringLiteral("The language"));
            // Table Books refers to Languages by foreign key; an unlisted language is caught here
            // while the file and line are still known.
            if (!aLanguageIDs.contains(book.Language))
                SourceError(aPath, i + 1,
                            QStringLiteral("language %1 is not in %2").arg(book.Language).arg(LanguagesFileName));
        }
        else if (name == QLatin1String("Visible"))
        {
            if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                book.Visible = true;
            else if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                book.Visible = false;
            else
                SourceError(aPath, i + 1, QStringLiteral("Visible is True or False, not \"%1\"").arg(value));
        }
        else
            SourceError(aPath, i + 1, QStringLiteral("unknown book field \"%1\"").arg(name));
    }
    // Presence is judged by the names seen and not by the values, because the defaults 0 and True
    // are also valid input.
    for (const char* required : {"ID", "BookType", "Language", "Visible"})
        if (!seen.contains(QLatin1String(required)))
            SourceError(aPath, 0, QStringLiteral("the field %1 is missing").arg(QLatin1String(required)));
    if (i >= lines.size())
        SourceError(aPath, 0, QStringLiteral("the line %1 is missing").arg(BookDataSection));
    // From here on lines are taken as they are: one starting with "#" belongs to the text and is
    // kept. With the marker as the last line the text is empty.
    book.Data = lines.mid(i + 1).join(QLatin1Char('\n'));
    return book;
}

// The book text as stored: UTF-8 with its byte-order mark, CR LF line ends.
QByteArray StoredBookText(const QString& aData)
{
    QString text = aData;
    // The text holds LF alone after ReadTextFile, so each line end becomes exactly one CR LF and
    // no CR is doubled.
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void WriteTextFile(const QString& aPath, const QString& aText)
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an earlier file as it was. Without the Text flag LF stays LF on each platform.
    QSaveFile file(aPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(aText.toUtf8()) < 0 || !file.commit())
        throw EWriteError(QStringLiteral("Cannot write \"%1\": %2").arg(aPath, file.errorString()));
}

// "Cover Letter" in language 16 gives "Cover_Letter.16". Different types can end up alike, such as
// "A B" and "A/B", so the dump still has to look for stems already taken.
QString BookFileStem(const QString& aBookType, int aLanguage)
{
    QString stem = aBookType;
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_-]"));
    stem.replace(other, QStringLiteral("_"));
    return stem + QLatin1Char('.') + QString::number(aLanguage);
}

}   // namespace

TLanguagesDatabaseCounts BuildLanguagesDatabase(const QString& aSourceFolder, const QString& aDatabasePath)
{
    const std::vector<TSourceLanguage> languages = ReadLanguages(aSourceFolder);
    QSet<int> languageIDs;
    for (const TSourceLanguage& language : languages)
        languageIDs.insert(language.ID);

    const QDir booksDir(QDir(aSourceFolder).filePath(BooksFolderName));
    // A missing books folder gives an empty list and so a database with languages only. Name order
    // also settles which of two files with the same ID is reported: the later one.
    const QStringList bookFiles = booksDir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    std::vector<TSourceBook> books;
    QHash<int, QString> bookFileByID;
    for (const QString& name : bookFiles)
    {
        const QString path = booksDir.filePath(name);
        TSourceBook book = ReadBook(path, languageIDs);
        if (bookFileByID.contains(book.ID))
            SourceError(path, 0,
                        QStringLiteral("book ID %1 is taken by %2").arg(book.ID).arg(bookFileByID.value(book.ID)));
        bookFileByID.insert(book.ID, path);
        books.push_back(std::move(book));
    }
    // Rows go in by ID whatever the files are called: a first file with ID 30 and a second with ID
    // 5 are inserted as 5, 30.
    std::stable_sort(books.begin(), books.end(),
                     [](const TSourceBook& a, const TSourceBook& b) { return a.ID < b.ID; });

    BuildSupportDatabaseFile(aDatabasePath, [&](const QString& building) {
        // The connection uses the path handed in by the helper and not aDatabasePath, which may
        // still hold the earlier database.
        TFBConnection conn(building);
        conn.SetSqlDialect(3);
        conn.CreateDatabase();
        try
        {
            // Languages must exist before Books, whose Language column refers to it; the rows
            // below follow the same order.
            conn.ExecuteImmediate(QStringLiteral("create table Languages (\n"
                                                 "  ID integer not null primary key,\n"
                                                 "  Name varchar(%1) not null)")
                                      .arg(NameLength));
            conn.ExecuteImmediate(QStringLiteral("create table Books (\n"
                                                 "  ID integer not null primary key,\n"
                                                 "  BookType varchar(%1) not null,\n"
                                                 "  Language integer not null references Languages (ID),\n"
                                                 "  Visible boolean default true not null,\n"
                                                 "  BookData blob sub_type 0)")
                                      .arg(NameLength));
            // Firebird lets rows be inserted into a new table only once its creation is committed,
            // hence this commit before the transaction for the rows starts.
            conn.DefaultTransaction().Commit();

            TFBTransaction tx(conn);
            TFBStatement insLanguage(conn, &tx, QStringLiteral("insert into Languages (ID, Name) values (:ID, :Name)"));
            for (const TSourceLanguage& language : languages)
            {
                insLanguage.ParamByName(QStringLiteral("ID")).SetInt(language.ID);
                insLanguage.ParamByName(QStringLiteral("Name")).SetString(language.Name);
                insLanguage.Execute();
            }
            TFBStatement insBook(conn, &tx,
                                 QStringLiteral("insert into Books (ID, BookType, Language, Visible, BookData)\n"
                                                "values (:ID, :BookType, :Language, :Visible, :BookData)"));
            for (const TSourceBook& book : books)
            {
                insBook.ParamByName(QStringLiteral("ID")).SetInt(book.ID);
                insBook.ParamByName(QStringLiteral("BookType")).SetString(book.BookType);
                insBook.ParamByName(QStringLiteral("Language")).SetInt(book.Language);
                insBook.ParamByName(QStringLiteral("Visible")).SetBoolean(book.Visible);
                insBook.ParamByName(QStringLiteral("BookData")).SetBlob(StoredBookText(book.Data));
                insBook.Execute();
            }
            tx.Commit();
            // Detached before the function returns, so that the helper gets back a file this
            // connection no longer holds open.
            conn.Disconnect();
        }
        catch (...)
        {
            conn.Disconnect();   // the partial file can go only once detached
            throw;
        }
    });
    return {static_cast<int>(languages.size()), static_cast<int>(books.size())};
}

TLanguagesDatabaseCounts DumpLanguagesDatabase(const QString& aDatabasePath, const QString& aTargetFolder)
{
    TFBConnection conn(aDatabasePath);
    conn.SetSqlDialect(3);
    conn.Connect();
    TFBTransactionOptions options;
    options.ReadOnly = true;
    TFBTransaction tx(conn, options);

    TLanguagesDatabaseCounts counts;
    QString languagesText = QLatin1String(LanguagesHeader);
    {
        // The block ends this cursor before the one for the books is made on the same transaction.
        TFBStatement q(conn, &tx, QStringLiteral("select ID, Name from Languages"));
        for (q.Open(); !q.Eof(); q.Next())
        {
            languagesText += QString::number(q.Field(0).AsInteger()) + QLatin1Char('|') + q.Field(1).AsTrimmedString() +
                             QLatin1Char('\n');
            ++counts.Languages;
        }
    }

    const QDir target(aTargetFolder);
    // mkpath also creates aTargetFolder itself when it is missing, and succeeds when the folders
    // are already there.
    if (!target.mkpath(BooksFolderName))
        throw EWriteError(QStringLiteral("Cannot create \"%1\"").arg(target.filePath(BooksFolderName)));
    WriteTextFile(target.filePath(LanguagesFileName), languagesText);

    QSet<QString> stems;
    TFBStatement q(conn, &tx,
                   QStringLiteral("select ID, BookType, Language, Visible, BookData from Books order by ID"));
    for (q.Open(); !q.Eof(); q.Next())
    {
        const int id = q.Field(0).AsInteger();
        const QString bookType = q.Field(1).AsTrimmedString();
        const int language = q.Field(2).AsInteger();
        QString stem = BookFileStem(bookType, language);
        // Two books of type General in language 16 with IDs 4 and 9 become "General.16.txt" and
        // "General.16.9.txt". Reading by ID keeps the plain name with the lower ID on each dump.
        if (stems.contains(stem))
            stem += QLatin1Char('.') + QString::number(id);
        stems.insert(stem);

        QString data = DecodeBookText(q.Field(4).AsBlob());
        data.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        data.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // The text goes last, straight after the marker's line end, since ReadBook takes all that
        // follows as book text. Nothing is appended to it, so repeated dumps and builds do not
        // make it grow.
        const QString text = QLatin1String(BookHeader) + BookSection + QLatin1Char('\n') + QStringLiteral("ID=") +
                             QString::number(id) + QLatin1Char('\n') + QStringLiteral("BookType=") + bookType +
                             QLatin1Char('\n') + QStringLiteral("Language=") + QString::number(language) +
                             QLatin1Char('\n') + QStringLiteral("Visible=") +
                             (q.Field(3).AsBoolean() ? QStringLiteral("True") : QStringLiteral("False")) +
                             QLatin1Char('\n') + BookDataSection + QLatin1Char('\n') + data;
        WriteTextFile(target.filePath(BooksFolderName + QLatin1Char('/') + stem + QStringLiteral(".txt")), text);
        ++counts.Books;
    }
    q.Close();
    tx.Commit();
    return counts;
}
