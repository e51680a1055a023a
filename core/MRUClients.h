#pragma once
// The clients the agent opened most recently, kept in the agent's settings
// ("MRU"). The main window adds every client it opens and, when the list is
// enabled, offers up to SaveCount of the others.
#include "core/Config.h"

#include <QList>

class TConfigFields;

class TMRUClientsSetup : public TBaseConfig
{
public:
    // The most ids the list keeps and the most SaveCount allows.
    static constexpr int MaxMRUCount = 10;

    // An empty list, SaveCount 5, not enabled until loaded.
    explicit TMRUClientsSetup(TMemIniFile* aIF);
    ~TMRUClientsSetup() override;

    // A stored SaveCount that is missing, not a number or negative keeps
    // the current value; one above 10 becomes 10. Ids that are not above 0,
    // and repeats of an id already read, are skipped.
    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    // Puts a client id first: an id already listed moves to the front, a
    // new one is inserted there and the oldest beyond 10 is dropped. Ids of
    // 0 or less are ignored.
    void AddMRUID(int aID);

    // Number of ids; the id at a position, 0 being the most recent (-1 for
    // a position outside the list).
    int Count() const { return static_cast<int>(FIDList.size()); }
    int GetClientID(int aIndex) const;

    // How many entries the main window shows: 0 to 10.
    int SaveCount() const { return FSaveCount; }
    // Limited to 0..10.
    void SetSaveCount(int aValue);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool aValue) { FEnabled = aValue; }

private:
    TConfigFields Fields();
    void CutList();

    QList<int> FIDList;
    int FSaveCount = 5;
    bool FEnabled = false;
};
