// The client data import of the real main window, started from the
// backstage page "Other": the wizard opens over the main window, runs page
// by page over a CSV file of the test's making and adds its clients to the
// open database; closed with Cancel it adds nothing.
#include "MasterClientsTestFixture.h"

#include "clients/ui/ImportProgress.h"
#include "clients/ui/ImportWizard.h"
#include "shell/forms/OtherBackStageView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

class MasterImportWindowTest : public MasterClientsWindowFixture
{
protected:
    static QPushButton* ImportButton(TfrmMaster* aWindow)
    {
        QTest::mouseClick(aWindow->Ribbon()->ApplicationButton(), Qt::LeftButton);
        aWindow->FileMenu()->SetActiveTab(aWindow->BackstagePage(QStringLiteral("rbsvtsOther")));
        auto* other = aWindow->findChild<TframeOtherBackStageView*>(QStringLiteral("FOtherBackStageView"));
        auto* button = other ? other->findChild<QPushButton*>(QStringLiteral("btnImportFromFile")) : nullptr;
        return button && button->isVisible() && button->isEnabled() ? button : nullptr;
    }
    static QStringList Clients(TfrmMaster* aWindow)
    {
        QStringList names;
        aWindow->DBAccess().ForEachRow(
            QStringLiteral("select FirstName, LastName from ClientInfo order by Client_Id"), {},
            [&](const TDBRow& aRow) { names << aRow.Value(0).toString() + QLatin1Char(' ') + aRow.Value(1).toString(); });
        return names;
    }
    template <class T>
    static T* Get(QWidget* aWindow, const char* aName)
    {
        T* w = aWindow->findChild<T*>(QLatin1String(aName));
        EXPECT_NE(w, nullptr) << aName;
        return w;
    }
    // Next, expecting the page aTitle; false when Next was not possible.
    static bool Next(TfrmZAVImportEx* aWizard, const char* aTitle)
    {
        if (!aWizard->NextEnabled())
            return false;
        aWizard->GoNext();
        return aWizard->CurrentPage()->PageTitle() == QLatin1String(aTitle);
    }
};

}   // namespace

TEST_F(MasterImportWindowTest, TheWizardAddsTheFilesClientsToTheOpenDatabase)
{
    bool ran = false;
    const QString csv = FDir.filePath(QStringLiteral("payroll.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("First;Last;Pay\r\nNell;Quarry;\"$2,000.00\"\r\nOtto;Rask;1500\r\n");
    }
    QString log;
    QStringList before, after, afterCancel;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            window->DBAccess().Exec(QStringLiteral("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, "
                                                   "State_Id) values (41, 'Harbor Schools', 24, 94)"));
            before = Clients(window);
            QPushButton* button = ImportButton(window);
            ASSERT_NE(button, nullptr);
            const bool shown = AnswerWindow<TfrmZAVImportEx>(
                window, "frmZAVImportEx", [&] { button->click(); },
                [&](TfrmZAVImportEx* w) {
                    w->Data().ShowLog = [&](TfrmZAVImportLog& aLog) { log = aLog.MessageText(); };
                    ASSERT_TRUE(Next(w, "File Type"));
                    Get<QRadioButton>(w, "rbtText")->click();
                    ASSERT_TRUE(Next(w, "File Name"));
                    Get<QComboBox>(w, "comFileName")->setEditText(csv);
                    ASSERT_TRUE(Next(w, "Text File Settings"));
                    Get<QRadioButton>(w, "rbtASCIIDelimited")->click();
                    Get<QRadioButton>(w, "rbtDelimiter1")->click();
                    Get<QComboBox>(w, "icbTextQualifier")->setCurrentIndex(2);
                    ASSERT_TRUE(Next(w, "Data Formats"));
                    Get<QSpinBox>(w, "spnFirstRowNu")->setValue(2);
                    Get<QSpinBox>(w, "spnFieldNameRow")->setValue(1);
                    ASSERT_TRUE(Next(w, "Employer File"));
                    auto* er = Get<QComboBox>(w, "icbDefaultEmployer");
                    er->setCurrentIndex(er->findData(41));
                    ASSERT_TRUE(Next(w, "Field Associations"));
                    w->findChild<QComboBox*>(QStringLiteral("cmbField1"))->setCurrentText(QStringLiteral("FirstName"));
                    w->findChild<QComboBox*>(QStringLiteral("cmbField2"))->setCurrentText(QStringLiteral("LastName"));
                    w->findChild<QComboBox*>(QStringLiteral("cmbField3"))->setCurrentText(QStringLiteral("Income"));
                    for (const char* page : {"Data Options", "Default Values", "Preview Data", "Group Name", "Import Action"})
                        ASSERT_TRUE(Next(w, page)) << page;
                    Get<QRadioButton>(w, "rbtnAction0")->click();
                    ASSERT_TRUE(Next(w, "Finished"));
                    Get<QPushButton>(w, "btnImportData")->click();
                });
            EXPECT_TRUE(shown);
            after = Clients(window);

            // Cancelled on its first page, the wizard adds nothing.
            FUi.Answers.push_back(QStringLiteral("Yes"));
            button = ImportButton(window);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(AnswerWindow<TfrmZAVImportEx>(
                window, "frmZAVImportEx", [&] { button->click(); },
                [&](TfrmZAVImportEx* w) { Get<QPushButton>(w, "btnWizardCancel")->click(); }));
            afterCancel = Clients(window);
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_EQ(after, before + QStringList({"Nell Quarry", "Otto Rask"}));
    EXPECT_EQ(afterCancel, after);
    EXPECT_TRUE(log.startsWith(QStringLiteral("Data imported into database."))) << log.toStdString();
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}
