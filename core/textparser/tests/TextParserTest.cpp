/*
 * Checks template expansion, the splitting and composing of statements, error reporting and the
 * variable store by comparing exact output and exact error lists. Most tests build their own
 * parser over the same starting variables, so a template that sets or removes one cannot affect
 * another test. Two tables drive the bulk of the checks: one runs templates through Parse, the
 * other sends statements through Compose and back through ComponentParse. The remaining tests
 * cover who frees the variable service, what a null service does, and how variables get their
 * types, ignore case and are copied.
 */
#include "core/textparser/TextParser.h"

#include "core/types/Exception.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// A parser over a fresh set of variables that records every error text.
struct TParserFixture
{
    TParserFixture()
    {
        auto* vars = new TVariableService;
        vars->AddVariable(QStringLiteral("Age"), 66, QStringLiteral("f"));
        vars->AddVariable(QStringLiteral("Flag"), QStringLiteral("yes"), QStringLiteral("s"));
        vars->AddVariable(QStringLiteral("Other"), 1, QStringLiteral("f"));
        vars->AddVariable(QStringLiteral("Limit"), 70, QStringLiteral("f"));
        // Holds both braces and a tilde, the characters with a meaning of their own in templates,
        // so inserting it shows that produced text is not parsed again.
        vars->AddVariable(QStringLiteral("Brace"), QStringLiteral("a{b}~c"), QStringLiteral("s"));
        vars->AddVariable(QStringLiteral("Salary"), 1234.5, QStringLiteral("f"));
        vars->AddVariable(QStringLiteral("Loss"), -1234.5, QStringLiteral("f"));
        vars->AddVariable(QStringLiteral("Birth"), QDate(1960, 3, 15), QStringLiteral("d"));
        vars->AddVariable(QStringLiteral("Meeting"), QDateTime(QDate(2025, 1, 2), QTime(14, 5)), QStringLiteral("d"));
        // A number variable whose value is text. "12" against 9 must compare as numbers, since as
        // text "12" would sort before "9".
        vars->AddVariable(QStringLiteral("Count"), QStringLiteral("12"), QStringLiteral("f"));
        // Typed as a number but unreadable as one, which drives the conversion error in
        // comparisons.
        vars->AddVariable(QStringLiteral("Bad"), QStringLiteral("twelve"), QStringLiteral("f"));
        // The parser owns the service from here on, so the fixture keeps no pointer to it and must
        // not delete it.
        Parser = std::make_unique<TParser>(vars);
        // The callback captures this fixture's address. Moving the fixture would leave it writing
        // to the old object, so tests keep it as a local variable.
        Parser->SetOnError([this](const QString& aMsg) { Errors << aMsg; });
    }

    std::unique_ptr<TParser> Parser;
    // Messages pile up in order over successive Parse calls until a test clears the list.
    QStringList Errors;
};

