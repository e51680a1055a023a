/*
 * Table-driven tests for the SQL text helpers, which work on strings alone and need no database.
 * One table feeds the parser that turns :NAME parameters into '?', another the splitter that cuts
 * a script into statements. Both must recognise quotes and comments, since a colon or semicolon
 * inside them has no special meaning. A plain test between them covers the leading words of a
 * statement and the DDL check.
 */
#include "FBTestSupport.h"

#include "platform/fb/FBScript.h"
#include "platform/fb/FBSqlText.h"

#include <gtest/gtest.h>

namespace {

// One statement and its expected parse. Positions has one entry per '?' in the rewritten text, so
// a name used twice is listed twice, and a '?' the caller wrote gets an empty name. Names keep
// their case.
struct TParseCase
{
    const char* Sql;
    const char* Expected;        // text after the rewrite
    QStringList Positions;       // names per '?'
    // True when the text must come back untouched with no positions. This holds for procedure and
    // trigger definitions and EXECUTE BLOCK, where :A refers to a variable of the body and not to
    // a parameter.
    bool PassThrough;
};

class ParseSQL : public ::testing::TestWithParam<TParseCase>
{
};

TEST_P(ParseSQL, RewritesNamesOutsideQuotesAndComments)
{
    const TParseCase& c = GetParam();
    const TFBParsedSQL r = FBParseSQL(QString::fromUtf8(c.Sql));
    EXPECT_EQ(r.Text, QString::fromUtf8(c.Expected));
    EXPECT_EQ(r.Positions, c.Positions);
    EXPECT_EQ(r.PassThrough, c.PassThrough);
}

// For "values (:X, :X)" the result is "values (?, ?)" with the positions X, X. Doubled quotes stay
// inside the literal, so ":no" after "it''s" is no parameter. Leading comments must not hide the
// verb: "-- c" before EXECUTE BLOCK still passes through. The last case starts with EXECUTE and
// has a name beginning with BLOCK, yet it is an ordinary call and is rewritten.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseSQL,
    ::testing::Values(
        TParseCase{"select * from T where A = :A and B = :b_2", "select * from T where A = ? and B = ?",
                   {"A", "b_2"}, false},
        TParseCase{"insert into T (A, B) values (:X, :X)", "insert into T (A, B) values (?, ?)", {"X", "X"}, false},
        TParseCase{"update T set S = 'a:b :c' where ID = :Id", "update T set S = 'a:b :c' where ID = ?", {"Id"},
                   false},
        TParseCase{"select 'it''s :no' from T where N = :Yes", "select 'it''s :no' from T where N = ?", {"Yes"},
                   false},
        // Double quotes delimit text in dialect 1.
        TParseCase{"select \"x :y\" from T where A=:A", "select \"x :y\" from T where A=?", {"A"}, false},
        TParseCase{"select A -- :comment\nfrom T /* :other */ where A=:A",
                   "select A -- :comment\nfrom T /* :other */ where A=?", {"A"}, false},
        TParseCase{"select q'{a :b}' from T where A=:A", "select q'{a :b}' from T where A=?", {"A"}, false},
        // '?' written by the caller stays a positional parameter.
        TParseCase{"select * from T where A = ? and B = :B", "select * from T where A = ? and B = ?", {"", "B"},
                   false},
        // A colon not followed by a name (array slices, time text) stays.
        TParseCase{"select A[1:2] from T", "select A[1:2] from T", {}, false},
        TParseCase{"  /* lead */ execute procedure P :In1, :In2", "  /* lead */ execute procedure P ?, ?",
                   {"In1", "In2"}, false},
        TParseCase{"CREATE PROCEDURE P (A INTEGER) RETURNS (B INTEGER) AS BEGIN B = :A; SUSPEND; END",
                   "CREATE PROCEDURE P (A INTEGER) RETURNS (B INTEGER) AS BEGIN B = :A; SUSPEND; END", {}, true},
        TParseCase{"recreate trigger TR for T before insert as begin new.A = :x; end",
                   "recreate trigger TR for T before insert as begin new.A = :x; end", {}, true},
        TParseCase{"create or alter procedure P as declare v int; begin v = :v; end",
                   "create or alter procedure P as declare v int; begin v = :v; end", {}, true},
        TParseCase{"alter trigger TR as begin new.A = :y; end", "alter trigger TR as begin new.A = :y; end", {},
                   true},
        TParseCase{"-- c\nEXECUTE BLOCK AS DECLARE X INT; BEGIN X = :X; END",
                   "-- c\nEXECUTE BLOCK AS DECLARE X INT; BEGIN X = :X; END", {}, true},
        TParseCase{"execute procedure BLOCKER :A", "execute procedure BLOCKER ?", {"A"}, false}));

