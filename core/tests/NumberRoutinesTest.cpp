// Number, text and INI-value routines.
#include "core/NumberRoutines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cfenv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

TEST(NumberRoutines, RoundMoneyTiesGoToTheEvenCent)
{
    // 0.125 is exact in binary, so this is a true tie between 12 and 13 cents and goes to 12. For
    // 0.135 the even neighbour is 14.
    EXPECT_EQ(RoundMoney(0.125), 0.12);
    EXPECT_EQ(RoundMoney(0.135), 0.14);
    EXPECT_EQ(RoundMoney(-0.125), -0.12);
    EXPECT_EQ(RoundMoney(0.12), 0.12);
    EXPECT_EQ(RoundMoney(1234.5678), 1234.57);
    EXPECT_EQ(RoundMoney(2.675), 2.67);   // the double is 2.67499999...
    EXPECT_EQ(RoundMoney(0), 0.0);
    EXPECT_TRUE(std::isnan(RoundMoney(std::numeric_limits<double>::quiet_NaN())));
    // A value this large has no cents, so it must come back unchanged instead of overflowing on
    // the way through whole cents.
    EXPECT_EQ(RoundMoney(1e300), 1e300);
    // A tolerance is needed because the extended result, turned into a double, need not be the
    // same double as the literal.
    EXPECT_NEAR(static_cast<double>(RoundMoneyExt(0.125L)), 0.12, 1e-15);
    EXPECT_NEAR(static_cast<double>(RoundMoneyExt(0.135L)), 0.14, 1e-15);
}

// The extended rounding, in its register way and its general way: ties to
// the even cent on both sides of zero, anything past a tie to the nearer
// cent, and what has no cents to round back as it came.
TEST(NumberRoutines, RoundMoneyExtTiesGoToTheEvenCentOnBothSides)
{
    struct Case
    {
        long double Value;
        // Written as a readable decimal; the loop turns it into the exact value to compare with.
        long double Rounded;
    };
    const long double inf = std::numeric_limits<long double>::infinity();
    // Values such as 0.015 and 0.025 are not exact in binary, unlike 0.125 and 0.375, which is why
    // they are absent from the rounding mode loop below. 90071992547409.375 is 9007199254740937.5
    // cents, a tie whose half needs more bits than a double has; it goes to the even 938 at the
    // end.
    const Case cases[] = {
        {0.0L, 0.0L},
        {0.005L, 0.0L},
        {0.015L, 0.02L},
        {0.025L, 0.02L},
        {0.125L, 0.12L},
        {0.375L, 0.38L},
        {2.5L, 2.5L},
        {0.1250001L, 0.13L},
        {0.1249999L, 0.12L},
        {-0.005L, 0.0L},
        {-0.015L, -0.02L},
        {-0.125L, -0.12L},
        {-0.375L, -0.38L},
        {-0.1250001L, -0.13L},
        {-0.0000001L, 0.0L},
        {1234567.125L, 1234567.12L},
        {-1234567.375L, -1234567.38L},
        {90071992547409.375L, 90071992547409.38L},
        // From 4e16 dollars there are no cents to round.
        {4.0e16L + 0.5L, 4.0e16L + 0.5L},
        {-5.0e16L - 0.25L, -5.0e16L - 0.25L},
        {inf, inf},
        {-inf, -inf},
    };
    const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    for (const Case& c : cases)
    {
        // The expected values as the rounding writes them: whole cents x 0.01.
        const bool noCents = !std::isfinite(c.Value) || std::fabs(c.Value) >= 4.0e16L;
        // Twelve times 0.01L need not be the same extended number as 0.12L, and the comparison is
        // exact, so the expected value is built in the same way as the result. The noCents test
        // also keeps infinities away from llround, which has no usable answer for them. Below 4e16
        // the cents stay under 4e18 and fit 64 bits.
        const long double want = noCents ? c.Rounded : static_cast<long double>(std::llround(c.Rounded * 100)) * 0.01L;
        EXPECT_EQ(RoundMoneyExt(c.Value), want) << static_cast<double>(c.Value);
        EXPECT_EQ(RoundMoneyExtGeneral(c.Value), want) << static_cast<double>(c.Value);
    }
    // Under any FPU rounding mode the same cents, for amounts whose
    // hundredfold is exact (the mode would move any other product first).
    const int saved = std::fegetround();
    for (const int mode : modes)
    {
        std::fesetround(mode);
        // The expected product is worked out inside the loop because the current mode also affects
        // the multiplication by 0.01L. 0.015625 is 1.5625 cents, exact but no tie: it must give 2
        // cents even when the mode rounds down.
        for (const Case& c : {Case{0.125L, 0.12L}, Case{0.375L, 0.38L}, Case{-0.125L, -0.12L}, Case{-0.375L, -0.38L},
                              Case{2.5L, 2.5L}, Case{0.015625L, 0.02L}})
            EXPECT_EQ(RoundMoneyExt(c.Value), static_cast<long double>(std::llround(c.Rounded * 100)) * 0.01L)
                << "mode " << mode << ", " << static_cast<double>(c.Value);
    }
    // The rounding mode belongs to the thread and would change the arithmetic of later tests. The
    // loop uses EXPECT, which does not return on failure, so this line is reached.
    std::fesetround(saved);
    EXPECT_TRUE(std::isnan(RoundMoneyExt(std::numeric_limits<long double>::quiet_NaN())));
}

