#include "DialogsTestSupport.h"
#include "NewNameTestSupport.h"

#include "clients/ui/NewName.h"
#include "core/DateRoutines.h"
#include "core/EmployerSetup.h"
#include "core/SystemSetup.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class NewNameTest : public DialogsTest
{
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        RegisterNewNameSettings(*FDB, FDM);
        FSystem = GetConfigAs<TSystemSetup>(QStringLiteral("System"));
        ASSERT_NE(FSystem, nullptr);
        FSystem->SetShowSSNInNewClientDlg(true);
        if (auto* employer = GetConfigAs<TEmployerSetup>(QStringLiteral("Employer")))
            employer->SetUseDefaultER(false);
        if (auto* defaults = GetConfigAs<TDefaultSetup>(QStringLiteral("Default")))
            defaults->SetUseNullDOB(true);
    }

    static void Type(QLineEdit* aEdit, const QString& aText)
    {
        aEdit->setFocus();
        aEdit->selectAll();
        QTest::keyClicks(aEdit, aText);
    }

    // Picks an entry of a list as the agent would.
    static void Choose(QComboBox* aList, int aIndex)
    {
        aList->setCurrentIndex(aIndex);
        emit aList->activated(aIndex);
    }

    // Leaves a date editor as the agent would, after giving it a date.
    static void EnterDate(TDateEdit* aEdit, TDateTime aDate)
    {
        aEdit->SetDate(aDate);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(aEdit, &out);
    }

    TSystemSetup* FSystem = nullptr;
};

TEST_F(NewNameTest, NewDialogShowsTheFirstMessageAndTypingMovesIt)
{
    TfrmNewName dlg(nullptr, catNew, *FDM);
    EXPECT_EQ(dlg.windowTitle(), "New Client File");
    auto* ok = Child<QPushButton>(&dlg, "btnOK");
    EXPECT_EQ(dlg.ErrorMessage(), "Client's First Name must be entered.");
    EXPECT_FALSE(ok->isEnabled());
    Type(Child<QLineEdit>(&dlg, "edtClientFirstName"), "Ann");
    EXPECT_EQ(dlg.ErrorMessage(), "Client's Last Name must be entered.");
    Type(Child<QLineEdit>(&dlg, "edtClientLastName"), "Smith");
    EXPECT_EQ(dlg.ErrorMessage(), "A valid client's date of birth (DOB) must be entered.");
    EnterDate(Child<TDateEdit>(&dlg, "dedClientDOB"), EncodeDate(2007, 1, 1));
    EXPECT_EQ(dlg.ErrorMessage(), "Choose the client's gender.");
    EXPECT_FALSE(ok->isEnabled());
    Choose(Child<QComboBox>(&dlg, "cbxClientGender"), int(geFemale));
    EXPECT_EQ(dlg.ErrorMessage(), "");
    EXPECT_TRUE(ok->isEnabled());

    // An SSN another client holds as its spouse's, typed last, still stops OK.
    const int other = InsertClient("Other", "Client");
    Exec(QString("update ClientInfo set Spouse_SSN='123 - 45 - 6789' where Client_Id=%1").arg(other));
    auto* ssn = Child<QLineEdit>(&dlg, "edtClientSSN");
    ssn->setText("123 - 45 - 6789");
    EXPECT_EQ(dlg.ErrorMessage(), "Client's Social Security Number already in use.");
    EXPECT_FALSE(ok->isEnabled());
    const int clients = Count("select count(*) from ClientInfo");
    ok->click();
    EXPECT_EQ(Count("select count(*) from ClientInfo"), clients);
}

TEST_F(NewNameTest, OKSavesTheClientAndMakesItCurrent)
{
    TfrmNewName dlg(nullptr, catNew, *FDM);
    Type(Child<QLineEdit>(&dlg, "edtClientFirstName"), "Ann");
    Type(Child<QLineEdit>(&dlg, "edtClientLastName"), "Newcomb");
    EnterDate(Child<TDateEdit>(&dlg, "dedClientDOB"), EncodeDate(1970, 5, 10));
    Choose(Child<QComboBox>(&dlg, "cbxClientGender"), int(geMale));
    Child<QPushButton>(&dlg, "btnOK")->click();
    EXPECT_EQ(dlg.ModalResult(), mrOk);
    ASSERT_GT(dlg.ClientID(), 0);
    EXPECT_EQ(FDM->ClientID(), dlg.ClientID());
    EXPECT_EQ(Rows(QString("select Firstname, Lastname, Marital_Status from ClientInfo where Client_Id=%1")
                       .arg(dlg.ClientID())),
              QStringList{"Ann|Newcomb|1"});
    EXPECT_EQ(Rows(QString("select Gender_Id from PersonInfo where Client_Id=%1 and Person_Type_Id=0")
                       .arg(dlg.ClientID())),
              QStringList{"1"});
    EXPECT_TRUE(FUi.Questions.empty());
}

