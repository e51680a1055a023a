#pragma once
// TdmAssetAllocate: the data module of the asset-allocation support
// database ("AssetAllocation.FDB"), which the program only reads. It finds
// the release of this edition ("KTW") and its default questionnaire, lists
// the questionnaires the release offers, and loads questionnaires, whole or
// in parts, into a cache of model objects it owns.
//
// Tables as read (the generator tools/assetallocdb.cpp makes them):
//   QuestionnaireInfo  Questionnaire_ID, Questionnaire_Name, Visible ("T"
//                      when listed), Config (the questionnaire's INI text,
//                      AssetAllocateClass.h), USE_FUND_FAMILIES,
//                      STATISTICSMETHOD_ID, SCORINGMODEL_ID, SCORE1PREFIX,
//                      SCORE2PREFIX, the five report texts and two graphics
//   QuestionInfo, AnswerInfo, PortfolioInfo, FamilyFundInfo, FundInfo,
//   FootnoteInfo       the rows of the questionnaire's parts
//   ReleaseInfo        RELEASE_ID, Release_Name, DEFAULT_QUESTIONNAIRE_ID
//   QuestionnaireReleaseList  Release_ID, Questionnaire_ID
// One-character flags are true when they start with T or Y in either case.
//
// The connection is configured by the machine settings
// (TINIFileConfig::ConfigSupportConn with tdbctAssetAlloc) and opened when
// the module is made. A database that cannot be opened is reported once,
// through the program's user interface, as "Exception occurred trying to
// open AssetAllocation.FDB: " and the engine's message; the module then
// stays disconnected and every later read raises the database layer's
// error. Window thread only. Owned by its user: the agent's
// asset-allocation settings hold the one of the session
// (TAssetAllocConfig::DataModule).
#include "federal/assetalloc/AssetAllocateClass.h"

#include <memory>
#include <vector>

class TFBConnection;
class TFBStatement;
class TFBTransaction;

// The default file name of the database in the support folder.
inline constexpr const char* AssetAllocDBFileName = "AssetAllocation.FDB";
// The edition whose release the module looks for.
inline constexpr const char* AssetAllocReleaseName = "KTW";

enum TAAQuestionnaireType
{
    aaqtDB = 0,
    aaqtCustom = 1
};

class TQuestionnaireName
{
public:
    TAAQuestionnaireType QType = aaqtDB;
    int ID = 0;
    QString Name;
    QString FileName;
    bool HasQuestionnaire = false;

    void Assign(const TQuestionnaireName& aSource) { *this = aSource; }
};

class TQuestionnaireNames : public TObjectList<TQuestionnaireName>
{
public:
    using TObjectList<TQuestionnaireName>::Add;
    TQuestionnaireName* Add();
    TQuestionnaireName* Add(TAAQuestionnaireType aType, int aID, const QString& aName, const QString& aFileName,
                            bool aHasQuestionnaire);
    TQuestionnaireName* ByID(int aID) const;
    bool IDExists(int aID) const { return ByID(aID) != nullptr; }
};

// A flag column's text: true when it starts with T or Y, in either case.
bool AAFlagIsTrue(const QString& aText);

class TdmAssetAllocate
{
public:
    // Opens the connection (OpenConnection(true)).
    TdmAssetAllocate();
    ~TdmAssetAllocate();
    TdmAssetAllocate(const TdmAssetAllocate&) = delete;
    TdmAssetAllocate& operator=(const TdmAssetAllocate&) = delete;

    TFBConnection& Connection() const { return *FConn; }
    bool Connected() const;
    // Connected and not aReOpen: nothing. Otherwise (closing first) the
    // connection is configured and opened, then the release is looked up.
    // A failure is shown to the agent and goes no further.
    void OpenConnection(bool aReOpen);
    void CloseConnection();

    int ReleaseID() const { return FReleaseID; }
    // -1 until the release is found.
    int DefaultQuestionnaireID() const { return FDefaultQuestionnaireID; }

    // Loads the list when needed, empties aTarget and appends a copy of
    // every listed questionnaire (sorted by name, letter case ignored).
    void GetQuestionnaireList(TQuestionnaireNames& aTarget);
    bool GetQuestionnaireExists(int aID);
    // The cached questionnaire; one that is listed but not cached is loaded
    // whole. Null otherwise. Owned by the module.
    TAAQuestionnaire* GetQuestionnaire(int aID);
    // Loads every questionnaire of the database (listed or not) with
    // aParts; with aapRiskProfile in aParts those whose risk profiles are
    // active stay cached and are appended to aTarget (references), the
    // others are dropped again.
    void LoadQuestionnaires(std::vector<TAAQuestionnaire*>& aTarget, TAssetAllocPartsLoaded aParts);
    // Loads one questionnaire with aParts (empty: all) into the cache and
    // returns it; a second load of an ID caches a second object. Raises
    // EAssetAllocError when the database has no such questionnaire.
    TAAQuestionnaire* LoadQuestionnaire(int aID, TAssetAllocPartsLoaded aParts);
    // Raises EAssetAllocError "Questionnaire not found + [ID]".
    bool GetUseFamilyFunds(int aID);
    void ClearQuestionnaire(int aID);
    void ClearQuestionnaires();
    bool QuestionsLoaded() const { return !FCache.IsEmpty(); }
    const TAAQuestionnaires& Cache() const { return FCache; }

private:
    void InitValues();
    void LoadQuestionnaireList();
    void LoadQuestions(TAAQuestionnaire& aQuestionnaire, TFBTransaction& aTx);
    void LoadPortfolios(int aID, TAAPortfolios& aPortfolios, const TMemIniFile& aConfig, TFBTransaction& aTx);
    void LoadReportData(TAAQuestionnaire& aQuestionnaire, const TMemIniFile& aConfig, TFBTransaction& aTx);

    std::unique_ptr<TFBConnection> FConn;
    int FReleaseID = -1;
    int FDefaultQuestionnaireID = -1;
    TQuestionnaireNames FList;
    bool FListLoaded = false;
    TAAQuestionnaires FCache;
};