TEST(NumberRoutines, RoundMoneyExtAgreesWithTheGeneralRounding)
{
    // Amounts and their shares as the projections round them: money times
    // growth factors and reciprocals.
    std::mt19937_64 random(20261218);
    // Raw values are ten-thousandths, so this range covers amounts from minus to plus 100 million.
    std::uniform_int_distribution<std::int64_t> raw(-1'000'000'000'000LL, 1'000'000'000'000LL);
    std::uniform_real_distribution<double> factor(-1.5, 1.5);
    // The fixed seed makes every run test the same amounts. ASSERT stops at the first difference,
    // which avoids up to 200000 messages.
    for (int i = 0; i < 200000; ++i)
    {
        const long double value = Currency::FromRaw(raw(random)).ToExtended() * factor(random);
        ASSERT_EQ(RoundMoneyExt(value), RoundMoneyExtGeneral(value)) << static_cast<double>(value);
    }
}

TEST(NumberRoutines, RoundCurrencyToCents)
{
    // 100 raw units are one cent. 1250 is 12.5 cents and goes to 12, 1350 goes to 14 and 1650 to
    // 16, but 1251 is past the tie and goes to 13. Negative amounts mirror this.
    EXPECT_EQ(RoundCurrencyToCents(Currency::FromRaw(1250)).Raw(), 1200);
    EXPECT_EQ(RoundCurrencyToCents(Currency::FromRaw(1350)).Raw(), 1400);
    EXPECT_EQ(RoundCurrencyToCents(Currency::FromRaw(1650)).Raw(), 1600);
    EXPECT_EQ(RoundCurrencyToCents(Currency::FromRaw(1251)).Raw(), 1300);
    EXPECT_EQ(RoundCurrencyToCents(Currency::FromRaw(-1250)).Raw(), -1200);
    EXPECT_EQ(RoundCurrencyToCents(Currency::FromRaw(-1350)).Raw(), -1400);
    EXPECT_EQ(RoundCurrencyToCents(Currency::FromRaw(-1251)).Raw(), -1300);
    EXPECT_EQ(RoundCurrencyToCents(Currency::FromRaw(123456789)).Raw(), 123456800);
    EXPECT_EQ(RoundCurrencyToCents(Currency(12)), Currency(12));
}

TEST(NumberRoutines, TolerantComparisons)
{
    // Doubles about 0.0001 apart still count as the same; 0.00011 is too much.
    EXPECT_TRUE(DoubleValuesSame(1.0, 1.0001));
    EXPECT_FALSE(DoubleValuesSame(1.0, 1.00011));
    EXPECT_TRUE(DoubleValuesDiffer(1.0, 1.00011));
    // The currency tolerance is one full cent, 100 raw units, with the limit included: 100 apart
    // is the same, 101 is not, in either order.
    EXPECT_TRUE(CurrencyValuesSame(Currency::FromRaw(100000), Currency::FromRaw(100100)));
    EXPECT_FALSE(CurrencyValuesSame(Currency::FromRaw(100000), Currency::FromRaw(100101)));
    EXPECT_FALSE(CurrencyValuesSame(Currency::FromRaw(100101), Currency::FromRaw(100000)));
    EXPECT_TRUE(CurrencyValuesDiffer(Currency::FromRaw(100000), Currency::FromRaw(100101)));
    // The tolerance is absolute, so a cent is still the limit at a million.
    EXPECT_TRUE(CurrencyValuesSame(Currency(1000000), Currency(1000000.01)));
}

