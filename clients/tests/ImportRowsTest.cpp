// The import row model: its fields, the local-tax fields that follow the
// employer, the proposed defaults, the cell editors and the conversions.
#include "clients/ImportRows.h"
#include "clients/ImportSettings.h"
#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "paycheck/Employer.h"
#include "paycheck/EmployerLocalTaxes.h"

#include <gtest/gtest.h>

namespace {

void SetPromptingTaxes(TEmployer& aEmployer, const QStringList& aNames)
{
    aEmployer.LocalTaxes().Clear();
    for (const QString& name : aNames)
    {
        TEmployerLocalTax* tax = aEmployer.LocalTaxes().Add();
        tax->SetTaxName(name);
        tax->SetTaxMethod(ltmPercentOfGross);
        tax->SetPromptUser(true);
    }
}

}   // namespace

TEST(ImportRowModel, LocalTaxFieldsFollowTheEmployer)
{
    TImportRowModel m;
    const int plain = m.FieldCount();
    TEmployer three;
    SetPromptingTaxes(three, {"Town A", "Town B", "Town C"});
    m.UpdateLocalTaxFields(three);
    EXPECT_EQ(m.FieldCount(), plain + 3);
    EXPECT_EQ(m.LocalTaxFields(), (QStringList{"Town A [Local Tax]", "Town B [Local Tax]", "Town C [Local Tax]"}));
    m.AppendRow();
    TEmployer one;
    SetPromptingTaxes(one, {"County Z"});
    m.UpdateLocalTaxFields(one);
    EXPECT_EQ(m.FieldCount(), plain + 1);
    EXPECT_EQ(m.LocalTaxFields(), QStringList{"County Z [Local Tax]"});
    EXPECT_TRUE(m.IsLocalTaxField(QStringLiteral("county z [local tax]")));
    EXPECT_FALSE(m.IsLocalTaxField(QStringLiteral("Town A [Local Tax]")));
    const int f = m.FieldIndex(QStringLiteral("County Z [Local Tax]"));
    ASSERT_GE(f, 0);
    EXPECT_EQ(m.Field(f).Label, QStringLiteral("County Z"));
    EXPECT_EQ(m.Field(f).Type, iftFloat);
    EXPECT_EQ(m.FieldIndex(QStringLiteral("Town A [Local Tax]")), -1);
    EXPECT_EQ(m.RowCount(), 0) << "rows of other columns are emptied";
    // A tax that does not prompt per client brings no field.
    TEmployer none;
    SetPromptingTaxes(none, {"Quiet"});
    none.LocalTaxes()[0]->SetPromptUser(false);
    m.UpdateLocalTaxFields(none);
    EXPECT_EQ(m.FieldCount(), plain);
}

TEST(ImportRowModel, CheckValidFieldTellsHiddenFromMissing)
{
    TImportRowModel m;
    struct Case
    {
        const char* Name;
        bool Exists;
        bool Visible;
    };
    for (const Case& c : {Case{"FEGLI", true, false}, Case{"Current Balance", true, true},
                          Case{"firstname", true, true}, Case{"TSPRothBalance", true, false},
                          Case{"No Such Field", false, false}})
    {
        SCOPED_TRACE(c.Name);
        bool valid = !c.Visible;
        EXPECT_EQ(m.CheckValidField(QString::fromLatin1(c.Name), valid), c.Exists);
        if (c.Exists)
        {
            EXPECT_EQ(valid, c.Visible);
        }
    }
}