struct TTemplateCase
{
    const char* Template;
    const char* Expected;
    // The complete list expected, in order; an extra message fails the case just as a missing one
    // does.
    QStringList Errors;
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside the
// struct. It makes a failing case show its template instead of a dump of the object.
void PrintTo(const TTemplateCase& aCase, std::ostream* aOut)
{
    *aOut << aCase.Template;
}

class TemplateTest : public ::testing::TestWithParam<TTemplateCase>
{};

// Each case gets a fresh fixture, so "{-Age}" or "{+Age,70}" leaves nothing behind for the next.
// Parse has to run before the error list is compared, because that call fills it.
TEST_P(TemplateTest, ExpandsAsExpected)
{
    const TTemplateCase& c = GetParam();
    TParserFixture f;
    EXPECT_EQ(f.Parser->Parse(QString::fromUtf8(c.Template)), QString::fromUtf8(c.Expected));
    EXPECT_EQ(f.Errors, c.Errors);
}

const QStringList NoErrors;

// Age is 66, so "{&Age,60,66|in}" shows its text (66 <= 66) while "{&#Age,60,66|in}" does not (66
// < 66 fails). Text comparison minds case: "yes" equals yes but not Yes. "a{b" has one opening and
// no closing brace, giving mismatch 1 and an empty result; "x}y{!Age" has one of each, passes that
// count, and fails later as a missing end bracket with the rest copied. In "~zz" and "~4" no two
// hexadecimal digits follow the tilde, so both stay as written.
INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateTest,
    ::testing::Values(
        // Values and their formats.
        TTemplateCase{"{!Age}", "66", NoErrors}, TTemplateCase{"{!Age:%d}", "66", NoErrors},
        TTemplateCase{"Age {!Age:d} now", "Age 66 now", NoErrors}, TTemplateCase{"{!Age:%5d}|", "   66|", NoErrors},
        TTemplateCase{"{!Salary:%.2f}", "1234.50", NoErrors}, TTemplateCase{"{!Salary:.1f}", "1234.5", NoErrors},
        TTemplateCase{"{!Salary:%m}", "$1,234.50", NoErrors}, TTemplateCase{"{!Salary:%.0n}", "1,235", NoErrors},
        TTemplateCase{"{!Salary:#,##0.00F}", "1,234.50", NoErrors}, TTemplateCase{"{!Salary:0F}", "1235", NoErrors},
        TTemplateCase{"{!Salary:0.0000000000000000000F}", "1234.5000000000000000000", NoErrors},
        TTemplateCase{"{!Salary:$#,##0.00;($#,##0.00)F}", "$1,234.50", NoErrors},
        TTemplateCase{"{!Loss:$#,##0.00;($#,##0.00)F}", "($1,234.50)", NoErrors},
        TTemplateCase{"{!Loss:0.0F}", "-1234.5", NoErrors}, TTemplateCase{"{!Salary: %s }", "1234.5", NoErrors},
        TTemplateCase{"{!Salary:%q}", "** unknown **", NoErrors}, TTemplateCase{"{!Birth}", "3/15/1960", NoErrors},
        TTemplateCase{"{!Birth:mmmm d, yyyyD}", "March 15, 1960", NoErrors},
        TTemplateCase{"{!Birth:dddd, mm/dd/yyD}", "Tuesday, 03/15/60", NoErrors},
        // Pieces after a second ':' are ignored.
        TTemplateCase{"{!Meeting:hh:nn}", "** unknown **", NoErrors}, TTemplateCase{"{!Flag}", "yes", NoErrors},
        // Conditions.
        TTemplateCase{"{>Age,65|over}{<=Age,65|not over}", "over", NoErrors},
        TTemplateCase{"{<Age,67|under}{>=Age,66|at least}", "underat least", NoErrors},
        TTemplateCase{"{=Age,66|same}{#Age,66|differs}", "same", NoErrors},
        TTemplateCase{"{&Age,60,66|in}", "in", NoErrors}, TTemplateCase{"{&#Age,60,66|in}", "", NoErrors},
        TTemplateCase{"{&#Age,60,67|in}", "in", NoErrors},
        TTemplateCase{"{>Limit,!Age|limit above age}", "limit above age", NoErrors},
        TTemplateCase{"{=Flag,yes|Y}{=Flag,Yes|N}", "Y", NoErrors},
        TTemplateCase{"{>Birth,1/1/1960|after}{<Birth,21915|before 1960}", "after", NoErrors},
        TTemplateCase{"{>Count,9|numbers, not text}", "numbers, not text", NoErrors},
        // Nested statements in conditional text.
        TTemplateCase{"{>Age,65|Retired at {!Age}{=Flag,yes|!}}", "Retired at 66!", NoErrors},
        TTemplateCase{"{<Age,65|{!Age}}x", "x", NoErrors},
        // Setting and removing variables.
        TTemplateCase{"{+Name,Ann}Hello {!Name}", "Hello Ann", NoErrors},
        TTemplateCase{"{+Age,70}{!Age}", "70", NoErrors},
        TTemplateCase{"{-Name}{!Name}", "", QStringList{"Unknown variable Name"}},
        TTemplateCase{"{-Age}{>Age,1|x}", "", QStringList{"Unknown variable Age"}},
        // Brackets.
        TTemplateCase{"a{b", "", QStringList{"bracket mismatch 1"}},
        TTemplateCase{"a}b", "", QStringList{"bracket mismatch -1"}},
        TTemplateCase{"x}y{!Age", "x}y{!Age", QStringList{"missing end bracket"}},
        TTemplateCase{"{!Age}a}b{c", "66a}b{c", QStringList{"missing end bracket"}}, TTemplateCase{"{}", "", NoErrors},
        // Produced braces and "~" come out as they are, never parsed; a value
        // keeps its own "~7B".
        TTemplateCase{"{!Brace}", "a{b}~c", NoErrors}, TTemplateCase{"{+T,~7B!Age~7D}{!T}", "~7B!Age~7D", NoErrors},
        TTemplateCase{"~7B ~7d ~7e ~zz ~4", "{ } ~ ~zz ~4", NoErrors},
        // Other types and bad values.
        TTemplateCase{"{=Flag,!Other|x}", "", QStringList{"cannot compare different types"}},
        TTemplateCase{"{=Age,!Nobody|x}", "", QStringList{"cannot compare different types"}},
        TTemplateCase{"{>Bad,1|x}", "", QStringList{"'twelve' is not a valid floating point value"}},
        TTemplateCase{"{>Age,old|x}", "", QStringList{"'old' is not a valid floating point value"}},
        TTemplateCase{"{!Salary:%d}", "", QStringList{"'1234.5' is not a valid integer value"}},
        TTemplateCase{"{!Flag:%.2f}", "", QStringList{"'yes' is not a valid floating point value"}},
        TTemplateCase{"{!Age:%d %d}", "", QStringList{"Format '%d %d' invalid or incompatible with argument"}},
        TTemplateCase{"{!Flag:mmD}", "", QStringList{"'yes' is not a valid date"}},
        // A statement without an operator gives its inner text.
        TTemplateCase{"{hello}", "hello", QStringList{"Unknown variable "}}));