TEST(NumberRoutines, MinMax)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(MaxDouble(1, 2), 2);
    EXPECT_EQ(MinDouble(1, 2), 1);
    // Comparisons with NaN are false, and the first argument then comes back. The order of the
    // arguments therefore decides whether a NaN gets through.
    EXPECT_EQ(MaxDouble(1, nan), 1);
    EXPECT_EQ(MinDouble(1, nan), 1);
    EXPECT_TRUE(std::isnan(MaxDouble(nan, 1)));
    EXPECT_EQ(MaxInt(-3, 2), 2);
    EXPECT_EQ(MinInt(-3, 2), -3);
}

TEST(NumberRoutines, RatesAndInterpolation)
{
    // The first argument is the number of periods, the second the yearly rate in percent: 12
    // percent over 12 periods is the twelfth root of 1.12 less 1, about 0.95 percent each.
    EXPECT_DOUBLE_EQ(DeannualizeRate(12, 12), std::pow(1.12, 1.0 / 12) - 1);
    EXPECT_NEAR(DeannualizeRate(1, 5), 0.05, 1e-15);
    // Zero periods count as one, which avoids the exponent 1/0.
    EXPECT_DOUBLE_EQ(DeannualizeRate(0, 5), 0.05);

    EXPECT_EQ(Interpolate2D(0, 0, 1, 2, 3, 4), 1);
    // Two negative fractions give the first corner, where plain extrapolation would give 1 - 2 - 1
    // = -2.
    EXPECT_EQ(Interpolate2D(-1, -1, 1, 2, 3, 4), 1);
    // The second fraction moves between neighbours (10 to 20) and the first between the pairs (10
    // to 30). At 0.5 and 0.5 this is 10 + 10 + 5 = 25.
    EXPECT_DOUBLE_EQ(Interpolate2D(0, 0.5, 10, 20, 30, 40), 15);
    EXPECT_DOUBLE_EQ(Interpolate2D(0.5, 0, 10, 20, 30, 40), 20);
    EXPECT_DOUBLE_EQ(Interpolate2D(0.5, 0.5, 10, 20, 30, 40), 25);
    EXPECT_DOUBLE_EQ(Interpolate2D(1, 1, 10, 20, 30, 40), 40);
    // Above 1 the line simply goes on: 10 + 2 x 20 = 50.
    EXPECT_DOUBLE_EQ(Interpolate2D(2, 0, 10, 20, 30, 40), 50);   // not limited
}

TEST(NumberRoutines, SmallTests)
{
    EXPECT_TRUE(IsNotOne(0));
    EXPECT_FALSE(IsNotOne(1));
    EXPECT_TRUE(IntInArray(3, {1, 2, 3}));
    EXPECT_FALSE(IntInArray(4, {1, 2, 3}));
    EXPECT_FALSE(IntInArray(4, {}));
    std::vector<int> v{5, 6};
    EXPECT_TRUE(IntInValues(6, v));
    EXPECT_FALSE(IntInValues(7, v));
    EXPECT_TRUE(IntInValues(1, {1}));
    EXPECT_TRUE(IsCalcPopupKey(QLatin1Char('(')));
    EXPECT_TRUE(IsCalcPopupKey(QChar(13)));
    EXPECT_FALSE(IsCalcPopupKey(QLatin1Char(')')));
}

