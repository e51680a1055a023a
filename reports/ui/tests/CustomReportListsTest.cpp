// The custom report list files read into a calculator's report list.
#include "reports/CustomReportLists.h"
#include "PrintTestSupport.h"
#include "core/types/IniFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CustomReportListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        for (const char* file : {"Letter.json", "Extra.json", "Cover2.json", "Notes.json"})
            Write(file, "{}");
        Write("Extra.png", "not really a picture");
        FCalc = FReports.Add(&FWindow, "DAT", "Client Data");
        AddReports(*FCalc, "Reports", {{"2000", "Client Information"}, {"1450", "Disclaimer"}});
        AddReports(*FCalc, "Charts", {{"2100", "Chart"}});
    }

    void Write(const QString& aName, const QByteArray& aText)
    {
        QFile file(FDir.filePath(aName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(aText);
    }

    // The list after loading the INI text given as the only list file.
    void Load(const QString& aIniText, TCalculatorReport* aCover = nullptr)
    {
        Write("KTWReportsCustom.INI", aIniText.toLatin1());
        TCustomReportListLoader loader(FDir.path(), MakeEnable(), &FIcons);
        TCustomReportListOf<TPELXCalculatorReport> list(*FCalc);
        loader.LoadCustomReportList(list, aCover);
    }

    TPELXEnableReport MakeEnable()
    {
        return [this](const QString& aType, const QString& aCategory, QString& aName, QStringList& aProps) {
            return FWindow.GetEnableReport(aType, aCategory, aName, aProps) == treTrue;
        };
    }

    // "Category: id id ..." per category.
    QStringList Layout() const
    {
        QStringList lines;
        for (int c = 0; c < FCalc->Categories().Count(); ++c)
        {
            const TPELXReportCategory& category = *FCalc->Categories()[c];
            QStringList ids;
            for (int r = 0; r < category.Reports().Count(); ++r)
                ids << category.Reports()[r]->ReportID();
            lines << category.Name() + ": " + ids.join(' ');
        }
        return lines;
    }

    QTemporaryDir FDir;
    TTestPrintable FWindow;
    TPELXCalculatorReports FReports;
    TPELXCalculatorReport* FCalc = nullptr;
    TPELXReportIcons FIcons;
};

TEST_F(CustomReportListsTest, EntriesAddRemoveReplaceAndPlaceReports)
{
    struct Case
    {
        const char* What;
        QString Ini;
        QStringList Expected;
    };
    const Case cases[] = {
        {"Index beyond the category appends",
         "[DAT]\nCount=1\n[DAT_1]\nCATEGORY=reports\nFile=Letter.json\nName=Letter\nIndex=50\n",
         {"Reports: 2000 1450 Letter.json", "Charts: 2100"}},
        {"Index 0 inserts first",
         "[DAT]\nCount=1\n[DAT_1]\nCATEGORY=Charts\nFile=Letter.json\nIndex=0\n",
         {"Reports: 2000 1450", "Charts: Letter.json 2100"}},
        {"a new category named with index 0 comes first",
         "[DAT]\nCount=1\n[DAT_1]\nCATEGORY=Extras\nFile=Extra.json\n[CATEGORIES]\nCOUNT=1\n[CATEGORY_1]\nNAME=extras\nIndex=0\n",
         {"Extras: Extra.json", "Reports: 2000 1450", "Charts: 2100"}},
        {"a new category not named is appended",
         "[DAT]\nCount=1\n[DAT_1]\nCATEGORY=Extras\nFile=Extra.json\n",
         {"Reports: 2000 1450", "Charts: 2100", "Extras: Extra.json"}},
        {"RemoveReport removes and ignores the rest",
         "[DAT]\nCount=1\n[DAT_1]\nRemoveReport=2000\nCATEGORY=Reports\nFile=Letter.json\n",
         {"Reports: 1450", "Charts: 2100"}},
        {"a missing template adds nothing",
         "[DAT]\nCount=1\n[DAT_1]\nCATEGORY=Reports\nFile=Gone.json\n",
         {"Reports: 2000 1450", "Charts: 2100"}},
        {"ReplaceReport overwrites in place",
         "[DAT]\nCount=1\n[DAT_1]\nReplaceReport=2100\nFile=Notes.json\nName=Notes\n",
         {"Reports: 2000 1450", "Charts: Notes.json"}},
        {"ReplaceReport of an unknown id is skipped",
         "[DAT]\nCount=1\n[DAT_1]\nReplaceReport=9\nFile=Notes.json\n",
         {"Reports: 2000 1450", "Charts: 2100"}},
        {"\"*\" adds to every category without asking",
         "[*]\nCount=1\n[*_1]\nFile=Letter.json\nCATEGORY=Refused\n",
         {"Reports: 2000 1450 Letter.json", "Charts: 2100 Letter.json"}},
        {"\"*\" skips an excluded type",
         "[*]\nCount=1\nExclude_DAT=1\n[*_1]\nFile=Letter.json\n",
         {"Reports: 2000 1450", "Charts: 2100"}},
        {"a section of another type is not read",
         "[SSA]\nCount=1\n[SSA_1]\nCATEGORY=Reports\nFile=Letter.json\n",
         {"Reports: 2000 1450", "Charts: 2100"}},
        {"the calculator may refuse",
         "[DAT]\nCount=1\n[DAT_1]\nCATEGORY=Refused\nFile=Letter.json\n",
         {"Reports: 2000 1450", "Charts: 2100"}},
        {"a count beyond the entries skips the missing ones",
         "[DAT]\nCount=3\n[DAT_1]\nCATEGORY=Reports\nFile=Letter.json\n",
         {"Reports: 2000 1450 Letter.json", "Charts: 2100"}},
        {"a damaged count reads the entries present, without looping over billions",
         "[DAT]\nCount=2000000000\n[DAT_1]\nCATEGORY=Reports\nFile=Letter.json\n[DAT_2]\nCATEGORY=Charts\n"
         "File=Extra.json\n",
         {"Reports: 2000 1450 Letter.json", "Charts: 2100 Extra.json"}},
        {"a damaged category count reads the definitions present",
         "[DAT]\nCount=1\n[DAT_1]\nCATEGORY=Extras\nFile=Extra.json\n[CATEGORIES]\nCOUNT=2000000000\n"
         "[CATEGORY_1]\nNAME=other\nIndex=0\n",
         {"Reports: 2000 1450", "Charts: 2100", "Extras: Extra.json"}},
    };
    FWindow.Refused = {"Refused"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        FReports.Clear();
        SetUp();
        Load(c.Ini);
        EXPECT_EQ(Layout(), c.Expected);
    }
}

TEST_F(CustomReportListsTest, AnEntrySetsEveryValueOfTheReport)
{
    Load("[DAT]\nCount=1\n[DAT_1]\nCATEGORY=Reports\nFile=Extra.json\nName=Extra Pages\nParams=a%3Db+c\n"
         "Properties=ONE%0D%0ATWO\nIndex=1\nRequired=1\nStandalone=1\nVisible=0\nClearParentMargins=1\n"
         "IsParentReport=1\nParentReport_ID=77\nFixedOrientation=0\nGroupName=G\nOrientation=1\nAllowTOC=0\n");
    TCalculatorReport* report = FCalc->GetReportByID("Extra.json");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(FCalc->Categories()[0]->Reports().GetReportIdxByID("Extra.json"), 1);
    EXPECT_EQ(report->Caption(), "Extra Pages");
    EXPECT_EQ(report->Params(), "a=b c");
    EXPECT_EQ(report->Properties(), "ONE\r\nTWO");
    EXPECT_TRUE(report->Required());
    EXPECT_TRUE(report->PrintStandalone());
    EXPECT_FALSE(report->Visible());
    EXPECT_TRUE(report->ClearParentMargins());
    EXPECT_TRUE(report->IsParentReport());
    EXPECT_EQ(report->ParentReportID(), "77");
    EXPECT_FALSE(report->FixedOrientation());
    EXPECT_EQ(report->RadioGroup(), "G");
    EXPECT_EQ(report->Orientation(), poLandscape);
    EXPECT_FALSE(report->AllowTOC());
    EXPECT_EQ(report->ReportSource(), trsFileReport);
    EXPECT_EQ(report->ReportFileName(), "Extra.json");
    EXPECT_EQ(report->SectionName(), "DAT_1");
    EXPECT_EQ(QFileInfo(report->INIFileName()).fileName(), "KTWReportsCustom.INI");
    EXPECT_GT(report->RevisedDate(), 0);
    // The icon beside the template joins the catalogue's icons.
    ASSERT_NE(FIcons.GetByID("Extra.json"), nullptr);
    EXPECT_EQ(FIcons.GetByID("Extra.json")->IconStream(), QByteArray("not really a picture"));
}

TEST_F(CustomReportListsTest, DefaultsAndOrientationOutOfRange)
{
    Load("[DAT]\nCount=1\n[DAT_1]\nCATEGORY=Reports\nFile=Letter.json\nOrientation=5\n");
    TCalculatorReport* report = FCalc->GetReportByID("Letter.json");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Orientation(), poPortrait);
    EXPECT_TRUE(report->Visible());
    EXPECT_TRUE(report->FixedOrientation());
    EXPECT_TRUE(report->AllowTOC());
    EXPECT_FALSE(report->Required());
    EXPECT_EQ(FIcons.Count(), 0);
}