// ---------------------------------------------------------------- ComponentParse and Compose

struct TComposeCase
{
    // Serves twice: as the input to Compose and as the result expected when the composed text is
    // split again.
    TStatement Statement;
    const char* Text;
};

void PrintTo(const TComposeCase& aCase, std::ostream* aOut)
{
    *aOut << aCase.Text;
}

class ComposeTest : public ::testing::TestWithParam<TComposeCase>
{};

// The round trip needs a parser with variables, because Compose looks arguments up to decide
// whether to put "!" in front.
TEST_P(ComposeTest, ComposesAndSplitsBack)
{
    const TComposeCase& c = GetParam();
    TParserFixture f;
    const QString text = f.Parser->Compose(c.Statement);
    EXPECT_EQ(text, QString::fromUtf8(c.Text));
    // Stops the test if the braces are missing, since the next step cuts off the first and last
    // character unseen. ComponentParse expects the inner text only.
    ASSERT_TRUE(text.startsWith('{') && text.endsWith('}'));
    EXPECT_EQ(f.Parser->ComponentParse(text.mid(1, text.size() - 2)), c.Statement);
}

// Arguments here must come back unchanged, so one that names a fixture variable is already written
// with its mark, as in "!Limit"; a plain "Limit" would return as "!Limit" and fail. In "a|b" only
// the first bar separates, and the second belongs to the text. A conditional statement keeps its
// bar even with empty text ("{<=Age,60|}"), while assigning and removing have none.
INSTANTIATE_TEST_SUITE_P(
    Statements, ComposeTest,
    ::testing::Values(TComposeCase{{opGreater, "Age", "", {"65"}, "Retired"}, "{>Age,65|Retired}"},
                      TComposeCase{{opVariable, "Salary", "%.2f", {}, ""}, "{!Salary:%.2f}"},
                      TComposeCase{{opVariable, "Salary", "", {}, ""}, "{!Salary}"},
                      TComposeCase{{opLess, "Age", "", {"60"}, "young"}, "{<Age,60|young}"},
                      TComposeCase{{opLessEq, "Age", "", {"60"}, ""}, "{<=Age,60|}"},
                      TComposeCase{{opGreaterEq, "Age", "", {"!Limit"}, "x"}, "{>=Age,!Limit|x}"},
                      TComposeCase{{opBetween, "Age", "", {"60", "70"}, "in {!Age}"}, "{&Age,60,70|in {!Age}}"},
                      TComposeCase{{opBetweenx, "Age", "", {"60", "70"}, "in"}, "{&#Age,60,70|in}"},
                      TComposeCase{{opEqual, "Flag", "", {"yes"}, "a|b"}, "{=Flag,yes|a|b}"},
                      TComposeCase{{opNEqual, "Flag", "", {"no"}, "not no"}, "{#Flag,no|not no}"},
                      TComposeCase{{opAssign, "Name", "", {"Ann"}, ""}, "{+Name,Ann}"},
                      TComposeCase{{opRemove, "Name", "", {}, ""}, "{-Name}"}));

// Kept apart from the round-trip table because the text splits back to "!Limit", not to the
// "Limit" that went in. The second check resolves the mark: 66 < 70, so "below" appears.
TEST(TextParserCompose, ArgumentNamingAVariableGetsItsMark)
{
    TParserFixture f;
    TStatement stm{opGreaterEq, "Age", "", {"Limit"}, "x"};
    EXPECT_EQ(f.Parser->Compose(stm), "{>=Age,!Limit|x}");
    // And the composed text works as a template.
    EXPECT_EQ(f.Parser->Parse(f.Parser->Compose({opLess, "Age", "", {"Limit"}, "below"})), "below");
}

// A format of spaces alone counts as none, so no colon is written either.
TEST(TextParserCompose, BlankFormatIsLeftOut)
{
    TParserFixture f;
    EXPECT_EQ(f.Parser->Compose({opVariable, "Age", "  ", {}, ""}), "{!Age}");
}