TEST(NumberRoutines, TrimmedNumberTexts)
{
    // The second argument is the largest number of decimals; zeros at the end, and a bare point,
    // are dropped.
    EXPECT_EQ(FormatTrimmedValue(2.5, 3), QStringLiteral("2.5"));
    EXPECT_EQ(FormatTrimmedValue(3.0, 2), QStringLiteral("3"));
    EXPECT_EQ(FormatTrimmedValue(12, 0), QStringLiteral("12"));
    EXPECT_EQ(FormatTrimmedPercent(2.5, 2), QStringLiteral("2.5%"));
    EXPECT_EQ(FormatTrimmedPercent(7, 2), QStringLiteral("7%"));
    // Without a decimal point the zeros belong to the number: trimming them would turn 100 into 1.
    EXPECT_EQ(TrimTrailingZeros(QStringLiteral("100")), QStringLiteral("100"));
    EXPECT_EQ(TrimTrailingZeros(QStringLiteral("1.500")), QStringLiteral("1.5"));
    EXPECT_EQ(TrimTrailingZeros(QStringLiteral("10.00")), QStringLiteral("10"));

    EXPECT_EQ(FormatTrimmedDollar(1234), QStringLiteral("$1,234"));
    // Cents are shown in full or not at all, so it is .50 and not .5. The minus sign stands before
    // the dollar sign.
    EXPECT_EQ(FormatTrimmedDollar(1234.5), QStringLiteral("$1,234.50"));
    EXPECT_EQ(FormatTrimmedDollar(-1234.5), QStringLiteral("-$1,234.50"));
    EXPECT_EQ(FormatTrimmedDollar(-1234), QStringLiteral("-$1,234"));
    EXPECT_EQ(FormatTrimmedDollar(0), QStringLiteral("$0"));

    EXPECT_FALSE(IsNotPlainDecimal(QStringLiteral("12.5")));
    EXPECT_FALSE(IsNotPlainDecimal(QStringLiteral(" 12.5 ")));
    // Empty text passes as plain, so a caller that needs a number must test for that itself.
    EXPECT_FALSE(IsNotPlainDecimal(QString()));
    EXPECT_TRUE(IsNotPlainDecimal(QStringLiteral("1.2.3")));
    EXPECT_TRUE(IsNotPlainDecimal(QStringLiteral("-1")));
    EXPECT_TRUE(IsNotPlainDecimal(QStringLiteral("1,000")));
}

TEST(NumberRoutines, FormatByteSize)
{
    EXPECT_EQ(FormatByteSize(0), QStringLiteral("0 bytes"));
    // A unit is left only when its limit is exceeded: exactly 1024 stays in bytes and exactly 1024
    // x 1024 stays in kb, while one byte more gives MB.
    EXPECT_EQ(FormatByteSize(1024), QStringLiteral("1024 bytes"));
    EXPECT_EQ(FormatByteSize(1536), QStringLiteral("1.5 kb"));
    EXPECT_EQ(FormatByteSize(1024 * 1024), QStringLiteral("1,024.0 kb"));
    EXPECT_EQ(FormatByteSize(1024 * 1024 + 1), QStringLiteral("1.0 MB"));
    // The LL suffix makes the whole product 64 bits wide; as int it would overflow.
    EXPECT_EQ(FormatByteSize(5LL * 1024 * 1024 * 1024), QStringLiteral("5.0 GB"));
    EXPECT_EQ(FormatByteSize(3LL * 1024 * 1024 * 1024 * 1024), QStringLiteral("3.0 TB"));
    // TB is the largest unit, so bigger sizes just get a bigger number.
    EXPECT_EQ(FormatByteSize(2048LL * 1024 * 1024 * 1024 * 1024), QStringLiteral("2,048.0 TB"));
}

TEST(NumberRoutines, OrdinalText)
{
    // The last two digits are judged before the last one: 112 ends in 12 and takes "th", although
    // 2 alone would give "nd".
    EXPECT_EQ(OrdinalText(11), QStringLiteral("11th"));
    EXPECT_EQ(OrdinalText(21), QStringLiteral("21st"));
    EXPECT_EQ(OrdinalText(112), QStringLiteral("112th"));
    EXPECT_EQ(OrdinalText(0), QStringLiteral("0th"));
    EXPECT_EQ(OrdinalText(1), QStringLiteral("1st"));
    EXPECT_EQ(OrdinalText(22), QStringLiteral("22nd"));
    EXPECT_EQ(OrdinalText(103), QStringLiteral("103rd"));
    EXPECT_EQ(OrdinalText(40), QStringLiteral("40th"));
    EXPECT_EQ(OrdinalText(13), QStringLiteral("13th"));
}