TEST_F(CustomReportListsTest, ReplaceCoverChangesTheCoverReportOnlyWhenItsFileExists)
{
    struct Case
    {
        QString Ini;
        QString ExpectedID;
        TPrinterOrientation Orientation;
        bool Required;
    };
    const Case cases[] = {
        {"[ReplaceCover]\nFileName=Cover2.json\nOrientation=1\nRequired=1\n", "Cover2.json", poLandscape, true},
        {"[ReplaceCover]\nFileName=Cover2.json\nOrientation=7\n", "Cover2.json", poPortrait, false},
        {"[ReplaceCover]\nFileName=Missing.json\n", "1206", poPortrait, false},
        {"[ReplaceCover]\nFileName=\n", "1206", poPortrait, false},
        {"[Other]\nFileName=Cover2.json\n", "1206", poPortrait, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Ini.toStdString());
        TCalculatorReport cover;
        cover.SetReportID("1206");
        Load(c.Ini, &cover);
        EXPECT_EQ(cover.ReportID(), c.ExpectedID);
        EXPECT_EQ(cover.Orientation(), c.Orientation);
        EXPECT_EQ(cover.Required(), c.Required);
        if (c.ExpectedID != "1206")
        {
            EXPECT_EQ(cover.Caption(), "Cover Page");
            EXPECT_EQ(cover.Properties(), "COVER");
            EXPECT_EQ(cover.ReportSource(), trsFileReport);
            EXPECT_EQ(cover.ReportFileName(), c.ExpectedID);
        }
    }
    // Without a cover report the section is read without failing.
    Load("[ReplaceCover]\nFileName=Cover2.json\n", nullptr);
    EXPECT_EQ(Layout(), QStringList({"Reports: 2000 1450", "Charts: 2100"}));
}

