#include "sql/LineParser.h"

#include "kelplat/CrtRand.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

struct LineParser::Variable {
    std::string name;
    double value = 0;
    std::string text;
    double missing = 0;
};

struct LineParser::OppTree {
    enum Kind { NotBuilt = -1, Constant = 0, VariableLeaf = 1, Function = 2 };

    bool negated = false;
    std::unique_ptr<OppTree> left;
    std::unique_ptr<OppTree> right;
    std::vector<std::unique_ptr<OppTree>> arguments;
    int kind = NotBuilt; // or an operator code 3 to 16
    int function = 0;
    std::string name;
    double value = 0;
    Variable* variable = nullptr;
};

struct LineParser::Formula {
    std::string text;
    std::string normalized;
    std::vector<Variable*> direct; // variables used other than through missing() and val()
    std::unique_ptr<OppTree> root;
};

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

enum Oper {
    OperAnd = 3,
    OperOr = 4,
    OperLess = 5,
    OperGreater = 6,
    OperGreaterEqual = 7,
    OperLessEqual = 8,
    OperNotEqual = 9,
    OperEqual = 10,
    OperRemainder = 11,
    OperSum = 12,
    OperDifference = 13,
    OperProduct = 14,
    OperQuotient = 15,
    OperPower = 16,
};

struct Token {
    const char* text;
    int code;
};

// Tried in this order; the first that splits the text wins.
constexpr Token kTokens[] = {
    {"\\/", OperOr},   {"||", OperOr},          {"|", OperOr},
    {"/\\", OperAnd},  {"&&", OperAnd},         {"&", OperAnd},
    {"<>", OperNotEqual}, {"!=", OperNotEqual}, {">=", OperGreaterEqual},
    {"<=", OperLessEqual}, {"==", OperEqual},   {"=", OperEqual},
    {">", OperGreater}, {"<", OperLess},        {"%", OperRemainder},
    {"+", OperSum},    {"-", OperDifference},   {"*", OperProduct},
    {"/", OperQuotient}, {"^", OperPower},
};

enum Func {
    FnMin = 1, FnMax, FnInd, FnCat, FnIf, FnRandRange, FnValDefault, FnNot, FnMissing, FnVal,
    FnFloor, FnCeil, FnAbs, FnLog, FnExp, FnLog10, FnSqrt, FnSin, FnCos, FnTan, FnAsin, FnAcos,
    FnAtan, FnSinh, FnCosh, FnTanh, FnRand, FnToNum, FnDist2d, FnDist3d,
};

constexpr const char* kMathNames[] = {"floor", "ceil", "abs", "log", "exp", "log10",
                                      "sqrt", "sin", "cos", "tan", "asin", "acos",
                                      "atan", "sinh", "cosh", "tanh"};

bool isWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string lowerCase(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Toward zero; outside the 32-bit range (or NaN) the smallest 32-bit integer.
int truncated(double v)
{
    if (!(v >= -2147483648.0 && v < 2147483648.0))
        return INT_MIN;
    return static_cast<int>(v);
}

bool truthy(double v)
{
    return v != 0 || std::isnan(v);
}

double negation(double v)
{
    return v == 0 ? 1.0 : 0.0;
}

} // namespace

LineParser::LineParser(long cacheCapacity)
    : m_cacheCapacity(cacheCapacity)
{
}

LineParser::~LineParser()
{
    clearAll();
}

void LineParser::clearAll()
{
    m_formulas.clear();
    m_variables.clear();
    m_expression.clear();
    m_missing = -1e-100;
}

// ---- names ----

bool LineParser::isCorrectName(const std::string& name)
{
    if (name.empty())
        return false;
    const char first = name.front();
    if (!((first >= 'a' && first <= 'z') || first == '_'))
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

bool LineParser::isValidName(const std::string& name)
{
    return isCorrectName(lowerCase(name));
}

std::string LineParser::normalizeName(const std::string& text)
{
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        const bool keep = i == 0 ? isLetter(out[i]) : isWordChar(out[i]);
        if (!keep)
            out[i] = '_';
    }
    return out;
}

std::set<std::string> LineParser::getNameInside(const std::string& formula)
{
    const std::string text = normalizeEx(formula);
    std::set<std::string> names;
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\0';
        if (i < text.size() && isWordChar(c)) {
            // Digits and underscores before the first letter of a run are skipped.
            if (!inWord && !isLetter(c))
                continue;
            inWord = true;
            word += c;
            continue;
        }
        if (!word.empty())
            names.insert(word);
        word.clear();
        inWord = false;
    }
    return names;
}

