#pragma once
// "Print File Directory": the print window's choice of the folder its
// report files go to and, when asked, of their file type.
#include "shell/forms/PELXBaseForm.h"

class QFileSystemModel;
class QLabel;
class QListView;
class QPushButton;
class QStringListModel;
class QTreeView;

class TfrmPrintFilesDir : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmPrintFilesDir(QWidget* AOwner = nullptr);

    // The chosen folder's absolute path; setting it selects that folder.
    QString Directory() const;
    void SetDirectory(const QString& aValue);
    // A filter text of description and mask pairs separated by "|": the
    // file-type list gets the descriptions, sorted, the first chosen.
    void SetFilter(const QString& aValue);
    // The chosen item of the file-type list (-1 when none).
    int FilterIndex() const;
    void SetFilterIndex(int aValue);
    // The file-type list is shown only when set (applied when shown).
    bool IncludeFileTypes() const { return FIncludeFileTypes; }
    void SetIncludeFileTypes(bool aValue) { FIncludeFileTypes = aValue; }
    // The descriptions listed, in list order.
    QStringList FileTypes() const;

protected:
    void showEvent(QShowEvent* aEvent) override;

private:
    bool FIncludeFileTypes = false;
    QFileSystemModel* FFolders = nullptr;
    QStringListModel* FTypes = nullptr;
    QTreeView* tvFolders = nullptr;
    QLabel* lblFileType = nullptr;
    QListView* lbFileType = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
