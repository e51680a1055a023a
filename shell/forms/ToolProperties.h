#pragma once
// The three property dialogs of the Tools menu editor: a program to start
// ("Tool Program Properties"), a group of the menu ("Folder Item
// Properties") and a folder of the file system to open ("System Folder
// Properties"). Each only moves its values in and out of its edits; the
// editor decides what happens with them.
#include "shell/forms/PELXBaseForm.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QToolButton;

// How the dialogs ask for a program file and a folder. The desktop's file
// dialog lists executable files ("Programs") or all files; the folder
// dialog starts in the current text. An empty answer is a cancel. Tests put
// in their own.
struct TToolPathChoosers
{
    std::function<QString(QWidget* aParent, const QString& aStartFolder)> ChooseProgram;
    std::function<QString(QWidget* aParent, const QString& aCurrent)> ChooseFolder;
};
// Replaces the choosers (an empty member brings back the desktop's dialog)
// and returns the ones in use before.
TToolPathChoosers SetToolPathChoosers(const TToolPathChoosers& aChoosers);

// The folder the program file dialog starts in: the folder of the path
// typed so far, when one is typed; empty otherwise (the dialog's own
// choice).
QString ToolProgramStartFolder(const QString& aTyped);

class TfrmToolProgramProperties : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmToolProgramProperties(QWidget* AOwner = nullptr);

    QString Title() const;
    void SetTitle(const QString& aValue);
    QString ProgramName() const;
    void SetProgramName(const QString& aValue);
    QString WorkingDir() const;
    void SetWorkingDir(const QString& aValue);

    // "...": a program file; a choice sets "Program" and puts the file's
    // folder in "Working Directory".
    void BrowseProgram();
    // The working-folder button: a folder, starting from the text.
    void BrowseWorkingDir();

private:
    QLineEdit* dxeTitle = nullptr;
    QLineEdit* dxeProgram = nullptr;
    QLineEdit* dxeWorkingDir = nullptr;
    QToolButton* btnProgram = nullptr;
    QToolButton* btnWorkingDir = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

class TfrmFolderItemProperties : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmFolderItemProperties(QWidget* AOwner = nullptr);

    QString Title() const;
    void SetTitle(const QString& aValue);

private:
    QLineEdit* edtTitle = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

class TfrmSysDirProperties : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmSysDirProperties(QWidget* AOwner = nullptr);

    QString Title() const;
    void SetTitle(const QString& aValue);
    // The folder chosen or typed.
    QString SysDir() const;
    void SetSysDir(const QString& aValue);

    // The folder button: a folder, starting from the path shown.
    void BrowseSysDir();

private:
    QLineEdit* edtTitle = nullptr;
    QLineEdit* bceSysDir = nullptr;
    QToolButton* btnSysDir = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