// True when the text occurs in the formula as a whole: no word character touches an
// edge of the text that is itself a word character.
bool LineParser::nameIsInFormula(const std::string& name, const std::string& formula)
{
    if (name.empty())
        return false;
    const bool checkBefore = isWordChar(name.front());
    const bool checkAfter = isWordChar(name.back());
    for (size_t at = formula.find(name); at != std::string::npos; at = formula.find(name, at + 1)) {
        const size_t end = at + name.size();
        if (checkBefore && at > 0 && isWordChar(formula[at - 1]))
            continue;
        if (checkAfter && end < formula.size() && isWordChar(formula[end]))
            continue;
        return true;
    }
    return false;
}

std::vector<LineParser::Variable*> LineParser::namesAreInFormula(const std::string& formula) const
{
    std::vector<Variable*> used;
    for (const auto& [name, variable] : m_variables) {
        if (!nameIsInFormula(name, formula))
            continue;
        if (nameIsInFormula("missing(" + name + ")", formula)
            || nameIsInFormula("val(" + name + ")", formula)
            || nameIsInFormula("val(" + name + ",", formula)
            || nameIsInFormula("val(" + name + ";", formula))
            continue;
        used.push_back(variable.get());
    }
    return used;
}

// ---- variables ----

LineParser::Variable* LineParser::findVariable(const std::string& lowerName) const
{
    const auto it = m_variables.find(lowerName);
    return it == m_variables.end() ? nullptr : it->second.get();
}

bool LineParser::addVariable(const std::string& name, double value, double missing, bool overwrite)
{
    const std::string key = lowerCase(name);
    if (!isCorrectName(key))
        return false;
    if (Variable* v = findVariable(key)) {
        if (overwrite) {
            v->value = value;
            v->missing = missing;
            v->text.clear();
        }
        return true;
    }
    auto v = std::make_unique<Variable>();
    v->name = key;
    v->value = value;
    v->missing = missing;
    m_variables.emplace(key, std::move(v));
    return true;
}

bool LineParser::addVariable(const std::string& name, const std::string& text, double missing,
                             bool overwrite)
{
    const std::string key = lowerCase(name);
    if (!isCorrectName(key))
        return false;
    if (Variable* v = findVariable(key)) {
        if (overwrite) {
            v->text = text;
            v->value = static_cast<double>(text.size());
            v->missing = missing;
        }
        return true;
    }
    auto v = std::make_unique<Variable>();
    v->name = key;
    v->text = text;
    v->value = static_cast<double>(text.size());
    v->missing = missing;
    m_variables.emplace(key, std::move(v));
    return true;
}

bool LineParser::setValue(const std::string& name, double value, double missing)
{
    const std::string key = lowerCase(name);
    if (!isCorrectName(key))
        return false;
    if (Variable* v = findVariable(key)) {
        v->value = value;
        v->missing = missing;
        v->text.clear();
    }
    return true;
}

bool LineParser::setValue(const std::string& name, const std::string& text, double missing)
{
    const std::string key = lowerCase(name);
    if (!isCorrectName(key))
        return false;
    if (Variable* v = findVariable(key)) {
        v->text = text;
        v->value = static_cast<double>(text.size());
        v->missing = missing;
    }
    return true;
}

// ---- evaluation entry points ----

void LineParser::setExpression(const std::string& formula, double missing)
{
    m_expression = formula;
    m_missing = missing;
}

double LineParser::compute(std::string* error)
{
    if (error)
        error->clear();
    return computeEx(m_expression, error, m_missing);
}

double LineParser::computeEx(const std::string& formula, std::string* error, double missing)
{
    std::string ignored;
    std::string& message = error ? *error : ignored;
    if (formula.empty()) {
        message = "Empty expression.";
        return 0;
    }
    message.clear();
    auto it = m_formulas.find(formula);
    if (it == m_formulas.end()) {
        auto compiled = std::make_unique<Formula>();
        compiled->text = formula;
        compiled->normalized = normalizeEx(formula);
        compiled->root = computeExRecur(compiled->normalized, message);
        if (!message.empty())
            return missing;
        compiled->direct = namesAreInFormula(compiled->normalized);
        it = m_formulas.emplace(formula, std::move(compiled)).first;
        if (static_cast<long>(m_formulas.size()) > m_cacheCapacity) {
            for (auto other = m_formulas.begin(); other != m_formulas.end();)
                other = other == it ? std::next(other) : m_formulas.erase(other);
        }
    }
    const Formula& f = *it->second;
    for (const Variable* v : f.direct)
        if (v->value == v->missing)
            return missing;
    return evaluate(*f.root);
}