TEST(ImportRowModel, ProposedDefaults)
{
    TImportRowModel m;
    struct Case
    {
        const char* Name;
        QVariant Value;
    };
    const Case cases[] = {
        {"Act #3 Name", QStringLiteral("Account #3")},
        {"State", QStringLiteral("VA")},
        {"DOB", EncodeDate(1960, 1, 1)},
        {"doe", EncodeDate(1990, 1, 1)},
        {"RetireDate", EncodeDate(2015, 1, 1)},
        {"FederalStatus", QStringLiteral("Married")},
        {"FederalAllow", 2},
        {"RetireAge", 65},
        {"UseSS", true},
        {"AutoInc", false},
        {"Sec125", 0},
        {"Act #2 Contribs. Per Year", 0},
        {"City", QString()},
        {"TSPBalance", QString()},   // hidden
        {"Nowhere", QString()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(m.GetDefaultFieldValue(QString::fromLatin1(c.Name), QStringLiteral("VA")), c.Value);
    }
}

TEST(ImportRowModel, EveryVisibleFieldHasACellEditor)
{
    TImportRowModel m;
    for (int i = 0; i < m.FieldCount(); ++i)
    {
        SCOPED_TRACE(m.Field(i).Name.toStdString());
        EXPECT_NO_THROW(m.GetFieldRepositoryItem(true, i));
    }
    struct Case
    {
        const char* Name;
        bool Editable;
        TImportEditorKind Kind;
    };
    for (const Case& c : {Case{"RetireAge", true, iekRetireAgeCombo}, Case{"FEGLIOptA", true, iekTrueFalseCombo},
                          Case{"FedEmployeeType", true, iekEmployeeTypeCombo}, Case{"AutoInc", true, iekCheckBox},
                          Case{"AutoInc", false, iekText}, Case{"Address", true, iekMemo}, Case{"DOB", true, iekDate},
                          Case{"Income", true, iekDollar}, Case{"QualifiedPlan_1_Percent", true, iekPercent},
                          Case{"FederalAllow", true, iekSpin}})
    {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(m.GetFieldRepositoryItem(c.Editable, m.FieldIndex(QString::fromLatin1(c.Name))), c.Kind);
    }
    EXPECT_EQ(m.GetFieldRepositoryItem(true, m.FieldIndex(QStringLiteral("QualifiedPlan_1_RothPercent"))),
              iekPercent);
    EXPECT_EQ(TImportRowModel::RetireAgeItems().size(), 47);
    EXPECT_EQ(TImportRowModel::RetireAgeItems().last().second, 1);
}

TEST(ImportRowModel, ConversionsOnTheWayIn)
{
    TImportRowModel m;
    auto field = [&](const char* aName) -> const TImportField& { return m.Field(m.FieldIndex(QString::fromLatin1(aName))); };
    TSMImportSettings s;
    s.DataConversion.IncomeConvertMethod = icmPayPerYear;
    // The row's own pay count when associated and at least 1, else the employer's.
    EXPECT_EQ(IncomePayCount(s, 12, true, 26), 12);
    EXPECT_EQ(IncomePayCount(s, 0, true, 26), 26);
    EXPECT_EQ(IncomePayCount(s, 12, false, 26), 26);
    s.DataConversion.IncomeConvertMethod = icmCustom;
    s.DataConversion.ImportCustomNumChecks = 24;
    EXPECT_EQ(IncomePayCount(s, 12, true, 26), 24);
    EXPECT_DOUBLE_EQ(ConvertImportValue(s, field("Income"), 52000.0, 26).toDouble(), 2000.0);
    EXPECT_DOUBLE_EQ(ConvertImportValue(s, field("Income"), 50000.0, 12).toDouble(), 4166.67);
    s.DataConversion.IncomeConvertMethod = icmNone;
    EXPECT_DOUBLE_EQ(ConvertImportValue(s, field("Income"), 50000.0, 12).toDouble(), 50000.0);
    EXPECT_DOUBLE_EQ(ConvertImportValue(s, field("QualifiedPlan_1_Percent"), 0.05, 0).toDouble(), 0.05);
    s.DataConversion.ConvertContribPercent = true;
    EXPECT_DOUBLE_EQ(ConvertImportValue(s, field("QualifiedPlan_1_Percent"), 0.05, 0).toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(ConvertImportValue(s, field("QualifiedPlan_1_RothPercent"), 0.02, 0).toDouble(), 2.0);
    s.DataConversion.ConvertSec125 = true;
    s.DataConversion.SetSec125NumChecks(3);
    EXPECT_DOUBLE_EQ(ConvertImportValue(s, field("Sec125"), 100.0, 0).toDouble(), 33.33);
    EXPECT_TRUE(ConvertImportValue(s, field("Income"), QVariant(), 26).isNull());
    for (const char* yes : {"yes", "Y", "1", "True", " t"})
        EXPECT_EQ(ConvertImportValue(s, field("AutoInc"), QString::fromLatin1(yes), 0), QVariant(true)) << yes;
    for (const char* no : {"No", "0", "", "false", "x"})
        EXPECT_EQ(ConvertImportValue(s, field("AutoInc"), QString::fromLatin1(no), 0), QVariant(false)) << no;
}
