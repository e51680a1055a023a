#pragma once
// TfrmDebugWindow: a look at live data sets while a report misbehaves. It
// lists data sets by name (sorted), shows the chosen one in a read-only
// grid and saves it, fields and all rows, to a file. The print window opens
// it (modeless, owned by the print window) on the main data module's data
// sets.
//
//     auto* debug = new TfrmDebugWindow(ui, printWindow);
//     debug->SetDataSets(master.Datasets());
//     debug->show();
//
// The data sets must outlive the window; they are not owned. Showing a data
// set reads its rows into the grid (the data set keeps its current row).
#include "core/types/ColumnModel.h"
#include "shell/forms/PELXBaseForm.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class IUi;
class QIODevice;
class QListView;
class QTableView;
class TDataSetModel;
class TDBEditDataSet;

// One entry of the data set list.
struct TDebugDataSetRow
{
    QString Name;
    TDBEditDataSet* DataSet = nullptr;
};

// A saved data set: the field names and the rows' values in field order.
struct TDataSetStream
{
    QStringList FieldNames;
    std::vector<QVariantList> Rows;
};

// Writes a data set as shown by aModel (its field names and every row's
// values) to aDevice in the program's data set stream format; ReadDataSetStream
// reads it back. Raise EWriteError when the device cannot be written and
// EReadError when the stream is not one (or is cut short).
void WriteDataSetStream(const TDataSetModel& aModel, QIODevice& aDevice);
TDataSetStream ReadDataSetStream(QIODevice& aDevice);

class TfrmDebugWindow : public TPELXBaseForm
{
    Q_OBJECT
public:
    // The save dialog: the file name chosen, empty when cancelled. Tests
    // script it; by default the system's save dialog.
    using TAskFileName = std::function<QString(const QString& aTitle, const QString& aFilter)>;

    explicit TfrmDebugWindow(IUi& aUi, QWidget* AOwner = nullptr);
    ~TfrmDebugWindow() override;

    // Lists these data sets by name (null entries are left out) and
    // chooses the first.
    void SetDataSets(const std::vector<TDBEditDataSet*>& aDataSets);
    const std::vector<TDebugDataSetRow>& DataSets() const;
    // Chooses the data set of a row of the list and shows it in the grid;
    // a row out of range chooses none.
    void SelectDataSet(int aRow);
    TDBEditDataSet* SelectedDataSet() const { return FSelected; }

    // The list's pop-up menu opens only while a data set is chosen.
    bool ListMenuAllowed() const { return FSelected != nullptr; }
    // "Save to File": asks for the file and writes the chosen data set to
    // it; false when nothing was written (cancelled, none chosen, or an
    // error, which is shown).
    bool SaveToFile();

    TAskFileName OnAskFileName;

    QListView* List() const { return FList; }
    QTableView* Grid() const { return FGrid; }
    TDataSetModel* GridModel() const { return FGridModel; }

private:
    IUi& FUi;
    TColumnModel<TDebugDataSetRow>* FListModel = nullptr;
    QListView* FList = nullptr;
    QTableView* FGrid = nullptr;
    TDataSetModel* FGridModel = nullptr;
    TDBEditDataSet* FSelected = nullptr;
};