TEST(NumberRoutines, CharacterRoutines)
{
    EXPECT_EQ(CountChar(QLatin1Char('a'), QStringLiteral("banana")), 3);
    EXPECT_EQ(EnsureLeadingChar(QStringLiteral("abc"), QLatin1Char('/')), QStringLiteral("/abc"));
    EXPECT_EQ(EnsureLeadingChar(QStringLiteral("/abc"), QLatin1Char('/')), QStringLiteral("/abc"));
    EXPECT_EQ(EnsureLeadingChar(QString(), QLatin1Char('x')), QStringLiteral("x"));

    EXPECT_EQ(RemoveChars(QStringLiteral("abcabc"), QStringLiteral("ab")), QStringLiteral("cc"));
    // A colon in second place, as after a drive letter, is kept; the later one is removed.
    EXPECT_EQ(RemoveChars(QStringLiteral("C:\\a:b"), QStringLiteral(":")), QStringLiteral("C:\\ab"));
    // Characters are taken in order: the colon is judged after "(" is gone.
    EXPECT_EQ(RemoveChars(QStringLiteral("(C:x:y"), QStringLiteral("(:")), QStringLiteral("C:xy"));
    EXPECT_EQ(StripCharsIgnoreCase(QStringLiteral("Banana"), QStringLiteral("aN")), QStringLiteral("B"));
    // The slash goes too, so folder and name run together. Blanks, the dot and the drive's colon
    // stay.
    EXPECT_EQ(CleanFileName(QStringLiteral("C:Report (2024)/Smith's #1?.pdf")),
              QStringLiteral("C:Report 2024Smiths 1.pdf"));
    EXPECT_EQ(CleanFileName(QStringLiteral("a\"b\\c!@$%^&*+=,d")), QStringLiteral("abcd"));

    // Letters after the first in a word are lowered, and double blanks are kept.
    EXPECT_EQ(ProperCaseText(QStringLiteral("hELLO wORLD  x")), QStringLiteral("Hello World  X"));
    EXPECT_EQ(ProperCaseText(QString()), QString());

    EXPECT_TRUE(LooksLikeEmail(QStringLiteral("a@b.com")));
    EXPECT_TRUE(LooksLikeEmail(QStringLiteral("a@b.c")));
    // The dot must come after the at sign, with at least one character behind it; the dot here
    // stands before it.
    EXPECT_FALSE(LooksLikeEmail(QStringLiteral("a.b@com")));
    EXPECT_FALSE(LooksLikeEmail(QStringLiteral("a@b.")));
    EXPECT_FALSE(LooksLikeEmail(QStringLiteral("ab.com")));

    EXPECT_EQ(MaskSSNDigits(QStringLiteral("123-45-6789")), QStringLiteral("123-45-XXXX"));
    EXPECT_EQ(MaskSSNDigits(QStringLiteral("123")), QStringLiteral("XXX"));
    EXPECT_EQ(MaskSSNDigits(QStringLiteral("12-3")), QStringLiteral("XX-X"));
    // The mask covers the last four characters, not the last four digits, and replaces only digits
    // among them. The last four here are "9abc", so 9 alone becomes X.
    EXPECT_EQ(MaskSSNDigits(QStringLiteral("6789abc")), QStringLiteral("678Xabc"));
}

