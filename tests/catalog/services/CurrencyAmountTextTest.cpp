/*
 * Checks how money text is edited, read and totalled. A field object judges each proposed edit
 * from the current text, the range and the replacement, and supplies the text shown when editing
 * begins; static functions handle the end of editing and turn the text into an optional decimal.
 * The expected symbol comes from the currency setting, which the last test changes before it
 * builds a field. Totals are checked as exact decimal sums.
 */
#include <gtest/gtest.h>

#include "catalog/services/CurrencyAmountText.h"
#include "catalog/services/ExpenseTotals.h"
#include "platform/ui/UTF16Text.h"
#include "store/AppSettingManager.h"
#include "store/ZVCurrencyList.h"
#include "tests/support/TestEnvironment.h"

namespace {
using CurrencyAmountTextTest = DrivloTest;

// Whether typing `typed` at the end of `text` is let through.
bool typing(const CurrencyAmountText& field, const std::string& text, const std::string& typed) {
    // Ranges count UTF-16 units, not bytes: a euro sign is one unit but three bytes in UTF-8.
    return field.acceptsChange(text, NSRange{UTF16Text::length(text), 0}, typed);
}

TEST_F(CurrencyAmountTextTest, AFieldKeepsItsSymbolOnePointAndItsDecimals) {
    // The constructor argument is the number of decimals allowed, so "$ 0.65" + "5" fits the rate
    // while "$ 12.34" + "5" is one digit too many for the amount.
    const CurrencyAmountText amount(2), rate(3);
    struct Case {
        const CurrencyAmountText& field;
        std::string text;
        std::string typed;
        bool accepted;
    } cases[] = {
        {amount, "$ 12.3", "4", true},  {amount, "$ 12.34", "5", false}, {amount, "$ 12.3", ".", false},
        {amount, "$ 12", ".", true},    {amount, "$ ", "7", true},       {rate, "$ 0.65", "5", true},
        {rate, "$ 0.655", "1", false},  {rate, "$ 0.6", ".", false},
    };
    for (const auto& c : cases) EXPECT_EQ(typing(c.field, c.text, c.typed), c.accepted) << c.text << " + " << c.typed;
    EXPECT_FALSE(amount.acceptsChange("$ 12", NSRange{0, 1}, "")) << "the symbol cannot be deleted";
    EXPECT_FALSE(amount.acceptsChange("$ 12", NSRange{0, 0}, "3")) << "nothing goes before the symbol";
}

// Edits at a caret anywhere in the text: the symbol and its blank stay in front.
TEST_F(CurrencyAmountTextTest, TheBlankAfterTheSymbolStaysWithIt) {
    const CurrencyAmountText amount(2);
    // The resulting text decides, not merely the characters touched: on "$ 12" replacing {1, 2}
    // with a blank gives "$ 2" and passes, while deleting {1, 1} would give "$12". A bare "$" has
    // no blank to protect, so a digit may follow it directly.
    struct Case {
        std::string text;
        NSRange range;
        std::string replacement;
        bool accepted;
    } cases[] = {
        {"$ 12", {1, 1}, "", false},  {"$ ", {1, 1}, "", false},    {"$ 12", {1, 0}, "5", false},
        {"$ 12", {0, 4}, "", false},  {"$ 12", {0, 4}, "7", false}, {"$ 12", {2, 2}, "", true},
        {"$ 12", {2, 0}, "3", true},  {"$ 12", {1, 2}, " ", true},  {"$", {1, 0}, "5", true},
        {"$", {1, 0}, " ", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(amount.acceptsChange(c.text, c.range, c.replacement), c.accepted)
            << c.text << " " << c.range << " \"" << c.replacement << "\"";
}

TEST_F(CurrencyAmountTextTest, EditingStartsAfterTheSymbolWhateverTheFieldShowed) {
    const CurrencyAmountText amount(2);
    EXPECT_EQ(amount.textAtBeginEditing(""), "$");
    // A zero amount is cleared down to the symbol so that typing starts afresh; any other amount
    // stays as it was.
    EXPECT_EQ(amount.textAtBeginEditing("$ 0.00"), "$ ");
    EXPECT_EQ(amount.textAtBeginEditing("$ 12.50"), "$ 12.50");
    // The fallback of a field left empty has no symbol; editing must not be locked out.
    EXPECT_EQ(CurrencyAmountText::textAtEndEditing("$"), "0.00");
    const std::string restarted = amount.textAtBeginEditing("0.00");
    EXPECT_EQ(restarted, "$ ");
    EXPECT_TRUE(typing(amount, restarted, "4"));
    EXPECT_EQ(CurrencyAmountText(3).textAtBeginEditing("$ 0.000"), "$ ");
}

TEST_F(CurrencyAmountTextTest, TheTypedNumberIsReadAsADecimalWithoutLosingCents) {
    // An `amount` of nullopt means the text holds no digit to read, which differs from a typed
    // zero. Reading stops at a second point, so "1.2.3" gives 1.2. At 131072 a 32-bit float moves
    // in steps of 1/64, so 131072.01 would come back as 131072.015625.
    struct Case {
        const char* text;
        std::optional<const char*> amount;
    } cases[] = {
        {"$ 131072.01", "131072.01"}, {"$ 99999999.99", "99999999.99"}, {"$ 12.", "12"},  {"$ .5", "0.5"},
        {"$ 12.34", "12.34"},         {"$", std::nullopt},              {"$ ", std::nullopt}, {"$ .", std::nullopt},
        {"0.00", "0"},                {"1.2.3", "1.2"},
    };
    for (const auto& c : cases) {
        auto read = CurrencyAmountText::amountFromText(c.text);
        if (c.amount)
            EXPECT_EQ(read, Decimal::fromString(*c.amount)) << c.text;
        else
            EXPECT_EQ(read, std::nullopt) << c.text;
    }
}

TEST_F(CurrencyAmountTextTest, TotalsAreExactDecimalSums) {
    ExpenseList expenses;
    // These amounts mix large values with single cents, so a sum kept in 32-bit floats would miss
    // 393216.45.
    for (const char* amount : {"131072.01", "0.01", "0.10", "262144.33"}) {
        auto expense = std::make_shared<ExpenseData>();
        expense->amount_ = Decimal::fromString(amount);
        expenses.push_back(expense);
    }
    expenses.push_back(std::make_shared<ExpenseData>());  // no amount counts as nothing
    EXPECT_EQ(totalOfExpenses(expenses), *Decimal::fromString("393216.45"));
    EXPECT_EQ(totalOfExpenses({}), Decimal::zero());
}

TEST_F(CurrencyAmountTextTest, ACurrencyCodeOutsideTheListShowsTheDollar) {
    // Codes match by case: "eur" falls back to the dollar although "EUR" has its own sign.
    for (const auto& [code, symbol] : std::vector<std::pair<std::string, std::string>>{
             {"EUR", "\u20AC"}, {"CAD", "$"}, {"GBP", "$"}, {"", "$"}, {"eur", "$"}}) {
        AppSettingManager::setCurrency(code);
        EXPECT_EQ(ZVCurrencyList::currentCurrencySymbol(), symbol) << code;
        EXPECT_EQ(CurrencyAmountText(2).text(Decimal::fromString("3.5")), symbol + " 3.50") << code;
    }
}
}  // namespace