// A new client has no gender until the agent picks one (in either entry
// mode), and its marital status follows "Has Spouse"; widowed and
// divorced are offered and kept when there is no spouse.
TEST_F(NewNameTest, NewClientHasNoPresetGenderAndTheMaritalStatusFollowsHasSpouse)
{
    for (const TClientEditDisplayMode mode : {cedmSimple, cedmDetail})
    {
        FSystem->SetClientEditDisplayMode(mode);
        TfrmNewName dlg(nullptr, catNew, *FDM);
        dlg.show();
        auto* gender = Child<QComboBox>(&dlg, "cbxClientGender");
        EXPECT_TRUE(gender->isVisible()) << int(mode);
        EXPECT_EQ(gender->currentIndex(), -1) << int(mode);
        EXPECT_EQ(Child<QComboBox>(&dlg, "cbxSpouseGender")->currentIndex(), -1) << int(mode);
    }
    TfrmNewName dlg(nullptr, catNew, *FDM);
    dlg.show();
    auto* status = Child<QComboBox>(&dlg, "cbxMaritalStatus");
    QStringList offered;
    for (int i = 0; i < status->count(); ++i)
        offered << status->itemText(i);
    EXPECT_EQ(offered, QStringList({"Married", "Single", "Widowed", "Divorced"}));
    EXPECT_EQ(status->currentText(), "Single");
    auto* hasSpouse = Child<QCheckBox>(&dlg, "chkHasSpouse");
    hasSpouse->setChecked(true);
    EXPECT_EQ(status->currentText(), "Married");
    hasSpouse->setChecked(false);
    EXPECT_EQ(status->currentText(), "Single");
    status->setCurrentIndex(int(msWidowed));
    hasSpouse->setChecked(false);
    EXPECT_EQ(status->currentText(), "Widowed");
    // With a spouse the spouse's gender is asked for too, and the client's
    // choice proposes the other one.
    hasSpouse->setChecked(true);
    Type(Child<QLineEdit>(&dlg, "edtClientFirstName"), "Ann");
    Type(Child<QLineEdit>(&dlg, "edtClientLastName"), "Pair");
    EnterDate(Child<TDateEdit>(&dlg, "dedClientDOB"), EncodeDate(1970, 5, 10));
    Type(Child<QLineEdit>(&dlg, "edtSpouseFirstName"), "Bo");
    Type(Child<QLineEdit>(&dlg, "edtSpouseLastName"), "Pair");
    EnterDate(Child<TDateEdit>(&dlg, "dedSpouseDOB"), EncodeDate(1971, 6, 1));
    EXPECT_EQ(dlg.ErrorMessage(), "Choose the client's gender.");
    Choose(Child<QComboBox>(&dlg, "cbxClientGender"), int(geFemale));
    EXPECT_EQ(Child<QComboBox>(&dlg, "cbxSpouseGender")->currentIndex(), int(geMale));
    EXPECT_EQ(dlg.ErrorMessage(), "");
}

TEST_F(NewNameTest, LeavingTheDOBRaisesAnEarlierDateOfEmployment)
{
    TfrmNewName dlg(nullptr, catNew, *FDM);
    auto* dob = Child<TDateEdit>(&dlg, "dedClientDOB");
    auto* doe = Child<TDateEdit>(&dlg, "dedClientDOE");
    doe->SetDate(EncodeDate(1980, 1, 1));
    EnterDate(dob, EncodeDate(1970, 5, 10));
    EXPECT_EQ(doe->Date(), EncodeDate(1985, 5, 10));
    EXPECT_TRUE(doe->isEnabled());
}

TEST_F(NewNameTest, CancelAsksOnlyAfterChangesAndWritesNothing)
{
    const int clients = Count("select count(*) from ClientInfo");
    {
        TfrmNewName dlg(nullptr, catNew, *FDM);
        Child<QPushButton>(&dlg, "btnCancel")->click();
        EXPECT_EQ(dlg.ModalResult(), mrCancel);
        EXPECT_TRUE(FUi.Questions.empty());
    }
    TfrmNewName dlg(nullptr, catNew, *FDM);
    Type(Child<QLineEdit>(&dlg, "edtClientFirstName"), "Ann");
    FUi.Answers.push_back(mrCancel);
    Child<QPushButton>(&dlg, "btnCancel")->click();
    ASSERT_EQ(FUi.Questions.size(), 1u);
    EXPECT_EQ(FUi.Questions[0].Text, "The new client data has changed. Do you want to cancel creating a new client?");
    EXPECT_NE(dlg.ModalResult(), mrCancel);
    FUi.Answers.push_back(mrYes);
    Child<QPushButton>(&dlg, "btnCancel")->click();
    EXPECT_EQ(dlg.ModalResult(), mrCancel);
    EXPECT_EQ(Count("select count(*) from ClientInfo"), clients);
}