TEST(FBSqlText, LeadingWordsSkipCommentsAndStopAtText)
{
    // Words come back in upper case, and the second argument limits their number.
    EXPECT_EQ(FBLeadingWords("  /* x */ -- y\n create  or alter procedure", 3),
              (QStringList{"CREATE", "OR", "ALTER"}));
    // Three words are asked for but two returned, because '^' is not a word and ends the search.
    EXPECT_EQ(FBLeadingWords("set term ^ ;", 3), (QStringList{"SET", "TERM"}));
    EXPECT_TRUE(FBLeadingWords("   ").isEmpty());
    EXPECT_TRUE(FBIsDDL("drop table T"));
    EXPECT_FALSE(FBIsDDL("delete from T"));
    // EXECUTE BLOCK passes through the parser like a definition, but it does not count as DDL.
    EXPECT_FALSE(FBIsDDL("execute block as begin end"));
    // Only the leading words decide, so a keyword inside a literal changes nothing.
    EXPECT_FALSE(FBIsDDL("insert into T values ('create')"));
}

// A script and the statements it must give, in order and without their terminators.
struct TSplitCase
{
    const char* Script;
    QStringList Statements;
};

class SplitScript : public ::testing::TestWithParam<TSplitCase>
{
};

TEST_P(SplitScript, SplitsAtTheCurrentTerminator)
{
    EXPECT_EQ(TFBScript::Split(QString::fromUtf8(GetParam().Script)), GetParam().Statements);
}

// SET TERM is consumed by the splitter and never appears among the statements. While '^' is the
// terminator, a semicolon is plain text, which is why the case starting with TERMINAL keeps the
// one after "rdb$database". Comments before a statement stay with it, but a trailing comment and
// empty statements such as ";;" give nothing. The last statement needs no terminator.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitScript,
    ::testing::Values(
        TSplitCase{"create table A (X int);\ninsert into A values (1);\n",
                   {"create table A (X int)", "insert into A values (1)"}},
        TSplitCase{"insert into A values ('a;b');insert into A values (\"c;d\")",
                   {"insert into A values ('a;b')", "insert into A values (\"c;d\")"}},
        TSplitCase{"-- one; two\ninsert into A values (1); /* three; */ ;;",
                   {"-- one; two\ninsert into A values (1)"}},
        TSplitCase{"SET TERM ^ ;\nCREATE TRIGGER T FOR A AS BEGIN NEW.X = 1; END^\nSET TERM ; ^\nCOMMIT;",
                   {"CREATE TRIGGER T FOR A AS BEGIN NEW.X = 1; END", "COMMIT"}},
        TSplitCase{"set term !! ;\nexecute block as begin end!!\nset term ; !!\nselect 1 from rdb$database;",
                   {"execute block as begin end", "select 1 from rdb$database"}},
        TSplitCase{"insert into A values ('it''s; fine');", {"insert into A values ('it''s; fine')"}},
        TSplitCase{"/* TERMINAL */ SET TERM ^ ;\nselect 1 from rdb$database;^",
                   {"select 1 from rdb$database;"}},
        TSplitCase{"", {}}));

} // namespace
