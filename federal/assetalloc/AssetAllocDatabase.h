#pragma once
// The asset-allocation support database ("AssetAllocation.FDB") made from
// readable sources. The source folder (the program ships data/assetalloc)
// holds:
//
//   release.ini         [Release] ID, Name ("KTW"), DefaultQuestionnaire
//   returns.txt         lines starting with "#" are comments; then one year
//                       a line: Year Stocks Bonds Bills (annual total
//                       returns in percent, blanks or tabs between)
//   questionnaires/*.ini  one questionnaire a file, in the questionnaire's
//                       own INI text (AssetAllocateClass.h), read through
//                       the model. Two sections only the build reads:
//                         [Database]      "Visible" (Boolean, default on),
//                                         "Released" (listed by the
//                                         release, default on)
//                         [ReturnSeries]  fund ID = Stocks, Bonds or Bills:
//                                         the series a fund's statistics
//                                         come from
//                       and [Main] "HeaderDisplayOption" and
//                       "HeaderQsStartOnNextPage", which are kept in the
//                       stored text for the database module.
//
// The build computes every fund's, family's and portfolio's mean and
// standard deviation (sample) of annual returns and every portfolio's rate
// of return (compound average) from the series, a holding's returns being
// the weighted returns of its funds, rebalanced each year; values are
// rounded to 2 decimals. It then writes each questionnaire as rows and
// stores its text, written again from the model, as the Config column.
//
// Bad source (a missing file, a year line that is not four numbers, a fund
// without a series, an ID used twice where the database needs it unique,
// weights that do not sum to 100) raises EAssetAllocSourceError naming the
// file; the database is then left as it was (the new one is made beside it
// and moved over it only when complete).
#include "federal/assetalloc/AssetAllocateClass.h"

#include <QString>
#include <vector>

PELX_DECLARE_EXCEPTION(EAssetAllocSourceError, EPELXException)

enum TAAReturnSeriesKind
{
    aarsStocks = 0,
    aarsBonds = 1,
    aarsBills = 2
};

// Annual returns in percent by year.
struct TAAReturnYear
{
    int Year = 0;
    double Returns[3] = {0.0, 0.0, 0.0};
};
using TAAReturnSeries = std::vector<TAAReturnYear>;

TAAReturnSeries ReadAAReturnSeries(const QString& aFileName);

// Statistics of a weighted mix: aWeights[k] weights series k.
struct TAAMixStatistics
{
    double Mean = 0.0;     // arithmetic average, percent
    double StdDev = 0.0;   // sample standard deviation, percent
    double ROR = 0.0;      // compound annual average, percent
};
TAAMixStatistics AAMixStatistics(const TAAReturnSeries& aSeries, const double (&aWeights)[3]);

struct TAssetAllocDBCounts
{
    int Questionnaires = 0;
    int Questions = 0;
    int Portfolios = 0;
    int Funds = 0;
};

// Reads one questionnaire source and fills in the statistics (the release
// flags and the series map are read from the same file).
std::unique_ptr<TAAQuestionnaire> LoadAAQuestionnaireSource(const QString& aFileName, const TAAReturnSeries& aSeries);

TAssetAllocDBCounts BuildAssetAllocDatabase(const QString& aSourceFolder, const QString& aDatabasePath);
