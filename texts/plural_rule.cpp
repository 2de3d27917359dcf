/*
 * Computes which plural form a count takes by reading a C-like expression in `n` once, from left
 * to right. Each level of precedence has a method that asks the next tighter one for its operands,
 * from conditional() down to primary(), where a parenthesis leads back to conditional(). They
 * share the cursor at_ and the flag failed_. A failure does not end the reading at once: the
 * methods still return numbers, which mean nothing, and whole() turns them into no result.
 */
#include "texts/plural_rule.h"

#include <cctype>

namespace tw::words
{
namespace
{

// A recursive descent through C's precedence, evaluating as it goes: a
// rule is a few dozen characters and has no side effects, so both arms of a
// "?:" may be evaluated. The recursion is bounded: every nesting passes
// conditional() or a "!", which refuse a rule nested deeper than 64.
// NOLINTBEGIN(misc-no-recursion)
class Evaluator
{
public:
    Evaluator(std::string_view rule, uint64_t n)
        : rule_(rule)
        , n_(n)
    {
    }

    std::optional<uint64_t> whole()
    {
        const uint64_t value = conditional();
        skipSpaces();
        // Text left over refuses the rule too: "2 n" gives 2, then stops at the "n".
        if (failed_ || at_ < rule_.size())
            return std::nullopt;
        return value;
    }

private:
    std::string_view rule_;
    uint64_t n_;
    size_t at_ = 0;
    bool failed_ = false;
    int depth_ = 0;

    void skipSpaces()
    {
        while (at_ < rule_.size() && std::isspace(static_cast<unsigned char>(rule_[at_])) != 0)
            ++at_;
    }
    // Spaces are skipped even when the token does not match. at_ moves only past matched text, so
    // it never exceeds the size and substr() cannot throw.
    bool take(std::string_view token)
    {
        skipSpaces();
        if (rule_.substr(at_, token.size()) != token)
            return false;
        at_ += token.size();
        return true;
    }
    // "<" but not "<=", "!" but not "!=", "=" never alone.
    bool takeOnly(char c, char notFollowedBy)
    {
        skipSpaces();
        if (at_ >= rule_.size() || rule_[at_] != c)
            return false;
        if (at_ + 1 < rule_.size() && rule_[at_ + 1] == notFollowedBy)
            return false;
        ++at_;
        return true;
    }

    uint64_t conditional()
    {
        if (++depth_ > 64) { // deeper than any language's rule: refuse, do not exhaust the stack
            failed_ = true;
            return 0;
        }
        const uint64_t condition = logicalOr();
        uint64_t value = condition;
        if (take("?")) {
            const uint64_t ifTrue = conditional();
            if (!take(":"))
                failed_ = true;
            // Reading the last arm with conditional() groups a chain to the right: for n = 2,
            // "n==1 ? 0 : n==2 ? 1 : 2" gives 1.
            const uint64_t ifFalse = conditional();
            value = condition != 0 ? ifTrue : ifFalse;
        }
        --depth_;
        return value;
    }
    uint64_t logicalOr()
    {
        uint64_t value = logicalAnd();
        while (take("||")) {
            // Read before it is combined: C++'s own || would skip the call when `value` is nonzero
            // and leave the operand unread in the rule.
            const uint64_t right = logicalAnd();
            value = (value != 0 || right != 0) ? 1 : 0;
        }
        return value;
    }
    uint64_t logicalAnd()
    {
        uint64_t value = equality();
        while (take("&&")) {
            const uint64_t right = equality();
            value = (value != 0 && right != 0) ? 1 : 0;
        }
        return value;
    }
    uint64_t equality()
    {
        uint64_t value = relation();
        for (;;) {
            if (take("=="))
                value = value == relation() ? 1 : 0;
            else if (take("!="))
                value = value != relation() ? 1 : 0;
            else
                return value;
        }
    }
    uint64_t relation()
    {
        uint64_t value = sum();
        for (;;) {
            if (take("<="))
                value = value <= sum() ? 1 : 0;
            else if (take(">="))
                value = value >= sum() ? 1 : 0;
            else if (takeOnly('<', '='))
                value = value < sum() ? 1 : 0;
            else if (takeOnly('>', '='))
                value = value > sum() ? 1 : 0;
            else
                return value;
        }
    }
    // Unsigned arithmetic wraps below zero: for n = 1, "n - 2" is the largest uint64_t, so "n - 2
    // < 3" is false.
    uint64_t sum()
    {
        uint64_t value = product();
        for (;;) {
            if (take("+"))
                value += product();
            else if (take("-"))
                value -= product();
            else
                return value;
        }
    }
    uint64_t product()
    {
        uint64_t value = unary();
        for (;;) {
            if (take("*")) {
                value *= unary();
            } else if (take("/") || take("%")) {
                // Looked up before unary() moves at_ past the operator.
                const bool remainder = rule_[at_ - 1] == '%';
                const uint64_t right = unary();
                // Holds in an arm that is not chosen as well: for n = 0, "n == 0 ? 0 : 10 / n" is
                // refused.
                if (right == 0) {
                    failed_ = true;
                    return 0;
                }
                value = remainder ? value % right : value / right;
            } else {
                return value;
            }
        }
    }
    uint64_t unary()
    {
        if (!takeOnly('!', '='))
            return primary();
        if (++depth_ > 64) {
            failed_ = true;
            return 0;
        }
        const uint64_t value = unary() == 0 ? 1 : 0;
        --depth_;
        return value;
    }
    uint64_t primary()
    {
        if (take("(")) {
            const uint64_t value = conditional();
            if (!take(")"))
                failed_ = true;
            return value;
        }
        if (take("n"))
            return n_;
        skipSpaces();
        // An empty rule, or one cut off as in "n ==", fails here for want of an operand.
        if (at_ >= rule_.size() || std::isdigit(static_cast<unsigned char>(rule_[at_])) == 0) {
            failed_ = true;
            return 0;
        }
        uint64_t value = 0;
        while (at_ < rule_.size() && std::isdigit(static_cast<unsigned char>(rule_[at_])) != 0)
            value = value * 10 + uint64_t(rule_[at_++] - '0');
        return value;
    }
};
// NOLINTEND(misc-no-recursion)

} // namespace

// A bare number is a rule as well, which is how MoCatalog::read() gets the count of forms. The
// result is not held to that count; findPlural() compares the two.
std::optional<uint64_t> pluralIndex(std::string_view rule, uint64_t n)
{
    return Evaluator(rule, n).whole();
}

} // namespace tw::words
