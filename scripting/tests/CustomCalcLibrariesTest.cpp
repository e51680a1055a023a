// The lookup-table and variable libraries as plan scripts use them: a script
// reads a plan's table by value and by index, keeps named values, builds and
// copies tables, and what it reads and writes is what the model objects hold.
#include "plans/custom/CustomCalcTables.h"
#include "plans/custom/CustomCalcVariables.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"
#include "scripting/ap_CustomCalcTableClass.h"
#include "scripting/ap_CustomCalcVariables.h"

#include <gtest/gtest.h>

using namespace script;
using namespace Qt::Literals::StringLiterals;

namespace {

class CustomCalcLibraries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterCustomCalcTableClassLibrary();
        RegisterCustomCalcVariablesLibrary();
        // The libraries a plan script gets, these two among them.
        const QStringList missing = AddScriptLibraries(s, 0);
        ASSERT_FALSE(missing.contains(u"CustomCalcTableClass"_s));
        ASSERT_FALSE(missing.contains(u"CustomCalcVariables"_s));

        // X 60, 65, 70 by Y 10, 20: [0][0] 1, [1][0] 2, [0][1] 3, [1][1] 4, [2][1] 9.
        TCustomCalcLookupTable* erf = tables.Add(u"Early Retirement"_s);
        erf->SetHasShortName(true);
        erf->SetShortName(u"ERF"_s);
        erf->SetInterpolate(true);
        erf->XAxis()->Values()->SetCommaText(u"60,65,70"_s);
        erf->YAxis()->Values()->SetCommaText(u"10,20"_s);
        erf->InitTable();
        const double cells[][3] = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}, {2, 1, 9}};
        for (const auto& c : cells)
            erf->SetValueByIndex(static_cast<int>(c[0]), static_cast<int>(c[1]), c[2]);
        vars.Add(u"Factor"_s, Value(2.0));

        s.AddObject(u"Tables"_s, &tables, u"TCustomCalcLookupTables"_s);
        s.AddObject(u"Vars"_s, &vars, u"TVariantValues"_s);
    }
    void TearDown() override
    {
        for (const TCustomCalcLookupTable* t : tables)
        {
            ScriptObjects::Unregister(t->XAxis());
            ScriptObjects::Unregister(t->XAxis()->Values());
            ScriptObjects::Unregister(t->YAxis());
            ScriptObjects::Unregister(t->YAxis()->Values());
            ScriptObjects::Unregister(t);
        }
        for (const TVariantValue* v : vars)
            ScriptObjects::Unregister(v);
        ScriptObjects::Unregister(&tables);
        ScriptObjects::Unregister(&vars);
    }

    // Runs a script whose globals R1 .. R8 hold its answers.
    void Run(const QString& aBody)
    {
        s.SetSourceCode(u"var R1, R2, R3, R4, R5, R6, R7, R8, T, A;\nbegin\n"_s + aBody + u"\nend."_s);
        ASSERT_TRUE(s.Compile()) << s.LastError().Message.toStdString();
        s.Execute();
    }
    Value R(int aIndex) const { return s.GetVariable(u"R%1"_s.arg(aIndex)); }

    TCustomCalcLookupTables tables;
    TVariantValues vars;
    TatScripter s;
};

TEST_F(CustomCalcLibraries, AScriptReadsATableByValueAndAVariable)
{
    const TCustomCalcLookupTable& erf = *tables.Items(0);
    const double interpolated = erf.TableByValue(62.5, 15);
    Run(uR"(
  T := Tables.ByShortName('erf');
  R1 := T.TableByValue[62.5, 15] * Vars.Variable['factor'];
  Vars.Variable['Result'] := R1;
  R2 := T.TableByValue[59, 15];
  T.Interpolate := False;
  R3 := T.TableByValue[62.9, 15.9];
  R4 := Vars.Exists['Missing'];
  R5 := VarIsNull(Vars.Variable['Missing']);
  R6 := Tables.IndexByName('EARLY retirement');
  R7 := T.Name;
  R8 := T.ValueByIndex[2, 1];)"_s);

    EXPECT_DOUBLE_EQ(R(1).ToDouble(), interpolated * 2.0);
    EXPECT_DOUBLE_EQ(R(1).ToDouble(), 5.0);
    EXPECT_EQ(vars.GetVariable(u"RESULT"_s).ToDouble(), R(1).ToDouble());
    EXPECT_EQ(R(2).ToDouble(), -1.0);
    EXPECT_FALSE(erf.Interpolate());
    EXPECT_DOUBLE_EQ(R(3).ToDouble(), 2.4);
    EXPECT_FALSE(R(4).ToBool());
    EXPECT_TRUE(R(5).ToBool());
    EXPECT_EQ(R(6).ToInt(), 0);
    EXPECT_EQ(R(7).ToString(), u"Early Retirement"_s);
    EXPECT_EQ(R(8).ToDouble(), 9.0);
}