// "<" is also the start of "<=", and "&" of "&#". If the short symbol were tried first, "<=Age"
// would become opLess on a variable called "=Age".
TEST(TextParserComponentParse, LongestSymbolWins)
{
    TParserFixture f;
    EXPECT_EQ(f.Parser->ComponentParse("<=Age,3|t").Op, opLessEq);
    EXPECT_EQ(f.Parser->ComponentParse("<Age,3|t").Op, opLess);
    EXPECT_EQ(f.Parser->ComponentParse("&#Age,1,2|t").Op, opBetweenx);
    EXPECT_EQ(f.Parser->ComponentParse("&Age,1,2|t").Op, opBetween);
    EXPECT_EQ(f.Parser->ComponentParse("#Age,1|t").Op, opNEqual);
    EXPECT_EQ(f.Parser->ComponentParse("Age").Op, opUnknown);
    EXPECT_EQ(f.Parser->ComponentParse(""), TStatement{});
    // The variable part keeps what follows the symbol; the format is trimmed.
    EXPECT_EQ(f.Parser->ComponentParse("!Meeting: hh :nn"), (TStatement{opVariable, "Meeting", "hh", {}, ""}));
}

// A statement whose head lacks arguments reads them as empty texts and
// never past the parts that exist.
TEST(TextParserComponentParse, MissingArgumentsAreEmpty)
{
    TParserFixture f;
    EXPECT_EQ(f.Parser->ComponentParse(">Age|text"), (TStatement{opGreater, "Age", "", {""}, "text"}));
    EXPECT_EQ(f.Parser->ComponentParse("&Age,60|in"), (TStatement{opBetween, "Age", "", {"60", ""}, "in"}));
    // With no bar at all the conditional text is empty too, yet the list still has two entries, as
    // this kind takes two arguments.
    EXPECT_EQ(f.Parser->ComponentParse("&#Age"), (TStatement{opBetweenx, "Age", "", {"", ""}, ""}));
    EXPECT_EQ(f.Parser->ComponentParse("+Name"), (TStatement{opAssign, "Name", "", {""}, ""}));

    // As templates: an empty number argument is reported, the text stays out.
    EXPECT_EQ(f.Parser->Parse("{>Age|text}"), "");
    EXPECT_EQ(f.Errors, QStringList{"'' is not a valid floating point value"});
    // Without clearing, the next comparison would see the earlier message as well and find two
    // entries.
    f.Errors.clear();
    EXPECT_EQ(f.Parser->Parse("{&Age,60|in}"), "");
    EXPECT_EQ(f.Errors, QStringList{"'' is not a valid floating point value"});
    // A text variable compares with the empty text.
    f.Errors.clear();
    // "yes" differs from the empty text, so "set" appears. "{+Empty}" creates a variable with an
    // empty value, which is why "{!Empty}" prints nothing between the square brackets and reports
    // no unknown variable.
    EXPECT_EQ(f.Parser->Parse("{#Flag|set}{+Empty}[{!Empty}]"), "set[]");
    EXPECT_TRUE(f.Errors.isEmpty());
}

// ---------------------------------------------------------------- errors and the service

TEST(TextParser, ErrorsGoToTheEventThenTheHandler)
{
    TParserFixture f;
    QStringList order;
    // Replaces the fixture's own callback, so f.Errors stays empty in this test and the shared
    // list records the order across both receivers.
    f.Parser->SetOnError([&](const QString& aMsg) { order << "event:" + aMsg; });
    f.Parser->SetErrorHandler([&](const QString& aMsg) { order << "handler:" + aMsg; });
    // Raises two errors in one call: a missing variable, then a text compared with a number. Each
    // must reach both receivers before the next one is reported.
    f.Parser->Parse("{!Nobody}{=Flag,!Age|x}");
    EXPECT_EQ(order, (QStringList{"event:Unknown variable Nobody", "handler:Unknown variable Nobody",
                                  "event:cannot compare different types", "handler:cannot compare different types"}));
}

TEST(TextParser, NullServiceIsRefused)
{
    try
    {
        TParser parser(nullptr);
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), "Invalid Variable Service, cannot be null");
    }
    // The service in place stays when a null one is given.
    TParserFixture f;
    TVariableService* before = f.Parser->VariableService();
    // The refusal must come before the old service is freed; the Parse below would otherwise read
    // a deleted object.
    EXPECT_THROW(f.Parser->SetVariableService(nullptr), Exception);
    EXPECT_EQ(f.Parser->VariableService(), before);
    EXPECT_EQ(f.Parser->Parse("{!Age}"), "66");
}