TEST_F(CustomReportListsTest, OnlyMatchingFilesOfAnExistingFolderAreRead)
{
    Write("KTWReportsB.ini", "[DAT]\nCount=1\n[DAT_1]\nCATEGORY=Reports\nFile=Extra.json\n");
    Write("KTWReportsA.INI", "[DAT]\nCount=1\n[DAT_1]\nCATEGORY=Reports\nFile=Letter.json\n");
    Write("OtherReports.INI", "[DAT]\nCount=1\n[DAT_1]\nCATEGORY=Reports\nFile=Notes.json\n");
    Write("KTWReports.txt", "[DAT]\nCount=1\n[DAT_1]\nCATEGORY=Reports\nFile=Notes.json\n");
    TCustomReportListLoader loader(FDir.path(), MakeEnable(), nullptr);
    TCustomReportListOf<TPELXCalculatorReport> list(*FCalc);
    loader.LoadCustomReportList(list, nullptr);
    EXPECT_EQ(Layout(), QStringList({"Reports: 2000 1450 Letter.json Extra.json", "Charts: 2100"}));

    TCustomReportListLoader missing(FDir.filePath("none"), MakeEnable(), nullptr);
    EXPECT_TRUE(missing.ListFiles().isEmpty());
    TCustomReportListLoader empty(QString(), MakeEnable(), nullptr);
    EXPECT_TRUE(empty.ListFiles().isEmpty());
}

}   // namespace