TEST_F(CustomCalcLibraries, AScriptWritesCellsAndReadsRowsAndAxes)
{
    Run(uR"(
  T := Tables.ByName('Early Retirement');
  T.ValueByIndex[2, 0] := 7.5;
  T.ValidByIndex[0, 0] := False;
  T.Extrapolate := True;
  R1 := T.TableByValue[75, 10];
  A := T.Row[1];
  R2 := Length(A);
  R3 := A[2];
  R4 := Length(T.RowByValue[15]);
  R5 := Length(T.Row[2]);
  R6 := T.XAxis.MaxValue - T.XAxis.MinValue;
  T.YAxis.Name := 'Service';
  R7 := T.ValidByIndex[0, 0];
  R8 := T.Decimals;)"_s);

    const TCustomCalcLookupTable& erf = *tables.Items(0);
    EXPECT_EQ(erf.ValueByIndex(2, 0), 7.5);
    EXPECT_TRUE(erf.ValidByIndex(2, 0));
    EXPECT_EQ(erf.ValueByIndex(0, 0), 0.0);
    EXPECT_FALSE(erf.ValidByIndex(0, 0));
    EXPECT_DOUBLE_EQ(R(1).ToDouble(), erf.TableByValue(75, 10));
    EXPECT_DOUBLE_EQ(R(1).ToDouble(), 7.5 + 5 * (7.5 - 2) / 5);
    EXPECT_EQ(R(2).ToInt(), 3);
    EXPECT_EQ(R(3).ToDouble(), 9.0);
    EXPECT_EQ(R(4).ToInt(), 0);
    EXPECT_EQ(R(5).ToInt(), 0);
    EXPECT_EQ(R(6).ToDouble(), 10.0);
    EXPECT_EQ(erf.YAxis()->Name(), u"Service"_s);
    EXPECT_FALSE(R(7).ToBool());
    EXPECT_EQ(R(8).ToInt(), 0);
}

TEST_F(CustomCalcLibraries, AScriptCopiesTablesAndMergesVariables)
{
    TVariantValues other;
    s.AddObject(u"Other"_s, &other, u"TVariantValues"_s);
    Run(uR"(
  T := Tables.Add('Copy');
  T.Assign(Tables.ByShortName('ERF'));
  T.Name := 'Copy';
  T.ValueByIndex[0, 0] := 100;
  R1 := Tables.TableExists('copy');
  R2 := Tables.ByName('Nothing') = nil;
  Other.Add('Factor', 'text');
  Other.AddVariable('New', EncodeDate(2030, 1, 31));
  Vars.Assign(Other);
  R3 := Vars.ByName['new'].Value;
  A := TVariantValue.Create('X', 3);
  try
    R4 := A.Value;
    R5 := A.Name;
  finally
    A.Free;
  end;)"_s);
    for (const TVariantValue* v : other)
        ScriptObjects::Unregister(v);
    ScriptObjects::Unregister(&other);

    ASSERT_EQ(tables.Count(), 2);
    const TCustomCalcLookupTable& copy = *tables.Items(1);
    EXPECT_EQ(copy.Name(), u"Copy"_s);
    EXPECT_EQ(copy.ValueByIndex(0, 0), 100.0);
    EXPECT_EQ(tables.Items(0)->ValueByIndex(0, 0), 1.0);   // cells of its own
    EXPECT_EQ(copy.ValueByIndex(2, 1), 9.0);
    EXPECT_TRUE(copy.HasShortName());
    EXPECT_TRUE(R(1).ToBool());
    EXPECT_TRUE(R(2).ToBool());
    ASSERT_EQ(vars.Count(), 2);   // Factor replaced, New added
    EXPECT_EQ(vars.GetVariable(u"factor"_s).ToString(), u"text"_s);
    EXPECT_EQ(vars.GetVariable(u"New"_s).Kind(), ValueKind::Date);
    EXPECT_EQ(R(3).Kind(), ValueKind::Date);
    EXPECT_EQ(R(3).ToDouble(), vars.GetVariable(u"New"_s).ToDouble());
    EXPECT_EQ(R(4).ToInt(), 3);
    EXPECT_EQ(R(5).ToString(), u"X"_s);
}

TEST_F(CustomCalcLibraries, GridIndexesOutsideTheGridAreAScriptError)
{
    const struct
    {
        const char* Body;
        const char* Message;
    } cases[] = {
        {"R1 := Tables.ByShortName('ERF').ValueByIndex[3, 0];", "Lookup table index out of bounds (3, 0)"},
        {"Tables.ByShortName('ERF').ValueByIndex[0, 2] := 1;", "Lookup table index out of bounds (0, 2)"},
        {"R1 := Tables.ByShortName('ERF').ValidByIndex[-1, 0];", "Lookup table index out of bounds (-1, 0)"},
        {"T := TCustomCalcLookupTable.Create; try R1 := T.ValueByIndex[0, 0]; finally T.Free; end;",
         "Lookup table index out of bounds (0, 0)"},
        {"T := TLookupTableAxis.Create; try R1 := T.MinValue; finally T.Free; end;", "List index out of bounds"},
    };
    for (const auto& c : cases)
    {
        s.SetSourceCode(u"var R1, T;\nbegin\n"_s + QString::fromUtf8(c.Body) + u"\nend."_s);
        ASSERT_TRUE(s.Compile()) << c.Body;
        try
        {
            s.Execute();
            ADD_FAILURE() << "no error: " << c.Body;
        }
        catch (const EScriptError& e)
        {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Message))) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(tables.Items(0)->GridXCount(), 3);
    EXPECT_EQ(tables.Items(0)->ValueByIndex(0, 1), 3.0);
}

}   // namespace