// The service lives on the stack, so ownership has to be cleared before the inner scope ends;
// otherwise the parser would delete an object that was never allocated with new. The final read
// shows that the assignment in the template went to the caller's own service.
TEST(TextParser, ServiceNotOwnedOutlivesTheParser)
{
    TVariableService vars;
    vars.AddVariable("X", 5);
    {
        TParser parser(&vars);
        parser.SetOwnsVariableService(false);
        parser.Parse("{+X,6}");
    }
    EXPECT_EQ(vars.GetVariable("X").toString(), "6");
}

TEST(TextParser, ReplacingAnOwnedServiceTakesTheNewOne)
{
    TParserFixture f;
    auto* other = new TVariableService;
    other->AddVariable("Age", 40);
    // Hands over ownership, so the test must not delete the new service. The fixture's Age was 66,
    // and reading 40 proves the switch.
    f.Parser->SetVariableService(other);
    EXPECT_EQ(f.Parser->Parse("{!Age}"), "40");
}

TEST(TextParserVariableService, TypesFromValues)
{
    TVariableService vars;
    vars.AddVariable("Num", 3.5);
    vars.AddVariable("Int", 3);
    vars.AddVariable("Bool", true);
    vars.AddVariable("Text", QStringLiteral("t"));
    vars.AddVariable("Date", QDate(2020, 1, 1));
    vars.AddVariable("Stamp", QDateTime(QDate(2020, 1, 1), QTime(9, 0)));
    // The given type wins over the one the value suggests, so this number is stored as "s".
    vars.AddVariable("Given", 7, "s");
    vars.AddVariable("List", QStringList{"a"});
    // An empty name adds nothing, so the count below stays at the eight expected entries.
    vars.AddVariable("", 1);
    const std::vector<std::pair<const char*, const char*>> expected = {{"Num", "f"},   {"Int", "f"},  {"Bool", "f"},
                                                                       {"Text", "s"},  {"Date", "d"}, {"Stamp", "d"},
                                                                       {"Given", "s"}, {"List", ""}};
    ASSERT_EQ(vars.Count(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        // Starts as a value no variable has, so a lookup that leaves the type untouched fails,
        // even for List, whose expected type is empty.
        QString type = "?";
        vars.GetVariable(expected[i].first, type);
        EXPECT_EQ(vars.GetName(static_cast<int>(i)), expected[i].first);
        EXPECT_EQ(type, expected[i].second) << expected[i].first;
    }
}

// Adding "AGE" after "Age" changes only the value: the count stays 1, the first spelling remains,
// and the type is still "f" although the value is now text.
TEST(TextParserVariableService, NamesIgnoreCaseAndExistingKeepTheirType)
{
    TVariableService vars;
    vars.AddVariable("Age", 66);
    vars.AddVariable("AGE", QStringLiteral("sixty"));
    ASSERT_EQ(vars.Count(), 1);
    QString type;
    EXPECT_EQ(vars.GetVariable("age", type).toString(), "sixty");
    EXPECT_EQ(type, "f");
    EXPECT_EQ(vars.GetName(0), "Age");

    vars.SetVariable("missing", 1);
    EXPECT_EQ(vars.Count(), 1);
    // The type variable still holds "f" from the earlier lookup, so the empty text checked next
    // proves that a failed lookup resets it.
    EXPECT_FALSE(vars.GetVariable("missing", type).isValid());
    EXPECT_EQ(type, "");
    EXPECT_EQ(vars.GetName(1), "");
    EXPECT_EQ(vars.GetName(-1), "");

    vars.RemoveVariable("aGe");
    EXPECT_FALSE(vars.VariableExists("Age"));
    vars.RemoveVariable("Age");   // nothing left to remove
    EXPECT_EQ(vars.Count(), 0);
}

// Changing and then clearing the source must leave the copy at 1, which shows that it holds
// variables of its own. "B" is a number typed "s", so a type worked out again from the value would
// come out as "f", and adding B before A tells kept order from sorted order.
TEST(TextParserVariableService, CopyHoldsEveryVariableInOrder)
{
    TVariableService vars;
    vars.AddVariable("B", 1, "s");
    vars.AddVariable("A", QStringLiteral("x"));
    TVariableService copy(vars);
    vars.SetVariable("B", 2);
    vars.Clear();
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.GetName(0), "B");
    EXPECT_EQ(copy.GetName(1), "A");
    QString type;
    EXPECT_EQ(copy.GetVariable("B", type).toInt(), 1);
    EXPECT_EQ(type, "s");
}

}   // namespace
