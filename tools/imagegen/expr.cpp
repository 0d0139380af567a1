/*
 * Computes the value of an arithmetic expression while reading it, without building a tree. Each
 * level of the parser asks the next tighter level for its operands and returns with i_ behind the
 * text it used, and parentheses and arguments start again at the loosest level. Names that are not
 * built in come from the caller's lookup. Blanks are not skipped, so a space counts as an
 * unexpected character. Syntax errors, unknown names and divisions by zero end in a
 * std::runtime_error that quotes the text and the position.
 */
#include "tools/imagegen/expr.h"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace imagegen {

namespace {

constexpr double kDeg = M_PI / 180.0;

// Recursive descent, lowest precedence first: choice, or, and, comparison, sum, product, unary,
// primary.
class Parser {
public:
    // Text and lookup are held by reference and must outlive the parser.
    Parser(const std::string& t, const NameLookup& n) : s_(t), names_(n) {}

    double parse() {
        double v = choice();
        // A valid expression may be followed by text that no level could use, as in "1)", so the
        // end has to be checked.
        if (i_ != s_.size()) fail("unexpected '" + std::string(1, s_[i_]) + "'");
        return v;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("'" + s_ + "': " + what + " at character " + std::to_string(i_ + 1));
    }
    bool eat(const char* tok) {
        size_t n = std::char_traits<char>::length(tok);
        // At the end of the text there is nothing left to compare, so the match fails without a
        // bounds check.
        if (s_.compare(i_, n, tok) != 0) return false;
        i_ += n;
        return true;
    }
    // Both branches are computed, since reading is computing. An error in the branch not taken
    // still throws: "n==0?0:10/n" fails for n = 0. Recursion makes nested choices group to the
    // right.
    double choice() {
        double c = orExpr();
        if (!eat("?")) return c;
        double a = choice();
        if (!eat(":")) fail("a choice c?a:b needs its ':'");
        double b = choice();
        return c != 0 ? a : b;
    }
    double orExpr() {
        double v = andExpr();
        while (eat("||")) {
            // The right side is read before the values are combined; a direct || on the calls
            // could skip it and leave its text unread. The && level does the same.
            double r = andExpr();
            v = (v != 0 || r != 0) ? 1 : 0;
        }
        return v;
    }
    double andExpr() {
        double v = compare();
        while (eat("&&")) {
            double r = compare();
            v = (v != 0 && r != 0) ? 1 : 0;
        }
        return v;
    }
    double compare() {
        double v = sum();
        while (true) {
            // The two-character operators must be tried before "<" and ">", or "<=" would lose its
            // first half. Chains go left to right: "3>2>1" becomes 1>1, which is 0.
            if (eat("==")) v = v == sum() ? 1 : 0;
            else if (eat("!=")) v = v != sum() ? 1 : 0;
            else if (eat("<=")) v = v <= sum() ? 1 : 0;
            else if (eat(">=")) v = v >= sum() ? 1 : 0;
            else if (eat("<")) v = v < sum() ? 1 : 0;
            else if (eat(">")) v = v > sum() ? 1 : 0;
            else return v;
        }
    }
    double sum() {
        double v = product();
        while (true) {
            if (eat("+")) v += product();
            else if (eat("-")) v -= product();
            else return v;
        }
    }
    double product() {
        double v = unary();
        while (true) {
            if (eat("*")) {
                v *= unary();
            } else if (eat("/")) {
                double d = unary();
                if (d == 0) fail("division by zero");
                v /= d;
            } else if (eat("%")) {
                double d = unary();
                if (d == 0) fail("division by zero");
                v = std::fmod(v, d);
                // For "-1%4" fmod gives -1, and adding 4 makes it 3.
                if (v < 0) v += std::fabs(d);  // x % n stays in [0, n), as pixel patterns want
            } else {
                return v;
            }
        }
    }
    double unary() {
        // A sign applies to the operand right after it, before any product, and signs may be
        // stacked: "--2" is 2.
        if (eat("-")) return -unary();
        if (eat("+")) return unary();
        if (eat("!")) return unary() == 0 ? 1 : 0;
        return primary();
    }
    double primary() {
        if (i_ >= s_.size()) fail("a value is missing");
        if (eat("(")) {
            double v = choice();
            if (!eat(")")) fail("a ')' is missing");
            return v;
        }
        char c = s_[i_];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            size_t start = i_;
            while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.')) ++i_;
            // A second '.' belongs to a range "a..b", which the caller splits before; here it is
            // a fault.
            std::string num = s_.substr(start, i_ - start);
            try {
                size_t used = 0;
                double v = std::stod(num, &used);
                // stod stops at a second '.', so "1.2.3" uses 3 of 5 characters and is refused.
                // The error thrown here is a runtime_error, which the handler below does not
                // catch.
                if (used != num.size()) fail("'" + num + "' is not a number");
                return v;
            } catch (const std::invalid_argument&) {
                fail("'" + num + "' is not a number");
            }
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t start = i_;
            while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_')) ++i_;
            std::string name = s_.substr(start, i_ - start);
            // A '(' directly behind a name makes it a function call, so variables and functions
            // cannot clash. The constant pi is tested before the lookup, so a caller cannot
            // redefine it.
            if (eat("(")) return call(name);
            if (name == "pi") return M_PI;
            auto v = names_ ? names_(name) : std::nullopt;
            if (!v) fail("unknown name '" + name + "'");
            return *v;
        }
        fail("unexpected '" + std::string(1, c) + "'");
    }
    // Entered with the '(' already read. All arguments are computed before the function name is
    // checked.
    double call(const std::string& fn) {
        std::vector<double> args;
        if (!eat(")")) {
            args.push_back(choice());
            while (eat(",")) args.push_back(choice());
            if (!eat(")")) fail("a ')' is missing after the arguments of " + fn);
        }
        // Must run before args is indexed; the comma in the returns below ensures that order.
        auto need = [&](size_t n) {
            if (args.size() != n) fail(fn + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
        };
        if (fn == "min" || fn == "max") {
            if (args.empty()) fail(fn + " needs arguments");
            double v = args[0];
            for (double a : args) v = fn == "min" ? std::min(v, a) : std::max(v, a);
            return v;
        }
        if (fn == "abs") return need(1), std::fabs(args[0]);
        if (fn == "floor") return need(1), std::floor(args[0]);
        if (fn == "ceil") return need(1), std::ceil(args[0]);
        if (fn == "round") return need(1), std::round(args[0]);
        if (fn == "sqrt") {
            need(1);
            if (args[0] < 0) fail("sqrt of a negative number");
            return std::sqrt(args[0]);
        }
        if (fn == "pow") return need(2), std::pow(args[0], args[1]);
        if (fn == "sin") return need(1), std::sin(args[0] * kDeg);
        if (fn == "cos") return need(1), std::cos(args[0] * kDeg);
        // Angles are in degrees, and y comes first: atan2(1,0) gives 90.
        if (fn == "atan2") return need(2), std::atan2(args[0], args[1]) / kDeg;
        // The order is value, lower, upper: clamp(5,0,3) gives 3. If the limits are swapped, the
        // last one wins.
        if (fn == "clamp") return need(3), std::min(std::max(args[0], args[1]), args[2]);
        fail("unknown function '" + fn + "'");
    }

    const std::string& s_;
    const NameLookup& names_;
    size_t i_ = 0;
};

}  // namespace

double evalExpr(const std::string& text, const NameLookup& names) {
    Parser p(text, names);
    return p.parse();
}

// Accepts the same spelling that primary() reads as a name: a letter or '_' first, then also
// digits. Empty text is not a name.
bool isName(const std::string& t) {
    if (t.empty() || !(std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_')) return false;
    for (char c : t)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

}  // namespace imagegen
