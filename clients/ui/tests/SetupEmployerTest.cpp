// The "Employer" settings page on a copy of the baseline database: the
// default employer, the standard FICA and Medicare rates (IRS Publication
// 15: Social Security 6.2 %, Medicare 1.45 %) and "Set State".
#include "DialogsTestSupport.h"

#include "clients/ui/SetupEmployer.h"
#include "core/Config.h"
#include "core/EmployerSetup.h"
#include "core/SharedConsts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class SetupEmployerTest : public DialogsTest
{
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        Exec("delete from AltPaycheckInfo");
        Exec("delete from PaycheckInfo");
        Exec("delete from EmployerInfo");
        Setup = GetConfigAs<TEmployerSetup>(u"Employer"_s);
        ASSERT_NE(Setup, nullptr);
        Setup->SetUseDefaultER(false);
        Setup->SetDefaultEmployer(0);
        Setup->SetUseDefaultFICAMedicareRates(false);
        Setup->SetDefaultFICARate(6.0);
        Setup->SetDefaultMedicareRate(1.5);
    }

    std::unique_ptr<TfrmSetupEmployer> Page()
    {
        auto page = std::make_unique<TfrmSetupEmployer>(nullptr);
        page->SetDBAccess(FDB.get());
        page->SetStateTables([] { return QList<QPair<QString, int>>{{u"California"_s, 78}, {u"Pennsylvania"_s, 119}}; });
        page->SetOnSetupDataChanged([this](QObject*, TSetupChangedData aData) { Changes << aData; });
        page->SetOnEmployerChanged([this](QObject*) { ++EmployerChanges; });
        page->LoadSettings();
        return page;
    }

    TEmployerSetup* Setup = nullptr;
    QList<TSetupChangedData> Changes;
    int EmployerChanges = 0;
};

TEST_F(SetupEmployerTest, TheStandardRatesShowAtOnceAndASaveReportsOnlyARealChange)
{
    Exec("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id) values (12, 'County Works', 26, 78)");
    Exec("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id) values (40, 'Acme Mills', 26, 78)");
    auto page = Page();
    // A default employer of 0 becomes the first file.
    EXPECT_EQ(Setup->DefaultEmployer(), 12);
    EXPECT_FALSE(page->cbxDefaultEmployer->isEnabled());
    EXPECT_DOUBLE_EQ(page->curFICA->value(), 6.0);
    EXPECT_TRUE(page->curFICA->isEnabled());
    page->SaveSettings();
    EXPECT_TRUE(Changes.isEmpty()) << "nothing changed";

    page->chkUseStandardRates->click();
    EXPECT_DOUBLE_EQ(page->curFICA->value(), 6.2);
    EXPECT_DOUBLE_EQ(page->curMedicare->value(), 1.45);
    EXPECT_FALSE(page->curFICA->isEnabled());
    page->chkUseDefaultER->click();
    page->cbxDefaultEmployer->setCurrentIndex(1);
    page->SaveSettings();
    EXPECT_EQ(Changes, QList<TSetupChangedData>{scdPaycheck});
    EXPECT_TRUE(Setup->UseDefaultFICAMedicareRates());
    EXPECT_DOUBLE_EQ(Setup->DefaultFICARate(), 6.2);
    EXPECT_DOUBLE_EQ(Setup->DefaultMedicareRate(), 1.45);
    EXPECT_TRUE(Setup->UseDefaultER());
    EXPECT_EQ(Setup->DefaultEmployer(), 40);
}

TEST_F(SetupEmployerTest, SetStateChangesEveryFileIncludingThoseInUseOnlyAfterYes)
{
    Exec("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id) values (12, 'County Works', 26, 78)");
    Exec("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id) values (40, 'Acme Mills', 26, 78)");
    const int client = InsertClient("Ann", "Lee");
    const int person = InsertPerson(client, csClient, "PaycheckValue", "1000");
    Exec(QStringLiteral("insert into PaycheckInfo (Person_Id, Employer_Id) values (%1, 40)").arg(person));
    auto page = Page();
    EXPECT_FALSE(page->btnSetState->isEnabled()) << "no state chosen";
    page->cbxState->setCurrentIndex(1);
    EXPECT_TRUE(page->btnSetState->isEnabled());
    FUi.Answers = {mrNo};
    page->SetState();
    EXPECT_EQ(Rows("select State_Id from EmployerInfo order by Employer_Id"), (QStringList{u"78"_s, u"78"_s}));
    FUi.Answers = {mrYes};
    page->SetState();
    ASSERT_EQ(FUi.Questions.size(), 2u);
    EXPECT_EQ(FUi.Questions[1].Caption, u"Default State Changed"_s);
    EXPECT_EQ(Rows("select State_Id from EmployerInfo order by Employer_Id"), (QStringList{u"119"_s, u"119"_s}));
    EXPECT_EQ(EmployerChanges, 1);
}

TEST_F(SetupEmployerTest, AnEmptyEmployerTableLeavesTheDefaultAsItWas)
{
    Setup->SetDefaultEmployer(0);
    auto page = Page();
    EXPECT_EQ(page->cbxDefaultEmployer->count(), 0);
    EXPECT_EQ(Setup->DefaultEmployer(), 0);
    page->SaveSettings();
    EXPECT_EQ(Setup->DefaultEmployer(), 0);
}

}   // namespace