// ---- text helpers ----

std::string LineParser::replaceString(const std::string& text, const std::string& from,
                                      const std::string& to)
{
    std::string out = text;
    for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size()))
        out.replace(at, from.size(), to);
    return out;
}

std::string LineParser::fullTrim(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (static_cast<signed char>(c) > 32)
            out += c;
    return out;
}

std::string LineParser::normalizeEx(const std::string& formula)
{
    std::string text = lowerCase(formula);
    text = replaceString(text, " and ", "&&");
    text = replaceString(text, " or ", "||");
    text = replaceString(text, " not ", "~");
    return fullTrim(text);
}

bool LineParser::isBalanced(const std::string& text)
{
    long depth = 0;
    for (char c : text) {
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth < 0)
            return false;
    }
    return depth == 0;
}

bool LineParser::unPar(std::string& text)
{
    if (text.size() <= 2 || text.front() != '(' || text.back() != ')')
        return false;
    long depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')')
            --depth;
        if (depth == 0 && i + 1 < text.size())
            return false;
    }
    text = text.substr(1, text.size() - 2);
    return true;
}

bool LineParser::splitOper(const std::string& text, const std::string& oper, size_t* position)
{
    if (text.size() < oper.size() + 2)
        return false;
    for (size_t at = text.rfind(oper); at != std::string::npos && at > 0;
         at = text.rfind(oper, at - 1)) {
        const size_t after = at + oper.size();
        if (after >= text.size())
            continue;
        if (isBalanced(text.substr(0, at)) && isBalanced(text.substr(after))) {
            *position = at;
            return true;
        }
    }
    return false;
}

std::vector<std::string> LineParser::splitParameters(const std::string& text)
{
    // text starts right after the opening parenthesis of the call.
    std::vector<std::string> parameters;
    std::string current;
    long depth = 0;
    for (char c : text) {
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 0)
                break;
            --depth;
        } else if ((c == ',' || c == ';') && depth == 0) {
            parameters.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    if (!parameters.empty() || !current.empty())
        parameters.push_back(current);
    return parameters;
}

bool LineParser::isNumeric(const std::string& text)
{
    if (text.empty())
        return false;
    // A minus sign only as the first character: 5 - -3 leaves the leaf "5-", no number.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || c == '.' || (c == '-' && i == 0)))
            return false;
    }
    return true;
}

bool LineParser::containSymbol(const std::string& text)
{
    for (char c : text)
        if (c < '0' || (c >= ':' && c <= '@'))
            return true;
    return false;
}

// ---- compilation ----

std::unique_ptr<LineParser::OppTree> LineParser::computeExRecur(const std::string& text,
                                                                 std::string& error) const
{
    auto node = std::make_unique<OppTree>();
    if (!error.empty())
        return node;
    if (!isBalanced(text)) {
        error = "Bad parenthesed expression: \"" + text + "\"";
        return node;
    }
    std::string e = text;
    while (unPar(e)) {
    }
    for (const Token& token : kTokens) {
        size_t at = 0;
        if (!splitOper(e, token.text, &at))
            continue;
        node->kind = token.code;
        node->left = computeExRecur(e.substr(0, at), error);
        node->right = computeExRecur(e.substr(at + std::char_traits<char>::length(token.text)), error);
        return node;
    }
    return getValue(e, error);
}

