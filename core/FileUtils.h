#pragma once
// File and folder utilities: the program file, file sizes and times, file
// lists, temporary files, the writable-folder test and moving a file over
// another, saving bytes into a file. Patterns use the wildcards '*' and '?'; names are compared with
// case, as the file system does.
#include "core/types/DateTime.h"
#include "core/types/SaveFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The program file's full path.
QString GetProgramFileName();
// The program file's modification date-time; 0 when it cannot be read.
TDateTime GetProgramFileDate();

// aPath without one trailing '/'.
QString RemoveTrailingBackslash(const QString& aPath);

// The file's size in bytes; -1 when the file cannot be found.
qint64 GetFileSizeByName(const QString& aFileName);
// Creation, last-write and last-access times in local time; all three 0
// when the file cannot be read. File systems that do not record the
// creation time give the time of the last status change instead, or the
// last-write time when that is earlier.
void GetFileTimes(const QString& aFileName, TDateTime& aCreated, TDateTime& aWritten, TDateTime& aAccessed);
// The local last-write time; 0 when unavailable.
TDateTime GetFileWriteTime(const QString& aFileName);

// Among the entries matching aMask (a folder and a pattern, hidden entries
// and folders included) the one written last: its time and its name
// without folder; the first found wins a tie. 0 and an empty name when
// nothing matches.
TDateTime FindNewestFile(const QString& aMask, QString& aName);

// Fills aList (cleared first) with the full paths of the sub-folders whose
// paths start with aPathPrefix ("/data/" for all sub-folders of /data,
// "/data/Cl" for those whose names start with "Cl"). Names beginning with
// '.' are skipped, which on this system are the hidden ones, so
// aIncludeHidden changes nothing. Stops once aList holds aMax entries
// (aMax < 1: no limit).
void FindSubFolders(const QString& aPathPrefix, bool aIncludeHidden, QStringList& aList, int aMax);

// Fills aList (cleared first) with the full paths of the entries matching
// aPathMask. When the mask has no wildcard, its name part gets aDefaultExt
// appended when it has no '.', else "*" ("/data/" with "*.zip" lists the
// ZIP files of /data). Names beginning with '.' are skipped. Unless
// aFilesOnly, the sub-folders of the mask's folder follow (those not
// already listed). At most aMax entries (aMax < 1: no limit).
void FindFilesToList(const QString& aPathMask, const QString& aDefaultExt, QStringList& aList, bool aFilesOnly,
                     int aMax);

// Deletes the files of aFolder matching aMask; failures are ignored.
void DeleteFilesInFolder(const QString& aFolder, const QString& aMask);

// The system's temporary folder with a trailing '/'.
QString GetTempFolder();
// Creates a new empty file with a unique name in the temporary folder,
// starting with aPrefix, and returns its name; empty when that fails.
QString CreateTempFileName(const QString& aPrefix);

// Whether a new file can be made in aFolder: creates and removes a test
// file, "chk.tmp" or, while that name is taken, "chk1.tmp", "chk2.tmp" ...
bool IsFolderWritable(const QString& aFolder);

// Keeps aFolder when it exists or can be created; otherwise replaces it by
// aDefault and creates that (errors there ignored).
void EnsureFolderOrDefault(QString& aFolder, const QString& aDefault);

// Moves aSource to aDest, replacing aDest. Between folders the file first
// goes to aDest's folder under its own name. Raises EOSError
// "unable to delete <name>, Last error:<message>" or
// "unable to rename <source> to <name>, Last error:<message>" when that
// step fails; returns whether the final move worked.
bool MoveFileReplacing(const QString& aSource, const QString& aDest);

// SaveBytesToFile (core/types/SaveFile.h) writes a file so that a failure
// never passes for success.