TEST_F(NewNameTest, QuickFillOnlyWithCtrlAlone)
{
    TfrmNewName dlg(nullptr, catNew, *FDM);
    dlg.show();
    auto* citizenship = Child<QLineEdit>(&dlg, "edtClientCitizenship");
    citizenship->clear();
    auto* first = Child<QLineEdit>(&dlg, "edtClientFirstName");
    QApplication::setActiveWindow(&dlg);
    first->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(citizenship->text(), "");
    QTest::keyClick(first, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(citizenship->text(), "U.S. Citizen");
    EXPECT_EQ(Child<QLineEdit>(&dlg, "edtSpouseCountryOfRes")->text(), "United States");
}

TEST_F(NewNameTest, RenameLoadsTheCurrentClientAndModeGoesToTheSettings)
{
    const int id = InsertClient("Old", "Name", "Sue", "Name");
    InsertPerson(id, csClient, "DOB", "'1960-01-01'");
    InsertPerson(id, csSpouse, "DOB, Gender_Id", "'1961-02-02', 2");
    FDM->LoadFile(id);
    FSystem->SetClientEditDisplayMode(cedmSimple);
    TfrmNewName dlg(nullptr, catEdit, *FDM);
    EXPECT_EQ(dlg.windowTitle(), "Rename/Modify Client");
    EXPECT_EQ(Child<QLineEdit>(&dlg, "edtClientFirstName")->text(), "Old");
    EXPECT_EQ(Child<QLineEdit>(&dlg, "edtSpouseFirstName")->text(), "Sue");
    EXPECT_EQ(Child<QComboBox>(&dlg, "cbxSpouseGender")->currentIndex(), int(geFemale));
    EXPECT_FALSE(dlg.DataChanged());
    EXPECT_EQ(dlg.ErrorMessage(), "");

    Child<QAction>(&dlg, "actDetail")->trigger();
    EXPECT_EQ(FSystem->ClientEditDisplayMode(), cedmDetail);

    Type(Child<QLineEdit>(&dlg, "edtClientLastName"), "Renamed");
    Child<QPushButton>(&dlg, "btnOK")->click();
    EXPECT_EQ(dlg.ModalResult(), mrOk);
    EXPECT_EQ(Rows(QString("select Lastname, SpouseName from ClientInfo where Client_Id=%1").arg(id)),
              QStringList{"Renamed|Sue"});
}

}   // namespace