TEST(NumberRoutines, AddressLines)
{
    // The zip depends on the state: without a state it is left out even when given.
    EXPECT_EQ(FormatCityStateZip(QStringLiteral("Austin"), QString(), QStringLiteral("78701")),
              QStringLiteral("Austin"));
    EXPECT_EQ(FormatCityStateZip(QStringLiteral(" Austin "), QStringLiteral(" TX"), QStringLiteral("78701 ")),
              QStringLiteral("Austin, TX  78701"));
    EXPECT_EQ(FormatCityStateZip(QStringLiteral("Austin"), QStringLiteral("TX"), QString()),
              QStringLiteral("Austin, TX"));
    // A blank city empties the whole line, whatever the state and zip hold.
    EXPECT_EQ(FormatCityStateZip(QStringLiteral("  "), QStringLiteral("TX"), QStringLiteral("1")), QString());
    // Every line ends with a line break, including the last, and an empty street adds no blank
    // line.
    EXPECT_EQ(FormatAddressLines(QStringLiteral(" 1 Main St "), QStringLiteral("Austin"), QStringLiteral("TX"),
                                 QStringLiteral("78701")),
              QStringLiteral("1 Main St\r\nAustin, TX  78701\r\n"));
    EXPECT_EQ(FormatAddressLines(QString(), QStringLiteral("Austin"), QString(), QString()),
              QStringLiteral("Austin\r\n"));
    EXPECT_EQ(FormatAddressLines(QString(), QString(), QString(), QString()), QString());
}

