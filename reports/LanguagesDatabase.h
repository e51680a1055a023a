#pragma once
// The languages support database ("KTWLanguages.FDB") made from readable
// text and written back to it. The text lives in a folder (the program
// ships data/languages):
//
//   Languages.txt      header lines starting with "#", then one language a
//                      line: ID|Name (table Languages, in this order)
//   books/*.txt        one book a file: header lines starting with "#",
//                      then the lines
//                        [Book]
//                        ID=<integer>
//                        BookType=<text>
//                        Language=<a language ID>
//                        Visible=True|False
//                        [BookData]
//                      and after "[BookData]" the book text itself, to the
//                      end of the file, in the book text format
//                      (reports/dmLanguages.h). Files are read in the order
//                      of their names; the rows go in by book ID.
//
// Text files are UTF-8. The book text is stored as UTF-8 with its byte-order
// mark and CR LF line ends, so the program reads it as written.
//
// BuildLanguagesDatabase writes a new database to aDatabasePath (dialect 3;
// an existing file there is replaced only once the new one is complete).
// Bad source text (a language line without "|", an ID that is not a whole
// number or occurs twice, a book file without its [Book] fields or with a
// language that Languages.txt does not list) raises ELanguagesSourceError
// naming the file and line; nothing is written then.
//
// DumpLanguagesDatabase writes the folder layout above from a database:
// Languages.txt and books/<BookType>.<Language>.txt (".<ID>" added when two
// books share type and language; characters other than letters, digits,
// '-' and '_' in the type become '_'), every header the same fixed text, so
// that building from a dump and dumping again gives the same files. Files
// already in the folder are overwritten; other files are left alone.
#include "core/types/Exception.h"

#include <QString>

PELX_DECLARE_EXCEPTION(ELanguagesSourceError, EPELXException)

// Counts of what was built or dumped.
struct TLanguagesDatabaseCounts
{
    int Languages = 0;
    int Books = 0;
};

// Raises ELanguagesSourceError for bad source text and EFBError
// (platform/fb/FBError.h) when the database cannot be written.
TLanguagesDatabaseCounts BuildLanguagesDatabase(const QString& aSourceFolder, const QString& aDatabasePath);
// Raises EFBError when the database cannot be read and EWriteError when a
// file cannot be written.
TLanguagesDatabaseCounts DumpLanguagesDatabase(const QString& aDatabasePath, const QString& aTargetFolder);