namespace {

TEST_F(NewNameTest, RemoveSpouseDataAsksAndTheRowGoesOnlyWithTheSave)
{
    const int id = InsertClient("Has", "Spouse", "Sue", "Spouse");
    InsertPerson(id, csClient, "DOB", "'1960-01-01'");
    InsertPerson(id, csSpouse, "DOB", "'1961-02-02'");
    FDM->LoadFile(id);
    TfrmNewName dlg(nullptr, catEdit, *FDM);
    auto* remove = Child<QPushButton>(&dlg, "btnRemoveSpouse");
    auto* hasSpouse = Child<QCheckBox>(&dlg, "chkHasSpouse");
    ASSERT_TRUE(hasSpouse->isChecked());

    FUi.Answers.push_back(mrCancel);
    remove->click();
    ASSERT_EQ(FUi.Questions.size(), 1u);
    EXPECT_EQ(FUi.Questions[0].Caption, "Delete Spouse Records");
    EXPECT_EQ(FUi.Questions[0].Text, "Delete all spouse records?");
    EXPECT_TRUE(hasSpouse->isChecked());
    EXPECT_EQ(FUi.Questions[0].DefaultButton, mbCancel);   // Enter keeps the spouse

    FUi.Answers.push_back(mrOk);
    remove->click();
    EXPECT_FALSE(hasSpouse->isChecked());
    EXPECT_TRUE(dlg.DataChanged());
    EXPECT_EQ(Child<QLineEdit>(&dlg, "edtSpouseFirstName")->text(), "");
    EXPECT_EQ(Count(QString("select count(*) from PersonInfo where Client_Id=%1 and Person_Type_Id=1").arg(id)), 1);

    Child<QPushButton>(&dlg, "btnOK")->click();
    EXPECT_EQ(dlg.ModalResult(), mrOk);
    EXPECT_EQ(Count(QString("select count(*) from PersonInfo where Client_Id=%1 and Person_Type_Id=1").arg(id)), 0);
    EXPECT_EQ(Rows(QString("select SpouseName, Spouse_Lastname from ClientInfo where Client_Id=%1").arg(id)),
              QStringList{"|"});
}

TEST_F(NewNameTest, NoErrorShowsBeforeTheAgentTypesButOKWaitsForTheNames)
{
    TfrmNewName dlg(nullptr, catNew, *FDM);
    dlg.show();
    auto* error = Child<QWidget>(&dlg, "lgError");
    auto* first = Child<QLineEdit>(&dlg, "edtClientFirstName");
    auto* last = Child<QLineEdit>(&dlg, "edtClientLastName");
    auto* ok = Child<QPushButton>(&dlg, "btnOK");
    // Nothing typed yet: no error group, no red field; OK is not ready.
    EXPECT_FALSE(error->isVisible());
    EXPECT_TRUE(first->styleSheet().isEmpty());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(dlg.ErrorMessage(), "Client's First Name must be entered.");

    // Once the agent types, what is missing shows.
    Type(first, "Ann");
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(Child<QLabel>(&dlg, "lblError")->text(), "Client's Last Name must be entered.");
    EXPECT_FALSE(last->styleSheet().isEmpty());
    EXPECT_TRUE(first->styleSheet().isEmpty());
}

TEST_F(NewNameTest, SpousesDateOfBirthOnlyWithASpouseAndKeptWithout)
{
    const int id = InsertClient("Single", "Client");
    InsertPerson(id, csClient, "DOB, SpouseDOB", "'1960-01-01', '1962-03-04'");
    FDM->LoadFile(id);
    TfrmNewName dlg(nullptr, catEdit, *FDM);
    dlg.show();
    auto* clientSpouseDOB = Child<TDateEdit>(&dlg, "dedClientSpouseDOB");
    auto* hasSpouse = Child<QCheckBox>(&dlg, "chkHasSpouse");
    ASSERT_FALSE(hasSpouse->isChecked());
    // No spouse: no spouse field shows.
    EXPECT_FALSE(clientSpouseDOB->isVisible());
    for (const char* name : {"edtSpouseFirstName", "edtSpouseLastName", "dedSpouseDOB", "cbxSpouseEmployer"})
        EXPECT_FALSE(Child<QWidget>(&dlg, name)->isVisible()) << name;
    // Its stored date is kept through a save.
    Type(Child<QLineEdit>(&dlg, "edtClientLastName"), "Client");
    Child<QPushButton>(&dlg, "btnOK")->click();
    ASSERT_EQ(dlg.ModalResult(), mrOk);
    EXPECT_EQ(Count(QString("select extract(year from SpouseDOB) * 10000 + extract(month from SpouseDOB) * 100 + "
                            "extract(day from SpouseDOB) from PersonInfo where Client_Id=%1 and Person_Type_Id=0")
                        .arg(id)),
              19620304);

    // With a spouse, the spouse's own date of birth shows, starting from it.
    TfrmNewName again(nullptr, catEdit, *FDM);
    again.show();
    Child<QCheckBox>(&again, "chkHasSpouse")->setChecked(true);
    EXPECT_FALSE(Child<TDateEdit>(&again, "dedClientSpouseDOB")->isVisible());
    auto* spouseDOB = Child<TDateEdit>(&again, "dedSpouseDOB");
    EXPECT_TRUE(spouseDOB->isVisible());
    EXPECT_EQ(spouseDOB->Date(), EncodeDate(1962, 3, 4));
}

TEST_F(NewNameTest, DetailModeTallerThanTheScreenScrollsInsideWithOKAndCancelInView)
{
    FSystem->SetClientEditDisplayMode(cedmDetail);
    FSystem->SetShowZorazAdaFields(true);
    TfrmNewName dlg(nullptr, catNew, *FDM);
    dlg.show();
    QApplication::processEvents();
    const QRect avail = dlg.screen()->availableGeometry();
    auto* scroll = Child<QScrollArea>(&dlg, "scrData");
    if (scroll->widget()->sizeHint().height() <= avail.height())
        GTEST_SKIP() << "the screen is taller than the form";
    EXPECT_TRUE(avail.contains(dlg.frameGeometry()));
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    for (const char* name : {"btnOK", "btnCancel"})
    {
        auto* button = Child<QPushButton>(&dlg, name);
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_FALSE(scroll->isAncestorOf(button)) << name;
        EXPECT_TRUE(dlg.rect().contains(QRect(button->mapTo(&dlg, QPoint(0, 0)), button->size()))) << name;
    }
    // Simple mode needs less: the dialog becomes lower.
    const int detailHeight = dlg.height();
    Child<QAction>(&dlg, "actSimple")->trigger();
    QApplication::processEvents();
    EXPECT_LT(dlg.height(), detailHeight);
}

}   // namespace