std::unique_ptr<LineParser::OppTree> LineParser::getValue(const std::string& text,
                                                          std::string& error) const
{
    auto node = std::make_unique<OppTree>();
    std::string t = text;
    if (!t.empty() && (t.front() == '!' || t.front() == '~')) {
        node->negated = true;
        t.erase(0, 1);
    }
    if (isNumeric(t)) {
        node->kind = OppTree::Constant;
        node->value = std::atof(t.c_str());
        if (node->negated)
            node->value = negation(node->value);
        node->negated = false;
        return node;
    }
    if (Variable* v = findVariable(t)) {
        node->kind = OppTree::VariableLeaf;
        node->variable = v;
        node->name = t;
        return node;
    }
    if (t.find('(') == std::string::npos || t.find(')') == std::string::npos) {
        if (t.empty())
            error = "Syntax error in expression.";
        else if (!containSymbol(t))
            error = "Unknown identifier: \"" + t + "\"";
        else
            error = "Syntax error in expression: \"" + t + "\"";
        return node;
    }
    // A negation sign before a parenthesised formula negates its value.
    if (node->negated && t.front() == '(') {
        std::string inner = t;
        if (unPar(inner)) {
            node->kind = OppTree::Function;
            node->function = FnNot;
            node->name = "not";
            node->negated = false;
            node->arguments.push_back(computeExRecur(inner, error));
            return node;
        }
    }

    const size_t open = t.find('(');
    const std::string name = t.substr(0, open);
    const std::vector<std::string> parameters = splitParameters(t.substr(open + 1));
    if (parameters.empty()) {
        error = "Syntax error in function \"" + name + "\" parameters";
        return node;
    }
    for (const std::string& parameter : parameters) {
        std::string argumentError;
        node->arguments.push_back(computeExRecur(parameter, argumentError));
        if (!argumentError.empty()) {
            error = "Syntax error in function \"" + name + "\" parameters \"" + parameter
                + "\":\n\t" + argumentError;
            return node;
        }
    }
    const size_t n = parameters.size();
    int function = 0;
    if (name == "min")
        function = FnMin;
    else if (name == "max")
        function = FnMax;
    else if (name == "ind") {
        if (n % 2 != 0) {
            error = "Odd number of parameters in function \"ind\"";
            return node;
        }
        function = FnInd;
    } else if (name == "cat") {
        if (n % 2 == 0) {
            error = "Even number of parameters in function \"cat\"";
            return node;
        }
        function = FnCat;
    } else if ((name == "if" || name == "?") && n == 3)
        function = FnIf;
    else if (name == "rand" && n == 2)
        function = FnRandRange;
    else if (name == "val" && n == 2)
        function = FnValDefault;
    else if ((name == "not" || name == "~" || name == "!") && n == 1)
        function = FnNot;
    else if (name == "missing" && n == 1)
        function = FnMissing;
    else if (name == "val" && n == 1)
        function = FnVal;
    else if (name == "rand" && n == 1)
        function = FnRand;
    else if (name == "tonum" && n == 1)
        function = FnToNum;
    else if (name == "dist2d" && n == 2)
        function = FnDist2d;
    else if (name == "dist3d" && n == 3)
        function = FnDist3d;
    else if (n == 1) {
        for (int i = 0; i < 16; ++i)
            if (name == kMathNames[i])
                function = FnFloor + i;
    }
    if (function == 0) {
        error = "Unknow function \"" + name
            + (n == 3 ? "\" with 3 parameters" : n == 2 ? "\" with 2 parameters" : "\" with 1 parameter");
        return node;
    }
    node->kind = OppTree::Function;
    node->function = function;
    node->name = name;
    return node;
}

// ---- evaluation ----

double LineParser::evaluate(const OppTree& node) const
{
    switch (node.kind) {
    case OppTree::Constant:
        return node.value;
    case OppTree::VariableLeaf: {
        double v = node.variable->value;
        if (std::isnan(v))
            v = m_missing;
        return node.negated ? negation(v) : v;
    }
    case OppTree::Function: {
        double v = evaluateFunction(node);
        if (std::isnan(v))
            v = m_missing;
        return node.negated ? negation(v) : v;
    }
    default:
        break;
    }
    const double b = evaluate(*node.right);
    const double a = evaluate(*node.left);
    double r = 0;
    switch (node.kind) {
    case OperAnd:
        r = a == 0 ? 0.0 : (truthy(b) ? 1.0 : 0.0);
        break;
    case OperOr:
        r = (truthy(a) || truthy(b)) ? 1.0 : 0.0;
        break;
    case OperLess:
        r = a < b ? 1.0 : 0.0;
        break;
    case OperGreater:
        r = a > b ? 1.0 : 0.0;
        break;
    case OperGreaterEqual:
        r = a >= b ? 1.0 : 0.0;
        break;
    case OperLessEqual:
        r = a <= b ? 1.0 : 0.0;
        break;
    case OperNotEqual:
        r = a != b ? 1.0 : 0.0;
        break;
    case OperEqual:
        r = a == b ? 1.0 : 0.0;
        break;
    case OperRemainder: {
        // A zero divisor has no remainder: the result is missing.
        const int x = truncated(a);
        const int y = truncated(b);
        if (y == 0)
            r = kNaN;
        else if (y == -1)
            r = 0;
        else
            r = x % y;
        break;
    }
    case OperSum:
        r = a + b;
        break;
    case OperDifference:
        r = a - b;
        break;
    case OperProduct:
        r = a * b;
        break;
    case OperQuotient:
        r = a / b;
        break;
    case OperPower:
        r = std::pow(a, b);
        break;
    default:
        r = kNaN;
    }
    return std::isnan(r) ? m_missing : r;
}