TEST(NumberRoutines, GetUniqueFileName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pattern = dir.filePath(QStringLiteral("Report%d.txt"));
    // The number starts at 1 and rises until no file of that name exists.
    EXPECT_EQ(GetUniqueFileName(pattern), dir.filePath(QStringLiteral("Report1.txt")));
    for (const char* name : {"Report1.txt", "Report2.txt"})
    {
        // Opening for writing creates the file, and it is closed at the end of each pass. Only its
        // existence matters.
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(GetUniqueFileName(pattern), dir.filePath(QStringLiteral("Report3.txt")));
    EXPECT_EQ(GetUniqueFileName(dir.filePath(QStringLiteral("R%03d.txt"))), dir.filePath(QStringLiteral("R001.txt")));
    // A doubled percent sign becomes a single one, and the number goes in at the real placeholder.
    EXPECT_EQ(GetUniqueFileName(dir.filePath(QStringLiteral("100%%_%d"))), dir.filePath(QStringLiteral("100%_1")));
    // No placeholder: the pattern itself, even when it exists.
    EXPECT_EQ(GetUniqueFileName(dir.filePath(QStringLiteral("Report1.txt"))),
              dir.filePath(QStringLiteral("Report1.txt")));
    // Other "%" sequences are copied, never handed to a formatter.
    EXPECT_EQ(GetUniqueFileName(dir.filePath(QStringLiteral("%s%n%d"))), dir.filePath(QStringLiteral("%s%n1")));
}

TEST(NumberRoutines, States)
{
    EXPECT_EQ(GetStateName(48), QStringLiteral("Washington DC"));
    EXPECT_EQ(GetStateAbbreviation(48), QStringLiteral("DC"));
    // Ids from 100 on stand for groups that are not states: 100 has a name but no abbreviation.
    EXPECT_EQ(GetStateName(100), QStringLiteral("Federal"));
    EXPECT_EQ(GetStateAbbreviation(100), QString());
    EXPECT_EQ(GetStateName(999), QString());
    EXPECT_EQ(GetStateAbbreviation(-5), QString());
    EXPECT_EQ(GetStateIDByText(QStringLiteral("tx")), 43);
    EXPECT_EQ(GetStateIDByText(QStringLiteral("Texas")), 43);
    EXPECT_EQ(GetStateIDByText(QStringLiteral("TEXAS")), 43);
    // A name or abbreviation must match in full, in either case; the start of a name is not
    // enough.
    EXPECT_EQ(GetStateIDByText(QStringLiteral("Tex")), -1);
    EXPECT_EQ(GetStateIDByText(QStringLiteral("dc")), 48);
    EXPECT_EQ(GetStateIDByText(QStringLiteral("generic plans")), 101);
    // Entry 100 has an empty abbreviation, yet empty text must give -1 and not 100.
    EXPECT_EQ(GetStateIDByText(QString()), -1);
}

TEST(NumberRoutines, INIValues)
{
    // A blank becomes a plus sign, so a real plus has to be written as %2B, or decoding would turn
    // it into a blank.
    EXPECT_EQ(EncodeINIValue(QStringLiteral("a b%")), QStringLiteral("a+b%25"));
    EXPECT_EQ(DecodeINIValue(QStringLiteral("a+b%25")), QStringLiteral("a b%"));
    EXPECT_EQ(EncodeINIValue(QStringLiteral("\t\r\n")), QStringLiteral("%09%0D%0A"));
    EXPECT_EQ(EncodeINIValue(QStringLiteral("~!@#$%^&*()_+|\\=-}{][\"':;?/>.<,`")),
              QStringLiteral(
                  "%7E%21%40%23%24%25%5E%26%2A%28%29%5F%2B%7C%5C%3D%2D%7D%7B%5D%5B%22%27%3A%3B%3F%2F%3E%2E%3C%2C%60"));
    // Letters outside ASCII are not escaped.
    EXPECT_EQ(EncodeINIValue(QStringLiteral("Az09é")), QStringLiteral("Az09é"));
    EXPECT_EQ(DecodeINIValue(QStringLiteral("%4a%4A")), QStringLiteral("JJ"));
    // Not an escape: copied as it is.
    EXPECT_EQ(DecodeINIValue(QStringLiteral("100%")), QStringLiteral("100%"));
    EXPECT_EQ(DecodeINIValue(QStringLiteral("%4")), QStringLiteral("%4"));
    EXPECT_EQ(DecodeINIValue(QStringLiteral("%zz")), QStringLiteral("%zz"));
    // The third sample contains blanks, a plus and a percent sign, the characters that the
    // encoding itself uses.
    for (const QString& s : {QStringLiteral(""), QStringLiteral("plain"), QStringLiteral("a + b = c; 100% \"x\"\x01"),
                             QStringLiteral("é ü ß")})
        EXPECT_EQ(DecodeINIValue(EncodeINIValue(s)), s);
}

TEST(NumberRoutines, ScramblePassword)
{
    EXPECT_EQ(PasswordScrambleKey(), DefaultPasswordScrambleKey());
    EXPECT_EQ(DefaultPasswordScrambleKey().size(), 20);
    const QString samples[] = {QString(), QStringLiteral("a"), QStringLiteral("Secret#123"),
                               QStringLiteral("a very long password of more than twenty characters"),
                               QStringLiteral("pässwörd")};
    for (const QString& p : samples)
    {
        // Each character is combined with a key character by exclusive or, so a second pass with
        // the same key brings the text back.
        EXPECT_EQ(ScramblePassword(ScramblePassword(p)), p);
        // The stored form of earlier versions reads back.
        EXPECT_EQ(ScramblePassword(DecodeINIValue(EncodeINIValue(ScramblePassword(p)))), p);
        if (!p.isEmpty())
        {
            EXPECT_NE(ScramblePassword(p), p);
        }
    }

    // The key must have the right length; a refused key leaves the current one in force.
    EXPECT_FALSE(SetPasswordScrambleKey(QStringLiteral("short")));
    EXPECT_EQ(PasswordScrambleKey(), DefaultPasswordScrambleKey());
    const QString key = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    ASSERT_TRUE(SetPasswordScrambleKey(key));
    EXPECT_EQ(PasswordScrambleKey(), key);
    // Position 1 uses the key's index 1, position 20 its index 0.
    const QString text(20, QLatin1Char('a'));
    const QString s = ScramblePassword(text);
    EXPECT_EQ(s.at(0).unicode(), 'a' ^ 'B');
    // With the key's letters A to T at 0 to 19, position 19 takes index 19, the T, before position
    // 20 wraps to A.
    EXPECT_EQ(s.at(18).unicode(), 'a' ^ 'T');
    EXPECT_EQ(s.at(19).unicode(), 'a' ^ 'A');
    EXPECT_EQ(ScramblePassword(s), text);
    // The key is shared by the whole program, so it must be put back for the tests that run later.
    ASSERT_TRUE(SetPasswordScrambleKey(DefaultPasswordScrambleKey()));
}

TEST(NumberRoutines, VariantToIntDef)
{
    EXPECT_EQ(VariantToIntDef(QVariant(), 7), 7);
    EXPECT_EQ(VariantToIntDef(QVariant::fromValue(nullptr), 7), 7);
    EXPECT_EQ(VariantToIntDef(QVariant(42), 7), 42);
    // Halves go to the even number: 2.5 gives 2 and 3.5 gives 4. Other fractions go to the
    // nearest, so -2.6 gives -3.
    EXPECT_EQ(VariantToIntDef(QVariant(2.5), 7), 2);
    EXPECT_EQ(VariantToIntDef(QVariant(3.5), 7), 4);
    EXPECT_EQ(VariantToIntDef(QVariant(-2.6), 7), -3);
    EXPECT_EQ(VariantToIntDef(QVariant(QStringLiteral("12")), 7), 12);
    EXPECT_EQ(VariantToIntDef(QVariant(QStringLiteral("abc")), 7), 7);
    EXPECT_EQ(VariantToIntDef(QVariant(QString()), 7), 7);
    EXPECT_EQ(VariantToIntDef(QVariant(QStringLiteral("")), 7), 7);
    // A number too large for int gives the default and is not cut to its lower bits.
    EXPECT_EQ(VariantToIntDef(QVariant(qlonglong(1000000000000LL)), 7), 7);
    EXPECT_EQ(VariantToIntDef(QVariant(1e12), 7), 7);
    EXPECT_EQ(VariantToIntDef(QVariant(true), 7), 1);
}

TEST(NumberRoutines, VariantToFloatDef)
{
    // Unlike VariantToIntDef, nothing and empty text give 0 here, not the default; the default is
    // for text that is no number.
    EXPECT_EQ(VariantToFloatDef(QVariant(), 7.5), 0);
    EXPECT_EQ(VariantToFloatDef(QVariant::fromValue(nullptr), 7.5), 0);
    EXPECT_EQ(VariantToFloatDef(QVariant(QStringLiteral("")), 7.5), 0);
    EXPECT_EQ(VariantToFloatDef(QVariant(QStringLiteral("abc")), 7.5), 7.5);
    EXPECT_EQ(VariantToFloatDef(QVariant(QStringLiteral("2.5")), 7.5), 2.5);
    EXPECT_EQ(VariantToFloatDef(QVariant(3), 7.5), 3.0);
    EXPECT_EQ(VariantToFloatDef(QVariant(0.1), 7.5), 0.1);
}

TEST(NumberRoutines, VariantToText)
{
    EXPECT_EQ(VariantToText(QVariant()), QString());
    EXPECT_EQ(VariantToText(QVariant::fromValue(nullptr)), QString());
    EXPECT_EQ(VariantToText(QVariant(0.1)), QStringLiteral("0.1"));
    EXPECT_EQ(VariantToText(QVariant(42)), QStringLiteral("42"));
    EXPECT_EQ(VariantToText(QVariant(QStringLiteral("x"))), QStringLiteral("x"));
    // Booleans are written with a capital, unlike Qt's own "true".
    EXPECT_EQ(VariantToText(QVariant(true)), QStringLiteral("True"));
}

TEST(NumberRoutines, VariantToEnumValue)
{
    EXPECT_EQ(VariantToEnumValue(0, 3, QVariant(2)), QVariant(2));
    // A value outside the bounds gives the lower bound, as do null and text that is no number.
    EXPECT_EQ(VariantToEnumValue(0, 3, QVariant(5)), QVariant(0));
    EXPECT_EQ(VariantToEnumValue(0, 3, QVariant(-1)), QVariant(0));
    EXPECT_EQ(VariantToEnumValue(1, 3, QVariant()), QVariant(1));
    EXPECT_EQ(VariantToEnumValue(1, 3, QVariant::fromValue(nullptr)), QVariant(1));
    // 256 is refused although the upper bound is 300: values above 255, the most a byte holds,
    // count as out of range.
    EXPECT_EQ(VariantToEnumValue(1, 300, QVariant(256)), QVariant(1));
    EXPECT_EQ(VariantToEnumValue(1, 300, QVariant(255)), QVariant(255));
    // The value itself is returned, not a converted copy.
    EXPECT_EQ(VariantToEnumValue(0, 3, QVariant(QStringLiteral("2"))), QVariant(QStringLiteral("2")));
    EXPECT_EQ(VariantToEnumValue(0, 3, QVariant(QStringLiteral("x"))), QVariant(0));
}