double LineParser::evaluateFunction(const OppTree& node) const
{
    const auto& args = node.arguments;
    const size_t n = args.size();
    double local[8] = {};
    std::vector<double> many;
    double* x = local;
    if (n > 8) {
        many.resize(n);
        x = many.data();
    }
    for (size_t i = 0; i < n; ++i)
        x[i] = evaluate(*args[i]);
    // The missing value of the variable that the first argument names.
    auto missingOfFirst = [&]() {
        const OppTree& first = *args.front();
        return first.kind == OppTree::VariableLeaf ? first.variable->missing : m_missing;
    };
    switch (node.function) {
    case FnMin:
    case FnMax: {
        double r = x[0];
        for (size_t i = 1; i < n; ++i) {
            if (std::isnan(x[i]))
                continue;
            if (node.function == FnMin ? x[i] < r : x[i] > r)
                r = x[i];
        }
        return r;
    }
    case FnInd:
        for (size_t i = 1; i + 1 < n - 1; i += 2)
            if (x[0] >= x[i + 1])
                return x[i];
        return x[n - 1];
    case FnCat:
        for (size_t i = 0; i + 1 < n; i += 2)
            if (truthy(x[i + 1]))
                return x[i];
        return x[n - 1];
    case FnIf:
        return truthy(x[0]) ? x[1] : x[2];
    case FnRandRange: {
        const long long a = truncated(x[0]);
        const long long span = static_cast<long long>(truncated(x[1])) - a + 1;
        // An empty range has no value: the result is missing.
        if (span == 0)
            return kNaN;
        return static_cast<double>(a + kel::crt::rand() % span);
    }
    case FnValDefault:
        return x[0] == missingOfFirst() ? x[1] : x[0];
    case FnNot:
        return negation(x[0]);
    case FnMissing:
        return x[0] == missingOfFirst() ? 1.0 : 0.0;
    case FnVal:
        return x[0] == missingOfFirst() ? 0.0 : x[0];
    case FnFloor: return std::floor(x[0]);
    case FnCeil: return std::ceil(x[0]);
    case FnAbs: return std::fabs(x[0]);
    case FnLog: return std::log(x[0]);
    case FnExp: return std::exp(x[0]);
    case FnLog10: return std::log10(x[0]);
    case FnSqrt: return std::sqrt(x[0]);
    case FnSin: return std::sin(x[0]);
    case FnCos: return std::cos(x[0]);
    case FnTan: return std::tan(x[0]);
    case FnAsin: return std::asin(x[0]);
    case FnAcos: return std::acos(x[0]);
    case FnAtan: return std::atan(x[0]);
    case FnSinh: return std::sinh(x[0]);
    case FnCosh: return std::cosh(x[0]);
    case FnTanh: return std::tanh(x[0]);
    case FnRand: {
        const int count = truncated(x[0]);
        // rand(0) has no value: the result is missing.
        if (count == 0)
            return kNaN;
        return static_cast<double>(static_cast<long long>(kel::crt::rand()) % count);
    }
    case FnToNum: {
        const OppTree& first = *args.front();
        if (first.kind != OppTree::VariableLeaf || first.variable->text.empty())
            return 0.0;
        return static_cast<double>(std::strtold(first.variable->text.c_str(), nullptr));
    }
    case FnDist2d:
        return std::sqrt(x[0] * x[0] + x[1] * x[1]);
    case FnDist3d:
        return std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    default:
        return kNaN;
    }
}
